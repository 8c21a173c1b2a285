/*
 * Exercises BASES.TXT, the comma-separated list of registered connections, by writing it through
 * RegistraBase or as raw bytes and reading it back with Lee and Busca. The fixture deletes the
 * file around each of its tests, so they all begin without one. A separate test follows a line
 * into the login's server and port boxes. The last one puts a FIFO, an endless device and a huge
 * file in its place and expects an error message instead of a wait.
 */
#include <QFile>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "imprime.h"

#include "session/acceso.h"
#include "session/basesregistradas.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "session/estacion.h"

namespace {
// The password item as the file stores it.
QByteArray enc(const char* clave) { return Cp1252::encode(Utilidades::Codifica(QString::fromLatin1(clave))); }

// The tests work on the real path given by Ruta(), not on a private copy, so two of them must not
// run at once in the same folder.
class BasesTxt : public ::testing::Test {
protected:
    void SetUp() override
    {
        QFile::remove(BasesRegistradas::Ruta());
    }
    void TearDown() override
    {
        QFile::remove(BasesRegistradas::Ruta());
    }
    // A missing file and an empty one both come back as an empty array.
    static QByteArray bytes()
    {
        QFile f(BasesRegistradas::Ruta());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // The file object closes when the function returns, so the bytes are on disk before a test
    // reads them. ASSERT needs a function returning void, which this is.
    static void escribe(const QByteArray& b)
    {
        QFile f(BasesRegistradas::Ruta());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(b);
    }
};

TEST_F(BasesTxt, RegisterCreatesAndAppendsLines)
{
    // The connection name drops the port, trims the blanks and is put in capitals. The server item
    // of the line keeps the port as typed.
    const QString nombre = BasesRegistradas::NombreConexion("srv1:1500", " ventas ");
    EXPECT_EQ(nombre, "SRV1 / VENTAS");
    LBM_Common::RegistraBase(nombre, "ventas", "ventas", "ventas", "srv1:1500", false);
    EXPECT_EQ(bytes(), QByteArray("SRV1 / VENTAS,ventas,ventas,") + enc("ventas") + ",srv1:1500\r\n");
    // The last argument marks the server with a "#", so "ORA" is stored as "#ORA", and Lee hands
    // the mark on unchanged. The blanks around the name are trimmed.
    LBM_Common::RegistraBase(" ORA / X ", "x", "x", "x", "ORA", true);
    EXPECT_EQ(bytes(), QByteArray("SRV1 / VENTAS,ventas,ventas,") + enc("ventas")
                               + ",srv1:1500\r\nORA / X,x,x," + enc("x") + ",#ORA\r\n");
    const auto l = BasesRegistradas::Lee();
    ASSERT_EQ(l.lineas.size(), 2u);
    EXPECT_TRUE(l.error.isEmpty());
    EXPECT_EQ(l.lineas[0].password, "ventas");
    EXPECT_EQ(l.lineas[1].servidor, "#ORA");
}

TEST_F(BasesTxt, LastLineWithoutEndGetsACarriageReturn)
{
    // Without a separator the new name would run into the old server item "a". A lone carriage
    // return is put in between, and Lee has to accept it as a line end just like CR LF.
    escribe("A / B,b,b,Eb,a");
    LBM_Common::RegistraBase("C / D", "d", "d", "d", "c", false);
    EXPECT_EQ(bytes(), QByteArray("A / B,b,b,Eb,a\rC / D,d,d,") + enc("d") + ",c\r\n");
    const auto l = BasesRegistradas::Lee();
    ASSERT_EQ(l.lineas.size(), 2u);
    EXPECT_EQ(l.lineas[0].servidor, "a");
    EXPECT_EQ(l.lineas[1].nombre, "C / D");
}

TEST_F(BasesTxt, FindingIsExactAndFirstWins)
{
    // Five lines give four entries, because the blank one is skipped while the one with an empty
    // name is kept. The third line repeats the second's name with blanks and quotes, and v1 shows
    // that the earlier line is taken. The escape \xD1 is Ñ in code page 1252; the letter after it
    // must not be a hex digit, or it would join the escape.
    escribe(",x,x,Ex,blank\r\n"
            "SRV1 / VENTAS,v1,u,Ep,srv1\r\n"
            "  \"SRV1 / VENTAS\",v2,u,Ep,srv2\r\n"
            "\r\n"
            "\xD1U / B,b,b,Eb,\xD1u\r\n");
    const auto l = BasesRegistradas::Lee();
    ASSERT_EQ(l.lineas.size(), 4u);
    EXPECT_EQ(l.lineas[1].nombre, "SRV1 / VENTAS");
    EXPECT_EQ(l.lineas[3].nombre, QString::fromUtf8("ÑU / B"));
    const auto hallada = BasesRegistradas::Busca("SRV1 / VENTAS");
    ASSERT_TRUE(hallada);
    EXPECT_EQ(hallada->dbName, "v1");
    EXPECT_FALSE(BasesRegistradas::Busca("srv1 / ventas"));
    EXPECT_FALSE(BasesRegistradas::Busca(""));
    // Written back in the suite's code page.
    LBM_Common::RegistraBase(QString::fromUtf8("ÑO / C"), "c", "c", "c", "x", false);
    EXPECT_TRUE(bytes().endsWith(QByteArray("\xD1O / C,c,c,") + enc("c") + ",x\r\n"));
}

TEST_F(BasesTxt, FileEndingInsideAConnectionIsAReadError)
{
    // The second line stops after two of its five items. The complete line before it is still
    // returned, together with the error.
    escribe("A / B,b,b,Eb,a\r\nC / D,d");
    const auto l = BasesRegistradas::Lee();
    EXPECT_EQ(l.lineas.size(), 1u);
    EXPECT_FALSE(l.error.isEmpty());
    QString error;
    // Busca reports the read error only when the name was not found: "A / B" comes before the
    // damage and gives no error, while "X" could have been in the unread part.
    EXPECT_TRUE(BasesRegistradas::Busca("A / B", &error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_FALSE(BasesRegistradas::Busca("X", &error));
    EXPECT_FALSE(error.isEmpty());
}

TEST_F(BasesTxt, FileNameMatchedWithoutCase)
{
    const QString otra = Sistema::CarpetaPrograma() + "/bases.txt";
    {
        QFile f(otra);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("A / B,b,b,Eb,a\r\n");
    }
    EXPECT_EQ(BasesRegistradas::Lee().lineas.size(), 1u);
    QFile::remove(otra);
}

TEST(DesdeLinea, PortPartGoesToThePortBox)
{
    std::optional<int> puerto;
    // The optional is both input and output. The port 1500 cut from this server is kept in it, and
    // the next line, which has no port of its own, gets it from there.
    auto c = Acceso::DesdeLinea({"SRV1 / V", "ventas", "", "", "srv1:1500"}, puerto);
    EXPECT_EQ(c.servidor, "SRV1");
    EXPECT_EQ(c.puerto, "1500");
    c = Acceso::DesdeLinea({"S / V", "v", "", "", "#ora"}, puerto);
    EXPECT_EQ(c.servidor, "#ora");
    EXPECT_EQ(c.puerto, "1500");   // remembered from before
    std::optional<int> nunca;
    EXPECT_EQ(Acceso::DesdeLinea({"S / V", "v", "", "", "s"}, nunca).puerto, "");
}
}  // namespace

namespace {

// What can be planted in a station file's place: a FIFO (an ordinary open
// waits for a writer for ever), a link to an endless device, a sparse file
// of gigabytes.  `ruta` is replaced by it.
enum class Plantado { Fifo, DevZero, Enorme };
// A failed ASSERT leaves only this function, so the caller has to check HasFatalFailure() before
// going on.
void planta(const QString& ruta, Plantado p)
{
    QFile::remove(ruta);
    const QByteArray n = QFile::encodeName(ruta);
    switch (p) {
    case Plantado::Fifo:
        ASSERT_EQ(::mkfifo(n.constData(), 0600), 0);
        break;
    case Plantado::DevZero:
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), ruta));
        break;
    case Plantado::Enorme: {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The cast comes first so that the product is computed in 64 bits: 2 * 1024 * 1024 * 1024
        // is 2147483648, one more than a 32-bit int can hold.
        ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
        break;
    }
    }
}

}  // namespace

// BASES.TXT as a FIFO, /dev/zero or a 2 GB file: the start neither hangs
// nor fills the memory; the reason is given in the operator's words.
TEST_F(BasesTxt, APlantedFileIsRefusedWithoutWaiting)
{
    for (Plantado p : {Plantado::Fifo, Plantado::DevZero, Plantado::Enorme}) {
        planta(BasesRegistradas::Ruta(), p);
        if (HasFatalFailure())
            return;
        // Only the regular file counts as existing. The FIFO and the device link are reported as
        // absent here, yet Lee must still return an error for them.
        EXPECT_EQ(BasesRegistradas::Existe(), p == Plantado::Enorme) << int(p);
        const auto l = BasesRegistradas::Lee();
        EXPECT_TRUE(l.lineas.empty());
        EXPECT_FALSE(l.error.isEmpty()) << int(p);
        if (p == Plantado::Enorme)
            EXPECT_TRUE(l.error.contains(QStringLiteral("demasiado grande"))) << l.error.toStdString();
        QString error;
        EXPECT_FALSE(BasesRegistradas::Busca(QStringLiteral("A / B"), &error));
        EXPECT_FALSE(error.isEmpty());
        QFile::remove(BasesRegistradas::Ruta());
    }
}
