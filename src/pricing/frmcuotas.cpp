/*
 * Takes the number of instalments for a card payment, finds the matching plan among those stored
 * for the card account and works out the surcharge and the amount to pay. CampoValida is the
 * centre: a valid instalment count goes through CuotaValida, which highlights the plan, to
 * CalculaRecargo, which fills in the amounts. pRecargoTjt changes meaning on the way: it holds the
 * plan's percentage while the operator works and the surcharge amount once the window is accepted.
 * Entry fields are found by their data field name, not by position.
 */
#include "pricing/frmcuotas.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "core/modglobal_cfg.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"

using Convenciones::Twips;

namespace {
const QString kTituloFrmcuotas = QStringLiteral("Aviso al operador...");

// Function key codes are consecutive, so F2 is one past F1.
constexpr int kF2Frmcuotas = Teclas::vbKeyF1 + 1;

// A control that takes the focus checks the one that leaves it unless it
// says otherwise.
bool causaValidacion(const QWidget* destino)
{
    // With no destination, as when the focus leaves the window, the answer is no. A control that
    // lacks the property gives an invalid value, which counts as yes, so only an explicit false
    // skips the check.
    const QVariant v = destino ? destino->property("CausesValidation") : QVariant(false);
    return !v.isValid() || v.toBool();
}

// All the entry fields share this object name; their index and data field tell them apart. The
// boxes of the plans panel have other names, so the handlers ignore them.
bool esCampo(const QWidget* w) { return w && w->objectName() == QLatin1String("TxtFields"); }
bool es(const QWidget* w, const char* campo)
{
    return Controles::DataField(w).compare(QLatin1String(campo), Qt::CaseInsensitive) == 0;
}

// Runs one step of loading; a step that fails is skipped.
template <class F>
void paso(F&& f)
{
    try {
        f();
    } catch (const ProgramaTerminado&) {
        // Rethrown before the general handler, so that a request to end the program is not skipped
        // like an ordinary failed step.
        throw;
    } catch (const std::exception&) {
    }
}

void pinta(QWidget* w, const QColor& fondo)
{
    QPalette p = w->palette();
    // The disabled group matters most: the plan boxes sit in a disabled panel, and Qt would
    // otherwise draw them greyed out. SlotElegido also reads its colour from that group.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        p.setColor(g, QPalette::Base, fondo);
        p.setColor(g, QPalette::Text, Qt::black);
    }
    w->setPalette(p);
}
}  // namespace

FrmCuotas::FrmCuotas(QWidget* parent) : DialogoVenta(parent)
{
    setObjectName(QStringLiteral("FrmCuotas"));
    setWindowTitle(QStringLiteral("Cobranzas con Tarjetas de Crédito. "));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(Twips(0, 0, 8640, 4200).size());
    setFont(ModGlobal::FuenteSuite(QStringLiteral("Segoe UI"), 9));
    // Needed for F2: Form_KeyDown is called only when this is set.
    KeyPreview = true;

    // The plans panel: shown, never focused.
    FrmBillete = new QFrame(this);
    FrmBillete->setObjectName(QStringLiteral("FrmBillete"));
    FrmBillete->setFrameStyle(QFrame::Box | QFrame::Plain);
    FrmBillete->setGeometry(Twips(120, 120, 8400, 1935));
    // Disabling the frame disables every box created inside it, so the plans cannot be focused or
    // edited.
    FrmBillete->setEnabled(false);
    {
        // Disabled so that nothing in it takes the focus, yet legible.
        QPalette p = FrmBillete->palette();
        p.setColor(QPalette::Disabled, QPalette::WindowText, Qt::black);
        FrmBillete->setPalette(p);
    }
    LBLTARJETA = new QLabel(QStringLiteral("TARJETA DE CREDITO"), FrmBillete);
    LBLTARJETA->setObjectName(QStringLiteral("LBLTARJETA"));
    LBLTARJETA->setGeometry(Twips(120, 60, 8160, 255));
    QFont negrita = font();
    negrita.setBold(true);
    LBLTARJETA->setFont(negrita);
    // Captions for the two rows of plans, 780 twips apart; the offsets must match those used for
    // the boxes in the next loop.
    for (int bloque = 0; bloque < 2; ++bloque) {
        const int arriba = 360 + bloque * 780;
        auto* lc = new QLabel(QStringLiteral("CUOTAS"), FrmBillete);
        lc->setGeometry(Twips(120, arriba + 30, 960, 255));
        auto* lr = new QLabel(QStringLiteral("RECARGO"), FrmBillete);
        lr->setGeometry(Twips(120, arriba + 330, 960, 255));
    }
    // Twelve plans to a row, 600 twips apart. Plan 13 falls in the second row (13 / 12 = 1),
    // second column (13 % 12 = 1): x is 1740, its instalments box is at 1140 and its surcharge box
    // at 1440.
    for (int i = 0; i < CuotasTarjeta::kPlanes; ++i) {
        const int bloque = i / 12;
        const int x = 1140 + (i % 12) * 600;
        const int arriba = 360 + bloque * 780;
        auto caja = [&](const char* nombre, int y) {
            auto* e = new QLineEdit(FrmBillete);
            e->setObjectName(QString::fromLatin1(nombre));
            Controles::setIndex(e, i);
            e->setGeometry(Twips(x, y, 570, 285));
            e->setAlignment(Qt::AlignCenter);
            pinta(e, Qt::white);
            return e;
        };
        TxtBilletes << caja("TxtBilletes", arriba);
        TxtCantidad << caja("TxtCantidad", arriba + 300);
    }

    // The entry fields, created in the order of tabs.
    struct Def {
        // indice is the place in TxtFields and campo the name Campo looks up. A largo of 0 sets no
        // length limit. entrada false makes a display-only field, and negrita selects the left
        // column, with a bold caption and a right-aligned value.
        int indice;
        const char* campo;
        const char* etiqueta;
        int x, y, ancho, largo;
        bool entrada, negrita;
    };
    const Def defs[] = {
        {0, "CUOTAS", "INGRESE LA CANTIDAD DE CUOTAS   ", 3660, 2160, 1080, 0, true, true},
        {1, "IMPORTE", "IMPORTE A PAGAR   ", 3660, 2520, 1080, 0, true, true},
        {4, "SOCIO", "Tarjeta Nº", 5940, 2160, 2520, 20, true, false},
        {5, "CUPONNRO", "Cupón Nº", 5940, 2520, 2520, 20, true, false},
        {6, "AUTORIZACION", "Autorización", 5940, 2880, 2520, 20, true, false},
        {2, "RECARGO", "IMPORTE RECARGO   ", 3660, 2880, 1080, 0, false, true},
        {7, "PERCEPCIONES", "Percepciones", 3660, 3240, 1080, 0, false, true},
        {3, "TOTAL", "Importe Total Comprobante   ", 3660, 3600, 1080, 0, false, true},
    };
    // The table runs in tab order, not in index order, so each field is stored at its own index:
    // SOCIO is the third row but goes to position 4. The list is sized beforehand to hold indices
    // 0 to 7, so a new field with a higher index needs a larger one.
    QList<QWidget*> porIndice(8, nullptr);
    for (const Def& d : defs) {
        auto* etiqueta = new QLabel(QString::fromUtf8(d.etiqueta), this);
        if (d.negrita) {
            etiqueta->setGeometry(Twips(0, d.y + 30, 3600, 255));
            etiqueta->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            etiqueta->setFont(negrita);
        } else {
            etiqueta->setGeometry(Twips(4860, d.y + 30, 1035, 255));
        }
        auto* e = new QLineEdit(this);
        e->setObjectName(QStringLiteral("TxtFields"));
        Controles::setIndex(e, d.indice);
        Controles::setDataField(e, QString::fromLatin1(d.campo));
        e->setGeometry(Twips(d.x, d.y, d.ancho, 315));
        if (d.largo > 0)
            e->setMaxLength(d.largo);
        if (d.negrita)
            e->setAlignment(Qt::AlignRight);
        // The surcharge, the perceptions and the total are filled in by code and stay disabled.
        e->setEnabled(d.entrada);
        etiqueta->setBuddy(e);
        ColoresFoco(e, false);
        porIndice[d.indice] = e;
    }
    TxtFields = porIndice;

    CmdAceptar = new QPushButton(QStringLiteral("Aceptar"), this);
    CmdAceptar->setObjectName(QStringLiteral("CmdAceptar"));
    CmdAceptar->setToolTip(QStringLiteral("Aceptar"));
    CmdAceptar->setGeometry(Twips(4800, 3420, 1695, 480));
    CmdCancelar = new QPushButton(QStringLiteral("[ESC] Cancelar"), this);
    CmdCancelar->setObjectName(QStringLiteral("CmdCancelar"));
    CmdCancelar->setToolTip(QStringLiteral("Cancelar"));
    CmdCancelar->setGeometry(Twips(6645, 3420, 1815, 480));
    for (QPushButton* b : {CmdAceptar, CmdCancelar}) {
        b->setAutoDefault(false);   // Enter presses only the focused button
        b->setDefault(false);
    }
    connect(CmdAceptar, &QPushButton::clicked, this, &FrmCuotas::CmdAceptar_Click);
    connect(CmdCancelar, &QPushButton::clicked, this, &FrmCuotas::CmdCancelar_Click);
    // Must follow the creation of all controls, since only those that exist by now are watched.
    VigilaControles();
}

FrmCuotas::~FrmCuotas() { Form_Unload(); }

QLineEdit* FrmCuotas::Campo(const QString& dataField) const
{
    // Returns null for an unknown name. The callers here use the result without testing it, so the
    // names they pass must stay in step with the table in the constructor.
    const int i = Controles::IndiceControl(dataField, TxtFields);
    return i < 0 ? nullptr : static_cast<QLineEdit*>(TxtFields.value(i));
}

bool FrmCuotas::SlotElegido(int slot) const
{
    // The chosen plan is not stored anywhere else: it is the slot whose box is yellow. The colour
    // must therefore stay the same as the one CuotaValida paints. A slot outside the list gives
    // false.
    return TxtBilletes.value(slot) && TxtBilletes[slot]->palette().color(QPalette::Disabled, QPalette::Base) == QColor(Qt::yellow);
}

void FrmCuotas::Form_Load()
{
    // Each part of the loading is its own step, so a failure in one, such as reading the plans,
    // does not keep the totals or the setting from being loaded.
    paso([this] { Utilidades::PreparaFormulario(this, 0); });
    paso([this] { LBLTARJETA->setText(QStringLiteral("TARJETA DE CREDITO ") + pCuenta); });
    paso([this] { CargarCuotas(); });
    paso([this] {
        Campo(QStringLiteral("TOTAL"))->setText(Vb::CStr(pTotalTjt));
        Campo(QStringLiteral("PERCEPCIONES"))->setText(Vb::CStr(pTotalPer));
    });
    paso([this] {
        // Only "SI", in any mix of case, turns the option on; any other value, or none, leaves it
        // off. CalculaRecargo passes it on when it works out the base of the surcharge.
        mNoIncluirPercepcion = ModGlobal::Cfg(QStringLiteral("NoIncluirPercepcionEnCoefTJT"))
                                   .compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
    });
    paso([this] { ModGlobal::AplicaEstiloFormulario(this, true, -1); });
    Campo(QStringLiteral("CUOTAS"))->setFocus();
}

void FrmCuotas::Form_Unload()
{
    // Leaving by the close box counts as a cancel: no surcharge and not accepted. The destructor
    // runs this too, so a caller has to read the outputs before deleting the window.
    pRecargoTjt = Currency();
    pAceptar = false;
}

void FrmCuotas::CargarCuotas()
{
    const QString sql = QStringLiteral("SELECT * FROM TA_MONEDAS_BILLETE WHERE CUENTA = ")
                        + DB_Dll::SQLValue(pCuenta, QStringLiteral("'")) + QStringLiteral(" ORDER BY DENOMINACION ");
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    QList<CuotasTarjeta::Plan> filas;
    // The panel has a fixed number of slots, so reading stops when they are full and further rows
    // are ignored.
    for (; !rs.EOF_() && filas.size() < CuotasTarjeta::kPlanes; rs.MoveNext()) {
        bool nulo = false;
        // A null surcharge is shown as an empty box, which keeps it distinct from a plan whose
        // surcharge is zero.
        const Currency recargo = rs.moneda(QStringLiteral("Recargo"), &nulo);
        filas.append({Utilidades::ValorCampoTexto(rs.value(QStringLiteral("Denominacion"))),
                      nulo ? QString() : Vb::CStr(recargo)});
    }
    planes_.Carga(filas);
    MuestraPlanes();
}

void FrmCuotas::MuestraPlanes()
{
    // Goes through every slot, not just the loaded ones, so boxes beyond the last plan are
    // rewritten as well.
    for (int i = 0; i < CuotasTarjeta::kPlanes; ++i) {
        TxtBilletes[i]->setText(planes_.planes[size_t(i)].cuotas);
        TxtCantidad[i]->setText(planes_.planes[size_t(i)].recargo);
    }
}

void FrmCuotas::PintaSlot(int slot, const QColor& color)
{
    pinta(TxtBilletes[slot], color);
    pinta(TxtCantidad[slot], color);
}

bool FrmCuotas::CuotaValida()
{
    const int cuotas = CuotasTarjeta::Cuotas(Campo(QStringLiteral("CUOTAS"))->text());
    // All slots go back to white before the search, so at most one is ever highlighted and a count
    // without a plan leaves none. In that case the percentage and the amounts are not touched.
    for (int i = 0; i < CuotasTarjeta::kPlanes; ++i)
        PintaSlot(i, Qt::white);
    const int slot = planes_.Elige(cuotas);
    if (slot < 0)
        return false;
    PintaSlot(slot, Qt::yellow);
    // The percentage has to be stored before CalculaRecargo runs, because that method reads it
    // from this member.
    pRecargoTjt = planes_.Porcentaje(slot);
    CalculaRecargo();
    return true;
}

void FrmCuotas::CalculaRecargo()
{
    // The base comes from the total, the perceptions and the setting read in Form_Load.
    const Currency base = CuotasTarjeta::Base(pTotalTjt, pTotalPer, mNoIncluirPercepcion);
    QLineEdit* recargo = Campo(QStringLiteral("RECARGO"));
    recargo->setText(CuotasTarjeta::Recargo(base, pRecargoTjt));
    // Works from the surcharge text just written, so the amount to pay agrees with the surcharge
    // on screen. It replaces whatever was in the amount field, so validating the instalments again
    // discards an amount typed by hand.
    Campo(QStringLiteral("IMPORTE"))->setText(CuotasTarjeta::ImporteAPagar(pTotalTjt, recargo->text()));
}

void FrmCuotas::CampoValida(QWidget* campo)
{
    // mError is the result the key handler reads to decide whether the focus may move on. It
    // starts as false, and fields other than the amount and the instalments pass without a check.
    mError = false;
    if (!campo)
        return;
    QString mensaje;
    // A local type that serves only as the signal to abandon the step. When it arrives below, the
    // method returns with mError still false, so a failure that ended this way does not hold the
    // operator in the field.
    struct Fin {};
    try {
        ModGlobal::EjecutaPaso<Fin>(
            [&] {
                // Cleared inside the step so that, if the step is run again, no message from an
                // earlier run remains.
                mensaje.clear();
                const QString texto = Texto(campo);
                if (es(campo, "IMPORTE")) {
                    QLineEdit* recargo = Campo(QStringLiteral("RECARGO"));
                    const auto c = CuotasTarjeta::ControlaImporte(Utilidades::TextoACur(texto),
                                                                  Utilidades::TextoACur(recargo->text()), pTotalTjt,
                                                                  pTotalPer, pRecargoTjt);
                    mensaje = c.mensaje;
                    // The check may supply a corrected surcharge, with or without a message; the
                    // field is rewritten only when one is given.
                    if (c.recargo)
                        recargo->setText(*c.recargo);
                } else if (es(campo, "CUOTAS")) {
                    // Two different rejections: 0 instalments gets the greater-than-zero message,
                    // while 7 with no plan for 7 gets the incorrect-count one. A count that passes
                    // has already had its surcharge calculated by CuotaValida.
                    if (Utilidades::TextoACur(texto) <= Currency())
                        mensaje = CuotasTarjeta::kMayorACero;
                    else if (!CuotaValida())
                        mensaje = CuotasTarjeta::kCuotasIncorrecto;
                }
            },
            [this](long numero, const QString& descripcion) {
                return ModGlobal::gDB().TratamientoErrores(numero, descripcion, objectName(), 18,
                                                           QStringLiteral("CAMPO_VALIDA"));
            });
    } catch (const Fin&) {
        return;
    }
    if (!mensaje.isEmpty()) {
        // Set before the message box opens, so the flag is already right if showing the box
        // triggers other handlers.
        mError = true;
        operador().msgBox(mensaje, Msg::Critical, kTituloFrmcuotas);
    }
}

void FrmCuotas::CmdAceptar_Click()
{
    QLineEdit* importe = Campo(QStringLiteral("IMPORTE"));
    QLineEdit* recargo = Campo(QStringLiteral("RECARGO"));
    Currency s;
    try {
        // Read inside the try and kept in a local, so a text that cannot be converted is reported
        // and the window stays open with its outputs unchanged.
        s = Utilidades::TextoACur(recargo->text());
        // An amount typed and left with the mouse was never checked.
        if (!importe->text().trimmed().isEmpty()) {
            // An empty amount skips this check. A rejected one puts the focus back on its field
            // and keeps the window open.
            const QString mensaje = CuotasTarjeta::RechazoImporte(Utilidades::TextoACur(importe->text()), s, pTotalTjt);
            if (!mensaje.isEmpty()) {
                operador().msgBox(mensaje, Msg::Critical, kTituloFrmcuotas);
                importe->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    } catch (const std::exception& e) {
        ModGlobal::gDB().TratamientoErrores(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e), objectName(),
                                            int(Msg::OkOnly) | int(Msg::Critical), QStringLiteral("CmdAceptar_Click"));
        return;
    }
    pAceptar = true;
    // From here on pRecargoTjt is the surcharge in money, no longer the plan's percentage, and
    // that is what the caller reads after an accept.
    pRecargoTjt = s;
    setResult(Accepted);
    hide();
}

void FrmCuotas::CmdCancelar_Click()
{
    // Needed because choosing a plan already stored its percentage here; without the reset the
    // caller would find it after a cancel.
    pRecargoTjt = Currency();
    pAceptar = false;
    setResult(Rejected);
    hide();
}

void FrmCuotas::Form_KeyDown(int& keyCode, int)
{
    if (keyCode == kF2Frmcuotas) {
        // Cancelled before accepting, so the focused field never receives the F2.
        keyCode = 0;
        CmdAceptar_Click();
    }
}

void FrmCuotas::Control_KeyDown(QWidget* control, int& keyCode, int)
{
    // Only advance keys in the entry fields are handled here; others continue to the control as
    // usual.
    if (!esCampo(control) || !Controles::EsTeclaDeAvance(keyCode))
        return;
    CampoValida(control);
    // Switched off before the focus moves: AvanzaFoco makes the field lose the focus, and
    // Control_LostFocus would otherwise check it a second time.
    control->setProperty("ValidaAlSalir", false);
    if (!mError)
        Controles::AvanzaFoco(keyCode, control);
    // The key is cancelled on success too, since the focus has already been moved here and the
    // control must not act on it again.
    keyCode = 0;
}

void FrmCuotas::Control_KeyPress(QWidget* control, int& keyAscii)
{
    // The character the filter returns takes the place of the typed one, before it is inserted.
    if (esCampo(control))
        keyAscii = Controles::FiltraTecla(control, keyAscii);
}

void FrmCuotas::Control_GotFocus(QWidget* control)
{
    if (!esCampo(control))
        return;
    // Arms the check for when the field is left. An advance key disarms it again after doing the
    // check itself.
    control->setProperty("ValidaAlSalir", true);
    ColoresFoco(control, true);
}

void FrmCuotas::Control_LostFocus(QWidget* control, QWidget* destino)
{
    if (!esCampo(control))
        return;
    // Left by the mouse or Tab: checked unless it is the amount to pay
    // (that one only by an advance key, and again on accept); the focus
    // moves on whatever the outcome.
    if (control->property("ValidaAlSalir").toBool() && causaValidacion(destino) && !es(control, "IMPORTE"))
        CampoValida(control);
    // Disarmed whichever way the field was left; the next time it gets the focus the check is
    // armed again.
    control->setProperty("ValidaAlSalir", false);
    ColoresFoco(control, false);
}
