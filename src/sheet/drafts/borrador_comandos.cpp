// The commands over the selected rows of the drafts window: apply their
// drafts, delete them, and the export of the grid.
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

#include <optional>

#include "controls/grid/vldbgrid.h"
#include "core/modglobal.h"
#include "core/pasos.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/comandosarticulo.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "platform/utilidades.h"
#include "replication/lote.h"
#include "sheet/drafts/aplicacionborrador.h"
#include "sheet/drafts/frmborradorprecios.h"
#include "sheet/grabahtml.h"
#include "ui/dll_display.h"

using namespace Qt::StringLiterals;

namespace {

struct Salida {};

// Runs a step with the error dialog's retry, ignore and leave (Salida).
void paso(const std::function<void()>& f, const QString& rutina = QString())
{
    Utilidades util;
    ModGlobal::EjecutaPaso<Salida>(f, [&util, &rutina](long n, const QString& d) {
        return util.MuestraError(int(n), d, 18, rutina);
    });
}

// Clears a flag when the command ends, however it ends.
struct Bandera {
    bool& b;
    explicit Bandera(bool& f) : b(f) { b = true; }
    ~Bandera() { b = false; }
};

}  // namespace

QList<int> FrmBorradorPrecios::FilasElegidas() const
{
    const FlexGrid& g = *VlDbGrid1->MsFlexGrid;
    const int desde = g.Row(), hasta = g.RowSel();
    const int paso = desde > hasta ? -1 : 1;
    QList<int> out;
    for (int f = desde;; f += paso) {
        out << f;
        if (f == hasta)
            break;
    }
    return out;
}

void FrmBorradorPrecios::MuestraCartel(int fila)
{
    const FlexGrid& g = *VlDbGrid1->MsFlexGrid;
    QStringList titulos;
    for (int c = 0; c < g.Cols(); ++c)
        titulos << g.TextMatrix(0, c);
    const char* columna = TipoCodigo() == RevisionBorrador::TipoCodigo::Interno ? "IdArticulo"
                          : TipoCodigo() == RevisionBorrador::TipoCodigo::EAN ? "EAN"
                                                                               : "CODIGOPROVEEDOR";
    const int c = ModGlobal::ColumnaGrilla(titulos, QLatin1String(columna));
    FrmCartel->show();
    FrmCartel->raise();
    LblMostrar->setText(u"Aplicando Cambio de Precios\r\nEspere Por Favor\r\n"_s
                        + (c >= 0 ? g.TextMatrix(fila, c) : QString()));
    FrmCartel->repaint();
}

bool FrmBorradorPrecios::RecorreFilas(const QList<int>& filas, bool cartel,
                                      const std::function<void(const QString&)>& accion)
{
    FlexGrid& g = *VlDbGrid1->MsFlexGrid;
    try {
        Bandera corriendo(mAplicando);
        for (int f : filas) {
            paso([&] {
                g.setRow(f);
                if (cartel)
                    MuestraCartel(f);
            });
            QString codigo;
            paso([&] { codigo = RevisionBorrador::CodigoArticulo(TipoCodigo(), g, f); });
            // A row without an item (a code of no item, an empty grid) has
            // nothing to act on.
            if (codigo.trimmed().isEmpty())
                continue;
            paso([&] { accion(codigo); });
        }
    } catch (const Salida&) {
        return false;
    }
    return true;
}

void FrmBorradorPrecios::cmdAplicar_Click()
{
    // A second start while a run yields to the window would apply twice.
    if (mAplicando || mCargando)
        return;
    const QList<int> filas = FilasElegidas();
    const QString pregunta =
        filas.size() > 1 ? u"Esta opcion aplicará todos los registros seleccionados\r\n-Esta seguro de Continuar...?"_s
                         : u"Atención, hay solo un registro seleccionado, \r\n Para aplicar a todos recuerde "
                           u"seleccionarlos \r\n-Esta seguro de Continuar...?"_s;
    if (operador().msgBox(pregunta, int(Msg::YesNo) | Msg::Question, u"Atención!"_s) != Msg::Yes)
        return;
    const QString autor = cboUsuarios->currentText();
    QStringList costosNuevos;
    // every applied row reaches the other databases in one batch at the end
    std::optional<ModGruposEmp::LoteCorrida> lote(std::in_place);
    const bool completa = RecorreFilas(filas, true, [&](const QString& codigo) {
        const AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo(codigo, autor);
        if (!r.costoNuevo.isEmpty())
            costosNuevos << r.costoNuevo;
    });
    lote->Envia();
    lote.reset();
    ModGlobal::gDisplay().CartelCerrar();
    FrmCartel->hide();
    // A new cost now live reaches the quotations and the composites that
    // follow it, as after the item window's own save.
    try {
        for (const QString& codigo : std::as_const(costosNuevos)) {
            QString moneda;
            paso([&] {
                moneda = Utilidades::ValorCampoTexto(ModGlobal::gDB().DatosTabla(
                             u"V_TARMENO"_s, codigo, u"MONEDA"_s, u"IDARTICULO"_s, 8, QString(), true, false))
                             .trimmed();
            });
            paso([&] { ConfirmaCambioCosto(false, codigo, moneda, moneda); });
            paso([&] { ConfirmaCambioCosto(true, codigo, moneda, moneda); });
        }
    } catch (const Salida&) {
        return;
    }
    if (!completa)
        return;
    CmdCargar_Click();
    FrmCartel->hide();
}

void FrmBorradorPrecios::cmdBorrar_Click()
{
    if (mAplicando || mCargando)
        return;
    if (operador().msgBox(u"Muy importante...\r\nEsta opcion borra todos los registros seleccionados\r\n"
                          u"-Esta seguro de Continuar...?"_s,
                          int(Msg::YesNo) | Msg::Question | Msg::DefaultButton2, u"Atención!"_s)
        != Msg::Yes)
        return;
    const QList<int> filas = FilasElegidas();
    const QString autor = cboUsuarios->currentText();
    ModGruposEmp::LoteCorrida lote;
    const bool completa =
        RecorreFilas(filas, false, [&](const QString& codigo) { AplicacionBorrador::BorraArticulo(codigo, autor); });
    lote.Envia();
    if (completa)
        CmdCargar_Click();
}

void FrmBorradorPrecios::cmdExportar_Click()
{
    // The page the grid shows, under the window's caption.
    GrabaHtml::Exporta(*VlDbGrid1->MsFlexGrid, windowTitle());
}
