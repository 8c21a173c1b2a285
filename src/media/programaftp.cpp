#include "media/programaftp.h"

#include "media/frmmainftp.h"
#include "media/procesaftp.h"
#include "platform/argumentos.h"

namespace ProgramaFTP {

Salida Ejecuta(const QStringList& argumentos)
{
    Salida s;
    const QString parametros = argumentos.value(0);
    QString local = argumentos.value(1);
    // read: the server's password leaves the process's argument memory
    Argumentos::OcultaValor("PASSWORD");
    bool falla = true;
    const SWFTPc::ResultadoFTP r = SWFTPc::ProcesaFTP(parametros, falla, local);
    if (parametros.trimmed().isEmpty()) {
        s.ventana = FrmMainFTP::Abierta() != nullptr;
        return s;
    }
    // A job that moved nothing and stopped tells only why; one that moved
    // files tells its counts, then why it stopped or what the operator let
    // pass.  Anything but a job run to its end without a failure leaves
    // with 1.
    const bool nada = r.movidos == 0 && r.fallidos == 0;
    if (!r.motivo.isEmpty() && nada) {
        s.codigo = 1;
        s.resumen = r.motivo;
        return s;
    }
    if (!r.conectado) {
        s.codigo = 1;
        s.resumen = r.loginRechazado
                        ? QStringLiteral("El servidor FTP rechazó el usuario o la contraseña")
                        : QStringLiteral("No se pudo conectar al servidor FTP");
        return s;
    }
    s.codigo = r.fallidos > 0 || !r.motivo.isEmpty() || !r.pasados.isEmpty() ? 1 : 0;
    s.resumen = QStringLiteral("Transferidos: %1. Fallidos: %2.").arg(r.movidos).arg(r.fallidos);
    if (!r.motivo.isEmpty())
        s.resumen += QLatin1Char(' ') + r.motivo;
    for (const QString& e : r.pasados)
        s.resumen += QStringLiteral(" Error pasado por alto: ") + e;
    return s;
}

}  // namespace ProgramaFTP
