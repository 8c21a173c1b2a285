#pragma once
// Pieces shared by the two kinds of replication: the points of sale as
// read from V_TA_TPV, a target, and the delivery of a target's work.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

#include "replication/familias.h"
#include "replication/pendientes.h"

class DB_Dll;

namespace ModGruposEmp {

struct PuntoVenta {
    QString codigo;           // as stored
    QString servidor;
    QString dbname;
    QString descripcion;
    QStringList exceptuadas;  // exception flags that are true in the row
};

// The rows of V_TA_TPV for one kind of replication, in CODIGO order; an
// unreadable list is empty (the failure is logged).
std::vector<PuntoVenta> LeePuntosVenta(Replicacion r);

struct Destino {
    QString codigo;           // DESTINO in AUX_REPLICACION
    bool grupo = false;
    QString mascara = QStringLiteral("111");
    const PuntoVenta* punto = nullptr;
};

// The target as messages name it: "el punto de venta SUCURSAL 1 (0001)" or
// "el grupo de empresas".
QString NombreDestino(const Destino& d);

// Probes a point of sale and, when it answered, connects gDBDestino to it.
enum class Alcance { SinRespuesta, SinConexion, Conectado };
Alcance ConectaPuntoVenta(const PuntoVenta& p);
// Connects gDBDestino to the company group; true when connected.
bool ConectaGrupo();
// Connects and serves the company group (SirveDestino); a failure to
// connect is logged under `rutina`.
void SirveGrupo(const Trabajo* suelto, const QString& rutina);

// Serves a target: when connected, its stored work in order (then `suelto`,
// work that could not be stored), each deleted once delivered, up to the
// first failure; what is left keeps the reason and, for a point of sale,
// sets the pending flags of its families.
// Answers whether it stopped on a target that did not answer (busy or its
// connection lost) rather than on one that refused a piece.
bool SirveDestino(const Destino& d, bool conectado, const Trabajo* suelto);
// Why such a target was left waiting, in the clerk's words, to follow the
// target's name (": no respondio a tiempo (...)").
QString MotivoSinRespuesta();

// Whether a failure on a target, by its error's number (SQL Server's, as
// the data layer gives every engine's), or by the state of gDBDestino's
// connection, is the target not answering rather than refusing: the
// connection gone or lost, or a lock another program held past the wait
// (a point of sale's file held by its own till).  Such a try never counts
// toward setting a piece aside.
bool SinRespuestaDestino(long nativo);
// How long a target's lock is waited for, in milliseconds: the setting
// REPLICACION_ESPERA in seconds (default 5).
int EsperaDestino();

// Whether the point of sale `d` was left with pending work earlier in the
// save that is running (an AvisoReplicacion): its later pieces of the same
// save then wait with the rest, told once, without trying it again.
bool DemoradoEnEstaGrabacion(const Destino& d);
// Marks such a point's pending flags for the work it now holds.
void AplazaDestino(const Destino& d);

// One statement or batch on gDBDestino; false, with the first error's
// description (password hidden) and native number, when the target
// reported an error.  The target's error list is left empty.
bool EjecutaEnDestino(const QString& sql, QString* descripcion = nullptr, long* nativo = nullptr);

// A text of a target's driver with the target's password hidden.
QString SinClave(const QString& texto, const DB_Dll& d);

// Delivery of one piece of row work on the connected gDBDestino (row
// replication).  False, with the reason, when the target refused it.
// `nativo`: the number of the target's error, when it raised one.
bool EntregaFila(const Trabajo& t, const Destino& d, QString& error, long& nativo);

}  // namespace ModGruposEmp
