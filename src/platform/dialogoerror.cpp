/*
 * Builds the error text once, shows it through the operator service and logs the same text with
 * the answer, so dialog and log agree.
 */
#include "platform/dialogoerror.h"

#include <QDateTime>

#include "platform/cp1252.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

namespace DialogoError {

QString Mensaje(const Error& e)
{
    QString m = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(e.numero)
              + QStringLiteral(") ") + e.descripcion.trimmed();
    if (!e.sentencia.trimmed().isEmpty())
        m += QStringLiteral("\r\n\r\n") + e.sentencia.trimmed();
    return m;
}

int Muestra(const Error& e)
{
    if (e.numero == 0)
        return 0;
    const QString mensaje = Mensaje(e);
    int respuesta = 0;
    try {
        respuesta = operador().msgBox(mensaje, e.botones, e.titulo);
    } catch (const ProgramaTerminado&) {
        // Must stay ahead of the catch-all, which would swallow the end of the program; no log
        // line is written on this path.
        throw;
    } catch (...) {
        respuesta = 0;
    }
    if (!e.archivoLog.isEmpty()) {
        // The operator has already answered, so a failed write must not lose that answer.
        try {
            Cp1252::appendLine(Utilidades::RutaLocal(e.archivoLog),
                               Utilidades::LineaLog(QDateTime::currentDateTime(), e.rutina, mensaje, respuesta));
        } catch (...) {
        }
    }
    return respuesta;
}

}  // namespace DialogoError
