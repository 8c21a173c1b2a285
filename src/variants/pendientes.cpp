// Commands of the window that do nothing yet: arriving at the stock
// changes nothing, the consult panel does not open, the repair does not
// run.
#include "variants/frmarttalles.h"

void frmArtTalles::MostrarStock() {}
void frmArtTalles::abreConsulta(int, int, const QString&) {}
void frmArtTalles::cmdCambiarArt_Click() {}
void frmArtTalles::Renumerar() {}
