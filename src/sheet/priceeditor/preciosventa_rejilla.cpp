// The sale price editor's grid: its load from the item's lists and groups,
// the column look-ups, the mark-up recalculation and the ungroup button of
// a group row.  The rules are the item window's RejillaVentas with the
// editor's profile; here the grid gets the window's font and is shown.
#include <QFontMetrics>
#include <QLineEdit>
#include <QPushButton>

#include "core/modglobal_fmt.h"
#include "item/rejillaventas.h"
#include "platform/flexgrid.h"
#include "sheet/priceeditor/frmpreciosventa.h"

using namespace Qt::StringLiterals;

void FrmPreciosVenta::CargarListasDeVentas(const QString& Grupo)
{
    // Marks of an earlier load belong to rows that are no longer there.
    MSFlexGrid6->modelo().reemplazar(std::vector<QStringList>(2), rejilla_->perfil.columnasVacia);
    rejilla_->anchoX = [this](int n) {
        // The text and the margins the view keeps around a cell's text.
        return (QFontMetrics(font()).horizontalAdvance(QString(n, u'X')) + 6) * 15;
    };
    rejilla_->muestraGrilla = [this] { MSFlexGrid6->show(); };
    rejilla_->CargarListasDeVentas(Grupo);
    MSFlexGrid6->setFixedCols(0);
    MSFlexGrid6->setFixedRows(1);
    // Amounts in one form, with the window's decimals ("298,38" beside
    // "308,00"): the cells keep their texts, which the recalculation, the
    // editor and the save read.
    const std::vector<int> importes = rejilla_->ColumnasImporte();
    MSFlexGrid6->modelo().setColumnasImporte(QList<int>(importes.begin(), importes.end()),
                                             ModGlobal::DecimalesDeModo(int(mDecimales)));
    // The rows loaded as they show now; a row already loaded keeps what
    // its first load showed.
    cargado_.hay = true;
    GrabacionArticulo::RecuerdaVentas(cargado_, *campos_);
}

void FrmPreciosVenta::AjustaAnchoColumnas() { rejilla_->AjustaAnchosGrid6(); }

int FrmPreciosVenta::ColGrid(const QString& titulo) const { return rejilla_->ColGrid(titulo); }

int FrmPreciosVenta::IndiceGrid6(const QString& titulo) const
{
    const int col = ColGrid(titulo);
    return col >= 0 ? col : MSFlexGrid6->Cols();
}

Currency FrmPreciosVenta::CalPorcUtilidad(const Currency& pBase, const Currency& pUtilidad, const Currency& pFinal,
                                          bool pCalUtilidad, bool VentaCIVA) const
{
    return rejilla_->CalPorcUtilidad(pBase, pUtilidad, pFinal, pCalUtilidad, VentaCIVA);
}

void FrmPreciosVenta::CalculaUtilidadGrid() { rejilla_->CalculaUtilidadGrid(); }

// The ungroup button sits at the right end of column 0 of a group row.
void FrmPreciosVenta::MSFlexGrid6_RowColChange()
{
    FlexGrid* g = MSFlexGrid6;
    const int fila = g->Row();
    const int marca = g->Cols() - 2;
    const bool grupo = g->Col() == 0 && fila >= g->FixedRows() && marca >= 0
        && g->TextMatrix(fila, marca).trimmed().compare(u"G"_s, Qt::CaseInsensitive) == 0;
    if (!grupo) {
        cmdDesagrupar->hide();
        return;
    }
    const QRect celda = g->visualRect(g->model()->index(fila, 0));
    const QPoint origen = g->viewport()->mapTo(this, celda.topLeft());
    cmdDesagrupar->setGeometry(origen.x() + celda.width() - cmdDesagrupar->width(), origen.y(),
                               cmdDesagrupar->width(), celda.height());
    cmdDesagrupar->show();
    cmdDesagrupar->raise();
}

void FrmPreciosVenta::cmdDesagrupar_Click()
{
    cmdDesagrupar->hide();
    CargarListasDeVentas(MSFlexGrid6->TextMatrix(MSFlexGrid6->Row(), 0));
}
