/*
 * Starts sibling programs and opens browsers, files and web pages. MenuExes takes a menu command
 * and picks the route: a browser command, a local page, or a program, which iniciaConReintento
 * splits and hands to IniciaPrograma, asking the operator on failure. IniciaPrograma finds the
 * file, prepares its environment and standard input from a Traspaso, and returns the process id or
 * 0. MenuExes takes server, database and user from Sesion::Datos, so it needs a session; the
 * password goes into the Traspaso and the parameter string becomes the last argument.
 */
#include "session/lanzador.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <climits>
#include <fcntl.h>
#include <unistd.h>

#include "core/modglobal_error.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "session/cadenaparametros.h"
#include "session/datossesion.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "session/estacion.h"
#include "session/queltacore.h"

namespace ModGlobal {

namespace {
// Error number of a program file that cannot be started (file not found).
constexpr long kArchivoNoEncontrado = 53;

// The common error dialog (abort, retry, ignore), logged in VLERR.LOG.
int reportaError(const QString& descripcion, const QString& rutina)
{
    return TratamientoError(kArchivoNoEncontrado, descripcion, Programa::titulo(),
                            int(Msg::AbortRetryIgnore) | int(Msg::Critical), rutina);
}

// "PROG -x" -> program "PROG", arguments {"-x"}.
void separa(const QString& linea, QString& programa, QStringList& argumentos)
{
    // Only the first blank divides program from arguments, so a program path given here cannot
    // contain blanks. Without a blank `argumentos` keeps what the caller passed in.
    const QString t = linea.trimmed();
    const qsizetype blanco = t.indexOf(QLatin1Char(' '));
    if (blanco < 0) {
        programa = t;
        return;
    }
    programa = t.left(blanco);
    argumentos = QProcess::splitCommand(t.mid(blanco + 1));
}

// Starts a sibling program line followed by the parameter string; asks the
// error handler on failure.  Returns the process id, 0 when none started;
// false when the operator chose to abandon.
bool iniciaConReintento(const QString& linea, const QString& cadena, qint64& pid,
                        const CadenaParametros::Traspaso& traspaso)
{
    QString programa;
    QStringList args;
    separa(linea, programa, args);
    // The parameter string is added as one argument, blanks included, after the arguments of the
    // line itself.
    args << cadena;
    for (;;) {
        QString error;
        pid = IniciaPrograma(programa, args, traspaso, &error);
        if (pid != 0)
            return true;
        const int r = reportaError(error, QStringLiteral("MenuExes"));
        // Retry starts again with the same arguments. Ignore returns true with pid still 0, which
        // lets MenuExes show its own notice; Abort returns false and MenuExes ends without one.
        if (r == Msg::Retry)
            continue;
        return r == Msg::Ignore;
    }
}

// Host of the database server for the local web pages: before the first
// "/", then before the first "\" (no instance name).
QString hostServidor(const QString& servidor)
{
    // "SRV\INST" gives "SRV", and "SRV/X" gives "SRV" too; a name with neither sign comes back
    // whole.
    return servidor.section(QLatin1Char('/'), 0, 0).section(QLatin1Char('\\'), 0, 0);
}

QString sinExe(const QString& nombre)
{
    return nombre.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive) ? nombre.left(nombre.size() - 4)
                                                                          : nombre;
}
}  // namespace

qint64 IniciaPrograma(const QString& programa, const QStringList& argumentos, QString* error)
{
    return IniciaPrograma(programa, argumentos, {}, error);
}

qint64 IniciaPrograma(const QString& programa, const QStringList& argumentos,
                      const CadenaParametros::Traspaso& traspaso, QString* error)
{
    QString ruta = programa.trimmed();
    ruta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    QString carpeta;
    QString nombre;
    // A path with a folder is used as given, a relative one being resolved against the current
    // folder; a bare name belongs to the programs' folder. The chosen folder also becomes the
    // working directory of the new process.
    if (ruta.contains(QLatin1Char('/'))) {
        const QFileInfo fi(ruta);
        carpeta = fi.absolutePath();
        nombre = fi.fileName();
    } else {
        carpeta = Estacion::CarpetaProgramas();
        nombre = ruta;
    }
    QString hallado;
    if (!nombre.isEmpty()) {
        // The name as written comes first, then without ".exe": "VENTAS.EXE" is looked for as such
        // and then as "VENTAS". A file that exists but cannot be executed is passed over.
        for (const QString& n : {nombre, sinExe(nombre)}) {
            const QString c = Sistema::BuscaArchivo(carpeta, n);
            const QFileInfo fi(c);
            if (fi.isFile() && fi.isExecutable()) {
                hallado = c;
                break;
            }
        }
    }
    if (hallado.isEmpty()) {
        if (error)
            *error = QStringLiteral("No se encontro el programa ") + QDir(carpeta).filePath(nombre);
        return 0;
    }
    QProcess proceso;
    proceso.setProgram(hallado);
    proceso.setArguments(argumentos);
    proceso.setWorkingDirectory(carpeta);
    if (!traspaso.entorno.isEmpty()) {
        // Starts from this process's environment, since setProcessEnvironment replaces the whole
        // set and the program would otherwise lose PATH and the rest.
        QProcessEnvironment e = QProcessEnvironment::systemEnvironment();
        for (const auto& [nombre, valor] : traspaso.entorno)
            e.insert(nombre, valor);
        proceso.setProcessEnvironment(e);
    }
    // The text waits whole in a pipe (far below its capacity), whose
    // writing end is closed before the program starts: it reads the text
    // and then the end of its input.
    int tubo[2] = {-1, -1};
    if (!traspaso.entrada.isEmpty()) {
        // Below PIPE_BUF the write to the new, empty pipe goes in whole and cannot block, which
        // matters because nobody is reading yet. O_CLOEXEC keeps both ends from leaking into the
        // started program.
        if (traspaso.entrada.size() >= PIPE_BUF || ::pipe2(tubo, O_CLOEXEC) != 0) {
            if (error)
                *error = QStringLiteral("No se pudo preparar la entrada del programa ") + hallado;
            return 0;
        }
        const bool escrito = ::write(tubo[1], traspaso.entrada.constData(), size_t(traspaso.entrada.size()))
                             == traspaso.entrada.size();
        ::close(tubo[1]);
        // Each way out from here on has to close the reading end, or the descriptor stays open in
        // this process.
        if (!escrito) {
            ::close(tubo[0]);
            if (error)
                *error = QStringLiteral("No se pudo preparar la entrada del programa ") + hallado;
            return 0;
        }
        // The program's input is opened through this process's descriptor, so tubo[0] must stay
        // open until startDetached has returned.
        proceso.setStandardInputFile(QStringLiteral("/proc/self/fd/%1").arg(tubo[0]));
    }
    qint64 pid = 0;
    const bool iniciado = proceso.startDetached(&pid);
    if (tubo[0] >= 0)
        ::close(tubo[0]);
    if (!iniciado || pid == 0) {
        if (error)
            *error = QStringLiteral("No se pudo iniciar el programa ") + hallado;
        return 0;
    }
    return pid;
}

void MenuExes(QString& comando, QString& parametroAdicional, qint64& pid)
{
    pid = 0;
    // Drops the first word of the caller's own variable: "A B C" becomes "B C", while a text
    // without blanks stays whole.
    const qsizetype blanco = parametroAdicional.indexOf(QLatin1Char(' '));
    if (blanco >= 0)
        parametroAdicional = parametroAdicional.mid(blanco + 1);

    // The password goes in the child's environment, not on its command
    // line, where every local user could read it.
    const DatosSesion s = Sesion::Datos();
    // The password's place in the string is left empty here; the Traspaso below carries it.
    const QString cadena = CadenaParametros::ParaLanzador(
        s.servidor, s.dbName, s.usuarioLogeado, QString(), parametroAdicional, s.caja);
    const auto traspaso = CadenaParametros::TraspasoClave(s.passwordUsuario);

    // Works on a copy without the prefix, so that "shell:msedge ..." and "msedge ..." take the
    // same route; `comando` itself stays untouched for the branches below.
    QString cabeza = comando.trimmed();
    if (cabeza.startsWith(QLatin1String("shell:"), Qt::CaseInsensitive))
        cabeza = cabeza.mid(6).trimmed();

    if (cabeza.startsWith(QLatin1String("msedge "), Qt::CaseInsensitive)
        || cabeza.compare(QLatin1String("msedge"), Qt::CaseInsensitive) == 0) {
        // The central service modules get the first chance at a browser command; only what they do
        // not take goes to the browser. Neither way yields a real process id, so 1 stands for
        // "opened".
        if (ModUtilVelBar::AbreModuloCentral(cabeza, true)) {
            pid = 1;
            return;
        }
        if (AbrirEnEdge(cabeza)) {
            pid = 1;
            return;
        }
        operador().msgBox(QStringLiteral("No se pudo abrir Microsoft Edge.\r\n") + cabeza,
                          Msg::Critical, QStringLiteral("Atencion"));
        return;
    }

    // mid(6) drops a leading "shell:", which is six characters long: "shell:C:\APP\VENTAS.EXE"
    // leaves "C:\APP\VENTAS.EXE".
    if (comando.contains(QLatin1Char('\\'))) {
        if (!iniciaConReintento(comando.mid(6), cadena, pid, traspaso))
            return;
    } else if (comando.contains(QLatin1String("http://localhost:5055/"), Qt::CaseInsensitive)) {
        comando.remove(QStringLiteral("shell:"), Qt::CaseInsensitive);
        // The page is served by the database server, so its host takes the place of "localhost" in
        // the caller's command; port and path stay as they are.
        comando.replace(QStringLiteral("localhost"), hostServidor(s.servidor), Qt::CaseInsensitive);
        AbrirURL(comando);
        pid = 1;
        return;
    } else {
        const QString resto = comando.contains(QLatin1String("SHELL"), Qt::CaseInsensitive)
            ? comando.mid(6) : comando;
        if (!iniciaConReintento(resto, cadena, pid, traspaso))
            return;
    }
    // Still 0 here means that the operator chose Ignore after a failed start.
    if (pid != 0)
        return;
    AvisaOpcionNoImplementada();
}

void AvisaOpcionNoImplementada()
{
    operador().msgBox(QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"),
                      Msg::Critical, QStringLiteral("Atencion"));
}

QString RutaEdge()
{
    static const char* const nombres[] = {
        "microsoft-edge", "microsoft-edge-stable", "google-chrome", "google-chrome-stable",
        "chromium", "chromium-browser", "brave-browser",
    };
    // The order of the table is the order of preference: the first name found on the PATH wins, so
    // Edge goes before the others.
    for (const char* n : nombres) {
        const QString r = QStandardPaths::findExecutable(QString::fromLatin1(n));
        if (!r.isEmpty())
            return r;
    }
    return {};
}

bool AbrirEnEdge(const QString& texto)
{
    const QString t = texto.trimmed();
    // "msedge " is seven characters long. A bare "msedge" gives no arguments, so the browser opens
    // without an address.
    const QString argumentos = t.startsWith(QLatin1String("msedge "), Qt::CaseInsensitive)
        ? t.mid(7).trimmed() : QString();
    const QStringList args = QProcess::splitCommand(argumentos);
    const QString navegador = RutaEdge();
    if (!navegador.isEmpty())
        return QProcess::startDetached(navegador, args);
    // No Chromium-family browser: the default browser opens the address.
    for (QString a : args) {
        // "--app=" is an option of the Chromium family; the default browser needs the bare address
        // behind it. The first argument holding "://" is opened and the rest are ignored.
        if (a.startsWith(QLatin1String("--app="), Qt::CaseInsensitive))
            a = a.mid(6);
        if (a.contains(QLatin1String("://")))
            return operador().openExternal(a);
    }
    return false;
}

void EjecutaPrograma(const QString& ruta, bool oculto)
{
    Q_UNUSED(oculto);
    const QString r = ruta.trimmed();
    if (r.isEmpty())
        return;
    // Anything with "://" goes straight to the system as an address, before backslashes are turned
    // into slashes. A local executable is started in its own folder; another file opens with its
    // associated program.
    if (!r.contains(QLatin1String("://"))) {
        QString local = r;
        local.replace(QLatin1Char('\\'), QLatin1Char('/'));
        const QFileInfo fi(local);
        if (fi.isFile() && fi.isExecutable()) {
            QProcess::startDetached(fi.absoluteFilePath(), {}, fi.absolutePath());
            return;
        }
        operador().openExternal(local);
        return;
    }
    operador().openExternal(r);
}

void AbrirURL(const QString& url)
{
    const QString u = url.trimmed();
    if (u.isEmpty()) {
        operador().msgBox(QStringLiteral("URL vacia"), Msg::Exclamation, Programa::titulo());
        return;
    }
    if (!operador().openExternal(u))
        operador().msgBox(QStringLiteral("No se pudo abrir la URL: ") + u + QStringLiteral("\r\nCodigo: 0"),
                          Msg::Critical, Programa::titulo());
}

}  // namespace ModGlobal
