// The tables of variables and functions of cFormulas and their predefined
// rows.

#include "platform/vbconv.h"
#include "sheet/formulas/cformulas.h"
#include "sheet/formulas/textos.h"

using namespace formulas;

namespace {

// Searches in table order for a name, ignoring case and outer blanks, and returns its row counted
// from 1, so that 0 can mean both "not found" and "blank name". Callers subtract 1 before
// indexing: " pi " matches the first variable, returns 1 and is read at index 0.
template <typename Fila>
int buscaFila(const std::vector<Fila>& filas, const QString& nombre)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty())
        return 0;
    for (size_t i = 0; i < filas.size(); ++i)
        if (filas[i].nombre.compare(n, Qt::CaseInsensitive) == 0)
            return int(i + 1);
    return 0;
}

}  // namespace

// Fills both tables through the same methods that add later entries. Formulas are stored as plain
// text, so one row may name another, as Dec2Bin names Bin.
cFormulas::cFormulas()
{
    NewFunction(QStringLiteral("Sum"), QStringLiteral("Num1,Num2,..."), QStringLiteral("Num1+Num2+..."));
    NewFunction(QStringLiteral("Subs"), QStringLiteral("Num1,Num2,..."), QStringLiteral("Num1-Num2-..."));
    NewFunction(QStringLiteral("Mult"), QStringLiteral("Num1,Num2,..."), QStringLiteral("Num1*Num2*..."));
    NewFunction(QStringLiteral("Max"), QStringLiteral("Num1,Num2"), QStringLiteral("@Max(Num1,Num2)"));
    NewFunction(QStringLiteral("Min"), QStringLiteral("Num1,Num2"), QStringLiteral("@Min(Num1,Num2)"));
    NewFunction(QStringLiteral("Rnd"), QString(), QStringLiteral("@Rnd"));
    NewFunction(QStringLiteral("Bin"), QStringLiteral("Num,Precision"), QStringLiteral("@Bin(Num,Precision)"));
    NewFunction(QStringLiteral("Dec2Bin"), QStringLiteral("Num"), QStringLiteral("Bin(Num)"));
    NewFunction(QStringLiteral("Dec2Bin2"), QStringLiteral("Num,Precision"), QStringLiteral("Bin(Num,Precision)"));
    NewFunction(QStringLiteral("LogX"), QStringLiteral("Num,Base"), QStringLiteral("Log(Num)/Log(Base)"));
    NewVariable(QStringLiteral("Pi"), QStringLiteral("3.1415926535897932384626433832795"));
    NewFunction(QStringLiteral("Grados2Radianes"), QStringLiteral("Num"), QStringLiteral("Num*(Pi/180)"));
    NewFunction(QStringLiteral("Radianes2Grados"), QStringLiteral("Num"), QStringLiteral("Num*(180/Pi)"));
    // Splitting on "( " turns "Int( Fix( " into Int and Fix, and Int gets the formula @Int(Num).
    // SkipEmptyParts drops the empty piece after the last separator.
    for (const QString& entrada : familiaInt().split(QStringLiteral("( "), Qt::SkipEmptyParts))
        NewFunction(entrada, QStringLiteral("Num"), u'@' + entrada + QStringLiteral("(Num)"));
    NewFunction(QStringLiteral("Sec"), QStringLiteral("Num"), QStringLiteral("1/Cos(Num)"));
    NewFunction(QStringLiteral("CoSec"), QStringLiteral("Num"), QStringLiteral("1/Sin(Num)"));
    NewFunction(QStringLiteral("CoTan"), QStringLiteral("Num"), QStringLiteral("1/Tan(Num)"));
    // Must follow the last predefined row: NewFunction protects rows 1 to this count, here 36. A
    // predefined function added below this line could be overwritten.
    mPredefinidas = int(mFunciones.size());
}

// Adds a variable or replaces the value of an existing one, Pi included; a blank name is ignored.
void cFormulas::NewVariable(const QString& nombre, const QString& valor)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty())
        return;
    if (const int fila = IsVariable(n))
        mVariables[size_t(fila - 1)].valor = valor.trimmed();
    else
        mVariables.push_back({n, valor.trimmed()});
}

void cFormulas::NewFunction(const QString& nombre, const QString& parametros, const QString& formula)
{
    const QString n = nombre.trimmed();
    if (n.isEmpty())
        return;
    // The row number also serves as the test, since 0 means the name is new.
    if (const int fila = IsFunction(n)) {
        if (fila <= mPredefinidas)
            return;   // the predefined functions stay as they are
        Funcion& f = mFunciones[size_t(fila - 1)];
        f.parametros = parametros.trimmed();
        f.formula = formula.trimmed();
    } else {
        // New rows go at the end, which keeps the predefined ones together at the front where the
        // count covers them.
        mFunciones.push_back({n, parametros.trimmed(), formula.trimmed()});
    }
}

int cFormulas::IsVariable(const QString& nombre) const { return buscaFila(mVariables, nombre); }

int cFormulas::IsFunction(const QString& nombre) const { return buscaFila(mFunciones, nombre); }

bool cFormulas::IsFuncOrVar(const QString& nombre) const
{
    // A numeric text is never taken for a name, even if a row carries it.
    if (Vb::IsNumeric(nombre))
        return false;
    return IsFunction(nombre) > 0 || IsVariable(nombre) > 0;
}

bool cFormulas::IsFunVB(const QString& nombre) const
{
    QString t = nombre;
    const qsizetype arroba = t.indexOf(u'@');
    // Only the first @ is removed, because the names in familiaInt carry none.
    if (arroba >= 0)
        t.remove(arroba, 1);
    QString simbolo;
    return MultInStr(t, familiaInt(), simbolo) > 0;
}

// An unknown name gives an empty text, as does a variable stored without a value; IsVariable tells
// them apart.
QString cFormulas::VariableVal(const QString& nombre) const
{
    const int fila = IsVariable(nombre);
    return fila ? mVariables[size_t(fila - 1)].valor : QString();
}

// Empty for an unknown name, but also for a function without parameters such as Rnd.
QString cFormulas::FunctionParams(const QString& nombre) const
{
    const int fila = IsFunction(nombre);
    return fila ? mFunciones[size_t(fila - 1)].parametros : QString();
}

QString cFormulas::FunctionFormula(const QString& nombre) const
{
    const int fila = IsFunction(nombre);
    return fila ? mFunciones[size_t(fila - 1)].formula : QString();
}

// Appends to the caller's list without clearing it, in table order, for example "LogX =
// Log(Num)/Log(Base) | Num,Base".
void cFormulas::ShowFunctions(QStringList& lista) const
{
    for (const Funcion& f : mFunciones)
        lista << f.nombre + QStringLiteral(" = ") + f.formula + QStringLiteral(" | ") + f.parametros;
}

void cFormulas::ShowVariables(QStringList& lista) const
{
    for (const Variable& v : mVariables)
        lista << v.nombre + QStringLiteral(" = ") + v.valor;
}
