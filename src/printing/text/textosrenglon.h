#pragma once
// Texts of a voucher's item lines as the print rows carry them: the accent
// escapes of a formatted description made plain vowels, and the printed
// list of batch numbers of a line.

#include <QString>
#include <QStringList>

namespace ModGlobal {

// "\e1" "\e9" "\ed" "\f3" "\fa" (any case) become a, e, i, o, u, in that
// order; the result is written back into `texto` and returned.
QString QuitaEscapesRTF(QString& texto);

// Splits a "|"-separated list (a leading "|" ignored, each part trimmed)
// into `partes`, which always ends with one extra empty element: "A|B"
// gives A, B, "" and an empty list a single "".  `lista` is not changed.
void Cuenta_Series_Y_Lotes(const QString& lista, QStringList& partes);

// The batch numbers of `lotes` whose parallel entry in `series` reads as a
// positive amount, each followed by one blank ("" when none qualifies).
// Every character of code 255 is removed from the caller's `lotes` first.
// A failure goes to the data-access error dialog (retry, ignore, leave).
QString Cuenta_Series_Lotes(QString& lotes, QString& series);

}  // namespace ModGlobal
