#pragma once
// The program-wide field/value list, the statement builder and the
// transaction runner through which every save reaches the database.
//
// A save collects the (column, literal) pairs of one row with
// AgregaCampoValor, turns them into one INSERT or UPDATE appended to its
// statement list with ArmaSentencia, and hands the whole list to
// GActualizarDatoScript, which runs it as one transaction.

#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <vector>

class AdoRecordset;

namespace ModGlobal {

struct CampoValor {
    QString Campo;   // column name as the caller spelled it
    QString Valor;   // SQL literal ready to paste ('text', 12.5, Null)
};

// The one field/value list of the program (also used by the audit writer).
extern std::vector<CampoValor> gCamposValores;

// A real null value for AgregaCampoValor (the text "null" stays a text).
QVariant Nulo();

// Adds one pair to gCamposValores; `reiniciar` starts a new statement.
// `tipo` is "'" for texts and dates, "@" for numbers.  The value is stored
// as typed: apostrophes are doubled by the quoting routine.
void AgregaCampoValor(const QString& campo, const QVariant& valor, const QString& tipo = QStringLiteral("'"),
                      bool reiniciar = false);
// The same, with the kind taken from the column's type in an open recordset.
void AgregaCampoControl(AdoRecordset& rs, QString& campo, const QString& valor, bool reiniciar = false);

// INSERT (actualizar false) or UPDATE of `tabla` from `campos`, appended to
// `script` followed by an empty element.  `condicion` gets " WHERE " in front
// when it lacks the word.  The list is reset unless `conservar`.
void ArmaSentencia(std::vector<CampoValor>& campos, QStringList& script, const QString& tabla, bool actualizar,
                   QString& condicion, bool conservar = false);
// Appends "(cols) VALUES (literals)" to `texto`; `limpiar` empties the list.
void ArmaValues(QString& texto, std::vector<CampoValor>& campos, bool limpiar);

// Runs the non-blank statements of `script` as one batch in one transaction
// on gDB().  On failure the batch is rolled back, one AUX_ERR row is written
// and the server's messages are shown ("Aviso al Operador!") when `mostrar`.
// A commit the server refuses is a failed batch as well.  `perdida`, when
// given, is the sentence that leads the message of a lost connection (the
// driver's text after it) in place of the runner's own.
void GActualizarDatoScript(const QStringList& script, bool& error, long& nativo, bool duplicados,
                           bool restriccion, QString& lote, QString& mensaje, bool mostrar = true,
                           const QString& perdida = QString());

// Turns a failed save into the operator's message; 4 repeat, 5 continue,
// 3 or 0 leave.
int MensajeErrorGrabacion(long numero, const QString& descripcion, const QString& source, const QString& campo);

// The common error dialog for the runner's unexpected failures and the save
// messages (number, description, source, routine) -> the operator's answer
// (4 retry, 5 ignore, other leave).  The data layer cannot reach the shared
// module's dialog: its default is the data-access class's own dialog on
// gDB(); the start-up installs ModGlobal::TratamientoError.
std::function<int(long, const QString&, const QString&, const QString&)>& tratamientoErrorSentencias();

// Writer of the AUX_ERR row of a refused batch (statement, process, native
// number, description).  The default writes the row on gDB() and never fails.
std::function<void(const QString&, const QString&, long, const QString&)>& registroErrorSQL();

}  // namespace ModGlobal
