// The station's files: logs and the INI are only ever regular files (a
// FIFO or a link planted in their place neither hangs the program nor
// redirects a write), and what the program creates is its user's alone.
#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QFile>
#include <QTemporaryDir>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/archivoini.h"
#include "platform/archivoseguro.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "testsupport.h"

namespace {

int modo(const QString& ruta)
{
    struct stat st;
    if (::lstat(QFile::encodeName(ruta).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

TEST(ArchivoSeguro, PlantedFifoOrLinkIsRefusedWithoutWaiting)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("plantados")));
    const QString fifo = d.filePath(QStringLiteral("VLERR.LOG"));
    const QString ini = d.filePath(QStringLiteral("Kestrum.INI"));
    QFile::remove(fifo);
    QFile::remove(ini);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    ASSERT_EQ(::mkfifo(QFile::encodeName(ini).constData(), 0600), 0);
    // Each of these would block for ever on a FIFO opened the ordinary way.
    EXPECT_FALSE(Cp1252::appendLine(fifo, QStringLiteral("linea")));
    QString texto;
    EXPECT_FALSE(Cp1252::readFile(ini, &texto));
    ArchivoIni a;
    EXPECT_EQ(a.LeeIni(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("def")), QStringLiteral("def"));

    // A link in the log's place: nothing is written through it, and its
    // target is not created.
    const QString destino = d.filePath(QStringLiteral("destino.txt"));
    const QString enlace = d.filePath(QStringLiteral("enlace.log"));
    QFile::remove(destino);
    QFile::remove(enlace);
    ASSERT_TRUE(QFile::link(destino, enlace));
    EXPECT_FALSE(Cp1252::appendLine(enlace, QStringLiteral("linea")));
    EXPECT_FALSE(QFile::exists(destino));
    EXPECT_EQ(ArchivoSeguro::abre(enlace, O_WRONLY | O_APPEND | O_CREAT), -1);
}

TEST(ArchivoSeguro, CreatedFilesAndTheStationFolderArePrivate)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("privados")));
    const QString log = d.filePath(QStringLiteral("nuevo.log"));
    QFile::remove(log);
    ::umask(022);
    ASSERT_TRUE(Cp1252::appendLine(log, QStringLiteral("uno")));
    EXPECT_EQ(modo(log), 0600);
    QString texto;
    ASSERT_TRUE(Cp1252::readFile(log, &texto));
    EXPECT_EQ(texto, QStringLiteral("uno\r\n"));

    // An existing file left open to others is closed to them.
    const QString abierto = d.filePath(QStringLiteral("abierto.db"));
    QFile f(abierto);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    ::chmod(QFile::encodeName(abierto).constData(), 0644);
    EXPECT_TRUE(ArchivoSeguro::soloDueno(abierto));
    EXPECT_EQ(modo(abierto), 0600);

    // The station folder: created 0700, and an old 0755 one is closed.
    const QByteArray antes = qgetenv("ARTICULOS_HOME");
    const QString estacion = d.filePath(QStringLiteral("estacion"));
    qputenv("ARTICULOS_HOME", estacion.toLocal8Bit());
    EXPECT_EQ(Sistema::CarpetaPrograma(), estacion);
    EXPECT_EQ(modo(estacion), 0700);
    const QString vieja = d.filePath(QStringLiteral("vieja"));
    ASSERT_TRUE(QDir().mkpath(vieja));
    ::chmod(QFile::encodeName(vieja).constData(), 0755);
    qputenv("ARTICULOS_HOME", vieja.toLocal8Bit());
    Sistema::CarpetaPrograma();
    EXPECT_EQ(modo(vieja), 0700);
    qputenv("ARTICULOS_HOME", antes);
}

}  // namespace

namespace {

// A file larger than its kind allows is refused before it is read, with
// the reason; the INI the program creates is its user's alone.
TEST(ArchivoSeguro, TooLargeIsRefusedAndNewStationFilesArePrivate)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("grandes")));
    const QString grande = d.filePath(QStringLiteral("grande.txt"));
    QFile::remove(grande);
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(qint64(2) * 1024 * 1024 * 1024));
    }
    QByteArray b;
    QString error;
    EXPECT_FALSE(ArchivoSeguro::leeTodo(grande, &b, ArchivoSeguro::kLimiteTexto, &error));
    EXPECT_TRUE(error.contains(QStringLiteral("demasiado grande"))) << error.toStdString();
    EXPECT_TRUE(b.isEmpty());
    EXPECT_FALSE(ArchivoSeguro::leeTodo(QStringLiteral("/dev/zero"), &b, ArchivoSeguro::kLimiteTexto, &error));
    QFile::remove(grande);
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("12345");
    }
    EXPECT_FALSE(ArchivoSeguro::leeTodo(grande, &b, 4));
    EXPECT_TRUE(ArchivoSeguro::leeTodo(grande, &b, 5));
    EXPECT_EQ(b, QByteArray("12345"));

    const QString ini = d.filePath(QStringLiteral("Kestrum.INI"));
    QFile::remove(ini);
    ::umask(022);
    ArchivoIni a;
    ASSERT_TRUE(a.GrabaIni(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("v")));
    EXPECT_EQ(modo(ini), 0600);
    ::chmod(QFile::encodeName(ini).constData(), 0640);   // an existing file keeps its mode
    ASSERT_TRUE(a.GrabaIni(ini, QStringLiteral("S"), QStringLiteral("K"), QStringLiteral("w")));
    EXPECT_EQ(modo(ini), 0640);
}

}  // namespace

namespace {

// A picture is read only from a regular file of a picture's size (a FIFO
// picked as a picture returns at once), and one written over a planted link
// replaces the link, never its target.
TEST(ArchivoSeguro, PicturesAreReadAndWrittenOnlyAsRegularFiles)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("imagenes")));
    QImage rojo(4, 3, QImage::Format_RGB32);
    rojo.fill(Qt::red);
    const QString buena = d.filePath(QStringLiteral("buena.png"));
    ASSERT_TRUE(rojo.save(buena));
    QByteArray formato;
    EXPECT_EQ(ArchivoSeguro::leeImagen(buena, nullptr, &formato).size(), QSize(4, 3));
    EXPECT_EQ(formato, "png");

    const QString fifo = d.filePath(QStringLiteral("cola.jpg"));
    const QString grande = d.filePath(QStringLiteral("grande.jpg"));
    QFile::remove(fifo);
    QFile::remove(grande);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    {
        QFile f(grande);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(ArchivoSeguro::kLimiteImagen + 1));
    }
    for (const QString& mala : {fifo, grande, d.filePath(QStringLiteral("falta.jpg"))}) {
        QString error;
        EXPECT_TRUE(ArchivoSeguro::leeImagen(mala, &error).isNull()) << mala.toStdString();
        EXPECT_FALSE(error.isEmpty());
    }

    // Both ways of writing a picture replace a link planted at its name.
    const QString victima = d.filePath(QStringLiteral("victima.txt"));
    {
        QFile f(victima);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("secreto");
    }
    QByteArray png;
    {
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        rojo.save(&b, "PNG");
    }
    const auto leido = [](const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool codificada : {false, true}) {
        const QString enlace = d.filePath(QStringLiteral("7790001.jpg"));
        QFile::remove(enlace);
        ASSERT_TRUE(QFile::link(victima, enlace));
        EXPECT_TRUE(codificada ? ArchivoSeguro::guardaImagen(png, enlace)
                               : ArchivoSeguro::guardaImagen(rojo, enlace, "JPEG"));
        EXPECT_EQ(leido(victima), "secreto");
        EXPECT_FALSE(QFileInfo(enlace).isSymLink());
        EXPECT_FALSE(ArchivoSeguro::leeImagen(enlace).isNull());
    }
}

}  // namespace
