// The window's controls, their places and the events they raise.
#include "variants/frmarttalles.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "platform/teclas.h"
#include "platform/flexgrid.h"
#include "ui/convenciones.h"
#include "ui/estilos.h"

using Convenciones::aPixeles;

namespace {

// The window's design size in twips.
constexpr int kAnchoTwips = 11865;
constexpr int kAltoTwips = 7260;

// Names the control and hands back the same pointer with its own type, so that it is created,
// named and stored in one expression.
template <typename W>
W* nombrado(W* w, const char* nombre)
{
    w->setObjectName(QLatin1String(nombre));
    return w;
}

}  // namespace

// The controls have to exist before they are styled, connected and watched. Connecting after
// construye also keeps the tab changes made while building, from addTab and setCurrentIndex, from
// reaching SSTab1_Click.
frmArtTalles::frmArtTalles(QWidget* parent) : DialogoVenta(parent)
{
    construye();
    ModGlobal::AplicaEstiloFormulario(this, true, -1);
    conecta();
    VigilaControles();
    // Mouse events over the cells go to the viewport, not to the grid widget itself, so the filter
    // is installed there.
    MSFlexGrid1->viewport()->installEventFilter(this);
}

void frmArtTalles::construye()
{
    setObjectName(QStringLiteral("frmArtTalles"));
    setWindowTitle(QStringLiteral("Talles | Sexo | Color"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint
                   | Qt::MSWindowsFixedSizeDialogHint);
    // Set before any child is placed: the geometries below are worked out from width() and
    // height().
    setFixedSize(aPixeles(kAnchoTwips), aPixeles(kAltoTwips));
    construyePadre();
    construyeSolapas();

    frmConsultar = nombrado(new QFrame(this), "frmConsultar");
    frmConsultar->setFrameShape(QFrame::StyledPanel);
    frmConsultar->hide();
    construyeConsulta();
    construyeCrearPadre();
    construyeEditores();

    cmdSalir = nombrado(new QPushButton(QStringLiteral("&Salir"), this), "cmdSalir");
    // Leaves 8 pixels free at the right (100 - 92) and 6 at the bottom (34 - 28).
    cmdSalir->setGeometry(width() - 100, height() - 34, 92, 28);
    // Push buttons in a dialog are auto-default, and Enter would then press them.
    cmdSalir->setAutoDefault(false);

    // The busy line along the bottom, hidden until a long task speaks.
    lblmensaje = nombrado(new QLabel(this), "lblmensaje");
    // Starts at 8 and is cmdSalir->x() - 16 wide, so it ends 8 pixels before the button.
    lblmensaje->setGeometry(8, height() - 30, cmdSalir->x() - 16, 20);
    lblmensaje->hide();
    // The repair's guard: 255 x 195 twips in the top right corner, shown
    // at the load to administrators only.
    CmdTumbeca = nombrado(new QPushButton(QStringLiteral("."), this), "CmdTumbeca");
    CmdTumbeca->setGeometry(width() - aPixeles(255), 0, aPixeles(255), aPixeles(195));
    CmdTumbeca->setAutoDefault(false);
    CmdTumbeca->hide();
    // Comes last because it reads the geometry of both frmInfo and cmdSalir.
    ubicaSolapas();
}

void frmArtTalles::construyePadre()
{
    frmInfo = nombrado(new QGroupBox(QStringLiteral("Datos Articulo Padre"), this), "frmInfo");
    frmInfo->setGeometry(8, 4, width() - 16, 70);
    lblIdarticulo = nombrado(new QLabel(frmInfo), "lblIdarticulo");
    lblIdarticulo->setGeometry(10, 20, 190, 20);
    QFont negrita = lblIdarticulo->font();
    negrita.setBold(true);
    lblIdarticulo->setFont(negrita);
    lblDetalle = nombrado(new QLabel(frmInfo), "lblDetalle");
    lblDetalle->setGeometry(205, 20, 300, 20);
    chkMostrarWeb = nombrado(new QCheckBox(QStringLiteral("Mostrar en tienda web"), frmInfo), "chkMostrarWeb");
    chkMostrarWeb->setGeometry(10, 44, 220, 20);
    cmdCambiarArt = nombrado(new QPushButton(QStringLiteral("Buscar Articulo"), frmInfo), "cmdCambiarArt");
    // Both buttons are placed from the right edge of the group: this one ends 144 pixels from it,
    // 6 before the next, which ends 8 from the edge.
    cmdCambiarArt->setGeometry(frmInfo->width() - 268, 18, 124, 26);
    cmdCrearArt = nombrado(new QPushButton(QStringLiteral("Crear Articulo Padre"), frmInfo), "cmdCrearArt");
    cmdCrearArt->setGeometry(frmInfo->width() - 138, 18, 130, 26);
    // Hidden from the start, so the first ubicaSolapas gives its space to the tabs.
    frmInfo->hide();
}

void frmArtTalles::construyeSolapas()
{
    SSTab1 = nombrado(new QTabWidget(this), "SSTab1");
    // Pages are numbered in the order of these calls: 0 SEXO, 1 TALLE, 2 COLOR, 3 CODIGO, 4 STOCK.
    // Moving a call changes the index that setCurrentIndex below and the tab handler work with.
    auto pagina = [this](const QString& titulo) {
        auto* p = new QWidget(SSTab1);
        SSTab1->addTab(p, titulo);
        return p;
    };

    construyeSexos(pagina(QStringLiteral("SEXO")));
    construyeTalles(pagina(QStringLiteral("TALLE")));
    construyeColores(pagina(QStringLiteral("COLOR")));

    construyeGrilla(pagina(QStringLiteral("CODIGO")));

    QWidget* p4 = pagina(QStringLiteral("STOCK"));
    auto* v4 = new QVBoxLayout(p4);
    MSFlexGrid2 = nombrado(new FlexGrid(p4), "MSFlexGrid2");
    v4->addWidget(MSFlexGrid2);
    auto* h4 = new QHBoxLayout();
    h4->addStretch();
    cmdExcel = nombrado(new QPushButton(QStringLiteral("Exportar Excel"), p4), "cmdExcel");
    h4->addWidget(cmdExcel);
    v4->addLayout(h4);
    cmdExcel->hide();

    // The tab control starts on the codes, as designed.
    SSTab1->setCurrentIndex(3);
}

void frmArtTalles::construyeGrilla(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    MSFlexGrid1 = nombrado(new FlexGrid(pagina), "MSFlexGrid1");
    v->addWidget(MSFlexGrid1);
    auto* h = new QHBoxLayout();
    cmdBuscarart = nombrado(new QPushButton(QStringLiteral("Mostrar Articulos similares"), pagina), "cmdBuscarart");
    cmdBuscarart->hide();
    h->addWidget(cmdBuscarart);
    h->addStretch();
    cmdGrabarArticulos = nombrado(new QPushButton(QStringLiteral("Grabar"), pagina), "cmdGrabarArticulos");
    h->addWidget(cmdGrabarArticulos);
    v->addLayout(h);

    // The cell editor floats over the grid's current cell.
    txtEdit = nombrado(new QLineEdit(pagina), "txtEdit");
    txtEdit->setFrame(false);
    QPalette pe = txtEdit->palette();
    pe.setColor(QPalette::Base, Convenciones::ColorVB(0xD0FFFF));
    txtEdit->setPalette(pe);
    txtEdit->hide();
    Teclas::marcaEditorCelda(txtEdit);
}

void frmArtTalles::ubicaSolapas()
{
    // isVisibleTo is used because isVisible is false for every child until the window itself is
    // shown. With frmInfo shown, its bottom is 4 + 70 - 1 = 73 and the tabs start at 79; hidden,
    // they start at 8. Call this again after showing or hiding frmInfo.
    const int arriba = frmInfo->isVisibleTo(this) ? frmInfo->geometry().bottom() + 6 : 8;
    SSTab1->setGeometry(8, arriba, width() - 16, cmdSalir->y() - 6 - arriba);
}

void frmArtTalles::conecta()
{
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int nueva) {
        // The signal brings only the new index, but the handler wants the tab being left, which is
        // kept in solapaAnterior_. Going from 3 to 4 calls SSTab1_Click(3). The member is updated
        // before the call, so a tab change made inside the handler finds the right previous tab.
        const int anterior = solapaAnterior_;
        solapaAnterior_ = nueva;
        SSTab1_Click(anterior);
    });
    connect(cmbVista, &QComboBox::currentIndexChanged, this, [this] { cmbVista_Click(); });
    connect(cmdSalir, &QPushButton::clicked, this, [this] { cmdSalir_Click(); });
    connect(cmdGrabarArticulos, &QPushButton::clicked, this, [this] { cmdGrabarArticulos_Click(); });
    connect(cmdCambiarArt, &QPushButton::clicked, this, [this] { cmdCambiarArt_Click(); });
    connect(cmdExcel, &QPushButton::clicked, this, [this] { cmdExcel_Click(); });
    connect(CmdTumbeca, &QPushButton::clicked, this, [this] { CmdTumbeca_Click(); });
    conectaPasos();
    // Deleting or pasting in the editor changes the grid as typing does.
    connect(txtEdit, &QLineEdit::textEdited, this, [this] {
        // textEdited is not raised by setText, so loading a cell's text leaves the flag alone.
        // Edits in column 0 do not count as changes.
        if (MSFlexGrid1->Col() > 0)
            mGrillaModificada = true;
    });
    // The grid's current cell follows the operator's clicks and arrows.
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex&) {
                FlexGrid* g = MSFlexGrid1;
                // An invalid index means there is no current cell. When Row and Col already agree
                // with the view, the cell was set through the grid itself and must not be left and
                // entered again.
                if (!actual.isValid() || (actual.row() == g->Row() && actual.column() == g->Col()))
                    return;
                // Runs while Row and Col still name the old cell; MSFlexGrid1_EnterCell runs once
                // they name the new one. The order cannot be swapped.
                MSFlexGrid1_LeaveCell();
                // Fixed rows and columns cannot be current: with one fixed row, a click on row 0
                // gives row 1.
                g->setRow(std::max(actual.row(), g->FixedRows()));
                g->setCol(std::max(actual.column(), g->FixedCols()));
                MSFlexGrid1_EnterCell();
            });
}

bool frmArtTalles::eventFilter(QObject* obj, QEvent* ev)
{
    // Returning true stops the event before the grid sees it; anything else goes on to the base
    // dialog's filter.
    if (obj == MSFlexGrid1->viewport() && eventoGrilla(ev))
        return true;
    return DialogoVenta::eventFilter(obj, ev);
}

bool frmArtTalles::eventoGrilla(QEvent* ev)
{
    const QEvent::Type t = ev->type();
    if (t == QEvent::MouseButtonDblClick) {
        // The cell double-clicked is the current one.
        const QModelIndex i = MSFlexGrid1->indexAt(static_cast<QMouseEvent*>(ev)->position().toPoint());
        // setCurrentIndex raises currentChanged, so Row and Col are already moved when the
        // double-click handler runs. On a fixed cell or empty space the current cell stays, and
        // the handler still runs.
        if (i.isValid() && i.row() >= MSFlexGrid1->FixedRows() && i.column() >= MSFlexGrid1->FixedCols())
            MSFlexGrid1->setCurrentIndex(i);
        MSFlexGrid1_DblClick();
        return true;
    }
    if (t != QEvent::MouseButtonPress && t != QEvent::MouseMove && t != QEvent::MouseButtonRelease)
        return false;
    auto* m = static_cast<QMouseEvent*>(ev);
    const QModelIndex i = MSFlexGrid1->indexAt(m->position().toPoint());
    // -1 tells the handlers that the pointer is outside any cell.
    const int fila = i.isValid() ? i.row() : -1;
    const int col = i.isValid() ? i.column() : -1;
    // A move event has no button of its own, so the held buttons are tested; press and release
    // name the button that changed. The handlers get 1 for the left button and 0 otherwise.
    const bool izquierdo = t == QEvent::MouseMove ? (m->buttons() & Qt::LeftButton) : m->button() == Qt::LeftButton;
    const int boton = izquierdo ? 1 : 0;
    // Read before the handlers run: a release that ends a drag may clear mArrastrando, yet that
    // release still belongs to the window and not to the grid. The press reads the flag afterwards
    // instead, because it is what starts a drag.
    const bool enArrastre = mArrastrando;
    switch (t) {
    case QEvent::MouseButtonPress:
        MSFlexGrid1_MouseDown(boton, fila, col);
        // A drag that began here is the window's: the grid draws no
        // selection of its own meanwhile.
        return mArrastrando;
    case QEvent::MouseMove:
        MSFlexGrid1_MouseMove(boton, fila, col);
        return enArrastre;
    default:
        MSFlexGrid1_MouseUp(boton, fila, col);
        return enArrastre;
    }
}
