#pragma once
// The paged item grid of the "Planilla" tab, as far as the item window
// uses it: the grid's settings, its load and its two events.  It shows the
// first page of its statement in a flex grid (column 0 the row number, row
// 0 the headings) until the full paged grid control takes its place.

#include <QString>
#include <QWidget>

class FlexGrid;

class GrillaPlanilla : public QWidget {
    Q_OBJECT
public:
    explicit GrillaPlanilla(QWidget* parent = nullptr);

    QString pOnlyObjectName;
    QString PrimaryKey = QStringLiteral("ID");
    int PageSize = 4000;
    QString sql;
    bool pColorIntercalado = false;
    bool Columnas = false;
    bool AnchoColFijo = false;

    FlexGrid* MsFlexGrid = nullptr;

    // Runs `sql` and shows its first page.  Throws std::runtime_error with
    // the database's message when the statement fails.
    void LoadVlDBGrid();

Q_SIGNALS:
    void MsFlexGridDblClick();
    void MSFlexGridKeyPress(int& KeyAscii);

protected:
    bool eventFilter(QObject* obj, QEvent* ev) override;
};
