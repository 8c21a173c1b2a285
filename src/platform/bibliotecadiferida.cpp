#include "platform/bibliotecadiferida.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>

namespace BibliotecaDiferida {

void* simbolo(const char* biblioteca, const char* nombre)
{
    // The loader counts the openings of one library: opening it again
    // hands the same one back (and one the program already loaded, such as
    // the client library Qt's database driver loads, is not loaded twice).
    void* h = dlopen(biblioteca, RTLD_NOW | RTLD_LOCAL);
    void* f = h ? dlsym(h, nombre) : nullptr;
    if (!f) {
        const char* e = dlerror();
        std::fprintf(stderr, "articulos: no se puede cargar %s de %s: %s\n", nombre, biblioteca, e ? e : "");
        std::abort();
    }
    return f;
}

}  // namespace BibliotecaDiferida
