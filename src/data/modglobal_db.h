#pragma once
// The program-wide data-access objects and the session values the
// data-access class consults.

#include <QString>

class DB_Dll;

namespace ModGlobal {
DB_Dll& gDB();          // the suite's database
DB_Dll& gDBVL();        // the statistics database
DB_Dll& gDBRemota();    // the company-group or a point-of-sale database
DB_Dll& gDB2();         // used by the look-up window to close its recordset
// Releases every data-access object (session end).
void liberarConexiones();

extern QString gUsuarioLogeado;
extern QString gPasswordUsuario;
extern bool gConfidencialidad;
}  // namespace ModGlobal
