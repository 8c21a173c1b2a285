// "Publicar Imagenes" (the catalogue's pictures to the picture FTP server)
// and "Generar script / bat para subir imagenes" (a batch file that uploads
// a whole picture folder).
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <stdexcept>

#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/modglobal_fecha.h"
#include "media/frmmsg.h"
#include "media/ftp/cftp.h"
#include "platform/operador.h"
#include "platform/rutaimagen.h"
#include "platform/sistema.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/publishing/frmsubirweb.h"
#include "sheet/publishing/imagenesftp.h"
#include "sheet/publishing/publicar.h"
#include "sheet/publishing/scriptimagenes.h"

namespace {

// Carries no data: the two commands catch it with an empty body, just to end.
struct Salida {};

// One step of a command under the error dialog labelled with its routine.
template <typename F>
void pasoImagenes(const QString& rutina, F&& f)
{
    // Errors of the step are shown with the routine's name, and the dialog's answer goes back to
    // EjecutaPaso. Salida is the type handed over for leaving the command. Capturing rutina by
    // reference requires that the handler is not kept beyond this call.
    ModGlobal::EjecutaPaso<Salida>(std::forward<F>(f), [&rutina](long numero, const QString& descripcion) {
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, rutina);
    });
}

// Trimmed so that a setting holding only spaces fails the isEmpty checks of the commands, like a
// missing one.
QString cfgRecortada(const char* clave) { return ModGlobal::Cfg(QLatin1String(clave)).trimmed(); }

void avisa(const QString& texto, int icono, const QString& titulo = QStringLiteral("Aviso"))
{
    operador().msgBox(texto, int(Msg::OkOnly) | icono, titulo);
}

// The run's progress in the shared FTP progress window.
class ProgresoVentana final : public ImagenesFtp::Progreso {
public:
    void Muestra() override
    {
        w_->show();
        // The upload runs inside the click handler, so the window is repainted only when events
        // are processed here. User input is handled in this round too, so other handlers may run
        // in the middle of an upload.
        QCoreApplication::processEvents();
    }
    void Lineas(const QString& pasoImagenes, const QString& archivo) override
    {
        w_->lbllinea1->setText(pasoImagenes);
        w_->lblArchivo->setText(archivo);
        QCoreApplication::processEvents();
    }
    void Barra(int porcentaje) override
    {
        // The window is shared, so the range is set again each time and not taken as left.
        // QProgressBar ignores a value outside it, so porcentaje has to lie between 0 and 100.
        w_->pbTotal->setRange(0, 100);
        w_->pbTotal->setValue(porcentaje);
        QCoreApplication::processEvents();
    }
    void Oculta() override { w_->hide(); }

private:
    // The shared instance is not owned here, which is why Oculta hides it and nothing deletes it.
    FrmMsg* w_ = FrmMsg::Instancia();
};

}  // namespace

// Checks the catalogue number, the two account settings and the article list in that order, and
// each refusal returns before the FTP object exists. Only then does it resolve the picture folder,
// run the upload and turn its outcome into one message.
void FrmSubirWeb::cmdPublicarImagenes_Click()
{
    const QString rutina = QStringLiteral("cmdPublicarImagenes_Click");
    try {
        const double numero = Vb::Val(catalogo);
        if (numero == 0) {
            avisa(QStringLiteral("Debe seleccionar un catalogo."), Msg::Information);
            return;
        }
        const QString cuenta = cfgRecortada("FTP_CODIGOCTA");
        const QString base = cfgRecortada("QUELTACORE_IDBASE");
        if (cuenta.isEmpty() || base.isEmpty()) {
            avisa(QStringLiteral("Debe completar 'Codigo Quelta' e 'Id Base' antes de publicar imagenes."),
                  Msg::Exclamation);
            return;
        }
        // The optional tells two cases apart: still unset means the step did not finish, and the
        // command ends without a further message; set but empty means a catalogue without
        // articles, which gets its own notice.
        std::optional<QStringList> codigos;
        pasoImagenes(rutina, [&] { codigos = ImagenesFtp::ArticulosCatalogo(numero); });
        if (!codigos)
            return;
        if (codigos->isEmpty()) {
            avisa(QStringLiteral("El catalogo no tiene articulos cargados."), Msg::Information);
            return;
        }
        QString carpeta;
        pasoImagenes(rutina, [&] {
            carpeta = Utilidades::AgregaBarra(RutaImagen::ResuelveRutaImagen(ModGlobal::Cfg(QStringLiteral("SHOPCART_CARPETAIMG"))));
        });

        const ImagenesFtp::Cuenta servidor = ImagenesFtp::CuentaFtpImagenes();
        ImagenesFtp::Resultado r;
        {
            // The order of declaration matters: publicacion works on ftp and progreso, and is
            // destroyed before them because locals go in reverse order. The block also ends all
            // three before any result message waits for the user.
            cFTP ftp;
            ProgresoVentana progreso;
            ImagenesFtp::Publicacion publicacion(ftp, progreso);
            pasoImagenes(rutina, [&] { r = publicacion.Publica(*codigos, carpeta, cuenta, base, servidor); });
        }
        switch (r.fin) {
        case ImagenesFtp::Resultado::SinConexion:
            avisa(QStringLiteral("No se pudo conectar al servidor FTP ") + servidor.servidor + QLatin1Char('.'),
                  Msg::Critical);
            break;
        case ImagenesFtp::Resultado::SinImagenes:
            avisa(QStringLiteral("No se encontraron imagenes locales para subir."), Msg::Information);
            break;
        case ImagenesFtp::Resultado::Terminado:
            avisa(ImagenesFtp::Resumen(r), Msg::Information, QStringLiteral("Publicar Imagenes"));
            break;
        // This outcome ends the command with no message from here.
        case ImagenesFtp::Resultado::Interrumpido:
            break;
        }
    } catch (const Salida&) {
    }
}

// Gathers everything the script needs in d, lets Rechazo judge it, and only then writes. A refused
// set of data therefore leaves any script from an earlier run as it was.
void FrmSubirWeb::cmdGenerarScriptImagenes_Click()
{
    const QString rutina = QStringLiteral("cmdGenerarScriptImagenes_Click");
    try {
        ScriptImagenes::Datos d;
        d.cuenta = cfgRecortada("FTP_CODIGOCTA");
        d.base = cfgRecortada("QUELTACORE_IDBASE");
        if (d.cuenta.isEmpty() || d.base.isEmpty()) {
            avisa(QStringLiteral("Debe completar 'Codigo Quelta' e 'Id Base' antes de generar el script."),
                  Msg::Exclamation);
            return;
        }
        // The folder is resolved from the same setting as in cmdPublicarImagenes_Click, but goes
        // into the data without AgregaBarra.
        pasoImagenes(rutina, [&] {
            d.carpeta = RutaImagen::ResuelveRutaImagen(ModGlobal::Cfg(QStringLiteral("SHOPCART_CARPETAIMG")));
        });
        const ImagenesFtp::Cuenta servidor = ImagenesFtp::CuentaFtpImagenes();
        d.servidor = servidor.servidor;
        d.puerto = servidor.puerto;
        d.usuario = servidor.usuario;
        d.clave = servidor.clave;
        d.programa = Publicar::nombreEjecutable()();
        d.fecha = ModGlobal::FechaServidor().date();

        // Rechazo answers with the reason as text, and an empty answer means the data can be used.
        if (const QString rechazo = ScriptImagenes::Rechazo(d); !rechazo.isEmpty()) {
            avisa(rechazo + QStringLiteral("\r\nNo se genero el script."), Msg::Exclamation);
            return;
        }
        const QString ruta = Utilidades::AgregaBarra(Sistema::CarpetaPrograma()) + QLatin1String(ScriptImagenes::kNombreArchivo);
        pasoImagenes(rutina, [&] {
            // Escribe reports failure by its result, so it is turned into an exception here; that
            // way a file that cannot be written reaches the same error dialog as other failures of
            // a step, with the path in its text.
            if (!ScriptImagenes::Escribe(ruta, ScriptImagenes::Lineas(d)))
                throw std::runtime_error(("No se pudo escribir el archivo " + ruta).toStdString());
        });
        avisa(QStringLiteral("Script generado correctamente:\r\n") + ruta, Msg::Information,
              QStringLiteral("Generar Script"));
    } catch (const Salida&) {
    }
}
