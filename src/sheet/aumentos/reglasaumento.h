#pragma once
// The rules of the mass increase windows without a window: the item
// selection from the sheet's grid, the percentage readings, the checks of
// a run and its calls, the stored links between lists, and the margin
// correction pass after linked lists.

#include <QString>
#include <QStringList>
#include <exception>
#include <functional>
#include <vector>

class GrillaTexto;

namespace modAplicarAumento {

// The codes of rows 1 to Rows - 1 of the column headed "IdArticulo" (any
// case), trimmed, joined by "," in row order; empty without that column.
QString SeleccionArticulos(const GrillaTexto& grilla);
// The same of a list of codes (a row's code whatever columns the sheet
// shows): trimmed, the empty ones left out.
QString SeleccionArticulos(const QStringList& codigos);

// A percentage typed in the mass increase window (regional text; no number
// gives 0).
double PorcentajeTecleado(const QString& texto);
// The number a linked row's percentage begins with, "." as decimal point
// ("10,5" is 10, " 7.25x" is 7.25, "abc" is 0).
double PorcentajeEnlace(const QString& texto);

// One target entry of the window's list.
struct Destino {
    QString clave;     // "L-" + list id, or "P01".."P03"
    bool marcado = false;
};

// One process call of a run.
struct Llamada {
    double porcentaje = 0;
    QString lista;
    bool sobreMarkup = false;
};

// The checks of a run in their order and its calls: `mensaje` is the
// status to show when the run stops before any call.
struct Corrida {
    QString mensaje;
    std::vector<Llamada> llamadas;
};
Corrida PreparaCorrida(const QString& porcentaje, const QString& seleccion, const std::vector<Destino>& destinos,
                       bool utilidad, bool costos, bool aplicarMarkup);

// The mass increase window's question before a run: what it does (an
// increase of P %, or P points added to the margin, or the margin set to P
// % as drafts), to how many items of how many the sheet's filter holds,
// and on which lists or cost components (their shown names).
struct AlcanceCorrida {
    double porcentaje = 0;
    bool utilidad = false;       // "A&signar % utilidad"
    bool borrador = false;       // the run writes drafts, not live prices
    long articulos = 0;          // the codes of the loaded page
    long total = 0;              // the rows the filter holds (0: unknown)
    long ausentes = 0;           // loaded codes no longer stored (deleted at another station)
    QStringList destinos;
};
QString PreguntaCorrida(const AlcanceCorrida& a);
// The number of distinct codes of a selection (SeleccionArticulos).
long CuentaArticulos(const QString& seleccion);
// How many of them the session's database still stores.
long ArticulosGuardados(const QString& seleccion);
// The end of a window's run that applied its entries: the rows (items, in
// one entry) raised over `listas` entries, and the selected items found
// deleted at another station; not `terminada`, what a run still going on
// has written so far.
QString FinCorrida(long aumentadas, int listas, long ausentes, bool terminada = true);

// A stored link "origen|destino|porcentaje" split (missing parts empty).
struct Enlace {
    QString origen, destino, porcentaje;
};
Enlace LeeEnlace(const QString& valor);
QString ClaveEnlace(int fila);

// The linked-lists window's question before a run: one line per link
// ("Lista 1 a lista 4: 10% (111 artículos)", from PreguntaEnlace, with the
// rows the link changes), and the margin pass that follows it over every
// sale list with the rows whose margin it changes.
QString PreguntaEnlace(const QString& origen, const QString& destino, double porcentaje, long filas);
QString PreguntaEnlaces(const QStringList& enlaces, long margenes);

// One link as the window applies it.
struct EnlaceAplicado {
    QString origen, destino;
    double porcentaje = 0;
};
// What the links, applied in their order, and the margin pass after them
// change, computed without writing anything: the rows of each link and the
// margins of the pass.  Throws on a database failure, and AumentoCancelado
// as soon as `cancelado` (asked every 100 ms or so, and at the end) says so.
struct AlcanceEnlaces {
    std::vector<long> enlaces;
    long margenes = 0;
};
AlcanceEnlaces PreveEnlaces(const std::vector<EnlaceAplicado>& enlaces, const std::function<bool()>& cancelado = {});

// The margin correction pass over every sale-list row with its item's cost:
// the rows whose margin changes are written in one transaction and then
// sent to the points of sale and the company group as one batch (into the
// caller's open batch, when there is one).  `estado` sees "Verificando precios " + code (at most every
// 100 ms, the first row at once).  The refused write's reason, or empty when it ended well.
// `cancelado` is asked as often while the rows are read and written, and
// once more just before the commit: when it says so, the transaction rolls
// back (no margin changes) and AumentoCancelado is thrown.  After the commit
// it is not asked again.
QString CorrigeMargenes(const std::function<void(const QString&)>& estado,
                        const std::function<bool()>& cancelado = {});

// The operator's text for a failed run: a lost connection in Spanish, any
// other failure as the database told it.
QString TextoFallo(const std::exception& e);
// True when the session's connection went down (the failure of a run
// was a lost connection).
bool ConexionPerdida();

}  // namespace modAplicarAumento
