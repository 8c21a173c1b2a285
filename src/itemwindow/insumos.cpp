// The supplies and tasks of a composite item as the display shows them:
// the supplies grid, the sum of the supplies' percentages and the cost
// worked out from supplies and tasks.
#include "itemwindow/frmtarmenosuper.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>

#include "core/modglobal_fmt.h"
#include "itemwindow/modelo/presentacionarticulo.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

namespace {

// The data rows of a supplies or tasks grid (row 0 holds the headings).
std::vector<PresentacionArticulo::FilaGrilla> filasDe(const FlexGrid* g)
{
    std::vector<PresentacionArticulo::FilaGrilla> filas;
    for (int f = 1; f < g->Rows(); ++f) {
        PresentacionArticulo::FilaGrilla fila;
        for (int c = 0; c < 5; ++c)
            fila[size_t(c)] = g->TextMatrix(f, c);
        filas.push_back(fila);
    }
    return filas;
}

}  // namespace

// The supplies of the shown item, once per item: a repeated display of the
// same item (a change of currency) finds them in the grid already.
void FrmTarmenoSuper::CargarInsumos()
{
    if (mInsumosCargados)
        return;
    mInsumosCargados = true;
    InicializaGrids();
    const auto filas = PresentacionArticulo::FilasInsumos(mFicha.insumos, int(mDecimales));
    if (filas.empty())
        return;
    MSFlexGrid2->setRows(int(filas.size()) + 1);
    for (size_t f = 0; f < filas.size(); ++f)
        for (int c = 0; c < 5; ++c)
            MSFlexGrid2->setTextMatrix(int(f) + 1, c, filas[f][size_t(c)]);
    MSFlexGrid2->setRow(int(filas.size()));
}

void FrmTarmenoSuper::SumaPorcentajesInsumos()
{
    if (!ChkInsumosPorPorcentaje->isChecked())
        return;
    lblAcumPorcentaje->setText(PresentacionArticulo::SumaPorcentajes(filasDe(MSFlexGrid2)));
    lblAcumPorcentaje->show();
}

// The cost from the supplies (left out when they go by percentage) and the
// tasks, shown.  Asked to pass it on (Pasar) with the automatic cost
// ticked, it becomes the supplier-list price; the cost and that price are
// locked, and when the cost was another the two are validated again, so
// the cost follows from the list price through the item's policy.
void FrmTarmenoSuper::CalculaCostoConInsumos(bool Pasar)
{
    const Currency suma = PresentacionArticulo::SumaCostos(filasDe(MSFlexGrid2), filasDe(MSFlexGrid4),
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
