// Tab "Listas": the supplier cost lists and the sale lists that hold the
// item, with a tick per list; a sale-list tick saves at once; the panel
// that adds the item to a supplier's cost list once the item is saved.

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTreeWidget>

#include "core/modglobal_proveedor.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/transaccion.h"
#include "item/grabacionarticulo.h"
#include "item/lectorarticulo.h"
#include "itemwindow/camposventana.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/nuevalistacompras.h"
#include "itemwindow/vistalistas.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "pricing/utilidad.h"
#include "replication/modgruposemp.h"

using namespace Qt::StringLiterals;

namespace {

const QString kAviso = u"Aviso"_s;

bool esVista(const QTreeWidget* l, const QString& nombre)
{
    return l && l->objectName().compare(nombre, Qt::CaseInsensitive) == 0;
}

}  // namespace

void FrmTarmenoSuper::ConectaListas()
{
    auto clic = [this](const QString& nombre, auto f) {
        if (auto* b = findChild<QPushButton*>(nombre))
            connect(b, &QPushButton::clicked, this, f);
    };
    clic(u"cmdMarcarV"_s, [this] { MarcarLista(LvwVentas, true); });
    clic(u"cmdDesMarcarV"_s, [this] { MarcarLista(LvwVentas, false); });
    clic(u"cmdMarcarC"_s, [this] { MarcarLista(LvwCompras, true); });
    clic(u"cmdDesMarcarC"_s, [this] { MarcarLista(LvwCompras, false); });
    clic(u"cmdNuevaListaCompras"_s, [this] { cmdNuevaListaCompras_Click(); });
    clic(u"cmdAltaNLC"_s, [this] { cmdAltaNLC_Click(); });
    clic(u"cmdNLCCancelar"_s, [this] { cmdNLCCancelar_Click(); });
    for (QTreeWidget* l : {LvwCompras, LvwVentas}) {
        l->header()->setSectionsClickable(true);
        connect(l->header(), &QHeaderView::sectionClicked, this, [this, l](int c) { LvwColumnClick(l, c); });
    }
    VistaListas::AlMarcar(LvwVentas, this, mMarcandoListas, [this](QTreeWidgetItem* item) { LvwVentas_ItemCheck(item); });
}

void FrmTarmenoSuper::InicializaLista(QTreeWidget* lista)
{
    VistaListas::Inicializa(lista, NOM_PCLASE, {});
}

void FrmTarmenoSuper::CargaListaPreciosDeBase(QTreeWidget* lista)
{
    const QString articulo = Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25);
    mListasDe = articulo;
    if (esVista(lista, u"LvwCompras"_s)) {
        LlenaLista(lista, ListasPrecios::CargaCompras(ModGlobal::gDB(), articulo, int(mDecimales)));
        MarcarLista(lista, true);
    } else if (esVista(lista, u"LvwVentas"_s)) {
        LlenaLista(lista, ListasPrecios::CargaVentas(ModGlobal::gDB(), articulo, int(mDecimales)));
    }
}

ListasPrecios::Filas FrmTarmenoSuper::FilasLista(const QTreeWidget* lista) const
{
    return VistaListas::Lee(lista, {});
}

void FrmTarmenoSuper::LlenaLista(QTreeWidget* lista, const ListasPrecios::Filas& filas)
{
    VistaListas::Llena(lista, filas, {}, mMarcandoListas);
}

bool FrmTarmenoSuper::ExisteEnList(QTreeWidget* lista, const QString& idLista, const QString& articulo, int& posicion)
{
    return VistaListas::ExisteEnList(lista, {}, mMarcandoListas, idLista, articulo, mIdArticuloLista, posicion);
}

void FrmTarmenoSuper::MarcarLista(QTreeWidget* lista, bool marca)
{
    std::array<QString, 8> precios;
    if (lista == LvwVentas) {
        precios = PreciosParaListaVenta();
        if (marca) {
            VistaListas::MarcaVentas(lista, {}, mMarcandoListas, mClaseVenta.trimmed().toInt(), precios,
                                     CmbMoneda->currentText());
            return;
        }
    } else {
        precios = GrabacionArticulo::PreciosExactos(campos(), *this);
    }
    VistaListas::Marca(lista, {}, mMarcandoListas, marca, precios, CmbMoneda->currentText());
}

void FrmTarmenoSuper::LvwColumnClick(QTreeWidget* lista, int columna)
{
    VistaListas::Ordena(lista, lista == LvwCompras ? mOrdenCompras : mOrdenVentas, columna);
}

// The item's exact class prices for a sale-list row (the stored amounts
// behind boxes left as shown), its sale class from a real price: the
// item's, else the item's in another ticked list, else the cost with the
// mark-up (empty when there is none).
std::array<QString, 8> FrmTarmenoSuper::PreciosParaListaVenta()
{
    std::array<QString, 8> precios = GrabacionArticulo::PreciosExactos(campos(), *this);
    bool ok = false;
    const int clase = mClaseVenta.trimmed().toInt(&ok);
    if (!ok || clase < 1 || clase > 8)
        return precios;
    const auto monto = [this](const QString& campo) {
        QLineEdit* t = Txt(campo);
        return Utilidades::TextoACur(t ? t->text() : QString());
    };
    const Currency costo = Utilidades::TextoACur(GrabacionArticulo::ImporteExacto(campos(), *this, u"Costo"_s));
    Currency desdeCosto;
    if (costo > Currency()) {
        Precios::DatosUtilidad d;
        d.ivaDefecto = mPIVA;
        d.decimales = mDecimales;
        desdeCosto = Precios::CalPorcUtilidad(costo, monto(u"Utilidad"_s), Currency(), false, false, d);
    }
    precios[size_t(clase - 1)] = ListasPrecios::PrecioVentaInicial(FilasLista(LvwVentas), clase,
                                                                   precios[size_t(clase - 1)], desdeCosto,
                                                                   int(mDecimales));
    return precios;
}

bool FrmTarmenoSuper::CompletaListaVenta(QTreeWidgetItem* item)
{
    const ListasPrecios::Formato formato{};
    bool vacia = true;
    for (int p = 0; p < 8 && vacia; ++p)
        vacia = item->text(VistaListas::ColumnaClase1(formato) + p).trimmed().isEmpty();
    if (!vacia)
        return true;
    const std::array<QString, 8> precios = PreciosParaListaVenta();
    bool ok = false;
    const int clase = mClaseVenta.trimmed().toInt(&ok);
    if (ok && clase >= 1 && clase <= 8 && precios[size_t(clase - 1)].trimmed().isEmpty()) {
        VistaListas::QuitaMarca(item, mMarcandoListas);
        operador().msgBox(ListasPrecios::AvisoSinPrecioVenta({item->text(1).trimmed()}),
                          int(Msg::OkOnly) | int(Msg::Exclamation), kAviso);
        return false;
    }
    VistaListas::CompletaDesdeArticulo(item, formato, mMarcandoListas, QString(), precios, CmbMoneda->currentText(),
                                       int(mDecimales));
    return true;
}

void FrmTarmenoSuper::LvwVentas_ItemCheck(QTreeWidgetItem* item)
{
    // A list ticked takes no sale price of 0 that nobody typed.
    if (item->checkState(0) == Qt::Checked && !CompletaListaVenta(item))
        return;
    GrabarArticulo();
    // The tick stored a new item: from now on it is the stored item, and
    // F2 updates it instead of finding its code taken.
    if (!mError && mAlta)
        TomaComoGuardado();
    if (auto& f = recargaListasDeVentas())
        f(*this, QString());
    // The rows show their prices and mark-ups at once, as a display does,
    // and what is shown now is what is stored.
    CalculaUtilidadGrid();
    if (!mError && mModificacion) {
        RecuerdaMostrado(true);
        mSinEditar = GrabacionArticulo::SinEditar(CamposVentana(*this), *this, codigoMoneda());
    }
    LblMensajeLista->setStyleSheet(u"QLabel { background-color: red; }"_s);
}

void FrmTarmenoSuper::TomaComoGuardado()
{
    const QString codigo = Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25);
    auto rs = std::make_shared<AdoRecordset>();
    ModGlobal::gDB().AbrirRecordset(u"SELECT * FROM "_s + mTabla + u" WHERE IDARTICULO = "_s
                                        + DB_Dll::Comillas(codigo),
                                    *rs);
    if (!rs->isOpen() || rs->EOF_())
        return;
    mRsArticulo = rs;
    RecuerdaGuardados(*rs);
    mCategoriasGuardadas = GrabacionArticulo::CodigosCategorias(LectorArticulo(ModGlobal::gDB()).LeeCategorias(codigo));
    marcaEncontrado();
}

std::function<void(FrmTarmenoSuper&, const QString&)>& FrmTarmenoSuper::recargaListasDeVentas()
{
    // By default the sale-price grid is loaded again, in its grouped layout.
    static std::function<void(FrmTarmenoSuper&, const QString&)> f = [](FrmTarmenoSuper& w, const QString& grupo) {
        w.CargarListasDeVentas(grupo);
    };
    return f;
}

void FrmTarmenoSuper::VaciaListas()
{
    const bool antes = mMarcandoListas;
    mMarcandoListas = true;
    LvwCompras->clear();
    LvwVentas->clear();
    mMarcandoListas = antes;
    mListasCargadas = false;
    mListasDe.clear();
    // The tab in view follows the item at once.
    if (SSTab1->currentIndex() == 3)
        SSTab1_Click(3);
}

bool FrmTarmenoSuper::GrabarListasDePrecios(QTreeWidget* lista)
{
    const QString tipo = esVista(lista, u"LvwCompras"_s) ? u"C"_s : u"V"_s;
    // The item shown, and only with views loaded for it: a code left by the
    // save of an earlier item never takes these ticks.
    const QString articulo = Utilidades::FormateaCodigo(txtFields[0]->text().trimmed(), 25);
    if (!mListasCargadas || articulo.compare(mListasDe, Qt::CaseInsensitive) != 0)
        return false;
    mIdArticuloLista = articulo;
    const QStringList s = ListasPrecios::SentenciasGrabarListas(ModGlobal::gDB(), FilasLista(lista), tipo, articulo);
    return s.isEmpty() || EjecutaTodoONada(ModGlobal::gDB(), s, false);
}

// ---- the panel "Nueva Lista de Compras"

void FrmTarmenoSuper::cmdNuevaListaCompras_Click()
{
    NuevaListaCompras::AbreMarcoDe(*this);
}

void FrmTarmenoSuper::cmdAltaNLC_Click()
{
    NuevaListaCompras::CreaDesdeMarcoDe(*this, false);
}

void FrmTarmenoSuper::cmdNLCCancelar_Click()
{
    frmNLCFrame->hide();
}
