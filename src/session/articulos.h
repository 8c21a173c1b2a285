#pragma once
// src/session: start-up, login and session.
//
// Start-up entry of the program and internal calls of the item window.

#include <QString>

#include "pricing/articulos_precios.h"   // gRedondeo, gDecimales

namespace Articulos {

extern bool gLlamadaInterna;
extern bool gBorrador;
extern bool gLlamadaPrecios;
extern QString gCod;

// What every program of the suite built here installs before it connects:
// the common module's services, the reconnect window and the look-ups'
// launcher of sibling programs.
void InstalaServicios();

// Stand-alone: connects, logs in, reads the price rounding settings and
// shows the item window without waiting.  Internal call (the flags preset
// by a caller in this process): shows the item window modally for gCod on
// the caller's session and returns when it closes.  An internal call asked
// for on the command line of a new process is refused: the program ends
// with a message, since such a process holds no session.
void Main();
// The same with the parameter string given (empty: the process command line).
void Main(const QString& lineaComando);

}  // namespace Articulos
