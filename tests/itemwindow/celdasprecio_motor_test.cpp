// The fields of a sale-grid row handed to the save, written to the price
// row on both engines: an amount typed with a decimal comma, a date typed
// day first, an empty date as a null.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>

#include "../data/dbtest_util.h"
#include "data/modglobal_sentencias.h"
#include "item/celdasprecio.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

// Each test runs once per engine, on a template database holding one price row for item C45. The
// test follows a cell's text through the save: UpdateaCampo turns title and text into a column,
// value and delimiter, the pairs gather in gCamposValores, ArmaSentencia makes statements of them,
// and the row is read back.
class CeldasPrecioMotor : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Here the comma is the decimal sign and the dot groups thousands, so "1.234,5" means
        // 1234.5.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("CELDAS45"));
        // If the template was skipped or failed to open, no session or SQL is tried; TearDown
        // still runs.
        RETURN_IF_SKIPPED_OR_FAILED();
        preparaSesion(QString());
        ejecuta("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = 'C45'");
        // The row starts with an offer end date, so the null expected at the end can only come
        // from the save.
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, UTILIDAD, PRECIO3, FhOfertaHasta) "
                "VALUES ('   1', 'V', 'C45', 'L', 1, 1, '2020-01-01T00:00:00')");
    }
    void TearDown() override
    {
        terminaSesion();
        ModGlobal::liberarConexiones();
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, CeldasPrecioMotor, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(CeldasPrecioMotor, LaFilaDePrecioRecibeLosValores)
{
    // A class title stands for a price column by its position: "Minorista" is third, hence
    // PRECIO3. The other five names stay empty.
    const std::array<QString, 8> clases = {"Lista", "Mayorista", "Minorista"};
    const std::pair<const char*, const char*> celdas[] = {
        {"MK REAL", "25,5"}, {"Minorista", "1.234,5"}, {"Oferta_Desde", "05/03/2025"}, {"Oferta_Hasta", ""}};
    // True for the first field only; the later ones join the same list.
    bool prim = true;
    for (const auto& [titulo, texto] : celdas) {
        const CeldasPrecio::Resultado r = CeldasPrecio::UpdateaCampo(titulo, texto, clases);
        // Without a column for the title, par is empty and must not be dereferenced below.
        ASSERT_TRUE(r.par) << titulo;
        ModGlobal::AgregaCampoValor(r.par->columna, r.par->valor, r.par->delimitador, prim);
        prim = false;
    }
    QStringList script;
    QString condicion = QStringLiteral("IDARTICULO = 'C45'");
    ModGlobal::ArmaSentencia(ModGlobal::gCamposValores, script, QStringLiteral("V_MA_PRECIOS"), true, condicion);
    for (const QString& s : script)
        if (!s.trimmed().isEmpty())
            ejecuta(s);
    EXPECT_DOUBLE_EQ(valor("SELECT UTILIDAD FROM V_MA_PRECIOS WHERE IDARTICULO = 'C45'").toDouble(), 25.5);
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO3 FROM V_MA_PRECIOS WHERE IDARTICULO = 'C45'").toDouble(), 1234.5);
    EXPECT_EQ(valor("SELECT FhOfertaDesde FROM V_MA_PRECIOS WHERE IDARTICULO = 'C45'").toDateTime().date(),
              QDate(2025, 3, 5));
    EXPECT_TRUE(valor("SELECT FhOfertaHasta FROM V_MA_PRECIOS WHERE IDARTICULO = 'C45'").isNull());
}

}  // namespace
