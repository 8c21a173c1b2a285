// The connection: opening and closing, its isolation and catalogue, reads, and transactions.
#include "data/ado.h"

#include <QAtomicInt>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "data/ado_interno.h"
#include "data/schemacatalog.h"
#include "platform/archivoseguro.h"

namespace {

QAtomicInt g_connSeq;

}  // namespace

// ================================================================ connection

AdoConnection::AdoConnection() : prepared_(std::make_unique<Prepared>()) {}

AdoConnection::~AdoConnection()
{
    Close();
}

int AdoConnection::State() const
{
    // A link the engine reported lost is closed for every caller: the next
    // AsegurarConexion opens it again instead of failing on it.
    return db_.isValid() && db_.isOpen() && !lost_ ? adStateOpen : adStateClosed;
}

void AdoConnection::ensureOpen()
{
    if (State() == adStateOpen)
        return;
    if (lost_ && db_.isValid()) {
        // The engine said the link is gone: fail fast as the provider does.
        errors_ = {AdoError{QStringLiteral("08S01"), AdoErr::Unspecified,
                            QStringLiteral("Error general de red. Se perdio la conexion con el servidor."), 11,
                            QStringLiteral("Articulos")}};
        throw AdoException(AdoErr::Unspecified, errors_.front().description);
    }
    // The failure is an entry of the error list like any other, so that the
    // callers that judge by the list (the statement runner) see it.  A
    // connection that was open once counts as lost (the server's network
    // error), one never opened as a plain failure.
    const bool perdida = !connString_.isEmpty();
    errors_ = {AdoError{QStringLiteral("08003"), AdoErr::ObjectClosed,
                        perdida ? QStringLiteral("No hay conexion con la base de datos: se perdio la conexion con el servidor.")
                                : QStringLiteral("No se permite esta operacion si el objeto esta cerrado."),
                        perdida ? 11 : 0, QStringLiteral("Articulos")}};
    throw AdoException(AdoErr::ObjectClosed, errors_.front().description);
}

void AdoConnection::setDefaultDatabase(const QString& db)
{
    // One database per connection on every engine here: naming the one that
    // is open is fine, another one is refused as SQL Server would.
    if (!isOpen() || db.trimmed().isEmpty())
        return;
    if (db.trimmed().compare(spec_.database.trimmed(), Qt::CaseInsensitive) != 0) {
        errors_ = {AdoError{QStringLiteral("42000"), AdoErr::Unspecified,
                            QStringLiteral("No se puede cambiar a la base de datos \"%1\".").arg(db), 911, {}}};
        throw AdoException(AdoErr::Unspecified, errors_.front().description);
    }
}

bool AdoConnection::paraLecturasSueltas()
{
    QString err;
    if (!isOpen() || !dialect_ || dialect_->shortLivedLookups(db_, &err))
        return isOpen();
    errors_ = {AdoError{QStringLiteral("HY000"), AdoErr::Unspecified, err, 0, QStringLiteral("Articulos")}};
    return false;
}

namespace {

// A large answer allocates and frees several megabytes at once.  By default
// the C library hands such blocks back to the system at every free and the
// next answer faults the pages in again, which for a list of 50,000 rows
// costs more than the engine's own reading.  The process keeps up to 128 MB
// of freed memory instead (blocks above 64 MB still go straight back), unless
// the environment tunes the allocator itself.
void conservaMemoriaLiberada()
{
#if defined(__GLIBC__)
    static const bool hecho = [] {
        if (qEnvironmentVariable("GLIBC_TUNABLES").contains(QLatin1String("malloc")))
            return false;
        mallopt(M_MMAP_THRESHOLD, 64 * 1024 * 1024);
        mallopt(M_TRIM_THRESHOLD, 128 * 1024 * 1024);
        return true;
    }();
    Q_UNUSED(hecho);
#endif
}

}  // namespace

void AdoConnection::Open(const QString& cs)
{
    conservaMemoriaLiberada();
    if (State() == adStateOpen)
        throw AdoException(AdoErr::NotAllowedOpen,
                           QStringLiteral("No se permite esta operacion si el objeto esta abierto."));
    Close();
    errors_.clear();
    lost_ = false;
    connString_ = cs;
    spec_ = ConnString::parse(cs);
    auto fail = [this](const QString& state, int native, const QString& text) {
        errors_ = {AdoError{state, AdoErr::Unspecified, text, native, QStringLiteral("Articulos")}};
        if (db_.isValid()) {
            db_.close();
            db_ = QSqlDatabase();
            QSqlDatabase::removeDatabase(connName_);
        }
        throw AdoException(AdoErr::Unspecified, text);
    };
    if (!spec_.unsupported.isEmpty())
        fail(QStringLiteral("08001"), 0, spec_.unsupported);
    if (SchemaCatalog::builtin().isEmpty())
        fail(QStringLiteral("08001"), 0,
             QStringLiteral("El programa no tiene el esquema de la base de datos (db/schema.sql): "
                            "vuelva a compilarlo o instalarlo."));

    connName_ = QStringLiteral("ado_%1").arg(g_connSeq.fetchAndAddRelaxed(1));
    const int timeout = std::max(1, ConnectionTimeout);
    QString claveAlternativa;  // a second password to try, folded
    switch (spec_.engine) {
    case Engine::SQLite: {
        if (!QFileInfo::exists(spec_.sqliteFile))
            fail(QStringLiteral("08004"), 4060,
                 QStringLiteral("No se puede abrir la base de datos \"%1\" solicitada por el inicio de sesion. "
                                "No existe el archivo %2.").arg(spec_.database, spec_.sqliteFile));
        // The data and the password hashes are for this user only; the
        // engine gives its journal files the database file's mode.
        for (const char* suf : {"", "-wal", "-shm"})
            ArchivoSeguro::soloDueno(spec_.sqliteFile + QLatin1String(suf));
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connName_);
        db_.setDatabaseName(spec_.sqliteFile);
        db_.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(timeout * 1000));
        break;
    }
    case Engine::PostgreSQL:
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connName_);
        db_.setHostName(spec_.host);
        db_.setPort(spec_.port);
        // The engine folds names to lower case, so the database and its
        // login are folded here.  The password goes as given; one that is
        // the database's name or the login (the suite's convention) is tried
        // folded too when the server refuses it, so that "DEMO" and "demo"
        // log in alike without changing any password that works as written.
        db_.setDatabaseName(spec_.database.toLower());
        db_.setUserName(spec_.user.toLower());
        db_.setPassword(spec_.password);
        claveAlternativa = spec_.password.toLower();
        if (claveAlternativa == spec_.password
            || (spec_.password.compare(spec_.database, Qt::CaseInsensitive) != 0
                && spec_.password.compare(spec_.user, Qt::CaseInsensitive) != 0))
            claveAlternativa.clear();
        db_.setConnectOptions(QStringLiteral("connect_timeout=%1").arg(timeout));
        break;
    case Engine::SqlServer:
        if (!QSqlDatabase::isDriverAvailable(QStringLiteral("QODBC")))
            fail(QStringLiteral("IM002"), 0,
                 QStringLiteral("No esta instalado el controlador ODBC de Qt (paquete libqt6sql6-odbc)."));
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), connName_);
        db_.setDatabaseName(ConnString::odbcConnectString(spec_));
        db_.setConnectOptions(QStringLiteral("SQL_ATTR_LOGIN_TIMEOUT=%1;SQL_ATTR_CONNECTION_TIMEOUT=%1").arg(timeout));
        break;
    case Engine::None:
        fail(QStringLiteral("08001"), 0, QStringLiteral("Cadena de conexion no valida."));
    }
    bool abierta = db_.open();
    if (!abierta && !claveAlternativa.isEmpty()) {
        db_.setPassword(claveAlternativa);
        abierta = db_.open();
    }
    if (!abierta) {
        const QSqlError e = db_.lastError();
        QString text = e.text().trimmed();
        // unixODBC's own errors: the driver is not registered or its
        // library is missing
        if (spec_.engine == Engine::SqlServer && text.contains(QLatin1String("Driver Manager"), Qt::CaseInsensitive)
            && (text.contains(QLatin1String("not found"), Qt::CaseInsensitive)
                || text.contains(QLatin1String("Can't open lib"), Qt::CaseInsensitive))) {
            text = QStringLiteral("No esta instalado el controlador ODBC %1 de SQL Server (paquetes tdsodbc y unixodbc). ")
                       .arg(spec_.odbcDriver)
                 + text;
        } else {
            // told in Spanish, the driver's own (English) text after it
            text = QStringLiteral("No se pudo conectar a la base %1 en el servidor %2: ")
                       .arg(spec_.database.trimmed(), spec_.server.trimmed())
                 + text;
        }
        fail(QStringLiteral("08001"), 17, text);
    }
    catalog_ = std::make_unique<SchemaCatalog>(SchemaCatalog::builtin());
    dialect_ = makeDialect(spec_.engine, catalog_.get());
    QString err;
    if (dialect_ && !dialect_->prepareConnection(db_, &err))
        fail(QStringLiteral("08001"), 0, QStringLiteral("No se pudo preparar la conexion: ") + err);
    directo_ = adointerno::ejecutorDirecto(*this);
    prepared_->pg = spec_.engine == Engine::PostgreSQL ? adointerno::PgServidor::para(db_) : nullptr;
    txDepth_ = 0;
    if (spec_.engine == Engine::SQLite && esperaEscritura_ > 0) {
        QSqlQuery q(db_);
        if (!q.exec(QStringLiteral("PRAGMA busy_timeout = %1").arg(esperaEscritura_)))
            fail(QStringLiteral("08001"), 0, QStringLiteral("No se pudo preparar la conexion: ") + q.lastError().text());
    }
    applyIsolation();
    refreshCatalog();
}

void AdoConnection::setIsolationLevel(int level)
{
    isolationLevel_ = level;
    if (db_.isValid() && db_.isOpen())
        applyIsolation();
}

void AdoConnection::applyIsolation()
{
    if (isolationLevel_ == 0)
        return;
    const char* nivel = nullptr;
    switch (isolationLevel_) {
    case 256: nivel = "READ UNCOMMITTED"; break;
    case 4096: nivel = "READ COMMITTED"; break;
    case 65536: nivel = "REPEATABLE READ"; break;
    case 1048576: nivel = "SERIALIZABLE"; break;
    default: return;
    }
    QString sql;
    switch (spec_.engine) {
    case Engine::SQLite:
        sql = QStringLiteral("PRAGMA read_uncommitted = %1").arg(isolationLevel_ == 256 ? 1 : 0);
        break;
    case Engine::PostgreSQL:
        sql = QStringLiteral("SET SESSION CHARACTERISTICS AS TRANSACTION ISOLATION LEVEL ") + QLatin1String(nivel);
        break;
    case Engine::SqlServer:
        sql = QStringLiteral("SET TRANSACTION ISOLATION LEVEL ") + QLatin1String(nivel);
        break;
    case Engine::None:
        return;
    }
    // A level the server refuses leaves its default: reads still work.
    QSqlQuery q(db_);
    q.exec(sql);
}

void AdoConnection::refreshCatalog()
{
    catalogStale_ = false;
    if (!catalog_ || !db_.isOpen())
        return;
    *catalog_ = SchemaCatalog::forDatabase(db_, spec_.engine, SchemaCatalog::builtin());
    // field lists point into the catalogue; rewrites depended on it
    prepared_->fields.clear();
    prepared_->forgetShapes();
    if (dialect_)
        dialect_->schemaChanged();
}

const SchemaCatalog& AdoConnection::catalog()
{
    if (catalogStale_)
        refreshCatalog();
    return catalog_ ? *catalog_ : SchemaCatalog::builtin();
}

void AdoConnection::dropPrepared()
{
    prepared_->fields.clear();
    prepared_->dropKept(true);
    if (directo_)
        directo_->olvida(false);
}

void AdoConnection::Close()
{
    // every statement is finalized before the engine closes the file
    prepared_->fields.clear();
    prepared_->dropKept(false);
    prepared_->pg.reset();
    directo_.reset();
    if (db_.isValid()) {
        if (db_.isOpen() && txDepth_ > 0)
            db_.rollback();
        db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(connName_);
    }
    txDepth_ = 0;
    readOpen_ = false;
}

namespace {
#ifdef NDEBUG
std::atomic<bool> gRechazaEscrituraEnLectura{false};
#else
std::atomic<bool> gRechazaEscrituraEnLectura{true};
#endif
}  // namespace

void AdoConnection::setRefuseWritesInRead(bool refuse)
{
    gRechazaEscrituraEnLectura = refuse;
}

bool AdoConnection::refuseWritesInRead()
{
    return gRechazaEscrituraEnLectura;
}

void AdoConnection::beginRead()
{
    ++readDepth_;
    if (readDepth_ > 1 || txDepth_ > 0 || spec_.engine != Engine::SQLite || !isOpen())
        return;
    QSqlQuery q(db_);
    readOpen_ = q.exec(QStringLiteral("BEGIN DEFERRED"));   // failing, each statement reads on its own
}

void AdoConnection::endRead() noexcept
{
    if (readDepth_ > 0)
        --readDepth_;
    if (readDepth_ > 0 || !readOpen_)
        return;
    readOpen_ = false;
    try {
        if (db_.isValid() && db_.isOpen()) {
            QSqlQuery q(db_);
            if (!q.exec(QStringLiteral("COMMIT")))
                q.exec(QStringLiteral("ROLLBACK"));
        }
    } catch (...) {
    }
}

void AdoConnection::refuseWriteInRead(const QString& what)
{
    if (!readOpen_)
        return;
    if (gRechazaEscrituraEnLectura) {
        errors_ = {AdoError{QStringLiteral("25000"), AdoErr::CommandText,
                            QStringLiteral("No se puede escribir dentro de una lectura: ") + what.left(80)
                                + QStringLiteral(" (la lectura debe cerrarse antes de escribir)."),
                            3906, {}}};
        throw AdoException(AdoErr::CommandText, errors_.front().description);
    }
    // the read ends here; the write goes on by itself
    readOpen_ = false;
    QSqlQuery q(db_);
    if (!q.exec(QStringLiteral("COMMIT")))
        q.exec(QStringLiteral("ROLLBACK"));
}

void AdoConnection::beginInner()
{
    if (txDepth_ == 0) {
        refuseWriteInRead(QStringLiteral("BEGIN TRANSACTION"));
        if (spec_.engine == Engine::SQLite && esperaEscritura_ > 0) {
            // the write lock now, waited for as long as the busy wait
            QSqlQuery q(db_);
            if (!q.exec(QStringLiteral("BEGIN IMMEDIATE")))
                raise(q.lastError(), QStringLiteral("BEGIN TRANSACTION"));
        } else if (!db_.transaction()) {
            raise(db_.lastError(), QStringLiteral("BEGIN TRANSACTION"));
        }
    }
    ++txDepth_;
}

void AdoConnection::endInner(bool ok)
{
    if (ok) {
        if (txDepth_ == 1 && !db_.commit()) {
            const QSqlError e = db_.lastError();
            db_.rollback();
            txDepth_ = 0;
            raise(e, QStringLiteral("COMMIT TRANSACTION"));
        }
        if (txDepth_ > 0)
            --txDepth_;
    } else {
        if (txDepth_ > 0)
            db_.rollback();
        txDepth_ = 0;
    }
}

void AdoConnection::BeginTrans()
{
    ensureOpen();
    errors_.clear();
    beginInner();
}

void AdoConnection::CommitTrans()
{
    ensureOpen();
    if (txDepth_ == 0) {
        errors_ = {AdoError{QStringLiteral("25000"), AdoErr::CommandText,
                            QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."),
                            3902, {}}};
        throw AdoException(AdoErr::CommandText, errors_.front().description);
    }
    endInner(true);
}

void AdoConnection::RollbackTrans()
{
    ensureOpen();
    endInner(false);
}
