#pragma once
// "Ver Imagenes": while the item look-up runs, the user's setting
// <user>_ConsultaArticuloConImagenAUX is "SI" so that the look-up shows the
// pictures; it goes back to "NO" however the look-up ends (an error
// included).

#include <QString>

class ConsultaConImagenes {
public:
    explicit ConsultaConImagenes(const QString& usuario);
    ~ConsultaConImagenes();
    ConsultaConImagenes(const ConsultaConImagenes&) = delete;
    ConsultaConImagenes& operator=(const ConsultaConImagenes&) = delete;

    static QString Clave(const QString& usuario);

private:
    QString clave_;
};
