/*
 * Turns the text lines of a folder listing into entries, converts times between Qt date-times and
 * file times, and matches names against wildcard patterns. The session's listing code splits a
 * server reply and hands each line to one of the two line readers, depending on whether the server
 * accepted MLSD. Both readers store dates as file times through the same UTC conversion, with 0
 * left for a date they could not read; the reverse conversion gives local clock time. The routines
 * share no changing state, so they can be called in any order.
 */
#include "media/ftp/modftp.h"

#include <QRegularExpression>
#include <QTimeZone>

#include "platform/operador.h"

namespace modFTP {

namespace {
constexpr qint64 kTicksPorMs = 10000;
constexpr qint64 kMsPorDia = 86400000;
constexpr qint64 kDias1601a1899 = 109205;
// 1601-01-01 to 1970-01-01 in ms.
constexpr qint64 kMs1601a1970 = 11644473600000LL;

qint64 leeFecha(const QString& v)
{
    // YYYYMMDDHHMMSS[.sss], UTC
    if (v.size() < 14)
        return 0;
    QDateTime t = QDateTime::fromString(v.left(14), QStringLiteral("yyyyMMddHHmmss"));
    if (!t.isValid())
        return 0;
    // The parsed digits carry no zone and start out as local time; this keeps the digits and
    // relabels them as UTC, otherwise the result would shift by the machine's offset.
    t.setTimeZone(QTimeZone::utc());
    // The fraction is cut or padded to three digits: ".5" becomes "500", 500 ms, and ".1239"
    // becomes 123 ms.
    qint64 ms = 0;
    if (v.size() > 15 && v.at(14) == QLatin1Char('.'))
        ms = v.mid(15, 3).leftJustified(3, QLatin1Char('0')).toLongLong();
    return FileTimeDesdeUtc(t) + ms * kTicksPorMs;
}
}  // namespace

qint64 FileTimeDesdeUtc(const QDateTime& utc)
{
    return (utc.toMSecsSinceEpoch() + kMs1601a1970) * kTicksPorMs;
}

QDateTime ConvierteFileTime(qint64 fileTime)
{
    const QDateTime base(QDate(1899, 12, 30), QTime(0, 0));
    if (fileTime < 0) {
        operador().msgBox(QStringLiteral("87"), Msg::OkOnly);
        return base;
    }
    const qint64 msUtc = fileTime / kTicksPorMs;
    // The offset is looked up for this very instant, so a summer date gets summer time even when
    // converted in winter.
    const QDateTime instante = QDateTime::fromMSecsSinceEpoch(msUtc - kMs1601a1970, QTimeZone::utc());
    const qint64 msLocal = msUtc + qint64(QTimeZone::systemTimeZone().offsetFromUtc(instante)) * 1000;
    qint64 ms = msLocal - kDias1601a1899 * kMsPorDia;   // since 1899-12-30
    qint64 dias = ms / kMsPorDia;
    qint64 resto = ms % kMsPorDia;
    // C++ division rounds toward zero, so times before 1899-12-30 need a correction: ms = -1 gives
    // day 0 and rest -1, which becomes day -1 and 86399999, that is 1899-12-29 23:59:59.999.
    if (resto < 0) {
        resto += kMsPorDia;
        --dias;
    }
    return QDateTime(QDate(1899, 12, 30).addDays(dias), QTime::fromMSecsSinceStartOfDay(int(resto)));
}

std::optional<EntradaListado> LeeLineaMlsd(const QString& linea)
{
    QString l = linea;
    while (l.endsWith(QLatin1Char('\r')) || l.endsWith(QLatin1Char('\n')))
        l.chop(1);
    // Only the first blank separates facts from name, so "type=file;size=3; my file.txt" keeps "my
    // file.txt" whole.
    const qsizetype blanco = l.indexOf(QLatin1Char(' '));
    if (blanco < 0)
        return std::nullopt;
    EntradaListado e;
    e.nombre = l.mid(blanco + 1);
    QString tipo, permisos;
    bool hayPermisos = false;
    for (const QString& f : l.left(blanco).split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
        const qsizetype igual = f.indexOf(QLatin1Char('='));
        if (igual < 0)
            continue;
        const QString clave = f.left(igual).toLower();
        const QString valor = f.mid(igual + 1);
        if (clave == QLatin1String("type"))
            tipo = valor.toLower();
        else if (clave == QLatin1String("size") || clave == QLatin1String("sizd"))
            e.tamano = valor.toLongLong();
        else if (clave == QLatin1String("modify"))
            e.modificado = leeFecha(valor);
        else if (clave == QLatin1String("create"))
            e.creado = leeFecha(valor);
        else if (clave == QLatin1String("perm")) {
            permisos = valor.toLower();
            hayPermisos = true;
        }
    }
    // Tested after the loop because the type fact may stand anywhere among the facts.
    if (tipo == QLatin1String("cdir") || tipo == QLatin1String("pdir") || e.nombre.isEmpty()
        || e.nombre == QLatin1String(".") || e.nombre == QLatin1String(".."))
        return std::nullopt;
    e.carpeta = tipo == QLatin1String("dir");
    // "perm=r" makes a file read-only, while "perm=adfr" does not, as it allows appending; a
    // folder needs "c". Without a perm fact the entry stays writable.
    if (hayPermisos)
        e.soloLectura = e.carpeta ? !permisos.contains(QLatin1Char('c'))
                                  : !permisos.contains(QLatin1Char('w')) && !permisos.contains(QLatin1Char('a'));
    if (e.creado == 0)
        e.creado = e.modificado;
    return e;
}

std::optional<EntradaListado> LeeLineaList(const QString& linea, const QDate& hoy)
{
    // Captures: 1 type, 2 permissions, 3 size, 4 month, 5 day, 6 time or year, 7 name. The {1,2}
    // group accepts servers that omit the group column.
    static const QRegularExpression re(QStringLiteral(
        R"(^([-dlbcps])([-rwxsStT]{9})\S*\s+\d+\s+(?:\S+\s+){1,2}(\d+)\s+([A-Za-z]{3})\s+(\d{1,2})\s+(\d{1,2}:\d{2}|\d{4})\s(.+)$)"));
    QString l = linea;
    while (l.endsWith(QLatin1Char('\r')) || l.endsWith(QLatin1Char('\n')))
        l.chop(1);
    const QRegularExpressionMatch m = re.match(l);
    if (!m.hasMatch())
        return std::nullopt;
    EntradaListado e;
    e.nombre = m.captured(7).trimmed();
    if (m.captured(1) == QLatin1String("l")) {
        const qsizetype flecha = e.nombre.indexOf(QLatin1String(" -> "));
        if (flecha >= 0)
            e.nombre = e.nombre.left(flecha);
    }
    if (e.nombre.isEmpty() || e.nombre == QLatin1String(".") || e.nombre == QLatin1String(".."))
        return std::nullopt;
    e.carpeta = m.captured(1) == QLatin1String("d");
    // Index 1 is the owner's write flag: "r--r--r--" is read-only, "rw-r--r--" is not.
    e.soloLectura = m.captured(2).at(1) != QLatin1Char('w');
    e.tamano = m.captured(3).toLongLong();
    static const QStringList meses = {"jan", "feb", "mar", "apr", "may", "jun",
                                      "jul", "aug", "sep", "oct", "nov", "dec"};
    // An unknown month gives -1 + 1 = 0, and the entry is then returned with its times at 0.
    const int mes = int(meses.indexOf(m.captured(4).toLower())) + 1;
    const int dia = m.captured(5).toInt();
    QDate fecha;
    QTime hora(0, 0);
    if (m.captured(6).contains(QLatin1Char(':'))) {
        hora = QTime::fromString(m.captured(6).rightJustified(5, QLatin1Char('0')), QStringLiteral("HH:mm"));
        // With today 2024-03-05, "Dec 20 10:00" first reads as 2024-12-20 and so moves back to
        // 2023. One day ahead is tolerated, for a server whose date is already tomorrow.
        fecha = QDate(hoy.year(), mes, dia);
        if (fecha.isValid() && fecha > hoy.addDays(1))
            fecha = fecha.addYears(-1);
    } else {
        fecha = QDate(m.captured(6).toInt(), mes, dia);
    }
    if (mes > 0 && fecha.isValid()) {
        e.modificado = FileTimeDesdeUtc(QDateTime(fecha, hora, QTimeZone::utc()));
        e.creado = e.modificado;
    }
    return e;
}

bool CoincideNombre(const QString& nombre, const QString& patron)
{
    const QString p = patron.trimmed();
    // "*.*" needs this shortcut: as a wildcard it would demand a dot and miss a name like
    // "README".
    if (p.isEmpty() || p == QLatin1String("*") || p == QLatin1String("*.*"))
        return true;
    // The expression is anchored at both ends: "*.txt" matches "A.TXT" but not "a.txt.bak".
    const QRegularExpression re(QRegularExpression::wildcardToRegularExpression(p),
                                QRegularExpression::CaseInsensitiveOption);
    // A pattern too long for the engine names one file: compared as it is.
    if (!re.isValid())
        return nombre.compare(p, Qt::CaseInsensitive) == 0;
    return re.match(nombre).hasMatch();
}

}  // namespace modFTP
