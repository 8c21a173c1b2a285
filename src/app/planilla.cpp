// articulos-planilla: the spreadsheet editor of the items, a program of its
// own on the same libraries and parameter string as articulos.
#include <QApplication>

#include "data/modglobal_db.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/programa.h"
#include "sheet/inicioplanilla.h"

int main(int argc, char** argv)
{
    Programa::plataformaSinPantalla("articulos-planilla");
    QApplication app(argc, argv);
    Programa::configuraRegion();
    // The window ends the session and the program when it closes.
    app.setQuitOnLastWindowClosed(false);

    // The item window serves the sheet's calls that edit one item.
    VentanaArticulos::instala();
    InicioPlanilla::Main();
    const int rc = app.exec();
    ModGlobal::liberarConexiones();
    return rc;
}
