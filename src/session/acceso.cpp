/*
 * Supports the access window: it interprets the text boxes, registers a database connection after
 * trying it, and writes a desktop shortcut that starts the program with the connection's
 * parameters. Registrar goes from the duplicate check to the trial connections, then to the
 * registration and the outside ODBC program. CrearAccesoDirecto first strips the boxes' prompt
 * texts with Valor and then quotes the command through LineaExec. Both report to the operator
 * themselves and return the outcome. The desktop folder set by the caller is the one piece of
 * state kept between calls.
 */
#include "session/acceso.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <stdexcept>

#include "data/db_dll.h"
#include "platform/ajustes.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "session/cadenaparametros.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "session/conexion.h"
#include "session/estacion.h"
#include "session/lanzador.h"

namespace Acceso {

namespace {
// Empty means that no folder was set, and CarpetaEscritorio then uses the user's real desktop.
QString& carpetaEscritorio()
{
    static QString s;
    return s;
}

// Opens the connection on a data-access object of its own, so that the
// session's connection stays as it is; no message, no administrator check.
bool prueba(const QString& srv, const QString& db, const QString& u, const QString& pw)
{
    try {
        DB_Dll prueba;
        prueba.gServidor = ModGlobal::ObtieneIP(srv);
        prueba.gDBName = db;
        prueba.gUsuario = u;
        prueba.gUserPassWord = pw;
        prueba.SinMensajes = true;
        prueba.OpenServerADODB(false, 3, QString(), false, false);
        // Worked out before the trial connection is closed, since closing it would make isOpen
        // false.
        const bool ok = prueba.gOpenFlag && prueba.gCnn().isOpen();
        if (prueba.gCnn().isOpen())
            prueba.gCnn().Close();
        return ok;
    } catch (...) {
        // Any failure counts as "could not connect", so Registrar can go on to its second login
        // instead of ending in its error message.
        return false;
    }
}

// Number at the start of the port box; 0 when none.
int numeroPuerto(const QString& texto)
{
    const QString t = texto.trimmed();
    qsizetype i = 0;
    // Reads the leading digits only: "1433 local" gives 1433, "abc" gives 0, and a number too
    // large for an int also gives 0.
    while (i < t.size() && t[i].isDigit())
        ++i;
    bool ok = false;
    const int n = t.left(i).toInt(&ok);
    return ok ? n : 0;
}

// Starts the outside "ODBC.exe" of the program folder when it is there.
void lanzaOdbc(const QString& servidor, const QString& dbName)
{
    const QString ruta = Sistema::BuscaArchivo(Estacion::CarpetaProgramas(), QStringLiteral("ODBC.exe"));
    if (!QFileInfo(ruta).isFile())
        return;
    // Server and database travel as one argument, so a blank in either does not split it.
    ModGlobal::IniciaPrograma(
        ruta, {QStringLiteral("Server=") + servidor + QStringLiteral(";DB=") + dbName + QStringLiteral(";")},
        nullptr);
}

// Quotes one argument by the rules of the Exec key in desktop entries: double quotes around it,
// and a backslash before the four characters that stay special inside them.
QString citaArgumento(const QString& arg)
{
    QString out;
    for (const QChar c : arg) {
        // Control characters are dropped because a line break would end the Exec line and start a
        // new key in the file.
        if (c.unicode() < 0x20 || c.unicode() == 0x7F)
            continue;
        if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$')
            || c == QLatin1Char('\\'))
            out += QLatin1Char('\\');
        out += c;
    }
    return QLatin1Char('"') + out + QLatin1Char('"');
}
}  // namespace

QString Cue(const QString& caja)
{
    if (caja == QLatin1String("TxtUserId"))
        return QStringLiteral("Ingrese el usuario");
    if (caja == QLatin1String("TxtDbName"))
        return QStringLiteral("ingrese el nombre de la base de datos");
    if (caja == QLatin1String("TxtServidor"))
        return QStringLiteral("ingrese el nombre del servidor e instancia");
    return {};
}

// True when the box should show its prompt: it is blank or already holds exactly that text.
bool PideCue(const QString& caja, const QString& texto)
{
    return texto == Cue(caja) || texto.trimmed().isEmpty();
}

QString Valor(const QString& caja, const QString& texto)
{
    const QString cue = Cue(caja);
    // A box still showing its prompt counts as empty. The first test keeps a box without a prompt
    // out of this, as its blank text would otherwise equal the empty cue.
    if (!cue.isEmpty() && texto.trimmed() == cue)
        return {};
    return texto;
}

// puerto goes in and out: a server without a colon leaves the caller's port as it was, and that
// port is shown. "srv1:1500" sets 1500 and gives the server as SRV1.
Casillas DesdeLinea(const LineaBaseRegistrada& linea, std::optional<int>& puerto)
{
    Casillas c;
    c.servidor = linea.servidor;
    const qsizetype dos = linea.servidor.indexOf(QLatin1Char(':'));
    if (dos >= 0) {
        puerto = numeroPuerto(linea.servidor.mid(dos + 1));
        const QString srv = linea.servidor.toUpper().trimmed();
        // The colon is looked up again because trimming may have moved it from the position found
        // in the raw text.
        c.servidor = srv.left(srv.indexOf(QLatin1Char(':')));
    }
    c.dbName = linea.dbName;
    c.puerto = puerto ? QString::number(*puerto) : QString();
    return c;
}

ResultadoRegistro Registrar(const DatosRegistro& entrada, int* puertoRecordado)
{
    const QString nombre = BasesRegistradas::NombreConexion(entrada.servidor, entrada.dbName);
    const auto existente = BasesRegistradas::Busca(nombre);
    // An entry whose server is blank does not count as registered, so it can be filled in by
    // registering it again.
    if (existente && !existente->servidor.trimmed().isEmpty()) {
        operador().msgBox(QStringLiteral("La conexion que intenta registrar ya existe "),
                          Msg::Information, QStringLiteral("Atencion"));
        return ResultadoRegistro::YaExiste;
    }
    int puerto = numeroPuerto(entrada.puerto);
    // 1433 is SQL Server's default port; it replaces an empty box, a text without leading digits
    // and a typed 0.
    if (puerto == 0)
        puerto = 1433;
    // Handed back before the trial, so the caller has the port even when the connection then
    // fails, but not when the name already exists.
    if (puertoRecordado)
        *puertoRecordado = puerto;

    const QString srv = entrada.servidor.trimmed();
    const QString usuario = entrada.usuario.trimmed();
    const QString password = entrada.password.trimmed();
    const QString db = entrada.dbName.trimmed();
    const QString dbLogin = db.toUpper();

    ResultadoRegistro r = ResultadoRegistro::Registrada;
    try {
        // The database's own login, then the typed user; each on a
        // temporary connection of its own.
        const bool ok = prueba(srv, dbLogin, Ajustes::LoginBase(dbLogin), Ajustes::ClaveBase(dbLogin))
            || prueba(srv, db, usuario, password);
        // Nothing is stored for a connection that neither login could open, and the ODBC program
        // is not started.
        if (!ok) {
            operador().msgBox(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + srv
                                  + QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                              Msg::Information, QStringLiteral("AVISO AL OPERADOR"));
            return ResultadoRegistro::SinConexion;
        }
        LBM_Common::RegistraBase(nombre, db, db, db, srv, false);
    } catch (const std::exception& e) {
        operador().msgBox(QStringLiteral("SQL Server start failed.  \rSQL-DMO error:   75 ")
                              + QString::fromUtf8(e.what()),
                          Msg::OkOnly, Programa::titulo());
        // No return here: after a failed registration the ODBC program is still started before
        // Error is returned.
        r = ResultadoRegistro::Error;
    }
    lanzaOdbc(srv, db);
    return r;
}

void setCarpetaEscritorio(const QString& carpeta) { carpetaEscritorio() = carpeta; }

QString CarpetaEscritorio()
{
    if (!carpetaEscritorio().isEmpty())
        return carpetaEscritorio();
    return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
}

// Quoting comes first, because the file format's own escapes apply on top of the quoted text and
// are undone first by the reader. A backslash in SRV\SQL is doubled by the quoting and doubled
// again here, so four are written. A percent sign is doubled since a single one begins a field
// code.
QString LineaExec(const QString& programa, const QString& argumento)
{
    QString exec = citaArgumento(programa) + QLatin1Char(' ') + citaArgumento(argumento);
    // Desktop entry string escapes, then field codes.
    exec.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    return exec;
}

ResultadoAcceso CrearAccesoDirecto(const QString& servidor, const QString& dbName,
                                   const QString& usuario)
{
    try {
        QString nombre = Programa::titulo().trimmed();
        // An empty title would give a file called just ".desktop", so the executable's name stands
        // in.
        if (nombre.isEmpty())
            nombre = QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
        const QString carpeta = CarpetaEscritorio();
        const QString archivo = QDir(carpeta).filePath(nombre.trimmed() + QStringLiteral(".desktop"));
        const QString destino = QCoreApplication::applicationFilePath();
        // An existing shortcut is never overwritten, even if it holds other connection parameters.
        if (QFileInfo::exists(archivo)) {
            operador().msgBox(QStringLiteral("El acceso directo ya existe."), Msg::Information,
                              QStringLiteral("Acceso Directo"));
            return ResultadoAcceso::YaExiste;
        }
        // Valor keeps a prompt such as "Ingrese el usuario" from being passed on as a real user
        // name.
        const QString argumentos = CadenaParametros::ParaAccesoDirecto(
            Valor(QStringLiteral("TxtServidor"), servidor), Valor(QStringLiteral("TxtDbName"), dbName),
            Valor(QStringLiteral("TxtUserId"), usuario));
        QString nombreVisible = nombre;
        // A line break in the title would cut the Name entry and spoil the lines after it.
        nombreVisible.remove(QLatin1Char('\n'));
        const QString texto = QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=")
            + nombreVisible + QStringLiteral("\nExec=") + LineaExec(destino, argumentos)
            + QStringLiteral("\nPath=") + QFileInfo(destino).absolutePath()
            + QStringLiteral("\nTerminal=false\n");
        QDir().mkpath(carpeta);
        QFile f(archivo);
        // NewOnly makes the open fail if the file appeared after the check above, and a folder
        // that could not be created also shows up here as an error.
        if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw std::runtime_error(f.errorString().toStdString());
        const QByteArray bytes = texto.toUtf8();
        // The flush brings out a write error, such as a full disk, before success is reported.
        if (f.write(bytes) != bytes.size() || !f.flush())
            throw std::runtime_error(f.errorString().toStdString());
        f.close();
        // Added to the permissions the file already has, because many desktops start such an entry
        // only when it is executable.
        f.setPermissions(f.permissions() | QFileDevice::ExeOwner | QFileDevice::ExeUser);
        operador().msgBox(QStringLiteral("Acceso directo creado correctamente en el escritorio."),
                          Msg::Information, QStringLiteral("Acceso Directo"));
        return ResultadoAcceso::Creado;
    } catch (const std::exception& e) {
        operador().msgBox(QStringLiteral("Se ha producido un error: ") + QString::fromUtf8(e.what()),
                          Msg::Critical, QStringLiteral("Error"));
        return ResultadoAcceso::Error;
    }
}

QString DireccionWeb() { return QStringLiteral("https://www.quelta.com.ar"); }

}  // namespace Acceso
