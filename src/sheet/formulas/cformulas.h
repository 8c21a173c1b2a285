#pragma once
// src/sheet/formulas: the formula calculator of the price cells.
//
// cFormulas: the calculator behind the price cells.  It turns a short
// arithmetic text ("1250*1,21", "980+980%15") into the text of its value,
// and, through Formula, whole formulas with variable assignments
// ("A=3:B=A*2:A+B"), named functions with parameters and the built-in
// functions (Sum, Max, Sqr, Hex, Bin...).
//
// Everything works on text.  Numbers are written with the regional decimal
// separator D (found by formatting 25.5: "," under es_AR, the other
// separator O then being "."); typed numbers may use either separator.  The
// arithmetic is exact in the Decimal type (28 decimals), except the power,
// which is a double.  Texts are compared without regard to letter case.
//
// Errors: a division by zero gives 0 (DividioPorCero tells it afterwards);
// a value beyond the range of the number types, a negative number raised to
// a fractional power and a built-in function outside its domain (Sqr of a
// negative number) throw std::overflow_error or std::domain_error out of the
// call, whose result is then void; the object stays usable.  The built-in
// functions report a wrong argument as the text of their result
// ("Error: ..."), which Formula returns unchanged.
//
// One object per window, used on the user-interface thread only.

#include <QString>
#include <QStringList>
#include <vector>

class cFormulas {
public:
    cFormulas();

    // Arithmetic.
    QString Calcular(const QString& formula);
    // Whether the last evaluation (Calcular, Formula...) met a division or a
    // whole-number division by zero, which it counted as 0.
    bool DividioPorCero() const { return mDividioPorCero; }

    // Positions are counted from 1, as the callers of the suite count them;
    // 0 means not found.
    int MultInStr(const QString& texto, const QString& lista, QString& simbolo, int inicio = 1) const;
    int RInStr(int inicio, const QString& texto, const QString& buscado) const;
    int RInStr(const QString& texto, const QString& buscado) const;
    bool MultipleStr2InStr1(const QString& texto, const QString& caracteres) const;
    QString ConvDecimal(const QString& numero, QString& separadorDecimal, QString& otroSeparador) const;

    // Variables and functions.
    QString Formula(const QString& expresion);
    QString AsignarVariables(const QString& expresion, const QString& sinEvaluar);
    QString ParseFormula(const QString& formula);
    void NewVariable(const QString& nombre, const QString& valor);
    void NewFunction(const QString& nombre, const QString& parametros, const QString& formula);
    int IsVariable(const QString& nombre) const;
    int IsFunction(const QString& nombre) const;
    bool IsFuncOrVar(const QString& nombre) const;
    bool IsFunVB(const QString& nombre) const;
    QString VariableVal(const QString& nombre) const;
    QString FunctionParams(const QString& nombre) const;
    QString FunctionFormula(const QString& nombre) const;
    QString FunctionVal(const QString& texto);
    QString ConvertirParametros(const QString& formulaFuncion, const QString& parametros, QString& resto);
    QString MTrim(const QString& texto, const QString& sinEvaluar) const;
    void ShowFunctions(QStringList& lista) const;
    void ShowVariables(QStringList& lista) const;
    QString Dec2Bin(int numero, int cifras) const;
    // Throws std::overflow_error past 63 binary places.
    long long Bin2Dec(const QString& texto) const;

    bool NotacionCientifica() const { return mNotacionCientifica; }
    void setNotacionCientifica(bool valor) { mNotacionCientifica = valor; }

private:
    struct Variable {
        QString nombre;
        QString valor;
    };
    struct Funcion {
        QString nombre;
        QString parametros;
        QString formula;
    };
    // Marks one public call; the outermost one resets the evaluation state.
    class Llamada {
    public:
        explicit Llamada(cFormulas& f);
        ~Llamada() { --f_.mNivel; }
        Llamada(const Llamada&) = delete;
        Llamada& operator=(const Llamada&) = delete;

    private:
        cFormulas& f_;
    };

    void LeerNumero(QString& texto, QString& numero) const;
    QString ObtenerToken(QString& texto, QString& separador) const;
    QString ExtraerParentesis(QString& texto) const;

    // Calcular's passes.
    void agrupa(QString& texto) const;
    void resuelveParentesis(QString& texto);
    QString pasadaFinal(QString texto);
    QString combina(const QString& acumulado, QChar operador, const QString& numero);

    // The class's own reading of a number text (either separator, an
    // optional exponent); false when the text is not a number.
    bool leeValor(const QString& texto, double* valor) const;
    QString decimalRegional() const;

    // Whether one more nested use of a variable or a function may expand.
    bool admiteUso();
    void asigna(const QString& nombre, const QString& valor);
    QString valorIncorporado(const QString& nombre, const QString& argumento, bool* ok) const;
    QString maximoMinimoBinario(const QString& nombre, const QString& argumentos);
    QString aleatorio() const;
    QString error(const QString& mensaje);

    std::vector<Variable> mVariables;
    std::vector<Funcion> mFunciones;
    int mPredefinidas = 0;
    bool mNotacionCientifica = true;
    bool mResultadoFuncion = false;   // a built-in function's value is pending
    bool mDividioPorCero = false;

    // State of one evaluation, reset when an outermost call starts.
    int mNivel = 0;        // nested public calls
    int mUsos = 0;         // nested uses of variables and functions
    bool mCorte = false;   // the nesting limit was reached in the current use
    QString mError;        // a built-in function's message, the whole result
};
