// Commands of the window that the next steps of the publishing program
// fill: the publication with its pictures, the picture upload and its
// script, the link's copy, the QR code, the settings' saves and
// the check boxes' handlers, and the scheduled task.  Each does nothing yet.
#include "sheet/publishing/frmsubirweb.h"

void FrmSubirWeb::CmdPublicar_Click() {}
void FrmSubirWeb::cmdPublicarTodo_Click() {}
void FrmSubirWeb::cmdPublicarImagenes_Click() {}
void FrmSubirWeb::CmdCopiarLink_Click() {}
void FrmSubirWeb::cmdGenerarQR_Click() {}
void FrmSubirWeb::CmdGuardar_Click() {}
void FrmSubirWeb::cmdGrabar_Click() {}
void FrmSubirWeb::cmdCrearTarea_Click() {}
void FrmSubirWeb::cmdGenerarScriptImagenes_Click() {}
void FrmSubirWeb::chkCfgServerQuelta_Click() {}
void FrmSubirWeb::chkCfgCatalogoWeb_Click() {}
void FrmSubirWeb::chkCfgQrPredeterminado_Click() {}
void FrmSubirWeb::chkQrPredeterminado_Click() {}
