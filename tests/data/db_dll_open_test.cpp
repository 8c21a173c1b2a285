#include <gtest/gtest.h>

#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "testsupport.h"

namespace {
// Keeps the login step of the tests from leaking into others.
struct LoginScript {
    explicit LoginScript(std::function<void(LoginDialogData&)> f) : saved(DB_Dll::loginDialog())
    {
        DB_Dll::loginDialog() = std::move(f);
    }
    ~LoginScript() { DB_Dll::loginDialog() = saved; }
    std::function<void(LoginDialogData&)> saved;
};
}  // namespace

// The connection strings the class builds, as the suite's peers expect them.
TEST(OpenServerADODB, BuildsTheSuitesConnectionStrings)
{
    struct Case {
        const char* servidor;
        const char* proveedor;
        const char* extended;
        const char* expected;
    };
    const Case cases[] = {
        // an empty provider becomes SQLOLEDB; the time-out is added
        {"sqlite", "", "", "PROVIDER=SQLOLEDB;Server=sqlite;Database =NOHAY;UId=NOHAY;Pwd=NOHAY;Connect Timeout=5;"},
        // the SQL Server string names SQLOLEDB whatever the provider says
        {"sqlite", "OraOLEDB.Oracle.1", "",
         "PROVIDER=SQLOLEDB;Server=sqlite;Database =NOHAY;UId=NOHAY;Pwd=NOHAY;Connect Timeout=5;"},
        // the time-out goes in before the extension, even when it names one
        {"sqlite", "", "Connect Timeout=9;",
         "PROVIDER=SQLOLEDB;Server=sqlite;Database =NOHAY;UId=NOHAY;Pwd=NOHAY;Connect Timeout=5;Connect Timeout=9;"},
        // "#" anywhere: the Oracle string, without the server
        {"SRV#1", "", "", "Provider=OraOLEDB.Oracle.1;Data Source=NOHAY;User Id=NOHAY;Password=NOHAY;"},
    };
    for (const auto& c : cases) {
        DB_Dll db;
        db.gServidor = QString::fromLatin1(c.servidor);
        db.gProveedor = QString::fromLatin1(c.proveedor);
        db.gExtended = QString::fromLatin1(c.extended);
        db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("NOHAY");
        db.OpenServerADODB(false, 3, QString(), false, false);
        EXPECT_EQ(db.gConnString.toStdString(), c.expected) << c.servidor;
        EXPECT_FALSE(db.gOpenFlag) << c.servidor;   // nothing to open: a quiet failure
        if (QString::fromLatin1(c.proveedor).isEmpty())
            EXPECT_EQ(db.gProveedor, QStringLiteral("SQLOLEDB"));
    }
    // A password with ";" is quoted so that nothing else changes.
    DB_Dll db;
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = db.gUsuario = QStringLiteral("NOHAY");
    db.gUserPassWord = QStringLiteral("a;b");
    db.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_TRUE(db.gConnString.contains(QStringLiteral("Pwd=\"a;b\";")));
}

TEST(OpenServerADODB, GivenStringIsUsedUnlessTheDialogIsAsked)
{
    DB_Dll db;
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = QStringLiteral("NOHAY");
    db.gExtended = QStringLiteral("X=1;");
    const QString given = QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =OTRA;");
    db.OpenServerADODB(false, 3, given, false, false);
    EXPECT_EQ(db.gConnString, given);

    // Asked for the dialog: cancelling opens nothing.
    {
        LoginScript s([](LoginDialogData& d) { d.aceptar = false; });
        db.OpenServerADODB(true, 3, given, false, false);
        EXPECT_FALSE(db.gOpenFlag);
        EXPECT_EQ(db.gConnString, given);
    }
    // Accepting with Oracle chosen puts "#" in front of the server.
    {
        LoginScript s([](LoginDialogData& d) {
            d.aceptar = true;
            d.servidor = QStringLiteral("ORASRV");
            d.dbName = QStringLiteral("XE");
            d.plataforma = 1;
        });
        db.OpenServerADODB(true, 3, given, false, false);
        EXPECT_EQ(db.gServidor, QStringLiteral("#ORASRV"));
        EXPECT_EQ(db.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
        EXPECT_EQ(db.gUsuario, QStringLiteral("XE"));
        EXPECT_TRUE(db.gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;")));
    }
}

TEST(OpenServerADODB, ReopensAnOpenConnectionAndRetriesOnlyWithAString)
{
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("ABRIR"), &error)) << error.toStdString();
    DB_Dll db;
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("ABRIR");
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gEsAdmin);   // no administrator check asked
    // Opening again closes and re-opens once.
    db.OpenServerADODB(false, 3, QString(), false, false);
    EXPECT_TRUE(db.gOpenFlag);
    EXPECT_TRUE(db.gCnn().isOpen());
    EXPECT_TRUE(db.ReintentaConectar());
    EXPECT_EQ(db.gCnn().CommandTimeout, 10);

    DB_Dll nunca;
    EXPECT_FALSE(nunca.ReintentaConectar());
    EXPECT_FALSE(nunca.gOpenFlag);
}
