// Coverage-guided fuzzing of the statement path: the tokenizer, the script
// splitter and the SQLite and PostgreSQL rewriters.  Any text must come
// back rewritten (or untouched, for the engine to refuse), never crash and
// never hang; the checks are those of tests/data/statement_checks.h.  An
// input it finds goes into the table of tests/data/rewriter_malformed_test.
//
// Build (clang): cmake -S . -B build-san -G Ninja -DCMAKE_C_COMPILER=clang
//   -DCMAKE_CXX_COMPILER=clang++ -DARTICULOS_SANITIZE=ON -DARTICULOS_FUZZ=ON
// Run:   ./build-san/tests/fuzz/fuzz_sql -max_total_time=60 CORPUS_COPY

#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include <QHash>

#include "../data/statement_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > 4096)
        return 0;
    // The first byte chooses how the rest reads: as UTF-8 or as Windows
    // text, byte for character (a byte above 127 is a letter there).
    const char* resto = reinterpret_cast<const char*>(data) + (size > 0 ? 1 : 0);
    const qsizetype n = qsizetype(size > 0 ? size - 1 : 0);
    const QString src = (size > 0 && (data[0] & 1)) ? QString::fromLatin1(resto, n) : QString::fromUtf8(resto, n);

    static auto sqlite = makeDialect(Engine::SQLite, &SchemaCatalog::builtin());
    static auto postgres = makeDialect(Engine::PostgreSQL, &SchemaCatalog::builtin());
    // The same schema with the items' trigram index and search table.
    static const SchemaCatalog& conIndice = revision::catalogoConIndice();
    static auto sqliteIndice = makeDialect(Engine::SQLite, &conIndice);
    static auto postgresIndice = makeDialect(Engine::PostgreSQL, &conIndice);
    // A cached rewrite that differs from a fresh one was left by an earlier
    // text of the same key: that text is shown too, to make a pair of kept
    // inputs (the crash file alone does not reproduce it).
    static QHash<QString, QString> primero;
    const QString clave = tsql::keyText(src, sqltok::tokenize(src)).key;
    QString falla = revision::revisa(src, *sqlite, *postgres);
    if (falla.isEmpty())
        falla = revision::revisa(src, *sqliteIndice, *postgresIndice, conIndice);
    if (!falla.isEmpty()) {
        std::fprintf(stderr, "fuzz_sql: %s\n%s\n", falla.toUtf8().constData(), src.toUtf8().constData());
        if (const auto it = primero.constFind(clave); it != primero.constEnd())
            std::fprintf(stderr, "fuzz_sql: after the earlier text of the same key:\n%s\n",
                         it->toUtf8().constData());
        std::abort();
    }
    if (primero.size() > 100000)
        primero.clear();
    if (!primero.contains(clave))
        primero.insert(clave, src);
    return 0;
}
