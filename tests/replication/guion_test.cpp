// A saved script repeated on the points of sale and the company group: the
// families and exception flags, one transaction per target, a failing
// target rolled back and its work kept, dead targets served later in order.
#include "replica_util.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include "ui/dll_display.h"

namespace {

using namespace repltest;
using ModGruposEmp::EjecutaGEmpresas;

// A script as the item save hands it over: its own transaction, statements
// separated by carriage returns.  It leaves one row with `valor`.
QString guion(const QString& valor)
{
    return "BEGIN TRANSACTION \r\rDELETE FROM V_TA_RUBROS WHERE IdRubro = 'R9'\r"
           "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('R9', "
           + DB_Dll::Comillas(valor) + ")\r";
}

QString rubro(const BaseCopiada& b)
{
    return leeEn(b, "SELECT Descripcion FROM V_TA_RUBROS WHERE IdRubro = 'R9'").toString();
}

int pendientes(const QString& destino = QString())
{
    return leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION"
                    + (destino.isEmpty() ? QString() : " WHERE DESTINO = " + DB_Dll::Comillas(destino)))
        .toInt();
}

using GuionGrupo = Grupo;

TEST_F(GuionGrupo, FamiliesAndExceptionFlagsChooseThePointsOfSale)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    const BaseCopiada b = base(Engine::PostgreSQL, "pdv_b");
    const BaseCopiada c = base(Engine::SQLite, "PDV_C");
    const BaseCopiada d = base(Engine::SQLite, "PDV_D");
    const BaseCopiada g = base(Engine::PostgreSQL, "grupo");
    ASSERT_FALSE(HasFailure());
    punto("0001", a, ", OL_ExceptoPrecios", ", NULL");
    punto("0002", b, ", OL_ExceptoPrecios", ", 1");
    punto("0003", c);
    ejecutaLocal("UPDATE V_TA_TPV SET BAJA = 1 WHERE CODIGO = '0003'");
    punto("0004", d);
    ejecutaLocal("UPDATE V_TA_TPV SET INTERNET = 1 WHERE CODIGO = '0004'");
    grupo(g, "V_TARMENO|TA_CONFIGURACION|");

    EjecutaGEmpresas("V_MA_PRECIOS", guion("precio"));
    EXPECT_EQ(rubro(a), "precio");   // a Null exception flag is false
    EXPECT_EQ(rubro(b), "");         // prices excepted
    EXPECT_EQ(rubro(c), "precio");   // BAJA does not matter to scripts
    EXPECT_EQ(rubro(d), "");         // INTERNET 1 is never a target
    EXPECT_EQ(rubro(g), "");         // not in the group's list

    EjecutaGEmpresas("v_tarmeno", guion("articulo"));
    EXPECT_EQ(rubro(a), "articulo");
    EXPECT_EQ(rubro(b), "articulo");  // items still reach it
    EXPECT_EQ(rubro(c), "articulo");
    EXPECT_EQ(rubro(d), "");
    EXPECT_EQ(rubro(g), "articulo");

    // A table of no family: the company group only.
    EjecutaGEmpresas("TA_CONFIGURACION", guion("config"));
    EXPECT_EQ(rubro(a), "articulo");
    EXPECT_EQ(rubro(g), "config");

    EXPECT_EQ(pendientes(), 0);
    EXPECT_EQ(leeLocal("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '0002'").toInt(), 1);
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // No point of sale at all: the company group is still served.
    ejecutaLocal("DELETE FROM V_TA_TPV");
    EjecutaGEmpresas("V_TARMENO", guion("sin puntos"));
    EXPECT_EQ(rubro(g), "sin puntos");
    EXPECT_EQ(rubro(a), "articulo");
    // Switched off: nothing goes there.
    cfg("GRP_Deshabilitado", "1");
    EjecutaGEmpresas("V_TARMENO", guion("apagado"));
    EXPECT_EQ(rubro(g), "sin puntos");
    EXPECT_EQ(pendientes(), 0);
}

TEST_F(GuionGrupo, AFailingPointIsRolledBackAndGetsItsWorkLaterInOrder)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    const BaseCopiada b = base(Engine::PostgreSQL, "pdv_b");
    const BaseCopiada c = base(Engine::SQLite, "PDV_C");
    ASSERT_FALSE(HasFailure());
    punto("0001", a);
    punto("0002", b);
    punto("0003", c);
    // The second point lacks a table of the script: it fails half-way,
    // after the DELETE and the INSERT ran.
    ASSERT_TRUE(ejecutaEn(b, "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('R9', 'antes')"));
    const QString roto = "BEGIN TRANSACTION \r\rDELETE FROM V_TA_RUBROS WHERE IdRubro = 'R9'\r"
                         "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('R9', 'uno')\r"
                         "INSERT INTO V_TA_RUBROS_X (IdRubro) VALUES ('R9')\r";
    ASSERT_TRUE(ejecutaEn(a, "CREATE TABLE V_TA_RUBROS_X (IdRubro char(4) NOT NULL)"));
    ASSERT_TRUE(ejecutaEn(c, "CREATE TABLE V_TA_RUBROS_X (IdRubro char(4) NOT NULL)"));

    bool cartelAbierto = true;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        cartelAbierto = ModGlobal::gDisplay().ventana() != nullptr;
        return QVariant(Msg::Ok);
    });
    EjecutaGEmpresas("V_TARMENO", roto);

    EXPECT_EQ(rubro(a), "uno");
    EXPECT_EQ(rubro(b), "antes");    // rolled back whole
    EXPECT_EQ(rubro(c), "uno");      // the walk went on
    const auto msgs = testsupport::op().prompts();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "Atencion");
    // What was kept first, in the clerk's words; the target's own after it.
    EXPECT_TRUE(msgs[0].text.startsWith("No se pudo actualizar la base de datos " + b.nombre
                                        + " del punto de venta PUNTO 0002 (0002). Los cambios quedaron grabados en "
                                          "esta base y quedan pendientes para ese destino: se enviarán en la "
                                          "próxima replicación.\r\n\r\n"))
        << msgs[0].text.toStdString();
    EXPECT_TRUE(msgs[0].text.contains("v_ta_rubros_x", Qt::CaseInsensitive)) << msgs[0].text.toStdString();
    EXPECT_EQ(msgs[0].style & 0x70, int(Msg::Critical));
    EXPECT_FALSE(cartelAbierto);      // the notice was closed before the message
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_ERR").toInt(), 1);
    EXPECT_EQ(leeLocal("SELECT sql FROM AUX_ERR").toString(), roto);
    EXPECT_EQ(pendientes(), 1);
    EXPECT_EQ(pendientes("0002"), 1);
    EXPECT_FALSE(leeLocal("SELECT ERROR FROM AUX_REPLICACION").toString().trimmed().isEmpty());
    EXPECT_EQ(leeLocal("SELECT PEND_ARTICULOS FROM V_TA_TPV WHERE CODIGO = '0002'").toInt(), 1);
    EXPECT_EQ(leeLocal("SELECT PEND_ARTICULOS FROM V_TA_TPV WHERE CODIGO = '0001'").toInt(), 0);

    // Mended: the next save delivers the older script first, then its own.
    ASSERT_TRUE(ejecutaEn(b, "CREATE TABLE V_TA_RUBROS_X (IdRubro char(4) NOT NULL)"));
    testsupport::op().clear();
    EjecutaGEmpresas("V_TARMENO", guion("dos"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(rubro(b), "dos");
    EXPECT_EQ(leeEn(b, "SELECT COUNT(*) FROM V_TA_RUBROS_X").toInt(), 1);   // the older one ran too
    EXPECT_EQ(rubro(a), "dos");
    EXPECT_EQ(pendientes(), 0);
}

TEST_F(GuionGrupo, DeadTargetsKeepTheirWorkUntilTheyAreBack)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    const BaseCopiada b = base(Engine::PostgreSQL, "pdv_b");
    const BaseCopiada c = base(Engine::PostgreSQL, "pdv_c");
    const BaseCopiada g = base(Engine::PostgreSQL, "grupo");
    ASSERT_FALSE(HasFailure());
    punto("0001", a);
    punto("0002", b);
    BaseCopiada cerrado = c;
    cerrado.servidor = ConnString::postgresServerText("127.0.0.1", 1);   // nobody listens there
    punto("0003", cerrado);
    grupo(g, "MA_CUENTAS|");

    const QString archivo = ConnString::sqliteFileFor(a.nombre);
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
    ASSERT_TRUE(pg->stop());
    EjecutaGEmpresas("MA_CUENTAS", guion("viejo"));

    // Only the company group's connection asked (answered No); nothing sent.
    const auto msgs = testsupport::op().prompts();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, " Error de Conexion a Base de Datos");
    EXPECT_EQ(pendientes(), 4);
    for (const char* d : {"0001", "0002", "0003", "GRUPO"})
        EXPECT_EQ(pendientes(d), 1) << d;
    for (const char* cod : {"0001", "0002", "0003"}) {
        EXPECT_EQ(leeLocal(QString("SELECT PEND_CLIENTES + PEND_PROVEEDORES FROM V_TA_TPV WHERE CODIGO = '%1'")
                               .arg(cod)).toInt(), 2) << cod;
        EXPECT_EQ(leeLocal(QString("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '%1'").arg(cod)).toInt(), 0) << cod;
    }
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_ERR").toInt(), 0);

    // Back again: the older script first, then the new one.
    ASSERT_TRUE(QFile::rename(archivo + ".fuera", archivo));
    ASSERT_TRUE(pg->start());
    ejecutaLocal("UPDATE V_TA_TPV SET Server = " + DB_Dll::Comillas(c.servidor) + " WHERE CODIGO = '0003'");
    testsupport::op().clear();
    EjecutaGEmpresas("MA_CUENTAS", guion("nuevo"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(pendientes(), 0);
    for (const BaseCopiada& x : {a, b, c, g})
        EXPECT_EQ(rubro(x), "nuevo") << x.nombre.toStdString();
    for (const char* cod : {"0001", "0002", "0003"})
        EXPECT_EQ(leeLocal(QString("SELECT CONECTADO FROM V_TA_TPV WHERE CODIGO = '%1'").arg(cod)).toInt(), 1) << cod;
}

}  // namespace

namespace {

using namespace repltest;
using ModGruposEmp::EjecutaGEmpresas;

// One statement on the local database's file, outside the program (the
// engine's own trigger language).
bool enArchivoLocal(const BaseCopiada& b, const QString& sql)
{
    bool ok = false;
    {
        QSqlDatabase c = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("local_crudo"));
        c.setDatabaseName(ConnString::sqliteFileFor(b.nombre));
        ok = c.open() && c.exec(sql).lastError().type() == QSqlError::NoError;
        EXPECT_TRUE(ok) << c.lastError().text().toStdString();
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("local_crudo"));
    return ok;
}

// A new item's script: a plain INSERT, which the target refuses the second
// time it gets it.
QString alta(const QString& id)
{
    return "BEGIN TRANSACTION \r\rINSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES (" + DB_Dll::Comillas(id)
           + ", 'nuevo')\r";
}

using EntregaUnaVez = Grupo;

// The script committed on the target, then its row here could not be
// deleted (the local database busy): the next save finds it applied there,
// skips it and removes the row; nothing is applied twice, nothing stays
// stuck, the operator sees nothing.
TEST_F(EntregaUnaVez, AScriptWhoseLocalDeletionFailedIsAppliedOnce)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    const BaseCopiada b = base(Engine::PostgreSQL, "pdv_b");
    ASSERT_FALSE(HasFailure());
    punto("0001", a);
    punto("0002", b);
    // A point whose record of applied scripts is missing makes it.
    ASSERT_TRUE(ejecutaEn(b, "DROP TABLE AUX_REPLICACION_RECIBIDA"));
    ASSERT_TRUE(enArchivoLocal(local, "CREATE TABLE TMP_OCUPADA (X int)"));
    ASSERT_TRUE(enArchivoLocal(local, "INSERT INTO TMP_OCUPADA VALUES (1)"));
    ASSERT_TRUE(enArchivoLocal(local, "CREATE TRIGGER TR_OCUPADA BEFORE DELETE ON AUX_REPLICACION "
                                      "WHEN (SELECT COUNT(*) FROM TMP_OCUPADA) > 0 "
                                      "BEGIN SELECT RAISE(ABORT, 'database is locked'); END"));

    EjecutaGEmpresas("V_TARMENO", alta("R7"));
    for (const BaseCopiada& x : {a, b})
        EXPECT_EQ(leeEn(x, "SELECT COUNT(*) FROM V_TA_RUBROS WHERE IdRubro = 'R7'").toInt(), 1) << x.nombre.toStdString();
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 2);   // both rows outlived their delivery

    ASSERT_TRUE(enArchivoLocal(local, "DELETE FROM TMP_OCUPADA"));
    EjecutaGEmpresas("V_TARMENO", alta("R6"));
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().prompts()[0].text.toStdString();
    for (const BaseCopiada& x : {a, b}) {
        EXPECT_EQ(leeEn(x, "SELECT COUNT(*) FROM V_TA_RUBROS WHERE IdRubro IN ('R6', 'R7')").toInt(), 2)
            << x.nombre.toStdString();
        EXPECT_EQ(leeEn(x, "SELECT COUNT(*) FROM AUX_REPLICACION_RECIBIDA").toInt(), 2) << x.nombre.toStdString();
    }
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_ERR").toInt(), 0);
}

// A script a point refuses for good is set aside after the configured
// number of refusals, with a notice that names the point and the error;
// the point's later work goes on, and the piece stays for an administrator.
TEST_F(EntregaUnaVez, ARefusedScriptIsSetAsideAndTheRestGoesOn)
{
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    ASSERT_FALSE(HasFailure());
    punto("0001", a);
    cfg("REPLICACION_INTENTOS", "3");
    ModGlobal::InicializaCacheCfg();
    const QString roto = "BEGIN TRANSACTION \r\rINSERT INTO V_TA_RUBROS_X (IdRubro) VALUES ('R9')\r";

    EjecutaGEmpresas("V_TARMENO", roto);           // refused once, twice: the point's work waits
    EjecutaGEmpresas("V_TARMENO", guion("uno"));
    EXPECT_EQ(rubro(a), "");
    EXPECT_EQ(pendientes("0001"), 2);
    EXPECT_EQ(testsupport::op().prompts().size(), 2u);

    testsupport::op().clear();
    EjecutaGEmpresas("V_TARMENO", guion("dos"));   // the third time: set aside, the rest sent
    EXPECT_EQ(rubro(a), "dos");
    // Set aside: only that is told, never that it will be sent.
    const auto msgs = testsupport::op().prompts();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].title, "Aviso al operador");
    EXPECT_TRUE(msgs[0].text.contains("PUNTO 0001 (0001)")) << msgs[0].text.toStdString();
    EXPECT_TRUE(msgs[0].text.contains("V_TA_RUBROS_X")) << msgs[0].text.toStdString();   // the target's error
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 1);
    EXPECT_EQ(leeLocal("SELECT APARTADO FROM AUX_REPLICACION").toInt(), 1);
    EXPECT_EQ(leeLocal("SELECT INTENTOS FROM AUX_REPLICACION").toInt(), 3);
    EXPECT_EQ(leeLocal("SELECT SCRIPT FROM AUX_REPLICACION").toString(), roto);

    // Set aside: never sent again.
    testsupport::op().clear();
    EjecutaGEmpresas("V_TARMENO", guion("tres"));
    EXPECT_EQ(rubro(a), "tres");
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 1);
}

}  // namespace
