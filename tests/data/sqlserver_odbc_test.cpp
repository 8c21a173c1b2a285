// SQL Server through ODBC (FreeTDS), as far as it can be proven without a
// server: the ODBC string made from the suite's connection string, and the
// connection-failure dialog when the server is missing or silent.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTcpServer>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "testsupport.h"

namespace {

QString odbcFor(const QString& server, const QString& pwd)
{
    const QString cs = QStringLiteral("PROVIDER=SQLOLEDB;Server=%1;Database =VENTAS;UId=VENTAS;Pwd=%2;Connect Timeout=5;")
                           .arg(server, ConnString::quoteValue(pwd));
    const ConnSpec s = ConnString::parse(cs);
    EXPECT_EQ(s.engine, Engine::SqlServer);
    EXPECT_EQ(s.password, pwd);
    return ConnString::odbcConnectString(s);
}

// Opens the main object on a SQL Server text, answering No to the dialog.
struct Intento {
    std::vector<OperatorPrompt> prompts;
    qint64 ms = 0;
    bool abierta = true;
};

Intento intentar(const QString& servidor)
{
    auto& op = testsupport::op();
    op.clear();
    op.pushAnswer(Msg::No);
    DB_Dll db;
    db.gServidor = servidor;
    db.gDBName = QStringLiteral("VENTAS");
    db.gUsuario = QStringLiteral("VENTAS");
    db.gUserPassWord = QStringLiteral("VENTAS");
    QElapsedTimer t;
    t.start();
    db.OpenServerADODB(false, 3, QString(), true, true);
    Intento r;
    r.ms = t.elapsed();
    r.abierta = db.gOpenFlag;
    r.prompts = op.prompts();
    op.clear();
    return r;
}

}  // namespace

TEST(SqlServerOdbc, ConnectionStringQuotesEveryValue)
{
    struct Case { const char* server; const char* pwd; const char* expected; };
    const Case cases[] = {
        {"SRV01", "plain", "DRIVER={FreeTDS};SERVER={SRV01};PORT=1433;DATABASE={VENTAS};UID={VENTAS};PWD={plain};"},
        {"SRV01\\QUELTAVEL", "a;b", "DRIVER={FreeTDS};SERVER={SRV01};INSTANCE={QUELTAVEL};DATABASE={VENTAS};"
                                    "UID={VENTAS};PWD={a;b};"},
        {"10.0.0.5,1499", "x}y;DRIVER={z}", "DRIVER={FreeTDS};SERVER={10.0.0.5};PORT=1499;DATABASE={VENTAS};"
                                            "UID={VENTAS};PWD={x}}y;DRIVER={z}}};"},
        {"(local)", "O'Neil \"q\"", "DRIVER={FreeTDS};SERVER={127.0.0.1};PORT=1433;DATABASE={VENTAS};UID={VENTAS};"
                                    "PWD={O'Neil \"q\"};"},
    };
    for (const auto& c : cases) {
        const QString odbc = odbcFor(QString::fromLatin1(c.server), QString::fromLatin1(c.pwd));
        EXPECT_TRUE(odbc.startsWith(QString::fromLatin1(c.expected))) << odbc.toStdString();
        EXPECT_TRUE(odbc.contains(QLatin1String("TDS_Version="))) << odbc.toStdString();
    }
}

TEST(SqlServerOdbc, MissingOrSilentServerGivesTheConnectionDialogInTime)
{
    // A port nobody listens on, and a server that takes the connection but
    // never answers the login (the time-out must end the wait).
    QTcpServer mudo;
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost, 0));
    mudo.pauseAccepting();
    QTcpServer libre;
    ASSERT_TRUE(libre.listen(QHostAddress::LocalHost, 0));
    const quint16 puertoLibre = libre.serverPort();
    libre.close();
    const QString servidores[] = {QStringLiteral("127.0.0.1,%1").arg(puertoLibre),
                                  QStringLiteral("127.0.0.1,%1").arg(mudo.serverPort())};
    for (const QString& s : servidores) {
        const Intento r = intentar(s);
        EXPECT_LT(r.ms, 10000) << s.toStdString();
        EXPECT_FALSE(r.abierta) << s.toStdString();
        ASSERT_EQ(r.prompts.size(), 1u) << s.toStdString();
        const auto& p = r.prompts.front();
        EXPECT_EQ(p.title, QStringLiteral(" Error de Conexion a Base de Datos"));
        EXPECT_EQ(p.style, Msg::YesNo | Msg::Critical);
        EXPECT_TRUE(p.text.startsWith(QStringLiteral(" Estado de Sql: "))) << p.text.toStdString();
        // the server's (driver's) own message is in the text
        const qsizetype d = p.text.indexOf(QStringLiteral("Descripcion: "));
        ASSERT_GE(d, 0);
        EXPECT_GT(p.text.indexOf(QLatin1Char('\r'), d) - d, 20) << p.text.toStdString();
        // told in Spanish first, FreeTDS's English after it
        EXPECT_TRUE(p.text.contains(QStringLiteral("Descripcion: No se pudo conectar a la base VENTAS en el servidor ") + s
                                    + QStringLiteral(": ")))
            << p.text.toStdString();
        EXPECT_TRUE(p.text.contains(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
    }
}

TEST(SqlServerOdbc, MissingDriverIsNamed)
{
    // A driver that unixODBC does not know (as FreeTDS when tdsodbc is
    // missing): the message names it and the packages.
    AdoConnection cn;
    try {
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=127.0.0.1,1;Database =V;UId=V;Pwd=V;Connect Timeout=5;"
                               "ODBC Driver=NoHayTDS;"));
        ADD_FAILURE() << "opened without a driver";
    } catch (const AdoException& e) {
        EXPECT_TRUE(e.description().contains(QStringLiteral("controlador ODBC NoHayTDS"))) << e.description().toStdString();
        EXPECT_TRUE(e.description().contains(QStringLiteral("tdsodbc"))) << e.description().toStdString();
    }
}
