/*
 * Reads and changes single keys of INI files by walking their lines in order. Both LeeIni and
 * GrabaIni load the whole file, follow the current section through seccionDe and split the lines
 * inside it with claveDe, so they agree on what counts as a match. GrabaIni changes or adds lines
 * in that list and then writes all of it back; no state is kept between calls.
 */
#include "platform/archivoini.h"

#include <QFileInfo>
#include <QStringList>

#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace {

// The section name of a "[name]" line, or a null QString.
QString seccionDe(const QString& line)
{
    const QString t = line.trimmed();
    if (t.size() < 2 || !t.startsWith(u'['))
        return QString();
    const qsizetype close = t.indexOf(u']');
    if (close < 0)
        return QString();
    // Text after the "]" is ignored: "[Red] x" gives "Red".
    return t.mid(1, close - 1).trimmed();
}

bool esComentario(const QString& line)
{
    const QString t = line.trimmed();
    return t.startsWith(u';') || t.startsWith(u'#');
}

// Key and value of a "key=value" line; false for other lines.
bool claveDe(const QString& line, QString* key, QString* value)
{
    if (esComentario(line))
        return false;
    // The first "=" divides the line, so "Clave=a=b" has the value "a=b".
    const qsizetype eq = line.indexOf(u'=');
    if (eq < 0)
        return false;
    *key = line.left(eq).trimmed();
    if (value) {
        QString v = line.mid(eq + 1).trimmed();
        // The size test keeps a value that is a single quote mark from counting as both the
        // opening and the closing one.
        if (v.size() >= 2 && v.startsWith(u'"') && v.endsWith(u'"'))
            v = v.mid(1, v.size() - 2);
        *value = v;
    }
    return !key->isEmpty();
}

bool tieneSalto(const QString& s) { return s.contains(u'\r') || s.contains(u'\n'); }

}  // namespace

QString ArchivoIni::RutaArchivo(const QString& file)
{
    const QString f = Utilidades::RutaLocal(file.trimmed());
    if (!f.contains(u'/'))
        return Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), f);
    const QFileInfo fi(f);
    return Sistema::BuscaArchivo(fi.path(), fi.fileName());
}

QString ArchivoIni::LeeIni(const QString& file, const QString& section, const QString& key,
                           const QString& def) const
{
    QStringList lines;
    if (!Cp1252::readLines(RutaArchivo(file), &lines))
        return def;
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    bool inSection = false;
    for (const QString& line : lines) {
        const QString s = seccionDe(line);
        // Any header ends the section before it. A later header with the same name opens it again,
        // so the search covers repeated sections and the first matching key wins.
        if (!s.isNull()) {
            inSection = s.compare(sec, Qt::CaseInsensitive) == 0;
            continue;
        }
        QString lk, lv;
        if (inSection && claveDe(line, &lk, &lv) && lk.compare(k, Qt::CaseInsensitive) == 0)
            return lv;
    }
    return def;
}

bool ArchivoIni::GrabaIni(const QString& file, const QString& section, const QString& key,
                          const QString& value) const
{
    const QString sec = section.trimmed();
    const QString k = key.trimmed();
    if (sec.isEmpty() || k.isEmpty() || tieneSalto(sec) || tieneSalto(k) || tieneSalto(value) ||
        k.contains(u'=') || sec.contains(u']'))
        return false;
    const QString path = RutaArchivo(file);
    QStringList lines;
    // A file that exists but can't be read stops here; going on with an empty list would replace
    // its whole content with the one new key.
    if (QFileInfo::exists(path) && !Cp1252::readLines(path, &lines))
        return false;
    const QString nueva = k + u'=' + value;

    bool inSection = false;
    // With "[Red]", "A=1", a blank line and "[Otro]", this ends at 1 and the new key goes in at 2,
    // above the blank line that parts the sections.
    qsizetype lastInSection = -1;   // last non-blank line of the section
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString s = seccionDe(lines[i]);
        if (!s.isNull()) {
            // Only the first section of that name is searched. A key added there is also the one
            // LeeIni meets first.
            if (inSection)
                break;
            inSection = s.compare(sec, Qt::CaseInsensitive) == 0;
            // The header itself counts, so a section without keys gets its first one right below
            // it.
            if (inSection)
                lastInSection = i;
            continue;
        }
        if (!inSection)
            continue;
        QString lk;
        if (claveDe(lines[i], &lk, nullptr) && lk.compare(k, Qt::CaseInsensitive) == 0) {
            lines[i] = nueva;
            return Cp1252::writeLines(path, lines);
        }
        if (!lines[i].trimmed().isEmpty())
            lastInSection = i;
    }
    if (lastInSection >= 0) {
        lines.insert(lastInSection + 1, nueva);
    } else {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty())
            lines.append(QString());
        lines.append(u'[' + sec + u']');
        lines.append(nueva);
    }
    return Cp1252::writeLines(path, lines);
}
