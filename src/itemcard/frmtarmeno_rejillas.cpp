// The card's supplies, tasks and custom-field grids: the layout of the tab
// "&Insumos", the grids' editing through the item windows' shared
// RejillasArticulo (with the card's profile), and where the bill's total
// goes.
#include "itemcard/frmtarmeno.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "controls/toolbar/utilvel.h"
#include "itemwindow/layout_controles.h"
#include "platform/teclas.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"

using namespace Qt::StringLiterals;

namespace {

QLineEdit* editorDe(FlexGrid* grilla, const QString& nombre, const QString& fondo)
{
    auto* e = new QLineEdit(grilla);
    Disposicion::nombra(e, nombre);
    e->setFrame(false);
    e->setStyleSheet(u"QLineEdit { background-color: "_s + fondo + u"; }"_s);
    e->hide();
    Teclas::marcaEditorCelda(e);
    return e;
}

QLabel* negrita(QLabel* l)
{
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

}  // namespace

// The tab "&Insumos": the supplies with their copy button and mode boxes,
// the tasks, and the cost boxes below.
void frmTarmeno::ArmaInsumos(QWidget* p)
{
    auto* v = new QGridLayout(p);
    LblInsumos = negrita(new QLabel(u"Insumos/Componentes"_s, p));
    Disposicion::nombra(LblInsumos, u"LblInsumos"_s);
    LblInsumos->setProperty("Index", 0);
    LblInsumos->setAlignment(Qt::AlignCenter);
    CmdCopiarInsumos = new QPushButton(u"Copiar de..."_s, p);
    Disposicion::nombra(CmdCopiarInsumos, u"CmdCopiarInsumos"_s);
    QFont f = CmdCopiarInsumos->font();
    f.setBold(true);
    CmdCopiarInsumos->setFont(f);
    CmdCopiarInsumos->setAutoDefault(false);
    ChkInsumosPorPorcentaje = new QCheckBox(u"Por Porcentaje"_s, p);
    Disposicion::nombra(ChkInsumosPorPorcentaje, u"ChkInsumosPorPorcentaje"_s);
    Controles::setDataField(ChkInsumosPorPorcentaje, u"InsumosPorPorcentaje"_s);
    // A total: right-aligned, hidden until there is one.
    auto total = [p](const QString& nombre) {
        auto* l = new QLabel(p);
        Disposicion::nombra(l, nombre);
        l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        l->hide();
        return l;
    };
    lblAcumPorcentaje = total(u"lblAcumPorcentaje"_s);
    ChkProduccion = new QCheckBox(u"Estos insumos dscuentan Stock solo por produccion"_s, p);
    Disposicion::nombra(ChkProduccion, u"ChkProduccion"_s);
    MSFlexGrid2 = new FlexGrid(p);
    Disposicion::nombra(MSFlexGrid2, u"MSFlexGrid2"_s);
    TxtEdit2 = editorDe(MSFlexGrid2, u"TxtEdit2"_s, u"#ffffe0"_s);
    lblTareas = negrita(new QLabel(u"Tareas"_s, p));
    Disposicion::nombra(lblTareas, u"lblTareas"_s);
    lblTareas->setAlignment(Qt::AlignCenter);
    MSFlexGrid4 = new FlexGrid(p);
    Disposicion::nombra(MSFlexGrid4, u"MSFlexGrid4"_s);
    txtEdit3 = editorDe(MSFlexGrid4, u"txtEdit3"_s, u"white"_s);
    chkCosto = new QCheckBox(u"Calcular Costo Automáticamente."_s, p);
    Disposicion::nombra(chkCosto, u"chkCosto"_s);
    LblCostoTitulo = negrita(new QLabel(u"Costo:"_s, p));
    Disposicion::nombra(LblCostoTitulo, u"LblCostoTitulo"_s);
    LblCostoTitulo->hide();
    lblCosto = total(u"lblCosto"_s);
    chkCostoAtablaInsumos = new QCheckBox(u"Tomar costo insumo informado"_s, p);
    Disposicion::nombra(chkCostoAtablaInsumos, u"chkCostoAtablaInsumos"_s);
    chkCostoAtablaInsumos->hide();
    const int costo = IndiceTxt(u"CostoInsumos"_s);
    txtFields[costo]->setParent(p);
    txtFields[costo]->setEnabled(false);
    txtFields[costo]->setAlignment(Qt::AlignRight);
    lblLabels[costo]->setParent(p);
    lblLabels[costo]->setText(u"Costo de Insumos:"_s);

    auto* arriba = new QHBoxLayout;
    arriba->addWidget(CmdCopiarInsumos);
    arriba->addWidget(LblInsumos, 1);
    arriba->addWidget(ChkInsumosPorPorcentaje);
    arriba->addWidget(lblAcumPorcentaje);
    v->addLayout(arriba, 0, 0, 1, 4);
    v->addWidget(ChkProduccion, 1, 0, 1, 4);
    v->addWidget(MSFlexGrid2, 2, 0, 1, 4);
    v->addWidget(lblTareas, 3, 0, 1, 4);
    v->addWidget(MSFlexGrid4, 4, 0, 1, 4);
    v->addWidget(chkCosto, 5, 0);
    v->addWidget(LblCostoTitulo, 5, 1);
    v->addWidget(lblCosto, 5, 2);
    v->addWidget(lblLabels[costo], 6, 0);
    v->addWidget(txtFields[costo], 6, 1);
    v->setRowStretch(2, 2);
    v->setRowStretch(4, 1);
}

void frmTarmeno::ConectaRejillas()
{
    txtEdit = editorDe(MSFlexGrid5, u"txtEdit"_s, u"#ffffd0"_s);
    rejillas_ = new RejillasArticulo(*this, *this, RejillasArticulo::Controles::de(this), this);
    rejillas_->conecta();
}

void frmTarmeno::InicializaGrids() { rejillas_->InicializaGrids(); }

void frmTarmeno::SumaPorcentajesInsumos() { rejillas_->SumaPorcentajesInsumos(); }

void frmTarmeno::CalculaCostoConInsumos(bool Pasar) { rejillas_->CalculaCostoConInsumos(Pasar); }

void frmTarmeno::AsignarPersonalizados(AdoRecordset& rs, bool conValores)
{
    rejillas_->AsignarPersonalizados(rs, conValores);
    // Both columns inside the grid's column of "Mas Datos": the names take
    // nearly half, the values the rest (no scrolling sideways to a value).
    const int util = (kAnchoPersonalizados - MSFlexGrid5->verticalScrollBar()->sizeHint().width() - 4) * 15;
    MSFlexGrid5->setColWidth(0, util * 9 / 20);
    MSFlexGrid5->setColWidth(1, util - util * 9 / 20);
}

// The display's last grid steps: the percentages' total and the custom
// fields with the item's values.
void frmTarmeno::cierreGrillas()
{
    SumaPorcentajesInsumos();
    if (mRsArticulo)
        AsignarPersonalizados(*mRsArticulo, true);
}

void frmTarmeno::controlActivo(QWidget* control) { mControlActivo = control; }

void frmTarmeno::consultaHabilitada(bool habilitada) { UtilVel1->setConsultaEnabled(habilitada); }

QLineEdit* frmTarmeno::cajaCampo(const QString& campo) const { return Txt(campo); }

// The card shows the bill's total only in the supplies' own label.
void frmTarmeno::costoDeInsumos(const QString& total) { Q_UNUSED(total); }
