#pragma once
// The competitor and offer panel of the cost tab without a window: the
// price row a sale-grid row names (its ID read as a whole number), the two
// statements that read the row's competitor survey and offer line, and
// the texts of the panel's labels from what they return.

#include <QString>
#include <QVariant>
#include <array>
#include <optional>

namespace PanelCompulsa {

// The ID cell of a grid row as a whole number; none for an empty cell or
// any other text (no statement then).
std::optional<qint64> IdFila(const QString& celda);

QString SentenciaCompulsa(qint64 id);
QString SentenciaOferta(qint64 id);

struct Compulsa {
    QString numero, fecha, usuario, observaciones;
    std::array<QString, 3> competidor, precio;
};
// The survey labels' design texts (what a refresh starts from).
Compulsa CompulsaVacia();
// From a survey row: the number as "00000000", the date in the short
// regional form (with the time when it is not midnight), "Competidor n"
// for a blank name, prices with the configured decimals.
Compulsa TextosCompulsa(const QVariant& numero, const QVariant& fecha, const QVariant& usuario,
                        const std::array<QVariant, 3>& competidores, const std::array<QVariant, 3>& precios,
                        const QVariant& observaciones);

struct Oferta {
    QString desde, hasta, precio;
};
// The offer labels' design texts.
Oferta OfertaVacia();
// "Oferta Desde....: <date>", "Oferta Hasta....: <date>    Precio Oferta ..: ",
// the price as plain number text.
Oferta TextosOferta(const QVariant& desde, const QVariant& hasta, const QVariant& precio);

// What the panel shows for price row `id`: its survey and its offer line,
// each when the row has one (a number of 0 or null is none).  A statement
// that cannot be opened, or a value that cannot be read, throws.
struct Lectura {
    std::optional<Compulsa> compulsa;
    std::optional<Oferta> oferta;
};
Lectura Lee(qint64 id);

// The texts into a window's panel labels, which both windows name alike.
template <class Ventana>
void Escribe(Ventana& w, const Compulsa& c)
{
    w.lblNumeroCompulsa->setText(c.numero);
    w.lblFechaCargaCompulsa->setText(c.fecha);
    w.lblUsuarioCompulsa->setText(c.usuario);
    w.LBLObservacionesCompulsa->setText(c.observaciones);
    for (size_t n = 0; n < 3; ++n) {
        w.lblCompetidor[n]->setText(c.competidor[n]);
        w.lblCompulsa[n]->setText(c.precio[n]);
    }
}
template <class Ventana>
void Escribe(Ventana& w, const Oferta& o)
{
    w.lblOfertDesde->setText(o.desde);
    w.lblOfertHasta->setText(o.hasta);
    w.LblPrecioInsert->setText(o.precio);
}
// The labels for price row `id`, each refresh from the design texts so
// that a row shows only what belongs to it; true when the row has a survey
// or an offer line.  Throws as Lee does.
template <class Ventana>
bool Refresca(Ventana& w, qint64 id)
{
    Escribe(w, CompulsaVacia());
    Escribe(w, OfertaVacia());
    const Lectura l = Lee(id);
    if (l.compulsa)
        Escribe(w, *l.compulsa);
    if (l.oferta)
        Escribe(w, *l.oferta);
    return l.compulsa || l.oferta;
}

}  // namespace PanelCompulsa
