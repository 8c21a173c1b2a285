#pragma once
// "BASES.TXT": the connections registered on this workstation, one line of
// five comma-separated items (name, database, user, encoded password,
// server with "#" in front for Oracle) ended by CR LF.

#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct LineaBaseRegistrada {
    QString nombre;      // "SERVER / DATABASE"
    QString dbName;
    QString usuario;
    QString password;    // decoded
    QString servidor;    // "#" in front for Oracle, may end in ":port"
};

namespace BasesRegistradas {
// Full path of the file in the station folder (found without regard to case).
QString Ruta();
bool Existe();

// The reversible encoding of the password item (Utilidades::Codifica).
QString Codifica(const QString& texto);
QString Decodifica(const QString& texto);

// Name of a connection: the server upper-cased, trimmed and cut before its
// first ":", " / ", the database upper-cased and trimmed.
QString NombreConexion(const QString& servidor, const QString& dbName);

struct Lectura {
    std::vector<LineaBaseRegistrada> lineas;
    bool existe = false;
    QString error;        // not empty: the file ends inside a connection or cannot be read
};
// Every connection in the file, in order.
Lectura Lee();
// The first connection whose trimmed name equals the trimmed `nombre`
// (upper and lower case distinct).  `error` receives a read failure that
// came before any match.
std::optional<LineaBaseRegistrada> Busca(const QString& nombre, QString* error = nullptr);
}  // namespace BasesRegistradas

namespace LBM_Common {
// Appends one connection.  Throws std::runtime_error when the file cannot
// be written.
void RegistraBase(const QString& nombre, const QString& dbName, const QString& usuario,
                  const QString& password, const QString& servidor, bool esOracle);
}  // namespace LBM_Common
