// Values made to look as SQL Server returns them: ADO types, value kinds, normalised values, exact amounts.
#include <QDateTime>
#include <cmath>
#include <cstring>

#include "data/ado.h"
#include "data/ado_interno.h"
#include "data/schemacatalog.h"

namespace {

QDateTime parseStoredDate(const QString& s)
{
    QString t = s.trimmed();
    if (t.isEmpty())
        return {};
    t.replace(QLatin1Char(' '), QLatin1Char('T'));
    QDateTime d = QDateTime::fromString(t, Qt::ISODateWithMs);
    if (!d.isValid())
        d = QDateTime::fromString(t, Qt::ISODate);
    if (!d.isValid()) {
        const QDate only = QDate::fromString(t.left(10), Qt::ISODate);
        if (only.isValid())
            d = QDateTime(only, QTime(0, 0));
    }
    return d;
}

}  // namespace

int adointerno::adoTypeFor(const SchemaCatalog::Column* c, const QMetaType& mt)
{
    if (c) {
        const QString& t = c->type;
        if (t == QLatin1String("char") || t == QLatin1String("nchar")) return AdoType::Char;
        if (t == QLatin1String("varchar") || t == QLatin1String("nvarchar")) return AdoType::VarChar;
        if (t == QLatin1String("text") || t == QLatin1String("ntext")) return AdoType::LongVarChar;
        if (t == QLatin1String("money") || t == QLatin1String("smallmoney")) return AdoType::Currency;
        if (t == QLatin1String("int")) return AdoType::Integer;
        if (t == QLatin1String("smallint")) return AdoType::SmallInt;
        if (t == QLatin1String("tinyint")) return AdoType::UnsignedTinyInt;
        if (t == QLatin1String("bigint")) return AdoType::BigInt;
        if (t == QLatin1String("bit")) return AdoType::Boolean;
        if (t == QLatin1String("float")) return AdoType::Double;
        if (t == QLatin1String("real")) return AdoType::Single;
        if (t == QLatin1String("numeric") || t == QLatin1String("decimal")) return AdoType::Numeric;
        if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("date"))
            return AdoType::DBTimeStamp;
        if (t == QLatin1String("image") || t == QLatin1String("varbinary")) return AdoType::LongVarBinary;
    }
    switch (mt.id()) {
    case QMetaType::Int:
    case QMetaType::UInt: return AdoType::Integer;
    case QMetaType::LongLong:
    case QMetaType::ULongLong: return AdoType::Integer;
    case QMetaType::Double:
    case QMetaType::Float: return AdoType::Double;
    case QMetaType::Bool: return AdoType::Boolean;
    case QMetaType::QDateTime:
    case QMetaType::QDate: return AdoType::DBTimeStamp;
    case QMetaType::QByteArray: return AdoType::LongVarBinary;
    default: return AdoType::VarChar;
    }
}

// A stored value made to look as SQL Server returns a column of that type
// and size (catalogue type names; empty when unknown).
QVariant adointerno::normaliseAs(const QVariant& v, const QString& t, int size)
{
    if (t.isEmpty() || v.isNull())
        return v;
    if (t == QLatin1String("char") || t == QLatin1String("nchar")) {
        QString s = v.toString();
        if (size > 0 && s.size() < size)
            s = s.leftJustified(size, QLatin1Char(' '));
        return s;
    }
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney")) {
        bool ok = false;
        const Currency c = Currency::fromVariant(v, &ok);
        return ok ? QVariant(c.toDouble()) : QVariant(std::nearbyint(v.toDouble() * 10000.0) / 10000.0);
    }
    if (t == QLatin1String("bit")) {
        if (v.typeId() == QMetaType::Bool)
            return v;
        const QString s = v.toString().trimmed();
        return QVariant(s != QLatin1String("0") && !s.isEmpty() && s.compare(QLatin1String("false"), Qt::CaseInsensitive) != 0);
    }
    if (t == QLatin1String("int") || t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return v.typeId() == QMetaType::Int ? v : QVariant(v.toInt());
    if (t == QLatin1String("bigint"))
        return QVariant(v.toLongLong());
    if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("numeric")
        || t == QLatin1String("decimal"))
        return QVariant(v.toDouble());
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("date")) {
        if (v.typeId() == QMetaType::QDateTime)
            return v;
        if (v.typeId() == QMetaType::QDate)
            return QDateTime(v.toDate(), QTime(0, 0));
        const QDateTime d = parseStoredDate(v.toString());
        return d.isValid() ? QVariant(d) : v;
    }
    return v;
}

QVariant adointerno::normalise(const QVariant& v, const SchemaCatalog::Column* c)
{
    return c ? normaliseAs(v, c->type, c->size) : v;
}

quint8 adointerno::valueKind(const SchemaCatalog::Column* c)
{
    if (!c)
        return AsStored;
    const QString& t = c->type;
    if (t == QLatin1String("char") || t == QLatin1String("nchar"))
        return PaddedChar;
    if (t == QLatin1String("money") || t == QLatin1String("smallmoney"))
        return Money;
    if (t == QLatin1String("bit"))
        return Bit;
    if (t == QLatin1String("int") || t == QLatin1String("smallint") || t == QLatin1String("tinyint"))
        return Int;
    if (t == QLatin1String("bigint"))
        return BigInt;
    if (t == QLatin1String("float") || t == QLatin1String("real") || t == QLatin1String("numeric")
        || t == QLatin1String("decimal"))
        return Real;
    if (t == QLatin1String("datetime") || t == QLatin1String("smalldatetime") || t == QLatin1String("date"))
        return DateTime;
    return AsStored;
}

// A money value as the exact amount in ten-thousandths; none for null or a
// value that is no amount.  Decimal text (PostgreSQL's and SQL Server's
// numeric, read at full precision) is taken digit by digit.
std::optional<qint64> adointerno::montoExacto(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return std::nullopt;
    try {
        bool ok = false;
        const Currency c = Currency::fromVariant(v, &ok);
        if (ok)
            return c.raw();
    } catch (const std::exception&) {
    }
    return std::nullopt;
}

// The amount of a double the embedded engine stored for a money column:
// the four-decimal value it was written from (exact below 2^51
// ten-thousandths, about 2 * 10^11).
std::optional<qint64> adointerno::montoDeDouble(double d)
{
    if (std::isfinite(d) && std::fabs(d) < 2.0e11)
        return qint64(std::llround(d * 10000.0));
    return montoExacto(QVariant(d));
}

namespace {

// The amount of a plain decimal text, the form the server sends for a money
// column ("-1234.5678": a sign, at most 14 whole digits, a point and at
// most four decimals), read straight from its bytes; none for any other
// form, which the general reading takes.
std::optional<qint64> montoDecimal(const char* p, int len)
{
    int i = 0;
    const bool negativo = len > 0 && p[0] == '-';
    if (negativo)
        ++i;
    qint64 entero = 0;
    int digitos = 0;
    for (; i < len && p[i] >= '0' && p[i] <= '9'; ++i) {
        if (++digitos > 14)
            return std::nullopt;
        entero = entero * 10 + (p[i] - '0');
    }
    if (digitos == 0)
        return std::nullopt;
    qint64 fraccion = 0;
    int decimales = 0;
    if (i < len && p[i] == '.') {
        for (++i; i < len && p[i] >= '0' && p[i] <= '9'; ++i) {
            if (++decimales > 4)
                return std::nullopt;
            fraccion = fraccion * 10 + (p[i] - '0');
        }
        if (decimales == 0)
            return std::nullopt;
    }
    if (i != len)
        return std::nullopt;
    for (int k = decimales; k < 4; ++k)
        fraccion *= 10;
    const qint64 v = entero * Currency::Scale + fraccion;
    return negativo ? -v : v;
}

}  // namespace

// The exact amounts of one row's money columns, worked out the first time
// the row is read and kept by its money slot.
void adointerno::montosDeFila(std::vector<std::optional<qint64>>& exactos, int fila, const AdoRecordset::Forma& f,
                              const std::vector<AdoRecordset::Celda>& crudas, const QByteArray& bytes)
{
    const size_t m = size_t(f.monedas), n = f.ranura.size();
    if (m == 0 || fila < 0 || exactos.size() >= (size_t(fila) + 1) * m || crudas.size() < (size_t(fila) + 1) * n)
        return;
    exactos.resize((size_t(fila) + 1) * m);
    for (size_t i = 0; i < n; ++i)
        if (const int slot = f.ranura[i]; slot >= 0)
            exactos[size_t(fila) * m + size_t(slot)] = montoCrudo(crudas[size_t(fila) * n + i], bytes);
}

// The exact amount of a money value kept as the engine gave it.
std::optional<qint64> adointerno::montoCrudo(const AdoRecordset::Celda& x, const QByteArray& bytes)
{
    switch (x.tipo) {
    case AdoRecordset::Celda::Nulo: return std::nullopt;
    case AdoRecordset::Celda::Entero: {
        // the whole units an amount can hold, worked out once
        static const qint64 mayor = Currency::fromRaw(INT64_MAX).toInt64();
        static const qint64 menor = Currency::fromRaw(INT64_MIN).toInt64();
        if (x.n > mayor || x.n < menor)
            return std::nullopt;
        return x.n * Currency::Scale;
    }
    case AdoRecordset::Celda::Real: {
        double d;
        std::memcpy(&d, &x.n, sizeof d);
        return montoDeDouble(d);
    }
    default: {
        const char* p = bytes.constData() + x.n;
        if (const std::optional<qint64> m = montoDecimal(p, x.len))
            return m;
        return montoExacto(QVariant(QString::fromUtf8(p, x.len).trimmed()));
    }
    }
}
