#pragma once
// Makes the item card the window of the start-up entry: opened stand-alone
// by the program articulos-ficha, or modally for an internal call.  Draft
// mode comes from the additional parameter "BORRADOR" (any case).

#include <QString>

class frmTarmeno;

namespace FichaArticulos {

// Installs the item card on the window hook of the start-up entry.
void instala();

// The stand-alone card while it is open; nullptr otherwise.
frmTarmeno* actual();

// The additional parameter asks for draft mode.
bool esBorrador(const QString& parametroAdicional);

}  // namespace FichaArticulos
