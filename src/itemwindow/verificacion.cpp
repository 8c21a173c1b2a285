// The checks around the save: the pre-save check of the whole window, the
// price-change test of draft mode and the supplier helpers.  The rules
// live in the model; here they are fed from the window's controls.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <vector>

#include "itemwindow/modelo/cambioprecios.h"
#include "itemwindow/modelo/camposarticulo.h"
#include "itemwindow/modelo/proveedorarticulo.h"
#include "itemwindow/modelo/verificaciongrabacion.h"
#include "platform/flexgrid.h"
#include "pricing/grilla.h"

using namespace Qt::StringLiterals;

namespace {

// A flex grid of the window read and written as texts.
class GrillaFlex final : public GrillaTexto {
public:
    explicit GrillaFlex(FlexGrid& g) : g_(g) {}
    int Rows() const override { return g_.Rows(); }
    int Cols() const override { return g_.Cols(); }
    int Row() const override { return g_.Row(); }
    QString TextMatrix(int fila, int columna) const override { return g_.TextMatrix(fila, columna); }
    void setTextMatrix(int fila, int columna, const QString& texto) override { g_.setTextMatrix(fila, columna, texto); }

private:
    FlexGrid& g_;
};

// The window's bound boxes by column.
class CamposVentana final : public CamposArticulo {
public:
    explicit CamposVentana(const FrmTarmenoSuper& w) : w_(w) {}
    QString texto(const QString& campo) const override
    {
        const QLineEdit* t = w_.Txt(campo);
        return t ? t->text() : QString();
    }
    void escribe(const QString& campo, const QString& texto) override
    {
        if (QLineEdit* t = w_.Txt(campo))
            t->setText(texto);
    }
    int valorCheck(const QString& campo) const override
    {
        const QCheckBox* k = w_.Chk(campo);
        return k && k->isChecked() ? 1 : 0;
    }
    QString precioNeto() const override { return w_.PrecioNeto ? w_.PrecioNeto->text() : QString(); }
    void setPrecioNeto(const QString& texto) override
    {
        if (w_.PrecioNeto)
            w_.PrecioNeto->setText(texto);
    }

private:
    const FrmTarmenoSuper& w_;
};

}  // namespace

bool FrmTarmenoSuper::DatosValidos()
{
    std::vector<QLineEdit*> cajas;
    for (QLineEdit* t : txtFields)
        if (t)
            cajas.push_back(t);
    GrillaFlex ventas(*MSFlexGrid6);
    GrillaFlex insumos(*MSFlexGrid2);
    VerificacionGrabacion::VentanaVerificacion v{*this};
    v.campos = int(cajas.size());
    v.validaCampo = [&](int i) { CampoValida(cajas[size_t(i)]); };
    v.markUpBase = mMarkUpBase;
    v.ventas = &ventas;
    v.insumos = &insumos;
    v.insumosPorPorcentaje = ChkInsumosPorPorcentaje && ChkInsumosPorPorcentaje->isChecked();
    return VerificacionGrabacion::DatosValidos(v);
}

void FrmTarmenoSuper::VerificaCambioPrecios(AdoRecordset& Registro, bool DesdeFormulario, int Fila, bool& HayCambio)
{
    bool cambio = false;
    if (DesdeFormulario) {
        cambio = CambioPrecios::CambioArticulo(Registro, CamposVentana(*this));
    } else {
        const GrillaFlex ventas(*MSFlexGrid6);
        // The lists of one group leave the offer-quantity columns out.
        const bool unGrupo = MSFlexGrid6->Cols() <= 12;
        cambio = CambioPrecios::CambioFila(Registro, ventas, Fila,
                                           {mClasePrecioVenta, mClaseCompulsa, mClaseSugerido, mClaseOferta}, unGrupo);
    }
    HayCambio = cambio;
}

QString FrmTarmenoSuper::UpdatearListasP(const QString& codigo, const QString& CodProvArt) const
{
    return ProveedorArticulo::UpdatearListasP(codigo, CodProvArt);
}

bool FrmTarmenoSuper::EsProveedorCompartido() const
{
    const QLineEdit* cuenta = Txt(u"CuentaProveedor"_s);
    return ProveedorArticulo::EsProveedorCompartido(cuenta ? cuenta->text() : QString());
}
