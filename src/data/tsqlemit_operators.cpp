// Operators: dates compared with texts, date arithmetic, decimal division, and which one an operator goes to.
#include "data/tsqlemitter.h"

namespace tsql {

int Emitter::operatorAt(int i, int e, Frag& out)
{
    if (!frame_)
        return -1;
    const QStringView op = text(i);
    if (isComparison(op)) {
        if (rules_.dateLiteral()) {
            const int r = dateComparison(i, e, out);
            if (r >= 0)
                return r;
        }
        return textComparison(i, e, out);
    }
    if (op == u"-" || (op == u"+" && !plusConcatenates(i, head_ >= 0 ? head_ : frame_->b, e)))
        return dateArithmetic(i, e, out);
    if (op == u"/" && rules_.dividesStoredDecimalsAsIntegers())
        return decimalDivision(i, e, out);
    return -1;
}

// date column <op> 'text': the text is read as a date (day first, as the
// suite writes them), and one that is no date fails.
int Emitter::dateComparison(int i, int e, Frag& out)
{
    if (isAssignment(i))
        return -1;
    const Side l = comparand(i, true, frame_->b, e);
    if (l.o.b < 0 || !l.bare || columnKind(l.o.b, l.o.e) != ColKind::DateTime)
        return -1;
    const Side r = comparand(i, false, frame_->b, e);
    if (r.o.b < 0 || r.o.e - r.o.b != 1 || t_[r.o.b].kind != Kind::String)
        return -1;
    out << text(i) << " " << rules_.dateLiteral();
    literal(r.o.b, out);
    out << ", 0, 0)";
    return r.o.e;
}

// a / b where a or b is money or a decimal column: divided as decimals
// (money / 3 is 333.3333 for 1000, not 333), money kept to four places.
int Emitter::decimalDivision(int i, int e, Frag& out)
{
    Operand l = operandLeftOf(i, frame_->b);
    const Operand r = operandRightOf(i, e);
    if (l.b < 0 || r.b < 0)
        return -1;
    // the left factor reaches back over * / % (they bind as tightly)
    for (int p = prev(l.b, frame_->b); p >= 0 && t_[p].depth == t_[i].depth
                                        && (isOp(p, u"*") || isOp(p, u"/") || isOp(p, u"%"));
         p = prev(l.b, frame_->b)) {
        const Operand o = operandLeftOf(p, frame_->b);
        if (o.b < 0)
            break;
        l.b = o.b;
    }
    const bool money = exprKind(l.b, l.e) == ColKind::Money || exprKind(r.b, r.e) == ColKind::Money;
    bool decimal = money;
    const auto decimales = [&](int b, int end) {
        for (int k = b; !decimal && k >= 0 && k < end; k = next(k, end)) {
            if (!isName(k))
                continue;
            const int ce = chainEnd(k, end);
            if (const SchemaCatalog::Column* c = columnOf(k, ce))
                decimal = c->type == QLatin1String("numeric") || c->type == QLatin1String("decimal")
                          || c->type == QLatin1String("float") || c->type == QLatin1String("real");
            k = ce - 1;
        }
    };
    decimales(l.b, l.e);
    decimales(r.b, r.e);
    if (!decimal)
        return -1;
    if (money) {
        const qsizetype pos = startOf(l.b);
        if (pos < 0)
            return -1;
        insertAt(out, pos, u"round(");
    }
    out << " * 1.0 / " << expr(r.b, r.e) << (money ? ", 4)" : "");
    return r.e;
}

// "=" of UPDATE ... SET col = value (before the statement's WHERE).
bool Emitter::isAssignment(int i) const
{
    if (!update_ || head_ < 0 || t_[i].depth != t_[head_].depth)
        return false;
    for (int k = head_; k >= 0 && k < i; k = next(k, i))
        if (t_[k].depth == t_[head_].depth && (kw(k, "WHERE") || kw(k, "FROM")))
            return false;
    return true;
}

bool Emitter::dateLike(Operand o) const
{
    if (o.b < 0)
        return false;
    if (kw(o.b, "GETDATE") || kw(o.b, "CURRENT_TIMESTAMP") || kw(o.b, "DATEADD"))
        return true;
    const int open = next(o.b, o.e);
    if (open >= 0 && t_[open].kind == Kind::LParen) {
        const int close = matchParen(t_, open, o.e);
        int ty = -1;
        if (kw(o.b, "CONVERT")) {
            ty = next(open, close);
        } else if (kw(o.b, "CAST")) {
            for (int k = close - 1; k > open; --k)
                if (kw(k, "AS") && t_[k].depth == t_[open].depth + 1) {
                    ty = next(k, close);
                    break;
                }
        }
        if (ty < 0 || !isName(ty))
            return false;
        const QString t = name(ty).toLower();
        return t == QLatin1String("datetime") || t == QLatin1String("smalldatetime")
               || t == QLatin1String("datetime2");
    }
    return isName(o.b) && chainEnd(o.b, o.e) == o.e
           && columnKind(o.b, o.e) == ColKind::DateTime;
}

// A number of days after + or - (not a date, not a text; not the left
// factor of * / %).
bool Emitter::dayCount(Operand r, int e) const
{
    if (r.b < 0 || dateLike(r) || texty(r))
        return false;
    const int n = next(r.e - 1, e);
    if (n >= 0 && t_[n].kind == Kind::Op
        && (text(n) == u"*" || text(n) == u"/" || text(n) == u"%"))
        return false;
    const Token& rt = t_[r.b];
    bool number = rt.kind == Kind::Number || rt.kind == Kind::Variable
                  || rt.kind == Kind::LParen;
    if (!number && isName(r.b) && chainEnd(r.b, r.e) == r.e) {
        const ColKind k = columnKind(r.b, r.e);
        number = k == ColKind::Numeric || k == ColKind::Money;
    }
    return number;
}

// date + n - m ... (a chain of day counts) and date - date (days).
int Emitter::dateArithmetic(int i, int e, Frag& out)
{
    const Operand l = operandLeftOf(i, frame_->b);
    if (l.b < 0 || !dateLike(l) || arithOp(prev(l.b, frame_->b)))
        return -1;
    const Operand r = operandRightOf(i, e);
    if (r.b < 0)
        return -1;
    const int rb = next(i, e);
    if (dateLike(r)) {
        // SQL Server gives the difference as a date counted from day 0;
        // callers turn it into days (CAST AS int, CONVERT(float, ...))
        const int n = next(r.e - 1, e);
        if (text(i) != u"-" || (n >= 0 && t_[n].kind == Kind::Op))
            return -1;
        const qsizetype pos = startOf(l.b);
        if (pos < 0)
            return -1;
        const EngineRules::DateDifference form = rules_.dateDifference();
        insertAt(out, pos, form.before);
        out << form.between << expr(rb, r.e) << form.after;
        return r.e;
    }
    if (!dayCount(r, e))
        return -1;
    Frag days;
    int end = r.e;
    auto add = [&](int op, int from, int to) { rules_.dayTerm(days, text(op), expr(from, to)); };
    add(i, rb, r.e);
    for (int op = next(end - 1, e); isOp(op, u"+") || isOp(op, u"-"); op = next(end - 1, e)) {
        const Operand r2 = operandRightOf(op, e);
        if (!dayCount(r2, e))
            break;
        add(op, next(op, e), r2.e);
        end = r2.e;
    }
    if (!rules_.dateShiftBefore()) {
        out << days;
        return end;
    }
    const qsizetype pos = startOf(l.b);
    if (pos < 0)
        return -1;
    insertAt(out, pos, rules_.dateShiftBefore());
    out << ")" << days << rules_.dateShiftAfter();
    return end;
}

}  // namespace tsql
