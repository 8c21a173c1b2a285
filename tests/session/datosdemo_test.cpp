// The demo maker as the run script starts it: a demo of an earlier
// layout is put aside and made anew.
#include <gtest/gtest.h>

#include <QDir>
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

// A count that is not a whole number from 1 up, or a base name that no
// parameter string could open, is refused with a message and a failing
// status, and no database is made.
TEST(DatosDemo, ArgumentsItCannotHonourAreRefused)
{
    struct Caso {
        QString base;
        QString articulos;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"MALA", "abc", "cantidad de articulos"},
        {"MALA", "1.5", "cantidad de articulos"},
        {"MALA", "0x10", "cantidad de articulos"},
        {"MALA", "99999999999", "cantidad de articulos"},
        {"MALA", "10000001", "cantidad de articulos"},
        {"MALA", "-5", "cantidad de articulos"},
        {"MALA", "0", "cantidad de articulos"},
        {"MALA", "", "cantidad de articulos"},
        {"a;b", "12", "nombre de base"},
        {"a=b", "12", "nombre de base"},
        {"x@Password", "12", "nombre de base"},
        {" MALA", "12", "nombre de base"},
        {"sub/MALA", "12", "nombre de base"},
        {"", "12", "nombre de base"},
    };
    const QDir estacion(qEnvironmentVariable("ARTICULOS_HOME"));
    const QStringList antes = estacion.entryList(QDir::Files);
    for (const Caso& c : casos) {
        SCOPED_TRACE((c.base + QStringLiteral(" / ") + c.articulos).toStdString());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH),
                {QStringLiteral("--base"), c.base, QStringLiteral("--articulos"), c.articulos});
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString salida = QString::fromUtf8(p.readAll());
        EXPECT_NE(p.exitCode(), 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QLatin1String(c.mensaje))) << salida.toStdString();
        EXPECT_FALSE(salida.contains(QLatin1String("creada"))) << salida.toStdString();
        EXPECT_EQ(estacion.entryList(QDir::Files), antes);
    }
}
