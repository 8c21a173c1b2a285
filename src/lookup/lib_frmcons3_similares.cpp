// The list look-up window's similar-items panel: the items like the chosen row's, one of which may be chosen.

#include "lookup/lib_frmcons3.h"

#include <QHeaderView>
#include <QTableView>
#include <QTableWidget>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lookup/consultalista.h"
#include "lookup/lib_frmcons3_comun.h"
#include "lookup/modeloconsulta.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"

using namespace ConsultaComun;

// The similar-items panel is made the first time an item look-up shows it.
QTableWidget* Lib_FrmCons3::MSFlexGrid1()
{
    if (mSimilares)
        return mSimilares;
    mSimilares = new QTableWidget(this);
    mSimilares->setObjectName(QStringLiteral("MSFlexGrid1"));
    mSimilares->hide();
    mSimilares->setEditTriggers(QAbstractItemView::NoEditTriggers);
    mSimilares->setSelectionBehavior(QAbstractItemView::SelectRows);
    mSimilares->verticalHeader()->hide();
    mSimilares->horizontalHeader()->hide();
    mSimilares->installEventFilter(this);
    // The clicked cell's row and column are dropped because EligeSimilar reads the table's current
    // row.
    connect(mSimilares, &QTableWidget::cellDoubleClicked, this, [this](int, int) { EligeSimilar(); });
    return mSimilares;
}

// --------------------------------------------------------- similar items

void Lib_FrmCons3::InicializaGridSimilares()
{
    // The seven titles, the seven widths and the cells built in CargaArticulosSimilares share one
    // column order. A new column must go into all three, and into the literal 7 of the loops.
    static const char* const titulos[] = {"", "IdArticulo", "Descripción ARTICULOS SIMILARES", "Stock", "Abreviada",
                                          "Marca", "Cod.Prov"};
    static const int anchos[] = {100, 1500, 5000, 1500, 2000, 3500, 3000};
    QTableWidget* similares = MSFlexGrid1();
    similares->clear();
    mSimilares->setColumnCount(7);
    // clear() empties the cells but keeps the table's size, so rows left by a longer earlier list
    // are cut here. Row 0 takes the titles and row 1 waits for the first item.
    mSimilares->setRowCount(2);
    for (int c = 0; c < 7; ++c) {
        mSimilares->setItem(0, c, new QTableWidgetItem(QString::fromUtf8(titulos[c])));
        QFont f = mSimilares->font();
        f.setBold(true);
        mSimilares->item(0, c)->setFont(f);
        mSimilares->setColumnWidth(c, px(anchos[c]));
    }
}

// Shows the panel only when the selected row's item has at least one similar pair, and hides it
// when there is none. A query that throws returns early and leaves the panel as it was.
void Lib_FrmCons3::TieneSimilares()
{
    const int fila = filaSeleccionada();
    const int k = IndiceColumna(QStringLiteral("idarticulo"));
    // The column index counts from 1 here, hence k - 1 for the cell. With no row selected or no
    // such column the code is empty.
    const QString codigo = fila >= 0 && k > 0 ? textoCelda(fila, k - 1) : QString();
    AdoRecordset rs;
    try {
        ModGlobal::gDB().AbrirRecordset(
            ConsultaLista::sentenciaParesSimilares(Utilidades::FormateaCodigo(codigo, 25)), rs, 0, 1);
    } catch (const std::exception&) {
        return;
    }
    if (!rs.isOpen() || rs.EOF_()) {
        if (mSimilares)
            mSimilares->hide();
        return;
    }
    // Beside the row, or above it when the row is in the lower half.
    const QRect r = mLista->visualRect(mModelo->index(fila, 0));
    const int izquierda = mLista->x() + px(600);
    const int ancho = std::max(mLista->width() - px(1800), px(3000));
    const int alto = px(1695);
    // visualRect is relative to the list, so the list's own y is added. With the list at y 100 and
    // 300 high, and a row at 50 that is 20 high, this gives 100 + 50 + 60 = 210; the limit is 200,
    // so the panel moves above the row.
    int arriba = mLista->y() + r.top() + 3 * r.height();
    if ((mLista->y() + mLista->height()) / 2 < arriba)
        arriba -= alto + px(400);
    // The accessor creates the panel if needed, so it has to run before mSimilares is used
    // directly below.
    MSFlexGrid1()->setGeometry(izquierda, arriba, ancho, alto);
    mSimilares->show();
    mSimilares->raise();
    CargaArticulosSimilares(codigo);
    ModGlobal::gDB().CierraRecordset(rs);
}

void Lib_FrmCons3::CargaArticulosSimilares(const QString& idArticulo)
{
    if (idArticulo.trimmed().isEmpty())
        return;
    InicializaGridSimilares();
    AdoRecordset rs;
    try {
        ModGlobal::gDB().AbrirRecordset(
            ConsultaLista::sentenciaSimilares(Utilidades::FormateaCodigo(idArticulo, 25)), rs, 0, 1);
    } catch (const std::exception&) {
        return;
    }
    if (!rs.isOpen() || rs.EOF_())
        return;
    // Row 0 holds the titles. f is the next free row and the table is kept at f + 1 rows, so two
    // items fill rows 1 and 2 and the hint lands in row 3.
    int f = 1;
    for (; !rs.EOF_(); rs.MoveNext()) {
        auto texto = [&](const char* n) { return textoValor(rs.value(QString::fromLatin1(n))); };
        // The stock in the station's regional form, with its decimals.
        const double stock = rs.value(QStringLiteral("CANTIDADUD")).toDouble();
        const QStringList celdas = {QString(), texto("IDARTICULO").trimmed(), texto("DESCRIPCION"),
                                    Vb::CStr(stock), texto("DescripAbrev"), texto("Marca"),
                                    texto("CodigoArtProveedor")};
        for (int c = 0; c < 7; ++c) {
            auto* it = new QTableWidgetItem(celdas[c]);
            if (c == 3)
                it->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
            mSimilares->setItem(f, c, it);
        }
        ++f;
        mSimilares->setRowCount(f + 1);
    }
    auto* pista = new QTableWidgetItem(QStringLiteral("* DOBLE CLIC PARA ELEGIR *"));
    pista->setForeground(QColor(255, 0, 0));
    // Column 1 of the hint row gets an empty text below, so a double click on it yields no code
    // and EligeSimilar keeps the window open.
    mSimilares->setItem(f, 2, pista);
    for (int c : {1, 3, 4, 5, 6})
        mSimilares->setItem(f, c, new QTableWidgetItem(QString()));
    ModGlobal::gDB().CierraRecordset(rs);
}

// Returns the code in column 1 of the current row and closes the window. The title row and a
// missing cell give an empty value, which is stored but does not accept.
void Lib_FrmCons3::EligeSimilar()
{
    const int f = mSimilares ? mSimilares->currentRow() : -1;
    QTableWidgetItem* it = f >= 1 ? mSimilares->item(f, 1) : nullptr;
    ValorDevuelto = it ? it->text().trimmed() : QString();
    if (!ValorDevuelto.toString().isEmpty()) {
        if (!Valores)
            Valores = QVariantList();
        accept();
    }
}
