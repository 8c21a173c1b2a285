#pragma once
// The item window's controls behind the rules' field access: boxes and
// check boxes by their bound column, labels, grids and unbound controls
// by name.

#include "itemwindow/modelo/camposarticulo.h"

class FrmTarmenoSuper;
class QWidget;

class CamposVentana final : public CamposArticulo {
public:
    explicit CamposVentana(FrmTarmenoSuper& w) : w_(w) {}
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

    // The box or check box bound to a column: txtFields, then the unit and
    // barcode coefficient boxes, the purchase-invoice boxes and the check
    // boxes.
    QWidget* control(const QString& campo) const;

private:
    FrmTarmenoSuper& w_;
};
