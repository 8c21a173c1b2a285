/*
 * Gives demo items a picture drawn with plain shapes and links each one to its database row. For
 * every requested code, the row's key is looked up, a package is painted into a temporary PNG, the
 * item picture store makes the stored file and thumbnails from it, and an UPDATE writes the stored
 * path back. A failure ends the work on that item only; the loop goes on with the next code.
 */
#include "media/imagenesdemo.h"

#include <QColor>
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

#include "data/ado.h"
#include "data/db_dll.h"
#include "media/imagenesarticulo.h"

namespace ImagenesDemo {

QStringList CodigosDemo() { return {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("COMBO-ASADO")}; }

namespace {

// A package on a light background, its colour taken from the code: shapes
// only, so that it is drawn without a display or fonts.
QImage dibuja(const QString& codigo)
{
    QImage img(600, 720, QImage::Format_RGB32);
    img.fill(QColor(245, 245, 240));
    // The hash modulo 360 gives a hue from 0 to 359, the range fromHsv takes; the modulo runs on
    // the unsigned hash, so it cannot be negative.
    const QColor color = QColor::fromHsv(int(qHash(codigo) % 360), 170, 200);
    QPainter p(&img);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 40));
    p.drawRoundedRect(QRectF(140, 130, 340, 500), 24, 24);
    p.setBrush(color);
    p.drawRoundedRect(QRectF(120, 110, 340, 500), 24, 24);
    p.setBrush(color.darker(130));
    p.drawRect(QRectF(120, 220, 340, 90));
    p.setBrush(Qt::white);
    p.drawEllipse(QRectF(210, 360, 160, 160));
    p.setBrush(color.lighter(120));
    p.drawEllipse(QRectF(245, 395, 90, 90));
    return img;
}

QString ubicaCodigo(AdoConnection& cn, const QString& codigo)
{
    // Both sides are compared trimmed, but the key comes back exactly as the row holds it, so that
    // the plain equality in the later UPDATE matches a padded key too. An empty result means no
    // row.
    AdoRecordset rs;
    cn.Execute(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = ")
                   + DB_Dll::Comillas(codigo.trimmed()),
               nullptr, &rs);
    return rs.isOpen() && !rs.EOF_() ? rs.value(0).toString() : QString();
}

}  // namespace

int Crea(AdoConnection& cn, const QString& raiz, const QStringList& codigos, QString* error)
{
    // The folder and the PNG in it are deleted when tmp goes out of scope; each item overwrites
    // the same demo.png.
    QTemporaryDir tmp;
    if (!tmp.isValid()) {
        if (error)
            *error = QStringLiteral("No se pudo crear una carpeta temporal para las imagenes.");
        return 0;
    }
    int hechas = 0;
    for (const QString& codigo : codigos) {
        try {
            const QString guardado = ubicaCodigo(cn, codigo);
            if (guardado.isEmpty())
                continue;
            const QString origen = QDir(tmp.path()).filePath(QStringLiteral("demo.png"));
            if (!dibuja(codigo).save(origen, "PNG"))
                throw std::runtime_error("png");
            QString ruta;
            if (!ImagenesArticulo::GuardaImagenArticulo(raiz, origen, codigo.trimmed(), 0, ruta, true)) {
                if (error && error->isEmpty())
                    *error = QStringLiteral("No se pudo guardar la imagen del articulo ") + codigo;
                continue;
            }
            cn.Execute(QStringLiteral("UPDATE V_TARMENO SET RutaImagen = ") + DB_Dll::Comillas(ruta)
                       + QStringLiteral(" WHERE IDARTICULO = ") + DB_Dll::Comillas(guardado));
            // Counted only once the UPDATE has returned without throwing.
            ++hechas;
        } catch (const AdoException& e) {
            if (error && error->isEmpty())
                *error = e.description();
        } catch (const std::exception&) {
            if (error && error->isEmpty())
                *error = QStringLiteral("No se pudo dibujar la imagen del articulo ") + codigo;
        }
    }
    return hechas;
}

}  // namespace ImagenesDemo
