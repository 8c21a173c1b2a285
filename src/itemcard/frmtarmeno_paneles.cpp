// The card's picture panel (the item window's PanelImagen with the card's
// captions), the price history of the tab "Datos", and the display's steps
// for the picture, the history and the related documents.
#include "itemcard/frmtarmeno.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/ado.h"
#include "itemwindow/layout_controles.h"
#include "itemwindow/ventanacomun.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

void frmTarmeno::ArmaPanelImagen(QWidget* derecha, QBoxLayout* lugar)
{
    panelImagen_ = new PanelImagen(derecha, *this);
    PicLogo = panelImagen_->PicLogo;
    imglogo = panelImagen_->imglogo;
    LblMensaje = panelImagen_->LblMensaje;
    txtCodigoBarra = panelImagen_->txtCodigoBarra;
    PicLogo->setFrameShape(QFrame::Box);
    // The picture gives up height before anything under it is covered.
    PicLogo->setMinimumHeight(Disposicion::px(1500));
    PicLogo->setMaximumHeight(Disposicion::px(2250));
    PicLogo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Ignored);
    PicLogo->setAlignment(Qt::AlignCenter);
    lugar->setSpacing(1);
    lugar->addWidget(PicLogo, 1);
    // Two buttons a row; the long captions take a row of their own.
    auto* botones = new QGridLayout;
    botones->setSpacing(1);
    using P = PanelImagen;
    const std::pair<P::Boton, P::Boton> pares[] = {{P::Pegar, P::Buscar}, {P::Abrir, P::Quitar},
                                                   {P::Descargar, P::SubirWeb}};
    int fila = 0;
    for (const auto& [a, b] : pares) {
        botones->addWidget(panelImagen_->botones[a], fila, 0);
        botones->addWidget(panelImagen_->botones[b], fila++, 1);
    }
    for (P::Boton b : {P::Imagenes, P::Copiar, P::Google})
        botones->addWidget(panelImagen_->botones[b], fila++, 0, 1, 2);
    for (QPushButton* b : panelImagen_->botones)
        b->setFixedHeight(22);
    lugar->addLayout(botones);
    lblAyudaImagen = new QLabel(u"Para descargar una imagen debe tener el codigo de barra"_s, derecha);
    Disposicion::nombra(lblAyudaImagen, u"lblAyudaImagen"_s);
    lblAyudaImagen->setWordWrap(true);
    lugar->addWidget(lblAyudaImagen);
    lugar->addWidget(txtCodigoBarra);
}

void frmTarmeno::AsignarFoto(const QString& ruta) { panelImagen_->AsignarFoto(ruta); }

bool frmTarmeno::TieneImagen() const { return panelImagen_->TieneImagen(); }

void frmTarmeno::descargaImagen() { panelImagen_->DescargaAutomatica(); }

// "Ver Imagenes": the look-up answers into the code box, and the field
// entered last keeps its text.
void frmTarmeno::consultaCodigoPanel()
{
    mControlActivo = txtFields[0];
    ConsultaCampo();
}

void frmTarmeno::CmdPreciosHis_Click()
{
    VentanaComun::CargaHistorialPrecios(MSFlexGrid1, *this, txtFields[0]->text());
}

void frmTarmeno::MuestraPaneles()
{
    AdoRecordset& rs = *mRsArticulo;
    auto columna = [&rs](const QString& nombre) {
        AdoField* f = rs.findField(nombre);
        return f ? f->Value() : QVariant();
    };
    panelImagen_->Limpia();
    panelImagen_->MuestraDeArticulo(columna(u"RutaImagen"_s), columna(u"IdArticulo"_s));
    // The price frame's own state: its tab is locked while the detail is.
    if (!FrmPrecios->testAttribute(Qt::WA_ForceDisabled))
        CmdPreciosHis_Click();
    // The working list belongs to one item: another item starts from its
    // own rows, and a save never writes one item's documents for another.
    const QString codigo = txtFields[0]->text().trimmed();
    if (codigo.compare(mArticuloDocumentos, Qt::CaseInsensitive) != 0) {
        mDocumentos.assign(1, DocumentoRelacionado{});
        mArticuloDocumentos = codigo;
    }
    CargarComprobantesRelacionados();
}
