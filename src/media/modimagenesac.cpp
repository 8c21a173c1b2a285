/*
 * Uploads a list of item pictures to the web shop by preparing and running one FTP batch job.
 * Settings are read and checked first, and the parameter string is built before any name is
 * written. The names then go one a line to a commands file in the program folder, which the job
 * reads back and sends. The notice box opened before the list is written has to be closed on each
 * way out after that point. The job's result is finally turned into a count, an error flag and a
 * text for the caller.
 */
#include "media/modimagenesac.h"

#include <QCoreApplication>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "media/parametrosftp.h"
#include "media/procesaftp.h"
#include "platform/ajustes.h"
#include "platform/archivoseguro.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/dll_display.h"

namespace ModImagenesAC {

namespace {
const QString kRutaDefecto = QStringLiteral("Imagenes\\ImagenesWeb\\");
}

void EscribeLineaArchivo(const QString& ruta, const QString& linea, bool sobreescribe)
{
    // never through a link or into a FIFO planted at the name
    const int fd = ArchivoSeguro::abre(ruta, O_WRONLY | O_CREAT | (sobreescribe ? O_TRUNC : O_APPEND));
    QFile f;
    // On success the QFile owns the descriptor and closes it on destruction; when the open fails,
    // a valid descriptor is still ours and is closed by hand.
    if (fd < 0 || !f.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        if (fd >= 0)
            ::close(fd);
        return;
    }
    // The job decodes the list with fromLocal8Bit and strips the CR, so encoding and line ending
    // here must stay in step with that reader.
    f.write(linea.toLocal8Bit() + "\r\n");
}

int SubirImagenesWeb(const QStringList& nombres, bool& error, QString& textoError)
{
    error = false;
    // A blank setting is replaced by the default folder, which is also written to the
    // configuration, so the next run finds it there.
    QString ruta = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (ruta.isEmpty()) {
        ModGlobal::GrabaCfg(QStringLiteral("RutaImagenes"), kRutaDefecto, QString(), false, QStringLiteral("DATOS"),
                            true);
        ruta = kRutaDefecto;
    }
    const QString carpeta = Utilidades::AgregaBarra(Utilidades::RutaLocal(ModGlobal::RutaCompleta(ruta)));
    const QString cuenta = ModGlobal::Cfg(QStringLiteral("FTP_CODIGOCTA")).trimmed();
    if (cuenta.isEmpty()) {
        textoError = QStringLiteral("Falta configurar FTP_CODIGOCTA: no tiene informado el codigo de cuenta de queltavel.");
        error = true;
        return 0;
    }
    // The account becomes the start of the DIRWEB value, where neither character is allowed.
    // Testing it here lets the message name the setting to correct.
    if (cuenta.contains(QLatin1Char(';')) || cuenta.contains(QLatin1Char('='))) {
        textoError = QStringLiteral("El codigo de cuenta FTP_CODIGOCTA (") + cuenta
                   + QStringLiteral(") contiene \";\" o \"=\": no se subio ninguna imagen. Corrijalo en la configuracion.");
        error = true;
        return 0;
    }
    const QString servidor = Ajustes::Lee(QStringLiteral("TiendaWeb"), QStringLiteral("Servidor"), QString());
    if (servidor.isEmpty()) {
        textoError = QStringLiteral("No esta configurado el servidor FTP de la tienda web.");
        error = true;
        return 0;
    }
    const QString usuario = Ajustes::Lee(QStringLiteral("TiendaWeb"), QStringLiteral("Usuario"), QString());
    const QString clave = Ajustes::LeeSecreto(QStringLiteral("TiendaWeb"), QStringLiteral("Clave"), QString());
    // The string is made before anything else: a value it cannot carry
    // (an account code "x;PROXY=host;") stops the upload here, with nothing
    // written or sent.
    QString motivo;
    const std::optional<QString> parametros = ParametrosFTP::ArmaSubida(
        servidor, usuario, clave, cuenta + QStringLiteral("/public_html/ac/public/assets/images/"), carpeta, &motivo,
        Ajustes::Lee(QStringLiteral("TiendaWeb"), QStringLiteral("Puerto"), QString()));
    if (!parametros) {
        textoError = QStringLiteral("No se subieron las imagenes: ") + motivo;
        error = true;
        return 0;
    }

    Dll_Display& cartel = ModGlobal::gDisplay();
    bool cancelado = false;
    cartel.CartelMostrar(cancelado, QStringLiteral("Subiendo imagenes"));
    cartel.CartelInicio(QStringLiteral("Subiendo imagenes a la web"), true);
    QCoreApplication::processEvents();

    const QString comandos = Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + QStringLiteral("ComandosI.txt");
    // Names are appended one by one, so a list left by an earlier run has to go first or its
    // pictures would be sent again.
    QFile::remove(comandos);
    for (const QString& n : nombres) {
        if (!n.trimmed().isEmpty()) {
            EscribeLineaArchivo(comandos, n, false);
            QCoreApplication::processEvents();
            cartel.CartelMostrar(cancelado, QStringLiteral("Preparando para subir "), n.trimmed());
        } else {
            cartel.CartelMostrar(cancelado);
        }
        // Leaves with error still false and 0 sent, before the job is started; the names written
        // so far stay in the file until the next run removes it.
        if (cancelado) {
            cartel.CartelCerrar();
            return 0;
        }
    }
    cartel.CartelMostrar(cancelado, QStringLiteral("Subiendo imagenes "),
                         QStringLiteral("Total a subir ") + QString::number(nombres.size()));
    // Only a list of exactly one name is checked beforehand; in a longer list a missing picture is
    // left for the job to count as failed.
    if (nombres.size() == 1 && !ModGlobal::PuedeAbrirArchivo(carpeta + Utilidades::RutaLocal(nombres[0]))) {
        cartel.CartelCerrar();
        return 0;
    }
    // Left empty on purpose: the job then falls back to the program folder, the same one the
    // commands file was written to.
    QString local;
    const SWFTPc::ResultadoFTP r = SWFTPc::ProcesaFTP(*parametros, error, local);
    cartel.CartelCerrar();
    // The job tells nothing itself: the caller shows why it failed.
    if (!r.motivo.isEmpty() && r.movidos > 0)
        textoError = QStringLiteral("Se subieron %1 de %2 imagenes. ").arg(r.movidos).arg(nombres.size()) + r.motivo;
    else if (!r.motivo.isEmpty())
        textoError = QStringLiteral("No se subieron las imagenes: ") + r.motivo;
    else if (!r.conectado)
        textoError = QStringLiteral("No se pudo conectar al servidor FTP ") + servidor;
    else if (r.fallidos > 0)
        textoError = QStringLiteral("No se pudieron subir %1 de %2 imagenes").arg(r.fallidos).arg(r.movidos + r.fallidos);
    else if (error)
        textoError = QStringLiteral("No se subio ninguna imagen");
    // The count is returned even when error is true: with 3 of 5 sent and a reason from the job,
    // the text starts "Se subieron 3 de 5 imagenes. " and the result is 3.
    return r.movidos;
}

}  // namespace ModImagenesAC
