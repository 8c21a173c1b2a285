#pragma once
// Which tables the points of sale and the company group receive.
//
// A table belongs to at most one family (items, prices, accounts, small
// tables); a point of sale refuses a family through its exception flag in
// V_TA_TPV and, when it misses work of a family, gets the family's pending
// flags set.  Script replication and row replication know different
// members.  The company group takes the tables named in its settings
// (TA_CONFIGURACION, read each time, nothing kept).

#include <QString>
#include <QStringList>
#include <optional>

namespace ModGruposEmp {

enum class Replicacion { Script, Fila };

struct Familia {
    QString nombre;          // "ARTICULOS", "PRECIOS", "CUENTAS", "TABLAS"
    QString excepcion;       // flag column of V_TA_TPV that keeps it away
    QStringList pendientes;  // flag columns set when a point misses its work
};

// The family of a table (any case, the name as given); none when the
// table belongs to no family of that kind of replication.
std::optional<Familia> FamiliaTabla(const QString& tabla, Replicacion r);

// The table name with every "@ADMIN_" removed, in any case.
QString QuitaAdmin(const QString& tabla);

// The company group's settings as stored (a missing key reads " ").
struct AjustesGrupo {
    QString deshabilitado;   // GRP_Deshabilitado: on only when exactly "0"
    QString tablas;          // auxiliary value of GRP_Tablas: "A|B|"
    QString checks;          // GRP_CHECKS
    QString servidor;        // GRP_Server (":" and a port may follow)
    QString base;            // GRP_Base (also login and password)
    QString tipos;           // GRP_Tipos: insert, update, delete as "1"/"0"
};
AjustesGrupo LeeAjustesGrupo();

// Whether the table goes to the company group under those settings and
// the additional start parameter.
bool TablaReplicaGrupo(const QString& tabla, const AjustesGrupo& a, const QString& parametroAdicional);
// The same with the stored settings and ModGlobal::gParametroAdicional.
bool TablaReplicaGrupo(const QString& tabla);

// The operations row replication may send: "111" for a point of sale,
// GRP_Tipos for the company group.  Position 0 insert, 1 update, 2 delete.
bool MascaraPermite(const QString& mascara, int posicion);

}  // namespace ModGruposEmp
