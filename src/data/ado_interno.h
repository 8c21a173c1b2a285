#pragma once
// Between the connection and the engines' own statement runners; internal
// to the data layer.

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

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

// The engine's own handle under a QtSql connection, when its driver's
// handle is of the type named (as the driver names it); null otherwise.
void* manejador(const QSqlDatabase& db, const char* tipo);

// The server engine's client library on the connection QtSql opened, for
// the statements kept prepared (postgresdirecto.cpp).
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

// 1 text, 2 number, 0 other, for a type of the server engine (its OID) and
// for a type SQLite declares (its affinity).
int clasePg(unsigned oid);
int claseSqlite(const char* decl);

// Statements that cannot change the schema.
bool esDml(const QString& text);

// The exact amount (ten-thousandths) of a money value kept as the engine
// gave it; none for NULL or a value that is no amount.
std::optional<qint64> montoCrudo(const AdoRecordset::Celda& x, const QByteArray& bytes);

// The engine's own runner for the connection, or null when its statements
// go through QtSql.
std::unique_ptr<AdoConnection::Directo> ejecutorDirecto(AdoConnection& cn);

}  // namespace adointerno
