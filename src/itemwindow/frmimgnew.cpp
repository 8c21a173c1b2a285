/*
 * Loads one picture into memory and draws it scaled to the label that fills the dialog. Muestra
 * sets the path, runs Form_Load and then opens the dialog modally, so loading and its error
 * questions come before the window appears. The full-size image stays in imagen_, and each resize
 * draws again from it. A null imagen_ means there is no picture, and drawing then just clears the
 * label.
 */
#include "itemwindow/frmimgnew.h"

#include <QFileInfo>
#include <QLabel>
#include <QPixmap>
#include <QVBoxLayout>

#include "core/modglobal_error.h"
#include "platform/archivoseguro.h"
#include "platform/operador.h"
#include "platform/rutaimagen.h"
#include "ui/estilos.h"

namespace {
// The window's first outer size: 7590 x 7215 twips.
constexpr int kAnchoInicial = 7590 / 15;
// At 15 twips to the pixel the two sizes come to 506 x 481 pixels.
constexpr int kAltoInicial = 7215 / 15;
}  // namespace

FrmImgNew::FrmImgNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    setSizeGripEnabled(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, Qt::white);
    setPalette(pal);
    setAutoFillBackground(true);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    lienzo_ = new QLabel(this);
    lienzo_->setObjectName(QStringLiteral("Picture1"));
    lienzo_->setAlignment(Qt::AlignCenter);
    // Without an explicit minimum the label would ask for at least its pixmap's size, and the
    // window could not be made smaller than the picture it shows.
    lienzo_->setMinimumSize(1, 1);
    l->addWidget(lienzo_);
    resize(kAnchoInicial, kAltoInicial);
}

bool FrmImgNew::Form_Load()
{
    setWindowTitle(pImagen);
    const QString ruta = RutaImagen::ResuelveRutaImagen(pImagen);
    // Answer 4 reads the same resolved path again, so a file put in place meanwhile is found. Any
    // other answer leaves the loop with a null image.
    for (;;) {
        imagen_ = ArchivoSeguro::leeImagen(ruta);
        if (!imagen_.isNull())
            break;
        // Tells a file that exists but cannot be read as an image (481) from one that is not there
        // or has an empty path (53).
        const bool existe = !ruta.isEmpty() && QFileInfo::exists(ruta);
        const int r = existe ? ModGlobal::TratamientoError(481, QStringLiteral("La imagen no es valida: ") + ruta,
                                                           QStringLiteral("FrmImgNew"), 18, QStringLiteral("Load"))
                             : ModGlobal::TratamientoError(53, QStringLiteral("No se encontro el archivo: ") + ruta,
                                                           QStringLiteral("FrmImgNew"), 18, QStringLiteral("Load"));
        if (r != 4)
            break;   // ignore goes on without a picture; any other answer ends the load
    }
    Dibuja();
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    // The picture sits on white whatever the style's colours.
    lienzo_->setStyleSheet(QStringLiteral("background-color: white;"));
    return !imagen_.isNull();
}

void FrmImgNew::Dibuja()
{
    if (imagen_.isNull()) {
        lienzo_->clear();
        return;
    }
    const QSize caja = lienzo_->size();
    const RutaImagen::Tamano t =
        RutaImagen::AjustaPixeles(imagen_.width(), imagen_.height(), caja.width(), caja.height());
    // A very flat picture can shrink to nothing: 3000 x 2 fitted to a width of 506 has a height of
    // about 0.3. One pixel is the least, because scaling to zero gives a null image.
    const QSize tam(qMax(1, t.ancho), qMax(1, t.alto));
    // Scaling starts from imagen_, not from the pixmap on show, so repeated resizing does not add
    // blur.
    lienzo_->setPixmap(QPixmap::fromImage(
        tam == imagen_.size() ? imagen_ : imagen_.scaled(tam, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)));
}

void FrmImgNew::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Dibuja();
}

void FrmImgNew::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // The first activation grows the window by 10 twips each way, which
    // draws the picture at the window's final size.
    if (!activada_) {
        // Keeps the window from growing another pixel each time it is shown again.
        activada_ = true;
        resize(width() + 1, height() + 1);
    }
}

void FrmImgNew::Muestra(const QString& ruta, QWidget* padre)
{
    FrmImgNew w(padre);
    w.pImagen = ruta;
    // The result is not used: without a picture the window still opens, empty.
    w.Form_Load();
    ModalRequest req;
    req.window = QStringLiteral("FrmImgNew");
    req.fields.insert(QStringLiteral("ventana"), QVariant::fromValue<QObject*>(&w));
    req.fields.insert(QStringLiteral("pImagen"), ruta);
    // The request and the lambda both refer to the local w, so they are valid only until this
    // function returns.
    operador().runModal(req, [&w](ModalRequest&) { return w.exec(); });
}
