// The code helpers beside the code and barcode boxes: the first free
// numeric code ("1 &libre"), the first free code above 10000 with a busy
// notice the operator can cancel ("> 10000"), and the internal EAN-13 of
// the barcode box ("DV").
#include "itemwindow/frmtarmenosuper.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>

#include "data/modglobal_db.h"
#include "itemwindow/modelo/codigolibre.h"
#include "itemwindow/modelo/presentacionarticulo.h"
#include "ui/dll_display.h"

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
    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelInicio(u"Buscando Numero disponible"_s, true);
    QApplication::processEvents();
    BuscadorCodigoLibre buscador(ModGlobal::gDB());
    buscador.rellenar = mRellenarCodigo;
    buscador.ancho = mAnchoCodigo;
    buscador.avance = [&cartel](const QString& anterior, const QString& actual) {
        bool cancelado = false;
        cartel.CartelMostrar(cancelado, QVariant(anterior), QVariant(actual));
        return !cancelado;
    };
    const std::optional<QString> codigo = buscador.PrimeroLibreMayor();
    cartel.CartelCerrar();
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
