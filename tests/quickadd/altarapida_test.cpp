// The quick creation's rules without a window: cost, margin and price kept
// in step, the reset's decisions, the stored item's price statement and
// picture, and the product picture's file name.

#include <gtest/gtest.h>

#include <QSet>

#include "core/modglobal.h"
#include "../core/cfg_fixture.h"
#include "quickadd/altarapida.h"

namespace {

using namespace AltaRapida;

// Sets two decimals for one test and restores the former value on leaving the scope, even when an
// assertion ends the test early.
struct DecimalesDos {
    // Initialised before the constructor body runs, so it holds the value from before the change.
    QString antes = ModGlobal::gCantidadDecimales;
    DecimalesDos() { ModGlobal::gCantidadDecimales = QStringLiteral("2"); }
    ~DecimalesDos() { ModGlobal::gCantidadDecimales = antes; }
};

TEST(AltaRapidaPrecios, CostMarginAndPriceFollowEachOther)
{
    DecimalesDos d;
    // Valores is filled in the order cost, price, VAT rate, margin, exempt flag and VAT rule flag.
    // Forwards, cost 100 with margin 30 gives 130, and x 1.21 gives 157,30. Backwards, 157,30 /
    // 1.21 = 130, which is 30 percent over the cost.
    struct Caso {
        const char* nombre;
        const char* campo;
        bool porUtilidad;
        Valores v;
        bool cambiaPrecio;
        const char* precio;
        bool cambiaMargen;
        const char* margen;
        // The margin as a number can differ from the text: a price of 96,80 is 80 without VAT, 20
        // percent under a cost of 100, so this holds -20 while the text shows "0". A cost of 0
        // gives margin 0, as no percentage can be taken of it.
        Currency mUtilidad;
    } casos[] = {
        {"margen con IVA", "Utl_P1", true, {"100", "", "21", "30", false, true}, true, "157,30", false, "", {}},
        {"margen exento", "Utl_P1", true, {"100", "", "21", "30", true, true}, true, "130,00", false, "", {}},
        {"margen sin regla de IVA", "Utl_P1", true, {"100", "", "21", "30", false, false}, true, "130,00", false, "", {}},
        {"tasa 0 toma PIVA", "Utl_P1", true, {"100", "", "0", "30", false, true}, true, "157,30", false, "", {}},
        {"margen 0", "Utl_P1", true, {"100", "50", "21", "0", false, true}, false, "", false, "", {}},
        {"margen negativo", "Utl_P1", true, {"100", "50", "21", "-5", false, true}, false, "", false, "", {}},
        {"costo con margen", "Costo", false, {"200", "", "21", "10", false, false}, true, "220,00", false, "", {}},
        {"costo sin margen", "costo", false, {"200", "50", "21", "0", false, false}, false, "", false, "", {}},
        {"precio da el margen", "Precio", false, {"100", "157,30", "21", "", false, true}, false, "", true, "30", 30},
        {"precio bajo el costo", "PRECIO", false, {"100", "96,80", "21", "", false, true}, false, "", true, "0", -20},
        {"precio igual al costo", "Precio", false, {"100", "121", "21", "", false, true}, false, "", true, "0", 0},
        {"costo 0", "Precio", false, {"0", "50", "21", "", false, true}, false, "", true, "0", 0},
        {"margen con decimales", "Precio", false, {"80", "100", "21", "", false, false}, false, "", true, "25", 25},
        {"margen redondeado", "Precio", false, {"3", "10", "21", "", false, false}, false, "", true, "233,33",
         Currency::fromRaw(2333300)},
        {"otro campo", "TasaIVA", false, {"100", "157,30", "21", "30", false, true}, false, "", false, "", {}},
    };
    for (const Caso& c : casos) {
        // The last argument is the configured rate, used when the item's own rate is 0: that case
        // still gives 157,30.
        const Recalculo r = RecalculaPrecio(QString::fromLatin1(c.campo), c.porUtilidad, c.v, QStringLiteral("21"));
        EXPECT_EQ(r.cambiaPrecio, c.cambiaPrecio) << c.nombre;
        EXPECT_EQ(r.textoPrecio, QString::fromUtf8(c.precio)) << c.nombre;
        EXPECT_EQ(r.cambiaMargen, c.cambiaMargen) << c.nombre;
        EXPECT_EQ(r.textoMargen, QString::fromUtf8(c.margen)) << c.nombre;
        EXPECT_EQ(r.mUtilidad, c.mUtilidad) << c.nombre;
    }
    // The price kept is the exact one, not the one shown.
    const Recalculo r = RecalculaPrecio(QStringLiteral("Utl_P1"), true, {"100", "", "21", "30", false, true}, "21");
    // Raw values count ten-thousandths, so 1573000 is 157.30.
    EXPECT_EQ(r.mPrecio, Currency::fromRaw(1573000));
    const Recalculo r3 = RecalculaPrecio(QStringLiteral("Utl_P1"), true, {"1", "", "0", "33,333", false, false}, "0");
    // 1 x 1.33333 is kept with four decimals, 1.3333, while the text shows two.
    EXPECT_EQ(r3.mPrecio, Currency::fromRaw(13333));
    EXPECT_EQ(r3.textoPrecio, QStringLiteral("1,33"));
}

TEST(AltaRapidaPrecios, CostAndPriceLengthAndVatRate)
{
    // An empty result means valid. Ten characters pass and eleven do not, and the message names
    // the field.
    EXPECT_EQ(ValidaLargo(kCosto, QStringLiteral("12345678901")),
              QStringLiteral("Verifique el campo COSTO, limite 10 caracteres"));
    EXPECT_EQ(ValidaLargo(kPrecio, QStringLiteral("12345678901")),
              QStringLiteral("Verifique el campo precio, limite 10 caracteres"));
    EXPECT_EQ(ValidaLargo(kPrecio, QStringLiteral("1234567890")), QString());
    // Only 21 and 10,5 configured.
    const auto configurada = [](const Currency& c) { return c == Currency(21) || c == Currency::fromDouble(10.5); };
    const QString rango = QStringLiteral("Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100");
    const QString noHabilitada = QStringLiteral("Alicuota de IVA no habilitada en configuración");
    // Zero and an empty text pass although neither is a configured rate. The range is checked
    // before the configured rates: 100,5 gets the range message, while 27 lies in range and gets
    // the other one.
    const std::pair<const char*, QString> tasas[] = {{"21", QString()},      {"10,5", QString()},
                                                     {"0", QString()},       {"", QString()},
                                                     {"150", rango},         {"-5", rango},
                                                     {"100,5", rango},       {"27", noHabilitada}};
    for (const auto& [texto, esperado] : tasas)
        EXPECT_EQ(ValidaTasa(QString::fromLatin1(texto), configurada), esperado) << texto;
}

TEST(AltaRapidaInicio, ResetDecisions)
{
    // The returned reader keeps its own copy of the map, because the parameter is gone by the time
    // it is called. A missing key reads as one blank, not as empty text.
    const auto cfg = [](std::map<QString, QString> m) -> LectorCfg {
        return [m](const QString& k) { return m.count(k) ? m.at(k) : QStringLiteral(" "); };
    };
    // Records each list code whose name is asked for, so the test can tell a lookup from its
    // absence.
    QStringList pedidas;
    const auto nombre = [&pedidas](const QString& c) {
        pedidas << c;
        return c == QStringLiteral("   1") ? QStringLiteral("LISTA GENERAL") : QString();
    };
    const LectorCfg todo = cfg({{"RETAIL", "si"}, {"MaestroArticuloConIva", " SI "}, {"PIVA", "21"},
                                {"Pelk_ListaPR", "1"}});

    // Kept values: only the item code goes; the list named as configured.
    Inicio i = DecideInicio(todo, true, Currency(), false, nombre);
    EXPECT_TRUE(i.retail);
    // The setting is stored as " SI ", so case and outer blanks do not matter.
    EXPECT_TRUE(i.conIva);
    EXPECT_FALSE(i.limpiarTodo);
    EXPECT_EQ(i.pIdLista, QStringLiteral("1"));
    EXPECT_EQ(i.leyendaLista, QStringLiteral("Lista: 1 LISTA GENERAL"));
    // The name is looked up once, with the code right-aligned to four characters, although the
    // legend shows the plain "1".
    EXPECT_EQ(pedidas, QStringList{QStringLiteral("   1")});
    // The previous rate was zero, so the configured 21 is taken.
    EXPECT_EQ(i.tasaIva, Currency(21));

    // Not kept: everything is cleared; a rate from the last item stays.
    i = DecideInicio(todo, false, Currency::fromRaw(105000), false, nombre);
    EXPECT_TRUE(i.limpiarTodo);
    // Raw 105000 is 10.5: a rate other than zero wins over the configured 21.
    EXPECT_EQ(i.tasaIva, Currency::fromRaw(105000));

    // The purchases program writes no list.
    pedidas.clear();
    i = DecideInicio(todo, true, Currency(), true, nombre);
    EXPECT_EQ(i.leyendaLista, QStringLiteral("Lista: COMPRA"));
    EXPECT_EQ(i.pIdLista, QString());
    // The legend is fixed in this mode, so no name is looked up.
    EXPECT_TRUE(pedidas.isEmpty());

    // A missing list key is one blank: a list without a name.
    i = DecideInicio(cfg({}), true, Currency(), false, nombre);
    EXPECT_EQ(i.pIdLista, QStringLiteral(" "));
    // Three blanks follow the colon: the one of the label, the code itself, and the one before the
    // empty name.
    EXPECT_EQ(i.leyendaLista, QStringLiteral("Lista:   "));
    EXPECT_FALSE(i.retail);
    EXPECT_FALSE(i.conIva);
    EXPECT_EQ(i.tasaIva, Currency());

    // The result is the number of C characters in the mask: five here and four in the next one. A
    // blank mask falls back to 5.
    EXPECT_EQ(DigitosCodigoPesable(QStringLiteral(" 20CCCCCPPPPPV ")), 5);
    EXPECT_EQ(DigitosCodigoPesable(QStringLiteral("2CCCCPPPPPPV")), 4);
    EXPECT_EQ(DigitosCodigoPesable(QStringLiteral(" ")), 5);
}

TEST(AltaRapidaArticulo, PriceStatementQuotesEveryValue)
{
    // The apostrophe is doubled inside the literal. A code that is not a number is used as it
    // stands, while the numeric 77 below is right-aligned with blanks to match the stored keys.
    EXPECT_EQ(SentenciaPrecioLista(QStringLiteral("2"), QStringLiteral("   1"), QStringLiteral("A'1")),
              QStringLiteral("select precio2 from v_ma_precios where tipolista = 'V' and idlista = '   1' and "
                             "idarticulo = 'A''1'"));
    EXPECT_TRUE(SentenciaPrecioLista(QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("77"))
                    .endsWith(QStringLiteral("idarticulo = '                       77'")));
    // The class names a column: only a number reaches the statement.
    EXPECT_TRUE(SentenciaPrecioLista(QStringLiteral("1;drop"), QStringLiteral("1"), QStringLiteral("7"))
                    .startsWith(QStringLiteral("select precio1 from")));
    EXPECT_TRUE(SentenciaPrecioLista(QStringLiteral("x' or '1'='1"), QStringLiteral("x' or '1'='1"),
                                     QStringLiteral("7"))
                    .contains(QStringLiteral("idlista = 'x'' or ''1''=''1'")));
}

TEST(AltaRapidaArticulo, PictureOfAStoredItem)
{
    const QString raiz = QStringLiteral("/img/");
    // The set archivos plays the part of the disk, so the choice is tested without real files.
    // Thumbnails come first, bmp before jpg, but only when the item has a stored path. The picture
    // in the root folder is next, and just that choice asks for the path to be set.
    struct Caso {
        const char* nombre;
        const char* ruta;
        QSet<QString> archivos;
        const char* archivo;
        bool ponerRuta;
    } casos[] = {
        {"miniatura bmp", "x.jpg", {"/img/thumbs4/77.bmp", "/img/thumbs4/77.jpg", "/img/77.jpg"}, "/img/thumbs4/77.bmp",
         false},
        {"miniatura jpg", "x.jpg", {"/img/thumbs4/77.jpg", "/img/77.jpg"}, "/img/thumbs4/77.jpg", false},
        {"sin miniatura", "x.jpg", {"/img/77.jpg"}, "/img/77.jpg", true},
        {"sin ruta no mira miniaturas", "", {"/img/thumbs4/77.bmp", "/img/77.bmp", "/img/77.jpg"}, "/img/77.bmp",
         true},
        {"nada", "x.jpg", {}, "", false},
    };
    for (const Caso& c : casos) {
        // The root ends in a slash because the file name is appended to it directly. The function
        // asks this callback whether a candidate exists.
        const EleccionFoto f = EligeFoto(QString::fromLatin1(c.ruta), QStringLiteral("77"), raiz,
                                         [&c](const QString& a) { return c.archivos.contains(a); });
        EXPECT_EQ(f.archivo, QString::fromLatin1(c.archivo)) << c.nombre;
        EXPECT_EQ(f.ponerRuta, c.ponerRuta) << c.nombre;
    }
}

TEST(AltaRapidaConsulta, ProductPictureStaysInTheCacheFolder)
{
    // The name is what follows the last slash or backslash, cut at its first dot and given the
    // ending .jpg: "foto.de.producto.png" becomes "foto.jpg". When nothing is left, as with ".."
    // or "sub/", the trimmed product code is used.
    struct Caso {
        const char* imageName;
        const char* archivo;
    } casos[] = {
        {"7790001000017.png", "7790001000017.jpg"},
        {"foto.de.producto.png", "foto.jpg"},
        {"../../etc/passwd", "passwd.jpg"},
        {"..\\..\\windows\\win.ini", "win.jpg"},
        {"/abs/ruta/img.png", "img.jpg"},
        {"..", "7790001000017.jpg"},
        {"", "7790001000017.jpg"},
        {"sub/", "7790001000017.jpg"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(NombreImagenProducto(QString::fromLatin1(c.imageName), QStringLiteral(" 7790001000017 ")),
                  QString::fromLatin1(c.archivo))
            << c.imageName;
    // A code used as the name has its slash replaced by an underscore, so the result stays a
    // single file name without a folder part.
    EXPECT_EQ(NombreImagenProducto(QString(), QStringLiteral("../x")), QStringLiteral(".._x.jpg"));
}

}  // namespace
