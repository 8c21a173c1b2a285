#pragma once
// What the FTP client tells the windows while it works, without knowing
// them: the notification window's bar and progress line (quiet mode) and
// the second line of the progress window (a server's refusal otherwise).

#include <QString>
#include <functional>

class AvisoTransferencia {
public:
    virtual ~AvisoTransferencia() = default;
    // The bar runs from 0 to `maximo`, now at 0.
    virtual void IniciaBarra(qint64 maximo) = 0;
    virtual void ValorBarra(qint64 valor) = 0;
    virtual void TextoProgreso(const QString& texto) = 0;
};

class LineaProgreso {
public:
    virtual ~LineaProgreso() = default;
    virtual void SegundaLinea(const QString& texto) = 0;
    // While an operation that takes a while runs: the window shown with
    // `texto` and a "Cancelar" that calls `cancelar`.  False when there is
    // no window to show.
    virtual bool AbreEspera(const QString& texto, std::function<void()> cancelar)
    {
        (void)texto;
        (void)cancelar;
        return false;
    }
    // Bytes moved of `total` (0: not known).
    virtual void ValorEspera(qint64 valor, qint64 total)
    {
        (void)valor;
        (void)total;
    }
    // The operation ended: the window as it was before.
    virtual void CierraEspera() {}
};

namespace AvisosFtp {
// The shared notification window and progress window, created on first
// use (neither is shown by this).  Tests replace them.
AvisoTransferencia* Notificacion();
LineaProgreso* Progreso();
void Reemplaza(AvisoTransferencia* notificacion, LineaProgreso* progreso);
}  // namespace AvisosFtp
