/*
 * Tests the Stock helpers against a real database: the next free item code, unit equivalences with
 * the price conversion they lead to, and the loading of files into a binary field, plus the
 * HayTalleDefault probe. One SQLite database is opened per suite and cleaned before each test, so
 * a test that closes the connection must open it again. Small helpers seed items, equivalence rows
 * and files. In the equivalence tests the operator and factor that come out of the look-up are fed
 * to AplicaCoeficiente, which checks the two functions as a pair.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "articulo_fixture.h"
#include "core/modglobal_articulo.h"
#include "core/stock.h"
#include "data/ado.h"
#include "platform/operador.h"

using namespace ModGlobal;
using arttest::articulo;
using arttest::c25;

namespace {

class StockBase : public ::testing::Test {
protected:
    static void SetUpTestSuite() { arttest::abreBase(Engine::SQLite, QStringLiteral("STOCK")); }
    static void TearDownTestSuite() { liberarConexiones(); }
    void SetUp() override { arttest::limpia(); }
};

using CodigoLibre = StockBase;
using Equivalencias = StockBase;
using ArchivosEnCampo = StockBase;

// Seeds items whose code is all that matters; the description is filler.
void codigos(std::initializer_list<const char*> lista)
{
    for (const char* c : lista)
        articulo(QString::fromLatin1(c), QStringLiteral("x"));
}

// Stores one row meaning that one origen holds coeficiente destino. Item and units are padded to
// their column widths by c25 and c4. The coefficient goes in as bare SQL text, so "NULL" stores a
// real null.
void equivalencia(const char* item, const char* origen, const char* destino, const char* coeficiente)
{
    arttest::ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) "
                                    "VALUES (%1, %2, %3, %4)")
                         .arg(arttest::q(c25(QLatin1String(item))), arttest::q(arttest::c4(QLatin1String(origen))),
                              arttest::q(arttest::c4(QLatin1String(destino))), QLatin1String(coeficiente)));
}

// Writes a file with a known pattern and returns its path. The QFile is closed when it goes out of
// scope, so the bytes are on disk before the path is used.
QString archivo(const QString& nombre, int bytes)
{
    const QString ruta = QDir(testsupport::scratchDir(QStringLiteral("archivos"))).filePath(nombre);
    QFile f(ruta);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    QByteArray datos;
    // i * 7 alone repeats every 256 bytes, which would make 1024-byte blocks identical. Adding i /
    // 256 shifts each run: byte 0 is 0 and byte 1024 is 4, so swapped or repeated blocks show up
    // in the comparison.
    for (int i = 0; i < bytes; ++i)
        datos.append(char((i * 7 + i / 256) & 0xff));
    f.write(datos);
    return ruta;
}

// A file that can't be opened reads as empty.
QByteArray contenido(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

}  // namespace

// The next code is an existing number plus one, the lowest such gap that is free. It must not be
// the code of an item nor an item's barcode.
TEST_F(CodigoLibre, FollowsAnExistingCodeAndSkipsTakenCandidates)
{
    codigos({"1", "2", "3", "10"});
    articulo(QStringLiteral("ABC"), QStringLiteral("letras"));
    arttest::ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO) VALUES ('77')"));   // left-aligned
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QStringLiteral("4"));

    // 4 is another item's barcode: the next gap after 10.
    articulo(QStringLiteral("ABD"), QStringLiteral("barra"), {{"CODIGOBARRA", "4"}});
    // 1, 2 and 3 lead to 4, which is now taken as a barcode, so the search moves on to 10 and
    // gives 11.
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QStringLiteral("11"));

    arttest::ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    // The free 1 below the lowest code is not offered: the search follows an existing code and
    // gives 4.
    codigos({"2", "3"});
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QStringLiteral("4"));

    arttest::ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    // Neither a code with letters nor a twenty-digit number, too large for a 64-bit integer, is
    // followed, so numbering starts at 1.
    codigos({"X1", "12345678901234567890"});
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QStringLiteral("1"));
}

TEST_F(CodigoLibre, ZeroFillOnlyForSi)
{
    codigos({"1", "2", "3"});
    arttest::cfg(QStringLiteral("ART_AnchoCodigo"), QStringLiteral("6"));
    struct Caso {
        const char* rellenar;
        const char* esperado;
    };
    // Filling needs exactly SI in either case; "S" and a leading blank both turn it off. With
    // width 6 the candidate 4 becomes 000004.
    for (const Caso& c : {Caso{"SI", "000004"}, Caso{"si", "000004"}, Caso{"S", "4"}, Caso{" SI", "4"}}) {
        arttest::ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'ART_RellenarCodigo'"));
        arttest::cfg(QStringLiteral("ART_RellenarCodigo"), QString::fromLatin1(c.rellenar));
        EXPECT_EQ(Stock::ProximoCodigoLibre(), QString::fromLatin1(c.esperado)) << c.rellenar;
    }
    // A width that is not a number must not stop the search from returning a code.
    arttest::ejecuta(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'ancho' WHERE CLAVE = 'ART_AnchoCodigo'"));
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QStringLiteral("4"));
}

// Code 3 is free but is a barcode, and 1 is an existing item, so the search swings between the
// two. The limit on attempts is what ends it, with an empty string for the caller to handle.
TEST_F(CodigoLibre, RunsOutAfterFiftyTakenCandidates)
{
    // 3 is item 1's barcode: the candidates go 3, 1, 3, 1...
    articulo(QStringLiteral("1"), QStringLiteral("uno"), {{"CODIGOBARRA", "3"}});
    codigos({"2"});
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QString());
    // Without a connection: no code.
    gDB().gCnn().Close();
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QString());
    // The suite opens its database once, so the closed connection is replaced here for the tests
    // that follow.
    liberarConexiones();
    arttest::abreBase(Engine::SQLite, QStringLiteral("STOCK"));
}

TEST(CodigoLibrePostgres, TheSameQueryOnTheServer)
{
    arttest::abreBase(Engine::PostgreSQL, QStringLiteral("LIBRE"));
    // abreBase may skip or fail when it can't provide the server, and that returns from the helper
    // alone, so the test has to leave by itself.
    if (IsSkipped() || HasFatalFailure())
        return;
    arttest::reponeGlobales();
    codigos({"1", "2", "3", "10"});
    arttest::ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO) VALUES ('77')"));
    EXPECT_EQ(Stock::ProximoCodigoLibre(), QStringLiteral("4"));
    liberarConexiones();
}

// The look-up answers with an operator and a factor for converting a price. A row from origin to
// target gives "/", the opposite row gives "*". An empty origin is replaced by the item's own
// unit, which the caller gets back.
TEST_F(Equivalencias, DirectReverseAndThroughTheItemsUnit)
{
    articulo(QStringLiteral("E1"), QStringLiteral("caja"), {{"IDUNIDAD", "UN"}});
    equivalencia("E1", "CJ", "UN", "12");
    equivalencia("E1", "UN", "BL", "0");
    equivalencia("E1", "PQ", "UN", "NULL");
    struct Caso {
        const char* origen;
        const char* destino;
        bool respuesta;
        const char* operador;
        double factor;
        int monto;
        double convertido;
    };
    // A box CJ holds 12 UN: a box price of 120 is 120 / 12 = 10 per unit, and a unit price of 120
    // is 120 * 12 = 1440 per box. A zero coefficient is still an answer and leaves the price at
    // 55. For the unknown XX the operator stays "?" while the factor is reset to 0.
    for (const Caso& c : {Caso{"CJ", "UN", true, "/", 12, 120, 10}, Caso{"UN", "CJ", true, "*", 12, 120, 1440},
                          Caso{"", "CJ", true, "*", 12, 1, 12}, Caso{"", "BL", true, "/", 0, 55, 55},
                          Caso{"", "XX", false, "?", 0, 0, 0}}) {
        QString operador = QStringLiteral("?");
        QString origen = QString::fromLatin1(c.origen);
        // Starts at -1, and sinUnidad at true, so the checks prove that the call writes both even
        // when it finds no equivalence.
        double factor = -1;
        bool sinUnidad = true;
        EXPECT_EQ(Stock::IdArticuloTieneEquivalencias(QStringLiteral("E1"), QString::fromLatin1(c.destino), operador,
                                                      origen, factor, sinUnidad),
                  c.respuesta)
            << c.origen << ">" << c.destino;
        EXPECT_EQ(operador, QString::fromLatin1(c.operador)) << c.origen << ">" << c.destino;
        EXPECT_DOUBLE_EQ(factor, c.factor);
        EXPECT_FALSE(sinUnidad);
        if (!*c.origen)
            EXPECT_EQ(origen.trimmed(), QStringLiteral("UN"));
        if (c.respuesta)
            EXPECT_EQ(Stock::AplicaCoeficiente(Currency(c.monto), operador, factor), Currency::fromDouble(c.convertido));
    }
    // Both directions: the direct row wins.
    equivalencia("E1", "UN", "CJ", "5");
    QString op, origen = QStringLiteral("CJ");
    double factor = 0;
    bool sinUnidad = false;
    EXPECT_TRUE(Stock::IdArticuloTieneEquivalencias(QStringLiteral("E1"), QStringLiteral("UN"), op, origen, factor,
                                                    sinUnidad));
    EXPECT_EQ(op, QStringLiteral("/"));
    EXPECT_EQ(factor, 12);

    // 60 per bag with 6 base units a bag and 2 a kilogram: 20 per kilogram.
    gUnidadKG = QStringLiteral("KG");
    articulo(QStringLiteral("E2"), QStringLiteral("bolsa"), {{"IDUNIDAD", "UN"}});
    equivalencia("E2", "BL", "UN", "6");
    equivalencia("E2", "KG", "UN", "2");
    origen = QStringLiteral("BL");
    // No row joins BL and KG, so the two are linked through UN. The operator is "/", which makes
    // the factor 6 / 2 = 3 and the result 60 / 3 = 20. The target is given in lower case while
    // gUnidadKG is in upper case.
    EXPECT_TRUE(Stock::IdArticuloTieneEquivalencias(QStringLiteral("E2"), QStringLiteral("kg"), op, origen, factor,
                                                    sinUnidad));
    EXPECT_EQ(op, QStringLiteral("/"));
    EXPECT_EQ(Stock::AplicaCoeficiente(Currency(60), op, factor), Currency(20));

    // No unit: no answer and no query needed.
    articulo(QStringLiteral("E3"), QStringLiteral("sin unidad"));
    origen.clear();
    // Neither the caller nor the item supplies a unit, so the answer is false, and sinUnidad tells
    // this apart from a plain lack of equivalence.
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias(QStringLiteral("E3"), QStringLiteral("UN"), op, origen, factor,
                                                     sinUnidad));
    EXPECT_TRUE(sinUnidad);
    EXPECT_EQ(Stock::UnidadArticulo(QStringLiteral("NO EXISTE")), QString());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// A null coefficient is not read as zero: it raises an error that reaches the operator. After
// Abort the function returns false and the operator argument keeps its old value.
TEST_F(Equivalencias, ANullCoefficientGoesToTheDataLayersDialog)
{
    articulo(QStringLiteral("E1"), QStringLiteral("caja"), {{"IDUNIDAD", "UN"}});
    equivalencia("E1", "PQ", "UN", "NULL");
    // Messages must be enabled, or the dialog that consumes the queued answer would not be
    // expected.
    gDB().SinMensajes = false;
    testsupport::op().pushAnswer(Msg::Abort);
    QString op = QStringLiteral("?"), origen = QStringLiteral("PQ");
    double factor = 0;
    bool sinUnidad = false;
    EXPECT_FALSE(Stock::IdArticuloTieneEquivalencias(QStringLiteral("E1"), QStringLiteral("UN"), op, origen, factor,
                                                     sinUnidad));
    EXPECT_EQ(op, QStringLiteral("?"));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts().front().title.contains(QLatin1String("IdArticuloTieneEquivalencias")));
}

TEST(AplicaCoeficiente, ZeroFactorOrAmountAndUnknownOperators)
{
    // A zero factor returns the amount unchanged, which also avoids dividing by zero.
    EXPECT_EQ(Stock::AplicaCoeficiente(Currency(50), QStringLiteral("*"), 0), Currency(50));
    EXPECT_EQ(Stock::AplicaCoeficiente(Currency(0), QStringLiteral("/"), 3), Currency(0));
    // An operator other than "*" or "/" gives zero, not the original amount, so callers should
    // convert only after a successful look-up.
    EXPECT_EQ(Stock::AplicaCoeficiente(Currency(50), QStringLiteral("+"), 3), Currency(0));
    EXPECT_EQ(Stock::AplicaCoeficiente(Currency(50), QString(), 3), Currency(0));
    // Currency keeps four decimals: 10 / 3 is 3.3333, held as the raw integer 33333.
    EXPECT_EQ(Stock::AplicaCoeficiente(Currency(10), QStringLiteral("/"), 3), Currency::fromRaw(33333));
}

TEST_F(ArchivosEnCampo, FilesGoIntoTheFieldWholeOrInBlocks)
{
    articulo(QStringLiteral("1"), QStringLiteral("con imagen"));
    struct Caso {
        int bytes;
        std::vector<int> trozos;
    };
    // The remainder comes first and full blocks of 1024 follow: 2500 is 452 + 1024 + 1024. An
    // exact multiple has no empty leading block, and an empty file calls back zero times.
    for (const Caso& c : {Caso{2500, {452, 1024, 1024}}, Caso{2048, {1024, 1024}}, Caso{100, {100}}, Caso{0, {}}}) {
        const QString ruta = archivo(QStringLiteral("f%1.bin").arg(c.bytes), c.bytes);
        std::vector<int> vistos;
        Stock::CargaArchivoPorBloques(ruta, [&](const QByteArray& t) { vistos.push_back(int(t.size())); });
        EXPECT_EQ(vistos, c.trozos) << c.bytes;

        for (bool bloques : {false, true}) {
            AdoRecordset rs;
            rs.Open(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = ") + arttest::q(c25(QStringLiteral("1"))),
                    &gDB().gCnn(), 2, 3);
            AdoField& f = rs.Fields(QStringLiteral("Imagen"));
            // An earlier value is saved first, so the load runs as a new edit and has to replace
            // "previo" instead of appending to it.
            f.setValue(QByteArray("previo"));
            rs.Update();
            if (bloques)
                Stock::CargaArchivoEnCampoPorBloques(f, ruta);
            else
                Stock::CargaArchivoEnCampo(f, ruta);
            rs.Update();
            rs.Close();
            // A second recordset reads what was stored, not the buffer of the one that wrote it.
            AdoRecordset leido;
            leido.Open(QStringLiteral("SELECT Imagen FROM V_TARMENO"), &gDB().gCnn());
            // An empty file yields no blocks, so the block loader never touches the field and
            // "previo" survives. The whole-file loader writes an empty value instead.
            const QByteArray esperado = (bloques && c.bytes == 0) ? QByteArray("previo") : contenido(ruta);
            EXPECT_EQ(leido.value(0).toByteArray(), esperado) << c.bytes << " " << bloques;
        }
    }
    // A missing file: nothing reaches the caller; the whole-file loader
    // leaves an empty value, the block loader nothing.
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO"), &gDB().gCnn(), 2, 3);
    // The block loader goes first because the whole-file loader starts an edit, which would spoil
    // the EditMode check. The stored value here is "previo" from the last pass, so the empty
    // result below is a real change.
    Stock::CargaArchivoEnCampoPorBloques(rs.Fields(QStringLiteral("Imagen")), QStringLiteral("/no/existe.bin"));
    EXPECT_EQ(rs.EditMode(), AdoRecordset::adEditNone);
    Stock::CargaArchivoEnCampo(rs.Fields(QStringLiteral("Imagen")), QStringLiteral("/no/existe.bin"));
    EXPECT_EQ(rs.value(QStringLiteral("Imagen")).toByteArray(), QByteArray());
}

// AppendChunk depends on the edit state: the first chunk of an edit replaces the field and later
// ones append. Update ends the edit, so the next chunk starts afresh.
TEST_F(ArchivosEnCampo, ChunksAppendAfterTheFirstOfAnEdit)
{
    articulo(QStringLiteral("1"), QStringLiteral("uno"));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT * FROM V_TARMENO"), &gDB().gCnn(), 2, 3);
    rs.Fields(QStringLiteral("Imagen")).AppendChunk(QByteArray("ab"));
    rs.Fields(QStringLiteral("Imagen")).AppendChunk(QByteArray("cd"));
    rs.Update();
    rs.Fields(QStringLiteral("Imagen")).AppendChunk(QByteArray("xy"));   // a new edit replaces
    EXPECT_EQ(rs.value(QStringLiteral("Imagen")).toByteArray(), QByteArray("xy"));
    // Drops the pending "xy", so row 1 keeps the four bytes "abcd" counted at the end.
    rs.CancelUpdate();
    rs.AddNew();
    rs.Fields(QStringLiteral("IDARTICULO")).setValue(c25(QStringLiteral("2")));
    // The explicit length is needed because the data starts with a zero byte, where the plain
    // string constructor would stop. Together the two chunks make 3 bytes.
    rs.Fields(QStringLiteral("Imagen")).AppendChunk(QByteArray("\0\1", 2));
    rs.Fields(QStringLiteral("Imagen")).AppendChunk(QByteArray("\2", 1));
    rs.Update();
    EXPECT_EQ(arttest::filas(QStringLiteral("SELECT IDARTICULO, LENGTH(Imagen) FROM V_TARMENO ORDER BY IDARTICULO")),
              (QStringList{QStringLiteral("1|4"), QStringLiteral("2|3")}));
}

// An empty table, an empty string, blanks and null all count as no default size; one item with a
// real value is enough. The answer changes within the test, so it must not be remembered between
// calls.
TEST_F(ArchivosEnCampo, DefaultSizeProbe)
{
    EXPECT_FALSE(HayTalleDefault());
    articulo(QStringLiteral("1"), QStringLiteral("vacio"), {{"TalleDefault", ""}});
    articulo(QStringLiteral("2"), QStringLiteral("blancos"), {{"TalleDefault", "   "}});
    articulo(QStringLiteral("3"), QStringLiteral("nulo"));
    EXPECT_FALSE(HayTalleDefault());
    articulo(QStringLiteral("4"), QStringLiteral("talle"), {{"TalleDefault", "M"}});
    EXPECT_TRUE(HayTalleDefault());
}
