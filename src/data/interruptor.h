#pragma once
// Stops, from another thread, the statement a connection is running.
//
// A connection belongs to the thread that opened it; only `interrumpe`
// may be called from elsewhere.  The owner takes the handle after opening
// (`toma`) and lets it go before closing (`suelta`): after that an
// interruption does nothing.  The stopped statement fails in its own
// thread with the engine's error (SQLite's "interrupted", PostgreSQL's
// "canceling statement due to user request"); a connection stopped this
// way stays open and runs the next statement.  An interruption asked for
// while nothing runs is lost, never kept for the next statement.

#include <mutex>

class AdoConnection;

class Interruptor {
public:
    Interruptor() = default;
    ~Interruptor();
    Interruptor(const Interruptor&) = delete;
    Interruptor& operator=(const Interruptor&) = delete;

    // In the connection's thread, after it opened (SQLite and PostgreSQL;
    // other engines are never interrupted).
    void toma(AdoConnection& cn);
    // In the connection's thread, before it closes.
    void suelta();
    // From any thread.
    void interrumpe();
    // How many interruptions were sent since the handle was taken.
    unsigned enviadas() const;

private:
    mutable std::mutex m_;
    void* lite_ = nullptr;   // sqlite3*
    void* pg_ = nullptr;     // PGcancel*
    unsigned enviadas_ = 0;
};
