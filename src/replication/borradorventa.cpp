/*
 * Stores a sale price as a draft by editing its row through a recordset. GrabaPrecioBorrador turns
 * a PrecioBorrador into ordered column lists, and GrabaBorradorVenta finds or adds the row and
 * writes them. The "*" at the start of Nombre is state kept in the row itself: one save sets it
 * and later saves must read it before they write.
 */
#include "replication/borradorventa.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"

namespace RT_ARTICULOS {

QString NombreListaVenta(const QString& lista)
{
    const QVariant nombre = ModGlobal::gDB().DatosTabla(
        QStringLiteral("V_MA_PRECIOSCAB"), lista, QStringLiteral("NOMBRE"), QStringLiteral("IDLISTA"), 8,
        QStringLiteral("IDLISTA=") + DB_Dll::Comillas(lista) + QStringLiteral(" AND TIPOLISTA='V'"), true, false);
    return Utilidades::ValorCampo(nombre).toString();
}

void GrabaBorradorVenta(AdoConnection& cn, const QString& articulo, const QString& lista,
                        const std::vector<std::pair<QString, QVariant>>& columnas,
                        const std::vector<std::pair<QString, QVariant>>& siNueva)
{
    AdoRecordset rs;
    // In ADO, 2 is a dynamic cursor and 3 an optimistic lock; an updatable recordset is needed for
    // AddNew and Update below.
    rs.Open(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + DB_Dll::Comillas(articulo)
                + QStringLiteral(" AND TIPOLISTA = 'V' and idlista =") + DB_Dll::Comillas(lista),
            &cn, 2, 3);
    const bool nueva = rs.EOF_();
    // Read before the loop below, which may overwrite Nombre.
    const bool marcada =
        !nueva && Utilidades::ValorCampo(rs.Fields(QStringLiteral("Nombre")).Value()).toString().startsWith(u'*');
    if (nueva)
        rs.AddNew();
    rs.Fields(QStringLiteral("idLista")).setValue(lista);
    for (const auto& [columna, valor] : columnas) {
        // A stored "*Lista 1" that receives "Lista 1" is written as "*Lista 1"; a name that
        // already has the mark does not get a second one.
        QVariant v = valor;
        if (marcada && columna.compare(QStringLiteral("Nombre"), Qt::CaseInsensitive) == 0
            && !v.toString().startsWith(u'*'))
            v = QString(u'*' + v.toString());
        rs.Fields(columna).setValue(v);
    }
    if (nueva)
        for (const auto& [columna, valor] : siNueva)
            rs.Fields(columna).setValue(valor);
    // Set after the caller's columns, so these three values win over any the caller passed under
    // the same names.
    rs.Fields(QStringLiteral("desdetrigger")).setValue(0);
    rs.Fields(QStringLiteral("TipoLista")).setValue(QStringLiteral("V"));
    rs.Fields(QStringLiteral("Usuario")).setValue(ModGlobal::gUsuarioLogeado);
    rs.Update();
}

void GrabaPrecioBorrador(AdoConnection& cn, const QString& articulo, const QString& lista, const PrecioBorrador& p)
{
    const QString nombre = p.nombre.isEmpty() ? NombreListaVenta(lista) : p.nombre;
    // A cost run is recognised by a non-empty `costo`: "Lista 1" then goes out as "*Lista 1".
    std::vector<std::pair<QString, QVariant>> columnas = {
        {QStringLiteral("Nombre"), p.costo.empty() ? nombre : QString(u'*' + nombre)},
        {QStringLiteral("IdArticulo"), articulo}};
    for (const auto& [columna, valor] : p.costo)
        columnas.push_back({columna, valor.toDouble()});
    // Without a price column neither the price nor Utilidad is named, so a pending draft keeps
    // both. With one, a missing mark-up is sent as a null value to empty the old one.
    if (!p.columna.isEmpty()) {
        columnas.push_back({p.columna, p.precio.toDouble()});
        columnas.push_back(
            {QStringLiteral("Utilidad"), p.utilidad ? QVariant(p.utilidad->toDouble()) : QVariant()});
    }
    GrabaBorradorVenta(cn, articulo, lista, columnas,
                       {{QStringLiteral("FhOfertaDesde"), p.desde},
                        {QStringLiteral("FhOfertaHasta"), p.hasta},
                        {QStringLiteral("DescripcionArticulo"), p.descripcion}});
}

}  // namespace RT_ARTICULOS
