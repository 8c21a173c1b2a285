#pragma once
// The sale price editor's controls behind the item rules' field access:
// the header boxes by their bound column (txtFields, ChkFields), the grid
// "MSFlexGrid6", the label "LblPrecioInsert" and any other control by its
// object name.  The header is read-only: nothing here enables a box.

#include "itemwindow/modelo/camposarticulo.h"

class FrmPreciosVenta;
class QWidget;

class CamposPreciosVenta final : public CamposArticulo {
public:
    explicit CamposPreciosVenta(FrmPreciosVenta& w) : w_(w) {}
    QString texto(const QString& campo) const override;
    void escribe(const QString& campo, const QString& texto) override;
    int valorCheck(const QString& campo) const override;
    void escribeCheck(const QString& campo, int valor) override;
    bool existe(const QString& campo) const override;
    bool habilitado(const QString& campo) const override;
    bool visible(const QString& campo) const override;
    void habilita(const QString&, bool) override {}
    QString etiqueta(const QString& nombre) const override;
    void escribeEtiqueta(const QString& nombre, const QString& texto) override;
    GrillaTexto* grilla(const QString& nombre) override;
    QString textoControl(const QString& nombre) const override;
    void escribeControl(const QString& nombre, const QString& texto) override;

private:
    QWidget* enlazado(const QString& campo) const;
    FrmPreciosVenta& w_;
};
