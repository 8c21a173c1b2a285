#pragma once
// On-screen number pad for touch or mouse entry of an amount: ten digits,
// the decimal separator, "Supr" and "OK".  The amount lives in the almost
// invisible `TxtImporte`, which keeps the focus so that the real keyboard
// types into it and lights the matching key while held.

#include <QColor>
#include <QWidget>

class QLineEdit;
class QPushButton;

class UCTecladoNum : public QWidget {
    Q_OBJECT
public:
    explicit UCTecladoNum(QWidget* parent = nullptr);

    // Replaces the amount (raises ImporteModificado when it changes).
    void setImporte(const QString& v);
    QString Importe() const;

    // Raises ImporteModificado with the current amount.
    void TeclaPulsada();
    // Raises TeclaOKPulsada.
    void TeclaOK();
    // Colours the button of a suite key code: 8 "Supr", 48-57 and 96-105
    // the digits; any other key nothing.
    void ColorTeclaPresionada(int codigoTecla, bool presionada);

    bool mEntradaIniciada = false;

    // The buttons: digits 0-9, 10 the decimal separator.
    QPushButton* boton(int indice) const { return botones_[indice]; }
    QPushButton* botonBorrar() const { return borrar_; }
    QPushButton* botonAceptar() const { return aceptar_; }
    QLineEdit* txtImporte() const { return txt_; }
    QColor colorPresionada() const { return presionada_; }
    QColor colorLiberada() const { return liberada_; }

Q_SIGNALS:
    void ImporteModificado(QString& valor);
    void TeclaOKPulsada();

protected:
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void pinta(QPushButton* b, bool presionada);
    void botonAbajo(int indice);
    void botonArriba(int indice);
    void borrarClick();
    void aceptarClick();
    void alFinal();

    QPushButton* botones_[11] = {};
    QPushButton* borrar_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    QLineEdit* txt_ = nullptr;
    QColor presionada_;
    QColor liberada_;
};
