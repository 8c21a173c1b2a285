// Through the program's start-up: a GRABAR of the item window reaches the
// point of sale's file, waits while the file is missing and arrives with
// the next GRABAR once it is back.
#include <gtest/gtest.h>

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSqlError>
#include <QSqlQuery>

#include "ui/barraestado.h"

#include "../itemwindow/ventana_util.h"
#include "replica_util.h"

namespace {

using namespace ventanatest;
using repltest::leeEn;

// The office's demo database and a point of sale that is a copy of it,
// listed as SUCURSAL (0001).
void oficinaYPunto(const testsupport::BaseCopiada& principal, const testsupport::BaseCopiada& pdv)
{
    QString error;
    ASSERT_TRUE(creaBaseArranque(principal.nombre, 30, &error)) << error.toStdString();
    const QString archivo = ConnString::sqliteFileFor(pdv.nombre);
    QFile::remove(archivo);
    ASSERT_TRUE(QFile::copy(ConnString::sqliteFileFor(principal.nombre), archivo));
    ASSERT_TRUE(repltest::ejecutaEn(principal, "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, "
                                               "BAJA, PEND_ARTICULOS) VALUES ('0001', 'SUCURSAL', 'sqlite', "
                                               + DB_Dll::Comillas(pdv.nombre) + ", 0, 0, 0)"));
}

TEST(ArranqueReplica, GrabarReachesThePointOfSaleFile)
{
    const QString kBase = QStringLiteral("REPL_ARRANQUE");
    const testsupport::BaseCopiada principal{"sqlite", kBase};
    const testsupport::BaseCopiada pdv{"sqlite", "REPL_PDV"};
    ASSERT_NO_FATAL_FAILURE(oficinaYPunto(principal, pdv));
    const QString archivo = ConnString::sqliteFileFor(pdv.nombre);

    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    auto graba = [&](const QString& codigo, const QString& descripcion) {
        escribeCodigo(*w, codigo);
        ASSERT_TRUE(w->mModificacion) << codigo.toStdString();
        w->Txt("descripcion")->setText(descripcion);
        QString grabar = "GRABAR";
        w->UtilVel1_click(grabar);
        EXPECT_FALSE(w->mError);
    };
    auto enPunto = [&](const QString& codigo) {
        return leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = " + DB_Dll::Comillas(codigo))
            .toString();
    };

    graba("12", "CAMBIADO EN CASA CENTRAL");
    EXPECT_EQ(enPunto("12"), "CAMBIADO EN CASA CENTRAL");

    // The point's file is missing: the change waits for it.
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
    graba("12", "SEGUNDO CAMBIO");
    EXPECT_EQ(leeEn(principal, "SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001'").toInt(), 1);
    EXPECT_EQ(leeEn(principal, "SELECT PEND_ARTICULOS FROM V_TA_TPV").toInt(), 1);
    // Told once, in the window's status bar.
    QLabel* mensaje = w->sbStatusBar->Panel("MENSAJE");
    ASSERT_TRUE(mensaje);
    EXPECT_EQ(mensaje->text(), "Pendiente de envío a 1 punto de venta");

    // Back: the next GRABAR brings both changes.
    ASSERT_TRUE(QFile::rename(archivo + ".fuera", archivo));
    graba("13", "OTRO ARTICULO");
    EXPECT_EQ(enPunto("12"), "SEGUNDO CAMBIO");
    EXPECT_EQ(enPunto("13"), "OTRO ARTICULO");
    EXPECT_EQ(leeEn(principal, "SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    EXPECT_EQ(mensaje->text(), "");
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();

    // BORRAR of an item without stock movements: gone from the file too.
    escribeCodigo(*w, "13");
    testsupport::op().pushAnswer(Msg::Yes);
    QString borrar = "BORRAR";
    w->UtilVel1_click(borrar);
    EXPECT_TRUE(leeEn(principal, "SELECT COUNT(*) FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '13'").toInt() == 0);
    EXPECT_EQ(leeEn(pdv, "SELECT COUNT(*) FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '13'").toInt(), 0);
    EXPECT_EQ(leeEn(pdv, "SELECT COUNT(*) FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'").toInt(), 1);

    ModGruposEmp::CierraDestino();
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
    QFile::remove(archivo);
}

// The save and the pieces that carry it to the points of sale are one
// transaction: when the office cannot keep the pieces, the item is not
// saved either (the office and the point stay equal), and the next GRABAR
// brings both level.
TEST(ArranqueReplica, AGrabarWhosePiecesCannotBeKeptLeavesTheItemAsItWas)
{
    const QString kBase = QStringLiteral("REPL_ATOMICA");
    const testsupport::BaseCopiada principal{"sqlite", kBase};
    const testsupport::BaseCopiada pdv{"sqlite", "REPL_ATOMICA_PDV"};
    ASSERT_NO_FATAL_FAILURE(oficinaYPunto(principal, pdv));
    const QString archivo = ConnString::sqliteFileFor(pdv.nombre);
    auto sinLugar = [&](bool crea) {
        {
            QString e;
            QSqlDatabase cn = testsupport::conexionSqlite("sin_lugar", kBase, &e);
            ASSERT_TRUE(cn.isOpen()) << e.toStdString();
            QSqlQuery q(cn);
            ASSERT_TRUE(q.exec(crea ? "CREATE TRIGGER SIN_LUGAR BEFORE INSERT ON AUX_REPLICACION BEGIN "
                                      "SELECT RAISE(ABORT, 'sin lugar para pendientes'); END"
                                    : "DROP TRIGGER SIN_LUGAR"))
                << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("sin_lugar");
    };
    auto descripcion = [](const testsupport::BaseCopiada& b) {
        return leeEn(b, "SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '12'").toString();
    };
    const QString antes = descripcion(principal);
    ASSERT_EQ(descripcion(pdv), antes);

    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    ASSERT_NO_FATAL_FAILURE(sinLugar(true));
    escribeCodigo(*w, "12");
    w->Txt("descripcion")->setText("NO LLEGA A GRABARSE");
    QString grabar = "GRABAR";
    w->UtilVel1_click(grabar);
    EXPECT_TRUE(w->mError);
    EXPECT_EQ(descripcion(principal), antes);
    EXPECT_EQ(descripcion(pdv), antes);
    bool dicho = false;
    for (const auto& p : testsupport::op().prompts())
        dicho = dicho || p.text.contains("sin lugar para pendientes");
    EXPECT_TRUE(dicho);

    ASSERT_NO_FATAL_FAILURE(sinLugar(false));
    testsupport::op().clear();
    escribeCodigo(*w, "12");
    w->Txt("descripcion")->setText("AHORA SI");
    w->UtilVel1_click(grabar);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(descripcion(principal), "AHORA SI");
    EXPECT_EQ(descripcion(pdv), "AHORA SI");
    EXPECT_EQ(leeEn(principal, "SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);

    ModGruposEmp::CierraDestino();
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
    QFile::remove(archivo);
}

// A point of sale that refuses the save's script: the clerk reads first, in
// Spanish, that the office kept the change and that the point gets it at the
// next replication, the point's own words after; the next GRABAR, once the
// point takes it, brings the point level.
TEST(ArranqueReplica, APointThatRefusesTheSaveIsToldWhatWasKeptFirst)
{
    const QString kBase = QStringLiteral("REPL_RECHAZO");
    const testsupport::BaseCopiada principal{"sqlite", kBase};
    const testsupport::BaseCopiada pdv{"sqlite", "REPL_RECHAZO_PDV"};
    ASSERT_NO_FATAL_FAILURE(oficinaYPunto(principal, pdv));
    const QString archivo = ConnString::sqliteFileFor(pdv.nombre);
    auto rechaza = [&](bool crea) {
        {
            QString e;
            QSqlDatabase cn = testsupport::conexionSqlite("rechaza", pdv.nombre, &e);
            ASSERT_TRUE(cn.isOpen()) << e.toStdString();
            QSqlQuery q(cn);
            ASSERT_TRUE(q.exec(crea ? "CREATE TRIGGER NO_TOMA BEFORE UPDATE ON V_TARMENO BEGIN "
                                      "SELECT RAISE(ABORT, 'el punto no toma el cambio'); END"
                                    : "DROP TRIGGER NO_TOMA"))
                << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("rechaza");
    };
    auto descripcion = [](const testsupport::BaseCopiada& b, const QString& codigo) {
        return leeEn(b, "SELECT DESCRIPCION FROM V_TARMENO WHERE LTRIM(IDARTICULO) = " + DB_Dll::Comillas(codigo))
            .toString();
    };
    const QString antes = descripcion(pdv, "12");

    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    auto graba = [&](const QString& codigo, const QString& texto) {
        escribeCodigo(*w, codigo);
        ASSERT_TRUE(w->mModificacion) << codigo.toStdString();
        w->Txt("descripcion")->setText(texto);
        QString grabar = "GRABAR";
        w->UtilVel1_click(grabar);
        EXPECT_FALSE(w->mError);
    };
    ASSERT_NO_FATAL_FAILURE(rechaza(true));
    graba("12", "NO LO TOMA EL PUNTO");
    EXPECT_EQ(descripcion(principal, "12"), "NO LO TOMA EL PUNTO");
    EXPECT_EQ(descripcion(pdv, "12"), antes);
    EXPECT_GE(leeEn(principal, "SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001'").toInt(), 1);
    const auto msgs = testsupport::op().prompts();
    ASSERT_FALSE(msgs.empty());
    for (const auto& m : msgs) {
        EXPECT_EQ(m.title, "Atencion");
        EXPECT_TRUE(m.text.startsWith("No se pudo actualizar la base de datos " + pdv.nombre
                                      + " del punto de venta SUCURSAL (0001). Los cambios quedaron grabados en esta "
                                        "base y quedan pendientes para ese destino: se enviarán en la próxima "
                                        "replicación.\r\n\r\n"))
            << m.text.toStdString();
        EXPECT_TRUE(m.text.contains("el punto no toma el cambio")) << m.text.toStdString();
    }

    ASSERT_NO_FATAL_FAILURE(rechaza(false));
    testsupport::op().clear();
    graba("13", "OTRO ARTICULO");
    EXPECT_EQ(descripcion(pdv, "12"), "NO LO TOMA EL PUNTO");
    EXPECT_EQ(descripcion(pdv, "13"), "OTRO ARTICULO");
    EXPECT_EQ(leeEn(principal, "SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();

    ModGruposEmp::CierraDestino();
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
    QFile::remove(archivo);
}

}  // namespace
