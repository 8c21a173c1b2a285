/*
 * Runs form state, templates and the register panel of the status bar against a PostgreSQL
 * database created for the test. The order counts: old connections are released, the database is
 * created and opened, and the schema is installed before any routine touches its tables. The
 * session globals and the connection are shared with other tests, so they are reset at the end.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>

#include "data/connstring.h"
#include "pgserver.h"
#include "core/modglobal.h"
#include "ui/barraestado.h"
#include "ui/estadoformulario.h"
#include "ui/plantillas.h"
#include "ui_fixture.h"

using namespace ModGlobal;

namespace {

// The form state, templates and cash-register statements on the server engine.
TEST(PostgreSQL, FormStateTemplatesAndRegisterRunOnTheServerEngine)
{
    PG_SERVER_OR_SKIP(pg);
    ModGlobal::liberarConexiones();
    const QString base = pg->createDatabase(QStringLiteral("uiestado"));
    ASSERT_FALSE(base.isEmpty()) << testsupport::PgServer::lastError().toStdString();
    DB_Dll& db = gDB();
    db.SinMensajes = true;
    db.gServidor = ConnString::postgresServerText(pg->host(), pg->port());
    // The name of the new database serves as its user and password too.
    db.gDBName = db.gUsuario = db.gUserPassWord = base;
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    QString error;
    ASSERT_TRUE(Esquema::instalar(db.gCnn(), &error)) << error.toStdString();
    gUsuarioLogeado = QStringLiteral("ANA");

    QWidget w;
    w.setObjectName(QStringLiteral("Frm_PlanillaEdt"));
    auto* cbo = new QComboBox(&w);
    cbo->setObjectName(QStringLiteral("CboPlantilla"));
    cbo->setEditable(true);
    // The blanks and the apostrophe are deliberate: the text must survive quoting and come back
    // trimmed.
    auto* txt = new QLineEdit(QStringLiteral("  D'Angelo  "), &w);
    txt->setObjectName(QStringLiteral("txtFiltro"));
    GrabaUltimosValoresDB(&w);
    GrabaUltimosValoresDB(&w);   // replaces, never doubles
    // Still six rows after two saves; adding instead of replacing would give twelve.
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")), QStringList{QStringLiteral("6")});
    // Emptied so that the text checked next can only come from the database.
    txt->clear();
    RecuperaUltimosValoresDB(&w);
    EXPECT_EQ(txt->text(), "D'Angelo");

    cbo->setEditText(QStringLiteral("A"));
    GuardaPlantilla(QStringLiteral("tro_v"), &w);
    cbo->setEditText(QStringLiteral("B"));
    // LIKE is case-sensitive in PostgreSQL, so the groups are saved and listed in different case.
    // "TRO_V" must find "tro_v" but not "TROXV".
    GuardaPlantilla(QStringLiteral("TROXV"), &w);
    ListaPlantillas(QStringLiteral("TRO_V"), &w);
    ASSERT_EQ(cbo->count(), 1);
    EXPECT_EQ(cbo->itemText(0), "A");
    // Deletion has to ignore the blanks around the name.
    cbo->setEditText(QStringLiteral(" A "));
    BorraPlantilla(QStringLiteral("tro_v"), &w);
    ASSERT_EQ(cbo->count(), 1);
    EXPECT_EQ(cbo->itemText(0), "General");

    QMainWindow ventana;
    auto* barra = new BarraEstado(&ventana);
    ventana.setStatusBar(barra);
    barra->AgregaPanel(QStringLiteral("SERVER"));
    barra->AgregaPanel(QStringLiteral("CAJA"));
    // Set before the bar is filled, since the panel text is built from it.
    gCaja = QStringLiteral("7");
    ArmaBarraEstado(barra, QString());
    EXPECT_EQ(barra->Panel(QStringLiteral("CAJA"))->text(), "7 CAJA 7");
    gCaja = QStringLiteral("1");
    gUsuarioLogeado.clear();
    ModGlobal::liberarConexiones();
}

}  // namespace
