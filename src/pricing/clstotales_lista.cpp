// The item price: clsTotales::ImporteLista and its supplier discount chain.

#include <QLocale>

#include "core/modglobal.h"
#include "core/modglobal_articulo.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_negocio.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/lectura.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "ui/dll_display.h"
#include "pricing/clstotales.h"
#include "pricing/ejecutables.h"
#include "pricing/grilla.h"
#include "pricing/pasos.h"
#include "pricing/precios.h"

namespace {

const QString kErrorCarga = QStringLiteral("Error de Carga!!!");
const QString kAviso = QStringLiteral("Aviso al operador");

// Grid columns of a document line.
enum Col : int {
    ColPrecioOfertaDto = 14,
    // First of three neighbouring cells, 50 to 52, that cadenaProveedor reads as line discounts.
    ColDtoLinea1 = 50,
    // First of nine neighbouring cells, 53 to 61, that cadenaProveedor fills in the order Dto4 to
    // Dto9, then Rec1 to Rec3. Moving it needs nine free columns in a row.
    ColDto4 = 53,
    ColNota = 90,
    ColCantidadOf2 = 104,
    ColCantidadOf3 = 105,
};

// A recordset counts as having a row only when it exists, is open and stands on a record; a null
// pointer is accepted and gives false.
bool hayFilaLista(const AdoRecordset* rs)
{
    return rs && rs->isOpen() && !rs->EOF_() && !rs->BOF();
}

// A date column (or a date text) as a moment; invalid for null or no date.
QDateTime fechaDe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return {};
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime();
    // A date without a time becomes midnight. As an upper limit, 10 March therefore means 10 March
    // 00:00, and a moment of 09:30 that day is already later than it.
    if (v.typeId() == QMetaType::QDate)
        return QDateTime(v.toDate(), QTime(0, 0));
    return ModGlobal::LeeFechaRegional(v.toString());
}

}  // namespace

namespace Precios {

// Writes a moment in the short date format of the default locale plus 24-hour time, the text form
// that LeeFechaRegional is later given to read. With the format dd/MM/yy, 5 March 2024 at 14:07:09
// gives 05/03/2024 14:07:09.
QString TextoFechaHora(const QDateTime& momento)
{
    const QLocale loc;
    QString fecha = loc.dateFormat(QLocale::ShortFormat);
    // The year is widened to four digits so that the century is not lost in the text. The test
    // comes first because replacing "yy" inside "yyyy" would double it to eight letters.
    if (!fecha.contains(QLatin1String("yyyy")))
        fecha.replace(QLatin1String("yy"), QLatin1String("yyyy"));
    return loc.toString(momento, fecha + QStringLiteral(" HH:mm:ss"));
}

// Looks the article up through ExisteArticulo and keeps just the row; the other output variables
// exist to satisfy the call. If nothing is found, rs is replaced by an empty recordset, so a row
// from an earlier use cannot remain in it.
void FilaArticulo(const QString& codigo, AdoRecordset& rs)
{
    QString cod = codigo;
    auto fila = std::make_shared<AdoRecordset>();
    bool soloLectura = true;
    bool buscaDirecto = false;
    QString descripcion, cuenta, unidad, lista, lote, tipo;
    double cantidad = 0;
    Currency precio;
    short aviso = 0;
    if (ModGlobal::ExisteArticulo(cod, fila, soloLectura, buscaDirecto, descripcion, cuenta, unidad, lista, cantidad,
                                  precio, lote, tipo, aviso)
        && fila)
        rs = *fila;
    else
        rs = AdoRecordset();
}

// Reads the base row by code alone, with the code trimmed and formatted to 25 like the stored key.
// The nolock hint lets the query read without waiting for writers, so it may see changes that are
// not yet committed.
void FilaPorCodigo(const QString& codigo, AdoRecordset& rs)
{
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT * FROM V_TARMENO  with(nolock)  WHERE IDARTICULO = ")
            + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25)),
        rs);
}

// Returns the action by reference, so a caller can put another one in its place, and that one
// stays for later calls. It must not be left empty, since calling an empty std::function throws.
std::function<void()>& cierraCartel()
{
    static std::function<void()> f = [] { ModGlobal::gDisplay().CartelCerrar(); };
    return f;
}

}  // namespace Precios

// The state of one ImporteLista call.
struct clsTotales::Llamada {
    // A reference to the caller's arguments: the class, date, VAT amount and flags changed during
    // the calculation are changed for the caller too.
    ArgsImporteLista& a;
    // The running result. When a step fails, it is returned with whatever the earlier steps left
    // in it.
    Currency precio;
    QString monedaFila;
    bool exento = false;
    bool ofertaFecha = false;
    bool ofertaCantidad = false;
    // Units covered by the price that was read. terminaLista divides by it only when
    // ofertaCantidad is set and it is above 1.
    int32_t pack = 0;
    double tasa = 0;
    AdoRecordset propio;
    AdoRecordset base;
    // Points at propio, at base or at the caller's recordset, and owns none of them. As it may
    // point into this same object, a copied Llamada would still refer to the row of the first one.
    AdoRecordset* fila = nullptr;

    bool conFila() const { return hayFilaLista(fila); }
    // A column of the current price row; null without a row.
    QVariant valor(const QString& columna) const
    {
        if (!conFila())
            return {};
        return fila->value(columna);
    }
    // A column of the current price row as an amount; 0 without a row.
    Currency moneda(const QString& columna) const { return conFila() ? fila->moneda(columna) : Currency(); }
    double porcentaje(const QString& columna) const { return moneda(columna).toDouble(); }
    // Writes to the grid's current row, so the caller must have placed the grid on the line being
    // priced. Without a grid the call does nothing, and the reading overload gives an empty text.
    void celda(int columna, const QString& texto) const
    {
        if (a.MsFlexGrid)
            a.MsFlexGrid->setTextMatrix(a.MsFlexGrid->Row(), columna, texto);
    }
    QString celda(int columna) const
    {
        return a.MsFlexGrid ? a.MsFlexGrid->TextMatrix(a.MsFlexGrid->Row(), columna) : QString();
    }
};

// Finds the price row, lets offers change the price class, reads that column, takes off internal
// taxes, converts the currency and splits the VAT. An article missing from the list may fall back
// to its base row. Supplier documents then pass through cadenaProveedor, and terminaLista adds the
// last adjustments. Each stage runs through paso; when one reports false, the call ends with the
// price reached so far.
Currency clsTotales::ImporteLista(ArgsImporteLista& a)
{
    Llamada c{a};
    Precios::Pasos paso(QStringLiteral("ImporteLista"));
    const Lectura lectura(ModGlobal::gDB());   // its statements read in one go
    const auto mensaje = [](const QString& texto, int icono, const QString& titulo) {
        operador().msgBox(texto, Msg::OkOnly | icono, titulo);
    };

    // Start.
    if (!paso([&] {
            // The filled-in date goes back to the caller, and the dated offers and the exchange
            // rate below use that same text.
            if (a.FechaCPte.isEmpty())
                a.FechaCPte = Precios::TextoFechaHora(ModGlobal::FechaServidor());
        }))
        return c.precio;
    if (a.CodArticulo.trimmed().isEmpty())
        return {};
    // Clears the note of an earlier calculation; otherwise "Precio Oferta" could stay on a line
    // that no longer has the offer.
    c.celda(ColNota, QString());
    a.CodArtPro.clear();
    c.tasa = a.TasaIVA != 0 ? a.TasaIVA : 0;
    // Classes 9 and 10 are refused as input because only the quantity offers below may choose
    // them. They are written into the caller's arguments, so ClasePR has to be set again before
    // the same arguments are used for another call.
    if (a.ClasePR < 0 || a.ClasePR > 8) {
        mensaje(QStringLiteral("La Clase de Precio informada no es valida!!! (Debe ser de 1 a 8) y 0 para el costo"),
                Msg::Critical, kErrorCarga);
        return {};
    }

    const bool sinLista = a.idLista.isEmpty();
    const QString exe = ModGlobal::NombreEjecutable();

    // The price row.
    if (sinLista) {
        if (!paso([&] {
                // The row is used at its current position and is not compared with CodArticulo, so
                // the caller must hand over the recordset standing on the right article.
                if (a.RsArt23) {
                    // Only read: the caller's recordset is neither moved nor closed.
                    c.fila = const_cast<AdoRecordset*>(a.RsArt23);
                } else {
                    Precios::FilaArticulo(a.CodArticulo, c.propio);
                    c.fila = &c.propio;
                }
            }))
            return c.precio;
        if (!paso([&] {
                // The offer class replaces the requested one, even a request for cost, only if its
                // column holds a positive amount. With mClaseOferta = 3 and PRECIO3 = 120 the
                // class becomes 3; with PRECIO3 = 0 the requested class stays.
                if (!ProgramasSuite::Es(exe, ProgramasSuite::MaestroArticulos())
                    && !ProgramasSuite::Es(exe, ProgramasSuite::Planillas()) && mClaseOferta != 0 && c.conFila()
                    && c.moneda(QStringLiteral("PRECIO") + QString::number(mClaseOferta))
                        > Currency()) {
                    a.ClasePR = mClaseOferta;
                    c.celda(ColNota, QStringLiteral("Precio Oferta"));
                }
            }))
            return c.precio;
    } else {
        if (!paso([&] {
                ModGlobal::gDB().AbrirRecordset(
                    QStringLiteral("SELECT * FROM VT_MA_PRECIOS_ARTICULOS  with(nolock)  WHERE IDARTICULO = ")
                        + DB_Dll::Comillas(Utilidades::FormateaCodigo(a.CodArticulo.trimmed(), 25))
                        + QStringLiteral(" AND IDLISTA = ") + DB_Dll::Comillas(Utilidades::FormateaCodigo(a.idLista, 4))
                        + QStringLiteral(" AND TIPOLISTA = ") + DB_Dll::Comillas(a.TipoLista),
                    c.propio);
                c.fila = &c.propio;
            }))
            return c.precio;
        if (!paso([&] { a.CodArtPro = Utilidades::ValorCampo(c.valor(QStringLiteral("IDARTICULOPROVEEDOR"))).toString(); }))
            return c.precio;
        // Dated offer of the list row, both ends included.
        if (!paso([&] {
                if (!c.conFila())
                    return;
                // A row without a readable start date has no dated offer.
                const QDateTime desde = fechaDe(c.valor(QStringLiteral("FhOfertaDesde")));
                if (!desde.isValid())
                    return;
                const QDateTime doc = ModGlobal::LeeFechaRegional(a.FechaCPte);
                if (!doc.isValid() || doc < desde)
                    return;
                const QVariant h = c.valor(QStringLiteral("FhOfertaHasta"));
                // A null end date leaves the offer open-ended, whereas an end that is present but
                // cannot be read as a date cancels it.
                if (!h.isNull() && h.isValid()) {
                    const QDateTime hasta = fechaDe(h);
                    if (!hasta.isValid() || doc > hasta)
                        return;
                }
                a.ClasePR = mClaseOferta;
                c.ofertaFecha = true;
            }))
            return c.precio;
        if (!paso([&] {
                // The thresholds are shown only when no dated offer applies; otherwise these two
                // cells are left as they were.
                if (a.MsFlexGrid && !c.ofertaFecha) {
                    c.celda(ColCantidadOf2, Utilidades::ValorCampoTexto(c.valor(QStringLiteral("CantidadOf2"))));
                    c.celda(ColCantidadOf3, Utilidades::ValorCampoTexto(c.valor(QStringLiteral("CantidadOf3"))));
                }
            }))
            return c.precio;
        // With a quantity of zero or less, the condition stops before running the step, and the
        // calculation simply goes on without a quantity offer.
        if (a.CantidadOferta > 0 && !paso([&] {
                // Both thresholds are 0 when the list has no row, and the checks against zero
                // below then rule out an offer.
                const Currency q2 = c.moneda(QStringLiteral("CantidadOf2"));
                const Currency q3 = c.moneda(QStringLiteral("CantidadOf3"));
                const double cant = a.CantidadOferta;
                const Currency cero;
                if (mOfertaCantidadPrecioUnitario) {
                    // Here PRECIO9 and PRECIO10 are unit prices, so pack is 1 and nothing is
                    // divided later. The second threshold is tested last and wins when both are
                    // reached: with 10 and 50, a quantity of 20 takes class 9 and 60 takes class
                    // 10. Either one also replaces a class set by the dated offer.
                    if (q2 > cero && cant >= q2.toDouble()) {
                        a.ClasePR = 9;
                        c.pack = 1;
                        c.ofertaCantidad = true;
                    }
                    if (q3 > cero && cant >= q3.toDouble()) {
                        a.ClasePR = 10;
                        c.pack = 1;
                        c.ofertaCantidad = true;
                    }
                } else if (mOfertaPorDescuento) {
                    // The offer price goes to the line's grid; without one
                    // there is nowhere to show it.
                    if (!a.MsFlexGrid)
                        return;
                    // In this mode the offer is only written to the grid cell: ClasePR and the
                    // returned price do not change, and ofertaCantidad stays false, so pack causes
                    // no division. A global discount or a dated offer rules it out.
                    if (q2 > cero && a.DtoGlobal == 0 && !c.ofertaFecha && cant >= q2.toDouble()) {
                        c.pack = Vb::CLng(q2);
                        c.celda(ColPrecioOfertaDto,
                                Vb::CStr(c.moneda(QStringLiteral("precio9"))));
                    }
                    if (q3 > cero && a.DtoGlobal == 0 && !c.ofertaFecha && cant >= q3.toDouble()) {
                        c.pack = Vb::CLng(q3);
                        c.celda(ColPrecioOfertaDto,
                                Vb::CStr(c.moneda(QStringLiteral("precio10"))));
                    }
                    // Removes an offer price left by an earlier, larger quantity. With a threshold
                    // of 10, lowering the line from 12 units to 5 empties the cell.
                    if (Utilidades::TextoACur(c.celda(ColPrecioOfertaDto)) > cero && q2.toDouble() > cant)
                        c.celda(ColPrecioOfertaDto, QString());
                } else {
                    // Packs: the whole quantity a multiple of a whole threshold
                    // (a threshold whose whole value is 0 gives no offer).
                    const int32_t cantidad = Vb::CLng(cant);
                    const int32_t w2 = Vb::CLng(q2);
                    const int32_t w3 = Vb::CLng(q3);
                    // The column holds the price of a whole pack, which terminaLista brings down
                    // to one unit. With thresholds 6 and 12, a quantity of 12 first takes pack 6
                    // and then ends with class 10 and pack 12, 18 takes pack 6, and 13 takes none.
                    // The test for w2 != 0 must come before the remainder, which would otherwise
                    // divide by zero.
                    if (q2 > cero && w2 != 0 && cantidad % w2 == 0) {
                        a.ClasePR = 9;
                        c.pack = w2;
                        c.ofertaCantidad = true;
                    }
                    if (q3 > cero && w3 != 0 && cantidad % w3 == 0) {
                        a.ClasePR = 10;
                        c.pack = w3;
                        c.ofertaCantidad = true;
                    }
                }
            }))
            return c.precio;
    }

    // Built only now because the offers above may have changed ClasePR: 0 reads COSTO, 3 reads
    // PRECIO3 and 10 reads PRECIO10.
    const QString columna =
        a.ClasePR == 0 ? QStringLiteral("COSTO") : QStringLiteral("PRECIO") + QString::number(a.ClasePR);
    if (!paso([&] {
            if (!c.conFila())
                return;
            c.monedaFila = Utilidades::ValorCampo(c.valor(sinLista ? QStringLiteral("Moneda") : QStringLiteral("IdMoneda")))
                               .toString();
            // Code 0 is treated as currency 1, so that such a row is not taken for one in a
            // different currency when compared with a document in currency 1.
            if (c.monedaFila.trimmed() == QLatin1String("0"))
                c.monedaFila = QStringLiteral("1");
        }))
        return c.precio;

    if (c.conFila()) {
        // Price of the row.
        if (!paso([&] {
                // A row without the flag (null) is not exempt.
                const QVariant ex = c.valor(QStringLiteral("Exento"));
                c.exento = !ex.isNull() && ex.isValid() && ex.toBool();
            }))
            return c.precio;
        if (!paso([&] { c.precio = c.moneda(columna); }))
            return c.precio;
        // Internal taxes are stated in the row's currency: off before converting.
        if (!paso([&] {
                // With a price of 110, taxes of 10 and a rate of 1000, the result is 100 x 1000 =
                // 100000; subtracting after the conversion would give 109990.
                if (mPreciosFinales)
                    c.precio = c.precio - c.moneda(QStringLiteral("Impuestos"));
            }))
            return c.precio;
        if (!paso([&] {
                // Conversion happens only towards a document whose currency code is not above 1;
                // for other documents the price stays in the row's currency.
                if (!ModGlobal::gUsaMultilesMonedas || Vb::Val(a.MonedaCpte) > 1)
                    return;
                if (c.monedaFila.trimmed() == a.MonedaCpte.trimmed())
                    return;
                // Local copies are passed, so the caller's date stays untouched by the rate
                // lookup. A rate of zero or less leaves the price unconverted.
                QString moneda = c.monedaFila;
                QString fecha = a.FechaCPte;
                const Currency cot = ModGlobal::ObtieneCotizacion(moneda, fecha);
                if (cot > Currency())
                    c.precio = c.precio * cot;
            }))
            return c.precio;
        // VAT split.
        if (!paso([&] {
                if (!a.idLista.trimmed().isEmpty()) {
                    const QVariant conIva = c.valor(QStringLiteral("ConIva"));
                    // With a list, the row itself says whether its price includes VAT, and cost is
                    // never split. If the row is not marked, TieneIVA and PrecioConIVA keep the
                    // values they came in with.
                    if (a.ClasePR != 0 && !conIva.isNull() && conIva.toBool()) {
                        if (!c.exento) {
                            // The price with VAT has to be saved first, because the next statement
                            // overwrites c.precio with the amount without it.
                            a.PrecioConIVA = c.precio;
                            c.precio = ImporteSinAlicIva(c.precio, c.tasa);
                            a.TieneIVA = true;
                        } else {
                            a.TieneIVA = false;
                            a.PrecioConIVA = {};
                        }
                    }
                    return;
                }
                // Without a list, configuration decides: class 2 has its own switch, and the
                // general one does not count in the purchasing programs or for a return to a
                // supplier.
                const bool conIva = (a.ClasePR == 2 && mClase2ConIVA)
                    || (!ProgramasSuite::Es(exe, ProgramasSuite::Compras()) && mMaestroArticuloConIva
                        && !gDevolucionProveedor);
                if (!conIva) {
                    a.TieneIVA = false;
                    a.PrecioConIVA = {};
                } else if (c.exento) {
                    a.TieneIVA = false;
                    a.PrecioConIVA = {};
                } else if (a.ClasePR > 0) {
                    a.PrecioConIVA = c.precio;
                    c.precio = ImporteSinAlicIva(c.precio, c.tasa);
                    a.TieneIVA = true;
                }
            }))
            return c.precio;
    } else {
        if (a.idLista.trimmed().isEmpty()) {
            mensaje(QStringLiteral("El Articulo informado no existe!!!"), Msg::Critical, kErrorCarga);
            return {};
        }
        // Purchases restricted to the list get 0 instead of the base price. The zero also keeps
        // cadenaProveedor from running below.
        if (a.esproveedores && mCompraSoloLoDeLista) {
            c.precio = {};
            if (!a.SinMensajeError)
                mensaje(QStringLiteral("El Articulo informado no existe en la lista de precios especificada"),
                        Msg::Question, kAviso);
        } else {
            AdoRecordset& base = c.base;
            if (!paso([&] { Precios::FilaPorCodigo(a.CodArticulo, base); }))
                return c.precio;
            // This message appears even when SinMensajeError is set, since the article is missing
            // from the base as well.
            if (!hayFilaLista(&base)) {
                mensaje(QStringLiteral("El Articulo informado no existe!!!"), Msg::Critical, kErrorCarga);
                c.precio = {};
            } else if (a.SinMensajeError) {
                c.precio = {};
                c.fila = &base;
            } else {
                c.fila = &base;
                Precios::cierraCartel()();
                mensaje(QStringLiteral("El Articulo informado no existe en la lista de precios especificada, se "
                                       "tomaran los precios de la lista base"),
                        Msg::Question, kAviso);
                // The base price passes through the configured decimals before the rate multiplies
                // it. This path neither subtracts internal taxes nor splits VAT. The column still
                // belongs to the caller's class, as no offer can apply without a list row.
                if (!paso([&] {
                        const Currency leido = base.moneda(columna);
                        c.precio = Utilidades::TextoACur(
                            ModGlobal::FmtMonedaCur(leido.raw(), ModGlobal::DecimalesConfigurados, 0, 0));
                        const QString monedaItem = Utilidades::ValorCampo(base.value(QStringLiteral("Moneda"))).toString();
                        if (ModGlobal::gUsaMultilesMonedas && Vb::Val(monedaItem) > 1 && !(Vb::Val(a.MonedaCpte) > 1)) {
                            QString moneda = monedaItem;
                            QString fecha = a.FechaCPte;
                            c.precio = c.precio * ModGlobal::ObtieneCotizacion(moneda, fecha);
                        }
                    }))
                    return c.precio;
            }
        }
    }

    if (a.esproveedores && !c.precio.isZero()) {
        bool fin = false;
        if (!paso([&] { fin = cadenaProveedor(c); }))
            return c.precio;
        // True means the price is already final, so the surcharge, the pack division and the added
        // VAT amount are skipped.
        if (fin)
            return c.precio;
    }
    return terminaLista(c, paso);
}

// Applies the closing adjustments in a fixed order: surcharge, price per unit, then the amount
// with VAT for suppliers. The last one must see the finished price.
Currency clsTotales::terminaLista(Llamada& c, Precios::Pasos& paso)
{
    ArgsImporteLista& a = c.a;
    if (!paso([&] {
            // Both amounts are raised so that they keep matching; a negative percentage is
            // ignored. A 10 percent surcharge takes 100 to 110.
            if (a.MPorcRecargo > 0) {
                c.precio = c.precio + ImportePorcentajeDto(c.precio, a.MPorcRecargo);
                a.PrecioConIVA = a.PrecioConIVA + ImportePorcentajeDto(a.PrecioConIVA, a.MPorcRecargo);
            }
        }))
        return c.precio;
    if (!paso([&] {
            // Turns a pack price into a unit price: 1200 for a pack of 12 becomes 100. Unit-price
            // offers carry pack 1 and are not touched.
            if (c.ofertaCantidad && c.pack > 1) {
                c.precio = Currency::fromDouble(c.precio.toDouble() / double(c.pack));
                a.PrecioConIVA = Currency::fromDouble(a.PrecioConIVA.toDouble() / double(c.pack));
            }
        }))
        return c.precio;
    paso([&] {
        // Filled only while still zero, so an amount kept by the VAT split is not calculated
        // again. An exempt article keeps zero.
        if (a.esproveedores && a.PrecioConIVA.isZero() && !c.exento)
            a.PrecioConIVA = ImporteConIva(c.precio, c.tasa);
    });
    return c.precio;
}

// Takes the supplier's discounts and surcharges off and onto the price in cascade, each on the
// result of the one before. Returns true when the caller must stop with the price as it is.
bool clsTotales::cadenaProveedor(Llamada& c)
{
    ArgsImporteLista& a = c.a;
    // Must be stored before the first discount, since it keeps the list price as it was read.
    a.Precio_Lista = c.precio;
    if (mCompraImporteListaBruto)
        return true;
    // Each cell's percentage works on the price already reduced: 100 with 10 and 5 gives 90 and
    // then 85.50, not 85.
    if (a.MsFlexGrid)
        for (int col = ColDtoLinea1; col < ColDtoLinea1 + 3; ++col)
            c.precio = c.precio - ImportePorcentajeDto(c.precio, Utilidades::TextoACur(c.celda(col)).toDouble());
    // The dated discounts: both ends included, against the server's clock;
    // both dates empty count as an open window.
    bool abierta = false;
    // The raw values are kept beside the parsed dates, because an invalid date alone does not tell
    // an empty column from an unreadable text.
    const QVariant vd = c.valor(QStringLiteral("FhDtoDesde"));
    const QVariant vh = c.valor(QStringLiteral("FhDtoHasta"));
    const QDateTime desde = fechaDe(vd);
    const QDateTime hasta = fechaDe(vh);
    if (desde.isValid() && hasta.isValid()) {
        abierta = !(hasta < desde) && !(desde > ModGlobal::FechaServidor()) && !(hasta < ModGlobal::FechaServidor());
    } else if (!desde.isValid() && !hasta.isValid()) {
        // Reached only if neither date is valid; a window with just one valid end stays closed.
        // Both texts must really be blank, so an unreadable date does not open it.
        abierta = Utilidades::ValorCampo(vd).toString().trimmed().isEmpty()
            && Utilidades::ValorCampo(vh).toString().trimmed().isEmpty();
    }
    const auto aplica = [&](const char* columna) {
        c.precio = c.precio - ImportePorcentajeDto(c.precio, c.porcentaje(QString::fromLatin1(columna)));
    };
    if (abierta)
        for (const char* col : {"Dto4", "Dto5", "Dto6"})
            aplica(col);
    // These three do not depend on the date window, only on this switch.
    if (!NoCalculaDescuentos)
        for (const char* col : {"Dto7", "Dto8", "Dto9"})
            aplica(col);
    // Surcharges come after the discounts and also build on each other: 80 with Rec1 = 10 becomes
    // 88. Every round goes back to Currency before the next one.
    for (const char* col : {"Rec1", "Rec2", "Rec3"})
        c.precio = Currency::fromDouble(c.precio.toDouble() * (1.0 + c.porcentaje(QString::fromLatin1(col)) / 100.0));
    // Shows the row's percentages, including those not applied because the window was closed or
    // the switch was on. The list of names must keep the order of the grid columns.
    if (a.MsFlexGrid) {
        int col = ColDto4;
        for (const char* n : {"Dto4", "Dto5", "Dto6", "Dto7", "Dto8", "Dto9", "Rec1", "Rec2", "Rec3"})
            c.celda(col++, Vb::CStr(Utilidades::TextoADbl(
                               Utilidades::ValorCampoTexto(c.valor(QString::fromLatin1(n))))));
    }
    return false;
}
