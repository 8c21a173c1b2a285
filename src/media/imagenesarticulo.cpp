/*
 * Keeps the picture files of articles in a store folder, together with one BMP thumbnail per size
 * of kMiniaturas. File names are built from the article code through NormalizaNombreImagen, so
 * saving, renaming and deleting must all go through it to meet the same files.
 * GuardaImagenArticulo puts the picture in place and rebuilds the thumbnails from it;
 * CopiaImagenArticulo wraps it to record the path in V_TARMENO, and CopiaImagenArticulos repeats
 * that for the articles chosen. BorradoPendiente holds deletions back until Aplica runs them.
 */
#include "media/imagenesarticulo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "core/modglobal_archivos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/archivoseguro.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace ImagenesArticulo {

namespace {
// Every extension a stored picture may carry; the first five are the
// store's own.
const char* const kExtensiones[] = {"jpg", "jpeg", "bmp", "gif", "png", "ico", "wmf"};

// `carpeta` must already end in a separator, since none is added: "/fotos/" with n = 0 gives
// "/fotos/thumbs0/".
QString carpetaMiniaturas(const QString& carpeta, int n) { return carpeta + QStringLiteral("thumbs%1/").arg(n); }

// The source names the target itself: equal as texts, or the same file
// once both are resolved as configured paths.
bool mismoArchivo(const QString& origen, const QString& destino)
{
    if (origen == destino)
        return true;
    const QString a = RutaImagen::ResuelveRutaImagen(origen).trimmed();
    const QString b = RutaImagen::ResuelveRutaImagen(destino).trimmed();
    if (a.isEmpty() || b.isEmpty())
        return false;
    if (a == b)
        return true;
    // Letters of another case name another file here unless the file
    // system says they are one.
    if (a.compare(b, Qt::CaseInsensitive) != 0 && QDir::cleanPath(a) != QDir::cleanPath(b))
        return false;
    // canonicalFilePath is empty for a missing file, so without the exists tests two missing paths
    // would count as one file.
    const QFileInfo fa(a), fb(b);
    return fa.exists() && fb.exists() && fa.canonicalFilePath() == fb.canonicalFilePath();
}

// Absolute means a network share ("\\servidor\..."), a leading slash or a drive letter, as in
// "C:\fotos", where the colon is the second character.
bool esAbsoluta(const QString& ruta)
{
    return ruta.startsWith(QLatin1String("\\\\")) || ruta.startsWith(QLatin1Char('/'))
           || (ruta.size() > 1 && ruta.at(1) == QLatin1Char(':'));
}

// A picture path as stored (relative to the program folder or absolute) as
// a path of this disk.
QString rutaLocal(const QString& ruta)
{
    const QString r = ruta.trimmed();
    // An empty path is not joined to the program folder, which would turn "no picture" into the
    // folder itself.
    if (r.isEmpty() || esAbsoluta(r))
        return Utilidades::RutaLocal(r);
    return Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + Utilidades::RutaLocal(r);
}

QImage lee(const QString& ruta, QByteArray* formato = nullptr)
{
    return ArchivoSeguro::leeImagen(ruta, nullptr, formato);
}
}  // namespace

// Index 0 is the article's main picture and takes no suffix: a base of "A1" gives "A1" for 0 and
// "A1_2" for 2.
QString NombreImagen(const QString& idArticulo, int indice)
{
    const QString base = RutaImagen::NormalizaNombreImagen(idArticulo);
    return indice != 0 ? base + QStringLiteral("_%1").arg(indice) : base;
}

// Returns the files that could not be renamed; an empty list also means there was nothing to do,
// as when both codes normalize to the same name.
QStringList RenombraImagenesArticulo(const QString& raiz, const QString& viejo, const QString& nuevo)
{
    QStringList fallidos;
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    const QString baseVieja = RutaImagen::NormalizaNombreImagen(viejo);
    const QString baseNueva = RutaImagen::NormalizaNombreImagen(nuevo);
    if (carpeta.isEmpty() || baseVieja.isEmpty() || baseNueva.isEmpty() || baseVieja == baseNueva)
        return fallidos;
    // A missing source is no failure, as an article need not have every file. QFile::rename does
    // not overwrite, so a target that already exists puts the source on the failed list.
    const auto mueve = [&fallidos](const QString& de, const QString& a) {
        if (QFileInfo::exists(de) && !QFile::rename(de, a))
            fallidos << de;
    };
    // The pictures: the base name, or the base name, "_" and a number.
    const QDir dir(carpeta);
    // The list is complete before the first rename, so files renamed inside the loop do not come
    // up again.
    for (const QFileInfo& f : dir.entryInfoList(QDir::Files)) {
        const QString b = f.completeBaseName();
        if (!b.startsWith(baseVieja))
            continue;
        // With "A1" as the old name, "A1.jpg" leaves "" and "A1_2.jpg" leaves "_2", and both are
        // renamed; "A10.jpg" leaves "0" and "A1_x.jpg" leaves "_x", so those stay.
        const QString resto = b.mid(baseVieja.size());
        bool numerada = resto.isEmpty();
        if (!numerada && resto.startsWith(u'_'))
            resto.mid(1).toInt(&numerada);
        if (!numerada)
            continue;
        bool extension = false;
        for (const char* e : kExtensiones)
            extension = extension || f.suffix().compare(QLatin1String(e), Qt::CaseInsensitive) == 0;
        if (extension)
            mueve(f.filePath(), carpeta + baseNueva + resto + u'.' + f.suffix());
    }
    for (int n = 0; n < int(kMiniaturas.size()); ++n)
        mueve(carpetaMiniaturas(carpeta, n) + baseVieja + QStringLiteral(".bmp"),
              carpetaMiniaturas(carpeta, n) + baseNueva + QStringLiteral(".bmp"));
    return fallidos;
}

bool ExisteCarpeta(const QString& ruta)
{
    return !ruta.isEmpty() && QFileInfo(ruta).isDir();
}

void CreaCarpeta(const QString& ruta)
{
    if (!ruta.isEmpty())
        QDir().mkpath(ruta);
}

// `rutaGuardada` is set as soon as the picture is in place, so it can be filled although the
// result is false: that happens when the stored file cannot be read back to make the thumbnails.
bool GuardaImagenArticulo(const QString& raiz, const QString& origen, const QString& idArticulo, int indice,
                          QString& rutaGuardada, bool forzarJpg)
{
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    const QString nombre = NombreImagen(idArticulo, indice);
    const QString base = RutaImagen::NormalizaNombreImagen(idArticulo);
    if (carpeta.isEmpty() || nombre.isEmpty())
        return false;
    QString ext = forzarJpg ? QStringLiteral("jpg") : QFileInfo(origen).suffix();
    if (ext.isEmpty())
        ext = QStringLiteral("jpg");
    // The same file in two spellings: `objetivo` keeps the root as configured and is what the
    // caller gets, `destino` is the resolved path used for the disk work.
    const QString raizBarra = Utilidades::AgregaBarra(raiz.trimmed());
    const QString objetivo = raizBarra + nombre + QLatin1Char('.') + ext;   // as the caller reads it back
    const QString destino = carpeta + nombre + QLatin1Char('.') + ext;       // on this disk
    const bool mismo = mismoArchivo(origen, objetivo) || mismoArchivo(origen, destino);

    if (!mismo) {
        QByteArray formato;
        // Reading the source first proves it is a picture before anything in the store is touched,
        // and gives its format for the choice below.
        const QImage imagen = lee(rutaLocal(origen), &formato);
        if (imagen.isNull()) {
            operador().msgBox(QStringLiteral("No se pudo cargar la imagen ") + origen, Msg::OkOnly | Msg::Exclamation,
                              Programa::titulo());
            return false;
        }
        if (!ExisteCarpeta(carpeta))
            CreaCarpeta(carpeta);
        // The format found by the read decides, not the extension; a source that is already JPEG
        // is copied as it is and loses no quality to a second compression.
        bool copiada = false;
        if (forzarJpg && formato != "jpeg")
            // The web shop serves a ".jpg" as JPEG: other bytes are converted.
            copiada = ArchivoSeguro::guardaImagen(imagen.convertToFormat(QImage::Format_RGB32), destino, "JPEG", 92);
        else
            copiada = ModGlobal::CopiaArchivo(rutaLocal(origen), destino);
        // Leaving here comes before the removal of the other extensions, so a failed copy does not
        // cost the article the pictures it had under them.
        if (!copiada) {
            operador().msgBox(QStringLiteral("No se pudo cargar la imagen ") + origen + QStringLiteral("\r\nen ")
                                  + objetivo,
                              Msg::OkOnly, Programa::titulo());
            return false;
        }
        // One file per picture: another extension of it would be shown first.
        for (const char* e : kExtensiones)
            if (ext.compare(QLatin1String(e), Qt::CaseInsensitive) != 0)
                QFile::remove(carpeta + nombre + QLatin1Char('.') + QLatin1String(e));
    }
    rutaGuardada = objetivo;

    if (!ExisteCarpeta(carpeta))
        CreaCarpeta(carpeta);
    for (int n = 0; n < int(kMiniaturas.size()); ++n)
        if (!ExisteCarpeta(carpetaMiniaturas(carpeta, n)))
            CreaCarpeta(carpetaMiniaturas(carpeta, n));

    // Read from the store and not taken from the source, so a picture that was already in place
    // gets its thumbnails rebuilt too.
    const QImage imagen = lee(destino);
    if (imagen.isNull() || imagen.width() < 1 || imagen.height() < 1)
        return false;
    // Thumbnails carry the base name without the index, so they show the last picture stored for
    // the article, whichever its index.
    for (int n = 0; n < int(kMiniaturas.size()); ++n) {
        const QSize caja = kMiniaturas[size_t(n)];
        const RutaImagen::Tamano t = RutaImagen::AjustaPixeles(imagen.width(), imagen.height(), caja.width(),
                                                               caja.height());
        // A very long, thin picture could shrink to a side of 0 pixels; each side is kept at 1 or
        // more.
        const QSize tam(qMax(1, t.ancho), qMax(1, t.alto));
        const QImage m = tam == imagen.size()
                             ? imagen
                             : imagen.scaled(tam, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // A thumbnail that cannot be written does not change the result.
        ArchivoSeguro::guardaImagen(m.convertToFormat(QImage::Format_RGB32),
                                    carpetaMiniaturas(carpeta, n) + base + QStringLiteral(".bmp"), "BMP");
    }
    return true;
}

// Removes the picture of this index under every known extension; pictures of other indexes stay,
// while the thumbnails, shared by them all, go.
void BorraImagenesArticulo(const QString& raiz, const QString& idArticulo, int indice)
{
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    const QString nombre = NombreImagen(idArticulo, indice);
    const QString base = RutaImagen::NormalizaNombreImagen(idArticulo);
    if (carpeta.isEmpty() || nombre.isEmpty())
        return;
    for (const char* e : kExtensiones) {
        const QString f = carpeta + nombre + QLatin1Char('.') + QLatin1String(e);
        if (ModGlobal::PuedeAbrirArchivo(f))
            QFile::remove(f);
    }
    for (int n = int(kMiniaturas.size()) - 1; n >= 0; --n)
        QFile::remove(carpetaMiniaturas(carpeta, n) + base + QStringLiteral(".bmp"));
}

// The result tells whether the article exists, not whether the picture was stored: a failed save
// skips the UPDATE but still calls `replica` and returns true.
bool CopiaImagenArticulo(const QString& origen, const QString& raiz, const QString& codigo,
                         const ReplicaFila& replica)
{
    // This text goes unchanged into both statements and to `replica` as the row's key, so it must
    // stay a complete SQL literal.
    const QString clave = DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo.trimmed(), 25));
    DB_Dll& db = ModGlobal::gDB();
    {
        // The inner block ends the recordset's life before the picture is saved and the UPDATE
        // runs.
        AdoRecordset rs;
        db.AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO = ") + clave, rs);
        if (!rs.isOpen() || rs.EOF_())
            return false;
    }
    QString guardada;
    if (GuardaImagenArticulo(raiz, origen, codigo.trimmed(), 0, guardada, true))
        db.gCnn().Execute(QStringLiteral("UPDATE V_TARMENO SET Imagen = NULL, desdetrigger = 1, RutaImagen = ")
                          + DB_Dll::Comillas(guardada) + QStringLiteral(" WHERE IDARTICULO = ") + clave);
    if (replica)
        replica(QStringLiteral("V_TARMENO"), 2, clave);
    return true;
}

// The article `codigo` gets the picture first, whatever is chosen afterwards; without `consulta`,
// or with nothing chosen, it is the only one and no closing message appears.
void CopiaImagenArticulos(QString& origen, const QString& raiz, const QString& codigo, const ConsultaMultiple& consulta,
                          const ReplicaFila& replica)
{
    if (origen.trimmed().isEmpty()) {
        operador().msgBox(QStringLiteral("Debe seleccionar una imagen!"), Msg::Information, QStringLiteral("Aviso"));
        return;
    }
    CopiaImagenArticulo(origen, raiz, codigo, replica);
    const std::optional<QVariantList> elegidos =
        consulta ? consulta(QStringLiteral("SELECT top 1000 idArticulo,Descripcion FROM V_TARMENO  with(nolock) "),
                            QStringLiteral("idArticulo"))
                 : std::nullopt;
    if (!elegidos || elegidos->isEmpty())
        return;
    // `origen` is the caller's own variable, so the caller sees the absolute path afterwards.
    if (!esAbsoluta(origen))
        origen = Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + origen;
    for (const QVariant& v : *elegidos) {
        const QString otro = v.toString();
        if (!otro.trimmed().isEmpty())
            CopiaImagenArticulo(origen, raiz, otro, replica);
    }
    operador().msgBox(QStringLiteral("Finalizado"), Msg::Information, QStringLiteral("Aviso"));
}

// Only notes the request; no file is touched until Aplica.
void BorradoPendiente::Solicita(const QString& raiz, const QString& idArticulo, int indice)
{
    pedidos_.push_back({raiz, idArticulo, indice});
}

// Runs the requests in the order they came and empties the list, so a second call deletes nothing
// more. A repeated request does no harm, as its files are already gone.
void BorradoPendiente::Aplica()
{
    for (const Pedido& p : pedidos_)
        BorraImagenesArticulo(p.raiz, p.idArticulo, p.indice);
    pedidos_.clear();
}

}  // namespace ImagenesArticulo
