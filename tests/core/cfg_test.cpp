#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "platform/operador.h"

using namespace ModGlobal;
using cfgtest::filas;
using cfgtest::fila;

namespace {

class Configuracion : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("CFGTEST"));
    }
    void TearDown() override
    {
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
};

}  // namespace

TEST_P(Configuracion, LecturaDeClavesFaltantesNulasYTema)
{
    fila(QStringLiteral("NULA"), QVariant(), QStringLiteral("DATOS"), QStringLiteral("aux"));
    fila(QStringLiteral("OTRA"), QStringLiteral("  con blancos "), QStringLiteral("VENTAS"), QStringLiteral("x"));
    fila(QStringLiteral("THEME"), QStringLiteral("  "));

    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("NO_EXISTE"), aux), QStringLiteral(" "));
    EXPECT_EQ(aux, QString());
    EXPECT_EQ(Cfg(QStringLiteral("NULA"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("aux"));
    // "datos" in small letters selects by key alone: the row of another group is found.
    EXPECT_EQ(Cfg(QStringLiteral(" OTRA "), aux, QStringLiteral("datos")), QStringLiteral("  con blancos "));
    EXPECT_EQ(Cfg(QStringLiteral("OTRA"), aux, QStringLiteral("COMPRAS")), QStringLiteral(" "));
    EXPECT_EQ(Cfg(QStringLiteral("OTRA"), aux, QStringLiteral("VENTAS")), QStringLiteral("  con blancos "));
    EXPECT_EQ(Cfg(QStringLiteral("theme")), QStringLiteral("1"));
    EXPECT_EQ(CfgAux(QStringLiteral("OTRA")), QStringLiteral("x"));
    EXPECT_EQ(CfgAux(QStringLiteral("OTRA"), QStringLiteral("otro valor")), QStringLiteral(" "));
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // A closed main connection answers "" and leaves valorAux alone.
    gDB().gOpenFlag = false;
    aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("NULA"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("previo"));
}

TEST_P(Configuracion, GrabaRecortaPoneMayusculasYConservaElAuxiliar)
{
    ASSERT_TRUE(gTablaCfg.isEmpty());   // a write before any read finds the table all the same
    GrabaCfg(QStringLiteral(" clave1 "), QStringLiteral("  valor  "), QStringLiteral(" aux "));
    EXPECT_EQ(filas(QStringLiteral("SELECT CLAVE, GRUPO, VALOR, VALORAUX FROM TA_CONFIGURACION")),
              QStringList{QStringLiteral("CLAVE1|DATOS|valor|aux")});

    // Found by its stored key; without trimming the value keeps its blanks,
    // an empty auxiliary value leaves the stored one.
    GrabaCfg(QStringLiteral("CLAVE1"), QStringLiteral(" otro "), QString(), false, QStringLiteral("DATOS"), false);
    GrabaCfg(QStringLiteral("CFONDO"), 16774118);
    EXPECT_EQ(filas(QStringLiteral("SELECT CLAVE, VALOR, VALORAUX FROM TA_CONFIGURACION ORDER BY CLAVE")),
              (QStringList{QStringLiteral("CFONDO|16774118|<null>"), QStringLiteral("CLAVE1| otro |aux")}));

    // Apostrophes are data, never SQL.
    GrabaCfg(QStringLiteral("O'HIGGINS"), QStringLiteral("d'a'; DROP TABLE TA_CONFIGURACION; --"));
    EXPECT_EQ(Cfg(QStringLiteral("O'HIGGINS")), QStringLiteral("d'a'; DROP TABLE TA_CONFIGURACION; --"));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIGURACION")), QStringList{QStringLiteral("3")});
}

// A key read once is kept until a setting is saved from the program, the
// cache is emptied or another connection opens; a failed read is not kept.
TEST_P(Configuracion, LaClaveRecordadaSeLeeDeNuevoTrasGrabarOReconectar)
{
    fila(QStringLiteral("RECORDADA"), QStringLiteral("SI"));
    EXPECT_EQ(CfgRecordada(QStringLiteral("Recordada")), QStringLiteral("SI"));
    fila(QStringLiteral("OTRA"), QStringLiteral("x"));
    gDB().gCnn().Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'NO' WHERE CLAVE = 'RECORDADA'"));
    EXPECT_EQ(CfgRecordada(QStringLiteral("RECORDADA")), QStringLiteral("SI"));   // kept
    EXPECT_EQ(Cfg(QStringLiteral("RECORDADA")), QStringLiteral("NO"));            // the plain read reads
    GrabaCfg(QStringLiteral("OTRA"), QStringLiteral("y"));
    EXPECT_EQ(CfgRecordada(QStringLiteral("RECORDADA")), QStringLiteral("NO"));
    EXPECT_EQ(CfgRecordada(QStringLiteral("FALTA")), QStringLiteral(" "));

    gDB().gCnn().Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'TAL VEZ' WHERE CLAVE = 'RECORDADA'"));
    BorraCacheCfg(QString());
    EXPECT_EQ(CfgRecordada(QStringLiteral("RECORDADA")), QStringLiteral("TAL VEZ"));

    // Another connection to the same database reads afresh.
    gDB().gCnn().Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'RECORDADA'"));
    DB_Dll& db = gDB();
    db.gCnn().Close();
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_EQ(CfgRecordada(QStringLiteral("RECORDADA")), QStringLiteral("SI"));

    // Closed: nothing, and nothing kept.
    db.gOpenFlag = false;
    EXPECT_EQ(CfgRecordada(QStringLiteral("RECORDADA")), QString());
    db.gOpenFlag = true;
    EXPECT_EQ(CfgRecordada(QStringLiteral("RECORDADA")), QStringLiteral("SI"));
}

TEST_P(Configuracion, BorrarEliminaLaClaveYNuncaLaCrea)
{
    fila(QStringLiteral("BORRABLE"), QStringLiteral("1"));
    GrabaCfg(QStringLiteral("BORRABLE"), QString(), QString(), false, QStringLiteral("DATOS"), true, true);
    GrabaCfg(QStringLiteral("NUNCA_EXISTIO"), QStringLiteral("x"), QString(), false, QStringLiteral("DATOS"), true,
             true);
    EXPECT_TRUE(filas(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION")).isEmpty());
}

TEST_P(Configuracion, LaBaseDeEstadisticasUsaSuPropiaConexion)
{
    // The statistics database is the same one here: the routines go through gDBVL.
    DB_Dll& vl = gDBVL();
    vl.gServidor = gDB().gServidor;
    vl.gDBName = gDB().gDBName;
    vl.gUsuario = vl.gUserPassWord = vl.gDBName;
    vl.SinMensajes = true;
    vl.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(vl.gOpenFlag);
    GrabaCfgVL(QStringLiteral("ULTIMA"), QStringLiteral(" 2024 "), QStringLiteral(" a "), false,
               QStringLiteral("OTRO"), false);
    QString aux;
    EXPECT_EQ(CfgVL(QStringLiteral("ULTIMA"), aux), QStringLiteral(" 2024 "));
    EXPECT_EQ(aux, QStringLiteral("a"));   // always stored trimmed
    EXPECT_EQ(filas(QStringLiteral("SELECT GRUPO FROM TA_CONFIGURACION")), QStringList{QStringLiteral("OTRO")});
}

TEST_P(Configuracion, UnaLecturaQueFallaPreguntaYContinuaReintentaOAbandona)
{
    gTablaCfg = QStringLiteral("TA_NO_EXISTE");
    auto& op = testsupport::op();
    // Ignore goes on with the next step, which fails again on the closed
    // recordset and asks again; Abort then leaves with "".
    op.pushAnswer(Msg::Ignore);
    op.pushAnswer(Msg::Abort);
    EXPECT_EQ(Cfg(QStringLiteral("X")), QString());
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_TRUE(op.prompts()[0].text.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (")));
    EXPECT_EQ(op.prompts()[0].style, 18);
    EXPECT_TRUE(op.prompts()[0].title.endsWith(QStringLiteral(" - Cfg Aviso al operador!!! - 2 ")));
    op.clear();

    // The statistics getter honours Retry: the table comes back, the open
    // is repeated and the value comes back.
    QString error;
    const testsupport::BaseCopiada copia = testsupport::basePlantilla(GetParam(), QStringLiteral("CFGVLTEST"), &error);
    ASSERT_FALSE(copia.nombre.isEmpty()) << error.toStdString();
    DB_Dll& vl = gDBVL();
    vl.gServidor = copia.servidor;
    vl.gDBName = vl.gUsuario = vl.gUserPassWord = copia.nombre;
    vl.SinMensajes = true;
    vl.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(vl.gOpenFlag);
    const auto renombra = [&vl, &error](const char* de, const char* a) {
        ASSERT_TRUE(testsupport::renombraTabla(vl.gCnn().db(), de, a, &error)) << error.toStdString();
    };
    renombra("TA_CONFIGURACION", "TA_CONFIGURACION_FUERA");
    op.push([&](const OperatorPrompt&, ModalRequest*) {
        renombra("TA_CONFIGURACION_FUERA", "TA_CONFIGURACION");
        vl.gCnn().Execute(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('X', 'DATOS', 'vuelta')"));
        return QVariant(int(Msg::Retry));
    });
    EXPECT_EQ(CfgVL(QStringLiteral("X")), QStringLiteral("vuelta"));
    EXPECT_EQ(op.prompts().size(), 1u);
    EXPECT_TRUE(op.prompts()[0].title.endsWith(QStringLiteral(" - CfgVL Aviso al operador!!! - 2 ")));
}

INSTANTIATE_TEST_SUITE_P(Motores, Configuracion, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);
