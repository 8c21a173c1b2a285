#pragma once
// The memory a connection for one window's look-ups will read its pages
// into, made ready before its first search.

class AdoConnection;
class QString;

namespace MemoriaLecturas {

// Readies, in the calling thread, the memory the look-ups of `cn` (a
// connection readied with paraLecturasSueltas, used from this thread) will
// take searching `tabla`.  Only a table searched through a search table (a
// large one) needs it, and only on an engine whose pages the connection
// reads into memory of its own (SQLite); anything else is left as it is.
// Returns the bytes readied.
long long preparaPara(AdoConnection& cn, const QString& tabla);

}  // namespace MemoriaLecturas
