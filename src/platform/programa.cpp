#include "platform/programa.h"

#include <QCoreApplication>
#include <QLocale>
#include <clocale>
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

void configuraRegion()
{
    std::setlocale(LC_NUMERIC, "C");
    const QLocale sys = QLocale::system();
    const bool unset = sys.language() == QLocale::C || sys.name() == QLatin1String("C")
                    || sys.name() == QLatin1String("POSIX");
    QLocale::setDefault(unset ? QLocale(QLocale::Spanish, QLocale::Argentina) : sys);
}

QString nombreEjecutable() { return QStringLiteral("V_TARMENO2"); }
QString nombreProceso() { return QStringLiteral("V_TARMENO"); }
QString titulo() { return QStringLiteral("Articulos"); }

}  // namespace Programa
