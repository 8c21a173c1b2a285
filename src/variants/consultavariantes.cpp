/*
 * Composes the SQL text of the item search and works out, from lists and a grid already in memory,
 * what a cell may offer and where an item goes. No statement is run here: the two sentence
 * builders differ only in column order and share condiciones, which takes its likeness part from
 * armaFiltroSimilares. Since filaLibre may append a row, a caller that wants no duplicates has to
 * ask existeEnGrilla first.
 */
#include "variants/consultavariantes.h"

#include "data/db_dll.h"
#include "lookup/subconsultalike.h"
#include "platform/grilla.h"
#include "variants/catalogotallescolores.h"
#include "variants/filasvariantes.h"

namespace ConsultaVariantes {

namespace {

QString contiene(const QString& columna, const QString& texto)
{
    return columna + QStringLiteral(" LIKE '%") + ConsultaLike::textoLike(texto) + QStringLiteral("%'");
}

QString condiciones(const QString& padre, const QString& descripcionPadre, const QString& texto)
{
    const QString t = texto.trimmed();
    // The parent is left out of both branches: passed into its own grid it
    // would become its own child.
    QString sql = QStringLiteral(" FROM V_TARMENO WHERE IDARTICULO <> ")
                  + DB_Dll::Comillas(CatalogoTallesColores::codigoArticulo(padre)) + QStringLiteral(" AND ((")
                  + armaFiltroSimilares(descripcionPadre).mid(5) + u')';
    // Typed text widens the search, being joined by OR to the likeness part. A blank one must be
    // kept out: its pattern would be '%%', which matches every value that is not Null.
    if (!t.isEmpty())
        sql += QStringLiteral(" or (") + contiene(QStringLiteral("IDARTICULO"), t) + QStringLiteral(" OR ")
               + contiene(QStringLiteral("DESCRIPCION"), t) + QStringLiteral(" OR ")
               + contiene(QStringLiteral("CODIGOBARRA"), t) + u')';
    // This bracket closes the one opened after the parent's exclusion; without it the OR branch
    // could bring the parent back.
    return sql + QStringLiteral(") ORDER BY DESCRIPCION, IDARTICULO");
}

}  // namespace

bool esPalabraTalle(const QString& palabra)
{
    const QString p = palabra.trimmed();
    if (p.isEmpty())
        return false;
    bool numero = false;
    // The conversion follows the C locale: "38" and "38.5" count as numbers, "38,5" does not.
    p.toDouble(&numero);
    if (numero)
        return true;
    static const QStringList talles = {QStringLiteral("XS"), QStringLiteral("S"),   QStringLiteral("M"),
                                       QStringLiteral("L"),  QStringLiteral("XL"),  QStringLiteral("XXL"),
                                       QStringLiteral("XXXL")};
    return talles.contains(p, Qt::CaseInsensitive);
}

QString armaFiltroSimilares(const QString& descripcionPadre)
{
    const QString d = descripcionPadre.trimmed();
    QString r;
    // "Remera XL Azul 38" leaves conditions for "Remera" and "Azul" only, so other sizes of the
    // same article are found too. Doubled blanks give empty pieces, which are skipped.
    for (const QString& pieza : d.split(u' ')) {
        const QString w = pieza.trimmed();
        if (w.isEmpty() || esPalabraTalle(w))
            continue;
        // condiciones strips the first " AND " with mid(5), so this five-character lead must stay
        // the same here and in the fallback below.
        r += QStringLiteral(" AND ") + contiene(QStringLiteral("DESCRIPCION"), w);
    }
    // At least one condition has to come out, or condiciones would build an empty bracket. A
    // description of "XL 42" is therefore searched whole.
    if (r.isEmpty())
        r = QStringLiteral(" AND ") + contiene(QStringLiteral("DESCRIPCION"), d);
    return r;
}

QString sentenciaSimilares(const QString& padre, const QString& descripcionPadre, const QString& texto)
{
    return QStringLiteral("SELECT IDARTICULO, DESCRIPCION, CODIGOBARRA")
           + condiciones(padre, descripcionPadre, texto);
}

QString sentenciaBuscador(const QString& padre, const QString& descripcionPadre, const QString& texto)
{
    return QStringLiteral("SELECT DESCRIPCION, IDARTICULO, CODIGOBARRA")
           + condiciones(padre, descripcionPadre, texto);
}

QStringList valoresCatalogo(int columna, const QList<EntradaSexo>& sexos, const QStringList& talles,
                            const QStringList& colores, const QString& texto)
{
    const QString c = texto.trimmed().toUpper();
    QStringList r;
    if (columna == FilasVariantes::kColSexo) {
        const QString f = ListaSexos::traduceSexo(c);
        for (const EntradaSexo& e : sexos)
            if (f.isEmpty() || e.texto.contains(f, Qt::CaseInsensitive) || e.clave.contains(f, Qt::CaseInsensitive))
                r << e.texto.trimmed();
        return r;
    }
    // A column that is neither size nor colour has no list and yields nothing.
    const QStringList* lista = columna == FilasVariantes::kColTalle   ? &talles
                               : columna == FilasVariantes::kColColor ? &colores
                                                                      : nullptr;
    if (!lista)
        return r;
    for (const QString& v : *lista)
        if (c.isEmpty() || v.contains(c, Qt::CaseInsensitive))
            r << v.trimmed();
    return r;
}

bool existeEnGrilla(const GrillaTexto& g, const QString& codigo)
{
    // A blank code equals the first blank row, so the answer is only meaningful for a code with
    // text. Trimming makes an aligned code and its bare form the same.
    const QString c = codigo.trimmed();
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, FilasVariantes::kColCodigo).trimmed().compare(c, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

int filaLibre(GrillaTexto& g)
{
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, FilasVariantes::kColCodigo).trimmed().isEmpty())
            return f;
    // Rows() counts row 0 too, so the old count is the index of the appended row: with 4 rows, 0
    // to 3, the grid grows to 5 and 4 is returned.
    const int f = g.Rows();
    g.setRows(f + 1);
    return f;
}

}  // namespace ConsultaVariantes
