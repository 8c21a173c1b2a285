#pragma once
// Client of the master base's item service: what the suite's shared item
// base knows of a barcode (description, rubro, brand, family and unit, by
// their descriptions).  The address is the configured prefix (DATOS
// WSArticulos) followed by the barcode.  Nothing is shown here; the quick
// creation window decides what each answer means for its boxes.

#include <QByteArray>
#include <QString>

namespace BaseMaestra {

struct Respuesta {
    enum class Tipo {
        Datos,         // a reply was read (the description may be empty)
        Vacia,         // an empty reply: the base does not know the barcode
        SinConexion,   // the service could not be reached
        Error,         // any other failure, `error` says which
    };
    Tipo tipo = Tipo::Vacia;
    QString descripcion;   // as the reply gives it (untrimmed)
    QString descRubro;
    QString descMarca;
    QString descFamilia;
    QString descUnidad;
    QString error;
};

// The request address: the prefix as configured (trimmed) and the trimmed
// barcode, escaped so that it can only be the last segment of the address.
QString Direccion(const QString& prefijo, const QString& codigo);
// Reads a reply's text.  A reply that is a list of objects is read as its
// first object; the texts keep every character (brackets included).
Respuesta Interpreta(const QByteArray& cuerpo);
// Asks the service at `prefijo` for `codigo` (the station's time-outs).
Respuesta Consulta(const QString& prefijo, const QString& codigo);

}  // namespace BaseMaestra
