// The window's controls: the command bar on top, the filters, the command
// area and the templates in one band under it, the grid below, the notices
// under the grid and the status bar at the bottom.  The hidden panels (the
// price lists to include, the purchase-unit equivalence) lie over the grid.
#include "sheet/frm_planillaedt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/vldbgrid.h"
#include "controls/toolbar/utilvel.h"
#include "platform/busqueda.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "ui/barraestado.h"

using namespace Qt::StringLiterals;

namespace {

// An index below zero leaves the control without one. Controls that share a name, such as the
// filter boxes called "txtFields", are told apart by this index.
void nombra(QWidget* w, const QString& nombre, int indice = -1)
{
    w->setObjectName(nombre);
    if (indice >= 0)
        Controles::setIndex(w, indice);
}

// The filter boxes: index, field, look-up table, maximum length, caption.
struct Filtro {
    // The slot of the box in txtFields and lblFiltro. It must be unique, as a repeated one would
    // overwrite the earlier pointer.
    int indice;
    // CampoValida hands this name to ValidacionPlanilla to choose the rule, and nombreFiltro pairs
    // the ranges by its "Desde" or "Hasta" ending.
    const char* dataField;
    const char* tag;
    // Zero sets no limit and leaves the line edit's own default.
    int largo;
    const char* titulo;
};
// The order here says nothing about the place on screen, which kSitio decides. The slots do not
// follow the order of a range either: TipoHasta is 8 and TipoDesde 9, FamiliaHasta 10 and
// FamiliaDesde 11.
const Filtro kFiltros[] = {
    {0, "CodigoDesde", "Tarmeno", 0, "Código Desde"},
    {1, "CodigoHasta", "tarmeno", 0, "Hasta"},
    {2, "ProveedorDesde", "vt_proveedores", 0, "Proveedor Desde"},
    {3, "ProveedorHasta", "vt_proveedores", 0, "Hasta"},
    {4, "RubroDesde", "v_ta_rubros", 0, "Rubro Desde"},
    {5, "RubroHasta", "v_ta_rubros", 0, "Hasta"},
    {6, "DEPOSITO", "V_Ta_deposito", 4, "Dep.:"},
    {7, "Descripcion", "tarmenodes", 0, "Descripción"},
    {8, "TipoHasta", "V_TA_TipoArticulo", 0, "Hasta"},
    {9, "TipoDesde", "V_TA_TipoArticulo", 0, "Marca Desde"},
    {10, "FamiliaHasta", "V_TA_Familias", 0, "Hasta"},
    {11, "FamiliaDesde", "V_TA_Familias", 0, "Familia Desde"},
    {12, "IDUNIDAD", "v_ta_unidad", 4, "Ud Vta"},
    {13, "ud_cpra", "v_ta_unidad", 4, "Ud Cpra"},
    {14, "FechaAlta", "FECHA", 10, "Fecha Alta"},
};

// A filter's name for the operator: its caption, a "Hasta" with the
// subject of its "Desde" ("Proveedor Hasta").
QString nombreFiltro(const Filtro& f)
{
    // The colon belongs to the label and not to the name: "Dep.:" becomes "Dep.".
    const QString titulo = QString::fromUtf8(f.titulo).remove(u':').trimmed();
    const QString campo = QString::fromUtf8(f.dataField);
    if (titulo != u"Hasta"_s || !campo.endsWith(u"Hasta"_s))
        return titulo;
    // "Hasta" has five letters, so "TipoHasta" gives "TipoDesde". That entry's caption is "Marca
    // Desde", and the result is "Marca Hasta": the subject comes from the caption, not from the
    // field name.
    const QString desde = campo.chopped(5) + u"Desde"_s;
    for (const Filtro& d : kFiltros)
        if (desde.compare(QString::fromUtf8(d.dataField), Qt::CaseInsensitive) == 0)
            return QString::fromUtf8(d.titulo).replace(u"Desde"_s, u"Hasta"_s).trimmed();
    // A "Hasta" field without its "Desde" in the table keeps the bare caption.
    return titulo;
}

QPushButton* boton(QWidget* padre, const QString& nombre, const QString& texto, const QString& tip = {})
{
    auto* b = new QPushButton(texto, padre);
    nombra(b, nombre);
    if (!tip.isEmpty())
        b->setToolTip(tip);
    // Enter belongs to the boxes and the grid: no button is the window's default.
    b->setAutoDefault(false);
    return b;
}

}  // namespace

// Builds the controls and connects none of these buttons: ConectaHerramientas and ConectaVentanas
// use the pointers set here, so they have to run afterwards. ArmaFiltros must come before
// ArmaPaneles, which takes over two of its boxes. The controls have the window or one of its
// frames as parent, and Qt deletes them with it.
void Frm_PlanillaEdt::ArmaVentana()
{
    setObjectName(u"Frm_PlanillaEdt"_s);
    setWindowTitle(u"Planilla Edición de Articulos"_s);
    // The screen's room, as maximised (where no window manager maximises).
    if (const QScreen* pantalla = QGuiApplication::primaryScreen())
        setGeometry(pantalla->availableGeometry());
    else
        resize(1280, 900);

    UtilVel1 = new UtilVel(this);
    nombra(UtilVel1, u"UtilVel1"_s);
    UtilVel1->LoadDefaultItems();
    // Visibility is set by name once the default items are loaded. An item named in neither list
    // keeps the state LoadDefaultItems gave it.
    for (const char* t : {"PLANILLA", "CLIENTE", "PEDIDO", "REMITO", "CAJERO", "CAJA", "UNIDADNEGOCIO", "IMPORTAR",
                          "PROCESARIA", "PANTALLA", "IMPRESORA", "COMPARTIR", "AJUSTES"})
        UtilVel1->SetItemVisible(QString::fromLatin1(t), false);
    for (const char* t : {"NUEVO", "BORRAR", "REPORTE", "CONSULTAR", "CANCELAR", "GRABAR", "CERRAR"})
        UtilVel1->SetItemVisible(QString::fromLatin1(t), true);
    UtilVel1->setItemHeight(600);
    UtilVel1->setIconSize(630);
    UtilVel1->setIconPx(42);
    UtilVel1->setNormalBackColor(0x2A2A2A);
    UtilVel1->setActiveBackColor(0x3B3B3B);
    UtilVel1->setActiveBarColor(0xCCCCCC);

    ArmaFiltros();
    ArmaComandos();

    BusquedaCodigo1 = new BusquedaCodigo(this);
    nombra(BusquedaCodigo1, u"BusquedaCodigo1"_s);
    BusquedaCodigo1->hide();

    VlDbGrid1 = new VlDbGrid(this);
    nombra(VlDbGrid1, u"VlDbGrid1"_s);
    VlDbGrid1->setPrimaryKey(u"ID"_s);
    // LeeCodigosPagina asks for the codes 500 keys at a time, so a page of 4000 different keys
    // costs it eight statements. A larger page raises that number.
    VlDbGrid1->setPageSize(4000);
    VlDbGrid1->setFormatDate(103);

    LblUsuario = new QLabel(u"."_s, this);
    nombra(LblUsuario, u"LblUsuario"_s);
    LblUsuario->setStyleSheet(u"QLabel { color: red; font-weight: bold; }"_s);
    LblAviso = new QLabel(
        u"CONFIGURACIÓN RETAIL ACTIVA : El precio de venta solo podra editarlo desde la lista de precios."_s, this);
    nombra(LblAviso, u"LblAviso"_s);
    LblAviso->setStyleSheet(u"QLabel { color: rgb(192,0,0); font-weight: bold; }"_s);
    LblAviso->hide();
    LBLAVISOIVA = new QLabel(u"LOS PRECIOS DE VENTA INCLUYEN EL IVA"_s, this);
    nombra(LBLAVISOIVA, u"LBLAVISOIVA"_s);
    LBLAVISOIVA->setStyleSheet(u"QLabel { color: rgb(0,0,160); font-weight: bold; }"_s);
    LBLAVISOIVA->hide();
    Label2 = new QLabel(u"Recuerde: La información se graba al pulsar Enter en cada campo."_s, this);
    nombra(Label2, u"Label2"_s);

    // Qt stacks a new sibling above the earlier ones, so panels created after VlDbGrid1 lie over
    // it.
    ArmaPaneles();

    sbStatusBar = new BarraEstado(this);
    nombra(sbStatusBar, u"sbStatusBar"_s);
    for (const QString& clave : {u"VERSION"_s, u"SERVER"_s, u"BASEDEDATOS"_s, u"USUARIO"_s, u"CAJA"_s, u"MENSAJE"_s})
        sbStatusBar->AgregaPanel(clave);

    PicRegla = new QFrame(this);
    nombra(PicRegla, u"PicRegla"_s);
    PicRegla->setStyleSheet(u"QFrame { background: rgb(255,128,0); }"_s);
    PicRegla->hide();
}

// Works in two passes: the boxes are created from kFiltros, then those that belong to the band are
// placed from kSitio. A new filter needs an entry in both tables, and room for its slot in
// txtFields and lblFiltro.
void Frm_PlanillaEdt::ArmaFiltros()
{
    Frame2 = new QGroupBox(u"Filtros"_s, this);
    nombra(Frame2, u"Frame2"_s);
    auto* g = new QGridLayout(Frame2);
    g->setContentsMargins(4, 4, 4, 4);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(3);
    for (const Filtro& f : kFiltros) {
        // The two unit boxes, 12 and 13, start without a parent because they belong to the
        // equivalence panel. Nothing owns them until ArmaPaneles moves them there.
        auto* t = new QLineEdit(f.indice == 12 || f.indice == 13 ? nullptr : Frame2);
        nombra(t, u"txtFields"_s, f.indice);
        Controles::setDataField(t, QString::fromUtf8(f.dataField));
        Controles::setTag(t, QString::fromUtf8(f.tag));
        if (f.largo > 0)
            t->setMaxLength(f.largo);
        txtFields[f.indice] = t;
        // The boxes without a parent get no label, so kSitio must not name 12 or 13: the loop
        // below would use a label that was not created.
        if (t->parent())
            lblFiltro[f.indice] = new QLabel(QString::fromUtf8(f.titulo), Frame2);
        // The full name is needed because several captions are just "Hasta": slot 8 is announced
        // as "Filtro Marca Hasta".
        Busqueda::VigilaCaja(t, u"Filtro "_s + nombreFiltro(f));
    }
    // Where each box goes: row, column of its caption.
    const struct {
        // ancho is the number of grid columns the box spans, not counting its caption. Slot 7 has
        // its caption in column 4 and its box over columns 5 to 7.
        int indice, fila, columna, ancho;
    } kSitio[] = {
        {0, 0, 0, 1}, {1, 0, 2, 1}, {7, 0, 4, 3},
        {2, 1, 0, 1}, {3, 1, 2, 1}, {4, 1, 4, 1}, {5, 1, 6, 1},
        {9, 2, 0, 1}, {8, 2, 2, 1}, {11, 2, 4, 1}, {10, 2, 6, 1},
        {6, 3, 0, 1}, {14, 3, 2, 1},
    };
    for (const auto& s : kSitio) {
        g->addWidget(lblFiltro[s.indice], s.fila, s.columna);
        g->addWidget(txtFields[s.indice], s.fila, s.columna + 1, 1, s.ancho);
        // Together with the maximums below, the deposit box (slot 6) stays between 45 and 60
        // pixels and the date box (slot 14) between 80 and 90. The others may grow.
        txtFields[s.indice]->setMinimumWidth(s.indice == 6 ? 45 : s.indice == 14 ? 80 : 60);
    }
    txtFields[6]->setMaximumWidth(60);
    txtFields[14]->setMaximumWidth(90);

    chkActivos = new QCheckBox(u"Incluir Bajas"_s, Frame2);
    nombra(chkActivos, u"chkActivos"_s);
    g->addWidget(chkActivos, 3, 4, 1, 1);
    frmOptStock = new QFrame(Frame2);
    nombra(frmOptStock, u"frmOptStock"_s);
    auto* o = new QVBoxLayout(frmOptStock);
    o->setContentsMargins(0, 0, 0, 0);
    o->setSpacing(0);
    // Check boxes do not exclude each other in Qt. The click handlers untick the other one, and
    // since setChecked does not emit clicked, they do not call each other in turn. Both may be
    // off.
    chkMuestraStock = new QCheckBox(u"&Muestra Stock"_s, frmOptStock);
    nombra(chkMuestraStock, u"chkMuestraStock"_s);
    chkStockMinimo = new QCheckBox(u"&Solo artículos con Stock en punto de pedido."_s, frmOptStock);
    nombra(chkStockMinimo, u"chkStockMinimo"_s);
    o->addWidget(chkMuestraStock);
    o->addWidget(chkStockMinimo);
    // Spans rows 3 and 4 and columns 5 to 7, ending at the same column as the widest rows above.
    g->addWidget(frmOptStock, 3, 5, 2, 3);
}

void Frm_PlanillaEdt::ArmaComandos()
{
    Frame1 = new QFrame(this);
    nombra(Frame1, u"Frame1"_s);
    auto* g = new QGridLayout(Frame1);
    g->setContentsMargins(4, 6, 4, 4);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(4);
    CmdCargar = boton(Frame1, u"CmdCargar"_s, u"&Ejecutar"_s, u"Cargar los Articulos en la Planilla"_s);
    QFont negrita = CmdCargar->font();
    negrita.setBold(true);
    CmdCargar->setFont(negrita);
    CmdCompletar = boton(Frame1, u"CmdCompletar"_s, u"Completar"_s);
    CmdExcel = boton(Frame1, u"CmdExcel"_s, u"E&xportar"_s);
    cmdEditar = boton(Frame1, u"cmdEditar"_s, u"Modificar Precio"_s, u"[F12]  Modificar Precios"_s);
    cmdArticulos = boton(Frame1, u"cmdArticulos"_s, u"Modificar Articulo"_s, u"[F11] Modificar Artículos"_s);
    cmdPublicar = boton(Frame1, u"cmdPublicar"_s, u"Publicar Lista"_s);
    CmdPreciosVenta = boton(Frame1, u"CmdPreciosVenta"_s, u"[Enter] Precios de Venta"_s);
    CmdPreciosVenta->hide();
    cmdAumento = boton(Frame1, u"cmdAumento"_s, u"Aumentar %  o  MarkUP"_s);
    // This text must stay equal to kIncluir in the price-list code, which compares it to decide
    // between showing and hiding the panel.
    cmdIncluirListas = boton(Frame1, u"cmdIncluirListas"_s, u"Incluir Listas de Precios >>"_s);
    cmdVerBorrador = boton(Frame1, u"cmdVerBorrador"_s, u"&Ver Borrador"_s);
    cmdVerBorrador->hide();
    ChkAbajo = new QCheckBox(u"ENTER avanza a &Próxima Columna"_s, Frame1);
    nombra(ChkAbajo, u"ChkAbajo"_s);
    ChkUdCompra = new QCheckBox(u"Cambiar Equivalencia "_s, Frame1);
    nombra(ChkUdCompra, u"ChkUdCompra"_s);

    // Two columns; the draft mode's buttons take the places of those it hides.
    g->addWidget(CmdCargar, 0, 0);
    g->addWidget(CmdCompletar, 0, 1);
    // Shares its cell with CmdCompletar, as CmdPreciosVenta does with cmdArticulos. The layout
    // gives both the same rectangle, so whoever shows one has to hide the other or they overlap.
    g->addWidget(cmdVerBorrador, 0, 1);
    g->addWidget(CmdExcel, 1, 0);
    g->addWidget(cmdPublicar, 1, 1);
    g->addWidget(cmdEditar, 2, 0);
    g->addWidget(cmdArticulos, 2, 1);
    g->addWidget(CmdPreciosVenta, 2, 1);
    g->addWidget(cmdAumento, 3, 0);
    g->addWidget(cmdIncluirListas, 3, 1);
    g->addWidget(ChkAbajo, 4, 0);
    g->addWidget(ChkUdCompra, 4, 1);
    // The empty row takes the spare height and keeps the buttons together at the top.
    g->setRowStretch(5, 1);

    FrmPlantillas = new QGroupBox(u"PLANTILLAS"_s, this);
    nombra(FrmPlantillas, u"FrmPlantillas"_s);
    auto* p = new QGridLayout(FrmPlantillas);
    p->setContentsMargins(6, 4, 6, 4);
    CboPlantilla = new QComboBox(FrmPlantillas);
    nombra(CboPlantilla, u"CboPlantilla"_s);
    // Editable so that the name of a new template can be typed: AplicarPlantilla works with the
    // box's current text, whether chosen or written.
    CboPlantilla->setEditable(true);
    CboPlantilla->setMinimumWidth(150);
    p->addWidget(CboPlantilla, 0, 0, 1, 2);
    // These captions are also the commands: CmdPlantilla_Click passes the button's text to
    // AplicarPlantilla. Changing a word here changes the command that is sent.
    const char* const kPlantilla[] = {"Nueva", "Grabar", "Eliminar", "Aplicar"};
    for (int i = 0; i < 4; ++i) {
        CmdPlantilla[i] = boton(FrmPlantillas, u"CmdPlantilla"_s, QString::fromLatin1(kPlantilla[i]));
        Controles::setIndex(CmdPlantilla[i], i);
        // Two per row under the combo box: i = 2 gives row 2, column 0, so "Eliminar" stands below
        // "Nueva".
        p->addWidget(CmdPlantilla[i], 1 + i / 2, i % 2);
    }
    p->setRowStretch(3, 1);
}

void Frm_PlanillaEdt::ArmaPaneles()
{
    frmIncluirListas = new QFrame(this);
    nombra(frmIncluirListas, u"frmIncluirListas"_s);
    frmIncluirListas->setFrameShape(QFrame::Box);
    auto* l = new QVBoxLayout(frmIncluirListas);
    l->setContentsMargins(2, 2, 2, 2);
    // AgregaListas takes the lists from the top-level items, reading both the tick and the name in
    // column 0. Items nested under another would be passed over.
    lstListas = new QTreeWidget(frmIncluirListas);
    nombra(lstListas, u"lstListas"_s);
    lstListas->setHeaderLabels({u"Lista"_s});
    lstListas->setRootIsDecorated(false);
    l->addWidget(lstListas);
    frmIncluirListas->hide();

    FrmUdCpra = new QGroupBox(
        u"Ingrese  la cantidad equivalente para compras  ///// Ud Vta //// Ud Cpra //// Cantidad ///"_s, this);
    nombra(FrmUdCpra, u"FrmUdCpra"_s);
    auto* u = new QHBoxLayout(FrmUdCpra);
    u->setContentsMargins(6, 4, 6, 4);
    lblart = new QLabel(FrmUdCpra);
    nombra(lblart, u"lblart"_s);
    txtUdCompra = new QLineEdit(FrmUdCpra);
    nombra(txtUdCompra, u"txtUdCompra"_s);
    // Both boxes come from ArmaFiltros without a parent. From here the panel owns them, though
    // they are still reached through txtFields.
    for (QLineEdit* t : {txtFields[12], txtFields[13]}) {
        t->setParent(FrmUdCpra);
        t->setMaximumWidth(60);
    }
    // The label takes the spare width. The three boxes have no captions of their own, so their
    // order has to follow the panel's title: sale unit, purchase unit, quantity.
    u->addWidget(lblart, 1);
    u->addWidget(txtFields[12]);
    u->addWidget(txtFields[13]);
    u->addWidget(txtUdCompra);
    FrmUdCpra->hide();
}
