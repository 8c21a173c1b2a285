#pragma once
// The totals window on screen: a thin view of FrmMvVentasTotales, built
// when the window is shown.  It has no handlers of its own; closing it
// hands the boxes' texts and the check boxes back to the model.

#include <QDialog>
#include <vector>

class FrmMvVentasTotales;
class QCheckBox;
class QLineEdit;
class QTabWidget;

class VentanaTotales : public QDialog {
    Q_OBJECT
public:
    explicit VentanaTotales(FrmMvVentasTotales& modelo, QWidget* parent = nullptr);
    // Writes what the operator left in the boxes back into the model.
    void Devuelve();

private:
    FrmMvVentasTotales& modelo_;
    QLineEdit* debitos_ = nullptr;
    QLineEdit* cobrado_ = nullptr;
    QLineEdit* creditos_ = nullptr;
    QLineEdit* descuentos_ = nullptr;
    QLineEdit* anticipo_ = nullptr;
    QCheckBox* imprime_ = nullptr;
    QCheckBox* noPasar_ = nullptr;
    std::vector<QLineEdit*> campos_;
};
