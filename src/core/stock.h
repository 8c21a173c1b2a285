#pragma once
// Item helpers of the stock module: the next free item code, unit
// equivalences and files loaded into binary fields.

#include <QByteArray>
#include <QString>
#include <functional>

#include "platform/currency.h"

class AdoField;

namespace Stock {

// The code for a new item: the first numeric item code after an existing
// one that the resolver does not find, zero-filled to "ART_AnchoCodigo"
// when "ART_RellenarCodigo" is "SI".  At most 50 candidates are tried;
// "" when none is free or on any error.  Nothing is reserved.
QString ProximoCodigoLibre();

// The item's unit (IDUNIDAD), trimmed; "" when the item does not exist.
QString UnidadArticulo(const QString& idArticulo);

// The factor and operator ("/" or "*") that turn an amount per `origen`
// into an amount per `destino` for one item.  An empty origin becomes the
// item's unit (written back).  `sinUnidad` tells that the item has none.
// Errors go to the data-access error dialog ("IdArticuloTieneEquivalencias").
bool IdArticuloTieneEquivalencias(const QString& idArticulo, const QString& destino, QString& operador,
                                  QString& origen, double& factor, bool& sinUnidad);

// The amount converted by the operator and factor; a zero factor or amount
// leaves it as it is; an operator other than "*" and "/" gives 0.
Currency AplicaCoeficiente(const Currency& monto, const QString& operador, double factor);

// Puts the whole file into the field (an empty value when it cannot be
// read).  Errors never reach the caller.
void CargaArchivoEnCampo(AdoField& campo, const QString& ruta);
// Appends the file to the field in pieces of at most 1024 bytes: the
// remainder first, then whole blocks.  Errors never reach the caller.
void CargaArchivoEnCampoPorBloques(AdoField& campo, const QString& ruta);
// The same pieces handed to `agrega` (the field's AppendChunk above).
void CargaArchivoPorBloques(const QString& ruta, const std::function<void(const QByteArray&)>& agrega);

// Every item counts in its own unit: the statement that gives the item
// (`articulo` and `unidad` as SQL literals of their 25- and 4-character
// codes) its identity row of coefficient 1 unless it has it.
QString SentenciaUnidadPropia(const QString& articulo, const QString& unidad);

}  // namespace Stock
