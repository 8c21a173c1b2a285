/*
 * Turns a "key=value;" connection string into a ConnSpec that says which engine to use and how to
 * reach it, and builds the texts that go the other way. pairs does the splitting, and both value
 * and parse work from its list. parse collects the keys first and then picks the engine from the
 * provider and the server text; a string it refuses comes back with its reason in `unsupported`,
 * so callers look there before using the rest. For SQL Server, odbcConnectString then writes the
 * driver's string from the parsed fields.
 */
#include "data/connstring.h"

#include "platform/sistema.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

namespace ConnString {

std::vector<std::pair<QString, QString>> pairs(const QString& cs)
{
    std::vector<std::pair<QString, QString>> out;
    int i = 0;
    const int n = cs.size();
    while (i < n) {
        // key
        int eq = cs.indexOf(QLatin1Char('='), i);
        int semi = cs.indexOf(QLatin1Char(';'), i);
        // A semicolon before the next "=" ends a word that has no value: in "a;b=1" the first pass
        // finds the semicolon at 1 and the "=" at 3, and yields "a" with an empty value.
        if (eq < 0 || (semi >= 0 && semi < eq)) {
            // a bare word without value
            const int end = semi < 0 ? n : semi;
            const QString key = cs.mid(i, end - i).trimmed();
            if (!key.isEmpty())
                out.emplace_back(key, QString());
            i = end + 1;
            continue;
        }
        const QString key = cs.mid(i, eq - i).trimmed();
        int j = eq + 1;
        while (j < n && cs[j] == QLatin1Char(' '))
            ++j;
        QString val;
        // Inside quotes, semicolons and outer blanks belong to the value, and a doubled quote
        // stands for one: "x;""y" in double quotes reads as x;"y. A quote never closed takes the
        // rest of the string.
        if (j < n && (cs[j] == QLatin1Char('"') || cs[j] == QLatin1Char('\''))) {
            const QChar q = cs[j];
            ++j;
            while (j < n) {
                if (cs[j] == q) {
                    if (j + 1 < n && cs[j + 1] == q) {
                        val += q;
                        j += 2;
                        continue;
                    }
                    ++j;
                    break;
                }
                val += cs[j++];
            }
            // The search starts after the closing quote, so semicolons within the value are not
            // seen; text between that quote and the next semicolon is dropped.
            const int end = cs.indexOf(QLatin1Char(';'), j);
            i = end < 0 ? n : end + 1;
        } else {
            // Only the first "=" splits a pair, so pwd=a=b gives the value "a=b".
            const int end = cs.indexOf(QLatin1Char(';'), j);
            val = cs.mid(j, (end < 0 ? n : end) - j).trimmed();
            i = end < 0 ? n : end + 1;
        }
        if (!key.isEmpty())
            out.emplace_back(key, val);
    }
    return out;
}

// The first pair with the key wins, whereas parse keeps the last one. A key written without a
// value looks the same as an absent key.
QString value(const QString& cs, const QString& key)
{
    for (const auto& [k, v] : pairs(cs))
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return v;
    return {};
}

// Quotes just what pairs would otherwise misread: a semicolon ends a value, a leading apostrophe
// opens a quoted one, and outer blanks are trimmed. An "=" needs no quoting. For example, a;b"c
// becomes "a;b""c".
QString quoteValue(const QString& v)
{
    const bool special = v.contains(QLatin1Char(';')) || v.contains(QLatin1Char('"'))
                      || v.startsWith(QLatin1Char('\'')) || v.startsWith(QLatin1Char(' '))
                      || v.endsWith(QLatin1Char(' '));
    if (!special)
        return v;
    QString q = v;
    q.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

QString stationFolder()
{
    return Sistema::CarpetaPrograma();
}

QString sqliteFileFor(const QString& database)
{
    return Sistema::BuscaArchivo(stationFolder(), database.trimmed() + QStringLiteral(".db"));
}

// A port of 0 or less is left out, and parse then supplies 5432.
QString postgresServerText(const QString& host, int port)
{
    return port > 0 ? QStringLiteral("pg~%1~%2").arg(host).arg(port) : QStringLiteral("pg~%1").arg(host);
}

namespace {
// A port written in a server text: decimal digits for a number from 1 to
// 65535 (blanks around them allowed); 0 for anything else.
int puerto(const QString& texto)
{
    const QString t = texto.trimmed();
    // Five digits at most keep toInt far from overflow: 99999 converts and then fails the range
    // check. Returning 0 for failure is unambiguous, as 0 is not an accepted port.
    if (t.isEmpty() || t.size() > 5)
        return 0;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return 0;
    const int n = t.toInt();
    return n >= 1 && n <= 65535 ? n : 0;
}

// A server text that names no host where it has its place: refused like a
// missing port, never taken as this machine (a site whose server is
// elsewhere would work on another database).
QString hostVacio(const QString& servidor)
{
    return QStringLiteral("El servidor \"%1\" no indica el equipo: escriba su nombre o direccion (pg~HOST~PUERTO, "
                          "HOST,PUERTO).").arg(servidor);
}

QString puertoNoValido(const QString& servidor)
{
    return QStringLiteral("El servidor \"%1\" no indica bien su puerto: escriba un numero de 1 a 65535 (pg~HOST~PUERTO, "
                          "HOST,PUERTO), o ninguno para el de omision.").arg(servidor);
}
}  // namespace

ConnSpec parse(const QString& cs)
{
    ConnSpec s;
    QString user, pwd, db, timeout;
    for (const auto& [k, v] : pairs(cs)) {
        const QString key = k.toLower();
        if (key == QLatin1String("provider"))
            s.provider = v;
        else if (key == QLatin1String("server") || key == QLatin1String("data source")
                 || key == QLatin1String("address") || key == QLatin1String("addr"))
            s.server = v;
        else if (key == QLatin1String("database") || key == QLatin1String("initial catalog"))
            db = v;
        else if (key == QLatin1String("uid") || key == QLatin1String("user id") || key == QLatin1String("user"))
            user = v;
        else if (key == QLatin1String("pwd") || key == QLatin1String("password"))
            pwd = v;
        else if (key == QLatin1String("connect timeout"))
            timeout = v;
        else if (key == QLatin1String("odbc driver") && !v.trimmed().isEmpty())
            s.odbcDriver = v.trimmed();
    }
    s.database = db;
    s.user = user;
    s.password = pwd;
    // A missing or non-numeric time-out converts to 0, the same as none given.
    s.connectTimeout = timeout.toInt();

    const QString prov = s.provider.toLower();
    // These two tests come before any reading of the server text and leave the engine as None. A
    // "#" is enough on its own, so it wins even over a "pg~" prefix.
    if (prov.contains(QLatin1String("oracle")) || s.server.contains(QLatin1Char('#'))) {
        s.unsupported = QStringLiteral("Las bases de datos Oracle no estan soportadas en esta version.");
        // For Oracle the data source is the database; the server takes no part.
        return s;
    }
    if (prov.contains(QLatin1String("jet"))) {
        s.unsupported = QStringLiteral("Las bases de datos Access no estan soportadas en esta version.");
        return s;
    }
    const QString server = s.server.trimmed();
    if (server.compare(QLatin1String("sqlite"), Qt::CaseInsensitive) == 0) {
        s.engine = Engine::SQLite;
        // The name becomes part of a path, so separators and ".." are refused before
        // sqliteFileFor, which does not check it. On refusal sqliteFile stays empty although the
        // engine is already set.
        if (db.trimmed().isEmpty())
            s.unsupported = QStringLiteral("No se indico la base de datos.");
        // (nor a hidden file: "." would be the file "..db")
        else if (db.contains(QLatin1Char('/')) || db.contains(QLatin1Char('\\')) || db.contains(QLatin1String(".."))
                 || db.startsWith(QLatin1Char('.')))
            s.unsupported = QStringLiteral("Nombre de base de datos no valido: %1").arg(db);
        else
            s.sqliteFile = sqliteFileFor(db);
        return s;
    }
    if (server.startsWith(QLatin1String("pg~"), Qt::CaseInsensitive)) {
        s.engine = Engine::PostgreSQL;
        // "pg~srv" has two parts and keeps 5432; "pg~srv~5433" has three, and the condition below
        // both stores the port and tests it. "pg~srv~" yields port 0 and is refused, as is a
        // fourth part.
        const QStringList parts = server.split(QLatin1Char('~'));
        s.host = parts.value(1).trimmed();
        s.port = 5432;
        if (s.host.isEmpty())
            s.unsupported = hostVacio(server);
        else if (parts.size() > 3 || (parts.size() == 3 && !(s.port = puerto(parts[2]))))
            s.unsupported = puertoNoValido(server);
        return s;
    }
    s.engine = Engine::SqlServer;
    QString host = server;
    // The port is cut off before the instance, so "SRV\VENTAS,1500" gives port 1500, instance
    // VENTAS and host SRV. Without a comma the port stays 0, which leaves the choice to
    // odbcConnectString.
    const int comma = host.indexOf(QLatin1Char(','));
    if (comma >= 0) {
        s.port = puerto(host.mid(comma + 1));
        if (s.port == 0)
            s.unsupported = puertoNoValido(server);
        host = host.left(comma);
        // Tested after the port, so when both are wrong the missing host is the one reported.
        if (host.trimmed().isEmpty())
            s.unsupported = hostVacio(server);
    }
    const int bs = host.indexOf(QLatin1Char('\\'));
    if (bs >= 0) {
        s.instance = host.mid(bs + 1).trimmed();
        host = host.left(bs);
    }
    s.host = host.trimmed();
    if (s.host == QLatin1String(".") || s.host.compare(QLatin1String("(local)"), Qt::CaseInsensitive) == 0)
        s.host = QStringLiteral("127.0.0.1");
    return s;
}

namespace {
// ODBC values in braces, closing braces doubled.
QString odbcValue(const QString& v)
{
    QString q = v;
    q.replace(QLatin1Char('}'), QStringLiteral("}}"));
    return QLatin1Char('{') + q + QLatin1Char('}');
}
}  // namespace

QString odbcConnectString(const ConnSpec& conf)
{
    QString out = QStringLiteral("DRIVER=%1;SERVER=%2;").arg(odbcValue(conf.odbcDriver), odbcValue(conf.host));
    // With an instance and no port, neither 1433 nor any other number is written, so that the
    // instance name decides where to connect.
    if (conf.port > 0)
        out += QStringLiteral("PORT=%1;").arg(conf.port);
    else if (conf.instance.isEmpty())
        out += QStringLiteral("PORT=1433;");
    if (!conf.instance.isEmpty())
        out += QStringLiteral("INSTANCE=%1;").arg(odbcValue(conf.instance));
    // The three values go in through a single arg call, which does not rescan what it inserts: a
    // password containing "%1" stays as typed, while chained calls could replace it.
    out += QStringLiteral("DATABASE=%1;UID=%2;PWD=%3;TDS_Version=7.4;ClientCharset=UTF-8;")
               .arg(odbcValue(conf.database), odbcValue(conf.user), odbcValue(conf.password));
    return out;
}

}  // namespace ConnString
