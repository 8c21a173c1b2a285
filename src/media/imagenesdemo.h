#pragma once
// Pictures of the demo catalogue: the demo database comes with a picture for
// a few of its items, drawn here (no picture file ships with the program)
// and stored through the item picture store, thumbnails included.

#include <QString>
#include <QStringList>

class AdoConnection;

namespace ImagenesDemo {

// The demo items that get a picture.
QStringList CodigosDemo();

// Draws a picture for each item of `codigos` that has a row, stores it in
// the picture folder `raiz` (as configured) with its thumbnails and points
// the item's `RutaImagen` at it.  Returns how many were stored; `error` gets
// the first failure (nothing else is undone: the rows keep their data).
int Crea(AdoConnection& cn, const QString& raiz, const QStringList& codigos, QString* error = nullptr);

}  // namespace ImagenesDemo
