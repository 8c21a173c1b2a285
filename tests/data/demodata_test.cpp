#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"

// The whole schema installs on the embedded engine and the demo loads.
TEST(DemoData, SchemaInstallsAndDemoLoads)
{
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("DEMOTEST"), &error)) << error.toStdString();
    AdoConnection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =demotest;"));
    EXPECT_EQ(Esquema::versionInstalada(cn), Esquema::versionActual());
    // Installing again changes nothing.
    EXPECT_TRUE(Esquema::instalar(cn, &error)) << error.toStdString();
    DemoData::Opciones op;
    op.articulos = 40;
    ASSERT_TRUE(DemoData::cargar(cn, op, &error)) << error.toStdString();

    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT TOP 1 IDARTICULO, CODIGOBARRA, PRECIO1 FROM V_TARMENO with(nolock) "
                           "WHERE IDARTICULO = '") + DemoData::codigoArticulo(7).trimmed().rightJustified(25) +
                QStringLiteral("'"),
            &cn);
    ASSERT_FALSE(rs.EOF_());
    EXPECT_EQ(rs.value(0).toString(), DemoData::codigoArticulo(7));
    EXPECT_EQ(rs.value(1).toString().size(), 25);   // char(25) comes back blank-padded
    EXPECT_EQ(rs.Fields(2).Type, AdoType::Currency);
    rs.Close();
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'v' AND IDLISTA = '   1'"), &cn);
    EXPECT_EQ(rs.value(0).toInt(), 43);   // one per item, COMBO-FAMILIAR's, FLETE-EJEMPLO's and REMERA-LISA's
    // the group of two branch lists holds the first ten items
    rs.Close();
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM VT_MA_PRECIOS2 WHERE TIPOLISTA = 'V' AND GRUPO = 'SUCURSALES' "
                           "AND ACTUALIZABASE = 0"),
            &cn);
    EXPECT_EQ(rs.value(0).toInt(), 20);
    EXPECT_EQ(DemoData::ean13(QStringLiteral("779123456789")), QStringLiteral("7791234567898"));
}

// A database brought to version 5 before that version's last blocks were
// written (task lines without their line key, no competitor surveys) gets
// them from the next upgrade, with its rows.
TEST(DemoData, AnEarlyVersionFiveGetsTheBlocksItMissed)
{
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("V5TEMPRANA"), &error)) << error.toStdString();
    {
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =v5temprana;"));
        cn.Execute(QStringLiteral("DROP TABLE V_MA_INSUMOSTAREAS"));
        cn.Execute(QStringLiteral("DROP TABLE V_MA_INSUMOSTAREAS_ANT"));
        cn.Execute(QStringLiteral("CREATE TABLE V_MA_INSUMOSTAREAS (IDARTICULO char(25) NOT NULL, IdTarea char(4) NOT NULL, "
                                  "Minutos float NULL, Segundos int NULL, DESCRIPCION varchar(50) NULL)"));
        cn.Execute(QStringLiteral("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, Minutos, Segundos, DESCRIPCION) "
                                  "VALUES ('COMBO', '   1', 2, 0, 'ARMADO')"));
        cn.Execute(QStringLiteral("DROP TABLE v_mv_compulsa"));
        cn.Execute(QStringLiteral("DELETE FROM VL_VERSIONESQUEMA WHERE VERSION >= 5"));
        cn.Execute(QStringLiteral("INSERT INTO VL_VERSIONESQUEMA (VERSION, FECHA) VALUES (5, GETDATE())"));
        ASSERT_EQ(Esquema::versionInstalada(cn), 5);

        ASSERT_TRUE(Esquema::instalar(cn, &error)) << error.toStdString();
        EXPECT_EQ(Esquema::versionInstalada(cn), Esquema::versionActual());
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT Renglon, IdTarea, DESCRIPCION FROM V_MA_INSUMOSTAREAS"), &cn);
        ASSERT_TRUE(rs.isOpen());
        ASSERT_FALSE(rs.EOF_());
        EXPECT_EQ(rs.value(0).toInt(), 1);
        EXPECT_EQ(rs.value(2).toString(), QStringLiteral("ARMADO"));
        rs.Close();
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM v_mv_compulsa"), &cn);
        ASSERT_TRUE(rs.isOpen());
        EXPECT_EQ(rs.value(0).toInt(), 0);
    }
    QFile::remove(ConnString::sqliteFileFor(QStringLiteral("V5TEMPRANA")));
}

// A database brought to the current version by an earlier build, whose
// script for that version had fewer blocks, gets them through
// `articulos-datos --actualizar`; run again, nothing is redone.
TEST(DemoData, TheCurrentVersionsGrownScriptReachesADatabaseAlreadyAtIt)
{
#ifndef ARTICULOS_DATOS_PATH
    GTEST_SKIP() << "articulos-datos is not built here";
#else
    const QString base = QStringLiteral("V7TEMPRANA");
    QFile::remove(ConnString::sqliteFileFor(base));
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(base, &error)) << error.toStdString();
    auto cuenta = [&](const QString& sql) {
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(base));
        AdoRecordset rs;
        try {
            rs.Open(sql, &cn);
        } catch (const AdoException&) {
            return -1;
        }
        return rs.isOpen() && !rs.EOF_() ? rs.value(0).toInt() : -1;
    };
    auto ejecuta = [&](const QString& sql) {
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(base));
        try {
            cn.Execute(sql);
        } catch (const AdoException& e) {
            ADD_FAILURE() << sql.toStdString() << ": " << e.description().toStdString();
        }
    };
    auto actualiza = [&] {
        QProcess p;
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH), {QStringLiteral("--base"), base, QStringLiteral("--actualizar")});
        EXPECT_TRUE(p.waitForFinished(60000));
        return std::make_pair(p.exitCode(), QString::fromUtf8(p.readAllStandardError()));
    };
    // a new database records the shipped script's fingerprint
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VL_VERSIONESQUEMA WHERE HUELLA IS NOT NULL")), 1);

    // as recorded by an earlier build: no fingerprint column, a table its script lacked
    ejecuta(QStringLiteral("DROP TABLE AUX_REPLICACION_RECIBIDA"));
    ejecuta(QStringLiteral("DROP TABLE VL_VERSIONESQUEMA"));
    ejecuta(QStringLiteral("CREATE TABLE VL_VERSIONESQUEMA (VERSION int NOT NULL, FECHA datetime NULL)"));
    ejecuta(QStringLiteral("INSERT INTO VL_VERSIONESQUEMA (VERSION, FECHA) VALUES (%1, GETDATE())").arg(Esquema::versionActual()));
    const auto [rc, texto] = actualiza();
    EXPECT_EQ(rc, 0) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("al dia (version %1)").arg(Esquema::versionActual()))) << texto.toStdString();
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_REPLICACION_RECIBIDA")), 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VL_VERSIONESQUEMA")), 2);

    // the fingerprint matches now: a second run leaves the database alone
    ejecuta(QStringLiteral("DROP TABLE AUX_REPLICACION_RECIBIDA"));
    EXPECT_EQ(actualiza().first, 0);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM VL_VERSIONESQUEMA")), 2);
    EXPECT_EQ(cuenta(QStringLiteral("SELECT COUNT(*) FROM AUX_REPLICACION_RECIBIDA")), -1);

    // a database that is not there is told, not made
    QProcess p;
    p.start(QStringLiteral(ARTICULOS_DATOS_PATH), {QStringLiteral("--base"), QStringLiteral("NOHAY"), QStringLiteral("--actualizar")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_TRUE(QString::fromUtf8(p.readAllStandardError()).contains(QStringLiteral("La base NOHAY no existe")));
    EXPECT_FALSE(QFile::exists(ConnString::sqliteFileFor(QStringLiteral("NOHAY"))));
    QFile::remove(ConnString::sqliteFileFor(base));
#endif
}
