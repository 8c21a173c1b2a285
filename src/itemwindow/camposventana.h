#pragma once
// The rules' field access over any item window that hands over its
// control arrays: boxes and check boxes by their bound column (the boxes
// first, in the order given, then the check boxes), its named labels and
// grids by name, unbound controls by object name.  The item window and the
// item card share it.

#include <QHash>
#include <functional>
#include <vector>

#include "itemwindow/camposcontroles.h"

class FlexGrid;
class FrmTarmenoSuper;
class QCheckBox;
class QLineEdit;

class CamposVentana final : public CamposControles {
public:
    struct Arreglos {
        std::vector<QLineEdit*> cajas;     // bound boxes, searched in order
        std::vector<QCheckBox*> checks;    // bound check boxes, after the boxes
        std::vector<QLabel*> etiquetas;    // labels found by object name
        std::vector<FlexGrid*> grillas;    // grids found by object name
    };
    // `arreglos` is asked once the window has built its controls (at the
    // first look-up that finds them).
    CamposVentana(QWidget& ventana, std::function<Arreglos()> arreglos);
    // The item window's arrays.
    explicit CamposVentana(FrmTarmenoSuper& w);

private:
    QWidget* buscaControl(const QString& campo);
    QLabel* buscaEtiqueta(const QString& nombre);
    GrillaTexto* buscaGrilla(const QString& nombre);
    const Arreglos& arreglos();

    std::function<Arreglos()> fuente_;
    Arreglos arreglos_;
    QHash<QString, QWidget*> porCampo_;   // trimmed column in capitals
    bool listos_ = false;
};
