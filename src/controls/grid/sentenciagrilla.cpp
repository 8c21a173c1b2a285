/*
 * Derives from one statement, its key, order and search filter the SQL that a paged grid needs:
 * column lists, a statement for one page and a count. Equias and CargarCampos analyse the
 * statement and its result fields first; the later builders read what they leave, so a missing key
 * is added to the statement only after CargarCampos has noticed it. SentenciaPagina then picks a
 * form by EstiloPagina. In the OffsetFetch form it notes the request in pendiente_, RecordarPagina
 * turns that into ancla_ once the page's keys are known, and the next request can then seek by key
 * instead of skipping rows.
 */
#include "controls/grid/sentenciagrilla.h"

#include <algorithm>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/lecturaentera.h"
#include "data/schemacatalog.h"
#include "data/sqldialect.h"
#include "data/sqltokenizer.h"

namespace {
constexpr Qt::CaseSensitivity CISentenciagrilla = Qt::CaseInsensitive;
const QChar kComaDecimal(0x00E2);   // stands for the comma of decimal(14,2) inside a list

bool contiene(const QString& s, const QString& w) { return s.contains(w, CISentenciagrilla); }

QString sinTodos(QString s, const QString& quitar)
{
    return s.remove(quitar, CISentenciagrilla);
}

// The column lists travel with "|" between columns (and a stand-in for the
// comma of decimal(14,2)) until the statement is sent: both become commas
// in the statement's own text, never inside a text literal, where they are
// what the operator typed.
QString ConComas(QString st)
{
    // The token positions stay valid while st is edited because each replacement swaps one
    // character for one.
    const sqltok::Tokens toks = sqltok::tokenize(st);
    for (const sqltok::Token& t : toks) {
        if (t.kind == sqltok::Kind::String)
            continue;
        for (qsizetype i = t.pos; i < t.end(); ++i)
            if (st[i] == QLatin1Char('|') || st[i] == kComaDecimal)
                st[i] = QLatin1Char(',');
    }
    return st;
}

// Lets a bracketed and a plain spelling compare equal: " [ Id ] " and "Id" both give "Id". A
// bracket on one side alone is kept.
QString sinCorchetes(QString n)
{
    n = n.trimmed();
    if (n.startsWith(QLatin1Char('[')) && n.endsWith(QLatin1Char(']')))
        n = n.mid(1, n.size() - 2);
    return n.trimmed();
}
}  // namespace

QStringList SentenciaGrilla::ColumnasFila() const
{
    QStringList l;
    // ClaveFila wins when it is set, otherwise the key from Clave(), which is itself "ID" when
    // PrimaryKey is blank. "IdArticulo, Deposito" gives two trimmed names, and the number of names
    // decides which page form the builders can use.
    for (const QString& c : (ClaveFila.trimmed().isEmpty() ? Clave() : ClaveFila).split(QLatin1Char(',')))
        if (!c.trimmed().isEmpty())
            l << c.trimmed();
    return l;
}

bool SentenciaGrilla::Paginable() const
{
    // The test is made on the text of the whole statement, so a join inside a subquery makes it
    // not pageable by key as well.
    return !contiene(sql, QStringLiteral(" join ")) && !contiene(sql, QStringLiteral(" group by "));
}

bool SentenciaGrilla::EsProcedimiento() const
{
    return contiene(sql, QStringLiteral("exec "));
}

// Goes from one " as " to the next, cutting s after each alias so that the search can restart at
// 0. "SELECT Precio as Importe, [Alta] as Fecha FROM T" gives the pairs [Precio] / [Importe] and
// [Alta] / [Fecha].
void SentenciaGrilla::Equias()
{
    // Titulo rebuilds its spellings when sql changes, and new aliases alone would not trigger
    // that, so the remembered statement is dropped here.
    titulosDe_.clear();
    // The vector ends in a blank entry at all times: each alias found fills it and appends a new
    // one. Code that walks the map must expect that blank at the end.
    mEquivalencias.assign(1, EquivalenciaCampo{});
    QString s = sql;
    const QString as = QStringLiteral(" as ");
    for (qsizetype p = s.indexOf(as, 0, CISentenciagrilla); p >= 0; p = s.indexOf(as, 0, CISentenciagrilla)) {
        // the alias after " as "
        const qsizetype inicioAlias = p + as.size();
        const QString resto = s.mid(inicioAlias);
        const QString t = resto.trimmed();
        QString alias;
        // A bracketed alias may hold blanks and commas, so it runs to its closing bracket; a plain
        // one ends at the first comma or blank, whichever comes first.
        if (t.startsWith(QLatin1Char('['))) {
            const qsizetype cierre = t.indexOf(QLatin1Char(']'));
            alias = cierre < 0 ? t : t.left(cierre + 1);
        } else {
            const qsizetype coma = t.indexOf(QLatin1Char(','));
            const qsizetype blanco = t.indexOf(QLatin1Char(' '));
            if (coma >= 0 && (blanco < 0 || coma < blanco))
                alias = t.left(coma);
            else
                alias = blanco < 0 ? t : t.left(blanco);   // an alias may end the statement
        }
        QString aliasGuardado = alias;
        aliasGuardado.remove(QLatin1Char(','));
        // Both halves of a pair are stored in brackets, which is the form EquiCampo has to be
        // given to find them.
        if (!aliasGuardado.contains(QLatin1Char('[')))
            aliasGuardado = QLatin1Char('[') + aliasGuardado.trimmed() + QLatin1Char(']');

        // the expression before it
        const QString u = s.left(p + 1).trimmed();
        QString expresion;
        // A bracketed name is taken from its last opening bracket, so blanks inside it survive and
        // a table prefix is left out: "v.[Fecha Alta]" gives "[Fecha Alta]".
        if (u.endsWith(QLatin1Char(']'))) {
            expresion = u.mid(u.lastIndexOf(QLatin1Char('[')));
        } else {
            const qsizetype coma = u.lastIndexOf(QLatin1Char(','));
            const qsizetype blanco = u.lastIndexOf(QLatin1Char(' '));
            if (coma >= 0 && coma > blanco)
                expresion = u.mid(coma + 1);
            else
                expresion = blanco >= 0 ? u.mid(blanco + 1) : u;
        }
        QString exprGuardada = expresion;
        // Parentheses go before the brackets are put on, so "SUM(Total)" is stored as
        // "[SUMTotal]".
        exprGuardada.remove(QLatin1Char(',')).remove(QLatin1Char('(')).remove(QLatin1Char(')'));
        if (!exprGuardada.contains(QLatin1Char('[')))
            exprGuardada = QLatin1Char('[') + exprGuardada + QLatin1Char(']');

        mEquivalencias.back() = EquivalenciaCampo{exprGuardada, aliasGuardado};
        mEquivalencias.push_back(EquivalenciaCampo{});

        // go on after this alias, whatever its spacing
        qsizetype espacios = 0;
        // alias was measured on trimmed text, so the blanks before it must be added to the cut. In
        // "as   Total," two blanks remain after " as "; without counting them the cut would fall
        // two characters short and leave "al" in s.
        while (espacios < resto.size() && resto[espacios].isSpace())
            ++espacios;
        s = s.mid(inicioAlias + espacios + alias.size());
    }
}

// Translates in either direction: with `equivalencia` from expression to alias, otherwise from
// alias to expression. The first match wins, and a name that is not in the map comes back
// unchanged, so any column can be passed. Blanks are ignored only when looking up an alias.
QString SentenciaGrilla::EquiCampo(const QString& campo, bool equivalencia) const
{
    auto sinBlancos = [](QString x) { return x.remove(QLatin1Char(' ')).trimmed(); };
    const QString buscado = sinBlancos(campo);
    for (const EquivalenciaCampo& e : mEquivalencias) {
        if (equivalencia) {
            if (e.Expresion.compare(campo, CISentenciagrilla) == 0)
                return e.Alias;
        } else if (sinBlancos(e.Alias).compare(buscado, CISentenciagrilla) == 0) {
            return e.Expresion;
        }
    }
    return campo;
}

QString SentenciaGrilla::TablaFrom() const
{
    const qsizetype f = sqltok::findKeyword(sql, QLatin1StringView("FROM"));
    if (f < 0)
        return {};
    const QString resto = sql.mid(f + 4);
    qsizetype fin = resto.size();
    // The earliest of the three clauses ends the FROM part, whatever order they are found in; an
    // empty second word marks a keyword that stands alone. "SELECT * FROM Ventas v WHERE Id>0
    // ORDER BY Id" gives "Ventas v".
    for (const auto& [a, b] : {std::pair{"WHERE", ""}, std::pair{"GROUP", "BY"}, std::pair{"ORDER", "BY"}}) {
        const qsizetype k = sqltok::findKeyword(resto, QLatin1StringView(a), QLatin1StringView(b));
        if (k >= 0 && k < fin)
            fin = k;
    }
    return resto.left(fin).trimmed();
}

QString SentenciaGrilla::Titulo(const QString& nombre) const
{
    // The table of spellings is built once per statement and kept in mutable members, which is why
    // a const method can fill it. Keys are upper case and an existing entry is not replaced, so
    // the order of the three steps below is the order of preference.
    if (titulosDe_ != sql || titulos_.isEmpty()) {
        titulos_.clear();
        titulosDe_ = sql;
        // the aliases first, then the first spelling of every name the statement writes
        for (const EquivalenciaCampo& e : mEquivalencias) {
            QString a = e.Alias;
            a.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
            a = a.trimmed();
            if (!a.isEmpty() && !titulos_.contains(a.toUpper()))
                titulos_.insert(a.toUpper(), a);
        }
        const sqltok::Tokens toks = sqltok::tokenize(sql);
        for (const sqltok::Token& t : toks) {
            if (t.kind != sqltok::Kind::Word && t.kind != sqltok::Kind::Quoted)
                continue;
            const QString n = sqltok::nameValue(t, sql).trimmed();
            if (!n.isEmpty() && !titulos_.contains(n.toUpper()))
                titulos_.insert(n.toUpper(), n);
        }
        // then the columns of the table or view read
        const QString tabla = TablaFrom().section(QLatin1Char(' '), 0, 0);
        // Only the first word after FROM is looked up, so a table alias such as the v in "Ventas
        // v" does not get in the way. A table the schema does not know adds nothing.
        if (const SchemaCatalog::Table* t = SchemaCatalog::builtin().table(tabla))
            for (const SchemaCatalog::Column& c : t->columns)
                if (!titulos_.contains(c.name.toUpper()))
                    titulos_.insert(c.name.toUpper(), c.name);
    }
    return titulos_.value(nombre.trimmed().toUpper(), nombre);
}

// Only names and types are wanted from this statement, so one row is enough: "SELECT Id, Total
// FROM Ventas Order by Id" becomes "SELECT TOP 1 Id, Total FROM Ventas". A statement without an
// order is returned as it is.
QString SentenciaGrilla::SentenciaCampos(bool columnasElegidas) const
{
    const qsizetype o = sql.indexOf(QStringLiteral("Order by"), 0, CISentenciagrilla);
    if (o < 0)
        return sql;
    if (!columnasElegidas && contiene(sql, QStringLiteral("SELECT TOP")))
        return sql;
    return sql.left(o).replace(QStringLiteral("SELECT"), QStringLiteral("SELECT TOP 1"), CISentenciagrilla);
}

void SentenciaGrilla::CargarCampos(const std::vector<CampoResultado>& campos, const QString& camposSel,
                                   const QString& camposElegidos)
{
    mListaCampos.clear();
    Campos.clear();
    filtros = QStringList{QStringLiteral("Todos")};
    const QString fmt = FormatDate;
    const QString clave = Clave();
    {
        // Result fields come with bare names, so the key loses its brackets before it is compared
        // with them.
        QString k = clave.trimmed();
        if (k.startsWith(QLatin1Char('[')) && k.endsWith(QLatin1Char(']')))
            k = k.mid(1, k.size() - 2);
        // The test for an empty list matters because none_of is true on an empty range: without
        // it, a statement whose fields could not be learnt would be taken for one that lacks the
        // key, and Filtrada would add it.
        sinClave_ = !campos.empty() && std::none_of(campos.begin(), campos.end(), [&k](const CampoResultado& c) {
            return c.nombre.compare(k, CISentenciagrilla) == 0;
        });
    }
    const bool elegidas = !camposSel.trimmed().isEmpty();
    const QString abierta = SentenciaCampos(elegidas);

    for (size_t i = 0; i < campos.size(); ++i) {
        const QString& n = campos[i].nombre;
        const int tipo = campos[i].tipo;
        // Long text and binary fields are neither listed nor offered for searching.
        if (tipo == AdoType::LongVarWChar || tipo == AdoType::LongVarBinary)
            continue;
        // Whether a separator is needed is asked of the lists and not of i, since the first fields
        // may have been skipped.
        const bool primero = Campos.isEmpty();
        const bool primeroLista = mListaCampos.isEmpty();
        if (!elegidas) {
            filtros << n;
            if (tipo == AdoType::DBTimeStamp) {
                // The bars on both sides keep positions apart: a search for "|1|" does not hit
                // "|11|".
                mColumnasFecha += QLatin1Char('|') + QString::number(i) + QLatin1Char('|');
                mListaCampos += (primeroLista ? QStringLiteral("[") : QStringLiteral(",[")) + n + QLatin1Char(']');
                Campos += (primero ? QStringLiteral(" CONVERT(NVARCHAR,[") : QStringLiteral(", CONVERT(NVARCHAR,["))
                          + n + QStringLiteral("],") + fmt + QStringLiteral(") AS [") + n + QLatin1Char(']');
            } else if ((tipo == AdoType::Numeric || tipo == AdoType::Currency) && !ImportesCompletos) {
                mListaCampos += (primeroLista ? QStringLiteral("[") : QStringLiteral(",[")) + n + QLatin1Char(']');
                // An amount the statement already names with AS is read as it stands; only the
                // others are converted to two decimals.
                const bool yaAlias = contiene(abierta, QStringLiteral(" AS ") + n)
                                     || contiene(abierta, QStringLiteral(" AS [") + n + QLatin1Char(']'));
                if (yaAlias)
                    Campos += (primero ? QStringLiteral("[") : QStringLiteral(", [")) + n + QLatin1Char(']');
                else
                    Campos += (primero ? QStringLiteral(" CONVERT(decimal(14") + kComaDecimal + QStringLiteral("2),[")
                                       : QStringLiteral(", CONVERT(Decimal(14") + kComaDecimal + QStringLiteral("2),["))
                              + n + QStringLiteral("]) AS [") + n + QLatin1Char(']');
            } else {
                mListaCampos += (primeroLista ? QStringLiteral("[") : QStringLiteral(", [")) + n + QLatin1Char(']');
                Campos += (primero ? QStringLiteral("[") : QStringLiteral(", [")) + n + QLatin1Char(']');
            }
        } else if (tipo == AdoType::DBTimeStamp) {
            mListaCampos += (primeroLista ? QStringLiteral("[") : QStringLiteral(",[")) + n + QLatin1Char(']');
            Campos += (primero ? QStringLiteral("convert(nvarchar,[") : QStringLiteral(",convert(nvarchar,[")) + n
                      + QStringLiteral("],") + fmt + QStringLiteral(") as [") + n + QLatin1Char(']');
        } else {
            mListaCampos += (primeroLista ? QStringLiteral("[") : QStringLiteral(", [")) + n + QLatin1Char(']');
            Campos += (primero ? QStringLiteral("[") : QStringLiteral(", [")) + n + QLatin1Char(']');
        }
    }

    const auto agrega = [](QString& lista, const QString& k) {
        lista += (lista.isEmpty() ? QString() : QStringLiteral(", ")) + k;
    };
    if (!elegidas) {
        // The comma added for the test lets [Id] match as the last column too. If no such column
        // is listed, the key goes at the end of mListaCampos, and of Campos unless it is already
        // there in brackets.
        if (!contiene(mListaCampos + QLatin1Char(','), QStringLiteral("[ID],"))
            && !contiene(mListaCampos, QStringLiteral(", [ID]"))) {
            agrega(mListaCampos, clave);
            if (!contiene(Campos, QLatin1Char('[') + clave + QLatin1Char(']')))
                agrega(Campos, clave);
        }
        return;
    }
    if (!contiene(mListaCampos + QLatin1Char(','), QStringLiteral("[ID],"))) {
        agrega(Campos, clave);
        agrega(mListaCampos, clave);
    }
    // search fields: the chosen columns less the key
    if (camposElegidos.trimmed().isEmpty())
        return;
    QString l = camposElegidos;
    // Comma and blank are replaced together first, then the commas left over, so that "[Nombre],
    // [Total]" does not yield a name with a leading blank.
    l.replace(QStringLiteral(", "), QStringLiteral("|")).replace(QLatin1Char(','), QLatin1Char('|'));
    const QStringList partes = l.split(QLatin1Char('|'), Qt::SkipEmptyParts);
    QStringList elegidos;
    for (QString p : partes) {
        p.remove(QLatin1Char('[')).remove(QLatin1Char(']'));
        if (!p.trimmed().isEmpty())
            elegidos << p;
    }
    // The last entry is dropped as the key, so camposElegidos must end with it:
    // "[Nombre],[Total],[Id]" offers Nombre and Total.
    if (!elegidos.isEmpty())
        elegidos.removeLast();
    filtros << elegidos;
}

void SentenciaGrilla::ArmarClausulaWhere()
{
    // the statement's own WHERE and ORDER BY, not those words inside a literal
    const qsizetype w = sqltok::findKeyword(sql, QLatin1StringView("WHERE"));
    if (w >= 0) {
        const qsizetype o = sqltok::findKeyword(sql, QLatin1StringView("ORDER"), QLatin1StringView("BY"));
        // findKeyword gives a negative position when there is no ORDER BY, and then the clause
        // runs to the end of the statement. The word WHERE stays in the result; ArmarPaginacion
        // takes it off where it joins the conditions to others.
        mClausulaWhere = o > w ? sql.mid(w, o - w) : sql.mid(w);
        if (!mFiltroBusqueda.isEmpty())
            mClausulaWhere += QStringLiteral(" AND ") + mFiltroBusqueda;
    } else {
        // Without a WHERE of its own the statement gets one made of the filter, or none at all.
        mClausulaWhere = mFiltroBusqueda.isEmpty() ? QString() : QStringLiteral(" where ") + mFiltroBusqueda;
    }
}

// Reads mClausulaWhere, so ArmarClausulaWhere must have run for the current sql and filter. The
// text returned starts at FROM and leaves the select list to the caller.
QString SentenciaGrilla::ArmarPaginacion(int pagina, EstiloPagina estilo)
{
    if (!Paginable())
        return {};
    const qsizetype f = sql.indexOf(QStringLiteral("FROM "), 0, CISentenciagrilla);
    QString t = sql.mid(f + 5).trimmed();
    t = t.left(t.indexOf(QLatin1Char(' ')) < 0 ? t.size() : t.indexOf(QLatin1Char(' '))).trimmed();
    // The default key is written back to the member, so it stays "ID" after this call. It has to
    // be set before K is bound, as K refers to the member itself.
    if (PrimaryKey.trimmed().isEmpty())
        PrimaryKey = QStringLiteral("ID");
    const QString& K = PrimaryKey;
    const QString n = QString::number(PageSize);
    // The rows before the page: with 50 per page, page 1 gives 0 and page 3 gives 100. Widening to
    // qlonglong before the product keeps a high page number from overflowing int.
    const QString s = QString::number(qlonglong(PageSize) * pagina - PageSize);
    const QString& W = mClausulaWhere;
    const QString& O = OrderBy;
    QString T;
    if (estilo == EstiloPagina::Rownum) {
        T = QStringLiteral(" FROM (SELECT *  FROM ") + t + QStringLiteral(" WHERE ROWNUM<=") + n + QStringLiteral(" AND ")
            + K + QStringLiteral(" NOT IN (SELECT ") + K + QStringLiteral(" FROM ") + t + QLatin1Char(' ') + W
            + (W.trimmed().isEmpty() ? QStringLiteral(" WHERE ") : QStringLiteral(" AND ")) + QStringLiteral(" ROWNUM<=")
            + s + QLatin1Char(' ') + O + QStringLiteral(") ");
    } else if (ColumnasFila().size() > 1) {
        // a row told apart by several columns: the rows of the earlier
        // pages are left out by all of them (by one, the other rows that
        // share it would go too)
        const QStringList cs = ColumnasFila();
        QString igual;
        // For the key "IdArticulo, Deposito" this gives Previas.IdArticulo = Pagina.IdArticulo AND
        // Previas.Deposito = Pagina.Deposito.
        for (const QString& c : cs)
            igual += (igual.isEmpty() ? QString() : QStringLiteral(" AND ")) + QStringLiteral("Previas.") + c
                     + QStringLiteral(" = Pagina.") + c;
        T = QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + t
            + QStringLiteral(" AS Pagina WHERE NOT EXISTS (SELECT 1 FROM (SELECT TOP ") + s + QLatin1Char(' ')
            + cs.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + t + QLatin1Char(' ') + W + QLatin1Char(' ')
            + O + QStringLiteral(") AS Previas WHERE ") + igual + QStringLiteral(") ");
    } else {
        // A single column in ClaveFila takes the place of PrimaryKey. Page 3 of 50 rows then reads
        // TOP 50 of the rows whose key is not among the TOP 100 keys in the same order.
        const QString F = ClaveFila.trimmed().isEmpty() ? K : ColumnasFila().front();
        T = QStringLiteral(" FROM (SELECT TOP ") + n + QStringLiteral(" *  FROM ") + t + QStringLiteral(" WHERE ") + F
            + QStringLiteral(" NOT IN (SELECT TOP ") + s + QLatin1Char(' ') + F + QStringLiteral(" FROM ") + t
            + QLatin1Char(' ') + W + QLatin1Char(' ') + O + QStringLiteral(") ");
    }
    if (Find != 1 && !mFiltroBusqueda.isEmpty())
        T += QStringLiteral(" and ") + mFiltroBusqueda;
    // the where part again, without its own WHERE (a subquery's stays)
    QString w2 = W;
    {
        const qsizetype k = sqltok::findKeyword(w2, QLatin1StringView("WHERE"));
        // Removes the blank after WHERE along with the word; the size is compared first so that a
        // clause ending in WHERE is not read past its end.
        if (k >= 0)
            w2.remove(k, k + 5 < w2.size() && w2[k + 5] == QLatin1Char(' ') ? 6 : 5);
    }
    // w2 comes from mClausulaWhere, which already carries the filter. It is cut out first with its
    // " and ", then bare for the case where the filter was the whole clause; what is left blank
    // adds no condition below.
    if (!mFiltroBusqueda.trimmed().isEmpty())
        w2 = sinTodos(sinTodos(w2, QStringLiteral(" and ") + mFiltroBusqueda), mFiltroBusqueda);
    if (!w2.trimmed().isEmpty())
        T += QStringLiteral(" and ") + w2;
    // Oracle does not accept AS before the alias of a derived table, hence the two endings.
    T += QLatin1Char(' ') + O
         + (estilo == EstiloPagina::Rownum ? QStringLiteral(")  Paginacion ") : QStringLiteral(") AS Paginacion "));
    return T;
}

QString SentenciaGrilla::Filtrada() const
{
    // The result is placed inside FROM ( ... ), where SQL Server rejects an ORDER BY that has no
    // TOP or OFFSET, so the final order goes first. That also leaves the end of the text free for
    // the filter.
    QString base = SinOrdenFinal(sql);
    if (sinClave_ && Paginable() && !EsProcedimiento()) {
        // The key goes in just before FROM: "SELECT Nombre FROM Ventas" becomes "SELECT Nombre ,
        // ID FROM Ventas". Without it, the outer statement could not order by the key or compare
        // it.
        const qsizetype f = sqltok::findKeyword(base, QLatin1StringView("FROM"));
        if (f > 0)
            base.insert(f, QStringLiteral(", ") + Clave() + QLatin1Char(' '));
    }
    if (mFiltroBusqueda.trimmed().isEmpty() || !Paginable())
        return base;
    // The parentheses hold the filter together, so an OR inside it cannot loosen the conditions
    // that come before it.
    return base + (sqltok::findKeyword(base, QLatin1StringView("WHERE")) >= 0 ? QStringLiteral(" AND (")
                                                                              : QStringLiteral(" WHERE ("))
           + mFiltroBusqueda + QLatin1Char(')');
}

QString SentenciaGrilla::Filas() const
{
    if (!filasPropias())
        return Filtrada();
    return SinOrdenFinal(SqlFilas);
}

bool SentenciaGrilla::filasPropias() const
{
    // Setting a filter therefore moves the count, the jumps and the reading of keys first back to
    // the full statement, all at once.
    return !SqlFilas.trimmed().isEmpty() && mFiltroBusqueda.trimmed().isEmpty() && !EsProcedimiento();
}

QString SentenciaGrilla::SentenciaPagina(int pagina, EstiloPagina estilo, const QString& columnas)
{
    QString st;
    if (EsProcedimiento()) {
        st = sql;
    } else if (estilo == EstiloPagina::OffsetFetch) {
        // any statement, joins and groups included, is cut as a derived
        // table; without an order the row key keeps the pages apart
        const QStringList cs = ColumnasFila();
        const QString claves = cs.join(QStringLiteral(", "));
        QString orden = OrderBy.trimmed();
        // SQL Server allows OFFSET only after an ORDER BY, so there must be some order; statements
        // with joins or groups fall back on their first column.
        if (orden.isEmpty())
            orden = Paginable() ? QStringLiteral("ORDER BY ") + claves : QStringLiteral("ORDER BY 1");
        // Pages below 1 count as page 1. Page 3 of 50 rows skips 100.
        const qlonglong salto = qlonglong(PageSize) * std::max(1, pagina) - PageSize;
        const QString firma = FirmaPagina(columnas);
        // Only the request is noted here, without keys. ancla_ still describes the page read
        // before, and the seeks below start from it.
        pendiente_ = Ancla{std::max(1, pagina), firma, {}, {}};
        // Seeking needs an order equal to the key and an anchor taken under the same signature
        // with one value per key column. If any of these fails, the request falls through to the
        // forms that use an offset.
        const bool porClave = Paginable() && OrdenPorClave() && ancla_.firma == firma
                              && ancla_.primera.size() == cs.size() && !cs.isEmpty();
        // Several forms below compare the key with a subquery that returns one value, which works
        // for one column only. A jump to page 5 of 50 rows finds the key of row 201 and reads on
        // from it; past the last row the subquery is NULL and the page comes back empty.
        const bool una = cs.size() == 1;
        const QString K = cs.value(0);
        const QString n = QString::number(PageSize);
        // desde ends in WHERE and hasta begins with the order, so each seek only has to put its
        // condition between the two.
        const QString desde = QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM (") + Filtrada()
                              + QStringLiteral(") AS Paginacion WHERE ");
        const QString hasta = QStringLiteral(" ORDER BY ") + claves + QStringLiteral(" OFFSET 0 ROWS FETCH NEXT ") + n
                              + QStringLiteral(" ROWS ONLY");
        // the page's n keys from SqlFilas in key order, then the
        // statement's rows of those keys: the engine joins no more rows
        // than the page shows
        const bool deClaves = ClavesPrimero && Paginable() && OrdenPorClave() && una && filasPropias();
        // `condicion` limits the keys and `atras` reads them downwards, so that FETCH keeps those
        // nearest to the anchor. With 50 rows, first key 101 and no gaps, the page before takes
        // keys 100 down to 51, and hasta puts their rows back in ascending order.
        const auto clavesDe = [&](const QString& condicion, bool atras, qlonglong saltar) {
            return desde + K + QStringLiteral(" IN (SELECT ") + K + QStringLiteral(" FROM (") + Filas()
                   + QStringLiteral(") AS Claves") + (condicion.isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion)
                   + QStringLiteral(" ORDER BY ") + K + (atras ? QStringLiteral(" DESC") : QString())
                   + QStringLiteral(" OFFSET ") + QString::number(saltar) + QStringLiteral(" ROWS FETCH NEXT ") + n
                   + QStringLiteral(" ROWS ONLY)") + hasta;
        };
        if (deClaves && porClave && pagina == ancla_.pagina) {
            st = clavesDe(K + QStringLiteral(" >= ") + ancla_.primera.front(), false, 0);
        } else if (deClaves && porClave && pagina == ancla_.pagina + 1) {
            st = clavesDe(K + QStringLiteral(" > ") + ancla_.ultima.front(), false, 0);
        } else if (deClaves && porClave && pagina == ancla_.pagina - 1) {
            st = clavesDe(K + QStringLiteral(" < ") + ancla_.primera.front(), true, 0);
        } else if (deClaves) {
            st = clavesDe(QString(), false, salto);
        } else if (porClave && pagina == ancla_.pagina) {
            // the same page again: from its first row on
            st = desde + Posterior(ancla_.primera, true, true) + hasta;
        } else if (porClave && pagina == ancla_.pagina + 1) {
            st = desde + Posterior(ancla_.ultima, true, false) + hasta;
        } else if (porClave && pagina == ancla_.pagina - 1 && una) {
            // the n keys before the first: from the smallest of them on
            st = desde + K + QStringLiteral(" < ") + ancla_.primera.front() + QStringLiteral(" AND ") + K
                 + QStringLiteral(" >= (SELECT MIN(") + K + QStringLiteral(") FROM (SELECT ") + K
                 + QStringLiteral(" FROM (") + Filas() + QStringLiteral(") AS Anteriores WHERE ") + K
                 + QStringLiteral(" < ") + ancla_.primera.front() + QStringLiteral(" ORDER BY ") + K
                 + QStringLiteral(" DESC OFFSET 0 ROWS FETCH NEXT ") + n
                 + QStringLiteral(" ROWS ONLY) AS Previa) ORDER BY ") + K;
        } else if (porClave && pagina == ancla_.pagina - 1) {
            // the n rows before the first, read backwards and put in order
            QStringList atras;
            // DESC applies only to the column it follows, so each key column needs its own for the
            // whole order to be reversed.
            for (const QString& c : cs)
                atras << c + QStringLiteral(" DESC");
            st = QStringLiteral("SELECT * FROM (") + desde + Posterior(ancla_.primera, false, false)
                 + QStringLiteral(" ORDER BY ") + atras.join(QStringLiteral(", "))
                 + QStringLiteral(" OFFSET 0 ROWS FETCH NEXT ") + n + QStringLiteral(" ROWS ONLY) AS Previa ORDER BY ")
                 + claves;
        } else if (Paginable() && OrdenPorClave() && salto > 0 && una) {
            // a jump: the rows are skipped over the key alone, then the page
            // is read from the key found there
            st = desde + K + QStringLiteral(" >= (SELECT ") + K + QStringLiteral(" FROM (") + Filas()
                 + QStringLiteral(") AS Salto ORDER BY ") + K + QStringLiteral(" OFFSET ") + QString::number(salto)
                 + QStringLiteral(" ROWS FETCH NEXT 1 ROWS ONLY)") + hasta;
        } else {
            // Statements with joins or groups are read with all their columns and columnas is
            // ignored.
            st = QStringLiteral("SELECT ") + (Paginable() ? columnas : QStringLiteral("*")) + QStringLiteral(" FROM (")
             + Filtrada() + QStringLiteral(") AS Paginacion ") + orden + QStringLiteral(" OFFSET ")
             + QString::number(salto) + QStringLiteral(" ROWS FETCH NEXT ") + QString::number(PageSize)
             + QStringLiteral(" ROWS ONLY");
        }
    } else {
        // This must come first, since ArmarPaginacion reads the clause it builds. The where part
        // and the order are written once more outside the derived table because only the outermost
        // ORDER BY fixes the order of the rows.
        ArmarClausulaWhere();
        const QString T = ArmarPaginacion(pagina, estilo);
        if (!Paginable())
            st = sql;
        else
            st = QStringLiteral("SELECT ") + QLatin1Char(' ') + columnas + QLatin1Char(' ') + T + QLatin1Char(' ')
                 + mClausulaWhere + QLatin1Char(' ') + OrderBy;
    }
    return ConComas(st);
}

// True when seeking by key gives the same sequence as the order asked for. With the key
// "IdArticulo, Deposito", "ORDER BY [IdArticulo] ASC, Deposito" passes; the same columns swapped,
// or only one of them, do not.
bool SentenciaGrilla::OrdenPorClave() const
{
    QString o = OrderBy.simplified();
    if (o.isEmpty())
        return true;
    static const QString kOrden = QStringLiteral("ORDER BY ");
    if (!o.startsWith(kOrden, CISentenciagrilla))
        return false;
    const QStringList terminos = o.mid(kOrden.size()).split(QLatin1Char(','));
    const QStringList cs = ColumnasFila();
    if (terminos.size() != cs.size())
        return false;
    for (qsizetype i = 0; i < cs.size(); ++i) {
        QString t = terminos[i].trimmed();
        // Only ASC is taken off. A term with DESC keeps it, fails the comparison below and so
        // sends the page to the offset form.
        if (t.endsWith(QStringLiteral(" ASC"), CISentenciagrilla))
            t.chop(4);
        if (sinCorchetes(t).compare(sinCorchetes(cs[i]), CISentenciagrilla) != 0)
            return false;
    }
    return true;
}

QString SentenciaGrilla::Posterior(const QStringList& v, bool mayor, bool igual) const
{
    const QStringList cs = ColumnasFila();
    const QString estricto = mayor ? QStringLiteral(" > ") : QStringLiteral(" < ");
    const QString amplio = mayor ? QStringLiteral(" >= ") : QStringLiteral(" <= ");
    // An empty text would leave a WHERE with nothing after it, so callers check first that there
    // is one value per key column, as porClave does.
    if (cs.isEmpty() || v.size() != cs.size())
        return {};
    // the last column decides among the rows that share the others:
    // a >= x AND (a > x OR (b >= y AND (b > y OR c > z))), each column's
    // range first so that an index on it serves
    QString c = cs.back() + (igual ? amplio : estricto) + v.back();
    // Builds from the last column outwards, and only that last comparison depends on `igual`. For
    // IdArticulo 7 and Deposito 2, rows after: (IdArticulo >= 7 AND (IdArticulo > 7 OR Deposito >
    // 2)).
    for (qsizetype i = cs.size() - 2; i >= 0; --i)
        c = QLatin1Char('(') + cs[i] + amplio + v[i] + QStringLiteral(" AND (") + cs[i] + estricto + v[i]
            + QStringLiteral(" OR ") + c + QStringLiteral("))");
    return c;
}

QString SentenciaGrilla::FirmaPagina(const QString& columnas) const
{
    // Everything that decides which rows a page number stands for goes in, so changing the filter
    // or page size makes the old anchor unusable without an explicit reset. The control character
    // between the parts keeps the end of one from being read as the start of the next.
    return Filtrada() + QChar(0x1F) + OrderBy.simplified() + QChar(0x1F) + ColumnasFila().join(QLatin1Char(','))
           + QChar(0x1F) + columnas
           + QChar(0x1F) + QString::number(PageSize);
}

void SentenciaGrilla::RecordarPagina(const QVariant& primera, const QVariant& ultima)
{
    RecordarPagina(QVariantList{primera}, QVariantList{ultima});
}

void SentenciaGrilla::RecordarPagina(const QVariantList& primera, const QVariantList& ultima)
{
    const auto literal = [](const QVariant& v) -> QString {
        // An empty literal means the value cannot serve as an anchor. Nulls end here, and so do
        // types outside the cases below, such as dates and doubles.
        if (!v.isValid() || v.isNull())
            return {};
        switch (v.typeId()) {
        case QMetaType::Int:
        case QMetaType::UInt:
        case QMetaType::Long:
        case QMetaType::ULong:
        case QMetaType::LongLong:
        case QMetaType::ULongLong:
        case QMetaType::Short:
        case QMetaType::UShort:
            return QString::number(v.toLongLong());
        case QMetaType::QString:
            return DB_Dll::Comillas(v.toString());
        default:
            return {};
        }
    };
    // Page number and signature come from the last OffsetFetch request, so this must be called
    // with the keys of that page and before another page is asked for.
    ancla_ = pendiente_;
    ancla_.primera.clear();
    ancla_.ultima.clear();
    bool completa = primera.size() == ultima.size() && !primera.isEmpty();
    for (qsizetype i = 0; completa && i < primera.size(); ++i) {
        ancla_.primera << literal(primera[i]);
        ancla_.ultima << literal(ultima[i]);
        completa = !ancla_.primera.back().isEmpty() && !ancla_.ultima.back().isEmpty();
    }
    // One unusable value drops the whole anchor, since a seek on part of the key would miss or
    // repeat rows.
    if (!completa)
        ancla_ = Ancla{};
}

void SentenciaGrilla::OlvidarPaginas()
{
    // A blank anchor matches no request: its signature is empty, while FirmaPagina puts in its
    // separators every time.
    ancla_ = Ancla{};
}

QString SentenciaGrilla::SentenciaConteo() const
{
    if (EsProcedimiento())
        return {};
    return QStringLiteral("SELECT COUNT(*) FROM (") + Filas() + QStringLiteral(") AS Conteo");
}

int SentenciaGrilla::Paginas(long registros, int pageSize)
{
    // Zero rows still make one page, so the grid has a page 1 to show.
    if (registros <= 0 || pageSize <= 0)
        return 1;
    // Rounds up: 101 rows at 50 per page give (101 + 49) / 50 = 3.
    return int((registros + pageSize - 1) / pageSize);
}

// Scans by character, keeping the depth of parentheses, and cuts at the last ORDER BY found at
// depth 0. "SELECT * FROM (SELECT TOP 5 Id FROM T ORDER BY Id) x ORDER BY Id" loses only its last
// three words. Whatever follows that ORDER BY is dropped with it.
QString SentenciaGrilla::SinOrdenFinal(const QString& s)
{
    int depth = 0;
    qsizetype ultimo = -1;
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('[')) {
            const QChar cierre = c == QLatin1Char('[') ? QLatin1Char(']') : c;
            // Jumps to the closing quote or bracket so that nothing inside counts. A doubled quote
            // as in 'it''s' is simply read as two literals side by side. If there is no closing
            // mark the scan stops with what it has found so far.
            const qsizetype k = s.indexOf(cierre, i + 1);
            if (k < 0)
                break;
            i = k;
        } else if (c == QLatin1Char('(')) {
            ++depth;
        } else if (c == QLatin1Char(')')) {
            --depth;
        } else if (depth == 0 && (i == 0 || !s[i - 1].isLetterOrNumber())
                   && s.mid(i, 5).compare(QLatin1String("ORDER"), CISentenciagrilla) == 0
                   && (i + 5 >= s.size() || !s[i + 5].isLetterOrNumber())) {
            qsizetype k = i + 5;
            // Any white space between ORDER and BY is accepted, line breaks included.
            while (k < s.size() && s[k].isSpace())
                ++k;
            if (s.mid(k, 2).compare(QLatin1String("BY"), CISentenciagrilla) == 0)
                ultimo = i;
        }
    }
    return ultimo < 0 ? s : s.left(ultimo).trimmed();
}

EstiloPagina SentenciaGrilla::EstiloDe(DB_Dll& db)
{
    // The provider's name is checked before the dialect, so Oracle gets ROWNUM whatever its
    // dialect reports. With no dialect at all the form is TOP / NOT IN.
    if (db.gProveedor.contains(QStringLiteral("ORACLE"), CISentenciagrilla))
        return EstiloPagina::Rownum;
    const SqlDialect* d = db.gCnn().dialect();
    return d && d->pagesWithOffsetFetch() ? EstiloPagina::OffsetFetch : EstiloPagina::TopNotIn;
}

long SentenciaGrilla::Contar(DB_Dll& db)
{
    // the count walks every row the statement keeps: through the
    // connection's cache, not the mapped file
    const LecturaEntera::SinMapa sinMapa(db.gCnn());
    AdoRecordset rs;
    QString st = SentenciaConteo();
    // An "exec " statement cannot be wrapped in SELECT COUNT(*), so it is run as it is and its
    // rows are counted from the recordset.
    if (st.isEmpty()) {
        st = sql;
        db.AbrirRecordset(st, rs);
        const long n = rs.isOpen() ? rs.RecordCount() : 0;
        db.CierraRecordset(rs);
        return n;
    }
    db.AbrirRecordset(st, rs);
    // A count that could not be opened gives 0, the same as no rows, and Paginas turns that into
    // one page.
    const long n = (rs.isOpen() && !rs.EOF_()) ? rs.value(0).toLongLong() : 0;
    db.CierraRecordset(rs);
    return n;
}

// Unlike Contar, this leaves rs to the caller to read and close. Once the rows are read, their
// first and last keys should go to RecordarPagina; if they do not, the older anchor stays, and
// later seeks can only start from the page it was taken on.
void SentenciaGrilla::AbrirPagina(DB_Dll& db, int pagina, const QString& columnas, AdoRecordset& rs)
{
    QString st = SentenciaPagina(pagina, EstiloDe(db), columnas);
    db.AbrirRecordset(st, rs);
}
