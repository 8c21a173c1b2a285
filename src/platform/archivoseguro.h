#pragma once
// Opening the station's own files (logs, INI, registered connections)
// safely: only regular files, never through a symbolic link when writing,
// never blocking on a FIFO or a device someone planted in a shared folder.
// Files the program creates are readable by their owner only.

#include <QByteArray>
#include <QString>

namespace ArchivoSeguro {

// Descriptor of a regular file opened with `flags` (O_WRONLY | O_APPEND |
// O_CREAT ...), or -1.  Writing never follows a link; no open blocks; a
// created file gets mode 0600.
int abre(const QString& ruta, int flags);
// The whole content of a regular file (a link to one is followed); false
// for anything else or when it cannot be read.
bool leeTodo(const QString& ruta, QByteArray* contenido);
// Leaves `ruta` readable and writable by its owner only (0600), when it is
// a regular file of this user.  True when it is so afterwards.
bool soloDueno(const QString& ruta);
// The folder, created when missing, owned by this user and closed to the
// others (0700).
bool carpetaPrivada(const QString& ruta);

}  // namespace ArchivoSeguro
