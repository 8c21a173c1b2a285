#pragma once
// A read that walks a whole index or table (the count of every row of a
// large load) on a connection whose engine maps the database file.

class AdoConnection;

namespace LecturaEntera {

// While it lives, the connection reads through its own cache instead of
// the mapped file.  A walk over the mapped file makes resident the pages
// around each one it touches: on a large file whose index pages lie spread
// among the rows (as a file grown item by item keeps them), hundreds of MB
// of the program's memory for a count.  Through the cache the walk holds
// no more than the cache's pages, and the file is mapped afresh after it
// (the setting before it comes back).  Nothing changes on an engine that
// maps nothing, or on a connection that maps nothing already.
class SinMapa {
public:
    explicit SinMapa(AdoConnection& cn);
    ~SinMapa();
    SinMapa(const SinMapa&) = delete;
    SinMapa& operator=(const SinMapa&) = delete;

private:
    AdoConnection* cn_ = nullptr;
    long long antes_ = 0;   // the mapping's limit before, in bytes
};

}  // namespace LecturaEntera
