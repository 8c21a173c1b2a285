// Editing the sale price editor's grid in place: which cells open, the
// floating editor laid over the current cell, the typing rules, the hand-off
// of an entry to the check and the recalculation, and where the current cell
// goes afterwards.  The window's keys come here first: F2 accepts and Esc
// cancels whatever control has the focus.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>
#include <exception>

#include "controls/grid/edicionrejillas.h"
#include "core/modglobal_error.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "sheet/priceeditor/frmpreciosventa.h"

using namespace Qt::StringLiterals;

namespace {

bool igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

// The keys that hand an entry over: the advance keys and the rows' arrows.
bool esTeclaDeEntrega(int codigo)
{
    return Controles::EsTeclaDeAvance(codigo) || codigo == Teclas::vbKeyUp || codigo == Teclas::vbKeyDown;
}

}  // namespace

// Routes the window's events to its handlers.
class FiltroPreciosVenta : public QObject {
public:
    explicit FiltroPreciosVenta(FrmPreciosVenta& w) : QObject(&w), w_(w) {}

    bool eventFilter(QObject* obj, QEvent* ev) override
    {
        switch (ev->type()) {
        case QEvent::KeyPress:
            return tecla(obj, static_cast<QKeyEvent*>(ev));
        case QEvent::FocusIn:
            if (obj == w_.txtEditV)
                w_.txtEditV_GotFocus();
            else if (obj == w_.MSFlexGrid6)
                w_.MSFlexGrid6_GotFocus();
            return false;
        case QEvent::MouseButtonRelease:
            if (obj == w_.MSFlexGrid6->viewport())
                w_.MSFlexGrid6_Click();
            return false;
        case QEvent::MouseButtonDblClick:
            if (obj == w_.MSFlexGrid6->viewport()) {
                const QModelIndex i = w_.MSFlexGrid6->indexAt(static_cast<QMouseEvent*>(ev)->position().toPoint());
                if (i.isValid() && i.row() >= w_.MSFlexGrid6->FixedRows())
                    w_.irA(i.row(), i.column());
                w_.MSFlexGrid6_DblClick();
                return true;
            }
            return false;
        default:
            return false;
        }
    }

private:
    bool tecla(QObject* obj, QKeyEvent* k)
    {
        // The window previews every key: F2 accepts, Esc cancels.  Esc in
        // the open cell editor only gives up that cell's edit.
        if (Teclas::escEnEditorCelda(obj, k)) {
            w_.Abandona();
            return true;
        }
        if (k->key() == Qt::Key_Escape) {
            w_.cmdCancelar_Click();
            return true;
        }
        int codigo = Teclas::codigoTecla(k);
        if (codigo == Teclas::vbKeyF1 + 1) {
            w_.Form_KeyDown(codigo, Teclas::estadoShift(k->modifiers()));
            return true;
        }
        if (obj == w_.txtEditV)
            return Teclas::entregaAEditor(
                k, w_.txtEditV, [this](int& c, int s) { w_.txtEditV_KeyDown(c, s); },
                [this](int& c) { w_.txtEditV_KeyPress(c); });
        if (obj != w_.MSFlexGrid6)
            return false;
        FlexGrid* g = w_.MSFlexGrid6;
        // Left and Right move one column, hidden columns included, as the
        // suite's grid does.
        if ((codigo == Teclas::vbKeyRight || codigo == Teclas::vbKeyLeft) && !Teclas::esComando(k)) {
            const int col = g->Col() + (codigo == Teclas::vbKeyRight ? 1 : -1);
            if (col >= 0 && col < g->Cols())
                w_.irA(g->Row(), col);
            return true;
        }
        if (codigo != 0)
            w_.MSFlexGrid6_KeyDown(codigo, Teclas::estadoShift(k->modifiers()));
        int ascii = Teclas::caracterTecla(k);
        if ((ascii >= 32 || ascii == 13) && !Teclas::esComando(k)) {
            w_.MSFlexGrid6_KeyPress(ascii);
            return true;
        }
        return false;
    }

    FrmPreciosVenta& w_;
};

void FrmPreciosVenta::ConectaEventos()
{
    auto* filtro = new FiltroPreciosVenta(*this);
    for (QWidget* w : std::initializer_list<QWidget*>{MSFlexGrid6, MSFlexGrid6->viewport(), txtEditV, cmdAceptar,
                                                      cmdCancelar, cmdDesagrupar, this})
        w->installEventFilter(filtro);
    connect(MSFlexGrid6->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) { CambioCelda(actual); });
    connect(cmdAceptar, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar, &QPushButton::clicked, this, [this] { cmdCancelar_Click(); });
    connect(cmdDesagrupar, &QPushButton::clicked, this, [this] { cmdDesagrupar_Click(); });
    edicion_ = std::make_unique<EdicionCelda>(txtEditV, MSFlexGrid6, [this](int fila, int col, const QString& t) {
        if (fila < MSFlexGrid6->Rows() && col < MSFlexGrid6->Cols())
            MSFlexGrid6->setTextMatrix(fila, col, t);
    });
    // an emptied amount is refused and closes on its stored value
    edicion_->CierraVacia(true);
    // A click on another control of the window ends the edit as any leave
    // ends it; a refusal's message gives the keyboard back to the box once
    // that move is over.
    edicion_->DejaAlPerderFoco([this] {
        validando_ = true;
        const bool entrada = EntraCelda();
        validando_ = false;
        return entrada;
    });
}

// The view's current cell moved.  A move of the operator (a click, an
// arrow) first ends an open edit of the cell it leaves (entered as Enter
// enters it, or refused with the stored value given back), and then makes
// the new cell the grid's current one.  Code that sets Row and Col comes
// here with the cell already current.
void FrmPreciosVenta::CambioCelda(const QModelIndex& actual)
{
    FlexGrid* g = MSFlexGrid6;
    if (moviendo_)
        return;
    if (actual.isValid() && (actual.row() != g->Row() || actual.column() != g->Col())) {
        // The edit is entered with its own cell current.
        moviendo_ = true;
        g->setRow(g->Row());
        moviendo_ = false;
        EntraEditor();
        irA(std::max(actual.row(), g->FixedRows()), actual.column());
        return;
    }
    MSFlexGrid6_RowColChange();
    MSFlexGrid6_EnterCell();
}

void FrmPreciosVenta::irA(int fila, int col)
{
    FlexGrid* g = MSFlexGrid6;
    moviendo_ = true;
    g->setRow(fila);
    g->setCol(col);
    moviendo_ = false;
    g->scrollTo(g->model()->index(g->Row(), g->Col()));
    MSFlexGrid6_RowColChange();
    MSFlexGrid6_EnterCell();
}

void FrmPreciosVenta::Confirma()
{
    if (txtEditV->isHidden() || !edicion_->Abierta())
        return;
    FlexGrid* g = MSFlexGrid6;
    if (g->TextMatrix(edicion_->Fila(), edicion_->Col()) != txtEditV->text())
        editado_ = true;
    g->setTextMatrix(edicion_->Fila(), edicion_->Col(), txtEditV->text());
}

bool FrmPreciosVenta::EntraCelda()
{
    FlexGrid* g = MSFlexGrid6;
    const QString titulo = g->Col() >= 0 && g->Col() < g->Cols() ? g->TextMatrix(0, g->Col()) : QString();
    const bool margen = igual(titulo, u"MK REAL"_s);
    mEditandoMKReal = margen;
    CampoValida(txtEditV);
    mEditandoMKReal = false;
    if (mError)
        return false;
    Confirma();
    // A price or a real mark-up moves the rows' prices and mark-ups as
    // Enter moves them.
    if (margen || igual(titulo, mNombreClaseVenta)) {
        mEditandoMKReal = margen;
        CalculaUtilidadGrid();
        mEditandoMKReal = false;
    }
    return true;
}

bool FrmPreciosVenta::EntraEditor()
{
    return edicion_->Deja([this] { return EntraCelda(); }) != EdicionCelda::Fin::Rechazada;
}

void FrmPreciosVenta::Abandona()
{
    if (edicion_->Descarta() == EdicionCelda::Fin::Ninguno)
        txtEditV->hide();
    MSFlexGrid6->setFocus();
}

// ---- the grid's events

void FrmPreciosVenta::MSFlexGrid6_Click()
{
    // The press has already made the clicked cell current; the first click
    // also shows that row's panel.
    const bool antes = mClickGrilla6;
    mClickGrilla6 = true;
    mControlActivo = txtEditV;
    TextPropiedadesV(txtEditV, MSFlexGrid6->Col());
    if (!antes)
        MuestraCompulsa();
}

void FrmPreciosVenta::MSFlexGrid6_DblClick()
{
    mControlActivo = txtEditV;
    MsflexGridEdt(MSFlexGrid6, txtEditV, Teclas::vbKeySpace);
}

void FrmPreciosVenta::MSFlexGrid6_EnterCell()
{
    mControlActivo = txtEditV;
    TextPropiedades(txtEditV, MSFlexGrid6->Col());
    MuestraCompulsa();
}

void FrmPreciosVenta::MSFlexGrid6_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    mControlActivo = txtEditV;
    TextPropiedades(txtEditV, MSFlexGrid6->Col());
}

void FrmPreciosVenta::MSFlexGrid6_KeyPress(int& KeyAscii)
{
    mControlActivo = txtEditV;
    TextPropiedades(txtEditV, MSFlexGrid6->Col());
    MsflexGridEdt(MSFlexGrid6, txtEditV, KeyAscii);
}

void FrmPreciosVenta::MSFlexGrid6_GotFocus()
{
    mControlActivo = txtEditV;
    TextPropiedades(txtEditV, MSFlexGrid6->Col());
    if (!validando_)
        EntraEditor();
}

void FrmPreciosVenta::MSFlexGrid6_LeaveCell() { EntraEditor(); }

// ---- the editor

void FrmPreciosVenta::TextPropiedadesV(QLineEdit* texto, int Columna)
{
    if (Columna >= 0 && Columna < MSFlexGrid6->Cols())
        EdicionRejillas::PreparaEditorVentas(texto, MSFlexGrid6->TextMatrix(0, Columna), true, 50, 4);
}

void FrmPreciosVenta::TextPropiedades(QLineEdit* texto, int Columna)
{
    if (texto == txtEditV && Columna >= 0 && Columna < MSFlexGrid6->Cols())
        EdicionRejillas::PreparaEditorVentas(texto, MSFlexGrid6->TextMatrix(0, Columna), false, 50, 50);
}

bool FrmPreciosVenta::ColEdit(FlexGrid* grilla, int col, int row)
{
    Q_UNUSED(col);
    return EdicionRejillas::ColEditEditor(txtEditV, grilla->TextMatrix(row, 0), true);
}

void FrmPreciosVenta::MsflexGridEdt(FlexGrid* grilla, QLineEdit* editor, int KeyAscii)
{
    if (grilla->Row() < grilla->FixedRows())
        return;
    // A cell the clerk may not change: the key is dropped where it was
    // typed, and the current cell stays, so no later key reaches another.
    if (!ColEdit(grilla, grilla->Col(), grilla->Row()))
        return;
    const bool conTexto = KeyAscii <= Teclas::vbKeySpace;
    editor->setText(EdicionRejillas::TextoApertura(KeyAscii, grilla->Text()));
    editor->setCursorPosition(conTexto ? int(editor->text().size()) : 1);
    const QModelIndex celda = grilla->model()->index(grilla->Row(), grilla->Col());
    grilla->scrollTo(celda);
    const QRect rect = grilla->visualRect(celda);
    editor->setGeometry(QRect(grilla->viewport()->mapTo(this, rect.topLeft()), rect.size()));
    editor->show();
    editor->raise();
    TextPropiedades(editor, grilla->Col());
    edicion_->Abre(grilla->Row(), grilla->Col(), grilla->Text());
    editor->setFocus();
}

void FrmPreciosVenta::txtEditV_GotFocus()
{
    TextPropiedades(txtEditV, MSFlexGrid6->Col());
    mControlActivo = txtEditV;
}

void FrmPreciosVenta::txtEditV_KeyPress(int& KeyAscii) { EdicionRejillas::TeclaEditorVentas(txtEditV, KeyAscii); }

void FrmPreciosVenta::txtEditV_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    mControlActivo = txtEditV;
    TextPropiedadesV(txtEditV, MSFlexGrid6->Col());
    if (!esTeclaDeEntrega(KeyCode))
        return;
    const int tecla = KeyCode;
    // The key is the edit's: it goes no further.
    KeyCode = 0;
    const auto entra = [this] { return EntraCelda(); };
    // Enter keeps a refused value in the editor for the operator to mend;
    // Tab and the arrows end the edit either way, a refused one on its
    // cell, the stored value given back.
    const EdicionCelda::Fin fin =
        tecla == Teclas::vbKeyReturn ? edicion_->Confirma(entra) : edicion_->Deja(entra);
    if (fin == EdicionCelda::Fin::Retenida || fin == EdicionCelda::Fin::Ninguno || tecla == Teclas::vbKeyTab
        || (fin == EdicionCelda::Fin::Rechazada && tecla != Teclas::vbKeyReturn))
        return;
    sinCambio_ = fin == EdicionCelda::Fin::SinCambio;
    EditKeyCode(MSFlexGrid6, txtEditV, tecla, 0);
    sinCambio_ = false;
}

void FrmPreciosVenta::txtEditV_Validate(bool& Cancel)
{
    CampoValida(txtEditV);
    Cancel = mError;
}

void FrmPreciosVenta::EditKeyCode(FlexGrid* grilla, QLineEdit* editor, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    try {
        // The grid takes the focus back, which puts the edit into its cell.
        const auto alaRejilla = [&] {
            grilla->setFocus();
            QCoreApplication::processEvents();
            if (editor == txtEditV)
                EntraEditor();
        };
        const auto filaSiguiente = [&] {
            int fila = grilla->Row();
            if (fila < grilla->Rows() - 1) {
                ++fila;
            } else {
                grilla->setRows(grilla->Rows() + 1);
                fila = grilla->Rows() - 1;
            }
            irA(fila, grilla->Col() == grilla->Cols() - 1 ? 0 : grilla->Col());
        };
        switch (KeyCode) {
        case Teclas::vbKeyReturn: {
            alaRejilla();
            const QString titulo = grilla->TextMatrix(0, grilla->Col());
            if (grilla->Col() == grilla->Cols() - 1) {
                filaSiguiente();
            } else if (igual(titulo, u"MK REAL"_s) || igual(titulo, mNombreClaseVenta)) {
                if (!sinCambio_)
                    CalculaUtilidadGrid();
                filaSiguiente();
            } else {
                irA(grilla->Row(), grilla->Col() + 1);
            }
            break;
        }
        case Teclas::vbKeyUp:
            alaRejilla();
            if (grilla->Row() > grilla->FixedRows())
                irA(grilla->Row() - 1, grilla->Col());
            break;
        case Teclas::vbKeyDown:
            alaRejilla();
            if (grilla->Row() < grilla->Rows() - 1)
                irA(grilla->Row() + 1, 0);
            break;
        default:
            break;
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::gUtil().MuestraError(int(ModGlobal::NumeroError(e)), ModGlobal::DescripcionError(e), 18,
                                        u"EditKeyCode"_s);
    }
}
