#pragma once
// What the rule files of the item validation share: the text comparison and the messages of more than one rule.

#include <QString>

namespace ReglasValidacion {

inline bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

inline const QString kFaltaCodigo = QStringLiteral(" Debe informar el Codigo!");
inline const QString kNoNumerico = QStringLiteral("Debe ingresar un valor numérico!!!");
// A discount date emptied in draft mode over one the item has: the draft
// carries only the dates typed.
inline const QString kFechaVaciaEnBorrador = QStringLiteral(
    "El borrador no puede llevar una fecha de bonificacion vacia: al aplicarlo el articulo conservaria la fecha "
    "que tiene. Escriba la fecha que corresponda, o vacie la fecha fuera del modo borrador.");

}  // namespace ReglasValidacion
