#pragma once
// The parent's columns copied to its size and colour variants: one UPDATE
// per variant, each column taken from the parent's row as the database
// holds it when the statement runs (so a caller runs them after its own
// write, in its transaction), and the variant's description composed of
// the parent's description, the sex letter, the size name and the colour
// name.  The variant keeps its key, barcodes, picture, size, colour, sex,
// short description, supplier code and suspension.

#include <QStringList>

class DB_Dll;

namespace CopiaVariantes {

// The statements for the variants of `padre` (any form): its children
// whose code starts with the trimmed code and "|" exactly and that have a
// default size.  Empty when the parent (without a size) is not stored or
// has no variants.  Reads on `db`'s connection.
QStringList Sentencias(DB_Dll& db, const QString& padre);

// The variants of `padre` those statements write, by their stored codes.
QStringList Hijos(DB_Dll& db, const QString& padre);

}  // namespace CopiaVariantes
