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
// path) and drawn into `PicLogo`; true when shown.  A file that cannot be
// opened sets the tooltip "No existe el archivo..." and clears both, unless
// the operator has just chosen it (`elegida`): then it is refused as a file
// that is no picture is.  A refused file is told to the operator once ("No
// se pudo cargar la imagen ...") and both boxes keep the last good picture
// they showed.
bool AsignarFoto(const QString& ruta, QLabel* imglogo, QLabel* PicLogo, bool elegida = false);

}  // namespace Foto
