// Commands of the window that the next steps of the publishing program
// fill: the picture upload and its
// script, and the scheduled task.  Each does nothing yet.
#include "sheet/publishing/frmsubirweb.h"

void FrmSubirWeb::cmdPublicarImagenes_Click() {}
void FrmSubirWeb::cmdCrearTarea_Click() {}
void FrmSubirWeb::cmdGenerarScriptImagenes_Click() {}
