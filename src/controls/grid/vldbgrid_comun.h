#pragma once
// What the paged grid's files share: the case rule of its comparisons and two of its texts.

#include <QString>

namespace VlDbGridComun {
constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
inline const QString kPlaceholder = QStringLiteral("Ingrese el texto a buscar...");
inline const QString kAviso = QStringLiteral("Aviso al Usuario");
}  // namespace VlDbGridComun
