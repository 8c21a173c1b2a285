// The paged grid's widget: its controls and their places, painted arrows, cell colours, keys, mouse and focus.

#include "controls/grid/vldbgrid.h"

#include <QApplication>
#include <QComboBox>
#include <QStyle>
#include <QStyleOption>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QFontMetrics>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QToolButton>

#include "controls/grid/vldbgrid_comun.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/busqueda.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "ui/barraestado.h"

using namespace VlDbGridComun;

namespace {
// Colour values here keep blue in the high byte and red in the low one, the reverse of web
// notation: 0xFFFF00 splits into blue 255, green 255, red 0.
constexpr long kCianVldbgrid = 0xFFFF00;          // RGB 0,255,255
constexpr long kBlanco = 0xFFFFFF;

// Fifteen twips make one pixel at 96 dpi. The division drops the remainder, so 5610 gives 374 but
// 400 gives 26, and sums of converted parts can differ by a pixel from a converted sum.
int pxVldbgrid(long twips) { return int(twips / 15); }

// The small pictures of the page buttons and of the sort images.
enum class Flecha { Primera, Anterior, Siguiente, Ultima, Arriba, Abajo, Natural };

// Draws the picture at run time in a 16x16 transparent pixmap. The ink is read from the
// application palette at the moment of the call, so QApplication must already exist and an icon
// once made keeps its colour if the palette changes later.
QIcon iconoFlecha(Flecha f)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta = QApplication::palette().color(QPalette::ButtonText);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    // Captures the painter by reference, so it draws with whatever pen and brush are set at that
    // time: no outline, filled with the ink colour.
    const auto triangulo = [&p](QPointF a, QPointF b, QPointF c) { p.drawPolygon(QPolygonF{a, b, c}); };
    switch (f) {
    case Flecha::Primera:
        p.drawRect(QRectF(3, 3, 2, 10));
        triangulo({12, 3}, {12, 13}, {6, 8});
        break;
    case Flecha::Anterior:
        triangulo({11, 3}, {11, 13}, {5, 8});
        break;
    case Flecha::Siguiente:
        triangulo({5, 3}, {5, 13}, {11, 8});
        break;
    case Flecha::Ultima:
        triangulo({4, 3}, {4, 13}, {10, 8});
        p.drawRect(QRectF(11, 3, 2, 10));
        break;
    case Flecha::Arriba:
        triangulo({3, 11}, {13, 11}, {8, 4});
        break;
    case Flecha::Abajo:
        triangulo({3, 5}, {13, 5}, {8, 12});
        break;
    case Flecha::Natural:
        // Three bars of equal width at y = 4, 7 and 10, pointing neither way, stand for the
        // unsorted order.
        for (int y : {4, 7, 10})
            p.drawRect(QRectF(3, y, 10, 1.6));
        break;
    }
    // The painter has to let go of the pixmap before the icon takes it; a pixmap must not be
    // copied or used elsewhere while it is still being painted.
    p.end();
    return QIcon(pm);
}
}  // namespace

// The order matters: the search mode is set before construye(), which marks the menus from it, and
// the event filters go on after construye(), which creates the widgets they watch. The control
// starts disabled, so it takes no input until something enables it.
VlDbGrid::VlDbGrid(QWidget* parent) : QWidget(parent)
{
    setProperty("TipoVB", QStringLiteral("VlDbGrid"));
    s_.Find = 2;
    s_.PageSize = 4000;
    s_.PrimaryKey = QStringLiteral("ID");
    construye();
    paginaActual_ = 1;
    camposSel_.clear();
    // The grid and its viewport are both watched because Qt sends keys and focus to the view
    // itself but mouse events to the viewport inside it.
    MsFlexGrid->installEventFilter(this);
    MsFlexGrid->viewport()->installEventFilter(this);
    txtEdit->installEventFilter(this);
    setEnabled(false);
    ConfigurarFlexGridModern();
}

// The shared connection stays with the program: a grid that goes away does
// not release it (the hosts that stay open go on reading through it).
VlDbGrid::~VlDbGrid() = default;

// Looked up at each call rather than stored, so setting or clearing db_ takes effect on the next
// use; without one of its own the grid works on the program's shared connection.
DB_Dll& VlDbGrid::baseDatos() const { return db_ ? *db_ : ModGlobal::gDB(); }

// Creates the child widgets and their connections at design places given in twips. resizeEvent
// uses the status bar, frames and buttons without testing for null, so they must all exist before
// the widget is first laid out.
void VlDbGrid::construye()
{
    // 13140 x 5610 twips is 876 x 374 pixels. On a widget not yet shown Qt holds the resize event
    // back until it is, which is why this can come before the children are made.
    resize(pxVldbgrid(13140), pxVldbgrid(5610));
    frmFiltros_ = new QFrame(this);
    frmFiltros_->setObjectName(QStringLiteral("FrmFiltros"));
    frmFiltros_->setGeometry(pxVldbgrid(45), 0, pxVldbgrid(12645), pxVldbgrid(660));

    auto* label1 = new QLabel(QStringLiteral("Registros:"), frmFiltros_);
    lblRegistros_ = label1;
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(0, pxVldbgrid(225), pxVldbgrid(1230), pxVldbgrid(225));
    QFont negrita = label1->font();
    negrita.setBold(true);
    label1->setFont(negrita);

    cboRegistros_ = new QComboBox(frmFiltros_);
    cboRegistros_->setObjectName(QStringLiteral("CboRegistros"));
    cboRegistros_->setEditable(true);
    cboRegistros_->setGeometry(pxVldbgrid(885), pxVldbgrid(165), pxVldbgrid(735), pxVldbgrid(315));
    for (const char* n : {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "100", "500", "1000", "2000"})
        cboRegistros_->addItem(QString::fromLatin1(n));
    cboRegistros_->setMinimumContentsLength(4);   // "5000" whole, not "000"
    // Adding items to a combo selects the first one by itself; dropping the selection and the text
    // leaves the page size blank at the start.
    cboRegistros_->setCurrentIndex(-1);
    cboRegistros_->setEditText(QString());
    // activated fires only on the user's choice from the list, so setting the combo from code does
    // not apply a page size again. A number typed by hand goes through eventFilter instead, on
    // Enter.
    connect(cboRegistros_, &QComboBox::activated, this,
            [this](int i) { AplicaTamanoPagina(cboRegistros_->itemText(i)); });
    cboRegistros_->lineEdit()->installEventFilter(this);

    txtBuscar_ = new QLineEdit(frmFiltros_);
    Busqueda::VigilaCaja(txtBuscar_, QStringLiteral("Buscar"));
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setFrame(false);
    txtBuscar_->setGeometry(pxVldbgrid(2280), pxVldbgrid(120), pxVldbgrid(2505), pxVldbgrid(400));
    txtBuscar_->installEventFilter(this);
    // The focus is put back on the box after the search so that another text can be typed at once.
    connect(txtBuscar_, &QLineEdit::returnPressed, this, [this] {
        Buscar();
        txtBuscar_->setFocus();
    });

    cboFiltroCampo_ = new QComboBox(frmFiltros_);
    cboFiltroCampo_->setObjectName(QStringLiteral("CboFiltroCampo"));
    cboFiltroCampo_->setGeometry(pxVldbgrid(5085), pxVldbgrid(165), pxVldbgrid(1530), pxVldbgrid(315));
    cboFiltroCampo_->setStyleSheet(QStringLiteral("QComboBox { background: #FFE0C0; }"));

    btnBuscar_ = new QToolButton(frmFiltros_);
    btnBuscar_->setObjectName(QStringLiteral("BUSCAR"));
    btnBuscar_->setText(QStringLiteral("Buscar"));
    // In this mode the button has two parts: its body runs Buscar, its arrow opens the menu that
    // picks where to search.
    btnBuscar_->setPopupMode(QToolButton::MenuButtonPopup);
    menuBuscar_ = new QMenu(btnBuscar_);
    menuBuscar_->addAction(QStringLiteral("  Buscar en Página Actual"))->setData(QStringLiteral("ActualPage"));
    menuBuscar_->addAction(QStringLiteral("  Buscar en todas las Páginas"))->setData(QStringLiteral("AllPage"));
    btnBuscar_->setMenu(menuBuscar_);
    connect(btnBuscar_, &QToolButton::clicked, this, &VlDbGrid::Buscar);
    // The mark "»" written by marcaMenu shows which entry is in force, and choosing that one again
    // does nothing. For the others the position in the menu is the value: the second action has
    // index 1 and gives setFind(2). Reordering the actions would change their meaning.
    connect(menuBuscar_, &QMenu::triggered, this, [this](QAction* a) {
        if (!a->text().contains(QStringLiteral("»")))
            setFind(int(menuBuscar_->actions().indexOf(a)) + 1);
    });
    int x = pxVldbgrid(6700);
    // Places a button at the running x and moves x past it with a 4 pixel gap. It also records the
    // button in botonesFiltro_, whose order is the left to right order that acomodaFiltros repeats
    // on each layout, so the buttons must be made in the order they should appear.
    auto coloca = [&x, this](QToolButton* b) {
        const int ancho = b->sizeHint().width() + 4;
        b->setGeometry(x, pxVldbgrid(120), ancho, pxVldbgrid(330));
        x += ancho + 4;
        botonesFiltro_.push_back(b);
    };
    auto boton = [&](const QString& clave, const QString& texto) {
        auto* b = new QToolButton(frmFiltros_);
        b->setObjectName(clave);
        b->setText(texto);
        coloca(b);
        return b;
    };
    // The search button is made apart because of its menu, yet it has to be placed first to stand
    // at the left of the others.
    coloca(btnBuscar_);
    connect(boton(QStringLiteral("ACTUALIZAR"), QStringLiteral("Actualizar")), &QToolButton::clicked, this,
            &VlDbGrid::Refrescar);
    connect(boton(QStringLiteral("AJUSTACOL"), QStringLiteral("Ajustar Columnas")), &QToolButton::clicked, this,
            [this] {
                AjustarColumnas();
                Q_EMIT ColumnasAjustadas();
            });
    connect(boton(QStringLiteral("Excel"), QStringLiteral("Exportar a Excel")), &QToolButton::clicked, this,
            &VlDbGrid::ExportarExcel);

    cmdCancel_ = new QPushButton(QStringLiteral("Cancelar carga..."), frmFiltros_);
    cmdCancel_->setObjectName(QStringLiteral("CmdCancel"));
    cmdCancel_->setGeometry(x + pxVldbgrid(100), pxVldbgrid(160), pxVldbgrid(1395), pxVldbgrid(330));
    cmdCancel_->hide();
    // The click does no more than raise the flag; it stops nothing by itself.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { mCancelarCarga_ = true; });
    picMsg_ = new CuadroImagen(frmFiltros_);
    picMsg_->setObjectName(QStringLiteral("PicMsg"));
    picMsg_->hide();
    pbar_ = new QProgressBar(frmFiltros_);
    pbar_->setObjectName(QStringLiteral("Pbar"));
    pbar_->setRange(0, 100);
    pbar_->setTextVisible(false);
    pbar_->hide();

    MsFlexGrid = new FlexGrid(this);
    MsFlexGrid->setObjectName(QStringLiteral("MSFlexGrid1"));
    MsFlexGrid->setCongelaFijas(true);
    MsFlexGrid->modelo().recortaBlancos = true;
    MsFlexGrid->setGeometry(0, pxVldbgrid(720), pxVldbgrid(10455), pxVldbgrid(4095));
    connect(MsFlexGrid, &QTableView::doubleClicked, this, [this] { Q_EMIT MsFlexGridDblClick(); });
    // Runs the leave step for the old cell before Row and Col are moved, then the enter step for
    // the new one. If enterCell came before setRow and setCol it would paint the old position. The
    // connection belongs to the selection model in place now; giving the view another one would
    // leave this handler behind.
    connect(MsFlexGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                // The first cell to become current has no predecessor, so there is nothing to
                // unpaint and no leave signal to send.
                if (anterior.isValid() && pPintaFilaSel)
                    leaveCell();
                if (anterior.isValid())
                    Q_EMIT MSFlexGridLeaveCell();
                if (actual.isValid()) {
                    MsFlexGrid->setRow(actual.row());
                    MsFlexGrid->setCol(actual.column());
                }
                enterCell();
                Q_EMIT MSFlexGridRowColChange();
            });

    txtEdit = new QLineEdit(this);
    txtEdit->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit->setFrame(false);
    txtEdit->setGeometry(pxVldbgrid(2190), pxVldbgrid(1215), pxVldbgrid(885), pxVldbgrid(285));
    txtEdit->hide();
    // Esc in the open box is the box's, never the host window's.
    Teclas::marcaEditorCelda(txtEdit);
    // textChanged also fires when code sets the text, not only when the user types, so hosts
    // receive txtEditChange in both cases.
    connect(txtEdit, &QLineEdit::textChanged, this, [this] { Q_EMIT txtEditChange(); });

    frmComandos_ = new QFrame(this);
    frmComandos_->setObjectName(QStringLiteral("FrmComandos"));
    frmComandos_->setGeometry(pxVldbgrid(60), pxVldbgrid(4770), pxVldbgrid(10305), pxVldbgrid(600));
    // Builds one page button. The slot comes in as a pointer to member, so the same lambda serves
    // all four moves.
    auto pagina = [this](const QString& nombre, const QString& tip, int x, void (VlDbGrid::*f)()) {
        auto* b = new QPushButton(frmComandos_);
        b->setObjectName(nombre);
        b->setToolTip(tip);
        // The picture is chosen by a word in the tooltip, and a tip with none of the three words
        // gets the last-page arrow, as "Última Página" does. Rewording or translating a tip can
        // therefore change the arrow.
        const Flecha dibujo = tip.contains(QStringLiteral("Primer"))      ? Flecha::Primera
                         : tip.contains(QStringLiteral("Anterior"))  ? Flecha::Anterior
                         : tip.contains(QStringLiteral("Siguiente")) ? Flecha::Siguiente
                                                                     : Flecha::Ultima;
        b->setIcon(iconoFlecha(dibujo));
        b->setIconSize(QSize(16, 16));
        b->setGeometry(x, pxVldbgrid(75), pxVldbgrid(510), pxVldbgrid(510));   // side by side, none over the next
        connect(b, &QPushButton::clicked, this, f);
    };
    // In pixels the first two buttons cover 0 to 67, the page label runs from 71 for 115 pixels,
    // and the next button begins exactly where it ends, at 186 (2790 / 15). Widening the label
    // means moving the two buttons on its right.
    pagina(QStringLiteral("cmdPrimero"), QStringLiteral("Primer Página"), 0, &VlDbGrid::Primero);
    pagina(QStringLiteral("cmdAnterior"), QStringLiteral("Página Anterior"), pxVldbgrid(510), &VlDbGrid::Anterior);
    pagina(QStringLiteral("cmdSiguiente"), QStringLiteral("Página Siguiente"), pxVldbgrid(2790), &VlDbGrid::Siguiente);
    pagina(QStringLiteral("cmdUltimo"), QStringLiteral("Última Página"), pxVldbgrid(3300), &VlDbGrid::Ultimo);
    lblPaginas_ = new QLabel(QStringLiteral("Página 1 de 1"), frmComandos_);
    lblPaginas_->setObjectName(QStringLiteral("lblPaginas"));
    lblPaginas_->setAlignment(Qt::AlignCenter);
    lblPaginas_->setFont(negrita);
    lblPaginas_->setFrameShape(QFrame::Box);
    lblPaginas_->setLineWidth(2);
    lblPaginas_->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    lblPaginas_->setGeometry(pxVldbgrid(1065), pxVldbgrid(105), pxVldbgrid(1725), pxVldbgrid(465));
    auto* lblPag = new QLabel(QStringLiteral("Página:"), frmComandos_);
    lblPag->setObjectName(QStringLiteral("lblPagSelect"));
    lblPag->setGeometry(pxVldbgrid(3900), pxVldbgrid(240), pxVldbgrid(700), pxVldbgrid(285));
    cboPagSelect_ = new QComboBox(frmComandos_);
    cboPagSelect_->setObjectName(QStringLiteral("cboPagSelect"));
    cboPagSelect_->setGeometry(pxVldbgrid(4620), pxVldbgrid(180), pxVldbgrid(960), pxVldbgrid(345));
    // currentIndexChanged fires for changes made by code as well, including when an empty list
    // gets its first item, so alCambiarPagina is also reached while the list is being filled
    // unless signals are blocked.
    connect(cboPagSelect_, &QComboBox::currentIndexChanged, this, &VlDbGrid::alCambiarPagina);

    btnOrden_ = new QToolButton(frmComandos_);
    btnOrden_->setObjectName(QStringLiteral("Orden"));
    btnOrden_->setText(QStringLiteral("Orden"));
    btnOrden_->setToolTip(QStringLiteral("Opciones de Ordenamiento"));
    // The button has no action of its own: pressing it anywhere opens the menu.
    btnOrden_->setPopupMode(QToolButton::InstantPopup);
    menuOrden_ = new QMenu(btnOrden_);
    menuOrden_->addAction(QStringLiteral("  Ordemaniento Individual"))->setData(QStringLiteral("ActualPage"));
    menuOrden_->addAction(QStringLiteral("  Ordenamiento Múltiple"))->setData(QStringLiteral("AllPage"));
    btnOrden_->setMenu(menuOrden_);
    btnOrden_->setGeometry(pxVldbgrid(5655), pxVldbgrid(120), pxVldbgrid(700), pxVldbgrid(390));
    // Works like the search menu: the marked entry is ignored and the position plus one becomes
    // the order mode.
    connect(menuOrden_, &QMenu::triggered, this, [this](QAction* a) {
        if (!a->text().contains(QStringLiteral("»")))
            setOrder(int(menuOrden_->actions().indexOf(a)) + 1);
    });
    const char* nombres[3] = {"ImgOrdenAsc", "ImgOrdenDesc", "ImgOrdenN"};
    const char* tips[3] = {"Orden Ascendente", "Orden Descendente", "Orden Natural"};
    const Flecha flechas[3] = {Flecha::Arriba, Flecha::Abajo, Flecha::Natural};
    const int xs[3] = {6400, 6700, 7000};
    // The arrays run in parallel by index: the up arrow sorts with 1, the down arrow with 2 and
    // the bars with 0. A change in one needs the same change in the others.
    const int sentidos[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(frmComandos_);
        b->setObjectName(QString::fromLatin1(nombres[i]));
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setIcon(iconoFlecha(flechas[i]));
        b->setIconSize(QSize(12, 12));
        b->setAutoRaise(true);
        b->setGeometry(pxVldbgrid(xs[i]), pxVldbgrid(150), pxVldbgrid(285), pxVldbgrid(330));
        // Copied inside the loop and captured by value, so each button keeps its own sort
        // direction after the loop has ended.
        const int s = sentidos[i];
        connect(b, &QToolButton::clicked, this, [this, s] { Ordenar(s); });
        imgOrden_[i] = b;
    }
    cmdColumnas_ = new QPushButton(QStringLiteral("Columnas"), frmComandos_);
    cmdColumnas_->setObjectName(QStringLiteral("cmdColumnas"));
    cmdColumnas_->setGeometry(pxVldbgrid(7400), pxVldbgrid(150), pxVldbgrid(1260), pxVldbgrid(390));
    cmdColumnas_->hide();
    connect(cmdColumnas_, &QPushButton::clicked, this, &VlDbGrid::cmdColumnas_Click);
    lblTotalReg_ = new QLabel(QStringLiteral("Total Reg: "), frmComandos_);
    lblTotalReg_->setObjectName(QStringLiteral("LblTotalReg"));
    lblTotalReg_->setGeometry(pxVldbgrid(8800), pxVldbgrid(240), pxVldbgrid(1500), pxVldbgrid(255));

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setSizeGripEnabled(false);

    // The captions are first written without a mark; these calls set it from the current values
    // and need both menus to be filled already.
    marcaMenu(menuBuscar_, s_.Find);
    marcaMenu(menuOrden_, order_);
    placeholder();
}

// Puts "» " before the entry whose position, counted from 1, equals valor and two blanks before
// the rest. The click handlers read this mark back to tell which entry is in force, so it must be
// refreshed whenever the value changes. A value outside the list leaves no entry marked.
void VlDbGrid::marcaMenu(QMenu* m, int valor)
{
    const QList<QAction*> a = m->actions();
    for (int i = 0; i < a.size(); ++i) {
        QString t = a[i]->text();
        // The old mark and blanks are taken off before new ones go on, so repeated calls do not
        // pile up prefixes.
        t.remove(QStringLiteral("» "));
        t = t.trimmed();
        a[i]->setText(i + 1 == valor ? QStringLiteral("» ") + t : QStringLiteral("  ") + t);
    }
}

// The filter row keeps its design places while the captions fit them.  A
// caption the installed font draws wider than its place pushes the controls
// after it to the right, and the search box gives up width (down to a
// usable least) so that the buttons stay inside the frame.
void VlDbGrid::acomodaFiltros()
{
    // Without the label or the buttons there is nothing to measure, so a call that comes too early
    // does nothing.
    if (!lblRegistros_ || botonesFiltro_.empty())
        return;
    const int anchoEtiqueta = lblRegistros_->fontMetrics().horizontalAdvance(lblRegistros_->text());
    // The design place is 59 pixels (885 / 15). A caption 80 pixels wide moves the combo to 84;
    // one of 50 leaves it at 59.
    const int xCombo = std::max(pxVldbgrid(885), anchoEtiqueta + 4);
    // The caption ends where the combo begins.
    lblRegistros_->setGeometry(0, pxVldbgrid(225), xCombo - 1, pxVldbgrid(225));
    // "5000" whole beside the drop-down arrow.
    const int anchoRegistros =
        cboRegistros_->fontMetrics().horizontalAdvance(QStringLiteral("50000")) + pxVldbgrid(330);
    // Never narrower than the design width of 49 pixels; the measure is five digits plus 22 pixels
    // for the arrow.
    cboRegistros_->setGeometry(xCombo, pxVldbgrid(165), std::max(pxVldbgrid(735), anchoRegistros), pxVldbgrid(315));
    // The search box stays at 152 pixels unless the combo ends so far right that a 10 pixel gap
    // would pass that point.
    const int xBuscar = std::max(pxVldbgrid(2280), cboRegistros_->geometry().right() + pxVldbgrid(150));
    int anchoBuscar = pxVldbgrid(2505);
    // The tool bar's buttons are as wide as their captions with a small
    // margin (the style's own margins would push the last one off the row).
    const auto anchoBoton = [](QToolButton* b) {
        // A button split into body and arrow gets 16 pixels more. With a 60 pixel caption and a
        // size hint of 90, the split button takes min(94, 86) = 86 pixels.
        const int texto = b->fontMetrics().horizontalAdvance(b->text()) + 10
                          + (b->popupMode() == QToolButton::MenuButtonPopup ? 16 : 0);
        return std::min(b->sizeHint().width() + 4, texto);
    };
    int anchoBotones = 0;
    for (QToolButton* b : botonesFiltro_)
        anchoBotones += anchoBoton(b) + 4;
    int anchoCampo = pxVldbgrid(1530);   // its list opens wide enough for the longest field
    // How far the row runs past the frame; zero or less means that it fits. At the design sizes
    // the buttons begin at 152 + 167 + 20 + 102 + 5 = 446, so 400 pixels of buttons in a frame of
    // 843 give 446 + 400 - 843 + 2 = 5 pixels to recover.
    int sobra = xBuscar + anchoBuscar + pxVldbgrid(300) + anchoCampo + pxVldbgrid(85) + anchoBotones - frmFiltros_->width() + 2;
    // Room is taken first from the search box down to its prompt, then from
    // the field box down to "Todos"; the prompt is never cut.
    const auto recorta = [&sobra](int& ancho, int minimo) {
        // Takes what is missing but no more than the box can give, and leaves the rest in sobra
        // for the next call. With a width of 167, a least of 140 and 40 to recover, it takes 27
        // and leaves 13. The upper limit is held at zero or more because std::clamp needs its
        // bounds in order; a box already under its least is left as it is, not widened.
        const int quita = std::clamp(ancho - minimo, 0, std::max(sobra, 0));
        ancho -= quita;
        sobra -= quita;
    };
    // The prompt whole: its text with the box's frame and margins.
    QStyleOptionFrame marco;
    // Fills the option with the box's own state, font metrics and direction, so that the style
    // computes the size for this widget and not for a default one.
    marco.initFrom(txtBuscar_);
    marco.lineWidth = txtBuscar_->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, &marco, txtBuscar_);
    const QMargins margenes = txtBuscar_->textMargins();
    const int anchoPrompt =
        txtBuscar_->style()
            ->sizeFromContents(QStyle::CT_LineEdit, &marco,
                               QSize(txtBuscar_->fontMetrics().horizontalAdvance(kPlaceholder) + 4 + margenes.left()
                                         + margenes.right() + 2 * marco.lineWidth,
                                     txtBuscar_->fontMetrics().height()),
                               txtBuscar_)
            .width();
    recorta(anchoBuscar, anchoPrompt);
    // The field box keeps "Todos" whole beside its arrow, as the style
    // draws both.
    QStyleOptionComboBox opcion;
    opcion.initFrom(cboFiltroCampo_);
    const QSize todos(cboFiltroCampo_->fontMetrics().horizontalAdvance(QStringLiteral("Todos")) + 4,
                      cboFiltroCampo_->fontMetrics().height());
    const int minimoCampo =
        cboFiltroCampo_->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, todos, cboFiltroCampo_).width();
    anchoCampo = std::max(anchoCampo, minimoCampo);
    // Second in turn: it gives up only what the search box could not cover. If both reach their
    // least, the rest of the overflow stays.
    recorta(anchoCampo, minimoCampo);
    // The search box gives up no more: its prompt stays whole.
    txtBuscar_->setGeometry(xBuscar, pxVldbgrid(120), anchoBuscar, pxVldbgrid(400));
    // QRect::right() is the last pixel inside the rectangle, hence the + 1 before the 20 pixel
    // gap.
    cboFiltroCampo_->setGeometry(txtBuscar_->geometry().right() + 1 + pxVldbgrid(300), pxVldbgrid(165), anchoCampo, pxVldbgrid(315));
    int x = cboFiltroCampo_->geometry().right() + 1 + pxVldbgrid(85);
    // Uses the same width rule as the sum above, so the buttons take exactly the room that was
    // reckoned for them.
    for (QToolButton* b : botonesFiltro_) {
        const int ancho = anchoBoton(b);
        b->setGeometry(x, pxVldbgrid(120), ancho, pxVldbgrid(330));
        x += ancho + 4;
    }
    // After the loop x lies just past the last button, so the cancel button follows the row
    // wherever it ends. resizeEvent then places the message box and the progress bar from this
    // position.
    cmdCancel_->move(x + pxVldbgrid(100), pxVldbgrid(160));
}

// "Orden" as wide as its caption and the arrow of its menu; the sort
// arrows, "Columnas" and the count keep their design places unless it
// needs more room, then they follow it.
void VlDbGrid::acomodaOrden()
{
    if (!btnOrden_)
        return;
    // At least the design width of 46 pixels. A caption of 40 with a 12 pixel indicator asks for
    // 40 + 12 + 12 = 64.
    const int ancho = std::max(pxVldbgrid(700), btnOrden_->fontMetrics().horizontalAdvance(btnOrden_->text())
                                                    + btnOrden_->style()->pixelMetric(QStyle::PM_MenuButtonIndicator,
                                                                                      nullptr, btnOrden_)
                                                    + 12);
    btnOrden_->setGeometry(pxVldbgrid(5655), pxVldbgrid(120), ancho, pxVldbgrid(390));
    // The shift that keeps 3 pixels between "Orden" and the first sort arrow at 426. The button
    // starts at 377, so a width of 46 gives 377 + 46 + 3 - 426 = 0 and a width of 64 gives 18.
    const int corre = std::max(0, btnOrden_->geometry().right() + 1 + pxVldbgrid(45) - pxVldbgrid(6400));
    const int xs[3] = {6400, 6700, 7000};
    // Each place is reckoned from its design value and not from where the control stands now, so
    // the shift does not add up over repeated layouts.
    for (int i = 0; i < 3; ++i)
        if (imgOrden_[i])
            imgOrden_[i]->move(pxVldbgrid(xs[i]) + corre, imgOrden_[i]->y());
    cmdColumnas_->move(pxVldbgrid(7400) + corre, cmdColumnas_->y());
    lblTotalReg_->move(pxVldbgrid(8800) + corre, lblTotalReg_->y());
}

// Lays the control out from scratch in a fixed order, each step reading what the one before has
// set: status bar, grid, filter frame, command frame, then the contents of both frames, and last
// the message area. Moving a step up would make it work with the sizes of the previous layout.
void VlDbGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int sb = statusBar_->sizeHint().height();
    statusBar_->setGeometry(0, height() - sb, width(), sb);
    // The grid takes what is left after 106 pixels (1600 / 15) for the two bars and the height of
    // the status bar: at 374 high with a 22 pixel status bar it gets 246. A value outside 0 to 4
    // skips this block.
    if (alignCommandBar_ >= 0 && alignCommandBar_ <= 4) {
        MsFlexGrid->resize(width() - pxVldbgrid(100), height() - pxVldbgrid(1600) - sb);
        if (alignCommandBar_ == 1)
            MsFlexGrid->move(MsFlexGrid->x(), frmComandos_->height());
    }
    // Repeats the same grid size so that either alignment being in range is enough to size the
    // grid. With both out of range the grid keeps the size it had.
    if (alignFilterBar_ >= 0 && alignFilterBar_ <= 4) {
        MsFlexGrid->resize(width() - pxVldbgrid(100), height() - pxVldbgrid(1600) - sb);
        if (alignFilterBar_ == 2)
            frmFiltros_->move(frmFiltros_->x(), MsFlexGrid->height() + pxVldbgrid(600));
        // The filter frame takes the grid's new width before acomodaFiltros measures it to find
        // out how much the row overflows.
        frmFiltros_->resize(MsFlexGrid->width(), frmFiltros_->height());
    }
    // Hangs the command bar 6 pixels below the grid, so it must come after every move and resize
    // of the grid above.
    frmComandos_->setGeometry(frmComandos_->x(), MsFlexGrid->y() + MsFlexGrid->height() + pxVldbgrid(100),
                              MsFlexGrid->width(), frmComandos_->height());
    acomodaFiltros();
    acomodaOrden();
    // Fills the rest of the filter frame to the right of the cancel button, which acomodaFiltros
    // has just moved. When no room is left the width stops at 0 instead of going negative.
    picMsg_->setGeometry(cmdCancel_->x() + cmdCancel_->width() + pxVldbgrid(80), cmdCancel_->y(),
                         std::max(0, frmFiltros_->width() - (cmdCancel_->x() + cmdCancel_->width() + pxVldbgrid(120))),
                         cmdCancel_->height());
    // The message and the progress bar share one rectangle, so they cover each other if both are
    // shown.
    pbar_->setGeometry(picMsg_->geometry());
}

void VlDbGrid::ConfigurarFlexGridModern()
{
    // set once: a second style sheet would polish the grid again for nothing
    const QFont f(QStringLiteral("Segoe UI"), 9);
    // Each setting is compared before it is written, so the method can be called again without
    // setting off new polishing or layout when nothing has changed.
    if (MsFlexGrid->font() != f)
        MsFlexGrid->setFont(f);
    MsFlexGrid->setFrameShape(QFrame::NoFrame);
    MsFlexGrid->setShowGrid(true);
    const QString aspecto = QStringLiteral(
        "QTableView { gridline-color: rgb(220,220,220); background: rgb(250,250,250);"
        " selection-background-color: rgb(200,220,255); selection-color: black; }");
    if (MsFlexGrid->styleSheet() != aspecto)
        MsFlexGrid->setStyleSheet(aspecto);
    QHeaderView* filas = MsFlexGrid->verticalHeader();
    // Rows are 20 pixels high (300 / 15), both as default and as least, so a row cannot be dragged
    // smaller than that.
    if (filas->minimumSectionSize() != pxVldbgrid(300))
        filas->setMinimumSectionSize(pxVldbgrid(300));
    if (filas->defaultSectionSize() != pxVldbgrid(300))
        filas->setDefaultSectionSize(pxVldbgrid(300));
    // Row 0 is the heading, which is why teclaGrilla takes row 1 as the top row of data.
    MsFlexGrid->setFixedRows(1);
    // dragging keeps the selection on the current cell
    MsFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
}

// Finds the column by its title and reads it in the current row. An index at or past the column
// count gives an empty string instead of a read outside the grid.
QString VlDbGrid::ValorColumna(const QString& titulo) const
{
    const int c = GrillaLogica::IndexColGrid(titulo, MsFlexGrid->modelo());
    return c < MsFlexGrid->Cols() ? ValorCelda(c) : QString();
}

QString VlDbGrid::ValorCelda(int col) const { return MsFlexGrid->TextMatrix(MsFlexGrid->Row(), col); }
int VlDbGrid::FilaActual() const { return MsFlexGrid->Row(); }
int VlDbGrid::ColumnaActual() const { return MsFlexGrid->Col(); }

// --- events ------------------------------------------------------------------

void VlDbGrid::enterCell()
{
    // Starts from the cell's present style and changes only back colour and weight, so its other
    // attributes survive. The position is remembered because Row and Col may already point
    // elsewhere when leaveCell has to undo the paint.
    if (pPintaFilaSel) {
        const int r = MsFlexGrid->Row(), c = MsFlexGrid->Col();
        FlexGridModel::Estilo e = MsFlexGrid->modelo().estilo(r, c);
        e.backColor = kCianVldbgrid;
        e.bold = true;
        MsFlexGrid->modelo().setEstilo(r, c, e);
        celdaPintada_[0] = r;
        celdaPintada_[1] = c;
    }
    // Sent whether or not painting is switched on; pPintaFilaSel governs only the look.
    Q_EMIT MsFlexGridEnterCell();
}

// Undoes the paint on the remembered cell, or on the current one if none is remembered. The cell
// becomes white and of normal weight whatever it was before enterCell, so colours a host gives to
// cells do not outlast a visit.
void VlDbGrid::leaveCell()
{
    const int r = celdaPintada_[0] >= 0 ? celdaPintada_[0] : MsFlexGrid->Row();
    const int c = celdaPintada_[1] >= 0 ? celdaPintada_[1] : MsFlexGrid->Col();
    FlexGridModel::Estilo e = MsFlexGrid->modelo().estilo(r, c);
    e.backColor = kBlanco;
    e.bold = false;
    MsFlexGrid->modelo().setEstilo(r, c, e);
    // Marks that no cell is painted; otherwise a later call would whiten the old position again,
    // even after other data had been loaded there.
    celdaPintada_[0] = celdaPintada_[1] = -1;
}

// Runs from the event filter before the grid handles the key, so Row and Col still tell where the
// cursor was before this press. The code is passed by reference: a host may change it or set it to
// 0 in the signal, and the switch acts on what comes back.
void VlDbGrid::teclaGrilla(int& keyCode, int shift)
{
    Q_EMIT MSFlexGridKeyDown(keyCode, shift);
    const int ultimaFila = MsFlexGrid->Rows() - 1;
    switch (keyCode) {
    case 34:   // Page Down
        Siguiente();
        break;
    case 33:   // Page Up
        Anterior();
        break;
    case 40:   // Down
        // Slot 0 counts Up presses on the top row and slot 1 Down presses on the last one. Each
        // direction clears the other's count, so turning back begins anew.
        pulsacionesBorde_[0] = 0;
        // Reaching the last row does not count, since Row() was still the one above when that key
        // was pressed. The first Down on the last row makes the count 1 and the second makes it 2
        // and turns the page.
        if (MsFlexGrid->Row() == ultimaFila) {
            if (++pulsacionesBorde_[1] >= 2) {
                pulsacionesBorde_[1] = 0;
                Siguiente();
            }
        }
        break;
    case 38:   // Up
        pulsacionesBorde_[1] = 0;
        // The mirror of the case above: two Up presses on row 1 go to the previous page.
        if (MsFlexGrid->Row() == 1) {
            if (++pulsacionesBorde_[0] >= 2) {
                pulsacionesBorde_[0] = 0;
                Anterior();
            }
        }
        break;
    case 39:   // Right: over hidden columns
    case 37: {
        const int paso = keyCode == 39 ? 1 : -1;
        const int fin = keyCode == 39 ? MsFlexGrid->Cols() - 1 : 0;
        int c = MsFlexGrid->Col();
        int elegida = c;
        // The search begins at the current column itself, so if that is wider than 20 nothing
        // changes here. Standing on column 3 with widths 0, 0 and 900 in columns 3 to 5, Right
        // picks column 5. If no column up to the edge is wide enough, elegida stays equal to c and
        // the cursor is left alone.
        for (int k = c; paso > 0 ? k <= fin : k >= fin; k += paso)
            if (MsFlexGrid->ColWidth(k) > 20) {
                elegida = k;
                break;
            }
        if (elegida != c) {
            MsFlexGrid->setCol(elegida);
            enterCell();
        }
        break;
    }
    default:
        break;
    }
}

// Turns Qt events into the signals that hosts listen to. Returning true ends the event here;
// falling through to the base class lets the watched widget handle it as usual. For a key on the
// grid the order is fixed: KeyDown with the grid's own navigation, then KeyPress with the
// character, then the widget.
bool VlDbGrid::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (o == MsFlexGrid || o == MsFlexGrid->viewport()) {
        switch (t) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = Teclas::codigoTecla(k);
            const int shift = Teclas::estadoShift(k->modifiers());
            // A key without a code of its own ("-", ".", ",", "(" on the
            // main keyboard) raises no KeyDown but still types its
            // character; a KeyDown handler that clears the code swallows
            // the key.
            const bool sinCodigo = code == 0;
            if (!sinCodigo) {
                teclaGrilla(code, shift);
                if (code == 0)
                    return true;
            }
            // The character also travels by reference, so a host that sets it to 0 in the signal
            // keeps the key from the grid.
            if (int ascii = Teclas::caracterTecla(k); ascii != 0) {
                Q_EMIT MSFlexGridKeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
            if (sinCodigo)
                return true;
            // Checked on the code as teclaGrilla left it, so a key that a host turned into 33 or
            // 34 counts too. Passing it on would let the view scroll as well, within the page just
            // loaded.
            if (code == 33 || code == 34)
                return true;   // the page moved
            break;
        }
        // Code and shift are local copies and nothing reads them afterwards, so a host's change to
        // them has no effect on release.
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = Teclas::codigoTecla(k);
            int shift = Teclas::estadoShift(k->modifiers());
            Q_EMIT MSFlexGridKeyUp(code, shift);
            break;
        }
        case QEvent::FocusIn:
            // The viewport's events come through this same filter; testing for the grid itself
            // keeps one change of focus from being reported for both objects.
            if (o == MsFlexGrid)
                Q_EMIT MsFlexGridGotFocus();
            break;
        case QEvent::FocusOut:
            if (o == MsFlexGrid)
                Q_EMIT MsFlexGridLostFocus();
            break;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            // The three low bits are left 1, right 2 and middle 4. buttons() holds all those now
            // down, so left and right together give 3.
            int b = int(m->buttons() & 7);
            int s = Teclas::estadoShift(m->modifiers());
            // Hosts get positions in twips: 40 pixels become 600.
            float x = float(m->position().x() * 15), y = float(m->position().y() * 15);
            Q_EMIT MSFlexGridMouseDown(b, s, x, y);
            break;
        }
        case QEvent::MouseButtonRelease:
            // A click on the cell that is already current raises no currentChanged, so its paint
            // is renewed here, for instance after the edit box took it off. This also sends
            // MsFlexGridEnterCell once more, before the click signal.
            if (pPintaFilaSel)
                enterCell();
            Q_EMIT MsFlexGridClick();
            break;
        default:
            break;
        }
        return QWidget::eventFilter(o, e);
    }
    if (o == txtEdit) {
        switch (t) {
        case QEvent::KeyPress:
            // Keys without a code of their own (".", ",", "-") still type;
            // a character the host gives in place of the typed one goes in.
            if (Teclas::entregaAEditor(
                    static_cast<QKeyEvent*>(e), txtEdit,
                    [this](int& code, int shift) { Q_EMIT txtEditKeyDown(code, shift); },
                    [this](int& ascii) { Q_EMIT txtEditKeyPress(ascii); }))
                return true;
            break;
        case QEvent::FocusIn: {
            // The edit box carries the cyan and bold look while it has the focus, so the cell's
            // own paint is removed first.
            leaveCell();
            txtEdit->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(0,255,255); font-weight: bold; }"));
            Q_EMIT txtEditGotFocus();
            break;
        }
        case QEvent::FocusOut:
            txtEdit->setStyleSheet(QStringLiteral("QLineEdit { background: white; font-weight: normal; }"));
            Q_EMIT txtEditLostFocus();
            break;
        case QEvent::MouseButtonRelease:
            Q_EMIT txtEditClick();
            break;
        case QEvent::MouseButtonDblClick:
            Q_EMIT txtEditDblClick();
            break;
        case QEvent::MouseMove: {
            auto* m = static_cast<QMouseEvent*>(e);
            int b = int(m->buttons() & 7);
            int s = Teclas::estadoShift(m->modifiers());
            float x = float(m->position().x() * 15), y = float(m->position().y() * 15);
            Q_EMIT txtEditMouseDown(b, s, x, y);
            break;
        }
        default:
            break;
        }
        return QWidget::eventFilter(o, e);
    }
    if (o == txtBuscar_) {
        if (t == QEvent::FocusIn) {
            // The prompt is real text in the box, so it has to be cleared before typing; a search
            // text the user left there is kept.
            if (esPlaceholder())
                txtBuscar_->clear();
            txtBuscar_->setStyleSheet(QStringLiteral("QLineEdit { background: rgb(255,252,229); color: black; }"));
        } else if (t == QEvent::FocusOut) {
            txtBuscar_->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
        }
        return QWidget::eventFilter(o, e);
    }
    if (o == cboRegistros_->lineEdit() && t == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        // Enter is handled before the digit test because its own text is not a digit and would be
        // dropped there. Returning true also keeps the key from travelling on to the combo or the
        // host window.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            AplicaTamanoPagina(cboRegistros_->currentText());
            return true;
        }
        const QString tx = k->text();
        // Keys without text, such as the arrows, pass this test so that the cursor can still be
        // moved.
        if (!tx.isEmpty() && !(tx.size() == 1 && tx[0].isDigit()))
            return true;   // only digits
        if (k->key() == Qt::Key_Backspace)
            return true;
    }
    return QWidget::eventFilter(o, e);
}

// --- adapters ----------------------------------------------------------------

int VlDbGrid::Columnas() const { return MsFlexGrid->Cols(); }
int VlDbGrid::AnchoColumna(int columna) const { return MsFlexGrid->ColWidth(columna); }
// The width is passed on in twips and not in pixels, unlike the setGeometry calls in this class.
void VlDbGrid::FijaAnchoColumna(int columna, int twips) { MsFlexGrid->setColWidth(columna, twips); }
int VlDbGrid::Rows() const { return MsFlexGrid->Rows(); }
int VlDbGrid::Cols() const { return MsFlexGrid->Cols(); }
int VlDbGrid::ColWidth(int col) const { return MsFlexGrid->ColWidth(col); }
QString VlDbGrid::TextMatrix(int row, int col) const { return MsFlexGrid->TextMatrix(row, col); }
