#pragma once
// The item card's own price steps, over the fields and the state: they run
// after the field rules of the item core (ValidacionArticulo asks the card
// for them) and the window only binds their labels.

class CamposArticulo;
struct EstadoArticulo;

namespace PreciosFicha {

// Class 2 as class 1 with VAT: the item's rate, else the "PIVA" setting
// read now; nothing when the class-1 price or the rate is 0.
void CalculaClase2ConIVA(CamposArticulo& c, const EstadoArticulo& e);

}  // namespace PreciosFicha
