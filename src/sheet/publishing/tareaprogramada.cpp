/*
 * Turns a task name and a catalogue into two systemd user units and the systemctl calls that
 * register them. The two validity checks must pass first, since Escribe and Comandos use their
 * input unchecked. Escribe builds both texts from one Datos and saves them under CarpetaUnidades;
 * Comandos then gives the argument lists, the ejecutor runs each one, and MensajeFallo words a bad
 * Salida. NombreUnidad ties the parts together: the file names, the timer's Unit= and the enable
 * argument all come from it and have to agree.
 */
#include "sheet/publishing/tareaprogramada.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QSaveFile>
#include <QStandardPaths>

#include "session/cadenaparametros.h"

namespace TareaProgramada {

// The name goes unescaped into a file name, a Description= line and a systemctl argument, so "/",
// "%", blanks and points are refused. The ranges are plain ASCII, unlike QChar::isLetter: "Año"
// fails at its second character.
bool NombreValido(const QString& nombre)
{
    if (nombre.isEmpty() || nombre.size() > 64)
        return false;
    for (const QChar c : nombre) {
        const bool ok = (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'-'
                     || c == u'_';
        if (!ok)
            return false;
    }
    return true;
}

bool CatalogoValido(const QString& catalogo)
{
    // " 12 " passes as 12, while "1234567890" fails with ten digits. Nine digits reach 999999999
    // at most, which still fits a 32-bit integer.
    const QString t = catalogo.trimmed();
    if (t.isEmpty() || t.size() > 9)
        return false;
    for (const QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

QString MensajeFallo(const QString& nombre, const QStringList& argumentos, const Salida& s, const QString& usuario)
{
    QString m = QStringLiteral("No se pudo registrar la tarea ") + nombre + QStringLiteral(": ");
    // Without a start, codigo and texto hold just their defaults, so there is nothing more to
    // quote.
    if (!s.arranco)
        return m + QStringLiteral("no se pudo ejecutar systemctl. Este equipo no tiene systemd.");
    // The number and the point belong to the second branch, as + binds tighter than ?:. Code 1 on
    // the reload gives "systemctl --user daemon-reload termino con el codigo 1."; -1 gives
    // "systemctl --user daemon-reload no termino normalmente."
    m += QStringLiteral("systemctl ") + argumentos.join(QLatin1Char(' '))
       + (s.codigo < 0 ? QStringLiteral(" no termino normalmente.")
                       : QStringLiteral(" termino con el codigo ") + QString::number(s.codigo) + QLatin1Char('.'));
    // Trimmed before the test, so output made of line breaks alone adds no empty line to the
    // message.
    const QString texto = s.texto.trimmed();
    if (!texto.isEmpty())
        m += QStringLiteral("\r\n") + texto.left(400);
    m += QStringLiteral("\r\nSi no hay una sesion del usuario iniciada (un servidor, un contenedor), habilite un "
                        "administrador de servicios propio con: loginctl enable-linger ")
       + (usuario.isEmpty() ? QStringLiteral("<usuario>") : usuario)
       + QStringLiteral("\r\ny vuelva a crear la tarea.");
    return m;
}

QString Parametros(const Datos& d)
{
    // A catalogue typed as " 12 " gives "@ParametroAdicional=12|AUTOMATICO;". @Password= stays
    // empty because this text ends up readable in the unit file.
    return QStringLiteral(" @server=") + d.servidor + QStringLiteral("; @dbname=") + d.base + QStringLiteral(";@usuario=")
         + d.usuario + QStringLiteral("; @Password=; @ParametroAdicional=") + d.catalogo.trimmed()
         + QStringLiteral("|AUTOMATICO; ") + CadenaParametros::Marcador() + QStringLiteral(" ; @UsuarioLogeado=")
         + d.usuarioLogeado + QLatin1Char(';');
}

namespace {

// One pass over the characters, so a backslash added for a quote is not escaped a second time, as
// it could be with chained replacements. With dolar, 5%$x becomes "5%%$$x"; without it, "5%%$x".
QString comillas(const QString& texto, bool dolar)
{
    QString r = QStringLiteral("\"");
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case '\\': r += QStringLiteral("\\\\"); break;
        case '"': r += QStringLiteral("\\\""); break;
        // A raw line break would end the directive in the unit file, so it is written as two
        // characters, backslash and n.
        case '\n': r += QStringLiteral("\\n"); break;
        case '\r': r += QStringLiteral("\\r"); break;
        case '\t': r += QStringLiteral("\\t"); break;
        case '%': r += QStringLiteral("%%"); break;
        case '$': r += dolar ? QStringLiteral("$$") : QStringLiteral("$"); break;
        default: r += c;
        }
    }
    return r + QLatin1Char('"');
}

bool grabaArchivo(const QString& ruta, const QString& texto, QString* error)
{
    // QSaveFile writes to a temporary file and puts it in place at commit, so a failure at any of
    // the three steps leaves an earlier unit file whole.
    QSaveFile f(ruta);
    if (f.open(QIODevice::WriteOnly) && f.write(texto.toUtf8()) >= 0 && f.commit())
        return true;
    if (error)
        *error = QStringLiteral("No se pudo grabar ") + ruta + QStringLiteral(": ") + f.errorString();
    return false;
}

}  // namespace

QString ArgumentoExec(const QString& texto) { return comillas(texto, true); }
QString ValorEntorno(const QString& texto) { return comillas(texto, false); }

QString NombreUnidad(const QString& nombre) { return QStringLiteral("articulos-publicar-") + nombre; }

QString TextoTimer(const Datos& d)
{
    // WantedBy is what enable acts on: it links the timer into timers.target. The service has no
    // [Install] section, as the timer alone starts it.
    return QStringLiteral("[Unit]\n"
                          "Description=Publicacion del catalogo (tarea %1)\n"
                          "\n"
                          "[Timer]\n"
                          "OnStartupSec=1min\n"
                          "Unit=%2.service\n"
                          "\n"
                          "[Install]\n"
                          "WantedBy=timers.target\n")
        .arg(d.nombre, NombreUnidad(d.nombre));
}

QString TextoServicio(const Datos& d)
{
    // All values must go in through a single arg call, which replaces the markers in one pass.
    // With chained calls, a folder "/x%3", escaped to "/x%%3", would have its own "%3" taken for a
    // marker. The parameter string is quoted as a whole, so its blanks and ";" reach the program
    // inside one argument.
    return QStringLiteral("[Unit]\n"
                          "Description=Publicacion del catalogo (tarea %1)\n"
                          "\n"
                          "[Service]\n"
                          "Type=exec\n"
                          "Environment=%2\n"
                          "ExecStart=%3 %4\n"
                          "RuntimeMaxSec=72h\n"
                          "Nice=10\n"
                          "NoNewPrivileges=yes\n")
        .arg(d.nombre, ValorEntorno(QStringLiteral("ARTICULOS_HOME=") + d.carpetaEstacion), ArgumentoExec(d.programa),
             ArgumentoExec(Parametros(d)));
}

QString CarpetaUnidades()
{
    QString base = qEnvironmentVariable("XDG_CONFIG_HOME");
    if (base.trimmed().isEmpty())
        base = QDir::homePath() + QStringLiteral("/.config");
    return QDir(base).filePath(QStringLiteral("systemd/user"));
}

bool Escribe(const Datos& d, QString* error)
{
    const QDir carpeta(CarpetaUnidades());
    // mkpath(".") creates the folder itself with any missing parents, and also succeeds when it
    // already exists.
    if (!carpeta.mkpath(QStringLiteral("."))) {
        if (error)
            *error = QStringLiteral("No se pudo crear la carpeta ") + carpeta.path();
        return false;
    }
    const QString unidad = NombreUnidad(d.nombre);
    // The same task name gives the same two paths, so registering CATALOGO twice replaces the
    // first task instead of adding another.
    return grabaArchivo(carpeta.filePath(unidad + QStringLiteral(".service")), TextoServicio(d), error)
        && grabaArchivo(carpeta.filePath(unidad + QStringLiteral(".timer")), TextoTimer(d), error);
}

QList<QStringList> Comandos(const QString& nombre)
{
    // The reload comes first so that the manager knows the files just written. Enabling without
    // --now links the timer but does not start it in the running manager.
    return {{QStringLiteral("--user"), QStringLiteral("daemon-reload")},
            {QStringLiteral("--user"), QStringLiteral("enable"), NombreUnidad(nombre) + QStringLiteral(".timer")}};
}

Ejecutor& ejecutor()
{
    // One static object for the whole process, handed out by reference: assigning to ejecutor()
    // replaces the runner for later callers too.
    static Ejecutor e = [](const QString& programa, const QStringList& argumentos) {
        Salida s;
        QProcess p;
        // systemctl writes its complaints to standard error; merged, they reach texto and so the
        // operator's message.
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, argumentos);
        if (!p.waitForStarted(10000))
            return s;
        s.arranco = true;
        // The window stays live while the command runs.
        QEventLoop espera;
        // Connected before the state is tested: a process that ended already would emit no further
        // finished signal, and the loop would wait for good.
        QObject::connect(&p, &QProcess::finished, &espera, &QEventLoop::quit);
        if (p.state() != QProcess::NotRunning)
            espera.exec();
        // exitCode has a meaning after a normal exit alone, so a crash becomes -1, which
        // MensajeFallo words differently.
        s.codigo = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        s.texto = QString::fromLocal8Bit(p.readAll());
        return s;
    };
    return e;
}

}  // namespace TareaProgramada
