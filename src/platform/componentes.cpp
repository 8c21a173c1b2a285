/*
 * Holds one lazily built instance of each platform object; the accessors share instancia, and
 * liberar empties the holders.
 */
#include "platform/componentes.h"

#include <memory>

#include "platform/archivoini.h"
#include "platform/reportes.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace {
std::unique_ptr<Utilidades> g_util;
std::unique_ptr<Sistema> g_sistema;
std::unique_ptr<ArchivoIni> g_ini;
std::unique_ptr<Reportes> g_reportes;

template <class T>
T& instancia(std::unique_ptr<T>& p)
{
    if (!p)
        p = std::make_unique<T>();
    // The reference stays valid only until liberar, so ask the accessor again rather than keep it.
    return *p;
}
}  // namespace

namespace Componentes {
Utilidades& util() { return instancia(g_util); }
Sistema& sistema() { return instancia(g_sistema); }
ArchivoIni& ini() { return instancia(g_ini); }
Reportes& reportes() { return instancia(g_reportes); }
void liberar()
{
    // A reset holder is empty, which is what makes instancia build anew.
    g_util.reset();
    g_sistema.reset();
    g_ini.reset();
    g_reportes.reset();
}
}  // namespace Componentes
