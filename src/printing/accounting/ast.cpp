/*
 * Keeps the widths of the family levels, their total and the positions where they end in
 * file-level state, filled by two loaders that each read the settings for themselves. The parent
 * look-up compares a code's length with the stored ends alone, so CalculaFinNiveles has to run
 * before it.
 */
#include "printing/accounting/ast.h"

#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "platform/vbconv.h"

namespace ast {

namespace {

std::array<int16_t, 6> gAnchos{};
int16_t gTotal = 0;
std::array<int16_t, 6> gFines{};

double valorNivel(int nivel)
{
    return Vb::Val(ModGlobal::Cfg(QStringLiteral("FLIA_NIVEL") + QString::number(nivel)));
}

}  // namespace

void CargaNivelesFamilia()
{
    int32_t total = 0;
    for (int k = 0; k < 6; ++k) {
        gAnchos[k] = Vb::CInt(valorNivel(k + 1));
        total += gAnchos[k];
        if (total < INT16_MIN || total > INT16_MAX)
            throw std::overflow_error("Desbordamiento");
    }
    gTotal = int16_t(total);
}

void CalculaFinNiveles()
{
    gFines[0] = Vb::CInt(valorNivel(1));
    // Rounding follows the addition: settings 3 and 2.5 end level 2 at 6 (5.5 to even), though the
    // rounded widths 3 and 2 total 5.
    for (int k = 1; k < 6; ++k)
        gFines[k] = Vb::CInt(valorNivel(k + 1) + gFines[k - 1]);
}

QString ObtieneFamiliaPadre(const QString& familia)
{
    const qsizetype largo = familia.size();
    if (largo == gFines[0])
        return QString();
    // Levels of width 0 repeat the previous end, so the first match counts: with ends 2, 4, 4 a
    // 4-character code yields its first 2 characters.
    for (int k = 1; k < 6; ++k) {
        if (largo == gFines[k])
            return familia.left(gFines[k - 1]);
    }
    return QString();
}

const std::array<int16_t, 6>& AnchosNiveles() { return gAnchos; }
int16_t TotalNiveles() { return gTotal; }
const std::array<int16_t, 6>& FinesNiveles() { return gFines; }

}  // namespace ast
