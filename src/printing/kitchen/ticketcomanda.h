#pragma once
// The bytes of a kitchen or bar order ticket for a receipt printer
// (ESC/POS).  Plain code: the ticket is built from the voucher's rows and
// the station's printer record, and the sender only writes what comes out.

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <optional>

#include "platform/currency.h"
#include "printing/kitchen/comanderas.h"

namespace ModImprimeEnComandera {

// Printer control sequences.
namespace Control {
inline const QByteArray AnchoCentrado("\x1b\x21\x20\x0d\x1b\x61\x01", 7);
inline const QByteArray NormalCentrado("\x1b\x21\x00\x0d\x1b\x61\x01", 7);
inline const QByteArray NormalDerecha("\x1b\x21\x00\x0d\x1b\x61\x02", 7);
inline const QByteArray NormalIzquierda("\x1b\x21\x00\x0d\x1b\x61\x00", 7);
inline const QByteArray AnchoDerecha("\x1b\x21\x20\x0d\x1b\x61\x02", 7);
inline const QByteArray Corte("\x1d\x56\x00", 3);
}  // namespace Control

// One item line of the voucher.  A quantity column without a value is
// empty.
struct RenglonComanda {
    QString descripcion;
    std::optional<double> cantidad;
    std::optional<double> preparada;     // Cantidadpreparada
    std::optional<double> aFacturar;     // CANTIDADAFACTURAR
    Currency precio;                     // unit price (IMPORTE)
    bool pesable = false;
    QString marcas;                      // talledefault: "C" kitchen, "B" bar
};

struct DatosComanda {
    QString tc;
    QString idComprobante;
    bool cocina = false;
    bool barra = false;
    RegistroComandera registro;
    QString nombreNegocio;     // the record's name, else the configured one
    QString domicilio;         // the record's address, else the configured one
    QDateTime momento;
    QString mesa;              // transporte
    QString mozo;              // the waiter's name
    QString cliente;
    Currency total;
    QList<RenglonComanda> renglones;
};

// `texto` cut or blank-filled to ancho - 9, "$ " and the amount "0,00"
// right-aligned in 7 (a wider amount comes whole).
QString FormateaLineaComanda(const QString& texto, const Currency& importe, double ancho);

// Amounts and quantities as the ticket prints them: regional decimal
// separator, two decimals, no grouping.
QString FormatoComanda(const Currency& valor);

// The ticket as the writes to send, in order: each control sequence and
// each text line (with its line feed) is one element.  Text is Windows-1252,
// "?" for a character the printer cannot take.
QList<QByteArray> ArmaTicketComanda(const DatosComanda& d);

}  // namespace ModImprimeEnComandera
