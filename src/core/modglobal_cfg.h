#pragma once
// The configuration store (TA_CONFIGURACION): getters and setters on the
// main and the statistics database, the in-memory cache of the sales-side
// programs, and the most-used settings copied at start-up.

#include <QString>
#include <QVariant>

namespace ModGlobal {

// Name of the configuration table; a getter puts "TA_CONFIGURACION" into it
// when blank.
inline QString gTablaCfg;
inline bool gCacheCfgPrecargada = false;

// Value of a key ("" when the main connection is closed or the read failed,
// " " when the key has no row).  `valorAux` receives VALORAUX.
QString Cfg(const QString& clave, QString& valorAux, const QString& grupo = QStringLiteral("DATOS"));
QString Cfg(const QString& clave, const QString& grupo = QStringLiteral("DATOS"));
// Value of a key of the DATOS group read once and kept: read again on
// another connection, after any setting is written from this program
// (GrabaCfg) and after the cache is emptied.  A change made by another
// station is seen on the next connection.
QString CfgRecordada(const QString& clave);
// VALORAUX of a key (of the row whose VALOR is `valor` when not empty).
QString CfgAux(const QString& clave, const QString& valor = QString());
// Stores a key.  With `borrar` its row is deleted; a missing key is then
// left missing.  No failure is shown: false when a step failed, with the
// first failure's text in `error` (a caller may ignore both).
bool GrabaCfg(const QString& clave, const QVariant& valor, const QString& valorAux = QString(),
              bool politicaNegocio = false, const QString& grupo = QStringLiteral("DATOS"),
              bool recortar = true, bool borrar = false, QString* error = nullptr);
// The same on the statistics database.
QString CfgVL(const QString& clave, QString& valorAux);
QString CfgVL(const QString& clave);
void GrabaCfgVL(const QString& clave, const QVariant& valor, const QString& valorAux = QString(),
                bool politicaNegocio = false, const QString& grupo = QStringLiteral("DATOS"),
                bool recortar = true);

// ---------------------------------------------------------------- cache
bool CacheCfgHabilitada();
QString ClaveCacheCfg(const QString& clave, const QString& grupo);
void InicializaCacheCfg();
void CfgCachePrecargarConfiguracion(bool forzar);
bool LeeCacheCfg(const QString& clave, QString& valor, QString& valorAux, const QString& grupo);
void GrabaCacheCfg(const QString& clave, const QString& valor, const QString& valorAux,
                   const QString& grupo);
// Removes one key; a blank key empties the cache and clears the preload flag.
void BorraCacheCfg(const QString& clave, const QString& grupo = QStringLiteral("DATOS"));
// Entries held (tests and diagnostics); -1 while the cache does not exist.
int EntradasCacheCfg();
// Forgets the cache altogether (session end, tests).
void LiberaCacheCfg();

// ---------------------------------------------------------------- start-up
// Copies the most-used settings into the module variables.
void CfgMasUsadas();

}  // namespace ModGlobal
