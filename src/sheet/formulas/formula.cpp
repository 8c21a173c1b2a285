// Formulas with assignments, variables and function calls: Formula and the
// expansion of names into values.

#include <QScopeGuard>
#include <algorithm>
#include <limits>

#include "sheet/formulas/cformulas.h"
#include "sheet/formulas/textos.h"

using namespace formulas;

namespace {

// Uses of variables and functions nested deeper than this are cut: a name
// whose value refers to itself ("A=B:B=A:A") yields the empty text.
constexpr int kUsosAnidados = 64;
// A function of one parameter stops putting its argument in place once its
// formula has grown to this length.
constexpr qsizetype kLargoMaximoFormula = 3072;

// Token separators: entries separated by blanks.
const QString& separadoresToken()
{
    static const QString s = QStringLiteral(":= < > = >= <= ( ) ^ * / \\ - + $ ! # @ { } [ ] ")
                             + QStringLiteral("; ' // ") + QStringLiteral(" \" ");
    return s;
}

// Puts each value where its parameter's name stands as a whole name in the
// formula ("x" of "x*Max(x,2)" is not the "x" of "Max").  Every occurrence
// is replaced in one pass, so an argument that holds a parameter's name is
// not replaced again.  Replacing stops once the text reaches `limite`.
QString reemplazaParametros(const QString& formula, const QStringList& nombres,
                            const QStringList& valores, qsizetype limite)
{
    QString r;
    const qsizetype n = formula.size();
    qsizetype i = 0;
    while (i < n) {
        if (r.size() >= limite) {
            r += QStringView(formula).mid(i);
            break;
        }
        qsizetype fin = -1;
        qsizetype cual = -1;
        if (i == 0 || !(formula[i - 1].isLetter() || formula[i - 1] == u'_')) {
            for (qsizetype k = 0; k < nombres.size() && cual < 0; ++k) {
                const QString& nombre = nombres[k];
                if (nombre.isEmpty() || !QStringView(formula).mid(i).startsWith(nombre, Qt::CaseInsensitive))
                    continue;
                const qsizetype f = i + nombre.size();
                if (f < n && continuaNombre(formula[f]))
                    continue;
                fin = f;
                cual = k;
            }
        }
        if (cual >= 0) {
            r += valores[cual];
            i = fin;
        } else {
            r += formula[i++];
        }
    }
    return r;
}

// Whether `valor` begins with the name `nombre` as a whole name ("A+1" for
// A, not "AB+1").
bool empiezaConNombre(const QString& valor, const QString& nombre)
{
    return valor.startsWith(nombre, Qt::CaseInsensitive)
           && (valor.size() == nombre.size() || !continuaNombre(valor[nombre.size()]));
}

// Counts one nested use while it lasts.
class Uso {
public:
    explicit Uso(int& usos) : usos_(usos) { ++usos_; }
    ~Uso() { --usos_; }
    Uso(const Uso&) = delete;
    Uso& operator=(const Uso&) = delete;

private:
    int& usos_;
};

}  // namespace

QString cFormulas::Formula(const QString& expresion)
{
    Llamada llamada(*this);
    const bool notacion = mNotacionCientifica;
    const auto restaura = qScopeGuard([&] { mNotacionCientifica = notacion; });
    const QString texto = AsignarVariables(expresion, QStringLiteral("\""));
    if (!mError.isEmpty())
        return mError;
    // A binary, hexadecimal or octal result is a digit text, not a number.
    QString simbolo;
    if (MultInStr(texto, QStringLiteral("Bin( Bin2Dec Dec2Bin Hex( Oct( "), simbolo) > 0)
        mNotacionCientifica = false;
    const QString expandida = ParseFormula(texto);
    if (!mError.isEmpty())
        return mError;
    QString resultado = Calcular(expandida);
    double valor = 0;
    if (mNotacionCientifica && leeValor(resultado, &valor))
        resultado = textoDoble(valor);
    return resultado;
}

QString cFormulas::AsignarVariables(const QString& expresion, const QString& sinEvaluar)
{
    Llamada llamada(*this);
    QString texto = MTrim(expresion, sinEvaluar);
    // Literal sections wait in the tail, in their order.
    QString cola;
    if (!sinEvaluar.isEmpty()) {
        QString fuera;
        qsizetype i = 0;
        for (;;) {
            const qsizetype a = texto.indexOf(sinEvaluar, i);
            if (a < 0) {
                fuera += QStringView(texto).mid(i);
                break;
            }
            fuera += QStringView(texto).mid(i, a - i);
            const qsizetype b = texto.indexOf(sinEvaluar, a + sinEvaluar.size());
            const qsizetype fin = b < 0 ? texto.size() : b + sinEvaluar.size();
            cola += QStringView(texto).mid(a, fin - a);
            i = fin;
        }
        texto = fuera;
    }
    // name=value pieces separated by ":"; a piece without "=" before one of
    // them belongs to the expression ("B*2:B=5" is B*2 with B = 5).
    while (texto.contains(u'=')) {
        const qsizetype igual = texto.indexOf(u'=');
        QString nombre = texto.left(igual);
        const qsizetype dosPuntos = nombre.indexOf(u':');
        if (dosPuntos >= 0) {
            cola += QStringView(nombre).left(dosPuntos);
            nombre = nombre.mid(dosPuntos + 1);
        }
        QString valor = texto.mid(igual + 1);
        const qsizetype siguiente = valor.indexOf(u':');
        if (siguiente >= 0) {
            texto = valor.mid(siguiente + 1);
            valor.truncate(siguiente);
        } else {
            texto.clear();
        }
        asigna(nombre, valor);
        if (!mError.isEmpty())
            return mError;
    }
    return texto + cola;
}

// A new name keeps its value text, evaluated when used.  An existing one
// given a value that begins with its own name ("A=A+1") stores the computed
// result, its current value taken as one operand; any other value replaces
// the stored text whole.
void cFormulas::asigna(const QString& nombre, const QString& valor)
{
    const QString n = nombre.trimmed();
    const int fila = IsVariable(n);
    if (fila == 0 || !empiezaConNombre(valor, n)) {
        NewVariable(n, valor);
        return;
    }
    const QString actual = mVariables[size_t(fila - 1)].valor;
    const QString unido = u'(' + actual + u')' + valor.mid(n.size());
    const QString expandido = ParseFormula(unido);
    if (mError.isEmpty())
        NewVariable(n, Calcular(expandido));
}

bool cFormulas::admiteUso()
{
    // Once the limit is reached, the rest of that outermost use is cut too,
    // so that a value that names itself twice ("A=A+A") still ends at once.
    if (mCorte || mUsos >= kUsosAnidados) {
        mCorte = true;
        return false;
    }
    return true;
}

QString cFormulas::ParseFormula(const QString& formula)
{
    Llamada llamada(*this);
    QString texto = formula;
    QString resultado;
    while (!texto.isEmpty() && mError.isEmpty()) {
        QString separador;
        const QString token = ObtenerToken(texto, separador);
        if (mUsos == 0)
            mCorte = false;
        if (IsVariable(token)) {
            if (admiteUso()) {
                Uso uso(mUsos);
                const QString valor = ParseFormula(VariableVal(token));
                if (mError.isEmpty())
                    resultado += Calcular(valor);
            }
        } else if (const int fila = IsFunction(token)) {
            const Funcion f = mFunciones[size_t(fila - 1)];
            const bool conParametros = !f.parametros.isEmpty();
            if (conParametros && separador == u"(") {
                texto.prepend(u'(');
                separador.clear();
            }
            if (admiteUso()) {
                Uso uso(mUsos);
                const QString cuerpo =
                    conParametros ? ConvertirParametros(f.formula, f.parametros, texto) : f.formula;
                QString valor;
                if (mError.isEmpty())
                    valor = FunctionVal(cuerpo);
                if (mError.isEmpty())
                    valor = ParseFormula(valor);
                if (mError.isEmpty())
                    resultado += Calcular(valor);
                mResultadoFuncion = false;
            } else if (conParametros) {
                ExtraerParentesis(texto);   // the arguments go with the cut call
            }
        } else {
            resultado += token;
        }
        resultado += separador;
    }
    return mError.isEmpty() ? resultado : mError;
}

QString cFormulas::ObtenerToken(QString& texto, QString& separador) const
{
    separador.clear();
    if (texto.trimmed().isEmpty()) {
        texto.clear();
        return {};
    }
    QString encontrado;
    const int p = MultInStr(texto, separadoresToken(), encontrado);
    if (p == 0) {
        const QString token = texto;
        texto.clear();
        return token;
    }
    const qsizetype comilla = texto.indexOf(u'"');
    if (comilla >= 0) {
        // A literal section is a token of its own.
        const qsizetype cierre = texto.indexOf(u'"', comilla + 1);
        if (cierre < 0) {
            const QString literal = texto.mid(comilla) + u'"';
            texto.truncate(comilla);
            return literal;
        }
        const QString literal = texto.mid(comilla, cierre - comilla + 1);
        texto.remove(comilla, cierre - comilla + 1);
        return literal;
    }
    QString token = texto.left(p - 1);
    texto.remove(0, p - 1 + encontrado.size());
    const bool exponente = token.size() >= 2 && token.endsWith(u'E', Qt::CaseInsensitive)
                           && std::all_of(token.begin(), token.end() - 1, esCifra);
    if (exponente) {
        // "1E+05": the sign and two digits belong to the number.
        token += encontrado + texto.left(2);
        texto.remove(0, 2);
        return token;
    }
    separador = encontrado;
    return token;
}

QString cFormulas::ExtraerParentesis(QString& texto) const
{
    texto = texto.trimmed();
    if (!texto.startsWith(u'('))
        return {};
    texto.remove(0, 1);
    int nivel = 1;
    for (qsizetype i = 0; i < texto.size(); ++i) {
        if (texto[i] == u'(') {
            ++nivel;
        } else if (texto[i] == u')' && --nivel == 0) {
            const QString dentro = texto.left(i);
            texto.remove(0, i + 1);
            return dentro;
        }
    }
    return {};
}

QString cFormulas::ConvertirParametros(const QString& formulaFuncion, const QString& parametros, QString& resto)
{
    Llamada llamada(*this);
    QString lista = ExtraerParentesis(resto);
    if (lista.isEmpty())
        return {};
    lista = ParseFormula(lista);
    if (!mError.isEmpty())
        return mError;

    if (!parametros.contains(u',')) {
        // One parameter takes the first argument only.
        QString argumento = lista.section(u',', 0, 0);
        if (lista.contains(u',') && argumento.startsWith(u'(') && !argumento.contains(u')'))
            argumento += u')';
        return reemplazaParametros(formulaFuncion, {parametros.trimmed()},
                                   {u'(' + argumento + u')'}, kLargoMaximoFormula);
    }

    QString formula = formulaFuncion;
    QStringList nombres;
    QStringList argumentos = lista.split(u',');
    if (formula.contains(QStringLiteral("...")) && formula.size() >= 4) {
        // "Num1+Num2+...": one more parameter per extra argument, joined by
        // the operator before the "...".
        const QString operador = formula.mid(formula.size() - 4, 1);
        formula.chop(4);
        nombres = QString(parametros).remove(QStringLiteral(",...")).split(u',');
        for (int k = 0; nombres.size() < argumentos.size(); ++k) {
            const QString extra = QStringLiteral("NumX%1").arg(k, 2, 10, QLatin1Char('0'));
            nombres << extra;
            formula += operador + extra;
        }
    } else {
        // The last parameter takes the rest of the list, commas included:
        // with the decimal comma, Max(1,5,2) compares 1 with 5,2.
        nombres = parametros.split(u',');
        if (argumentos.size() > nombres.size()) {
            const QString ultimo = argumentos.mid(nombres.size() - 1).join(u',');
            argumentos = argumentos.mid(0, nombres.size() - 1);
            argumentos << ultimo;
        }
    }
    QStringList valores;
    for (qsizetype k = 0; k < nombres.size(); ++k) {
        nombres[k] = nombres[k].trimmed();
        valores << u'(' + argumentos.value(k) + u')';
    }
    return reemplazaParametros(formula, nombres, valores, std::numeric_limits<qsizetype>::max());
}

QString cFormulas::MTrim(const QString& texto, const QString& sinEvaluar) const
{
    QString r;
    r.reserve(texto.size());
    bool dentro = false;
    qsizetype i = 0;
    while (i < texto.size()) {
        if (!sinEvaluar.isEmpty() && QStringView(texto).mid(i).startsWith(sinEvaluar)) {
            r += sinEvaluar;
            i += sinEvaluar.size();
            dentro = !dentro;
            continue;
        }
        const QChar c = texto[i++];
        if (dentro || (c != u' ' && c != u'\t' && c != QChar(u'\0')))
            r += c;
    }
    if (dentro)
        r += sinEvaluar;   // an unclosed section runs to the end
    return r;
}
