#pragma once
// Record-selection formulas and sort fields of a report, read into a
// condition that the engine writes as SQL itself.  The formula's text never
// reaches a statement: every {TABLE.COLUMN} is checked against the tables a
// layout reads, and every value is written through the quoting routine.
//
// Grammar (case of keywords ignored):
//   expr    := term { OR term }
//   term    := factor { AND factor }
//   factor  := NOT factor | "(" expr ")" | compare
//   compare := field op value | value op field
//   field   := "{" TABLE "." COLUMN "}"   (COLUMN may hold blanks and "-")
//   op      := = | <> | < | > | <= | >=
//   value   := 'text' (a doubled apostrophe is one apostrophe) | number
//            | true | false

#include <QString>
#include <QStringList>
#include <functional>
#include <stdexcept>
#include <vector>

namespace Informes {

// A formula or a sort field that cannot be read.  Reaches the caller's
// error trap as a failure of the run.
class ErrorFormula : public std::runtime_error {
public:
    explicit ErrorFormula(const QString& texto) : std::runtime_error(texto.toStdString()), texto_(texto) {}
    const QString& texto() const { return texto_; }
private:
    QString texto_;
};

struct Campo {
    QString tabla;     // as written in the layout
    QString columna;   // as written in the formula
};

// Resolves a {TABLE.COLUMN} of a formula: fills the layout's own table name
// (any case of the formula's) and returns the SQL alias of that table; throws
// ErrorFormula for a table the layout does not read or an unknown column.
using ResuelveCampo = std::function<QString(Campo&)>;

// A column as the statement names it: bracketed when it is no plain name.
QString ColumnaSql(const QString& columna);

// The WHERE condition (without "WHERE") of a selection formula; empty for a
// formula of blanks.  Values are SQL literals made by DB_Dll::Comillas or
// plain numbers.
QString CondicionSeleccion(const QString& formula, const ResuelveCampo& resuelve);

struct CampoOrden {
    Campo campo;
    bool descendente = false;
};
// "+{T.C}" / "-{T.C}" (the sign may be missing: ascending); empty texts are
// skipped.
std::vector<CampoOrden> LeeCamposOrden(const QStringList& campos);

// Splits "Name = 'value'" (any blanks around "="; the value runs from the
// first to the last apostrophe, so apostrophes inside stay).  False when the
// text holds no "=".  A value without apostrophes is taken trimmed.
bool LeeAsignacion(const QString& texto, QString& nombre, QString& valor);

}  // namespace Informes
