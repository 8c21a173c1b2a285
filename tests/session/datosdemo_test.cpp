// The demo maker as the run script starts it: a demo of an earlier
// layout is put aside and made anew.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>

#include "data/ado.h"
#include "data/connstring.h"
#include "session/claves.h"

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

// A count that is not a whole number from 1 up, a base name that no
// parameter string could open (or that is not the name typed), an empty
// user or text to encrypt, or a server text with a port that is no number
// from 1 to 65535, is refused with a message and status 2, and nothing is
// made or tried.
TEST(DatosDemo, ArgumentsItCannotHonourAreRefused)
{
    struct Caso {
        QStringList args;
        const char* mensaje;
    };
    const auto base = [](const char* nombre, const char* articulos = "12") {
        return QStringList{"--base", QString::fromUtf8(nombre), "--articulos", QString::fromUtf8(articulos)};
    };
    const Caso casos[] = {
        {base("MALA", "abc"), "cantidad de articulos"},
        {base("MALA", "1.5"), "cantidad de articulos"},
        {base("MALA", "0x10"), "cantidad de articulos"},
        {base("MALA", "99999999999"), "cantidad de articulos"},
        {base("MALA", "10000001"), "cantidad de articulos"},
        {base("MALA", "-5"), "cantidad de articulos"},
        {base("MALA", "0"), "cantidad de articulos"},
        {base("MALA", ""), "cantidad de articulos"},
        {base("a;b"), "nombre de base"},
        {base("a=b"), "nombre de base"},
        {base("x@Password"), "nombre de base"},
        {base(" MALA"), "nombre de base"},
        {base("sub/MALA"), "nombre de base"},
        {base(""), "nombre de base"},
        // "..db", a hidden file
        {base("."), "nombre de base"},
        {base(".MALA"), "nombre de base"},
        {{"--usuario", "", "--servidor", "pg~127.0.0.1~1", "--base", "mala"}, "usuario del servidor"},
        {{"--usuario", " ", "--servidor", "pg~127.0.0.1~1", "--base", "mala"}, "usuario del servidor"},
        {{"--cifra", ""}, "No hay texto que cifrar"},
        {{"--codifica", ""}, "No hay texto que codificar"},
        // the port is refused before any connection, never taken as 5432
        {{"--servidor", "pg~127.0.0.1~notaport", "--base", "mala"}, "\"pg~127.0.0.1~notaport\" no indica bien su puerto"},
        {{"--servidor", "pg~127.0.0.1~", "--base", "mala"}, "\"pg~127.0.0.1~\" no indica bien su puerto"},
        {{"--servidor", "pg~127.0.0.1~65536", "--base", "mala"}, "no indica bien su puerto"},
        {{"--servidor", "SRV,notaport", "--base", "mala"}, "\"SRV,notaport\" no indica bien su puerto"},
    };
    const QDir estacion(qEnvironmentVariable("ARTICULOS_HOME"));
    const QStringList antes = estacion.entryList(QDir::Files | QDir::Hidden);
    const auto comprueba = [&](QProcess& p, const char* mensaje) {
        ASSERT_TRUE(p.waitForFinished(60000));
        const QString salida = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 2) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QLatin1String(mensaje))) << salida.toStdString();
        EXPECT_FALSE(salida.contains(QLatin1String("creada"))) << salida.toStdString();
        EXPECT_EQ(estacion.entryList(QDir::Files | QDir::Hidden), antes);
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.args.join(u'|').toStdString());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH), c.args);
        comprueba(p, c.mensaje);
    }
    // bytes that are not UTF-8 (a shell passes them as they are): the
    // database would get another name than the one typed
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("/bin/sh"), {QStringLiteral("-c"), QStringLiteral("exec \"$0\" --base \"$(printf 'M\\377\\376')\""),
                                        QStringLiteral(ARTICULOS_DATOS_PATH)});
    comprueba(p, "nombre de base");
}

// The tool says what it made: the items the database holds, the demo's
// fixed items with the generated ones.
TEST(DatosDemo, TheToolTellsTheItemsItMade)
{
    const QString base = QStringLiteral("DEMOCUENTA");
    QFile::remove(ConnString::sqliteFileFor(base));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ARTICULOS_DATOS_PATH), {"--base", base, "--articulos", "5"});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString salida = QString::fromUtf8(p.readAll());
    ASSERT_EQ(p.exitCode(), 0) << salida.toStdString();
    AdoConnection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(base));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO"), &cn);
    const int filas = rs.value(0).toInt();
    rs.Close();
    cn.Close();
    EXPECT_GT(filas, 5);
    EXPECT_TRUE(salida.contains(QStringLiteral("con %1 articulos.").arg(filas))) << salida.toStdString();
    QFile::remove(ConnString::sqliteFileFor(base));
}

// The demo's users are stored as the shipped tool stores every password:
// salted PBKDF2 at the workstation's full iteration count, and the typed
// password checks against it.
TEST(DatosDemo, ThePasswordsAreStoredAtTheFullIterationCount)
{
    const QString base = QStringLiteral("DEMOCLAVES");
    QFile::remove(ConnString::sqliteFileFor(base));
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ARTICULOS_DATOS_PATH), {"--base", base, "--articulos", "1"});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAll().toStdString();
    AdoConnection cn;
    cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;").arg(base));
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT NOMBRE, Password FROM TA_USUARIOS ORDER BY NOMBRE"), &cn);
    QStringList guardadas;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        guardadas << rs.value(0).toString().trimmed() + QLatin1Char('=') + rs.value(1).toString();
    rs.Close();
    cn.Close();
    QFile::remove(ConnString::sqliteFileFor(base));
    ASSERT_EQ(guardadas.size(), 2) << guardadas.join(u' ').toStdString();
    const QString admin = guardadas[0].section(QLatin1Char('='), 1);
    ASSERT_TRUE(guardadas[0].startsWith(QStringLiteral("ADMIN="))) << guardadas[0].toStdString();
    EXPECT_TRUE(admin.startsWith(QStringLiteral("PBKDF2-SHA256$120000$"))) << admin.toStdString();
    EXPECT_TRUE(guardadas[1].section(QLatin1Char('='), 1).startsWith(QStringLiteral("PBKDF2-SHA256$120000$")));
    const auto sinLegado = [](const QString& s) { return s; };
    EXPECT_TRUE(Claves::Verifica(admin, QStringLiteral("admin"), sinLegado).valida);
    EXPECT_FALSE(Claves::Verifica(admin, QStringLiteral("Admin"), sinLegado).valida);
}
