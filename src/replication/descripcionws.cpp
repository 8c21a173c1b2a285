#include "replication/descripcionws.h"

#include <QUrl>

#include "core/json.h"
#include "core/modglobal_cfg.h"
#include "platform/clientehttp.h"

namespace RT_ARTICULOS {

QString ObtieneDescripcionWS(const QString& codigo)
{
    if (ModGlobal::Cfg(QStringLiteral("ArticulosPermitealtaAutomatica")) != QLatin1String("SI"))
        return QString();
    const QString cod = codigo.trimmed();
    if (cod.size() < 8)
        return QString();
    const QString base = ModGlobal::Cfg(QStringLiteral("WSArticulos")).trimmed();
    if (base.isEmpty())
        return QString();
    // The code is one segment of the address: a "/", "?" or "#" in it
    // cannot change the request.
    const ClienteHttp::Tiempos t = ClienteHttp::TiemposServicios();
    const ClienteHttp::Respuesta r =
        ClienteHttp::Obtiene(base + QString::fromLatin1(QUrl::toPercentEncoding(cod)), t.conexion, t.total);
    if (!r.error.isEmpty())
        return QString();
    // A reply that is an array holding one object reads as that object.
    QString texto = QString::fromUtf8(r.cuerpo);
    texto.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
    if (texto.trimmed().isEmpty())
        return QString();
    const JSON::Value raiz = JSON::ReadJSON(texto);
    const JSON::Value d = raiz[QStringLiteral("descripcion")];
    const QString descripcion = d.isNull() ? QString() : d.toText();
    return descripcion.trimmed().isEmpty() ? QString() : descripcion;
}

}  // namespace RT_ARTICULOS
