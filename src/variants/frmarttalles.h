#pragma once
// "Talles | Sexo | Color": the child items of one parent item, one per sex
// (or side), size (or measure) and colour, or, in Procedencia mode, the
// items whose PROCEDENCIA names the parent.  The window binds widgets
// only: codes, catalogues and the grid's row rules are plain code
// (catalogotallescolores.h, filasvariantes.h, mostrarweb.h).  Its
// handlers are spread over files by concern: ventana.cpp (controls and
// events), carga.cpp (opening and load), solapas.cpp (tabs and keys),
// grilla.cpp (rows and colours), padre.cpp (parent and web flag),
// relleno.cpp (drag-fill), consulta.cpp (F5), pendientes.cpp (commands
// that do nothing yet).

#include <QString>

#include "pricing/dialogoventa.h"
#include "variants/catalogotallescolores.h"
#include "variants/filasvariantes.h"

class FlexGrid;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;

class frmArtTalles : public DialogoVenta {
    Q_OBJECT
public:
    // The opener of every window: refuses ("Debe grabar el articulo para
    // poder ingresar al detalle.") a code under which no item is stored,
    // otherwise shows a new window modally for that parent.
    static void Abre(QWidget* owner, const QString& codigo, const QString& descripcion);

    explicit frmArtTalles(QWidget* parent = nullptr);

    // ---- set by the opener before the load
    QString pCodArtPadre;
    QString pDescPadre;
    QString pCodArtSeleccionado;   // Procedencia mode: the child opened
    bool pLados = false;           // side / measure wording

    // ---- state
    bool mGrillaModificada = false;   // unsaved changes in lists, grid or web flag
    bool mCargandoWeb = false;        // the web box is being set by code
    bool mWebModificado = false;      // the web flag awaits its save
    bool mSaltarClickTab = false;     // the next tab change is the code's own
    int mColArrastre = -1;            // drag-fill column, -1 when none
    int mFilaAncla = 0;               // drag-fill start row, 0 when none
    bool mArrastrando = false;
    QString mTipoListaColores;        // "TIPO_LISTA_COLORES" as read at load

    // ---- controls
    QGroupBox* frmInfo = nullptr;         // "Datos Articulo Padre"
    QLabel* lblIdarticulo = nullptr;
    QLabel* lblDetalle = nullptr;
    QCheckBox* chkMostrarWeb = nullptr;   // "Mostrar en tienda web"
    QPushButton* cmdCambiarArt = nullptr; // "Buscar Articulo"
    QPushButton* cmdCrearArt = nullptr;   // "Crear Articulo Padre"
    QTabWidget* SSTab1 = nullptr;
    QListWidget* LstSexo = nullptr;
    QListWidget* lstTalles = nullptr;
    QListWidget* lstColores = nullptr;
    QComboBox* cmbVista = nullptr;
    QLabel* lblCodTalle = nullptr;
    QLabel* lblCodColor = nullptr;
    FlexGrid* MSFlexGrid1 = nullptr;      // the children
    QLineEdit* txtEdit = nullptr;         // its cell editor
    QPushButton* cmdGrabarArticulos = nullptr;   // "Grabar"
    QPushButton* cmdBuscarart = nullptr;  // "Mostrar Articulos similares"
    FlexGrid* MSFlexGrid2 = nullptr;      // the stock matrix
    QPushButton* cmdExcel = nullptr;      // "Exportar Excel"
    QFrame* frmConsultar = nullptr;       // the consult panel
    QPushButton* cmdSalir = nullptr;      // "&Salir"

    // ---- load, tabs and keys
    void Form_Load() override;
    void SSTab1_Click(int PreviousTab);
    void Form_KeyDown(int& KeyCode, int Shift) override;
    bool usaProcedencia() const;
    FilasVariantes::Contexto contexto() const;
    void configuraSolapas();
    void tildaSexo(const QString& codigo);
    // The first entry whose text, trimmed, is `texto` (any case) ticked.
    static void tildaEntrada(QListWidget* lista, const QString& texto);

    // ---- the grid
    QString armaFiltroHijos() const;
    void InicializaGrid();
    void cargaFilaArticulo(int fila, const QString& codigo);
    void pintaCeldaWeb(int fila);
    void pintaFila(int fila);
    void pintaFilas();

    // ---- the parent and the web flag
    void cargaArticuloPadre();
    void muestraDatosPadre();
    void cargaMostrarWeb();
    void marcaWebTodos(bool mostrar);
    void grabaMostrarWeb();

    // ---- F5 and the drag-fill
    void consultaCelda();
    bool permiteRelleno(int col) const;
    void extiendeSeleccion(int fila);
    void rellenaSeleccion();
    // Button 1 is the left one; the row and column under the pointer (-1
    // when none).
    void MSFlexGrid1_MouseDown(int Button, int fila, int col);
    void MSFlexGrid1_MouseMove(int Button, int fila, int col);
    void MSFlexGrid1_MouseUp(int Button, int fila, int col);
    void MSFlexGrid1_EnterCell();
    void MSFlexGrid1_LeaveCell();

    // ---- commands that do nothing yet (pendientes.cpp)
    void cargaLabels();
    void cargaSexos();
    void cargaTalles();
    void cargaColores();
    void cmbVista_Click();
    void generar(bool suspende);
    void cmdGrabarArticulos_Click();
    void MostrarStock();
    void abreConsulta(int fila, int col, const QString& texto);
    void cmdCambiarArt_Click();
    void cmdSalir_Click();

protected:
    void Form_Unload() override;
    bool eventFilter(QObject* obj, QEvent* ev) override;

private:
    void construye();
    void construyePadre();
    void construyeSolapas();
    void construyeGrilla(QWidget* pagina);
    void conecta();
    // Where the tabs stand: below the parent panel while it shows.
    void ubicaSolapas();
    void pintaCelda(int fila, int col, long fondo, long letra = -1);
    bool eventoGrilla(QEvent* ev);

    CatalogoTallesColores catalogo_;
    int solapaAnterior_ = 3;
};
