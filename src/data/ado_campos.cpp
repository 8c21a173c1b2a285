// A recordset's fields and edits: values and amounts read, AddNew, Update and Delete written to the table.
#include "data/ado.h"
#include "data/ado_interno.h"
#include "platform/utilidades.h"

using adointerno::montoExacto;

namespace {

// Edits are buffered for one row and then sent as a single parameterised INSERT or UPDATE, while
// Delete sends its statement at once. setValue and AppendChunk copy the current row into editRow_
// and flag changed columns in dirty_; AddNew starts that buffer with nulls, and Update writes the
// flagged columns and ends in CancelUpdate, which discards it. rows_, crudas_ and exactos_ are
// addressed by row position, so adding or deleting a row has to change them together.
// plainIdentifier screens names put into the SQL text, since a ? can stand for a value but not for
// a name.
bool plainIdentifier(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (!(c.isLetterOrNumber() || c == QLatin1Char('_')))
            return false;
    return true;
}

}  // namespace

// ================================================================ fields

QVariant AdoField::Value() const
{
    return rs_->cell(index_);
}

QVariant AdoField::ValorDePaso() const
{
    return rs_->valorDePaso(index_);
}

// Starts an edit on the first change only. After AddNew or an earlier change the mode is already
// set, so the buffer and its flags are kept.
void AdoField::empiezaEdicion()
{
    if (rs_->editMode_ == AdoRecordset::adEditNone) {
        rs_->requireRow();
        rs_->editRow_ = rs_->fila(rs_->pos_);
        rs_->dirty_.assign(rs_->fields_.size(), false);
        rs_->editMode_ = AdoRecordset::adEditInProgress;
    }
}

void AdoField::setValue(const QVariant& v)
{
    empiezaEdicion();
    // The bounds-checked at() throws on a bad index before the flag below is touched.
    rs_->editRow_.at(index_) = v;
    rs_->dirty_[index_] = true;
}

// Chunks accumulate within one edit: over a stored "abc", "de" gives "de" and a following "fg"
// gives "defg". A value assigned earlier in the same edit counts as the first chunk, so it is
// extended.
void AdoField::AppendChunk(const QVariant& data)
{
    empiezaEdicion();
    QVariant& v = rs_->editRow_.at(index_);
    const bool bytes = data.typeId() == QMetaType::QByteArray;
    if (!rs_->dirty_[index_] || v.isNull()) {
        // the first chunk of this edit replaces what the field held
        v = bytes ? QVariant(data.toByteArray()) : QVariant(data.toString());
    } else if (bytes) {
        v = QVariant(v.toByteArray() + data.toByteArray());
    } else {
        v = QVariant(v.toString() + data.toString());
    }
    rs_->dirty_[index_] = true;
}

// Reads the stored row and not editRow_, so a pending change does not show here. With no current
// row the result is an invalid QVariant.
QVariant AdoField::OriginalValue() const
{
    if (rs_->pos_ >= 0 && rs_->pos_ < int(rs_->rows_.size()))
        return rs_->celda(rs_->pos_, index_);
    return {};
}

// Takes the amount from the edit buffer during AddNew or when this column was changed. Otherwise
// it comes from the exact amounts if the column has a slot there, and from the cell's value if
// not.
Currency AdoField::Moneda(bool* esNulo) const
{
    AdoRecordset& r = *rs_;
    auto desde = [&](const QVariant& v) {
        if (esNulo)
            *esNulo = !v.isValid() || v.isNull();
        return Utilidades::ValorACur(v);
    };
    if (r.editMode_ == AdoRecordset::adEditAdd || (r.editMode_ != AdoRecordset::adEditNone && r.dirty_[index_]))
        return desde(r.editRow_.at(index_));
    r.requireRow();
    // -1 marks a column without a slot among the exact amounts.
    const int slot = r.forma_ && index_ < int(r.forma_->ranura.size()) ? r.forma_->ranura[size_t(index_)] : -1;
    if (slot >= 0) {
        // Must run before the read below, which indexes exactos_ unchecked.
        adointerno::montosDeFila(r.exactos_, r.pos_, *r.forma_, r.crudas_, r.bytes_);
        // Amounts lie row after row, monedas to each: with 2 per row, row 3 and slot 1 give entry
        // 7.
        const auto& m = r.exactos_[size_t(r.pos_) * size_t(r.forma_->monedas) + size_t(slot)];
        if (esNulo)
            *esNulo = !m;
        return m ? Currency::fromRaw(*m) : Currency();
    }
    return desde(r.celda(r.pos_, index_));
}

// ================================================================ edits

void AdoRecordset::AddNew()
{
    // Has to come first, as the test below looks at baseTable_.
    findBaseTable();
    if (!open_ || LockType <= 1 || baseTable_.isEmpty())
        throw AdoException(AdoErr::NotAllowedContext,
                           QStringLiteral("El recordset no admite actualizaciones."));
    // An edit still pending is dropped unwritten. pos_ stays where it was until Update appends the
    // row.
    editMode_ = adEditAdd;
    editRow_.assign(fields_.size(), QVariant());
    dirty_.assign(fields_.size(), false);
}

void AdoRecordset::CancelUpdate()
{
    editMode_ = adEditNone;
    editRow_.clear();
    dirty_.assign(fields_.size(), false);
}

// The statement runs before anything in memory changes, so an exception from it leaves the rows
// and the pending edit as they were.
void AdoRecordset::Update()
{
    if (editMode_ == adEditNone)
        return;
    findBaseTable();
    if (!cn_ || !plainIdentifier(baseTable_))
        throw AdoException(AdoErr::NotAllowedContext, QStringLiteral("El recordset no admite actualizaciones."));
    SqlStatement st;
    QStringList cols;
    // Only flagged columns are named, and their values are bound in the same order. For an UPDATE
    // the WHERE values must follow them in st.params, matching the order of the ? marks.
    for (int i = 0; i < int(fields_.size()); ++i)
        if (dirty_[i]) {
            if (!plainIdentifier(campo(i).Name))
                throw AdoException(AdoErr::NotAllowedContext,
                                   QStringLiteral("Nombre de columna no valido: %1").arg(campo(i).Name));
            cols << campo(i).Name;
            st.params << editRow_[i];
        }
    if (editMode_ == adEditAdd) {
        QStringList marks;
        for (int i = 0; i < cols.size(); ++i)
            marks << QStringLiteral("?");
        // An added row with no field set still needs an INSERT, and an empty column list would not
        // do.
        st.text = cols.isEmpty()
            ? QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(baseTable_)
            : QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(baseTable_, cols.join(QLatin1Char(',')), marks.join(QLatin1Char(',')));
    } else {
        // Nothing was changed, so the edit ends without a statement.
        if (cols.isEmpty()) {
            CancelUpdate();
            return;
        }
        QStringList sets;
        for (const auto& c : cols)
            sets << c + QStringLiteral(" = ?");
        QStringList where;
        // The row as it was before the edit identifies the record. Changing key K from 5 to 7
        // gives SET K = ? WHERE K = ? with 7 and then 5.
        const std::vector<QVariant>& orig = fila(pos_);
        QStringList keys = keyColumns_;
        // Without known key columns, every field takes part in the match.
        if (keys.isEmpty())
            for (int i = 0; i < fieldCount(); ++i)
                keys << campo(i).Name;
        for (const auto& k : keys) {
            const AdoField* f = findField(k);
            if (!f)
                throw AdoException(AdoErr::NotAllowedContext,
                                   QStringLiteral("Falta la columna clave %1 en el recordset.").arg(k));
            const QVariant& v = orig[f->index_];
            // In SQL a comparison with NULL is never true, so a null needs IS NULL, and it binds
            // no parameter.
            if (v.isNull()) {
                where << f->Name + QStringLiteral(" IS NULL");
            } else {
                where << f->Name + QStringLiteral(" = ?");
                QVariant bound = v;
                if (bound.typeId() == QMetaType::QString)
                    bound = bound.toString();
                st.params << bound;
            }
        }
        st.text = QStringLiteral("UPDATE %1 SET %2 WHERE %3").arg(baseTable_, sets.join(QLatin1Char(',')), where.join(QStringLiteral(" AND ")));
    }
    cn_->errors_.clear();
    cn_->runStatements({st}, nullptr, nullptr);
    // The amounts of the money columns follow what was written.
    // (a row stepped to a reader gets the amounts it was left without)
    if (forma_ && !rows_.empty())
        adointerno::montosDeFila(exactos_, int(rows_.size()) - 1, *forma_, crudas_, bytes_);
    // Zero without forma_, which makes the resize below add nothing.
    const size_t m = forma_ ? size_t(forma_->monedas) : 0;
    if (editMode_ == adEditAdd) {
        rows_.push_back(editRow_);
        pos_ = int(rows_.size()) - 1;
        // crudas_ is either empty or holds fields_.size() entries per row; the new row gets blank
        // ones to keep later offsets right.
        if (!crudas_.empty())
            crudas_.resize(crudas_.size() + fields_.size());
        exactos_.resize(exactos_.size() + m);
    }
    rows_[pos_] = editRow_;
    // An edit recomputes just the flagged amounts and leaves the others as they were; an added row
    // has all its slots set.
    for (size_t i = 0; forma_ && i < fields_.size(); ++i)
        if (forma_->ranura[i] >= 0 && (editMode_ == adEditAdd || dirty_[i]))
            exactos_[size_t(pos_) * m + size_t(forma_->ranura[i])] = montoExacto(editRow_[i]);
    // Comes last because the loop above still needs editMode_, dirty_ and editRow_.
    CancelUpdate();
}

// Finds the record by its key columns, or by every field when none are known, using the stored
// values. The row leaves memory only after the statement has run.
void AdoRecordset::Delete()
{
    requireRow();
    findBaseTable();
    if (!cn_ || LockType <= 1 || !plainIdentifier(baseTable_))
        throw AdoException(AdoErr::NotAllowedContext, QStringLiteral("El recordset no admite actualizaciones."));
    SqlStatement st;
    QStringList keys = keyColumns_;
    if (keys.isEmpty())
        for (int i = 0; i < fieldCount(); ++i)
            keys << campo(i).Name;
    QStringList where;
    for (const auto& k : keys) {
        const AdoField* f = findField(k);
        if (!f)
            throw AdoException(AdoErr::NotAllowedContext, QStringLiteral("Falta la columna clave %1.").arg(k));
        const QVariant& v = celda(pos_, f->index_);
        if (v.isNull()) {
            where << f->Name + QStringLiteral(" IS NULL");
        } else {
            where << f->Name + QStringLiteral(" = ?");
            st.params << v;
        }
    }
    st.text = QStringLiteral("DELETE FROM %1 WHERE %2").arg(baseTable_, where.join(QStringLiteral(" AND ")));
    cn_->errors_.clear();
    cn_->runStatements({st}, nullptr, nullptr);
    // Done before the erase, while row positions still agree across the three containers.
    if (forma_)
        adointerno::montosDeFila(exactos_, int(rows_.size()) - 1, *forma_, crudas_, bytes_);
    rows_.erase(rows_.begin() + pos_);
    if (!crudas_.empty()) {
        // With 4 fields, deleting row 2 removes entries 8 to 11.
        const auto desde = crudas_.begin() + ptrdiff_t(size_t(pos_) * fields_.size());
        crudas_.erase(desde, desde + ptrdiff_t(fields_.size()));
    }
    // The same cut in the amounts, with monedas entries per row; without it, later rows would show
    // their neighbour's amounts.
    if (forma_ && forma_->monedas > 0) {
        const size_t m = size_t(forma_->monedas);
        const auto desde = exactos_.begin() + ptrdiff_t(size_t(pos_) * m);
        exactos_.erase(desde, desde + ptrdiff_t(m));
    }
}
