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

// The file-name stem of an item code (callers add ".jpg"), the text
// trimmed: a trailing ".jpeg" is dropped; a trailing ".bmp", ".jpg", ".png",
// "jpeg" or ".gif" (exact case) is kept as the extension; every "." of the
// rest becomes "_".  12.5 -> 12_5, A.B.jpg -> A_B.jpg, X.jpeg -> X,
// X.JPG -> X_JPG.  Through NombreEnCarpeta: no name leaves its folder.
QString NormalizaNombreImagen(const QString& nombre);

// Shrinks a by delta and b by the same percentage (single precision).
void ReduceDimension(float& a, float& b, float delta);
// Fits a width and height into a largest box keeping the proportion, in
// single precision, one side at a time until it fits; never enlarges.  A
// box without size gives 0 x 0.
void AjustaProporcion(float ancho, float alto, float maxAncho, float maxAlto, float& nuevoAncho, float& nuevoAlto);
// The fitted size in whole pixels, each side rounded with halves to even.
struct Tamano {
    int ancho = 0, alto = 0;
};
Tamano AjustaPixeles(int ancho, int alto, int maxAncho, int maxAlto);

// True when the name ends with one of the picture extensions (bmp, jpg,
// jpeg, gif, png, ico, wmf), any case.
bool TieneExtensionImagen(const QString& nombre);

}  // namespace RutaImagen
