// The list look-up window's kept parts: the search boxes and lists of closed windows, ready for the next ones.

#include "lookup/lib_frmcons3_reserva.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QLineEdit>
#include <QResizeEvent>
#include <QScrollBar>
#include <QStyle>
#include <QTableView>

#include "lookup/lib_frmcons3.h"
#include "lookup/modeloconsulta.h"
#include "platform/busqueda.h"

namespace ReservaConsulta {

// Search boxes of closed windows, ready for the next one: an editable combo
// costs more to make than reading a thousand rows, and the windows open
// one after another with the same few columns.  Emptied when the
// application ends.
constexpr size_t kReservaBuscadores = 32;

std::vector<QComboBox*>& reservaBuscadores()
{
    static std::vector<QComboBox*> reserva;
    return reserva;
}

// The list's header: the size of a section's title is measured once per
// title, font and style (the list's titles repeat from window to window;
// measuring a text costs more than reading a row).  The list's model gives
// its titles only, no font, icon or size of their own.
class CabeceraConsulta : public QHeaderView {
public:
    explicit CabeceraConsulta(QWidget* padre) : QHeaderView(Qt::Horizontal, padre) {}

protected:
    QSize sectionSizeFromContents(int seccion) const override
    {
        struct Medidas {
            QFont fuente;
            const QStyle* estilo = nullptr;
            bool indicador = false;
            QHash<QString, QSize> tamanos;
        };
        static Medidas m;
        const QFont f = font();
        if (!(f == m.fuente) || f.resolveMask() != m.fuente.resolveMask() || style() != m.estilo
            || isSortIndicatorShown() != m.indicador) {
            m.fuente = f;
            m.estilo = style();
            m.indicador = isSortIndicatorShown();
            m.tamanos.clear();
        }
        const QString titulo = model() ? model()->headerData(seccion, orientation()).toString() : QString();
        const auto it = m.tamanos.constFind(titulo);
        if (it != m.tamanos.constEnd())
            return *it;
        const QSize t = QHeaderView::sectionSizeFromContents(seccion);
        m.tamanos.insert(titulo, t);
        return t;
    }
};

// The list and its model of closed windows, likewise: a list view with its
// headers and scroll bars, given a model, costs as much as the statement
// of a short answer.
constexpr size_t kReservaListas = 4;

struct ListaGuardada {
    QTableView* vista;
    ModeloConsulta* modelo;
};

std::vector<ListaGuardada>& reservaListas()
{
    static std::vector<ListaGuardada> reserva;
    return reserva;
}

void vaciaReserva()
{
    std::vector<QComboBox*> r;
    r.swap(reservaBuscadores());
    qDeleteAll(r);
    std::vector<ListaGuardada> l;
    l.swap(reservaListas());
    for (const ListaGuardada& g : l) {
        delete g.vista;
        delete g.modelo;
    }
}

void reservaAlSalir()
{
    static const bool salida = [] {
        qAddPostRoutine(vaciaReserva);
        return true;
    }();
    Q_UNUSED(salida);
}

// The size of a list never shown (the toolkit's own default).
QSize& tamanoListaNueva()
{
    static QSize t;
    return t;
}

// The window's list: one of a closed window, or a new one.
void tomaLista(QWidget* ventana, QTableView** vista, ModeloConsulta** modelo)
{
    auto& reserva = reservaListas();
    if (!reserva.empty()) {
        const ListaGuardada g = reserva.back();
        reserva.pop_back();
        g.vista->setParent(ventana);
        g.modelo->setParent(ventana);
        *vista = g.vista;
        *modelo = g.modelo;
        return;
    }
    reservaAlSalir();
    auto* v = new QTableView(ventana);
    v->setObjectName(QStringLiteral("ListView1"));
    v->setHorizontalHeader(new CabeceraConsulta(v));
    auto* m = new ModeloConsulta(ventana);
    v->setModel(m);
    v->setSelectionBehavior(QAbstractItemView::SelectRows);
    v->setSelectionMode(QAbstractItemView::SingleSelection);
    v->setEditTriggers(QAbstractItemView::NoEditTriggers);
    v->verticalHeader()->hide();
    v->setWordWrap(false);
    v->horizontalHeader()->setSectionsClickable(true);
    v->horizontalHeader()->setHighlightSections(false);
    tamanoListaNueva() = v->size();
    *vista = v;
    *modelo = m;
}

// A list handed back as a new one is: no rows, no columns (so no widths),
// no selection, no check boxes, at the top, answering to no window.
void devuelveLista(QTableView* v, ModeloConsulta* m, QObject* ventana)
{
    if (reservaListas().size() >= kReservaListas || !QCoreApplication::instance())
        return;   // they go with their window
    for (QObject* o : std::initializer_list<QObject*>{v, v->horizontalHeader(), v->verticalHeader(),
                                                      v->horizontalScrollBar(), v->verticalScrollBar(),
                                                      v->selectionModel(), m})
        QObject::disconnect(o, nullptr, ventana, nullptr);
    v->removeEventFilter(ventana);
    m->clear();
    v->horizontalScrollBar()->setValue(0);
    v->verticalScrollBar()->setValue(0);
    v->setParent(nullptr);
    m->setParent(nullptr);
    // Laid out at a new list's size: a host may read it before showing.
    const QSize antes = v->size();
    v->setGeometry(QRect(QPoint(0, 0), tamanoListaNueva()));
    QResizeEvent ajuste(v->size(), antes);
    QCoreApplication::sendEvent(v, &ajuste);
    v->setAttribute(Qt::WA_PendingResizeEvent, false);
    reservaListas().push_back({v, m});
}

QComboBox* tomaBuscador(QWidget* padre)
{
    auto& reserva = reservaBuscadores();
    if (!reserva.empty()) {
        QComboBox* cb = reserva.back();
        reserva.pop_back();
        cb->setParent(padre);
        return cb;
    }
    reservaAlSalir();
    auto* cb = new QComboBox(padre);
    cb->setObjectName(QStringLiteral("CmbSearch"));
    cb->setEditable(true);
    cb->setInsertPolicy(QComboBox::NoInsert);
    cb->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    Busqueda::VigilaCaja(cb);
    return cb;
}

// A box handed back empty, as a new one is.
void devuelveBuscador(QComboBox* cb, QObject* ventana)
{
    QObject::disconnect(cb, nullptr, ventana, nullptr);
    cb->removeEventFilter(ventana);
    cb->lineEdit()->removeEventFilter(ventana);
    const QSignalBlocker quieto(cb);
    cb->hide();
    cb->clear();
    cb->setEditText(QString());
    cb->setPalette(QPalette());
    // its column and field are given again by the window that takes it
    if (reservaBuscadores().size() >= kReservaBuscadores || !QCoreApplication::instance()) {
        delete cb;
        return;
    }
    cb->setParent(nullptr);
    reservaBuscadores().push_back(cb);
}

}  // namespace ReservaConsulta

using namespace ReservaConsulta;

void Lib_FrmCons3::vaciaReservas()
{
    vaciaReserva();
}
