#pragma once
// What the paged data grid learns from its statement and the statements it
// sends: the alias map, the table after FROM, the column lists, the where
// part, the page statement and the count.  No window here.

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

class DB_Dll;
class AdoRecordset;

struct EquivalenciaCampo {
    QString Expresion;   // in square brackets
    QString Alias;       // in square brackets
};

// One field of the statement's result: its name and ADO type.
struct CampoResultado {
    QString nombre;
    int tipo = 0;
};

// How a page is asked of the server.
enum class EstiloPagina {
    TopNotIn,      // SQL Server: TOP n ... WHERE key NOT IN (SELECT TOP s key ...); a row key of
                   // several columns: NOT EXISTS (... the first s rows ... with those columns equal)
    Rownum,        // Oracle: ROWNUM<=n ... NOT IN (... ROWNUM<=s)
    OffsetFetch,   // ORDER BY ... OFFSET s ROWS FETCH NEXT n ROWS ONLY
};

class SentenciaGrilla {
public:
    // The host's properties.
    QString sql;
    QString PrimaryKey;
    QString OrderBy;          // the whole clause (" ORDER BY ..."), or empty
    QString FormatDate = QStringLiteral("103");
    int PageSize = 5000;
    int Find = 0;
    QString mFiltroBusqueda;  // server search conditions joined by " and "
    // Money and decimal columns read as stored, every decimal kept, instead
    // of converted to two decimals on the server.
    bool ImportesCompletos = false;

    // Built by the analysis.
    std::vector<EquivalenciaCampo> mEquivalencias{EquivalenciaCampo{}};
    QString Campos;
    QString mListaCampos;
    QString mColumnasFecha;
    QStringList filtros;      // the fields offered for searching ("Todos" first)
    QString mClausulaWhere;

    // False for statements with " join " or " group by ": no column
    // chooser, no sorting, and they cannot be cut by key.
    bool Paginable() const;
    bool EsProcedimiento() const;   // "exec " statements

    void Equias();
    QString EquiCampo(const QString& campo, bool equivalencia) const;
    QString TablaFrom() const;
    // A result field's heading as the statement spells it: the engine may
    // give its names in another case (PostgreSQL folds them).  A name the
    // statement does not write (SELECT *) takes the spelling of the
    // program's schema for the table after FROM, else stays as it is.
    QString Titulo(const QString& nombre) const;

    // The statement opened to learn the columns (one row where it can).
    QString SentenciaCampos(bool columnasElegidas) const;
    // Column lists from the fields of that statement.  `camposSel` is the
    // column choice in force (empty: all columns), `camposElegidos` the
    // columns chosen with the chooser in this session.
    void CargarCampos(const std::vector<CampoResultado>& campos, const QString& camposSel,
                      const QString& camposElegidos);

    QString Clave() const { return PrimaryKey.trimmed().isEmpty() ? QStringLiteral("ID") : PrimaryKey; }
    // The columns that tell the statement's rows apart ("IdArticulo,
    // Deposito" where an item has a row per depot): what the pages are cut
    // on.  Empty: the key alone, which must then be unique per row.
    QString ClaveFila;
    QStringList ColumnasFila() const;
    // The same rows as `sql` (no order) with no more than the row key's
    // columns, read without the joins that only add columns: what the
    // rows are counted and a jump skips over.  Empty: `sql` itself; not
    // used under a search filter (which may name any column).
    QString SqlFilas;
    // A page is read as its keys first: its n keys from SqlFilas in key
    // order, then the statement's rows of those keys (where SqlFilas
    // serves and the order is a one-column key).  For a filter the engine
    // answers through another index than the key's, whose rows it would
    // otherwise join and sort whole before it knows the page's.
    bool ClavesPrimero = false;
    void ArmarClausulaWhere();
    // The FROM part of a page in the TOP/NOT IN or ROWNUM form; empty for
    // statements that cannot be paged that way.
    QString ArmarPaginacion(int pagina, EstiloPagina estilo);
    // The statement that reads page `pagina` with `columnas` as select list.
    QString SentenciaPagina(int pagina, EstiloPagina estilo, const QString& columnas);
    // The statement that counts the rows under the search filter; empty for
    // "exec " statements (they are opened and their rows counted).
    QString SentenciaConteo() const;
    static int Paginas(long registros, int pageSize);

    // `sql` without its ORDER BY at the outer level.
    static QString SinOrdenFinal(const QString& sentencia);
    static EstiloPagina EstiloDe(DB_Dll& db);

    // On the database: the row count and one page.
    long Contar(DB_Dll& db);
    void AbrirPagina(DB_Dll& db, int pagina, const QString& columnas, AdoRecordset& rs);

    // `sql` less its final order, narrowed by the search filter; the key
    // added to its column list when the statement does not read it (the
    // grid shows it as its last column).
    QString Filtrada() const;
    // What the rows are counted and skipped on: SqlFilas where it serves,
    // else Filtrada().
    QString Filas() const;

    // Pages by key.  Where the order is the key (no order of its own, or
    // the key ascending), the page after or before the last one read is
    // asked as "key > last" / "key < first", and that page read again as
    // "key >= first", instead of skipping rows; a jump keeps the offset
    // but skips over the key alone ("key >= the key at that offset"), which
    // takes the key for what it is: unique and never empty.  The grid tells the keys of the page it read
    // (an integer or a text; anything else, or no key among the columns,
    // leaves the offset in use); any change of statement, filter, order,
    // columns or page size drops them.
    // Where the row key has several columns the order must be those
    // columns, each ascending; the next and previous pages compare them
    // in turn, and a jump takes the plain offset.
    bool OrdenPorClave() const;
    void RecordarPagina(const QVariant& primera, const QVariant& ultima);
    // The same with the values of each column of the row key.
    void RecordarPagina(const QVariantList& primera, const QVariantList& ultima);
    void OlvidarPaginas();

private:
    // The keys of the last page read and what it was read under.
    struct Ancla {
        int pagina = 0;
        QString firma;
        QStringList primera;   // the row key's values as literals
        QStringList ultima;
    };
    // SqlFilas serves for the rows (see Filas()).
    bool filasPropias() const;
    // The statement's fields lack the key (learnt by CargarCampos).
    bool sinClave_ = false;
    Ancla ancla_;
    Ancla pendiente_;   // the page asked last, until its keys are told
    QString FirmaPagina(const QString& columnas) const;
    // The rows after (`mayor`) or before the row whose row key is `v`,
    // that row itself with `igual`.
    QString Posterior(const QStringList& v, bool mayor, bool igual) const;

    // Titulo's spellings, learnt from `sql` once per statement.
    mutable QString titulosDe_;
    mutable QHash<QString, QString> titulos_;   // upper case -> spelling
};
