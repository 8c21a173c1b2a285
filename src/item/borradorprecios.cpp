/*
 * Reads an item's pending price draft and either writes it into the item's fields or compares it
 * with what the window shows. Both paths start from the same base-row statement; the comparing
 * path goes on to one statement per named grid row and turns the differences into marks and
 * summary lines. A null amount means the draft leaves that value alone, so null and empty texts
 * are kept apart from the recordset down to the comparisons.
 */
#include "item/borradorprecios.h"

#include <QDateTime>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/camposarticulo.h"
#include "item/presentacionarticulo.h"
#include "platform/grilla.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace Qt::StringLiterals;

namespace BorradorPrecios {

namespace {

bool igualBorradorprecios(const QString& a, const QString& b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// An amount as the cost boxes show it: read as regional text (no number:
// 0), rounded to the configured decimals, no thousands separator.
QString comoMonto(const QString& texto)
{
    return ModGlobal::FmtMoneda(texto, ModGlobal::DecimalesConfigurados, 0);
}

}  // namespace

const QStringList& ColumnasArticulo()
{
    // LeeMarcas reads the row by position and MarcasCampos pairs value i with name i, so this
    // order is shared by the SELECT and both loops. The names also address the boxes.
    static const QStringList k = {u"UTILIDAD"_s, u"COSTO"_s,     u"PRECIO1"_s, u"PRECIO2"_s,        u"PRECIO3"_s,
                                  u"PRECIO4"_s,  u"PRECIO5"_s,   u"PRECIO6"_s, u"PRECIO7"_s,        u"PRECIO8"_s,
                                  u"DTO1"_s,     u"DTO2"_s,      u"DTO3"_s,    u"DTO4"_s,           u"DTO5"_s,
                                  u"REC1"_s,     u"REC2"_s,      u"REC3"_s,    u"POLITICAPRECIOS"_s, u"IMPUESTOS"_s,
                                  u"TASAIVA"_s};
    return k;
}

QString SentenciaArticulo(const QString& codigo)
{
    return u"SELECT "_s + ColumnasArticulo().join(u',')
        + u" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo)
        + u" AND (TIPOLISTA = 'B')"_s;
}

bool PoneBorradorBase(DB_Dll& db, const QString& codigo, CamposArticulo& campos, int decimales)
{
    AdoRecordset rs;
    db.AbrirRecordset(SentenciaArticulo(codigo), rs);
    const bool hay = rs.isOpen() && !rs.EOF_();
    if (hay) {
        for (const QString& columna : ColumnasArticulo()) {
            const AdoField& f = rs.Fields(columna);
            if (f.Value().isNull() || !f.Value().isValid())
                continue;
            // Only COSTO and PRECIO1 to PRECIO8 take `decimales`; POLITICAPRECIOS does not begin
            // with PRECIO and goes in as text, like the remaining columns.
            const bool importe = columna == u"COSTO"_s || columna.startsWith(u"PRECIO"_s);
            campos.escribe(columna, importe ? PresentacionArticulo::ImporteValor(f.Value(), decimales)
                                            : PresentacionArticulo::TextoDe(f));
        }
        // The other inputs of the cost chain the draft carries.
        AdoRecordset resto;
        db.AbrirRecordset(u"SELECT DTO6, DTO7, DTO8, DTO9, PORCSEGURO, FHDTODESDE, FHDTOHASTA FROM "
                          u"V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "_s
                              + DB_Dll::Comillas(codigo) + u" AND (TIPOLISTA = 'B')"_s,
                          resto);
        // Each one the draft carries (a null one its save left alone).
        const bool hayResto = resto.isOpen() && !resto.EOF_();
        // False both when the row is missing and when its insurance percentage is null; either way
        // the percentage is derived from the prices further down.
        const bool conResto = hayResto && !resto.value(u"PORCSEGURO"_s).isNull();
        if (hayResto) {
            for (int i = 6; i <= 9; ++i)
                if (!resto.value(u"DTO%1"_s.arg(i)).isNull())
                    campos.escribe(u"Dto%1"_s.arg(i), PresentacionArticulo::TextoDe(resto.Fields(u"DTO%1"_s.arg(i))));
            if (conResto)
                campos.escribe(u"PorcSeguro"_s, PresentacionArticulo::TextoDe(resto.Fields(u"PORCSEGURO"_s)));
            for (const QString& f : {u"FhDtoDesde"_s, u"FhDtoHasta"_s}) {
                const QVariant v = resto.value(f);
                const QDateTime d = v.isNull() ? QDateTime() : v.toDateTime();
                if (d.isValid())
                    campos.escribe(f, d.toString(u"dd/MM/yyyy"_s));
            }
        }
        db.CierraRecordset(resto);
        // Both prices come from the first recordset, which therefore has to stay open until the
        // end of this block.
        const QVariant lista = rs.value(u"PRECIO1"_s), seguro = rs.value(u"PRECIO3"_s);
        const Currency base = Utilidades::ValorACur(lista);
        // A stored percentage wins over the derived one, and a zero base is left out because it is
        // the divisor. With PRECIO1 = 200 and PRECIO3 = 5 the result is 5 * 100 / 200 = 2.5.
        if (!conResto && !seguro.isNull() && !base.isZero())
            campos.escribe(u"PorcSeguro"_s,
                           Vb::CStr(Currency::fromDouble(Utilidades::ValorACur(seguro).toDouble() * 100.0
                                                         / base.toDouble())));
    }
    db.CierraRecordset(rs);
    return hay;
}

std::vector<Marca> MarcasCampos(const QStringList& borrador, const std::function<QString(const QString&)>& textoCampo)
{
    std::vector<Marca> out;
    const QStringList& columnas = ColumnasArticulo();
    for (int i = 0; i < columnas.size() && i < borrador.size(); ++i) {
        // A column the draft leaves null is one its save did not change.
        if (borrador[i].isNull())
            continue;
        // Both sides pass through the same formatting, so a draft of 12,5 and a box showing 12,50
        // agree when two decimals are configured.
        const QString draft = comoMonto(borrador[i]);
        if (!igualBorradorprecios(draft, comoMonto(textoCampo(columnas[i]))))
            out.push_back({columnas[i], draft});
    }
    return out;
}

QString SentenciaLista(const Clases& k, const QString& codigo, const QString& nombreLista)
{
    QString s = u"SELECT NOMBRE, UTILIDAD, "_s;
    s += u" PRECIO"_s + k.venta + u"  AS "_s + RejillaVentas::Alias(k.nombreVenta) + u"], "_s;
    const std::pair<const QString*, const QString*> otras[] = {
        {&k.compulsa, &k.nombreCompulsa}, {&k.sugerido, &k.nombreSugerido}, {&k.oferta, &k.nombreOferta}};
    // These three aliases end in a blank before the bracket, unlike the sale one, and
    // ColumnasLista adds the same blank to its names; the two have to change together.
    for (const auto& [clase, nombre] : otras)
        s += u" PRECIO"_s + *clase + u"  AS "_s + RejillaVentas::Alias(*nombre) + u" ], "_s;
    s += u" FhOfertaDesde as Oferta_Desde, FhOfertaHasta as Oferta_Hasta "_s;
    s += u" FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = "_s + DB_Dll::Comillas(codigo)
        + u" AND TIPOLISTA <> 'B' AND NOMBRE = "_s + DB_Dll::Comillas(nombreLista);
    return s;
}

std::array<QString, 7> ColumnasLista(const Clases& k)
{
    return {u"UTILIDAD"_s,
            k.nombreVenta,
            k.nombreCompulsa + u' ',
            k.nombreSugerido + u' ',
            k.nombreOferta + u' ',
            u"Oferta_Desde"_s,
            u"Oferta_Hasta"_s};
}

QString NombreColumnaResumen(const QString& columna)
{
    return igualBorradorprecios(columna.trimmed(), u"UTILIDAD"_s) ? u"MK REAL"_s : columna;
}

MarcasLista ComparaLista(const QString& nombre, const std::array<QString, 7>& columnas,
                         const std::array<QString, 7>& borrador, const std::array<QString, 7>& celdas, bool todas)
{
    MarcasLista m;
    m.linea = nombre + u": "_s;
    for (size_t j = 0; j < 7; ++j) {
        // A mark-up or price the draft leaves null is one its save did not
        // change (an offer date is carried as the row had it).
        if (j < 5 && borrador[j].isNull())
            continue;
        // `todas` lifts only this test; the null test above still applies, so an amount the draft
        // does not carry is left out even then.
        if (!todas && igualBorradorprecios(borrador[j], celdas[j]))
            continue;
        // Index 0 is the mark-up, shown in grid column 2, so index 6, the end date of the offer,
        // is column 8.
        m.columnas.push_back(int(j) + 2);
        m.linea += u'\t' + NombreColumnaResumen(columnas[j]) + u" = "_s + borrador[j];
    }
    return m;
}

QString Resumen(const QStringList& lineas) { return lineas.join(u"\r\n"_s); }

Marcas LeeMarcas(const QString& codigo, const GrillaTexto& grilla,
                 const std::function<QString(const QString&)>& textoCampo, bool todas,
                 const std::function<int(long numero, const QString& descripcion)>& dialogo)
{
    // Thrown through EjecutaPaso when the dialog's answer is to leave; the catch below then ends
    // the whole reading, not just one row.
    struct Salida {};
    Marcas out;
    DB_Dll& db = ModGlobal::gDB();
    AdoRecordset rs;
    const auto paso = [&](auto&& f) { ModGlobal::EjecutaPaso<Salida>(f, dialogo); };
    try {
        // The item's own draft row against the boxes.
        paso([&] {
            db.AbrirRecordset(SentenciaArticulo(codigo), rs, 0, 1);
            if (!rs.isOpen() || rs.EOF_())
                return;
            QStringList borrador;
            for (int i = 0; i < ColumnasArticulo().size(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                QString t = Utilidades::ValorCampoTexto(v);
                // Null and empty must differ here: MarcasCampos skips a null text but compares an
                // empty one, so an empty text from a non-null value is made non-null.
                if (v.isNull() || !v.isValid())
                    t = QString();
                else if (t.isNull())
                    t = u""_s;
                borrador << t;
            }
            // Assigned whole at the end of the step, so a retry replaces the marks instead of
            // adding to them.
            out.campos = MarcasCampos(borrador, textoCampo);
        });
        db.CierraRecordset(rs);

        // Each named row of the sale grid against its list's draft row.
        for (int fila = 1; fila < grilla.Rows(); ++fila) {
            const QString nombre = grilla.TextMatrix(fila, 0);
            if (nombre.isEmpty())
                continue;
            paso([&] {
                const auto clase = [](const QString& clave) { return ModGlobal::Cfg(clave).trimmed(); };
                Clases k;
                k.venta = clase(u"ClasePrecioVenta"_s);
                k.compulsa = clase(u"ClasePrecioCompulsa"_s);
                k.sugerido = clase(u"ClasePrecioSugerido"_s);
                k.oferta = clase(u"ClasePrecioOferta"_s);
                k.nombreVenta = clase(u"NOM_PCLASE"_s + k.venta);
                k.nombreCompulsa = clase(u"NOM_PCLASE"_s + k.compulsa);
                k.nombreSugerido = clase(u"NOM_PCLASE"_s + k.sugerido);
                k.nombreOferta = clase(u"NOM_PCLASE"_s + k.oferta);
                db.AbrirRecordset(SentenciaLista(k, codigo, nombre), rs, 0, 1);
                // Leaves only this step: a list without a draft adds no line, and the loop goes on
                // with the next row.
                if (!rs.isOpen() || rs.EOF_())
                    return;
                // The names as the statement writes them (engines differ in
                // the case they hand back).
                const std::array<QString, 7> columnas = ColumnasLista(k);
                std::array<QString, 7> borrador, celdas;
                for (int j = 1; j <= 7; ++j) {
                    // a null amount stays a null text: not carried
                    const QVariant v = rs.Fields(j).Value();
                    // Fields 1 to 5 are the mark-up and the prices; the dates in 6 and 7 are
                    // compared even when null.
                    const bool nulo = j <= 5 && (v.isNull() || !v.isValid());
                    QString t = nulo ? QString() : RejillaVentas::TextoCelda(rs.Fields(j));
                    if (!nulo && t.isNull())
                        t = u""_s;
                    borrador[size_t(j - 1)] = t;
                    // Three numberings meet here: field j, array index j - 1 and grid column j +
                    // 1. Field 2, the sale price, goes to index 1 and is compared with column 3.
                    celdas[size_t(j - 1)] = grilla.TextMatrix(fila, j + 1);
                }
                const MarcasLista m =
                    ComparaLista(Utilidades::ValorCampoTexto(rs.Fields(0).Value()), columnas, borrador, celdas, todas);
                // Results are added only once the row has been read and compared, so a step that
                // failed while reading and is retried does not list the row twice.
                out.lineas << m.linea;
                for (int col : m.columnas)
                    out.celdas.emplace_back(fila, col);
            });
            db.CierraRecordset(rs);
        }
    } catch (const Salida&) {
    }
    // When Salida ends the reading, the close that follows the interrupted step is skipped, so the
    // recordset is closed here; what was gathered until then is still returned.
    db.CierraRecordset(rs);
    return out;
}

}  // namespace BorradorPrecios
