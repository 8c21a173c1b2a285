// Commands of the window that the next steps of the publishing program
// fill: the scheduled task.  It does nothing yet.
#include "sheet/publishing/frmsubirweb.h"

void FrmSubirWeb::cmdCrearTarea_Click() {}
