#pragma once
// What the T-SQL writer writes differently for each engine: function
// spellings as a table, types, identity columns, names, collations, LIKE,
// sorting NULLs, dates.  One object per engine, defined in a file of its own
// (sqliterules.cpp, postgresrules.cpp); the writer (tsqlemitter.h)
// asks it and holds no engine switch for these.  A new T-SQL function is
// one row in each engine's table; a new construct one override per engine.
// Internal to the data layer.

#include <QString>
#include <QStringList>
#include <functional>
#include <span>

#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "data/tsqlrewriter.h"

namespace tsql {

// The embedded engine's search key of a row of a trigram index and of its
// search table (tsql_orden): the row's own rowid in its low bits, the start
// of the indexed text above them.
constexpr int kBitsFilaBusqueda = 31;
constexpr long long kFilaBusqueda = (1LL << kBitsFilaBusqueda) - 1;

class EngineRules {
public:
    virtual ~EngineRules() = default;
    virtual Engine engine() const = 0;

    // A built-in function written by pattern, for a count of arguments
    // from `minArgs` to `maxArgs`.  In `form`, $1..$9 stand for the arguments as written for
    // the engine, $T1..$T9 for an argument read as text with the blanks of
    // a char(n) column kept (as SQL Server's text functions see it), $P1..$P9
    // for an argument padded so when it is a char(n) column and as written
    // otherwise, and $* for the whole argument list.  A form that begins
    // with $N (the function's name as written) applies only when one of its
    // $P arguments is a char(n) column; otherwise the call stays as written.
    struct Spelling {
        const char* name;   // upper case
        int minArgs;
        int maxArgs;
        const char* form;
    };
    virtual std::span<const Spelling> functions() const = 0;
    // The spelling of `upperName` with `args` arguments, or null.
    const Spelling* spelling(QStringView upperName, int args) const;

    // CONVERT's date style as the engine's format, or "" for a style not kept.
    virtual QString dateFormat(int style) const = 0;
    // DATEADD(part, n, d): `part` one of day, month, year, hour, minute,
    // second, week.
    // `textDate`: d is a date written as a text literal, in any of the
    // forms SQL Server reads ('20240305', '2024-03-05T10:30:00'...).
    virtual Frag dateAdd(const QString& part, const Frag& n, const Frag& d, bool textDate) const = 0;

    // CONVERT(type, x[, style]) and CAST(x AS type).
    struct Conversion {
        QString type;            // the SQL Server type, lower case
        bool text = false;       // a text type (char, varchar, text and their n forms)
        int size = -2;           // -2: not given, -1: max
        int scale = 0;
        int style = -1;          // CONVERT's style, -1 when none
        Frag value;              // x as written for the engine
        bool money = false;      // x is a money column
        bool dateTime = false;   // x is a datetime column
        bool now = false;        // x is GETDATE()
        bool whole = false;      // x holds no fraction (for the integer types)
    };
    // Writes the conversion, or says false for a plain CAST to the type.
    // The kind of target type decides; each engine writes the kinds below.
    bool convert(const Conversion& c, Frag& out) const;
    // x as text: in a date style's engine format, a money amount with two
    // decimals, or any other value.
    virtual Frag dateAsText(const Frag& x, const QString& format) const = 0;
    virtual Frag moneyAsText(const Frag& x) const = 0;
    virtual Frag asText(const Frag& x) const = 0;
    // A text as char(size) (`fixed`, padded) or varchar(size); size < 0: as it is.
    virtual Frag sizedText(const Frag& text, int size, bool fixed) const = 0;
    // x as int/bigint/smallint/tinyint (c.type), truncated toward zero.
    virtual Frag toInteger(const Conversion& c) const = 0;
    virtual Frag toMoney(const Frag& x) const = 0;
    // x as numeric(c.size, c.scale) (c.size 0 or less: not given).
    virtual Frag toNumeric(const Conversion& c) const = 0;
    virtual Frag toFloat(const Frag& x) const = 0;
    // The engine's number type through which a value is read as a bit.
    virtual const char* bitNumber() const = 0;
    // x as datetime/smalldatetime/datetime2/date (c.type), c.style read.
    virtual Frag toDate(const Conversion& c) const = 0;

    // Date arithmetic.  d1 - d2 in days is written
    // before + d1 + between + d2 + after.
    struct DateDifference {
        const char16_t* before;
        const char* between;
        const char* after;
    };
    virtual DateDifference dateDifference() const = 0;
    // A number of days as the date that many days after SQL Server's day 0
    // (1900-01-01): what d1 - d2 is when it is read as a date.
    virtual Frag fromDayZero(const Frag& days) const = 0;
    // d + n (or - n) days: each term " op n" as the engine adds it to a
    // date, and what goes around d and its terms (null: nothing).
    virtual void dayTerm(Frag& days, QStringView op, const Frag& n) const = 0;
    virtual const char16_t* dateShiftBefore() const { return nullptr; }
    virtual const char* dateShiftAfter() const { return ""; }

    // The engine's type of a column declared in SQL Server terms.
    virtual QString columnType(const SchemaCatalog::Column& c) const = 0;
    // The type of an identity column; `asPrimaryKey`: it is also the table's
    // single primary key (SQLite makes it the row id).
    virtual QString identityType(const SchemaCatalog::Column& c, bool asPrimaryKey) const = 0;

    // A [name] or "name" as the engine writes it.
    virtual QString quotedName(const QString& name) const = 0;
    // A collation written in the text (the program's own or one of SQL
    // Server's names) as the engine's collation with the same rules.
    virtual QString collation(const QString& name) const = 0;

    // @@IDENTITY and SCOPE_IDENTITY().
    virtual const char* lastIdentity() const = 0;

    // @@ROWCOUNT, or null where the engine has no such value (kept as written).
    virtual const char* rowCount() const { return nullptr; }
    // The statement that follows SET IDENTITY_INSERT table OFF for the
    // identity column `column` (names in lower case), or "" for none.
    virtual QString afterIdentityInsert(const QString&, const QString&) const { return QString(); }

    // Whether OFFSET n ROWS FETCH NEXT m ROWS ONLY is written LIMIT m OFFSET n.
    virtual bool offsetAsLimit() const { return false; }
    // Whether "||" drops the trailing blanks of a char(n) operand (they are
    // put back, as SQL Server keeps them).
    virtual bool concatTrimsChar() const { return false; }

    // col LIKE pattern [ESCAPE e] with a literal pattern: the LIKE part,
    // before the index range the writer adds.  `escape` may be empty.
    virtual void like(Frag& out, const Frag& col, const Frag& pattern, const Frag& escape) const = 0;
    // The value a LIKE matches when it is a char(size) column, written
    // `col`: SQL Server matches it with its blanks, which a pattern's
    // trailing blanks may need.  As it is where the engine keeps them.
    virtual Frag fixedLikeValue(const Frag& col, int) const { return col; }
    // Whether every LIKE is written as the engine's own operator (the
    // collation of the columns refuses the engine's LIKE).
    virtual bool likeAsOperator() const { return false; }
    // The index range the writer adds after that LIKE part: " AND col >=
    // lo AND col < hi", the bounds from tsql_likelo/tsql_likehi of the
    // pattern.  `fixed`: col is a char(n) column (the bounds must have its
    // type, or the engine compares another type and cannot use its index).
    virtual void likeRange(Frag& out, const Frag& col, const Frag& pattern, const Frag& escape,
                           bool fixed) const;

    // Whether the engine divides two whole stored numbers as integers even
    // where SQL Server's types say money or decimal (an amount of 1000 held
    // as the integer 1000): such a division is then written to divide as
    // decimals, money rounded to its four places.
    virtual bool dividesStoredDecimalsAsIntegers() const { return false; }
    // Whether a date column compared with a text that is no date would
    // compare as texts: the literal is then read as a date first, and a
    // text that is none fails as on SQL Server (241).
    virtual const char* dateLiteral() const { return nullptr; }
    // col LIKE '%text%' answered through a trigram index on col (the
    // pattern's signature is "t" or "u", see likeSignature).  The engine
    // writes the whole condition: the LIKE itself stays, and the index only
    // narrows the rows it is tried on, so the answer is the scan's.
    struct TrigramLike {
        Frag col;            // the column as written for the engine
        Frag likeValue;      // what the LIKE matches (fixedLikeValue of col)
        Frag pattern;        // the pattern literal
        QString table;       // the column's table, as the catalogue names it
        QString qualifier;   // the name or alias the statement gives that table
        QString column;      // the column's name, as the catalogue has it
        bool ascii = true;   // the searched text is printable ASCII
    };
    // Writes that condition into `out`; false where the engine has no
    // trigram index that holds for it (the LIKE is then written as usual).
    virtual bool trigramLike(Frag&, const TrigramLike&, const SchemaCatalog*) const { return false; }
    // CREATE FULLTEXT INDEX ON table (columns) KEY INDEX k: the statements
    // that give `table` a trigram index over `columns` (each statement is
    // safe to run again); empty where the engine keeps no such index.
    virtual QStringList trigramIndex(const QString&, const QStringList&) const { return {}; }
    // The same index's search table: a narrow copy, per row of `table`, of
    // its key and of the indexed `columns` (VL_BUSQUEDA_<table>), kept by
    // triggers, that hands a first page its candidates already in sort
    // order.  Empty where the engine keeps none.
    virtual QStringList searchTable(const SchemaCatalog::Table&, const QStringList&) const { return {}; }
    // SELECT TOP n ... FROM table WHERE (a LIKE '%x%' OR b LIKE '%x%') AND
    // rest ORDER BY columns of the search table: the candidates of the
    // contains group are read from the search table in sort order, and the
    // statement runs on the first of them (see Emitter::firstPage).
    struct FirstPage {
        Frag select;                  // "SELECT list"
        Frag from;                    // "FROM table [alias]"
        Frag condition;               // the WHERE condition, as the scan writes it
        Frag order;                   // "ORDER BY ..."
        QString table;                // catalogue name
        QString qualifier;            // the name or alias the statement gives the table
        QStringList likeColumns;      // each LIKE's column (catalogue names)
        std::vector<Frag> patterns;   // each LIKE's pattern literal
        bool ascii = true;            // every searched text is printable ASCII
        QStringList orderColumns;     // the sort columns (catalogue names), ascending
        QStringList tieColumns;       // the key's columns that break the sort's ties
        long long count = 0;          // n
    };
    // Writes the whole statement; false where the engine cannot answer it
    // so (the statement is then written as usual).
    virtual bool firstPage(Frag&, const FirstPage&, const SchemaCatalog*) const { return false; }
    // The statement firstPage() writes, over `candidates` (SELECT the key
    // AS vl_clave, the sort and tie columns FROM the search table WHERE the rows
    // the contains group can match); keyIn(out, keys) writes "the table's
    // row is one of those keys".  An engine whose candidates hold only the
    // rows that can reach the first 2n passes `before` (its own named
    // subqueries, each followed by ", ", that `candidates` reads) and
    // `everyKey` (SELECT vl_clave of every row the group can match), which
    // the statement reads when the first 2n are not enough.
    Frag firstPageText(const FirstPage&, const Frag& candidates,
                       const std::function<void(Frag&, const Frag&)>& keyIn, const Frag& before = {},
                       const Frag& everyKey = {}) const;

    // Whether NULLs already sort as on SQL Server (first ascending, last
    // descending); if not, each sort key says where they go.
    virtual bool sortsNullsFirst() const { return true; }

    // Whether a sum of money columns must be brought back to four decimals
    // (money held as a binary fraction).
    virtual bool roundsMoneySums() const { return false; }

    // TOP n PERCENT: the row count of the limit, from the percentage `count`
    // and the query without TOP `rows` (rounded up, as SQL Server does).
    virtual Frag topPercent(const Frag& count, const Frag& rows) const = 0;
    // What follows a derived table in FROM: " AS name" where the engine
    // wants a name, else nothing.
    virtual QString derivedTableAlias(const char*) const { return QString(); }

    // Whether an identity column takes the engine's row id: as the table's
    // single key it is the row id itself (written without its key and NULL
    // words); otherwise the row id is copied into it after the insert, so
    // it is never declared NOT NULL.
    virtual bool identityByRowId() const { return false; }
    // Whether the engine neither checks the length of char(n)/varchar(n)
    // nor pads char(n): each text column gets a named CHECK on its length
    // and char(n) columns triggers that pad them.
    virtual bool emulatesTextTypes() const { return false; }
    // Whether ALTER TABLE can only add and drop columns (no ALTER COLUMN, no
    // constraint added later).
    virtual bool altersColumnsOnly() const { return false; }
    // A query that returns a row when `quotedName` names a table (not a
    // view) of the database.
    virtual QString tableExists(const QString& quotedName) const = 0;
    // Whether the engine folds unquoted names to lower case (the columns of
    // its catalogue views are read by those names).
    virtual bool foldsNames() const { return false; }

    // The collation a text made by a function or "+" gets where it is
    // compared or sorted (the engine gives such a text none, and would
    // compare it byte by byte), e.g. " COLLATE X"; null where the
    // engine's texts need no such clause.
    virtual const char* expressionCollation() const { return nullptr; }
    // Whether texts compare with their trailing blanks (varchar values and
    // text expressions): comparisons, lists and keys drop them, as SQL
    // Server does.
    virtual bool keepsTrailingBlanks() const { return false; }

    // LTRIM(RTRIM(col)) = v on a char(n) (`fixed`) or varchar(n) column of
    // `size` n: a condition on col alone that holds for every value of the
    // column the comparison holds for (so the lookup goes through the
    // column's index), written into `out`; false where the engine has none
    // for that column.  `value` is v as written for the engine; `length`
    // the length of v without its trailing blanks; `ascii` whether v is
    // printable ASCII only.
    virtual bool trimmedForms(Frag& out, const Frag& col, const Frag& value, int size, bool fixed,
                              int length, bool ascii) const = 0;
    // Whether those forms depend on the length of v (the rewrite is then
    // kept per length, and v must be a parameter).
    virtual bool trimmedFormsByLength() const { return false; }

    // Whether the literals of a statement are bound as parameters ("?")
    // rather than written into its text.
    virtual bool bindsLiterals() const { return false; }
    // Whether a literal the statement uses in several places is bound once,
    // under a name (:p1...), rather than at each place.
    virtual bool bindsRepeatedOnce() const { return true; }
    // Whether the engine's own numbered parameters ($1, $2...) are written:
    // a literal the statement uses in several places is then one parameter,
    // named by its number at each place.
    virtual bool numbersParameters() const { return false; }
    // Writes the place of a bound literal into `text` and, the first time
    // (`numero` 0, then set to the parameter's number), its value into
    // `params`.
    virtual void bindLiteral(QString& text, QVariantList& params, const Literal& lit, int& numero) const
    {
        text.append(u'?');
        params.append(lit.value);
        numero = int(params.size());
    }
    // A text literal written into the statement, for an engine whose reading
    // of the source's '...' form hangs on a session setting; empty: the
    // source's form serves.
    virtual QString textLiteral(const QString&) const { return QString(); }
    // Whether the engine may refuse a statement whose literals are bound
    // where it would take them written in (a parameter with nothing to
    // tell its type): the statement then carries its text with the
    // literals written in as well.
    virtual bool mayRefuseParameters() const { return false; }
};

const EngineRules& sqliteRules();
const EngineRules& postgresRules();
const EngineRules& rulesFor(Engine engine);

}  // namespace tsql
