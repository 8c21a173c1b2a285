// The site's own item columns ("P_..."): the two-column grid that lists
// them with the shown item's values (RejillasArticulo).  The save writes
// each row back into its column.
#include "itemwindow/frmtarmenosuper.h"

void FrmTarmenoSuper::AsignarPersonalizados(FlexGrid* grilla, AdoRecordset& rs, bool conValores)
{
    Q_UNUSED(grilla);
    rejillas_->AsignarPersonalizados(rs, conValores);
}
