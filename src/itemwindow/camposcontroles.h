#pragma once
// The item rules' field access over a window's controls: the window says
// where its bound boxes and check boxes, its named labels and its grids
// are; reading, writing, enabling and the unbound controls by object name
// are the same for every window.

#include <functional>

#include "item/camposarticulo.h"

class QLabel;
class QWidget;

class CamposControles : public CamposArticulo {
public:
    struct Busqueda {
        std::function<QWidget*(const QString& campo)> control;       // box or check box bound to a column
        std::function<QLabel*(const QString& nombre)> etiqueta;      // a named label
        std::function<GrillaTexto*(const QString& nombre)> grilla;   // a grid by name
    };
    CamposControles(QWidget& ventana, Busqueda busqueda);

    QString texto(const QString& campo) const override;
    void escribe(const QString& campo, const QString& texto) override;
    int valorCheck(const QString& campo) const override;
    void escribeCheck(const QString& campo, int valor) override;
    bool existe(const QString& campo) const override;
    bool habilitado(const QString& campo) const override;
    bool visible(const QString& campo) const override;
    void habilita(const QString& campo, bool habilitar) override;
    QString etiqueta(const QString& nombre) const override;
    void escribeEtiqueta(const QString& nombre, const QString& texto) override;
    GrillaTexto* grilla(const QString& nombre) override;
    QString textoControl(const QString& nombre) const override;
    void escribeControl(const QString& nombre, const QString& texto) override;

    // The box or check box bound to a column (any case); nullptr when none.
    QWidget* control(const QString& campo) const { return b_.control(campo); }

private:
    QWidget& ventana_;
    Busqueda b_;
};
