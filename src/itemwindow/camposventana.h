#pragma once
// The item window's controls behind the rules' field access: boxes and
// check boxes by their bound column (txtFields, then the unit and barcode
// coefficient boxes, the purchase-invoice boxes and the check boxes), its
// labels and grids by name, unbound controls by object name.

#include "itemwindow/camposcontroles.h"

class FrmTarmenoSuper;

class CamposVentana final : public CamposControles {
public:
    explicit CamposVentana(FrmTarmenoSuper& w);
};
