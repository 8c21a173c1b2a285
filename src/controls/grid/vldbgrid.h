#pragma once
// src/controls/grid: the paged data grid and the editing of the small grids
// of the item windows.
//
// The paged data grid: any statement shown one page at a time, with a
// search that highlights in the page or narrows on the server, single or
// multiple column sorting, a per-user choice of columns, totals rows and a
// spreadsheet export.  Hosts set a few properties, call LoadVlDBGrid, read
// and edit cells through MsFlexGrid and txtEdit (column 0 is the ordinal
// column, row 0 the headings) and react to the signals.
//
// Statements run on ModGlobal::gDB() unless a host gives another DB_Dll.

#include <QHash>
#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>

#include "controls/grid/grillalogica.h"
#include "controls/grid/sentenciagrilla.h"
#include "ui/estadoformulario.h"
#include "ui/modexportarexcel.h"

class DB_Dll;
class FlexGrid;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QStatusBar;
class QToolButton;
class QFrame;
class CuadroImagen;

class VlDbGrid : public QWidget, public RejillaDatos, public GrillaExportable {
    Q_OBJECT
public:
    explicit VlDbGrid(QWidget* parent = nullptr);
    ~VlDbGrid() override;

    // --- properties -------------------------------------------------------
    QString sql() const { return s_.sql; }
    void setSql(const QString& v);                 // stores the value and one blank
    QString PrimaryKey() const { return s_.PrimaryKey; }
    void setPrimaryKey(const QString& v) { s_.PrimaryKey = v; }
    // The columns that tell the rows apart where the key repeats (see
    // SentenciaGrilla::ClaveFila); empty: the key.
    void setClaveFila(const QString& v) { s_.ClaveFila = v; }
    // The statement's rows with the row key alone, to count and skip them
    // (see SentenciaGrilla::SqlFilas); empty: the statement.
    void setSqlFilas(const QString& v) { s_.SqlFilas = v; }
    // Pages read as their keys first (see SentenciaGrilla::ClavesPrimero).
    void setClavesPrimero(bool v) { s_.ClavesPrimero = v; }
    // The page's money and decimal cells hold every decimal stored
    // ("100,555"), read as stored and not cut to two or the configured ones: the cell's text is the
    // stored value, which an editor opens on, and the host shows it rounded
    // through the grid's amount columns (FlexGridModel::setColumnasImporte).
    void setImportesCompletos(bool v) { s_.ImportesCompletos = v; }
    int Find() const { return s_.Find; }
    void setFind(int v);                           // 1 this page, 2 all pages
    int Order() const { return order_; }
    void setOrder(int v);                          // 1 single column, 2 several
    long AlignCommandBar() const { return alignCommandBar_; }
    void setAlignCommandBar(long v) { alignCommandBar_ = v; }
    long AlignFilterBar() const { return alignFilterBar_; }
    void setAlignFilterBar(long v) { alignFilterBar_ = v; }
    long PageSizeValor() const { return s_.PageSize; }
    void setPageSize(long v) { s_.PageSize = int(std::max<long>(1, v)); }
    bool AnchoColFijo() const { return anchoColFijo_; }
    void setAnchoColFijo(bool v) { anchoColFijo_ = v; }
    QString CamposSelValor() const { return camposSel_; }
    void setCamposSel(const QString& v) { camposSel_ = v; }
    QString Campos() const { return s_.Campos; }
    void setCampos(const QString& v) { s_.Campos = v; }
    QString OrdinalSel() const { return ordinalSel_; }
    void setOrdinalSel(const QString& v) { ordinalSel_ = v; }
    bool ColumnasValor() const { return columnas_; }
    void setColumnas(bool v);
    bool OcultarOrdenar() const { return ocultarOrdenar_; }
    void setOcultarOrdenar(bool v) { ocultarOrdenar_ = v; }
    QString OrderBy() const { return s_.OrderBy; }
    void setOrderBy(const QString& v) { s_.OrderBy = v; }
    int OrdenSent() const { return ordenSent_; }
    void setOrdenSent(int v) { ordenSent_ = v; }
    int FormatDate() const { return s_.FormatDate.toInt(); }
    void setFormatDate(int v) { s_.FormatDate = QString::number(v); }
    // Opens the shared connection when it is closed; nothing when open.
    QString ConString() const { return pConnString; }
    void setConString(const QString& v);
    int PaginaActual() const { return paginaActual_; }
    int UltimaPagina() const { return ultimaPagina_; }
    long TotalRegistros() const { return mTotalRegistros_; }
    // `n` rows left the grid because their records are gone from the
    // database: the count beside the pages no longer holds them.
    void QuitaRegistros(long n);
    QString SentenciaActual() const { return mSentenciaActual_; }
    QString FiltroBusqueda() const { return s_.mFiltroBusqueda; }

    // The property bag of the host form: the defaults and omissions of a
    // stored grid.  A bag without an entry gives the stored default.
    void ReadProperties(const QVariantMap& bolsa);
    QVariantMap WriteProperties() const;

    // --- public variables -------------------------------------------------
    FlexGrid* MsFlexGrid = nullptr;
    QLineEdit* txtEdit = nullptr;
    QString pConnString;
    bool pColorIntercalado = false;
    bool pPintaFilaSel = false;
    QString pCamposTotalizar;
    QString gCamposSum;
    QString gOperacion;
    QString gColumnaTotalF;
    QString gLeyendaTot;
    bool gTotalFinal = false;
    bool gPintarFila = false;
    long gColorTot = 0;
    QString pOnlyObjectName;

    // --- methods ----------------------------------------------------------
    void LoadVlDBGrid();
    void CargarPagina(int cual);
    QString EquiCampo(const QString& campo, bool equivalencia) const { return s_.EquiCampo(campo, equivalencia); }
    void Refrescar();                 // "ACTUALIZAR": drops the search filter, counts again
    void Inicializa();
    void CargarPaginas();
    void CargarGrid();
    void AjustarColumnas();
    void Buscar();                    // with the search box's text
    void LeerCampos();
    void GrabaCampos();
    // Runs the column chooser (the "Columnas" button).
    void cmdColumnas_Click();
    // The "Excel" button: the current statement with preview, through the
    // grid's own progress strip when the program is one of those named in
    // the setting "EXPORTAEXCELGRILLA" (names separated by ";", empty by
    // default).
    void ExportarExcel();
    // The grid's own export of a statement's rows (see ExportacionGrilla),
    // with its progress in PicMsg and the button "Cancelar carga...".
    void ExportarExcelPorRsOSCX(QString& sql, bool Preview, const QString& ElTitulo, const QString& ElTitulo1,
                                const QString& ElNombre, const QString& CamposTotaliza = QString());
    // One progress state drawn into a picture box: percentage, bar colour
    // (a Windows colour value) and text.
    void ProgressBar(CuadroImagen* picture, double porcentaje, long color, const QString& texto);
    // Page buttons.
    void Primero();
    void Anterior();
    void Siguiente();
    void Ultimo();
    // Sort images: 1 ascending, 2 descending, 0 natural, by the current column.
    void Ordenar(int sentido);
    // The page-size box after Enter or a choice of the list.
    void AplicaTamanoPagina(const QString& texto);

    // The current row's text of a column (by heading, any case); empty when
    // there is no such column.
    QString ValorColumna(const QString& titulo) const;
    QString ValorCelda(int col) const;
    int FilaActual() const;
    int ColumnaActual() const;

    // The connection the grid reads; gDB() when none was given.
    void setBaseDatos(DB_Dll* db) { db_ = db; }
    DB_Dll& baseDatos() const;

    // The search box, the field combo and the page-size box, for hosts and tests.
    QLineEdit* cajaBusqueda() const { return txtBuscar_; }
    QComboBox* comboCampo() const { return cboFiltroCampo_; }
    QComboBox* comboPaginas() const { return cboPagSelect_; }
    QLabel* etiquetaPaginas() const { return lblPaginas_; }
    QLabel* etiquetaTotal() const { return lblTotalReg_; }
    QStatusBar* barraEstado() const { return statusBar_; }
    CuadroImagen* cuadroMensajes() const { return picMsg_; }
    QPushButton* botonCancelar() const { return cmdCancel_; }
    const SentenciaGrilla& sentencia() const { return s_; }

    // The chooser window; the default shows FrmCampos modally.  Tests and
    // hosts may answer it with their own function.
    using Selector = std::function<bool(SeleccionColumnas&)>;
    void setSelectorColumnas(Selector s) { selector_ = std::move(s); }

    // RejillaDatos (form state)
    QString PageSize() const override { return QString::number(s_.PageSize); }
    void FijaPageSize(const QString& valor) override;
    QString CamposSel() const override { return camposSel_; }
    void FijaCamposSel(const QString& valor) override { camposSel_ = valor; }
    int Columnas() const override;
    int AnchoColumna(int columna) const override;
    void FijaAnchoColumna(int columna, int twips) override;

    // GrillaExportable (grid export)
    int Rows() const override;
    int Cols() const override;
    int ColWidth(int col) const override;
    QString TextMatrix(int row, int col) const override;

Q_SIGNALS:
    void PaginaCargada(int& PageNumber);
    void ColumnasAjustadas();
    void MsFlexGridClick();
    void MsFlexGridDblClick();
    void MsFlexGridGotFocus();
    void MsFlexGridLostFocus();
    void MsFlexGridEnterCell();
    void MSFlexGridKeyDown(int& KeyCode, int& Shift);
    void MSFlexGridKeyPress(int& KeyAscii);
    void MSFlexGridLeaveCell();
    void MSFlexGridMouseDown(int& Button, int& Shift, float& X, float& Y);
    void MSFlexGridRowColChange();
    void MSFlexGridKeyUp(int& KeyCode, int& Shift);
    void txtEditChange();
    void txtEditClick();
    void txtEditDblClick();
    void txtEditGotFocus();
    void txtEditLostFocus();
    void txtEditKeyDown(int& KeyCode, int& Shift);
    void txtEditKeyPress(int& KeyAscii);
    void txtEditMouseDown(int& Button, int& Shift, float& X, float& Y);

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    void construye();
    void acomodaFiltros();
    void acomodaOrden();
    void ConfigurarFlexGridModern();
    void MostrarPagina();
    // "Total Reg: " with the records of the statement and its search, once
    // counted; the rows of the page read until then.
    void MostrarTotal();
    void ActualizarControles();
    void AsignarOrdinal();
    void TotalizadorFinal();
    void seleccionaPagina(int indice);
    void alCambiarPagina(int indice);
    void marcaMenu(QMenu* m, int valor);
    void placeholder();
    bool esPlaceholder() const;
    void enterCell();
    void leaveCell();
    void teclaGrilla(int& keyCode, int shift);
    void muestraVacia(const std::vector<CampoResultado>& campos);
    bool abrePagina(AdoRecordset& rs);
    QString claveFormulario() const;
    QString nombreGrilla() const;
    int anchoTexto(int letras) const;

    SentenciaGrilla s_;
    DB_Dll* db_ = nullptr;
    int order_ = 1;
    long alignCommandBar_ = 2;
    long alignFilterBar_ = 1;
    bool anchoColFijo_ = false;
    QString camposSel_;
    QString ordinalSel_;
    bool columnas_ = false;
    bool ocultarOrdenar_ = false;
    int ordenSent_ = 0;
    int paginaActual_ = 1;
    int ultimaPagina_ = 0;
    long mTotalRegistros_ = 0;
    long filasLeidas_ = -1;   // the rows of the last page read; -1 when it could not be read
    int mColumnaOrden_ = 0;
    bool mSinRecarga_ = false;
    bool mCancelarCarga_ = false;
    QString mSentenciaActual_;
    QString mCamposElegidos_;
    int pulsacionesBorde_[2] = {0, 0};
    int celdaPintada_[2] = {-1, -1};
    bool cargando_ = false;
    Selector selector_;

    QLineEdit* txtBuscar_ = nullptr;
    QComboBox* cboRegistros_ = nullptr;
    QComboBox* cboFiltroCampo_ = nullptr;
    QComboBox* cboPagSelect_ = nullptr;
    QLabel* lblPaginas_ = nullptr;
    QLabel* lblTotalReg_ = nullptr;
    QStatusBar* statusBar_ = nullptr;
    QFrame* frmFiltros_ = nullptr;
    QFrame* frmComandos_ = nullptr;
    QToolButton* btnBuscar_ = nullptr;
    std::vector<QToolButton*> botonesFiltro_;   // Buscar, Actualizar, Ajustar Columnas, Exportar
    QLabel* lblRegistros_ = nullptr;
    QToolButton* btnOrden_ = nullptr;
    QMenu* menuBuscar_ = nullptr;
    QMenu* menuOrden_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
    QPushButton* cmdColumnas_ = nullptr;
    QProgressBar* pbar_ = nullptr;
    CuadroImagen* picMsg_ = nullptr;
    QWidget* imgOrden_[3] = {nullptr, nullptr, nullptr};
    QWidget* barraSuperior_ = nullptr;
};
