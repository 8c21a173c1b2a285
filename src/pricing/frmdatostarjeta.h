#pragma once
// "Datos Tarjeta de Credito": the data of one payment with a credit card
// (card number, coupon, instalments, authorisation, observations).  The
// card number can be typed or read from the card's magnetic stripe by a
// reader that types like a keyboard (BandaMagnetica).
//
// Interface: set pCodigoCta and pDescripcionCta (and, to pre-fill, the
// five data variables), Muestra(), then read the five data variables: the
// trimmed field texts after accept, empty after cancel; the close box
// leaves them as they were.

#include <QList>
#include <QString>

#include "pricing/dialogoventa.h"

class QLabel;
class QPushButton;

class FrmDatosTarjeta : public DialogoVenta {
    Q_OBJECT
public:
    explicit FrmDatosTarjeta(QWidget* parent = nullptr);

    QString pCodigoCta;        // the card's account, shown in the title band
    QString pDescripcionCta;   // the card's name, shown in the title band
    QString SocioNro;
    QString CuponNro;
    QString Cuotas;
    QString Autorizacion;
    QString Observaciones;

    // The question asked when a required field is empty on accept.
    static const QString kPreguntaObligatorios;

    void AsignarDatos();
    void TomarDatos();
    void InicializaDatos();
    // The field check: no field of this window is ever refused.
    void CampoValida(QWidget* campo);
    void CmdAceptar_Click();
    void CmdCancelar_Click();

    // The entry field bound to a column ("SOCIO", "OBSERVACIONES", ...).
    QWidget* Campo(const QString& dataField) const;

    QList<QWidget*> TxtFields;   // in index order
    QLabel* lblTarjeta = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

protected:
    void Form_Load() override;
    void TeclaEscape() override { CmdCancelar_Click(); }
    void Control_KeyDown(QWidget* control, int& keyCode, int shift) override;
    void Control_KeyPress(QWidget* control, int& keyAscii) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control, QWidget* destino) override;

private:
    bool mError = false;
};
