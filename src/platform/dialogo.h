#pragma once
// File chooser of the platform objects.  Set Titulo and Filtro (the suite's
// "Description|*.ext|..." form), call MuestraAbrir or MuestraGuardar, then
// read NombreArchivo and Cancelado.  Goes through the operator service.

#include <QString>

class Dialogo {
public:
    QString Titulo;
    QString Filtro;
    QString CarpetaInicial;
    QString NombreArchivo;    // chosen path; "" when cancelled
    bool Cancelado = true;    // true when nothing was chosen

    void MuestraAbrir();
    void MuestraGuardar();
};
