/*
 * Brings a database to the schema version the program carries and records each applied step in
 * VL_VERSIONESQUEMA. instalar starts from the highest recorded version: 0 runs the whole of
 * schema.sql, a lower one runs the numbered upgrades in order, and the current one runs its script
 * again only when the fingerprint is not on record. Each script shares a transaction with the row
 * that records it. crearBaseSqlite makes the file, then hands over to instalar or runs another
 * schema file without recording a version.
 */
#include "data/esquema.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/transaccion.h"

namespace Esquema {

// Raising this needs a matching upgrade resource, since instalar builds the file name from it: 7
// reads upgrades/007.sql.
int versionActual() { return 7; }

QString script(const QString& name)
{
    // embedded in the data library: the program never reads its source tree
    QFile f(QStringLiteral(":/db/") + name);
    if (f.open(QIODevice::ReadOnly))
        return QString::fromUtf8(f.readAll());
    return {};
}

int versionInstalada(AdoConnection& cn)
{
    AdoRecordset rs;
    try {
        cn.Execute(QStringLiteral("SELECT MAX(VERSION) AS V FROM VL_VERSIONESQUEMA"), nullptr, &rs);
    } catch (const AdoException&) {
        // On a new database the table is not there and the query fails; the error is dropped so
        // that this expected failure does not linger on the connection.
        cn.Errors().clear();
        return 0;
    }
    if (!rs.isOpen() || rs.EOF_())
        return 0;
    // MAX over an empty table still returns one row, holding NULL, which toInt turns into 0.
    return rs.value(0).toInt();
}

namespace {

// The fingerprint of an upgrade script as shipped.  A version's script can
// grow while that version is current (its blocks are guarded, so running it
// again changes only what it lacks): a database that recorded another
// fingerprint for the current version gets the script again.
QString huella(const QString& texto)
{
    // SHA-1 in hex is 40 characters, the width of HUELLA. A change in a script's comments or
    // spacing also changes it.
    return QString::fromLatin1(QCryptographicHash::hash(texto.toUtf8(), QCryptographicHash::Sha1).toHex());
}

// The fingerprint column, on a database made before it existed.
void conHuella(AdoConnection& cn)
{
    cn.Execute(QStringLiteral("IF COL_LENGTH('VL_VERSIONESQUEMA', 'HUELLA') IS NULL\n"
                              "ALTER TABLE VL_VERSIONESQUEMA ADD HUELLA varchar(40) NULL"));
}

bool huellaRegistrada(AdoConnection& cn, int version, const QString& h)
{
    AdoRecordset rs;
    // Counts rows because a version can have several, one for each time its script ran. The
    // fingerprint is only hex digits, so it needs no escaping.
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM VL_VERSIONESQUEMA WHERE VERSION = %1 AND HUELLA = '%2'")
                .arg(version)
                .arg(h),
            &cn);
    return rs.isOpen() && !rs.EOF_() && rs.value(0).toInt() > 0;
}

}  // namespace

bool instalar(AdoConnection& cn, QString* error)
{
    int have = versionInstalada(cn);
    const int want = versionActual();
    const QString ultimo = script(QStringLiteral("upgrades/%1.sql").arg(want, 3, 10, QLatin1Char('0')));
    // Stays empty when the script is missing; then NULL is recorded and no rerun is tried.
    const QString huellaUltimo = ultimo.isEmpty() ? QString() : huella(ultimo);
    auto run = [&](const QString& text, int version) -> bool {
        try {
            Transaccion tx(cn);
            cn.Execute(text);
            // Only the current version gets a fingerprint: going from 5 to 7 writes NULL for 6 and
            // the hash for 7.
            cn.Execute(QStringLiteral("INSERT INTO VL_VERSIONESQUEMA (VERSION, FECHA, HUELLA) VALUES (%1, GETDATE(), %2)")
                           .arg(version)
                           .arg(version == want && !huellaUltimo.isEmpty() ? QLatin1Char('\'') + huellaUltimo + QLatin1Char('\'')
                                                                            : QStringLiteral("NULL")));
            tx.Confirmar();
            return true;
        } catch (const AdoException& e) {
            if (error)
                *error = e.description();
            return false;
        }
    };
    if (have == 0) {
        const QString ddl = script(QStringLiteral("schema.sql"));
        if (ddl.isEmpty()) {
            if (error)
                *error = QStringLiteral("No se encontro el esquema de la base de datos.");
            return false;
        }
        // The version table goes first, in a batch of its own, because run inserts into it
        // afterwards. The database is recorded at the current version at once, with the last
        // upgrade's fingerprint, so schema.sql must already contain what the upgrades add.
        const QString text = QStringLiteral("CREATE TABLE VL_VERSIONESQUEMA (VERSION int NOT NULL, FECHA datetime NULL, "
                                            "HUELLA varchar(40) NULL)\nGO\n")
                             + ddl;
        return run(text, want);
    }
    // Must come before the upgrades: the INSERT in run names HUELLA.
    try {
        conHuella(cn);
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    // Each version commits by itself: if 007 fails after 006, the database stays at 6 and the next
    // call resumes there.
    for (int v = have + 1; v <= want; ++v) {
        const QString up = script(QStringLiteral("upgrades/%1.sql").arg(v, 3, 10, QLatin1Char('0')));
        if (!run(up, v))
            return false;
    }
    // Brought to the current version by an earlier build, whose script had
    // fewer blocks: the current script once more.
    if (have == want && !huellaUltimo.isEmpty()) {
        try {
            if (huellaRegistrada(cn, want, huellaUltimo))
                return true;
        } catch (const AdoException& e) {
            if (error)
                *error = e.description();
            return false;
        }
        // Adds another row for the same version with the new fingerprint, which the next call
        // finds.
        return run(ultimo, want);
    }
    return true;
}

bool crearBaseSqlite(const QString& database, QString* error, const QString& schemaFile)
{
    const QString file = ConnString::sqliteFileFor(database);
    // Opening for writing truncates, so an existing database must not get there. A zero-byte file
    // is a valid empty SQLite database.
    if (!QFile::exists(file)) {
        QFile f(file);
        if (!f.open(QIODevice::WriteOnly)) {
            if (error)
                *error = QStringLiteral("No se pudo crear el archivo %1").arg(file);
            return false;
        }
    }
    AdoConnection cn;
    try {
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(ConnString::quoteValue(database)));
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    if (schemaFile == QLatin1String("schema.sql"))
        return instalar(cn, error);
    try {
        Transaccion tx(cn);
        cn.Execute(script(schemaFile));
        tx.Confirmar();
    } catch (const AdoException& e) {
        if (error)
            *error = e.description();
        return false;
    }
    return true;
}

}  // namespace Esquema
