#include <gtest/gtest.h>

#include <QFile>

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
