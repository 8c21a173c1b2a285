/*
 * Works out the local report folder afresh at each call, caching nothing.
 */
#include "platform/reportes.h"

#include "platform/utilidades.h"

QString Reportes::carpetaLocal() const { return Utilidades::RutaLocal(CarpetaReportes); }
