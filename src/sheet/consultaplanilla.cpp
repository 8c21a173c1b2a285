/*
 * Maps a control's tag to its look-up through a fixed table, and to the table searched while
 * typing through a short exception list. Both results depend on the tag alone.
 */
#include "sheet/consultaplanilla.h"

namespace ConsultaPlanilla {

std::optional<Fuente> FuenteDe(const QString& tag)
{
    // Rows with arbol set hold a full statement, the others a bare name, so whoever uses
    // Fuente::sql must accept both forms.
    static const struct {
        const char* tag;
        const char* sql;
        const char* campo;
        bool arbol;
    } kFuentes[] = {
        {"tarmeno", "v_tarmeno", "idarticulo", false},
        {"tarmenodes", "v_tarmeno", "descripcion", false},
        {"v_ta_rubros", "v_ta_rubros", "idrubro", false},
        {"v_ta_UNIDAD", "v_ta_unidad", "idUnidad", false},
        {"v_ta_tipoarticulo", "v_ta_tipoarticulo", "idtipo", false},
        {"vt_proveedores", "vt_proveedores", "codigo", false},
        {"v_ta_Familias", "SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS order by idfamilia", "IDFAMILIA", true},
        {"Proveedores", "vt_proveedores", "codigo", false},
        {"UnidadMedida", "V_TA_UNIDAD", "IdUnidad", false},
        {"Rubros", "V_TA_RUBROS", "IdRubro", false},
        {"Tipos", "V_TA_TIPOARTICULO", "IdTipo", false},
        {"Marcas", "V_TA_TIPOARTICULO", "IdTipo", false},
        {"Familias", "SELECT IDFAMILIA,DESCRIPCION FROM V_TA_FAMILIAS ORDER BY IDFAMILIA", "IdFamilia", true},
        {"Percepciones", "V_TA_PERCEPCION", "IdPercepcion", false},
        {"Monedas", "TA_MONEDAS", "codigo", false},
        {"CuentasContables", "MA_CUENTAS", "codigo", false},
    };
    // The first match wins, so a new tag differing only in case from an earlier row would never be
    // reached.
    for (const auto& f : kFuentes)
        if (tag.compare(QLatin1String(f.tag), Qt::CaseInsensitive) == 0)
            return Fuente{QString::fromLatin1(f.sql), QString::fromLatin1(f.campo), f.arbol};
    return std::nullopt;
}

QString TablaBusqueda(const QString& tag)
{
    for (const char* t : {"Tarmeno", "Tarmenodes"})
        if (tag.compare(QLatin1String(t), Qt::CaseInsensitive) == 0)
            return QStringLiteral("v_tarmeno");
    // An unknown or empty tag comes back unchanged, where FuenteDe would give none.
    return tag;
}

}  // namespace ConsultaPlanilla
