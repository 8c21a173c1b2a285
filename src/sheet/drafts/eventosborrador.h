#pragma once
// The drafts window's template commands and the geometry of its grid and
// row marker, without a window.  Sizes in twips (15 a pixel).

#include <QString>
#include <functional>
#include <optional>

namespace EventosBorrador {

// The template routines a command runs, each on the name in the window's
// template box.
struct Rutinas {
    std::function<void()> aplicar;
    std::function<void()> nueva;
    std::function<void()> grabar;
    std::function<void()> eliminar;
};

// One template command ("Aplicar", "Nueva", "Grabar", "Eliminar", any
// case) on the template box's text `nombre`: a blank name is told to the
// operator whatever the command; "Eliminar" asks first; any other command
// does nothing.  A routine that fails is passed over without a message.
void AplicarPlantilla(const QString& nombre, const QString& comando, const Rutinas& r);

// The grid's size for a window of `ancho` x `alto`: the width less 50, the
// height less the heights of the load button and of the threshold line and
// less 500.  A size that would not be positive is left as it is (nullopt).
struct Tamano {
    std::optional<int> ancho, alto;
};
Tamano TamanoGrilla(int ancho, int alto, int altoCargar, int altoMensaje);

// The row marker under the current row: at the grid's left plus 100, as
// wide as the grid less 400, its top on the lower edge of the current cell
// (the grid's top, the inner grid's top within it, the cell's top within
// the inner grid and its height).  No width when it would not be positive.
struct Regla {
    int izquierda = 0, arriba = 0;
    std::optional<int> ancho;
};
Regla PosicionRegla(int grillaIzquierda, int grillaArriba, int grillaAncho, int internaArriba, int celdaArriba,
                    int celdaAlto);

}  // namespace EventosBorrador
