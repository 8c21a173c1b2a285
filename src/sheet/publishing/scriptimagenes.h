#pragma once
// "subir_imagenes_articulos.bat": a batch file for the shop's Windows
// computers that uploads a whole picture folder, and its sub-folder
// "thumbs4", to the picture FTP account with curl.  Its folder, account
// code and base id are the ones configured when it is written; its three
// arguments override them.  The program only writes it.

#include <QDate>
#include <QString>
#include <QStringList>

namespace ScriptImagenes {

inline constexpr const char* kNombreArchivo = "subir_imagenes_articulos.bat";

struct Datos {
    QString carpeta;    // the picture folder as resolved; one trailing separator is dropped
    QString cuenta;     // FTP_CODIGOCTA
    QString base;       // QUELTACORE_IDBASE
    QString servidor;   // the picture FTP account
    QString puerto;     // its port ("" or 21: the protocol's own)
    QString usuario;
    QString clave;
    QString programa;   // the running program's name without extension
    QDate fecha;        // the server's date
};

// An account code or base id as the script takes it: letters and digits
// only (the settings window refuses anything else).
bool CodigoValido(const QString& codigo);

// Why the values cannot go into the script (a code other than letters and
// digits, a host that is no host name, a user with ":", a line break or a
// character Windows-1252 lacks in any value, a quote in the folder, a port
// that is no port); empty
// when they can.
QString Rechazo(const Datos& d);

// The file's lines, without their line ends.  The values are written so
// that cmd expands and runs nothing of them, and the password goes to curl
// as --user, never into the address.
QStringList Lineas(const Datos& d);

// Replaces `ruta` with the lines, each ended by CR LF, in Windows-1252.  The
// file holds the FTP password: it is left readable by its owner only.
// False when it could not be written whole (the previous file stays).
bool Escribe(const QString& ruta, const QStringList& lineas);

}  // namespace ScriptImagenes
