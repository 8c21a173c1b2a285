#pragma once
// The rows of a generation, built apart from the window's grid: one row
// per ticked sex (or side), size and colour, in the order of the lists,
// with its child code and description, followed by the stored children
// that the rows do not hold yet.  The window's grid takes them when the
// generation has ended; a read that fails leaves the window's grid as it
// was.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

#include "variants/filasvariantes.h"

class CatalogoTallesColores;
class GrillaTexto;

namespace GeneracionVariantes {

// A ticked size or colour with its catalogue code ("" when it has none).
struct Valor {
    QString nombre;
    QString codigo;
};

// One combination of a sex, a size and a colour.
struct Combinacion {
    QString codigo;        // the child's code, in the code form
    QString descripcion;   // the parent's, the sex letter (not "U"), size and colour
    QString sexo;
    QString talle;
    QString color;
};

// Every combination, grouped by sex, then size, then colour, each in the
// order given; blank elements are skipped.
std::vector<Combinacion> combinaciones(const QString& padre, const QString& descripcionPadre,
                                       const QStringList& sexos, const QList<Valor>& talles,
                                       const QList<Valor>& colores);

// A combination into a row: the code in columns 0 and 2, then, for the
// item stored under that very code (`guardado`), its own web flag,
// description, barcode, supplier code and (where stored) sex, size and
// colour; for a new one "NO", the generated description, the
// combination's sex, size and colour and no barcode or supplier code; the
// Procedencia key and "0" (a ticked combination is active).
void escribeCombinacion(GrillaTexto& g, int fila, const Combinacion& k, const FilasVariantes::Contexto& c,
                        const FilasVariantes::DatosHijo* guardado);

// The stored children whose code is not yet in column 2 of a row (both
// trimmed, any case), in code order (any case, character by character).
std::vector<FilasVariantes::DatosHijo> faltantes(const GrillaTexto& g,
                                                 std::vector<FilasVariantes::DatosHijo> guardados);

// Told each code as the work reaches it (the busy window, the busy line).
using Avance = std::function<void(const QString&)>;

// The reads of a generation.  Each returns false when a read could not
// be made; what it wrote into the grid is then incomplete.
class Generador {
public:
    Generador(const CatalogoTallesColores& catalogo, FilasVariantes::Contexto contexto);

    // The codes of the ticked sizes or colours, one read for each name.
    bool codigosTalles(const QStringList& nombres, QList<Valor>& valores) const;
    bool codigosColores(const QStringList& nombres, QList<Valor>& valores) const;
    // The combinations appended to the grid (into its last row, adding the
    // next empty one), each looked up by its exact code; `avance` is told
    // every code first.
    bool agregaCombinaciones(GrillaTexto& g, const std::vector<Combinacion>& combinaciones,
                             const Avance& avance) const;
    // The parent's stored children that the grid does not hold yet,
    // appended in code order; `avance` is told every stored code.
    bool agregaGuardados(GrillaTexto& g, const Avance& avance) const;

private:
    bool codigos(bool talle, const QStringList& nombres, QList<Valor>& valores) const;
    const CatalogoTallesColores& catalogo_;
    FilasVariantes::Contexto contexto_;
};

}  // namespace GeneracionVariantes
