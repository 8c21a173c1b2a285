#pragma once
// Settings of the station that used to be fixed in the program: the login
// of the suite's databases, the statistics and company-group databases, the
// defaults of the station's last connection and the central service.  Each
// is a key of Kestrum.INI in the station folder; a missing or blank key
// gives the suite's own value.  Secrets are kept encoded
// (Secreto::Cifra, or the older Utilidades::Codifica), never in clear.

#include <QString>
#include <QStringList>

namespace Ajustes {

// Key `clave` of `seccion` in Kestrum.INI, trimmed; `defecto` when missing
// or blank.
QString Lee(const QString& seccion, const QString& clave, const QString& defecto);
// The same for a value kept encoded.
QString LeeSecreto(const QString& seccion, const QString& clave, const QString& defecto);
// A comma-separated list (blank items dropped).
QStringList LeeLista(const QString& seccion, const QString& clave, const QStringList& defecto);

// [BaseDeDatos] Login / Clave: login and password of a suite database.  The
// suite's convention, and the default, is the database's own name for both.
QString LoginBase(const QString& dbName);
QString ClaveBase(const QString& dbName);

}  // namespace Ajustes
