/*
 * Carries one item's cost components into its sale prices, as drafts or directly. Both entry
 * points load the item with leeArticulo and get the new prices from CalculaCostoNuevo; one first
 * changes a component in memory, the other uses the stored ones. Reading and calculation come
 * before the transaction opens, so a rejected price returns before anything is written.
 */
#include "sheet/aumentos/recalculacosto.h"

#include <QCoreApplication>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "data/transaccion.h"
#include "platform/utilidades.h"
#include "replication/borradorventa.h"

using namespace Qt::StringLiterals;

namespace modAplicarAumento {

namespace {

struct Articulo {
    QString codigo;                // stored form
    CamposMapa campos;
    std::vector<FilaVenta> listas;
};

// Returns false only when the item is not found; an item without sale lists gives true and an
// empty `listas`. Rows are appended, so `a` must come in fresh.
bool leeArticulo(AdoConnection& cn, const QString& id, Articulo& a)
{
    a.codigo = Utilidades::FormateaCodigo(id.trimmed(), 25);
    if (!Recosteo::LeeArticulo(cn, a.codigo, a.campos))
        return false;
    // Window events are handled between the two reads, so other handlers may run before the lists
    // are loaded.
    QCoreApplication::processEvents();
    AdoRecordset rs;
    cn.Execute(u"SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO="_s + DB_Dll::Comillas(a.codigo)
                   + u" AND TIPOLISTA='V' ORDER BY IDLISTA"_s,
               nullptr, &rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        a.listas.push_back(FilaVenta::lee(rs));
    return true;
}

}  // namespace

std::optional<Rechazo> RecalculaBorradorCosto(const QString& IdArticulo, const QString& Componente,
                                              const Currency& NuevoValor)
{
    const AjustesCosto ajustes = AjustesCosto::lee();
    // An empty result means that nothing was rejected, not that drafts were written: this case and
    // a missing item return the same as a success.
    if (!ajustes.respetarMkup)
        return std::nullopt;
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    Articulo a;
    if (!leeArticulo(cn, IdArticulo, a))
        return std::nullopt;
    // The copy must be taken before CambiaComponente alters the fields, because BorradorCosto
    // needs both the old and the new state.
    const CamposMapa guardado = a.campos;
    CambiaComponente(a.campos, Componente, NuevoValor);
    const CostoNuevo c = CalculaCostoNuevo(a.campos, a.listas, ajustes);
    if (c.rechazo)
        return c.rechazo;
    Transaccion tx(cn);
    for (size_t i = 0; i < a.listas.size(); ++i) {
        const FilaVenta& f = a.listas[i];
        // c.precios is read by the position of the list in a.listas, so neither may be reordered
        // or filtered between the calculation and this loop.
        RT_ARTICULOS::PrecioBorrador b = BorradorCosto(guardado, a.campos, c, f, c.precios[i]);
        // a list the run leaves as it is gets no draft
        if (b.costo.empty() && b.columna.isEmpty())
            continue;
        const QString lista = Utilidades::FormateaCodigo(f.idLista.trimmed(), 4);
        b.nombre = RT_ARTICULOS::NombreListaVenta(lista);
        RT_ARTICULOS::GrabaPrecioBorrador(cn, f.idArticulo, lista, b);
    }
    tx.Confirmar();
    return std::nullopt;
}

std::optional<Rechazo> RecalculaPreciosCosto(const QString& IdArticulo)
{
    const AjustesCosto ajustes = AjustesCosto::lee();
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    Articulo a;
    if (!leeArticulo(cn, IdArticulo, a))
        return std::nullopt;
    const CostoNuevo c = CalculaCostoNuevo(a.campos, a.listas, ajustes);
    if (c.rechazo)
        return c.rechazo;
    // Here the markup setting does not end the call; it is passed on and shapes the statements.
    // They are all built before the transaction starts.
    const QStringList sentencias = SentenciasCostoDirecto(a.codigo, c, a.listas, ajustes.respetarMkup,
                                                          ModGlobal::FechaServidor(), ModGlobal::gUsuarioLogeado);
    Transaccion tx(cn);
    for (const QString& s : sentencias)
        cn.Execute(s);
    tx.Confirmar();
    return std::nullopt;
}

}  // namespace modAplicarAumento
