#include "media/imagenesarticulo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>

#include "platform/archivoseguro.h"
#include "platform/operador.h"
#include "platform/rutaimagen.h"

namespace ImagenesArticulo {

namespace {
const char* const kExtensiones[] = {".bmp", ".jpg", ".jpeg", ".gif", ".png", ".ico", ".wmf"};

QString carpetaMiniaturas(const QString& carpeta, int n) { return carpeta + QStringLiteral("thumbs%1/").arg(n); }
}  // namespace

QString NombreImagen(const QString& idArticulo, int indice)
{
    const QString base = RutaImagen::NormalizaNombreImagen(idArticulo.trimmed());
    return indice > 0 ? base + QStringLiteral("_%1").arg(indice) : base;
}

bool GuardaImagenArticulo(const QString& raiz, const QString& origen, const QString& idArticulo, int indice,
                          QString& rutaGuardada, bool forzarJpg)
{
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    const QString nombre = NombreImagen(idArticulo, indice);
    if (carpeta.isEmpty() || nombre.isEmpty())
        return false;
    QImageReader lector(origen);
    lector.setAutoTransform(true);
    const QImage imagen = lector.read();
    if (imagen.isNull()) {
        operador().msgBox(QStringLiteral("No se pudo cargar la imagen ") + origen, Msg::OkOnly | Msg::Exclamation,
                          QStringLiteral("Aviso al operador!!!"));
        return false;
    }
    QString ext = forzarJpg ? QStringLiteral(".jpg") : QLatin1Char('.') + QFileInfo(origen).suffix().toLower();
    if (ext == QLatin1String(".") || ext == QLatin1String(".wmf"))
        ext = QStringLiteral(".jpg");
    if (!QDir().mkpath(carpeta))
        return false;
    const QString destino = carpeta + nombre + ext;
    // Another extension of the same picture would be found first by the
    // display: the store keeps one file per picture.
    for (const char* e : kExtensiones)
        if (QLatin1String(e) != ext && QFileInfo::exists(carpeta + nombre + QLatin1String(e)))
            QFile::remove(carpeta + nombre + QLatin1String(e));
    const QByteArray formato = ext == QLatin1String(".jpg") || ext == QLatin1String(".jpeg") ? QByteArray("JPEG")
                                                                                              : ext.mid(1).toUpper().toLatin1();
    QImage salida = formato == "JPEG" ? imagen.convertToFormat(QImage::Format_RGB32) : imagen;
    if (!ArchivoSeguro::guardaImagen(salida, destino, formato.constData(), 92))
        return false;
    for (int n = 0; n < int(kMiniaturas.size()); ++n) {
        const QString dir = carpetaMiniaturas(carpeta, n);
        QDir().mkpath(dir);
        const QImage m = imagen.scaled(kMiniaturas[size_t(n)], Qt::KeepAspectRatio, Qt::SmoothTransformation);
        ArchivoSeguro::guardaImagen(m.convertToFormat(QImage::Format_RGB32), dir + nombre + QStringLiteral(".bmp"), "BMP");
    }
    rutaGuardada = destino;
    return true;
}

void BorraImagenesArticulo(const QString& raiz, const QString& idArticulo, int indice)
{
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    const QString nombre = NombreImagen(idArticulo, indice);
    if (carpeta.isEmpty() || nombre.isEmpty())
        return;
    for (const char* e : kExtensiones)
        QFile::remove(carpeta + nombre + QLatin1String(e));
    for (int n = 0; n < int(kMiniaturas.size()); ++n)
        for (const char* e : kExtensiones)
            QFile::remove(carpetaMiniaturas(carpeta, n) + nombre + QLatin1String(e));
}

void BorradoPendiente::Solicita(const QString& raiz, const QString& idArticulo, int indice)
{
    pedidos_.push_back({raiz, idArticulo, indice});
}

void BorradoPendiente::Aplica()
{
    for (const Pedido& p : pedidos_)
        BorraImagenesArticulo(p.raiz, p.idArticulo, p.indice);
    pedidos_.clear();
}

}  // namespace ImagenesArticulo
