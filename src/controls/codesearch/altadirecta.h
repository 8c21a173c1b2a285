#pragma once
// The direct add of the code search box: a missing row of a small table
// created from the description the operator typed, with the next free
// code, in one transaction on the box's connection.

#include <QDate>
#include <QString>

class AdoConnection;

namespace AltaDirecta {

struct Pedido {
    QString texto;              // what the operator typed
    QString tabla;
    QString campoCodigo;
    QString campoDescripcion;
    int largoCodigo = 4;
    QString cuenta;             // CUENTA of a new maintenance record
    QDate hoy = QDate::currentDate();
};

struct Resultado {
    enum Estado { Nada, Duplicado, Error, Hecho };
    Estado estado = Nada;
    QString codigo;             // the new code with its leading blanks
    QString mensaje;            // what the operator is told ("" when nothing)
};

// The stored form of a typed description: trimmed, fitted to 50 characters,
// without commas or apostrophes.
QString descripcionGuardada(const QString& texto);
// A number right-aligned in `largo` characters (longer numbers whole).
QString codigoNuevo(long numero, int largo);
// The number after the highest code that starts with a blank or a "9".
long siguienteNumero(const QVariant& maximo);

// Adds the row (and the eight input rows of a new purchase or sale reason).
// Nothing is written unless everything is.
Resultado agrega(AdoConnection& cn, const Pedido& p);

}  // namespace AltaDirecta
