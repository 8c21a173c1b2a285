#pragma once
// "Cobranzas con Tarjetas de Crédito. ": how a document is paid with one
// credit card: the instalments, the surcharge of the plan that covers them
// (the card's plans come from TA_MONEDAS_BILLETE), the amount charged to
// the card, and the card number, coupon and authorisation.
//
// Interface: set pCuenta, pTotalTjt and pTotalPer, Muestra(), then read
// pAceptar and pRecargoTjt (the surcharge amount after accept), and the
// fields "SOCIO", "CUPONNRO", "AUTORIZACION" and "IMPORTE"; deleting the
// window unloads it.

#include <QList>
#include <QString>

#include "platform/currency.h"
#include "pricing/cuotastarjeta.h"
#include "pricing/dialogoventa.h"

class QColor;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class FrmCuotas : public DialogoVenta {
    Q_OBJECT
public:
    explicit FrmCuotas(QWidget* parent = nullptr);
    ~FrmCuotas() override;

    QString pCuenta;
    bool pAceptar = false;
    // While the window is open: the percentage of the plan last chosen;
    // after accept: the surcharge amount.
    Currency pRecargoTjt;
    Currency pTotalTjt;   // total to pay with the card, perceptions included
    Currency pTotalPer;   // the perceptions included in pTotalTjt

    void CargarCuotas();
    bool CuotaValida();
    void CalculaRecargo();
    // Validates one entry field by its column; sets mError and shows the
    // message when it refuses it.
    void CampoValida(QWidget* campo);
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    bool mError = false;

    QLineEdit* Campo(const QString& dataField) const;
    // The plans as the window holds them.
    const CuotasTarjeta& planes() const { return planes_; }
    // True when the slot is painted as the chosen plan.
    bool SlotElegido(int slot) const;

    QList<QWidget*> TxtFields;   // in index order
    QList<QLineEdit*> TxtBilletes;
    QList<QLineEdit*> TxtCantidad;
    QFrame* FrmBillete = nullptr;
    QLabel* LBLTARJETA = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

protected:
    void Form_Load() override;
    void Form_Unload() override;
    void TeclaEscape() override { CmdCancelar_Click(); }
    void Form_KeyDown(int& keyCode, int shift) override;
    void Control_KeyDown(QWidget* control, int& keyCode, int shift) override;
    void Control_KeyPress(QWidget* control, int& keyAscii) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control, QWidget* destino) override;

private:
    void PintaSlot(int slot, const QColor& color);
    void MuestraPlanes();
    bool mNoIncluirPercepcion = false;
    CuotasTarjeta planes_;
};
