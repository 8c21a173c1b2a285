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
    rs.Open(QStringLiteral("SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE IDARTICULO = ") + DB_Dll::Comillas(articulo)
                + QStringLiteral(" AND TIPOLISTA = 'V' and idlista =") + DB_Dll::Comillas(lista),
            &cn, 2, 3);
    const bool nueva = rs.EOF_();
    if (nueva)
        rs.AddNew();
    rs.Fields(QStringLiteral("idLista")).setValue(lista);
    for (const auto& [columna, valor] : columnas)
        rs.Fields(columna).setValue(valor);
    if (nueva)
        for (const auto& [columna, valor] : siNueva)
            rs.Fields(columna).setValue(valor);
    rs.Fields(QStringLiteral("desdetrigger")).setValue(0);
    rs.Fields(QStringLiteral("TipoLista")).setValue(QStringLiteral("V"));
    rs.Fields(QStringLiteral("Usuario")).setValue(ModGlobal::gUsuarioLogeado);
    rs.Update();
}

void GrabaPrecioBorrador(AdoConnection& cn, const QString& articulo, const QString& lista, const PrecioBorrador& p)
{
    GrabaBorradorVenta(cn, articulo, lista,
                       {{QStringLiteral("Nombre"), p.nombre.isEmpty() ? NombreListaVenta(lista) : p.nombre},
                        {QStringLiteral("IdArticulo"), articulo},
                        {p.columna, p.precio.toDouble()},
                        {QStringLiteral("Utilidad"), p.utilidad ? QVariant(p.utilidad->toDouble()) : QVariant()}},
                       {{QStringLiteral("FhOfertaDesde"), p.desde},
                        {QStringLiteral("FhOfertaHasta"), p.hasta},
                        {QStringLiteral("DescripcionArticulo"), p.descripcion}});
}

}  // namespace RT_ARTICULOS
