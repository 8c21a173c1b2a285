// The one list of the tables that name an item, held against the schema
// that ships with the program: a table added with a column that names items
// and left out of the list would keep rows of deleted items, and would not
// follow a recoded one.
#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDatabase>

#include "data/connstring.h"
#include "data/esquema.h"
#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "plantilla.h"
#include "variants/tablasarticulo.h"

namespace {

// The tables of a database made from the schema that ships with the
// program (db/schema.sql and its upgrades, guarded blocks included), as the
// database declares them.
SchemaCatalog esquemaInstalado()
{
    QString error;
    const QString nombre = QStringLiteral("TABLASART");
    QFile::remove(ConnString::sqliteFileFor(nombre));
    if (!Esquema::crearBaseSqlite(nombre, &error)) {
        ADD_FAILURE() << error.toStdString();
        return {};
    }
    SchemaCatalog r;
    {
        QSqlDatabase db = testsupport::conexionSqlite(QStringLiteral("tablasart"), nombre, &error);
        if (!db.isOpen()) {
            ADD_FAILURE() << error.toStdString();
            return {};
        }
        r = SchemaCatalog::forDatabase(db, Engine::SQLite, SchemaCatalog::builtin(), &error);
        EXPECT_TRUE(error.isEmpty()) << error.toStdString();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("tablasart"));
    QFile::remove(ConnString::sqliteFileFor(nombre));
    return r;
}

// A text column whose name says it holds an item code: descriptions and
// the supplier's own code of the item are no item codes.
bool nombraArticulos(const SchemaCatalog::Column& c)
{
    const QString n = c.name.toUpper();
    return c.isText() && n.contains(QStringLiteral("ARTICULO")) && !n.contains(QStringLiteral("DESCRIP"))
           && !n.contains(QStringLiteral("PROVEEDOR"));
}

// The tables the shipped scripts create (the embedded engine adds search
// tables of its own, kept by the engine from the item table).
QSet<QString> tablasDeLosScripts()
{
    QString ddl = Esquema::script(QStringLiteral("schema.sql"));
    for (int v = 2;; ++v) {
        const QString up = Esquema::script(QStringLiteral("upgrades/%1.sql").arg(v, 3, 10, QLatin1Char('0')));
        if (up.isEmpty())
            break;
        ddl += u'\n' + up;
    }
    QSet<QString> r;
    static const QRegularExpression crea(QStringLiteral("CREATE\\s+TABLE\\s+\\[?(\\w+)"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (auto it = crea.globalMatch(ddl); it.hasNext();)
        r.insert(it.next().captured(1).toUpper());
    return r;
}

QString clave(const QString& tabla, const QString& columna) { return (tabla + u'.' + columna).toUpper(); }

TEST(TablasArticulo, TheListHoldsEveryColumnOfTheSchemaThatNamesItems)
{
    const SchemaCatalog cat = esquemaInstalado();
    ASSERT_FALSE(cat.isEmpty());
    QSet<QString> lista;
    for (const TablasArticulo::Columna& c : TablasArticulo::columnas())
        lista.insert(clave(QLatin1String(c.tabla), QLatin1String(c.columna)));

    const QSet<QString> scripts = tablasDeLosScripts();
    ASSERT_TRUE(scripts.contains(QStringLiteral("V_MA_INSUMOSTAREAS_ANT")));
    QSet<QString> delEsquema;
    for (const QString& t : cat.tableNames()) {
        const SchemaCatalog::Table* tabla = cat.table(t);
        if (!tabla || tabla->isView || !scripts.contains(tabla->name.toUpper()))
            continue;
        for (const SchemaCatalog::Column& c : tabla->columns) {
            const QString k = clave(tabla->name, c.name);
            if (nombraArticulos(c) && k != clave(QStringLiteral("V_TARMENO"), QStringLiteral("IDARTICULO")))
                delEsquema.insert(k);
            // Every listed column is a text column of the schema.
            if (lista.contains(k))
                EXPECT_TRUE(c.isText()) << k.toStdString();
        }
    }
    // The warehouse positions are among them (their column was added by an
    // ALTER TABLE, not in the table's CREATE).
    ASSERT_GT(delEsquema.size(), 20);
    EXPECT_TRUE(delEsquema.contains(QStringLiteral("MA_POSICIONES.IDARTICULO")));
    for (const QString& k : std::as_const(delEsquema))
        EXPECT_TRUE(lista.contains(k)) << k.toStdString() << " names items and is missing from the list";

    // Nothing listed is missing from the schema (a misspelt table or column
    // would make every deletion fail).
    for (const QString& k : std::as_const(lista))
        EXPECT_TRUE(cat.column(k.section(u'.', 0, 0), k.section(u'.', 1)))
            << k.toStdString() << " is listed but not in the schema";
}

}  // namespace
