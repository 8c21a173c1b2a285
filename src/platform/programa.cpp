#include "platform/programa.h"

#include <QFileInfo>
#include <ctime>

#include <QCoreApplication>
#include <QFont>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QPointer>
#include <QTranslator>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {
std::function<void(int)>& handler()
{
    static std::function<void(int)> h;
    return h;
}
int g_count = 0;
QtMessageHandler g_mensajesQt = nullptr;

// Qt's offscreen platform says, for every window it shows, what a window
// system would do that it cannot ("This plugin does not support raise()"):
// nothing is wrong, and a job's own lines would drown in them.
void sinAvisosOffscreen(QtMsgType tipo, const QMessageLogContext& contexto, const QString& texto)
{
    if (tipo == QtWarningMsg && texto.startsWith(QLatin1String("This plugin does not support ")))
        return;
    if (g_mensajesQt)
        g_mensajesQt(tipo, contexto, texto);
}
std::vector<std::function<void()>>& liberadores()
{
    static std::vector<std::function<void()>> v;
    return v;
}
}  // namespace

namespace Programa {

void Terminar(int code)
{
    ++g_count;
    if (auto& h = handler()) {
        h(code);
        throw ProgramaTerminado(code);
    }
    // Connections and windows kept in program-wide objects go while Qt is
    // whole; std::exit would destroy them after Qt's own globals (a crash
    // on the way out), so the program leaves without static destructors.
    auto& v = liberadores();
    while (!v.empty()) {
        auto f = std::move(v.back());
        v.pop_back();
        try {
            if (f)
                f();
        } catch (...) {
        }
    }
    std::fflush(nullptr);
    std::_Exit(code);
}

void alTerminar(std::function<void()> liberar) { liberadores().push_back(std::move(liberar)); }

void setHandler(std::function<void(int)> h) { handler() = std::move(h); }
int terminaciones() { return g_count; }

void plataformaSinPantalla(const char* programa)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fprintf(stderr, "%s: sin pantalla, se usa la plataforma offscreen de Qt\n", programa);
    }
    if (qgetenv("QT_QPA_PLATFORM") == "offscreen") {
        static bool instalado = false;
        if (!instalado) {
            instalado = true;
            g_mensajesQt = qInstallMessageHandler(sinAvisosOffscreen);
        }
    }
}

void configuraRegion()
{
    // With TZ unset the C library looks at /etc/localtime again for every
    // local date it converts (each date read from the database is one).
    // Naming that same file once keeps the workstation's zone and spares
    // the look-up; Qt reads this value as the system zone too.
    if (!qEnvironmentVariableIsSet("TZ") && QFileInfo::exists(QStringLiteral("/etc/localtime"))) {
        qputenv("TZ", ":/etc/localtime");
        tzset();
    }
    std::setlocale(LC_NUMERIC, "C");
    const QLocale sys = QLocale::system();
    const bool unset = sys.language() == QLocale::C || sys.name() == QLatin1String("C")
                    || sys.name() == QLatin1String("POSIX");
    QLocale::setDefault(unset ? QLocale(QLocale::Spanish, QLocale::Argentina) : sys);
}

QString fuentesDeLaSuite()
{
    static const char* const kSuite[] = {"Segoe UI", "Tahoma", "MS Sans Serif", "Microsoft Sans Serif", "Arial",
                                         "Verdana", "Calibri"};
    const QStringList instaladas = QFontDatabase::families();
    QString sustituta;
    for (const char* f : {"Open Sans", "Noto Sans"})
        if (instaladas.contains(QLatin1String(f), Qt::CaseInsensitive)) {
            sustituta = QLatin1String(f);
            break;
        }
    if (sustituta.isEmpty())
        return {};
    for (const char* f : kSuite)
        if (!instaladas.contains(QLatin1String(f), Qt::CaseInsensitive))
            QFont::insertSubstitution(QLatin1String(f), sustituta);
    return sustituta;
}

bool cargaTraducciones()
{
    static QPointer<QTranslator> instalada;
    QCoreApplication* app = QCoreApplication::instance();
    if (!app)
        return false;
    if (instalada)
        return true;
    auto* t = new QTranslator(app);
    if (!t->load(QLocale(QLocale::Spanish, QLocale::Argentina), QStringLiteral("qt"), QStringLiteral("_"),
                 QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete t;
        return false;
    }
    app->installTranslator(t);
    instalada = t;
    return true;
}

namespace {
void instalaFuentesYTextos()
{
    cargaTraducciones();
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        fuentesDeLaSuite();
}
}  // namespace

// Every window of every program, from the application's start.
Q_COREAPP_STARTUP_FUNCTION(instalaFuentesYTextos)

QString nombreEjecutable() { return QStringLiteral("V_TARMENO2"); }
QString nombreProceso() { return QStringLiteral("V_TARMENO"); }
QString titulo() { return QStringLiteral("Articulos"); }

}  // namespace Programa
