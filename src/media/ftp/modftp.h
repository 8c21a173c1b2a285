#pragma once
// Free routines of the FTP client: file times, the lines of a folder
// listing (MLSD facts or the LIST form of Unix servers), name patterns.

#include <QDateTime>
#include <QString>
#include <optional>

namespace modFTP {

// A file time (100-nanosecond ticks since 1601-01-01 UTC) as a local
// date-time: local ticks / 10,000 ms, / 86,400,000 days since 1601-01-01,
// minus 109,205 days since 1899-12-30.  A time that cannot be converted
// shows its error number and gives 1899-12-30 00:00.
QDateTime ConvierteFileTime(qint64 fileTime);
// A UTC date-time as a file time.
qint64 FileTimeDesdeUtc(const QDateTime& utc);

// One entry of a listing, as the server described it.
struct EntradaListado {
    QString nombre;
    bool carpeta = false;
    bool soloLectura = false;
    qint64 tamano = 0;
    qint64 modificado = 0;   // file time; 0 when unknown
    qint64 creado = 0;
};
// A line of an MLSD reply ("type=file;size=3;modify=20240305102000; a.txt");
// nullopt for the folder itself, its parent and lines that are no entry.
std::optional<EntradaListado> LeeLineaMlsd(const QString& linea);
// A line of a Unix LIST reply ("-rw-r--r-- 1 u g 510 Mar  5 10:20 a.txt",
// the year in place of the time for older files); `hoy` decides the year of
// a date given with its time.  nullopt for "total n", "." and "..".
std::optional<EntradaListado> LeeLineaList(const QString& linea, const QDate& hoy);

// `patron` with "*" and "?" (without regard to case); "*.*" and "*" match
// every name.
bool CoincideNombre(const QString& nombre, const QString& patron);

}  // namespace modFTP
