#pragma once
// "Ingrese Moneda y Cotización": a currency, its rate and a quantity of it,
// with the amount (quantity x rate) shown as the operator types.  The
// on-screen keypad on the right writes into the last of the three number
// fields that had the focus, so the window works with the mouse alone.
//
// Interface: Muestra(), then Cancelar true means cancelled; otherwise
// read Moneda (the 1-based position of the currency in the list ordered by
// code, as text) and Cotizacion, and when wanted TxtCantidad and
// TxtImporte.  id and FechaAsiento are the caller's own.

#include <QDateTime>
#include <QString>
#include <QVariant>

#include "platform/currency.h"
#include "pricing/dialogoventa.h"

class QComboBox;
class QLineEdit;
class QPushButton;
class UCTecladoNum;

class FrmCotiz : public DialogoVenta {
    Q_OBJECT
public:
    explicit FrmCotiz(QWidget* parent = nullptr);

    QString Moneda;
    Currency Cotizacion;
    QVariant id;
    bool Cancelar = false;
    QDateTime FechaAsiento;

    void CargarMonedas();
    // Called whenever a currency is chosen; the rate is always typed.
    void CargarCotizacionMoneda(int posicion);
    void ObtieneTxtImporte();
    void CmdOK_Click();
    void CmdCancelar_Click();

    // The field the keypad writes into: 1 the rate, 2 the quantity, 3 the
    // amount, 0 before any of them had the focus.
    int mCampoActivo = 0;

    QComboBox* CmbMoneda = nullptr;
    QLineEdit* TxtCotiz = nullptr;
    QLineEdit* TxtCantidad = nullptr;
    QLineEdit* TxtImporte = nullptr;
    QPushButton* CmdOK = nullptr;
    QPushButton* CmdCancelar = nullptr;
    UCTecladoNum* UCTecladoNum1 = nullptr;

protected:
    void Form_Load() override;
    void Control_KeyDown(QWidget* control, int& keyCode, int shift) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control, QWidget* destino) override;

private:
    void TecladoModificado(const QString& valor);
    void TecladoOK();
    QLineEdit* campoActivo() const;
};
