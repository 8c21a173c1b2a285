// The window leaves alone what the operator did not touch, on SQLite and
// PostgreSQL, driven by clicks and keys: children ticked by their codes,
// a catalogue rename reaching every parent's children and refusing a
// name taken, a code typed over another item, the web flag sent for every
// row it wrote, a new parent written with its grid or not at all, the
// close box, a failed save that keeps the codes on screen, and a
// Procedencia marker that names no item.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTest>

#include "base_variantes.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

QString texto(const QString& id, const QString& col)
{
    return valor("SELECT " + col + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(id)).toString().trimmed();
}

int suspendido(const QString& id)
{
    return valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(id)).toInt();
}

}  // namespace

class Conservacion : public ConPuntoDeVenta {
protected:
    void TearDown() override
    {
        testsupport::op().clear();
        ConPuntoDeVenta::TearDown();
    }
    static void graba(frmArtTalles& w) { QTest::mouseClick(w.cmdGrabarArticulos, Qt::LeftButton); }
};

// A child whose stored size name is stale (a rename made elsewhere) is
// ticked by its code and stays active through a visit to the codes.  A
// colour renamed in this window renames the children of every parent that
// use it, here and on the point of sale; a rename onto another colour's
// name is refused and changes nothing.
TEST_P(Conservacion, TicksFollowCodesAndARenameReachesEveryParent)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    ejecuta("UPDATE V_TARMENO SET TalleDefault = 'MEDIO' WHERE IDARTICULO = 'REMERA-LISA|H|2|3'");
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    EXPECT_EQ(textos(w.lstTalles, true), QStringList({"L", "M"}));
    pulsaSolapa(w, 1);
    pulsaSolapa(w, 3);
    EXPECT_EQ(suspendido("REMERA-LISA|H|2|3"), 0);
    EXPECT_GT(filaDe(w.MSFlexGrid1, "REMERA-LISA|H|2|3"), 0);

    pulsaSolapa(w, 2);
    clicTexto(w.lstColores, "ROJO");
    ASSERT_EQ(w.lblCodColor->text(), "3");
    w.txtNombre->selectAll();
    QTest::keyClicks(w.txtNombre, "GRANATE");
    QTest::mouseClick(w.cmdNuevoColor, Qt::LeftButton);
    for (const char* id : {"REMERA-LISA|H|3|3", "REMERA-LISA|H|2|3", "FICHA-REMERA|M|2|3"})
        EXPECT_EQ(texto(id, "ColorDefault"), "GRANATE") << id;
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT ColorDefault FROM V_TARMENO WHERE IDARTICULO = 'FICHA-REMERA|M|2|3'")
                  .toString()
                  .trimmed(),
              "GRANATE");
    EXPECT_TRUE(entrada(w.lstColores, "GRANATE"));

    clicTexto(w.lstColores, "AZUL");
    ASSERT_EQ(w.lblCodColor->text(), "4");
    w.txtNombre->selectAll();
    QTest::keyClicks(w.txtNombre, "granate");
    Avisos aviso;
    QTest::mouseClick(w.cmdNuevoColor, Qt::LeftButton);
    EXPECT_EQ(aviso.texto(), "Ya existe el color granate.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_GRANATE'").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_AZUL'").toInt(), 1);
    EXPECT_TRUE(entrada(w.lstColores, "AZUL"));
}

// Procedencia mode: a code typed into a new row that belongs to an item
// of no parent, or of another, is refused by name and the item keeps its
// row; the code of a child of this parent not shown (suspended) changes
// only what the row fills.
TEST_P(Conservacion, ACodeTypedOverAnotherItemIsRefused)
{
    camisaConHijo();
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA, CodigoArtProveedor, TalleDefault) VALUES "
            "('SUELTO', 'ARTICULO SUELTO', '7790000000999', 'PR-S', 'XL')");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, CODIGOBARRA, TalleDefault, SUSPENDIDO) "
            "VALUES ('CAMISA-2', 'CAMISA GUARDADA', 'CAMISA', '7790000000888', 'M', 1)");
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    ASSERT_EQ(codigos(g), QStringList{"CAMISA-1"});
    escribeCelda(w, 2, kColCodigo, "SUELTO");
    ASSERT_FALSE(HasFatalFailure());
    {
        Avisos aviso;
        graba(w);
        EXPECT_EQ(aviso.texto(), "El codigo SUELTO es del articulo ARTICULO SUELTO, que no es de este padre.");
    }
    EXPECT_TRUE(w.mGrillaModificada);
    EXPECT_EQ(texto("SUELTO", "DESCRIPCION"), "ARTICULO SUELTO");
    EXPECT_EQ(texto("SUELTO", "CODIGOBARRA"), "7790000000999");
    EXPECT_EQ(texto("SUELTO", "CodigoArtProveedor"), "PR-S");
    EXPECT_EQ(texto("SUELTO", "PROCEDENCIA"), "");

    // The parent's own suspended child: only what the row fills.
    escribeCelda(w, 2, kColCodigo, "CAMISA-2");
    escribeCelda(w, 2, kColProveedor, "PR-C2");
    ASSERT_FALSE(HasFatalFailure());
    {
        Avisos aviso;
        graba(w);
        EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    }
    EXPECT_EQ(texto("CAMISA-2", "DESCRIPCION"), "CAMISA GUARDADA");
    EXPECT_EQ(texto("CAMISA-2", "CODIGOBARRA"), "7790000000888");
    EXPECT_EQ(texto("CAMISA-2", "TalleDefault"), "M");
    EXPECT_EQ(texto("CAMISA-2", "CodigoArtProveedor"), "PR-C2");
    EXPECT_EQ(suspendido("CAMISA-2"), 1);
}

// Procedencia mode: the web box writes the parent and every child, shown
// or not (a suspended one), and every row it wrote reaches the point of
// sale.
TEST_P(Conservacion, WebFlagSendsEveryRowItWrote)
{
    camisaConHijo();
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, URL1, SUSPENDIDO) VALUES ('CAMISA-2', "
            "'CAMISA OCULTA', 'CAMISA', '1', 1)");
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    for (const char* s : {"INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, URL1) VALUES ('CAMISA', 'CAMISA LISA', '1')",
                          "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, URL1, SUSPENDIDO) VALUES "
                          "('CAMISA-2', 'CAMISA OCULTA', 'CAMISA', '1', 1)"})
        ASSERT_TRUE(repltest::ejecutaEn(pdv, s));
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    ASSERT_TRUE(w.chkMostrarWeb->isChecked());
    QTest::mouseClick(w.chkMostrarWeb, Qt::LeftButton);
    ASSERT_FALSE(w.chkMostrarWeb->isChecked());
    Avisos aviso;
    graba(w);
    EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    for (const char* id : {"CAMISA", "CAMISA-1", "CAMISA-2"}) {
        EXPECT_EQ(texto(id, "URL1"), "0") << id;
        EXPECT_EQ(repltest::leeEn(pdv, "SELECT URL1 FROM V_TARMENO WHERE IDARTICULO = '" + QString(id) + "'")
                      .toString()
                      .trimmed(),
                  "0")
            << id;
    }
}

// Procedencia mode: a new parent related to the grid's rows is written
// with them in one transaction.  A row that cannot be written leaves no
// parent, says so instead of "creado correctamente", and keeps the grid
// and the panel; once it can, both are written.
TEST_P(Conservacion, NewParentIsWrittenWithItsGridOrNotAtAll)
{
    camisaConHijo();
    frmArtTalles w;
    carga(w, "CAMISA", "CAMISA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    escribeCelda(w, 2, kColCodigo, "CAMISA-NUEVA");
    ASSERT_FALSE(HasFatalFailure());
    bloquea(GetParam(), "INSERT", "CAMISA-NUEVA");
    ASSERT_FALSE(HasFatalFailure());

    const auto crea = [&](const QString& codigo) {
        testsupport::op().pushAnswer(Msg::Yes);   // changes not saved: go on
        QTest::mouseClick(w.cmdCrearArt, Qt::LeftButton);
        ASSERT_TRUE(w.fraCrearArt->isVisible());
        w.txtCrearCodigo->selectAll();
        QTest::keyClicks(w.txtCrearCodigo, codigo);
        testsupport::op().pushAnswer(Msg::Yes);   // relate the rows
    };
    crea("CAMISA2");
    {
        Avisos aviso;
        QTest::mouseClick(w.cmdAceptarCrearArt, Qt::LeftButton);
        EXPECT_TRUE(aviso.texto().contains("bloqueado")) << aviso.texto().toStdString();
        EXPECT_EQ(aviso.estilo(), 16);
    }
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = 'CAMISA2'").toInt(), 0);
    EXPECT_EQ(texto("CAMISA-1", "PROCEDENCIA"), "CAMISA");
    EXPECT_EQ(w.pCodArtPadre, "CAMISA");
    EXPECT_TRUE(w.fraCrearArt->isVisible());
    EXPECT_EQ(g->TextMatrix(2, kColCodigo), "CAMISA-NUEVA");
    EXPECT_TRUE(w.mGrillaModificada);

    QTest::mouseClick(w.cmdCancelarCrearArt, Qt::LeftButton);
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    ASSERT_TRUE(q.exec(GetParam() == Engine::SQLite ? "DROP TRIGGER BLOQUEADO" : "DROP TRIGGER bloqueado ON v_tarmeno"))
        << q.lastError().text().toStdString();
    crea("CAMISA2");
    {
        Avisos aviso(2);
        QTest::mouseClick(w.cmdAceptarCrearArt, Qt::LeftButton);
        EXPECT_EQ(aviso.texto(aviso.lista.size() - 1), "Articulo padre creado correctamente.");
    }
    EXPECT_EQ(w.pCodArtPadre, "CAMISA2");
    for (const char* id : {"CAMISA-1", "CAMISA-NUEVA"})
        EXPECT_EQ(texto(id, "PROCEDENCIA"), "CAMISA2") << id;
    EXPECT_EQ(codigos(g), QStringList({"CAMISA-1", "CAMISA-NUEVA"}));
}

// The close box asks as "&Salir" does; a save that fails when leaving the
// codes keeps the codes, and what was typed, on screen.
TEST_P(Conservacion, CloseBoxAsksAndAFailedSaveKeepsTheCodes)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    FlexGrid* g = w.MSFlexGrid1;
    const int f = filaDe(g, "REMERA-LISA|H|2|3");
    escribeCelda(w, f, kColDescripcion, "REMERA TECLEADA");
    ASSERT_FALSE(HasFatalFailure());

    testsupport::op().pushAnswer(Msg::No);
    EXPECT_FALSE(w.close());
    EXPECT_TRUE(w.isVisible());
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().back().text, "Esta seguro que desea salir sin grabar?");

    bloquea(GetParam(), "UPDATE", "REMERA-LISA|H|2|3");
    ASSERT_FALSE(HasFatalFailure());
    {
        Avisos aviso;
        pulsaSolapa(w, 2);
        EXPECT_TRUE(aviso.texto().contains("bloqueado")) << aviso.texto().toStdString();
    }
    EXPECT_EQ(w.SSTab1->currentIndex(), 3);
    EXPECT_EQ(g->TextMatrix(filaDe(g, "REMERA-LISA|H|2|3"), kColDescripcion), "REMERA TECLEADA");
    EXPECT_TRUE(w.mGrillaModificada);

    testsupport::op().pushAnswer(Msg::Yes);
    EXPECT_TRUE(w.close());
}

// Procedencia mode: an item whose PROCEDENCIA holds a marker the item card
// stores ("PRODUCCION") is its own parent; the web box does not touch the
// other items holding the marker.
TEST_P(Conservacion, AMarkerIsNoParent)
{
    cfg("PROCEDENCIACOMOID", "SI");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, URL1) VALUES ('PAN', 'PAN CASERO', "
            "'PRODUCCION', '1')");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PROCEDENCIA, URL1) VALUES ('TORTA', 'TORTA', "
            "'PRODUCCION', '1')");
    frmArtTalles w;
    carga(w, "PAN", "PAN CASERO");
    muestra(w);
    EXPECT_EQ(w.pCodArtPadre, "PAN");
    EXPECT_EQ(w.pDescPadre, "PAN CASERO");
    QTest::mouseClick(w.chkMostrarWeb, Qt::LeftButton);
    Avisos aviso;
    graba(w);
    EXPECT_EQ(texto("TORTA", "URL1"), "1");
}

INSTANTIATE_TEST_SUITE_P(Motores, Conservacion, dbtest::kMotores, dbtest::nombreMotor);
