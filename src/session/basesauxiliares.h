#pragma once
// The statistics database (its configuration gives the command time-out)
// and the remote databases: the company-group database and the points of
// sale that receive the saved changes.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace ModGlobal {

// Names and addresses of the statistics and company-group databases,
// read from the station's Kestrum.INI each time:
//   [BaseDeDatos] Estadisticas      name of the statistics database
//   [GrupoEmpresa] Base             default database and login
//   [GrupoEmpresa] Clave            default password, encoded (default: Base)
//   [GrupoEmpresa] Servidor         primary default server address
//   [GrupoEmpresa] ServidorAlterno  alternate default server address
//   [GrupoEmpresa] Retirados        host names no longer in service (comma list)
struct AjustesBasesAuxiliares {
    QString estadisticas;
    QString grupo;
    QString claveGrupo;
    QString servidorPrincipal;
    QString servidorAlterno;
    QStringList servidoresRetirados;
};
AjustesBasesAuxiliares ajustesBasesAuxiliares();

// Opens ModGlobal::gDBVL on the main server and sets ModGlobal::gTimeOut
// (45 unless the statistics configuration "TimeOut" gives another
// number).  Shows nothing and never fails.
void VerificaConexionVL();

// Opens ModGlobal::gDBRemota.  Empty `servidor`: the company-group database
// of the statistics configuration (two attempts).  Otherwise a point of sale;
// with `codigo` its V_TA_TPV row records whether it was reached and, when
// not, that it misses item and price changes.  Port "3306" (the web store's
// row) is never connected.
bool ConexionBaseRemota(const QString& servidor, const QString& dbname, const QString& usuario,
                        const QString& password, const QString& codigo, const QVariant& puerto);

}  // namespace ModGlobal
