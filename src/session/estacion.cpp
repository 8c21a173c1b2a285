#include "session/estacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace {
QString& carpetaProgramas()
{
    static QString s;
    return s;
}

// Code points of bytes 0x80..0x9F in Windows-1252 (0 = undefined).
constexpr char16_t kAlto[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
    0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};
}  // namespace

namespace Estacion {

QString Carpeta()
{
    QString dir = qEnvironmentVariable("ARTICULOS_HOME");
    if (dir.trimmed().isEmpty())
        dir = QDir::home().filePath(QStringLiteral(".articulos"));
    QDir().mkpath(dir);
    return QDir::cleanPath(dir);
}

QString CarpetaProgramas()
{
    if (!carpetaProgramas().isEmpty())
        return carpetaProgramas();
    return QCoreApplication::applicationDirPath();
}

void setCarpetaProgramas(const QString& carpeta) { carpetaProgramas() = carpeta; }

QString ArchivoEn(const QString& carpeta, const QString& nombre)
{
    QDir dir(carpeta);
    if (QFileInfo::exists(dir.filePath(nombre)))
        return dir.filePath(nombre);
    const QStringList files = dir.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& f : files)
        if (f.compare(nombre, Qt::CaseInsensitive) == 0)
            return dir.filePath(f);
    return dir.filePath(nombre);
}

QString DesdeAnsi(const QByteArray& bytes)
{
    QString out;
    out.reserve(bytes.size());
    for (const char ch : bytes) {
        const auto b = static_cast<unsigned char>(ch);
        if (b >= 0x80 && b <= 0x9F && kAlto[b - 0x80] != 0)
            out.append(QChar(kAlto[b - 0x80]));
        else
            out.append(QChar(char16_t(b)));
    }
    return out;
}

QByteArray HaciaAnsi(const QString& texto)
{
    QByteArray out;
    out.reserve(texto.size());
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
            out.append(char(u));
            continue;
        }
        char b = '?';
        for (int i = 0; i < 32; ++i)
            if (kAlto[i] == u && u != 0) {
                b = char(0x80 + i);
                break;
            }
        out.append(b);
    }
    return out;
}

}  // namespace Estacion
