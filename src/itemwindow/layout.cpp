// The fixed window: every control, its container, caption and binding
// (the nested sub-tabs in layout_subtabs.cpp).
// Sizes given in twips are turned into pixels at 15 twips a pixel.
#include "itemwindow/frmtarmenosuper.h"

#include "itemwindow/layout_controles.h"

#include <algorithm>
#include <limits>

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QStyle>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "controls/grid/vldbgrid.h"
#include "platform/teclas.h"
#include "platform/busqueda.h"
#include "platform/controles.h"
#include "item/tablacampos.h"
#include "platform/flexgrid.h"
#include "ui/barraestado.h"

using namespace Qt::StringLiterals;
using TablaCampos::Campo;
using TablaCampos::Region;

using namespace Disposicion;

namespace {

// A note of several lines in a tight frame: the layout keeps room for the
// lines it asks for, in whatever print the window's style gives it.
class NotaEnLineas : public QLabel {
public:
    NotaEnLineas(const QString& texto, int lineas, QWidget* padre) : QLabel(texto, padre), lineas_(lineas)
    {
        setWordWrap(true);
    }
    QSize minimumSizeHint() const override
    {
        // QLabel's own hint is the starting point, so a caption that needs more height than the
        // lines asked for still gets it.
        QSize s = QLabel::minimumSizeHint();
        // With lineas_ at 2 and a line spacing of 15 pixels the height is at least 2 * 15 + 4 =
        // 34. The font is read at each call, so a later change of print is followed.
        s.setHeight(std::max(s.height(), lineas_ * fontMetrics().lineSpacing() + 4));
        return s;
    }

private:
    int lineas_;
};

}  // namespace

// A bound box from its row of the binding table.
QLineEdit* Disposicion::cajaDe(QWidget* padre, const Campo& c)
{
    auto* t = new QLineEdit(padre);
    nombra(t, c.arreglo, c.indice);
    Controles::setDataField(t, c.dataField);
    Controles::setTag(t, c.tag);
    // Zero or less means the row sets no limit, and the box keeps QLineEdit's default one.
    if (c.maxLength > 0)
        t->setMaxLength(c.maxLength);
    // diseno is a set of flags, each tested by itself, so one row can ask for a box that is both
    // locked and right aligned.
    if (c.diseno & TablaCampos::Bloqueado)
        t->setReadOnly(true);
    if (c.diseno & TablaCampos::Derecha)
        t->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    if (c.diseno & TablaCampos::Deshabilitado)
        t->setEnabled(false);
    // An explicit hide holds when the parent is shown, so the box stays out of sight after it is
    // moved into a tab page.
    if (c.diseno & TablaCampos::Oculto)
        t->hide();
    if (!c.toolTip.isEmpty())
        t->setToolTip(c.toolTip);
    if (!c.texto.isEmpty())
        t->setText(c.texto);
    // a box that looks its code up searches with what it is given
    if (!c.tag.isEmpty())
        Busqueda::VigilaCaja(t, QString(c.caption).remove(u':').trimmed());
    return t;
}

// The box stays a QLineEdit so that it fits in txtFields and is bound and read like the others,
// while a QPlainTextEdit laid over it does the showing and typing. The two texts are kept equal by
// the two connections below, one for each direction.
Disposicion::CajaNotas::CajaNotas(QWidget* padre) : QLineEdit(padre), area_(new QPlainTextEdit(this))
{
    // A notes column has no length of its own.
    setMaxLength(std::numeric_limits<int>::max());
    area_->setObjectName(u"areaNotas"_s);
    area_->setTabChangesFocus(true);
    area_->setLineWrapMode(QPlainTextEdit::NoWrap);
    area_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    area_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Focus given to the box, for instance by code that holds only txtFields, goes on to the
    // editor, which is where the typing happens.
    setFocusProxy(area_);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    // From the box to the editor, as when a record is loaded. Both widgets emit textChanged before
    // the setter returns, so copiando_ is what stops the echo.
    connect(this, &QLineEdit::textChanged, area_, [this](const QString& t) {
        if (copiando_)
            return;
        copiando_ = true;
        area_->setPlainText(t);
        copiando_ = false;
    });
    // From the editor to the box, at each keystroke. Without the guard the box's own signal would
    // call setPlainText on the editor being typed in, which puts its cursor back at the start and
    // drops its undo history.
    connect(area_, &QPlainTextEdit::textChanged, this, [this] {
        if (copiando_)
            return;
        copiando_ = true;
        setText(area_->toPlainText());
        copiando_ = false;
    });
}

// The editor goes first, telling nothing to a box half destroyed.
Disposicion::CajaNotas::~CajaNotas()
{
    disconnect(area_, nullptr, this, nullptr);
    // Left to the base classes, the editor would be deleted with the other children in QWidget's
    // destructor, after the QLineEdit part is gone.
    delete area_;
}

// Finds the box from its inner editor. The keyboard focus rests on the editor, so code that is
// handed the focused object needs this step to get back to the element of txtFields. An object of
// another kind, a null pointer, or a plain text editor that has some other parent gives null.
Disposicion::CajaNotas* Disposicion::CajaNotas::de(QObject* o)
{
    auto* a = qobject_cast<QPlainTextEdit*>(o);
    return a ? dynamic_cast<CajaNotas*>(a->parent()) : nullptr;
}

// Room for four lines, the horizontal scroll bar, which is always on, and 8 pixels of margin. With
// a line spacing of 15 and a bar of 17 that is 60 + 17 + 8 = 85 pixels.
QSize Disposicion::CajaNotas::sizeHint() const
{
    return {QLineEdit::sizeHint().width(), 4 * fontMetrics().lineSpacing() + area_->horizontalScrollBar()->sizeHint().height() + 8};
}

// The same sum with two lines: in the example above 30 + 17 + 8 = 55 pixels, below which the
// layout does not squeeze the box.
QSize Disposicion::CajaNotas::minimumSizeHint() const
{
    return {QLineEdit::minimumSizeHint().width(),
            2 * fontMetrics().lineSpacing() + area_->horizontalScrollBar()->sizeHint().height() + 8};
}

// The editor is in no layout, so it has to be stretched over the whole box by hand at each change
// of size.
void Disposicion::CajaNotas::resizeEvent(QResizeEvent* e)
{
    QLineEdit::resizeEvent(e);
    area_->setGeometry(rect());
}

// The focus colour given to the box is the editor's.
void Disposicion::CajaNotas::changeEvent(QEvent* e)
{
    QLineEdit::changeEvent(e);
    // A style sheet written for a QLineEdit selector would not match the editor, so the type name
    // is swapped: "QLineEdit { color: red }" reaches it as "QPlainTextEdit { color: red }". An
    // equal sheet is not set again, which spares a needless restyling.
    if (e->type() == QEvent::StyleChange) {
        QString hoja = styleSheet();
        hoja.replace(u"QLineEdit"_s, u"QPlainTextEdit"_s);
        if (area_->styleSheet() != hoja)
            area_->setStyleSheet(hoja);
    } else if (e->type() == QEvent::ReadOnlyChange) {
        // QLineEdit::setReadOnly sends this event, so locking the box also locks the editor that
        // covers it.
        area_->setReadOnly(isReadOnly());
    }
}

// The notes counterpart of cajaDe. It takes only the name, binding, tag and tool tip from the row;
// the row's maxLength, diseno and texto are not read, so setting them in the table changes nothing
// for a notes box.
QLineEdit* Disposicion::cajaNotasDe(QWidget* padre, const Campo& c)
{
    auto* t = new CajaNotas(padre);
    nombra(t, c.arreglo, c.indice);
    Controles::setDataField(t, c.dataField);
    Controles::setTag(t, c.tag);
    if (!c.toolTip.isEmpty())
        t->setToolTip(c.toolTip);
    return t;
}

QCheckBox* Disposicion::marcaDe(QWidget* padre, const Campo& c)
{
    auto* k = new QCheckBox(c.caption, padre);
    nombra(k, c.arreglo, c.indice);
    Controles::setDataField(k, c.dataField);
    return k;
}

QLabel* Disposicion::leyendaDe(QWidget* padre, const Campo& c)
{
    auto* l = new EtiquetaDescripcion(padre);
    nombra(l, c.arreglo, c.indice);
    Controles::setDataField(l, c.dataField);
    Controles::setTag(l, c.tag);
    l->setFrameShape(QFrame::Panel);
    l->setFrameShadow(QFrame::Sunken);
    // A long description takes the room left, never the code box's.
    l->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    return l;
}

// Gives a widget the name and, for an element of an array, the index it is known by. The elements
// of an array share one name, as the two LblInsumos captions 1 and 2 do, so the name alone does
// not tell them apart. Index 0 is a real element; a negative one means the widget belongs to no
// array, and no index is stored.
void Disposicion::nombra(QWidget* w, const QString& nombre, int indice)
{
    w->setObjectName(nombre);
    if (indice >= 0)
        Controles::setIndex(w, indice);
}

QLabel* Disposicion::etiqueta(QWidget* padre, const QString& texto)
{
    auto* l = new QLabel(texto, padre);
    return l;
}

// Builds the window in an order that later steps depend on: first the bound boxes, as children of
// the window, then the containers that take them in, and last the widgets that have to lie above
// the rest. Siblings are stacked in the order they are made, so moving a step can cover a control
// that is visible now.
void FrmTarmenoSuper::ArmaVentana()
{
    setObjectName(u"FrmTarmenoSuper"_s);
    setWindowTitle(u"Zulvera"_s);
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                   | Qt::CustomizeWindowHint);
    // 11985 by 10185 twips are 799 by 679 pixels. The width is final; the height is set again once
    // the status bar's need is known.
    setFixedSize(px(11985), px(10185));

    // Every array element is made first, from the binding tables, so that
    // the containers below only place them.
    // The notes box takes several lines.
    for (const Campo& c : TablaCampos::txtFields())
        txtFields[c.indice] = c.dataField == "Notas"_L1 ? cajaNotasDe(this, c) : cajaDe(this, c);
    txtFields[16]->setProperty("MultiLine", true);
    txtFields[33]->setProperty("MultiLine", true);
    for (const Campo& c : TablaCampos::chkFields())
        ChkFields[c.indice] = marcaDe(this, c);
    // Rows of any other array are passed over here. The table's last row is one that
    // ArmaTabsPrincipales reads for its check box.
    for (const Campo& c : TablaCampos::otrosCampos()) {
        if (c.arreglo == "TxtCoeficiente"_L1)
            TxtCoeficiente[c.indice] = cajaDe(this, c);
        else if (c.arreglo == "txtCoefEAN"_L1)
            txtCoefEAN[c.indice] = cajaDe(this, c);
        else if (c.arreglo == "TxtAux1"_L1)
            TxtAux1[c.indice] = cajaDe(this, c);
    }
    for (const Campo& c : TablaCampos::lblDesc())
        lblDesc[c.indice] = leyendaDe(this, c);
    for (const Campo& c : TablaCampos::lblLabels()) {
        // (the offer note of the price sub-tab: two lines beside its box)
        auto* l = c.indice == 1 ? new NotaEnLineas(c.caption, 2, this) : new QLabel(c.caption, this);
        nombra(l, c.arreglo, c.indice);
        if (!c.dataField.isEmpty())
            Controles::setDataField(l, c.dataField);
        lblLabels[c.indice] = l;
    }
    // ArmaPanelDerecho gives this caption 180 by 32 pixels above the barcode box, so a longer text
    // has to break into lines.
    lblLabels[30]->setWordWrap(true);

    // Command bar.
    UtilVel1 = new UtilVel(this);
    nombra(UtilVel1, u"UtilVel1"_s);
    // The bar starts 8 pixels left of the window's edge and is 625 wide, so it ends at 617, just
    // where the title begins (616).
    UtilVel1->setGeometry(px(-120), 0, px(9375), px(975));
    UtilVel1->LoadDefaultItems();
    UtilVel1->setNormalBackColor(0x2A2A2A);
    UtilVel1->setActiveBackColor(0x3B3B3B);
    UtilVel1->setActiveBarColor(0xCCCCCC);
    UtilVel1->setItemHeight(600);
    const QStringList visibles{u"NUEVO"_s, u"BORRAR"_s, u"REPORTE"_s, u"CONSULTAR"_s,
                               u"CANCELAR"_s, u"GRABAR"_s, u"CERRAR"_s};
    // The two lists have no key in common, so their order does not matter. An item named in
    // neither keeps the state LoadDefaultItems gave it.
    for (const char* t : {"PLANILLA", "CLIENTE", "PEDIDO", "REMITO", "CAJERO", "CAJA", "UNIDADNEGOCIO", "IMPORTAR",
                          "PROCESARIA", "PANTALLA", "IMPRESORA", "COMPARTIR", "AJUSTES"})
        UtilVel1->SetItemVisible(QString::fromLatin1(t), false);
    for (const QString& t : visibles)
        UtilVel1->SetItemVisible(t, true);

    lbltitulo = new QLabel(u"Actualizacion de articulos"_s, this);
    nombra(lbltitulo, u"lbltitulo"_s);
    QFont f = lbltitulo->font();
    f.setBold(true);
    f.setPointSize(12);
    lbltitulo->setFont(f);
    lbltitulo->setAlignment(Qt::AlignCenter);
    lbltitulo->setWordWrap(true);
    // Inside the window's right edge.
    lbltitulo->setGeometry(px(9240), px(20), std::min(px(2775), width() - px(9240) - 4), px(855));

    SSTab1 = new QTabWidget(this);
    nombra(SSTab1, u"SSTab1"_s);
    SSTab1->setGeometry(px(120), px(960), px(9135), px(5595));

    // The first call makes SSTab2, the nested tab control, so the sub-tabs come after it. The two
    // raise calls below must stay after ArmaPrecios: the price frame is made later than the
    // picture panel and would otherwise lie on top.
    ArmaTabsPrincipales();
    ArmaSubTabs();
    ArmaPanelDerecho();
    ArmaPrecios();
    // The sale lists' frame reaches under the picture panel's barcode box:
    // the box and its caption above it, so that a click reaches the box.
    lblLabels[30]->raise();
    txtCodigoBarra->raise();

    sbStatusBar = new BarraEstado(this);
    nombra(sbStatusBar, u"sbStatusBar"_s);
    // The bar is as tall as a line of its text needs: the window grows by
    // what the design's height lacks, so that no panel is cut at its foot.
    const int altoBarra = std::max(height() - px(9930), std::max(sbStatusBar->sizeHint().height(),
                                                                 sbStatusBar->fontMetrics().height() + 10));
    // The design leaves 679 - 662 = 17 pixels for the bar. If its text needs 26, altoBarra is 26
    // and the window becomes 688 high; the panels above keep their places, since the bar still
    // starts at 662.
    setFixedSize(width(), px(9930) + altoBarra);
    sbStatusBar->setGeometry(0, px(9930), width(), altoBarra);
    // The panels the common status bar routine fills, in their order (the
    // sixth is the date panel, without a key).
    for (const QString& clave : {u"VERSION"_s, u"SERVER"_s, u"BASEDEDATOS"_s, u"USUARIO"_s, u"CAJA"_s, QString(),
                                 u"MENSAJE"_s})
        sbStatusBar->AgregaPanel(clave);

    // This grid and the two search controls are made after the panels, so they lie above them when
    // shown. They start hidden.
    VlDbGrid1 = new VlDbGrid(this);
    nombra(VlDbGrid1, u"VlDbGrid1"_s);
    VlDbGrid1->move(px(9480), px(3480));
    VlDbGrid1->hide();

    BusquedaCodigo1 = new BusquedaCodigo(this);
    nombra(BusquedaCodigo1, u"BusquedaCodigo1"_s);
    BusquedaCodigo1->hide();
    BusquedaCodigo2 = new BusquedaCodigo(this);
    nombra(BusquedaCodigo2, u"BusquedaCodigo2"_s);
    BusquedaCodigo2->hide();

    // Buttons are never the default of the window: Enter belongs to the boxes.
    for (QPushButton* b : findChildren<QPushButton*>())
        b->setAutoDefault(false);
}

// Fills SSTab1 page by page. The boxes and captions already exist as children of the window;
// setting a new parent or adding them to a page's layout moves them there. The order of the addTab
// calls fixes the index of each tab.
void FrmTarmenoSuper::ArmaTabsPrincipales()
{
    // Buttons made here also go into botones, even the hidden ones. Several have no member of
    // their own, so the object name or that list is the way to reach them later.
    auto boton = [this](QWidget* padre, const QString& nombre, const QString& texto, const QString& tip = {}) {
        auto* b = new QPushButton(texto, padre);
        nombra(b, nombre);
        if (!tip.isEmpty())
            b->setToolTip(tip);
        botones.push_back(b);
        return b;
    };

    // 0 "&Datos Generales"
    auto* t0 = new QWidget;
    {
        auto* g = new QGridLayout(t0);
        g->setContentsMargins(4, 4, 4, 4);
        g->setVerticalSpacing(2);
        lblNombreArticulo = etiqueta(t0, u"Código Interno:"_s);
        nombra(lblNombreArticulo, u"lblNombreArticulo"_s);
        txtFields[0]->setParent(t0);
        // cajaDe sets this watch only for rows with a tag; the code box gets it here in any case,
        // under a fixed caption.
        Busqueda::VigilaCaja(txtFields[0], u"Código Interno"_s);
        txtFields[1]->setParent(t0);
        ChkLimpiar = new QCheckBox(u"&Mantener valores"_s, t0);
        nombra(ChkLimpiar, u"ChkLimpiar"_s);
        ChkLimpiar->setChecked(true);
        cmdlibre = boton(t0, u"cmdlibre"_s, u"1 &libre"_s, u"Buscar primero libre"_s);
        cmdBuscaHuecos = boton(t0, u"cmdBuscaHuecos"_s, u"> 10000"_s, u"Buscar primero libre mayor al 10000"_s);
        LblUsuario = etiqueta(t0, QString());
        nombra(LblUsuario, u"LblUsuario"_s);
        g->addWidget(lblNombreArticulo, 0, 0);
        g->addWidget(txtFields[0], 0, 1);
        g->addWidget(cmdlibre, 0, 2);
        g->addWidget(cmdBuscaHuecos, 0, 3);
        g->addWidget(ChkLimpiar, 0, 4);
        g->addWidget(LblUsuario, 0, 5);
        g->addWidget(txtFields[1], 1, 0, 1, 6);
        SSTab2 = new QTabWidget(t0);
        nombra(SSTab2, u"SSTab2"_s);
        g->addWidget(SSTab2, 2, 0, 1, 6);
        // The nested tabs take the spare height, and columns 1 and 5, the code box and the user
        // label, share the spare width, so the buttons between them keep their natural size.
        g->setRowStretch(2, 1);
        g->setColumnStretch(1, 1);
        g->setColumnStretch(5, 1);
    }
    // The page is made without a parent; addTab hands it to the tab control, which then owns it
    // and the boxes inside.
    SSTab1->addTab(t0, u"&Datos Generales"_s);

    // 1 "&Observaciones"
    auto* t1 = new QWidget;
    {
        auto* g = new QGridLayout(t1);
        LblArt = etiqueta(t1, u"NOTAS"_s);
        nombra(LblArt, u"LblArt"_s);
        auto* label2 = etiqueta(t1, u"Esta ubicación será utilizada para su imgen en la Web"_s);
        nombra(label2, u"Label2"_s);
        auto* label15 = etiqueta(t1, u"Procedencia / Mas datos"_s);
        nombra(label15, u"Label15"_s);
        g->addWidget(LblArt, 0, 0);
        g->addWidget(txtFields[16], 1, 0, 1, 2);
        txtFields[16]->setMinimumHeight(150);
        g->addWidget(label2, 2, 0);
        g->addWidget(txtFields[19], 2, 1);
        g->addWidget(label15, 3, 0);
        g->addWidget(txtFields[64], 3, 1);
        // Row 4 is empty. It takes the spare height, so that the rows above stay together at the
        // top.
        g->setRowStretch(4, 1);
    }
    SSTab1->addTab(t1, u"&Observaciones"_s);

    // 2 "Datos"
    auto* t2 = new QWidget;
    {
        auto* g = new QGridLayout(t2);
        auto* l2 = etiqueta(t2, u"Ficha de Movimientos"_s);
        nombra(l2, u"LblInsumos"_s, 2);
        auto* l1 = etiqueta(t2, u"Historial Cambios de Precios"_s);
        nombra(l1, u"LblInsumos"_s, 1);
        TxtDesde = new QLineEdit(t2);
        nombra(TxtDesde, u"TxtDesde"_s);
        CmdFicha = boton(t2, u"CmdFicha"_s, u"Cargar >>>"_s);
        CmdPreciosHis = boton(t2, u"CmdPreciosHis"_s, u"Cargar >>>"_s);
        MSFlexGrid3 = new FlexGrid(t2);
        nombra(MSFlexGrid3, u"MSFlexGrid3"_s);
        MSFlexGrid1 = new FlexGrid(t2);
        nombra(MSFlexGrid1, u"MSFlexGrid1"_s);
        g->addWidget(l2, 0, 0);
        g->addWidget(TxtDesde, 0, 1);
        g->addWidget(CmdFicha, 0, 2);
        g->addWidget(boton(t2, u"cmdExcelfh"_s, u"Excel"_s), 0, 3);
        g->addWidget(boton(t2, u"cmdVerComprobante"_s, u"Ver comprobante"_s), 0, 4);
        g->addWidget(MSFlexGrid3, 1, 0, 1, 5);
        g->addWidget(l1, 2, 0);
        g->addWidget(CmdPreciosHis, 2, 2);
        g->addWidget(boton(t2, u"cmdexcelprecios"_s, u"Excel"_s), 2, 3);
        g->addWidget(MSFlexGrid1, 3, 0, 1, 5);
    }
    SSTab1->addTab(t2, u"Datos"_s);

    // 3 "Listas"
    auto* t3 = new QWidget;
    {
        auto* g = new QGridLayout(t3);
        auto* l3 = etiqueta(t3, u" Proveedores de este producto"_s);
        nombra(l3, u"Label3"_s);
        auto* l4 = etiqueta(t3, u"Lista de Precios de Ventas"_s);
        nombra(l4, u"Label4"_s);
        LvwCompras = new QTreeWidget(t3);
        nombra(LvwCompras, u"LvwCompras"_s);
        LvwVentas = new QTreeWidget(t3);
        nombra(LvwVentas, u"LvwVentas"_s);
        for (QTreeWidget* l : {LvwCompras, LvwVentas}) {
            // These trees serve as flat lists: without the root decoration no room is kept for an
            // expander before each row.
            l->setRootIsDecorated(false);
            l->setHeaderLabels({});
        }
        g->addWidget(l3, 0, 0);
        g->addWidget(boton(t3, u"cmdNuevaListaCompras"_s, u"Nueva"_s), 0, 1);
        // These two are hidden and get no cell in the layout, but they exist under their names and
        // are listed in botones. The matching pair for the sales list, further down, is shown.
        boton(t3, u"cmdMarcarC"_s, u"Macar Todo"_s)->hide();
        boton(t3, u"cmdDesMarcarC"_s, u"DesMarcar Todo"_s)->hide();
        g->addWidget(LvwCompras, 1, 0, 1, 3);
        g->addWidget(l4, 2, 0);
        g->addWidget(boton(t3, u"cmdMarcarV"_s, u"Macar Todo"_s), 2, 1);
        g->addWidget(boton(t3, u"cmdDesMarcarV"_s, u"DesMarcar Todo"_s), 2, 2);
        g->addWidget(LvwVentas, 3, 0, 1, 3);
        LblMensajeLista = etiqueta(t3, u" Para ingresar los precios en la lista de venta, marque primero la lista, "
                                        "luego en la solapa Datos Generales, solapa Precios"_s);
        nombra(LblMensajeLista, u"LblMensajeLista"_s);
        LblMensajeLista->setWordWrap(true);
        g->addWidget(LblMensajeLista, 4, 0, 1, 3);
        // This entry panel is left out of the page's layout: it floats over the lists at a fixed
        // place, 353 by 225 pixels, and is made last so that it lies above them. Its background is
        // filled, or the lists would show through. It stays hidden until a new purchase list is
        // asked for.
        frmNLCFrame = new QFrame(t3);
        nombra(frmNLCFrame, u"frmNLCFrame"_s);
        auto* n = new QGridLayout(frmNLCFrame);
        frmNLCFrame->setFrameShape(QFrame::Box);
        frmNLCFrame->setAutoFillBackground(true);
        n->addWidget(etiqueta(frmNLCFrame, u"Nueva Lista de Compras"_s), 0, 0, 1, 2);
        n->addWidget(etiqueta(frmNLCFrame, u"Cuenta Proveedor"_s), 1, 0, 1, 2);
        for (int i = 67; i <= 69; ++i)
            txtFields[i]->setParent(frmNLCFrame);
        n->addWidget(txtFields[67], 2, 0);
        lbldescprov = etiqueta(frmNLCFrame, u"..."_s);
        nombra(lbldescprov, u"lbldescprov"_s);
        n->addWidget(lbldescprov, 2, 1);
        n->addWidget(etiqueta(frmNLCFrame, u"Código Articulo Proveedor"_s), 3, 0);
        n->addWidget(etiqueta(frmNLCFrame, u"Costo"_s), 3, 1);
        n->addWidget(txtFields[68], 4, 0);
        n->addWidget(txtFields[69], 4, 1);
        n->addWidget(etiqueta(frmNLCFrame, u"Moneda"_s), 5, 0, 1, 2);
        cmbNLCMoneda = new QComboBox(frmNLCFrame);
        nombra(cmbNLCMoneda, u"cmbNLCMoneda"_s);
        n->addWidget(cmbNLCMoneda, 6, 0, 1, 2);
        n->addWidget(boton(frmNLCFrame, u"cmdAltaNLC"_s, u"Crear"_s), 7, 0);
        n->addWidget(boton(frmNLCFrame, u"cmdNLCCancelar"_s, u"Cancelar"_s), 7, 1);
        lblMensajeError = etiqueta(frmNLCFrame, u"..."_s);
        nombra(lblMensajeError, u"lblMensajeError"_s);
        lblMensajeError->setAlignment(Qt::AlignCenter);
        lblMensajeError->setWordWrap(true);
        n->addWidget(lblMensajeError, 8, 0, 1, 2);
        frmNLCFrame->setGeometry(px(2500), px(400), px(5295), px(3375));
        frmNLCFrame->hide();
    }
    SSTab1->addTab(t3, u"Listas"_s);

    // 4 "&Insumos"
    auto* t4 = new QWidget;
    {
        auto* g = new QGridLayout(t4);
        MSFlexGrid2 = new FlexGrid(t4);
        nombra(MSFlexGrid2, u"MSFlexGrid2"_s);
        MSFlexGrid4 = new FlexGrid(t4);
        nombra(MSFlexGrid4, u"MSFlexGrid4"_s);
        // The titles stay in sight however far the rows scroll.
        MSFlexGrid2->setCongelaFijas(true);
        MSFlexGrid4->setCongelaFijas(true);
        // A cell editor is a child of its grid, so its position is counted from the grid's corner
        // and it disappears with the grid when another tab is chosen. The same holds for txtEdit3
        // here and txtEditV in ArmaPrecios.
        TxtEdit2 = new QLineEdit(MSFlexGrid2);
        nombra(TxtEdit2, u"TxtEdit2"_s);
        TxtEdit2->hide();
        Teclas::marcaEditorCelda(TxtEdit2);
        txtEdit3 = new QLineEdit(MSFlexGrid4);
        nombra(txtEdit3, u"txtEdit3"_s);
        txtEdit3->hide();
        Teclas::marcaEditorCelda(txtEdit3);
        lblTareas = etiqueta(t4, u"Tareas"_s);
        nombra(lblTareas, u"lblTareas"_s);
        // Taken by position: this row must stay the last of otrosCampos. A row added after it
        // would give the check box another caption and another column.
        const Campo& porc = TablaCampos::otrosCampos().back();
        ChkInsumosPorPorcentaje = new QCheckBox(porc.caption, t4);
        nombra(ChkInsumosPorPorcentaje, u"ChkInsumosPorPorcentaje"_s);
        Controles::setDataField(ChkInsumosPorPorcentaje, porc.dataField);
        ChkProduccion = new QCheckBox(u"Estos insumos dscuentan Stock solo por produccion"_s, t4);
        nombra(ChkProduccion, u"ChkProduccion"_s);
        chkCosto = new QCheckBox(u"Calcular Costo Automáticamente."_s, t4);
        nombra(chkCosto, u"chkCosto"_s);
        lblAcumPorcentaje = etiqueta(t4, QString());
        nombra(lblAcumPorcentaje, u"lblAcumPorcentaje"_s);
        lblCosto = etiqueta(t4, QString());
        nombra(lblCosto, u"lblCosto"_s);
        // Room for a cost of this length is kept while the label is still empty, so that smaller
        // figures do not shift the controls beside it.
        lblCosto->setMinimumWidth(lblCosto->fontMetrics().horizontalAdvance(u"999.999.999,99"_s));
        LblCostoTitulo = etiqueta(t4, u"Costo:"_s);
        nombra(LblCostoTitulo, u"LblCostoTitulo"_s);
        g->addWidget(ChkInsumosPorPorcentaje, 0, 0);
        // (under the supplies grid, where its caption has the width it needs)
        g->addWidget(ChkProduccion, 2, 1, 1, 3);
        g->addWidget(boton(t4, u"CmdCopiarInsumos"_s, u"Copiar de..."_s), 0, 3);
        g->addWidget(MSFlexGrid2, 1, 0, 1, 4);
        g->addWidget(lblAcumPorcentaje, 2, 0);
        g->addWidget(lblTareas, 3, 0);
        g->addWidget(MSFlexGrid4, 4, 0, 1, 4);
        g->addWidget(chkCosto, 5, 0);
        g->addWidget(LblCostoTitulo, 5, 1);
        g->addWidget(lblCosto, 5, 2);
        g->addWidget(boton(t4, u"CmdAplicarCostosInsumos"_s, u"Aplicar"_s), 5, 3);
        g->addWidget(lblLabels[20], 6, 0);
        lblLabels[20]->setParent(t4);
        txtFields[29]->setParent(t4);
        g->addWidget(txtFields[29], 6, 1);
    }
    SSTab1->addTab(t4, u"&Insumos"_s);

    // 5 "Otras": the insurance panel (seguro.cpp)
    auto* t5 = new QWidget;
    ArmaPanelSeguro(t5);
    SSTab1->addTab(t5, u"Otras"_s);

    // 6 "Planilla": the grid is laid over the tabs when it opens.
    SSTab1->addTab(new QWidget, u"Planilla"_s);
    // The 6 counts the tabs added above from 0. A tab inserted before this one moves the index,
    // here and wherever else the number is used.
    SSTab1->setTabVisible(6, true);
}

// PanelImagen makes its own widgets. The window's members are set to the same pointers, not to a
// second set, so a change made through either is seen by both. This must run before ArmaVentana
// raises txtCodigoBarra.
void FrmTarmenoSuper::ArmaPanelDerecho()
{
    panelImagen_ = new PanelImagen(this, *this);
    PicLogo = panelImagen_->PicLogo;
    imglogo = panelImagen_->imglogo;
    LblMensaje = panelImagen_->LblMensaje;
    txtCodigoBarra = panelImagen_->txtCodigoBarra;
    LblMensaje->move(px(9240), 0);
    PicLogo->setGeometry(px(9320), px(720), px(2655), px(2535));
    PicLogo->setFrameShape(QFrame::Box);
    imglogo->setGeometry(px(9120), px(720), px(2655), px(2535));
    // One button a row, as wide as the picture: two to a row cut their
    // captions ("Especificar Ubicación", "Copiar a otros articulos").
    int y = px(3300);
    for (QPushButton* b : panelImagen_->botones) {
        // Each button is 22 pixels high in steps of 24, which leaves a gap of 2: the first three
        // start at 220, 244 and 268.
        b->setGeometry(px(9320), y, px(2655), 22);
        botones.push_back(b);
        y += 24;
    }
    // The caption and the box follow the last button, so another button pushes both down by 24.
    // With seven buttons, for example, y ends at 388, the caption starts at 392 and the box runs
    // from 424 to 444, past 440 where the price frame begins.
    lblLabels[30]->setGeometry(px(9240), y + 4, px(2700), px(480));
    txtCodigoBarra->setGeometry(px(9600), y + 4 + px(480), px(2200), 20);
    btnBaseMaestra = new QPushButton(u"CARGA RAPIDA"_s, this);
    // The object name differs from the member's, so a search by name has to use CmdBaseMaestra.
    nombra(btnBaseMaestra, u"CmdBaseMaestra"_s);
    btnBaseMaestra->setToolTip(u"Busca base de datos de codigos de barra Maestra- Requiere conexion a internet"_s);
    btnBaseMaestra->move(px(8280), px(120));
    btnBaseMaestra->hide();
    botones.push_back(btnBaseMaestra);
}

void FrmTarmenoSuper::ArmaPrecios()
{
    FrmPrecios = new QFrame(this);
    nombra(FrmPrecios, u"FrmPrecios"_s);
    // The frame takes the full width of 799 pixels and starts at 440, 3 below the foot of the tabs
    // (64 + 373 = 437). It ends at 664, 2 pixels past the top of the status bar, which is made
    // later and so lies above it.
    FrmPrecios->setGeometry(0, px(6600), px(11985), px(3360));
    lblVentas = etiqueta(FrmPrecios, u"   Listas de Precios de Ventas"_s);
    nombra(lblVentas, u"lblVentas"_s);
    lblVentas->move(0, 0);
    MSFlexGrid6 = new FlexGrid(FrmPrecios);
    nombra(MSFlexGrid6, u"MSFlexGrid6"_s);
    // As wide as the tabs above it: the picture panel's barcode box at the
    // right stays in sight; the grid scrolls to its further columns.
    MSFlexGrid6->setGeometry(px(120), px(240), px(9090), px(2985));
    txtEditV = new QLineEdit(MSFlexGrid6);
    nombra(txtEditV, u"txtEditV"_s);
    txtEditV->hide();
    Teclas::marcaEditorCelda(txtEditV);
    auto* desagrupar = new QPushButton(FrmPrecios);
    nombra(desagrupar, u"cmdDesagrupar"_s);
    desagrupar->setToolTip(u"Desagrupar"_s);
    desagrupar->hide();
    botones.push_back(desagrupar);
    cmdDesagrupar = desagrupar;
    // The button has no caption, so the icon and the tool tip are what tell its use. It gets a
    // size of 20 by 16 pixels here but no position.
    desagrupar->setIcon(style()->standardIcon(QStyle::SP_ToolBarHorizontalExtensionButton));
    desagrupar->resize(px(300), px(240));
    LblPrecioInsert = etiqueta(FrmPrecios, u"0.00"_s);
    nombra(LblPrecioInsert, u"LblPrecioInsert"_s);
    LblPrecioInsert->hide();
    ArmaCompulsa();
    // Boxes 56 to 62 are never seen on the form but keep their bindings and texts. Hiding the
    // frame that holds them is enough, whatever the state of each box.
    FrmOcultos = new QFrame(FrmPrecios);
    nombra(FrmOcultos, u"Ocultos"_s);
    for (int i = 56; i <= 62; ++i)
        txtFields[i]->setParent(FrmOcultos);
    FrmOcultos->hide();
}
