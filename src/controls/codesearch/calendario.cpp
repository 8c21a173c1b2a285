#include "controls/codesearch/calendario.h"

#include <QStringList>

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
    return QDate(a, m, d);
}

Mascara ClsDatosOk(const QString& texto, int caret, int maxLargo, QChar key)
{
    Mascara r;
    QString w = Utilidades::AlineaIzquierda(texto, 10);
    int p = caret <= 0 ? 1 : caret;
    w[2] = QLatin1Char('/');
    w[5] = QLatin1Char('/');
    if (key.isDigit() && key.unicode() < 128) {
        if (p == 3)
            p = 4;
        else if (p == 6)
            p = 7;
        if (p >= 1 && p <= 10)
            w[p - 1] = key;
        r.cambiaTexto = true;
        p = p < maxLargo ? p + 1 : int(w.size());
    } else if (key == QLatin1Char('\b')) {
        if (p == 3)
            p = 2;
        else if (p == 6)
            p = 5;
        if (p >= 1 && p <= 10)
            w[p - 1] = QLatin1Char(' ');
        r.cambiaTexto = true;
        p = p > 1 ? p - 1 : 0;
    }
    for (int i = 0; i < w.size(); ++i)
        if (i != 2 && i != 5 && !(w[i] >= QLatin1Char('0') && w[i] <= QLatin1Char('9')))
            w[i] = QLatin1Char(' ');
    r.texto = w;
    r.caret = p;
    return r;
}

}  // namespace Calendario
