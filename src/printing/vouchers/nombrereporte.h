#pragma once
// The report file (form) of a voucher and of its printed copies, and the
// settling of each file: its path completed, the key's default form when
// it is missing, and a local copy in the report cache (one cached copy per
// version of the source file, used only while its content is the
// source's).

#include <QString>
#include <array>

namespace ModGlobal {

// Where report files and the cache are looked for.  The defaults are the
// station folder and its folder "cache" (the cache ZMK_RPT_CACHE inside it
// is made for this user alone, 0700); tests point them at temporary
// folders.  An empty `temporal` turns the cache off.
struct CarpetasReporte {
    QString programa;
    QString temporal;
    static CarpetasReporte delSistema();
};

// The forms of copies 1 to 4 (element 0 is not used).
using ArchivosCopias = std::array<QString, 5>;

// The report file of a report key ("FC-A", "LiqOPG", "STK5"...), filling
// the copies' forms when `copias` is given.  `estacion` not empty (after
// trimming) skips the station's own row of TA_REPORTES.  `numero` is the
// voucher's 13-character number or empty.  A failing step goes to the
// error dialog ("NombreReporte$"); leaving it returns what was chosen so
// far.
QString NombreReporte(QString clave, const QString& estacion, ArchivosCopias* copias, const QString& numero,
                      const CarpetasReporte& carpetas = CarpetasReporte::delSistema());

// The path to open for a configured report file (empty: the key's default
// form, or the alternative one), left in `archivo` too.  Tells the operator
// when the configured file is missing and takes the default form of the
// key.  Never throws.
QString ResuelveArchivoReporte(QString& archivo, const QString& clave,
                               const CarpetasReporte& carpetas = CarpetasReporte::delSistema());

// The cache sub-folder of a folder of report files: its last name cleaned
// (at most 20 characters, "RPT" when empty), "_" and two hashes of the
// whole path in capitals.  "/" counts as "\".
QString NombreCacheReporte(const QString& carpeta);

}  // namespace ModGlobal
