/*
 * Loads an item's purchase and sale price lists into rows for a view, adjusts those rows in
 * memory, and turns the edited view back into SQL. CargaCompras and CargaVentas produce the rows;
 * MarcarLista, MarcarVentas and SiguenPrecioVenta change ticks, prices and costs;
 * SentenciasGrabarListas and SentenciasMembresias compare the result with the database and return
 * statements without running them. Saving relies on a copy of the rows as first shown, since a
 * changed text is what marks a column for writing. Lists are matched by code, trimmed and without
 * regard to case, when rows are compared in memory.
 */
#include "item/listasprecios.h"

#include <stdexcept>

#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "platform/currency.h"
#include "platform/utilidades.h"
#include "pricing/costoventas.h"

namespace ListasPrecios {

namespace {

QString Q(const QString& s) { return DB_Dll::Comillas(s); }

QString textoListasprecios(AdoRecordset& rs, const QString& campo)
{
    return Utilidades::ValorCampo(rs.value(campo)).toString();
}

// With nulosVacios a null price shows as an empty text, so the view can tell no price from a price
// of zero. Without it a null goes through ValorACur and is formatted like any other amount.
QString precio(AdoRecordset& rs, const QString& campo, int decimales, const Formato& formato)
{
    const QVariant v = rs.value(campo);
    if (formato.nulosVacios && v.isNull())
        return QString();
    return ModGlobal::FmtMonedaCur(Utilidades::ValorACur(v).raw(), decimales, 0);
}

// The description of a currency code; empty when the code is blank or
// unknown.
QString descripcionMoneda(DB_Dll& db, const QString& codigo)
{
    // A blank code returns before the lookup, which saves one query for each price row without a
    // currency.
    if (codigo.trimmed().isEmpty())
        return QString();
    return db.DatosTabla(QStringLiteral("ta_monedas"), codigo, QStringLiteral("Descripcion"), QStringLiteral("Codigo"), 8)
        .toString()
        .trimmed();
}

// Reads a view text as an amount. One too large for Currency counts as zero, so the comparisons
// with zero in this code treat it as no price; other exceptions still go to the caller.
Currency aCur(const QString& t)
{
    try {
        return Utilidades::TextoACur(t);
    } catch (const std::overflow_error&) {
        return Currency();
    }
}

// A blank code becomes the bare word NULL, without quotes; anything else is put in its 4-character
// form and quoted. In a comparison such as idlista = NULL standard SQL matches no row, so a blank
// list code selects nothing there.
QString literalCodigo4(const QString& codigo)
{
    const QString c = codigo.trimmed();
    return c.isEmpty() ? QStringLiteral("NULL") : Q(Utilidades::FormateaCodigo(c, 4));
}

// Sets a column of a row being inserted, in place when it is there.
void ponColumna(QStringList& cols, QStringList& vals, const QString& col, const QString& val)
{
    // The match ignores case because callers write precio1 and PRECIO1 for the same column, and
    // SQL rejects an INSERT that names a column twice. cols and vals must stay parallel, so both
    // are changed together.
    for (qsizetype i = 0; i < cols.size(); ++i)
        if (cols[i].compare(col, Qt::CaseInsensitive) == 0) {
            vals[i] = val;
            return;
        }
    cols << col;
    vals << val;
}

// The item's cost as stored (0 for an item not stored yet).
Currency costoGuardado(DB_Dll& db, const QString& articulo25)
{
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = ") + Q(articulo25), rs);
    const Currency c = rs.isOpen() && !rs.EOF_() ? Utilidades::ValorACur(rs.value(0)) : Currency();
    db.CierraRecordset(rs);
    return c;
}

// A sale list's new row of the item, as the pricing core builds it: the
// list's VAT kind, `costo` (none when null), the sale-class price of
// `precios` and the mark-up that price gives over the cost (`utilidad`
// where there is none to work out), DESDETRIGGER 0.
void filaVentaNueva(DB_Dll& db, const QString& lista, const std::optional<Currency>& costo,
                    const std::array<QString, 8>& precios, const Currency& utilidad, const Precios::ReglasCosto& r,
                    QStringList& cols, QStringList& vals)
{
    // Without a sale class the value is 0 and the price handed on is zero; otherwise class 1 reads
    // precios[0], class 8 precios[7].
    const int clase = Precios::ClaseVenta().value_or(0);
    const Currency precio = clase ? aCur(precios[size_t(clase - 1)]) : Currency();
    const Precios::FilaCosto f = Precios::Fila(Utilidades::FormateaCodigo(lista.trimmed(), 4),
                                               Precios::ConIvaDeLista(db, lista), costo.value_or(Currency()), precio,
                                               r, utilidad);
    // With no cost the COSTO column is passed over, not cleared: a value the caller has already
    // put in stays, and a row without that column is inserted without it.
    for (const auto& [col, val] : Precios::Columnas(f, 0))
        if (costo || col != QLatin1String("COSTO"))
            ponColumna(cols, vals, col, val);
}

// Fills a row from a price row: prices 1 to 8 and the currency.
void llenaPrecios(DB_Dll& db, Fila& f, AdoRecordset& rs, int decimales, const Formato& formato)
{
    if (formato.conCosto)
        f.costo = precio(rs, QStringLiteral("COSTO"), decimales, formato);
    for (int i = 0; i < 8; ++i)
        f.precios[size_t(i)] = precio(rs, QStringLiteral("precio%1").arg(i + 1), decimales, formato);
    // The row carries the currency's description, not its code. Saving has to look the code up
    // again with monedaDeDescripcion.
    f.moneda = descripcionMoneda(db, textoListasprecios(rs, QStringLiteral("IdMoneda")));
}

bool hayFila(DB_Dll& db, const QString& sql)
{
    AdoRecordset rs;
    db.AbrirRecordset(sql, rs);
    const bool hay = rs.isOpen() && !rs.EOF_();
    db.CierraRecordset(rs);
    return hay;
}

}  // namespace

// Twelve titles: a blank one, the list name, the code, the eight price classes and the currency.
// They line up one by one with the widths in AnchosTwips, so a column added to one must be added
// to the other.
QStringList Titulos(const std::array<QString, 8>& nombresClases)
{
    QStringList t{QString(), QStringLiteral("Lista de Precios"), QStringLiteral("Codigo")};
    for (const QString& n : nombresClases)
        t << n;
    t << QStringLiteral("Moneda");
    return t;
}

const std::array<int, kColumnas>& AnchosTwips()
{
    static const std::array<int, kColumnas> a = {400, 3500, 700, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 1200, 700};
    return a;
}

// With a cost column the title goes in at index 3, between the code and the first price, and a
// blank one is added at the end, making 14. AnchosTwips(formato) makes the same two insertions and
// has to keep the same positions.
QStringList Titulos(const std::array<QString, 8>& nombresClases, const Formato& formato)
{
    QStringList t = Titulos(nombresClases);
    if (formato.conCosto) {
        t.insert(3, QStringLiteral("COSTO"));
        t << QString();
    }
    return t;
}

std::vector<int> AnchosTwips(const Formato& formato)
{
    std::vector<int> a(AnchosTwips().begin(), AnchosTwips().end());
    if (formato.conCosto) {
        a.insert(a.begin() + 3, 1200);
        // The added last column has width zero, so it takes no room in the view.
        a.push_back(0);
    }
    return a;
}

// Finds the first row of a list and, as a side effect, ticks it when the two item codes match.
// Both loaders pass an empty idArticuloLista, so for an item with a code they use it as a plain
// search.
std::optional<int> ExisteEnList(Filas& filas, const QString& lista, const QString& articulo,
                                const QString& idArticuloLista)
{
    for (size_t i = 0; i < filas.size(); ++i) {
        if (filas[i].codigo.trimmed().compare(lista.trimmed(), Qt::CaseInsensitive) != 0)
            continue;
        if (articulo.trimmed().compare(idArticuloLista.trimmed(), Qt::CaseInsensitive) == 0)
            filas[i].marcada = true;
        return int(i);
    }
    return std::nullopt;
}

void MarcarLista(Filas& filas, bool marca, const std::array<QString, 8>& precios, const QString& moneda)
{
    for (Fila& f : filas) {
        f.marcada = marca;
        // Unticking leaves prices and currency as they were; only ticking overwrites them, and it
        // does so on all rows, ticked before or not.
        if (marca) {
            f.precios = precios;
            f.moneda = moneda;
        }
    }
}

// Ticks the rows not ticked yet, trying three sources in order: the stored row of the same list,
// the prices passed in, and the row's own sale price. A row with none of them stays unticked and
// its name is returned, ready for AvisoSinPrecioVenta. Rows already ticked are not touched.
QStringList MarcarVentas(Filas& filas, int clase, const std::array<QString, 8>& precios, const QString& moneda,
                         const QString& costo, const Filas* guardadas)
{
    // A class outside 1 to 8 means no sale price is demanded, so every row can be filled. The
    // range test comes first because it guards the index into precios.
    const bool conPrecio = clase < 1 || clase > 8 || aCur(precios[size_t(clase - 1)]) > Currency();
    QStringList sinPrecio;
    for (Fila& f : filas) {
        if (f.marcada)
            continue;
        const Fila* guardada = nullptr;
        if (guardadas)
            for (const Fila& g : *guardadas)
                if (g.marcada && g.codigo.trimmed().compare(f.codigo.trimmed(), Qt::CaseInsensitive) == 0) {
                    guardada = &g;
                    break;
                }
        if (guardada) {
            // The whole row is put back, name, prices, currency and cost, so unticking a stored
            // list and ticking it again brings back its own prices rather than the item's.
            f = *guardada;
            continue;
        }
        if (conPrecio) {
            f.marcada = true;
            f.precios = precios;
            f.moneda = moneda;
            f.costo = costo;
            continue;
        }
        // Reached only when conPrecio is false, which implies a class from 1 to 8, so the index is
        // in range. The row keeps its own prices and takes the currency passed in only if it has
        // none.
        if (aCur(f.precios[size_t(clase - 1)]) > Currency()) {
            f.marcada = true;
            if (f.moneda.trimmed().isEmpty())
                f.moneda = moneda;
            continue;
        }
        sinPrecio << f.nombre.trimmed();
    }
    return sinPrecio;
}

QString AvisoSinPrecioVenta(const QStringList& listas)
{
    // One name gives the singular wording, any other number the plural with the names joined by
    // commas. Callers should ask for the text only when MarcarVentas returned something.
    const QString cuales = listas.size() == 1 ? QStringLiteral("la lista ") + listas.front()
                                              : QStringLiteral("las listas ") + listas.join(QStringLiteral(", "));
    return QStringLiteral("El articulo no tiene precio de venta para ") + cuales
           + QStringLiteral(": cargue su costo y su utilidad o su precio de venta antes de agregarlo.");
}

// Recomputes sale price and cost of the ticked rows after the item's pricing state changes, and
// tells whether any text changed. filas is the view being edited, mostradas the rows as loaded,
// and derivadas what the previous call left in each row. The caller must keep derivadas between
// calls, because it is what separates a derived value from one typed by the operator.
bool SiguenPrecioVenta(Filas& filas, const Filas& mostradas, Filas& derivadas, int clase,
                       const EstadoPrecios::Estado& estado, int decimales, const Formato& formato)
{
    if (clase < 1 || clase > 8)
        return false;
    const size_t k = size_t(clase - 1);
    const auto busca = [](Filas& en, const QString& codigo) -> Fila* {
        for (Fila& f : en)
            if (f.codigo.trimmed().compare(codigo.trimmed(), Qt::CaseInsensitive) == 0)
                return &f;
        return nullptr;
    };
    const auto texto = [&](const QString& antes, const Currency& ahora) {
        // Keeps the old text when the amount is the same, so formatting alone never looks like an
        // edit. A shown "12" whose new amount is still 12 stays "12" instead of gaining decimals.
        return aCur(antes) == ahora ? antes : ModGlobal::FmtMonedaCur(ahora.raw(), decimales, 0);
    };
    // A working copy, because busca takes a modifiable list while mostradas is const. It is not
    // resized afterwards, so the pointers into it hold.
    Filas loaded = mostradas;
    bool cambio = false;
    for (Fila& f : filas) {
        Fila* m = busca(loaded, f.codigo);
        // Only a list that was ticked when loaded and still is gets followed; one ticked since
        // then keeps the prices it was given.
        if (!m || !m->marcada || !f.marcada)
            continue;
        Fila* previa = busca(derivadas, f.codigo);
        // The first time a row is seen its loaded values are the reference, so an edit made before
        // this call is noticed as well. The pointer is taken after push_back, which may move the
        // vector's elements.
        if (!previa) {
            derivadas.push_back(*m);
            previa = &derivadas.back();
        }
        // A row the operator changed since is his.
        if (f.precios[k] != previa->precios[k] || (formato.conCosto && f.costo != previa->costo))
            continue;
        // The input is always the loaded row, not the current text. Repeated calls therefore start
        // from the same figures, and neither rounding nor an earlier change builds up.
        EstadoPrecios::Fila guardada;
        guardada.lista = m->codigo;
        guardada.costo = aCur(m->costo);
        guardada.precio = aCur(m->precios[k]);
        const EstadoPrecios::Fila nueva = estado.fila(guardada);
        const QString precio = texto(m->precios[k], nueva.precio);
        // Without a cost column the current cost is kept as it is, so it cannot count as a change.
        const QString costo = formato.conCosto ? texto(m->costo, nueva.costo) : f.costo;
        if (precio != f.precios[k] || costo != f.costo) {
            f.precios[k] = precio;
            f.costo = costo;
            cambio = true;
        }
        // Records what the row now holds. If this were skipped, the next call would find a
        // different text and take the derived price for one typed by the operator, and the row
        // would stop following.
        previa->precios[k] = f.precios[k];
        previa->costo = f.costo;
    }
    return cambio;
}

// Picks the first positive price in a fixed order: the item's own, then that of the first ticked
// list, then the one worked out from the cost. Only the last is formatted here; the others keep
// their text, trimmed. An empty text means there was none, or that the class is outside 1 to 8.
QString PrecioVentaInicial(const Filas& filas, int clase, const QString& delArticulo, const Currency& desdeCosto,
                           int decimales)
{
    if (clase < 1 || clase > 8)
        return {};
    if (aCur(delArticulo) > Currency())
        return delArticulo.trimmed();
    for (const Fila& f : filas)
        if (f.marcada && aCur(f.precios[size_t(clase - 1)]) > Currency())
            return f.precios[size_t(clase - 1)].trimmed();
    if (desdeCosto > Currency())
        return ModGlobal::FmtMonedaCur(desdeCosto.raw(), decimales, 0);
    return {};
}

Filas CargaCompras(DB_Dll& db, const QString& articulo25, int decimales, const Formato& formato)
{
    Filas filas;
    AdoRecordset rs;
    // The header is joined by list code and list type, and the currency is
    // the price row's (the header has a currency column of its own).
    db.AbrirRecordset(
        QStringLiteral("select  v_ma_precios.idlista as idlista, IDARTICULO, V_MA_PRECIOSCAB.NOMBRE AS NOMBRE, COSTO, "
                       "PRECIO1,PRECIO2, PRECIO3, PRECIO4, PRECIO5, PRECIO6, PRECIO7, PRECIO8, V_MA_PRECIOS.IdMoneda AS "
                       "IdMoneda from v_ma_precios INNER JOIN V_MA_PRECIOSCAB ON V_MA_PRECIOS.IDLISTA = "
                       "V_MA_PRECIOSCAB.IDLISTA AND V_MA_PRECIOS.TIPOLISTA = V_MA_PRECIOSCAB.TIPOLISTA where "
                       "V_MA_PRECIOS.tipolista='C' and V_MA_PRECIOS.idarticulo = ")
            + Q(articulo25),
        rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const QString lista = textoListasprecios(rs, QStringLiteral("idLista"));
        // A list that comes back more than once from the join keeps a single row; the later prices
        // replace the earlier ones.
        if (const auto i = ExisteEnList(filas, lista, articulo25, QString())) {
            llenaPrecios(db, filas[size_t(*i)], rs, decimales, formato);
            continue;
        }
        // The supplier's code of the item, from the price row read again.
        AdoRecordset otra;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM v_ma_precios WHERE idarticulo = ") + Q(articulo25)
                              + QStringLiteral(" and idlista = ") + Q(lista) + QStringLiteral(" and tipolista = 'C'"),
                          otra);
        // No row on the second read, for instance because it was deleted in between, leaves the
        // list out of the view.
        if (!otra.isOpen() || otra.EOF_()) {
            db.CierraRecordset(otra);
            continue;
        }
        Fila f;
        // The name holds the list's name, the separator and the supplier's code of the item.
        // SentenciasGrabarListas cuts the supplier's code out of this text again, so both must be
        // given the same separator.
        f.nombre = textoListasprecios(rs, QStringLiteral("Nombre")).trimmed() + formato.separador
                   + textoListasprecios(otra, QStringLiteral("IDARTICULOPROVEEDOR")).trimmed();
        db.CierraRecordset(otra);
        f.codigo = lista;
        llenaPrecios(db, f, rs, decimales, formato);
        filas.push_back(f);
    }
    db.CierraRecordset(rs);
    return filas;
}

// Starts with one row for each sale list, then fills and ticks those that hold the item, so the
// view also offers lists the item is not in. If guardadas is given, it is emptied first and
// receives the full stored row of each ticked list.
Filas CargaVentas(DB_Dll& db, const QString& articulo25, int decimales, const Formato& formato,
                  FilasGuardadas* guardadas)
{
    if (guardadas)
        guardadas->clear();
    Filas filas;
    {
        AdoRecordset rs;
        db.AbrirRecordset(QStringLiteral("select * from v_ma_preciosCAB where tipolista='V'"), rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            Fila f;
            f.nombre = textoListasprecios(rs, QStringLiteral("Nombre"));
            f.codigo = textoListasprecios(rs, QStringLiteral("idLista"));
            filas.push_back(f);
        }
        db.CierraRecordset(rs);
    }
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("select  * from v_ma_precios where tipolista='V' and idarticulo = ") + Q(articulo25),
                      rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const QString lista = textoListasprecios(rs, QStringLiteral("idLista"));
        size_t i;
        if (const auto p = ExisteEnList(filas, lista, articulo25, QString())) {
            i = size_t(*p);
        } else {
            // A row of a list without a sale header: the item is in it.
            Fila f;
            f.nombre = textoListasprecios(rs, QStringLiteral("Nombre"));
            f.codigo = lista;
            filas.push_back(f);
            i = filas.size() - 1;
        }
        llenaPrecios(db, filas[i], rs, decimales, formato);
        filas[i].marcada = true;
        // The key is the trimmed code in upper case. SentenciasGrabarListas searches with the same
        // form, and a different one would make it find no loaded row to compare with.
        if (guardadas)
            guardadas->insert(lista.trimmed().toUpper(), OtraEstacion::FilaDe(rs));
    }
    db.CierraRecordset(rs);
    return filas;
}

namespace {

// The TA_MONEDAS code of a currency description as a literal; Null when
// none matches.
QString monedaDeDescripcion(DB_Dll& db, const QString& descripcion)
{
    // A blank description skips the lookup and ends as NULL, the same result as a description that
    // matches no currency.
    const QString c = descripcion.trimmed().isEmpty()
                          ? QString()
                          : db.DatosTabla(QStringLiteral("ta_monedas"), descripcion.trimmed(), QStringLiteral("Codigo"),
                                          QStringLiteral("Descripcion"), 8)
                                .toString();
    return literalCodigo4(c);
}

// The currency of a sale list's new row: the list's other rows', else
// the one the row names.
QString monedaDeLista(DB_Dll& db, const Fila& f)
{
    AdoRecordset otra;
    db.AbrirRecordset(QStringLiteral("select top 1 *  from v_ma_precios where tipolista = 'V' and IdLista = ")
                          + Q(Utilidades::FormateaCodigo(f.codigo.trimmed(), 4)),
                      otra);
    QString moneda;
    // When the list already has a row, its currency decides even if blank, which gives NULL; the
    // row's own description is consulted only for a list with no rows at all.
    if (otra.isOpen() && !otra.EOF_()) {
        const QString m = textoListasprecios(otra, QStringLiteral("IdMoneda"));
        moneda = m.trimmed().isEmpty() ? QStringLiteral("NULL") : Q(m);
    } else {
        moneda = monedaDeDescripcion(db, f.moneda);
    }
    db.CierraRecordset(otra);
    return moneda;
}

// The row shown for the same list when the view was loaded.
const Fila* mostradaDe(const Filas* mostradas, const QString& codigo)
{
    // Null stands both for no loaded view and for a list that was not in it. The pointer goes into
    // the caller's rows and lasts only as long as they do.
    if (!mostradas)
        return nullptr;
    for (const Fila& m : *mostradas)
        if (m.codigo.trimmed().compare(codigo.trimmed(), Qt::CaseInsensitive) == 0)
            return &m;
    return nullptr;
}

}  // namespace

// Works out what to store from the difference between the view, the rows as shown and the rows now
// in the database. Type C only yields deletions; type V yields a deletion, an update or an
// insertion for each list, or nothing. The database is only read here, and conflicts with another
// station are noted by list name in cotejo.
QStringList SentenciasGrabarListas(DB_Dll& db, const Filas& filas, const QString& tipo, const QString& articulo25,
                                   const Formato& formato, const Filas* mostradas, const Precios::ReglasCosto* reglas,
                                   Cotejo* cotejo)
{
    QStringList s;
    // Uses the caller's rules when given, so rules not stored yet can apply; otherwise they are
    // read for the item.
    const Precios::ReglasCosto r = reglas ? *reglas : Precios::ReglasDeArticulo(db, articulo25);
    const int clase = Precios::ClaseVenta().value_or(0);
    const QString delTipo = QStringLiteral(" and tipolista = ") + Q(tipo);
    // The mark is the first visible character of the separator, or an en dash when the separator
    // is blank. With " - " the mark is "-", and "Norte - AB12" gives the supplier code "AB12"
    // after trimming.
    const QChar barra = formato.separador.trimmed().isEmpty() ? QChar(0x2013) : formato.separador.trimmed().at(0);
    for (const Fila& f : filas) {
        if (tipo.compare(QStringLiteral("C"), Qt::CaseInsensitive) == 0) {
            const qsizetype guion = f.nombre.indexOf(barra);
            // A ticked purchase row is left as stored, and a name without the mark carries no
            // supplier code to delete by.
            if (f.marcada || guion < 0)
                continue;
            // The item is in the condition too: another item's row with the
            // same supplier code stays.
            const QString proveedor = Utilidades::FormateaCodigo(f.nombre.mid(guion + 1).trimmed(), 25);
            const QString donde = QStringLiteral(" where idarticuloPROVEEDOR = ") + Q(proveedor) + delTipo
                                  + QStringLiteral(" and IdLista = ") + Q(f.codigo) + QStringLiteral(" and idarticulo = ")
                                  + Q(articulo25);
            // The lookup keeps the result free of deletions that would match nothing, so an empty
            // list means there is nothing to do.
            if (hayFila(db, QStringLiteral("select TOP 1 * from v_ma_precios") + donde))
                s << QStringLiteral("DELETE FROM v_ma_precios") + donde;
            continue;
        }
        const QString delArticulo = QStringLiteral(" where idarticulo = ") + Q(articulo25) + delTipo
                                    + QStringLiteral(" and IdLista = ") + Q(f.codigo);
        const Fila* m = mostradaDe(mostradas, f.codigo);
        // Against the rows as the view loaded them: the row as it is stored
        // now, and what another station changed in it since.
        const bool cotejar = cotejo && cotejo->cargadas && m && tipo == QLatin1String("V");
        OtraEstacion::Fila ahora;
        bool existe = false;
        if (cotejar) {
            // For the comparison the whole row is read, and an empty result means it is not
            // stored. Otherwise a plain existence check is enough.
            ahora = OtraEstacion::LeeFila(db, QStringLiteral("select * from v_ma_precios") + delArticulo);
            existe = !ahora.isEmpty();
        } else {
            existe = hayFila(db, QStringLiteral("select TOP 1 * from v_ma_precios") + delArticulo);
        }
        const auto cargada = cotejar ? cotejo->cargadas->constFind(f.codigo.trimmed().toUpper())
                                     : FilasGuardadas::const_iterator();
        // The iterator may be used only when this is true; without a comparison it is a default
        // one that points nowhere. pisa tests the flag first for that reason.
        const bool hayCargada = cotejar && cargada != cotejo->cargadas->cend();
        const auto pisa = [&](const QStringList& escritas) {
            return hayCargada && OtraEstacion::Pisa(escritas, OtraEstacion::Cambiadas(*cargada, ahora));
        };
        const QString nombre = f.nombre.trimmed().isEmpty() ? f.codigo.trimmed() : f.nombre.trimmed();
        if (!f.marcada) {
            // A list shown without the item and left so: a row another
            // station gave it meanwhile is that station's.
            if (!existe || (cotejar && !m->marcada))
                continue;
            // A deletion affects the whole row, so all its columns are passed and a change made
            // elsewhere in any of them is noted. The note does not stop the deletion.
            if (pisa(ahora.keys()))
                cotejo->pisadas << nombre;
            s << QStringLiteral("DELETE FROM v_ma_precios") + delArticulo;
            continue;
        }
        if (!existe && cotejar && m->marcada) {
            // Removed at another station: not created again.  Only a list
            // whose prices the view changed has something to tell.
            if (m->precios != f.precios || m->moneda != f.moneda)
                cotejo->quitadas << nombre;
            continue;
        }
        QStringList precios;
        // Each text becomes a plain number for SQL, in class order, so precios[i] belongs to
        // column i + 1.
        for (const QString& p : f.precios)
            precios << aCur(p).toString();
        if (existe) {
            // Only a row the operator changed: a price shown rounded and left
            // alone is not written back.
            if (!m || (m->precios == f.precios && m->costo == f.costo && m->moneda == f.moneda))
                continue;
            // The columns the view changed, no other: a price the view shows
            // empty (none stored) stays none.
            QStringList pares, escritas;
            for (int i = 0; i < 8; ++i)
                if (m->precios[size_t(i)] != f.precios[size_t(i)]) {
                    pares << QStringLiteral("Precio%1 = ").arg(i + 1) + precios[i];
                    escritas << QStringLiteral("PRECIO%1").arg(i + 1);
                }
            if (formato.conCosto && m->costo != f.costo) {
                pares << QStringLiteral("Costo = ") + aCur(f.costo).toString();
                escritas << QStringLiteral("COSTO");
            }
            if (m->moneda != f.moneda) {
                pares << QStringLiteral("IdMoneda = ") + monedaDeDescripcion(db, f.moneda);
                escritas << QStringLiteral("IDMONEDA");
            }
            // A list the view ticks that another station gave the item
            // meanwhile, or columns it changed there too.
            if (cotejar && (!m->marcada || pisa(escritas)))
                cotejo->pisadas << nombre;
            // A new cost or sale price: the row's mark-up and VAT kind
            // from the pricing core, with the cost and price it keeps.
            const bool precioNuevo = clase && m->precios[size_t(clase - 1)] != f.precios[size_t(clase - 1)];
            const bool costoNuevo = formato.conCosto && m->costo != f.costo;
            if (tipo == QLatin1String("V") && (precioNuevo || costoNuevo))
                for (const Precios::FilaCosto& g : Precios::FilasVenta(db, articulo25, clase))
                    if (g.lista.trimmed().compare(f.codigo.trimmed(), Qt::CaseInsensitive) == 0) {
                        const Precios::FilaCosto n =
                            Precios::Fila(g.lista, g.conIva, costoNuevo ? aCur(f.costo) : g.costo,
                                          precioNuevo ? aCur(f.precios[size_t(clase - 1)]) : g.precio, r, g.utilidad);
                        pares << QStringLiteral("UTILIDAD = ") + n.utilidad.toString();
                        break;
                    }
            // Part of every update, so the SET list is not empty even when the only difference was
            // a cost text in a view without a cost column.
            pares << QStringLiteral("desdetrigger = 0");
            s << QStringLiteral("UPDATE v_ma_precios SET ") + pares.join(QStringLiteral(", ")) + delArticulo;
            continue;
        }
        if (tipo == QLatin1String("V")) {
            QStringList cols{QStringLiteral("idLista"), QStringLiteral("Nombre"), QStringLiteral("IdArticulo"),
                             QStringLiteral("IdMoneda"), QStringLiteral("TipoLista")};
            // The values follow the order of cols one by one. The currency comes from
            // monedaDeLista, so the new row agrees with the row already found in that list.
            QStringList vals{Q(f.codigo), Q(f.nombre), Q(articulo25), monedaDeLista(db, f), Q(tipo)};
            for (int i = 0; i < 8; ++i)
                ponColumna(cols, vals, QStringLiteral("precio%1").arg(i + 1), precios[i]);
            // Without a cost column the row starts from the item's cost.
            std::optional<Currency> costo;
            // With a cost column the view's cost counts, even zero. Without one the item's stored
            // cost is used if positive; otherwise costo stays empty and the INSERT does not name
            // the column.
            if (formato.conCosto)
                costo = aCur(f.costo);
            else if (const Currency c = costoGuardado(db, articulo25); c > Currency())
                costo = c;
            // Must come after the columns above: it replaces in place those the pricing core works
            // out, so its values win over the ones taken from the view.
            filaVentaNueva(db, f.codigo, costo, f.precios, Currency(), r, cols, vals);
            s << QStringLiteral("INSERT INTO V_MA_PRECIOS (") + cols.join(QLatin1Char(','))
                     + QStringLiteral(") VALUES (") + vals.join(QLatin1Char(',')) + QLatin1Char(')');
            continue;
        }
    }
    return s;
}

// Gives the sale price the view sets for a list, or nothing when the list was already ticked and
// its text is unchanged. A list ticked since loading gives its price even if the text is the same,
// because the item is new to it.
std::optional<Currency> PrecioDeVista(const Fila& vista, const Filas* mostradas, int clase)
{
    if (clase < 1 || clase > 8)
        return std::nullopt;
    const size_t k = size_t(clase - 1);
    const Fila* m = mostradaDe(mostradas, vista.codigo);
    if (m && m->marcada && m->precios[k] == vista.precios[k])
        return std::nullopt;
    return aCur(vista.precios[k]);
}

// Makes the item's list membership match the ticks: an unticked list yields a DELETE, a ticked one
// without a row an INSERT, and a ticked one already stored is left alone, prices included. Unlike
// SentenciasGrabarListas it does not look before deleting, so a DELETE may match no rows.
QStringList SentenciasMembresias(DB_Dll& db, const Filas& compras, const Filas& ventas, const DatosArticulo& a)
{
    QStringList s;
    auto numero = [](const QString& t) { return aCur(t).toString(); };
    auto textoONull = [](const QString& t) { return t.trimmed().isEmpty() ? QStringLiteral("NULL") : Q(t); };
    auto recorre = [&](const Filas& filas, const QString& tipo) {
        for (const Fila& f : filas) {
            const QString donde = QStringLiteral(" where tipolista=") + Q(tipo) + QStringLiteral(" and idarticulo = ")
                                  + Q(a.articulo25) + QStringLiteral(" and idlista = ") + literalCodigo4(f.codigo);
            if (!f.marcada) {
                s << QStringLiteral("DELETE V_MA_PRECIOS") + donde;
                continue;
            }
            if (hayFila(db, QStringLiteral("Select * from V_ma_precios") + donde))
                continue;
            QString conIva = QStringLiteral("0");
            // A purchase row copies ConIva from a row already in the list, or 0 when the list has
            // none. A sale row starts at 0 here, and its VAT kind is looked up later in
            // filaVentaNueva.
            if (tipo != QLatin1String("V")) {
                AdoRecordset otra;
                db.AbrirRecordset(QStringLiteral("Select top 1 * from V_ma_precios where tipolista = ") + Q(tipo)
                                      + QStringLiteral(" and idlista = ") + literalCodigo4(f.codigo),
                                  otra);
                if (otra.isOpen() && !otra.EOF_()
                    && !Utilidades::ValorACur(otra.value(QStringLiteral("ConIva"))).isZero())
                    conIva = QStringLiteral("1");
                db.CierraRecordset(otra);
            }
            QStringList cols{QStringLiteral("IDLISTA"), QStringLiteral("NOMBRE"), QStringLiteral("TIPOLISTA"),
                             QStringLiteral("ConIVA")};
            QStringList vals{literalCodigo4(f.codigo), Q(f.nombre), Q(tipo), conIva};
            // Appends without looking for the name, so each column may be added only once through
            // it. Replacing a value is left to ponColumna.
            auto agrega = [&](const QString& c, const QString& v) {
                cols << c;
                vals << v;
            };
            if (tipo == QLatin1String("V")) {
                agrega(QStringLiteral("ModificaPrecios"), Q(QStringLiteral("0123")));
                // The sale list prices the item from its cost, as the item has it.
                agrega(QStringLiteral("COSTO"), a.costo.trimmed().isEmpty() ? QStringLiteral("NULL") : numero(a.costo));
            }
            agrega(QStringLiteral("IDARTICULO"), Q(a.articulo25));
            // A sale row the window completed (its sale class from a real
            // price) gives its prices; otherwise the item's.
            for (int i = 0; i < 8; ++i) {
                const QString& deFila = f.precios[size_t(i)];
                // Decided class by class. With "120" and an empty text in the sale row, and "100"
                // and "90" in the item, PRECIO1 gets 120 and PRECIO2 gets 90. A purchase row takes
                // all eight from the item.
                const bool propio = tipo == QLatin1String("V") && !deFila.trimmed().isEmpty();
                agrega(QStringLiteral("PRECIO%1").arg(i + 1), numero(propio ? deFila : a.precios[size_t(i)]));
            }
            // A blank policy leaves the column out altogether, so the table's default applies,
            // while the blank codes and texts below are written as NULL.
            if (!a.politica.trimmed().isEmpty())
                agrega(QStringLiteral("POLITICAPRECIOS"), literalCodigo4(a.politica));
            agrega(QStringLiteral("CUENTAPROVEEDOR"), textoONull(a.cuentaProveedor));
            agrega(QStringLiteral("DESCRIPCIONARTICULO"), textoONull(a.descripcion));
            agrega(QStringLiteral("RUBRO"), literalCodigo4(a.rubro));
            agrega(QStringLiteral("TIPO"), literalCodigo4(a.tipo));
            agrega(QStringLiteral("IDUNIDAD"), literalCodigo4(a.unidad));
            agrega(QStringLiteral("DESDETRIGGER"), QStringLiteral("0"));
            agrega(QStringLiteral("UTILIDAD"), numero(a.utilidad));
            for (int i = 0; i < 9; ++i)
                agrega(QStringLiteral("DTO%1").arg(i + 1), numero(a.dtos[size_t(i)]));
            for (int i = 0; i < 3; ++i)
                agrega(QStringLiteral("REC%1").arg(i + 1), numero(a.recs[size_t(i)]));
            agrega(QStringLiteral("IDARTICULOPROVEEDOR"),
                   a.codigoProveedor.trimmed().isEmpty() ? QStringLiteral("NULL")
                                                         : Q(Utilidades::FormateaCodigo(a.codigoProveedor.trimmed(), 25)));
            if (tipo == QLatin1String("V")) {
                // The texts the prices were written from, not their literals.
                std::array<QString, 8> precios;
                for (int i = 0; i < 8; ++i)
                    precios[size_t(i)] =
                        f.precios[size_t(i)].trimmed().isEmpty() ? a.precios[size_t(i)] : f.precios[size_t(i)];
                // A blank cost is passed as no cost, so the NULL written above for COSTO is kept
                // instead of turning into a zero.
                const std::optional<Currency> costo =
                    a.costo.trimmed().isEmpty() ? std::nullopt : std::optional<Currency>(aCur(a.costo));
                // Runs last because it overwrites columns already in the row, and the item's
                // UTILIDAD serves only as the fallback mark-up. A column added with agrega after
                // this point could be named twice.
                filaVentaNueva(db, f.codigo, costo, precios, aCur(a.utilidad), a.reglas, cols, vals);
            }
            s << QStringLiteral("INSERT INTO V_MA_PRECIOS (") + cols.join(QLatin1Char(','))
                     + QStringLiteral(") VALUES (") + vals.join(QLatin1Char(',')) + QLatin1Char(')');
        }
    };
    // Purchase statements come before sale ones in the returned list, each group in the order of
    // its rows.
    recorre(compras, QStringLiteral("C"));
    recorre(ventas, QStringLiteral("V"));
    return s;
}

// Returns the message for the first blank field, checked in the order account, supplier's code,
// cost, or an empty text when all three are filled in. Only blanks are detected; whether the cost
// is a number is not checked. acento changes nothing but the spelling of the second message.
QString FaltaDatoNuevaLista(const QString& cuenta, const QString& codigo, const QString& costo, bool acento)
{
    if (cuenta.trimmed().isEmpty())
        return QStringLiteral("Debe informar la cuenta del proveedor!");
    if (codigo.trimmed().isEmpty())
        return acento ? QStringLiteral("Debe informar el c\u00f3digo de articulo del proveedor!")
                      : QStringLiteral("Debe informar el Codigo de articulo del proveedor!");
    if (costo.trimmed().isEmpty())
        return QStringLiteral("Debe informar el costo del producto!");
    return QString();
}

// Packs description and code into one text, with 100 spaces between them to push the code away
// from the visible description. CodigoDeEntrada is its counterpart and must change along with it.
QString EntradaMoneda(const QString& descripcion, const QString& codigo)
{
    return descripcion.trimmed() + QString(100, QLatin1Char(' ')) + codigo.trimmed();
}

QString CodigoDeEntrada(const QString& entrada)
{
    // Takes the last five characters and trims the padding: an entry ending in the code "1" gives
    // four spaces and "1", hence "1". Codes of up to five characters come back whole, and a blank
    // code comes back empty because the padding fills all five places.
    return entrada.right(5).trimmed();
}

}  // namespace ListasPrecios
