#pragma once
// src/sheet/aumentos: the mass increase: its windows, rules and run.
//
// The mass increase as the windows call it: one percentage on one target
// (a sale list, a linked list or a cost component) for the given items,
// after the operator's confirmation, with its progress on the window's
// picture box.  The run itself is AumentoPrecios.

#include <functional>
#include <QString>
#include <QVariant>
#include <vector>

#include "sheet/aumentos/costonuevo.h"

class CuadroImagen;

namespace modAplicarAumento {

// Program-wide: a Yes to the question sets it; only the mass increase
// window's "&Aplicar aumento" clears it.
inline bool gAumentoConfirmado = false;

// How a call ended.
enum class FinAumento { Terminado, Declinado, Cancelado, Fallido, SinPorcentaje };

// What a run that ended changed: the rows (or items) raised, and the
// selected items it found deleted at another station.
struct Resumen {
    int aumentadas = 0;
    int ausentes = 0;
};

// Runs one target.  `lista` becomes empty for a cost component ("P01" to
// "P03").  A failure rolls back and shows the error dialog (Retry runs the
// call again); items left out for a sale price at 0 or below are named in
// one message after the commit and handed back in `rechazos`;
// `antesDelAviso` hears what the call wrote before that message shows (the
// window's status line then tells it).
FinAumento ProcesoPirncipal(double& porcentaje, QString& articulos, CuadroImagen* PicMsg, QString& lista,
                            const QVariant& sobreMarkup, QString& listaDestino,
                            std::vector<Rechazo>* rechazos = nullptr, Resumen* resumen = nullptr,
                            const std::function<void(const Resumen&)>& antesDelAviso = {});

// Asks the running call to stop (the window's Esc); it then rolls back.
// False withdraws a request that no call will spend.
void CancelaAumento(bool cancelar = true);

}  // namespace modAplicarAumento
