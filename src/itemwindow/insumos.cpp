// The supplies and tasks of a composite item as the display shows them:
// the supplies grid, the sum of the supplies' percentages and the cost
// worked out from supplies and tasks.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>

#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "data/modglobal_db.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "platform/operador.h"
#include "itemwindow/modelo/lectorarticulo.h"
#include "itemwindow/modelo/presentacionarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace {

// The supplies of `codigo`.  A read that fails is shown (under `rutina`);
// retry reads again, any other answer gives up (nothing).
std::optional<std::vector<InsumoFicha>> leeInsumos(const QString& codigo, const QString& rutina)
{
    for (;;) {
        try {
            return LectorArticulo(ModGlobal::gDB()).LeeInsumos(codigo);
        } catch (const ProgramaTerminado&) {
            throw;
        } catch (const std::exception& ex) {
            if (ModGlobal::gUtil().MuestraError(int(ModGlobal::NumeroError(ex)), ModGlobal::DescripcionError(ex), 18,
                                                rutina)
                != Msg::Retry)
                return std::nullopt;
        }
    }
}

}  // namespace

// The supplies of the shown item, once per item: a repeated display of the
// same item (a change of currency) finds them in the grid already.  Each
// line's quantity is validated as if typed, which prices the line.  A read
// that fails is shown with this routine's name: retry reads again, ignore
// goes on with an empty grid, any other answer leaves.
void FrmTarmenoSuper::CargarInsumos()
{
    if (mInsumosCargados)
        return;
    mInsumosCargados = true;
    InicializaGrids();
    const auto insumos = leeInsumos(txtFields[0]->text(), u"cargarinsumos"_s);
    if (!insumos)
        return;
    const auto filas = PresentacionArticulo::FilasInsumos(*insumos, int(mDecimales));
    if (filas.empty())
        return;
    llenaInsumos(filas);
}

// Lines into the supplies grid from row 1, each quantity through the
// supplies editor (hidden) and the field rules; a refused line keeps its
// texts.
void FrmTarmenoSuper::llenaInsumos(const std::vector<PresentacionArticulo::FilaGrilla>& filas)
{
    MuestraArticulo::LlenaInsumos(*MSFlexGrid2, filas, {}, [this](const QString& cantidad) {
        Controles::setDataField(TxtEdit2, u"INSUMO_Cantidad"_s);
        Controles::setTag(TxtEdit2, QString());
        TxtEdit2->setText(cantidad);
        mControlActivo = TxtEdit2;
        CampoValida(TxtEdit2);
    });
}

void FrmTarmenoSuper::SumaPorcentajesInsumos()
{
    if (!ChkInsumosPorPorcentaje->isChecked())
        return;
    namespace PA = PresentacionArticulo;
    lblAcumPorcentaje->setText(PA::SumaPorcentajes(PA::FilasDe(*MSFlexGrid2)));
    lblAcumPorcentaje->show();
}

// The cost from the supplies (left out when they go by percentage) and the
// tasks, shown.  Asked to pass it on (Pasar) with the automatic cost
// ticked, it becomes the supplier-list price; the cost and that price are
// locked, and when the cost was another the two are validated again, so
// the cost follows from the list price through the item's policy.
void FrmTarmenoSuper::CalculaCostoConInsumos(bool Pasar)
{
    namespace PA = PresentacionArticulo;
    const Currency suma = PA::SumaCostos(PA::FilasDe(*MSFlexGrid2), PA::FilasDe(*MSFlexGrid4),
                                         ChkInsumosPorPorcentaje->isChecked());
    const QString texto = ModGlobal::FmtMonedaCur(suma.raw(), std::max(0, int(mDecimales)));
    lblCosto->setText(texto);
    if (QLineEdit* t = Txt(u"COSTOINSUMOS"_s))
        t->setText(texto);
    LblCalculoInsumos->setText(u"Calculo Insumos $ "_s + texto);
    if (!Pasar || !chkCosto->isChecked())
        return;
    const QString campoLista = u"PRECIO"_s + mClaseListaProv.trimmed();
    QLineEdit* lista = Txt(campoLista);
    QLineEdit* costo = Txt(u"COSTO"_s);
    if (!lista || !costo)
        return;
    lista->setText(texto);
    costo->setEnabled(false);
    lista->setEnabled(false);
    if (PresentacionArticulo::CostoDistintoDelTotal(costo->text(), Utilidades::TextoACur(texto))) {
        CampoValida(lista);
        CampoValida(costo);
    }
}

// "Copiar de...": the supply lines of another item with supplies, each
// priced as if typed.  Only the supplies grid is laid out again: the tasks
// stay.
void FrmTarmenoSuper::CmdCopiarInsumos_Click()
{
    Lib_ClsCons3& consulta = ModGlobal::gConsulta();
    consulta.CampoDevuelto = u"IdArticulo"_s;
    QString sql = u"SELECT V_TARMENO.DESCRIPCION, V_TARMENO.IDARTICULO  FROM V_TARMENO LEFT OUTER JOIN"
                  " V_MA_INSUMOS ON V_TARMENO.IDARTICULO = V_MA_INSUMOS.IdArticulo"
                  " WHERE V_MA_INSUMOS.IdArticuloInsumo <> ''  GROUP BY V_TARMENO.DESCRIPCION,V_TARMENO.IDARTICULO"
                  " order by V_TARMENO.DESCRIPCION"_s;
    consulta.ConsultaSearch(sql, nullptr, QString(), nullptr, nullptr, QString(), false);
    const QString elegido = Utilidades::ValorCampoTexto(consulta.ValorDevuelto).trimmed();
    if (elegido.isEmpty())
        return;
    InicializaGrillaInsumos();
    // The same read as the item's own supplies; giving up after a failed
    // read leaves the grid empty.
    const auto insumos = leeInsumos(elegido, QString());
    if (!insumos) {
        CalculaCostoConInsumos(false);
        return;
    }
    const auto filas = PresentacionArticulo::FilasInsumos(*insumos, int(mDecimales));
    if (filas.empty()) {
        operador().msgBox(u"El Articulo Seleccionado no contiene insumos"_s, Msg::Critical | Msg::OkOnly,
                          u"Aviso al Operador"_s);
    } else {
        llenaInsumos(filas);
    }
    // The total shown follows the grid also when no line was priced (free
    // text only, or none).
    CalculaCostoConInsumos(false);
}
