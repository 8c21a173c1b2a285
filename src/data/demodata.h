#pragma once
// The demo database: a small Argentine shop (or, for benchmarks, a large
// catalogue) written into a database that already has the schema.

#include <QString>
#include <functional>

class AdoConnection;

namespace DemoData {
struct Opciones {
    int articulos = 300;
    // Turns a demo password into its stored form (the session's hashing).
    std::function<QString(const QString&)> guardaClave;
    // Progress for long runs: called every 10,000 items.
    std::function<void(int)> progreso;
};
// Demo users and their passwords.
inline constexpr const char* kUsuarioAdmin = "ADMIN";
inline constexpr const char* kClaveAdmin = "admin";
inline constexpr const char* kUsuarioVendedor = "VENDEDOR";
inline constexpr const char* kClaveVendedor = "vendedor";

// EAN-13 for a 12-digit body (check digit appended).
QString ean13(const QString& body12);
// An item code in its stored form (numeric, right-aligned in 25).
QString codigoArticulo(long n);

// Fills the tables; false with `error` when a statement failed (nothing is
// left half written: each part runs in one transaction).
bool cargar(AdoConnection& cn, const Opciones& op, QString* error = nullptr);
// The database holds the demo's current layout: the price classes of the
// cost chain (sale class 4) and every item's identity unit row.  False for
// a demo made by an earlier version (or a database that is no demo).
bool disposicionVigente(AdoConnection& cn);
}  // namespace DemoData
