// The column catalogue: the schema embedded in the program, overlaid by the
// columns of the database actually connected; and the transaction guard.
#include <gtest/gtest.h>

#include <QFile>

#include "data/ado.h"
#include "data/schemacatalog.h"
#include "data/transaccion.h"
#include "engine_util.h"

namespace {

// Runs once, without an engine parameter, because the built-in catalogue is read here with no
// connection open.
TEST(CatalogoIncluido, ComesFromTheSchemaEmbeddedInTheProgram)
{
    // The ":/" prefix is a Qt resource path, so the expected text comes from inside the executable
    // and not from the disk.
    QFile f(QStringLiteral(":/db/schema.sql"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(SchemaCatalog::builtinDdl(), QString::fromUtf8(f.readAll()));
    const SchemaCatalog::Column* c = SchemaCatalog::builtin().column(QStringLiteral("TA_MONEDAS"), QStringLiteral("CODIGO"));
    // column() hands back a pointer, so a missing entry has to stop the test here, before the
    // reads below dereference it.
    ASSERT_TRUE(c);
    EXPECT_EQ(c->type, QStringLiteral("char"));
    EXPECT_EQ(c->size, 4);
}

// Gives each test a database of its own on the engine under test. The connection is declared after
// the base, so it is destroyed first.
class Catalogo : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::crearBase(GetParam(), QStringLiteral("CATALOGO"), base);
        // Leaves SetUp when the base could not be created, so that nothing tries to open it.
        RETURN_IF_SKIPPED_OR_FAILED();
        dbtest::abrir(db, base);
    }
    // GoogleTest calls TearDown even when SetUp skipped or failed, so Close can also run on a
    // connection that was not opened.
    void TearDown() override { db.gCnn().Close(); }
    // Returns the first column of the first row as text. The "<nada>" marker keeps a result
    // without rows distinct from an empty value.
    QString uno(const QString& sql)
    {
        AdoRecordset rs;
        rs.Open(sql, &db.gCnn());
        return rs.EOF_() ? QStringLiteral("<nada>") : rs.value(0).toString();
    }
    dbtest::BaseNueva base;
    DB_Dll db;
};

// A customer's column that is varchar where the built-in schema says
// char(4) comes back as stored; columns and tables added later are known
// at once.
TEST_P(Catalogo, TypesComeFromTheConnectedDatabase)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    AdoConnection& cn = db.gCnn();
    cn.Execute(QStringLiteral("CREATE TABLE TA_MONEDAS (CODIGO varchar(4) NOT NULL PRIMARY KEY, "
                              "DESCRIPCION varchar(50) NULL, CAMBIO money NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION, CAMBIO) VALUES ('US', 'Dolar', 1.5)"));
    {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT CODIGO, CAMBIO FROM TA_MONEDAS"), &cn);
        ASSERT_FALSE(rs.EOF_());
        // Under the built-in char(4) the value would come back padded as "US" plus two blanks; the
        // bare "US" shows that the connected column's type was applied.
        EXPECT_EQ(rs.value(QStringLiteral("CODIGO")).toString(), QStringLiteral("US"));
        EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).Type, AdoType::VarChar);
        EXPECT_EQ(rs.Fields(QStringLiteral("CODIGO")).DefinedSize, 4);
        EXPECT_EQ(rs.Fields(QStringLiteral("CAMBIO")).Type, AdoType::Currency);
    }
    EXPECT_EQ(cn.catalog().column(QStringLiteral("ta_monedas"), QStringLiteral("codigo"))->type,
              QStringLiteral("varchar"));

    // The catalogue has already been consulted above, so the columns added from here on are found
    // only if it follows later DDL.
    cn.Execute(QStringLiteral("ALTER TABLE TA_MONEDAS ADD SIMBOLO char(3) NULL"));
    // a site's column keeps its declared spelling on every engine, and is
    // still named in any case
    cn.Execute(QStringLiteral("ALTER TABLE TA_MONEDAS ADD P_Temporada varchar(20) NULL"));
    ASSERT_TRUE(cn.catalog().column(QStringLiteral("TA_MONEDAS"), QStringLiteral("p_temporada")));
    EXPECT_EQ(cn.catalog().column(QStringLiteral("TA_MONEDAS"), QStringLiteral("p_temporada"))->name,
              QStringLiteral("P_Temporada"));
    cn.Execute(QStringLiteral("UPDATE TA_MONEDAS SET P_TEMPORADA = 'INVIERNO'"));
    EXPECT_EQ(uno(QStringLiteral("SELECT p_temporada FROM TA_MONEDAS")), QStringLiteral("INVIERNO"));
    cn.Execute(QStringLiteral("UPDATE TA_MONEDAS SET SIMBOLO = '$'"));
    // '$' fills one of three characters and is read back with two blanks. The next two checks need
    // that padding inside expressions too: RIGHT(SIMBOLO, 2) must yield just the two blanks.
    EXPECT_EQ(uno(QStringLiteral("SELECT SIMBOLO FROM TA_MONEDAS")), QStringLiteral("$  "));
    EXPECT_EQ(uno(QStringLiteral("SELECT SIMBOLO + '|' FROM TA_MONEDAS")), QStringLiteral("$  |"));
    EXPECT_EQ(uno(QStringLiteral("SELECT RIGHT(SIMBOLO, 2) + '|' FROM TA_MONEDAS")), QStringLiteral("  |"));

    cn.Execute(QStringLiteral("CREATE TABLE TA_PROPIA (ID int NOT NULL PRIMARY KEY, NOMBRE char(6) NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TA_PROPIA (ID, NOMBRE) VALUES (1, 'ab')"));
    // The stored 'ab' must match 'AB', so the comparison ignores case as well as the padding; the
    // result carries four blanks to fill char(6).
    EXPECT_EQ(uno(QStringLiteral("SELECT NOMBRE FROM TA_PROPIA WHERE NOMBRE = 'AB'")), QStringLiteral("ab    "));
    const SchemaCatalog::Table* t = cn.catalog().table(QStringLiteral("TA_PROPIA"));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->primaryKey.join(u',').toUpper(), QStringLiteral("ID"));

    // a view left without its table does not hide the other columns
    if (GetParam() == Engine::SQLite) {
        // SQLite only, since PostgreSQL refuses to drop a table that a view depends on. OTRO is
        // added after the drop, so it is looked up with the broken view already in place.
        cn.Execute(QStringLiteral("CREATE TABLE TA_TEMP (A int NULL)"));
        cn.Execute(QStringLiteral("CREATE VIEW V_TEMP AS SELECT A FROM TA_TEMP"));
        cn.Execute(QStringLiteral("DROP TABLE TA_TEMP"));
        cn.Execute(QStringLiteral("ALTER TABLE TA_PROPIA ADD OTRO char(2) NULL"));
        const SchemaCatalog::Column* otro = cn.catalog().column(QStringLiteral("TA_PROPIA"), QStringLiteral("OTRO"));
        ASSERT_TRUE(otro);
        EXPECT_EQ(otro->type, QStringLiteral("char"));
    }

    // words inside a literal are not tables: the recordset stays editable
    {
        AdoRecordset rs;
        // Both the literal and the trailing comment contain "from"; counting OTRA, X or Y as
        // sources would make this single-table query look like a join.
        rs.Open(QStringLiteral("SELECT ID, NOMBRE FROM TA_PROPIA WHERE NOMBRE <> 'from OTRA join X' -- from Y"),
                &cn, 0, 3);
        ASSERT_FALSE(rs.EOF_());
        rs.Fields(QStringLiteral("NOMBRE")).setValue(QStringLiteral("cd"));
        rs.Update();
    }
    // Reads the row back through a separate recordset: the edit reached the table, and "cd" was
    // padded to six characters.
    EXPECT_EQ(uno(QStringLiteral("SELECT NOMBRE FROM TA_PROPIA WHERE ID = 1")), QStringLiteral("cd    "));
}

// Each block inserts a different number, so the row that survives tells which guard committed.
TEST_P(Catalogo, TransactionGuardCommitsOnlyWhenConfirmed)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    AdoConnection& cn = db.gCnn();
    cn.Execute(QStringLiteral("CREATE TABLE TA_PRUEBA (A int NOT NULL PRIMARY KEY)"));
    {
        Transaccion tx(cn);   // an early return: rolled back
        cn.Execute(QStringLiteral("INSERT INTO TA_PRUEBA (A) VALUES (1)"));
    }
    // The second insert breaks the primary key and throws before Confirmar is reached; unwinding
    // destroys the guard, which must take the first, valid insert with it.
    EXPECT_THROW(
        {
            Transaccion tx(cn);
            cn.Execute(QStringLiteral("INSERT INTO TA_PRUEBA (A) VALUES (2)"));
            cn.Execute(QStringLiteral("INSERT INTO TA_PRUEBA (A) VALUES (2)"));   // duplicate
            tx.Confirmar();
        },
        AdoException);
    {
        Transaccion tx(cn);
        cn.Execute(QStringLiteral("INSERT INTO TA_PRUEBA (A) VALUES (3)"));
        tx.Confirmar();
        // Checked while the guard is still in scope: once confirmed it holds no open transaction,
        // and its destructor must leave row 3 alone.
        EXPECT_FALSE(tx.activa());
    }
    // Zero after two rollbacks and one commit means that no guard left a transaction open.
    EXPECT_EQ(cn.transactionDepth(), 0);
    EXPECT_EQ(uno(QStringLiteral("SELECT COUNT(*) FROM TA_PRUEBA")), QStringLiteral("1"));
    EXPECT_EQ(uno(QStringLiteral("SELECT A FROM TA_PRUEBA")), QStringLiteral("3"));
}

INSTANTIATE_TEST_SUITE_P(Motores, Catalogo, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
