// The scheduled task from the publishing window: "&Crear Tarea
// Programada", "&Aceptar" writing the user's systemd units into a fresh
// XDG_CONFIG_HOME with a recording runner, the refused names, the stored
// login, and the unattended start that takes it.
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "platform/ajustes.h"
#include "platform/archivoini.h"
#include "platform/secreto.h"
#include "platform/programa.h"
#include "publicar_fixture.h"
#include "sheet/publishing/tareaprogramada.h"

namespace {

using namespace publicartest;

// Follows the scheduled task from the clicks in the publishing window to the unit files and
// commands they leave, and then from the stored login back into an unattended start. SetUp points
// XDG_CONFIG_HOME at a temporary folder and swaps the shared runner for one that records each
// command line in ordenes and answers with salida_. A test changes salida_ to act out a failure
// and clears ordenes before it counts again. The base fixture is set up first and torn down last,
// around these changes.
class Tarea : public ProgramaPublicar {
protected:
    QTemporaryDir config;
    QByteArray xdgAnterior;
    TareaProgramada::Ejecutor ejecutorAnterior;
    QList<QStringList> ordenes;
    TareaProgramada::Salida salida_{true, 0, QString()};

    void SetUp() override
    {
        ProgramaPublicar::SetUp();
        xdgAnterior = qgetenv("XDG_CONFIG_HOME");
        qputenv("XDG_CONFIG_HOME", QFile::encodeName(config.path()));
        ejecutorAnterior = TareaProgramada::ejecutor();
        // The lambda holds this, so it must not outlive the fixture; TearDown puts the former
        // runner back. It reads salida_ at the moment of the call, which lets a test change the
        // answer between two clicks.
        TareaProgramada::ejecutor() = [this](const QString& programa, const QStringList& argumentos) {
            ordenes << (QStringList{programa} + argumentos);
            return salida_;
        };
        // Starts without a stored login, so the one found after "&Aceptar" can only have been
        // written by that click.
        ini(QStringLiteral("Publicar"), QStringLiteral("Usuario"), QString());
        ini(QStringLiteral("Publicar"), QStringLiteral("Clave"), QString());
    }
    void TearDown() override
    {
        TareaProgramada::ejecutor() = ejecutorAnterior;
        // qgetenv gives an empty array for a variable that was not set, so that case removes it
        // again instead of leaving an empty value for the tests that follow.
        if (xdgAnterior.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdgAnterior);
        ini(QStringLiteral("Publicar"), QStringLiteral("Usuario"), QString());
        ini(QStringLiteral("Publicar"), QStringLiteral("Clave"), QString());
        ProgramaPublicar::TearDown();
    }
    QString unidades() const { return config.path() + "/systemd/user/"; }
    QString lee(const QString& archivo) const
    {
        // A unit that is missing reads as an empty text, so the positive contains() checks fail on
        // it. A check that something is absent proves nothing alone and needs one of those beside
        // it.
        QFile f(unidades() + archivo);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    static void pestana(FrmSubirWeb* w, int i)
    {
        // tabRect is in the tab bar's own coordinates, so the click has to go to the bar and not
        // to SSTab1.
        QTabBar* barra = w->SSTab1->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(i).center());
    }
};

TEST_F(Tarea, AceptarWritesTheUnitsWithoutAPasswordAndRegistersThem)
{
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    // Reading the notices also empties them. Those raised while the window opened are dropped
    // here, because the later checks compare the whole list.
    avisos();
    pestana(w, 1);
    QTest::mouseClick(w->cmdCrearTarea, Qt::LeftButton);
    EXPECT_TRUE(w->frmTareaProgramada->isVisible());
    EXPECT_EQ(w->campo("Nombre")->text(), "CATALOGO");
    EXPECT_EQ(w->campo("Parametros")->text(), "0");

    QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
    const QString servicio = lee("articulos-publicar-CATALOGO.service");
    EXPECT_TRUE(lee("articulos-publicar-CATALOGO.timer").contains("OnStartupSec=1min"));
    EXPECT_TRUE(servicio.contains("/articulos-publicar\" \"")) << servicio.toStdString();
    EXPECT_TRUE(servicio.contains("@ParametroAdicional=0|AUTOMATICO; ")) << servicio.toStdString();
    EXPECT_TRUE(servicio.contains("@Password=;")) << servicio.toStdString();
    EXPECT_TRUE(servicio.contains("vlnq@ ; @UsuarioLogeado=ADMIN;")) << servicio.toStdString();
    // The search is case-sensitive, so the ADMIN of @UsuarioLogeado does not match.
    EXPECT_FALSE(servicio.contains("admin")) << "the demo's password stays out of the unit";
    // The order matters: the manager has to reread its units before it can enable a timer that was
    // just written.
    EXPECT_EQ(ordenes, (QList<QStringList>{{"systemctl", "--user", "daemon-reload"},
                                           {"systemctl", "--user", "enable", "articulos-publicar-CATALOGO.timer"}}));
    EXPECT_EQ(avisos(), QStringList{Programa::titulo()
                                    + "|0|Proceso ejecutado. Por favor verifique con systemctl --user list-timers la tarea "
                                      "CATALOGO"});
    EXPECT_EQ(Ajustes::Lee("Publicar", "Usuario", QString()), "ADMIN");
    // The password is kept in the station's settings instead of the unit: LeeSecreto gives it back
    // as typed, while the raw entry has to differ from it.
    EXPECT_EQ(Ajustes::LeeSecreto("Publicar", "Clave", QString()), "admin");
    EXPECT_NE(ArchivoIni().LeeIni("Kestrum.INI", "Publicar", "Clave", QString()).trimmed(), "admin");

    // The same name again replaces its units; with no service manager of
    // the user (a container, no session) systemctl fails: the reason and
    // the way out are told, and nothing is reported as done.
    escribe(w->campo("Parametros"), " 5 ");
    // The command starts but ends with code 1. Registration stops there, so ordenes holds the
    // reload alone and the timer is not enabled, although both units are already written.
    salida_ = {true, 1, "Failed to connect to bus: No medium found\n"};
    ordenes.clear();
    QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
    // The blanks around " 5 " are gone: the unit carries 5.
    EXPECT_TRUE(lee("articulos-publicar-CATALOGO.service").contains("@ParametroAdicional=5|AUTOMATICO; "));
    // One service and one timer; a third file would mean that the second click had not replaced
    // the first pair.
    EXPECT_EQ(QDir(unidades()).entryList(QDir::Files).size(), 2);
    EXPECT_EQ(ordenes.size(), 1);
    QStringList a = avisos();
    ASSERT_EQ(a.size(), 1);
    EXPECT_TRUE(a[0].startsWith(Programa::titulo()
                                + "|16|No se pudo registrar la tarea CATALOGO: systemctl --user daemon-reload termino "
                                  "con el codigo 1.\r\nFailed to connect to bus: No medium found\r\n"))
        << a[0].toStdString();
    EXPECT_TRUE(a[0].contains("loginctl enable-linger ")) << a[0].toStdString();
    // systemctl missing altogether
    salida_ = {false, -1, QString()};
    // When the command never started there is no exit code or output to tell, so this notice has a
    // wording of its own.
    QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
    a = avisos();
    ASSERT_EQ(a.size(), 1);
    EXPECT_EQ(a[0], Programa::titulo()
                        + "|16|No se pudo registrar la tarea CATALOGO: no se pudo ejecutar systemctl. Este equipo no "
                          "tiene systemd.");
    salida_ = {true, 0, QString()};

    // The catalogue is a number: anything else writes and runs nothing.
    ordenes.clear();
    // The first text would add a parameter of its own to the list that ";" separates in the unit.
    for (const char* texto : {"5;@Password=x", "", "abc"}) {
        escribe(w->campo("Parametros"), texto);
        QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
        EXPECT_EQ(avisos(), QStringList{"Aviso|48|El catalogo de la tarea debe ser un numero."}) << texto;
    }
    // The service still holds the 5 of the last accepted click, so the refusals came before any
    // writing.
    EXPECT_TRUE(lee("articulos-publicar-CATALOGO.service").contains("@ParametroAdicional=5|AUTOMATICO; "));
    EXPECT_TRUE(ordenes.isEmpty());
    // A valid catalogue again, so that the next refusal is due to the name alone.
    escribe(w->campo("Parametros"), "5");

    // A name that is not a plain word writes nothing and runs nothing.
    ordenes.clear();
    escribe(w->campo("Nombre"), "A & B");
    QTest::mouseClick(w->CmdAceptar, Qt::LeftButton);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|El nombre de la tarea solo admite letras, numeros, '-' y '_'."});
    EXPECT_EQ(QDir(unidades()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(ordenes.isEmpty());

    // The frame's close icon hides it again.
    QTest::mouseClick(w->Image1[0], Qt::LeftButton);
    EXPECT_FALSE(w->frmTareaProgramada->isVisible());
}

TEST_F(Tarea, TheUnattendedStartWithoutPasswordTakesTheStationsLogin)
{
    const QString sinClave = "@Server=sqlite;@DbName=" + base + ";@Usuario=" + base
                           + ";@Password=;@ParametroAdicional=0|AUTOMATICO; vlnq@ ; @UsuarioLogeado=ADMIN;";
    // Without the stored login the run cannot log in.
    EXPECT_THROW(Publicar::Main(sinClave), ProgramaTerminado);
    ASSERT_FALSE(fines.empty());
    // Both runs end in ProgramaTerminado, so the exception does not tell them apart. The log does:
    // the missing account code is only reported once the login has passed.
    const bool entroSinClave = registro().join('\n').contains("falta el codigo de cuenta");
    EXPECT_FALSE(entroSinClave) << registro().join('\n').toStdString();

    // One process plays two program starts. The window, the session, the recorded ends and the log
    // of the first have to go, or they would be counted in the second.
    delete Publicar::actual();
    ModGlobal::FinDeSesion();
    testsupport::reinstalaOperador();
    fines.clear();
    QFile::remove(Publicar::RutaRegistro());
    ini(QStringLiteral("Publicar"), QStringLiteral("Usuario"), QStringLiteral("ADMIN"));
    // Stored in the ciphered form, as the start expects to read it.
    ini(QStringLiteral("Publicar"), QStringLiteral("Clave"), Secreto::Cifra(QStringLiteral("admin")));
    EXPECT_THROW(Publicar::Main(sinClave), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{1});
    const QStringList l = registro();
    ASSERT_FALSE(l.isEmpty());
    // Logged in, the publication stops at the missing account code.
    EXPECT_TRUE(l.last().contains("Catalogo 0: no se publico (falta el codigo de cuenta")) << l.join('\n').toStdString();
}

}  // namespace
