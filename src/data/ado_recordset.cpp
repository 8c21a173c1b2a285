// The recordset: a statement's result read into rows, its field list worked out once per statement, values made when read.
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSqlResult>
#include <algorithm>
#include <climits>
#include <cstring>
#include <libpq-fe.h>

#include "data/ado.h"
#include "data/ado_interno.h"
#include "data/schemacatalog.h"
#include "data/sqltokenizer.h"

using adointerno::adoTypeFor;
using adointerno::montoExacto;
using adointerno::normalise;
using adointerno::valorCrudo;
using adointerno::valorServidor;
using adointerno::valueKind;
using enum adointerno::ValueKind;

// ================================================================ recordset

namespace {

// Tables named after FROM and JOIN ([owner.]name, either part quoted or in
// brackets; the owner is dropped), read with the tokenizer so that words
// inside literals and comments are not taken for them.  Kept per text.
QStringList fromTables(const QString& sql)
{
    // (one per thread: connections of other threads read it too)
    thread_local QHash<QString, QStringList> memo;
    const auto hit = memo.constFind(sql);
    if (hit != memo.constEnd())
        return *hit;
    QStringList out;
    const QStringView src(sql);
    const sqltok::Tokens toks = sqltok::tokenize(src);
    const int n = int(toks.size());
    for (int i = 0; i < n; ++i) {
        if (toks[i].kind != sqltok::Kind::Word
            || !(sqltok::isWord(toks[i], src, QLatin1StringView("FROM"))
                 || sqltok::isWord(toks[i], src, QLatin1StringView("JOIN"))))
            continue;
        QString name;
        int j = sqltok::nextSig(toks, i, n);
        while (j >= 0) {
            const sqltok::Kind k = toks[j].kind;
            if (k == sqltok::Kind::Word || k == sqltok::Kind::Quoted)
                name = sqltok::nameValue(toks[j], src);
            else if (k == sqltok::Kind::Variable)
                name = toks[j].text(src).toString();
            else
                break;
            const int d = sqltok::nextSig(toks, j, n);
            if (d < 0 || toks[d].kind != sqltok::Kind::Dot)
                break;
            j = sqltok::nextSig(toks, d, n);
        }
        if (!name.isEmpty())
            out << name;
    }
    if (memo.size() >= 512)
        memo.clear();
    memo.insert(sql, out);
    return out;
}

// The one table a statement reads, with its key, for editing.
void baseTableOf(const QString& sql, const SchemaCatalog& cat, QString* table, QStringList* keys)
{
    table->clear();
    keys->clear();
    const QStringList tables = fromTables(sql);
    if (tables.size() != 1)
        return;
    *table = tables.front();
    if (const auto* t = cat.table(*table))
        *keys = t->primaryKey;
}

}  // namespace

namespace {

struct QtRows final : AdoRecordset::RowSource {
    QSqlQuery& q;
    mutable std::optional<QSqlRecord> rec_;
    // The server engine's rows are kept as the text it sent, each value
    // made when first read: a look-up that reads one field of a wide row
    // makes one value.
    bool servidor;
    explicit QtRows(QSqlQuery& query)
        : q(query), servidor(qstrcmp(query.result()->handle().typeName(), "pg_result*") == 0)
    {
    }
    bool deferred() const override { return servidor; }
    bool textoServidor() const override { return servidor; }
    const QSqlRecord& rec() const
    {
        if (!rec_)
            rec_ = q.record();
        return *rec_;
    }
    int count() const override { return rec().count(); }
    // The names and the server's types: one statement shape may give a
    // literal column another type with another value (1 against 12345678901).
    bool sameColumns(const std::vector<AdoField>& fields, const std::vector<QByteArray>& raw) const override
    {
        const QSqlRecord& r = rec();
        for (int i = 0; i < r.count(); ++i)
            if (fields[size_t(i)].Name != r.fieldName(i) || size_t(i) >= raw.size()
                || raw[size_t(i)] != QByteArray::number(r.field(i).metaType().id()))
                return false;
        return true;
    }
    int declaredKind(int i) const override
    {
        if (!servidor)
            return 0;
        const QVariant h = q.result()->handle();
        const PGresult* r = h.isValid() ? *static_cast<const PGresult* const*>(h.constData()) : nullptr;
        if (!r || i >= PQnfields(r) || !PQftable(r, i))
            return 0;
        return adointerno::clasePg(PQftype(r, i));
    }
    void column(int i, QString* name, QString* table, QMetaType* type, int* length, QByteArray* raw) const override
    {
        const QSqlField f = rec().field(i);
        *name = f.name();
        *table = f.tableName();
        *type = f.metaType();
        *length = f.length();
        if (raw)
            *raw = QByteArray::number(f.metaType().id());
    }
    bool next(std::vector<QVariant>& row, std::vector<AdoRecordset::Celda>& crudas, QByteArray& bytes,
              std::optional<qint64>* montos, const AdoRecordset::Forma& f) override
    {
        if (!q.next())
            return false;
        const int n = int(f.fields.size());
        if (servidor) {
            const QVariant h = q.result()->handle();
            const PGresult* r = *static_cast<const PGresult* const*>(h.constData());
            // one row a result (single-row mode), or the whole result
            const int fila = PQntuples(r) == 1 ? 0 : q.at();
            row.clear();   // the row's values are made when first read
            adointerno::leeFilaPg(r, fila, crudas, bytes, montos, f);
            return true;
        }
        if (decimal.empty()) {
            // numeric values come as decimal text (the exact amounts)
            static const QByteArray doble = QByteArray::number(QMetaType::Double);
            decimal.resize(size_t(n));
            for (int i = 0; i < n; ++i)
                decimal[size_t(i)] = size_t(i) < f.rawNames.size() && f.rawNames[size_t(i)] == doble;
        }
        row.clear();
        row.reserve(size_t(n));
        for (int i = 0; i < n; ++i) {
            QVariant v = q.value(i);
            if (f.ranura[size_t(i)] >= 0) {
                const auto m = montoExacto(v);
                montos[f.ranura[size_t(i)]] = m;
                row.push_back(m ? QVariant(Currency::fromRaw(*m).toDouble()) : normalise(v, f.cols[size_t(i)]));
                continue;
            }
            if (decimal[size_t(i)] && v.typeId() == QMetaType::QString)
                v = v.isNull() ? QVariant(QMetaType::fromType<double>()) : QVariant(v.toDouble());
            row.push_back(normalise(v, f.cols[size_t(i)]));
        }
        return true;
    }
    std::vector<bool> decimal;
};

}  // namespace

namespace {

// The field lists of closed answers, kept for the next answers of the same
// thread: a look-up answers with a hundred fields, and making and freeing
// that list was a good part of a short look-up's own time.
std::vector<std::vector<AdoField>>& camposLibres()
{
    thread_local std::vector<std::vector<AdoField>> libres;
    return libres;
}

std::vector<AdoField> tomaCampos()
{
    auto& libres = camposLibres();
    if (libres.empty())
        return {};
    std::vector<AdoField> v = std::move(libres.back());
    libres.pop_back();
    return v;
}

void devuelveCampos(std::vector<AdoField>& v)
{
    auto& libres = camposLibres();
    if (v.capacity() > 0 && libres.size() < 8) {
        v.clear();
        libres.push_back(std::move(v));
    }
    v = {};
}

}  // namespace

void AdoRecordset::loadFrom(QSqlQuery& q, AdoConnection* cn, const QString& source,
                            const std::vector<int>& monedas, const QString& forma)
{
    QtRows rows(q);
    load(rows, cn, source, monedas, forma);
}

void AdoRecordset::load(RowSource& src, AdoConnection* cn, const QString& source,
                        const std::vector<int>& monedas, const QString& forma)
{
    open_ = false;
    cn_ = cn;
    source_ = source;
    fields_.clear();
    byName_.clear();
    rows_.clear();
    crudas_.clear();
    bytes_.clear();
    exactos_.clear();
    hechos_.clear();
    forma_.reset();
    using Shape = AdoConnection::Prepared::Fields;
    const int n = src.count();
    std::shared_ptr<const Shape> known;
    if (cn) {
        // A statement kept prepared knows its field list without a look-up
        // by its (long) text.
        if (auto r = src.remembered(); r && int(static_cast<const Shape*>(r.get())->fields.size()) == n)
            known = std::static_pointer_cast<const Shape>(std::move(r));
    }
    if (cn && !known) {
        const auto it = cn->prepared_->fields.find(forma.isEmpty() ? source : forma);
        if (it != cn->prepared_->fields.end() && int(it->second->fields.size()) == n
            && (src.knows(it->second.get()) || src.sameColumns(it->second->fields, it->second->rawNames)))
            known = it->second;
    }
    // A field list found by the result's column names alone is checked
    // against what the engine declares: another connection may have
    // changed a column's type since it was made.
    const auto desacuerdo = [&src](const Shape& s, int i) {
        const SchemaCatalog::Column* c = s.cols[size_t(i)];
        const int k = c ? src.declaredKind(i) : 0;
        return (k == 1 && c->isNumeric()) || (k == 2 && c->isText());
    };
    bool catalogoViejo = false;
    if (known && cn && !src.knows(known.get()))
        for (int i = 0; i < n && known; ++i)
            if (desacuerdo(*known, i)) {
                catalogoViejo = true;
                known.reset();
            }
    if (!known) {
        auto shape = std::make_shared<Shape>();
        const SchemaCatalog& cat = cn ? cn->catalog() : SchemaCatalog::builtin();
        const QStringList tables = fromTables(source);
        shape->fields.reserve(size_t(n));
        shape->rawNames.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            QString name, table;
            QMetaType type;
            int length = -1;
            src.column(i, &name, &table, &type, &length, &shape->rawNames[size_t(i)]);
            AdoField af;
            af.Name = name;
            af.index_ = i;
            const SchemaCatalog::Column* col = nullptr;
            if (!table.isEmpty())
                col = cat.column(table, name);
            for (int t = 0; !col && t < tables.size(); ++t) {
                col = cat.column(tables[t], name);
                if (col)
                    af.table = tables[t];
            }
            if (col && af.table.isEmpty())
                af.table = table;
            // money the statement computes (a sum, an amount times a
            // quantity) or a money column under another name
            const bool moneda = std::find(monedas.begin(), monedas.end(), i) != monedas.end()
                             || std::find(monedas.begin(), monedas.end(), i - n) != monedas.end();
            if (moneda && col && !col->isNumeric())
                col = nullptr;
            af.Type = moneda ? int(AdoType::Currency) : adoTypeFor(col, type);
            af.DefinedSize = col ? (col->size > 0 ? col->size : 8) : (length > 0 ? length : 255);
            shape->cols.push_back(col);
            shape->kinds.push_back(moneda ? quint8(Money) : valueKind(col));
            shape->tipos.push_back(col ? col->type : QString());
            shape->tamanos.push_back(col ? col->size : 0);
            shape->ranura.push_back(shape->kinds.back() == Money ? shape->monedas++ : -1);
            shape->qtTipos.push_back(type.id());
            // A name that comes twice answers with its first column (an
            // added "x AS IDUNIDAD" after "*" must not hide the row's own);
            // the later one stays reachable by position.
            const QString clave = af.Name.toUpper();
            if (!shape->byName.contains(clave))
                shape->byName.insert(clave, i);
            shape->fields.push_back(std::move(af));
        }
        // Where the engine disagrees with the catalogue, the engine's type
        // wins (the value as stored) and the catalogue is read again before
        // the next statement (not now: the result is still being read).
        for (int i = 0; cn && i < n; ++i) {
            if (!desacuerdo(*shape, i))
                continue;
            catalogoViejo = true;
            shape->cols[size_t(i)] = nullptr;
            shape->tipos[size_t(i)].clear();
            shape->tamanos[size_t(i)] = 0;
            if (shape->kinds[size_t(i)] != quint8(Money)) {
                shape->kinds[size_t(i)] = quint8(AsStored);
                shape->fields[size_t(i)].Type = adoTypeFor(nullptr, QMetaType(shape->qtTipos[size_t(i)]));
            }
        }
        shape->textoServidor = src.textoServidor();
        baseTableOf(source, cat, &shape->baseTable, &shape->keyColumns);
        if (cn && !catalogoViejo) {
            auto& memo = cn->prepared_->fields;
            if (memo.size() >= size_t(AdoConnection::Prepared::kCapacity))
                memo.clear();
            memo[forma.isEmpty() ? source : forma] = shape;
        }
        known = std::move(shape);
    }
    if (cn && !catalogoViejo)
        src.remember(known);
    if (catalogoViejo)
        cn->catalogStale_ = true;
    const size_t m = size_t(known->monedas);
    // the recordset as it stands with its rows read (none yet when each
    // row goes to the reader as it is stepped)
    const auto abre = [&] {
        // each field is copied from the shape when first asked for
        if (fields_.capacity() < size_t(n))
            fields_ = tomaCampos();
        fields_.assign(size_t(n), AdoField());
        byName_ = known->byName;
        forma_ = known;
        baseTable_ = known->baseTable;
        keyColumns_ = known->keyColumns;
        baseTablePending_ = false;
        open_ = true;
        textosHechos_.clear();
        hechos_.clear();
    };
    // Types guessed from the first row where the catalogue did not know them.
    const auto adivinaTipos = [&] {
        for (int i = 0; i < n; ++i)
            if (!known->cols[size_t(i)] && known->fields[size_t(i)].Type == AdoType::VarChar)
                campo(i).Type = adoTypeFor(nullptr, celda(0, i).metaType());
    };
    if (alPaso_) {
        // Row by row into the reader: the row's cells are read into the
        // same small buffers each time, and nothing of them is kept.
        abre();
        rows_.assign(1, {});
        editMode_ = adEditNone;
        dirty_.assign(size_t(n), false);
        // Each row is read beside the one before and then takes its place:
        // when there is none left, the last is still there for the end.
        std::vector<QVariant> siguiente;
        std::vector<Celda> crudas;
        QByteArray bytes;
        std::vector<std::optional<qint64>> montos;
        // A row's amounts are worked out when the reader asks for one (a
        // report prints a total once, not on every row): till then the
        // row has none (montosDeFila).
        const bool alLeer = m > 0 && src.montosAlLeer();
        long k = 0;
        for (;; ++k) {
            crudas.clear();
            bytes.resize(0);   // (keeps its room)
            if (alLeer)
                montos.clear();
            else
                montos.assign(m, std::nullopt);
            if (!src.next(siguiente, crudas, bytes, alLeer ? nullptr : montos.data(), *known))
                break;
            rows_[0].swap(siguiente);
            crudas_.swap(crudas);
            bytes_.swap(bytes);
            exactos_.swap(montos);
            pos_ = 0;
            if (k == 0)
                adivinaTipos();
            alPaso_(*this, k);
        }
        if (alTerminar_) {
            if (k == 0)
                rows_.clear();
            pos_ = 0;
            alTerminar_(*this, k);
        }
        rows_.clear();
        crudas_.clear();
        bytes_.clear();
        exactos_.clear();
        pos_ = 0;
        return;
    }
    std::vector<std::vector<QVariant>> rows;
    std::vector<QVariant> row;
    std::vector<Celda> crudas;
    QByteArray bytes;
    std::vector<std::optional<qint64>> montos;
    // A source whose values are made when first read leaves every row
    // empty: the rows are counted, and made at once at the end.
    const bool diferida = src.deferred();
    size_t leidas = 0;
    for (;;) {
        montos.resize(montos.size() + m);
        if (!src.next(row, crudas, bytes, montos.data() + (montos.size() - m), *known)) {
            montos.resize(montos.size() - m);
            break;
        }
        if (diferida)
            ++leidas;
        else
            rows.push_back(std::move(row));
    }
    if (diferida)
        rows.resize(leidas);
    abre();
    rows_ = std::move(rows);
    crudas_ = std::move(crudas);
    bytes_ = std::move(bytes);
    exactos_ = std::move(montos);
    if (!rows_.empty())
        adivinaTipos();
    pos_ = 0;
    editMode_ = adEditNone;
    dirty_.assign(size_t(n), false);
}

void AdoRecordset::Open(const QString& tsql, AdoConnection* cn, int cursorType, int lockType, int)
{
    if (open_)
        throw AdoException(AdoErr::NotAllowedOpen,
                           QStringLiteral("No se permite esta operacion si el objeto esta abierto."));
    if (!cn)
        throw AdoException(AdoErr::ObjectClosed, QStringLiteral("La conexion no es valida."));
    CursorType = cursorType;
    LockType = lockType;
    AdoRecordset tmp;
    tmp.alPaso_ = alPaso_;
    tmp.alTerminar_ = alTerminar_;
    cn->Execute(tsql, nullptr, &tmp);   // when it fails the reader stays for the next Open
    alPaso_ = nullptr;
    alTerminar_ = nullptr;
    tmp.alPaso_ = nullptr;
    tmp.alTerminar_ = nullptr;
    if (!tmp.open_) {
        // The statement returned no rows at all (not a SELECT): an empty,
        // closed recordset, as ADO leaves it.
        return;
    }
    *this = std::move(tmp);
    source_ = tsql;
    CursorType = cursorType;
    LockType = lockType;
    for (auto& f : fields_)
        if (f.rs_)
            f.rs_ = this;
    // The table it reads is looked for when an edit needs it: a look-up
    // that only reads does not parse its text again.
    baseTablePending_ = true;
}

void AdoRecordset::Close()
{
    if (!open_)
        throw AdoException(AdoErr::ObjectClosed,
                           QStringLiteral("No se permite esta operacion si el objeto esta cerrado."));
    if (editMode_ != adEditNone)
        throw AdoException(AdoErr::NotAllowedContext,
                           QStringLiteral("La operacion solicitada por la aplicacion no esta permitida en este contexto."));
    open_ = false;
    rows_.clear();
    crudas_.clear();
    bytes_.clear();
    exactos_.clear();
    hechos_.clear();
    forma_.reset();
    devuelveCampos(fields_);
    byName_.clear();
    editRow_.clear();
}

void AdoRecordset::findBaseTable()
{
    if (!baseTablePending_)
        return;
    baseTablePending_ = false;
    baseTableOf(source_, cn_ ? cn_->catalog() : SchemaCatalog::builtin(), &baseTable_, &keyColumns_);
}

void AdoRecordset::requireRow() const
{
    if (!open_ || rows_.empty() || pos_ < 0 || pos_ >= int(rows_.size()))
        throw AdoException(AdoErr::EofOrBof,
                           QStringLiteral("BOF o EOF es True, o el actual registro se elimino."));
}

QVariant& AdoRecordset::cell(int index)
{
    if (editMode_ != adEditNone)
        return editRow_.at(index);
    requireRow();
    return celda(pos_, index);
}

QVariant& AdoRecordset::celda(int row, int index)
{
    std::vector<QVariant>& valores = rows_[size_t(row)];
    // A row read raw has no values until one of them is asked for: a large
    // answer costs one allocation per row only where it is read.
    if (valores.empty() && !crudas_.empty())
        valores.resize(fields_.size());
    QVariant& v = valores.at(size_t(index));
    if (!crudas_.empty()) {
        Celda& x = crudas_[size_t(row) * fields_.size() + size_t(index)];
        if (!x.hecha) {
            v = hazValor(row, index, x);
            x.hecha = true;
        }
    }
    return v;
}

QString AdoRecordset::textoDePaso(int index, bool* hecho)
{
    *hecho = false;
    if (editMode_ != adEditNone || crudas_.empty())
        return {};
    requireRow();
    const size_t i = size_t(index);
    const Celda& x = crudas_[size_t(pos_) * fields_.size() + i];
    if (x.hecha)
        return {};
    if (x.tipo == Celda::Nulo) {
        *hecho = true;
        return {};
    }
    const quint8 kind = forma_->kinds[i];
    using adointerno::AsStored;
    using adointerno::PaddedChar;
    if (x.tipo != Celda::Texto || forma_->ranura[i] >= 0 || (kind != AsStored && kind != PaddedChar))
        return {};
    // the server engine's text of a text column (of any other column its
    // value is made from the text)
    if (forma_->textoServidor && forma_->qtTipos[i] != QMetaType::QString)
        return {};
    if (textosHechos_.size() != fields_.size())
        textosHechos_.assign(fields_.size(), TextoHecho{Celda{0, 0, Celda::Nulo, false}, QString(), false});
    TextoHecho& h = textosHechos_[i];
    *hecho = true;
    const char* const b = bytes_.constData() + x.n;
    // A column whose text has changed from row to row for a while (a
    // description, a number) is not compared nor kept for the next rows:
    // it is looked at again after a stretch of them.
    constexpr int kCambios = 8, kTramo = 64;
    const bool mirar = h.salteadas == 0;
    if (!mirar)
        --h.salteadas;
    // (compared with the text itself: a row read on its own reuses the
    // buffer the last one's bytes were in; the loops run to the end, which
    // lets the compiler take many letters at a time)
    if (mirar && h.x.tipo == Celda::Texto && h.x.len == x.len && h.ascii) {
        const char16_t* const t = reinterpret_cast<const char16_t*>(h.s.constData());
        unsigned diferencia = 0;
        for (int k = 0; k < x.len; ++k)
            diferencia |= unsigned(t[k] ^ char16_t(uchar(b[k])));
        if (diferencia == 0) {
            h.cambios = 0;
            return h.s;
        }
    }
    const int tamano = forma_->tamanos[i];
    const int largo = kind == PaddedChar && tamano > x.len ? tamano : x.len;
    // an ASCII text and its padding made at once, in its final size
    QString s(largo, Qt::Uninitialized);
    char16_t* const d = reinterpret_cast<char16_t*>(s.data());
    unsigned altos = 0;
    for (int k = 0; k < x.len; ++k) {
        const uchar c = uchar(b[k]);
        altos |= c;
        d[k] = char16_t(c);
    }
    const bool ascii = altos < 0x80;
    if (ascii) {
        std::fill(d + x.len, d + largo, u' ');
    } else {
        s = QString::fromUtf8(b, x.len);
        if (kind == PaddedChar && tamano > 0 && s.size() < tamano)
            s = s.leftJustified(tamano, QLatin1Char(' '));
    }
    if (!mirar)
        return s;
    if (++h.cambios >= kCambios) {
        h.cambios = 0;
        h.salteadas = kTramo;
        h.x.tipo = Celda::Nulo;
        h.s.clear();
        return s;
    }
    h.x = x;
    h.s = s;
    h.ascii = ascii;
    return s;
}

QVariant AdoRecordset::valorDePaso(int index)
{
    if (editMode_ != adEditNone || crudas_.empty())
        return cell(index);
    requireRow();
    const Celda& x = crudas_[size_t(pos_) * fields_.size() + size_t(index)];
    if (x.hecha)
        return celda(pos_, index);
    return hazValor(pos_, index, x);
}

qint64 AdoRecordset::enteroDePaso(int index, bool* esNulo)
{
    if (editMode_ == adEditNone && !crudas_.empty()) {
        requireRow();
        const size_t i = size_t(index);
        const Celda& x = crudas_[size_t(pos_) * fields_.size() + i];
        const quint8 kind = forma_->kinds[i];
        const bool entero = kind == adointerno::Int || kind == adointerno::BigInt || kind == adointerno::AsStored;
        // a whole number the engine gave as one, made as valorCrudo makes it
        if (!forma_->textoServidor && !x.hecha && x.tipo == Celda::Entero && forma_->ranura[i] < 0 && entero) {
            if (esNulo)
                *esNulo = false;
            return kind == adointerno::Int ? qint64(int(x.n)) : x.n;
        }
        // the server engine's text of an integer column, read from its
        // digits: the value valorServidor makes, for any number an int holds
        const int qt = forma_->textoServidor ? forma_->qtTipos[i] : 0;
        if (!x.hecha && x.tipo == Celda::Texto && forma_->ranura[i] < 0 && entero
            && (qt == QMetaType::Int || qt == QMetaType::LongLong) && x.len > 0 && x.len <= 11) {
            const char* p = bytes_.constData() + x.n;
            const bool negativo = p[0] == '-';
            qint64 v = 0;
            int k = negativo ? 1 : 0;
            bool ok = k < x.len;
            for (; ok && k < x.len; ++k) {
                ok = p[k] >= '0' && p[k] <= '9';
                v = v * 10 + (p[k] - '0');
            }
            if (negativo)
                v = -v;
            if (ok && v >= INT_MIN && v <= INT_MAX) {
                if (esNulo)
                    *esNulo = false;
                return v;
            }
        }
    }
    const QVariant v = valorDePaso(index);
    if (esNulo)
        *esNulo = v.isNull();
    return v.toLongLong();
}

QVariant AdoRecordset::hazValor(int row, int index, const Celda& x)
{
    const size_t i = size_t(index);
    const int slot = forma_->ranura[i];
    // A text the same as the last one made in its column (a group, a unit,
    // a supplier repeated down a page) is that value again: the value is
    // made from the cell's bytes alone.
    const bool texto = (x.tipo == Celda::Texto || x.tipo == Celda::Bytes) && slot < 0 && rows_.size() > 1;
    if (texto) {
        if (hechos_.size() != fields_.size())
            hechos_.assign(fields_.size(), Hecho{Celda{0, 0, Celda::Nulo, false}, QVariant()});
        const Hecho& h = hechos_[i];
        if (h.x.tipo == x.tipo && h.x.len == x.len
            && std::memcmp(bytes_.constData() + h.x.n, bytes_.constData() + x.n, size_t(x.len)) == 0)
            return h.v;
    }
    QVariant v;
    if (forma_->textoServidor) {
        if (slot >= 0)
            adointerno::montosDeFila(exactos_, row, *forma_, crudas_, bytes_);
        const std::optional<qint64>* monto =
            slot >= 0 ? &exactos_[size_t(row) * size_t(forma_->monedas) + size_t(slot)] : nullptr;
        v = valorServidor(x, bytes_, forma_->qtTipos[i], forma_->tipos[i], forma_->tamanos[i], monto);
    } else {
        v = valorCrudo(x, bytes_, forma_->kinds[i], forma_->tipos[i], forma_->tamanos[i]);
    }
    if (texto) {
        hechos_[i].x = x;
        hechos_[i].v = v;
    }
    return v;
}

std::vector<QVariant>& AdoRecordset::fila(int row)
{
    if (!crudas_.empty())
        for (int i = 0; i < int(fields_.size()); ++i)
            celda(row, i);
    return rows_[size_t(row)];
}

void AdoRecordset::MoveFirst() { pos_ = 0; }
void AdoRecordset::MoveLast() { pos_ = rows_.empty() ? 0 : int(rows_.size()) - 1; }
void AdoRecordset::MoveNext()
{
    if (EOF_())
        throw AdoException(AdoErr::EofOrBof, QStringLiteral("BOF o EOF es True, o el actual registro se elimino."));
    ++pos_;
}
void AdoRecordset::MovePrevious()
{
    if (BOF())
        throw AdoException(AdoErr::EofOrBof, QStringLiteral("BOF o EOF es True, o el actual registro se elimino."));
    --pos_;
}
void AdoRecordset::setAbsolutePosition(long p) { pos_ = int(p) - 1; }

AdoField& AdoRecordset::Fields(int index)
{
    if (index < 0 || index >= int(fields_.size()))
        throw AdoException(AdoErr::ItemNotFound,
                           QStringLiteral("No se encontro el elemento en la coleccion que corresponde con el nombre o el ordinal pedido."));
    return campo(index);
}

AdoField& AdoRecordset::campo(int index)
{
    AdoField& f = fields_[size_t(index)];
    if (!f.rs_) {
        if (forma_)
            f = forma_->fields[size_t(index)];
        f.index_ = index;
    }
    // A copied recordset carries its fields along: they read this one.
    f.rs_ = this;
    return f;
}

AdoField* AdoRecordset::findField(const QString& name)
{
    // A field read by name once per row must not allocate its key: a plain
    // name is upper-cased into a buffer of this thread that is used again.
    const QStringView v = QStringView(name).trimmed();
    thread_local QString clave;
    clave.resize(v.size());
    QChar* d = clave.data();
    for (qsizetype k = 0; k < v.size(); ++k) {
        const char16_t c = v[k].unicode();
        if (c >= 0x80) {
            const auto it = byName_.constFind(v.toString().toUpper());
            return it == byName_.constEnd() ? nullptr : &campo(*it);
        }
        d[k] = QChar(c >= u'a' && c <= u'z' ? char16_t(c - (u'a' - u'A')) : c);
    }
    const auto it = byName_.constFind(clave);
    return it == byName_.constEnd() ? nullptr : &campo(*it);
}

AdoField& AdoRecordset::Fields(const QString& name)
{
    if (AdoField* f = findField(name))
        return *f;
    throw AdoException(AdoErr::ItemNotFound,
                       QStringLiteral("No se encontro el elemento en la coleccion que corresponde con el nombre o el ordinal pedido: %1").arg(name));
}
