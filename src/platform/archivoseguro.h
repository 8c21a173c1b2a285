#pragma once
// Opening the station's own files (logs, INI, registered connections)
// safely: only regular files, never through a symbolic link when writing,
// never blocking on a FIFO or a device someone planted in a shared folder.
// Files the program creates are readable by their owner only.

#include <QByteArray>
#include <QString>
#include <optional>

class QImage;

namespace ArchivoSeguro {

// What tells one version of a file (or folder) from another without
// reading it: its device and inode, its size, its last write and its last
// change, in nanoseconds.  Any write, rename over it, change of its rights
// or new file in its place gives another seal.
struct Sello {
    quint64 dispositivo = 0;
    quint64 nodo = 0;
    qint64 tamano = -1;
    qint64 escrito = 0;
    qint64 cambiado = 0;
    bool operator==(const Sello&) const = default;
    // True when its times are old enough to be trusted: a file changed
    // within the last two seconds may change again within the same tick of
    // the file system's clock and keep its seal, so what was read of it is
    // read again next time rather than recognised by the seal.
    bool asentado() const;
};
// The seal of a regular file (a link to one followed), or of a folder when
// `carpeta`; nothing for anything else.
std::optional<Sello> sello(const QString& ruta, bool carpeta = false);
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
// `leido`: the seal of the file as it was when the reading began.
bool leeTodo(const QString& ruta, QByteArray* contenido, qint64 limite = kLimiteTexto, QString* error = nullptr,
             Sello* leido = nullptr);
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
