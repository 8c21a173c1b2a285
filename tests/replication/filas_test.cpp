// One changed row repeated on a point of sale file and the company group's
// PostgreSQL database: INSERT, UPDATE of the differing columns, DELETE; the
// group's allowed operations; unreachable points served once they are back.
#include "replica_util.h"

#include <QFile>

namespace {

using namespace repltest;
using ModGruposEmp::ActualizaGEmpresas;

// Begins with WHERE and is appended to SELECT, UPDATE and DELETE alike, so the text before it must
// end in a blank. The padding in '   9' is part of the key.
const QString kClave = "WHERE IDLISTA = '   9' AND TIPOLISTA = 'V' AND IDARTICULO = 'R-1'";

// The price row R-1 of list 9 replicated with its three key values.
void replica(long operacion, const QString& articulo = "'R-1'")
{
    // The name goes in by reference and comes back without its "@admin_" prefix, so it has to be a
    // variable. The key values are passed as SQL literals, quotes included.
    QString tabla = "@admin_V_MA_PRECIOS";
    ActualizaGEmpresas(tabla, operacion, "'   9'", "'V'", articulo, "", "", "", "");
    EXPECT_EQ(tabla, "V_MA_PRECIOS");
}

// Returns the row as NOMBRE|COSTO|PRECIO1|CONIVA|date, or "-" when there is none. It opens a
// connection of its own each time, so it sees only what was committed on the target.
QString fila(const BaseCopiada& b)
{
    AdoConnection cn;
    cn.Open(testsupport::cadenaConexion(b));
    AdoRecordset rs;
    cn.Execute("SELECT NOMBRE, COSTO, PRECIO1, CONIVA, FhOfertaDesde FROM V_MA_PRECIOS " + kClave, nullptr, &rs);
    if (rs.EOF_())
        return "-";
    auto t = [&](int i) { return rs.value(i).isNull() ? QString("null") : rs.value(i).toString(); };
    // A Null cost reads as 0 in money, so "(null)" is added to tell it from a real zero:
    // "0(null)". CONIVA as a number and the date as ISO text let one expected string serve both
    // SQLite and PostgreSQL.
    return t(0) + "|" + rs.moneda("COSTO").toString() + (rs.value(1).isNull() ? "(null)" : "") + "|" + t(2) + "|"
         + QString::number(rs.value(3).toInt()) + "|" + rs.value(4).toDateTime().toString(Qt::ISODate);
}

using FilaGrupo = Grupo;

TEST_F(FilaGrupo, InsertUpdateAndDeleteReachThePointAndTheGroup)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    const BaseCopiada x = base(Engine::SQLite, "PDV_X");
    const BaseCopiada g = base(Engine::PostgreSQL, "grupo");
    // The helper base() returns a value and so cannot end the test with an ASSERT. A failure it
    // recorded is caught here, before any point is set up on a missing database.
    ASSERT_FALSE(HasFailure());
    // This point excepts another family, which must not stop prices; the next one excepts prices
    // themselves.
    punto("0001", a, ", OL_ExceptoTablas", ", 1");
    punto("0002", x, ", OL_ExceptoPrecios", ", 1");
    grupo(g, "V_MA_PRECIOS|");

    // The values are ones a copy could spoil: an apostrophe, a cost with four decimals and a Null
    // price.
    ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, COSTO, PRECIO1, "
                 "FhOfertaDesde) VALUES ('   9', 'V', 'R-1', 'O''HIGGINS', 1, 1234.5678, NULL, '2024-03-05T10:00:00')");
    replica(1);
    const QString insertada = "O'HIGGINS|1234.5678|null|1|2024-03-05T10:00:00";
    EXPECT_EQ(fila(a), insertada);
    EXPECT_EQ(fila(g), insertada);
    EXPECT_EQ(fila(x), "-");   // prices excepted there

    // Only what differs; a Null stays a Null, a case change is sent.
    ejecutaLocal("UPDATE V_MA_PRECIOS SET NOMBRE = 'o''higgins', COSTO = NULL, PRECIO1 = 10.25, CONIVA = 0 " + kClave);
    replica(2);
    const QString cambiada = "o'higgins|0(null)|10.25|0|2024-03-05T10:00:00";
    EXPECT_EQ(fila(a), cambiada);
    EXPECT_EQ(fila(g), cambiada);
    // Nothing differs: nothing sent, nothing pending.
    replica(2);
    EXPECT_EQ(fila(a), cambiada);

    // A call that names no row touches nothing anywhere.
    QString tabla = "V_MA_PRECIOS";
    // With no key values and no condition, a DELETE built carelessly would empty the table. The
    // count on the group must therefore stay above one, not merely keep R-1.
    ActualizaGEmpresas(tabla, 3, "", "", "", "", "", "", "");
    EXPECT_EQ(fila(a), cambiada);
    EXPECT_GT(leeEn(g, "SELECT COUNT(*) FROM V_MA_PRECIOS").toInt(), 1);

    ejecutaLocal("DELETE FROM V_MA_PRECIOS " + kClave);
    // The local row is already gone, so the targets' rows can be found only by the key values of
    // the call.
    replica(3);
    EXPECT_EQ(fila(a), "-");
    EXPECT_EQ(fila(g), "-");

    // The settings table reaches every point whatever its flags.
    ejecutaLocal("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('R_CLAVE', 'DATOS', 'uno')");
    tabla = "TA_CONFIGURACION";
    // This table is keyed by CLAVE alone, so one value is passed where prices need three.
    ActualizaGEmpresas(tabla, 1, "'R_CLAVE'", "", "", "", "", "", "");
    EXPECT_EQ(leeEn(a, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'R_CLAVE'").toString(), "uno");
    EXPECT_EQ(leeEn(x, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'R_CLAVE'").toString(), "uno");
    EXPECT_TRUE(leeEn(g, "SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'R_CLAVE'").isNull());   // not listed

    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_ERR").toInt(), 0);
    // Each message is reported with its text, so a failure shows what the operator would have
    // read.
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
}

TEST_F(FilaGrupo, TheGroupGetsOnlyTheOperationsItAllows)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada g = base(Engine::PostgreSQL, "grupo");
    ASSERT_FALSE(HasFailure());
    // Three flags with only the first on: the insert (operation 1) passes, the update (2) and the
    // delete (3) do not.
    grupo(g, "V_MA_PRECIOS|", "100");
    ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA) "
                 "VALUES ('   9', 'V', 'R-1', 'uno', 0)");
    replica(1);
    EXPECT_EQ(fila(g).section('|', 0, 0), "uno");
    ejecutaLocal("UPDATE V_MA_PRECIOS SET NOMBRE = 'dos' " + kClave);
    replica(2);
    EXPECT_EQ(fila(g).section('|', 0, 0), "uno");   // updates not allowed
    ejecutaLocal("DELETE FROM V_MA_PRECIOS " + kClave);
    replica(3);
    EXPECT_EQ(fila(g).section('|', 0, 0), "uno");   // deletes not allowed

    // Without GRP_Tipos nothing at all.
    ejecutaLocal("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'GRP_Tipos'");
    // A new item is needed here: R-1 is still on the group from the first insert, so its presence
    // would prove nothing.
    ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA) "
                 "VALUES ('   9', 'V', 'R-2', 'otro', 0)");
    replica(1, "'R-2'");
    EXPECT_TRUE(leeEn(g, "SELECT NOMBRE FROM V_MA_PRECIOS WHERE IDARTICULO = 'R-2'").isNull());
    // An operation the group does not allow is dropped. It is not kept as pending work, nor is the
    // operator told.
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(FilaGrupo, UnreachablePointsAreToldAndServedWhenBack)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    const BaseCopiada b = base(Engine::PostgreSQL, "pdv_b");
    ASSERT_FALSE(HasFailure());
    punto("0001", a);
    BaseCopiada cerrado = b;
    // Only the copy points to port 1; b keeps the real server text, which is put back into
    // V_TA_TPV later.
    cerrado.servidor = ConnString::postgresServerText("127.0.0.1", 1);
    punto("0002", cerrado);
    const QString archivo = ConnString::sqliteFileFor(a.nombre);
    // Moving the file away makes the SQLite point unreachable. Opening it must not create an empty
    // database in its place, since QFile::rename refuses an existing name and the move back would
    // fail.
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));

    ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA) "
                 "VALUES ('   9', 'V', 'R-1', 'pendiente', 1)");
    replica(1);
    const auto msgs = testsupport::op().prompts();
    ASSERT_EQ(msgs.size(), 2u);
    EXPECT_EQ(msgs[0].title, "Aviso al operador");
    EXPECT_EQ(msgs[0].text, "No se pudo conectar al Punto de ventas PUNTO 0001");
    EXPECT_EQ(msgs[1].text, "No se pudo conectar al Punto de ventas PUNTO 0002");
    // The mask 0x70 keeps the icon bits of the message style and leaves out the buttons.
    EXPECT_EQ(msgs[1].style & 0x70, int(Msg::Information));
    // One row waits for each point, and each point also has its own PEND_PRECIOS mark, hence 2 in
    // both sums.
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION WHERE TIPO = 'F'").toInt(), 2);
    EXPECT_EQ(leeLocal("SELECT SUM(PEND_PRECIOS) FROM V_TA_TPV").toInt(), 2);

    // Back: the next call (another row) delivers the waiting one first, as
    // the local row is now.
    ASSERT_TRUE(QFile::rename(archivo + ".fuera", archivo));
    ejecutaLocal("UPDATE V_TA_TPV SET Server = " + DB_Dll::Comillas(b.servidor) + " WHERE CODIGO = '0002'");
    // The name changes with no call to replicate it. If a target then shows "entregada" and not
    // "pendiente", the row was read at delivery and not when it was queued.
    ejecutaLocal("UPDATE V_MA_PRECIOS SET NOMBRE = 'entregada' " + kClave);
    ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA) "
                 "VALUES ('   9', 'V', 'R-2', 'nueva', 0)");
    testsupport::op().clear();
    // The call names only R-2, so R-1 can reach the targets only from the pending work.
    replica(1, "'R-2'");
    EXPECT_TRUE(testsupport::op().prompts().empty());
    for (const BaseCopiada& t : {a, b}) {
        EXPECT_EQ(fila(t).section('|', 0, 0), "entregada") << t.nombre.toStdString();
        EXPECT_EQ(leeEn(t, "SELECT NOMBRE FROM V_MA_PRECIOS WHERE IDARTICULO = 'R-2'").toString(), "nueva");
    }
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
}

}  // namespace

namespace {

using namespace repltest;
using ModGruposEmp::ActualizaGEmpresas;

// A shared draft of an item whose code holds "WHERE ", sent with the
// condition the item save writes, and the price row after it: both arrive.
TEST_F(FilaGrupo, AWordWhereInsideACodeIsPartOfTheValue)
{
    const BaseCopiada a = base(Engine::SQLite, "PDV_A");
    ASSERT_FALSE(HasFailure());
    punto("0001", a);
    // Cutting a condition at its first "WHERE " would split this value and leave "1'" as the start
    // of the condition.
    const QString codigo = "'SOMEWHERE 1'";
    ejecutaLocal("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, PRECIO1) VALUES "
                 "('   9', 'V', " + codigo + ", 'BORRADOR', 12.5)");
    ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE) VALUES ('   9', 'V', " + codigo
                 + ", 'LISTA')");
    QString tabla = "V_MA_PRECIOS_BORRADOR";
    // No key values here: the ready condition alone names the row, without a leading WHERE and
    // with mixed case and spacing.
    ActualizaGEmpresas(tabla, 1, "", "", "", "", "", "",
                       " IDARTICULO = " + codigo + " AND TIPOLISTA = 'V' and idlista ='   9'", QString(), true);
    tabla = "V_MA_PRECIOS";
    ActualizaGEmpresas(tabla, 1, "'   9'", "'V'", codigo, "", "", "", "");
    EXPECT_EQ(leeEn(a, "SELECT PRECIO1 FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = " + codigo).toDouble(), 12.5);
    EXPECT_EQ(leeEn(a, "SELECT NOMBRE FROM V_MA_PRECIOS WHERE IDARTICULO = " + codigo).toString(), "LISTA");
    // A statement the point had refused would have left its row here, so zero confirms both
    // deliveries.
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

}  // namespace
