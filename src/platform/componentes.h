#pragma once
// Program-wide platform objects, created on first use and released at the
// end of the session (liberar).  After liberar the next use creates a
// fresh object.

class Utilidades;
class Sistema;
class ArchivoIni;
class Reportes;

namespace Componentes {
Utilidades& util();
Sistema& sistema();
ArchivoIni& ini();
Reportes& reportes();
void liberar();
}  // namespace Componentes
