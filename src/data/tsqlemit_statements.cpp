// Statements: the verbs, IF ... ELSE and the blocks.
#include "data/tsqlemitter.h"

namespace tsql {

// Turns the tokens of statements into templates appended to out in order. statement() chooses a
// route by the first keywords; blocks and the branches of an IF go back through statements(), so
// that nested ones are split in turn. head_, update_ and what collectTables() and decidePluses()
// gather describe the piece at hand, and have to be set before expr() writes it. ifStatement()
// makes a guard query of the condition, puts it on the first template of the branch and marks the
// others as sharing it.
void Emitter::statement(int b, int e, std::vector<Template>& out)
{
    if (b >= e)
        return;
    // trailing ";" inside blocks
    while (e > b && t_[e - 1].kind == Kind::Semicolon)
        e = lastSig(b, e - 1) + 1;
    if (e <= b)
        return;
    Template st;
    update_ = false;
    head_ = b;
    const int second = next(b, e);
    // This has to come before the test for a bare BEGIN, which would take BEGIN TRAN for a block
    // and look for its END.
    if (kw(b, "BEGIN") && (kw(second, "TRAN") || kw(second, "TRANSACTION")
                           || kw(second, "DISTRIBUTED"))) {
        st.kind = SqlStatement::Begin;
        out.push_back(st);
        return;
    }
    if (kw(b, "COMMIT")) {
        st.kind = SqlStatement::Commit;
        out.push_back(st);
        return;
    }
    if (kw(b, "ROLLBACK")) {
        st.kind = SqlStatement::Rollback;
        out.push_back(st);
        return;
    }
    if (kw(b, "BEGIN")) {   // a bare BEGIN ... END block
        // The closing END is left out of what is split further; a block without one is read up to
        // e.
        int end = lastSig(b, e);
        if (kw(end, "END"))
            statements(b + 1, end, out);
        else
            statements(b + 1, e, out);
        return;
    }
    // RAISERROR(...), and IF @@ROWCOUNT = 0 RAISERROR(...): the runner knows
    // how many rows the statement before changed on every engine.
    bool sinFilas = false;
    // Tested before IF, since one of the two forms starts with that word. m is the token whose
    // text alone goes into the template.
    if (const int m = sqltok::raiseAt(src_, t_, b, e, &sinFilas); m >= 0) {
        st.kind = sinFilas ? SqlStatement::RaiseIfNoRows : SqlStatement::Raise;
        st.text = expr(m, m + 1);
        out.push_back(st);
        return;
    }
    if (kw(b, "IF")) {
        ifStatement(b, e, out);
        return;
    }
    if (kw(b, "SET")) {
        // after explicit identity values the engine may need a statement
        if (kw(second, "IDENTITY_INSERT") && cat_) {
            const int tb = next(second, e);
            const int te = isName(tb) ? chainEnd(tb, e) : -1;
            // Only OFF is of interest: by then the explicit values are in. te is the end of a name
            // that may be qualified, so te - 1 is the table itself: "dbo.t" gives t.
            if (te > 0 && kw(next(te - 1, e), "OFF")) {
                const QString table = name(te - 1);
                if (const SchemaCatalog::Table* t = cat_->table(table))
                    for (const SchemaCatalog::Column& c : t->columns)
                        if (c.identity) {
                            const QString after = rules_.afterIdentityInsert(table.toLower(), c.name.toLower());
                            // An engine that needs nothing here gives an empty text, and the SET
                            // then falls through to the session options below.
                            if (after.isEmpty())
                                break;
                            st.text << after;
                            out.push_back(st);
                            return;
                        }
            }
        }
        // session options (NOCOUNT, DATEFORMAT, ANSI_*, XACT_ABORT, ...)
        if (second >= 0 && t_[second].kind == Kind::Word) {
            // A word after SET marks an option. "SET @x = 1" has a variable there, is not caught
            // here and goes on to the general route at the end.
            st.kind = SqlStatement::Nothing;
            out.push_back(st);
            return;
        }
    }
    if (kw(b, "USE") || kw(b, "PRINT")) {
        st.kind = SqlStatement::Nothing;
        out.push_back(st);
        return;
    }
    // Unlike USE and PRINT, GO leaves no template at all. Theirs is of kind Nothing but still
    // takes a place in out, so it can carry the guard when it is the body of an IF.
    if (kw(b, "GO"))
        return;
    // EXEC sp1_getCfg @Campo = 'X'  /  sp1_getCfg 'X'
    int proc = -1;
    if ((kw(b, "EXEC") || kw(b, "EXECUTE")) && isName(second))
        proc = second;
    else if (t_[b].kind == Kind::Word && name(b).compare(
                                             QLatin1String("sp1_getCfg"), Qt::CaseInsensitive)
                                             == 0)
        proc = b;
    if (proc >= 0) {
        // With EXEC the name may be qualified, so its last part is the one compared. Any other
        // procedure goes on to the routes below.
        int pe = chainEnd(proc, e);
        const int nameTok = pe - 1;
        if (name(nameTok).compare(QLatin1String("sp1_getCfg"),
                                                 Qt::CaseInsensitive)
            == 0) {
            int v = next(nameTok, e);
            // In the form "@Campo = 'X'" the variable and the "=" are stepped over to reach the
            // value; in the form 'X' v is there already.
            if (v >= 0 && t_[v].kind == Kind::Variable) {
                v = next(v, e);   // "="
                v = next(v, e);
            }
            // Set by hand, because the tokens start with EXEC or the name while the text written
            // is a SELECT.
            st.returnsRows = true;
            st.text << "SELECT " << colName("VALOR") << " AS " << alias("Valor") << ", "
                    << colName("VALORAUX") << " AS " << alias("ValorAux") << " FROM "
                    << colName("TA_CONFIGURACION") << " WHERE " << colName("CLAVE") << " = ";
            // A call without an argument compares with NULL, which is true for no row, so the
            // query stays valid and comes back empty.
            if (v >= 0)
                st.text << expr(v, e);
            else
                st.text << "NULL";
            out.push_back(st);
            return;
        }
    }
    if (kw(b, "CREATE") || kw(b, "ALTER") || kw(b, "DROP")) {
        ddlStatement(b, e, out);
        return;
    }
    head_ = b;
    update_ = kw(b, "UPDATE");
    // The order matters: isAssignment() reads head_ and update_, and trigramLike() looks for its
    // column in tables_, so all of it has to belong to this statement before expr() runs.
    collectTables(b, e);
    decidePluses(b, e);
    st.returnsRows = kw(b, "SELECT") || (kw(b, "WITH") && mainVerbIsSelect(b, e));
    st.text = expr(b, e);
    if (kw(b, "SELECT"))
        st.moneyColumns = moneyColumns(b, e);
    out.push_back(st);
}

QString Emitter::colName(const char* n) const
{
    return rules_.foldsNames() ? QString::fromLatin1(n).toLower() : QString::fromLatin1(n);
}

// The quotes keep the capitals of the result's name, which PostgreSQL would otherwise fold to
// lower case.
QString Emitter::alias(const char* n) const
{
    return QLatin1Char('"') + QString::fromLatin1(n) + QLatin1Char('"');
}

// The queries that WITH defines stand in parentheses and so are deeper; the first verb at the
// depth of WITH itself is the main one. In "WITH x AS (SELECT ...) DELETE ..." the SELECT is
// passed over and the answer is false.
bool Emitter::mainVerbIsSelect(int b, int e) const
{
    for (int i = next(b, e); i >= 0; i = next(i, e))
        if (t_[i].depth == t_[b].depth) {
            if (kw(i, "SELECT"))
                return true;
            if (kw(i, "INSERT") || kw(i, "UPDATE") || kw(i, "DELETE"))
                return false;
        }
    return false;
}

// T-SQL has no THEN, so ifStatement() takes the first of these words at its own depth as the end
// of the condition. A word missing from the list is read as part of the condition.
bool Emitter::startsBody(int i) const
{
    static const char* const words[] = {
        "INSERT", "UPDATE", "DELETE", "SELECT", "SET", "EXEC", "EXECUTE", "BEGIN", "IF",
        "DECLARE", "PRINT", "RETURN", "CREATE", "DROP", "ALTER", "TRUNCATE", "COMMIT",
        "ROLLBACK", "WHILE", "RAISERROR", "WITH"};
    for (const char* w : words)
        if (kw(i, w))
            return true;
    return false;
}

void Emitter::ifStatement(int b, int e, std::vector<Template>& out)
{
    const int d = t_[b].depth;
    int body = -1;
    int block = 0;
    // Subqueries in the condition are deeper and do not match; CASE is counted so that words up to
    // its END are not taken for the body.
    for (int i = next(b, e); i >= 0; i = next(i, e)) {
        if (kw(i, "CASE"))
            ++block;
        else if (kw(i, "END"))
            --block;
        else if (block == 0 && t_[i].depth == d && startsBody(i)) {
            body = i;
            break;
        }
    }
    // With no body found nothing can be split off, and the text goes out as one template without a
    // guard.
    if (body < 0) {
        Template st;
        st.text = expr(b, e);
        out.push_back(st);
        return;
    }
    // the condition
    Frag guard;
    bool negated = false;
    int c = next(b, body);
    bool notFirst = false;
    if (kw(c, "NOT")) {
        notFirst = true;
        c = next(c, body);
    }
    bool simple = false;
    // "[NOT] EXISTS (query)" with nothing after it needs no wrapping: the query itself is the
    // guard, and NOT becomes a flag. "IF NOT EXISTS (SELECT 1 FROM t)" gives "SELECT 1 FROM t"
    // with negated true.
    if (kw(c, "EXISTS")) {
        const int open = next(c, body);
        if (open >= 0 && t_[open].kind == Kind::LParen) {
            const int close = matchParen(t_, open, body);
            if (close < body && next(close, body) < 0) {
                head_ = open + 1;
                update_ = false;
                collectTables(open + 1, close);
                decidePluses(open + 1, close);
                guard = expr(next(open, close), lastSig(open + 1, close) + 1);
                negated = notFirst;
                simple = true;
            }
        }
    }
    // Any other condition is wrapped to give a row when it holds and none when it is false or
    // unknown. The text starts right after IF, so a NOT stays in it and negated remains false: "IF
    // @n > 0" gives "SELECT 1 WHERE @n > 0".
    if (!simple) {
        head_ = b;
        collectTables(next(b, body), body);
        decidePluses(b, body);
        guard << "SELECT 1 WHERE " << expr(next(b, body), lastSig(b, body) + 1);
    }
    // the branches
    int elseAt = -1;
    block = 0;
    int ifs = 0;
    for (int i = body; i >= 0 && i < e; i = next(i, e)) {
        // BEGIN TRAN has no END of its own; counting it would leave block above 0 and hide the
        // ELSE that follows.
        if (kw(i, "CASE") || (kw(i, "BEGIN") && !kw(next(i, e), "TRAN")
                              && !kw(next(i, e), "TRANSACTION")))
            ++block;
        else if (kw(i, "END"))
            --block;
        else if (kw(i, "IF") && block == 0)
            ++ifs;
        else if (kw(i, "ELSE") && block == 0 && t_[i].depth == d) {
            // An ELSE belongs to the nearest open IF. In "IF a IF b X ELSE Y ELSE Z" the inner IF
            // raises ifs to 1, the first ELSE brings it back to 0, and the second is the one of
            // this IF.
            if (ifs > 0) {
                --ifs;
                continue;
            }
            elseAt = i;
            break;
        }
    }
    const int bodyEnd = elseAt >= 0 ? lastSig(body, elseAt) + 1 : e;
    // Only the first template of the IF branch gets the guard. The rest, and all those of the ELSE
    // branch, are marked as sharing it: asked again after the first statement, the condition could
    // give a different answer.
    auto branch = [&](int from, int to, bool elseBranch) {
        std::vector<Template> inner;
        statements(from, to, inner);
        bool first = !elseBranch;
        for (Template& s : inner) {
            if (first) {
                s.guard = guard;
                s.guardNegated = negated;
                first = false;
            } else {
                s.sharesGuard = true;
                s.elseBranch = elseBranch;
            }
            out.push_back(std::move(s));
        }
    };
    branch(body, bodyEnd, false);
    if (elseAt >= 0) {
        const int from = next(elseAt, e);
        if (from >= 0)
            branch(from, e, true);
    }
}

}  // namespace tsql
