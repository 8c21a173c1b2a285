// Document totals: the totals window's dialogue (what it is shown, the discount right, what is read back).

#include "core/modglobal.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "pricing/clstotales.h"
#include "pricing/clstotales_comun.h"
#include "pricing/pasos.h"
#include "pricing/precios.h"

using Precios::Redondea;
using TotalesComun::hayFila;
using TotalesComun::textoTasa;

namespace {

// A single-precision rate as its own text (at most seven significant digits).
QString textoSimple(float v) { return Vb::CStr(QString::number(double(v), 'g', 7).toDouble()); }

// Rounds by formatting to text and reading it back, so the number equals what that format
// displays.
double redondeaDbl(double v, int decimales)
{
    return Utilidades::TextoADbl(ModGlobal::FmtMoneda(Vb::CStr(v), decimales, 0));
}

}  // namespace

// Copies the calculated totals into the window before it is shown or asked for its results. It
// also changes t: for suppliers, the perceptions held by this object replace the calculated ones.
// The order matters, because the perceptions and the document total are handed over from t at the
// end.
void clsTotales::EscribeVentana(const ArgsTotalizar& a, TotalesDocumento& t, bool existente)
{
    FrmMvVentasTotales& w = totales();
    // Most amounts are rounded to these decimals; those passed with -1 do not follow them.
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
    // An existing document shows the rates this object already holds as text; otherwise they are
    // written out from the calculated totals.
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
    // The amounts for services, supplies and others go over without rounding here.
    w.pImporteIvaServicios = t.TotalIvaServicios;
    w.pNetoGravadoServicios = t.TotalNetoGravadoServicios;
    w.pNetoNOGravadoServicios = t.TotalNetoNOGravadoServicios;
    w.pImporteIvaInsumos = t.TotalIvaInsumos;
    w.pNetoGravadoInsumos = t.TotalNetoGravadoInsumos;
    w.pNetoNOGravadoInsumos = t.TotalNetoNOGravadoInsumos;
    // This amount is also kept in the object, since LeeVentana does not read it back.
    mNetoNOGravadoInsumos = t.TotalNetoNOGravadoInsumos;
    w.pImporteIvaOtrosC = t.TotalIvaOtrosC;
    w.pNetoGravadoOtrosC = t.TotalNetoGravadoOtrosC;
    w.pNetoNOGravadoOtrosC = t.TotalNetoNOGravadoOtrosC;
    // Has to run before the perceptions are copied from t further down; otherwise the window would
    // receive the calculated values instead of the supplier's own.
    if (mEsProveedores) {
        t.TotalPercepcionIB = mPercepcionIBrutos;
        t.TotalPercepcionIVA = mPercepcionIVA;
        w.pPercepcionIVA = mPercepcionIVA;
        w.pPercepcionOTRAS = mPercepcionOTRAS;
    }
    // A negative amount is shown as zero; the member itself is not changed.
    w.pTotalCobrarComanda = mTotalCobrarComanda > Currency() ? mTotalCobrarComanda : Currency();
    // The rate as it is: no trip through a regional text.
    w.pCotizacion = mCotizacion;
    w.pPercepcionIVA = t.TotalPercepcionIVA;
    w.pPercepcionIBrutos = t.TotalPercepcionIB;
    // Taken last, so that t already carries the supplier perceptions.
    AsignaTotalExacto(Redondea(t.TotalDocumento(), -1));
}

// Runs the window stage: prepares and shows the window, or lets it calculate unseen, then reads
// the result if accepted and finally hides or releases it. Aceptar tells the caller the outcome. A
// failed step returns at once, before the window is released.
void clsTotales::EtapaVentana(ArgsTotalizar& a, const TotalesDocumento& t, Precios::Pasos& paso)
{
    if (a.MuestraFormTotales) {
        // The discount right of the logged user.
        if (!ModGlobal::gUsuarioLogeado.isEmpty() && !mEsProveedores) {
            // The right is looked up by user name and applies to sales documents only; for
            // suppliers, or with nobody logged in, the boxes stay as the window set them.
            if (!paso([&] {
                    DB_Dll& db = ModGlobal::gDB();
                    AdoRecordset rs;
                    if (db.ExisteEnTabla(QStringLiteral("TA_Usuarios"), ModGlobal::gUsuarioLogeado,
                                         QStringLiteral("Nombre"), &rs, 8, QString(), true)
                        && hayFila(rs)) {
                        const QVariant derecho = rs.value(QStringLiteral("V_Descuentos"));
                        // A null right changes nothing, whereas a stored value switches all five
                        // boxes on or off.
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
            // A single-precision 21.3 is really 21.299999237; limiting it to seven digits gives
            // 21.3 again. The text box is updated as well, so that it agrees with the property.
            w.pAlicIVA = textoSimple(t.AlicIVA1);
            const int i = w.IndiceControl(QStringLiteral("AlicIVA"));
            if (i >= 0)
                w.TxtFields[size_t(i)].Text = w.pAlicIVA;
        }
        // With the totals hidden, the window's calculation and default payment are run from here.
        // The tab is hidden again afterwards, so it ends hidden whatever those calls did to it.
        if (mOcultarTotales) {
            w.SSTab1TabVisible[0] = false;
            w.CalcularTotales(true, true);
            w.InicializaGrids();
            w.MediosPagoDefault();
            w.SSTab1TabVisible[0] = false;
        }
        w.pTotalCobrarComanda = mTotalCobrarComanda;
        // Comes after the block above, so this amount replaces any total that CalcularTotales may
        // have left.
        w.pTotal = mTotalCobrarComanda;
        w.YaPaso = true;
        w.TcCtrol = a.TcCtrol;
        w.pTipoCpte = a.TcCtrol;
        w.pModoPedido = mModoPedido;
        w.PEnControladorFiscal = PEnControladorFiscal;
        // A card total is accepted without showing the window.
        if (a.TotalizaTarjeta) {
            Aceptar = true;
        } else {
            if (!paso([this] { totales().MuestraModal(); }))
                return;
            // The answer is valid only once the modal call has returned, so this line must stay
            // after it.
            Aceptar = totales().pAcepto;
        }
    } else {
        // Without a visible window nobody can refuse, so the document counts as accepted once the
        // totals are obtained.
        totales().ObtieneTotales(false);
        Aceptar = true;
    }

    // After a refusal nothing is read, and the members keep the values they had before the window.
    if (Aceptar)
        LeeVentana(t, paso);
    // A step that failed inside LeeVentana leaves the window neither hidden nor released.
    if (paso.abandonado())
        return;

    if (a.MuestraFormTotales) {
        if (FrmMvVTotales)
            FrmMvVTotales->Hide();
        // mTienePagos has just been read from the window. With payments entered, the hidden window
        // is kept alive together with its data; otherwise it is destroyed, and the references
        // obtained from totales() must not be used after that.
        if (!mTienePagos)
            FrmMvVTotales.reset();
    } else {
        // The unseen window is released in every case, even if payments were reported.
        FrmMvVTotales.reset();
    }
}

// Copies the window's results into this object, one small step per value, so that a failure stops
// at a known point. Values already read stay changed and the later ones keep their old contents,
// which is why the caller asks paso.abandonado() afterwards. From t it needs only the number of
// decimals.
void clsTotales::LeeVentana(const TotalesDocumento& t, Precios::Pasos& paso)
{
    FrmMvVentasTotales& w = totales();
    const int16_t dl = t.DecimalesLetra;
    const auto letra = [dl](const Currency& v) { return Redondea(v, dl); };
    const auto configurados = [](const Currency& v) { return Redondea(v, -1); };
    // Rounds twice, first with -1 and then to the document's decimals, which can differ from
    // rounding once: going to two decimals and then one, 0.446 becomes 0.45 and then 0.5, while a
    // single rounding gives 0.4.
    const auto dosVeces = [dl](const Currency& v) {
        return Utilidades::TextoACur(ModGlobal::FmtMoneda(ModGlobal::FmtMoneda(Vb::CStr(v), -1, 0), dl, 0));
    };
    // These totals come from the text boxes, so the text is formatted first and then turned into
    // an amount.
    const auto caja = [](const QString& texto) {
        return Utilidades::TextoACur(ModGlobal::FmtMoneda(texto, -1, 0));
    };
    // The steps run in the order of this array. They capture the window and the helpers by
    // reference, so they must not be kept beyond this call.
    const std::function<void()> lecturas[] = {
        [&] { mDescuento = w.pDescuento; },
        [&] { mDescuento1 = w.pDescuento1; },
        [&] { mDescuento2 = w.pDescuento2; },
        [&] { mDescuento3 = w.pDescuento3; },
        [&] {
            // The check box value goes through a text because TextoABool is given one to
            // interpret.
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
            // An empty box is set to 0 in the window too, so the text and the amount read from it
            // agree.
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
            // The five percentages share one step, as do the five amounts after them; a failure
            // inside a group can leave it partly copied.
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
    // The first step that reports false ends the reading.
    for (const auto& lee : lecturas)
        if (!paso(lee))
            return;
}
