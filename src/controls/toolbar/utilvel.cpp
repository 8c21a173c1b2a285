/*
 * Paints the command bar from the views its model keeps and turns Qt pointer, key, focus and
 * tooltip events into model calls. The model works in twips, so positions are converted with
 * aTwips on the way in and rectangles with aPx on the way out. Clicks and property changes come
 * back through the callbacks the constructor installs, which emit the widget's signals or ask for
 * a repaint. The model must know the bar's size before it lays out, so resizeEvent, showEvent and
 * AjustaAlAncho store it first.
 */
#include "controls/toolbar/utilvel.h"

#include <QHelpEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <cmath>

#include "platform/teclas.h"

using ColoresBarra::aQColor;
using Elemento = UtilVelModelo::Elemento;

namespace {

// Rounds to the nearest pixel, halves away from zero: at 15 twips per pixel, 22 gives 1, 23 gives
// 2 and -60 gives -4.
int px(int twips) { return int(std::lround(twips / double(UtilVelModelo::kTwipsPorPixel))); }

// Size is rounded apart from position, so equal boxes stay equally wide wherever they lie: left 7
// and width 16 give x 0 and width 1.
QRect aPx(const QRect& t)
{
    return QRect(px(t.left()), px(t.top()), px(t.width()), px(t.height()));
}

void dibujaTrazos(QPainter& p, const UtilVelModelo::Vista& v)
{
    const QRect sup = aPx(v.rect);
    p.save();
    // The clip is set before the translation because it is in bar coordinates, while the strokes
    // count from the surface's corner. The save and restore keep both from the next surface.
    p.setClipRect(sup);
    p.translate(sup.topLeft());
    for (const UtilVelModelo::Trazo& t : v.trazos) {
        switch (t.tipo) {
        case UtilVelModelo::Trazo::Relleno:
            p.fillRect(aPx(t.rect), aQColor(t.color));
            break;
        case UtilVelModelo::Trazo::Marco:
            p.setPen(aQColor(t.color));
            p.setBrush(Qt::NoBrush);
            p.drawRect(aPx(t.rect));
            break;
        case UtilVelModelo::Trazo::Linea:
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(QPen(aQColor(t.color), 1.0));
            // Lines and circles keep fractions of a pixel, which antialiasing can show: 22 twips
            // stays 1.47 instead of becoming 1.
            p.drawLine(QPointF(t.linea.x1() / 15.0, t.linea.y1() / 15.0),
                       QPointF(t.linea.x2() / 15.0, t.linea.y2() / 15.0));
            p.setRenderHint(QPainter::Antialiasing, false);
            break;
        case UtilVelModelo::Trazo::Circulo:
            p.setRenderHint(QPainter::Antialiasing, true);
            p.setPen(Qt::NoPen);
            p.setBrush(aQColor(t.color));
            p.drawEllipse(QPointF(t.centro.x() / 15.0, t.centro.y() / 15.0), t.radio / 15.0,
                          t.radio / 15.0);
            p.setRenderHint(QPainter::Antialiasing, false);
            break;
        case UtilVelModelo::Trazo::Imagen:
            // rectPx goes in unconverted, unlike the other shapes, so it must already hold pixels,
            // counted from the surface's corner.
            p.drawImage(t.rectPx, t.imagen);
            break;
        }
    }
    p.restore();
}

void dibujaTexto(QPainter& p, const UtilVelModelo::Vista& v)
{
    const QRect r = aPx(v.rect);
    if (v.opaco)
        p.fillRect(r, aQColor(v.fondo));
    p.setFont(v.fuente.qfont());
    p.setPen(aQColor(v.texto));
    // A caption that covers its box is centred in it; the box starts above
    // the bar's top edge, and a top-aligned text would be cut there.
    int flags = Qt::AlignHCenter | Qt::AlignTop;
    if (v.ajuste)
        flags = Qt::AlignCenter | Qt::TextWordWrap;
    p.drawText(r, flags, v.textoMostrado);
}

}  // namespace

UtilVel::UtilVel(QWidget* parent) : QWidget(parent)
{
    // Without tracking, moves would arrive only while a button is held, and PointerMove would miss
    // plain hovering.
    setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    // The tag travels by reference, so a directly connected slot works on the very string the
    // model passed.
    m_.avisos.click = [this](QString& tag) { Q_EMIT click(tag); };
    m_.avisos.checkClick = [this](const QString& caption, bool checked) {
        Q_EMIT CheckClick(caption, checked);
    };
    m_.avisos.cambioPropiedad = [this](const QString& name) { Q_EMIT PropertyChanged(name); };
    m_.avisos.redibujar = [this] { update(); };
    // Its kind, for the window style that themes every command bar.
    setProperty("TipoVB", QStringLiteral("UtilVel"));
}

UtilVel::~UtilVel()
{
    // The callbacks capture this widget, so they are dropped first; nothing the model does from
    // here on can emit a signal or ask for a repaint.
    m_.avisos = UtilVelModelo::Avisos();
    m_.ReleaseImageCaches();
}

void UtilVel::KeyAnalisis(const QKeyEvent* e)
{
    int code = Teclas::codigoTecla(e);
    m_.KeyAnalisis(code);
}

QSize UtilVel::sizeHint() const
{
    // An empty bar is measured as one button. With 3 buttons, HorizontalGap 60, ItemGap 30 and no
    // start pad or group gap, the width is 3 * 930 = 2790 twips, or 186 pixels.
    const int n = std::max(m_.VisibleItemCount(), 1);
    const double ancho = m_.HorizontalStartPad() + n * (840 + m_.HorizontalGap() + m_.ItemGap()) +
                         m_.GroupGap();
    const double alto = m_.TopOffset() - 60 + m_.ItemHeight() + 10 + 400;
    return QSize(px(int(ancho)), px(int(alto)));
}

QPoint UtilVel::aTwips(const QPointF& p)
{
    return QPoint(int(std::lround(p.x() * UtilVelModelo::kTwipsPorPixel)),
                  int(std::lround(p.y() * UtilVelModelo::kTwipsPorPixel)));
}

void UtilVel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), aQColor(m_.fondoBarra()));
    if (!m_.bandaPanel().isEmpty())
        p.fillRect(aPx(m_.bandaPanel()), aQColor(m_.colorPanel()));

    // Boxes, icon surfaces and captions back to front; then what is drawn
    // on the surfaces (icons, check marks, attention dots), so that a mark
    // stays visible over a caption that covers its box; badges and strips
    // last.
    for (const auto& [i, e] : m_.orden()) {
        // An entry of the drawing order past the last button is skipped before elementos(i) is
        // read.
        if (i >= m_.ItemCount())
            continue;
        const UtilVelModelo::Vista& v = m_.elementos(i).de(e);
        if (!v.visible)
            continue;
        switch (e) {
        case Elemento::Caja:
        case Elemento::Icono: {
            const QRect r = aPx(v.rect);
            p.fillRect(r, aQColor(v.fondo));
            if (!v.imagen.isNull())
                p.drawImage(r.topLeft(), v.imagen);
            if (v.borde) {
                p.setPen(QColor(0, 0, 0));
                p.setBrush(Qt::NoBrush);
                // A one-pixel pen draws one pixel beyond the rectangle's width and height, so the
                // shrink keeps the border inside the box.
                p.drawRect(r.adjusted(0, 0, -1, -1));
            }
            break;
        }
        case Elemento::Titulo:
            dibujaTexto(p, v);
            break;
        default:
            break;
        }
    }
    for (int i = 0; i < m_.ItemCount(); ++i) {
        const auto& el = m_.elementos(i);
        if (el.caja.visible)
            dibujaTrazos(p, el.caja);
        if (el.icono.visible)
            dibujaTrazos(p, el.icono);
    }
    for (const auto& [i, e] : m_.orden()) {
        if (i >= m_.ItemCount() || (e != Elemento::Insignia && e != Elemento::Franja))
            continue;
        const UtilVelModelo::Vista& v = m_.elementos(i).de(e);
        if (!v.visible)
            continue;
        if (e == Elemento::Franja)
            p.fillRect(aPx(v.rect), aQColor(v.fondo));
        else
            dibujaTexto(p, v);
    }
}

void UtilVel::mouseMoveEvent(QMouseEvent* e) { m_.PointerMove(aTwips(e->position())); }

void UtilVel::mousePressEvent(QMouseEvent* e)
{
    pulsado_ = m_.HitTest(aTwips(e->position()));
    QWidget::mousePressEvent(e);
}

void UtilVel::mouseReleaseEvent(QMouseEvent* e)
{
    const int i = m_.HitTest(aTwips(e->position()));
    const bool mismo = i == pulsado_;
    // Cleared before ClickItem, since the click runs host code that may lead to further mouse
    // events here.
    pulsado_ = -2;
    if (mismo && i >= 0)
        m_.ClickItem(i);
}

void UtilVel::focusOutEvent(QFocusEvent* e)
{
    m_.LostFocus();
    QWidget::focusOutEvent(e);
}

bool UtilVel::AjustaAlAncho()
{
    // The bar may not be shown yet: its size is the one it was given.
    m_.setTamano(width() * UtilVelModelo::kTwipsPorPixel, height() * UtilVelModelo::kTwipsPorPixel);
    return m_.AjustaAlAncho();
}

void UtilVel::resizeEvent(QResizeEvent* e)
{
    // The buttons, the panel band and the orientation follow the bar's
    // size: a bar configured before its window was shown was laid out on
    // no size at all.
    m_.setTamano(width() * UtilVelModelo::kTwipsPorPixel, height() * UtilVelModelo::kTwipsPorPixel);
    QWidget::resizeEvent(e);
    // An empty bar only stores its size, ready for buttons added later.
    if (m_.ItemCount() > 0)
        m_.RelayoutItems();
}

void UtilVel::showEvent(QShowEvent* e)
{
    QWidget::showEvent(e);
    m_.setTamano(width() * UtilVelModelo::kTwipsPorPixel, height() * UtilVelModelo::kTwipsPorPixel);
    if (m_.ItemCount() > 0)
        m_.RelayoutItems();
}

bool UtilVel::event(QEvent* e)
{
    if (e->type() == QEvent::ToolTip) {
        auto* he = static_cast<QHelpEvent*>(e);
        Elemento cual = Elemento::Caja;
        // HitTest also reports through cual which element was hit, so the parts of one button can
        // have different tips.
        const int i = m_.HitTest(aTwips(he->pos()), &cual);
        if (i >= 0 && i < m_.ItemCount() && !m_.elementos(i).de(cual).tooltip.isEmpty())
            QToolTip::showText(he->globalPos(), m_.elementos(i).de(cual).tooltip, this);
        else
            QToolTip::hideText();
        // Returning true ends the handling here, so QWidget's own toolTip text is not used.
        return true;
    }
    return QWidget::event(e);
}
