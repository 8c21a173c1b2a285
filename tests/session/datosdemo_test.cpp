// The demo maker as the run script starts it: a demo of an earlier
// layout is put aside and made anew.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>

#include "data/ado.h"
#include "data/connstring.h"

// A demo made by an earlier version (its sale class the insurance column,
// or items without their identity unit row) is put aside and made anew by
// "--renovar"; a current one is kept as it is.
TEST(DatosDemo, AnEarlierDemoIsPutAsideAndMadeAnew)
{
    const QString base = QStringLiteral("DEMOANTERIOR");
    const QString archivo = ConnString::sqliteFileFor(base);
    const auto datos = [&](QStringList extra) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH),
                QStringList{QStringLiteral("--base"), base, QStringLiteral("--articulos"), QStringLiteral("12")} + extra);
        EXPECT_TRUE(p.waitForFinished(120000));
        return p.exitCode();
    };
    const auto consulta = [&](const QString& sql) {
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(base));
        QString v;
        if (sql.startsWith(QStringLiteral("SELECT"))) {
            AdoRecordset rs;
            rs.Open(sql, &cn);
            v = rs.isOpen() && !rs.EOF_() ? rs.value(0).toString() : QString();
            rs.Close();
        } else {
            cn.Execute(sql);
        }
        cn.Close();
        return v;
    };
    QFile::remove(archivo);
    QFile::remove(archivo + QStringLiteral(".anterior"));
    ASSERT_EQ(datos({}), 0);
    const QString venta = QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'ClasePrecioVenta'");
    const QString sinIdentidad = QStringLiteral(
        "SELECT COUNT(*) FROM V_TARMENO T WHERE NOT EXISTS (SELECT * FROM S_TA_EQUIV E WHERE "
        "E.IDARTICULO = T.IDARTICULO AND E.IDUNIDAD = T.IDUNIDAD AND E.IDUNIDAD_EQUIV = T.IDUNIDAD)");
    EXPECT_EQ(consulta(venta), QStringLiteral("4"));
    EXPECT_EQ(consulta(sinIdentidad), QStringLiteral("0"));
    EXPECT_EQ(consulta(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'NOM_PCLASE4'")),
              QStringLiteral("Minorista"));

    // Current: kept, marks included.
    consulta(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'MARCA' WHERE IDARTICULO = 'COSTO-EJEMPLO'"));
    EXPECT_EQ(datos({QStringLiteral("--renovar")}), 0);
    EXPECT_FALSE(QFile::exists(archivo + QStringLiteral(".anterior")));
    const QString marca = QStringLiteral("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'COSTO-EJEMPLO'");
    EXPECT_EQ(consulta(marca), QStringLiteral("MARCA"));

    // Each case turns the current demo into an earlier layout.
    const QStringList cambios[] = {
        {QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'ClasePrecioVenta'")},
        {QStringLiteral("DELETE FROM S_TA_EQUIV WHERE IDARTICULO = 'COSTO-EJEMPLO'")},
        // Before the item card's T-shirt, the composite item had a stock unit.
        {QStringLiteral("DELETE FROM V_TARMENO WHERE IDARTICULO = 'FICHA-REMERA'"),
         QStringLiteral("UPDATE V_TARMENO SET UD_STOCK = '   1' WHERE IDARTICULO = 'COMBO-ASADO'")},
        {QStringLiteral("DELETE FROM V_TARMENO WHERE IDARTICULO = 'FICHA-REMERA'")},
    };
    for (const QStringList& cambio : cambios) {
        SCOPED_TRACE(cambio.join(u"; ").toStdString());
        for (const QString& sentencia : cambio)
            consulta(sentencia);
        // Without "--renovar" an existing base is never touched.
        EXPECT_EQ(datos({}), 0);
        EXPECT_FALSE(QFile::exists(archivo + QStringLiteral(".anterior")));
        EXPECT_EQ(consulta(marca), QStringLiteral("MARCA"));
        EXPECT_EQ(datos({QStringLiteral("--renovar")}), 0);
        EXPECT_TRUE(QFile::exists(archivo + QStringLiteral(".anterior")));
        EXPECT_EQ(consulta(venta), QStringLiteral("4"));
        EXPECT_EQ(consulta(sinIdentidad), QStringLiteral("0"));
        EXPECT_NE(consulta(marca), QStringLiteral("MARCA"));
        consulta(QStringLiteral("UPDATE V_TARMENO SET DESCRIPCION = 'MARCA' WHERE IDARTICULO = 'COSTO-EJEMPLO'"));
        QFile::remove(archivo + QStringLiteral(".anterior"));
    }
    QFile::remove(archivo);
}
