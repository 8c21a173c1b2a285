#pragma once
// One logical read of a connection for one block of code: on the embedded
// engine the statements inside run in one read transaction (BEGIN DEFERRED
// ... COMMIT), which spares the engine taking and dropping its read lock at
// every statement; nothing changes on the server engines, where each
// statement is already one round trip.  Inside a write transaction it does
// nothing; marks nest.  The read ends when the block ends, however it ends.
// A write inside a read is refused with an error in debug builds (it would
// otherwise end the read and go on by itself).
//
//     Lectura l(db);
//     ... statements that only read ...

class AdoConnection;
class DB_Dll;

class Lectura {
public:
    explicit Lectura(AdoConnection& cn);
    // The object's connection, when it is open; else nothing.
    explicit Lectura(DB_Dll& db);
    ~Lectura();
    Lectura(const Lectura&) = delete;
    Lectura& operator=(const Lectura&) = delete;

private:
    AdoConnection* cn_ = nullptr;
};
