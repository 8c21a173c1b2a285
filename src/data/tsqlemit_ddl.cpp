// Tables, views and indexes: CREATE, ALTER and DROP.
#include "data/tsqlemitter.h"

#include <QRegularExpression>

#include "data/db_dll.h"

namespace tsql {

// The column definition [b, e) written for the engine.  `pkSingle`: this
// identity column becomes the table's INTEGER PRIMARY KEY (SQLite).
Frag Emitter::columnDef(int b, int e, const SchemaCatalog::Column& c, bool identityAsPk,
               bool dropPk)
{
    Frag out;
    out << ident(b) << " ";
    if (c.identity) {
        out << rules_.identityType(c, identityAsPk);
    } else {
        out << rules_.columnType(c);
    }
    // after the type
    int k = next(b, e);   // type
    // The type was written above from the catalogue's column, so its tokens are only stepped over
    // here, with their arguments: in "c varchar(20) NOT NULL" the loop starts at NOT.
    int n = next(k, e);
    if (n >= 0 && t_[n].kind == Kind::LParen)
        n = next(matchParen(t_, n, e), e);
    // Each branch moves n past what it has read, or ends the loop. A new branch must do the same,
    // or the loop never ends.
    for (; n >= 0 && n < e;) {
        // identityType has already covered this, so the word goes, together with arguments such as
        // (1, 1).
        if (kw(n, "IDENTITY")) {
            int m = next(n, e);
            if (m >= 0 && t_[m].kind == Kind::LParen)
                m = next(matchParen(t_, m, e), e);
            n = m;
            continue;
        }
        if (kw(n, "COLLATE")) {   // SQL Server collation names
            n = next(next(n, e), e);
            continue;
        }
        // SQL Server's own words, with nothing to stand for them in the output. "PRIMARY KEY
        // CLUSTERED" comes here on the round after its key was handled, and loses just the last
        // word.
        if (kw(n, "CLUSTERED") || kw(n, "NONCLUSTERED") || kw(n, "ROWGUIDCOL")
            || kw(n, "SPARSE")) {
            n = next(n, e);
            continue;
        }
        if (kw(n, "PRIMARY")) {
            int m = next(n, e);   // KEY
            m = next(m, e);
            // identityType was told that this column is the key, so a PRIMARY KEY written here
            // would be a second one.
            if (c.identity && rules_.identityByRowId() && identityAsPk) {
                n = m;
                continue;
            }
            // dropPk is set by createTable for a key of several columns, which the table's own
            // constraint declares.
            if (!dropPk)
                out << " PRIMARY KEY";
            n = m;
            continue;
        }
        if (kw(n, "NOT") && kw(next(n, e), "NULL")) {
            // Where the identity comes from the row id, a row may be inserted with NULL in this
            // column and filled in by the trigger that createTable adds. NOT NULL would refuse the
            // row before that trigger runs.
            if (!(c.identity && rules_.identityByRowId()))
                out << " NOT NULL";
            n = next(next(n, e), e);
            continue;
        }
        if (kw(n, "NULL")) {
            if (!(c.identity && rules_.identityByRowId() && identityAsPk))
                out << " NULL";
            n = next(n, e);
            continue;
        }
        if (kw(n, "DEFAULT")) {
            int v = next(n, e);
            int ve = v;
            // ve ends on the last token of the value: the closing parenthesis of (0) or of
            // getdate(), the 1 of -1, or v itself for a lone literal. The output puts its own
            // parentheses round the value, because SQLite takes a general expression as a default
            // only inside them.
            if (v >= 0 && t_[v].kind == Kind::LParen)
                ve = matchParen(t_, v, e);
            else if (v >= 0 && (isOp(v, u"-") || isOp(v, u"+")))
                ve = next(v, e);
            else if (v >= 0 && t_[v].kind == Kind::Word && next(v, e) >= 0
                     && t_[next(v, e)].kind == Kind::LParen)
                ve = matchParen(t_, next(v, e), e);
            if (v < 0 || ve >= e + 1)
                break;
            out << " DEFAULT (" << expr(v, ve + 1) << ")";
            n = next(ve, e);
            continue;
        }
        if (kw(n, "CONSTRAINT")) {
            const int name = next(n, e);
            const int what = next(name, e);
            // n stays on the keyword, so the next round handles it in its own branch. A key may
            // end up not written on the column at all, and a CONSTRAINT name already sent out
            // would then be left with nothing to name.
            if (kw(what, "DEFAULT") || kw(what, "PRIMARY")) {   // name dropped
                n = what;
                continue;
            }
            out << " CONSTRAINT " << ident(name);
            n = what;
            continue;
        }
        if (kw(n, "CHECK")) {
            const int open = next(n, e);
            const int close = matchParen(t_, open, e);
            out << " CHECK (" << expr(open + 1, close) << ")";
            n = next(close, e);
            continue;
        }
        if (kw(n, "REFERENCES")) {
            // REFERENCES T (c) [ON DELETE ...]
            const int m = next(n, e);
            if (!isName(m)) {
                // no table named: left for the engine to refuse
                out << " REFERENCES";
                n = m;
                continue;
            }
            // Of a dotted name such as dbo.T just the last part is kept, the token at ref - 1. The
            // same cut is made for the table names of the other statements here.
            const int ref = chainEnd(m, e);
            int nm = next(ref - 1, e);
            out << " REFERENCES " << ident(ref - 1);
            if (nm >= 0 && t_[nm].kind == Kind::LParen) {
                const int close = matchParen(t_, nm, e);
                out << " (" << expr(nm + 1, close) << ")";
                nm = next(close, e);
            }
            while (kw(nm, "ON")) {
                const int act = next(nm, e);
                int m2 = next(act, e);
                out << " ON " << text(act) << " " << text(m2);
                int m3 = next(m2, e);
                // NO ACTION, SET NULL and SET DEFAULT take two words while CASCADE takes one.
                // Without the extra step the second word would stop the loop, and an ON UPDATE
                // after an ON DELETE would be copied as unknown tokens.
                if (kw(m2, "NO") || kw(m2, "SET")) {
                    out << " " << text(m3);
                    m3 = next(m3, e);
                }
                nm = m3;
            }
            n = nm;
            continue;
        }
        if (kw(n, "UNIQUE")) {
            out << " UNIQUE";
            n = next(n, e);
            continue;
        }
        // unknown: copy the token
        out << " " << text(n);
        n = next(n, e);
    }
    // The declared length becomes a CHECK where the engine does not enforce it. Trailing blanks do
    // not count: in a varchar(3), 'abc  ' passes with length 3 and 'abcd' is refused. A size of 0
    // or less gets no check.
    if (c.isText() && rules_.emulatesTextTypes() && c.size > 0) {
        QString cname = name(b);
        // The constraint name is written without quotes, so it has to be a plain identifier: a
        // column "P Total" gives vllen_P_Total.
        for (QChar& ch : cname)
            if (!ch.isLetterOrNumber())
                ch = QLatin1Char('_');
        out << " CONSTRAINT vllen_" << cname << " CHECK (length(rtrim("
            << ident(b) << ", ' ')) <= " << QString::number(c.size) << ")";
    }
    return out;
}

// Triggers that keep char(n) values blank-padded to n and datetime
// values in the one stored format (SQLite).
void Emitter::fixTriggers(const QString& table, const std::vector<SchemaCatalog::Column>& cols,
                 const QString& suffix, std::vector<Template>& out)
{
    // conds tells when a row needs fixing, sets how to fix it, and names which columns wake the
    // update trigger. A column adds to all three or to none.
    QStringList conds, sets, names;
    const QString tq = QLatin1Char('"') + table + QLatin1Char('"');
    for (const SchemaCatalog::Column& c : cols) {
        const QString cq = QLatin1Char('"') + c.name + QLatin1Char('"');
        const bool fixed = c.type == QLatin1String("char") || c.type == QLatin1String("nchar");
        if (fixed && c.size > 0) {
            const QString n = QString::number(c.size);
            conds << QStringLiteral("length(NEW.%1) <> %2").arg(cq, n);
            // For char(5), 'ab' has length 2 and gets substr of five blanks from 1 for 3, which
            // makes 'ab   '; 'abcdefg' is cut to 'abcde'. The three values go through one arg
            // call, so a % inside a column name is not taken for a place marker.
            sets << QStringLiteral("%1 = CASE WHEN length(%1) < %2 THEN %1 || substr('%3', 1, "
                                   "%2 - length(%1)) WHEN length(%1) > %2 THEN substr(%1, 1, %2) "
                                   "ELSE %1 END")
                        .arg(cq, n, QString(c.size, u' '));
            names << cq;
        } else if (c.isDateTime()) {
            // COLLATE BINARY makes the test see a difference in spelling that the column's own
            // collation could treat as equal. With a NULL value the comparison is NULL, so that
            // column alone does not fire the trigger.
            conds << QStringLiteral("NEW.%1 <> tsql_fecha(NEW.%1) COLLATE BINARY").arg(cq);
            sets << QStringLiteral("%1 = tsql_fecha(%1)").arg(cq);
            names << cq;
        }
    }
    if (conds.isEmpty())
        return;
    // One UPDATE sets every listed column, also those already right, which is why the CASE has an
    // ELSE that keeps the value. The row is found by its rowid, so the table needs no key. After
    // the fix a char value has its full length, and its condition no longer holds if the update
    // trigger fires on this very UPDATE.
    const QString body = QStringLiteral(" WHEN %1 BEGIN UPDATE %2 SET %3 WHERE rowid = NEW.rowid; END")
                             .arg(conds.join(QLatin1String(" OR ")), tq,
                                  sets.join(QLatin1String(", ")));
    // The suffix keeps apart the triggers of columns added later: a new table T gets T__vlfix_i,
    // and a column Nota added to it gets T__vlfix_Nota_i. With equal names, IF NOT EXISTS would
    // skip the second trigger without an error and leave the new column unfixed.
    Template ins;
    ins.text << "CREATE TRIGGER IF NOT EXISTS \"" << table << "__vlfix" << suffix
             << "_i\" AFTER INSERT ON " << tq << body;
    out.push_back(ins);
    Template upd;
    upd.text << "CREATE TRIGGER IF NOT EXISTS \"" << table << "__vlfix" << suffix
             << "_u\" AFTER UPDATE OF " << names.join(QLatin1String(", ")) << " ON " << tq
             << body;
    out.push_back(upd);
}

// A statement the rewriter cannot read whole goes to the engine as it
// stands, for the engine to refuse: nothing is guessed around a gap.
void Emitter::passThrough(int b, int e, std::vector<Template>& out)
{
    Template st;
    // head_ and update_ are members and keep what the statement before left in them, so they are
    // set again before expr runs.
    head_ = b;
    update_ = false;
    st.text = expr(b, e);
    out.push_back(st);
}

// The name after `k` (and its end), or -1 when there is none.
int Emitter::nameAfter(int k, int e) const
{
    // A negative k gives -1 back, so a caller can pass on the result of a search that failed
    // without testing it first.
    const int n = k < 0 ? -1 : next(k, e);
    return isName(n) ? n : -1;
}

// Chooses the rewriter by the first two words. The special forms of CREATE (TABLE, FULLTEXT,
// server code) have to be tested before the general CREATE branch, which takes whatever is left as
// a view or an index. A statement with nothing to run on this engine still yields one Template, of
// kind Nothing.
void Emitter::ddlStatement(int b, int e, std::vector<Template>& out)
{
    const int what = next(b, e);
    Template st;
    if (!isName(what)) {
        passThrough(b, e, out);
        return;
    }
    if (kw(b, "CREATE") && kw(what, "TABLE")) {
        const int tb = nameAfter(what, e);
        const int open = tb < 0 ? -1 : next(chainEnd(tb, e) - 1, e);
        // matchParen gives e when the parenthesis is never closed, so ">= e" catches a column list
        // that is cut short. createTable can then count on a complete one.
        if (open < 0 || t_[open].kind != Kind::LParen || matchParen(t_, open, e) >= e) {
            passThrough(b, e, out);
            return;
        }
        createTable(b, e, out);
        return;
    }
    if (kw(b, "ALTER") && kw(what, "TABLE")) {
        const int tb = nameAfter(what, e);
        if (tb < 0 || next(chainEnd(tb, e) - 1, e) < 0) {
            passThrough(b, e, out);
            return;
        }
        alterTable(b, e, out);
        return;
    }
    if (kw(b, "CREATE") && kw(what, "FULLTEXT")) {
        // CREATE FULLTEXT INDEX ON table (col, ...) KEY INDEX k: the
        // engine's trigram index over those columns
        const int on = next(next(what, e), e);
        const int tb = kw(on, "ON") ? nameAfter(on, e) : -1;
        const int open = tb < 0 ? -1 : next(chainEnd(tb, e) - 1, e);
        if (open < 0 || t_[open].kind != Kind::LParen || matchParen(t_, open, e) >= e) {
            passThrough(b, e, out);
            return;
        }
        QStringList columns;
        // Only the name that begins each item is used; whatever follows it in the item, such as a
        // LANGUAGE, is left out.
        for (const Range& a : args(open, matchParen(t_, open, e)))
            if (isName(a.begin))
                columns << name(a.begin);
        const QString table = name(chainEnd(tb, e) - 1);
        QStringList sql = rules_.trigramIndex(table, columns);
        const SchemaCatalog::Table* t = cat_ ? cat_->table(table) : nullptr;
        // The search table is added only beside a trigram index, and only for a table the
        // catalogue knows, since its definition is needed to build it.
        if (!sql.isEmpty() && t && !t->isView)
            sql << rules_.searchTable(*t, columns);
        if (sql.isEmpty()) {
            st.kind = SqlStatement::Nothing;
            out.push_back(st);
        }
        for (const QString& text : sql) {
            Template one;
            one.text << text;
            out.push_back(one);
        }
        return;
    }
    if (kw(b, "CREATE") && (kw(what, "PROCEDURE") || kw(what, "PROC") || kw(what, "FUNCTION")
                            || kw(what, "TRIGGER"))) {
        st.kind = SqlStatement::Nothing;   // server code: not carried over
        out.push_back(st);
        return;
    }
    if (kw(b, "CREATE")) {
        // [UNIQUE] [CLUSTERED|NONCLUSTERED] INDEX, VIEW
        Frag f;
        int k = b;
        bool index = false;
        bool clustered = false;
        // Copies the words one by one into f without CLUSTERED or NONCLUSTERED, until VIEW, or the
        // ON after INDEX, takes over and returns. "CREATE UNIQUE CLUSTERED INDEX ix ON T (a)" has
        // "CREATE UNIQUE INDEX ix" in f when ON is reached.
        for (; k >= 0 && k < e; k = next(k, e)) {
            if (kw(k, "CLUSTERED") && !index)
                clustered = true;
            if (kw(k, "CLUSTERED") || kw(k, "NONCLUSTERED"))
                continue;
            if (kw(k, "INDEX"))
                index = true;
            if (kw(k, "VIEW")) {
                const int name = nameAfter(k, e);
                if (name < 0) {
                    passThrough(b, e, out);
                    return;
                }
                const int ne = chainEnd(name, e);
                // WITH SCHEMABINDING / VIEW_METADATA: SQL Server's own
                int as = next(ne - 1, e);
                int columnas = -1, cierre = -1;
                // A list of column names may stand between the view's name and AS. Its limits are
                // kept so that it can be written back, and the search for AS goes on behind it.
                if (as >= 0 && t_[as].kind == Kind::LParen) {
                    cierre = matchParen(t_, as, e);
                    columnas = as;
                    as = cierre >= e ? -1 : next(cierre, e);
                }
                while (as >= 0 && !kw(as, "AS"))
                    as = next(as, e);
                if (as < 0 || next(as, e) < 0) {
                    passThrough(b, e, out);
                    return;
                }
                f = Frag();
                f << "CREATE VIEW " << ident(ne - 1) << " ";
                if (columnas >= 0)
                    f << expr(columnas, cierre + 1) << " ";
                // The query is treated as a statement of its own: head_ is its first word, not
                // CREATE, and its tables are collected before expr writes it.
                head_ = next(as, e);
                update_ = false;
                collectTables(head_, e);
                f << "AS " << expr(head_, e);
                st.text = f;
                out.push_back(st);
                return;
            }
            if (index && kw(k, "ON")) {
                const int name = nameAfter(k, e);
                if (name < 0) {
                    passThrough(b, e, out);
                    return;
                }
                const int ne = chainEnd(name, e);
                // An index on a view (an indexed view of SQL Server) is
                // not kept: the view is read from its tables.  The
                // statement runs only when the name is a table.
                const QString target = this->name(ne - 1);
                if (cat_) {
                    const SchemaCatalog::Table* tt = cat_->table(target);
                    if (tt && tt->isView) {
                        st.kind = SqlStatement::Nothing;
                        out.push_back(st);
                        return;
                    }
                }
                // The name goes to tableExists as a SQL literal, so its apostrophes are doubled.
                // The guard matters when there is no catalogue, or when the catalogue does not
                // know the name, as the test above then cannot tell a view from a table.
                const QString lit = QLatin1Char('\'') + QString(target).replace(u'\'', QLatin1String("''"))
                                    + QLatin1Char('\'');
                if (!clustered)
                    ;   // only a clustered index can be a view's first
                else
                    st.guard << rules_.tableExists(lit);
                f << " ON " << ident(ne - 1);
                const int open = next(ne - 1, e);
                if (open >= 0 && t_[open].kind == Kind::LParen) {
                    const int close = matchParen(t_, open, e);
                    // the index walks in the order the statements sort
                    // (NULLs first when ascending), or their ORDER BY
                    // cannot read it and sorts the whole table instead
                    if (!rules_.sortsNullsFirst())
                        nullOrder(open, close, t_[open].depth + 1);
                    f << " (" << expr(open + 1, close) << ")";
                    // a filtered index keeps its filter (every engine has
                    // partial indexes)
                    const int donde = close < e ? next(close, e) : -1;
                    if (donde >= 0 && kw(donde, "WHERE") && next(donde, e) >= 0)
                        f << " WHERE " << expr(next(donde, e), e);
                }
                st.text = f;
                out.push_back(st);
                return;
            }
            if (k != b)
                f << " ";
            // A name written as [ix] goes through ident, since brackets are SQL Server's way of
            // quoting; the other words are copied as they are.
            f << (isName(k) && t_[k].kind == Kind::Quoted ? ident(k) : text(k).toString());
        }
        // Reached by a CREATE that is neither a view nor an index with its ON. The words gathered
        // in f are not used, and expr writes the statement from its tokens.
        st.text = expr(b, e);
        out.push_back(st);
        return;
    }
    if (kw(b, "DROP")) {
        // DROP TABLE|VIEW|INDEX [IF EXISTS] name
        head_ = b;
        update_ = false;
        int name = next(what, e);
        Frag f;
        f << "DROP " << text(what) << " ";
        if (kw(name, "IF")) {
            f << "IF EXISTS ";
            name = next(next(name, e), e);
        }
        if (!isName(name)) {
            passThrough(b, e, out);
            return;
        }
        // In DROP INDEX T.ix the last part is the index, so the table goes away, as SQLite and
        // PostgreSQL drop an index by its own name. The ON T of "DROP INDEX ix ON T" is left out
        // as well.
        const int ne = chainEnd(name, e);
        f << ident(ne - 1);
        st.text = f;
        out.push_back(st);
        return;
    }
    head_ = b;
    update_ = false;
    st.text = expr(b, e);
    out.push_back(st);
}

// Reads the statement twice: the catalogue parser gives the columns and the key, and a walk over
// the tokens cuts the list into items and writes them one by one. The two are matched by order,
// the first column definition with the first parsed column and so on. Triggers and indexes that
// the engine needs beside the table are pushed after it, since they name it.
void Emitter::createTable(int b, int e, std::vector<Template>& out)
{
    const int tb = next(next(b, e), e);
    const int te = chainEnd(tb, e);
    const int open = next(te - 1, e);
    if (open < 0 || t_[open].kind != Kind::LParen) {
        Template st;
        st.text = expr(b, e);
        out.push_back(st);
        return;
    }
    const QString table = name(te - 1);
    const int close = matchParen(t_, open, e);
    // parse with the catalogue parser to know columns and the key
    const QString ddl = source(b, close + 1).toString();
    const SchemaCatalog one = SchemaCatalog::fromDdl(ddl);
    const SchemaCatalog::Table* tab = one.table(table);
    if (!tab) {
        Template st;
        st.text = expr(b, e);
        out.push_back(st);
        return;
    }
    QString identity;
    for (const auto& c : tab->columns)
        if (c.identity)
            identity = c.name;
    // True when the table has no key or when its key is just the identity column. With identity
    // Id, a key (Id) gives true, while a key (Codigo) or (Serie, Id) gives false, and Id is then
    // an ordinary column.
    const bool identityPk =
        !identity.isEmpty()
        && (tab->primaryKey.isEmpty()
            || (tab->primaryKey.size() == 1
                && tab->primaryKey.first().compare(identity, Qt::CaseInsensitive) == 0));
    Template st;
    st.text << "CREATE TABLE " << ident(te - 1) << " (";
    bool first = true;
    size_t col = 0;
    // A token's depth is the one before it, so what stands directly in the list is one deeper than
    // the opening parenthesis. For a list opened at depth 0, d is 1, and the comma in decimal(10,
    // 2) has depth 2 and does not cut the item.
    const int d = t_[open].depth + 1;
    int ib = -1, last = -1;
    // Writes the item [ib, ie). The comma goes in front of an item and only once there is text for
    // it, so one that is left out leaves no stray comma behind.
    auto item = [&](int ib, int ie) {
        if (ib < 0)
            return;
        Frag f;
        if (kw(ib, "CONSTRAINT") || kw(ib, "PRIMARY") || kw(ib, "UNIQUE")
            || kw(ib, "FOREIGN") || kw(ib, "CHECK")) {
            int k = ib;
            Frag name;
            if (kw(k, "CONSTRAINT")) {
                name << "CONSTRAINT " << ident(next(k, ie)) << " ";
                k = next(next(k, ie), ie);
            }
            if (kw(k, "PRIMARY")) {
                // The identity column already carries the key through columnDef, and a table can
                // have just one.
                if (rules_.identityByRowId() && identityPk)
                    return;
                int m = next(next(k, ie), ie);
                while (kw(m, "CLUSTERED") || kw(m, "NONCLUSTERED"))
                    m = next(m, ie);
                if (m < 0 || t_[m].kind != Kind::LParen)
                    return;
                const int c2 = matchParen(t_, m, ie);
                f << name << "PRIMARY KEY (" << namesOnly(m, c2) << ")";
            } else if (kw(k, "UNIQUE")) {
                int m = next(k, ie);
                while (kw(m, "CLUSTERED") || kw(m, "NONCLUSTERED"))
                    m = next(m, ie);
                if (m < 0 || t_[m].kind != Kind::LParen)
                    return;
                const int c2 = matchParen(t_, m, ie);
                f << name << "UNIQUE (" << namesOnly(m, c2) << ")";
            } else {
                // FOREIGN KEY and CHECK come here. dropClustered may call expr, so the state is
                // set first.
                head_ = k;
                update_ = false;
                f << name << dropClustered(k, ie);
            }
        } else {
            if (col >= tab->columns.size())
                return;
            // col moves on for column definitions only. Constraints between them must not advance
            // it, or the columns that follow would get the type of a neighbour.
            const auto& c = tab->columns[col++];
            const bool multiPk = tab->primaryKey.size() > 1;
            f << columnDef(ib, ie, c, identityPk && c.identity, multiPk);
        }
        if (!first)
            st.text << ", ";
        st.text << f;
        first = false;
    };
    for (int k = open + 1; k < close; ++k) {
        if (!t_[k].significant())
            continue;
        if (t_[k].kind == Kind::Comma && t_[k].depth == d) {
            item(ib, last + 1);
            ib = -1;
            continue;
        }
        if (ib < 0)
            ib = k;
        last = k;
    }
    item(ib, last + 1);
    st.text << ")";
    out.push_back(st);
    // An identity that is not the key gets its number from the row: the row stored with rowid 7
    // and no Id is given Id 7. A value supplied by the insert is kept, since the trigger fires
    // only on NULL.
    if (rules_.identityByRowId() && !identity.isEmpty() && !identityPk) {
        Template trg;
        const QString tq = QLatin1Char('"') + table + QLatin1Char('"');
        const QString cq = QLatin1Char('"') + identity + QLatin1Char('"');
        trg.text << "CREATE TRIGGER IF NOT EXISTS \"" << table << "__vlid\" AFTER INSERT ON "
                 << tq << " WHEN NEW." << cq << " IS NULL BEGIN UPDATE " << tq << " SET "
                 << cq << " = NEW.rowid WHERE rowid = NEW.rowid; END";
        out.push_back(trg);
    }
    if (rules_.emulatesTextTypes())
        fixTriggers(table, tab->columns, QString(), out);
    if (rules_.keepsTrailingBlanks())
        pgBlankInsensitiveKey(table, *tab, out);
}

// PostgreSQL keeps the trailing blanks of a varchar, and its key would
// tell 'A' from 'a ': a unique index on the key without them makes them
// one key, as on SQL Server.
void Emitter::pgBlankInsensitiveKey(const QString& table, const SchemaCatalog::Table& tab,
                           std::vector<Template>& out)
{
    QStringList parts;
    bool varying = false;
    for (const QString& k : tab.primaryKey) {
        const SchemaCatalog::Column* c = tab.column(k);
        // A key column that cannot be found means no index at all: one over the remaining columns
        // would be stricter than the key and refuse valid rows.
        if (!c)
            return;
        const QString name = QLatin1Char('"') + c->name.toLower() + QLatin1Char('"');
        // char and nchar stay as they are, since PostgreSQL already ignores their trailing blanks
        // when comparing. A key of a varchar Serie and an int Numero gives (rtrim("serie")),
        // "numero".
        if (c->isText() && c->type != QLatin1String("char") && c->type != QLatin1String("nchar")) {
            varying = true;
            parts << QStringLiteral("(rtrim(%1))").arg(name);
        } else {
            parts << name;
        }
    }
    // Without a varchar in it, the primary key itself already tells rows apart as wanted, and a
    // second index would only cost writes.
    if (!varying)
        return;
    Template ix;
    const QString t = table.toLower();
    ix.text << "CREATE UNIQUE INDEX IF NOT EXISTS \"" << t << "__vlpk\" ON \"" << t << "\" ("
            << parts.join(QLatin1String(", ")) << ")";
    out.push_back(ix);
}

// Turns "(Serie ASC, Numero DESC)" into the two names alone, because PostgreSQL takes no sort
// order inside a PRIMARY KEY or UNIQUE constraint.
Frag Emitter::namesOnly(int open, int close) const
{
    Frag f;
    bool first = true;
    for (int k = next(open, close); k >= 0; k = next(k, close)) {
        if (!isName(k) || kw(k, "ASC") || kw(k, "DESC"))
            continue;
        if (!first)
            f << ", ";
        f << ident(k);
        first = false;
    }
    return f;
}

// Goes through the tokens by index and not with next, so blanks and comments are copied too and
// the words stay apart. Just quoted names and the inside of a CHECK are rewritten. The caller sets
// head_ and update_ first, because the CHECK goes through expr.
Frag Emitter::dropClustered(int b, int e)
{
    Frag f;
    for (int k = b; k < e; ++k) {
        if (kw(k, "CLUSTERED") || kw(k, "NONCLUSTERED"))
            continue;
        if (t_[k].kind == Kind::Quoted) {
            f << ident(k);
            continue;
        }
        if (t_[k].kind == Kind::LParen && k > b && kw(prev(k, b), "CHECK")) {
            const int close = matchParen(t_, k, e);
            f << "(" << expr(k + 1, close) << ")";
            // Goes on behind the parenthesis, whose contents expr has already written.
            k = close;
            continue;
        }
        f << text(k);
    }
    return f;
}

// Handles DROP, ALTER COLUMN and the rest first, then ADD with a constraint, and last ADD with
// columns. The last form can give several statements, one for each column, as T-SQL lets one ADD
// list many.
void Emitter::alterTable(int b, int e, std::vector<Template>& out)
{
    const int tb = next(next(b, e), e);
    const int te = chainEnd(tb, e);
    const int add = next(te - 1, e);
    const QString table = name(te - 1);
    if (!kw(add, "ADD")) {
        Template st;
        if (kw(add, "DROP") && kw(next(add, e), "COLUMN") && nameAfter(next(add, e), e) < 0) {
            head_ = b;
            update_ = false;
            st.text = expr(b, e);
        } else if (rules_.altersColumnsOnly() && kw(add, "DROP") && kw(next(add, e), "COLUMN")) {
            st.text << "ALTER TABLE " << ident(te - 1) << " DROP COLUMN " << ident(next(next(add, e), e));
        } else if (rules_.altersColumnsOnly()) {
            // SQLite cannot alter a column or a constraint: say so rather
            // than report a change that did not happen.
            st.text << "SELECT tsql_fail(" << DB_Dll::Comillas(QStringLiteral(
                "La base embebida no admite esta modificacion de tabla: ") +
                source(b, e).toString()) << ")";
        } else if (kw(add, "ALTER") && kw(next(add, e), "COLUMN")) {
            // ALTER COLUMN c type [NULL | NOT NULL] ->
            // ALTER COLUMN c TYPE type, ALTER COLUMN c {SET | DROP} NOT NULL
            const int cb = nameAfter(next(add, e), e);
            // The catalogue parser reads tables, not loose columns, so the definition is wrapped
            // in a made-up table x to get its type. Without a column name the text is empty, no
            // table comes back, and the statement is written by expr instead.
            const QString one = cb < 0 ? QString() : QStringLiteral("CREATE TABLE x (") +
                                source(cb, e).toString() +
                                QStringLiteral(")");
            const SchemaCatalog cat = SchemaCatalog::fromDdl(one);
            const SchemaCatalog::Table* t = cat.table(QStringLiteral("x"));
            if (!t || t->columns.empty()) {
                head_ = b;
                update_ = false;
                st.text = expr(b, e);
            } else {
                const auto& c = t->columns.front();
                // The NULL inside NOT NULL must not count as nullable, hence the look at the token
                // before it. When neither is written, only the type is changed.
                bool notNull = false, nullable = false;
                for (int k = cb; k >= 0 && k < e; k = next(k, e)) {
                    if (kw(k, "NOT") && kw(next(k, e), "NULL"))
                        notNull = true;
                    else if (kw(k, "NULL") && !(k > cb && kw(prev(k, cb), "NOT")))
                        nullable = true;
                }
                st.text << "ALTER TABLE " << ident(te - 1) << " ALTER COLUMN " << ident(cb) << " TYPE "
                        << rules_.columnType(c);
                if (notNull)
                    st.text << ", ALTER COLUMN " << ident(cb) << " SET NOT NULL";
                else if (nullable)
                    st.text << ", ALTER COLUMN " << ident(cb) << " DROP NOT NULL";
            }
        } else {
            head_ = b;
            update_ = false;
            st.text = expr(b, e);
        }
        out.push_back(st);
        return;
    }
    int from = next(add, e);
    if (kw(from, "CONSTRAINT") || kw(from, "PRIMARY") || kw(from, "FOREIGN")
        || kw(from, "UNIQUE") || kw(from, "CHECK")) {
        Template st;
        // A constraint cannot be added to an existing table here either, so the statement turns
        // into one that fails with the reason.
        if (rules_.altersColumnsOnly()) {
            st.text << "SELECT tsql_fail(" << DB_Dll::Comillas(QStringLiteral(
                "La base embebida no admite esta modificacion de tabla: ") +
                source(b, e).toString()) << ")";
        } else {
            head_ = b;
            update_ = false;
            st.text << "ALTER TABLE " << ident(te - 1) << " ADD " << dropClustered(from, e);
        }
        out.push_back(st);
        return;
    }
    if (kw(from, "COLUMN"))
        from = next(from, e);
    // ADD c1 type ..., c2 type ...
    std::vector<Range> items;
    // Commas at the depth of ADD itself separate the columns; the one in "Precio decimal(10, 2)"
    // lies deeper and stays inside its item.
    const int d = t_[add].depth;
    int ib = from, last = -1;
    for (int k = from; k >= 0 && k < e; k = next(k, e)) {
        if (t_[k].kind == Kind::Comma && t_[k].depth == d) {
            items.push_back({ib, last + 1});
            ib = next(k, e);
            continue;
        }
        last = k;
    }
    if (ib >= 0)
        items.push_back({ib, last + 1});
    // Every column must read whole, or the statement goes to the engine
    // as it stands: a column left out would be a change reported done.
    std::vector<SchemaCatalog::Column> cols;
    for (const Range& r : items) {
        const SchemaCatalog::Table* t = nullptr;
        SchemaCatalog cat;
        // Two commas in a row give an item whose end is not past its begin. It is not parsed, t
        // stays null, and the whole statement is passed through.
        if (r.begin >= 0 && r.end > r.begin) {
            const QString one = QStringLiteral("CREATE TABLE x (") +
                                source(r.begin, r.end).toString() +
                                QStringLiteral(")");
            cat = SchemaCatalog::fromDdl(one);
            t = cat.table(QStringLiteral("x"));
        }
        if (!t || t->columns.empty()) {
            passThrough(b, e, out);
            return;
        }
        // The column is copied because t points into cat, which ends with this round. Nothing is
        // pushed to out in this loop, so a bad third column cannot leave the first two already
        // written.
        cols.push_back(t->columns.front());
    }
    if (items.empty()) {
        passThrough(b, e, out);
        return;
    }
    for (size_t ri = 0; ri < items.size(); ++ri) {
        const Range& r = items[ri];
        const auto& c = cols[ri];
        Template st;
        // An added column is never made the row id key, and a PRIMARY KEY written on it is kept
        // for the engine to judge.
        st.text << "ALTER TABLE " << ident(te - 1) << " ADD COLUMN "
                << columnDef(r.begin, r.end, c, false, false);
        out.push_back(st);
        // An engine that folds names keeps the column's spelling beside it,
        // where the catalogue reads it back: a site's own column ("P_Temporada")
        // is then titled as declared, as on the engines that keep names.
        static const QRegularExpression palabra(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*$"));
        // The name goes into the COMMENT both bare and between apostrophes, so it has to be a
        // plain word that needs no quoting. "P_Temporada" gets the note, while "temporada", which
        // folding does not change, and "P Total" do not.
        if (rules_.foldsNames() && c.name != c.name.toLower() && palabra.match(c.name).hasMatch()) {
            Template nota;
            nota.text << "COMMENT ON COLUMN " << ident(te - 1) << "." << c.name << " IS '" << c.name << "'";
            out.push_back(nota);
        }
        if (rules_.emulatesTextTypes())
            fixTriggers(table, {c}, QLatin1String("_") + c.name, out);
    }
}

}  // namespace tsql
