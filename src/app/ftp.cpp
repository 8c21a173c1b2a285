// articulos-ftp: the FTP job as a program of its own, on the same libraries
// as articulos.
//
//   articulos-ftp 'DOWNLOAD=NO;SERVER=host;USUARIO=u;PASSWORD=p;ARCHIVO=ComandosI.txt;DIRWEB=dir;DIRDESTINO=/local/;' [folder]
//       runs the job (the commands file read from `folder`, else the
//       program folder), prints how it ended and leaves with 0 when nothing
//       failed
//   articulos-ftp
//       opens the interactive FTP window "frmMainFTP"
#include <QApplication>
#include <cstdio>

#include "media/frmmainftp.h"
#include "media/programaftp.h"
#include "platform/programa.h"

int main(int argc, char** argv)
{
    Programa::plataformaSinPantalla("articulos-ftp");
    QApplication app(argc, argv);
    Programa::configuraRegion();
    const ProgramaFTP::Salida s = ProgramaFTP::Ejecuta(app.arguments().mid(1));
    if (s.ventana)
        return app.exec();   // until the window closes
    if (!s.resumen.isEmpty())
        std::fprintf(s.codigo ? stderr : stdout, "%s\n", qPrintable(s.resumen));
    return s.codigo;
}
