/*
 * Works out the month sheet and the typed date as plain values, with no widget involved. armaMes
 * lays a month over 42 cells, and textoDia turns a picked cell and the texts of the month and year
 * boxes back into a date text, finding the month number through Nromes. ClsDatosOk applies one key
 * at a time to a fixed ten-place text, and the two date readers judge the result: one builds a
 * date, the other checks only the form.
 */
#include "controls/codesearch/calendario.h"

#include <QRegularExpression>

#include <QStringList>
#include <algorithm>

#include "platform/utilidades.h"

namespace Calendario {

namespace {
const char* const kMeses[] = {"Enero", "Febrero", "Marzo", "Abril", "Mayo", "Junio", "Julio", "Agosto",
                              "Septiembre", "Octubre", "Noviembre", "Diciembre"};
const QColor kAzul(0, 0, 255);
const QColor kRojo(255, 0, 0);
const QColor kNegro(0, 0, 0);
}  // namespace

QString NombreMes(int n)
{
    return n >= 1 && n <= 12 ? QString::fromLatin1(kMeses[n - 1]) : QString();
}

int Nromes(const QString& nombre)
{
    // Undoes NombreMes, so a name taken from the month box gives back its number.
    for (int i = 0; i < 12; ++i)
        if (nombre.compare(QLatin1String(kMeses[i]), Qt::CaseInsensitive) == 0)
            return i + 1;
    return 0;
}

int CantidadDeDiasDelmes(int mes, int ano)
{
    const QDate d(ano, mes, 1);
    return d.isValid() ? d.daysInMonth() : 0;
}

std::array<Celda, 42> armaMes(int mes, int ano)
{
    std::array<Celda, 42> celdas;
    for (Celda& c : celdas) {
        c.caption = QStringLiteral(".");
        c.color = kNegro;
    }
    const QDate primero(ano, mes, 1);
    if (!primero.isValid())
        return celdas;
    // The day number of Qt runs from Monday 1 to Sunday 7, and the remainder turns Sunday into 0.
    // March 2024 starts on a Friday, so day 1 goes to cell 5 and day 31 to cell 35. The latest
    // possible cell is 36, inside the 42.
    const int offset = primero.dayOfWeek() % 7;   // Sunday 0 .. Saturday 6
    const int dias = primero.daysInMonth();
    for (int d = 1; d <= dias; ++d) {
        Celda& c = celdas[offset + d - 1];
        c.caption = QString::number(d);
        c.habilitada = true;
        const int dow = QDate(ano, mes, d).dayOfWeek();
        c.color = (dow == 6 || dow == 7) ? kRojo : kAzul;
    }
    return celdas;
}

QString textoDia(const QString& caption, const QString& mes, const QString& ano)
{
    // A "." caption is no number and reads as day 0.
    const int dia = caption.trimmed().toInt();
    return QStringLiteral("%1/%2/%3")
        .arg(dia, 2, 10, QLatin1Char('0'))
        .arg(Nromes(mes.trimmed()))
        .arg(ano.trimmed());
}

QDate fechaDiezCaracteres(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.size() != 10)
        return {};
    const QStringList p = t.split(QLatin1Char('/'));
    if (p.size() != 3)
        return {};
    bool okD = false, okM = false, okA = false;
    const int d = p[0].trimmed().toInt(&okD), m = p[1].trimmed().toInt(&okM), a = p[2].trimmed().toInt(&okA);
    if (!okD || !okM || !okA)
        return {};
    // A day that does not exist, as in "31/02/2026", comes out as an invalid date.
    return QDate(a, m, d);
}

bool fechaEscritaEntera(const QString& texto)
{
    static const QRegularExpression entera(QStringLiteral("^\\d{2}/\\d{2}/\\d{4}$"));
    return entera.match(texto.trimmed()).hasMatch();
}

Mascara ClsDatosOk(const QString& texto, int caret, int maxLargo, QChar key)
{
    // The caret is where the next digit goes, as in any text box: a digit
    // typed into the field before the box opened (the caret after it) is
    // kept and the next one follows it; the slashes are stepped over both
    // ways.
    Mascara r;
    // The text is worked on as ten fixed places, blanks standing for digits not typed yet, so the
    // slashes can be put at 2 and 5 by index.
    QString w = Utilidades::AlineaIzquierda(texto, 10);
    const int largo = std::min<int>(maxLargo > 0 ? maxLargo : 10, 10);
    int p = std::clamp(caret, 0, largo);
    w[2] = QLatin1Char('/');
    w[5] = QLatin1Char('/');
    const auto barra = [](int i) { return i == 2 || i == 5; };
    // isDigit also accepts digits of other scripts; the second test keeps only 0 to 9.
    if (key.isDigit() && key.unicode() < 128) {
        if (barra(p))
            ++p;
        // With the caret at 1, a digit goes into place 1 and the caret jumps over the slash to 3.
        // At the end of the text the digit is dropped.
        if (p < largo) {
            w[p] = key;
            ++p;
            if (barra(p) && p < largo)
                ++p;
        }
        r.cambiaTexto = true;
    } else if (key == QLatin1Char('\b')) {
        // Backspace blanks a place instead of closing the gap, so later digits stay put: from
        // caret 3 it skips the slash, blanks place 1 and leaves the caret there.
        int i = p - 1;
        if (barra(i))
            --i;
        if (i >= 0) {
            w[i] = QLatin1Char(' ');
            p = i;
        }
        r.cambiaTexto = true;
    }
    // Runs for other keys too, so the returned text holds only digits, blanks and the two slashes
    // even when `cambiaTexto` stays false.
    for (int i = 0; i < w.size(); ++i)
        if (!barra(i) && !(w[i] >= QLatin1Char('0') && w[i] <= QLatin1Char('9')))
            w[i] = QLatin1Char(' ');
    r.texto = w;
    r.caret = p;
    return r;
}

}  // namespace Calendario
