#pragma once
// The repair of old variants data, over one connection: catalogue rows
// without a code get one; children whose code still carries size and
// colour names are recoded with the catalogue codes (taking every row
// keyed by their code with them, TablasArticulo), or, when a name has no
// catalogue row, suspended (when anything names them) or deleted with every
// row that names them; children already coded get
// their description and size rebuilt from their own parent.  Every fate is
// decided first; then everything is written in one transaction.

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class CatalogoTallesColores;

namespace Renumeracion {

struct Cambio {
    enum Destino { Codigo, Recodifica, Rearma, Suspende, Borra };
    Destino destino = Codigo;
    QString codigo;        // the catalogue key (Codigo) or the child's code as stored
    QString nuevo;         // the code given (Codigo, Recodifica)
    QString talle;         // TalleDefault (Recodifica, Rearma)
    QString descripcion;   // Rearma; empty keeps the child's own
};

struct Plan {
    std::vector<Cambio> cambios;
    QString error;   // a recode onto a code an item holds: nothing is written
};

// Every fate, read on the catalogue's connection.  `avance` is told what
// is being looked at.  False when a read failed or a recode would land on
// an existing code (`Plan::error`).
bool planea(const CatalogoTallesColores& c, Plan& p, const std::function<void(const QString&)>& avance = {});

// The statements of a plan, in order.
QStringList sentencias(const Plan& p);

// Writes the plan in one transaction; false with the connection's error
// when it was rolled back.  `script` gets the batch committed, for the
// points of sale.
bool ejecuta(const Plan& p, QString* error, QString* script = nullptr);

// After the commit: the batch repeated on the points of sale and the
// company group.
void replica(const QString& script);

// After the commit: the pictures of each recoded child follow its code.
// The files that could not be renamed come back.
QStringList renombraImagenes(const Plan& p, const QString& raiz);

}  // namespace Renumeracion
