// Provider errors: SQL Server's number and state for an engine's error, a refused NUL, an over-long value.
#include <QSqlError>

#include "data/ado.h"
#include "data/ado_interno.h"
#include "data/filaescrita.h"
#include "data/schemacatalog.h"
#include "data/sqltokenizer.h"

namespace {

// ADO number and SQL state that SQL Server's provider reports for a native code.
void classify(int native, long* number, QString* state)
{
    switch (native) {
    case 2627:
    case 2601:
    case 515:
    case 547:
        *number = AdoErr::IntegrityViolation;
        *state = QStringLiteral("23000");
        break;
    case 8152:
        *number = AdoErr::CommandText;
        *state = QStringLiteral("22001");
        break;
    case 208:
        *number = AdoErr::TableNotFound;
        *state = QStringLiteral("42S02");
        break;
    case 11:
        *number = AdoErr::Unspecified;
        *state = QStringLiteral("08S01");
        break;
    default:
        *number = AdoErr::CommandText;
        *state = QStringLiteral("42000");
        break;
    }
}

bool tieneNulo(const QString& s)
{
    return s.contains(QChar(u'\0'));
}

bool tieneNulo(const QVariantList& valores)
{
    for (const QVariant& v : valores)
        if (v.typeId() == QMetaType::QString && tieneNulo(*static_cast<const QString*>(v.constData())))
            return true;
    return false;
}

// The engine could not write for want of disk space: SQLite's SQLITE_FULL
// (13, "database or disk is full"), PostgreSQL's class 53100 (disk_full)
// or its "No space left on device".
bool discoLleno(const QSqlError& err, bool sqlite)
{
    const QString codigo = err.nativeErrorCode();
    bool numero = false;
    const int n = codigo.toInt(&numero);
    if ((sqlite && numero && (n & 0xFF) == 13) || (!sqlite && codigo == QLatin1String("53100")))
        return true;
    const QString t = err.text();
    return t.contains(QLatin1String("database or disk is full"), Qt::CaseInsensitive)
        || t.contains(QLatin1String("No space left on device"), Qt::CaseInsensitive);
}

}  // namespace

// The operator's message for a value longer than its column (8152): the
// statement's own literals are measured against the catalogue, so that the
// message names the column on every engine.  A text the statement does
// not give as a literal is named by the engine's constraint, if at all.
QString adointerno::textoTruncado(const QString& tsql, const SchemaCatalog& cat, const QString& motor)
{
    using namespace sqltok;
    const QStringView src(tsql);
    const Tokens toks = tokenize(src);
    const int n = int(toks.size());
    QString columna;
    int largo = 0, admite = 0;
    const auto mide = [&](const QString& tabla, const QString& col, const Token& lit) {
        if (!columna.isEmpty() || lit.kind != Kind::String)
            return;
        const SchemaCatalog::Column* c = cat.column(tabla, col);
        if (!c || !c->isText() || c->size <= 0)
            return;
        QString v = stringValue(lit.text(src));
        while (!v.isEmpty() && v.back() == QLatin1Char(' '))
            v.chop(1);
        if (v.size() > c->size) {
            columna = c->name;
            largo = int(v.size());
            admite = c->size;
        }
    };
    // the value of one list element: a lone literal, or nothing
    const auto unico = [&](int a, int b) -> const Token* {
        const int i = nextSig(toks, a - 1, b);
        return i >= 0 && nextSig(toks, i, b) < 0 ? &toks[size_t(i)] : nullptr;
    };
    for (const Range& r : splitStatements(src, toks, 0, n)) {
        int i = r.begin;
        if (i >= r.end || toks[size_t(i)].kind != Kind::Word)
            continue;
        const bool insert = isWord(toks[size_t(i)], src, QLatin1StringView("INSERT"));
        const bool update = isWord(toks[size_t(i)], src, QLatin1StringView("UPDATE"));
        if (!insert && !update)
            continue;
        i = nextSig(toks, i, r.end);
        if (insert && i >= 0 && isWord(toks[size_t(i)], src, QLatin1StringView("INTO")))
            i = nextSig(toks, i, r.end);
        QString tabla;
        while (i >= 0 && (toks[size_t(i)].kind == Kind::Word || toks[size_t(i)].kind == Kind::Quoted)) {
            tabla = nameValue(toks[size_t(i)], src);
            const int d = nextSig(toks, i, r.end);
            if (d < 0 || toks[size_t(d)].kind != Kind::Dot) {
                i = d;
                break;
            }
            i = nextSig(toks, d, r.end);
        }
        if (i < 0 || tabla.isEmpty())
            continue;
        if (insert) {
            if (toks[size_t(i)].kind != Kind::LParen)
                continue;
            QStringList cols;
            const int cierre = matchParen(toks, i, r.end);
            for (int k = i + 1; k < cierre; ++k)
                if (toks[size_t(k)].kind == Kind::Word || toks[size_t(k)].kind == Kind::Quoted)
                    cols << nameValue(toks[size_t(k)], src);
            int v = nextSig(toks, cierre, r.end);
            if (v < 0 || !isWord(toks[size_t(v)], src, QLatin1StringView("VALUES")))
                continue;
            for (v = nextSig(toks, v, r.end); v >= 0 && toks[size_t(v)].kind == Kind::LParen;) {
                const int fin = matchParen(toks, v, r.end);
                int desde = v + 1, idx = 0;
                for (int k = v + 1; k <= fin && k < r.end; ++k) {
                    const bool corte = k == fin || (toks[size_t(k)].kind == Kind::Comma
                                                    && toks[size_t(k)].depth == toks[size_t(v)].depth + 1);
                    if (!corte)
                        continue;
                    if (const Token* t = unico(desde, k); t && idx < cols.size())
                        mide(tabla, cols[idx], *t);
                    ++idx;
                    desde = k + 1;
                }
                v = nextSig(toks, fin, r.end);
                if (v >= 0 && toks[size_t(v)].kind == Kind::Comma)
                    v = nextSig(toks, v, r.end);
            }
        } else {
            if (!isWord(toks[size_t(i)], src, QLatin1StringView("SET")))
                continue;
            const int nivel = toks[size_t(i)].depth;
            int k = nextSig(toks, i, r.end);
            while (k >= 0) {
                // [alias.]column = value, up to a comma or the clause's end
                QString col;
                int e = k;
                while (e >= 0 && toks[size_t(e)].kind != Kind::Op) {
                    if (toks[size_t(e)].kind == Kind::Word || toks[size_t(e)].kind == Kind::Quoted)
                        col = nameValue(toks[size_t(e)], src);
                    e = nextSig(toks, e, r.end);
                }
                if (e < 0)
                    break;
                int fin = e + 1;
                while (fin < r.end && !(toks[size_t(fin)].depth == nivel
                                        && (toks[size_t(fin)].kind == Kind::Comma
                                            || isWord(toks[size_t(fin)], src, QLatin1StringView("WHERE"))
                                            || isWord(toks[size_t(fin)], src, QLatin1StringView("FROM")))))
                    ++fin;
                if (const Token* t = unico(e + 1, fin))
                    mide(tabla, col, *t);
                if (fin >= r.end || toks[size_t(fin)].kind != Kind::Comma)
                    break;
                k = nextSig(toks, fin, r.end);
            }
        }
        if (!columna.isEmpty())
            break;
    }
    if (columna.isEmpty()) {
        const qsizetype p = motor.indexOf(QLatin1String("vllen_"));
        if (p >= 0) {
            qsizetype f = p + 6;
            while (f < motor.size() && (motor[f].isLetterOrNumber() || motor[f] == QLatin1Char('_')))
                ++f;
            columna = motor.mid(p + 6, f - p - 6);
        }
    }
    if (columna.isEmpty())
        return QStringLiteral("Un dato es mas largo que su columna en la base de datos: no se grabo nada. "
                              "Acorte el dato e intente de nuevo.");
    if (largo > 0)
        return QStringLiteral("El dato de la columna %1 es demasiado largo: tiene %2 caracteres y la columna admite %3. "
                              "No se grabo nada; acorte el dato e intente de nuevo.")
            .arg(columna).arg(largo).arg(admite);
    return QStringLiteral("El dato de la columna %1 es mas largo de lo que la columna admite. "
                          "No se grabo nada; acorte el dato e intente de nuevo.")
        .arg(columna);
}

[[noreturn]] void AdoConnection::raise(const QSqlError& err, const QString& sql)
{
    AdoError e;
    const bool lost = (dialect_ && dialect_->lostConnection(err));
    e.nativeError = lost ? 11 : (dialect_ ? dialect_->nativeCode(err) : 0);
    classify(int(e.nativeError), &e.number, &e.sqlState);
    e.description = err.text().trimmed();
    if (e.description.isEmpty())
        e.description = QStringLiteral("Error al ejecutar: ") + sql.left(200);
    // a LIKE pattern the server's expression engine gave up on
    if (spec_.engine == Engine::PostgreSQL && err.nativeErrorCode() == QLatin1String("2201B"))
        e.description = QStringLiteral("El texto buscado es demasiado complejo para la busqueda: acortelo o use menos "
                                       "comodines (* y %) e intente de nuevo.");
    // a full disk: what was kept first, the engine's words after
    if (!lost && discoLleno(err, spec_.engine == Engine::SQLite))
        e.description = FilaEscrita::ConDetalle(
            QStringLiteral("No hay lugar en el disco de la base de datos: no se grabo el cambio y la base de datos "
                           "quedo como estaba. Libere espacio en el disco e intente de nuevo."),
            e.description);
    e.source = QStringLiteral("Articulos");
    if (lost) {
        lost_ = true;
        txDepth_ = 0;
    }
    errors_.push_back(e);
    throw AdoException(e.number, e.description);
}

void AdoConnection::refuseNul(const SqlStatement& st)
{
    // The engines read a statement's text up to its first NUL: what follows
    // (the rest of a value, a WHERE) would be lost without a word.  SQLite
    // takes values bound with their length and keeps a NUL inside a text;
    // PostgreSQL cannot store one in a text at all.
    // (SQL Server takes the text with its length through ODBC and stores a
    // NUL like any other character.)
    if (spec_.engine != Engine::SQLite && spec_.engine != Engine::PostgreSQL)
        return;
    const bool enTexto = tieneNulo(st.text) || tieneNulo(st.guard);
    const bool enValor = spec_.engine == Engine::PostgreSQL && (tieneNulo(st.params) || tieneNulo(st.guardParams));
    if (!enTexto && !enValor)
        return;
    AdoError e;
    e.nativeError = 102;
    classify(int(e.nativeError), &e.number, &e.sqlState);
    e.sqlState = QStringLiteral("22021");
    e.description = QStringLiteral("La sentencia contiene un caracter nulo (codigo 0), que la base de datos no puede "
                                   "guardar en un texto. Quite ese caracter del dato e intente de nuevo.");
    e.source = QStringLiteral("Articulos");
    errors_.push_back(e);
    throw AdoException(e.number, e.description);
}
