// The drafts window's own events: its size, Enter and the row marker of
// the grid, and the template bar.
#include <QAction>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QToolBar>

#include "controls/grid/vldbgrid.h"
#include "platform/flexgrid.h"
#include "sheet/drafts/eventosborrador.h"
#include "sheet/drafts/frmborradorprecios.h"
#include "ui/estadoformulario.h"
#include "ui/plantillas.h"

using namespace Qt::StringLiterals;

namespace {
constexpr int kTwips = 15;
const QString kGrupo = u"Trovanda2"_s;
}  // namespace

void FrmBorradorPrecios::ConectaGrillaYPlantillas()
{
    connect(VlDbGrid1, &VlDbGrid::MSFlexGridKeyPress, this, [this](int& k) { VlDbGrid1_MSFlexGridKeyPress(k); });
    connect(VlDbGrid1, &VlDbGrid::MSFlexGridRowColChange, this, [this] { VlDbGrid1_MSFlexGridRowColChange(); });
    connect(TbarPlantilla, &QToolBar::actionTriggered, this,
            [this](QAction* a) { TbarPlantilla_ButtonClick(a->data().toString()); });
    connect(CboPlantilla, &QComboBox::activated, this, [this] { CboPlantilla_Click(); });
}

void FrmBorradorPrecios::resizeEvent(QResizeEvent* evento)
{
    QWidget::resizeEvent(evento);
    Form_Resize();
}

void FrmBorradorPrecios::Form_Resize()
{
    const EventosBorrador::Tamano t = EventosBorrador::TamanoGrilla(
        width() * kTwips, height() * kTwips, CmdCargar->height() * kTwips, LblMensaje->height() * kTwips);
    if (t.ancho)
        VlDbGrid1->resize(*t.ancho / kTwips, VlDbGrid1->height());
    if (t.alto)
        VlDbGrid1->resize(VlDbGrid1->width(), *t.alto / kTwips);
}

void FrmBorradorPrecios::VlDbGrid1_MSFlexGridKeyPress(int& KeyAscii)
{
    if (KeyAscii == 13)
        CmdPreciosVenta->click();
}

void FrmBorradorPrecios::VlDbGrid1_MSFlexGridRowColChange()
{
    const FlexGrid& g = *VlDbGrid1->MsFlexGrid;
    if (g.Row() < 0 || g.Row() >= g.Rows() || g.Col() < 0 || g.Col() >= g.Cols())
        return;
    // The current cell within the inner grid, in its own coordinates.
    const QRect celda = g.visualRect(g.model()->index(g.Row(), g.Col()));
    const QPoint arriba = g.viewport()->mapTo(&g, celda.topLeft());
    const EventosBorrador::Regla r = EventosBorrador::PosicionRegla(
        VlDbGrid1->x() * kTwips, VlDbGrid1->y() * kTwips, VlDbGrid1->width() * kTwips, g.y() * kTwips,
        arriba.y() * kTwips, celda.height() * kTwips);
    if (r.ancho)
        PicRegla->setGeometry(r.izquierda / kTwips, r.arriba / kTwips, *r.ancho / kTwips, PicRegla->height());
    else
        PicRegla->move(r.izquierda / kTwips, r.arriba / kTwips);
    PicRegla->show();
    PicRegla->raise();
}

void FrmBorradorPrecios::TbarPlantilla_ButtonClick(const QString& clave)
{
    AplicarPlantilla(clave.trimmed());
}

void FrmBorradorPrecios::CboPlantilla_Click()
{
    AplicarPlantilla(u"Aplicar"_s);
}

void FrmBorradorPrecios::AplicarPlantilla(const QString& comando)
{
    EventosBorrador::Rutinas r;
    r.aplicar = [this] { RestauraPlantilla(); };
    r.nueva = [this] {
        CboPlantilla->setEditText(QString());
        CboPlantilla->setFocus();
    };
    r.grabar = [this] { ModGlobal::GuardaPlantilla(kGrupo, this); };
    r.eliminar = [this] { ModGlobal::BorraPlantilla(kGrupo, this); };
    EventosBorrador::AplicarPlantilla(CboPlantilla->currentText(), comando, r);
    // The grid keeps its column choice under the template's name, so that
    // each template's columns stay with the loads that follow.
    VlDbGrid1->pOnlyObjectName = ModGlobal::SufijoPlantilla(kGrupo, CboPlantilla->currentText());
}

void FrmBorradorPrecios::RestauraPlantilla()
{
    const QString sufijo = ModGlobal::SufijoPlantilla(kGrupo, CboPlantilla->currentText());
    VlDbGrid1->pOnlyObjectName = sufijo;
    {
        struct Fin {
            bool& f;
            ~Fin() { f = false; }
        } fin{mRestaurando};
        mRestaurando = true;
        ModGlobal::AplicaPlantilla(kGrupo, this);
    }
    // The template's columns become this user's choice under its name: the
    // reload and the loads after it show them, not an older choice.
    VlDbGrid1->GrabaCampos();
    CmdCargar_Click();
    // A load lays the columns out afresh: the template's widths go on the
    // loaded columns.  The page size stays the load's.
    const long pagina = VlDbGrid1->PageSizeValor();
    ModGlobal::RecuperaUltimosValoresDB(this, sufijo, VlDbGrid1->objectName());
    VlDbGrid1->setPageSize(pagina);
}
