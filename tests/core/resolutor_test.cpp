/*
 * Exercises ResolutorArticulo, which turns typed text into an item row by trying a chain of
 * SELECTs, mostly over the code columns of V_TARMENO. Tests seed items, run the resolver through
 * Llamada, then check the arguments it changed and the statements it recorded, so the result and
 * the search order are both pinned. ResolutorMotores runs on SQLite and PostgreSQL; Resolutor
 * covers further rules on one SQLite database its tests share. Both fixtures refuse writes during
 * a read and put that static setting back afterwards. The last test prepares its own database
 * because it alters the table.
 */
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>

#include "articulo_fixture.h"
#include "core/modglobal_articulo.h"
#include "data/ado.h"
#include "plantilla.h"
#include "platform/operador.h"

using namespace ModGlobal;
using arttest::articulo;
using arttest::c25;

namespace {

// One call of the resolver with its arguments and what came back.
struct Llamada {
    // In and out: a hit replaces the typed text with the item's padded IDARTICULO, which is why
    // tests compare it with c25(...).
    QString codigo;
    bool soloLectura = true;
    // In and out as well: the resolver clears it when the code is too short for the direct
    // look-up.
    bool buscaDirecto = false;
    QString cuenta, lista, tipo;
    short modoAviso = 0;
    std::shared_ptr<AdoRecordset> rs;
    // The "<sin>" marker tells an argument the resolver left alone from one it set to an empty
    // string; a plain empty default would hide that difference.
    QString descripcion = QStringLiteral("<sin>");
    QString unidad = QStringLiteral("<sin>");
    QString lote = QStringLiteral("<sin>");
    double cantidad = 0;
    Currency precio;
    bool encontrado = false;
    QStringList sentencias;

    // Passes the members themselves as arguments, so after the call they hold whatever the
    // resolver wrote. Returning *this lets a test chain .encontrado. A second call on the same
    // object would start from the changed values.
    Llamada& resuelve()
    {
        // A new resolver for each call, so sentencias() lists the statements of this call alone.
        ResolutorArticulo r;
        encontrado = r.Resuelve(codigo, rs, soloLectura, buscaDirecto, descripcion, cuenta, unidad, lista, cantidad,
                                precio, lote, tipo, modoAviso);
        sentencias = r.sentencias();
        return *this;
    }
};

// Short form for tests that need just a code: read-only, no direct look-up, and no account, list
// or type, so the supplier searches stay out of the chain.
Llamada resuelve(const QString& codigo)
{
    Llamada l;
    l.codigo = codigo;
    return l.resuelve();
}

class Resolutor : public ::testing::Test {
protected:
    static void SetUpTestSuite() { arttest::abreBase(Engine::SQLite, QStringLiteral("RESOLUTOR")); }
    static void TearDownTestSuite() { liberarConexiones(); }
    // the chain reads in one go: a write inside it would be refused
    void SetUp() override
    {
        arttest::limpia();
        AdoConnection::setRefuseWritesInRead(true);
    }
    void TearDown() override { AdoConnection::setRefuseWritesInRead(rechazo_); }
    // Initialised when the fixture object is constructed, which gtest does before SetUp, so it
    // holds the setting as it was before the test turned it on.
    const bool rechazo_ = AdoConnection::refuseWritesInRead();
};

// The chain on every engine.
class ResolutorMotores : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        arttest::abreBase(GetParam(), QStringLiteral("RESOLMOTOR"));
        // A skip or fatal failure inside abreBase returns from that helper alone, so it has to be
        // checked here before the tables are touched. TearDown still runs in that case, and
        // rechazo_ already has its value by then.
        if (IsSkipped() || HasFatalFailure())
            return;
        arttest::limpia();
        AdoConnection::setRefuseWritesInRead(true);
    }
    void TearDown() override
    {
        AdoConnection::setRefuseWritesInRead(rechazo_);
        liberarConexiones();
    }
    const bool rechazo_ = AdoConnection::refuseWritesInRead();
};

}  // namespace

TEST_P(ResolutorMotores, AMissRunsTheEightStatementsInOrderAndLeavesAnEmptyRecordset)
{
    articulo(QStringLiteral("1"), QStringLiteral("Yerba"));
    Llamada l = resuelve(QStringLiteral("999"));
    EXPECT_FALSE(l.encontrado);
    // The statements carry the code padded by c25 and quoted, not the text as typed.
    const QString c = QStringLiteral("'") + c25(QStringLiteral("999")) + QStringLiteral("'");
    // The order is part of the contract, since the first column that matches decides the item.
    // From the third statement on, the barcode's own unit is appended as a second IDUNIDAD column,
    // with the item's unit when it is null. The eighth statement has the same text as the first;
    // no account was given, so no supplier statements appear.
    const QStringList esperadas = {
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_TARMENO WHERE IDARTICULO = ") + c,
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_TARMENO WHERE codigobarra =  ") + c,
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UD_TTE,IDUNIDAD) AS IDUNIDAD FROM V_TARMENO WHERE "
                       "CODIGOBARRADUN = ") + c,
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB1,IDUNIDAD) AS IDUNIDAD FROM V_TARMENO WHERE "
                       "CODIGOBARRA1 = ") + c,
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB2,IDUNIDAD) AS IDUNIDAD FROM V_TARMENO WHERE "
                       "CODIGOBARRA2 = ") + c,
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB3,IDUNIDAD) AS IDUNIDAD FROM V_TARMENO WHERE "
                       "CODIGOBARRA3 = ") + c,
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE , ISNULL(UMCB4,IDUNIDAD) AS IDUNIDAD FROM V_TARMENO WHERE "
                       "CODIGOBARRA4 = ") + c,
        QStringLiteral("SELECT *,IDUNIDAD AS UDBASE  FROM V_TARMENO WHERE IDARTICULO = ") + c,
    };
    EXPECT_EQ(l.sentencias, esperadas);
    ASSERT_TRUE(l.rs);
    // A miss still hands back an open recordset standing at EOF, so a caller can test EOF_()
    // without a null check.
    EXPECT_TRUE(l.rs->isOpen());
    EXPECT_TRUE(l.rs->EOF_());
    EXPECT_EQ(l.codigo, QStringLiteral("999"));
    EXPECT_EQ(l.descripcion, QStringLiteral("<sin>"));
    // The unit is emptied on a miss while the description keeps its marker, and the code above
    // stays unpadded.
    EXPECT_EQ(l.unidad, QString());
}

// SELECT * already brings IDUNIDAD and the DUN statement adds another column with that name.
// Looking it up by name must give the first one, the item's UN, while the transport unit CJ is
// reachable by position as the last column.
TEST_P(ResolutorMotores, DunHitKeepsTheItemsUnitUnderItsNameAndASaveLeavesIt)
{
    articulo(QStringLiteral("501"), QStringLiteral("Aceite x 12"),
             {{"IDUNIDAD", "UN"}, {"CodigoBarraDun", "17790000000012"}, {"UD_TTE", "CJ"}});
    Llamada l;
    l.codigo = QStringLiteral("17790000000012");
    // The row is edited and saved below, so it is asked for as writable.
    l.soloLectura = false;
    l.resuelve();
    ASSERT_TRUE(l.encontrado);
    EXPECT_EQ(l.codigo, c25(QStringLiteral("501")));
    EXPECT_EQ(l.unidad.trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(l.descripcion, QStringLiteral("Aceite x 12"));
    // IDARTICULO and codigobarra miss, then CODIGOBARRADUN hits: three statements and the chain
    // stops.
    EXPECT_EQ(l.sentencias.size(), 3);
    AdoRecordset& rs = *l.rs;
    EXPECT_EQ(rs.value(QStringLiteral("IDUNIDAD")).toString().trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(rs.value(rs.fieldCount() - 1).toString().trimmed(), QStringLiteral("CJ"));
    // The item window edits the row it was handed: its unit stays the item's.
    rs.Fields(QStringLiteral("DESCRIPCION")).setValue(QStringLiteral("Aceite caja"));
    // Writes back the value read by name. If the name led to the appended column, this save would
    // store CJ as the item's unit.
    rs.Fields(QStringLiteral("IDUNIDAD")).setValue(rs.value(QStringLiteral("IDUNIDAD")));
    rs.Update();
    EXPECT_EQ(arttest::filas(QStringLiteral("SELECT DESCRIPCION, IDUNIDAD FROM V_TARMENO")),
              QStringList{QStringLiteral("Aceite caja|UN")});
}

TEST_P(ResolutorMotores, TypedTextNeverChangesTheStatement)
{
    articulo(QStringLiteral("1"), QStringLiteral("Primero"));
    articulo(QStringLiteral("D'ANGELO"), QStringLiteral("Con apostrofo"));
    // With the quotes left unescaped, the condition would be true for each row and item 1 would
    // come back; as plain text it matches no code.
    EXPECT_FALSE(resuelve(QStringLiteral("1' OR '1'='1")).encontrado);
    Llamada l = resuelve(QStringLiteral("D'ANGELO"));
    EXPECT_TRUE(l.encontrado);
    EXPECT_EQ(l.descripcion, QStringLiteral("Con apostrofo"));
}

INSTANTIATE_TEST_SUITE_P(Motores, ResolutorMotores, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         arttest::nombreMotor);

// Null and all-blank codes return before the chain starts. Unlike a miss, the unit keeps its
// marker and the recordset pointer stays null, so a caller must look at encontrado before using
// rs.
TEST_F(Resolutor, BlankCodeTouchesNothing)
{
    for (const QString& c : {QString(), QStringLiteral("   ")}) {
        Llamada l = resuelve(c);
        EXPECT_FALSE(l.encontrado);
        EXPECT_TRUE(l.sentencias.isEmpty());
        EXPECT_EQ(l.unidad, QStringLiteral("<sin>"));
        EXPECT_FALSE(l.rs);
    }
}

TEST_F(Resolutor, EachCodeColumnInItsTurn)
{
    articulo(QStringLiteral("10"), QStringLiteral("A"), {{"IDUNIDAD", "UN"}, {"CODIGOBARRA", "7790000000010"}});
    articulo(QStringLiteral("7790000000010"), QStringLiteral("B"), {{"IDUNIDAD", "KG"}});
    articulo(QStringLiteral("20"), QStringLiteral("Alternativo"),
             {{"IDUNIDAD", "UN"}, {"CodigoBarra3", "7790000000300"}});
    articulo(QStringLiteral("30"), QStringLiteral("Suspendido"), {{"Suspendido", "1"}});
    articulo(QStringLiteral("41"), QStringLiteral("Doble 1"), {{"CODIGOBARRA", "7790000000400"}});
    articulo(QStringLiteral("42"), QStringLiteral("Doble 2"), {{"CODIGOBARRA", "7790000000400"}});

    Llamada alt = resuelve(QStringLiteral("7790000000300"));
    ASSERT_TRUE(alt.encontrado);
    EXPECT_EQ(alt.codigo, c25(QStringLiteral("20")));
    // CODIGOBARRA3 is the sixth column tried, after IDARTICULO, codigobarra, DUN, CODIGOBARRA1 and
    // CODIGOBARRA2.
    EXPECT_EQ(alt.sentencias.size(), 6);
    EXPECT_EQ(alt.unidad.trimmed(), QStringLiteral("UN"));
    // Item 20 was given no UMCB3, so ISNULL falls back to the item's own unit in the appended
    // column.
    EXPECT_EQ(alt.rs->value(alt.rs->fieldCount() - 1).toString().trimmed(), QStringLiteral("UN"));

    // One item's code and another's barcode: the item code wins, with and
    // without the direct look-up.
    for (bool directo : {false, true}) {
        Llamada l;
        l.codigo = QStringLiteral("7790000000010");
        l.buscaDirecto = directo;
        l.resuelve();
        ASSERT_TRUE(l.encontrado);
        EXPECT_EQ(l.codigo, c25(QStringLiteral("7790000000010"))) << directo;
        EXPECT_EQ(l.descripcion, QStringLiteral("B"));
        EXPECT_EQ(l.sentencias.size(), 1);
        // The comparison ignores case so that it accepts the text of either look-up; what matters
        // is that IDARTICULO was searched and not the barcode.
        EXPECT_TRUE(l.sentencias.front().contains(QLatin1String("idarticulo"), Qt::CaseInsensitive));
    }

    // A suspended item is still found: the resolver leaves that state to its caller.
    EXPECT_TRUE(resuelve(QStringLiteral("30")).encontrado);

    // Two items share this barcode. The call succeeds, the recordset holds both rows so a caller
    // can offer a choice, and codigo is taken from the first.
    Llamada doble = resuelve(QStringLiteral("7790000000400"));
    ASSERT_TRUE(doble.encontrado);
    EXPECT_EQ(doble.rs->RecordCount(), 2);
    // Puts the cursor on the first row before comparing, so the check depends neither on where the
    // resolver left it nor on which of 41 and 42 the engine returns first.
    doble.rs->MoveFirst();
    EXPECT_EQ(doble.codigo, doble.rs->value(QStringLiteral("IDARTICULO")).toString());

    // Three characters or fewer: no direct look-up.
    Llamada corto;
    corto.codigo = QStringLiteral("20");
    corto.buscaDirecto = true;
    corto.resuelve();
    EXPECT_TRUE(corto.encontrado);
    EXPECT_FALSE(corto.buscaDirecto);
    EXPECT_TRUE(corto.sentencias.front().startsWith(QLatin1String("SELECT *,IDUNIDAD AS UDBASE  FROM")));
}

TEST_F(Resolutor, QuantityAndLotPrefixesOnlyOutsideTheItemMaster)
{
    articulo(QStringLiteral("12345"), QStringLiteral("Galletitas"));
    articulo(QStringLiteral("345"), QStringLiteral("Lote"));

    // No program name is set yet, so "3*12345" is searched as one literal code: nothing is found,
    // and neither the code nor the quantity changes.
    Llamada maestro = resuelve(QStringLiteral("3*12345"));
    EXPECT_FALSE(maestro.encontrado);
    EXPECT_EQ(maestro.codigo, QStringLiteral("3*12345"));
    EXPECT_EQ(maestro.cantidad, 0);

    setNombreEjecutable(QStringLiteral("v_ventas"));
    Llamada ventas = resuelve(QStringLiteral("3*12345"));
    EXPECT_TRUE(ventas.encontrado);
    EXPECT_EQ(ventas.cantidad, 3);
    // A zero quantity is not accepted as a prefix, so the text stays whole and matches no item.
    Llamada cero = resuelve(QStringLiteral("0*12345"));
    EXPECT_FALSE(cero.encontrado);
    EXPECT_EQ(cero.codigo, QStringLiteral("0*12345"));

    gAsignaLoteIng = true;
    struct Caso {
        const char* codigo;
        const char* lote;
        const char* queda;
    };
    // Digits before the letter A become the lot: "12A345" gives lot 12 and item 345. "a345" shows
    // that lower case works and that the lot may be empty, which differs from untouched. In
    // "X2A345" the part before A is not a number, so nothing is split.
    for (const Caso& c : {Caso{"12A345", "12", "345"}, Caso{"a345", "", "345"}, Caso{"X2A345", "<sin>", "X2A345"}}) {
        Llamada l = resuelve(QString::fromLatin1(c.codigo));
        EXPECT_EQ(l.lote, QString::fromLatin1(c.lote)) << c.codigo;
        // A found code comes back padded and is trimmed for the comparison; an unfound one is
        // compared exactly as left.
        EXPECT_EQ(l.encontrado ? l.codigo.trimmed() : l.codigo, QString::fromLatin1(c.queda)) << c.codigo;
    }
    // With no program name the lot prefix is ignored even though gAsignaLoteIng is still on.
    setNombreEjecutable(QString());
    EXPECT_EQ(resuelve(QStringLiteral("12A345")).lote, QStringLiteral("<sin>"));
}

TEST_F(Resolutor, SupplierCodesThroughTheListAndThePointRetry)
{
    // The item's own supplier code is OTRO, so SUP-1 can be reached only through the price list
    // row below.
    articulo(QStringLiteral("700"), QStringLiteral("Por lista"),
             {{"IDUNIDAD", "UN"}, {"CodigoArtProveedor", "OTRO"}, {"CuentaProveedor", "PR0001"}});
    articulo(QStringLiteral("701"), QStringLiteral("Con punto"),
             {{"CuentaProveedor", "PR0001"}});
    arttest::ejecuta(QStringLiteral("UPDATE V_TARMENO SET CodigoArtProveedor = '12.5' WHERE IDARTICULO = ")
                     + arttest::q(c25(QStringLiteral("701"))));
    // IDLISTA is stored right-aligned in four characters while the call passes "7", so the
    // resolver has to pad the list number. The row's unit CJ differs from the item's UN to show
    // which of the two is returned.
    arttest::ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, "
                                    "IDUNIDAD) VALUES ('   7', 'C', ")
                     + arttest::q(c25(QStringLiteral("700"))) + QStringLiteral(", 'SUP-1', 'CJ')"));

    Llamada lista;
    lista.codigo = QStringLiteral("SUP-1");
    lista.cuenta = QStringLiteral("PR0001");
    lista.lista = QStringLiteral("7");
    lista.resuelve();
    ASSERT_TRUE(lista.encontrado);
    EXPECT_EQ(lista.codigo, c25(QStringLiteral("700")));
    EXPECT_EQ(lista.unidad.trimmed(), QStringLiteral("UN"));
    EXPECT_EQ(lista.sentencias.size(), 10);

    Llamada punto;
    punto.codigo = QStringLiteral("12.5");
    // The blanks around the account must be trimmed: the last statement is expected to contain
    // 'PR0001' without them.
    punto.cuenta = QStringLiteral(" PR0001 ");
    punto.resuelve();
    ASSERT_TRUE(punto.encontrado);
    EXPECT_EQ(punto.codigo, c25(QStringLiteral("701")));
    EXPECT_EQ(punto.sentencias.size(), 10);
    EXPECT_TRUE(punto.sentencias.back().endsWith(QLatin1String("CodigoArtProveedor = '12.5' and CuentaProveedor = 'PR0001'")));

    // Without an account the supplier codes are not searched.
    EXPECT_FALSE(resuelve(QStringLiteral("SUP-1")).encontrado);
}

TEST_F(Resolutor, AnItemOfAnotherBusinessUnitInTheSalesPrograms)
{
    articulo(QStringLiteral("800"), QStringLiteral("Otra unidad"), {{"IDTIPO", "2"}});
    gRazonSocialPorUneg = true;
    // IDTIPO 2 is not the selected unit, yet the call succeeds because no program name is set.
    EXPECT_TRUE(resuelve(QStringLiteral("800")).encontrado);   // the item master never checks
    setNombreEjecutable(QStringLiteral("V_VENTAS"));

    // With modoAviso at 0 the item is refused and the operator gets one message.
    Llamada rechazo = resuelve(QStringLiteral("800"));
    EXPECT_FALSE(rechazo.encontrado);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(),
              QStringLiteral("Este articulo pertenece a una unidad de negocio distinta a la seleccionada"));
    testsupport::op().clear();

    Llamada acepta;
    acepta.codigo = QStringLiteral("800");
    // With 1 the item is accepted, and modoAviso comes back as 2 to tell the caller that the unit
    // differs.
    acepta.modoAviso = 1;
    acepta.resuelve();
    EXPECT_TRUE(acepta.encontrado);
    EXPECT_EQ(acepta.modoAviso, 2);

    Llamada exento;
    exento.codigo = QStringLiteral("800");
    // Type "fp" is exempt from the check, in lower case too.
    exento.tipo = QStringLiteral("fp");
    EXPECT_TRUE(exento.resuelve().encontrado);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// An older item table without the description column: reading it fails.
TEST(ResolutorErrores, AFailingReadGoesToTheErrorDialogWhichMaySkipOrLeave)
{
    // The renamed column would break the other tests' table, so this test drops the open
    // connections and works on its own copy of the template database.
    liberarConexiones();
    arttest::reponeGlobales();
    QString error;
    const testsupport::BaseCopiada b = testsupport::basePlantilla(Engine::SQLite, QStringLiteral("RESOLERR"), &error);
    ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
    DB_Dll& db = gDB();
    db.gServidor = b.servidor;
    db.gDBName = db.gUsuario = db.gUserPassWord = b.nombre;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    arttest::ejecuta(QStringLiteral("DELETE FROM V_TARMENO"));
    QSqlQuery renombra(db.gCnn().db());
    ASSERT_TRUE(renombra.exec(QStringLiteral("ALTER TABLE V_TARMENO RENAME COLUMN DESCRIPCION TO DESCRIPCION_ANTERIOR")))
        << renombra.lastError().text().toStdString();
    arttest::ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, IDUNIDAD) VALUES (")
                     + arttest::q(c25(QStringLiteral("900"))) + QStringLiteral(", 'UN')"));
    ScriptedOperator& op = testsupport::op();
    // Answers are queued before the call that will ask for them. Ignore carries on past the failed
    // description, so the unit is still read and the item counts as found.
    op.pushAnswer(Msg::Ignore);
    Llamada sigue = resuelve(QStringLiteral("900"));
    // Abort leaves the resolver at the failed read. The code had already been replaced by then, so
    // it comes back padded although encontrado is false.
    op.pushAnswer(Msg::Abort);
    const bool rechazo = AdoConnection::refuseWritesInRead();
    AdoConnection::setRefuseWritesInRead(true);
    Llamada deja = resuelve(QStringLiteral("900"));
    // left through the error dialog: the read is over and a write goes through
    EXPECT_FALSE(db.gCnn().readOpen());
    // The DELETE matches no row; it only proves that a write is accepted while the refusal is
    // switched on.
    EXPECT_NO_THROW(db.gCnn().Execute(QStringLiteral("DELETE FROM V_TARMENO WHERE IDARTICULO = 'nada'")));
    // The setting and the connections are restored before the ASSERT below, which would return
    // early on failure and leave them changed for later tests.
    AdoConnection::setRefuseWritesInRead(rechazo);
    liberarConexiones();

    EXPECT_TRUE(sigue.encontrado);
    EXPECT_EQ(sigue.descripcion, QStringLiteral("<sin>"));
    EXPECT_EQ(sigue.unidad.trimmed(), QStringLiteral("UN"));
    EXPECT_FALSE(deja.encontrado);
    EXPECT_EQ(deja.codigo, c25(QStringLiteral("900")));
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_TRUE(op.prompts().front().title.contains(QLatin1String("ExisteArticulo")));
    op.clear();
}
