// The scheduled publication's unit files as text: the timer and the
// service of a task, the escaping of what goes into ExecStart and the
// names a task may take.
#include <gtest/gtest.h>

#include "sheet/publishing/tareaprogramada.h"

namespace {

// Checks the scheduled task as text and values: the two units, the quoting, the names and
// catalogues it accepts, and at the end the real runner with a shell. Each call of datos() builds
// a fresh set, so a test can change one field without touching the golden texts. Those are
// compared whole, so a change in the units' layout has to be made here as well.
TareaProgramada::Datos datos()
{
    TareaProgramada::Datos d;
    d.nombre = QStringLiteral("CATALOGO");
    d.catalogo = QStringLiteral("0");
    d.servidor = QStringLiteral("sqlite");
    d.base = QStringLiteral("DEMO");
    d.usuario = QStringLiteral("DEMO");
    d.usuarioLogeado = QStringLiteral("ADMIN");
    d.programa = QStringLiteral("/opt/articulos/articulos-publicar");
    d.carpetaEstacion = QStringLiteral("/home/ana/.articulos");
    return d;
}

TEST(TareaProgramada, TheUnitsOfATaskAsGoldenTexts)
{
    EXPECT_EQ(TareaProgramada::TextoTimer(datos()),
              "[Unit]\n"
              "Description=Publicacion del catalogo (tarea CATALOGO)\n"
              "\n"
              "[Timer]\n"
              "OnStartupSec=1min\n"
              "Unit=articulos-publicar-CATALOGO.service\n"
              "\n"
              "[Install]\n"
              "WantedBy=timers.target\n");
    // The service has no [Install] section because the timer is what gets enabled, and the timer
    // starts it through its Unit= line.
    EXPECT_EQ(TareaProgramada::TextoServicio(datos()),
              "[Unit]\n"
              "Description=Publicacion del catalogo (tarea CATALOGO)\n"
              "\n"
              "[Service]\n"
              "Type=exec\n"
              "Environment=\"ARTICULOS_HOME=/home/ana/.articulos\"\n"
              "ExecStart=\"/opt/articulos/articulos-publicar\" \" @server=sqlite; @dbname=DEMO;@usuario=DEMO; "
              "@Password=; @ParametroAdicional=0|AUTOMATICO; vlnq@ ; @UsuarioLogeado=ADMIN;\"\n"
              "RuntimeMaxSec=72h\n"
              "Nice=10\n"
              "NoNewPrivileges=yes\n");
    // The lists leave out the program name; systemctl reaches the runner as a separate value.
    EXPECT_EQ(TareaProgramada::Comandos(QStringLiteral("CATALOGO")),
              (QList<QStringList>{{"--user", "daemon-reload"}, {"--user", "enable", "articulos-publicar-CATALOGO.timer"}}));
}

TEST(TareaProgramada, WhatGoesIntoExecStartIsReadBackExactly)
{
    // systemd expands both % and $ in ExecStart, but only % in Environment. So base$HOME becomes
    // base$$HOME in the first and stays as it is in the second, while srv%h is doubled in both. A
    // line break is written as \n, since a real one would end the setting.
    const struct {
        const char *texto, *exec, *entorno;
    } casos[] = {
        {"srv%h", "\"srv%%h\"", "\"srv%%h\""},
        {"base$HOME", "\"base$$HOME\"", "\"base$HOME\""},
        {"C:\\datos", "\"C:\\\\datos\"", "\"C:\\\\datos\""},
        {"di\"jo", "\"di\\\"jo\"", "\"di\\\"jo\""},
        {"con blanco", "\"con blanco\"", "\"con blanco\""},
        {"a\nb", "\"a\\nb\"", "\"a\\nb\""},
        {"", "\"\"", "\"\""},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(TareaProgramada::ArgumentoExec(QString::fromUtf8(c.texto)), c.exec) << c.texto;
        EXPECT_EQ(TareaProgramada::ValorEntorno(QString::fromUtf8(c.texto)), c.entorno) << c.texto;
    }
    // A server or database name never leaves its quoted argument.
    TareaProgramada::Datos d = datos();
    d.servidor = QStringLiteral("srv; @Password=x\" --y %u $USER");
    const QString s = TareaProgramada::TextoServicio(d);
    // The inner quote comes out escaped, so the argument goes on past it, and %u and $USER are
    // doubled so that systemd does not expand them.
    EXPECT_TRUE(s.contains("\" @server=srv; @Password=x\\\" --y %%u $$USER; @dbname=DEMO;")) << s.toStdString();
    // Ten line breaks, as in the golden text: the odd server name added no line to the unit.
    EXPECT_EQ(s.count("\n"), 10);
}

TEST(TareaProgramada, ATaskNameIsLettersDigitsDashAndUnderscore)
{
    // The name becomes part of the unit's file name, hence no slash, blank or sign. "Año" fails
    // because only plain ASCII letters count, and the length may go from 1 to 64.
    const struct {
        QString nombre;
        bool valido;
    } casos[] = {
        {QStringLiteral("CATALOGO"), true},
        {QStringLiteral("Tarea_1"), true},
        {QStringLiteral("lista-2"), true},
        {QStringLiteral("A & B"), false},
        {QStringLiteral("../x"), false},
        {QStringLiteral("X & del /q *"), false},
        {QStringLiteral("Año"), false},
        {QString(64, u'a'), true},
        {QString(65, u'a'), false},
        {QString(), false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TareaProgramada::NombreValido(c.nombre), c.valido) << c.nombre.toStdString();
}

}  // namespace

// The program's own runner tells whether a command started, how it ended
// and what it wrote (the task's registration reads all three).
TEST(TareaProgramada, TheRunnerTellsTheExitStatusAndTheOutput)
{
    // Runs a real shell. An exit code of 3 still counts as started: arranco and codigo answer
    // different questions, and only a program that cannot be launched leaves arranco false.
    const TareaProgramada::Salida s =
        TareaProgramada::ejecutor()(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("echo hola; exit 3")});
    EXPECT_TRUE(s.arranco);
    EXPECT_EQ(s.codigo, 3);
    EXPECT_EQ(s.texto, "hola\n");
    EXPECT_FALSE(TareaProgramada::ejecutor()(QStringLiteral("/no/existe/systemctl"), {}).arranco);
    // One to nine digits pass, with blanks allowed around them but not between them; a sign or a
    // tenth digit is refused.
    for (const char* c : {"0", "12", " 7 ", "123456789"})
        EXPECT_TRUE(TareaProgramada::CatalogoValido(c)) << c;
    for (const char* c : {"", "1a", "-1", "1;@x=y", "1 2", "1234567890"})
        EXPECT_FALSE(TareaProgramada::CatalogoValido(c)) << c;
}
