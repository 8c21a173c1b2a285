// articulos-comprobante: any voucher previewed or printed, a program of its
// own on the same libraries and parameter string as articulos, e.g.
//
//   articulos-comprobante '@Server=sqlite;@DbName=DEMO;...;' CB 0001-00000001
//
// It ends when the preview closes or the print has gone.
#include <QApplication>

#include "data/modglobal_db.h"
#include "platform/programa.h"
#include "printing/programacomprobante.h"

int main(int argc, char** argv)
{
    Programa::plataformaSinPantalla("articulos-comprobante");
    QApplication app(argc, argv);
    Programa::configuraRegion();
    const int rc = ProgramaComprobante::Main(app.arguments().mid(1));
    ModGlobal::liberarConexiones();
    return rc;
}
