#pragma once
// Client of the suite's central service: asks for a one-time ticket for the
// logged user and opens the module's page with it in a browser window.

#include <QString>
#include <QStringList>

namespace ModQueltaCore {

// Settings of the central service, read from the station's Kestrum.INI
// (section [QueltaCore]) each time:
//   Bases      base addresses (scheme://host[:port], comma list) to which
//              credentials may be sent
//   Host       host name of the service's public server
//   Telefono   support telephone number shown in the base-id messages
//   ConexionMs / TotalMs   time-outs of the ticket request
struct Config {
    QStringList basesPermitidas;
    QString hostCentral;
    QString telefonoSoporte;
    int conexionMs = 5000;     // until the request has been sent
    int totalMs = 50000;       // whole request
};
Config config();

// The base id as stored: configuration key "QUELTACORE_IDBASE" of the main
// database, trimmed (empty when missing).
QString LeeIdBase();
// Stores the base id with the suite's two statements; false with `error`
// set when the database refused them.
bool GuardaIdBase(int id, QString* error);

struct Peticion {
    QString base;
    QString modulo;
    QString servidor;
    QString baseDatos;
    QString usuarioSql;
    QString passwordSql;
    QString usuarioSistema;
    QString passwordSistema;
    QString nombreSesion;
    QString idBase;
};

bool PideIdBase(QString& idBase);
bool EsHostCentral(const QString& url);
// True when `base` is one of the configured addresses.
bool EsBasePermitida(const QString& base);
bool AbreModulo(const Peticion& p, bool& needIdBase, QString& errText);
QString ObtieneTicket(const Peticion& p, bool& needIdBase, QString& errText);
QString TextoErrorTicket(int status, const QString& urlPedido, const QString& base,
                         const QString& modulo, const QString& servidor, const QString& baseDatos,
                         const QString& usuarioSistema, const QString& respuesta);
// Opens the address in a browser's application mode (a Chromium-family
// browser when present, else the default browser).  Above 32 means success.
int AbreEdgeApp(const QString& url);
QString CodificaURL(const QString& texto);
QString URLDeApp(const QString& comando);
QString BaseURL(const QString& url);
QString RutaURL(const QString& url);

}  // namespace ModQueltaCore

namespace ModUtilVelBar {
// True when `comando` named a central-service module (whether or not it
// opened); false when it is no such command.
bool AbreModuloCentral(const QString& comando, bool mostrarErrores);
}  // namespace ModUtilVelBar
