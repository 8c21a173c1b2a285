#pragma once
// How the demo stores its users' passwords: the same form the login check reads.
#include <QString>
namespace Claves {
QString guardaClaveDemo(const QString& clave);
}
