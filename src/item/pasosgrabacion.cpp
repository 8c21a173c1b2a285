/*
 * Runs each step of a save through EjecutaPaso and remembers two outcomes: whether an error
 * occurred and whether the save was left.
 */
#include "item/pasosgrabacion.h"

#include "core/pasos.h"
#include "data/modglobal_sentencias.h"
#include "item/estadoarticulo.h"

PasosGrabacion::PasosGrabacion(EstadoArticulo& estado, std::function<QString()> campo)
    : estado_(estado), campo_(std::move(campo))
{
}

bool PasosGrabacion::operator()(const std::function<void()>& paso)
{
    if (abandonado_)
        return false;
    struct Abandono {};
    try {
        ModGlobal::EjecutaPaso<Abandono>(paso, [this](long numero, const QString& descripcion) {
            // Marked before the operator answers, so a step that succeeds on Retry still leaves
            // the save failed.
            fallo_ = true;
            estado_.mError = true;
            const QString campo = campo_ ? campo_() : QString();
            return ModGlobal::MensajeErrorGrabacion(numero, descripcion, QStringLiteral("FrmTarmenoSuper"), campo);
        });
        return true;
    } catch (const Abandono&) {
        abandonado_ = true;
        return false;
    }
}
