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
    VentanaComun::CargaMoneda(CmbMoneda, mMonedaCodigos, usa, [this] { CargaMonedaCotizacion(); },
                              [this] { CmbMoneda_Click(); });
}

void FrmTarmenoSuper::CargaMonedaCotizacion() { VentanaComun::CotizacionMoneda(CmbMoneda, mMonedaCodigos, *this); }

// The operator chose a currency (the display sets the selection itself
// without coming back here).
void FrmTarmenoSuper::CmbMoneda_Click()
{
    CargaMonedaCotizacion();
    VentanaComun::EligeMoneda(*this, mMostrando, [this] { MostrarArticulo(); });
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
