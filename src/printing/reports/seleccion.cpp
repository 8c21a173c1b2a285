/*
 * Translates a selection formula into the condition of a SQL WHERE clause, and reads sort fields
 * and formula assignments. A recursive-descent reader moves one cursor over the text, from OR down
 * to single operands, and writes SQL as it goes; fields pass through a resolver supplied by the
 * caller, which returns the table alias. Text that breaks the grammar throws ErrorFormula, whereas
 * LeeAsignacion returns false.
 */
#include "printing/reports/seleccion.h"

#include "data/db_dll.h"

namespace Informes {

namespace {

// Letters are Unicode letters, so "AÑO" passes; "2FC" does not, since a digit cannot come first.
bool esIdentificador(const QString& s)
{
    if (s.isEmpty() || !(s.at(0).isLetter() || s.at(0) == u'_'))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_'))
            return false;
    return true;
}

// A column may also hold blanks and hyphens inside ("NUMERO ASIENTO",
// "DEBE-HABER"), as the suite's tables have them.
bool esColumna(const QString& s)
{
    if (s.isEmpty() || !(s.at(0).isLetter() || s.at(0) == u'_'))
        return false;
    if (!(s.back().isLetterOrNumber() || s.back() == u'_'))
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == u'_' || c == u' ' || c == u'-'))
            return false;
    // Two hyphens would start a comment in SQL. Brackets are refused by the loop above, so
    // ColumnaSql can wrap the name without escaping anything.
    return !s.contains(QLatin1String("--"));
}

// Each level reads one precedence: expresion OR, termino AND, factor NOT and parentheses,
// comparacion one test. It keeps references to the text and the resolver, so both must outlive it.
class Lector {
public:
    Lector(const QString& t, const ResuelveCampo& r) : t_(t), r_(r) {}

    // A blank formula gives an empty string, and the caller then writes no WHERE. Anything left
    // after a full expression, such as a stray ")", is an error.
    QString leeTodo()
    {
        blancos();
        if (i_ >= t_.size())
            return QString();
        QString s = expresion();
        blancos();
        if (i_ < t_.size())
            falla(QStringLiteral("texto de más"));
        return s;
    }

    // The cursor must be on the opening brace; it ends just after the closing one. The name splits
    // at the first dot, and without a dot both parts stay empty and fail the check below. The
    // resolver is not called here.
    Campo campo()
    {
        // at "{"
        ++i_;
        const qsizetype cierre = t_.indexOf(u'}', i_);
        if (cierre < 0)
            falla(QStringLiteral("falta \"}\""));
        const QString dentro = t_.mid(i_, cierre - i_).trimmed();
        i_ = cierre + 1;
        const qsizetype punto = dentro.indexOf(u'.');
        Campo c;
        if (punto > 0) {
            c.tabla = dentro.left(punto).trimmed();
            c.columna = dentro.mid(punto + 1).trimmed();
        }
        if (!esIdentificador(c.tabla) || !esColumna(c.columna))
            falla(QStringLiteral("campo no válido {") + dentro + u'}');
        return c;
    }

private:
    [[noreturn]] void falla(const QString& porque) const
    {
        throw ErrorFormula(QStringLiteral("La fórmula de selección no es válida (") + porque +
                           QStringLiteral(" en la posición ") + QString::number(i_ + 1) + QStringLiteral("): ") + t_);
    }
    void blancos()
    {
        while (i_ < t_.size() && t_.at(i_).isSpace())
            ++i_;
    }
    // Matches a whole word in any case: "or" is not found at the start of "orden". When it fails,
    // the cursor has passed only blanks, so the caller can try something else.
    bool palabra(QLatin1String p)
    {
        blancos();
        if (t_.mid(i_, p.size()).compare(p, Qt::CaseInsensitive) != 0)
            return false;
        const qsizetype fin = i_ + p.size();
        if (fin < t_.size() && (t_.at(fin).isLetterOrNumber() || t_.at(fin) == u'_'))
            return false;
        i_ = fin;
        return true;
    }
    // AND is read one level down and so binds tighter: "{T.A}=1 or {T.B}=2 and {T.C}=3" groups the
    // last two. SQL groups the same way, so no parentheses are added.
    QString expresion()
    {
        QString s = termino();
        while (palabra(QLatin1String("or")))
            s += QStringLiteral(" OR ") + termino();
        return s;
    }
    QString termino()
    {
        QString s = factor();
        while (palabra(QLatin1String("and")))
            s += QStringLiteral(" AND ") + factor();
        return s;
    }
    QString factor()
    {
        // Covers just the next factor: in "not {T.A}=1 and {T.B}=2" the second test is not
        // negated.
        if (palabra(QLatin1String("not")))
            return QStringLiteral("NOT ") + factor();
        blancos();
        if (i_ < t_.size() && t_.at(i_) == u'(') {
            ++i_;
            const QString s = expresion();
            blancos();
            if (i_ >= t_.size() || t_.at(i_) != u')')
                falla(QStringLiteral("falta \")\""));
            ++i_;
            // The parentheses are written out again, since without them an OR inside would regroup
            // with an AND outside.
            return u'(' + s + u')';
        }
        return comparacion();
    }
    // A field or a value, written as SQL; `esCampo` tells which.
    QString operando(bool& esCampo)
    {
        blancos();
        if (i_ >= t_.size())
            falla(QStringLiteral("falta un valor"));
        const QChar c = t_.at(i_);
        esCampo = false;
        if (c == u'{') {
            Campo f = campo();
            // Called before the column is written, because the resolver may change the field's
            // names.
            const QString alias = r_(f);
            esCampo = true;
            return alias + u'.' + ColumnaSql(f.columna);
        }
        if (c == u'\'' || c == u'"') {
            const QChar q = c;
            ++i_;
            QString v;
            while (true) {
                if (i_ >= t_.size())
                    falla(QStringLiteral("texto sin cerrar"));
                if (t_.at(i_) == q) {
                    // A doubled quote stands for one inside the text: 'D''Or' gives D'Or. The
                    // other kind of quote needs no doubling.
                    if (i_ + 1 < t_.size() && t_.at(i_ + 1) == q) {
                        v += q;
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                v += t_.at(i_++);
            }
            return DB_Dll::Comillas(v);
        }
        if (palabra(QLatin1String("true")))
            return QStringLiteral("1");
        if (palabra(QLatin1String("false")))
            return QStringLiteral("0");
        const qsizetype ini = i_;
        if (c == u'-' || c == u'+')
            ++i_;
        while (i_ < t_.size() && (t_.at(i_).isDigit() || t_.at(i_) == u'.'))
            ++i_;
        const QString num = t_.mid(ini, i_ - ini);
        bool ok = false;
        num.toDouble(&ok);
        // Rejects an empty piece, a lone sign and "1.2.3". The cursor goes back first so that the
        // error gives the position where the value starts. A good number is returned as written,
        // without rounding.
        if (!ok) {
            i_ = ini;
            falla(QStringLiteral("valor no válido"));
        }
        return num;
    }
    QString comparacion()
    {
        bool campoIzq = false, campoDer = false;
        const QString izq = operando(campoIzq);
        blancos();
        QString op;
        // The two-character operators come first; otherwise "<=" would match "<" and leave "=" to
        // be read as a value.
        for (const char* o : {"<>", "<=", ">=", "=", "<", ">"}) {
            const QLatin1String l(o);
            if (t_.mid(i_, l.size()) == l) {
                op = l;
                i_ += l.size();
                break;
            }
        }
        if (op.isEmpty())
            falla(QStringLiteral("falta el operador"));
        const QString der = operando(campoDer);
        // At least one side must be a field, so "1 = 1" is refused.
        if (!campoIzq && !campoDer)
            falla(QStringLiteral("comparación sin campo"));
        return izq + u' ' + op + u' ' + der;
    }

    const QString& t_;
    const ResuelveCampo& r_;
    qsizetype i_ = 0;
};

}  // namespace

QString ColumnaSql(const QString& columna)
{
    // "NUMERO ASIENTO" becomes "[NUMERO ASIENTO]"; a plain identifier stays as it is.
    return esIdentificador(columna) ? columna : u'[' + columna + u']';
}

QString CondicionSeleccion(const QString& formula, const ResuelveCampo& resuelve)
{
    Lector l(formula, resuelve);
    return l.leeTodo();
}

// "-{FC.NUMERO}" sorts descending; a plus sign or none sorts ascending. Blank entries are skipped,
// so a list of blanks gives an empty result and carga falls back on the layout's order.
std::vector<CampoOrden> LeeCamposOrden(const QStringList& campos)
{
    std::vector<CampoOrden> out;
    for (const QString& bruto : campos) {
        QString t = bruto.trimmed();
        if (t.isEmpty())
            continue;
        CampoOrden o;
        if (t.startsWith(u'-') || t.startsWith(u'+')) {
            o.descendente = t.startsWith(u'-');
            t = t.mid(1).trimmed();
        }
        if (!t.startsWith(u'{') || !t.endsWith(u'}'))
            throw ErrorFormula(QStringLiteral("El campo de orden no es válido: ") + bruto);
        // An empty resolver is enough, as campo() only reads the names; carga resolves them later.
        const ResuelveCampo sinResolver;
        Lector l(t, sinResolver);
        o.campo = l.campo();
        out.push_back(o);
    }
    return out;
}

// Splits at the first "=" and takes what lies between the first and last apostrophe, so "Nombre =
// 'D'Or'" gives D'Or. Without such a pair the trimmed rest is the value. With no "=" both outputs
// are left untouched.
bool LeeAsignacion(const QString& texto, QString& nombre, QString& valor)
{
    const qsizetype igual = texto.indexOf(u'=');
    if (igual < 0)
        return false;
    nombre = texto.left(igual).trimmed();
    const QString resto = texto.mid(igual + 1);
    const qsizetype primera = resto.indexOf(u'\'');
    const qsizetype ultima = resto.lastIndexOf(u'\'');
    if (primera >= 0 && ultima > primera)
        valor = resto.mid(primera + 1, ultima - primera - 1);
    else
        valor = resto.trimmed();
    return !nombre.isEmpty();
}

}  // namespace Informes
