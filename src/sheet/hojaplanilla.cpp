/*
 * Works out from the grid's heading row which columns show amounts or rates and which fields
 * refill a row, and writes a read record back into the cells. ArmaRelectura comes first: it gives
 * the statement together with pairs of grid column and field name. AplicaRelectura then looks each
 * field up in the record by name, so the order of the select list does not matter. The pairs hold
 * column indexes, so columns must not be added or moved between the two calls. No state is kept
 * here.
 */
#include "sheet/hojaplanilla.h"

#include <QLocale>
#include <algorithm>

#include "controls/grid/grillalogica.h"
#include "core/modglobal_fmt.h"
#include "platform/currency.h"
#include "data/ado.h"
#include "platform/grilla.h"
#include "platform/utilidades.h"

namespace HojaPlanilla {

bool Igual(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

bool EnLista(const QString& titulo, std::initializer_list<const char*> lista)
{
    for (const char* t : lista)
        if (Igual(titulo, QLatin1String(t)))
            return true;
    return false;
}

int ColId(const GrillaTexto& g, const QString& titulo)
{
    for (int c = 0; c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).compare(titulo, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

bool EsColumnaNumero(const QString& nombreColumna)
{
    static const QStringList kColumnas{QStringLiteral("Dto7"), QStringLiteral("Dto8"), QStringLiteral("Dto9"),
                                       QStringLiteral("rec1"), QStringLiteral("rec2"), QStringLiteral("rec3")};
    return Utilidades::EstaEnLista(nombreColumna.trimmed(), kColumnas);
}

std::vector<int> ColumnasNumero(const GrillaTexto& g)
{
    std::vector<int> r;
    // Starts at 1 because column 0 is the fixed column.
    for (int c = 1; c < g.Cols(); ++c)
        if (EsColumnaNumero(g.TextMatrix(0, c)))
            r.push_back(c);
    return r;
}

std::vector<int> ColumnasImporte(const GrillaTexto& g, const std::array<QString, 8>& clases)
{
    std::vector<int> r;
    for (int c = 1; c < g.Cols(); ++c) {
        const QString t = g.TextMatrix(0, c).trimmed();
        // "Utilidad" is tested as a prefix because a list's margin column carries the list id
        // after it, as in "Utilidad 1".
        bool importe = EnLista(t, {"Costo", "Impuestos"}) || t.left(8).compare(QLatin1String("Utilidad"),
                                                                               Qt::CaseInsensitive) == 0
                       || t.contains(QLatin1Char('*'));
        // A class without a name is skipped; otherwise it would match every column with a blank
        // heading.
        for (const QString& n : clases)
            importe = importe || (!n.trimmed().isEmpty() && Igual(t, n.trimmed()));
        if (importe)
            r.push_back(c);
    }
    return r;
}

QString TextoCelda(const QVariant& valor, bool importe)
{
    // An empty or NULL amount goes to the general conversion, so it is not turned into a zero
    // amount here.
    if (importe && valor.isValid() && !valor.isNull())
        return ModGlobal::FormatoMoneda().completo(Currency::fromVariant(valor).raw());
    return GrillaLogica::TextoValor(valor, QLocale().decimalPoint());
}

namespace {
bool agregadaTrasCarga(const QString& titulo)
{
    const QString t = titulo.trimmed();
    return t.left(8).compare(QLatin1String("Utilidad"), Qt::CaseInsensitive) == 0 || t.contains(QLatin1Char('*'));
}
}  // namespace

Relectura ArmaRelectura(const GrillaTexto& g, const std::function<QString(const QString&)>& equiCampo, qint64 id,
                        int columna)
{
    std::vector<int> columnas;
    // With -1 the vector stays empty, which the other overload reads as no restriction.
    if (columna >= 0)
        columnas.push_back(columna);
    Relectura r = ArmaRelectura(g, equiCampo, id, columnas);
    // one column asked for: nothing when it is not read again
    if (columna >= 0 && r.campos.empty())
        r.sentencia.clear();
    return r;
}

Relectura ArmaRelectura(const GrillaTexto& g, const std::function<QString(const QString&)>& equiCampo, qint64 id,
                        const std::vector<int>& columnas)
{
    Relectura r;
    QStringList expresiones;
    for (int c = 1; c < g.Cols(); ++c) {
        const QString titulo = g.TextMatrix(0, c);
        // Column 1 is read whatever its heading. With "Utilidad 1" at 12 and a starred price
        // heading at 13, both are skipped, the inner loop moves c to 17 over the four offer
        // columns, and reading resumes at 18.
        if (c > 1 && agregadaTrasCarga(titulo)) {
            // A list's price column is followed by its four offer columns.
            if (titulo.contains(QLatin1Char('*')))
                while (c + 1 < g.Cols() && EnLista(g.TextMatrix(0, c + 1), {"CantOf1", "DescOf1", "CantOf2", "DescOf2"}))
                    ++c;
            continue;
        }
        // Tested after the skip above, so asking for a column added after the load still reads
        // nothing.
        if (!columnas.empty() && std::find(columnas.begin(), columnas.end(), c) == columnas.end())
            continue;
        const QString expr = equiCampo(QLatin1Char('[') + titulo + QLatin1Char(']'));
        expresiones << expr;
        // The name is kept without brackets because AplicaRelectura compares it with the record's
        // plain field names: "[Precio1]" is looked up as "Precio1".
        r.campos.emplace_back(c, Utilidades::QuitaCaracteres(expr, QStringLiteral("["), QStringLiteral("]")));
    }
    r.sentencia = QStringLiteral("select ") + expresiones.join(QLatin1Char(','))
                  + QStringLiteral(" from vt_planilla_art where id = ") + QString::number(id);
    return r;
}

void AplicaRelectura(GrillaTexto& g, int fila, const Relectura& r, AdoRecordset& rs, bool nulos)
{
    if (!rs.isOpen() || rs.EOF_())
        return;
    for (const auto& [col, campo] : r.campos) {
        int i = -1;
        // Stops at the first field of that name, so a repeated name takes the leftmost value.
        for (int k = 0; k < rs.fieldCount() && i < 0; ++k)
            if (rs.Fields(k).Name.compare(campo, Qt::CaseInsensitive) == 0)
                i = k;
        if (i < 0)
            continue;
        AdoField& f = rs.Fields(i);
        const QVariant v = f.Value();
        if (!v.isValid() || v.isNull()) {
            if (nulos)
                g.setTextMatrix(fila, col, QString());
            continue;
        }
        // The field's type, not the heading, decides the amount format here.
        g.setTextMatrix(fila, col, TextoCelda(v, f.Type == AdoType::Currency));
    }
}

}  // namespace HojaPlanilla
