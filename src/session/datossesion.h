#pragma once
// What the launcher and the central service client take from the running
// session: the main connection and the logged-in user.

#include <QString>

struct DatosSesion {
    QString servidor;          // gServidor of the main connection
    QString dbName;            // gDBName
    QString usuarioSql;        // gUsuario
    QString passwordSql;       // gUserPassWord
    QString usuarioLogeado;    // ModGlobal.gUsuarioLogeado
    QString passwordUsuario;   // ModGlobal.gPasswordUsuario
    QString caja = QStringLiteral("1");
};

namespace Sesion {
// The current session's values, read from ModGlobal::gDB() and the session
// variables of ModGlobal at the moment of the call.
DatosSesion Datos();
}  // namespace Sesion
