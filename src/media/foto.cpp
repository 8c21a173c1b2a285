/*
 * Decodes a picture file and shows it in two labels, one holding it at full size and one holding a
 * copy fitted to the box. AsignarFoto checks and reads the file, then passes the decoded image to
 * Escalar_Imagen, so the file is read once for both.
 */
#include "media/foto.h"

#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <algorithm>

#include "core/modglobal_archivos.h"
#include "platform/archivoseguro.h"
#include "platform/operador.h"

namespace Foto {

void Escalar_Imagen(const QImage& imagen, QLabel* caja)
{
    if (imagen.isNull() || !caja)
        return;
    const QSize tam = caja->contentsRect().size();
    QPixmap lienzo(tam);
    // A new QPixmap starts with undefined pixels, so the margins around the picture need this
    // fill.
    lienzo.fill(Qt::transparent);
    if (tam.width() > 0 && tam.height() > 0) {
        // The 1.0 stops enlargement. An 800x600 picture in a 200x200 box takes min(1, 0.25, 0.33)
        // = 0.25, is drawn 200x150 and starts 25 pixels from the top.
        const double escala = std::min({1.0, double(tam.width()) / imagen.width(), double(tam.height()) / imagen.height()});
        const double ancho = imagen.width() * escala;
        const double alto = imagen.height() * escala;
        QPainter p(&lienzo);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.drawImage(QRectF((tam.width() - ancho) / 2, (tam.height() - alto) / 2, ancho, alto), imagen);
    }
    caja->setPixmap(lienzo);
}

bool AsignarFoto(const QString& ruta, QLabel* imglogo, QLabel* PicLogo, bool elegida)
{
    if (!elegida && !ModGlobal::PuedeAbrirArchivo(ruta)) {
        imglogo->setToolTip(QStringLiteral("No existe el archivo..."));
        imglogo->clear();
        PicLogo->clear();
        return false;
    }
    QString motivo;
    const QImage i = ArchivoSeguro::leeImagen(ruta, &motivo);
    if (i.isNull()) {
        // told here only; what the boxes showed stays
        operador().msgBox(QStringLiteral("No se pudo cargar la imagen ") + ruta + QStringLiteral(": ") + motivo,
                          Msg::Critical, QStringLiteral("Aviso al operador!!!"));
        return false;
    }
    imglogo->setPixmap(QPixmap::fromImage(i));
    Escalar_Imagen(i, PicLogo);
    imglogo->setToolTip(ruta);
    return true;
}

}  // namespace Foto
