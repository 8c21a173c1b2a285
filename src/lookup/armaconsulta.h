#pragma once
// How the look-up service turns a table name or a statement into the
// statement its window runs: filter wrapping, row limit, the given
// statement, the search masks and the default statement.  No window and no
// database here: the column probe is passed in.

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace ArmaConsulta {

// The row limit from the text of "TopConsArt": its leading number rounded
// half to even; 1000 when that is 0 or there is no number.
int limiteFilas(const QString& topConsArt);

// " (" + Where + ") " unless Where is one character (trimmed) or begins "(".
QString envuelveWhere(const QString& where);

// Every whole name V_TARMENO (any case, outside literals) becomes
// VT_TARMENO, unless the statement reads Stk_Stock_UDKG.
QString renombraVistaArticulos(const QString& sql);

struct Entrada {
    QString sql;                // a statement or a table name
    QString campoBusqueda;
    QString where;
    QString sentenciaOpcional;
    QString topConsArt;         // text of the setting
    bool usarMascaras = false;
    QString rutaMascaras;
    // Column names of a table in its order; nullopt when the probe failed.
    std::function<std::optional<QStringList>(const QString& tabla)> columnas;
};

struct Resultado {
    QString sentencia;
    QString campoBusqueda;      // written back to the caller
    QString where;              // written back to the caller
    bool debeConfigurar = false;  // mask with one column and no order column
};

Resultado arma(const Entrada& e);

}  // namespace ArmaConsulta
