#pragma once
// Suspension of the stored children whose sex (or side), size or colour is
// no longer ticked.  Which children: plain rules over their codes.  The
// writes of one generation go in one transaction, one UPDATE by exact code
// per child; once committed, each suspended item row is repeated on the
// points of sale and the company group.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

class DB_Dll;

namespace SuspensionVariantes {

// A stored child as the suspension reads it.
struct Hijo {
    QString codigo;        // IDARTICULO, trimmed
    QVariant suspendido;   // as stored
};

// What is no longer ticked: sex or side letters, size codes and colour
// codes (a name without a catalogue code gives an empty code).
struct Objetivos {
    QStringList sexos;
    QStringList talles;
    QStringList colores;
    bool vacio() const { return sexos.isEmpty() && talles.isEmpty() && colores.isEmpty(); }
};

// The children the targets suspend, in the order given: a code of exactly
// four segments, active, whose second (sex), third (size) or fourth
// (colour) segment, trimmed, is one of the targets (any case).
QStringList aSuspender(const std::vector<Hijo>& hijos, const Objetivos& o);

// The parent's stored children (`filtro`: the children condition) in code
// order, each code told to `avance` as it is read; nothing when the read
// failed.
std::optional<std::vector<Hijo>> leeHijos(DB_Dll& db, const QString& filtro,
                                          const std::function<void(const QString&)>& avance);

// Suspends the children in one transaction and then repeats each row on
// the points of sale and the company group.  False, with nothing written,
// when a statement failed; `error` then holds the connection's first
// error ("" when the connection itself could not be made, which the data
// layer reports).  `compraVenta` suspends them for purchases and sales
// too (SuspendidoC, SuspendidoV).
bool suspende(DB_Dll& db, const QStringList& codigos, QString* error = nullptr, bool compraVenta = false);

}  // namespace SuspensionVariantes
