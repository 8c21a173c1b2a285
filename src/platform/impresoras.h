#pragma once
// The workstation's printers: the installed ones (device name and port) and
// the printer a report prints on, made by a factory that tests replace.

#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QPrinter;

struct ImpresoraInstalada {
    QString dispositivo;   // device name
    QString puerto;        // port or address ("" when the system gives none)
};

std::vector<ImpresoraInstalada> ImpresorasInstaladas();

// Makes the printer for a device name ("" = the default printer).  The
// default factory gives the real printer.
using FabricaImpresoras = std::function<std::unique_ptr<QPrinter>(const QString& dispositivo)>;
std::unique_ptr<QPrinter> CreaImpresora(const QString& dispositivo);
void setFabricaImpresoras(FabricaImpresoras fabrica);   // empty: the real printer again

// Hands a file to the desktop's mail program as an attachment
// ("xdg-email --attach", started with an argument list).  False when there
// is no mail program or it could not start.
bool EnviaPorCorreo(const QString& archivo);
