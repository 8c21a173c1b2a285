// The toolbar commands of the item window against a recording window.

#include <gtest/gtest.h>

#include <stdexcept>

#include <QAbstractItemModel>
#include <QApplication>
#include <QTableView>

#include "../core/cfg_fixture.h"
#include "item/comandosarticulo.h"
#include "item/estadoarticulo.h"
#include "platform/programa.h"
#include "testsupport.h"

namespace {

// Records every call; the save and the check succeed unless told otherwise.
class VentanaFalsa final : public VentanaComandos {
public:
    EstadoArticulo e;
    // Every recording method appends here, so a test that compares the whole list checks the order
    // and also fails on a call it did not expect.
    QStringList llamadas;
    // The two leading blanks are part of the code. Tests can then tell where a command passes it
    // on as it stands and where it trims it first.
    QString codigo = QStringLiteral("  1001");
    // The same amount SetUp stores as mCostoOriginal, so a test that leaves it alone saves an item
    // whose cost has not changed.
    QString costo = QStringLiteral("10");
    bool validos = true;
    bool grabacionFalla = false;
    int fallasGrabacion = 0;   // throws this many times before saving

    EstadoArticulo& estado() override { return e; }
    void Inicializa() override
    {
        llamadas << QStringLiteral("Inicializa");
        // This runs the real reset of the state, which clears mAlta, mBaja and mModificacion. A
        // command that needs one of them set afterwards has to set it after this call.
        e.reiniciaParaNuevo(false);
        // Emptying the code means a command that still needs the old one must have read it before
        // calling Inicializa.
        codigo.clear();
    }
    bool DatosValidos() override
    {
        llamadas << QStringLiteral("DatosValidos");
        // The flag is assigned in both directions, so a check that passes also wipes an error left
        // by an earlier step.
        e.mError = !validos;
        return validos;
    }
    void GrabarArticulo() override
    {
        // Logged before the possible throw, so a failed attempt counts too: one failure followed
        // by a retry leaves two entries.
        llamadas << QStringLiteral("GrabarArticulo");
        if (fallasGrabacion > 0) {
            --fallasGrabacion;
            throw std::runtime_error("disco lleno");
        }
        // The failure a window reports by itself goes through mError without an exception;
        // fallasGrabacion above plays the other kind, which reaches the error dialog.
        e.mError = grabacionFalla;
    }
    void FormUnload() override { llamadas << QStringLiteral("FormUnload"); }
    void CmdBaseMaestra() override { llamadas << QStringLiteral("CmdBaseMaestra"); }
    void ConsultaCampo() override { llamadas << QStringLiteral("ConsultaCampo"); }
    void CmdTalles() override { llamadas << QStringLiteral("CmdTalles"); }
    QString textoCampo(const QString& campo) const override
    {
        // Field names match in any case, and a field other than these two reads as a null string.
        if (campo.compare(QLatin1String("IdArticulo"), Qt::CaseInsensitive) == 0)
            return codigo;
        if (campo.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0)
            return costo;
        return {};
    }
    void escribeCodigo(const QString& c) override
    {
        llamadas << QStringLiteral("escribeCodigo ") + c;
        // The code is stored as well as logged, so a later textoCampo returns the proposed one.
        codigo = c;
    }
    void seleccionaCodigo() override { llamadas << QStringLiteral("seleccionaCodigo"); }
    void muestraPrimeraPestana() override { llamadas << QStringLiteral("muestraPrimeraPestana"); }
};

// A confirmation that lists rows when told to, and records what it got.
struct Confirmaciones {
    // What prepara answers: true means there are rows to list, and the command is then expected to
    // call muestra.
    bool hayDatos = false;
    QStringList vistas;
};
// The factory hands each confirmation over in a unique_ptr, so the object may be gone before the
// test looks. What it saw is therefore kept in a Confirmaciones owned by the fixture.
class ConfirmacionFalsa final : public ConfirmacionCosto {
public:
    explicit ConfirmacionFalsa(Confirmaciones& c) : c_(c) {}
    bool prepara(bool insumos, const QString& codigo, const QString& titulo, const QString& moneda,
                 const QString&) override
    {
        // One entry per list in the form kind|code|title|currency. The last argument is left out
        // of the record, so no test here depends on it.
        c_.vistas << QStringLiteral("%1|%2|%3|%4").arg(insumos ? "insumos" : "cotizaciones", codigo, titulo, moneda);
        return c_.hayDatos;
    }
    void muestra() override { c_.vistas << QStringLiteral("muestra"); }

private:
    Confirmaciones& c_;
};

// Each test gets a fresh window, confirmation record and command object, while the hooks the
// commands call are global and have to be put back. The default state is a stored item being
// edited, with an original cost of 10 in USD.
class Comandos : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        proximoCodigoLibre() = [] { return QStringLiteral("1002"); };
        // The lambda captures this fixture, so the hook must not outlive it; TearDown restores the
        // earlier factory.
        fabricaConfirmacionCosto() = [this] { return std::make_unique<ConfirmacionFalsa>(conf); };
        v.e.mCostoOriginal = Currency(10);
        v.e.mMonedaOriginal = QStringLiteral("USD");
        v.e.mModificacion = true;
    }
    void TearDown() override
    {
        proximoCodigoLibre() = proximo_;
        fabricaConfirmacionCosto() = fabrica_;
        // SetUp does not replace this hook, but single tests do, with lambdas that refer to their
        // own local variables.
        muestraPlanillaArticulos() = planilla_;
        testsupport::op().clear();
    }
    // These three initializers run when the fixture is constructed, before SetUp, so they hold the
    // hooks as they were and not the test ones.
    std::function<QString()> proximo_ = proximoCodigoLibre();
    FabricaConfirmacion fabrica_ = fabricaConfirmacionCosto();
    MuestraPlanilla planilla_ = muestraPlanillaArticulos();
    // Must stay declared before c, which is constructed with a reference to it.
    VentanaFalsa v;
    Confirmaciones conf;
    ComandosArticulo c{v};
};

// Case is ignored but blanks are not trimmed: "GRABAR " with a trailing blank gives Ninguno, the
// same as an empty tag. The quick-load command answers to both spellings, with and without the
// inner blank.
TEST_F(Comandos, TagsMatchInTheirOrderWithoutRegardToCase)
{
    using C = ComandosArticulo::Comando;
    struct Caso {
        const char* tag;
        C comando;
    } casos[] = {
        {"carga rapida", C::CargaRapida}, {"Carga Rapida", C::CargaRapida}, {"CARGA RAPIDA", C::CargaRapida},
        {"CARGARAPIDA", C::CargaRapida},  {"nuevo", C::Nuevo},             {"BORRAR", C::Borrar},
        {"Grabar", C::Grabar},            {"PLANILLA", C::Planilla},       {"consultar", C::Consultar},
        {"REPORTE", C::Reporte},          {"CERRAR", C::Cerrar},           {"cancelar", C::Cancelar},
        {"Talles", C::Talles},
        {"GRABAR ", C::Ninguno},          {"IMPRIMIR", C::Ninguno},        {"", C::Ninguno},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(ComandosArticulo::comando(QString::fromLatin1(k.tag)), k.comando) << k.tag;
}

TEST_F(Comandos, UnknownTagOnlyClearsTheResults)
{
    // Both results start out true so that the checks below prove they were cleared, not just left
    // at false.
    v.e.pAceptar = v.e.pCancelar = true;
    c.ejecuta(QStringLiteral("IMPRIMIR"));
    EXPECT_FALSE(v.e.pAceptar);
    EXPECT_FALSE(v.e.pCancelar);
    EXPECT_TRUE(v.llamadas.isEmpty());
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(Comandos, SimpleCommandsReachTheWindow)
{
    c.ejecuta(QStringLiteral("CARGA RAPIDA"));
    c.ejecuta(QStringLiteral("CONSULTAR"));
    c.ejecuta(QStringLiteral("TALLES"));
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("CmdBaseMaestra"), QStringLiteral("ConsultaCampo"),
                                       QStringLiteral("CmdTalles")}));

    c.ejecuta(QStringLiteral("REPORTE"));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, QStringLiteral("Opcion no habilitada!!"));
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Atencion"));
    EXPECT_EQ(testsupport::op().prompts()[0].style, int(Msg::OkOnly) | int(Msg::Information));

    QStringList planilla;
    // The second argument is unnamed and not recorded; the query, the title and the entity are
    // what the test compares.
    muestraPlanillaArticulos() = [&](const QString& sql, const QString&, const QString& titulo,
                                     const QString& entidad) { planilla << sql << titulo << entidad; };
    c.ejecuta(QStringLiteral("PLANILLA"));
    EXPECT_EQ(planilla, QStringList({QStringLiteral("SELECT * FROM vt_pl_articulos"), QStringLiteral("Artículos"),
                                     QStringLiteral("Articulo")}));
}

TEST_F(Comandos, NuevoClearsAndProposesAFreeCode)
{
    c.ejecuta(QStringLiteral("NUEVO"));
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("Inicializa"), QStringLiteral("escribeCodigo 1002"),
                                       QStringLiteral("seleccionaCodigo")}));
    // Inicializa has cleared the mode flags by now, so mAlta being true shows that the command
    // sets it after the reset.
    EXPECT_TRUE(v.e.mAlta);
    EXPECT_FALSE(v.e.mModificacion || v.e.mBaja);
}

TEST_F(Comandos, BorrarAskedAndAnsweredNoChangesNothing)
{
    // Answers are queued before the command runs, because the prompt takes its answer inside
    // ejecuta.
    testsupport::op().pushAnswer(Msg::No);
    c.ejecuta(QStringLiteral("BORRAR"));
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    const OperatorPrompt& p = testsupport::op().prompts()[0];
    EXPECT_EQ(p.text, QStringLiteral("Confirma la baja de este registro?"));
    EXPECT_EQ(p.title, QStringLiteral("ATENCION!"));
    EXPECT_EQ(p.style, int(Msg::YesNo) | int(Msg::Exclamation) | 256);
    // Neither the save nor the reset was called, so a "no" leaves the mode flags as they were
    // before the question.
    EXPECT_TRUE(v.llamadas.isEmpty());
    EXPECT_TRUE(v.e.mModificacion);
    EXPECT_FALSE(v.e.mBaja);
}

TEST_F(Comandos, BorrarDeletesThroughTheSaveAndClearsOnlyWhenItWorked)
{
    v.e.mError = true;   // left over from an earlier failure
    testsupport::op().pushAnswer(Msg::Yes);
    c.ejecuta(QStringLiteral("BORRAR"));
    // A deletion goes through the same GrabarArticulo as a save. No escribeCodigo follows, since a
    // free code is proposed for new items and not after a deletion.
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("GrabarArticulo"), QStringLiteral("Inicializa"),
                                       QStringLiteral("seleccionaCodigo")}));

    v.llamadas.clear();
    // The first deletion ended in Inicializa, which cleared this flag, so it is set again to start
    // the second one from an item being edited.
    v.e.mModificacion = true;
    v.grabacionFalla = true;
    testsupport::op().pushAnswer(Msg::Yes);
    c.ejecuta(QStringLiteral("BORRAR"));
    EXPECT_EQ(v.llamadas, QStringList{QStringLiteral("GrabarArticulo")});
    // A refused deletion leaves the window as it was: still editing the item.
    EXPECT_FALSE(v.e.mBaja);
    EXPECT_TRUE(v.e.mModificacion);
    EXPECT_FALSE(v.e.mAlta);
}

TEST_F(Comandos, GrabarRejectedByTheCheckKeepsTheWindow)
{
    v.validos = false;
    c.ejecuta(QStringLiteral("GRABAR"));
    // The refused check stops the command before GrabarArticulo, yet the first tab is still
    // brought up.
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("DatosValidos"), QStringLiteral("muestraPrimeraPestana")}));
    // pAceptar tells that the save was asked for, not that it succeeded: it is true here although
    // nothing was stored.
    EXPECT_TRUE(v.e.pAceptar);
    EXPECT_FALSE(v.e.mGrabando);
    EXPECT_TRUE(conf.vistas.isEmpty());
}

TEST_F(Comandos, GrabarOfAStoredItemWithItsCostUnchanged)
{
    // Other text than the original "10" but the same amount, so the costs have to be compared as
    // values. A comparison of the texts would open the confirmations for nothing.
    v.costo = QStringLiteral("10,0000");
    c.ejecuta(QStringLiteral("GRABAR"));
    // After a stored item is saved the window is cleared without an escribeCodigo; the new-item
    // test below expects one between Inicializa and seleccionaCodigo.
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("DatosValidos"), QStringLiteral("GrabarArticulo"),
                                       QStringLiteral("Inicializa"), QStringLiteral("seleccionaCodigo"),
                                       QStringLiteral("muestraPrimeraPestana")}));
    EXPECT_TRUE(conf.vistas.isEmpty());
    EXPECT_TRUE(v.e.pAceptar);
    EXPECT_FALSE(v.e.mGrabando);
}

TEST_F(Comandos, GrabarOfANewItemWithACostChangeConfirmsBothListsAfterTheSave)
{
    v.e.mAlta = true;
    v.e.mModificacion = false;
    // Read as 12.5 with a decimal comma against the original 10, so the cost counts as changed.
    v.costo = QStringLiteral("12,5");
    conf.hayDatos = true;
    c.ejecuta(QStringLiteral("GRABAR"));
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("DatosValidos"), QStringLiteral("GrabarArticulo"),
                                       QStringLiteral("Inicializa"), QStringLiteral("escribeCodigo 1002"),
                                       QStringLiteral("seleccionaCodigo"), QStringLiteral("muestraPrimeraPestana")}));
    // The title carries the code trimmed, "1001", while prepara receives it with its leading
    // blanks, "  1001".
    const QString titulo = QStringLiteral("El cambio en el Costo del Articulo 1001 afecta el costo de los "
                                          "siguientes articulos:");
    // The quotations are prepared and shown before the inputs are prepared. Both lists name the
    // saved item 1001 although Inicializa empties the field and 1002 is then written to it, so the
    // code must come from before the reset.
    EXPECT_EQ(conf.vistas,
              QStringList({QStringLiteral("cotizaciones|  1001|") + titulo + QStringLiteral("|USD"),
                           QStringLiteral("muestra"),
                           QStringLiteral("insumos|  1001|") + titulo + QStringLiteral("|USD"),
                           QStringLiteral("muestra")}));
}

TEST_F(Comandos, GrabarWithAChangedCostButNothingToListShowsNoConfirmation)
{
    v.costo = QStringLiteral("11");
    c.ejecuta(QStringLiteral("GRABAR"));
    // Both lists are prepared, which gives the two entries, and the false answer to the first does
    // not skip the second.
    EXPECT_EQ(conf.vistas.size(), 2);
    EXPECT_FALSE(conf.vistas.contains(QStringLiteral("muestra")));
}

// Draft mode: a new cost is written to no quotation or composite at the
// save (no confirmation is shown); where some follow it, the operator is
// told that they are brought up to date when the draft is applied.
TEST_F(Comandos, GrabarInDraftModeShowsNoConfirmationAndSaysWhen)
{
    v.e.pBorrador = true;
    v.costo = QStringLiteral("12,5");
    for (const bool hay : {true, false}) {
        SCOPED_TRACE(hay);
        // The fakes refer to this same object, so assigning to it empties the record in place and
        // no new factory is needed.
        conf = {};
        conf.hayDatos = hay;
        // Messages of the previous round are dropped, otherwise the notice of the first would make
        // the second fail.
        testsupport::op().clear();
        c.ejecuta(QStringLiteral("GRABAR"));
        EXPECT_FALSE(conf.vistas.contains(QStringLiteral("muestra"))) << conf.vistas.join(',').toStdString();
        const std::vector<QString> m = testsupport::op().messages();
        // With rows to list there is exactly one notice, carrying the trimmed code; with none the
        // save stays silent.
        if (hay)
            EXPECT_EQ(m, std::vector<QString>{AvisoCostoEnBorrador(QStringLiteral("1001"))});
        else
            EXPECT_TRUE(m.empty());
    }
}

TEST_F(Comandos, AFailedSaveKeepsTheWindowAndConfirmsNothing)
{
    v.costo = QStringLiteral("12");
    conf.hayDatos = true;
    v.grabacionFalla = true;
    c.ejecuta(QStringLiteral("GRABAR"));
    // An error reported through mError skips Inicializa, so the typed data survives for another
    // try, but the command still runs to its end and shows the first tab.
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("DatosValidos"), QStringLiteral("GrabarArticulo"),
                                       QStringLiteral("muestraPrimeraPestana")}));
    EXPECT_TRUE(conf.vistas.isEmpty());
    EXPECT_EQ(v.codigo, QStringLiteral("  1001"));
    EXPECT_FALSE(v.e.mGrabando);
}

TEST_F(Comandos, ErrorDialogDuringTheSave)
{
    // Retry runs the failing save again, then the command goes on.
    v.fallasGrabacion = 1;
    testsupport::op().pushAnswer(Msg::Retry);
    c.ejecuta(QStringLiteral("GRABAR"));
    // The first entry is the attempt that threw and the second is the one that stored.
    EXPECT_EQ(v.llamadas.count(QStringLiteral("GrabarArticulo")), 2);
    EXPECT_TRUE(v.llamadas.contains(QStringLiteral("Inicializa")));
    // An ASSERT and not an EXPECT, since the next line indexes the first prompt.
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_TRUE(testsupport::op().prompts()[0].text.contains(QStringLiteral("disco lleno")));

    // Any other answer ends the command where it stands, and mGrabando
    // does not stay set.
    v.llamadas.clear();
    v.fallasGrabacion = 1;
    testsupport::op().pushAnswer(Msg::Abort);
    c.ejecuta(QStringLiteral("GRABAR"));
    // There is no muestraPrimeraPestana here, unlike after a save that fails through mError: the
    // exception leaves the command at the point where it was thrown.
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("DatosValidos"), QStringLiteral("GrabarArticulo")}));
    EXPECT_FALSE(v.e.mGrabando);
    EXPECT_TRUE(v.e.pAceptar);
}

TEST_F(Comandos, InternalCallHidesTheWindow)
{
    v.e.pLlamadaInterna = true;
    v.e.mAlta = true;
    c.ejecuta(QStringLiteral("GRABAR"));
    // For an internal call FormUnload takes the place of Inicializa, and no free code is proposed
    // even though the item is new.
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("DatosValidos"), QStringLiteral("GrabarArticulo"),
                                       QStringLiteral("FormUnload"), QStringLiteral("muestraPrimeraPestana")}));
    EXPECT_TRUE(v.e.pAceptar);
    EXPECT_FALSE(v.e.pCancelar);

    v.llamadas.clear();
    c.ejecuta(QStringLiteral("CERRAR"));
    EXPECT_EQ(v.llamadas, QStringList{QStringLiteral("FormUnload")});
    EXPECT_TRUE(v.e.pCancelar);
    // The GRABAR above left this true, so each command has to clear the results of the one before
    // it.
    EXPECT_FALSE(v.e.pAceptar);

    v.llamadas.clear();
    c.ejecuta(QStringLiteral("CANCELAR"));
    // In an internal call CANCELAR unloads the window just as CERRAR does; outside one it clears
    // the window instead, as a later test checks.
    EXPECT_EQ(v.llamadas, QStringList{QStringLiteral("FormUnload")});
    EXPECT_TRUE(v.e.pCancelar);
    EXPECT_FALSE(v.e.pAceptar);
}

TEST_F(Comandos, EndOfTheProgramPassesThrough)
{
    // A window of its own is needed because VentanaFalsa is final and its FormUnload only records
    // the call.
    class VentanaQueTermina final : public VentanaComandos {
    public:
        EstadoArticulo e;
        EstadoArticulo& estado() override { return e; }
        void Inicializa() override {}
        bool DatosValidos() override { return true; }
        void GrabarArticulo() override {}
        // Stands for an unload that ends the program. This exception has to leave ejecuta, whereas
        // the runtime_error of a failed save is turned into a dialog.
        void FormUnload() override { throw ProgramaTerminado(0); }
        void CmdBaseMaestra() override {}
        void ConsultaCampo() override {}
        void CmdTalles() override {}
        QString textoCampo(const QString&) const override { return {}; }
        void escribeCodigo(const QString&) override {}
        void seleccionaCodigo() override {}
        void muestraPrimeraPestana() override {}
    } w;
    ComandosArticulo cmd(w);
    EXPECT_THROW(cmd.ejecuta(QStringLiteral("CERRAR")), ProgramaTerminado);
    // No error dialog may appear on the way out: the end of the program is not something to retry.
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(Comandos, CancelarOutsideAnInternalCallClearsTheWindow)
{
    v.e.mGrabando = true;
    c.ejecuta(QStringLiteral("CANCELAR"));
    EXPECT_EQ(v.llamadas, QStringList({QStringLiteral("Inicializa"), QStringLiteral("seleccionaCodigo")}));
    EXPECT_FALSE(v.e.mGrabando);
    // Outside an internal call there is no caller waiting for an answer, so cancelling does not
    // raise the result flag.
    EXPECT_FALSE(v.e.pCancelar);
}

TEST_F(Comandos, PlanillaShowsTheItemSheetOfTheDatabase)
{
    cfgtest::abreBase(Engine::SQLite, QStringLiteral("planillacmd"));
    muestraPlanillaArticulos() = planilla_;   // the program's own viewer
    c.ejecuta(QStringLiteral("planilla"));
    QWidget* visor = nullptr;
    // The viewer is not returned by the command, so it is looked up by object name among the
    // top-level widgets; hidden ones are passed over.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("Visor") && w->isVisible())
            visor = w;
    ASSERT_NE(visor, nullptr);
    EXPECT_EQ(visor->windowTitle(), QStringLiteral("Artículos"));
    QAbstractItemModel* m = visor->findChild<QTableView*>(QStringLiteral("Grilla"))->model();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Articulo"));
    // The expected count is read from the table itself, so the test does not depend on how many
    // items the test data holds.
    EXPECT_EQ(QString::number(m->rowCount()),
              cfgtest::filas(QStringLiteral("SELECT COUNT(*) FROM V_TARMENO")).value(0));
    // Without this, an empty sheet over an empty table would pass the comparison above.
    EXPECT_GT(m->rowCount(), 0);
    visor->grab().save(testsupport::capturaPath(QStringLiteral("planilla_articulos.png")));
    // The viewer is closed first, while the database it was filled from is still open.
    visor->close();
    cfgtest::cierraBase();
}

}  // namespace
