// The competitor and offer panel of the sale price editor: the survey and
// the offer line of the price row under the grid's current row, shown once
// the operator has clicked the grid.  The texts come from PanelCompulsa;
// here the panel is built, filled and shown.
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QToolButton>
#include <algorithm>
#include <exception>

#include "item/panelcompulsa.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/programa.h"
#include "sheet/priceeditor/frmpreciosventa.h"

using namespace Qt::StringLiterals;

namespace {

int pxCompulsa(int twips) { return twips / 15; }

enum class Tono { Normal, Titulo, Seccion, Valor, Nota };

// One label of the panel: x, y and width in twips, one line high.
QLabel* texto(QFrame* panel, const QString& nombre, const QString& caption, int x, int y, int ancho, Tono tono,
              Qt::Alignment alineacion = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(caption, panel);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    l->setGeometry(pxCompulsa(x), pxCompulsa(y), pxCompulsa(ancho), pxCompulsa(240));
    l->setAlignment(alineacion);
    static const char* const estilos[] = {
        "", "font-weight: bold; color: white; background-color: rgb(0, 0, 128);",
        "font-weight: bold; background-color: rgb(255, 255, 192);", "color: rgb(255, 0, 0);", "color: rgb(0, 0, 128);"};
    l->setStyleSheet(QString::fromLatin1(estilos[int(tono)]));
    return l;
}

}  // namespace

void FrmPreciosVenta::ArmaCompulsa()
{
    FrmCompulsa = new QFrame(this);
    QFrame* p = FrmCompulsa;
    p->setObjectName(u"FrmCompulsa"_s);
    p->setGeometry(pxCompulsa(2160), pxCompulsa(4680), pxCompulsa(13875), pxCompulsa(2835));
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    texto(p, {}, u"   Datos de Compulsa"_s, 60, 45, 13380, Tono::Titulo);
    lblOcultarCompulsa = new QToolButton(p);
    lblOcultarCompulsa->setObjectName(u"lblOcultarCompulsa"_s);
    lblOcultarCompulsa->setText(u"\u00D7"_s);
    lblOcultarCompulsa->setAutoRaise(true);
    lblOcultarCompulsa->setStyleSheet(u"color: rgb(0, 0, 255); font-weight: bold;"_s);
    lblOcultarCompulsa->setGeometry(pxCompulsa(13470), pxCompulsa(30), pxCompulsa(345), pxCompulsa(270));
    connect(lblOcultarCompulsa, &QToolButton::clicked, p, &QWidget::hide);

    texto(p, {}, u"Nro:"_s, 60, 360, 540, Tono::Normal);
    lblNumeroCompulsa = texto(p, u"lblNumeroCompulsa"_s, u"..."_s, 600, 360, 1500, Tono::Valor);
    texto(p, {}, u"Fecha Carga:"_s, 2400, 360, 1200, Tono::Normal);
    lblFechaCargaCompulsa = texto(p, u"lblFechaCargaCompulsa"_s, u"..."_s, 3645, 360, 2700, Tono::Valor);
    texto(p, {}, u"Usuario:"_s, 6600, 360, 900, Tono::Normal);
    lblUsuarioCompulsa = texto(p, u"lblUsuarioCompulsa"_s, u"..."_s, 7545, 360, 2700, Tono::Valor);

    texto(p, {}, u"  Competidores"_s, 60, 690, 6000, Tono::Seccion);
    texto(p, {}, u"  Precio"_s, 6120, 690, 2400, Tono::Seccion);
    for (int n = 0; n < 3; ++n) {
        const int y = 960 + 255 * n;
        lblCompetidor[size_t(n)] = texto(p, u"lblCompetidor%1"_s.arg(n + 1), u"Competidor %1....:"_s.arg(n + 1), 60, y,
                                         6000, Tono::Normal);
        lblCompulsa[size_t(n)] = texto(p, u"lblCompulsa%1"_s.arg(n + 1), u"..."_s, 6120, y, 2400, Tono::Valor,
                                       Qt::AlignRight | Qt::AlignVCenter);
    }
    texto(p, {}, u"Observaciones.:"_s, 60, 1755, 1500, Tono::Normal);
    LBLObservacionesCompulsa =
        texto(p, u"LBLObservacionesCompulsa"_s, u"..."_s, 1620, 1755, 12135, Tono::Nota);

    texto(p, {}, u"   Datos de Oferta"_s, 60, 2070, 13755, Tono::Titulo);
    lblOfertDesde = texto(p, u"lblOfertDesde"_s, u"Oferta Desde....:"_s, 60, 2340, 6000, Tono::Normal);
    lblOfertHasta = texto(p, u"lblOfertHasta"_s, u"Oferta Hasta....:"_s, 60, 2580, 6000, Tono::Normal);
    LblPrecioInsert = texto(p, u"LblPrecioInsert"_s, u"0.00"_s, 6120, 2580, 2400, Tono::Normal,
                            Qt::AlignRight | Qt::AlignVCenter);
    LblPrecioInsert->setStyleSheet(u"font-weight: bold;"_s);
    p->hide();
}

void FrmPreciosVenta::MuestraCompulsa()
{
    namespace PC = PanelCompulsa;
    FrmCompulsa->hide();
    LblPrecioInsert->setText(u"0.00"_s);
    if (!mClickGrilla6)
        return;
    FlexGrid* g = MSFlexGrid6;
    if (g->Row() < g->FixedRows() || g->Cols() < 1)
        return;
    const std::optional<qint64> id = PC::IdFila(g->TextMatrix(g->Row(), g->Cols() - 1));
    if (!id)
        return;
    try {
        const bool hay = PC::Refresca(*this, *id);
        if (!hay)
            return;
        // In front of the lower part of the window, where it is drawn: over
        // the header and the grid it would hide the row it tells about and
        // take the clicks meant for the grid.
        // The draft notes keep their place: with them on screen the panel
        // goes under them, and the window grows to hold it.
        if (!txtToolsTips->isHidden()) {
            const int y = txtToolsTips->geometry().bottom() + 1 + pxCompulsa(60);
            FrmCompulsa->move(pxCompulsa(2160), y);
            setFixedSize(width(), std::max(height(), y + FrmCompulsa->height() + pxCompulsa(60)));
        } else {
            FrmCompulsa->move(pxCompulsa(2160), pxCompulsa(4680));
        }
        FrmCompulsa->show();
        FrmCompulsa->raise();
        if (!txtEditV->isHidden())
            txtEditV->raise();
    } catch (const ProgramaTerminado&) {
        throw;
    } catch (const std::exception&) {
        FrmCompulsa->hide();
    }
}
