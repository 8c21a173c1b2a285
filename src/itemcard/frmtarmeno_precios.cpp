// The card's price steps that the field rules of the item core ask for.
#include "itemcard/frmtarmeno.h"

#include "itemcard/preciosficha.h"

void frmTarmeno::calculaClase2ConIva() { PreciosFicha::CalculaClase2ConIVA(campos(), *this); }
