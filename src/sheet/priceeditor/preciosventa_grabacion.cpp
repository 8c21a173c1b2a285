// The sale price editor's save: the grid goes through the item save's own
// writing of the sale-price grid (GrabacionArticulo::GrabaVentas), so the
// two windows store prices and drafts alike: only the cells changed since
// the load, a group row to every list of its group, drafts by item, kind
// and list, one transaction replayed with the price script.
#include <QApplication>
#include <QLineEdit>

#include "item/celdasprecio.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "data/modglobal_db.h"
#include "sheet/priceeditor/frmpreciosventa.h"

using namespace Qt::StringLiterals;

void FrmPreciosVenta::ActualizarDatos()
{
    // A cell still open is entered first, as Enter enters it (its row's
    // prices and mark-up worked out): a refused value is given up, the
    // cell showing its stored value, and nothing is saved; the window
    // stays.
    if (!EntraEditor()) {
        mError = true;
        return;
    }
    const bool vivo = !pBorrador && MSFlexGrid6->isVisible() && MSFlexGrid6->isEnabled();
    if (vivo) {
        MSFlexGrid6->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
    }
    GrabacionArticulo::Entrada entrada;
    entrada.mostrado = &cargado_;
    entrada.usuario = ModGlobal::gUsuarioLogeado;
    entrada.grillaVentas = vivo;
    entrada.tituloCompartida = u"Atención"_s;
    GrabacionArticulo::GrabaVentas(campos(), *this, entrada, u"IdArticulo"_s);
}

void FrmPreciosVenta::UpdateaCampo(QLineEdit* txt, bool prim)
{
    CeldasPrecio::Agrega(*MSFlexGrid6, Controles::DataField(txt), txt->text(), NOM_PCLASE, prim);
}
