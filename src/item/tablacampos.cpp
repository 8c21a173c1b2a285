/*
 * Keeps the item window's control tables as function-local statics, together with the two searches
 * that work on them. Going from an item column to its control takes two steps: `indice` turns the
 * column into an index, and `elemento` turns the index into the row. Both take the table as an
 * argument, so they serve the item card's tables too. Each table is filled on its first call and
 * handed out as const, so references and row pointers last until static destruction at exit. An
 * index means nothing without its table: 54 is FhUltimoCosto here and CodigoArtProveedor in the
 * card.
 */
#include "item/tablacampos.h"

using namespace Qt::StringLiterals;

namespace TablaCampos {

// Indices run from 0 to 69 without a gap and in order, so here a row's position equals its index.
// A new row belongs at the end with the next number; inserting one in the middle breaks that match
// for the rows after it.
const std::vector<Campo>& txtFields()
{
    // Each row fills Campo as an aggregate, by member order: array, index, column, length, tag,
    // region, flags, tool tip, caption, text. A member added in the middle of Campo would shift
    // the values after it. Flags are bits joined with |: Bloqueado|Derecha is 1+2=3 and
    // Deshabilitado|Oculto is 4+8=12. Numbered columns do not follow the index: Dto9 is at 13,
    // Dto4 at 32 and Dto1 at 45, while precio1 is at 10 and precio3 at 55. Find such a field by
    // column, not by arithmetic.
    static const std::vector<Campo> t{
        {"txtFields", 0, "IdArticulo", 25, "V_Tarmeno", Region::Encabezado, 0, {}, {}, {}},
        {"txtFields", 1, "descripcion", 100, {}, Region::Encabezado, 0, {}, {}, {}},
        {"txtFields", 2, "CodigoBarra", 25, {}, Region::Barras, 0, {}, {}, {}},
        {"txtFields", 3, "IdRubro", 4, "v_ta_rubros", Region::General, 0, {}, {}, {}},
        {"txtFields", 4, "IdTipo", 4, "V_ta_tipoarticulo", Region::General, 0, {}, {}, {}},
        {"txtFields", 5, "PuntoPedido", 0, {}, Region::General, 0, {}, {}, {}},
        {"txtFields", 6, "CuentaProveedor", 15, "vt_proveedores", Region::General, 0, {}, {}, {}},
        {"txtFields", 7, "IdUnidad", 4, "V_ta_unidad", Region::General, 0, {}, {}, {}},
        {"txtFields", 8, "Costo", 0, {}, Region::Costo, Bloqueado|Derecha, {}, {}, {}},
        {"txtFields", 9, "Impuestos", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 10, "precio1", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 11, "precio2", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 12, "IdTarifaFlete", 0, "V_TA_TARIFAFLETE", Region::Costo, 0, {}, {}, {}},
        {"txtFields", 13, "Dto9", 0, {}, Region::Costo, Derecha, u"Dto 9"_s, {}, {}},
        {"txtFields", 14, "Dto8", 0, {}, Region::Costo, Derecha, u"Dto 8"_s, {}, {}},
        {"txtFields", 15, "PuntoMaximo", 0, {}, Region::General, 0, {}, {}, {}},
        {"txtFields", 16, "Notas", 0, {}, Region::Notas, MultiLinea, {}, {}, {}},
        {"txtFields", 17, "Dto7", 0, {}, Region::Costo, Derecha, u"Dto 7"_s, {}, {}},
        {"txtFields", 18, "TasaIVA", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 19, "RutaImagen", 100, {}, Region::Notas, 0, {}, {}, {}},
        {"txtFields", 20, "Observaciones", 0, "v_Tarmeno", Region::Costo, 0, {}, {}, {}},
        {"txtFields", 21, "CuentaContable", 15, "MA_CUENTAS", Region::Mas, 0, {}, {}, {}},
        {"txtFields", 22, "CuentaContableC", 15, "MA_CUENTAS", Region::Mas, 0, {}, {}, {}},
        {"txtFields", 23, "IdFamilia", 15, "V_TA_FAMILIAS", Region::General, 0, {}, {}, {}},
        {"txtFields", 24, "UD_CPRA", 4, "V_ta_unidad", Region::Mas, 0, {}, {}, {}},
        {"txtFields", 25, "UD_STOCK", 4, "V_ta_unidad", Region::Mas, 0, {}, {}, {}},
        {"txtFields", 26, "CodigoBarraDun", 25, {}, Region::Barras, 0, {}, {}, {}},
        {"txtFields", 27, "UD_Tte", 4, "V_ta_unidad", Region::Mas, 0, {}, {}, {}},
        {"txtFields", 28, "DescripAbrev", 100, {}, Region::General, 0, {}, {}, {}},
        {"txtFields", 29, "CostoInsumos", 4, {}, Region::Insumos, Derecha|Deshabilitado, {}, {}, {}},
        {"txtFields", 30, "Dto6", 0, {}, Region::Costo, Derecha, u"Dto 6"_s, {}, {}},
        {"txtFields", 31, "Dto5", 0, {}, Region::Costo, Derecha, u"Dto 5"_s, {}, {}},
        {"txtFields", 32, "Dto4", 0, {}, Region::Costo, Derecha, u"Dto 4"_s, {}, {}},
        {"txtFields", 33, "IdCategoria", 0, "V_TA_CATEGORIAarticulo", Region::General, MultiLinea, {}, {}, {}},
        {"txtFields", 34, "CodigoBarra1", 25, {}, Region::Barras, 0, {}, {}, {}},
        {"txtFields", 35, "UMCB1", 4, "V_ta_unidad", Region::Barras, 0, {}, {}, {}},
        {"txtFields", 36, "CodigoBarra2", 25, {}, Region::Barras, 0, {}, {}, {}},
        {"txtFields", 37, "UMCB2", 4, "V_ta_unidad", Region::Barras, 0, {}, {}, {}},
        {"txtFields", 38, "CodigoBarra3", 25, {}, Region::Barras, 0, {}, {}, {}},
        {"txtFields", 39, "UMCB3", 4, "V_ta_unidad", Region::Barras, 0, {}, {}, {}},
        {"txtFields", 40, "CodigoBarra4", 25, {}, Region::Barras, 0, {}, {}, {}},
        {"txtFields", 41, "UMCB4", 4, "V_ta_unidad", Region::Barras, 0, {}, {}, {}},
        {"txtFields", 42, "Kilos", 0, {}, Region::General, 0, {}, {}, {}},
        {"txtFields", 43, "M3", 0, {}, Region::General, 0, {}, {}, {}},
        {"txtFields", 44, "FhDtoDesde", 10, "fecha", Region::Costo, 0, {}, {}, {}},
        {"txtFields", 45, "Dto1", 0, {}, Region::Costo, Derecha, u"Dto 1"_s, {}, {}},
        {"txtFields", 46, "Dto2", 0, {}, Region::Costo, Derecha, u"Dto 2"_s, {}, {}},
        {"txtFields", 47, "Dto3", 0, {}, Region::Costo, Derecha, u"Dto 3"_s, {}, {}},
        {"txtFields", 48, "FhDtoHasta", 10, "fecha", Region::Costo, 0, {}, {}, {}},
        {"txtFields", 49, "PorcSeguro", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 50, "Rec1", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 51, "Rec2", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 52, "Rec3", 0, {}, Region::Costo, Derecha, {}, {}, {}},
        {"txtFields", 53, "Presentacion", 100, {}, Region::General, 0, {}, {}, {}},
        {"txtFields", 54, "FhUltimoCosto", 0, {}, Region::Costo, Deshabilitado, {}, {}, {}},
        {"txtFields", 55, "precio3", 0, {}, Region::Costo, Bloqueado|Derecha, {}, {}, {}},
        {"txtFields", 56, "precio4", 0, {}, Region::Ocultos, Deshabilitado|Oculto, {}, {}, {}},
        {"txtFields", 57, "precio5", 0, {}, Region::Ocultos, Deshabilitado|Oculto, {}, {}, {}},
        {"txtFields", 58, "precio6", 0, {}, Region::Ocultos, Deshabilitado|Oculto, {}, {}, {}},
        {"txtFields", 59, "precio7", 0, {}, Region::Ocultos, Deshabilitado|Oculto, {}, {}, {}},
        {"txtFields", 60, "precio8", 0, {}, Region::Ocultos, Deshabilitado|Oculto, {}, {}, {}},
        {"txtFields", 61, "PoliticaPrecios", 0, {}, Region::Ocultos, Deshabilitado|Oculto, {}, {}, {}},
        {"txtFields", 62, "Utilidad", 0, {}, Region::Ocultos, Deshabilitado|Oculto, {}, {}, {}},
        {"txtFields", 63, "CodigoArtProveedor", 15, {}, Region::General, 0, u"Este es el codigo de articulo que utiliza el proveedor"_s, {}, {}},
        {"txtFields", 64, "Procedencia", 4, "v_ta_rubros", Region::Notas, 0, {}, {}, {}},
        {"txtFields", 65, "StockOferta", 0, {}, Region::Costo, 0, {}, {}, {}},
        {"txtFields", 66, "Ubicacion_Habitual", 15, {}, Region::General, 0, {}, {}, {}},
        {"txtFields", 67, "NLCCuentaProveedor", 15, "vt_proveedores", Region::NuevaLista, 0, {}, {}, {}},
        {"txtFields", 68, "NLCCodigoArt", 25, {}, Region::NuevaLista, 0, {}, {}, {}},
        {"txtFields", 69, "NLCCosto", 0, {}, Region::NuevaLista, 0, {}, {}, {}},
    };
    // The reference is to the one shared table. A caller that writes `auto t = txtFields()` copies
    // all 70 rows; `const auto&` does not.
    return t;
}

// Position and index agree here too, from 0 to 11. The card's check boxes are numbered differently
// from 9 on: 9 is EnComodato here but PideMedidas there, so a number taken from one table must not
// be used with the other.
const std::vector<Campo>& chkFields()
{
    // Length and flags are 0 and the tag is empty in each row, because a check box has neither
    // typed text nor a look-up. What the operator reads goes in the ninth value, the caption; the
    // eighth is the tool tip, so one `{}` too few or too many puts the text in the wrong member
    // and still compiles.
    static const std::vector<Campo> t{
        {"ChkFields", 0, "Suspendido", 0, {}, Region::General, 0, {}, u"De Baja / Bloqueado"_s, {}},
        {"ChkFields", 1, "UsaSerie", 0, {}, Region::General, 0, {}, u"Usa Nº Serie"_s, {}},
        {"ChkFields", 2, "UsaLote", 0, {}, Region::General, 0, {}, u"Usa Lote"_s, {}},
        {"ChkFields", 3, "Exento", 0, {}, Region::Costo, 0, {}, u"Es Exento de IVA"_s, {}},
        {"ChkFields", 4, "Perecedero", 0, {}, Region::General, 0, {}, u"Perecedero"_s, {}},
        {"ChkFields", 5, "Pesable", 0, {}, Region::General, 0, {}, u"Producto para Balanza"_s, {}},
        {"ChkFields", 6, "SuspendidoV", 0, {}, Region::General, 0, {}, u"Bloquear para Ventas"_s, {}},
        {"ChkFields", 7, "SuspendidoC", 0, {}, Region::General, 0, {}, u"Bloquear para Compras"_s, {}},
        {"ChkFields", 8, "UsaTalle", 0, {}, Region::General, 0, {}, u"Usa Talle"_s, {}},
        {"ChkFields", 9, "EnComodato", 0, {}, Region::General, 0, {}, u"En Comodato"_s, {}},
        {"ChkFields", 10, "PideEquivalencia", 0, {}, Region::General, 0, {}, u"Pide Equivalencia"_s, {}},
        {"ChkFields", 11, "NO_CONTROLA_STOCK", 0, {}, Region::General, 0, {}, u"NO Controla Stock"_s, {}},
    };
    return t;
}

// Four control arrays share this table and each starts again at index 0, so an index is unique
// only together with `arreglo`. `elemento` with 0 stops at the first such row, TxtCoeficiente 0
// (CoefCpra), and does not reach txtCoefEAN 0, TxtAux1 0 or the check box. Code that needs one of
// those has to compare the array name as well.
const std::vector<Campo>& otrosCampos()
{
    // The length 4 of the barcode coefficients is exactly filled by their starting text "0.00".
    // Derecha as a flag is the value 2 of Diseno; the region of the same name is a scoped
    // enumerator and must be written Region::Derecha.
    static const std::vector<Campo> t{
        {"TxtCoeficiente", 0, "CoefCpra", 0, {}, Region::Mas, Derecha, {}, {}, u"0.00"_s},
        {"TxtCoeficiente", 1, "CoefStk", 0, {}, Region::Mas, Derecha, {}, {}, u"0.00"_s},
        {"TxtCoeficiente", 2, "CoefTTe", 0, {}, Region::Mas, Derecha, {}, {}, u"0.00"_s},
        {"txtCoefEAN", 0, "CoefEAN1", 4, {}, Region::Barras, Derecha, {}, {}, u"0.00"_s},
        {"txtCoefEAN", 1, "CoefEAN2", 4, {}, Region::Barras, Derecha, {}, {}, u"0.00"_s},
        {"txtCoefEAN", 2, "CoefEAN3", 4, {}, Region::Barras, Derecha, {}, {}, u"0.00"_s},
        {"txtCoefEAN", 3, "CoefEAN4", 4, {}, Region::Barras, Derecha, {}, {}, u"0.00"_s},
        {"TxtAux1", 0, "Proveedor", 0, "VT_PROVEEDORES", Region::Otras, 0, {}, {}, {}},
        {"TxtAux1", 1, "Cpte_Sucursal", 4, u" "_s, Region::Otras, 0, {}, {}, {}},
        {"TxtAux1", 2, "cpte_numero", 0, {}, Region::Otras, 0, {}, {}, {}},
        {"TxtAux1", 3, "cpte_letra", 1, {}, Region::Otras, 0, {}, {}, {}},
        {"TxtAux1", 4, "FhAlta", 10, "fecha", Region::Otras, 0, {}, {}, u" "_s},
        {"TxtAux1", 5, "seguro", 0, {}, Region::Otras, 0, {}, {}, {}},
        {"TxtAux1", 6, "Neto", 0, {}, Region::Otras, 0, {}, {}, u" "_s},
        {"ChkInsumosPorPorcentaje", 0, "InsumosPorPorcentaje", 0, {}, Region::Insumos, 0, {}, u"Por Porcentaje"_s, {}},
    };
    return t;
}

// Each label is tied to its box through an equal column, not through an equal index.
// CuentaProveedor is label 3 here and box 6 in txtFields: the box's tag names the table,
// vt_proveedores, and the label's tag names the column to show, Razon_Social. Both rows are needed
// to describe a code.
const std::vector<Campo>& lblDesc()
{
    // The spelling of a column may differ in case from its box: UD_TTE here is UD_Tte in
    // txtFields. `indice` still pairs them, but a plain == would not. The four barcode units are
    // not consecutive either: UMCB4 is label 4, and UMCB1 to UMCB3 are labels 11 to 13.
    static const std::vector<Campo> t{
        {"lblDesc", 0, "IdTipo", 0, "descripcion", Region::General, 0, {}, {}, {}},
        {"lblDesc", 1, "IdRubro", 0, "Descripcion", Region::General, 0, {}, {}, {}},
        {"lblDesc", 2, "IdUnidad", 0, "descripcion", Region::General, 0, {}, {}, {}},
        {"lblDesc", 3, "CuentaProveedor", 0, "Razon_Social", Region::General, 0, {}, {}, {}},
        {"lblDesc", 4, "UMCB4", 0, "Descripcion", Region::Barras, 0, {}, {}, {}},
        {"lblDesc", 5, "CuentaContable", 0, "Descripcion", Region::Mas, 0, {}, {}, {}},
        {"lblDesc", 6, "CuentaContableC", 0, "Descripcion", Region::Mas, 0, {}, {}, {}},
        {"lblDesc", 7, "IdFamilia", 0, "Descripcion", Region::General, 0, {}, {}, {}},
        {"lblDesc", 8, "UD_CPRA", 0, "descripcion", Region::Mas, 0, {}, {}, {}},
        {"lblDesc", 9, "UD_STOCK", 0, "descripcion", Region::Mas, 0, {}, {}, {}},
        {"lblDesc", 10, "UD_TTE", 0, "descripcion", Region::Mas, 0, {}, {}, {}},
        {"lblDesc", 11, "UMCB1", 0, "Descripcion", Region::Barras, 0, {}, {}, {}},
        {"lblDesc", 12, "UMCB2", 0, "Descripcion", Region::Barras, 0, {}, {}, {}},
        {"lblDesc", 13, "UMCB3", 0, "Descripcion", Region::Barras, 0, {}, {}, {}},
    };
    return t;
}

// Indices 31 and 32 do not exist, so position and index part at the end: the table has 32 rows and
// index 33 sits at position 31. Subscripting the vector with 33 would read past its end;
// `elemento` finds the row by its number and returns nullptr for 31 or 32.
const std::vector<Campo>& lblLabels()
{
    // Many rows have no column, and some columns occur more than once. CuentaContable is on labels
    // 9, 14, 23 and 33, so `indice` answers 9 for it; the other three can be reached only by their
    // index.
    static const std::vector<Campo> t{
        {"lblLabels", 0, {}, 0, {}, Region::Costo, 0, {}, u"Fecha Desde/Hasta"_s, {}},
        {"lblLabels", 1, {}, 0, {}, Region::Costo, 0, {}, u"Cantidad de articulos disponibles para las ofertas. Una vez vendida esta cantidad, la oferta perderá vigencia."_s, {}},
        {"lblLabels", 2, "CodigoBarras", 0, {}, Region::Barras, 0, {}, u"Cod. Barras EAN 13 "_s, {}},
        {"lblLabels", 3, {}, 0, {}, Region::General, 0, {}, u"Marca"_s, {}},
        {"lblLabels", 4, {}, 0, {}, Region::Costo, 0, {}, u"IVA %"_s, {}},
        {"lblLabels", 5, {}, 0, {}, Region::General, 0, {}, u"Stock Mínimo :"_s, {}},
        {"lblLabels", 6, {}, 0, {}, Region::General, 0, {}, u"Stock Máximo:"_s, {}},
        {"lblLabels", 7, {}, 0, {}, Region::Costo, 0, {}, u" Observaciones"_s, {}},
        {"lblLabels", 8, {}, 0, {}, Region::General, 0, {}, u"Unid. de Medida:"_s, {}},
        {"lblLabels", 9, "CuentaContable", 0, {}, Region::Mas, 0, {}, u"Ventas"_s, {}},
        {"lblLabels", 10, "CuentaContableC", 0, {}, Region::Mas, 0, {}, u"Compras"_s, {}},
        {"lblLabels", 11, {}, 0, {}, Region::General, 0, {}, u"Proveedor:"_s, {}},
        {"lblLabels", 12, {}, 0, {}, Region::Costo, 0, {}, u"Costo:"_s, {}},
        {"lblLabels", 13, {}, 0, {}, Region::Costo, 0, {}, u"Impuesto.Int."_s, {}},
        {"lblLabels", 14, "CuentaContable", 0, {}, Region::General, 0, {}, u"Familia:"_s, {}},
        {"lblLabels", 15, {}, 0, {}, Region::Mas, 0, {}, u"Compra:"_s, {}},
        {"lblLabels", 16, {}, 0, {}, Region::Mas, 0, {}, u"Stock:"_s, {}},
        {"lblLabels", 17, "CodigoBarrasDun", 0, {}, Region::Barras, 0, {}, u"DUN14"_s, {}},
        {"lblLabels", 18, {}, 0, {}, Region::Mas, 0, {}, u"Transporte:"_s, {}},
        {"lblLabels", 19, {}, 0, {}, Region::General, 0, {}, u"Abreviada:"_s, {}},
        {"lblLabels", 20, {}, 0, {}, Region::Insumos, 0, {}, u"Costo de Insumos:"_s, {}},
        {"lblLabels", 21, {}, 0, {}, Region::Costo, 0, {}, u"Moneda"_s, {}},
        {"lblLabels", 22, "CodigoBarras", 0, {}, Region::Barras, 0, {}, u" Códigos de Barra adicionales"_s, {}},
        {"lblLabels", 23, "CuentaContable", 0, {}, Region::General, 0, {}, u"Categoría:"_s, {}},
        {"lblLabels", 24, {}, 0, {}, Region::General, 0, {}, u"Presentacion:"_s, {}},
        {"lblLabels", 25, {}, 0, {}, Region::General, 0, {}, u"Kilos"_s, {}},
        {"lblLabels", 26, {}, 0, {}, Region::General, 0, {}, u"M3"_s, {}},
        {"lblLabels", 27, {}, 0, {}, Region::General, 0, {}, u"Cod.Art. Prov.:"_s, {}},
        {"lblLabels", 28, {}, 0, {}, Region::Costo, 0, {}, u"P.N .Prov."_s, {}},
        {"lblLabels", 29, {}, 0, {}, Region::Costo, 0, {}, u"   %     Seguro "_s, {}},
        {"lblLabels", 30, "CodigoBarras", 0, {}, Region::Derecha, 0, {}, u"Para descargar una imagen debe tener el codigo de barra"_s, {}},
        {"lblLabels", 33, "CuentaContable", 0, {}, Region::General, 0, {}, u"Ubicacion habitual"_s, {}},
    };
    return t;
}

// The whole name has to match, so CodigoBarra does not find CodigoBarra1. The answer is the
// control's own number, not a position in the vector, and it has to be checked for -1 before use
// as a subscript or key.
int indice(const std::vector<Campo>& tabla, const QString& dataField)
{
    // -1 serves both as "nothing found yet" and as the answer for no match. This works because the
    // indices in these tables start at 0, so a negative value cannot be a real one.
    int mejor = -1;
    // The scan goes through the whole table and keeps the smallest index, so the answer does not
    // depend on row order. Unbound rows are skipped first; otherwise an empty `dataField` would
    // match lblLabels 0 and return 0 instead of -1.
    for (const Campo& c : tabla)
        if (!c.dataField.isEmpty() && c.dataField.compare(dataField, Qt::CaseInsensitive) == 0
            && (mejor < 0 || c.indice < mejor))
            mejor = c.indice;
    return mejor;
}

// The pointer leads into the caller's table and is not owned by the caller. It stays valid for the
// static tables, but with a temporary or modified vector it would last no longer than that
// vector's storage. The parameter hides the function `indice` inside this body.
const Campo* elemento(const std::vector<Campo>& tabla, int indice)
{
    // The loop variable must remain a reference: its address is returned, and with a copy the
    // pointer would dangle as soon as the function ended. The first row with the number wins.
    for (const Campo& c : tabla)
        if (c.indice == indice)
            return &c;
    // Reached for an absent number, including the -1 that `indice` gives for an unknown column, so
    // chaining the two calls needs just one null check at the end.
    return nullptr;
}

}  // namespace TablaCampos
