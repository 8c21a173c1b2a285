#pragma once
// Family-code levels: a family code is the concatenation of up to six
// level segments, each of the width configured in "FLIA_NIVEL1" ..
// "FLIA_NIVEL6", so a parent's code is a prefix of its children's.
// The widths and the level ends are module state, 16-bit as the settings
// were always read; a value out of that range throws std::overflow_error.

#include <QString>
#include <array>
#include <cstdint>

namespace ast {

// Reads the six widths (leading number of the setting, halves to even;
// missing or not a number: 0) and their total.
void CargaNivelesFamilia();
// Reads the six settings again and stores where each level ends: end 1 is
// the first width, end k the setting of level k plus end k-1, rounded after
// the addition.
void CalculaFinNiveles();
// The parent family code: "" for a code of level 1 or one whose length is
// no level end; else the code cut to the end of the level below the first
// level whose end equals its length.  Needs CalculaFinNiveles.
QString ObtieneFamiliaPadre(const QString& familia);

// The loaded state (index 0 is level 1).
const std::array<int16_t, 6>& AnchosNiveles();
int16_t TotalNiveles();
const std::array<int16_t, 6>& FinesNiveles();

}  // namespace ast
