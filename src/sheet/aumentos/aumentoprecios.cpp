/*
 * Applies a percentage or a margin to one sale list, to a list linked to it, or to a cost
 * component of the items. The constructor settles the mode and the selection; Ejecuta then stores
 * the selection as work rows, reads and computes the new values, writes them, and queues the same
 * rows for the other databases, in one transaction. Prevee shares the reading and computing but
 * keeps nothing in the database. The run key set at the start ties the steps together, since the
 * work table is read and written by it, and rows marked invalid or rejected stay in memory but are
 * skipped by the writers.
 */
#include "sheet/aumentos/aumentoprecios.h"

#include <QElapsedTimer>
#include <QRandomGenerator>
#include <algorithm>
#include <map>
#include <unordered_set>

#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "data/transaccion.h"
#include "platform/columnabit.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "pricing/costoventas.h"
#include "replication/borradorventa.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "sheet/aumentos/margenes.h"
#include "sheet/aumentos/recalculacosto.h"

using namespace Qt::StringLiterals;

namespace modAplicarAumento {

namespace {

const QString kTrabajo = u"AUX_AUMENTO_PRECIOS"_s;

QString condicionLista(const QString& idLista)
{
    return u" AND TIPOLISTA = 'V' AND IDLISTA = "_s + DB_Dll::Comillas(idLista);
}

// Any text other than SI in upper or lower case counts as no, including an empty setting.
bool si(const QString& clave)
{
    return ModGlobal::Cfg(clave).compare(u"SI"_s, Qt::CaseInsensitive) == 0;
}

}  // namespace

AjustesAumento AjustesAumento::lee()
{
    AjustesAumento a;
    // Held within 0 to 4 because it is used as a rounding position: a setting of 7 gives 4 and a
    // setting of -1 gives 0.
    a.decimales = std::clamp(int(Utilidades::TextoALng(ModGlobal::Cfg(u"CantidadDecimalesArticulos"_s))), 0, 4);
    // Trimmed because the text is joined to "precio" to form a column name; a stray blank would
    // name a column that does not exist.
    a.claseVenta = ModGlobal::Cfg(u"ClasePrecioVenta"_s).trimmed();
    a.retail = si(u"RETAIL"_s);
    a.borrador = si(u"PreciosArticulosPorBorrador"_s);
    a.maestroConIva = si(u"MaestroArticuloConIva"_s);
    a.clase2ConIva = si(u"Clase2ConIva"_s);
    a.condIvaEmpresa = ModGlobal::gCondIvaEmpresa;
    return a;
}

// One row of the main set with what its item and its source row say.
struct AumentoPrecios::Fila {
    // The key the final UPDATE matches on: the V_TARMENO row in cost mode, the destination list's
    // V_MA_PRECIOS row otherwise.
    qint64 id = 0;
    QString articulo;          // as stored
    bool valida = false;       // the item exists and is not suspended
    // In the sale-list modes costo comes from the source list row and costoArticulo from the item
    // itself, so the two can differ. In cost mode costo is the item's and costoArticulo stays
    // unset.
    Currency costo, utilidad, precio, costoArticulo;
    bool conIva = false;
    IvaArticulo iva;
    Currency nuevo, nuevaUtilidad;
    Currency costoNuevo;       // the cost a live sale row stores beside them
    // While false, the work row carries a NULL mark-up, which the cost UPDATE takes as "keep the
    // stored one".
    bool conUtilidad = false;
    // Set while reading when the price comes out at 0 or below, and again by escribeCosto when the
    // cost chain refuses the item. It must be final before insertaTrabajo runs, which leaves such
    // rows out.
    bool rechazada = false;
    RT_ARTICULOS::PrecioBorrador borrador;   // what a draft run leaves for review
    CamposMapa campos;         // the item row (cost mode with the chain)
};

AumentoPrecios::AumentoPrecios(const Pedido& pedido, const AjustesAumento& ajustes) : pedido_(pedido), a_(ajustes)
{
    P = Currency::fromDouble(pedido.porcentaje);
    for (const char* c : {"P01", "P02", "P03"})
        if (pedido.lista.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) {
            // The last digit picks the column: "P02" gives "Precio2". Any other text is taken as a
            // sale list id, and in cost mode both list members stay empty.
            modoCosto = true;
            componente = u"Precio"_s + pedido.lista.right(1);
        }
    columnaVenta = u"precio"_s + a_.claseVenta;
    if (!modoCosto) {
        const QString l = pedido.lista.trimmed(), d = pedido.listaDestino.trimmed();
        // Without a destination the list changes itself: it becomes listaDestino and listaOrigen
        // stays empty. With one, the requested list is only the source. Later code tells linked
        // runs apart by listaOrigen not being empty.
        listaDestino = Utilidades::FormateaCodigo(d.isEmpty() ? l : d, 4);
        if (!d.isEmpty())
            listaOrigen = Utilidades::FormateaCodigo(l, 4);
    }
    // the selection in code order, each code once
    if (!pedido.articulos.trimmed().isEmpty())
        for (const QString& c : pedido.articulos.split(u',')) {
            // Blank pieces are dropped, so "A,,B" gives two codes.
            const QString t = c.trimmed();
            if (!t.isEmpty())
                codigos_ << Utilidades::FormateaCodigo(t, 25);
        }
    // Sorting must come first, as std::unique removes only neighbouring duplicates. Both work on
    // the formatted codes, so two spellings that format alike count once. The resulting place of a
    // code becomes its IDFILA and sets the reading order.
    std::sort(codigos_.begin(), codigos_.end());
    codigos_.erase(std::unique(codigos_.begin(), codigos_.end()), codigos_.end());
}

// Both settings are needed; drafts without retail still mean a live run. The answer steers the
// computing, the writer and what is replicated, so it has to stay the same throughout a run.
bool AumentoPrecios::porBorrador() const { return a_.retail && a_.borrador; }

// The number form for the pricing functions; column names are built from the text. Text that is
// not a number gives 0.
int AumentoPrecios::claseVenta() const { return a_.claseVenta.toInt(); }

Precios::ValoresFila AumentoPrecios::valoresTrabajo() const
{
    // These are SQL fragments, not values. They rely on the alias A that escribeVenta gives the
    // work table, and on conIvaDestino_, which leeFilas sets; called before the read, the VAT kind
    // would be left over or false.
    return {u"A.COSTO"_s, u"A.PRECIO"_s, u"A.UTILIDAD"_s, conIvaDestino_ ? u"1"_s : u"0"_s};
}

// Uses only what the constructor received, so it can be asked before a run. The codes are shown as
// passed in, before sorting and removal of duplicates, and that line is blank when the run covers
// every item.
QString AumentoPrecios::Pregunta() const
{
    return (pedido_.sobreMarkup ? u"Esta por asignar el Margen de utilidad en "_s
                                : u"Esta por aplicar una variación del "_s)
         + Utilidades::ValorCampoTexto(P.toDouble()) + u"% a todos los artículos con la siguiente condición:"_s
         + u"\r\nArtículos: "_s + pedido_.articulos + u"\r\n¿Confirma?"_s;
}

QString AumentoPrecios::MensajeRechazos() const
{
    if (rechazos.empty())
        return {};
    QString m = u"No se modificaron estos articulos porque su precio de venta quedaria en 0 o menos:"_s;
    // Keeps the message to a readable length: with 23 rejections, 20 are named and the last line
    // says "y 3 mas".
    const size_t tope = 20;
    for (size_t i = 0; i < rechazos.size() && i < tope; ++i)
        m += u"\r\n"_s + rechazos[i].articulo
           + (rechazos[i].lista.isEmpty() ? QString() : u" - lista "_s + rechazos[i].lista);
    if (rechazos.size() > tope)
        m += u"\r\ny "_s + QString::number(rechazos.size() - tope) + u" mas"_s;
    return m;
}

QString AumentoPrecios::seleccion(const QString& columna) const
{
    // No selection means every item, so the condition comes back empty and the caller must leave
    // out its WHERE or AND with it.
    if (codigos_.isEmpty())
        return {};
    // Reads the stored selection, so it matches nothing unless insertaSeleccion has run under the
    // current key and its SEL rows are still there.
    return columna + u" IN (SELECT IDARTICULO FROM AUX_AUMENTO_PRECIOS WHERE CLAVE = "_s + clave_
         + u" AND TABLA = 'SEL')"_s;
}

void AumentoPrecios::insertaSeleccion()
{
    // Borrows the row type just to carry the codes through insertaTrabajo. An empty selection
    // produces no statement.
    std::vector<Fila> filas(size_t(codigos_.size()));
    for (int i = 0; i < codigos_.size(); ++i)
        filas[size_t(i)].articulo = codigos_[i];
    insertaTrabajo(u"SEL"_s, filas);
}

void AumentoPrecios::insertaTrabajo(const QString& tabla, const std::vector<Fila>& filas)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    const QString cabeza =
        u"INSERT INTO AUX_AUMENTO_PRECIOS (CLAVE, TABLA, IDFILA, IDARTICULO, PRECIO, UTILIDAD, COSTO) VALUES "_s;
    const QString fijo = u"("_s + clave_ + u", "_s + DB_Dll::Comillas(tabla) + u", "_s;
    const bool seleccion = tabla == u"SEL"_s, venta = tabla == u"V_MA_PRECIOS"_s;
    // Rows go in groups under one INSERT: 1,200 rows make statements of 500, 500 and 200.
    constexpr int kPorSentencia = 500;
    QString sql;
    int enSentencia = 0;
    qint64 orden = 0;
    for (const Fila& f : filas) {
        // Selection rows skip this test because they are built with valida false and would
        // otherwise all be dropped.
        if (!seleccion && (!f.valida || f.rechazada))
            continue;
        if (enSentencia == 0) {
            // resize(0) keeps the buffer for the next group, where clear() would release it. The
            // 64 below is a per-row size estimate, not a limit; the string still grows past it.
            sql.resize(0);
            sql.reserve(cabeza.size() + kPorSentencia * (fijo.size() + 64));
            sql += cabeza;
        } else {
            sql += u", "_s;
        }
        // a selected code by its place in the selection, or a changed row
        // by its key with its new values
        sql += fijo;
        if (seleccion) {
            // Numbered from 1 in code order; leeFilas sorts on this column to read the items in
            // the same order.
            sql += QString::number(++orden);
            sql += u", "_s;
            sql += DB_Dll::Comillas(f.articulo);
            sql += u", NULL, NULL, NULL)"_s;
        } else {
            sql += QString::number(f.id);
            sql += u", NULL, "_s;
            sql += f.nuevo.toString();
            sql += u", "_s;
            sql += f.conUtilidad ? f.nuevaUtilidad.toString() : u"NULL"_s;
            sql += u", "_s;
            // A draft run also uses the V_MA_PRECIOS tag, but its costoNuevo was not computed and
            // holds the default. That does no harm there, since escribeBorradores reads back just
            // the IDFILA of these rows.
            sql += venta ? f.costoNuevo.toString() : u"NULL"_s;
            sql += u')';
        }
        if (++enSentencia == kPorSentencia) {
            cn.Execute(sql);
            enSentencia = 0;
        }
    }
    // Sends the last, incomplete group; after exactly 500 rows, or none, there is nothing left to
    // send.
    if (enSentencia > 0)
        cn.Execute(sql);
}

// Expects the selection to be stored already. Returns invalid and rejected rows too, flagged, and
// adds the rejected ones to rechazos, so callers must test both flags before using a row.
std::vector<AumentoPrecios::Fila> AumentoPrecios::leeFilas(Avance* avance)
{
    QString sql;
    // The sale-list modes leave this empty because they join the selection instead of filtering by
    // it.
    const QString sel = modoCosto ? seleccion(u"T.IDARTICULO"_s) : QString();
    const bool borradorVenta = !modoCosto && porBorrador();
    // a live run stores each row as the pricing core builds it, with its
    // list's VAT kind
    const Precios::ReglasCosto reglasVenta = Precios::ReglasDe(false, Currency());
    if (!modoCosto)
        conIvaDestino_ = Precios::ConIvaDeLista(ModGlobal::gDB(), listaDestino);
    if (modoCosto) {
        // The full item row is read because a live retail run hands its fields to the cost chain.
        sql = u"SELECT T.* FROM V_TARMENO T"_s + (sel.isEmpty() ? QString() : u" WHERE "_s + sel)
            + u" ORDER BY T.IDARTICULO"_s;
    } else {
        // P is the row to change and O the row its price comes from; O.precioN is renamed so that
        // the code below does not depend on the price class.
        sql = u"SELECT P.ID, P.IDARTICULO, T.ID AS T_ID, T.SUSPENDIDO AS T_SUSPENDIDO, T.TASAIVA AS T_TASAIVA, "
              "T.EXENTO AS T_EXENTO, T.COSTO AS T_COSTO, O.COSTO, O.UTILIDAD, O.CONIVA, O."_s
            + columnaVenta + u" AS PRECIOVENTA"_s;
        // a draft row made new takes the destination row's offer dates
        if (borradorVenta)
            sql += u", P.FHOFERTADESDE AS B_DESDE, P.FHOFERTAHASTA AS B_HASTA, "
                   "P.DESCRIPCIONARTICULO AS B_DESCRIPCION"_s;
        // the selected codes drive the read, in their order
        sql += codigos_.isEmpty()
                   ? u" FROM V_MA_PRECIOS P"_s
                   : u" FROM AUX_AUMENTO_PRECIOS S INNER JOIN V_MA_PRECIOS P ON P.IDARTICULO = S.IDARTICULO"_s;
        // Unlinked, O is P itself, so the one SELECT serves both cases. Linked, the inner join
        // leaves out destination rows whose item is not in the source list. The item is a LEFT
        // JOIN, so a list row without an item still arrives and is marked invalid below. O.ID
        // comes last in the order so that "the first" of two source rows is a fixed one.
        sql += u" INNER JOIN V_MA_PRECIOS O ON "_s
             + (listaOrigen.isEmpty() ? u"O.ID = P.ID"_s
                                      : u"O.IDARTICULO = P.IDARTICULO AND O.TIPOLISTA = 'V' AND O.IDLISTA = "_s
                                            + DB_Dll::Comillas(listaOrigen))
             + u" LEFT JOIN V_TARMENO T ON T.IDARTICULO = P.IDARTICULO WHERE P.IDLISTA = "_s
             + DB_Dll::Comillas(listaDestino) + u" AND P.TIPOLISTA = 'V'"_s
             + (codigos_.isEmpty() ? u" ORDER BY P.IDARTICULO, P.ID"_s
                                   : u" AND S.CLAVE = "_s + clave_ + u" AND S.TABLA = 'SEL' ORDER BY S.IDFILA, P.ID"_s)
             + (listaOrigen.isEmpty() ? QString() : u", O.ID"_s);
    }
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(sql, nullptr, &rs);
    std::vector<Fila> filas;
    if (!rs.isOpen())
        return filas;
    const long total = rs.RecordCount();
    filas.reserve(size_t(total));
    const double p = P.toDouble();
    const QString claseVenta = u"PRECIO"_s + a_.claseVenta;
    // Whether the component is taken as VAT-included when its margin is worked out. Retail rules
    // it out whatever the two settings say.
    const bool ivaCosto = (a_.maestroConIva || (componente.compare(u"Precio2"_s, Qt::CaseInsensitive) == 0 && a_.clase2ConIva))
                       && !a_.retail && a_.condIvaEmpresa != 5;
    // True when the component being raised is also the item's sale price: with price class "1",
    // list "P01" gives "Precio1", which matches "PRECIO1" regardless of case. Only then does cost
    // mode touch the mark-up or reject a price here.
    const bool utilidadCosto = componente.compare(claseVenta, Qt::CaseInsensitive) == 0;
    // the columns by position, found once
    auto columna = [&rs](const QString& nombre) {
        for (int i = 0; i < rs.fieldCount(); ++i)
            if (rs.Fields(i).Name.compare(nombre, Qt::CaseInsensitive) == 0)
                return i;
        // A column the current SELECT lacks gives -1, which valor turns into an empty value. This
        // lets both modes look up one common set of positions.
        return -1;
    };
    auto valor = [&rs](int i) { return i < 0 ? QVariant() : rs.value(i); };
    auto importe = [&](int i) { return Utilidades::ValorACur(valor(i)); };
    const int cId = columna(u"ID"_s), cArticulo = columna(u"IDARTICULO"_s), cCosto = columna(u"COSTO"_s),
              cUtilidad = columna(u"UTILIDAD"_s), cPrecio = columna(modoCosto ? componente : u"PRECIOVENTA"_s),
              cSuspendido = columna(modoCosto ? u"SUSPENDIDO"_s : u"T_SUSPENDIDO"_s),
              cTasa = columna(modoCosto ? u"TASAIVA"_s : u"T_TASAIVA"_s),
              cExento = columna(modoCosto ? u"EXENTO"_s : u"T_EXENTO"_s), cItem = columna(u"T_ID"_s),
              cConIva = columna(u"CONIVA"_s), cCostoItem = columna(u"T_COSTO"_s), cDesde = columna(u"B_DESDE"_s),
              cHasta = columna(u"B_HASTA"_s), cDescripcion = columna(u"B_DESCRIPCION"_s);
    std::unordered_set<qint64> leidas;
    QElapsedTimer reloj;
    reloj.start();
    // Starting below zero makes the first row draw at once.
    double ultimo = -1;
    long n = 0;
    if (avance)
        avance->Muestra(true);
    for (; !rs.EOF_(); rs.MoveNext()) {
        // Counted before duplicates are skipped, so that n still reaches total on the last row.
        ++n;
        const double avanzado = double(n) * 100.0 / double(total);
        // Redrawn at each further percent, after 100 ms, or on the last row. A cancel is noticed
        // just at these moments; with 10,000 quick rows that is about once per 100 rows.
        if (avance && (n == total || avanzado - ultimo >= 1.0 || reloj.elapsed() >= 100)) {
            avance->Dibuja(avanzado, u" Leidos: "_s + QString::number(n) + u" DE "_s + QString::number(total)
                                         + u" Avance: "_s);
            ultimo = avanzado;
            reloj.restart();
            if (avance->Cancelado())
                throw AumentoCancelado{};
        }
        Fila f;
        f.id = valor(cId).toLongLong();
        // an item with two rows in the origin list: its first one
        if (!listaOrigen.isEmpty() && !leidas.insert(f.id).second)
            continue;
        f.articulo = Utilidades::ValorCampoTexto(valor(cArticulo));
        f.costo = importe(cCosto);
        f.utilidad = importe(cUtilidad);
        f.precio = importe(cPrecio);
        // a source row that an earlier run of the series will have changed
        if (previstos_ && !modoCosto) {
            // Forecasts are kept by item and list, and the price to look up is that of the list
            // being read from, not the one being written.
            const QString fuente = listaOrigen.isEmpty() ? listaDestino : listaOrigen;
            // Inside this block p is the forecast and hides the percentage of the same name. Its
            // price and mark-up replace those read; the cost stays as read.
            if (const PrecioPrevisto* p = previstos_->busca(f.articulo, fuente)) {
                f.precio = p->precio;
                f.utilidad = p->utilidad;
            }
        }
        f.iva = {importe(cTasa), Vb::ValorBit(valor(cExento))};
        if (modoCosto) {
            f.valida = !Vb::ValorBit(valor(cSuspendido));
            f.nuevo = DosDecimales(AplicaVariacion(f.precio, p));
            // A cost draft takes nothing but the new component value, so no mark-up is worked out
            // for it.
            if (utilidadCosto && !porBorrador()) {
                f.conUtilidad = true;
                f.nuevaUtilidad = Margen(f.iva, f.costo, f.utilidad, f.nuevo, true, ivaCosto);
            }
            // A component that is not the sale price may come out at 0 without being rejected on
            // this line.
            f.rechazada = utilidadCosto && f.nuevo <= Currency();
            if (a_.retail && !porBorrador())
                Recosteo::CamposDeFila(rs, f.campos);
        } else {
            // A null T_ID means the LEFT JOIN found no item for the list row.
            f.valida = !valor(cItem).isNull() && !Vb::ValorBit(valor(cSuspendido));
            f.conIva = Vb::ValorBit(valor(cConIva));
            f.costoArticulo = importe(cCostoItem);
            // margins on the item's cost as it stands now: the list row's
            // copy may be older than a cost changed since
            const Currency costoActual = valor(cCostoItem).isNull() ? f.costo : f.costoArticulo;
            f.conUtilidad = true;
            if (borradorVenta) {
                if (pedido_.sobreMarkup) {
                    Currency u;
                    // P goes in as the mark-up itself, where the live branch below passes the
                    // stored mark-up and the percentage. The output u is not needed: the mark-up
                    // kept is P rounded, so 30.126 at 2 decimals becomes 30.13.
                    f.nuevo = DosDecimales(AjustaMargen(f.iva, f.costoArticulo, f.precio, P, f.conIva, 0, u));
                    f.nuevaUtilidad = P.round(a_.decimales);
                } else {
                    f.nuevo = DosDecimales(AplicaVariacion(f.precio, p));
                    // Goes no further than the work row: for a plain raise the draft's own mark-up
                    // is left unset below.
                    f.nuevaUtilidad =
                        Margen(f.iva, f.costoArticulo, f.utilidad, f.nuevo, true, f.conIva).round(a_.decimales);
                }
                // The draft carries what the run changes: the new price, and
                // the mark-up where the run assigns it.  No cost: applied, the
                // price goes over the item's cost as stored then.
                f.borrador.columna = columnaVenta;
                f.borrador.precio = f.nuevo;
                if (pedido_.sobreMarkup)
                    f.borrador.utilidad = f.nuevaUtilidad;
                // The dates and description come from the destination row P, not from the source
                // list.
                f.borrador.desde = valor(cDesde);
                f.borrador.hasta = valor(cHasta);
                f.borrador.descripcion = valor(cDescripcion);
            } else if (pedido_.sobreMarkup) {
                f.nuevo = DosDecimales(
                    AjustaMargen(f.iva, costoActual, f.precio, f.utilidad, f.conIva, p, f.nuevaUtilidad));
            } else {
                f.nuevo = DosDecimales(AplicaVariacion(f.precio, p));
                // linked: the margin of the origin's own price
                const Currency base = listaOrigen.isEmpty() ? f.nuevo : f.precio;
                f.nuevaUtilidad = Margen(f.iva, costoActual, f.utilidad, base, true, f.conIva);
            }
            // The row as it is stored: the item's cost, the new price and
            // the mark-up that price gives over that cost.
            if (!borradorVenta) {
                // The rules are copied per row because the VAT data filled in next belong to the
                // item; the shared set, read once before the loop, must stay unchanged.
                Precios::ReglasCosto r = reglasVenta;
                r.datos.exento = f.iva.exento;
                r.datos.tasaIva = float(f.iva.tasa.toDouble());
                // An assigned mark-up (at the mark-up decimals) is kept where
                // its price agrees with it; a raised price gives its own
                // mark-up, worked out again.
                const Precios::FilaCosto fila = Precios::Fila(
                    listaDestino, conIvaDestino_, costoActual, f.nuevo, r,
                    pedido_.sobreMarkup ? Precios::RedondeaUtilidad(f.nuevaUtilidad, r) : Currency());
                f.costoNuevo = fila.costo;
                // Replaces the mark-up found in the branches above, so what a live run stores is
                // the one that agrees with the cost and price of the same row.
                f.nuevaUtilidad = fila.utilidad;
            }
            f.rechazada = f.nuevo <= Currency();
        }
        // Suspended or missing items are skipped silently; only a valid item with a refused price
        // is reported to the operator.
        if (f.valida && f.rechazada)
            rechazos.push_back({f.articulo.trimmed(), modoCosto ? QString() : listaDestino.trimmed(), f.nuevo});
        // The row is moved away here, so anything that reads f has to come before this line.
        filas.push_back(std::move(f));
    }
    return filas;
}

void AumentoPrecios::escribeVenta(const std::vector<Fila>& filas)
{
    // The work rows must be in place before the UPDATE, which joins on them by run key and row ID.
    // If no row was accepted, it matches nothing.
    insertaTrabajo(u"V_MA_PRECIOS"_s, filas);
    // every row of the run as the pricing core stores one, its values
    // taken from the work rows
    ModGlobal::gDB().gCnn().Execute(u"UPDATE V_MA_PRECIOS SET "_s
                                    + Precios::ListaAsignaciones(valoresTrabajo(), claseVenta())
                                    + u" FROM AUX_AUMENTO_PRECIOS A WHERE A.CLAVE = "_s + clave_
                                    + u" AND A.TABLA = 'V_MA_PRECIOS' AND A.IDFILA = V_MA_PRECIOS.ID"_s);
}

// Saves one draft per accepted row and leaves the live price alone; the list rows themselves just
// get their DESDETRIGGER mark reset, found through the work rows.
void AumentoPrecios::escribeBorradores(const std::vector<Fila>& filas)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    const QString nombre = RT_ARTICULOS::NombreListaVenta(listaDestino);
    for (const Fila& f : filas) {
        if (!f.valida || f.rechazada)
            continue;
        RT_ARTICULOS::PrecioBorrador b = f.borrador;
        b.nombre = nombre;
        RT_ARTICULOS::GrabaPrecioBorrador(cn, f.articulo, listaDestino, b);
    }
    insertaTrabajo(u"V_MA_PRECIOS"_s, filas);
    cn.Execute(u"UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0 WHERE ID IN (SELECT IDFILA FROM AUX_AUMENTO_PRECIOS "
               "WHERE CLAVE = "_s + clave_ + u" AND TABLA = 'V_MA_PRECIOS')"_s);
}

void AumentoPrecios::escribeCosto(std::vector<Fila>& filas)
{
    // Drafts need neither work rows nor an UPDATE. The recalculation may still refuse an item, and
    // that is added to the rejections.
    if (porBorrador()) {
        for (const Fila& f : filas) {
            if (!f.valida || f.rechazada)
                continue;
            if (const auto r = RecalculaBorradorCosto(f.articulo, componente, f.nuevo))
                rechazos.push_back(*r);
        }
        return;
    }
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    QStringList cadena;
    if (a_.retail) {
        // the sale lists of the items, read at once
        std::map<QString, std::vector<FilaVenta>> listas;
        {
            AdoRecordset rs;
            const QString sel = seleccion(u"IDARTICULO"_s);
            cn.Execute(u"SELECT * FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V'"_s
                           + (sel.isEmpty() ? QString() : u" AND "_s + sel) + u" ORDER BY IDARTICULO, IDLISTA"_s,
                       nullptr, &rs);
            for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
                FilaVenta v = FilaVenta::lee(rs);
                // The key is trimmed and in upper case; the lookup below has to build it the same
                // way or an item would seem to have no sale lists.
                listas[v.idArticulo.trimmed().toUpper()].push_back(std::move(v));
            }
        }
        const AjustesCosto ajustes = AjustesCosto::lee();
        // Taken once, so that all the items of the run carry the same moment.
        const QDateTime fecha = ModGlobal::FechaServidor();
        for (Fila& f : filas) {
            if (!f.valida || f.rechazada)
                continue;
            // An item in no sale list gets an empty vector here, not an error.
            const std::vector<FilaVenta>& l = listas[f.articulo.trimmed().toUpper()];
            // The new component has to be in the item's fields before the cost is calculated from
            // them.
            CambiaComponente(f.campos, componente, f.nuevo);
            const CostoNuevo c = CalculaCostoNuevo(f.campos, l, ajustes);
            if (c.rechazo) {
                // Marked before insertaTrabajo, so a refused item keeps its old component as well
                // as its old lists.
                f.rechazada = true;
                rechazos.push_back(*c.rechazo);
                continue;
            }
            // Held back until the component UPDATE has run, then executed in the order collected.
            cadena << SentenciasCostoDirecto(f.articulo, c, l, ajustes.respetarMkup, fecha, ModGlobal::gUsuarioLogeado);
        }
    }
    insertaTrabajo(u"V_TARMENO"_s, filas);
    // COALESCE keeps the stored mark-up where the work row has NULL, as when "P02" is raised while
    // the sale price is class 1.
    cn.Execute(u"UPDATE V_TARMENO SET "_s + componente
               + u" = A.PRECIO, UTILIDAD = COALESCE(A.UTILIDAD, V_TARMENO.UTILIDAD), DESDETRIGGER = 0 "
                 "FROM AUX_AUMENTO_PRECIOS A WHERE A.CLAVE = "_s
               + clave_ + u" AND A.TABLA = 'V_TARMENO' AND A.IDFILA = V_TARMENO.ID"_s);
    for (const QString& s : cadena)
        cn.Execute(s);
}

// Dropping two bits and adding 1 gives a number from 1 to 2^62: never 0 or negative, and within a
// signed 64-bit column. Being plain digits, it goes into the SQL without quotes. A random key
// keeps simultaneous runs apart in the shared work table.
void AumentoPrecios::nuevaClave() { clave_ = QString::number(qint64(QRandomGenerator::global()->generate64() >> 2) + 1); }

long AumentoPrecios::Prevee(Previstos& previstos, Avance* avance)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    nuevaClave();
    rechazos.clear();
    std::vector<Fila> filas;
    {
        // never confirmed: the selection's work rows go with it
        Transaccion tx(cn);
        previstos_ = &previstos;
        // Clears the pointer however the block is left, a cancel included; otherwise a later
        // Ejecuta could read prices from a forecast that no longer exists.
        struct Suelta {
            const Previstos*& p;
            ~Suelta() { p = nullptr; }
        } suelta{previstos_};
        insertaSeleccion();
        filas = leeFilas(avance);
    }
    // A forecast leaves no rejections behind; they are reported by the real run.
    rechazos.clear();
    long n = 0;
    for (const Fila& f : filas) {
        if (!f.valida || f.rechazada)
            continue;
        ++n;
        // Drafts do not change the live price that a later run in the series would read, so they
        // are counted but not noted.
        if (!modoCosto && !porBorrador())
            previstos.anota(f.articulo, listaDestino,
                            {f.nuevo, f.conUtilidad ? f.nuevaUtilidad : f.utilidad, f.costoNuevo});
    }
    return n;
}

void AumentoPrecios::Ejecuta(Avance* avance)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    // A fresh key per call, so a repeated run does not pick up work rows of an earlier one.
    nuevaClave();
    rechazos.clear();
    cambiadas = 0;
    std::vector<Fila> filas;
    // the rows go on to the other databases (into the window's batch when
    // one is open)
    ModGruposEmp::LoteCorrida lote;
    {
        Transaccion tx(cn);
        ModGruposEmp::TramoLote tramo(lote);
        insertaSeleccion();
        filas = leeFilas(avance);
        // the selected items another station deleted meanwhile: skipped,
        // and counted for the clerk
        ausentes = 0;
        if (!codigos_.isEmpty()) {
            AdoRecordset rs;
            // Has to run while the SEL rows still exist; the sale-list modes delete them right
            // after.
            cn.Execute(u"SELECT COUNT(*) FROM AUX_AUMENTO_PRECIOS S WHERE S.CLAVE = "_s + clave_
                           + u" AND S.TABLA = 'SEL' AND NOT EXISTS (SELECT 1 FROM V_TARMENO T WHERE T.IDARTICULO = "
                             "S.IDARTICULO)"_s,
                       nullptr, &rs);
            if (rs.isOpen() && !rs.EOF_())
                ausentes = int(Utilidades::ValorCampo(rs.value(0)).toLongLong());
        }
        // the selection is read: its rows go with the run's other writes
        if (!modoCosto && !codigos_.isEmpty())
            cn.Execute(u"DELETE FROM AUX_AUMENTO_PRECIOS WHERE CLAVE = "_s + clave_ + u" AND TABLA = 'SEL'"_s);
        // Cost mode still has its SEL rows at this point because escribeCosto reads the sale lists
        // through them.
        if (modoCosto)
            escribeCosto(filas);
        else if (porBorrador())
            escribeBorradores(filas);
        else
            escribeVenta(filas);
        // the pieces that carry the new rows to each target are committed
        // with them
        replica(lote, filas);
        // Saved before Confirmar so that changed rows and their pending pieces are committed or
        // undone together. The batch is told of the commit only once it has succeeded.
        lote.Guarda();
        tx.Confirmar();
        tramo.Confirmado();
    }
    // Counted after the commit, so a failed run leaves cambiadas at 0, and after escribeCosto,
    // which may have rejected more rows.
    for (const Fila& f : filas)
        if (f.valida && !f.rechazada)
            ++cambiadas;
    // the run is stored: what follows must not make a Retry run it twice
    try {
        // A failure here is swallowed, as the rows and their pieces are already committed. If the
        // delivery throws, the DELETE is skipped too. ProgramaTerminado is passed on, so its
        // handler must stay ahead of the general one.
        lote.Envia();
        cn.Execute(u"DELETE FROM AUX_AUMENTO_PRECIOS WHERE CLAVE = "_s + clave_);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
    }
}

void AumentoPrecios::replica(ModGruposEmp::LoteCorrida& lote, const std::vector<Fila>& filas)
{
    // This kind of run changed no row that this method sends.
    if (modoCosto && porBorrador())
        return;
    // The written rows, named by their keys, go as one batch to each
    // target: read there as the office holds them when the batch is
    // delivered.
    QStringList codigos;
    for (const Fila& f : filas)
        if (f.valida && !f.rechazada)
            codigos << f.articulo;
    // A list can hold two rows of one item, but the batch names rows by item and list, so one
    // entry covers both.
    codigos.removeDuplicates();
    for (const QString& c : codigos) {
        if (modoCosto) {
            // No columns are named, unlike the live sale rows below, which list the ones written.
            lote.Agrega(u"V_TARMENO"_s, {u"IDARTICULO"_s}, {c});
        } else {
            // a live run writes the row's cost, price, margin and VAT kind;
            // a draft run, the row's mark only (sent whole)
            AgregaFilaVenta(lote, c, listaDestino,
                            porBorrador() ? QStringList() : Precios::ColumnasFila(claseVenta()));
            if (porBorrador())
                lote.Agrega(u"V_MA_PRECIOS_BORRADOR"_s, ClavesFilaVenta(), {c, u"V"_s, listaDestino});
        }
    }
    if (modoCosto && a_.retail) {
        // the cost chain also rewrote every sale-list row of those items
        constexpr int kPorLectura = 500;
        // Keeps each IN list to 500 codes: 1,200 items take three reads. The rows are looked up
        // again because the loop above queued just the item rows.
        for (qsizetype i = 0; i < codigos.size(); i += kPorLectura) {
            QStringList en;
            for (const QString& c : codigos.mid(i, kPorLectura))
                en << DB_Dll::Comillas(c);
            AdoRecordset rs;
            ModGlobal::gDB().gCnn().Execute(u"SELECT IDARTICULO, IDLISTA FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                                            "IDARTICULO IN ("_s + en.join(u", "_s) + u") ORDER BY IDARTICULO, IDLISTA"_s,
                                            nullptr, &rs);
            for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
                AgregaFilaVenta(lote, Utilidades::ValorCampoTexto(rs.value(0)), Utilidades::ValorCampoTexto(rs.value(1)));
        }
    }
}

// The order matters: callers pass their values as item, "V", list, matched to these names by
// position.
QStringList ClavesFilaVenta() { return {u"IDARTICULO"_s, u"TIPOLISTA"_s, u"IDLISTA"_s}; }

void AgregaFilaVenta(ModGruposEmp::LoteCorrida& lote, const QString& articulo, const QString& idLista,
                     const QStringList& columnas)
{
    lote.Agrega(u"V_MA_PRECIOS"_s, ClavesFilaVenta(), {articulo, u"V"_s, idLista}, columnas);
}

}  // namespace modAplicarAumento
