// articulos-publicar: the web catalogue's publishing window "Publicar
// Catalogo", a program of its own on the same libraries and parameter
// string as articulos.  It lives until its window closes; an unattended
// run ("|AUTOMATICO", "|Tablas") ends by itself.
#include <QApplication>

#include "data/modglobal_db.h"
#include "platform/programa.h"
#include "sheet/publishing/publicar.h"

int main(int argc, char** argv)
{
    Programa::plataformaSinPantalla("articulos-publicar");
    QApplication app(argc, argv);
    Programa::configuraRegion();
    // Closing the window ends the program.
    app.setQuitOnLastWindowClosed(false);

    Publicar::Main();
    const int rc = app.exec();
    ModGlobal::liberarConexiones();
    return rc;
}
