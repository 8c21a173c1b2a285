// The children's grid: its columns, one row from an item, and the colours
// of the rows and of the web cells.
#include "variants/frmarttalles.h"

#include "data/ado.h"
#include "platform/flexgrid.h"

#include <QStyle>
#include <algorithm>

using namespace FilasVariantes;

QString frmArtTalles::armaFiltroHijos() const
{
    return CatalogoTallesColores::armaFiltroHijos(pCodArtPadre, usaProcedencia());
}

void frmArtTalles::InicializaGrid()
{
    inicializa(*MSFlexGrid1, contexto());
    MSFlexGrid1->setFixedRows(1);
    MSFlexGrid1->setFixedCols(1);
}

// The cell's style is read, changed and written back, so what it holds besides these colours is
// kept. A negative `letra` leaves the letter colour as it was.
void frmArtTalles::pintaCelda(int fila, int col, long fondo, long letra)
{
    FlexGridModel& m = MSFlexGrid1->modelo();
    FlexGridModel::Estilo e = m.estilo(fila, col);
    e.backColor = fondo;
    if (letra >= 0)
        e.foreColor = letra;
    m.setEstilo(fila, col, e);
}

// Fills one row from the stored item; when `buscaArticulo` does not find it, the row, its colours
// and the remembered cells stay as they were.
void frmArtTalles::cargaFilaArticulo(int fila, const QString& codigo)
{
    // Only the item stored under that very code: a barcode or a supplier
    // code equal to it names another item.
    AdoRecordset rs;
    if (!catalogo_.buscaArticulo(codigo, &rs))
        return;
    const DatosHijo d = DatosHijo::de(rs);
    escribeHijo(*MSFlexGrid1, fila, d, contexto(), catalogo_);
    // `recuerdaGrilla` only adds children not remembered yet, so the old entry has to go first.
    // Otherwise the next save would compare the row with the cells of an earlier read.
    mCargados.remove(GrabacionVariantes::claveCargado(d.idArticulo));
    GrabacionVariantes::recuerdaGrilla(mCargados, catalogo_, *MSFlexGrid1, contexto());
    const long fondo = d.estaSuspendido() ? kRojo : kBlanco;
    for (int c = kColWeb; c < MSFlexGrid1->Cols(); ++c)
        pintaCelda(fila, c, fondo);
    MSFlexGrid1->setCol(kColCodigo);
    // Comes after the loop, which also paints the web column and would cover its own colour.
    pintaCeldaWeb(fila);
    AjustaColumnaCodigo();
}

void frmArtTalles::AjustaColumnaCodigo()
{
    FlexGrid* g = MSFlexGrid1;
    // The view keeps a margin on both sides of a cell's text.
    const int margen = 2 * (g->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, g) + 1) + 2;
    const QFontMetrics fm(g->font());
    int ancho = 0;
    for (int f = 1; f < g->Rows(); ++f)
        ancho = std::max(ancho, fm.horizontalAdvance(g->TextMatrix(f, kColCodigo).trimmed()));
    // Widths are in twips, 15 to the pixel: a widest code of 100 pixels with a margin of 8 asks
    // for (100 + 8) * 15 = 1620. The column never gets narrower than `kAnchoCodigo`.
    const int twips = std::max(kAnchoCodigo, (ancho + margen) * 15);
    if (g->ColWidth(kColCodigo) != twips)
        g->setColWidth(kColCodigo, twips);
}

void frmArtTalles::pintaCeldaWeb(int fila)
{
    if (fila < 1 || fila > MSFlexGrid1->Rows() - 1)
        return;
    // The normalised text is written back before painting, so the cell's text and its colour
    // agree.
    const QString t = normalizaSiNo(MSFlexGrid1->TextMatrix(fila, kColWeb));
    MSFlexGrid1->setTextMatrix(fila, kColWeb, t);
    pintaCelda(fila, kColWeb, colorWeb(t), kBlanco);
}

void frmArtTalles::pintaFila(int fila)
{
    if (fila < 1 || fila > MSFlexGrid1->Rows() - 1)
        return;
    const long fondo = colorFila(*MSFlexGrid1, fila, contexto());
    for (int c = kColCodigo; c < MSFlexGrid1->Cols(); ++c)
        pintaCelda(fila, c, fondo);
    pintaCeldaWeb(fila);
}

void frmArtTalles::pintaFilas()
{
    FlexGrid* g = MSFlexGrid1;
    for (int f = 1; f < g->Rows(); ++f)
        if (!g->TextMatrix(f, kColCodigo).trimmed().isEmpty())
            pintaFila(f);
    AjustaColumnaCodigo();
    // A result of 0 means no selected row, and the grid's current row is then left alone.
    if (const int f = filaSeleccionada(*g, contexto())) {
        g->setRow(f);
        g->setRowSel(f);
        g->setCol(kColCodigo);
    }
}
