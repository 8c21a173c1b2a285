#pragma once
// The rows of the list look-up window, read from the statement's recordset
// when the list shows them: a cell's text is made when first asked for
// (the list paints only the rows in sight), never one item object per cell.
// The sort orders a permutation of the rows; marks and typed quantities are
// kept per row.  A list of plain texts (the options' lists) fills it too.

#include <QAbstractTableModel>
#include <QColor>
#include <QFont>
#include <QHash>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

#include "data/ado.h"

class ModeloConsulta : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloConsulta(QObject* parent = nullptr);

    // The text of column `col` for the recordset's current row.
    using Texto = std::function<QString(AdoRecordset& rs, int col)>;
    // The colour of the recordset's current row (none: the list's own).
    using Color = std::function<std::optional<QColor>(AdoRecordset& rs)>;

    // Empties the model: no rows, no columns, no check boxes.
    void clear();
    // The recordset's rows `filas` (its row numbers, in order) under the
    // column titles; `texto` makes each cell's text, `color` each row's
    // colour (shown with `fuenteColor`).
    void carga(AdoRecordset rs, const QStringList& titulos, std::vector<int> filas, Texto texto,
               Color color = {}, const QFont& fuenteColor = QFont());
    // One column of plain texts.
    void cargaTextos(const QString& titulo, const QStringList& textos);

    // Rows may be marked (a check box in the first column).
    void setMarcable(bool m);
    bool marcable() const { return marcable_; }
    Qt::CheckState marca(int fila) const;
    void setMarca(int fila, Qt::CheckState estado);
    // Every row's mark at once (by shown row).
    void setMarcas(const std::vector<Qt::CheckState>& estados);

    QString texto(int fila, int col) const;
    // A text written over the row's own (a quantity typed).
    void setTexto(int fila, int col, const QString& t);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    // Stable, by the column's texts compared as they are (capitals first),
    // as a list of items sorts.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

private:
    int fuente(int fila) const { return orden_[size_t(fila)]; }
    // The texts of a whole column, by source row (made once, for the sort).
    const std::vector<QString>& columna(int col) const;
    const QString& celda(int src, int col) const;

    mutable AdoRecordset rs_;
    bool conRecordset_ = false;
    QStringList titulos_;
    QStringList textos_;              // the plain-text form
    std::vector<int> filas_;          // recordset row of each source row
    std::vector<int> orden_;          // source row of each shown row
    Texto texto_;
    Color color_;
    QFont fuenteColor_;
    bool marcable_ = false;
    std::vector<quint8> marcas_;      // by source row
    mutable std::vector<std::vector<QString>> cache_;      // [col][src], made per cell
    mutable std::vector<std::vector<quint8>> hecha_;
    mutable std::vector<std::optional<QColor>> colores_;   // by source row
    mutable std::vector<quint8> colorHecho_;
    QHash<qint64, QString> escritos_; // (src << 16 | col) -> text
};
