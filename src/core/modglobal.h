#pragma once
// Program-wide values of the shared module, set at start-up and read by the
// helpers and windows.

#include <QString>

namespace ModGlobal {
// Number of decimals of amounts ("CantidadDecimales"); a single blank when
// the setting is missing.  Read by FmtMoneda in mode -1.
inline QString gCantidadDecimales;
}  // namespace ModGlobal
