#pragma once
// A picture file shown in a window's pair of picture boxes: the hidden one
// that holds the picture as loaded, and the visible one where it is drawn
// fitted and centred.  Shared by the item window and the quick creation.

#include <QString>

class QImage;
class QLabel;

namespace Foto {

// Draws `imagen` into `caja` reduced to fit with its proportions kept (a
// smaller picture keeps its size), centred.  Nothing for an empty picture.
void Escalar_Imagen(const QImage& imagen, QLabel* caja);

// Shows the picture file `ruta`: loaded into `imglogo` (its tooltip the
// path) and drawn into `PicLogo`.  A file that cannot be opened sets the
// tooltip "No existe el archivo..." and clears both; a file that is no
// picture is told to the operator ("Aviso al operador!!!") and clears both.
void AsignarFoto(const QString& ruta, QLabel* imglogo, QLabel* PicLogo);

}  // namespace Foto
