#include "itemwindow/frmimgnew.h"

#include <QImageReader>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QVBoxLayout>

#include "itemwindow/modelo/presentacionarticulo.h"
#include "platform/operador.h"

FrmImgNew::FrmImgNew(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmImgNew"));
    setWindowTitle(QStringLiteral("Ver imagen"));
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    lienzo_ = new QLabel(this);
    lienzo_->setObjectName(QStringLiteral("Image1"));
    lienzo_->setAlignment(Qt::AlignCenter);
    lienzo_->setMinimumSize(1, 1);
    l->addWidget(lienzo_);
    resize(640, 480);
}

bool FrmImgNew::Form_Load()
{
    QImageReader lector(pImagen);
    lector.setAutoTransform(true);
    imagen_ = lector.read();
    Dibuja();
    return !imagen_.isNull();
}

void FrmImgNew::Dibuja()
{
    if (imagen_.isNull()) {
        lienzo_->clear();
        return;
    }
    const QSize caja = lienzo_->size();
    const auto r = PresentacionArticulo::EscalaImagen(float(imagen_.width()), float(imagen_.height()),
                                                      float(caja.width()), float(caja.height()));
    const QSize tam(qMax(1, qRound(r.ancho)), qMax(1, qRound(r.alto)));
    lienzo_->setPixmap(QPixmap::fromImage(imagen_.scaled(tam, Qt::KeepAspectRatio, Qt::SmoothTransformation)));
}

void FrmImgNew::resizeEvent(QResizeEvent* e)
{
    QDialog::resizeEvent(e);
    Dibuja();
}

void FrmImgNew::Muestra(const QString& ruta, QWidget* padre)
{
    FrmImgNew w(padre);
    w.pImagen = ruta;
    w.Form_Load();
    ModalRequest req;
    req.window = QStringLiteral("FrmImgNew");
    req.fields.insert(QStringLiteral("ventana"), QVariant::fromValue<QObject*>(&w));
    req.fields.insert(QStringLiteral("pImagen"), ruta);
    operador().runModal(req, [&w](ModalRequest&) { return w.exec(); });
}
