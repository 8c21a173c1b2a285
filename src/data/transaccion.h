#pragma once
// A transaction of a connection for one block of code: begun when made,
// committed by Confirmar(), rolled back when the block ends without it
// (an exception, an early return).  A failed save leaves the database as it
// was.
//
//     Transaccion tx(db.gCnn());
//     cn.Execute(...);
//     cn.Execute(...);
//     tx.Confirmar();

#include <QStringList>
#include <functional>

class AdoConnection;
class DB_Dll;

class Transaccion {
public:
    // Begins the transaction (throws AdoException as BeginTrans does).
    explicit Transaccion(AdoConnection& cn);
    // Rolls back unless confirmed; never throws.
    ~Transaccion();
    Transaccion(const Transaccion&) = delete;
    Transaccion& operator=(const Transaccion&) = delete;

    // Commits (throws AdoException as CommitTrans does; the transaction is
    // then over either way).
    void Confirmar();
    // Rolls back now; never throws.
    void Deshacer();
    bool activa() const { return activa_; }

private:
    AdoConnection& cn_;
    int profundidad_;   // the connection's depth inside this transaction
    bool activa_ = false;
};

// Runs `sentencias` on the object's connection in one transaction: all of
// them or none.  False when the connection cannot be made or a statement
// fails (the database is then as it was).  `silencioso` keeps the object's
// own error messages quiet meanwhile.  An end of the program passes through.
bool EjecutaTodoONada(DB_Dll& db, const QStringList& sentencias, bool silencioso);
// The same, with `antesDeConfirmar` run in the transaction after the
// statements (a throw rolls everything back and gives false): work that
// must be committed with them or not at all.
bool EjecutaTodoONada(DB_Dll& db, const QStringList& sentencias, bool silencioso,
                      const std::function<void()>& antesDeConfirmar);
