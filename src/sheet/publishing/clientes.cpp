#include "sheet/publishing/qolmysql.h"

namespace QOLMySQL {

// The clients' rows (Vt_Clientes) do not go to the store yet.
void EnviaClientes(Subida& s) { Q_UNUSED(s); }

}  // namespace QOLMySQL
