// The item core under the card's profile, without a window: the settings
// read at set-up and at each clearing, and the entry rules where the card
// differs from the item window.
#include <gtest/gtest.h>

#include <QHash>

#include "item/configventanaarticulo.h"
#include "item/entradaarticulo.h"
#include "item/perfilarticulo.h"
#include "item/presentacionarticulo.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

const PerfilArticulo& kFicha = PerfilArticulo::Ficha();
const PerfilArticulo& kVentana = PerfilArticulo::Ventana();

// A store of settings: a missing key reads as a single blank.
LectorCfg lector(const QHash<QString, QString>& guardado)
{
    return [guardado](const QString& clave) { return guardado.value(clave, QStringLiteral(" ")); };
}

TEST(PerfilFicha, SetUpSettings)
{
    const auto noGraba = [](const QString&, const QString&) {};
    struct Caso {
        const char* nombre;
        QHash<QString, QString> cfg;
        std::function<void(const ConfigCargaArticulo&)> comprueba;
    };
    const std::vector<Caso> casos{
        {"blank TIPOEAN gives five code digits", {{"TIPOEAN", " "}},
         [](const ConfigCargaArticulo& c) { EXPECT_EQ(c.DigitosCodigoPesable, 5); }},
        {"upper-case mask", {{"TIPOEAN", "2CCCCCTTTTTT0"}},
         [](const ConfigCargaArticulo& c) { EXPECT_EQ(c.DigitosCodigoPesable, 5); }},
        {"lower-case mask", {{"TIPOEAN", "cccc0tttttt"}},
         [](const ConfigCargaArticulo& c) { EXPECT_EQ(c.DigitosCodigoPesable, 4); }},
        {"blank class name", {{"NOM_PCLASE3", "   "}},
         [](const ConfigCargaArticulo& c) { EXPECT_EQ(c.NomPClase[2], "Clase 3"); }},
        {"class name keeps its blanks", {{"NOM_PCLASE3", " Minorista "}},
         [](const ConfigCargaArticulo& c) { EXPECT_EQ(c.NomPClase[2], " Minorista "); }},
        {"origin as identifier in lower case", {{"PROCEDENCIACOMOID", "si"}},
         [](const ConfigCargaArticulo& c) { EXPECT_TRUE(c.ProcedenciaComoId); }},
        {"supplier's list class has no default", {},
         [](const ConfigCargaArticulo& c) { EXPECT_EQ(c.ClaseListaProv, ""); }},
        {"class names with a cigarette class", {{"CLASEPRECIOCIGARRILLO", "7x"}, {"UsaMultilesMonedas", "Si"}},
         [](const ConfigCargaArticulo& c) {
             EXPECT_EQ(c.ClaseCigarrillo, 7);
             EXPECT_TRUE(c.UsaMultiplesMonedas);
         }},
    };
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        caso.comprueba(ConfigCargaArticulo::lee(lector(caso.cfg), noGraba, &kFicha));
    }
    // The item window keeps its own reading of the same keys.
    const ConfigCargaArticulo ventana =
        ConfigCargaArticulo::lee(lector({{"NOM_PCLASE3", " Minorista "}}), noGraba, &kVentana);
    EXPECT_EQ(ventana.NomPClase[2], "Minorista");
    EXPECT_EQ(ventana.ClaseListaProv, "1");
}

TEST(PerfilFicha, ClearingSettings)
{
    struct Caso {
        QHash<QString, QString> cfg;
        bool ocultaSerie;
        QString claseVenta;
        QString validaFamilia;
        QString nombre;
    };
    const std::vector<Caso> casos{
        {{{"UsaNroSerie", "no"}, {"ClasePrecioVenta", " "}}, true, "", "SI", QStringLiteral("Código")},
        {{{"UsaNroSerie", " NO"}, {"ClasePrecioVenta", "4"}, {"ValidaFamilia", " no "}, {"NombreArticulos", "CODIGO ART"}},
         false, "4", "no", "Codigo Art"},
    };
    for (const Caso& c : casos) {
        const ConfigInicioArticulo i = ConfigInicioArticulo::lee(lector(c.cfg), &kFicha);
        EXPECT_EQ(i.OcultaSerie, c.ocultaSerie);
        EXPECT_EQ(i.ClaseVenta, c.claseVenta);
        EXPECT_EQ(i.ValidaFamilia, c.validaFamilia);
        EXPECT_EQ(i.NombreArticulos, c.nombre);
    }
}

TEST(PerfilFicha, EntryRules)
{
    EXPECT_EQ(EntradaArticulo::TituloArticulo(QStringLiteral("  123"), QStringLiteral("YERBA "), kFicha),
              QStringLiteral("123 \u00a6 YERBA "));
    EXPECT_EQ(EntradaArticulo::TituloArticulo(QStringLiteral("  123"), QStringLiteral("YERBA"), kVentana),
              QStringLiteral("123 \u2013 YERBA"));

    // Both notes boxes are left alone by the card; the item window only
    // leaves "Notas".
    EXPECT_FALSE(EntradaArticulo::ValidaConTecla(QStringLiteral("observaciones"), true, kFicha));
    EXPECT_TRUE(EntradaArticulo::ValidaConTecla(QStringLiteral("observaciones"), true, kVentana));
    EXPECT_EQ(EntradaArticulo::TeclaCampo(QStringLiteral("Notas"), {}, 13, QStringLiteral(","), {}, kFicha), 13);
    EXPECT_EQ(EntradaArticulo::TeclaCampo(QStringLiteral("precio8"), {}, 'x', QStringLiteral(","),
                                          [](int) { return 0; }, kFicha),
              0);

    // Flag boxes: the exclusions and the small tab strip of the card;
    // "Exento" and "Pesable" do nothing more in it.
    struct Caso {
        const char* campo;
        bool marcado;
        QStringList desmarcar;
        std::optional<int> pestana;
    };
    const std::vector<Caso> casos{
        {"UsaTalle", true, {"Perecedero", "UsaLote"}, 1},
        {"Perecedero", true, {"UsaLote", "UsaTalle"}, std::nullopt},
        {"PideMedidas", true, {}, 2},
        {"PideMedidas", false, {}, 0},
        {"Exento", true, {}, std::nullopt},
        {"Pesable", true, {}, std::nullopt},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        const auto e = EntradaArticulo::AlCambiarCheck(QString::fromLatin1(c.campo), c.marcado, kFicha);
        EXPECT_EQ(e.desmarcar, c.desmarcar);
        EXPECT_EQ(e.pestana, c.pestana);
        EXPECT_FALSE(e.tasaIvaCero);
        EXPECT_FALSE(e.habilitaUnidad);
    }
    EXPECT_TRUE(EntradaArticulo::AlCambiarCheck(QStringLiteral("Exento"), true, kVentana).tasaIvaCero);
}

// The grids' columns by profile: the card's six supply columns share the
// width by six (992,5 and 2992,5 to even), the price class last; by
// percentage the last two keep no title and their width; the tasks' code
// is "Código".  The item window keeps its five.
TEST(PerfilFicha, SuppliesAndTasksColumns)
{
    using PresentacionArticulo::ColumnasInsumos;
    using PresentacionArticulo::ColumnasTareas;
    const auto cantidad = ColumnasInsumos(8955, false, kFicha);
    const QStringList titulos{"Codigo", "Descripción", "UD", "Cant.", "Costo", "ClasePr"};
    ASSERT_EQ(cantidad.size(), 6u);
    for (int c = 0; c < 6; ++c) {
        EXPECT_EQ(cantidad[size_t(c)].titulo, titulos[c]);
        EXPECT_EQ(cantidad[size_t(c)].ancho, c == 1 ? 2992 : 992) << c;
    }
    const auto porcentaje = ColumnasInsumos(8955, true, kFicha);
    ASSERT_EQ(porcentaje.size(), 6u);
    EXPECT_EQ(porcentaje[3].titulo, "Porc.");
    for (size_t c : {size_t(4), size_t(5)}) {
        EXPECT_TRUE(porcentaje[c].titulo.isEmpty());
        EXPECT_EQ(porcentaje[c].ancho, -1);
    }
    const auto tareas = ColumnasTareas(8955, kFicha);
    EXPECT_EQ(tareas[0].titulo, "Código");
    EXPECT_EQ(tareas[0].ancho, 1291);
    EXPECT_EQ(tareas[1].ancho, 3291);
    EXPECT_EQ(ColumnasInsumos(8955, false, kVentana).size(), 5u);
    EXPECT_EQ(ColumnasTareas(8955, kVentana)[0].titulo, "Codigo");
}

}  // namespace
