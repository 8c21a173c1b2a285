#pragma once
// Makes the item window the program's main window: the start-up entry
// opens it stand-alone, or modally for an internal call.

class FrmTarmenoSuper;

namespace VentanaArticulos {

// Installs the item window as the window of the start-up entry.
void instala();

// The stand-alone window while it is open (tests); nullptr otherwise.
FrmTarmenoSuper* actual();

}  // namespace VentanaArticulos
