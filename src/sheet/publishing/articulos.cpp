#include "sheet/publishing/qolmysql.h"

namespace QOLMySQL {

// The items' rows (V_TARMENO) do not go to the store yet.
void EnviaArticulos(Subida& s) { Q_UNUSED(s); }

}  // namespace QOLMySQL
