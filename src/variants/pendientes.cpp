// Commands of the window that do nothing yet: arriving at the stock
// changes nothing, the consult panel does not open, the repair does not
// run, and "&Salir" closes the window.
#include "variants/frmarttalles.h"

void frmArtTalles::cmdGrabarArticulos_Click() {}
void frmArtTalles::MostrarStock() {}
void frmArtTalles::abreConsulta(int, int, const QString&) {}
void frmArtTalles::cmdCambiarArt_Click() {}
void frmArtTalles::MSFlexGrid1_EnterCell() {}
void frmArtTalles::MSFlexGrid1_LeaveCell() {}
void frmArtTalles::Renumerar() {}

void frmArtTalles::cmdSalir_Click()
{
    accept();
}
