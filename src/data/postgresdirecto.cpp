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
    for (int i = 0; i < n; ++i) {
        AdoRecordset::Celda& x = crudas[base + size_t(i)];
        x.hecha = false;
        if (PQgetisnull(r, fila, i)) {
            x.tipo = AdoRecordset::Celda::Nulo;
        } else {
            x.tipo = AdoRecordset::Celda::Texto;
            x.len = PQgetlength(r, fila, i);
            x.n = bytes.size();
            bytes.append(PQgetvalue(r, fila, i), x.len);
        }
        if (f.ranura[size_t(i)] >= 0)
            montos[f.ranura[size_t(i)]] = montoCrudo(x, bytes);
    }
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
