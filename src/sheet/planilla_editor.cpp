// The cell editor over the grid: the grid's events, whether a cell opens,
// the edit box laid over it, the commit by an advance key and the move to
// the next cell.  A typed value reaches the item only through the commit;
// a value left by clicking elsewhere stays in the cell only.
#include "sheet/frm_planillaedt.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

#include "controls/grid/edicionrejillas.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "item/recalculaprecios.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/teclas.h"

using namespace Qt::StringLiterals;

namespace {

QString colores(long fondo, long letra, bool negrita)
{
    return u"QLineEdit { background: %1; color: %2; font-weight: %3; }"_s.arg(
        FlexGrid::colorDe(fondo).name(), FlexGrid::colorDe(letra).name(), negrita ? u"bold"_s : u"normal"_s);
}

// The keys that commit the box: the advance keys; Up and Down, which
// commit and change the row; and Esc, which commits and closes the box
// where it is.
bool esTeclaDeCommit(int KeyCode)
{
    return Controles::EsTeclaDeAvance(KeyCode) || KeyCode == Teclas::vbKeyUp || KeyCode == Teclas::vbKeyDown
           || KeyCode == Teclas::vbKeyEscape;
}

}  // namespace

void Frm_PlanillaEdt::ConectaEditor()
{
    VlDbGrid* g = VlDbGrid1;
    connect(g, &VlDbGrid::MsFlexGridClick, this, [this] { VlDbGrid1_MsFlexGridClick(); });
    connect(g, &VlDbGrid::MsFlexGridDblClick, this, [this] { VlDbGrid1_MsFlexGridDblClick(); });
    connect(g, &VlDbGrid::MSFlexGridKeyPress, this, [this](int& k) { VlDbGrid1_MSFlexGridKeyPress(k); });
    connect(g, &VlDbGrid::MSFlexGridKeyDown, this, [this](int& k, int& s) { VlDbGrid1_MSFlexGridKeyDown(k, s); });
    connect(g, &VlDbGrid::MsFlexGridEnterCell, this, [this] { VlDbGrid1_MsFlexGridEnterCell(); });
    connect(g, &VlDbGrid::MSFlexGridLeaveCell, this, [this] { VlDbGrid1_MSFlexGridLeaveCell(); });
    connect(g, &VlDbGrid::MsFlexGridGotFocus, this, [this] { VlDbGrid1_MsFlexGridGotFocus(); });
    connect(g, &VlDbGrid::txtEditGotFocus, this, [this] { VlDbGrid1_txtEditGotFocus(); });
    connect(g, &VlDbGrid::txtEditLostFocus, this, [this] { VlDbGrid1_txtEditLostFocus(); });
    connect(g, &VlDbGrid::txtEditKeyDown, this, [this](int& k, int& s) { VlDbGrid1_txtEditKeyDown(k, s); });
    connect(g, &VlDbGrid::txtEditKeyPress, this, [this](int& k) { VlDbGrid1_txtEditKeyPress(k); });
    connect(ChkAbajo, &QCheckBox::clicked, this, [this] { ChkAbajo_Click(); });
    // What is typed afresh is checked afresh when the box is left.
    connect(g->txtEdit, &QLineEdit::textEdited, this, [this] { cajaEntrada_ = cajaRechazada_ = false; });
}

void Frm_PlanillaEdt::TextPropiedades(QLineEdit* texto, int columna)
{
    if (!texto || texto->objectName().compare(u"TxtEdit1"_s, Qt::CaseInsensitive) != 0 || !mGrilla)
        return;
    if (columna < 0 || columna >= mGrilla->Cols())
        return;
    const QString titulo = mGrilla->TextMatrix(0, columna);
    Controles::setDataField(texto, titulo);
    Controles::setTag(texto, EditorPlanilla::TagColumna(titulo));
}

bool Frm_PlanillaEdt::EsColumnaEditable(int columna) const
{
    return !mGrilla || EditorPlanilla::EsColumnaEditable(*mGrilla, columna, mClasePrecioVenta, mRetail);
}

EditorPlanilla::Decision Frm_PlanillaEdt::DecideCelda()
{
    // The fixed column that numbers the rows holds no field.
    if (mGrilla->Col() < 1)
        return {};
    EditorPlanilla::Contexto c;
    c.soloCodigosBarra = mSoloCodigosBarra;
    c.modificaPrecio = mModificaPrecio;
    c.clasePrecioListaProv = mClasePrecioListaProv;
    c.esRetail = ModGlobal::Cfg(u"EsRetail"_s);
    c.clases = Clases();
    const int politica = ColId(u"PoliticaPrecios"_s);
    c.columnaPolitica = politica >= 0;
    if (politica >= 0)
        c.politicaFila = mGrilla->TextMatrix(mGrilla->Row(), politica);
    return EditorPlanilla::Apertura(Controles::DataField(mTxtEdit), c, LeePolitica);
}

bool Frm_PlanillaEdt::EnFilaDeArticulo() const
{
    return mGrilla->Row() >= mGrilla->FixedRows() && mGrilla->Row() < mGrilla->Rows();
}

bool Frm_PlanillaEdt::PermiteCelda()
{
    const EditorPlanilla::Decision d = DecideCelda();
    if (!d.abre && !d.mensaje.isEmpty())
        operador().msgBox(d.mensaje, int(Msg::OkOnly) | Msg::Information, u"Aviso al Operador"_s);
    return d.abre;
}

void Frm_PlanillaEdt::MsflexGridEdt(FlexGrid* grilla, QLineEdit* texto, int KeyAscii)
{
    if (!EnFilaDeArticulo())
        return;
    // Judging the cell reads the database, which lets events through: what
    // is typed meanwhile follows the opening key into the box.
    Teclas::TeclasEnEspera siguientes({grilla, texto});
    if (!PermiteCelda()) {
        MueveCelda(true);
        return;
    }
    // The box holds the key that opened it, whatever printable key it was.
    texto->setText(EdicionRejillas::TextoApertura(
        KeyAscii, grilla->modelo().textoEdicion(grilla->Row(), grilla->Col())));
    texto->setCursorPosition(int(texto->text().size()));
    ColocaCaja(grilla, texto);
    cajaEntrada_ = cajaRechazada_ = false;
    texto->show();
    texto->raise();
    TextPropiedades(texto, grilla->Col());
    texto->setFocus();
}

void Frm_PlanillaEdt::ColocaCaja(FlexGrid* grilla, QLineEdit* texto)
{
    const QModelIndex i = grilla->model()->index(grilla->Row(), grilla->Col());
    // The cell in sight first, so the box lies over it.
    grilla->scrollTo(i);
    QRect r = grilla->visualRect(i);
    r.moveTopLeft(grilla->viewport()->mapTo(texto->parentWidget(), r.topLeft()));
    texto->setGeometry(r);
    texto->setFont(grilla->font());
    filaCaja_ = grilla->Row();
    colCaja_ = grilla->Col();
    rechazado_.reset();
}

void Frm_PlanillaEdt::AbandonaEdicion()
{
    const int fila = filaCaja_ >= 0 ? filaCaja_ : mGrilla->Row();
    rechazado_.reset();
    // Hidden before the grid takes the focus: nothing goes into the cell.
    mTxtEdit->hide();
    filaCaja_ = colCaja_ = -1;
    mGrilla->setFocus();
    if (fila >= mGrilla->FixedRows() && fila < mGrilla->Rows())
        MuestraCeldaGrabada(mTxtEdit, fila, mGrilla->TextMatrix(fila, mGrilla->Cols() - 1).trimmed().toLongLong(),
                            false);
}

bool Frm_PlanillaEdt::EntraCaja()
{
    if (mTxtEdit->isHidden() || cajaEntrada_)
        return true;
    // A price or a mark-up left by a click is entered as Enter enters it
    // (checked, written, the row's other prices and mark-up following); a
    // refused one is given up, the cell keeping what is stored, as a click
    // is the sheet's way out of a refused value (Esc enters too).
    const QString titulo = Controles::DataField(mTxtEdit).trimmed();
    bool precio = titulo.compare(u"Costo"_s, Qt::CaseInsensitive) == 0
                  || titulo.compare(u"Utilidad"_s, Qt::CaseInsensitive) == 0;
    for (const QString& clase : Clases())
        precio = precio || (!clase.trimmed().isEmpty() && titulo.compare(clase.trimmed(), Qt::CaseInsensitive) == 0);
    if (!precio)
        return true;
    mControlActivo = mTxtEdit;
    // A value the key refused and told is given up without a word.
    if (!cajaRechazada_)
        CampoValida(mTxtEdit);
    if (cajaRechazada_ || mError) {
        mTxtEdit->hide();
        filaCaja_ = colCaja_ = -1;
        return false;
    }
    cajaEntrada_ = true;
    UpdateaCampo(mTxtEdit);
    DevuelveCaja();
    return true;
}

void Frm_PlanillaEdt::DevuelveCaja()
{
    if (mTxtEdit->isHidden())
        return;
    const int fila = filaCaja_ >= 0 ? filaCaja_ : mGrilla->Row();
    const int col = colCaja_ >= 0 ? colCaja_ : mGrilla->Col();
    if (fila < mGrilla->Rows() && col < mGrilla->Cols())
        mGrilla->setTextMatrix(fila, col, mTxtEdit->text());
    mTxtEdit->hide();
    filaCaja_ = colCaja_ = -1;
}

void Frm_PlanillaEdt::MueveCelda(bool trasRechazo)
{
    const EditorPlanilla::Avance a =
        EditorPlanilla::Siguiente(ChkAbajo->isChecked(), trasRechazo, mGrilla->Row(), mGrilla->Col(), mGrilla->Rows(),
                                  mGrilla->Cols());
    if (a.columnaAntes >= 0)
        mGrilla->setCol(a.columnaAntes);
    if (a.flecha == EditorPlanilla::Flecha::Ninguna)
        return;
    // Handled by the grid once this handler has returned, as a typed arrow.
    const int tecla = a.flecha == EditorPlanilla::Flecha::Abajo ? Qt::Key_Down : Qt::Key_Right;
    QCoreApplication::postEvent(mGrilla, new QKeyEvent(QEvent::KeyPress, tecla, Qt::NoModifier));
}

void Frm_PlanillaEdt::EditKeyCode(FlexGrid* grilla, QLineEdit* texto, int KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    switch (KeyCode) {
    case Teclas::vbKeyReturn:
        // The grid's got-focus takes the box's text into the cell.
        grilla->setFocus();
        QCoreApplication::processEvents();
        MueveCelda(false);
        break;
    case Teclas::vbKeyEscape:
        texto->hide();
        grilla->setFocus();
        break;
    case Teclas::vbKeyUp:
        grilla->setFocus();
        QCoreApplication::processEvents();
        if (grilla->Row() > grilla->FixedRows())
            grilla->setRow(grilla->Row() - 1);
        break;
    case Teclas::vbKeyDown:
        grilla->setFocus();
        QCoreApplication::processEvents();
        if (grilla->Row() < grilla->Rows() - 1) {
            grilla->setRow(grilla->Row() + 1);
            grilla->setCol(0);
        }
        break;
    default:
        return;
    }
    grilla->scrollTo(grilla->model()->index(grilla->Row(), grilla->Col()));
}

// ---------------------------------------------------------------- events

void Frm_PlanillaEdt::VlDbGrid1_MsFlexGridClick()
{
    mControlActivo = mTxtEdit;
    TextPropiedades(mTxtEdit, mGrilla->Col());
    if (ChkUdCompra->isChecked())
        txtUdCompra->setFocus();
}

void Frm_PlanillaEdt::VlDbGrid1_MsFlexGridDblClick()
{
    if (ChkUdCompra->isChecked()) {
        txtUdCompra->setFocus();
        return;
    }
    mControlActivo = mTxtEdit;
    MsflexGridEdt(mGrilla, mTxtEdit, Teclas::vbKeySpace);
}

void Frm_PlanillaEdt::VlDbGrid1_MSFlexGridKeyPress(int& KeyAscii)
{
    // Tab moves between cells and Delete types nothing.
    if (KeyAscii == Teclas::vbKeyTab || KeyAscii == 127)
        return;
    const int tecla = KeyAscii;
    KeyAscii = 0;
    if (tecla == Teclas::vbKeyReturn) {
        CmdPreciosVenta->click();
        return;
    }
    if (mBorrador)
        return;
    if (ChkUdCompra->isChecked()) {
        txtUdCompra->setFocus();
        return;
    }
    mControlActivo = mTxtEdit;
    MsflexGridEdt(mGrilla, mTxtEdit, tecla);
}

void Frm_PlanillaEdt::VlDbGrid1_MSFlexGridKeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(KeyCode);
    Q_UNUSED(Shift);
    mControlActivo = mTxtEdit;
    TextPropiedades(mTxtEdit, mGrilla->Col());
}

void Frm_PlanillaEdt::VlDbGrid1_MsFlexGridEnterCell()
{
    if (mBorrador)
        return;
    mControlActivo = mTxtEdit;
    TextPropiedades(mTxtEdit, mGrilla->Col());
    UtilVel1->setConsultaEnabled(!Controles::Tag(mTxtEdit).isEmpty());
    CmdCompletar->setEnabled(EsColumnaEditable(mGrilla->Col()));
}

void Frm_PlanillaEdt::VlDbGrid1_MSFlexGridLeaveCell()
{
    DevuelveCaja();
}

void Frm_PlanillaEdt::VlDbGrid1_MsFlexGridGotFocus()
{
    if (mBorrador)
        return;
    mControlActivo = mTxtEdit;
    TextPropiedades(mTxtEdit, mGrilla->Col());
    if (!EsColumnaEditable(mGrilla->Col()))
        CmdCompletar->setEnabled(false);
    if (Controles::Tag(mTxtEdit).isEmpty())
        UtilVel1->setConsultaEnabled(false);
    DevuelveCaja();
}

void Frm_PlanillaEdt::VlDbGrid1_txtEditGotFocus()
{
    TextPropiedades(mTxtEdit, mGrilla->Col());
    mTxtEdit->setStyleSheet(colores(ModGlobal::gCFondo, ModGlobal::gCLetra, true));
    mControlActivo = mTxtEdit;
}

void Frm_PlanillaEdt::VlDbGrid1_txtEditLostFocus()
{
    mTxtEdit->setStyleSheet(colores(0xFFFFFF, 0, false));
    // Left for another cell or control: entered as Enter enters it.  A
    // message of the check's own is no leave.
    if (QWidget* foco = QApplication::focusWidget(); !foco || foco->window() != window())
        return;
    EntraCaja();
}

void Frm_PlanillaEdt::VlDbGrid1_txtEditKeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    mControlActivo = mTxtEdit;
    if (!esTeclaDeCommit(KeyCode))
        return;
    const int tecla = KeyCode;
    // The key is the commit's: it goes no further into the box.
    KeyCode = 0;
    // The refused value cannot be stored: Esc on it is the way out.
    if (tecla == Teclas::vbKeyEscape && rechazado_ && mTxtEdit->text() == *rechazado_) {
        AbandonaEdicion();
        return;
    }
    // The value is checked and written, and the next cell reached, before
    // the keys typed meanwhile are taken (by the next cell, or by the box
    // again when the value was refused).
    Teclas::TeclasEnEspera siguientes({mGrilla, mTxtEdit});
    CampoValida(mControlActivo);
    cajaRechazada_ = mError;
    if (mError) {
        // The box keeps the operator's text and the focus.
        if (!mTxtEdit->isHidden())
            mTxtEdit->setFocus();
        return;
    }
    cajaEntrada_ = true;
    UpdateaCampo(mTxtEdit);
    if (mCompletando)
        return;
    EditKeyCode(mGrilla, mTxtEdit, tecla, 0);
}

void Frm_PlanillaEdt::VlDbGrid1_txtEditKeyPress(int& KeyAscii)
{
    mControlActivo = mTxtEdit;
    KeyAscii = EditorPlanilla::TeclaCaja(KeyAscii);
}

void Frm_PlanillaEdt::ChkAbajo_Click()
{
    ChkAbajo->setText(ChkAbajo->isChecked() ? u"&Próxima Fila"_s : u"&Próxima Columna"_s);
    mGrilla->setFocus();
}
