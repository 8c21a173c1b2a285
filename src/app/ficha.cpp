// articulos-ficha: the item card, a program of its own on the same
// libraries and parameter string as articulos.
#include <QApplication>

#include "data/modglobal_db.h"
#include "itemcard/fichaarticulos.h"
#include "platform/programa.h"
#include "session/articulos.h"

int main(int argc, char** argv)
{
    Programa::plataformaSinPantalla("articulos-ficha");
    QApplication app(argc, argv);
    Programa::configuraRegion();
    // The card ends the session and the program when it closes.
    app.setQuitOnLastWindowClosed(false);

    FichaArticulos::instala();
    Articulos::Main();
    const int rc = app.exec();
    ModGlobal::liberarConexiones();
    return rc;
}
