// Document totals: Totalizar, its three grid passes and the perceptions;
// the document amount queries (the totals window's dialogue in
// clstotales_ventana.cpp).

#include <QLocale>
#include <cmath>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_negocio.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/columnabit.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/clstotales.h"
#include "pricing/clstotales_comun.h"
#include "pricing/grilla.h"
#include "pricing/pasos.h"
#include "pricing/precios.h"

using TotalesComun::hayFila;
using TotalesComun::textoTasa;

namespace {

// Ignores case but not surrounding blanks.
bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

Currency cur(const GrillaTexto& g, int fila, int col) { return Utilidades::TextoACur(g.TextMatrix(fila, col)); }
double dbl(const GrillaTexto& g, int fila, int col) { return Utilidades::TextoADbl(g.TextMatrix(fila, col)); }
// Line products are worked out in double and become amounts here, so rounding to the amount's four
// decimals happens once per product.
Currency fijo(double d) { return Currency::fromDouble(d); }

// A column that a statement reads into a number, a text or a flag: null
// is an error, as it was for the suite.
QVariant noNulo(AdoRecordset& rs, const QString& columna)
{
    const QVariant v = rs.value(columna);
    if (!v.isValid() || v.isNull())
        throw AdoException(94, QStringLiteral("Uso no valido de Null"));
    return v;
}

Currency monedaNoNula(AdoRecordset& rs, const QString& columna)
{
    // Called for its null check alone; the value is then read as an amount, without passing
    // through a double here.
    noNulo(rs, columna);
    return rs.moneda(columna);
}

// The text "0000" makes of a point of sale: a number with four digits at
// least, any other text as it is.
QString formato0000(const QString& texto)
{
    const QString t = texto.trimmed();
    if (!Vb::IsNumeric(t))
        return texto;
    // Halves go to the even number, and the sign stays outside the padding: "3" gives "0003",
    // "2,5" gives "0002" where the comma is the decimal sign, -3 gives "-0003", and 12345 keeps
    // its five digits.
    const double v = Vb::BankersRound(Vb::regionalToDouble(t));
    return QStringLiteral("%1").arg(qint64(std::fabs(v)), 4, 10, QLatin1Char('0')).prepend(v < 0 ? QStringLiteral("-") : QString());
}

}  // namespace

namespace Precios {

QString CuentaRecargo()
{
    const QString cta = ModGlobal::Cfg(QStringLiteral("CtaRecargo")).trimmed();
    // SumaOtrosConceptos and EliminaRecargoTjt both recognise surcharge rows by this account, so
    // the default has to be the same for both.
    return cta.isEmpty() ? QStringLiteral("43101") : cta;
}

Currency Redondea(const Currency& importe, int decimales)
{
    // Rounding goes through the formatted text, so the amount equals what that format displays.
    // Callers pass -1 for the configured decimals.
    return Utilidades::TextoACur(ModGlobal::FmtMoneda(Vb::CStr(importe), decimales, 0));
}

}  // namespace Precios

using Precios::Redondea;

Currency TotalesDocumento::TotalDocumento() const
{
    // The parts are added unrounded and the sum is rounded once; rounding each part first could
    // move the total by a cent. Unlike the mTotal that CalculaPercepciones stores, this sum
    // includes the perceptions.
    return Redondea(TotalIVA + TotalIVARec + TotalNetoGravado + TotalNetoNoGravado + TotalPercepcionIB
                        + TotalPercepcionIVA + TotalImpuestoInterno + TotalImpuestoITC,
                    -1);
}

void TotalesDocumento::AcumulaPorAlicuota(float alic, const Currency& iva, const Currency& neto)
{
    // Slots fill in order of appearance. With lines at 21, 10.5, 21 and 27, the first takes slot
    // 1, the second slot 2, the third finds its rate in slot 1 and claims nothing, and 27 takes
    // slot 3.
    if (AlicIVA1 == 0 && alic != 0)
        AlicIVA1 = alic;
    else if (AlicIVA2 == 0 && alic != 0) {
        if (alic != AlicIVA1)
            AlicIVA2 = alic;
    } else if (AlicIVA3 == 0 && alic != 0 && alic != AlicIVA1) {
        if (alic != AlicIVA2)
            AlicIVA3 = alic;
    }
    // A separate step, so the line that has just claimed a slot is also added to it. A rate of 0
    // would match the first empty slot; the passes therefore call this with a rate other than
    // zero.
    if (alic == AlicIVA1) {
        TotalIVA1 += iva;
        TotalNetoGravado1 += neto;
    } else if (alic == AlicIVA2) {
        TotalIVA2 += iva;
        TotalNetoGravado2 += neto;
    } else if (alic == AlicIVA3) {
        TotalIVA3 += iva;
        TotalNetoGravado3 += neto;
    }
}

// ---------------------------------------------------------------- passes

void clsTotales::SumaTareas(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso)
{
    if (!a.MSFlexGrid1)
        return;
    const GrillaTexto& g = *a.MSFlexGrid1;
    const int filas = g.Rows();
    for (int f = 1; f < filas; ++f) {
        // Window events are not processed here: a second totalling must not
        // start in the middle of this one.
        if (!paso([&] {
                // A return inside the step leaves this row only and the loop goes on; the return
                // after the step ends the whole pass.
                if (g.TextMatrix(f, 0).trimmed().isEmpty())
                    return;
                Currency ivaLinea, netoLinea;
                const double tasaColumna = dbl(g, f, 23);
                // A zero or blank rate in column 23 means the general rate. The raw column value
                // is kept apart, since it decides below how the line is filed.
                const double alic = tasaColumna != 0 ? tasaColumna : gAlicIVA;
                const Currency precio = cur(g, f, 6);
                const double minutos = ModGlobal::TextoAHoras(g.TextMatrix(f, 2), QStringLiteral("HHHH"),
                                                              QStringLiteral("MM"), true);
                // The price is per 60 units of time: a price of 100 with 90 gives 150.
                const Currency importe = fijo(precio.toDouble() * minutos / 60);
                t.TotalParcial += importe;
                t.TotalServiciosSinIVA += importe;
                // Either the line's own mark in column 5 or the document-wide flag makes it
                // exempt; its amount then goes to the untaxed net and no VAT is worked out.
                const bool exento = g.TextMatrix(f, 5).trimmed() == QLatin1String("1") || a.ExIvaServicios;
                if (exento) {
                    t.TotalNetoNoGravado += importe;
                    t.TotalNetoNOGravadoServicios += importe;
                } else {
                    netoLinea = importe;
                    t.TotalNetoGravado += importe;
                    t.TotalNetoGravadoServicios += importe;
                    // A line without time (or without price) has no net and
                    // no VAT either.
                    if (minutos > 0 && precio > Currency()) {
                        // VAT is taken on the price and then scaled by the time: 100 at 21 with 90
                        // gives 21 / 60 * 90 = 31.5.
                        ivaLinea = fijo(ImporteIVA(precio, alic) / 60 * minutos);
                        t.TotalIVA += ivaLinea;
                        t.TotalIvaServicios += fijo(ImporteIVA(precio, alic) / 60 * minutos);
                        // The surcharge rate is half the line's VAT rate, 10.5 for 21.
                        // ImporteIVAREC returns zero unless the customer's condition bears the
                        // surcharge.
                        t.TotalIVARec += fijo(ImporteIVAREC(precio, fijo(alic / 2)).toDouble() / 60 * minutos);
                    }
                }
                // A line with its own rate is filed even when its VAT is zero, so its net is not
                // lost from the breakdown; a line at the general rate is filed only when it has
                // VAT.
                if (tasaColumna != 0) {
                    t.TieneTasaIVADiferencial = true;
                    if (!exento)
                        t.AcumulaPorAlicuota(float(tasaColumna), ivaLinea, netoLinea);
                } else if (ivaLinea > Currency() && !exento) {
                    t.AcumulaPorAlicuota(float(gAlicIVA), ivaLinea, netoLinea);
                }
            }))
            return;
    }
}

void clsTotales::SumaArticulos(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso)
{
    // Cleared before the grid is checked, so a document without articles does not show the
    // quantities of the previous one.
    mTotalBL = mTotalM3 = mTotalKG = {};
    Currency adicionalTotal;
    if (!a.MSFlexGrid2)
        return;
    const GrillaTexto& g = *a.MSFlexGrid2;
    const int filas = g.Rows();
    const bool letraB = igual(a.Letra, "B");
    for (int f = 1; f < filas; ++f) {
        if (!paso([&] {
                Currency ivaLinea, netoLinea;
                const bool exento = Vb::ValorBit(g.TextMatrix(f, 19)) || a.ExIvaArticulos;
                if (g.TextMatrix(f, 0).trimmed().isEmpty())
                    return;
                if (!ModGlobal::gUnidadM3.isEmpty())
                    mTotalM3 += Utilidades::TextoACur(g.TextMatrix(f, 65).trimmed());
                // Without a configured BL unit the plain quantity of column 8 is counted instead;
                // the M3 and KG totals have no such fallback and stay at zero.
                if (!ModGlobal::gUnidadBL.isEmpty())
                    mTotalBL += Utilidades::TextoACur(g.TextMatrix(f, 66).trimmed());
                else
                    mTotalBL += cur(g, f, 8);
                if (!ModGlobal::gUnidadKG.isEmpty())
                    mTotalKG += Utilidades::TextoACur(g.TextMatrix(f, 67).trimmed());

                Currency precioFinal = cur(g, f, 17);
                const double cantidad = dbl(g, f, 8);
                const double dto = dbl(g, f, 14);
                // The discount comes off the unit price before anything else uses it: 100 with 10
                // becomes 90, and VAT, net and subtotal all start from 90.
                const Currency precio = ImporteMenosPorcDto(cur(g, f, 20), dto);
                const Currency interno = cur(g, f, 43);
                // The final price includes the internal tax, which is totalled on its own. It
                // comes out here so that the price can be compared with net plus VAT further down.
                if (mPreciosFinales)
                    precioFinal -= interno;
                const double tasa = dbl(g, f, 36);
                Currency ivaSinAjuste;
                if (!exento) {
                    // Unit VAT times quantity, turned into an amount once: 100 at 21 for 3 units
                    // gives 63. A zero rate in column 36 falls back on the general rate inside
                    // ImporteIVA.
                    ivaLinea = fijo(ImporteIVA(precio, tasa) * cantidad);
                    t.TotalIVA += ivaLinea;
                    // Holds the VAT before the adjustment to the displayed price; TotalIvaInsumos
                    // keeps this figure while TotalIVA may be corrected below.
                    ivaSinAjuste = fijo(ImporteIVA(precio, tasa) * cantidad);
                    t.TotalIvaInsumos += ivaSinAjuste;
                    // The rate comes from the text in mAlicIVARec; when that is not above zero,
                    // ImporteIVAREC uses the general surcharge rate.
                    t.TotalIVARec += fijo(
                        ImporteIVAREC(precio, fijo(Utilidades::TextoADbl(mAlicIVARec))).toDouble() * cantidad);
                }
                const Currency adicional = cur(g, f, 99);
                // The extra amount of column 99 joins the subtotals at once, but its place in the
                // nets is settled after the loop, when it is known whether the document has a
                // taxed net.
                adicionalTotal += adicional;
                const Currency bruto = fijo(precio.toDouble() * cantidad);
                t.TotalParcial += bruto;
                t.TotalParcial += adicional;
                t.TotalImpuestoInterno += fijo(interno.toDouble() * cantidad);
                t.TotalImpuestoITC += fijo(cur(g, f, 96).toDouble() * cantidad);
                t.TotalRepuestosSinIVA += bruto;
                t.TotalRepuestosSinIVA += adicional;
                mImporteIVAInsumos += ivaLinea;
                if (exento) {
                    t.TotalNetoNoGravado += bruto;
                    t.TotalNetoNOGravadoInsumos += bruto;
                } else {
                    netoLinea = bruto;
                    // Where the customer sees prices with VAT, net plus VAT must add up to the
                    // displayed price times the quantity. Discounted lines are left out, because
                    // column 17 is used here without applying the discount of column 14.
                    if (!mPreciosFinalesNeto && (letraB || mPreciosFinales) && !igual(mTc, "NP") && dto <= 0) {
                        const Currency mostrado = fijo(precioFinal.toDouble() * cantidad);
                        const Currency diferencia = netoLinea + ivaLinea - mostrado;
                        // Example: net price 8.2645, final price 10, 100 units at 21. Net 826.45
                        // plus VAT 173.5545 makes 1000.0045, which is 0.0045 over the displayed
                        // 1000. The net becomes 1000 / 1.21 = 826.4463 and the VAT the remaining
                        // 173.5537.
                        if (std::fabs(diferencia.toDouble()) > 0.001 && tasa > 0) {
                            // The first VAT figure leaves the total before the corrected one
                            // enters, so the line counts once.
                            t.TotalIVA -= ivaLinea;
                            netoLinea = fijo(precioFinal.toDouble() * cantidad / (tasa / 100 + 1));
                            ivaLinea = mostrado - netoLinea;
                            t.TotalIVA += ivaLinea;
                        }
                    }
                    t.TotalNetoGravado += netoLinea;
                    // The articles' own net takes the unadjusted amount, matching the unadjusted
                    // VAT in TotalIvaInsumos.
                    t.TotalNetoGravadoInsumos += bruto;
                }
                // Testing for non-zero rather than positive lets lines with negative VAT reduce
                // the slot of their rate.
                if (tasa != 0 && !ivaLinea.isZero()) {
                    t.TieneTasaIVADiferencial = true;
                    if (!exento)
                        t.AcumulaPorAlicuota(float(tasa), ivaLinea, netoLinea);
                } else if (ivaLinea > Currency() && !exento) {
                    t.AcumulaPorAlicuota(float(gAlicIVA), ivaLinea, netoLinea);
                }
            }))
            return;
    }
    paso([&] {
        // A positive extra joins the taxed net when there is one and the untaxed net otherwise. No
        // VAT is added for it and it enters no rate slot.
        if (adicionalTotal > Currency()) {
            if (t.TotalNetoGravado > Currency())
                t.TotalNetoGravado += adicionalTotal;
            else
                t.TotalNetoNoGravado += adicionalTotal;
        }
    });
}

void clsTotales::SumaOtrosConceptos(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso)
{
    if (!a.MSFlexGrid3)
        return;
    t.RecargoConceptos = {};
    const GrillaTexto& g = *a.MSFlexGrid3;
    const int filas = g.Rows();
    for (int f = 1; f < filas; ++f) {
        if (!paso([&] {
                Currency ivaLinea, netoLinea;
                // Counted before the blank-code test, so a surcharge row without a code still
                // counts. CalculaPercepciones later takes this sum off its base.
                if (g.TextMatrix(f, 3).trimmed().compare(Precios::CuentaRecargo(), Qt::CaseInsensitive) == 0)
                    t.RecargoConceptos += cur(g, f, 1);
                if (g.TextMatrix(f, 0).trimmed().isEmpty())
                    return;
                const QString tipo = g.TextMatrix(f, 4);
                // RB and RI rows carry perceptions as finished amounts: they go straight to their
                // totals and enter neither a net nor the subtotal. A perception calculated later
                // is added to them first.
                if (igual(tipo, "RB")) {
                    t.TotalPercepcionIB += cur(g, f, 1);
                    return;
                }
                if (igual(tipo, "RI")) {
                    t.TotalPercepcionIVA += cur(g, f, 1);
                    return;
                }
                const Currency precio = cur(g, f, 1);
                t.TotalOtrosSinIVA += precio;
                t.TotalParcial += precio;
                // Column 6 serves two purposes: the exact text "-1" marks the row untaxed, and
                // other values are read below as its rate. An untaxed row has no VAT, so its -1
                // never reaches the rate slots.
                if (a.ExIvaOtros || g.TextMatrix(f, 6) == QLatin1String("-1")) {
                    t.TotalNetoNoGravado += precio;
                    t.TotalNetoNOGravadoOtrosC += precio;
                } else {
                    netoLinea = precio;
                    t.TotalNetoGravado += netoLinea;
                    ivaLinea = fijo(ImporteIVA(precio, 0));
                    t.TotalIVA += ivaLinea;
                    // The empty rate makes ImporteIVAREC use the general surcharge rate.
                    t.TotalIVARec += ImporteIVAREC(precio, Currency());
                    t.TotalIvaOtrosC += fijo(ImporteIVA(precio, 0));
                    t.TotalNetoGravadoOtrosC += precio;
                    mImporteIVAOtros += ivaLinea;
                }
                const double tasa = dbl(g, f, 6);
                if (tasa != 0 && !ivaLinea.isZero()) {
                    t.TieneTasaIVADiferencial = true;
                    if (!a.ExIvaOtros)
                        t.AcumulaPorAlicuota(float(tasa), ivaLinea, netoLinea);
                } else if (!a.ExIvaOtros && !ivaLinea.isZero()) {
                    t.AcumulaPorAlicuota(float(gAlicIVA), ivaLinea, netoLinea);
                }
            }))
            return;
    }
}

// ---------------------------------------------------------------- perceptions

void clsTotales::CalculaPercepciones(const ArgsTotalizar& a, TotalesDocumento& t, Precios::Pasos& paso)
{
    // True when at least two slots hold a rate. The back-outs below solve for one net at the
    // general rate, which cannot be done for a mix of rates.
    const bool varias = (t.AlicIVA1 > 0 && t.AlicIVA2 > 0) || (t.AlicIVA3 > 0 && t.AlicIVA1 > 0)
        || (t.AlicIVA2 > 0 && t.AlicIVA3 > 0);
    if (!paso([&] {
            // The total before perceptions, not yet rounded. The back-out formulas treat it as the
            // amount the customer has to pay in the end.
            mTotal = t.TotalIVA + t.TotalIVARec + t.TotalNetoGravado + t.TotalNetoNoGravado + t.TotalImpuestoInterno
                + t.TotalImpuestoITC;
        }))
        return;
    // Supplier documents take no calculated perception; the amounts from RB and RI rows stay as
    // they are.
    if (mEsProveedores)
        return;

    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    Currency minimoLeido;
    const auto abre = [&](const QString& id) {
        // The code is formatted to four places to match the stored key.
        db.AbrirRecordset(QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = ")
                              + DB_Dll::Comillas(Utilidades::FormateaCodigo(id.trimmed(), 4)),
                          rs);
    };
    const Currency impuestos = t.TotalImpuestoInterno + t.TotalImpuestoITC;
    // Evaluated anew at each call: a back-out for the VAT perception changes the taxed net, and
    // the gross-income perception has to start from the new one.
    const auto base = [&] { return t.TotalNetoGravado + impuestos - t.RecargoConceptos; };
    const double a21 = gAlicIVA / 100;
    // The net, VAT and slot 1 of a back-out (VAT at the general rate).
    const auto asignaNeto = [&](const Currency& neto) {
        t.TotalRepuestosSinIVA = neto;
        t.TotalParcial = neto;
        t.TotalNetoGravado = neto;
        // The rounded net is subtracted from net plus VAT, so the two add up exactly: a net of 100
        // at 21 gives 121 - 100 = 21. Slot 1 alone is rewritten, because callers come here with no
        // more than one rate in use.
        t.TotalIVA = fijo(neto.toDouble() * (a21 + 1)) - neto;
        t.TotalIVA1 = t.TotalIVA;
        t.TotalNetoGravado1 = neto;
    };

    // VAT perception.
    if (!a.IdPercIVA.trimmed().isEmpty() && ModGlobal::EsAgenteRetGan()) {
        bool hay = false;
        double percepcion = 0;
        if (!paso([&] { abre(a.IdPercIVA); }))
            return;
        if (!paso([&] {
                hay = hayFila(rs);
                if (!hay)
                    return;
                percepcion = noNulo(rs, QStringLiteral("Percepcion")).toDouble();
                const QString excluir = Utilidades::ValorCampo(rs.value(QStringLiteral("CIVA_Excluir3"))).toString();
                if (percepcion > 0 && excluir.trimmed() != QLatin1String("1")) {
                    minimoLeido = monedaNoNula(rs, QStringLiteral("MinimoNoImponible"));
                    // Taxed net plus internal taxes, less the card surcharge: a base of 1000 at 3
                    // adds 30.
                    t.TotalPercepcionIVA += fijo(base().toDouble() * percepcion / 100);
                }
            }))
            return;
        if (!paso([&] {
                // Compared by size, so a negative document passes the minimum as a positive one
                // does. At or below the minimum the perception is cleared, amounts from RI rows
                // included.
                if (std::fabs(t.TotalNetoGravado.toDouble()) > std::fabs(minimoLeido.toDouble())) {
                    if (!hay)
                        return;
                    mPorcentajeRetIVA = fijo(percepcion);
                    if (mPreciosFinales && !varias) {
                        const double p = percepcion / 100;
                        // Solves total = net * (1 + VAT + p) + taxes * (1 + p) for the net, as the
                        // final price already contains the perception. For 121 without taxes, VAT
                        // 21 and perception 3: 121 / 1.24 = 97.5806 net, 20.4919 VAT and 2.9274
                        // perception, which make 121 again but for the last decimal.
                        const Currency neto =
                            fijo((mTotal.toDouble() - impuestos.toDouble() * (1 + p)) / (a21 + (1 + p)));
                        asignaNeto(neto);
                        t.TotalPercepcionIVA = fijo((neto + impuestos).toDouble() * percepcion / 100);
                    }
                } else {
                    t.TotalPercepcionIVA = {};
                }
            }))
            return;
        db.CierraRecordset(rs);
    }

    // Gross-income perception.
    if (!a.IDPercIB.trimmed().isEmpty() && ModGlobal::EsAgenteRetPerc()) {
        bool hay = false;
        Currency alicuota;
        if (!paso([&] { abre(a.IDPercIB); }))
            return;
        if (!paso([&] {
                hay = hayFila(rs);
                if (!hay)
                    return;
                const QString propia = ModIIBBRetPercOnLine::gAlicuotaPercepcionIB;
                // With a rate of its own the table's Percepcion is not read, so a null there is no
                // error in that case.
                alicuota = !propia.isEmpty() ? Vb::CCur(propia)
                                             : fijo(noNulo(rs, QStringLiteral("Percepcion")).toDouble());
                if (alicuota > Currency()) {
                    minimoLeido = monedaNoNula(rs, QStringLiteral("MinimoNoImponible"));
                    t.TotalPercepcionIB += fijo((base() * alicuota).toDouble() / 100);
                }
            }))
            return;
        if (!paso([&] {
                if (std::fabs(t.TotalNetoGravado.toDouble()) > minimoLeido.toDouble()) {
                    if (!hay)
                        return;
                    mPorcentajeRetIB = alicuota;
                    if ((mPreciosFinales || mPreciosFinalesPerc) && !varias) {
                        const double p = alicuota.toDouble() / 100;
                        // Both sides are padded first, so "3" in the setting matches "0003" in the
                        // document.
                        const bool mismoPunto = formato0000(ModGlobal::Cfg(QStringLiteral("PuntoVentaRentas")))
                            == formato0000(a.Sucursal);
                        if (!mismoPunto && alicuota > Currency()) {
                            // At other points of sale the internal taxes bear no perception and
                            // come off whole: total 142 with taxes of 21, VAT 21 and rate 3 gives
                            // 121 / 1.24 = 97.5806 net and 2.9274 perception.
                            const Currency neto = fijo((mTotal - impuestos).toDouble() / (p + 1 + a21));
                            asignaNeto(neto);
                            // With mPreciosFinalesPerc on, the configured point of sale has no
                            // back-out at all and keeps the perception added on top.
                            t.TotalPercepcionIB = fijo((neto * alicuota).toDouble() / 100);
                        } else if (mismoPunto && !mPreciosFinalesPerc && alicuota > Currency()) {
                            // Here the taxes bear the perception too. The same 142 gives (142 -
                            // 21.63) / 1.24 = 97.0726 net, and the perception is 3 % of 118.0726,
                            // or 3.5422.
                            const Currency neto = fijo((mTotal - fijo(impuestos.toDouble() * (p + 1))).toDouble()
                                                       / (p + 1 + a21));
                            asignaNeto(neto);
                            t.TotalPercepcionIB = fijo(((neto + impuestos) * alicuota).toDouble() / 100);
                        }
                    }
                } else {
                    t.TotalPercepcionIB = {};
                }
            }))
            return;
        db.CierraRecordset(rs);
    }

    // Rounded before TotalDocumento adds them, so the perception shown is the one inside the
    // total.
    if (!paso([&] { t.TotalPercepcionIB = Redondea(t.TotalPercepcionIB, -1); }))
        return;
    if (!paso([&] { t.TotalPercepcionIVA = Redondea(t.TotalPercepcionIVA, -1); }))
        return;
    db.CierraRecordset(rs);
}

// ---------------------------------------------------------------- Totalizar

void clsTotales::Totalizar(ArgsTotalizar& a)
{
    // The passes add up in this local set; most members are written only once the mode of the call
    // is known.
    TotalesDocumento t;
    Precios::Pasos paso(QStringLiteral("Totalizar"));
    // A window already shown is hidden and shown again; with another modal
    // window in front the totals go on with what the window holds.
    paso.setPrevio([this](long numero) -> int {
        if (numero == 400) {
            totales().Hide();
            return Msg::Retry;
        }
        if (numero == 402)
            return Msg::Ignore;
        return 0;
    });

    // Set-up.
    mTotalM3 = mTotalBL = mTotalKG = {};
    mPorcentajeRetGan = mPorcentajeRetIB = mPorcentajeRetIVA = {};
    // The passes add straight into these two members, so without the reset a second call would
    // double them.
    mImporteIVAInsumos = mImporteIVAOtros = {};
    mImprimirRecibo = false;
    if (a.MuestraFormTotales)
        mTienePagos = false;
    {
        FrmMvVentasTotales& w = totales();
        w.apTC = apTC;
        w.apCpte = apCpte;
        // Must precede the passes: ImporteIVAREC reads the customer's condition from the window.
        w.pCondicionIVA = a.CondIVACliente;
    }

    // Passes.
    SumaTareas(a, t, paso);
    // The passes return nothing, so whether the operator gave up is asked of the step object
    // before each next stage.
    if (!paso.abandonado())
        SumaArticulos(a, t, paso);
    if (!paso.abandonado())
        SumaOtrosConceptos(a, t, paso);
    if (!paso.abandonado())
        CalculaPercepciones(a, t, paso);
    if (paso.abandonado())
        return;

    // Totals-only and card modes.
    const auto totalesSolos = [&] {
        // From here on mTotal is rounded and includes the perceptions, replacing the partial total
        // left by CalculaPercepciones.
        mTotal = t.TotalDocumento();
        mServiciosSinIVA = Redondea(t.TotalServiciosSinIVA, -1);
        mRepuestosSinIVA = Redondea(t.TotalRepuestosSinIVA, -1);
        mOtrosSinIVA = Redondea(t.TotalOtrosSinIVA, -1);
        mAlicIVA = textoTasa(t.AlicIVA1);
    };
    if (a.SoloTotalizar) {
        if (!paso(totalesSolos))
            return;
        // This mode ends with the members filled and the totals window neither written nor shown.
        // ObtieneImporte and ObtieneImporteNeto rely on that. The two nets are stored unrounded.
        mTotalDebitos = mTotal;
        mNetoGravado = t.TotalNetoGravado;
        mNetoNoGravado = t.TotalNetoNoGravado;
        return;
    }
    if (a.TotalizaTarjeta) {
        if (!paso(totalesSolos))
            return;
        mTotalDebitos = mTotal;
        // Unlike the totals-only mode, the card mode carries on to the window.
        mTotalCobrarComanda = mTotal;
    }

    // The differential-rate flag keeps what the passes found.
    t.DecimalesLetra = igual(a.Letra, "B") ? 4 : -1;

    // An existing purchase voucher whose lines sum to nothing: its figures
    // from the VAT purchase book.
    const auto existente = [&] { return mTotal.isZero() && mEsProveedores && mEsModificacion; };
    // The readings below fill the working totals and leave mTotal alone, so the same test still
    // holds when EscribeVentana is told about it.
    if (existente()) {
        DB_Dll& db = ModGlobal::gDB();
        AdoRecordset rs;
        if (!paso([&] {
                db.AbrirRecordset(QStringLiteral("select top 1 * from libroivacompras where cuenta = ")
                                      + DB_Dll::Comillas(mProveedor) + QStringLiteral(" and tc = ")
                                      + DB_Dll::Comillas(mTc) + QStringLiteral(" and sucursal = ")
                                      + DB_Dll::Comillas(mSucursal) + QStringLiteral(" and numero = ")
                                      + DB_Dll::Comillas(mNumero) + QStringLiteral(" and letra = ")
                                      + DB_Dll::Comillas(mLetra),
                                  rs);
            }))
            return;
        // Without a row in the book the figures of the passes stand.
        if (hayFila(rs)) {
            // The rates are money columns: their text is the amount's.
            const auto texto = [&](const char* col) {
                return Vb::CStr(monedaNoNula(rs, QString::fromLatin1(col)));
            };
            // Each column is a step of its own, so a null or a failed conversion can be retried or
            // passed over without losing the other columns.
            const std::function<void()> lecturas[] = {
                [&] { a.Totalmanual = noNulo(rs, QStringLiteral("LIVA_TOTAL")).toBool(); },
                [&] { t.TotalNetoGravado = monedaNoNula(rs, QStringLiteral("liva_impnetograv")); },
                [&] { t.TotalNetoNoGravado = monedaNoNula(rs, QStringLiteral("LIVA_ImpNetoNGrav")); },
                [&] {
                    mAlicIVA = texto("Liva_AlicIva");
                    // The first rate is also needed as a number, since the totals-only figures and
                    // the slots work with AlicIVA1.
                    t.AlicIVA1 = Utilidades::TextoASng(mAlicIVA);
                },
                [&] { mAlicIVA2 = texto("Liva_AlicIva2"); },
                [&] { mAlicIVA3 = texto("Liva_AlicIva3"); },
                [&] { t.TotalIVA1 = monedaNoNula(rs, QStringLiteral("Liva_ImpIva")); },
                [&] { t.TotalIVA2 = monedaNoNula(rs, QStringLiteral("Liva_ImpIva2")); },
                [&] { t.TotalIVA3 = monedaNoNula(rs, QStringLiteral("Liva_ImpIva3")); },
                [&] { mAlicIVARec = texto("Liva_AlicIvaRec"); },
                [&] { t.TotalIVARec = monedaNoNula(rs, QStringLiteral("Liva_ImpIvaRec")); },
                [&] { t.TotalImpuestoInterno = monedaNoNula(rs, QStringLiteral("Liva_Exento")); },
            };
            for (const auto& lee : lecturas)
                if (!paso(lee))
                    return;
        }
        db.CierraRecordset(rs);
    }

    // Totals from outside.
    if (ia_TotFinal > 0 && mEsProveedores && a.Totalmanual) {
        if (!paso([&] {
                t.TotalNetoGravado = fijo(ia_TotNetoGravado);
                mAlicIVA = Vb::CStr(21.0);
                mAlicIVA2 = Vb::CStr(10.5);
                t.TotalIVA1 = fijo(ia_TotIVA21);
                t.TotalIVA2 = fijo(ia_TotIVA105);
            }))
            return;
    }

    if (!paso([&] { EscribeVentana(a, t, existente()); }))
        return;

    // The supplier's purchase conditions.
    if (mEsProveedores && mUsaMultiplesDescuentosCompras && !a.CondicionCpra.trimmed().isEmpty()
        && !igual(a.Proveedor, "NOENVIADO")) {
        // CargaCondicionesCompra traps nothing itself, so it runs inside a step. Its percentages
        // pass through the members and are then copied to the window, ahead of the window stage.
        if (!paso([&] { CargaCondicionesCompra(a.Proveedor, a.CondicionCpra); }))
            return;
        FrmMvVentasTotales& w = totales();
        w.PorcMDescuento1 = MPorcMDescuento1;
        w.PorcMDescuento2 = MPorcMDescuento2;
        w.PorcMDescuento3 = MPorcMDescuento3;
        w.PorcMDescuento4 = MPorcMDescuento4;
        w.PorcMDescuento5 = MPorcMDescuento5;
    }

    EtapaVentana(a, t, paso);
}

void clsTotales::CargaCondicionesCompra(const QString& Proveedor, const QString& CondicionCpra)
{
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM C_PROVEEDORES_CCOMPRA  with(nolock)  WHERE IDPROVEEDOR = ")
                          + DB_Dll::Comillas(Proveedor) + QStringLiteral(" AND IDCOND_CPRA_VTA = ")
                          + DB_Dll::Comillas(Utilidades::FormateaCodigo(CondicionCpra, 4)),
                      rs);
    if (hayFila(rs)) {
        // The order matters: entry i receives column PorDto(i + 1), so PorDto1 goes to
        // MPorcMDescuento1 and PorDto5 to MPorcMDescuento5.
        double* destinos[] = {&MPorcMDescuento1, &MPorcMDescuento2, &MPorcMDescuento3, &MPorcMDescuento4,
                              &MPorcMDescuento5};
        for (int i = 0; i < 5; ++i) {
            // Kept to four decimals, as the amount type keeps them.
            const Currency porcentaje = Utilidades::ValorACur(rs.value(QStringLiteral("PorDto%1").arg(i + 1)));
            *destinos[i] = Utilidades::TextoADbl(Vb::CStr(porcentaje));
        }
    }
    db.CierraRecordset(rs);
}

// ---------------------------------------------------------------- amount queries

Currency clsTotales::ObtieneImporte(GrillaTexto* g1, GrillaTexto* g2, GrillaTexto* g3, const QString& CondIVACliente,
                                    const QString& Letra, const QString& IDPercIB, const QString& IdPercIVA,
                                    bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros)
{
    // Filled by position, so a field added or moved in ArgsTotalizar shifts these values. The true
    // is SoloTotalizar; the supplier mark "NOENVIADO" and the empty condition keep purchase
    // conditions out.
    ArgsTotalizar a{g1, g2, g3, CondIVACliente, Letra, ExIvaServicios, ExIvaArticulos, ExIvaOtros, false,
                    QStringLiteral("NOENVIADO"), QString(), true, IDPercIB, IdPercIVA, false, QString(), QString(),
                    false};
    Totalizar(a);
    // If the operator gives up during the steps, this is whatever mTotal held at that point, with
    // no sign of it to the caller.
    return mTotal;
}

Currency clsTotales::ObtieneImporteNeto(GrillaTexto* g1, GrillaTexto* g2, GrillaTexto* g3,
                                        const QString& CondIVACliente, const QString& Letra, const QString& IDPercIB,
                                        const QString& IdPercIVA, bool ExIvaServicios, bool ExIvaArticulos,
                                        bool ExIvaOtros)
{
    // Called for the members it fills; the returned total is not needed. The net leaves out VAT,
    // surcharge, perceptions and internal taxes.
    ObtieneImporte(g1, g2, g3, CondIVACliente, Letra, IDPercIB, IdPercIVA, ExIvaServicios, ExIvaArticulos,
                   ExIvaOtros);
    return mNetoGravado + mNetoNoGravado;
}
