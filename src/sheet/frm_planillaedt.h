#pragma once
// src/sheet: the spreadsheet editor and its rules as plain classes.
//
// The spreadsheet editor "Planilla Edición de Articulos": a top-level window
// that connects and logs the operator in by itself, loads the items chosen
// by its filters into a paged grid, one row per item, and ends the program
// when it closes.  The additional start parameter chooses barcode-only
// editing ("CBAR") or price-draft mode ("BORRADOR").
//
// Its controls carry the suite's names (objectName, "Index" for the
// elements of an array, "DataField" and "Tag" as dynamic properties); the
// handlers and routines are public members under the suite's names, so
// tests drive them.  The rules live in plain classes: SentenciaPlanilla
// (the load's statement), HojaPlanilla (columns by heading, number
// formats, a row read again), BajaPlanilla (the deletion of an item),
// ConfigPlanilla (settings and mode).
//
// The handlers are split by concern, one file each: planilla_ventana.cpp
// builds the controls, planilla_apertura.cpp the opening, keys, resizing
// and closing, planilla_carga.cpp the load and the row read again,
// planilla_listas.cpp the price-list columns, planilla_comandos.cpp the
// command bar and the deletion, planilla_editor.cpp the cell editor over the
// grid, planilla_filtros.cpp the filter boxes and the look-ups,
// planilla_validacion.cpp the validation of a box or a cell,
// planilla_stock.cpp the rows coloured by stock, planilla_completar.cpp the
// fill down, planilla_plantillas.cpp the templates,
// planilla_equivalencia.cpp the purchase-unit panel, planilla_exportar.cpp
// the export and the catalogue.  A further
// concern of the window goes into a file of its own and connects its
// handlers in ConectaEventos.

#include <QHash>
#include <QSet>
#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "controls/grid/edicioncelda.h"
#include "sheet/celdaplanilla.h"
#include "sheet/escrituracelda.h"
#include "sheet/editorplanilla.h"
#include "sheet/equivalenciaplanilla.h"
#include "sheet/sentenciaplanilla.h"

class BarraEstado;
class BusquedaCodigo;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTreeWidget;
class UtilVel;
class VlDbGrid;

class Frm_PlanillaEdt : public QWidget {
    Q_OBJECT
public:
    // Builds the controls and runs the opening (Form_Load): connection and
    // log-in first; a failed log-in ends the program there.
    explicit Frm_PlanillaEdt(QWidget* parent = nullptr);
    ~Frm_PlanillaEdt() override;

    // ---- opening, settings, modes and closing (planilla_apertura.cpp)
    void Form_Load();
    void Form_Resize();
    void Form_KeyDown(int& KeyCode, int Shift);
    // Saves the control values under the window's name and the additional
    // parameter, ends the session and the program.
    void Form_Unload(int& Cancel);
    // The user's price right into mModificaPrecio and LblUsuario.
    void DatosUsuario();
    // The sale lists of the include-lists panel.
    void CargaListasPrecios();
    // Index of the grid column headed `Titulo` (case ignored, not
    // trimmed); -1.
    int ColId(const QString& Titulo) const;

    // ---- the sheet (planilla_carga.cpp)
    void CmdCargar_Click();
    // The filter fields as the load reads them.
    SentenciaPlanilla::Filtros Filtros() const;
    // The display names of the classes as the load heads them.
    SentenciaPlanilla::Clases Clases() const;
    void ReleerFila(double Rw, qint32 ID);
    static bool EsColumnaNumero(const QString& nombreColumna);
    // The amount columns shown in one form, with the window's decimals,
    // and the discounts and surcharges with two (display only: the cells
    // keep the stored values whole); after every page.
    void MuestraImportes();
    // The price-list columns after the item columns (planilla_listas.cpp).
    void AgregaListas();
    // Shows or hides the include-lists panel.
    void cmdIncluirListas_Click();

    // ---- rows coloured by stock (planilla_stock.cpp)
    void chkMuestraStock_Click();
    void chkStockMinimo_Click();
    // After every loaded page: the stock columns checked, the rows painted.
    void VlDbGrid1_PaginaCargada();
    void PintarStock();
    // Columns 1 to the last of the row take the colour.
    void PintarFila(int fila, long color);

    // ---- fill down (planilla_completar.cpp)
    void CmdCompletar_Click();
    // The question asked before a fill.
    static QString PreguntaCompletar(int seleccionados, const QString& campo, const QString& valor);

    // ---- purchase-unit panel (planilla_equivalencia.cpp)
    // The marker under the current row; with ChkUdCompra ticked the panel
    // placed and filled from the row's item.
    void VlDbGrid1_MSFlexGridRowColChange();
    // An advance key saves what changed and moves up or down a row.
    void txtUdCompra_KeyDown(int& KeyCode, int Shift);
    void txtUdCompra_KeyPress(int& KeyAscii);
    // The item the panel shows (none: nothing to save).
    std::optional<EquivalenciaPlanilla::Articulo> mUdArticulo;

    // ---- export and catalogue (planilla_exportar.cpp)
    void cmdExcel_Click();
    // Starts the catalogue publishing program on catalogue 0, not awaited.
    void CmdPublicar_Click();
    // Catalogue 0 rebuilt from the configured list (or every item) in the
    // configured class; the title for the publishing window, empty when
    // the source had no row.
    QString CrearCatalogo();

    // ---- templates (planilla_plantillas.cpp)
    void CmdPlantilla_Click(int Index);
    void CboPlantilla_Click();
    // "Nueva", "Grabar", "Eliminar" or "Aplicar" on the combo's name.
    void AplicarPlantilla(const QString& cual);

    // ---- command bar (planilla_comandos.cpp)
    void UtilVel1_click(QString& BTag);
    // "BORRAR": the selected items deleted after two questions.
    void BorrarSeleccionados();

    // ---- the cell editor over the grid (planilla_editor.cpp); the rules
    // are EditorPlanilla's
    // The edit box's column (DataField) and look-up kind (Tag) for a
    // column; only for the grid's own edit box.
    void TextPropiedades(QLineEdit* texto, int columna);
    // Opens the edit box over the current cell where the cell may be
    // edited, starting with the typed character (a code up to 32 keeps the
    // cell's text); a refused cell says why and the current cell moves on.
    void MsflexGridEdt(FlexGrid* grilla, QLineEdit* texto, int KeyAscii);
    // The move after a committed value: Enter moves on, Up and Down change
    // the row, Esc closes the box where it is.
    void EditKeyCode(FlexGrid* grilla, QLineEdit* texto, int KeyCode, int Shift);
    bool EsColumnaEditable(int columna) const;
    // Stores the committed text of the box in the item of the current row.
    void UpdateaCampo(QLineEdit* texto);
    // After a write: the current column's cell of row `fila` (and the box)
    // shows the stored value as the load shows it; `puesta` when the write
    // has already refreshed that cell.
    void MuestraCeldaGrabada(QLineEdit* texto, int fila, qint64 id, bool puesta);
    // The cost, mark-up and class cells of row `fila` from the stored row
    // `r`; true when the current column was one of them.
    bool PoneImportes(int fila, const CeldaPlanilla::Escritura& r);
    // The cells `columnas` of row `fila` read again through the sheet's own
    // statement, as its load shows them; false when nothing was read.
    bool ReleeColumnas(int fila, qint64 id, const std::vector<int>& columnas);
    // Row `fila` read again as stored now (its amounts included).
    void MuestraFilaGuardada(int fila, qint64 id);
    // Whether the edit `p` of row `fila` is written: against the row as the
    // sheet shows it and as stored now, the clerk is asked before writing
    // over a value another station changed or pricing over a cost it moved
    // (No is the default); false when he keeps what is stored.
    bool SobreOtraEstacion(const CeldaPlanilla::Plan& p, const CeldaPlanilla::Ajustes& a,
                           const CeldaPlanilla::AjustesEscritura& e, int fila);
    // A row whose item another station deleted leaves the sheet: at once
    // when no edit is open, else as soon as it is over.
    void QuitaFilaAusente(qint64 id);
    void QuitaFilasAusentes();
    // The question before a cell of draft mode is written to the item.
    static QString AvisoEscrituraDirecta();
    // The settings the write of a cell reads.
    CeldaPlanilla::Ajustes AjustesCelda() const;
    // A price or cost change saved by the item window (price drafts); false
    // when it was not saved.  An item deleted at another station is told
    // and its row leaves the sheet.
    bool GrabaPorBorrador(const CeldaPlanilla::Plan& p, int fila);
    // The item's pending base draft read again into mBorradoresCargados.
    void ConoceBorrador(const QString& codigo);
    void VlDbGrid1_MsFlexGridClick();
    void VlDbGrid1_MsFlexGridDblClick();
    void VlDbGrid1_MSFlexGridKeyPress(int& KeyAscii);
    void VlDbGrid1_MSFlexGridKeyDown(int& KeyCode, int Shift);
    void VlDbGrid1_MsFlexGridEnterCell();
    void VlDbGrid1_MSFlexGridLeaveCell();
    void VlDbGrid1_MsFlexGridGotFocus();
    void VlDbGrid1_txtEditGotFocus();
    void VlDbGrid1_txtEditLostFocus();
    // The commit: an advance key validates the box and, when accepted,
    // stores it and moves on.
    void VlDbGrid1_txtEditKeyDown(int& KeyCode, int Shift);
    void VlDbGrid1_txtEditKeyPress(int& KeyAscii);
    void ChkAbajo_Click();

    // ---- validation (planilla_validacion.cpp): the value of a filter box
    // or of the edit box, by its field or its column; mError tells.
    void CampoValida(QWidget* texto);

    // Commands that open other windows for the current row or the sheet.
    void cmdArticulos_Click();
    void cmdEditar_Click();
    void CmdPreciosVenta_Click();
    void cmdVerBorrador_Click();
    void cmdAumento_Click();
    qint32 ClaveFila() const;
    QString CodigoDeClave(qint32 clave, int tipoDato) const;
    // The item code of row `fila` (trimmed): its "IdArticulo" cell where the
    // sheet shows that column; else the code its key had when the page was
    // read (so an item deleted since is still named), else the one stored
    // now under its key.  Empty when none is known.
    QString CodigoFila(int fila) const;
    // The codes of the page's keys, read with the page when the sheet does
    // not show "IdArticulo" (VlDbGrid1_PaginaCargada).
    void LeeCodigosPagina();

    // ---- filter boxes and look-ups (planilla_filtros.cpp)
    void txtFields_GotFocus(int Index);
    void txtFields_LostFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void txtFields_KeyUp(int Index, int& KeyCode, int Shift);
    void txtFields_Validate(int Index, bool& Cancel);
    void BusquedaCodigo1_LostFocus();
    void BusquedaCodigo1_CodigoObtenido();
    // Tab pressed in the search box: Tab in the filter box it works for.
    void BusquedaCodigo1_SaleConTab(bool HaciaAtras);
    // Esc pressed in the search box: the search closes, the filter box
    // keeps what was typed and the cursor.
    void BusquedaCodigo1_SaleConEsc();
    // The search box, left open without a choice, closed: the filter box it
    // works for takes what was typed there (or the row browsed to).
    void TomaBusqueda();
    // "CONSULTAR" (F5): the look-up of the control being edited, then its
    // validation and the move on.
    void CmdConsultar(bool LSinKeyDown);

    // ---- window state
    QString mNomClase1, mNomClase2, mNomClase3, mNomClase4, mNomClase5, mNomClase6, mNomClase7, mNomClase8;
    // mNomClase1 .. mNomClase8 by number (1 to 8).
    QString& NomClase(int n);
    const QString& NomClase(int n) const;
    QString mClasePrecioListaProv;
    QString mRetail;
    QString mClasePrecioVenta;
    bool mConIva = false;
    short mDecimales = 0;
    QVariant mStkNivel1, mStkNivel2, mStkNivel3, mStkNivel4;
    bool mModificaPrecio = false;
    bool mSoloCodigosBarra = false;
    bool mBorrador = false;
    FlexGrid* mGrilla = nullptr;
    QLineEdit* mTxtEdit = nullptr;
    QPointer<QWidget> mControlActivo;
    bool mError = false;
    short mIndiceFiltro = 0;
    bool mCompletando = false;
    bool mCompletarEnCurso = false;   // a fill-down walks the rows
    QSet<qint64> mFilasAusentes;      // rows to leave the sheet (items gone)
    // The cells that went to an item's price draft show the draft's value;
    // what each showed as loaded (the item as stored then), by item key and
    // column, is what the next edit compares with the item stored now.
    // Dropped when the row or the sheet is read again.
    QHash<qint64, CeldaPlanilla::Cargada> mCargadaBorrador;
    // The items' pending base price drafts as this sheet knows them (read
    // with the sheet, and again after each of its own draft edits), by
    // trimmed code: what a value they carry stood at, for the next edit.
    QHash<QString, OtraEstacion::Fila> mBorradoresCargados;
    QHash<qint64, QString> mCodigosPagina;   // key -> code, while "IdArticulo" is not shown
    // The last cell write was refused before anything was written.
    bool mCeldaRechazada = false;

    // ---- controls (the suite's names; arrays by index)
    UtilVel* UtilVel1 = nullptr;
    QGroupBox* Frame2 = nullptr;             // "Filtros"
    QLineEdit* txtFields[15] = {};
    QLabel* lblFiltro[15] = {};               // the captions beside the filter boxes
    QFrame* frmOptStock = nullptr;
    QCheckBox* chkMuestraStock = nullptr;
    QCheckBox* chkStockMinimo = nullptr;
    QCheckBox* chkActivos = nullptr;
    QCheckBox* ChkUdCompra = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* CmdCargar = nullptr;
    QPushButton* CmdCompletar = nullptr;
    QPushButton* CmdExcel = nullptr;
    QPushButton* cmdEditar = nullptr;
    QPushButton* cmdArticulos = nullptr;
    QPushButton* cmdPublicar = nullptr;
    QPushButton* CmdPreciosVenta = nullptr;
    QPushButton* cmdAumento = nullptr;
    QPushButton* cmdIncluirListas = nullptr;
    QCheckBox* ChkAbajo = nullptr;
    QLabel* Label2 = nullptr;
    QPushButton* cmdVerBorrador = nullptr;
    QGroupBox* FrmPlantillas = nullptr;
    QComboBox* CboPlantilla = nullptr;
    QPushButton* CmdPlantilla[4] = {};
    QFrame* frmIncluirListas = nullptr;
    QTreeWidget* lstListas = nullptr;
    QGroupBox* FrmUdCpra = nullptr;
    QLineEdit* txtUdCompra = nullptr;
    QLabel* lblart = nullptr;
    VlDbGrid* VlDbGrid1 = nullptr;
    QLabel* LblUsuario = nullptr;
    QLabel* LblAviso = nullptr;
    QLabel* LBLAVISOIVA = nullptr;
    BarraEstado* sbStatusBar = nullptr;
    QFrame* PicRegla = nullptr;

    // The filter box bound to a field (any case); nullptr when none.
    QLineEdit* Txt(const QString& dataField) const;

Q_SIGNALS:
    // "CONSULTAR" of the command bar (F5): the look-up of the control being
    // edited.
    void Consultar(bool LSinKeyDown);

protected:
    void closeEvent(QCloseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void ArmaVentana();                  // planilla_ventana.cpp
    void ArmaFiltros();
    void ArmaComandos();
    void ArmaPaneles();
    void ConectaEventos();
    void ConectaEditor();                // planilla_editor.cpp
    void ConectaFiltros();               // planilla_filtros.cpp
    void ConectaVentanas();              // planilla_ventanas.cpp
    void ConectaHerramientas();          // planilla_listas.cpp
    void ConectaEquivalencia();          // planilla_equivalencia.cpp
    void ConectaExportar();              // planilla_exportar.cpp
    // Whether the current cell opens, with the message of a refusal.
    EditorPlanilla::Decision DecideCelda();
    // Whether the grid's current row is an item's row.
    bool EnFilaDeArticulo() const;
    // Whether the current cell takes an edit; a refusal shows its message.
    bool PermiteCelda();
    // The edit box laid over the current cell, scrolled into sight.
    void ColocaCaja(FlexGrid* grilla, QLineEdit* texto);
    // The current cell moves on (as if an arrow were typed) after a
    // committed edit or a refused cell.
    void MueveCelda(bool trasRechazo);
    // The open box left without a key of its own (the current cell
    // changing, the grid or another control taking the focus): entered as
    // Enter enters it, or refused with the stored value given back.
    void DevuelveCaja();
    // The box's text checked and written as Enter does; false when refused
    // (told), the box then holding the stored text when the write refused it.
    bool EntraCaja();
    // The one edit of a cell: opened on the stored text, entered once.
    std::unique_ptr<EdicionCelda> edicion_;
    QObject* filtroCampos_ = nullptr;
    bool cerrando_ = false;
    struct UltimaTecla {
        const QEvent* evento = nullptr;
        QPointer<QWidget> receptor;
        int clave = 0;
        quint64 momento = 0;
        bool atendida = false;   // handled, and no other key event since
    } tecla_;
    int atendiendo_ = 0;   // keys of this window being handled now
};
