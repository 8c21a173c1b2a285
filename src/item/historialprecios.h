#pragma once
// The item's price history as the tab "Datos" lists it: the newest changes
// first, each cost and class value followed by how much it changed against
// the previous recorded value of the same column.

#include <QString>
#include <QStringList>
#include <array>
#include <optional>
#include <vector>

#include "platform/currency.h"

class DB_Dll;

namespace HistorialPrecios {

inline constexpr int kMaximoFilas = 500;
inline constexpr int kColumnas = 15;

// Headings of the grid (class names 1 to 8 in columns 3 to 10) and the
// widths in letters "X".
QStringList Encabezados(const std::array<QString, 8>& nombresClases);
const std::array<int, kColumnas>& AnchosX();
// The widths of the list without variations (the item card's).
const std::array<int, kColumnas>& AnchosXTalCual();

// The variation text of a value against an earlier one: empty for an
// empty or zero value, no earlier value, or no change; else
// " (+ 20,00%)" (the percentage 100 - 100 x earlier / new, two decimals in
// the regional form).
QString TextoVariacion(const QString& valor, std::optional<Currency> anterior);
// The same for a value already read as an amount.
QString TextoVariacion(Currency nuevo, std::optional<Currency> anterior);

// The earlier value of one cell read from the database: the nearest earlier
// row (highest lower ID) of the item with that column above 0, of the same
// list when `lista` is not blank.  `columna` is "Costo" or "Precio1".."Precio8".
QString ObtenerPorcentajeVariacion(DB_Dll& db, const QString& idArticulo, const QString& columna,
                                   const QString& id, const QString& valor, const QString& lista);

// The grid rows (15 texts each) of an item, newest first, at most 500,
// from one read of the item's history.  No row: empty.
std::vector<QStringList> Filas(DB_Dll& db, const QString& codigo);
// The two statements Filas reads: the rows shown with their own texts,
// then every row of the item with its list and values.
QString SentenciaMostradas(const QString& codigo);
QString SentenciaValores(const QString& codigo);

// Every row of the item, newest first, each cell the stored value as text,
// trimmed (a null an empty cell), without variations and without a row
// limit: the item card's list.  No row: empty.
std::vector<QStringList> FilasTalCual(DB_Dll& db, const QString& codigo);
QString SentenciaTalCual(const QString& codigo);

}  // namespace HistorialPrecios
