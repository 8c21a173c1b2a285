// The selectors that are no bound boxes: the currency of the item's prices
// and the default size, colour and sex of an item that uses sizes.
#include "itemwindow/frmtarmenosuper.h"

#include <QComboBox>
#include <QEvent>
#include <QFrame>
#include <QKeyEvent>

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/presentacionarticulo.h"
#include "itemwindow/ventanacomun.h"

using namespace Qt::StringLiterals;

namespace {

// The currency is only chosen from the list: typed characters are dropped
// (a letter would otherwise pick an entry by its first letter).  The arrow
// keys choose as the mouse does.
class FiltroMoneda : public QObject {
public:
    explicit FiltroMoneda(QObject* padre) : QObject(padre) {}
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() != QEvent::KeyPress)
            return false;
        const auto* k = static_cast<QKeyEvent*>(ev);
        if (!k->text().isEmpty() && k->text().at(0).isPrint())
            return true;
        return false;
    }
};

// A click or the focus on one of the three lists brings their frame to the
// front (it overlaps other controls of its tab).
class FiltroFrente : public QObject {
public:
    FiltroFrente(QFrame* marco, QObject* padre) : QObject(padre), marco_(marco) {}
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (ev->type() == QEvent::MouseButtonPress || ev->type() == QEvent::FocusIn)
            marco_->raise();
        return false;
    }

private:
    QFrame* marco_;
};

}  // namespace

void FrmTarmenoSuper::CargaMoneda()
{
    const bool usa = ModGlobal::Cfg(u"UsaMultilesMonedas"_s).trimmed().compare(u"SI"_s, Qt::CaseInsensitive) == 0;
    CmbMoneda->setVisible(usa);
    VentanaComun::LlenaMonedas(CmbMoneda, mMonedaCodigos, usa);
    CmbMoneda->setVisible(usa);

    if (!CmbMoneda->property("conectado").toBool()) {
        CmbMoneda->setProperty("conectado", true);
        CmbMoneda->installEventFilter(new FiltroMoneda(CmbMoneda));
        // Any change of the selection records the currency; the operator's
        // choice (mouse or keys) also shows the stored item again.
        connect(CmbMoneda, &QComboBox::currentIndexChanged, this, [this] { CargaMonedaCotizacion(); });
        connect(CmbMoneda, &QComboBox::activated, this, [this] { CmbMoneda_Click(); });
    }
}

void FrmTarmenoSuper::CargaMonedaCotizacion()
{
    CmbMoneda->setToolTip(u"Los Precios están expresados en la Moneda seleccionada"_s);
    mMonedaOriginal = PresentacionArticulo::MonedaOriginal(CmbMoneda->currentIndex(), mMonedaCodigos);
}

// The operator chose a currency.  The prices are not converted: the choice
// only says in which currency they are expressed, and a stored item is
// shown again as stored.  A new item (or no item) is not shown again: the
// item recordset then holds some other row of the table, whose values would
// replace what the operator is typing.  The display sets the selection
// itself without coming back here.
void FrmTarmenoSuper::CmbMoneda_Click()
{
    CargaMonedaCotizacion();
    if (mMostrando || mCambiandoMoneda)
        return;
    if (mAlta || !mModificacion || !mRsArticulo || !mRsArticulo->isOpen() || mRsArticulo->EOF_())
        return;
    mCambiandoMoneda = true;
    MostrarArticulo();
    mCambiandoMoneda = false;
}

void FrmTarmenoSuper::CargaTallesColores()
{
    VentanaComun::LlenaTallesColores(dpdTalle, dpdColor, dpdSexo, mTalles, mColores);

    if (!FrmTalleColorSexo->property("conectado").toBool()) {
        FrmTalleColorSexo->setProperty("conectado", true);
        auto* frente = new FiltroFrente(FrmTalleColorSexo, FrmTalleColorSexo);
        FrmTalleColorSexo->installEventFilter(frente);
        for (QComboBox* c : {dpdTalle, dpdColor, dpdSexo}) {
            c->installEventFilter(frente);
            connect(c, &QComboBox::activated, FrmTalleColorSexo, &QWidget::raise);
        }
    }
}
