// The embedded engine's own statement runner: statements kept prepared by
// their text, values bound and rows stepped through the sqlite3 interface
// (the QtSql driver stays for opening the file and for everything else).
#include <QCoreApplication>
#include <QSqlDriver>
#include <QSqlError>
#include <cstring>
#include <sqlite3.h>
#include <unordered_map>

#include "data/ado.h"
#include "data/ado_interno.h"

namespace {

// Column type as Qt's SQLite driver derives it from the declared type.
QMetaType declaredType(const char* decl)
{
    const QString t = QString::fromUtf8(decl).toLower();
    if (t == QLatin1String("integer") || t == QLatin1String("int"))
        return QMetaType::fromType<int>();
    if (t == QLatin1String("double") || t == QLatin1String("float") || t == QLatin1String("real")
        || t.startsWith(QLatin1String("numeric")))
        return QMetaType::fromType<double>();
    if (t == QLatin1String("blob"))
        return QMetaType::fromType<QByteArray>();
    if (t == QLatin1String("boolean") || t == QLatin1String("bool"))
        return QMetaType::fromType<bool>();
    return QMetaType::fromType<QString>();
}

QSqlError sqliteError(sqlite3* h, int rc, const char* what, QSqlError::ErrorType type)
{
    // the same error Qt's driver makes, so the dialect reads it the same way
    return QSqlError(QCoreApplication::translate("QSQLiteResult", what),
                     h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(), type, QString::number(rc));
}

sqlite3* sqliteHandle(const QSqlDatabase& db)
{
    return static_cast<sqlite3*>(adointerno::manejador(db, "sqlite3*"));
}

bool isVariantNull(const QVariant& v)
{
    if (v.isNull())
        return true;
    switch (v.typeId()) {
    case QMetaType::QString: return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray: return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDateTime: return !static_cast<const QDateTime*>(v.constData())->isValid();
    case QMetaType::QDate: return !static_cast<const QDate*>(v.constData())->isValid();
    case QMetaType::QTime: return !static_cast<const QTime*>(v.constData())->isValid();
    default: return false;
    }
}

// Binds as Qt's SQLite driver does, text as UTF-8 (the engine's own form:
// no conversion at each comparison).  `v` and `utf8` outlive the step;
// `utf8` keeps the converted strings, one conversion per shared string.
struct Utf8Text {
    const QChar* data;
    qsizetype size;
    QByteArray bytes;
};

int bindSqlite(sqlite3_stmt* st, int i, const QVariant& v, std::vector<Utf8Text>& utf8)
{
    if (isVariantNull(v))
        return sqlite3_bind_null(st, i);
    auto text16 = [&](const QString& s) {
        return sqlite3_bind_text16(st, i, s.utf16(), int(s.size() * sizeof(QChar)), SQLITE_TRANSIENT);
    };
    switch (v.typeId()) {
    case QMetaType::QByteArray: {
        const auto* b = static_cast<const QByteArray*>(v.constData());
        return sqlite3_bind_blob(st, i, b->constData(), int(b->size()), SQLITE_STATIC);
    }
    case QMetaType::Int:
    case QMetaType::Bool: return sqlite3_bind_int(st, i, v.toInt());
    case QMetaType::Double: return sqlite3_bind_double(st, i, v.toDouble());
    case QMetaType::UInt:
    case QMetaType::LongLong: return sqlite3_bind_int64(st, i, v.toLongLong());
    case QMetaType::QDateTime: return text16(v.toDateTime().toString(Qt::ISODateWithMs));
    case QMetaType::QTime: return text16(v.toTime().toString(QStringLiteral("hh:mm:ss.zzz")));
    case QMetaType::QString: {
        const auto* s = static_cast<const QString*>(v.constData());
        const QByteArray* bytes = nullptr;
        for (const Utf8Text& t : utf8)
            if (t.data == s->constData() && t.size == s->size())
                bytes = &t.bytes;
        if (!bytes) {
            utf8.push_back(Utf8Text{s->constData(), s->size(), s->toUtf8()});
            bytes = &utf8.back().bytes;
        }
        return sqlite3_bind_text(st, i, bytes->constData(), int(bytes->size()), SQLITE_STATIC);
    }
    default: return text16(v.toString());
    }
}

quint8 tipoCelda(int t)
{
    switch (t) {
    case SQLITE_INTEGER: return AdoRecordset::Celda::Entero;
    case SQLITE_FLOAT: return AdoRecordset::Celda::Real;
    case SQLITE_BLOB: return AdoRecordset::Celda::Bytes;
    case SQLITE_NULL: return AdoRecordset::Celda::Nulo;
    default: return AdoRecordset::Celda::Texto;
    }
}

struct Entrada {
    sqlite3_stmt* stmt = nullptr;
    quint64 used = 0;
    bool busy = false;
    // The field list last read from it, good while the engine has not
    // compiled it again (a schema change from any connection does).
    std::shared_ptr<const void> shape;
    int reprepares = -1;
    ~Entrada()
    {
        if (stmt)
            sqlite3_finalize(stmt);
    }
};

}  // namespace

// Statements kept prepared by their engine text.  The rewriter turns the
// literals into parameters, so a statement run again with other values has
// the same text and skips the engine's compilation.  Statements that change
// the schema drop them, with the field lists worked out for them.
class SqliteDirecto final : public AdoConnection::Directo {
public:
    explicit SqliteDirecto(AdoConnection& cn) : cn_(cn) {}
    bool run(const SqlStatement& st, long* affected, AdoRecordset* rs) override;
    void olvida(bool todos) override
    {
        ultimoTexto_.clear();
        ultima_ = nullptr;
        for (auto it = map_.begin(); it != map_.end();) {
            if (it->second->busy && !todos)
                ++it;
            else
                it = map_.erase(it);
        }
    }
    [[noreturn]] static void falla(AdoConnection& cn, const QSqlError& e, const QString& sql) { cn.raise(e, sql); }

private:
    static constexpr int kCapacidad = 64;
    AdoConnection& cn_;
    std::unordered_map<QString, std::unique_ptr<Entrada>> map_;
    quint64 tick_ = 0;
    // The statement found last, by its text's storage: a rewrite kept in
    // the rewriter's cache hands the same text again without a copy, and
    // its look-up needs no hash of a long text.
    QString ultimoTexto_;
    Entrada* ultima_ = nullptr;
};

namespace {

// The rows of a stepped SQLite statement; a step that fails part way
// raises the engine's error rather than ending the result early.
struct SqliteRows final : AdoRecordset::RowSource {
    AdoConnection* cn;
    sqlite3_stmt* st;
    Entrada* kept;   // null when prepared for this run only
    const QString& sql;
    int rc;                  // the last step's result
    bool stepped = true;     // the first row is already there
    std::vector<const char*> textos;   // the engine's texts of the row being read, by column
    SqliteRows(AdoConnection* c, sqlite3_stmt* s, Entrada* e, const QString& text, int firstRc)
        : cn(c), st(s), kept(e), sql(text), rc(firstRc) {}
    bool knows(const void* shape) const override
    {
        return kept && kept->shape.get() == shape
            && kept->reprepares == sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
    }
    std::shared_ptr<const void> remembered() const override
    {
        if (kept && kept->shape && kept->reprepares == sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0))
            return kept->shape;
        return nullptr;
    }
    void remember(std::shared_ptr<const void> shape) override
    {
        if (kept) {
            kept->shape = std::move(shape);
            kept->reprepares = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_REPREPARE, 0);
        }
    }
    int count() const override { return sqlite3_column_count(st); }
    bool sameColumns(const std::vector<AdoField>&, const std::vector<QByteArray>& raw) const override
    {
        if (int(raw.size()) != count())
            return false;
        for (int i = 0; i < count(); ++i) {
            const char* name = sqlite3_column_name(st, i);
            if (!name || raw[size_t(i)] != name)
                return false;
        }
        return true;
    }
    int declaredKind(int i) const override
    {
        const char* t = sqlite3_column_table_name(st, i);
        return t && *t ? adointerno::claseSqlite(sqlite3_column_decltype(st, i)) : 0;
    }
    void column(int i, QString* name, QString* table, QMetaType* type, int* length, QByteArray* raw) const override
    {
        const char* n = sqlite3_column_name(st, i);
        *raw = QByteArray(n);
        *name = QString::fromUtf8(n).remove(QLatin1Char('"'));
        *table = QString::fromUtf8(sqlite3_column_table_name(st, i)).remove(QLatin1Char('"'));
        const char* decl = sqlite3_column_decltype(st, i);
        if (decl && *decl) {
            *type = declaredType(decl);
        } else {
            // the first row's value tells it, as in Qt's driver
            switch (rc == SQLITE_ROW ? sqlite3_column_type(st, i) : -1) {
            case SQLITE_INTEGER: *type = QMetaType::fromType<int>(); break;
            case SQLITE_FLOAT: *type = QMetaType::fromType<double>(); break;
            case SQLITE_BLOB: *type = QMetaType::fromType<QByteArray>(); break;
            case SQLITE_TEXT: *type = QMetaType::fromType<QString>(); break;
            default: *type = QMetaType(); break;
            }
        }
        *length = -1;
    }
    bool deferred() const override { return true; }
    bool montosAlLeer() const override { return true; }
    bool next(std::vector<QVariant>& row, std::vector<AdoRecordset::Celda>& crudas, QByteArray& bytes,
              std::optional<qint64>* montos, const AdoRecordset::Forma& f) override
    {
        if (!stepped)
            rc = sqlite3_step(st);
        stepped = false;
        if (rc == SQLITE_DONE)
            return false;
        if (rc != SQLITE_ROW) {
            sqlite3* h = sqlite3_db_handle(st);
            if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
                rc = sqlite3_reset(st);
            SqliteDirecto::falla(*cn, sqliteError(h, rc, "Unable to fetch row", QSqlError::ConnectionError), sql);
        }
        const int n = int(f.kinds.size());
        row.clear();   // the row's values are made when first read
        const size_t base = crudas.size();
        crudas.resize(base + size_t(n));
        // The texts and blobs of the row are copied after the row's bytes
        // are grown once to hold them all.
        if (textos.size() < size_t(n))
            textos.resize(size_t(n));
        qsizetype largo = bytes.size();
        // Each cell is read through its value, taken once: the statement
        // belongs to this thread while it is stepped, and a column read
        // by its number takes the connection's lock on every call.
        for (int i = 0; i < n; ++i) {
            AdoRecordset::Celda& x = crudas[base + size_t(i)];
            sqlite3_value* const v = sqlite3_column_value(st, i);
            x.hecha = false;
            x.tipo = tipoCelda(sqlite3_value_type(v));
            switch (x.tipo) {
            case AdoRecordset::Celda::Entero: x.n = sqlite3_value_int64(v); break;
            case AdoRecordset::Celda::Real: {
                const double d = sqlite3_value_double(v);
                std::memcpy(&x.n, &d, sizeof d);
                break;
            }
            case AdoRecordset::Celda::Nulo: break;
            default:
                textos[size_t(i)] = x.tipo == AdoRecordset::Celda::Bytes
                                        ? static_cast<const char*>(sqlite3_value_blob(v))
                                        : reinterpret_cast<const char*>(sqlite3_value_text(v));
                x.len = sqlite3_value_bytes(v);
                x.n = largo;
                largo += x.len;
                break;
            }
        }
        bytes.resize(largo);
        char* const destino = bytes.data();
        for (int i = 0; i < n; ++i) {
            const AdoRecordset::Celda& x = crudas[base + size_t(i)];
            if ((x.tipo == AdoRecordset::Celda::Texto || x.tipo == AdoRecordset::Celda::Bytes) && x.len > 0)
                std::memcpy(destino + x.n, textos[size_t(i)], size_t(x.len));
            if (montos && f.ranura[size_t(i)] >= 0)
                montos[f.ranura[size_t(i)]] = adointerno::montoCrudo(x, bytes);
        }
        return true;
    }
};

// "yyyy-MM-dd HH:mm:ss.zzz", the form the engine stores, read without the
// general parser.
bool storedDateTime(const QString& s, QDateTime* out)
{
    if (s.size() != 23 || s[4] != u'-' || s[7] != u'-' || s[10] != u' ' || s[13] != u':' || s[16] != u':'
        || s[19] != u'.')
        return false;
    bool ok = true;
    auto num = [&](int from, int len) {
        int v = 0;
        for (int k = 0; k < len; ++k) {
            const char16_t ch = s[from + k].unicode();
            if (ch < u'0' || ch > u'9')
                ok = false;
            v = v * 10 + int(ch - u'0');
        }
        return v;
    };
    const QDate d(num(0, 4), num(5, 2), num(8, 2));
    const QTime t(num(11, 2), num(14, 2), num(17, 2), num(20, 3));
    if (!ok || !d.isValid() || !t.isValid())
        return false;
    *out = QDateTime(d, t);
    return true;
}

}  // namespace

// A value kept as the engine gave it, made as Qt's SQLite driver reads one
// (integer qlonglong, real double, text QString, bytes QByteArray, NULL a
// null QString), then normalised for its column.  The common cases are made
// directly in their final type.
QVariant adointerno::valorCrudo(const AdoRecordset::Celda& x, const QByteArray& bytes, quint8 kind, const QString& tipo,
                                int tamano)
{
    switch (x.tipo) {
    case AdoRecordset::Celda::Nulo: {
        static const QVariant null{QMetaType::fromType<QString>()};
        return null;
    }
    case AdoRecordset::Celda::Entero: {
        const qlonglong v = x.n;
        switch (kind) {
        case AsStored:
        case BigInt: return QVariant(v);
        case Money: return QVariant(double(v));
        case Bit: return QVariant(v != 0);
        case Int: return QVariant(int(v));
        case Real: return QVariant(double(v));
        default: return normaliseAs(QVariant(v), tipo, tamano);
        }
    }
    case AdoRecordset::Celda::Real: {
        double d;
        std::memcpy(&d, &x.n, sizeof d);
        switch (kind) {
        case AsStored:
        case Real: return QVariant(d);
        case Money: {
            const auto m = montoDeDouble(d);
            return QVariant(m ? Currency::fromRaw(*m).toDouble() : d);
        }
        default: return normaliseAs(QVariant(d), tipo, tamano);
        }
    }
    case AdoRecordset::Celda::Bytes: {
        QVariant b(QByteArray(bytes.constData() + x.n, x.len));
        return kind == AsStored ? b : normaliseAs(b, tipo, tamano);
    }
    default: {
        QString s = QString::fromUtf8(bytes.constData() + x.n, x.len);
        switch (kind) {
        case AsStored: return QVariant(std::move(s));
        case PaddedChar:
            if (tamano > 0 && s.size() < tamano)
                s = s.leftJustified(tamano, QLatin1Char(' '));
            return QVariant(std::move(s));
        case DateTime: {
            QDateTime d;
            if (storedDateTime(s, &d))
                return QVariant(d);
            return normaliseAs(QVariant(std::move(s)), tipo, tamano);
        }
        default: return normaliseAs(QVariant(std::move(s)), tipo, tamano);
        }
    }
    }
}

bool SqliteDirecto::run(const SqlStatement& st, long* affected, AdoRecordset* rs)
{
    AdoConnection& cn = cn_;
    sqlite3* h = sqliteHandle(cn.db_);
    if (!h)
        cn.raise(QSqlError(QStringLiteral("Driver not loaded"), QString(), QSqlError::ConnectionError), st.text);
    // The statement is reset (a kept one) or finalized however this ends.
    struct Hold {
        Entrada* e = nullptr;
        sqlite3_stmt* own = nullptr;
        ~Hold()
        {
            if (e) {
                sqlite3_reset(e->stmt);
                sqlite3_clear_bindings(e->stmt);
                e->busy = false;
            }
            if (own)
                sqlite3_finalize(own);
        }
    } hold;
    auto prepare = [&](unsigned flags) {
        sqlite3_stmt* p = nullptr;
        const void* tail = nullptr;
        const int rc = sqlite3_prepare16_v3(h, st.text.utf16(), int((st.text.size() + 1) * sizeof(QChar)), flags,
                                            &p, &tail);
        if (rc != SQLITE_OK) {
            const QSqlError e = sqliteError(h, rc, "Unable to execute statement", QSqlError::StatementError);
            sqlite3_finalize(p);
            cn.raise(e, st.text);
        }
        // What the engine left over, by its length (a NUL ends its reading).
        const qsizetype usado = tail ? static_cast<const QChar*>(tail) - st.text.constData() : st.text.size();
        if (usado < st.text.size() && !QStringView(st.text).mid(usado).trimmed().isEmpty()) {
            const QSqlError e = sqliteError(h, SQLITE_MISUSE, "Unable to execute multiple statements at a time",
                                            QSqlError::StatementError);
            sqlite3_finalize(p);
            cn.raise(e, st.text);
        }
        return p;
    };
    sqlite3_stmt* stmt = nullptr;
    if (ultima_ && !st.text.isNull() && st.text.isSharedWith(ultimoTexto_) && !ultima_->busy) {
        hold.e = ultima_;
        hold.e->busy = true;
        hold.e->used = ++tick_;
        stmt = hold.e->stmt;
    } else if (adointerno::esDml(st.text)) {
        auto& map = map_;
        auto it = map.find(st.text);
        if (it == map.end()) {
            auto e = std::make_unique<Entrada>();
            e->stmt = prepare(SQLITE_PREPARE_PERSISTENT);
            if (e->stmt) {
                if (map.size() >= size_t(kCapacidad)) {
                    auto oldest = map.end();
                    for (auto k = map.begin(); k != map.end(); ++k)
                        if (!k->second->busy && (oldest == map.end() || k->second->used < oldest->second->used))
                            oldest = k;
                    if (oldest != map.end()) {
                        if (oldest->second.get() == ultima_) {
                            ultima_ = nullptr;
                            ultimoTexto_.clear();
                        }
                        map.erase(oldest);
                    }
                }
                it = map.emplace(st.text, std::move(e)).first;
            }
        }
        if (it != map.end() && !it->second->busy) {
            ultima_ = it->second.get();
            ultimoTexto_ = it->first;
            hold.e = it->second.get();
            hold.e->busy = true;
            hold.e->used = ++tick_;
            stmt = hold.e->stmt;
        }
    }
    if (!stmt) {
        stmt = hold.own = prepare(0);
        if (!stmt)
            cn.raise(QSqlError(QCoreApplication::translate("QSQLiteResult", "Unable to fetch row"),
                            QCoreApplication::translate("QSQLiteResult", "No query"), QSqlError::ConnectionError),
                  st.text);
    }
    if (sqlite3_bind_parameter_count(stmt) != st.params.size())
        cn.raise(QSqlError(QCoreApplication::translate("QSQLiteResult", "Parameter count mismatch"), QString(),
                        QSqlError::StatementError),
              st.text);
    std::vector<Utf8Text> utf8;
    utf8.reserve(size_t(st.params.size()));
    for (int i = 0; i < st.params.size(); ++i) {
        const int rc = bindSqlite(stmt, i + 1, st.params.at(i), utf8);
        if (rc != SQLITE_OK)
            cn.raise(sqliteError(h, rc, "Unable to bind parameters", QSqlError::StatementError), st.text);
    }
    int rc = sqlite3_step(stmt);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        if (rc == SQLITE_ERROR || rc == SQLITE_CONSTRAINT)
            rc = sqlite3_reset(stmt);
        cn.raise(sqliteError(h, rc, "Unable to fetch row", QSqlError::ConnectionError), st.text);
    }
    if (sqlite3_column_count(stmt) > 0) {
        if (rs) {
            SqliteRows rows(&cn, stmt, hold.e, st.text, rc);
            rs->load(rows, &cn, st.text, st.moneyColumns);
        }
        return true;
    }
    if (affected) {
        const int n = sqlite3_changes(h);
        *affected += n > 0 ? n : 0;
    }
    if (st.text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive)) {
        const qint64 id = sqlite3_last_insert_rowid(h);
        if (id)
            cn.lastIdentity_ = QVariant(qlonglong(id));
    }
    return true;
}


int adointerno::claseSqlite(const char* decl)
{
    // SQLite's own affinity rules, in their order
    if (!decl || !*decl)
        return 0;
    const QByteArray t = QByteArray(decl).toUpper();
    if (t.contains("INT"))
        return 2;
    if (t.contains("CHAR") || t.contains("CLOB") || t.contains("TEXT"))
        return t.contains("DATE") || t.contains("TIME") ? 0 : 1;
    if (t.contains("BLOB"))
        return 0;
    if (t.contains("REAL") || t.contains("FLOA") || t.contains("DOUB") || t.startsWith("NUMERIC")
        || t.startsWith("DECIMAL"))
        return 2;
    return 0;
}

std::unique_ptr<AdoConnection::Directo> adointerno::ejecutorDirecto(AdoConnection& cn)
{
    if (cn.engine() != Engine::SQLite)
        return nullptr;
    return std::make_unique<SqliteDirecto>(cn);
}
