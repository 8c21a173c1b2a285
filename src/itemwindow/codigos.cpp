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
    connect(cmdlibre, &QPushButton::clicked, this, [this] { cmdlibre_Click(); });
    connect(cmdBuscaHuecos, &QPushButton::clicked, this, [this] { cmdBuscaHuecos_Click(); });
    connect(cmdDV, &QPushButton::clicked, this, [this] { cmdDV_Click(); });
}

void FrmTarmenoSuper::cmdlibre_Click()
{
    Inicializa();
    BuscadorCodigoLibre buscador(ModGlobal::gDB());
    buscador.rellenar = mRellenarCodigo;
    buscador.ancho = mAnchoCodigo;
    if (const std::optional<QString> codigo = buscador.PrimeroLibre())
        txtFields[0]->setText(*codigo);
    txtFields[0]->setFocus();
}

void FrmTarmenoSuper::cmdBuscaHuecos_Click()
{
    BuscadorCodigoLibre buscador(ModGlobal::gDB());
    buscador.rellenar = mRellenarCodigo;
    buscador.ancho = mAnchoCodigo;
    const std::optional<QString> codigo = VentanaComun::BuscaCodigoConCartel(
        buscador, [](BuscadorCodigoLibre& b) { return b.PrimeroLibreMayor(); });
    if (!codigo)
        return;   // cancelled: the code box stays as it was
    txtFields[0]->setText(*codigo);
    txtFields[0]->setFocus();
}

void FrmTarmenoSuper::cmdDV_Click()
{
    if (QLineEdit* barra = Txt(u"codigobarra"_s))
        barra->setText(PresentacionArticulo::CodigoInterno(barra->text()));
}
