/*
 * Drives the login form through its own widgets and checks what it hands back, what it writes to
 * the file of registered connections and which desktop shortcut it makes. The form reads that file
 * while it is being constructed, so a test prepares the file first and creates frmAcceso
 * afterwards. Dialogs are answered by the scripted operator: answers are queued before the action
 * that needs them, and prompts and messages are read after it. The fixture redirects the desktop
 * and program folders to scratch folders and supplies a database that can be reached without a
 * server.
 */
#include <gtest/gtest.h>

#include "imprime.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QThread>

#include "data/connstring.h"
#include "platform/cp1252.h"
#include "platform/utilidades.h"
#include "session/acceso.h"
#include "session/basesregistradas.h"
#include "session/estacion.h"
#include "session/frmacceso.h"
#include "testsupport.h"

namespace {

// The folder settings and the operator are process-wide, so TearDown resets them as well as
// removing the files; a test can rely on starting with no registered connections.
class Login : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(BasesRegistradas::Ruta());
        // Only this line advances n; the next one reuses it, so the first test gets escritorio_1
        // and programas_1. New folders keep one test's shortcut or helper from being found by
        // another.
        escritorio = testsupport::scratchDir(QString("escritorio_%1").arg(++n));
        programas = testsupport::scratchDir(QString("programas_%1").arg(n));
        Acceso::setCarpetaEscritorio(escritorio);
        Estacion::setCarpetaProgramas(programas);
        // A reachable database on the embedded engine.
        QFile ventas(ConnString::sqliteFileFor("VENTAS"));
        // Opening for writing is enough to create the file, and SQLite accepts an empty file as an
        // empty database.
        ASSERT_TRUE(ventas.open(QIODevice::WriteOnly));
        testsupport::op().clear();
    }
    void TearDown() override
    {
        QFile::remove(BasesRegistradas::Ruta());
        Acceso::setCarpetaEscritorio({});
        Estacion::setCarpetaProgramas({});
        QFile::remove(ConnString::sqliteFileFor("VENTAS"));
        testsupport::op().clear();
    }
    // A missing file reads as empty, so a test can compare the content without first checking that
    // the file exists.
    static QByteArray bases()
    {
        QFile f(BasesRegistradas::Ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // sendEvent delivers the key directly and returns once it is handled, so the widget needs
    // neither the focus nor an active window.
    static void tecla(QWidget* w, int key)
    {
        QKeyEvent ev(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(w, &ev);
    }
    QString escritorio, programas;
    static inline int n = 0;
};

TEST_F(Login, LoadWithoutRegisteredConnectionsShowsCues)
{
    frmAcceso w;
    EXPECT_EQ(w.windowTitle(), "Control de Acceso");
    EXPECT_EQ(w.size(), QSize(579, 313));
    // The cues are real text in the boxes, not placeholders, so text() returns them and the form
    // has to tell them from typed values when it is read.
    EXPECT_EQ(w.TxtUserId->text(), "Ingrese el usuario");
    EXPECT_EQ(w.TxtUserPassword->text(), "");
    EXPECT_EQ(w.TxtDbName->text(), "ingrese el nombre de la base de datos");
    EXPECT_EQ(w.TxtServidor->text(), "ingrese el nombre del servidor e instancia");
    EXPECT_EQ(w.TxtPuerto->text(), "1433");
    EXPECT_EQ(w.lstBases->count(), 0);
    EXPECT_EQ(w.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(w.CboPlataformaDB->count(), 2);
    // With the cue selected, the first key typed replaces it.
    EXPECT_TRUE(w.TxtDbName->hasSelectedText());
}

TEST_F(Login, LoadSelectsTheFirstRegisteredConnection)
{
    // The server text is split when the entry is chosen: "srv1:1500" shows as SRV1 with port 1500.
    // The second entry, registered with true, shows as "#ora"; it names no port, so the box still
    // holds 1500.
    LBM_Common::RegistraBase("SRV1 / VENTAS", "ventas", "ventas", "ventas", "srv1:1500", false);
    LBM_Common::RegistraBase("ORA / X", "x", "x", "x", "ora", true);
    frmAcceso w;
    ASSERT_EQ(w.lstBases->count(), 2);
    EXPECT_EQ(w.TxtServidor->text(), "SRV1");
    EXPECT_EQ(w.TxtDbName->text(), "ventas");
    EXPECT_EQ(w.TxtPuerto->text(), "1500");
    EXPECT_EQ(w.TxtUserId->text(), "Ingrese el usuario");
    // Choosing the Oracle one keeps its marker and the remembered port.
    w.lstBases->setCurrentRow(1);
    EXPECT_EQ(w.TxtServidor->text(), "#ora");
    EXPECT_EQ(w.TxtPuerto->text(), "1500");
    // A double click hands back the chosen connection with no user.
    w.TxtUserId->setText("ANA");
    Q_EMIT w.lstBases->itemDoubleClicked(w.lstBases->item(0));
    EXPECT_TRUE(w.Aceptar);
    const DatosAcceso d = w.Lee();
    EXPECT_EQ(d.servidor, "SRV1");
    EXPECT_EQ(d.dbName, "ventas");
    EXPECT_EQ(d.usuario, "");
    EXPECT_EQ(d.password, "");
}

TEST_F(Login, ConnectNeverHandsBackACueAndRegistersTheFirstConnection)
{
    frmAcceso w;
    // The order is user, password, database, server, platform. The empty database name makes the
    // form show its cue.
    w.Llena({"ANA", "clave", "", "sqlite", 0});
    EXPECT_EQ(w.TxtDbName->text(), "ingrese el nombre de la base de datos");
    w.TxtDbName->setText("ventas");
    w.bcAceptar->click();
    EXPECT_TRUE(w.Aceptar);
    EXPECT_FALSE(w.isVisible());
    EXPECT_TRUE(testsupport::op().prompts().empty());
    // The line carries the database name, plain and encoded, but neither ANA nor clave.
    EXPECT_EQ(bases(), QByteArray("SQLITE / VENTAS,ventas,ventas,")
                           + Cp1252::encode(Utilidades::Codifica("ventas")) + ",sqlite\r\n");

    frmAcceso otro;
    otro.Llena({"ANA", "clave", "", "sqlite", 0});
    otro.bcAceptar->click();
    EXPECT_EQ(otro.Lee().dbName, "");   // the cue is no database name
    EXPECT_EQ(otro.Lee().usuario, "ANA");
}

TEST_F(Login, ReadFailureGoesToTheCommonDialog)
{
    // The last connection is cut short: the common dialog, labelled with the
    // loading routine; retry reads again, ignore keeps what was read.
    const auto escribe = [](const QByteArray& texto) {
        QFile f(BasesRegistradas::Ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    };
    // The second line has two of the five fields, so reading fails after SRV1 has already been
    // taken.
    const QByteArray corto = "SRV1 / A,a,a,x,srv1\r\nSRV2 / B,b\r\n";
    escribe(corto);
    auto& op = testsupport::op();
    // The handler repairs the file before answering Retry, so the second reading succeeds. A count
    // of 2 also shows that SRV1 from the failed reading was not kept twice, which would give 3.
    op.push([&](const OperatorPrompt&, ModalRequest*) {
        escribe("SRV1 / A,a,a,x,srv1\r\nSRV2 / B,b,b,x,srv2\r\n");
        return QVariant(int(Msg::Retry));
    });
    {
        frmAcceso w;
        EXPECT_EQ(w.lstBases->count(), 2);
    }
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_TRUE(op.prompts()[0].title.contains("FormLoad")) << op.prompts()[0].title.toStdString();
    EXPECT_EQ(op.prompts()[0].style, Msg::AbortRetryIgnore | Msg::Critical);

    escribe(corto);
    op.clear();
    // Here the file stays short, so Ignore leaves just SRV1 / A in the list.
    op.pushAnswer(Msg::Ignore);
    frmAcceso w;
    EXPECT_EQ(w.lstBases->count(), 1);
    EXPECT_EQ(op.prompts().size(), 1u);
}

TEST_F(Login, ThroughTheOperatorService)
{
    // The map plays the part of the boxes as the operator leaves them. Both cues must come back as
    // empty strings, replacing the ANA and EMPRESA that d starts with, while "x" passes unchanged.
    testsupport::op().pushModal(1, {{"TxtUserId", "Ingrese el usuario"},
                                    {"TxtUserPassword", "x"},
                                    {"TxtDbName", "ingrese el nombre de la base de datos"},
                                    {"TxtServidor", "SRV"}});
    DatosAcceso d{"ANA", "", "EMPRESA", "SRV", 0};
    ASSERT_TRUE(frmAcceso::Pide(d));
    EXPECT_EQ(d.usuario, "");
    EXPECT_EQ(d.dbName, "");
    EXPECT_EQ(d.password, "x");
    EXPECT_EQ(testsupport::op().prompts().back().text, "frmAcceso");
    // A modal result of 0 counts as cancelling, so Pide returns false.
    testsupport::op().pushModal(0);
    EXPECT_FALSE(frmAcceso::Pide(d));
}

TEST_F(Login, KeysMoveFocusAndEscapeCancels)
{
    frmAcceso w;
    w.show();
    w.TxtServidor->setFocus();
    tecla(w.TxtServidor, Qt::Key_Return);
    // focusWidget() gives the form's own focus child even if the window is not active. Return only
    // moves to the button here; it does not press it, so Aceptar stays false.
    EXPECT_EQ(w.focusWidget(), w.bcAceptar);
    EXPECT_FALSE(w.Aceptar);
    EXPECT_TRUE(w.isVisible());
    tecla(w.TxtUserId, Qt::Key_Return);
    EXPECT_EQ(w.focusWidget(), w.TxtUserPassword);
    tecla(&w, Qt::Key_Escape);
    EXPECT_FALSE(w.Aceptar);
    EXPECT_FALSE(w.isVisible());
}

TEST_F(Login, RegisterTestsOnItsOwnConnectionAndRefusesDuplicates)
{
    // An outside helper of the program folder is started after a registration.
    {
        QFile f(programas + "/odbc.EXE");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // $0 is the script's own path, so the argument is saved beside it. It is written to a .tmp
        // name and then renamed, so the waiting loop below cannot find a half-written file.
        f.write("#!/bin/sh\nprintf '%s' \"$1\" > \"$0.args.tmp\"; /bin/mv \"$0.args.tmp\" \"$0.args\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    frmAcceso w;
    w.Llena({" ana ", "pw", " ventas ", " sqlite:1500 ", 0});
    // With the port box empty, the 1500 in the registered line comes from the server text. The
    // blanks around the values are trimmed, and the title "SQLITE / VENTAS" leaves the port out.
    w.TxtPuerto->setText("");
    w.CmdRegistrar->click();
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(bases(), QByteArray("SQLITE / VENTAS,ventas,ventas,")
                           + Cp1252::encode(Utilidades::Codifica("ventas")) + ",sqlite:1500\r\n");
    EXPECT_EQ(w.TxtServidor->text(), "SQLITE");   // the list was refilled
    EXPECT_EQ(w.lstBases->count(), 1);
    QElapsedTimer t;
    t.start();
    // The helper runs as a separate process, so its file may appear after click() returns; the
    // wait gives up after 10 seconds.
    while (!QFile::exists(programas + "/odbc.EXE.args") && t.elapsed() < 10000)
        QThread::msleep(20);
    QFile a(programas + "/odbc.EXE.args");
    ASSERT_TRUE(a.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), "Server=sqlite:1500;DB=ventas;");

    // Differs from the registered entry in letter case only, and must still count as the same
    // connection.
    w.TxtServidor->setText("sqlite");
    w.TxtDbName->setText("Ventas");
    w.CmdRegistrar->click();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "La conexion que intenta registrar ya existe ");

    // A database that cannot be reached is not registered.
    int puerto = 0;
    testsupport::op().clear();
    // This structure starts with the server, unlike the one Llena takes. The port "abc" is no
    // number, so 1433 is used and reported through the pointer even though the connection fails.
    EXPECT_EQ(Acceso::Registrar({"sqlite", "no_existe", "u", "p", "abc"}, &puerto),
              Acceso::ResultadoRegistro::SinConexion);
    EXPECT_EQ(puerto, 1433);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0],
              "NO SE PUDO CONECTAR AL SERVIDOR sqlite VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO");
    // Titles are written in capitals, hence the search for the name in that form.
    EXPECT_FALSE(bases().contains("NO_EXISTE"));
}

TEST_F(Login, DesktopShortcutOnce)
{
    frmAcceso w;
    w.Llena({"ANA", "pw", "EMPRESA", "SRV$1", 0});
    w.CmdLineaComando->click();
    const QString archivo = escritorio + "/Articulos.desktop";
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString texto = QString::fromUtf8(f.readAll());
    // The file holds two backslashes before the $, as desktop entries are unescaped twice: the
    // string rule turns \\$ into \$, and the quoting rule of Exec turns that into $, giving back
    // SRV$1.
    const QString exec = "Exec=\"" + QCoreApplication::applicationFilePath()
        + "\" \" ; @server=SRV\\\\$1; @dbname=EMPRESA; @usuario=ANA; @Password=; @ParametroAdicional=; "
          "vlnq@ ; @UsuarioLogeado = ; @Caja=;\"\n";
    EXPECT_TRUE(texto.contains(exec)) << texto.toStdString();
    EXPECT_FALSE(texto.contains("pw"));
    w.CmdLineaComando->click();
    const auto m = testsupport::op().messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_EQ(m[0], "Acceso directo creado correctamente en el escritorio.");
    EXPECT_EQ(m[1], "El acceso directo ya existe.");
}
// Without a folder named, the shortcut goes to the user's desktop as the
// desktop names it (XDG_DESKTOP_DIR in the user's "user-dirs.dirs").
TEST_F(Login, DesktopShortcutOnTheUsersDesktop)
{
    const QString config = testsupport::scratchDir("xdg_config");
    // The blank in the folder name checks that the quoted value is taken whole.
    const QString escritorioUsuario = testsupport::scratchDir("mi escritorio");
    QFile dirs(config + "/user-dirs.dirs");
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DESKTOP_DIR=\"" + escritorioUsuario.toUtf8() + "\"\n");
    dirs.close();
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    // qgetenv returns an empty value both for an unset variable and for an empty one, so this flag
    // decides between restoring and unsetting.
    const bool habia = qEnvironmentVariableIsSet("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    // Undoes the folder set by SetUp, which would otherwise take precedence over the user's
    // desktop.
    Acceso::setCarpetaEscritorio({});
    frmAcceso w;
    w.Llena({"ANA", "pw", "EMPRESA", "SRV", 0});
    w.CmdLineaComando->click();
    // Restored before the checks, so a failed assertion cannot leave the changed variable to later
    // tests.
    if (habia)
        qputenv("XDG_CONFIG_HOME", antes);
    else
        qunsetenv("XDG_CONFIG_HOME");
    EXPECT_TRUE(QFile::exists(escritorioUsuario + "/Articulos.desktop"));
    EXPECT_FALSE(QFile::exists(escritorio + "/Articulos.desktop"));
    const auto m = testsupport::op().messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0], "Acceso directo creado correctamente en el escritorio.");
}
}  // namespace
