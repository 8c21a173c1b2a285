#pragma once
// What the connection's files (ado_*.cpp) and the engines' own runners share; internal to the data layer.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>
#include <unordered_map>

#include "data/ado.h"
#include "data/schemacatalog.h"

struct AdoRecordset::Forma {
    std::vector<AdoField> fields;
    QHash<QString, int> byName;
    // Catalogue columns: good while the result is read (a later DDL may
    // replace the catalogue); what reading a value later needs is copied
    // into kinds, tipos and tamanos.
    std::vector<const SchemaCatalog::Column*> cols;
    std::vector<quint8> kinds;          // how each value is made to look (ValueKind)
    std::vector<QString> tipos;         // the catalogue's type, empty when unknown
    std::vector<int> tamanos;           // the catalogue's size
    std::vector<int> ranura;            // money columns: place in the row's amounts, else -1
    int monedas = 0;
    // Values kept as the server engine's text, made on first read as its
    // QtSql driver makes them (of the type in qtTipos) rather than as the
    // embedded engine's values.
    bool textoServidor = false;
    std::vector<int> qtTipos;
    // The engine's own word on each column, to tell results apart: SQLite's
    // names as it gives them, QtSql's type of each field.
    std::vector<QByteArray> rawNames;
    QString baseTable;                  // the one table it reads, if one
    QStringList keyColumns;
};

struct AdoRecordset::RowSource {
    virtual ~RowSource() = default;
    virtual int count() const = 0;
    // Whether the result has the columns `fields` (and `raw`) were made for.
    virtual bool sameColumns(const std::vector<AdoField>& fields, const std::vector<QByteArray>& raw) const = 0;
    virtual void column(int i, QString* name, QString* table, QMetaType* type, int* length, QByteArray* raw) const = 0;
    // A field list this result was read with before and still has; kept
    // for the next time.
    virtual bool knows(const void*) const { return false; }
    virtual void remember(std::shared_ptr<const void>) {}
    // The field list remembered for this very statement, still good; null
    // when there is none (the list is then looked up by the text).
    virtual std::shared_ptr<const void> remembered() const { return nullptr; }
    // The next row; false after the last one.  Its values go into `row`,
    // or, for a source whose values are made when first read (deferred()),
    // its cells are appended to `crudas` and `bytes`; the amounts of its
    // money columns go into `montos` (f.monedas of them).
    virtual bool next(std::vector<QVariant>& row, std::vector<Celda>& crudas, QByteArray& bytes,
                      std::optional<qint64>* montos, const Forma& f) = 0;
    virtual bool deferred() const { return false; }
    // Whether the amounts of its money columns can be worked out from the
    // row's cells when one is first read (montoCrudo): next() then leaves
    // them when it is given no place for them.
    virtual bool montosAlLeer() const { return false; }
    // Whether its deferred values are the server engine's text.
    virtual bool textoServidor() const { return false; }
    // What the engine itself declares column i to be: 1 text, 2 number,
    // 0 when it does not say (an expression, a date, another kind).  A table
    // column whose catalogue entry says otherwise was changed behind the
    // connection's back.
    virtual int declaredKind(int) const { return 0; }
};

struct pg_conn;
struct pg_result;
class QSqlDatabase;
class QSqlError;

namespace adointerno {

// ---------------------------------------------------------------- values (ado_valores.cpp)

// How a stored value is made to look as SQL Server returns it for its
// column (see normalise).
enum ValueKind : quint8 { AsStored, PaddedChar, Money, Bit, Int, BigInt, Real, DateTime };

// The ADO type of a result column: its catalogue column's, or else by the
// engine's type of its values.
int adoTypeFor(const SchemaCatalog::Column* c, const QMetaType& mt);
// How values of column `c` are made to look (a ValueKind).
quint8 valueKind(const SchemaCatalog::Column* c);
// A stored value made to look as SQL Server returns a column of that type
// and size (catalogue type names; empty when unknown).
QVariant normaliseAs(const QVariant& v, const QString& t, int size);
QVariant normalise(const QVariant& v, const SchemaCatalog::Column* c);
// A money value as the exact amount in ten-thousandths; none for null or a
// value that is no amount.
std::optional<qint64> montoExacto(const QVariant& v);
// The amount of a double the embedded engine stored for a money column.
std::optional<qint64> montoDeDouble(double d);
// The exact amount (ten-thousandths) of a money value kept as the engine
// gave it; none for NULL or a value that is no amount.
std::optional<qint64> montoCrudo(const AdoRecordset::Celda& x, const QByteArray& bytes);
// The amounts of row `fila` worked out from its cells, when `exactos` is
// still short of them (a row stepped to a reader whose source left them
// until one is read, RowSource::montosAlLeer).
void montosDeFila(std::vector<std::optional<qint64>>& exactos, int fila, const AdoRecordset::Forma& f,
                  const std::vector<AdoRecordset::Celda>& crudas, const QByteArray& bytes);

// ---------------------------------------------------------------- errors (ado_errores.cpp)

// The operator's message for a value longer than its column (8152), from
// the statement and the engine's message.
QString textoTruncado(const QString& tsql, const SchemaCatalog& cat, const QString& motor);

// ---------------------------------------------------------------- statements (ado_sentencias.cpp)

// Statements that cannot change the schema.
bool esDml(const QString& text);

// ---------------------------------------------------------------- the embedded engine (sqlitedirecto.cpp)

// The engine's own runner for the connection, or null when its statements
// go through QtSql.
std::unique_ptr<AdoConnection::Directo> ejecutorDirecto(AdoConnection& cn);
// A value of the embedded engine kept as it gave it, made for its column.
QVariant valorCrudo(const AdoRecordset::Celda& x, const QByteArray& bytes, quint8 kind, const QString& tipo,
                    int tamano);

// ---------------------------------------------------------------- the server engine (postgresdirecto.cpp)

// The engine's own handle under a QtSql connection, when its driver's
// handle is of the type named (as the driver names it); null otherwise.
void* manejador(const QSqlDatabase& db, const char* tipo);

// The server engine's client library on the connection QtSql opened, for
// the statements kept prepared.
class PgServidor {
public:
    // Null when the connection is not the server engine's.
    static std::unique_ptr<PgServidor> para(const QSqlDatabase& db);
    // Whether the connection can take a statement now (QtSql reads none).
    bool libre() const;
    // Prepares a statement under a new name; false, with the server's
    // error, when it refuses it.
    bool prepara(const QString& texto, QByteArray* nombre, QSqlError* error);
    // Runs a prepared statement: its whole result, or null with the error.
    pg_result* ejecuta(const QByteArray& nombre, const QVariantList& params, QSqlError* error);
    void libera(const QByteArray& nombre);
    void liberaTodas();
    // The name of a table by its number (cached), as QtSql's driver tells it.
    QString tabla(unsigned oid);

private:
    explicit PgServidor(pg_conn* cn);
    pg_conn* cn_;
    QHash<unsigned, QString> tablas_;
};

// A result of the server engine into a recordset; `recuerdo` keeps the field
// list of a prepared statement.
void cargaPg(AdoRecordset& rs, PgServidor& pg, const pg_result* r, AdoConnection* cn, const QString& texto,
             const std::vector<int>& monedas, std::shared_ptr<const void>* recuerdo);
// One row of a result of the server engine, kept as text.
void leeFilaPg(const pg_result* r, int fila, std::vector<AdoRecordset::Celda>& crudas, QByteArray& bytes,
               std::optional<qint64>* montos, const AdoRecordset::Forma& f);
// A value of the server engine kept as the text it sent, made for its
// column.
QVariant valorServidor(const AdoRecordset::Celda& x, const QByteArray& bytes, int qtTipo, const QString& tipo,
                       int tamano, const std::optional<qint64>* monto);

// 1 text, 2 number, 0 other, for a type of the server engine (its OID) and
// for a type SQLite declares (its affinity; sqlitedirecto.cpp).
int clasePg(unsigned oid);
int claseSqlite(const char* decl);

}  // namespace adointerno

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
