// "Publicar Catalogo" through the program's own start-up on a demo
// database: what the load shows and stores, the modes of the command line,
// the catalogue editor's start, the edit lock, the close icon and the end
// of the program.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "core/modglobal.h"
#include "data/db_dll.h"
#include "platform/archivoini.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "publicar_fixture.h"
#include "servidorhttp.h"
#include "session/cadenaparametros.h"
#include "session/estacion.h"
#include "sheet/publishing/transferencia.h"
#include "ui/barraestado.h"

namespace {

using namespace publicartest;

// Leaves a one-byte file in the program's folder, emptying any file of that name first.
// ASSERT_TRUE returns from this helper only, so a failed open marks the test as failed but does
// not stop it.
void archivo(const QString& nombre)
{
    QFile f(QDir(Sistema::CarpetaPrograma()).filePath(nombre));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("x");
}

// Adds nothing to the shared fixture; its own type gives these tests a suite name apart from the
// link tests.
class Ventana : public ProgramaPublicar {};

// Settings, the shop rows and the leftover files are all put in place before arranca, because the
// load reads, corrects and deletes them. What follows works on that one window, so the order of
// the steps matters down to the closing.
TEST_F(Ventana, TheLoadShowsTheSettingsAndClosingEndsTheProgram)
{
    cfg("SHOPCART_SERVER", "tienda.example.com");
    cfg("SHOPCART_USER", "shop");
    cfg("SHOPCART_PASS", "secreto");
    // Two blanks count as no folder at all: the load replaces them with the default checked
    // further down.
    cfg("SHOPCART_CARPETAIMG", "  ");
    // The account loses its leading zeros in the link and the catalogue number is put right after
    // it: 0057 with catalogue 3 gives catalogo=573. The fields still show 0057 as stored.
    cfg("FTP_CODIGOCTA", "0057");
    cfg("DIR_WEB_IMG", "catalogo/img/");
    cfg("EMAIL_DE", "  pedidos@example.com ");
    cfg("PELK_ClasePr", "4");
    // The port is text: a blank before it or another row's text is no
    // trouble for the read.
    filaTienda("mysql.example", "tienda", "web", QString(), " 3306");
    // A second row that must not reach the window: the fields below show mysql.example and its
    // port from the first one.
    filaTienda("otra.example", "otra", "x", "y", "sin puerto", "9998");
    // Three leftovers of a transfer that the load deletes, and otro.txt, which has to survive it.
    for (const char* f : {"TMPCMD.CMD", "tmpcomandos.txt", "ImagenesActuales.TXT", "otro.txt"})
        archivo(QLatin1String(f));

    FrmSubirWeb* w = arranca(QStringLiteral("3"));
    // Any message shown during the start is reported before the pointer is checked, so a start
    // that gives no window still tells why.
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle(), "Publicar Catalogo");
    EXPECT_EQ(w->lblTitulo->text(), "Publicar Catalogo Nro 3");
    // Pairs of field name and expected text. The null password of the shop row shows as empty
    // text, and the port keeps its leading blank, since the window shows it as stored.
    const struct {
        const char* campo;
        const char* texto;
    } campos[] = {
        {"FTPSERVER", "tienda.example.com"}, {"FTPUSER", "shop"}, {"FTPPASS", "secreto"},
        {"codigoQuelta", "0057"}, {"CAT_CodigoQuelta", "0057"}, {"DIR_WEB_IMG", "catalogo/img/"},
        {"PELK_ClasePr", "4"}, {"SERVER", "mysql.example"}, {"DBNAME", "tienda"}, {"USUARIO", "web"},
        {"PASSWORD", ""}, {"PUERTO", " 3306"},
        // A missing setting shows what the store gives for it.
        {"CATALOGOS-RutaWeb", " "},
    };
    for (const auto& c : campos)
        EXPECT_EQ(w->campo(QLatin1String(c.campo))->text(), QLatin1String(c.texto)) << c.campo;
    EXPECT_EQ(w->campo(QStringLiteral("FTPPASS"))->echoMode(), QLineEdit::Password);
    // The mail address, unlike the port, loses the blanks around it.
    EXPECT_EQ(w->txtcorreo->text(), "pedidos@example.com");

    // The blank picture folder gets its default, stored too; the transfer
    // takes it under the station folder.
    EXPECT_EQ(w->campo(QStringLiteral("RutaImagenes"))->text(), "Imagenes\\ImagenesWeb");
    EXPECT_EQ(cfgGuardada(QStringLiteral("SHOPCART_CARPETAIMG")).toString(), "Imagenes\\ImagenesWeb");
    // The load also fills the transfer's shared settings. The folder is kept there as a full path
    // under the program's folder, while the field and the stored setting keep the relative one.
    EXPECT_EQ(QOLMySQL::gRutaImagenes, Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + "Imagenes\\ImagenesWeb");
    EXPECT_EQ(QOLMySQL::gServidorFTP, "tienda.example.com");
    EXPECT_EQ(QOLMySQL::gUsuarioFTP, "shop");
    EXPECT_EQ(QOLMySQL::gPasswordFTP, "secreto");
    const QDir estacion(Sistema::CarpetaPrograma());
    // Finding otro.txt alone shows that the load deletes its leftovers by name and not by
    // extension.
    EXPECT_EQ(estacion.entryList({QStringLiteral("*.CMD"), QStringLiteral("*.txt"), QStringLiteral("*.TXT")}, QDir::Files),
              QStringList{QStringLiteral("otro.txt")});

    // Shop mode: the link composed from the site, the account and the number.
    EXPECT_EQ(w->txtLink->text(), "https://tienda.example.com?catalogo=573&op=articulos&idrubro=ALL");
    EXPECT_EQ(w->sbStatusBar->Panel(QStringLiteral("MENSAJE"))->text(), "Publicar catalogo ");
    EXPECT_EQ(w->width(), 683);
    EXPECT_EQ(w->SSTab1->currentIndex(), 0);
    EXPECT_TRUE(w->cmdEditarCatalogo->isHidden());
    EXPECT_FALSE(w->CmdPublicar->isHidden());
    EXPECT_TRUE(w->Frame4->isHidden());
    EXPECT_TRUE(w->FrmCatalogoWeb->isHidden());
    EXPECT_TRUE(w->chkQrPredeterminado->isHidden());
    // A disabled frame disables what it holds, whatever the state of each field. That is why the
    // lock checks further down ask isEnabledTo and not isEnabled.
    EXPECT_FALSE(w->Frame3->isEnabled());
    EXPECT_FALSE(w->campo(QStringLiteral("IDBASE"))->isEnabled());
    // Pending layout and paint events run first, so that the picture shows the finished window.
    // The pictures are saved and not compared with anything.
    QApplication::processEvents();
    w->grab().save(testsupport::capturaPath(QStringLiteral("publicar_ventana.png")));
    w->SSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    w->grab().save(testsupport::capturaPath(QStringLiteral("publicar_configurar.png")));

    // Leaving any box stores the price class.
    QLineEdit* clase = w->campo(QStringLiteral("PELK_ClasePr"));
    // The click gives the box the focus and selectAll makes the typing replace the 4. Tab then
    // takes the focus away, which stores the class without its trailing blank: \"6 \" becomes
    // \"6\".
    QTest::mouseClick(clase, Qt::LeftButton);
    clase->selectAll();
    QTest::keyClicks(clase, QStringLiteral("6 "));
    QTest::keyClick(clase, Qt::Key_Tab);
    EXPECT_EQ(cfgGuardada(QStringLiteral("PELK_ClasePr")).toString(), "6");
    QLineEdit* correo = w->txtcorreo;
    QTest::mouseClick(correo, Qt::LeftButton);
    QTest::mouseClick(w->campo(QStringLiteral("FTPUSER")), Qt::LeftButton);
    // Setting the text from code moves no focus, so nothing is stored yet. The next click takes
    // the focus from FTPUSER, and leaving that other box is what stores the 2.
    clase->setText(QStringLiteral("2"));
    QTest::mouseClick(w->campo(QStringLiteral("DIR_WEB_IMG")), Qt::LeftButton);
    EXPECT_EQ(cfgGuardada(QStringLiteral("PELK_ClasePr")).toString(), "2");
    EXPECT_TRUE(fines.empty());

    // The lock of the nine server fields (the maker's-servers box turns it).
    w->enableControls(false);
    for (const QString& c : FrmSubirWeb::CamposServidor()) {
        // Asked relative to the parent, this tells the field's own state; isEnabled would also
        // answer false for a field in a disabled frame, locked or not.
        EXPECT_FALSE(w->campo(c)->isEnabledTo(w->campo(c)->parentWidget())) << c.toStdString();
        EXPECT_EQ(w->campo(c)->echoMode(), QLineEdit::Password) << c.toStdString();
    }
    // Locking masks the text but keeps it. Unlocking empties the fields, so this has to be checked
    // before the next call.
    EXPECT_EQ(w->campo(QStringLiteral("FTPSERVER"))->text(), "tienda.example.com");
    w->enableControls(true);
    for (const QString& c : FrmSubirWeb::CamposServidor()) {
        EXPECT_TRUE(w->campo(c)->isEnabledTo(w->campo(c)->parentWidget())) << c.toStdString();
        EXPECT_EQ(w->campo(c)->echoMode(), QLineEdit::Normal) << c.toStdString();
        EXPECT_EQ(w->campo(c)->text(), "") << c.toStdString();
    }
    // Frame3 stays untypeable either way.
    EXPECT_FALSE(w->campo(QStringLiteral("SERVER"))->isEnabled());

    // "Salir" ends the program, and with it the session.
    EXPECT_THROW(QTest::mouseClick(w->cmdSalir, Qt::LeftButton), ProgramaTerminado);
    // The fixture turns the end of the program into an exception and notes the exit code, so the
    // test process goes on. Code 0 is the ordinary end; an unattended run that publishes nothing
    // gives 1.
    EXPECT_EQ(fines, std::vector<int>{0});
    EXPECT_FALSE(ModGlobal::gDB().gOpenFlag);
}

// A small shell script stands in for the editor and writes down what it receives: the number of
// arguments, the first one, a variable and a line of its standard input. The test compares these
// with the open session.
TEST_F(Ventana, ListModeStartsTheCatalogueEditorWithoutThePasswordOnItsCommandLine)
{
    const QString carpeta = testsupport::scratchDir(QStringLiteral("programas105"));
    const QString salida = QDir(carpeta).filePath(QStringLiteral("recibido.txt"));
    // A file left by an earlier run would end the wait below at once and be read as this run's
    // answer.
    QFile::remove(salida);
    {
        // The inner block closes the file, so the script is completely written before the button
        // starts it.
        QFile f(QDir(carpeta).filePath(QStringLiteral("editorprueba")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The script writes to a .tmp file and renames it at the end, so the waiting loop cannot
        // find a half-written answer. IFS= and -r keep blanks and backslashes of the line it
        // reads.
        f.write(QStringLiteral("#!/bin/sh\nIFS= read -r c\nprintf '%s\\n' \"$#\" \"$1\" \"$ARTICULOS_CLAVE\" \"$c\" > "
                               "'%1.tmp'\nmv '%1.tmp' '%1'\n")
                    .arg(salida)
                    .toUtf8());
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
    }
    Estacion::setCarpetaProgramas(carpeta);
    ini(QStringLiteral("Programas"), QStringLiteral("EditorCatalogo"), QStringLiteral("editorprueba"));

    // The catalogue number stands before the bar and the mode after it. This mode shows the edit
    // button that the plain start hides.
    FrmSubirWeb* w = arranca(QStringLiteral("7|ModoLista"));
    ASSERT_TRUE(w);
    EXPECT_EQ(w->lblTitulo->text(), "Publicar Catalogo Nro 7");
    ASSERT_FALSE(w->cmdEditarCatalogo->isHidden());
    QTest::mouseClick(w->cmdEditarCatalogo, Qt::LeftButton);
    QElapsedTimer t;
    t.start();
    // The editor is another process, so its answer is awaited for up to ten seconds while events
    // keep running. If it never comes, opening the file below fails the test.
    while (!QFile::exists(salida) && t.elapsed() < 10000)
        QTest::qWait(20);
    QFile f(salida);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QStringList recibido = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'));
    const DB_Dll& db = ModGlobal::gDB();
    // Four lines are written and the last line break adds an empty fifth piece; the check protects
    // the indexes used below.
    ASSERT_GE(recibido.size(), 4);
    // The whole parameter string travels as one argument, in spite of its blanks and semicolons.
    EXPECT_EQ(recibido[0], "1");
    EXPECT_EQ(recibido[1], "@server=" + db.gServidor + "; @dbname=" + db.gDBName + ";@usuario=" + db.gUsuario
                               + "; @Password=; @ParametroAdicional=7|; " + CadenaParametros::Marcador());
    // With an empty password the blank @Password= above and the comparison below would prove
    // nothing.
    EXPECT_FALSE(db.gUserPassWord.isEmpty());
    // on its standard input, the variable saying so
    EXPECT_EQ(recibido[2], "-");
    EXPECT_EQ(recibido[3], db.gUserPassWord);
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // The name is read again at each click, so the same window now looks for a program that is not
    // there and has to warn.
    ini(QStringLiteral("Programas"), QStringLiteral("EditorCatalogo"), QStringLiteral("noexiste"));
    QTest::mouseClick(w->cmdEditarCatalogo, Qt::LeftButton);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso");
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith(
        "No se pudo iniciar el editor de catalogos: No se encontro el programa "))
        << testsupport::op().prompts()[0].text.toStdString();
    // The folder and the name are put back so that they do not stay set for the next test.
    Estacion::setCarpetaProgramas(QString());
    ini(QStringLiteral("Programas"), QStringLiteral("EditorCatalogo"), QString());
}

TEST_F(Ventana, CentralModeAsksTheServiceAtLoadAndLocksItsFieldsBehindTheCode)
{
    testsupport::ServidorHttp s({{"/api/public-links/catalogo/tienda/15/4",
                                  {200, R"({"ok": true, "url": "https://interno/c/4"})"}}});
    // Here base is the root address of the local server and hides the database name that other
    // tests use under the same name.
    const QString base = EnlacePublico::RaizUrl(s.base());
    ini(QStringLiteral("QueltaCore"), QStringLiteral("Bases"), base);
    ini(QStringLiteral("QueltaCore"), QStringLiteral("Host"), QStringLiteral("catalogos.central.example"));
    // Written in small letters on purpose of the check: other tests store SI, and both turn the
    // central mode on.
    cfg("CATALOGOS-ConfigurarWeb", "si");
    cfg("CATALOGOS-QR-USAR-PRED", "SI");
    cfg("CATALOGOS-RutaWeb", base + "/tienda/15");

    FrmSubirWeb* w = arranca(QStringLiteral("4"));
    ASSERT_TRUE(w);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(w->txtLink->text(), "https://catalogos.central.example/c/4");
    EXPECT_FALSE(w->FrmCatalogoWeb->isHidden());
    EXPECT_FALSE(w->Frame4->isHidden());
    // The casts give the list a single element type, which a braced list in a range loop needs.
    for (QWidget* oculto : {static_cast<QWidget*>(w->CmdPublicar), static_cast<QWidget*>(w->cmdPublicarTodo),
                            static_cast<QWidget*>(w->chkIgnorarPrecio), static_cast<QWidget*>(w->Label7)})
        EXPECT_TRUE(oculto->isHidden()) << oculto->objectName().toStdString();
    EXPECT_FALSE(w->chkQrPredeterminado->isHidden());
    EXPECT_TRUE(w->chkQrPredeterminado->isChecked());
    QApplication::processEvents();
    w->grab().save(testsupport::capturaPath(QStringLiteral("publicar_central.png")));
    w->SSTab1->setCurrentIndex(1);
    QApplication::processEvents();
    w->grab().save(testsupport::capturaPath(QStringLiteral("publicar_central_configurar.png")));

    // The edit lock: the code in other letters unlocks, "Bloquear edicion"
    // locks without asking, a wrong or cancelled code keeps it locked.
    auto& op = testsupport::op();
    QLineEdit* idBase = w->campo(QStringLiteral("IDBASE"));
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    op.pushText(QStringLiteral("WIRT@3906"));
    QTest::mouseClick(w->cmdEditar, Qt::LeftButton);
    EXPECT_EQ(w->cmdEditar->text(), "Bloquear edicion");
    EXPECT_TRUE(idBase->isEnabled());
    EXPECT_TRUE(w->campo(QStringLiteral("CATALOGOS-RutaWeb"))->isEnabled());
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].text, "Ingrese la clave para habilitar la edicion:");
    EXPECT_EQ(op.prompts()[0].title, "Habilitar edicion");
    QTest::mouseClick(w->cmdEditar, Qt::LeftButton);
    EXPECT_EQ(w->cmdEditar->text(), "Habilitar edicion");
    EXPECT_FALSE(idBase->isEnabled());
    // Still the one question from unlocking, so locking asked nothing.
    EXPECT_EQ(op.prompts().size(), 1u);
    // A wrong code, a cancelled question and an accepted but empty answer, in that order.
    for (const std::optional<QString>& respuesta : {std::optional<QString>(QStringLiteral("x")),
                                                    std::optional<QString>(), std::optional<QString>(QString())}) {
        op.pushText(respuesta);
        QTest::mouseClick(w->cmdEditar, Qt::LeftButton);
        EXPECT_EQ(w->cmdEditar->text(), "Habilitar edicion");
        EXPECT_FALSE(idBase->isEnabled());
    }
    // The code is a station setting.
    ini(QStringLiteral("Catalogo"), QStringLiteral("ClaveEdicion"), Utilidades::Codifica(QStringLiteral("otra")));
    // The setting is stored encoded and changed with the window already open, so the code is read
    // at the click. Letter case does not matter here either.
    op.pushText(QStringLiteral("OTRA"));
    QTest::mouseClick(w->cmdEditar, Qt::LeftButton);
    EXPECT_EQ(w->cmdEditar->text(), "Bloquear edicion");
    ini(QStringLiteral("Catalogo"), QStringLiteral("ClaveEdicion"), QString());

    // "Copiar" of the QR frame puts its address on the clipboard, even none.
    w->txtURLQR->setText(QStringLiteral("https://qr.example/?data=x"));
    QTest::mouseClick(w->cmdCopiarURL, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "https://qr.example/?data=x");
    w->txtURLQR->clear();
    // The clipboard still holds the first address, so finding it empty shows that the click
    // overwrote it.
    QTest::mouseClick(w->cmdCopiarURL, Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), "");
    for (const char* k : {"Bases", "Host"})
        ini(QStringLiteral("QueltaCore"), QLatin1String(k), QString());
}

TEST_F(Ventana, TheTaskFramesCloseIconLightsUnderThePointerAndClosesTheFrame)
{
    // The user's style 2 takes the "M" icon of the station folder.
    const QString seccion = Sistema::UsuarioWindows().toUpper() + "_" + base.toUpper() + "Styles";
    // The section joins user and database in capitals with a fixed ending: user ana on database
    // demo would give ANA_DEMOStyles.
    ini(seccion, QStringLiteral("Styles"), QStringLiteral("2"));
    static const char kGif[] = "GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff!\xf9\x04\x01\x00\x00"
                               "\x00\x00,\x00\x00\x00\x00\x01\x00\x01\x00\x00\x02\x02D\x01\x00;";
    const QString icono = QDir(Sistema::CarpetaPrograma()).filePath(QStringLiteral("cerrarm.gif"));
    {
        QFile f(icono);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // One byte less than the array leaves out the closing zero of the literal. A length taken
        // with strlen would stop at the first zero inside the data.
        f.write(kGif, sizeof kGif - 1);
    }
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->Image1[0]->pixmap().isNull());
    QFile::remove(icono);
    ini(seccion, QStringLiteral("Styles"), QString());
    // Another style has no icon of its own.
    ini(seccion, QStringLiteral("Styles"), QStringLiteral("7"));
    // The load has already looked for the icon, so the search is repeated by hand to take the new
    // style.
    w->BuscarImagen();
    EXPECT_TRUE(w->Image1[0]->pixmap().isNull());
    ini(seccion, QStringLiteral("Styles"), QString());
    // The frame is opened and the window widened directly, which gives the state that the close
    // icon has to undo.
    w->frmTareaProgramada->show();
    w->FijaAnchoTwips(FrmSubirWeb::kAnchoConTareaTwips);
    QApplication::processEvents();
    EXPECT_EQ(w->width(), 983);
    const QColor gris(200, 200, 200);
    EXPECT_EQ(w->Shape2[0]->relleno(), gris);
    EXPECT_EQ(w->Image1[0]->toolTip(), "Cerrar");
    QTest::mouseMove(w->Image1[0], QPoint(5, 5));
    EXPECT_EQ(w->Shape2[0]->relleno(), w->palette().color(QPalette::Button));
    // Over a bare part of the tabs.
    QWidget* pagina = w->SSTab1->widget(0);
    // The point must lie on the page itself: a child there would be the widget under the pointer
    // instead of the page.
    ASSERT_EQ(pagina->childAt(620, 100), nullptr);
    QTest::mouseMove(pagina, QPoint(620, 100));
    EXPECT_EQ(w->Shape2[0]->relleno(), gris);
    // One click hides the frame and brings the width from 983 back to 683, without ending the
    // program.
    QTest::mouseClick(w->Image1[0], Qt::LeftButton);
    EXPECT_TRUE(w->frmTareaProgramada->isHidden());
    EXPECT_EQ(w->width(), 683);
    EXPECT_TRUE(fines.empty());

    // The window's close box ends the program as "Salir" does.
    EXPECT_THROW(w->close(), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{0});
}

// Catalogue 0 and a missing account make the run fail on purpose. Its messages must go to the log
// with their default answer, since nobody is there to press a button.
TEST_F(Ventana, AnUnattendedRunAnswersItsMessagesInTheLogAndEnds)
{
    cfg("CATALOGOS-ConfigurarWeb", "SI");
    EXPECT_THROW(arranca(QStringLiteral("0 |automatico")), ProgramaTerminado);
    EXPECT_EQ(fines, std::vector<int>{1});
    // The exception leaves arranca before it can return the window, so the window is reached
    // through Publicar::actual.
    ASSERT_TRUE(Publicar::actual());
    EXPECT_FALSE(Publicar::actual()->isVisible());
    EXPECT_TRUE(testsupport::op().prompts().empty());
    const QStringList lineas = registro();
    // The warning once for each rebuild of the link: the central-catalogue
    // box's, then the load's own.
    ASSERT_EQ(lineas.size(), 3) << lineas.join('\n').toStdString();
    // Only the end of each line is compared; what the log puts before the message is left open.
    for (int i : {0, 1})
        EXPECT_TRUE(lineas[i].endsWith(
            "Aviso: Debe seleccionar un catalogo valido antes de generar el enlace publico. -> Aceptar"));
    EXPECT_TRUE(lineas[2].endsWith("Catalogo 0: no se publico (falta el codigo de cuenta FTP_CODIGOCTA)"))
        << lineas[2].toStdString();
}

// The window is created directly, without arranca, under another executable name. The test
// therefore opens the session itself, and the load has to use it as it is.
TEST_F(Ventana, InsideAnotherProgramTheCallersTitleAndSessionStay)
{
    Publicar::nombreEjecutable() = [] { return QStringLiteral("articulos-planilla"); };
    {
        QString error;
        DB_Dll& db = ModGlobal::gDB();
        db.gServidor = QStringLiteral("sqlite");
        db.gDBName = db.gUsuario = db.gUserPassWord = base;
        db.gConnString.clear();
        db.OpenServerADODB(false, 3, QString(), false, false);
        ASSERT_TRUE(db.gOpenFlag);
    }
    // This parameter belongs to the host program. The first window must take neither its number
    // nor its unattended mode.
    ModGlobal::gParametroAdicional = QStringLiteral("5|AUTOMATICO");
    {
        FrmSubirWeb w;
        w.lblTitulo->setText(QStringLiteral("Publicar Lista 1 GENERAL Clase de precio 4"));
        w.Form_Load();
        EXPECT_EQ(w.lblTitulo->text(), "Publicar Lista 1 GENERAL Clase de precio 4");
        EXPECT_FALSE(w.mAutomatico);
        EXPECT_TRUE(w.catalogo.isEmpty());
        EXPECT_TRUE(w.txtLink->text().isEmpty());
    }
    {
        FrmSubirWeb w;
        // Set before Form_Load, the number chosen by the caller gives the title; the first window
        // had none and kept the caller's text.
        w.catalogo = QStringLiteral("5");
        w.Form_Load();
        EXPECT_EQ(w.lblTitulo->text(), "Publicar Catalogo Nro 5");
        // no shop site: no "https://?catalogo=05..." link
        EXPECT_EQ(w.txtLink->text(), "");
    }
    // Both windows have been destroyed by now, and neither ended the host program.
    EXPECT_TRUE(fines.empty());
    EXPECT_TRUE(testsupport::op().prompts().empty());
    ModGlobal::gParametroAdicional.clear();
}

}  // namespace
