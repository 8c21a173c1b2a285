#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "data/conexiontienda.h"
#include "mariaserver.h"

namespace {

// A database of the test server with a small table, and a way to look at
// it from a connection of the test's own.
class ConexionTiendaTest : public ::testing::Test {
protected:
    testsupport::MariaServer* maria = nullptr;
    QString base;

    void SetUp() override
    {
        MARIA_SERVER_OR_SKIP(m);
        maria = m;
        base = maria->createDatabase(QStringLiteral("conexion"));
        ASSERT_FALSE(base.isEmpty()) << testsupport::MariaServer::lastError().toStdString();
        ASSERT_TRUE(maria->adminExec(
            QStringLiteral("CREATE TABLE t (id int NOT NULL PRIMARY KEY, texto varchar(50) NULL) ENGINE=InnoDB"), base));
    }
    void TearDown() override
    {
        if (maria && !maria->isRunning())
            maria->start();
    }

    ConexionTienda::Datos datos() const { return {QStringLiteral("127.0.0.1"), base, base, base, maria->port()}; }

    QStringList filas()
    {
        QStringList out;
        {
            QSqlDatabase c = testsupport::openMaria(base, QStringLiteral("mirada"));
            QSqlQuery q(c);
            if (!q.exec(QStringLiteral("SELECT id, texto FROM t ORDER BY id")))
                out << q.lastError().text();
            while (q.next())
                out << q.value(0).toString() + u'|' + (q.value(1).isNull() ? QStringLiteral("NULL") : q.value(1).toString());
        }
        QSqlDatabase::removeDatabase(QStringLiteral("mirada"));
        return out;
    }
};

}  // namespace

// Server, database, user, password and port are separate fields: a password
// with ";", "=" and an apostrophe opens; a wrong one gives the server's
// text and leaves the connection closed.
TEST_F(ConexionTiendaTest, OpensWithAnyPasswordAndReportsARefusal)
{
    ASSERT_TRUE(maria->adminExec(QStringLiteral("CREATE USER 'raro'@'%' IDENTIFIED BY 'a;b=c''d'")));
    ASSERT_TRUE(maria->adminExec(QStringLiteral("GRANT ALL PRIVILEGES ON `%1`.* TO 'raro'@'%'").arg(base)));
    ConexionTienda cn;
    ConexionTienda::Datos d = datos();
    d.usuario = QStringLiteral("raro");
    d.clave = QStringLiteral("a;b=c'd");
    EXPECT_TRUE(cn.Abre(d)) << cn.PrimerError().toStdString();
    EXPECT_TRUE(cn.isOpen());
    EXPECT_EQ(cn.CantidadErrores(), 0);

    d.clave = QStringLiteral("a;b=c");
    EXPECT_FALSE(cn.Abre(d));
    EXPECT_FALSE(cn.isOpen());
    ASSERT_EQ(cn.CantidadErrores(), 1);
    EXPECT_TRUE(cn.PrimerError().contains(QLatin1String("Access denied"))) << cn.PrimerError().toStdString();

    // A closed connection raises instead of listing.
    EXPECT_THROW(cn.Ejecuta(QStringLiteral("SELECT 1")), AdoException);
}

// Statements run as written, with bound values: quotes, backslashes, a "?",
// accents and NULL arrive intact. A refusal is listed, the connection goes
// on; a literal written by Literal() keeps its backslash.
TEST_F(ConexionTiendaTest, BoundValuesArriveIntactAndRefusalsAreListed)
{
    ConexionTienda cn;
    ASSERT_TRUE(cn.Abre(datos())) << cn.PrimerError().toStdString();
    const QString raro = QStringLiteral(R"(O'Brien \ ? "x" CATÁLOGO Ñ)");
    const QString insercion = QStringLiteral("INSERT INTO t (id, texto) VALUES (?, ?)");
    EXPECT_TRUE(cn.Ejecuta(insercion, {1, raro})) << cn.PrimerError().toStdString();
    EXPECT_TRUE(cn.Ejecuta(insercion, {2, QVariant()}));
    EXPECT_FALSE(cn.Ejecuta(insercion, {1, QStringLiteral("otra")}));
    ASSERT_EQ(cn.CantidadErrores(), 1);
    EXPECT_TRUE(cn.PrimerError().startsWith(QLatin1String("Duplicate entry '1'"))) << cn.PrimerError().toStdString();
    EXPECT_TRUE(cn.isOpen());
    EXPECT_TRUE(cn.Ejecuta(QStringLiteral("INSERT INTO t (id, texto) VALUES (3, %1)").arg(ConexionTienda::Literal(R"(a'b\)"))))
        << cn.PrimerError().toStdString();
    EXPECT_EQ(cn.CantidadErrores(), 0);
    EXPECT_EQ(filas(), (QStringList{QStringLiteral("1|") + raro, "2|NULL", R"(3|a'b\)"}));
}

// A delete rolled back leaves the rows; committed, it takes effect. Until
// then another connection still sees them.
TEST_F(ConexionTiendaTest, ARolledBackDeleteLeavesTheRows)
{
    ConexionTienda cn;
    ASSERT_TRUE(cn.Abre(datos())) << cn.PrimerError().toStdString();
    ASSERT_TRUE(cn.Ejecuta(QStringLiteral("INSERT INTO t (id, texto) VALUES (1, 'a'), (2, 'b')")));
    cn.IniciaTransaccion();
    EXPECT_TRUE(cn.enTransaccion());
    ASSERT_TRUE(cn.Ejecuta(QStringLiteral("DELETE FROM t")));
    EXPECT_EQ(cn.filasAfectadas(), 2);
    EXPECT_EQ(filas().size(), 2);
    cn.DeshaceTransaccion();
    EXPECT_FALSE(cn.enTransaccion());
    EXPECT_EQ(filas(), (QStringList{"1|a", "2|b"}));

    cn.IniciaTransaccion();
    ASSERT_TRUE(cn.Ejecuta(QStringLiteral("DELETE FROM t")));
    cn.ConfirmaTransaccion();
    EXPECT_TRUE(filas().isEmpty());
}

// The server gone: the next statement raises and the connection is closed
// (the server drops the open transaction); once it is back, Reabre opens
// with the same values.
TEST_F(ConexionTiendaTest, ALostConnectionRaisesAndReopens)
{
    ConexionTienda cn;
    ASSERT_TRUE(cn.Abre(datos())) << cn.PrimerError().toStdString();
    ASSERT_TRUE(cn.Ejecuta(QStringLiteral("INSERT INTO t (id, texto) VALUES (1, 'a')")));
    cn.IniciaTransaccion();
    ASSERT_TRUE(cn.Ejecuta(QStringLiteral("DELETE FROM t")));
    ASSERT_TRUE(maria->stop());
    EXPECT_THROW(cn.Ejecuta(QStringLiteral("INSERT INTO t (id, texto) VALUES (?, ?)"), {2, QStringLiteral("b")}),
                 AdoException);
    EXPECT_FALSE(cn.isOpen());
    EXPECT_FALSE(cn.enTransaccion());
    EXPECT_FALSE(cn.Reabre());
    ASSERT_TRUE(maria->start());
    ASSERT_TRUE(cn.Reabre()) << cn.PrimerError().toStdString();
    EXPECT_EQ(filas(), QStringList{"1|a"});
    EXPECT_TRUE(cn.Ejecuta(QStringLiteral("INSERT INTO t (id, texto) VALUES (?, ?)"), {2, QStringLiteral("b")}));
}
