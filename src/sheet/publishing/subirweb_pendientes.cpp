// Commands of the window that the next steps of the publishing program
// fill: the publication with its pictures and the scheduled task.  Each
// does nothing yet.
#include "sheet/publishing/frmsubirweb.h"

void FrmSubirWeb::CmdPublicar_Click() {}
void FrmSubirWeb::cmdPublicarTodo_Click() {}
void FrmSubirWeb::cmdCrearTarea_Click() {}
