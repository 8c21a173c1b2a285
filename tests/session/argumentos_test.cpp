// The programs started as the suite starts them: the password they were given
// on the command line leaves the process's argument memory once read.
#include <gtest/gtest.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QHostAddress>
#include <QProcess>
#include <QTcpServer>
#include <QThread>

#include "data/ado.h"
#include "data/connstring.h"
#include "pgserver.h"

namespace {

QByteArray lineaDeProceso(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/cmdline").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

QByteArray entornoDeProceso(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/environ").arg(pid));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The entry "NAME=value" of an environment as /proc shows it; empty when
// it has none.
QByteArray entradaDe(const QByteArray& entorno, const QByteArray& nombre)
{
    for (const QByteArray& e : entorno.split('\0'))
        if (e.startsWith(nombre + '='))
            return e;
    return {};
}

// A small embedded demo `base`, made by the data tool when missing.
bool demoPequena(const QString& base)
{
    if (QFile::exists(ConnString::sqliteFileFor(base)))
        return true;
    QProcess datos;
    datos.start(QStringLiteral(ARTICULOS_DATOS_PATH),
                {QStringLiteral("--base"), base, QStringLiteral("--articulos"), QStringLiteral("12")});
    return datos.waitForFinished(120000) && datos.exitCode() == 0;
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
// entry stays as it was, and the program goes on to its first window and
// waits there (the voucher program given no voucher: its usage message).
TEST(ArgumentosProceso, ThePasswordLeavesTheCommandLineOnceRead)
{
    const QString base = QStringLiteral("ARGCLAVE");
    ASSERT_TRUE(demoPequena(base));
    const QByteArray linea = "@Server=sqlite;@DbName=ARGCLAVE;@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;";
    struct Caso {
        const char* programa;
        QStringList argumentos;
    };
    const Caso casos[] = {
        {ARTICULOS_PATH, {QString::fromLatin1(linea)}},
        {ARTICULOS_FICHA_PATH, {QString::fromLatin1(linea)}},
        {ARTICULOS_PLANILLA_PATH, {QString::fromLatin1(linea)}},
        {ARTICULOS_PUBLICAR_PATH, {QString::fromLatin1(linea)}},
        {ARTICULOS_COMPROBANTE_PATH, {QString::fromLatin1(linea)}},
        {ARTICULOS_COMPROBANTE_PATH, {QString::fromLatin1(linea), QStringLiteral("CB")}},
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

// A password handed in the environment (by a person, or "-" with the
// password on standard input, as the programs of the suite hand it to the
// programs they start): /proc/<pid>/environ, which every local user can
// read, shows the variable's value blanked while the program is at its
// window, and the data tool's while it is still at work.
TEST(ArgumentosProceso, ThePasswordLeavesTheEnvironmentOnceRead)
{
    const QString base = QStringLiteral("ENTCLAVE");
    ASSERT_TRUE(demoPequena(base));
    QTcpServer mudo;   // a server that never answers: the data tool waits on it
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    const QString linea = QStringLiteral("@Server=sqlite;@DbName=ENTCLAVE;@Usuario=ADMIN;@Password=;"
                                         "@UsuarioLogeado=ADMIN;@Caja=1;");
    const QString secreto = QStringLiteral("Secreto-159");
    struct Caso {
        const char* programa;
        QStringList argumentos;
        QString variable;
        QByteArray entrada;
    };
    const Caso casos[] = {
        {ARTICULOS_PATH, {linea}, QStringLiteral("admin"), {}},
        {ARTICULOS_PATH, {linea}, QStringLiteral("-"), "admin\n"},
        {ARTICULOS_PLANILLA_PATH, {linea}, QStringLiteral("-"), "admin\n"},
        {ARTICULOS_DATOS_PATH,
         {QStringLiteral("--servidor"), QStringLiteral("pg~127.0.0.1~%1").arg(mudo.serverPort()),
          QStringLiteral("--base"), QStringLiteral("nadie")},
         secreto, {}},
        {ARTICULOS_DATOS_PATH,
         {QStringLiteral("--servidor"), QStringLiteral("pg~127.0.0.1~%1").arg(mudo.serverPort()),
          QStringLiteral("--base"), QStringLiteral("nadie")},
         QStringLiteral("-"), secreto.toUtf8() + '\n'},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.programa) + " " + c.variable.toStdString());
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("ARTICULOS_CLAVE"), c.variable);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QString::fromLatin1(c.programa), c.argumentos);
        ASSERT_TRUE(p.waitForStarted(10000));
        p.write(c.entrada);
        p.closeWriteChannel();
        const QByteArray blanqueada = "ARTICULOS_CLAVE=" + QByteArray(c.variable.size(), ' ');
        QByteArray vista;
        const QDeadlineTimer plazo(20000);
        while (!plazo.hasExpired() && p.state() == QProcess::Running) {
            vista = entradaDe(entornoDeProceso(p.processId()), "ARTICULOS_CLAVE");
            if (vista == blanqueada)
                break;
            QThread::msleep(20);
        }
        EXPECT_EQ(vista, blanqueada);
        // still at work: the password was taken, and the program goes on
        QThread::msleep(300);
        EXPECT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
        const QByteArray entorno = entornoDeProceso(p.processId());
        EXPECT_FALSE(entorno.contains("=admin")) << entorno.toStdString();
        EXPECT_FALSE(entorno.contains(secreto.toUtf8())) << entorno.toStdString();
        p.kill();
        p.waitForFinished(10000);
    }
    QFile::remove(ConnString::sqliteFileFor(base));
}

// An argument that is no option (a bare name, anything after "--") is
// refused with a message and a failing status, never passed over with what
// it carries left on the command line; the message does not repeat it.
TEST(ArgumentosProceso, TheDataToolRefusesArgumentsThatAreNoOptions)
{
    const QStringList casos[] = {
        {QStringLiteral("--base"), QStringLiteral("NOOPCION"), QStringLiteral("--"), QStringLiteral("--clave"),
         QStringLiteral("Secreto-159")},
        {QStringLiteral("--base"), QStringLiteral("NOOPCION"), QStringLiteral("Secreto-159")},
        {QStringLiteral("Secreto-159")},
    };
    const bool habiaDemo = QFile::exists(ConnString::sqliteFileFor(QStringLiteral("DEMO")));
    for (const QStringList& args : casos) {
        SCOPED_TRACE(args.join(u' ').toStdString());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH), args);
        ASSERT_TRUE(p.waitForFinished(30000));
        const QString salida = QString::fromUtf8(p.readAll());
        EXPECT_EQ(p.exitCode(), 2) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("no son opciones"))) << salida.toStdString();
        EXPECT_FALSE(salida.contains(QStringLiteral("Secreto"))) << salida.toStdString();
        EXPECT_FALSE(QFile::exists(ConnString::sqliteFileFor(QStringLiteral("NOOPCION"))));
        EXPECT_EQ(QFile::exists(ConnString::sqliteFileFor(QStringLiteral("DEMO"))), habiaDemo);
    }
}

// The data tool given a server password on its command line, in either of
// the parser's forms: /proc/<pid>/cmdline shows it blanked while the tool
// is still at work (here: waiting on a server that never answers).
TEST(ArgumentosProceso, TheDataToolsPasswordLeavesItsCommandLineOnceRead)
{
    QTcpServer mudo;   // accepts (in the kernel) and never says a word
    ASSERT_TRUE(mudo.listen(QHostAddress::LocalHost));
    const QString servidor = QStringLiteral("pg~127.0.0.1~%1").arg(mudo.serverPort());
    const QString secreto = QStringLiteral("Secreto-153");
    const QString blancos(secreto.size(), QLatin1Char(' '));
    const QStringList comun{QStringLiteral("--servidor"), servidor, QStringLiteral("--base"), QStringLiteral("nadie"),
                            QStringLiteral("--usuario"), QStringLiteral("nadie")};
    const struct {
        QStringList clave, vista;
    } casos[] = {
        {{QStringLiteral("--clave"), secreto}, {QStringLiteral("--clave"), blancos}},
        {{QStringLiteral("--clave=") + secreto}, {QStringLiteral("--clave=") + blancos}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.clave.join(u' ').toStdString());
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH), comun + c.clave);
        ASSERT_TRUE(p.waitForStarted(10000));
        QByteArray esperada = QByteArray(ARTICULOS_DATOS_PATH) + '\0';
        for (const QString& a : comun + c.vista)
            esperada += a.toLatin1() + '\0';
        QByteArray vista;
        const QDeadlineTimer plazo(10000);
        while (!plazo.hasExpired() && p.state() == QProcess::Running) {
            vista = lineaDeProceso(p.processId());
            if (!vista.isEmpty() && !vista.contains(secreto.toLatin1()))
                break;
            QThread::msleep(20);
        }
        // still connecting: the tool did not end before it was looked at
        EXPECT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
        EXPECT_EQ(vista, esperada);
        p.kill();
        p.waitForFinished(10000);
    }
}

// The password need never be typed on the command line: the environment's
// ARTICULOS_CLAVE (taken as "Publicar Lista" hands it to its child) or one
// line of standard input with "--clave -" log in to the server; a wrong one
// is refused and never printed.
TEST(ArgumentosProceso, TheDataToolTakesThePasswordFromTheEnvironmentOrStandardInput)
{
    PG_SERVER_OR_SKIP(pg);
    const QString base = pg->createDatabase(QStringLiteral("datosclave"));
    ASSERT_FALSE(base.isEmpty()) << testsupport::PgServer::lastError().toStdString();
    // not the database's name, which the station's setting gives by default
    const QString clave = QStringLiteral("OtraClave-153");
    ASSERT_TRUE(pg->adminExec(QStringLiteral("ALTER ROLE %1 PASSWORD 'OtraClave-153'").arg(base)));
    const QStringList args{QStringLiteral("--servidor"), QStringLiteral("pg~127.0.0.1~%1").arg(pg->port()),
                           QStringLiteral("--base"), base, QStringLiteral("--usuario"), base,
                           QStringLiteral("--articulos"), QStringLiteral("12")};
    const auto corre = [&](const QStringList& extra, const QString& entorno, const QByteArray& entrada) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("ARTICULOS_CLAVE"));
        if (!entorno.isNull())
            env.insert(QStringLiteral("ARTICULOS_CLAVE"), entorno);
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(ARTICULOS_DATOS_PATH), args + extra);
        p.write(entrada);
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(120000));
        const QString salida = QString::fromUtf8(p.readAll());
        EXPECT_FALSE(salida.contains(clave)) << salida.toStdString();
        return std::make_pair(p.exitCode(), salida);
    };
    const QStringList leeEntrada{QStringLiteral("--clave"), QStringLiteral("-")};

    // the station's default (the database's name) is refused: told in
    // Spanish, libpq's English after it
    auto [rc, salida] = corre({}, QString(), {});
    EXPECT_EQ(rc, 1);
    EXPECT_TRUE(salida.startsWith(QStringLiteral("No se pudo conectar a la base %1 en el servidor pg~127.0.0.1~%2: ")
                                      .arg(base)
                                      .arg(pg->port())))
        << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("password authentication failed"))) << salida.toStdString();
    // from the environment: the demo is loaded, and the tool tells the
    // items the database holds; the server's notices (nothing wrong) are
    // not printed
    std::tie(rc, salida) = corre({}, clave, {});
    EXPECT_EQ(rc, 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Base %1 cargada").arg(base))) << salida.toStdString();
    {
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=pg~127.0.0.1~%1;Database =%2;UId=%2;Pwd=%3;")
                    .arg(pg->port())
                    .arg(base, clave));
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO"), &cn);
        const int filas = rs.value(0).toInt();
        rs.Close();
        EXPECT_GT(filas, 12);
        EXPECT_TRUE(salida.contains(QStringLiteral("con %1 articulos.").arg(filas))) << salida.toStdString();
    }
    EXPECT_FALSE(salida.contains(QStringLiteral("NOTICE"))) << salida.toStdString();
    EXPECT_FALSE(salida.contains(QStringLiteral("already exists"))) << salida.toStdString();
    // "-" in the environment: the line of standard input, as the programs
    // of the suite hand it to the programs they start
    std::tie(rc, salida) = corre({}, QStringLiteral("-"), clave.toUtf8() + '\n');
    EXPECT_EQ(rc, 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("ya tiene tablas"))) << salida.toStdString();
    std::tie(rc, salida) = corre({}, QStringLiteral("-"), {});
    EXPECT_EQ(rc, 2) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("entrada estandar"))) << salida.toStdString();
    // from standard input (a line end of either kind): logged in again
    for (const QByteArray fin : {QByteArray("\n"), QByteArray("\r\n"), QByteArray()}) {
        std::tie(rc, salida) = corre(leeEntrada, QString(), clave.toUtf8() + fin);
        EXPECT_EQ(rc, 0) << salida.toStdString();
        EXPECT_TRUE(salida.contains(QStringLiteral("ya tiene tablas"))) << salida.toStdString();
    }
    // "--clave -" wins over the environment; a wrong line is refused
    std::tie(rc, salida) = corre(leeEntrada, clave, "mala\n");
    EXPECT_EQ(rc, 1) << salida.toStdString();
    // no line at all: told, nothing tried
    std::tie(rc, salida) = corre(leeEntrada, QString(), {});
    EXPECT_EQ(rc, 2) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("entrada estandar"))) << salida.toStdString();
    // and the --cifra text from standard input is the one given on the line
    QProcess cifra;
    cifra.start(QStringLiteral(ARTICULOS_DATOS_PATH), {QStringLiteral("--codifica"), QStringLiteral("-")});
    cifra.write("tienda\n");
    cifra.closeWriteChannel();
    ASSERT_TRUE(cifra.waitForFinished(30000));
    QProcess enLinea;
    enLinea.start(QStringLiteral(ARTICULOS_DATOS_PATH), {QStringLiteral("--codifica"), QStringLiteral("tienda")});
    ASSERT_TRUE(enLinea.waitForFinished(30000));
    EXPECT_EQ(cifra.readAllStandardOutput(), enLinea.readAllStandardOutput());
    pg->dropDatabase(base);
}

// PostgreSQL folds the database's name and its login to lower case; the
// suite's convention's password (the database's name) is folded with them,
// so that a database named in capitals loads as in lower case.
TEST(ArgumentosProceso, TheDataToolLoadsAServerDatabaseNamedInCapitals)
{
    PG_SERVER_OR_SKIP(pg);
    const QString base = pg->createDatabase(QStringLiteral("datosmayus"));
    ASSERT_FALSE(base.isEmpty()) << testsupport::PgServer::lastError().toStdString();
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("ARTICULOS_CLAVE"));
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral(ARTICULOS_DATOS_PATH),
            {QStringLiteral("--servidor"), QStringLiteral("pg~127.0.0.1~%1").arg(pg->port()), QStringLiteral("--base"),
             base.toUpper(), QStringLiteral("--articulos"), QStringLiteral("5")});
    ASSERT_TRUE(p.waitForFinished(120000));
    const QString salida = QString::fromUtf8(p.readAll());
    EXPECT_EQ(p.exitCode(), 0) << salida.toStdString();
    EXPECT_TRUE(salida.contains(QStringLiteral("Base %1 cargada").arg(base.toUpper()))) << salida.toStdString();
    pg->dropDatabase(base);
}
