// "|Tablas": the publishing program sends every table of the online store
// without a window, on the connection of the store's point-of-sale row,
// and ends with its outcome in publicar.log and its exit code.
#include <QSqlRecord>

#include "mariaserver.h"
#include "platform/archivoini.h"
#include "platform/secreto.h"
#include "publicar_fixture.h"
#include "tienda_fixture.h"

namespace {

using namespace publicartest;

class Tablas : public ProgramaPublicar {
protected:
    testsupport::MariaServer* maria = nullptr;
    QString tienda;

    void SetUp() override
    {
        ProgramaPublicar::SetUp();
        if (HasFatalFailure())
            return;
        MARIA_SERVER_OR_SKIP(m);
        maria = m;
        tienda = maria->createDatabase(QStringLiteral("tablas"));
        ASSERT_FALSE(tienda.isEmpty()) << testsupport::MariaServer::lastError().toStdString();
        ASSERT_TRUE(maria->adminScript(Esquema::script(QStringLiteral("tienda.sql")), tienda))
            << testsupport::MariaServer::lastError().toStdString();
        tiendatest::iniPuerto(maria->port());
    }

    QStringList enTienda(const QString& consulta) { return tiendatest::filasTienda(tienda, consulta); }
};

TEST_F(Tablas, EveryTableGoesAndTheProgramEndsWithZero)
{
    filaTienda(QStringLiteral("127.0.0.1"), tienda, tienda, tienda, QStringLiteral(" 3306"));
    EXPECT_THROW(arranca(QStringLiteral("|Tablas")), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{0});
    ASSERT_TRUE(Publicar::actual());
    EXPECT_FALSE(Publicar::actual()->isVisible());
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM rubros")), QStringList{"10"});
    EXPECT_EQ(enTienda(QStringLiteral("SELECT idvendedor, nombre FROM vendedores")), QStringList{"1|MARIA GOMEZ"});
    const QStringList lineas = registro();
    ASSERT_EQ(lineas.size(), 1) << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas[0].contains("Envio de todas las tablas a la tienda en linea: completo (rubros 10, vendedores 1"))
        << lineas[0].toStdString();
    // The run's session ended as a session ends: its row has its exit time.
    EXPECT_GE(valor("SELECT COUNT(*) FROM Control_Acceso").toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Control_Acceso WHERE EGRESO IS NULL").toInt(), 0);
}

TEST_F(Tablas, WithTheMakersServersTheStationsPasswordLogsInAsTheCataloguesRunDoes)
{
    // The maker's store: its row keeps no password, the station keeps it
    // encrypted.
    ini(QStringLiteral("ServidoresCatalogo"), QStringLiteral("ServidorMySQL"), QStringLiteral("127.0.0.1"));
    ini(QStringLiteral("ServidoresCatalogo"), QStringLiteral("ClaveMySQL"), Secreto::Cifra(tienda));
    cfg(QStringLiteral("CATALOGO_SERVER_QUELTA"), QStringLiteral("SI"));
    filaTienda(QStringLiteral("127.0.0.1"), tienda, tienda, QString(), QStringLiteral("3306"));
    EXPECT_THROW(arranca(QStringLiteral("|Tablas")), ProgramaTerminado);
    ini(QStringLiteral("ServidoresCatalogo"), QStringLiteral("ServidorMySQL"), QString());
    ini(QStringLiteral("ServidoresCatalogo"), QStringLiteral("ClaveMySQL"), QString());
    EXPECT_EQ(fines, std::vector<int>{0});
    const QStringList lineas = registro();
    ASSERT_EQ(lineas.size(), 1) << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas[0].contains("completo (rubros 10")) << lineas[0].toStdString();
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM rubros")), QStringList{"10"});
}

TEST_F(Tablas, AStoreThatCannotBeReachedEndsWithOneAndSaysWhy)
{
    // No row of the store: nothing is tried.
    EXPECT_THROW(arranca(QStringLiteral("0|TABLAS")), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{1});
    QStringList lineas = registro();
    ASSERT_EQ(lineas.size(), 1);
    EXPECT_TRUE(lineas[0].endsWith("no hay una fila de la tienda (puerto 3306) con servidor en V_TA_TPV."));

    // A refused login: the error dialog's question is answered in the log,
    // without a retry, and the run ends.
    delete Publicar::actual();
    ModGlobal::FinDeSesion();
    testsupport::reinstalaOperador();
    fines.clear();
    QFile::remove(Publicar::RutaRegistro());
    filaTienda(QStringLiteral("127.0.0.1"), tienda, tienda, QStringLiteral("equivocada"), QStringLiteral("3306"));
    EXPECT_THROW(arranca(QStringLiteral("|Tablas")), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{1});
    lineas = registro();
    ASSERT_EQ(lineas.size(), 2) << lineas.join('\n').toStdString();
    EXPECT_TRUE(lineas[0].endsWith("-> Abortar")) << lineas[0].toStdString();
    EXPECT_FALSE(lineas[0].contains(QStringLiteral("equivocada")));
    EXPECT_TRUE(lineas[1].endsWith("no se pudo conectar con 127.0.0.1."));
    EXPECT_EQ(enTienda(QStringLiteral("SELECT COUNT(*) FROM rubros")), QStringList{"0"});
}

}  // namespace
