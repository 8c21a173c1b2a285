/*
 * Yields the date and time to stamp on saved rows. FechaServidor asks the database behind gDB()
 * first; only when no usable date comes back does it read the configured operating date through
 * lectorCfg and LeeFechaRegional, and failing that it takes the workstation's clock. A failed
 * query is therefore not reported to the caller, who cannot tell which source answered.
 */
#include "data/modglobal_fecha.h"

#include <QLocale>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/programa.h"

namespace ModGlobal {

bool gUtilizarFechaDia = false;

std::function<QString(const QString&, const QString&)>& lectorCfg()
{
    // The default answer is trimmed to nothing by LeeFechaRegional, so a missing key leads to the
    // workstation's clock.
    static std::function<QString(const QString&, const QString&)> f = [](const QString&, const QString&) {
        return QStringLiteral(" ");
    };
    return f;
}

QDateTime LeeFechaRegional(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return {};
    const QLocale loc;
    QDateTime d = loc.toDateTime(t, QLocale::ShortFormat);
    if (d.isValid())
        return d;
    // A date alone is accepted too and gets midnight as its time.
    const QDate f = loc.toDate(t, QLocale::ShortFormat);
    if (f.isValid())
        return QDateTime(f, QTime(0, 0));
    // Day-first forms when the region writes the day first, as es_AR does.
    const bool diaPrimero = loc.dateFormat(QLocale::ShortFormat).startsWith(QLatin1Char('d'));
    const QStringList formas = diaPrimero
        ? QStringList{QStringLiteral("d/M/yyyy H:mm:ss"), QStringLiteral("d/M/yyyy H:mm"), QStringLiteral("d/M/yyyy"),
                      QStringLiteral("d/M/yy"), QStringLiteral("d-M-yyyy"), QStringLiteral("d.M.yyyy")}
        : QStringList{QStringLiteral("M/d/yyyy H:mm:ss"), QStringLiteral("M/d/yyyy H:mm"), QStringLiteral("M/d/yyyy"),
                      QStringLiteral("M/d/yy")};
    for (const QString& forma : formas) {
        d = QDateTime::fromString(t, forma);
        // A two-digit year matched by this list falls in the 1900s, so years before 1930 move up a
        // century: 5/3/24 turns from 1924 into 2024, while 5/3/45 stays 1945.
        if (d.isValid()) {
            if (forma.endsWith(QLatin1String("yy")) && !forma.endsWith(QLatin1String("yyyy")) && d.date().year() < 1930)
                d = d.addYears(100);
            return d;
        }
    }
    d = QDateTime::fromString(t, Qt::ISODate);
    if (d.isValid())
        return d;
    const QDate iso = QDate::fromString(t, Qt::ISODate);
    return iso.isValid() ? QDateTime(iso, QTime(0, 0)) : QDateTime();
}

namespace {
QDateTime aSegundos(const QDateTime& d)
{
    const QTime t = d.time();
    return QDateTime(d.date(), QTime(t.hour(), t.minute(), t.second()));
}
}  // namespace

QDateTime FechaServidor()
{
    DB_Dll& db = gDB();
    AdoRecordset rs;
    QDateTime resultado;
    try {
        QString sql = QStringLiteral("select  getDate() as fecha");
        db.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
        if (rs.isOpen() && !rs.EOF_()) {
            const QVariant v = rs.Fields(QStringLiteral("Fecha")).Value();
            // The driver may hand the date over as text. The blank between date and time becomes a
            // T so that the ISO reading accepts 2024-03-05 10:20:30.123; aSegundos then drops the
            // .123.
            QDateTime d = v.typeId() == QMetaType::QDateTime ? v.toDateTime() : QDateTime();
            if (!d.isValid() && !v.isNull()) {
                QString s = v.toString().trimmed();
                s.replace(QLatin1Char(' '), QLatin1Char('T'));
                d = QDateTime::fromString(s, Qt::ISODateWithMs);
            }
            if (d.isValid())
                resultado = aSegundos(d);
        }
    } catch (const ProgramaTerminado&) {
        // The end of the program must pass through; other exceptions only lead to the fallback
        // below.
        throw;
    } catch (const std::exception&) {
    }
    if (!resultado.isValid()) {
        if (gUtilizarFechaDia) {
            QString texto;
            try {
                if (auto& f = lectorCfg())
                    texto = f(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("DATOS"));
            } catch (const std::exception&) {
            }
            const QDateTime d = LeeFechaRegional(texto);
            resultado = d.isValid() ? d : aSegundos(QDateTime::currentDateTime());
        } else {
            resultado = aSegundos(QDateTime::currentDateTime());
        }
    }
    // Closing has its own try, so a failure here does not cost the date already obtained.
    try {
        db.CierraRecordset(rs);
    } catch (const std::exception&) {
    }
    return resultado;
}

}  // namespace ModGlobal
