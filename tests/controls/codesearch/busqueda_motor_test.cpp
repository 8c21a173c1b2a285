/*
 * Runs the search box against a database of each engine in dbtest::kMotores and checks which rows
 * a typed text lists, which code a chosen row gives and how stored settings switch searching off.
 * A test starts with a new box connected to the base of its engine. For a search, the table is
 * chosen first, then the text goes into the box, and the rows are read once the search has ended.
 * The tests of settings skip the list and ask the box directly.
 */
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <tuple>
#include <vector>

#include "controls/codesearch/busquedacodigo.h"
#include "data/modglobal_db.h"
#include "fixture.h"
#include "testsupport.h"

namespace {

class BusquedaMotor : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        cs = busqfx::base(GetParam());
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(cs.isEmpty());
        caja = std::make_unique<BusquedaCodigo>();
        caja->setGConnString(cs);
        testsupport::op().clear();
    }
    QStringList filas() const
    {
        QStringList r;
        for (int i = 0; i < caja->LstBusqueda()->count(); ++i)
            r << caja->LstBusqueda()->item(i)->data(Qt::UserRole + 1).toString();
        return r;
    }
    // Types `texto` as the operator would and returns the rows listed.
    QStringList busca(const QString& tabla, const QString& texto)
    {
        // The table is passed to the box nowhere else, so this call both answers whether it can be
        // searched and sets what the next text searches.
        EXPECT_TRUE(caja->BusquedaDisponible(tabla));
        caja->TxtBusqueda()->setText(texto);
        // The search runs on another thread. lista() waits for its answer, and without it filas()
        // could read the rows of the previous text.
        busqfx::lista(caja.get());
        return filas();
    }
    QString cs;
    std::unique_ptr<BusquedaCodigo> caja;
};

TEST_P(BusquedaMotor, PalabrasEnOrdenYTextoDelOperador)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // Every key of a text typed into the same box, one or two characters
    // and words with a blank included (the scan answers those).
    const QStringList bebidas{"BEBIDAS CON ALCOHOL", "BEBIDAS SIN ALCOHOL"};
    const QStringList tornillo{"TORNILLO LARGO"};
    // The words may match inside a word: "beb co" still lists BEBIDAS SIN ALCOHOL, because ALCOHOL
    // contains "co", and only "beb con" leaves one row. "12" finds both articles through their
    // codes, 123 and ABCDEFGHIJ0123456789.
    const std::vector<std::tuple<const char*, const char*, QStringList>> pasos = {
        {"V_TA_Rubros", "b", bebidas},        {"V_TA_Rubros", "be", bebidas},
        {"V_TA_Rubros", "beb", bebidas},      {"V_TA_Rubros", "beb ", bebidas},
        {"V_TA_Rubros", "beb c", bebidas},    {"V_TA_Rubros", "beb co", bebidas},
        {"V_TA_Rubros", "beb con", {"BEBIDAS CON ALCOHOL"}},
        {"V_TARMENO", "t", {"TORNILLO LARGO", "TUERCA"}},
        {"V_TARMENO", "to", tornillo},        {"V_TARMENO", "tor", tornillo},
        {"V_TARMENO", "tor ", tornillo},      {"V_TARMENO", "tor l", tornillo},
        {"V_TARMENO", "tor la", tornillo},    {"V_TARMENO", "tor lar", tornillo},
        {"V_TARMENO", "u", {"TUERCA"}},       {"V_TARMENO", "12", {"TORNILLO LARGO", "TUERCA"}},
    };
    for (const auto& [tabla, texto, esperadas] : pasos)
        EXPECT_EQ(busca(tabla, texto), esperadas) << tabla << " \"" << texto << '"';
    // The quote, % and _ must be searched as plain characters. Taken as SQL, the quote would end
    // the literal, and the two wildcards would list rows instead of none.
    EXPECT_TRUE(busca("V_TA_Rubros", "d'a").isEmpty());
    EXPECT_TRUE(busca("V_TA_Rubros", "%").isEmpty());
    EXPECT_TRUE(busca("V_TA_Rubros", "_").isEmpty());
    EXPECT_TRUE(testsupport::op().prompts().empty());
    // Typing in the box does not write Buscar, which belongs to the caller.
    EXPECT_TRUE(caja->Buscar.isEmpty());
}

TEST_P(BusquedaMotor, CodigosLargosYAlineados)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    // Suspended items are not offered.
    EXPECT_EQ(busca("V_TARMENO", "tuerca"), QStringList{"TUERCA"});
    caja->LstBusqueda()->setCurrentRow(0);
    // ObtieneCodigo() works on the current row, so the row is selected first. The code must come
    // without padding, and the one below with its 20 characters uncut.
    caja->ObtieneCodigo(false);
    EXPECT_EQ(caja->codigo, "123");

    EXPECT_EQ(busca("V_TARMENO", "tornillo"), QStringList{"TORNILLO LARGO"});
    caja->LstBusqueda()->setCurrentRow(0);
    caja->ObtieneCodigo(false);
    EXPECT_EQ(caja->codigo, "ABCDEFGHIJ0123456789");
}

TEST_P(BusquedaMotor, AjustesPorProcedimiento)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    caja->AbrirConexion();
    ASSERT_TRUE(caja->conectado());
    QString aux = "x";
    // A single blank is expected here but empty text for the next key, so callers can tell the two
    // results apart. The starting "x" shows that aux is overwritten even then.
    EXPECT_EQ(caja->sp_Cfg("NoExiste", aux), " ");
    EXPECT_EQ(aux, "");
    EXPECT_EQ(caja->sp_Cfg("ClaveNula", aux), "");
    EXPECT_EQ(caja->sp_Cfg("Mensaje_Bienvenida", aux), "Hola");
    EXPECT_EQ(caja->sp_Cfg("OtraClave", aux), "");
    EXPECT_EQ(aux, "Hola");
}

INSTANTIATE_TEST_SUITE_P(Motores, BusquedaMotor, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace

namespace {

TEST_P(BusquedaMotor, InterruptoresDeLaBusqueda)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    struct Caso {
        const char* clave;
        const char* valor;
        bool rubros;
        bool articulos;
    };
    // "si" in either case switches off, while "S" and "1" leave the search on. The first key
    // closes both tables, the one ending in Art only V_TARMENO.
    const Caso casos[] = {
        {"DeshabilitaBusquedaCodigo", "si", false, false},
        {"DeshabilitaBusquedaCodigo", "S", true, true},
        {"DeshabilitaBusquedaCodigo", "1", true, true},
        {"DeshabilitaBusquedaCodigoArt", "SI", true, false},
    };
    AdoConnection cn;
    cn.Open(cs);
    for (const Caso& c : casos) {
        cn.Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('%1', 'DATOS', '%2')")
                       .arg(c.clave, c.valor));
        // A new box for each case, so that no setting read by an earlier one carries over.
        BusquedaCodigo nueva;
        nueva.setGConnString(cs);
        EXPECT_EQ(nueva.BusquedaDisponible("V_TA_Rubros"), c.rubros) << c.clave << " " << c.valor;
        EXPECT_EQ(nueva.BusquedaDisponible("V_TARMENO"), c.articulos) << c.clave << " " << c.valor;
        // The pattern covers both keys, so the next case starts with neither stored.
        cn.Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'DeshabilitaBusqueda%'"));
    }
}

}  // namespace
