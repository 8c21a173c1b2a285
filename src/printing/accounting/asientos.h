#pragma once
// Accounting vouchers print their accounting entries instead of a voucher
// report: the entries a voucher produced are read from MV_ASIENTOS and each
// one is run through the entry report ("Asientos", "Asientos_80mm", or
// "AsientoCCosto" with the sub-report "AsientoSueldosCC").

#include <QString>
#include <QVariant>

namespace ast {

// The selection formula of one entry.  With the period 0 (or no period)
// the entry is selected by the voucher's key alone; otherwise by period,
// key, operating month and entry number.  Every quoted value goes through
// the quoting routine; the month goes as given and the entry number
// trimmed, both unquoted.
QString SeleccionAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                         const QString& mes, const QString& numeroAsiento, const QVariant& periodo);

// The report of an entry and its first sub-report ("" when none).  The
// cost-centre layout wins over the 80 mm one.
QString ReporteAsiento(bool centroCosto, bool de80mm, QString& subreporte);

// Shows (`pantalla`) or prints one entry through the report engine.  No
// error trap: a failure reaches the caller's.
void ImprimeAsiento(const QString& tc, const QString& sucursal, const QString& numero, const QString& letra,
                    const QString& mes, const QString& numeroAsiento, const QVariant& periodo, bool centroCosto,
                    bool pantalla, bool de80mm);

}  // namespace ast

namespace ModGlobal {

// The statement that finds the entries of a voucher (type, 13-character
// number), one row per entry, in entry order.  An empty date leaves the
// date out; a date is read by the regional rules and sent as a date value.
// Empty when the date is no date (such a voucher has no entry to show).
QString SentenciaDatosAsiento(const QString& tc, const QString& idComprobante, const QString& fecha);

// Shows every entry of a voucher on screen, one report each, with the
// cost-centre layout when `centroCosto`.  Nothing is shown and nothing is
// said when there is none.  No error trap: a failure reaches the caller's.
void DatosAsiento(const QString& tc, const QString& idComprobante, const QString& fecha, bool centroCosto);

}  // namespace ModGlobal
