/*
 * Each chooser asks the operator service for a path and derives Cancelado from whether that path
 * is empty.
 */
#include "platform/dialogo.h"

#include "platform/operador.h"

void Dialogo::MuestraAbrir()
{
    NombreArchivo = operador().openFileName(Titulo, Filtro, CarpetaInicial);
    Cancelado = NombreArchivo.isEmpty();
}

void Dialogo::MuestraGuardar()
{
    NombreArchivo = operador().saveFileName(Titulo, Filtro, CarpetaInicial);
    Cancelado = NombreArchivo.isEmpty();
}
