#pragma once
// The search texts an operator types into the lists and grids.

#include <QString>

class QComboBox;
class QLineEdit;

namespace Busqueda {

// A search text as the searches take it: at most Largo characters (the
// widest text a searched column holds; a longer one could only make the
// server's pattern work for nothing).  `cortado` tells that it was cut, for
// the window to say so with Aviso().
constexpr int Largo = 255;
QString Acota(const QString& texto, bool* cortado = nullptr);
QString AvisoCortada();

// A search box refuses a text with the null character (code 0), which no
// database can search for: pasted, dropped or typed, such a text does not
// enter the box, which keeps what it had, and once the edit is over the
// operator is told, the box named by `nombre` (kept as its dynamic property
// "NombreBusqueda", which a window may change; none: the caption beside
// the box); the keyboard stays on the box.  A validator the box already had
// keeps its say on every other text.
void VigilaCaja(QLineEdit* caja, const QString& nombre = QString());
void VigilaCaja(QComboBox* caja, const QString& nombre = QString());
// A search box laid over a field while the operator types there (the code
// search) speaks for that field: its refusal names the field, as a refusal
// in the field itself would, and gives the keyboard back to the field once
// the search box is gone.
void HablaPor(QLineEdit* busqueda, QWidget* campo);
// The same for a search text from elsewhere (an input box's answer):
// false, after the message naming `nombre`, when it holds the null
// character.
bool Admite(const QString& texto, const QString& nombre);
QString AvisoNulo(const QString& nombre);

}  // namespace Busqueda
