// The publishing program as the operator's scheduler starts it: the real
// executable on a fresh demo, with every hook left at the program's own
// (end of the program, password hashing, command line, folders, error log).
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#if defined(ARTICULOS_PUBLICAR_PATH) && defined(ARTICULOS_DATOS_PATH)
namespace {

int corre(const QString& programa, const QStringList& argumentos, const QString& home, QString* salida)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("ARTICULOS_HOME"), home);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.remove(QStringLiteral("ARTICULOS_CLAVE"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(programa, argumentos);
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
#endif
