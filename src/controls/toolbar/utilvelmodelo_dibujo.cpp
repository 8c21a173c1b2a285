// Layout and drawing of the command bar, in twips of its surface, and its
// colour styles.

#include <QFileInfo>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>

#include "controls/toolbar/modutilvelbar.h"
#include "controls/toolbar/utilvelmodelo.h"
#include "platform/archivoini.h"
#include "platform/vbconv.h"

using namespace ColoresBarra;

namespace {
// Twips, at 15 to the pixel: the box is 56 by 48 pixels. The height is used only when itemHeight_
// is zero or negative.
constexpr int kAnchoPlantilla = 840;   // the template box
constexpr int kAltoPlantilla = 720;
const QChar kNbsp(0x00A0);

// Each value is rounded on its own, so a right edge worked out from the rounded rectangle can
// differ by a twip from the unrounded sum.
QRect rectDe(double x, double y, double w, double h)
{
    return QRect(int(std::lround(x)), int(std::lround(y)), int(std::lround(w)),
                 int(std::lround(h)));
}
}  // namespace

// Measures in pixels with the element's own font and converts to twips: 40.4 pixels give 606. The
// answer is only right once PaintItem has set the font size.
int UtilVelModelo::anchoTexto(const Fuente& f, const QString& text) const
{
    const QFontMetricsF fm(f.qfont());
    return int(std::lround(fm.horizontalAdvance(text) * kTwipsPorPixel));
}

// orden_ runs from back to front, so the front is its end. Erasing the old entry first keeps each
// pair from appearing twice.
void UtilVelModelo::traerAlFrente(int i, Elemento e)
{
    const auto it = std::find(orden_.begin(), orden_.end(), std::make_pair(i, e));
    if (it != orden_.end())
        orden_.erase(it);
    orden_.emplace_back(i, e);
}

// Places the visible buttons one after another. For each one the order is fixed: PaintItem sets
// the font and clears the strokes, then LayoutItem measures with that font and adds strokes again.
// While updateDepth_ is above zero it only notes that a layout is due, and the rectangles stay as
// they were.
void UtilVelModelo::RelayoutItems()
{
    if (updateDepth_ >= 1) {
        relayoutPending_ = true;
        return;
    }
    fondoBarra_ = BarBackColor();
    bandaPanel_ = QRect();
    if (soloTitulo_) {
        LayoutTitleOnly();
        if (avisos.redibujar)
            avisos.redibujar();
        return;
    }
    // The template box keeps its own size: the title-only layout resizing
    // box 0 does not change the width of the buttons afterwards.
    const double w = kAnchoPlantilla > 0 ? kAnchoPlantilla : 540;
    const double h = itemHeight_ > 0 ? itemHeight_ : kAltoPlantilla;
    // With automatic orientation the longer side decides, and a square bar counts as horizontal.
    // horizontal_ matters only when the automatic choice is off.
    const bool horiz = autoOrientacion_ ? scaleWidth_ >= scaleHeight_ : horizontal_;

    // The buttons' strip is 975 twips deep (65 pixels) on a horizontal bar and 1020 wide (68
    // pixels) on a vertical one. Whatever lies beyond it becomes the panel band.
    if (horiz && scaleHeight_ > 975) {
        bandaPanel_ = QRect(0, 975, scaleWidth_, scaleHeight_ - 975);
        colorBanda_ = PanelColor();
    } else if (!horiz && scaleWidth_ > 1020) {
        bandaPanel_ = QRect(1020, 0, scaleWidth_ - 1020, scaleHeight_);
        colorBanda_ = PanelColor();
    }

    double x = horizontalStartPad_;
    const double top = topOffset_ - 60;
    double y = topOffset_ + 80;
    double step = itemGap_;
    // A captioned vertical bar needs 400 twips under each box for its title. The space between
    // buttons is normally 20 and shrinks towards 0 when the height runs short. With height 5700,
    // offset 10 and six boxes of 520, 30 twips remain for five spaces, so each gets 6 and step is
    // 406 plus itemGap_. Below zero the column simply runs past the bottom.
    if (!horiz && showCaptions_) {
        const int n = VisibleItemCount();
        double spacing = 20;
        if (n > 1) {
            const double s = (scaleHeight_ - 60 - (topOffset_ + 80) - n * h - n * 400.0) / (n - 1);
            if (s < 20)
                spacing = s < 0 ? 0 : s;
        }
        step = spacing + 400 + itemGap_;
    }
    const QString corte = groupBreakAfterTag_.trimmed().toUpper();

    // Element set 0 exists even with no buttons, hence the inclusive limit. Sets past itemCount_
    // and hidden buttons are switched off and take no room; the index test comes first so that
    // botones_ is not read for unused sets.
    for (int i = 0; i <= loadedControls_; ++i) {
        Elementos& el = elementos_[size_t(i)];
        if (i >= itemCount_ || !botones_[size_t(i)].Visible) {
            el.caja.visible = el.franja.visible = el.titulo.visible = false;
            el.insignia.visible = el.icono.visible = false;
            continue;
        }
        el.caja.rect = horiz ? rectDe(x, top, w, h) : rectDe(120, y, w, h);
        el.franja.rect = QRect(el.caja.rect.topLeft(), QSize(60, int(std::lround(h))));
        PaintItem(i);
        // A button without a picture shows its caption inside the box in a
        // larger font: along a horizontal bar the box grows to hold it whole
        // rather than cutting it short.
        double ancho = w;
        // The 120 added exceeds the 20 that LayoutItem takes off before fitting, so the caption
        // stays whole: a text of 900 twips gives a box of 1020. The next button starts after this
        // grown width, not after the template's 840.
        if (horiz && !botones_[size_t(i)].HasIcon) {
            const int texto = anchoTexto(el.titulo.fuente, botones_[size_t(i)].Caption.trimmed());
            if (texto + 120 > w) {
                ancho = texto + 120;
                el.caja.rect = rectDe(x, top, ancho, h);
                PaintItem(i);
            }
        }
        LayoutItem(i);
        if (horiz)
            x += ancho + horizontalGap_ + itemGap_;
        else
            y += h + step;
        // The group gap follows the button whose tag matches, ignoring case. Hidden buttons never
        // get this far, so hiding that button also removes the gap.
        if (groupGap_ > 0 && !corte.isEmpty() && botones_[size_t(i)].Tag.toUpper() == corte) {
            if (horiz)
                x += groupGap_;
            else
                y += groupGap_;
        }
    }
    if (avisos.redibujar)
        avisos.redibujar();
}

// Works by laying out, measuring the overrun, cutting a gap and laying out again. The cuts are
// written to horizontalGap_ and groupGap_ and are not undone here when the bar widens later. The
// measurements need RelayoutItems to run in full, so updateDepth_ must be zero. A vertical bar
// returns true untouched.
bool UtilVelModelo::AjustaAlAncho()
{
    RelayoutItems();
    // Twips past the bar's right edge, zero or negative when all fits. QRect::right() is the last
    // coordinate inside the rectangle, hence the 1 added.
    const auto exceso = [this] {
        int derecha = 0;
        for (int i = 0; i < itemCount_; ++i)
            if (botones_[size_t(i)].Visible)
                derecha = std::max(derecha, elementos_[size_t(i)].caja.rect.right() + 1);
        return derecha - scaleWidth_;
    };
    const bool horiz = autoOrientacion_ ? scaleWidth_ >= scaleHeight_ : horizontal_;
    if (!horiz || exceso() <= 0)
        return true;
    // Gaps between buttons: one before each visible button but the first.
    if (const int huecos = VisibleItemCount() - 1; huecos > 0 && horizontalGap_ > 0) {
        // Rounded up so that the shares cover the whole overrun: 100 twips over 3 gaps take 34
        // from each, 102 in all. The gap stops at zero, and what is still missing is left to the
        // group gap.
        const float menos = std::ceil(float(exceso()) / float(huecos));
        horizontalGap_ = std::max(0.0f, horizontalGap_ - menos);
        RelayoutItems();
    }
    if (exceso() > 0 && groupGap_ > 0) {
        groupGap_ = std::max(0.0f, groupGap_ - float(exceso()));
        RelayoutItems();
    }
    return exceso() <= 0;
}

// Arranges the parts of one button around caja.rect, which must already be set. It adds strokes
// without clearing old ones, so PaintItem has to run just before it.
void UtilVelModelo::LayoutItem(int i)
{
    if (i < 0 || i >= int(elementos_.size()) || i >= int(botones_.size()))
        return;
    if (soloTitulo_) {
        LayoutTitleOnlyItem(i);
        return;
    }
    Elementos& el = elementos_[size_t(i)];
    const BarButton& b = botones_[size_t(i)];
    const QRect box = el.caja.rect;
    const QFontMetricsF fm(el.titulo.fuente.qfont());
    // "Ag" has both a tall letter and a descender, so its height stands for a full line. A
    // 16-pixel line gives 285 twips and is raised to 400, the room RelayoutItems reserves; a
    // 25-pixel line gives 420.
    const int banda =
        std::max(int(std::lround(fm.boundingRect(QStringLiteral("Ag")).height() * kTwipsPorPixel)) + 45,
                 400);
    // With an icon the title sits 10 twips below the box and obeys showCaptions_. Without one it
    // fills the box and shows regardless, since nothing else would identify the button.
    if (b.HasIcon) {
        el.titulo.rect = QRect(box.left(), box.top() + box.height() + 10, box.width(), banda);
        el.titulo.ajuste = false;
        el.titulo.visible = showCaptions_;
    } else {
        el.titulo.rect = box;
        el.titulo.ajuste = true;
        el.titulo.visible = true;
    }
    // The caption is fitted first and its spaces then become non-breaking, so word wrap cannot
    // split the fitted line at a space.
    el.titulo.textoMostrado =
        FitCaption(i, b.Caption, el.titulo.rect.width() - 20).replace(QLatin1Char(' '), kNbsp);

    // The strip reaches from the top of the box to the foot of the title. It is 60 wide and starts
    // 80 to the left, which leaves 20 twips clear before the box.
    const int fondoTitulo = el.titulo.rect.top() + el.titulo.rect.height();
    el.franja.rect = QRect(box.left() - 80, box.top(), 60, fondoTitulo - box.top());

    // These rectangles replace the sizes PaintItem gave. Only a positive count shows the badge;
    // attention without a count is drawn on the button's surface by DrawAttentionDot instead.
    if (b.Attention && b.BadgeCount < 1)
        el.insignia.rect = QRect(box.left() + box.width() - 210, box.top() + 60, 180, 180);
    else
        el.insignia.rect = QRect(box.left() + box.width() - 315, box.top() + 75, 240, 225);
    el.insignia.visible = b.BadgeCount > 0;

    // The icon surface covers the whole box. Its rectangle has to be set before the marks are
    // drawn, because they take their position from its width.
    el.icono.rect = box;
    if (b.HasIcon)
        DrawItemIcon(i);
    DrawCheckMark(i, el.caja.fondo);
    DrawAttentionDot(i, el.caja.fondo);

    // Each call puts its element in front of the previous one, ending with the strip. The box is
    // not moved, so it stays behind its own parts.
    traerAlFrente(i, Elemento::Icono);
    traerAlFrente(i, Elemento::Titulo);
    traerAlFrente(i, Elemento::Insignia);
    traerAlFrente(i, Elemento::Franja);
}

// Sets colours, texts, fonts and visibility from the button's state, without positioning the
// button. It drops the check mark and attention dot, so a full-mode repaint must be followed by
// LayoutItem.
void UtilVelModelo::PaintItem(int i)
{
    if (i < 0 || i >= int(elementos_.size()) || i >= int(botones_.size()))
        return;
    Elementos& el = elementos_[size_t(i)];
    const BarButton& b = botones_[size_t(i)];
    bool activo = i == activeIndex_;
    bool sobre = i == hoverIndex_;
    const bool uso = usable(i);
    const bool imagen = ItemHasPicture(i) && !soloTitulo_;
    // A checkable button shows its state through the check mark, so it gets neither the active nor
    // the hover look.
    if (CheckableAt(i))
        activo = sobre = false;

    // Outside title-only mode both colours are normalBackColor_, so the active button stands out
    // by its background only in theme 5, where it is shifted by -20. The disabled shade comes last
    // and overrides the others.
    Color fondo = (activo || sobre) ? HighlightBackColor() : BarBackColor();
    if (theme_ == 5) {
        if (activo)
            fondo = ShiftColor(BarBackColor(), -20);
        else if (sobre)
            fondo = BarBackColor();
    }
    if (!uso)
        fondo = ShiftColor(BarBackColor(), -6);

    // A new background clears what was drawn on the surfaces.
    el.caja.fondo = fondo;
    // DrawCheckMark and DrawAttentionDot append to these lists, so without clearing them every
    // repaint would pile up more strokes.
    el.caja.trazos.clear();
    el.franja.fondo = activeBarColor_;
    el.franja.visible = false;
    el.caja.tooltip = el.titulo.tooltip = el.insignia.tooltip = el.icono.tooltip = b.ToolTip;
    el.franja.tooltip = b.ToolTip;

    el.titulo.opaco = true;
    el.titulo.fondo = fondo;
    // Two points larger when the caption stands in for a picture, and in title-only mode. Widths
    // measured before this line would use the old size.
    el.titulo.fuente.puntos = imagen ? captionFontSize_ : captionFontSize_ + 2;
    el.titulo.fuente.negrita = false;
    if (uso)
        el.titulo.texto = activo ? Rgb(250, 250, 250) : Rgb(255, 255, 255);
    else
        el.titulo.texto = soloTitulo_ ? Rgb(155, 155, 155) : Rgb(138, 138, 138);

    if (b.BadgeCount >= 100)
        el.insignia.textoMostrado = QStringLiteral("99+");
    else if (b.BadgeCount >= 1)
        el.insignia.textoMostrado = QString::number(b.BadgeCount);
    else
        el.insignia.textoMostrado.clear();
    if (!b.Attention) {
        el.insignia.opaco = true;
        el.insignia.fondo = Rgb(0, 120, 215);
        el.insignia.fuente = {QStringLiteral("MS Sans Serif"), 8.25, false};
        el.insignia.rect.setSize(QSize(240, 225));
    } else if (b.BadgeCount > 0) {
        el.insignia.opaco = true;
        el.insignia.fondo = b.AttentionColor;
        el.insignia.rect.setSize(QSize(240, 225));
    } else {
        el.insignia.opaco = false;
        el.insignia.textoMostrado = QString(QChar(0x2022));
        el.insignia.fuente = {QStringLiteral("Arial"), 16, true};
        el.insignia.rect.setSize(QSize(210, 210));
    }
    el.insignia.texto = uso ? Rgb(255, 255, 255) : Rgb(120, 120, 120);
    el.insignia.habilitado = uso;

    el.caja.visible = b.Visible;
    el.caja.habilitado = uso;
    el.caja.borde = !imagen;

    el.icono.fondo = fondo;
    el.icono.trazos.clear();
    el.icono.habilitado = uso;
    // In title-only mode just the title represents the button, so its box and icon are hidden even
    // when the button is visible.
    if (soloTitulo_) {
        el.caja.visible = el.icono.visible = el.franja.visible = false;
    } else {
        el.icono.visible = b.Visible && b.HasIcon;
    }
}

// Redraws one visible button where it stands. Its box keeps its size and its neighbours do not
// move, so a change in visibility, or one that needs a wider box, calls for RelayoutItems.
void UtilVelModelo::RefreshItem(int i)
{
    if (i < 0 || i >= itemCount_ || !botones_[size_t(i)].Visible)
        return;
    PaintItem(i);
    LayoutItem(i);
    aviso(i);
    if (avisos.redibujar)
        avisos.redibujar();
}

// Returns the caption on one line, cut from the end one character at a time until it fits together
// with three dots. Blank text gives an empty string. When not even one character fits, the dots
// are returned although they may exceed maxWidth. An index out of range uses the font of set 0.
QString UtilVelModelo::FitCaption(int i, const QString& text, int maxWidth) const
{
    QString t = text.trimmed();
    t.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (t.isEmpty())
        return QString();
    const Fuente f = (i >= 0 && i < int(elementos_.size())) ? elementos_[size_t(i)].titulo.fuente
                                                           : elementos_[0].titulo.fuente;
    if (anchoTexto(f, t) <= maxWidth)
        return t;
    for (qsizetype n = t.size(); n >= 1; --n) {
        const QString c = t.left(n) + QStringLiteral("...");
        if (anchoTexto(f, c) <= maxWidth)
            return c;
    }
    return QStringLiteral("...");
}

void UtilVelModelo::DrawCheckMark(int i, Color back)
{
    if (!CheckableAt(i))
        return;
    // The icon surface covers the box, so on a button with an icon the mark has to go there.
    // Stroke coordinates are relative to that surface, not to the bar.
    Vista& s = botones_[size_t(i)].HasIcon ? elementos_[size_t(i)].icono : elementos_[size_t(i)].caja;
    // Keeps the frame 14 twips from the right edge: a width of 840 puts it from 596 to 826.
    // Surfaces narrower than 244 start it at 0.
    const int x0 = std::max(s.rect.width() - 244, 0);
    const int y0 = 14;
    auto linea = [&](int ax, int ay, int bx, int by, Color c) {
        Trazo t;
        t.tipo = Trazo::Linea;
        t.linea = QLine(x0 + ax, y0 + ay, x0 + bx, y0 + by);
        t.color = c;
        s.trazos.push_back(t);
    };
    // A patch of background, 4 twips larger than the frame on each side, goes first so that the
    // icon does not show through the mark.
    Trazo r;
    r.tipo = Trazo::Relleno;
    r.rect = QRect(QPoint(x0 - 4, 10), QPoint(x0 + 234, 248));
    r.color = back;
    s.trazos.push_back(r);
    Trazo m;
    m.tipo = Trazo::Marco;
    m.rect = QRect(QPoint(x0, y0), QPoint(x0 + 230, y0 + 230));
    m.color = Rgb(238, 238, 238);
    s.trazos.push_back(m);
    if (CheckedAt(i)) {
        const Color sombra = ShiftColor(back, -55);
        linea(45, 127, 85, 167, sombra);
        linea(85, 167, 179, 61, sombra);
        const Color blanco = Rgb(255, 255, 255);
        linea(44, 126, 84, 166, blanco);
        linea(84, 166, 178, 60, blanco);
        linea(46, 128, 86, 168, blanco);
        linea(86, 168, 180, 62, blanco);
    } else {
        const Color claro = ShiftColor(back, 34);
        linea(44, 126, 84, 166, claro);
        linea(84, 166, 178, 60, claro);
    }
}

// Marks attention only while there is no count; with one, the badge carries the attention colour.
// LayoutItem calls this after DrawCheckMark, so the dot's strokes follow the mark's in the list.
void UtilVelModelo::DrawAttentionDot(int i, Color back)
{
    const BarButton& b = botones_[size_t(i)];
    if (!b.Attention || b.BadgeCount >= 1)
        return;
    Vista& s = b.HasIcon ? elementos_[size_t(i)].icono : elementos_[size_t(i)].caja;
    // For a width of 840 the centre is at 742 and the circle ends 28 twips from the right edge.
    // The minimum equals the radius, so a narrow surface does not cut the circle on the left.
    const int cx = std::max(s.rect.width() - 98, 70);
    const int cy = 98;
    Trazo sombra;
    sombra.tipo = Trazo::Circulo;
    sombra.centro = QPoint(cx + 10, cy + 10);
    sombra.radio = 70;
    sombra.color = ShiftColor(back, -45);
    s.trazos.push_back(sombra);
    Trazo punto = sombra;
    punto.centro = QPoint(cx, cy);
    punto.color = b.AttentionColor;
    s.trazos.push_back(punto);
}

// Text plus 420 twips of padding, at least 780: a text of 500 gives 920, while one of 300 gives
// 780. Needs the font size set by PaintItem.
int UtilVelModelo::CaptionButtonWidth(int i) const
{
    return std::max(anchoTexto(elementos_[size_t(i)].titulo.fuente, botones_[size_t(i)].Caption) + 420,
                    780);
}

// Flows the titles in rows, like words in a paragraph. Rows are half the item height, kept between
// 255 and 420, so 520 gives 260. With width 3000 the right limit is 2910: buttons of 900 with a
// gap of 90 start at 90 and 1080, and the third, due to end at 2970, moves to a new row at y 335.
void UtilVelModelo::LayoutTitleOnly()
{
    double r = itemHeight_ > 0 ? itemHeight_ / 2.0 : 300;
    r = std::clamp(r, 255.0, 420.0);
    const double g = std::max(double(itemGap_) + 90, 15.0);
    const double a = std::max(scaleWidth_ - 90, 690);
    double x = 90, y = 45;
    for (int i = 0; i <= loadedControls_; ++i) {
        Elementos& el = elementos_[size_t(i)];
        el.icono.visible = false;
        if (i >= itemCount_ || !botones_[size_t(i)].Visible) {
            el.caja.visible = el.franja.visible = el.titulo.visible = el.insignia.visible = false;
            continue;
        }
        PaintItem(i);
        // The cap lets even the longest title fit in a row of its own. The test on x below keeps
        // the first button of a row from wrapping again and leaving an empty row.
        const double b = std::min(double(CaptionButtonWidth(i)), a - 90);
        if (x > 90 && x + b > a) {
            x = 90;
            y += r + 30;
        }
        el.caja.rect = el.titulo.rect = rectDe(x, y, b, r);
        el.titulo.ajuste = false;
        el.titulo.textoMostrado = FitCaption(i, botones_[size_t(i)].Caption, el.titulo.rect.width() - 30)
                                      .replace(QLatin1Char(' '), kNbsp);
        el.titulo.visible = true;
        traerAlFrente(i, Elemento::Titulo);
        // PaintItem does not touch the badge's visibility, so one shown in the full layout has to
        // be hidden here.
        el.franja.visible = el.insignia.visible = el.caja.visible = false;
        x += b + g;
    }
}

// Refreshes one title inside the rectangle that LayoutTitleOnly gave it. A longer caption is
// therefore shortened until the next full layout widens the button.
void UtilVelModelo::LayoutTitleOnlyItem(int i)
{
    if (i < 0 || i >= itemCount_)
        return;
    Elementos& el = elementos_[size_t(i)];
    el.titulo.ajuste = false;
    el.titulo.textoMostrado = FitCaption(i, botones_[size_t(i)].Caption, el.titulo.rect.width() - 30)
                                  .replace(QLatin1Char(' '), kNbsp);
    el.titulo.visible = botones_[size_t(i)].Visible;
    traerAlFrente(i, Elemento::Titulo);
    el.franja.visible = el.insignia.visible = el.caja.visible = el.icono.visible = false;
}

// ------------------------------------------------------------ colour styles

void UtilVelModelo::ApplyColorStyle(int nStyle)
{
    theme_ = NormalizeStyle(nStyle);
    const Estilo e = ColoresDeEstilo(theme_);
    normalBackColor_ = e.normal;
    activeBackColor_ = e.activo;
    activeBarColor_ = e.barra;
    fondoBarra_ = BarBackColor();
    RelayoutItems();
}

// Takes its own colours and leaves theme_ alone, so rules tied to the theme, such as the one for
// theme 5 in PaintItem, still apply. horizontal_ has no effect on the layout while automatic
// orientation is on.
void UtilVelModelo::AplicarEstiloVSCode(bool mostrarTitulos, int /*tamIconoPx*/)
{
    estiloVSCode_ = true;
    horizontal_ = false;
    showCaptions_ = mostrarTitulos;
    iconPx_ = 42;   // the icon size of this look is always 42 pixels
    iconSize_ = PixelsToTwips(42);
    itemHeight_ = showCaptions_ ? 520 : 600;
    itemGap_ = 0;
    const Estilo e = ColoresVSCode();
    normalBackColor_ = e.normal;
    activeBackColor_ = e.activo;
    activeBarColor_ = e.barra;
    RelayoutItems();
}

// The theme's table colour, which can differ from normalBackColor_, for example after
// AplicarEstiloVSCode. The same holds for the active colour below.
UtilVelModelo::Color UtilVelModelo::StyleNormalColor() const
{
    return ColoresDeEstilo(NormalizeStyle(theme_)).normal;
}

UtilVelModelo::Color UtilVelModelo::StyleActiveColor() const
{
    return ColoresDeEstilo(NormalizeStyle(theme_)).activo;
}

// Title-only captions are drawn near white, which would be hard to read on a light background, so
// there a light colour gives way to the theme's own.
UtilVelModelo::Color UtilVelModelo::BarBackColor() const
{
    return (soloTitulo_ && IsLightColor(normalBackColor_)) ? StyleNormalColor() : normalBackColor_;
}

// In the full layout this equals the bar colour, so there is no highlight. In title-only mode one
// light colour of the two is enough to switch to the theme's active colour.
UtilVelModelo::Color UtilVelModelo::HighlightBackColor() const
{
    if (!soloTitulo_)
        return normalBackColor_;
    return (IsLightColor(normalBackColor_) || IsLightColor(activeBackColor_)) ? StyleActiveColor()
                                                                              : activeBackColor_;
}

UtilVelModelo::Color UtilVelModelo::PanelColor() const { return ShiftColor(BarBackColor(), 28); }

// Anything outside 1 to 5, including an absent setting reported as 0, becomes style 2.
int16_t UtilVelModelo::UserStyle() const
{
    const int16_t s = ModUtilVelBar::EstiloUsuario(contextUserName_, contextDbName_);
    return (s >= 1 && s <= 5) ? s : int16_t(2);
}

// The section joins user and database in capitals: user ana on ventas reads ANA_VENTASFont. A
// blank value or an exception leaves Segoe UI. Only the font names change here; widths and
// shortened captions follow at the next layout.
void UtilVelModelo::ApplyCaptionFont()
{
    QString fuente = QStringLiteral("Segoe UI");
    try {
        const QString seccion = ModUtilVelBar::ObtieneUsuario().toUpper() + u'_' +
                                ModUtilVelBar::ObtieneBaseDatos().toUpper() + QStringLiteral("Font");
        fuente = ModUtilVelBar::LeeIni(QStringLiteral("Kestrum.ini"), seccion,
                                       QStringLiteral("Font"), QStringLiteral("Segoe UI"))
                     .trimmed();
        if (fuente.isEmpty())
            fuente = QStringLiteral("Segoe UI");
    } catch (...) {
    }
    captionFont_ = fuente;
    for (int i = 0; i <= loadedControls_ && i < int(elementos_.size()); ++i)
        elementos_[size_t(i)].titulo.fuente.nombre = fuente;
}

namespace {
// Leading number of an INI value, rounded, when it is a style 1..5; else 0.
int16_t estiloDeTexto(const QString& v)
{
    if (v.trimmed().isEmpty())
        return 0;
    try {
        const int16_t n = Vb::CInt(Vb::Val(v));
        return (n >= 1 && n <= 5) ? n : int16_t(0);
    } catch (...) {
        return 0;
    }
}

bool existeIni(const QString& file)
{
    const QString ruta = ModUtilVelBar::ArmaRutaIni(file);
    return !ruta.isEmpty() && QFileInfo::exists(ArchivoIni::RutaArchivo(ruta));
}
}  // namespace

// Returns 0 when no usable theme is found. Estilo is read only if Theme is blank, so a Theme of 9
// gives 0 without trying Estilo.
int16_t UtilVelModelo::ThemeFromIni(const QString& file)
{
    if (!existeIni(file))
        return 0;
    QString v = ModUtilVelBar::LeeIni(file, QStringLiteral("UtilVelBar"), QStringLiteral("Theme"),
                                      QString())
                    .trimmed();
    if (v.isEmpty())
        v = ModUtilVelBar::LeeIni(file, QStringLiteral("UtilVelBar"), QStringLiteral("Estilo"),
                                  QString())
                .trimmed();
    return estiloDeTexto(v);
}

// Looks in three places, most specific first: for user ana on ventas, ANA_VENTASStyles, then
// VENTAS_VENTASStyles, then Skin under UtilVelBar. The first value that is not blank ends the
// search even if it proves unusable. The number found is a skin, so StyleFromSkin turns it into a
// style.
int16_t UtilVelModelo::SkinFromIni(const QString& file)
{
    if (!existeIni(file))
        return 0;
    const QString u = ModUtilVelBar::ObtieneUsuario().toUpper();
    const QString d = ModUtilVelBar::ObtieneBaseDatos().toUpper();
    QString v = ModUtilVelBar::LeeIni(file, u + u'_' + d + QStringLiteral("Styles"),
                                      QStringLiteral("Styles"), QString())
                    .trimmed();
    if (v.isEmpty())
        v = ModUtilVelBar::LeeIni(file, d + u'_' + d + QStringLiteral("Styles"),
                                  QStringLiteral("Styles"), QString())
                .trimmed();
    if (v.isEmpty())
        v = ModUtilVelBar::LeeIni(file, QStringLiteral("UtilVelBar"), QStringLiteral("Skin"),
                                  QString())
                .trimmed();
    if (v.isEmpty())
        return 0;
    try {
        return StyleFromSkin(Vb::CInt(Vb::Val(v)));
    } catch (...) {
        return 0;
    }
}
