#pragma once
// The item window's field validation without a window: one edited control
// described as data goes through the rule of its column, and the call
// answers whether the value was rejected and the one message to show.
// Accepted values have their consequences here: a typed code loads the
// stored item or starts a new one, a price shorthand is expanded, and the
// cost and class prices are recomputed through the item's price policy.
// The window (and later the item card and the spreadsheet editor) only
// describes the control, shows the message and puts the focus back.
//
// validacionarticulo.cpp holds the tables and the item code's rule; the
// other rules sit by family in validacionarticulo_precios.cpp (with the
// recalculation steps), _datos.cpp and _insumos.cpp.

#include <QDate>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "core/barrasarticulo.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/reglasceldaventa.h"
#include "item/rejillaventas.h"
#include "platform/currency.h"

// The control being validated, as the rules see it.
struct ControlValidado {
    QString nombre;      // object name ("txtFields", "txtEditV")
    QString dataField;   // the bound column, or the grid column's title
    QString tag;         // the look-up table of a coded field
    QString texto;
    const void* origen = nullptr;   // the caller's own control, handed back untouched
};

struct ResultadoValidacion {
    bool rechazado = false;   // mError when the call ended
    QString mensaje;          // to show once, "" for none
    // What an accepted box of no bound field (a grid's cell editor) holds
    // from now on: its amount read one way ("1.234,5" as "1234,5"); ""
    // when it keeps its text.
    QString texto;
};

// The window routines a rule calls.
class VentanaValidacion {
public:
    virtual ~VentanaValidacion() = default;
    // Shows the row of mRsArticulo in every control.
    virtual void MostrarArticulo() = 0;
    // Clears the detail fields for a new item.
    virtual void InicializaDetalle() = 0;
    // Every open cell box closed before another item is shown or the
    // window cleared, the operator asked first when one holds typed work;
    // false when the answer keeps it.
    virtual bool cierraEditores(bool preguntar)
    {
        Q_UNUSED(preguntar);
        return true;
    }
    virtual void DetalleOn(bool on) = 0;
    // Refreshes the cost tab; the cost from supplies and tasks.
    virtual void DatosTab1() = 0;
    virtual void CalculaCostoConInsumos(bool Pasar) = 0;
    // Reopens mRsArticulo on the first row of a table.
    virtual void AbrirRecordset(const QString& tabla) = 0;
    // The descriptions of a coded field; sets mError and shows its own
    // message for a code that its table lacks.
    virtual void relacion(const ControlValidado& control) = 0;
    // A coded field refused: the labels that describe its code show
    // nothing, never the description of the code it held before (a label
    // still "..." from an empty field stays so).
    virtual void sinDescripcion(const ControlValidado& control) { Q_UNUSED(control); }
    // Focus to the box bound to a column; failures are ignored.
    virtual void Enfocar(const QString& campo) = 0;
    // Selects the whole text of the box bound to a column, leaving the
    // focus where it is.
    virtual void seleccionaTexto(const QString& campo) { Q_UNUSED(campo); }
    // The nested sub-tabs: 0 "Datos Generales", 1 "Precios".
    virtual int subTab() const = 0;
    virtual void muestraSubTab(int tab) = 0;
    // Validates the box bound to a column as if typed (a nested call that
    // shows its own message).
    virtual void validaCampo(const QString& campo) = 0;
    // The item picture: whether one is shown; its download by the main
    // barcode (nothing while saving).
    virtual bool TieneImagen() const { return true; }
    virtual void descargaImagen() {}
    // Code of the currency the window shows prices in.
    virtual QString monedaSeleccionada() const { return QStringLiteral("1"); }
    // The item card's price steps that follow a field (nothing in the item
    // window): class 2 as class 1 with VAT after `campo` (a class-2 price
    // gives class 1, anything else class 2 from class 1); the sale class
    // kept in step with the mark-up after `campo`, with the peso
    // equivalent; the peso equivalent alone; the net prices of the eight
    // classes.
    virtual void calculaClase2ConIva(const QString& campo) { Q_UNUSED(campo); }
    virtual void sincronizaClaseVenta(const QString& campo) { Q_UNUSED(campo); }
    virtual void valorEnPesos() {}
    virtual void preciosSinIva() {}
    // The item card's net-price labels and supplier-list note after the
    // price boxes were locked by the policy.
    virtual void etiquetasPolitica() {}
    // The item card after the recalculation moved the cost (list price,
    // discounts, surcharges, freight): the sale class and the mark-up
    // follow it as they follow a typed cost.
    virtual void costoDerivado() {}
    // The item card's class mark-up and net price after a typed class
    // price, or its class price and net price after a typed class mark-up.
    virtual void precioSinIva(const QString& campo, const QString& texto, bool esUtilidad)
    {
        Q_UNUSED(campo);
        Q_UNUSED(texto);
        Q_UNUSED(esUtilidad);
    }
};

class clsTotales;

// Numeric codes get leading zeros up to `ancho` digits; longer ones and
// codes that are not all digits stay as they are.
QString RellenaCodigo(const QString& codigo, int ancho);

class ValidacionArticulo {
public:
    ValidacionArticulo(CamposArticulo& campos, EstadoArticulo& estado, VentanaValidacion& ventana);
    ~ValidacionArticulo();

    // Today for the dated discounts (default: the workstation's date).
    std::function<QDate()> hoy;

    // One call: mError cleared, the rule of the control's column, the
    // follow-up steps of the pre-save revalidation, the descriptions of a
    // coded field.  A failure inside a rule rejects the value with
    // "No se pudo validar el campo <campo>: <description>", <campo> being
    // the box whose text is no number when that is the cause.  A refusal
    // already told is not told again (no message, still refused) while
    // mRefrescando is set and its box holds the same text.
    ResultadoValidacion CampoValida(const ControlValidado& control);

    // The shared steps (both return at once while saving, except in the
    // revalidation call).  RecalculaPrecios throws ErrorFormula; in the
    // item card a cost it moved carries the sale class with it, but when
    // an item is shown (`sigueVenta` false): what is stored stays.
    void RecalculaPrecios(bool sigueVenta = true);
    void ActualizaUtilidadVenta(const QString& campo);

    // Enables the cost and class-price boxes that the item's price policy
    // leaves to the operator; nothing for an unknown policy.
    void PoliticaEnabled();
    void PoliticaEnabled(const QString& codigo);
    // The sale grid (RejillaVentas): a column by its trimmed title (any
    // case), -1 when none; every row recomputed from the cost; Enter in its
    // editor; the mark-up arithmetic with the item's VAT boxes.
    int ColGrid(const QString& titulo);
    void CalculaUtilidadGrid();
    void EnterGrillaVentas(const QString& texto);
    // The sale grid's column with that title (any case, trimmed); the
    // column count plus one when there is none.
    int IndiceGrid6(const QString& titulo);
    Currency CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                             bool pCalUtilidad, bool VentaCIVA) const;
    RejillaVentas& rejillaVentas() { return rejilla_; }
    // The freight from the tariff in "IdTarifaFlete" into "precio2", told
    // in the label "LblDescFlete"; an unknown tariff only empties the label.
    void CalculaFlete();

    // The purchase, stock and transport coefficients after their units: 1
    // for the item's own unit, the same coefficient for equal units.
    void PasoCoeficientes();

    static constexpr const char* kGrillaVentas = "MSFlexGrid6";
    static constexpr const char* kGrillaInsumos = "MSFlexGrid2";
    static constexpr const char* kGrillaTareas = "MSFlexGrid4";
    static constexpr const char* kMkReal = "MK REAL";

private:
    enum class Fin { Acepta, Rechaza, RechazaSigue, Termina };
    struct Llamada {
        const ControlValidado& control;
        QString campo;   // DataField, trimmed
        QString valor;   // text, trimmed
        QString mensaje;
    };
    using Regla = Fin (ValidacionArticulo::*)(Llamada&);
    struct Fila {
        QStringList nombres;
        Regla regla;   // nullptr: the column has no rule yet
    };
    const std::vector<Fila>& tablaB() const;
    Regla reglaDeA(const QString& titulo) const;
    Fin rechaza(Llamada& ll, const QString& mensaje);
    // The rule of the control's column; `dueno` is set to the box whose
    // text made the rule fail when that is another box.
    ResultadoValidacion validaRegla(const ControlValidado& control, QString& dueno);
    Fin veredicto(Llamada& ll, const ReglasCeldaVenta::Veredicto& v);

    Fin Codigo(Llamada& ll);
    Fin Costo(Llamada& ll);
    Fin PrecioClase(Llamada& ll);
    Fin Seguro(Llamada& ll);
    Fin SinRegla(Llamada& ll);   // accepted as typed, nothing more
    // the sale grid's editor
    Fin CeldaPrecio(Llamada& ll);
    Fin OfertaDesde(Llamada& ll);
    Fin OfertaHasta(Llamada& ll);
    Fin MkTeorico(Llamada& ll);
    Fin MkReal(Llamada& ll);
    QString celdaFila(const QString& titulo);
    void escribeCeldaFila(const QString& titulo, const QString& texto);
    // supplier, accounts, reorder, freight and discount dates
    Fin Proveedor(Llamada& ll);
    Fin CuentaContable(Llamada& ll);
    Fin PuntoMaximo(Llamada& ll);
    Fin TarifaFlete(Llamada& ll);
    Fin FechaDesde(Llamada& ll);
    Fin FechaHasta(Llamada& ll);
    Currency dtoFechados() const;
    // VAT rate, description, discounts, supplier item code, rubro
    Fin TasaIva(Llamada& ll);
    Fin Descripcion(Llamada& ll);
    Fin Descuento(Llamada& ll);
    Fin CodigoProveedor(Llamada& ll);
    Fin Rubro(Llamada& ll);
    // the item card's own clauses: the new purchase-list supplier, the
    // family's policy, a free supply line's description, a line's class
    Fin ProveedorNuevaLista(Llamada& ll);
    Fin Familia(Llamada& ll);
    Fin InsumoDescripcion(Llamada& ll);
    Fin InsumoClase(Llamada& ll);
    Fin UtilidadClase(Llamada& ll);
    // the item card's cost and class-price clauses
    Fin CostoFicha(Llamada& ll);
    Fin PrecioClaseFicha(Llamada& ll);
    // The cigarette class's price less the taxes into the supplier's list
    // class (both from 1 to 8).
    void PrecioCigarrillo();
    // "30%" (the "%" last) as the cost plus that percentage with
    // `decimales` (FmtMoneda's mode); "" when the "%" at `pos` is not last
    // or the percentage or the cost is 0.
    QString PrecioPorcentaje(const QString& valor, int pos, int decimales) const;
    // An account kind that makes a supplier ("PR", and "CL" for the card).
    bool EsTipoProveedor(const QString& tipo) const;
    // barcodes, units and coefficients
    Fin CodigoBarra(Llamada& ll);
    Fin PasoBarras(Llamada& ll);
    Fin Unidad(Llamada& ll);
    Fin UnidadCoeficiente(Llamada& ll);
    // A look-up box's code that its table lacks (a unit, the rubro, the
    // brand, the freight tariff, the family): the refusal naming the box;
    // "" for an empty box, a code of the table, the one the item has
    // stored, or one the description refresh reports as it is typed.
    QString codigoInexistente(const Llamada& ll) const;
    // the categories box: codes or descriptions typed
    Fin Categoria(Llamada& ll);
    Fin Coeficiente(Llamada& ll);
    Fin CoeficienteEan(Llamada& ll);
    // mark-up, price policy and the tasks grid
    Fin Utilidad(Llamada& ll);
    Fin Politica(Llamada& ll);
    Fin TareaCodigo(Llamada& ll);
    Fin TareaMinutos(Llamada& ll);
    Fin TareaSegundos(Llamada& ll);
    void PasoTarea(GrillaTexto& g, int fila);
    // the supplies grid
    Fin InsumoCodigo(Llamada& ll);
    Fin InsumoUnidad(Llamada& ll);
    Fin InsumoCantidad(Llamada& ll);
    Fin PasoInsumo(Llamada& ll, GrillaTexto& g, int fila, const QString& cantidad);
    bool porPorcentaje() const;

    QString formatea(const Currency& valor) const;
    // The box's typed amount rewritten in the window's form when that form
    // reads as the same amount; not while saving.
    void MuestraTecleado(const QString& campo);
    bool mantenerValores() const;

    CamposArticulo& c_;
    EstadoArticulo& e_;
    VentanaValidacion& v_;
    // The supplies' costs; made on first use.
    std::unique_ptr<clsTotales> mTotales;
    RejillaVentas rejilla_{c_, e_};
};
