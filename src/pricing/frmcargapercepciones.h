#pragma once
// "Carga de Percepciones": the tax perceptions of a document, province by
// province (provinces from TA_ESTADOS), one line per province with the
// perceived amount.
//
// Interface: Muestra(), then read pAcepto, pTotalPercepciones (the sum of
// every line after accept; cancel leaves it) and, when wanted, the lines
// of LstPercepciones: "Provincia" (the code), "Descripcion", "Percepcion"
// (the amount as typed).  Lines a caller puts in the list before showing
// the window stay and count.

#include <QString>

#include "platform/currency.h"
#include "pricing/dialogoventa.h"
#include "pricing/lineaspercepcion.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;

class FrmCargaPercepciones : public DialogoVenta {
    Q_OBJECT
public:
    explicit FrmCargaPercepciones(QWidget* parent = nullptr);

    bool pAcepto = false;
    Currency pTotalPercepciones;

    void LlenarComboProvincias();
    void imgAgregar_Click();
    void imgEliminar_Click();
    void CmdAceptar_Click();
    void CmdCancelar_Click();

    // The lines of the list, as the rules see them.
    LineasPercepcion Lineas() const;

    QComboBox* CmbProvincias = nullptr;
    QLineEdit* txtImporte = nullptr;
    QLabel* imgAgregar = nullptr;
    QLabel* imgEliminar = nullptr;
    QTreeWidget* LstPercepciones = nullptr;
    QPushButton* CmdAceptar = nullptr;
    QPushButton* CmdCancelar = nullptr;

protected:
    void Form_Load() override;
    void Form_KeyDown(int& keyCode, int shift) override;
    void Control_KeyDown(QWidget* control, int& keyCode, int shift) override;
    void Control_GotFocus(QWidget* control) override;
    void Control_LostFocus(QWidget* control, QWidget* destino) override;
    void Control_Click(QWidget* control) override;
};
