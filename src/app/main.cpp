#include <QApplication>
#include <clocale>
#include <cstdio>

#include "data/modglobal_db.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/programa.h"
#include "session/articulos.h"

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("DISPLAY") && qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")
        && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        std::fprintf(stderr, "articulos: sin pantalla, se usa la plataforma offscreen de Qt\n");
    }
    QApplication app(argc, argv);
    Programa::configuraRegion();
    // The main window ends the session when it closes.
    app.setQuitOnLastWindowClosed(false);

    VentanaArticulos::instala();
    Articulos::Main();
    const int rc = app.exec();
    ModGlobal::liberarConexiones();
    return rc;
}
