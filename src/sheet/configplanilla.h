#pragma once
// The settings and the mode the spreadsheet window reads when it opens.
// No window here.

#include <QString>
#include <array>

#include "item/configventanaarticulo.h"   // LectorCfg

struct ConfigPlanilla {
    // Display name of each price class: the setting as stored when it is
    // not blank, else "Clase n".
    std::array<QString, 8> NomClase;
    QString ClasePrecioListaProv;   // trimmed
    QString Retail;                 // trimmed ("SI": retail configuration)
    QString ClasePrecioVenta;       // trimmed
    bool ConIva = false;            // sale prices include VAT
    short Decimales = 0;            // decimals of item prices, halves to the even neighbour
    std::array<QString, 4> StkNivel;   // stock levels of the row colours, as stored
    // The retail notice shows when "Retail" is "SI" as stored (a trailing
    // blank hides it), any case.
    bool AvisoRetail = false;

    static ConfigPlanilla lee(const LectorCfg& cfg = LectorCfgDatos());
};

// The window's mode, from the additional start parameter (any case, not
// trimmed): "CBAR" barcodes only, "BORRADOR" price drafts, anything else
// the normal mode.
struct ModoPlanilla {
    bool soloCodigosBarra = false;
    bool borrador = false;
    static ModoPlanilla de(const QString& parametroAdicional);
};
