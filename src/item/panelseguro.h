#pragma once
// The insurance panel of the item window's tab "Otras": a supplier and one
// of its purchase invoices, a creation date or the supplier alone choose a
// list of items, and one insurance (or freight) percentage, typed or worked
// out from the invoice's net freight, is then saved on each listed item by
// the window's own save.  Here are the panel's rules without a window: the
// padding of the invoice number, the percentage from the freight, the
// statements of the three lists and what the run does with each row.

#include <QDate>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

class DB_Dll;

namespace PanelSeguro {

// Boxes of the array TxtAux1, by role.
enum Caja : int {
    kProveedor = 0,   // supplier account
    kSucursal = 1,    // branch part of the invoice number
    kNumero = 2,      // number part
    kLetra = 3,       // letter
    kFechaAlta = 4,   // creation date of the items to list
    kSeguro = 5,      // percentage to apply
    kNetoFlete = 6,   // net freight of the invoice
    kCajas = 7
};

inline constexpr int kDigitosSucursal = 4;
inline constexpr int kDigitosNumero = 8;

// The item list's columns and their widths in twips.
const QStringList& Encabezados();
inline constexpr int kAnchos[3] = {1800, 6500, 1500};

// Messages of the apply run and of the date box.
inline const QString kFaltaPorcentaje = QStringLiteral("debe completar el % del campo seguro");
inline const QString kSinArticulos = QStringLiteral("No hay articulos para procesar.");
inline const QString kTituloAviso = QStringLiteral("Aviso");
inline const QString kCancelado = QStringLiteral("Proceso cancelado.");
inline const QString kFechaInvalida = QStringLiteral("La fecha de alta ingresada no es valida.");

// A part of the invoice number as Enter leaves it: the number at the start
// of the text (blanks ignored, 0 when none), rounded to a whole number and
// written with at least `digitos` digits ("7" gives "0007", "12a" "0012").
// A blank text stays as it is.
QString RellenaNumero(const QString& texto, int digitos);

// The voucher number of the invoice: the three parts joined as they stand.
QString NumeroComprobante(const QString& sucursal, const QString& numero, const QString& letra);

// Enter in the net-freight box.  `porcentaje`, when there is an invoice net
// above 0, is the freight over that net times 100 with two decimals and no
// thousands separator ("15,00"); `neto` is the freight box reformatted with
// two decimals and thousands separators.  Nothing at all for a blank box.
struct Flete {
    std::optional<QString> porcentaje;
    QString neto;
};
std::optional<Flete> CalculaFlete(const QString& netoFactura, const QString& netoFlete);

// The invoice net as the panel shows it: two decimals and thousands
// separators ("1.093,08").
QString FormateaNeto(const QString& importe);

// The condition that finds the invoice header in c_mv_cpte, and the
// statements of the three lists (item code, description, current
// percentage).  Every typed text goes through the quoting routine.
QString CondicionCabecera(const QString& cuenta, const QString& numero);
QString SentenciaFactura(const QString& cuenta, const QString& numero);
QString SentenciaProveedor(const QString& cuenta);
// The items created on that day: from its start to before the next day's.
QString SentenciaFecha(const QDate& dia);
// The date box read as a day (day first, two- or four-digit year);
// invalid when it holds no date.
QDate LeeFecha(const QString& texto);

// One row of the item list, each text trimmed, a null as empty text.
struct Fila {
    QString codigo;
    QString descripcion;
    QString porcentaje;
};
// The rows of a list statement in the order read; empty when it has none.
std::vector<Fila> Filas(DB_Dll& db, const QString& sql);

// The percentage to apply is usable: a number above 0.
bool PorcentajeAplicable(const QString& texto);

// What the run does with one row.
enum class Accion {
    Saltar,      // empty code, or the item already holds the percentage
    Aplicar,     // load the item, write the percentage, save
};
Accion AccionFila(const QString& codigo, const QString& porcentajeActual, const QString& porcentaje);

}  // namespace PanelSeguro
