// DB_Dll: the class's own error dialog and its log line in "VLERR.LOG".
#include <QDateTime>
#include <QDir>
#include <QFile>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "platform/operador.h"

QString DB_Dll::NombreRespuesta(int respuesta)
{
    switch (respuesta) {
    case Msg::Retry: return QStringLiteral("Reintentar");
    case Msg::Ignore: return QStringLiteral("Ignorar");
    case Msg::Abort: return QStringLiteral("Abortar");
    case Msg::Cancel: return QStringLiteral("Cancelar");
    case Msg::Yes: return QStringLiteral("Si");
    case Msg::No: return QStringLiteral("No");
    default: return {};
    }
}

QString DB_Dll::LineaLogError(const QDateTime& momento, const QString& rutina, const QString& mensaje,
                              int respuesta)
{
    // The date is month-day-year with dashes whatever the regional settings.
    const QString parteRutina =
        rutina.isEmpty() ? QString() : (QStringLiteral("- ") + rutina).trimmed();
    return momento.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ')
         + momento.toString(QStringLiteral("HH:mm:ss")) + QStringLiteral(" Rutina: ") + parteRutina
         + QStringLiteral(" Mensaje ") + mensaje.trimmed() + QStringLiteral(" Respondio : ")
         + NombreRespuesta(respuesta);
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
    const QString ruta = rutaLogErrores();
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(number)
                          + QStringLiteral(") ") + description.trimmed();
    const QString parteRutina = Rutina.isEmpty() ? QString() : QStringLiteral(" - ") + Rutina;
    const QString titulo = source + parteRutina + QStringLiteral(" Aviso al operador!!! - 5 ");
    if (number == 0)
        return 0;
    int respuesta = 0;
    try {
        respuesta = operador().msgBox(mensaje, Botones, titulo);
    } catch (const std::exception&) {
        respuesta = 0;
    }
    QFile f(ruta);
    if (f.open(QIODevice::Append)) {
        // The suite's text files are Windows-1252 with CR LF.
        f.write(LineaLogError(QDateTime::currentDateTime(), Rutina, mensaje, respuesta).toLatin1());
        f.write("\r\n");
        f.close();
    }
    return respuesta;
}

int DB_Dll::muestraError(long number, const QString& description, const QString& rutina)
{
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(number)
                          + QStringLiteral(") ") + description.trimmed();
    return operador().msgBox(mensaje, int(Msg::AbortRetryIgnore) | int(Msg::Critical),
                             rutina + QStringLiteral(" Aviso al operador!!!"));
}
