/*
 * Reads the size and colour catalogues, turns their codes into names and back, and joins or splits
 * the child codes that carry them. From a child code to a name the path runs through partes, which
 * cuts out the piece, and nombrePorCodigo, which looks it up; the other way, a name's code is read
 * first and CodigoVariante joins it to the parent. Statements run over the one db_ reference, so
 * that database must outlive the object. Nothing here writes: a code from nuevoCodigo is not
 * reserved, and a second call gives the same one until a row with it is stored.
 */
#include "variants/catalogotallescolores.h"

#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/consultalista.h"
#include "platform/utilidades.h"

namespace {

// Both prefixes are exactly ten characters long because the statements compare them with
// LEFT(CLAVE,10); one of another length would match no row.
const QLatin1String kClaveTalle("TALLE_ART_");
const QLatin1String kClaveColor("COLOR_ART_");

// The first column of the first row as text ("" for none or null);
// `leido` false when the statement could not be read.
QString primerValor(DB_Dll& db, const QString& sql, const char* columna, bool* leido = nullptr)
{
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    if (leido)
        *leido = rs.isOpen();
    // An unreadable statement and an empty result both come back as "", so a caller that must tell
    // them apart has to pass `leido`.
    if (!rs.isOpen() || rs.EOF_())
        return QString();
    const QString v = Utilidades::ValorCampo(rs.value(QLatin1String(columna))).toString();
    rs.Close();
    return v;
}

bool esSi(const QString& v)
{
    return v.trimmed().compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0;
}

}  // namespace

CatalogoTallesColores::CatalogoTallesColores() : db_(ModGlobal::gDB()) {}

CatalogoTallesColores::CatalogoTallesColores(DB_Dll& db) : db_(db) {}

QString CatalogoTallesColores::nombrePorCodigo(Tipo t, const QString& codigo) const
{
    // The piece cut from a child code is bare, as "7", while the catalogue holds it right-aligned
    // in 25 characters; without this step the equality would find no row.
    const QString c = Utilidades::FormateaCodigo(codigo.trimmed(), kAnchoCodigo);
    if (c.isEmpty())
        return QString();
    const QString sql = QStringLiteral("SELECT * FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) ='")
                        + (t == Tipo::Talle ? kClaveTalle : kClaveColor) + QStringLiteral("' AND DESCRIPCION = ")
                        + DB_Dll::Comillas(c);
    return primerValor(db_, sql, "VALOR").trimmed();
}

QString CatalogoTallesColores::obtenerTalle(const QString& codigoHijo) const
{
    return nombrePorCodigo(Tipo::Talle, partes(codigoHijo).talle);
}

QString CatalogoTallesColores::obtenerColor(const QString& codigoHijo) const
{
    // With fewer than three bars partes hands over the whole text as the colour, so a plain "7" is
    // looked up as colour code 7, while obtenerTalle gets a blank size.
    return nombrePorCodigo(Tipo::Color, partes(codigoHijo).color);
}

QString CatalogoTallesColores::codigoPorNombre(Tipo t, const QString& nombre, bool* leido) const
{
    // Only the stored side is trimmed; the name is compared as passed, so a leading blank in it
    // prevents a match.
    const QString sql = QStringLiteral("select clave,valor,descripcion from ta_configuracion where left(clave,10) = '")
                        + (t == Tipo::Talle ? kClaveTalle : kClaveColor)
                        + QStringLiteral("' and LTRIM(RTRIM(valor)) = ") + DB_Dll::Comillas(nombre);
    return primerValor(db_, sql, "descripcion", leido);
}

QString CatalogoTallesColores::CodigoTalle(const QString& nombre, bool* leido) const
{
    return codigoPorNombre(Tipo::Talle, nombre, leido);
}

QString CatalogoTallesColores::CodigoColor(const QString& nombre, bool* leido) const
{
    return codigoPorNombre(Tipo::Color, nombre, leido);
}

QString CatalogoTallesColores::nuevoCodigo(Tipo t) const
{
    // The greatest code is worked out here, as a number: as text an
    // unpadded "5" sorts above a padded 10, and engines order texts apart.
    AdoRecordset rs;
    db_.AbrirRecordset(QStringLiteral("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) = '")
                           + (t == Tipo::Talle ? kClaveTalle : kClaveColor)
                           + QStringLiteral("' AND NOT DESCRIPCION IS NULL"),
                       rs);
    // Starting from 0 gives an empty catalogue the code 1, and zero or negative codes cannot lower
    // the result.
    qlonglong mayor = 0;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        bool ok = false;
        const qlonglong n = Utilidades::ValorCampo(rs.value(0)).toString().trimmed().toLongLong(&ok);
        // Text that is not a whole number leaves `ok` false and is passed over: stored codes "5",
        // " 10" and "AB" give 10, so the next code is 11.
        if (ok && n > mayor)
            mayor = n;
    }
    return Utilidades::FormateaCodigo(QString::number(mayor + 1), kAnchoCodigo);
}

QString CatalogoTallesColores::NuevoTalle() const
{
    return nuevoCodigo(Tipo::Talle);
}

QString CatalogoTallesColores::NuevoColor() const
{
    return nuevoCodigo(Tipo::Color);
}

bool CatalogoTallesColores::buscaArticulo(const QString& codigo, AdoRecordset* rs, bool* leido) const
{
    // Set before the blank check, because a blank code is a definite "no" and not a failed read.
    if (leido)
        *leido = true;
    const QString c = codigoArticulo(codigo);
    if (c.isEmpty())
        return false;
    AdoRecordset propio;
    // The caller's recordset is used directly so that it stays open on the found row after the
    // return; the local one serves when only the yes or no is wanted.
    AdoRecordset& r = rs ? *rs : propio;
    db_.AbrirRecordset(QStringLiteral("SELECT * FROM V_TARMENO WHERE IDARTICULO = ") + DB_Dll::Comillas(c), r);
    if (leido)
        *leido = r.isOpen();
    return r.isOpen() && !r.EOF_();
}

QString CatalogoTallesColores::codigoArticulo(const QString& codigo)
{
    return Utilidades::FormateaCodigo(codigo.trimmed(), kAnchoCodigo);
}

QString CatalogoTallesColores::CodigoVariante(const QString& padre, const QString& sexo, const QString& codigoTalle,
                                              const QString& codigoColor)
{
    // Trimming takes the alignment blanks off numeric codes, so a parent stored as blanks and "12"
    // starts its children with "12|". The cut below drops the end first: a 20-character parent
    // with H, 12 and 7 fills the 25 characters at "|H|12", leaving no room for the colour.
    const QString unido = padre.trimmed() + u'|' + sexo.trimmed() + u'|' + codigoTalle.trimmed() + u'|'
                          + codigoColor.trimmed();
    return Utilidades::FormateaCodigo(Utilidades::AlineaIzquierda(unido, kAnchoCodigo).trimmed(), kAnchoCodigo);
}

PartesVariante CatalogoTallesColores::partes(const QString& codigoHijo)
{
    const QString c = codigoHijo.trimmed();
    int barras[3] = {-1, -1, -1};
    int n = 0;
    // Stops at the third bar, so a further one stays inside the colour.
    for (int i = 0; i < c.size() && n < 3; ++i)
        if (c.at(i) == u'|')
            barras[n++] = i;
    PartesVariante p;
    if (barras[0] >= 0)
        p.sexo = c.mid(barras[0] + 1, 1).trimmed();
    // For "P|H|12|7" the bars stand at 1, 3 and 6: the size is the 2 characters from 4, "12", and
    // the colour is what follows 6, "7".
    if (n == 3) {
        p.talle = c.mid(barras[1] + 1, barras[2] - barras[1] - 1).trimmed();
        p.color = c.mid(barras[2] + 1).trimmed();
    } else {
        p.color = c;
    }
    return p;
}

QString CatalogoTallesColores::armaFiltroHijos(const QString& padre, bool procedencia)
{
    if (procedencia)
        return QStringLiteral("PROCEDENCIA = ") + DB_Dll::Comillas(codigoArticulo(padre));
    // Uses the trimmed parent, not its aligned form, since that is how CodigoVariante begins a
    // child code. The bar before the wildcard keeps parent "12" from taking the children of "123".
    return QStringLiteral("IDARTICULO LIKE ")
           + DB_Dll::Comillas(ConsultaLista::escapaComodines(padre.trimmed()) + QStringLiteral("|%"));
}

bool CatalogoTallesColores::esHijo(const QString& padre, bool procedencia, const QString& codigo, bool* leido) const
{
    const QString c = codigoArticulo(codigo);
    if (leido)
        *leido = true;
    if (c.trimmed().isEmpty())
        return false;
    AdoRecordset rs;
    // Membership is tested by the database with the same condition that lists the children, so a
    // single item and the list cannot follow different rules.
    db_.AbrirRecordset(QStringLiteral("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO = ") + DB_Dll::Comillas(c)
                           + QStringLiteral(" AND ") + armaFiltroHijos(padre, procedencia),
                       rs);
    if (leido)
        *leido = rs.isOpen();
    return rs.isOpen() && !rs.EOF_();
}

namespace {

// What follows the parent's description in a child's: the sex letter, the
// size name and the colour name, each after a blank.
QString sufijoHijo(const QString& sexo, const QString& talle, const QString& color, bool sexoSiempre)
{
    QString d;
    const QString s = sexo.trimmed();
    // For "U", "M" and "Rojo" the result is " M Rojo", or " U M Rojo" when `sexoSiempre` is set.
    if (sexoSiempre || s.compare(QLatin1String("U"), Qt::CaseInsensitive) != 0)
        d += u' ' + s;
    d += u' ' + talle + u' ' + color;
    return d;
}

}  // namespace

QString CatalogoTallesColores::descripcionHijo(const QString& descripcionPadre, const QString& sexo,
                                               const QString& talle, const QString& color, bool sexoSiempre)
{
    // The suffix brings its own leading blank, so none is added here. A long description loses its
    // end first, the colour name before the size.
    const QString d = descripcionPadre.trimmed() + sufijoHijo(sexo, talle, color, sexoSiempre);
    return Utilidades::AlineaIzquierda(d, kAnchoDescripcion).trimmed();
}

QString CatalogoTallesColores::descripcionHijoSql(const QString& descripcionPadre, const QString& sexo,
                                                  const QString& talle, const QString& color, bool sexoSiempre)
{
    // Mirrors descripcionHijo step by step, so a change to one must be made in the other. ISNULL
    // sits inside the concatenation because a Null joined to text could make the whole description
    // Null. `descripcionPadre` goes in unquoted and must be an SQL expression, not the description
    // itself; only the suffix is quoted here.
    return QStringLiteral("LTRIM(RTRIM(LEFT(ISNULL(LTRIM(RTRIM(") + descripcionPadre + QStringLiteral(")), '') + ")
           + DB_Dll::Comillas(sufijoHijo(sexo, talle, color, sexoSiempre)) + QStringLiteral(", ")
           + QString::number(kAnchoDescripcion) + QStringLiteral(")))");
}

bool CatalogoTallesColores::usaProcedencia()
{
    return esSi(ModGlobal::Cfg(QStringLiteral("PROCEDENCIACOMOID")));
}

bool CatalogoTallesColores::usaLados()
{
    return esSi(ModGlobal::Cfg(QStringLiteral("SincronizaPrecios")));
}
