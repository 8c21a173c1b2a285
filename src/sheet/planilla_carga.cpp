// The sheet: the filters turned into the grid's statement and its first
// page, the number formats of the discount columns, and one row read again
// after another window changed its item.
#include "sheet/frm_planillaedt.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/vldbgrid.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/busqueda.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "sheet/hojaplanilla.h"

using namespace Qt::StringLiterals;

SentenciaPlanilla::Filtros Frm_PlanillaEdt::Filtros() const
{
    using F = SentenciaPlanilla::Filtros;
    static const struct {
        const char* campo;
        QString F::*texto;
    } kCampos[] = {
        {"CodigoDesde", &F::CodigoDesde},       {"CodigoHasta", &F::CodigoHasta},
        {"Descripcion", &F::Descripcion},       {"ProveedorDesde", &F::ProveedorDesde},
        {"ProveedorHasta", &F::ProveedorHasta}, {"RubroDesde", &F::RubroDesde},
        {"RubroHasta", &F::RubroHasta},         {"TipoDesde", &F::TipoDesde},
        {"TipoHasta", &F::TipoHasta},           {"FamiliaDesde", &F::FamiliaDesde},
        {"FamiliaHasta", &F::FamiliaHasta},     {"Deposito", &F::Deposito},
        {"FechaAlta", &F::FechaAlta},
    };
    F f;
    for (const auto& c : kCampos)
        if (const QLineEdit* t = Txt(QLatin1String(c.campo)))
            f.*(c.texto) = t->text();
    // Only a tick counts for the stock boxes; any state but unticked
    // includes the suspended items.
    f.incluirBajas = chkActivos->checkState() != Qt::Unchecked;
    f.stockMinimo = chkStockMinimo->checkState() == Qt::Checked;
    f.muestraStock = chkMuestraStock->checkState() == Qt::Checked;
    return f;
}

SentenciaPlanilla::Clases Frm_PlanillaEdt::Clases() const
{
    SentenciaPlanilla::Clases c;
    for (int n = 1; n <= 8; ++n)
        c[size_t(n - 1)] = NomClase(n);
    return c;
}

void Frm_PlanillaEdt::CmdCargar_Click()
{
    // A search still open under a filter box (the button pressed by its
    // shortcut) gives that box what was typed before the filters are read.
    if (!BusquedaCodigo1->isHidden())
        BusquedaCodigo1_LostFocus();
    mGrilla->setEnabled(true);
    if (cmdIncluirListas->text().compare(u"Ocultar"_s, Qt::CaseInsensitive) == 0) {
        frmIncluirListas->hide();
        cmdIncluirListas->setText(u"Incluir Listas de Precios >>"_s);
    }
    // A filter longer than any searched text is searched with its start,
    // and the operator is told so; the box keeps what he typed.
    SentenciaPlanilla::Filtros filtros = Filtros();
    if (SentenciaPlanilla::Acota(filtros))
        operador().msgBox(Busqueda::AvisoCortada(), int(Msg::OkOnly) | Msg::Information, u"Aviso al Operador"_s);
    QString error;
    const QString sentencia = SentenciaPlanilla::Sentencia(filtros, mBorrador, Clases(), &error);
    if (sentencia.isEmpty()) {
        operador().msgBox(error, int(Msg::OkOnly) | Msg::Exclamation, u"Aviso al Operador"_s);
        return;
    }
    const SentenciaPlanilla::Vista vista = SentenciaPlanilla::VistaDe(filtros, mBorrador);
    VlDbGrid1->setSql(sentencia + SentenciaPlanilla::Orden(vista));
    VlDbGrid1->setColumnas(true);
    VlDbGrid1->setAnchoColFijo(false);
    VlDbGrid1->setPageSize(2000);
    VlDbGrid1->setPrimaryKey(u"ID"_s);
    VlDbGrid1->setClaveFila(SentenciaPlanilla::ClaveFila(vista));
    VlDbGrid1->setSqlFilas(SentenciaPlanilla::SentenciaFilas(filtros, mBorrador));
    VlDbGrid1->setClavesPrimero(SentenciaPlanilla::ClavesPrimero(filtros));
    VlDbGrid1->pColorIntercalado = true;
    // The cells hold the stored amounts whole (a cost of 100,555 is
    // "100,555", a discount of 12,345 "12,345", which the box opens on and
    // a write compares); they show rounded (MuestraImportes).
    VlDbGrid1->setImportesCompletos(true);
    mCargadaBorrador.clear();
    mBorradoresCargados.clear();
    VlDbGrid1->LoadVlDBGrid();
    // Cells that go to a price draft are compared with the drafts as they
    // stand now, as the cells with the items.
    if (const CeldaPlanilla::Ajustes a = AjustesCelda(); a.retail && a.borradorPrecios) {
        try {
            mBorradoresCargados = CeldaPlanilla::LeeBorradoresBase(ModGlobal::gDB());
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception&) {
            // None known: the data layer has said what failed.
        }
    }
    AgregaListas();
    MuestraImportes();
    // The rows were painted by their stock as the page came, before the
    // list blocks: the colour reaches the blocks too.
    if (mGrilla->Cols() > 0 && (chkMuestraStock->isChecked() || chkStockMinimo->isChecked()))
        VlDbGrid1_PaginaCargada();
}

void Frm_PlanillaEdt::MuestraImportes()
{
    const std::vector<int> c = HojaPlanilla::ColumnasImporte(*mGrilla, Clases());
    QHash<int, FlexGridModel::FormaImporte> porcentajes;
    for (const int n : HojaPlanilla::ColumnasNumero(*mGrilla))
        porcentajes.insert(n, FlexGridModel::FormaImporte{2, false});
    mGrilla->modelo().setColumnasImporte(QList<int>(c.begin(), c.end()), ModGlobal::DecimalesDeModo(mDecimales),
                                         porcentajes);
}

bool Frm_PlanillaEdt::EsColumnaNumero(const QString& nombreColumna)
{
    return HojaPlanilla::EsColumnaNumero(nombreColumna);
}

void Frm_PlanillaEdt::ReleerFila(double Rw, qint32 ID)
{
    const int fila = int(std::lround(Rw));
    mCargadaBorrador.remove(ID);
    try {
        const HojaPlanilla::Relectura r = HojaPlanilla::ArmaRelectura(
            *mGrilla, [this](const QString& titulo) { return VlDbGrid1->EquiCampo(titulo, false); }, ID);
        DB_Dll& db = ModGlobal::gDB();
        AdoRecordset rs;
        QString sql = r.sentencia;
        db.AbrirRecordset(sql, rs, &db.gCnn(), 0, 1, -1, true);
        HojaPlanilla::AplicaRelectura(*mGrilla, fila, r, rs);
        db.CierraRecordset(rs);
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        // The row stays as it was; the data layer has said what failed.
    }
}
