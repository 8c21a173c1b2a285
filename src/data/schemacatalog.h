#pragma once
// Column catalogue: the schema script that ships with the program (SQL
// Server DDL, embedded as the resource ":/db/schema.sql"), overlaid by the
// columns that the connected database declares.  The rewriter asks it for
// column types where T-SQL's meaning depends on them ("+" on texts,
// blank-insensitive "="); recordsets ask it for the type and size of a field.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

class QSqlDatabase;
enum class Engine;

class SchemaCatalog {
public:
    struct Column {
        QString name;        // as declared
        QString type;        // lower case SQL Server type: "char", "varchar", "money", "int", ...
        int size = 0;        // n of char(n)/varchar(n); precision of numeric
        int scale = 0;
        bool nullable = true;
        bool identity = false;
        bool isText() const;     // char, varchar, nchar, nvarchar, text, ntext
        bool isNumeric() const;  // int family, money, numeric, decimal, float, real, bit
        bool isDateTime() const; // datetime, smalldatetime, date, datetime2
    };
    // The n written in char(n), varchar(n), ...: SQL Server takes 1 to 8000
    // and refuses more; a larger or unreadable n is read as (max), -1, so
    // that no statement's text decides how many blanks a rewrite writes.
    static int textSize(QStringView written);
    struct Table {
        QString name;
        bool isView = false;
        std::vector<Column> columns;
        QStringList primaryKey;
        const Column* column(const QString& name) const;   // any case
    };

    // Parses CREATE TABLE / CREATE VIEW statements (views get no columns
    // unless they are a plain SELECT of a known table's columns).
    static SchemaCatalog fromDdl(const QString& ddl);
    // The catalogue of the schema that ships with the program.  Empty only
    // when the program was built without its schema (see builtinDdl).
    static const SchemaCatalog& builtin();
    // The schema script embedded in the program (":/db/schema.sql").
    static QString builtinDdl();

    // The columns of the tables and views of the database open on `db`
    // (SQLite's table info, PostgreSQL's catalogue) over `base`: the
    // database decides which columns a table has and their kind (text,
    // fixed or varying, number, date); `base` refines what the database
    // cannot say (money against numeric(19,4), bit against integer, the
    // size of a text declared without one).  A table the database does not
    // have keeps its `base` columns.  `error` gets the engine's message
    // when the database could not be read (the result is then `base`).
    static SchemaCatalog forDatabase(QSqlDatabase& db, Engine engine, const SchemaCatalog& base,
                                     QString* error = nullptr);
    bool isEmpty() const { return tables_.empty(); }

    // Names are matched without regard to case; "dbo." and [brackets] ignored.
    const Table* table(const QString& name) const;
    const Column* column(const QString& table, const QString& column) const;
    // A column name that is text in every table that has it (used when the
    // statement does not say which table a bare column belongs to).
    bool isTextColumnAnywhere(const QString& column) const;
    bool isNumericColumnAnywhere(const QString& column) const;
    QStringList tableNames() const;

private:
    void addTable(Table t);
    void rebuildKinds();
    std::vector<Table> tables_;
    QHash<QString, int> byName_;                // upper-case name -> index
    QHash<QString, int> columnKinds_;           // upper-case column -> bitmask 1 text, 2 numeric
};
