#pragma once
// Folders and file names of the item pictures: the configured picture
// folder made a full path, and names made from item codes that always stay
// inside that folder.

#include <QString>

namespace RutaImagen {

// The configured picture path as a full path.  Fewer than 3 characters
// give "".  Backslashes become "/".  A path with no "." after its first
// character is a folder: a relative one is taken under the program folder
// and the result ends with "/".  A path with a "." is a file: a relative
// one is taken under the program folder, an absolute one comes back as it
// is.
QString ResuelveRutaImagen(const QString& configurada);

// A name made from outside text that stays inside its folder: path
// separators, ":" and control characters become "_", and a name made only
// of dots gets "_" in front.
QString NombreEnCarpeta(const QString& nombre);

// The file name of an item's picture: NombreEnCarpeta, and for a name
// without a picture extension (an item code) every "." becomes "_".
QString NormalizaNombreImagen(const QString& nombre);

// True when the name ends with one of the picture extensions (bmp, jpg,
// jpeg, gif, png, ico, wmf), any case.
bool TieneExtensionImagen(const QString& nombre);

}  // namespace RutaImagen
