/*
 * Takes one call of the mass increase from the operator's question to the closing message.
 * ProcesoPirncipal builds an AumentoPrecios, asks unless gAumentoConfirmado is already set, and
 * executes it in a loop that ends on success, on a cancel or on a failure that is not retried.
 * AvanceCuadro ties the run to the window: it draws the progress and reports whether a cancel was
 * asked for. That request is the file-wide flag gCancelar, set through CancelaAumento.
 */
#include "sheet/aumentos/modaplicaraumento.h"

#include <QApplication>

#include "core/modglobal_error.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "sheet/aumentos/aumentoprecios.h"
#include "sheet/aumentos/reglasaumento.h"
#include "ui/barraestado.h"
#include "ui/dll_display.h"

using namespace Qt::StringLiterals;

namespace modAplicarAumento {

namespace {

bool gCancelar = false;

class AvanceCuadro final : public Avance {
public:
    explicit AvanceCuadro(CuadroImagen* cuadro) : cuadro_(cuadro) {}
    void Muestra(bool visible) override
    {
        if (cuadro_)
            cuadro_->setVisible(visible);
    }
    void Dibuja(double porcentaje, const QString& texto) override
    {
        if (cuadro_)
            ModGlobal::DibujaProgreso(cuadro_, porcentaje, 255, texto);
    }
    bool Cancelado() override
    {
        // The run holds the thread, so a key press stays queued until events are processed here;
        // without this the flag could not change during a run. Other handlers of the program can
        // run at this point too.
        QApplication::processEvents();
        return gCancelar;
    }

private:
    CuadroImagen* cuadro_;
};

}  // namespace

void CancelaAumento(bool cancelar) { gCancelar = cancelar; }

FinAumento ProcesoPirncipal(double& porcentaje, QString& articulos, CuadroImagen* PicMsg, QString& lista,
                            const QVariant& sobreMarkup, QString& listaDestino, std::vector<Rechazo>* rechazos,
                            Resumen* resumen, const std::function<void(const Resumen&)>& antesDelAviso)
{
    Pedido pedido{porcentaje, articulos, lista, sobreMarkup.toBool(), listaDestino};
    AumentoPrecios run(pedido, AjustesAumento::lee());
    if (run.P.isZero()) {
        operador().msgBox(u"Debe informar un valor entre 0.0001 y 100.00"_s, Msg::Critical | Msg::OkOnly,
                          u"Aviso al operador"_s);
        return FinAumento::SinPorcentaje;
    }
    // This empties the caller's own string, and does so even if the operator then declines.
    if (run.modoCosto)
        lista.clear();
    // After one Yes the later calls of the series go ahead without a question. A failure or a
    // cancel does not clear the flag here.
    if (!gAumentoConfirmado) {
        if (operador().msgBox(run.Pregunta(), Msg::Question | Msg::YesNo, u"Atención"_s) != Msg::Yes)
            return FinAumento::Declinado;
        gAumentoConfirmado = true;
    }
    AvanceCuadro avance(PicMsg);
    // A cancel asked for since the window's run began (Esc before this
    // call reached its first row) counts; it is spent when the call ends.
    struct Gastado {
        // It is declared after the early returns, so SinPorcentaje and Declinado leave a pending
        // request as it was; later exits clear it, exceptions included.
        ~Gastado() { gCancelar = false; }
    } gastado;
    for (bool primera = true;; primera = false) {
        // A retry starts without the request, so an Esc pressed during the failed attempt does not
        // stop the new one.
        if (!primera)
            gCancelar = false;
        try {
            run.Ejecuta(&avance);
            break;
        } catch (const AumentoCancelado&) {
            avance.Muestra(false);
            return FinAumento::Cancelado;
        } catch (const ProgramaTerminado&) {
            // Caught ahead of the general handler, so that the end of the program is passed on and
            // not offered for a retry.
            throw;
        } catch (const std::exception& e) {
            ModGlobal::gDisplay().CartelCerrar();
            // The run rolled back whole.  A lost connection is opened again
            // on Retry, as a save does, and the run made anew.
            const bool perdida = ConexionPerdida();
            QString texto = TextoFallo(e);
            if (perdida) {
                // this run's list only: a list an earlier run of the same
                // window changed stays changed
                const QString esta = run.modoCosto || run.listaDestino.trimmed().isEmpty()
                                         ? QString()
                                         : u" de la lista "_s + run.listaDestino.trimmed();
                texto += u"\r\nNingun precio"_s + esta
                       + u" cambio. Reintentar vuelve a conectar y aplica el aumento de nuevo."_s;
            }
            const int r = ModGlobal::gUtil().MuestraError(ModGlobal::NumeroError(e), texto, 18, u"ProcesoPirncipal"_s);
            // After a lost connection, Retry goes round again only if the connection can be
            // reopened; for other errors it repeats at once.
            if (r != Msg::Retry || (perdida && !ModGlobal::gDB().AsegurarConexion())) {
                avance.Muestra(false);
                return FinAumento::Fallido;
            }
        }
    }
    avance.Muestra(false);
    // Reached only when the run finished, so other endings leave rechazos and resumen untouched.
    if (rechazos)
        *rechazos = run.rechazos;
    if (resumen)
        *resumen = {run.cambiadas, run.ausentes};
    if (!run.rechazos.empty()) {
        if (antesDelAviso)
            antesDelAviso({run.cambiadas, run.ausentes});
        operador().msgBox(run.MensajeRechazos(), Msg::Exclamation | Msg::OkOnly, u"Aviso al operador"_s);
    }
    return FinAumento::Terminado;
}

}  // namespace modAplicarAumento
