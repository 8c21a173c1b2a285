// Keys typed into the running program under an X server, measured from
// outside it: each key is sent through the XTEST extension and its time
// taken when sent; the DAMAGE extension reports every part of the window
// the program repaints, with no code of the program involved.
//
// Two figures, each run `vueltas` times (medians and worst printed):
// - each key of `codigo` typed alone (a pause after each one): the time
//   from the key to the first repaint of the code box's region (and to the
//   last repaint before the window stays quiet: the list with its answer);
// - the keys of `codigo` and Enter typed together: the time from the
//   Enter to the last repaint of the window before it stays quiet for
//   `quieto` ms (the window settled).
// Start it on the window as the program opens it (an empty code box); it
// leaves the window so.  Between runs the box is emptied (Escape first after an item was shown).  The blinking
// text cursor's repaints (the cursor and a character beside it, 7-10 pixels wide
// under the default style: anything up to 16 pixels wide; argument 9) are not counted.
//
//   Xvfb :23 -screen 0 1600x1000x24 &
//   DISPLAY=:23 ARTICULOS_HOME=... ./build/src/app/articulos "@Server=sqlite;@DbName=BENCH;..." &
//   DISPLAY=:23 ./build/bench/tecleo_x WINDOW_ID X Y W H [codigo] [vueltas] [quieto] [cursor]
// (X Y W H: the code box inside the window, in pixels; WINDOW_ID as
// `xdotool search --name` gives it.)
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>
#include <X11/extensions/Xdamage.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

namespace {

Display* dpy = nullptr;
Window ventana = 0;
int damageEvent = 0;
int caja[4] = {0, 0, 0, 0};
int kCursor = 16;   // widest repaint of the blinking cursor (argument 9)

double ahora()
{
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return double(ts.tv_sec) * 1000.0 + double(ts.tv_nsec) / 1e6;
}

void tecla(KeySym k, bool mayus = false)
{
    const KeyCode c = XKeysymToKeycode(dpy, k);
    const KeyCode shift = XKeysymToKeycode(dpy, XK_Shift_L);
    if (mayus)
        XTestFakeKeyEvent(dpy, shift, True, CurrentTime);
    XTestFakeKeyEvent(dpy, c, True, CurrentTime);
    XTestFakeKeyEvent(dpy, c, False, CurrentTime);
    if (mayus)
        XTestFakeKeyEvent(dpy, shift, False, CurrentTime);
}

bool tocaCaja(const XDamageNotifyEvent& e)
{
    const int x = e.area.x, y = e.area.y, w = e.area.width, h = e.area.height;
    return x < caja[0] + caja[2] && caja[0] < x + w && y < caja[1] + caja[3] && caja[1] < y + h;
}

// Damage events until `hasta` (ms, monotonic); `cada` gets each one and its
// time and says whether to stop.
template <typename F>
void escucha(double hasta, F&& cada)
{
    for (;;) {
        while (XPending(dpy)) {
            XEvent ev;
            XNextEvent(dpy, &ev);
            if (ev.type == damageEvent + XDamageNotify) {
                const auto& d = reinterpret_cast<const XDamageNotifyEvent&>(ev);
                // the text cursor's blink repaints a strip of its own width
                if (std::getenv("TECLEO_X_TRAZA"))
                    std::fprintf(stderr, "%.1f %d,%d %dx%d\n", ahora(), d.area.x, d.area.y, d.area.width, d.area.height);
                if (d.area.width <= kCursor)
                    continue;
                if (cada(d, ahora()))
                    return;
            }
        }
        const double resta = hasta - ahora();
        if (resta <= 0)
            return;
        timespec pausa{0, 200000};   // 0.2 ms
        nanosleep(&pausa, nullptr);
    }
}

// The time of the first repaint of the code box after `t0`, or -1 when
// none came within 5 seconds.
double repintadoCaja(double t0)
{
    double t1 = -1;
    escucha(t0 + 5000, [&](const XDamageNotifyEvent& d, double t) {
        if (!tocaCaja(d))
            return false;
        t1 = t;
        return true;
    });
    return t1;
}

// Lets the window settle: returns when no repaint came for `quieto` ms.
double esperaQuieto(int quieto, double desde)
{
    double ultimo = desde;
    for (;;) {
        bool hubo = false;
        escucha(ahora() + quieto, [&](const XDamageNotifyEvent&, double t) {
            ultimo = t;
            hubo = true;
            return false;
        });
        if (!hubo)
            return ultimo;
    }
}

void clicEnCaja()
{
    int x = 0, y = 0;
    Window hijo = 0;
    XTranslateCoordinates(dpy, ventana, DefaultRootWindow(dpy), caja[0] + caja[2] / 2, caja[1] + caja[3] / 2, &x,
                          &y, &hijo);
    XTestFakeMotionEvent(dpy, -1, x, y, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, True, CurrentTime);
    XTestFakeButtonEvent(dpy, 1, False, CurrentTime);
    XFlush(dpy);
}

// Back to an empty code box with the focus in it: after an item was shown,
// Escape cancels it (Escape on the empty box would close the window); then
// a click in the box, End and enough backspaces.
void preparaVuelta(int quieto, bool trasEnter)
{
    if (trasEnter) {
        tecla(XK_Escape);
        XFlush(dpy);
        esperaQuieto(quieto, ahora());
    }
    clicEnCaja();
    tecla(XK_End);
    for (int i = 0; i < 30; ++i)
        tecla(XK_BackSpace);
    XFlush(dpy);
    esperaQuieto(quieto, ahora());
}

double mediana(std::vector<double> v)
{
    if (v.empty())
        return -1;
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

KeySym simbolo(char c)
{
    if (c >= '0' && c <= '9')
        return XK_0 + (c - '0');
    if (c >= 'a' && c <= 'z')
        return XK_a + (c - 'a');
    if (c >= 'A' && c <= 'Z')
        return XK_A + (c - 'A');
    return XK_minus;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "uso: tecleo_x VENTANA X Y ANCHO ALTO [codigo] [vueltas] [quieto_ms] [cursor_px]\n");
        return 2;
    }
    dpy = XOpenDisplay(nullptr);
    if (!dpy) {
        std::fprintf(stderr, "sin pantalla X\n");
        return 1;
    }
    ventana = Window(std::strtoul(argv[1], nullptr, 0));
    for (int i = 0; i < 4; ++i)
        caja[i] = std::atoi(argv[2 + i]);
    const std::string codigo = argc > 6 ? argv[6] : "654321";
    const int vueltas = argc > 7 ? std::atoi(argv[7]) : 5;
    const int quieto = argc > 8 ? std::atoi(argv[8]) : 1000;
    if (argc > 9)
        kCursor = std::atoi(argv[9]);
    int ev = 0, err = 0, mayor = 0, menor = 0;
    if (!XDamageQueryExtension(dpy, &damageEvent, &err) || !XTestQueryExtension(dpy, &ev, &err, &mayor, &menor)) {
        std::fprintf(stderr, "el servidor no tiene DAMAGE o XTEST\n");
        return 1;
    }
    XDamageCreate(dpy, ventana, XDamageReportRawRectangles);
    XSync(dpy, False);

    // The first key of the window as the program opened it (the box and
    // its searcher not started yet), then emptied again.
    {
        clicEnCaja();
        XFlush(dpy);
        esperaQuieto(quieto, ahora());
        tecla(simbolo(codigo[0]), codigo[0] >= 'A' && codigo[0] <= 'Z');
        XFlush(dpy);
        const double t0 = ahora();
        const double t1 = repintadoCaja(t0);
        const double fin = esperaQuieto(quieto, std::max(t1, t0)) - t0;
        std::printf("primera tecla '%c' de la ventana recien abierta: primer repintado de la caja %.1f ms, "
                    "ultimo repintado %.1f ms\n",
                    codigo[0], t1 < 0 ? 5000 : t1 - t0, fin);
    }

    // Each key alone: key to the first repaint of the box.
    std::vector<std::vector<double>> porTecla(codigo.size()), listo(codigo.size());
    for (int v = 0; v < vueltas; ++v) {
        preparaVuelta(quieto, false);
        for (size_t k = 0; k < codigo.size(); ++k) {
            const char c = codigo[k];
            tecla(simbolo(c), c >= 'A' && c <= 'Z');
            XFlush(dpy);
            const double t0 = ahora();
            const double t1 = repintadoCaja(t0);
            porTecla[k].push_back(t1 < 0 ? 5000 : t1 - t0);
            listo[k].push_back(esperaQuieto(quieto, std::max(t1, t0)) - t0);
        }
    }
    std::printf("cada tecla sola, de la tecla al primer repintado de la caja (ms), %d vueltas:\n", vueltas);
    for (size_t k = 0; k < codigo.size(); ++k) {
        std::printf("  tecla %zu '%c': mediana %.1f  peor %.1f   (ultimo repintado, la lista con su respuesta: "
                    "mediana %.1f  peor %.1f)\n",
                    k + 1, codigo[k], mediana(porTecla[k]), *std::max_element(porTecla[k].begin(), porTecla[k].end()),
                    mediana(listo[k]), *std::max_element(listo[k].begin(), listo[k].end()));
        // (the list's time round by round: the first round is the first
        // search of each length on the window's connection)
        std::printf("    por vuelta:");
        for (const double t : listo[k])
            std::printf(" %.1f", t);
        std::printf("\n");
    }

    // The keys and Enter together: Enter to the window settled.
    std::vector<double> asentado, primero;
    for (int v = 0; v < vueltas; ++v) {
        preparaVuelta(quieto, v > 0);
        for (char c : codigo)
            tecla(simbolo(c), c >= 'A' && c <= 'Z');
        tecla(XK_Return);
        XFlush(dpy);
        const double t0 = ahora();
        double uno = -1;
        double ultimo = t0;
        for (;;) {
            bool hubo = false;
            escucha(ahora() + quieto, [&](const XDamageNotifyEvent&, double t) {
                if (uno < 0)
                    uno = t;
                ultimo = t;
                hubo = true;
                return false;
            });
            if (!hubo)
                break;
        }
        asentado.push_back(ultimo - t0);
        primero.push_back(uno < 0 ? -1 : uno - t0);
    }
    std::printf("%zu teclas y Enter juntas, del Enter al ultimo repintado antes de %d ms quieta (ms):\n",
                codigo.size(), quieto);
    std::printf("  mediana %.1f  peor %.1f  (primer repintado: mediana %.1f)\n", mediana(asentado),
                *std::max_element(asentado.begin(), asentado.end()), mediana(primero));
    // the window left as found: the last item cancelled, the box empty
    preparaVuelta(quieto, true);
    XCloseDisplay(dpy);
    return 0;
}
