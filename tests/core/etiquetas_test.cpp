/*
 * Checks barcode check digits and the way ResolutorArticulo turns a scanned label into an item, a
 * quantity and a price. The mask in the global gTipoEAN says which positions of the label hold
 * what, so the label tests set it before they resolve a code. Items are stored in a SQLite
 * database shared by the suite and cleaned before each test, and resuelve() gathers the resolver's
 * many output arguments into one value to compare.
 */
#include <gtest/gtest.h>

#include "articulo_fixture.h"
#include "core/modglobal_articulo.h"
#include "data/ado.h"

using namespace ModGlobal;
using arttest::articulo;
using arttest::c25;

namespace {

// The database is opened once for the suite. SetUp does not set gTipoEAN, so each test must choose
// its own mask.
class Etiquetas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { arttest::abreBase(Engine::SQLite, QStringLiteral("ETIQUETAS")); }
    static void TearDownTestSuite() { liberarConexiones(); }
    void SetUp() override
    {
        arttest::limpia();
        gUnidadKG = QStringLiteral("KG");
    }
};

struct Resuelto {
    bool encontrado;
    QString codigo;
    double cantidad;
    Currency precio;
    // Number of statements the resolver reports, which shows at what step the item was found.
    int sentencias;
};

Resuelto resuelve(const QString& codigo)
{
    QString c = codigo, descripcion, cuenta, unidad, lista, lote, tipo;
    std::shared_ptr<AdoRecordset> rs;
    bool soloLectura = true, directo = false;
    double cantidad = 0;
    // An arbitrary start value: a price of 7 in the expectations means the resolver left it alone,
    // just as a quantity of 0 does.
    Currency precio = Currency(7);
    short aviso = 0;
    ResolutorArticulo r;
    const bool ok = r.Resuelve(c, rs, soloLectura, directo, descripcion, cuenta, unidad, lista, cantidad, precio, lote,
                               tipo, aviso);
    // A found code is trimmed before comparing. A missed one is returned as it stands, so that a
    // case can check that its blanks survived.
    return {ok, ok ? c.trimmed() : c, cantidad, precio, int(r.sentencias().size())};
}

}  // namespace

TEST(Ean, CheckDigits)
{
    struct Valido {
        const char* codigo;
        bool valido;
    };
    // In 4006381333931 the first twelve digits, weighted 1 and 3 in turn, add up to 89, so the
    // last must be 1 to reach 90; ending in 2 it fails. A blank in front does no harm.
    for (const Valido& v : {Valido{"4006381333931", true}, Valido{"4006381333932", false}, Valido{"73513537", true},
                            Valido{"10012345678902", true}, Valido{" 4006381333931", true},
                            Valido{"0000000000000", true}, Valido{"400638133393", false},
                            Valido{"400638133", false}, Valido{"", false}, Valido{"400638133393A", false},
                            Valido{"A0000000000000", true}, Valido{"7351353A", false}})
        EXPECT_EQ(CodigoBarraValido(QString::fromLatin1(v.codigo)), v.valido) << v.codigo;

    struct Digito {
        const char* cuerpo;
        const char* digito;
    };
    // The last digit of the body weighs 3 and the weights alternate leftwards: 1001234567890 adds
    // up to 88 and needs a 2. A body of seven digits or an empty one gets no digit.
    for (const Digito& d : {Digito{"400638133393", "1"}, Digito{"1001234567890", "2"}, Digito{"7351353", ""},
                            Digito{"", ""}, Digito{"00000000", "0"}, Digito{"40063813339X", "0"}})
        EXPECT_EQ(DigitoVerificadorEAN(QString::fromLatin1(d.cuerpo)), QString::fromLatin1(d.digito)) << d.cuerpo;

    // Every body completed by its digit passes the check.
    for (const char* cuerpo : {"779123456789", "1001234567890", "000000000001"}) {
        const QString b = QString::fromLatin1(cuerpo);
        EXPECT_TRUE(CodigoBarraValido(b + DigitoVerificadorEAN(b))) << cuerpo;
    }
}

// C marks the item code, T a price and P a quantity, in either case of letter. Each case sets the
// mask and the item's unit, then compares everything the resolver hands back.
TEST_F(Etiquetas, MasksCutCodesAndReadTheirValues)
{
    articulo(QStringLiteral("12345"), QStringLiteral("Queso"), {{"IDUNIDAD", "KG"}});
    articulo(QStringLiteral("ABCDE"), QStringLiteral("Letras"), {{"IDUNIDAD", "UN"}});
    struct Caso {
        const char* mascara;
        const char* codigo;
        const char* unidad;   // of item 12345
        bool encontrado;
        // The code as the resolver leaves it: the cut part, or the original when no cut was made,
        // less a leading minus.
        const char* queda;
        double cantidad;
        double precio;
    };
    // In the first case positions 2 to 6 give 12345 and the next six, 001234, a price of 1234 with
    // quantity 1. In the second, 001500 is a quantity: 1.5 for an item in KG, which is divided by
    // 1000, but 1500 for one in UN. A leading minus is taken off before the mask is laid over the
    // code and turns the quantity negative. Codes holding . / $ * or an inner minus stay whole,
    // and so does one of eleven digits.
    const Caso casos[] = {
        {"2CCCCCTTTTTT0", "2123450012345", "KG", true, "12345", 1, 1234},
        {"0CCCCCPPPPPP", "0123450015007", "KG", true, "12345", 1.5, 7},
        {"0cccccpppppp", "0123450015007", "UN", true, "12345", 1500, 7},
        {"0CCCCCPPPPP", "-012345015000", "KG", true, "12345", -1.5, 7},
        {"0CCCCCPPPPP", "-012345015000", "UN", true, "12345", -1500, 7},
        {"0CCCCCPPPPPP", "7712345001234", "UN", false, "7712345001234", 0, 7},
        {"CCCCCTTTTTT", "ABCDEFGHIJKL", "UN", true, "ABCDE", 1, 0},
        {"CCCCCTTTTTT", "12345.678901", "UN", false, "12345.678901", 0, 7},
        {"CCCCCTTTTTT", "12345/678901", "UN", false, "12345/678901", 0, 7},
        {"CCCCCTTTTTT", "12345$678901", "UN", false, "12345$678901", 0, 7},
        {"CCCCCTTTTTT", "12345*678901", "UN", false, "12345*678901", 0, 7},
        {"CCCCCTTTTTT", "12345-678901", "UN", false, "12345-678901", 0, 7},
        {"", "2123450012345", "UN", false, "2123450012345", 0, 7},
        {"", "-012345015000", "UN", false, "012345015000", 0, 7},
        {"XYZ", "0123450015007", "UN", false, "0123450015007", 0, 7},
        {"CCCCCTTTTTT", "12345678901", "UN", false, "12345678901", 0, 7},
        // masks whose other digits are not read cut only the code
        {"CCCCC0QQQQQ", "2123450012345", "UN", true, "12345", 0, 7},
        {"CCCC0TTTTTT", "012345678901", "UN", false, "0123", 1, 7},
        // a price mask made for lengths 12 and 13 seen with another length
        // (blanks around): only the sign
        {"CCCCCTTTTTT", " 123456789012 ", "UN", false, " 123456789012 ", 1, 7},
    };
    for (const Caso& c : casos) {
        gTipoEAN = QString::fromLatin1(c.mascara);
        // Selects by description because only the unit of the Queso item matters; the ABCDE item
        // keeps UN.
        arttest::ejecuta(QStringLiteral("UPDATE V_TARMENO SET IDUNIDAD = '%1' WHERE DESCRIPCION = 'Queso'")
                             .arg(QLatin1String(c.unidad)));
        const Resuelto r = resuelve(QString::fromLatin1(c.codigo));
        EXPECT_EQ(r.encontrado, c.encontrado) << c.mascara << " " << c.codigo;
        EXPECT_EQ(r.codigo, QString::fromLatin1(c.queda)) << c.mascara << " " << c.codigo;
        EXPECT_DOUBLE_EQ(r.cantidad, c.cantidad) << c.mascara << " " << c.codigo;
        EXPECT_EQ(r.precio, Currency::fromDouble(c.precio)) << c.mascara << " " << c.codigo;
    }
}

// A code that a mask would cut but that is stored whole is that item.
TEST_F(Etiquetas, AStoredCodeIsFoundBeforeItIsCut)
{
    articulo(QStringLiteral("12345"), QStringLiteral("Cortado"));
    articulo(QStringLiteral("900"), QStringLiteral("Barra entera"), {{"CODIGOBARRA", "2123450012345"}});
    // Twelve digits long, so the CCCCCTTTTTT mask would otherwise cut it to 01234.
    articulo(QStringLiteral("012345678905"), QStringLiteral("Codigo de doce"));

    gTipoEAN = QStringLiteral("2CCCCCTTTTTT0");
    Resuelto barra = resuelve(QStringLiteral("2123450012345"));
    EXPECT_TRUE(barra.encontrado);
    EXPECT_EQ(barra.codigo, QStringLiteral("900"));
    // The price is untouched, which shows the label was not read through the mask although it
    // fits.
    EXPECT_EQ(barra.precio, Currency(7));
    // The first statement looks for an item code and finds none; the second finds the barcode of
    // item 900.
    EXPECT_EQ(barra.sentencias, 2);

    gTipoEAN = QStringLiteral("CCCCCTTTTTT");
    Resuelto doce = resuelve(QStringLiteral("012345678905"));
    EXPECT_TRUE(doce.encontrado);
    EXPECT_EQ(doce.codigo, QStringLiteral("012345678905"));
    // The item code itself matches, so one statement is enough.
    EXPECT_EQ(doce.sentencias, 1);

    // Not stored whole: the label is cut after the two direct look-ups.
    gTipoEAN = QStringLiteral("2CCCCCTTTTTT0");
    Resuelto etiqueta = resuelve(QStringLiteral("2123450099995"));
    EXPECT_TRUE(etiqueta.encontrado);
    EXPECT_EQ(etiqueta.codigo, QStringLiteral("12345"));
    // Positions 7 to 12 of the label are 009999.
    EXPECT_EQ(etiqueta.precio, Currency(9999));
    // The third statement looks up the code that was cut out, 12345.
    EXPECT_EQ(etiqueta.sentencias, 3);
}

// Blanks around the stored mask must go, since one in front would shift every position by one.
TEST_F(Etiquetas, TheMaskIsLoadedTrimmed)
{
    arttest::cfg(QStringLiteral("TIPOEAN"), QStringLiteral(" 2CCCCCTTTTTT0 "));
    CargaTipoEAN();
    EXPECT_EQ(gTipoEAN, QStringLiteral("2CCCCCTTTTTT0"));
    arttest::ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    // With the setting gone, loading again must empty the mask rather than keep the earlier one.
    CargaTipoEAN();
    EXPECT_EQ(gTipoEAN, QString());
}
