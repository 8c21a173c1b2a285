#pragma once
// Replication of the item master's saves to the other databases of the
// company: the points of sale listed in V_TA_TPV (INTERNET = 0) and the
// company-group database of the GRP_ settings.  Everything runs on the
// caller's thread, one target after the other, on the module's own
// data-access object.  A target's server text and database name work as
// the main connection's do ("sqlite": a file of the station folder,
// "pg~HOST~PORT": a PostgreSQL server); the database name gives login and
// password through Ajustes::LoginBase/ClaveBase.
//
// Work that a target cannot take now (it does not answer, is not
// connected, or refuses it) is kept in AUX_REPLICACION and delivered,
// oldest first, the next time that target is served.

#include <QString>
#include <QStringList>

class BarraEstado;
class DB_Dll;

namespace ModGruposEmp {

// The module's data-access object, created on first use; it stays
// connected to the last target served.
DB_Dll& gDBDestino();
// Closes it (session end, tests).
void CierraDestino();

// Connects gDBDestino to `base` on `servidor` (the text before its first
// ":").  A blank server or database is replaced, also in the caller's
// variable, by GRP_Server or GRP_Base.  A failed opening asks the operator
// whether to try again; declined, gDBDestino stays closed.
void ConectaGrupoEmpresas(QString& servidor, QString& base);

// Repeats a saved script (a batch that begins with "BEGIN TRANSACTION") on
// every point of sale that takes the table's family and on the company
// group when it takes the table, committing or rolling back on each.
// Failures are shown and recorded; nothing is raised to the caller.
void EjecutaGEmpresas(const QString& tabla, const QString& script);

// The same script kept for each of those targets by statements that the
// caller runs in the transaction of the writes it repeats (each piece under
// a name of its own), so that the writes and the pieces that carry them are
// committed together; EntregaScripts then serves those targets once the
// transaction is committed (what does not reach a target waits for its
// next replication).
QStringList SentenciasScriptPendiente(const QString& tabla, const QString& script);
void EntregaScripts(const QString& tabla);

// Repeats one row change of a local table, already written locally, on
// every point of sale (BAJA = 0) that takes the table's family
// (TA_CONFIGURACION: every point) and on the company group when it takes
// the table (with the operations GRP_Tipos allows): an INSERT when the
// target lacks the row, else an UPDATE of the differing columns, or a
// DELETE.  `operacion` 1 or 2 insert or update, 3 delete; the key values
// are SQL literals in the order of the table's keys (empty: not part of the
// condition); `condicion` a further condition.  "@ADMIN_" is removed from
// `tabla`.  A call that names no row sends nothing.
void ActualizaGEmpresas(QString& tabla, long operacion, const QString& clave1, const QString& clave2,
                        const QString& clave3, const QString& clave4, const QString& clave5, const QString& clave6,
                        const QString& condicion, const QString& texto = QString(), bool marca = false);

// The same row change kept for each of those targets by statements that the
// caller runs in the transaction that writes the row (claves: up to six
// key values as SQL literals), so that the row and the pieces that carry
// it are committed together; EntregaFilas then serves those targets once
// the transaction is committed.  Nothing for a change that names no row.
QStringList SentenciasFilaPendiente(const QString& tabla, long operacion, const QStringList& claves,
                                    const QString& condicion = QString());
void EntregaFilas(const QString& tabla);

// One notice per save.  While an AvisoReplicacion lives (the window's save
// makes one), the points of sale left with pending work are gathered and
// no message is shown per row or per script; the window then shows Texto()
// in its status line.  Nested ones share the outermost.
class AvisoReplicacion {
public:
    AvisoReplicacion();
    ~AvisoReplicacion();
    AvisoReplicacion(const AvisoReplicacion&) = delete;
    AvisoReplicacion& operator=(const AvisoReplicacion&) = delete;

    // Points of sale (codes) whose work stayed pending during this save.
    int Pendientes() const;
    // Whether the point of sale `codigo` was left with pending work during
    // this save (its later pieces of the save then wait without trying it).
    bool Demorado(const QString& codigo) const;
    // "Pendiente de envío a 1 punto de venta" ("a N puntos de venta"), empty
    // when every point took the save.
    QString Texto() const;

    // Texto() into the "MENSAJE" panel of a window's status bar.
    void MuestraEn(BarraEstado* barra) const;

    // The collecting notice, null when no save is running.
    static AvisoReplicacion* Activo();
    // Records a point left pending (nothing without an active notice).
    static void AnotaPendiente(const QString& codigo);

private:
    QStringList puntos_;
    bool propio_ = false;
};

// The busy notice's title while points of sale are served.
inline const QString kTituloCartel = QStringLiteral("Actualizando Puntos de Venta");

}  // namespace ModGruposEmp
