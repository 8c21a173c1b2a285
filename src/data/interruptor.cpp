/*
 * Keeps an engine handle through which another thread can stop a running statement. The mutex
 * guards handles and counter, so suelta waits for an interruption in progress before the handle
 * goes.
 */
#include "data/interruptor.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include "data/ado.h"
#include "data/ado_interno.h"

Interruptor::~Interruptor()
{
    suelta();
}

void Interruptor::toma(AdoConnection& cn)
{
    // Before locking: suelta takes the same mutex, which is not recursive.
    suelta();
    if (!cn.isOpen())
        return;
    std::lock_guard<std::mutex> l(m_);
    enviadas_ = 0;
    switch (cn.engine()) {
    case Engine::SQLite:
        lite_ = adointerno::manejador(cn.db(), "sqlite3*");
        break;
    case Engine::PostgreSQL:
        // The cancel request's data is read from the connection here, in
        // its own thread; PQcancel itself may run in any thread.
        if (auto* c = static_cast<PGconn*>(adointerno::manejador(cn.db(), "pg_conn*")))
            pg_ = PQgetCancel(c);
        break;
    default:
        break;
    }
}

void Interruptor::suelta()
{
    std::lock_guard<std::mutex> l(m_);
    // The SQLite handle is borrowed and only forgotten; the PGcancel was allocated by PQgetCancel
    // and must be freed.
    lite_ = nullptr;
    if (pg_)
        PQfreeCancel(static_cast<PGcancel*>(pg_));
    pg_ = nullptr;
}

void Interruptor::interrumpe()
{
    std::lock_guard<std::mutex> l(m_);
    if (lite_) {
        sqlite3_interrupt(static_cast<sqlite3*>(lite_));
        ++enviadas_;
    } else if (pg_) {
        char error[256];
        PQcancel(static_cast<PGcancel*>(pg_), error, int(sizeof error));
        // Counts requests made, whatever PQcancel returned.
        ++enviadas_;
    }
}

unsigned Interruptor::enviadas() const
{
    std::lock_guard<std::mutex> l(m_);
    return enviadas_;
}
