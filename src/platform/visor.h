#pragma once
// The sheet viewer: a window that shows the rows of a statement in a grid,
// with a title.  The platform cannot run statements: the data comes as a
// table model from whoever runs them (see fuenteVisor).

#include <QString>
#include <functional>
#include <memory>

class QAbstractItemModel;
class QWidget;

namespace Visor {

// Turns a statement and a connection string into rows.  The item window's
// library installs the data layer's reader as the default at its first use;
// until then, or when it gives no model, the viewer shows no rows.
using Fuente = std::function<std::unique_ptr<QAbstractItemModel>(const QString& sql,
                                                                 const QString& conexion)>;
Fuente& fuenteVisor();

// Shows the viewer over the rows of `sql` without waiting; the window
// deletes itself when closed.  `entidad` names what a row is ("Articulo").
// Returns the window (tests grab it).
QWidget* MuestraConsulta(const QString& sql, const QString& conexion, const QString& titulo,
                         const QString& entidad);

}  // namespace Visor
