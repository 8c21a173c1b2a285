#include "data/memorialecturas.h"

#include <QSqlQuery>
#include <QString>

#include <algorithm>
#include <cstdlib>
#include <unistd.h>

#include "data/ado.h"
#include "data/schemacatalog.h"

namespace {

// Makes `bytes` of memory resident for the calling thread's next
// allocations.  A page the engine reads goes to memory it allocates then,
// and fresh memory costs a fault on its first touch, dearer than reading
// the page from the file (a trigram search reading some thousand rows
// takes as many).  One block is touched page by page here and given back
// at once: the C library keeps it in this thread's arena (AdoConnection
// keeps freed memory up to 128 MB and hands blocks below 64 MB out of the
// arena).
long long residente(long long bytes)
{
#if defined(__GLIBC__)
    constexpr long long kMaximo = 48LL * 1024 * 1024;
    const size_t largo = size_t(std::min(bytes, kMaximo));
    auto* bloque = static_cast<volatile char*>(std::malloc(largo));
    if (!bloque)
        return 0;
    const size_t pagina = size_t(sysconf(_SC_PAGESIZE));
    for (size_t i = 0; i < largo; i += pagina)
        bloque[i] = 0;
    std::free(const_cast<char*>(bloque));
    return (long long)largo;
#else
    (void)bytes;
    return 0;
#endif
}

}  // namespace

long long MemoriaLecturas::preparaPara(AdoConnection& cn, const QString& tabla)
{
    if (!cn.isOpen() || cn.engine() != Engine::SQLite)
        return 0;
    const SchemaCatalog& catalogo = cn.catalog();
    const SchemaCatalog::Table* t = catalogo.table(tabla.trimmed());
    if (!t || !catalogo.table(QStringLiteral("VL_BUSQUEDA_") + t->name))
        return 0;
    // As much as the connection's cache may hold, and no more than the
    // file: with the headers the cache keeps beside each page.
    QSqlQuery q(cn.db());
    const auto lee = [&q](const char* pragma) -> long long {
        return q.exec(QString::fromLatin1(pragma)) && q.next() ? q.value(0).toLongLong() : 0;
    };
    const long long pagina = lee("PRAGMA page_size");
    const long long base = lee("PRAGMA page_count") * pagina;
    const long long cache = lee("PRAGMA cache_size");   // pages, or KiB when negative
    const long long bytes = std::min(base, cache < 0 ? -cache * 1024 : cache * pagina);
    constexpr long long kMinimo = 1024 * 1024;
    return bytes < kMinimo ? 0 : residente(bytes + bytes / 8);
}
