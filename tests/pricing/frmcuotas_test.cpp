// The card instalments window driven offscreen by keys over the plans of
// TA_MONEDAS_BILLETE: the plan chosen for the instalments, the surcharge
// and the amount to pay, the amount checks, accept and cancel.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/esquema.h"
#include "platform/controles.h"
#include "pricing/frmcuotas.h"
#include "ventanaventa.h"

using namespace ventaventa;

namespace {

// Seeds instalment plans per card account, opens the instalments window over them and checks what
// typed instalments and amounts do to the plan, the surcharge and the window's outputs. A test
// sets the account and totals with prepara, then passes muestra a callback that types, clicks and
// ends by accepting or cancelling; the outputs are read once muestra returns. The tests share the
// global database object and the operator double from testsupport::op(), which records prompts and
// hands out queued answers. Its prompts() holds one entry even when no message was raised, so
// message checks there start at index 1, while messages() leaves that entry out.
Currency cur(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

// Gives each test the same plan table; a test that needs other rows changes them itself after
// SetUp has run.
class Cuotas : public VentanaVenta {
protected:
    void SetUp() override
    {
        abre(QStringLiteral("VTCUOTAS"));
        // Account, instalments and surcharge percentage. The last two go into the SQL unquoted, so
        // the text NULL becomes a real SQL NULL for the account NULO. O' stands beside O'HARA,
        // with a very different plan, so that an apostrophe handled badly in the window's query
        // would show up as the wrong rows.
        const char* const planes[][3] = {
            {"VISA", "1", "0"},   {"VISA", "3", "5"},    {"VISA", "6", "10"},   {"VISA", "12", "20"},
            {"O'HARA", "2", "7"}, {"O'", "9", "99"},     {"NULO", "3", "NULL"},
        };
        for (const auto& p : planes)
            preciostest::ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES (%1, %2, %3)")
                                     .arg(DB_Dll::Comillas(QString::fromLatin1(p[0])), QString::fromLatin1(p[1]),
                                          QString::fromLatin1(p[2])));
        // Inserted from 30 down to 1, so the ascending order seen in the window cannot come from
        // the order of insertion. The percentage equals the instalments.
        for (int i = 30; i >= 1; --i)
            preciostest::ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) "
                                                "VALUES ('MUCHOS', %1, %1)").arg(i));
    }
    // Has to run before muestra: the window shows these values as soon as it opens. The
    // perceptions of 20 are part of the 200, which is why leaving them out gives a base of 180.
    static void prepara(FrmCuotas& w, const char* cuenta = "VISA")
    {
        w.pCuenta = QString::fromLatin1(cuenta);
        w.pTotalTjt = cur("200");
        w.pTotalPer = cur("20");
    }
};

QString campo(FrmCuotas& w, const char* c) { return w.Campo(QString::fromLatin1(c))->text(); }

// Returns the index of the slot marked as chosen, or -1 when none is. It goes through all the
// slots instead of stopping at the first, so that a second marked slot fails the test.
int elegido(const FrmCuotas& w)
{
    int slot = -1;
    for (int i = 0; i < CuotasTarjeta::kPlanes; ++i)
        if (w.SlotElegido(i)) {
            EXPECT_EQ(slot, -1) << "two slots painted";
            slot = i;
        }
    return slot;
}

// The plan chosen is the first one whose instalments reach the number typed: 4 passes over 1 and 3
// and takes slot 2, the plan of 6 at 10%. With NO the surcharge is 10% of 200 = 20, to pay 220;
// with si it is 10% of 200 - 20 = 18, to pay 218. 13 is beyond the largest plan, 12, and gets no
// slot. An entry of 0,4 passes the check that refuses 0, so that check looks at the value before
// rounding.
TEST_F(Cuotas, LasCuotasEligenElPlanYElRecargo)
{
    struct Caso {
        const char* cuotas;
        const char* noIncluir;   // the setting NoIncluirPercepcionEnCoefTJT
        int slot;
        const char* recargo;
        const char* importe;
        const char* mensaje;     // empty: accepted and the focus moves on
    } casos[] = {
        {"4", "NO", 2, "20,00", "220", ""},
        {"4", "si", 2, "18,00", "218", ""},
        {"2,5", "", 1, "10,00", "210", ""},   // counts as 2
        {"3,5", "", 2, "20,00", "220", ""},   // counts as 4
        {"0,4", "", 0, "0,00", "200", ""},    // counts as 0: the first plan
        {"12", "", 3, "40,00", "240", ""},
        {"13", "", -1, "", "", "Cantidad de Cuotas incorrecto"},
        {"0", "", -1, "", "", "Debe ingresar un valor mayor a cero!!!"},
        {"x", "", -1, "", "", "Debe ingresar un valor mayor a cero!!!"},
    };
    auto& op = testsupport::op();
    for (const Caso& c : casos) {
        // Set before the window is built, so the case holds whether the setting is read on
        // construction, on showing or at the check.
        preciostest::cfg(QStringLiteral("NoIncluirPercepcionEnCoefTJT"), QString::fromLatin1(c.noIncluir));
        // Without this the prompts of earlier cases would add up and the counts of 1 and 2 below
        // would fail.
        op.clear();
        FrmCuotas w;
        prepara(w);
        ASSERT_TRUE(muestra<FrmCuotas>(w, [&](FrmCuotas& v) {
            EXPECT_EQ(Controles::DataField(foco()), QStringLiteral("CUOTAS"));
            escribe(QString::fromLatin1(c.cuotas));
            tecla(Qt::Key_Return);
            EXPECT_EQ(elegido(v), c.slot) << c.cuotas;
            EXPECT_EQ(campo(v, "RECARGO"), QString::fromLatin1(c.recargo)) << c.cuotas << " " << c.noIncluir;
            EXPECT_EQ(campo(v, "IMPORTE"), QString::fromLatin1(c.importe)) << c.cuotas;
            // A refused entry keeps the focus on the instalments; an accepted one moves it to the
            // amount.
            EXPECT_EQ(Controles::DataField(foco()), QString::fromLatin1(*c.mensaje ? "CUOTAS" : "IMPORTE")) << c.cuotas;
            if (&c == &casos[0])
                captura(&v, QStringLiteral("frmcuotas.png"));
            // click() works the button without first moving the focus as a mouse press does, so a
            // refused entry is not checked again and the count of prompts stays at 2.
            v.CmdCancelar->click();
        }));
        if (*c.mensaje) {
            ASSERT_EQ(op.prompts().size(), 2u) << c.cuotas;
            EXPECT_EQ(op.prompts()[1].text, QString::fromLatin1(c.mensaje));
            EXPECT_EQ(op.prompts()[1].title, QStringLiteral("Aviso al operador..."));
            EXPECT_EQ(op.prompts()[1].style, Msg::Critical);
        } else {
            EXPECT_EQ(op.prompts().size(), 1u) << c.cuotas;
        }
    }
}

// Follows one payment from the instalments to F2. The upper limit of the amount is total plus
// surcharge, 200 + 20 = 220, and is itself allowed: 221 is refused and 220 passes.
TEST_F(Cuotas, ImporteAPagarAceptarYCancelar)
{
    auto& op = testsupport::op();
    FrmCuotas w;
    prepara(w);
    ASSERT_TRUE(muestra<FrmCuotas>(w, [&](FrmCuotas& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Cobranzas con Tarjetas de Crédito. "));
        EXPECT_EQ(v.LBLTARJETA->text(), QStringLiteral("TARJETA DE CREDITO VISA"));
        EXPECT_EQ(campo(v, "TOTAL"), QStringLiteral("200"));
        EXPECT_EQ(campo(v, "PERCEPCIONES"), QStringLiteral("20"));
        EXPECT_EQ(v.TxtBilletes[2]->text(), QStringLiteral("6"));
        EXPECT_EQ(v.TxtCantidad[3]->text(), QStringLiteral("20"));
        EXPECT_TRUE(v.TxtBilletes[4]->text().isEmpty());
        EXPECT_EQ(fondo(v.Campo(QStringLiteral("CUOTAS"))), Convenciones::ColorVB(kFondoFoco));
        escribe(QStringLiteral("4"));
        tecla(Qt::Key_Return);
        // The plan of 6 carries 10 per cent, while the RECARGO field shows the money, 20,00. The
        // two must not be confused when reading this output.
        EXPECT_EQ(w.pRecargoTjt, cur("10"));   // the plan's percentage while open
        // The amount to pay: refused above total plus surcharge, or 0.
        QLineEdit* importe = v.Campo(QStringLiteral("IMPORTE"));
        for (const char* malo : {"221", "0", ""}) {
            importe->selectAll();
            escribe(QString::fromLatin1(malo));
            // Typing an empty text sends no key, so the selected amount has to be removed with
            // Delete to leave the field really empty.
            if (!*malo)
                tecla(Qt::Key_Delete);
            tecla(Qt::Key_Return);
            EXPECT_EQ(foco(), importe) << malo;
            // A refused amount must leave the surcharge alone; recomputing it from 0 or from an
            // empty field would lose the 20,00 the next attempt is measured against.
            EXPECT_EQ(campo(v, "RECARGO"), QStringLiteral("20,00")) << malo;
        }
        importe->selectAll();
        escribe(QStringLiteral("220"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(campo(v, "RECARGO"), QStringLiteral("20,00"));
        EXPECT_EQ(Controles::DataField(foco()), QStringLiteral("SOCIO"));
        // Part of the document: the surcharge of what the card pays.
        importe->setFocus(Qt::MouseFocusReason);
        importe->selectAll();
        escribe(QStringLiteral("100"));
        tecla(Qt::Key_Return);
        // 10% of the 100 the card now pays. The amount itself stays at 100: the surcharge is not
        // added to what was typed.
        EXPECT_EQ(campo(v, "RECARGO"), QStringLiteral("10"));
        EXPECT_EQ(campo(v, "IMPORTE"), QStringLiteral("100"));
        // One text each for SOCIO, CUPONNRO and AUTORIZACION, in the order Enter walks them; the
        // last Enter lands on the accept button.
        for (const char* t : {"4509123456789012", "C-1", "AUT"}) {
            escribe(QString::fromLatin1(t));
            tecla(Qt::Key_Return);
        }
        EXPECT_EQ(foco(), v.CmdAceptar);
        tecla(Qt::Key_F2);
        EXPECT_FALSE(v.isVisible());
    }));
    const auto msgs = op.messages();
    // In the order of the attempts 221, 0 and empty. An empty amount confirmed with Enter gets the
    // same message as 0.
    EXPECT_EQ(msgs, (std::vector<QString>{CuotasTarjeta::kSuperaTotal, CuotasTarjeta::kMayorACero,
                                          CuotasTarjeta::kMayorACero}));
    EXPECT_TRUE(w.pAceptar);
    EXPECT_EQ(w.pRecargoTjt, cur("10"));
    // The fields still hold their texts after the window has hidden, and can be read from it then.
    EXPECT_EQ(campo(w, "SOCIO"), QStringLiteral("4509123456789012"));
    EXPECT_EQ(campo(w, "CUPONNRO"), QStringLiteral("C-1"));
    EXPECT_EQ(campo(w, "AUTORIZACION"), QStringLiteral("AUT"));
}

TEST_F(Cuotas, EscCancelaYSinPlanNadaCubre)
{
    auto& op = testsupport::op();
    // Esc cancels after a plan was chosen; the accept button says so.
    FrmCuotas w;
    prepara(w);
    ASSERT_TRUE(muestra<FrmCuotas>(w, [&](FrmCuotas& v) {
        EXPECT_EQ(v.CmdAceptar->toolTip(), QStringLiteral("Aceptar"));
        EXPECT_EQ(v.CmdCancelar->text(), QStringLiteral("[ESC] Cancelar"));
        escribe(QStringLiteral("6"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(campo(v, "RECARGO"), QStringLiteral("20,00"));
        // 13 afterwards: every slot white, the surcharge as it was.
        v.Campo(QStringLiteral("CUOTAS"))->setFocus(Qt::MouseFocusReason);
        v.Campo(QStringLiteral("CUOTAS"))->selectAll();
        escribe(QStringLiteral("13"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(elegido(v), -1);
        EXPECT_EQ(campo(v, "RECARGO"), QStringLiteral("20,00"));
        EXPECT_EQ(w.pRecargoTjt, cur("10"));
        tecla(Qt::Key_Escape);
        EXPECT_FALSE(v.isVisible());
    }));
    EXPECT_FALSE(w.pAceptar);
    // Cancelling puts the percentage back to zero, although it was still 10 just before Esc.
    EXPECT_EQ(w.pRecargoTjt, Currency());
    EXPECT_EQ(op.messages(), std::vector<QString>{CuotasTarjeta::kCuotasIncorrecto});

    // Accept right after opening: no surcharge.  Unloading resets the outputs.
    auto* abierta = new FrmCuotas;
    prepara(*abierta);
    ASSERT_TRUE(muestra<FrmCuotas>(*abierta, [&](FrmCuotas& v) { clic(v.CmdAceptar); }));
    EXPECT_TRUE(abierta->pAceptar);
    EXPECT_EQ(abierta->pRecargoTjt, Currency());
    // Accepting without a plan already left zero here, so a value other than zero is needed to see
    // that close() clears it.
    abierta->pRecargoTjt = cur("5");
    abierta->close();
    EXPECT_FALSE(abierta->pAceptar);
    EXPECT_EQ(abierta->pRecargoTjt, Currency());
    delete abierta;
}

// An amount typed and left with the mouse is checked on accept; the
// instalments are checked when left with the mouse.
TEST_F(Cuotas, ImporteDejadoConElMouseSeControlaAlAceptar)
{
    auto& op = testsupport::op();
    FrmCuotas w;
    prepara(w);
    ASSERT_TRUE(muestra<FrmCuotas>(w, [&](FrmCuotas& v) {
        // 20 is above the largest plan, 12, so no plan is chosen and the surcharge stays at zero
        // for the rest of the test. The limit of the amount is then the bare total, 200.
        escribe(QStringLiteral("20"));
        clic(v.Campo(QStringLiteral("IMPORTE")));   // left by the mouse: checked
        EXPECT_EQ(op.messages(), std::vector<QString>{CuotasTarjeta::kCuotasIncorrecto});
        EXPECT_EQ(foco(), v.Campo(QStringLiteral("IMPORTE")));   // the move is not cancelled
        escribe(QStringLiteral("500"));
        clic(v.Campo(QStringLiteral("SOCIO")));     // the amount is not checked on leaving
        EXPECT_EQ(op.messages().size(), 1u);
        clic(v.CmdAceptar);
        EXPECT_TRUE(v.isVisible());
        // The accept button repeats the check of the amount and, on refusal, brings the focus back
        // to it from wherever it was.
        EXPECT_EQ(foco(), v.Campo(QStringLiteral("IMPORTE")));
        v.Campo(QStringLiteral("IMPORTE"))->setText(QStringLiteral("-1"));
        tecla(Qt::Key_F2);
        EXPECT_TRUE(v.isVisible());
        // Differs from Enter in the field, which refuses an empty amount.
        v.Campo(QStringLiteral("IMPORTE"))->clear();   // empty: accepted as it stands
        tecla(Qt::Key_F2);
        EXPECT_FALSE(v.isVisible());
    }));
    EXPECT_EQ(op.messages(), (std::vector<QString>{CuotasTarjeta::kCuotasIncorrecto, CuotasTarjeta::kSuperaTotal,
                                                   CuotasTarjeta::kMayorACero}));
    EXPECT_TRUE(w.pAceptar);
    EXPECT_EQ(w.pRecargoTjt, Currency());
}

// Only the chosen account's plans fill the slots, by ascending instalments. MUCHOS has 30 plans
// and the last slot shows 24, so the plans from 25 to 30 are left out. Sorted as text, 30 would
// come 24th.
TEST_F(Cuotas, PlanesDeLaCuenta)
{
    struct Caso {
        const char* cuenta;
        const char* primero;   // instalments of the first slot
        const char* ultimo;    // of the last slot
    } casos[] = {
        {"O'HARA", "2", ""},   // quoted as a literal: no other account's plans
        {"SIN", "", ""},
        {"MUCHOS", "1", "24"},
    };
    for (const Caso& c : casos) {
        FrmCuotas w;
        prepara(w, c.cuenta);
        ASSERT_TRUE(muestra<FrmCuotas>(w, [&](FrmCuotas& v) {
            EXPECT_EQ(v.TxtBilletes.first()->text(), QString::fromLatin1(c.primero)) << c.cuenta;
            EXPECT_EQ(v.TxtBilletes.last()->text(), QString::fromLatin1(c.ultimo)) << c.cuenta;
            escribe(QStringLiteral("24"));
            tecla(Qt::Key_Return);
            v.CmdCancelar->click();
        }));
        // 24 instalments fit a plan only for MUCHOS; the other two accounts have none that reaches
        // it and raise one message.
        EXPECT_EQ(testsupport::op().messages().size(), std::string(c.cuenta) == "MUCHOS" ? 0u : 1u) << c.cuenta;
        testsupport::op().clear();
    }
}

// A plan whose surcharge is missing fails the check of the instalments:
// the error goes to the data layer's dialog under the routine's name and
// retry runs the check again.
TEST_F(Cuotas, RecargoNuloVaAlDialogoDeErrores)
{
    auto& op = testsupport::op();
    // Lets the data layer show its error dialog, which the fixture otherwise runs without.
    ModGlobal::gDB().SinMensajes = false;
    FrmCuotas w;
    prepara(w, "NULO");
    ASSERT_TRUE(muestra<FrmCuotas>(w, [&](FrmCuotas& v) {
        escribe(QStringLiteral("3"));
        // Answers are queued before the key that needs them. Retry makes the check fail a second
        // time on the same NULL, and Abort ends it, hence two dialogs.
        op.pushAnswer(Msg::Retry);
        op.pushAnswer(Msg::Abort);
        tecla(Qt::Key_Return);
        v.CmdCancelar->click();
    }));
    // The database object is shared between tests, so the flag goes back before the assertion
    // below can leave the test.
    ModGlobal::gDB().SinMensajes = true;
    ASSERT_EQ(op.prompts().size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_TRUE(op.prompts()[i].text.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (13)")))
            << op.prompts()[i].text.toStdString();
        EXPECT_EQ(op.prompts()[i].title, QStringLiteral("FrmCuotas - CAMPO_VALIDA Aviso al operador!!! - 5 "));
    }
}

// The plans table comes with the schema and with the upgrade script,
// which may run again.
TEST_F(Cuotas, TablaDePlanesPorActualizacion)
{
    EXPECT_GE(Esquema::versionInstalada(ModGlobal::gDB().gCnn()), 3);
    preciostest::ejecuta(QStringLiteral("DROP TABLE TA_MONEDAS_BILLETE"));
    // The second pass must neither fail on the existing table nor need it dropped first.
    for (int i = 0; i < 2; ++i)
        ModGlobal::gDB().gCnn().Execute(Esquema::script(QStringLiteral("upgrades/003.sql")));
    preciostest::ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION, RECARGO) VALUES ('A', 3, 2.5)"));
    // Same instalments, and an account differing from A only in case and a trailing blank: refused
    // as a duplicate plan. The query below confirms that the first row kept its 2.5.
    EXPECT_THROW(preciostest::ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS_BILLETE (CUENTA, DENOMINACION) VALUES ('a ', 3)")),
                 AdoException);
    EXPECT_EQ(preciostest::filas(QStringLiteral("SELECT CUENTA, DENOMINACION, RECARGO FROM TA_MONEDAS_BILLETE")),
              QStringList{QStringLiteral("A|3|2.5")});
}

}  // namespace
