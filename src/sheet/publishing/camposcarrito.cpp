/*
 * Builds the SQL text and web address for a shop cart from plain strings, and keeps no state.
 * DireccionWeb completes the server text, and its result can serve as the address both statement
 * builders put in front of the picture path. Obligatorio marks the two columns a field list has to
 * keep, but SentenciaCampos does not call it, so the caller must apply it.
 */
#include "sheet/publishing/camposcarrito.h"

namespace CamposCarrito {

QString DireccionWeb(const QString& servidor)
{
    if (servidor.isEmpty() || servidor.contains(QLatin1String("://")))
        return servidor;
    return QStringLiteral("http://") + servidor;
}

bool Obligatorio(const QString& campo)
{
    return campo.compare(QLatin1String("IDARTICULO"), Qt::CaseInsensitive) == 0
        || campo.compare(QLatin1String("DESCRIPCION"), Qt::CaseInsensitive) == 0;
}

QString SentenciaPorDefecto(const QString& direccion)
{
    // The outer join keeps items whose category is missing; items without a picture are left out.
    return QStringLiteral("SELECT dbo.V_TARMENO.IDARTICULO, dbo.V_TARMENO.DESCRIPCION, dbo.V_TA_Rubros.Descripcion AS "
                          "Rubro, ")
         + QStringLiteral(" dbo.V_TARMENO.PRECIO1 AS PRECIO, '") + direccion
         + QStringLiteral("/QueltaShopCart/' +   ltrim(dbo.V_TARMENO.IDARTICULO) + '.bmp' AS Imagen")
         + QStringLiteral(" FROM dbo.V_TARMENO LEFT OUTER JOIN")
         + QStringLiteral(" dbo.V_TA_Rubros ON dbo.V_TARMENO.IDRUBRO = dbo.V_TA_Rubros.IdRubro")
         + QStringLiteral(" Where (Not (dbo.V_TARMENO.Imagen Is Null)) ORDER BY dbo.V_TARMENO.IDARTICULO");
}

QString SentenciaCampos(const QStringList& campos, bool imagenes, const QString& direccion)
{
    QString lista = campos.isEmpty() ? QStringLiteral(" IDARTICULO,DESCRIPCION,PRECIO1,DESCRUBRO")
                                     : campos.join(QLatin1Char(','));
    // The picture column starts with its own comma because it follows the field list.
    if (imagenes)
        lista += QStringLiteral(",'") + direccion
               + QStringLiteral("/QueltaShopCart/' +  ltrim(IDARTICULO) + '.bmp' AS Imagen");
    return QStringLiteral("SELECT ") + lista + QStringLiteral(" FROM VT_TARMENO");
}

}  // namespace CamposCarrito
