#pragma once
// Small services of the pricing code.

#include <QDateTime>
#include <QString>
#include <functional>

class AdoRecordset;

namespace Precios {

// A moment as the workstation writes a date and a time ("05/03/2024
// 10:00:00" in es_AR): what the pricing keeps in its date texts.
QString TextoFechaHora(const QDateTime& momento);

// Opens the item row of a code into `rs` (no row when the code names no
// item): the one place where the pricing resolves an item code.
void FilaArticulo(const QString& codigo, AdoRecordset& rs);

// Closes the busy notice before the pricing asks the operator something,
// so that the question is not hidden behind it: the program's busy window.
std::function<void()>& cierraCartel();

}  // namespace Precios
