/*
 * Builds a dialog from the texts, flags and captions of the model and, when Devuelve is called,
 * copies the operator's input back. caja and casilla turn a model control into a widget, and valor
 * turns a check box back into the model's number. In between, the widgets hold their own copy, so
 * a change made to the model meanwhile does not show and may be overwritten. No signal is
 * connected here, and closing the dialog does not by itself call Devuelve.
 */
#include "pricing/ventanatotales.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "pricing/frmmvventastotales.h"

namespace {

QLineEdit* caja(const QString& nombre, const FrmMvVentasTotales::CajaTexto& c, QWidget* padre)
{
    auto* e = new QLineEdit(c.Text, padre);
    e->setObjectName(nombre);
    e->setReadOnly(c.Locked);
    e->setEnabled(c.Enabled);
    e->setVisible(c.Visible);
    e->setAlignment(Qt::AlignRight);
    return e;
}

QCheckBox* casilla(const QString& nombre, const FrmMvVentasTotales::Casilla& c, QWidget* padre)
{
    auto* b = new QCheckBox(c.Caption, padre);
    b->setObjectName(nombre);
    // The third state is offered only when the model starts at 2; otherwise a click goes between 0
    // and 1, and valor cannot answer 2.
    b->setTristate(c.Value == 2);
    b->setCheckState(c.Value == 2 ? Qt::PartiallyChecked : (c.Value == 1 ? Qt::Checked : Qt::Unchecked));
    return b;
}

int valor(const QCheckBox* b)
{
    switch (b->checkState()) {
    case Qt::Checked:
        return 1;
    case Qt::PartiallyChecked:
        return 2;
    default:
        return 0;
    }
}

}  // namespace

// Keeps a reference to the model, which must outlive the window. Widgets that Devuelve reads are
// kept in members; Qt deletes them with their parents.
VentanaTotales::VentanaTotales(FrmMvVentasTotales& modelo, QWidget* parent) : QDialog(parent), modelo_(modelo)
{
    setObjectName(QStringLiteral("FrmMvVentasTotales"));
    setWindowTitle(modelo.Caption);
    auto* raiz = new QVBoxLayout(this);

    auto* solapas = new QTabWidget(this);
    solapas->setObjectName(QStringLiteral("SSTab1"));
    for (size_t i = 0; i < modelo.SSTab1.size(); ++i) {
        auto* hoja = new QWidget(solapas);
        // Only the first sheet gets content; the others are added empty, which keeps the tab
        // numbers of the model.
        if (i == 0) {
            auto* g = new QGridLayout(hoja);
            g->addWidget(new QLabel(QStringLiteral("Parcial"), hoja), 0, 0);
            for (size_t k = 0; k < modelo.TxtFields.size(); ++k) {
                QLineEdit* e = caja(QStringLiteral("TxtFields"), modelo.TxtFields[k], hoja);
                // The boxes share one object name, so Index tells them apart. Position k in
                // campos_ is also position k in TxtFields, which Devuelve relies on.
                e->setProperty("Index", int(k));
                e->setProperty("DataField", modelo.TxtFields[k].DataField);
                g->addWidget(e, int(k), 1);
                campos_.push_back(e);
            }
            g->setRowStretch(int(modelo.TxtFields.size()), 1);
        }
        solapas->addTab(hoja, modelo.SSTab1[i]);
        // A tab without a flag is shown: with 4 tabs and 2 flags, tabs 2 and 3 (counted from 0)
        // are visible.
        const bool visible = i < modelo.SSTab1TabVisible.size() ? bool(modelo.SSTab1TabVisible[i]) : true;
        solapas->setTabVisible(int(i), visible);
    }
    raiz->addWidget(solapas);

    auto* oculto = new QGroupBox(modelo.Frame2, this);
    oculto->setObjectName(QStringLiteral("Frame2"));
    auto* go = new QGridLayout(oculto);
    const QStringList retenciones = FrmMvVentasTotales::EtiquetasRetenciones();
    go->addWidget(new QLabel(retenciones[0], oculto), 0, 0);
    go->addWidget(caja(QStringLiteral("TxtTot_RetGan2"), modelo.TxtTot_RetGan2, oculto), 0, 1);
    go->addWidget(new QLabel(retenciones[1], oculto), 1, 0);
    go->addWidget(caja(QStringLiteral("TxtTot_RetIB2"), modelo.TxtTot_RetIB2, oculto), 1, 1);
    go->addWidget(new QLabel(retenciones[2], oculto), 2, 0);
    go->addWidget(caja(QStringLiteral("TxtTot_RetIVA2"), modelo.TxtTot_RetIVA2, oculto), 2, 1);
    oculto->hide();
    raiz->addWidget(oculto);

    auto* totales = new QGroupBox(modelo.FrmTotales, this);
    totales->setObjectName(QStringLiteral("FrmTotales"));
    auto* gt = new QGridLayout(totales);
    const QStringList etiquetas = FrmMvVentasTotales::EtiquetasTotales();
    debitos_ = caja(QStringLiteral("TxtTot_Debitos"), modelo.TxtTot_Debitos, totales);
    cobrado_ = caja(QStringLiteral("TxtTot_Cobrado"), modelo.TxtTot_Cobrado, totales);
    creditos_ = caja(QStringLiteral("TxtTot_Creditos"), modelo.TxtTot_Creditos, totales);
    descuentos_ = caja(QStringLiteral("TxtTot_Descuentos"), modelo.TxtTot_Descuentos, totales);
    anticipo_ = caja(QStringLiteral("TxtAnticipo"), modelo.TxtAnticipo, totales);
    QLineEdit* recargo = caja(QStringLiteral("TxtImporteRecargo"), modelo.TxtImporteRecargo, totales);
    const QLineEdit* filas[] = {debitos_, cobrado_, creditos_, descuentos_, anticipo_, recargo};
    // Row i pairs label i with box i, so filas must follow the order of EtiquetasTotales, which
    // has to give at least six texts.
    for (int i = 0; i < 6; ++i) {
        gt->addWidget(new QLabel(etiquetas[i], totales), i, 0);
        gt->addWidget(const_cast<QLineEdit*>(filas[i]), i, 1);
    }
    raiz->addWidget(totales);

    imprime_ = casilla(QStringLiteral("ChkImprimeCobranza"), modelo.ChkImprimeCobranza, this);
    raiz->addWidget(imprime_);
    noPasar_ = casilla(QStringLiteral("ChkNoPasarACosto"), modelo.ChkNoPasarACosto, this);
    // Hidden but still read by Devuelve, which returns the state set from the model.
    noPasar_->hide();
    raiz->addWidget(noPasar_);
    QCheckBox* destino = casilla(QStringLiteral("optPagoEnDestino"), modelo.optPagoEnDestino, this);
    destino->hide();
    raiz->addWidget(destino);

    auto* aceptar = new QPushButton(modelo.CmdAceptar, this);
    aceptar->setObjectName(QStringLiteral("CmdAceptar"));
    // A button in a QDialog is auto-default unless told otherwise, and Enter in a box could then
    // press it.
    aceptar->setAutoDefault(false);
    raiz->addWidget(aceptar, 0, Qt::AlignRight);
}

void VentanaTotales::Devuelve()
{
    modelo_.TxtTot_Debitos.Text = debitos_->text();
    modelo_.TxtTot_Cobrado.Text = cobrado_->text();
    modelo_.TxtTot_Creditos.Text = creditos_->text();
    modelo_.TxtTot_Descuentos.Text = descuentos_->text();
    modelo_.TxtAnticipo.Text = anticipo_->text();
    // The second bound covers a model whose TxtFields shrank while the window was open.
    for (size_t k = 0; k < campos_.size() && k < modelo_.TxtFields.size(); ++k)
        modelo_.TxtFields[k].Text = campos_[k]->text();
    modelo_.ChkImprimeCobranza.Value = valor(imprime_);
    modelo_.ChkNoPasarACosto.Value = valor(noPasar_);
}
