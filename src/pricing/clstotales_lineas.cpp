// Line totals of a document's grids: a task, an article and an other-concept
// line get their shown prices, discount and amounts.

#include "core/modglobal.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/columnabit.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/clstotales.h"
#include "pricing/grilla.h"
#include "pricing/pasos.h"

namespace {

bool igualLineas(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }
// Trims before comparing, so a padded or lower-case letter such as " b" still counts.
bool letraBC(const QString& letra) { return igualLineas(letra.trimmed(), "B") || igualLineas(letra.trimmed(), "C"); }

// A text formatted with D decimals (-1 the configured ones, -3 unchanged).
QString formato(const QString& texto, int d) { return ModGlobal::FmtMoneda(texto, d, 0); }
QString formato(const Currency& v, int d) { return formato(Vb::CStr(v), d); }

}  // namespace

// Rebuilds one task row from its net price in column 6: exempt flag in 5, shown price in 3, amount
// in 4. With TotalFinal the first three stay as they are and only the amount is recalculated. A
// step that returns false ends the method, and cells written by earlier steps keep their new
// values.
void clsTotales::TotalizaLineaTareas(GrillaTexto* g, int32_t Linea, const QString& Letra, const QString& IDTAREA,
                                     bool TotalFinal, bool EsExentoDeIvaServicios)
{
    if (!g)
        return;
    Precios::Pasos paso(QStringLiteral("TotalizaLineaTareas"));
    const auto celda = [&](int c) { return g->TextMatrix(Linea, c); };
    const auto monto = [&](int c) { return Utilidades::TextoACur(celda(c)); };
    double tasa = 0;
    if (!paso([&] {
            tasa = Utilidades::TextoADbl(celda(23));
            // A rate of 0 means "use the general rate", so column 23 cannot mark a row as untaxed;
            // that is done by the exempt flags.
            if (tasa == 0)
                tasa = gAlicIVA;
        }))
        return;
    if (!TotalFinal) {
        Currency precio;
        bool exento = false;
        AdoRecordset rs;
        if (!paso([&] { precio = monto(6); }))
            return;
        if (!paso([&] {
                ModGlobal::gDB().AbrirRecordset(
                    QStringLiteral("SELECT * FROM V_TA_TAREAS  with(nolock)  WHERE IDTAREA = ")
                        + DB_Dll::Comillas(Utilidades::FormateaCodigo(IDTAREA.trimmed(), 4)),
                    rs);
            }))
            return;
        if (!paso([&] {
                // A task without the flag (null) is not exempt; a code without
                // a row is an error.
                const QVariant v = rs.value(QStringLiteral("Exento"));
                exento = v.isValid() && !v.isNull() && v.toBool();
            }))
            return;
        if (!paso([&] { g->setTextMatrix(Linea, 6, Vb::CStr(precio)); }))
            return;
        if (!paso([&] { g->setTextMatrix(Linea, 5, exento ? QStringLiteral("1") : QStringLiteral("0")); }))
            return;
        if (!paso([&] {
                // Only letter B shows the price with IVA here; unlike article lines, a C is not
                // treated as B. Either exemption, the task's own or the document's, keeps the net
                // price.
                const bool conIva = igualLineas(Letra.trimmed(), "B") && !exento && !EsExentoDeIvaServicios;
                g->setTextMatrix(Linea, 3, formato(conIva ? ImporteConIva(precio, tasa) : precio, -1));
            }))
            return;
        ModGlobal::gDB().CierraRecordset(rs);
    }
    int32_t minutos = 0;
    if (!paso([&] {
            minutos = Vb::CLng(ModGlobal::TextoAHoras(celda(2).trimmed(), QStringLiteral("HHHH"),
                                                      QStringLiteral("MM"), true));
        }))
        return;
    paso([&] {
        // Column 3 is an hourly price and the time is in minutes, hence the 60. The division is
        // done in double so the fraction survives until formatting: 120 for 90 minutes gives 10800
        // / 60 = 180.
        const double importe = (monto(3) * Currency(minutos)).toDouble() / 60;
        g->setTextMatrix(Linea, 4, formato(Vb::CStr(importe), -1));
    });
}

// The steps depend on their order, as each reads cells the previous one wrote: shown price (17),
// discount and line amount (32, 18), total (21), then the split of that total (117, 118). Letra is
// changed in the caller too.
void clsTotales::TotalizaLineaArticulos(GrillaTexto* g, int32_t Linea, QString& Letra, const QString&,
                                        bool TotalFinal, const QVariant&, bool EsExentoDeIvaArticulos,
                                        bool Redondear, const QString& TC, const QVariant& RobaIvaProforma)
{
    if (!g)
        return;
    Precios::Pasos paso(QStringLiteral("TotalizarLineaArticulos"));
    const auto celda = [&](int c) { return g->TextMatrix(Linea, c); };
    const auto monto = [&](int c) { return Utilidades::TextoACur(celda(c)); };
    const auto numero = [&](int c) { return Utilidades::TextoADbl(celda(c)); };
    const auto pone = [&](int c, const QString& texto) { g->setTextMatrix(Linea, c, texto); };
    const int d = Redondear ? -1 : -3;
    // An empty or non-numeric column 12 counts as 0.
    const auto tresDecimales = [&] { return numero(12) > 1; };

    double tasa = 0;
    if (!paso([&] {
            tasa = numero(36);
            if (tasa == 0) {
                // No flag given counts as false.
                const bool roba = RobaIvaProforma.isValid() && !RobaIvaProforma.isNull() && RobaIvaProforma.toBool();
                // Reached only when column 36 has no rate. FP and NCFP then take 0 unless
                // RobaIvaProforma is true; a rate in the row wins for them as well.
                tasa = (igualLineas(TC, "FP") || igualLineas(TC, "NCFP")) && !roba ? 0 : gAlicIVA;
            }
        }))
        return;
    // C is handled as B from here on, and with mPreciosFinales so is every other letter. This has
    // to precede bc, which picks the branches below.
    if (igualLineas(Letra, "C") || (mPreciosFinales && !igualLineas(Letra, "B") && !igualLineas(Letra, "C")))
        Letra = QStringLiteral("B");
    const bool bc = letraBC(Letra);

    // The row is read in every mode; with TotalFinal the shown prices stay
    // as they are.
    Currency precio, dtoUnitario;
    double cantidad = 0;
    bool exentoLinea = false;
    if (!paso([&] {
            // Taken before column 20 may be reformatted below, so the discount is worked out from
            // the price as it was stored.
            precio = monto(20);
            dtoUnitario = ImportePorcentajeDto(precio, numero(14));
            cantidad = numero(8);
            exentoLinea = Vb::ValorBit(celda(19));
        }))
        return;
    if (!TotalFinal) {
        if (!paso([&] {
                // Column 17 gets an IVA-inclusive price only in this branch. An exempt line or
                // document keeps the net price, and a row with -1 in column 29 brings its own
                // final price in column 30, used when it is positive.
                if (bc && !mPreciosFinalesNeto) {
                    if (exentoLinea)
                        pone(17, Vb::CStr(precio));
                    else if (EsExentoDeIvaArticulos)
                        pone(17, formato(precio, d));
                    else if (celda(29).trimmed() == QLatin1String("-1"))
                        pone(17, monto(30) > Currency() ? celda(30) : formato(ImporteConIva(precio, tasa), d));
                    else if (monto(17).isZero())
                        pone(17, formato(ImporteConIva(precio, tasa), d));
                    else
                        pone(17, Vb::CStr(ImporteConIva(precio, tasa)));
                } else {
                    pone(17, Vb::CStr(precio));
                }
            }))
            return;
        // With gMaderera this step is skipped and the method carries on with column 17 as set
        // above.
        if (!ModGlobal::gMaderera && !paso([&] {
                // Three decimals apply only when rounding is off; Redondear forces the configured
                // decimals.
                const int dd = tresDecimales() && !Redondear ? 3 : d;
                pone(17, formato(celda(17), dd));
                // Column 20 is reformatted only when the shown price is net as well; otherwise it
                // keeps its stored precision.
                if (!bc || mPreciosFinalesNeto)
                    pone(20, formato(celda(20), dd));
            }))
            return;
    }

    // Discount and line amount.
    if (!paso([&] {
            // Read back from the grid, so any rounding of the shown price carries into the amount,
            // and with TotalFinal the price already in the row is used.
            const Currency unitario = monto(17);
            const Currency dtoCantidad = Currency::fromDouble(dtoUnitario.toDouble() * cantidad);
            if (bc && !EsExentoDeIvaArticulos && !mPreciosFinalesNeto) {
                const double v = exentoLinea ? 0 : tasa;
                // The shown price includes IVA here, so the net discount must be raised to the
                // same basis before subtracting. With 121 shown, quantity 2 and a discount of 24.2
                // with IVA, column 18 gets 242 - 24.2 = 217.8.
                const Currency dtoConIva = ImporteConIva(dtoCantidad, v);
                pone(32, Vb::CStr(dtoConIva));
                if (!dtoUnitario.isZero())
                    pone(18, Vb::CStr(Currency::fromDouble(unitario.toDouble() * cantidad) - dtoConIva));
                else
                    pone(18, Vb::CStr(unitario.toDouble() * cantidad));
            } else {
                pone(32, Vb::CStr(dtoUnitario.toDouble() * cantidad));
                pone(18, Vb::CStr(unitario.toDouble() * cantidad - dtoUnitario.toDouble() * cantidad));
                const bool conIvaPropio = celda(29).trimmed() == QLatin1String("-1");
                // A row with its own final price keeps column 30 unless a discount applies. The
                // recalculation uses the rate in column 36 directly, not the fallback held in
                // tasa.
                if (!conIvaPropio || dtoUnitario > Currency())
                    pone(30, Vb::CStr(ImporteConIva(precio - dtoUnitario, numero(36))));
                pone(30, Vb::CStr(monto(30)));
            }
        }))
        return;

    // Line total.
    if (!paso([&] {
            // Columns 43 and 96 are per-unit amounts: 270 in column 18, 2 and 1 per unit and
            // quantity 3 give 270 + 6 + 3 = 279.
            const Currency total = monto(18) + Currency::fromDouble(monto(43).toDouble() * cantidad)
                + Currency::fromDouble(monto(96).toDouble() * cantidad);
            pone(21, formato(total, d));
            // Column 99 is an amount for the whole line, added once after formatting and not
            // multiplied by the quantity.
            pone(21, Vb::CStr(monto(21) + monto(99)));
        }))
        return;
    // With final prices the shown price carries the per-unit taxes (once:
    // a line totalled again with TotalFinal keeps its price).
    if (mPreciosFinales && !TotalFinal && !paso([&] {
            // Must come after the line amount: column 18 is built from column 17, and the total
            // adds 43 and 96 itself, so raising the price earlier would count them twice.
            pone(17, formato(monto(17) + monto(43) + monto(96), tresDecimales() ? 3 : d));
        }))
        return;
    if (!paso([&] { pone(117, Vb::CStr(monto(43) * monto(8))); }))
        return;
    // Removes only the column 43 part; the amounts from 96 and 99 remain in column 118.
    paso([&] { pone(118, Vb::CStr(monto(21) - monto(117))); });
}

// Formats the amount in column 1 and puts the shown amount in column 2. With TotalFinal the row is
// left untouched.
void clsTotales::TotalizaLineaOtrosConceptos(GrillaTexto* g, int32_t Linea, const QString&, bool TotalFinal,
                                             const QVariant&, bool ExentoIva)
{
    if (!g || TotalFinal)
        return;
    Precios::Pasos paso(QStringLiteral("TotalizaLineaOtrosConceptos"));
    Currency importe;
    if (!paso([&] { importe = Utilidades::TextoACur(g->TextMatrix(Linea, 1)); }))
        return;
    if (!paso([&] { g->setTextMatrix(Linea, 1, formato(importe, -1)); }))
        return;
    paso([&] {
        // Either the caller's flag or an exact "-1" in column 6 leaves out IVA. The calculation
        // starts from the amount read at the beginning, not from the formatted cell, so rounding
        // is not applied twice.
        const bool sinIva = ExentoIva || g->TextMatrix(Linea, 6) == QLatin1String("-1");
        g->setTextMatrix(Linea, 2, formato(sinIva ? importe : ImporteConIva(importe, gAlicIVA), -1));
    });
}
