#pragma once
// The stock card of the tab "Datos": the item's movements since a date, its
// balance per depot, batch and serial, and the quantities held reserved.

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class DB_Dll;

namespace FichaStock {

inline constexpr int kColumnas = 9;
inline constexpr long kAmarillo = 0xFFFF;

const QStringList& Encabezados();
const std::array<int, kColumnas>& AnchosX();

// First day of the card: the box read as a regional date (two- or
// four-digit year), else the server's date less 30 days.
QDate Desde(const QString& texto, const QDate& hoyServidor);

struct Fila {
    QStringList celdas;       // 9 texts
    bool amarilla = false;    // balance and reservation rows
    bool titulo = false;      // a heading of the balances or reservations (its text in the third cell)
};
// The rows below the heading; empty when the item has no movement since
// `desde` (then no balances nor reservations either).
std::vector<Fila> Filas(DB_Dll& db, const QString& codigo, const QDate& desde);

// The account of a voucher: for "FCC" and "FPC" (any case) the CUENTA of
// its header in C_MV_CPTE ("" when missing); "" for any other type.
QString CuentaComprobante(DB_Dll& db, const QString& tc, const QString& numero);

}  // namespace FichaStock
