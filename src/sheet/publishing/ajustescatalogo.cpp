/*
 * Reads the publishing settings through Ajustes, with passwords and keys taking LeeSecreto and the
 * rest Lee; no state is kept here, so call order is free.
 */
#include "sheet/publishing/ajustescatalogo.h"

#include "platform/ajustes.h"

namespace AjustesCatalogo {

ServidoresCatalogo Servidores()
{
    const QString s = QStringLiteral("ServidoresCatalogo");
    // QLatin1String turns each byte into one character, so keys and defaults passed here must stay
    // within Latin-1.
    const auto lee = [&](const char* clave, const char* defecto) {
        return Ajustes::Lee(s, QLatin1String(clave), QLatin1String(defecto));
    };
    const auto secreto = [&](const char* clave, const char* defecto) {
        return Ajustes::LeeSecreto(s, QLatin1String(clave), QLatin1String(defecto));
    };
    // Each key falls back separately: a station that sets just ServidorMySQL still gets the
    // default base, user and password.
    ServidoresCatalogo c;
    c.sitioWeb = lee("SitioWeb", "www.quelta.com.ar/catalogo");
    c.servidorMySQL = lee("ServidorMySQL", "mysql.quelta.com.ar");
    c.baseMySQL = lee("BaseMySQL", "quelta_catalogo");
    c.usuarioMySQL = lee("UsuarioMySQL", "catalogo");
    c.claveMySQL = secreto("ClaveMySQL", "Tm1yHm3IzLt5Bf9H");
    c.usuarioFTP = lee("UsuarioFTP", "catalogo@quelta.com.ar");
    c.claveFTP = secreto("ClaveFTP", "Kebo6143");
    return c;
}

QString ClaveEdicion()
{
    return Ajustes::LeeSecreto(QStringLiteral("Catalogo"), QStringLiteral("ClaveEdicion"), QStringLiteral("Wirt@3906"));
}

// The statistics database is not consulted here; that precedence is the caller's.
QString ClaveApiCentral()
{
    return Ajustes::LeeSecreto(QStringLiteral("QueltaCore"), QStringLiteral("ClaveApi"),
                               QStringLiteral("Hq4Tz9LmWc2VbN7xRk0PsD5fYg8JuE3oAi6Ln1Ct+Qw="));
}

// The default is a bare name, without folder or extension.
QString EditorCatalogo()
{
    return Ajustes::Lee(QStringLiteral("Programas"), QStringLiteral("EditorCatalogo"), QStringLiteral("catalogos"));
}

}  // namespace AjustesCatalogo
