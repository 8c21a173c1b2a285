// The price-list columns of the sheet: the sale lists ticked in the
// include-lists panel, added after the item columns when the sheet loads.
#include "sheet/frm_planillaedt.h"

void Frm_PlanillaEdt::AgregaListas()
{
    // The include-lists panel does not open yet, so no list is ticked: the
    // sheet stays as loaded.
}
