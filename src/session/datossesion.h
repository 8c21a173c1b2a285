#pragma once
// What the launcher and the central service client take from the running
// session: the main connection and the logged-in user.

#include <QString>
#include <functional>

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
// The current session's values.  The start-up installs the provider.
DatosSesion Datos();
void setProveedor(std::function<DatosSesion()> proveedor);
}  // namespace Sesion
