#pragma once
// src/replication: changes repeated on the points of sale and the company
// group, and the composite cost roll-up.
//
// Work a replication target has not received yet (table AUX_REPLICACION of
// the local database).  Each call of replication stores its work once per
// target before it serves any; a target then gets its older work first, in
// the order it was stored, and the new work last; a piece of work is
// deleted once its target committed it, and the first failure stops that
// target until the next replication.  Each piece carries a name of its own
// (CLAVE_ENVIO) that a target records with what it applied, so a piece
// delivered but not deleted here is recognised there and not run twice.  A
// piece the target refused REPLICACION_INTENTOS times (a setting, 5) is set
// aside: it stays in the table for an administrator and no longer holds up
// the rest.

#include <QString>
#include <QStringList>
#include <vector>

class AdoConnection;

namespace ModGruposEmp {

// The company group's DESTINO.
inline const QString kDestinoGrupo = QStringLiteral("GRUPO");

struct Trabajo {
    qlonglong id = 0;           // 0: not stored (it is then delivered once, from memory)
    QString claveEnvio;         // its name on the target
    QString destino;            // a point's CODIGO (trimmed) or "GRUPO"
    QString tabla;
    QString tipo;               // "S" a saved script, "F" a changed row
    int operacion = 0;          // "F": 1 or 2 insert or update, 3 delete
    QString claves[6];          // "F": the key values as SQL literals
    QString condicion;          // "F": the caller's further condition
    QString script;             // "S": the batch
};

// Stores `t` once for each of `destinos`, each under a new name, in one
// local transaction.  False (and nothing stored) when the local database
// refused it.
bool GuardaTrabajos(const QStringList& destinos, const Trabajo& t, std::vector<qlonglong>* ids = nullptr);
// Stores `t` for `destino` on `cn` (under t.claveEnvio, a new name when
// empty), inside the caller's transaction when one is open; throws when
// the database refused it.  Its ID.
qlonglong GuardaTrabajo(AdoConnection& cn, const QString& destino, const Trabajo& t);
// The statement that stores it, for a caller's own script.
QString SentenciaTrabajo(const QString& destino, const Trabajo& t);
// A new name for a piece of work.
QString NuevaClaveEnvio();
// The stored work of a target that is not set aside, oldest first.
std::vector<Trabajo> TrabajosPendientes(const QString& destino);
// Delivered: the row is deleted.
void TrabajoEntregado(qlonglong id);
// Not delivered: the reason kept with it (cut to 250 characters), and, when
// the target refused it, one more refusal counted.  The refusals counted so
// far.
int TrabajoDemorado(qlonglong id, const QString& error, bool rechazado = false);
// Refused too often: kept, but no longer delivered.
void TrabajoApartado(qlonglong id);
// The refusals after which a piece is set aside (REPLICACION_INTENTOS, 5).
int IntentosMaximos();
// Sets the pending flags of a point of sale in V_TA_TPV.
void MarcaPendiente(const QString& codigo, const QStringList& columnas);

}  // namespace ModGruposEmp
