// A stored item in the card's bound boxes, and what the item core and the
// command bar ask of the card: its boxes by column, the code box, the tabs,
// the currency and the launchers.
#include "itemcard/frmtarmeno.h"

#include "ui/activacion.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

#include "data/ado.h"
#include "itemwindow/camposventana.h"
#include "item/presentacionarticulo.h"
#include "item/tablacampos.h"
#include "itemwindow/ventanacomun.h"
#include "platform/controles.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;
namespace PA = PresentacionArticulo;

int frmTarmeno::IndiceTxt(const QString& campo) const
{
    return TablaCampos::indice(TablaCampos::Ficha::txtFields(), campo);
}

QLineEdit* frmTarmeno::Txt(const QString& campo) const
{
    const int i = IndiceTxt(campo);
    return i >= 0 ? txtFields[i] : nullptr;
}

QCheckBox* frmTarmeno::Chk(const QString& campo) const
{
    const int i = TablaCampos::indice(TablaCampos::Ficha::chkFields(), campo);
    return i >= 0 ? ChkFields[i] : nullptr;
}

bool frmTarmeno::keepValues() const { return ChkLimpiar->isChecked(); }

void frmTarmeno::CmdBaseMaestra()
{
    Lanzadores::CargaRapida(*this);
}

void frmTarmeno::CmdTalles()
{
    Lanzadores::TallesColores(this, Txt(u"IdArticulo"_s)->text(), Txt(u"Descripcion"_s)->text());
}

QString frmTarmeno::textoCampo(const QString& dataField) const
{
    const QLineEdit* t = Txt(dataField);
    return t ? t->text() : QString();
}

QString frmTarmeno::codigoMoneda() const
{
    return VentanaComun::CodigoMoneda(CmbMoneda, mMonedaCodigos);
}

QString frmTarmeno::monedaSeleccionada() const
{
    const QString c = codigoMoneda();
    return c.isEmpty() ? u"1"_s : c;
}

void frmTarmeno::escribeCodigo(const QString& codigo) { txtFields[0]->setText(codigo); }

void frmTarmeno::seleccionaCodigo()
{
    // A question of the save (the sale lists for a new item) had the
    // activation: the card takes it back, so the next keys reach the code.
    Activacion::Activa(txtFields[0]);
    txtFields[0]->setFocus();
    txtFields[0]->selectAll();
}

void frmTarmeno::muestraPrimeraPestana() { SSTab1->setCurrentIndex(0); }

void frmTarmeno::validaCodigo() { CampoValida(txtFields[0]); }

void frmTarmeno::enfocaCodigo() { txtFields[0]->setFocus(); }

int frmTarmeno::subTab() const { return SSTab2->currentIndex(); }

void frmTarmeno::muestraSubTab(int tab) { SSTab2->setCurrentIndex(tab); }

void frmTarmeno::validaCampo(const QString& campo)
{
    if (QWidget* c = campos_->control(campo))
        CampoValida(c);
}
