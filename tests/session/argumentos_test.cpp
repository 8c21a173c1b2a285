// The programs started as the suite starts them: the password they were given
// on the command line leaves the process's argument memory once read.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include "data/connstring.h"

namespace {

QByteArray lineaDeProceso(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "@a=1;" "@b=2;" ...
QStringList porEntrada(const QByteArray& linea)
{
    QStringList l;
    for (const QString& e : QString::fromLatin1(linea).split(u';', Qt::SkipEmptyParts))
        l << e + u';';
    return l;
}

}  // namespace

// /proc/<pid>/cmdline, which every local user can read, shows the line the
// program was started with, the password's characters blanked; every other
// entry stays as it was, and the program goes on to its window.
TEST(ArgumentosProceso, ThePasswordLeavesTheCommandLineOnceRead)
{
    const QString base = QStringLiteral("ARGCLAVE");
    if (!QFile::exists(ConnString::sqliteFileFor(base))) {
        QProcess datos;
        datos.start(QStringLiteral(ARTICULOS_DATOS_PATH),
                    {QStringLiteral("--base"), base, QStringLiteral("--articulos"), QStringLiteral("12")});
        ASSERT_TRUE(datos.waitForFinished(120000));
        ASSERT_EQ(datos.exitCode(), 0);
    }
    const QByteArray linea = "@Server=sqlite;@DbName=ARGCLAVE;@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;";
    struct Caso {
        const char* programa;
        QStringList argumentos;
    };
    const Caso casos[] = {
        {ARTICULOS_PATH, {QString::fromLatin1(linea)}},
        {ARTICULOS_FICHA_PATH, {QString::fromLatin1(linea)}},
        {ARTICULOS_PLANILLA_PATH, {QString::fromLatin1(linea)}},
        // the string as a shell passes it unquoted: one argument per entry
        {ARTICULOS_PATH, porEntrada(linea)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.programa);
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString::fromLatin1(c.programa), c.argumentos);
        ASSERT_TRUE(p.waitForStarted(10000));
        QByteArray esperada = QByteArray(c.programa) + '\0';
        for (const QString& a : c.argumentos) {
            QByteArray b = a.toLatin1();
            b.replace("@Password=admin", "@Password=     ");
            esperada += b + '\0';
        }
        QByteArray vista;
        const QDeadlineTimer plazo(20000);
        while (!plazo.hasExpired() && p.state() == QProcess::Running) {
            vista = lineaDeProceso(p.processId());
            if (!vista.isEmpty() && !vista.contains("admin"))   // (empty while the program is still being loaded)
                break;
            QThread::msleep(50);
        }
        EXPECT_EQ(vista, esperada) << p.readAll().toStdString();
        EXPECT_FALSE(vista.contains("admin"));
        // still at its window, not ended by the blanking
        QThread::msleep(500);
        EXPECT_EQ(p.state(), QProcess::Running) << p.readAllStandardError().toStdString();
        p.kill();
        p.waitForFinished(10000);
    }
    QFile::remove(ConnString::sqliteFileFor(base));
}
