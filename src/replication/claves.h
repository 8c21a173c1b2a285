#pragma once
// The key columns by which row replication finds a row on another database
// (a fixed catalogue, families of look-up tables whose key is derived from
// the name, and defaults by prefix), and the columns a copied row carries,
// as the target database sees them.

#include <QString>
#include <QStringList>

class DB_Dll;

namespace ModGruposEmp {

// The table's key columns in order (at most eight), as the catalogue
// spells them; none for a table it does not know.  "@ADMIN_" is removed
// first, in any case; names are matched without regard to case.
QStringList ObtieneClavesTabla(const QString& tabla);

// The columns of `tabla` on the database of `db`, in the database's order,
// joined by ",", leaving out the five names given (any case); with
// `corchetes` each name in "[" "]".  `tipos` receives the ADO type codes of
// the same columns, joined by ",".  "" for a table the database lacks.  A
// failure goes to the common error dialog ("VerificaCampos"): retry repeats,
// ignore goes on, anything else returns "".
QString VerificaCampos(const QString& tabla, DB_Dll& db, const QString& ex1, const QString& ex2,
                       const QString& ex3, const QString& ex4, bool corchetes, QString& tipos,
                       const QString& ex5 = QString());

}  // namespace ModGruposEmp
