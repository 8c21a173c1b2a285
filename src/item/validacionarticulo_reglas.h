#pragma once
// What the rule files of the item validation share: the text comparison and the messages of more than one rule.

#include <QString>

namespace ReglasValidacion {

inline bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

inline const QString kFaltaCodigo = QStringLiteral(" Debe informar el Codigo!");
inline const QString kNoNumerico = QStringLiteral("Debe ingresar un valor numérico!!!");

}  // namespace ReglasValidacion
