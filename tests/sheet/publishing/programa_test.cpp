// The publishing program as the operator's scheduler starts it: the real
// executable on a fresh demo, with every hook left at the program's own
// (end of the program, password hashing, command line, folders, error log).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include "pgserver.h"

#if defined(ARTICULOS_PUBLICAR_PATH) && defined(ARTICULOS_DATOS_PATH)
namespace {

// `clave`: the value of ARTICULOS_CLAVE (none when null); `entrada`: what
// the program finds on its standard input.
int corre(const QString& programa, const QStringList& argumentos, const QString& home, QString* salida,
          const QString& clave = QString(), const QByteArray& entrada = QByteArray())
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ARTICULOS_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("ARTICULOS_CLAVE"));
    if (!clave.isNull())
        env.insert(QStringLiteral("ARTICULOS_CLAVE"), clave);
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
    p.write(entrada);
    p.closeWriteChannel();
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return -1;
    }
    *salida = QString::fromUtf8(p.readAll());
    return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -2;
}

} // namespace

TEST(ProgramaPublicar, AnUnattendedRunOfTheRealProgramEndsWithItsCodeAndItsLogLine)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    QString salida;
    ASSERT_EQ(corre(QStringLiteral(ARTICULOS_DATOS_PATH), {QStringLiteral("--base"), QStringLiteral("DEMO")}, home.path(), &salida), 0)
        << salida.toStdString();

    const QString cadena = QStringLiteral(
        "@Server=sqlite;@DbName=DEMO;@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;"
        "@ParametroAdicional=1|AUTOMATICO;");
    // the demo has no FTP account code: the run refuses the catalogue, ends by
    // itself with 1 and says why in publicar.log, without the password
    EXPECT_EQ(corre(QStringLiteral(ARTICULOS_PUBLICAR_PATH), {cadena}, home.path(), &salida), 1) << salida.toStdString();
    QFile log(home.filePath(QStringLiteral("publicar.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Catalogo 1: no se publico"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("admin"))) << texto.toStdString();

    // a wrong password is refused at the log-in and the run still ends
    const QString mala = QString(cadena).replace(QStringLiteral("@Password=admin"), QStringLiteral("@Password=mala"));
    EXPECT_EQ(corre(QStringLiteral(ARTICULOS_PUBLICAR_PATH), {mala}, home.path(), &salida), 1) << salida.toStdString();
}

// The program as "Publicar Lista" starts it on a server database: "@Password="
// empty, the password on its standard input ("-" in ARTICULOS_CLAVE), and the
// database named in capitals, which PostgreSQL folds with its login and the
// suite's password convention.  It logs in and runs.
TEST(ProgramaPublicar, ThePasswordOnStandardInputLogsInOnAServerDatabaseNamedInCapitals)
{
    PG_SERVER_OR_SKIP(pg);
    const QString base = pg->createDatabase(QStringLiteral("publicarmayus"));
    ASSERT_FALSE(base.isEmpty()) << testsupport::PgServer::lastError().toStdString();
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    const QString servidor = QStringLiteral("pg~127.0.0.1~%1").arg(pg->port());
    QString salida;
    ASSERT_EQ(corre(QStringLiteral(ARTICULOS_DATOS_PATH),
                    {QStringLiteral("--servidor"), servidor, QStringLiteral("--base"), base,
                     QStringLiteral("--articulos"), QStringLiteral("5")},
                    home.path(), &salida),
              0)
        << salida.toStdString();
    const QString cadena = QStringLiteral("@server=%1; @dbname=%2;@usuario=ADMIN; @Password=; "
                                          "@ParametroAdicional=1|AUTOMATICO; @UsuarioLogeado=ADMIN;@Caja=1;")
                               .arg(servidor, base.toUpper());
    EXPECT_EQ(corre(QStringLiteral(ARTICULOS_PUBLICAR_PATH), {cadena}, home.path(), &salida, QStringLiteral("-"),
                    "admin\n"),
              1)
        << salida.toStdString();
    QFile log(home.filePath(QStringLiteral("publicar.log")));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly)) << log.fileName().toStdString();
    const QString texto = QString::fromUtf8(log.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("Catalogo 1: no se publico"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("admin"))) << texto.toStdString();
    pg->dropDatabase(base);
}
#endif
