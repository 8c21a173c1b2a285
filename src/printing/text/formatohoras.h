#pragma once
// Minutes as the hour text of printed task lines: hours and minutes joined
// by the configured separator ("SeparadorHora", ":" when blank), or hours
// with two decimals when the separator is a point.

#include <QString>
#include <QVariant>
#include <cstdint>

namespace ModGlobal {

// `minutos`: a number or a regional number text; no value (an invalid
// QVariant) counts as 0.  A null value or a text that is not a number
// throws (std::invalid_argument), a value out of range std::overflow_error.
// The hours-and-minutes form rounds the minutes half to even, stores the
// whole hours and the remaining minutes in `horas` and `resto` (both keep
// the sign) and writes each with at least two digits ("01:30", "-01:-30",
// "100:00").  The point form writes minutes / 60 with two decimals and no
// leading zero (".50", "1.51") and leaves `horas` and `resto` alone.
// `fuerzaDosPuntos` makes the separator ":" whatever the configuration.
QString FormatoHoras(const QVariant& minutos, int32_t& horas, int32_t& resto, bool fuerzaDosPuntos = false);

}  // namespace ModGlobal
