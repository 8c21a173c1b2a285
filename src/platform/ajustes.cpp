/*
 * Looks settings up in Kestrum.INI on every call and keeps no copy between calls. The readers ask
 * for an empty string when a key is missing, so a missing and a blank key both end in the caller's
 * default.
 */
#include "platform/ajustes.h"

#include "platform/archivoini.h"
#include "platform/secreto.h"

namespace Ajustes {

namespace {
const QString kArchivo = QStringLiteral("Kestrum.INI");
const QString kBaseDeDatos = QStringLiteral("BaseDeDatos");
}  // namespace

QString Lee(const QString& seccion, const QString& clave, const QString& defecto)
{
    const QString v = ArchivoIni().LeeIni(kArchivo, seccion, clave, QString()).trimmed();
    return v.isEmpty() ? defecto : v;
}

QString LeeSecreto(const QString& seccion, const QString& clave, const QString& defecto)
{
    const QString v = ArchivoIni().LeeIni(kArchivo, seccion, clave, QString()).trimmed();
    // Only the stored value is decoded; `defecto` comes back as given, so callers pass it in
    // clear.
    return v.isEmpty() ? defecto : Secreto::Descifra(v);
}

QStringList LeeLista(const QString& seccion, const QString& clave, const QStringList& defecto)
{
    const QString v = ArchivoIni().LeeIni(kArchivo, seccion, clave, QString()).trimmed();
    if (v.isEmpty())
        return defecto;
    QStringList r;
    // "a, ,b" gives a and b; a lone "," is not blank, so it gives an empty list, not `defecto`.
    for (const QString& s : v.split(QLatin1Char(',')))
        if (!s.trimmed().isEmpty())
            r << s.trimmed();
    return r;
}

QString LoginBase(const QString& dbName) { return Lee(kBaseDeDatos, QStringLiteral("Login"), dbName); }

QString ClaveBase(const QString& dbName) { return LeeSecreto(kBaseDeDatos, QStringLiteral("Clave"), dbName); }

}  // namespace Ajustes
