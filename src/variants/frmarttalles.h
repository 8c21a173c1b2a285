#pragma once
// src/variants: the size and colour variants window over the variant codes,
// catalogues and grid rules.
//
// "Talles | Sexo | Color": the child items of one parent item, one per sex
// (or side), size (or measure) and colour, or, in Procedencia mode, the
// items whose PROCEDENCIA names the parent.  The window binds widgets
// only: codes, catalogues and the grid's row rules are plain code
// (catalogotallescolores.h, filasvariantes.h, mostrarweb.h).  Its
// handlers are spread over files by concern: ventana.cpp (controls and
// events), carga.cpp (opening and load), solapas.cpp (tabs and keys),
// grilla.cpp (rows and colours), padre.cpp (parent and web flag),
// relleno.cpp (drag-fill), consulta.cpp (F5), ventanapasos.cpp (the
// controls of the first three tabs), listas.cpp (the sex, size and colour
// lists and the busy line), pasos.cpp (wording, steps, suspension and the
// repair's guard), generar.cpp (generation and the stock export),
// edicion.cpp (the grid's cell editor and keys), grabar.cpp (the save),
// catalogos.cpp (the size and colour editors), panelconsulta.cpp (the
// consult panel), crearpadre.cpp (a new or another parent, the web box),
// stock.cpp (the stock matrix), reparacion.cpp (the repair of old codes).

#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

#include "controls/grid/edicioncelda.h"
#include "controls/grid/edicionrejillas.h"
#include "pricing/dialogoventa.h"
#include "variants/catalogotallescolores.h"
#include "variants/padrenuevo.h"
#include "variants/filasvariantes.h"
#include "variants/grabacionvariantes.h"
#include "variants/listasexos.h"
#include "variants/pasosvariantes.h"
#include "variants/suspension.h"

class FlexGrid;
class GrillaTexto;
class QCheckBox;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
namespace ModGruposEmp {
class AvisoReplicacion;
}
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QTabWidget;
class QTreeWidget;
class BuscadorCodigo;
namespace EdicionCatalogo {
enum class Tipo : int;
}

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
    // The stored children as the grid showed them when read or saved: a
    // save writes what the clerk changed against them.
    GrabacionVariantes::Cargados mCargados;
    bool mCargandoWeb = false;        // the web box is being set by code
    bool mWebModificado = false;      // the web flag awaits its save
    bool mSaltarClickTab = false;     // the next tab change is the code's own
    int mColArrastre = -1;            // drag-fill column, -1 when none
    int mFilaAncla = 0;               // drag-fill start row, 0 when none
    bool mArrastrando = false;
    QString mTipoListaColores;        // "TIPO_LISTA_COLORES" as read at load
    bool mGenerando = false;          // a generation is running
    int mTipoConsulta = 0;            // the panel: 0 none, 1 a cell's value, 2 items
    int mFilaConsulta = 0;            // the cell a picked value goes to
    int mColumnaConsulta = 0;
    bool mCreandoPadre = false;       // the creation panel was opened by its button

    // ---- controls
    QGroupBox* frmInfo = nullptr;         // "Datos Articulo Padre"
    QLabel* lblIdarticulo = nullptr;
    QLabel* lblDetalle = nullptr;
    QCheckBox* chkMostrarWeb = nullptr;   // "Mostrar en tienda web"
    QPushButton* cmdCambiarArt = nullptr; // "Buscar Articulo"
    QPushButton* cmdCrearArt = nullptr;   // "Crear Articulo Padre"
    QTabWidget* SSTab1 = nullptr;
    QListWidget* LstSexo = nullptr;       // key of an entry in Qt::UserRole
    QListWidget* lstTalles = nullptr;
    QListWidget* lstColores = nullptr;
    QComboBox* cmbVista = nullptr;
    QLabel* lblCodTalle = nullptr;
    QLabel* lblCodColor = nullptr;
    QLabel* Label6 = nullptr;             // heading of the sexes (sides)
    QLabel* Label2 = nullptr;             // heading of the sizes (measures)
    QLabel* Label3 = nullptr;             // heading of the colours
    QLabel* Label7 = nullptr;             // instruction of tab 0
    QLabel* Label8 = nullptr;             // instruction of tab 1
    QLabel* Label4 = nullptr;             // instruction of tab 2
    QWidget* fraEdicionTalle = nullptr;   // the size editor of tab 1
    QWidget* fraEdicionColor = nullptr;   // the colour editor of tab 2
    QLineEdit* txtNombreTalle = nullptr;
    QLineEdit* txtNombre = nullptr;       // colour name
    QLineEdit* txtColor = nullptr;        // back colour: the colour; text: its value
    QPushButton* cmdContinuar[2] = {nullptr, nullptr};   // "Siguiente >", hidden
    QPushButton* cmdVolver[2] = {nullptr, nullptr};      // "< Anterior", hidden
    QPushButton* cmdGenerar = nullptr;    // "&Generar", hidden
    QPushButton* CmdTumbeca = nullptr;    // ".": the repair's guard, administrators only
    QLabel* lblmensaje = nullptr;         // the busy line
    FlexGrid* MSFlexGrid1 = nullptr;      // the children
    QLineEdit* txtEdit = nullptr;         // its cell editor
    QPushButton* cmdGrabarArticulos = nullptr;   // "Grabar"
    QPushButton* cmdBuscarart = nullptr;  // "Mostrar Articulos similares"
    FlexGrid* MSFlexGrid2 = nullptr;      // the stock matrix
    QPushButton* cmdExcel = nullptr;      // "Exportar Excel"
    QFrame* frmConsultar = nullptr;       // the consult panel
    QLabel* lblConsultar = nullptr;       // its caption
    QLineEdit* txtConsultar = nullptr;
    QTreeWidget* lstConsultar = nullptr;
    QPushButton* cmdSeleccionarTodoConsultar = nullptr;
    QPushButton* cmdDeseleccionarTodoConsultar = nullptr;
    QPushButton* cmdPasarConsultar = nullptr;
    QPushButton* cmdSalir = nullptr;      // "&Salir"
    // the size and colour editors
    QPushButton* cmdSelColor = nullptr;   // "..."
    QPushButton* cmdNuevoColor = nullptr; // "G&rabar"
    QPushButton* cmdEliminarColor = nullptr;
    QPushButton* CmdNuevocol = nullptr;   // "&Nuevo"
    QLabel* lblEstadoColores = nullptr;
    QPushButton* cmdNuevoTalle = nullptr; // "&Grabar "
    QPushButton* cmdEliminarTalle = nullptr;
    QPushButton* CmdNuevo = nullptr;      // "&Nuevo"
    QLabel* lblEstadoTalle = nullptr;
    // the creation of a parent
    QGroupBox* fraCrearArt = nullptr;
    QLineEdit* txtCrearCodigo = nullptr;
    QLineEdit* txtCrearDescripcion = nullptr;
    QPushButton* cmdAceptarCrearArt = nullptr;
    QPushButton* cmdCancelarCrearArt = nullptr;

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

    // ---- the lists (listas.cpp)
    void cargaSexos();
    void cargaTalles();
    void cargaColores();
    // The operator's change of "Vista": the colour list takes the view
    // chosen and the choice is stored for every station.
    void cmbVista_Click();
    // The colour list in the view `cmbVista` shows; nothing is stored.
    void aplicaVistaColores();
    bool vistaColoresDetalle() const;
    // The busy line: its spinner turns and pending events (not the
    // operator's input) run; `ocultar` hides it.
    void mensaje(const QString& texto, bool ocultar = false);
    // The points of sale a save left pending, told once in the busy line
    // ("Pendiente de envío a 1 punto de venta"); nothing pending clears it.
    void muestraPendientes(const ModGruposEmp::AvisoReplicacion& aviso);
    void LstSexo_Click();
    void lstTalles_Click();
    void lstColores_Click();
    // The sex list as it stands, and the look-ups over it.
    QList<EntradaSexo> entradasSexo() const;
    QString buscaCodigoSexo(const QString& texto) const;
    bool existeSexo(const QString& codigo, const QString& texto) const;
    QString buscaValorCatalogo(const QString& prefijo, const QString& texto) const;

    // ---- wording, steps and suspension (pasos.cpp)
    void cargaLabels();
    void cmdContinuar_Click(int Index);
    void cmdVolver_Click(int Index);
    // Each suspends the stored children that use the value.
    void suspenderSexo(const QString& sexo);
    void suspenderTalle(const QString& talle);
    void suspenderColor(const QString& color);
    void CmdTumbeca_Click();

    // ---- generation (generar.cpp)
    // The grid rebuilt from the ticks of tabs 0-2 (first suspending the
    // children of unticked values when `suspende`), then the other stored
    // children.  A failed read leaves the grid as it was.
    void generar(bool suspende);
    void cmdGenerar_Click();
    void cmdExcel_Click();
    // The stored children that `filas` does not hold yet appended to it;
    // false when the read failed.
    bool cargarArticulos(GrillaTexto& filas);

    // ---- the grid
    QString armaFiltroHijos() const;
    void InicializaGrid();
    void cargaFilaArticulo(int fila, const QString& codigo);
    void pintaCeldaWeb(int fila);
    void pintaFila(int fila);
    void pintaFilas();
    // The code column as wide as its longest code (up to 25 characters),
    // never narrower than its design width.
    void AjustaColumnaCodigo();

    // ---- the parent and the web flag
    void cargaArticuloPadre();
    void muestraDatosPadre();
    void cargaMostrarWeb();
    void marcaWebTodos(bool mostrar);
    void grabaMostrarWeb();
    // The web flag stored: its caption black again, nothing awaiting.
    void webGrabado();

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

    // ---- the grid's cell editor and keys (edicion.cpp)
    QLineEdit* mControlActivo = nullptr;   // the control being edited: the editor
    // The editing rules of the mode.
    EdicionRejillas::Rejilla rejilla() const;
    // Opens the editor over the current cell (editable columns only): with
    // the typed character, or the cell's text for a control key or a space.
    void MsflexGridEdt(int KeyAscii);
    // Delete (the child suspended and its row removed), End, Insert.
    void MsflexKey(int KeyCode);
    void MSFlexGrid1_KeyDown(int& KeyCode, int Shift);
    void MSFlexGrid1_KeyPress(int& KeyAscii);
    void MSFlexGrid1_DblClick();
    void MSFlexGrid1_GotFocus();
    void txtEdit_GotFocus();
    void txtEdit_KeyDown(int& KeyCode, int Shift);
    void txtEdit_KeyPress(int& KeyAscii);
    void EditKeyCode(int KeyCode, int Shift);
    void TextPropiedades(QLineEdit* texto, int columna);
    // The barcode may be used in the current row: no other row of the grid
    // and no other item holds it.  Otherwise says so (closing the busy
    // window first when `cierraCartel`) and answers false.
    bool validarCodigoBarra(const QString& barra, bool cierraCartel);

    // ---- the save (grabar.cpp)
    // "Grabar": every child row written in one transaction.  The unsaved
    // changes stay marked when nothing was written.
    void cmdGrabarArticulos_Click();
    // The save with the busy window already open; true when it wrote the
    // rows or had nothing to write.
    bool GrabarArtProcedencia();

    // ---- the size and colour editors (catalogos.cpp)
    void cmdSelColor_Click();
    void cmdNuevoColor_Click();
    void cmdNuevoTalle_Click();
    void cmdEliminarColor_Click();
    void cmdEliminarTalle_Click();
    void CmdNuevo_Click();
    void CmdNuevocol_Click();
    // The colour box shows a stored colour value: its back colour and text.
    void ponColor(const QString& valor);
    // The letter of the sex (side) entry a text stands for, added to this
    // window's list when new; "" for none.
    QString altaSexo(const QString& texto);
    // The size or colour a text names, made when missing; "" when it
    // could not be.
    QString altaCatalogo(const QString& prefijo, const QString& texto);

    // ---- the consult panel (panelconsulta.cpp)
    void abreConsulta(int fila, int col, const QString& texto);
    void cargaConsulta();
    void preparaListaConsulta(int tipo);
    void buscaArticulosConsulta();
    void eligeConsulta();
    void darDeAltaConsulta();
    void cmdBuscarart_Click();
    void cmdPasarConsultar_Click();
    void agregaArticuloGrilla(const QString& codigo);
    void txtConsultar_KeyDown(int& KeyCode, int Shift);
    void lstConsultar_KeyDown(int& KeyCode, int Shift);
    void cierraConsulta();

    // ---- the parent (crearpadre.cpp)
    void cmdCrearArt_Click();
    void muestraCrearPadre();
    void ocultaCrearPadre();
    // The checks of a new parent told to the operator; true when its row
    // can be written (`r` Creado).
    bool padreValido(const PadreNuevo::Resultado& r);
    bool hayArticulosEnGrilla() const;
    void cmdAceptarCrearArt_Click();
    void cmdCambiarArt_Click();
    void chkMostrarWeb_Click();
    void cmdSalir_Click();
    // With changes not saved, whether the operator leaves all the same.
    bool saleSinGrabar();

    // ---- the stock matrix and the repair (stock.cpp, reparacion.cpp)
    void MostrarStock();
    // The repair's button shows for administrators only.
    void muestraReparacion();
    void Renumerar();

protected:
    void Form_Unload() override;
    // The close box asks as "&Salir" does.
    void closeEvent(QCloseEvent* e) override;
    bool eventFilter(QObject* obj, QEvent* ev) override;
    void Control_KeyDown(QWidget* control, int& keyCode, int shift) override;
    void Control_KeyPress(QWidget* control, int& keyAscii) override;
    void Control_GotFocus(QWidget* control) override;

private:
    void construye();
    void construyePadre();
    void construyeSolapas();
    void construyeGrilla(QWidget* pagina);
    void construyeSexos(QWidget* pagina);
    void construyeTalles(QWidget* pagina);
    void construyeColores(QWidget* pagina);
    void conecta();
    void conectaPasos();
    void construyeEditores();
    void construyeConsulta();
    void construyeCrearPadre();
    // The items found for the panel's text, newest search only.
    void llenaArticulos(const QVector<QStringList>& filas);
    // A value into the panel's cell, the panel hidden, the grid on the cell.
    void tomaValorConsulta(const QString& v);
    // The picked size or colour renamed; an unused one deleted (true).
    void renombraEntrada(EdicionCatalogo::Tipo t, QListWidget* lista, QLineEdit* caja, QLabel* codigo,
                         const QString& color);
    bool eliminaEntrada(EdicionCatalogo::Tipo t, QListWidget* lista, QLineEdit* caja, QLabel* codigo, QLabel* estado);
    bool teclaPanel(QWidget* control, int& keyCode, int shift);
    // An unticked entry appended to a list.
    static QListWidgetItem* agregaEntrada(QListWidget* lista, const QString& texto);
    // The list views: a plain list flowing in columns, or one column as
    // wide as the list less 300 twips.
    static void vistaLista(QListWidget* lista);
    static void vistaDetalle(QListWidget* lista);
    // A list's ticked entries; the key of each for the sex list.
    static QStringList tildados(const QListWidget* lista, bool clave);
    // The targets of unticked values suspended in one go; false when a
    // read or the write failed.
    bool suspenderObjetivos(const SuspensionVariantes::Objetivos& o);
    // The rows of a generation into the grid, painted.
    void tomaFilas(const GrillaTexto& filas);
    // Where the tabs stand: below the parent panel while it shows.
    void ubicaSolapas();
    void pintaCelda(int fila, int col, long fondo, long letra = -1);
    bool eventoGrilla(QEvent* ev);
    // The open edit ended as a leaving key ends it: its text into its cell
    // (a barcode checked first), the editor hidden; a web cell reads "SI"
    // or "NO" again and, in Procedencia mode, the row's key follows its sex
    // and size.  False when refused: the cell shows its stored text again.
    bool confirmaEditor();
    // The editor's text checked and taken as Enter takes it.
    bool entraCelda();
    // The edit of the open editor: the grids' one cell edit.
    std::unique_ptr<EdicionCelda> edicion_;
    // The batch of both modes.  `padreNuevo`, when given, is the INSERT of
    // the new parent pCodArtPadre: it runs first in the same transaction
    // and is repeated first on the points of sale.  `avisa` shows the
    // success notice.
    bool grabaLote(const QString& padreNuevo = QString(), bool avisa = true);

    CatalogoTallesColores catalogo_;
    BuscadorCodigo* buscador_ = nullptr;
    quint64 busqueda_ = 0;          // the newest search of the panel
    quint64 busquedaTomada_ = 0;    // the one the opening waited for
    int solapaAnterior_ = 3;
    PasosVariantes::LineaEspera lineaEspera_;
};
