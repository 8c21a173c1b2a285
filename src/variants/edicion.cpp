// Editing the children's grid in place: the floating editor over the
// current cell, its keys and the grid's own keys, the web flag's double
// click, Delete (the child suspended) and the barcode check.
#include "variants/frmarttalles.h"

#include <QApplication>
#include <QLineEdit>

#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"
#include "ui/dll_display.h"
#include "ui/msgboxtemporal.h"
#include "variants/grabacionvariantes.h"

using namespace FilasVariantes;
using EdicionRejillas::AccionRejilla;

namespace {

struct Sale {};

// A step under the error dialog with the routine's label; error 5 is
// passed over when `pasaCinco`.
template <typename F>
void paso(const QString& rutina, bool pasaCinco, F&& f)
{
    ModGlobal::EjecutaPaso<Sale>(std::forward<F>(f), [&](long numero, const QString& descripcion) {
        if (pasaCinco && numero == 5)
            return int(Msg::Ignore);
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, rutina);
    });
}

template <typename F>
void bajoDialogo(const QString& rutina, bool pasaCinco, F&& f)
{
    try {
        paso(rutina, pasaCinco, std::forward<F>(f));
    } catch (const Sale&) {
    }
}

}  // namespace

EdicionRejillas::Rejilla frmArtTalles::rejilla() const
{
    return usaProcedencia() ? EdicionRejillas::Rejilla::VariantesProcedencia
                            : EdicionRejillas::Rejilla::VariantesCodigo;
}

void frmArtTalles::TextPropiedades(QLineEdit*, int) {}

void frmArtTalles::MsflexGridEdt(int KeyAscii)
{
    FlexGrid* g = MSFlexGrid1;
    if (!EdicionRejillas::Editable(rejilla(), g->Row(), g->Col()))
        return;
    const QModelIndex celda = g->model()->index(g->Row(), g->Col());
    // A cell below the visible rows comes into view first.
    g->scrollTo(celda);
    QRect r = g->visualRect(celda);
    r.translate(g->geometry().topLeft() + g->viewport()->geometry().topLeft());
    txtEdit->setGeometry(r);
    // A character typed opens the editor holding it: a change like any
    // other typed in the editor.
    if (KeyAscii > 32)
        mGrillaModificada = true;
    txtEdit->setText(EdicionRejillas::TextoApertura(KeyAscii, g->Text()));
    txtEdit->setCursorPosition(int(txtEdit->text().size()));
    TextPropiedades(txtEdit, g->Col());
    if (!edicion_) {
        edicion_ = std::make_unique<EdicionCelda>(txtEdit, g, [this](int fila, int col, const QString& t) {
            FlexGrid* grilla = MSFlexGrid1;
            if (fila >= grilla->Rows() || col >= grilla->Cols())
                return;
            grilla->setTextMatrix(fila, col, t);
            if (col == kColWeb)
                pintaCeldaWeb(fila);
            if (usaProcedencia())
                actualizaProcedenciaFila(*grilla, fila, contexto());
        });
        // A click on another control of the window ends the edit there.
        edicion_->DejaAlPerderFoco([this] { return entraCelda(); });
    }
    edicion_->Abre(g->Row(), g->Col(), g->Text());
    txtEdit->show();
    txtEdit->raise();
    txtEdit->setFocus();
    mControlActivo = txtEdit;
}

bool frmArtTalles::entraCelda()
{
    // A barcode is checked before it is written.
    if (edicion_->Col() == kColBarra && !validarCodigoBarra(txtEdit->text(), false))
        return false;
    mGrillaModificada = true;
    return true;
}

bool frmArtTalles::confirmaEditor()
{
    if (!edicion_ || !edicion_->Abierta()) {
        txtEdit->hide();
        return true;
    }
    return edicion_->Deja([this] { return entraCelda(); }) != EdicionCelda::Fin::Rechazada;
}

void frmArtTalles::MSFlexGrid1_LeaveCell() { confirmaEditor(); }

void frmArtTalles::MSFlexGrid1_EnterCell()
{
    mControlActivo = txtEdit;
    TextPropiedades(txtEdit, MSFlexGrid1->Col());
    if (txtEdit->isHidden())
        txtEdit->clear();
}

void frmArtTalles::MSFlexGrid1_GotFocus()
{
    mControlActivo = txtEdit;
    TextPropiedades(txtEdit, MSFlexGrid1->Col());
    confirmaEditor();
}

void frmArtTalles::MSFlexGrid1_KeyDown(int& KeyCode, int)
{
    switch (EdicionRejillas::TeclaRejilla(rejilla(), KeyCode)) {
    case AccionRejilla::Nada:
        break;
    default:
        MsflexKey(KeyCode);
        KeyCode = 0;
        break;
    }
    mControlActivo = txtEdit;
    TextPropiedades(txtEdit, MSFlexGrid1->Col());
}

void frmArtTalles::MSFlexGrid1_KeyPress(int& KeyAscii)
{
    MsflexGridEdt(KeyAscii);
    KeyAscii = 0;
}

void frmArtTalles::MsflexKey(int KeyCode)
{
    FlexGrid* g = MSFlexGrid1;
    bajoDialogo(QStringLiteral("MSFlexGrid1_KeyDown"), false, [&] {
        switch (EdicionRejillas::TeclaRejilla(rejilla(), KeyCode)) {
        case AccionRejilla::QuitarFila: {
            const int fila = g->Row();
            const QString codigo = g->TextMatrix(fila, kColCodigo).trimmed();
            if (g->Rows() <= 2 || fila < 1 || codigo.isEmpty())
                return;
            // A stored child of this parent is suspended, here and on the
            // points of sale, once the operator says so; any other row (a
            // combination not saved yet, an item brought from the search
            // panel) only leaves the grid.
            bool leido = true;
            if (catalogo_.esHijo(pCodArtPadre, usaProcedencia(), codigo, &leido)) {
                if (operador().msgBox(QStringLiteral("Desea suspender el articulo ") + codigo + QStringLiteral("?"),
                                      int(Msg::YesNo) | int(Msg::Question) | int(Msg::DefaultButton2),
                                      QStringLiteral("Aviso"))
                    != Msg::Yes)
                    return;
                QString error;
                ModGruposEmp::AvisoReplicacion aviso;
                const bool ok = SuspensionVariantes::suspende(catalogo_.db(), {codigo}, &error, true);
                muestraPendientes(aviso);
                if (!ok) {
                    if (!error.isEmpty())
                        MsgBoxTemporal::MensajeTemporal(error, 16, QStringLiteral("Aviso"), 0);
                    return;
                }
            } else if (!leido) {
                return;
            }
            g->RemoveItem(fila);
            g->setRow(std::min(fila, g->Rows() - 1));
            return;
        }
        case AccionRejilla::AgregarFila:
            g->AddItem(QString(g->Cols() - 1, u'\t'), std::max(g->Row(), 1));
            return;
        case AccionRejilla::Avanzar:
            Controles::AvanzaFoco(Teclas::vbKeyTab, g);
            return;
        default:
            return;
        }
    });
}

void frmArtTalles::MSFlexGrid1_DblClick()
{
    FlexGrid* g = MSFlexGrid1;
    const int fila = g->Row();
    if (fila < 1 || g->CellBackColor() == kRojo)
        return;
    if (!usaProcedencia() && g->TextMatrix(fila, kColCodigo).trimmed().isEmpty())
        return;
    if (g->Col() != kColWeb) {
        MsflexGridEdt(Teclas::vbKeySpace);
        return;
    }
    g->setText(normalizaSiNo(g->Text()) == QLatin1String("SI") ? QStringLiteral("NO") : QStringLiteral("SI"));
    pintaCeldaWeb(fila);
    mGrillaModificada = true;
}

void frmArtTalles::txtEdit_GotFocus()
{
    mControlActivo = txtEdit;
    TextPropiedades(mControlActivo, MSFlexGrid1->Col());
}

void frmArtTalles::txtEdit_KeyDown(int& KeyCode, int)
{
    if (KeyCode == 116) {
        consultaCelda();
        KeyCode = 0;
        return;
    }
    // Enter and Tab leave the cell, as do Esc and the arrows up and down:
    // Esc drops the edit; the others end it through the one cell edit and
    // move on (Enter alone keeps a refused value for mending; the other
    // keys leave a refused cell given back, where it is).
    const int tecla = KeyCode;
    if (!Controles::EsTeclaDeAvance(tecla) && tecla != Teclas::vbKeyEscape && tecla != Teclas::vbKeyUp
        && tecla != Teclas::vbKeyDown)
        return;
    KeyCode = 0;
    if (!edicion_) {
        EditKeyCode(tecla, 0);
        return;
    }
    if (tecla == Teclas::vbKeyEscape) {
        edicion_->Descarta();
        EditKeyCode(tecla, 0);
        return;
    }
    const auto entra = [this] { return entraCelda(); };
    const EdicionCelda::Fin fin = tecla == Teclas::vbKeyReturn ? edicion_->Confirma(entra) : edicion_->Deja(entra);
    if (fin == EdicionCelda::Fin::Retenida || fin == EdicionCelda::Fin::Ninguno
        || (fin == EdicionCelda::Fin::Rechazada && tecla != Teclas::vbKeyReturn))
        return;
    EditKeyCode(tecla, 0);
}

void frmArtTalles::txtEdit_KeyPress(int&)
{
    if (MSFlexGrid1->Col() > 0)
        mGrillaModificada = true;
}

void frmArtTalles::EditKeyCode(int KeyCode, int)
{
    FlexGrid* g = MSFlexGrid1;
    const int fila = g->Row();
    const int col = g->Col();
    const bool conCodigo = !g->TextMatrix(fila, kColCodigo).trimmed().isEmpty();
    const auto p = EdicionRejillas::TeclaEditor(rejilla(), KeyCode, fila, col, g->Rows(), g->Cols(), conCodigo);
    bajoDialogo(QStringLiteral("EditKeyCode"), true, [&] {
        if (!p)
            return;
        if (p->ocultar) {
            txtEdit->hide();
            g->setFocus();
            return;
        }
        if (!p->aLaRejilla)
            return;
        // An edit still open ends before the grid takes the focus back.
        if (!confirmaEditor())
            return;
        g->setFocus();
        QApplication::processEvents();
        if (p->agregaFila)
            g->setRows(g->Rows() + 1);
        if (p->fila != g->Row() || p->col != g->Col()) {
            g->setRow(p->fila);
            g->setCol(p->col);
            MSFlexGrid1_EnterCell();
        }
    });
    g->scrollTo(g->model()->index(g->Row(), g->Col()));
}

bool frmArtTalles::validarCodigoBarra(const QString& barra, bool cierraCartel)
{
    const auto usada = GrabacionVariantes::barraUsada(*MSFlexGrid1, MSFlexGrid1->Row(), barra);
    if (!usada)
        return true;
    if (cierraCartel)
        ModGlobal::gDisplay().CartelCerrar();
    MsgBoxTemporal::MensajeTemporal(GrabacionVariantes::mensajeBarra(*usada, barra), 64, QStringLiteral("Aviso"), 0);
    return false;
}

// ---- the events of the grid and the editor

void frmArtTalles::Control_KeyDown(QWidget* control, int& keyCode, int shift)
{
    if (teclaPanel(control, keyCode, shift))
        return;
    if (control == MSFlexGrid1) {
        MSFlexGrid1_KeyDown(keyCode, shift);
        // Enter opens the editor with the cell's text, as a typed key would.
        if (keyCode == Teclas::vbKeyReturn) {
            int ascii = Teclas::vbKeyReturn;
            MSFlexGrid1_KeyPress(ascii);
            keyCode = 0;
        }
    } else if (control == txtEdit) {
        txtEdit_KeyDown(keyCode, shift);
    }
}

void frmArtTalles::Control_KeyPress(QWidget* control, int& keyAscii)
{
    if (control == MSFlexGrid1)
        MSFlexGrid1_KeyPress(keyAscii);
    else if (control == txtEdit)
        txtEdit_KeyPress(keyAscii);
}

void frmArtTalles::Control_GotFocus(QWidget* control)
{
    if (control == MSFlexGrid1)
        MSFlexGrid1_GotFocus();
    else if (control == txtEdit)
        txtEdit_GotFocus();
}
