// The FTP client against a real FTP server on loopback (started per
// fixture), its listings and errors, and the two FTP windows.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QRegularExpression>
#include <QElapsedTimer>
#include <QPushButton>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>
#include <QTimeZone>
#include <QTimer>
#include <QUrl>

#include "media/frmmsg.h"
#include "media/frmnotificacionrecepcioon.h"
#include "media/ftp/cftp.h"
#include "media/ftp/modftp.h"
#include "media/modnotificacion.h"
#include "platform/archivoini.h"
#include "servidorftp.h"
#include "testsupport.h"

namespace {

using testsupport::ServidorFtp;

// A password that breaks an address if it were put in one.
const QString kUsuario = QStringLiteral("tienda");
const QString kClave = QStringLiteral("pa;ss@w:rd/1");

// A file that cannot be opened reads as "<falta>", so a comparison with empty contents cannot pass
// by mistake when the file is missing.
QByteArray lee(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<falta>");
}

// A fatal assertion in a helper leaves the helper alone: the failure is recorded, but the calling
// test goes on with its next line.
void escribe(const QString& ruta, const QByteArray& datos)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << ruta.toStdString();
    f.write(datos);
}

// Stands in for the notification window and keeps what the client sends to it: the bar's maximum,
// its values and the progress text.
struct AvisoGrabado : AvisoTransferencia {
    QList<qint64> maximos, valores;
    QStringList textos;
    void IniciaBarra(qint64 m) override { maximos << m; }
    void ValorBarra(qint64 v) override { valores << v; }
    void TextoProgreso(const QString& t) override { textos << t; }
};
struct LineaGrabada : LineaProgreso {
    QStringList lineas;
    void SegundaLinea(const QString& t) override { lineas << t; }
};

// One server serves the whole suite, while the local and remote folders are emptied before each
// test. SetUp does not reset the server's list of received commands, so a test that counts
// commands must first note the list's size and look at what comes after it.
class Ftp : public ::testing::Test {
protected:
    static void SetUpTestSuite() { srv_ = new ServidorFtp(kUsuario, kClave); }
    static void TearDownTestSuite()
    {
        delete srv_;
        srv_ = nullptr;
    }
    void SetUp() override
    {
        FTP_SERVER_OR_SKIP(*srv_);
        // The client reports to these two recorders through a global hook. They are members of the
        // fixture, so TearDown has to unhook them before they are destroyed.
        AvisosFtp::Reemplaza(&aviso_, &linea_);
        local_ = testsupport::scratchDir(QStringLiteral("ftp_local"));
        QDir(local_).removeRecursively();
        QDir().mkpath(local_);
        QDir(srv_->raiz()).removeRecursively();
        QDir().mkpath(srv_->raiz());
    }
    void TearDown() override { AvisosFtp::Reemplaza(nullptr, nullptr); }

    bool conecta(cFTP& f) { return f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, srv_->puerto()); }
    QString local(const QString& n) const { return local_ + QLatin1Char('/') + n; }
    QString remoto(const QString& n) const { return srv_->raiz() + QLatin1Char('/') + n; }

    static ServidorFtp* srv_;
    AvisoGrabado aviso_;
    LineaGrabada linea_;
    QString local_;
};
ServidorFtp* Ftp::srv_ = nullptr;

// Byte i holds i mod 256: in a block of 510, position 255 holds 255, position 256 holds 0 and the
// last one 253. A lost, repeated or shifted block therefore shows, and the zero, carriage return
// and line feed among the values would reveal a text conversion.
QByteArray bytes(int n)
{
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = char(i % 256);
    return b;
}

TEST_F(Ftp, UploadReportsEachBlockAndTheRest)
{
    cFTP f;
    f.SetTransferBinary();
    ASSERT_TRUE(conecta(f)) << f.GetLastErrorMessage().toStdString();
    escribe(local("a.bin"), bytes(510));
    std::vector<std::pair<int, int>> eventos;
    // Collects the bytes done and the total as the client reports them.
    f.FileTransferProgress = [&](qint32 n, qint32 t) { eventos.emplace_back(n, t); };
    f.OcultarMsg = true;
    QString l = QStringLiteral("  ") + local("a.bin") + QStringLiteral(" "), r = QStringLiteral(" a.bin  ");
    ASSERT_TRUE(f.FTPUploadFile(l, r)) << f.GetLastErrorMessage().toStdString();
    EXPECT_EQ(l, local("a.bin"));   // trimmed in place
    EXPECT_EQ(r, QStringLiteral("a.bin"));
    // 510 bytes are two full blocks of 255. After them the remainder is reported too, although it
    // is zero bytes long here, which is why the last pair appears twice.
    EXPECT_EQ(eventos, (std::vector<std::pair<int, int>>{{255, 510}, {510, 510}, {510, 510}}));
    EXPECT_EQ(lee(remoto("a.bin")), bytes(510));
    // Quiet mode: the notification bar and its progress line.
    EXPECT_EQ(aviso_.maximos, QList<qint64>{510});
    EXPECT_EQ(aviso_.valores.first(), 255);
    // 510 bytes are about 0.0005 MB, which rounds to zero, and the format drops the zero before
    // the decimal comma.
    EXPECT_EQ(aviso_.textos.last(), QStringLiteral(",00 de ,00 MB"));
}

TEST_F(Ftp, DownloadReplacesTheLocalFileOnlyWhenComplete)
{
    cFTP f;
    f.SetTransferBinary();
    ASSERT_TRUE(conecta(f));
    escribe(remoto("b.bin"), bytes(255));
    escribe(remoto("vacio.bin"), QByteArray());
    // The old local file is longer than the remote one on purpose: writing 255 bytes over it in
    // place would leave 745 of the old ones at its end.
    escribe(local("b.bin"), QByteArray(1000, 'x'));
    std::vector<int> eventos;
    f.FileTransferProgress = [&](qint32 n, qint32) { eventos.push_back(n); };
    QString l = local("b.bin"), r = QStringLiteral("b.bin");
    // The suite shares one command list, so the checks below look at what was added from this
    // point on.
    const qsizetype yaRecibidas = srv_->ordenes().size();
    ASSERT_TRUE(f.FTPDownloadFile(l, r)) << f.GetLastErrorMessage().toStdString();
    EXPECT_EQ(lee(local("b.bin")), bytes(255));
    // One full block and then an empty remainder, as in the upload.
    EXPECT_EQ(eventos, (std::vector<int>{255, 255}));
    // The size comes from the control connection, asked once on the
    // transfer's own operation: no folder is listed.
    const QStringList ordenes = srv_->ordenes().mid(yaRecibidas);
    EXPECT_EQ(ordenes.count(QStringLiteral("SIZE /b.bin")), 1) << ordenes.join(u'|').toStdString();
    EXPECT_TRUE(ordenes.filter(QRegularExpression(QStringLiteral("^(MLSD|LIST|NLST)"))).isEmpty())
        << ordenes.join(u'|').toStdString();

    // Nothing to download: false, the local file as it was, no error text.
    // A size read as the listing gives it, its low 32 bits signed, that is
    // none or below none is refused too (sparse files of 4 GB and 3 GB).
    for (const auto& [nombre, largo] : {std::pair{"4g.bin", 4LL << 30}, std::pair{"3g.bin", 3LL << 30}}) {
        // Resizing gives the files their length without writing the data. The low 32 bits of 4 GB
        // (2^32) are 0, and those of 3 GB (3221225472) read as signed are -1073741824, so both
        // fall in the "nothing to download" case.
        QFile grande(remoto(QLatin1String(nombre)));
        ASSERT_TRUE(grande.open(QIODevice::WriteOnly) && grande.resize(largo));
    }
    const QString antes = f.GetLastErrorMessage();
    for (const char* nombre : {"vacio.bin", "falta.bin", "4g.bin", "3g.bin"}) {
        l = local("b.bin");
        r = QLatin1String(nombre);
        EXPECT_FALSE(f.FTPDownloadFile(l, r)) << nombre;
        EXPECT_EQ(lee(local("b.bin")), bytes(255)) << nombre;
    }
    EXPECT_EQ(f.GetLastErrorMessage(), antes);
    // Neither the finished download nor the refused ones may leave a temporary file beside the
    // target.
    EXPECT_EQ(QDir(local_).entryList(QDir::Files), QStringList{QStringLiteral("b.bin")});
}

// Binary bytes come back unchanged in both modes, whether binary transfer
// is chosen before connecting or on a connection already open (the type
// applies at each transfer).
TEST_F(Ftp, BothModesAndBinaryBytesRoundTrip)
{
    // Three runs: active with binary set before connecting, passive with it set after, and active
    // with it set after. The trace names the run in a failure, since the assertions are shared.
    for (const auto& [pasivo, antes] : {std::pair{false, true}, std::pair{true, false}, std::pair{false, false}}) {
        SCOPED_TRACE(std::string(pasivo ? "passive" : "active") + (antes ? ", binary before" : ", binary after"));
        cFTP f;
        pasivo ? f.SetModePassive() : f.SetModeActive();
        if (antes)
            f.SetTransferBinary();
        ASSERT_TRUE(conecta(f)) << f.GetLastErrorMessage().toStdString();
        if (!antes)
            f.SetTransferBinary();
        // 512 bytes hold each byte value twice and do not divide by the block of 255: two full
        // blocks and a remainder of 2.
        const QByteArray datos = bytes(256) + bytes(256);
        escribe(local("todo.bin"), datos);
        QString l = local("todo.bin"), r = QStringLiteral("todo.bin");
        ASSERT_TRUE(f.FTPUploadFile(l, r)) << f.GetLastErrorMessage().toStdString();
        EXPECT_EQ(lee(remoto("todo.bin")), datos);
        l = local("vuelta.bin");
        ASSERT_TRUE(f.FTPDownloadFile(l, r)) << f.GetLastErrorMessage().toStdString();
        EXPECT_EQ(lee(local("vuelta.bin")), datos);
        // The simple calls accept temporaries, whereas FTPUploadFile and FTPDownloadFile need
        // variables because they trim the names in place. They must work on the same session and
        // in the same mode as the calls before them.
        EXPECT_TRUE(f.SimpleFTPGetFile(local("simple.bin"), QStringLiteral("todo.bin")));
        EXPECT_EQ(lee(local("simple.bin")), datos);
        EXPECT_TRUE(f.SimpleFTPPutFile(local("simple.bin"), QStringLiteral("simple.bin")));
        EXPECT_EQ(lee(remoto("simple.bin")), datos);
    }
    const QStringList ordenes = srv_->ordenes();
    // In active mode the client announces its own port with EPRT or PORT; in passive mode it asks
    // for the server's with EPSV or PASV. Finding both kinds shows that the two settings reach the
    // wire.
    EXPECT_TRUE(ordenes.filter(QRegularExpression(QStringLiteral("^(EPRT|PORT) "))).size() > 0);
    EXPECT_TRUE(ordenes.filter(QRegularExpression(QStringLiteral("^(EPSV|PASV)"))).size() > 0);
    // The password went only as the login.
    EXPECT_TRUE(ordenes.filter(kClave).isEmpty());
}

TEST_F(Ftp, FoldersAndTheirErrors)
{
    cFTP f;
    ASSERT_TRUE(conecta(f));
    EXPECT_EQ(f.GetFTPDirectory(), QStringLiteral("/"));
    const qsizetype antes = srv_->ordenes().size();
    f.FtpCreaArbolDirectorios(QStringLiteral("/a//b/"));
    EXPECT_EQ(f.GetFTPDirectory(), QStringLiteral("/a/b"));
    EXPECT_TRUE(QDir(remoto("a/b")).exists());
    const QStringList hechas = srv_->ordenes().mid(antes).filter(QRegularExpression(QStringLiteral("^(MKD|CWD) ")));
    // The whole path is tried first. When that fails the tree is walked from the root: enter /a,
    // which fails, create it, enter it, and the same for /a/b. The double and the trailing slash
    // yield no empty folder names.
    EXPECT_EQ(hechas, (QStringList{"CWD /a/b", "CWD /a", "MKD /a", "CWD /a", "CWD /a/b", "MKD /a/b", "CWD /a/b"}));

    // An existing tree is only entered.
    f.FtpCreaArbolDirectorios(QStringLiteral("a"));
    // The session was in /a/b, yet "a" led to /a and not to /a/b/a: the tree call counts from the
    // root even without a leading slash. SetFTPDirectory below counts from the current folder
    // instead.
    EXPECT_EQ(f.GetFTPDirectory(), QStringLiteral("/a"));
    ASSERT_TRUE(f.SetFTPDirectory(QStringLiteral("b")));
    EXPECT_EQ(f.GetFTPDirectory(), QStringLiteral("/a/b"));
    ASSERT_TRUE(f.SetFTPDirectory(QStringLiteral("..")));
    EXPECT_EQ(f.GetFTPDirectory(), QStringLiteral("/a"));

    // A folder that is not there: false, the folder kept, the server's reply.
    EXPECT_FALSE(f.SetFTPDirectory(QStringLiteral("/no/esta")));
    EXPECT_EQ(f.GetFTPDirectory(), QStringLiteral("/a"));
    EXPECT_TRUE(f.GetLastErrorMessage().startsWith(QLatin1String("550 "))) << f.GetLastErrorMessage().toStdString();

    // The empty folder /a/b lists nothing; the list reads as empty.
    ASSERT_TRUE(f.SetFTPDirectory(QStringLiteral("b")));
    // An empty folder gives a null pointer, so callers must test the result before using it.
    // Directory() stays usable and reports zero entries.
    EXPECT_EQ(f.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_EQ(f.Directory().Count(), 0);

    // Nothing matches: -1 and the error text unchanged.
    const QString error = f.GetLastErrorMessage();
    // -1 stands for a name that matches nothing. A listing that fails gives -2 instead, as the
    // test of the endless listing shows.
    EXPECT_EQ(f.GetFTPFileSize(QStringLiteral("nada.txt")), -1);
    EXPECT_EQ(f.GetLastErrorMessage(), error);

    // Delete of a missing file: the server's reply alone, also in the
    // progress window's second line when not quiet.
    EXPECT_FALSE(f.DeleteFTPFile(QStringLiteral("falta.txt")));
    EXPECT_TRUE(f.GetLastErrorMessage().startsWith(QLatin1String("550 "))) << f.GetLastErrorMessage().toStdString();
    // Quiet mode is still off here, so the error also went to the progress line. After OcultarMsg
    // is set, the next failure must leave the number of recorded lines as it was.
    EXPECT_EQ(linea_.lineas.last(), f.GetLastErrorMessage());
    f.OcultarMsg = true;
    const qsizetype lineas = linea_.lineas.size();
    EXPECT_FALSE(f.RemoveFTPDirectory(QStringLiteral("/no/esta")));
    EXPECT_EQ(linea_.lineas.size(), lineas);

    // Create, rename, delete, remove.
    escribe(remoto("a/b/x.txt"), "hola");
    EXPECT_TRUE(f.RenameFTPFile(QStringLiteral("x.txt"), QStringLiteral("y.txt")));
    EXPECT_TRUE(QFile::exists(remoto("a/b/y.txt")));
    // The size look-up takes a pattern or a full path; both find the 4 bytes of "hola".
    EXPECT_EQ(f.GetFTPFileSize(QStringLiteral("y.*")), 4);
    EXPECT_EQ(f.GetFTPFileSize(QStringLiteral("/a/b/y.txt")), 4);
    EXPECT_TRUE(f.DeleteFTPFile(QStringLiteral("y.txt")));
    EXPECT_TRUE(f.CreateFTPDirectory(QStringLiteral("c")));
    EXPECT_TRUE(QDir(remoto("a/b/c")).exists());
    EXPECT_TRUE(f.RemoveFTPDirectory(QStringLiteral("/a/b/c")));
    EXPECT_FALSE(QDir(remoto("a/b/c")).exists());
    // A name cannot carry a second command.
    EXPECT_FALSE(f.CreateFTPDirectory(QStringLiteral("d\r\nDELE /a")));
}

TEST_F(Ftp, ListingWithFolderFlagsTimesAndOneEntryPerName)
{
    cFTP f;
    ASSERT_TRUE(conecta(f));
    QDir().mkpath(remoto("sub"));
    escribe(remoto("uno.txt"), "12345");
    // Two names that differ in capitals, with sizes 5 and 1, which needs a file system that keeps
    // them apart. The client's list ignores capitals and so has room for one of them.
    escribe(remoto("UNO.TXT"), "1");
    const QDateTime ahora = QDateTime::currentDateTime();
    const cDirList* l = f.GetDirectoryListing(QStringLiteral("*.*"));
    ASSERT_NE(l, nullptr) << f.GetLastErrorMessage().toStdString();
    EXPECT_EQ(l->Count(), 2);   // the second "uno.txt" in other capitals is dropped
    // The look-up by name ignores capitals too: the folder was created as "sub".
    const cDirItem* sub = l->Item(QStringLiteral("SUB"));
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->Directory);
    EXPECT_FALSE(sub->Normal);
    const cDirItem* uno = l->Item(QStringLiteral("uno.txt"));
    ASSERT_NE(uno, nullptr);
    EXPECT_FALSE(uno->Directory);
    EXPECT_TRUE(uno->Normal);
    EXPECT_FALSE(uno->ReadOnly);
    // Two minutes allow for a slow run and a listing without seconds, yet a time zone applied
    // wrongly would be off by far more, an hour being 3600 seconds.
    EXPECT_LT(std::abs(uno->LastWriteTime.secsTo(ahora)), 120) << uno->LastWriteTime.toString().toStdString();
    // Positions in the list count from 1, so Item(1) is the entry that begin() points at.
    EXPECT_EQ(l->Item(1)->Filename, l->begin()->Filename);
    EXPECT_EQ(f.GetDirectoryListing(QStringLiteral("*.txt"))->Count(), 1);
}

TEST_F(Ftp, ConnectionFailuresNameTheOperation)
{
    cFTP f;
    // The server is running and the password is wrong, which must give a different code from the
    // closed port tried next. Both texts name the failed operation, the code and a message.
    EXPECT_FALSE(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, QStringLiteral("otra"), srv_->puerto()));
    EXPECT_TRUE(f.GetLastErrorMessage().startsWith(QLatin1String("InternetConnect error code: 67 Message: ")))
        << f.GetLastErrorMessage().toStdString();
    int cerrado = 0;
    {
        QTcpServer s;
        // Port 0 lets the system choose a free port. The number is kept and the listener dies with
        // the block, so the connection attempt that follows meets a port where nobody answers.
        s.listen(QHostAddress::LocalHost, 0);
        cerrado = s.serverPort();
    }
    EXPECT_FALSE(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, cerrado));
    EXPECT_TRUE(f.GetLastErrorMessage().startsWith(QLatin1String("InternetConnect error code: 7 Message: ")))
        << f.GetLastErrorMessage().toStdString();
    EXPECT_FALSE(f.GetLastErrorMessage().contains(kClave));
    // A port outside 0 to 65535, or text that is no number, is a caller's mistake and throws;
    // network failures return false and leave an error text.
    EXPECT_THROW(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, QStringLiteral("70000")),
                 std::invalid_argument);
    EXPECT_THROW(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, QStringLiteral("x")),
                 std::invalid_argument);
    // Without a connection every call fails with its reason.
    EXPECT_FALSE(f.DeleteFTPFile(QStringLiteral("a")));
    EXPECT_TRUE(f.GetLastErrorMessage().startsWith(QLatin1String("DeleteFTPFile error code: 0")));
}

TEST_F(Ftp, ASecondCallDuringATransferIsRefused)
{
    cFTP f;
    f.SetTransferBinary();
    ASSERT_TRUE(conecta(f));
    escribe(local("c.bin"), bytes(1000));
    // Starts as true so that the test fails if the callback does not run at the first block.
    bool segunda = true;
    QString error;
    // The callback runs inside the upload, so this delete arrives while the connection is busy.
    // 1000 bytes are three blocks of 255 and 235 more, which leaves data to send when the second
    // call is refused.
    f.FileTransferProgress = [&](qint32 n, qint32) {
        if (n == 255) {
            segunda = f.DeleteFTPFile(QStringLiteral("c.bin"));
            error = f.GetLastErrorMessage();
        }
    };
    QString l = local("c.bin"), r = QStringLiteral("c.bin");
    EXPECT_TRUE(f.FTPUploadFile(l, r));
    EXPECT_FALSE(segunda);
    EXPECT_EQ(error, QStringLiteral("DeleteFTPFile: hay una transferencia en curso en esta conexión"));
    // The refusal must not disturb the running transfer: the file arrives whole and is not
    // deleted.
    EXPECT_EQ(lee(remoto("c.bin")), bytes(1000));
}

// A proxy on loopback that records what it is sent and refuses every
// request.
struct ProxyGrabador {
    QTcpServer servidor;
    QByteArray recibido;
    int conexiones = 0;
    ProxyGrabador()
    {
        servidor.listen(QHostAddress::LocalHost, 0);
        QObject::connect(&servidor, &QTcpServer::newConnection, [this] {
            // One signal can stand for several waiting connections, so the loop empties the queue;
            // the count would otherwise come out too low.
            while (QTcpSocket* s = servidor.nextPendingConnection()) {
                ++conexiones;
                QObject::connect(s, &QTcpSocket::readyRead, s, [this, s] {
                    // A request may arrive in pieces. They are gathered until the blank line that
                    // ends the HTTP header, and the refusal is sent after that, so the recording
                    // holds the full request.
                    recibido += s->readAll();
                    if (recibido.contains("\r\n\r\n")) {
                        s->write("HTTP/1.1 403 Forbidden\r\nContent-Length: 0\r\nConnection: close\r\n\r\n");
                        s->disconnectFromHost();
                    }
                });
            }
        });
    }
    QString direccion() const { return QStringLiteral("http://127.0.0.1:%1").arg(servidor.serverPort()); }
};

// Through a proxy, this client's or the system's, the FTP session goes in a
// tunnel: the proxy is asked for a connection to the server and never gets
// the login inside an address.
TEST_F(Ftp, ThroughAProxyTheLoginNeverReachesIt)
{
    // Both variables belong to the whole process, so their values are kept and put back at the
    // end. no_proxy is cleared because an entry for the loopback address would make the client
    // skip the proxy.
    const QByteArray previo = qgetenv("ftp_proxy"), sinProxy = qgetenv("no_proxy");
    qunsetenv("no_proxy");
    for (const bool delSistema : {false, true}) {
        ProxyGrabador proxy;
        cFTP f;
        if (delSistema)
            qputenv("ftp_proxy", proxy.direccion().toUtf8());
        else
            f.pProxyName = proxy.direccion();
        EXPECT_FALSE(conecta(f));   // this proxy refuses every tunnel
        // Cleared right after the attempt, before the checks, so that the setting does not reach
        // later connections.
        qunsetenv("ftp_proxy");
        EXPECT_EQ(proxy.conexiones, 1) << delSistema;
        // CONNECT asks the proxy for a plain tunnel to a host and port. Seeing it as the first
        // text sent shows that the FTP session itself was not handed to the proxy as an address.
        EXPECT_TRUE(proxy.recibido.startsWith("CONNECT 127.0.0.1:" + QByteArray::number(srv_->puerto()) + " "))
            << proxy.recibido.toStdString();
        // Inside an address the password would appear percent-encoded, for instance "%40" for "@",
        // so both forms are looked for.
        for (const QByteArray& clave : {kClave.toUtf8(), QUrl::toPercentEncoding(kClave)})
            EXPECT_FALSE(proxy.recibido.contains(clave)) << proxy.recibido.toStdString();
        EXPECT_FALSE(f.GetLastErrorMessage().contains(kClave));
    }
    if (!previo.isEmpty())
        qputenv("ftp_proxy", previo);
    if (!sinProxy.isEmpty())
        qputenv("no_proxy", sinProxy);
}

// Kestrum.INI [FTP] for one test.
struct AjusteFtp {
    // The constructor writes the setting and the destructor writes an empty value over it, so the
    // next test does not inherit it even when an assertion leaves the test early. The key is kept
    // for that second write.
    QString clave;
    AjusteFtp(const QString& c, const QString& v) : clave(c) { ArchivoIni().GrabaIni("Kestrum.INI", "FTP", c, v); }
    ~AjusteFtp() { ArchivoIni().GrabaIni("Kestrum.INI", "FTP", clave, QString()); }
};

TEST(FtpMalaSuerte, AListingThatNeverEndsStopsAtItsLimit)
{
    // How the server misbehaves is fixed when it is built, so these tests start their own instead
    // of sharing the fixture's.
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::ListadoSinFin);
    FTP_SERVER_OR_SKIP(srv);
    AjusteFtp limite(QStringLiteral("LimiteListadoMB"), QStringLiteral("2"));
    cFTP f;
    ASSERT_TRUE(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, srv.puerto()))
        << f.GetLastErrorMessage().toStdString();
    QElapsedTimer t;
    t.start();
    // With a limit of 2 MB the client must give up by itself, since the server does not end the
    // listing. What had arrived is discarded: the result is null and the list is empty.
    EXPECT_EQ(f.GetDirectoryListing(QStringLiteral("*.*")), nullptr);
    EXPECT_TRUE(f.GetLastErrorMessage().startsWith("FtpFindFirstFile error code: 23 Message: Listado demasiado grande"))
        << f.GetLastErrorMessage().toStdString();
    EXPECT_EQ(f.Directory().Count(), 0);
    EXPECT_EQ(f.GetFTPFileSize(QStringLiteral("archivo.txt")), -2);   // the size look-up lists too
    // A generous bound for two listings, each stopped by the limit. It turns a very slow stop into
    // a failure.
    EXPECT_LT(t.elapsed(), 20000);
}

// A server that opens the data connection and sends nothing: the transfer
// ends after the quiet seconds of the settings, and the program's windows
// are served all the while.
TEST(FtpMalaSuerte, AStalledDownloadEndsWhileTheWindowsStayLive)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::DescargaDetenida);
    FTP_SERVER_OR_SKIP(srv);
    // Two quiet seconds instead of the usual wait keep the test short; the object must live until
    // the download has ended.
    AjusteFtp quieto(QStringLiteral("SegundosSinDatos"), QStringLiteral("2"));
    escribe(srv.raiz() + "/d.bin", bytes(1000));
    const QString dir = testsupport::scratchDir(QStringLiteral("ftp_detenida"));
    escribe(dir + "/d.bin", "anterior");
    cFTP f;
    ASSERT_TRUE(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, srv.puerto()));
    // Counts the ticks of a 50 ms timer during the blocking download. Two seconds have room for
    // about 40, so asking for more than 10 tolerates a loaded machine and still fails if the event
    // loop stands still.
    int latidos = 0;
    QTimer reloj;
    QObject::connect(&reloj, &QTimer::timeout, [&] { ++latidos; });
    reloj.start(50);
    QElapsedTimer t;
    t.start();
    QString l = dir + "/d.bin", r = QStringLiteral("d.bin");
    EXPECT_FALSE(f.FTPDownloadFile(l, r));
    // The lower bound shows that the client really waited for data instead of failing at once; it
    // lies below the 2 seconds to leave room for timer precision.
    EXPECT_GE(t.elapsed(), 1500);
    EXPECT_LT(t.elapsed(), 20000);
    EXPECT_GT(latidos, 10);   // window events ran during the transfer
    EXPECT_TRUE(f.GetLastErrorMessage().contains(" error code: 28 Message: El servidor no respondio a tiempo"))
        << f.GetLastErrorMessage().toStdString();
    // A timeout and the operator's cancel both return false; this flag tells them apart.
    EXPECT_FALSE(f.Cancelado());
    EXPECT_EQ(lee(dir + "/d.bin"), "anterior");   // the local file as it was
}

TEST(FtpMalaSuerte, AStalledTransferIsCancelledFromTheProgressWindow)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::DescargaDetenida);
    FTP_SERVER_OR_SKIP(srv);
    escribe(srv.raiz() + "/d.bin", bytes(1000));
    const QString dir = testsupport::scratchDir(QStringLiteral("ftp_cancelada"));
    escribe(dir + "/d.bin", "anterior");
    cFTP f;
    ASSERT_TRUE(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, srv.puerto()));
    // The operator presses "Cancelar" once the progress window is up.
    FrmMsg* v = FrmMsg::Instancia();
    bool vista = false;
    QString texto;
    // The download blocks this function, so the operator has to act from a timer that fires in the
    // events served during the transfer.
    QTimer operador;
    QObject::connect(&operador, &QTimer::timeout, [&] {
        // Pressing before the button is shown and enabled would have no effect, so the timer looks
        // again every 100 ms. The text is read before the click because the window is closed
        // afterwards.
        if (v->isVisible() && v->cmdCancelar->isVisible() && v->cmdCancelar->isEnabled()) {
            vista = true;
            texto = v->lblArchivo->text();
            QTest::mouseClick(v->cmdCancelar, Qt::LeftButton);
        }
    });
    operador.start(100);
    QElapsedTimer t;
    t.start();
    QString l = dir + "/d.bin", r = QStringLiteral("d.bin");
    EXPECT_FALSE(f.FTPDownloadFile(l, r));
    // Stopped before the checks so that no late tick presses the button or changes the recorded
    // text.
    operador.stop();
    EXPECT_LT(t.elapsed(), 15000);   // far before the 30 seconds without data
    EXPECT_TRUE(vista);
    EXPECT_EQ(texto, "Descargando d.bin");
    EXPECT_TRUE(f.Cancelado());
    // one sentence for the clerk, as a cancelled upload's: no client
    // operation or error code
    EXPECT_EQ(f.GetLastErrorMessage(), "Transferencia cancelada por el operador: no se descargo el archivo d.bin; "
                                       "el archivo local d.bin quedo como estaba.");
    EXPECT_FALSE(v->isVisible());   // it was not shown before
    EXPECT_EQ(lee(dir + "/d.bin"), "anterior");
    // The connection is still usable.
    EXPECT_EQ(f.GetFTPFileSize(QStringLiteral("d.bin")), 1000);
}

// A server without SIZE: the listing gives each download's size, and after
// the first download the client no longer asks for SIZE.
TEST(FtpMalaSuerte, WithoutSizeTheListingGivesTheSize)
{
    ServidorFtp srv(kUsuario, kClave, ServidorFtp::Conducta::SinSize);
    FTP_SERVER_OR_SKIP(srv);
    AvisoGrabado aviso;
    LineaGrabada linea;
    // This test lies outside the fixture, so it hooks its own recorders and unhooks them on its
    // last line, before they go out of scope.
    AvisosFtp::Reemplaza(&aviso, &linea);
    escribe(srv.raiz() + "/c.bin", bytes(510));
    escribe(srv.raiz() + "/vacio.bin", QByteArray());
    const QString dir = testsupport::scratchDir(QStringLiteral("ftp_sinsize"));
    QDir(dir).removeRecursively();
    QDir().mkpath(dir);
    cFTP f;
    f.SetTransferBinary();
    f.OcultarMsg = true;
    ASSERT_TRUE(f.OpenConnection(QStringLiteral("127.0.0.1"), kUsuario, kClave, srv.puerto()));
    std::vector<std::pair<int, int>> eventos;
    f.FileTransferProgress = [&](qint32 n, qint32 t) { eventos.emplace_back(n, t); };
    // The same remote file is fetched twice under two local names. The first round discovers that
    // SIZE is missing and the second must go straight to the listing, with identical progress in
    // both.
    for (const char* nombre : {"uno.bin", "dos.bin"}) {
        SCOPED_TRACE(nombre);
        eventos.clear();
        aviso.maximos.clear();
        QString l = dir + u'/' + QLatin1String(nombre), r = QStringLiteral("c.bin");
        ASSERT_TRUE(f.FTPDownloadFile(l, r)) << f.GetLastErrorMessage().toStdString();
        EXPECT_EQ(lee(l), bytes(510));
        EXPECT_EQ(eventos, (std::vector<std::pair<int, int>>{{255, 510}, {510, 510}, {510, 510}}));
        EXPECT_EQ(aviso.maximos, QList<qint64>{510});
    }
    // One SIZE for two downloads: the refusal is remembered for the connection.
    EXPECT_EQ(srv.ordenes().filter(QRegularExpression(QStringLiteral("^SIZE "))).size(), 1)
        << srv.ordenes().join(u'|').toStdString();
    const QString antes = f.GetLastErrorMessage();
    // Taking the size from the listing keeps the rule for nothing to download: an empty and a
    // missing file return false, the error text stays, and nada.bin is not created.
    for (const char* nombre : {"vacio.bin", "falta.bin"}) {
        QString l = dir + QStringLiteral("/nada.bin"), r = QLatin1String(nombre);
        EXPECT_FALSE(f.FTPDownloadFile(l, r)) << nombre;
    }
    EXPECT_EQ(f.GetLastErrorMessage(), antes);
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), (QStringList{QStringLiteral("dos.bin"), QStringLiteral("uno.bin")}));
    AvisosFtp::Reemplaza(nullptr, nullptr);
}

TEST(FtpTextos, MuestraMB)
{
    struct Caso {
        qint64 suma, total;
        const char* texto;
    };
    // A megabyte is 1048576 bytes, so 5767168 gives 5,50 and 524288 gives ,50. The comma marks the
    // decimals, the dot the thousands, and a value below one has no leading zero.
    const Caso casos[] = {
        {5767168, 10485760, "5,50 de 10,00 MB"},
        {0, 510, ",00 de ,00 MB"},
        {524288, 1048576, ",50 de 1,00 MB"},
        {1048576LL * 1234, 1048576LL * 2000, "1.234,00 de 2.000,00 MB"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(cFTP::MuestraMB(c.suma, c.total), QString::fromUtf8(c.texto));
}

TEST(FtpTextos, FileTimesAndListingLines)
{
    // 2024-03-05 10:20:00 UTC
    const QDateTime utc(QDate(2024, 3, 5), QTime(10, 20), QTimeZone::utc());
    const qint64 ft = modFTP::FileTimeDesdeUtc(utc);
    // The count is in steps of 100 nanoseconds from the start of 1601 in UTC. From there to 1970
    // are 11644473600 seconds and from 1970 to this date 1709634000, together 13354107600; times
    // ten million gives the number.
    EXPECT_EQ(ft, 133541076000000000LL);
    EXPECT_EQ(modFTP::ConvierteFileTime(ft), utc.toLocalTime());
    EXPECT_EQ(modFTP::ConvierteFileTime(0), QDateTime(QDate(1601, 1, 1), QTime(0, 0), QTimeZone::utc()).toLocalTime());

    // The facts end at the first space and the rest is the name, so "a b.txt" keeps its inner
    // space while the carriage return is cut. "perm=r" without a right to write makes the file
    // read-only.
    const auto m = modFTP::LeeLineaMlsd(QStringLiteral("modify=20240305102000;perm=r;size=510;type=file; a b.txt\r"));
    ASSERT_TRUE(m);
    EXPECT_EQ(m->nombre, QStringLiteral("a b.txt"));
    EXPECT_EQ(m->tamano, 510);
    EXPECT_EQ(m->modificado, ft);
    EXPECT_TRUE(m->soloLectura);
    // The entry for the listed folder itself is no content, so the parser returns nothing for it.
    EXPECT_FALSE(modFTP::LeeLineaMlsd(QStringLiteral("type=cdir;perm=el; .")));
    EXPECT_TRUE(modFTP::LeeLineaMlsd(QStringLiteral("type=dir;perm=elc; fotos"))->carpeta);

    // Lines with a time carry no year, so the parser takes today's date as an argument; a fixed
    // day keeps the results the same whenever the test runs.
    const QDate hoy(2024, 6, 1);
    // March 5 lies before June 1, so the year is 2024 and the result equals the MLSD time above.
    // The columns are separated by runs of spaces, but the name keeps its own.
    const auto a = modFTP::LeeLineaList(QStringLiteral("-rw-r--r--    1 ftp      ftp           510 Mar  5 10:20 a b.txt"), hoy);
    ASSERT_TRUE(a);
    EXPECT_EQ(a->nombre, QStringLiteral("a b.txt"));
    EXPECT_EQ(a->tamano, 510);
    EXPECT_EQ(a->modificado, ft);
    EXPECT_FALSE(a->carpeta);
    // A year in place of the time means midnight of that day. The first letter marks a folder, and
    // the missing "w" makes it read-only.
    const auto d = modFTP::LeeLineaList(QStringLiteral("dr-xr-xr-x 2 0 0 4096 Dec 31  2023 viejas"), hoy);
    ASSERT_TRUE(d);
    EXPECT_TRUE(d->carpeta && d->soloLectura);
    EXPECT_EQ(d->modificado, modFTP::FileTimeDesdeUtc(QDateTime(QDate(2023, 12, 31), QTime(0, 0), QTimeZone::utc())));
    EXPECT_FALSE(modFTP::LeeLineaList(QStringLiteral("total 12"), hoy));
    // A date later than tomorrow with a time is last year's.
    EXPECT_EQ(modFTP::LeeLineaList(QStringLiteral("-rw-r--r-- 1 u g 1 Dec 24 09:00 n"), hoy)->modificado,
              modFTP::FileTimeDesdeUtc(QDateTime(QDate(2023, 12, 24), QTime(9, 0), QTimeZone::utc())));

    // "*.*" matches a name without a dot as well, as in the old file dialogs. Capitals are
    // ignored, and the pattern must cover the whole name, so "*.jpg" does not take "foto.jpeg".
    EXPECT_TRUE(modFTP::CoincideNombre(QStringLiteral("sin_punto"), QStringLiteral("*.*")));
    EXPECT_TRUE(modFTP::CoincideNombre(QStringLiteral("Foto.JPG"), QStringLiteral("*.jpg")));
    EXPECT_FALSE(modFTP::CoincideNombre(QStringLiteral("foto.jpeg"), QStringLiteral("*.jpg")));
    // A name too long for the pattern engine is compared as it is, and the
    // engine prints nothing (it printed the whole pattern).
    static int avisos = 0;
    // A message handler is a plain function pointer, so the lambda cannot capture; that is why the
    // counter is static. The previous handler is restored before the count is checked, so a
    // failure is printed normally.
    const QtMessageHandler previo = qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) { ++avisos; });
    const QString largo(100000, u'a');
    EXPECT_TRUE(modFTP::CoincideNombre(largo, largo));
    EXPECT_FALSE(modFTP::CoincideNombre(QStringLiteral("a"), largo));
    qInstallMessageHandler(previo);
    EXPECT_EQ(avisos, 0);
}

TEST(Notificacion, PlacementBesideThePanel)
{
    using ModNotificacion::Borde;
    using ModNotificacion::RectPanel;
    // One placement: the panel's rectangle in pixels, or none, and the expected edge and window.
    // When mueve is false the position is not compared, so left and top are mere fillers.
    struct Caso {
        const char* nombre;
        std::optional<RectPanel> panel;
        Borde borde;
        bool mueve;
        int left, top, ancho, alto;
    };
    // 1920 x 1080 pixels; the window 6375 x 2190 twips (now 6285 x 1830).
    const Caso casos[] = {
        {"bottom 40 px", RectPanel{0, 1040, 1920, 1080}, Borde::Abajo, true, 22425, 13410, 6375, 2190},
        {"top 40 px", RectPanel{0, 0, 1920, 40}, Borde::Arriba, true, 22425, 600, 6375, 2190},
        {"right 60 px", RectPanel{1860, 0, 1920, 1080}, Borde::Derecha, true, 28800 - 6375 - 900, 16200 - 2190, 6375, 2190},
        {"left 60 px", RectPanel{0, 0, 60, 1080}, Borde::Izquierda, true, 900, 16200 - 2190, 6375, 2190},
        {"left 600 px", RectPanel{0, 0, 600, 1080}, Borde::Ninguno, false, 0, 0, 6375, 2190},
        {"left 700 px", RectPanel{0, 0, 700, 1080}, Borde::Arriba, true, 22425, 16200, 6375, 2190},
        {"floating", RectPanel{100, 100, 300, 200}, Borde::Ninguno, false, 0, 0, 6375, 2190},
        {"none", std::nullopt, Borde::Abajo, true, 28800 - 6285, 16200 - 1830, 6285, 1830},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The sizes are in twips, 15 to a pixel, so the screen is 28800 x 16200. With a 40 pixel
        // panel (600 twips) at the bottom, left is 28800 - 6375 = 22425 and top is 16200 - 2190 -
        // 600 = 13410. Without a panel the second, smaller size is used in the lower right corner.
        const auto u = ModNotificacion::UbicaNotificacion(28800, 16200, c.panel, 6375, 2190, 6285, 1830);
        EXPECT_EQ(u.borde, c.borde);
        EXPECT_EQ(u.mueve, c.mueve);
        if (c.mueve) {
            EXPECT_EQ(u.left, c.left);
            EXPECT_EQ(u.top, c.top);
        }
        EXPECT_EQ(u.ancho, c.ancho);
        EXPECT_EQ(u.alto, c.alto);
    }
    // The panel is what the screen has and its free area lacks.
    const QRect pantalla(0, 0, 1920, 1080);
    // The free area ends at row 1040 of 1080, so the panel takes the strip between them. Below, an
    // area that starts at column 60 means a panel on the left whose right side is 60, and equal
    // rectangles mean no panel.
    const auto abajo = ModNotificacion::PanelDePantalla(pantalla, QRect(0, 0, 1920, 1040));
    ASSERT_TRUE(abajo);
    EXPECT_EQ(abajo->top, 1040);
    EXPECT_EQ(abajo->bottom, 1080);
    EXPECT_EQ(ModNotificacion::PanelDePantalla(pantalla, QRect(60, 0, 1860, 1080))->right, 60);
    EXPECT_FALSE(ModNotificacion::PanelDePantalla(pantalla, pantalla));
}

TEST(Notificacion, WindowsShowWithoutFocusAndCloseAway)
{
    // A QPointer turns null when its window is deleted, which lets the test see the unloading
    // without touching freed memory.
    QPointer<FrmNotificacionRecepcioon> v = new FrmNotificacionRecepcioon;
    v->setWindowTitle(QStringLiteral("||FTP Subiendo||"));
    v->LblTitulo->setText(QStringLiteral("Subiendo 2 de 5"));
    v->LblInfo->setText(QStringLiteral("Subiendo 7790001000017.jpg"));
    v->IniciaBarra(10485760);
    v->ValorBarra(5767168);
    v->TextoProgreso(cFTP::MuestraMB(5767168, 10485760));
    // The placement call takes a QWidget pointer by reference and clears it when it closes the
    // window, so it needs a variable of that exact type beside the QPointer.
    QWidget* w = v;
    ModNotificacion::UbicaNotificacion(w, 0, 220, 5, 6375, 2190);
    ASSERT_TRUE(w);
    EXPECT_TRUE(v->isVisible());
    EXPECT_TRUE(v->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_TRUE(v->windowFlags() & Qt::WindowDoesNotAcceptFocus);
    // The 220 passed above is an opacity out of 255, about 0.86. The tolerance allows for
    // platforms that round the value.
    EXPECT_NEAR(v->windowOpacity(), 220 / 255.0, 0.01);
    EXPECT_EQ(v->pb->value(), 5767168);
    const QImage img = v->grab().toImage();
    EXPECT_FALSE(img.isNull());
    img.save(testsupport::capturaPath(QStringLiteral("issue59-notificacion.png")));

    FrmMsg m;
    m.lbllinea1->setText(QStringLiteral("Conectando al FTP..."));
    m.SegundaLinea(QStringLiteral("550 No such file or directory."));
    m.pbTotal->setValue(40);
    m.show();
    // Lets the window lay itself out and paint before the picture is taken.
    QApplication::processEvents();
    m.grab().save(testsupport::capturaPath(QStringLiteral("issue59-frmmsg.png")));

    // With 1 as second argument the call rolls the window away and closes it, where 0 showed it.
    ModNotificacion::UbicaNotificacion(w, 1, 220, 5, 6375, 2190);
    EXPECT_EQ(w, nullptr);
    // The deletion is posted, not immediate, and this test has no running event loop to carry it
    // out, so the posted deletions are delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(v.isNull()) << "closing unloads the window";

    // A notice whose window goes away while it rolls (another notice's end
    // closed it) stops rolling instead of moving a deleted window.
    QPointer<FrmNotificacionRecepcioon> otra = new FrmNotificacionRecepcioon;
    QWidget* x = otra;
    ModNotificacion::UbicaNotificacion(x, 0, 220, 5, 6375, 2190);
    // Queued now, this runs when the closing call below serves events, so the window disappears in
    // the middle of its roll. The lambda holds a copy of the QPointer, and deleting a null pointer
    // would do nothing.
    QTimer::singleShot(0, qApp, [otra] { delete otra.data(); });
    ModNotificacion::UbicaNotificacion(x, 1, 220, 5, 6375, 2190);
    // The caller's pointer must be cleared on this path too, or it would be left pointing at the
    // deleted window.
    EXPECT_EQ(x, nullptr);
    EXPECT_TRUE(otra.isNull());
}

}  // namespace
