// The item window's settings read from a real configuration table (SQLite),
// its reset rules and the user's price right.

#include <gtest/gtest.h>

#include "../core/cfg_fixture.h"
#include "item/configventanaarticulo.h"
#include "item/estadoarticulo.h"

namespace {

// Every test opens its own SQLite base and closes it afterwards, so rows stored by one test do not
// decide what a missing key gives in another.
class ConfigVentana : public ::testing::Test {
protected:
    void SetUp() override { cfgtest::abreBase(Engine::SQLite, QStringLiteral("cfgventana")); }
    void TearDown() override { cfgtest::cierraBase(); }
    static void fila(const char* clave, const char* valor)
    {
        // Keys are read as Latin-1 and values as UTF-8, so a value may hold accented text. The
        // qualifier selects the helper of the fixture header and not this function.
        cfgtest::fila(QString::fromLatin1(clave), QString::fromUtf8(valor));
    }
};

TEST_F(ConfigVentana, MissingKeysTakeTheirDefaultsAndTheImageFolderIsStored)
{
    const ConfigCargaArticulo c = ConfigCargaArticulo::lee();
    EXPECT_FALSE(c.Clase2ConIVA);
    EXPECT_FALSE(c.SinMultiplesDescuentos);
    EXPECT_FALSE(c.noModificaPrecios());
    EXPECT_EQ(c.DigitosCodigoPesable, 5);
    // The load gives "1" when the key is missing, while the reset reader further down gives an
    // empty string for the same setting.
    EXPECT_EQ(c.ClaseListaProv, QStringLiteral("1"));
    EXPECT_EQ(c.NomPClase[0], QStringLiteral("Clase 1"));
    EXPECT_EQ(c.NomPClase[7], QStringLiteral("Clase 8"));
    EXPECT_EQ(c.AnchoCodigo, 0);
    EXPECT_EQ(c.Decimales, 0.0f);
    // The image folder's default is written back and read again.
    EXPECT_EQ(c.RutaImagenes, QStringLiteral("Imagenes\\ImagenesWeb\\"));
    // Read straight from the table, so the test proves the default was stored and not just
    // returned.
    EXPECT_EQ(cfgtest::filas(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'RutaImagenes'")),
              QStringList{QStringLiteral("Imagenes\\ImagenesWeb\\")});

    const ConfigInicioArticulo i = ConfigInicioArticulo::lee();
    EXPECT_EQ(i.NombreArticulos, QStringLiteral("Codigo"));
    EXPECT_EQ(i.NombreAumentoGlobal, QStringLiteral("Aumento Global"));
    EXPECT_EQ(i.NombreRubro, QStringLiteral("Rubro"));
    EXPECT_EQ(i.ClaseVenta, QString());
    EXPECT_EQ(i.ClaseListaProv, QString());   // no default at a reset
    EXPECT_FALSE(i.OcultaSerie);
    EXPECT_FALSE(i.UsaTareas);
}

TEST_F(ConfigVentana, StoredValuesAsEachKeyIsRead)
{
    fila("TIPOEAN", "20CCCCC0PPPPP");
    // Blanks alone count as no name, so the list of class names falls back to "Clase 3".
    fila("NOM_PCLASE3", "   ");
    fila("NOM_PCLASE1", " Lista ");
    // The setting is held inverted: "no" to multiple discounts makes SinMultiplesDescuentos true.
    fila("MultiplesDescuentosArticulos", "no");
    fila("ClasePrecioListaProv", "  ");
    fila("Clase2ConIVA", "si");
    fila("MarkUpBase", " SI");                  // "= SI" does not trim
    // The load trims this to "3", while the reset reader keeps it as " 3 "; both results are
    // checked below.
    fila("ClasePrecioVenta", " 3 ");
    fila("CantidadDecimalesArticulos", "2");
    fila("piva", "10,5");
    // Rounded and not cut: 7.6 becomes a width of 8. The rate above is written with a decimal
    // comma and reads as 10.5.
    fila("ART_AnchoCodigo", "7.6");
    fila("ART_CuentaContable", " 4.1.01 ");
    fila("UsaComodato", " si ");                // trimmed before the test
    fila("THEME", "3");
    fila("NoModPreciosDesdeMaestro", " si ");
    // The label is recased word by word, first letter upper and the rest lower, so "PRODUCTO de
    // LIMPIEZA" becomes "Producto De Limpieza".
    fila("NombreArticulos", "PRODUCTO de LIMPIEZA");
    fila("NombreRubro", "familia");
    // A stored "NO" hides the lot field, while a missing key leaves a field visible, as
    // OcultaSerie shows below.
    fila("UsaNroLote", "NO");
    fila("UNIDADDEMEDIDADEFAULT", " UN ");
    fila("UsaTareasEnArticulos", "SI");

    const ConfigCargaArticulo c = ConfigCargaArticulo::lee();
    EXPECT_EQ(c.TipoEAN, QStringLiteral("20CCCCC0PPPPP"));
    EXPECT_EQ(c.DigitosCodigoPesable, 5);
    EXPECT_EQ(c.NomPClase[0], QStringLiteral("Lista"));
    EXPECT_EQ(c.NomPClase[2], QStringLiteral("Clase 3"));
    EXPECT_TRUE(c.SinMultiplesDescuentos);
    EXPECT_EQ(c.ClaseListaProv, QStringLiteral("1"));
    EXPECT_TRUE(c.Clase2ConIVA);
    EXPECT_FALSE(c.MarkUpBase);
    EXPECT_EQ(c.ClasePrecioVenta, QStringLiteral("3"));
    EXPECT_EQ(c.NombreClaseVenta, QStringLiteral("   "));   // NOM_PCLASE3 as stored
    EXPECT_EQ(c.Decimales, 2.0f);
    EXPECT_FLOAT_EQ(c.PIVA, 10.5f);
    EXPECT_EQ(c.AnchoCodigo, 8);
    // Unlike most text settings here, this one keeps its outer blanks.
    EXPECT_EQ(c.CuentaContableDefault, QStringLiteral(" 4.1.01 "));
    EXPECT_TRUE(c.UsaComodato);
    EXPECT_EQ(c.Theme, 3);
    EXPECT_TRUE(c.noModificaPrecios());

    const ConfigInicioArticulo i = ConfigInicioArticulo::lee();
    EXPECT_EQ(i.NombreArticulos, QStringLiteral("Producto De Limpieza"));
    EXPECT_EQ(i.NombreRubro, QStringLiteral("Familia"));
    EXPECT_EQ(i.ClaseVenta, QStringLiteral(" 3 "));
    // The stored blanks become "1" at the load but an empty string here.
    EXPECT_EQ(i.ClaseListaProv, QString());
    EXPECT_TRUE(i.OcultaLote);
    EXPECT_FALSE(i.OcultaSerie);
    EXPECT_EQ(i.UnidadDefault, QStringLiteral("UN"));
    EXPECT_TRUE(i.UsaTareas);
}

TEST(ConfigVentanaLectura, ScaleMaskDigits)
{
    struct Caso {
        const char* mascara;
        int digitos;
    } casos[] = {{"2CCCCC00000", 5}, {"", 5}, {"cccccc", 6}, {"PPPPP", 5}, {"CcC", 3}};
    // The result is the number of C letters in either case, so "CcC" gives 3. A mask without one,
    // such as "PPPPP" or the empty text, falls back to 5.
    for (const Caso& k : casos) {
        // The reader is passed in, so no database is opened: the mask answers for TIPOEAN and a
        // single blank for every other key.
        const LectorCfg cfg = [&](const QString& c) {
            return c == QLatin1String("TIPOEAN") ? QString::fromLatin1(k.mascara) : QStringLiteral(" ");
        };
        // The second function discards what lee would store, such as the default image folder.
        EXPECT_EQ(ConfigCargaArticulo::lee(cfg, [](const QString&, const QString&) {}).DigitosCodigoPesable,
                  k.digitos)
            << k.mascara;
    }
}

TEST(ConfigVentanaLectura, ItemNamedOnTheCommandLineOrByTheAdditionalParameter)
{
    struct Caso {
        const char* linea;
        const char* codigo;
    } linea[] = {
        {"@Servidor=x;@idarticulo = 123 ;@Usuario=u;", "123"},
        {"@IdArticulo= ;", ""},
        {"@IdArticulo=;@Otro=5;", ""},
        {"@Usuario=pepe;", ""},
        {"@IDARTICULO=A=B;", "AB"},
        {"@IdArticulo=77", "77"},   // no ";" after it: the rest of the line
    };
    // The value runs from the first "=" to the next ";" and is trimmed, so " 123 " gives "123" and
    // an empty value does not run on into @Otro. A further "=" is dropped: "A=B" gives "AB".
    for (const Caso& k : linea)
        EXPECT_EQ(CodigoDeLineaComando(QString::fromLatin1(k.linea)), QString::fromLatin1(k.codigo)) << k.linea;

    // The text must begin with PEA in any case, and what follows is kept with its blanks: "PEA 7 "
    // gives " 7 ". A prefix further in, as in "xpea1", or cut short gives an empty code.
    Caso adicional[] = {{"pea00042", "00042"}, {"PEA 7 ", " 7 "}, {"PEA", ""}, {"PE", ""}, {"xpea1", ""}};
    for (const Caso& k : adicional)
        EXPECT_EQ(CodigoDeParametroAdicional(QString::fromLatin1(k.linea)), QString::fromLatin1(k.codigo))
            << k.linea;
}

TEST(EstadoArticuloReinicio, ResetClearsModeAndCategoriesOnlyWhenValuesAreNotKept)
{
    EstadoArticulo e;
    e.alCargar();
    EXPECT_EQ(e.mCategorias, QStringList{QString()});

    // Fills the state before each round, so a flag found false afterwards was cleared by the reset
    // and not left over from the round before.
    const auto lleno = [](EstadoArticulo& x) {
        x.mAlta = x.mBaja = x.mModificacion = x.mCodigoDuplicado = x.mListasCargadas = true;
        x.mInsumosCargados = x.mImagenModificada = x.mEditandoMKReal = true;
        x.mError = true;
        x.mCostoAnterior = Currency::fromDouble(12.5);
        x.mCostoOriginal = Currency::fromDouble(10);
        x.mPoliticaAnterior = QStringLiteral("P1");
        x.mCategorias = {QStringLiteral("  12"), QStringLiteral("  40")};
    };
    for (bool mantener : {false, true}) {
        lleno(e);
        e.reiniciaParaNuevo(mantener);
        EXPECT_FALSE(e.mAlta || e.mBaja || e.mModificacion || e.mCodigoDuplicado || e.mListasCargadas
                     || e.mInsumosCargados || e.mImagenModificada || e.mEditandoMKReal);
        EXPECT_EQ(e.mTabla, QStringLiteral("V_Tarmeno"));
        EXPECT_EQ(e.mCostoAnterior, Currency());
        EXPECT_TRUE(e.mPoliticaAnterior.isEmpty());
        // Not touched by a reset.
        EXPECT_TRUE(e.mError);
        // The original cost stays as it was even when the window is emptied; mCostoAnterior,
        // checked above, goes back to zero.
        EXPECT_EQ(e.mCostoOriginal, Currency::fromDouble(10));
        // The previous item's categories must not reach the next one when
        // the window was emptied.
        EXPECT_EQ(e.mCategorias, mantener ? QStringList({QStringLiteral("  12"), QStringLiteral("  40")})
                                          : QStringList{QString()})
            << mantener;
    }
}

TEST_F(ConfigVentana, PriceRightOfTheLoggedUser)
{
    auto& cn = ModGlobal::gDB().gCnn();
    // NULL is a right that was not set, and it counts as granted; only the 0 of the next row
    // denies it.
    cn.Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, V_ModificaPrecio) VALUES ('Ana', NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, V_ModificaPrecio) VALUES ('Beto', 0)"));
    cn.Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, V_ModificaPrecio) VALUES ('Carla', 1)"));

    struct Caso {
        const char* usuario;
        bool modifica;
        bool encontrado;
        const char* nombre;
        const char* etiqueta;
    } casos[] = {
        {"ana", true, true, "Ana", "Ana"},
        {"Beto", false, true, "Beto", "(No autorizado para modificar precios) "},
        {"CARLA", true, true, "Carla", "Carla"},
        {"Nadie", true, false, "", ""},
        {"O'Hara", true, false, "", ""},
    };
    // Names match in any case and come back as stored: "ana" finds "Ana". A user not found keeps
    // the right, with encontrado false. O'Hara must end the same way, because a quote that broke
    // the query would make the look-up fail, and that denies the right.
    for (const Caso& k : casos) {
        const DerechoPrecios d = LeeDerechoPrecios(QString::fromLatin1(k.usuario));
        EXPECT_EQ(d.modificaPrecios, k.modifica) << k.usuario;
        EXPECT_EQ(d.encontrado, k.encontrado) << k.usuario;
        EXPECT_EQ(d.nombre, QString::fromLatin1(k.nombre)) << k.usuario;
        EXPECT_EQ(d.etiqueta, QString::fromLatin1(k.etiqueta)) << k.usuario;
    }

    // A look-up that cannot run denies the right instead of granting it.
    cn.Execute(QStringLiteral("DROP TABLE TA_USUARIOS"));
    // Ana had the right a moment ago, so the false below comes from the missing table and not from
    // her row.
    const DerechoPrecios d = LeeDerechoPrecios(QStringLiteral("Ana"));
    EXPECT_FALSE(d.modificaPrecios);
    EXPECT_FALSE(d.encontrado);
}

}  // namespace
