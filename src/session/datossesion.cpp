/*
 * Copies the connection and user values into a plain struct, so a result already handed out does
 * not follow later changes of the session.
 */
#include "session/datossesion.h"

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "session/modglobal_sesion.h"

namespace Sesion {
DatosSesion Datos()
{
    const DB_Dll& db = ModGlobal::gDB();
    DatosSesion s;
    s.servidor = db.gServidor;
    s.dbName = db.gDBName;
    s.usuarioSql = db.gUsuario;
    s.passwordSql = db.gUserPassWord;
    s.usuarioLogeado = ModGlobal::gUsuarioLogeado;
    s.passwordUsuario = ModGlobal::gPasswordUsuario;
    s.caja = ModGlobal::gCaja;
    return s;
}
}  // namespace Sesion
