#pragma once
// The online store's row of the points of sale (V_TA_TPV, port 3306) as
// the publishing window's "Grabar" of the site frame adds it: its code, the
// values of the new row and the rule that decides whether one is added.

#include <QString>
#include <QVariant>
#include <utility>
#include <vector>

class DB_Dll;

namespace ConfiguracionWeb {

// The store's rows, the port compared as text.
QString SentenciaFilaTienda();

// The five fields of the store's MySQL connection, as the window shows them.
struct CamposTienda {
    QString server, dbname, usuario, password, puerto;
};

// The highest code from "9999" downwards that no row of V_TA_TPV uses
// (codes compared without their leading blanks).  Throws AdoException when
// the table cannot be read or no code is left.
QString codigoSucursalTPV(DB_Dll& db);

// Whether the fields describe the store: a server and the port 3306.
// Anything else is no store, and adding it would only add one more point
// of sale at every save.
bool DescribenLaTienda(const CamposTienda& c);

// The columns of the new row and their values.
std::vector<std::pair<QString, QVariant>> ValoresFilaTienda(const CamposTienda& c, const QString& codigo,
                                                            const QString& unidadNegocio);

enum class FilaTienda { Existe, Agregada, NoEsTienda };
// Adds the store's row when V_TA_TPV has none and the fields describe the
// store; an existing row is never changed.  Throws AdoException on a failed
// read or insert.
FilaTienda AgregaFilaTienda(DB_Dll& db, const CamposTienda& c, const QString& unidadNegocio);

// The store's connection as every upload to it takes it: the first store
// row (port 3306) and, when the maker's servers are configured
// (CATALOGO_SERVER_QUELTA "SI") and the row names the maker's MySQL server,
// the station's encrypted password in place of the row's, which is kept
// empty.  Texts as the row holds them; all empty without a row.
struct DatosTienda {
    QString server, dbname, usuario, password, puerto;
};
DatosTienda LeeDatosTienda(DB_Dll& db);

// Empties the password of the store's rows that hold `clave` (the maker's,
// saved there in clear by earlier versions).  Throws AdoException.
void BorraClave(DB_Dll& db, const QString& clave);

}  // namespace ConfiguracionWeb
