/*
 * Checks how a toolbar's design-time properties survive being saved and restored, and how its
 * setters limit values and report changes. A DatosDiseno acts as the property bag: tests fill it
 * by hand or through WriteProperties, then load it into a fresh UtilVelModelo with ReadProperties
 * and compare the getters. Loading and setting follow different rules for the same property, so
 * they are tested apart. The last test exercises the bag alone, without a bar.
 */
#include <gtest/gtest.h>

#include "controls/toolbar/datosdiseno.h"
#include "controls/toolbar/utilvelmodelo.h"
#include "entorno.h"

namespace {
// The caller owns the returned pointer; the tests wrap it in a unique_ptr. InitProperties is not
// called, so a property missing from d does not get its new-bar value through that route.
UtilVelModelo* restaurada(const DatosDiseno& d)
{
    auto* m = new UtilVelModelo;
    m->setTamano(12000, 900);
    m->ReadProperties(d);
    return m;
}
}  // namespace

class DisenoBarra : public EntornoBarra {};

TEST_F(DisenoBarra, GapNamesAndTheirOldValues)
{
    // A lone ItemGap of 30 is read as 0, yet 30 under ButtonGap is kept. When both are stored,
    // SeparacionBotones (70) wins over ItemGap (50). The last row covers lower-case lookup and the
    // lower limit of -300.
    struct Caso {
        std::vector<std::pair<const char*, float>> guardado;
        float gap;
    } casos[] = {
        {{}, 0},
        {{{"ItemGap", 30}}, 0},
        {{{"ItemGap", 50}}, 50},
        {{{"ButtonGap", 30}}, 30},
        {{{"ItemGap", 50}, {"SeparacionBotones", 70}}, 70},
        {{{"itemgap", -500}}, -300},
    };
    for (const Caso& c : casos) {
        DatosDiseno d;
        for (const auto& [n, v] : c.guardado)
            d.fija(n, v);
        std::unique_ptr<UtilVelModelo> m(restaurada(d));
        EXPECT_EQ(m->ItemGap(), c.gap);
    }
}

TEST_F(DisenoBarra, NewBarWritesWhatDiffersFromTheDefaults)
{
    UtilVelModelo m;
    m.InitProperties();
    DatosDiseno d;
    m.WriteProperties(d);
    EXPECT_FALSE(d.contiene("ItemHeight"));   // 520 is the write default
    EXPECT_FALSE(d.contiene("ItemGap"));
    EXPECT_FALSE(d.contiene("ButtonGap"));
    EXPECT_FALSE(d.contiene("SeparacionBotones"));
    EXPECT_EQ(d.ReadProperty("IconSize").toFloat(), 630);
    EXPECT_EQ(d.ReadProperty("IconPx").toInt(), 42);
    EXPECT_EQ(d.ReadProperty("TamanoIcono").toInt(), 42);
    EXPECT_EQ(d.ReadProperty("Theme").toInt(), 1);   // station without INI
    // The 23 per-tag pairs are always stored.
    EXPECT_EQ(d.ReadProperty("CausVisible", true).toBool(), false);
    EXPECT_EQ(d.ReadProperty("NuevoVisible").toBool(), true);
    // 23 tags with two suffixes each give 46, so one more tag stored this way raises the count by
    // two.
    int pares = 0;
    for (const QString& n : d.nombres())
        if (n.endsWith("Enabled") || n.endsWith("Visible"))
            ++pares;
    EXPECT_EQ(pares, 46);

    // Read back: ItemHeight 600; CONSULTAR written in lower case is found.
    m.SetItemVisible("CONSULTAR", false);
    m.WriteProperties(d);
    ASSERT_TRUE(d.nombres().contains("consultarVisible"));
    std::unique_ptr<UtilVelModelo> r(restaurada(d));
    // The bag holds no ItemHeight, because 520 equals the write default; 600 is what a missing
    // entry reads as. Making the two defaults equal would change what saved bars load.
    EXPECT_EQ(r->ItemHeight(), 600);
    EXPECT_EQ(r->IconPx(), 42);
    EXPECT_FALSE(r->ItemVisible("CONSULTAR"));
    EXPECT_TRUE(r->ItemVisible("GRABAR"));
}

TEST_F(DisenoBarra, ReadingQuirks)
{
    DatosDiseno d;
    d.fija("ItemHeight", 300.0f);   // below the setter's limit, taken as read
    d.fija("GroupBreakTag", " cerrar ");
    d.fija("Estilo", 4);            // stored styles and colours are not read
    d.fija("NormalBackColor", 255);
    d.fija("ContextUserName", " ana ");
    d.fija("CajaVisible", true);    // no such button on the bar
    d.fija("ImpresoraChecked", true);
    std::unique_ptr<UtilVelModelo> m(restaurada(d));
    EXPECT_EQ(m->ItemHeight(), 300);
    EXPECT_EQ(m->GroupBreakAfterTag(), "CERRAR");
    EXPECT_EQ(m->Theme(), 1);
    EXPECT_EQ(m->NormalBackColor(), ColoresBarra::Rgb(96, 138, 204));
    // Reading keeps the spaces, whereas setContextUserName trims them.
    EXPECT_EQ(m->ContextUserName(), " ana ");
    EXPECT_FALSE(m->ItemVisible("CAJA"));
    EXPECT_EQ(m->FindItem("CAJA"), -1);
    EXPECT_TRUE(m->ImpresoraChecked());
}

TEST_F(DisenoBarra, SettersLimitAndReport)
{
    UtilVelModelo m;
    m.setTamano(12000, 900);
    m.InitProperties();
    std::vector<QString> avisos;
    m.avisos.cambioPropiedad = [&](const QString& n) { avisos.push_back(n); };

    // Zero and negative icon sizes are refused outright, with no notification, while the gaps and
    // heights below are pulled to their limit.
    m.setIconSize(0);
    m.setIconSize(-15);
    EXPECT_TRUE(avisos.empty());
    EXPECT_EQ(m.IconSize(), 630);
    m.setIconSize(630);
    EXPECT_EQ(m.IconPx(), 42);
    m.setIconPx(0);
    EXPECT_EQ(m.IconPx(), 42);
    EXPECT_EQ(m.IconSize(), 630);

    m.setItemGap(-500);
    EXPECT_EQ(m.ItemGap(), -300);
    m.setItemHeight(100);
    EXPECT_EQ(m.ItemHeight(), 480);
    m.setGroupGap(-5);
    EXPECT_EQ(m.GroupGap(), 0);

    // Drops earlier notifications so that the exact, ordered comparison sees just the next three
    // calls. The alias setters report the main name first, then their own.
    avisos.clear();
    m.setSeparacionBotones(40);
    m.setTopBotones(5);
    m.setGroupBreakAfterTag(" cerrar ", "GroupBreakTag");
    EXPECT_EQ(avisos, (std::vector<QString>{"ButtonGap", "SeparacionBotones", "TopOffset",
                                            "TopBotones", "GroupBreakTag"}));
    EXPECT_EQ(m.GroupBreakAfterTag(), "CERRAR");

    m.setEstilo(9);
    EXPECT_EQ(m.Theme(), 2);
    // Theme ignores the number: the INI style of the context user and
    // database applies (none here: style 1).
    m.setTheme(3);
    EXPECT_EQ(m.Theme(), 1);
    escribeIni("[ANAStyles]\r\nStyles=2\r\n");
    m.setContextUserName(" ana ");
    EXPECT_EQ(m.ContextUserName(), "ana");
    EXPECT_EQ(m.Theme(), 3);

    // A value with no Boolean reading changes nothing.
    EXPECT_FALSE(m.setConTitulo(QVariant("sí")));
    EXPECT_TRUE(m.ShowCaptions());
    // The return value tells whether the value was accepted: 0 converts to false and hides the
    // captions.
    EXPECT_TRUE(m.setConTitulo(QVariant(0)));
    EXPECT_FALSE(m.ShowCaptions());

    // Choosing an orientation explicitly switches the automatic one off.
    m.setHorizontal(true);
    EXPECT_FALSE(m.AutoOrientacion());
}

TEST(DatosDiseno, NamesWithoutRegardToCase)
{
    DatosDiseno d;
    d.WriteProperty("ItemHeight", 600.0f, 520.0f);
    // A value equal to its default is not stored, so the later read returns the caller's fallback,
    // 7.
    d.WriteProperty("IconPx", int16_t(32), int16_t(32));
    EXPECT_EQ(d.ReadProperty("ITEMHEIGHT", 1).toFloat(), 600);
    EXPECT_FALSE(d.contiene("iconpx"));
    EXPECT_EQ(d.ReadProperty("IconPx", 7).toInt(), 7);
    d.WriteProperty("itemheight", 520.0f, 520.0f);   // back to its default: removed
    EXPECT_FALSE(d.contiene("ItemHeight"));
}
