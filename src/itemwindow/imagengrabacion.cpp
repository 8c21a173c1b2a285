/*
 * Links its two steps through preparada_. Prepara fills that temporary folder before the save, and
 * TrasGrabar moves its files into carpeta_ under the same relative paths. While it is set, a
 * removal asked for with QuitaAlGrabar is not looked at. Destroying the object deletes the folder
 * with whatever was not moved.
 */
#include "itemwindow/imagengrabacion.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include "media/imagenesarticulo.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

ImagenGrabacion::ImagenGrabacion(const QString& rutaImagenes, const QString& codigo)
    : rutaImagenes_(rutaImagenes), carpeta_(RutaImagen::ResuelveRutaImagen(rutaImagenes)), codigo_(codigo.trimmed())
{
}

// Defined here because deleting through the unique_ptr needs the complete QTemporaryDir, which the
// header only declares.
ImagenGrabacion::~ImagenGrabacion() = default;

bool ImagenGrabacion::Prepara(const QString& origen)
{
    if (origen.trimmed().isEmpty() || carpeta_.isEmpty() || codigo_.isEmpty())
        return false;
    QDir().mkpath(carpeta_);
    preparada_ = std::make_unique<QTemporaryDir>(Utilidades::AgregaBarra(carpeta_) + u".grabando-XXXXXX"_s);
    QString provisoria;
    if (!preparada_->isValid()
        || !ImagenesArticulo::GuardaImagenArticulo(preparada_->path() + u'/', origen.trimmed(), codigo_, 0, provisoria,
                                                   true)) {
        preparada_.reset();
        return false;
    }
    // Built on the configured folder as it was given, not on the resolved carpeta_ that the files
    // are written to.
    ruta_ = Utilidades::AgregaBarra(rutaImagenes_.trimmed()) + ImagenesArticulo::NombreImagen(codigo_, 0) + u".jpg"_s;
    return true;
}

void ImagenGrabacion::TrasGrabar(bool ejecutada)
{
    if (!ejecutada || codigo_.isEmpty())
        return;
    if (preparada_) {
        // The item's earlier pictures give way to the new one.
        ImagenesArticulo::BorraImagenesArticulo(rutaImagenes_, codigo_, 0);
        QDirIterator it(preparada_->path(), QDir::Files, QDirIterator::Subdirectories);
        while (it.hasNext()) {
            const QString f = it.next();
            const QString destino = Utilidades::AgregaBarra(carpeta_) + QDir(preparada_->path()).relativeFilePath(f);
            QDir().mkpath(QFileInfo(destino).absolutePath());
            // QFile::rename does not overwrite, so a file already at the target has to go first.
            QFile::remove(destino);
            QFile::rename(f, destino);
        }
    } else if (quitar_) {
        ImagenesArticulo::BorraImagenesArticulo(rutaImagenes_, codigo_, 0);
    }
}
