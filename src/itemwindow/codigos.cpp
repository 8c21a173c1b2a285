// The code helpers beside the code and barcode boxes: the first free
// numeric code ("1 &libre"), the first free code above 10000 with a busy
// notice the operator can cancel ("> 10000"), and the internal EAN-13 of
// the barcode box ("DV").
#include "itemwindow/frmtarmenosuper.h"

#include <QLineEdit>
#include <QPushButton>

#include "data/modglobal_db.h"
#include "item/codigolibre.h"
#include "item/presentacionarticulo.h"
#include "itemwindow/ventanacomun.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::ConectaCodigos()
{
    // They change the code or the barcode: a click (or the "1 libre"
    // accelerator) presses them, Enter and Tab from a box pass them by, so
    // that walking the boxes with Enter never presses one.
    for (QPushButton* b : {cmdlibre, cmdBuscaHuecos, cmdDV})
        b->setFocusPolicy(Qt::ClickFocus);
    connect(cmdlibre, &QPushButton::clicked, this, [this] { cmdlibre_Click(); });
    connect(cmdBuscaHuecos, &QPushButton::clicked, this, [this] { cmdBuscaHuecos_Click(); });
    connect(cmdDV, &QPushButton::clicked, this, [this] { cmdDV_Click(); });
}

void FrmTarmenoSuper::cmdlibre_Click()
{
    // The proposed code starts a new item: typed work goes only with the
    // clerk's Yes.
    if (!DejaArticulo(*this))
        return;
    VentanaComun::ProponeCodigoLibre(txtFields[0], [this] { Inicializa(); }, [this] {
        BuscadorCodigoLibre buscador(ModGlobal::gDB());
        buscador.rellenar = mRellenarCodigo;
        buscador.ancho = mAnchoCodigo;
        return buscador.PrimeroLibre();
    });
}

void FrmTarmenoSuper::cmdBuscaHuecos_Click()
{
    if (!DejaArticulo(*this))
        return;
    VentanaComun::ProponeCodigoLibre(txtFields[0], [this] { Inicializa(); }, [this] {
        BuscadorCodigoLibre buscador(ModGlobal::gDB());
        buscador.rellenar = mRellenarCodigo;
        buscador.ancho = mAnchoCodigo;
        return VentanaComun::BuscaCodigoConCartel(buscador,
                                                  [](BuscadorCodigoLibre& b) { return b.PrimeroLibreMayor(); });
    });
}

void FrmTarmenoSuper::cmdDV_Click() { VentanaComun::DigitoVerificador(Txt(u"codigobarra"_s), perfil()); }
