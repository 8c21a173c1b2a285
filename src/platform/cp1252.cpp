/*
 * Converts between QString and Windows-1252 bytes and builds the file operations on that pair.
 * readLines rests on readFile and so on decode; writeLines rests on writeFile and so on encode.
 * The reading functions touch the caller's text or list only once the file has been read, so a
 * false leaves it as it was. Replacing a file goes through QSaveFile, while appendLine writes
 * straight to a descriptor.
 */
#include "platform/cp1252.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include "platform/archivoseguro.h"

#include <fcntl.h>
#include <unistd.h>
#include <cerrno>

namespace {

// 0x80..0x9F; the undefined bytes map to the C1 control of the same value.
constexpr char16_t kHigh[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Gives the byte of one UTF-16 unit, or -1. U+20AC is found at position 0 and gives 0x80; U+0081
// gives 0x81; U+0080 is not in the table, its byte being taken, and gives -1.
int toByte(char16_t u)
{
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return u;
    for (int k = 0; k < 32; ++k)
        if (kHigh[k] == u)
            return 0x80 + k;
    return -1;
}

}  // namespace

namespace Cp1252 {

QString decode(const QByteArray& bytes)
{
    QString out;
    out.resize(bytes.size());
    QChar* d = out.data();
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // Plain char may be signed, and a negative value would miss the range test below.
        const uchar b = uchar(bytes[i]);
        d[i] = (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
    }
    return out;
}

QByteArray encode(const QString& text)
{
    QByteArray out;
    out.reserve(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        // The high half never has a byte, so skipping the low half leaves a single '?' for the
        // pair.
        if (c.isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;   // one character, one '?'
        const int b = toByte(c.unicode());
        out.append(b < 0 ? '?' : char(b));
    }
    return out;
}

bool canEncode(const QString& text)
{
    for (QChar c : text)
        if (toByte(c.unicode()) < 0)
            return false;
    return true;
}

bool readFile(const QString& path, QString* text)
{
    // Only a regular file: a FIFO in its place must not hang the program.
    QByteArray bytes;
    if (!ArchivoSeguro::leeTodo(path, &bytes))
        return false;
    *text = decode(bytes);
    return true;
}

bool readLines(const QString& path, QStringList* lines)
{
    QString text;
    if (!readFile(path, &text))
        return false;
    lines->clear();
    qsizetype start = 0;
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            lines->append(text.mid(start, i - start));
            // CR LF is one line end, not two: "a\r\n\r\nb" gives "a", "" and "b".
            if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    if (start < n)
        lines->append(text.mid(start));
    return true;
}

bool writeFile(const QString& path, const QString& text)
{
    // A station file the program creates is its owner's only; one that
    // exists keeps its permissions.
    const bool nuevo = !QFileInfo::exists(path);
    QSaveFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // Set on the file written aside before any content goes in; the rename in commit carries the
    // permissions to the final name.
    if (nuevo)
        f.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray bytes = encode(text);
    if (f.write(bytes) != bytes.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

bool writeLines(const QString& path, const QStringList& lines)
{
    QString text;
    for (const QString& l : lines) {
        text += l;
        text += QLatin1String("\r\n");
    }
    return writeFile(path, text);
}

bool appendLine(const QString& path, const QString& line)
{
    const int fd = ArchivoSeguro::abre(path, O_WRONLY | O_APPEND | O_CREAT);
    if (fd < 0)
        return false;
    // Text and line end share one buffer so that they normally go out in a single write, which
    // O_APPEND places at the end of the file.
    const QByteArray bytes = encode(line) + "\r\n";
    const char* p = bytes.constData();
    qsizetype left = bytes.size();
    bool ok = true;
    while (left > 0) {
        // write may take fewer bytes than asked, so the pointer and the rest advance by what it
        // took. An interrupted call is repeated; after any other error, part of the line may
        // already be in the file.
        const ssize_t w = ::write(fd, p, size_t(left));
        if (w < 0) {
            if (errno == EINTR)
                continue;
            ok = false;
            break;
        }
        p += w;
        left -= w;
    }
    ::close(fd);
    return ok;
}

}  // namespace Cp1252
