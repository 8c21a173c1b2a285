#pragma once
// The frame "Nueva Lista de Compras" of both item windows: its currency
// list and the entry of the item into a supplier's purchase list, written
// at once.

class QComboBox;
class QString;

namespace NuevaListaCompras {

// The currencies of TA_MONEDAS as "description, 100 blanks, code", in the
// order read; none selected.
void LlenaMonedas(QComboBox* combo);

// Adds the item (`articulo25`) to the purchase list of the supplier
// `cuenta` (found or created) with its supplier code, cost and currency,
// and sends the new header, when there is one, and the row to the other
// databases.  False with the refusal in `mensaje`.
bool Agrega(const QString& articulo25, const QString& costo, const QString& cuenta, const QString& codigo,
            const QString& moneda, QString& mensaje);

}  // namespace NuevaListaCompras
