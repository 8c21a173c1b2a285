/*
 * Opens the connections beside the main one, gDB: the statistics database in gDBVL and a remote
 * database in gDBRemota. Both objects are reused from call to call, so the old connection is
 * closed before a new login is filled in. The statistics side also decides gTimeOut, which
 * intentoGrupo puts on the remote connection before opening it. A failed connection ends as a
 * false result or a default, while failed updates on the main database go to the operator.
 */
#include "session/basesauxiliares.h"

#include <QCoreApplication>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_fecha.h"
#include "data/modglobal_db.h"
#include "platform/ajustes.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "session/conexion.h"
#include "session/datossesion.h"
#include "session/modglobal_sesion.h"

namespace ModGlobal {

AjustesBasesAuxiliares ajustesBasesAuxiliares()
{
    const QString grupo = QStringLiteral("GrupoEmpresa");
    AjustesBasesAuxiliares a;
    a.estadisticas = Ajustes::Lee(QStringLiteral("BaseDeDatos"), QStringLiteral("Estadisticas"),
                                  QStringLiteral("QX_PLORDENTIMAK"));
    a.grupo = Ajustes::Lee(grupo, QStringLiteral("Base"), QStringLiteral("TORVAMEQULIN"));
    a.claveGrupo = Ajustes::LeeSecreto(grupo, QStringLiteral("Clave"), a.grupo);
    a.servidorPrincipal = Ajustes::Lee(grupo, QStringLiteral("Servidor"), QStringLiteral("grupo1.kestrum.com.ar"));
    a.servidorAlterno = Ajustes::Lee(grupo, QStringLiteral("ServidorAlterno"), QStringLiteral("grupo2.kestrum.com.ar"));
    a.servidoresRetirados = Ajustes::LeeLista(grupo, QStringLiteral("Retirados"), {});
    return a;
}

namespace {

constexpr int kTimeOutDefecto = 45;
constexpr int kTimeOutRemoto = 360;

// Leading numeric part of a text, rounded; 0 when there is none.
int numero(const QString& texto)
{
    // Scanning stops at the first character that is neither a digit nor a point, so "30.6 seg"
    // gives 31 and "12,5" gives 12. A text with two points, such as "1.2.3", fails to convert and
    // gives 0.
    const QString t = texto.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == QLatin1Char('-') || t[i] == QLatin1Char('+')))
        ++i;
    while (i < t.size() && (t[i].isDigit() || t[i] == QLatin1Char('.')))
        ++i;
    return qRound(t.left(i).toDouble());
}

void cierra(DB_Dll& d)
{
    if (d.gOpenFlag && d.gCnn().isOpen())
        d.gCnn().Close();
    // Cleared even if the connection was already closed, because the flag is read as the outcome
    // of the next open and a stale true would count as success.
    d.gOpenFlag = false;
}

bool abre(DB_Dll& d, const QString& servidor, const QString& db, const QString& usuario,
          const QString& password)
{
    d.gProveedor = DB_Dll::pSQLOLEDB();
    d.gServidor = ObtieneIP(servidor.trimmed());
    d.gDBName = db.trimmed();
    d.gUsuario = usuario.trimmed();
    d.gUserPassWord = password.trimmed();
    QCoreApplication::processEvents();
    try {
        d.OpenServerADODB(false, 3, QString(), true, false);
    } catch (const std::exception&) {
        d.gOpenFlag = false;
    }
    if (!d.gOpenFlag)
        return false;
    d.gCnn().setDefaultDatabase(d.gDBName);
    d.gCnn().CommandTimeout = kTimeOutRemoto;
    return true;
}

// One statement on the main database; the operator may retry a failure.
bool ejecutaPrincipal(const QString& sql)
{
    // Repeats the whole statement until it succeeds or the operator picks something other than
    // Retry, so a statement passed here must bear being run twice, as the plain SET updates below
    // do.
    for (;;) {
        try {
            gDB().gCnn().Execute(sql);
            return true;
        } catch (const std::exception& e) {
            if (TratamientoError(NumeroError(e), QString::fromUtf8(e.what()), Programa::titulo(),
                                 Msg::RetryCancel | Msg::Critical, QStringLiteral("Conexion Base Remota"))
                != Msg::Retry)
                return false;
        }
    }
}

// One attempt at the company-group database with the keys of `sufijo`.
bool intentoGrupo(const QString& sufijo, const QString& servidorDefecto, bool pruebaRetirados)
{
    const auto a = ajustesBasesAuxiliares();
    const auto leer = [](const QString& clave) { return CfgVL(clave); };
    const auto grabar = [](const QString& clave, const QString& valor, const QString& grupo) {
        GrabaCfgVL(clave, valor, QString(), false, grupo);
    };
    const QString grupo = QStringLiteral("DATOS");
    QString servidor = leer(QStringLiteral("grServer") + sufijo);
    if (pruebaRetirados) {
        for (const QString& r : a.servidoresRetirados)
            if (servidor.trimmed().compare(r, Qt::CaseInsensitive) == 0) {
                // The replacement is stored too, so the next call finds the new address already in
                // the configuration.
                servidor = a.servidorPrincipal;
                grabar(QStringLiteral("grServer") + sufijo, servidor, grupo);
            }
    }
    QString db = leer(QStringLiteral("grdbname") + sufijo);
    QString usuario = leer(QStringLiteral("gruser") + sufijo);
    QString password = leer(QStringLiteral("grpass") + sufijo);
    auto defecto = [&](QString& v, const QString& clave, const QString& def, bool guardar) {
        // With sufijo "1", a blank grServer1 becomes the alternate server and is saved under that
        // key; a value already there wins and nothing is written.
        if (!v.trimmed().isEmpty())
            return;
        v = def;
        if (guardar)
            grabar(clave + sufijo, def, grupo);
    };
    defecto(servidor, QStringLiteral("grServer"), servidorDefecto, true);
    defecto(db, QStringLiteral("grdbname"), a.grupo, true);
    defecto(usuario, QStringLiteral("gruser"), a.grupo, true);
    // The default password is used but never written into the configuration.
    defecto(password, QStringLiteral("grpass"), a.claveGrupo, false);
    DB_Dll& d = gDBRemota();
    d.gCnn().CommandTimeout = gTimeOut;
    return abre(d, servidor, db, usuario, password);
}

}  // namespace

void VerificaConexionVL()
{
    gTimeOut = kTimeOutDefecto;
    try {
        DB_Dll& vl = gDBVL();
        cierra(vl);
        const QString nombre = ajustesBasesAuxiliares().estadisticas;
        vl.gProveedor = DB_Dll::pSQLOLEDB();
        vl.gServidor = gDB().gServidor;
        vl.gDBName = nombre;
        vl.gUsuario = Ajustes::LoginBase(nombre);
        vl.gUserPassWord = Ajustes::ClaveBase(nombre);
        vl.OpenServerADODB(false, 3, QString(), true, false);
        if (vl.gOpenFlag) {
            vl.gCnn().setDefaultDatabase(nombre);
            gTimeOut = numero(CfgVL(QStringLiteral("TimeOut")));
            if (gTimeOut == 0)
                GrabaCfgVL(QStringLiteral("TimeOut"), QStringLiteral("0"), QString(), false,
                           QStringLiteral("BaseDeDatos"));
        }
    } catch (const std::exception&) {
        // Without a statistics database the time-out stays at its default.
    }
    // Catches the 0 just stored as well as a negative number: "-5" ends as 45, while "90" stays
    // 90.
    if (gTimeOut <= 0)
        gTimeOut = kTimeOutDefecto;
}

bool ConexionBaseRemota(const QString& servidor, const QString& dbname, const QString& usuario,
                        const QString& password, const QString& codigo, const QVariant& puerto)
{
    // Tested before the old connection is closed, so this refusal leaves gDBRemota as it was and
    // touches no V_TA_TPV row.
    if (Utilidades::ValorCampo(puerto).toString().trimmed() == QLatin1String("3306"))
        return false;
    DB_Dll& d = gDBRemota();
    cierra(d);
    const auto a = ajustesBasesAuxiliares();
    if (servidor.isEmpty()) {
        // The first attempt uses the keys without suffix and swaps retired hosts; the second uses
        // the keys ending in "1" and does not. `codigo` plays no part on this branch.
        if (intentoGrupo(QString(), a.servidorPrincipal, true))
            return true;
        return intentoGrupo(QStringLiteral("1"), a.servidorAlterno, false);
    }
    const bool abierta = abre(d, servidor, dbname, usuario, password);
    const QString cod = Utilidades::FormateaCodigo(codigo);
    if (cod.isEmpty())
        return abierta;
    const QString donde = QStringLiteral(" WHERE CODIGO = ") + DB_Dll::SQLValue(cod);
    if (abierta) {
        // The outcome of this update is ignored: the connection is open, so true is returned even
        // if the operator gave up on the row.
        ejecutaPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 1") + donde);
        return true;
    }
    // The pending marks are set only if this first update went through, so an operator who cancels
    // it is not asked again for the second.
    if (ejecutaPrincipal(QStringLiteral("UPDATE V_TA_TPV SET CONECTADO = 0, ULTIMA_DETECCION = ")
                         + DB_Dll::SQLValue(FechaServidor()) + donde))
        ejecutaPrincipal(QStringLiteral("UPDATE V_TA_TPV SET PEND_ARTICULOS = 1,PEND_PRECIOS = 1") + donde);
    return false;
}

}  // namespace ModGlobal
