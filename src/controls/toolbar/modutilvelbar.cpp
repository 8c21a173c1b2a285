/*
 * Works out which bar style a user has on a database. EstiloUsuario completes missing names from
 * the environment, the command line or the system, looks for an INI section that holds a style,
 * reads it and turns the stored number into a bar style. Each of its stages catches its own
 * exceptions, so a failure leaves an empty value and the next fallback still runs. The one piece
 * of shared state is the command line provider, which must be set before the readings that depend
 * on it.
 */
#include "controls/toolbar/modutilvelbar.h"

#include <QCoreApplication>
#include <QStringList>
#include <stdexcept>

#include "platform/archivoini.h"
#include "platform/cp1252.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModUtilVelBar {

namespace {

const QString kIni = QStringLiteral("Kestrum.INI");
const QString kDefault = QStringLiteral("DEFAULT");

// Made on first use, so it exists even when asked for during another file's static initialisation.
std::function<QString()>& proveedorLinea()
{
    static std::function<QString()> p;
    return p;
}

QString lineaReal()
{
    const QStringList args = QCoreApplication::arguments();
    // The first argument is the program itself and is left out.
    return args.mid(1).join(QLatin1Char(' '));
}

QString entorno(const char* name) { return qEnvironmentVariable(name).trimmed(); }

}  // namespace

QString AgregaBarraFinal(const QString& path)
{
    const QString p = path.trimmed();
    if (p.isEmpty())
        return QString();
    if (p.endsWith(u'\\') || p.endsWith(u'/'))
        return p;
    // Follows the separator already in the path: "C:\datos" gets a backslash, while "datos" or a
    // path with both kinds gets a slash.
    const bool soloBarraInvertida = p.contains(u'\\') && !p.contains(u'/');
    return p + (soloBarraInvertida ? QLatin1Char('\\') : QLatin1Char('/'));
}

QString ObtieneUsuario()
{
    QString u = entorno("USERNAME");
    if (u.isEmpty())
        u = Sistema::UsuarioWindows().trimmed();
    return u.isEmpty() ? kDefault : u;
}

QString ObtieneEquipo()
{
    const QString c = entorno("COMPUTERNAME");
    return c.isEmpty() ? Sistema::NombrePC().trimmed() : c;
}

QString ObtieneBaseDatos()
{
    // The command line wins over the variables, and these are tried in the order listed.
    QString db = LeeParametro(QStringLiteral("@dbname"));
    if (!db.isEmpty())
        return db;
    for (const char* var : {"ZMK_DBNAME", "GDBNAME", "DBNAME"}) {
        db = entorno(var);
        if (!db.isEmpty())
            return db;
    }
    return kDefault;
}

void setLineaComandos(std::function<QString()> provider)
{
    proveedorLinea() = std::move(provider);
}

QString LineaComandos()
{
    const auto& p = proveedorLinea();
    // An empty function counts as no provider, so setting one brings the real command line back.
    return p ? p() : lineaReal();
}

QString LeeParametro(const QString& name)
{
    const QString linea = LineaComandos().trimmed();
    if (linea.isEmpty())
        return QString();
    const QString clave = name.trimmed().toUpper();
    if (clave.isEmpty())
        return QString();
    const qsizetype at = linea.indexOf(clave, 0, Qt::CaseInsensitive);
    if (at < 0)
        return QString();
    // Only the first occurrence counts: a longer name ahead of this one
    // ("@dbnameX" before "@dbname") hides it.
    const QString resto = linea.mid(at + clave.size()).trimmed();
    if (!resto.startsWith(u'='))
        return QString();
    QString valor = resto.mid(1).trimmed();
    // The value ends at the first semicolon: "@dbname = Ventas; otro" gives "Ventas". Without one
    // it runs to the end of the line, later arguments included.
    const qsizetype pc = valor.indexOf(u';');
    if (pc >= 0)
        valor = valor.left(pc).trimmed();
    if (valor.size() >= 2 && valor.startsWith(u'"') && valor.endsWith(u'"'))
        valor = valor.mid(1, valor.size() - 2);
    return valor.trimmed();
}

QString ArmaRutaIni(const QString& file)
{
    const QString f = file.trimmed();
    if (f.isEmpty())
        return QString();
    if (f.contains(u'\\') || f.contains(u'/'))
        return f;
    return ArchivoIni::RutaArchivo(f);
}

QString LeeIni(const QString& file, const QString& section, const QString& key,
               const QString& def)
{
    const QString ruta = ArmaRutaIni(file);
    if (ruta.isEmpty())
        return def;
    const QString v = ArchivoIni().LeeIni(ruta, section, key, QString());
    // A key present but blank gives the default too.
    return v.isEmpty() ? def : v;
}

// Returns -1 for no usable style: a blank section name, no value, or a number outside 0 to 99.
// From 5 to 99 a section still counts as found, though ConvierteEstilo later makes such a number
// style 2.
int16_t LeeEstiloSeccion(const QString& file, const QString& section)
{
    if (section.trimmed().isEmpty())
        return -1;
    const QString v = LeeIni(file, section, QStringLiteral("Styles"), QString()).trimmed();
    if (v.isEmpty())
        return -1;
    const int16_t n = Vb::CInt(Vb::Val(v));   // overflow_error past 16 bits
    if (n < 0 || n >= 100)
        return -1;
    return n;
}

QString BuscaSeccionStyles(const QString& file)
{
    const QString ruta = ArmaRutaIni(file);
    if (ruta.isEmpty())
        return QString();
    QStringList lines;
    if (!Cp1252::readLines(ArchivoIni::RutaArchivo(ruta), &lines))
        return QString();
    for (const QString& raw : lines) {
        const QString t = raw.trimmed();
        if (t.size() < 3 || !t.startsWith(u'[') || !t.endsWith(u']'))
            continue;
        const QString nombre = t.mid(1, t.size() - 2);
        // The first section in file order whose name ends in "styles", in any case, is taken,
        // whichever user it belongs to. The name comes back without its brackets.
        if (nombre.right(6).toUpper() == QLatin1String("STYLES"))
            return nombre;
    }
    return QString();
}

QString BuscaSeccionEstilo(const QString& file, const QString& user, const QString& db)
{
    const QString u = user.trimmed().toUpper();
    const QString d = db.trimmed().toUpper();
    const QString c = ObtieneEquipo().toUpper();
    const QString st = QStringLiteral("Styles");
    // The order decides, as the first section with a usable style wins. For user U1, machine P1
    // and database D1 it is U1Styles, P1|U1Styles, U1_D1Styles, P1|U1_D1Styles, D1_D1Styles; a
    // user's plain section thus goes ahead of the narrower ones.
    QStringList candidatos;
    if (!u.isEmpty())
        candidatos << u + st;
    if (!c.isEmpty() && !u.isEmpty())
        candidatos << c + u'|' + u + st;
    if (!u.isEmpty() && !d.isEmpty())
        candidatos << u + u'_' + d + st;
    if (!c.isEmpty() && !u.isEmpty() && !d.isEmpty())
        candidatos << c + u'|' + u + u'_' + d + st;
    if (!d.isEmpty())
        candidatos << d + u'_' + d + st;
    for (const QString& s : candidatos)
        if (LeeEstiloSeccion(file, s) >= 0)
            return s;
    return BuscaSeccionStyles(file);
}

// Stored styles count from 0 and bar styles from 1, so 4 becomes 5; anything outside 0 to 4
// becomes 2.
int16_t ConvierteEstilo(int stored)
{
    return (stored >= 0 && stored <= 4) ? int16_t(stored + 1) : int16_t(2);
}

int16_t EstiloUsuario(const QString& user, const QString& db)
{
    QString u, d, seccion, valor;
    try {
        u = user.trimmed().toUpper();
        if (u.isEmpty())
            u = ObtieneUsuario().toUpper();
    } catch (...) {
    }
    try {
        d = db.trimmed().toUpper();
        if (d.isEmpty())
            d = ObtieneBaseDatos().toUpper();
    } catch (...) {
    }
    try {
        seccion = BuscaSeccionEstilo(kIni, u, d);
    } catch (...) {
        // A style past 16 bits ends the search as if no section held one.
    }
    try {
        if (!seccion.isEmpty())
            valor = LeeIni(kIni, seccion, QStringLiteral("Styles"), QString()).trimmed();
    } catch (...) {
    }
    try {
        if (valor.isEmpty()) {
            // The default "0" is a style in itself: when it comes back, the reading below is
            // skipped and the result is bar style 1.
            valor = ArchivoIni().LeeIni(kIni, Sistema::UsuarioWindows().toUpper() + "Styles",
                                        QStringLiteral("Styles"), QStringLiteral("0"));
            if (valor.isEmpty())
                valor = LeeIni(kIni, QStringLiteral("UtilVelBar_") + d, QStringLiteral("Estilo"),
                               QString()).trimmed();
        }
    } catch (...) {
    }
    // With nothing stored anywhere the result is bar style 5.
    if (valor.isEmpty())
        valor = QStringLiteral("4");
    int n = 0;
    try {
        n = Vb::CInt(Vb::Val(valor));
    } catch (...) {
        // A number too large for 16 bits is taken as 0, which gives bar style 1.
        n = 0;
    }
    return ConvierteEstilo(n);
}

}  // namespace ModUtilVelBar
