#include "sheet/sentenciaplanilla.h"

#include "controls/grid/grillalogica.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "platform/busqueda.h"
#include "platform/utilidades.h"

namespace SentenciaPlanilla {

namespace {

bool blanco(const QString& t) { return t.trimmed().isEmpty(); }
bool conComodin(const QString& t) { return t.contains(QLatin1Char('*')); }

// A pattern literal of the operator's text: "*" the wildcard, everything
// else text.  The escape clause follows when a character had to be escaped.
QString patron(const QString& texto)
{
    const QString escapado = GrillaLogica::EscapaLike(texto);
    const bool escapa = escapado != texto && (texto.contains(QLatin1Char('%')) || texto.contains(QLatin1Char('_'))
                                              || texto.contains(QLatin1Char('[')));
    QString cuerpo = escapa ? escapado : texto;
    cuerpo.replace(QLatin1Char('*'), QLatin1Char('%'));
    return DB_Dll::Comillas(cuerpo) + (escapa ? QStringLiteral(" ESCAPE '!'") : QString());
}

// One filter of the table: the pattern form when the text holds "*", else
// the range form.  `valorPatron` and `valorRango` give the value of each form.
struct Regla {
    QString Filtros::*campo;
    const char* patron;   // the column and the operator of the pattern form
    const char* rango;    // the column and the operator of the range form
    QString (*valorPatron)(const QString&);
    QString (*valorRango)(const QString&);
};

QString tal(const QString& t) { return t; }
QString recortado(const QString& t) { return t.trimmed(); }
QString codigo25(const QString& t) { return Utilidades::FormateaCodigo(t, 25); }
QString codigo4(const QString& t) { return Utilidades::FormateaCodigo(t, 4); }
// A family "up to" pattern finds the text anywhere in the family's code.
QString enCualquierParte(const QString& t) { return QLatin1Char('*') + t.trimmed(); }

const Regla kReglas[] = {
    {&Filtros::CodigoDesde, " LTRIM(IDARTICULO) LIKE ", " IDARTICULO >= ", tal, codigo25},
    {&Filtros::CodigoHasta, " LTRIM(IDARTICULO) LIKE ", " IDARTICULO <= ", tal, codigo25},
    {&Filtros::Descripcion, " DESCRIPCION LIKE ", nullptr, tal, nullptr},
    {&Filtros::ProveedorDesde, " CUENTAPROVEEDOR LIKE ", " CUENTAPROVEEDOR >= ", tal, recortado},
    {&Filtros::ProveedorHasta, " CUENTAPROVEEDOR LIKE ", " CUENTAPROVEEDOR <= ", tal, recortado},
    {&Filtros::RubroDesde, " LTRIM(IDRUBRO) LIKE ", " IDRUBRO >= ", codigo4, codigo4},
    {&Filtros::RubroHasta, " LTRIM(IDRUBRO) LIKE ", " IDRUBRO <= ", codigo4, codigo4},
    {&Filtros::TipoDesde, " LTRIM(IDTIPO) LIKE ", " IDTIPO >= ", codigo4, codigo4},
    {&Filtros::TipoHasta, " LTRIM(IDTIPO) LIKE ", " IDTIPO <= ", codigo4, codigo4},
    {&Filtros::FamiliaDesde, " LTRIM(IDFamilia) LIKE ", " LTRIM(IDFamilia) >= ", recortado, recortado},
    {&Filtros::FamiliaHasta, " LTRIM(IDFamilia) LIKE ", " LTRIM(IDFamilia) <= ", enCualquierParte, recortado},
};

void agrega(QString& condiciones, const QString& condicion)
{
    if (!condiciones.trimmed().isEmpty())
        condiciones += QStringLiteral(" AND ");
    condiciones += condicion;
}

QString fechaIso(const QDate& d) { return DB_Dll::Comillas(d.toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral("T00:00:00")); }

// The fixed pieces of the three column lists.
const char* const kCabezaStock =
    "IdArticulo,Descripcion,CuentaProveedor, [Razon Social Proveedor], IdUnidad, IdRubro, Rubro, IdTipo, Tipo, "
    "IdFamilia, Familia, IdPercepcion, CodigoBarra, Procedencia, ";
const char* const kCabezaSinStock =
    "IdArticulo,Descripcion,CuentaProveedor, [Razon Social Proveedor], IdUnidad, IdRubro, Rubro, IdTipo, Tipo, "
    "IdFamilia, Familia, IdPercepcion, CodigoBarra,Procedencia, ";
const char* const kCabezaBorrador =
    "IdArticulo,Descripcion,CuentaProveedor,[Razon Social Proveedor],IdUnidad,IdRubro,Rubro,IdTipo,Tipo,IdFamilia,"
    "Familia, IdPercepcion,CodigoBarra, ";
const char* const kMedio =
    "UsaSerie, UsaLote, Exento, Perecedero, Pesable, Notas, Observaciones, PuntoPedido, Costo, Impuestos, Precio1 AS [";
const char* const kMedioBorrador =
    "UsaSerie,UsaLote,Exento,Perecedero,Pesable,Notas, Observaciones,PuntoPedido,Costo,Impuestos,Precio1 AS [";
const char* const kColaStock =
    "Suspendido,SuspendidoV, SuspendidoC,PuntoMaximo,TasaIVA,Moneda,CuentaContable,CuentaContableC, RutaImagen, "
    "Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, DescripAbrev, CodigoBarraDun,CodigoBarra1, CodigoBarra2, "
    "CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, UMCB4, KILOS, M3,Stock, Deposito, CODIGOARTPROVEEDOR,DTO7,DTO8,"
    "DTO9, Rec1, Rec2, Rec3, FHULTIMOCOSTO, Ubicacion_Habitual";
const char* const kColaSinStock =
    "Suspendido,SuspendidoV, SuspendidoC,PuntoMaximo,TasaIVA,Moneda,CuentaContable,CuentaContableC, RutaImagen, "
    "Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, DescripAbrev, CodigoBarraDun,CodigoBarra1, CodigoBarra2, "
    "CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, UMCB4, KILOS, M3, CODIGOARTPROVEEDOR,DTO7,DTO8,DTO9, Rec1, Rec2, "
    "Rec3, FHULTIMOCOSTO , Ubicacion_Habitual";
// The draft sheet shows the usual place right after the accounts, once: a
// column named twice cannot be read through the page cut on the server.
const char* const kColaBorrador =
    "Suspendido,SuspendidoV, SuspendidoC,PuntoMaximo,TasaIVA,Moneda,CuentaContable,CuentaContableC,Ubicacion_Habitual,"
    "RutaImagen, Usuario, UD_CPRA, UD_STOCK, UD_TTE, Presentacion, DescripAbrev, CodigoBarraDun,CodigoBarra1, "
    "CodigoBarra2, CodigoBarra3, CodigoBarra4, UMCB1, UMCB2, UMCB3, UMCB4, KILOS, M3, CODIGOARTPROVEEDOR,  Dto7, Dto8, "
    "Dto9, Rec1, Rec2, Rec3,FHULTIMOCOSTO ";

}  // namespace

// The same code typed in "from" and "to": one value.  The rubro is read
// as "=" (its index, by rubro and code, then gives the rows in the sheet's
// order); the family, compared without its leading blanks, also as the
// codes it can be stored as (the value after 0 to 14 blanks), which its
// index answers, beside the comparison itself.
bool mismoCodigo(const QString& desde, const QString& hasta)
{
    return !blanco(desde) && !blanco(hasta) && !conComodin(desde) && !conComodin(hasta)
           && desde.trimmed() == hasta.trimmed();
}
QString rubroIgual(const QString& t) { return QStringLiteral(" IDRUBRO = ") + DB_Dll::Comillas(codigo4(t)); }
QString familiaIgual(const QString& t)
{
    const QString v = recortado(t);
    const QString rango = QStringLiteral("LTRIM(IDFamilia) >= ") + DB_Dll::Comillas(v)
                          + QStringLiteral(" AND LTRIM(IDFamilia) <= ") + DB_Dll::Comillas(v);
    constexpr int kLargoFamilia = 15;   // IdFamilia varchar(15)
    if (v.size() > kLargoFamilia)
        return QLatin1Char(' ') + rango;
    QStringList formas;
    for (qsizetype blancos = 0; blancos + v.size() <= kLargoFamilia; ++blancos)
        formas << DB_Dll::Comillas(QString(blancos, QLatin1Char(' ')) + v);
    return QStringLiteral(" (IDFamilia IN (") + formas.join(QStringLiteral(", ")) + QStringLiteral(") AND ") + rango
           + QLatin1Char(')');
}

bool Acota(Filtros& f)
{
    bool alguno = false;
    for (QString Filtros::*t : {&Filtros::CodigoDesde, &Filtros::CodigoHasta, &Filtros::Descripcion,
                                &Filtros::ProveedorDesde, &Filtros::ProveedorHasta, &Filtros::RubroDesde,
                                &Filtros::RubroHasta, &Filtros::TipoDesde, &Filtros::TipoHasta, &Filtros::FamiliaDesde,
                                &Filtros::FamiliaHasta, &Filtros::Deposito, &Filtros::FechaAlta}) {
        bool cortado = false;
        f.*t = Busqueda::Acota(f.*t, &cortado);
        alguno = alguno || cortado;
    }
    return alguno;
}

QString Condiciones(const Filtros& f, QString* error)
{
    QString c;
    const bool unRubro = mismoCodigo(f.RubroDesde, f.RubroHasta);
    const bool unaFamilia = mismoCodigo(f.FamiliaDesde, f.FamiliaHasta);
    if (unRubro)
        agrega(c, rubroIgual(f.RubroDesde));
    if (unaFamilia)
        agrega(c, familiaIgual(f.FamiliaDesde));
    for (const Regla& r : kReglas) {
        const QString& texto = f.*(r.campo);
        if (blanco(texto))
            continue;
        if ((unRubro && (r.campo == &Filtros::RubroDesde || r.campo == &Filtros::RubroHasta))
            || (unaFamilia && (r.campo == &Filtros::FamiliaDesde || r.campo == &Filtros::FamiliaHasta)))
            continue;
        if (!r.rango) {
            // The description always matches from its start: "*" at the end.
            agrega(c, QLatin1String(r.patron) + patron(texto + QLatin1Char('*')));
            continue;
        }
        if (conComodin(texto))
            agrega(c, QLatin1String(r.patron) + patron(r.valorPatron(texto)));
        else
            agrega(c, QLatin1String(r.rango) + DB_Dll::Comillas(r.valorRango(texto)));
    }
    agrega(c, f.incluirBajas ? QStringLiteral(" SUSPENDIDO = 1 ") : QStringLiteral(" SUSPENDIDO = 0 "));
    if (!blanco(f.FechaAlta)) {
        const QDateTime d = ModGlobal::LeeFechaRegional(f.FechaAlta);
        if (!d.isValid()) {
            if (error)
                *error = QStringLiteral("La Fecha Alta \"%1\" no es una fecha válida.").arg(f.FechaAlta.trimmed());
            return {};
        }
        // The whole day: from its first moment up to the next day's.
        agrega(c, QStringLiteral(" (FHALTA >= ") + fechaIso(d.date()) + QStringLiteral(" AND FHALTA < ")
                      + fechaIso(d.date().addDays(1)) + QLatin1Char(')'));
    }
    return QStringLiteral(" WHERE ") + c;
}

Vista VistaDe(const Filtros& f, bool borrador)
{
    if (borrador)
        return Vista::Borrador;
    return f.stockMinimo || f.muestraStock ? Vista::Stock : Vista::SinStock;
}

QString NombreVista(Vista v)
{
    switch (v) {
    case Vista::Borrador:
        return QStringLiteral("VT_PLANILLA_ART_BORRADOR");
    case Vista::Stock:
        return QStringLiteral("VT_PLANILLA_ART");
    default:
        return QStringLiteral("VT_PLANILLA_ART_SIN_STOCK");
    }
}

QString Orden(Vista v)
{
    return v == Vista::Stock ? kOrden + QStringLiteral(", [Deposito] Asc") : kOrden;
}

QString ClaveFila(Vista v)
{
    return v == Vista::Stock ? QStringLiteral("IdArticulo, Deposito") : QStringLiteral("IdArticulo");
}

QString Columnas(Vista v, const Clases& n)
{
    const bool b = v == Vista::Borrador;
    QString l = QLatin1String(b ? kCabezaBorrador : v == Vista::Stock ? kCabezaStock : kCabezaSinStock);
    l += QLatin1String(b ? kMedioBorrador : kMedio);
    l += n[0] + QLatin1String(b ? "],Precio2 AS [" : "], Precio2 AS [") + n[1] + QStringLiteral("],Precio3 AS [") + n[2]
         + QStringLiteral("],Precio4 AS [") + n[3] + QStringLiteral("],Precio5 AS [") + n[4] + QStringLiteral("],")
         + QStringLiteral("Precio6 AS [") + n[5] + QStringLiteral("], Precio7 AS [") + n[6]
         + QStringLiteral("], PRECIO8 AS [") + n[7] + QStringLiteral("], PoliticaPrecios, Utilidad,  ");
    l += QLatin1String(b ? kColaBorrador : v == Vista::Stock ? kColaStock : kColaSinStock);
    return l;
}

QString Sentencia(const Filtros& f, bool borrador, const Clases& clases, QString* error)
{
    QString condiciones = Condiciones(f, error);
    if (condiciones.isEmpty())
        return {};
    const Vista v = VistaDe(f, borrador);
    if (v == Vista::Stock && !blanco(f.Deposito))
        condiciones += QStringLiteral(" AND  (Deposito  = ") + DB_Dll::Comillas(Utilidades::FormateaCodigo(f.Deposito.trimmed(), 4))
                       + QStringLiteral(" OR Deposito = '')");
    QString s = QStringLiteral("SELECT ") + Columnas(v, clases) + QStringLiteral(" FROM ") + NombreVista(v)
                + QLatin1Char(' ') + condiciones;
    if (v == Vista::Stock && f.stockMinimo)
        s += QStringLiteral(" AND  (PUNTOPEDIDO+PUNTOMAXIMO) > 0 AND (STOCK < PUNTOPEDIDO )");
    return s;
}

QString SentenciaFilas(const Filtros& f, bool borrador)
{
    if (VistaDe(f, borrador) == Vista::Stock)
        return {};
    const QString condiciones = Condiciones(f);
    if (condiciones.isEmpty())
        return {};
    // the views' conditions name the items' own columns; asked of the
    // items' table, a description "*text" is answered by the code box's
    // trigram index and a text that begins it by the description's index
    return QStringLiteral("SELECT ID, IDARTICULO AS IdArticulo FROM V_TARMENO ") + condiciones;
}

bool ClavesPrimero(const Filtros& f)
{
    return mismoCodigo(f.FamiliaDesde, f.FamiliaHasta);
}

}  // namespace SentenciaPlanilla
