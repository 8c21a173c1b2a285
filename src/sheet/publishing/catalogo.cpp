#include "sheet/publishing/qolmysql.h"

namespace QOLMySQL {

// The account's row and the catalogue's rows do not go to the store yet.
void EnviaCatalogo(Subida& s) { Q_UNUSED(s); }

}  // namespace QOLMySQL
