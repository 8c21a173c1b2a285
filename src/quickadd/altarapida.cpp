/*
 * Holds the rules of the quick item creation as functions that take texts and amounts and hand
 * back a decision or a text for the window to apply. Settings, list names, file checks and enabled
 * rates mostly arrive as function arguments, so those rules run without a database or a disk; the
 * description and list-name look-ups use the shared connection. Amounts go from box text to
 * Currency for the arithmetic and back through the configured decimals for display. One
 * program-wide state object, built on first use, carries values from one opening of the window to
 * the next.
 */
#include "quickadd/altarapida.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <array>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/programa.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/ejecutables.h"

namespace AltaRapida {

namespace {

// The rows follow the order of Campo, since a row's position is the box index used by Definicion
// and IndiceDe. A new column needs its enum value and its row at the same place.
const std::array<DefCampo, kCampos> kDefiniciones = {{
    {"IdArticulo", "v_tarmeno", 25, "Codigo :"},
    {"Descripcion", "", 150, "Descripción"},
    {"Precio", "", 0, "Precio de venta"},
    {"IdUnidad", "V_ta_unidad", 4, "Unidad Medida:"},
    {"IdRubro", "v_ta_rubros", 4, "Rubro:"},
    {"IdTipo", "v_ta_tipoArticulo", 4, "Marca"},
    {"IdFamilia", "v_ta_familias", 4, "Familia ( ** NO **)"},
    {"Costo", "", 0, "Costo."},
    {"Codigo", "V_TARMENO", 25, "Codigo de Barras"},
    {"TasaIVA", "", 0, "Alicuota de IVA."},
    {"Utl_P1", "", 0, "Utilidad"},
    {"CodigoArtProveedor", "", 25, "Artículo Proveedor"},
    {"CuentaProveedor", "vt_proveedores", 15, "Codigo Proveedor"},
    {"RutaImagen", "", 150, ""},
}};

QString FmtConfigurado(const Currency& c)
{
    return ModGlobal::FmtMonedaCur(c.raw(), ModGlobal::DecimalesConfigurados, 0, 0);
}

// The price from the cost and a margin, with VAT when the rule holds.
Currency PrecioDeMargen(const Currency& costo, const Currency& margen, const Currency& tasa, bool reglaIva)
{
    // Cost 100 with margin 50 gives 150; with the VAT rule and a rate of 21 it becomes 181.50. An
    // exception from this arithmetic is left to RecalculaPrecio, which then keeps the old price.
    Currency p = costo + (costo * margen) / 100;
    if (reglaIva)
        p = Currency::fromDouble(p.toDouble() * (1.0 + tasa.toDouble() / 100.0));
    return p;
}

}  // namespace

LectorCfg LectorCfgDatos()
{
    // The setting is asked for at each call, not when the reader is made.
    return [](const QString& clave) { return ModGlobal::Cfg(clave); };
}

bool EsSi(const QString& valor)
{
    return valor.trimmed().compare(QStringLiteral("SI"), Qt::CaseInsensitive) == 0;
}

const DefCampo& Definicion(int indice)
{
    // at() checks the index: one past the table, or a negative one turned into a huge size_t,
    // throws std::out_of_range.
    return kDefiniciones.at(size_t(indice));
}

int IndiceDe(const QString& columna)
{
    for (int i = 0; i < kCampos; ++i)
        if (columna.compare(QLatin1String(kDefiniciones[size_t(i)].columna), Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Estado& estado()
{
    static Estado e;
    return e;
}

void reiniciaEstado()
{
    // Assigns into the same object, so references taken from estado() stay valid while their
    // contents go back to the defaults and the item's recordset pointer is dropped.
    estado() = Estado{};
}

// ---------------------------------------------------------------- reset

Inicio DecideInicio(const LectorCfg& cfg, bool chkLimpiar, const Currency& tasaIvaPrevia, bool esCompras,
                    const std::function<QString(const QString&)>& nombreLista)
{
    Inicio r;
    r.retail = EsSi(cfg(QStringLiteral("RETAIL")));
    r.conIva = EsSi(cfg(QStringLiteral("MaestroArticuloConIva")));
    // The check box works in reverse: ticked, only the item code is cleared.
    r.limpiarTodo = !chkLimpiar;
    // A rate other than 0 survives the reset: with 10.5 in use and PIVA at 21, 10.5 stays. PIVA is
    // read only when the previous rate is 0.
    r.tasaIva = tasaIvaPrevia.isZero() ? Utilidades::AjusteACur(cfg(QStringLiteral("PIVA"))) : tasaIvaPrevia;
    if (esCompras) {
        // pIdLista stays empty on this path, as no sale list applies.
        r.leyendaLista = QStringLiteral("Lista: COMPRA");
    } else {
        r.pIdLista = cfg(QStringLiteral("Pelk_ListaPR"));
        QString nombre;
        // A failing look-up costs only the name: the caption still shows the list code and the
        // reset goes on.
        try {
            nombre = nombreLista(Utilidades::FormateaCodigo(r.pIdLista, 4));
        } catch (...) {
        }
        r.leyendaLista = QStringLiteral("Lista: ") + r.pIdLista + u' ' + nombre;
    }
    return r;
}

bool EsProgramaCompras()
{
    return ProgramasSuite::Es(Programa::nombreEjecutable(), ProgramasSuite::Compras());
}

QString NombreLista(const QString& codigo4)
{
    if (!ModGlobal::gDB().gOpenFlag)
        return {};   // no session: no name (and no reconnection asked for)
    const QVariant v = ModGlobal::gDB().DatosTabla(QStringLiteral("V_MA_PRECIOSCAB"), codigo4, QStringLiteral("Nombre"),
                                                   QStringLiteral("IdLista"));
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QString();
}

int DigitosCodigoPesable(const QString& tipoEan)
{
    // Capital letters only: a mask holding "CCCCCC" gives 6.
    const int n = int(tipoEan.trimmed().count(u'C'));
    return n == 0 ? 5 : n;
}

// ---------------------------------------------------------------- prices

Recalculo RecalculaPrecio(const QString& campo, bool porUtilidad, const Valores& v, const QString& piva)
{
    // Both change flags start false, so an early return of r tells the window to touch nothing.
    Recalculo r;
    const Currency costo = Utilidades::TextoACur(v.costo);
    Currency precio = Utilidades::TextoACur(v.precio);
    Currency tasa = Utilidades::TextoACur(v.tasa);
    // A rate of 0 in the box does not leave VAT out, because the default rate replaces it; the
    // exempt flag does that.
    if (tasa.isZero())
        tasa = Utilidades::AjusteACur(piva);
    const bool reglaIva = !v.exento && v.conIva;
    // A typed price moves the cost box from the first rule to the second: the new cost then
    // changes the margin, not the price.
    const bool esCosto = campo.compare(QStringLiteral("Costo"), Qt::CaseInsensitive) == 0 && !v.precioTecleado;
    const bool esPrecio = campo.compare(QStringLiteral("Precio"), Qt::CaseInsensitive) == 0
                          || (v.precioTecleado && campo.compare(QStringLiteral("Costo"), Qt::CaseInsensitive) == 0);

    // A change of margin comes here even when the price was typed, so it replaces that price.
    if (porUtilidad || esCosto) {
        const Currency margen = Utilidades::TextoACur(v.margen);
        if (margen.sign() <= 0)
            return r;
        try {
            r.mPrecio = PrecioDeMargen(costo, margen, tasa, reglaIva);
        } catch (const std::exception&) {
            return r;   // out of range: nothing changes
        }
        r.cambiaPrecio = true;
        r.textoPrecio = FmtConfigurado(r.mPrecio);
        return r;
    }
    if (!esPrecio)
        return r;
    Currency margen;
    try {
        // The reverse of PrecioDeMargen: 181.50 at a rate of 21 is 150 net, and against a cost of
        // 100 the margin is 50. With a cost of 0 the division is skipped and the margin stays 0.
        if (reglaIva)
            precio = Currency::fromDouble(precio.toDouble() / (1.0 + tasa.toDouble() / 100.0));
        if (!costo.isZero())
            margen = Currency::fromDouble(100.0 * precio.toDouble() / costo.toDouble() - 100.0);
    } catch (const std::exception&) {
        margen = Currency();
    }
    // Formatting and reading back rounds the margin to the configured decimals. Cost 3 and net
    // price 4 give 33.3333, kept as 33.33 with two decimals.
    margen = Utilidades::TextoACur(FmtConfigurado(margen));
    r.mUtilidad = margen;
    r.cambiaMargen = true;
    // precio is net of VAT here when the rule holds. For cost 100 and net price 80 the box shows
    // 0, while mUtilidad keeps -20.
    r.textoMargen = costo < precio ? Vb::CStr(margen) : QStringLiteral("0");
    return r;
}

QString ImporteMostrado(const QString& guardado)
{
    if (!Utilidades::EsNumerico(guardado.trimmed()))
        return guardado;
    return FmtConfigurado(Utilidades::TextoACur(guardado));
}

QString ImporteAGrabar(const QString& texto, const Estado::ImporteCargado& cargado)
{
    // A stored 10.1234 shown as 10.12 is saved as 10.1234 while the box reads 10.12; edited to
    // 10.13, it saves 10.13. An empty `mostrado` means there is no loaded amount to restore, so
    // the text goes as it is.
    return !cargado.mostrado.isEmpty() && texto == cargado.mostrado ? cargado.guardado : texto;
}

QString ValidaLargo(int indice, const QString& texto)
{
    // The limit counts characters, decimal sign included: "12345678.90" has 11 and is refused.
    // Longer texts in other boxes pass here.
    if (texto.size() <= 10)
        return {};
    if (indice == kCosto)
        return QStringLiteral("Verifique el campo COSTO, limite 10 caracteres");
    if (indice == kPrecio)
        return QStringLiteral("Verifique el campo precio, limite 10 caracteres");
    return {};
}

QString ValidaTasa(const QString& texto, const std::function<bool(const Currency&)>& habilitada)
{
    const Currency t = Utilidades::TextoACur(texto);
    if (texto.trimmed().isEmpty() || t.isZero())
        return {};
    if (t.sign() < 0 || t > Currency(100))
        return QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
    // Without a `habilitada` function only the range is checked.
    if (habilitada && !habilitada(t))
        return QStringLiteral("Alicuota de IVA no habilitada en configuración");
    return {};
}

const std::array<Relacion, 5>& Relaciones()
{
    // The supplier's description comes from MA_CUENTAS, although its box names vt_proveedores as
    // look-up table.
    static const std::array<Relacion, 5> r = {{
        {0, kIdRubro, "v_ta_rubros", "IdRubro", "Descripcion"},
        {1, kIdTipo, "v_ta_tipoArticulo", "idTipo", "Descripcion"},
        {2, kIdUnidad, "V_ta_unidad", "IdUnidad", "descripcion"},
        {3, kIdFamilia, "v_ta_familias", "idFamilia", "Descripcion"},
        {4, kCuentaProveedor, "MA_CUENTAS", "CODIGO", "DESCRIPCION"},
    }};
    return r;
}

QString DescripcionRelacion(const Relacion& r, const QString& codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return QStringLiteral("...");
    AdoRecordset rs;
    // Table and column names enter the statement unquoted, so they must stay program constants as
    // in Relaciones; only the code is data and goes through Comillas. The column is trimmed to
    // match codes stored with padding.
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT ") + QLatin1String(r.mostrada) + QStringLiteral(" FROM ")
                                        + QLatin1String(r.tabla) + QStringLiteral(" WHERE LTRIM(RTRIM(")
                                        + QLatin1String(r.columna) + QStringLiteral(")) = ") + DB_Dll::Comillas(c),
                                    rs);
    if (!rs.isOpen() || rs.EOF_())
        return {};
    return Utilidades::ValorCampoTexto(rs.Fields(0).Value()).trimmed();
}

// ---------------------------------------------------------------- stored item

QString SentenciaPrecioLista(const QString& clase, const QString& idLista, const QString& idArticulo)
{
    // The class becomes part of a column name: digits only.
    QString c = clase.trimmed();
    // Going through a number also drops leading zeros: "02" reads precio2, while an empty,
    // non-numeric or negative class reads precio1.
    bool ok = false;
    const int n = c.toInt(&ok);
    if (!ok || n < 0)
        c = QStringLiteral("1");
    else
        c = QString::number(n);
    return QStringLiteral("select precio") + c + QStringLiteral(" from v_ma_precios where tipolista = 'V' and idlista = ")
         + DB_Dll::Comillas(idLista) + QStringLiteral(" and idarticulo = ")
         + DB_Dll::Comillas(Utilidades::FormateaCodigo(idArticulo, 25));
}

EleccionFoto EligeFoto(const QString& rutaImagenFila, const QString& codigo, const QString& raiz,
               const std::function<bool(const QString&)>& existe)
{
    // `raiz` must already end in "/", as RaizImagenes leaves it, because names are joined straight
    // onto it.
    EleccionFoto f;
    if (raiz.isEmpty() || codigo.isEmpty())
        return f;
    const QString nombre = RutaImagen::NormalizaNombreImagen(codigo);
    // The row's path only tells that the item has a picture; the file is looked for by item code,
    // first as a thumbnail, .bmp before .jpg.
    if (!rutaImagenFila.trimmed().isEmpty()) {
        for (const char* ext : {".bmp", ".jpg"}) {
            const QString miniatura = raiz + QStringLiteral("thumbs4/") + nombre + QLatin1String(ext);
            if (existe(miniatura)) {
                f.archivo = miniatura;
                return f;
            }
        }
    }
    // Also reached when the row has a path but no thumbnail exists. A picture found here asks for
    // its path to be put in the box.
    for (const char* ext : {".bmp", ".jpg"}) {
        const QString guardada = raiz + nombre + QLatin1String(ext);
        if (existe(guardada)) {
            f.archivo = guardada;
            f.ponerRuta = true;
            return f;
        }
    }
    return f;
}

QString RaizImagenes(const QString& configurada)
{
    QString c = RutaImagen::ResuelveRutaImagen(configurada);
    // An empty root must stay empty: with a "/" added, EligeFoto would search from the top of the
    // file system instead of giving up.
    if (!c.isEmpty() && !c.endsWith(u'/'))
        c += u'/';
    return c;
}

// ---------------------------------------------------------------- look-up

QStringList TextosPrecioReferencia(const PrecioReferencia& p)
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    // Day zero of OLE dates, which prints as "30/12/99".
    const QDate fecha = p.priceDate.isValid() ? p.priceDate : QDate(1899, 12, 30);
    return {p.commerce,
            l.toString(fecha, QStringLiteral("dd/MM/yy")),
            QStringLiteral("$ ") + l.toString(p.currentPrice.toDouble(), 'f', 2),
            QString::number(p.availableQuantity),
            p.isAvailable ? QStringLiteral("SI") : QStringLiteral("NO"),
            p.url};
}

std::vector<MarcaPrecio> MarcasPreciosReferencia(const std::vector<PrecioReferencia>& precios, const QDate& hoy)
{
    std::vector<MarcaPrecio> marcas(precios.size(), MarcaPrecio::Ninguna);
    int mejor = -1;
    for (size_t i = 0; i < precios.size(); ++i) {
        const PrecioReferencia& p = precios[i];
        // The strict comparison keeps the first of several offers at the same lowest price.
        if (p.priceDate.isValid() && p.priceDate >= hoy && p.isAvailable && p.availableQuantity > 0
            && (mejor < 0 || p.currentPrice < precios[size_t(mejor)].currentPrice))
            mejor = int(i);
        // With today the 10th, a price of the 5th is stale and one of the 6th is not, though it is
        // too old to be the best.
        if (!p.isAvailable || p.availableQuantity == 0 || !p.priceDate.isValid() || p.priceDate.daysTo(hoy) >= 5)
            marcas[i] = MarcaPrecio::Vencida;
    }
    // This cannot hide a stale mark, since the conditions for the best offer exclude those for
    // Vencida.
    if (mejor >= 0)
        marcas[size_t(mejor)] = MarcaPrecio::Mejor;
    return marcas;
}

QString NombreImagenProducto(const QString& imageName, const QString& barcode)
{
    QString base = imageName;
    // Backslashes are turned first so that the cut at "/" drops folders of either style:
    // "fotos\leche.1l.png" becomes "leche" and then "leche.jpg".
    base.replace(u'\\', u'/');
    base = base.section(u'/', -1);
    base = base.section(u'.', 0, 0).trimmed();
    if (base.isEmpty())
        base = barcode.trimmed();
    // The cleaning may leave nothing of the name or barcode, hence the second emptiness check and
    // the fixed name.
    base = RutaImagen::NombreEnCarpeta(base);
    if (base.isEmpty())
        base = QStringLiteral("producto");
    return base + QStringLiteral(".jpg");
}

QString CarpetaCacheImagenes(const LectorCfg& cfg)
{
    const QString c = cfg(QStringLiteral("PRODUCTINFO_CACHE_IMAGE_DIRECTORY")).trimmed();
    if (!c.isEmpty()) {
        QString ruta = c;
        ruta.replace(u'\\', u'/');
        // A configured folder that does not exist is not created; the download folder takes its
        // place.
        if (QFileInfo(ruta).isDir())
            return QDir(ruta).absolutePath() + u'/';
    }
    return CarpetaTemporalDescargas() + u'/';
}

QString CarpetaTemporalDescargas()
{
    QString temp = qEnvironmentVariable("Temp");
    if (!temp.isEmpty()) {
        temp.replace(u'\\', u'/');
        // Trailing separators go because callers add their own; the size test keeps a bare "/"
        // from becoming empty.
        while (temp.size() > 1 && temp.endsWith(u'/'))
            temp.chop(1);
        return temp;
    }
    const QString carpeta = QCoreApplication::applicationDirPath() + QStringLiteral("/.temp");
    QDir().mkpath(carpeta);
    return carpeta;
}

QString TextoErrorConsulta(const QString& errMessage)
{
    return QStringLiteral("No se ha podido consultar el EAN en el webservice, ha ocurrido el siguiente error: ")
         + QStringLiteral("\n\n") + errMessage;
}

}  // namespace AltaRapida
