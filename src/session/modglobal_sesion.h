#pragma once
// The start of a session: connection, user check and access row, and its
// end.  Session values live here; the main connection is ModGlobal::gDB().

#include <QString>

// The colours, the additional parameter and the settings read at start-up.
#include "core/modglobal.h"

namespace ModGlobal {

extern QString gEstacion;             // computer|WINDOWS USER, at most 50 characters
extern QString gMenu;
extern QString gDSN;
extern bool gEsAdministrador;
extern int gTimeOut;                  // command time-out of the main connection (seconds)
extern int gIdControlAcceso;          // ID of this session's Control_Acceso row (0: none)

// Whole start of a session.  Returns only with a connected, logged-in
// session; every other outcome ends the program (Programa::Terminar).
void VerificaConexion(bool ultimoValor, const QString& lineaComando, QString& cadenaConexion,
                      long cursor);

// User and password check against TA_USUARIOS (stored hashed; a value of
// the old reversible encoding is accepted once and replaced by its hash).
// A user named like the database is checked like any other.
bool UsuarioValido(const QString& usuario, const QString& clave);

// Station key: computer name and Windows user in capitals, cut to 50.
QString ClaveEstacion(const QString& pc, const QString& usuarioWindows);
// Section of Kestrum.INI with the station's last connection.
QString SeccionEstacion(const QString& pc, const QString& usuarioWindows);

// Process name under which the menu knows a program ("V_TARMENO2" ->
// "V_TARMENO"); any other name is its own.
QString NombreProceso(const QString& programa);

// Access row of this session (Control_Acceso), exit time, session end.
void RegistraIngresoTarea(const QString& formulario);
void RegistraEgreso();
void FinDeSesion();

// Date and time as the program writes them into the database.
QString AhoraSql();

}  // namespace ModGlobal
