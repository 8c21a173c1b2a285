// The price-list columns of the sheet: the sale lists ticked in the
// include-lists panel, added after the item columns when the sheet loads.
// The layout and the cells are ListasPlanilla's; the items of the sheet
// and their price rows are read with one statement.
#include "sheet/frm_planillaedt.h"

#include <QCheckBox>
#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include "controls/grid/vldbgrid.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/pasos.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "platform/vbconv.h"
#include "sheet/listasplanilla.h"
#include "ui/dll_display.h"

using namespace Qt::StringLiterals;

namespace {
// The caption doubles as the button's state, so it has to match the text given to cmdIncluirListas
// when the window is built. If the two differed by more than case, the first click would hide the
// panel instead of showing it.
const QString kIncluir = u"Incluir Listas de Precios >>"_s;

// Leaves the routine (an answer other than retry or ignore).
struct FinListas {};

// Runs one step of AgregaListas. On an error the progress notice is closed before the question is
// asked, and giving up throws FinListas, which AgregaListas catches. A retry runs the whole step
// again, so a step must be repeatable.
template <typename F>
void pasoListas(F&& f)
{
    ModGlobal::EjecutaPaso<FinListas>(std::forward<F>(f), [](long numero, const QString& descripcion) {
        ModGlobal::gDisplay().CartelCerrar();
        return ModGlobal::gUtil().MuestraError(int(numero), descripcion, 18, u"AgregaListas"_s);
    });
}
}  // namespace

void Frm_PlanillaEdt::ConectaHerramientas()
{
    connect(cmdIncluirListas, &QPushButton::clicked, this, [this] { cmdIncluirListas_Click(); });
    connect(chkMuestraStock, &QCheckBox::clicked, this, [this] { chkMuestraStock_Click(); });
    connect(chkStockMinimo, &QCheckBox::clicked, this, [this] { chkStockMinimo_Click(); });
    // LeeCodigosPagina renews the key-to-code map that CodigoFila reads, so the codes of the
    // previous page are gone before the other two steps run.
    connect(VlDbGrid1, &VlDbGrid::PaginaCargada, this, [this](int&) {
        LeeCodigosPagina();
        MuestraImportes();
        VlDbGrid1_PaginaCargada();
    });
    connect(CmdCompletar, &QPushButton::clicked, this, [this] { CmdCompletar_Click(); });
    // The index is captured by value: each button keeps its own 0 to 3 after the loop variable is
    // gone.
    for (int i = 0; i < 4; ++i)
        connect(CmdPlantilla[i], &QPushButton::clicked, this, [this, i] { CmdPlantilla_Click(i); });
    // Qt emits activated on the operator's choice and not when code changes the box, so clearing
    // the text for a new template does not apply one.
    connect(CboPlantilla, &QComboBox::activated, this, [this] { CboPlantilla_Click(); });
}

void Frm_PlanillaEdt::cmdIncluirListas_Click()
{
    if (cmdIncluirListas->text().compare(kIncluir, Qt::CaseInsensitive) == 0) {
        frmIncluirListas->show();
        frmIncluirListas->raise();
        cmdIncluirListas->setText(u"Ocultar"_s);
    } else {
        frmIncluirListas->hide();
        cmdIncluirListas->setText(kIncluir);
    }
}

void Frm_PlanillaEdt::AgregaListas()
{
    const QString clase = ModGlobal::Cfg(u"ClasePrecioVenta"_s);
    FlexGrid& g = *mGrilla;
    // The key column is the last one now, but not once the blocks are added, so its position is
    // fixed beforehand.
    const int K = g.Cols() - 1;
    QStringList tildadas;
    for (int i = 0; i < lstListas->topLevelItemCount(); ++i)
        if (lstListas->topLevelItem(i)->checkState(0) == Qt::Checked)
            tildadas << lstListas->topLevelItem(i)->text(0);
    const QString condicion = ListasPlanilla::Condicion(tildadas);
    if (condicion.isEmpty())
        return;

    Dll_Display& cartel = ModGlobal::gDisplay();
    cartel.CartelInicio(u"Listas de Precios"_s, true);
    try {
        std::vector<ListasPlanilla::Lista> listas;
        pasoListas([&] {
            // A retry after a partial read would otherwise list the same price lists twice.
            listas.clear();
            DB_Dll& db = ModGlobal::gDB();
            AdoRecordset rs;
            db.AbrirRecordset(ListasPlanilla::SentenciaCabeceras(condicion), rs, 0, 1);
            for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
                const QVariant nombre = rs.value(u"nombre"_s), id = rs.value(u"idlista"_s);
                if (nombre.isNull() || id.isNull())
                    throw AdoException(94, u"Uso no válido de Null"_s);
                listas.push_back({id.toString(), nombre.toString()});
            }
            db.CierraRecordset(rs);
        });
        ListasPlanilla::AgregaBloques(g, listas);

        std::vector<qint64> claves;
        QStringList codigos;
        for (int r = 1; r < g.Rows(); ++r)
            if (const qint64 k = qint64(Vb::Val(g.TextMatrix(r, K))); k > 0)
                claves.push_back(k);
        // The search starts after the key column, leaving the item's own columns out. codigos is
        // filled in the same order, so columnas[i] and codigos[i] speak of the same list.
        const std::vector<int> columnas = ListasPlanilla::ColumnasPrecio(g, K + 1);
        for (int c : columnas)
            codigos << ListasPlanilla::ListaDeColumna(g.TextMatrix(0, c));
        ListasPlanilla::Articulos articulos;
        // If a failure here is ignored, articulos stays empty and the rows with a key are filled
        // from sinFilas below.
        pasoListas([&] { articulos = ListasPlanilla::LeePrecios(ModGlobal::gDB().gCnn(), claves, codigos, clase); });

        ListasPlanilla::Formato formato;
        formato.piva = Utilidades::AjusteACur(ModGlobal::Cfg(u"piva"_s));
        const ListasPlanilla::ArticuloListas sinFilas;
        const int ultima = g.Cols() - 1;
        // The cells are written silently and the grid is told once at the end. Every way out of
        // the loop has to undo this, which is why the catch repeats the same two lines.
        g.modelo().silencioso = true;
        for (int r = 1; r < g.Rows(); ++r) {
            const QString textoClave = g.TextMatrix(r, K);
            const qint64 k = qint64(Vb::Val(textoClave));
            if (k <= 0)
                continue;
            const auto it = articulos.constFind(k);
            const ListasPlanilla::ArticuloListas& a = it == articulos.constEnd() ? sinFilas : *it;
            // claveDe looks for a row's key in the last column, so the key is copied there now
            // that K is no longer last.
            g.setTextMatrix(r, ultima, textoClave);
            bool cancelado = false;
            cartel.CartelMostrar(cancelado, a.codigo, QString::number(r) + u" de "_s + QString::number(g.Rows()));
            if (cancelado) {
                cartel.CartelCerrar();
                break;
            }
            // Six cells per list, starting one column before the price: with the price in column
            // 12 they fill 11 to 16. Each list is its own step, so an ignored error does not stop
            // the row's other lists.
            for (size_t i = 0; i < columnas.size(); ++i)
                pasoListas([&] {
                    const QStringList celdas = ListasPlanilla::Celdas(a, codigos[qsizetype(i)], formato);
                    for (int j = 0; j < 6; ++j)
                        g.setTextMatrix(r, columnas[i] - 1 + j, celdas[j]);
                });
        }
        g.modelo().silencioso = false;
        g.modelo().avisaCambios();
    } catch (const FinListas&) {
        mGrilla->modelo().silencioso = false;
        mGrilla->modelo().avisaCambios();
    }
    cartel.CartelCerrar();
}
