/*
 * Checks the conversion between Windows-1252 bytes and QString, first in memory and then through
 * files. The file test writes with writeLines and appendLine, compares the raw bytes once, and
 * reads back with readLines, so an error shared by writer and reader would still show.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "platform/cp1252.h"
#include "testsupport.h"

TEST(Cp1252, DecodesEveryByteAndEncodesBack)
{
    QByteArray all;
    for (int b = 0; b < 256; ++b)
        all.append(char(b));
    const QString text = Cp1252::decode(all);
    // One character per byte lets the checks below use the byte value as the position in the text.
    ASSERT_EQ(text.size(), 256);
    EXPECT_EQ(text[0x80], QChar(0x20AC));   // euro
    EXPECT_EQ(text[0x92], QChar(0x2019));
    EXPECT_EQ(text[0x9F], QChar(0x0178));
    EXPECT_EQ(text[0x81], QChar(0x0081));   // undefined byte keeps its value
    EXPECT_EQ(text[0xF1], QString::fromUtf8("ñ")[0]);
    EXPECT_EQ(Cp1252::encode(text), all);
}

TEST(Cp1252, UnmappableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("año €")), QByteArray("a\xF1o \x80"));
    // U+1F600 takes two QChars as a surrogate pair but must give a single question mark, so six
    // QChars become five bytes.
    EXPECT_EQ(Cp1252::encode(QString::fromUtf8("a\u4E2Db\U0001F600c")), QByteArray("a?b?c"));
    EXPECT_TRUE(Cp1252::canEncode(QString::fromUtf8("Peña Ñandú")));
    EXPECT_FALSE(Cp1252::canEncode(QString::fromUtf8("\u4E2D")));
}

TEST(Cp1252, FilesUseCrLfAndAppendDoesNotFollowLinks)
{
    const QDir dir(testsupport::scratchDir("cp1252"));
    const QString path = dir.filePath("texto.txt");
    // The empty line in the middle must survive the round trip.
    const QStringList lines{QString::fromUtf8("Peña"), QString(), QString::fromUtf8("acción €")};
    ASSERT_TRUE(Cp1252::writeLines(path, lines));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The last line ends in CR LF as well, yet readLines adds no empty line after it.
    EXPECT_EQ(f.readAll(), QByteArray("Pe\xF1" "a\r\n\r\nacci\xF3n \x80\r\n"));
    f.close();
    QStringList back;
    ASSERT_TRUE(Cp1252::readLines(path, &back));
    EXPECT_EQ(back, lines);

    ASSERT_TRUE(Cp1252::appendLine(path, QString::fromUtf8("más")));
    ASSERT_TRUE(Cp1252::readLines(path, &back));
    EXPECT_EQ(back.last(), QString::fromUtf8("más"));

    // Mixed line ends read as lines too.
    QFile m(dir.filePath("mixto.txt"));
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    // LF, CR and CR LF each end one line, and the last line counts without any ending.
    m.write("a\nb\rc\r\nd");
    m.close();
    ASSERT_TRUE(Cp1252::readLines(m.fileName(), &back));
    EXPECT_EQ(back, (QStringList{"a", "b", "c", "d"}));

    const QString target = dir.filePath("victima.txt");
    ASSERT_TRUE(Cp1252::writeLines(target, {"intacto"}));
    const QString link = dir.filePath("enlace.log");
    ASSERT_TRUE(QFile::link(target, link));
    EXPECT_FALSE(Cp1252::appendLine(link, "intruso"));
    ASSERT_TRUE(Cp1252::readLines(target, &back));
    EXPECT_EQ(back, QStringList{"intacto"});
    EXPECT_FALSE(Cp1252::readLines(dir.filePath("no-existe.txt"), &back));
}
