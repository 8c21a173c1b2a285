#pragma once
// src/itemcard: the item card: the item core run with the card's profile.
//
// The item card: a second item window on the item window's core.  It keeps
// its own controls (txtFields 0-74, ChkFields 0-14, the coefficient boxes
// and lblDesc 0-14 of TablaCampos::Ficha) and runs the core routines with
// the card's profile (PerfilArticulo::Ficha): the settings, the field
// entry rules, the code rule and the descriptions are the item window's.
//
// The handlers are split by concern: frmtarmeno_disposicion.cpp builds
// the controls, frmtarmeno_carga.cpp the set-up, the currency, the
// keep-values box and the window's own events, frmtarmeno_inicializa.cpp
// the clearing and locking of the card, frmtarmeno_entrada.cpp the keys and
// focus of the entry controls, frmtarmeno_relacion.cpp the descriptions and
// look-ups, frmtarmeno_presentacion.cpp the display of an item,
// frmtarmeno_muestra.cpp what the core asks of the window.

#include <functional>
#include <optional>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "itemwindow/panelimagen.h"
#include "itemwindow/rejillasarticulo.h"
#include "item/comandosarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "item/lanzadores.h"
#include "item/muestraarticulo.h"
#include "item/relaciones.h"
#include "item/validacionarticulo.h"
#include "itemwindow/ventanacomun.h"

class AnfitrionBusquedaCodigo;
class BarraEstado;
class BusquedaCodigo;
class CamposVentana;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QToolBar;
class QBoxLayout;
class QTreeWidget;
class QTreeWidgetItem;
class UtilVel;
class VlDbGrid;

class frmTarmeno : public QWidget,
                   public EstadoArticulo,
                   public VentanaValidacion,
                   public VentanaComandos,
                   public VentanaMuestra,
                   public VentanaRejillas,
                   public Lanzadores::VentanaAltaRapida,
                   public PanelImagen::Anfitrion {
    Q_OBJECT
public:
    static constexpr int kCajas = 75;
    static constexpr int kChecks = 15;
    static constexpr int kLeyendas = 15;

    // Builds the controls and runs the set-up (Form_Load).
    explicit frmTarmeno(QWidget* parent = nullptr);
    ~frmTarmeno() override;
    // Shows the card and waits until it is hidden or closed (internal call).
    void muestraModal();

    // ---- set-up and lifecycle (frmtarmeno_carga.cpp): the load, the
    // activation of an internal call, the keys the card sees first, its end
    void Form_Load();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_Activate();
    void Form_Unload(int& Cancel);
    void UtilVel1_click(QString& tag);
    // the currency list and its choice, the keep-values box
    void CargaMoneda();
    void CmbMoneda_Click();
    void CargaMonedaCotizacion();
    void ChkLimpiar_Click();

    // ---- clearing and enabling (frmtarmeno_inicializa.cpp)
    void Inicializa() override;
    void AbrirRecordset(const QString& tablaActiva) override;
    void DatosUsuario();
    void InicializaDetalle() override;
    void DetalleOn(bool on) override;
    // The controls the shared clearing and locking work on.
    VentanaComun::ControlesDetalle controlesDetalle();

    // ---- field entry (frmtarmeno_entrada.cpp)
    void txtFields_GotFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void txtFields_Change(int Index);
    void txtFields_Validate(int Index);
    void txtFields_LostFocus(int Index);
    void MuestraInicioCodigo();
    void ChkFields_Click(int Index);
    void Coeficiente_Foco(QLineEdit* caja, bool entra);
    void Coeficiente_KeyDown(QLineEdit* caja, int& KeyCode);
    void TxtDiasCaducidad_Foco(bool entra);
    // Validates one control by its bound column: the one message of a
    // refusal under "Aviso al operador...", the focus back when it can be
    // given.  True when accepted.
    bool CampoValida(QWidget* campo) override;

    // ---- descriptions and look-ups (frmtarmeno_relacion.cpp)
    void VerRelacion();
    // The labels from the boxes as they are, without the messages.
    Relaciones::Resultado MuestraLeyendas();
    void ConsultaCampo() override;
    void EnfocaProveedor();

    // ---- display (frmtarmeno_presentacion.cpp), check and save (frmtarmeno_muestra.cpp)
    void MostrarArticulo() override;
    bool DatosValidos() override;
    bool cierraEditores(bool preguntar) override;
    void GrabarArticulo() override;

    // Elements by their bound column (any case); nullptr when none.
    int IndiceTxt(const QString& campo) const;
    QLineEdit* Txt(const QString& campo) const;
    QCheckBox* Chk(const QString& campo) const;
    bool keepValues() const;   // ChkLimpiar ticked
    CamposArticulo& campos();

    // ---- what the commands, the launchers and the field rules ask of the
    // card (frmtarmeno_muestra.cpp)
    EstadoArticulo& estado() override { return *this; }
    QString textoCampo(const QString& dataField) const override;
    void escribeCodigo(const QString& codigo) override;
    void validaCodigo() override;
    void seleccionaCodigo() override;
    void enfocaCodigo() override;
    bool altaEnCurso() const override { return mAlta; }
    QString codigoMoneda() const override;
    QString monedaSeleccionada() const override;
    void muestraPrimeraPestana() override;
    int subTab() const override;
    void muestraSubTab(int tab) override;
    void FormUnload() override;
    void CmdBaseMaestra() override;
    void CmdTalles() override;
    void relacion(const ControlValidado& control) override;
    void sinDescripcion(const ControlValidado& control) override;
    void Enfocar(const QString& campo) override;
    void seleccionaTexto(const QString& campo) override;
    void validaCampo(const QString& campo) override;
    // The cost tab comes with the card's prices.
    void DatosTab1() override {}

    // ---- display of a stored item (frmtarmeno_presentacion.cpp): what the
    // item display asks of the card, and the record of what is shown
    void tituloArticulo() override;
    void seleccionaMoneda(const QVariant& moneda) override;
    void talleColorSexo(const std::optional<PresentacionArticulo::TalleColorSexo>&) override {}
    void leyendas() override;
    void insumos(const FichaArticulo& ficha) override;
    void editorGrilla(const QString& dataField, const QString& texto) override;
    void cierreGrillas() override;
    void habilitaPrecios(bool habilitar) override;
    void ocultaCaja(const QString& campo) override;
    void finMuestra() override;
    // Taken when the item code's case ends on a stored item.
    void RecuerdaMostrado();
    GrabacionArticulo::MostradoArticulo mMostrado;
    // The fields as they stood when the item's code was accepted, a new
    // item's too: what the clerk typed since is an edit that a clearing
    // asks before throwing away.
    GrabacionArticulo::MostradoArticulo mSinEditar;
    bool hayEdicion() override;
    void vuelveAEditar() override;

    // ---- the card's price steps the field rules ask for
    // (frmtarmeno_precios.cpp, over PreciosFicha), and the net-price
    // labels of classes 1 to 8 (element 0 unused)
    void calculaClase2ConIva(const QString& campo) override;
    void precioSinIva(const QString& campo, const QString& texto, bool esUtilidad) override;
    void preciosSinIva() override;
    void etiquetasPolitica() override;
    void costoDerivado() override;
    QLabel* lblTipPrecioProv = nullptr;
    void ArmaPreciosNetos();
    QLabel* lblPrecioSinIVA[9] = {};

    // ---- prices sub-tab (frmtarmeno_pestanaprecios.cpp): the sale class
    // in step with the mark-up, the peso equivalent, the rounding the core
    // asks for; the mark-up box, the percentages box, the sub-tab's focus
    // and the Enter chain of the conditional prices
    void sincronizaClaseVenta(const QString& campo) override;
    void valorEnPesos() override { ValorEnPesos(); }
    void ValorEnPesos();
    void UtilidadEnabled();
    void ChkRespetaPorcentaje_Click();
    void SSTab2_Click();
    // Enter in a conditional-price box goes on to the next one; true when
    // the key was taken.
    bool TxtCondicion_KeyPress(QObject* caja, int KeyAscii);
    void ArmaPestanaPrecios();
    QLabel* LBLMONEDAPESOS[2] = {};   // 0 the sale price in pesos, 1 the rate

    // ---- state kept in the card itself
    QPointer<QWidget> mControlActivo;   // the control whose look-up opens
    bool mConsultaPorCodigo = false;
    QString mFechaElegida;              // the look-up's last date picked
    bool mUsaComodato = false;
    QStringList mMonedaCodigos;         // TA_MONEDAS code of each entry
    bool mMostrando = false;
    bool mSaliendoDeCaja = false;       // a box left is being validated
    bool mActivada = false;

    // ---- controls (the suite's names; arrays by index)
    UtilVel* UtilVel1 = nullptr;
    BarraEstado* sbStatusBar = nullptr;
    QLabel* lbltitulo = nullptr;
    QTabWidget *SSTab1 = nullptr, *SSTab2 = nullptr, *SSTab3 = nullptr;   // main, nested, small
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    AnfitrionBusquedaCodigo* anfitrion1 = nullptr;
    QLineEdit* txtFields[kCajas] = {};
    QLabel* lblLabels[kCajas] = {};   // the caption beside each box
    QCheckBox* ChkFields[kChecks] = {};
    QLineEdit* TxtCoeficiente[3] = {};
    QLineEdit* txtCoefEAN[4] = {};
    QLabel* lblDesc[kLeyendas] = {};
    QLabel* lblClase[8] = {};
    // the card's other labels, boxes, check boxes and buttons
    QLabel *lblPreciosIva = nullptr, *LblUsuario = nullptr, *LblDescuentos = nullptr, *LblRecargos = nullptr;
    QLabel *lblNombreArticulo = nullptr, *lbRubro = nullptr, *Label7 = nullptr, *lblTareas = nullptr;
    QLabel *lblCosto = nullptr, *imglogo = nullptr, *PicLogo = nullptr;
    QLineEdit *TxtDiasCaducidad = nullptr, *txtCodigoBarra = nullptr;
    QLineEdit *TxtCondicionMayor = nullptr, *TxtCondicionClase = nullptr;
    QComboBox* CmbMoneda = nullptr;
    QCheckBox *ChkLimpiar = nullptr, *ChkProduccion = nullptr, *chkCosto = nullptr;
    QCheckBox *ChkInsumosPorPorcentaje = nullptr, *ChkRespetaPorcentaje = nullptr, *ChkIVA0 = nullptr;
    QPushButton *cmdTalles = nullptr, *CmdAumentoGlobal = nullptr, *CmdUnidadesDeMedida = nullptr;
    QPushButton* CmdCotizar = nullptr;
    QFrame *FrmPrecios = nullptr, *frmNLCFrame = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;   // price history
    FlexGrid* MSFlexGrid2 = nullptr;   // supplies
    FlexGrid* MSFlexGrid4 = nullptr;   // tasks
    FlexGrid* MSFlexGrid5 = nullptr;   // custom fields
    QTreeWidget* ListView1 = nullptr;  // related documents

    // ---- save (frmtarmeno_grabacion.cpp): the item, its deletion, the
    // prices by percentage
    // The policy of the eight mark-ups before the save (its creation into
    // `previas`), and the setting "RespetaPorcentaje" after its commit.
    // `ocupada` (when given) gets the test whether a new policy was stored
    // by another station since.
    bool RespetaPorcentaje(QStringList& previas, std::function<bool()>* ocupada = nullptr);
    // One attempt of GrabarArticulo: true when it failed only because the
    // new price policy it carried was stored by another station meanwhile.
    bool GrabarArticuloUnaVez();
    void GrabaRespetaPorcentaje();

    // ---- sizes, colours and variants (frmtarmeno_variantes.cpp)
    QComboBox *dpdTalle = nullptr, *dpdColor = nullptr, *dpdSexo = nullptr;
    // The enabled sizes and colours, the sexes or sides; once per load.
    void CargaTallesColores();

    // ---- supplies, tasks and custom-field grids (frmtarmeno_rejillas.cpp):
    // the tab "&Insumos" and the grids' editing on RejillasArticulo
    void ArmaInsumos(QWidget* pagina);
    void ConectaRejillas();
    void InicializaGrids();
    void SumaPorcentajesInsumos();
    void CalculaCostoConInsumos(bool Pasar) override;
    void AsignarPersonalizados(AdoRecordset& rs, bool conValores);
    // Width in pixels of the custom fields' grid on "Mas Datos".
    static constexpr int kAnchoPersonalizados = 190;
    void controlActivo(QWidget* control) override;
    void consultaHabilitada(bool habilitada) override;
    QLineEdit* cajaCampo(const QString& campo) const override;
    void costoDeInsumos(const QString& total) override;
    RejillasArticulo* rejillas_ = nullptr;
    QLineEdit *TxtEdit2 = nullptr, *txtEdit3 = nullptr, *txtEdit = nullptr;   // the floating editors
    QLabel *LblInsumos = nullptr, *lblAcumPorcentaje = nullptr, *LblCostoTitulo = nullptr;
    QPushButton* CmdCopiarInsumos = nullptr;
    QCheckBox* chkCostoAtablaInsumos = nullptr;

    // ---- command bar: pre-save check, price-change test and the browse
    // tab (frmtarmeno_comandos.cpp)
    void ConectaComandos();
    bool VerificaCambioPrecios(AdoRecordset& registro);
    void SSTab1_Click();
    void CargaTabArti();
    void EDITAR();
    VlDbGrid* VlDbGrid1 = nullptr;   // every item, over the tabs on "&Planilla"
    QFrame* panelDerecho = nullptr;  // the picture panel, aside while the list is shown
    QLineEdit *TxtCondicionMayor1 = nullptr, *TxtCondicionClase1 = nullptr;   // second conditional price

    // ---- price lists: the tab "Listas ", its two views and the frame
    // "Nueva Lista de Compras" (frmtarmeno_listas.cpp)
    void ArmaNuevaLista();
    void ArmaListas(QWidget* pagina);
    void InicializaLista(QTreeWidget* lista);
    void CargarListaPrecios(QTreeWidget* lista);
    // Both views for the item code just validated.
    void CargaListas();
    bool ExisteEnList(QTreeWidget* lista, const QString& idLista, const QString& articulo, int& posicion);
    void MarcarLista(QTreeWidget* lista, bool marca);
    void LvwColumnClick(QTreeWidget* lista, int columna);
    // A row just ticked asks its prices (FrmPreciosLP); cancelled, it is
    // unticked again.
    void LvwItemCheck(QTreeWidget* lista, QTreeWidgetItem* item);
    void cmdNuevaListaCompras_Click();
    void cmdAltaNLC_Click();
    void cmdNLCCancelar_Click();
    ListasPrecios::Formato formatoListas() const;
    ListasPrecios::Filas FilasLista(const QTreeWidget* lista) const;
    void LlenaLista(QTreeWidget* lista, const ListasPrecios::Filas& filas);
    // The ticked sale lists that sold at the item's sale price `antes`
    // take the price the cost gave the item (and its cost).
    void SiguenListasVenta();
    // The item's prices as one value: as shown, then as the boxes stand.
    EstadoPrecios::Estado EstadoDePrecios();
    std::array<QString, 8> PreciosParaLista(QTreeWidget* lista);
    QTreeWidget *LvwCompras = nullptr, *LvwVentas = nullptr;
    QPushButton *cmdMarcarC = nullptr, *cmdDesMarcarC = nullptr, *cmdMarcarV = nullptr, *cmdDesMarcarV = nullptr;
    QPushButton *cmdNuevaListaCompras = nullptr, *cmdAltaNLC = nullptr, *cmdNLCCancelar = nullptr;
    QComboBox* cmbNLCMoneda = nullptr;
    QLabel *lbldescprov = nullptr, *lblMensajeError = nullptr;
    ListasPrecios::Filas mVentasMostradas;   // the sale view as it was loaded
    ListasPrecios::Filas mVentasDerivadas;   // the sale view as the last price step left it
    ListasPrecios::FilasGuardadas mVentasCargadas;   // the item's sale rows as stored when the view was loaded
    QString mListasDe;                       // the item code the views hold
    ListasPrecios::Orden mOrdenCompras, mOrdenVentas;
    bool mMarcandoListas = false;
    // The statements of the related documents for the save's list: the
    // item's rows rewritten when the working list differs from them.
    QStringList SentenciasDocumentos();
    // ---- panels and launchers: the picture panel, the price history and
    // the display's steps for them (frmtarmeno_paneles.cpp); the related
    // documents (frmtarmeno_documentos.cpp); the code aids, web links and
    // launchers (frmtarmeno_lanzadores.cpp)
    void ArmaPanelImagen(QWidget* derecha, QBoxLayout* lugar);
    void ArmaDatos(QWidget* pagina);
    void ArmaLanzadores();
    // The display's picture, history and documents of the item shown.
    void MuestraPaneles();
    void AsignarFoto(const QString& ruta);
    bool TieneImagen() const override;
    void descargaImagen() override;
    EstadoArticulo& estadoPanel() override { return *this; }
    QLineEdit* cajaPanel(const QString& campo) const override { return Txt(campo); }
    QLineEdit* codigoPanel() const override { return txtFields[0]; }
    void consultaCodigoPanel() override;
    BarraEstado* barraPanel() const override { return sbStatusBar; }
    void CmdPreciosHis_Click();
    void CargarComprobantesRelacionados();
    void TbarDoc_ButtonClick(int Index);
    void ToolbarCodigo_ButtonClick(int Index);
    void cmdBuscaHuecos();
    void BuscaNumeroDisponible();
    void cmdDV_Click();
    // The web address of URL1 to URL3 (http or https only).
    void AbreURL(int numero);
    void CmdArtSimilares_Click();
    void CmdAumentoGlobal_Click();
    void CmdUnidadesDeMedida_Click();
    void ConsultaFichaStock();
    PanelImagen* panelImagen_ = nullptr;
    QLabel *LblMensaje = nullptr, *lblAyudaImagen = nullptr;
    QPushButton *CmdPreciosHis = nullptr, *cmdDV = nullptr, *cmdLibre = nullptr, *CmdAbreURL1 = nullptr;
    QPushButton *CmdArtSimilares = nullptr, *btnBaseMaestra = nullptr;
    QToolBar *TbarDoc = nullptr, *ToolbarCodigo = nullptr;
    // The item whose documents the working list holds.
    QString mArticuloDocumentos;

Q_SIGNALS:
    // The card was hidden or closed (ends muestraModal).
    void cerrada();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    bool event(QEvent* e) override;

private:
    // frmtarmeno_disposicion.cpp
    void ArmaVentana();
    void ArmaPestanas();
    void ArmaPrecios();
    void AjustaAlto();
    void ConectaEventos();
    // Enter pressed in the code field by code (set-up, activation).
    void EnterEnCodigo();
    // A code named at start-up into the code field, loaded as if typed;
    // nothing for an empty code.
    void CargaCodigo(const QString& codigo);
    // A key that went down in an entry box; true when the box must not
    // see it.
    bool TeclaEnCaja(int indice, QKeyEvent* k);
    std::vector<Relaciones::Etiqueta> etiquetas() const;
    std::vector<Relaciones::Caja> cajas() const;

    std::unique_ptr<CamposVentana> campos_;
    std::unique_ptr<ValidacionArticulo> validacion_;
    std::unique_ptr<ComandosArticulo> comandos_;
    bool cerrando_ = false;
    struct UltimaTecla {
        const QEvent* evento = nullptr;
        QPointer<QWidget> receptor;
        quint64 momento = 0;
        int clave = 0;
    } tecla_;
};
