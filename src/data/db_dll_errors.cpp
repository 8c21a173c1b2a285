// DB_Dll: the class's own error dialog and its log line in "VLERR.LOG".
#include <QDateTime>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "platform/dialogoerror.h"
#include "platform/operador.h"
#include "platform/utilidades.h"

// The log line is the platform's (see Utilidades::LineaLog); these two stay
// as the class's own names for it.
QString DB_Dll::NombreRespuesta(int respuesta) { return Msg::answerName(respuesta); }

QString DB_Dll::LineaLogError(const QDateTime& momento, const QString& rutina, const QString& mensaje,
                              int respuesta)
{
    return Utilidades::LineaLog(momento, rutina, mensaje, respuesta);
}

QString DB_Dll::rutaLogErrores() const
{
    if (!gLogErr.isEmpty())
        return gLogErr;
    QString carpeta = ConnString::stationFolder();
    if (!carpeta.endsWith(QLatin1Char('/')))
        carpeta += QLatin1Char('/');
    return carpeta + QStringLiteral("VLERR.LOG");
}

int DB_Dll::TratamientoErrores(long number, const QString& description, const QString& source, int Botones,
                               const QString& Rutina)
{
    if (SinMensajes)
        return 0;
    DialogoError::Error e;
    e.numero = number;
    e.descripcion = description;
    e.rutina = Rutina;
    e.botones = Botones;
    e.titulo = source + (Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina)
             + QStringLiteral(" Aviso al operador!!! - 5 ");
    e.archivoLog = rutaLogErrores();
    return DialogoError::Muestra(e);
}

int DB_Dll::muestraError(long number, const QString& description, const QString& rutina)
{
    // Title "<rutina> Aviso al operador!!!"; this dialog writes no log line
    // (mUtil has no log file).
    return mUtil.MuestraError(int(number), description, int(Msg::AbortRetryIgnore) | int(Msg::Critical),
                              QString(), rutina + QStringLiteral(" Aviso al operador!!!"));
}
