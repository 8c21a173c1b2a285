#pragma once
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
// look-ups, frmtarmeno_muestra.cpp the display of an item and what the core
// asks of the window.

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "itemwindow/modelo/comandosarticulo.h"
#include "itemwindow/modelo/estadoarticulo.h"
#include "itemwindow/modelo/lanzadores.h"
#include "itemwindow/modelo/relaciones.h"
#include "itemwindow/modelo/validacionarticulo.h"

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
class QTreeWidget;
class UtilVel;

class frmTarmeno : public QWidget,
                   public EstadoArticulo,
                   public VentanaValidacion,
                   public VentanaComandos,
                   public Lanzadores::VentanaAltaRapida {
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

    // ---- set-up and lifecycle (frmtarmeno_carga.cpp)
    void Form_Load();
    void Form_Activate();
    void Form_KeyDown(int& KeyCode, int Shift);
    void Form_Unload(int& Cancel);
    void CargaMoneda();
    void CargaMonedaCotizacion();
    void CmbMoneda_Click();
    void ChkLimpiar_Click();
    void UtilVel1_click(QString& tag);

    // ---- clearing and enabling (frmtarmeno_inicializa.cpp)
    void AbrirRecordset(const QString& tablaActiva) override;
    void Inicializa() override;
    void DetalleOn(bool on) override;
    void InicializaDetalle() override;
    void DatosUsuario();

    // ---- field entry (frmtarmeno_entrada.cpp)
    void txtFields_GotFocus(int Index);
    void txtFields_KeyDown(int Index, int& KeyCode, int Shift);
    void txtFields_KeyPress(int Index, int& KeyAscii);
    void txtFields_Change(int Index);
    void txtFields_Validate(int Index);
    void txtFields_LostFocus(int Index);
    void ChkFields_Click(int Index);
    void Coeficiente_Foco(QLineEdit* caja, bool entra);
    void Coeficiente_KeyDown(QLineEdit* caja, int& KeyCode);
    void TxtDiasCaducidad_Foco(bool entra);
    // Validates one control by its bound column: the one message of a
    // refusal under "Aviso al operador...", the focus back when it can be
    // given.  True when accepted.
    bool CampoValida(QWidget* campo);

    // ---- descriptions and look-ups (frmtarmeno_relacion.cpp)
    void VerRelacion();
    void ConsultaCampo() override;
    void EnfocaProveedor();

    // ---- display (frmtarmeno_muestra.cpp)
    void MostrarArticulo() override;
    bool DatosValidos() override;
    void GrabarArticulo() override;

    // Elements by their bound column (any case); nullptr when none.
    int IndiceTxt(const QString& campo) const;
    QLineEdit* Txt(const QString& campo) const;
    QCheckBox* Chk(const QString& campo) const;
    bool keepValues() const;   // ChkLimpiar ticked
    CamposArticulo& campos();

    // ---- what the core asks of the window
    EstadoArticulo& estado() override { return *this; }
    void FormUnload() override;
    void CmdBaseMaestra() override;
    void CmdTalles() override;
    QString textoCampo(const QString& dataField) const override;
    QString codigoMoneda() const override;
    void escribeCodigo(const QString& codigo) override;
    void seleccionaCodigo() override;
    void muestraPrimeraPestana() override;
    void validaCodigo() override;
    void enfocaCodigo() override;
    void DatosTab1() override {}
    void CalculaCostoConInsumos(bool Pasar) override;
    void relacion(const ControlValidado& control) override;
    void Enfocar(const QString& campo) override;
    int subTab() const override;
    void muestraSubTab(int tab) override;
    void validaCampo(const QString& campo) override;
    QString monedaSeleccionada() const override;

    // ---- state kept in the card itself
    QPointer<QWidget> mControlActivo;   // the control whose look-up opens
    QString mPrecioVentaAlEntrar;       // the sale-class price on entry
    bool mConsultaPorCodigo = false;
    bool mUsaComodato = false;
    QStringList mMonedaCodigos;         // TA_MONEDAS code of each entry
    bool mMostrando = false;
    bool mActivada = false;

    // ---- controls (the suite's names; arrays by index)
    UtilVel* UtilVel1 = nullptr;
    BarraEstado* sbStatusBar = nullptr;
    QLabel* lbltitulo = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QTabWidget* SSTab2 = nullptr;
    QTabWidget* SSTab3 = nullptr;
    BusquedaCodigo* BusquedaCodigo1 = nullptr;
    AnfitrionBusquedaCodigo* anfitrion1 = nullptr;
    QLineEdit* txtFields[kCajas] = {};
    QLabel* lblLabels[kCajas] = {};   // the caption beside each box
    QCheckBox* ChkFields[kChecks] = {};
    QLineEdit* TxtCoeficiente[3] = {};
    QLineEdit* txtCoefEAN[4] = {};
    QLabel* lblDesc[kLeyendas] = {};
    QLabel* lblClase[8] = {};
    QLabel* lblPreciosIva = nullptr;
    QLabel* LblUsuario = nullptr;
    QLabel* LblDescuentos = nullptr;
    QLabel* LblRecargos = nullptr;
    QLabel* lblNombreArticulo = nullptr;
    QLabel* lbRubro = nullptr;
    QLabel* Label7 = nullptr;
    QLabel* lblTareas = nullptr;
    QLabel* lblCosto = nullptr;
    QLabel* imglogo = nullptr;
    QLabel* PicLogo = nullptr;
    QLineEdit* TxtDiasCaducidad = nullptr;
    QLineEdit* txtCodigoBarra = nullptr;
    QLineEdit* TxtCondicionMayor = nullptr;
    QLineEdit* TxtCondicionClase = nullptr;
    QComboBox* CmbMoneda = nullptr;
    QCheckBox* ChkLimpiar = nullptr;
    QCheckBox* ChkProduccion = nullptr;
    QCheckBox* chkCosto = nullptr;
    QCheckBox* ChkInsumosPorPorcentaje = nullptr;
    QCheckBox* ChkRespetaPorcentaje = nullptr;
    QCheckBox* ChkIVA0 = nullptr;
    QPushButton* cmdTalles = nullptr;
    QPushButton* CmdAumentoGlobal = nullptr;
    QPushButton* CmdUnidadesDeMedida = nullptr;
    QPushButton* CmdCotizar = nullptr;
    QFrame* FrmPrecios = nullptr;
    QFrame* frmNLCFrame = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;   // price history
    FlexGrid* MSFlexGrid2 = nullptr;   // supplies
    FlexGrid* MSFlexGrid4 = nullptr;   // tasks
    FlexGrid* MSFlexGrid5 = nullptr;   // custom fields
    QTreeWidget* ListView1 = nullptr;  // related documents

Q_SIGNALS:
    // The card was hidden or closed (ends muestraModal).
    void cerrada();

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void closeEvent(QCloseEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // frmtarmeno_disposicion.cpp
    void ArmaVentana();
    void ArmaPestanas();
    void ConectaEventos();
    void InicializaGrids();
    // Enter pressed in the code field by code (set-up, activation).
    void EnterEnCodigo();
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
    } tecla_;
};
