#include "data/ado.h"

#include <QAtomicInt>
#include <QCoreApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <QRegularExpression>
#include <cmath>
#include <libpq-fe.h>
#include <atomic>
#include <cstring>
#include <unordered_map>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "data/ado_interno.h"
#include "data/schemacatalog.h"
#include "platform/archivoseguro.h"
#include "platform/utilidades.h"
#include "data/sqltokenizer.h"

namespace {

QAtomicInt g_connSeq;

std::optional<qint64> montoExacto(const QVariant& v);

// ADO number and SQL state that SQL Server's provider reports for a native code.
void classify(int native, long* number, QString* state)
{
    switch (native) {
    case 2627:
    case 2601:
    case 515:
    case 547:
        *number = AdoErr::IntegrityViolation;
        *state = QStringLiteral("23000");
        break;
    case 8152:
        *number = AdoErr::CommandText;
        *state = QStringLiteral("22001");
        break;
    case 208:
        *number = AdoErr::TableNotFound;
        *state = QStringLiteral("42S02");
        break;
    case 11:
        *number = AdoErr::Unspecified;
        *state = QStringLiteral("08S01");
        break;
    default:
        *number = AdoErr::CommandText;
        *state = QStringLiteral("42000");
        break;
    }
}

bool plainIdentifier(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

// The operator's message for a value longer than its column (8152): the
// statement's own literals are measured against the catalogue, so that the
// message names the column on every engine.  A text the statement does
// not give as a literal is named by the engine's constraint, if at all.
QString textoTruncado(const QString& tsql, const SchemaCatalog& cat, const QString& motor)
{
    using namespace sqltok;
    const QStringView src(tsql);
    const Tokens toks = tokenize(src);
    const int n = int(toks.size());
    QString columna;
    int largo = 0, admite = 0;
    const auto mide = [&](const QString& tabla, const QString& col, const Token& lit) {
        if (!columna.isEmpty() || lit.kind != Kind::String)
            return;
        const SchemaCatalog::Column* c = cat.column(tabla, col);
        if (!c || !c->isText() || c->size <= 0)
            return;
        QString v = stringValue(lit.text(src));
        while (!v.isEmpty() && v.back() == QLatin1Char(' '))
            v.chop(1);
        if (v.size() > c->size) {
            columna = c->name;
            largo = int(v.size());
            admite = c->size;
        }
    };
    // the value of one list element: a lone literal, or nothing
    const auto unico = [&](int a, int b) -> const Token* {
        const int i = nextSig(toks, a - 1, b);
        return i >= 0 && nextSig(toks, i, b) < 0 ? &toks[size_t(i)] : nullptr;
    };
    for (const Range& r : splitStatements(src, toks, 0, n)) {
        int i = r.begin;
        if (i >= r.end || toks[size_t(i)].kind != Kind::Word)
            continue;
        const bool insert = isWord(toks[size_t(i)], src, QLatin1StringView("INSERT"));
        const bool update = isWord(toks[size_t(i)], src, QLatin1StringView("UPDATE"));
        if (!insert && !update)
            continue;
        i = nextSig(toks, i, r.end);
        if (insert && i >= 0 && isWord(toks[size_t(i)], src, QLatin1StringView("INTO")))
            i = nextSig(toks, i, r.end);
        QString tabla;
        while (i >= 0 && (toks[size_t(i)].kind == Kind::Word || toks[size_t(i)].kind == Kind::Quoted)) {
            tabla = nameValue(toks[size_t(i)], src);
            const int d = nextSig(toks, i, r.end);
            if (d < 0 || toks[size_t(d)].kind != Kind::Dot) {
                i = d;
                break;
            }
            i = nextSig(toks, d, r.end);
        }
        if (i < 0 || tabla.isEmpty())
            continue;
        if (insert) {
            if (toks[size_t(i)].kind != Kind::LParen)
                continue;
            QStringList cols;
            const int cierre = matchParen(toks, i, r.end);
            for (int k = i + 1; k < cierre; ++k)
                if (toks[size_t(k)].kind == Kind::Word || toks[size_t(k)].kind == Kind::Quoted)
                    cols << nameValue(toks[size_t(k)], src);
            int v = nextSig(toks, cierre, r.end);
            if (v < 0 || !isWord(toks[size_t(v)], src, QLatin1StringView("VALUES")))
                continue;
            for (v = nextSig(toks, v, r.end); v >= 0 && toks[size_t(v)].kind == Kind::LParen;) {
                const int fin = matchParen(toks, v, r.end);
                int desde = v + 1, idx = 0;
                for (int k = v + 1; k <= fin && k < r.end; ++k) {
                    const bool corte = k == fin || (toks[size_t(k)].kind == Kind::Comma
                                                    && toks[size_t(k)].depth == toks[size_t(v)].depth + 1);
                    if (!corte)
                        continue;
                    if (const Token* t = unico(desde, k); t && idx < cols.size())
                        mide(tabla, cols[idx], *t);
                    ++idx;
                    desde = k + 1;
                }
                v = nextSig(toks, fin, r.end);
                if (v >= 0 && toks[size_t(v)].kind == Kind::Comma)
                    v = nextSig(toks, v, r.end);
            }
        } else {
            if (!isWord(toks[size_t(i)], src, QLatin1StringView("SET")))
                continue;
            const int nivel = toks[size_t(i)].depth;
            int k = nextSig(toks, i, r.end);
            while (k >= 0) {
                // [alias.]column = value, up to a comma or the clause's end
                QString col;
                int e = k;
                while (e >= 0 && toks[size_t(e)].kind != Kind::Op) {
                    if (toks[size_t(e)].kind == Kind::Word || toks[size_t(e)].kind == Kind::Quoted)
                        col = nameValue(toks[size_t(e)], src);
                    e = nextSig(toks, e, r.end);
                }
                if (e < 0)
                    break;
                int fin = e + 1;
                while (fin < r.end && !(toks[size_t(fin)].depth == nivel
                                        && (toks[size_t(fin)].kind == Kind::Comma
                                            || isWord(toks[size_t(fin)], src, QLatin1StringView("WHERE"))
                                            || isWord(toks[size_t(fin)], src, QLatin1StringView("FROM")))))
                    ++fin;
                if (const Token* t = unico(e + 1, fin))
                    mide(tabla, col, *t);
                if (fin >= r.end || toks[size_t(fin)].kind != Kind::Comma)
                    break;
                k = nextSig(toks, fin, r.end);
            }
        }
        if (!columna.isEmpty())
            break;
    }
    if (columna.isEmpty()) {
        const qsizetype p = motor.indexOf(QLatin1String("vllen_"));
        if (p >= 0) {
            qsizetype f = p + 6;
            while (f < motor.size() && (motor[f].isLetterOrNumber() || motor[f] == QLatin1Char('_')))
                ++f;
            columna = motor.mid(p + 6, f - p - 6);
        }
    }
    if (columna.isEmpty())
        return QStringLiteral("Un dato es mas largo que su columna en la base de datos: no se grabo nada. "
                              "Acorte el dato e intente de nuevo.");
    if (largo > 0)
        return QStringLiteral("El dato de la columna %1 es demasiado largo: tiene %2 caracteres y la columna admite %3. "
                              "No se grabo nada; acorte el dato e intente de nuevo.")
            .arg(columna).arg(largo).arg(admite);
    return QStringLiteral("El dato de la columna %1 es mas largo de lo que la columna admite. "
                          "No se grabo nada; acorte el dato e intente de nuevo.")
        .arg(columna);
}

}  // namespace

// ================================================================ connection


// Fields of a statement's result (names, types, catalogue columns), by its
// engine text: worked out once, not per opening.  Statements that may change
// the schema drop them.
struct AdoConnection::Prepared {
    static constexpr int kCapacity = 64;
    using Fields = AdoRecordset::Forma;
    std::unordered_map<QString, std::shared_ptr<const Fields>> fields;

    // The server engine's statements with their literals bound, by their
    // text: one seen again is kept prepared on the server (its plan made
    // once) with the field list last read from it.  One the server refused
    // to prepare runs with its literals written in.
    struct Kept {
        QByteArray name;   // prepared under it on the server, when it is
        std::shared_ptr<const void> shape;
        bool refused = false;
        quint64 used = 0;   // when last run
        quint32 hits = 0;   // runs, halved now and then so that the set follows the work
    };
    std::unique_ptr<adointerno::PgServidor> pg;   // the server engine's own interface
    static constexpr int kKeptCapacity = 256;   // texts remembered
    static constexpr int kPreparedCapacity = 64;   // of them, kept prepared
    std::unordered_map<QString, std::unique_ptr<Kept>> kept;
    quint64 tick = 0;
    int preparedCount = 0;

    // More distinct texts than there is room for, in rotation, must not
    // push each other out before they are seen again: the most used stay.
    // A text that has to go leaves its count behind (`ghosts`), so that one
    // used often but pushed out while new still gets in when it comes back;
    // among texts used equally the newest goes, so that a rotation keeps
    // most of its texts instead of none.
    QHash<size_t, quint32> ghosts;
    Kept& keptFor(const QString& text, bool* seen)
    {
        auto it = kept.find(text);
        *seen = it != kept.end();
        if (it == kept.end()) {
            if (kept.size() >= size_t(kKeptCapacity))
                evict(false);
            it = kept.emplace(text, std::make_unique<Kept>()).first;
            it->second->hits = ghosts.take(qHash(text));
        }
        if ((++tick & 0xFFF) == 0) {
            for (auto& k : kept)
                k.second->hits = (k.second->hits + 1) / 2;
            ghosts.clear();
        }
        it->second->used = tick;
        ++it->second->hits;
        return *it->second;
    }
    // The least used text goes (or only the prepared statement of the least
    // used of those prepared).
    void evict(bool preparedOnly)
    {
        auto victim = kept.end();
        for (auto k = kept.begin(); k != kept.end(); ++k) {
            if (preparedOnly && k->second->name.isEmpty())
                continue;
            if (victim == kept.end())
                victim = k;
            else if (k->second->hits != victim->second->hits ? k->second->hits < victim->second->hits
                                                             : (preparedOnly ? k->second->used < victim->second->used
                                                                             : k->second->used > victim->second->used))
                victim = k;
        }
        if (victim == kept.end())
            return;
        unprepare(*victim->second);
        if (!preparedOnly) {
            if (ghosts.size() >= 4096)
                ghosts.clear();
            ghosts.insert(qHash(victim->first), victim->second->hits);
            kept.erase(victim);
        }
    }
    // Room among the prepared statements for `k`, taken from one used less;
    // false when every one kept is used at least as much.
    bool makeRoomFor(const Kept& k)
    {
        Kept* victim = nullptr;
        for (auto& e : kept)
            if (!e.second->name.isEmpty()
                && (!victim || e.second->hits < victim->hits
                    || (e.second->hits == victim->hits && e.second->used < victim->used)))
                victim = e.second.get();
        if (!victim || victim->hits >= k.hits)
            return false;
        unprepare(*victim);
        return true;
    }
    void unprepare(Kept& k)
    {
        if (k.name.isEmpty())
            return;
        if (pg)
            pg->libera(k.name);
        k.name.clear();
        k.shape.reset();
        --preparedCount;
    }
    // `onServer`: the server's prepared statements go as well (not when
    // the connection closes).
    void dropKept(bool onServer)
    {
        if (onServer && pg && preparedCount > 0)
            pg->liberaTodas();
        kept.clear();
        preparedCount = 0;
    }
    void forgetShapes()
    {
        for (auto& k : kept)
            k.second->shape.reset();
    }
};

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
        db_.setDatabaseName(spec_.database.toLower());
        db_.setUserName(spec_.user.toLower());
        db_.setPassword(spec_.password);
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
    if (!db_.open()) {
        const QSqlError e = db_.lastError();
        QString text = e.text().trimmed();
        // unixODBC's own errors: the driver is not registered or its
        // library is missing
        if (spec_.engine == Engine::SqlServer && text.contains(QLatin1String("Driver Manager"), Qt::CaseInsensitive)
            && (text.contains(QLatin1String("not found"), Qt::CaseInsensitive)
                || text.contains(QLatin1String("Can't open lib"), Qt::CaseInsensitive)))
            text = QStringLiteral("No esta instalado el controlador ODBC %1 de SQL Server (paquetes tdsodbc y unixodbc). ")
                       .arg(spec_.odbcDriver)
                 + text;
        fail(QStringLiteral("08001"), 17, text.isEmpty() ? QStringLiteral("No se pudo conectar al servidor.") : text);
    }
    catalog_ = std::make_unique<SchemaCatalog>(SchemaCatalog::builtin());
    dialect_ = makeDialect(spec_.engine, catalog_.get());
    QString err;
    if (dialect_ && !dialect_->prepareConnection(db_, &err))
        fail(QStringLiteral("08001"), 0, QStringLiteral("No se pudo preparar la conexion: ") + err);
    directo_ = adointerno::ejecutorDirecto(*this);
    prepared_->pg = spec_.engine == Engine::PostgreSQL ? adointerno::PgServidor::para(db_) : nullptr;
    txDepth_ = 0;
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

[[noreturn]] void AdoConnection::raise(const QSqlError& err, const QString& sql)
{
    AdoError e;
    const bool lost = (dialect_ && dialect_->lostConnection(err));
    e.nativeError = lost ? 11 : (dialect_ ? dialect_->nativeCode(err) : 0);
    classify(int(e.nativeError), &e.number, &e.sqlState);
    e.description = err.text().trimmed();
    if (e.description.isEmpty())
        e.description = QStringLiteral("Error al ejecutar: ") + sql.left(200);
    e.source = QStringLiteral("Articulos");
    if (lost) {
        lost_ = true;
        txDepth_ = 0;
    }
    errors_.push_back(e);
    throw AdoException(e.number, e.description);
}

namespace {
#ifdef NDEBUG
std::atomic<bool> gRechazaEscrituraEnLectura{false};
#else
std::atomic<bool> gRechazaEscrituraEnLectura{true};
#endif

bool esEscritura(const QString& text)
{
    const QString t = text.trimmed();
    for (const char* k : {"INSERT", "UPDATE", "DELETE", "REPLACE", "CREATE", "DROP", "ALTER", "MERGE", "TRUNCATE"})
        if (t.startsWith(QLatin1String(k), Qt::CaseInsensitive)
            && (t.size() == qsizetype(qstrlen(k)) || !t[qstrlen(k)].isLetterOrNumber()))
            return true;
    return false;
}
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
        if (!db_.transaction())
            raise(db_.lastError(), QStringLiteral("BEGIN TRANSACTION"));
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

bool adointerno::esDml(const QString& text)
{
    for (const char* k : {"SELECT", "INSERT", "UPDATE", "DELETE", "WITH"})
        if (text.startsWith(QLatin1String(k), Qt::CaseInsensitive))
            return true;
    return false;
}

namespace {

bool tieneNulo(const QString& s)
{
    return s.contains(QChar(u'\0'));
}

bool tieneNulo(const QVariantList& valores)
{
    for (const QVariant& v : valores)
        if (v.typeId() == QMetaType::QString && tieneNulo(*static_cast<const QString*>(v.constData())))
            return true;
    return false;
}

}  // namespace

void AdoConnection::refuseNul(const SqlStatement& st)
{
    // The engines read a statement's text up to its first NUL: what follows
    // (the rest of a value, a WHERE) would be lost without a word.  SQLite
    // takes values bound with their length and keeps a NUL inside a text;
    // PostgreSQL cannot store one in a text at all.
    // (SQL Server takes the text with its length through ODBC and stores a
    // NUL like any other character.)
    if (spec_.engine != Engine::SQLite && spec_.engine != Engine::PostgreSQL)
        return;
    const bool enTexto = tieneNulo(st.text) || tieneNulo(st.guard);
    const bool enValor = spec_.engine == Engine::PostgreSQL && (tieneNulo(st.params) || tieneNulo(st.guardParams));
    if (!enTexto && !enValor)
        return;
    AdoError e;
    e.nativeError = 102;
    classify(int(e.nativeError), &e.number, &e.sqlState);
    e.sqlState = QStringLiteral("22021");
    e.description = QStringLiteral("La sentencia contiene un caracter nulo (codigo 0), que la base de datos no puede "
                                   "guardar en un texto. Quite ese caracter del dato e intente de nuevo.");
    e.source = QStringLiteral("Articulos");
    errors_.push_back(e);
    throw AdoException(e.number, e.description);
}

bool AdoConnection::runOne(const SqlStatement& st, long* affected, AdoRecordset* rs)
{
    refuseNul(st);
    // A statement that may change the schema (DDL, PRAGMA...) makes every
    // kept statement and field list stale: they go before it runs.
    const bool isDml = adointerno::esDml(st.text);
    if (!isDml)
        dropPrepared();
    if (!isDml)
        catalogStale_ = true;
    // On an engine where a failed statement spoils the open transaction,
    // the statement runs under a savepoint of its own, its guard included:
    // a guard that fails leaves the transaction as usable as a failed
    // statement does, so the caller may go on past it.
    const bool savepoint = !directo_ && dialect_->savepointPerStatement() && txDepth_ > 0;
    if (savepoint) {
        QSqlQuery sp(db_);
        if (!sp.exec(QStringLiteral("SAVEPOINT vl_stmt")))
            raise(sp.lastError(), QStringLiteral("SAVEPOINT"));
    }
    if (!st.guard.isEmpty()) {
        // (a guard the server engine may refuse to prepare is asked with
        // its literals written in)
        const QString guardEnLinea = st.inlineGuard();
        const bool enLinea = !guardEnLinea.isEmpty();
        const QString& guard = enLinea ? guardEnLinea : st.guard;
        QSqlQuery q(db_);
        q.setForwardOnly(true);
        bool ok = q.prepare(guard);
        if (ok) {
            if (!enLinea)
                bindParams(q, st.guardParams, st.guardNamedParams);
            ok = q.exec();
        }
        if (!ok) {
            const QSqlError e = q.lastError();
            q.finish();
            endSavepoint(savepoint, &e);
            raise(e, guard);
        }
        const bool exists = q.next();
        q.finish();
        if (exists == st.guardNegated) {
            endSavepoint(savepoint, nullptr);
            return false;
        }
    }
    if (directo_)
        return directo_->run(st, affected, rs);
    QString enLinea;   // the text with its literals written in, when run so
    if (st.hasInlineText()) {
        if (runKept(st, affected, rs, savepoint))
            return true;
        enLinea = st.inlineText();
    }
    const QString& texto = enLinea.isEmpty() ? st.text : enLinea;
    QSqlQuery q(db_);
    q.setForwardOnly(true);
    // numeric values as the server's decimal text: money reaches the
    // recordset's amounts without a binary fraction on the way
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    bool ok = true;
    if (!enLinea.isEmpty() || st.params.isEmpty()) {
        ok = q.exec(texto);
    } else {
        ok = q.prepare(st.text);
        if (ok) {
            QVariantList valores = st.params;
            // bit columns are integers on the server engines
            for (QVariant& v : valores)
                if (v.typeId() == QMetaType::Bool)
                    v = QVariant(v.toBool() ? 1 : 0);
            bindParams(q, valores, st.namedParams);
            ok = q.exec();
        }
    }
    if (!ok) {
        const QSqlError e = q.lastError();
        q.finish();
        endSavepoint(savepoint, &e);
        raise(e, texto);
    }
    endSavepoint(savepoint, nullptr);
    if (q.isSelect()) {
        if (rs)
            rs->loadFrom(q, this, texto, st.moneyColumns, st.hasInlineText() ? st.text : st.shape);
        return true;
    }
    if (affected) {
        const int n = q.numRowsAffected();
        *affected += n > 0 ? n : 0;
    }
    if (st.text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        leeIdentidad(&q);
    return true;
}

void AdoConnection::endSavepoint(bool savepoint, const QSqlError* error)
{
    if (!savepoint || (error && dialect_ && dialect_->lostConnection(*error)))
        return;
    QSqlQuery sp(db_);
    sp.exec(error ? QStringLiteral("ROLLBACK TO SAVEPOINT vl_stmt") : QStringLiteral("RELEASE SAVEPOINT vl_stmt"));
}

bool AdoConnection::runKept(const SqlStatement& st, long* affected, AdoRecordset* rs, bool savepoint)
{
    // Literals bound (the server engine): a text seen before runs prepared,
    // its plan made once; one seen for the first time, or whose parameters
    // the server refused, runs with them written in (false here).
    bool vista = false;
    Prepared::Kept& k = prepared_->keptFor(st.text, &vista);
    adointerno::PgServidor* pg = prepared_->pg.get();
    if (!vista || k.refused || !pg || !pg->libre())
        return false;
    QSqlError e;
    if (k.name.isEmpty()) {
        // (the statements kept are used more: this one runs written in)
        if (prepared_->preparedCount >= Prepared::kPreparedCapacity && !prepared_->makeRoomFor(k))
            return false;
        if (!pg->prepara(st.text, &k.name, &e)) {
            if (dialect_->lostConnection(e))
                raise(e, st.text);
            k.refused = true;
            endSavepoint(savepoint, &e);
            return false;
        }
        ++prepared_->preparedCount;
    }
    PGresult* r = pg->ejecuta(k.name, st.params, &e);
    if (!r) {
        // A statement stopped by a cancel request stays stopped: running it
        // again written in would undo the cancel.
        if (dialect_->lostConnection(e))
            raise(e, st.text);
        if (e.nativeErrorCode() == QLatin1String("57014")) {
            endSavepoint(savepoint, &e);
            raise(e, st.text);
        }
        // (a plan the server can no longer use, an error of the statement
        // itself: the written-in form answers)
        endSavepoint(savepoint, &e);
        prepared_->unprepare(k);
        return false;
    }
    const std::unique_ptr<PGresult, void (*)(PGresult*)> libera(r, PQclear);
    endSavepoint(savepoint, nullptr);
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        if (rs)
            adointerno::cargaPg(*rs, *pg, r, this, st.text, st.moneyColumns, &k.shape);
        return true;
    }
    if (affected)
        *affected += std::max(0, std::atoi(PQcmdTuples(r)));
    if (st.text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        leeIdentidad(nullptr);
    return true;
}

void AdoConnection::leeIdentidad(QSqlQuery* q)
{
    QVariant id;
    if (spec_.engine == Engine::PostgreSQL || !q) {
        // Qt's lastInsertId() runs lastval(), whose error (no sequence
        // used yet in the session) would abort the open transaction.
        QSqlQuery iq(db_);
        if (iq.exec(QStringLiteral("SELECT tsql_lastval()")) && iq.next())
            id = iq.value(0);
        if (id.isNull())
            id = QVariant();
    } else {
        id = q->lastInsertId();
    }
    if (id.isValid())
        lastIdentity_ = id;
}

void AdoConnection::runStatements(const std::vector<SqlStatement>& stmts, long* affected, AdoRecordset* rs)
{
    int work = 0;
    bool explicitTx = false;
    for (const auto& s : stmts) {
        if (s.kind == SqlStatement::Plain)
            ++work;
        else if (s.kind == SqlStatement::Begin)
            explicitTx = true;
    }
    // A script of several statements that opens no transaction of its own
    // runs as one unit: it applies whole or not at all.
    if (readOpen_)
        for (const auto& s : stmts)
            if (s.kind == SqlStatement::Begin || (s.kind == SqlStatement::Plain && esEscritura(s.text))) {
                refuseWriteInRead(s.kind == SqlStatement::Begin ? QStringLiteral("BEGIN TRANSACTION") : s.text);
                break;
            }
    const bool implicitTx = txDepth_ == 0 && !readOpen_ && work > 1 && !explicitTx;
    if (implicitTx)
        beginInner();
    try {
        for (const auto& s : stmts) {
            switch (s.kind) {
            case SqlStatement::Nothing:
                break;
            case SqlStatement::Begin:
                beginInner();
                break;
            case SqlStatement::Commit:
                if (txDepth_ == 0) {
                    errors_.push_back(AdoError{QStringLiteral("25000"), AdoErr::CommandText,
                        QStringLiteral("La solicitud COMMIT TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."),
                        3902, {}});
                    throw AdoException(AdoErr::CommandText, errors_.back().description);
                }
                endInner(true);
                break;
            case SqlStatement::Rollback:
                if (txDepth_ == 0) {
                    errors_.push_back(AdoError{QStringLiteral("25000"), AdoErr::CommandText,
                        QStringLiteral("La solicitud ROLLBACK TRANSACTION no tiene la correspondiente BEGIN TRANSACTION."),
                        3903, {}});
                    throw AdoException(AdoErr::CommandText, errors_.back().description);
                }
                endInner(false);
                break;
            case SqlStatement::Plain:
                runOne(s, affected, rs);
                break;
            }
        }
    } catch (...) {
        if (implicitTx && txDepth_ > 0)
            endInner(false);
        throw;
    }
    if (implicitTx)
        endInner(true);
}

void AdoConnection::Execute(const QString& tsql, long* recordsAffected, AdoRecordset* rs)
{
    ensureOpen();
    errors_.clear();
    if (recordsAffected)
        *recordsAffected = 0;
    if (catalogStale_)
        refreshCatalog();
    const auto stmts = dialect_->rewrite(tsql);
    long count = 0;
    try {
        runStatements(stmts, &count, rs);
    } catch (const AdoException& e) {
        // a value longer than its column: the message names the column
        if (errors_.empty() || errors_.back().nativeError != 8152)
            throw;
        AdoError& err = errors_.back();
        err.description = textoTruncado(tsql, catalog_ ? *catalog_ : SchemaCatalog::builtin(), err.description);
        throw AdoException(e.number(), err.description);
    }
    if (recordsAffected)
        *recordsAffected = count;
}

// ================================================================ fields

QVariant AdoField::Value() const
{
    return rs_->cell(index_);
}

QVariant AdoField::ValorDePaso() const
{
    return rs_->valorDePaso(index_);
}

void AdoField::empiezaEdicion()
{
    if (rs_->editMode_ == AdoRecordset::adEditNone) {
        rs_->requireRow();
        rs_->editRow_ = rs_->fila(rs_->pos_);
        rs_->dirty_.assign(rs_->fields_.size(), false);
        rs_->editMode_ = AdoRecordset::adEditInProgress;
    }
}

void AdoField::setValue(const QVariant& v)
{
    empiezaEdicion();
    rs_->editRow_.at(index_) = v;
    rs_->dirty_[index_] = true;
}

void AdoField::AppendChunk(const QVariant& data)
{
    empiezaEdicion();
    QVariant& v = rs_->editRow_.at(index_);
    const bool bytes = data.typeId() == QMetaType::QByteArray;
    if (!rs_->dirty_[index_] || v.isNull()) {
        // the first chunk of this edit replaces what the field held
        v = bytes ? QVariant(data.toByteArray()) : QVariant(data.toString());
    } else if (bytes) {
        v = QVariant(v.toByteArray() + data.toByteArray());
    } else {
        v = QVariant(v.toString() + data.toString());
    }
    rs_->dirty_[index_] = true;
}

QVariant AdoField::OriginalValue() const
{
    if (rs_->pos_ >= 0 && rs_->pos_ < int(rs_->rows_.size()))
        return rs_->celda(rs_->pos_, index_);
    return {};
}

Currency AdoField::Moneda(bool* esNulo) const
{
    AdoRecordset& r = *rs_;
    auto desde = [&](const QVariant& v) {
        if (esNulo)
            *esNulo = !v.isValid() || v.isNull();
        return Utilidades::ValorACur(v);
    };
    if (r.editMode_ == AdoRecordset::adEditAdd || (r.editMode_ != AdoRecordset::adEditNone && r.dirty_[index_]))
        return desde(r.editRow_.at(index_));
    r.requireRow();
    const int slot = r.forma_ && index_ < int(r.forma_->ranura.size()) ? r.forma_->ranura[size_t(index_)] : -1;
    if (slot >= 0) {
        const auto& m = r.exactos_[size_t(r.pos_) * size_t(r.forma_->monedas) + size_t(slot)];
        if (esNulo)
            *esNulo = !m;
        return m ? Currency::fromRaw(*m) : Currency();
    }
    return desde(r.celda(r.pos_, index_));
}

// ================================================================ recordset

namespace {

int adoTypeFor(const SchemaCatalog::Column* c, const QMetaType& mt)
{
    if (c) {
        const QString& t = c->type;
        if (t == QLatin1String("char") || t == QLatin1String("nchar")) return AdoType::Char;
        if (t == QLatin1String("varchar") || t == QLatin1String("nvarchar")) return AdoType::VarChar;
        if (t == QLatin1String("text") || t == QLatin1String("ntext")) return AdoType::LongVarChar;
        if (t == QLatin1String("money") || t == QLatin1String("smallmoney")) return AdoType::Currency;
        if (t == QLatin1String("int")) return AdoType::Integer;
        if (t == QLatin1String("smallint")) return AdoType::SmallInt;
        if (t == QLatin1String("tinyint")) return AdoType::UnsignedTinyInt;
        if (t == QLatin1String("bigint")) return AdoType::BigInt;
        if (t == QLatin1String("bit")) return AdoType::Boolean;
        if (t == QLatin1String("float")) return AdoType::Double;
        if (t == QLatin1String("real")) return AdoType::Single;
        if (t == QLatin1String("numeric") || t == QLatin1String("decimal")) return AdoType::Numeric;
        if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("date"))
            return AdoType::DBTimeStamp;
        if (t == QLatin1String("image") || t == QLatin1String("varbinary")) return AdoType::LongVarBinary;
    }
    switch (mt.id()) {
    case QMetaType::Int:
    case QMetaType::UInt: return AdoType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return AdoType::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return AdoType::Double;
    case QMetaType::Bool: return AdoType::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return AdoType::DBTimeStamp;
    case QMetaType::QByteArray: return AdoType::LongVarBinary;
    default: return AdoType::VarChar;
    }
}

QDateTime parseStoredDate(const QString& s)
{
    QString t = s.trimmed();
    if (t.isEmpty())
        return {};
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QDate only = QDate::fromString(t.left(10), Qt::ISODate);
        if (only.isValid())
            d = QDateTime(only, QTime(0, 0));
    }
    return d;
}

// A stored value made to look as SQL Server returns a column of that type
// and size (catalogue type names; empty when unknown).
QVariant normaliseAs(const QVariant& v, const QString& t, int size)
{
    if (t.isEmpty() || v.isNull())
        return v;
    if (t == QLatin1String("char") || t == QLatin1String("nchar")) {
        QString s = v.toString();
        if (size > 0 && s.size() < size)
            s = s.leftJustified(size, QLatin1Char(' '));
        return s;
    }
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney")) {
        bool ok = false;
        const Currency c = Currency::fromVariant(v, &ok);
        return ok ? QVariant(c.toDouble()) : QVariant(std::nearbyint(v.toDouble() * 10000.0) / 10000.0);
    }
    if (t == QLatin1String("bit")) {
        if (v.typeId() == QMetaType::Bool)
            return v;
        const QString s = v.toString().trimmed();
        return QVariant(s != QLatin1String("0") && !s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0);
    }
    if (t == QLatin1String("int") || t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return v.typeId() == QMetaType::Int ? v : QVariant(v.toInt());
    if (t == QLatin1String("bigint"))
        return QVariant(v.toLongLong());
    if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("numeric")
        || t == QLatin1String("decimal"))
        return QVariant(v.toDouble());
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("date")) {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QDateTime d = parseStoredDate(v.toString());
        return d.isValid() ? QVariant(d) : v;
    }
    return v;
}

QVariant normalise(const QVariant& v, const SchemaCatalog::Column* c)
{
    return c ? normaliseAs(v, c->type, c->size) : v;
}

// Tables named after FROM and JOIN ([owner.]name, either part quoted or in
// brackets; the owner is dropped), read with the tokenizer so that words
// inside literals and comments are not taken for them.  Kept per text.
QStringList fromTables(const QString& sql)
{
    // (one per thread: connections of other threads read it too)
    thread_local QHash<QString, QStringList> memo;
    const auto hit = memo.constFind(sql);
    if (hit != memo.constEnd())
        return *hit;
    QStringList out;
    const QStringView src(sql);
    const sqltok::Tokens toks = sqltok::tokenize(src);
    const int n = int(toks.size());
    for (int i = 0; i < n; ++i) {
        if (toks[i].kind != sqltok::Kind::Word
            || !(sqltok::isWord(toks[i], src, QLatin1StringView("FROM"))
                 || sqltok::isWord(toks[i], src, QLatin1StringView("JOIN"))))
            continue;
        QString name;
        int j = sqltok::nextSig(toks, i, n);
        while (j >= 0) {
            const sqltok::Kind k = toks[j].kind;
            if (k == sqltok::Kind::Word || k == sqltok::Kind::Quoted)
                name = sqltok::nameValue(toks[j], src);
            else if (k == sqltok::Kind::Variable)
                name = toks[j].text(src).toString();
            else
                break;
            const int d = sqltok::nextSig(toks, j, n);
            if (d < 0 || toks[d].kind != sqltok::Kind::Dot)
                break;
            j = sqltok::nextSig(toks, d, n);
        }
        if (!name.isEmpty())
            out << name;
    }
    if (memo.size() >= 512)
        memo.clear();
    memo.insert(sql, out);
    return out;
}

// The one table a statement reads, with its key, for editing.
void baseTableOf(const QString& sql, const SchemaCatalog& cat, QString* table, QStringList* keys)
{
    table->clear();
    keys->clear();
    const QStringList tables = fromTables(sql);
    if (tables.size() != 1)
        return;
    *table = tables.front();
    if (const auto* t = cat.table(*table))
        *keys = t->primaryKey;
}

}  // namespace

namespace {

// How a stored value is made to look as SQL Server returns it for its
// column (see normalise).
enum ValueKind : quint8 { AsStored, PaddedChar, Money, Bit, Int, BigInt, Real, DateTime };

quint8 valueKind(const SchemaCatalog::Column* c)
{
    if (!c)
        return AsStored;
    const QString& t = c->type;
    if (t == QLatin1String("char") || t == QLatin1String("nchar"))
        return PaddedChar;
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return Money;
    if (t == QLatin1String("bit"))
        return Bit;
    if (t == QLatin1String("int") || t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return Int;
    if (t == QLatin1String("bigint"))
        return BigInt;
    if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("numeric")
        || t == QLatin1String("decimal"))
        return Real;
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("date"))
        return DateTime;
    return AsStored;
}

// "yyyy-MM-dd HH:mm:ss.zzz", the form the engine stores, read without the
// general parser.
bool storedDateTime(const QString& s, QDateTime* out)
{
    if (s.size() != 23 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':'
        || s[19] != u'.')
        return false;
    bool ok = true;
    auto num = [&](int from, int len) {
        int v = 0;
        for (int k = 0; k < len; ++k) {
            const char16_t ch = s[from + k].unicode();
            if (ch < u'0' || ch > u'9')
                ok = false;
            v = v * 10 + int(ch - u'0');
        }
        return v;
    };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime t(num(11, 2), num(14, 2), num(17, 2), num(20, 3));
    if (!ok || !d.isValid() || !t.isValid())
        return false;
    *out = QDateTime(d, t);
    return true;
}

// A money value as the exact amount in ten-thousandths; none for null or a
// value that is no amount.  Decimal text (PostgreSQL's and SQL Server's
// numeric, read at full precision) is taken digit by digit.
std::optional<qint64> montoExacto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    try {
        bool ok = false;
        const Currency c = Currency::fromVariant(v, &ok);
        if (ok)
            return c.raw();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The amount of a double the embedded engine stored for a money column:
// the four-decimal value it was written from (exact below 2^51
// ten-thousandths, about 2 * 10^11).
std::optional<qint64> montoDeDouble(double d)
{
    if (std::isfinite(d) && std::fabs(d) < 2.0e11)
        return qint64(std::llround(d * 10000.0));
    return montoExacto(QVariant(d));
}

// A value kept as the engine gave it, made as Qt's SQLite driver reads one
// (integer qlonglong, real double, text QString, bytes QByteArray, NULL a
// null QString), then normalised for its column.  The common cases are made
// directly in their final type.
QVariant valorCrudo(const AdoRecordset::Celda& x, const QByteArray& bytes, quint8 kind, const QString& tipo,
                    int tamano)
{
    switch (x.tipo) {
    case AdoRecordset::Celda::Nulo: {
        static const QVariant null{QMetaType::fromType<QString>()};
        return null;
    }
    case AdoRecordset::Celda::Entero: {
        const qlonglong v = x.n;
        switch (kind) {
        case AsStored:
        case BigInt: return QVariant(v);
        case Money: return QVariant(double(v));
        case Bit: return QVariant(v != 0);
        case Int: return QVariant(int(v));
        case Real: return QVariant(double(v));
        default: return normaliseAs(QVariant(v), tipo, tamano);
        }
    }
    case AdoRecordset::Celda::Real: {
        double d;
        std::memcpy(&d, &x.n, sizeof d);
        switch (kind) {
        case AsStored:
        case Real: return QVariant(d);
        case Money: {
            const auto m = montoDeDouble(d);
            return QVariant(m ? Currency::fromRaw(*m).toDouble() : d);
        }
        default: return normaliseAs(QVariant(d), tipo, tamano);
        }
    }
    case AdoRecordset::Celda::Bytes: {
        QVariant b(QByteArray(bytes.constData() + x.n, x.len));
        return kind == AsStored ? b : normaliseAs(b, tipo, tamano);
    }
    default: {
        QString s = QString::fromUtf8(bytes.constData() + x.n, x.len);
        switch (kind) {
        case AsStored: return QVariant(std::move(s));
        case PaddedChar:
            if (tamano > 0 && s.size() < tamano)
                s = s.leftJustified(tamano, QLatin1Char(' '));
            return QVariant(std::move(s));
        case DateTime: {
            QDateTime d;
            if (storedDateTime(s, &d))
                return QVariant(d);
            return normaliseAs(QVariant(std::move(s)), tipo, tamano);
        }
        default: return normaliseAs(QVariant(std::move(s)), tipo, tamano);
        }
    }
    }
}

// A value the server engine gave as text, made as its QtSql driver makes
// it for the column's type (an int8 above zero an unsigned one, numeric a
// double, a timestamp local time), then normalised for its column; a money
// column's value is its exact amount when it has one.
QVariant valorServidor(const AdoRecordset::Celda& x, const QByteArray& bytes, int qtTipo, const QString& tipo,
                       int tamano, const std::optional<qint64>* monto)
{
    if (monto && *monto)
        return QVariant(Currency::fromRaw(**monto).toDouble());
    if (x.tipo == AdoRecordset::Celda::Nulo)
        return normaliseAs(QVariant(QMetaType(qtTipo)), tipo, tamano);
    const char* p = bytes.constData() + x.n;
    const qsizetype len = x.len;
    const QByteArray texto = QByteArray::fromRawData(p, len);
    QVariant v;
    switch (qtTipo) {
    case QMetaType::Bool: v = QVariant(len > 0 && p[0] == 't'); break;
    case QMetaType::Int: v = QVariant(texto.toInt()); break;
    case QMetaType::LongLong:
        v = len > 0 && p[0] == '-' ? QVariant(texto.toLongLong()) : QVariant(texto.toULongLong());
        break;
    case QMetaType::Double: {
        bool ok = false;
        double d = texto.toDouble(&ok);
        if (!ok) {
            if (texto.compare("NaN", Qt::CaseInsensitive) == 0)
                d = qQNaN();
            else if (texto.compare("Infinity", Qt::CaseInsensitive) == 0)
                d = qInf();
            else if (texto.compare("-Infinity", Qt::CaseInsensitive) == 0)
                d = -qInf();
            else
                return normaliseAs(QVariant(), tipo, tamano);
        }
        v = QVariant(d);
        break;
    }
    case QMetaType::QDate: v = QVariant(QDate::fromString(QString::fromLatin1(p, len), Qt::ISODate)); break;
    case QMetaType::QTime: v = QVariant(QTime::fromString(QString::fromLatin1(p, len), Qt::ISODate)); break;
    case QMetaType::QDateTime: {
        // "yyyy-MM-dd HH:mm:ss[.f[f[f]]]", the form of the program's
        // datetime columns, read without the general parser
        QDateTime d;
        const bool corto = len == 19 || (len >= 21 && len <= 23 && p[19] == '.');
        if (corto && p[4] == '-' && p[7] == '-' && p[10] == ' ' && p[13] == ':' && p[16] == ':') {
            bool ok = true;
            auto num = [&](int from, int n) {
                int r = 0;
                for (int k = 0; k < n; ++k) {
                    const char c = p[from + k];
                    if (c < '0' || c > '9')
                        ok = false;
                    r = r * 10 + (c - '0');
                }
                return r;
            };
            int ms = 0;
            if (len > 19) {
                ms = num(20, int(len) - 20);
                for (qsizetype k = len; k < 23; ++k)
                    ms *= 10;
            }
            const QDate dia(num(0, 4), num(5, 2), num(8, 2));
            const QTime hora(num(11, 2), num(14, 2), num(17, 2), ms);
            if (ok && dia.isValid() && hora.isValid())
                d = QDateTime(dia, hora);
        }
        if (!d.isValid()) {
            d = QDateTime::fromString(QString::fromLatin1(p, len), Qt::ISODate);
            if (d.isValid() && d.timeSpec() != Qt::LocalTime)
                d = d.toLocalTime();
        }
        v = QVariant(d);
        break;
    }
    case QMetaType::QByteArray: {
        size_t n = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(QByteArray(p, len).constData()), &n);
        v = QVariant(QByteArray(reinterpret_cast<const char*>(b), qsizetype(n)));
        PQfreemem(b);
        break;
    }
    default: v = QVariant(QString::fromUtf8(p, len)); break;
    }
    return normaliseAs(v, tipo, tamano);
}

}  // namespace

// The exact amount of a money value kept as the engine gave it.
std::optional<qint64> adointerno::montoCrudo(const AdoRecordset::Celda& x, const QByteArray& bytes)
{
    switch (x.tipo) {
    case AdoRecordset::Celda::Nulo: return std::nullopt;
    case AdoRecordset::Celda::Entero: {
        // the whole units an amount can hold, worked out once
        static const qint64 mayor = Currency::fromRaw(INT64_MAX).toInt64();
        static const qint64 menor = Currency::fromRaw(INT64_MIN).toInt64();
        if (x.n > mayor || x.n < menor)
            return std::nullopt;
        return x.n * Currency::Scale;
    }
    case AdoRecordset::Celda::Real: {
        double d;
        std::memcpy(&d, &x.n, sizeof d);
        return montoDeDouble(d);
    }
    default: return montoExacto(QVariant(QString::fromUtf8(bytes.constData() + x.n, x.len).trimmed()));
    }
}

namespace {

}  // namespace


namespace {

struct QtRows final : AdoRecordset::RowSource {
    QSqlQuery& q;
    mutable std::optional<QSqlRecord> rec_;
    // The server engine's rows are kept as the text it sent, each value
    // made when first read: a look-up that reads one field of a wide row
    // makes one value.
    bool servidor;
    explicit QtRows(QSqlQuery& query)
        : q(query), servidor(qstrcmp(query.result()->handle().typeName(), "pg_result*") == 0)
    {
    }
    bool deferred() const override { return servidor; }
    bool textoServidor() const override { return servidor; }
    const QSqlRecord& rec() const
    {
        if (!rec_)
            rec_ = q.record();
        return *rec_;
    }
    int count() const override { return rec().count(); }
    // The names and the server's types: one statement shape may give a
    // literal column another type with another value (1 against 12345678901).
    bool sameColumns(const std::vector<AdoField>& fields, const std::vector<QByteArray>& raw) const override
    {
        const QSqlRecord& r = rec();
        for (int i = 0; i < r.count(); ++i)
            if (fields[size_t(i)].Name != r.fieldName(i) || size_t(i) >= raw.size()
                || raw[size_t(i)] != QByteArray::number(r.field(i).metaType().id()))
                return false;
        return true;
    }
    int declaredKind(int i) const override
    {
        if (!servidor)
            return 0;
        const QVariant h = q.result()->handle();
        const PGresult* r = h.isValid() ? *static_cast<const PGresult* const*>(h.constData()) : nullptr;
        if (!r || i >= PQnfields(r) || !PQftable(r, i))
            return 0;
        return adointerno::clasePg(PQftype(r, i));
    }
    void column(int i, QString* name, QString* table, QMetaType* type, int* length, QByteArray* raw) const override
    {
        const QSqlField f = rec().field(i);
        *name = f.name();
        *table = f.tableName();
        *type = f.metaType();
        *length = f.length();
        if (raw)
            *raw = QByteArray::number(f.metaType().id());
    }
    bool next(std::vector<QVariant>& row, std::vector<AdoRecordset::Celda>& crudas, QByteArray& bytes,
              std::optional<qint64>* montos, const AdoRecordset::Forma& f) override
    {
        if (!q.next())
            return false;
        const int n = int(f.fields.size());
        if (servidor) {
            const QVariant h = q.result()->handle();
            const PGresult* r = *static_cast<const PGresult* const*>(h.constData());
            // one row a result (single-row mode), or the whole result
            const int fila = PQntuples(r) == 1 ? 0 : q.at();
            row.clear();   // the row's values are made when first read
            adointerno::leeFilaPg(r, fila, crudas, bytes, montos, f);
            return true;
        }
        if (decimal.empty()) {
            // numeric values come as decimal text (the exact amounts)
            static const QByteArray doble = QByteArray::number(QMetaType::Double);
            decimal.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                decimal[size_t(i)] = size_t(i) < f.rawNames.size() && f.rawNames[size_t(i)] == doble;
        }
        row.clear();
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (f.ranura[size_t(i)] >= 0) {
                const auto m = montoExacto(v);
                montos[f.ranura[size_t(i)]] = m;
                row.push_back(m ? QVariant(Currency::fromRaw(*m).toDouble()) : normalise(v, f.cols[size_t(i)]));
                continue;
            }
            if (decimal[size_t(i)] && v.typeId() == QMetaType::QString)
                v = v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.toDouble());
            row.push_back(normalise(v, f.cols[size_t(i)]));
        }
        return true;
    }
    std::vector<bool> decimal;
};

}  // namespace

namespace {

// The field lists of closed answers, kept for the next answers of the same
// thread: a look-up answers with a hundred fields, and making and freeing
// that list was a good part of a short look-up's own time.
std::vector<std::vector<AdoField>>& camposLibres()
{
    thread_local std::vector<std::vector<AdoField>> libres;
    return libres;
}

std::vector<AdoField> tomaCampos()
{
    auto& libres = camposLibres();
    if (libres.empty())
        return {};
    std::vector<AdoField> v = std::move(libres.back());
    libres.pop_back();
    return v;
}

void devuelveCampos(std::vector<AdoField>& v)
{
    auto& libres = camposLibres();
    if (v.capacity() > 0 && libres.size() < 8) {
        v.clear();
        libres.push_back(std::move(v));
    }
    v = {};
}

}  // namespace

void AdoRecordset::loadFrom(QSqlQuery& q, AdoConnection* cn, const QString& source,
                            const std::vector<int>& monedas, const QString& forma)
{
    QtRows rows(q);
    load(rows, cn, source, monedas, forma);
}

void AdoRecordset::load(RowSource& src, AdoConnection* cn, const QString& source,
                        const std::vector<int>& monedas, const QString& forma)
{
    open_ = false;
    cn_ = cn;
    source_ = source;
    fields_.clear();
    byName_.clear();
    rows_.clear();
    crudas_.clear();
    bytes_.clear();
    exactos_.clear();
    hechos_.clear();
    forma_.reset();
    using Shape = AdoConnection::Prepared::Fields;
    const int n = src.count();
    std::shared_ptr<const Shape> known;
    if (cn) {
        // A statement kept prepared knows its field list without a look-up
        // by its (long) text.
        if (auto r = src.remembered(); r && int(static_cast<const Shape*>(r.get())->fields.size()) == n)
            known = std::static_pointer_cast<const Shape>(std::move(r));
    }
    if (cn && !known) {
        const auto it = cn->prepared_->fields.find(forma.isEmpty() ? source : forma);
        if (it != cn->prepared_->fields.end() && int(it->second->fields.size()) == n
            && (src.knows(it->second.get()) || src.sameColumns(it->second->fields, it->second->rawNames)))
            known = it->second;
    }
    // A field list found by the result's column names alone is checked
    // against what the engine declares: another connection may have
    // changed a column's type since it was made.
    const auto desacuerdo = [&src](const Shape& s, int i) {
        const SchemaCatalog::Column* c = s.cols[size_t(i)];
        const int k = c ? src.declaredKind(i) : 0;
        return (k == 1 && c->isNumeric()) || (k == 2 && c->isText());
    };
    bool catalogoViejo = false;
    if (known && cn && !src.knows(known.get()))
        for (int i = 0; i < n && known; ++i)
            if (desacuerdo(*known, i)) {
                catalogoViejo = true;
                known.reset();
            }
    if (!known) {
        auto shape = std::make_shared<Shape>();
        const SchemaCatalog& cat = cn ? cn->catalog() : SchemaCatalog::builtin();
        const QStringList tables = fromTables(source);
        shape->fields.reserve(size_t(n));
        shape->rawNames.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            QString name, table;
            QMetaType type;
            int length = -1;
            src.column(i, &name, &table, &type, &length, &shape->rawNames[size_t(i)]);
            AdoField af;
            af.Name = name;
            af.index_ = i;
            const SchemaCatalog::Column* col = nullptr;
            if (!table.isEmpty())
                col = cat.column(table, name);
            for (int t = 0; !col && t < tables.size(); ++t) {
                col = cat.column(tables[t], name);
                if (col)
                    af.table = tables[t];
            }
            if (col && af.table.isEmpty())
                af.table = table;
            // money the statement computes (a sum, an amount times a
            // quantity) or a money column under another name
            const bool moneda = std::find(monedas.begin(), monedas.end(), i) != monedas.end()
                             || std::find(monedas.begin(), monedas.end(), i - n) != monedas.end();
            if (moneda && col && !col->isNumeric())
                col = nullptr;
            af.Type = moneda ? int(AdoType::Currency) : adoTypeFor(col, type);
            af.DefinedSize = col ? (col->size > 0 ? col->size : 8) : (length > 0 ? length : 255);
            shape->cols.push_back(col);
            shape->kinds.push_back(moneda ? quint8(Money) : valueKind(col));
            shape->tipos.push_back(col ? col->type : QString());
            shape->tamanos.push_back(col ? col->size : 0);
            shape->ranura.push_back(shape->kinds.back() == Money ? shape->monedas++ : -1);
            shape->qtTipos.push_back(type.id());
            // A name that comes twice answers with its first column (an
            // added "x AS IDUNIDAD" after "*" must not hide the row's own);
            // the later one stays reachable by position.
            const QString clave = af.Name.toUpper();
            if (!shape->byName.contains(clave))
                shape->byName.insert(clave, i);
            shape->fields.push_back(std::move(af));
        }
        // Where the engine disagrees with the catalogue, the engine's type
        // wins (the value as stored) and the catalogue is read again before
        // the next statement (not now: the result is still being read).
        for (int i = 0; cn && i < n; ++i) {
            if (!desacuerdo(*shape, i))
                continue;
            catalogoViejo = true;
            shape->cols[size_t(i)] = nullptr;
            shape->tipos[size_t(i)].clear();
            shape->tamanos[size_t(i)] = 0;
            if (shape->kinds[size_t(i)] != quint8(Money)) {
                shape->kinds[size_t(i)] = quint8(AsStored);
                shape->fields[size_t(i)].Type = adoTypeFor(nullptr, QMetaType(shape->qtTipos[size_t(i)]));
            }
        }
        shape->textoServidor = src.textoServidor();
        baseTableOf(source, cat, &shape->baseTable, &shape->keyColumns);
        if (cn && !catalogoViejo) {
            auto& memo = cn->prepared_->fields;
            if (memo.size() >= size_t(AdoConnection::Prepared::kCapacity))
                memo.clear();
            memo[forma.isEmpty() ? source : forma] = shape;
        }
        known = std::move(shape);
    }
    if (cn && !catalogoViejo)
        src.remember(known);
    if (catalogoViejo)
        cn->catalogStale_ = true;
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> row;
    std::vector<Celda> crudas;
    QByteArray bytes;
    std::vector<std::optional<qint64>> montos;
    const size_t m = size_t(known->monedas);
    for (;;) {
        montos.resize(montos.size() + m);
        if (!src.next(row, crudas, bytes, montos.data() + (montos.size() - m), *known)) {
            montos.resize(montos.size() - m);
            break;
        }
        rows.push_back(std::move(row));
    }
    // each field is copied from the shape when first asked for
    if (fields_.capacity() < size_t(n))
        fields_ = tomaCampos();
    fields_.assign(size_t(n), AdoField());
    byName_ = known->byName;
    rows_ = std::move(rows);
    crudas_ = std::move(crudas);
    bytes_ = std::move(bytes);
    exactos_ = std::move(montos);
    forma_ = known;
    baseTable_ = known->baseTable;
    keyColumns_ = known->keyColumns;
    baseTablePending_ = false;
    open_ = true;
    // Types guessed from the first row where the catalogue did not know them.
    if (!rows_.empty())
        for (int i = 0; i < n; ++i)
            if (!known->cols[size_t(i)] && known->fields[size_t(i)].Type == AdoType::VarChar)
                campo(i).Type = adoTypeFor(nullptr, celda(0, i).metaType());
    pos_ = 0;
    editMode_ = adEditNone;
    dirty_.assign(size_t(n), false);
}

void AdoRecordset::Open(const QString& tsql, AdoConnection* cn, int cursorType, int lockType, int)
{
    if (open_)
        throw AdoException(AdoErr::NotAllowedOpen,
                           QStringLiteral("No se permite esta operacion si el objeto esta abierto."));
    if (!cn)
        throw AdoException(AdoErr::ObjectClosed, QStringLiteral("La conexion no es valida."));
    CursorType = cursorType;
    LockType = lockType;
    AdoRecordset tmp;
    cn->Execute(tsql, nullptr, &tmp);
    if (!tmp.open_) {
        // The statement returned no rows at all (not a SELECT): an empty,
        // closed recordset, as ADO leaves it.
        return;
    }
    *this = std::move(tmp);
    source_ = tsql;
    CursorType = cursorType;
    LockType = lockType;
    for (auto& f : fields_)
        if (f.rs_)
            f.rs_ = this;
    // The table it reads is looked for when an edit needs it: a look-up
    // that only reads does not parse its text again.
    baseTablePending_ = true;
}

void AdoRecordset::Close()
{
    if (!open_)
        throw AdoException(AdoErr::ObjectClosed,
                           QStringLiteral("No se permite esta operacion si el objeto esta cerrado."));
    if (editMode_ != adEditNone)
        throw AdoException(AdoErr::NotAllowedContext,
                           QStringLiteral("La operacion solicitada por la aplicacion no esta permitida en este contexto."));
    open_ = false;
    rows_.clear();
    crudas_.clear();
    bytes_.clear();
    exactos_.clear();
    hechos_.clear();
    forma_.reset();
    devuelveCampos(fields_);
    byName_.clear();
    editRow_.clear();
}

void AdoRecordset::findBaseTable()
{
    if (!baseTablePending_)
        return;
    baseTablePending_ = false;
    baseTableOf(source_, cn_ ? cn_->catalog() : SchemaCatalog::builtin(), &baseTable_, &keyColumns_);
}

void AdoRecordset::requireRow() const
{
    if (!open_ || rows_.empty() || pos_ < 0 || pos_ >= int(rows_.size()))
        throw AdoException(AdoErr::EofOrBof,
                           QStringLiteral("BOF o EOF es True, o el actual registro se elimino."));
}

QVariant& AdoRecordset::cell(int index)
{
    if (editMode_ != adEditNone)
        return editRow_.at(index);
    requireRow();
    return celda(pos_, index);
}

QVariant& AdoRecordset::celda(int row, int index)
{
    std::vector<QVariant>& valores = rows_[size_t(row)];
    // A row read raw has no values until one of them is asked for: a large
    // answer costs one allocation per row only where it is read.
    if (valores.empty() && !crudas_.empty())
        valores.resize(fields_.size());
    QVariant& v = valores.at(size_t(index));
    if (!crudas_.empty()) {
        Celda& x = crudas_[size_t(row) * fields_.size() + size_t(index)];
        if (!x.hecha) {
            v = hazValor(row, index, x);
            x.hecha = true;
        }
    }
    return v;
}

QString AdoRecordset::textoDePaso(int index, bool* hecho)
{
    *hecho = false;
    if (editMode_ != adEditNone || crudas_.empty() || forma_->textoServidor)
        return {};
    requireRow();
    const size_t i = size_t(index);
    const Celda& x = crudas_[size_t(pos_) * fields_.size() + i];
    if (x.hecha)
        return {};
    if (x.tipo == Celda::Nulo) {
        *hecho = true;
        return {};
    }
    const quint8 kind = forma_->kinds[i];
    if (x.tipo != Celda::Texto || forma_->ranura[i] >= 0 || (kind != AsStored && kind != PaddedChar))
        return {};
    if (textosHechos_.size() != fields_.size())
        textosHechos_.assign(fields_.size(), TextoHecho{Celda{0, 0, Celda::Nulo, false}, QString()});
    TextoHecho& h = textosHechos_[i];
    *hecho = true;
    if (h.x.tipo == Celda::Texto && h.x.len == x.len
        && std::memcmp(bytes_.constData() + h.x.n, bytes_.constData() + x.n, size_t(x.len)) == 0)
        return h.s;
    QString s = QString::fromUtf8(bytes_.constData() + x.n, x.len);
    const int tamano = forma_->tamanos[i];
    if (kind == PaddedChar && tamano > 0 && s.size() < tamano)
        s = s.leftJustified(tamano, QLatin1Char(' '));
    h.x = x;
    h.s = s;
    return s;
}

QVariant AdoRecordset::valorDePaso(int index)
{
    if (editMode_ != adEditNone || crudas_.empty())
        return cell(index);
    requireRow();
    const Celda& x = crudas_[size_t(pos_) * fields_.size() + size_t(index)];
    if (x.hecha)
        return celda(pos_, index);
    return hazValor(pos_, index, x);
}

QVariant AdoRecordset::hazValor(int row, int index, const Celda& x)
{
    const size_t i = size_t(index);
    const int slot = forma_->ranura[i];
    // A text the same as the last one made in its column (a group, a unit,
    // a supplier repeated down a page) is that value again: the value is
    // made from the cell's bytes alone.
    const bool texto = (x.tipo == Celda::Texto || x.tipo == Celda::Bytes) && slot < 0 && rows_.size() > 1;
    if (texto) {
        if (hechos_.size() != fields_.size())
            hechos_.assign(fields_.size(), Hecho{Celda{0, 0, Celda::Nulo, false}, QVariant()});
        const Hecho& h = hechos_[i];
        if (h.x.tipo == x.tipo && h.x.len == x.len
            && std::memcmp(bytes_.constData() + h.x.n, bytes_.constData() + x.n, size_t(x.len)) == 0)
            return h.v;
    }
    QVariant v;
    if (forma_->textoServidor) {
        const std::optional<qint64>* monto =
            slot >= 0 ? &exactos_[size_t(row) * size_t(forma_->monedas) + size_t(slot)] : nullptr;
        v = valorServidor(x, bytes_, forma_->qtTipos[i], forma_->tipos[i], forma_->tamanos[i], monto);
    } else {
        v = valorCrudo(x, bytes_, forma_->kinds[i], forma_->tipos[i], forma_->tamanos[i]);
    }
    if (texto) {
        hechos_[i].x = x;
        hechos_[i].v = v;
    }
    return v;
}

std::vector<QVariant>& AdoRecordset::fila(int row)
{
    if (!crudas_.empty())
        for (int i = 0; i < int(fields_.size()); ++i)
            celda(row, i);
    return rows_[size_t(row)];
}

void AdoRecordset::MoveFirst() { pos_ = 0; }
void AdoRecordset::MoveLast() { pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1; }
void AdoRecordset::MoveNext()
{
    if (EOF_())
        throw AdoException(AdoErr::EofOrBof, QStringLiteral("BOF o EOF es True, o el actual registro se elimino."));
    ++pos_;
}
void AdoRecordset::MovePrevious()
{
    if (BOF())
        throw AdoException(AdoErr::EofOrBof, QStringLiteral("BOF o EOF es True, o el actual registro se elimino."));
    --pos_;
}
void AdoRecordset::setAbsolutePosition(long p) { pos_ = int(p) - 1; }

AdoField& AdoRecordset::Fields(int index)
{
    if (index < 0 || index >= int(fields_.size()))
        throw AdoException(AdoErr::ItemNotFound,
                           QStringLiteral("No se encontro el elemento en la coleccion que corresponde con el nombre o el ordinal pedido."));
    return campo(index);
}

AdoField& AdoRecordset::campo(int index)
{
    AdoField& f = fields_[size_t(index)];
    if (!f.rs_) {
        if (forma_)
            f = forma_->fields[size_t(index)];
        f.index_ = index;
    }
    // A copied recordset carries its fields along: they read this one.
    f.rs_ = this;
    return f;
}

AdoField* AdoRecordset::findField(const QString& name)
{
    const auto it = byName_.constFind(name.trimmed().toUpper());
    return it == byName_.constEnd() ? nullptr : &campo(*it);
}

AdoField& AdoRecordset::Fields(const QString& name)
{
    if (AdoField* f = findField(name))
        return *f;
    throw AdoException(AdoErr::ItemNotFound,
                       QStringLiteral("No se encontro el elemento en la coleccion que corresponde con el nombre o el ordinal pedido: %1").arg(name));
}

void AdoRecordset::AddNew()
{
    findBaseTable();
    if (!open_ || LockType <= 1 || baseTable_.isEmpty())
        throw AdoException(AdoErr::NotAllowedContext,
                           QStringLiteral("El recordset no admite actualizaciones."));
    editMode_ = adEditAdd;
    editRow_.assign(fields_.size(), QVariant());
    dirty_.assign(fields_.size(), false);
}

void AdoRecordset::CancelUpdate()
{
    editMode_ = adEditNone;
    editRow_.clear();
    dirty_.assign(fields_.size(), false);
}

void AdoRecordset::Update()
{
    if (editMode_ == adEditNone)
        return;
    findBaseTable();
    if (!cn_ || !plainIdentifier(baseTable_))
        throw AdoException(AdoErr::NotAllowedContext, QStringLiteral("El recordset no admite actualizaciones."));
    SqlStatement st;
    QStringList cols;
    for (int i = 0; i < int(fields_.size()); ++i)
        if (dirty_[i]) {
            if (!plainIdentifier(campo(i).Name))
                throw AdoException(AdoErr::NotAllowedContext,
                                   QStringLiteral("Nombre de columna no valido: %1").arg(campo(i).Name));
            cols << campo(i).Name;
            st.params << editRow_[i];
        }
    if (editMode_ == adEditAdd) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        st.text = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(baseTable_)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(baseTable_, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        if (cols.isEmpty()) {
            CancelUpdate();
            return;
        }
        QStringList sets;
        for (const auto& c : cols)
            sets << c + QStringLiteral(" = ?");
        QStringList where;
        const std::vector<QVariant>& orig = fila(pos_);
        QStringList keys = keyColumns_;
        if (keys.isEmpty())
            for (int i = 0; i < fieldCount(); ++i)
                keys << campo(i).Name;
        for (const auto& k : keys) {
            const AdoField* f = findField(k);
            if (!f)
                throw AdoException(AdoErr::NotAllowedContext,
                                   QStringLiteral("Falta la columna clave %1 en el recordset.").arg(k));
            const QVariant& v = orig[f->index_];
            if (v.isNull()) {
                where << f->Name + QStringLiteral(" IS NULL");
            } else {
                where << f->Name + QStringLiteral(" = ?");
                QVariant bound = v;
                if (bound.typeId() == QMetaType::QString)
                    bound = bound.toString();
                st.params << bound;
            }
        }
        st.text = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(baseTable_, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND ")));
    }
    cn_->errors_.clear();
    cn_->runStatements({st}, nullptr, nullptr);
    // The amounts of the money columns follow what was written.
    const size_t m = forma_ ? size_t(forma_->monedas) : 0;
    if (editMode_ == adEditAdd) {
        rows_.push_back(editRow_);
        pos_ = int(rows_.size()) - 1;
        if (!crudas_.empty())
            crudas_.resize(crudas_.size() + fields_.size());
        exactos_.resize(exactos_.size() + m);
    }
    rows_[pos_] = editRow_;
    for (size_t i = 0; forma_ && i < fields_.size(); ++i)
        if (forma_->ranura[i] >= 0 && (editMode_ == adEditAdd || dirty_[i]))
            exactos_[size_t(pos_) * m + size_t(forma_->ranura[i])] = montoExacto(editRow_[i]);
    CancelUpdate();
}

void AdoRecordset::Delete()
{
    requireRow();
    findBaseTable();
    if (!cn_ || LockType <= 1 || !plainIdentifier(baseTable_))
        throw AdoException(AdoErr::NotAllowedContext, QStringLiteral("El recordset no admite actualizaciones."));
    SqlStatement st;
    QStringList keys = keyColumns_;
    if (keys.isEmpty())
        for (int i = 0; i < fieldCount(); ++i)
            keys << campo(i).Name;
    QStringList where;
    for (const auto& k : keys) {
        const AdoField* f = findField(k);
        if (!f)
            throw AdoException(AdoErr::NotAllowedContext, QStringLiteral("Falta la columna clave %1.").arg(k));
        const QVariant& v = celda(pos_, f->index_);
        if (v.isNull()) {
            where << f->Name + QStringLiteral(" IS NULL");
        } else {
            where << f->Name + QStringLiteral(" = ?");
            st.params << v;
        }
    }
    st.text = QStringLiteral("DELETE FROM %1 WHERE %2").arg(baseTable_, where.join(QStringLiteral(" AND ")));
    cn_->errors_.clear();
    cn_->runStatements({st}, nullptr, nullptr);
    rows_.erase(rows_.begin() + pos_);
    if (!crudas_.empty()) {
        const auto desde = crudas_.begin() + ptrdiff_t(size_t(pos_) * fields_.size());
        crudas_.erase(desde, desde + ptrdiff_t(fields_.size()));
    }
    if (forma_ && forma_->monedas > 0) {
        const size_t m = size_t(forma_->monedas);
        const auto desde = exactos_.begin() + ptrdiff_t(size_t(pos_) * m);
        exactos_.erase(desde, desde + ptrdiff_t(m));
    }
}
