#pragma once
// One setting of the suite's configuration read through the stored
// procedure "sp1_getCfg", on a given connection, with a given error dialog.

#include <QString>
#include <QStringList>
#include <functional>

class AdoConnection;

namespace SpCfg {

// The error dialog of the caller: (number, description) -> answer.
using Errores = std::function<int(long numero, const QString& descripcion)>;

// Keys whose empty value falls back on the auxiliary value.
const QStringList& clavesMensajeCaja();       // the code search box's five
const QStringList& clavesMensajePrograma();   // the program's seven

// The value of `clave` (one blank when the key has no row, "" when the
// read failed) and its auxiliary value in `valorAux`.  A failure goes to
// `errores`: Retry reads again, any other answer ends with "".
QString lee(AdoConnection& cn, const QString& clave, QString& valorAux, const Errores& errores,
            const QStringList& clavesMensaje);

}  // namespace SpCfg
