/*
 * Lists the system's printers, makes a QPrinter through a replaceable factory and passes a file to
 * the desktop's mail program. CreaImpresora and setFabricaImpresoras share one stored factory.
 */
#include "platform/impresoras.h"

#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>

namespace {
FabricaImpresoras& fabrica()
{
    // Built on first use, so it is ready whichever caller comes first.
    static FabricaImpresoras f;
    return f;
}
}  // namespace

std::vector<ImpresoraInstalada> ImpresorasInstaladas()
{
    std::vector<ImpresoraInstalada> out;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        out.push_back({p.printerName(), p.location()});
    return out;
}

std::unique_ptr<QPrinter> CreaImpresora(const QString& dispositivo)
{
    if (fabrica())
        return fabrica()(dispositivo);
    auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
    // A blank name sets nothing, and QPrinter stays on the default printer.
    if (!dispositivo.trimmed().isEmpty())
        p->setPrinterName(dispositivo.trimmed());
    return p;
}

void setFabricaImpresoras(FabricaImpresoras f) { fabrica() = std::move(f); }

bool EnviaPorCorreo(const QString& archivo)
{
    const QString programa = QStandardPaths::findExecutable(QStringLiteral("xdg-email"));
    if (programa.isEmpty())
        return false;
    // No shell splits the path, so spaces in it are harmless.
    return QProcess::startDetached(programa, {QStringLiteral("--attach"), archivo});
}
