// The usual storage positions of an item, on both engines, as a table of
// calls over one set of positions.

#include <gtest/gtest.h>

#include "../core/cfg_fixture.h"
#include "core/modglobal_cfg.h"
#include "platform/utilidades.h"
#include "replication/posiciones.h"

namespace {

// Each test runs once per database engine against a real table of positions. SetUp opens the
// database, writes the family level widths, three items and fourteen positions, and the tests then
// call BuscaPosicionArticulo on them. The deposit and the list are passed in and read back after
// the call, so both are checked as results. The operator's prompts are shared state, cleared
// before each test, so an error dialog raised during a lookup shows up as a prompt.
class Posiciones : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("POSICIONES"));
        // Three family levels of two characters each: 010203 yields the prefixes 01, 0102 and
        // 010203, which the A-FAM rows below carry.
        for (int k = 1; k <= 3; ++k)
            cfgtest::fila(QStringLiteral("FLIA_NIVEL") + QString::number(k), QStringLiteral("2"));
        // Comes after the level rows are written, so that widths read earlier cannot stand in for
        // them.
        ModGlobal::LiberaCacheCfg();
        exec("DELETE FROM MA_POSICIONES");
        articulo("101", "010203", "T1", "R1");
        articulo("102", "", "", "");
        articulo("103", "09", "T9", "R9");
        // Positions must hold the item code in the same 25-wide form that articulo() stores, or
        // they would not match the item.
        const QString a = DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("101"), 25));
        posicion("'A-ITEM'", "'   1'", a, "NULL", "NULL", "NULL", 2);
        posicion("'A-FAM3'", "'   1'", "NULL", "'010203'", "NULL", "NULL", 1);
        posicion("'A-FAM1'", "'   1'", "NULL", "'01'", "NULL", "NULL", 1);
        // Order 9 against 1 for A-FAM1, yet expected before it: the deeper family level outranks
        // ordeningreso.
        posicion("'A-FAM2'", "'   1'", "NULL", "'0102'", "NULL", "NULL", 9);
        posicion("'A-TIPO'", "'   1'", "NULL", "NULL", "'T1'", "NULL", 0);
        posicion("'A-RUB'", "'   1'", "NULL", "NULL", "NULL", "'R1'", 0);
        // Matches item 101 by code and by family, and is expected once, among the item's own
        // positions after A-ITEM (3 after 2).
        posicion("'A-BOTH'", "'   1'", a, "'010203'", "NULL", "NULL", 3);
        posicion("'A-OTRO'", "'   2'", a, "NULL", "NULL", "NULL", 0);
        posicion("'VACIO'", "'   1'", "NULL", "''", "NULL", "NULL", 0);
        // L-3 goes in before L-2 with the same order 2, so the expected L-2, L-3 comes from the
        // identifier and not from insertion.
        posicion("'L-3'", "'   1'", "NULL", "NULL", "NULL", "NULL", 2);
        posicion("'L-2'", "'   1'", "NULL", "NULL", "NULL", "NULL", 2);
        posicion("'L-1'", "'   1'", "NULL", "NULL", "NULL", "NULL", 1);
        // Its order 0 would put it ahead of L-1; TITULO 1 keeps it out of the free positions.
        posicion("'L-T'", "'   1'", "NULL", "NULL", "NULL", "NULL", 0, 1);
        posicion("'L-OTRO'", "'   2'", "NULL", "NULL", "NULL", "NULL", 0);
    }
    void TearDown() override
    {
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void exec(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    static void articulo(const char* id, const char* familia, const char* tipo, const char* rubro)
    {
        exec(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IdFamilia, IDTIPO, IDRUBRO) VALUES "
                            "(%1, 'X', %2, %3, %4)")
                 .arg(DB_Dll::Comillas(Utilidades::FormateaCodigo(QLatin1String(id), 25)), DB_Dll::Comillas(QLatin1String(familia)),
                      DB_Dll::Comillas(QLatin1String(tipo)), DB_Dll::Comillas(QLatin1String(rubro))));
    }
    // Text arguments are ready-made SQL literals, quotes included, so that NULL can be passed;
    // articulo() takes plain values and quotes them itself.
    static void posicion(const char* id, const char* dep, const QString& art, const char* fam, const char* tipo,
                         const char* rubro, int orden, int titulo = 0)
    {
        // The six texts are filled in together; orden then takes %7, the lowest marker left, and
        // titulo %8, so those two calls cannot be swapped.
        exec(QStringLiteral("INSERT INTO MA_POSICIONES (IDPOSICION, IdDeposito, IdArticulo, IdFamilia, IdTipo, "
                            "IdRubro, ordeningreso, TITULO) VALUES (%1, %2, %3, %4, %5, %6, %7, %8)")
                 .arg(QLatin1String(id), QLatin1String(dep), art, QLatin1String(fam), QLatin1String(tipo),
                      QLatin1String(rubro))
                 .arg(orden)
                 .arg(titulo));
    }
};

TEST_P(Posiciones, ReuneLasPosicionesDelArticuloYSusClasificaciones)
{
    struct Caso {
        const char* nombre;
        QString codigo, deposito, excluida;
        QString lista;          // elements joined by ","
        QString depositoFinal;
    } casos[] = {
        {"articulo, familia de tercer nivel y sus padres, tipo y rubro", " 101 ", "1", "",
         "A-ITEM,A-BOTH,A-FAM3,A-FAM2,A-FAM1,A-TIPO,A-RUB,", "   1"},
        {"la excluida nunca, comparada exacta", "101", "   1", "A-FAM3", "A-ITEM,A-BOTH,A-FAM2,A-FAM1,A-TIPO,A-RUB,",
         "   1"},
        {"la excluida en otra caja no excluye", "101", "1", "a-item",
         "A-ITEM,A-BOTH,A-FAM3,A-FAM2,A-FAM1,A-TIPO,A-RUB,", "   1"},
        {"otro deposito", "101", "2", "", "A-OTRO,", "   2"},
        {"familia, tipo y rubro en blanco", "102", "1", "", "VACIO,", "   1"},
        {"sin asignadas: las libres en orden", "103", "1", "", "L-1,L-2,L-3,", "   1"},
        {"libres sin la excluida", "103", "1", "L-2", "L-1,L-3,", "   1"},
        {"articulo desconocido, deposito de la primera fila", "999", "", "", "", "   1"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QString deposito = c.deposito;
        // Starts with a leftover element to prove that the call replaces the list instead of
        // adding to it.
        QStringList lista{QStringLiteral("basura")};
        RT_ARTICULOS::BuscaPosicionArticulo(c.codigo, deposito, lista, c.excluida);
        // The trailing comma in the expected texts is the empty element that closes the list:
        // A-OTRO and "" join as "A-OTRO,".
        EXPECT_EQ(lista.join(u','), c.lista);
        // The deposit comes back padded to four characters, "1" as "   1"; an empty one takes the
        // deposit of the first position row.
        EXPECT_EQ(deposito, c.depositoFinal);
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // Apostrophes in the item's own values reach the statements quoted.
    articulo("104", "0'", "T'", "R'");
    // The literal '0''' is the two characters 0', exactly one family level wide, so Q-1 matches
    // item 104 at the first level.
    posicion("'Q-1'", "'   1'", "NULL", "'0'''", "NULL", "NULL", 0);
    QString deposito = QStringLiteral("1");
    QStringList lista;
    RT_ARTICULOS::BuscaPosicionArticulo(QStringLiteral("104"), deposito, lista, QString());
    EXPECT_EQ(lista, (QStringList{"Q-1", ""}));
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // With no rows there is no deposit to take, so it stays empty, and the list, still holding Q-1
    // from the call before, must shrink to the single empty element.
    exec("DELETE FROM MA_POSICIONES");
    deposito.clear();
    RT_ARTICULOS::BuscaPosicionArticulo(QStringLiteral("101"), deposito, lista, QString());
    EXPECT_EQ(lista, QStringList{QString()});
    EXPECT_EQ(deposito, QString());
}

// A failing statement goes to the error dialog; leaving keeps what was
// gathered.
TEST_P(Posiciones, UnErrorAbandonadoDejaLoReunido)
{
    exec("DROP TABLE MA_POSICIONES");
    // The answer has to be queued before the call, since the dialog is answered while the lookup
    // runs.
    testsupport::op().pushAnswer(Msg::Abort);
    QString deposito;
    QStringList lista;
    RT_ARTICULOS::BuscaPosicionArticulo(QStringLiteral("101"), deposito, lista, QString());
    // Fatal on purpose: the next line reads the first prompt, which must exist.
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith("Ha ocurrido el Siguiente Error"));
    // Even when abandoned, the lookup closes the list with its empty element.
    EXPECT_EQ(lista, QStringList{QString()});
    EXPECT_EQ(deposito, QString());
}

INSTANTIATE_TEST_SUITE_P(Motores, Posiciones, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

}  // namespace
