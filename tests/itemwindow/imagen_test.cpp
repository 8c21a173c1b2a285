// The picture panel of the item window on a demo database: the stored
// picture shown with the item, picking, pasting, removing, copying,
// downloading by barcode from a loopback HTTP server, the web search, the
// look-up with pictures and the viewer.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTcpServer>
#include <QTest>
#include <map>

#include "../data/engine_util.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmimgnew.h"
#include "itemwindow/frmtarmenosuper.h"
#include "item/consultaconimagenes.h"
#include "itemwindow/ventanaarticulos.h"
#include "lookup/lib_frmcons3.h"
#include "media/frmnotificacionrecepcioon.h"
#include "media/imagenesarticulo.h"
#include "platform/archivoini.h"
#include "platform/programa.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "servidorftp.h"
#include "servidorhttp.h"
#include "testsupport.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

// The database the Imagen fixture opens once for its whole suite. The ImagenArranque tests don't
// use it: they create and remove a base of their own, under a name of their own.
const QString kBase = QStringLiteral("IMAGEN24");
// Written the way a site configures it, with backslashes and a closing one. Files are looked for
// under the resolved form, which ends in '/', while the rows keep this form: item 7 is stored as
// Imagenes\Prueba24\7.jpg.
const QString kCarpetaCfg = QStringLiteral("Imagenes\\Prueba24\\");

// A plain picture of one colour. A new QImage holds undefined pixels until it is filled, so the
// fill is what makes the colour checks repeatable.
QImage imagen(int ancho, int alto, Qt::GlobalColor color = Qt::red)
{
    QImage i(ancho, alto, QImage::Format_RGB32);
    i.fill(color);
    return i;
}

// The encoded bytes of a picture, made in memory so the loopback server can send them as the body
// of an answer without a file on disk.
QByteArray png(int ancho, int alto)
{
    QByteArray b;
    // The buffer writes straight into b, so b has to outlive it, and it must be open for writing
    // before the picture is saved to it.
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly);
    imagen(ancho, alto).save(&buf, "PNG");
    return b;
}

using testsupport::ServidorHttp;

// Through the program's start-up; it comes first because it opens its own
// session, as the first test of the binary.
TEST(ImagenArranque, SearchButtonThroughTheProgramStart)
{
    const QString base = QStringLiteral("ARRANQUE24D");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QTest::keyClicks(w->txtFields[0], QStringLiteral("12"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    // mModificacion tells that a stored item was loaded. Stopping here keeps a missing demo item
    // from being taken for a fault of the search button.
    ASSERT_TRUE(w->mModificacion);
    const QString descripcion = w->Txt("Descripcion")->text().trimmed();
    // The search words come from the description, so an empty one would leave the address below
    // with nothing to prove.
    ASSERT_FALSE(descripcion.isEmpty());
    auto* b = w->findChild<QPushButton*>("CmdGoogle");
    ASSERT_TRUE(b);
    QTest::mouseClick(b, Qt::LeftButton);
    // The address reaches the test as a recorded prompt of kind OpenExternal, so what would be
    // opened can be read here.
    ASSERT_FALSE(op.prompts().empty());
    EXPECT_EQ(op.prompts().back().kind, OperatorPrompt::OpenExternal);
    EXPECT_TRUE(op.prompts().back().text.startsWith("https://www.google.com/search?q="));
    // The description's spaces must be encoded in the query. WebSearchLookupWithPicturesAndViewer
    // checks the exact form, where "A&B 1 L" becomes A%26B+1+L.
    EXPECT_FALSE(op.prompts().back().text.contains(' '));

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

// Through the program's start-up: a picture chosen for a demo item, given to
// two picked items (rows, files and thumbnails each), and the viewer opened
// by a double click, fitted, and fitted again when resized.
TEST(ImagenArranque, CopyToPickedItemsAndViewerThroughTheProgramStart)
{
    const QString base = QStringLiteral("ARRANQUE24C");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    // Two forms of the same folder are needed: raiz, as configured, is what the rows are compared
    // with, and carpeta, resolved, is where the files are looked for.
    const QString raiz = ModGlobal::Cfg("RutaImagenes").trimmed();
    const QString carpeta = RutaImagen::ResuelveRutaImagen(raiz);
    ASSERT_FALSE(carpeta.isEmpty());
    // Pictures left by an earlier run would satisfy the existence checks below, so the three items
    // start without any. The same loop at the end leaves the folder as clean for the next run.
    for (const char* c : {"12", "13", "14"})
        ImagenesArticulo::BorraImagenesArticulo(raiz, c, 0);
    QTest::keyClicks(w->txtFields[0], QStringLiteral("12"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);

    const QString origen = testsupport::scratchDir("arranque24c") + "/foto.png";
    // Four times as wide as it is high, so that each fitted size further down can be worked out
    // from its width alone.
    QImage foto(1200, 300, QImage::Format_RGB32);
    foto.fill(Qt::darkCyan);
    ASSERT_TRUE(foto.save(origen));
    // The dialog takes its answer while the click is being handled, so the path is queued before
    // the button is pressed.
    op.pushText(origen);
    w->findChild<QPushButton*>("CmdBuscar")->click();
    ASSERT_EQ(w->Txt("RutaImagen")->text(), origen);

    // Runs while the look-up is open and reaches the window through the request's "ventana" field.
    // If another window came instead it answers 0 and marks nothing, and the checks on items 13
    // and 14 then fail.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* v = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!v)
            return 0;
        // Comparing the trimmed text of all the cells spares the test from knowing which column
        // holds the code, and copes with codes that are padded with spaces. A row is marked when
        // one of its cells is exactly 13 or 14.
        for (int f = 0; f < v->modelo()->rowCount(); ++f)
            for (int c = 0; c < v->modelo()->columnCount(); ++c)
                if (QStringList{"13", "14"}.contains(v->textoCelda(f, c).trimmed()))
                    v->modelo()->setMarca(f, Qt::Checked);
        v->Aceptar();
        return 1;
    });
    w->findChild<QPushButton*>("cmdCopiarImagen")->click();
    EXPECT_EQ(op.messages().back(), "Finalizado");
    // Item 12, the one on screen, is checked with the two picked ones: the copy writes its row and
    // files as well. The codes in the table are padded, hence the trimming in the query.
    for (const char* c : {"12", "13", "14"}) {
        EXPECT_EQ(valor("SELECT RutaImagen FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '" + QString(c) + "'")
                      .toString(),
                  Utilidades::AgregaBarra(raiz) + c + ".jpg")
            << c;
        EXPECT_TRUE(QFile::exists(carpeta + c + ".jpg")) << c;
        for (int n = 0; n < 5; ++n)
            EXPECT_TRUE(QFile::exists(carpeta + QStringLiteral("thumbs%1/").arg(n) + c + ".bmp")) << c << n;
    }
    // The 1200 x 300 picture fitted to a width of 100 keeps its proportion: 300 * 100 / 1200 = 25.
    EXPECT_EQ(QImage(carpeta + "thumbs2/13.bmp").size(), QSize(100, 25));

    // The viewer on a double click: fitted at first, refitted when resized.
    QSize primero, despues;
    // Plays the operator inside the viewer: it measures the picture as first shown, resizes the
    // window and measures again. The sizes go out through the captured variables because the
    // window is closed by the time the click returns.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* v = r ? qobject_cast<FrmImgNew*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!v)
            return 0;
        v->show();
        // The layout and the resize are handled as events, so the picture's size is read after
        // they have run, here and again after the resize.
        QCoreApplication::processEvents();
        primero = v->lienzo()->pixmap().size();
        // The folder for the screenshot can be set from the environment; without the variable it
        // goes to a scratch folder. The test's result doesn't depend on it.
        const QString dir = qEnvironmentVariable("ARTICULOS_PNG_DIR", testsupport::scratchDir("png"));
        v->grab().save(dir + "/58-ver-imagen.png");
        v->resize(300, 400);
        QCoreApplication::processEvents();
        despues = v->lienzo()->pixmap().size();
        v->close();
        return 0;
    });
    QTest::mouseDClick(w->PicLogo, Qt::LeftButton);
    // Both sizes follow from the 4 to 1 proportion: a width of 507 gives 126.75, shown as 127, and
    // a width of 300 gives 75. In the second case the 400 of height is left partly empty.
    EXPECT_EQ(primero, QSize(507, 127));
    EXPECT_EQ(despues, QSize(300, 75));

    cierraPrograma(*w);
    for (const char* c : {"12", "13", "14"})
        ImagenesArticulo::BorraImagenesArticulo(raiz, c, 0);
    limpiaArranque(w, base);
}

// Through the program's start-up: a file that is no picture, chosen with
// "Buscar" (the button pressed with Space), is told once; the panel keeps
// the picture it showed and its path box the path, and the save that
// follows writes nothing.
TEST(ImagenArranque, ARefusedPictureIsToldOnceAndTheLastGoodOneStays)
{
    const QString base = QStringLiteral("ARRANQUE24R");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    // A widget gets the keyboard focus when its window is the active one, so the window is
    // activated before "Buscar" is focused and pressed with Space.
    QApplication::setActiveWindow(w);
    const QString raiz = ModGlobal::Cfg("RutaImagenes").trimmed();
    ImagenesArticulo::BorraImagenesArticulo(raiz, "12", 0);
    QTest::keyClicks(w->txtFields[0], QStringLiteral("12"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    auto* buscar = w->findChild<QPushButton*>("CmdBuscar");
    ASSERT_TRUE(buscar);
    // Queues the path, then presses the button from the keyboard. The events are processed before
    // returning so that work the click left pending has run when the caller looks at the panel.
    const auto elige = [&](const QString& archivo) {
        op.pushText(archivo);
        buscar->setFocus();
        QTest::keyClick(buscar, Qt::Key_Space);
        QApplication::processEvents();
    };
    const QString dir = testsupport::scratchDir("arranque24r");
    const QString buena = dir + "/buena.png";
    ASSERT_TRUE(imagen(300, 200, Qt::darkGreen).save(buena));
    // A good picture goes first: without one shown and stored there would be nothing for the
    // refused file to replace by mistake.
    elige(buena);
    ASSERT_EQ(w->Txt("RutaImagen")->text(), buena);
    ASSERT_TRUE(w->TieneImagen());
    grabaSinAvisos(*w, "la imagen elegida");
    // The item is opened again after the save, so that guardada holds the path of the stored
    // picture and not the one of the file that was picked.
    QTest::keyClicks(w->txtFields[0], QStringLiteral("12"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    const QString guardada = w->Txt("RutaImagen")->text();
    const QImage mostrada = w->PicLogo->pixmap().toImage();
    const QString tip = w->imglogo->toolTip();
    ASSERT_FALSE(mostrada.isNull());
    // Taken once the good picture is saved and the item is open again, so a difference found at
    // the end can come just from the refused file or from the save after it.
    const QStringList antes = volcadotest::Volcado();

    QFile rota(dir + "/rota.jpg");
    ASSERT_TRUE(rota.open(QIODevice::WriteOnly));
    rota.write("no es una imagen");
    rota.close();
    // Drops what was recorded so far; the count of one message below then belongs to the refused
    // file alone.
    op.clear();
    elige(rota.fileName());
    ASSERT_EQ(op.messages().size(), 1u) << (op.messages().empty() ? std::string() : op.messages().back().toStdString());
    EXPECT_TRUE(op.messages()[0].startsWith("No se pudo cargar la imagen " + rota.fileName()))
        << op.messages()[0].toStdString();
    EXPECT_EQ(w->Txt("RutaImagen")->text(), guardada);
    EXPECT_EQ(w->imglogo->toolTip(), tip);
    // Compares the pixels and not just that there is a picture: a panel that went blank or showed
    // something else would fail.
    EXPECT_EQ(w->PicLogo->pixmap().toImage(), mostrada);
    // nothing to store: the row and the files stay
    grabaSinAvisos(*w, "tras la imagen rechazada");
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());

    cierraPrograma(*w);
    ImagenesArticulo::BorraImagenesArticulo(raiz, "12", 0);
    limpiaArranque(w, base);
}

// Through the program's start-up: "Subir Carrito" sends the item's picture
// to the shop's images folder on the configured FTP server.
TEST(ImagenArranque, SubirCarritoUploadsThePictureThroughTheProgramStart)
{
    testsupport::ServidorFtp srv("shop", "clave-web");
    FTP_SERVER_OR_SKIP(srv);
    // These settings live in the INI file and not in the test's database, so dropping the database
    // doesn't undo them; the loop at the end of the test blanks the four keys.
    const auto ini = [](const QString& k, const QString& v) { ArchivoIni().GrabaIni("Kestrum.INI", "TiendaWeb", k, v); };
    ini("Servidor", "127.0.0.1");
    ini("Usuario", "shop");
    // The password is stored in its encoded form, as Utilidades::Codifica returns it, while the
    // server above was given the plain one. The upload works only if the program decodes what it
    // reads.
    ini("Clave", Utilidades::Codifica("clave-web"));
    ini("Puerto", QString::number(srv.puerto()));
    const QString base = QStringLiteral("ARRANQUE24W");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    cfg("FTP_CODIGOCTA", "cta9");
    QTest::keyClicks(w->txtFields[0], QStringLiteral("12"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    const QString origen = testsupport::scratchDir("arranque24w") + "/foto.png";
    QImage foto(64, 48, QImage::Format_RGB32);
    foto.fill(Qt::magenta);
    ASSERT_TRUE(foto.save(origen));
    op.pushText(origen);
    w->findChild<QPushButton*>("CmdBuscar")->click();   // the chosen picture goes up at once
    // The account code is the first folder of the remote path and the item code names the file.
    // The extension is .jpg although the file picked is a PNG.
    const QString subida = srv.raiz() + "/cta9/public_html/ac/public/assets/images/12.jpg";
    ASSERT_TRUE(QFile::exists(subida));
    // The picture sent on choosing it is removed, so the file found after the next click can only
    // have come from the button.
    QFile::remove(subida);
    // How each upload ended is told beside the panel.
    const auto avisado = [] {
        return FrmNotificacionRecepcioon::Existe() ? FrmNotificacionRecepcioon::Instancia()->LblInfo->text()
                                                   : QStringLiteral("<sin aviso>");
    };
    QPushButton* subir = w->findChild<QPushButton*>("CmdSubirWeb");
    QTest::mouseClick(subir, Qt::LeftButton);
    EXPECT_TRUE(QFile::exists(subida));
    EXPECT_EQ(QImageReader(subida).format(), "jpeg");
    EXPECT_TRUE(op.messages().empty()) << op.messages()[0].toStdString();
    EXPECT_EQ(avisado(), "Se subio 1 imagen");

    // Failures: a setting missing, a code that would plant a proxy in the
    // job's string, the server down.  Each says why, and nothing goes.
    QTcpServer cerrado;
    ASSERT_TRUE(cerrado.listen(QHostAddress::LocalHost, 0));
    const QString puertoCerrado = QString::number(cerrado.serverPort());
    cerrado.close();
    // One row for each failure: the account and the port to configure, and a fragment that the
    // notice must contain. The first two keep the live server's port, so it is the account that
    // stops them.
    const struct {
        const char* caso;
        const char* cuenta;
        QString puerto;
        const char* aviso;
    } fallas[] = {
        {"sin cuenta", "  ", QString::number(srv.puerto()), "Falta configurar FTP_CODIGOCTA"},
        {"cuenta con proxy", "cta9;PROXY=127.0.0.1:9;", QString::number(srv.puerto()), "FTP_CODIGOCTA"},
        {"servidor caido", "cta9", puertoCerrado, "No se pudo conectar al servidor FTP 127.0.0.1"},
    };
    for (const auto& f : fallas) {
        SCOPED_TRACE(f.caso);
        // The file of the previous upload has to go before each case, or the check that nothing
        // arrived would find it.
        QFile::remove(subida);
        // The count of commands the server has received so far. Finding it unchanged after the
        // click proves that the refusal came before any exchange with the server, which a missing
        // file alone would not show.
        const int ordenes = int(srv.ordenes().size());
        cfg("FTP_CODIGOCTA", f.cuenta);
        ini("Puerto", f.puerto);
        QTest::mouseClick(subir, Qt::LeftButton);
        EXPECT_TRUE(avisado().contains(f.aviso)) << avisado().toStdString();
        EXPECT_EQ(FrmNotificacionRecepcioon::Instancia()->LblTitulo->text(), "No se subio la imagen a la tienda web");
        EXPECT_TRUE(op.messages().empty()) << "told beside the panel, not in a box";
        EXPECT_FALSE(QFile::exists(subida));
        EXPECT_EQ(int(srv.ordenes().size()), ordenes);
    }
    op.clear();

    cierraPrograma(*w);
    // Blanked so that later tests in the same binary don't find a shop server configured.
    for (const char* k : {"Servidor", "Usuario", "Clave", "Puerto"})
        ini(k, "");
    limpiaArranque(w, base);
}

// The tests share one demo database, opened once, but each gets its own session, an emptied
// picture folder and rows without a picture path. What one test stores is therefore not seen by
// the next, whatever their order.
class Imagen : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(abreBaseDemo(kBase, &error)) << error.toStdString();
        // Reached only when the database opened, since a failed ASSERT leaves the function first.
        // SetUp checks the flag, so after a failed opening each test stops there and doesn't run
        // without a database.
        preparada_ = true;
    }
    static void TearDownTestSuite() { cierraBase(); }

    void SetUp() override
    {
        ASSERT_TRUE(preparada_);
        preparaSesion(QStringLiteral("PC24|PRUEBA"));
        cfg("RutaImagenes", kCarpetaCfg);
        carpeta = RutaImagen::ResuelveRutaImagen(kCarpetaCfg);
        // Comes before the recursive removal on purpose: QDir takes an empty path as the working
        // directory, and this check stops the test if the folder didn't resolve.
        ASSERT_TRUE(carpeta.endsWith('/'));
        QDir(carpeta).removeRecursively();
        QDir().mkpath(carpeta);
        // The database outlives each test, so the paths and marks left by the previous one are
        // cleared here. The test that expects ModificoImagen to be 1 after a save relies on this
        // 0.
        ejecuta("UPDATE V_TARMENO SET RutaImagen = NULL, ModificoImagen = 0");
    }
    void TearDown() override
    {
        // The download tests point this setting at their own loopback server, which is gone when
        // they end.
        ArchivoIni().GrabaIni("Kestrum.INI", "Imagenes", "Servidor", "");
        terminaSesion();
    }

    // Presses a panel button by its object name. The ASSERT protects the click from a null button,
    // but it leaves just this helper: the calling test goes on with the failure recorded.
    static void clic(FrmTarmenoSuper& w, const char* boton)
    {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(boton));
        ASSERT_TRUE(b) << boton;
        b->click();
    }
    // The path stored in the item's row, found by trimmed code because codes are padded in the
    // table. A row whose path is NULL gives an empty string.
    static QString rutaDe(const QString& codigo)
    {
        return valor("SELECT RutaImagen FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '" + codigo + "'").toString();
    }
    // A picture file outside the picture folder.
    static QString archivo(const QString& nombre, int ancho = 400, int alto = 300)
    {
        const QString r = testsupport::scratchDir("origen") + "/" + nombre;
        imagen(ancho, alto).save(r);
        return r;
    }
    // The files stored for a code, as names relative to the picture folder and in a fixed order:
    // the main folder, then thumbs0 to thumbs4, .jpg before .bmp. A complete set has six: 5.jpg
    // and five .bmp. A pasted TMP_5.jpg is not counted, since the name must be the code itself.
    QStringList guardados(const QString& codigo) const
    {
        QStringList r;
        for (const QString& d : {QString(), QString("thumbs0/"), QString("thumbs1/"), QString("thumbs2/"),
                                 QString("thumbs3/"), QString("thumbs4/")})
            for (const QString& ext : {".jpg", ".bmp"})
                if (QFile::exists(carpeta + d + codigo + ext))
                    r << d + codigo + ext;
        return r;
    }

    QString carpeta;
    static inline bool preparada_ = false;
};

TEST_F(Imagen, PanelButtonsShowTheirWholeCaptionsAndDoNotOverlap)
{
    FrmTarmenoSuper w;
    // Starts with the picture box and the barcode field. Each button is compared with what is
    // already in the list and then added to it, so each pair of buttons is tested once.
    QList<QRect> ocupado{w.PicLogo->geometry(), w.txtCodigoBarra->geometry()};
    for (const char* nombre : {"CmdPegar", "CmdBuscar", "CmdAbrir", "cmdQuitar", "cmdCopiarImagen", "CmdGoogle",
                               "cmdDescargar", "CmdSubirWeb", "CmdImagenes"}) {
        auto* b = w.findChild<QPushButton*>(QString::fromLatin1(nombre));
        ASSERT_TRUE(b) << nombre;
        // The caption needs its own width in the button's font plus 8 pixels: one of 60 pixels
        // asks for a button at least 68 wide.
        EXPECT_LE(b->fontMetrics().horizontalAdvance(b->text()) + 8, b->width()) << nombre;
        for (const QRect& r : ocupado)
            EXPECT_FALSE(r.intersects(b->geometry())) << nombre;
        ocupado << b->geometry();
    }
    // What a click on each of them reaches is that control: no other
    // panel lies over it.
    QList<QWidget*> panel{w.txtCodigoBarra};
    // The window is not shown in this test, so isVisible() would be false for all of them.
    // isVisibleTo(&w) asks whether the button would appear if the window did, which leaves out the
    // ones hidden on purpose.
    for (QPushButton* b : w.findChildren<QPushButton*>())
        if (b->parentWidget() == w.txtCodigoBarra->parentWidget() && b->isVisibleTo(&w))
            panel << b;
    for (QWidget* c : panel) {
        // childAt returns the innermost widget at the point, so a part of the control itself is
        // accepted too. It returns null where there is none, and the message allows for that.
        QWidget* alcanzado = w.childAt(c->mapTo(&w, c->rect().center()));
        EXPECT_TRUE(alcanzado == c || c->isAncestorOf(alcanzado))
            << c->objectName().toStdString() << " is under "
            << (alcanzado ? alcanzado->objectName().toStdString() : std::string("nothing"));
    }
}

TEST_F(Imagen, StoredItemShowsItsPictureAndOneWithoutShowsNone)
{
    // The row has no path, as SetUp cleared it. The picture is found by the item's code in the
    // folder, and the path box is filled with the file found.
    imagen(40, 30).save(carpeta + "5.jpg", "JPEG");
    FrmTarmenoSuper w;
    escribeCodigo(w, "5");
    ASSERT_TRUE(w.mModificacion);
    EXPECT_TRUE(w.TieneImagen());
    EXPECT_EQ(w.imglogo->toolTip(), carpeta + "5.jpg");
    EXPECT_EQ(w.Txt("RutaImagen")->text(), carpeta + "5.jpg");
    // Smaller than the box: drawn at its own size, centred.
    const QImage caja = w.PicLogo->pixmap().toImage();
    ASSERT_EQ(caja.size(), w.PicLogo->contentsRect().size());
    const QPoint centro(caja.width() / 2, caja.height() / 2);
    // JPEG doesn't keep colours exactly, so the red is checked against a margin and not against
    // 255.
    EXPECT_GT(QColor(caja.pixel(centro)).red(), 200);
    // The 40 x 30 picture reaches 20 pixels to each side of the centre and 15 above and below it.
    // So 25 to the left is outside and transparent, 15 to the left is inside, and 20 above is
    // outside again.
    EXPECT_EQ(qAlpha(caja.pixel(centro.x() - 25, centro.y())), 0);
    EXPECT_NE(qAlpha(caja.pixel(centro.x() - 15, centro.y())), 0);
    EXPECT_EQ(qAlpha(caja.pixel(centro.x(), centro.y() - 20)), 0);

    // A stored path tries the largest thumbnail first and keeps the path.
    QString guardada;
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(kCarpetaCfg, archivo("siete.png"), "7", 0, guardada, true));
    ejecuta("UPDATE V_TARMENO SET RutaImagen = 'C:\\fotos\\siete.png' WHERE LTRIM(RTRIM(IDARTICULO)) = '7'");
    QString cancelar = "CANCELAR";
    w.UtilVel1_click(cancelar);
    escribeCodigo(w, "7");
    EXPECT_EQ(w.imglogo->toolTip(), carpeta + "thumbs4/7.bmp");
    EXPECT_EQ(w.Txt("RutaImagen")->text(), "C:\\fotos\\siete.png");

    // None stored: nothing shown.
    w.UtilVel1_click(cancelar);
    escribeCodigo(w, "12");
    EXPECT_FALSE(w.TieneImagen());
    EXPECT_TRUE(w.PicLogo->pixmap().isNull());

    // A missing file and a file that is no picture.
    w.AsignarFoto(carpeta + "no_existe.jpg");
    EXPECT_EQ(w.imglogo->toolTip(), "No existe el archivo...");
    EXPECT_FALSE(w.TieneImagen());
    QFile roto(carpeta + "roto.jpg");
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("no es una imagen");
    roto.close();
    w.AsignarFoto(carpeta + "roto.jpg");
    EXPECT_FALSE(w.TieneImagen());
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith("No se pudo cargar la imagen "))
        << testsupport::op().messages()[0].toStdString();
}

TEST_F(Imagen, PickedPictureIsStoredWithItsThumbnailsAndSaved)
{
    FrmTarmenoSuper w;
    escribeCodigo(w, "5");
    auto& op = testsupport::op();

    // Cancelling the dialog changes nothing.
    op.pushText(std::nullopt);
    clic(w, "CmdBuscar");
    EXPECT_FALSE(w.mImagenModificada);
    EXPECT_TRUE(guardados("5").isEmpty());
    ASSERT_FALSE(op.prompts().empty());
    EXPECT_EQ(op.prompts().back().kind, OperatorPrompt::OpenFile);
    EXPECT_EQ(op.prompts().back().title, "Buscar Archivos");

    const QString origen = archivo("cinco.png", 600, 400);
    op.pushText(origen);
    clic(w, "CmdBuscar");
    EXPECT_TRUE(w.mImagenModificada);
    EXPECT_EQ(w.Txt("RutaImagen")->text(), origen);
    EXPECT_EQ(w.imglogo->toolTip(), origen);
    // Published at once: the main picture as JPEG and five bitmap thumbnails.
    EXPECT_EQ(guardados("5"), (QStringList{"5.jpg", "thumbs0/5.bmp", "thumbs1/5.bmp", "thumbs2/5.bmp",
                                           "thumbs3/5.bmp", "thumbs4/5.bmp"}));
    EXPECT_EQ(QImageReader(carpeta + "5.jpg").format(), "jpeg");
    // 600 x 400 is 3 to 2, and the largest thumbnail keeps that proportion at 300 x 200.
    EXPECT_EQ(QImage(carpeta + "thumbs4/5.bmp").size(), QSize(300, 200));

    QString grabar = "GRABAR";
    w.UtilVel1_click(grabar);
    EXPECT_FALSE(w.mError);
    // The row points at the stored picture, not at the file picked.
    EXPECT_EQ(rutaDe("5"), Utilidades::AgregaBarra(kCarpetaCfg) + "5.jpg");
    EXPECT_EQ(guardados("5"), (QStringList{"5.jpg", "thumbs0/5.bmp", "thumbs1/5.bmp", "thumbs2/5.bmp",
                                           "thumbs3/5.bmp", "thumbs4/5.bmp"}));
    EXPECT_EQ(valor("SELECT ModificoImagen FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '5'").toInt(), 1);
    EXPECT_TRUE(op.messages().empty()) << op.messages()[0].toStdString();
}

TEST_F(Imagen, QuitarDeletesTheStoredPicturesOnlyWhenTheItemIsSaved)
{
    QString guardada;
    // Puts a complete set of files in place and returns in guardada the path for the row, which
    // the next statement writes, so the window opens on an item with a picture saved earlier.
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(kCarpetaCfg, archivo("cinco.png"), "5", 0, guardada, true));
    ejecuta("UPDATE V_TARMENO SET RutaImagen = " + DB_Dll::Comillas(guardada)
            + " WHERE LTRIM(RTRIM(IDARTICULO)) = '5'");
    const QStringList todos = guardados("5");
    ASSERT_EQ(todos.size(), 6);

    FrmTarmenoSuper w;
    escribeCodigo(w, "5");
    ASSERT_TRUE(w.TieneImagen());
    clic(w, "cmdQuitar");
    EXPECT_FALSE(w.TieneImagen());
    EXPECT_EQ(w.Txt("RutaImagen")->text(), "");
    // The button clears the panel and the path, but the six files are still there: the removal is
    // a request that waits for the save.
    EXPECT_EQ(guardados("5"), todos);
    // A repeated display of the same item (a currency choice) shows none.
    w.MostrarArticulo();
    EXPECT_FALSE(w.TieneImagen());
    EXPECT_EQ(w.Txt("RutaImagen")->text(), "");

    // The picture removed is typed work: Cancelar asks first.
    testsupport::op().pushAnswer(Msg::Yes);
    QString orden = "CANCELAR";
    w.UtilVel1_click(orden);
    EXPECT_EQ(guardados("5"), todos);
    escribeCodigo(w, "5");
    EXPECT_TRUE(w.TieneImagen());

    clic(w, "cmdQuitar");
    orden = "GRABAR";
    w.UtilVel1_click(orden);
    ASSERT_FALSE(w.mError);
    EXPECT_TRUE(guardados("5").isEmpty());
    EXPECT_TRUE(rutaDe("5").isEmpty());

    // Another item drops the request.
    ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(kCarpetaCfg, archivo("cinco.png"), "5", 0, guardada, true));
    escribeCodigo(w, "5");
    clic(w, "cmdQuitar");
    testsupport::op().pushAnswer(Msg::Yes);
    orden = "CANCELAR";
    w.UtilVel1_click(orden);
    escribeCodigo(w, "7");
    orden = "GRABAR";
    w.UtilVel1_click(orden);
    // The request was made on item 5 and the save was of item 7. Six files for 5 show that the
    // request didn't outlive the cancelled item.
    EXPECT_EQ(guardados("5").size(), 6);
}

TEST_F(Imagen, DownloadByBarcode)
{
    // Two barcodes answer with a picture, and a third answers with status 200 but a page of text.
    // 7790001000031 is not listed, for the case of a picture that isn't found.
    ServidorHttp srv({{"/UPC/7790001000017.png", {200, png(40, 30)}},
                      {"/UPC/7790001000019.png", {200, png(40, 30)}},
                      {"/UPC/7790001000024.png", {200, "<html>no hay</html>"}}});
    ArchivoIni().GrabaIni("Kestrum.INI", "Imagenes", "Servidor", srv.base());
    auto& op = testsupport::op();
    FrmTarmenoSuper w;
    escribeCodigo(w, "5");
    ASSERT_FALSE(w.TieneImagen());
    const QString rutaAntes = w.Txt("RutaImagen")->text();

    struct Caso {
        const char* barra;
        const char* mensaje;
    };
    for (const Caso& c : {Caso{"7790001000031", "No se encontro la imagen para el Codigo 7790001000031"},
                          Caso{"7790001000024", "La respuesta del servidor no es una imagen para el Codigo 7790001000024"}}) {
        // A refused download has to leave no trace: the path, the barcode and the empty panel stay
        // as they were, and the folder holds no file, not even a partial one.
        w.Txt("CodigoBarra")->setText(c.barra);
        clic(w, "cmdDescargar");
        EXPECT_EQ(w.LblMensaje->text(), c.mensaje);
        EXPECT_FALSE(w.TieneImagen());
        EXPECT_EQ(w.Txt("RutaImagen")->text(), rutaAntes);
        EXPECT_EQ(w.Txt("CodigoBarra")->text(), c.barra);
        EXPECT_TRUE(QDir(carpeta).entryList(QDir::Files).isEmpty());
    }

    // No barcode and no answer: only the message, no request.
    const int pedidos = srv.pedidos;
    w.Txt("CodigoBarra")->clear();
    // An answer made of blanks counts as no barcode. It is told in the message label, and the
    // request count checked below must not move.
    op.pushText(QString("  "));
    clic(w, "cmdDescargar");
    EXPECT_EQ(w.LblMensaje->text(), "para descargar la imagen debe informar el codigo de barras...");
    EXPECT_EQ(op.prompts().back().kind, OperatorPrompt::Input);
    EXPECT_EQ(op.prompts().back().text, "Ingrese el codigo de barras");
    // During a save the command does nothing.
    w.mGrabando = true;
    w.Txt("CodigoBarra")->setText("7790001000017");
    w.cmdDescargar_Click();
    w.mGrabando = false;
    EXPECT_EQ(srv.pedidos, pedidos);

    // A barcode typed on the panel: the field takes it and the picture comes.
    w.txtCodigoBarra->setText("7790001000017");
    QTest::keyClick(w.txtCodigoBarra, Qt::Key_Return);
    // (off the window's thread: the picture shows when it arrives)
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.TieneImagen(); }, 10000));
    EXPECT_EQ(w.LblMensaje->text(), "Imagen descargada con exito...");
    EXPECT_TRUE(w.TieneImagen());
    // The file is named after the item's code and not after the barcode. It is also the one file
    // in the folder, so no temporary copy stays behind.
    EXPECT_EQ(w.Txt("RutaImagen")->text(), carpeta + "5.jpg");
    EXPECT_EQ(QImageReader(carpeta + "5.jpg").format(), "jpeg");
    EXPECT_EQ(QDir(carpeta).entryList(QDir::Files), QStringList{"5.jpg"});
    // A downloaded picture doesn't count as typed work, which is why the Cancelar that follows has
    // no answer queued.
    EXPECT_FALSE(w.mImagenModificada);

    // An accepted barcode in its field downloads only while the panel is empty.
    QString orden = "CANCELAR";
    w.UtilVel1_click(orden);
    QFile::remove(carpeta + "5.jpg");
    escribeCodigo(w, "7");
    ASSERT_FALSE(w.TieneImagen());
    const int i = w.IndiceTxt("CodigoBarra");
    // Its last digit checks: positions 1, 3, 5... of the first twelve add up to 17, the others to
    // 8, and 17 + 3 * 8 = 41, which needs 9 to reach 50.
    w.txtFields[i]->setText("7790001000019");   // a valid EAN-13: the field accepts it
    int tecla = 13;
    w.txtFields_KeyDown(i, tecla, 0);
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.TieneImagen(); }, 10000));
    EXPECT_EQ(w.Txt("RutaImagen")->text(), carpeta + "7.jpg");
    const int despues = srv.pedidos;
    // Set again before the second call, because the key is passed as a variable that the handler
    // may have changed. With the picture already shown, this Enter must send no request.
    tecla = 13;
    w.txtFields_KeyDown(i, tecla, 0);
    EXPECT_EQ(srv.pedidos, despues);
}

// Against a slow server the automatic download leaves the window free: the
// barcode's Enter returns at once, the picture comes later, and an item
// opened in between drops the earlier item's download.
TEST_F(Imagen, AutomaticDownloadDoesNotHoldTheWindow)
{
    // The answer is held back for 1500 ms. If Enter waited for it, the limit of 1000 ms checked
    // below could not be met.
    ServidorHttp srv({{"/UPC/7790001000017.png", {200, png(40, 30), 1500}}});
    ArchivoIni().GrabaIni("Kestrum.INI", "Imagenes", "Servidor", srv.base());
    FrmTarmenoSuper w;
    escribeCodigo(w, "5");
    ASSERT_FALSE(w.TieneImagen());
    QElapsedTimer reloj;
    reloj.start();
    w.txtCodigoBarra->setText("7790001000017");
    QTest::keyClick(w.txtCodigoBarra, Qt::Key_Return);
    EXPECT_LT(reloj.elapsed(), 1000);
    EXPECT_EQ(w.LblMensaje->text(), "Descargando imagen...");
    EXPECT_TRUE(QTest::qWaitFor([&] { return w.TieneImagen(); }, 10000));
    EXPECT_EQ(w.Txt("RutaImagen")->text(), carpeta + "5.jpg");

    // Another item before the answer: nothing of the first shows or is stored.
    QString orden = "CANCELAR";
    w.UtilVel1_click(orden);
    QFile::remove(carpeta + "5.jpg");
    escribeCodigo(w, "7");
    ASSERT_FALSE(w.TieneImagen());
    // The download starts for item 7 and the item is cancelled and replaced by 5 before the server
    // answers.
    w.txtCodigoBarra->setText("7790001000017");
    QTest::keyClick(w.txtCodigoBarra, Qt::Key_Return);
    w.UtilVel1_click(orden);
    escribeCodigo(w, "5");
    // Longer than the server's 1500 ms, so the late answer has had time to arrive and be dropped.
    // With a shorter wait the checks below would pass without having tested anything.
    QTest::qWait(2500);
    EXPECT_FALSE(w.TieneImagen());
    // Both codes are looked at: the picture must be stored neither for the item that asked for it
    // nor for the one open when it arrives.
    EXPECT_FALSE(QFile::exists(carpeta + "7.jpg"));
    EXPECT_FALSE(QFile::exists(carpeta + "5.jpg"));
}

TEST_F(Imagen, WebSearchLookupWithPicturesAndViewer)
{
    auto& op = testsupport::op();
    FrmTarmenoSuper w;
    escribeCodigo(w, "5");
    // Blanks at both ends and an '&' inside. The ends are trimmed, the '&' becomes %26 so that it
    // doesn't start another parameter, and the inner spaces become '+'.
    w.Txt("Descripcion")->setText(" A&B 1 L ");
    clic(w, "CmdGoogle");
    ASSERT_FALSE(op.prompts().empty());
    EXPECT_EQ(op.prompts().back().kind, OperatorPrompt::OpenExternal);
    EXPECT_EQ(op.prompts().back().text, "https://www.google.com/search?q=A%26B+1+L");

    // "Ver Imagenes": the look-up runs with pictures on, and they go off after.
    const QString clave = ConsultaConImagenes::Clave("ADMIN");
    QString durante;
    QWidget* activo = nullptr;
    // The setting is on just while the look-up is open, so it has to be read from inside the modal
    // call; after the click it is already "NO".
    op.push([&](const OperatorPrompt&, ModalRequest*) -> QVariant {
        durante = ModGlobal::Cfg(clave);
        activo = w.mControlActivo;
        return 0;
    });
    clic(w, "CmdImagenes");
    EXPECT_EQ(durante, "SI");
    EXPECT_EQ(activo, w.txtFields[0]);
    EXPECT_EQ(ModGlobal::Cfg(clave), "NO");

    // The viewer opens the picture of the RutaImagen field, fitted.
    const QString ruta = archivo("grande.png", 2000, 500);
    w.Txt("RutaImagen")->setText(ruta);
    QSize mostrada;
    op.push([&](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        EXPECT_EQ(p.kind, OperatorPrompt::Window);
        auto* v = r ? qobject_cast<FrmImgNew*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (v) {
            EXPECT_EQ(v->windowTitle(), ruta);   // "Ver imagen" until the picture is loaded
            EXPECT_EQ(v->pImagen, ruta);
            v->show();
            mostrada = v->lienzo()->pixmap().size();
        }
        return 0;
    });
    clic(w, "CmdAbrir");
    // 506 x 481 at first, one pixel more once shown: as wide as the window.
    EXPECT_EQ(mostrada, QSize(507, 127));
    // A double click on the picture does the same.
    mostrada = {};
    op.push([&](const OperatorPrompt& p, ModalRequest*) -> QVariant {
        // The 1 x 1 size is just a mark that the handler ran: the text identifies the window, and
        // the fitting was measured above.
        EXPECT_EQ(p.text, "FrmImgNew");
        mostrada = QSize(1, 1);
        return 0;
    });
    QTest::mouseDClick(w.PicLogo, Qt::LeftButton);
    EXPECT_EQ(mostrada, QSize(1, 1));
    // Nothing to show: no window.
    const size_t antes = op.prompts().size();
    w.Txt("RutaImagen")->clear();
    clic(w, "CmdAbrir");
    EXPECT_EQ(op.prompts().size(), antes);
}

// The pasted picture's file is written beside its name and renamed over
// it: a link planted at that name is replaced, its target untouched.
TEST_F(Imagen, PasteReplacesAPlantedLink)
{
    const QString victima = carpeta + "victima.txt";
    {
        QFile f(victima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no me toques");
    }
    // QFile::link fails when the name is already taken, so a file left there is removed first.
    QFile::remove(carpeta + "TMP_9.jpg");
    ASSERT_TRUE(QFile::link(victima, carpeta + "TMP_9.jpg"));
    FrmTarmenoSuper w;
    escribeCodigo(w, "9");
    QGuiApplication::clipboard()->setImage(imagen(40, 30, Qt::green));
    clic(w, "CmdPegar");
    // Writing through the link would have changed this file. Its text being intact, and the pasted
    // name being a real JPEG and no longer a link, show that the name itself was replaced.
    QFile v(victima);
    ASSERT_TRUE(v.open(QIODevice::ReadOnly));
    EXPECT_EQ(v.readAll(), QByteArray("no me toques"));
    EXPECT_FALSE(QFileInfo(carpeta + "TMP_9.jpg").isSymLink());
    EXPECT_EQ(QImageReader(carpeta + "TMP_9.jpg").format(), "jpeg");
}

TEST_F(Imagen, PasteAndCopyToOtherItems)
{
    auto& op = testsupport::op();
    FrmTarmenoSuper w;
    escribeCodigo(w, "5");

    QGuiApplication::clipboard()->setImage(imagen(80, 60, Qt::blue));
    clic(w, "CmdPegar");
    const QString pegada = carpeta + "TMP_5.jpg";
    EXPECT_EQ(w.Txt("RutaImagen")->text(), pegada);
    EXPECT_EQ(QImageReader(pegada).format(), "jpeg");
    EXPECT_TRUE(w.TieneImagen());
    EXPECT_TRUE(w.mImagenModificada);
    // A pasted picture is published at once, like a picked one: six files under the item's code,
    // besides the TMP_ file the path box points at.
    EXPECT_EQ(guardados("5").size(), 6);

    // Copy: blank path first, then this item and one picked in the look-up.
    w.Txt("RutaImagen")->clear();
    clic(w, "cmdCopiarImagen");
    EXPECT_EQ(op.messages().back(), "Debe seleccionar una imagen!");
    w.Txt("RutaImagen")->setText(pegada);
    bool marcas = false;
    // The same handling of the look-up as in the copy test above. It also notes whether the window
    // offers check boxes, without which several items could not be marked.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* v = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        if (!v)
            return 0;
        marcas = v->CheckBoxes;
        for (int f = 0; f < v->modelo()->rowCount(); ++f)
            for (int c = 0; c < v->modelo()->columnCount(); ++c)
                if (v->textoCelda(f, c).trimmed() == "7")
                    v->modelo()->setMarca(f, Qt::Checked);
        v->Aceptar();
        return 1;
    });
    clic(w, "cmdCopiarImagen");
    EXPECT_TRUE(marcas);
    EXPECT_EQ(op.messages().back(), "Finalizado");
    EXPECT_EQ(guardados("7").size(), 6);
    // The stored path keeps the configured root's form.
    EXPECT_EQ(rutaDe("7"), kCarpetaCfg + "7.jpg");
    // The open item gets its row written as well, and it points at the stored 5.jpg, not at the
    // pasted TMP_5.jpg that was the source.
    EXPECT_EQ(rutaDe("5"), kCarpetaCfg + "5.jpg");
    EXPECT_EQ(valor("SELECT desdetrigger FROM V_TARMENO WHERE LTRIM(RTRIM(IDARTICULO)) = '7'").toInt(), 1);
}

}  // namespace

namespace {

// A missing file and one that is no picture go to the error dialog of the
// load: retry reads again, ignore leaves the window empty and open.
TEST(VerImagen, MissingOrBrokenPictureGoesToTheErrorDialog)
{
    auto& op = testsupport::op();
    op.clear();
    const QString dir = testsupport::scratchDir("verimagen");
    FrmImgNew v;
    EXPECT_EQ(v.windowTitle(), "Ver imagen");
    EXPECT_EQ(v.size(), QSize(506, 481));
    v.pImagen = dir + "/falta.jpg";
    // The answers are used in the order they are queued: the first error is answered with Retry,
    // which reads the file again, and the second with Ignore, which ends the load. Form_Load
    // returns false because no picture was loaded.
    op.pushAnswer(Msg::Retry);
    op.pushAnswer(Msg::Ignore);
    EXPECT_FALSE(v.Form_Load());
    ASSERT_EQ(op.messages().size(), 2u);   // the first try and the retry
    EXPECT_TRUE(op.messages()[0].startsWith("Ha ocurrido el Siguiente Error (53)"))
        << op.messages()[0].toStdString();
    EXPECT_TRUE(op.prompts()[0].title.contains("Load")) << op.prompts()[0].title.toStdString();
    EXPECT_TRUE(v.lienzo()->pixmap().isNull());

    QFile roto(dir + "/roto.jpg");
    ASSERT_TRUE(roto.open(QIODevice::WriteOnly));
    roto.write("no es una imagen");
    roto.close();
    op.clear();
    FrmImgNew w;
    w.pImagen = roto.fileName();
    // Abort ends the load at the first error, so there is one message here against the two above.
    // The number also differs: 53 for the missing file, 481 for a file that is no picture.
    op.pushAnswer(Msg::Abort);
    EXPECT_FALSE(w.Form_Load());
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(op.messages()[0].startsWith("Ha ocurrido el Siguiente Error (481)"));

    // A small picture is never enlarged.
    QImage i(40, 30, QImage::Format_RGB32);
    i.fill(Qt::red);
    ASSERT_TRUE(i.save(dir + "/chica.png"));
    FrmImgNew x;
    x.pImagen = dir + "/chica.png";
    EXPECT_TRUE(x.Form_Load());
    x.show();
    x.resize(800, 700);
    QCoreApplication::processEvents();
    // The 800 x 700 window has room to spare, yet the picture stays at 40 x 30: fitting reduces a
    // picture that is too large and doesn't stretch a small one.
    EXPECT_EQ(x.lienzo()->pixmap().size(), QSize(40, 30));
}

}  // namespace
