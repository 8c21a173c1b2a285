#pragma once
// src/sheet/priceeditor: the sale price editor and the price-list row dialog.
//
// "Modificacion de Precios de Venta": the sale prices of one item in every
// sale list and list group at once.  A read-only header of the item (code,
// description, cost without VAT, VAT rate, internal taxes, exemption,
// currency) over the grid "MSFlexGrid6" of lists and groups (theoretical
// and real mark-up, the four configured price classes, the offer dates),
// edited in place through the floating editor "txtEditV", whose price
// cells take arithmetic; the competitor and offer panel over the lower
// part; in draft work the item's pending drafts marked against the screen
// and listed under "En Borrador".
//
// One window for the whole program (PreciosVenta::Ventana), loaded when it
// is shown and unloaded by Aceptar, Cancelar, Esc or the close box; its
// members outlive an unload.  The grid's rules are the item window's
// (RejillaVentas over this window's boxes, with the editor's profile).
//
// The handlers are split by concern: frmpreciosventa.cpp builds the
// controls and holds the window's own events, preciosventa_carga.cpp the
// load and the draft notes, preciosventa_rejilla.cpp the grid's load,
// columns and recalculation, preciosventa_edicion.cpp the editor and the
// keys, preciosventa_validacion.cpp the check of a typed value,
// preciosventa_compulsa.cpp the competitor and offer panel.

#include <QDialog>
#include <QFont>
#include <QPalette>
#include <QString>
#include <array>
#include <memory>
#include <vector>

#include "controls/grid/edicioncelda.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "platform/currency.h"

class CamposArticulo;
class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QToolButton;
class RejillaVentas;
class cFormulas;

class FrmPreciosVenta : public QDialog, public EstadoArticulo {
    Q_OBJECT
public:
    explicit FrmPreciosVenta(QWidget* parent = nullptr);
    ~FrmPreciosVenta() override;

    // ---- members (those of EstadoArticulo keep their names: pBorrador,
    // mRsArticulo, mClickGrilla6, mClasePrecioVenta, mClaseCompulsa,
    // mClaseSugerido, mClaseOferta, mDecimales, mPIVA, mNombreClaseVenta,
    // mEditandoMKReal, mError, mSentencias; NOM_PCLASE holds mNombreClase1
    // to mNombreClase8)
    QString pIdArticulo;
    const QString& mNombreClase(int clase) const { return NOM_PCLASE[size_t(clase - 1)]; }
    QWidget* mControlActivo = nullptr;
    std::unique_ptr<cFormulas> mFormulas;

    // Loaded: shown by Show and not unloaded since.
    bool cargada() const { return cargada_; }
    // Whether the operator changed a cell since the load (an open editor
    // counts).
    bool editado() const;

    // ---- the window
    // Loads when not loaded, then shows the window modeless and in front.
    void Show();
    void Form_Load();
    void Inicializa();
    void Form_KeyDown(int& KeyCode, int Shift);
    void CmdAceptar_Click();
    void cmdCancelar_Click();
    // Hides the window; nothing is stored.  The next Show loads again.
    void Unload();
    // The save of the grid: in draft work the changed rows' drafts,
    // otherwise the cells changed since the load into the price rows, in
    // one transaction; mError tells a failure (the window then stays open).
    void ActualizarDatos();
    // A cell handed to the program's field list by the editor box: its
    // DataField the column title, its text the cell; the grid's current
    // row is the cell's.  `prim` starts the list afresh.
    void UpdateaCampo(QLineEdit* txt, bool prim);

    // ---- the draft notes (draft work)
    void MuestraBorrador();

    // ---- the grid
    void CargarListasDeVentas(const QString& Grupo);
    void AjustaAnchoColumnas();
    int IndiceGrid6(const QString& titulo) const;
    int ColGrid(const QString& titulo) const;
    Currency CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                             bool pCalUtilidad, bool VentaCIVA) const;
    void CalculaUtilidadGrid();
    void MSFlexGrid6_RowColChange();
    void cmdDesagrupar_Click();

    // ---- the editor
    void TextPropiedades(QLineEdit* texto, int Columna);
    void TextPropiedadesV(QLineEdit* texto, int Columna);
    bool ColEdit(FlexGrid* grilla, int col, int row);
    void MsflexGridEdt(FlexGrid* grilla, QLineEdit* editor, int KeyAscii);
    void EditKeyCode(FlexGrid* grilla, QLineEdit* editor, int KeyCode, int Shift);
    void MSFlexGrid6_Click();
    void MSFlexGrid6_DblClick();
    void MSFlexGrid6_EnterCell();
    void MSFlexGrid6_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid6_KeyPress(int& KeyAscii);
    void MSFlexGrid6_GotFocus();
    void MSFlexGrid6_LeaveCell();
    void txtEditV_GotFocus();
    void txtEditV_KeyDown(int& KeyCode, int Shift);
    void txtEditV_KeyPress(int& KeyAscii);
    void txtEditV_Validate(bool& Cancel);
    // The value typed in the editor against its column; mError tells.
    void CampoValida(QLineEdit* editor);

    // ---- the competitor and offer panel
    void MuestraCompulsa();

    // ---- controls
    QLabel* lblNombreArticulo = nullptr;
    std::array<QLineEdit*, 6> txtFields{};
    std::array<QLabel*, 14> lblLabels{};   // elements 12 and 13
    QLabel* Label1 = nullptr;
    std::array<QCheckBox*, 1> ChkFields{};
    QComboBox* cboMoneda = nullptr;
    QLabel* lblVentas = nullptr;
    FlexGrid* MSFlexGrid6 = nullptr;
    QPushButton* cmdDesagrupar = nullptr;
    QLineEdit* txtEditV = nullptr;
    QPushButton* cmdAceptar = nullptr;
    QPushButton* cmdCancelar = nullptr;
    QLabel* Label2 = nullptr;
    QPlainTextEdit* txtToolsTips = nullptr;
    QFrame* FrmCompulsa = nullptr;
    QLabel* lblNumeroCompulsa = nullptr;
    QLabel* lblFechaCargaCompulsa = nullptr;
    QLabel* lblUsuarioCompulsa = nullptr;
    std::array<QLabel*, 3> lblCompetidor{};
    std::array<QLabel*, 3> lblCompulsa{};
    QLabel* LBLObservacionesCompulsa = nullptr;
    QLabel* lblOfertDesde = nullptr;
    QLabel* lblOfertHasta = nullptr;
    QLabel* LblPrecioInsert = nullptr;
    QToolButton* lblOcultarCompulsa = nullptr;

    // The box bound to a column (any case); nullptr when none.
    QLineEdit* Txt(const QString& campo) const;
    // The header boxes and the grid as the item rules read them.
    CamposArticulo& campos();
    RejillaVentas& rejilla();

protected:
    void closeEvent(QCloseEvent* e) override;
    void reject() override;

private:
    void ArmaControles();
    void ArmaCompulsa();
    void ConectaEventos();
    // Back to the design state: empty header, unmarked boxes, empty grid,
    // hidden editor, notes and panel.
    void Restablece();
    // The editor's text into the cell of the open edit.
    void Confirma();
    // The editor's text checked and put into its cell as Enter puts it, a
    // price or real mark-up recomputing the rows; false when refused (told).
    bool EntraCelda();
    // The open editor left however (Tab, an arrow, a click, F2): entered as
    // Enter enters it, or refused with the cell's stored value given back;
    // false when refused.  True with no editor.
    bool EntraEditor();
    // The open edit given up (Esc): the editor hidden, its text dropped,
    // the cell as it was; the grid has the keyboard again.
    void Abandona();
    void MarcaCampo(QLineEdit* caja, const QString& tooltip);
    // The grid's current cell moved (the operator, or code setting Row and
    // Col); makes a cell current as the operator's move does.
    void CambioCelda(const QModelIndex& actual);
    void irA(int fila, int col);

    friend class FiltroPreciosVenta;
    std::unique_ptr<CamposArticulo> campos_;
    std::unique_ptr<RejillaVentas> rejilla_;
    bool cargada_ = false;
    bool editado_ = false;
    // The one edit of a cell: opened on the stored text, entered once.
    std::unique_ptr<EdicionCelda> edicion_;
    // The key that ends the edit found it untouched: Enter moves on
    // without working the rows out again.
    bool sinCambio_ = false;
    bool validando_ = false;
    bool moviendo_ = false;
    struct MarcaOriginal {
        QLineEdit* caja;
        QPalette paleta;
        QFont fuente;
        QString tooltip;
    };
    std::vector<MarcaOriginal> marcas_;
    // The grid's rows as the loads left them: what the save compares with.
    GrabacionArticulo::MostradoArticulo cargado_;
};
