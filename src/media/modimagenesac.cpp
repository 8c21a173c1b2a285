#include "media/modimagenesac.h"

#include <QCoreApplication>
#include <QFile>

#include "core/modglobal_archivos.h"
#include "core/modglobal_cfg.h"
#include "media/parametrosftp.h"
#include "media/procesaftp.h"
#include "platform/ajustes.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "ui/dll_display.h"

namespace ModImagenesAC {

namespace {
const QString kRutaDefecto = QStringLiteral("Imagenes\\ImagenesWeb\\");
}

void EscribeLineaArchivo(const QString& ruta, const QString& linea, bool sobreescribe)
{
    QFile f(ruta);
    if (!f.open(sobreescribe ? QIODevice::WriteOnly | QIODevice::Truncate : QIODevice::WriteOnly | QIODevice::Append))
        return;
    f.write(linea.toLocal8Bit() + "\r\n");
}

void SubirImagenesWeb(const QStringList& nombres, bool& error, QString& textoError)
{
    error = false;
    QString ruta = ModGlobal::Cfg(QStringLiteral("RutaImagenes")).trimmed();
    if (ruta.isEmpty()) {
        ModGlobal::GrabaCfg(QStringLiteral("RutaImagenes"), kRutaDefecto, QString(), false, QStringLiteral("DATOS"),
                            true);
        ruta = kRutaDefecto;
    }
    const QString carpeta = Utilidades::AgregaBarra(Utilidades::RutaLocal(ModGlobal::RutaCompleta(ruta)));
    const QString cuenta = ModGlobal::Cfg(QStringLiteral("FTP_CODIGOCTA")).trimmed();
    if (cuenta.isEmpty()) {
        textoError = QStringLiteral("No tiene informado el codigo de cuenta de queltavel.");
        error = true;
        return;
    }
    const QString servidor = Ajustes::Lee(QStringLiteral("TiendaWeb"), QStringLiteral("Servidor"), QString());
    if (servidor.isEmpty()) {
        textoError = QStringLiteral("No esta configurado el servidor FTP de la tienda web.");
        error = true;
        return;
    }
    const QString usuario = Ajustes::Lee(QStringLiteral("TiendaWeb"), QStringLiteral("Usuario"), QString());
    const QString clave = Ajustes::LeeSecreto(QStringLiteral("TiendaWeb"), QStringLiteral("Clave"), QString());

    Dll_Display& cartel = ModGlobal::gDisplay();
    bool cancelado = false;
    cartel.CartelMostrar(cancelado, QStringLiteral("Subiendo imagenes"));
    cartel.CartelInicio(QStringLiteral("Subiendo imagenes a la web"), true);
    QCoreApplication::processEvents();

    const QString comandos = Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + QStringLiteral("ComandosI.txt");
    QFile::remove(comandos);
    for (const QString& n : nombres) {
        if (!n.trimmed().isEmpty()) {
            EscribeLineaArchivo(comandos, n, false);
            QCoreApplication::processEvents();
            cartel.CartelMostrar(cancelado, QStringLiteral("Preparando para subir "), n.trimmed());
        } else {
            cartel.CartelMostrar(cancelado);
        }
        if (cancelado) {
            cartel.CartelCerrar();
            return;
        }
    }
    cartel.CartelMostrar(cancelado, QStringLiteral("Subiendo imagenes "),
                         QStringLiteral("Total a subir ") + QString::number(nombres.size()));
    if (nombres.size() == 1 && !ModGlobal::PuedeAbrirArchivo(carpeta + Utilidades::RutaLocal(nombres[0]))) {
        cartel.CartelCerrar();
        return;
    }
    QString parametros = ParametrosFTP::ArmaSubida(
        servidor, usuario, clave, cuenta + QStringLiteral("/public_html/ac/public/assets/images/"), carpeta);
    // A shop server on another port than 21.
    const QString puerto = Ajustes::Lee(QStringLiteral("TiendaWeb"), QStringLiteral("Puerto"), QString());
    if (!puerto.isEmpty())
        parametros += QStringLiteral("PUERTO=") + puerto + QLatin1Char(';');
    QString local;
    SWFTPc::ProcesaFTP(parametros, error, local);
    cartel.CartelCerrar();
}

}  // namespace ModImagenesAC
