#pragma once
// INI files of the suite (Kestrum.INI...): Windows-1252 with CR LF,
// "[section]" headers and "key=value" lines; section and key names are
// matched without regard to case, blanks around names and values ignored,
// a value between double quotes read without them.  Lines starting with ";"
// or "#" are comments.

#include <QString>

class ArchivoIni {
public:
    // A bare file name ("Kestrum.INI") lives in the station folder; a path
    // (backslashes allowed) names its own folder.  The file is found there
    // without regard to case.
    static QString RutaArchivo(const QString& file);

    // The key's value, or `def` when the file, the section or the key is
    // missing.  A key present with an empty value gives "".
    QString LeeIni(const QString& file, const QString& section, const QString& key,
                   const QString& def = QString()) const;
    // Writes key=value into the section, keeping every other line and
    // comment; adds the key at the end of its section, the section at the
    // end of the file, and creates the file when missing.  False when it
    // cannot be written or when a name or the value holds a line break (or
    // the key an "=", or the section a "]"): nothing is written then.
    bool GrabaIni(const QString& file, const QString& section, const QString& key,
                  const QString& value) const;
};
