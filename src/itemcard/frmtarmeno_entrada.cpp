// The operator in the card's entry controls: focus, advance keys, what a
// typed character becomes, the pending validation on leaving, the title,
// the flag boxes, the coefficient boxes and the days-to-expiry box.  The
// rules are the item window's (EntradaArticulo) under the card's profile.
#include "itemcard/frmtarmeno.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTabWidget>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "item/comandosarticulo.h"
#include "item/entradaarticulo.h"
#include "item/grabacionarticulo.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/teclas.h"

using namespace Qt::StringLiterals;
namespace EA = EntradaArticulo;

namespace {

// The box's pending-validation mark ("CausesValidation").
constexpr const char* kPendiente = VentanaComun::kValidacionPendiente;
// The description the card put the cursor into after a new item's code:
// left untouched, it is asked for by the save, not on leaving it.
constexpr const char* kPuestoPorLaFicha = "PuestoPorLaFicha";
// The code box's own tip, given back when the code fits.
constexpr const char* kTipCodigo = "TipCodigo";

}  // namespace

void frmTarmeno::txtFields_GotFocus(int Index)
{
    VentanaComun::FocoEnCaja(*this, txtFields[Index], Index, true, mControlActivo, UtilVel1, chkCosto);
}

void frmTarmeno::txtFields_KeyDown(int Index, int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (Index < 0 || Index >= kCajas)
        return;
    QLineEdit* caja = txtFields[Index];
    // A box validated by its key is not validated again when left.
    VentanaComun::TeclaEnCaja(caja, KeyCode, *this, BusquedaCodigo1, UtilVel1, [this, caja] {
        caja->setProperty(kPendiente, false);
        caja->setProperty(kPuestoPorLaFicha, false);
        CampoValida(caja);
    });
}

void frmTarmeno::txtFields_KeyPress(int Index, int& KeyAscii)
{
    QLineEdit* caja = txtFields[Index];
    KeyAscii = EA::TeclaCampo(Controles::DataField(caja), caja->text(), KeyAscii, Controles::SeparadorDecimal(),
                              [caja](int c) { return Controles::FiltraTecla(caja, c); }, perfil());
}

// A key down in a box: its key handling, then what the typed character
// becomes.  True when the box must not see the key.
bool frmTarmeno::TeclaEnCaja(int indice, QKeyEvent* k)
{
    int codigo = Teclas::codigoTecla(k);
    if (codigo != 0)
        txtFields_KeyDown(indice, codigo, Teclas::estadoShift(k->modifiers()));
    const int tecleado = Teclas::caracterTecla(k);
    // Enter makes a new line in the notes and goes into no other box.
    if (tecleado == 13)
        return !perfil().esNotas(Controles::DataField(txtFields[indice]));
    if (tecleado < 32)
        return false;
    int ascii = tecleado;
    txtFields_KeyPress(indice, ascii);
    if (ascii == tecleado)
        return false;
    if (ascii != 0)
        txtFields[indice]->insert(QString(QChar(ascii)));
    return true;
}

void frmTarmeno::txtFields_Change(int Index)
{
    if (Index == 0)
        MuestraInicioCodigo();
    if (Index == 1)
        lbltitulo->setText(EA::TituloArticulo(txtFields[0]->text(), txtFields[1]->text(), perfil()));
}

// Leaving a box that no advance key validated since it got the focus
// validates it once; the move itself is never refused.  A box left because
// the card locked it is not validated, nor one left for the code search
// box laid under it (its choice comes back with Enter).  While the card
// saves (its own check, the save, the clearing after it) a box left is not
// validated either: the check validates every box itself.  Nor is a box
// of a card that holds no item.
void frmTarmeno::txtFields_Validate(int Index)
{
    QLineEdit* caja = txtFields[Index];
    if (perfil().esNotas(Controles::DataField(caja)) || !caja->property(kPendiente).toBool() || !caja->isEnabled()
        || mGrabando)
        return;
    // A card cleared after a save or a deletion holds no item: only the code
    // box has something to validate.
    if (Index != 0 && !mAlta && !mModificacion)
        return;
    if (caja->property(kPuestoPorLaFicha).toBool()) {
        caja->setProperty(kPuestoPorLaFicha, false);
        if (!caja->isModified())
            return;
    }
    const QWidget* destino = QApplication::focusWidget();
    if (destino && (destino == BusquedaCodigo1 || BusquedaCodigo1->isAncestorOf(destino)))
        return;
    caja->setProperty(kPendiente, false);
    mSaliendoDeCaja = true;
    struct Fin {
        bool& b;
        ~Fin() { b = false; }
    } fin{mSaliendoDeCaja};
    CampoValida(caja);
}

void frmTarmeno::txtFields_LostFocus(int Index)
{
    VentanaComun::FocoEnCaja(*this, txtFields[Index], Index, false, mControlActivo, UtilVel1, chkCosto);
    if (Index == 0) {
        txtFields[0]->setCursorPosition(0);
        MuestraInicioCodigo();
    }
}

// A code longer than its box (up to 25 characters) shows from its first
// character while the clerk is not typing in it, and the box's tip gives
// it whole.
void frmTarmeno::MuestraInicioCodigo()
{
    QLineEdit* caja = txtFields[0];
    if (!caja->property(kTipCodigo).isValid())
        caja->setProperty(kTipCodigo, caja->toolTip());
    // Only a code the card wrote (not one being typed) is shown from its
    // start: typing goes on where the clerk's cursor is.
    if (!caja->hasFocus() && !caja->isModified())
        caja->setCursorPosition(0);
    const QString codigo = caja->text().trimmed();
    const QMargins m = caja->textMargins();
    const int lugar = caja->contentsRect().width() - m.left() - m.right() - 4;
    caja->setToolTip(caja->fontMetrics().horizontalAdvance(codigo) > lugar ? codigo
                                                                          : caja->property(kTipCodigo).toString());
}

void frmTarmeno::ChkFields_Click(int Index)
{
    QCheckBox* k = ChkFields[Index];
    const EA::EfectoCheck e = EA::AlCambiarCheck(Controles::DataField(k), k->isChecked(), perfil());
    SSTab3->setTabEnabled(1, Chk(EA::kCheckTalle)->isChecked());
    SSTab3->setTabEnabled(2, Chk(u"PideMedidas"_s)->isChecked());
    for (const QString& campo : e.desmarcar)
        if (QCheckBox* otro = Chk(campo))
            otro->setChecked(false);
    if (e.pestana)
        SSTab3->setCurrentIndex(*e.pestana);
    const bool sinMedidas = !Chk(u"PideMedidas"_s)->isChecked();
    Chk(u"Perecedero"_s)->setVisible(sinMedidas);
    TxtDiasCaducidad->setVisible(sinMedidas);
}

void frmTarmeno::Coeficiente_Foco(QLineEdit* caja, bool entra)
{
    VentanaComun::FocoCoeficiente(caja, entra, UtilVel1);
}

void frmTarmeno::Coeficiente_KeyDown(QLineEdit* caja, int& KeyCode)
{
    if (Controles::EsTeclaDeAvance(KeyCode)) {
        CampoValida(caja);
        if (!mError)
            Controles::AvanzaFoco(KeyCode, caja);
    }
    if (caja->objectName() == "TxtCoeficiente"_L1)
        UtilVel1->setConsultaEnabled(false);
}

// A count of 0 (or no number) is emptied: black while typing, dark grey
// when left.
void frmTarmeno::TxtDiasCaducidad_Foco(bool entra)
{
    VentanaComun::FocoDiasCaducidad(TxtDiasCaducidad, entra);
}

bool frmTarmeno::hayEdicion()
{
    return GrabacionArticulo::HayEdicion(mSinEditar, campos(), *this, codigoMoneda());
}

void frmTarmeno::vuelveAEditar()
{
    // The box the clerk was in (a click on a button took the focus).
    QWidget* caja = mControlActivo;
    if (caja && caja->isVisible() && caja->isEnabled()) {
        caja->setFocus();
        if (auto* t = qobject_cast<QLineEdit*>(caja))
            t->selectAll();
    }
}

bool frmTarmeno::CampoValida(QWidget* campo)
{
    // An accepted code: what is shown now is the stored item (the save
    // writes only what differs from it), and the lists that hold it.
    return VentanaComun::CampoValida(
        *this, *this, campo, [this](const ControlValidado& c) { return validacion_->CampoValida(c); },
        [this, campo] {
            if (campo == txtFields[0] && mModificacion && !mGrabando)
                RecuerdaMostrado();
            // The prices shown are the stored ones: none typed yet.
            if (campo == txtFields[0] && !mGrabando)
                mPreciosTecleados.clear();
            if (campo == txtFields[0] && (mModificacion || mAlta) && !mGrabando) {
                CargaListas();
                mSinEditar = GrabacionArticulo::SinEditar(campos(), *this, codigoMoneda());
            }
            // The code box was locked under the cursor: the cursor goes on
            // to the description, as in the item window, so that the clerk
            // types on at once.  A new item's description is asked for when
            // the clerk has typed in it, or by the save: not for passing by.
            if (campo == txtFields[0] && (mModificacion || mAlta) && !mGrabando
                && !qobject_cast<QLineEdit*>(QApplication::focusWidget()) && txtFields[1]->isEnabled()
                && txtFields[1]->isVisible()) {
                if (mAlta) {
                    txtFields[1]->setModified(false);
                    txtFields[1]->setProperty(kPuestoPorLaFicha, true);
                }
                txtFields[1]->setFocus();
            }
        },
        mSaliendoDeCaja);
}
