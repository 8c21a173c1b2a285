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

// A statement of the shared module in the Oracle dialect when the main
// connection is an Oracle one; unchanged otherwise.
QString ConvierteSqlOracle(const QString& Sentencia);

extern QString gUsuarioLogeado;
extern QString gPasswordUsuario;
extern bool gConfidencialidad;
}  // namespace ModGlobal
