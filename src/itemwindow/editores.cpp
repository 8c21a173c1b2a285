// Editing in the item window's small grids: the custom-field, supplies and
// tasks grids through the shared RejillasArticulo, and the sale grid's own
// floating editor (its events, the cells that open, its keys).
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QScrollBar>
#include <QTimer>

#include "controls/toolbar/utilvel.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "controls/grid/edicionrejillas.h"
#include "item/presentacionarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;
using EdicionRejillas::Rejilla;

namespace {


// Routes the grids' and editors' events to the window's handlers.
class FiltroEditores : public QObject {
public:
    explicit FiltroEditores(FrmTarmenoSuper& w) : QObject(&w), w_(w) {}

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
            return tecla(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::FocusIn:
            foco(obj);
            return false;
        case QEvent::MouseButtonDblClick:
            if (obj != w_.MSFlexGrid6->viewport())
                return false;
            {
                // The clicked cell becomes current, then the editor opens
                // with its text.
                FlexGrid* g = w_.MSFlexGrid6;
                const QModelIndex i = g->indexAt(static_cast<QMouseEvent*>(ev)->position().toPoint());
                if (i.isValid() && i.row() >= g->FixedRows() && i.column() >= g->FixedCols())
                    g->setCurrentIndex(i);
                w_.MSFlexGrid6_DblClick();
            }
            return true;
        case QEvent::MouseButtonRelease:
            if (obj == w_.MSFlexGrid6->viewport())
                w_.MSFlexGrid6_Click();
            return false;
        default:
            return false;
        }
    }

private:
    bool tecla(QObject* obj, QKeyEvent* k)
    {
        int codigo = Teclas::codigoTecla(k);
        const int shift = Teclas::estadoShift(k->modifiers());
        const QString texto = k->text();
        int ascii = texto.isEmpty() ? 0 : texto.at(0).unicode();
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            ascii = 13;
        if (obj == w_.txtEditV) {
            if (codigo != 0) {
                w_.txtEditV_KeyDown(codigo, shift);
                if (codigo == 0)
                    return true;
            }
            if (ascii == 13 || ascii >= 32 || ascii == Teclas::vbKeyBack) {
                w_.txtEditV_KeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
            return false;
        }
        if (obj != w_.MSFlexGrid6)
            return false;
        FlexGrid* g = w_.MSFlexGrid6;
        // The sale grid has no row keys: the editor follows the column.
        if (codigo != 0) {
            w_.mControlActivo = w_.txtEditV;
            w_.TextPropiedades(w_.txtEditV, g->Col());
        }
        // A character (or Enter) opens the editor over the current cell.
        if (ascii >= 32 || ascii == 13) {
            w_.mControlActivo = w_.txtEditV;
            w_.TextPropiedades(w_.txtEditV, g->Col());
            w_.MsflexGridEdt(g, w_.txtEditV, ascii);
            return true;
        }
        return false;
    }

    void foco(QObject* obj)
    {
        if (obj == w_.txtEditV) {
            w_.TextPropiedades(w_.txtEditV, w_.MSFlexGrid6->Col());
            w_.mControlActivo = w_.txtEditV;
            // The look-up command serves the column when it has a look-up
            // (the dates' picker, the policy table).
            w_.UtilVel1->setConsultaEnabled(!Controles::Tag(w_.txtEditV).trimmed().isEmpty());
        } else if (obj == w_.MSFlexGrid6) {
            // Back on the grid: an open edit is entered into its cell.
            w_.mControlActivo = w_.txtEditV;
            w_.TextPropiedades(w_.txtEditV, w_.MSFlexGrid6->Col());
            if (!w_.txtEditV->isHidden() && !validando_) {
                validando_ = true;
                w_.EntraEditorVentas();
                validando_ = false;
            }
        }
    }

    FrmTarmenoSuper& w_;
    bool validando_ = false;
};

}  // namespace

void FrmTarmenoSuper::ConectaEditores()
{
    RejillasArticulo::Controles c = RejillasArticulo::Controles::de(this);
    c.anchoTwips = kAnchoGrillasInsumos;
    rejillas_ = new RejillasArticulo(*this, *this, c, this);
    rejillas_->conecta();
    auto* filtro = new FiltroEditores(*this);
    txtEditV->installEventFilter(filtro);
    // The sale grid: the operator's moves become its current cell, an open
    // edit reaching the cell it leaves as typed.
    MSFlexGrid6->installEventFilter(filtro);
    MSFlexGrid6->viewport()->installEventFilter(filtro);
    edicionV_ = std::make_unique<EdicionCelda>(txtEditV, MSFlexGrid6, [this](int fila, int col, const QString& t) {
        if (fila < MSFlexGrid6->Rows() && col < MSFlexGrid6->Cols())
            MSFlexGrid6->setTextMatrix(fila, col, t);
    });
    // an emptied amount is refused and closes on its stored value
    edicionV_->CierraVacia(true);
    // A click on another control (the grid included) ends the edit as any
    // leave ends it.
    edicionV_->DejaAlPerderFoco([this] { return EntraCeldaVentas(); });
    connect(MSFlexGrid6->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) { MSFlexGrid6_CambioCelda(actual); });
    if (auto* aplicar = findChild<QPushButton*>(u"CmdAplicarCostosInsumos"_s))
        connect(aplicar, &QPushButton::clicked, this, [this] { CalculaCostoConInsumos(true); });
}

// ---------------------------------------------------------------- what the grids ask

void FrmTarmenoSuper::controlActivo(QWidget* control) { mControlActivo = control; }

void FrmTarmenoSuper::consultaHabilitada(bool habilitada) { UtilVel1->setConsultaEnabled(habilitada); }

QLineEdit* FrmTarmenoSuper::cajaCampo(const QString& campo) const { return Txt(campo); }

// ---------------------------------------------------------------- the floating editors

void FrmTarmenoSuper::MSFlexGrid5_DblClick()
{
    mControlActivo = txtEdit;
    rejillas_->MsflexGridEdt(MSFlexGrid5, Teclas::vbKeySpace);
}

void FrmTarmenoSuper::MsflexGridEdt(FlexGrid* grilla, QLineEdit* editor, int KeyAscii)
{
    if (grilla != MSFlexGrid6) {
        rejillas_->MsflexGridEdt(grilla, KeyAscii);
        return;
    }
    if (grilla->Row() < 1 || !grilla->isEnabled())
        return;
    TextPropiedades(editor, grilla->Col());
    // A cell the clerk may not change: the key is lost where it was typed
    // and the current cell stays, so no later key reaches another.
    if (!ColEdit(grilla, grilla->Col(), grilla->Row()))
        return;
    TextPropiedades(editor, grilla->Col());
    RejillasArticulo::AbreSobreCelda(grilla, editor, KeyAscii);
    edicionV_->Abre(grilla->Row(), grilla->Col(), grilla->Text());
    mControlActivo = editor;
}

void FrmTarmenoSuper::EditKeyCode(FlexGrid* grilla, QLineEdit* editor, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    if (grilla != MSFlexGrid6) {
        rejillas_->EditKeyCode(grilla, KeyCode);
        return;
    }
    // An edit still open ends first, through the one cell edit (Esc drops
    // it); the current cell then moves as the key says.
    if (KeyCode == Teclas::vbKeyEscape)
        edicionV_->Descarta();
    else if (!EntraEditorVentas())
        return;
    RejillasArticulo::PasoEditor(grilla, editor, Rejilla::Ventas, KeyCode, {});
}

void FrmTarmenoSuper::MsflexKey(FlexGrid* grilla, int KeyCode)
{
    if (grilla != MSFlexGrid6)
        rejillas_->MsflexKey(grilla, KeyCode);
}

void FrmTarmenoSuper::TextPropiedades(QLineEdit* editor, int columna)
{
    if (editor != txtEditV) {
        rejillas_->TextPropiedades(editor, columna);
        return;
    }
    // The title and the length; the look-up stays as the grid's click or
    // the editor's keys left it.
    if (MSFlexGrid6 && columna >= 0 && columna < MSFlexGrid6->Cols())
        EdicionRejillas::PreparaEditorVentas(editor, MSFlexGrid6->TextMatrix(0, columna), false, 32767, 32767);
}

// Esc drops the sale cell's edit; Enter, Tab, Up and Down end it through
// the one cell edit and then move on (Enter alone keeps a refused value for
// mending; the other keys leave a refused cell given back, where it is).
void FrmTarmenoSuper::TeclaEditorRejilla(FlexGrid* grilla, QLineEdit* editor, int& KeyCode, int Shift)
{
    if (grilla != MSFlexGrid6) {
        rejillas_->TeclaEditor(grilla, KeyCode);
        return;
    }
    if (KeyCode == Teclas::vbKeyEscape) {
        edicionV_->Descarta();
        grilla->setFocus();
        KeyCode = 0;
        return;
    }
    if (!Controles::EsTeclaDeAvance(KeyCode) && KeyCode != Teclas::vbKeyUp && KeyCode != Teclas::vbKeyDown)
        return;
    mControlActivo = editor;
    const int tecla = KeyCode;
    KeyCode = 0;
    const auto entra = [this] { return EntraCeldaVentas(); };
    const EdicionCelda::Fin fin =
        tecla == Teclas::vbKeyReturn ? edicionV_->Confirma(entra) : edicionV_->Deja(entra);
    if (fin == EdicionCelda::Fin::Retenida || fin == EdicionCelda::Fin::Ninguno
        || (fin == EdicionCelda::Fin::Rechazada && tecla != Teclas::vbKeyReturn))
        return;
    EditKeyCode(grilla, editor, tecla, Shift);
}
