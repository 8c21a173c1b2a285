#pragma once
// Column catalogue built from the schema script (SQL Server DDL) in db/.
// The rewriter asks it for column types where T-SQL's meaning depends on
// them ("+" on texts, blank-insensitive "="); recordsets ask it for the
// declared type and size of a field.

#include <QHash>
#include <QString>
#include <QStringList>
#include <vector>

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
    // The catalogue of the schema that ships with the program.
    static const SchemaCatalog& builtin();
    // The schema script that ships with the program (db/schema.sql).
    static QString builtinDdl();

    // Names are matched without regard to case; "dbo." and [brackets] ignored.
    const Table* table(const QString& name) const;
    const Column* column(const QString& table, const QString& column) const;
    // A column name that is text in every table that has it (used when the
    // statement does not say which table a bare column belongs to).
    bool isTextColumnAnywhere(const QString& column) const;
    bool isNumericColumnAnywhere(const QString& column) const;
    QStringList tableNames() const;

private:
    std::vector<Table> tables_;
    QHash<QString, int> byName_;                // upper-case name -> index
    QHash<QString, int> columnKinds_;           // upper-case column -> bitmask 1 text, 2 numeric
};
