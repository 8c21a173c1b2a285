#pragma once
// The server's date and time for the rows that several workstations write,
// and the configuration reader it falls back on.

#include <QDateTime>
#include <QString>
#include <functional>

namespace ModGlobal {
// Set at start-up when "UTILIZARFECHADIA" is "SI": without an answer from
// the server, the configured operating date ("FECHAOPERHASTA") is used.
extern bool gUtilizarFechaDia;

// Reads a configuration key of a group; the configuration store installs
// itself here.  The default answers " " (a missing key).
std::function<QString(const QString& key, const QString& group)>& lectorCfg();

// The server's clock cut to whole seconds; the configured operating date or
// the workstation's clock when the server does not answer.  Never fails.
QDateTime FechaServidor();

// A text read as a date by the workstation's regional rules (day first in
// es_AR), a time part allowed; invalid when it is no date.
QDateTime LeeFechaRegional(const QString& texto);
}  // namespace ModGlobal
