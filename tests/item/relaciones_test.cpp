// Descriptions of the coded fields, the family's base mark-up and the free
// item codes, on a real SQLite database with the program's schema.

#include <gtest/gtest.h>

#include "../data/engine_util.h"
#include "data/db_dll.h"
#include "item/codigolibre.h"
#include "item/relaciones.h"
#include "plantilla.h"

namespace {

class Base : public ::testing::Test {
protected:
    // Each test works on its own copy of the template database, so the deletes and inserts of one
    // don't reach another. An empty name means the copy failed, and the assertion stops before
    // anything is opened.
    void SetUp() override
    {
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(Engine::SQLite, QStringLiteral("RELACION"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        dbtest::abrir(db_, dbtest::BaseNueva{Engine::SQLite, c.servidor, c.nombre});
        db_.SinMensajes = true;
    }
    void TearDown() override { db_.gCnn().Close(); }
    void ejecuta(const QString& s) { db_.gCnn().Execute(s); }
    // The mark-up goes into the statement without quotes, so it has to be a number with a decimal
    // point, such as 12.5.
    void familia(const char* id, const char* desc, const char* mk)
    {
        ejecuta(QStringLiteral("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, MKBase) VALUES ('%1', '%2', %3)")
                    .arg(QString::fromLatin1(id), QString::fromLatin1(desc), QString::fromLatin1(mk)));
    }
    // Codes are right-justified to 25 characters, so that their order as text follows the numbers:
    // 7 comes before 10001.
    void articulo(long n)
    {
        ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('%1', 'X')")
                    .arg(QString::number(n).rightJustified(25)));
    }
    DB_Dll db_;
};

using Relaciones::Caja;
using Relaciones::Etiqueta;

// A family without a mark-up of its own takes that of its nearest ancestor, the ancestors being
// the shorter prefixes of its code. For 0101 the next one up, 010, has 0 as well, so the search
// goes on to 01 and finds 30; the 50 of 0100 must not be taken.
TEST_F(Base, MargenDeLaFamilia)
{
    ejecuta(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
    // The sibling 0100 (listed first under the prefix "01") has its own
    // mark-up; the nearest ancestor of 0101 is 01.
    familia("01", "ALMACEN", "30");
    familia("0100", "HERMANA", "50");
    familia("010", "SIN MARGEN", "0");
    familia("0101", "YERBAS", "0");
    familia("02", "BEBIDAS", "12.5");
    familia("9", "SUELTA", "0");
    struct Caso {
        const char* codigo;
        const char* texto;
        const char* mk;
    };
    // The text shows the mark-up with a decimal comma and Currency's own text has a point, hence
    // 12,5 beside 12.5. A family left with 0 gets no MKBase in its text. An unknown code gives an
    // empty description and 0, and a code with quotes is looked up as it stands.
    const Caso casos[] = {
        {"0101", "YERBAS (MKBase=30)", "30"},
        {"02", "BEBIDAS (MKBase=12,5)", "12.5"},
        {"9", "SUELTA", "0"},
        {"77", "", "0"},
        {"01' OR '1'='1", "", "0"},
    };
    for (const Caso& c : casos) {
        const Relaciones::Familia f = Relaciones::LeeFamilia(db_, QString::fromLatin1(c.codigo));
        // An unknown family has no description, and TextoFamilia is then not asked for one.
        EXPECT_EQ(f.descripcion.isEmpty() ? QString() : Relaciones::TextoFamilia(f), QString::fromLatin1(c.texto)) << c.codigo;
        EXPECT_EQ(f.mkBase.toString(), QString::fromLatin1(c.mk)) << c.codigo;
    }
}

TEST_F(Base, VerRelacion)
{
    ejecuta(QStringLiteral("DELETE FROM V_TA_FAMILIAS"));
    familia("1", "ALMACEN", "30");
    ejecuta(QStringLiteral("DELETE FROM V_TA_UNIDAD"));
    // The unit is stored padded to four characters while the box holds a plain "1", so the lookup
    // has to match the two forms.
    ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('   1', 'UNIDAD')"));
    const std::vector<Etiqueta>& etiquetas = Relaciones::EtiquetasArticulo();
    ASSERT_EQ(etiquetas.size(), 14u);
    // Each box gives its name, the tag that says which table describes it, and its content. Of the
    // unit boxes, one has a known code, one an unknown code and one is blank.
    const std::vector<Caja> cajas = {
        {"IdUnidad", "V_ta_unidad", "1"},   {"UD_CPRA", "V_ta_unidad", "9"},  {"UD_STOCK", "V_ta_unidad", ""},
        {"IdFamilia", "V_TA_FAMILIAS", "1"}, {"FhAlta", "fecha", "01/01/2024"}, {"Descripcion", "", "X"},
    };
    const Relaciones::Resultado r = Relaciones::VerRelacion(db_, etiquetas, cajas);
    // The captions stand in the order of the labels, not of the boxes. One without a value means
    // its label was left alone, which is different from an empty caption.
    EXPECT_EQ(r.leyendas[2], QStringLiteral("UNIDAD"));
    EXPECT_EQ(r.leyendas[8], QString());
    EXPECT_EQ(r.leyendas[9], QStringLiteral("..."));
    EXPECT_EQ(r.leyendas[7], QStringLiteral("ALMACEN (MKBase=30)"));
    EXPECT_FALSE(r.leyendas[0]);   // no box for the type: untouched
    EXPECT_TRUE(r.error);
    // One message for the two unit boxes that found nothing; the date box and the box without a
    // tag add none.
    EXPECT_EQ(r.mensajes, QStringList{QStringLiteral("Codigo Inexistente, Tabla V_ta_unidad")});
    // Checked first because the next line reads through it.
    ASSERT_TRUE(r.mkBaseFamilia);
    EXPECT_EQ(r.mkBaseFamilia->toString(), QStringLiteral("30"));

    const Relaciones::Resultado falta = Relaciones::VerRelacion(db_, etiquetas, {{"IdFamilia", "V_TA_FAMILIAS", "77"}});
    EXPECT_EQ(falta.mensajes, QStringList{QStringLiteral("Codigo Inexistente, Tabla V_TA_FAMILIAS")});
    // With an unknown family the mark-up is present and 0, not absent.
    EXPECT_EQ(falta.mkBaseFamilia->toString(), QStringLiteral("0"));
}

TEST_F(Base, ConsultaDelCampo)
{
    using Relaciones::Consulta;
    // The tag in a box decides which search opens. Some tables have a search of their own, and
    // another table name, such as V_ta_unidad, falls to the general one.
    const std::pair<const char*, Consulta> casos[] = {
        {"", Consulta::Ninguna},       {"ConsLotes", Consulta::Ninguna},   {"fecha", Consulta::Fecha},
        {"V_TA_FAMILIAS", Consulta::Familias}, {"V_TA_CATEGORIAarticulo", Consulta::Categorias},
        {"V_TA_TARIFAFLETE", Consulta::TarifaFlete}, {"V_TARMENO_Insumos", Consulta::Articulos},
        {"MA_CUENTAS", Consulta::Cuentas}, {"V_ta_unidad", Consulta::Tabla},
    };
    for (const auto& [tag, tipo] : casos)
        EXPECT_EQ(Relaciones::ConsultaPara(QString::fromLatin1(tag)), tipo) << tag;
    // The price-class column of the supplies is the card's: its menu.
    EXPECT_EQ(Relaciones::ConsultaPara(QStringLiteral("clases_precios"), PerfilArticulo::Ficha()), Consulta::ClasesPrecio);
    // Without the card's profile the same tag, here in capitals, is a table like the others.
    EXPECT_EQ(Relaciones::ConsultaPara(QStringLiteral("CLASES_PRECIOS")), Consulta::Tabla);
    EXPECT_EQ(Relaciones::FiltroCuentas(QStringLiteral("CuentaContableC")), QStringLiteral("  TITULO = 0 "));
    EXPECT_EQ(Relaciones::FiltroCuentas(QStringLiteral("CuentaProveedor")), QStringLiteral("  TIPOVISTA = 'PR' "));

    // Two ticked categories, in the order ticked, and one unknown.
    ejecuta(QStringLiteral("INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, Descripcion) VALUES ('K1', 'UNO')"));
    ejecuta(QStringLiteral("INSERT INTO V_TA_CATEGORIAARTICULO (IdCategoria, Descripcion) VALUES ('K2', 'DOS')"));
    // The result keeps one entry for each code in the order given, not in that of the table. The
    // unknown code stays in with an empty description, and its quote must not break the query.
    const auto d = Relaciones::DescribeCategorias(db_, {QStringLiteral("K2"), QStringLiteral("K1"), QStringLiteral("Z'9")});
    ASSERT_EQ(d.size(), 3u);
    EXPECT_EQ(d[0].second, QStringLiteral("DOS"));
    EXPECT_EQ(d[1].second, QStringLiteral("UNO"));
    EXPECT_EQ(d[2].second, QString());
}

TEST_F(Base, PrimerCodigoLibre)
{
    ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    for (long n : {1, 2, 3, 5})
        articulo(n);
    BuscadorCodigoLibre b(db_);
    // With batches of two the codes come as 1, 2 and then 3, 5, so the gap at 4 is found only if
    // the search goes on past the first batch.
    b.lote = 2;   // several batches
    EXPECT_EQ(b.PrimeroLibre(), QStringLiteral("4"));
    // Padding changes the form of the answer, to six digits with zeros, and not the code found.
    b.rellenar = true;
    b.ancho = 6;
    EXPECT_EQ(b.PrimeroLibre(), QStringLiteral("000004"));

    // No gap: the code after the last one, never a code in use.
    ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    for (long n : {1, 2, 3})
        articulo(n);
    BuscadorCodigoLibre c(db_);
    EXPECT_EQ(c.PrimeroLibre(), QStringLiteral("4"));
    ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    // An empty table starts at 1. The same object is used again, so nothing may be kept from its
    // earlier search.
    EXPECT_EQ(c.PrimeroLibre(), QStringLiteral("1"));
}

TEST_F(Base, LibreMayorADiezMil)
{
    ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    // The 7 lies below the range searched and must not count; the first gap above ten thousand is
    // 10003.
    for (long n : {7, 10001, 10002, 10005, 10006})
        articulo(n);
    BuscadorCodigoLibre b(db_);
    b.lote = 3;
    QStringList vistos;
    // Called with each code as the search goes along; returning true lets it continue.
    b.avance = [&](const QString&, const QString& actual) {
        vistos << actual;
        return true;
    };
    EXPECT_EQ(b.PrimeroLibreMayor(), QStringLiteral("10003"));
    // The gap shows when 10005 turns up where 10003 was due, so 10006 is never reached.
    EXPECT_EQ(vistos, (QStringList{"10001", "10002", "10005"}));

    // Cancelled from the busy notice.
    b.avance = [](const QString&, const QString&) { return false; };
    // A cancelled search gives no value, so it can't be mistaken for a code.
    EXPECT_EQ(b.PrimeroLibreMayor(), std::nullopt);

    // A site that pads its codes: the bound is compared in that form.
    ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    // Zero-padded to six digits, "000012" has 19 blanks before it in the 25 characters, and a
    // plain five-digit bound has 20. Since a zero sorts after a blank, 12 would pass as greater
    // than ten thousand if the bound were not padded too.
    for (const char* c : {"000012", "010001", "010002"})
        ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('%1', 'X')")
                    .arg(QString::fromLatin1(c).rightJustified(25)));
    BuscadorCodigoLibre p(db_);
    p.rellenar = true;
    p.ancho = 6;
    EXPECT_EQ(p.PrimeroLibreMayor(), QStringLiteral("010003"));
}

}  // namespace
