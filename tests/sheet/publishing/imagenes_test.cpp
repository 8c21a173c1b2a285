// "Publicar Imagenes" and "Generar script / bat para subir imagenes" as the
// operator uses them in the publishing program started on a demo copy in
// the central-catalogue mode, with the picture FTP account pointing at a
// server on loopback.
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QGroupBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "data/modglobal_fecha.h"
#include "media/frmmsg.h"
#include "platform/secreto.h"
#include "platform/sistema.h"
#include "publicar_fixture.h"
#include "servidorftp.h"

namespace {

using namespace publicartest;

// Presses the two picture buttons and compares what they leave behind: files on a loopback FTP
// server, a batch file in the program's folder, and the messages shown. SetUp stores the database
// settings and cuenta() the FTP section of the station's INI file; a test then places its
// pictures, starts the program with arranca() and clicks. avisos() hands over the messages
// gathered so far, so calling it before a click drops those of the start-up. INI changes take
// effect at the next click, while settings changed through sql() are followed by a start of the
// program.
const QString kUsuario = QStringLiteral("imagenes");
const QString kClave = QStringLiteral("fotos-2026");

// The INI section and the batch file lie outside the temporary folder and would outlive a test.
// TearDown therefore clears both before the base class takes down its own part.
class VentanaImagenes : public ProgramaPublicar {
protected:
    QTemporaryDir fotos;

    void SetUp() override
    {
        ProgramaPublicar::SetUp();
        cfg("CATALOGOS-ConfigurarWeb", "SI");
        cfg("FTP_CODIGOCTA", "77");
        cfg("QUELTACORE_IDBASE", "3");
        cfg("SHOPCART_CARPETAIMG", fotos.path());
        // A script left by an interrupted run would break the checks that no script was written.
        QFile::remove(script());
    }
    void TearDown() override
    {
        for (const char* clave : {"Servidor", "Usuario", "Clave", "Puerto"})
            ini(QStringLiteral("ImagenesFTP"), QLatin1String(clave), QString());
        QFile::remove(script());
        ProgramaPublicar::TearDown();
    }
    static QString script() { return Sistema::CarpetaPrograma() + "/subir_imagenes_articulos.bat"; }
    // The password is stored in the form Secreto::Cifra gives it, as the program expects to read
    // it; the test server compares the login with the plain one.
    static void cuenta(int puerto)
    {
        ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Servidor"), QStringLiteral("127.0.0.1"));
        ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Usuario"), kUsuario);
        ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Clave"), Secreto::Cifra(kClave));
        ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Puerto"), QString::number(puerto));
    }
    // The file holds its own name as text and is no real picture, which is enough because these
    // tests check paths and counts. The name may include a subfolder, such as "thumbs4/1.bmp", so
    // the folder is made first.
    void foto(const QString& nombre)
    {
        const QString ruta = fotos.path() + "/" + nombre;
        QDir().mkpath(QFileInfo(ruta).path());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(nombre.toUtf8());
    }
    // The program started again with another additional parameter.
    FrmSubirWeb* reinicia(const QString& adicional)
    {
        // The running window goes first, then its session, then the recorded messages, so that the
        // new start begins with nothing of the old one. Callers must use the returned window and
        // drop the earlier pointer.
        delete Publicar::actual();
        ModGlobal::FinDeSesion();
        testsupport::op().clear();
        return arranca(adicional);
    }
    static void clic(QPushButton* b)
    {
        // A button on a tab that is not open fails here instead of receiving a click the operator
        // could not make. isVisibleTo() asks about the button within its window, so the window
        // itself need not be on screen.
        ASSERT_TRUE(b->isVisibleTo(b->window())) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }
    // The script button and the code fields are on this second tab, so the tab must be opened
    // before clic() will accept them.
    static void abreConfigurar(FrmSubirWeb* w)
    {
        QTest::mouseClick(w->SSTab1->tabBar(), Qt::LeftButton, {}, w->SSTab1->tabBar()->tabRect(1).center());
    }
    static QStringList arbol(const testsupport::ServidorFtp& srv)
    {
        // Hidden files are listed too, so a stray upload shows up. The list is sorted because the
        // iterator promises no order.
        QStringList r;
        for (QDirIterator it(srv.raiz(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories); it.hasNext();)
            r << "/" + QDir(srv.raiz()).relativeFilePath(it.next());
        r.sort();
        return r;
    }
};

TEST_F(VentanaImagenes, CatalogueOnesPicturesReachTheServerAndTheSummarySaysSo)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    cuenta(srv.puerto());
    // Each item has a full picture and a thumbnail, eight files in all, yet the summary is
    // expected to count 4: it counts items, not files.
    for (const QString& codigo : {"1", "2", "3", "COMBO-ASADO"}) {
        foto(codigo + ".jpg");
        foto("thumbs4/" + codigo + ".bmp");
    }

    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    ASSERT_EQ(w->SSTab1->currentIndex(), 0);
    avisos();
    clic(w->cmdPublicarImagenes);

    QStringList esperado;
    // The remote folder is built from the settings made in SetUp, 77 for the account and 3 for the
    // base.
    for (const QString& codigo : {"1", "2", "3", "COMBO-ASADO"})
        esperado << "/Clientes/77/3/imagenes/" + codigo + ".jpg" << "/Clientes/77/3/imagenes/thumbs4/" + codigo + ".bmp";
    esperado.sort();
    EXPECT_EQ(arbol(srv), esperado);
    EXPECT_EQ(avisos(), QStringList{"Publicar Imagenes|64|Publicacion de imagenes finalizada.\r\n"
                                    "Articulos en el catalogo: 4\r\nImagenes subidas OK: 4\r\nSin imagen local: 0\r\n"
                                    "Con error al subir: 0"});
    // The progress window is hidden at the end but still exists, so its bar can be read: 100 shows
    // that the run got to its end.
    EXPECT_TRUE(FrmMsg::Instancia()->isHidden());
    EXPECT_EQ(FrmMsg::Instancia()->pbTotal->value(), 100);
    EXPECT_TRUE(srv.ordenes().contains("USER " + kUsuario));
}

// The server is up and a picture exists, so each case is stopped by its own catalogue or setting
// and by nothing else.
TEST_F(VentanaImagenes, WhatIsMissingIsSaidBeforeAnyConnection)
{
    testsupport::ServidorFtp srv(kUsuario, kClave);
    FTP_SERVER_OR_SKIP(srv);
    cuenta(srv.puerto());
    foto(QStringLiteral("1.jpg"));
    const QString faltanDatos =
        QStringLiteral("Aviso|48|Debe completar 'Codigo Quelta' e 'Id Base' antes de publicar imagenes.");
    // The fields are the additional parameter, the account code, the base and the expected
    // message. An account of three spaces counts as missing, and catalogue 2 exists for the last
    // case, where both codes are filled but no items are loaded.
    struct Caso {
        QString adicional, cuenta, base, aviso;
    } casos[] = {
        {"0", "77", "3", "Aviso|64|Debe seleccionar un catalogo."},
        {"abc", "77", "3", "Aviso|64|Debe seleccionar un catalogo."},
        {"1", "   ", "3", faltanDatos},
        {"1", "77", "", faltanDatos},
        {"2", "77", "3", "Aviso|64|El catalogo no tiene articulos cargados."},
    };
    for (const Caso& c : casos) {
        sql("UPDATE TA_CONFIGURACION SET VALOR = '" + c.cuenta + "' WHERE CLAVE = 'FTP_CODIGOCTA'");
        sql("UPDATE TA_CONFIGURACION SET VALOR = '" + c.base + "' WHERE CLAVE = 'QUELTACORE_IDBASE'");
        FrmSubirWeb* w = reinicia(c.adicional);
        ASSERT_TRUE(w);
        avisos();
        clic(w->cmdPublicarImagenes);
        EXPECT_EQ(avisos(), QStringList{c.aviso}) << c.adicional.toStdString();
    }
    // Checked once after the loop: not one case sent the server a command, not even a login.
    EXPECT_TRUE(srv.ordenes().isEmpty()) << srv.ordenes().join('\n').toStdString();
}

TEST_F(VentanaImagenes, AServerDownOrAPortThatIsNoNumberEndsTheRunWithTheWindowHidden)
{
    // Nobody listens at the port, and the host is named in the message.
    cuenta(1);
    foto(QStringLiteral("1.jpg"));
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    avisos();
    clic(w->cmdPublicarImagenes);
    EXPECT_EQ(avisos(), QStringList{"Aviso|16|No se pudo conectar al servidor FTP 127.0.0.1."});
    EXPECT_TRUE(FrmMsg::Instancia()->isHidden());

    // A run-time error goes to the error dialog under the command's name.
    ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Puerto"), QStringLiteral("abc"));
    // The same window is used without a restart, so the port is read again at each click. "abc"
    // cannot be turned into a number, and the progress window must be hidden on this path too.
    clic(w->cmdPublicarImagenes);
    const auto& p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].title.endsWith(" - cmdPublicarImagenes_Click")) << p[0].title.toStdString();
    EXPECT_FALSE(p[0].text.contains(kClave));
    EXPECT_TRUE(FrmMsg::Instancia()->isHidden());
}

TEST_F(VentanaImagenes, TheScriptIsWrittenInTheStationFolderWithTheConfiguredValues)
{
    // Only the host is set and no port, so FTP_HOST is expected to hold the host name alone.
    ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Servidor"), QStringLiteral("fotos.example.com.ar"));
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    abreConfigurar(w);
    avisos();
    clic(w->cmdGenerarScriptImagenes);

    EXPECT_EQ(avisos(), QStringList{"Generar Script|64|Script generado correctamente:\r\n" + script()});
    const QByteArray bytes = testsupport::contenido(script());
    EXPECT_EQ(bytes.count("\r\n"), 136);
    EXPECT_TRUE(bytes.endsWith("exit /b 0\r\n"));
    const QStringList l = QString::fromLatin1(bytes).split(QStringLiteral("\r\n"));
    // 136 line ends split the text into 137 parts, the last one empty. The size is asserted before
    // the fixed positions below are read; they count from 0, so l[29] is the script's thirtieth
    // line, and a line added above would shift them.
    ASSERT_EQ(l.size(), 137);
    EXPECT_EQ(l[17], "REM Generado automaticamente desde Articulos-Publicar el "
                         + ModGlobal::FechaServidor().toString(QStringLiteral("dd/MM/yyyy")) + ", con los valores");
    // The setting has no closing separator; the script adds the backslash.
    EXPECT_EQ(l[29], "set CARPETA_ORIGEN=" + fotos.path() + "\\");
    EXPECT_EQ(l[30], "set IDCLIENTE=77");
    EXPECT_EQ(l[31], "set IDBASE=3");
    EXPECT_EQ(l[32], "set FTP_HOST=fotos.example.com.ar");
    EXPECT_EQ(l[34], "set FTP_PASS=59307364");
    // The script holds the FTP password, so only its owner may read or write it. Qt reports the
    // current user's rights beside the owner's, which is why both pairs appear.
    EXPECT_EQ(QFileInfo(script()).permissions(),
              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadUser | QFileDevice::WriteUser);

    // The account's port goes with the host into every address.
    ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Puerto"), QStringLiteral("2121"));
    clic(w->cmdGenerarScriptImagenes);
    EXPECT_EQ(avisos(), QStringList{"Generar Script|64|Script generado correctamente:\r\n" + script()});
    const QStringList conPuerto = QString::fromLatin1(testsupport::contenido(script())).split(QStringLiteral("\r\n"));
    // The same number of lines shows that the second script replaced the first and was not
    // appended to it.
    ASSERT_EQ(conPuerto.size(), l.size());
    EXPECT_EQ(conPuerto[32], "set FTP_HOST=fotos.example.com.ar:2121");
    // Both addresses take the host from the variable, so setting host and port once is enough for
    // the two of them.
    EXPECT_EQ(conPuerto.filter("ftp://!FTP_HOST!/").size(), 2);
}

TEST_F(VentanaImagenes, WithoutTheCodesOrAWritableFolderNoScriptIsLeft)
{
    // A single space counts as an empty code.
    sql("UPDATE TA_CONFIGURACION SET VALOR = ' ' WHERE CLAVE = 'QUELTACORE_IDBASE'");
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    abreConfigurar(w);
    avisos();
    clic(w->cmdGenerarScriptImagenes);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|Debe completar 'Codigo Quelta' e 'Id Base' antes de generar el script."});
    EXPECT_FALSE(QFileInfo::exists(script()));

    // A folder in the file's place: the error dialog under the command's name.
    sql("UPDATE TA_CONFIGURACION SET VALOR = '3' WHERE CLAVE = 'QUELTACORE_IDBASE'");
    w = reinicia(QStringLiteral("1"));
    ASSERT_TRUE(w);
    // A folder with the script's name makes opening the file for writing fail, whatever rights the
    // user has.
    ASSERT_TRUE(QDir().mkpath(script()));
    abreConfigurar(w);
    avisos();
    clic(w->cmdGenerarScriptImagenes);
    // Removed before the assertions: an ASSERT that failed would leave the test early, and the
    // QFile::remove in TearDown cannot delete a folder.
    QDir(script()).removeRecursively();
    const auto& p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 1u);
    EXPECT_TRUE(p[0].title.endsWith(" - cmdGenerarScriptImagenes_Click")) << p[0].title.toStdString();
}

// Codes that would run a command when the script is opened are refused,
// by the settings window when typed and by the script for a value stored
// before; the password goes to curl whole, never into the address.
TEST_F(VentanaImagenes, HostileSettingsNeverReachTheScript)
{
    // Written straight to the table, the value never passes the settings window, so the script's
    // own check has to refuse it.
    sql("UPDATE TA_CONFIGURACION SET VALOR = 'K71\" & calc.exe & rem \"' WHERE CLAVE = 'FTP_CODIGOCTA'");
    ini(QStringLiteral("ImagenesFTP"), QStringLiteral("Clave"), Secreto::Cifra(QStringLiteral("a%PATH%!b!&c@d:e/f\"")));
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    abreConfigurar(w);
    avisos();
    clic(w->cmdGenerarScriptImagenes);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|El 'Codigo Quelta' (FTP_CODIGOCTA) solo puede tener letras y "
                                    "numeros.\r\nNo se genero el script."});
    EXPECT_FALSE(QFileInfo::exists(script()));

    // typed into the settings (behind the edit code): refused there, the
    // stored value untouched
    QLineEdit* codigo = w->campo(QStringLiteral("CAT_CodigoQuelta"));
    ASSERT_TRUE(codigo->isVisibleTo(w));
    // The answer to the edit code prompt is queued before the click, since the prompt takes it
    // while the click is being handled.
    testsupport::op().pushText(QStringLiteral("Wirt@3906"));
    clic(w->cmdEditar);
    ASSERT_TRUE(codigo->isEnabled()) << avisos().join("\n").toStdString();
    avisos();
    escribe(codigo, QStringLiteral("K71 & calc"));
    clic(w->cmdGrabar);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|El 'Codigo Quelta' solo puede tener letras y numeros."});
    EXPECT_EQ(cfgGuardada("FTP_CODIGOCTA").toString().trimmed(), "K71\" & calc.exe & rem \"");
    // The account code is now valid and the base is not, so the message can only come from the
    // check on the base.
    escribe(w->campo(QStringLiteral("IDBASE")), QStringLiteral("3 x"));
    escribe(codigo, QStringLiteral("K71"));
    clic(w->cmdGrabar);
    EXPECT_EQ(avisos(), QStringList{"Aviso|48|El 'Id Base' solo puede tener letras y numeros."});
    escribe(w->campo(QStringLiteral("IDBASE")), QStringLiteral("3"));
    clic(w->cmdGrabar);
    // Drops whatever the successful save said, so that the next check sees only the script's
    // message.
    avisos();
    EXPECT_EQ(cfgGuardada("FTP_CODIGOCTA").toString().trimmed(), "K71");

    clic(w->cmdGenerarScriptImagenes);
    EXPECT_EQ(avisos(), QStringList{"Generar Script|64|Script generado correctamente:\r\n" + script()});
    const QString texto = QString::fromLatin1(testsupport::contenido(script()));
    // In a batch file "%%" stands for one percent sign, and "^" makes the "&" and the quote after
    // it plain characters. The backslash stays in the value, so that curl receives the quote as
    // part of the password and not as the end of its argument.
    EXPECT_TRUE(texto.contains("\r\nset FTP_PASS=a%%PATH%%!b!^&c@d:e/f\\^\"\r\n")) << texto.toStdString();
    // Variables between exclamation marks are expanded after the line has been parsed, so special
    // characters in their values are not taken as commands. Passing the password with --user keeps
    // its "@", ":" and "/" from being read as parts of the address.
    EXPECT_TRUE(texto.contains("--user \"!FTP_USER!:!FTP_PASS!\" -T \"!ARCHIVO!\" \"ftp://!FTP_HOST!/!DESTINO!/!NOMBRE!\""));
    EXPECT_FALSE(texto.contains("@%FTP_HOST%"));
    EXPECT_FALSE(texto.contains("%FTP_PASS%"));
}

}  // namespace
