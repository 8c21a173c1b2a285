#pragma once
// A table step that tells the calling window, in window mode, when the
// store refused its delete ("Error al borrar") or a row ("Error al
// insertar").  The refusal is counted in the call's result all the same.

#include "sheet/publishing/pasotabla.h"

namespace QOLMySQL {

class PasoAvisos : public PasoTabla {
public:
    using PasoTabla::PasoTabla;

protected:
    void ErrorAlBorrar() override { Aviso(QStringLiteral("Error al borrar")); }
    void ErrorAlInsertar() override { Aviso(QStringLiteral("Error al insertar")); }
    void Aviso(const QString& texto)
    {
        if (s.modoVentana())
            Leyenda(texto);
    }
};

}  // namespace QOLMySQL
