// The supplies and tasks of a composite item as an item window shows them
// (the layout of both grids, the supplies' lines, the sum of their
// percentages, the cost from supplies and tasks, the copy of another item's
// supplies, the tab's check boxes) and the custom-field grid.
#include "itemwindow/rejillasarticulo.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <optional>
#include <stdexcept>

#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/estadoarticulo.h"
#include "item/lectorarticulo.h"
#include "item/muestraarticulo.h"
#include "item/presentacionarticulo.h"
#include "lookup/lib_clscons3.h"
#include "lookup/mascaras.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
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

// A grid emptied to its titles and one blank data row; a width of -1 keeps
// the column's width.
void titula(FlexGrid* g, const std::vector<PresentacionArticulo::ColumnaGrilla>& columnas)
{
    g->Clear();
    g->setRows(2);
    g->setCols(int(columnas.size()));
    g->setFixedRows(1);
    g->setFixedCols(0);
    for (int c = 0; c < int(columnas.size()); ++c) {
        if (columnas[size_t(c)].ancho >= 0)
            g->setColWidth(c, columnas[size_t(c)].ancho);
        g->setTextMatrix(0, c, columnas[size_t(c)].titulo);
        g->setTextMatrix(1, c, QString());
    }
}

}  // namespace

void RejillasArticulo::InicializaGrids()
{
    InicializaGrillaInsumos();
    titula(c_.tareas, PresentacionArticulo::ColumnasTareas(c_.anchoTwips, e_.perfil()));
}

// The supplies grid alone: a change of mode, or a copy of another item's
// supplies, leaves the tasks as they are.
void RejillasArticulo::InicializaGrillaInsumos()
{
    titula(c_.insumos, PresentacionArticulo::ColumnasInsumos(c_.anchoTwips, porPorcentaje(), e_.perfil()));
    c_.editorInsumos->hide();
    c_.editorTareas->hide();
}

// The supplies of the shown item, once per item: a repeated display of the
// same item (a change of currency) finds them in the grid already.  A read
// that fails is shown with this routine's name: retry reads again, ignore
// goes on with an empty grid, any other answer leaves.
void RejillasArticulo::CargarInsumos(const QString& codigo)
{
    if (e_.mInsumosCargados)
        return;
    e_.mInsumosCargados = true;
    InicializaGrids();
    if (const auto insumos = leeInsumos(codigo, u"cargarinsumos"_s))
        llenaInsumos(*insumos);
}

// Lines into the supplies grid from row 1, each quantity through the
// supplies editor (hidden) and the field rules, which price the line; a
// refused line keeps its texts.
void RejillasArticulo::llenaInsumos(const std::vector<InsumoFicha>& insumos)
{
    std::vector<QString> clases;
    for (const InsumoFicha& i : insumos)
        clases.push_back(i.clasePr);
    QLineEdit* editor = c_.editorInsumos;
    MuestraArticulo::LlenaInsumos(*c_.insumos, PresentacionArticulo::FilasInsumos(insumos, int(e_.mDecimales)), clases,
                                  [this, editor](const QString& cantidad) {
                                      ::Controles::setDataField(editor, u"INSUMO_Cantidad"_s);
                                      ::Controles::setTag(editor, QString());
                                      editor->setText(cantidad);
                                      v_.controlActivo(editor);
                                      v_.CampoValida(editor);
                                  });
}

void RejillasArticulo::SumaPorcentajesInsumos()
{
    if (!porPorcentaje())
        return;
    c_.acumPorcentaje->setText(PresentacionArticulo::SumaPorcentajes(PresentacionArticulo::FilasDe(*c_.insumos)));
    c_.acumPorcentaje->show();
}

// The cost from the supplies (left out when they go by percentage) and the
// tasks, into the cost label and the supplies' cost box, and shown by the
// window.  Asked to pass it on (Pasar) with the automatic cost ticked, it
// becomes the supplier-list price; the cost and that price are locked, and
// when the cost was another the two are validated again, so the cost
// follows from the list price through the item's chain and policy, as the
// save then stores both.  The lines priced while an item is shown pass
// nothing on: the stored item keeps its list price and cost.
void RejillasArticulo::CalculaCostoConInsumos(bool Pasar)
{
    const Currency suma = PresentacionArticulo::SumaCostos(PresentacionArticulo::FilasDe(*c_.insumos), PresentacionArticulo::FilasDe(*c_.tareas), porPorcentaje());
    const QString texto = ModGlobal::FmtMonedaCur(suma.raw(), std::max(0, int(e_.mDecimales)));
    c_.costo->setText(texto);
    if (QLineEdit* t = v_.cajaCampo(u"COSTOINSUMOS"_s))
        t->setText(texto);
    v_.costoDeInsumos(texto);
    if (!Pasar || e_.mCargandoArticulo || !c_.costoAutomatico->isChecked())
        return;
    QLineEdit* lista = v_.cajaCampo(u"PRECIO"_s + e_.mClaseListaProv.trimmed());
    QLineEdit* costo = v_.cajaCampo(u"COSTO"_s);
    if (!lista || !costo)
        return;
    lista->setText(texto);
    costo->setEnabled(false);
    lista->setEnabled(false);
    if (PresentacionArticulo::CostoDistintoDelTotal(costo->text(), suma)) {
        v_.CampoValida(lista);
        v_.CampoValida(costo);
    }
}

// "Copiar de...": the supply lines of another item with supplies, each
// priced as if typed.  Only the supplies grid is laid out again: the tasks
// stay, so the next save keeps them.
void RejillasArticulo::CmdCopiarInsumos_Click()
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
    if (const auto insumos = leeInsumos(elegido, QString())) {
        if (insumos->empty())
            operador().msgBox(u"El Articulo Seleccionado no contiene insumos"_s, Msg::Critical | Msg::OkOnly,
                              u"Aviso al Operador"_s);
        else
            llenaInsumos(*insumos);
    }
    // The total shown follows the grid also when no line was priced (free
    // text only, or none).
    CalculaCostoConInsumos(false);
}

// ---------------------------------------------------------------- check boxes

void RejillasArticulo::VerSiProduccion()
{
    QLineEdit* origen = v_.cajaCampo(u"Procedencia"_s);
    if (!origen)
        return;
    if (c_.produccion->isChecked()) {
        origen->setText(u"PRODUCCION"_s);
        origen->setEnabled(false);
    } else {
        origen->clear();
        origen->setEnabled(true);
    }
}

void RejillasArticulo::ChkInsumosPorPorcentaje_Click()
{
    c_.acumPorcentaje->setVisible(porPorcentaje());
    if (porPorcentaje())
        SumaPorcentajesInsumos();
    // Only the supplies change layout: the tasks stay, so the next save
    // keeps them.
    InicializaGrillaInsumos();
}

void RejillasArticulo::chkCosto_Click()
{
    const bool marcado = c_.costoAutomatico->isChecked();
    c_.costoTitulo->setVisible(marcado);
    c_.costo->setVisible(marcado);
    if (marcado)
        CalculaCostoConInsumos(false);
}

// The tasks' editor writes into its cell as it is typed, only while it is
// open over that cell: the hidden editor emptied on entering another cell
// leaves that cell alone.
void RejillasArticulo::txtEdit3_Change()
{
    if (e_.mTareasCargadas && !c_.editorTareas->isHidden())
        c_.tareas->setText(c_.editorTareas->text());
}

// ---------------------------------------------------------------- custom fields

// The site's own item columns ("P_..."): one row each, the name without
// the prefix and, asked for, the item's value.  The name column is fixed:
// only the values are edited.
void RejillasArticulo::AsignarPersonalizados(AdoRecordset& rs, bool conValores)
{
    FlexGrid* grilla = c_.personalizados;
    Utilidades util;
    for (;;) {
        try {
            grilla->setFixedRows(0);
            grilla->setFixedCols(0);
            grilla->setRows(1);
            grilla->setCols(2);
            grilla->setTextMatrix(0, 0, u"Campo"_s);
            grilla->setTextMatrix(0, 1, u"Valor"_s);
            const auto campos =
                PresentacionArticulo::Personalizados(rs, conValores, &ModGlobal::gDB().gCnn().catalog());
            grilla->setRows(int(campos.size()) + 1);
            for (size_t i = 0; i < campos.size(); ++i) {
                grilla->setTextMatrix(int(i) + 1, 0, campos[i].nombre);
                grilla->setTextMatrix(int(i) + 1, 1, campos[i].valor);
            }
            grilla->setColWidth(0, 2000);
            grilla->setColWidth(1, 4000);
            if (!campos.empty()) {
                grilla->setFixedRows(1);
                grilla->setFixedCols(1);
                grilla->setRow(1);
                grilla->setCol(1);
            }
            return;
        } catch (const std::exception& ex) {
            if (util.MuestraError(1, QString::fromUtf8(ex.what()), 18, u"UltimoNumero$"_s) != 4)
                return;
        }
    }
}
