#pragma once
// The display of a stored item, one sequence for every item window: the
// bound boxes, the amounts, the production mark, the currency, the size,
// colour and sex defaults, the flags, the values kept to detect changes,
// the rows that hang from the item (supplies, categories, tasks,
// coefficients, depot levels) and the closing steps.  The steps work on
// the fields (CamposArticulo) and the state (EstadoArticulo); what only a
// window does (its combos, its grids' editors, the picture, its labels) it
// asks of VentanaMuestra.  Where the item card shows an item otherwise, a
// switch of the state's profile (PerfilArticulo) decides.

#include <QString>
#include <QVariant>
#include <functional>
#include <optional>
#include <vector>

#include "item/presentacionarticulo.h"

class AdoRecordset;
class CamposArticulo;
class GrillaTexto;
struct EstadoArticulo;

// What the display asks of the window it fills.
class VentanaMuestra {
public:
    virtual ~VentanaMuestra() = default;
    // The title after the description changed.
    virtual void tituloArticulo() = 0;
    // The item card's net prices and class mark-ups from the prices shown
    // (nothing in the item window).
    virtual void preciosSinIva() {}
    // The currency combo: the entry of the item's `Moneda` column (not
    // called while the operator's choice of currency is being shown).
    virtual void seleccionaMoneda(const QVariant& moneda) = 0;
    // The size, colour and sex combos: positions for an item that uses
    // sizes, nullopt otherwise.  Whether the sex combo lists the sides.
    virtual void talleColorSexo(const std::optional<PresentacionArticulo::TalleColorSexo>& seleccion) = 0;
    virtual bool sexosSonLados() const { return false; }
    // The descriptions of the coded fields (their messages never reject
    // the display).
    virtual void leyendas() = 0;
    // The supplies grid from the item's supplies (read with the other rows
    // unless `ficha` lacks them); each line's cost comes from the quantity
    // rule on its row.
    virtual void insumos(const FichaArticulo& ficha) = 0;
    // A value of a grid line through the grid's editor (its column named
    // by `dataField`), on the grid's current row.
    virtual void editorGrilla(const QString& dataField, const QString& texto) = 0;
    // The closing steps that only the window has: the percentage sum, the
    // custom fields, the price history.
    virtual void cierreGrillas() = 0;
    // The price frame and the global increase, by the user's right.
    virtual void habilitaPrecios(bool habilitar) = 0;
    virtual void CalculaCostoConInsumos(bool Pasar) = 0;
    // Hides the box bound to a column for good.
    virtual void ocultaCaja(const QString& campo) = 0;
    // The end of the display (the cost tab, the record of what is shown,
    // the picture).
    virtual void finMuestra() = 0;
};

class MuestraArticulo {
public:
    MuestraArticulo(CamposArticulo& campos, EstadoArticulo& estado, VentanaMuestra& ventana);

    // Shows the row `rs` stands on.  The caller has set the mode (found
    // item) and guards against a nested display.
    void Muestra(AdoRecordset& rs);

    // Supply lines into the grid from row 1 (the class of each line in
    // column 5 when the grid has one), each quantity through `valida` on
    // its row; free lines ("*") are not priced.
    // The stored values the checks compare against (cost, policy, unit,
    // rubro, barcode, description, supplier code) from the item's row.
    static void RecuerdaGuardados(EstadoArticulo& e, AdoRecordset& rs);
    static void LlenaInsumos(GrillaTexto& g, const std::vector<PresentacionArticulo::FilaGrilla>& filas,
                             const std::vector<QString>& clases, const std::function<void(const QString&)>& valida);

    // The cost from the supplies (left out when they go by percentage) and
    // the tasks of the grids, written into the box bound to CostoInsumos;
    // answers the amount's text.
    static QString CostoConInsumos(CamposArticulo& c, const EstadoArticulo& e);

private:
    QVariant col(const QString& nombre) const;
    QString texto(const QString& nombre) const;
    void cajas();
    void importes();
    void condiciones();
    void produccion();
    void casillas();
    void barras();
    void categoriasYTareas(const FichaArticulo& ficha);
    void coeficientes(const FichaArticulo& ficha);
    void cierre(const FichaArticulo& ficha);

    CamposArticulo& c_;
    EstadoArticulo& e_;
    VentanaMuestra& v_;
    AdoRecordset* rs_ = nullptr;
};
