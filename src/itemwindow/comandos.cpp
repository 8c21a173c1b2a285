// The command bar and the launchers: each tag goes to the item commands,
// which work through what the window offers them here.
#include "itemwindow/frmtarmenosuper.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QToolButton>

#include "item/comandosarticulo.h"
#include "item/lanzadores.h"
#include "platform/controles.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::UtilVel1_click(QString& tag)
{
    // comandos_ must be set before the bar can send a tag.
    comandos_->ejecuta(tag);
}

void FrmTarmenoSuper::CmdBaseMaestra()
{
    CmdBaseMaestra_Click();
}

QString FrmTarmenoSuper::textoCampo(const QString& dataField) const
{
    QLineEdit* t = Txt(dataField);
    // A column without a box reads as empty text, so the commands need not know which boxes exist.
    return t ? t->text() : QString();
}

QString FrmTarmenoSuper::codigoMoneda() const
{
    return VentanaComun::CodigoMoneda(CmbMoneda, mMonedaCodigos);
}

// Only writes the text; the code is validated when validaCodigo is called afterwards.
void FrmTarmenoSuper::escribeCodigo(const QString& codigo)
{
    txtFields[0]->setText(codigo);
}

void FrmTarmenoSuper::seleccionaCodigo()
{
    txtFields[0]->setFocus();
    // With the whole code selected, the next key typed replaces it; enfocaCodigo moves the focus
    // without selecting.
    txtFields[0]->selectAll();
}

void FrmTarmenoSuper::muestraPrimeraPestana()
{
    SSTab1->setCurrentIndex(0);
}

void FrmTarmenoSuper::validaCodigo()
{
    CampoValida(Txt(u"Idarticulo"_s));
}

void FrmTarmenoSuper::enfocaCodigo()
{
    txtFields[0]->setFocus();
}

void FrmTarmenoSuper::CmdArtSimilares_Click()
{
    // The box is read without a null test, here and in the other launchers that pass the code, so
    // the window must have a box bound to that column.
    Lanzadores::ArticulosSimilares(Txt(u"IdArticulo"_s)->text());
}

void FrmTarmenoSuper::CmdAumentoGlobal_Click()
{
    Lanzadores::AumentoGlobal();
}

void FrmTarmenoSuper::CmdUnidadesDeMedida_Click()
{
    Lanzadores::UnidadesDeMedida(Txt(u"IDARTICULO"_s)->text());
}

void FrmTarmenoSuper::CmdBaseMaestra_Click()
{
    Lanzadores::CargaRapida(*this);
}

void FrmTarmenoSuper::CmdTalles()
{
    Lanzadores::TallesColores(this, Txt(u"IdArticulo"_s)->text(), Txt(u"Descripcion"_s)->text());
}

void FrmTarmenoSuper::ImgToolTips_Click()
{
    // The box's own hidden flag becomes its new visibility, so each click flips it.
    txtToolsTips->setVisible(txtToolsTips->isHidden());
}
