#pragma once
// The month calendar of the code search box in date mode, and its typing
// mask, as plain functions: which caption, state and colour each of the 42
// day cells gets, the texts of a picked day, and what a key does to the
// "dd/mm/yyyy" text.

#include <QColor>
#include <QDate>
#include <QString>
#include <array>

namespace Calendario {

struct Celda {
    QString caption;     // "1".."31", or "." outside the month
    bool habilitada = false;
    QColor color;        // blue weekdays, red weekends, black outside
};

// Month `mes` (1..12) of year `ano`, Sunday first; every cell a disabled
// "." when the month cannot be laid out.
std::array<Celda, 42> armaMes(int mes, int ano);

QString NombreMes(int nroMes);                 // "Enero".."Diciembre", else ""
int Nromes(const QString& nombreMes);          // exact name, any case; else 0
int CantidadDeDiasDelmes(int mes, int ano);    // 0 when not a month

// "05/3/2024": two-digit day, month number without zero, year as shown.
QString textoDia(const QString& caption, const QString& mes, const QString& ano);

// A date written day first with exactly ten characters once trimmed
// ("05/03/2024", "5/03/2024 " no); an invalid QDate otherwise.
QDate fechaDiezCaracteres(const QString& texto);
// Whether the text, trimmed, is written whole in the mask's form: two
// digits, "/", two digits, "/", four digits ("31/02/2026" is, though no
// day is).
bool fechaEscritaEntera(const QString& texto);

// The date mask applied to a key typed into the box's text.
struct Mascara {
    QString texto;
    int caret = 0;
    bool cambiaTexto = false;
};
// `key` is the typed character ('\b' for Backspace); `caret` the cursor
// position (where the next digit goes, the slashes stepped over);
// `maxLargo` the text box's maximum length.  The digits fill the text day
// first, "dd/mm/yyyy".  The key itself is never inserted by the text box.
Mascara ClsDatosOk(const QString& texto, int caret, int maxLargo, QChar key);

}  // namespace Calendario
