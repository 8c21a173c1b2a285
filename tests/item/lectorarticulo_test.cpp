// The satellite rows of an item read on each engine, with a fixed number of
// statements whatever the number of rows.

#include <gtest/gtest.h>
#include <QSqlDriver>
#include <sqlite3.h>
#include <string_view>

#include "../data/engine_util.h"
#include "data/db_dll.h"
#include "item/lectorarticulo.h"
#include "item/presentacionarticulo.h"
#include "plantilla.h"

namespace {

using namespace PresentacionArticulo;

const QString kCompuesto = QStringLiteral("                      900");   // item 900 in stored form

// Runs each TEST_P on every engine of the suite, against a copy of the template database that
// SetUp makes and fills. The tests may therefore alter tables and settings without touching the
// template.
class Lector : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            // Leaves SetUp with a skip when there is no PostgreSQL server to use, before a copy is
            // asked for.
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(GetParam(), QStringLiteral("LECTOR"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        dbtest::abrir(db_, dbtest::BaseNueva{GetParam(), c.servidor, c.nombre});
        // A fatal failure or skip inside abrir only leaves abrir itself, so SetUp has to check for
        // it and return before it uses the connection.
        RETURN_IF_SKIPPED_OR_FAILED();
        db_.SinMensajes = true;
        // A composite item, its supplies (two items, one with an apostrophe
        // in its code) and the rows that hang from it.
        for (const QString& s : {
                 // Category C9 and task T7 are referred to by the item but get no catalogue row
                 // here, which gives the tests their missing descriptions and costs. The
                 // categories go in as C2, C1, C9 so that sorted output differs from insertion
                 // order. The doubled apostrophe in O''BRIEN is SQL quoting; the stored code is
                 // O'BRIEN.
                 QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO) VALUES ('%1', 'COMPUESTO', 0)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO) VALUES ('                      901', 'HARINA', 10.5)"),
                 QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO) VALUES ('O''BRIEN', 'SAL', 2)"),
                 QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ('%1', '                      901', '   2', 1.5)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ('%1', 'O''BRIEN', '   1', 3)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, Descripcion) VALUES ('C1', 'PARRILLA')"),
                 QStringLiteral("INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, Descripcion) VALUES ('C2', 'OFERTAS')"),
                 QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('%1', 'C2')").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('%1', 'C1')").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('%1', 'C9')").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('T1', 'ARMADO', 1200)"),
                 QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) VALUES ('%1', 'T1', 'ARMADO FINO', 15, 30)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) VALUES ('%1', 'T7', 'SIN CATALOGO', 10, NULL)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ('%1', '   2', '   1', 2.5)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ('%1', '   1', '   3', 12)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('%1', '   1', 5, 10)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('%1', '   2', 3, 8)").arg(kCompuesto),
                 QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('%1', '   3', NULL, NULL)").arg(kCompuesto),
             })
            db_.gCnn().Execute(s);
    }
    // GoogleTest calls TearDown even when SetUp failed or skipped, so Close can also meet a
    // connection that was never opened.
    void TearDown() override { db_.gCnn().Close(); }
    DB_Dll db_;
};

TEST_P(Lector, LeeCadaClaseDeFila)
{
    LectorArticulo lector(db_);
    const FichaArticulo f = lector.Lee(QStringLiteral("900"));   // the typed code, not the stored form
    EXPECT_EQ(f.idArticulo, kCompuesto);

    ASSERT_EQ(f.insumos.size(), 2u);
    // The last column is quantity times cost with two decimals: 1.5 x 10.5 gives "15,75" and 3 x 2
    // gives "6,00". The quantity itself is not padded to two decimals and stays "1,5".
    const std::vector<FilaGrilla> insumos = FilasInsumos(f.insumos, 2);
    // Shown trimmed, as every code box shows its code.
    EXPECT_EQ(insumos[0], (FilaGrilla{QStringLiteral("901"), QStringLiteral("HARINA"), QStringLiteral("2"),
                                      QStringLiteral("1,5"), QStringLiteral("15,75")}));
    EXPECT_EQ(insumos[1][0], QStringLiteral("O'BRIEN"));
    EXPECT_EQ(insumos[1][4], QStringLiteral("6,00"));

    // Categories with their descriptions in key order; a code the catalogue
    // lacks adds ", " alone.
    const Categorias c = MuestraCategorias(f.categorias);
    EXPECT_EQ(c.texto, QStringLiteral("PARRILLA, OFERTAS, , "));
    // The codes keep their padding to four characters and stand between two empty entries, so the
    // first real code is at index 1, not 0.
    EXPECT_EQ(c.codigos, (QStringList{"", "C1  ", "C2  ", "C9  ", ""}));

    // Tasks keep the item's own text; the cost comes from the catalogue.
    const std::vector<FilaGrilla> tareas = FilasTareas(f.tareas, 2);
    ASSERT_EQ(tareas.size(), 2u);
    // The time is turned into hours and rounded to four decimals before it is multiplied: 15 min
    // 30 s is 0,2583 hours, and 0,2583 x 1200 gives 309,96. Multiplying the unrounded time would
    // give 310,00.
    EXPECT_EQ(tareas[0], (FilaGrilla{QStringLiteral("T1"), QStringLiteral("ARMADO FINO"), QStringLiteral("15"),
                                     QStringLiteral("30"), QStringLiteral("309,96")}));
    EXPECT_EQ(tareas[1][1], QStringLiteral("SIN CATALOGO"));
    // A task without a catalogue row has no known cost, so the cell stays empty instead of showing
    // zero. Its NULL seconds must not stop the row from being listed.
    EXPECT_EQ(tareas[1][4], QString());

    // Coefficients matched in memory: direct 2.5 for unit 2, reverse 12 for unit 3.
    UnidadesCoeficiente u;
    // The item's own unit is 1. These codes are unpadded while the rows hold them as "   1" or "
    // 2", so the match has to ignore the blanks.
    u.articulo = QStringLiteral("1");
    u.unidades = {QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")};
    u.barras = {QStringLiteral("2"), QStringLiteral("3"), QString(), QString()};
    const Coeficientes k = CalculaCoeficientes(f.equivalencias, u);
    // Unit 2 has a row towards unit 1 and takes its 2.5 as it is. Unit 3 only has the row from 1
    // to 3, so it takes the inverse, 1 / 12 = 0,0833. Unit 4 has no row and falls back to 1.
    EXPECT_EQ(k.unidades, (std::array<QString, 3>{"2,5", "0,0833", "1"}));
    // Bar code units use the direct row only: unit 3, which got the inverse above, stays empty
    // here, and so do the blank units.
    EXPECT_EQ(k.barras, (std::array<QString, 4>{"2,5", "", "", ""}));

    // Depot sums, a row with null levels counting as nothing.
    EXPECT_EQ(f.filasDeposito, 3);
    // The minimums add up to 5 + 3 = 8 and the maximums to 10 + 8 = 18. The third depot has NULL
    // in both, so it raises the row count but not the sums.
    const auto n = NivelesDepositos(f);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->puntoPedido, QStringLiteral("8"));
    EXPECT_EQ(n->puntoMaximo, QStringLiteral("18"));
}

TEST_P(Lector, ArticuloSinFilasYCodigoConApostrofe)
{
    LectorArticulo lector(db_);
    // If the apostrophes ended the SQL literal, the OR part would be true for every row. The empty
    // results show that the whole text was compared as one code.
    const FichaArticulo f = lector.Lee(QStringLiteral("X' OR '1'='1"));
    EXPECT_TRUE(f.insumos.empty());
    EXPECT_TRUE(f.categorias.empty());
    EXPECT_TRUE(f.tareas.empty());
    EXPECT_TRUE(f.equivalencias.empty());
    EXPECT_EQ(f.filasDeposito, 0);
    // Without depot rows there is no value at all, which a caller can tell apart from levels that
    // add up to zero.
    EXPECT_FALSE(NivelesDepositos(f));
    // An item without categories still gives one empty code, so the list of codes is not empty
    // even when the categories are.
    EXPECT_EQ(MuestraCategorias(f.categorias).codigos, QStringList{QString()});
    // The five statements go out even though none of them finds a row; an empty result does not
    // cut the reading short.
    EXPECT_EQ(lector.sentenciasEnviadas(), 5);
}

// The demo's composite item, as the item window shows it.
TEST_P(Lector, ArticuloCompuestoDeLaDemo)
{
    // Reads an item that comes with the template, not with SetUp, so these figures change if the
    // demo data of the template changes.
    LectorArticulo lector(db_);
    const FichaArticulo f = lector.Lee(QStringLiteral("COMBO-ASADO"));
    EXPECT_EQ(f.insumos.size(), 4u);
    const std::vector<FilaGrilla> tareas = FilasTareas(f.tareas, 2);
    ASSERT_EQ(tareas.size(), 2u);
    EXPECT_EQ(tareas[0][4], QStringLiteral("300,00"));   // 15 minutes of 1200 an hour
    // Rounding the hours first shows here as well: 0,0917 x 900 is 82,53, while the unrounded time
    // would give 82,50.
    EXPECT_EQ(tareas[1][4], QStringLiteral("82,53"));    // 5 min 30 s of 900: 0,0917 hours
    EXPECT_EQ(MuestraCategorias(f.categorias).texto, QStringLiteral("PARRILLA, PROMOCIONES, "));
    UnidadesCoeficiente u;
    u.articulo = QStringLiteral("1");
    u.unidades = {QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("3")};
    // Unit 1 is the item's own unit and gives 1; the other two follow the direct and the inverse
    // rule, as in the first test.
    EXPECT_EQ(CalculaCoeficientes(f.equivalencias, u).unidades, (std::array<QString, 3>{"2,5", "1", "0,0833"}));
    const auto n = NivelesDepositos(f);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->puntoPedido + QLatin1Char('/') + n->puntoMaximo, QStringLiteral("8/18"));
}

TEST_P(Lector, MonedasYTalles)
{
    // Currencies by code, names in capitals.
    db_.gCnn().Execute(QStringLiteral("INSERT INTO TA_MONEDAS (Codigo, Descripcion) VALUES ('   5', ' euros ')"));
    const ListaMonedas m = CargaMonedas(db_);
    EXPECT_EQ(m.nombres, (QStringList{"PESOS", "DOLARES", "EUROS"}));
    // Takes the number of the currency and gives its position from zero: code 5 is third in the
    // list, so 2.
    EXPECT_EQ(IndiceMoneda(5, m.codigos), 2);
    // Goes the other way, from a position to a code: position 1 is DOLARES, code 2. The result has
    // a single leading blank, not the four-character padding of the table.
    EXPECT_EQ(MonedaOriginal(1, m.codigos), QStringLiteral(" 2"));

    // Sizes untrimmed; no colour row leaves the colours alone.
    db_.gCnn().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('TallesHabilitados', 'ColoresHabilitados')"));
    db_.gCnn().Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TallesHabilitados', 'DATOS', 'S, M,L,')"));
    const ListasTalles t = CargaTallesColores(db_);
    ASSERT_TRUE(t.talles);
    // The text is cut at each comma and nothing is trimmed: "S, M,L," gives "S", " M", "L" and,
    // after the last comma, an empty entry.
    EXPECT_EQ(*t.talles, (QStringList{"S", " M", "L", ""}));
    // No value, as opposed to an empty list, is how a missing setting is reported.
    EXPECT_FALSE(t.colores);
}

TEST_P(Lector, CamposPersonalizados)
{
    AdoConnection& cn = db_.gCnn();
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = '%1'").arg(kCompuesto), &cn);
    // The demo's one custom column, empty for this item.
    const std::vector<CampoPersonalizado> demo = Personalizados(rs, true);
    ASSERT_EQ(demo.size(), 1u);
    EXPECT_EQ(demo[0].nombre.compare(QStringLiteral("Temporada"), Qt::CaseInsensitive), 0);
    EXPECT_EQ(demo[0].valor, QString());

    // The columns of a record are those its statement had when opened, so it is closed before the
    // table changes and opened again to see the new columns.
    rs.Close();
    cn.Execute(QStringLiteral("ALTER TABLE V_TARMENO ADD P_Color varchar(20) NULL"));
    // The small p is deliberate test data: the prefix has to be recognised in either case, and the
    // name is then given without it.
    cn.Execute(QStringLiteral("ALTER TABLE V_TARMENO ADD p_Origen varchar(20) NULL"));
    cn.Execute(QStringLiteral("ALTER TABLE V_TARMENO ADD P_Importado bit NULL"));
    cn.Execute(QStringLiteral("UPDATE V_TARMENO SET P_Color = 'ROJO', P_Importado = 1 WHERE IDARTICULO = '%1'").arg(kCompuesto));
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = '%1'").arg(kCompuesto), &cn);
    const std::vector<CampoPersonalizado> todos = Personalizados(rs, true);
    // Four are the demo's own column and the three just added. They come in table order, which is
    // why Temporada is first and the others are copied from the second on.
    ASSERT_EQ(todos.size(), 4u);
    EXPECT_EQ(todos[0].nombre.compare(QStringLiteral("Temporada"), Qt::CaseInsensitive), 0);
    const std::vector<CampoPersonalizado> c(todos.begin() + 1, todos.end());
    // PostgreSQL reports the names of columns outside the built-in schema in
    // small letters.
    const Qt::CaseSensitivity cs = GetParam() == Engine::PostgreSQL ? Qt::CaseInsensitive : Qt::CaseSensitive;
    EXPECT_EQ(c[0].nombre.compare(QStringLiteral("Color"), cs), 0) << c[0].nombre.toStdString();
    EXPECT_EQ(c[0].valor, QStringLiteral("ROJO"));
    EXPECT_EQ(c[1].nombre.compare(QStringLiteral("Origen"), cs), 0) << c[1].nombre.toStdString();
    EXPECT_EQ(c[1].valor, QString());
    // A bit column must read as "1" on each engine, whatever type the engine uses to hold it.
    EXPECT_EQ(c[2].valor, QStringLiteral("1"));
    // Names only (the window's set-up), and a record without a row.
    EXPECT_EQ(Personalizados(rs, false)[0].valor, QString());
    rs.Close();
    // The condition is never true, so the record has columns but no row; the four names must still
    // come out without a value being read.
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE 1 = 0"), &cn);
    EXPECT_EQ(Personalizados(rs, true).size(), 4u);
}

INSTANTIATE_TEST_SUITE_P(Motores, Lector, dbtest::kMotores, dbtest::nombreMotor);

// The statements that reach the engine, counted by the engine itself: the
// same for an item with one row of each kind as for one with many.
int sentenciasDelMotor(DB_Dll& db, const QString& codigo)
{
    // The Qt driver hands out its sqlite3 pointer inside a QVariant, so data() points to that
    // pointer and is dereferenced once. This only works on an open SQLite connection.
    auto* h = *static_cast<sqlite3**>(db.gCnn().db().driver()->handle().data());
    int cuenta = 0;
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void* x) -> int {
            const char* sql = static_cast<const char*>(x);
            // SQLite also reports the statements of triggers, with a text that starts with "--".
            // Those are left out, so only the statements sent by the program are counted.
            if (sql && std::string_view(sql).substr(0, 2) != "--")
                ++*static_cast<int*>(ctx);
            return 0;
        },
        &cuenta);
    LectorArticulo lector(db);
    lector.Lee(codigo);
    // The hook holds the address of the local counter, so it has to be removed before this
    // function returns.
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return cuenta;
}

TEST(LectorSentencias, NoCrecenConLasFilas)
{
    QString error;
    const testsupport::BaseCopiada c = testsupport::basePlantilla(Engine::SQLite, QStringLiteral("LECTORN"), &error);
    ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
    DB_Dll db;
    dbtest::abrir(db, dbtest::BaseNueva{Engine::SQLite, c.servidor, c.nombre});
    auto ejecuta = [&](const QString& s) { db.gCnn().Execute(s); };
    // Creates an item with n rows in each of the five satellite tables, so two items can differ in
    // nothing but their number of rows.
    auto llena = [&](const QString& id, int n) {
        ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('%1', 'X')").arg(id));
        for (int i = 1; i <= n; ++i) {
            // Codes are padded on the left to four characters, as the tables hold them: 1 becomes
            // "   1" and 20 becomes "  20".
            const QString k = QString::number(i).rightJustified(4);
            ejecuta(QStringLiteral("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, CANTIDAD) VALUES ('%1', '%2', 1)")
                        .arg(id, QString::number(1000 + i).rightJustified(25)));
            ejecuta(QStringLiteral("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('%1', '%2')").arg(id, k));
            ejecuta(QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Minutos) VALUES ('%1', '%2', 5)").arg(id, k));
            ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ('%1', '%2', '   1', 2)")
                        .arg(id, k));
            ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO) VALUES ('%1', '%2', 1)").arg(id, k));
        }
    };
    llena(QStringLiteral("UNO"), 1);
    llena(QStringLiteral("VEINTE"), 20);
    const int uno = sentenciasDelMotor(db, QStringLiteral("UNO"));
    const int veinte = sentenciasDelMotor(db, QStringLiteral("VEINTE"));
    // Equality shows that the count does not depend on the rows. The two bounds after it fix the
    // count at exactly five, so a statement added for both items alike is noticed too.
    EXPECT_EQ(uno, veinte);
    EXPECT_LE(veinte, 5);
    EXPECT_GE(veinte, 5);
    db.gCnn().Close();
}

}  // namespace
