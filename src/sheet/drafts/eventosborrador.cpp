/*
 * Turns a template command into a call of the caller's matching routine, and works out the sizes
 * and places of the drafts window's grid and row marker from plain numbers, keeping no state
 * between calls.
 */
#include "sheet/drafts/eventosborrador.h"

#include "core/pasos.h"
#include "platform/operador.h"

using namespace Qt::StringLiterals;

namespace EventosBorrador {

namespace {

// A failing template routine is skipped; the end of the program passes.
void corre(const std::function<void()>& f)
{
    struct Salida {};
    // Calling an empty std::function would throw, so a routine left unset is skipped.
    if (f)
        ModGlobal::EjecutaPaso<Salida>(f, [](long, const QString&) { return int(Msg::Ignore); });
}

}  // namespace

void AplicarPlantilla(const QString& nombre, const QString& comando, const Rutinas& r)
{
    const QString titulo = u"Aviso al Operador"_s;
    if (nombre.trimmed().isEmpty()) {
        operador().msgBox(u"Debe seleccionar una plantilla"_s, Msg::Information, titulo);
        return;
    }
    const auto es = [&comando](const char* c) { return comando.compare(QLatin1String(c), Qt::CaseInsensitive) == 0; };
    if (es("Aplicar")) {
        corre(r.aplicar);
    } else if (es("Nueva")) {
        corre(r.nueva);
    } else if (es("Grabar")) {
        corre(r.grabar);
    } else if (es("Eliminar")) {
        // The second button, No, is the default: a stray Enter deletes nothing.
        if (operador().msgBox(u"Seguro desea borrar la plantilla "_s + nombre, int(Msg::YesNo) | Msg::DefaultButton2,
                              titulo)
            == Msg::Yes)
            corre(r.eliminar);
    }
}

Tamano TamanoGrilla(int ancho, int alto, int altoCargar, int altoMensaje)
{
    Tamano t;
    if (ancho - 50 > 0)
        t.ancho = ancho - 50;
    // A 6300 high window with an 855 button and a 315 line leaves 4630 for the grid.
    const int h = alto - altoCargar - altoMensaje - 500;
    if (h > 0)
        t.alto = h;
    return t;
}

Regla PosicionRegla(int grillaIzquierda, int grillaArriba, int grillaAncho, int internaArriba, int celdaArriba,
                    int celdaAlto)
{
    Regla r;
    r.izquierda = grillaIzquierda + 100;
    // For example 1200 + 0 + 300 + 255 puts the marker at 1755, just under the cell.
    r.arriba = grillaArriba + internaArriba + celdaArriba + celdaAlto;
    if (grillaAncho - 400 > 0)
        r.ancho = grillaAncho - 400;
    return r;
}

}  // namespace EventosBorrador
