/*
 * Carries price-list rows between a tree widget and ListasPrecios::Filas, and tells the operator's
 * ticks from the program's own writes. The bulk operations share one route: Lee copies the view, a
 * ListasPrecios function works on the copy, and Llena writes it back. The caller's `marcando` flag
 * is raised during such writes, and the handler connected by AlMarcar holds a reference to it and
 * stays quiet meanwhile. Inicializa and the later calls need the same Formato, since it decides
 * the column numbers.
 */
#include "itemwindow/vistalistas.h"

#include <QHeaderView>
#include <QScopedValueRollback>
#include <QTreeWidget>
#include <QTreeWidgetItem>
#include <algorithm>

#include "core/modglobal_fmt.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

namespace VistaListas {

namespace {

// itemChanged does not say which role changed, so the tick is compared with this stored copy to
// find out whether it really flipped.
constexpr int kRolMarca = Qt::UserRole + 1;   // the tick as the window last set or saw it

}  // namespace

// Columns 0 to 2 are tick, name and code. With a cost, it takes 3, the classes 4 to 11 and the
// currency 12; without it the classes take 3 to 10 and the currency 11.
int ColumnaCosto(const ListasPrecios::Formato& f) { return f.conCosto ? 3 : -1; }
int ColumnaClase1(const ListasPrecios::Formato& f) { return f.conCosto ? 4 : 3; }
int ColumnaMoneda(const ListasPrecios::Formato& f) { return f.conCosto ? 12 : 11; }

void Inicializa(QTreeWidget* l, const std::array<QString, 8>& nombresClases, const ListasPrecios::Formato& f)
{
    const QSignalBlocker b(l);
    l->clear();
    const QStringList titulos = ListasPrecios::Titulos(nombresClases, f);
    l->setColumnCount(int(titulos.size()));
    l->setHeaderLabels(titulos);
    const std::vector<int> anchos = ListasPrecios::AnchosTwips(f);
    for (size_t c = 0; c < anchos.size(); ++c) {
        // At 96 dpi a pixel is 15 twips, so 1500 becomes 100.
        l->setColumnWidth(int(c), anchos[c] / 15);
        l->setColumnHidden(int(c), anchos[c] == 0);
    }
}

ListasPrecios::Filas Lee(const QTreeWidget* l, const ListasPrecios::Formato& f)
{
    ListasPrecios::Filas filas;
    for (int i = 0; i < l->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = l->topLevelItem(i);
        ListasPrecios::Fila fila;
        fila.marcada = it->checkState(0) == Qt::Checked;
        fila.nombre = it->text(1);
        fila.codigo = it->text(2);
        if (ColumnaCosto(f) >= 0)
            fila.costo = it->text(ColumnaCosto(f));
        for (int p = 0; p < 8; ++p)
            fila.precios[size_t(p)] = it->text(ColumnaClase1(f) + p);
        fila.moneda = it->text(ColumnaMoneda(f));
        filas.push_back(fila);
    }
    return filas;
}

void Llena(QTreeWidget* l, const ListasPrecios::Filas& filas, const ListasPrecios::Formato& f, bool& marcando)
{
    // The rollback restores the earlier value rather than false, so a fill nested in another
    // guarded write leaves the flag raised.
    const QScopedValueRollback enCurso(marcando, true);
    // Rows are reused by position and the surplus is deleted from the end, so an item pointer kept
    // across a fill may show another list or be dangling.
    while (l->topLevelItemCount() > int(filas.size()))
        delete l->topLevelItem(l->topLevelItemCount() - 1);
    while (l->topLevelItemCount() < int(filas.size())) {
        auto* it = new QTreeWidgetItem(l);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
    }
    for (size_t i = 0; i < filas.size(); ++i) {
        QTreeWidgetItem* it = l->topLevelItem(int(i));
        const ListasPrecios::Fila& fila = filas[i];
        it->setText(1, fila.nombre);
        it->setText(2, fila.codigo);
        if (ColumnaCosto(f) >= 0)
            it->setText(ColumnaCosto(f), fila.costo);
        for (int p = 0; p < 8; ++p)
            it->setText(ColumnaClase1(f) + p, fila.precios[size_t(p)]);
        it->setText(ColumnaMoneda(f), fila.moneda);
        it->setCheckState(0, fila.marcada ? Qt::Checked : Qt::Unchecked);
        it->setData(0, kRolMarca, fila.marcada);
    }
}

bool ExisteEnList(QTreeWidget* l, const ListasPrecios::Formato& f, bool& marcando, const QString& idLista,
                  const QString& articulo, const QString& idArticuloLista, int& posicion)
{
    ListasPrecios::Filas filas = Lee(l, f);
    const auto p = ListasPrecios::ExisteEnList(filas, idLista, articulo, idArticuloLista);
    if (!p)
        return false;
    // The model's index is 0-based: 0 is reported as 1. On a miss, `posicion` and the view stay as
    // they were.
    posicion = *p + 1;
    Llena(l, filas, f, marcando);
    return true;
}

void Marca(QTreeWidget* l, const ListasPrecios::Formato& f, bool& marcando, bool marca,
           const std::array<QString, 8>& precios, const QString& moneda)
{
    ListasPrecios::Filas filas = Lee(l, f);
    if (filas.empty())
        return;
    ListasPrecios::MarcarLista(filas, marca, precios, moneda);
    Llena(l, filas, f, marcando);
}

void MarcaVentas(QTreeWidget* l, const ListasPrecios::Formato& f, bool& marcando, int clase,
                 const std::array<QString, 8>& precios, const QString& moneda, const QString& costo,
                 const ListasPrecios::Filas* guardadas)
{
    ListasPrecios::Filas filas = Lee(l, f);
    if (filas.empty())
        return;
    const QStringList sinPrecio = ListasPrecios::MarcarVentas(filas, clase, precios, moneda, costo, guardadas);
    Llena(l, filas, f, marcando);
    // The message waits until Llena has returned, so the box opens over the finished rows with
    // `marcando` already restored.
    if (!sinPrecio.isEmpty())
        operador().msgBox(ListasPrecios::AvisoSinPrecioVenta(sinPrecio), int(Msg::OkOnly) | int(Msg::Exclamation),
                          QStringLiteral("Aviso"));
}

void CompletaDesdeArticulo(QTreeWidgetItem* it, const ListasPrecios::Formato& f, bool& marcando,
                           const QString& costo, const std::array<QString, 8>& precios, const QString& moneda,
                           int decimales)
{
    // Without a cost column the prices alone decide. The loop stops at the first filled price, and
    // a "0" counts as filled, so such a row is left alone.
    bool vacia = ColumnaCosto(f) < 0 || it->text(ColumnaCosto(f)).trimmed().isEmpty();
    for (int p = 0; p < 8 && vacia; ++p)
        vacia = it->text(ColumnaClase1(f) + p).trimmed().isEmpty();
    if (!vacia)
        return;
    const QScopedValueRollback enCurso(marcando, true);
    // An empty box of the item is no amount: the list row holds 0 there,
    // written as the stored rows write theirs.  Other amounts go as the item
    // holds them, every decimal kept for the save.
    const QString cero = ModGlobal::FmtMonedaCur(0, std::max(0, decimales), 0);
    const auto monto = [&cero](const QString& t) {
        return t.trimmed().isEmpty() || Utilidades::TextoACur(t).isZero() ? cero : t.trimmed();
    };
    if (ColumnaCosto(f) >= 0)
        it->setText(ColumnaCosto(f), monto(costo));
    for (int p = 0; p < 8; ++p)
        it->setText(ColumnaClase1(f) + p, monto(precios[size_t(p)]));
    if (it->text(ColumnaMoneda(f)).trimmed().isEmpty())
        it->setText(ColumnaMoneda(f), moneda);
}

void QuitaMarca(QTreeWidgetItem* it, bool& marcando)
{
    const QScopedValueRollback enCurso(marcando, true);
    it->setCheckState(0, Qt::Unchecked);
    // The mark must drop with the tick: if it stayed true, the operator's next tick would match it
    // and go unreported.
    it->setData(0, kRolMarca, false);
}

void Ordena(QTreeWidget* l, ListasPrecios::Orden& orden, int columna)
{
    const Qt::SortOrder o = orden.clic() ? Qt::DescendingOrder : Qt::AscendingOrder;
    l->header()->setSortIndicatorShown(true);
    l->header()->setSortIndicator(columna, o);
    // Cells hold text, so "10" sorts before "9". The items themselves move, which makes positions
    // obtained earlier stale.
    l->sortItems(columna, o);
}

void AlMarcar(QTreeWidget* l, QObject* contexto, const bool& marcando,
              const std::function<void(QTreeWidgetItem*)>& alMarcar)
{
    // `marcando` is captured by reference and must outlive the connection, while `alMarcar` is
    // copied.
    QObject::connect(l, &QTreeWidget::itemChanged, contexto, [&marcando, alMarcar](QTreeWidgetItem* item, int columna) {
        if (marcando || columna != 0)
            return;
        const bool marcada = item->checkState(0) == Qt::Checked;
        if (item->data(0, kRolMarca).toBool() == marcada)
            return;   // a text changed, not the tick
        // Storing the mark fires itemChanged again; that nested call finds mark and tick equal and
        // returns. Doing it before `alMarcar` lets the callback undo the tick with QuitaMarca.
        item->setData(0, kRolMarca, marcada);
        alMarcar(item);
    });
}

}  // namespace VistaListas
