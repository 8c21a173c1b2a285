// The card's tab "Listas ": the purchase lists and the sale lists that hold
// the item, each row with its tick, cost, class prices and currency; a
// ticked row asks its prices; the frame that puts the item into a
// supplier's purchase list.  The ticks are stored with the item's save.
#include <QComboBox>
#include <QFrame>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "data/modglobal_db.h"
#include "item/grabacionarticulo.h"
#include "itemcard/frmtarmeno.h"
#include "itemcard/preciosficha.h"
#include "itemwindow/nuevalistacompras.h"
#include "itemwindow/vistalistas.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "replication/modgruposemp.h"
#include "sheet/priceeditor/frmprecioslp.h"
#include "ui/barraestado.h"

using namespace Qt::StringLiterals;

ListasPrecios::Formato frmTarmeno::formatoListas() const
{
    return {perfil().listasConCosto, perfil().listasConCosto, perfil().separadorProveedor};
}

void frmTarmeno::ArmaNuevaLista()
{
    lbldescprov = new QLabel(u"..."_s, frmNLCFrame);
    lbldescprov->setObjectName(u"lbldescprov"_s);
    cmbNLCMoneda = new QComboBox(frmNLCFrame);
    cmbNLCMoneda->setObjectName(u"cmbNLCMoneda"_s);
    cmbNLCMoneda->setEditable(false);
    lblMensajeError = new QLabel(u"..."_s, frmNLCFrame);
    lblMensajeError->setObjectName(u"lblMensajeError"_s);
    lblMensajeError->setAlignment(Qt::AlignCenter);
    cmdAltaNLC = new QPushButton(u"Crear"_s, frmNLCFrame);
    cmdAltaNLC->setObjectName(u"cmdAltaNLC"_s);
    cmdNLCCancelar = new QPushButton(u"Cancelar"_s, frmNLCFrame);
    cmdNLCCancelar->setObjectName(u"cmdNLCCancelar"_s);
    frmNLCFrame->setFrameShape(QFrame::Box);
    frmNLCFrame->setToolTip(u"Nueva Lista de Compras"_s);
    connect(cmdAltaNLC, &QPushButton::clicked, this, [this] { cmdAltaNLC_Click(); });
    connect(cmdNLCCancelar, &QPushButton::clicked, this, [this] { cmdNLCCancelar_Click(); });
}

void frmTarmeno::ArmaListas(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    v->setContentsMargins(2, 2, 2, 2);
    auto boton = [&](QPushButton*& b, const QString& nombre, const QString& texto, QHBoxLayout* fila) {
        b = new QPushButton(texto, pagina);
        b->setObjectName(nombre);
        fila->addWidget(b);
    };
    auto vista = [&](QTreeWidget*& l, const QString& nombre, const QString& titulo) {
        v->addWidget(new QLabel(titulo, pagina));
        l = new QTreeWidget(pagina);
        l->setObjectName(nombre);
        l->setRootIsDecorated(false);
        l->header()->setSectionsClickable(true);
        v->addWidget(l, 1);
        connect(l->header(), &QHeaderView::sectionClicked, this, [this, l](int c) { LvwColumnClick(l, c); });
        VistaListas::AlMarcar(l, this, mMarcandoListas, [this, l](QTreeWidgetItem* item) { LvwItemCheck(l, item); });
        InicializaLista(l);
    };
    vista(LvwCompras, u"LvwCompras"_s, u" Proveedores de este producto"_s);
    auto* fc = new QHBoxLayout;
    boton(cmdMarcarC, u"cmdMarcarC"_s, u"Macar Todo"_s, fc);
    boton(cmdDesMarcarC, u"cmdDesMarcarC"_s, u"DesMarcar Todo"_s, fc);
    boton(cmdNuevaListaCompras, u"cmdNuevaListaCompras"_s, u"Nueva"_s, fc);
    fc->addStretch(1);
    v->addLayout(fc);
    cmdDesMarcarC->hide();
    vista(LvwVentas, u"LvwVentas"_s, u"  Lista de Precios de Ventas"_s);
    auto* fv = new QHBoxLayout;
    boton(cmdMarcarV, u"cmdMarcarV"_s, u"Macar Todo"_s, fv);
    boton(cmdDesMarcarV, u"cmdDesMarcarV"_s, u"DesMarcar Todo"_s, fv);
    fv->addStretch(1);
    v->addLayout(fv);
    v->addWidget(frmNLCFrame);
    connect(cmdMarcarC, &QPushButton::clicked, this, [this] { MarcarLista(LvwCompras, true); });
    connect(cmdDesMarcarC, &QPushButton::clicked, this, [this] { MarcarLista(LvwCompras, false); });
    connect(cmdMarcarV, &QPushButton::clicked, this, [this] { MarcarLista(LvwVentas, true); });
    connect(cmdDesMarcarV, &QPushButton::clicked, this, [this] { MarcarLista(LvwVentas, false); });
    connect(cmdNuevaListaCompras, &QPushButton::clicked, this, [this] { cmdNuevaListaCompras_Click(); });
}

void frmTarmeno::InicializaLista(QTreeWidget* lista)
{
    VistaListas::Inicializa(lista, NOM_PCLASE, formatoListas());
}

void frmTarmeno::CargaListas()
{
    mIdArticuloLista = Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25);
    for (QTreeWidget* l : {LvwCompras, LvwVentas}) {
        InicializaLista(l);
        CargarListaPrecios(l);
    }
    mListasDe = mIdArticuloLista;
    mListasCargadas = true;
}

void frmTarmeno::CargarListaPrecios(QTreeWidget* lista)
{
    const QString articulo = Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25);
    const int decimales = int(mDecimales);
    if (lista == LvwCompras) {
        LlenaLista(lista, ListasPrecios::CargaCompras(ModGlobal::gDB(), articulo, decimales, formatoListas()));
        MarcarLista(lista, true);
    } else if (lista == LvwVentas) {
        mVentasMostradas =
            ListasPrecios::CargaVentas(ModGlobal::gDB(), articulo, decimales, formatoListas(), &mVentasCargadas);
        mVentasDerivadas = mVentasMostradas;
        LlenaLista(lista, mVentasMostradas);
    }
}

ListasPrecios::Filas frmTarmeno::FilasLista(const QTreeWidget* lista) const
{
    return VistaListas::Lee(lista, formatoListas());
}

void frmTarmeno::LlenaLista(QTreeWidget* lista, const ListasPrecios::Filas& filas)
{
    VistaListas::Llena(lista, filas, formatoListas(), mMarcandoListas);
}

EstadoPrecios::Estado frmTarmeno::EstadoDePrecios()
{
    EstadoPrecios::Estado estado(PreciosFicha::Reglas(campos(), *this));
    const QString venta = u"PRECIO"_s + mClaseVenta.trimmed();
    const auto mostrado = [this](const QString& columna) {
        return Utilidades::TextoACur(mMostrado.cajas.value(columna.toUpper()));
    };
    estado.muestra({mostrado(u"COSTO"_s), mostrado(venta), mostrado(u"UTILIDAD"_s)});
    estado.costo(Utilidades::TextoACur(textoCampo(u"Costo"_s)));
    // The sale price the boxes hold, however it came there (typed, or
    // from the cost and the mark-up by the card's own steps).
    if (const Currency precio = Utilidades::TextoACur(textoCampo(venta)); precio != estado.guardada().precio)
        estado.precioTecleado(precio);
    return estado;
}

void frmTarmeno::SiguenListasVenta()
{
    // Only the views loaded for the item shown.
    if (mGrabando || !mListasCargadas || !mMostrado.hay
        || mListasDe.compare(Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25), Qt::CaseInsensitive) != 0)
        return;
    bool ok = false;
    const int clase = mClaseVenta.trimmed().toInt(&ok);
    ListasPrecios::Filas filas = FilasLista(LvwVentas);
    if (ok && ListasPrecios::SiguenPrecioVenta(filas, mVentasMostradas, mVentasDerivadas, clase, EstadoDePrecios(),
                                               int(mDecimales), formatoListas()))
        LlenaLista(LvwVentas, filas);
}

bool frmTarmeno::ExisteEnList(QTreeWidget* lista, const QString& idLista, const QString& articulo, int& posicion)
{
    return VistaListas::ExisteEnList(lista, formatoListas(), mMarcandoListas, idLista, articulo, mIdArticuloLista,
                                     posicion);
}

// The item's exact class prices for a row of `lista` (the stored amounts
// behind boxes left as shown); in the sale view the sale class from a real
// price: the item's, else the item's in another ticked list, else the cost
// with the mark-up (empty when there is none).
std::array<QString, 8> frmTarmeno::PreciosParaLista(QTreeWidget* lista)
{
    std::array<QString, 8> precios = GrabacionArticulo::PreciosExactos(campos(), *this);
    bool ok = false;
    const int clase = mClaseVenta.trimmed().toInt(&ok);
    if (lista == LvwVentas && ok && clase >= 1 && clase <= 8) {
        const Currency costo = Utilidades::TextoACur(GrabacionArticulo::ImporteExacto(campos(), *this, u"Costo"_s));
        Currency desdeCosto;
        if (costo > Currency())
            desdeCosto = PreciosFicha::CalPorcUtilidad(campos(), *this, costo,
                                                       Utilidades::TextoACur(textoCampo(u"Utilidad"_s)), Currency(),
                                                       false, mMaestroArticuloConIva);
        precios[size_t(clase - 1)] = ListasPrecios::PrecioVentaInicial(FilasLista(lista), clase,
                                                                       precios[size_t(clase - 1)], desdeCosto,
                                                                       int(mDecimales));
    }
    return precios;
}

void frmTarmeno::MarcarLista(QTreeWidget* lista, bool marca)
{
    const std::array<QString, 8> precios = PreciosParaLista(lista);
    // A list that holds the item shows its row as loaded; a new one starts
    // from the item's cost too, as a list ticked alone does.
    if (lista == LvwVentas && marca)
        VistaListas::MarcaVentas(lista, formatoListas(), mMarcandoListas, mClaseVenta.trimmed().toInt(), precios,
                                 CmbMoneda->currentText(), GrabacionArticulo::ImporteExacto(campos(), *this, u"Costo"_s),
                                 &mVentasMostradas);
    else
        VistaListas::Marca(lista, formatoListas(), mMarcandoListas, marca, precios, CmbMoneda->currentText());
}

void frmTarmeno::LvwColumnClick(QTreeWidget* lista, int columna)
{
    VistaListas::Ordena(lista, lista == LvwCompras ? mOrdenCompras : mOrdenVentas, columna);
}

void frmTarmeno::LvwItemCheck(QTreeWidget* lista, QTreeWidgetItem* item)
{
    if (item->checkState(0) != Qt::Checked)
        return;
    // A list that does not hold the item yet starts from the item's cost,
    // prices and currency, its sale class from a real price: the dialog
    // shows them and can accept them.
    const std::array<QString, 8> precios = PreciosParaLista(lista);
    VistaListas::CompletaDesdeArticulo(item, formatoListas(), mMarcandoListas,
                                       GrabacionArticulo::ImporteExacto(campos(), *this, u"Costo"_s), precios,
                                       CmbMoneda->currentText(), int(mDecimales));
    FrmPreciosLP dialogo(this);
    QLineEdit* tasa = Txt(u"tasaiva"_s);
    dialogo.TasaIVAArt = Utilidades::TextoACur(tasa ? tasa->text() : QString());
    dialogo.frmTarmeno = {&campos(), CmbMoneda, NOM_PCLASE};
    dialogo.Lvw = lista;
    dialogo.Item = item;
    dialogo.lblTitulo->setText(u"Ingrese las clases de precios para la lista de precios "_s + item->text(1));
    dialogo.Mostrar();
}

// ---- the frame "Nueva Lista de Compras"

void frmTarmeno::cmdNuevaListaCompras_Click()
{
    NuevaListaCompras::AbreMarcoDe(*this);
}

void frmTarmeno::cmdAltaNLC_Click()
{
    NuevaListaCompras::CreaDesdeMarcoDe(*this, true);
}

void frmTarmeno::cmdNLCCancelar_Click()
{
    frmNLCFrame->hide();
}
