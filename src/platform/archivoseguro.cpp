/*
 * Opens, reads and replaces files while checking what really lies at the name. Reading goes
 * through abre, which accepts regular files only, and leeTodo, which holds the content to a size
 * limit; leeImagen decodes from those bytes in memory. Both forms of guardaImagen write through
 * reemplaza, so the destination changes in a single rename. A Sello records a file's identity,
 * size and times, while soloDueno and carpetaPrivada narrow permissions to the owner.
 */
#include "platform/archivoseguro.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLocale>
#include <QTemporaryFile>

#include <algorithm>
#include <cerrno>
#include <ctime>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchivoSeguro {

int abre(const QString& ruta, int flags)
{
    if (ruta.isEmpty())
        return -1;
    const QByteArray nombre = QFile::encodeName(ruta);
    // Without O_NONBLOCK, opening a named pipe for reading would wait for a writer before its type
    // could be checked. O_NOFOLLOW is added only for writing, so a link may be read through but
    // not written through.
    int f = flags | O_NONBLOCK | O_CLOEXEC;
    if ((flags & O_ACCMODE) != O_RDONLY)
        f |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(nombre.constData(), f, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
    // The type is asked of the open descriptor, not of the name, so the answer holds for the very
    // file opened even if the name is replaced meanwhile. On success the caller owns the
    // descriptor and must close it.
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    // A regular file: ordinary blocking writes from here on.
    const int fl = ::fcntl(fd, F_GETFL);
    if (fl >= 0)
        ::fcntl(fd, F_SETFL, fl & ~O_NONBLOCK);
    return fd;
}

namespace {
Sello selloDe(const struct stat& st)
{
    Sello s;
    s.dispositivo = quint64(st.st_dev);
    s.nodo = quint64(st.st_ino);
    s.tamano = qint64(st.st_size);
    s.escrito = qint64(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.cambiado = qint64(st.st_ctim.tv_sec) * 1000000000 + st.st_ctim.tv_nsec;
    return s;
}
}  // namespace

bool Sello::asentado() const
{
    if (tamano < 0)   // (no seal was read)
        return false;
    struct timespec ahora;
    if (::clock_gettime(CLOCK_REALTIME, &ahora) != 0)
        return false;
    const qint64 ns = qint64(ahora.tv_sec) * 1000000000 + ahora.tv_nsec;
    constexpr qint64 kMargen = 2000000000;
    // Both times must lie more than two seconds back. Written at 10.0 s and changed at 11.5 s, a
    // file is not settled at 13.0 s (1.5 s) but is at 13.6 s. A time in the future gives a
    // negative difference, hence false.
    return ns - std::max(escrito, cambiado) > kMargen;
}

std::optional<Sello> sello(const QString& ruta, bool carpeta)
{
    if (ruta.isEmpty())
        return std::nullopt;
    struct stat st;
    if (::stat(QFile::encodeName(ruta).constData(), &st) != 0)
        return std::nullopt;
    // Pipes, devices and sockets get no seal; a folder gets one only when `carpeta` asks for it.
    if (!(S_ISREG(st.st_mode) || (carpeta && S_ISDIR(st.st_mode))))
        return std::nullopt;
    return selloDe(st);
}

bool leeTodo(const QString& ruta, QByteArray* contenido, qint64 limite, QString* error, Sello* leido)
{
    const auto falla = [&](const QString& motivo) {
        if (error)
            *error = motivo;
        return false;
    };
    const int fd = abre(ruta, O_RDONLY);
    if (fd < 0)
        return falla(QStringLiteral("El archivo %1 no existe o no es un archivo comun.").arg(ruta));
    struct stat st;
    const bool conSello = ::fstat(fd, &st) == 0;
    // Refuses an oversized file before reading any of it; a file of exactly `limite` bytes passes.
    if (conSello && st.st_size > limite) {
        ::close(fd);
        return falla(QStringLiteral("El archivo %1 es demasiado grande (%2 bytes; se admiten hasta %3).")
                         .arg(ruta, QLocale().toString(qint64(st.st_size)), QLocale().toString(limite)));
    }
    QByteArray out;
    char buf[65536];
    bool ok = true;
    while (true) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        if (n == 0)
            break;
        // Tested before appending, so `out` never grows past `limite`. `*contenido` is assigned
        // only after a complete read and keeps its old value on failure.
        if (out.size() + n > limite) {   // (it grew while read)
            ::close(fd);
            return falla(QStringLiteral("El archivo %1 es demasiado grande (se admiten hasta %2 bytes).")
                             .arg(ruta, QLocale().toString(limite)));
        }
        out.append(buf, qsizetype(n));
    }
    ::close(fd);
    if (!ok)
        return falla(QStringLiteral("No se puede leer el archivo %1.").arg(ruta));
    *contenido = out;
    // The seal comes from the fstat made before the first read, so it describes the file as it was
    // when reading began.
    if (leido)
        *leido = conSello ? selloDe(st) : Sello();
    return true;
}

namespace {
// A new file of an unguessable name, created exclusively beside the name,
// filled by `escribe` and renamed over it: a link at the name is replaced,
// not followed (QSaveFile would write through it to its target).
template <typename F>
bool reemplaza(const QString& destino, F&& escribe)
{
    const QFileInfo fi(destino);
    // For "foto.jpg" the pattern is ".foto.jpg.XXXXXX" in the same folder, which keeps the rename
    // within one file system, as rename() requires.
    QTemporaryFile t(fi.absolutePath() + QStringLiteral("/.") + fi.fileName() + QStringLiteral(".XXXXXX"));
    if (!t.open())
        return false;
    // The flush must come before the rename, or buffered bytes could be missing from the file
    // under its final name.
    if (!escribe(t) || !t.flush())
        return false;
    // pictures are read by the station's other programs as well
    t.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                     | QFileDevice::ReadOther);
    const QByteArray de = QFile::encodeName(t.fileName());
    const QByteArray a = QFile::encodeName(destino);
    if (::rename(de.constData(), a.constData()) != 0)
        return false;
    // Automatic removal stays on until the rename has succeeded, so each earlier return deletes
    // the temporary file.
    t.setAutoRemove(false);
    return true;
}
}  // namespace

bool guardaImagen(const QImage& imagen, const QString& destino, const char* formato, int calidad)
{
    return reemplaza(destino, [&](QIODevice& d) { return imagen.save(&d, formato, calidad); });
}

bool guardaImagen(const QByteArray& codificada, const QString& destino)
{
    // A short write counts as failure, which leaves the old destination in place.
    return reemplaza(destino, [&](QIODevice& d) { return d.write(codificada) == codificada.size(); });
}

QImage leeImagen(const QString& ruta, QString* error, QByteArray* formato)
{
    QByteArray datos;
    if (!leeTodo(ruta, &datos, kLimiteImagen, error))
        return QImage();
    // The buffer works on `datos` itself, which therefore has to outlive the reader.
    QBuffer b(&datos);
    b.open(QIODevice::ReadOnly);
    QImageReader lector(&b);
    // Applies the orientation stored in the picture, so a photo marked as rotated comes back
    // upright.
    lector.setAutoTransform(true);
    if (formato)
        *formato = lector.format();
    const QImage i = lector.read();
    if (i.isNull() && error)
        *error = lector.errorString();
    return i;
}

bool soloDueno(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st;
    // lstat looks at the name itself, so a symbolic link fails the regular-file test whatever it
    // points to.
    if (::lstat(nombre.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) == 0600)
        return true;
    return ::chmod(nombre.constData(), 0600) == 0;
}

bool carpetaPrivada(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    // EEXIST is no failure here: the checks below decide whether what already exists will do.
    if (::mkdir(nombre.constData(), 0700) != 0 && errno != EEXIST) {
        // the parents first
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        if (::mkdir(nombre.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    // An existing link, plain file or folder of another user is refused; only a real folder of the
    // effective user goes on to have its mode set to 0700.
    if (::lstat(nombre.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) == 0700)
        return true;
    return ::chmod(nombre.constData(), 0700) == 0;
}

}  // namespace ArchivoSeguro
