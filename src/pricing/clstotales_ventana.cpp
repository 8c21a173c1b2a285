// Document totals: Totalizar, its three grid passes, the perceptions and
// the totals window's dialogue; the document amount queries.

#include <QLocale>
#include <cmath>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/modglobal_negocio.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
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

bool igual(const QString& a, const char* b) { return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0; }

Currency cur(const GrillaTexto& g, int fila, int col) { return Utilidades::TextoACur(g.TextMatrix(fila, col)); }
double dbl(const GrillaTexto& g, int fila, int col) { return Utilidades::TextoADbl(g.TextMatrix(fila, col)); }
Currency fijo(double d) { return Currency::fromDouble(d); }

// A single-precision rate as its own text (at most seven significant digits).
QString textoSimple(float v) { return Vb::CStr(QString::number(double(v), 'g', 7).toDouble()); }

double redondeaDbl(double v, int decimales)
{
    return Utilidades::TextoADbl(ModGlobal::FmtMoneda(Vb::CStr(v), decimales, 0));
}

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
    const double v = Vb::BankersRound(Vb::regionalToDouble(t));
    return QStringLiteral("%1").arg(qint64(std::fabs(v)), 4, 10, QLatin1Char('0')).prepend(v < 0 ? QStringLiteral("-") : QString());
}

}  // namespace

namespace Precios {

QString CuentaRecargo()
{
    const QString cta = ModGlobal::Cfg(QStringLiteral("CtaRecargo")).trimmed();
    return cta.isEmpty() ? QStringLiteral("43101") : cta;
}

Currency Redondea(const Currency& importe, int decimales)
{
    return Utilidades::TextoACur(ModGlobal::FmtMoneda(Vb::CStr(importe), decimales, 0));
}

}  // namespace Precios

using Precios::Redondea;

Currency TotalesDocumento::TotalDocumento() const
{
    return Redondea(TotalIVA + TotalIVARec + TotalNetoGravado + TotalNetoNoGravado + TotalPercepcionIB
                        + TotalPercepcionIVA + TotalImpuestoInterno + TotalImpuestoITC,
                    -1);
}

void TotalesDocumento::AcumulaPorAlicuota(float alic, const Currency& iva, const Currency& neto)
{
    if (AlicIVA1 == 0 && alic != 0)
        AlicIVA1 = alic;
    else if (AlicIVA2 == 0 && alic != 0) {
        if (alic != AlicIVA1)
            AlicIVA2 = alic;
    } else if (AlicIVA3 == 0 && alic != 0 && alic != AlicIVA1) {
        if (alic != AlicIVA2)
            AlicIVA3 = alic;
    }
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
                if (g.TextMatrix(f, 0).trimmed().isEmpty())
                    return;
                Currency ivaLinea, netoLinea;
                const double tasaColumna = dbl(g, f, 23);
                const double alic = tasaColumna != 0 ? tasaColumna : gAlicIVA;
                const Currency precio = cur(g, f, 6);
                const double minutos = ModGlobal::TextoAHoras(g.TextMatrix(f, 2), QStringLiteral("HHHH"),
                                                              QStringLiteral("MM"), true);
                const Currency importe = fijo(precio.toDouble() * minutos / 60);
                t.TotalParcial += importe;
                t.TotalServiciosSinIVA += importe;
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
                        ivaLinea = fijo(ImporteIVA(precio, alic) / 60 * minutos);
                        t.TotalIVA += ivaLinea;
                        t.TotalIvaServicios += fijo(ImporteIVA(precio, alic) / 60 * minutos);
                        t.TotalIVARec += fijo(ImporteIVAREC(precio, fijo(alic / 2)).toDouble() / 60 * minutos);
                    }
                }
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
                const bool exento = Vb::Val(g.TextMatrix(f, 19).trimmed()) != 0 || a.ExIvaArticulos;
                if (g.TextMatrix(f, 0).trimmed().isEmpty())
                    return;
                if (!ModGlobal::gUnidadM3.isEmpty())
                    mTotalM3 += Utilidades::TextoACur(g.TextMatrix(f, 65).trimmed());
                if (!ModGlobal::gUnidadBL.isEmpty())
                    mTotalBL += Utilidades::TextoACur(g.TextMatrix(f, 66).trimmed());
                else
                    mTotalBL += cur(g, f, 8);
                if (!ModGlobal::gUnidadKG.isEmpty())
                    mTotalKG += Utilidades::TextoACur(g.TextMatrix(f, 67).trimmed());

                Currency precioFinal = cur(g, f, 17);
                const double cantidad = dbl(g, f, 8);
                const double dto = dbl(g, f, 14);
                const Currency precio = ImporteMenosPorcDto(cur(g, f, 20), dto);
                const Currency interno = cur(g, f, 43);
                if (mPreciosFinales)
                    precioFinal -= interno;
                const double tasa = dbl(g, f, 36);
                Currency ivaSinAjuste;
                if (!exento) {
                    ivaLinea = fijo(ImporteIVA(precio, tasa) * cantidad);
                    t.TotalIVA += ivaLinea;
                    ivaSinAjuste = fijo(ImporteIVA(precio, tasa) * cantidad);
                    t.TotalIvaInsumos += ivaSinAjuste;
                    t.TotalIVARec += fijo(
                        ImporteIVAREC(precio, fijo(Utilidades::TextoADbl(mAlicIVARec))).toDouble() * cantidad);
                }
                const Currency adicional = cur(g, f, 99);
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
                    if (!mPreciosFinalesNeto && (letraB || mPreciosFinales) && !igual(mTc, "NP") && dto <= 0) {
                        const Currency mostrado = fijo(precioFinal.toDouble() * cantidad);
                        const Currency diferencia = netoLinea + ivaLinea - mostrado;
                        if (std::fabs(diferencia.toDouble()) > 0.001 && tasa > 0) {
                            t.TotalIVA -= ivaLinea;
                            netoLinea = fijo(precioFinal.toDouble() * cantidad / (tasa / 100 + 1));
                            ivaLinea = mostrado - netoLinea;
                            t.TotalIVA += ivaLinea;
                        }
                    }
                    t.TotalNetoGravado += netoLinea;
                    t.TotalNetoGravadoInsumos += bruto;
                }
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
                if (g.TextMatrix(f, 3).trimmed().compare(Precios::CuentaRecargo(), Qt::CaseInsensitive) == 0)
                    t.RecargoConceptos += cur(g, f, 1);
                if (g.TextMatrix(f, 0).trimmed().isEmpty())
                    return;
                const QString tipo = g.TextMatrix(f, 4);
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
                if (a.ExIvaOtros || g.TextMatrix(f, 6) == QLatin1String("-1")) {
                    t.TotalNetoNoGravado += precio;
                    t.TotalNetoNOGravadoOtrosC += precio;
                } else {
                    netoLinea = precio;
                    t.TotalNetoGravado += netoLinea;
                    ivaLinea = fijo(ImporteIVA(precio, 0));
                    t.TotalIVA += ivaLinea;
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
    const bool varias = (t.AlicIVA1 > 0 && t.AlicIVA2 > 0) || (t.AlicIVA3 > 0 && t.AlicIVA1 > 0)
        || (t.AlicIVA2 > 0 && t.AlicIVA3 > 0);
    if (!paso([&] {
            mTotal = t.TotalIVA + t.TotalIVARec + t.TotalNetoGravado + t.TotalNetoNoGravado + t.TotalImpuestoInterno
                + t.TotalImpuestoITC;
        }))
        return;
    if (mEsProveedores)
        return;

    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    Currency minimoLeido;
    const auto abre = [&](const QString& id) {
        db.AbrirRecordset(QStringLiteral("Select * from V_Ta_Percepcion  with(nolock)  where IdPercepcion = ")
                              + DB_Dll::Comillas(Utilidades::FormateaCodigo(id.trimmed(), 4)),
                          rs);
    };
    const Currency impuestos = t.TotalImpuestoInterno + t.TotalImpuestoITC;
    const auto base = [&] { return t.TotalNetoGravado + impuestos - t.RecargoConceptos; };
    const double a21 = gAlicIVA / 100;
    // The net, VAT and slot 1 of a back-out (VAT at the general rate).
    const auto asignaNeto = [&](const Currency& neto) {
        t.TotalRepuestosSinIVA = neto;
        t.TotalParcial = neto;
        t.TotalNetoGravado = neto;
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
                    t.TotalPercepcionIVA += fijo(base().toDouble() * percepcion / 100);
                }
            }))
            return;
        if (!paso([&] {
                if (std::fabs(t.TotalNetoGravado.toDouble()) > std::fabs(minimoLeido.toDouble())) {
                    if (!hay)
                        return;
                    mPorcentajeRetIVA = fijo(percepcion);
                    if (mPreciosFinales && !varias) {
                        const double p = percepcion / 100;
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
                        const bool mismoPunto = formato0000(ModGlobal::Cfg(QStringLiteral("PuntoVentaRentas")))
                            == formato0000(a.Sucursal);
                        if (!mismoPunto && alicuota > Currency()) {
                            const Currency neto = fijo((mTotal - impuestos).toDouble() / (p + 1 + a21));
                            asignaNeto(neto);
                            t.TotalPercepcionIB = fijo((neto * alicuota).toDouble() / 100);
                        } else if (mismoPunto && !mPreciosFinalesPerc && alicuota > Currency()) {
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

    if (!paso([&] { t.TotalPercepcionIB = Redondea(t.TotalPercepcionIB, -1); }))
        return;
    if (!paso([&] { t.TotalPercepcionIVA = Redondea(t.TotalPercepcionIVA, -1); }))
        return;
    db.CierraRecordset(rs);
}

// ---------------------------------------------------------------- Totalizar

void clsTotales::Totalizar(ArgsTotalizar& a)
{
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
    mImporteIVAInsumos = mImporteIVAOtros = {};
    mImprimirRecibo = false;
    if (a.MuestraFormTotales)
        mTienePagos = false;
    {
        FrmMvVentasTotales& w = totales();
        w.apTC = apTC;
        w.apCpte = apCpte;
        w.pCondicionIVA = a.CondIVACliente;
    }

    // Passes.
    SumaTareas(a, t, paso);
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
        mTotal = t.TotalDocumento();
        mServiciosSinIVA = Redondea(t.TotalServiciosSinIVA, -1);
        mRepuestosSinIVA = Redondea(t.TotalRepuestosSinIVA, -1);
        mOtrosSinIVA = Redondea(t.TotalOtrosSinIVA, -1);
        mAlicIVA = textoTasa(t.AlicIVA1);
    };
    if (a.SoloTotalizar) {
        if (!paso(totalesSolos))
            return;
        mTotalDebitos = mTotal;
        mNetoGravado = t.TotalNetoGravado;
        mNetoNoGravado = t.TotalNetoNoGravado;
        return;
    }
    if (a.TotalizaTarjeta) {
        if (!paso(totalesSolos))
            return;
        mTotalDebitos = mTotal;
        mTotalCobrarComanda = mTotal;
    }

    // The differential-rate flag keeps what the passes found.
    t.DecimalesLetra = igual(a.Letra, "B") ? 4 : -1;

    // An existing purchase voucher whose lines sum to nothing: its figures
    // from the VAT purchase book.
    const auto existente = [&] { return mTotal.isZero() && mEsProveedores && mEsModificacion; };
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
        if (hayFila(rs)) {
            // The rates are money columns: their text is the amount's.
            const auto texto = [&](const char* col) {
                return Vb::CStr(monedaNoNula(rs, QString::fromLatin1(col)));
            };
            const std::function<void()> lecturas[] = {
                [&] { a.Totalmanual = noNulo(rs, QStringLiteral("LIVA_TOTAL")).toBool(); },
                [&] { t.TotalNetoGravado = monedaNoNula(rs, QStringLiteral("liva_impnetograv")); },
                [&] { t.TotalNetoNoGravado = monedaNoNula(rs, QStringLiteral("LIVA_ImpNetoNGrav")); },
                [&] {
                    mAlicIVA = texto("Liva_AlicIva");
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

void clsTotales::EscribeVentana(const ArgsTotalizar& a, TotalesDocumento& t, bool existente)
{
    FrmMvVentasTotales& w = totales();
    const int16_t dl = t.DecimalesLetra;
    w.pIdPercepIVA = a.IdPercIVA;
    w.pIdPercepIB = a.IDPercIB;
    w.pesModificacion = mEsModificacion;
    w.pTotalManual = a.Totalmanual;
    w.pParcial = Redondea(t.TotalParcial, dl);
    w.pImpuestoInterno = Redondea(t.TotalImpuestoInterno, dl);
    w.pimpuestoITC = Redondea(t.TotalImpuestoITC, dl);
    w.pNetoGravado = Redondea(t.TotalNetoGravado, dl);
    w.pNetoGravado1 = Redondea(t.TotalNetoGravado1, dl);
    w.pNetoGravado2 = Redondea(t.TotalNetoGravado2, dl);
    w.pNetoGravado3 = Redondea(t.TotalNetoGravado3, dl);
    w.pNetoNoGravado = Redondea(t.TotalNetoNoGravado, dl);
    w.pCondicionIVA = a.CondIVACliente;
    if (existente) {
        w.pAlicIVA = mAlicIVA;
        w.pAlicIVA2 = mAlicIVA2;
        w.pAlicIVA3 = mAlicIVA3;
    } else {
        w.pAlicIVA = textoTasa(t.AlicIVA1);
        w.pAlicIVA2 = textoTasa(t.AlicIVA2);
        w.pAlicIVA3 = textoTasa(t.AlicIVA3);
    }
    w.pImporteIVA = Redondea(t.TotalIVA1, dl);
    w.pImporteIVARec = Redondea(t.TotalIVARec, dl);
    w.pImporteIVA2 = Redondea(t.TotalIVA2, dl);
    w.pImporteIVA3 = Redondea(t.TotalIVA3, dl);
    w.pImporteFCAnticipo = Redondea(mImporteFCAnticipo, -1);
    w.pDescuento = redondeaDbl(mDescuento, dl);
    w.pDescuento1 = redondeaDbl(mDescuento1, dl);
    w.pDescuento2 = redondeaDbl(mDescuento2, dl);
    w.pDescuento3 = redondeaDbl(mDescuento3, dl);
    w.pServiciosSinIVA = Redondea(t.TotalServiciosSinIVA, -1);
    w.pRepuestosSinIVA = Redondea(t.TotalRepuestosSinIVA, -1);
    w.pOtrosSinIVA = Redondea(t.TotalOtrosSinIVA, -1);
    w.pNoHabilitarMediosDePago = mNoMostrarMediosDePago;
    w.pEsProveedores = mEsProveedores;
    w.pEsFacturaContado = mEsFacturaContado;
    w.pTieneTasaIVADiferencial = t.TieneTasaIVADiferencial;
    w.pImporteIvaServicios = t.TotalIvaServicios;
    w.pNetoGravadoServicios = t.TotalNetoGravadoServicios;
    w.pNetoNOGravadoServicios = t.TotalNetoNOGravadoServicios;
    w.pImporteIvaInsumos = t.TotalIvaInsumos;
    w.pNetoGravadoInsumos = t.TotalNetoGravadoInsumos;
    w.pNetoNOGravadoInsumos = t.TotalNetoNOGravadoInsumos;
    mNetoNOGravadoInsumos = t.TotalNetoNOGravadoInsumos;
    w.pImporteIvaOtrosC = t.TotalIvaOtrosC;
    w.pNetoGravadoOtrosC = t.TotalNetoGravadoOtrosC;
    w.pNetoNOGravadoOtrosC = t.TotalNetoNOGravadoOtrosC;
    if (mEsProveedores) {
        t.TotalPercepcionIB = mPercepcionIBrutos;
        t.TotalPercepcionIVA = mPercepcionIVA;
        w.pPercepcionIVA = mPercepcionIVA;
        w.pPercepcionOTRAS = mPercepcionOTRAS;
    }
    w.pTotalCobrarComanda = mTotalCobrarComanda > Currency() ? mTotalCobrarComanda : Currency();
    // The rate as it is: no trip through a regional text.
    w.pCotizacion = mCotizacion;
    w.pPercepcionIVA = t.TotalPercepcionIVA;
    w.pPercepcionIBrutos = t.TotalPercepcionIB;
    AsignaTotalExacto(Redondea(t.TotalDocumento(), -1));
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

void clsTotales::EtapaVentana(ArgsTotalizar& a, const TotalesDocumento& t, Precios::Pasos& paso)
{
    if (a.MuestraFormTotales) {
        // The discount right of the logged user.
        if (!ModGlobal::gUsuarioLogeado.isEmpty() && !mEsProveedores) {
            if (!paso([&] {
                    DB_Dll& db = ModGlobal::gDB();
                    AdoRecordset rs;
                    if (db.ExisteEnTabla(QStringLiteral("TA_Usuarios"), ModGlobal::gUsuarioLogeado,
                                         QStringLiteral("Nombre"), &rs, 8, QString(), true)
                        && hayFila(rs)) {
                        const QVariant derecho = rs.value(QStringLiteral("V_Descuentos"));
                        if (derecho.isValid() && !derecho.isNull()) {
                            FrmMvVentasTotales& w = totales();
                            for (const char* campo : {"PorcentDescuento", "ImpDescuento", "AlicIva", "AlicIvaRec",
                                                      "AlicIva2"}) {
                                // A window without the box has nothing to enable.
                                const int i = w.IndiceControl(QString::fromLatin1(campo));
                                if (i >= 0)
                                    w.TxtFields[size_t(i)].Enabled = derecho.toBool();
                            }
                        }
                    }
                    db.CierraRecordset(rs);
                }))
                return;
        }
        FrmMvVentasTotales& w = totales();
        if (mEsProveedores) {
            w.pAlicIVA = textoSimple(t.AlicIVA1);
            const int i = w.IndiceControl(QStringLiteral("AlicIVA"));
            if (i >= 0)
                w.TxtFields[size_t(i)].Text = w.pAlicIVA;
        }
        if (mOcultarTotales) {
            w.SSTab1TabVisible[0] = false;
            w.CalcularTotales(true, true);
            w.InicializaGrids();
            w.MediosPagoDefault();
            w.SSTab1TabVisible[0] = false;
        }
        w.pTotalCobrarComanda = mTotalCobrarComanda;
        w.pTotal = mTotalCobrarComanda;
        w.YaPaso = true;
        w.TcCtrol = a.TcCtrol;
        w.pTipoCpte = a.TcCtrol;
        w.pModoPedido = mModoPedido;
        w.PEnControladorFiscal = PEnControladorFiscal;
        if (a.TotalizaTarjeta) {
            Aceptar = true;
        } else {
            if (!paso([this] { totales().MuestraModal(); }))
                return;
            Aceptar = totales().pAcepto;
        }
    } else {
        totales().ObtieneTotales(false);
        Aceptar = true;
    }

    if (Aceptar)
        LeeVentana(t, paso);
    if (paso.abandonado())
        return;

    if (a.MuestraFormTotales) {
        if (FrmMvVTotales)
            FrmMvVTotales->Hide();
        if (!mTienePagos)
            FrmMvVTotales.reset();
    } else {
        FrmMvVTotales.reset();
    }
}

void clsTotales::LeeVentana(const TotalesDocumento& t, Precios::Pasos& paso)
{
    FrmMvVentasTotales& w = totales();
    const int16_t dl = t.DecimalesLetra;
    const auto letra = [dl](const Currency& v) { return Redondea(v, dl); };
    const auto configurados = [](const Currency& v) { return Redondea(v, -1); };
    const auto dosVeces = [dl](const Currency& v) {
        return Utilidades::TextoACur(ModGlobal::FmtMoneda(ModGlobal::FmtMoneda(Vb::CStr(v), -1, 0), dl, 0));
    };
    const auto caja = [](const QString& texto) {
        return Utilidades::TextoACur(ModGlobal::FmtMoneda(texto, -1, 0));
    };
    const std::function<void()> lecturas[] = {
        [&] { mDescuento = w.pDescuento; },
        [&] { mDescuento1 = w.pDescuento1; },
        [&] { mDescuento2 = w.pDescuento2; },
        [&] { mDescuento3 = w.pDescuento3; },
        [&] {
            QString valor = QString::number(w.ChkNoPasarACosto.Value);
            mNoTrasladarDtoACosto = ModGlobal::TextoABool(valor, true);
        },
        [&] { scCuotas = w.scCuotas; },
        [&] { esSolicitudCredito = w.esSolicitudCredito; },
        [&] { scImporte = w.scImporte; },
        [&] { mImporteFCAnticipo = letra(w.pImporteFCAnticipo); },
        [&] { mImporteDescuento = letra(w.pImporteDescuento); },
        [&] { mImporteDescuento1 = letra(w.pImporteDescuento1); },
        [&] { mImporteDescuento2 = letra(w.pImporteDescuento2); },
        [&] { mImporteDescuento3 = letra(w.pImporteDescuento3); },
        [&] { mSubtotal = letra(w.pSubtotal); },
        [&] { mAlicIVA = w.pAlicIVA; },
        [&] { mAlicIVARec = w.pAlicIVARec; },
        [&] { mAlicIVA2 = w.pAlicIVA2; },
        [&] { mAlicIVA3 = w.pAlicIVA3; },
        [&] { mImporteIVA = letra(w.pImporteIVA); },
        [&] { mImporteIVARec = letra(w.pImporteIVARec); },
        [&] { mImporteIVA2 = letra(w.pImporteIVA2); },
        [&] { mImporteIVA3 = letra(w.pImporteIVA3); },
        [&] { mImporteNetoDelIVA = letra(w.pNetoGravado); },
        [&] { mImporteNetoDelIVA1 = letra(w.pNetoGravado1); },
        [&] { mImporteNetoDelIVA2 = letra(w.pNetoGravado2); },
        [&] { mImporteNetoDelIVA3 = letra(w.pNetoGravado3); },
        [&] { mNetoGravado1CDto = letra(w.pNetoGravado1CDto); },
        [&] { mNetoGravado2CDto = letra(w.pNetoGravado2CDto); },
        [&] { mNetoGravado3CDto = letra(w.pNetoGravado3CDto); },
        [&] { mCtaPercepcionesOTRAS = w.pCtaPercepcionesOtras; },
        [&] { mPercepcionIVA = letra(w.pPercepcionIVA); },
        [&] { mPercepcionOTRAS = letra(w.pPercepcionOTRAS); },
        [&] { mPercepcionIBrutos = dosVeces(w.pPercepcionIBrutos); },
        [&] { mPercepcionGanancias = dosVeces(w.pPercepcionGan); },
        [&] { mImpuestoInterno = letra(w.pImpuestoInterno); },
        [&] { mImpuestoITC = letra(w.pimpuestoITC); },
        [&] { mNetoGravado = letra(w.pNetoGravado); },
        [&] { mNetoNoGravado = letra(w.pNetoNoGravado); },
        [&] { mTotal = configurados(w.pTotal); },
        [&] { mServiciosSinIVA = configurados(w.pServiciosSinIVA); },
        [&] { mRepuestosSinIVA = configurados(w.pRepuestosSinIVA); },
        [&] { mOtrosSinIVA = configurados(w.pOtrosSinIVA); },
        [&] { mTotalDebitos = caja(w.TxtTot_Debitos.Text); },
        [&] { mTotalCobrado = caja(w.TxtTot_Cobrado.Text); },
        [&] { mTotalCreditos = caja(w.TxtTot_Creditos.Text); },
        [&] {
            if (w.TxtTot_Descuentos.Text.isEmpty())
                w.TxtTot_Descuentos.Text = QStringLiteral("0");
            mTotalDescuentos = caja(w.TxtTot_Descuentos.Text);
        },
        [&] { mTotalRetGan = configurados(w.mTotalRetGan); },
        [&] { mTotalRetIB = configurados(w.mTotalRetIB); },
        [&] { mTotalRetIVA = configurados(w.mTotalRetIVA); },
        [&] { mTotalRetOTRAS = configurados(w.mTotalRetOTRAS); },
        [&] { mTotalAnticipo = caja(w.TxtAnticipo.Text); },
        [&] { mTienePagos = w.pCargoMediosDePago; },
        [&] { mImprimirRecibo = w.pImprimirRecibo; },
        [&] {
            MPorcMDescuento1 = w.PorcMDescuento1;
            MPorcMDescuento2 = w.PorcMDescuento2;
            MPorcMDescuento3 = w.PorcMDescuento3;
            MPorcMDescuento4 = w.PorcMDescuento4;
            MPorcMDescuento5 = w.PorcMDescuento5;
        },
        [&] {
            MImpMDescuento1 = w.ImpMDescuento1;
            MImpMDescuento2 = w.ImpMDescuento2;
            MImpMDescuento3 = w.ImpMDescuento3;
            MImpMDescuento4 = w.ImpMDescuento4;
            MImpMDescuento5 = w.ImpMDescuento5;
        },
        [&] { MpNombreEfectivo = w.MpNombreEfectivo; },
        [&] { MpNombreTarjeta = w.MpNombreTarjeta; },
        [&] { PIvaComputable = w.IvaComputable; },
    };
    for (const auto& lee : lecturas)
        if (!paso(lee))
            return;
}

// ---------------------------------------------------------------- amount queries

Currency clsTotales::ObtieneImporte(GrillaTexto* g1, GrillaTexto* g2, GrillaTexto* g3, const QString& CondIVACliente,
                                    const QString& Letra, const QString& IDPercIB, const QString& IdPercIVA,
                                    bool ExIvaServicios, bool ExIvaArticulos, bool ExIvaOtros)
{
    ArgsTotalizar a{g1, g2, g3, CondIVACliente, Letra, ExIvaServicios, ExIvaArticulos, ExIvaOtros, false,
                    QStringLiteral("NOENVIADO"), QString(), true, IDPercIB, IdPercIVA, false, QString(), QString(),
                    false};
    Totalizar(a);
    return mTotal;
}

Currency clsTotales::ObtieneImporteNeto(GrillaTexto* g1, GrillaTexto* g2, GrillaTexto* g3,
                                        const QString& CondIVACliente, const QString& Letra, const QString& IDPercIB,
                                        const QString& IdPercIVA, bool ExIvaServicios, bool ExIvaArticulos,
                                        bool ExIvaOtros)
{
    ObtieneImporte(g1, g2, g3, CondIVACliente, Letra, IDPercIB, IdPercIVA, ExIvaServicios, ExIvaArticulos,
                   ExIvaOtros);
    return mNetoGravado + mNetoNoGravado;
}
