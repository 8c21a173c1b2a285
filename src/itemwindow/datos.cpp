// Tab "Datos" of the item window: the price history with the variation of
// each value, the stock card with balances and reservations, the voucher of
// a card row, and both grids copied to a workbook.

#include "itemwindow/frmtarmenosuper.h"

#include <QLineEdit>
#include <QPushButton>
#include <exception>

#include "core/modglobal_fmt.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_fecha.h"
#include "item/fichastock.h"
#include "item/historialprecios.h"
#include "itemwindow/ventanacomun.h"
#include "platform/flexgrid.h"
#include "printing/imprimirgenerico.h"
#include "ui/modexportarexcel.h"

using namespace Qt::StringLiterals;


// CmdPreciosHis and CmdFicha are members, while the other three buttons are looked up by object
// name and skipped when the window has none. Call this once per window: a second call would add a
// second connection and run each handler twice per click.
void FrmTarmenoSuper::ConectaDatos()
{
    connect(CmdPreciosHis, &QPushButton::clicked, this, [this] { CmdPreciosHis_Click(); });
    connect(CmdFicha, &QPushButton::clicked, this, [this] { CmdFicha_Click(); });
    if (auto* b = findChild<QPushButton*>(u"cmdVerComprobante"_s))
        connect(b, &QPushButton::clicked, this, [this] { cmdVerComprobante_Click(); });
    if (auto* b = findChild<QPushButton*>(u"cmdExcelfh"_s))
        connect(b, &QPushButton::clicked, this, [this] { cmdExcelfh_Click(); });
    if (auto* b = findChild<QPushButton*>(u"cmdexcelprecios"_s))
        connect(b, &QPushButton::clicked, this, [this] { cmdexcelprecios_Click(); });
}

void FrmTarmenoSuper::CargaHistorialPrecios()
{
    VentanaComun::CargaHistorialPrecios(MSFlexGrid1, *this, txtFields[0]->text());
}

QString FrmTarmenoSuper::ObtenerPorcentajeVariacion(const QString& idArticulo, const QString& columna, const QString& id,
                                                    const QString& valor, const QString& lista)
{
    return HistorialPrecios::ObtenerPorcentajeVariacion(ModGlobal::gDB(), idArticulo, columna, id, valor, lista);
}

void FrmTarmenoSuper::CmdFicha_Click()
{
    // The server's date, not this machine's, is what the start date is worked out from together
    // with the typed text.
    const QDate desde = FichaStock::Desde(TxtDesde->text(), ModGlobal::FechaServidor().date());
    VentanaComun::PreparaGrilla(MSFlexGrid3, FichaStock::Encabezados(), FichaStock::AnchosX().data(),
                                FichaStock::kColumnas);
    // Spans are dropped before either early return, so headings of the previous card cannot stay
    // merged over rows of the new one.
    MSFlexGrid3->clearSpans();
    std::vector<FichaStock::Fila> filas;
    try {
        // A failed read ends here without a message, and no row of the card is written.
        filas = FichaStock::Filas(ModGlobal::gDB(), txtFields[0]->text(), desde);
    } catch (const std::exception&) {
        return;
    }
    if (filas.empty())
        return;
    // Row 0 holds the headings, so three card rows need four grid rows and fill rows 1 to 3.
    MSFlexGrid3->setRows(int(filas.size()) + 1);
    // Colouring works on the current cell, so the loop moves it. The position is kept here and put
    // back at the end, since cmdVerComprobante_Click takes its voucher from the current row.
    const int fila0 = MSFlexGrid3->Row(), col0 = MSFlexGrid3->Col();
    for (size_t i = 0; i < filas.size(); ++i) {
        const int r = int(i) + 1;
        // A heading reads whole over the empty quantity cells beside it.
        if (filas[i].titulo)
            MSFlexGrid3->setSpan(r, 2, 1, 3);
        for (int c = 0; c < FichaStock::kColumnas; ++c) {
            // A row with fewer cells than columns gives empty text for the rest instead of reading
            // out of range.
            MSFlexGrid3->setTextMatrix(r, c, filas[i].celdas.value(c));
            if (filas[i].amarilla) {
                MSFlexGrid3->setRow(r);
                MSFlexGrid3->setCol(c);
                MSFlexGrid3->setCellBackColor(FichaStock::kAmarillo);
            }
        }
    }
    MSFlexGrid3->setRow(fila0);
    MSFlexGrid3->setCol(col0);
}

void FrmTarmenoSuper::cmdVerComprobante_Click()
{
    const int r = MSFlexGrid3->Row();
    QString tc = MSFlexGrid3->TextMatrix(r, 1).trimmed();
    // Rows with nothing in column 1 name no voucher, so the click does nothing.
    if (tc.isEmpty())
        return;
    QString numero = MSFlexGrid3->TextMatrix(r, 2).trimmed();
    QString cuenta;
    try {
        // The grid supplies only type and number; the account is read from the database, and if
        // that fails nothing is printed.
        cuenta = FichaStock::CuentaComprobante(ModGlobal::gDB(), tc, numero);
    } catch (const std::exception&) {
        return;
    }
    QString fecha;
    ModImprimirGenerico::ImprimirComprobanteGenerico(tc, numero, cuenta, fecha);
}

void FrmTarmenoSuper::cmdExcelfh_Click()
{
    // The export takes the grid as it stands and does not query again, so the card has to be
    // loaded first.
    ModExportarExcel::ExportaExcelHFlexGrid(GrillaTextoExportable(*MSFlexGrid3), true, QString(), QString(), -1, -1,
                                            -1);
}

void FrmTarmenoSuper::cmdexcelprecios_Click()
{
    ModExportarExcel::ExportaExcelHFlexGrid(GrillaTextoExportable(*MSFlexGrid1), true, QString(), QString(), -1, -1,
                                            -1);
}
