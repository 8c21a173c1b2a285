// Launchers of the item window: the sibling programs named by settings,
// the quick creation sequence and the similar items.

#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QLabel>
#include <QTableView>
#include <QWidget>

#include "../core/cfg_fixture.h"
#include "item/lanzadores.h"
#include "item/planilla.h"
#include "platform/visor.h"
#include "testsupport.h"

namespace {

// Keeps the calls made on the window as one list, so a test can compare their order as well as
// their arguments. The written text goes between brackets so that blanks show: " 77 " is kept as
// "escribe[ 77 ]".
class VentanaAlta final : public Lanzadores::VentanaAltaRapida {
public:
    QStringList llamadas;
    void escribeCodigo(const QString& c) override { llamadas << QStringLiteral("escribe[") + c + u']'; }
    void validaCodigo() override { llamadas << QStringLiteral("valida"); }
    void enfocaCodigo() override { llamadas << QStringLiteral("enfoca"); }
    bool altaEnCurso() const override { return alta; }
    bool alta = false;
};

// Copies the three replaceable launchers when built and puts the copies back when destroyed, also
// after a failed ASSERT. Without it a lambda that refers to locals of a finished test would stay
// installed for the next one.
struct Restaura {
    Lanzadores::EjecutaExe exe = Lanzadores::ejecutaExe();
    Lanzadores::AltaRapida alta = Lanzadores::altaRapida();
    Lanzadores::MuestraSimilares similares = Lanzadores::muestraSimilares();
    ~Restaura()
    {
        Lanzadores::ejecutaExe() = exe;
        Lanzadores::altaRapida() = alta;
        Lanzadores::muestraSimilares() = similares;
        testsupport::op().clear();
    }
};

TEST(Lanzadores, SiblingProgramsAreSettings)
{
    Restaura r;
    QStringList corridas;
    Lanzadores::ejecutaExe() = [&](const QString& c, const QString& p) { corridas << c + u'|' + p; };

    // A setting that holds only a blank counts as not set, so both launchers fall back to their
    // built-in program names.
    const LectorCfg vacia = [](const QString&) { return QStringLiteral(" "); };
    Lanzadores::AumentoGlobal(vacia);
    // The item code travels as the parameter exactly as given: the two leading blanks are still
    // there after the bar in the expected text.
    Lanzadores::UnidadesDeMedida(QStringLiteral("  1001"), vacia);
    // Names both programs. " AUMENTOS " has to lose its blanks, because the expected launch is
    // "shell:AUMENTOS"; other keys still read as blank.
    const LectorCfg propia = [](const QString& c) {
        if (c == Lanzadores::kClaveProgramaAumento)
            return QStringLiteral(" AUMENTOS ");
        if (c == Lanzadores::kClaveProgramaEquivalencias)
            return QStringLiteral("Unidades2");
        return QStringLiteral(" ");
    };
    Lanzadores::AumentoGlobal(propia);
    Lanzadores::UnidadesDeMedida(QString(), propia);
    // The comparison is case-sensitive, so it also fixes the prefixes: "shell:" for the increase
    // and "SHELL:" for the units. Nothing after the bar means an empty parameter.
    EXPECT_EQ(corridas, QStringList({QStringLiteral("shell:AumentoGlobal|"),
                                     QStringLiteral("SHELL:EquivalenciasUnidades|  1001"),
                                     QStringLiteral("shell:AUMENTOS|"), QStringLiteral("SHELL:Unidades2|")}));
}

TEST(Lanzadores, QuickCreation)
{
    Restaura r;
    // By default the quick creation window is shown modally; left without
    // a save, the code box ends empty with the focus.
    {
        VentanaAlta v;
        Lanzadores::CargaRapida(v);
        EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("escribe[]"), QStringLiteral("enfoca")}));
        EXPECT_TRUE(testsupport::op().messages().empty());
        ASSERT_EQ(testsupport::op().prompts().size(), 1u);
        EXPECT_EQ(testsupport::op().prompts()[0].kind, OperatorPrompt::Window);
        EXPECT_EQ(testsupport::op().prompts()[0].text, QStringLiteral("FrmArtAlta"));
        testsupport::op().clear();
    }
    // A new item being typed is left alone, whatever came back.
    struct Caso {
        bool acepta;
        const char* codigo;
        QStringList llamadas;
        bool alta = false;
    } casos[] = {
        {false, " 77 ", {"escribe[77]", "enfoca"}},
        {true, "", {"escribe[]", "enfoca"}},
        {true, " 77 ", {"escribe[ 77 ]", "valida", "escribe[77]", "enfoca"}},
        {false, " 77 ", {}, true},
        {true, "", {}, true},
        {true, " 77 ", {}, true},
    };
    // An accepted code is written raw, validated, then written again trimmed: "escribe[ 77 ]",
    // "valida", "escribe[77]". A cancelled window never validates, and an accepted empty code ends
    // just like a cancelled one without a code.
    for (const Caso& k : casos) {
        bool desdeConsulta = false;
        Lanzadores::altaRapida() = [&](bool d, const QString&) {
            desdeConsulta = d;
            return Lanzadores::ResultadoAltaRapida{k.acepta, QString::fromLatin1(k.codigo)};
        };
        VentanaAlta v;
        v.alta = k.alta;
        Lanzadores::CargaRapida(v);
        // This holds for the cases with alta set too: the quick creation is still launched there,
        // and only what follows it on the window is held back.
        EXPECT_TRUE(desdeConsulta);
        EXPECT_EQ(v.llamadas, k.llamadas) << k.acepta << k.codigo;
    }
}

TEST(Lanzadores, SimilarItemsGetTheTrimmedCodeEvenWhenBlank)
{
    Restaura r;
    QStringList codigos;
    Lanzadores::muestraSimilares() = [&](const QString& c) { codigos << c; };
    Lanzadores::ArticulosSimilares(QStringLiteral("  1001 "));
    Lanzadores::ArticulosSimilares(QStringLiteral("   "));
    // A null QString equals an empty one, so the second entry stands for the blank code after
    // trimming. The launcher must run twice; a blank code does not stop it.
    EXPECT_EQ(codigos, QStringList({QStringLiteral("1001"), QString()}));
}

// Gives each test its own open SQLite database and closes it afterwards.
class PlanillaBase : public ::testing::Test {
protected:
    void SetUp() override { cfgtest::abreBase(Engine::SQLite, QStringLiteral("planilla")); }
    void TearDown() override { cfgtest::cierraBase(); }
};

TEST_F(PlanillaBase, ViewerShowsTheRowsOfTheStatement)
{
    auto& cn = ModGlobal::gDB().gCnn();
    cn.Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, GRUPO) VALUES ('Ana', NULL)"));
    cn.Execute(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, GRUPO) VALUES ('Beto', 'Caja')"));
    Planilla::instalaFuenteVisor();
    QWidget* w = Visor::MuestraConsulta(
        QStringLiteral("SELECT NOMBRE, GRUPO FROM TA_USUARIOS ORDER BY NOMBRE"),
        ModGlobal::gDB().gConnString, QStringLiteral("Usuarios"), QStringLiteral("Usuario"));
    // The pointers are asserted, not just expected, because the lines below dereference them.
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Usuarios"));
    auto* grilla = w->findChild<QTableView*>(QStringLiteral("Grilla"));
    ASSERT_NE(grilla, nullptr);
    QAbstractItemModel* m = grilla->model();
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("NOMBRE"));
    EXPECT_EQ(m->index(0, 0).data().toString(), QStringLiteral("Ana"));
    // Ana's GRUPO is NULL in the table and must read as empty text in the grid.
    EXPECT_EQ(m->index(0, 1).data().toString(), QString());
    EXPECT_EQ(m->index(1, 1).data().toString(), QStringLiteral("Caja"));
    // The label joins the row count with the plural caption given to the viewer.
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("LblCantidad"))->text(), QStringLiteral("2 Usuarios"));
    w->grab().save(testsupport::capturaPath(QStringLiteral("visor_consulta.png")));
    w->close();
}

TEST_F(PlanillaBase, ColumnsOfATableForTheBoundBoxes)
{
    const QList<Controles::Columna> cols = Planilla::ColumnasTabla(QStringLiteral("V_TARMENO"));
    // Finds a column by name whatever its case; a name that is not there gives a default-built
    // Columna.
    const auto col = [&](const char* n) {
        for (const auto& c : cols)
            if (c.nombre.compare(QLatin1String(n), Qt::CaseInsensitive) == 0)
                return c;
        return Controles::Columna{};
    };
    ASSERT_FALSE(cols.isEmpty());
    EXPECT_EQ(col("DESCRIPCION").tipo, Controles::TipoColumna::Texto);
    EXPECT_GT(col("DESCRIPCION").largo, 0);
    EXPECT_EQ(col("COSTO").tipo, Controles::TipoColumna::Decimal);
    // A table that does not exist gives an empty list, so callers can tell it by isEmpty().
    EXPECT_TRUE(Planilla::ColumnasTabla(QStringLiteral("NO_EXISTE")).isEmpty());
}

}  // namespace
