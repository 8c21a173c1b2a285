#pragma once
// Station folder and the few file services that the session needs before
// the platform's own (Sistema, cp1252 text files) are wired in.

#include <QByteArray>
#include <QString>

namespace Estacion {
// $ARTICULOS_HOME, default ~/.articulos, created when missing.
QString Carpeta();
// Folder where the sibling programs of the suite live: beside the
// executable unless a test set another one.
QString CarpetaProgramas();
void setCarpetaProgramas(const QString& carpeta);   // empty: default
// Path of `nombre` inside `carpeta`, matching an existing file without regard
// to case; the name as given when none exists.
QString ArchivoEn(const QString& carpeta, const QString& nombre);
// Windows-1252 text of the suite's files.
QString DesdeAnsi(const QByteArray& bytes);
QByteArray HaciaAnsi(const QString& texto);
}  // namespace Estacion
