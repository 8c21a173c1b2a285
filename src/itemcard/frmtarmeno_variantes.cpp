// The card's sizes, colours and sexes.  Its item's size and colour
// variants follow it inside the save's own list: a changed stored item is
// copied to them (only when its row changed) and a deleted one takes them
// with it; the spreadsheet copies an item whose description it changed in
// its own write.  Nothing copies them outside those transactions.
#include "itemcard/frmtarmeno.h"

#include <QComboBox>

#include "itemwindow/ventanacomun.h"

void frmTarmeno::CargaTallesColores()
{
    VentanaComun::LlenaTallesColores(dpdTalle, dpdColor, dpdSexo, mTalles, mColores, mConfig.SincronizaPrecios);
}
