// The site's own item columns ("P_..."): the two-column grid that lists
// them with the shown item's values, and its floating editor.  The save
// writes each row back into its column.
#include "itemwindow/frmtarmenosuper.h"

#include <QLineEdit>
#include <stdexcept>

#include "controls/toolbar/utilvel.h"
#include "data/ado.h"
#include "itemwindow/modelo/presentacionarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::AsignarPersonalizados(FlexGrid* grilla, AdoRecordset& rs, bool conValores)
{
    Utilidades util;
    for (;;) {
        try {
            grilla->setFixedRows(0);
            grilla->setFixedCols(0);
            grilla->setRows(1);
            grilla->setCols(2);
            grilla->setTextMatrix(0, 0, u"Campo"_s);
            grilla->setTextMatrix(0, 1, u"Valor"_s);
            const auto campos = PresentacionArticulo::Personalizados(rs, conValores);
            grilla->setRows(int(campos.size()) + 1);
            for (size_t i = 0; i < campos.size(); ++i) {
                grilla->setTextMatrix(int(i) + 1, 0, campos[i].nombre);
                grilla->setTextMatrix(int(i) + 1, 1, campos[i].valor);
            }
            grilla->setColWidth(0, 2000);
            grilla->setColWidth(1, 4000);
            if (!campos.empty()) {
                grilla->setFixedRows(1);
                grilla->setFixedCols(1);
                grilla->setRow(1);
                grilla->setCol(1);
            }
            return;
        } catch (const std::exception& ex) {
            if (util.MuestraError(1, QString::fromUtf8(ex.what()), 18, u"UltimoNumero$"_s) != 4)
                return;
        }
    }
}

void FrmTarmenoSuper::MSFlexGrid5_Click()
{
    mControlActivo = txtEdit;
}

void FrmTarmenoSuper::MSFlexGrid5_DblClick()
{
    mControlActivo = txtEdit;
    MsflexGridEdt(MSFlexGrid5, txtEdit, Teclas::vbKeySpace);
}

void FrmTarmenoSuper::MSFlexGrid5_EnterCell()
{
    mControlActivo = txtEdit;
    if (txtEdit->isHidden())
        txtEdit->clear();
}

void FrmTarmenoSuper::MSFlexGrid5_LeaveCell()
{
    UtilVel1->setConsultaEnabled(true);
    if (!txtEdit->isHidden()) {
        MSFlexGrid5->setText(txtEdit->text());
        txtEdit->hide();
    }
}

void FrmTarmenoSuper::MSFlexGrid5_GotFocus()
{
    mControlActivo = txtEdit;
    if (!txtEdit->isHidden()) {
        MSFlexGrid5->setText(txtEdit->text());
        txtEdit->hide();
    }
}

void FrmTarmenoSuper::MSFlexGrid5_KeyDown(int& KeyCode, int Shift)
{
    Q_UNUSED(Shift);
    mControlActivo = txtEdit;
    MsflexKey(MSFlexGrid5, KeyCode);
}

void FrmTarmenoSuper::MSFlexGrid5_KeyPress(int& KeyAscii)
{
    MsflexGridEdt(MSFlexGrid5, txtEdit, KeyAscii);
}

void FrmTarmenoSuper::txtEdit_GotFocus()
{
    mControlActivo = txtEdit;
    UtilVel1->setConsultaEnabled(!Controles::Tag(txtEdit).trimmed().isEmpty());
}

void FrmTarmenoSuper::txtEdit_KeyDown(int& KeyCode, int Shift)
{
    // Esc always abandons the edit; the advance keys wait while a rejected
    // field elsewhere has left the error flag set.
    if (KeyCode == Teclas::vbKeyEscape
        || ((Controles::EsTeclaDeAvance(KeyCode) || KeyCode == Teclas::vbKeyUp || KeyCode == Teclas::vbKeyDown)
            && !mError)) {
        EditKeyCode(MSFlexGrid5, txtEdit, KeyCode, 0);
        KeyCode = 0;
    }
}

void FrmTarmenoSuper::txtEdit_KeyPress(int& KeyAscii)
{
    if (KeyAscii <= 0 || KeyAscii > 0xFFFF)
        return;
    const auto c = PresentacionArticulo::CaracterPersonalizado(QChar(KeyAscii), MSFlexGrid5->Col(), txtEdit->text(),
                                                               Controles::SeparadorDecimal());
    KeyAscii = c ? c->unicode() : 0;
}
