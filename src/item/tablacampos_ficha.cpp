// The item card's bound controls: which item column each box, check box
// and description label carries, its look-up table, length and place.
#include "item/tablacampos.h"

#include <algorithm>

using namespace Qt::StringLiterals;

namespace TablaCampos::Ficha {

namespace {

using R = Region;

// `columna` is a QByteArray so that literals and names put together in a loop, such as "precio" +
// number, both fit. The tag comes before the length here, the reverse of Campo's order. A row that
// wants a tool tip must also pass the flags, as 0 when it has none.
Campo caja(int i, const QByteArray& columna, const char* tabla, int largo, R donde, const QString& rotulo,
           unsigned diseno = 0, const QString& ayuda = {})
{
    Campo c;
    c.arreglo = u"txtFields"_s;
    c.indice = i;
    // Latin-1 decoding takes one character per byte, which suits the plain ASCII column names.
    // Captions arrive as QString instead, because the UTF-8 bytes of "Código" read this way would
    // come out garbled.
    c.dataField = QString::fromLatin1(columna);
    // An empty literal gives an empty but not null tag, while the window's tables leave theirs
    // null with {}. Test tags with isEmpty(), which treats both alike; isNull() would tell them
    // apart.
    c.tag = QString::fromLatin1(tabla);
    c.maxLength = largo;
    c.region = donde;
    c.caption = rotulo;
    c.diseno = diseno;
    c.toolTip = ayuda;
    return c;
}

// Tag and length keep Campo's defaults, empty and 0. Flags are optional and serve here to hide a
// box, as for UsaTalle.
Campo marca(int i, const char* columna, R donde, const QString& rotulo, unsigned diseno = 0)
{
    Campo c;
    c.arreglo = u"ChkFields"_s;
    c.indice = i;
    c.dataField = QString::fromLatin1(columna);
    c.region = donde;
    c.caption = rotulo;
    c.diseno = diseno;
    return c;
}

// Takes the array name as an argument because two arrays use it, TxtCoeficiente and txtCoefEAN,
// each numbered from 0.
Campo coeficiente(const char* arreglo, int i, const char* columna, int largo, R donde)
{
    Campo c;
    c.arreglo = QString::fromLatin1(arreglo);
    c.indice = i;
    c.dataField = QString::fromLatin1(columna);
    c.maxLength = largo;
    c.region = donde;
    // This is the alignment flag of Diseno, value 2, and not the region of the same name, which
    // needs its R:: prefix.
    c.diseno = Derecha;
    c.texto = u"0.00"_s;
    return c;
}

// `mostrada` goes into the tag, where a box would have its table. The two strings have the same
// type, so swapping them compiles and binds the label to the description column instead of the
// code.
Campo leyenda(int i, const char* columna, const char* mostrada, R donde)
{
    Campo c;
    c.arreglo = u"lblDesc"_s;
    c.indice = i;
    c.dataField = QString::fromLatin1(columna);
    c.tag = QString::fromLatin1(mostrada);
    c.region = donde;
    return c;
}

}  // namespace

// Hides the outer function of the same name inside this namespace: an unqualified call here gets
// the card's table, and the window's needs TablaCampos::txtFields().
const std::vector<Campo>& txtFields()
{
    // The lambda runs once, on the first call, so the table can be completed by loops and sorted
    // before it becomes const. The list gives 51 rows and the loops add 16, 5 and 3, which makes
    // 75 with indices 0 to 74, each used once.
    static const std::vector<Campo> t = [] {
        std::vector<Campo> v{
            caja(0, "IdArticulo", "V_tarmeno", 25, R::General, u"Código Interno:"_s),
            caja(1, "descripcion", "", 100, R::General, u"Descripción:"_s),
            caja(2, "CodigoBarra", "", 25, R::Barras, u"Código de Barras EAN 13 "_s),
            caja(3, "IdRubro", "v_ta_rubros", 4, R::General, u"Rubro:"_s),
            caja(4, "IdTipo", "V_ta_tipoarticulo", 4, R::General, u"Marca"_s),
            caja(5, "PuntoPedido", "", 0, R::General, u"Stock Mínimo :"_s),
            caja(6, "CuentaProveedor", "vt_proveedores", 15, R::General, u"Proveedor:"_s),
            caja(7, "IdUnidad", "V_ta_unidad", 4, R::General, u"Unid de Medida:"_s),
            caja(8, "Costo", "", 0, R::Costo, u"Costo:"_s, Derecha),
            caja(9, "Impuestos", "", 0, R::Costo, u"Impuestos:"_s, Derecha),
            caja(15, "PuntoMaximo", "", 0, R::General, u"Stock Máximo:"_s),
            caja(16, "Notas", "", 0, R::Notas, u"Especificaciones de Calidad / Recepcion"_s, MultiLinea),
            caja(17, "PoliticaPrecios", "V_ta_PoliticaPrecios", 0, R::Costo, u"Politica de Precios"_s),
            caja(18, "TasaIVA", "", 0, R::Costo, u"Alicuota de IVA"_s, Derecha),
            caja(19, "RutaImagen", "", 100, R::Notas, u"Ubicacion de la Imagen"_s, 0, u"Ubicacion de la imagen"_s),
            caja(20, "Observaciones", "", 0, R::Notas, u"Observaciones"_s, MultiLinea),
            caja(21, "CuentaContable", "MA_CUENTAS", 15, R::Imputacion, u"Ventas"_s),
            caja(22, "CuentaContableC", "MA_CUENTAS", 15, R::Imputacion, u"Compras"_s),
            caja(23, "IdFamilia", "V_TA_FAMILIAS", 15, R::General, u"Familia:"_s),
            caja(24, "UD_CPRA", "V_ta_unidad", 4, R::Mas, u"Compra:"_s),
            caja(25, "UD_STOCK", "V_ta_unidad", 4, R::Mas, u"Stock:"_s),
            caja(26, "CodigoBarraDun", "", 25, R::Barras, u"DUN14"_s),
            caja(27, "UD_Tte", "V_ta_unidad", 4, R::Mas, u"Pedido/Tte"_s),
            caja(28, "DescripAbrev", "", 100, R::General, u"Abreviada:"_s),
            caja(29, "CostoInsumos", "", 4, R::Insumos, u"Costo de Insumos:"_s, Derecha | Deshabilitado),
            caja(32, "UTILIDAD", "", 0, R::Costo, u"Utilidad (Mark UP) "_s, Derecha),
            caja(33, "IdCategoria", "V_TA_CATEGORIAarticulo", 0, R::Costo, u"Categorías:"_s, MultiLinea),
            caja(34, "CodigoBarra4", "", 25, R::Barras, {}, Oculto),
            caja(35, "UMCB4", "V_ta_unidad", 4, R::Mas, u"Venta:"_s),
            caja(36, "CodigoBarra2", "", 25, R::Barras, u"Códigos de Barra opcionales por unidades de medida"_s),
            caja(37, "UMCB2", "V_ta_unidad", 4, R::Barras, {}),
            caja(38, "CodigoBarra3", "", 25, R::Barras, {}),
            caja(39, "UMCB3", "V_ta_unidad", 4, R::Barras, {}),
            caja(40, "CodigoBarra1", "", 25, R::Barras, {}),
            caja(41, "UMCB1", "V_ta_unidad", 4, R::Barras, {}),
            caja(42, "Kilos", "", 0, R::General, u"Kilos"_s),
            caja(43, "M3", "", 0, R::General, u"M3"_s),
            caja(53, "Presentacion", "", 100, R::General, u"Presentacion:"_s),
            caja(54, "CodigoArtProveedor", "", 15, R::General, u"Codigo Proveedor:"_s, 0,
                 u"Este es el codigo de articulo que utiliza el proveedor"_s),
            caja(55, "Ancho", "", 0, R::Medidas, u"Ancho"_s),
            caja(56, "Espesor", "", 0, R::Medidas, u"Espesor"_s),
            caja(57, "Largo", "", 0, R::Medidas, u"Largo ML"_s),
            caja(66, "ITC", "", 0, R::Costo, u"ITC:"_s, Derecha),
            caja(67, "Ubicacion_Habitual", "", 15, R::General, u"Ubicacion  "_s),
            caja(68, "Procedencia", "", 15, R::General, u"Procedencia"_s, 0, u"Procedencia / Origen del producto"_s),
            caja(69, "URL1", "", 100, R::Notas, u"Información del producto en la web"_s),
            caja(70, "FhUltimoCosto", "", 0, R::Costo, u" Ultimo Costo"_s, Deshabilitado),
            caja(71, "FhAlta", "", 0, R::Costo, u" Alta"_s, Deshabilitado),
            caja(72, "NLCCuentaProveedor", "vt_proveedores", 15, R::NuevaLista, u"Cuenta Proveedor"_s),
            caja(73, "NLCCodigoArt", "", 25, R::NuevaLista, u"Código Articulo Proveedor"_s),
            caja(74, "NLCCosto", "", 0, R::NuevaLista, u"Costo"_s),
        };
        // The price rows: precio1..5 at 10-14, precio6/7 at 30/31, precio8
        // at 44, their mark-up percentages Utl_P1..8 at 58-65; the caption
        // is the class label beside them.
        const int precios[8] = {10, 11, 12, 13, 14, 30, 31, 44};
        // Each turn adds a price and its mark-up. For n = 6 the price is precios[5] = 30, column
        // precio6, and the mark-up is 57 + 6 = 63, column Utl_P6. The bound 8 must stay equal to
        // the length of `precios`, or the subscript leaves the array.
        for (int n = 1; n <= 8; ++n) {
            const QByteArray numero = QByteArray::number(n);
            v.push_back(caja(precios[n - 1], "precio" + numero, "", 0, R::Costo, {}, Derecha));
            v.push_back(caja(57 + n, "Utl_P" + numero, "", 0, R::Costo, u"%"_s, Derecha));
        }
        // Gives 45 to 49. Starting at 0 would repeat 44, already taken by precio8, and a sixth
        // discount would land on 50, the place of Rec1.
        for (int n = 1; n <= 5; ++n)
            v.push_back(caja(44 + n, "Dto" + QByteArray::number(n), "", 0, R::Costo, u"Descuentos %."_s, Derecha));
        // Gives 50 to 52. A fourth surcharge would get 53, which is Presentacion, so adding one
        // needs a free index rather than a higher bound.
        for (int n = 1; n <= 3; ++n)
            v.push_back(caja(49 + n, "Rec" + QByteArray::number(n), "", 0, R::Costo, u"Recargos    %."_s, Derecha));
        // The loops append their rows after index 74, and without sorting position 10 would hold
        // PuntoMaximo, index 15. Afterwards position and index agree. std::sort does not keep
        // equal elements in order, which is harmless only while no index repeats.
        std::sort(v.begin(), v.end(), [](const Campo& a, const Campo& b) { return a.indice < b.indice; });
        return v;
    }();
    return t;
}

const std::vector<Campo>& chkFields()
{
    // The order of the rows is also their numbering, 0 to 14 without gaps. PideMedidas at 9 pushes
    // EnComodato, PideEquivalencia and NO_CONTROLA_STOCK one place beyond their window numbers.
    static const std::vector<Campo> t{
        marca(0, "Suspendido", R::General, u"De Baja / Bloqueado"_s),
        marca(1, "UsaSerie", R::General, u"Usa Nº Serie"_s),
        marca(2, "UsaLote", R::General, u"Usa Lote"_s),
        marca(3, "Exento", R::Costo, u"Es Exento de IVA"_s),
        marca(4, "Perecedero", R::General, u"Perecedero"_s),
        marca(5, "Pesable", R::General, u"Producto para Balanza"_s),
        marca(6, "SuspendidoV", R::General, u"Bloquear para Ventas"_s),
        marca(7, "SuspendidoC", R::General, u"Bloquear para Compras"_s),
        marca(8, "UsaTalle", R::General, u"Usa Talle"_s, Oculto),
        marca(9, "PideMedidas", R::General, u"Pide Medidas"_s),
        marca(10, "EnComodato", R::General, u"En Comodato"_s),
        marca(11, "PideEquivalencia", R::General, u"Pide Equivalencia"_s),
        marca(12, "NO_CONTROLA_STOCK", R::General, u"NO Controla Stock"_s),
        marca(13, "InsertaObserv", R::Notas, u"Insertar al cargar un presupuesto"_s),
        marca(14, "url1", R::Notas, u"Mostrar en tienda web"_s, Oculto),
    };
    return t;
}

const std::vector<Campo>& otrosCampos()
{
    // The barcode coefficients are not in the order of their suffix: index 0 is CoefEAN4 and index
    // 3 is CoefEAN1. CoefEAN4 sits in Mas beside its unit UMCB4, captioned "Venta:", while the
    // other three stay in the barcode frame. Both arrays contain 0 to 2, so `arreglo` is needed to
    // tell them apart.
    static const std::vector<Campo> t{
        coeficiente("TxtCoeficiente", 0, "CoefCpra", 0, R::Mas),
        coeficiente("TxtCoeficiente", 1, "CoefStk", 0, R::Mas),
        coeficiente("TxtCoeficiente", 2, "CoefTTe", 0, R::Mas),
        coeficiente("txtCoefEAN", 0, "CoefEAN4", 4, R::Mas),
        coeficiente("txtCoefEAN", 1, "CoefEAN2", 4, R::Barras),
        coeficiente("txtCoefEAN", 2, "CoefEAN3", 4, R::Barras),
        coeficiente("txtCoefEAN", 3, "CoefEAN1", 4, R::Barras),
    };
    return t;
}

const std::vector<Campo>& lblDesc()
{
    // Labels 4 and 11 to 14 differ from the window's: 4 describes PoliticaPrecios, 11 is UMCB4 and
    // 14 is UMCB1, where the window has UMCB4 at 4 and UMCB1 at 11. Columns repeat those of the
    // card's boxes, which is how a label finds the table of its code.
    static const std::vector<Campo> t{
        leyenda(0, "IdTipo", "descripcion", R::General),
        leyenda(1, "IdRubro", "Descripcion", R::General),
        leyenda(2, "IdUnidad", "descripcion", R::General),
        leyenda(3, "CuentaProveedor", "Razon_Social", R::General),
        leyenda(4, "PoliticaPrecios", "descripcion", R::Costo),
        leyenda(5, "CuentaContable", "Descripcion", R::Imputacion),
        leyenda(6, "CuentaContableC", "Descripcion", R::Imputacion),
        leyenda(7, "IdFamilia", "Descripcion", R::General),
        leyenda(8, "UD_CPRA", "descripcion", R::Mas),
        leyenda(9, "UD_STOCK", "descripcion", R::Mas),
        leyenda(10, "UD_Tte", "descripcion", R::Mas),
        leyenda(11, "UMCB4", "Descripcion", R::Mas),
        leyenda(12, "UMCB2", "Descripcion", R::Barras),
        leyenda(13, "UMCB3", "Descripcion", R::Barras),
        leyenda(14, "UMCB1", "Descripcion", R::Barras),
    };
    return t;
}

}  // namespace TablaCampos::Ficha
