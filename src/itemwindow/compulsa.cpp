// The competitor and offer panel over the cost tab: the survey and offer
// line of the price row under the sale grid's current row, shown after
// the operator clicked the grid.  The texts come from PanelCompulsa; here
// the panel is built, filled and shown.
#include "itemwindow/frmtarmenosuper.h"

#include <QFrame>
#include <QLabel>
#include <QToolButton>
#include <exception>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "item/panelcompulsa.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "platform/programa.h"

using namespace Qt::StringLiterals;

namespace {

// Twips to pixels at 15 per pixel, any remainder dropped: 8595 gives 573, 2500 gives 166.
int pxCompulsa(int twips) { return twips / 15; }

// Position and width are in twips, and the height is fixed at 225, or 15 pixels. The parent owns
// the label; with an empty name it cannot be found by object name.
QLabel* rotulo(QWidget* padre, const QString& nombre, const QString& texto, int x, int y, int ancho,
               const QString& estilo = QString(), Qt::Alignment a = Qt::AlignLeft | Qt::AlignVCenter)
{
    auto* l = new QLabel(texto, padre);
    if (!nombre.isEmpty())
        l->setObjectName(nombre);
    l->setGeometry(pxCompulsa(x), pxCompulsa(y), pxCompulsa(ancho), pxCompulsa(225));
    l->setAlignment(a);
    if (!estilo.isEmpty())
        l->setStyleSheet(estilo);
    return l;
}

QFrame* linea(QWidget* padre, int y)
{
    auto* f = new QFrame(padre);
    f->setFrameShape(QFrame::HLine);
    // The final 2 is already in pixels, unlike the other measures.
    f->setGeometry(pxCompulsa(60), pxCompulsa(y), pxCompulsa(8475), 2);
    return f;
}

}  // namespace

// Run it once, after FrmCompulsa and LblPrecioInsert exist and before the panel is filled: it
// creates the labels the window's members point to, and a second run would lay another set over
// the first.
void FrmTarmenoSuper::ArmaCompulsa()
{
    QFrame* p = FrmCompulsa;
    p->setGeometry(pxCompulsa(30), pxCompulsa(15), pxCompulsa(8595), pxCompulsa(2835));
    p->setFrameShape(QFrame::Box);
    p->setAutoFillBackground(true);
    const QString rojo = u"color: rgb(255, 0, 0);"_s;
    rotulo(p, {}, u"   Datos de Compulsa"_s, 60, 30, 8000, u"font-weight: bold; background-color: palette(dark);"_s);
    lblOcultarCompulsa = new QToolButton(p);
    lblOcultarCompulsa->setObjectName(u"lblOcultarCompulsa"_s);
    // The close glyph of the symbol font the panel was drawn with.
    lblOcultarCompulsa->setText(u"\u00D7"_s);
    lblOcultarCompulsa->setAutoRaise(true);
    lblOcultarCompulsa->setStyleSheet(u"color: rgb(0, 0, 255); font-weight: bold;"_s);
    lblOcultarCompulsa->setGeometry(pxCompulsa(8160), pxCompulsa(15), pxCompulsa(360), pxCompulsa(255));
    connect(lblOcultarCompulsa, &QToolButton::clicked, this, [this] { FrmCompulsa->hide(); });
    const char* captions[] = {"Nro:", "Fecha Carga:", "Usuario:"};
    // Addresses of the window's members, so that the loop below can store each new label in its
    // own member.
    QLabel** datos[] = {&lblNumeroCompulsa, &lblFechaCargaCompulsa, &lblUsuarioCompulsa};
    const char* nombres[] = {"lblNumeroCompulsa", "lblFechaCargaCompulsa", "lblUsuarioCompulsa"};
    // Each value starts 60 twips after its caption: the first at 60 + 600 + 60 = 720, and the last
    // at 6660, ending at 8460 inside the 8595 of the panel.
    const int xs[] = {60, 2500, 5700};
    const int anchos[] = {600, 1300, 900};
    for (int i = 0; i < 3; ++i) {
        QLabel* c = rotulo(p, u"lblCaptionCompulsa"_s, QString::fromLatin1(captions[i]), xs[i], 300, anchos[i]);
        // The three captions share one object name, so the index tells them apart.
        Controles::setIndex(c, i);
        *datos[i] = rotulo(p, QString::fromLatin1(nombres[i]), u"..."_s, xs[i] + anchos[i] + 60, 300, 1800, rojo);
    }
    linea(p, 560);
    rotulo(p, {}, u"  Competidores"_s, 60, 600, 4000, u"font-weight: bold; background-color: palette(tooltip-base);"_s);
    rotulo(p, {}, u"  Precio"_s, 4140, 600, 1800, u"font-weight: bold; background-color: palette(tooltip-base);"_s);
    for (int n = 0; n < 3; ++n) {
        // The rows start at 870, 1110 and 1350 twips; the last ends at 1575, just above the line
        // at 1610.
        lblCompetidor[n] = rotulo(p, u"lblCompetidor%1"_s.arg(n + 1), u"Competidor %1....:"_s.arg(n + 1), 60,
                                  870 + 240 * n, 4000);
        lblCompulsa[n] = rotulo(p, u"lblCompulsa%1"_s.arg(n + 1), u"..."_s, 4140, 870 + 240 * n, 1800, rojo,
                                Qt::AlignRight | Qt::AlignVCenter);
    }
    linea(p, 1610);
    rotulo(p, {}, u"Observaciones.:"_s, 60, 1650, 1600);
    LBLObservacionesCompulsa =
        rotulo(p, u"LBLObservacionesCompulsa"_s, u"..."_s, 1700, 1650, 6800, u"color: rgb(0, 0, 128);"_s);
    linea(p, 1910);
    rotulo(p, {}, u"   Datos de Oferta"_s, 60, 1950, 8000, u"font-weight: bold; background-color: rgb(192, 255, 192);"_s);
    lblOfertDesde = rotulo(p, u"lblOfertDesde"_s, u"Oferta Desde....:"_s, 60, 2220, 4000);
    lblOfertHasta = rotulo(p, u"lblOfertHasta"_s, u"Oferta Hasta....:"_s, 60, 2490, 5400);
    // This label is moved here rather than created, and CamposVentana still finds it because it
    // holds the pointer. It sits at 5500, right of lblOfertHasta, which ends at 5460.
    LblPrecioInsert->setParent(p);
    LblPrecioInsert->setGeometry(pxCompulsa(5500), pxCompulsa(2490), pxCompulsa(1500), pxCompulsa(225));
    LblPrecioInsert->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    LblPrecioInsert->setStyleSheet(u"font-weight: bold;"_s);
    // Qt hides a widget when its parent changes, so without this the price would stay hidden
    // inside the shown panel.
    LblPrecioInsert->show();
    p->hide();
}

void FrmTarmenoSuper::MostrarCompulsaOferta()
{
    namespace PC = PanelCompulsa;
    // Hiding and resetting come before every test, so each early return leaves no panel and no
    // price of the previous row.
    FrmCompulsa->hide();
    LblPrecioInsert->setText(u"0.00"_s);
    if (mGrabando || !mClickGrilla6)
        return;
    FlexGrid* g = MSFlexGrid6;
    // Row 0 and below hold no price row, and at least one column is needed because the id is read
    // from the last one, Cols() - 1.
    if (g->Row() < 1 || g->Cols() < 1)
        return;
    // The row's price row, read as the whole number it is.
    const std::optional<qint64> id = PC::IdFila(g->TextMatrix(g->Row(), g->Cols() - 1));
    // No id could be read from the cell, so there is nothing to look up.
    if (!id)
        return;
    // The panel returns to its corner, 2 by 1 pixels, and is raised above its sibling widgets,
    // which could otherwise cover it.
    const auto muestra = [this] {
        FrmCompulsa->move(pxCompulsa(30), pxCompulsa(15));
        FrmCompulsa->show();
        FrmCompulsa->raise();
    };
    try {
        // The texts are filled in while the panel is still hidden; on false it stays so.
        const bool hay = PC::Refresca(*this, *id);
        if (hay)
            muestra();
    } catch (const ProgramaTerminado&) {
        // The program's end must pass through, so this handler stands before the general one,
        // which would swallow it if it derives from std::exception.
        throw;
    } catch (const std::exception&) {
        // Other standard exceptions stop here: the operator sees no panel and no message, and the
        // caller is not told.
        FrmCompulsa->hide();
    }
}
