// The sale-price grid at the foot of the window: its load, its
// recomputation from the cost, the ungroup button of a group row and the
// editing of its cells in place.  The
// rules live in RejillaVentas; here the grid gets the window's font and is
// shown.
#include "itemwindow/frmtarmenosuper.h"

#include <QScrollBar>

#include <QCoreApplication>
#include <QFontMetrics>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>

#include "core/modglobal_error.h"
#include "core/modglobal_fmt.h"
#include "core/pasos.h"
#include "data/modglobal_sentencias.h"
#include "itemwindow/camposventana.h"
#include "item/celdasprecio.h"
#include "controls/grid/edicionrejillas.h"
#include "platform/operador.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/teclas.h"
#include "platform/utilidades.h"

using namespace Qt::StringLiterals;

void FrmTarmenoSuper::CargarListasDeVentas(const QString& grupo)
{
    RejillaVentas& r = validacion().rejillaVentas();
    // The letters' width in the grid's font, plus the margins the view
    // keeps on both sides of a cell's text (the suite's grid has none).
    const auto margen = [this] {
        return 2 * (MSFlexGrid6->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, MSFlexGrid6) + 1);
    };
    r.anchoX = [this, margen](int n) {
        return (QFontMetrics(MSFlexGrid6->font()).horizontalAdvance(QString(n, u'X')) + margen()) * 15;
    };
    // A title of wide capitals ("MKTEORICO") needs more than its count of
    // letters: the text itself is measured.
    r.anchoTexto = [this, margen](const QString& texto) {
        return (QFontMetrics(MSFlexGrid6->font()).horizontalAdvance(texto.trimmed()) + margen() + 2) * 15;
    };
    r.muestraGrilla = [this] { MSFlexGrid6->show(); };
    r.CargarListasDeVentas(grupo);
    // Rows shown for the first time since the item was displayed (a
    // group's lists one by one, a list just ticked) are remembered as they
    // come, while the cost is still the one displayed: what the load
    // recomputed in them is the display's, not the operator's.
    if (mHayMostrado) {
        const QLineEdit* costo = Txt(u"Costo"_s);
        if (costo && mMostrado.cajas.value(u"COSTO"_s) == costo->text())
            GrabacionArticulo::RecuerdaVentas(mMostrado, CamposVentana(*this));
    }
    MSFlexGrid6->setFixedCols(0);
    MSFlexGrid6->setFixedRows(1);
    // Amounts side by side in one form, with the window's decimals
    // ("174,80" beside "169,34" for a price stored 169,3375); the cells
    // keep the stored texts, which the box opens on and a save compares.
    const std::vector<int> importes = r.ColumnasImporte();
    MSFlexGrid6->modelo().setColumnasImporte(QList<int>(importes.begin(), importes.end()),
                                             ModGlobal::DecimalesDeModo(int(mDecimales)));
    // Each load starts at the first column: the list names in sight.
    MSFlexGrid6->horizontalScrollBar()->setValue(0);
    MSFlexGrid6_RowColChange();
}

void FrmTarmenoSuper::CalculaUtilidadGrid() { validacion().CalculaUtilidadGrid(); }

int FrmTarmenoSuper::ColGrid(const QString& titulo) { return validacion().ColGrid(titulo); }

void FrmTarmenoSuper::cmdDesagrupar_Click()
{
    cmdDesagrupar->hide();
    CargarListasDeVentas(MSFlexGrid6->TextMatrix(MSFlexGrid6->Row(), 0));
}

// The ungroup button sits at the right end of column 0 of a group row.
void FrmTarmenoSuper::MSFlexGrid6_RowColChange()
{
    const int fila = MSFlexGrid6->Row();
    const int marca = MSFlexGrid6->Cols() - 2;
    if (MSFlexGrid6->Col() != 0 || fila < 1 || marca < 0
        || MSFlexGrid6->TextMatrix(fila, marca).trimmed().compare(u"G"_s, Qt::CaseInsensitive) != 0) {
        cmdDesagrupar->hide();
        return;
    }
    const QRect celda = MSFlexGrid6->visualRect(MSFlexGrid6->model()->index(fila, 0));
    const QPoint origen = MSFlexGrid6->viewport()->mapTo(cmdDesagrupar->parentWidget(), celda.topLeft());
    cmdDesagrupar->setGeometry(origen.x() + celda.width() - cmdDesagrupar->width(), origen.y(),
                               cmdDesagrupar->width(), celda.height());
    cmdDesagrupar->show();
    cmdDesagrupar->raise();
}

// ---- editing in place (the floating editor txtEditV)

void FrmTarmenoSuper::TextPropiedadesV(QLineEdit* texto, int Columna)
{
    if (Columna >= 0 && Columna < MSFlexGrid6->Cols())
        EdicionRejillas::PreparaEditorVentas(texto, MSFlexGrid6->TextMatrix(0, Columna), true, 32767, 32767);
}

bool FrmTarmenoSuper::ColEdit(FlexGrid* grilla, int col, int row)
{
    Q_UNUSED(col);
    return EdicionRejillas::ColEditEditor(txtEditV, grilla->TextMatrix(row, 0));
}

void FrmTarmenoSuper::MSFlexGrid6_Click()
{
    // The press has already made the clicked cell current; the first click
    // after another field had the focus also shows that row's panel.
    const bool antes = mClickGrilla6;
    mClickGrilla6 = true;
    mControlActivo = txtEditV;
    TextPropiedadesV(txtEditV, MSFlexGrid6->Col());
    if (!antes)
        MostrarCompulsaOferta();
}

void FrmTarmenoSuper::MSFlexGrid6_DblClick()
{
    mControlActivo = txtEditV;
    TextPropiedades(txtEditV, MSFlexGrid6->Col());
    MsflexGridEdt(MSFlexGrid6, txtEditV, Teclas::vbKeySpace);
}

// The view's current cell moved (a click, an arrow key) or code set Row
// and Col: a move of the operator first ends an open edit of the cell it
// leaves (entered as Enter enters it, or refused with the stored value
// given back), and then makes the new cell the grid's current one.
void FrmTarmenoSuper::MSFlexGrid6_CambioCelda(const QModelIndex& actual)
{
    FlexGrid* g = MSFlexGrid6;
    if (actual.isValid() && (actual.row() != g->Row() || actual.column() != g->Col())) {
        if (edicionV_->Abierta() && !edicionV_->Terminando()) {
            g->setRow(g->Row());   // the edit is entered with its own cell current
            EntraEditorVentas();
        }
        g->setRow(std::max(actual.row(), g->FixedRows()));
        g->setCol(actual.column());
        mControlActivo = txtEditV;
        TextPropiedades(txtEditV, g->Col());
        return;   // setting Row and Col came back here
    }
    MSFlexGrid6_RowColChange();
    MostrarCompulsaOferta();
}

void FrmTarmenoSuper::txtEditV_KeyDown(int& KeyCode, int Shift)
{
    mControlActivo = txtEditV;
    TextPropiedadesV(txtEditV, MSFlexGrid6->Col());
    mEditandoMKReal = Controles::DataField(txtEditV).trimmed().compare(QString::fromLatin1(ValidacionArticulo::kMkReal),
                                                                       Qt::CaseInsensitive) == 0;
    TeclaEditorRejilla(MSFlexGrid6, txtEditV, KeyCode, Shift);
    mEditandoMKReal = false;
}

void FrmTarmenoSuper::txtEditV_Validate(bool& Cancel)
{
    mControlActivo = txtEditV;
    mEditandoMKReal = Controles::DataField(txtEditV).trimmed().compare(QString::fromLatin1(ValidacionArticulo::kMkReal),
                                                                       Qt::CaseInsensitive) == 0;
    Cancel = !CampoValida(txtEditV);
    mEditandoMKReal = false;
}

bool FrmTarmenoSuper::EntraCeldaVentas()
{
    bool cancelar = false;
    txtEditV_Validate(cancelar);
    if (cancelar)
        return false;
    // The row's price and real mark-up are worked out together (the save's
    // own pass, when F2 brought it here, comes after).
    const bool grabando = mGrabando;
    mGrabando = false;
    mEditandoMKReal = Controles::DataField(txtEditV).trimmed().compare(QString::fromLatin1(ValidacionArticulo::kMkReal),
                                                                       Qt::CaseInsensitive) == 0;
    validacion().EnterGrillaVentas(txtEditV->text());
    mEditandoMKReal = false;
    mGrabando = grabando;
    return true;
}

bool FrmTarmenoSuper::EntraEditorVentas()
{
    return !edicionV_ || edicionV_->Deja([this] { return EntraCeldaVentas(); }) != EdicionCelda::Fin::Rechazada;
}

void FrmTarmenoSuper::txtEditV_KeyPress(int& KeyAscii) { EdicionRejillas::TeclaEditorVentas(txtEditV, KeyAscii); }

// ---- the save: a cell handed over as a field of its price row

void FrmTarmenoSuper::UpdateaCampo(QLineEdit* txt, bool prim)
{
    CeldasPrecio::Agrega(*MSFlexGrid6, Controles::DataField(txt), txt->text(), NOM_PCLASE, prim);
}
