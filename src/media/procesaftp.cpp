/*
 * Runs one FTP batch job from start to end: connect, then upload, download or delete what the
 * parameters ask for, with a notice window telling each step. Both ProcesaFTP forms only supply a
 * way to fill the values; the shared ejecuta checks them, sets up the client, connects and picks
 * the transfer by ARCHIVO and DOWNLOAD. A Trabajo object carries client, values and result through
 * the job, and its abortado flag ends the file loops early. The closing steps run however the job
 * ends, short of an exception.
 */
#include "media/procesaftp.h"

#include <QCoreApplication>
#include <QPointer>
#include <QTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <stdexcept>

#include "media/frmmainftp.h"
#include "media/frmnotificacionrecepcioon.h"
#include "media/ftp/cftp.h"
#include "media/modnotificacion.h"
#include "media/parametrosftp.h"
#include "platform/ajustes.h"
#include "platform/archivoseguro.h"
#include "platform/operador.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace SWFTPc {

namespace {

// Sizes and step are in twips: 425 by 146 pixels, moved a third of a pixel at a time. Opacity is
// out of 255.
constexpr int kOpacidad = 220, kPaso = 5, kAncho = 6375, kAlto = 2190;
const QString kSubiendo = QStringLiteral("||FTP Subiendo||");
// A commands file names pictures, one a line: a few megabytes at most.
constexpr qint64 kLimiteComandos = 8 * 1024 * 1024;

// The state of a single job, made anew by ejecuta for each run. Its methods share the connection,
// so they work only after conecta has succeeded, and they report through r and abortado instead of
// return values.
class Trabajo {
public:
    // Not constant during the job: conecta may replace Server and rewrites DirWeb, and ejecuta
    // fills in a blank Puerto.
    ParametrosFTP p;
    cFTP ftp;
    ResultadoFTP r;
    QString archivoError;   // "Archivo:" of the error box
    QString linea;          // the commands-file line being handled
    // Set when the operator aborts in the error box or cancels in the client; the loops test it
    // after a transfer and stop.
    bool abortado = false;

    // Runs `f`; a failure goes to the error box.  False when the job is to end.
    template <class F>
    bool paso(F&& f)
    {
        // Retry runs the whole of f again, so f must bear being repeated. Ignore notes the error
        // in r.pasados and returns true as if f had finished, so whatever f was to set keeps its
        // earlier value and callers need a sound initial one. Any other answer aborts the job.
        for (;;) {
            try {
                f();
                return true;
            } catch (const std::exception& e) {
                const int a = operador().msgBox(
                    QStringLiteral("Error ") + QString::fromUtf8(e.what()) + QStringLiteral("\r\nArchivo:")
                        + archivoError + QStringLiteral("\r\nDest: ") + p.DirDestino + QStringLiteral("\r\nimagen: ")
                        + linea + QStringLiteral("\r\nDirWeb ") + p.DirWeb,
                    Msg::AbortRetryIgnore, QStringLiteral("Atencion"));
                if (a == Msg::Retry)
                    continue;
                if (a == Msg::Ignore) {
                    r.pasados << QString::fromUtf8(e.what());
                    return true;
                }
                abortado = true;
                if (r.motivo.isEmpty())
                    r.motivo = QStringLiteral("Trabajo FTP anulado: ") + QString::fromUtf8(e.what());
                return false;
            }
        }
    }

    QString local(const QString& nombre) const
    {
        // Without a DIRDESTINO the bare name is used, which is relative to the current directory
        // of the process.
        const QString d = Utilidades::RutaLocal(p.DirDestino);
        return d.isEmpty() ? nombre : Utilidades::AgregaBarra(d) + nombre;
    }

    static void muestra(const QString& caption, const QString& titulo, const QString& info)
    {
        FrmNotificacionRecepcioon* w = FrmNotificacionRecepcioon::Instancia();
        w->setWindowTitle(caption);
        w->LblTitulo->setText(titulo);
        w->LblInfo->setText(info);
        // Repainted at once because a transfer may follow before the event loop gets to draw the
        // new text.
        w->LblTitulo->repaint();
        w->LblInfo->repaint();
        QWidget* q = w;
        ModNotificacion::UbicaNotificacion(q, 0, kOpacidad, kPaso, kAncho, kAlto);
        if (auto& o = observador())
            o(caption, titulo, info);
    }
    static void bombea() { QCoreApplication::processEvents(); }

    // Connects (the second server when the first fails and one is set),
    // makes the remote folder and enters it, and makes the local folder.
    bool conecta()
    {
        // Called at the start and again after a failed upload, so each step has to be repeatable.
        // It stays false when an ignored error stops the attempt, and the job then goes on to the
        // alternate server.
        bool conectado = false;
        if (!paso([&] { conectado = ftp.OpenConnection(p.Server, p.Usuario, p.Password, p.Puerto); }))
            return false;
        if (ftp.Cancelado()) {
            abortado = true;
            return false;
        }
        // Once true this stays true through later reconnections: it tells whether the job ever got
        // in, not whether it is connected now.
        if (conectado)
            r.conectado = true;
        if (!conectado) {
            const QString alterno = Ajustes::Lee(QStringLiteral("FTP"), QStringLiteral("ServidorAlterno"), QString());
            if (!alterno.isEmpty() && alterno != p.Server) {
                // Stored in the parameters, so a later reconnection goes straight to the alternate
                // server instead of trying the first one again.
                p.Server = alterno;
                if (!paso([&] { conectado = ftp.OpenConnection(p.Server, p.Usuario, p.Password, p.Puerto); }))
                    return false;
                r.conectado = r.conectado || conectado;
            }
        }
        if (conectado) {
            // The path is made absolute so that a reconnection lands in the same folder:
            // "shop/img" becomes "/shop/img", which a second call leaves unchanged, and a blank
            // one becomes the root.
            if (p.DirWeb.trimmed().isEmpty())
                p.DirWeb = QStringLiteral("/");
            else if (!p.DirWeb.startsWith(QLatin1Char('/')))
                p.DirWeb.prepend(QLatin1Char('/'));
            ftp.FtpCreaArbolDirectorios(p.DirWeb);
            // A folder that cannot be entered sends nothing: the files
            // would land in whatever folder the session was in.
            if (!ftp.SetFTPDirectory(p.DirWeb)) {
                r.motivo = QStringLiteral("No se pudo entrar en la carpeta ") + p.DirWeb
                         + QStringLiteral(" del servidor FTP (DIRWEB): ") + ftp.GetLastErrorMessage();
                return false;
            }
        }
        // Reached even when neither server answered. mkdir makes one level only, so the parent
        // folder has to exist; the failure otherwise goes to the error box.
        const QString d = Utilidades::RutaLocal(p.DirDestino);
        if (!d.isEmpty() && !QFileInfo(d).isDir()) {
            // A plain folder: one made read-only would refuse the downloads.
            if (!paso([&] {
                    if (!QDir().mkdir(d))
                        throw std::runtime_error("No se pudo crear la carpeta " + d.toStdString());
                }))
                return false;
        }
        return conectado;
    }

    // A transfer the operator cancelled from the progress window ends the
    // job: nothing is retried, the rest is not sent, and the job's result
    // keeps what the client says became of the file (an upload's part
    // deleted from the server, or left there under its temporary name).
    bool sube(const QString& nombre)
    {
        QString l = local(nombre), rem = nombre;
        return cancelado(ftp.FTPUploadFile(l, rem));
    }
    bool baja(const QString& nombre)
    {
        QString l = local(nombre), rem = nombre;
        return cancelado(ftp.FTPDownloadFile(l, rem));
    }
    // Passes the transfer's result through and only notes the cancel. Both can hold together: a
    // file that arrived whole before the cancel still returns true and is counted as moved, and
    // the loop stops after it. A reason already present is kept.
    bool cancelado(bool ok)
    {
        if (ftp.Cancelado()) {
            abortado = true;
            if (r.motivo.isEmpty())
                r.motivo = ftp.GetLastErrorMessage();
        }
        return ok;
    }

    void subeUno()
    {
        muestra(kSubiendo, QStringLiteral("Subiendo Informacion"), QStringLiteral("Subiendo ") + p.Archivo);
        // A refused name counts as a failed file without anything being asked of the server.
        if (!NombreLocalSeguro(p.Archivo)) {
            ++r.fallidos;
            return;
        }
        sube(p.Archivo) ? ++r.movidos : ++r.fallidos;
    }
    void bajaUno()
    {
        muestra(QStringLiteral("||FTP Descargando||"), QStringLiteral("Descargando Informacion"),
                QStringLiteral("Descargando ") + p.Archivo);
        if (!NombreLocalSeguro(p.Archivo)) {
            ++r.fallidos;
            return;
        }
        baja(p.Archivo) ? ++r.movidos : ++r.fallidos;
    }
    void borra() { ftp.DeleteFTPFile(p.Archivo) ? ++r.movidos : ++r.fallidos; }

    void bajaCarpeta()
    {
        ftp.GetDirectoryListing(QStringLiteral("*.*"));
        // The listing is taken once, before the first download, so the loop goes over the folder
        // as it was then.
        const cDirList lista = ftp.Directory();
        for (const cDirItem& it : lista) {
            if (it.Directory)
                continue;
            const QString nombre = it.Filename.trimmed();
            // The name comes from the server and becomes part of a local path; one with a
            // separator or ".." could land outside DIRDESTINO, so it is counted as failed and
            // skipped.
            if (!NombreLocalSeguro(nombre)) {
                ++r.fallidos;
                continue;
            }
            baja(nombre) ? ++r.movidos : ++r.fallidos;
            if (abortado)
                return;
        }
    }

    void subeCarpeta()
    {
        const QString d = Utilidades::RutaLocal(p.DirDestino);
        // Files only, no subfolders, in name order; hidden and system files are sent as well. An
        // empty DIRDESTINO means the current directory.
        const QStringList archivos =
            QDir(d.isEmpty() ? QStringLiteral(".") : d).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
        for (const QString& nombre : archivos) {
            muestra(kSubiendo, QStringLiteral("Subiendo Informacion"), QStringLiteral("Subiendo ") + nombre);
            bombea();
            bool ok = sube(nombre);
            // A cancelled file counts as failed and is not tried again, unlike one that failed by
            // itself, which gets a single second attempt after a new connection.
            if (!ok && abortado) {
                ++r.fallidos;
                return;
            }
            if (!ok) {
                muestra(kSubiendo, QStringLiteral("Subiendo "), QStringLiteral("** FALLO  ") + nombre);
                if (conecta())
                    ok = sube(nombre);
                if (abortado)
                    return;
                muestra(kSubiendo, QStringLiteral("Subiendo "), QStringLiteral("** FALLO  ") + nombre);
            }
            if (ok)
                r.enviados << nombre;
            ok ? ++r.movidos : ++r.fallidos;
            if (abortado)
                return;
            bombea();
        }
    }

    void subeComandos(const QString& carpetaLocal)
    {
        const QString carpeta = Utilidades::AgregaBarra(Utilidades::RutaLocal(carpetaLocal));
        QString ruta = carpeta + p.Archivo;
        // The name is compared without regard to case, as the suite's
        // writers and its file system do.
        if (!QFileInfo::exists(ruta))
            for (const QString& n : QDir(carpeta).entryList(QDir::Files))
                if (n.compare(p.Archivo, Qt::CaseInsensitive) == 0)
                    ruta = carpeta + n;
        // From here on the error box names the full path of the list instead of the bare ARCHIVO
        // value.
        archivoError = ruta;
        QStringList lineas;
        // If the operator ignores a failed read, the list stays empty, the loop below does
        // nothing, and with nothing sent the job is reported as failed.
        if (!paso([&] {
                // A regular file of a reasonable size only: a FIFO or a
                // device planted at the name would block the job, a huge
                // file would fill the memory.
                QByteArray datos;
                QString motivo;
                if (!ArchivoSeguro::leeTodo(ruta, &datos, kLimiteComandos, &motivo))
                    throw std::runtime_error(motivo.toStdString());
                // "a.jpg", CR LF, "b.jpg", CR LF splits into three parts, the last one empty. That
                // one is dropped and the CR is cut from the others, leaving two names; files with
                // bare LF endings read the same.
                lineas = QString::fromLocal8Bit(datos).split(QLatin1Char('\n'));
                if (!lineas.isEmpty() && lineas.last().isEmpty())
                    lineas.removeLast();
                for (QString& l : lineas)
                    if (l.endsWith(QLatin1Char('\r')))
                        l.chop(1);
            }))
            return;
        // Blank lines count in the total and in the position: for "a.jpg", a blank and "b.jpg" the
        // notices say 1 de 3 and 3 de 3.
        const QString total = QString::number(lineas.size());
        for (int i = 0; i < lineas.size(); ++i) {
            linea = lineas[i];
            if (linea.isEmpty())
                continue;
            const QString titulo = QStringLiteral("Subiendo ") + QString::number(i + 1) + QStringLiteral(" de ") + total;
            muestra(kSubiendo, titulo, QStringLiteral("Subiendo ") + linea);
            bombea();
            // The same text serves as the local file and the remote name, so a line carrying a
            // path is refused before the client sees it.
            if (!NombreLocalSeguro(linea)) {
                muestra(kSubiendo, titulo, QStringLiteral("** FALLO  ") + linea);
                ++r.fallidos;
                continue;
            }
            bool ok = sube(linea);
            if (!ok && abortado) {
                muestra(kSubiendo, titulo, QStringLiteral("** CANCELADO  ") + linea);
                ++r.fallidos;
                return;
            }
            if (!ok) {
                muestra(kSubiendo, titulo, QStringLiteral("** FALLO  ") + linea);
                // The old session may be the cause of the failure, so the one retry goes through a
                // fresh connection that enters the remote folder again. If that fails, the file
                // counts as failed and the loop moves on to the next line.
                const bool conectado = conecta();
                if (abortado)
                    return;
                if (conectado) {
                    muestra(kSubiendo, titulo, QStringLiteral("** REINTENTANDO  ") + linea);
                    ok = sube(linea);
                    if (ok)
                        muestra(kSubiendo, titulo, QStringLiteral("** OK  ") + linea);
                }
            }
            // Lists just the names that went up, at the first or second attempt, in the order of
            // the commands file.
            if (ok)
                r.enviados << linea;
            ok ? ++r.movidos : ++r.fallidos;
            // (a file that had arrived whole when the operator cancelled)
            if (abortado)
                return;
            bombea();
        }
    }
};

}  // namespace

std::function<void(const QString&, const QString&, const QString&)>& observador()
{
    // Returned by reference so that a caller can assign its own function. While it is empty,
    // muestra skips the call.
    static std::function<void(const QString&, const QString&, const QString&)> f;
    return f;
}

// Returns the reason for the first value refused, or an empty string when the job may go on.
// ejecuta calls it before connecting, so a refusal sends nothing.
QString ValoresRechazados(const ParametrosFTP& p)
{
    // DIRDESTINO is missing from the table because it names a local folder.
    const std::pair<const char*, const QString*> alServidor[] = {
        {"SERVER", &p.Server}, {"USUARIO", &p.Usuario}, {"PASSWORD", &p.Password}, {"ARCHIVO", &p.Archivo},
        {"DIRWEB", &p.DirWeb}, {"PROXY", &p.Proxy},    {"PROXYPASS", &p.ProxyPass},
    };
    for (const auto& [clave, valor] : alServidor)
        if (cFTP::TieneControl(*valor))
            return cFTP::TextoControl(QStringLiteral("El valor de ") + QLatin1String(clave));
    // Compared in upper case, so "si" is accepted; an empty value passes too.
    const QString bajada = p.Download.toUpper();
    if (!bajada.isEmpty() && bajada != QLatin1String("SI") && bajada != QLatin1String("NO")
        && bajada != QLatin1String("BORRAR"))
        return QStringLiteral("El valor de DOWNLOAD no es SI, NO ni BORRAR: no se envio nada.");
    // No file name is longer (the commands file's lines are checked each).
    constexpr int kLargoNombre = 255;
    if (p.Archivo.size() > kLargoNombre)
        return QStringLiteral("El valor de ARCHIVO tiene %1 caracteres; un nombre de archivo no pasa de %2: no se "
                              "envio nada.")
            .arg(p.Archivo.size())
            .arg(kLargoNombre);
    return QString();
}

bool NombreLocalSeguro(const QString& nombre)
{
    // The test for ".." looks at the whole name, so "foto..jpg" is refused as well while
    // "foto.jpg" passes. Blank names fail too.
    return !nombre.trimmed().isEmpty() && !nombre.contains(QLatin1Char('/')) && !nombre.contains(QLatin1Char('\\'))
           && !nombre.contains(QLatin1String(".."));
}

void AvisaResultado(const QString& titulo, const QString& info, int segundos)
{
    Trabajo::muestra(kSubiendo, titulo, info);
    // The window is also the timer's context object: if it is destroyed before the time is up, the
    // call is dropped.
    QPointer<FrmNotificacionRecepcioon> w = FrmNotificacionRecepcioon::Instancia();
    // The same window may be reused by a later job: only this notice's own
    // window, still showing this text, rolls away.
    QTimer::singleShot(segundos * 1000, w, [w, info] {
        if (w && w->LblInfo->text() == info) {
            QWidget* q = w.data();
            ModNotificacion::UbicaNotificacion(q, 1, kOpacidad, kPaso, kAncho, kAlto);
        }
    });
}

namespace {

// The job once its values are known: `leer` fills them (false ends it).
ResultadoFTP ejecuta(const std::function<bool(Trabajo&)>& leer, bool& falla, QString& carpetaLocal)
{
    // Filled in for the caller too, as the argument is a reference. The job looks for the commands
    // file in this folder, while the pictures come from DIRDESTINO.
    if (carpetaLocal.isEmpty())
        carpetaLocal = Utilidades::AgregaBarra(Sistema::CarpetaPrograma());
    // Starts as true and is worked out again only for a commands-file job; for the other kinds the
    // outcome has to be read from the counts in the result.
    falla = true;
    Trabajo t;
    bool comandos = false;
    // Called on the spot, so that each early return inside it still reaches the closing steps
    // below.
    [&] {
        if (!leer(t))
            return;
        t.r.motivo = ValoresRechazados(t.p);
        if (!t.r.motivo.isEmpty())
            return;
        // Until a commands file sets its path, the error box shows the ARCHIVO value.
        t.archivoError = t.p.Archivo;
        if (t.p.Puerto.trimmed().isEmpty())
            t.p.Puerto = QStringLiteral("21");
        // The client is set up before conecta, since the proxy values and the transfer modes have
        // to be in place when the connection opens.
        t.ftp.OcultarMsg = true;
        t.ftp.pProxyName = t.p.Proxy;
        t.ftp.pProxyPass = t.p.ProxyPass;
        t.ftp.SetModePassive();
        t.ftp.SetTransferBinary();
        if (!t.conecta()) {
            // A rejected login is reported only if no server let the job in, so a login that
            // worked on the alternate server clears it.
            t.r.loginRechazado = !t.r.conectado && t.ftp.LoginRechazado();
            return;
        }
        const QString archivo = t.p.Archivo;
        const QString bajada = t.p.Download.toUpper();
        // The special ARCHIVO names are tested before DOWNLOAD, ignoring case. A commands file
        // therefore always means an upload, whatever DOWNLOAD holds.
        if (archivo.compare(QLatin1String("TODOS"), Qt::CaseInsensitive) == 0) {
            if (bajada == QLatin1String("SI"))
                t.bajaCarpeta();
            else
                t.subeCarpeta();
        } else if (archivo.compare(QLatin1String("ComandosI.txt"), Qt::CaseInsensitive) == 0) {
            comandos = true;
            t.subeComandos(carpetaLocal);
        } else if (bajada == QLatin1String("SI")) {
            t.bajaUno();
        } else if (bajada == QLatin1String("NO")) {
            t.subeUno();
        } else if (bajada == QLatin1String("BORRAR")) {
            t.borra();
        }
    }();
    // One failed file is enough: 5 sent and 0 failed gives false, 4 sent and 1 failed gives true,
    // and so does a list from which nothing was sent.
    if (comandos)
        falla = t.r.movidos == 0 || t.r.fallidos > 0;
    if (FrmNotificacionRecepcioon::Existe()) {
        QWidget* q = FrmNotificacionRecepcioon::Instancia();
        ModNotificacion::UbicaNotificacion(q, 1, kOpacidad, kPaso, kAncho, kAlto);
    }
    FrmMainFTP::CierraAbierta();
    t.ftp.CloseConnection();
    return t.r;
}

}  // namespace

ResultadoFTP ProcesaFTP(const QString& parametros, bool& falla, QString& carpetaLocal)
{
    // A blank string starts no job: the main FTP window is called up, and the caller gets an empty
    // result with falla set.
    if (parametros.trimmed().isEmpty()) {
        falla = true;
        if (carpetaLocal.isEmpty())
            carpetaLocal = Utilidades::AgregaBarra(Sistema::CarpetaPrograma());
        FrmMainFTP::MuestraSinEsperar();
        return {};
    }
    return ejecuta(
        [&](Trabajo& t) {
            // Each key is read inside paso, so a value without its ";" shows the error box.
            // Ignoring that leaves the member empty and goes on with the next key; aborting ends
            // the job before it connects.
            for (int i = 0; i < int(std::size(ParametrosFTP::kClaves)); ++i) {
                const QString clave = QString::fromLatin1(ParametrosFTP::kClaves[i]);
                if (!t.paso([&] {
                        const std::optional<QString> v = ParametrosFTP::Valor(parametros, clave);
                        if (!v)
                            throw std::runtime_error("Falta el ; que cierra el valor de " + clave.toStdString());
                        t.p.campo(i) = *v;
                    }))
                    return false;
            }
            return true;
        },
        falla, carpetaLocal);
}

ResultadoFTP ProcesaFTP(const ParametrosFTP& parametros, bool& falla, QString& carpetaLocal)
{
    return ejecuta(
        [&](Trabajo& t) {
            // A copy, so the changes the job makes to server, port and remote folder do not reach
            // the caller's values. No string is parsed here, but ejecuta still runs the same
            // checks on them.
            t.p = parametros;
            return true;
        },
        falla, carpetaLocal);
}

}  // namespace SWFTPc
