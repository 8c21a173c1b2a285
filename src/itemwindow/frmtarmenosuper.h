#pragma once
// src/itemwindow: the item window: its widgets and the window glue that the
// item card reuses.
//
// The item window: the program's main window.  One fixed-size window with
// the command bar on top, the main tabs on the left, the item picture on
// the right and the sale-price lists at the bottom.  Its controls carry
// the item column they are bound to ("DataField") and the look-up table of
// coded fields ("Tag"); the window finds them by column, never by position.
//
// The handlers are split by concern: layout.cpp builds the controls,
// load.cpp the set-up, reset.cpp the reset for a new item, activation.cpp
// the window's own events and tabs, entrada.cpp the keys of the bound boxes,
// validation.cpp / save.cpp the code check and the save, verificacion.cpp
// the checks around the save, comandos.cpp the
// command bar, display.cpp the display of a stored item, moneda.cpp the
// currency and size selectors, insumos.cpp the supplies and tasks sums,
// costo.cpp the cost tab's header, personalizados.cpp / editores.cpp the
// grids' floating editors, imagen.cpp the picture panel (frmimgnew.cpp
// its viewer), relacion.cpp the descriptions of coded fields and the field
// look-ups, codigos.cpp the free-code and check-digit buttons.

#include <QColor>
#include <QPointer>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "controls/grid/edicioncelda.h"
#include "itemwindow/panelimagen.h"
#include "itemwindow/rejillasarticulo.h"
#include "item/comandosarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "item/lectorarticulo.h"
#include "item/presentacionarticulo.h"
#include "item/lanzadores.h"
#include "item/listasprecios.h"
#include "item/muestraarticulo.h"
#include "item/relaciones.h"
#include "item/validacionarticulo.h"
#include "itemwindow/ventanacomun.h"
#include "media/descargaimagen.h"
#include "media/imagenesarticulo.h"
#include "platform/currency.h"

class AdoRecordset;
class BarraEstado;
class CamposVentana;
class BusquedaCodigo;
class AnfitrionBusquedaCodigo;
class FlexGrid;
class VlDbGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QImage;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPushButton;
class QTabWidget;
class QTextEdit;
class QPlainTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class UtilVel;

class FrmTarmenoSuper : public QWidget,
                        public EstadoArticulo,
                        public VentanaComandos,
                        public VentanaValidacion,
                        public VentanaMuestra,
                        public VentanaRejillas,
                        public Lanzadores::VentanaAltaRapida,
                        public PanelImagen::Anfitrion {
    Q_OBJECT
public:
    // Builds every control and runs the set-up (Form_Load).
    explicit FrmTarmenoSuper(QWidget* parent = nullptr);
    ~FrmTarmenoSuper() override;

    // Shows the window and waits until it is hidden or closed (internal
    // call).  The window stays alive; the caller deletes it.
    void muestraModal();

    // The call flags, NOM_PCLASE, the mode flags and the other members
    // named as the window's routines use them come from EstadoArticulo.

    // ---- routines of the window
    void Form_Load();
    void DatosUsuario();
    void AbrirRecordset(const QString& tablaActiva) override;
    void Inicializa() override;
    void InicializaDetalle() override;
    void DetalleOn(bool on) override;
    // The controls the shared clearing and locking work on.
    VentanaComun::ControlesDetalle controlesDetalle();
    void ChkLimpiar_Click();
    void Form_Activate();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_Unload(int& Cancel);
    void SSTab1_Click(int PreviousTab);
    void CargaTabArti();
    void EDITAR();
    void VlDbGrid1_MsFlexGridDblClick();
    void VlDbGrid1_MSFlexGridKeyPress(int& KeyAscii);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_Change(int Index);
    void ChkFields_Click(int Index);
    void Enfocar(const QString& Cual) override;
    void EnfocaProveedor();
    void Coeficiente_KeyDown(QLineEdit* caja, int& KeyCode);
    void CoeficienteFoco(QLineEdit* caja, bool entra);
    void DiasCaducidadFoco(bool entra);
    // Validates one control through the field rules: shows the rejection
    // once and puts the focus back.  True when accepted (mError false).
    bool CampoValida(QWidget* campo) override;
    // The field access and the rules over this window's controls.
    CamposArticulo& campos();
    ValidacionArticulo& validacion();
    void VerRelacion(QWidget* campo);
    // The descriptions beside the coded fields from the boxes as they are,
    // without the messages of missing codes.
    Relaciones::Resultado MuestraLeyendas();
    // ---- descriptions, look-ups and free codes (relacion.cpp, codigos.cpp)
    void ConectaCodigos();
    void cmdlibre_Click();
    void cmdBuscaHuecos_Click();
    void cmdDV_Click();
    void MostrarArticulo() override;
    // The stored values the checks compare against (cost, policy, unit,
    // rubro, barcode, description, supplier code) from the item's row.
    void RecuerdaGuardados(AdoRecordset& rs);
    // What the item display asks of the window (display.cpp).
    void tituloArticulo() override;
    void seleccionaMoneda(const QVariant& moneda) override;
    void talleColorSexo(const std::optional<PresentacionArticulo::TalleColorSexo>& seleccion) override;
    void leyendas() override;
    void insumos(const FichaArticulo& ficha) override;
    void editorGrilla(const QString& dataField, const QString& texto) override;
    void cierreGrillas() override;
    void habilitaPrecios(bool habilitar) override;
    void ocultaCaja(const QString& campo) override;
    void finMuestra() override;
    // A new item the tab "Listas" just stored is held as the stored item
    // it now is: its row is read back and a later save updates it.
    void TomaComoGuardado();
    // ---- item display: currency and size selectors (moneda.cpp), supplies
    // and tasks sums (insumos.cpp), cost-tab header (costo.cpp)
    void CargaMoneda();
    void CargaTallesColores();
    void CargaMonedaCotizacion();
    void CmbMoneda_Click();
    void CargarInsumos();
    void SumaPorcentajesInsumos();
    void CalculaCostoConInsumos(bool Pasar) override;
    void DatosTab1() override;
    // ---- cost tab (costo.cpp): the change of sub-tab and the price-draft
    // marks, which each refresh first takes back
    void SSTab2_Click(int PreviousTab);
    void MarcasBorrador();
    void QuitaMarcasBorrador();
    struct MarcaCampo {
        QPointer<QLineEdit> caja;
        QColor color;   // what the mark replaced
        bool negrita = false;
        QString tooltip;
    };
    std::vector<MarcaCampo> mCamposBorrador;
    std::vector<std::pair<int, int>> mCeldasBorrador;   // grid row, column
    // Custom fields of `rs` into `grilla` (values when `conValores`).
    void AsignarPersonalizados(FlexGrid* grilla, AdoRecordset& rs, bool conValores);
    bool DatosValidos() override;
    bool cierraEditores(bool preguntar) override;
    void GrabarArticulo() override;
    // ---- helpers of the save (verificacion.cpp)
    // HayCambio: the price data on the screen differ from the stored row
    // (the item's own boxes, or row Fila of the sale-price grid); left as
    // it was when the test raises.
    void VerificaCambioPrecios(AdoRecordset& Registro, bool DesdeFormulario, int Fila, bool& HayCambio);
    QString UpdatearListasP(const QString& codigo, const QString& CodProvArt) const;
    bool EsProveedorCompartido() const;
    void UtilVel1_click(QString& tag);
    void CmdArtSimilares_Click();
    void CmdAumentoGlobal_Click();
    void CmdUnidadesDeMedida_Click();
    void CmdBaseMaestra_Click();
    void ImgToolTips_Click();
    // ---- pictures (imagen.cpp): the panel and what it asks of the window
    void AsignarFoto(const QString& ruta);
    void MuestraImagenArticulo();   // the display's picture step
    void cmdDescargar_Click();
    void CancelaDescarga();
    bool TieneImagen() const override;   // imglogo holds a picture
    void descargaImagen() override;       // the panel's automatic download
    EstadoArticulo& estadoPanel() override { return *this; }
    QLineEdit* cajaPanel(const QString& campo) const override { return Txt(campo); }
    QLineEdit* codigoPanel() const override { return txtFields[0]; }
    void consultaCodigoPanel() override;
    BarraEstado* barraPanel() const override { return sbStatusBar; }
    void imagenNueva() override { mBorradoImagen.Descarta(); }
    void imagenQuitada(const QString& codigo) override;
    PanelImagen* panelImagen_ = nullptr;
    QString monedaSeleccionada() const override;
    void InicializaLista(QTreeWidget* lista);
    void InicializaGrids();
    void InicializaGrillaInsumos();
    static constexpr int kAnchoGrillasInsumos = 8955;   // twips
    // ---- grid editors (editores.cpp): the custom-field, supplies and
    // tasks grids go through the shared RejillasArticulo; the sale grid's
    // editor is the window's own
    void ConectaEditores();
    void MSFlexGrid5_DblClick();
    void MsflexGridEdt(FlexGrid* grilla, QLineEdit* editor, int KeyAscii);
    void EditKeyCode(FlexGrid* grilla, QLineEdit* editor, int KeyCode, int Shift);
    void MsflexKey(FlexGrid* grilla, int KeyCode);
    void TextPropiedades(QLineEdit* editor, int columna);
    void TeclaEditorRejilla(FlexGrid* grilla, QLineEdit* editor, int& KeyCode, int Shift);
    RejillasArticulo* rejillas_ = nullptr;
    // what the grids ask of the window
    void controlActivo(QWidget* control) override;
    void consultaHabilitada(bool habilitada) override;
    QLineEdit* cajaCampo(const QString& campo) const override;
    void costoDeInsumos(const QString& total) override;
    void CmdPreciosHis_Click();
    void CargarListaPrecios(QTreeWidget* lista);
    // tab "Datos": price history, stock card, its voucher and exports (datos.cpp)
    void CargaHistorialPrecios();
    QString ObtenerPorcentajeVariacion(const QString& idArticulo, const QString& columna, const QString& id,
                                       const QString& valor, const QString& lista);
    void CmdFicha_Click();
    void cmdVerComprobante_Click();
    void cmdExcelfh_Click();
    void cmdexcelprecios_Click();

    // ---- sale-price grid (rejilla.cpp): the item's sale lists or list
    // groups, recomputed from the cost; the ungroup button on a group row
    void CargarListasDeVentas(const QString& grupo);
    void CalculaUtilidadGrid();
    int ColGrid(const QString& titulo);
    void cmdDesagrupar_Click();
    void MSFlexGrid6_RowColChange();
    // editing in place: the editor told the column, the cells that open,
    // the grid's and the editor's events
    void TextPropiedadesV(QLineEdit* texto, int Columna);
    bool ColEdit(FlexGrid* grilla, int col, int row);
    void MSFlexGrid6_Click();
    void MSFlexGrid6_DblClick();
    void MSFlexGrid6_CambioCelda(const QModelIndex& actual);
    void txtEditV_KeyDown(int& KeyCode, int Shift);
    void txtEditV_KeyPress(int& KeyAscii);
    // The focus is about to leave the sale grid's editor for another
    // control: a wrong value cancels the leave.
    void txtEditV_Validate(bool& Cancel);
    // The sale grid's open box left however (Tab, an arrow, a click, F2):
    // entered into its cell as Enter enters it, or refused (false) with the
    // cell's stored value given back.
    bool EntraEditorVentas();
    // The box's value checked and entered as Enter enters it, the row's
    // price and real mark-up worked out; false when refused (told).
    bool EntraCeldaVentas();
    // The one edit of a sale cell: opened on the stored text, entered once.
    std::unique_ptr<EdicionCelda> edicionV_;
    // ---- competitor and offer panel (compulsa.cpp)
    void ArmaCompulsa();
    void MostrarCompulsaOferta();
    QToolButton* lblOcultarCompulsa = nullptr;
    QLabel* lblNumeroCompulsa = nullptr;
    QLabel* lblFechaCargaCompulsa = nullptr;
    QLabel* lblUsuarioCompulsa = nullptr;
    QLabel* lblCompetidor[3] = {};
    QLabel* lblCompulsa[3] = {};
    QLabel* LBLObservacionesCompulsa = nullptr;
    QLabel* lblOfertDesde = nullptr;
    QLabel* lblOfertHasta = nullptr;
    // The save's grid stage: the cell under the current row with the
    // editor's title and text added to the price row's field list (`prim`
    // starts the list); a row without a price row adds nothing.
    void UpdateaCampo(QLineEdit* txt, bool prim);

    // Index in an array of the element bound to `campo` (any case); -1.
    int IndiceTxt(const QString& campo) const;
    QLineEdit* Txt(const QString& campo) const;
    QCheckBox* Chk(const QString& campo) const;
    bool keepValues() const;   // ChkLimpiar ticked

    // ---- state kept in the window itself (the item state, the settings of
    // the set-up and the item recordset are in EstadoArticulo)
    QPointer<QWidget> mControlActivo;
    bool mConsultaPorCodigo = false;
    bool mUsaComodato = false;
    int mTheme = 0;
    bool mActivada = false;   // activated once
    // ---- item display (display.cpp, moneda.cpp)
    QStringList mMonedaCodigos;   // TA_MONEDAS code of each currency entry
    FichaArticulo mFicha;         // rows hanging from the shown item
    bool mMostrando = false;      // MostrarArticulo is running
    // The labels a display worked out inside a field validation, with the
    // boxes and labels they came from: the relation step that ends the same
    // validation shows them again instead of looking every code up twice.
    struct LeyendasMostradas {
        std::vector<Relaciones::Etiqueta> etiquetas;
        std::vector<Relaciones::Caja> cajas;
        Relaciones::Resultado resultado;
    };
    std::optional<LeyendasMostradas> mLeyendasMostradas;
    int mValidandoCampo = 0;      // depth of CampoValida calls under way
    // What the display left in the bound controls and the custom-field
    // grid: an update writes only what differs from it (save.cpp).
    GrabacionArticulo::MostradoArticulo mMostrado;
    bool mHayMostrado = false;
    void RecuerdaMostrado(bool moneda);
    // The fields and grids as they stood when the item's code was accepted
    // (a new item's too) or a sale-list tick stored it: what the clerk
    // typed since is work that leaving the item asks before throwing away.
    GrabacionArticulo::MostradoArticulo mSinEditar;
    bool hayEdicion() override;
    void vuelveAEditar() override;
    // ---- pictures (imagen.cpp)
    // "Quitar" deletes the stored pictures only when the item is saved.
    ImagenesArticulo::BorradoPendiente mBorradoImagen;
    QString mCodigoImagenQuitada;   // the item whose pictures go
    // ---- look-ups (relacion.cpp)
    QString mFechaElegida;    // last date picked in a look-up

    // ---- controls (the suite's names; arrays by index, missing elements null)
    UtilVel* UtilVel1 = nullptr;
    QLabel* lbltitulo = nullptr;
    QLabel* LblMensaje = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QLabel* PicLogo = nullptr;
    QLabel* imglogo = nullptr;
    QLineEdit* txtCodigoBarra = nullptr;
    QPushButton* btnBaseMaestra = nullptr;   // "CmdBaseMaestra"
    QFrame* FrmPrecios = nullptr;
    QFrame* FrmOcultos = nullptr;
    BarraEstado* sbStatusBar = nullptr;
    VlDbGrid* VlDbGrid1 = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    BusquedaCodigo* BusquedaCodigo2 = nullptr;
    AnfitrionBusquedaCodigo* anfitrion1 = nullptr;
    QCheckBox* ChkLimpiar = nullptr;
    QLineEdit* txtFields[70] = {};
    QCheckBox* ChkFields[12] = {};
    QLineEdit* TxtCoeficiente[3] = {};
    QLineEdit* txtCoefEAN[4] = {};
    QLineEdit* TxtAux1[7] = {};
    QLabel* lblDesc[14] = {};
    QLabel* lblLabels[34] = {};
    QLabel* LblDesc1[5] = {};
    QLabel* lblClase[2] = {};
    QLabel* Label5[6] = {};
    QLabel* lblNombreArticulo = nullptr;
    QLabel* LblUsuario = nullptr;
    QLabel* lbRubro = nullptr;
    QLabel* LblArt = nullptr;
    QLabel* LblCalculoInsumos = nullptr;
    QLabel* LblDescuentos = nullptr;
    QLabel* LblRecargos = nullptr;
    QLabel* LblDescFlete = nullptr;
    QLabel* PrecioNeto = nullptr;
    QLabel* lblVentas = nullptr;
    QLabel* LblMensajeLista = nullptr;
    QLabel* lblTareas = nullptr;
    QLabel* lblAcumPorcentaje = nullptr;
    QLabel* lblCosto = nullptr;
    QLabel* LblCostoTitulo = nullptr;
    QLabel* LblPrecioInsert = nullptr;
    QLabel* lblprovotro = nullptr;
    QLabel* lblnetofactura = nullptr;
    QLabel* lblcalculoflete = nullptr;
    QPushButton* cmdlibre = nullptr;
    QPushButton* cmdBuscaHuecos = nullptr;
    QPushButton* CmdArtSimilares = nullptr;
    QPushButton* CmdAumentoGlobal = nullptr;
    QPushButton* CmdUnidadesDeMedida = nullptr;
    QPushButton* cmdDV = nullptr;
    QPushButton* CmdPreciosHis = nullptr;
    QPushButton* CmdFicha = nullptr;
    QLineEdit* TxtDesde = nullptr;
    QLineEdit* TxtDiasCaducidad = nullptr;
    QPlainTextEdit* txtToolsTips = nullptr;
    QToolButton* ImgToolTips = nullptr;
    QFrame* FrmCosto = nullptr;
    QFrame* FrmCompulsa = nullptr;
    QFrame* FrmTalleColorSexo = nullptr;
    QFrame* frmNLCFrame = nullptr;
    QComboBox* CmbMoneda = nullptr;
    QComboBox* dpdTalle = nullptr;
    QComboBox* dpdSexo = nullptr;
    QComboBox* dpdColor = nullptr;
    QComboBox* cmbNLCMoneda = nullptr;
    QCheckBox* ChkIVA0 = nullptr;
    QCheckBox* ChkInsumosPorPorcentaje = nullptr;
    QCheckBox* ChkProduccion = nullptr;
    QCheckBox* chkCosto = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;
    FlexGrid* MSFlexGrid2 = nullptr;
    FlexGrid* MSFlexGrid3 = nullptr;
    FlexGrid* MSFlexGrid4 = nullptr;
    FlexGrid* MSFlexGrid5 = nullptr;
    FlexGrid* MSFlexGrid6 = nullptr;
    QLineEdit* TxtEdit2 = nullptr;
    QLineEdit* txtEdit3 = nullptr;
    QLineEdit* txtEdit = nullptr;
    QLineEdit* txtEditV = nullptr;
    QPushButton* cmdDesagrupar = nullptr;
    QTreeWidget* LvwCompras = nullptr;
    QTreeWidget* LvwVentas = nullptr;
    QTreeWidget* lvwDetalleCpra = nullptr;
    // buttons without further state, by name
    std::vector<QPushButton*> botones;

    // Fill of the price-history grid (by default the item's history read
    // from the database) and of a price-list view (by default the lists
    // that hold the item, read from the database).
    static std::function<void(FrmTarmenoSuper&)>& historialPrecios();
    static std::function<void(FrmTarmenoSuper&, QTreeWidget*)>& cargaListaPrecios();

    // ---- tab "Listas" (listas.cpp): the views of the lists that hold the
    // item, the sale-list tick that saves at once, the supplier cost-list
    // panel
    void ConectaListas();
    // The real loading of a view from the database (the default of
    // cargaListaPrecios).
    void CargaListaPreciosDeBase(QTreeWidget* lista);
    ListasPrecios::Filas FilasLista(const QTreeWidget* lista) const;
    // Writes rows into a view; ticks set here are not the operator's.
    void LlenaLista(QTreeWidget* lista, const ListasPrecios::Filas& filas);
    // Row (from 1) of a list code; ticks it for the item of mIdArticuloLista.
    bool ExisteEnList(QTreeWidget* lista, const QString& idLista, const QString& articulo, int& posicion);
    void MarcarLista(QTreeWidget* lista, bool marca);
    void LvwColumnClick(QTreeWidget* lista, int columna);
    void LvwVentas_ItemCheck(QTreeWidgetItem* item);
    // A sale list ticked for the item starts from the item's prices and
    // currency, its sale class from a real price (the item's, its price in
    // another list, the cost with the mark-up).  With none to be had the
    // operator is told, the tick is taken back and false returned.
    bool CompletaListaVenta(QTreeWidgetItem* item);
    std::array<QString, 8> PreciosParaListaVenta();
    // Another item is shown: the views and their loaded mark go.
    void VaciaListas();
    // Writes one view's memberships straight away, in one transaction.
    bool GrabarListasDePrecios(QTreeWidget* lista);
    void cmdNuevaListaCompras_Click();
    void cmdAltaNLC_Click();
    void cmdNLCCancelar_Click();
    // Reload of the sale-price grid after a sale-list tick (group text);
    // installed by the sale-price grid.
    static std::function<void(FrmTarmenoSuper&, const QString&)>& recargaListasDeVentas();
    QString mListasDe;              // item code the views were loaded for
    bool mMarcandoListas = false;   // the window is setting ticks
    ListasPrecios::Orden mOrdenCompras;
    ListasPrecios::Orden mOrdenVentas;
    QLabel* lblMensajeError = nullptr;
    QLabel* lbldescprov = nullptr;

    // ---- what the commands and launchers need of the window
    EstadoArticulo& estado() override { return *this; }
    void FormUnload() override;
    void CmdBaseMaestra() override;
    void ConsultaCampo() override;
    void CmdTalles() override;
    QString textoCampo(const QString& dataField) const override;
    QString codigoMoneda() const override;
    void escribeCodigo(const QString& codigo) override;
    void seleccionaCodigo() override;
    void muestraPrimeraPestana() override;
    void validaCodigo() override;
    void enfocaCodigo() override;
    bool altaEnCurso() const override { return mAlta; }
    // ---- what the field rules need of the window
    void relacion(const ControlValidado& control) override;
    void sinDescripcion(const ControlValidado& control) override;
    int subTab() const override;
    void muestraSubTab(int tab) override;
    void validaCampo(const QString& campo) override;

    // ---- insurance panel of the tab "Otras" (seguro.cpp)
    int mIndiceAux = 0;   // the panel box that last had the focus
    bool mAplicandoSeguro = false;   // "Aplicar porcentajes" is running
    AnfitrionBusquedaCodigo* anfitrion2 = nullptr;
    void ArmaPanelSeguro(QWidget* pestana);
    void ConectaSeguro();
    // The panel boxes' focus and keys; true when the event was taken.
    bool EventoSeguro(QObject* obj, QEvent* ev);
    void TxtAux1_GotFocus(int Index);
    void TxtAux1_KeyDown(int Index, int& KeyCode, int Shift);
    void TxtAux1_KeyPress(int Index, int& KeyAscii);
    void LlenaListaSeguro(const QString& sql);
    void cmdBuscarArts_Click();
    void CmdAplicar_Click();
    void cmdverfcc_Click();
    void lvwDetalleCpra_DblClick();
    // The item's data controls emptied (Controles::LimpiaControles with
    // `modo`); the panel's boxes are no item data and keep their texts.
    void LimpiaControlesArticulo(int modo);

Q_SIGNALS:
    // The window was hidden or closed (ends muestraModal).
    void cerrada();

protected:
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void showEvent(QShowEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void changeEvent(QEvent* e) override;

private:
    void ArmaVentana();                  // layout.cpp
    void ArmaTabsPrincipales();
    void ArmaSubTabs();
    void ArmaPanelDerecho();
    void ArmaPrecios();
    void ConectaEventos();
    void ConectaDatos();
    void ItemFoco(QWidget* campo, bool entra);
    void SimulaEnterCodigo();
    bool esCoeficiente(const QObject* obj) const;
    std::unique_ptr<ComandosArticulo> comandos_;
    std::unique_ptr<CamposVentana> campos_;
    std::unique_ptr<ValidacionArticulo> validacion_;
    const QEvent* ultimaTecla_ = nullptr;
    QPointer<QWidget> ultimoReceptor_;
    int ultimaClave_ = 0;
    quint64 ultimoMomento_ = 0;
    bool cerrando_ = false;
};
