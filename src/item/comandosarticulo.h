#pragma once
// The toolbar commands of the item window: the bar's click (or a function
// key the window passes to the bar) arrives with the button's tag, and
// ComandosArticulo turns it into new item, delete, save, the item sheet,
// the field look-up, close, cancel or quick creation.  It works against
// VentanaComandos, which the window implements over its controls, so the
// sequences run and are tested without a window.

#include <QString>
#include <functional>
#include <memory>

struct EstadoArticulo;

// What a command needs of the item window.
class VentanaComandos {
public:
    virtual ~VentanaComandos() = default;
    virtual EstadoArticulo& estado() = 0;

    // Clears the window for a new item (resets the mode flags).
    virtual void Inicializa() = 0;
    // Pre-save check of the whole window; shows its own message and sets
    // mError when something is rejected.
    virtual bool DatosValidos() = 0;
    // Writes (or, with mBaja, deletes) the item; sets mError on failure and
    // shows its own messages.
    virtual void GrabarArticulo() = 0;
    // The window's close routine (Cancel 0): hides the window in an
    // internal call, otherwise ends the session and the program.
    virtual void FormUnload() = 0;
    // Quick item creation.
    virtual void CmdBaseMaestra() = 0;
    // Look-up of the focused field.
    virtual void ConsultaCampo() = 0;
    // The size and colour variants of the item shown.
    virtual void CmdTalles() = 0;

    // Text of the bound box of a column ("IdArticulo", "Costo"); "" when
    // there is none.
    virtual QString textoCampo(const QString& dataField) const = 0;
    // Writes the code box (its change handling runs).
    virtual void escribeCodigo(const QString& codigo) = 0;
    // Focus to the code box with its whole text selected.
    virtual void seleccionaCodigo() = 0;
    // The main tab control shows its first tab.
    virtual void muestraPrimeraPestana() = 0;
    // The code of the selected currency ("" when the item shows none).
    virtual QString codigoMoneda() const { return QString(); }
    // Every open cell box closed, the operator asked first when one holds
    // typed work; false when the answer keeps it.
    virtual bool cierraEditores(bool preguntar)
    {
        Q_UNUSED(preguntar);
        return true;
    }
    // What the clerk typed into the item shown since its code was accepted
    // (GrabacionArticulo::HayEdicion over the window's fields and grids).
    virtual bool hayEdicion() { return false; }
    // The keyboard back to the box the clerk was in, the typed work kept.
    virtual void vuelveAEditar() {}
};

// The confirmation of a cost change: it lists the items whose cost depends
// on the edited one (the quotations that use it, or with `insumos` the
// composite items that use it as a supply) and applies the new cost when
// the operator accepts.
class ConfirmacionCosto {
public:
    virtual ~ConfirmacionCosto() = default;
    // Works the list out; true when it holds at least one row.
    // `monedaOriginal` prices the quotations, `monedaCompuestos` (the
    // selected currency's code) the composites.
    virtual bool prepara(bool insumos, const QString& codigo, const QString& titulo,
                         const QString& monedaOriginal, const QString& monedaCompuestos) = 0;
    // Shows the list modally.
    virtual void muestra() = 0;
    // The operator refused the new costs ("Grabación Cancelada").
    virtual bool cancelado() const { return false; }
    // Asked before the save: "&Aceptar" only records the consent, and
    // aplica() writes the new costs once the save has committed (a failed
    // save writes nothing).
    virtual void difiere() {}
    virtual void aplica() {}
};
using FabricaConfirmacion = std::function<std::unique_ptr<ConfirmacionCosto>()>;
// Default: the window FrmConfirmar.
FabricaConfirmacion& fabricaConfirmacionCosto();

// The item sheet viewer ("PLANILLA"): statement, connection string, title,
// entity.  Default: Visor::MuestraConsulta.
using MuestraPlanilla = std::function<void(const QString& sql, const QString& conexion,
                                           const QString& titulo, const QString& entidad)>;
MuestraPlanilla& muestraPlanillaArticulos();

// The next free item code (Stock::ProximoCodigoLibre by default).
std::function<QString()>& proximoCodigoLibre();

// Title of both confirmations of a cost change.
QString TituloCambioCosto(const QString& codigo);

// The confirmation of a new cost of item `codigo` (the quotations, or with
// `insumos` the composites), shown when it lists something; the operator's
// "&Aceptar" writes the new costs.  True when the operator refused them.
bool ConfirmaCambioCosto(bool insumos, const QString& codigo, const QString& monedaOriginal,
                         const QString& monedaCompuestos);
// Whether a new cost of item `codigo` reaches other items (a quotation or
// a composite that follows its supplies); nothing is shown.
bool CambioCostoAlcanzaOtros(const QString& codigo, const QString& monedaOriginal, const QString& monedaCompuestos);
// What a cost saved as a draft tells the operator: the items that follow
// it are brought up to date when the draft is applied.
QString AvisoCostoEnBorrador(const QString& codigo);

// The item report of a code (REPORTE): "Articulo.rpt" selected by the
// code in its stored form, with the price history, the stock and the price
// lists as sub-reports, to the report engine's destination.
using ImprimeArticulo = std::function<void(const QString& codigo)>;
ImprimeArticulo& imprimeReporteArticulo();

// "¿Realmente desea abandonar la carga de datos?", No the default button:
// true when the operator answered Yes and the typed work may go.
bool ConfirmaAbandono();

// Before the item shown is replaced or the window cleared, by whatever
// road (Cancelar, a row of a list, a free code): typed
// work, or with `siempre` the edit as it stands, goes only with the
// clerk's Yes to ConfirmaAbandono, and then every open cell box closes
// unasked; on No the keyboard goes back to the box the clerk was in.
// Without typed work an open cell box holding typed text asks on its own.
// True when the item may go.
bool DejaArticulo(VentanaComandos& v, bool siempre = false);

class ComandosArticulo {
public:
    explicit ComandosArticulo(VentanaComandos& ventana) : v_(ventana) {}

    // The command of a tag, matched without regard to case in this order:
    // "Carga Rapida"/"CARGARAPIDA", NUEVO, BORRAR, GRABAR, PLANILLA,
    // CONSULTAR, REPORTE, CERRAR, CANCELAR, TALLES.  pAceptar and pCancelar are
    // cleared first; an unknown tag does nothing more.  A failure inside a
    // command goes to the error dialog ("UtilVel1_Click"): retry runs the
    // failing step again, ignore goes on, anything else ends the command;
    // GRABAR clears mGrabando however it ends.  The state's profile says
    // where the item card's commands differ.
    void ejecuta(const QString& tag);

    enum class Comando { Ninguno, CargaRapida, Nuevo, Borrar, Grabar, Planilla, Consultar, Reporte, Cerrar, Cancelar, Talles };
    static Comando comando(const QString& tag);

private:
    void nuevo();
    void borrar();
    void grabar();
    void cerrar();
    void cancelar();
    // True when the operator refused the new costs.
    bool confirmaCosto(bool insumos);
    // In draft mode a new cost is written to no other item: the operator
    // is told that they follow when the draft is applied.
    void avisaCostoEnBorrador();
    void grabaVentana();
    void grabaFicha();
    VentanaComandos& v_;
};
