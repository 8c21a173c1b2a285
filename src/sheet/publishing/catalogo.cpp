// The catalogue step: the account's row and logo, the catalogue's lines
// (replaced in one transaction), and the items and categories the lines
// name, unless the suite has the store's point-of-sale row.

#include "sheet/publishing/catalogo.h"

#include <QDir>
#include <QFile>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/conexiontienda.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/rutaimagen.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/publishing/pasotabla.h"
#include "sheet/publishing/transferencia.h"

namespace QOLMySQL {

QString DireccionCuenta(const QString& calle, const QString& numero, const QString& localidad,
                        const QString& codigoPostal)
{
    // "Mitre", "120", "Salta" and "4400" give "Mitre 120, Salta (4400)"; a postal code of blanks
    // gives "Mitre 120, Salta".
    QString d = calle + QLatin1Char(' ') + numero + QStringLiteral(", ") + localidad;
    if (!codigoPostal.trimmed().isEmpty())
        d += QStringLiteral(" (") + codigoPostal + QLatin1Char(')');
    return d;
}

QString NombreLogo(const QString& cuenta, const QDate& fecha)
{
    return RutaImagen::NombreEnCarpeta(cuenta + QString::number(fecha.day()) + QString::number(fecha.month())
                                       + QString::number(fecha.year()) + QStringLiteral(".bmp"));
}

QString CarpetaLogos(const QString& dirWebImg)
{
    if (dirWebImg.isEmpty())
        return QString();
    return dirWebImg + (dirWebImg.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/")) + QStringLiteral("logos");
}

Currency ObtienePrecioVenta(const QString& idArticulo, const QString& idLista)
{
    if (idLista.trimmed() == QLatin1String("||||"))
        return Currency(0);
    // The class chooses the price column. It passes through Val and int because it becomes part of
    // a column name, where it cannot be quoted as a value: "4" reads PRECIO4.
    QString clase = ModGlobal::Cfg(QStringLiteral("ClasePrecioVenta")).trimmed();
    if (clase.isEmpty())
        clase = QStringLiteral("4");
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT PRECIO") + QString::number(int(Vb::Val(clase)))
            + QStringLiteral(" AS VENTA FROM VT_MA_PRECIOS_ARTICULOS WHERE IDARTICULO=")
            + DB_Dll::Comillas(Utilidades::FormateaCodigo(idArticulo, 25)) + QStringLiteral(" AND IDLISTA=")
            + DB_Dll::Comillas(Utilidades::FormateaCodigo(idLista, 4)) + QStringLiteral(" AND TIPOLISTA='V'"),
        rs);
    // A recordset that did not open is an error, not a price of 0. A 0 would pass for an item
    // without a price, and its line would go out with no discount.
    if (!rs.isOpen())
        throw AdoException(AdoErr::ObjectClosed, QStringLiteral("No se pudo leer el precio de venta de ") + idArticulo);
    // No row means no price in that list, which PorcentajeDescuento later turns into a discount of
    // 0.
    const Currency venta = rs.EOF_() ? Currency(0) : rs.Fields(QStringLiteral("Venta")).Moneda();
    rs.Close();
    return venta;
}

Currency PorcentajeDescuento(const Currency& precio, const Currency& venta)
{
    // This also keeps the division below away from zero.
    if (venta <= Currency(0))
        return Currency(0);
    // A price of 80 against a sale price of 100 gives 20. A catalogue price above the sale price
    // gives a negative result: 120 against 100 gives -20.
    return Currency::fromDouble(100.0 - precio.toDouble() * 100.0 / venta.toDouble());
}

namespace {

QString cfg(const char* clave) { return ModGlobal::Cfg(QLatin1String(clave)); }

// A text that is never bound as NULL.
QString noNulo(const QString& t) { return t.isNull() ? QStringLiteral("") : t; }

QString texto(AdoRecordset& rs, const char* columna)
{
    return noNulo(Utilidades::ValorCampoTexto(rs.Fields(QLatin1String(columna)).Value()));
}

// The date alone as yyyy-MM-dd, with the time of day dropped. A NULL date becomes an empty text,
// not NULL, as with the other texts bound here.
QString fechaIso(AdoRecordset& rs, const char* columna)
{
    const QVariant v = rs.Fields(QLatin1String(columna)).Value();
    return v.isNull() ? QStringLiteral("") : v.toDateTime().date().toString(Qt::ISODate);
}

// The account's row: its delete and its insert go together.  The values
// come from the settings; the source is one row of nothing.
class Cuenta final : public PasoTabla {
public:
    Cuenta(Subida& s, QString cuenta, QString logo)
        : PasoTabla(s, QStringLiteral("cuentas")), cuenta_(std::move(cuenta)), logo_(std::move(logo))
    {
    }

protected:
    QString Borrado() const override
    {
        // The delete is bound to this account, so rows of other accounts in the same table stay.
        return QStringLiteral("delete FROM cuentas where idcliente=") + ConexionTienda::Literal(cuenta_);
    }
    QString Origen() const override { return QStringLiteral("SELECT 1 AS fila"); }
    QString Insercion() const override
    {
        return QStringLiteral("INSERT INTO cuentas (idcliente,nombre, telefono, email,whatsapp,direccion,logo ) "
                              " VALUES (?,?,?,?,?,?,?)");
    }
    // The seven values follow the column order of Insercion, so a change in one needs the same
    // change in the other. The recordset is ignored because the settings supply the data.
    QVariantList Valores(AdoRecordset&) override
    {
        // The same telephone setting fills both the telefono and the whatsapp columns.
        const QString telefono = cfg("TELEFONO");
        return {cuenta_, cfg("NOMBRE"), telefono, cfg("EMAIL_DE"), telefono,
                DireccionCuenta(cfg("CALLE"), cfg("NUMERO"), cfg("LOCALIDAD"), cfg("CPOSTAL")), noNulo(logo_)};
    }
    // The three notices are overridden with nothing, so this one-row step shows no progress of its
    // own.
    void Anuncia() override {}
    void Progreso(long, long) override {}
    void Termina() override {}

private:
    QString cuenta_, logo_;
};

// The catalogue's lines, each with its discount against the sale price.
class Lineas final : public PasoTabla {
public:
    Lineas(Subida& s, QString cuenta, bool preciosFinales)
        : PasoTabla(s, QStringLiteral("catalogos")), cuenta_(std::move(cuenta)), preciosFinales_(preciosFinales)
    {
    }

protected:
    // Both keys are needed: the catalogue number alone could also match a catalogue of another
    // account.
    QString Borrado() const override
    {
        return QStringLiteral("delete FROM catalogos where idCatalogo=") + numero() + QStringLiteral(" and idcliente=")
             + ConexionTienda::Literal(cuenta_);
    }
    QString Origen() const override
    {
        // Precio is the price in force: the offer when there is one, else the line's own price. A
        // line with Precio 100 and PrecioOferta 80 gives 80; with PrecioOferta 0 or NULL it gives
        // 100. PrecioOriginal keeps the 100 in both cases. A description typed on the line wins
        // over the item's. The left joins keep lines whose item or category is not found.
        return QStringLiteral(
                   "SELECT a.IDINSERT,a.Observaciones,a.VigenciaDesde,a.VigenciaHasta,a.IDARTICULO,a.Precio as "
                   "PrecioOriginal, ISNULL(a.PrecioOferta,0) as PrecioOferta, ISNULL(CASE WHEN a.preciooferta = 0 OR "
                   "a.PrecioOferta is null THEN a.Precio ELSE a.PrecioOferta END,a.Precio) as Precio,a.IDLISTA,( CASE "
                   "WHEN A.DescripcionArticulo IS NULL OR A.DescripcionArticulo = ''  THEN b.descripcion ELSE "
                   "A.DescripcionArticulo END) AS descripcion  ,b.idrubro,c.descripcion as rubro FROM V_MV_INSERT a "
                   "LEFT JOIN V_TARMENO b ON a.IDARTICULO = b.IDARTICULO LEFT JOIN V_TA_RUBROS c on b.idrubro= "
                   "c.idrubro Where idInsert=")
             + numero();
    }
    QString Insercion() const override
    {
        return QStringLiteral("INSERT INTO catalogos (idCatalogo,idcliente,descripcion,idrubro,nombre_rubro,"
                              "observaciones,vigencia_desde,vigencia_hasta,idArticulo,precio,preciooferta,"
                              "precio_original,idlista,porc_descuento)  values(?,?,?,?,?,?,?,?,?,?,?,?,?,?)");
    }
    // Fourteen values in the column order of Insercion. Amounts are bound as the text of their
    // Currency, so they do not pass through a double on the way. The discount is worked out from
    // Precio, the price in force, and not from PrecioOriginal.
    QVariantList Valores(AdoRecordset& rs) override
    {
        const QString idArticulo = texto(rs, "IdArticulo");
        // The window is optional: a run without one sends the same rows and shows nothing.
        if (s.ventana)
            s.ventana->LblGrabado(QStringLiteral("INSERTANDO ARTICULO ") + idArticulo.trimmed());
        const Currency precio = rs.Fields(QStringLiteral("Precio")).Moneda();
        return {texto(rs, "IdInsert").toInt(),
                cuenta_,
                texto(rs, "Descripcion").trimmed(),
                texto(rs, "idRubro").trimmed(),
                texto(rs, "Rubro").trimmed(),
                texto(rs, "Observaciones"),
                fechaIso(rs, "VigenciaDesde"),
                fechaIso(rs, "vigenciahasta"),
                idArticulo.trimmed(),
                precio.toString(),
                rs.Fields(QStringLiteral("PrecioOferta")).Moneda().toString(),
                rs.Fields(QStringLiteral("PrecioOriginal")).Moneda().toString(),
                texto(rs, "idLista").trimmed(),
                CalculaPrecioCatalogo(idArticulo, texto(rs, "idLista").trimmed(), precio).toString()};
    }
    void Progreso(long n, long m) override
    {
        // The check on m avoids a division by zero when the row total is not known or is 0. With
        // 50 rows of 200 the bar stands at 25.
        if (s.ventana && m > 0)
            s.ventana->PicMsg(double(n) * 100.0 / double(m), 255,
                              QStringLiteral("Leidos: ") + QString::number(n) + QStringLiteral(" de ") + QString::number(m));
    }
    void Anuncia() override {}
    void Termina() override {}

private:
    QString numero() const { return DB_Dll::SQLValue(s.catalogo, QStringLiteral("@")); }
    // Finds the discount of one line. With final prices on, the item's taxes in that list are
    // added to the sale price before comparing. For a line at 90, a sale price of 100 and taxes of
    // 21, the base is 121 and the discount about 25.62; without final prices it is 10.
    Currency CalculaPrecioCatalogo(const QString& idArticulo, const QString& idLista, const Currency& precio) const
    {
        Currency venta = ObtienePrecioVenta(idArticulo, idLista);
        // A line without a list has no list to look the taxes up in, so its sale price stays as it
        // was read.
        if (!idLista.isEmpty() && preciosFinales_) {
            const QVariant impuestos = ModGlobal::gDB().DatosTabla(
                QStringLiteral("VT_MA_PRECIOS_ARTICULOS"), idArticulo, QStringLiteral("Impuestos"),
                QStringLiteral("IdArticulo"), 8,
                QStringLiteral(" IDLISTA=") + DB_Dll::Comillas(Utilidades::FormateaCodigo(idLista, 4))
                    + QStringLiteral(" and TIPOLISTA='V' "),
                true, false);
            const Currency i = Utilidades::TextoACur(Utilidades::ValorCampoTexto(impuestos));
            // Taxes of 0 or below leave the sale price unchanged.
            if (i > Currency(0))
                venta += i;
        }
        return PorcentajeDescuento(precio, venta);
    }

    QString cuenta_;
    bool preciosFinales_;
};

// The items the catalogue's lines name, in both filters: the suite's side
// by the catalogue's own lines (a join, whatever their number: one OR term
// per line passed SQLite's expression depth at a few thousand lines), the
// store's side as one IN list of the codes.
void filtrosArticulos(Subida& s)
{
    const QString catalogo = DB_Dll::SQLValue(s.catalogo, QStringLiteral("@"));
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_MV_INSERT Where idInsert=") + catalogo,
                                    rs);
    QStringList codigos;
    // The loop ends at once when the recordset did not open, which then counts as a catalogue
    // without lines.
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        codigos << ConexionTienda::Literal(Utilidades::ValorCampoTexto(rs.Fields(0).Value()).trimmed());
    // Without lines both filters stay as they were, and EnviaCatalogo stops on a blank first
    // filter.
    if (codigos.isEmpty())
        return;
    // An item can be on several lines of the catalogue; its code is needed once in the IN list.
    codigos.removeDuplicates();
    s.FiltroArticulos1 = QStringLiteral(" IDARTICULO IN (SELECT IDARTICULO FROM V_MV_INSERT WHERE IdInsert=") + catalogo
                       + QStringLiteral(") ");
    s.FiltroArticulos2 = QStringLiteral(" idarticulo IN (") + codigos.join(QLatin1Char(',')) + QStringLiteral(") ");
}

// The logo of thumbs3 copied under its dated name and sent; the name, or
// "" when there is no logo.
QString subeLogo(const QString& cuenta)
{
    // The subfolder names are appended directly below, so this path has to end in a separator.
    const QString carpeta = RutaImagen::ResuelveRutaImagen(cfg("SHOPCART_CARPETAIMG"));
    if (carpeta.isEmpty())
        return QString();
    const QString logo = Sistema::BuscaArchivo(carpeta + QStringLiteral("thumbs3"), QStringLiteral("logo.bmp"));
    if (!QFile::exists(logo))
        return QString();
    // The day comes from the server's clock and not from the station's, so stations with different
    // clocks agree on the name.
    const QString nombre = NombreLogo(cuenta, ModGlobal::FechaServidor().date());
    QFile::remove(QDir(carpeta + QStringLiteral("thumbs4")).filePath(nombre));
    const QString copia = QDir(carpeta + QStringLiteral("thumbs3")).filePath(nombre);
    // QFile::copy does not overwrite. A second run on the same day makes the same name, and
    // without this removal the copy would fail and the account would be sent without a logo.
    QFile::remove(copia);
    if (!QFile::copy(logo, copia))
        return QString();
    bool ok = false;
    SubeMiniaturas({nombre}, ok);
    return nombre;
}

}  // namespace

// Runs the whole step on the shared Subida: logo, account row, lines, then items and categories.
// The order matters, because the account row holds the logo's name and the item filters are built
// once the lines have gone.
void EnviaCatalogo(Subida& s)
{
    const bool preciosFinales = cfg("PreciosFinales") == QLatin1String("SI");
    const QString cuenta = cfg("FTP_CODIGOCTA").trimmed();
    const QString dirWebImg = cfg("DIR_WEB_IMG");
    // This points DIR_WEB_IMG_TMP at the logos folder and does not put the old value back.
    // ComandoPublicar works out its own folder before sending and writes it to the same setting in
    // CarpetaRemota before its pictures go.
    if (!dirWebImg.isEmpty())
        ModGlobal::GrabaCfg(QStringLiteral("DIR_WEB_IMG_TMP"), CarpetaLogos(dirWebImg));
    const QString logo = subeLogo(cuenta);

    Cuenta(s, cuenta, logo).Ejecuta();
    // The lines first, in one transaction: when the store refuses to let go
    // of the old ones, nothing else of the catalogue is sent.
    Lineas(s, cuenta, preciosFinales).Ejecuta();
    // No result for the table does not stop the step; a result that was not confirmed does.
    const ResultadoTabla* lineas = s.resultado.tabla(QStringLiteral("catalogos"));
    if (lineas && !lineas->confirmada)
        return;

    filtrosArticulos(s);
    // A blank filter would become " WHERE ()", which is not valid SQL.
    if (s.FiltroArticulos1.trimmed().isEmpty())
        return;
    // The filters are built as bare conditions and get their WHERE here, once, just before use.
    // Wrapping them a second time would break the statements.
    s.FiltroArticulos1 = QStringLiteral(" WHERE (") + s.FiltroArticulos1 + QLatin1Char(')');
    s.FiltroArticulos2 = QStringLiteral(" WHERE (") + s.FiltroArticulos2 + QLatin1Char(')');
    if (!s.tpvTienda)
        EnviaArticulos(s);
    // This function does not fill the category filters itself. It reads them from the shared s
    // after EnviaArticulos has had its turn, so the two sends cannot change places.
    if (!s.FiltroRubros1.trimmed().isEmpty()) {
        s.FiltroRubros1 = QStringLiteral(" WHERE (") + s.FiltroRubros1 + QLatin1Char(')');
        s.FiltroRubros2 = QStringLiteral(" WHERE (") + s.FiltroRubros2 + QLatin1Char(')');
        if (!s.tpvTienda)
            EnviaRubros(s);
    }
}

}  // namespace QOLMySQL
