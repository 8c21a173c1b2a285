/*
 * Keeps the queue of undelivered replication work in AUX_REPLICACION, through the connection of
 * ModGlobal::gDB. A piece of work enters as one row per target, is read back in ID order, and then
 * is either deleted once delivered, marked with its error and attempt count, or set aside so that
 * later reads skip it. The row's ID ties these steps together, while CLAVE_ENVIO gives each piece
 * a name of its own. Database failures in the bookkeeping calls are logged and turned into a
 * neutral result, but SentenciaTrabajo and GuardaTrabajo let them reach the caller.
 */
#include "replication/pendientes.h"

#include <QUuid>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

namespace ModGruposEmp {

namespace {

QString qPendientes(const QString& s) { return DB_Dll::Comillas(s); }

// A failure of the local bookkeeping: logged, never shown; the work stays
// as it was.
void anotaPendientes(const std::exception& e, const QString& rutina)
{
    ModGlobal::AnotaError(ModGlobal::NumeroError(e), ModGlobal::DescripcionError(e), rutina);
}

}  // namespace

// Builds the INSERT without running it, so a caller can place it in its own transaction. The
// target comes from `destino`; t.destino and t.id are not used. INTENTOS and APARTADO start at 0,
// which makes the row visible to TrabajosPendientes.
QString SentenciaTrabajo(const QString& destino, const Trabajo& t)
{
    QString sql = QStringLiteral("INSERT INTO AUX_REPLICACION (FECHA, DESTINO, TABLA, TIPO, OPERACION, CLAVE1, "
                                 "CLAVE2, CLAVE3, CLAVE4, CLAVE5, CLAVE6, CONDICION, SCRIPT, USUARIO, "
                                 "CLAVE_ENVIO, INTENTOS, APARTADO) VALUES (GETDATE(), ")
        + qPendientes(destino) + QStringLiteral(", ") + qPendientes(t.tabla) + QStringLiteral(", ") + qPendientes(t.tipo)
        + QStringLiteral(", ") + QString::number(t.operacion);
    // The keys follow the column order CLAVE1 to CLAVE6, so an empty one must still be written to
    // keep the later values in their columns.
    for (const QString& c : t.claves)
        sql += QStringLiteral(", ") + qPendientes(c);
    sql += QStringLiteral(", ") + qPendientes(t.condicion) + QStringLiteral(", ") + qPendientes(t.script)
         + QStringLiteral(", ") + qPendientes(ModGlobal::gUsuarioLogeado) + QStringLiteral(", ")
         + qPendientes(t.claveEnvio.isEmpty() ? NuevaClaveEnvio() : t.claveEnvio) + QStringLiteral(", 0, 0)");
    return sql;
}

// Returns the ID of the new row. The identity is read on the same connection straight after the
// INSERT; another statement in between could change it. Errors go to the caller, which lets
// GuardaTrabajos abandon the whole group.
qlonglong GuardaTrabajo(AdoConnection& cn, const QString& destino, const Trabajo& t)
{
    cn.Execute(SentenciaTrabajo(destino, t));
    return cn.lastIdentity().toLongLong();
}

// Stores the same work for several targets in one transaction. With no targets it succeeds without
// touching the database. `ids`, when given, follows the order of `destinos` and stays empty on
// failure.
bool GuardaTrabajos(const QStringList& destinos, const Trabajo& t, std::vector<qlonglong>* ids)
{
    if (ids)
        ids->clear();
    if (destinos.isEmpty())
        return true;
    DB_Dll& db = ModGlobal::gDB();
    try {
        AdoConnection& cn = db.gCnn();
        Transaccion tx(cn);
        std::vector<qlonglong> nuevos;
        Trabajo cada = t;
        for (const QString& d : destinos) {
            // An empty name makes SentenciaTrabajo create one, so two targets never share the name
            // that came in `t`.
            cada.claveEnvio.clear();
            nuevos.push_back(GuardaTrabajo(cn, d, cada));
        }
        tx.Confirmar();
        // Handed over only after the commit, so the caller never gets IDs of rows that were not
        // kept.
        if (ids)
            *ids = std::move(nuevos);
        return true;
    } catch (const ProgramaTerminado&) {
        // The end of the program is passed on, not recorded as a bookkeeping failure.
        throw;
    } catch (const std::exception& e) {
        db.gCnn().Errors().clear();
        anotaPendientes(e, QStringLiteral("GuardaTrabajos"));
        return false;
    }
}

// Lists a target's work oldest first, leaving out what TrabajoApartado set aside; a NULL APARTADO
// counts as not set aside. On failure it returns what had been read until then, possibly nothing,
// so an empty list does not prove that the queue is empty.
std::vector<Trabajo> TrabajosPendientes(const QString& destino)
{
    std::vector<Trabajo> r;
    DB_Dll& db = ModGlobal::gDB();
    try {
        AdoRecordset rs;
        db.gCnn().Execute(QStringLiteral("SELECT * FROM AUX_REPLICACION WHERE DESTINO = ") + qPendientes(destino)
                              + QStringLiteral(" AND (APARTADO IS NULL OR APARTADO = 0) ORDER BY ID"),
                          nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            Trabajo t;
            t.id = rs.value(QStringLiteral("ID")).toLongLong();
            t.claveEnvio = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("CLAVE_ENVIO"))).trimmed();
            t.destino = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("DESTINO"))).trimmed();
            t.tabla = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("TABLA"))).trimmed();
            t.tipo = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("TIPO"))).trimmed();
            t.operacion = rs.value(QStringLiteral("OPERACION")).toInt();
            // Index 0 reads CLAVE1 and index 5 CLAVE6. Keys, condition and script are kept
            // untrimmed, as their spaces may be part of the data.
            for (int i = 0; i < 6; ++i)
                t.claves[i] = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("CLAVE%1").arg(i + 1)));
            t.condicion = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("CONDICION")));
            t.script = Utilidades::ValorCampoTexto(rs.value(QStringLiteral("SCRIPT")));
            r.push_back(std::move(t));
        }
        // Work stored by an older version gets its name before it is sent.
        for (Trabajo& t : r) {
            if (!t.claveEnvio.isEmpty())
                continue;
            // The name is also written to the row, so a later reading finds the same one instead
            // of creating another.
            t.claveEnvio = NuevaClaveEnvio();
            db.gCnn().Execute(QStringLiteral("UPDATE AUX_REPLICACION SET CLAVE_ENVIO = ") + qPendientes(t.claveEnvio)
                              + QStringLiteral(" WHERE ID = ") + QString::number(t.id));
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        db.gCnn().Errors().clear();
        anotaPendientes(e, QStringLiteral("TrabajosPendientes"));
    }
    return r;
}

// Removes the row for good, so call it only once the target has the work. An ID of 0 or less means
// that no row was stored.
void TrabajoEntregado(qlonglong id)
{
    if (id <= 0)
        return;
    try {
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM AUX_REPLICACION WHERE ID = ") + QString::number(id));
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::gDB().gCnn().Errors().clear();
        anotaPendientes(e, QStringLiteral("TrabajoEntregado"));
    }
}

// Notes why a piece is still waiting and returns its attempt count. Only a refusal (`rechazado`)
// adds an attempt: a row at 2 goes to 3, one with NULL goes to 1, and a target that merely does
// not answer leaves the count alone. It returns 0 for no ID, a missing row or a failure.
int TrabajoDemorado(qlonglong id, const QString& error, bool rechazado)
{
    if (id <= 0)
        return 0;
    try {
        AdoConnection& cn = ModGlobal::gDB().gCnn();
        // The text is cut to 250 characters before quoting, so the cut cannot split a doubled
        // quote.
        cn.Execute(QStringLiteral("UPDATE AUX_REPLICACION SET ERROR = ") + qPendientes(error.left(250))
                   + (rechazado ? QStringLiteral(", INTENTOS = COALESCE(INTENTOS, 0) + 1") : QString())
                   + QStringLiteral(" WHERE ID = ") + QString::number(id));
        AdoRecordset rs;
        cn.Execute(QStringLiteral("SELECT INTENTOS FROM AUX_REPLICACION WHERE ID = ") + QString::number(id), nullptr,
                   &rs);
        return rs.isOpen() && !rs.EOF_() ? rs.value(0).toInt() : 0;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::gDB().gCnn().Errors().clear();
        anotaPendientes(e, QStringLiteral("TrabajoDemorado"));
        return 0;
    }
}

// Keeps the row but takes it out of the reach of TrabajosPendientes, so it no longer comes up
// among the target's pending work.
void TrabajoApartado(qlonglong id)
{
    if (id <= 0)
        return;
    try {
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("UPDATE AUX_REPLICACION SET APARTADO = 1 WHERE ID = ")
                                        + QString::number(id));
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::gDB().gCnn().Errors().clear();
        anotaPendientes(e, QStringLiteral("TrabajoApartado"));
    }
}

// Reads the limit from the settings: "8" gives 8, while a blank, "abc", "0", "-3" or a failed
// reading gives 5.
int IntentosMaximos()
{
    bool ok = false;
    int n = 0;
    try {
        n = ModGlobal::Cfg(QStringLiteral("REPLICACION_INTENTOS")).trimmed().toInt(&ok);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
    }
    return ok && n > 0 ? n : 5;
}

QString NuevaClaveEnvio() { return QUuid::createUuid().toString(QUuid::WithoutBraces); }

// Sets the given columns of one point of sale to 1: columns A and B give "SET A = 1, B = 1".
// Without columns it returns early, since an UPDATE with an empty SET list is not valid SQL.
void MarcaPendiente(const QString& codigo, const QStringList& columnas)
{
    if (columnas.isEmpty())
        return;
    QStringList pares;
    for (const QString& c : columnas)
        pares << c + QStringLiteral(" = 1");
    try {
        ModGlobal::gDB().gCnn().Execute(QStringLiteral("UPDATE V_TA_TPV SET ") + pares.join(QStringLiteral(", "))
                                        + QStringLiteral(" WHERE CODIGO = ")
                                        + qPendientes(codigo));
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception& e) {
        ModGlobal::gDB().gCnn().Errors().clear();
        anotaPendientes(e, QStringLiteral("MarcaPendiente"));
    }
}

}  // namespace ModGruposEmp
