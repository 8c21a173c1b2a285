// The program's own start-up with nothing installed but the scripted
// operator: a prepared database, a parameter string, and what a user sees.
#include <gtest/gtest.h>

#include "imprime.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>
#include <QThread>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "platform/archivoini.h"
#include "platform/componentes.h"
#include "platform/reportes.h"
#include "platform/sistema.h"
#include "session/articulos.h"
#include "session/basesregistradas.h"
#include "session/claves.h"
#include "session/frmacceso.h"
#include "session/lanzador.h"
#include "session/modglobal_sesion.h"
#include "session/queltacore.h"
#include "stubhttp.h"
#include "testsupport.h"

namespace {

// This name runs through the SQLite file, the connection string and the parameter string, while
// several expected texts spell it out as a literal. Changing it here means changing those literals
// too.
const QString kBase = QStringLiteral("ARRANQUE");

// The test's own connection, through the data layer (the schema's text
// columns use its collation).
AdoConnection& base()
{
    // Opens on first use, and again on the first call after a Close(). The database file therefore
    // has to be created before anything calls base() or valor().
    static AdoConnection cn;
    if (!cn.isOpen())
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + kBase + ";");
    return cn;
}

// Gives the first column of the first row, or an invalid QVariant when there is no row. An invalid
// value counts as null and turns into 0, so the later EGRESO check needs both a row and an exit
// time.
QVariant valor(const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &base());
    if (rs.EOF_())
        return {};
    return rs.Fields(0).Value();
}

// The login dialog as the operator uses it: the real window, typed into,
// "Conectar" pressed.
QVariant escribeYConecta(ModalRequest* r, const QString& servidor, const QString& usuario, const QString& clave)
{
    // The dialog starts from the fields of the request, and what it holds after the click goes
    // back into those same fields. The 1 or 0 returned stands for the modal answer, accepted or
    // not.
    frmAcceso w;
    w.Llena({r->fields.value("TxtUserId").toString(), r->fields.value("TxtUserPassword").toString(),
             r->fields.value("TxtDbName").toString(), r->fields.value("TxtServidor").toString(), 0});
    w.TxtServidor->setText(servidor);
    w.TxtUserId->setText(usuario);
    w.TxtUserPassword->setText(clave);
    w.bcAceptar->click();
    const DatosAcceso d = w.Lee();
    r->fields["TxtUserId"] = d.usuario;
    r->fields["TxtUserPassword"] = d.password;
    r->fields["TxtDbName"] = d.dbName;
    r->fields["TxtServidor"] = d.servidor;
    r->fields["CboPlataformaDB"] = d.plataforma;
    return w.Aceptar ? 1 : 0;
}

// Tries every 20 ms for up to 10 seconds and returns the content at the first successful open. It
// cannot tell a half-written file from a finished one, so the writer must make the file appear
// complete under its final name. On timeout the marker text ends up in the failed comparison.
QString esperaArchivo(const QString& ruta)
{
    QElapsedTimer t;
    t.start();
    while (t.elapsed() < 10000) {
        QFile f(ruta);
        if (f.open(QIODevice::ReadOnly))
            return QString::fromUtf8(f.readAll());
        QThread::msleep(20);
    }
    return "(sin archivo)";
}

TEST(Arranque, TheProgramWiresItsOwnServices)
{
    auto& op = testsupport::op();
    op.clear();
    // A low iteration count keeps hashing quick. It is a global setting, put back to 0 at the end
    // of the test, and must be set before the Hash call that fills the user row.
    Claves::setIteraciones(1000);
    const QString archivo = ConnString::sqliteFileFor(kBase);
    // Leftovers of an earlier run would change the path taken: with a BASES.TXT present, the first
    // "Conectar" would not be the one that registers the connection.
    QFile::remove(archivo);
    QFile::remove(BasesRegistradas::Ruta());
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(kBase, &error)) << error.toStdString();
    // The stored hash is made from the same password that the scripted dialog types later, so the
    // login compares a real hash.
    base().Execute("INSERT INTO TA_USUARIOS (NOMBRE, Password, SISTEMA, Administrador) VALUES ('ana', "
                   + DB_Dll::Comillas(Claves::Hash("Clave1")) + ", 'kestrum', 1)");
    // The central service stub, named in the station's settings.
    StubHttp central;
    ASSERT_TRUE(ArchivoIni().GrabaIni("Kestrum.INI", "QueltaCore", "Bases", central.base()));
    ASSERT_TRUE(ArchivoIni().GrabaIni("Kestrum.INI", "QueltaCore", "Host", "central.invalid"));
    // With PATH replaced, programs are no longer found by their bare name. The old value is kept
    // for the end of the test, and the sibling script below names /bin/mv in full for this reason.
    const QByteArray pathAnterior = qgetenv("PATH");
    qputenv("PATH", testsupport::scratchDir("arranque_sin_navegador").toLocal8Bit());

    // No server in the parameter string: the login dialog asks, and its
    // first "Conectar" on a station without BASES.TXT registers the typed
    // connection after testing it.
    op.push([](const OperatorPrompt&, ModalRequest* r) { return escribeYConecta(r, "sqlite", "ana", "Clave1"); });
    // The server and the password are left out and come from the dialog. The box number 7 is
    // carried through the session and shows up again in the string handed to the sibling program.
    Articulos::Main("@DbName=" + kBase + "; @Usuario=ana; @Password=; @ParametroAdicional=; vlnq@ ; @Caja=7;");
    for (const auto& p : op.prompts())
        if (p.kind != OperatorPrompt::Window)
            ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    QFile bases(BasesRegistradas::Ruta());
    ASSERT_TRUE(bases.open(QIODevice::ReadOnly));
    EXPECT_TRUE(bases.readAll().startsWith("SQLITE / " + kBase.toLatin1() + ",ARRANQUE,"));
    EXPECT_EQ(ModGlobal::gDB().gDBName, kBase);
    EXPECT_EQ(ModGlobal::gUsuarioLogeado, "ana");
    EXPECT_EQ(ModGlobal::gDB().gCnn().IsolationLevel(), 256);
    // The login leaves exactly one row without exit time. The same row is read again after the
    // window closes, when EGRESO must be filled.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM Control_Acceso WHERE NombreUsuario = 'ana' AND EGRESO IS NULL").toInt(), 1);
    EXPECT_EQ(ModGlobal::gIdControlAcceso, valor("SELECT ID FROM Control_Acceso").toInt());
    QMainWindow* ventana = nullptr;
    // Main has returned with its window still open, so the window is looked up by object name
    // among the visible top-level widgets.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == "VentanaPrincipal" && w->isVisible())
            ventana = qobject_cast<QMainWindow*>(w);
    ASSERT_TRUE(ventana);

    // A sibling program beside the executable gets the session.
    const QString hermano = QDir(Sistema::CarpetaEjecutable()).filePath("hermano_arranque");
    // An old result file would satisfy esperaArchivo at once, before the new process has written
    // anything.
    QFile::remove(hermano + ".args");
    {
        QFile f(hermano);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script reads one line from standard input and writes its first argument, the
        // environment variable and that line, separated by "|". It writes to a temporary name and
        // renames it, so the polling reader never sees part of the text.
        f.write("#!/bin/sh\nIFS= read -r c\nprintf '%s|%s|%s' \"$1\" \"$ARTICULOS_CLAVE\" \"$c\" > \"$0.args.tmp\"; /bin/mv \"$0.args.tmp\" "
                "\"$0.args\"\n");
        f.close();
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner);
    }
    // The command names the program in capitals while the file is in lower case, so on a
    // case-sensitive file system the lookup has to ignore case.
    QString comando = "shell:HERMANO_ARRANQUE", parametro = "X";
    qint64 pid = 0;
    ModGlobal::MenuExes(comando, parametro, pid);
    EXPECT_GT(pid, 1);
    EXPECT_EQ(esperaArchivo(hermano + ".args"),
              " ; @server=sqlite; @dbname=ARRANQUE; @usuario=ana; @Password=; @ParametroAdicional=X; vlnq@ "
              "; @UsuarioLogeado = ana; @Caja=7;|-|Clave1")
        << "the password goes on its standard input, the environment saying so";
    QFile::remove(hermano);
    QFile::remove(hermano + ".args");

    // The central service asks for the base id: it is stored in the
    // database, and read from there the next time.
    op.clear();
    // Three answers serve two calls. The first call gets 428, asks the operator for the id and
    // repeats the request, receiving T1; the second call sends the stored id straight away and
    // receives T2.
    central.respuestas.push_back({428, "falta id"});
    central.respuestas.push_back({200, "T1"});
    central.respuestas.push_back({200, "T2"});
    op.pushText(QString("42"));
    const QString modulo = "msedge --app=" + central.base() + "/ventas/panel?directo=1";
    EXPECT_TRUE(ModUtilVelBar::AbreModuloCentral(modulo, true));
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'QUELTACORE_IDBASE'").toString().trimmed(), "42");
    EXPECT_TRUE(ModUtilVelBar::AbreModuloCentral(modulo, true));
    // Request 0 goes out without the id, request 1 repeats it with the typed 42, and request 2
    // takes 42 from TA_CONFIGURACION.
    ASSERT_EQ(central.pedidos.size(), 3u);
    EXPECT_TRUE(central.pedidos[0].cuerpo.startsWith("servidor=sqlite&baseDatos=ARRANQUE&usuarioSql=ARRANQUE"));
    EXPECT_FALSE(central.pedidos[0].cuerpo.contains("idBaseCentral"));
    EXPECT_TRUE(central.pedidos[1].cuerpo.endsWith("&idBaseCentral=42"));
    EXPECT_TRUE(central.pedidos[2].cuerpo.endsWith("&idBaseCentral=42"));
    EXPECT_TRUE(op.messages().empty());
    ASSERT_EQ(op.prompts().size(), 3u);   // the id asked once, two pages opened
    EXPECT_EQ(op.prompts()[2].text, central.base() + "/vb6/consume?t=T2");

    // Closing the window ends the session: exit time written, shared
    // objects released.
    ventana->close();
    QApplication::processEvents();
    // processEvents() does not deliver deferred deletions here, so they are sent explicitly.
    // Without this, whatever is released by the window's destruction would still be alive in the
    // checks below.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(valor("SELECT EGRESO FROM Control_Acceso").isNull());
    EXPECT_TRUE(Componentes::reportes().CarpetaReportes.isEmpty());
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);

    qputenv("PATH", pathAnterior);
    QFile::remove(ArchivoIni::RutaArchivo("Kestrum.INI"));
    QFile::remove(BasesRegistradas::Ruta());
    // The connection is closed before its file is deleted. A valor() call after this point would
    // open it again.
    base().Close();
    QFile::remove(archivo);
    Claves::setIteraciones(0);
    ModGlobal::gUsuarioLogeado.clear();
    ModGlobal::gPasswordUsuario.clear();
    op.clear();
}

}  // namespace
