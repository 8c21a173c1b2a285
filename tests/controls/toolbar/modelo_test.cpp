/*
 * Checks the command bar's model without a window: a test sets a size and the stored design data,
 * drives the model as a host would, and reads back rectangles, colours, captions and states.
 * Positions are in twips, and the strokes of a box are relative to that box. The Barra helper
 * joins a loaded model to three lists filled by its callbacks, so a test can compare what was
 * raised and in which order. The fixture sets user, database and an empty station folder first,
 * because the model looks up fonts and styles through them.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "controls/toolbar/datosdiseno.h"
#include "controls/toolbar/utilvelmodelo.h"
#include "entorno.h"

using namespace ColoresBarra;
using Elemento = UtilVelModelo::Elemento;

namespace {

// A bar as the item windows create it: their stored design data, a wide
// and low surface.
struct Barra {
    // The callbacks capture this, so a Barra must stay where it was built; a copy or a moved
    // object would still record into the old one.
    UtilVelModelo m;
    std::vector<QString> clicks;
    std::vector<std::pair<QString, bool>> checks;
    std::vector<int> refrescos;
    explicit Barra(int ancho = 12000, int alto = 900)
    {
        m.setTamano(ancho, alto);
        m.ReadProperties(UtilVelDiseno::DatosHost());
        // Connected after ReadProperties, so the lists start empty whatever the load itself
        // raises.
        m.avisos.click = [this](QString& t) { clicks.push_back(t); };
        m.avisos.checkClick = [this](const QString& c, bool b) { checks.push_back({c, b}); };
        m.avisos.refrescado = [this](int i) { refrescos.push_back(i); };
    }
    const UtilVelModelo::Elementos& el(const char* tag) { return m.elementos(m.FindItem(tag)); }
    std::vector<int> izquierdasVisibles()
    {
        // Left edges in index order with hidden buttons skipped, so on a horizontal bar back() is
        // the rightmost visible button.
        std::vector<int> r;
        for (int i = 0; i < m.ItemCount(); ++i)
            if (m.elementos(i).caja.visible)
                r.push_back(m.elementos(i).caja.rect.left());
        return r;
    }
};

}  // namespace

class ModeloBarra : public EntornoBarra {};

// The buttons follow each other 120 twips apart in the template's 840-twip
// box; a caption wider than that box (these buttons show no picture, so the
// caption sits inside in the larger font) gets a box that holds it whole,
// never a cut "Carga...".  The group gap follows "CERRAR".
TEST_F(ModeloBarra, HorizontalLayoutWithGroupGap)
{
    Barra b;
    // Given in lower case on purpose: the break must find the tag CERRAR without regard to case.
    b.m.setGroupBreakAfterTag("cerrar");
    b.m.setGroupGap(460);
    ASSERT_TRUE(b.m.AddItem("CARGARAPIDA", "Carga Rapida", "CARGA RAPIDA"));
    std::vector<int> esperado;
    // The expected positions are built from the widths the model reports, since a caption's width
    // depends on the font. With seven boxes of 840, CERRAR starts at 120 + 6 * 960 = 5880 and
    // CARGARAPIDA at 5880 + 840 + 120 + 460 = 7300.
    int x = 120;
    for (int i = 0; i < b.m.ItemCount(); ++i) {
        const auto& el = b.m.elementos(i);
        if (!el.caja.visible)
            continue;
        esperado.push_back(x);
        EXPECT_EQ(el.caja.rect.top(), -50);
        EXPECT_EQ(el.caja.rect.height(), 600);
        EXPECT_GE(el.caja.rect.width(), 840);
        const QString caption = b.m.boton(i).Caption;
        // Comparing the whole caption also catches a shortened one, which would end in "...".
        EXPECT_EQ(el.titulo.textoMostrado, QString(caption).replace(' ', QChar(0x00A0))) << caption.toStdString();
        // Without an icon the caption covers the box.
        EXPECT_EQ(el.titulo.rect, el.caja.rect);
        x += el.caja.rect.width() + 120 + (b.m.boton(i).Tag.compare("CERRAR", Qt::CaseInsensitive) == 0 ? 460 : 0);
    }
    EXPECT_EQ(b.izquierdasVisibles(), esperado);
    // The short captions keep the template's box.
    EXPECT_EQ(b.m.elementos(b.m.FindItem("NUEVO")).caja.rect.width(), 840);
    EXPECT_GT(b.m.elementos(b.m.FindItem("CARGARAPIDA")).caja.rect.width(), 840);
    EXPECT_TRUE(b.m.bandaPanel().isEmpty());
    // Seven of the nineteen default buttons are shown.
    EXPECT_EQ(b.m.VisibleItemCount(), 8);
    EXPECT_FALSE(b.m.ItemVisible("PLANILLA"));

    // Just CARGARAPIDA lies beyond the group break, so dropping the gap must move the last left
    // edge by the full 460, with no explicit relayout call.
    const int antes = b.izquierdasVisibles().back();
    b.m.setGroupGap(0);
    EXPECT_EQ(b.izquierdasVisibles().back(), antes - 460);
}

TEST_F(ModeloBarra, VerticalSpacingAndPanelBand)
{
    // Two buttons need 1090 + 600 = 1690 twips even at spacing 0, so a height of 1500 is already
    // too small. The spacing then stops at 0 and the second top is 1090 instead of 1110; the fixed
    // 400 is kept in both cases.
    struct Caso {
        int alto;
        int segundoTop;
    } casos[] = {
        {10000, 90 + 600 + 20 + 400},   // room to spare: spacing 20
        {1500, 90 + 600 + 0 + 400},     // no room: spacing 0, never below
    };
    for (const Caso& c : casos) {
        Barra b(3000, c.alto);
        b.m.setHorizontal(false);   // also turns the automatic orientation off
        EXPECT_FALSE(b.m.AutoOrientacion());
        // The default set is removed so that indexes 0 and 1 are the two buttons added here.
        b.m.ClearItems();
        b.m.AddItem("GRABAR", "Grabar", "");
        b.m.AddItem("CERRAR", "Cerrar", "");
        EXPECT_EQ(b.m.elementos(0).caja.rect.topLeft(), QPoint(120, 90));
        EXPECT_EQ(b.m.elementos(1).caja.rect.top(), c.segundoTop) << c.alto;
        // Vertical bars wider than 1020 twips fill the rest as a panel.
        EXPECT_EQ(b.m.bandaPanel(), QRect(1020, 0, 3000 - 1020, c.alto));
        EXPECT_EQ(b.m.colorPanel(), ShiftColor(b.m.BarBackColor(), 28));
    }
}

TEST_F(ModeloBarra, EmptyBarHidesEverythingAndKeepsThePanel)
{
    Barra b(6000, 1500);
    b.m.ClearItems();
    EXPECT_EQ(b.m.ItemCount(), 0);
    // LoadedControls is the highest index that has elements, not a count, hence the <=. The
    // elements outlive their buttons, so each one left from the default set has to be hidden.
    for (int i = 0; i <= b.m.LoadedControls(); ++i) {
        const auto& el = b.m.elementos(i);
        EXPECT_FALSE(el.caja.visible || el.titulo.visible || el.insignia.visible ||
                     el.icono.visible || el.franja.visible);
    }
    // On this horizontal bar the panel is the strip under the buttons: from 975 down to 1500, 525
    // high over the full width.
    EXPECT_EQ(b.m.bandaPanel(), QRect(0, 975, 6000, 1500 - 975));
}

TEST_F(ModeloBarra, TitleOnlyRowsAndWrapping)
{
    // Pairs of ItemHeight and resulting row height. The row does not simply follow the height: 600
    // gives 300, 1000 gives 420 and 400 gives 255, which fits half the height held between 255 and
    // 420.
    for (const auto& [alto, fila] : {std::pair{600, 300}, {1000, 420}, {400, 255}}) {
        DatosDiseno d = UtilVelDiseno::DatosHost();
        d.fija("ItemHeight", float(alto));
        d.fija("SoloTitulo", true);
        UtilVelModelo m;
        m.setTamano(1000, 3000);
        m.ReadProperties(d);
        const auto& el = m.elementos(0);
        EXPECT_EQ(el.titulo.rect.height(), fila) << alto;
        EXPECT_EQ(el.titulo.rect.topLeft(), QPoint(90, 45));
        EXPECT_FALSE(el.caja.visible);
        EXPECT_FALSE(el.icono.visible);
        // The usable width is 910: the second button starts a new row.
        const auto& el2 = m.elementos(1);
        EXPECT_EQ(el2.titulo.rect.left(), 90);
        // For an ItemHeight of 600 this is 45 + 300 + 30 = 375, the first row's bottom plus a gap
        // of 30.
        EXPECT_EQ(el2.titulo.rect.top(), 45 + fila + 30);
    }
}

TEST_F(ModeloBarra, ReportSetLeavesItsCaptionsForTheNextDefaultLoad)
{
    Barra b;
    b.m.LoadDefaultItemsReportes();
    EXPECT_EQ(b.m.ItemCount(), 5);
    EXPECT_EQ(b.m.boton(1).Tag, "IMPRESORA");
    // The tags change at once, but the first five captions survive this one load: button 0 is
    // tagged NUEVO and still reads "Pantalla". Code that needs to know which button it has must go
    // by the tag.
    b.m.LoadDefaultItems();
    const char* kept[] = {"Pantalla", "Impresora", "Consultar", "Compartir", "Cerrar"};
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(b.m.boton(i).Caption, kept[i]);
    EXPECT_EQ(b.m.boton(0).Tag, "NUEVO");
    // A second load in a row gives the default captions, so the carry-over lasts for a single
    // load.
    b.m.LoadDefaultItems();
    EXPECT_EQ(b.m.boton(0).Caption, "Nuevo");
    EXPECT_EQ(b.m.boton(4).Caption, "Planilla");
}

TEST_F(ModeloBarra, BadgesAndAttentionDot)
{
    Barra b;
    struct Caso {
        int cuenta;
        int guardada;
        const char* texto;
        bool visible;
    } casos[] = {{150, 150, "99+", true}, {99, 99, "99", true}, {0, 0, "", false}, {-5, 0, "", false}};
    for (const Caso& c : casos) {
        // The stored count and the shown text differ: 150 is kept as 150 but shown as "99+", while
        // a negative count is stored as 0 and hides the badge.
        b.m.SetItemBadge("nuevo", c.cuenta);
        const auto& el = b.el("NUEVO");
        EXPECT_EQ(b.m.boton(0).BadgeCount, c.guardada);
        EXPECT_EQ(el.insignia.textoMostrado, c.texto);
        EXPECT_EQ(el.insignia.visible, c.visible);
        const QRect box = el.caja.rect;
        // QRect::right() is one less than the true edge, hence the + 1. For a box at 120, -50 and
        // 840 wide the badge starts at 960 - 315 = 645, top 25, and ends 75 short of the box's
        // right edge. The rectangle is set even while the badge is hidden.
        EXPECT_EQ(el.insignia.rect, QRect(box.right() + 1 - 315, box.top() + 75, 240, 225));
        EXPECT_EQ(el.insignia.fondo, Rgb(0, 120, 215));
    }
    // Attention without a count: a dot with its shadow drawn on the box.
    b.m.SetItemAttention("NUEVO", true, -1);
    const auto& el = b.el("NUEVO");
    EXPECT_EQ(b.m.boton(0).AttentionColor, Rgb(220, 64, 64));   // -1 keeps the colour
    EXPECT_FALSE(el.insignia.visible);
    // The shadow comes first in the list, so that the dot is painted over it; it lies 10 twips
    // further right and down.
    ASSERT_EQ(el.caja.trazos.size(), 2u);
    EXPECT_EQ(el.caja.trazos[0].centro, QPoint(840 - 98 + 10, 108));
    EXPECT_EQ(el.caja.trazos[0].color, ShiftColor(el.caja.fondo, -45));
    EXPECT_EQ(el.caja.trazos[1].centro, QPoint(742, 98));
    EXPECT_EQ(el.caja.trazos[1].radio, 70);
    // With a count to show, the badge itself takes the attention colour and the dot goes away.
    b.m.SetItemBadge("NUEVO", 3);
    EXPECT_EQ(b.el("NUEVO").insignia.fondo, Rgb(220, 64, 64));
    EXPECT_TRUE(b.el("NUEVO").caja.trazos.empty());
}

TEST_F(ModeloBarra, FitCaption)
{
    Barra b;
    // Carriage return and line feed each become a blank, so the result has two blanks in the
    // middle; the one at the end is trimmed.
    const QString unaLinea = b.m.FitCaption(0, "Grabar\r\nTodo ", 100000);
    EXPECT_EQ(unaLinea, "Grabar  Todo");
    const QString corto = b.m.FitCaption(0, "Unidad de Negocio del grupo", 1200);
    EXPECT_TRUE(corto.endsWith("...")) << corto.toStdString();
    EXPECT_GT(corto.size(), 3);
    // A width too small for any letter still gives the dots rather than an empty caption.
    EXPECT_EQ(b.m.FitCaption(0, "Grabar", 1), "...");
    EXPECT_EQ(b.m.FitCaption(0, "  \r\n ", 1000), "");
    // Blanks are shown as no-break spaces.
    b.m.AddItem("CARGARAPIDA", "A B", "");
    EXPECT_EQ(b.el("CARGARAPIDA").titulo.textoMostrado, QString("A\u00A0B"));
}

TEST_F(ModeloBarra, CapacityGrowsIn16Bits)
{
    UtilVelModelo m;
    EXPECT_EQ(m.Capacity(), 18);
    EXPECT_EQ(m.LoadedControls(), 18);
    m.EnsureCapacity(19);
    // Each step doubles the capacity and adds one: 18, 37, 75, 151 and so on, repeated until the
    // request fits. A request for 60 therefore passes 37 and stops at 75.
    EXPECT_EQ(m.Capacity(), 37);
    m.EnsureCapacity(60);
    EXPECT_EQ(m.Capacity(), 75);
    m.EnsureCapacity(19455);
    // The series reaches exactly 19455. The next step would be 38911, beyond the 32767 of a signed
    // 16-bit number, so asking for one more throws and leaves the capacity as it was.
    EXPECT_EQ(m.Capacity(), 19455);
    EXPECT_THROW(m.EnsureCapacity(19456), std::overflow_error);
    EXPECT_EQ(m.Capacity(), 19455);
}

TEST_F(ModeloBarra, StandardTagsAndAliases)
{
    // Blanks around the tag and its case are ignored, and other spellings lead to an index too; a
    // tag without a base icon gives -1.
    EXPECT_EQ(UtilVelModelo::BaseIconIndex(" caja "), 11);
    EXPECT_EQ(UtilVelModelo::BaseIconIndex("Procesar con I.A."), 14);
    EXPECT_EQ(UtilVelModelo::BaseIconIndex("CHANGE"), 12);
    EXPECT_EQ(UtilVelModelo::BaseIconIndex("CARGARAPIDA"), -1);
    EXPECT_TRUE(UtilVelModelo::IsStandardTag("grabar"));
    // Being in the default button set is not enough: PLANILLA is a default button but no standard
    // tag.
    EXPECT_FALSE(UtilVelModelo::IsStandardTag("PLANILLA"));
}

TEST_F(ModeloBarra, ColourStyles)
{
    Barra b;
    // Numbers just outside the styles 1 to 5 must all end at style 2.
    for (int n : {0, 6, -1}) {
        b.m.ApplyColorStyle(n);
        EXPECT_EQ(b.m.Theme(), 2);
        EXPECT_EQ(b.m.NormalBackColor(), Rgb(42, 42, 42));
        EXPECT_EQ(b.m.fondoBarra(), Rgb(42, 42, 42));
    }
    // Each channel is shifted by itself and held between 0 and 255: 250 + 10 stops at 255, and 10
    // - 20 stops at 0.
    EXPECT_EQ(ShiftColor(Rgb(250, 10, 128), 10), Rgb(255, 20, 138));
    EXPECT_EQ(ShiftColor(Rgb(250, 10, 128), -20), Rgb(230, 0, 108));
    EXPECT_FALSE(IsLightColor(Rgb(204, 204, 204)));
    EXPECT_TRUE(IsLightColor(Rgb(205, 205, 205)));
    EXPECT_EQ(StyleFromSkin(0), 1);
    EXPECT_EQ(StyleFromSkin(1), 2);
    EXPECT_EQ(StyleFromSkin(4), 5);

    // Title-only on a white bar: the style's own colour, not white.
    b.m.ApplyColorStyle(3);
    b.m.setNormalBackColor(Rgb(255, 255, 255));
    b.m.setSoloTitulo(true);
    EXPECT_EQ(b.m.fondoBarra(), Rgb(160, 155, 135));
    // The highlight is 30 darker in each channel than the substituted background, so it follows
    // that colour and not the white that was set.
    EXPECT_EQ(b.m.HighlightBackColor(), Rgb(130, 125, 105));
    b.m.setSoloTitulo(false);

    // Style 5: the active button 20 darker, a hovered one not shaded.
    b.m.ApplyColorStyle(5);
    // The hover goes to a different button than the click, so the active shade and the hover shade
    // can be checked apart: 122 - 20 = 102 against an unchanged 122.
    b.m.ClickItem(b.m.FindItem("GRABAR"));
    b.m.SetHoverItem(b.m.FindItem("NUEVO"));
    EXPECT_EQ(b.el("GRABAR").caja.fondo, Rgb(102, 102, 102));
    EXPECT_EQ(b.el("NUEVO").caja.fondo, Rgb(122, 122, 122));
    EXPECT_EQ(b.el("GRABAR").titulo.texto, Rgb(250, 250, 250));
    // A disabled one is 6 darker with grey text.
    b.m.SetItemEnabled("BORRAR", false);
    EXPECT_EQ(b.el("BORRAR").caja.fondo, Rgb(116, 116, 116));
    EXPECT_EQ(b.el("BORRAR").titulo.texto, Rgb(138, 138, 138));
    EXPECT_FALSE(b.el("BORRAR").caja.habilitado);

    // The first argument turns the bar vertical, which goes with an item height of 520; passing
    // false gives 600.
    b.m.AplicarEstiloVSCode(true, 32);
    EXPECT_EQ(b.m.IconPx(), 42);
    EXPECT_EQ(b.m.ItemHeight(), 520);
    EXPECT_FALSE(b.m.Horizontal());
    EXPECT_EQ(b.m.NormalBackColor(), Rgb(52, 52, 52));
    b.m.AplicarEstiloVSCode(false, 32);
    EXPECT_EQ(b.m.ItemHeight(), 600);
}

TEST_F(ModeloBarra, CaptionFontFromTheIni)
{
    // The section name is the fixture's user and database joined, ANA and GESTION. The file must
    // exist before the model is built, because the constructor already reads the font; a later
    // change needs ApplyCaptionFont, and a blank name falls back to Segoe UI.
    escribeIni("[ANA_GESTIONFont]\r\nFont=DejaVu Sans\r\n");
    UtilVelModelo m;
    EXPECT_EQ(m.captionFontName(), "DejaVu Sans");
    escribeIni("[ANA_GESTIONFont]\r\nFont=  \r\n");
    m.ApplyCaptionFont();
    EXPECT_EQ(m.captionFontName(), "Segoe UI");
}

TEST_F(ModeloBarra, ClicksRaiseTheTagInUpperCase)
{
    Barra b;
    // The same tag in another case updates the button: it takes the new spelling, and the empty
    // tooltip is filled from the caption. The click still raises the tag in upper case.
    ASSERT_TRUE(b.m.AddItem("grabar", "Grabar", ""));
    const int g = b.m.FindItem("GRABAR");
    EXPECT_EQ(g, 6);   // the existing button is updated in place
    EXPECT_EQ(b.m.boton(g).Tag, "grabar");
    EXPECT_EQ(b.m.boton(g).ToolTip, "Grabar");
    b.m.ClickItem(g);
    EXPECT_EQ(b.clicks, std::vector<QString>{"GRABAR"});
    EXPECT_EQ(b.m.ActiveIndex(), g);
    EXPECT_FALSE(b.m.AddItem("   ", "x", "x"));

    // Hidden, disabled or out of range: nothing.
    b.m.ClickItem(b.m.FindItem("PLANILLA"));
    b.m.ClickItem(-1);
    b.m.ClickItem(99);
    EXPECT_EQ(b.clicks.size(), 1u);
}

TEST_F(ModeloBarra, CheckableButtonsRaiseCheckClickFirst)
{
    Barra b;
    b.m.SetItemVisible("IMPRESORA", true);
    const int i = b.m.FindItem("IMPRESORA");
    std::vector<QString> orden;
    // These replace the recording handlers of Barra, so that both notices land in one list and
    // their order can be compared. checkClick passes the caption, click the tag.
    b.m.avisos.checkClick = [&](const QString& c, bool v) {
        orden.push_back(QString("check %1 %2").arg(c).arg(v));
    };
    b.m.avisos.click = [&](QString& t) { orden.push_back("click " + t); };
    b.m.ClickItem(i);
    b.m.ClickItem(i);
    EXPECT_EQ(orden, (std::vector<QString>{"check Impresora 1", "click IMPRESORA",
                                           "check Impresora 0", "click IMPRESORA"}));
    // The check state lives in the bar's properties; the button is never
    // drawn highlighted, and its mark follows the state.
    b.m.ClickItem(i);
    EXPECT_TRUE(b.m.ImpresoraChecked());
    const auto& el = b.m.elementos(i);
    EXPECT_EQ(el.caja.fondo, b.m.BarBackColor());
    ASSERT_EQ(el.caja.trazos.size(), 2u + 6u);
    // The mark sits at the box's right edge.
    const int x0 = el.caja.rect.width() - 244;
    // Built from two corners, both inclusive. In an 840-twip box x0 is 596 and the right corner
    // 826, which leaves 14 twips to the right edge, the same as above the mark.
    EXPECT_EQ(el.caja.trazos[1].rect, QRect(QPoint(x0, 14), QPoint(x0 + 230, 244)));
    EXPECT_EQ(el.caja.trazos[2].linea, QLine(x0 + 45, 14 + 127, x0 + 85, 14 + 167));

    // Taking away the checkable state also drops the check, so turning it on again later does not
    // bring back an old mark.
    b.m.setImpresoraCheckable(false);
    EXPECT_FALSE(b.m.ImpresoraChecked());
    b.m.setImpresoraChecked(true);   // ignored while not checkable
    EXPECT_FALSE(b.m.ImpresoraChecked());

    b.m.SetItemChecked("NUEVO", true);   // not checkable: nothing
    EXPECT_FALSE(b.m.ItemChecked("NUEVO"));
    b.m.SetItemCheckable("NUEVO", true);
    b.m.SetItemChecked("NUEVO", true);
    EXPECT_TRUE(b.m.ItemChecked("NUEVO"));
    b.m.SetItemCheckable("NUEVO", false);
    EXPECT_FALSE(b.m.ItemChecked("NUEVO"));
}

TEST_F(ModeloBarra, HoverRefreshesOnlyTheButtonsConcerned)
{
    Barra b;
    b.m.SetHoverItem(0);
    b.refrescos.clear();
    b.m.SetHoverItem(1);
    // The button losing the hover is refreshed before the one gaining it, and no other button is
    // touched.
    EXPECT_EQ(b.refrescos, (std::vector<int>{0, 1}));
    b.refrescos.clear();
    b.m.SetHoverItem(1);
    EXPECT_TRUE(b.refrescos.empty());
    // Clicking the active button again redraws only that button.
    b.m.ClickItem(1);
    b.refrescos.clear();
    b.m.ClickItem(1);
    EXPECT_EQ(b.refrescos, std::vector<int>{1});
    EXPECT_EQ(b.clicks.size(), 2u);

    // A disabled bar neither hovers nor clicks.
    ASSERT_TRUE(b.m.setEnabled(false));
    // Disabling the bar drops the hover that was on button 1.
    EXPECT_EQ(b.m.HoverIndex(), -1);
    b.m.SetHoverItem(2);
    b.m.ClickItem(2);
    EXPECT_EQ(b.m.HoverIndex(), -1);
    EXPECT_EQ(b.clicks.size(), 2u);
    // Text with no Boolean reading is refused with false and the bar keeps its state.
    EXPECT_FALSE(b.m.setEnabled(QVariant("quizas")));
    EXPECT_FALSE(b.m.Enabled());
}

TEST_F(ModeloBarra, HandlerExceptionsStayInsideTheBar)
{
    Barra b;
    int llamadas = 0;
    b.m.avisos.click = [&](QString&) {
        ++llamadas;
        throw std::runtime_error("host");
    };
    b.m.SetItemCheckable("NUEVO", true);
    // Throws an int, so a handler that catches just std::exception would let it through.
    b.m.avisos.checkClick = [](const QString&, bool) { throw 42; };
    EXPECT_NO_THROW(b.m.ClickItem(0));
    EXPECT_NO_THROW(b.m.ClickItem(1));
    int f2 = 113;
    EXPECT_NO_THROW(b.m.KeyAnalisis(f2));
    // Three calls from two clicks and one key: the click on NUEVO was still raised after its
    // checkClick had thrown, and the check state set before that stays.
    EXPECT_EQ(llamadas, 3);
    EXPECT_TRUE(b.m.ItemChecked("NUEVO"));
}

TEST_F(ModeloBarra, ShortcutKeys)
{
    struct Caso {
        const char* nombre;
        int tecla;
        std::function<void(UtilVelModelo&)> prepara;
        std::vector<QString> esperado;
    };
    // Esc goes to CANCELAR, then to CERRAR, passing over a hidden or disabled button, and raises
    // nothing if neither can serve. Disabling the whole bar does not stop F2, unlike a mouse
    // click, while a hidden button does stop its key.
    const std::vector<Caso> casos = {
        {"Esc", 27, [](UtilVelModelo&) {}, {"CANCELAR"}},
        {"Esc sin cancelar", 27, [](UtilVelModelo& m) { m.SetItemVisible("CANCELAR", false); },
         {"CERRAR"}},
        {"Esc con cancelar deshabilitado", 27,
         [](UtilVelModelo& m) { m.SetItemEnabled("CANCELAR", false); }, {"CERRAR"}},
        {"Esc sin ninguno", 27,
         [](UtilVelModelo& m) {
             m.SetItemEnabled("CANCELAR", false);
             m.SetItemVisible("CERRAR", false);
         },
         {}},
        {"F2 con la barra deshabilitada", 113, [](UtilVelModelo& m) { m.setEnabled(false); },
         {"GRABAR"}},
        {"F6 con planilla oculta", 117, [](UtilVelModelo&) {}, {}},
        {"F6 con planilla", 117, [](UtilVelModelo& m) { m.SetItemVisible("planilla", true); },
         {"PLANILLA"}},
        {"F1", 112, [](UtilVelModelo&) {}, {}},
        {"F10", 121, [](UtilVelModelo&) {}, {"BORRAR"}},
    };
    for (const Caso& c : casos) {
        // A new bar for each case, so that one preparation cannot affect the next.
        Barra b;
        c.prepara(b.m);
        int tecla = c.tecla;
        b.m.KeyAnalisis(tecla);
        EXPECT_EQ(b.clicks, c.esperado) << c.nombre;
        // The key code goes in as a variable and must come back unchanged. A shortcut raises the
        // command without making its button the active one, which ClickItem would do.
        EXPECT_EQ(tecla, c.tecla);
        EXPECT_EQ(b.m.ActiveIndex(), -1);
    }
}

TEST_F(ModeloBarra, ButtonStateByTag)
{
    Barra b;
    b.m.SetActive("GRABAR");
    EXPECT_EQ(b.m.ActiveIndex(), 6);
    // A hidden button cannot stay active, and below a disabled one cannot stay hovered: both
    // indexes fall back to -1.
    b.m.SetItemVisible("grabar", false);
    EXPECT_EQ(b.m.ActiveIndex(), -1);
    b.m.SetHoverItem(0);
    b.m.SetItemEnabled("NUEVO", false);
    EXPECT_EQ(b.m.HoverIndex(), -1);
    EXPECT_FALSE(b.m.SetItemIcon("NUEVO", "x.png"));

    // "Caja" of the default set is tagged CAJERO: CAJA is not on the bar.
    EXPECT_FALSE(b.m.LeeTagEnabled("CAJA"));
    // Setting a tag that is not on the bar reports success but adds nothing, so the value still
    // reads as false.
    EXPECT_TRUE(b.m.FijaTagEnabled("Caja", "CAJA", true));
    EXPECT_FALSE(b.m.LeeTagEnabled("CAJA"));

    // A value with no Boolean reading is refused.
    EXPECT_FALSE(b.m.FijaTagVisible("Planilla", "PLANILLA", QVariant("tal vez")));
    EXPECT_FALSE(b.m.ItemVisible("PLANILLA"));
    EXPECT_TRUE(b.m.FijaTagVisible("Planilla", "PLANILLA", QVariant("Verdadero")));
    EXPECT_TRUE(b.m.ItemVisible("PLANILLA"));
    EXPECT_TRUE(b.m.FijaTagVisible("Planilla", "PLANILLA", QVariant(0)));
    EXPECT_FALSE(b.m.ItemVisible("PLANILLA"));

    // Touching a per-tag property of an empty bar refills the default set.
    b.m.ClearItems();
    // The read alone brings the default set back, so even a getter can change the item count.
    EXPECT_TRUE(b.m.LeeTagEnabled("NUEVO"));
    EXPECT_EQ(b.m.ItemCount(), 19);

    b.m.LoadVSCodeSample();
    EXPECT_EQ(b.m.ItemCount(), 6);
    EXPECT_EQ(b.m.boton(2).Caption, "Source");
}

TEST_F(ModeloBarra, StylesReadFromAGivenIniFile)
{
    // A result of 0 means that no usable value was found. A stored skin of 0 gives 1, so the two
    // cases stay distinct.
    EXPECT_EQ(UtilVelModelo::ThemeFromIni("Kestrum.INI"), 0);   // no file
    EXPECT_EQ(UtilVelModelo::SkinFromIni("Kestrum.INI"), 0);
    // Theme is taken as it stands, and an empty one gives way to Estilo, where 4.6 rounds to 5. A
    // Theme of 9 is out of range and gives 0. Skins and stored styles are raised by one, so 4
    // becomes 5, and the section of user and database comes before the one named after the
    // database twice.
    struct Caso {
        const char* ini;
        int tema, piel;
    } casos[] = {
        {"[UtilVelBar]\r\nTheme=3\r\n", 3, 0},
        {"[UtilVelBar]\r\nTheme=\r\nEstilo=4.6\r\n", 5, 0},
        {"[UtilVelBar]\r\nTheme=9\r\nSkin=4\r\n", 0, 5},
        {"[ANA_GESTIONStyles]\r\nStyles=2\r\n[GESTION_GESTIONStyles]\r\nStyles=0\r\n", 0, 3},
        {"[GESTION_GESTIONStyles]\r\nStyles=0\r\n", 0, 1},
    };
    for (const Caso& c : casos) {
        escribeIni(c.ini);
        EXPECT_EQ(UtilVelModelo::ThemeFromIni("Kestrum.INI"), c.tema) << c.ini;
        EXPECT_EQ(UtilVelModelo::SkinFromIni("Kestrum.INI"), c.piel) << c.ini;
    }
}
