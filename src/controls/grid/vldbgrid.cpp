#include "controls/grid/vldbgrid.h"
#include "data/transaccion.h"

#include <QApplication>
#include <QComboBox>
#include <QLocale>
#include <cmath>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QElapsedTimer>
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

#include "controls/grid/exportaciongrilla.h"
#include "controls/grid/frmcampos.h"
#include "controls/toolbar/modutilvelbar.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "platform/currency.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "ui/barraestado.h"

namespace {
constexpr Qt::CaseSensitivity CI = Qt::CaseInsensitive;
const QString kPlaceholder = QStringLiteral("Ingrese el texto a buscar...");
const QString kAviso = QStringLiteral("Aviso al Usuario");
constexpr long kResaltado = 0xE8E8C0;     // RGB 192,232,232
constexpr long kCian = 0xFFFF00;          // RGB 0,255,255
constexpr long kBlanco = 0xFFFFFF;
constexpr long kAsc = 0xD2F6D9;           // RGB 217,246,210
constexpr long kDesc = 0xEED6EE;          // RGB 238,214,238

int px(long twips) { return int(twips / 15); }

// The small pictures of the page buttons and of the sort images.
enum class Flecha { Primera, Anterior, Siguiente, Ultima, Arriba, Abajo, Natural };

QIcon iconoFlecha(Flecha f)
{
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta = QApplication::palette().color(QPalette::ButtonText);
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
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
        for (int y : {4, 7, 10})
            p.drawRect(QRectF(3, y, 10, 1.6));
        break;
    }
    p.end();
    return QIcon(pm);
}
long rgb(int r, int g, int b) { return long(r) | (long(g) << 8) | (long(b) << 16); }
long colorBoton()
{
    const QColor c = QApplication::palette().color(QPalette::Button);
    return rgb(c.red(), c.green(), c.blue());
}

// The length of a text without its leading and trailing blanks.
int largoSinBlancos(QStringView t)
{
    return int(t.trimmed().size());
}

// Column widths from the longest text of each column (in letters).
void fijaAnchos(FlexGrid* g, const std::vector<int>& largos)
{
    const QFontMetrics fm(g->font());
    for (int c = 1; c < g->Cols() && c < int(largos.size()); ++c) {
        const int l = largos[size_t(c)];
        const int ancho = fm.horizontalAdvance(QString(std::max(0, l), QLatin1Char('X'))) * 15;
        g->setColWidth(c, l < 20 ? ancho + 500 : ancho - 600);
    }
}

// Runs a step of a load under the common error dialog: retry repeats it,
// ignore goes on, anything else leaves (false).
template <class F>
bool paso(const QString& rutina, F&& f)
{
    struct Salir {};
    try {
        ModGlobal::EjecutaPaso<Salir>(f, [&](long numero, const QString& descripcion) {
            return ModGlobal::TratamientoError(numero, descripcion, rutina, 18, rutina);
        });
        return true;
    } catch (const Salir&) {
        return false;
    }
}
}  // namespace

VlDbGrid::VlDbGrid(QWidget* parent) : QWidget(parent)
{
    setProperty("TipoVB", QStringLiteral("VlDbGrid"));
    s_.Find = 2;
    s_.PageSize = 4000;
    s_.PrimaryKey = QStringLiteral("ID");
    construye();
    paginaActual_ = 1;
    camposSel_.clear();
    MsFlexGrid->installEventFilter(this);
    MsFlexGrid->viewport()->installEventFilter(this);
    txtEdit->installEventFilter(this);
    setEnabled(false);
    ConfigurarFlexGridModern();
}

// The shared connection stays with the program: a grid that goes away does
// not release it (the hosts that stay open go on reading through it).
VlDbGrid::~VlDbGrid() = default;

DB_Dll& VlDbGrid::baseDatos() const { return db_ ? *db_ : ModGlobal::gDB(); }

void VlDbGrid::construye()
{
    resize(px(13140), px(5610));
    frmFiltros_ = new QFrame(this);
    frmFiltros_->setObjectName(QStringLiteral("FrmFiltros"));
    frmFiltros_->setGeometry(px(45), 0, px(12645), px(660));

    auto* label1 = new QLabel(QStringLiteral("Registros:"), frmFiltros_);
    lblRegistros_ = label1;
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(0, px(225), px(1230), px(225));
    QFont negrita = label1->font();
    negrita.setBold(true);
    label1->setFont(negrita);

    cboRegistros_ = new QComboBox(frmFiltros_);
    cboRegistros_->setObjectName(QStringLiteral("CboRegistros"));
    cboRegistros_->setEditable(true);
    cboRegistros_->setGeometry(px(885), px(165), px(735), px(315));
    for (const char* n : {"5", "10", "15", "20", "25", "30", "35", "40", "45", "50", "100", "500", "1000", "2000"})
        cboRegistros_->addItem(QString::fromLatin1(n));
    cboRegistros_->setMinimumContentsLength(4);   // "5000" whole, not "000"
    cboRegistros_->setCurrentIndex(-1);
    cboRegistros_->setEditText(QString());
    connect(cboRegistros_, &QComboBox::activated, this,
            [this](int i) { AplicaTamanoPagina(cboRegistros_->itemText(i)); });
    cboRegistros_->lineEdit()->installEventFilter(this);

    txtBuscar_ = new QLineEdit(frmFiltros_);
    txtBuscar_->setObjectName(QStringLiteral("txtBuscar"));
    txtBuscar_->setFrame(false);
    txtBuscar_->setGeometry(px(2280), px(120), px(2505), px(400));
    txtBuscar_->installEventFilter(this);
    connect(txtBuscar_, &QLineEdit::returnPressed, this, [this] {
        Buscar();
        txtBuscar_->setFocus();
    });

    cboFiltroCampo_ = new QComboBox(frmFiltros_);
    cboFiltroCampo_->setObjectName(QStringLiteral("CboFiltroCampo"));
    cboFiltroCampo_->setGeometry(px(5085), px(165), px(1530), px(315));
    cboFiltroCampo_->setStyleSheet(QStringLiteral("QComboBox { background: #FFE0C0; }"));

    btnBuscar_ = new QToolButton(frmFiltros_);
    btnBuscar_->setObjectName(QStringLiteral("BUSCAR"));
    btnBuscar_->setText(QStringLiteral("Buscar"));
    btnBuscar_->setPopupMode(QToolButton::MenuButtonPopup);
    menuBuscar_ = new QMenu(btnBuscar_);
    menuBuscar_->addAction(QStringLiteral("  Buscar en Página Actual"))->setData(QStringLiteral("ActualPage"));
    menuBuscar_->addAction(QStringLiteral("  Buscar en todas las Páginas"))->setData(QStringLiteral("AllPage"));
    btnBuscar_->setMenu(menuBuscar_);
    connect(btnBuscar_, &QToolButton::clicked, this, &VlDbGrid::Buscar);
    connect(menuBuscar_, &QMenu::triggered, this, [this](QAction* a) {
        if (!a->text().contains(QStringLiteral("»")))
            setFind(int(menuBuscar_->actions().indexOf(a)) + 1);
    });
    int x = px(6700);
    auto coloca = [&x, this](QToolButton* b) {
        const int ancho = b->sizeHint().width() + 4;
        b->setGeometry(x, px(120), ancho, px(330));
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
    cmdCancel_->setGeometry(x + px(100), px(160), px(1395), px(330));
    cmdCancel_->hide();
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
    MsFlexGrid->setGeometry(0, px(720), px(10455), px(4095));
    connect(MsFlexGrid, &QTableView::doubleClicked, this, [this] { Q_EMIT MsFlexGridDblClick(); });
    connect(MsFlexGrid->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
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
    txtEdit->setGeometry(px(2190), px(1215), px(885), px(285));
    txtEdit->hide();
    connect(txtEdit, &QLineEdit::textChanged, this, [this] { Q_EMIT txtEditChange(); });

    frmComandos_ = new QFrame(this);
    frmComandos_->setObjectName(QStringLiteral("FrmComandos"));
    frmComandos_->setGeometry(px(60), px(4770), px(10305), px(600));
    auto pagina = [this](const QString& nombre, const QString& tip, int x, void (VlDbGrid::*f)()) {
        auto* b = new QPushButton(frmComandos_);
        b->setObjectName(nombre);
        b->setToolTip(tip);
        const Flecha dibujo = tip.contains(QStringLiteral("Primer"))      ? Flecha::Primera
                         : tip.contains(QStringLiteral("Anterior"))  ? Flecha::Anterior
                         : tip.contains(QStringLiteral("Siguiente")) ? Flecha::Siguiente
                                                                     : Flecha::Ultima;
        b->setIcon(iconoFlecha(dibujo));
        b->setIconSize(QSize(16, 16));
        b->setGeometry(x, px(75), px(525), px(510));
        connect(b, &QPushButton::clicked, this, f);
    };
    pagina(QStringLiteral("cmdPrimero"), QStringLiteral("Primer Página"), 0, &VlDbGrid::Primero);
    pagina(QStringLiteral("cmdAnterior"), QStringLiteral("Página Anterior"), px(510), &VlDbGrid::Anterior);
    pagina(QStringLiteral("cmdSiguiente"), QStringLiteral("Página Siguiente"), px(2790), &VlDbGrid::Siguiente);
    pagina(QStringLiteral("cmdUltimo"), QStringLiteral("Última Página"), px(3300), &VlDbGrid::Ultimo);
    lblPaginas_ = new QLabel(QStringLiteral("Página 1 de 1"), frmComandos_);
    lblPaginas_->setObjectName(QStringLiteral("lblPaginas"));
    lblPaginas_->setAlignment(Qt::AlignCenter);
    lblPaginas_->setFont(negrita);
    lblPaginas_->setFrameShape(QFrame::Box);
    lblPaginas_->setLineWidth(2);
    lblPaginas_->setStyleSheet(QStringLiteral("QLabel { background: white; }"));
    lblPaginas_->setGeometry(px(1065), px(105), px(1725), px(465));
    auto* lblPag = new QLabel(QStringLiteral("Página:"), frmComandos_);
    lblPag->setObjectName(QStringLiteral("lblPagSelect"));
    lblPag->setGeometry(px(3900), px(240), px(700), px(285));
    cboPagSelect_ = new QComboBox(frmComandos_);
    cboPagSelect_->setObjectName(QStringLiteral("cboPagSelect"));
    cboPagSelect_->setGeometry(px(4620), px(180), px(960), px(345));
    connect(cboPagSelect_, &QComboBox::currentIndexChanged, this, &VlDbGrid::alCambiarPagina);

    btnOrden_ = new QToolButton(frmComandos_);
    btnOrden_->setObjectName(QStringLiteral("Orden"));
    btnOrden_->setText(QStringLiteral("Orden"));
    btnOrden_->setToolTip(QStringLiteral("Opciones de Ordenamiento"));
    btnOrden_->setPopupMode(QToolButton::InstantPopup);
    menuOrden_ = new QMenu(btnOrden_);
    menuOrden_->addAction(QStringLiteral("  Ordemaniento Individual"))->setData(QStringLiteral("ActualPage"));
    menuOrden_->addAction(QStringLiteral("  Ordenamiento Múltiple"))->setData(QStringLiteral("AllPage"));
    btnOrden_->setMenu(menuOrden_);
    btnOrden_->setGeometry(px(5655), px(120), px(700), px(390));
    connect(menuOrden_, &QMenu::triggered, this, [this](QAction* a) {
        if (!a->text().contains(QStringLiteral("»")))
            setOrder(int(menuOrden_->actions().indexOf(a)) + 1);
    });
    const char* nombres[3] = {"ImgOrdenAsc", "ImgOrdenDesc", "ImgOrdenN"};
    const char* tips[3] = {"Orden Ascendente", "Orden Descendente", "Orden Natural"};
    const Flecha flechas[3] = {Flecha::Arriba, Flecha::Abajo, Flecha::Natural};
    const int xs[3] = {6400, 6700, 7000};
    const int sentidos[3] = {1, 2, 0};
    for (int i = 0; i < 3; ++i) {
        auto* b = new QToolButton(frmComandos_);
        b->setObjectName(QString::fromLatin1(nombres[i]));
        b->setToolTip(QString::fromUtf8(tips[i]));
        b->setIcon(iconoFlecha(flechas[i]));
        b->setIconSize(QSize(12, 12));
        b->setAutoRaise(true);
        b->setGeometry(px(xs[i]), px(150), px(285), px(330));
        const int s = sentidos[i];
        connect(b, &QToolButton::clicked, this, [this, s] { Ordenar(s); });
        imgOrden_[i] = b;
    }
    cmdColumnas_ = new QPushButton(QStringLiteral("Columnas"), frmComandos_);
    cmdColumnas_->setObjectName(QStringLiteral("cmdColumnas"));
    cmdColumnas_->setGeometry(px(7400), px(150), px(1260), px(390));
    cmdColumnas_->hide();
    connect(cmdColumnas_, &QPushButton::clicked, this, &VlDbGrid::cmdColumnas_Click);
    lblTotalReg_ = new QLabel(QStringLiteral("Total Reg: "), frmComandos_);
    lblTotalReg_->setObjectName(QStringLiteral("LblTotalReg"));
    lblTotalReg_->setGeometry(px(8800), px(240), px(1500), px(255));

    statusBar_ = new QStatusBar(this);
    statusBar_->setObjectName(QStringLiteral("StatusBar1"));
    statusBar_->setSizeGripEnabled(false);

    marcaMenu(menuBuscar_, s_.Find);
    marcaMenu(menuOrden_, order_);
    placeholder();
}

// --- properties ------------------------------------------------------------

void VlDbGrid::setSql(const QString& v) { s_.sql = v + QLatin1Char(' '); }

void VlDbGrid::marcaMenu(QMenu* m, int valor)
{
    const QList<QAction*> a = m->actions();
    for (int i = 0; i < a.size(); ++i) {
        QString t = a[i]->text();
        t.remove(QStringLiteral("» "));
        t = t.trimmed();
        a[i]->setText(i + 1 == valor ? QStringLiteral("» ") + t : QStringLiteral("  ") + t);
    }
}

void VlDbGrid::setFind(int v)
{
    s_.Find = v;
    marcaMenu(menuBuscar_, v);
}

void VlDbGrid::setOrder(int v)
{
    order_ = v;
    marcaMenu(menuOrden_, v);
}

void VlDbGrid::setColumnas(bool v)
{
    columnas_ = v;
    cmdColumnas_->setVisible(v);
}

void VlDbGrid::setConString(const QString& v)
{
    DB_Dll& db = baseDatos();
    if (db.gOpenFlag)
        return;
    db.OpenServerADODB(false, 3, v, true, true);
}

void VlDbGrid::ReadProperties(const QVariantMap& b)
{
    auto lee = [&](const char* k, const QVariant& def) { return b.value(QString::fromLatin1(k), def); };
    s_.sql = lee("SQL", QString()).toString();
    s_.PrimaryKey = lee("PrimaryKey", QStringLiteral("ID")).toString();
    setFind(lee("Find", 2).toInt());
    setOrder(lee("Order", 1).toInt());
    alignCommandBar_ = lee("AlignCommandBar", 2).toInt();
    alignFilterBar_ = lee("AlignFilterBar", 1).toInt();
    s_.PageSize = std::max(1, lee("PageSize", 5).toInt());
    anchoColFijo_ = lee("AnchoColFijo", true).toBool();
    camposSel_ = lee("CamposSel", QString()).toString();
    s_.Campos = lee("Campos", QString()).toString();
    ordinalSel_ = lee("OrdinalSel", QString()).toString();
    setColumnas(lee("Columnas", false).toBool());
    ocultarOrdenar_ = lee("OcultarOrdenar", false).toBool();
    s_.OrderBy = lee("OrderBy", QString()).toString();
    ordenSent_ = lee("OrdenSent", 0).toInt();
    setFormatDate(lee("FormatDate", 103).toInt());
}

QVariantMap VlDbGrid::WriteProperties() const
{
    QVariantMap b;
    b.insert(QStringLiteral("SQL"), s_.sql);
    b.insert(QStringLiteral("PrimaryKey"), s_.PrimaryKey);
    if (s_.Find != 2)
        b.insert(QStringLiteral("Find"), s_.Find);
    if (order_ != 1)
        b.insert(QStringLiteral("Order"), order_);
    if (alignCommandBar_ != 2)
        b.insert(QStringLiteral("AlignCommandBar"), qlonglong(alignCommandBar_));
    if (alignFilterBar_ != 1)
        b.insert(QStringLiteral("AlignFilterBar"), qlonglong(alignFilterBar_));
    b.insert(QStringLiteral("PageSize"), s_.PageSize);
    b.insert(QStringLiteral("AnchoColFijo"), anchoColFijo_);
    b.insert(QStringLiteral("CamposSel"), camposSel_);
    b.insert(QStringLiteral("Campos"), s_.Campos);
    b.insert(QStringLiteral("OrdinalSel"), ordinalSel_);
    b.insert(QStringLiteral("Columnas"), columnas_);
    b.insert(QStringLiteral("OcultarOrdenar"), ocultarOrdenar_);
    b.insert(QStringLiteral("OrderBy"), s_.OrderBy);
    b.insert(QStringLiteral("OrdenSent"), ordenSent_);
    b.insert(QStringLiteral("FormatDate"), FormatDate());
    return b;
}

// --- life cycle --------------------------------------------------------------

void VlDbGrid::Inicializa()
{
    MsFlexGrid->Clear();
    setEnabled(false);
    txtEdit->clear();
    txtEdit->hide();
    ordenSent_ = 3;
}

void VlDbGrid::LoadVlDBGrid()
{
    if (!s_.Paginable()) {
        columnas_ = false;
        ocultarOrdenar_ = true;
    }
    s_.Equias();
    setEnabled(true);
    cmdColumnas_->setVisible(columnas_);
    for (QWidget* w : imgOrden_)
        w->setVisible(!ocultarOrdenar_);
    btnOrden_->setVisible(!ocultarOrdenar_);
    s_.sql += QLatin1Char(' ');
    mTotalRegistros_ = 0;
    paginaActual_ = 1;
    ultimaPagina_ = 0;
    mColumnaOrden_ = 0;
    s_.mFiltroBusqueda.clear();
    s_.mClausulaWhere.clear();
    s_.mColumnasFecha.clear();

    // the statement's fields, without reading its rows
    std::vector<CampoResultado> campos;
    {
        DB_Dll& db = baseDatos();
        AdoRecordset rs;
        const QString st = s_.EsProcedimiento()
                               ? s_.sql
                               : QStringLiteral("SELECT * FROM (") + SentenciaGrilla::SinOrdenFinal(s_.sql)
                                     + QStringLiteral(") AS Campos WHERE 1 = 0");
        db.AbrirRecordset(st, rs);
        for (int i = 0; rs.isOpen() && i < rs.fieldCount(); ++i)
            campos.push_back({rs.Fields(i).Name, rs.Fields(i).Type});
        db.CierraRecordset(rs);
    }
    s_.CargarCampos(campos, camposSel_, mCamposElegidos_);
    cboFiltroCampo_->clear();
    for (const QString& f : s_.filtros)
        cboFiltroCampo_->addItem(s_.Titulo(f));
    mCancelarCarga_ = false;
    if (cmdColumnas_->isVisibleTo(this))
        LeerCampos();
    ConfigurarFlexGridModern();
    CargarPaginas();
}

void VlDbGrid::Refrescar()
{
    s_.mFiltroBusqueda.clear();
    mTotalRegistros_ = 0;
    mCancelarCarga_ = false;
    CargarPaginas();
}

// The filter row keeps its design places while the captions fit them.  A
// caption the installed font draws wider than its place pushes the controls
// after it to the right, and the search box gives up width (down to a
// usable least) so that the buttons stay inside the frame.
void VlDbGrid::acomodaFiltros()
{
    if (!lblRegistros_ || botonesFiltro_.empty())
        return;
    const int anchoEtiqueta = lblRegistros_->fontMetrics().horizontalAdvance(lblRegistros_->text());
    lblRegistros_->setGeometry(0, px(225), std::max(px(1230), anchoEtiqueta + 2), px(225));
    const int xCombo = std::max(px(885), anchoEtiqueta + 4);
    // "5000" whole beside the drop-down arrow.
    const int anchoRegistros =
        cboRegistros_->fontMetrics().horizontalAdvance(QStringLiteral("50000")) + px(330);
    cboRegistros_->setGeometry(xCombo, px(165), std::max(px(735), anchoRegistros), px(315));
    const int xBuscar = std::max(px(2280), cboRegistros_->geometry().right() + px(150));
    int anchoBuscar = px(2505);
    // The tool bar's buttons are as wide as their captions with a small
    // margin (the style's own margins would push the last one off the row).
    const auto anchoBoton = [](QToolButton* b) {
        const int texto = b->fontMetrics().horizontalAdvance(b->text()) + 10
                          + (b->popupMode() == QToolButton::MenuButtonPopup ? 16 : 0);
        return std::min(b->sizeHint().width() + 4, texto);
    };
    int anchoBotones = 0;
    for (QToolButton* b : botonesFiltro_)
        anchoBotones += anchoBoton(b) + 4;
    int anchoCampo = px(1530);   // its list opens wide enough for the longest field
    int sobra = xBuscar + anchoBuscar + px(300) + anchoCampo + px(85) + anchoBotones - frmFiltros_->width() + 2;
    // Room is taken first from the search box down to its prompt, then from
    // the field box down to "Todos", then from the search box again.
    const auto recorta = [&sobra](int& ancho, int minimo) {
        const int quita = std::clamp(ancho - minimo, 0, std::max(sobra, 0));
        ancho -= quita;
        sobra -= quita;
    };
    recorta(anchoBuscar, txtBuscar_->fontMetrics().horizontalAdvance(kPlaceholder) + 6);
    recorta(anchoCampo, cboFiltroCampo_->fontMetrics().horizontalAdvance(QStringLiteral("Todos")) + px(330));
    recorta(anchoBuscar, px(1200));
    txtBuscar_->setGeometry(xBuscar, px(120), anchoBuscar, px(400));
    cboFiltroCampo_->setGeometry(txtBuscar_->geometry().right() + 1 + px(300), px(165), anchoCampo, px(315));
    int x = cboFiltroCampo_->geometry().right() + 1 + px(85);
    for (QToolButton* b : botonesFiltro_) {
        const int ancho = anchoBoton(b);
        b->setGeometry(x, px(120), ancho, px(330));
        x += ancho + 4;
    }
    cmdCancel_->move(x + px(100), px(160));
}

void VlDbGrid::resizeEvent(QResizeEvent* e)
{
    QWidget::resizeEvent(e);
    const int sb = statusBar_->sizeHint().height();
    statusBar_->setGeometry(0, height() - sb, width(), sb);
    if (alignCommandBar_ >= 0 && alignCommandBar_ <= 4) {
        MsFlexGrid->resize(width() - px(100), height() - px(1600) - sb);
        if (alignCommandBar_ == 1)
            MsFlexGrid->move(MsFlexGrid->x(), frmComandos_->height());
    }
    if (alignFilterBar_ >= 0 && alignFilterBar_ <= 4) {
        MsFlexGrid->resize(width() - px(100), height() - px(1600) - sb);
        if (alignFilterBar_ == 2)
            frmFiltros_->move(frmFiltros_->x(), MsFlexGrid->height() + px(600));
        frmFiltros_->resize(MsFlexGrid->width(), frmFiltros_->height());
    }
    frmComandos_->setGeometry(frmComandos_->x(), MsFlexGrid->y() + MsFlexGrid->height() + px(100),
                              MsFlexGrid->width(), frmComandos_->height());
    acomodaFiltros();
    picMsg_->setGeometry(cmdCancel_->x() + cmdCancel_->width() + px(80), cmdCancel_->y(),
                         std::max(0, frmFiltros_->width() - (cmdCancel_->x() + cmdCancel_->width() + px(120))),
                         cmdCancel_->height());
    pbar_->setGeometry(picMsg_->geometry());
}

// --- paging ------------------------------------------------------------------

void VlDbGrid::CargarPaginas()
{
    pbar_->setValue(30);
    pbar_->show();
    cmdCancel_->show();
    picMsg_->hide();
    QCoreApplication::processEvents();
    if (mCancelarCarga_)
        return;
    DB_Dll& db = baseDatos();
    if (mTotalRegistros_ == 0) {
        s_.OlvidarPaginas();   // the rows are read afresh
        QApplication::setOverrideCursor(Qt::WaitCursor);
        mSentenciaActual_ = s_.mFiltroBusqueda.isEmpty() ? s_.sql : s_.Filtrada();
        const bool sin = db.SinMensajes;
        const bool ok = paso(QStringLiteral("CargarPaginas"), [&] { mTotalRegistros_ = s_.Contar(db); });
        db.SinMensajes = sin;
        QApplication::restoreOverrideCursor();
        if (!ok) {
            pbar_->hide();
            cmdCancel_->hide();
            return;
        }
    }
    pbar_->setValue(70);
    const int paginas = SentenciaGrilla::Paginas(mTotalRegistros_, s_.PageSize);
    mSinRecarga_ = true;
    {
        const QSignalBlocker b(cboPagSelect_);
        cboPagSelect_->clear();
        for (int q = 1; q <= paginas; ++q)
            cboPagSelect_->addItem(QString::number(q));
    }
    pbar_->setValue(90);
    if (paginas < paginaActual_)
        paginaActual_ = paginas;
    ultimaPagina_ = paginas;
    MostrarPagina();
    mSinRecarga_ = false;
    pbar_->setValue(100);
    CargarGrid();
    cmdCancel_->hide();
    pbar_->hide();
}

void VlDbGrid::MostrarPagina()
{
    if (paginaActual_ <= 0)
        paginaActual_ = 1;
    if (ultimaPagina_ <= 0)
        ultimaPagina_ = 1;
    lblPaginas_->setText(QStringLiteral(" Página ") + QString::number(paginaActual_) + QStringLiteral(" de ")
                         + QString::number(ultimaPagina_));
    cboPagSelect_->setCurrentIndex(paginaActual_ - 1);
}

void VlDbGrid::alCambiarPagina(int indice)
{
    if (indice < 0)
        return;
    paginaActual_ = indice + 1;
    MostrarPagina();
    if (!mSinRecarga_)
        CargarGrid();
}

void VlDbGrid::CargarPagina(int cual)
{
    if (cual > ultimaPagina_)
        return;
    paginaActual_ = cual;
    MostrarPagina();
}

void VlDbGrid::Primero()
{
    if (paginaActual_ > 1) {
        paginaActual_ = 1;
        MostrarPagina();
    }
}

void VlDbGrid::Anterior()
{
    if (paginaActual_ > 1) {
        --paginaActual_;
        MostrarPagina();
    }
}

void VlDbGrid::Siguiente()
{
    if (paginaActual_ < ultimaPagina_) {
        ++paginaActual_;
        MostrarPagina();
    }
}

void VlDbGrid::Ultimo()
{
    if (paginaActual_ < ultimaPagina_) {
        paginaActual_ = ultimaPagina_;
        MostrarPagina();
    }
}

void VlDbGrid::AplicaTamanoPagina(const QString& texto)
{
    QString mensaje;
    s_.PageSize = GrillaLogica::TamanoPagina(texto, &mensaje);
    if (!mensaje.isEmpty())
        operador().msgBox(mensaje, Msg::Information, kAviso);
    mCancelarCarga_ = false;
    CargarPaginas();
    MsFlexGrid->setFocus();
}

void VlDbGrid::FijaPageSize(const QString& valor)
{
    const int v = int(Vb::Val(valor));
    if (v >= 1)
        s_.PageSize = v;
}

// --- one page ----------------------------------------------------------------

bool VlDbGrid::abrePagina(AdoRecordset& rs)
{
    DB_Dll& db = baseDatos();
    const EstiloPagina estilo = SentenciaGrilla::EstiloDe(db);
    // the list with "|" between columns (a decimal type keeps its comma
    // as a stand-in until the statement is sent)
    QString lista;
    if (!camposSel_.isEmpty()) {
        lista = camposSel_;
        lista.replace(QLatin1Char(','), QLatin1Char('|'));
    } else {
        lista = s_.Campos;
        lista.replace(QStringLiteral("Decimal(10,2)"), QString::fromUtf8("Decimal(14\u00E22)"), CI);
        lista.replace(QLatin1Char(','), QLatin1Char('|'));
    }
    // a page cut on the server as a derived table names its columns by
    // their aliases; the TOP/NOT IN form reads the table itself
    if (estilo != EstiloPagina::OffsetFetch)
        lista = GrillaLogica::ExpandirAlias(lista, s_);
    if (lista.trimmed().isEmpty())
        lista = QStringLiteral("*");

    const bool sin = db.SinMensajes;
    db.SinMensajes = true;
    db.gCnn().Errors().clear();
    s_.AbrirPagina(db, paginaActual_, lista, rs);
    if (!rs.isOpen() && !db.gCnn().Errors().empty() && db.gCnn().Errors().front().nativeError == 207) {
        // a saved or chosen column the statement no longer has: all columns
        db.gCnn().Errors().clear();
        s_.AbrirPagina(db, paginaActual_, QStringLiteral("*"), rs);
    }
    db.SinMensajes = sin;
    if (rs.isOpen())
        return true;
    AdoError e;
    if (!db.gCnn().Errors().empty())
        e = db.gCnn().Errors().front();
    ModGlobal::TratamientoError(e.number ? e.number : 5,
                                e.description.isEmpty() ? QStringLiteral("No se pudo leer la página.") : e.description,
                                QStringLiteral("CargarGrid"), 16, QStringLiteral("CargarGrid"));
    return false;
}

void VlDbGrid::CargarGrid()
{
    if (cargando_)
        return;
    cargando_ = true;
    pbar_->setValue(10);
    DB_Dll& db = baseDatos();
    // the order
    mColumnaOrden_ = MsFlexGrid->Col();
    const QString titulo = MsFlexGrid->TextMatrix(0, mColumnaOrden_).trimmed();
    if (!((ordenSent_ == 1 || ordenSent_ == 2) && (titulo.isEmpty() || mColumnaOrden_ == 0))) {
        const QString k = SentenciaGrilla::EstiloDe(db) == EstiloPagina::OffsetFetch
                              ? QLatin1Char('[') + titulo + QLatin1Char(']')
                              : s_.EquiCampo(QLatin1Char('[') + titulo + QLatin1Char(']'), false);
        s_.OrderBy = GrillaLogica::ArmarOrden(s_.OrderBy, s_.sql, ordenSent_, order_, k);
    }
    statusBar_->showMessage(QStringLiteral(" Orden: ") + s_.OrderBy);
    pbar_->setValue(30);
    s_.ArmarClausulaWhere();

    AdoRecordset rs;
    if (!abrePagina(rs)) {
        // the previous page stays
        pbar_->setValue(0);
        cargando_ = false;
        return;
    }
    pbar_->setValue(60);
    const int nc = rs.fieldCount();
    std::vector<QStringList> filas;
    filas.reserve(size_t(std::max(0L, rs.RecordCount())) + 2);
    QStringList cab;
    cab << QString();
    for (int i = 0; i < nc; ++i)
        cab << s_.Titulo(rs.Fields(i).Name);
    filas.push_back(cab);
    // Amounts show in the regional form with the configured decimals.
    std::vector<char> importe(size_t(nc), 0);
    for (int i = 0; i < nc; ++i)
        importe[size_t(i)] = rs.Fields(i).Type == AdoType::Currency;
    GrillaLogica::TextosPagina texto(std::move(importe));
    // the key's column, for the next and previous pages
    int colClave = -1;
    {
        QString k = s_.Clave().trimmed();
        if (k.startsWith(QLatin1Char('[')) && k.endsWith(QLatin1Char(']')))
            k = k.mid(1, k.size() - 2);
        for (int i = 0; i < nc && colClave < 0; ++i)
            if (rs.Fields(i).Name.compare(k, Qt::CaseInsensitive) == 0)
                colClave = i;
    }
    QVariant primeraClave;
    QVariant ultimaClave;
    // the longest text of each column, measured as the page is read
    std::vector<int> largos(size_t(nc) + 1, 0);
    for (int i = 0; i < nc; ++i)
        largos[size_t(i) + 1] = largoSinBlancos(cab[i + 1]);
    // Every row's room at once: asked for one at a time between the page's
    // small texts, each would first make the allocator tidy its free lists.
    filas.resize(size_t(std::max(0L, rs.RecordCount())) + 1);
    for (size_t k = 1; k < filas.size(); ++k)
        filas[k].reserve(nc + 1);
    size_t leidas = 1;
    for (; !rs.EOF_(); rs.MoveNext(), ++leidas) {
        if (leidas == filas.size())
            filas.emplace_back();
        QStringList& f = filas[leidas];
        f << QString();
        for (int i = 0; i < nc; ++i) {
            const QVariant v = rs.valorDePaso(i);
            if (i == colClave) {
                ultimaClave = v;
                if (leidas == 1)
                    primeraClave = v;
            }
            f << texto(i, v);
            int& l = largos[size_t(i) + 1];
            l = std::max(l, largoSinBlancos(f.constLast()));
        }
    }
    filas.resize(leidas);
    if (filas.size() > 1 && colClave >= 0)
        s_.RecordarPagina(primeraClave, ultimaClave);
    else
        s_.OlvidarPaginas();
    if (filas.size() == 1) {
        // nothing found: the headings and one empty row; the search goes
        s_.mFiltroBusqueda.clear();
        mTotalRegistros_ = 0;
        filas.push_back(QStringList());
    }
    db.CierraRecordset(rs);
    const int colAnterior = std::min(mColumnaOrden_, nc);
    // fixed widths are kept from page to page; new columns have none to keep
    QStringList anteriores;
    for (int c = 0; c < MsFlexGrid->Cols(); ++c)
        anteriores << MsFlexGrid->TextMatrix(0, c);
    const bool columnasNuevas = anteriores != filas.front();
    std::vector<int> anchos;
    if (!columnasNuevas && anchoColFijo_)
        for (int c = 0; c < MsFlexGrid->Cols(); ++c)
            anchos.push_back(MsFlexGrid->ColWidth(c));
    MsFlexGrid->modelo().reemplazar(std::move(filas), nc + 1);
    for (size_t c = 0; c < anchos.size(); ++c)
        MsFlexGrid->setColWidth(int(c), anchos[c]);
    MsFlexGrid->setFixedRows(1);
    MsFlexGrid->setFixedCols(1);
    MsFlexGrid->setRow(1);
    MsFlexGrid->setCol(colAnterior);
    pbar_->setValue(70);
    if (!anchoColFijo_ || columnasNuevas)
        fijaAnchos(MsFlexGrid, largos);
    pbar_->setValue(90);
    ActualizarControles();
    AsignarOrdinal();
    mCancelarCarga_ = false;
    cargando_ = false;
    Q_EMIT PaginaCargada(paginaActual_);
    pbar_->setValue(0);
}

int VlDbGrid::anchoTexto(int letras) const
{
    return QFontMetrics(MsFlexGrid->font()).horizontalAdvance(QString(std::max(0, letras), QLatin1Char('X'))) * 15;
}

void VlDbGrid::AjustarColumnas()
{
    // by the texts as shown: the blanks that pad a stored code take no room
    // (read row by row, as the page is kept)
    const FlexGridModel& m = MsFlexGrid->modelo();
    std::vector<int> largos(size_t(std::max(0, MsFlexGrid->Cols())), 0);
    for (int r = 0; r < MsFlexGrid->Rows(); ++r)
        for (int c = 1; c < MsFlexGrid->Cols(); ++c)
            largos[size_t(c)] = std::max(largos[size_t(c)], largoSinBlancos(m.textoRef(r, c)));
    fijaAnchos(MsFlexGrid, largos);
}

void VlDbGrid::ActualizarControles()
{
    if (cboRegistros_->currentText().isEmpty() && s_.PageSize == 0) {
        mSinRecarga_ = true;
        cboRegistros_->setCurrentIndex(0);
        mSinRecarga_ = false;
    } else {
        cboRegistros_->setEditText(QString::number(s_.PageSize));
    }
    if (cboFiltroCampo_->currentText().isEmpty() && cboFiltroCampo_->count() > 0)
        cboFiltroCampo_->setCurrentIndex(0);
    if (mColumnaOrden_ < MsFlexGrid->Cols() && (ordenSent_ == 1 || ordenSent_ == 2)) {
        FlexGridModel::Estilo e = MsFlexGrid->modelo().estilo(0, mColumnaOrden_);
        e.backColor = ordenSent_ == 1 ? kAsc : kDesc;
        MsFlexGrid->modelo().setEstilo(0, mColumnaOrden_, e);
    }
    for (int c = 0; c < MsFlexGrid->Cols(); ++c)
        if (MsFlexGrid->ColWidth(c) == 0)
            MsFlexGrid->setColWidth(c, anchoTexto(2 * int(MsFlexGrid->TextMatrix(0, c).size())));
}

void VlDbGrid::AsignarOrdinal()
{
    GrillaLogica::Totales t;
    t.camposTotalizar = pCamposTotalizar;
    t.colorIntercalado = pColorIntercalado;
    t.paginaActual = paginaActual_;
    t.pageSize = s_.PageSize;
    t.colorFilaPar = colorBoton();
    t.totalFinal = gTotalFinal;
    t.camposSum = gCamposSum;
    t.operacion = gOperacion;
    t.columnaTotalF = gColumnaTotalF;
    t.leyendaTot = gLeyendaTot;
    t.colorTot = gColorTot;
    t.pintarFila = gPintarFila;
    // one notice for the whole page instead of one per cell
    MsFlexGrid->modelo().silencioso = true;
    const int filas = GrillaLogica::AsignarOrdinal(MsFlexGrid->modelo(), t);
    MsFlexGrid->modelo().silencioso = false;
    MsFlexGrid->modelo().avisaCambios();
    gOperacion = t.operacion;
    gColumnaTotalF = t.columnaTotalF;
    gLeyendaTot = t.leyendaTot;
    gColorTot = t.colorTot;
    const qlonglong n = filas + qlonglong(paginaActual_ - 1) * s_.PageSize;
    MsFlexGrid->setColWidth(0, anchoTexto(int(QString::number(n).size()) + 1));
    if (MsFlexGrid->Row() == 0 && MsFlexGrid->Rows() > 1)
        MsFlexGrid->setRow(1);
    if (MsFlexGrid->Row() == 1)
        MsFlexGrid->scrollToTop();
    if (isVisible())
        MsFlexGrid->setFocus();
    lblTotalReg_->setText(QStringLiteral("Total Reg: ") + QString::number(MsFlexGrid->Rows() - 1));
}

void VlDbGrid::ConfigurarFlexGridModern()
{
    // set once: a second style sheet would polish the grid again for nothing
    const QFont f(QStringLiteral("Segoe UI"), 9);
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
    if (filas->minimumSectionSize() != px(300))
        filas->setMinimumSectionSize(px(300));
    if (filas->defaultSectionSize() != px(300))
        filas->setDefaultSectionSize(px(300));
    MsFlexGrid->setFixedRows(1);
    // dragging keeps the selection on the current cell
    MsFlexGrid->setSelectionMode(QAbstractItemView::SingleSelection);
}

QString VlDbGrid::ValorColumna(const QString& titulo) const
{
    const int c = GrillaLogica::IndexColGrid(titulo, MsFlexGrid->modelo());
    return c < MsFlexGrid->Cols() ? ValorCelda(c) : QString();
}

QString VlDbGrid::ValorCelda(int col) const { return MsFlexGrid->TextMatrix(MsFlexGrid->Row(), col); }
int VlDbGrid::FilaActual() const { return MsFlexGrid->Row(); }
int VlDbGrid::ColumnaActual() const { return MsFlexGrid->Col(); }

// --- search and sort ---------------------------------------------------------

void VlDbGrid::placeholder()
{
    txtBuscar_->setText(kPlaceholder);
    QPalette p = txtBuscar_->palette();
    p.setColor(QPalette::Text, QColor(2, 0, 0));
    txtBuscar_->setPalette(p);
}

bool VlDbGrid::esPlaceholder() const { return txtBuscar_->text() == kPlaceholder; }

void VlDbGrid::Buscar()
{
    QString texto = esPlaceholder() ? QString() : txtBuscar_->text().trimmed();
    if (texto.isEmpty()) {
        const auto r = operador().inputBox(
            QStringLiteral("Campo seleccionado: ") + cboFiltroCampo_->currentText() + QLatin1Char('\n')
                + QStringLiteral("Ingrese el texto que desea buscar para el campo seleccionado: "),
            QString(), QString());
        texto = r ? r->trimmed() : QString();
    }
    const QString campo = cboFiltroCampo_->currentText();
    if (s_.Find == 1) {
        if (!texto.isEmpty()) {
            FlexGridModel& m = MsFlexGrid->modelo();
            int desde = 1, hasta = m.columnCount() - 1;
            if (campo.compare(QLatin1String("Todos"), CI) != 0) {
                const int c = GrillaLogica::IndexColGrid(campo, m);
                if (c >= m.columnCount() || c == 0) {
                    placeholder();
                    return;
                }
                desde = hasta = c;
            }
            for (int r = 1; r < m.rowCount(); ++r)
                for (int c = desde; c <= hasta; ++c)
                    if (m.texto(r, c).contains(texto, CI)) {
                        FlexGridModel::Estilo e = m.estilo(r, c);
                        e.backColor = kResaltado;
                        m.setEstilo(r, c, e);
                    }
        }
        placeholder();
        return;
    }
    if (!texto.isEmpty()) {
        QStringList titulos;
        for (int c = 1; c < MsFlexGrid->Cols(); ++c)
            titulos << MsFlexGrid->TextMatrix(0, c);
        const GrillaLogica::Busqueda b =
            GrillaLogica::CondicionBusqueda(texto, campo, cboFiltroCampo_->currentIndex(), titulos, s_);
        if (b.fechaInvalida) {
            operador().msgBox(QStringLiteral("Debe Ingresar un Formato de Fecha Válido."), Msg::Information, kAviso);
            placeholder();
            return;
        }
        if (!b.condicion.isEmpty())
            s_.mFiltroBusqueda += (s_.mFiltroBusqueda.trimmed().isEmpty() ? QString() : QStringLiteral(" and "))
                                  + b.condicion;
    }
    mTotalRegistros_ = 0;
    mCancelarCarga_ = false;
    CargarPaginas();
    placeholder();
}

void VlDbGrid::Ordenar(int sentido)
{
    ordenSent_ = sentido;
    CargarGrid();
}

// --- events ------------------------------------------------------------------

void VlDbGrid::enterCell()
{
    if (pPintaFilaSel) {
        const int r = MsFlexGrid->Row(), c = MsFlexGrid->Col();
        FlexGridModel::Estilo e = MsFlexGrid->modelo().estilo(r, c);
        e.backColor = kCian;
        e.bold = true;
        MsFlexGrid->modelo().setEstilo(r, c, e);
        celdaPintada_[0] = r;
        celdaPintada_[1] = c;
    }
    Q_EMIT MsFlexGridEnterCell();
}

void VlDbGrid::leaveCell()
{
    const int r = celdaPintada_[0] >= 0 ? celdaPintada_[0] : MsFlexGrid->Row();
    const int c = celdaPintada_[1] >= 0 ? celdaPintada_[1] : MsFlexGrid->Col();
    FlexGridModel::Estilo e = MsFlexGrid->modelo().estilo(r, c);
    e.backColor = kBlanco;
    e.bold = false;
    MsFlexGrid->modelo().setEstilo(r, c, e);
    celdaPintada_[0] = celdaPintada_[1] = -1;
}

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
        pulsacionesBorde_[0] = 0;
        if (MsFlexGrid->Row() == ultimaFila) {
            if (++pulsacionesBorde_[1] >= 2) {
                pulsacionesBorde_[1] = 0;
                Siguiente();
            }
        }
        break;
    case 38:   // Up
        pulsacionesBorde_[1] = 0;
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

bool VlDbGrid::eventFilter(QObject* o, QEvent* e)
{
    const QEvent::Type t = e->type();
    if (o == MsFlexGrid || o == MsFlexGrid->viewport()) {
        switch (t) {
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = Teclas::codigoTecla(k);
            const int shift = Teclas::estadoShift(k->modifiers());
            teclaGrilla(code, shift);
            if (code == 0)
                return true;
            if (int ascii = Teclas::caracterTecla(k); ascii != 0) {
                Q_EMIT MSFlexGridKeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
            if (code == 33 || code == 34)
                return true;   // the page moved
            break;
        }
        case QEvent::KeyRelease: {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = Teclas::codigoTecla(k);
            int shift = Teclas::estadoShift(k->modifiers());
            Q_EMIT MSFlexGridKeyUp(code, shift);
            break;
        }
        case QEvent::FocusIn:
            if (o == MsFlexGrid)
                Q_EMIT MsFlexGridGotFocus();
            break;
        case QEvent::FocusOut:
            if (o == MsFlexGrid)
                Q_EMIT MsFlexGridLostFocus();
            break;
        case QEvent::MouseButtonPress: {
            auto* m = static_cast<QMouseEvent*>(e);
            int b = int(m->buttons() & 7);
            int s = Teclas::estadoShift(m->modifiers());
            float x = float(m->position().x() * 15), y = float(m->position().y() * 15);
            Q_EMIT MSFlexGridMouseDown(b, s, x, y);
            break;
        }
        case QEvent::MouseButtonRelease:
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
        case QEvent::KeyPress: {
            auto* k = static_cast<QKeyEvent*>(e);
            int code = Teclas::codigoTecla(k);
            int shift = Teclas::estadoShift(k->modifiers());
            Q_EMIT txtEditKeyDown(code, shift);
            if (code == 0)
                return true;
            if (!k->text().isEmpty()) {
                int ascii = Teclas::caracterTecla(k);
                Q_EMIT txtEditKeyPress(ascii);
                if (ascii == 0)
                    return true;
            }
            break;
        }
        case QEvent::FocusIn: {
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
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            AplicaTamanoPagina(cboRegistros_->currentText());
            return true;
        }
        const QString tx = k->text();
        if (!tx.isEmpty() && !(tx.size() == 1 && tx[0].isDigit()))
            return true;   // only digits
        if (k->key() == Qt::Key_Backspace)
            return true;
    }
    return QWidget::eventFilter(o, e);
}

// --- column choice -----------------------------------------------------------

QString VlDbGrid::claveFormulario() const
{
    return GrillaLogica::FormularioGuardado(Programa::nombreEjecutable(), ModUtilVelBar::LineaComandos());
}

QString VlDbGrid::nombreGrilla() const
{
    return pOnlyObjectName.isEmpty() ? QStringLiteral("@VLDBGRID") : pOnlyObjectName;
}

namespace {
QString condicionGuardada(const QString& form, const QString& usuario, const QString& nombre)
{
    return QStringLiteral(" WHERE FORMULARIO = ") + DB_Dll::Comillas(Utilidades::AlineaIzquierda(form, 100))
           + QStringLiteral(" AND USUARIO= ") + DB_Dll::Comillas(Utilidades::AlineaIzquierda(usuario, 50))
           + QStringLiteral(" and Nombre = ") + DB_Dll::Comillas(Utilidades::AlineaIzquierda(nombre, 50))
           + QStringLiteral(" and TIPOOBJETO = '@VlDbGrid'");
}
}  // namespace

void VlDbGrid::LeerCampos()
{
    DB_Dll& db = baseDatos();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIG_FORM")
                          + condicionGuardada(claveFormulario(), db.gUsuario, nombreGrilla()),
                      rs);
    if (rs.isOpen() && !rs.EOF_())
        camposSel_ = GrillaLogica::CamposDeValor(Utilidades::ValorCampoTexto(rs.value(QStringLiteral("valor"))));
    db.CierraRecordset(rs);
}

void VlDbGrid::GrabaCampos()
{
    DB_Dll& db = baseDatos();
    const QString form = Utilidades::AlineaIzquierda(claveFormulario(), 100);
    const QString usuario = Utilidades::AlineaIzquierda(db.gUsuario, 50);
    const QString tipo = Utilidades::AlineaIzquierda(QStringLiteral("@VlDbGrid"), 50);
    const QString nombre = Utilidades::AlineaIzquierda(nombreGrilla(), 50);
    const QString prop = Utilidades::AlineaIzquierda(QStringLiteral("CamposSel"), 50);
    const QStringList sentencias{
        QStringLiteral("DELETE TA_CONFIG_FORM") + condicionGuardada(claveFormulario(), db.gUsuario, nombreGrilla()),
        QStringLiteral("INSERT INTO TA_CONFIG_FORM (FORMULARIO,USUARIO,TIPOOBJETO,NOMBRE,PROPIEDAD,DATAFIELD,VALOR) "
                       "VALUES (")
            + QStringList{DB_Dll::Comillas(form), DB_Dll::Comillas(usuario), DB_Dll::Comillas(tipo),
                          DB_Dll::Comillas(nombre), DB_Dll::Comillas(prop), DB_Dll::Comillas(tipo),
                          DB_Dll::Comillas(GrillaLogica::ValorGuardado(camposSel_))}
                  .join(QLatin1Char(','))
            + QLatin1Char(')')};
    // both or neither
    EjecutaTodoONada(db, sentencias, true);
}

void VlDbGrid::cmdColumnas_Click()
{
    SeleccionColumnas sel;
    // every column, the key last: the chooser takes the last entry as the key
    QString g = s_.mListaCampos;
    g.replace(QStringLiteral(", "), QStringLiteral("|")).replace(QLatin1Char(','), QLatin1Char('|'));
    const QString clave = s_.Clave();
    QStringList entradas;
    for (const QString& e : g.split(QLatin1Char('|'), Qt::SkipEmptyParts)) {
        QString limpia = e;
        limpia.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (limpia.trimmed().compare(clave, CI) != 0)
            entradas << e.trimmed();
    }
    entradas << clave;
    sel.gCampos = entradas.join(QLatin1Char('|')) + QLatin1Char('|');
    sel.gOrdinalSel = ordinalSel_;
    sel.gCamposSel = mCamposElegidos_;
    bool aplicado = false;
    if (selector_) {
        aplicado = selector_(sel);
    } else {
        ModalRequest req{QStringLiteral("FrmCampos"), {}};
        aplicado = operador().runModal(req, [&](ModalRequest&) {
                       FrmCampos f(sel, this);
                       return f.exec();
                   }) == QDialog::Accepted;
    }
    if (!aplicado || sel.Cancelar)
        return;
    camposSel_.clear();
    mCamposElegidos_.clear();
    QString lista = sel.gCamposSel.isEmpty() ? QStringLiteral("*") : sel.gCamposSel;
    lista = GrillaLogica::ExpandirAlias(lista, s_);
    DB_Dll& db = baseDatos();
    AdoRecordset rs;
    db.AbrirRecordset(QStringLiteral("SELECT * FROM (SELECT ") + lista + QStringLiteral(" FROM ") + s_.TablaFrom()
                          + QStringLiteral(") AS Prueba WHERE 1 = 0"),
                      rs);
    const QString fmt = s_.FormatDate;
    for (int i = 0; rs.isOpen() && i + 1 < rs.fieldCount(); ++i) {
        const QString n = rs.Fields(i).Name;
        if (rs.Fields(i).Type == AdoType::DBTimeStamp) {
            mCamposElegidos_ += (mCamposElegidos_.isEmpty() ? QString() : QStringLiteral(",")) + QLatin1Char('[') + n
                                + QLatin1Char(']');
            camposSel_ += (camposSel_.isEmpty() ? QStringLiteral(" CONVERT(NVARCHAR,[")
                                                : QStringLiteral(", CONVERT(NVARCHAR,["))
                          + n + QStringLiteral("],") + fmt + QStringLiteral(") AS [") + n + QLatin1Char(']');
        } else {
            const QString c = QLatin1Char('[') + n + QLatin1Char(']');
            mCamposElegidos_ += (mCamposElegidos_.isEmpty() ? QString() : QStringLiteral(", ")) + c;
            camposSel_ += (camposSel_.isEmpty() ? QString() : QStringLiteral(", ")) + c;
        }
    }
    db.CierraRecordset(rs);
    camposSel_ += (camposSel_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    mCamposElegidos_ += (mCamposElegidos_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    ordinalSel_ = sel.gOrdinalSel;
    s_.Campos = sel.gCamposOrden;
    // the column lists and the search fields from the new choice
    std::vector<CampoResultado> campos;
    {
        AdoRecordset r2;
        db.AbrirRecordset(QStringLiteral("SELECT * FROM (") + SentenciaGrilla::SinOrdenFinal(s_.sql)
                              + QStringLiteral(") AS Campos WHERE 1 = 0"),
                          r2);
        for (int i = 0; r2.isOpen() && i < r2.fieldCount(); ++i)
            campos.push_back({r2.Fields(i).Name, r2.Fields(i).Type});
        db.CierraRecordset(r2);
    }
    const QString campos_ = s_.Campos;
    s_.CargarCampos(campos, camposSel_, mCamposElegidos_);
    s_.Campos = campos_;
    cboFiltroCampo_->clear();
    for (const QString& f : s_.filtros)
        cboFiltroCampo_->addItem(s_.Titulo(f));
    if (cmdColumnas_->isVisibleTo(this))
        GrabaCampos();
    ordenSent_ = 0;
    CargarGrid();
}

// --- export ------------------------------------------------------------------

void VlDbGrid::ExportarExcel()
{
    QString st = mSentenciaActual_.isEmpty() ? s_.sql : mSentenciaActual_;
    const QString propio = ModGlobal::Cfg(QStringLiteral("EXPORTAEXCELGRILLA")).trimmed();
    bool conPropio = false;
    for (const QString& n : propio.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        if (n.trimmed().compare(Programa::nombreEjecutable(), CI) == 0)
            conPropio = true;
    if (conPropio)
        ExportarExcelPorRsOSCX(st, true, QString(), QString(), QString());
    else
        ModExportarExcel::ExportarExcelPorRS(st, true, QString(), QString(), QString(), nullptr, 0, QString());
}

void VlDbGrid::ExportarExcelPorRsOSCX(QString& sql, bool Preview, const QString& ElTitulo, const QString& ElTitulo1,
                                      const QString& ElNombre, const QString& CamposTotaliza)
{
    QElapsedTimer reloj;
    ExportacionGrilla::Avance avance;
    avance.inicio = [this, &reloj] {
        cmdCancel_->show();
        pbar_->hide();
        picMsg_->show();
        reloj.start();
    };
    // the progress and the window events at most every 50 ms: a repaint per
    // cell would cost more than the cell
    double ultimo = -1;
    avance.progreso = [this, &reloj, &ultimo](double p, const QString& t) {
        if (ultimo >= 0 && reloj.elapsed() < 50 && !mCancelarCarga_)
            return;
        ultimo = p;
        ProgressBar(picMsg_, p, 255, t);
    };
    avance.cancelado = [this, &reloj] {
        if (reloj.elapsed() >= 50) {
            QCoreApplication::processEvents();
            reloj.restart();
        }
        return mCancelarCarga_;
    };
    const auto r = ExportacionGrilla::Exporta(baseDatos(), sql, Preview, ElTitulo, ElTitulo1, ElNombre,
                                              CamposTotaliza, avance, nullptr,
                                              [this](const QString& n) { return s_.Titulo(n); });
    // a cancelled export leaves its last state in sight
    if (r != ExportacionGrilla::Resultado::Cancelada)
        picMsg_->hide();
    cmdCancel_->hide();
    mCancelarCarga_ = false;
}

void VlDbGrid::ProgressBar(CuadroImagen* picture, double porcentaje, long color, const QString& texto)
{
    if (picture && picture->width() > 0 && picture->height() > 0)
        ModGlobal::DibujaProgreso(picture, porcentaje, color, texto);
}

// --- adapters ----------------------------------------------------------------

int VlDbGrid::Columnas() const { return MsFlexGrid->Cols(); }
int VlDbGrid::AnchoColumna(int columna) const { return MsFlexGrid->ColWidth(columna); }
void VlDbGrid::FijaAnchoColumna(int columna, int twips) { MsFlexGrid->setColWidth(columna, twips); }
int VlDbGrid::Rows() const { return MsFlexGrid->Rows(); }
int VlDbGrid::Cols() const { return MsFlexGrid->Cols(); }
int VlDbGrid::ColWidth(int col) const { return MsFlexGrid->ColWidth(col); }
QString VlDbGrid::TextMatrix(int row, int col) const { return MsFlexGrid->TextMatrix(row, col); }
