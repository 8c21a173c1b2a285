/*
 * Gives tests filled databases by copying one template per engine, so the schema and demo data are
 * installed once per process. basePlantilla() asks plantilla() for the template, which builds it
 * on first use and remembers the outcome, then copies it as an SQLite file or a PostgreSQL
 * database. Helpers build the connection text, open an SQLite database through Qt and rename a
 * table.
 */
#include "plantilla.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <map>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/schemacatalog.h"
#include "pgserver.h"

namespace testsupport {

namespace {

bool llenar(const BaseCopiada& b, QString* error)
{
    AdoConnection cn;
    try {
        cn.Open(cadenaConexion(b));
    } catch (const AdoException& e) {
        *error = e.description();
        return false;
    }
    if (!Esquema::instalar(cn, error))
        return false;
    DemoData::Opciones op;
    op.articulos = 20;
    // The demo passwords are stored just as they come.
    op.guardaClave = [](const QString& clave) { return clave; };
    return DemoData::cargar(cn, op, error);
}

// The template of an engine, made on first use (empty name: it failed).
const BaseCopiada& plantilla(Engine engine, QString* error)
{
    // Failures are kept too, as an entry with an empty name and its error text, so a broken
    // template is not built again for each test.
    static std::map<Engine, BaseCopiada> hechas;
    static std::map<Engine, QString> errores;
    const auto it = hechas.find(engine);
    if (it != hechas.end()) {
        *error = errores[engine];
        return it->second;
    }
    BaseCopiada b;
    QString err;
    if (engine == Engine::SQLite) {
        b.servidor = QStringLiteral("sqlite");
        b.nombre = QStringLiteral("PLANTILLA_PRUEBAS");
        const QString file = ConnString::sqliteFileFor(b.nombre);
        // A leftover -wal or -shm belongs to the old file and must not meet the new one.
        for (const char* suf : {"", "-wal", "-shm"})
            QFile::remove(file + QLatin1String(suf));
        // A file of zero bytes is a valid empty SQLite database, which llenar() then fills.
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly))
            err = QStringLiteral("no se pudo crear ") + file;
    } else if (PgServer* pg = PgServer::instance()) {
        b.servidor = ConnString::postgresServerText(pg->host(), pg->port());
        b.nombre = pg->createDatabase(QStringLiteral("plantilla"));
        if (b.nombre.isEmpty())
            err = PgServer::lastError();
    } else {
        err = QStringLiteral("sin PostgreSQL: ") + PgServer::lastError();
    }
    if (err.isEmpty() && !llenar(b, &err))
        b.nombre.clear();
    if (!err.isEmpty())
        b.nombre.clear();
    errores[engine] = err;
    *error = err;
    return hechas.emplace(engine, b).first->second;
}

}  // namespace

QString cadenaConexion(const BaseCopiada& b)
{
    // One name serves as database, login and password, matching what createDatabase() sets up:
    // tienda_1 gives UId=tienda_1 and Pwd=tienda_1.
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =%2;UId=%2;Pwd=%2;Connect Timeout=5;")
        .arg(b.servidor, b.nombre);
}

QSqlDatabase conexionSqlite(const QString& conexion, const QString& nombre, QString* error)
{
    QSqlDatabase db = QSqlDatabase::contains(conexion) ? QSqlDatabase::database(conexion, false)
                                                       : QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), conexion);
    // An open connection is returned as it is; nombre only matters when opening.
    if (db.isOpen())
        return db;
    db.setDatabaseName(ConnString::sqliteFileFor(nombre));
    QString err;
    if (!db.open()) {
        err = db.lastError().text();
    } else if (!makeDialect(Engine::SQLite, &SchemaCatalog::builtin())->prepareConnection(db, &err)) {
        // Closed again so that isOpen() tells the caller about this failure too.
        db.close();
    }
    if (error)
        *error = err;
    return db;
}

bool renombraTabla(QSqlDatabase db, const QString& de, const QString& a, QString* error)
{
    QSqlQuery q(db);
    // The names go in unquoted, so they must be plain identifiers.
    const bool ok = q.exec(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(de, a));
    if (error)
        *error = ok ? QString() : q.lastError().text();
    return ok;
}

BaseCopiada basePlantilla(Engine engine, const QString& nombre, QString* error)
{
    QString err;
    const BaseCopiada& t = plantilla(engine, &err);
    BaseCopiada b;
    if (!t.nombre.isEmpty()) {
        b.servidor = t.servidor;
        if (engine == Engine::SQLite) {
            const QString file = ConnString::sqliteFileFor(nombre);
            for (const char* suf : {"", "-wal", "-shm"})
                QFile::remove(file + QLatin1String(suf));
            // QFile::copy() does not overwrite, hence the removal above.
            if (QFile::copy(ConnString::sqliteFileFor(t.nombre), file))
                b.nombre = nombre;
            else
                err = QStringLiteral("no se pudo copiar la plantilla a ") + file;
        } else {
            // The server adds a counter to the prefix, so callers must use the returned nombre,
            // not the one they passed.
            b.nombre = PgServer::instance()->createDatabaseFrom(nombre, t.nombre);
            if (b.nombre.isEmpty())
                err = PgServer::lastError();
        }
    }
    if (error)
        *error = err;
    return b;
}

}  // namespace testsupport
