/*
 * Works out a price formula from left to right on a rest of text that shrinks each round. The
 * first token gives the start value; each round cuts the next operator and its operand off the
 * front and applies them to the running total. Token names lead to the item's boxes. Failures
 * below travel as exceptions, and the entry point turns a division by zero or an overflow into
 * ErrorFormula.
 */
#include "item/evaluaformula.h"

#include <QStringList>
#include <stdexcept>

#include "platform/utilidades.h"
#include "platform/vbconv.h"

namespace {

// The pairs need no priority over "-" and "+": in "%-" the pair starts one position before its
// "-", so the earliest match is the pair. A lone "%" is no operator.
const QStringList kOperadores = {QStringLiteral("+"), QStringLiteral("-"), QStringLiteral("*"), QStringLiteral("/"),
                                 QStringLiteral("\\"), QStringLiteral("%-"), QStringLiteral("%+")};

// Position of the operator that starts first at or after `desde`; -1 none.
int primerOperador(const QString& texto, int desde = 0)
{
    int mejor = -1;
    for (const QString& op : kOperadores) {
        const int p = texto.indexOf(op, desde);
        if (p >= 0 && (mejor < 0 || p < mejor))
            mejor = p;
    }
    return mejor;
}

// The box of a token name ("COSTO", "CLASE3", ...); empty for "IVA" and
// for names that are no token.
QString campoDe(const QString& nombre)
{
    if (nombre == QLatin1String("COSTO"))
        return QStringLiteral("Costo");
    if (nombre.size() == 6 && nombre.startsWith(QLatin1String("CLASE")) && nombre.at(5) >= QLatin1Char('1')
        && nombre.at(5) <= QLatin1Char('8'))
        return QStringLiteral("precio") + nombre.at(5);
    if (nombre == QLatin1String("KILOS"))
        return QStringLiteral("Kilos");
    if (nombre == QLatin1String("M3"))
        return QStringLiteral("M3");
    if (nombre == QLatin1String("IMPUESTOS"))
        return QStringLiteral("Impuestos");
    return {};
}

bool esToken(const QString& nombre) { return nombre == QLatin1String("IVA") || !campoDe(nombre).isEmpty(); }

// The value of a token; a box that holds text that is no number fails.
Currency valorToken(const QString& nombre, const CamposArticulo& campos, float pIva)
{
    if (nombre == QLatin1String("IVA")) {
        // An exempt item has rate 0 whatever TasaIVA holds; otherwise a rate of 0 in the box gives
        // way to pIva.
        if (campos.valorCheck(QStringLiteral("Exento")) == 1)
            return {};
        const Currency tasa = Utilidades::TextoACur(campos.texto(QStringLiteral("TasaIVA")));
        return tasa.isZero() ? Currency::fromDouble(double(pIva)) : tasa;
    }
    const QString campo = campoDe(nombre);
    if (campo.isEmpty())
        return {};
    const QString t = campos.texto(campo);
    // An empty box counts as 0; only text that cannot be converted raises the error that names the
    // box.
    if (t.isEmpty())
        return {};
    try {
        return Vb::CCur(t);
    } catch (const std::invalid_argument&) {
        throw ErrorFormula(QStringLiteral("El campo %1 no contiene un número (\"%2\").").arg(campo, t), campo);
    }
}

Currency aplica(const QString& op, const Currency& a, const Currency& b)
{
    if (op == QLatin1String("+"))
        return a + b;
    if (op == QLatin1String("-"))
        return a - b;
    if (op == QLatin1String("*"))
        return a * b;
    if (op == QLatin1String("/")) {
        if (b.isZero())
            throw std::domain_error("division");
        return Currency::fromDouble(a.toDouble() / b.toDouble());
    }
    if (op == QLatin1String("\\")) {
        const int32_t x = Vb::CLng(a);
        const int32_t y = Vb::CLng(b);
        if (y == 0)
            throw std::domain_error("division");
        return Currency::fromInt64(int64_t(x) / int64_t(y));
    }
    // What is left is "%+" and "%-", a percentage of the running total: 200 %+ 10 adds 200 * 10 /
    // 100 = 20 and gives 220.
    const Currency p = Currency::fromDouble((a * b).toDouble() / 100.0);
    return op == QLatin1String("%+") ? a + p : a - p;
}

// With a cost of 10, "<COSTO>+2*3" starts at 10, takes "+" and "2" to reach 12, then "*" and "3"
// to reach 36.
Currency evalua(const QString& formula, const CamposArticulo& campos, float pIva)
{
    const QString f = Utilidades::ReemplazaTexto(formula, QStringLiteral(" "), QString());
    const int menor = f.indexOf(QLatin1Char('<'));
    const int mayor = f.indexOf(QLatin1Char('>'));
    if (menor < 0 || mayor < 0)
        return {};
    if (mayor < menor)
        throw ErrorFormula(QStringLiteral("La fórmula \"%1\" está mal escrita: un \">\" antes del primer \"<\".")
                               .arg(formula));
    const Currency inicio = valorToken(f.mid(menor + 1, mayor - menor - 1).trimmed().toUpper(), campos, pIva);
    // A start value of 0 ends the evaluation, so the rest of the formula is neither applied nor
    // checked.
    if (inicio.isZero())
        return {};
    Currency acumulado = inicio;
    QString resto = f.mid(mayor + 1);
    while (true) {
        const int p = primerOperador(resto);
        if (p < 0)
            return acumulado;
        const QString op = resto.at(p) == QLatin1Char('%') ? resto.mid(p, 2) : resto.mid(p, 1);
        resto = resto.mid(p + op.size());

        // A token operand: every occurrence of it becomes its value.
        const int cierre = resto.indexOf(QLatin1Char('>'));
        if (cierre >= 2) {
            const QString cabeza = resto.left(cierre + 1).toUpper();
            // Only a token right after the operator is resolved now: in "5*<KILOS>" the head
            // starts with "5", so the token waits for its own round. An unknown name stays as
            // text.
            if (cabeza.startsWith(QLatin1Char('<')) && esToken(cabeza.mid(1, cabeza.size() - 2))) {
                const Currency v = valorToken(cabeza.mid(1, cabeza.size() - 2), campos, pIva);
                resto.replace(cabeza, Vb::CStr(v), Qt::CaseInsensitive);
            }
        }

        // A "-" that starts the operand is its sign (a negative token value
        // is the operand, not a subtraction).
        QString operando;
        // Searching from position 1 keeps the sign: after "*", the rest "-5+2" gives the operand
        // "-5" and leaves "+2".
        const int q = primerOperador(resto, resto.startsWith(QLatin1Char('-')) ? 1 : 0);
        if (q >= 0) {
            operando = resto.left(q);
            resto = resto.mid(q);
        } else {
            const QString ultimo = resto.trimmed();
            if (ultimo.isEmpty())
                throw ErrorFormula(QStringLiteral("La fórmula \"%1\" termina en un operador.").arg(formula));
            // Only the last operand gets this test; one followed by another operator goes straight
            // to TextoACur.
            if (!Vb::IsNumeric(ultimo))
                throw ErrorFormula(
                    QStringLiteral("La fórmula \"%1\" tiene un operando que no es un número: \"%2\".").arg(formula, ultimo));
            operando = resto;
            // With the rest empty, the next round finds no operator and returns the total.
            resto.clear();
        }
        acumulado = aplica(op, acumulado, Utilidades::TextoACur(operando));
    }
}

}  // namespace

Currency EvaluaFormula(const QString& formula, const CamposArticulo& campos, float pIva)
{
    try {
        return evalua(formula, campos, pIva);
    } catch (const ErrorFormula&) {
        throw;
    } catch (const std::domain_error&) {
        throw ErrorFormula(QStringLiteral("División por cero en la fórmula \"%1\".").arg(formula));
    } catch (const std::overflow_error&) {
        throw ErrorFormula(QStringLiteral("Desbordamiento al evaluar la fórmula \"%1\".").arg(formula));
    }
}
