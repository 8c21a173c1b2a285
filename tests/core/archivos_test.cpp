/*
 * Exercises the file helpers of ModGlobal on real files: the tests for existence and opening, the
 * bounded copy and the completion of paths. The tests that touch files work in a scratch folder
 * with its own name, build the inputs there with the small writers below and read the results back
 * from disk, so a copy is judged by the bytes it left and not just by its return value. The path
 * test creates nothing and compares strings against the program folder.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QRandomGenerator>

#include <sys/stat.h>

#include "core/modglobal_archivos.h"
#include "platform/sistema.h"
#include "testsupport.h"

using namespace ModGlobal;

namespace {
// Random content makes a lost, repeated or displaced block show up in the comparison, which a
// constant fill would hide.
QByteArray bytes(int n)
{
    QByteArray b(n, Qt::Uninitialized);
    for (int i = 0; i < n; ++i)
        b[i] = char(QRandomGenerator::global()->bounded(256));
    return b;
}
// ASSERT_TRUE needs a function returning void, and on failure it leaves this helper, not the
// calling test. The data is flushed when f is destroyed, so the file is complete on return.
void write(const QString& path, const QByteArray& data)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(data);
}
// The marker keeps a file that can't be opened apart from an empty one; without it the copy of
// size 0 would pass with no destination at all.
QByteArray read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}
}  // namespace

TEST(Archivos, ExisteArchivoAndPuedeAbrirArchivo)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("existe")));
    const QString f = d.filePath(QStringLiteral("uno.txt"));
    write(f, "x");
    EXPECT_TRUE(ExisteArchivo(f));
    // ExisteArchivo accepts a path wrapped in double quotes, while PuedeAbrirArchivo takes the
    // quotes as part of the name and fails.
    EXPECT_TRUE(ExisteArchivo(u'"' + f + u'"'));
    EXPECT_TRUE(PuedeAbrirArchivo(f));
    EXPECT_FALSE(PuedeAbrirArchivo(u'"' + f + u'"'));
    EXPECT_FALSE(ExisteArchivo(d.filePath(QStringLiteral("no.txt"))));
    EXPECT_FALSE(ExisteArchivo(d.path()));   // a folder
    EXPECT_FALSE(ExisteArchivo(QString()));
    EXPECT_FALSE(PuedeAbrirArchivo(QString()));
    // A FIFO named as a file (a report file, a picture) is none, and the
    // test does not wait for a writer.
    const QString fifo = d.filePath(QStringLiteral("cola.rpt"));
    // mkfifo fails if the name exists, so a pipe left by an earlier run has to go first.
    QFile::remove(fifo);
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    EXPECT_FALSE(ExisteArchivo(fifo));
    EXPECT_FALSE(CopiaArchivo(fifo, d.filePath(QStringLiteral("copia.rpt"))));
}

TEST(Archivos, CopiaArchivoCopiesExactBytes)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("copia")));
    for (int size : {0, 1, 16384, 32768, 40000, 200001}) {
        const QString src = d.filePath(QStringLiteral("src%1.bin").arg(size));
        const QString dst = d.filePath(QStringLiteral("dst%1.bin").arg(size));
        const QByteArray data = bytes(size);
        write(src, data);
        // These 44 bytes are longer than the sources of 0 and 1 bytes, so those two sizes prove
        // that the old tail is gone after the copy.
        write(dst, "old content that is longer than some sources");
        EXPECT_TRUE(CopiaArchivo(src, dst)) << size;
        EXPECT_EQ(read(dst), data) << size;
    }
}

TEST(Archivos, FailedCopyLeavesTheDestinationAsItWas)
{
    const QDir d(testsupport::scratchDir(QStringLiteral("copiafalla")));
    const QString src = d.filePath(QStringLiteral("src.bin"));
    const QString dst = d.filePath(QStringLiteral("dst.bin"));
    write(src, "data");
    write(dst, "keep me");
    EXPECT_FALSE(CopiaArchivo(d.filePath(QStringLiteral("missing.bin")), dst));
    EXPECT_FALSE(CopiaArchivo(u'"' + src + u'"', dst));   // passes the test, fails to open
    EXPECT_EQ(read(dst), QByteArray("keep me"));
    // The copy fails when the destination folder does not exist, and it does not create that
    // folder.
    EXPECT_FALSE(CopiaArchivo(src, d.filePath(QStringLiteral("nofolder/dst.bin"))));
    EXPECT_FALSE(QFile::exists(d.filePath(QStringLiteral("nofolder"))));

    // 512 MiB or more is refused before the destination is touched (sparse file).
    const QString huge = d.filePath(QStringLiteral("huge.bin"));
    {
        // The inner block closes the file before the copy opens it; one byte past kMaxCopia is
        // enough to be refused.
        QFile f(huge);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(kMaxCopia + 1));
    }
    EXPECT_FALSE(CopiaArchivo(huge, dst));
    EXPECT_EQ(read(dst), QByteArray("keep me"));
    QFile::remove(huge);
}

TEST(Archivos, RutaCompleta)
{
    const QString prog = Sistema::CarpetaPrograma();
    EXPECT_EQ(prog, QDir(testsupport::stationDir()).absolutePath());
    struct C { QString in; QString out; };
    // A relative name is put under the program folder, and a name without a "." counts as a folder
    // and gets a closing separator in its own style: "C:\datos" ends in a backslash, "/srv/datos"
    // in a slash. The leading dot of ".config" does not make it a file, and "ab" gives an empty
    // string.
    const C cases[] = {
        {QStringLiteral("ab"), QString()},
        {QStringLiteral("Imagenes"), prog + QStringLiteral("/Imagenes/")},
        {QStringLiteral("Imagenes/"), prog + QStringLiteral("/Imagenes/")},
        {QStringLiteral("reporte.rpt"), prog + QStringLiteral("/reporte.rpt")},
        {QStringLiteral(".config"), prog + QStringLiteral("/.config/")},
        {QStringLiteral("\\\\srv\\share\\a.txt"), QStringLiteral("\\\\srv\\share\\a.txt")},
        {QStringLiteral("C:\\datos\\a.txt"), QStringLiteral("C:\\datos\\a.txt")},
        {QStringLiteral("C:\\datos"), QStringLiteral("C:\\datos\\")},
        {QStringLiteral("/srv/datos"), QStringLiteral("/srv/datos/")},
        {QStringLiteral("/srv/v1.2/datos"), QStringLiteral("/srv/v1.2/datos")},   // a "." makes it a file
        {QStringLiteral("C:\\v1.2\\datos"), QStringLiteral("C:\\v1.2\\datos")},
    };
    for (const C& c : cases)
        EXPECT_EQ(RutaCompleta(c.in), c.out) << c.in.toStdString();
}
