/*
 * Turns ticked sale lists into an SQL condition and grid columns, and works out the texts of each
 * item's six cells per list. The headings AgregaBloques writes carry the list id, from which
 * ColumnasPrecio and ListaDeColumna find the price columns and their codes again. LeePrecios
 * gathers items and price rows by key, and Celdas formats one block from that result without
 * touching the database. The list code links these steps, so a code passed to Celdas must have the
 * same 4-character form that LeePrecios stores.
 */
#include "sheet/listasplanilla.h"

#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/columnabit.h"
#include "platform/grilla.h"
#include "platform/utilidades.h"
#include "replication/costocompuestos.h"

using namespace Qt::StringLiterals;

namespace ListasPlanilla {

namespace {
constexpr int kAnchoUtilidad = 800;
constexpr int kAnchoColumna = 1250;
constexpr int kDerecha = 7;
constexpr int kClavesPorSentencia = 1000;

Currency moneda(const QVariant& v)
{
    // NULL counts as zero, so a missing cost or price can go straight into the arithmetic.
    return v.isValid() && !v.isNull() ? Currency::fromVariant(v) : Currency();
}
}  // namespace

QString Condicion(const QStringList& entradasTildadas)
{
    QString c;
    for (const QString& e : entradasTildadas) {
        if (!c.isEmpty())
            c += u" OR "_s;
        // The code as stored: a numeric code right-aligned, any other as typed
        // (the entry's padding is no part of it).
        c += u" IDLISTA = "_s + DB_Dll::Comillas(Utilidades::FormateaCodigo(e.right(10).trimmed(), 4)) + u" "_s;
    }
    // The parentheses keep the ORs together under the caller's AND. With nothing ticked the result
    // is empty and the headers are not narrowed.
    return c.trimmed().isEmpty() ? QString() : u" AND ("_s + c + u") "_s;
}

QString SentenciaCabeceras(const QString& condicion)
{
    return u"SELECT nombre,idlista FROM v_ma_precioscab where tipolista='v' "_s + condicion;
}

void AgregaBloques(GrillaTexto& g, const std::vector<Lista>& listas)
{
    if (listas.empty())
        return;
    // The key column must be last on entry. Its place becomes the first block's margin column, so
    // its heading, width and alignment are saved before being overwritten.
    const int clave = g.Cols() - 1;
    const QString tituloClave = g.TextMatrix(0, clave);
    const int anchoClave = g.ColWidth(clave);
    const int alineacionClave = g.ColAlignment(clave);
    // With 10 columns and two lists the grid grows to 22: the blocks take 9 to 14 and 15 to 20,
    // and the key moves from 9 to 21.
    g.setCols(g.Cols() + 6 * int(listas.size()));
    int c = clave + 1;   // each block's price column
    for (const Lista& l : listas) {
        const QString titulos[6] = {u"Utilidad "_s + l.id.trimmed(), l.id + u"    "_s + l.nombre + u"*"_s,
                                    u"CantOf1"_s, u"DescOf1"_s, u"CantOf2"_s, u"DescOf2"_s};
        for (int i = 0; i < 6; ++i) {
            g.setTextMatrix(0, c - 1 + i, titulos[i]);
            g.setColWidth(c - 1 + i, i == 0 ? kAnchoUtilidad : kAnchoColumna);
            g.setColAlignment(c - 1 + i, kDerecha);
        }
        c += 6;
    }
    const int ultima = g.Cols() - 1;
    g.setTextMatrix(0, ultima, tituloClave);
    g.setColWidth(ultima, anchoClave);
    g.setColAlignment(ultima, alineacionClave);
}

QString ListaDeColumna(const QString& titulo)
{
    const QString l = Utilidades::FormateaCodigo(titulo.left(4), 4);
    // "ID" is refused because the key column's heading would otherwise pass for a list code.
    return l.trimmed().isEmpty() || l.trimmed().compare(u"ID"_s, Qt::CaseInsensitive) == 0 ? QString() : l;
}

std::vector<int> ColumnasPrecio(const GrillaTexto& g, int desde)
{
    std::vector<int> out;
    // `desde` must be the first block's price column: a start that is off by one stays off in
    // every block.
    for (int c = desde; c < g.Cols(); c += 6)
        if (!ListaDeColumna(g.TextMatrix(0, c)).isEmpty())
            out.push_back(c);
    return out;
}

bool ClaseValida(const QString& clase)
{
    bool ok = false;
    const int n = clase.toInt(&ok);
    // Comparing with the number written back refuses "01", "+1" and " 1", which toInt accepts. The
    // text is joined to "PRECIO" as a field name, so it has to match exactly.
    return ok && n >= 1 && n <= 10 && clase == QString::number(n);
}

// Both lists must hold something, or an IN () would be left empty, and `clase` must have passed
// ClaseValida because it goes in unquoted. The list conditions stand in the join rather than in
// the WHERE, so an item without prices still gives one row, with a NULL IDLISTA.
QString SentenciaPrecios(const std::vector<qint64>& claves, const QStringList& listas, const QString& clase)
{
    QStringList ids, codigos;
    for (qint64 k : claves)
        ids << QString::number(k);
    for (const QString& l : listas)
        codigos << DB_Dll::Comillas(l);
    return u"SELECT T.ID AS CLAVE, T.IDARTICULO AS CODIGO, T.COSTO AS COSTOARTICULO, T.TASAIVA, T.EXENTO, "
           "P.IDLISTA, P.PRECIO"_s
           + clase
           + u" AS PRECIOCLASE, P.CONIVA, P.CANTIDADOF2, P.PRECIO9, P.CANTIDADOF3, P.PRECIO10 "
             "FROM V_TARMENO T LEFT JOIN V_MA_PRECIOS P ON P.IDARTICULO = T.IDARTICULO AND P.TIPOLISTA = 'V' AND "
             "P.IDLISTA IN ("_s
           + codigos.join(u", "_s) + u") WHERE T.ID IN ("_s + ids.join(u", "_s) + u")"_s;
}

Articulos LeePrecios(AdoConnection& cn, const std::vector<qint64>& claves, const QStringList& listas,
                     const QString& clase)
{
    Articulos out;
    if (claves.empty() || listas.isEmpty())
        return out;
    if (!ClaseValida(clase))
        throw AdoException(3265, u"La clase de precio de venta \""_s + clase + u"\" no nombra ningún precio."_s);
    // 2500 keys make three statements, of 1000, 1000 and 500.
    for (size_t i = 0; i < claves.size(); i += kClavesPorSentencia) {
        const std::vector<qint64> parte(claves.begin() + qsizetype(i),
                                        claves.begin() + qsizetype(std::min(claves.size(), i + kClavesPorSentencia)));
        AdoRecordset rs;
        cn.Execute(SentenciaPrecios(parte, listas, clase), nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            ArticuloListas& a = out[rs.value(u"CLAVE"_s).toLongLong()];
            // An item comes once per list it has a price in; an empty code marks an entry whose
            // item fields are not filled yet.
            if (a.codigo.isEmpty()) {
                a.codigo = Utilidades::ValorCampo(rs.value(u"CODIGO"_s)).toString();
                a.costo = moneda(rs.value(u"COSTOARTICULO"_s));
                a.tasaIva = moneda(rs.value(u"TASAIVA"_s));
                a.exento = Vb::ValorBit(rs.value(u"EXENTO"_s));
            }
            const QVariant lista = rs.value(u"IDLISTA"_s);
            // The item stays in the result without prices, so Celdas shows it as zeros.
            if (lista.isNull() || !lista.isValid())
                continue;
            // The stored id is brought to the code form used for look-ups; a second row for the
            // same list overwrites the first.
            PrecioLista& p = a.precios[Utilidades::FormateaCodigo(lista.toString(), 4)];
            p.precio = rs.value(u"PRECIOCLASE"_s);
            p.conIva = Vb::ValorBit(rs.value(u"CONIVA"_s));
            p.cantOf2 = rs.value(u"CANTIDADOF2"_s);
            p.precio9 = rs.value(u"PRECIO9"_s);
            p.cantOf3 = rs.value(u"CANTIDADOF3"_s);
            p.precio10 = rs.value(u"PRECIO10"_s);
        }
    }
    return out;
}

QStringList Celdas(const ArticuloListas& a, const QString& lista, const Formato& f)
{
    const auto it = a.precios.constFind(lista);
    if (it == a.precios.constEnd())
        return QStringList(6, u"0"_s);
    const PrecioLista& p = *it;
    const Currency precio = moneda(p.precio);
    Currency margen;
    // Without a cost or an item code the margin keeps its initial zero and no arithmetic is done.
    if (!a.costo.isZero() && !a.codigo.trimmed().isEmpty()) {
        RT_ARTICULOS::EntradaMargen e;
        e.costo = a.costo;
        e.final = precio;
        e.calculaUtilidad = true;
        e.conIVA = p.conIva;
        e.exento = a.exento;
        e.tasa = a.tasaIva;
        // The default rate is used only for a price with VAT whose item is neither exempt nor has
        // its own rate.
        if (e.conIVA && !e.exento && e.tasa.isZero())
            e.piva = f.piva;
        margen = RT_ARTICULOS::MargenArticulo(e);
    }
    // The order must follow the headings in AgregaBloques: PRECIO9 falls under DescOf1 and
    // PRECIO10 under DescOf2.
    return {f.sinMiles(margen.raw()),
            f.conMiles(precio.raw()),
            Utilidades::ValorCampoTexto(p.cantOf2),
            Utilidades::ValorCampoTexto(p.precio9),
            Utilidades::ValorCampoTexto(p.cantOf3),
            Utilidades::ValorCampoTexto(p.precio10)};
}

}  // namespace ListasPlanilla
