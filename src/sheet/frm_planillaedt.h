#pragma once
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
// command bar and the deletion.  A further concern of the window goes into
// a file of its own and connects its handlers in ConectaEventos.

#include <QPointer>
#include <QString>
#include <QVariant>
#include <QWidget>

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
    QString FormateaColumnasNumero();
    static bool EsColumnaNumero(const QString& nombreColumna);
    // The price-list columns after the item columns (planilla_listas.cpp).
    void AgregaListas();

    // ---- command bar (planilla_comandos.cpp)
    void UtilVel1_click(QString& BTag);
    // "BORRAR": the selected items deleted after two questions.
    void BorrarSeleccionados();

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
    bool cerrando_ = false;
    struct UltimaTecla {
        const QEvent* evento = nullptr;
        QPointer<QWidget> receptor;
        int clave = 0;
        quint64 momento = 0;
    } tecla_;
};
