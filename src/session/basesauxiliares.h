#pragma once
// The statistics database (its configuration gives the command time-out)
// and the remote databases: the company-group database and the points of
// sale that receive the saved changes.

#include <QString>
#include <QStringList>
#include <QVariant>

namespace ModGlobal {

// Fixed names and addresses; settings with these defaults.
struct AjustesBasesAuxiliares {
    // Name, login and password of the statistics database.
    QString estadisticas = QStringLiteral("QX_PLORDENTIMAK");
    // Default database, login and password of the company-group database.
    QString grupo = QStringLiteral("TORVAMEQULIN");
    QString servidorPrincipal = QStringLiteral("grupo1.kestrum.com.ar");
    QString servidorAlterno = QStringLiteral("grupo2.kestrum.com.ar");
    // Host names no longer in service: replaced by the primary address.
    QStringList servidoresRetirados;
};
AjustesBasesAuxiliares& ajustesBasesAuxiliares();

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
