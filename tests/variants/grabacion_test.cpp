// "Grabar" on SQLite and PostgreSQL: the generated children made as copies
// of the parent and changed by a second save, a batch that fails half way
// writing nothing, the rows refused before anything is sent, Delete on a
// row, Procedencia mode's typed rows, and the points of sale.
#include <gtest/gtest.h>

#include <algorithm>

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include "base_variantes.h"
#include "pgserver.h"
#include "data/connstring.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

QString cod(const QString& c)
{
    return Utilidades::FormateaCodigo(c, 25);
}

QVariant columna(const QString& id, const QString& col)
{
    return valor("SELECT " + col + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(cod(id)));
}

QString texto(const QString& id, const QString& col)
{
    return columna(id, col).toString().trimmed();
}

int articulos()
{
    return valor("SELECT COUNT(*) FROM V_TARMENO").toInt();
}

// Every row of the item table, every column, in code order.
QStringList volcado()
{
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    EXPECT_TRUE(q.exec("SELECT * FROM V_TARMENO ORDER BY IDARTICULO")) << q.lastError().text().toStdString();
    QStringList r;
    while (q.next()) {
        QStringList fila;
        for (int i = 0; i < q.record().count(); ++i)
            fila << q.record().fieldName(i) + u'=' + (q.isNull(i) ? QStringLiteral("<NULL>") : q.value(i).toString());
        r << fila.join(u'|');
    }
    return r;
}

}  // namespace

class Grabacion : public ConPuntoDeVenta {
protected:
    void TearDown() override
    {
        testsupport::op().clear();
        ConPuntoDeVenta::TearDown();
    }
    // REMERA-LISA's window with AZUL ticked and its codes generated: rows
    // H|3|4, H|3|3 (stored), H|2|4, H|2|3 (stored), then the suspended
    // M|2|1.
    void generada(frmArtTalles& w)
    {
        carga(w, "REMERA-LISA", "REMERA LISA");
        muestra(w);
        tilda(w.lstColores, {"AZUL", "ROJO"});
        w.cmdGenerar_Click();
        ASSERT_EQ(codigos(w.MSFlexGrid1), QStringList({"REMERA-LISA|H|3|4", "REMERA-LISA|H|3|3", "REMERA-LISA|H|2|4",
                                                      "REMERA-LISA|H|2|3", "REMERA-LISA|M|2|1"}));
        w.mGrillaModificada = true;
    }
    void graba(frmArtTalles& w) { QTest::mouseClick(w.cmdGrabarArticulos, Qt::LeftButton); }
    static void escribe(frmArtTalles& w, int fila, int col, const QString& texto)
    {
        escribeCelda(w, fila, col, texto);
    }
};

// The new children copy the parent's row (cost, prices, rubro, user, the
// flag asking for an additional description) but none of its barcodes: a
// child's barcode is its row's.  The point of sale receives them.  A
// second save changes them and adds nothing.
TEST_P(Grabacion, GeneratedChildrenAreCopiesOfTheParentAndASecondSaveAddsNone)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    ejecuta("UPDATE V_TARMENO SET CodigoBarraDun = '17790000000018', CodigoBarra1 = '7790000000011', CodigoBarra2 = "
            "'7790000000028', CodigoBarra3 = 'B3', CodigoBarra4 = 'B4', PRECIO4 = 1700, Presentacion = 'CAJA', "
            "pidedescripcionadicional = 1, CodigoArtProveedor = 'PROV-1' WHERE IDARTICULO = 'REMERA-LISA'");
    frmArtTalles w;
    generada(w);
    FlexGrid* g = w.MSFlexGrid1;
    g->setTextMatrix(1, kColBarra, "7790000000035");
    g->setTextMatrix(1, kColProveedor, "PR-L-AZUL");
    const int antes = articulos();
    Avisos aviso;
    graba(w);
    EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    EXPECT_EQ(aviso.estilo(), 64);
    EXPECT_EQ(aviso.titulo(), "Aviso");
    EXPECT_FALSE(w.mGrillaModificada);
    EXPECT_EQ(articulos(), antes + 2);

    for (const char* id : {"REMERA-LISA|H|3|4", "REMERA-LISA|H|2|4"}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(columna(id, "COSTO").toDouble(), 1000);
        EXPECT_EQ(columna(id, "PRECIO1").toDouble(), 1000);
        EXPECT_EQ(columna(id, "PRECIO4").toDouble(), 1700);
        EXPECT_EQ(columna(id, "UTILIDAD").toDouble(), 40);
        EXPECT_EQ(texto(id, "IDRUBRO"), "1");
        EXPECT_EQ(texto(id, "Usuario"), "ADMIN");
        EXPECT_EQ(texto(id, "CuentaProveedor"), "PR0001");
        EXPECT_EQ(texto(id, "Presentacion"), "CAJA");
        EXPECT_EQ(columna(id, "pidedescripcionadicional").toInt(), 1);
        EXPECT_EQ(texto(id, "SexoDefault"), "H");
        EXPECT_EQ(texto(id, "ColorDefault"), "AZUL");
        EXPECT_EQ(texto(id, "URL1"), "0");
        EXPECT_EQ(columna(id, "SUSPENDIDO").toInt(), 0);
        EXPECT_TRUE(columna(id, "CODIGOBARRA").isNull() || std::string(id) == "REMERA-LISA|H|3|4") << id;
        for (const char* b : {"CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3", "CodigoBarra4"})
            EXPECT_TRUE(columna(id, b).isNull()) << b;
        EXPECT_TRUE(columna(id, "PROCEDENCIA").isNull());
        EXPECT_EQ(repltest::leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '" + QString(id) + "'")
                      .toString()
                      .trimmed(),
                  texto(id, "DESCRIPCION"));
    }
    EXPECT_EQ(texto("REMERA-LISA|H|3|4", "DESCRIPCION"), "REMERA LISA H L AZUL");
    EXPECT_EQ(texto("REMERA-LISA|H|3|4", "TalleDefault"), "L");
    EXPECT_EQ(texto("REMERA-LISA|H|3|4", "CODIGOBARRA"), "7790000000035");
    EXPECT_EQ(texto("REMERA-LISA|H|3|4", "CodigoArtProveedor"), "PR-L-AZUL");
    EXPECT_TRUE(columna("REMERA-LISA|H|2|4", "CodigoArtProveedor").isNull());
    EXPECT_EQ(texto("REMERA-LISA|H|2|4", "TalleDefault"), "M");
    // The stored children were written again as they stand.
    EXPECT_EQ(texto("REMERA-LISA|H|2|3", "CODIGOBARRA"), "7791234000012");
    EXPECT_EQ(texto("REMERA-LISA|M|2|1", "DESCRIPCION"), "REMERA LISA M M BLANCO");
    EXPECT_EQ(columna("REMERA-LISA|M|2|1", "SUSPENDIDO").toInt(), 1);
    for (int f = 1; f < g->Rows(); ++f)
        EXPECT_EQ(g->TextMatrix(f, kColClave), g->TextMatrix(f, kColCodigo).trimmed()) << f;

    // Again, with a description changed: updates only.
    g->setTextMatrix(3, kColDescripcion, "REMERA LISA AZUL M");
    Avisos otra;
    graba(w);
    EXPECT_EQ(otra.texto(), "Grabado correctamente!");
    EXPECT_EQ(articulos(), antes + 2);
    EXPECT_EQ(texto("REMERA-LISA|H|2|4", "DESCRIPCION"), "REMERA LISA AZUL M");
    EXPECT_EQ(texto("REMERA-LISA|H|3|4", "CodigoArtProveedor"), "PR-L-AZUL");
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|H|2|4'")
                  .toString()
                  .trimmed(),
              "REMERA LISA AZUL M");
}

// The second new child cannot be written: neither is, the stored child's
// change is undone too, no success is shown and the changes stay marked;
// leaving the codes keeps them marked and "&Salir" asks.
TEST_P(Grabacion, AStatementFailingHalfWayWritesNothing)
{
    bloquea(GetParam(), "INSERT", "REMERA-LISA|H|2|4");
    ASSERT_FALSE(HasFatalFailure());
    frmArtTalles w;
    generada(w);
    FlexGrid* g = w.MSFlexGrid1;
    g->setTextMatrix(4, kColDescripcion, "CAMBIADA");
    const int antes = articulos();
    Avisos aviso;
    graba(w);
    EXPECT_TRUE(aviso.texto().contains("bloqueado")) << aviso.texto().toStdString();
    EXPECT_EQ(aviso.estilo(), 16);
    EXPECT_EQ(aviso.titulo(), "Aviso");
    EXPECT_EQ(aviso.lista.size(), 1u) << "no success after the failure";
    EXPECT_EQ(articulos(), antes);
    EXPECT_EQ(texto("REMERA-LISA|H|2|3", "DESCRIPCION"), "REMERA LISA H M ROJO");
    EXPECT_TRUE(w.mGrillaModificada);
    EXPECT_EQ(g->TextMatrix(4, kColDescripcion), "CAMBIADA");

    // Leaving the codes tries again, fails again and keeps the mark.
    Avisos otra;
    pulsaSolapa(w, 0);
    EXPECT_TRUE(otra.texto().contains("bloqueado"));
    EXPECT_TRUE(w.mGrillaModificada);
    testsupport::op().pushAnswer(Msg::No);
    QTest::mouseClick(w.cmdSalir, Qt::LeftButton);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().back().text, "Esta seguro que desea salir sin grabar?");
    EXPECT_EQ(testsupport::op().prompts().back().title, "Aviso al operador");
    EXPECT_TRUE(w.isVisible());
}

// What is refused before anything is sent, each with its message, the row
// at fault current and the changes still marked: equal barcodes in rows 2
// and 4, a barcode another item holds in CodigoBarra2, two rows with one
// code, and a parent that is gone.
TEST_P(Grabacion, RowsRefusedBeforeAnythingIsSent)
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CodigoBarra2) VALUES ('OTRO', 'OTRA REMERA', "
            + DB_Dll::Comillas(cod("7790000000042")) + ")");
    frmArtTalles w;
    generada(w);
    FlexGrid* g = w.MSFlexGrid1;
    int antes = articulos();
    const auto refusa = [&](const QString& mensaje, int estilo, int fila) {
        Avisos aviso;
        w.mGrillaModificada = true;
        graba(w);
        EXPECT_EQ(aviso.texto(), mensaje);
        EXPECT_EQ(aviso.estilo(), estilo);
        EXPECT_EQ(aviso.lista.size(), 1u);
        if (fila > 0)
            EXPECT_EQ(g->Row(), fila);
        EXPECT_TRUE(w.mGrillaModificada);
        EXPECT_EQ(articulos(), antes);
        EXPECT_TRUE(columna("REMERA-LISA|H|3|4", "IDARTICULO").isNull());
    };

    // Rows 2 and 4: one barcode, written apart by case and blanks.
    g->setTextMatrix(2, kColBarra, " 779000000005a");
    g->setTextMatrix(4, kColBarra, "779000000005A ");
    refusa("Ya se informo el codigo de barras ingresado.\r\nArticulo : REMERA-LISA|H|3|3 - REMERA LISA H L "
           "ROJO\r\nCodigo de Barra : 779000000005a",
           64, 2);
    g->setTextMatrix(2, kColBarra, "7791234000029");
    g->setTextMatrix(4, kColBarra, "7791234000012");

    // Another item's additional barcode.
    g->setTextMatrix(3, kColBarra, "7790000000042");
    refusa("Ya se informo el codigo de barras ingresado.\r\nArticulo : OTRO - OTRA REMERA\r\nCodigo de Barra : "
           "7790000000042",
           64, 3);
    g->setTextMatrix(3, kColBarra, "");

    // Two rows that come to one code.
    g->setTextMatrix(3, kColCodigo, "remera-lisa|h|3|4");
    refusa("El codigo remera-lisa|h|3|4 se repite en la grilla.", 64, 3);
    g->setTextMatrix(3, kColCodigo, "REMERA-LISA|H|2|4");

    // No parent to copy.
    ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA'");
    antes = articulos();
    refusa("No se pudo encontrar el articulo base a copiar.", 16, 0);
    EXPECT_EQ(texto("REMERA-LISA|H|2|3", "CODIGOBARRA"), "7791234000012");
}

// Delete on a row: a stored child of the parent is suspended for
// everything, here and on the point of sale, once the operator says yes,
// and the row goes; "No" keeps both.  A combination not yet stored, or an
// item that is no child of the parent (brought from the search panel),
// only leaves the grid.  A suspended child ticked again and saved is
// active for sales and purchases too.
TEST_P(Grabacion, DeleteAsksAndSuspendsOnlyAStoredChild)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA) VALUES ('OTRO', 'OTRA', "
            "'REMERA-LISA|H|3|4')");
    frmArtTalles w;
    generada(w);
    w.mGrillaModificada = false;
    FlexGrid* g = w.MSFlexGrid1;
    std::vector<QString> preguntas;
    const auto responde = [&](int respuesta) {
        testsupport::op().push([&preguntas, respuesta](const OperatorPrompt& p, ModalRequest*) -> QVariant {
            preguntas.push_back(p.text);
            return respuesta;
        });
    };
    const auto suprime = [&](int fila) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, fila, kColDescripcion));
        ASSERT_EQ(g->Row(), fila);
        QTest::keyClick(g, Qt::Key_Delete);
    };

    suprime(1);   // REMERA-LISA|H|3|4, not stored: no question
    EXPECT_TRUE(preguntas.empty());
    EXPECT_EQ(columna("OTRO", "SUSPENDIDO").toInt(), 0);
    EXPECT_EQ(codigos(g), QStringList({"REMERA-LISA|H|3|3", "REMERA-LISA|H|2|4", "REMERA-LISA|H|2|3",
                                       "REMERA-LISA|M|2|1"}));
    // REMERA-LISA|H|3|3, stored: "No" keeps it, "Yes" suspends it.
    responde(Msg::No);
    suprime(1);
    ASSERT_EQ(preguntas.size(), 1u);
    EXPECT_EQ(preguntas[0], "Desea suspender el articulo REMERA-LISA|H|3|3?");
    EXPECT_EQ(columna("REMERA-LISA|H|3|3", "SUSPENDIDO").toInt(), 0);
    EXPECT_EQ(filaDe(g, "REMERA-LISA|H|3|3"), 1);
    responde(Msg::Yes);
    suprime(1);
    for (const char* c : {"SUSPENDIDO", "SuspendidoC", "SuspendidoV"})
        EXPECT_EQ(columna("REMERA-LISA|H|3|3", c).toInt(), 1) << c;
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|H|3|3'").toInt(),
              1);
    EXPECT_EQ(codigos(g), QStringList({"REMERA-LISA|H|2|4", "REMERA-LISA|H|2|3", "REMERA-LISA|M|2|1"}));
    EXPECT_FALSE(w.mGrillaModificada);
    // The empty last row stays.
    suprime(g->Rows() - 1);
    EXPECT_EQ(g->Rows(), 5);

    // An item of another parent typed into a row only leaves the grid.
    g->setTextMatrix(g->Rows() - 1, kColCodigo, "OTRO");
    g->setRows(g->Rows() + 1);
    preguntas.clear();
    suprime(g->Rows() - 2);
    EXPECT_TRUE(preguntas.empty());
    for (const char* c : {"SUSPENDIDO", "SuspendidoC", "SuspendidoV"})
        EXPECT_EQ(columna("OTRO", c).toInt(), 0) << c;

    // A suspension that cannot be written says so and keeps the row.
    bloquea(GetParam(), "UPDATE", "REMERA-LISA|H|2|3");
    ASSERT_FALSE(HasFatalFailure());
    responde(Msg::Yes);
    Avisos aviso;
    suprime(2);
    EXPECT_TRUE(aviso.texto().contains("bloqueado")) << aviso.texto().toStdString();
    EXPECT_EQ(aviso.estilo(), 16);
    EXPECT_EQ(columna("REMERA-LISA|H|2|3", "SUSPENDIDO").toInt(), 0);
    EXPECT_EQ(codigos(g), QStringList({"REMERA-LISA|H|2|4", "REMERA-LISA|H|2|3", "REMERA-LISA|M|2|1"}));

    // Generated again, the suspended child is a ticked combination: saved,
    // it is active for everything.
    w.cmdGenerar_Click();
    ASSERT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|3|3"), kColSuspendido), "0");
    Avisos grabado;
    graba(w);
    EXPECT_EQ(grabado.texto(), "Grabado correctamente!");
    for (const char* c : {"SUSPENDIDO", "SuspendidoC", "SuspendidoV"})
        EXPECT_EQ(columna("REMERA-LISA|H|3|3", c).toInt(), 0) << c;
}

// A point of sale that does not answer: the batch save and Delete each
// tell it once, in the window's busy line, and not in a box per row; the
// rows wait for it in the queue while the point that answers has them.
TEST_P(Grabacion, APointOfSaleDownIsToldOnceInTheBusyLine)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    testsupport::BaseCopiada caido = pdv;
    caido.servidor = ConnString::postgresServerText(QStringLiteral("127.0.0.1"), 1);
    repltest::punto(QStringLiteral("0002"), caido);
    const auto cajas = [] {
        const auto m = testsupport::op().messages();
        return std::count_if(m.begin(), m.end(), [](const QString& t) { return t.contains("No se pudo conectar"); });
    };
    frmArtTalles w;
    generada(w);
    Avisos aviso;
    graba(w);
    EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    EXPECT_EQ(cajas(), 0);
    EXPECT_EQ(w.lblmensaje->text(), "Pendiente de envío a 1 punto de venta");
    EXPECT_FALSE(w.lblmensaje->isHidden());
    // the whole save waits for it as one piece of work
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0002'").toInt(), 1);
    EXPECT_EQ(repltest::leeLocal("SELECT TIPO FROM AUX_REPLICACION WHERE DESTINO = '0002'").toString(), "L");
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001'").toInt(), 0);
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|H|2|4'").toInt(), 1);
    const QString hijos = "SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO LIKE 'REMERA-LISA|%'";
    EXPECT_GT(repltest::leeLocal(hijos).toInt(), 2);
    EXPECT_EQ(repltest::leeEn(pdv, hijos).toInt(), repltest::leeLocal(hijos).toInt());

    // Delete on a stored child: the same single notice.
    w.lblmensaje->clear();
    FlexGrid* g = w.MSFlexGrid1;
    QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, centro(g, 2, kColDescripcion));
    ASSERT_EQ(g->Row(), 2);
    testsupport::op().push([](const OperatorPrompt&, ModalRequest*) -> QVariant { return Msg::Yes; });
    QTest::keyClick(g, Qt::Key_Delete);
    EXPECT_EQ(columna("REMERA-LISA|H|3|3", "SUSPENDIDO").toInt(), 1);
    EXPECT_EQ(cajas(), 0);
    EXPECT_EQ(w.lblmensaje->text(), "Pendiente de envío a 1 punto de venta");
}

// The office's server ends the session while the save keeps the piece
// that carries its rows to the point of sale: the rows and the piece are
// one transaction, so neither stays; the office and the point are equal,
// the grid keeps its changes, and the next save brings both level.
TEST_P(Grabacion, ALostOfficeLeavesTheOfficeAndThePointEqual)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "the server ends the session";
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    testsupport::PgServer* pg = testsupport::PgServer::instance();
    ASSERT_TRUE(pg);
    const QString base = ModGlobal::gDB().gDBName.toLower();
    const QString hijos = "SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO LIKE 'REMERA-LISA|%'";
    const int antes = repltest::leeLocal(hijos).toInt();
    ASSERT_EQ(repltest::leeEn(pdv, hijos).toInt(), antes);
    frmArtTalles w;
    generada(w);
    ASSERT_TRUE(pg->endSessionAt(base, "corte_variantes", "AFTER INSERT ON aux_replicacion FOR EACH ROW"))
        << testsupport::PgServer::lastError().toStdString();
    {
        Avisos aviso;
        graba(w);
        EXPECT_NE(aviso.texto(), "Grabado correctamente!");
    }
    ModGruposEmp::CierraDestino();
    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    ASSERT_TRUE(pg->dropSessionEnd(base, "corte_variantes"));
    EXPECT_EQ(repltest::leeLocal(hijos).toInt(), antes);
    EXPECT_EQ(repltest::leeEn(pdv, hijos).toInt(), antes);
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_TRUE(w.mGrillaModificada);

    Avisos otra;
    graba(w);
    EXPECT_EQ(otra.texto(), "Grabado correctamente!");
    EXPECT_EQ(repltest::leeLocal(hijos).toInt(), antes + 2);
    EXPECT_EQ(repltest::leeEn(pdv, hijos).toInt(), antes + 2);
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
}

// Procedencia mode: a typed row gets its own code, or one per sex, size
// and colour; it copies the parent, names it as its PROCEDENCIA, and keeps
// the apostrophes typed; the web flag of parent and children is written
// with the rows.
TEST_P(Grabacion, ProcedenciaRowsTypedIntoTheGrid)
{
    camisaConHijo();
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    ASSERT_EQ(codigos(g), QStringList{"CAMISA-1"});
    const QStringList filas[] = {{"", "NO", "", "CAMISA D'ANGELO", "H", "38", "ROJO", "", "", "CAMISA|H|38", ""},
                                 {"", "NO", "", "CAMISA AZUL", "H", "38", "AZUL", "", "", "CAMISA|H|38", ""},
                                 {"", "NO", "1234", "CAMISA 1234", "M", "40", "VERDE", "", "", "CAMISA|M|40", ""}};
    for (const QStringList& f : filas) {
        const int n = g->Rows() - 1;
        for (int c = 0; c < f.size(); ++c)
            g->setTextMatrix(n, c, f[c]);
        g->setRows(g->Rows() + 1);
    }
    w.chkMostrarWeb->setChecked(true);
    w.mWebModificado = true;
    Avisos aviso;
    graba(w);
    EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    EXPECT_FALSE(w.mWebModificado);
    EXPECT_EQ(texto("CAMISA|H|38|ROJO", "DESCRIPCION"), "CAMISA D'ANGELO");
    EXPECT_EQ(texto("CAMISA|H|38|AZUL", "ColorDefault"), "AZUL");
    EXPECT_EQ(texto("1234", "DESCRIPCION"), "CAMISA 1234");
    EXPECT_EQ(columna("1234", "IDARTICULO").toString(), cod("1234")) << "a number typed is stored right-aligned";
    for (const char* id : {"CAMISA|H|38|ROJO", "CAMISA|H|38|AZUL", "1234", "CAMISA-1"}) {
        EXPECT_EQ(texto(id, "PROCEDENCIA"), "CAMISA") << id;
        EXPECT_EQ(texto(id, "URL1"), "1") << id;
    }
    EXPECT_EQ(texto("CAMISA", "URL1"), "1");
    EXPECT_EQ(texto("CAMISA|H|38|AZUL", "Presentacion"), "BOLSA");
    EXPECT_EQ(columna("CAMISA|H|38|AZUL", "COSTO").toDouble(), 500);
    EXPECT_EQ(g->TextMatrix(2, kColCodigo), "CAMISA|H|38|ROJO");
    EXPECT_EQ(g->TextMatrix(2, kColClave), "CAMISA|H|38|ROJO");

    // Saved again: the same rows, no new one.
    const int antes = articulos();
    Avisos otra;
    graba(w);
    EXPECT_EQ(otra.texto(), "Grabado correctamente!");
    EXPECT_EQ(articulos(), antes);
}

// What the operator types stays.  On REMERA-LISA with AZUL ticked, supplier
// codes and a description typed into the new children and a supplier code
// into a stored one are written, trimmed, with no blank barcode; leaving
// "CODIGO" for a click in a list and coming back shows them again instead
// of generated values, and "Grabar" then writes no row at all, here or on
// the point of sale.
TEST_P(Grabacion, TypedValuesAreKeptAndAnUnchangedSaveWritesNothing)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    pulsaSolapa(w, 2);
    clicCaja(w.lstColores, "AZUL");
    pulsaSolapa(w, 3);
    ASSERT_EQ(codigos(g), QStringList({"REMERA-LISA|H|3|4", "REMERA-LISA|H|3|3", "REMERA-LISA|H|2|4",
                                       "REMERA-LISA|H|2|3", "REMERA-LISA|M|2|1"}));
    const int l = filaDe(g, "REMERA-LISA|H|3|4"), m = filaDe(g, "REMERA-LISA|H|2|4");
    const int guardada = filaDe(g, "REMERA-LISA|H|2|3");
    escribe(w, m, kColProveedor, "PROV-AZ-M");
    escribe(w, l, kColProveedor, "PROV-AZ-L");
    escribe(w, l, kColDescripcion, "REMERA AZUL L ESPECIAL");
    escribe(w, guardada, kColProveedor, "PROV-RO-M");
    escribe(w, guardada, kColDescripcion, "REMERA ROJA M ");
    ASSERT_FALSE(HasFatalFailure());
    {
        Avisos aviso;
        graba(w);
        ASSERT_EQ(aviso.texto(), "Grabado correctamente!");
    }
    const auto guardado = [](const char* id, const char* col) { return columna(id, col).toString(); };
    EXPECT_EQ(texto("REMERA-LISA|H|2|4", "CodigoArtProveedor"), "PROV-AZ-M");
    EXPECT_EQ(texto("REMERA-LISA|H|3|4", "CodigoArtProveedor"), "PROV-AZ-L");
    EXPECT_EQ(texto("REMERA-LISA|H|2|3", "CodigoArtProveedor"), "PROV-RO-M");
    // Trimmed, not padded to the column; an empty barcode is no barcode.
    EXPECT_EQ(guardado("REMERA-LISA|H|3|4", "DESCRIPCION"), "REMERA AZUL L ESPECIAL");
    EXPECT_EQ(guardado("REMERA-LISA|H|2|3", "DESCRIPCION"), "REMERA ROJA M");
    EXPECT_EQ(guardado("REMERA-LISA|H|2|4", "DESCRIPCION"), "REMERA LISA H M AZUL");
    for (const char* id : {"REMERA-LISA|H|3|4", "REMERA-LISA|H|2|4"}) {
        EXPECT_TRUE(columna(id, "CODIGOBARRA").isNull()) << id;
        EXPECT_EQ(guardado(id, "ColorDefault"), "AZUL") << id;
        EXPECT_EQ(guardado(id, "SexoDefault"), "H") << id;
    }
    EXPECT_EQ(guardado("REMERA-LISA|H|3|4", "TalleDefault"), "L");
    // The stored child's barcode was not touched.
    EXPECT_EQ(texto("REMERA-LISA|H|2|3", "CODIGOBARRA"), "7791234000012");

    // Out of the codes for a click on a colour's name, and back.
    pulsaSolapa(w, 2);
    clicTexto(w.lstColores, "ROJO");
    pulsaSolapa(w, 3);
    EXPECT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|3|4"), kColDescripcion), "REMERA AZUL L ESPECIAL");
    EXPECT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|3|4"), kColProveedor), "PROV-AZ-L");
    EXPECT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|2|4"), kColProveedor), "PROV-AZ-M");
    EXPECT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|2|3"), kColDescripcion), "REMERA ROJA M");
    EXPECT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|2|3"), kColBarra), "7791234000012");

    // Nothing changed: "Grabar" writes no row and sends none.
    const QStringList antes = volcado();
    // A row that the point of sale holds otherwise is not sent again.
    ASSERT_TRUE(repltest::ejecutaEn(pdv, "UPDATE V_TARMENO SET DESCRIPCION = 'OTRA EN EL PUNTO' WHERE IDARTICULO = "
                                                     "'REMERA-LISA|H|2|3'"));
    w.mGrillaModificada = false;
    graba(w);
    EXPECT_EQ(volcado(), antes);
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|H|2|3'")
                  .toString()
                  .trimmed(),
              "OTRA EN EL PUNTO");
}

INSTANTIATE_TEST_SUITE_P(Motores, Grabacion, dbtest::kMotores, dbtest::nombreMotor);
