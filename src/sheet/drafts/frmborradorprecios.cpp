/*
 * Builds the drafts window in code, fills its author list and loads the grid with the drafts of
 * the chosen author. Abrir creates the window, restores its saved values and shows it; from then
 * on a change of author or of code type clicks the load button, so these loads all go through
 * CmdCargar_Click. That load rebuilds the auxiliary data first and then queries it. The flags
 * mCargando, mAplicando and mRestaurando keep a load from starting inside another load, a run over
 * the selected rows or a template's restore.
 */
#include "sheet/drafts/frmborradorprecios.h"

#include <QComboBox>
#include <algorithm>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QApplication>
#include <QKeyEvent>
#include <QToolBar>

#include "controls/grid/vldbgrid.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/pasos.h"
#include "data/modglobal_db.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/priceeditor/preciosventa.h"
#include "platform/programa.h"
#include "ui/dll_display.h"
#include "ui/estadoformulario.h"
#include "ui/estilos.h"
#include "ui/plantillas.h"

using namespace Qt::StringLiterals;

namespace {

// Twips to whole pixels, the remainder dropped: 1095 gives 73, and 16700 gives 1113.
int px(int twips) { return twips / 15; }

template <typename W>
W* control(QWidget* padre, const QString& nombre, int x, int y, int ancho, int alto)
{
    auto* w = new W(padre);
    w->setObjectName(nombre);
    w->setGeometry(px(x), px(y), px(ancho), px(alto));
    return w;
}

// All the buttons of the top row share y 0 and the height 855; AjustaTextos later changes only
// their x and width.
QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& ayuda, int x,
                   int ancho = 1095)
{
    auto* b = control<QPushButton>(padre, nombre, x, 0, ancho, 855);
    b->setText(texto);
    b->setToolTip(ayuda);
    return b;
}

}  // namespace

// The window deletes itself on closing, so a pointer to it must not be used after that. The
// controls are built before the events are connected: the connections need them, and the values
// set while building must not start a load.
FrmBorradorPrecios::FrmBorradorPrecios(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setObjectName(u"FrmBorradorPrecios"_s);
    setWindowTitle(u"Borrador de Cambios de Precios"_s);
    setAttribute(Qt::WA_DeleteOnClose);
    resize(px(16700), px(6300));
    ArmaControles();
    ConectaEventos();
}

// The child widgets are destroyed later, by the base class; the filter comes off first so that no
// event reaches a half-destroyed window.
FrmBorradorPrecios::~FrmBorradorPrecios()
{
    qApp->removeEventFilter(this);
}

// Installed on the whole application, so it sees the keys of every window and takes Escape only
// for widgets whose window is this one. An open combo list is a window of its own and keeps its
// Escape. Going through the button's click saves the window's values as the button does, and
// returning true stops the key there.
bool FrmBorradorPrecios::eventFilter(QObject* objeto, QEvent* evento)
{
    if (evento->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_Escape) {
        auto* w = qobject_cast<QWidget*>(objeto);
        if (w && w->window() == this && isVisible()) {
            cmdSalir->click();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

void FrmBorradorPrecios::ArmaControles()
{
    CmdPreciosVenta = boton(this, u"CmdPreciosVenta"_s, u"[Enter] Precios de Venta"_s, u"Lista de Precios"_s, 0);
    CmdCargar = boton(this, u"CmdCargar"_s, u"&Cargar"_s, u"Cargar Borrador"_s, 1080, 1455);
    cmdBorrar = boton(this, u"cmdBorrar"_s, u"&Borrar"_s, u"Borrar Elementos Seleccionados"_s, 2520);
    cmdAplicar = boton(this, u"cmdAplicar"_s, u"&Aplicar"_s, u"Aplicar Borrador"_s, 3600, 1335);
    cmdExportar = boton(this, u"cmdExportar"_s, u"&Exportar"_s, QString(), 4920);
    cmdSalir = boton(this, u"cmdSalir"_s, u"&Salir"_s, u"[ESC] Salir"_s, 6000);

    OptIdArticulo = control<QRadioButton>(this, u"OptIdArticulo"_s, 7185, 45, 1695, 255);
    OptIdArticulo->setText(u"Código Interno"_s);
    // Checked before ConectaEventos runs, so this does not click the load button.
    OptIdArticulo->setChecked(true);
    OptEAN = control<QRadioButton>(this, u"OptEAN"_s, 7200, 315, 1695, 255);
    OptEAN->setText(u"Código EAN"_s);
    OptProveedor = control<QRadioButton>(this, u"OptProveedor"_s, 7185, 585, 1695, 255);
    OptProveedor->setText(u"Código Proveedor"_s);

    Label1 = control<QLabel>(this, u"Label1"_s, 9480, 195, 735, 195);
    Label1->setText(u"Usuarios:"_s);
    cboUsuarios = control<QComboBox>(this, u"cboUsuarios"_s, 8880, 405, 2160, 315);
    cboUsuarios->setEditable(false);
    // Kept by name in txtUsuario, never by its position in the list.
    cboUsuarios->setProperty("TipoVB", u"ListaUsuarios"_s);
    txtUsuario = control<QLineEdit>(this, u"txtUsuario"_s, 8880, 405, 2160, 315);
    txtUsuario->hide();

    const struct {
        int indice;
        const char* texto;
        const char* color;
        int x;
    } leyendas[] = {{1, "Aumentó", "green", 10200}, {0, "Bajó", "red", 9480}};
    for (const auto& l : leyendas) {
        auto* e = control<QLabel>(this, u"Label2"_s, l.x, 0, 735, 195);
        // Both legends carry the same object name; the index tells them apart, as it does in
        // Label2.
        Controles::setIndex(e, l.indice);
        e->setText(QString::fromUtf8(l.texto));
        e->setAlignment(Qt::AlignCenter);
        e->setStyleSheet(u"font-weight: bold; background-color: "_s + QLatin1String(l.color) + u";"_s);
        Label2[l.indice] = e;
    }

    LblMensaje = control<QLabel>(this, u"LblMensaje"_s, 0, 840, 7095, 315);
    LblMensaje->setText(u"  Mostrar solamente las variaciones que sean mayor o menor al siguiente importe"_s);
    LblMensaje->setAutoFillBackground(true);
    LblMensaje->setStyleSheet(u"background-color: palette(dark);"_s);
    TxtOmitir = control<QLineEdit>(this, u"TxtOmitir"_s, 6240, 840, 735, 315);
    TxtOmitir->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    TxtOmitir->setText(u"0"_s);
    // The label reaches 7095 and the threshold box starts at 6240, so they overlap; at the bottom
    // of the stack the label cannot cover the box.
    LblMensaje->lower();

    VlDbGrid1 = control<VlDbGrid>(this, u"VlDbGrid1"_s, 120, 1200, 10935, 4455);
    VlDbGrid1->setPrimaryKey(u"ID"_s);
    VlDbGrid1->setFormatDate(103);
    // Holds only until the first load, which sets its own page size.
    VlDbGrid1->setPageSize(4000);
    VlDbGrid1->setColumnas(false);
    // Shift with a click or an arrow selects the rows the commands act on.
    VlDbGrid1->MsFlexGrid->setExtiendeSeleccion(true);

    Frame1 = control<QFrame>(this, u"Frame1"_s, 11160, 0, 5415, 855);
    Frame1->setFrameShape(QFrame::NoFrame);
    TbarPlantilla = new QToolBar(Frame1);
    TbarPlantilla->setObjectName(u"TbarPlantilla"_s);
    TbarPlantilla->setGeometry(0, 0, px(5415), px(450));
    const char* const botones[][2] = {
        {"Nueva", "Nueva Plantilla     "}, {"Grabar", "   Grabar         "}, {"Eliminar", "Eliminar          "}};
    // The action's data carries the command that TbarPlantilla_ButtonClick receives; the caption,
    // padded with blanks, is only for display.
    for (const auto& b : botones)
        TbarPlantilla->addAction(QString::fromLatin1(b[1]))->setData(QString::fromLatin1(b[0]));
    CboPlantilla = control<QComboBox>(Frame1, u"CboPlantilla"_s, 0, 480, 5415, 315);
    // Editable because the name of a new template is typed here.
    CboPlantilla->setEditable(true);

    PicRegla = control<QFrame>(this, u"PicRegla"_s, 0, 0, 10000, 30);
    PicRegla->setStyleSheet(u"background-color: #8080FF;"_s);
    PicRegla->hide();
    FrmCartel = control<QFrame>(this, u"FrmCartel"_s, 2400, 1920, 6015, 2175);
    FrmCartel->setAutoFillBackground(true);
    FrmCartel->setStyleSheet(u"background-color: white;"_s);
    LblMostrar = control<QLabel>(FrmCartel, u"LblMostrar"_s, 0, 0, 6015, 2175);
    LblMostrar->setAlignment(Qt::AlignCenter);
    LblMostrar->setStyleSheet(u"font-weight: bold; font-size: 12pt;"_s);
    FrmCartel->hide();
    AjustaTextos();
}

// The design's twips suit a smaller font than the system's: the top row is
// laid out again from the left so that every caption fits, and the
// threshold line as wide as its text.
void FrmBorradorPrecios::AjustaTextos()
{
    int x = 0;
    for (QPushButton* b : {CmdPreciosVenta, CmdCargar, cmdBorrar, cmdAplicar, cmdExportar, cmdSalir}) {
        b->setGeometry(x, b->y(), std::max(b->width(), b->sizeHint().width()), b->height());
        // QRect's right() is the last pixel inside, so the next button starts one further: 73
        // pixels from 0 end at 72, and the next begins at 73.
        x = b->geometry().right() + 1;
    }
    x += 6;
    int ancho = 0;
    // The three options take the width of the widest, so that what follows can start at one x for
    // all of them.
    for (QRadioButton* o : {OptIdArticulo, OptEAN, OptProveedor})
        ancho = std::max(ancho, o->sizeHint().width());
    for (QRadioButton* o : {OptIdArticulo, OptEAN, OptProveedor})
        o->setGeometry(x, o->y(), ancho, o->height());
    x += ancho + 8;
    const int linea = fontMetrics().height() + 2;
    int derecha = x;
    for (QLabel* l : {Label2[0], Label2[1]}) {
        l->setGeometry(derecha, 0, l->sizeHint().width() + 8, linea);
        derecha = l->geometry().right() + 4;
    }
    Label1->setGeometry(x, linea, Label1->sizeHint().width(), linea);
    cboUsuarios->setGeometry(x, 2 * linea, cboUsuarios->width(), cboUsuarios->height());
    txtUsuario->setGeometry(cboUsuarios->geometry());
    // The template frame clears whichever reaches further right, the legends or the author box.
    Frame1->move(std::max(derecha, cboUsuarios->geometry().right()) + 8, 0);
    const int umbral = LblMensaje->sizeHint().width() + 8;
    // The label must still run behind the box once the box moves past the text. With a box of 49
    // pixels, a text end at 400 needs 453 and the label keeps its 473; one at 450 widens it to
    // 503.
    LblMensaje->resize(std::max(LblMensaje->width(), umbral + TxtOmitir->width() + 4), LblMensaje->height());
    TxtOmitir->move(umbral, TxtOmitir->y());
}

void FrmBorradorPrecios::ConectaEventos()
{
    connect(CmdCargar, &QPushButton::clicked, this, [this] { CmdCargar_Click(); });
    connect(CmdPreciosVenta, &QPushButton::clicked, this, [this] { CmdPreciosVenta_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    connect(cmdAplicar, &QPushButton::clicked, this, [this] { cmdAplicar_Click(); });
    connect(cmdBorrar, &QPushButton::clicked, this, [this] { cmdBorrar_Click(); });
    connect(cmdExportar, &QPushButton::clicked, this, [this] { cmdExportar_Click(); });
    connect(cboUsuarios, &QComboBox::currentIndexChanged, this, [this](int i) {
        // An index of -1 means no author is selected, and there is nothing to load.
        if (i >= 0)
            CmdCargar->click();
    });
    for (QRadioButton* o : {OptIdArticulo, OptEAN, OptProveedor})
        connect(o, &QRadioButton::toggled, this, [this](bool marcado) {
            // A change of option toggles two buttons, one off and one on; acting only on the one
            // marked gives a single load.
            if (marcado)
                CmdCargar->click();
        });
    ConectaGrillaYPlantillas();
    qApp->installEventFilter(this);
}

// The values and the template are restored before the window is shown. The caller gets a pointer
// it does not own, as the window deletes itself on closing.
FrmBorradorPrecios* FrmBorradorPrecios::Abrir()
{
    auto* w = new FrmBorradorPrecios;
    w->Form_Load();
    ModGlobal::AplicaPlantilla(QString(), w);
    w->showMaximized();
    return w;
}

// The authors are listed first, since the saved name can only be selected once it is in the box.
// CargarUsers may already have loaded the drafts of its own selection; a saved author at another
// index then starts a second load, while the same index starts none. The name is matched without
// regard to case, and one no longer listed leaves the selection as it was.
void FrmBorradorPrecios::Form_Load()
{
    CargarUsers();
    ModGlobal::RecuperaUltimosValoresDB(this, QString(), QString());
    const QString guardado = txtUsuario->text().trimmed();
    if (!guardado.isEmpty()) {
        const int i = cboUsuarios->findText(guardado, Qt::MatchFixedString);
        if (i >= 0 && i != cboUsuarios->currentIndex())
            cboUsuarios->setCurrentIndex(i);
    }
    ModGlobal::ListaPlantillas(u"Trovanda2"_s, this);
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
}

void FrmBorradorPrecios::CargarUsers()
{
    // During a load the selection made at the end would click the load button in vain, as
    // CmdCargar_Click turns it away.
    if (mCargando)
        return;
    struct Salida {};
    Utilidades util;
    RevisionBorrador::ListaUsuarios lista;
    try {
        // The list is read into a local first, so leaving the error dialog keeps the box's present
        // entries.
        ModGlobal::EjecutaPaso<Salida>([&] { lista = RevisionBorrador::Usuarios(ModGlobal::gUsuarioLogeado); },
                                       [&util](long n, const QString& d) {
                                           return util.MuestraError(int(n), d, 18, u"CargarUsers"_s);
                                       });
    } catch (const Salida&) {
        return;
    }
    {
        // Adding entries to an empty box selects the first, which would start a load. With the
        // signals blocked and the index put back to -1, the selection below counts as a change
        // even when it is entry 0, and loads exactly once.
        const QSignalBlocker bloqueo(cboUsuarios);
        cboUsuarios->clear();
        cboUsuarios->addItems(lista.entradas);
        cboUsuarios->setCurrentIndex(-1);
    }
    // An empty list selects nothing and loads nothing.
    if (lista.seleccion >= 0)
        cboUsuarios->setCurrentIndex(lista.seleccion);
}

RevisionBorrador::TipoCodigo FrmBorradorPrecios::TipoCodigo() const
{
    if (OptIdArticulo->isChecked())
        return RevisionBorrador::TipoCodigo::Interno;
    if (OptEAN->isChecked())
        return RevisionBorrador::TipoCodigo::EAN;
    // The supplier's code also serves when no option is checked.
    return RevisionBorrador::TipoCodigo::Proveedor;
}

void FrmBorradorPrecios::CmdCargar_Click()
{
    // A load started while one runs would interleave on the same rows; one
    // during an apply or a delete would change the rows they walk.  A
    // template's restore reloads once, at its end.
    if (mCargando || mAplicando || mRestaurando)
        return;
    // Raised before any work, as the load may yield to events, and lowered by Fin however the load
    // ends. Callers that reload after a run or a restore must have lowered their own flag first,
    // or the load returns without doing anything.
    mCargando = true;
    struct Fin {
        FrmBorradorPrecios* w;
        ~Fin() { w->mCargando = false; }
    } fin{this};
    try {
        // The rebuild comes before the query: it returns the list groups that the query's text
        // needs.
        const RevisionBorrador::Reconstruccion r =
            RevisionBorrador::GeneraAuxiliarBorrador(cboUsuarios->currentText(), ModGlobal::gUsuarioLogeado);
        mGruposLista = r.grupos;
        const QString s = RevisionBorrador::SentenciaGrilla(TipoCodigo(), mGruposLista, TxtOmitir->text(),
                                                            ModGlobal::gUsuarioLogeado);
        // The columns, query and page size are set before the grid loads, and the first page is
        // asked for afterwards. The group columns are then looked up in the loaded grid, so that
        // step must stay last.
        VlDbGrid1->setColumnas(true);
        VlDbGrid1->setSql(s);
        VlDbGrid1->setPageSize(2000);
        VlDbGrid1->LoadVlDBGrid();
        VlDbGrid1->CargarPagina(1);
        // The groups' prices with the window's decimals, as the other
        // amounts of the grid; the cells keep the stored values.
        const std::vector<int> grupos = RevisionBorrador::ColumnasGrupo(*VlDbGrid1->MsFlexGrid, mGruposLista);
        VlDbGrid1->MsFlexGrid->modelo().setColumnasImporte(
            QList<int>(grupos.begin(), grupos.end()),
            ModGlobal::DecimalesDeModo(int(Vb::Val(ModGlobal::Cfg(u"CantidadDecimalesArticulos"_s).trimmed()))));
    } catch (const ProgramaTerminado&) {
        // The end of the program must pass through, not be shown as a failed load.
        throw;
    } catch (const std::exception& e) {
        // A load that fails leaves the grid as it was.
        ModGlobal::gDisplay().CartelCerrar();
        Utilidades util;
        // The dialog's answer is not used: the load is not repeated from here, and the operator
        // starts it again with the button.
        util.MuestraError(int(ModGlobal::NumeroError(e)), ModGlobal::DescripcionError(e), 16, u"CmdCargar_Click"_s);
    }
}

// Opens the sale prices of the current row's item; Enter in the grid arrives here too, through the
// button's click. Reading the code and opening the window are separate steps, so a retry repeats
// only the one that failed. A blank code opens nothing, and leaving the dialog ends the command
// quietly.
void FrmBorradorPrecios::CmdPreciosVenta_Click()
{
    struct Salida {};
    Utilidades util;
    const auto dialogo = [&util](long n, const QString& d) { return util.MuestraError(int(n), d, 18, QString()); };
    QString codigo;
    try {
        ModGlobal::EjecutaPaso<Salida>(
            [&] {
                const FlexGrid& g = *VlDbGrid1->MsFlexGrid;
                codigo = RevisionBorrador::CodigoArticulo(TipoCodigo(), g, g.Row()).trimmed();
            },
            dialogo);
        if (codigo.isEmpty())
            return;
        ModGlobal::EjecutaPaso<Salida>([&] { PreciosVenta::Abrir(codigo); }, dialogo);
    } catch (const Salida&) {
    }
}

void FrmBorradorPrecios::cmdSalir_Click()
{
    // The author's name goes into the hidden box before the values are saved, because Form_Load
    // reads it from there the next time. Closing comes last, since it deletes the window.
    txtUsuario->setText(cboUsuarios->currentText());
    ModGlobal::GrabaUltimosValoresDB(this, QString(), QString(), false);
    close();
}
