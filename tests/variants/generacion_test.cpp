// Arriving at the codes on SQLite and PostgreSQL: the rows of the ticked
// combination, the other stored children after them, the suspension of
// unticked values (and its copy on a point of sale), the side wording's
// single entries, and the grid kept when a read fails.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include "base_variantes.h"
#include "ui/dll_display.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

// The catalogue keeps an entry's code in DESCRIPCION, so expected codes and inserted ones go
// through the same formatter, with a width of 25.
QString cod(int n)
{
    return Utilidades::FormateaCodigo(QString::number(n), 25);
}

// toInt() turns a null into 0, so an active item and a null flag read the same here.
int suspendido(const QString& id)
{
    return valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(id)).toInt();
}

// The whole grid as text, to compare before and after.
QStringList celdas(FlexGrid* g)
{
    // Row by row from row 0, text only. An added or lost row changes the list's length, so
    // comparing two snapshots catches it, while a change of background colour alone does not show.
    QStringList r;
    for (int f = 0; f < g->Rows(); ++f)
        for (int c = 0; c < g->Cols(); ++c)
            r << g->TextMatrix(f, c);
    return r;
}

}  // namespace

// Each test runs once per engine. GetParam() is the engine, which bloquea() needs, and
// puntoDeVenta() gives the second database to the tests that ask for it.
class Generacion : public ConPuntoDeVenta {};

TEST_P(Generacion, TickedValuesGiveOneRowEachThenTheStoredChildren)
{
    // Another item whose supplier code is a generated code: not that child.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA, CodigoArtProveedor) VALUES ('OTRO', 'OTRO', "
            "'7790000000001', 'REMERA-LISA|H|3|4')");
    frmArtTalles w;
    // The stored children set the first ticks, and tilda() then replaces a list's whole selection,
    // so each list ends up with just the names given.
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    const int articulos = valor("SELECT COUNT(*) FROM V_TARMENO").toInt();
    tilda(w.LstSexo, {"H - HOMBRE", "M - MUJER"});
    tilda(w.lstTalles, {"S", "M", "L"});
    tilda(w.lstColores, {"ROJO", "AZUL"});
    // The rows are generated on arriving at tab 3, so the tests go through another tab before
    // pressing it.
    pulsaSolapa(w, 2);
    pulsaSolapa(w, 3);
    ASSERT_EQ(w.SSTab1->currentIndex(), 3);

    // Sex, then size, then colour, each in its list's order (by name),
    // then the stored child outside the combination.
    FlexGrid* g = w.MSFlexGrid1;
    // Two sexes by three sizes by two colours give 12 rows. By name the sizes run L, M, S, which
    // are codes 3, 2, 1, and the colours AZUL, ROJO, which are 4, 3, so the first code is
    // REMERA-LISA|H|3|4.
    QStringList esperados;
    for (const char* s : {"H", "M"})
        for (const char* t : {"3", "2", "1"})
            for (const char* c : {"4", "3"})
                esperados << QStringLiteral("REMERA-LISA|%1|%2|%3").arg(QLatin1String(s), QLatin1String(t), QLatin1String(c));
    // White (1) is not ticked, so this child falls outside the product and comes 13th. The stored
    // H|2|3 and H|3|3 are already among the 12 and must not appear twice.
    esperados << "REMERA-LISA|M|2|1";
    EXPECT_EQ(codigos(g), esperados);
    EXPECT_EQ(g->TextMatrix(g->Rows() - 1, kColCodigo), "");
    for (int f = 1; f <= 12; ++f) {
        EXPECT_EQ(g->TextMatrix(f, kColWeb), "NO") << f;
        EXPECT_EQ(g->TextMatrix(f, kColSuspendido), "0") << f;
        EXPECT_EQ(fondo(g, f, kColDescripcion), kBlanco) << f;
    }
    // The barcode and supplier code stay empty: a look-up that also matched CodigoArtProveedor
    // would have brought OTRO's 7790000000001 into this row.
    const QStringList primera = {"REMERA-LISA|H|3|4", "NO", "REMERA-LISA|H|3|4", "REMERA LISA H L AZUL", "H", "L",
                                 "AZUL", "", "", "", "0"};
    for (int c = 0; c < kColumnas; ++c)
        EXPECT_EQ(g->TextMatrix(1, c), primera[c]) << c;
    // A stored combination: its own barcode, the generated description.
    const int roja = filaDe(g, "REMERA-LISA|H|2|3");
    EXPECT_EQ(g->TextMatrix(roja, kColBarra), "7791234000012");
    EXPECT_EQ(g->TextMatrix(roja, kColDescripcion), "REMERA LISA H M ROJO");
    const int suspendida = filaDe(g, "REMERA-LISA|M|2|1");
    EXPECT_EQ(g->TextMatrix(suspendida, kColSuspendido), "1");
    EXPECT_EQ(fondo(g, suspendida, kColCodigo), kRojo);
    EXPECT_EQ(g->TextMatrix(suspendida, kColDescripcion), "REMERA LISA M M BLANCO");

    // Nothing written: the unticked white is already suspended.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO").toInt(), articulos);
    // The children's flags add up to 1 because just the white one is suspended. The pattern needs
    // the "|", so the parent is not counted.
    EXPECT_EQ(valor("SELECT SUM(SUSPENDIDO) FROM V_TARMENO WHERE IDARTICULO LIKE 'REMERA-LISA|%'").toInt(), 1);
    EXPECT_FALSE(w.lblmensaje->isVisible());
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
    EXPECT_TRUE(w.SSTab1->isEnabled());
}

TEST_P(Generacion, UntickingASexSuspendsItsActiveChildrenHereAndOnThePointOfSale)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    // A failed assertion inside the helper only leaves the helper, so the test has to stop here
    // itself when the copy could not be made.
    ASSERT_FALSE(HasFailure());
    // A size stored with blanks around its name, and a child without a size
    // code: unticking that size does not reach the child.
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, DESCRIPCION) VALUES ('TALLE_ART_XXL', 'DATOS', "
            "'  XXL ', " + DB_Dll::Comillas(cod(9)) + ")");
    // Each pair is an item and its SUSPENDIDO, stored alike in both databases, so any difference
    // seen later comes from the window. XXL (9) is never ticked and no child uses it; P|H||1, with
    // its size part empty, must not be taken for one that does.
    const char* hijos[][2] = {{"P", "0"},      {"P|M|1|1", "0"}, {"P|M|2|1", "1"},
                              {"P|H|1|1", "0"}, {"P|M|1", "0"},   {"P|H||1", "0"}};
    for (const auto& h : hijos) {
        articulo(QLatin1String(h[0]), "PADRE", QString(), QString(), QString(QLatin1String(h[1])).toInt());
        ASSERT_TRUE(repltest::ejecutaEn(pdv, QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) "
                                                             "VALUES ('%1', 'PADRE', %2)")
                                                  .arg(QLatin1String(h[0]), QLatin1String(h[1]))));
    }
    frmArtTalles w;
    carga(w, "P", "PADRE");
    muestra(w);
    // The first ticks come from the active children. Size 2 appears only in the suspended P|M|2|1,
    // so M stays unticked in the size list.
    EXPECT_EQ(textos(w.LstSexo, true), QStringList({"H - HOMBRE", "M - MUJER"}));
    EXPECT_EQ(textos(w.lstTalles, true), QStringList{"S"});
    EXPECT_EQ(textos(w.lstColores, true), QStringList{"BLANCO"});

    pulsaSolapa(w, 0);
    // One real click on the check box, so the other ticks stay as loaded and M - MUJER is the only
    // value that changes.
    clicCaja(w.LstSexo, "M - MUJER");
    ASSERT_EQ(textos(w.LstSexo, true), QStringList{"H - HOMBRE"});
    EXPECT_TRUE(w.mGrillaModificada);
    pulsaSolapa(w, 3);

    // Only the active child with four parts; the three-part one stays.
    EXPECT_EQ(suspendido("P|M|1|1"), 1);
    EXPECT_EQ(suspendido("P|M|2|1"), 1);
    EXPECT_EQ(suspendido("P|H|1|1"), 0);
    EXPECT_EQ(suspendido("P|M|1"), 0);
    EXPECT_EQ(suspendido("P|H||1"), 0);
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = 'P|M|1|1'").toInt(), 1);
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = 'P|H|1|1'").toInt(), 0);

    FlexGrid* g = w.MSFlexGrid1;
    // H, S and BLANCO give the single row P|H|1|1, and the other four stored children follow. Row
    // 4 is therefore the child just suspended, in red, and row 3 the three-part one, still white.
    EXPECT_EQ(codigos(g), QStringList({"P|H|1|1", "P|H||1", "P|M|1", "P|M|1|1", "P|M|2|1"}));
    EXPECT_EQ(fondo(g, 4, kColDescripcion), kRojo);
    EXPECT_EQ(g->TextMatrix(4, kColSuspendido), "1");
    EXPECT_EQ(fondo(g, 3, kColDescripcion), kBlanco);
}

TEST_P(Generacion, StoredChildrenFollowInOneOrderOnEveryEngine)
{
    // The two children first differ where one has "0" and the other "|". In character code "0"
    // (48) comes before "|" (124), so P|H|10|1 goes ahead of P|H|1|1; a collation that skips
    // punctuation could turn them round.
    for (const char* id : {"P", "P|H|1|1", "P|H|10|1"})
        articulo(QLatin1String(id), "PADRE");
    frmArtTalles w;
    carga(w, "P", "PADRE");
    muestra(w);
    // The size list is left as loaded, with S ticked, so M and NEGRO give one row, P|M|1|2. Both
    // stored children are H and white, now unticked, hence suspended.
    tilda(w.LstSexo, {"M - MUJER"});
    tilda(w.lstColores, {"NEGRO"});
    pulsaSolapa(w, 2);
    pulsaSolapa(w, 3);
    // "|" after the digits whatever the engine's collation says.
    EXPECT_EQ(codigos(w.MSFlexGrid1), QStringList({"P|M|1|2", "P|H|10|1", "P|H|1|1"}));
    EXPECT_EQ(suspendido("P|H|10|1"), 1);
    EXPECT_EQ(suspendido("P|H|1|1"), 1);
}

TEST_P(Generacion, SideWordingStoresItsSingleEntriesOnce)
{
    // LEFT compares the ten characters literally; in a LIKE pattern each "_" would match any
    // character.
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) IN ('TALLE_ART_', 'COLOR_ART_')");
    articulo("P", "PADRE");
    const auto filas = [] {
        return valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) IN ('TALLE_ART_', 'COLOR_ART_')")
            .toInt();
    };
    {
        // The sex wording leaves empty catalogues empty.
        frmArtTalles w;
        carga(w, "P", "PADRE");
        EXPECT_EQ(w.lstTalles->count(), 0);
        EXPECT_EQ(w.lstColores->count(), 0);
        EXPECT_EQ(filas(), 0);
    }
    frmArtTalles w;
    // The last argument asks for the side wording. With both catalogues empty it stores one size
    // and one colour, so the count goes from 0 to 2.
    carga(w, "P", "PADRE", true);
    EXPECT_EQ(textos(w.lstTalles), QStringList{"UNICO"});
    EXPECT_EQ(textos(w.lstColores), QStringList{"UNICO"});
    EXPECT_EQ(w.lstColores->item(0)->foreground().color(), QColor(Qt::black));
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TALLE_ART_UNICO'").toString().trimmed(), "UNICO");
    // Each catalogue numbers its own entries, so both the size and the colour get code 1.
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'TALLE_ART_UNICO'").toString(), cod(1));
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_UNICO'").toString(), cod(1));
    EXPECT_EQ(valor("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_UNICO'").toString().trimmed(),
              "-2147483633");

    // Right and indistinct, each without and with its letter.
    muestra(w);
    EXPECT_EQ(w.SSTab1->tabText(0), "LADO");
    tilda(w.LstSexo, {"D - DERECHA", "U - INDISTINTO"});
    tilda(w.lstTalles, {"UNICO"});
    tilda(w.lstColores, {"UNICO"});
    pulsaSolapa(w, 2);
    pulsaSolapa(w, 3);
    FlexGrid* g = w.MSFlexGrid1;
    ASSERT_EQ(codigos(g), QStringList({"P|D|1|1", "P|U|1|1"}));
    // The code keeps the letter for both sides, but the description leaves out the U of the
    // indistinct one.
    EXPECT_EQ(g->TextMatrix(1, kColDescripcion), "PADRE D UNICO UNICO");
    EXPECT_EQ(g->TextMatrix(2, kColDescripcion), "PADRE UNICO UNICO");

    // The next opening finds them: nothing more is stored.
    frmArtTalles otra;
    carga(otra, "P", "PADRE", true);
    EXPECT_EQ(filas(), 2);
    EXPECT_EQ(textos(otra.lstTalles), QStringList{"UNICO"});
}

TEST_P(Generacion, NoColourTickedOnlySaysSo)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    const QStringList antes = celdas(w.MSFlexGrid1);
    // H is unticked as well, so its two active children would be suspended if the colour check did
    // not come first; the last two lines verify that they are not.
    tilda(w.LstSexo, {"M - MUJER"});
    tilda(w.lstColores, {});
    pulsaSolapa(w, 2);
    auto& op = testsupport::op();
    op.clear();
    QVariantMap aviso;
    // The answer is queued before the tab is pressed, because the notice is raised and answered
    // during that press.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        aviso = r->fields;
        return 1;
    });
    pulsaSolapa(w, 3);
    EXPECT_EQ(aviso.value("mensaje").toString(), "Debe seleccionar al menos un color.");
    EXPECT_EQ(aviso.value("estilo").toInt(), 64);
    EXPECT_EQ(aviso.value("titulo").toString(), "Aviso");
    EXPECT_EQ(celdas(w.MSFlexGrid1), antes);
    EXPECT_EQ(suspendido("REMERA-LISA|H|2|3"), 0);
    EXPECT_EQ(suspendido("REMERA-LISA|H|3|3"), 0);
}

TEST_P(Generacion, AReadThatFailsLeavesTheGridAsItWas)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    const QStringList antes = celdas(w.MSFlexGrid1);
    QString error;
    // Everything ticked: nothing to suspend, the item look-ups fail once the
    // busy window is up.
    tilda(w.LstSexo, textos(w.LstSexo));
    tilda(w.lstTalles, textos(w.lstTalles));
    tilda(w.lstColores, textos(w.lstColores));
    pulsaSolapa(w, 2);
    // The data layer has to be allowed to speak, since its report is one of the things checked.
    ModGlobal::gDB().SinMensajes = false;
    ASSERT_TRUE(testsupport::renombraTabla(ModGlobal::gDB().gCnn().db(), "V_TARMENO", "V_TARMENO_APARTE", &error))
        << error.toStdString();
    testsupport::op().clear();
    pulsaSolapa(w, 3);
    EXPECT_FALSE(testsupport::op().prompts().empty());   // the data layer's report
    EXPECT_EQ(celdas(w.MSFlexGrid1), antes);
    // A failed read must still take down the busy window and enable the tabs again, or the
    // operator would be locked out.
    EXPECT_EQ(ModGlobal::gDisplay().ventana(), nullptr);
    EXPECT_FALSE(w.lblmensaje->isVisible());
    EXPECT_TRUE(w.SSTab1->isEnabled());
    EXPECT_EQ(w.SSTab1->currentIndex(), 3);

    // A size unticked: the suspension's read fails first, nothing is written.
    ASSERT_TRUE(testsupport::renombraTabla(ModGlobal::gDB().gCnn().db(), "V_TARMENO_APARTE", "V_TARMENO", &error));
    // M and L are now unticked, so H|2|3 and H|3|3 are due for suspension. The table is back while
    // the ticks change and goes away again just before tab 3, so the failure falls in the arrival
    // itself.
    tilda(w.lstTalles, {"S"});
    pulsaSolapa(w, 2);
    ASSERT_TRUE(testsupport::renombraTabla(ModGlobal::gDB().gCnn().db(), "V_TARMENO", "V_TARMENO_APARTE", &error));
    pulsaSolapa(w, 3);
    // The table must have its name back before suspendido() can read it.
    ASSERT_TRUE(testsupport::renombraTabla(ModGlobal::gDB().gCnn().db(), "V_TARMENO_APARTE", "V_TARMENO", &error));
    EXPECT_EQ(celdas(w.MSFlexGrid1), antes);
    EXPECT_EQ(suspendido("REMERA-LISA|H|2|3"), 0);
    EXPECT_EQ(suspendido("REMERA-LISA|H|3|3"), 0);
}

TEST_P(Generacion, ASuspensionThatFailsWritesNone)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    // The same four items, all active, go into both databases, so a 0 read at the end means
    // nothing was left written.
    for (const char* id : {"P", "P|M|1|1", "P|M|2|1", "P|H|1|1"}) {
        articulo(QLatin1String(id), "PADRE");
        ASSERT_TRUE(repltest::ejecutaEn(
            pdv, QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES ('%1', 'PADRE', 0)")
                     .arg(QLatin1String(id))));
    }
    // The second child cannot be written.
    bloquea(GetParam(), "UPDATE", "P|M|2|1");
    ASSERT_FALSE(HasFatalFailure());
    frmArtTalles w;
    carga(w, "P", "PADRE");
    muestra(w);
    const QStringList antes = celdas(w.MSFlexGrid1);
    // With M - MUJER unticked both P|M children are to be suspended: the first can be written, the
    // second is blocked.
    tilda(w.LstSexo, {"H - HOMBRE"});
    pulsaSolapa(w, 0);
    ModGlobal::gDB().SinMensajes = false;
    testsupport::op().clear();
    QVariantMap aviso;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        aviso = r ? r->fields : QVariantMap();
        return 1;
    });
    pulsaSolapa(w, 3);
    EXPECT_TRUE(aviso.value("mensaje").toString().contains("bloqueado")) << aviso.value("mensaje").toString().toStdString();
    EXPECT_EQ(aviso.value("estilo").toInt(), 16);
    EXPECT_EQ(aviso.value("titulo").toString(), "Aviso");
    // Neither child, here or on the point of sale; the grid as it was.
    EXPECT_EQ(suspendido("P|M|1|1"), 0);
    EXPECT_EQ(suspendido("P|M|2|1"), 0);
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = 'P|M|1|1'").toInt(), 0);
    EXPECT_EQ(celdas(w.MSFlexGrid1), antes);
}

// Without this line the TEST_P bodies above would not run on any engine; nombreMotor supplies the
// engine's part of each test name.
INSTANTIATE_TEST_SUITE_P(Motores, Generacion, dbtest::kMotores, dbtest::nombreMotor);
