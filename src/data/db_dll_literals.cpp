// DB_Dll: SQL literals and the field-type classes of the statement writers.
#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

#include "data/db_dll.h"
#include "platform/currency.h"

QString DB_Dll::Comillas(const QString& texto)
{
    QString s = texto;
    s.replace(QLatin1Char('\''), QStringLiteral("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

double DB_Dll::LeeNumero(const QString& texto)
{
    // Reads the leading number of a text: blanks are skipped, "." is the
    // decimal point, reading stops at the first character that cannot go on.
    QString t;
    t.reserve(texto.size());
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            t += c;
    int i = 0;
    const int n = int(t.size());
    QString num;
    if (i < n && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        num += t[i++];
    bool digits = false, point = false;
    while (i < n) {
        const QChar c = t[i];
        if (c.isDigit() && c.unicode() < 128) {
            num += c;
            digits = true;
        } else if (c == QLatin1Char('.') && !point) {
            num += c;
            point = true;
        } else {
            break;
        }
        ++i;
    }
    if (!digits)
        return 0.0;
    // Exponent (1E3), as the suite's reader takes it.
    if (i + 1 < n && (t[i] == QLatin1Char('E') || t[i] == QLatin1Char('e'))) {
        int j = i + 1;
        QString ex = QStringLiteral("e");
        if (j < n && (t[j] == QLatin1Char('-') || t[j] == QLatin1Char('+')))
            ex += t[j++];
        bool exDigits = false;
        while (j < n && t[j].isDigit() && t[j].unicode() < 128) {
            ex += t[j++];
            exDigits = true;
        }
        if (exDigits)
            num += ex;
    }
    bool ok = false;
    const double d = num.toDouble(&ok);
    return ok ? d : 0.0;
}

QString DB_Dll::FormaNumero(double valor)
{
    // "." as decimal point, no thousands separator, no trailing zeros.
    if (!std::isfinite(valor))
        return QStringLiteral("0");
    if (valor == std::trunc(valor) && std::fabs(valor) < 1e15)
        return QString::number(static_cast<long long>(valor));
    QString s = QString::number(valor, 'f', 10);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

bool DB_Dll::EsTipoNumerico(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}

namespace {

// The amount of a value (four decimals, half to even), the way the suite
// reads typed amounts.  A text that is no number gives 0.
Currency leeImporte(const QVariant& valor)
{
    double d = 0.0;
    bool ok = false;
    if (DB_Dll::EsTipoNumerico(valor)) {
        d = valor.toDouble(&ok);
    } else if (valor.typeId() == QMetaType::Bool) {
        d = valor.toBool() ? -1.0 : 0.0;
        ok = true;
    } else {
        const QString t = valor.toString().trimmed();
        if (!t.isEmpty()) {
            // The workstation's format first, then the plain "." form.
            d = QLocale().toDouble(t, &ok);
            if (!ok)
                d = QLocale::c().toDouble(t, &ok);
            if (!ok) {
                QString u = t;
                u.remove(QLatin1Char(' '));
                d = QLocale().toDouble(u, &ok);
            }
        }
    }
    if (!ok || !std::isfinite(d) || std::fabs(d) > 9.2e14)
        return Currency();
    return Currency::fromDouble(d);
}

// A value as text the way the suite writes it into a statement.  Dates are
// written as ISO literals so that every engine reads them the same.
QString textoValor(const QVariant& valor)
{
    if (!valor.isValid())
        return {};
    switch (valor.typeId()) {
    case QMetaType::QDateTime: {
        const QDateTime d = valor.toDateTime();
        return d.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
    }
    case QMetaType::QDate:
        return valor.toDate().toString(QStringLiteral("yyyy-MM-ddT00:00:00"));
    case QMetaType::Double:
    case QMetaType::Float:
        return QLocale().toString(valor.toDouble(), 'g', 15).remove(QLocale().groupSeparator());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    default:
        return valor.toString();
    }
}

}  // namespace

QString DB_Dll::SQLValue(const QVariant& valor, const QString& Tipo)
{
    if (Tipo == QLatin1String("@")) {
        if (!valor.isValid() || valor.isNull())
            return QStringLiteral("0");
        return leeImporte(valor).toString();
    }
    if (valor.isValid() && valor.isNull())
        return QStringLiteral("NULL");
    const QString text = textoValor(valor);
    if (Tipo == QLatin1String("'"))
        return Comillas(text);
    return text;
}

QString DB_Dll::SQLValue2(const QVariant& valor, const QString& Tipo)
{
    return SQLValue(valor, Tipo);
}

bool DB_Dll::adodate(int t)
{
    return t == 7 || t == 64 || t == 133 || t == 134 || t == 135 || t == 137;
}

bool DB_Dll::ADOText(int t)
{
    return t == 8 || t == 129 || t == 130 || t == 200 || t == 201 || t == 202 || t == 203;
}

bool DB_Dll::ADONumeric(int t)
{
    switch (t) {
    case 2: case 3: case 4: case 5: case 14: case 16: case 17: case 18: case 19: case 20: case 21: case 131:
        return true;
    default:
        return false;
    }
}

bool DB_Dll::ADOCurrency(int t) { return t == 6; }
bool DB_Dll::ADOBoolean(int t) { return t == 11; }

QString DB_Dll::ADOComilla(int t)
{
    return (adodate(t) || ADOText(t)) ? QStringLiteral("'") : QString();
}
