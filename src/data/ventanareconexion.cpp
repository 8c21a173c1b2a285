/*
 * Provides the reconnection window used when there is no screen of its own: it keeps the state in
 * memory and asks the operator through a message box. Namespace Reconexion holds the replaceable
 * factory, the current window and a callback for attempts, each in a function-local static.
 */
#include "data/ventanareconexion.h"

#include "platform/operador.h"

namespace {

class SinPantalla final : public VentanaReconexion {
public:
    void comienzaSerie(const QString& mensaje) override
    {
        reintentar_ = false;
        progreso_ = 0;
        reintentarHabilitado_ = false;
        // The first series passes without a question; from the second on, the operator is asked.
        if (series_++ == 0)
            return;
        const int r = operador().msgBox(mensaje + QStringLiteral("\r\n\r\nNo se pudo reconectar todavia. "
                                                                 "¿Seguir intentando? (No cierra el sistema)"),
                                        int(Msg::YesNo) | int(Msg::Exclamation),
                                        QStringLiteral("Intentando reconectar con el servidor..."));
        // Unlike the other state, cerrar_ is not reset by a new series, so a request to close
        // stands.
        if (r != Msg::Yes)
            cerrar_ = true;
    }
    void intento(int progreso, bool habilitado) override
    {
        progreso_ = progreso;
        reintentarHabilitado_ = habilitado;
    }
    bool cerrarSistema() const override { return cerrar_; }
    bool reintentar() const override { return reintentar_; }
    int progreso() const override { return progreso_; }
    bool reintentarHabilitado() const override { return reintentarHabilitado_; }
    void pulsaCerrarSistema() override { cerrar_ = true; }
    void pulsaReintentar() override { reintentar_ = true; }

private:
    int series_ = 0;
    int progreso_ = 0;
    bool reintentarHabilitado_ = false;
    bool cerrar_ = false;
    bool reintentar_ = false;
};

}  // namespace

namespace Reconexion {

std::unique_ptr<VentanaReconexion> sinPantalla()
{
    return std::make_unique<SinPantalla>();
}

// Returned by reference so that another factory can be assigned.
std::function<std::unique_ptr<VentanaReconexion>()>& ventana()
{
    static std::function<std::unique_ptr<VentanaReconexion>()> f = sinPantalla;
    return f;
}

namespace detalle {
VentanaReconexion*& actual()
{
    static VentanaReconexion* v = nullptr;
    return v;
}
}  // namespace detalle

VentanaReconexion* actual()
{
    return detalle::actual();
}

// Empty until assigned, and calling an empty std::function throws, so test it first.
std::function<void(VentanaReconexion&, int)>& alIntentar()
{
    static std::function<void(VentanaReconexion&, int)> f;
    return f;
}

}  // namespace Reconexion
