/*
 * Ties a connection's transaction to a block of code and runs lists of statements inside one. The
 * depth noted after BeginTrans tells a later rollback whether this level is still open, and
 * activa_ lets a commit or a rollback be tried only once. EjecutaTodoONada just returns on an
 * error and leaves the rollback to the destructor.
 */
#include "data/transaccion.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/programa.h"

Transaccion::Transaccion(AdoConnection& cn) : cn_(cn)
{
    cn_.BeginTrans();
    profundidad_ = cn_.transactionDepth();
    activa_ = true;
}

Transaccion::~Transaccion()
{
    Deshacer();
}

void Transaccion::Confirmar()
{
    if (!activa_)
        return;
    activa_ = false;
    // ended already inside (a ROLLBACK in a script): CommitTrans says so
    cn_.CommitTrans();
}

void Transaccion::Deshacer()
{
    if (!activa_)
        return;
    activa_ = false;
    try {
        // Begun at depth 1, a ROLLBACK inside a script leaves depth 0, and nothing is rolled back
        // twice.
        if (cn_.isOpen() && cn_.transactionDepth() >= profundidad_)
            cn_.RollbackTrans();
    } catch (...) {
    }
}

bool EjecutaTodoONada(DB_Dll& db, const QStringList& sentencias, bool silencioso)
{
    return EjecutaTodoONada(db, sentencias, silencioso, {});
}

bool EjecutaTodoONada(DB_Dll& db, const QStringList& sentencias, bool silencioso,
                      const std::function<void()>& antesDeConfirmar)
{
    try {
        if (!db.AsegurarConexion())
            return false;
        AdoConnection& cn = db.gCnn();
        const bool antes = db.SinMensajes;
        if (silencioso)
            db.SinMensajes = true;
        struct Restaura {
            DB_Dll& db;
            bool valor;
            ~Restaura() { db.SinMensajes = valor; }
        } restaura{db, antes};
        // Made after restaura, so it is destroyed first: a rollback still runs under the chosen
        // SinMensajes.
        Transaccion tx(cn);
        for (QString s : sentencias) {
            cn.Errors().clear();
            long n = 0;
            db.EjecutaConsultaSQL(s, n, nullptr);
            if (!cn.Errors().empty())
                return false;
        }
        if (antesDeConfirmar)
            antesDeConfirmar();
        tx.Confirmar();
        return true;
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        return false;
    }
}
