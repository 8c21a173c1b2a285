/*
 * Starts the item program: settings that Qt needs come before QApplication, the window is
 * installed before the session begins, and database connections are released once the event loop
 * ends.
 */
#include <QApplication>
#include <clocale>

#include "data/modglobal_db.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/programa.h"
#include "session/articulos.h"

int main(int argc, char** argv)
{
    Programa::plataformaSinPantalla("articulos");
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
