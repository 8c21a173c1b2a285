#pragma once
// File and path helpers of the shared module.  None shows a message or
// throws; they answer with a boolean or a text.

#include <QString>

namespace ModGlobal {

// True when the file, after every double quote is removed from the path,
// can be opened for reading: a regular, readable file (a FIFO or a device
// is none, and the test never waits on one).
bool ExisteArchivo(const QString& ruta);
// The same with the path unchanged.
bool PuedeAbrirArchivo(const QString& ruta);

// Largest source that CopiaArchivo copies (512 MiB, less one byte).
constexpr qint64 kMaxCopia = 536870912LL - 1;

// Copies the source byte for byte to the destination.  The destination is
// written whole or not at all: a failed copy leaves it as it was.  False when
// the source is missing or larger than kMaxCopia, or on any failure.
bool CopiaArchivo(const QString& origen, const QString& destino);

// Completes a path given relative to the program folder.  A path of fewer
// than 3 characters gives "".  A path with no "." (or whose first "." is its
// first character) names a folder and gets a trailing separator.  Absolute
// paths ("/x", "\\srv\x", "C:\x") are kept.
QString RutaCompleta(const QString& ruta);

}  // namespace ModGlobal
