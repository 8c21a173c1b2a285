#pragma once
// src/core: configuration, errors, helpers, item code resolution, stock
// helpers and supplier cost lists.
//
// Program-wide values of the shared module, set at start-up and read by the
// helpers and windows.

#include <QString>

// gUtilizarFechaDia lives with the server clock that consults it.
#include "data/modglobal_fecha.h"

namespace ModGlobal {
// Number of decimals of amounts ("CantidadDecimales"); a single blank when
// the setting is missing.  Read by FmtMoneda in mode -1.
inline QString gCantidadDecimales;

// Most-used settings, copied from the configuration table by CfgMasUsadas.
inline bool gMostrarStockEnConsultas = false;
inline QString gTituloClientes;
inline QString gTituloProveedores;
inline bool gExigeClaveConsultaLike = false;
inline bool gUsaMultilesMonedas = false;
inline QString gUNegocio;              // business unit of the logged user ("   1")
inline QString gUnidadM3;
inline QString gUnidadBL;
inline QString gUnidadKG;
inline bool gRazonSocialPorUneg = false;
inline bool gValidaCodigoBarra = false;
inline long gCFondo = 16777215;        // back colour of a focused entry field
inline long gCLetra = 0;               // text colour of a focused entry field
inline bool gMaderera = false;
inline bool gAsignaLoteIng = false;
inline bool gAsignaLoteIngOP = false;
inline short gCondIvaEmpresa = 0;
inline QString gCondIvaTexto;
inline QString gParametroAdicional;

// Session values the shared window routines read: the cash register of the
// session ("@Caja") and the station's flat-toolbar setting.
inline QString gCaja = QStringLiteral("1");
inline int gFlatToolbars = 1;

// Executable name of the running program, in capitals, as the suite's
// programs compare it (the configuration cache and the sales-side settings
// depend on it): Programa::nombreEjecutable() unless replaced.
QString NombreEjecutable();
// Replaces the name above (empty: the program's own name again; tests).
void setNombreEjecutable(const QString& nombre);
}  // namespace ModGlobal
