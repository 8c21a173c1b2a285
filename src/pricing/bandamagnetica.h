#pragma once
// What the card-number field of the card data window makes of its text
// when the operator leaves it.  A card reader types the magnetic stripe
// like a keyboard: "%b" (either case), the card number, "&", the holder's
// name, "&" and the rest of the track.  A typed number is kept short.
//
// Neither a stripe text nor a card number is ever written to a log.

#include <QString>
#include <optional>

class BandaMagnetica {
public:
    struct Lectura {
        bool esBanda = false;   // the text starts with "%b" or "%B"
        // The stripe gave a card number: two characters or more before the
        // first "&".  Otherwise the field keeps the text as read.
        bool partida = false;
        QString numero;         // the card number
        // The holder's name, between the first and the second "&"; empty
        // when there is no second "&", so no further track data is kept.
        QString titular;
    };

    // The field's text (trimmed here) read as a stripe.
    static Lectura Lee(const QString& texto);

    // A typed card number (the field's text, trimmed here) longer than 10
    // characters comes back normalised and cut to its first 10; nullopt
    // when the field keeps what was typed.
    static std::optional<QString> NumeroTecleado(const QString& texto);
};
