// DB_Dll: recovery of a lost connection (silent attempts, the question,
// and the reconnect window's loop).
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <cmath>
#include <memory>

#include "data/db_dll.h"
#include "data/ventanareconexion.h"
#include "data/modglobal_db.h"
#include "platform/operador.h"

namespace {

// Without an application object, as in a plain console run, there is no event queue to serve.
void procesarEventos()
{
    if (QCoreApplication::instance())
        QCoreApplication::processEvents();
}

// The pause between attempts; window events are let through only after it.
void pausa(int ms)
{
    QThread::msleep(static_cast<unsigned long>(ms));
}

}  // namespace

// Returns 1 once reconnected, 2 when the operator declines or the window's loop ends without a
// connection, and 0 when the error is not a connection error or no question may be put.
int DB_Dll::ControlPerdidaConexion(long numero, int& contador, const QString& rutina)
{
    if (numero != AdoErr::ObjectClosed && numero != AdoErr::ConnectionDead && numero != AdoErr::Unspecified)
        return 0;
    // The caller keeps contador between calls: while it is below 2 a loss gets one silent attempt
    // before anyone is asked, and a success sets it back to 0.
    if (contador < 2) {
        ++contador;
        if (ReintentaConectar()) {
            contador = 0;
            return 1;
        }
    }
    if (SinMensajes)
        return 0;
    // A call that arrives while the question is on screen returns 0 instead of opening a second
    // one.
    if (mPreguntando)
        return 0;
    mPreguntando = true;
    const QString CRLF = QStringLiteral("\r\n");
    int a = 0;
    try {
        a = operador().msgBox(QStringLiteral("SE PERDIO LA CONEXION CON EL SERVIDOR. (") + ModGlobal::gDB().gServidor
                                  + QStringLiteral(") ") + CRLF + CRLF
                                  + QStringLiteral("Queres que intentemos reconectar (Si) ") + CRLF
                                  + QStringLiteral("o cerrar la aplicacion (No)?"),
                              Msg::YesNo | Msg::Critical, QStringLiteral("Conexion a la base de datos"));
    } catch (...) {
        // Left set, the flag would suppress all later questions.
        mPreguntando = false;
        throw;
    }
    mPreguntando = false;
    if (a != Msg::Yes)
        return 2;
    if (BucleReconexion(10, rutina)) {
        contador = 0;
        return 1;
    }
    return 2;
}

namespace Reconexion::detalle {
VentanaReconexion*& actual();
}

bool DB_Dll::BucleReconexion(int intentos, const QString& rutina)
{
    bool resultado = false;
    std::unique_ptr<VentanaReconexion> ventana;
    // Declared after ventana, so destroyed before it: the shared pointer is nulled before its
    // window is deleted, on an exception too.
    struct Actual {
        ~Actual() { Reconexion::detalle::actual() = nullptr; }
    } actual;
    int serie = intentos > 0 ? intentos : 10;
    while (true) {
        // Series start.
        if (!ventana) {
            auto& fabrica = Reconexion::ventana();
            ventana = fabrica ? fabrica() : Reconexion::sinPantalla();
            Reconexion::detalle::actual() = ventana.get();
        }
        VentanaReconexion& w = *ventana;
        w.comienzaSerie(QStringLiteral("Intentando reconectar con el servidor...") + QStringLiteral("\r\n") + rutina);
        procesarEventos();

        for (int i = 1; i <= serie; ++i) {
            // A retry request cuts this series short and the outer loop starts another; a close
            // request ends both loops.
            if (w.cerrarSistema() || w.reintentar())
                break;
            // Progress in percent: attempt 3 of 10 shows 30, and attempt 1 of 3 shows 33.
            w.intento(static_cast<int>(std::nearbyint(double(i) * 100.0 / double(serie))), i == serie);
            procesarEventos();
            if (auto& f = Reconexion::alIntentar())
                f(w, i);
            if (ReintentaConectar()) {
                resultado = true;
                break;
            }
            pausa(500);
            procesarEventos();
        }

        if (resultado || w.cerrarSistema() || gOpenFlag)
            break;
        // Not back yet: a new series of 10 attempts.
        serie = 10;
    }
    return resultado;
}
