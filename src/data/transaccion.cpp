#include "data/transaccion.h"

#include "data/ado.h"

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
        if (cn_.isOpen() && cn_.transactionDepth() >= profundidad_)
            cn_.RollbackTrans();
    } catch (...) {
    }
}
