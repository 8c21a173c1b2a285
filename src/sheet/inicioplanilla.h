#pragma once
// The start of the spreadsheet program (articulos-planilla): the suite's
// services installed, then the window "Planilla Edición de Articulos",
// which connects and logs in with the program's own parameter string, shown
// maximised.  Closing the window ends the program.

class Frm_PlanillaEdt;

namespace InicioPlanilla {

// Opens the window and returns it (its opening may end the program
// instead: a log-in given up).
Frm_PlanillaEdt* Main();

// The window while it is open; nullptr otherwise.
Frm_PlanillaEdt* actual();

}  // namespace InicioPlanilla
