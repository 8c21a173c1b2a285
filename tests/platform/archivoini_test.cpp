/*
 * Checks ArchivoIni against real files, comparing both the values it returns and the exact bytes
 * left on disk. LeeIni and GrabaIni take file, section and key on each call, so one object serves
 * several files and spellings. The read test prepares its file with escribe, while the write tests
 * go through GrabaIni and then look at the raw bytes with contenido, which does no decoding.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/archivoini.h"
#include "platform/sistema.h"
#include "testsupport.h"

namespace {
// A file that cannot be opened gives the same empty array as an empty file, so only a comparison
// with non-empty bytes proves that it exists.
QByteArray contenido(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
// ASSERT_TRUE needs a void function and leaves only this helper: after a failed open the calling
// test still runs on.
void escribe(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}
}  // namespace

TEST(ArchivoIni, ReadsWithoutRegardToCaseFromTheStationFolder)
{
    // The bare names passed to LeeIni are looked up in this folder, and none of them has the exact
    // spelling used here.
    const QString path = QDir(Sistema::CarpetaPrograma()).filePath("KESTRUM.ini");
    // The literal is split after \xF1 because a hex escape swallows all hex digits that follow,
    // and the next letter, a, is one.
    escribe(path,
            "; comentario\r\n"
            "[PC1|JUAN BaseDeDatos]\r\n"
            "Servidor = srv1 \r\n"
            "DbName=\"Demo Pe\xF1" "a\"\r\n"
            "Vacio=\r\n"
            "\r\n"
            "[Otra]\r\n"
            "Servidor=srv2\r\n");
    ArchivoIni ini;
    EXPECT_EQ(ini.LeeIni("Kestrum.INI", "pc1|juan basededatos", "SERVIDOR", "x"), "srv1");
    EXPECT_EQ(ini.LeeIni("kestrum.ini", "PC1|JUAN BaseDeDatos", "dbname"),
              QString::fromUtf8("Demo Peña"));
    EXPECT_EQ(ini.LeeIni("Kestrum.INI", "otra", "servidor"), "srv2");
    // A key present with no value gives the empty text; the default is only for a missing key,
    // section or file.
    EXPECT_EQ(ini.LeeIni("Kestrum.INI", "PC1|JUAN BaseDeDatos", "Vacio", "def"), "");
    EXPECT_EQ(ini.LeeIni("Kestrum.INI", "Otra", "Falta", "def"), "def");
    EXPECT_EQ(ini.LeeIni("Kestrum.INI", "NoHay", "Servidor", "def"), "def");
    EXPECT_EQ(ini.LeeIni("NoExiste.INI", "Otra", "Servidor", "def"), "def");
    QFile::remove(path);
}

TEST(ArchivoIni, WritingKeepsOtherLinesAndRoundTripsCp1252)
{
    const QDir dir(testsupport::scratchDir("ini"));
    const QString path = dir.filePath("Prueba.INI");
    escribe(path,
            "; cabecera \xE1\r\n"
            "[Datos]\r\n"
            "Clave=viejo\r\n"
            "; nota de la clave\r\n"
            "Otra=1\r\n"
            "\r\n"
            "[Resto]\r\n"
            "X=2\r\n");
    ArchivoIni ini;
    // Given with backslashes and another case: the existing file is used.
    const QString nombre = dir.path() + "\\prueba.ini";
    ASSERT_TRUE(ini.GrabaIni(nombre, "DATOS", "clave", QString::fromUtf8("año ñandú")));
    // A new key goes after the last written line of its section, before the blank line that
    // separates the next one.
    ASSERT_TRUE(ini.GrabaIni(nombre, "datos", "Nueva", QString::fromUtf8("más")));
    ASSERT_TRUE(ini.GrabaIni(nombre, "Agregada", "K", "v"));
    EXPECT_EQ(contenido(path),
              QByteArray("; cabecera \xE1\r\n"
                         "[Datos]\r\n"
                         "clave=a\xF1o \xF1" "and\xFA\r\n"
                         "; nota de la clave\r\n"
                         "Otra=1\r\n"
                         "Nueva=m\xE1s\r\n"
                         "\r\n"
                         "[Resto]\r\n"
                         "X=2\r\n"
                         "\r\n"
                         "[Agregada]\r\n"
                         "K=v\r\n"));
    EXPECT_EQ(ini.LeeIni(nombre, "Datos", "CLAVE"), QString::fromUtf8("año ñandú"));
    EXPECT_EQ(ini.LeeIni(path, "DATOS", "nueva"), QString::fromUtf8("más"));
    // Neither a second file under the other spelling nor a temporary one may remain.
    EXPECT_EQ(QDir(dir).entryList(QDir::Files), QStringList{"Prueba.INI"});

    // A line break would break the file: refused, file unchanged.
    const QByteArray antes = contenido(path);
    EXPECT_FALSE(ini.GrabaIni(path, "Datos", "Clave", "a\r\n[Inyectada]"));
    // Written out, this would be a=b=x, which cannot be told from key a with value b=x.
    EXPECT_FALSE(ini.GrabaIni(path, "Datos", "a=b", "x"));
    EXPECT_EQ(contenido(path), antes);
}

TEST(ArchivoIni, CreatesAMissingFile)
{
    ArchivoIni ini;
    const QString path = QDir(testsupport::scratchDir("ininuevo")).filePath("Nuevo.INI");
    ASSERT_TRUE(ini.GrabaIni(path, "S", "k", "v"));
    EXPECT_EQ(contenido(path), QByteArray("[S]\r\nk=v\r\n"));
    EXPECT_EQ(ini.LeeIni(path, "s", "K"), "v");
}
