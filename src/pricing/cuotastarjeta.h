#pragma once
// The instalment plans of a credit card account and the checks of the
// card instalments window: which plan covers the instalments typed, the
// surcharge it carries and what may be charged to the card.
//
// A plan is a slot of two texts as the window shows them: its number of
// instalments and its surcharge percentage.  Amounts are exact; texts are
// read as the window's amount fields are (regional, 0 for no number).

#include <QList>
#include <QString>
#include <array>
#include <optional>

#include "platform/currency.h"

class CuotasTarjeta {
public:
    static constexpr int kPlanes = 24;

    struct Plan {
        QString cuotas;    // number of instalments, as text
        QString recargo;   // surcharge percentage, as text
    };
    std::array<Plan, kPlanes> planes;

    // Messages of the window's checks.
    static const QString kMayorACero;       // amount or instalments of 0 or less
    static const QString kSuperaTotal;      // amount above total plus surcharge
    static const QString kCuotasIncorrecto; // no plan covers the instalments

    // The plans of an account, fewest instalments first.  No plan at all
    // empties every slot; otherwise the first 24 fill the slots from the
    // first one and later slots keep what they held.
    void Carga(const QList<Plan>& filas);

    // Number of instalments of a text: read as an amount and rounded to a
    // whole number, halves to the even one (2.5 gives 2, 3.5 gives 4).
    // Throws std::overflow_error beyond 16-bit range.
    static int Cuotas(const QString& texto);
    // The first slot whose plan covers `cuotas` instalments (plans come
    // ordered, so the one with the fewest instalments that still covers
    // them); -1 when none.  An empty slot counts as 0 instalments.
    int Elige(int cuotas) const;
    // The surcharge percentage of a slot, read strictly: an empty or
    // unreadable text throws std::invalid_argument.
    Currency Porcentaje(int slot) const;

    // The amount the surcharge is computed on: the total, without the
    // perceptions when the setting says so.
    static Currency Base(Currency total, Currency percepciones, bool sinPercepciones);
    // The surcharge on `base` at `porcentaje`, formatted with the
    // configured decimals of amounts.
    static QString Recargo(Currency base, Currency porcentaje);
    // What is charged to the card: the whole total (perceptions included)
    // plus the surcharge text.
    static QString ImporteAPagar(Currency total, const QString& recargo);

    // The two refusals of an amount to pay: 0 or less, or above the total
    // plus the surcharge.  Empty when it may be charged.
    static QString RechazoImporte(Currency importe, Currency recargo, Currency total);

    struct ControlImporte {
        QString mensaje;                 // not empty: the amount is refused
        std::optional<QString> recargo;  // the new surcharge text, when it changes
    };
    // The check of the amount to pay when the operator leaves it.  An
    // amount below the total without perceptions plus the surcharge (both
    // rounded to 2 decimals) pays part of the document: the surcharge is
    // then computed on that amount, written unformatted.
    static ControlImporte ControlaImporte(Currency importe, Currency recargo, Currency total,
                                          Currency percepciones, Currency porcentaje);
};
