#pragma once
// The sex (or side) list of the variants window: fixed in the program,
// never stored.  Each entry has a one-letter key, the second part of a
// child's code, and the text the operator sees ("H - HOMBRE").  Entries
// the operator adds while the window is open have the same shape.

#include <QList>
#include <QString>

struct EntradaSexo {
    QString clave;   // "H", "M", "U", "J", "O"; with sides "D", "I", "U"
    QString texto;   // "H - HOMBRE"
};

namespace ListaSexos {

// The fixed entries of the sex wording, or of the side wording.
QList<EntradaSexo> entradas(bool lados);

// The code a word stands for ("femenino" and "f" are "M", "otro" is "O",
// "derecha" is "D"...); any other word comes back trimmed and upper-cased.
QString traduceSexo(const QString& palabra);

// The key of the entry a word means: the first whose key or text is the
// word's code (any case); else the last whose text contains it; "" for a
// blank word or when none does.
QString buscaCodigoSexo(const QList<EntradaSexo>& lista, const QString& texto);

// True when some entry has this key or this text (trimmed, any case).
bool existeSexo(const QList<EntradaSexo>& lista, const QString& codigo, const QString& texto);

// The entry a typed text stands for: "x-extra" is "X" with "X - EXTRA", a
// lone "h" is "H" with "H - H".  `letra` is "" for a blank text; `nueva`
// tells that the list has no entry with that key or text yet.
struct AltaSexo {
    QString letra;
    QString texto;
    bool nueva = false;
};
AltaSexo altaSexo(const QList<EntradaSexo>& lista, const QString& texto);

}  // namespace ListaSexos
