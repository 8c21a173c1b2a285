/*
 * Runs the query held in sql and copies up to PageSize records as trimmed text into a grid with
 * numbered rows, while an event filter turns double clicks and key presses on that grid into
 * signals.
 */
#include "itemwindow/grillaplanilla.h"

#include <QKeyEvent>
#include <QVBoxLayout>
#include <stdexcept>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"

GrillaPlanilla::GrillaPlanilla(QWidget* parent)
    : QWidget(parent)
{
    auto* caja = new QVBoxLayout(this);
    caja->setContentsMargins(0, 0, 0, 0);
    MsFlexGrid = new FlexGrid(this);
    MsFlexGrid->setObjectName(QStringLiteral("MsFlexGrid"));
    MsFlexGrid->setRows(2);
    MsFlexGrid->setCols(2);
    MsFlexGrid->setFixedRows(1);
    MsFlexGrid->setFixedCols(1);
    caja->addWidget(MsFlexGrid);
    // Both objects are watched because eventFilter takes keys from the grid itself but double
    // clicks from its viewport.
    MsFlexGrid->installEventFilter(this);
    MsFlexGrid->viewport()->installEventFilter(this);
}

void GrillaPlanilla::LoadVlDBGrid()
{
    AdoRecordset rs;
    QString sentencia = sql;
    ModGlobal::gDB().AbrirRecordset(sentencia, rs);
    // Thrown before the grid is touched, so a failed query leaves the previous rows on screen.
    if (!rs.isOpen())
        throw std::runtime_error(QStringLiteral("no se pudo abrir la consulta").toStdString());
    const int cols = rs.fieldCount();
    int filas = 0;
    MsFlexGrid->setRows(1);
    MsFlexGrid->setCols(cols + 1);
    MsFlexGrid->setTextMatrix(0, 0, QString());
    for (int c = 0; c < cols; ++c)
        MsFlexGrid->setTextMatrix(0, c + 1, rs.Fields(c).Name);
    // Records beyond PageSize are left out without notice.
    while (!rs.EOF_() && filas < PageSize) {
        ++filas;
        MsFlexGrid->setRows(filas + 1);
        MsFlexGrid->setTextMatrix(filas, 0, QString::number(filas));
        for (int c = 0; c < cols; ++c)
            MsFlexGrid->setTextMatrix(filas, c + 1, rs.Fields(c).Value().toString().trimmed());
        rs.MoveNext();
    }
    // An empty result still gets a blank row 1, which the selection below needs.
    if (filas == 0)
        MsFlexGrid->setRows(2);
    MsFlexGrid->setRow(1);
    MsFlexGrid->setCol(1);
}

bool GrillaPlanilla::eventFilter(QObject* obj, QEvent* ev)
{
    if (ev->type() == QEvent::MouseButtonDblClick && obj == MsFlexGrid->viewport()) {
        Q_EMIT MsFlexGridDblClick();
        return false;
    }
    if (ev->type() == QEvent::KeyPress && obj == MsFlexGrid) {
        auto* k = static_cast<QKeyEvent*>(ev);
        // Enter gives 13; keys without text, such as arrows, give 0 and emit nothing.
        int ascii = (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) ? 13
                    : (k->text().isEmpty() ? 0 : k->text().at(0).unicode());
        if (ascii != 0)
            Q_EMIT MSFlexGridKeyPress(ascii);
    }
    return QWidget::eventFilter(obj, ev);
}
