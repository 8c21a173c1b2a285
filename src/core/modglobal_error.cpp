#include "core/modglobal_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "core/modglobal.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/cp1252.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace ModGlobal {

namespace {

// Creates the file when missing, never through a symbolic link.
void creaSiFalta(const QString& ruta)
{
    const QByteArray p = QFile::encodeName(ruta);
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_CLOEXEC, 0644);
    if (fd >= 0)
        ::close(fd);
}

QString conSeparador(const QString& carpeta)
{
    QString c = Utilidades::AgregaBarra(carpeta);
    if (!c.endsWith(u'/') && !c.endsWith(u'\\'))
        c += u'/';
    return c;
}

}  // namespace

Utilidades& gUtil()
{
    static Utilidades u;
    return u;
}

QString CarpetaLogErrores()
{
    QString carpeta;
    if (!qEnvironmentVariable("temp").isEmpty())
        carpeta = qEnvironmentVariable("tmp").trimmed();
    if (carpeta.isEmpty())
        carpeta = Sistema::CarpetaTemporal();
    return conSeparador(Utilidades::RutaLocal(carpeta));
}

int TratamientoError(long numero, const QString& descripcion, const QString& origen, int botones,
                     const QString& rutina)
{
    QString ruta;
    try {
        ruta = CarpetaLogErrores() + QStringLiteral("VLERR.LOG");
        creaSiFalta(ruta);
    } catch (...) {
    }
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(numero) +
                            QStringLiteral(") ") + descripcion.trimmed();
    QString titulo = origen;
    if (!rutina.isEmpty())
        titulo += QStringLiteral(" - ") + rutina;
    titulo += QStringLiteral(" Aviso al operador!!! - 2 ");
    if (numero == 0)
        return 0;
    int respuesta = 0;
    try {
        respuesta = operador().msgBox(mensaje, botones, titulo);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
        respuesta = 0;
    }
    try {
        if (!ruta.isEmpty())
            Cp1252::appendLine(ruta, Utilidades::LineaLog(QDateTime::currentDateTime(), rutina, mensaje,
                                                          respuesta));
    } catch (...) {
    }
    return respuesta;
}

void InicializaLogErrores()
{
    const QString candidato = conSeparador(Sistema::CarpetaPrograma()) + QStringLiteral("VLERR.LOG");
    QFile f(candidato);
    if (f.open(QIODevice::Append)) {
        f.close();
        gUtil().ArchivoLog = candidato;
    } else {
        gUtil().ArchivoLog = conSeparador(qEnvironmentVariable("TEMP")) + QStringLiteral("VLERR.LOG");
    }
}

float SegundosDesde(float inicio)
{
    const float ahora = float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    float d = ahora - inicio;
    if (std::fabs(d) < 0.01f)
        return 0;
    if (d < 0)
        d += 86400;
    return d;
}

void RegistraAccionComprobante(const QString& tc, const QString& idComprobante, QString& idComplemento,
                               bool alta, bool modificacion, bool baja, const QString& descripcion,
                               const QString& cuenta, bool error)
{
    Q_UNUSED(baja);
    if (idComplemento.isEmpty())
        idComplemento = QStringLiteral("0");
    try {
        const QString tipo = error ? QStringLiteral("ER")
                                   : alta ? QStringLiteral("A")
                                          : modificacion ? QStringLiteral("M") : QStringLiteral("B");
        const QString complemento = QString::number(idComplemento.trimmed().toLongLong());
        const QString proceso = Utilidades::AlineaIzquierda(
            NombreEjecutable().trimmed() + u' ' + gParametroAdicional, 255);
        const QString fecha = QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        const QStringList campos = {
            QStringLiteral("TC"),        QStringLiteral("IdComprobante"), QStringLiteral("IdComplemento"),
            QStringLiteral("Tipo_accion"), QStringLiteral("FECHAHORA"),   QStringLiteral("Usuario"),
            QStringLiteral("PC"),        QStringLiteral("SYSTEMUSER"),    QStringLiteral("Proceso"),
            QStringLiteral("ProcesoLote"), QStringLiteral("Cuenta"),
        };
        const QStringList valores = {
            DB_Dll::SQLValue(Utilidades::FormateaCodigo(tc.trimmed(), 4)),
            DB_Dll::SQLValue(idComprobante),
            complemento,
            DB_Dll::SQLValue(tipo),
            DB_Dll::SQLValue(fecha),
            DB_Dll::SQLValue(gUsuarioLogeado),
            DB_Dll::SQLValue(Sistema::NombrePC()),
            DB_Dll::SQLValue(Utilidades::AlineaIzquierda(descripcion, 255).trimmed()),
            DB_Dll::SQLValue(proceso),
            QStringLiteral("''"),
            DB_Dll::SQLValue(Utilidades::AlineaIzquierda(cuenta.trimmed(), 15).trimmed()),
        };
        QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ") + u'(' + campos.join(u',') +
                      QStringLiteral(") VALUES (") + valores.join(u',') + u')';
        gDB().EjecutaConsultaSQL(sql);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
}

void RegistraErrorSQL(const QString& sentencia, QString& proceso, long numeroNativo, const QString& descripcion)
{
    if (proceso.isEmpty())
        proceso = NombreEjecutable();
    DB_Dll& db = gDB();
    AdoRecordset rs;
    QString sql = QStringLiteral("select  top 1 * from AUX_ERR  with(nolock) ");
    try {
        db.AbrirRecordset(sql, rs, nullptr, 2, 3, -1, true);
        if (rs.isOpen()) {
            rs.AddNew();
            rs.Fields(QStringLiteral("Proceso")).setValue(proceso);
            {
                // The moment to the minute, as the "dd/mm/yy hh:mm" text of the log
                // gave it, stored as a date so that every engine reads it back.
                QDateTime ahora = QDateTime::currentDateTime();
                ahora.setTime(QTime(ahora.time().hour(), ahora.time().minute()));
                rs.Fields(QStringLiteral("Fecha")).setValue(ahora);
            }
            rs.Fields(QStringLiteral("Error")).setValue(qlonglong(numeroNativo));
            rs.Fields(QStringLiteral("Descripcion")).setValue(Utilidades::AlineaIzquierda(descripcion, 250));
            rs.Fields(QStringLiteral("sql")).setValue(sentencia);
            rs.Fields(QStringLiteral("PC")).setValue(Sistema::NombrePC());
            rs.Fields(QStringLiteral("Usuario")).setValue(gUsuarioLogeado);
            rs.Update();
        }
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (...) {
    }
    try {
        db.CierraRecordset(rs);
    } catch (...) {
    }
}

}  // namespace ModGlobal
