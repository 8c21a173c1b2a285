// The sale-price grid at the foot of the window: its load, its
// recomputation from the cost and the ungroup button of a group row.  The
// rules live in RejillaVentas; here the grid gets the window's font and is
// shown.
#include "itemwindow/frmtarmenosuper.h"

#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QPushButton>
#include <QStyle>

#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::CargarListasDeVentas(const QString& grupo)
{
    RejillaVentas& r = validacion().rejillaVentas();
    // The letters' width in the grid's font, plus the margins the view
    // keeps on both sides of a cell's text (the suite's grid has none).
    r.anchoX = [this](int n) {
        const int margen = 2 * (MSFlexGrid6->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MSFlexGrid6) + 1);
        return (QFontMetrics(MSFlexGrid6->font()).horizontalAdvance(QString(n, u'X')) + margen) * 15;
    };
    r.muestraGrilla = [this] { MSFlexGrid6->show(); };
    r.CargarListasDeVentas(grupo);
    MSFlexGrid6->setFixedCols(0);
    MSFlexGrid6->setFixedRows(1);
    MSFlexGrid6_RowColChange();
}

void FrmTarmenoSuper::CalculaUtilidadGrid() { validacion().CalculaUtilidadGrid(); }

int FrmTarmenoSuper::ColGrid(const QString& titulo) { return validacion().ColGrid(titulo); }

void FrmTarmenoSuper::cmdDesagrupar_Click()
{
    cmdDesagrupar->hide();
    CargarListasDeVentas(MSFlexGrid6->TextMatrix(MSFlexGrid6->Row(), 0));
}

// The ungroup button sits at the right end of column 0 of a group row.
void FrmTarmenoSuper::MSFlexGrid6_RowColChange()
{
    const int fila = MSFlexGrid6->Row();
    const int marca = MSFlexGrid6->Cols() - 2;
    if (MSFlexGrid6->Col() != 0 || fila < 1 || marca < 0
        || MSFlexGrid6->TextMatrix(fila, marca).trimmed().compare(u"G"_s, Qt::CaseInsensitive) != 0) {
        cmdDesagrupar->hide();
        return;
    }
    const QRect celda = MSFlexGrid6->visualRect(MSFlexGrid6->model()->index(fila, 0));
    const QPoint origen = MSFlexGrid6->viewport()->mapTo(cmdDesagrupar->parentWidget(), celda.topLeft());
    cmdDesagrupar->setGeometry(origen.x() + celda.width() - cmdDesagrupar->width(), origen.y(),
                               cmdDesagrupar->width(), celda.height());
    cmdDesagrupar->show();
    cmdDesagrupar->raise();
}
