/*
 * Opens a session: connects to the database, checks the user and records the entry; at the end it
 * writes the exit and frees the shared objects. VerificaConexion turns the command line or the
 * station's saved settings into connection data, calls conecta, then runs the user check and the
 * login dialog, going back to conecta when the operator picks another database or server. The
 * check reads TA_USUARIOS, so it needs the connection first. RegistraIngresoTarea leaves the id of
 * its row in gIdControlAcceso, which RegistraEgreso uses when FinDeSesion closes the session.
 */
#include "session/modglobal_sesion.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include "core/modglobal.h"
#include "lookup/mascaras.h"
#include "platform/componentes.h"
#include "platform/reportes.h"
#include "platform/sistema.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "session/basesauxiliares.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "platform/ajustes.h"
#include "platform/archivoini.h"
#include "platform/argumentos.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "session/cadenaparametros.h"
#include "session/claves.h"
#include "session/conexion.h"
#include "session/datossesion.h"
#include "ui/dll_display.h"
#include "ui/estilos.h"
#include "session/frmacceso.h"
#include "session/ganchos.h"

namespace ModGlobal {

// Station key made by ClaveEstacion; it also names the INI section that holds the toolbar setting.
QString gEstacion;
QString gMenu;
QString gDSN;
// Has a twin in gDB().gEsAdmin; fijaAdministrador writes both, and they must stay equal.
bool gEsAdministrador = false;
// Reaches a connection only when conecta opens it, so a later change has no effect on the one
// already open.
int gTimeOut = 30;
// 0 means that no access row is known, and RegistraEgreso then writes nothing.
int gIdControlAcceso = 0;

namespace {

// Login name of the database server's built-in administrator.
const QString kSupervisor = QStringLiteral("sa");
// The suite's launcher registers no access row.
const QString kLanzador = QStringLiteral("Kestrum");

void instalaDialogoAcceso()
{
    // The data layer calls this when it needs login data. The dialog starts with the suite's user
    // from the session, and on cancel nothing but `aceptar` is changed.
    DB_Dll::loginDialog() = [](LoginDialogData& d) {
        DatosAcceso a{gUsuarioLogeado, gPasswordUsuario, d.dbName, d.servidor, d.plataforma};
        d.aceptar = frmAcceso::Pide(a);
        if (!d.aceptar)
            return;
        d.dbName = a.dbName;
        d.servidor = a.servidor;
        d.usuario = a.usuario;
        d.password = a.password;
        d.plataforma = a.plataforma;
        // The user of the suite goes to the session, not to the database login.
        gUsuarioLogeado = a.usuario;
        gPasswordUsuario = a.password;
    };
}

// Reads the first TA_USUARIOS row of the user that the suite's programs
// may log in with.  False when there is none.
bool leeUsuario(const QString& usuario, AdoRecordset& rs)
{
    // The name is trimmed for the search, so " ANA " finds ANA. The recordset stays open on the
    // row, because the callers read its fields afterwards.
    DB_Dll& db = gDB();
    const QString sql = QStringLiteral("SELECT * FROM TA_USUARIOS WHERE NOMBRE = %1"
                                       " AND UPPER(SISTEMA) IN ('KESTRUM', 'QUELTA')")
                            .arg(DB_Dll::SQLValue(usuario.trimmed()));
    rs.Open(sql, &db.gCnn(), 0, 1);
    return !rs.EOF_();
}

void fijaAdministrador(AdoRecordset& rs)
{
    gEsAdministrador = Utilidades::ValorCampo(rs.value(QStringLiteral("Administrador"))).toInt() != 0;
    gDB().gEsAdmin = gEsAdministrador;
}

// "@Password" handed over by the launcher (placeholder): the user passes
// when the station allows it and the user exists.
bool usuarioTraspasado(const QString& usuario)
{
    // No password is compared here: the caller must first have checked both the placeholder and
    // the station's setting. The session's user changes only when the row exists.
    AdoRecordset rs;
    if (!leeUsuario(usuario, rs))
        return false;
    gUsuarioLogeado = usuario;
    fijaAdministrador(rs);
    return true;
}

// Whether the open database has the suite's own tables; asked quietly.
bool EsBaseDelSistema(DB_Dll& d)
{
    // Oracle connections are taken as they are, without probing the tables.
    if (d.gCnn().ConnectionString().contains(QLatin1String("ORACLE"), Qt::CaseInsensitive))
        return true;
    bool ok = true;
    // WHERE 1 = 0 fetches no rows, so the query costs next to nothing and fails only when the
    // table cannot be read. One failure settles the answer.
    for (const char* tabla : {"TA_CONFIGURACION", "TA_USUARIOS"}) {
        try {
            AdoRecordset rs;
            rs.Open(QStringLiteral("SELECT 1 FROM %1 WHERE 1 = 0").arg(QLatin1String(tabla)), &d.gCnn());
        } catch (const AdoException&) {
            ok = false;
            break;
        }
    }
    // The failed probe leaves its errors on the connection; they are removed so that later code
    // does not take them for its own.
    d.gCnn().Errors().clear();
    return ok;
}

void cartel(const QString& linea)
{
    // CartelMostrar needs a variable for the cancel state; its value is not used, so the notice
    // cannot stop the start-up.
    bool cancelado = false;
    gDisplay().CartelMostrar(cancelado, QVariant(QStringLiteral("Iniciando Aplicacion")),
                             QVariant(linea), QVariant(QStringLiteral("Espere por favor")));
}

// Steps 9 to 13: the main connection with the given parameters.
void conecta(const QString& db, const QString& servidor, const QString& usuario,
             QString& cadenaConexion, long cursor)
{
    DB_Dll& d = gDB();
    // When the operator changes database in the login dialog, this runs a second time with the
    // first connection still open.
    if (d.gCnn().isOpen())
        d.gCnn().Close();
    // The database's login: by the suite's convention its own name, unless
    // the station names another.
    d.gUsuario = Ajustes::LoginBase(db);
    d.gDBName = db;
    d.gUserPassWord = Ajustes::ClaveBase(db);
    d.gServidor = ObtieneIP(servidor);
    bool pide = servidor.trimmed().isEmpty() || usuario.trimmed().isEmpty();
    bool valida = true, muestra = true;
    d.OpenServerADODB(pide, cursor, cadenaConexion, valida, muestra);
    // Terminar leaves through the ProgramaTerminado exception, so the lines below can count on an
    // open connection.
    if (!d.gOpenFlag)
        Programa::Terminar(1);
    if (!EsBaseDelSistema(d)) {
        // An empty file or another program's database: one message, not one
        // per setting that cannot be read.
        operador().msgBox(QStringLiteral("La base de datos \"%1\" (servidor %2) no es una base de datos del sistema: "
                                         "no tiene sus tablas (TA_CONFIGURACION, TA_USUARIOS).\n"
                                         "Verifique el nombre de la base de datos.")
                              .arg(d.gDBName, d.gServidor),
                          Msg::OkOnly | Msg::Critical, QStringLiteral("Atencion!"));
        Programa::Terminar(1);
    }
    VerificaConexionVL();
    // This setting and the isolation level belong to the connection object's current use, so they
    // are applied again after each opening.
    d.gCnn().CommandTimeout = gTimeOut;
    // Reads do not wait for other stations' open transactions.
    d.gCnn().setIsolationLevel(256);
}

}  // namespace

QString ClaveEstacion(const QString& pc, const QString& usuarioWindows)
{
    // The key is held to 50 characters: a computer name of 30 and a user of 25 make 56 with the
    // bar, and the last 6 are cut.
    QString clave = pc.toUpper() + QLatin1Char('|') + usuarioWindows.toUpper();
    if (clave.trimmed().size() > 50)
        clave = clave.left(50);
    return clave;
}

QString SeccionEstacion(const QString& pc, const QString& usuarioWindows)
{
    // Unlike ClaveEstacion this is not cut, so a long name may give a section that does not begin
    // with gEstacion. "pc1" and "ana" give "PC1|ANABaseDeDatos".
    return pc.toUpper() + QLatin1Char('|') + usuarioWindows.toUpper() + QStringLiteral("BaseDeDatos");
}

QString AhoraSql()
{
    // Local time in whole seconds; RegistraIngresoTarea searches its row again by this text.
    return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

bool UsuarioValido(const QString& usuario, const QString& clave)
{
    // Every user, also one named like the database, is checked against
    // TA_USUARIOS: the database's name is no password.
    DB_Dll& db = gDB();
    AdoRecordset rs;
    if (!leeUsuario(usuario, rs))
        return false;
    // Both fields are read before the recordset closes. The name comes from the row and not from
    // what was typed, so the UPDATE below hits the stored spelling.
    const QString guardada = Utilidades::ValorCampo(rs.value(QStringLiteral("Password"))).toString();
    const QString nombre = Utilidades::ValorCampo(rs.value(QStringLiteral("NOMBRE"))).toString();
    const Claves::Resultado r =
        Claves::Verifica(guardada, clave, [](const QString& v) { return Utilidades::Decodifica(v); });
    // The user is kept even if the password does not match; administrator rights are set only on a
    // match, while the row is still open.
    gUsuarioLogeado = usuario;
    if (r.valida)
        fijaAdministrador(rs);
    rs.Close();
    if (r.valida && r.rehacer) {
        // One-time replacement of the old reversible value by its hash.
        try {
            // Reached only after the password has been verified, so a failed login never changes
            // the stored value.
            db.gCnn().Execute(QStringLiteral("UPDATE TA_USUARIOS SET Password = %1 WHERE NOMBRE = %2")
                                  .arg(DB_Dll::SQLValue(r.nuevoValor), DB_Dll::SQLValue(nombre)));
        } catch (const std::exception& e) {
            // The login goes on; the old value stays and is replaced next time.
            AnotaError(NumeroError(e), QString::fromUtf8(e.what()), QStringLiteral("UsuarioValido"));
        }
    }
    return r.valida;
}

void VerificaConexion(bool ultimoValor, const QString& lineaComando, QString& cadenaConexion, long cursor)
{
    Dll_Display& display = gDisplay();
    try {
        // The line, read first: the password leaves the process's argument
        // memory before anything is shown.
        QString linea = lineaComando.isEmpty() ? Ganchos::lineaComando()() : lineaComando;
        Argumentos::OcultaValor("@Password");
        instalaDialogoAcceso();
        // Busy notice.
        display.CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
        cartel(NombreEjecutable());
        // Error log and colours.
        InicializaLogErrores();
        gCLetra = 0;
        gCFondo = 0xFFFFFF;
        const QString pc = Sistema::NombrePC();
        const QString usuarioWin = Sistema::UsuarioWindows();
        ArchivoIni ini;
        // The station's last connection.
        if (linea.trimmed().isEmpty() && ultimoValor) {
            const QString sec = SeccionEstacion(pc, usuarioWin);
            const QString bar = QStringLiteral("|");
            auto lee = [&](const QString& clave, const QString& def) {
                return Utilidades::QuitaCaracteres(ini.LeeIni(QStringLiteral("Kestrum.INI"), sec, clave, def), bar);
            };
            const QString srv = lee(QStringLiteral("Servidor"), QString());
            const QString db = lee(QStringLiteral("DbName"), QString());
            // The suite's defaults of the two keys are settings of their own.
            const QString usrDef = Ajustes::Lee(QStringLiteral("BaseDeDatos"), QStringLiteral("UsuarioInicial"),
                                                QStringLiteral("Velnor"));
            const QString pwdDef = Ajustes::LeeSecreto(QStringLiteral("BaseDeDatos"),
                                                       QStringLiteral("ClaveInicial"), QStringLiteral("quabern"));
            // The default is encoded before it is passed on, because the result of the reading is
            // decoded in any case; stored and default values thus take the same path.
            const QString usr = Utilidades::Decodifica(lee(QStringLiteral("Usuario"), Utilidades::Codifica(usrDef)));
            const QString pwd =
                Utilidades::Decodifica(lee(QStringLiteral("UserPassWord"), Utilidades::Codifica(pwdDef)));
            linea = CadenaParametros::DesdeIni(srv, db, usr, pwd);
        }
        // Station.
        gEstacion = ClaveEstacion(pc, usuarioWin);
        // This key lives in the section named by gEstacion, not in the longer section that holds
        // the connection.
        gFlatToolbars = ini.LeeIni(QStringLiteral("Kestrum.INI"), gEstacion, QStringLiteral("FlatToolbars"),
                                   QStringLiteral("1")).trimmed().toInt();

        DB_Dll& db = gDB();
        // With a connection already open the line is not parsed: the session's current user and
        // password are checked against that database, and dbName and servidor stay empty unless
        // the dialog changes them.
        bool conectar = !db.gOpenFlag;   // 6.
        QString dbName, servidor, usuario;
        if (conectar) {
            // Parameters.
            CadenaParametros::Sesion s = CadenaParametros::LeeSesion(linea, Ganchos::permiteTraspasoClave()());
            // Comes before the fields are copied, so whatever it puts into `s` still reaches the
            // session.
            CadenaParametros::TomaClaveDelEntorno(s, Ganchos::permiteTraspasoClave()());
            gParametroAdicional = s.parametroAdicional;
            gMenu = s.menu;
            gUsuarioLogeado = s.usuarioLogeado;
            // Without a password in the parameters the session keeps the one it had.
            if (s.hayPassword)
                gPasswordUsuario = s.passwordUsuario;
            gCaja = s.caja;
            dbName = s.dbName;
            servidor = s.servidor;
            usuario = s.usuario;
            // Oracle marker.
            if (s.oracle && cadenaConexion.isEmpty())
                cadenaConexion = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + dbName
                    + QStringLiteral(";User Id=") + usuario + QStringLiteral(";Password=") + s.password
                    + QStringLiteral(";");
        }

        // One turn is connect, load settings, check the user. It ends with break once the user is
        // accepted for the connected database; only a change of database or server in the dialog
        // leads to another turn.
        for (;;) {
            if (conectar) {
                cartel(QStringLiteral("Conectando a ") + dbName);
                conecta(dbName, servidor, usuario, cadenaConexion, cursor);   // 9-13
            }
            // 14.
            if (!db.gDBName.isEmpty()) {
                gDSN = QStringLiteral("DSN=") + db.gDBName + QStringLiteral("; UID=") + db.gUsuario
                    + QStringLiteral("; PWD=") + db.gUserPassWord;
                Componentes::reportes().CarpetaReportes = Sistema::CarpetaPrograma();
                // The settings and look-ups below depend on the connected database, so they are
                // set up again after a reconnection.
                db.gCnn().setDefaultDatabase(db.gDBName);
                Lib_ClsCons3& consulta = gConsulta();
                consulta.gConnString = db.gConnString;
                consulta.gUsarMascarasConsultas = true;
                consulta.gRutaMascaraConsultas =
                    Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("consultas.vlx"));
                // The mask file is created only when it is missing, so an existing one is kept.
                if (!QFileInfo::exists(consulta.gRutaMascaraConsultas))
                    CreaMascarasConsultas();
                // 15.
                CfgMasUsadas();
            }
            // 16-17. User check.
            cartel(QStringLiteral("Verificando usuario"));
            bool valido = false;
            // The placeholder counts only when the station's setting allows it. Otherwise, or when
            // the user does not exist, the same text goes to UsuarioValido like an ordinary
            // password.
            if (gPasswordUsuario.compare(CadenaParametros::PlaceholderClave(), Qt::CaseInsensitive) == 0
                && Ganchos::permiteTraspasoClave()())
                valido = usuarioTraspasado(gUsuarioLogeado);
            if (!valido)
                valido = UsuarioValido(gUsuarioLogeado, gPasswordUsuario);
            if (valido)
                break;
            // Rounds of the login dialog.
            operador().msgBox(QStringLiteral("El usuario o clave en la base de datos es incorrecto!\n"
                                             "Intentelo nuevamente"),
                              Msg::OkOnly | Msg::Critical, QStringLiteral("Atencion!"));
            bool otraBase = false;
            // The check made before the dialog does not count, so the operator has three more
            // tries. Cancelling the dialog ends the program at once.
            for (int ronda = 0; ronda < 3 && !valido; ++ronda) {
                DatosAcceso a{gUsuarioLogeado, gPasswordUsuario, db.gDBName, db.gServidor, 0};
                if (!frmAcceso::Pide(a))
                    Programa::Terminar(1);
                gUsuarioLogeado = a.usuario;
                gPasswordUsuario = a.password;
                if (UsuarioValido(gUsuarioLogeado, gPasswordUsuario)) {
                    valido = true;
                    // The dialog was filled with the connected database and server, so a
                    // difference means that the operator changed one. The user has passed in the
                    // old database only; the next turn connects to the new one and checks the same
                    // user and password there.
                    if (a.dbName.compare(db.gDBName, Qt::CaseInsensitive) != 0
                        || a.servidor.compare(db.gServidor, Qt::CaseInsensitive) != 0) {
                        dbName = a.dbName;
                        servidor = a.servidor;
                        usuario = a.usuario;
                        otraBase = true;
                    }
                } else {
                    operador().msgBox(QStringLiteral("Usuario o Clave incorrecta"), Msg::OkOnly | Msg::Information,
                                      QStringLiteral("Atencion"));
                    QString complemento = QStringLiteral("0");
                    // Each refused round of the dialog is recorded in the database that is still
                    // connected.
                    RegistraAccionComprobante(QString(), QString(), complemento, true, false, false,
                                              QStringLiteral("Intento de inicio de sesion fallido"), QString(),
                                              false);
                }
            }
            if (!valido) {
                // 19.
                operador().msgBox(QStringLiteral("Demasiados intentos para iniciar sesion!\n"
                                                 "Comuniquese con el administrador de sistemas"),
                                  Msg::OkOnly | Msg::Critical, QStringLiteral("Atencion!"));
                Programa::Terminar(1);
            }
            if (!otraBase)
                break;
            conectar = true;   // back to the connection with the dialog's database and server
        }
        // 20-21.
        RegistraIngresoTarea(QString());
        // The notice is closed on each way out of the block: here, when the program is ending, and
        // before an error is shown.
        display.CartelCerrar();
    } catch (const ProgramaTerminado&) {
        display.CartelCerrar();
        // An ending already decided is passed on unchanged, so it is not reported again as an
        // error.
        throw;
    } catch (const std::exception& e) {
        display.CartelCerrar();
        TratamientoError(NumeroError(e), QString::fromUtf8(e.what()), Programa::titulo(),
                         Msg::OkOnly | Msg::Critical, QStringLiteral("VerificaConexion"));
        Programa::Terminar(1);
    }
}

QString NombreProceso(const QString& programa)
{
    // Maps the executable's name to the process name used in the menu table. The comparison
    // ignores case, and a name not in the table comes back as it is.
    static const struct {
        QString ejecutable;
        QString proceso;
    } kTabla[] = {
        {Programa::nombreEjecutable(), Programa::nombreProceso()},
    };
    for (const auto& f : kTabla)
        if (programa.compare(f.ejecutable, Qt::CaseInsensitive) == 0)
            return f.proceso;
    return programa;
}

void RegistraIngresoTarea(const QString& formulario)
{
    DB_Dll& db = gDB();
    const QString programa = formulario.isEmpty() ? NombreEjecutable() : formulario;
    // A session without a user of the suite is recorded under the database login.
    if (gUsuarioLogeado.isEmpty())
        gUsuarioLogeado = db.gUsuario;
    const QString proceso = NombreProceso(programa);

    QString tarea;
    bool hallada = false;
    try {
        AdoRecordset rs;
        rs.Open(QStringLiteral("SELECT TA_TAREAS.USUARIO, TA_MENU.Proceso, TA_MENU.Clave , TA_MENU.Nombre "
                               " FROM TA_TAREAS  with(nolock) INNER JOIN TA_MENU ON TA_TAREAS.TAREA = TA_MENU.Clave "
                               " WHERE (TA_TAREAS.USUARIO = %1) AND (TA_MENU.Proceso LIKE %2)")
                    .arg(DB_Dll::SQLValue(gUsuarioLogeado),
                         DB_Dll::SQLValue(QStringLiteral("%") + proceso + QStringLiteral("%"))),
                &db.gCnn(), 0, 1);
        if (!rs.EOF_()) {
            tarea = Utilidades::ValorCampo(rs.value(QStringLiteral("Nombre"))).toString();
            hallada = true;
        }
        rs.Close();
    } catch (const std::exception&) {
        // A failed look-up leaves the task empty.
    }
    // Without a matching menu task the program's name is recorded as the task, but only for a
    // login named like the database or the built-in administrator; for others the task stays
    // empty.
    if (!hallada && (db.gUsuario.compare(db.gDBName, Qt::CaseInsensitive) == 0
                     || db.gUsuario.compare(kSupervisor, Qt::CaseInsensitive) == 0))
        tarea = programa;

    // Returns before anything is written, so gIdControlAcceso is left as it was.
    if (programa.compare(kLanzador, Qt::CaseInsensitive) == 0)
        return;

    // The row goes through the statement builder and the transaction runner,
    // as a statement list of its own; a refused insert leaves its AUX_ERR row
    // and the runner's notice.
    const QString maquina = Sistema::NombrePC().trimmed().toUpper();
    const QString usuario = gUsuarioLogeado.trimmed().toUpper();
    // Taken once and used both for the insert and for finding the row again; a second reading of
    // the clock could differ.
    const QString ingreso = AhoraSql();
    const QString comilla = QStringLiteral("'");
    // These calls fill gCamposValores, the shared list that ArmaSentencia turns into the insert,
    // so no other use of the list may come between them.
    AgregaCampoValor(QStringLiteral("Maquina"), maquina, comilla, true);
    AgregaCampoValor(QStringLiteral("Usuario"), usuario, comilla);
    AgregaCampoValor(QStringLiteral("Formulario"), proceso.trimmed().toUpper(), comilla);
    AgregaCampoValor(QStringLiteral("Tarea"), tarea.trimmed().toUpper(), comilla);
    AgregaCampoValor(QStringLiteral("Ingreso"), ingreso, comilla);
    AgregaCampoValor(QStringLiteral("NombreUsuario"), gUsuarioLogeado, comilla);
    QStringList script{QString()};
    QString condicion;
    ArmaSentencia(gCamposValores, script, QStringLiteral("Control_Acceso"), false, condicion);
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    GActualizarDatoScript(script, error, nativo, false, false, lote, mensaje, true);
    // Cleared before the error test, so a refused insert cannot leave the id of an earlier row for
    // RegistraEgreso to close.
    gIdControlAcceso = 0;
    if (error)
        return;
    // The id the database gave to the row just written.
    try {
        // The row is found by machine, user and entry time. If one user enters twice within the
        // same second, the highest ID is taken, which is the latest row.
        AdoRecordset rs;
        rs.Open(ConvierteSqlOracle(
                    QStringLiteral("SELECT TOP 1 ID FROM Control_Acceso WHERE Maquina = %1 AND Usuario = %2"
                                   " AND Ingreso = %3 ORDER BY ID DESC")
                        .arg(DB_Dll::SQLValue(maquina), DB_Dll::SQLValue(usuario), DB_Dll::SQLValue(ingreso))),
                &db.gCnn(), 0, 1);
        if (!rs.EOF_())
            gIdControlAcceso = Utilidades::ValorCampo(rs.value(QStringLiteral("ID"))).toInt();
        rs.Close();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // Without the id the exit time is written nowhere.
    }
}

void RegistraEgreso()
{
    if (gIdControlAcceso == 0)
        return;
    DB_Dll& db = gDB();
    try {
        // EGRESO IS NULL keeps the first exit time if this runs twice for the same row.
        db.gCnn().Execute(QStringLiteral("UPDATE CONTROL_ACCESO  SET EGRESO = %1 WHERE EGRESO IS NULL AND  ID = %2")
                              .arg(DB_Dll::SQLValue(AhoraSql()), QString::number(gIdControlAcceso)));
    } catch (const std::exception& e) {
        // The failure is shown and the closing of the session goes on.
        operador().msgBox(QString::fromUtf8(e.what()), Msg::OkOnly, Programa::titulo());
    }
}

void FinDeSesion()
{
    // Comes first because it still needs the connection that liberarConexiones gives up.
    RegistraEgreso();
    // The shared objects; each is created anew on its next use.
    Componentes::liberar();
    LiberaDisplay();
    liberarConexiones();
    LiberaCacheCfg();
    // The row belongs to the session just ended; a second call then writes no exit.
    gIdControlAcceso = 0;
}

}  // namespace ModGlobal
