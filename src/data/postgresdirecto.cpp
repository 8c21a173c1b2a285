// The server engine's statements kept prepared, run through its own client
// library on the connection QtSql opened: one round trip a run, the whole
// result at once, each value kept as the text the server sent (made when
// first read, see AdoRecordset::celda).  QtSql stays for everything else.
#include <QCoreApplication>
#include <QDateTime>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <atomic>
#include <cstring>
#include <libpq-fe.h>

#include "data/ado.h"
#include "data/ado_interno.h"

namespace {

// Type OIDs of the server's catalogue.
enum : Oid {
    kBool = 16, kBytea = 17, kInt8 = 20, kInt2 = 21, kInt4 = 23, kRegproc = 24, kOid = 26, kXid = 28,
    kCid = 29, kFloat4 = 700, kFloat8 = 701, kAbstime = 702, kReltime = 703, kDate = 1082, kTime = 1083,
    kTimestamp = 1114, kTimestampTz = 1184, kTimeTz = 1266, kNumeric = 1700
};

// The type QtSql's driver gives a column of the server's type.
QMetaType tipoQt(Oid t)
{
    switch (t) {
    case kBool: return QMetaType::fromType<bool>();
    case kInt8: return QMetaType::fromType<qlonglong>();
    case kInt2:
    case kInt4:
    case kOid:
    case kRegproc:
    case kXid:
    case kCid: return QMetaType::fromType<int>();
    case kNumeric:
    case kFloat4:
    case kFloat8: return QMetaType::fromType<double>();
    case kAbstime:
    case kReltime:
    case kDate: return QMetaType::fromType<QDate>();
    case kTime:
    case kTimeTz: return QMetaType::fromType<QTime>();
    case kTimestamp:
    case kTimestampTz: return QMetaType::fromType<QDateTime>();
    case kBytea: return QMetaType::fromType<QByteArray>();
    default: return QMetaType::fromType<QString>();
    }
}

}  // namespace

namespace adointerno {

void* manejador(const QSqlDatabase& db, const char* tipo)
{
    const QSqlDriver* drv = db.driver();
    const QVariant h = drv ? drv->handle() : QVariant();
    if (!h.isValid() || qstrcmp(h.typeName(), tipo) != 0)
        return nullptr;
    return *static_cast<void* const*>(h.constData());
}

// The error of a failed call, as QtSql's driver makes it, so that the
// dialect reads it the same way.
QSqlError errorPg(PGconn* cn, const PGresult* r, const char* que)
{
    QString msg = QString::fromUtf8(r ? PQresultErrorMessage(r) : PQerrorMessage(cn));
    if (msg.isEmpty())
        msg = QString::fromUtf8(PQerrorMessage(cn));
    const QString estado = r ? QString::fromLatin1(PQresultErrorField(r, PG_DIAG_SQLSTATE)) : QString();
    if (!estado.isEmpty())
        msg += QStringLiteral("(%1)").arg(estado);
    const bool caida = PQstatus(cn) == CONNECTION_BAD;
    return QSqlError(QStringLiteral("QPSQL: ") + QLatin1String(que), msg,
                     caida ? QSqlError::ConnectionError : QSqlError::StatementError, estado);
}

PgServidor::PgServidor(PGconn* cn) : cn_(cn) {}

std::unique_ptr<PgServidor> PgServidor::para(const QSqlDatabase& db)
{
    auto* cn = static_cast<PGconn*>(manejador(db, "pg_conn*"));
    if (!cn)
        return nullptr;
    return std::unique_ptr<PgServidor>(new PgServidor(cn));
}

bool PgServidor::libre() const
{
    // a statement QtSql still reads row by row holds the connection
    return PQstatus(cn_) == CONNECTION_OK && PQtransactionStatus(cn_) != PQTRANS_ACTIVE && !PQisBusy(cn_);
}

bool PgServidor::prepara(const QString& texto, QByteArray* nombre, QSqlError* error)
{
    static std::atomic<quint64> cuenta{0};
    const QByteArray n = "vl_s" + QByteArray::number(++cuenta);
    PGresult* r = PQprepare(cn_, n.constData(), texto.toUtf8().constData(), 0, nullptr);
    const bool ok = r && PQresultStatus(r) == PGRES_COMMAND_OK;
    if (!ok)
        *error = errorPg(cn_, r, "Unable to prepare statement");
    else
        *nombre = n;
    PQclear(r);
    return ok;
}

void PgServidor::libera(const QByteArray& nombre)
{
    if (nombre.isEmpty() || !libre())
        return;
    PQclear(PQexec(cn_, ("DEALLOCATE " + nombre).constData()));
}

void PgServidor::liberaTodas()
{
    if (libre())
        PQclear(PQexec(cn_, "DEALLOCATE ALL"));
}

PGresult* PgServidor::ejecuta(const QByteArray& nombre, const QVariantList& params, QSqlError* error)
{
    std::vector<QByteArray> textos;
    std::vector<const char*> valores;
    textos.reserve(size_t(params.size()));
    valores.reserve(size_t(params.size()));
    for (const QVariant& v : params) {
        if (v.isNull()) {
            textos.emplace_back();
            valores.push_back(nullptr);
            continue;
        }
        switch (v.typeId()) {
        case QMetaType::Bool: textos.push_back(v.toBool() ? "1" : "0"); break;
        case QMetaType::Double: textos.push_back(QByteArray::number(v.toDouble(), 'g', 17)); break;
        default: textos.push_back(v.toString().toUtf8()); break;
        }
        valores.push_back(textos.back().constData());
    }
    PGresult* r = PQexecPrepared(cn_, nombre.constData(), int(valores.size()), valores.data(), nullptr, nullptr, 0);
    const ExecStatusType s = r ? PQresultStatus(r) : PGRES_FATAL_ERROR;
    if (s != PGRES_TUPLES_OK && s != PGRES_COMMAND_OK) {
        *error = errorPg(cn_, r, "Unable to create query");
        PQclear(r);
        return nullptr;
    }
    return r;
}

QString PgServidor::tabla(unsigned oid)
{
    if (oid == 0)
        return QString();
    const auto it = tablas_.constFind(oid);
    if (it != tablas_.constEnd())
        return *it;
    QString nombre;
    const QByteArray sql = "SELECT relname FROM pg_class WHERE oid = " + QByteArray::number(oid);
    PGresult* r = PQexec(cn_, sql.constData());
    if (r && PQresultStatus(r) == PGRES_TUPLES_OK && PQntuples(r) == 1)
        nombre = QString::fromUtf8(PQgetvalue(r, 0, 0));
    PQclear(r);
    tablas_.insert(oid, nombre);
    return nombre;
}

void leeFilaPg(const PGresult* r, int fila, std::vector<AdoRecordset::Celda>& crudas, QByteArray& bytes,
               std::optional<qint64>* montos, const AdoRecordset::Forma& f)
{
    const int n = int(f.fields.size());
    const size_t base = crudas.size();
    crudas.resize(base + size_t(n));
    // the row's texts end to end, the buffer grown (in steps) once a row and
    // copied into without the general insert's checks
    qsizetype total = 0;
    for (int i = 0; i < n; ++i)
        total += PQgetlength(r, fila, i);
    qsizetype fin = bytes.size();
    bytes.resize(fin + total);
    char* const d = bytes.data();
    for (int i = 0; i < n; ++i) {
        AdoRecordset::Celda& x = crudas[base + size_t(i)];
        x.hecha = false;
        if (PQgetisnull(r, fila, i)) {
            x.tipo = AdoRecordset::Celda::Nulo;
        } else {
            x.tipo = AdoRecordset::Celda::Texto;
            x.len = PQgetlength(r, fila, i);
            x.n = fin;
            if (x.len > 0)
                std::memcpy(d + fin, PQgetvalue(r, fila, i), size_t(x.len));
            fin += x.len;
        }
        if (f.ranura[size_t(i)] >= 0)
            montos[f.ranura[size_t(i)]] = montoCrudo(x, bytes);
    }
}

// A value the server engine gave as text, made as its QtSql driver makes
// it for the column's type (an int8 above zero an unsigned one, numeric a
// double, a timestamp local time), then normalised for its column; a money
// column's value is its exact amount when it has one.
QVariant valorServidor(const AdoRecordset::Celda& x, const QByteArray& bytes, int qtTipo, const QString& tipo,
                       int tamano, const std::optional<qint64>* monto)
{
    if (monto && *monto)
        return QVariant(Currency::fromRaw(**monto).toDouble());
    if (x.tipo == AdoRecordset::Celda::Nulo)
        return normaliseAs(QVariant(QMetaType(qtTipo)), tipo, tamano);
    const char* p = bytes.constData() + x.n;
    const qsizetype len = x.len;
    const QByteArray texto = QByteArray::fromRawData(p, len);
    QVariant v;
    switch (qtTipo) {
    case QMetaType::Bool: v = QVariant(len > 0 && p[0] == 't'); break;
    case QMetaType::Int: v = QVariant(texto.toInt()); break;
    case QMetaType::LongLong:
        v = len > 0 && p[0] == '-' ? QVariant(texto.toLongLong()) : QVariant(texto.toULongLong());
        break;
    case QMetaType::Double: {
        bool ok = false;
        double d = texto.toDouble(&ok);
        if (!ok) {
            if (texto.compare("NaN", Qt::CaseInsensitive) == 0)
                d = qQNaN();
            else if (texto.compare("Infinity", Qt::CaseInsensitive) == 0)
                d = qInf();
            else if (texto.compare("-Infinity", Qt::CaseInsensitive) == 0)
                d = -qInf();
            else
                return normaliseAs(QVariant(), tipo, tamano);
        }
        v = QVariant(d);
        break;
    }
    case QMetaType::QDate: v = QVariant(QDate::fromString(QString::fromLatin1(p, len), Qt::ISODate)); break;
    case QMetaType::QTime: v = QVariant(QTime::fromString(QString::fromLatin1(p, len), Qt::ISODate)); break;
    case QMetaType::QDateTime: {
        // "yyyy-MM-dd HH:mm:ss[.f[f[f]]]", the form of the program's
        // datetime columns, read without the general parser
        QDateTime d;
        const bool corto = len == 19 || (len >= 21 && len <= 23 && p[19] == '.');
        if (corto && p[4] == '-' && p[7] == '-' && p[10] == ' ' && p[13] == ':' && p[16] == ':') {
            bool ok = true;
            auto num = [&](int from, int n) {
                int r = 0;
                for (int k = 0; k < n; ++k) {
                    const char c = p[from + k];
                    if (c < '0' || c > '9')
                        ok = false;
                    r = r * 10 + (c - '0');
                }
                return r;
            };
            int ms = 0;
            if (len > 19) {
                ms = num(20, int(len) - 20);
                for (qsizetype k = len; k < 23; ++k)
                    ms *= 10;
            }
            const QDate dia(num(0, 4), num(5, 2), num(8, 2));
            const QTime hora(num(11, 2), num(14, 2), num(17, 2), ms);
            if (ok && dia.isValid() && hora.isValid())
                d = QDateTime(dia, hora);
        }
        if (!d.isValid()) {
            d = QDateTime::fromString(QString::fromLatin1(p, len), Qt::ISODate);
            if (d.isValid() && d.timeSpec() != Qt::LocalTime)
                d = d.toLocalTime();
        }
        v = QVariant(d);
        break;
    }
    case QMetaType::QByteArray: {
        size_t n = 0;
        unsigned char* b = PQunescapeBytea(reinterpret_cast<const unsigned char*>(QByteArray(p, len).constData()), &n);
        v = QVariant(QByteArray(reinterpret_cast<const char*>(b), qsizetype(n)));
        PQfreemem(b);
        break;
    }
    default: v = QVariant(QString::fromUtf8(p, len)); break;
    }
    return normaliseAs(v, tipo, tamano);
}

// The rows of a whole result of the server engine.
struct PgFilas final : AdoRecordset::RowSource {
    PgServidor& pg;
    const PGresult* r;
    std::shared_ptr<const void>* recuerdo;
    int fila = 0;
    PgFilas(PgServidor& s, const PGresult* res, std::shared_ptr<const void>* memo) : pg(s), r(res), recuerdo(memo) {}
    int count() const override { return PQnfields(r); }
    bool knows(const void* shape) const override { return recuerdo && recuerdo->get() == shape; }
    std::shared_ptr<const void> remembered() const override { return recuerdo ? *recuerdo : nullptr; }
    void remember(std::shared_ptr<const void> shape) override
    {
        if (recuerdo)
            *recuerdo = std::move(shape);
    }
    bool sameColumns(const std::vector<AdoField>& fields, const std::vector<QByteArray>& raw) const override
    {
        for (int i = 0; i < count(); ++i)
            if (fields[size_t(i)].Name != QString::fromUtf8(PQfname(r, i)) || size_t(i) >= raw.size()
                || raw[size_t(i)] != QByteArray::number(tipoQt(PQftype(r, i)).id()))
                return false;
        return true;
    }
    int declaredKind(int i) const override { return PQftable(r, i) ? adointerno::clasePg(PQftype(r, i)) : 0; }
    void column(int i, QString* name, QString* table, QMetaType* type, int* length, QByteArray* raw) const override
    {
        *name = QString::fromUtf8(PQfname(r, i));
        *table = pg.tabla(PQftable(r, i));
        *type = tipoQt(PQftype(r, i));
        // as QtSql's driver tells a column's length
        int len = PQfsize(r, i);
        const int mod = PQfmod(r, i);
        if (len == -1 && mod > -1)
            len = mod - 4;
        *length = len;
        if (raw)
            *raw = QByteArray::number(type->id());
    }
    bool deferred() const override { return true; }
    bool textoServidor() const override { return true; }
    bool next(std::vector<QVariant>& row, std::vector<AdoRecordset::Celda>& crudas, QByteArray& bytes,
              std::optional<qint64>* montos, const AdoRecordset::Forma& f) override
    {
        if (fila >= PQntuples(r))
            return false;
        row.clear();   // the row's values are made when first read
        leeFilaPg(r, fila++, crudas, bytes, montos, f);
        return true;
    }
};

int clasePg(unsigned oid)
{
    switch (oid) {
    case 25:     // text
    case 1042:   // char(n)
    case 1043:   // varchar(n)
        return 1;
    case kInt2:
    case kInt4:
    case kInt8:
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return 2;
    default:
        return 0;
    }
}

void cargaPg(AdoRecordset& rs, PgServidor& pg, const PGresult* r, AdoConnection* cn, const QString& texto,
             const std::vector<int>& monedas, std::shared_ptr<const void>* recuerdo)
{
    PgFilas filas(pg, r, recuerdo);
    rs.load(filas, cn, texto, monedas);
}

}  // namespace adointerno

bool AdoConnection::runKept(const SqlStatement& st, long* affected, AdoRecordset* rs, bool savepoint)
{
    // Literals bound (the server engine): a text seen before runs prepared,
    // its plan made once; one seen for the first time, or whose parameters
    // the server refused, runs with them written in (false here).
    // A LIKE's pattern among the values: the plan made once for every
    // pattern (the server's generic plan, which it takes after five runs)
    // guesses how many rows a pattern keeps, and for a text found in few
    // rows reads and sorts every row its index gives, where the plan made
    // for the pattern walks the statement's order and stops at the page.
    // Such a statement is planned for its values on every run.
    if (st.text.contains(QLatin1String("~#")))
        return false;
    bool vista = false;
    Prepared::Kept& k = prepared_->keptFor(st.text, &vista);
    adointerno::PgServidor* pg = prepared_->pg.get();
    if (!vista || k.refused || !pg || !pg->libre())
        return false;
    QSqlError e;
    if (k.name.isEmpty()) {
        // (the statements kept are used more: this one runs written in)
        if (prepared_->preparedCount >= Prepared::kPreparedCapacity && !prepared_->makeRoomFor(k))
            return false;
        if (!pg->prepara(st.text, &k.name, &e)) {
            if (dialect_->lostConnection(e))
                raise(e, st.text);
            k.refused = true;
            endSavepoint(savepoint, &e);
            return false;
        }
        ++prepared_->preparedCount;
    }
    PGresult* r = pg->ejecuta(k.name, st.params, &e);
    if (!r) {
        // A statement stopped by a cancel request stays stopped: running it
        // again written in would undo the cancel.
        if (dialect_->lostConnection(e))
            raise(e, st.text);
        if (e.nativeErrorCode() == QLatin1String("57014")) {
            endSavepoint(savepoint, &e);
            raise(e, st.text);
        }
        // (a plan the server can no longer use, an error of the statement
        // itself: the written-in form answers)
        endSavepoint(savepoint, &e);
        prepared_->unprepare(k);
        return false;
    }
    const std::unique_ptr<PGresult, void (*)(PGresult*)> libera(r, PQclear);
    endSavepoint(savepoint, nullptr);
    if (PQresultStatus(r) == PGRES_TUPLES_OK) {
        if (rs)
            adointerno::cargaPg(*rs, *pg, r, this, st.text, st.moneyColumns, &k.shape);
        return true;
    }
    if (affected)
        *affected += std::max(0, std::atoi(PQcmdTuples(r)));
    if (st.text.startsWith(QLatin1String("INSERT"), Qt::CaseInsensitive))
        leeIdentidad(nullptr);
    return true;
}
