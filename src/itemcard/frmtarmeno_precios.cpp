// The card's price steps that the field rules of the item core ask for,
// and the net-price labels beside the class prices.
#include "itemcard/frmtarmeno.h"

#include <QFrame>
#include <QGridLayout>
#include <QLabel>

#include "itemcard/preciosficha.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

void frmTarmeno::calculaClase2ConIva(const QString& campo) { PreciosFicha::CalculaClase2ConIVA(campos(), *this, campo); }

void frmTarmeno::precioSinIva(const QString& campo, const QString& texto, bool esUtilidad)
{
    PreciosFicha::CalculaPrecioSinIVA(campos(), *this, campo, texto, esUtilidad);
}

void frmTarmeno::preciosSinIva() { PreciosFicha::MuestraPreciosSinIVA(campos(), *this); }

// A cost the recalculation moved carries the sale class (or, for a sale
// price the operator typed, the mark-up), the class mark-ups and net
// prices, the peso equivalent and the sale lists sold at the item's price.
void frmTarmeno::costoDerivado()
{
    if (!PreciosFicha::SigueCostoDerivado(campos(), *this))
        return;
    if (!mGrabando)
        preciosSinIva();
    ValorEnPesos();
    SiguenListasVenta();
}

// One label per class, right of its mark-up box.
void frmTarmeno::ArmaPreciosNetos()
{
    auto* g = qobject_cast<QGridLayout*>(FrmPrecios->layout());
    for (int k = 1; k <= 8; ++k) {
        lblPrecioSinIVA[k] = new QLabel(FrmPrecios);
        lblPrecioSinIVA[k]->setObjectName(u"lblPrecioSinIVA"_s + QString::number(k));
        lblPrecioSinIVA[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (g)
            g->addWidget(lblPrecioSinIVA[k], k - 1, 6);
    }
    lblTipPrecioProv =
        new QLabel(u"Costo en Base al Precio Proveedor, para modificar el Costo cargar el Precio Prov."_s, FrmPrecios);
    lblTipPrecioProv->setObjectName(u"lblTipPrecioProv"_s);
    lblTipPrecioProv->hide();   // laid out under the conditional prices (ArmaPestanaPrecios)
}

// The cigarette class's net price hidden; with a supplier-list class the
// note shown and that class's net price hidden, else every net price
// shown.  A class outside 1 to 8 hides nothing.
void frmTarmeno::etiquetasPolitica()
{
    auto oculta = [this](int k) {
        if (k >= 1 && k <= 8)
            lblPrecioSinIVA[k]->hide();
    };
    oculta(mClaseCigarrillo);
    const QString lista = mClaseListaProv.trimmed();
    lblTipPrecioProv->setVisible(!lista.isEmpty());
    if (lista.isEmpty()) {
        for (int k = 1; k <= 8; ++k)
            lblPrecioSinIVA[k]->show();
        return;
    }
    bool ok = false;
    const int k = lista.toInt(&ok);
    if (ok)
        oculta(k);
}
