/*
 * Keeps a grid of texts with sparse cell styles and shows it in a table view with its own current
 * cell and selection. The model works out shown text, colours and alignment on request, so the
 * stored texts stay as written. In the grid, Row, Col, RowSel and ColSel are the master state: the
 * setters change them and seleccionar pushes them to the view, while clicks and keys come back
 * through sigueCeldaActual. Optional frozen views share the same model and are kept in step by
 * sincronizaColumnas.
 */
#include "platform/flexgrid.h"

#include <QFont>
#include <QLocale>
#include <algorithm>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QScrollBar>
#include <QTimer>
#include <memory>
#include <stdexcept>

#include "platform/redondeomostrado.h"
#include "platform/currency.h"
#include "platform/vbconv.h"

namespace {
constexpr int kTwipsPorPixel = 15;

Qt::Alignment alineacion(int a)
{
    // the suite's values: 0..2 left, 3..5 centre, 6..8 right (top, centre,
    // bottom in each group), 9 general
    Qt::Alignment h = Qt::AlignLeft;
    // General alignment (9) falls in neither range and so goes left, as 0 does.
    if (a >= 3 && a <= 5)
        h = Qt::AlignHCenter;
    else if (a >= 6 && a <= 8)
        h = Qt::AlignRight;
    return h | Qt::AlignVCenter;
}
}  // namespace

QVariant FlexGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int f = index.row(), c = index.column();
    const bool fija = f < fixedRows || c < fixedCols;
    switch (role) {
    case Qt::DisplayRole:
        return textoMostrado(f, c);
    case Qt::BackgroundRole: {
        const Estilo e = estilo(f, c);
        if (e.backColor >= 0)
            return FlexGrid::colorDe(e.backColor);
        // estilo has already filled in the stripe, so a cell that gets here has neither a colour
        // of its own nor a stripe. Headings turn grey and the rest keep the view's ground.
        return fija ? QVariant(QColor(0xF0, 0xF0, 0xF0)) : QVariant();
    }
    case Qt::ForegroundRole: {
        const Estilo e = estilo(f, c);
        return e.foreColor >= 0 ? QVariant(FlexGrid::colorDe(e.foreColor)) : QVariant();
    }
    case Qt::FontRole:
        if (estilo(f, c).bold) {
            QFont font;
            font.setBold(true);
            return font;
        }
        return {};
    case Qt::TextAlignmentRole: {
        const int a = estilo(f, c).alignment;
        // The condition groups as (a || f < fixedRows): a cell's own alignment wins, a heading row
        // without one stays at 0 (left), and only the rows below fall back to the column's
        // alignment.
        return QVariant::fromValue(alineacion(a || f < fixedRows ? a : alineacionColumna(c)));
    }
    default:
        return {};
    }
}

// Stores only the colour and the limit; estilo works out the stripe for each cell when asked. With
// `hasta` 6 on a grid of ten rows, rows 2 and 4 are striped. A negative colour turns the stripes
// off.
void FlexGridModel::fijaFranjas(long color, int hasta)
{
    franja_ = color;
    franjaHasta_ = std::min(hasta, rowCount());
    if (!silencioso && rowCount() && cols_)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
}

// Writes the computed stripe into the cells' stored styles and switches the computed one off.
// Stripes depend on whether a row number is even, so this has to run before row numbers shift. A
// second call finds franja_ at -1 and does nothing.
void FlexGridModel::fijaFranjasEnCeldas()
{
    if (franja_ < 0)
        return;
    const long color = franja_;
    franja_ = -1;
    for (int f = 2; f < franjaHasta_; f += 2)
        for (int c = 1; c < cols_; ++c) {
            const qint64 k = clave(f, c);
            Estilo e = estilos_.value(k);
            // A colour set on the cell itself wins over the stripe, as it does in estilo.
            if (e.backColor < 0) {
                e.backColor = color;
                estilos_.insert(k, e);
            }
        }
}

void FlexGridModel::redimensionar(int filas, int columnas)
{
    filas = std::max(0, filas);
    columnas = std::max(0, columnas);
    fijaFranjasEnCeldas();
    beginResetModel();
    celdas_.resize(size_t(filas));
    cols_ = columnas;
    if (alinColumnas_.size() > size_t(columnas))
        alinColumnas_.resize(size_t(columnas));
    for (QStringList& fila : celdas_)
        fila.resize(columnas);
    // Styles are kept by position, apart from the texts. Those outside the new size must go now,
    // or they would reappear on blank cells when the grid grows again. The key holds the row in
    // its high 32 bits and the column in the low 32.
    for (auto it = estilos_.begin(); it != estilos_.end();) {
        const int f = int(it.key() >> 32), c = int(quint32(it.key()));
        it = (f >= filas || c >= columnas) ? estilos_.erase(it) : std::next(it);
    }
    endResetModel();
}

QString FlexGridModel::texto(int fila, int col) const
{
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= cols_)
        return {};
    return celdas_[size_t(fila)][col];
}

// The view points into the stored string, so it must not be kept across a change of that cell or
// of the rows.
QStringView FlexGridModel::textoRef(int fila, int col) const
{
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= cols_)
        return {};
    return celdas_[size_t(fila)][col];
}

QString FlexGridModel::textoMostrado(int fila, int col) const
{
    // Heading rows skip the amount forms, so a heading that reads as a number is not regrouped. A
    // column's own form in propias_ is looked up first and wins over the shared decimalesImporte_.
    if (fila >= fixedRows) {
        if (const auto p = propias_.constFind(col); p != propias_.constEnd())
            return textoImporte(texto(fila, col), p->decimales, p->miles);
        if (importes_.contains(col))
            return textoImporte(texto(fila, col), decimalesImporte_);
    }
    return recortaBlancos ? texto(fila, col).trimmed() : texto(fila, col);
}

QString FlexGridModel::textoEdicion(int fila, int col) const
{
    if (fila >= fixedRows && columnaImporte(col))
        return texto(fila, col).trimmed();
    return textoMostrado(fila, col);
}

QString FlexGridModel::textoImporte(const QString& texto, int decimales, bool miles)
{
    // The one reading of an amount, in the regional form without grouping
    // ("-1234,5"); anything else (empty, a date, a word) shows as it is.
    QString numero = Vb::typedNumberText(texto);
    if (numero.isEmpty())
        return texto;
    const QLocale regional;
    const QString coma = regional.decimalPoint();
    if (decimales >= 0) {
        // rounded half away from zero as amounts are shown everywhere; a
        // number beyond an amount shows every decimal it has
        QString c = numero;
        // Currency::fromString reads only the C form, so the regional decimal mark becomes a point
        // here and is put back after the rounding.
        c.replace(coma, QStringLiteral("."));
        bool ok = false;
        Currency v;
        try {
            v = Currency::fromString(c, &ok);
        } catch (const std::overflow_error&) {
            ok = false;
        }
        // Currency holds four decimals, hence the cap: with `decimales` at 6 the number shows
        // four.
        if (ok)
            numero = Redondeo::Mostrado(v, std::min(decimales, 4)).toFixed(std::min(decimales, 4)).replace(QLatin1Char('.'), coma);
    }
    const qsizetype corte = numero.indexOf(coma);
    QString entero = corte < 0 ? numero : numero.left(corte);
    QString parteDecimal = corte < 0 ? QString() : numero.mid(corte + coma.size());
    QString signo;
    // The sign comes off before grouping so that only digits are counted; otherwise "-123" would
    // get a separator right after its sign. A plus sign is dropped.
    if (entero.startsWith(u'-') || entero.startsWith(u'+')) {
        if (entero.startsWith(u'-'))
            signo = regional.negativeSign();
        entero.remove(0, 1);
    }
    if (entero.isEmpty())
        entero = QStringLiteral("0");
    // Only the -1 form pads, and it never cuts. With a comma for decimals and a point for groups,
    // "-1234,5" splits into sign, "1234" and "5", is padded to "50" and ends as "-1.234,50";
    // "1,2345" keeps its four decimals.
    if (decimales < 0)
        while (parteDecimal.size() < 2)
            parteDecimal += u'0';
    const QString grupo = miles ? regional.groupSeparator() : QString();
    QString agrupado;
    for (qsizetype i = 0; i < entero.size(); ++i) {
        // A separator goes in wherever the digits still to come are a multiple of three: for
        // "1234567" that is before the 2 (six left) and before the 5 (three left).
        if (i > 0 && (entero.size() - i) % 3 == 0)
            agrupado += grupo;
        agrupado += entero.at(i);
    }
    return signo + agrupado + (parteDecimal.isEmpty() ? QString() : coma + parteDecimal);
}

void FlexGridModel::setColumnasImporte(const QList<int>& columnas, int decimales,
                                       const QHash<int, FormaImporte>& propias)
{
    // Setting the same columns again costs no repaint.
    if (importes_ == columnas && decimalesImporte_ == decimales && propias_ == propias)
        return;
    importes_ = columnas;
    decimalesImporte_ = decimales;
    propias_ = propias;
    if (!silencioso && rowCount() && cols_)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
}

void FlexGridModel::setTexto(int fila, int col, const QString& t)
{
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= cols_)
        return;
    celdas_[size_t(fila)][col] = t;
    if (!silencioso)
        Q_EMIT dataChanged(index(fila, col), index(fila, col));
}

void FlexGridModel::setEstilo(int fila, int col, const Estilo& e)
{
    if (fila < 0 || fila >= rowCount() || col < 0 || col >= cols_)
        return;
    estilos_.insert(clave(fila, col), e);
    if (!silencioso)
        Q_EMIT dataChanged(index(fila, col), index(fila, col));
}

// The vector stays empty until a column is first aligned, so a column beyond its end counts as
// general (0).
int FlexGridModel::alineacionColumna(int col) const
{
    return col >= 0 && col < int(alinColumnas_.size()) ? alinColumnas_[size_t(col)] : 0;
}

void FlexGridModel::setAlineacionColumna(int col, int a)
{
    if (col < 0 || col >= cols_)
        return;
    if (col >= int(alinColumnas_.size()))
        alinColumnas_.resize(size_t(cols_), 0);
    alinColumnas_[size_t(col)] = a;
    if (!silencioso && rowCount())
        Q_EMIT dataChanged(index(0, col), index(rowCount() - 1, col));
}

void FlexGridModel::insertarFila(int fila, const QStringList& textos)
{
    // A position outside the grid means the end; AddItem relies on this with its default of -1.
    if (fila < 0 || fila > rowCount())
        fila = rowCount();
    // Has to precede the insertion: with a row added at 3, the striped row 4 becomes row 5 and
    // must take its colour along, though 5 is odd.
    fijaFranjasEnCeldas();
    beginInsertRows(QModelIndex(), fila, fila);
    // Surplus texts are dropped and missing ones become empty, so that each row keeps exactly
    // cols_ cells; texto indexes a row on that assumption.
    QStringList nueva = textos.mid(0, cols_);
    nueva.resize(cols_);
    celdas_.insert(celdas_.begin() + fila, nueva);
    // styles of the rows below move down with them
    QHash<qint64, Estilo> movidos;
    // Built into a fresh table because shifting keys in place could overwrite the style of the
    // next row before it has been moved.
    for (auto it = estilos_.cbegin(); it != estilos_.cend(); ++it) {
        const int f = int(it.key() >> 32), c = int(quint32(it.key()));
        movidos.insert(clave(f >= fila ? f + 1 : f, c), it.value());
    }
    estilos_ = movidos;
    endInsertRows();
}

void FlexGridModel::quitarFila(int fila)
{
    if (fila < 0 || fila >= rowCount())
        return;
    fijaFranjasEnCeldas();
    beginRemoveRows(QModelIndex(), fila, fila);
    celdas_.erase(celdas_.begin() + fila);
    QHash<qint64, Estilo> movidos;
    for (auto it = estilos_.cbegin(); it != estilos_.cend(); ++it) {
        const int f = int(it.key() >> 32), c = int(quint32(it.key()));
        // The removed row's styles are left out and those below move up one: after removing row 3,
        // the styles of row 4 belong to row 3.
        if (f != fila)
            movidos.insert(clave(f > fila ? f - 1 : f, c), it.value());
    }
    estilos_ = movidos;
    endRemoveRows();
}

// Takes over the caller's rows without copying texts and fits each to `columnas`. Cell styles,
// column alignments and stripes go, so a caller sets them after this call; the amount columns and
// the fixed counts stay.
void FlexGridModel::reemplazar(std::vector<QStringList>&& filas, int columnas)
{
    beginResetModel();
    // The rows shown before go when the window is idle again: the new page
    // shows without waiting for them.
    auto viejas = std::make_shared<std::vector<QStringList>>(std::move(celdas_));
    celdas_ = std::move(filas);
    cols_ = std::max(0, columnas);
    for (QStringList& fila : celdas_)
        fila.resize(cols_);
    estilos_.clear();
    alinColumnas_.clear();
    franja_ = -1;
    endResetModel();
    // The lambda shares ownership of the old rows, which keeps them alive until the timer fires.
    // With the model as context, the call is dropped if the model is destroyed first.
    if (!viejas->empty())
        QTimer::singleShot(0, this, [viejas] { viejas->clear(); });
}

void FlexGridModel::avisaCambios()
{
    if (rowCount() && cols_)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
}

void FlexGridModel::limpiarTextos()
{
    for (QStringList& fila : celdas_)
        for (QString& t : fila)
            t.clear();
    if (rowCount() && cols_)
        Q_EMIT dataChanged(index(0, 0), index(rowCount() - 1, cols_ - 1));
}

// The model is a member and also has the grid as its parent. Members are destroyed before the base
// class deletes its children, and the model then takes itself off that list, so it is not deleted
// twice.
FlexGrid::FlexGrid(QWidget* parent) : QTableView(parent), modelo_(this)
{
    setModel(&modelo_);
    horizontalHeader()->hide();
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(16);
    setSelectionMode(QAbstractItemView::ContiguousSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    modelo_.redimensionar(2, 2);
}

void FlexGrid::setRows(int n)
{
    modelo_.redimensionar(n, Cols());
    // The model reset has cleared the view's selection; setRow puts it back, on the last row when
    // the current one was cut off. Any stretched selection collapses.
    setRow(std::min(row_, std::max(0, n - 1)));
}

void FlexGrid::setCols(int n)
{
    modelo_.redimensionar(Rows(), n);
    setCol(std::min(col_, std::max(0, n - 1)));
}

void FlexGrid::setFixedRows(int n)
{
    // Limited to the rows there are now, so set the number of rows before the number of fixed
    // ones.
    modelo_.fixedRows = std::clamp(n, 0, Rows());
    viewport()->update();
    sincronizaFijas();
}

void FlexGrid::setFixedCols(int n)
{
    modelo_.fixedCols = std::clamp(n, 0, Cols());
    viewport()->update();
    sincronizaFijas();
}

// Creates or deletes three extra views laid over the grid's own. They show the same model, so
// texts and styles need no copying; only sizes, look and scroll position have to be kept in step.
// The pointers double as the on/off state, which is why they go back to null when the views are
// deleted.
void FlexGrid::setCongelaFijas(bool b)
{
    if (b == congelaFijas())
        return;
    if (!b) {
        for (QTableView*& v : fija_) {
            delete v;
            v = nullptr;
        }
        return;
    }
    for (QTableView*& v : fija_) {
        v = new QTableView(this);
        v->setModel(&modelo_);
        v->setAutoScroll(false);
        v->horizontalHeader()->hide();
        v->verticalHeader()->hide();
        v->setFocusPolicy(Qt::NoFocus);
        v->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        v->setFrameShape(QFrame::NoFrame);
        v->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->setSelectionMode(QAbstractItemView::NoSelection);
        // Clicks fall through to the grid beneath, so a press on a frozen heading reaches
        // mousePressEvent like one on a plain cell.
        v->setAttribute(Qt::WA_TransparentForMouseEvents);
        v->show();
    }
    connect(&modelo_, &QAbstractItemModel::modelReset, this, &FlexGrid::sincronizaFijas);
    connect(&modelo_, &QAbstractItemModel::rowsInserted, this, &FlexGrid::sincronizaFijas);
    connect(horizontalHeader(), &QHeaderView::sectionResized, this,
            [this](int col) { sincronizaColumnas(col, col + 1); });
    // Only the fixed rows' heights decide how tall the top strip and the corner are.
    connect(verticalHeader(), &QHeaderView::sectionResized, this, [this](int fila) {
        if (fila < modelo_.fixedRows)
            sincronizaFijas();
    });
    sincronizaFijas();
}

void FlexGrid::sincronizaFijas()
{
    sincronizaColumnas(0, Cols());
}

// The frozen views follow the grid's look and the sizes of columns
// [desde, hasta) and of the fixed rows; only what differs is set (each
// change costs a relayout of a view).
void FlexGrid::sincronizaColumnas(int desde, int hasta)
{
    // The resize handler and setColWidth call this whether or not the views exist.
    if (!congelaFijas())
        return;
    int alto = 0, ancho = 0;
    for (int r = 0; r < std::min(modelo_.fixedRows, Rows()); ++r)
        alto += rowHeight(r);
    for (int c = 0; c < std::min(modelo_.fixedCols, Cols()); ++c)
        ancho += isColumnHidden(c) ? 0 : columnWidth(c);
    for (QTableView* v : fija_) {
        if (v->styleSheet() != styleSheet())
            v->setStyleSheet(styleSheet());
        if (v->font() != font())
            v->setFont(font());
        if (v->showGrid() != showGrid())
            v->setShowGrid(showGrid());
        QHeaderView* h = v->verticalHeader();
        if (h->minimumSectionSize() != verticalHeader()->minimumSectionSize())
            h->setMinimumSectionSize(verticalHeader()->minimumSectionSize());
        if (h->defaultSectionSize() != verticalHeader()->defaultSectionSize())
            h->setDefaultSectionSize(verticalHeader()->defaultSectionSize());
        for (int c = std::max(0, desde); c < std::min(hasta, Cols()); ++c) {
            if (v->isColumnHidden(c) != isColumnHidden(c))
                v->setColumnHidden(c, isColumnHidden(c));
            if (v->columnWidth(c) != columnWidth(c))
                v->setColumnWidth(c, columnWidth(c));
        }
        for (int r = 0; r < std::min(modelo_.fixedRows, Rows()); ++r)
            if (v->rowHeight(r) != rowHeight(r))
                v->setRowHeight(r, rowHeight(r));
    }
    // The frozen views are children of the grid, not of its viewport, so they are placed by the
    // viewport's position inside the grid. With a fixed row of 16 pixels and a fixed column of 40,
    // the strips are full width by 16 and 40 by full height, and the corner is 40 by 16.
    const QRect vp = viewport()->geometry();
    const QRect g[3] = {QRect(vp.x(), vp.y(), vp.width(), alto), QRect(vp.x(), vp.y(), ancho, vp.height()),
                        QRect(vp.x(), vp.y(), ancho, alto)};
    const bool visible[3] = {alto > 0, ancho > 0, alto > 0 && ancho > 0};
    for (int i = 0; i < 3; ++i) {
        if (fija_[i]->geometry() != g[i])
            fija_[i]->setGeometry(g[i]);
        // Asks about visibility relative to the grid, since isVisible would be false for each view
        // while the grid's window is not yet shown.
        if (fija_[i]->isVisibleTo(this) != visible[i])
            fija_[i]->setVisible(visible[i]);
    }
    // The order matters: both strips scroll beneath the corner, so the corner is raised last.
    fija_[1]->raise();
    fija_[0]->raise();
    fija_[2]->raise();
    // The row strip follows only sideways and the column strip only up and down; the corner does
    // not scroll.
    fija_[0]->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
    fija_[1]->verticalScrollBar()->setValue(verticalScrollBar()->value());
}

void FlexGrid::resizeEvent(QResizeEvent* e)
{
    QTableView::resizeEvent(e);
    sincronizaFijas();
}

// Runs at each scroll step, so it moves just the two strips instead of going through the whole
// layout.
void FlexGrid::scrollContentsBy(int dx, int dy)
{
    QTableView::scrollContentsBy(dx, dy);
    if (congelaFijas()) {
        fija_[0]->horizontalScrollBar()->setValue(horizontalScrollBar()->value());
        fija_[1]->verticalScrollBar()->setValue(verticalScrollBar()->value());
    }
}

// With Shift, only the far end of the selection moves to the clicked cell and row_, col_ stay as
// the anchor. It returns before the view's own handling, which would make the clicked cell
// current. A Shift click on a heading row is treated as a plain click.
void FlexGrid::mousePressEvent(QMouseEvent* e)
{
    if (extiende_ && (e->modifiers() & Qt::ShiftModifier) && e->button() == Qt::LeftButton) {
        const QModelIndex i = indexAt(e->position().toPoint());
        if (i.isValid() && i.row() >= modelo_.fixedRows) {
            rowSel_ = i.row();
            colSel_ = i.column();
            seleccionar();
            e->accept();
            return;
        }
    }
    QTableView::mousePressEvent(e);
    sigueCeldaActual();
}

void FlexGrid::keyPressEvent(QKeyEvent* e)
{
    // There must be a row below the headings, as std::clamp needs its lower limit not to exceed
    // the upper. With ten rows and one fixed, the end moves between 1 and 9 and stops there.
    if (extiende_ && (e->modifiers() & Qt::ShiftModifier) && (e->key() == Qt::Key_Up || e->key() == Qt::Key_Down)
        && Rows() > modelo_.fixedRows) {
        const int paso = e->key() == Qt::Key_Down ? 1 : -1;
        rowSel_ = std::clamp(rowSel_ + paso, modelo_.fixedRows, Rows() - 1);
        seleccionar();
        // seleccionar keeps the anchor current, so the moving end has to be scrolled into sight
        // separately.
        scrollTo(modelo_.index(rowSel_, std::min(col_, Cols() - 1)));
        e->accept();
        return;
    }
    QTableView::keyPressEvent(e);
    sigueCeldaActual();
}

// The view's current cell, moved by a click or a key, becomes Row and Col:
// code that reads them after the operator's move sees the cell moved to.
// A click on a heading makes the first row (or column) below it current,
// as the suite's grids do.  Runs after the view's own handling, so a
// window that follows the moves itself (leaving and entering its cells)
// has already done so and is not overridden.
void FlexGrid::sigueCeldaActual()
{
    const QModelIndex i = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    if (!i.isValid() || (i.row() == row_ && i.column() == col_))
        return;
    // With one fixed row and column, a click on row 0, column 3 gives row 1, column 3. In a grid
    // of headings only there is nothing below to move to, and the clicked cell stays current.
    int fila = i.row(), col = i.column();
    if (Rows() > modelo_.fixedRows)
        fila = std::max(fila, modelo_.fixedRows);
    if (Cols() > modelo_.fixedCols)
        col = std::max(col, modelo_.fixedCols);
    row_ = rowSel_ = fila;
    col_ = colSel_ = col;
    // The view still has the heading as its current cell; this moves it to the cell chosen
    // instead.
    if (fila != i.row() || col != i.column())
        seleccionar();
}

void FlexGrid::setRow(int r)
{
    // Only the lower end is limited. A row past the end is kept as given: reading its text gives
    // an empty string and writing to it does nothing, while seleccionar limits just what the view
    // shows.
    row_ = rowSel_ = std::max(0, r);
    colSel_ = col_;
    seleccionar();
}

void FlexGrid::setCol(int c)
{
    col_ = colSel_ = std::max(0, c);
    rowSel_ = row_;
    seleccionar();
}

void FlexGrid::setRowSel(int r)
{
    rowSel_ = std::max(0, r);
    seleccionar();
}

void FlexGrid::setColSel(int c)
{
    colSel_ = std::max(0, c);
    seleccionar();
}

void FlexGrid::seleccionar()
{
    // An empty grid has no cell to select, and the limits below would come out as -1.
    if (!selectionModel() || Rows() == 0 || Cols() == 0)
        return;
    const auto a = modelo_.index(std::min(row_, Rows() - 1), std::min(col_, Cols() - 1));
    const auto b = modelo_.index(std::min(rowSel_, Rows() - 1), std::min(colSel_, Cols() - 1));
    selectionModel()->select(QItemSelection(a, b), QItemSelectionModel::ClearAndSelect);
    // NoUpdate leaves the range just selected as it is; the view's own setCurrentIndex could
    // collapse it to one cell.
    selectionModel()->setCurrentIndex(a, QItemSelectionModel::NoUpdate);
}

int FlexGrid::TopRow() const
{
    // rowAt answers -1 when no row lies at the top edge, as in an empty grid; that counts as row
    // 0.
    const int r = rowAt(0);
    return r < 0 ? 0 : r;
}

void FlexGrid::setTopRow(int r)
{
    if (r >= 0 && r < Rows())
        scrollTo(modelo_.index(r, 0), QAbstractItemView::PositionAtTop);
}

int FlexGrid::ColWidth(int col) const
{
    if (col < 0 || col >= Cols())
        return 0;
    return isColumnHidden(col) ? 0 : columnWidth(col) * kTwipsPorPixel;
}

void FlexGrid::setColWidth(int col, int twips)
{
    if (col < 0 || col >= Cols())
        return;
    // An unchanged width is left alone, which spares the relayout.
    if (twips > 0 && !isColumnHidden(col) && columnWidth(col) == std::max(1, twips / kTwipsPorPixel))
        return;
    // Zero hides the column, and other values bring it back. A negative width only unhides it,
    // leaving the size it had.
    setColumnHidden(col, twips == 0);
    // Whole pixels only: 100 twips make 6 pixels, which read back as 90 twips. Widths under 15
    // twips still get one pixel, so the column does not vanish.
    if (twips > 0)
        setColumnWidth(col, std::max(1, twips / kTwipsPorPixel));
    sincronizaColumnas(col, col + 1);
}

int FlexGrid::RowHeight(int fila) const
{
    return (fila < 0 || fila >= Rows()) ? 0 : rowHeight(fila) * kTwipsPorPixel;
}

void FlexGrid::setRowHeight(int fila, int twips)
{
    // The base class is named because this method has the same name and arguments, and a plain
    // call would recurse without end. Unlike a column width, a height of 0 gives one pixel and
    // hides nothing.
    if (fila >= 0 && fila < Rows())
        QTableView::setRowHeight(fila, std::max(1, twips / kTwipsPorPixel));
}

// Reads the whole style, changes one part and writes it back, so the cell's other settings
// survive; the other cell setters do the same. The style read includes the stripe, so setting bold
// on a striped cell also stores the stripe's colour as its own.
void FlexGrid::setCellBackColor(long color)
{
    auto e = modelo_.estilo(row_, col_);
    e.backColor = color;
    modelo_.setEstilo(row_, col_, e);
}

void FlexGrid::setCellForeColor(long color)
{
    auto e = modelo_.estilo(row_, col_);
    e.foreColor = color;
    modelo_.setEstilo(row_, col_, e);
}

void FlexGrid::setCellFontBold(bool b)
{
    auto e = modelo_.estilo(row_, col_);
    e.bold = b;
    modelo_.setEstilo(row_, col_, e);
}

void FlexGrid::setCellAlignment(int a)
{
    auto e = modelo_.estilo(row_, col_);
    e.alignment = a;
    modelo_.setEstilo(row_, col_, e);
}

void FlexGrid::AddItem(const QString& item, int index)
{
    modelo_.insertarFila(index, item.split(QLatin1Char('\t')));
}

void FlexGrid::RemoveItem(int index)
{
    modelo_.quitarFila(index);
}

// Red is in the low byte: 0xFF0000 gives (0, 0, 255), which is blue. Callers test for negative
// values first, since -1 would come out as white.
QColor FlexGrid::colorDe(long c)
{
    return QColor(int(c & 0xFF), int((c >> 8) & 0xFF), int((c >> 16) & 0xFF));
}
