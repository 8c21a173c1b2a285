#pragma once
// One reading of an amount the operator types, for every program that
// takes one: the sheet's cells, the sale price editor, the item window's
// and the item card's boxes.  The text is read by Vb::typedAmount (the
// regional form with its grouping, a sign from either keyboard, the
// keypad's point as the decimal point where it cannot be the grouping);
// the column's kind gives its range.

#include <QString>
#include <QStringList>
#include <optional>

namespace ImporteTecleado {

// Why a value typed into a column is refused; empty when it is accepted (a
// blank value too):
//   - not one number: "Debe ingresar un valor numérico.", or, when its one
//     point could be the decimal point or the grouping ("1.234"), "El valor
//     1.234 puede leerse de dos maneras: escriba 1234 o 1,234.";
//   - beyond what an amount holds;
//   - outside the range of its kind: a price (`precio`, or PRECIO1 to
//     PRECIO8) or the cost below 0, a discount (DTO1 to DTO9) outside 0 to
//     100, a surcharge (REC1 to REC3) outside 0 to 1000.
QString Rechazo(const QString& columna, const QString& valor, bool precio = false);

// The kind of an amount, which gives its range: any number, a price (0 or
// more), a discount (0 to 100), a surcharge (0 to 1000), a quantity of a
// supply (above 0: a line of none is no line), a time (0 or more).
enum class Clase { Numero, Precio, Descuento, Recargo, Cantidad, Tiempo };
// The same refusal for a value whose kind is known apart from its title
// (a grid column titled by its class's name or "% Desc. 1"); `titulo`
// names it in the messages.
QString Rechazo(const QString& titulo, const QString& valor, Clase clase);

// The same reading for a cell that takes an amount: nullopt with the
// refusal in `motivo` (`noNumero` for a text that is no number, when
// given), else the amount in the regional form without grouping, every
// typed decimal kept ("1.234,50" is "1234,50", the keypad's "12.5" is
// "12,5"), which every later reading of the cell takes the same way.
std::optional<QString> Celda(const QString& titulo, const QString& valor, Clase clase, QString& motivo,
                             const QString& noNumero = {});

// The kind of a cell of a sale-price grid by its column's title: the
// class names (`nombresClase`) and the offer prices by quantity
// ("Precio9", "Precio10") are prices, the offers' discounts ("% Desc. 1",
// "% Desc. 2") discounts, the mark-ups ("MKTEORICO", "MK REAL") and the
// offer quantities numbers; nullopt for a column that takes no amount
// (the list, the dates, the VAT mark, the row's kind and key).
std::optional<Clase> ClaseCeldaVenta(const QString& titulo, const QStringList& nombresClase);

// Whether a box of the item window or the item card bound to `campo`
// takes an amount (cost, class prices, taxes, discounts, surcharges,
// mark-ups, VAT rate, insurance percentage).
bool EsCampoImporte(const QString& campo);

// The class-price boxes and the taxes, which also take the "30%"
// shorthand.
bool AdmitePorcentaje(const QString& campo);

}  // namespace ImporteTecleado
