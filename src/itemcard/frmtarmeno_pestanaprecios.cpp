// The card's prices sub-tab: the sale class kept in step with the mark-up,
// the peso equivalent of a price in another currency, the single mark-up
// box and the percentages box, the focus when a sub-tab is chosen and the
// Enter chain of the conditional-price boxes.
#include "itemcard/frmtarmeno.h"

#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

#include "itemcard/preciosficha.h"
#include "itemwindow/layout_controles.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace {

// Focus to a box that can take it; nothing otherwise.
void enfoca(QLineEdit* t)
{
    if (t && t->isEnabled() && t->isVisible())
        t->setFocus();
}

}  // namespace

// The peso labels under the currency list, the supplier-list note on a row
// of its own under the conditional prices, and the handlers of the sub-tab.
void frmTarmeno::ArmaPestanaPrecios()
{
    if (auto* d = qobject_cast<QBoxLayout*>(CmbMoneda->parentWidget()->layout())) {
        const int i = d->indexOf(CmbMoneda);
        for (int k : {1, 0}) {
            LBLMONEDAPESOS[k] = new QLabel(CmbMoneda->parentWidget());
            Disposicion::nombra(LBLMONEDAPESOS[k], u"LBLMONEDAPESOS"_s, k);
            LBLMONEDAPESOS[k]->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            LBLMONEDAPESOS[k]->hide();
            d->insertWidget(i + 1 + (1 - k), LBLMONEDAPESOS[k]);
        }
    }
    if (auto* g = qobject_cast<QGridLayout*>(FrmPrecios->layout())) {
        // A class price shows its whole amount.
        for (int k = 1; k <= 8; ++k)
            if (QLineEdit* t = Txt(u"precio"_s + QString::number(k)))
                t->setMinimumWidth(Disposicion::px(950));
        // The dates of the last cost and of entry take the width of two
        // columns: a date and a time.
        for (const char* campo : {"FhUltimoCosto", "FhAlta"}) {
            QLineEdit* t = Txt(QString::fromLatin1(campo));
            const int i = t ? g->indexOf(t) : -1;
            if (i < 0)
                continue;
            int f = 0, c = 0, filas = 0, columnas = 0;
            g->getItemPosition(i, &f, &c, &filas, &columnas);
            g->removeWidget(t);
            g->addWidget(t, f, c, 1, 2);
        }
        // "Precios segun porcentajes sobre costo" takes three columns, the
        // VAT-0 box the last two.
        if (const int i = g->indexOf(ChkRespetaPorcentaje); i >= 0) {
            int f = 0, c = 0, filas = 0, columnas = 0;
            g->getItemPosition(i, &f, &c, &filas, &columnas);
            g->removeWidget(ChkRespetaPorcentaje);
            g->removeWidget(ChkIVA0);
            g->addWidget(ChkRespetaPorcentaje, f, c, 1, 3);
            g->addWidget(ChkIVA0, f, c + 3, 1, 2);
        }
        const int fila = g->rowCount();
        for (int f = 0; f < fila; ++f)
            g->setRowStretch(f, 0);
        lblTipPrecioProv->setWordWrap(true);
        g->addWidget(lblTipPrecioProv, fila, 0, 1, g->columnCount());
        g->setRowStretch(fila + 1, 1);
    }
    connect(ChkRespetaPorcentaje, &QCheckBox::toggled, this, [this] { ChkRespetaPorcentaje_Click(); });
    connect(SSTab2, &QTabWidget::currentChanged, this, [this] { SSTab2_Click(); });
}

void frmTarmeno::sincronizaClaseVenta(const QString& campo)
{
    // A box validated because the cursor left it (a click, a tab shown)
    // does not take the cursor back: the keys typed next belong where it went.
    if (PreciosFicha::SincronizaClaseVenta(campos(), *this, campo, mPrecioVentaAlEntrar) && !mSaliendoDeCaja)
        enfoca(Txt(campo));
    ValorEnPesos();
    // A typed cost or sale price: the sale lists as the price state
    // derives them.
    SiguenListasVenta();
}


void frmTarmeno::finMuestra() { ValorEnPesos(); }

void frmTarmeno::ValorEnPesos()
{
    if (!LBLMONEDAPESOS[0])
        return;
    const int indice = CmbMoneda->currentIndex();
    const PreciosFicha::ValorPesos v = PreciosFicha::ValorEnPesos(campos(), *this, indice, codigoMoneda());
    if (v.cotizacion)
        LBLMONEDAPESOS[1]->setText(*v.cotizacion);
    if (v.precio)
        LBLMONEDAPESOS[0]->setText(*v.precio);
    for (QLabel* l : LBLMONEDAPESOS)
        l->setVisible(v.visible);
}

// The single mark-up box only with a sale class and while the prices do
// not follow the percentages; its caption with it.
void frmTarmeno::UtilidadEnabled()
{
    const int i = IndiceTxt(u"UTILIDAD"_s);
    if (i < 0)
        return;
    const bool visible = !mClaseVenta.trimmed().isEmpty() && !ChkRespetaPorcentaje->isChecked();
    txtFields[i]->setVisible(visible);
    lblLabels[i]->setVisible(visible);
}

// Ticked: the mark-up box goes.  Cleared: it comes back with the sale
// class, and the policy is emptied and validated (its locks are lifted).
void frmTarmeno::ChkRespetaPorcentaje_Click()
{
    const int i = IndiceTxt(u"UTILIDAD"_s);
    if (ChkRespetaPorcentaje->isChecked()) {
        if (i >= 0) {
            txtFields[i]->hide();
            lblLabels[i]->hide();
        }
        return;
    }
    UtilidadEnabled();
    if (QLineEdit* politica = Txt(u"PoliticaPrecios"_s)) {
        politica->clear();
        CampoValida(politica);
    }
}

void frmTarmeno::SSTab2_Click()
{
    switch (SSTab2->currentIndex()) {
    case 0:
        enfoca(Txt(u"DESCRIPCION"_s));
        break;
    case 1: {
        QLineEdit* costo = Txt(u"Costo"_s);
        enfoca(costo && costo->isEnabled() ? costo : Txt(u"Impuestos"_s));
        preciosSinIva();
        break;
    }
    case 2:
        enfoca(Txt(u"UD_CPRA"_s));
        break;
    default:
        break;
    }
}

bool frmTarmeno::TxtCondicion_KeyPress(QObject* caja, int KeyAscii)
{
    if (KeyAscii != 13)
        return false;
    QLineEdit* siguiente = nullptr;
    if (caja == TxtCondicionMayor)
        siguiente = TxtCondicionClase;
    else if (caja == TxtCondicionClase)
        siguiente = TxtCondicionMayor1;
    else if (caja == TxtCondicionMayor1)
        siguiente = TxtCondicionClase1;
    if (!siguiente)
        return false;
    enfoca(siguiente);
    return true;
}
