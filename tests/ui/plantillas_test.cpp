/*
 * Tests the named templates of a window: the contents of its controls are saved in TA_CONFIG_FORM
 * under a group and a name, then listed, applied to another window or deleted. The chooser combo
 * works both ways, since its edit text names the template to act on and its items show the group's
 * templates after a save, a listing or a deletion. The suite shares one embedded database, whose
 * template table is emptied before each test.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>

#include "ui/estadoformulario.h"
#include "ui/plantillas.h"
#include "ui_fixture.h"

using namespace ModGlobal;

namespace {

// A minimal window with a template chooser and one field to save. The routines receive only the
// QWidget, so the object names matter, and two instances built with the default name count as the
// same form. Both children belong to w, so the raw pointers are good for as long as the struct
// lives.
struct Ventana {
    QWidget w;
    QComboBox* cbo;
    QLineEdit* txt;
    explicit Ventana(const char* nombre = "Frm_PlanillaEdt")
    {
        w.setObjectName(QLatin1String(nombre));
        cbo = new QComboBox(&w);
        cbo->setObjectName(QStringLiteral("CboPlantilla"));
        // setEditText() does nothing on a combo that is not editable, and the tests name templates
        // through it.
        cbo->setEditable(true);
        txt = new QLineEdit(&w);
        txt->setObjectName(QStringLiteral("txtFiltro"));
    }
    QStringList lista() const
    {
        QStringList l;
        for (int i = 0; i < cbo->count(); ++i)
            l << cbo->itemText(i);
        // Sorted so that the comparisons do not depend on the order of the items.
        l.sort();
        return l;
    }
    // Saves as the user would: the name goes in the chooser and the value in the field before the
    // whole window is stored.
    void guarda(const QString& nombre, const QString& valor, const QString& grupo = QStringLiteral("trovanda"))
    {
        cbo->setEditText(nombre);
        txt->setText(valor);
        GuardaPlantilla(grupo, &w);
    }
};

class Plantillas : public ::testing::Test {
protected:
    static void SetUpTestSuite() { uitest::abreBase(QStringLiteral("PLANTILLAS")); }
    static void TearDownTestSuite() { ModGlobal::liberarConexiones(); }
    void SetUp() override
    {
        gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        // A user is logged in so that the later check for rows without USUARIO means something.
        gUsuarioLogeado = QStringLiteral("ANA");
    }
    void TearDown() override { gUsuarioLogeado.clear(); }
};

TEST_F(Plantillas, ListSaveOverApplyAndDelete)
{
    Ventana v;
    ListaPlantillas(QStringLiteral("trovanda"), &v.w);
    // A group with no templates still offers "General", which is also left as the current text.
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("General")});
    EXPECT_EQ(v.cbo->currentText(), "General");

    v.guarda(QStringLiteral("Mayorista"), QStringLiteral("uno"));
    EXPECT_EQ(v.cbo->currentText(), "Mayorista");
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("Mayorista")});   // no "General" without its template
    v.guarda(QStringLiteral("Mayorista"), QStringLiteral("dos"));       // over the same name
    v.guarda(QStringLiteral("D'Angelo"), QStringLiteral("tres"));
    v.guarda(QStringLiteral("Otra"), QStringLiteral("ajena"), QStringLiteral("trovanda2"));
    // Two saves under "Mayorista" must leave one row for the field, so the second replaced the
    // first.
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE FORMULARIO LIKE '%Mayorista%' AND NOMBRE = 'txtFiltro'")),
              QStringList{QStringLiteral("1")});
    // The rows carry no user although ANA saved them, which fits PEDRO being able to apply them
    // below.
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM WHERE USUARIO <> ''")),
              QStringList{QStringLiteral("0")});
    ListaPlantillas(QStringLiteral("TROVANDA"), &v.w);   // the group ignores case
    EXPECT_EQ(v.lista(), (QStringList{QStringLiteral("D'Angelo"), QStringLiteral("Mayorista")}));
    // Listing resets the text to "General" even when that name is not among the items.
    EXPECT_EQ(v.cbo->currentText(), "General");

    // Any user applies them; the window is never moved.
    gUsuarioLogeado = QStringLiteral("PEDRO");
    Ventana otra;
    // A geometry of its own, so that a position brought in by the template would show.
    otra.w.setGeometry(5, 5, 40, 40);
    otra.cbo->setEditText(QStringLiteral("Mayorista"));
    AplicaPlantilla(QStringLiteral("trovanda"), &otra.w);
    EXPECT_EQ(otra.txt->text(), "dos");
    EXPECT_EQ(otra.cbo->currentText(), "Mayorista");
    EXPECT_EQ(otra.w.geometry(), QRect(5, 5, 40, 40));
    // The apostrophe checks that the name reaches the SQL properly quoted.
    otra.cbo->setEditText(QStringLiteral("D'Angelo"));
    AplicaPlantilla(QStringLiteral("trovanda"), &otra.w);
    EXPECT_EQ(otra.txt->text(), "tres");

    v.cbo->setEditText(QStringLiteral("D'Angelo"));
    BorraPlantilla(QStringLiteral("trovanda"), &v.w);
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("Mayorista")});
    v.cbo->setEditText(QStringLiteral("Mayorista"));
    BorraPlantilla(QStringLiteral("trovanda"), &v.w);
    // With the last template of the group deleted, "General" comes back to the list.
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("General")});
    // The other group's template is still there.
    ListaPlantillas(QStringLiteral("trovanda2"), &v.w);
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("Otra")});
}

TEST_F(Plantillas, BlanksAroundTheNameAndWildcardsInTheGroup)
{
    Ventana v;
    v.guarda(QStringLiteral("  Minorista "), QStringLiteral("x"));
    ListaPlantillas(QStringLiteral("trovanda"), &v.w);
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("Minorista")});
    v.cbo->setEditText(QStringLiteral("Minorista"));
    BorraPlantilla(QStringLiteral("trovanda"), &v.w);   // found although saved with blanks
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("General")});

    // "_" and "%" of a group match only themselves.
    v.guarda(QStringLiteral("A"), QStringLiteral("1"), QStringLiteral("tro_v"));
    // As a LIKE pattern "tro_v" would also match "troXv", so "B" would turn up in the list below
    // if the underscore were not escaped.
    v.guarda(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("troXv"));
    ListaPlantillas(QStringLiteral("tro_v"), &v.w);
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("A")});
    ListaPlantillas(QStringLiteral("tro%"), &v.w);
    EXPECT_EQ(v.lista(), QStringList{QStringLiteral("General")});
    // "!" is the escape character: "_", "%", "[" and "!" itself each get one in front, while the
    // outer "%" signs stay as real wildcards around the "@" marks.
    EXPECT_EQ(PatronPlantillas(QStringLiteral("a_b%c[d!")), "%@a!_b!%c![d!!@%");
}

TEST_F(Plantillas, WindowWithoutChooserIsLeftAlone)
{
    QWidget w;
    // Without a CboPlantilla child there is no name to save under, so neither call may fail or
    // write a row.
    w.setObjectName(QStringLiteral("FrmSinCombo"));
    GuardaPlantilla(QStringLiteral("trovanda"), &w);
    ListaPlantillas(QStringLiteral("trovanda"), &w);
    EXPECT_EQ(uitest::filas(QStringLiteral("SELECT COUNT(*) FROM TA_CONFIG_FORM")), QStringList{QStringLiteral("0")});
}

}  // namespace
