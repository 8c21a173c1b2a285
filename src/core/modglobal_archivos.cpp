/*
 * Tests whether files can be opened, copies a file and completes paths against the program folder.
 * CopiaArchivo goes through ExisteArchivo before it opens its source, and the functions share no
 * state.
 */
#include "core/modglobal_archivos.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <fcntl.h>
#include <unistd.h>

#include "platform/archivoseguro.h"
#include "platform/sistema.h"

namespace ModGlobal {

bool PuedeAbrirArchivo(const QString& ruta)
{
    // A regular file only, opened without waiting: a FIFO or a device named
    // as a file would block the caller here.
    const int fd = ArchivoSeguro::abre(ruta, O_RDONLY);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

bool ExisteArchivo(const QString& ruta)
{
    QString r = ruta;
    r.remove(u'"');
    return PuedeAbrirArchivo(r);
}

bool CopiaArchivo(const QString& origen, const QString& destino)
{
    if (!ExisteArchivo(origen))
        return false;
    const int fd = ArchivoSeguro::abre(origen, O_RDONLY);
    QFile src;
    // The QFile owns the descriptor only once open succeeds, so the failure branch closes it by
    // hand.
    if (fd < 0 || !src.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return false;
    }
    if (src.size() > kMaxCopia)
        return false;
    // QSaveFile writes to a temporary file that replaces the destination in commit, so a return
    // before that leaves the old file in place.
    QSaveFile dst(destino);
    if (!dst.open(QIODevice::WriteOnly))
        return false;
    char buf[16384];
    for (;;) {
        const qint64 n = src.read(buf, sizeof buf);
        if (n < 0) {
            dst.cancelWriting();
            return false;
        }
        if (n == 0)
            break;
        if (dst.write(buf, n) != n) {
            dst.cancelWriting();
            return false;
        }
    }
    return dst.commit();
}

namespace {
bool terminaEnSeparador(const QString& s)
{
    return s.endsWith(u'/') || s.endsWith(u'\\');
}
QString conSeparador(const QString& s)
{
    if (terminaEnSeparador(s))
        return s;
    // A backslash is added only to a path that has backslashes and no slash.
    const bool barraInvertida = s.contains(u'\\') && !s.contains(u'/');
    return s + (barraInvertida ? u'\\' : u'/');
}
}  // namespace

QString RutaCompleta(const QString& ruta)
{
    // The length test also makes ruta.at(1) below valid.
    if (ruta.size() < 3)
        return QString();
    // The first point of the whole path decides: "datos" gets a separator, "datos/lista.txt" does
    // not.
    const qsizetype punto = ruta.indexOf(u'.');
    const bool esCarpeta = punto <= 0;
    const bool absoluta = ruta.startsWith(QStringLiteral("\\\\")) || ruta.at(1) == u':'
                          || ruta.startsWith(u'/');
    const QString base = conSeparador(Sistema::CarpetaPrograma());
    if (esCarpeta)
        return conSeparador(absoluta ? ruta : base + ruta);
    return absoluta ? ruta : base + ruta;
}

}  // namespace ModGlobal
