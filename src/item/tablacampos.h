#pragma once
// The item window's bound controls as data: every box, check box and label
// of the window's arrays with the item column it is bound to (DataField),
// its length, its look-up table (Tag: a table name, "fecha" for a date, or
// for the description labels the column shown) and where it sits.  The
// window builds its controls from these tables; validation, recalculation
// and save find a field by its column through `indice`.

#include <QString>
#include <vector>

namespace TablaCampos {

// Where a control sits in the window.
enum class Region {
    Encabezado,   // main tab 0, above the sub-tabs
    General,      // sub-tab "Datos Generales", general-data frame
    Costo,        // sub-tab "Precios", cost frame
    Barras,       // sub-tab "Mas Datos", barcode frame
    Mas,          // sub-tab "Mas Datos", outside the barcode frame
    Notas,        // main tab "Observaciones"
    Insumos,      // main tab "Insumos"
    NuevaLista,   // frame "Nueva Lista de Compras" of main tab "Listas"
    Ocultos,      // hidden frame of the sale-price panel
    Otras,        // main tab "Otras" (freight and insurance)
    Derecha,      // right-hand panel beside the picture
    Imputacion,   // item card: small tab "Imputación Contable" of the general data
    Medidas,      // item card: small tab "Pide Medidas" of the general data
};

// Design-time state of a control.
enum Diseno : unsigned {
    Bloqueado = 1,       // read-only
    Derecha = 2,         // right-aligned
    Deshabilitado = 4,
    Oculto = 8,
    MultiLinea = 16,
};

struct Campo {
    QString arreglo;     // control array: "txtFields", "ChkFields", "lblDesc", ...
    int indice = 0;
    QString dataField;
    int maxLength = 0;   // 0: no limit
    QString tag;
    Region region = Region::General;
    unsigned diseno = 0;
    QString toolTip;
    QString caption;     // check boxes and labels
    QString texto;       // text at design ("0.00" of the coefficient boxes)
};

const std::vector<Campo>& txtFields();     // 0 to 69
const std::vector<Campo>& chkFields();     // 0 to 11
// TxtCoeficiente 0-2, txtCoefEAN 0-3, TxtAux1 0-6, ChkInsumosPorPorcentaje.
const std::vector<Campo>& otrosCampos();
const std::vector<Campo>& lblDesc();       // 0 to 13; tag = column shown
const std::vector<Campo>& lblLabels();     // 0 to 33 without 31 and 32

// The item card's controls: txtFields 0 to 74 (caption: the label beside
// the box), ChkFields 0 to 14, the unit and barcode coefficient boxes, and
// lblDesc 0 to 14 (tag = column shown).
namespace Ficha {
const std::vector<Campo>& txtFields();
const std::vector<Campo>& chkFields();
const std::vector<Campo>& otrosCampos();
const std::vector<Campo>& lblDesc();
}  // namespace Ficha

// Index of the first element (in index order) bound to `dataField`, the
// column compared without regard to case; -1 when none is.
int indice(const std::vector<Campo>& tabla, const QString& dataField);
// The element with that index; nullptr when the array has none.
const Campo* elemento(const std::vector<Campo>& tabla, int indice);

}  // namespace TablaCampos
