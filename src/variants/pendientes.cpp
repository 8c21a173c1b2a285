// Commands of the window that do nothing yet: arriving at the stock
// changes nothing, the repair does not run.
#include "variants/frmarttalles.h"

void frmArtTalles::MostrarStock() {}

void frmArtTalles::Renumerar() {}
