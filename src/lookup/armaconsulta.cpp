/*
 * Builds the SELECT text for a look-up by one of three routes, chosen in arma. Text containing
 * SELECT is kept as a statement and gets the condition appended; a table name goes through its
 * search mask when one is found, and otherwise through the default statement. Both table routes
 * share the row limit, and the search column they settle on becomes the ORDER BY. The condition is
 * wrapped once, at the start, and the wrapped form is what the routes use and what the caller gets
 * back.
 */
#include "lookup/armaconsulta.h"

#include <cmath>

#include "lookup/mascaras.h"
#include "platform/vbconv.h"

namespace ArmaConsulta {

namespace {
bool contiene(const QString& s, const QString& w) { return s.contains(w, Qt::CaseInsensitive); }
bool igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }
// A dot or bracket is not a name character, so in dbo.V_TARMENO the view's name stands as a
// separate word.
bool esNombre(QChar c) { return c.isLetterOrNumber() || c == u'_' || c == u'@' || c == u'#' || c == u'$'; }
QString limpia(QString t) { return t.remove(QChar(0)).remove(QChar(0xFF)).trimmed(); }

// Expects `e.where` already wrapped by arma. A caller's optional statement is returned whole,
// without limit, condition or order; otherwise `r.campoBusqueda` is overwritten, whatever the
// caller gave.
QString sentenciaPorDefecto(const Entrada& e, const QString& n, Resultado& r)
{
    if (!e.sentenciaOpcional.isEmpty())
        return e.sentenciaOpcional;
    const QString tabla = e.sql;
    QString columnas;
    if (igual(tabla, QStringLiteral("V_TA_Unidad"))) {
        columnas = QStringLiteral("Descripcion,IdUnidad,");
        r.campoBusqueda = QStringLiteral("IdUnidad");
    } else if (igual(tabla, QStringLiteral("V_TA_DEPOSITO"))) {
        columnas = QStringLiteral("Descripcion,Unidad,IdDeposito,");
        r.campoBusqueda = QStringLiteral("IdDeposito");
    } else if (igual(tabla, QStringLiteral("V_TA_STATUS"))) {
        columnas = QStringLiteral("Descripcion,Tipo,CodigoEstado,");
        r.campoBusqueda = QStringLiteral("CodigoEstado");
    } else {
        r.campoBusqueda.clear();
        const bool conFechas = igual(tabla, QStringLiteral("v_mv_mutuales")) ||
                               igual(tabla, QStringLiteral("V_MV_TROPA_STOCK"));
        std::optional<QStringList> cols;
        // A missing probe, an exception and nullopt all end as an empty column list, which selects
        // * with no ORDER BY.
        if (e.columnas) {
            try {
                cols = e.columnas(tabla);
            } catch (...) {
                cols.reset();
            }
        }
        for (const QString& c : cols.value_or(QStringList())) {
            const bool saltada = igual(c, QStringLiteral("ID")) || igual(c, QStringLiteral("FECHAHORA_MODIFICACION")) ||
                                 igual(c, QStringLiteral("FECHAHORA_GRABACION"));
            const bool preferida = igual(c, QStringLiteral("DESCRIPCION")) || igual(c, QStringLiteral("NOMBRE")) ||
                                   igual(c, QStringLiteral("DETALLE"));
            if (saltada && !conFechas)
                continue;
            // The first kept column is the search column until a preferred one replaces it, and
            // the last preferred one wins. Since columns are put in front, CODIGO, NOMBRE, DETALLE
            // gives "DETALLE,NOMBRE,CODIGO," and a search on DETALLE.
            if (saltada || preferida || columnas.isEmpty())
                r.campoBusqueda = c;
            columnas = c + u',' + columnas;
        }
    }
    // A filled list ends in a comma, which is cut here.
    columnas = columnas.isEmpty() ? QStringLiteral(" * ") : columnas.chopped(1);
    QString s = QStringLiteral("SELECT TOP ") + n + u' ' + columnas + QStringLiteral(" FROM ") + tabla;
    if (!e.where.trimmed().isEmpty())
        s += QStringLiteral(" WHERE  ") + e.where;
    // A table without a search column is read in its own order.
    if (!r.campoBusqueda.isEmpty())
        s += QStringLiteral(" ORDER BY ") + r.campoBusqueda;
    return s;
}
}  // namespace

int limiteFilas(const QString& topConsArt)
{
    const double v = Vb::Val(topConsArt.trimmed());
    const double n = std::nearbyint(v);   // the default rounding mode: half to even
    // "2.5" gives 2 and "3.5" gives 4, while "0.4" rounds to 0 and so gives 1000. The range is
    // checked before the cast because converting a double that does not fit an int is undefined.
    if (!std::isfinite(n) || n == 0 || n < 0 || n > 2147483647.0)
        return 1000;
    return int(n);
}

QString envuelveWhere(const QString& where)
{
    // A condition that already carries its WHERE is left whole: wrapping it
    // would put the keyword inside the parentheses.
    const QString t = where.trimmed();
    // The keyword must end at a non-name character, so a column called WHEREABOUTS is still
    // wrapped as a condition.
    const bool conWhere = t.startsWith(QStringLiteral("WHERE"), Qt::CaseInsensitive) &&
                          (t.size() == 5 || !esNombre(t[5]));
    if (t.size() > 1 && !where.startsWith(u'(') && !conWhere)
        return QStringLiteral(" (") + where + QStringLiteral(") ");
    return where;
}

QString renombraVistaArticulos(const QString& sql)
{
    if (!contiene(sql, QStringLiteral("V_TARMENO")) || contiene(sql, QStringLiteral("Stk_Stock_UDKG")))
        return sql;
    QString out;
    out.reserve(sql.size() + 8);
    int i = 0;
    const int n = int(sql.size());
    // Walks the text in three kinds of piece: quoted literals copied whole, runs of name
    // characters compared as a unit, and single other characters. V_TARMENO_2 therefore stays
    // unchanged.
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'') {
            int j = i + 1;
            while (j < n) {
                if (sql[j] == u'\'') {
                    // A doubled quote is an escaped one inside the literal, so 'a''b' is read as a
                    // single piece.
                    if (j + 1 < n && sql[j + 1] == u'\'') {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            // Steps past the closing quote; an unclosed literal has already reached the end, and
            // the limit keeps `j` there.
            j = std::min(j + 1, n);
            out += sql.mid(i, j - i);
            i = j;
        } else if (esNombre(c)) {
            int j = i;
            while (j < n && esNombre(sql[j]))
                ++j;
            const QString nombre = sql.mid(i, j - i);
            out += igual(nombre, QStringLiteral("V_TARMENO")) ? QStringLiteral("VT_TARMENO") : nombre;
            i = j;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

Resultado arma(const Entrada& e)
{
    Resultado r;
    r.campoBusqueda = e.campoBusqueda;
    r.where = envuelveWhere(e.where);
    const QString n = QString::number(limiteFilas(e.topConsArt));

    // No row limit is added on this route and `campoBusqueda` goes back unchanged. "SELECT A FROM
    // T" with "B = 1" becomes "SELECT A FROM T WHERE  (B = 1) ".
    if (contiene(e.sql, QStringLiteral("SELECT"))) {
        QString s = renombraVistaArticulos(e.sql);
        if (!r.where.trimmed().isEmpty()) {
            if (!contiene(r.where, QStringLiteral("WHERE")))
                r.where = QStringLiteral(" WHERE ") + r.where;
            // Keep the condition apart from the statement's last word.
            if (!r.where.front().isSpace() && !s.isEmpty() && !s.back().isSpace())
                s += u' ';
            s += r.where;
        }
        r.sentencia = s;
        return r;
    }

    Entrada d = e;
    d.where = r.where;
    MascaraConsulta m;
    // With masks off, the short circuit skips the mask search altogether.
    if (!e.usarMascaras || !Mascaras::busca(e.rutaMascaras, e.sql, &m)) {
        // Masks off, no record, or the file gone: the default statement.
        r.sentencia = sentenciaPorDefecto(d, n, r);
        return r;
    }

    QString tabla = m.tablaLimpia();
    QString columnas = m.Campos;
    // The mask separates its columns with bars: "|A|B|" turns into ",A,B," and, with one comma
    // taken from each end, "A,B".
    columnas.replace(u'|', u',');
    columnas = columnas.trimmed();
    if (columnas.startsWith(u','))
        columnas.remove(0, 1);
    if (columnas.endsWith(u','))
        columnas.chop(1);
    if (columnas.isEmpty())
        columnas = QStringLiteral("*");
    // Without a search column from the caller, the first of several columns is taken. A single
    // column or * returns early, with `sentencia` empty and `debeConfigurar` set.
    if (r.campoBusqueda.isEmpty()) {
        if (!columnas.contains(u',')) {
            r.debeConfigurar = true;
            return r;
        }
        r.campoBusqueda = columnas.section(u',', 0, 0);
    }
    // The mask's own filter takes precedence; the caller's condition is used when the mask has
    // none, and the table defaults below apply when both are blank.
    QString filtro = limpia(m.Filtro);
    if (filtro.isEmpty() && !r.where.trimmed().isEmpty())
        filtro = r.where;
    if (igual(tabla, QStringLiteral("VT_PROVEEDORES")) || igual(tabla, QStringLiteral("VT_CLIENTES"))) {
        if (filtro.isEmpty())
            filtro = QStringLiteral("Dada_De_Baja = 0");
    } else if (igual(tabla, QStringLiteral("V_TARMENO"))) {
        tabla = QStringLiteral("VT_TARMENO");
        if (filtro.isEmpty())
            filtro = QStringLiteral("SUSPENDIDO = 0");
    }
    const QString donde = filtro.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ");
    // Still empty when the column list begins with a comma even after the trimming, as "||A" does;
    // ORDER BY is then left out.
    if (r.campoBusqueda.isEmpty())
        r.sentencia = QStringLiteral("SELECT TOP ") + n + u' ' + columnas + QStringLiteral(" FROM ") + tabla +
                      QStringLiteral(" with(nolock) ") + donde + filtro;
    else
        r.sentencia = QStringLiteral("SELECT TOP ") + n + u' ' + columnas + QStringLiteral(" FROM ") + tabla +
                      QStringLiteral("  with(nolock) ") + donde + filtro + QStringLiteral(" ORDER BY ") +
                      r.campoBusqueda;
    return r;
}

}  // namespace ArmaConsulta
