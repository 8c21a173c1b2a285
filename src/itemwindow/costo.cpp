// The cost tab ("Precios"): the header lines that name the item shown.
// The price chain and freight of the tab come with the pricing feature;
// the sale lists below the tabs are reloaded and recomputed here.
#include "itemwindow/frmtarmenosuper.h"

#include <QLabel>
#include <QLineEdit>

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::DatosTab1()
{
    auto texto = [this](const QString& campo) {
        const QLineEdit* t = Txt(campo);
        return t ? t->text().trimmed() : QString();
    };
    LblDesc1[0]->setText(u"Cod: "_s + texto(u"IdArticulo"_s));
    LblDesc1[2]->setText(texto(u"Descripcion"_s));
    LblDesc1[1]->setText(u"EAN: "_s + texto(u"CodigoBarra"_s));
    LblDesc1[3]->setText(u"("_s + texto(u"IdUnidad"_s) + u") "_s + texto(u"Presentacion"_s));
    // The brand: the description of the item type.
    LblDesc1[4]->setText(lblDesc[0] ? lblDesc[0]->text().trimmed() : QString());
    CargarListasDeVentas(QString());
    CalculaUtilidadGrid();
}
