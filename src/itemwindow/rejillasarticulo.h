#pragma once
// The supplies, tasks and custom-field grids of an item window and their
// floating cell editors: the editor opened over a cell, the keys of the
// grids and the editors, the column a cell editor stands for, the layout
// of the supplies and tasks, their totals, the copy of another item's
// supplies, the custom fields and the tab's check boxes.  Both item
// windows build one and hand it their controls; the rules that differ
// between them come from the state's profile (PerfilArticulo).
//
// rejillasarticulo.cpp holds the editing, rejillasarticulo_insumos.cpp the
// layout, totals, copy, custom fields and check boxes.

#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "controls/grid/edicioncelda.h"
#include "controls/grid/edicionrejillas.h"

class AdoRecordset;
class EstadoArticulo;
class FlexGrid;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct InsumoFicha;

// What the grids ask of their window.
class VentanaRejillas {
public:
    virtual ~VentanaRejillas() = default;
    // The cell editor's value through the field rules (a refusal shows its
    // message); true when accepted.
    virtual bool CampoValida(QWidget* control) = 0;
    // The control whose look-up the look-up command opens.
    virtual void controlActivo(QWidget* control) = 0;
    // The look-up command of the bar on or off.
    virtual void consultaHabilitada(bool habilitada) = 0;
    // The window's box bound to a column (any case); nullptr when none.
    virtual QLineEdit* cajaCampo(const QString& campo) const = 0;
    // The bill's total, formatted, after it went into the cost label and
    // the supplies' cost box, before CalculaCostoConInsumos passes it on:
    // the window's own display of it.
    virtual void costoDeInsumos(const QString& total) = 0;
};

class RejillasArticulo : public QObject {
public:
    struct Controles {
        FlexGrid* insumos = nullptr;
        FlexGrid* tareas = nullptr;
        FlexGrid* personalizados = nullptr;
        QLineEdit* editorInsumos = nullptr;
        QLineEdit* editorTareas = nullptr;
        QLineEdit* editorPersonalizados = nullptr;
        QCheckBox* porPorcentaje = nullptr;
        QCheckBox* produccion = nullptr;
        QCheckBox* costoAutomatico = nullptr;
        QLabel* acumPorcentaje = nullptr;
        QLabel* costoTitulo = nullptr;
        QLabel* costo = nullptr;
        QPushButton* copiar = nullptr;   // "Copiar de..."
        int anchoTwips = 8955;           // design width of the two grids

        // The window's controls by their names (MSFlexGrid2, MSFlexGrid4,
        // MSFlexGrid5, TxtEdit2, txtEdit3, txtEdit, ChkInsumosPorPorcentaje,
        // ChkProduccion, chkCosto, lblAcumPorcentaje, LblCostoTitulo,
        // lblCosto, CmdCopiarInsumos).
        static Controles de(const QWidget* ventana);
    };

    RejillasArticulo(EstadoArticulo& estado, VentanaRejillas& ventana, const Controles& c, QObject* parent);

    // Routes the grids', editors' and check boxes' events (once).
    void conecta();

    // ---- the floating editor
    // Opens the grid's editor over its current cell with a typed character
    // (32 for a double click), when the cell takes it.
    void MsflexGridEdt(FlexGrid* grilla, int KeyAscii);
    // Enter, Tab, Esc, Up or Down in the grid's editor: the next cell.
    void EditKeyCode(FlexGrid* grilla, int KeyCode);
    // Delete, Insert and End on a grid.
    void MsflexKey(FlexGrid* grilla, int KeyCode);
    // The editor's bound column and look-up over a column.
    void TextPropiedades(QLineEdit* editor, int columna);
    // A key down in the supplies or tasks editor: Esc drops the edit; a
    // leaving key ends it through the one cell edit (Enter alone keeps a
    // refused value for mending) and moves on; 0 when the key was taken.
    void TeclaEditor(FlexGrid* grilla, int& KeyCode);
    // A key down and a character in the custom-field editor.
    void TeclaPersonalizado(int& KeyCode);
    void CaracterPersonalizado(int& KeyAscii);
    // Every open box entered into its cell as Enter enters it (a supplies
    // or tasks value validated first); false when a value is refused, its
    // cell given back its stored text.
    bool EntraAbiertas();
    // Every open box closed before the window shows another item or is
    // cleared.  When `preguntar` and a box holds typed work (its text not
    // what its cell holds), the operator is asked first; No, the default,
    // keeps every box as it is and gives false.  `otras` are more boxes of
    // the window over their grids (the sale grid's), closed the same way.
    bool CierraAbiertas(bool preguntar, const std::vector<std::pair<QLineEdit*, FlexGrid*>>& otras = {});
    // The grid's enter-cell, got-focus and leave-cell handling.
    void EntraCelda(FlexGrid* grilla);
    void FocoRejilla(FlexGrid* grilla);
    // The cell left with its box open: false when the box's value is
    // refused (the cell given back its stored text and kept current).
    bool SaleCelda(FlexGrid* grilla);
    QLineEdit* editorDe(const FlexGrid* grilla) const;
    EdicionRejillas::Rejilla rejillaDe(const FlexGrid* grilla) const;

    // Opens `editor` exactly over the grid's current cell with a typed
    // character (above 32) or the cell's text, the caret at its end, and
    // gives it the focus; the cell is scrolled into view first.
    static void AbreSobreCelda(FlexGrid* grilla, QLineEdit* editor, int KeyAscii);
    // The step of an editor key on `grilla`: the text committed (through
    // `escribe`, else into the cell), the editor hidden, the current cell
    // moved, a row added.  Nothing for a key the grid does not act on.
    static void PasoEditor(FlexGrid* grilla, QLineEdit* editor, EdicionRejillas::Rejilla r, int KeyCode,
                           const std::function<void(const QString&)>& escribe = {}, bool asterisco = false);

    // ---- supplies and tasks (rejillasarticulo_insumos.cpp)
    // Both grids empty with their titles; the supplies alone.
    void InicializaGrids();
    void InicializaGrillaInsumos();
    // The item's supplies into the grid, each quantity validated as typed.
    void CargarInsumos(const QString& codigo);
    void llenaInsumos(const std::vector<InsumoFicha>& insumos);
    void SumaPorcentajesInsumos();
    void CalculaCostoConInsumos(bool Pasar);
    void CmdCopiarInsumos_Click();
    void VerSiProduccion();
    void ChkInsumosPorPorcentaje_Click();
    void chkCosto_Click();
    void txtEdit3_Change();

    // ---- custom fields
    void AsignarPersonalizados(AdoRecordset& rs, bool conValores);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    bool teclaEn(QObject* obj, class QKeyEvent* k);
    // The grid's open box left: its text entered into its cell as Enter
    // enters it (a supplies or tasks value validated first); false when
    // refused, the cell given back its stored text.
    bool entra(FlexGrid* grilla);
    // The one cell edit of the grid's box, and how its text is entered.
    EdicionCelda& edicionDe(const FlexGrid* grilla) const;
    EdicionCelda::Entrada entradaDe(FlexGrid* grilla);
    bool porPorcentaje() const;

    EstadoArticulo& e_;
    VentanaRejillas& v_;
    Controles c_;
    bool conectado_ = false;
    // The tasks' editor writes into its cell as it is typed; its edit's
    // stored text is what a drop or a refusal puts back.
    std::unique_ptr<EdicionCelda> edInsumos_, edTareas_, edPersonalizados_;
};
