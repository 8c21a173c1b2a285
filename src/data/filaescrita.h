#pragma once
// A write of one row by its key checks that it changed that row: when
// another station deleted the row meanwhile the write changes none, and the
// script fails there with a message that says so, so that nothing else of
// the save is kept and nothing is shown as stored.  The check is the
// script's own (IF @@ROWCOUNT = 0 RAISERROR ...): SQL Server runs it as
// written, the other engines' statement runner does the same.
//
// And what a person reads when a write did not happen: a Spanish sentence
// saying what was kept first, the engine's or driver's own text after it.

#include <QString>

class AdoConnection;

namespace FilaEscrita {

// The error number of a failed check (SQL Server's for a RAISERROR).
constexpr long NumeroAusente = 50000;

// The statement that fails the script with `aviso` when the statement
// before it changed no row.
QString Exige(const QString& aviso);

// Runs `sql` (one write of one row by its key) and its check: throws
// AdoException with `aviso` when it changed no row.
void Ejecuta(AdoConnection& cn, const QString& sql, const QString& aviso);

// Whether the connection's last failure is such a check (a row gone).
bool Ausente(const AdoConnection& cn);

// "El articulo 23 ya no existe: no se grabo el cambio."
QString ArticuloInexistente(const QString& codigo);

// "El articulo 4 ya no esta en la lista 4: se quito en otra estacion y no
// se grabo el cambio." (the item's row of a price list, deleted).
QString PrecioInexistente(const QString& codigo, const QString& lista);

// The lost session's lead for a save of an item.
QString ConexionPerdidaArticulo();

// `frase` first; the engine's text (`detalle`) on a line of its own after
// it, when there is one and it is not the same text.
QString ConDetalle(const QString& frase, const QString& detalle);

}  // namespace FilaEscrita
