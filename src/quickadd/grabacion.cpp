#include "quickadd/grabacion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSet>
#include <QTemporaryDir>
#include <optional>

#include "core/modglobal_articulo.h"
#include "core/modglobal_cfg.h"
#include "core/otraestacion.h"
#include "core/stock.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/filaescrita.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "data/modglobal_sentencias.h"
#include "media/imagenesarticulo.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "pricing/costoventas.h"
#include "replication/modgruposemp.h"

namespace AltaRapida {

namespace {

const std::array<TablaCodigo, 4> kTablas = {{
    {"v_ta_rubros", "idrubro"},
    {"V_TA_TipoArticulo", "idTipo"},
    {"v_ta_unidad", "idunidad"},
    {"v_ta_familias", "IdFamilia"},
}};

const QString kAvisoOperador = QStringLiteral("Aviso al Operador!");

QString Texto(const QString& v)
{
    return DB_Dll::Comillas(v);
}

// A code or a text box left empty is stored as NULL, as the item window
// stores it.
QString TextoONulo(const QString& v)
{
    return v.trimmed().isEmpty() ? QStringLiteral("NULL") : Texto(v);
}

QString Numero(const QString& v)
{
    return DB_Dll::SQLValue(v.trimmed(), QStringLiteral("@"));
}

// A price class names a column: digits only, "1" for anything else.
QString Clase(const QString& valor)
{
    bool ok = false;
    const int n = valor.trimmed().toInt(&ok);
    return ok && n > 0 ? QString::number(n) : QStringLiteral("1");
}

QString Codigo4(const QString& v)
{
    return Utilidades::FormateaCodigo(v.trimmed(), 4);
}

// The supplier-list class column of the item row, unless it is the sale
// price's own: the list price the item's cost chain starts from.
bool ConColumnaProveedor(const AjustesGrabacion& a)
{
    return !a.claseProveedor.isEmpty() && a.claseProveedor != a.claseVenta;
}

// The sale row carries that class too in retail mode only.
bool VentaConColumnaProveedor(const AjustesGrabacion& a)
{
    return a.retail && ConColumnaProveedor(a);
}

QVariant PrimerValor(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    return rs.isOpen() && !rs.EOF_() ? rs.Fields(0).Value() : QVariant();
}

bool ExisteCodigo(const QString& codigo25)
{
    QString c = codigo25;
    std::shared_ptr<AdoRecordset> rs;
    bool soloLectura = true, directo = false;
    QString descripcion, cuenta, unidad, lista, lote, comprobante;
    double cantidad = 0;
    Currency precio;
    short aviso = 0;
    return ModGlobal::ExisteArticulo(c, rs, soloLectura, directo, descripcion, cuenta, unidad, lista, cantidad, precio,
                                     lote, comprobante, aviso);
}

// Whether a box differs from the stored item as the window showed it.
// Without the stored item shown (a new item, or one found by its
// description at the save) every box counts as typed.
bool Cambio(const Instantanea& v, const Instantanea* cargada, int campo)
{
    return !cargada || v.textos[size_t(campo)] != cargada->textos[size_t(campo)];
}

// Rubro, brand and unit codes from their descriptions; the statements of
// their rows, with the pieces that carry each row to the points of sale
// (`tablas` gets the tables written).  The snapshot's code boxes get the
// 4-character codes.  False (the save refused) when a typed description got
// no code.  A stored item's rubro, brand or unit whose code and description
// were left as shown keeps its stored code and its description row.
QStringList ResuelveCodigos(Instantanea& v, bool unidadPorDefecto, bool& ok, QStringList& tablas,
                            const Instantanea* cargada = nullptr)
{
    ok = true;
    QStringList sentencias;
    struct Par {
        int campo;
        const char* tabla;
        QString* descripcion;
        QString Instantanea::*miembro;
    } pares[] = {{kIdRubro, "v_ta_rubros", &v.descRubro, &Instantanea::descRubro},
                 {kIdTipo, "V_TA_TipoArticulo", &v.descMarca, &Instantanea::descMarca},
                 {kIdUnidad, "v_ta_unidad", &v.descUnidad, &Instantanea::descUnidad}};
    std::array<QString, 3> codigos;
    std::array<QString, 3> altas;
    std::array<bool, 3> intactos{};
    for (size_t k = 0; k < 3; ++k) {
        codigos[k] = v.textos[size_t(pares[k].campo)].trimmed();
        intactos[k] = cargada && !Cambio(v, cargada, pares[k].campo)
                   && *pares[k].descripcion == cargada->*pares[k].miembro;
    }
    // A second pass asks once more for a code the first one did not give.
    for (int pasada = 0; pasada < 2; ++pasada) {
        for (size_t k = 0; k < 3; ++k) {
            if (intactos[k] || !codigos[k].isEmpty() || pares[k].descripcion->trimmed().isEmpty())
                continue;
            try {
                codigos[k] = ElCodigo(QString::fromLatin1(pares[k].tabla), *pares[k].descripcion, &altas[k]).trimmed();
            } catch (const ProgramaTerminado&) {
                throw;
            } catch (const AdoException& e) {
                if (pasada == 1)
                    operador().msgBox(e.description(), Msg::Critical, kAvisoOperador);
            }
        }
    }
    for (size_t k = 0; k < 3; ++k)
        if (!intactos[k] && codigos[k].isEmpty() && !pares[k].descripcion->trimmed().isEmpty())
            ok = false;
    QString descripcionUnidad = v.descUnidad;
    if (codigos[2].isEmpty() && unidadPorDefecto && !intactos[2]) {
        codigos[2] = QStringLiteral("UD");
        if (descripcionUnidad.trimmed().isEmpty())
            descripcionUnidad = QStringLiteral("UNIDAD");
    }
    for (size_t k = 0; k < 3; ++k) {
        if (intactos[k])
            continue;
        v.textos[size_t(pares[k].campo)] = Codigo4(codigos[k]);
        if (!altas[k].isEmpty())
            sentencias << altas[k];
        if (codigos[k].isEmpty())
            continue;   // no row with an empty code
        const QString desc = k == 2 ? descripcionUnidad : *pares[k].descripcion;
        const QString tabla = QString::fromLatin1(pares[k].tabla);
        sentencias << SentenciasDescripcion(tabla, Codigo4(codigos[k]), desc, desc);
        // the row as the office holds it, to the points that take the table
        sentencias << ModGruposEmp::SentenciasFilaPendiente(tabla, 1, {Texto(Codigo4(codigos[k]))});
        tablas << tabla;
    }
    return sentencias;
}

// The pieces that carry the save's rows to each point of sale and the
// company group: the item, its own unit's identity equivalence when the
// save writes it (`unidad`, its 4-character code; empty when it does not),
// its row of the window's list and the other lists given its new cost.
// They are statements of the save's own transaction, so the rows never
// stand at the office without the pieces that carry them; each row goes
// as the office holds it when delivered (the picture and the automatic
// barcode written after the commit included).
QStringList PiezasGrupo(const ResultadoGrabacion& r, const AjustesGrabacion& a, const QString& unidad)
{
    const long operacion = r.nuevo ? 1 : 2;
    QStringList s = ModGruposEmp::SentenciasFilaPendiente(QStringLiteral("V_TARMENO"), operacion, {Texto(r.codigo)});
    if (!unidad.trimmed().isEmpty())
        s << ModGruposEmp::SentenciasFilaPendiente(QStringLiteral("S_TA_EQUIV"), 1,
                                                   {Texto(r.codigo), Texto(unidad), Texto(unidad)});
    if (!a.idLista.trimmed().isEmpty())
        s << ModGruposEmp::SentenciasFilaPendiente(QStringLiteral("V_MA_PRECIOS"), operacion,
                                                   {Texto(Codigo4(a.idLista)), QStringLiteral("'V'"), Texto(r.codigo)});
    for (const QString& lista : r.listasConCosto)
        s << ModGruposEmp::SentenciasFilaPendiente(QStringLiteral("V_MA_PRECIOS"), 2,
                                                   {Texto(lista), QStringLiteral("'V'"), Texto(r.codigo)});
    return s;
}

// After the commit: the picture, the automatic barcode, then the pieces
// kept with the save delivered.  Nothing of these undoes the save.
void TrasGrabar(ResultadoGrabacion& r, const AjustesGrabacion& a, const ImagenGrabacion& imagen,
                const QString& rutaImagenes, bool conUnidad)
{
    auto paso = [](auto&& f) {
        try {
            f();
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (...) {
        }
    };
    DB_Dll& db = ModGlobal::gDB();
    const QString donde = QStringLiteral(" WHERE IDARTICULO = ") + Texto(r.codigo);
    paso([&] {
        QString origen = imagen.ruta.trimmed();
        QTemporaryDir temporal;
        if ((origen.isEmpty() || !QFileInfo::exists(origen)) && imagen.guardaEn && temporal.isValid()) {
            // A pasted picture: stored from a file of its own.
            origen = temporal.filePath(QStringLiteral("imagen.png"));
            if (!imagen.guardaEn(origen))
                origen.clear();
        }
        if (origen.isEmpty())
            return;
        QString guardada;
        if (!ImagenesArticulo::GuardaImagenArticulo(rutaImagenes, origen, r.codigo.trimmed(), 0, guardada, true))
            return;
        db.gCnn().Execute(QStringLiteral("UPDATE V_TARMENO SET Imagen = NULL, DESDETRIGGER = 1, RutaImagen = ")
                          + Texto(guardada) + donde);
    });
    paso([&] {
        if (!a.codigoBarraAutomatico || !r.codigoBarra.trimmed().isEmpty())
            return;
        db.gCnn().Execute(SentenciaCodigoBarraAutomatico(donde));
        const QVariant barra = PrimerValor(QStringLiteral("SELECT CODIGOBARRA FROM V_TARMENO") + donde);
        if (barra.isValid() && !barra.isNull())
            r.codigoBarra = barra.toString();
    });
    // the rubro, brand and unit rows first: the item's row names them
    for (const QString& tabla : r.tablasCodigo)
        paso([&tabla] { ModGruposEmp::EntregaFilas(tabla); });
    paso([] { ModGruposEmp::EntregaFilas(QStringLiteral("V_TARMENO")); });
    if (conUnidad)
        paso([] { ModGruposEmp::EntregaFilas(QStringLiteral("S_TA_EQUIV")); });
    if (!a.idLista.trimmed().isEmpty() || !r.listasConCosto.isEmpty())
        paso([] { ModGruposEmp::EntregaFilas(QStringLiteral("V_MA_PRECIOS")); });
}

// The item's other sale lists given the new cost of a stored item: each
// takes the cost with the mark-up its price gives over it.  Nothing when
// the cost is the stored one.
QStringList SentenciasCostoEnListas(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                                    QStringList& listas)
{
    const std::optional<int> clase = Precios::ClaseVenta();
    const QVariant guardado = PrimerValor(QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = ")
                                          + Texto(codigo25));
    const Currency costo = Currency::fromString(Numero(v.textos[kCosto]));
    if (!clase || !guardado.isValid() || Utilidades::ValorACur(guardado) == costo)
        return {};
    QStringList salvo;
    if (!a.idLista.trimmed().isEmpty())
        salvo << Codigo4(a.idLista).trimmed().toUpper();
    QStringList r;
    const Precios::ReglasCosto reglas =
        Precios::ReglasDe(v.exento, Currency::fromString(Numero(v.textos[kTasaIVA])));
    for (const Precios::FilaCosto& f : Precios::FilasConCosto(ModGlobal::gDB(), codigo25, costo, *clase, reglas, salvo)) {
        r << Precios::SentenciaCosto(codigo25, f);
        listas << f.lista;
    }
    return r;
}

bool EjecutaLista(const QStringList& sentencias, bool mostrar, QString* mensaje = nullptr)
{
    bool error = false;
    long nativo = 0;
    QString lote, texto;
    ModGlobal::GActualizarDatoScript(sentencias, error, nativo, false, false, lote, texto, mostrar);
    if (mensaje)
        *mensaje = texto;
    return !error;
}

}  // namespace

bool SigueGuardado(const QString& codigo25)
{
    if (PrimerValor(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO = ") + Texto(codigo25)).isValid())
        return true;
    OtraEstacion::AvisaInexistente(codigo25, false);
    return false;
}

std::function<void(const QString&)>& trasElegirCodigo()
{
    static std::function<void(const QString&)> f = [](const QString&) {};
    return f;
}

QString SentenciaCodigoBarraAutomatico(const QString& donde)
{
    return QStringLiteral("UPDATE V_TARMENO SET CODIGOBARRA = RIGHT(REPLICATE(' ', 25) + CAST(ID AS VARCHAR(25)), 25)")
           + donde + QStringLiteral(" AND (CODIGOBARRA IS NULL OR LTRIM(RTRIM(CODIGOBARRA)) = '')");
}

AjustesGrabacion LeeAjustes(int digitosPesable)
{
    AjustesGrabacion a;
    a.retail = EsSi(ModGlobal::Cfg(QStringLiteral("RETAIL")));
    a.claseVenta = Clase(ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")));
    const QString proveedor = ModGlobal::Cfg(QStringLiteral("ClasePrecioListaProv"));
    if (a.retail || !proveedor.trimmed().isEmpty())
        a.claseProveedor = Clase(proveedor);
    a.maestroConIva = EsSi(ModGlobal::Cfg(QStringLiteral("MaestroArticuloConIva")));
    a.idLista = EsProgramaCompras() ? QString() : ModGlobal::Cfg(QStringLiteral("Pelk_ListaPR"));
    if (!a.idLista.trimmed().isEmpty()) {
        a.nombreLista = NombreLista(Codigo4(a.idLista));
        if (ModGlobal::gDB().gOpenFlag) {
            const QVariant conIva = PrimerValor(QStringLiteral("SELECT TOP 1 CONIVA FROM V_MA_PRECIOS WHERE IDLISTA = ")
                                                + Texto(Codigo4(a.idLista)) + QStringLiteral(" AND TIPOLISTA = 'V'"));
            if (conIva.isValid() && !conIva.isNull())
                a.conIvaLista = Utilidades::ValorACur(conIva).isZero() ? QStringLiteral("0") : QStringLiteral("1");
        }
    }
    a.digitosPesable = digitosPesable;
    a.codigoBarraAutomatico = EsSi(ModGlobal::Cfg(QStringLiteral("CodigoBarraAutomatico")));
    return a;
}

const TablaCodigo* TablaDe(const QString& tabla)
{
    for (const TablaCodigo& t : kTablas)
        if (tabla.compare(QLatin1String(t.tabla), Qt::CaseInsensitive) == 0)
            return &t;
    return nullptr;
}

QString LimpiaDescripcion(const QString& descripcion)
{
    QString d = descripcion;
    d.remove(u'"').remove(u'\'').remove(u',');
    return d;
}

namespace {

// The three classification tables a description may be turned into a code of.
const TablaCodigo* TablaClasificacion(const QString& tabla)
{
    const TablaCodigo* t = TablaDe(tabla);
    return t && QLatin1String(t->tabla).compare(QLatin1String("v_ta_familias"), Qt::CaseInsensitive) != 0 ? t : nullptr;
}

// The number of a code's digits, or -1 when they are not all digits.
qlonglong NumeroDe(const QString& digitos)
{
    const QString t = digitos.trimmed();
    if (t.isEmpty())
        return -1;
    for (QChar c : t)
        if (!c.isDigit())
            return -1;
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? n : -1;
}

}  // namespace

QString CandidatoCodigo(const std::function<QVariant(QChar)>& maximo)
{
    // Codes that begin with a blank: numbers in their right-aligned form.
    {
        const QVariant m = maximo(u' ');
        if (m.isValid() && !m.isNull()) {
            const qlonglong n = NumeroDe(m.toString());
            if (n >= 0) {
                const QString c = Utilidades::FormateaCodigo(QString::number(n + 1), 4);
                if (c.size() == 4 && c.front() == u' ')
                    return c;
            }
        }
    }
    // The digit series: 1000 up to 9999, each digit's codes in turn.
    for (char d = '1'; d <= '9'; ++d) {
        const QVariant m = maximo(QChar::fromLatin1(d));
        if (!m.isValid() || m.isNull())
            return QChar::fromLatin1(d) + QStringLiteral("000");
        const qlonglong n = NumeroDe(m.toString());
        if (n < 0)
            continue;   // not a number: the series counts as full
        const QString c = QString::number(n + 1);
        if (c.size() <= 4 && c.front() == QChar::fromLatin1(d))
            return c;
    }
    // Letter series: A001 up to Z999, then a001 up to z999.
    for (const char* letras : {"ABCDEFGHIJKLMNOPQRSTUVWXYZ", "abcdefghijklmnopqrstuvwxyz"}) {
        for (const char* l = letras; *l; ++l) {
            const QChar c = QChar::fromLatin1(*l);
            const QVariant m = maximo(c);
            if (!m.isValid() || m.isNull())
                return c + QStringLiteral("001");
            const QString codigo = m.toString();
            const qlonglong n = NumeroDe(codigo.mid(1));
            if (n < 0 || n + 1 > 999)
                continue;
            return c + QStringLiteral("%1").arg(n + 1, 3, 10, QLatin1Char('0'));
        }
    }
    return {};
}

QString ProximoCodigoTabla(const QString& tabla)
{
    const TablaCodigo* t = TablaDe(tabla);
    if (!t)
        return {};
    const QString columna = QLatin1String(t->columna);
    return CandidatoCodigo([&](QChar c) {
        return PrimerValor(QStringLiteral("SELECT MAX(") + columna + QStringLiteral(") AS Maximo FROM ")
                           + QLatin1String(t->tabla) + QStringLiteral(" WHERE SUBSTRING(") + columna
                           + QStringLiteral(", 1, 1) = ") + Texto(QString(c)));
    });
}

QString ElCodigo(const QString& tabla, QString& descripcion, QString* alta)
{
    descripcion = LimpiaDescripcion(descripcion);
    const TablaCodigo* t = TablaClasificacion(tabla);
    if (!t || descripcion.trimmed().isEmpty())
        return {};
    const QString columna = QLatin1String(t->columna);
    auto guardado = [&] {
        return PrimerValor(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ") + QLatin1String(t->tabla)
                           + QStringLiteral(" WHERE descripcion = ") + Texto(descripcion));
    };
    if (const QVariant v = guardado(); v.isValid() && !v.isNull())
        return v.toString();
    // Another workstation may take the same code between the search and the
    // insert: the search runs again a few times.
    for (int intento = 0; intento < 5; ++intento) {
        const QString codigo = ProximoCodigoTabla(QLatin1String(t->tabla));
        if (codigo.isEmpty()) {
            operador().msgBox(QStringLiteral("No quedan códigos libres en la tabla ") + QLatin1String(t->tabla)
                                  + QStringLiteral(" para \"") + descripcion.trimmed() + QStringLiteral("\"."),
                              Msg::Critical, kAvisoOperador);
            return {};
        }
        const QString sql = QStringLiteral("INSERT INTO ") + QLatin1String(t->tabla) + QStringLiteral(" (") + columna
                          + QStringLiteral(", descripcion) VALUES (") + Texto(codigo) + QStringLiteral(", ")
                          + Texto(descripcion) + u')';
        if (alta) {
            *alta = sql;
            return codigo;
        }
        try {
            ModGlobal::gDB().gCnn().Execute(sql);
            return codigo;
        } catch (const AdoException& e) {
            if (const QVariant v = guardado(); v.isValid() && !v.isNull())
                return v.toString();   // stored meanwhile by another workstation
            const QVariant tomado = PrimerValor(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ")
                                                + QLatin1String(t->tabla) + QStringLiteral(" WHERE ") + columna
                                                + QStringLiteral(" = ") + Texto(codigo));
            if (tomado.isValid() && intento < 4)
                continue;
            operador().msgBox(e.description());
            return {};
        }
    }
    return {};
}

QString CodigoPesable(const QString& codigo, int digitos)
{
    const QString c = codigo.trimmed();
    return c.size() >= digitos ? c : c.rightJustified(digitos, u'0');
}

QStringList SentenciasDescripcion(const QString& tabla, const QString& codigo, const QString& descripcion,
                                  const QString& descripcionNueva)
{
    const TablaCodigo* t = TablaDe(tabla);
    if (!t)
        return {};
    const QString nombre = QLatin1String(t->tabla);
    const QString columna = QLatin1String(t->columna);
    const QString donde = QStringLiteral(" WHERE ") + columna + QStringLiteral(" = ") + Texto(codigo);
    QStringList r;
    r << QStringLiteral("IF NOT EXISTS (SELECT ") + columna + QStringLiteral(" FROM ") + nombre + donde
             + QStringLiteral(") INSERT INTO ") + nombre + QStringLiteral(" (") + columna
             + QStringLiteral(", descripcion) VALUES (") + Texto(codigo) + QStringLiteral(", ")
             + Texto(LimpiaDescripcion(descripcion)) + u')';
    // A blank description never overwrites a stored one.
    if (!descripcionNueva.trimmed().isEmpty())
        r << QStringLiteral("UPDATE ") + nombre + QStringLiteral(" SET descripcion = ")
                 + Texto(LimpiaDescripcion(descripcionNueva)) + donde;
    return r;
}

QString SentenciaAltaArticulo(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                              const QString& fechaIso)
{
    const auto& t = v.textos;
    const bool proveedor = ConColumnaProveedor(a);
    QString columnas = QStringLiteral(
        "INSERT INTO V_TARMENO (IdArticulo,DesdeTrigger,CodigoBarra,Descripcion,IdUnidad,UsaSerie,UsaLote,Exento,"
        "Suspendido,Pesable,idTipo,idRubro, fhultimocosto, fhalta, Costo, Utilidad, precio");
    columnas += a.claseVenta;
    if (proveedor)
        columnas += QStringLiteral(", precio") + a.claseProveedor;
    columnas += QStringLiteral(", CuentaProveedor, CodigoArtProveedor,RutaImagen,TasaIVA,Usuario,Moneda) VALUES (");
    const QString barra = t[kCodigo].trimmed();
    QStringList valores;
    valores << Texto(codigo25) << QStringLiteral("0")
            << TextoONulo(barra.isEmpty() ? QString() : Utilidades::FormateaCodigo(barra, 25))
            << Texto(t[kDescripcion].trimmed()) << TextoONulo(Codigo4(t[kIdUnidad])) << QStringLiteral("0")
            << QStringLiteral("0") << (v.exento ? QStringLiteral("1") : QStringLiteral("0")) << QStringLiteral("0")
            << (v.pesable ? QStringLiteral("1") : QStringLiteral("0")) << TextoONulo(Codigo4(t[kIdTipo]))
            << TextoONulo(Codigo4(t[kIdRubro]))
            // the date of the last cost goes with a cost, as the item window stores it
            << (Currency::fromString(Numero(t[kCosto])).isZero() ? QStringLiteral("NULL") : Texto(fechaIso))
            << Texto(fechaIso) << Numero(t[kCosto])
            << Numero(t[kUtl_P1]) << Numero(t[kPrecio]);
    if (proveedor)
        valores << Numero(t[kCosto]);
    valores << TextoONulo(t[kCuentaProveedor].trimmed())
            << TextoONulo(t[kCodigoArtProveedor].trimmed().isEmpty()
                              ? QString()
                              : Utilidades::FormateaCodigo(t[kCodigoArtProveedor].trimmed(), 25))
            << TextoONulo(t[kRutaImagen].trimmed()) << Numero(t[kTasaIVA])
            // its author, and the first currency, as the item windows store a new item
            << Texto(ModGlobal::gUsuarioLogeado.trimmed()) << Texto(Codigo4(QStringLiteral("1")));
    return columnas + valores.join(u',') + u')';
}

namespace {

// The columns an UPDATE of one row sets, with their literals.
struct Asignaciones {
    QStringList columnas, valores;
    void agrega(const QString& columna, const QString& valor)
    {
        columnas << columna;
        valores << valor;
    }
    QString sentencia(const QString& tabla, const QString& donde) const
    {
        QStringList pares;
        for (int i = 0; i < columnas.size(); ++i)
            pares << columnas[i] + QStringLiteral(" = ") + valores[i];
        return QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + pares.join(QStringLiteral(", ")) + donde;
    }
};

// What a save of a stored item derives from the database as it stands
// when it writes.
struct Derivados {
    // The item's cost stored now, over which the mark-up of a price left
    // without a typed cost is worked out (another station may have
    // changed it since the window showed it).
    std::optional<Currency> costoArticulo, costoVenta;
    // A typed cost: the supplier's list price its chain gives it from, and
    // the server's instant as the date of the last cost.
    std::optional<Currency> listaProveedor;
    QString fechaCosto;
    // The author of a row that changes.
    QString usuario;
};

Asignaciones ColumnasModificaArticulo(const Instantanea& v, const AjustesGrabacion& a, const Instantanea* cargada,
                                      const Derivados* d = nullptr)
{
    const auto& t = v.textos;
    Asignaciones r;
    // A column whose box the operator left as shown keeps what is stored.
    auto par = [&](int campo, const QString& c, const QString& valor) {
        if (campo < 0 || Cambio(v, cargada, campo))
            r.agrega(c, valor);
    };
    par(kDescripcion, QStringLiteral("Descripcion"), Texto(t[kDescripcion].trimmed()));
    par(kPrecio, QStringLiteral("Precio") + a.claseVenta, Numero(t[kPrecio]));
    par(kIdUnidad, QStringLiteral("IdUnidad"), TextoONulo(Codigo4(t[kIdUnidad])));
    par(kIdRubro, QStringLiteral("IdRubro"), TextoONulo(Codigo4(t[kIdRubro])));
    par(kIdTipo, QStringLiteral("IdTipo"), TextoONulo(Codigo4(t[kIdTipo])));
    par(kIdFamilia, QStringLiteral("IdFamilia"), TextoONulo(t[kIdFamilia].trimmed()));
    if (ConColumnaProveedor(a))
        par(kCosto, QStringLiteral("Precio") + a.claseProveedor,
            d && d->listaProveedor ? d->listaProveedor->toString() : Numero(t[kCosto]));
    par(kCosto, QStringLiteral("Costo"), Numero(t[kCosto]));
    if (d && !d->fechaCosto.isEmpty())
        par(kCosto, QStringLiteral("FhUltimoCosto"), d->fechaCosto);
    // The item's mark-up follows a typed price, cost or mark-up, as in its
    // sale row: over the cost stored now when that is not the one shown.
    if (Cambio(v, cargada, kPrecio) || Cambio(v, cargada, kCosto) || Cambio(v, cargada, kUtl_P1)) {
        QString utilidad = Numero(t[kUtl_P1]);
        const Currency costo = Currency::fromString(Numero(t[kCosto]));
        if (d && d->costoArticulo && *d->costoArticulo != costo) {
            const Precios::ReglasCosto reglas =
                Precios::ReglasDe(v.exento, Currency::fromString(Numero(t[kTasaIVA])));
            utilidad = Precios::UtilidadSobreCosto(*d->costoArticulo, Currency::fromString(Numero(t[kPrecio])),
                                                   a.maestroConIva, reglas)
                           .toString();
        }
        par(-1, QStringLiteral("Utilidad"), utilidad);
    }
    const QString barra = t[kCodigo].trimmed();
    par(kCodigo, QStringLiteral("CodigoBarra"),
        TextoONulo(barra.isEmpty() ? QString() : Utilidades::FormateaCodigo(barra, 25)));
    par(kTasaIVA, QStringLiteral("TasaIVA"), Numero(t[kTasaIVA]));
    const QString prov = t[kCodigoArtProveedor].trimmed();
    par(kCodigoArtProveedor, QStringLiteral("CodigoArtProveedor"),
        TextoONulo(prov.isEmpty() ? QString() : Utilidades::FormateaCodigo(prov, 25)));
    par(kCuentaProveedor, QStringLiteral("CuentaProveedor"), TextoONulo(t[kCuentaProveedor].trimmed()));
    par(kRutaImagen, QStringLiteral("RutaImagen"), TextoONulo(t[kRutaImagen].trimmed()));
    if (!cargada || v.exento != cargada->exento)
        par(-1, QStringLiteral("Exento"), v.exento ? QStringLiteral("1") : QStringLiteral("0"));
    if (!cargada || v.pesable != cargada->pesable)
        par(-1, QStringLiteral("Pesable"), v.pesable ? QStringLiteral("1") : QStringLiteral("0"));
    if (d && !d->usuario.isEmpty() && !r.columnas.isEmpty())
        par(-1, QStringLiteral("Usuario"), Texto(d->usuario));
    par(-1, QStringLiteral("DESDETRIGGER"), QStringLiteral("0"));
    return r;
}

QString DondeArticulo(const QString& codigo25) { return QStringLiteral(" WHERE IdArticulo = ") + Texto(codigo25); }

}  // namespace

QString SentenciaModificaArticulo(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                                  const Instantanea* cargada)
{
    return ColumnasModificaArticulo(v, a, cargada).sentencia(QStringLiteral("v_tarmeno"), DondeArticulo(codigo25));
}

namespace {

// The list's row of the item as the pricing core builds it from the boxes:
// the cost, the sale price and the mark-up that price gives over it (the
// mark-up box where there is none to work out).
// `costo`: the cost the row holds when it is written, when it is not the
// cost box's.
Precios::FilaCosto FilaDeLasCajas(const Instantanea& v, const AjustesGrabacion& a,
                                  const std::optional<Currency>& costo = std::nullopt)
{
    const auto& t = v.textos;
    const Precios::ReglasCosto reglas = Precios::ReglasDe(v.exento, Currency::fromString(Numero(t[kTasaIVA])));
    return Precios::Fila(Codigo4(a.idLista), a.conIvaLista == QLatin1String("1"),
                         costo.value_or(Currency::fromString(Numero(t[kCosto]))),
                         Currency::fromString(Numero(t[kPrecio])), reglas, Currency::fromString(Numero(t[kUtl_P1])));
}

}  // namespace

QStringList SentenciasAltaPrecio(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25)
{
    if (a.idLista.trimmed().isEmpty())
        return {};
    const auto& t = v.textos;
    const QString lista = Codigo4(a.idLista);
    const bool proveedor = VentaConColumnaProveedor(a);
    QString sql = QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, DESDETRIGGER, descripcionarticulo, IdArticulo, "
                                 "ConIVA, TipoLista, Nombre, Costo, Utilidad");
    if (proveedor)
        sql += QStringLiteral(", Precio") + a.claseProveedor;
    sql += QStringLiteral(", PRECIO") + a.claseVenta + QStringLiteral(") VALUES (");
    QStringList valores;
    valores << Texto(lista) << QStringLiteral("0") << Texto(t[kDescripcion].trimmed()) << Texto(codigo25)
            << a.conIvaLista << QStringLiteral("'V'") << Texto(a.nombreLista) << Numero(t[kCosto])
            << FilaDeLasCajas(v, a).utilidad.toString();
    if (proveedor)
        valores << Numero(t[kCosto]);
    valores << Numero(t[kPrecio]);
    return {sql + valores.join(QStringLiteral(", ")) + u')',
            QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO") + a.claseVenta + u'='
                + Numero(t[kPrecio]) + QStringLiteral(" WHERE IDARTICULO=") + Texto(codigo25)
                + QStringLiteral(" AND IDLISTA=") + Texto(lista) + QStringLiteral(" and tipolista = 'V'")};
}

namespace {

Asignaciones ColumnasModificaPrecio(const Instantanea& v, const AjustesGrabacion& a, const Instantanea* cargada,
                                    const Derivados* d = nullptr)
{
    const auto& t = v.textos;
    Asignaciones r;
    // The stored item shown and saved: the row's name and currency stay,
    // and a column whose box was left as shown keeps what is stored; the
    // mark-up follows a typed price, cost or mark-up.
    const bool precio = Cambio(v, cargada, kPrecio), costo = Cambio(v, cargada, kCosto);
    if (!cargada)
        r.agrega(QStringLiteral("NOMBRE"), Texto(a.nombreLista));
    if (precio)
        r.agrega(QStringLiteral("PRECIO") + a.claseVenta, Numero(t[kPrecio]));
    if (costo) {
        r.agrega(QStringLiteral("Costo"), Numero(t[kCosto]));
        if (VentaConColumnaProveedor(a))
            r.agrega(QStringLiteral("Precio") + a.claseProveedor, Numero(t[kCosto]));
    }
    // The mark-up over the cost the row holds when it is written: the typed
    // one, else the row's as stored now.
    if (precio || costo || Cambio(v, cargada, kUtl_P1))
        r.agrega(QStringLiteral("UTILIDAD"),
                 FilaDeLasCajas(v, a, !costo && d ? d->costoVenta : std::nullopt).utilidad.toString());
    if (!cargada)
        r.agrega(QStringLiteral("IDMONEDA"), QStringLiteral("'   1'"));
    r.agrega(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"));
    r.agrega(QStringLiteral("TIPOLISTA"), QStringLiteral("'V'"));
    if (Cambio(v, cargada, kDescripcion))
        r.agrega(QStringLiteral("DESCRIPCIONARTICULO"), Texto(t[kDescripcion]));
    if (Cambio(v, cargada, kIdRubro))
        r.agrega(QStringLiteral("RUBRO"), TextoONulo(Codigo4(t[kIdRubro])));
    if (Cambio(v, cargada, kIdUnidad))
        r.agrega(QStringLiteral("Idunidad"), TextoONulo(Codigo4(t[kIdUnidad])));
    return r;
}

QString DondePrecio(const AjustesGrabacion& a, const QString& codigo25)
{
    return QStringLiteral(" WHERE IdArticulo = ") + Texto(codigo25) + QStringLiteral(" AND IDLISTA = ")
         + Texto(Codigo4(a.idLista)) + QStringLiteral(" AND TIPOLISTA = 'V'");
}

// The sale row's columns as the other station's changes are told apart
// from the item row's.
QString ColumnaPrecio(const QString& columna) { return QStringLiteral("V_MA_PRECIOS.") + columna.toUpper(); }

// A stored item the window loaded: the columns this save writes
// (`articulo` in its row, `precio` in its sale row) that another station
// changed since are asked about; false when the clerk keeps the other
// station's values.
bool SobreOtraEstacion(const Instantanea& cargada, const Instantanea& ahora, const QString& codigo25,
                       const Asignaciones& articulo, const Asignaciones& precio)
{
    QSet<QString> cambiadas = OtraEstacion::Cambiadas(cargada.filaArticulo, ahora.filaArticulo);
    for (const QString& c : OtraEstacion::Cambiadas(cargada.filaPrecio, ahora.filaPrecio))
        cambiadas << ColumnaPrecio(c);
    QStringList escritas = articulo.columnas;
    escritas.removeAll(QStringLiteral("Usuario"));
    for (const QString& c : precio.columnas)
        escritas << ColumnaPrecio(c);
    return OtraEstacion::GrabaSobre(codigo25, escritas, cambiadas);
}

// An amount column of a stored row (none when the row lacks it).
std::optional<Currency> Importe(const OtraEstacion::Fila& fila, const char* columna)
{
    const auto it = fila.constFind(QString::fromLatin1(columna));
    if (it == fila.constEnd())
        return std::nullopt;
    return Utilidades::ValorACur(*it);
}

// The supplier's list price whose chain, as the stored row `fila` holds it
// (discounts, surcharges, taxes, freight and insurance), gives `costo`.
std::optional<Currency> ListaParaCosto(const OtraEstacion::Fila& fila, const Currency& costo)
{
    const auto importe = [&](const QString& c) { return Importe(fila, c.toLatin1().constData()).value_or(Currency()); };
    Precios::CadenaDescuentos cadena;
    cadena.impuestos = importe(QStringLiteral("IMPUESTOS"));
    for (int i = 1; i <= 3; ++i)
        cadena.recargos[size_t(i - 1)] = importe(QStringLiteral("REC%1").arg(i));
    for (int i = 1; i <= 9; ++i)
        cadena.descuentos[size_t(i - 1)] = importe(QStringLiteral("DTO%1").arg(i));
    const auto fecha = [&](const char* c) {
        const QVariant v = fila.value(QString::fromLatin1(c));
        return v.isValid() && !v.isNull() ? v.toDateTime().date() : QDate();
    };
    cadena.fechadosVigentes = Precios::FechadosVigentes(fecha("FHDTODESDE"), fecha("FHDTOHASTA"), QDate::currentDate());
    return Precios::ListaDeNeto(cadena, costo - importe(QStringLiteral("PRECIO2")) - importe(QStringLiteral("PRECIO3")));
}

}  // namespace

QString SentenciaModificaPrecio(const Instantanea& v, const AjustesGrabacion& a, const QString& codigo25,
                                const Instantanea* cargada)
{
    return ColumnasModificaPrecio(v, a, cargada).sentencia(QStringLiteral("V_MA_PRECIOS"), DondePrecio(a, codigo25));
}

void LeeFilasGuardadas(Instantanea& v, const AjustesGrabacion& a, const QString& codigo25)
{
    DB_Dll& db = ModGlobal::gDB();
    v.filaArticulo = OtraEstacion::LeeFila(db, QStringLiteral("SELECT * FROM V_TARMENO") + DondeArticulo(codigo25));
    v.filaPrecio = a.idLista.trimmed().isEmpty()
                       ? OtraEstacion::Fila()
                       : OtraEstacion::LeeFila(db, QStringLiteral("SELECT * FROM V_MA_PRECIOS") + DondePrecio(a, codigo25));
}

// ---------------------------------------------------------------- saves

ResultadoGrabacion ActualizarDatos(const Instantanea& entrada, const AjustesGrabacion& a, const QString& codigo25,
                                   const ImagenGrabacion& imagen, const QString& rutaImagenes,
                                   const Instantanea* cargada)
{
    ResultadoGrabacion r;
    r.codigo = Utilidades::FormateaCodigo(codigo25.trimmed(), 25);
    // The item's rows as stored now: what another station changed since the
    // window loaded them is told apart, and what this save derives is
    // worked out over them.
    const bool comparada = cargada && !cargada->filaArticulo.isEmpty();
    Instantanea ahora;
    LeeFilasGuardadas(ahora, a, r.codigo);
    Instantanea v = entrada;
    const bool costoTecleado = Cambio(v, cargada, kCosto);
    Derivados d;
    d.usuario = ModGlobal::gUsuarioLogeado.trimmed();
    if (!costoTecleado) {
        d.costoArticulo = Importe(ahora.filaArticulo, "COSTO");
        const std::optional<Currency> costoFila = Importe(ahora.filaPrecio, "COSTO");
        d.costoVenta = costoFila && *costoFila > Currency() ? costoFila : d.costoArticulo;
    } else {
        // A typed cost: the list price the item's chain gives it from, and
        // the date of a new one.
        const Currency costo = Currency::fromString(Numero(v.textos[kCosto]));
        if (ConColumnaProveedor(a))
            d.listaProveedor = ListaParaCosto(ahora.filaArticulo, costo);
        if (costo != Importe(ahora.filaArticulo, "COSTO").value_or(Currency()))
            d.fechaCosto = DB_Dll::SQLValue(ModGlobal::FechaServidor());
    }
    // The row of the window's list that another station removed since it
    // was shown is not made again: a price or margin typed for it is
    // refused by name; anything else is saved without it.
    const bool conLista = !a.idLista.trimmed().isEmpty();
    const bool listaQuitada = conLista && comparada && !cargada->filaPrecio.isEmpty() && ahora.filaPrecio.isEmpty();
    const QString quitada = FilaEscrita::PrecioInexistente(r.codigo, a.nombreLista.trimmed().isEmpty()
                                                                         ? Codigo4(a.idLista)
                                                                         : a.nombreLista);
    if (listaQuitada && (Cambio(v, cargada, kPrecio) || Cambio(v, cargada, kUtl_P1))) {
        operador().msgBox(quitada, Msg::Exclamation, kAvisoOperador);
        return r;
    }
    bool codigosOk = false;
    QStringList lista = ResuelveCodigos(v, true, codigosOk, r.tablasCodigo, cargada);
    if (!codigosOk)
        return r;
    if (v.pesable && v.textos[kCodigo].trimmed().isEmpty())
        v.textos[kCodigo] = CodigoPesable(r.codigo, a.digitosPesable);
    if (costoTecleado)
        lista << SentenciasCostoEnListas(v, a, r.codigo, r.listasConCosto);
    const Asignaciones articulo = ColumnasModificaArticulo(v, a, cargada, &d);
    lista << articulo.sentencia(QStringLiteral("v_tarmeno"), DondeArticulo(r.codigo));
    // the item shown must still be there when the save runs
    lista << FilaEscrita::Exige(OtraEstacion::MensajeInexistente(r.codigo));
    const bool conUnidad = Cambio(v, cargada, kIdUnidad) && !v.textos[kIdUnidad].trimmed().isEmpty();
    const QString unidad = conUnidad ? Codigo4(v.textos[kIdUnidad]) : QString();
    if (conUnidad)
        lista << Stock::SentenciaUnidadPropia(Texto(r.codigo), Texto(unidad));
    Asignaciones precio;
    if (conLista && !listaQuitada) {
        if (!ahora.filaPrecio.isEmpty()) {
            precio = ColumnasModificaPrecio(v, a, cargada, &d);
            lista << precio.sentencia(QStringLiteral("V_MA_PRECIOS"), DondePrecio(a, r.codigo));
            lista << FilaEscrita::Exige(quitada);
        } else {
            lista << SentenciasAltaPrecio(v, a, r.codigo);
        }
    }
    // What another station changed since the window loaded the item is
    // not written over unasked.
    if (comparada && !SobreOtraEstacion(*cargada, ahora, r.codigo, articulo, precio))
        return r;
    lista << PiezasGrupo(r, a, unidad);
    if (!EjecutaLista(lista, true))
        return r;
    r.ok = true;
    r.codigos = {v.textos[kIdRubro], v.textos[kIdTipo], v.textos[kIdUnidad]};
    r.codigoBarra = v.textos[kCodigo].trimmed();
    TrasGrabar(r, a, imagen, rutaImagenes, conUnidad);
    return r;
}

ResultadoGrabacion AltaNueva(const Instantanea& entrada, const AjustesGrabacion& a, const ImagenGrabacion& imagen,
                             const QString& rutaImagenes)
{
    ResultadoGrabacion r;
    r.nuevo = true;
    Instantanea base = entrada;
    bool codigosOk = false;
    const QStringList descripciones = ResuelveCodigos(base, true, codigosOk, r.tablasCodigo);
    if (!codigosOk)
        return r;
    for (int intento = 0; intento < 5; ++intento) {
        const QString nuevo = Stock::ProximoCodigoLibre().trimmed();
        const QString codigo25 = Utilidades::FormateaCodigo(nuevo, 25);
        if (nuevo.isEmpty() || ExisteCodigo(codigo25)) {
            r.codigo = nuevo;
            operador().msgBox(QStringLiteral("No se pudo dar de alta automaticamente\nError al obtener el nuevo codigo ")
                                  + nuevo,
                              Msg::Critical, QStringLiteral("Atención"));
            return r;
        }
        if (trasElegirCodigo())
            trasElegirCodigo()(codigo25);
        Instantanea v = base;
        if (v.pesable && v.textos[kCodigo].trimmed().isEmpty())
            v.textos[kCodigo] = CodigoPesable(nuevo, a.digitosPesable);
        QStringList lista = descripciones;
        lista << SentenciaAltaArticulo(v, a, codigo25,
                                       ModGlobal::FechaServidor().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
        const bool conUnidad = !v.textos[kIdUnidad].trimmed().isEmpty();
        const QString unidad = conUnidad ? Codigo4(v.textos[kIdUnidad]) : QString();
        if (conUnidad)
            lista << Stock::SentenciaUnidadPropia(Texto(codigo25), Texto(unidad));
        lista << SentenciasAltaPrecio(v, a, codigo25);
        ResultadoGrabacion hecho = r;
        hecho.codigo = codigo25;
        lista << PiezasGrupo(hecho, a, unidad);
        QString mensaje;
        if (EjecutaLista(lista, false, &mensaje)) {
            r.ok = true;
            r.codigo = codigo25;
            r.codigos = {v.textos[kIdRubro], v.textos[kIdTipo], v.textos[kIdUnidad]};
            r.codigoBarra = v.textos[kCodigo].trimmed();
            TrasGrabar(r, a, imagen, rutaImagenes, conUnidad);
            return r;
        }
        // Another save took the code meanwhile: the next free one.
        if (PrimerValor(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO = ") + Texto(codigo25))
                .isValid())
            continue;
        operador().msgBox(mensaje, Msg::Critical, kAvisoOperador);
        return r;
    }
    operador().msgBox(QStringLiteral("No se pudo dar de alta automaticamente\nError al obtener el nuevo codigo "),
                      Msg::Critical, QStringLiteral("Atención"));
    return r;
}

QString ProximoCodigoNumerico(QString* hueco)
{
    if (hueco)
        hueco->clear();
    QString resultado;
    try {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO where idarticulo > ")
                                            + Texto(Utilidades::FormateaCodigo(QStringLiteral("1"), 25))
                                            + QStringLiteral(" and (left(idarticulo,1) = ' ') ORDER BY IDARTICULO ASC"),
                                        rs);
        bool hay = false;
        qlonglong ultimo = 0;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            bool ok = false;
            const qlonglong n = rs.Fields(0).Value().toString().trimmed().toLongLong(&ok);
            if (!ok)
                continue;
            if (hay && n != ultimo + 1) {
                if (hueco)
                    *hueco = QString::number(ultimo + 1);
                break;
            }
            ultimo = n;
            hay = true;
        }
        if (!hay)
            return {};
        resultado = QString::number(ultimo + 1);
        if (ExisteCodigo(Utilidades::FormateaCodigo(resultado, 25))) {
            const QString mayor = PrimerValor(QStringLiteral("SELECT MAX(IDARTICULO) FROM V_TARMENO")).toString().trimmed();
            qlonglong n = 0;
            for (QChar c : mayor) {
                if (!c.isDigit())
                    break;
                n = n * 10 + c.digitValue();
            }
            resultado = QString::number(n + 1);
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
    return resultado;
}

}  // namespace AltaRapida
