/*
 * Builds a stock table with sizes across the top and colours down the side, and adds each child's
 * stock to the cell its code points to. `arma` reads and sorts both lists, writes the headings,
 * then splits each child's code into parts, turns the parts into names and searches the headings
 * for them. Since the search goes by name, entries with equal names share the first row or column
 * that carries it. Row backgrounds are returned in `fondos`, indexed by grid row.
 */
#include "variants/matrizstock.h"

#include <QHash>
#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/grilla.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"

namespace MatrizStock {

namespace {

struct Entrada {
    QString nombre;
    QString aux;
    QString codigo;   // in the code form
};

QString textoMatrizstock(AdoRecordset& rs, int col)
{
    return Utilidades::ValorCampo(rs.value(col)).toString();
}

// The query compares the first ten characters of the key, so `prefijo` must be exactly ten long,
// as "TALLE_ART_" is. False means the read failed; a list without entries is still true.
bool lee(DB_Dll& db, const QString& prefijo, std::vector<Entrada>& r)
{
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT VALOR, VALORAUX, DESCRIPCION FROM TA_CONFIGURACION WHERE LEFT(CLAVE,10) = ")
                          + DB_Dll::Comillas(prefijo),
                      rs);
    if (!rs.isOpen())
        return false;
    for (; !rs.EOF_(); rs.MoveNext())
        r.push_back({textoMatrizstock(rs, 0).trimmed(), textoMatrizstock(rs, 1), Utilidades::FormateaCodigo(textoMatrizstock(rs, 2).trimmed(),
                                                                                     CatalogoTallesColores::kAnchoCodigo)});
    return true;
}

// Codes as numbers first, in their order; then the others by name.
bool antesPorCodigo(const Entrada& a, const Entrada& b)
{
    bool okA = false, okB = false;
    const qlonglong na = a.codigo.trimmed().toLongLong(&okA);
    const qlonglong nb = b.codigo.trimmed().toLongLong(&okB);
    if (okA != okB)
        return okA;
    // Compared as numbers, 2 comes before 10, which text order would reverse. Equal numbers fall
    // through to the name.
    if (okA && na != nb)
        return na < nb;
    return CatalogoTallesColores::comparaTexto(a.nombre, b.nombre) < 0;
}

QHash<QString, QString> porCodigo(const std::vector<Entrada>& e)
{
    QHash<QString, QString> r;
    // Blank codes are skipped, and when two entries share a code the first in sorted order keeps
    // it.
    for (const Entrada& x : e)
        if (!x.codigo.trimmed().isEmpty() && !r.contains(x.codigo))
            r.insert(x.codigo, x.nombre);
    return r;
}

QString nombre(const QHash<QString, QString>& m, const QString& parte)
{
    if (parte.trimmed().isEmpty())
        return QString();
    // The part is put in the same code form as the keys of `porCodigo`; without that, a short code
    // would not be found. An unknown code gives an empty name.
    return m.value(Utilidades::FormateaCodigo(parte.trimmed(), CatalogoTallesColores::kAnchoCodigo));
}

QString numero(double v)
{
    // Fifteen significant digits hide the rounding left by adding doubles: 0.1 + 0.2 is written as
    // 0.3.
    return QString::number(v, 'g', 15);
}

}  // namespace

// Gives -1, the value `arma` also uses for rows without a colour, when the text is not a number or
// is one of the two excluded values. "255" gives 255.
long fondoColor(const QString& valorAux)
{
    bool ok = false;
    const double n = valorAux.trimmed().toDouble(&ok);
    if (!ok || n == 0 || n == 986895)
        return -1;
    return long(n);
}

double obtnerStock(const CatalogoTallesColores& c, const QString& codigo)
{
    AdoRecordset rs;
    c.db().AbrirRecordset(QStringLiteral("SELECT SUM(CantidadUD) AS stock FROM Stk_Stock_UDKG WHERE IDArticulo = ")
                              + DB_Dll::Comillas(CatalogoTallesColores::codigoArticulo(codigo)),
                          rs);
    if (!rs.isOpen() || rs.EOF_())
        return 0;
    return Utilidades::ValorCampo(rs.value(0)).toDouble();
}

// Row 0 holds the headings, so 0 can stand for "not found". A blank `color` matches the first row
// whose heading is blank.
int queFila(const GrillaTexto& g, const QString& color)
{
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, 0).trimmed().compare(color.trimmed(), Qt::CaseInsensitive) == 0)
            return f;
    return 0;
}

int queColumna(const GrillaTexto& g, const QString& talle)
{
    for (int c = 1; c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).trimmed().compare(talle.trimmed(), Qt::CaseInsensitive) == 0)
            return c;
    return 0;
}

bool arma(const CatalogoTallesColores& c, const QString& filtroHijos, GrillaTexto& g, std::vector<long>& fondos,
          const std::function<void(const QString&, const QString&)>& avance)
{
    std::vector<Entrada> talles, colores;
    // Both lists are read before the grid is cleared, so a failure here leaves it as it was. If
    // the later read of the children fails, the headings are already in place.
    if (!lee(c.db(), QStringLiteral("TALLE_ART_"), talles) || !lee(c.db(), QStringLiteral("COLOR_ART_"), colores))
        return false;
    std::stable_sort(talles.begin(), talles.end(), [](const Entrada& a, const Entrada& b) {
        return CatalogoTallesColores::comparaTexto(a.nombre, b.nombre) < 0;
    });
    std::stable_sort(colores.begin(), colores.end(), antesPorCodigo);
    g.Clear();
    if (!talles.empty()) {
        g.setCols(int(talles.size()) + 1);
        g.setRows(2);
        for (int i = 0; i < int(talles.size()); ++i)
            g.setTextMatrix(0, i + 1, talles[i].nombre);
    }
    fondos.assign(std::max(g.Rows(), 1), -1);
    if (!colores.empty()) {
        // One heading row, the colours and two blank rows: three colours make six rows. A child
        // whose colour has no name falls in the first blank one, row 4.
        g.setRows(int(colores.size()) + 3);
        // Assigned again because the row count has just changed, and the loop below writes at `i +
        // 1`.
        fondos.assign(g.Rows(), -1);
        for (int i = 0; i < int(colores.size()); ++i) {
            g.setTextMatrix(i + 1, 0, colores[i].nombre);
            fondos[i + 1] = fondoColor(colores[i].aux);
        }
    }
    const QHash<QString, QString> nombreTalle = porCodigo(talles);
    const QHash<QString, QString> nombreColor = porCodigo(colores);

    AdoRecordset rs;
    c.db().AbrirRecordset(QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_TARMENO WHERE ") + filtroHijos
                              + QStringLiteral(" AND NOT TALLEDEFAULT IS NULL"),
                          rs);
    if (!rs.isOpen())
        return false;
    for (; !rs.EOF_(); rs.MoveNext()) {
        const QString id = textoMatrizstock(rs, 0).trimmed();
        if (avance)
            avance(id, textoMatrizstock(rs, 1).trimmed());
        const PartesVariante p = CatalogoTallesColores::partes(id);
        const int col = queColumna(g, nombre(nombreTalle, p.talle));
        // A size without a row has no column: the child is left out.
        const int fila = queFila(g, nombre(nombreColor, p.color));
        if (col == 0 || fila == 0)
            continue;
        // Children that meet in one cell are added up: a cell with "3" and a child with 2 becomes
        // "5". A child without stock writes "0", so a blank cell means that no child fell there.
        const QString antes = g.TextMatrix(fila, col).trimmed();
        g.setTextMatrix(fila, col, numero((antes.isEmpty() ? 0 : antes.toDouble()) + obtnerStock(c, id)));
    }
    return true;
}

}  // namespace MatrizStock
