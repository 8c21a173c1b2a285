/*
 * Shows, logs and records the program's errors, and writes an action record for vouchers.
 * TratamientoError opens the dialog and returns the operator's answer, which the callers use to go
 * on, retry or stop; AnotaError only writes the log. NumeroError and DescripcionError turn C++
 * exceptions into the numbers and texts these functions take. The logging and recording functions
 * absorb ordinary failures, because they run beside other work that must not fail on their
 * account.
 */
#include <stdexcept>
#include "core/modglobal_error.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTime>
#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "core/interno.h"
#include "core/modglobal.h"
#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "data/modglobal_sentencias.h"
#include "platform/archivoseguro.h"
#include "platform/cp1252.h"
#include "platform/dialogoerror.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"

namespace ModGlobal {

namespace {

// Creates the file when missing, never through a symbolic link.
void creaSiFalta(const QString& ruta)
{
    // Opened for appending and closed at once, so an existing log keeps its content. A failed open
    // is ignored.
    const int fd = ArchivoSeguro::abre(ruta, O_WRONLY | O_CREAT | O_APPEND);
    if (fd >= 0)
        ::close(fd);
}

QString conSeparador(const QString& carpeta)
{
    // Either kind of slash is accepted as an ending, so a file name can be appended directly.
    QString c = Utilidades::AgregaBarra(carpeta);
    if (!c.endsWith(u'/') && !c.endsWith(u'\\'))
        c += u'/';
    return c;
}

}  // namespace

Utilidades& gUtil()
{
    // One instance for the whole program, so the ArchivoLog set by InicializaLogErrores is seen by
    // every user of gUtil.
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

namespace {

QString mensajeError(long numero, const QString& descripcion)
{
    DialogoError::Error e;
    e.numero = numero;
    e.descripcion = descripcion;
    return DialogoError::Mensaje(e);
}

// The log file, created when missing; empty when it cannot be named.
QString logErrores()
{
    // Runs while another error is being handled, so nothing may be thrown from here. With an empty
    // path escribeLog writes nothing.
    try {
        const QString ruta = CarpetaLogErrores() + QStringLiteral("VLERR.LOG");
        creaSiFalta(ruta);
        return ruta;
    } catch (...) {
        return QString();
    }
}

void escribeLog(const QString& ruta, const QString& rutina, const QString& mensaje, int respuesta)
{
    try {
        if (!ruta.isEmpty())
            Cp1252::appendLine(ruta, Utilidades::LineaLog(QDateTime::currentDateTime(), rutina, mensaje, respuesta));
    } catch (...) {
    }
}

}  // namespace

// Returns the dialog's answer, which `pasos` compares with Msg::Ignore and Msg::Retry. Origin
// "Articulos" and routine "Cfg" give the title "Articulos - Cfg Aviso al operador!!! - 2 ".
int TratamientoError(long numero, const QString& descripcion, const QString& origen, int botones,
                     const QString& rutina)
{
    DialogoError::Error e;
    e.archivoLog = logErrores();
    e.numero = numero;
    e.descripcion = descripcion;
    e.rutina = rutina;
    e.botones = botones;
    e.titulo = origen;
    if (!rutina.isEmpty())
        e.titulo += QStringLiteral(" - ") + rutina;
    e.titulo += QStringLiteral(" Aviso al operador!!! - 2 ");
    return DialogoError::Muestra(e);
}

// For errors the operator need not answer: the log line gets 0 as its answer.
void AnotaError(long numero, const QString& descripcion, const QString& rutina)
{
    escribeLog(logErrores(), rutina, mensajeError(numero, descripcion), 0);
}

long NumeroError(const std::exception& e)
{
    // A number of 0 becomes 5, so an exception is never reported with 0, which would read as no
    // error.
    if (const auto* ado = dynamic_cast<const AdoException*>(&e))
        return ado->number() != 0 ? ado->number() : 5;
    if (dynamic_cast<const std::overflow_error*>(&e))
        return 6;
    if (dynamic_cast<const std::domain_error*>(&e))
        return 11;
    if (dynamic_cast<const std::invalid_argument*>(&e))
        return 13;
    return 5;
}

QString DescripcionError(const std::exception& e)
{
    // Tested before the number, so a database error keeps its own text even if its number happens
    // to be 6, 11 or 13.
    if (const auto* ado = dynamic_cast<const AdoException*>(&e))
        return ado->description();
    switch (NumeroError(e)) {
    case 6:
        return QStringLiteral("Desbordamiento");
    case 11:
        return QStringLiteral("División por cero");
    case 13:
        return QStringLiteral("No coinciden los tipos");
    default:
        return QString::fromUtf8(e.what());
    }
}

void InicializaLogErrores()
{
    // Opening the file is the test of whether the program folder can be written; if it fails, the
    // log goes to the TEMP folder. This sets only gUtil().ArchivoLog: TratamientoError and
    // AnotaError use CarpetaLogErrores.
    const QString candidato = conSeparador(Sistema::CarpetaPrograma()) + QStringLiteral("VLERR.LOG");
    // Opened as the log is written: a regular file only, no link followed,
    // nothing created elsewhere, no wait on a FIFO.
    const int fd = ArchivoSeguro::abre(candidato, O_WRONLY | O_CREAT | O_APPEND);
    if (fd >= 0) {
        ::close(fd);
        gUtil().ArchivoLog = candidato;
    } else {
        gUtil().ArchivoLog = conSeparador(qEnvironmentVariable("TEMP")) + QStringLiteral("VLERR.LOG");
    }
}

// `inicio` is in seconds since midnight. Spans of a day or more cannot be told from shorter ones.
float SegundosDesde(float inicio)
{
    const float ahora = float(QTime::currentTime().msecsSinceStartOfDay()) / 1000.0f;
    float d = ahora - inicio;
    // Late in the day a float moves in steps of about 0.008 s. Without this test a tiny negative
    // difference would have a whole day added below.
    if (std::fabs(d) < 0.01f)
        return 0;
    // Midnight has passed: from 86390 to 5 the difference is -86385, and adding 86400 gives 15.
    if (d < 0)
        d += 86400;
    return d;
}

// Builds its INSERT in the program-wide gCamposValores, so it must not be called while a caller is
// still filling that list for its own statement.
void RegistraAccionComprobante(const QString& tc, const QString& idComprobante, QString& idComplemento,
                               bool alta, bool modificacion, bool baja, const QString& descripcion,
                               const QString& cuenta, bool error)
{
    Q_UNUSED(baja);
    // The caller's variable is changed too: an empty one comes back as "0".
    if (idComplemento.isEmpty())
        idComplemento = QStringLiteral("0");
    Interno::sinFallas([&] {
        // The first flag that holds decides: `error` wins over `alta`, and `alta` over
        // `modificacion`. With none of them set the type is "B".
        const QString tipo = error ? QStringLiteral("ER")
                                   : alta ? QStringLiteral("A")
                                          : modificacion ? QStringLiteral("M") : QStringLiteral("B");
        const QString proceso = Utilidades::AlineaIzquierda(
            NombreEjecutable().trimmed() + u' ' + gParametroAdicional, 255);
        const QString texto = QStringLiteral("'");
        const QString numero = QStringLiteral("@");
        // The program-wide list, started afresh: whatever it held is discarded.
        AgregaCampoValor(QStringLiteral("TC"), Utilidades::FormateaCodigo(tc.trimmed(), 4), texto, true);
        AgregaCampoValor(QStringLiteral("IdComprobante"), idComprobante, texto);
        AgregaCampoValor(QStringLiteral("IdComplemento"), idComplemento.trimmed().toLongLong(), numero);
        AgregaCampoValor(QStringLiteral("Tipo_accion"), tipo, texto);
        AgregaCampoValor(QStringLiteral("FECHAHORA"), FechaServidor(), texto);
        AgregaCampoValor(QStringLiteral("Usuario"), gUsuarioLogeado, texto);
        AgregaCampoValor(QStringLiteral("PC"), Sistema::NombrePC(), texto);
        AgregaCampoValor(QStringLiteral("SYSTEMUSER"), Utilidades::AlineaIzquierda(descripcion, 255).trimmed(), texto);
        AgregaCampoValor(QStringLiteral("Proceso"), proceso, texto);
        AgregaCampoValor(QStringLiteral("ProcesoLote"), QString(), texto);
        AgregaCampoValor(QStringLiteral("Cuenta"), Utilidades::AlineaIzquierda(cuenta.trimmed(), 15).trimmed(), texto);
        QString sql = QStringLiteral(" INSERT INTO V_MV_CPTEACCIONES ");
        ArmaValues(sql, gCamposValores, true);
        gDB().EjecutaConsultaSQL(sql);
    });
    // A failed statement leaves the list empty as well.
    gCamposValores.clear();
}

// An empty `proceso` is filled with the program's name and handed back to the caller.
void RegistraErrorSQL(const QString& sentencia, QString& proceso, long numeroNativo, const QString& descripcion)
{
    if (proceso.isEmpty())
        proceso = NombreEjecutable();
    DB_Dll& db = gDB();
    AdoRecordset rs;
    // The row read does not matter; the query only provides a recordset on AUX_ERR to which a new
    // row can be added.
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
                // Seconds are dropped: 10:15:42 is stored as 10:15:00.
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
        // The end of the program passes; other failures are dropped below, so that recording one
        // error does not raise another.
        throw;
    } catch (...) {
    }
    Interno::cierraSinFallas(db, rs);
}

}  // namespace ModGlobal
