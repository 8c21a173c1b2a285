#pragma once
// Opening the station's own files (logs, INI, registered connections)
// safely: only regular files, never through a symbolic link when writing,
// never blocking on a FIFO or a device someone planted in a shared folder.
// Files the program creates are readable by their owner only.

#include <QByteArray>
#include <QString>

class QImage;

namespace ArchivoSeguro {

// Descriptor of a regular file opened with `flags` (O_WRONLY | O_APPEND |
// O_CREAT ...), or -1.  Writing never follows a link; no open blocks; a
// created file gets mode 0600.
int abre(const QString& ruta, int flags);
// Each kind of file has its size: a larger one is refused, never read into
// memory.  Station text files are small; report files hold a layout and its
// pictures; a picture is a photograph at most.
inline constexpr qint64 kLimiteTexto = 16 * 1024 * 1024;
inline constexpr qint64 kLimiteReporte = 32 * 1024 * 1024;
inline constexpr qint64 kLimiteImagen = 64 * 1024 * 1024;
// The whole content of a regular file (a link to one is followed) of at
// most `limite` bytes; false for anything else, for a larger file or when
// it cannot be read.  `error` gets the reason in the operator's words.
bool leeTodo(const QString& ruta, QByteArray* contenido, qint64 limite = kLimiteTexto, QString* error = nullptr);
// A picture written next to `destino` in a file of its own, created
// exclusively under a name no one can guess, and renamed over it: a link
// planted at any name in the folder is replaced, never written through.
bool guardaImagen(const QImage& imagen, const QString& destino, const char* formato, int calidad = -1);
// The same for a picture already encoded (as a server sent it).
bool guardaImagen(const QByteArray& codificada, const QString& destino);
// The picture of a regular file of at most kLimiteImagen bytes (turned as
// its camera says); a null image for anything else, with the reason in
// `error`.  A FIFO or a device picked as a picture never blocks.
QImage leeImagen(const QString& ruta, QString* error = nullptr, QByteArray* formato = nullptr);
// Leaves `ruta` readable and writable by its owner only (0600), when it is
// a regular file of this user.  True when it is so afterwards.
bool soloDueno(const QString& ruta);
// The folder, created when missing, owned by this user and closed to the
// others (0700).
bool carpetaPrivada(const QString& ruta);

}  // namespace ArchivoSeguro
