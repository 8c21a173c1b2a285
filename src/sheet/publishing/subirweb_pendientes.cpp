// Commands of the window that the next steps of the publishing program
// fill: the publication with its pictures, the picture upload and its
// script, and the scheduled task.  Each does nothing yet.
#include "sheet/publishing/frmsubirweb.h"

void FrmSubirWeb::CmdPublicar_Click() {}
void FrmSubirWeb::cmdPublicarTodo_Click() {}
void FrmSubirWeb::cmdPublicarImagenes_Click() {}
void FrmSubirWeb::cmdCrearTarea_Click() {}
void FrmSubirWeb::cmdGenerarScriptImagenes_Click() {}
