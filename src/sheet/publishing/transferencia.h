#pragma once
// The working texts of the picture transfer to the online store's site,
// kept for the whole run of the program: set by the publishing window's
// load and by its settings save, read by the transfers.

#include <QString>

namespace QOLMySQL {

inline QString gRutaImagenes;   // local folder of the pictures to send
inline QString gServidorFTP;    // the site's (FTP) server
inline QString gUsuarioFTP;
inline QString gPasswordFTP;

}  // namespace QOLMySQL
