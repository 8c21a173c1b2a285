#include "sheet/publishing/qolmysql.h"

namespace QOLMySQL {

// The sale lists' prices (V_MA_PRECIOS) do not go to the store yet.
void EnviaPrecios(Subida& s) { Q_UNUSED(s); }

}  // namespace QOLMySQL
