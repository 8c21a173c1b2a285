// Editing in the item window's small grids: the floating text box laid over
// the current cell of the custom-field, supplies and tasks grids, the keys
// of the grids and their editors (the values go through CampoValida), and
// the production and cost check boxes of the supplies tab.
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
#include "itemwindow/modelo/presentacionarticulo.h"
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
        case QEvent::FocusOut:
            if (obj == w_.txtEditV)
                saleDelEditor(static_cast<QFocusEvent*>(ev)->reason());
            return false;
        case QEvent::MouseButtonDblClick:
            for (FlexGrid* g : {w_.MSFlexGrid5, w_.MSFlexGrid2, w_.MSFlexGrid4, w_.MSFlexGrid6}) {
                if (obj != g->viewport())
                    continue;
                // The clicked cell becomes current, then the editor opens
                // with its text.
                const QModelIndex i = g->indexAt(static_cast<QMouseEvent*>(ev)->position().toPoint());
                if (i.isValid() && i.row() >= g->FixedRows() && i.column() >= g->FixedCols())
                    g->setCurrentIndex(i);
                if (g == w_.MSFlexGrid5)
                    w_.MSFlexGrid5_DblClick();
                else if (g == w_.MSFlexGrid6)
                    w_.MSFlexGrid6_DblClick();
                else
                    w_.MsflexGridEdt(g, g == w_.MSFlexGrid2 ? w_.TxtEdit2 : w_.txtEdit3, Teclas::vbKeySpace);
                return true;
            }
            return false;
        case QEvent::MouseButtonRelease:
            if (obj == w_.MSFlexGrid5->viewport())
                w_.MSFlexGrid5_Click();
            else if (obj == w_.MSFlexGrid6->viewport())
                w_.MSFlexGrid6_Click();
            return false;
        default:
            return false;
        }
    }

private:
    bool tecla(QObject* obj, QKeyEvent* k)
    {
        if (obj == w_.txtEdit)
            return Teclas::entregaAEditor(
                k, w_.txtEdit, [this](int& c, int s) { w_.txtEdit_KeyDown(c, s); },
                [this](int& c) { w_.txtEdit_KeyPress(c); });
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
        if (obj == w_.TxtEdit2 || obj == w_.txtEdit3) {
            if (codigo != 0) {
                if (obj == w_.TxtEdit2)
                    w_.TxtEdit2_KeyDown(codigo, shift);
                else
                    w_.txtEdit3_KeyDown(codigo, shift);
                if (codigo == 0)
                    return true;
            }
            if (ascii == 13)
                return true;
            if (ascii >= 32) {
                auto* e = static_cast<QLineEdit*>(obj);
                const int c = Controles::FiltraTecla(e, ascii);
                if (c == 0)
                    return true;
                if (c != ascii) {
                    e->insert(QString(QChar(c)));
                    return true;
                }
            }
            return false;
        }
        auto* g = qobject_cast<FlexGrid*>(obj);
        if (!g)
            return false;
        if (codigo != 0) {
            if (g == w_.MSFlexGrid5) {
                w_.MSFlexGrid5_KeyDown(codigo, shift);
            } else if (g == w_.MSFlexGrid6) {
                // The sale grid has no row keys: the editor follows the column.
                w_.mControlActivo = w_.txtEditV;
                w_.TextPropiedades(w_.txtEditV, g->Col());
            } else {
                w_.MsflexKey(g, codigo);
            }
            if (codigo == Teclas::vbKeyDelete || codigo == Teclas::vbKeyInsert || codigo == Teclas::vbKeyEnd)
                return g != w_.MSFlexGrid5;
        }
        // A character (or Enter) opens the editor over the current cell.
        if (ascii >= 32 || ascii == 13) {
            if (g == w_.MSFlexGrid5) {
                w_.MSFlexGrid5_KeyPress(ascii);
            } else if (g == w_.MSFlexGrid6) {
                w_.mControlActivo = w_.txtEditV;
                w_.TextPropiedades(w_.txtEditV, g->Col());
                w_.MsflexGridEdt(g, w_.txtEditV, ascii);
            } else {
                w_.MsflexGridEdt(g, g == w_.MSFlexGrid2 ? w_.TxtEdit2 : w_.txtEdit3, ascii);
            }
            return true;
        }
        return false;
    }

    // The sale grid's editor loses the focus to another control (a click
    // elsewhere, the grid included): its value is validated first, and a
    // wrong one keeps the editor open and takes the focus back.  Another
    // window coming up (the validation's own message) is no leave.
    void saleDelEditor(Qt::FocusReason motivo)
    {
        if (validando_ || w_.txtEditV->isHidden() || motivo == Qt::ActiveWindowFocusReason
            || motivo == Qt::PopupFocusReason)
            return;
        validando_ = true;
        bool cancelar = false;
        w_.txtEditV_Validate(cancelar);
        validando_ = false;
        if (!cancelar)
            return;
        w_.mEditorVRetenido = true;
        QLineEdit* e = w_.txtEditV;
        QTimer::singleShot(0, e, [e] {
            if (!e->isHidden())
                e->setFocus(Qt::OtherFocusReason);
        });
    }

    void foco(QObject* obj)
    {
        if (obj == w_.MSFlexGrid5)
            w_.MSFlexGrid5_GotFocus();
        else if (obj == w_.txtEdit)
            w_.txtEdit_GotFocus();
        else if (obj == w_.TxtEdit2 || obj == w_.txtEdit3)
            w_.mControlActivo = static_cast<QWidget*>(obj);
        else if (obj == w_.txtEditV) {
            w_.mEditorVRetenido = false;
            w_.TextPropiedades(w_.txtEditV, w_.MSFlexGrid6->Col());
            w_.mControlActivo = w_.txtEditV;
            // The look-up command serves the column when it has a look-up
            // (the dates' picker, the policy table).
            w_.UtilVel1->setConsultaEnabled(!Controles::Tag(w_.txtEditV).trimmed().isEmpty());
        } else if (obj == w_.MSFlexGrid6) {
            // Back on the grid: an open edit reaches its cell as typed.
            w_.mControlActivo = w_.txtEditV;
            w_.TextPropiedades(w_.txtEditV, w_.MSFlexGrid6->Col());
            if (!w_.txtEditV->isHidden() && !w_.mEditorVRetenido) {
                w_.MSFlexGrid6->setText(w_.txtEditV->text());
                w_.txtEditV->hide();
            }
        }
        else if (obj == w_.MSFlexGrid2 || obj == w_.MSFlexGrid4) {
            // Back on the grid with the editor still open (a click on the
            // grid): the edit is validated and committed, or dropped.
            auto* g = static_cast<FlexGrid*>(obj);
            QLineEdit* e = g == w_.MSFlexGrid2 ? w_.TxtEdit2 : w_.txtEdit3;
            if (!e->isHidden()) {
                if (w_.CampoValida(e))
                    g->setText(e->text());
                e->hide();
            }
        }
    }

    FrmTarmenoSuper& w_;
    bool validando_ = false;
};

Rejilla RejillaDe(const FrmTarmenoSuper& w, const FlexGrid* g)
{
    if (g == w.MSFlexGrid2)
        return Rejilla::Insumos;
    if (g == w.MSFlexGrid4)
        return Rejilla::Tareas;
    if (g == w.MSFlexGrid6)
        return Rejilla::Ventas;
    return Rejilla::Personalizados;
}

}  // namespace

void FrmTarmenoSuper::ConectaEditores()
{
    auto* filtro = new FiltroEditores(*this);
    for (FlexGrid* g : {MSFlexGrid5, MSFlexGrid2, MSFlexGrid4}) {
        g->installEventFilter(filtro);
        g->viewport()->installEventFilter(filtro);
        // The operator's moves (click, arrows) become the grid's current
        // cell; a cell left with the editor open takes its text.
        connect(g->selectionModel(), &QItemSelectionModel::currentChanged, this,
                [this, g](const QModelIndex& actual, const QModelIndex&) {
                    if (!actual.isValid() || (actual.row() == g->Row() && actual.column() == g->Col()))
                        return;
                    if (g == MSFlexGrid5) {
                        MSFlexGrid5_LeaveCell();
                    } else {
                        QLineEdit* e = g == MSFlexGrid2 ? TxtEdit2 : txtEdit3;
                        if (!e->isHidden()) {
                            if (CampoValida(e))
                                g->setText(e->text());
                            e->hide();
                        }
                    }
                    g->setRow(std::max(actual.row(), g->FixedRows()));
                    g->setCol(std::max(actual.column(), g->FixedCols()));
                    if (g == MSFlexGrid5)
                        MSFlexGrid5_EnterCell();
                });
    }
    for (QLineEdit* e : {txtEdit, TxtEdit2, txtEdit3, txtEditV})
        e->installEventFilter(filtro);
    // The sale grid: the operator's moves become its current cell, an open
    // edit reaching the cell it leaves as typed.
    MSFlexGrid6->installEventFilter(filtro);
    MSFlexGrid6->viewport()->installEventFilter(filtro);
    connect(MSFlexGrid6->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) { MSFlexGrid6_CambioCelda(actual); });
    connect(txtEdit3, &QLineEdit::textChanged, this, [this] { txtEdit3_Change(); });
    connect(ChkProduccion, &QCheckBox::toggled, this, [this] { VerSiProduccion(); });
    connect(ChkInsumosPorPorcentaje, &QCheckBox::toggled, this, [this] { ChkInsumosPorPorcentaje_Click(); });
    connect(chkCosto, &QCheckBox::toggled, this, [this] { chkCosto_Click(); });
    if (auto* aplicar = findChild<QPushButton*>(u"CmdAplicarCostosInsumos"_s))
        connect(aplicar, &QPushButton::clicked, this, [this] { CalculaCostoConInsumos(true); });
    if (auto* copiar = findChild<QPushButton*>(u"CmdCopiarInsumos"_s)) {
        copiar->setToolTip(u"Permite copiar los insumos de otro producto terminado"_s);
        connect(copiar, &QPushButton::clicked, this, [this] { CmdCopiarInsumos_Click(); });
    }
}

// ---------------------------------------------------------------- check boxes

void FrmTarmenoSuper::VerSiProduccion()
{
    QLineEdit* origen = Txt(u"Procedencia"_s);
    if (!origen)
        return;
    if (ChkProduccion->isChecked()) {
        origen->setText(u"PRODUCCION"_s);
        origen->setEnabled(false);
    } else {
        origen->clear();
        origen->setEnabled(true);
    }
}

void FrmTarmenoSuper::ChkInsumosPorPorcentaje_Click()
{
    lblAcumPorcentaje->setVisible(ChkInsumosPorPorcentaje->isChecked());
    if (ChkInsumosPorPorcentaje->isChecked())
        SumaPorcentajesInsumos();
    // Only the supplies change layout: the tasks stay, so the next save
    // keeps them.
    InicializaGrillaInsumos();
}

void FrmTarmenoSuper::chkCosto_Click()
{
    const bool marcado = chkCosto->isChecked();
    LblCostoTitulo->setVisible(marcado);
    lblCosto->setVisible(marcado);
    if (marcado)
        CalculaCostoConInsumos(false);
}

void FrmTarmenoSuper::txtEdit3_Change()
{
    if (mTareasCargadas)
        MSFlexGrid4->setText(txtEdit3->text());
}

// ---------------------------------------------------------------- the floating editor

void FrmTarmenoSuper::MsflexGridEdt(FlexGrid* grilla, QLineEdit* editor, int KeyAscii)
{
    const Rejilla r = RejillaDe(*this, grilla);
    if (r == Rejilla::Ventas) {
        if (grilla->Row() < 1 || !grilla->isEnabled())
            return;
        TextPropiedades(editor, grilla->Col());
        if (!ColEdit(grilla, grilla->Col(), grilla->Row())) {
            // A refused cell: the current cell moves on, the key is lost.
            if (const auto c = EdicionRejillas::Salto(grilla->Row(), grilla->Col(), grilla->Rows(), grilla->Cols())) {
                grilla->setRow(c->fila);
                grilla->setCol(c->col);
            }
            return;
        }
    } else if (!EdicionRejillas::Editable(r, grilla->Row(), grilla->Col()) || !grilla->isEnabled()) {
        return;
    }
    TextPropiedades(editor, grilla->Col());
    const QModelIndex celda = grilla->model()->index(grilla->Row(), grilla->Col());
    QRect rect = grilla->visualRect(celda);
    if (!grilla->viewport()->rect().contains(rect)) {
        grilla->scrollTo(celda);
        rect = grilla->visualRect(celda);
    }
    rect.translate(grilla->viewport()->geometry().topLeft());
    editor->setGeometry(rect);
    editor->setText(EdicionRejillas::TextoApertura(KeyAscii, grilla->Text()));
    editor->setCursorPosition(int(editor->text().size()));
    editor->show();
    editor->raise();
    editor->setFocus();
    mControlActivo = editor;
}

void FrmTarmenoSuper::EditKeyCode(FlexGrid* grilla, QLineEdit* editor, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    const auto paso = EdicionRejillas::TeclaEditor(RejillaDe(*this, grilla), KeyCode, grilla->Row(), grilla->Col(),
                                                   grilla->Rows(), grilla->Cols());
    if (!paso)
        return;
    // The text goes into its cell before the grid takes the focus back, so
    // the grid's own focus handling finds nothing left to commit.
    if (!paso->ocultar && !editor->isHidden()) {
        // The sale grid recomputes its rows from an entered sale price or
        // real mark-up.
        if (grilla == MSFlexGrid6 && KeyCode == Teclas::vbKeyReturn)
            validacion_->EnterGrillaVentas(editor->text());
        else
            grilla->setText(editor->text());
    }
    editor->hide();
    if (paso->aLaRejilla)
        grilla->setFocus();
    if (paso->agregaFila)
        grilla->setRows(grilla->Rows() + 1);
    if (paso->fila != grilla->Row() || paso->col != grilla->Col()) {
        grilla->setRow(paso->fila);
        grilla->setCol(paso->col);
        if (grilla == MSFlexGrid5)
            MSFlexGrid5_EnterCell();
    }
    grilla->scrollTo(grilla->model()->index(grilla->Row(), grilla->Col()));
}

void FrmTarmenoSuper::MsflexKey(FlexGrid* grilla, int KeyCode)
{
    const Rejilla r = RejillaDe(*this, grilla);
    switch (EdicionRejillas::TeclaRejilla(r, KeyCode)) {
    case EdicionRejillas::AccionRejilla::Nada:
    case EdicionRejillas::AccionRejilla::InsertarDebajo:
        return;
    case EdicionRejillas::AccionRejilla::QuitarFila: {
        const int fila = grilla->Row();
        if (fila < 1 || !grilla->isEnabled())
            return;
        if (grilla->Rows() > 2) {
            grilla->RemoveItem(fila);
            grilla->setRow(std::min(fila, grilla->Rows() - 1));
        } else {
            for (int c = 0; c < grilla->Cols(); ++c)
                grilla->setTextMatrix(1, c, QString());
        }
        SumaPorcentajesInsumos();
        CalculaCostoConInsumos(true);
        return;
    }
    case EdicionRejillas::AccionRejilla::AgregarFila: {
        if (!grilla->isEnabled())
            return;
        // The empty row goes in at the current one, which moves down.
        const int fila = std::max(grilla->Row(), grilla->FixedRows());
        grilla->AddItem(QString(grilla->Cols() - 1, QLatin1Char('\t')), fila);
        grilla->setRow(fila);
        grilla->setCol(0);
        grilla->scrollTo(grilla->model()->index(grilla->Row(), 0));
        return;
    }
    case EdicionRejillas::AccionRejilla::Avanzar: {
        const auto paso = EdicionRejillas::TeclaEditor(r, Teclas::vbKeyTab, grilla->Row(), grilla->Col(),
                                                       grilla->Rows(), grilla->Cols());
        if (paso) {
            grilla->setRow(paso->fila);
            grilla->setCol(paso->col);
        }
        return;
    }
    }
}

void FrmTarmenoSuper::TextPropiedades(QLineEdit* editor, int columna)
{
    if (editor == txtEditV) {
        // The title and the length; the look-up stays as the grid's click
        // or the editor's keys left it.
        if (MSFlexGrid6 && columna >= 0 && columna < MSFlexGrid6->Cols())
            EdicionRejillas::PreparaEditorVentas(editor, MSFlexGrid6->TextMatrix(0, columna), false, 32767, 32767);
        return;
    }
    const auto p = EdicionRejillas::PropiedadesColumna(
        editor == TxtEdit2 ? Rejilla::Insumos : editor == txtEdit3 ? Rejilla::Tareas : Rejilla::Personalizados, columna);
    if (!p || (editor != TxtEdit2 && editor != txtEdit3))
        return;
    Controles::setDataField(editor, p->dataField);
    Controles::setTag(editor, p->tag);
}

// Enter, Tab, Up or Down in the supplies or tasks editor: the cell is
// validated and, when accepted, committed and left; Esc abandons it.
static bool EsTeclaDeEditor(int KeyCode)
{
    return Controles::EsTeclaDeAvance(KeyCode) || KeyCode == Teclas::vbKeyUp || KeyCode == Teclas::vbKeyDown;
}

// Esc abandons the cell; a key that leaves it accepts the value when valid.
void FrmTarmenoSuper::TeclaEditorRejilla(FlexGrid* grilla, QLineEdit* editor, int& KeyCode, int Shift)
{
    if (KeyCode == Teclas::vbKeyEscape) {
        EditKeyCode(grilla, editor, KeyCode, Shift);
        KeyCode = 0;
        return;
    }
    if (!EsTeclaDeEditor(KeyCode))
        return;
    mControlActivo = editor;
    if (CampoValida(editor)) {
        EditKeyCode(grilla, editor, KeyCode, Shift);
        if (grilla == MSFlexGrid2)
            SumaPorcentajesInsumos();
    }
    KeyCode = 0;
}

void FrmTarmenoSuper::TxtEdit2_KeyDown(int& KeyCode, int Shift)
{
    TeclaEditorRejilla(MSFlexGrid2, TxtEdit2, KeyCode, Shift);
}

void FrmTarmenoSuper::txtEdit3_KeyDown(int& KeyCode, int Shift)
{
    TeclaEditorRejilla(MSFlexGrid4, txtEdit3, KeyCode, Shift);
}
