#pragma once
// Windows-1252, the encoding of the suite's text files (INI, BASES.TXT,
// exports, logs).  Lines end in CR LF.
//
// Decoding maps every byte; the five bytes that Windows-1252 leaves
// undefined (0x81, 0x8D, 0x8F, 0x90, 0x9D) decode to the C1 control of the
// same value, as Windows does, and encode back to themselves.  Encoding
// writes '?' for a character that Windows-1252 cannot hold.

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace Cp1252 {

QString decode(const QByteArray& bytes);
QByteArray encode(const QString& text);
// True when every character of the text has a Windows-1252 byte.
bool canEncode(const QString& text);

// Whole file, decoded as is (line ends kept).  False when it cannot be read
// or is not a regular file.
bool readFile(const QString& path, QString* text);
// Lines of the file, split at CR LF, LF or CR; a last line end adds no
// empty line.  False when the file cannot be read.
bool readLines(const QString& path, QStringList* lines);
// Replaces the file at once (written aside and renamed, so a failure
// leaves the old file whole).
bool writeFile(const QString& path, const QString& text);
// Each line followed by CR LF.
bool writeLines(const QString& path, const QStringList& lines);
// Appends one line and CR LF, creating the file (0600) when missing.  Only
// a regular file is written: never through a symbolic link, never blocking
// on a FIFO (the program may run as root; logs live in shared folders).
bool appendLine(const QString& path, const QString& line);

}  // namespace Cp1252
