#pragma once
// "Lista de Precios": the cost, the eight class prices and the currency of
// one row of the item card's price-list views, asked when the operator
// ticks the row.  "&Aceptar" writes the boxes into the row's sub-items 3
// to 12 (cost, classes 1 to 8, currency) and keeps the tick; "&Cancelar"
// unticks the row and leaves its sub-items.  It stores nothing itself: the
// card stores its ticked rows with the item.
//
// The caller sets Lvw, Item, frmTarmeno, TasaIVAArt and the caption of
// lblTitulo, then calls Mostrar.

#include <QDialog>
#include <array>

#include "platform/currency.h"

class CamposArticulo;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

class FrmPreciosLP : public QDialog {
    Q_OBJECT
public:
    // What the dialog reads of the calling item card.
    struct Ficha {
        CamposArticulo* campos = nullptr;       // the card's boxes by bound column
        QComboBox* CmbMoneda = nullptr;         // the card's currencies
        std::array<QString, 8> NOM_PCLASE;      // the card's class names
    };

    explicit FrmPreciosLP(QWidget* parent = nullptr);

    QTreeWidget* Lvw = nullptr;        // "LvwCompras" or "LvwVentas"
    QTreeWidgetItem* Item = nullptr;
    Ficha frmTarmeno;
    Currency TasaIVAArt;

    // Loads the row and runs the dialog modally through the operator
    // service; the dialog's result.
    int Mostrar();

    void Form_Load();
    void Form_Activate();
    void cmdDatosAct_Click();
    void cmdAceptar_Click();
    void cmdCancelar_Click();
    // "&Aceptar" enabled exactly when every box and the currency hold text.
    void ActualizaAceptar();

    // Controls.
    QLabel* lblTitulo = nullptr;
    std::array<QLineEdit*, 9> txtFields{};   // 0-7 classes 1-8, 8 the cost
    std::array<QLabel*, 8> lblPrecio{};
    QComboBox* cboMoneda = nullptr;
    QPushButton* cmdDatosAct = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;

    // The box bound to a column (any case); nullptr when none.
    QLineEdit* Txt(const QString& campo) const;

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void showEvent(QShowEvent* e) override;
    void reject() override;

private:
    void ArmaControles();
    // The sale-class box of a sale list when it holds 0 that the operator
    // did not type there; nullptr otherwise.
    QLineEdit* VentaSinPrecio() const;
    std::array<bool, 9> mTecleada{};   // boxes the operator typed in
    // The operator leaves a box: class 1 or 2 recomputes the other.
    void SaleDeCaja(QLineEdit* caja);
    void Resalta(QWidget* w, bool foco);
    int mDecimales = 0;
};
