/*
 * Opens a module of the central web service in a browser window, signed in as the user of the
 * current session. AbreModuloCentral takes the address out of a command, splits it into base and
 * module and adds the session data. AbreModulo then trades the credentials for a ticket by an HTTP
 * POST and gives the browser an address that carries the ticket instead of the passwords. The Id
 * of the database is kept in TA_CONFIGURACION and asked of the user when it is missing or the
 * service answers 428.
 */
#include "session/queltacore.h"

#include <QEventLoop>
#include <QHostInfo>
#include <QLocale>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProcess>
#include <QTimer>
#include <QUrl>
#include <cmath>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/ajustes.h"
#include "platform/operador.h"
#include "session/datossesion.h"
#include "session/lanzador.h"

namespace ModQueltaCore {

namespace {
const QString kCrLf = QStringLiteral("\r\n");
const QString kTitulo = QStringLiteral("QueltaCore");
// Success code of AbreEdgeApp. It follows the ShellExecute convention, where values above 32 mean
// success, which is what AbreModulo tests.
constexpr int kShellOk = 33;


QString sinBarraFinal(QString base)
{
    base = base.trimmed();
    if (base.endsWith(QLatin1Char('/')))
        base.chop(1);
    return base;
}

// One byte (0 to 255) as a percent escape, padded to two capital digits: 10 gives "%0A".
QString hex2(int b)
{
    return QStringLiteral("%") + QStringLiteral("%1").arg(b, 2, 16, QLatin1Char('0')).toUpper();
}
}  // namespace

// Nothing is kept here between calls: the settings are asked for again each time, with the
// defaults below for absent ones.
Config config()
{
    const QString sec = QStringLiteral("QueltaCore");
    Config c;
    c.basesPermitidas =
        Ajustes::LeeLista(sec, QStringLiteral("Bases"), {QStringLiteral("https://core.quelta.com.ar")});
    c.hostCentral = Ajustes::Lee(sec, QStringLiteral("Host"), QStringLiteral("core.quelta.com.ar"));
    c.telefonoSoporte = Ajustes::Lee(sec, QStringLiteral("Telefono"), QStringLiteral("+54 9 11 0000-0000"));
    // A time-out that is absent, not a number, zero or negative falls back to the value Config
    // already holds.
    const auto ms = [&](const char* clave, int defecto) {
        bool ok = false;
        const int n = Ajustes::Lee(sec, QString::fromLatin1(clave), QString()).toInt(&ok);
        return ok && n > 0 ? n : defecto;
    };
    c.conexionMs = ms("ConexionMs", c.conexionMs);
    c.totalMs = ms("TotalMs", c.totalMs);
    return c;
}

QString LeeIdBase() { return ModGlobal::Cfg(QStringLiteral("QUELTACORE_IDBASE"), QStringLiteral("DATOS")).trimmed(); }

// Stores the Id in two steps: the first adds the row if there is none, the second sets the value
// of a row that was already there. The Id is an int, so its text can be joined into the SQL
// without quoting. The error pointer may be null.
bool GuardaIdBase(int id, QString* error)
{
    DB_Dll& db = ModGlobal::gDB();
    const QString n = QString::number(id);
    const QStringList sentencias = {
        QStringLiteral("IF NOT EXISTS(SELECT 1 FROM TA_CONFIGURACION WHERE CLAVE = 'QUELTACORE_IDBASE') "
                       "INSERT INTO TA_CONFIGURACION (GRUPO, CLAVE, VALOR) VALUES ('DATOS', 'QUELTACORE_IDBASE', '")
            + n + QStringLiteral("')"),
        QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + n
            + QStringLiteral("' WHERE CLAVE = 'QUELTACORE_IDBASE'"),
    };
    if (!db.gOpenFlag) {
        if (error)
            *error = QStringLiteral("No hay conexion con la base de datos.");
        return false;
    }
    // The statement runner leaves a refusal in the connection's error list.
    for (const QString& sql : sentencias) {
        // Emptied before each statement, since an error left by earlier work would otherwise be
        // taken for a refusal of this one.
        db.gCnn().Errors().clear();
        db.EjecutaConsultaSQL(sql);
        if (!db.gCnn().Errors().empty()) {
            if (error)
                *error = db.gCnn().Errors().front().description;
            db.gCnn().Errors().clear();
            return false;
        }
    }
    // LeeIdBase reads through this cache, so the old value has to go once the row has changed.
    ModGlobal::BorraCacheCfg(QStringLiteral("QUELTACORE_IDBASE"));
    return true;
}

// Percent-encodes text for a form body or a query, using UTF-8 bytes. Letters, digits and - . _ ~
// pass unchanged.
QString CodificaURL(const QString& texto)
{
    QString out;
    for (const QChar ch : texto) {
        const int c = ch.unicode();
        if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-'
            || c == '.' || c == '_' || c == '~') {
            out += ch;
        } else if (c == ' ') {
            out += QStringLiteral("%20");
        } else if (c < 0x80) {
            // This covers the separators too: "&" becomes "%26", "=" becomes "%3D" and "+" becomes
            // "%2B", so a password containing them cannot split a field or be read as a space.
            out += hex2(c);
        } else if (c < 0x800) {
            // Two bytes, the upper bits first: U+00F1 is 241, 241 / 64 = 3 and 241 % 64 = 49,
            // which gives "%C3%B1".
            out += hex2(0xC0 + c / 0x40) + hex2(0x80 + c % 0x40);
        } else {
            // Three bytes of 4, 6 and 6 bits: U+20AC gives "%E2%82%AC".
            out += hex2(0xE0 + c / 0x1000) + hex2(0x80 + (c / 0x40) % 0x40) + hex2(0x80 + c % 0x40);
        }
    }
    return out;
}

// Address that follows --app= in a command, or empty if there is none. A quoted address runs to
// the matching quote, or to the end if that quote is missing; an unquoted one stops at the first
// space.
QString URLDeApp(const QString& comando)
{
    const QString marca = QStringLiteral("--app=");
    const qsizetype p = comando.indexOf(marca, 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    QString resto = comando.mid(p + marca.size()).trimmed();
    if (resto.isEmpty())
        return {};
    const QChar primero = resto.at(0);
    if (primero == QLatin1Char('"') || primero == QLatin1Char('\'')) {
        resto = resto.mid(1);
        const qsizetype fin = resto.indexOf(primero);
        if (fin >= 0)
            resto = resto.left(fin);
    } else {
        const qsizetype fin = resto.indexOf(QLatin1Char(' '));
        if (fin >= 0)
            resto = resto.left(fin);
    }
    return resto.trimmed();
}

QString BaseURL(const QString& url)
{
    const qsizetype p = url.indexOf(QLatin1String("://"), 0, Qt::CaseInsensitive);
    if (p < 0)
        return {};
    // The search starts after the three characters of "://", or its own slashes would be found
    // first.
    const qsizetype barra = url.indexOf(QLatin1Char('/'), p + 3);
    return barra < 0 ? url : url.left(barra);
}

QString RutaURL(const QString& url)
{
    const QString base = BaseURL(url);
    if (base.isEmpty())
        return {};
    QString resto = url.mid(base.size());
    if (resto.startsWith(QLatin1Char('/')))
        resto = resto.mid(1);
    // Without the query and the fragment.
    return resto.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0).trimmed();
}

// Decides whether a missing Id is asked for before the first request; where credentials may go is
// decided by EsBasePermitida. An empty setting must answer false, because any text contains the
// empty string.
bool EsHostCentral(const QString& url)
{
    const QString host = config().hostCentral.trimmed();
    return !host.isEmpty() && url.contains(host, Qt::CaseInsensitive);
}

bool EsBasePermitida(const QString& base)
{
    const QString b = sinBarraFinal(base);
    if (b.isEmpty())
        return false;
    for (const QString& permitida : config().basesPermitidas)
        if (!permitida.trimmed().isEmpty() && sinBarraFinal(permitida).compare(b, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Builds the message for an HTTP status outside 2xx, with a hint chosen by the status. It names
// the server, database and user but is not given the passwords; keep it so, as the text is shown
// on screen.
QString TextoErrorTicket(int status, const QString& urlPedido, const QString& base,
                         const QString& modulo, const QString& servidor, const QString& baseDatos,
                         const QString& usuarioSistema, const QString& respuesta)
{
    QString pista;
    if (status == 400)
        pista = QStringLiteral("La solicitud llego a QueltaCore, pero algun dato enviado no es valido. Revisar nombres de campos y modulo.");
    else if (status == 401 || status == 403)
        pista = QStringLiteral("QueltaCore rechazo las credenciales o permisos. Revisar usuario/clave del sistema y credenciales SQL.");
    else if (status == 404)
        pista = QStringLiteral("No existe el endpoint en esa URL. Revisar serverBaseUrl, puerto y que QueltaCore tenga publicado POST /api/vb6/auth-ticket.");
    else if (status == 405)
        pista = QStringLiteral("El endpoint existe, pero no acepta POST. Revisar la ruta /api/vb6/auth-ticket en QueltaCore.");
    else if (status == 428)
        pista = QStringLiteral("Falta configurar Cfg(\"QUELTACORE_IDBASE\") en este equipo (Id de la base en QUELTA_CENTRAL).");
    else if (status >= 500 && status <= 599)
        pista = QStringLiteral("QueltaCore recibio la solicitud pero fallo del lado servidor. Revisar logs de QueltaCore.");
    else
        pista = QStringLiteral("Revisar respuesta HTTP y logs de QueltaCore.");

    QString t = QStringLiteral("No se pudo obtener el ticket de QueltaCore.") + kCrLf + kCrLf
        + QStringLiteral("HTTP: ") + QString::number(status) + kCrLf
        + QStringLiteral("URL llamada: ") + urlPedido + kCrLf
        + QStringLiteral("URL base: ") + base + kCrLf
        + QStringLiteral("Modulo: ") + modulo + kCrLf
        + QStringLiteral("Servidor/Base SQL: ") + servidor + QStringLiteral(" / ") + baseDatos + kCrLf
        + QStringLiteral("Usuario sistema: ") + usuarioSistema + kCrLf + kCrLf
        + QStringLiteral("Pista: ") + pista;
    if (!respuesta.trimmed().isEmpty())
        t += kCrLf + kCrLf + QStringLiteral("Respuesta QueltaCore:") + kCrLf + respuesta;
    return t;
}

// Posts the credentials and waits for the ticket. An empty result means failure, and errText says
// why, except when a 2xx answer has an empty body; AbreModulo supplies the text for that case.
// needIdBase is set by status 428 alone.
QString ObtieneTicket(const Peticion& p, bool& needIdBase, QString& errText)
{
    needIdBase = false;
    const QString base = sinBarraFinal(p.base);
    const QString direccion = base + QStringLiteral("/api/vb6/auth-ticket");
    // Must stay ahead of the request: the base comes from the command, and this check keeps the
    // passwords from being sent to an address that is not configured.
    if (!EsBasePermitida(base)) {
        errText = QStringLiteral("La direccion ") + base
            + QStringLiteral(" no es la del servicio central configurado.") + kCrLf
            + QStringLiteral("No se enviaron credenciales.");
        return {};
    }

    QString cuerpo = QStringLiteral("servidor=") + CodificaURL(p.servidor)
        + QStringLiteral("&baseDatos=") + CodificaURL(p.baseDatos)
        + QStringLiteral("&usuarioSql=") + CodificaURL(p.usuarioSql)
        + QStringLiteral("&passwordSql=") + CodificaURL(p.passwordSql)
        + QStringLiteral("&usuarioSistema=") + CodificaURL(p.usuarioSistema)
        + QStringLiteral("&passwordSistema=") + CodificaURL(p.passwordSistema)
        + QStringLiteral("&modulo=") + CodificaURL(p.modulo);
    if (!p.nombreSesion.trimmed().isEmpty())
        cuerpo += QStringLiteral("&nombreSesion=") + CodificaURL(p.nombreSesion);
    if (!p.idBase.trimmed().isEmpty())
        cuerpo += QStringLiteral("&idBaseCentral=") + CodificaURL(p.idBase);

    QNetworkAccessManager red;
    QNetworkRequest req{QUrl(direccion)};
    req.setHeader(QNetworkRequest::ContentTypeHeader,
                  QStringLiteral("application/x-www-form-urlencoded; charset=utf-8"));
    req.setRawHeader("Accept", "text/plain");
    // Credentials go to the configured address only: no redirect is followed.
    req.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);

    QNetworkReply* reply = red.post(req, cuerpo.toUtf8());
    QEventLoop espera;
    QTimer conexion;
    QTimer total;
    conexion.setSingleShot(true);
    total.setSingleShot(true);
    QString motivo;
    QObject::connect(reply, &QNetworkReply::finished, &espera, &QEventLoop::quit);
    // The connection limit covers the time until the request has been sent; from then on only the
    // total limit runs.
    QObject::connect(reply, &QNetworkReply::requestSent, &conexion, &QTimer::stop);
    // Both time-outs end the wait through abort(), which makes the reply emit finished and so
    // quits the loop.
    QObject::connect(&conexion, &QTimer::timeout, &espera, [&] {
        motivo = QStringLiteral("Se agoto el tiempo de conexion.");
        reply->abort();
    });
    QObject::connect(&total, &QTimer::timeout, &espera, [&] {
        motivo = QStringLiteral("Se agoto el tiempo de espera de la respuesta.");
        reply->abort();
    });
    conexion.start(config().conexionMs);
    total.start(config().totalMs);
    // A reply that has already finished will not emit the signal again, so waiting for it would
    // hang. User input is held back during the wait, so no second command can be started from the
    // windows meanwhile.
    if (!reply->isFinished())
        espera.exec(QEventLoop::ExcludeUserInputEvents);
    conexion.stop();
    total.stop();

    const QVariant estado = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QString texto = reply->isOpen() ? QString::fromUtf8(reply->readAll()) : QString();
    // After an abort the reply's own text would just say that the operation was cancelled, so the
    // time-out reason goes first.
    const QString detalle = motivo.isEmpty() ? reply->errorString() : motivo;
    reply->deleteLater();

    // Without a status no HTTP answer arrived: connection failure, name not found or time-out.
    if (!estado.isValid() || estado.toInt() <= 0) {
        errText = QStringLiteral("No se pudo solicitar el ticket a QueltaCore.") + kCrLf
            + QStringLiteral("URL: ") + direccion + kCrLf + QStringLiteral("Modulo: ") + p.modulo + kCrLf
            + QStringLiteral("Base: ") + p.servidor + QStringLiteral(" / ") + p.baseDatos + kCrLf
            + QStringLiteral("Detalle: ") + detalle;
        return {};
    }
    const int status = estado.toInt();
    // Since redirects are not followed, a 3xx answer also ends as an error below.
    if (status >= 200 && status <= 299)
        return texto.trimmed();
    needIdBase = status == 428;
    errText = TextoErrorTicket(status, direccion, base, p.modulo, p.servidor, p.baseDatos,
                               p.usuarioSistema, texto.trimmed().left(500));
    return {};
}

// Success means that the browser was started, not that the page loaded. Without a path to Edge the
// address goes to openExternal.
int AbreEdgeApp(const QString& url)
{
    const QString navegador = ModGlobal::RutaEdge();
    if (!navegador.isEmpty())
        return QProcess::startDetached(navegador, {QStringLiteral("--app=") + url}) ? kShellOk : 0;
    return operador().openExternal(url) ? kShellOk : 0;
}

bool AbreModulo(const Peticion& entrada, bool& needIdBase, QString& errText)
{
    errText.clear();
    needIdBase = false;
    Peticion p = entrada;
    p.base = sinBarraFinal(p.base);
    p.modulo = p.modulo.trimmed();
    // The entries refer to the fields of p, and their order decides which missing value is
    // reported first. All are checked before any request is made.
    const struct { const QString& v; const char* falta; } chequeos[] = {
        {p.base, "Falta serverBaseUrl."},
        {p.modulo, "Falta modulo."},
        {p.servidor, "Falta servidor SQL."},
        {p.baseDatos, "Falta base de datos."},
        {p.usuarioSql, "Falta usuario SQL."},
        {p.passwordSql, "Falta clave SQL."},
        {p.usuarioSistema, "Falta usuario del sistema."},
        {p.passwordSistema, "Falta clave del sistema."},
    };
    for (const auto& c : chequeos)
        if (c.v.trimmed().isEmpty()) {
            errText = QString::fromLatin1(c.falta);
            return false;
        }
    const QString ticket = ObtieneTicket(p, needIdBase, errText);
    if (ticket.isEmpty()) {
        if (errText.isEmpty())
            errText = QStringLiteral("QueltaCore no devolvio ticket.");
        return false;
    }
    const QString direccion = p.base + QStringLiteral("/vb6/consume?t=") + CodificaURL(ticket);
    const int code = AbreEdgeApp(direccion);
    if (code > 32)
        return true;
    errText = QStringLiteral("No se pudo abrir QueltaCore en modo app de Edge.") + kCrLf
        + QStringLiteral("URL: ") + direccion + kCrLf
        + QStringLiteral("Comando: msedge --app=") + direccion + kCrLf
        + QStringLiteral("Codigo ShellExecute: ") + QString::number(code);
    return false;
}

// Asks for the Id, checks it and stores it. idBase changes only on success; each failure has
// already been shown to the user, so the caller need not report it.
bool PideIdBase(QString& idBase)
{
    const QString tel = config().telefonoSoporte;
    const auto respuesta = operador().inputBox(
        QStringLiteral("Este equipo todavia no tiene configurado el Id de base de QueltaCore SaaS.")
            + kCrLf + kCrLf
            + QStringLiteral("Es el numero que identifica esta base en QUELTA_CENTRAL (Admin > Bases dentro de QueltaCore).")
            + kCrLf + kCrLf
            + QStringLiteral("Si no lo sabes, consultale al administrador del sistema o escribinos por WhatsApp al ")
            + tel + QStringLiteral("."),
        QStringLiteral("QueltaCore - Falta un dato de configuracion"));
    // Cancelling the box and leaving it blank count the same.
    const QString texto = respuesta ? respuesta->trimmed() : QString();
    if (texto.isEmpty()) {
        operador().msgBox(QStringLiteral("No se configuro el Id de base.") + kCrLf
                              + QStringLiteral("Consultale al administrador del sistema o escribinos por WhatsApp al ")
                              + tel + QStringLiteral(" para poder abrir este modulo."),
                          Msg::Information, kTitulo);
        return false;
    }
    bool ok = false;
    // The decimal point is tried first, then the number format of the user's locale.
    double valor = QLocale::c().toDouble(texto, &ok);
    if (!ok)
        valor = QLocale().toDouble(texto, &ok);
    // The parser accepts "nan", which would pass both range comparisons below and then reach the
    // conversion to int.
    if (!ok || !std::isfinite(valor)) {
        operador().msgBox(QStringLiteral("El Id de base tiene que ser un numero.") + kCrLf
                              + QStringLiteral("Consultale al administrador del sistema o escribinos por WhatsApp al ")
                              + tel + QStringLiteral("."),
                          Msg::Exclamation, kTitulo);
        return false;
    }
    const double redondo = std::nearbyint(valor);   // to the nearest, ties to even
    // Checked while still a double, because converting a value outside the int range is undefined.
    // An entry of 0.4 rounds to 0 and is refused here.
    if (redondo <= 0 || redondo > 2147483647.0) {
        operador().msgBox(QStringLiteral("El Id de base no es valido."), Msg::Exclamation, kTitulo);
        return false;
    }
    const int n = int(redondo);
    QString error = QStringLiteral("No hay conexion con la base de datos.");
    if (!GuardaIdBase(n, &error)) {
        operador().msgBox(QStringLiteral("No se pudo guardar el Id de base.") + kCrLf + error,
                          Msg::Critical, kTitulo);
        return false;
    }
    idBase = QString::number(n);
    return true;
}

}  // namespace ModQueltaCore

namespace ModUtilVelBar {

// Returns false when the command is not a direct module address, and true once it has been dealt
// with here, even if opening failed or the user gave up.
bool AbreModuloCentral(const QString& comando, bool mostrarErrores)
{
    using namespace ModQueltaCore;
    const QString url = URLDeApp(comando);
    if (url.isEmpty() || !url.contains(QLatin1String("directo=1"), Qt::CaseInsensitive))
        return false;
    const QString base = BaseURL(url);
    const QString modulo = RutaURL(url);
    if (base.isEmpty() || modulo.isEmpty())
        return false;

    const DatosSesion s = Sesion::Datos();
    QString equipo = qEnvironmentVariable("COMPUTERNAME");
    if (equipo.isEmpty())
        equipo = QHostInfo::localHostName();
    // Filled by position with values that are nearly all QString, so the compiler would not notice
    // two swapped; the order must match the fields of Peticion.
    Peticion p{base, modulo, s.servidor, s.dbName, s.usuarioSql, s.passwordSql,
               s.usuarioLogeado, s.passwordUsuario,
               ModGlobal::NombreEjecutable() + QLatin1Char('|') + s.usuarioLogeado + QLatin1Char('|') + equipo,
               QString()};
    // Allows one new question after a 428. With a stored but rejected Id, the first pass asks, the
    // second tries the new one, and a further 428 is reported as an error.
    bool pedidoOtraVez = false;
    try {
    for (;;) {
        if (p.idBase.isEmpty())
            p.idBase = LeeIdBase();
        // For other hosts an empty Id does not stop the request; ObtieneTicket then leaves the
        // field out.
        if (p.idBase.isEmpty() && EsHostCentral(base) && !PideIdBase(p.idBase))
            return true;
        bool needIdBase = false;
        QString errText;
        if (AbreModulo(p, needIdBase, errText))
            return true;
        if (needIdBase && !pedidoOtraVez) {
            pedidoOtraVez = true;
            if (!PideIdBase(p.idBase))
                return true;
            continue;
        }
        // mostrarErrores silences this message alone; the boxes of PideIdBase and the one for
        // exceptions appear regardless.
        if (mostrarErrores)
            operador().msgBox(errText, Msg::Critical, kTitulo);
        return true;
    }
    } catch (const std::exception& e) {
        operador().msgBox(QStringLiteral("No se pudo abrir QueltaCore.\r\n") + QString::fromUtf8(e.what()),
                          Msg::Critical, kTitulo);
        return true;
    }
}

}  // namespace ModUtilVelBar
