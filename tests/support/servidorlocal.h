#pragma once
// What the private database servers of the tests (PostgreSQL, MariaDB) have
// in common: running their tools, following their processes by pid file,
// the template folder made once per machine, the sweep of the servers that
// a killed test binary left behind, and the skip-or-fail rule.

#include <QProcessEnvironment>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <filesystem>
#include <functional>
#include <initializer_list>
#include <sys/types.h>

namespace testsupport::local {

// True when the environment says this is a CI run (CI=true, 1 or yes):
// there a missing server is a failure, never a skip.
bool enCi();

struct Salida {
    int code = -1;      // -1: not started, not finished in time, or crashed
    QString output;     // standard output and error together
};
// Runs a program with an argument list (never a shell) and waits for it.
Salida corre(const QString& programa, const QStringList& args, const QProcessEnvironment& env,
             const QString& carpeta = QString(), int esperaMs = 120000);

// The number in a pid file; 0 when it cannot be read.
pid_t leePid(const std::filesystem::path& archivo);
bool pidVivo(pid_t pid);
// A live (not zombie) process whose command name is one of `nombres`.
// Started detached, a server is nobody's child here, and in a container
// nothing may reap it. Plain system calls only (also used at exit).
bool esProceso(pid_t pid, std::initializer_list<const char*> nombres);
// Sends `senal` and waits up to `esperaMs` for the process to go, then
// SIGKILL and a short wait.
void detiene(pid_t pid, std::initializer_list<const char*> nombres, int senal, int esperaMs);

// Writes this process's pid into <carpeta>/owner.pid: from then on a killed
// test binary leaves a folder that barreHuerfanos sweeps.
void anotaDueno(const QString& carpeta);
// For each folder /tmp/<prefijo>* whose owner.pid names a dead process (or
// that has none and is over an hour old): `mata(folder)`, then the folder
// is removed.
void barreHuerfanos(const char* prefijo, const std::function<void(const std::filesystem::path&)>& mata);

// The folder of a new server: first the sweep above, then a fresh folder
// /tmp/<prefijo>XXXXXX. Empty (and `error` filled) on failure.
QString carpetaNueva(const char* prefijo, const std::function<void(const std::filesystem::path&)>& mata,
                     QString* error);
// Stops a server with `mata(folder)` and removes its folder (a server that
// failed to start, or the binary's own at exit). Plain system calls only.
void quitaServidor(const std::string& carpeta, const std::function<void(const std::filesystem::path&)>& mata);

// A folder made once per machine and used by every later run: `ruta` when
// `usable(ruta)` holds; otherwise, when nothing is there, `crea(destino)`
// builds it at a path that is then renamed to `ruta`. Under an exclusive
// lock (<ruta>.lock), so that test binaries started together build it once.
// `prepara(carpeta)`, when given, runs on the lock file and on the build
// folder first (to give them to another user). Empty on failure.
QString plantillaCompartida(const QString& ruta, const std::function<bool(const QString&)>& usable,
                            const std::function<bool(const QString& destino)>& crea,
                            const std::function<bool(const QString&)>& prepara = {});

// Copies a folder with its owners and modes (cp -a); false with `error`.
bool copiaCarpeta(const QString& de, const QString& a, QString* error);
// A TCP port of 127.0.0.1 free right now (0 when none was found). Another
// process may take it before the server binds it: callers try a few.
int puertoLibre();

// Opens a connection named `conexion` with the Qt driver `driver` to the
// database `base` of a test server on host:puerto, as the login of the same
// name whose password is that name. Check isOpen()/lastError().
QSqlDatabase abreComoDueno(const QString& driver, const QString& conexion, const QString& host, int puerto,
                           const QString& base, const QString& opciones);

// A database or login name of letters, digits and '_' (lower case).
bool identificadorValido(const QString& nombre);

}  // namespace testsupport::local

// Puts `Tipo::instance()` into `var`, or ends the current test: skipped with
// `aviso` and the server's error when its packages are missing, failed when
// it is installed but does not start, and failed in CI in either case.
#define TESTSUPPORT_SERVIDOR_O_SALTA(Tipo, var, aviso, falla)                      \
    Tipo* var = Tipo::instance();                                                  \
    if (!var) {                                                                    \
        if (Tipo::missingBinaries() && !::testsupport::local::enCi())               \
            GTEST_SKIP() << aviso << Tipo::lastError().toStdString();              \
        else                                                                       \
            FAIL() << falla << Tipo::lastError().toStdString();                    \
    }                                                                              \
    static_assert(true, "")
