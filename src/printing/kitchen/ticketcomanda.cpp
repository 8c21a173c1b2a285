/*
 * Turns one DatosComanda into the ordered list of byte blocks that make up a ticket: heading, item
 * rows, total or station mark, footer and cut. ArmaTicketComanda drives it and collects the blocks
 * in a Ticket. The order of the blocks matters, because a control sequence sets the style of the
 * text lines after it. The cocina and barra flags switch from the priced ticket to a station
 * ticket with filtered rows and no prices.
 */
#include "printing/kitchen/ticketcomanda.h"

#include "platform/cp1252.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace ModImprimeEnComandera {

namespace {

constexpr int kAnchoRenglon = 33;
// 27 characters of description per station line. A quantity such as 1,00 and two blanks take 6
// places, which is why the continuation lines are indented by 6.
constexpr int kTrozoDescripcion = 34 - 7;

QString cantidadTexto(double cantidad) { return FormatoComanda(Currency::fromDouble(cantidad)); }

// Quantity left to send to the station: the row's quantity less what the
// station already has; an empty column leaves nothing to send.
double diferencia(const std::optional<double>& cantidad, const std::optional<double>& hecha)
{
    if (!cantidad || !hecha)
        return 0;
    return *cantidad - *hecha;
}

class Ticket {
public:
    // Control bytes go in as they are; text alone passes through the Windows-1252 encoder.
    void control(const QByteArray& secuencia) { escrituras_ << secuencia; }
    void linea(const QString& texto = QString())
    {
        escrituras_ << Cp1252::encode(texto) + '\n';
    }
    QList<QByteArray> escrituras_;
};

}  // namespace

QString FormatoComanda(const Currency& valor) { return Vb::formatNumber(valor, 2, false); }

QString FormateaLineaComanda(const QString& texto, const Currency& importe, double ancho)
{
    // With a width of 33 the text gets 24 places, then "$ " takes 2 and the amount 7. A width
    // below 9 would give a negative length, hence the max with 0.
    const int izquierda = int(ancho) - 9;
    return Utilidades::AlineaIzquierda(texto.left(std::max(izquierda, 0)), std::max(izquierda, 0)) +
           QStringLiteral("$ ") + Utilidades::AlineaDerecha(FormatoComanda(importe), 7);
}

QList<QByteArray> ArmaTicketComanda(const DatosComanda& d)
{
    using R = RegistroComandera;
    const R& reg = d.registro;
    const bool modoCocina = d.cocina || d.barra;
    Ticket t;

    if (reg.marca(R::ImprimeNombre)) {
        t.control(Control::AnchoCentrado);
        t.linea(d.nombreNegocio);
    }
    if (reg.marca(R::ImprimeDomicilio)) {
        t.control(Control::NormalCentrado);
        t.linea(d.domicilio);
    }
    t.control(Control::NormalDerecha);
    t.linea();
    t.linea(d.momento.toString(QStringLiteral("dd/MM/yy")) + QLatin1Char(' ') +
            d.momento.toString(QStringLiteral("HH:mm")));
    t.linea(QStringLiteral("MESA:") + d.mesa.trimmed() + QStringLiteral("  Mozo:") + d.mozo);
    if (reg.marca(R::ImprimeComprobante)) {
        t.control(Control::NormalDerecha);
        t.linea(d.tc + QLatin1Char(' ') + d.idComprobante);
    }
    if (reg.marca(R::ImprimeCliente)) {
        t.control(Control::NormalIzquierda);
        t.linea(d.cliente.trimmed());
        t.linea();
        t.linea();
    }

    for (const RenglonComanda& r : d.renglones) {
        // A weighed item's row carries its weight as its quantity, so it
        // prints like any other row.
        double cantidad = r.cantidad.value_or(0);
        // With 3 ordered and 1 prepared the kitchen ticket prints 2,00. A row without the "C" mark
        // is skipped whatever its quantity.
        if (d.cocina) {
            cantidad = diferencia(r.cantidad, r.preparada);
            if (cantidad == 0 || !r.marcas.contains(QLatin1Char('C'), Qt::CaseInsensitive))
                continue;
        }
        // If both flags are set, a row must pass both tests and the quantity printed is the bar's.
        if (d.barra) {
            cantidad = diferencia(r.cantidad, r.aFacturar);
            if (cantidad == 0 || !r.marcas.contains(QLatin1Char('B'), Qt::CaseInsensitive))
                continue;
        }
        const Currency importe = (r.precio * cantidad).round(2);
        const QString corchete = QLatin1Char('[') + cantidadTexto(cantidad) + QStringLiteral(" X $ ") +
                                 FormatoComanda(r.precio) + QLatin1Char(']');
        if (reg.marca(R::PrecioAparte))
            t.control(Control::NormalIzquierda);
        if (modoCocina) {
            const QString& desc = r.descripcion;
            // A description of 60 characters prints as 27, 27 and 6; whatever lies beyond the
            // third piece, past character 81, is not printed.
            t.linea(cantidadTexto(cantidad) + QStringLiteral("  ") + desc.left(kTrozoDescripcion));
            if (desc.size() > kTrozoDescripcion)
                t.linea(QString(6, QLatin1Char(' ')) + desc.mid(kTrozoDescripcion, kTrozoDescripcion));
            if (desc.size() > 2 * kTrozoDescripcion)
                t.linea(QString(6, QLatin1Char(' ')) + desc.mid(2 * kTrozoDescripcion, kTrozoDescripcion));
        } else if (reg.marca(R::PrecioAparte)) {
            t.linea(corchete);
            t.linea(FormateaLineaComanda(r.descripcion, importe, kAnchoRenglon));
        } else {
            // The bracket shares the 24 text places: "[2,00 X $ 150,00]" and its blank use 18,
            // which leaves 6 for the description. PrecioAparte avoids this by giving the bracket
            // its own line.
            t.linea(FormateaLineaComanda(corchete + QLatin1Char(' ') + r.descripcion, importe, kAnchoRenglon));
        }
    }

    t.linea();
    t.linea();
    t.control(Control::AnchoDerecha);
    // A station ticket sends an empty line here, so its length stays the same. The total is
    // d.total, not a sum of the rows printed.
    t.linea(modoCocina ? QString()
                       : QStringLiteral("TOTAL $") + Utilidades::AlineaDerecha(FormatoComanda(d.total), 9));
    t.linea();
    if (d.cocina)
        t.linea(QStringLiteral("** COCINA **"));
    if (d.barra)
        t.linea(QStringLiteral("** BARRA **"));
    t.linea();
    t.linea();
    if (reg.marca(R::ImprimePie) && !modoCocina) {
        t.control(Control::NormalCentrado);
        t.linea(reg.limpio(R::Pie));
    }
    t.linea();
    t.linea();
    t.linea();
    t.control(Control::Corte);
    return t.escrituras_;
}

}  // namespace ModImprimeEnComandera
