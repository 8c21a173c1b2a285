/*
 * Turns date-times into the text form used for SQL values, reads such texts back, and binds values
 * to a prepared query. Reading goes in two steps: sqlDateTimeFromText settles the date from the
 * shape of the leading characters, then hands the position it reached to timePart, which must use
 * up the rest of the text. Both move through the text with digits, which advances a shared index.
 * Text that fits no accepted form gives an invalid QDateTime, so callers must test isValid().
 */
#include "data/sqldialect.h"

#include <QSqlQuery>


// The fields are zero-padded and run from year to milliseconds, so for four-digit years comparing
// the texts also compares the times. An invalid value becomes an empty string, which
// sqlDateTimeFromText reads as 1 January 1900, not as invalid.
QString sqlDateTimeText(const QDateTime& dt)
{
    if (!dt.isValid())
        return QString();
    return dt.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
}

namespace {

// Reads up to `max` digits at s[*i]; -1 when there is none.
int digits(QStringView s, qsizetype* i, int max)
{
    // Callers pass at most 9 for max, so v stays within int. When no digit is found, the index has
    // not moved.
    int v = 0, n = 0;
    while (*i < s.size() && n < max && s[*i].isDigit()) {
        v = v * 10 + s[*i].digitValue();
        ++*i;
        ++n;
    }
    return n == 0 ? -1 : v;
}

// Reads the time from s[i] to the end. Hours and minutes are required, seconds and fraction
// optional; false means malformed or out of range, such as 25:00.
bool timePart(QStringView s, qsizetype i, QTime* t)
{
    while (i < s.size() && (s[i] == u' ' || s[i] == u'T'))
        ++i;
    // A date with no time means midnight.
    if (i >= s.size()) {
        *t = QTime(0, 0);
        return true;
    }
    const int h = digits(s, &i, 2);
    if (h < 0 || i >= s.size() || s[i] != u':')
        return false;
    ++i;
    const int m = digits(s, &i, 2);
    if (m < 0)
        return false;
    int sec = 0, ms = 0;
    if (i < s.size() && s[i] == u':') {
        ++i;
        sec = digits(s, &i, 2);
        if (sec < 0)
            return false;
        if (i < s.size() && (s[i] == u'.' || s[i] == u',')) {
            ++i;
            const qsizetype from = i;
            int frac = digits(s, &i, 9);
            if (frac < 0)
                return false;
            // The digit count gives the fraction its scale: ".5" becomes 500 ms, ".05" becomes 50,
            // and ".1234567" is cut, not rounded, to 123.
            int len = int(i - from);
            while (len > 3) {
                frac /= 10;
                --len;
            }
            while (len < 3) {
                frac *= 10;
                ++len;
            }
            ms = frac;
        }
    }
    while (i < s.size() && s[i] == u' ')
        ++i;
    if (i + 1 < s.size() && (s.mid(i).compare(u"AM", Qt::CaseInsensitive) == 0
                             || s.mid(i).compare(u"PM", Qt::CaseInsensitive) == 0)) {
        // The modulo handles twelve o'clock: 12:10AM gives hour 0 and 12:10PM gives 12, while 3PM
        // gives 15.
        int hh = h % 12;
        if (s[i].toUpper() == u'P')
            hh += 12;
        *t = QTime(hh, m, sec, ms);
        return t->isValid();
    }
    // Anything left unread makes the whole text invalid instead of being ignored.
    if (i != s.size())
        return false;
    *t = QTime(h, m, sec, ms);
    return t->isValid();
}

}  // namespace

QDateTime sqlDateTimeFromText(QStringView text, int style)
{
    const QStringView s = text.trimmed();
    // SQL Server reads an empty or blank text as its day 0
    if (s.isEmpty())
        return QDateTime(QDate(1900, 1, 1), QTime(0, 0));
    qsizetype i = 0;
    int y = -1, mo = -1, d = -1;
    if (s[0].isLetter()) {
        // "Mar  5 2024 10:30AM": the month by its name (English or Spanish,
        // three letters or whole), the day, the year, the time
        while (i < s.size() && s[i].isLetter())
            ++i;
        const QString nombre = s.left(i).toString().toLower();
        static const char* const meses[][2] = {
            {"jan", "ene"}, {"feb", "feb"}, {"mar", "mar"}, {"apr", "abr"}, {"may", "may"}, {"jun", "jun"},
            {"jul", "jul"}, {"aug", "ago"}, {"sep", "sep"}, {"oct", "oct"}, {"nov", "nov"}, {"dec", "dic"}};
        // English names fill the first twelve places and Spanish the next twelve, so m and m + 12
        // are the same month.
        static const char* const completos[] = {"january", "february", "march", "april", "may", "june", "july",
                                                "august", "september", "october", "november", "december",
                                                "enero", "febrero", "marzo", "abril", "mayo", "junio", "julio",
                                                "agosto", "septiembre", "octubre", "noviembre", "diciembre"};
        for (int m = 0; m < 12 && mo < 0; ++m)
            if (nombre == QLatin1String(meses[m][0]) || nombre == QLatin1String(meses[m][1])
                || nombre == QLatin1String(completos[m]) || nombre == QLatin1String(completos[m + 12]))
                mo = m + 1;
        if (mo < 0)
            return QDateTime();
        while (i < s.size() && s[i] == u' ')
            ++i;
        d = digits(s, &i, 2);
        if (d < 0)
            return QDateTime();
        if (i < s.size() && s[i] == u',')
            ++i;
        while (i < s.size() && s[i] == u' ')
            ++i;
        const qsizetype yFrom = i;
        y = digits(s, &i, 4);
        // Exactly four digits are required here; the century rule for short years applies only to
        // the numeric form below.
        if (y < 0 || i - yFrom != 4)
            return QDateTime();
        const QDate date(y, mo, d);
        QTime time;
        if (!date.isValid() || !timePart(s, i, &time))
            return QDateTime();
        return QDateTime(date, time);
    }
    const int first = digits(s, &i, 8);
    if (first < 0)
        return QDateTime();
    // Reading began at 0, so the index is also the length of the first number, and that length
    // picks the layout: 8 for yyyymmdd, 4 for year first, 1 or 2 for day or month first.
    const qsizetype firstLen = i;
    if (firstLen == 8 && (i == s.size() || s[i] == u' ' || s[i] == u'T')) {
        // 20240305 splits into 2024, 3 and 5.
        y = first / 10000;
        mo = first / 100 % 100;
        d = first % 100;
    } else if (firstLen == 4 && i < s.size() && (s[i] == u'-' || s[i] == u'/' || s[i] == u'.')) {
        const QChar sep = s[i++];
        y = first;
        mo = digits(s, &i, 2);
        // The second separator must match the first, so "2024-03/05" is refused.
        if (i >= s.size() || s[i] != sep)
            return QDateTime();
        ++i;
        d = digits(s, &i, 2);
    } else if (firstLen <= 2 && i < s.size() && (s[i] == u'/' || s[i] == u'-' || s[i] == u'.')) {
        const QChar sep = s[i++];
        const int second = digits(s, &i, 2);
        if (second < 0 || i >= s.size() || s[i] != sep)
            return QDateTime();
        ++i;
        const qsizetype yFrom = i;
        int third = digits(s, &i, 4);
        if (third < 0)
            return QDateTime();
        // Years of one or two digits pivot at 50: 49 becomes 2049 and 50 becomes 1950.
        if (i - yFrom <= 2)
            third += third < 50 ? 2000 : 1900;
        y = third;
        // Style matters only in this layout: "03/05/2024" is 5 March under these four styles and 3
        // May under any other.
        if (style == 101 || style == 1 || style == 110 || style == 10) {
            mo = first;
            d = second;
        } else {
            d = first;
            mo = second;
        }
    } else {
        return QDateTime();
    }
    // Missing parts are still -1 here, so this check rejects them along with impossible dates such
    // as 30 February.
    const QDate date(y, mo, d);
    if (!date.isValid())
        return QDateTime();
    QTime time;
    if (!timePart(s, i, &time))
        return QDateTime();
    return QDateTime(date, time);
}

void bindParams(QSqlQuery& q, const QVariantList& params, bool named)
{
    for (int i = 0; i < params.size(); ++i) {
        // Names count from 1, so params.at(0) goes to :p1. Without names, values are appended in
        // list order, which must match the order of the "?" marks.
        if (named)
            q.bindValue(QStringLiteral(":p") + QString::number(i + 1), params.at(i));
        else
            q.addBindValue(params.at(i));
    }
}
