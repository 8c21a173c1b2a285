#pragma once
// src/data: database access and the T-SQL rewriter, one set of rules per
// engine.
//
// A small stand-in for the ADO objects the suite's code was written against: a connection with its
// error list, client-side recordsets and statement execution, over QtSql.  Every statement passes
// through the engine's dialect (T-SQL in, engine SQL out) at this one point.  Defined by concern in
// ado_conexion, ado_sentencias, ado_errores, ado_recordset, ado_campos and ado_valores (.cpp).

#include <QDateTime>
#include <QHash>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <vector>

#include "data/connstring.h"
#include "data/sqldialect.h"
#include "platform/currency.h"

class SchemaCatalog;

// ADO data type codes (DataTypeEnum) used by the field-type classes.
namespace AdoType {
enum : int {
    Empty = 0, SmallInt = 2, Integer = 3, Single = 4, Double = 5, Currency = 6, Date = 7,
    BSTR = 8, Boolean = 11, Variant = 12, Decimal = 14, TinyInt = 16, UnsignedTinyInt = 17,
    BigInt = 20, Guid = 72, Binary = 128, Char = 129, WChar = 130, Numeric = 131,
    DBDate = 133, DBTime = 134, DBTimeStamp = 135, VarChar = 200, LongVarChar = 201,
    VarWChar = 202, LongVarWChar = 203, VarBinary = 204, LongVarBinary = 205,
};
}

// ADO error numbers the program looks at.
namespace AdoErr {
constexpr long Unspecified = -2147467259;        // 80004005
constexpr long IntegrityViolation = -2147217873; // 80040E2F
constexpr long TableNotFound = -2147217865;      // 80040E37
constexpr long CommandText = -2147217900;        // 80040E14
constexpr long NoConnection = -2147221503;       // 80040001 (user-defined + 1)
constexpr long ObjectClosed = 3704;
constexpr long NotAllowedOpen = 3705;
constexpr long ConnectionDead = 3709;
constexpr long NotAllowedContext = 3219;
constexpr long EofOrBof = 3021;
constexpr long ItemNotFound = 3265;
}

struct AdoError {
    QString sqlState;
    long number = 0;
    QString description;
    long nativeError = 0;
    QString source;
};

// What ADO would raise.  `number` is the ADO error number.
class AdoException : public std::runtime_error {
public:
    AdoException(long number, const QString& description)
        : std::runtime_error(description.toStdString()), number_(number), description_(description) {}
    long number() const { return number_; }
    const QString& description() const { return description_; }
private:
    long number_;
    QString description_;
};

class AdoRecordset;

class AdoConnection {
public:
    enum State { adStateClosed = 0, adStateOpen = 1 };

    AdoConnection();
    ~AdoConnection();
    AdoConnection(const AdoConnection&) = delete;
    AdoConnection& operator=(const AdoConnection&) = delete;

    // Opens with an OLE DB style connection string.  Throws AdoException
    // and fills Errors() on failure (3705 when already open).
    void Open(const QString& connectionString);
    void Close();
    int State() const;
    bool isOpen() const { return State() == adStateOpen; }

    QString ConnectionString() const { return connString_; }
    int ConnectionTimeout = 15;   // seconds
    int CommandTimeout = 30;      // seconds
    int CursorLocation = 3;
    QString DefaultDatabase() const { return spec_.database; }
    void setDefaultDatabase(const QString& db);

    // The provider errors of the last failing call.
    std::vector<AdoError>& Errors() { return errors_; }
    const std::vector<AdoError>& Errors() const { return errors_; }

    // Runs one statement or a whole script.  Returns the result of the last
    // statement that returns rows in `rs` when given.  Throws AdoException
    // on failure; a script that runs inside a transaction the caller opened
    // keeps that transaction; a failing script outside any transaction is
    // rolled back whole.
    void Execute(const QString& tsql, long* recordsAffected = nullptr, AdoRecordset* rs = nullptr);

    void BeginTrans();
    void CommitTrans();
    void RollbackTrans();
    int transactionDepth() const { return txDepth_; }
    // One logical read (see Lectura in data/lectura.h): on the embedded
    // engine, outside a write transaction, the statements in between share
    // one read transaction; nested marks count.  endRead never throws.
    void beginRead();
    void endRead() noexcept;
    bool readOpen() const { return readOpen_; }
    // Whether a write inside a read is refused with an error (the default
    // in debug builds) or ends the read first and goes ahead.
    static void setRefuseWritesInRead(bool refuse);
    static bool refuseWritesInRead();

    // The open connection is for one window's look-ups, scattered and short
    // lived: the engine reads them as suits that best.  False (the error in
    // Errors()) when the engine refused.
    bool paraLecturasSueltas();

    Engine engine() const { return spec_.engine; }
    const ConnSpec& conexion() const { return spec_; }
    SqlDialect* dialect() const { return dialect_.get(); }
    // The columns of the connected database over the built-in schema; read
    // when the connection opens and again after a statement that may have
    // changed the schema.
    const SchemaCatalog& catalog();
    QSqlDatabase& db() { return db_; }

    // Transaction isolation level (ADO's values: 256 read uncommitted, 4096
    // read committed, 65536 repeatable read, 1048576 serializable; 0 the
    // engine's default).  Applied now when open and again on every opening.
    // SQL Server has every level.  PostgreSQL has no read uncommitted: it
    // runs such transactions read committed.  The embedded engine gets
    // "PRAGMA read_uncommitted", which only matters between connections
    // sharing one cache; its private-cache WAL connections already read
    // without waiting for a writer.
    void setIsolationLevel(int level);
    int IsolationLevel() const { return isolationLevel_; }

    // A database other programs write too (a point of sale's file, held
    // now and then by its own till): on the embedded engine a statement
    // waits up to `ms` milliseconds for another connection's lock, and a
    // transaction takes the write lock when it begins (BEGIN IMMEDIATE),
    // waiting there, instead of failing at its first write after a read,
    // where the engine does not wait.  0: the engine's ways (the busy wait
    // of the connection time-out).  Applied on every opening; the server
    // engines wait for their locks on their own.
    void setEsperaEscritura(int ms) { esperaEscritura_ = ms; }
    int esperaEscritura() const { return esperaEscritura_; }

    // Value of @@IDENTITY after the last insert.
    QVariant lastIdentity() const { return lastIdentity_; }

    // Test hook: the engine reported a lost connection.
    bool connectionLost() const { return lost_; }

private:
    friend class AdoRecordset;
    friend class SqliteDirecto;
    void runStatements(const std::vector<SqlStatement>& stmts, long* affected, AdoRecordset* rs);
    [[noreturn]] void raiseText(const QString& texto);
    bool runOne(const SqlStatement& st, long* affected, AdoRecordset* rs);
    // @@IDENTITY after an INSERT (`q` the statement run through QtSql).
    void leeIdentidad(class QSqlQuery* q);
    // The server engine's statement kept prepared, run; false when it is
    // to run with its literals written in (seen once, refused, failed).
    bool runKept(const SqlStatement& st, long* affected, AdoRecordset* rs, bool savepoint);
    // The statement's savepoint inside a transaction: released, or after
    // `error` gone back to (not when the link is lost).
    void endSavepoint(bool savepoint, const QSqlError* error);
    [[noreturn]] void raise(const QSqlError& err, const QString& sql);
    void ensureOpen();
    void refuseNul(const SqlStatement& st);
    void beginInner();
    void endInner(bool ok);
    void dropPrepared();
    void refreshCatalog();

    QString connString_;
    ConnSpec spec_;
    QString connName_;
    QSqlDatabase db_;
    std::unique_ptr<SchemaCatalog> catalog_;
    bool catalogStale_ = false;
    std::unique_ptr<SqlDialect> dialect_;
    std::vector<AdoError> errors_;
    QVariant lastIdentity_;
    int txDepth_ = 0;
    int readDepth_ = 0;
    bool readOpen_ = false;   // our BEGIN DEFERRED is in force
    void refuseWriteInRead(const QString& what);
    int isolationLevel_ = 0;
    void applyIsolation();
    int esperaEscritura_ = 0;
    bool lost_ = false;
    // Field lists of results, by statement text.
    struct Prepared;
    std::unique_ptr<Prepared> prepared_;
public:
    // Runs statements through the engine's own interface where the data
    // layer has one (the embedded engine), rather than through QtSql.
    struct Directo {
        virtual ~Directo() = default;
        virtual bool run(const SqlStatement& st, long* affected, AdoRecordset* rs) = 0;
        // Drops the statements it keeps (all of them, or those not in use).
        virtual void olvida(bool todos) = 0;
    };
private:
    std::unique_ptr<Directo> directo_;
};

// One field of the current row.
class AdoField {
public:
    QString Name;
    int Type = AdoType::VarChar;
    int DefinedSize = 0;
    QString table;            // base table when known
    QVariant Value() const;
    // Value() for a reader that reads this cell once: not kept in the
    // recordset (see AdoRecordset::valorDePaso).
    QVariant ValorDePaso() const;
    void setValue(const QVariant& v);
    // Adds a piece of a long value (bytes or text).  The first piece after
    // AddNew or the start of an edit replaces the value; later ones append.
    void AppendChunk(const QVariant& data);
    QVariant OriginalValue() const;
    // The value as an exact amount at four decimals.  A money column gives
    // the engine's stored amount without passing through a binary fraction
    // (on the embedded engine, which keeps money as a double, exact below
    // 10^11); any other value is converted as CCur does (a text by the
    // regional settings).  A null value is 0 with *esNulo set.
    Currency Moneda(bool* esNulo = nullptr) const;
private:
    friend class AdoRecordset;
    void empiezaEdicion();
    AdoRecordset* rs_ = nullptr;
    int index_ = 0;
};

class AdoRecordset {
public:
    enum State { adStateClosed = 0, adStateOpen = 1 };
    enum EditMode { adEditNone = 0, adEditInProgress = 1, adEditAdd = 2 };

    AdoRecordset() = default;
    ~AdoRecordset() = default;
    AdoRecordset(const AdoRecordset&) = default;
    AdoRecordset& operator=(const AdoRecordset&) = default;
    AdoRecordset(AdoRecordset&&) = default;
    AdoRecordset& operator=(AdoRecordset&&) = default;

    // Opens a client-side snapshot of `tsql` on `cn`.  cursorType and
    // lockType are kept for the callers that test them; lockType > 1 makes
    // a single-table SELECT updatable.
    void Open(const QString& tsql, AdoConnection* cn, int cursorType = 0, int lockType = 1,
              int options = -1);
    void Close();
    int State() const { return open_ ? adStateOpen : adStateClosed; }
    bool isOpen() const { return open_; }

    bool EOF_() const { return !open_ || pos_ >= int(rows_.size()) || rows_.empty(); }
    bool BOF() const { return !open_ || pos_ < 0 || rows_.empty(); }
    void MoveFirst();
    void MoveLast();
    void MoveNext();
    void MovePrevious();
    long RecordCount() const { return open_ ? long(rows_.size()) : -1; }
    long AbsolutePosition() const { return pos_ + 1; }
    void setAbsolutePosition(long p);

    int fieldCount() const { return int(fields_.size()); }
    AdoField& Fields(int index);
    AdoField& Fields(const QString& name);         // throws 3265 when missing
    AdoField* findField(const QString& name);      // null when missing
    QVariant value(const QString& name) { return Fields(name).Value(); }
    QVariant value(int i) { return Fields(i).Value(); }
    // The current row's value of column `index`, the same as
    // Fields(index).Value(), for a reader that reads each cell once (a page
    // into a grid): the value is not kept in the recordset.
    QVariant valorDePaso(int index);
    // The same value as a whole number, valorDePaso(index).toLongLong(),
    // without making a value where the engine gave one; `esNulo` tells NULL.
    qint64 enteroDePaso(int index, bool* esNulo = nullptr);
    // The same value as the grid shows a text, when it is a NULL or a
    // stored text made without a conversion (a text column as stored, a
    // char(n) blank-padded): `hecho` true with the text ("" for NULL);
    // otherwise `hecho` false and the caller reads valorDePaso.  A text the
    // same as the one above in its column shares its text (a column whose
    // texts keep changing is left uncompared for a stretch of rows).
    QString textoDePaso(int index, bool* hecho);
    Currency moneda(const QString& name, bool* esNulo = nullptr) { return Fields(name).Moneda(esNulo); }

    // For a reader that reads each row once, in order (a page into a
    // grid): the next Open hands every row to `lector` as it is stepped,
    // with the recordset on that row (Fields, textoDePaso, valorDePaso)
    // and its number from 0, and keeps none.  A reader is told row 0 again
    // when the statement is read again from its start.  After the Open the
    // recordset is open, with its fields and no rows.
    using LectorFila = std::function<void(AdoRecordset&, long)>;
    void leerAlPaso(LectorFila lector) { alPaso_ = std::move(lector); }
    // With leerAlPaso: once the rows are done, `alTerminar` is told how
    // many there were, with the recordset still on the last one (no row
    // when there were none), for what needs the whole answer (totals, a
    // footer of its last row).
    void leerAlPaso(LectorFila lector, LectorFila alTerminar)
    {
        alPaso_ = std::move(lector);
        alTerminar_ = std::move(alTerminar);
    }

    // Editing (single-table SELECT, lockType > 1).
    void AddNew();
    void Update();
    void CancelUpdate();
    void Delete();
    int EditMode() const { return editMode_; }

    int CursorType = 0;
    int LockType = 1;
    int CursorLocation = 3;
    QString Source() const { return source_; }
    AdoConnection* ActiveConnection() const { return cn_; }

    // Fills from an executed statement (used by AdoConnection).
    void loadFrom(class QSqlQuery& q, AdoConnection* cn, const QString& source,
                  const std::vector<int>& monedas = {}, const QString& forma = {});
    // The columns and rows of an executed statement, whatever runs it.
    struct RowSource;
    // `monedas`: the columns the statement computes as money
    // (SqlStatement::moneyColumns).
    // `forma`: the key its field list is kept under, when not `source`
    // (SqlStatement::shape).
    void load(RowSource& src, AdoConnection* cn, const QString& source, const std::vector<int>& monedas = {},
              const QString& forma = {});
    // What a result's columns are (names, types, how values are read),
    // worked out once per statement shape and shared by its recordsets.
    struct Forma;
    // A value of a row as the engine gave it, made into a QVariant on first
    // use (a look-up that reads one column of a wide row makes one value).
    struct Celda {
        enum : quint8 { Nulo = 0, Entero = 1, Real = 2, Texto = 3, Bytes = 4 };
        qint64 n = 0;        // integer, double bits, or offset into the bytes
        qint32 len = 0;      // text/blob length
        quint8 tipo = Nulo;
        bool hecha = true;   // already in rows_
    };

private:
    friend class AdoField;
    QVariant& cell(int index);
    QVariant& celda(int row, int index);
    QVariant hazValor(int row, int index, const Celda& x);
    AdoField& campo(int index);
    std::vector<QVariant>& fila(int row);
    void requireRow() const;
    void findBaseTable();

    bool open_ = false;
    AdoConnection* cn_ = nullptr;
    QString source_;
    std::vector<AdoField> fields_;
    QHash<QString, int> byName_;
    std::vector<std::vector<QVariant>> rows_;
    int pos_ = 0;
    int editMode_ = adEditNone;
    std::vector<QVariant> editRow_;
    std::vector<bool> dirty_;
    QString baseTable_;
    QStringList keyColumns_;
    bool baseTablePending_ = false;   // baseTable_ still to be read from source_
    std::shared_ptr<const Forma> forma_;
    std::vector<Celda> crudas_;      // fieldCount() per row; empty when all are made
    QByteArray bytes_;               // the texts and blobs of crudas_
    std::vector<std::optional<qint64>> exactos_;   // money columns' amounts, per row
    // Per column, the last text or bytes value made and the cell it came
    // from: a value equal to the row above's shares its text.
    struct Hecho {
        Celda x;
        QVariant v;
    };
    std::vector<Hecho> hechos_;
    struct TextoHecho {
        Celda x;
        QString s;
        bool ascii = false;   // made from ASCII bytes, one letter each
        int cambios = 0;      // rows in a row whose text differed from the one above
        int salteadas = 0;    // rows still to pass without comparing
    };
    std::vector<TextoHecho> textosHechos_;
    LectorFila alPaso_;
    LectorFila alTerminar_;
};
