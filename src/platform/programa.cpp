#include "platform/programa.h"

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>

namespace {
std::function<void(int)>& handler()
{
    static std::function<void(int)> h;
    return h;
}
int g_count = 0;
}  // namespace

namespace Programa {

void Terminar(int code)
{
    ++g_count;
    if (auto& h = handler()) {
        h(code);
        throw ProgramaTerminado(code);
    }
    std::fflush(nullptr);
    std::exit(code);
}

void setHandler(std::function<void(int)> h) { handler() = std::move(h); }
int terminaciones() { return g_count; }

QString nombreEjecutable() { return QStringLiteral("V_TARMENO2"); }
QString nombreProceso() { return QStringLiteral("V_TARMENO"); }
QString titulo() { return QStringLiteral("Articulos"); }

}  // namespace Programa
