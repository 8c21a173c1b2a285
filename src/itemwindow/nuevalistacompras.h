#pragma once
// The frame "Nueva Lista de Compras" of both item windows: its currency
// list and the entry of the item into a supplier's purchase list, kept by
// "Crear" and written once the item's save has committed.

#include <QString>
#include <functional>

class BarraEstado;
class QComboBox;
class QLabel;
class QLineEdit;
class QWidget;
struct EstadoArticulo;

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

// "Crear": the frame's entry for the item `articulo25` is checked and kept
// in the window's state; the purchase row is written by TrasGrabar after the
// item's save, so an item never saved gets none.  False when refused: a
// missing value is told to the operator (`acento`: the card's wording), a
// row the purchase list refuses (the item already in the supplier's list)
// comes back in `mensaje` for the frame's label.  Nothing is written.
bool Registra(EstadoArticulo& estado, const QString& articulo25, const QString& cuenta, const QString& codigo,
              const QString& costo, const QComboBox* moneda, bool acento, QString& mensaje);

// The frame as the operator opens it: its supplier account, supplier code
// and cost taken from the item's boxes (`caja`: the box bound to a
// column), the message "...", the currencies; shown on top.
void AbreMarco(QWidget* marco, QLabel* mensaje, QComboBox* moneda, const std::function<QLineEdit*(const QString&)>& caja);

// "Crear" on the frame for the item in `codigo`: Registra with the frame's
// boxes; a refusal with a message leaves it on the frame's label, an entry
// kept empties the label and puts the frame away.
void CreaDesdeMarco(EstadoArticulo& estado, QWidget* marco, QLabel* mensaje, const QComboBox* moneda,
                    const QLineEdit* codigo, const std::function<QLineEdit*(const QString&)>& caja, bool acento);

// The two above on an item window's frame, by the names both windows give
// its controls.
template <class V>
void AbreMarcoDe(V& v)
{
    AbreMarco(v.frmNLCFrame, v.lblMensajeError, v.cmbNLCMoneda, [&v](const QString& campo) { return v.Txt(campo); });
}
template <class V>
void CreaDesdeMarcoDe(V& v, bool acento)
{
    CreaDesdeMarco(v, v.frmNLCFrame, v.lblMensajeError, v.cmbNLCMoneda, v.txtFields[0],
                   [&v](const QString& campo) { return v.Txt(campo); }, acento);
}

// After a save of the item `codigo` (not a deletion): when it committed and
// the entry kept is for that code, the row is written and sent to the other
// databases (the points not reached go to `barra`); a refusal is told, the
// item staying saved.  A committed save forgets the entry in any case (a
// code changed since "Crear" gets no row); a failed one keeps it.
void TrasGrabar(EstadoArticulo& estado, bool ejecutada, bool baja, const QString& codigo, BarraEstado* barra);

}  // namespace NuevaListaCompras
