#include "platform/archivoseguro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace ArchivoSeguro {

int abre(const QString& ruta, int flags)
{
    if (ruta.isEmpty())
        return -1;
    const QByteArray nombre = QFile::encodeName(ruta);
    int f = flags | O_NONBLOCK | O_CLOEXEC;
    if ((flags & O_ACCMODE) != O_RDONLY)
        f |= O_NOFOLLOW;
    int fd;
    do {
        fd = ::open(nombre.constData(), f, 0600);
    } while (fd < 0 && errno == EINTR);
    if (fd < 0)
        return -1;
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

bool leeTodo(const QString& ruta, QByteArray* contenido)
{
    const int fd = abre(ruta, O_RDONLY);
    if (fd < 0)
        return false;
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
        out.append(buf, qsizetype(n));
    }
    ::close(fd);
    if (ok)
        *contenido = out;
    return ok;
}

bool soloDueno(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    struct stat st;
    if (::lstat(nombre.constData(), &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) == 0600)
        return true;
    return ::chmod(nombre.constData(), 0600) == 0;
}

bool carpetaPrivada(const QString& ruta)
{
    const QByteArray nombre = QFile::encodeName(ruta);
    if (::mkdir(nombre.constData(), 0700) != 0 && errno != EEXIST) {
        // the parents first
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        if (::mkdir(nombre.constData(), 0700) != 0 && errno != EEXIST)
            return false;
    }
    struct stat st;
    if (::lstat(nombre.constData(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != ::geteuid())
        return false;
    if ((st.st_mode & 0777) == 0700)
        return true;
    return ::chmod(nombre.constData(), 0700) == 0;
}

}  // namespace ArchivoSeguro
