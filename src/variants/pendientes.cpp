// Commands of the window that do nothing yet: the catalogue lists stay
// empty, arriving at the codes or the stock changes nothing, the consult
// panel does not open, and "&Salir" closes the window.
#include "variants/frmarttalles.h"

void frmArtTalles::cargaLabels()
{
    configuraSolapas();
}

void frmArtTalles::cargaSexos() {}
void frmArtTalles::cargaTalles() {}
void frmArtTalles::cargaColores() {}
void frmArtTalles::cmbVista_Click() {}
void frmArtTalles::generar(bool) {}
void frmArtTalles::cmdGrabarArticulos_Click() {}
void frmArtTalles::MostrarStock() {}
void frmArtTalles::abreConsulta(int, int, const QString&) {}
void frmArtTalles::cmdCambiarArt_Click() {}
void frmArtTalles::MSFlexGrid1_EnterCell() {}
void frmArtTalles::MSFlexGrid1_LeaveCell() {}

void frmArtTalles::cmdSalir_Click()
{
    accept();
}
