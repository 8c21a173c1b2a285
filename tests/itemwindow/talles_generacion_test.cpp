// The variants window's steps through the program's start-up, as the
// operator goes: REMERA-LISA's ticks, AZUL ticked and tab "CODIGO" (the
// rows of the combination, nothing written), "Grabar" (the two blue
// children made, and nothing more by a second "Grabar"), then L unticked
// and "CODIGO" again (its children suspended).  A picture of every tab.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "../variants/ventana_variantes.h"
#include "controls/toolbar/utilvel.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;
using namespace FilasVariantes;

const QString kBase = QStringLiteral("GENERATALLES");

// `id` goes through Comillas to become a quoted literal, but `col` is pasted into the SQL as it
// is, so it must be a column name written in the test.
QVariant columna(const QString& id, const QString& col)
{
    return valor("SELECT " + col + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(id));
}

// toInt turns a null into 0 as well, so 0 means "not marked" and only a stored 1 reads as
// suspended.
int suspendido(const QString& id)
{
    return columna(id, "SUSPENDIDO").toInt();
}

// "Grabar" pressed: the notice it shows.
QString graba(frmArtTalles& t)
{
    QString aviso;
    // The answer is queued before the click because the notice comes up during it. `aviso` is
    // captured by reference and must be filled before this function returns; if no notice comes it
    // stays empty and the caller's comparison fails.
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        aviso = r ? r->fields.value("mensaje").toString() : QString();
        return 1;
    });
    QTest::mouseClick(t.cmdGrabarArticulos, Qt::LeftButton);
    return aviso;
}

void captura(QWidget& w, const QString& nombre)
{
    // Pending layout and paint events are handled first, so that the picture shows the state just
    // reached.
    QApplication::processEvents();
    // Only the saving is checked; the picture is not compared with another one.
    EXPECT_TRUE(w.grab().save(testsupport::capturaPath(nombre)));
}

}  // namespace

TEST(GeneracionTalles, TickingAColourAndArrivingAtTheCodes)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    escribeCodigo(*w, "REMERA-LISA");
    // The count before anything is generated; the later checks expect it unchanged on arriving at
    // the codes and two higher after "Grabar".
    const int articulos = valor("SELECT COUNT(*) FROM V_TARMENO").toInt();

    bool abierta = false;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!t)
            return 0;
        abierta = true;
        variantestest::muestra(*t);
        captura(*t, "talles-codigo-inicial.png");
        FlexGrid* g = t->MSFlexGrid1;

        // What the stored children use is ticked; red is drawn red.
        variantestest::pulsaSolapa(*t, 0);
        // The tabs by index are 0 sex, 1 size, 2 colour, 3 codes and 4 stock. Only H is ticked
        // although a child REMERA-LISA|M|2|1 exists, because that one is suspended.
        EXPECT_EQ(variantestest::textos(t->LstSexo, true), QStringList{"H - HOMBRE"});
        captura(*t, "talles-sexo.png");
        variantestest::pulsaSolapa(*t, 1);
        EXPECT_EQ(variantestest::textos(t->lstTalles, true), QStringList({"L", "M"}));
        captura(*t, "talles-talle.png");
        variantestest::pulsaSolapa(*t, 2);
        EXPECT_EQ(variantestest::textos(t->lstColores, true), QStringList{"ROJO"});
        EXPECT_EQ(variantestest::entrada(t->lstColores, "ROJO")->foreground().color(), QColor(255, 0, 0));
        // The click changes only the tick; the rows for blue appear on arriving at tab 3.
        variantestest::clicCaja(t->lstColores, "AZUL");
        EXPECT_EQ(variantestest::textos(t->lstColores, true), QStringList({"AZUL", "ROJO"}));
        captura(*t, "talles-color.png");

        variantestest::pulsaSolapa(*t, 3);
        EXPECT_EQ(t->SSTab1->currentIndex(), 3);
        // One sex by two sizes by two colours gives four rows, in the order of the lists: L before
        // M and, within a size, AZUL before ROJO. The suspended child, outside the combination,
        // comes last as the fifth.
        EXPECT_EQ(variantestest::codigos(g),
                  QStringList({"REMERA-LISA|H|3|4", "REMERA-LISA|H|3|3", "REMERA-LISA|H|2|4", "REMERA-LISA|H|2|3",
                               "REMERA-LISA|M|2|1"}));
        // Row 0 holds the headings, so row 3 is the third code, REMERA-LISA|H|2|4: the parent's
        // description followed by sex, size and colour.
        EXPECT_EQ(g->TextMatrix(3, kColDescripcion), "REMERA LISA H M AZUL");
        EXPECT_EQ(g->TextMatrix(5, kColSuspendido), "1");
        EXPECT_EQ(variantestest::fondo(g, 5, kColCodigo), kRojo);
        // The new rows are in the grid only; the table still has as many items as at the start.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO").toInt(), articulos);
        EXPECT_EQ(suspendido("REMERA-LISA|H|3|3"), 0);
        captura(*t, "talles-codigo.png");

        // "Grabar": the two blue children, copies of the parent with their
        // own size and colour and no barcode; again, nothing new.
        EXPECT_EQ(graba(*t), "Grabado correctamente!");
        // Of the five rows three were stored already, so only the two blue ones are added.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO").toInt(), articulos + 2);
        const struct {
            const char* id;
            const char* descripcion;
            const char* talle;
        } nuevos[] = {{"REMERA-LISA|H|2|4", "REMERA LISA H M AZUL", "M"},
                      {"REMERA-LISA|H|3|4", "REMERA LISA H L AZUL", "L"}};
        for (const auto& n : nuevos) {
            // The text columns are trimmed before comparing, so padding stored with them does not
            // matter.
            EXPECT_EQ(columna(n.id, "DESCRIPCION").toString().trimmed(), n.descripcion);
            EXPECT_EQ(columna(n.id, "COSTO").toDouble(), 1000);
            EXPECT_EQ(columna(n.id, "TalleDefault").toString().trimmed(), n.talle);
            EXPECT_EQ(columna(n.id, "ColorDefault").toString().trimmed(), "AZUL");
            EXPECT_EQ(columna(n.id, "CODIGOBARRA").toString().trimmed(), "");
        }
        // COUNT of a column skips nulls, so equality with the number of rows shows that the new
        // children have a value there too.
        EXPECT_EQ(valor("SELECT COUNT(pidedescripcionadicional) FROM V_TARMENO").toInt(), articulos + 2);
        EXPECT_EQ(graba(*t), "Grabado correctamente!");
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO").toInt(), articulos + 2);
        captura(*t, "talles-grabado.png");
        variantestest::pulsaSolapa(*t, 4);
        captura(*t, "talles-stock.png");

        // L unticked: its children are suspended on arriving at the codes.
        variantestest::pulsaSolapa(*t, 1);
        variantestest::clicCaja(t->lstTalles, "L");
        EXPECT_EQ(variantestest::textos(t->lstTalles, true), QStringList{"M"});
        variantestest::pulsaSolapa(*t, 3);
        // Read straight after the change of tab, with no "Grabar" between: here arriving at the
        // codes does write to the table, unlike the first time, when it only added rows to the
        // grid.
        EXPECT_EQ(suspendido("REMERA-LISA|H|3|3"), 1);
        EXPECT_EQ(suspendido("REMERA-LISA|H|3|4"), 1);
        EXPECT_EQ(suspendido("REMERA-LISA|H|2|3"), 0);
        // With only M ticked the combination is one by one by two, so its two rows come first. The
        // two L children just suspended follow, then the one suspended from the start.
        EXPECT_EQ(variantestest::codigos(g),
                  QStringList({"REMERA-LISA|H|2|4", "REMERA-LISA|H|2|3", "REMERA-LISA|H|3|3", "REMERA-LISA|H|3|4",
                               "REMERA-LISA|M|2|1"}));
        // Row 3 is now the first suspended one, REMERA-LISA|H|3|3, and takes the same red as the
        // old suspended child did.
        EXPECT_EQ(variantestest::fondo(g, 3, kColCodigo), kRojo);
        captura(*t, "talles-codigo-suspendido.png");
        QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
        return t->result();
    });
    // The button's centre is worked out from the toolbar's model, whose units are 15 to a pixel: a
    // centre at 1500 is clicked at 100. The handler queued above runs inside this click.
    QTest::mouseClick(w->UtilVel1, Qt::LeftButton, {}, [&] {
        const UtilVelModelo& m = w->UtilVel1->modelo();
        const QRect r = m.elementos(m.FindItem("TALLES")).caja.rect;
        return QPoint(r.center().x() / 15, r.center().y() / 15);
    }());
    // Shows that the handler really met the window; otherwise none of its checks would have run.
    EXPECT_TRUE(abierta);
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}
