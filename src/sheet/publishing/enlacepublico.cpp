/*
 * Produces the web address customers open for a catalogue or a cart. For the central service, the
 * public path is taken apart into IdWeb, IdBase and root address, and ObtenerUrlPublica checks
 * these, sends one request through the client given at construction and turns the reply into a URL
 * or an operator message. The caller obtains IdWeb and IdBase first and passes them in, while the
 * root address, key and database name are looked up during the call. For the shop, EnlaceTienda
 * composes the address from its arguments alone, with no request.
 */
#include "sheet/publishing/enlacepublico.h"

#include <QEventLoop>
#include <QThread>
#include <QUrl>
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/json.h"
#include "core/modglobal_cfg.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/vbconv.h"
#include "session/queltacore.h"
#include "sheet/publishing/ajustescatalogo.h"

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kSinEnlace = QStringLiteral("No se pudo obtener el enlace publico del catalogo.");
const QString kEsquema = QStringLiteral("://");

// Works on its own copy and removes every slash at the end, so "a/b//" gives "a/b" and a later
// split has no empty last segment.
QString sinBarrasFinales(QString t)
{
    while (t.endsWith(QLatin1Char('/')))
        t.chop(1);
    return t;
}

QString sinBarrasIniciales(QString t)
{
    while (t.startsWith(QLatin1Char('/')))
        t.remove(0, 1);
    return t;
}

// A setting of the statistics database, trimmed; "" when that database is
// not open.
QString ajusteEstadisticas(const QString& clave)
{
    return ModGlobal::gDBVL().gOpenFlag ? ModGlobal::CfgVL(clave).trimmed() : QString();
}

// The value of "ok" as a truth value; false in `valido` when it is none
// (null, an object, a text that is neither a truth value nor a number).
bool verdad(const JSON::Value& v, bool& valido)
{
    // Assumed valid until a kind or text falls through the switch; the false returned then means
    // nothing without the flag.
    valido = true;
    switch (v.kind()) {
    // An Empty value is a valid false, so the caller goes on to show the service's own message
    // instead of complaining about "ok".
    case JSON::Value::Kind::Empty: return false;
    case JSON::Value::Kind::Boolean: return v.toBool();
    case JSON::Value::Kind::Number: return !v.toDecimal().isZero();
    case JSON::Value::Kind::Text: {
        // The words are tried before the number: "TRUE" is true, "0" is false, "-1" is true, and
        // "yes" leaves the switch as invalid.
        const QString t = v.toText().trimmed();
        if (t.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
        if (Vb::IsNumeric(t))
            return Vb::regionalToDouble(t) != 0;
        break;
    }
    default: break;
    }
    valido = false;
    return false;
}

// The trimmed text of a member; "" when missing or not a value.
QString miembro(const JSON::Dictionary* d, const QString& nombre)
{
    return d && d->contains(nombre) ? d->item(nombre).toText().trimmed() : QString();
}

}  // namespace

// An empty client would throw when called, so it is replaced here by PideSinBloquear and cliente_
// can be called without a check.
EnlacePublico::EnlacePublico(Entradas entradas, Cliente cliente)
    : e_(std::move(entradas)), cliente_(cliente ? std::move(cliente) : Cliente(&PideSinBloquear))
{
}

int EnlacePublico::Numero(const QString& texto)
{
    const QString t = texto.trimmed();
    if (t.isEmpty() || !Vb::IsNumeric(t))
        return 0;
    // The text may be numeric and still not fit 32 bits, such as "5000000000"; the conversion's
    // exception then becomes the same 0 as for a blank text, which ObtenerUrlPublica refuses as an
    // id.
    try {
        return Vb::CLng(Vb::regionalToDouble(t));
    } catch (const std::exception&) {
        return 0;
    }
}

QString EnlacePublico::rutaPublica() const
{
    const QString caja = e_.rutaWeb.trimmed();
    return caja.isEmpty() ? ModGlobal::Cfg(QStringLiteral("CATALOGOS-RutaWeb")).trimmed() : caja;
}

QString EnlacePublico::ObtenerIdWeb() const
{
    QString p = rutaPublica();
    if (p.isEmpty())
        return {};
    // The query and fragment go before the slashes are trimmed, since a slash just before "?" only
    // becomes the last character after the cut.
    p = p.section(QLatin1Char('?'), 0, 0).section(QLatin1Char('#'), 0, 0);
    p = sinBarrasFinales(p);
    const qsizetype esquema = p.indexOf(kEsquema);
    if (esquema >= 0) {
        // The search starts past "://" so that the scheme's own slashes are not taken for the
        // start of the path; with no later slash there is only a host, and no IdWeb.
        const qsizetype barra = p.indexOf(QLatin1Char('/'), esquema + kEsquema.size());
        if (barra < 0)
            return {};
        p = p.mid(barra + 1);
    }
    p = sinBarrasIniciales(p);
    if (p.isEmpty())
        return {};
    // A single segment is the IdWeb even when it is a number; ObtenerIdBase keeps to the same
    // reading and does not take it as the base.
    const QStringList segmentos = p.split(QLatin1Char('/'));
    if (segmentos.size() == 1)
        return segmentos.front().trimmed();
    const QString ultimo = segmentos.back().trimmed();
    return Vb::IsNumeric(ultimo) ? segmentos.at(segmentos.size() - 2).trimmed() : ultimo;
}

int EnlacePublico::ObtenerIdBase() const
{
    QString p = rutaPublica();
    if (!p.isEmpty()) {
        p = sinBarrasFinales(p);
        const qsizetype esquema = p.indexOf(kEsquema);
        if (esquema >= 0) {
            p = p.mid(esquema + kEsquema.size());
            const qsizetype barra = p.indexOf(QLatin1Char('/'));
            if (barra >= 0)
                p = p.mid(barra + 1);
        }
        const QStringList segmentos = sinBarrasIniciales(p).split(QLatin1Char('/'));
        if (segmentos.size() >= 2 && Vb::IsNumeric(segmentos.back().trimmed()))
            return Numero(segmentos.back());
    }
    const QString caja = e_.idBase.trimmed();
    return Numero(caja.isEmpty() ? ModGlobal::Cfg(QStringLiteral("QUELTACORE_IDBASE")) : caja);
}

QString EnlacePublico::ObtenerUrlBaseQueltaCore() const
{
    // Each source is tried only when the one before is blank, and RaizUrl then drops any path,
    // including the slash added to the last one.
    QString url = rutaPublica();
    if (url.isEmpty())
        url = ajusteEstadisticas(QStringLiteral("QUELTACORE_URL"));
    if (url.isEmpty())
        url = QStringLiteral("https://") + ModQueltaCore::config().hostCentral.trimmed() + QLatin1Char('/');
    return RaizUrl(url);
}

QString EnlacePublico::ObtenerApiKeyQueltaCore() const
{
    const QString clave = ajusteEstadisticas(QStringLiteral("QUELTACORE_BACKUP_APIKEY"));
    return clave.isEmpty() ? AjustesCatalogo::ClaveApiCentral() : clave;
}

QString EnlacePublico::ObtenerUrlPublicaCatalogo(const QString& idWeb, int idBase, int idCatalogo,
                                                 QString& mensajeError) const
{
    return ObtenerUrlPublica(QStringLiteral("catalogo"), idWeb, idBase, idCatalogo, mensajeError);
}

QString EnlacePublico::ObtenerUrlPublicaCarrito(const QString& idWeb, int idBase, int idReferencia,
                                                QString& mensajeError) const
{
    return ObtenerUrlPublica(QStringLiteral("carrito"), idWeb, idBase, idReferencia, mensajeError);
}

// Checks everything that can be checked locally before the request, each failure returning "" with
// its own message. A non-empty result means that the service answered 200 with a true "ok" and a
// "url"; mensajeError is then empty, because it is cleared on entry and written only on failure.
QString EnlacePublico::ObtenerUrlPublica(const QString& tipo, const QString& idWeb, int idBase, int idReferencia,
                                         QString& mensajeError) const
{
    mensajeError.clear();
    const QString base = ObtenerUrlBaseQueltaCore();
    if (base.isEmpty()) {
        mensajeError = QStringLiteral("No esta configurada la URL base de QueltaCore (QUELTACORE_API_BASE / QUELTACORE_URL).");
        return {};
    }
    const QString clave = ObtenerApiKeyQueltaCore();
    // The open database's own name comes first; the box only serves when that name is blank.
    QString nombreBase = ModGlobal::gDB().gDBName.trimmed();
    if (nombreBase.isEmpty())
        nombreBase = e_.baseTienda.trimmed();
    if (nombreBase.isEmpty()) {
        mensajeError = QStringLiteral("No esta disponible el nombre real de la base activa.");
        return {};
    }
    const QString t = tipo.trimmed().toLower();
    if (t.isEmpty()) {
        mensajeError = QStringLiteral("Falta el tipo de recurso publico.");
        return {};
    }
    const QString web = idWeb.trimmed();
    if (web.isEmpty()) {
        mensajeError = QStringLiteral("Falta IdWeb para solicitar el enlace publico.");
        return {};
    }
    if (idBase <= 0) {
        mensajeError = QStringLiteral("Falta IdBase para solicitar el enlace publico.");
        return {};
    }
    if (idReferencia <= 0) {
        mensajeError = QStringLiteral("Falta Id de referencia para solicitar el enlace publico.");
        return {};
    }
    // The key goes only to the central service the station names.
    if (!ModQueltaCore::EsBasePermitida(base)) {
        mensajeError = QStringLiteral("La direccion ") + base
                     + QStringLiteral(" no es la del servicio central configurado. No se envio la clave.");
        return {};
    }

    ClienteHttp::Pedido pedido;
    // For type "catalogo", IdWeb "tienda", base 12 and reference 345 the address ends in
    // /api/public-links/catalogo/tienda/12/345. Only IdWeb is encoded, as the one free text here:
    // the two public wrappers pass fixed types and the rest are positive numbers.
    pedido.direccion = base + QStringLiteral("/api/public-links/") + t + QLatin1Char('/')
                     + ModQueltaCore::CodificaURL(web) + QLatin1Char('/') + QString::number(idBase) + QLatin1Char('/')
                     + QString::number(idReferencia);
    pedido.cabeceras = {{"Accept", "application/json"},
                        {"X-Api-Key", clave.toUtf8()},
                        {"X-Quelta-Database", nombreBase.toUtf8()}};
    // The permission check above covered this address only, so the request and its key must not
    // follow a redirect to another one.
    pedido.sigueRedirecciones = false;
    pedido.segundosConexion = kSegundosConexion;
    pedido.segundosTotal = kSegundosTotal;
    const ClienteHttp::Respuesta r = cliente_(pedido);

    // Status 0 is handled as no HTTP reply at all: there is no status text or body to show, only
    // the client's error.
    if (r.status == 0) {
        mensajeError = kSinEnlace + kCrLf + r.error;
        return {};
    }
    const QString cuerpo = QString::fromUtf8(r.cuerpo);
    if (r.status != 200) {
        mensajeError = TextoErrorEnlacePublico(r.status, r.textoEstado, pedido.direccion, cuerpo);
        return {};
    }
    const QString texto = cuerpo.trimmed();
    if (texto.isEmpty()) {
        mensajeError = QStringLiteral("QueltaCore respondio sin datos.");
        return {};
    }
    // The body is parsed only after the status and blank checks, so an error page sent with
    // another status is quoted as text instead of being reported as bad JSON.
    const JSON::Value json = JSON::ReadJSON(texto);
    if (!json.isObject()) {
        mensajeError = QStringLiteral("QueltaCore devolvio un JSON invalido.");
        return {};
    }
    const JSON::Dictionary* d = json.dictionary();
    bool valido = true;
    const bool ok = verdad(d ? d->item(QStringLiteral("ok")) : JSON::Value(), valido);
    if (!valido) {
        mensajeError = kSinEnlace + kCrLf + QStringLiteral("La respuesta trae un valor de \"ok\" que no es verdadero ni falso.");
        return {};
    }
    // "message" wins over "error", and the text found replaces the generic one only when "ok" is
    // false; on success it is ignored.
    QString mensaje = miembro(d, QStringLiteral("message"));
    if (mensaje.isEmpty())
        mensaje = miembro(d, QStringLiteral("error"));
    if (!ok) {
        mensajeError = mensaje.isEmpty() ? QStringLiteral("QueltaCore no indico exito al obtener el enlace publico.")
                                         : mensaje;
        return {};
    }
    // The service can report success without a link, so an empty URL still needs a message; both
    // outcomes share the return below.
    const QString url = NormalizaUrlPublica(miembro(d, QStringLiteral("url")));
    if (url.isEmpty())
        mensajeError = QStringLiteral("QueltaCore no devolvio una URL publica valida.");
    return url;
}

QString EnlacePublico::RaizUrl(const QString& url)
{
    QString t = sinBarrasFinales(url.trimmed());
    const qsizetype esquema = t.indexOf(kEsquema);
    if (esquema >= 0) {
        const qsizetype barra = t.indexOf(QLatin1Char('/'), esquema + kEsquema.size());
        if (barra >= 0)
            t = t.left(barra);
    }
    return t.trimmed();
}

QString EnlacePublico::TextoErrorEnlacePublico(int status, const QString& textoEstado, const QString& url,
                                               const QString& cuerpo)
{
    QString c = cuerpo.trimmed();
    // The cut keeps a long HTML error page from filling the message box; the dots come on top of
    // the 250 characters.
    if (c.size() > 250)
        c = c.left(250) + QStringLiteral("...");
    QString t;
    switch (status) {
    case 400: t = QStringLiteral("QueltaCore rechazo la solicitud del enlace publico (HTTP 400)."); break;
    case 401: t = QStringLiteral("QueltaCore rechazo la autenticacion para el enlace publico (HTTP 401)."); break;
    case 403: t = QStringLiteral("QueltaCore no autorizo este IdWeb/IdBase para el enlace publico (HTTP 403)."); break;
    case 404: t = QStringLiteral("No se encontro el endpoint de enlaces publicos en QueltaCore (HTTP 404)."); break;
    case 500: t = QStringLiteral("QueltaCore devolvio un error interno al generar el enlace publico (HTTP 500)."); break;
    default:
        t = kSinEnlace + QStringLiteral(" HTTP ") + QString::number(status) + QLatin1Char(' ') + textoEstado.trimmed();
    }
    if (!c.isEmpty())
        t += kCrLf + c;
    return t + kCrLf + QStringLiteral("URL: ") + url;
}

QString EnlacePublico::NormalizaUrlPublica(const QString& url)
{
    const QString t = url.trimmed();
    const qsizetype esquema = t.indexOf(kEsquema);
    if (t.isEmpty() || esquema < 0)
        return t;
    const QString resto = t.mid(esquema + kEsquema.size());
    const qsizetype barra = resto.indexOf(QLatin1Char('/'));
    return t.left(esquema + kEsquema.size()) + ModQueltaCore::config().hostCentral.trimmed()
         + (barra >= 0 ? resto.mid(barra) : QString());
}

QString EnlacePublico::EnlaceTienda(const QString& sitio, const QString& codigoCuenta, int catalogo, bool modoCatalogo)
{
    // An account of digits alone as a plain number ("0057" is 57, none is
    // 0); any other (K71, and "1E5" or "2D3", which only look like numbers
    // in exponent form) as the store's rows and the picture folder name it.
    const QString c = codigoCuenta.trimmed();
    // A blank code also passes, since all_of is true for an empty range; it becomes "0" below.
    const bool digitos =
        std::all_of(c.cbegin(), c.cend(), [](QChar ch) { return ch >= u'0' && ch <= u'9'; });
    QString a;
    if (digitos) {
        qsizetype ceros = 0;
        // Stops before the last digit so that "000" leaves "0" and not nothing. Working on the
        // text instead of a number lets a long code through without overflow.
        while (ceros < c.size() - 1 && c[ceros] == u'0')
            ++ceros;
        a = c.isEmpty() ? QStringLiteral("0") : c.mid(ceros);
    } else {
        a = QString::fromLatin1(QUrl::toPercentEncoding(c));
    }
    // The plain suffix needs both a catalogue number and shop mode; catalogue 0 gets modo=catalogo
    // in either mode.
    const QString sufijo = catalogo != 0 && !modoCatalogo ? QStringLiteral("&op=articulos&idrubro=ALL")
                                                          : QStringLiteral("&op=articulos&idrubro=ALL&modo=catalogo");
    // Account and catalogue are joined with no separator: account "0057" and catalogue 12 give
    // "?catalogo=5712".
    return QStringLiteral("https://") + sitio.trimmed() + QStringLiteral("?catalogo=") + a + QString::number(catalogo)
         + sufijo;
}

// Blocks its caller but not the window: the local event loop keeps handling events until the
// thread ends. Handlers can therefore run during the call, so a caller must guard against being
// started again meanwhile.
ClienteHttp::Respuesta EnlacePublico::PideSinBloquear(const ClienteHttp::Pedido& pedido)
{
    ClienteHttp::Respuesta r;
    QEventLoop espera;
    std::unique_ptr<QThread> hilo(QThread::create([&r, &pedido] { r = ClienteHttp::Obtiene(pedido); }));
    // The loop belongs to the calling thread, so quit is queued there; a thread that finishes
    // before exec() still ends the loop. Connecting before start() ensures the signal is not
    // missed.
    QObject::connect(hilo.get(), &QThread::finished, &espera, &QEventLoop::quit);
    hilo->start();
    espera.exec();
    // The thread writes r and reads pedido by reference, so it must have ended before r is
    // returned and both go out of reach.
    hilo->wait();
    return r;
}
