// DB_Dll: state, opening and re-opening the connection.
#include "data/db_dll.h"

#include "data/modglobal_db.h"
#include "platform/ajustes.h"
#include "platform/operador.h"
#include "platform/programa.h"

namespace ModGlobal {
// The person logged in to the program, as opposed to DB_Dll::gUsuario, the login of the database
// session. askLogin() offers this name in the dialog, and the administrator check looks for it in
// the column nombre of ta_usuarios.
QString gUsuarioLogeado;
QString gPasswordUsuario;
bool gConfidencialidad = false;

namespace {
// The array is a local static, so it exists from the first call on, whatever order the global
// objects of the program are built in. The index is not checked: it must be 0 to 3.
std::unique_ptr<DB_Dll>& slot(int i)
{
    static std::unique_ptr<DB_Dll> s[4];
    return s[i];
}
// Creates the object on its first request. A request after liberarConexiones() builds a new,
// unconnected one, so a reference obtained before that call must not be used after it.
DB_Dll& get(int i)
{
    // An end through Programa::Terminar closes the connections first.
    static const bool liberaAlTerminar = (Programa::alTerminar(&liberarConexiones), true);
    (void)liberaAlTerminar;
    auto& p = slot(i);
    if (!p)
        p = std::make_unique<DB_Dll>();
    return *p;
}
}  // namespace

// Each accessor owns one fixed index. A fifth connection would need a larger array in slot() and a
// higher limit in liberarConexiones().
DB_Dll& gDB() { return get(0); }
DB_Dll& gDBVL() { return get(1); }
DB_Dll& gDBRemota() { return get(2); }
DB_Dll& gDB2() { return get(3); }
void liberarConexiones()
{
    // Goes through slot() and not get(), which would create the objects that were never used just
    // to destroy them. An empty slot is left as it is.
    for (int i = 0; i < 4; ++i)
        slot(i).reset();
}
}  // namespace ModGlobal

DB_Dll::DB_Dll() = default;
DB_Dll::~DB_Dll() = default;

// Hands out an object that may still be closed; callers test isOpen() or open it themselves. Every
// method of one DB_Dll works on this same object, and so shares its error list.
AdoConnection& DB_Dll::gCnn()
{
    if (!cnn_)
        cnn_ = std::make_unique<AdoConnection>();
    return *cnn_;
}

// One handler for all the DB_Dll objects, returned by reference so that assigning to the result
// installs it. While none is installed, askLogin() behaves as if the user had cancelled.
std::function<void(LoginDialogData&)>& DB_Dll::loginDialog()
{
    static std::function<void(LoginDialogData&)> f;
    return f;
}

void DB_Dll::buildConnString()
{
    // Values are quoted only when they hold something that would change the
    // meaning of the string (a ";" in a password, say).
    const auto q = ConnString::quoteValue;
    // A "#" anywhere in the server name selects Oracle. The server name itself is then left out:
    // "#SRV1" with database VENTAS and user app gives "Provider=OraOLEDB.Oracle.1;Data
    // Source=VENTAS;User Id=app;Password=...;", without gExtended.
    if (gServidor.contains(QLatin1Char('#'))) {
        gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=") + q(gDBName)
                    + QStringLiteral(";User Id=") + q(gUsuario) + QStringLiteral(";Password=")
                    + q(gUserPassWord) + QStringLiteral(";");
        return;
    }
    QString s = QStringLiteral("PROVIDER=") + pSQLOLEDB() + QStringLiteral(";") + QStringLiteral("Server=")
              + q(gServidor) + QStringLiteral(";") + QStringLiteral("Database =") + q(gDBName)
              + QStringLiteral(";") + QStringLiteral("UId=") + q(gUsuario) + QStringLiteral(";")
              + QStringLiteral("Pwd=") + q(gUserPassWord) + QStringLiteral(";");
    if (!s.contains(QLatin1String("Connect Timeout="), Qt::CaseInsensitive))
        s += QStringLiteral("Connect Timeout=5;");
    // Appended as it stands, with no quoting, so gExtended must hold complete "key=value" pairs.
    s += gExtended;
    gConnString = s;
}

// The result tells whether the dialog was accepted, not whether a connection is open. On a refusal
// only gOpenFlag changes; server, database and credentials keep their values.
bool DB_Dll::askLogin()
{
    LoginDialogData d;
    d.dbName = gDBName;
    d.servidor = gServidor;
    d.usuario = ModGlobal::gUsuarioLogeado;
    d.password = ModGlobal::gPasswordUsuario;
    d.plataforma = 0;
    if (auto& f = loginDialog())
        f(d);
    if (d.aceptar) {
        gOpenFlag = true;
        gDBName = d.dbName;
        gServidor = d.servidor;
        // The session's credentials come from Ajustes by database name; the user and password
        // returned by the dialog are not used here.
        gUsuario = Ajustes::LoginBase(d.dbName);
        gUserPassWord = Ajustes::ClaveBase(d.dbName);
        if (d.plataforma > 0) {
            gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
            // Adds the mark that buildConnString() looks for: "SRV1" becomes "#SRV1", while
            // "#SRV1" stays, so repeated logins do not pile up marks.
            if (!gServidor.contains(QLatin1Char('#')))
                gServidor = QLatin1Char('#') + gServidor;
        } else {
            gProveedor = ModGlobal::gDB().pSQLOLEDB();
        }
    } else {
        gOpenFlag = false;
    }
    return gOpenFlag;
}

void DB_Dll::OpenServerADODB(bool PideParametrosSQL, long lCursor, const QString& ConnString,
                             bool ValidaAdmin, bool MuestraError)
{
    // The copy also selects the overload. Being non-const, cs matches the version that takes
    // references; passing the const ConnString would pick this same function again and recurse
    // without end.
    QString cs = ConnString;
    OpenServerADODB(PideParametrosSQL, lCursor, cs, ValidaAdmin, MuestraError);
}

// Runs as a small state machine: choose the string, ask for the login if wanted, open, check the
// administrator. Each step stores the next number only once it has finished, so after an exception
// the loop re-enters at the step that failed.
void DB_Dll::OpenServerADODB(bool& PideParametrosSQL, long& lCursor, QString& ConnString,
                             bool& ValidaAdmin, bool& MuestraError)
{
    bool retried3705 = false;
    // Steps are numbered so that a failure can repeat the one that failed.
    int step = 1;
    while (true) {
        try {
            switch (step) {
            case 1:
                gOpenFlag = true;
                if (gProveedor.isEmpty())
                    gProveedor = pSQLOLEDB();
                step = 2;
                [[fallthrough]];
            case 2:
                // A string given by the caller is taken whole and replaces gConnString; gServidor,
                // gDBName and the rest are not updated from it.
                if (ConnString.trimmed().isEmpty())
                    buildConnString();
                else
                    gConnString = ConnString;
                step = 3;
                [[fallthrough]];
            case 3:
                if (PideParametrosSQL) {
                    if (!askLogin())
                        return;
                    // The login may have changed server, database and credentials, so the string
                    // of step 2, even one given by the caller, is replaced.
                    buildConnString();
                }
                step = 4;
                [[fallthrough]];
            case 4: {
                AdoConnection& cn = gCnn();
                // Thrown to reach the handler below, which closes the connection and repeats step
                // 4. Calling this on an open connection therefore reopens it with the new string.
                if (cn.isOpen())
                    throw AdoException(AdoErr::NotAllowedOpen,
                                       QStringLiteral("No se permite esta operacion si el objeto esta abierto."));
                cn.ConnectionTimeout = 3;
                cn.CursorLocation = int(lCursor);
                cn.Open(gConnString);
                // From here on a failure repeats only the administrator check, without opening
                // again.
                step = 5;
                [[fallthrough]];
            }
            case 5:
                if (!ValidaAdmin) {
                    gEsAdmin = true;
                } else if (!gDBName.trimmed().isEmpty()) {
                    gCnn().setDefaultDatabase(gDBName);
                    if (ModGlobal::gDB().ExisteTablaDB(QStringLiteral("TA_USUARIOS"))) {
                        if (!MuestraError) {
                            gEsAdmin = true;
                        } else {
                            const QVariant v = DatosTabla(QStringLiteral("ta_usuarios"), ModGlobal::gUsuarioLogeado,
                                                          QStringLiteral("Administrador"), QStringLiteral("nombre"), 8,
                                                          QString(), true, false);
                            // Only a value that reads as exactly 1 grants the right: "1" and " 1 "
                            // do; "2", an empty text, or no value at all do not, as ok is false
                            // when nothing can be converted.
                            bool ok = false;
                            const double n = v.toString().trimmed().toDouble(&ok);
                            gEsAdmin = ok && n == 1.0;
                        }
                    }
                }
                return;
            default:
                return;
            }
        } catch (const AdoException& e) {
            AdoConnection& cn = gCnn();
            // Allowed once per call. A second refusal of this kind is reported like any other
            // error, which keeps the loop from closing and reopening for ever.
            if (e.number() == AdoErr::NotAllowedOpen && !retried3705) {
                retried3705 = true;
                cn.Close();
                continue;   // repeat the failed step
            }
            if (!MuestraError) {
                gOpenFlag = false;
                return;
            }
            // Without entries in the connection's error list there are no details to show, so the
            // plain description is given and no retry is offered.
            if (cn.Errors().empty()) {
                operador().msgBox(e.description(), Msg::OkOnly, Programa::titulo());
                return;
            }
            const AdoError& er = cn.Errors().front();
            const QString CR = QStringLiteral("\r");
            const QString CRLF = QStringLiteral("\r\n");
            const QString msg = QStringLiteral(" Estado de Sql: ") + er.sqlState + CR
                + QStringLiteral("Numero de Error: ") + QString::number(er.number) + CR
                + QStringLiteral("Descripcion: ") + er.description + CR
                + QStringLiteral("Codigo Nativo: ") + QString::number(er.nativeError) + CR + CRLF
                + QStringLiteral("Nombre de Proceso: ") + Programa::nombreProceso() + CR + CRLF + CRLF
                + QStringLiteral("1. Verifique el Usuario, contrasena y base de datos") + CRLF
                + QStringLiteral("2. Verifique el nombre del servidor, quizas necesite agregarle el nombre de la instancia, por ejemplo : ")
                + ModGlobal::gDB().gServidor + QStringLiteral("\\QUELTAVEL") + CRLF
                + QStringLiteral("3. Verifique si el inicio de sesion para el usuario ") + ModGlobal::gDB().gUsuario
                + QStringLiteral(" existe") + CRLF + CRLF + CRLF + QStringLiteral(" - Desea Intentarlo Nuevamente??? ");
            const int answer = operador().msgBox(msg, Msg::YesNo | Msg::Critical,
                                                 QStringLiteral(" Error de Conexion a Base de Datos"));
            if (answer != Msg::Yes) {
                gOpenFlag = false;
                return;
            }
            // The message above shows the first entry of the list, so old entries must go or the
            // next failure would be reported with this one's text.
            cn.Errors().clear();
            if (!askLogin())
                return;
            buildConnString();
            // repeat the failed step
        }
    }
}

void DB_Dll::OpenLocalADODB(QString& ConnString, QString& CadenaID, QString& CadenaPWD)
{
    // Access files are not supported on this platform: the connection
    // string is kept and the opening reports why it cannot be done.
    if (gDBName.trimmed().isEmpty()) {
        const QString f = operador().openFileName(QStringLiteral("Buscar Base de Datos"),
                                                  QStringLiteral("Base de Datos de Microsoft Access |*.MDB"));
        if (f.isEmpty())
            return;
        gDBName = f;
    }
    // CadenaID and CadenaPWD are the key names, not the values: "User ID" and "Password" give
    // ";User ID=<gUsuario>;Password=<gUserPassWord>;".
    const QString cs = !ConnString.isEmpty()
        ? ConnString
        : QStringLiteral("PROVIDER=") + gProveedor + QStringLiteral(";Data Source =") + gDBName + QStringLiteral(";")
              + CadenaID + QStringLiteral("=") + gUsuario + QStringLiteral(";") + CadenaPWD + QStringLiteral("=")
              + gUserPassWord + QStringLiteral(";") + gExtended;
    gConnString = cs;
    try {
        gCnn().Open(QStringLiteral("PROVIDER=Microsoft.Jet.OLEDB.4.0;") + cs);
    } catch (const AdoException& e) {
        operador().msgBox(QString::number(e.number()) + QStringLiteral("  ") + e.description(), Msg::Critical);
    }
}

bool DB_Dll::AsegurarConexion()
{
    while (true) {
        try {
            AdoConnection& cn = gCnn();
            if (!cn.isOpen())
                cn.Open(gConnString);
            gOpenFlag = cn.isOpen();
            return gOpenFlag;
        } catch (const AdoException& e) {
            // The answer 1 repeats the attempt and 2 ends the program; with any other the error is
            // handled here. The counter is a member passed by reference, so it outlives this call.
            const int a = ControlPerdidaConexion(e.number(), mIntentosAsegurar, QStringLiteral("AsegurarConexion"));
            if (a == 1)
                continue;
            if (a == 2)
                Programa::Terminar(0);
            if (SinMensajes) {
                gOpenFlag = false;
                return false;
            }
            if (muestraError(e.number(), e.description(), QStringLiteral("AsegurarConexion")) == Msg::Retry)
                continue;
            gOpenFlag = gCnn().isOpen();
            return false;
        }
    }
}

// Makes one attempt and shows no dialog; runStatement() counts the attempts and talks to the user.
bool DB_Dll::ReintentaConectar()
{
    gOpenFlag = false;
    QString text = gConnString;
    AdoConnection& cn = gCnn();
    cn.Close();
    if (text.isEmpty())
        text = cn.ConnectionString();
    if (text.isEmpty())
        return false;
    // Works on the copy, so gConnString stays unchanged. The leading ";" separates the addition
    // from a string without a final one: "Server=S;UId=u" becomes "Server=S;UId=u;Connect
    // Timeout=5".
    if (!text.contains(QLatin1String("Connect Timeout="), Qt::CaseInsensitive))
        text += QStringLiteral(";Connect Timeout=5");
    try {
        cn.ConnectionTimeout = 5;
        cn.CommandTimeout = 10;
        cn.Open(text);
    } catch (const AdoException&) {
        gOpenFlag = false;
        return false;
    }
    gOpenFlag = cn.isOpen();
    return gOpenFlag;
}
