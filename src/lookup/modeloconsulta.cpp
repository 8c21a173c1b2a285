/*
 * Serves a table view from a recordset, or from a plain list of texts, and reads each recordset
 * cell only when it is first asked for. Rows are numbered in two ways: as shown, and by source
 * row; orden_ maps the first to the second, and sort() rearranges nothing else. Marks, cached
 * texts, colours and written-over texts are kept by source row, so they follow their record
 * through a sort. carga and cargaTextos replace the whole content. Cell and colour reads move the
 * cursor of rs_, so none may count on where another left it.
 */
#include "lookup/modeloconsulta.h"

#include <QBrush>
#include <algorithm>

ModeloConsulta::ModeloConsulta(QObject* parent) : QAbstractTableModel(parent) {}

// Lets go of the recordset, callbacks and caches. An already empty model returns early, which
// spares the attached views a reset.
void ModeloConsulta::clear()
{
    if (titulos_.isEmpty() && orden_.empty() && !conRecordset_ && !marcable_)
        return;   // empty already: the list has nothing to forget
    beginResetModel();
    rs_ = AdoRecordset();
    conRecordset_ = false;
    titulos_.clear();
    textos_.clear();
    filas_.clear();
    orden_.clear();
    texto_ = {};
    color_ = {};
    marcas_.clear();
    cache_.clear();
    hecha_.clear();
    colores_.clear();
    colorHecho_.clear();
    escritos_.clear();
    marcable_ = false;
    endResetModel();
}

// `filas` lists the zero-based record positions to show, in their first display order. No cell is
// read here, and marcable_ keeps its value.
void ModeloConsulta::carga(AdoRecordset rs, const QStringList& titulos, std::vector<int> filas, Texto texto,
                           Color color, const QFont& fuenteColor)
{
    beginResetModel();
    rs_ = std::move(rs);
    conRecordset_ = true;
    titulos_ = titulos;
    textos_.clear();
    filas_ = std::move(filas);
    // The count comes from the member, because the parameter has just been moved from.
    const size_t n = filas_.size();
    orden_.resize(n);
    for (size_t i = 0; i < n; ++i)
        orden_[i] = int(i);
    texto_ = std::move(texto);
    color_ = std::move(color);
    fuenteColor_ = fuenteColor;
    marcas_.assign(n, quint8(Qt::Unchecked));
    cache_.assign(size_t(titulos_.size()), std::vector<QString>(n));
    // A separate flag per cell tells a text not yet read from one that was read and is empty.
    hecha_.assign(size_t(titulos_.size()), std::vector<quint8>(n, 0));
    colores_.assign(n, std::nullopt);
    colorHecho_.assign(n, 0);
    escritos_.clear();
    endResetModel();
}

// Fills a single column without a recordset. The caches stay empty because celda reads textos_
// directly, and with no colour callback data() never touches the colour vectors.
void ModeloConsulta::cargaTextos(const QString& titulo, const QStringList& textos)
{
    beginResetModel();
    rs_ = AdoRecordset();
    conRecordset_ = false;
    titulos_ = QStringList{titulo};
    textos_ = textos;
    filas_.clear();
    const size_t n = size_t(textos.size());
    orden_.resize(n);
    for (size_t i = 0; i < n; ++i)
        orden_[i] = int(i);
    texto_ = {};
    color_ = {};
    marcas_.assign(n, quint8(Qt::Unchecked));
    cache_.clear();
    hecha_.clear();
    colores_.clear();
    colorHecho_.clear();
    escritos_.clear();
    endResetModel();
}

void ModeloConsulta::setMarcable(bool m)
{
    if (marcable_ == m)
        return;
    marcable_ = m;
    if (!orden_.empty())
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

Qt::CheckState ModeloConsulta::marca(int fila) const
{
    if (fila < 0 || fila >= rowCount())
        return Qt::Unchecked;
    return Qt::CheckState(marcas_[size_t(fuente(fila))]);
}

void ModeloConsulta::setMarca(int fila, Qt::CheckState estado)
{
    if (fila < 0 || fila >= rowCount())
        return;
    marcas_[size_t(fuente(fila))] = quint8(estado);
    Q_EMIT dataChanged(index(fila, 0), index(fila, 0), {Qt::CheckStateRole});
}

// The states go by shown row. A shorter vector leaves the remaining marks as they are, and one
// signal covers the whole column instead of one per row.
void ModeloConsulta::setMarcas(const std::vector<Qt::CheckState>& estados)
{
    for (int f = 0; f < rowCount() && f < int(estados.size()); ++f)
        marcas_[size_t(fuente(f))] = quint8(estados[size_t(f)]);
    if (rowCount() > 0)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, 0), {Qt::CheckStateRole});
}

// Takes a source row, not a shown one, and expects it to be in range; texto does that check. The
// reference points into the model's storage and does not outlive a reload.
const QString& ModeloConsulta::celda(int src, int col) const
{
    static const QString vacio;
    if (!conRecordset_) {
        return col == 0 && src < textos_.size() ? textos_[src] : vacio;
    }
    auto& hecha = hecha_[size_t(col)];
    QString& t = cache_[size_t(col)][size_t(src)];
    if (!hecha[size_t(src)]) {
        // Recordset positions count from 1 and filas_ from 0, so a stored 4 reads record 5. The
        // flag is set after the read, so a callback that throws is tried again next time.
        rs_.setAbsolutePosition(filas_[size_t(src)] + 1);
        t = texto_ ? texto_(rs_, col) : QString();
        hecha[size_t(src)] = 1;
    }
    return t;
}

// Reads the whole column into the cache. It is valid only with a recordset, since cargaTextos
// leaves cache_ without columns; sort() checks this first.
const std::vector<QString>& ModeloConsulta::columna(int col) const
{
    for (int src = 0; src < int(orden_.size()); ++src)
        celda(src, col);
    return cache_[size_t(col)];
}

QString ModeloConsulta::texto(int fila, int col) const
{
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= columnCount())
        return QString();
    const int src = fuente(fila);
    // The key packs the source row above 16 bits of column: row 3, column 2 gives 196610. Columns
    // must stay below 65536. A text written over the cell wins over the recordset's.
    const auto w = escritos_.constFind((qint64(src) << 16) | col);
    if (w != escritos_.constEnd())
        return *w;
    return celda(src, col);
}

// Changes only what the model shows: the recordset is not written, and the rows are not sorted
// again.
void ModeloConsulta::setTexto(int fila, int col, const QString& t)
{
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= columnCount())
        return;
    escritos_.insert((qint64(fuente(fila)) << 16) | col, t);
    Q_EMIT dataChanged(index(fila, col), index(fila, col), {Qt::DisplayRole});
}

int ModeloConsulta::rowCount(const QModelIndex& parent) const
{
    // A table has no child rows, so a valid parent gives zero.
    return parent.isValid() ? 0 : int(orden_.size());
}

int ModeloConsulta::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(titulos_.size());
}

QVariant ModeloConsulta::data(const QModelIndex& i, int role) const
{
    if (!i.isValid() || i.row() >= rowCount() || i.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return texto(i.row(), i.column());
    case Qt::CheckStateRole:
        return marcable_ && i.column() == 0 ? QVariant(int(marca(i.row()))) : QVariant();
    case Qt::ForegroundRole:
    case Qt::FontRole: {
        if (!color_)
            return {};
        const int src = fuente(i.row());
        // The colour is worked out once per row, on first request, and holds for all its columns.
        // The flag is needed because "no colour" is also a valid answer.
        if (!colorHecho_[size_t(src)]) {
            rs_.setAbsolutePosition(filas_[size_t(src)] + 1);
            colores_[size_t(src)] = color_(rs_);
            colorHecho_[size_t(src)] = 1;
        }
        const auto& c = colores_[size_t(src)];
        if (!c)
            return {};
        return role == Qt::ForegroundRole ? QVariant(QBrush(*c)) : QVariant(fuenteColor_);
    }
    default:
        return {};
    }
}

bool ModeloConsulta::setData(const QModelIndex& i, const QVariant& value, int role)
{
    if (!i.isValid())
        return false;
    if (role == Qt::CheckStateRole && i.column() == 0 && marcable_) {
        setMarca(i.row(), Qt::CheckState(value.toInt()));
        return true;
    }
    if (role == Qt::EditRole || role == Qt::DisplayRole) {
        setTexto(i.row(), i.column(), value.toString());
        return true;
    }
    return false;
}

// Cells are not marked editable, so views open no editor on them; setData still accepts texts from
// code.
Qt::ItemFlags ModeloConsulta::flags(const QModelIndex& i) const
{
    if (!i.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (marcable_ && i.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

QVariant ModeloConsulta::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole && section >= 0 && section < titulos_.size())
        return titulos_[section];
    return QAbstractTableModel::headerData(section, orientation, role);
}

// Sorts by text, so "10" comes before "9" and capitals before lower case. The whole column must be
// read first.
void ModeloConsulta::sort(int column, Qt::SortOrder order)
{
    if (column < 0 || column >= columnCount())
        return;
    Q_EMIT layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    const QModelIndexList antes = persistentIndexList();
    // Remembers the source row behind each persistent index, so that selections and the current
    // cell can follow their records to the new rows.
    std::vector<int> srcDe;
    srcDe.reserve(size_t(antes.size()));
    for (const QModelIndex& p : antes)
        srcDe.push_back(fuente(p.row()));
    // the texts written over the cells count, as the shown ones
    std::vector<QString> claves(orden_.size());
    if (conRecordset_) {
        const std::vector<QString>& c = columna(column);
        for (size_t s = 0; s < claves.size(); ++s)
            claves[s] = c[s];
    } else {
        for (size_t s = 0; s < claves.size(); ++s)
            claves[s] = column == 0 ? textos_[int(s)] : QString();
    }
    // Undoes the packing of the keys: the low 16 bits are the column and the rest the source row.
    for (auto it = escritos_.constBegin(); it != escritos_.constEnd(); ++it)
        if ((it.key() & 0xFFFF) == column)
            claves[size_t(it.key() >> 16)] = *it;
    // Rows with equal texts keep their previous order. Both directions use a strict comparison, as
    // the algorithm requires; negating the ascending one would break it on ties.
    std::stable_sort(orden_.begin(), orden_.end(), [&](int a, int b) {
        const int r = claves[size_t(a)].compare(claves[size_t(b)], Qt::CaseSensitive);
        return order == Qt::AscendingOrder ? r < 0 : r > 0;
    });
    // The inverse of orden_, from source row to shown row: an order of 2, 0, 1 gives 1, 2, 0.
    std::vector<int> filaDe(orden_.size());
    for (size_t f = 0; f < orden_.size(); ++f)
        filaDe[size_t(orden_[f])] = int(f);
    QModelIndexList despues;
    for (int k = 0; k < antes.size(); ++k)
        despues << index(filaDe[size_t(srcDe[size_t(k)])], antes[k].column());
    changePersistentIndexList(antes, despues);
    Q_EMIT layoutChanged({}, QAbstractItemModel::VerticalSortHint);
}
