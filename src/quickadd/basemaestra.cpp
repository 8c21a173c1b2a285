/*
 * Turns a barcode into an HTTP request and the outcome of that request into one Respuesta value.
 * Consulta builds the address with Direccion, settles the transport outcomes first (no connection,
 * client error, status) and hands only the body of a 200 reply to Interpreta, which reads it as
 * JSON. Callers go by tipo first: the texts are filled only for Datos.
 */
#include "quickadd/basemaestra.h"

#include <QUrl>

#include "core/json.h"
#include "platform/clientehttp.h"

namespace BaseMaestra {

namespace {

// Members are read without regard to the reply's capitals.
JSON::Value miembro(const JSON::Value& objeto, const QString& nombre)
{
    return JSON::MiembroSinCaso(objeto, nombre);
}

QString texto(const JSON::Value& v)
{
    // A null or a nested object gives an empty string, so neither reaches a box as text.
    return v.isNull() || v.isObject() ? QString() : v.toText();
}

}  // namespace

QString Direccion(const QString& prefijo, const QString& codigo)
{
    // Escaping keeps separators in the code from splitting the address: " 12/3 4 " is trimmed and
    // added to the prefix as "12%2F3%204".
    return prefijo.trimmed() + QString::fromLatin1(QUrl::toPercentEncoding(codigo.trimmed()));
}

Respuesta Interpreta(const QByteArray& cuerpo)
{
    Respuesta r;
    const QString txt = QString::fromUtf8(cuerpo);
    if (txt.trimmed().isEmpty()) {
        r.tipo = Respuesta::Tipo::Vacia;
        return r;
    }
    JSON::Value raiz;
    try {
        raiz = JSON::ReadJSON(txt);
    } catch (const std::exception&) {
        // Unreadable text is left as a default value, so the type checks below settle it instead
        // of an exception reaching the caller.
        raiz = JSON::Value();
    }
    if (raiz.isCollection()) {
        if (raiz.count() == 0) {
            r.tipo = Respuesta::Tipo::Vacia;   // "[]": nothing known
            return r;
        }
        // The collection counts from 1, so this is its first element; later ones are ignored.
        raiz = raiz.item(1);
    }
    if (!raiz.isDictionary()) {
        r.tipo = Respuesta::Tipo::Error;
        r.error = QStringLiteral("La respuesta de la base maestra no es válida");
        return r;
    }
    r.tipo = Respuesta::Tipo::Datos;
    r.descripcion = texto(miembro(raiz, QStringLiteral("descripcion")));
    r.descRubro = texto(miembro(raiz, QStringLiteral("descRubro")));
    r.descMarca = texto(miembro(raiz, QStringLiteral("descMarca")));
    r.descFamilia = texto(miembro(raiz, QStringLiteral("descFamilia")));
    r.descUnidad = texto(miembro(raiz, QStringLiteral("descUnidad")));
    return r;
}

Respuesta Consulta(const QString& prefijo, const QString& codigo)
{
    const ClienteHttp::Tiempos t = ClienteHttp::TiemposServicios();
    const ClienteHttp::Respuesta h = ClienteHttp::Obtiene(Direccion(prefijo, codigo), t.conexion, t.total);
    Respuesta r;
    // Tested before the general error because the window treats it differently: it falls back to
    // the product look-up.
    if (h.sinConexion) {
        r.tipo = Respuesta::Tipo::SinConexion;
        r.error = h.error;
        return r;
    }
    if (!h.error.isEmpty()) {
        r.tipo = Respuesta::Tipo::Error;
        r.error = h.error;
        return r;
    }
    // A code the base does not know may come back as "not found" with an
    // empty body; any other status is a failure of the service.
    if (h.status == 404 && h.cuerpo.trimmed().isEmpty())
        return r;
    // The 404 above returns r untouched, whose default tipo is Vacia. A 404 that does carry a body
    // arrives here and becomes "HTTP Status = 404".
    if (h.status != 200) {
        r.tipo = Respuesta::Tipo::Error;
        r.error = QStringLiteral("HTTP Status = ") + QString::number(h.status);
        return r;
    }
    return Interpreta(h.cuerpo);
}

}  // namespace BaseMaestra
