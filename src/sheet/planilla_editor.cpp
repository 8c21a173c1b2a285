// The cell editor over the grid: the grid's events, whether a cell opens,
// the edit box laid over it, the commit and the move to the next cell.  The
// edit's life is the grids' one cell edit (EdicionCelda): a value left by
// any key or a click is entered once as Enter enters it, or refused with
// the stored value given back; an untouched value writes nothing.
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

constexpr int kF2 = Teclas::vbKeyF1 + 1;

// The keys that end the box's edit: the advance keys; Up and Down, which
// also change the row; and Esc and F2, which end it where it is.
bool esTeclaDeCommit(int KeyCode)
{
    return Controles::EsTeclaDeAvance(KeyCode) || KeyCode == Teclas::vbKeyUp || KeyCode == Teclas::vbKeyDown
           || KeyCode == Teclas::vbKeyEscape || KeyCode == kF2;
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
    edicion_ = std::make_unique<EdicionCelda>(g->txtEdit, g->MsFlexGrid, [g](int fila, int col, const QString& t) {
        if (fila < g->MsFlexGrid->Rows() && col < g->MsFlexGrid->Cols())
            g->MsFlexGrid->setTextMatrix(fila, col, t);
    });
    // an emptied amount is refused and closes on its stored value
    edicion_->CierraVacia(true);
    // Left for another cell or control: entered as Enter enters it.
    edicion_->DejaAlPerderFoco([this] { return EntraCaja(); });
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
    // A cell the clerk may not change keeps the current cell where the key
    // was typed: neither this key nor the next ones reach another column.
    if (!PermiteCelda())
        return;
    // The box holds the key that opened it, whatever printable key it was.
    texto->setText(EdicionRejillas::TextoApertura(
        KeyAscii, grilla->modelo().textoEdicion(grilla->Row(), grilla->Col())));
    texto->setCursorPosition(int(texto->text().size()));
    ColocaCaja(grilla, texto);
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
    edicion_->Abre(grilla->Row(), grilla->Col(), grilla->modelo().textoEdicion(grilla->Row(), grilla->Col()));
}

bool Frm_PlanillaEdt::EntraCaja()
{
    mControlActivo = mTxtEdit;
    CampoValida(mTxtEdit);
    if (mError)
        return false;
    mCeldaRechazada = false;
    UpdateaCampo(mTxtEdit);
    return !mCeldaRechazada;
}

void Frm_PlanillaEdt::DevuelveCaja()
{
    edicion_->Deja([this] { return EntraCaja(); });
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
}

void Frm_PlanillaEdt::VlDbGrid1_txtEditKeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    mControlActivo = mTxtEdit;
    if (!esTeclaDeCommit(KeyCode))
        return;
    const int tecla = KeyCode;
    // The key is the edit's: it goes no further into the box.
    KeyCode = 0;
    // The value is checked and written, and the next cell reached, before
    // the keys typed meanwhile are taken (by the next cell, or by the box
    // again when the value was refused).
    Teclas::TeclasEnEspera siguientes({mGrilla, mTxtEdit});
    if (!edicion_->Abierta()) {
        // A value the fill-down puts in the box: checked and written as
        // Enter does, the box never opened.
        if (EntraCaja() && !mCompletando)
            EditKeyCode(mGrilla, mTxtEdit, tecla, 0);
        return;
    }
    const auto entra = [this] { return EntraCaja(); };
    // Enter keeps a refused value in the box for the operator to mend; any
    // other key ends the edit either way.  Esc ends it where it is, the
    // value entered as Enter enters it.
    const EdicionCelda::Fin fin = tecla == Teclas::vbKeyReturn ? edicion_->Confirma(entra) : edicion_->Deja(entra);
    if (fin == EdicionCelda::Fin::Retenida || fin == EdicionCelda::Fin::Ninguno || mCompletando)
        return;
    // Tab, Shift+Tab and F2 end the edit and stay on the cell, as a refusal
    // by any key but Enter does: the clerk sees the cell given back.
    if (tecla == Teclas::vbKeyTab || tecla == kF2 || (fin == EdicionCelda::Fin::Rechazada && tecla != Teclas::vbKeyReturn)) {
        mGrilla->setFocus();
        return;
    }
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
