// The field validation on a map of boxes and a scripted window, with the
// item and policy tables in a real database (SQLite; the item code also on
// PostgreSQL).

#include <gtest/gtest.h>

#include <functional>
#include <tuple>

#include "core/modglobal_cfg.h"
#include "core/modglobal_fmt.h"

#include "../pricing/base_precios.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "item/lanzadores.h"
#include "item/validacionarticulo.h"
#include "core/modglobal.h"
#include "platform/utilidades.h"
#include "testsupport.h"

namespace {

using preciostest::ejecuta;
const QString kAviso = QStringLiteral("Aviso al operador...");

// The window routines a rule calls, recorded in order.
class VentanaGuion final : public VentanaValidacion {
public:
    // One entry per call in call order: the routine's name, then its argument where it has one.
    // Tests compare these entries as whole strings, so the spelling counts. A bool passed to arg()
    // prints as 1 or 0, which is why they look for "DetalleOn 1" or "CalculaCostoConInsumos 0".
    QStringList llamadas;
    // The answer subTab() gives. muestraSubTab() overwrites it, so a test can set the tab before a
    // validation and read afterwards where the rule moved it.
    int tab = 0;
    // Runs inside relacion(), after the call is recorded. It lets a test re-enter CampoValida
    // while an outer validation is still in its relation step. Left empty it is skipped, because
    // calling an empty std::function throws.
    std::function<void(const ControlValidado&)> alRelacionar;
    // The same hook for validaCampo(). This window only records the request, so a test that needs
    // the field really validated again must do it here.
    std::function<void(const QString&)> alValidar;
    void MostrarArticulo() override { llamadas << QStringLiteral("MostrarArticulo"); }
    void InicializaDetalle() override { llamadas << QStringLiteral("InicializaDetalle"); }
    void DetalleOn(bool on) override { llamadas << QStringLiteral("DetalleOn %1").arg(on); }
    void DatosTab1() override { llamadas << QStringLiteral("DatosTab1"); }
    void CalculaCostoConInsumos(bool p) override { llamadas << QStringLiteral("CalculaCostoConInsumos %1").arg(p); }
    void AbrirRecordset(const QString& t) override { llamadas << QStringLiteral("AbrirRecordset ") + t; }
    void relacion(const ControlValidado& c) override
    {
        // The field name is recorded exactly as the control carries it, before the hook runs, so a
        // nested validation started from the hook logs its own calls after this one.
        llamadas << QStringLiteral("relacion ") + c.dataField;
        if (alRelacionar)
            alRelacionar(c);
    }
    void Enfocar(const QString& campo) override { llamadas << QStringLiteral("Enfocar ") + campo; }
    int subTab() const override { return tab; }
    void muestraSubTab(int t) override
    {
        tab = t;
        llamadas << QStringLiteral("muestraSubTab %1").arg(t);
    }
    void validaCampo(const QString& campo) override
    {
        llamadas << QStringLiteral("validaCampo ") + campo;
        if (alValidar)
            alValidar(campo);
    }
    bool imagen = false;
    // The currency by its code, not its name. The supplies test switches it between "1" and "2" to
    // have the same row cost expressed in either currency.
    QString moneda = QStringLiteral("1");
    bool TieneImagen() const override { return imagen; }
    void descargaImagen() override { llamadas << QStringLiteral("descargaImagen"); }
    QString monedaSeleccionada() const override { return moneda; }
};

// Builds an input box of the form, under the control name "txtFields". That name matters as much
// as the field: the grid editors send other names, and the field rules do not run for them even
// when the field name matches. An empty tag means that no relation step follows.
ControlValidado caja(const QString& campo, const QString& texto, const QString& tag = {})
{
    return {QStringLiteral("txtFields"), campo, tag, texto, nullptr};
}

// The validation over a map of boxes, the shown messages collected as the
// window shows them.
struct Banco {
    // The validation works on these three objects, so they are declared before val: members are
    // built in declaration order and destroyed in reverse. Tests change c, e and v after
    // construction and the next validation sees it.
    CamposMapa c;
    EstadoArticulo e;
    VentanaGuion v;
    ValidacionArticulo val{c, e, v};
    Banco()
    {
        // Defaults shared by the tests: amounts with two decimals, a VAT rate of 21 for items
        // whose own rate is empty, and the right to change prices. A test that needs another
        // setting overwrites it before validating.
        e.mDecimales = 2;
        e.mPIVA = 21;
        e.mModificaPrecios = true;
        // Pins the validation's own date, so that a rule asking it for today gives the same result
        // on any day the tests run.
        val.hoy = [] { return QDate(2024, 5, 15); };
    }
    // Writes the text into the map first and then passes the same text in the control, as if the
    // operator had just left the box. Both must agree, since a rule may read either of them. The
    // box's former content is gone by then; what a rule compares with the past comes from the
    // state, such as mCostoAnterior.
    ResultadoValidacion valida(const QString& campo, const QString& texto, const QString& tag = {})
    {
        c.escribe(campo, texto);
        return val.CampoValida(caja(campo, texto, tag));
    }
};

// The SQLite database is opened once for the whole suite, so rows outlive the test that wrote
// them. SetUp refills only the policy table. A test that needs other tables, such as
// TA_CONFIGURACION, has to delete the rows it is about to insert and reload the configuration
// cache.
class Validacion : public ::testing::Test {
protected:
    static void SetUpTestSuite() { preciostest::abreBase(Engine::SQLite, QStringLiteral("VALIDA")); }
    static void TearDownTestSuite() { preciostest::cierraBase(); }
    void SetUp() override
    {
        // Messages and queued answers belong to one test; left over from an earlier one they would
        // falsify the prompt counts.
        testsupport::op().clear();
        // Policy codes are stored right-aligned in four characters, '   1', while the tests type
        // "1" or " 3 ". A policy is therefore found only if the validation brings the typed text
        // to the stored form first.
        ejecuta(QStringLiteral("DELETE FROM V_TA_POLITICAPRECIOS"));
        // " 1": 25 % on class 1; " 2": a formula that cannot be evaluated;
        // " 3": formulas that leave the cost and classes 1 and 4 to the operator.
        ejecuta(QStringLiteral("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, "
                               "clase6, clase7, clase8, FCOSTO, fClase1) VALUES ('   1', 25, 0, 0, 0, 0, 0, 0, 0, "
                               "'<COSTO>', '<CLASE1>')"));
        ejecuta(QStringLiteral("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, "
                               "clase6, clase7, clase8, FCOSTO, fClase1) VALUES ('   2', 0, 0, 0, 0, 0, 0, 0, 0, "
                               "'<COSTO>', '<COSTO> /')"));
        // The formulas of classes 2, 3, 6, 7 and 8 are left out of the column list. The policy
        // test relies on their being null, which must not lock the box.
        ejecuta(QStringLiteral("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, "
                               "clase6, clase7, clase8, FCOSTO, fClase1, fClase4, fClase5) VALUES ('   3', 0, 0, 0, "
                               "0, 0, 0, 0, 0, '<COSTO>', '<CLASE1>', '<clase4>', '<COSTO> * 2')"));
    }
};

// ---- the frame

TEST_F(Validacion, MarcoSinReglaConYSinRelacion)
{
    // Notas2 has no rule, which leaves only the frame around the rules to observe: the error flag
    // is cleared, and the relation step runs when the tag is not blank and no save is in progress.
    // A tag of two blanks counts as none.
    struct {
        const char* caso;
        bool grabando;
        const char* tag;
        bool relacion;
    } casos[] = {
        {"no rule, no tag: nothing happens", false, "", false},
        {"a tag outside a save: the descriptions", false, "V_TA_RUBROS", true},
        {"a tag while saving: no descriptions", true, "V_TA_RUBROS", false},
        {"a blank tag", false, "  ", false},
    };
    for (const auto& k : casos) {
        Banco b;
        b.e.mGrabando = k.grabando;
        // Set beforehand, so that the check below proves the call resets the flag and not merely
        // that nothing touched it.
        b.e.mError = true;
        const ResultadoValidacion r = b.valida(QStringLiteral("Notas2"), QStringLiteral("x"), QString::fromLatin1(k.tag));
        EXPECT_FALSE(r.rechazado) << k.caso;
        EXPECT_FALSE(b.e.mError) << k.caso;
        EXPECT_TRUE(r.mensaje.isEmpty()) << k.caso;
        EXPECT_EQ(b.v.llamadas.contains(QStringLiteral("relacion Notas2")), k.relacion) << k.caso;
    }
}

// PorcSeguro itself is valid. Its rule recomputes the prices, which applies policy 2, whose class
// 1 formula "<COSTO> /" lacks its right operand. The failure must not escape CampoValida: it comes
// back as a rejection that names the field being validated, with mError set.
TEST_F(Validacion, UnaFallaDentroDeUnaReglaRechazaConSuDescripcion)
{
    Banco b;
    b.c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
    b.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("2"));
    // The tag is not blank, so an accepted value would have reached the relation step. Without it
    // the last check of this test would hold for the wrong reason.
    const ResultadoValidacion r = b.valida(QStringLiteral("PorcSeguro"), QStringLiteral("0"), QStringLiteral("x"));
    EXPECT_TRUE(r.rechazado);
    EXPECT_TRUE(b.e.mError);
    EXPECT_TRUE(r.mensaje.startsWith(QStringLiteral("No se pudo validar el campo PorcSeguro: "))) << r.mensaje.toStdString();
    // Longer than the fixed prefix means that the cause follows it. Its wording is left open.
    EXPECT_GT(r.mensaje.size(), QStringLiteral("No se pudo validar el campo PorcSeguro: ").size());
    // The relation step does not run for a rejected value.
    EXPECT_FALSE(b.v.llamadas.contains(QStringLiteral("relacion PorcSeguro")));
}

// Validations can nest, because the relation step may make the window validate another box. The
// inner rejection carries the message. The outer call is rejected too, since both share mError,
// but its message stays empty, so the operator is told once and not twice.
TEST_F(Validacion, UnRechazoAnidadoMuestraElSuyoYLaLlamadaExteriorNinguno)
{
    Banco b;
    b.c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
    b.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("2"));
    ResultadoValidacion anidado;
    // Runs while the outer validation of IdRubro is inside its relation step. Policy 2 makes the
    // inner recalculation fail, as in the test before.
    b.v.alRelacionar = [&](const ControlValidado&) {
        anidado = b.val.CampoValida(caja(QStringLiteral("PorcSeguro"), QStringLiteral("1")));
    };
    const ResultadoValidacion r = b.valida(QStringLiteral("IdRubro"), QStringLiteral("1"), QStringLiteral("V_TA_RUBROS"));
    EXPECT_TRUE(anidado.rechazado);
    EXPECT_FALSE(anidado.mensaje.isEmpty());
    EXPECT_TRUE(r.rechazado);
    EXPECT_TRUE(r.mensaje.isEmpty());
}

TEST_F(Validacion, LaRevalidacionRecalculaYLuegoRefrescaElMargen)
{
    // The last box of the pre-save check has no rule: the call is the
    // recalculation, then the mark-up from the cost it left.
    Banco b;
    // Class 1 is the supplier's list price and class 4 the sale price. The cost becomes the list
    // less Dto1, 100 less 10 % = 90,00, and the mark-up is 180 over 90, that is 100. A mark-up
    // taken from the old cost of 5 would be 3500, so the result also proves the order of the two
    // steps.
    b.e.mClaseListaProv = QStringLiteral("1");
    b.e.mClaseVenta = QStringLiteral("4");
    for (const auto& [campo, valor] : std::initializer_list<std::pair<const char*, const char*>>{
             {"precio1", "100"}, {"Dto1", "10"}, {"Costo", "5"}, {"precio4", "180"}})
        b.c.escribe(QString::fromLatin1(campo), QString::fromLatin1(valor));
    // First half: saving alone blocks the recalculation, so the cost keeps its 5 and no mark-up is
    // written.
    b.e.mGrabando = true;
    b.valida(QStringLiteral("NLCCosto"), QStringLiteral("0"));
    EXPECT_EQ(b.c.texto(QStringLiteral("Costo")), QStringLiteral("5")) << "saving: nothing recomputed";
    EXPECT_TRUE(b.c.texto(QStringLiteral("Utilidad")).isEmpty());

    // Second half: mRevalidando lifts that block although mGrabando is still set. It does not lift
    // the one on the relation step, which stays off despite the tag passed here.
    b.e.mRevalidando = true;
    const ResultadoValidacion r = b.valida(QStringLiteral("NLCCosto"), QStringLiteral("0"), QStringLiteral("x"));
    EXPECT_FALSE(r.rechazado);
    EXPECT_EQ(b.c.texto(QStringLiteral("Costo")), QStringLiteral("90,00"));
    EXPECT_EQ(b.c.texto(QStringLiteral("Utilidad")), QStringLiteral("100"));
    EXPECT_FALSE(b.v.llamadas.contains(QStringLiteral("relacion NLCCosto"))) << "no descriptions while saving";
}

TEST_F(Validacion, ElEditorDeLaGrillaNoUsaLasReglasDeLosCampos)
{
    Banco b;
    b.e.mCostoAnterior = Currency::fromDouble(7);
    // After trimming and ignoring case the field name equals Costo, so only the control name
    // "txtEditV" keeps the cost rule away. Had that rule run, mCostoAnterior would be 50 instead
    // of 7.
    const ControlValidado editor{QStringLiteral("txtEditV"), QStringLiteral(" costo "), {}, QStringLiteral("50"), nullptr};
    // Revalidating would trigger the recalculation and the mark-up for a form field, which makes
    // the empty Utilidad below a real check.
    b.e.mRevalidando = true;
    const ResultadoValidacion r = b.val.CampoValida(editor);
    EXPECT_FALSE(r.rechazado);
    EXPECT_EQ(b.e.mCostoAnterior, Currency::fromDouble(7));
    EXPECT_TRUE(b.c.texto(QStringLiteral("Utilidad")).isEmpty()) << "no follow-up steps for the grid editor";
}

// ---- cost, class prices, taxes and insurance

TEST_F(Validacion, ReglasDeImportes)
{
    // A price typed as a percentage is a mark-up on the cost: "30%" on 100 gives 130,00. A
    // percentage that cannot be used, through text after the sign, no number or a cost of 0,
    // empties the box without rejecting it. For class 2 with VAT the checked box is another one,
    // class 1, which gets the net price: 121 / 1,21 = 100,00, or 110,5 / 1,105 = 100,00 with the
    // item's own rate.
    struct Caso {
        const char* caso;
        const char* campo;
        const char* valor;
        const char* costo;
        bool clase2ConIva;
        const char* tasaIva;
        const char* campoEsperado;
        const char* esperado;
    } casos[] = {
        {"cost plus a percentage", "precio6", "30%", "100", false, "", "precio6", "130,00"},
        {"names without case, value trimmed", " Precio5 ", " 30% ", "100", false, "", "precio5", "130,00"},
        {"something after %", "precio4", "30%x", "100", false, "", "precio4", ""},
        {"% alone", "precio4", "%", "100", false, "", "precio4", ""},
        {"no cost", "precio4", "30%", "0", false, "", "precio4", ""},
        {"taxes too", "IMPUESTOS", "10%", "200", false, "", "Impuestos", "220,00"},
        {"class 1 without VAT", "PRECIO2", "121", "0", true, "21", "precio1", "100,00"},
        {"the default rate for an empty rate", "PRECIO2", "121", "0", true, "", "precio1", "100,00"},
        {"the box's own rate", "PRECIO2", "110,5", "0", true, "10,5", "precio1", "100,00"},
        {"class 2 at 0 leaves class 1", "PRECIO2", "0", "0", true, "21", "precio1", "55"},
        {"without the setting class 1 stays", "PRECIO2", "121", "0", false, "21", "precio1", "55"},
    };
    for (const Caso& k : casos) {
        Banco b;
        b.e.mClase2ConIVA = k.clase2ConIva;
        b.c.escribe(QStringLiteral("Costo"), QString::fromLatin1(k.costo));
        b.c.escribe(QStringLiteral("TasaIVA"), QString::fromLatin1(k.tasaIva));
        // Class 1 starts at a value no row would compute, so "55" afterwards means that the rule
        // left it alone.
        b.c.escribe(QStringLiteral("precio1"), QStringLiteral("55"));
        const QString campo = QString::fromLatin1(k.campo);
        // Name and value go in untrimmed and in the case of the row. The expected box is read by
        // its plain name, so the rule has to normalise both before it writes.
        b.c.escribe(campo, QString::fromLatin1(k.valor));
        const ResultadoValidacion r = b.val.CampoValida(caja(campo, QString::fromLatin1(k.valor)));
        EXPECT_FALSE(r.rechazado) << k.caso;
        EXPECT_EQ(b.c.texto(QString::fromLatin1(k.campoEsperado)), QString::fromLatin1(k.esperado)) << k.caso;
    }
}

TEST_F(Validacion, ElCostoRecalculaSoloSiCambiaConPolitica)
{
    // Policy 1 puts 25 % on class 1, so a new cost of 80 gives 80 x 1,25 = 100,00. The 7 of the
    // other rows is the price left in place, either because the cost equals mCostoAnterior or
    // because no policy is set.
    struct {
        const char* caso;
        const char* anterior;
        const char* costo;
        const char* politica;
        const char* precio1;
    } casos[] = {
        {"a new cost with a policy", "100", "80", "1", "100,00"},
        {"the same cost again", "100", "100", "1", "7"},
        {"a new cost without a policy", "100", "80", "", "7"},
    };
    for (const auto& k : casos) {
        Banco b;
        b.e.mClaseVenta = QStringLiteral("1");
        // Read with the same conversion as the typed cost, so that the comparison is between equal
        // kinds of amount and the text form plays no part.
        b.e.mCostoAnterior = Utilidades::TextoACur(QString::fromLatin1(k.anterior));
        b.c.escribe(QStringLiteral("PoliticaPrecios"), QString::fromLatin1(k.politica));
        b.c.escribe(QStringLiteral("precio1"), QStringLiteral("7"));
        b.valida(QStringLiteral("Costo"), QString::fromLatin1(k.costo));
        EXPECT_EQ(b.c.texto(QStringLiteral("precio1")), QString::fromLatin1(k.precio1)) << k.caso;
        // The remembered cost follows the typed one even when nothing was recomputed. Otherwise
        // the next visit to the box would compare against an outdated cost.
        EXPECT_EQ(b.e.mCostoAnterior, Utilidades::TextoACur(QString::fromLatin1(k.costo))) << k.caso;
        // The mark-up is refreshed in every case.
        EXPECT_FALSE(b.c.texto(QStringLiteral("Utilidad")).isEmpty()) << k.caso;
    }
}

TEST_F(Validacion, CostoCienYVentaCientoTreintaDanTreintaDeMargen)
{
    // The mark-up is the sale price over the cost: 130 on 100 gives 30, written without decimals.
    // The step runs only when the box just left is the price of the sale class.
    Banco b;
    b.e.mClaseVenta = QStringLiteral("1");
    b.c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
    b.valida(QStringLiteral("PRECIO1"), QStringLiteral("130"));
    EXPECT_EQ(b.c.texto(QStringLiteral("Utilidad")), QStringLiteral("30"));
    // The focus request repeats the field name in the spelling it was validated with, here in
    // capitals.
    EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("Enfocar PRECIO1")));

    // Another class than the sale class: no mark-up step.
    Banco otra;
    otra.e.mClaseVenta = QStringLiteral("1");
    otra.c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
    otra.valida(QStringLiteral("PRECIO4"), QStringLiteral("130"));
    EXPECT_TRUE(otra.c.texto(QStringLiteral("Utilidad")).isEmpty());
}

// The pre-save check passes the boxes through the same rules, which must then only check and not
// write. Otherwise the record saved would differ from what the operator saw and confirmed.
TEST_F(Validacion, DuranteElGuardadoNingunaCajaCambia)
{
    Banco b;
    b.e.mGrabando = true;
    // From here on the state gives the rules something to write: a supplier list with a discount,
    // a policy, a sale class and a sale grid with a price. Without these an unchanged map would
    // prove little.
    b.e.mClaseListaProv = QStringLiteral("1");
    b.e.mClaseVenta = QStringLiteral("1");
    b.c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
    b.c.escribe(QStringLiteral("Dto1"), QStringLiteral("10"));
    b.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("1"));
    b.c.escribe(QStringLiteral("PRECIO1"), QStringLiteral("150"));
    b.c.escribe(QStringLiteral("PorcSeguro"), QStringLiteral("1"));
    b.c.escribe(QStringLiteral("IMPUESTOS"), QStringLiteral("2"));
    GrillaMemoria& g = b.c.agregaGrilla(QStringLiteral("MSFlexGrid6"), 2, 4);
    g.setTextMatrix(0, 2, QStringLiteral("MK REAL"));
    g.setTextMatrix(0, 3, QStringLiteral("Clase 1"));
    g.setTextMatrix(1, 3, QStringLiteral("150"));
    // Matches the title of column 3, so the sale grid qualifies for a refresh: outside a save, 150
    // on a cost of 100 would put 50,00 into the MK REAL column.
    b.e.mNombreClaseVenta = QStringLiteral("Clase 1");
    for (const char* campo : {"Costo", "PRECIO1", "PorcSeguro", "IMPUESTOS"}) {
        // The whole map is compared, not only the validated box, because these rules write into
        // other boxes. valida() writes the box's own text back, so the harness adds no difference
        // of its own.
        const auto antes = b.c.textos();
        const ResultadoValidacion r = b.valida(QString::fromLatin1(campo), b.c.texto(QString::fromLatin1(campo)));
        EXPECT_FALSE(r.rechazado) << campo;
        EXPECT_EQ(b.c.textos(), antes) << campo;
        EXPECT_TRUE(g.TextMatrix(1, 2).isEmpty()) << campo;
    }
}

// ---- sale mark-up and sale grid

struct GrillaVentas {
    Banco b;
    // Points at the grid kept by the map in b, so it is usable only while b lives.
    GrillaMemoria* g = nullptr;
    GrillaVentas()
    {
        b.e.mClaseVenta = QStringLiteral("1");
        // The grid's title for this class ends in a blank, "Minorista ". The sale column must be
        // found all the same, or none of the rows would be refreshed.
        b.e.mNombreClaseVenta = QStringLiteral("Minorista");
        g = &b.c.agregaGrilla(QStringLiteral("MSFlexGrid6"), 4, 6);
        const char* titulos[] = {"", "MKTEORICO", "MK REAL", "Minorista ", "Mayorista", "ConIVA"};
        for (int c = 0; c < 6; ++c)
            g->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
        // Row 1 sells at 150, row 2 has no price and row 3 sells at 120. The marks in column 2
        // start at values the calculation would not give, so a refreshed row can be told from a
        // skipped one.
        g->setTextMatrix(1, 2, QStringLiteral("0"));
        g->setTextMatrix(1, 3, QStringLiteral("150"));
        g->setTextMatrix(2, 3, QStringLiteral("0"));
        g->setTextMatrix(2, 2, QStringLiteral("9"));
        g->setTextMatrix(3, 2, QStringLiteral("0"));
        g->setTextMatrix(3, 3, QStringLiteral("120"));
        b.c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
        b.c.escribe(QStringLiteral("precio1"), QStringLiteral("130"));
    }
};

// Cost 100 and price 130 give a mark-up of 30 in the box. In the grid the mark-up of a row comes
// from its own price: 150 gives 50,00 and 120 gives 20,00. Row 2 has a price of 0 and is passed
// over. The log is compared whole, so the focus is the only window call allowed.
TEST(ActualizaUtilidadVenta, MargenYFilasDeLaGrilla)
{
    GrillaVentas t;
    t.b.val.ActualizaUtilidadVenta(QStringLiteral("precio1"));
    EXPECT_EQ(t.b.c.texto(QStringLiteral("Utilidad")), QStringLiteral("30"));
    EXPECT_EQ(t.g->TextMatrix(1, 2), QStringLiteral("50,00"));
    EXPECT_EQ(t.g->TextMatrix(2, 3), QStringLiteral("0")) << "a row without a sale price is not re-entered";
    EXPECT_EQ(t.g->TextMatrix(3, 2), QStringLiteral("20,00"));
    EXPECT_EQ(t.b.v.llamadas, QStringList{QStringLiteral("Enfocar precio1")});
}

// The blocks start from the same grid and change one condition, so a difference in the result
// belongs to that condition. They also show how far it reaches: a hidden grid still lets the box
// be updated, while a blank sale class stops everything, the focus included.
TEST(ActualizaUtilidadVenta, CasosQueNoTocanLaGrillaNiElMargen)
{
    {
        GrillaVentas t;
        t.g->setVisible(false);
        t.b.val.ActualizaUtilidadVenta(QStringLiteral("precio1"));
        EXPECT_EQ(t.b.c.texto(QStringLiteral("Utilidad")), QStringLiteral("30"));
        EXPECT_EQ(t.g->TextMatrix(1, 2), QStringLiteral("0")) << "a hidden grid is not refreshed";
    }
    {
        GrillaVentas t;
        t.b.e.mClaseVenta = QStringLiteral("  ");
        t.b.val.ActualizaUtilidadVenta(QStringLiteral("precio1"));
        EXPECT_TRUE(t.b.c.texto(QStringLiteral("Utilidad")).isEmpty());
        EXPECT_TRUE(t.b.v.llamadas.isEmpty()) << "no sale class: not even the focus";
    }
    {
        GrillaVentas t;
        t.b.e.mRespetarMKUP = true;
        // Different from the 30 that cost and price would give, so keeping 25 shows that
        // mRespetarMKUP blocked the write.
        t.b.c.escribe(QStringLiteral("Utilidad"), QStringLiteral("25"));
        t.b.val.ActualizaUtilidadVenta(QStringLiteral("precio1"));
        EXPECT_EQ(t.b.c.texto(QStringLiteral("Utilidad")), QStringLiteral("25")) << "the respected mark-up stays";
    }
    {
        GrillaVentas t;
        t.b.c.oculta(QStringLiteral("precio1"));
        t.b.val.ActualizaUtilidadVenta(QStringLiteral("precio1"));
        EXPECT_TRUE(t.b.v.llamadas.isEmpty()) << "a hidden field gets no focus";
    }
}

TEST(CalculaUtilidadGrid, EditandoElMargenRealDaElPrecio)
{
    GrillaVentas t;
    // Turns the calculation round: the typed value is the real mark-up and the price is derived,
    // 100 plus 40 % = 140. With the flag off, the price is the source and the mark-up the result.
    t.b.e.mEditandoMKReal = true;
    // The current cell tells the rule which row to compute and that column 2, MK REAL, is the one
    // edited. Both have to be set before the entry.
    t.g->setRow(1);
    t.g->setCol(2);
    t.b.val.EnterGrillaVentas(QStringLiteral("40"));
    EXPECT_EQ(t.g->TextMatrix(1, 3), QStringLiteral("140")) << "the plain text of the rounded price";
    // Titles are found without regard to case or outer blanks. An unknown title gives -1, which a
    // caller must test before using it as a column.
    EXPECT_EQ(t.b.val.ColGrid(QStringLiteral("minorista")), 3);
    EXPECT_EQ(t.b.val.ColGrid(QStringLiteral("Otra")), -1);

    Banco vacia;
    // One row means titles and no data. The calculation has to return without touching the grid or
    // adding a row.
    vacia.c.agregaGrilla(QStringLiteral("MSFlexGrid6"), 1, 5);
    vacia.val.CalculaUtilidadGrid();   // nothing on a grid of titles only
    EXPECT_EQ(vacia.c.grilla(QStringLiteral("MSFlexGrid6"))->Rows(), 1);
}

// A box stays open when the policy has nothing of its own to say about it: its formula is just the
// mark of that same price, or null, and its percentage is 0. The mark is recognised in either
// case, as '<clase4>' shows. A real formula such as '<COSTO> * 2' locks the box.
TEST_F(Validacion, PoliticaHabilitaLoQueDejaAlOperador)
{
    Banco b;
    b.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral(" 3 "));
    b.val.PoliticaEnabled();
    EXPECT_TRUE(b.c.habilitado(QStringLiteral("Costo")));
    EXPECT_TRUE(b.c.habilitado(QStringLiteral("Precio1")));
    EXPECT_TRUE(b.c.habilitado(QStringLiteral("Precio4")));
    EXPECT_FALSE(b.c.habilitado(QStringLiteral("Precio5"))) << "a formula of its own";
    EXPECT_TRUE(b.c.habilitado(QStringLiteral("Precio2"))) << "a null formula takes no part";

    // Policy 1 has the same class 1 formula as policy 3. It is the 25 % stored beside it that
    // locks the box, so the percentage has to be looked at as well as the formula.
    b.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("1"));
    b.val.PoliticaEnabled();
    EXPECT_FALSE(b.c.habilitado(QStringLiteral("Precio1"))) << "a class percentage";

    b.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("99"));
    // The previous call locked this box. It is opened again so that the check can tell an unknown
    // policy, which leaves the boxes as they are, from one that locks them.
    b.c.habilita(QStringLiteral("Precio1"), true);
    b.val.PoliticaEnabled();
    EXPECT_TRUE(b.c.habilitado(QStringLiteral("Precio1"))) << "an unknown policy changes nothing";

    Banco sinDerecho;
    // The operator's right comes before the policy: policy 3 would open Precio1, but without
    // mModificaPrecios it ends up locked.
    sinDerecho.e.mModificaPrecios = false;
    sinDerecho.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("3"));
    sinDerecho.val.PoliticaEnabled();
    EXPECT_FALSE(sinDerecho.c.habilitado(QStringLiteral("Precio1"))) << "prices stay locked without the right";
}

// Zeros are put in front only of a code made up of digits alone and shorter than the width: "123"
// becomes "000123" at width 6. "12.5" reads as a number but is not all digits, and stays. Longer
// codes are not cut, and a width of 0 switches the filling off.
TEST(RellenaCodigo, SoloCodigosNumericosMasCortos)
{
    EXPECT_EQ(RellenaCodigo(QStringLiteral("123"), 6), QStringLiteral("000123"));
    EXPECT_EQ(RellenaCodigo(QStringLiteral("AB12"), 6), QStringLiteral("AB12"));
    EXPECT_EQ(RellenaCodigo(QStringLiteral("1234567"), 6), QStringLiteral("1234567"));
    EXPECT_EQ(RellenaCodigo(QStringLiteral("12.5"), 6), QStringLiteral("12.5"));
    EXPECT_EQ(RellenaCodigo(QStringLiteral("123"), 0), QStringLiteral("123"));
}

// ---- the item code, on both engines

class CodigoArticulo : public ::testing::TestWithParam<Engine> {
protected:
    // Opened for each test, since the engine is the test's parameter. The rows inserted here are
    // the known items of the tests below: "000123", which is reached by typing 123, and "D'A",
    // whose apostrophe breaks a statement that does not quote its values.
    void SetUp() override
    {
        preciostest::abreBase(GetParam(), QStringLiteral("VALCOD"));
        // A skip raised inside the helper only ends the helper. SetUp has to leave by itself, or
        // the inserts would run without a database.
        if (IsSkipped())
            return;
        testsupport::op().clear();
        // Brings a code to the form the table stores, for a width of 25, and then quotes it. In
        // the other order the quotes would be formatted as part of the code.
        const auto codigo = [](const char* c) {
            return DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::fromLatin1(c), 25));
        };
        ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO) VALUES (%1, 'SEIS', 1)")
                    .arg(codigo("000123")));
        ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO) VALUES (%1, 'APOS', 1)")
                    .arg(codigo("D'A")));
        // Only this item has a depot row. The first test reads that as the reason why its reorder
        // boxes stay locked while those of the other codes stay open.
        ejecuta(QStringLiteral("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) "
                               "VALUES (%1, '   1', 1, 2)")
                    .arg(codigo("D'A")));
        // Differs in case from the tag "V_tarmeno" that the tests pass, so a match between the two
        // must ignore case.
        b.e.mTabla = QStringLiteral("V_Tarmeno");
        b.e.mRellenarCodigo = true;
        b.e.mAnchoCodigo = 6;
        // The quick-creation launcher is shared by the whole program. It is kept here and put back
        // in TearDown, because a test may replace it with a lambda that captures its own locals.
        alta = Lanzadores::altaRapida();
    }
    void TearDown() override
    {
        Lanzadores::altaRapida() = alta;
        preciostest::cierraBase();
    }
    Banco b;
    Lanzadores::AltaRapida alta;
};

TEST_P(CodigoArticulo, CodigoGuardadoONuevo)
{
    // The box ends up with the code as it will be used: "123" filled to six digits and " AB12 "
    // trimmed. A stored code switches the state to modification and loads the item. An unknown one
    // switches it to creation, clears the detail and leaves only the code on the label. In both
    // cases the detail is opened and the relation step follows.
    struct {
        const char* tecleado;
        const char* enCaja;
        bool existe;
        const char* etiqueta;
    } casos[] = {
        {"123", "000123", true, "000123 SEIS"},
        {" AB12 ", "AB12", false, "AB12"},
        {"1234567", "1234567", false, "1234567"},
        {"D'A", "D'A", true, "D'A APOS"},
    };
    for (const auto& k : casos) {
        // The rows share one Banco, so the log of the previous code has to go, or its calls would
        // satisfy the checks for this one.
        b.v.llamadas.clear();
        // Opened before each code: a lock set by an earlier item must not be taken for the effect
        // of this one.
        b.c.habilita(QStringLiteral("PuntoPedido"), true);
        b.c.escribe(QStringLiteral("IdArticulo"), QString::fromLatin1(k.tecleado));
        const ResultadoValidacion r = b.val.CampoValida(
            caja(QStringLiteral("IdArticulo"), QString::fromLatin1(k.tecleado), QStringLiteral("V_tarmeno")));
        EXPECT_FALSE(r.rechazado) << k.tecleado;
        EXPECT_EQ(b.c.texto(QStringLiteral("IdArticulo")), QString::fromLatin1(k.enCaja)) << k.tecleado;
        EXPECT_EQ(b.c.etiqueta(QStringLiteral("LblArt")), QString::fromLatin1(k.etiqueta)) << k.tecleado;
        EXPECT_EQ(b.e.mModificacion, k.existe) << k.tecleado;
        EXPECT_EQ(b.e.mAlta, !k.existe) << k.tecleado;
        EXPECT_EQ(b.v.llamadas.contains(QStringLiteral("MostrarArticulo")), k.existe) << k.tecleado;
        EXPECT_EQ(b.v.llamadas.contains(QStringLiteral("InicializaDetalle")), !k.existe) << k.tecleado;
        EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("DetalleOn 1"))) << k.tecleado;
        EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("relacion IdArticulo"))) << k.tecleado;
        // Only the item with depot rows keeps its reorder boxes locked.
        EXPECT_EQ(b.c.habilitado(QStringLiteral("PuntoPedido")), QString::fromLatin1(k.enCaja) != QStringLiteral("D'A"))
            << k.tecleado;
    }
    EXPECT_TRUE(testsupport::op().messages().empty()) << "no notice without Mantener valores";
}

TEST_P(CodigoArticulo, AvisoDeAltaConMantenerValores)
{
    // The option that keeps the values of the previous item on screen. Only with it does a new
    // code ask for confirmation; the test before ends by checking that no message appears without
    // it.
    b.c.escribeControl(QStringLiteral("ChkLimpiar"), QStringLiteral("1"));
    // The answer has to be queued before the validation, which asks while it runs.
    testsupport::op().pushAnswer(Msg::Ok);
    b.valida(QStringLiteral("IdArticulo"), QStringLiteral("NUEVO1"));
    // Stops the test if there is no prompt, since the lines below index the first one.
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, QStringLiteral("Se dará de alta un nuevo articulo"));
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Altas"));
    // Only these bits are compared, so the remaining parts of the style are not fixed by this
    // test.
    EXPECT_EQ(testsupport::op().prompts()[0].style & 0x70, int(Msg::Question));
}

TEST_P(CodigoArticulo, VacioYDuplicadoAlGuardar)
{
    // Saving and creating together are the situation in which an existing code is an error and not
    // an item to load. Outside a save the same code 123 would simply switch to modification.
    b.e.mGrabando = true;
    b.e.mAlta = true;
    b.c.escribe(QStringLiteral("Descripcion"), QStringLiteral("ALGO"));
    // Blanks count as an empty code. While saving this is a rejection, whereas the last part of
    // this test shows an empty code being ignored outside a save.
    ResultadoValidacion r = b.valida(QStringLiteral("IdArticulo"), QStringLiteral("  "));
    EXPECT_TRUE(r.rechazado);
    EXPECT_EQ(r.mensaje, QStringLiteral(" Debe informar el Codigo!"));

    // Taken meanwhile: the pre-save check stops the save.
    r = b.valida(QStringLiteral("IdArticulo"), QStringLiteral("123"), QStringLiteral("V_tarmeno"));
    EXPECT_TRUE(r.rechazado);
    // Tells the caller that the rejection is about the code being taken. "123" is filled to
    // "000123" before the search, so the duplicate is found in its stored form.
    EXPECT_TRUE(b.e.mCodigoDuplicado);
    EXPECT_EQ(r.mensaje,
              QStringLiteral(" El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!"));
    EXPECT_TRUE(b.v.llamadas.isEmpty());

    // An empty code outside a save: nothing at all.
    Banco otro;
    r = otro.valida(QStringLiteral("IdArticulo"), QString(), QStringLiteral("V_tarmeno"));
    EXPECT_FALSE(r.rechazado);
    EXPECT_TRUE(otro.v.llamadas.isEmpty());
}

// An unknown code of 13 characters is handed to the quick creation. When that reports success, the
// code it returns replaces the typed one in the box and the window is asked to validate the field
// again. This second pass finds the item and loads it.
TEST_P(CodigoArticulo, CodigoLargoDesconocidoAbreElAltaRapida)
{
    QString recibido;
    // Stands in for the creation window: it notes the code it was given and answers that an item
    // was created under "000123", which SetUp has already stored.
    Lanzadores::altaRapida() = [&](bool, const QString& codigo) {
        recibido = codigo;
        return Lanzadores::ResultadoAltaRapida{true, QStringLiteral("000123")};
    };
    // Does what the window would do on request: validates the box with its present text. Reading
    // it from the map matters, because the text is now the returned code and no longer the 13
    // digits typed.
    b.v.alValidar = [&](const QString& campo) {
        b.val.CampoValida(caja(campo, b.c.texto(campo)));
    };
    b.valida(QStringLiteral("IdArticulo"), QStringLiteral("7791234567890"));
    EXPECT_EQ(recibido, QStringLiteral("7791234567890"));
    EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("validaCampo Idarticulo")));
    EXPECT_TRUE(b.e.mModificacion) << "the created item is loaded";
    EXPECT_EQ(b.c.etiqueta(QStringLiteral("LblArt")), QStringLiteral("000123 SEIS"));

    // Eleven characters are an internal code: no quick creation.
    recibido.clear();
    // Here the launcher would still succeed if it were called, so an empty recibido shows that the
    // length alone kept it from running. The item is treated as an ordinary new code.
    b.valida(QStringLiteral("IdArticulo"), QStringLiteral("12345678901"));
    EXPECT_TRUE(recibido.isEmpty());
}

TEST_P(CodigoArticulo, PestanaDePrecios)
{
    // With the prices tab in front, an existing item also needs that tab's data, its cost from
    // supplies and the focus on the VAT rate, since these are otherwise not refreshed by loading
    // the item.
    b.v.tab = 1;
    b.valida(QStringLiteral("IdArticulo"), QStringLiteral("123"));
    EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("DatosTab1")));
    EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("CalculaCostoConInsumos 0")));
    EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("Enfocar TASAIVA")));
    // A new item cannot start on the prices tab, so the rule goes back to tab 0. The value read
    // below is the one muestraSubTab() stored.
    b.valida(QStringLiteral("IdArticulo"), QStringLiteral("NUEVO"));
    EXPECT_EQ(b.v.tab, 0);
}

// ---- the sale grid's editor

// The sale grid as the prices tab lays it out, with the edited row 1.
struct GrillaOfertas {
    // The columns used by the rules are 7 and 8 for the dates of the offer, next to one column for
    // each of the classes 1 to 4.
    Banco b;
    GrillaMemoria* g = nullptr;
    GrillaOfertas()
    {
        // Classes count from 1 and the array from 0. All eight names are filled although the grid
        // shows four, so the state holds no blank class name that could match an empty title.
        for (int k = 1; k <= 8; ++k)
            b.e.NOM_PCLASE[size_t(k - 1)] = QStringLiteral("Clase %1").arg(k);
        // The class on which offers are made. Entering a price in its column is what can bring up
        // the notice about a running offer.
        b.e.mClaseOferta = QStringLiteral("4");
        g = &b.c.agregaGrilla(QStringLiteral("MSFlexGrid6"), 2, 10);
        const char* titulos[] = {"", "MKTEORICO", "MK REAL", "Clase 1", "Clase 2", "Clase 3", "Clase 4",
                                 "Oferta_Desde", "Oferta_Hasta", "ID"};
        for (int c = 0; c < 10; ++c)
            g->setTextMatrix(0, c, QString::fromLatin1(titulos[c]));
        // The editor passes a column title and a text but no row, so the rules take the row from
        // the grid. Row 0 holds the titles and must not be the current one.
        g->setRow(1);
    }
    // Sends the typed text as the cell editor does, with the column's title as the field name. The
    // text is not put into the grid, so a cell that changes was changed by a rule.
    ResultadoValidacion edita(const char* titulo, const char* valor)
    {
        return b.val.CampoValida(
            {QStringLiteral("txtEditV"), QString::fromLatin1(titulo), {}, QString::fromLatin1(valor), nullptr});
    }
};

TEST_F(Validacion, CeldasDeLaGrillaDeVentas)
{
    // An offer may start and end on the same day, but not end before it starts, whichever of the
    // two dates is edited. If the other date is empty or unreadable there is nothing to compare
    // with and the entry passes. The end cannot be cleared while a start is set, while clearing
    // the start clears the end as well, so no end date is left alone.
    const char* kMayor = "Fecha Oferta desde mayor a hasta, corrija el campo y vuelva a intentarlo";
    struct {
        const char* titulo;
        const char* valor;
        const char* desde;
        const char* hasta;
        const char* mensaje;        // "" accepted
        const char* hastaDespues;   // the row's end date after the call
    } casos[] = {
        {"Oferta_Hasta", "10/05/2024", "10/05/2024", "", "", ""},
        {"Oferta_Hasta", "09/05/2024", "10/05/2024", "", kMayor, ""},
        {"Oferta_Hasta", "09/05/2024", "", "", "", ""},
        {"Oferta_Hasta", "", "10/05/2024", "20/05/2024", "Debe informar la Fecha Hasta", "20/05/2024"},
        {"Oferta_Hasta", "", "", "20/05/2024", "", "20/05/2024"},
        {"Oferta_Hasta", "32/13/2024", "", "", "El valor del campo Oferta_Hasta es Incorrecto", ""},
        {"Oferta_Hasta", "09/05/2024", "no es fecha", "", "", ""},
        {"Oferta_Desde", "", "10/05/2024", "20/05/2024", "", ""},
        {"Oferta_Desde", "21/05/2024", "", "20/05/2024", kMayor, "20/05/2024"},
        {"Oferta_Desde", "20/05/2024", "", "20/05/2024", "", "20/05/2024"},
        {"Oferta_Desde", "xx", "", "", "El valor del campo Oferta_Desde es Incorrecto", ""},
        {"MKTEORICO", "0", "", "", "", ""},
        {"MKTEORICO", "100", "", "", "", ""},
        {"MKTEORICO", "-1", "", "", "El valor ingresado para el Mk Teórico debe ser entre 0 y 100.", ""},
        {"MKTEORICO", "100,01", "", "", "El valor ingresado para el Mk Teórico debe ser entre 0 y 100.", ""},
        // an amount cell reads a typed amount as every amount box does
        {"MKTEORICO", "abc", "", "", "Debe ingresar un valor numérico.", ""},
        {"clase 2", "abc", "", "", "Debe ingresar un valor numérico.", ""},
        {"Clase 2", "", "", "", "", ""},
        {"clase 2", "1.234", "", "", "El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234.", ""},
        {"clase 2", "1.234,5", "", "", "", ""},
        {"MK REAL", "abc", "", "", "Debe ingresar un valor numérico.", ""},
    };
    // The amount rows show both limits of the theoretical mark-up, 0 and 100, as allowed, and
    // 100,01 as refused. An empty price passes. "1.234" is refused because the point could mean
    // thousands or decimals; "1.234,5" has only one reading and is accepted.
    for (const auto& k : casos) {
        GrillaOfertas t;
        t.g->setTextMatrix(1, 7, QString::fromLatin1(k.desde));
        t.g->setTextMatrix(1, 8, QString::fromLatin1(k.hasta));
        const ResultadoValidacion r = t.edita(k.titulo, k.valor);
        const std::string caso = std::string(k.titulo) + " " + k.valor;
        // The first character is 0 for an empty text, so a row with a message is one that must be
        // rejected.
        EXPECT_EQ(r.rechazado, *k.mensaje != 0) << caso;
        // Some messages carry accents and this source holds them as UTF-8. Reading them as Latin-1
        // would split an accented letter in two and the comparison would fail.
        EXPECT_EQ(r.mensaje, QString::fromUtf8(k.mensaje)) << caso;
        EXPECT_EQ(t.g->TextMatrix(1, 8), QString::fromLatin1(k.hastaDespues)) << caso;
    }
}

TEST_F(Validacion, AvisoDePrecioEnOferta)
{
    // The name is stored with blanks around it and has to be matched to the title "Clase 4" after
    // trimming.
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOM_PCLASE4'"));
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) "
                           "VALUES ('NOM_PCLASE4', 'DATOS', ' Clase 4 ', '')"));
    // Settings are read from a cache, so rows written directly to the table have no effect until
    // it is filled again. The same call at the end drops the name for the tests that follow.
    ModGlobal::InicializaCacheCfg();
    // These dates come from the machine's clock and not from the fixed day in Banco. The notice
    // compares with the real date: measured from the fixed day, an offer ending today would still
    // be running and the second row would fail.
    const QString manana = QDate::currentDate().addDays(1).toString(QStringLiteral("dd/MM/yyyy"));
    const QString hoy = QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy"));
    struct {
        const char* caso;
        QString hasta;
        const char* precioInsert;
        const char* columna;
        bool aviso;
    } casos[] = {
        {"the offer ends tomorrow", manana, "50", "Clase 4", true},
        {"the offer ends today", hoy, "50", "Clase 4", false},
        {"an unreadable end date", QStringLiteral("zz"), "50", "Clase 4", false},
        {"no offer price", manana, "0.00", "Clase 4", false},
        {"another class", manana, "50", "Clase 3", false},
    };
    for (const auto& k : casos) {
        // The prompts are counted per row, so those of the row before are discarded first.
        testsupport::op().clear();
        GrillaOfertas t;
        // The price of the offer is read from a label on the form, not from the grid. A value of 0
        // means that there is no offer, whatever the dates say.
        t.b.c.escribeEtiqueta(QStringLiteral("LblPrecioInsert"), QString::fromLatin1(k.precioInsert));
        t.g->setTextMatrix(1, 8, k.hasta);
        const ResultadoValidacion r = t.edita(k.columna, "99");
        // The notice only informs: the price is accepted with it or without it.
        EXPECT_FALSE(r.rechazado) << k.caso;
        const auto& p = testsupport::op().prompts();
        ASSERT_EQ(p.size(), k.aviso ? 1u : 0u) << k.caso;
        if (k.aviso) {
            EXPECT_EQ(p[0].text, QStringLiteral("Atencion, el articulo esta en un Insert"));
            EXPECT_EQ(p[0].title, QStringLiteral("Aviso al Operador!"));
        }
    }
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOM_PCLASE4'"));
    ModGlobal::InicializaCacheCfg();
}

// ---- dates, discounts, VAT and description (no database rows needed)

TEST_F(Validacion, FechasDeLosDescuentosFechados)
{
    // Shared by the start and the end date: a dated discount needs a discount, which these rows
    // supply in dto4.
    const char* kSinBonif = "No ha informado bonificaciones!";
    // The rows fix the order of the checks. An unreadable date is reported first, then a missing
    // discount, and only then the order of the dates: 15/05 against a start of 16/05 gives the
    // missing discount while dto4 is empty, and the wrong order once it is 3. An end date also
    // needs a readable start. An empty date passes without any of this.
    struct {
        const char* campo;
        const char* valor;
        const char* desde;
        const char* dto4;
        const char* mensaje;
    } casos[] = {
        {"FhDtoDesde", "", "", "", ""},
        {"FhDtoDesde", "xx", "", "3", "Fecha oferta desde, incorrecta!"},
        {"FhDtoDesde", "16/05/2024", "", "", kSinBonif},
        {"FhDtoDesde", "16/05/2024", "", "3", ""},
        {"FhDtoHasta", "", "", "", ""},
        {"FhDtoHasta", "xx", "16/05/2024", "3", "Fecha oferta Hasta, incorrecta!"},
        {"FhDtoHasta", "15/05/2024", "16/05/2024", "", kSinBonif},
        {"FhDtoHasta", "15/05/2024", "16/05/2024", "3", "Error de Carga! Fecha Ofera Desde Mayor que Hasta"},
        {"FhDtoHasta", "16/05/2024", "16/05/2024", "3", ""},
        {"FhDtoHasta", "16/05/2024", "", "3", "Fecha desde no informada o incorrecta!"},
    };
    for (const auto& k : casos) {
        Banco b;
        b.e.mClaseListaProv = QStringLiteral("1");
        b.c.escribe(QStringLiteral("precio1"), QStringLiteral("100"));
        b.c.escribe(QStringLiteral("Dto1"), QStringLiteral("10"));
        // With a list of 100 and a discount of 10 a recalculation cannot leave this 5 in place, so
        // a changed cost is the sign that it ran.
        b.c.escribe(QStringLiteral("Costo"), QStringLiteral("5"));
        b.c.escribe(QStringLiteral("dto4"), QString::fromLatin1(k.dto4));
        // For the rows of FhDtoDesde itself this is replaced at once by the value under test. It
        // matters for the end date, which is compared with it.
        b.c.escribe(QStringLiteral("FhDtoDesde"), QString::fromLatin1(k.desde));
        const ResultadoValidacion r = b.valida(QString::fromLatin1(k.campo), QString::fromLatin1(k.valor),
                                               QStringLiteral("fecha"));
        const std::string caso = std::string(k.campo) + " " + k.valor + " dto4=" + k.dto4;
        EXPECT_EQ(r.rechazado, *k.mensaje != 0) << caso;
        EXPECT_EQ(r.mensaje, QString::fromLatin1(k.mensaje)) << caso;
        // The prices are recomputed in every case, a rejection too.
        EXPECT_NE(b.c.texto(QStringLiteral("Costo")), QStringLiteral("5")) << caso;
        EXPECT_EQ(b.v.llamadas.contains(QStringLiteral("relacion ") + QString::fromLatin1(k.campo)), *k.mensaje == 0)
            << caso;
    }
}

TEST_F(Validacion, TasaDeIvaDescripcionYDescuentos)
{
    // Rows of these settings may already exist, so they are deleted before the two rates, 21 and
    // 10,5, are inserted and the cache is refilled.
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('PIVA', 'PIVAREC')"));
    ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('PIVA', 'DATOS', '21', '')"));
    ejecuta(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('PIVAREC', 'DATOS', '10,5', '')"));
    ModGlobal::InicializaCacheCfg();
    const char* kRango = "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100";
    // A rate must lie from 0 to 100 and, unless it is 0 or empty, be one of the two configured.
    // The range is checked first, so 101 gets the range message and 22 the one about the
    // configuration. A refused value recomputes nothing. Neither does an empty discount, though it
    // is accepted, while an empty VAT rate does.
    struct {
        const char* campo;
        const char* valor;
        bool grabando;
        const char* mensaje;
        bool recalcula;
    } casos[] = {
        {"TasaIVA", "0", false, "", true},
        {"TasaIVA", "", false, "", true},
        {"TasaIVA", "21", false, "", true},
        {"TasaIVA", "10,5", false, "", true},
        {"TasaIVA", "22", false, "Alicuota de IVA no habilitada en configuración", false},
        {"TasaIVA", "101", false, kRango, false},
        {"TasaIVA", "-1", false, kRango, false},
        {"descripcion", "", true, " Debe informar la Descripción! ", false},
        {"DESCRIPCION", "", false, "", false},
        {"Dto3", "abc", false, "Debe ingresar un valor numérico.", false},
        {"Rec2", "5", false, "", true},
        {"Dto3", "", false, "", false},
    };
    for (const auto& k : casos) {
        Banco b;
        b.e.mClaseListaProv = QStringLiteral("1");
        b.e.mClaseVenta = QStringLiteral("4");
        b.e.mGrabando = k.grabando;
        // The description is demanded only of an item that has a code. This gives it one; the end
        // of the test leaves it out and gets no rejection.
        b.c.escribe(QStringLiteral("IdArticulo"), QStringLiteral("X1"));
        b.c.escribe(QStringLiteral("precio1"), QStringLiteral("100"));
        b.c.escribe(QStringLiteral("precio4"), QStringLiteral("200"));
        b.c.escribe(QStringLiteral("Costo"), QStringLiteral("5"));
        const ResultadoValidacion r = b.valida(QString::fromLatin1(k.campo), QString::fromLatin1(k.valor));
        const std::string caso = std::string(k.campo) + " " + k.valor;
        EXPECT_EQ(r.rechazado, *k.mensaje != 0) << caso;
        EXPECT_EQ(r.mensaje, QString::fromUtf8(k.mensaje)) << caso;
        EXPECT_EQ(b.c.texto(QStringLiteral("Costo")) != QStringLiteral("5"), k.recalcula) << caso;
        // The one row with results easy to follow: a surcharge of 5 % on the list of 100 leaves a
        // cost of 105, and the sale price of 200 over it gives 90,4762. mCostoAnterior must take
        // the new cost, or the next visit to the cost box would see a change that the operator did
        // not make.
        if (QString::fromLatin1(k.campo) == QStringLiteral("Rec2")) {
            EXPECT_EQ(b.e.mCostoAnterior, Currency::fromDouble(105)) << "the cost the recalculation left";
            EXPECT_EQ(b.c.texto(QStringLiteral("Utilidad")), QStringLiteral("90,4762"));
        }
    }
    // Without a code the description is not required.
    Banco b;
    b.e.mGrabando = true;
    EXPECT_FALSE(b.valida(QStringLiteral("descripcion"), QString()).rechazado);
}


TEST_P(CodigoArticulo, CuentasPuntoMaximoYFlete)
{
    // The accounts cover the cases told apart below: a supplier with an optional code, a customer,
    // a title account, a postable one and one whose title flag is null.
    ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA, TITULO) VALUES "
                           "('PR0099', 'PROVEEDOR', 'OPC99', 'PR', 0)"));
    ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA, TITULO) VALUES "
                           "('CL0099', 'CLIENTE', NULL, 'CL', 0)"));
    ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA, TITULO) VALUES "
                           "('T1', 'TITULO', 'OPT1', NULL, 1)"));
    ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA, TITULO) VALUES "
                           "('T0', 'IMPUTABLE', 'OPT0', NULL, 0)"));
    ejecuta(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, TIPOVISTA, TITULO) VALUES "
                           "('TN', 'SIN TITULO', NULL, NULL, NULL)"));
    const char* kInexistente = "El Codigo Ingresado es inexistente!!!";
    // An account may be typed by its main or its optional code; the box then shows the main one,
    // so OPC99 becomes PR0099. A refused code stays as typed for correction. A null title flag
    // counts as not being a title, so TN is accepted.
    struct {
        const char* campo;
        const char* valor;
        const char* mensaje;
        const char* enCaja;
    } casos[] = {
        {"CuentaProveedor", "OPC99", "", "PR0099"},
        {"CuentaProveedor", "PR0099", "", "PR0099"},
        {"CuentaProveedor", "CL0099", "El Codigo Ingresado no Corresponde a un Proveedor ", "CL0099"},
        {"CuentaProveedor", "D'A", kInexistente, "D'A"},
        {"CuentaContable", "OPT0", "", "T0"},
        {"CuentaContableC", "T1", "El Codigo Ingresado no es imputable", "T1"},
        {"CuentaContable", "TN", "", "TN"},
        {"CuentaContableC", "D'A", kInexistente, "D'A"},
    };
    for (const auto& k : casos) {
        Banco c;
        const ResultadoValidacion r = c.valida(QString::fromLatin1(k.campo), QString::fromLatin1(k.valor));
        EXPECT_EQ(r.mensaje, QString::fromLatin1(k.mensaje)) << k.campo << " " << k.valor;
        EXPECT_EQ(c.c.texto(QString::fromLatin1(k.campo)), QString::fromLatin1(k.enCaja)) << k.campo << " " << k.valor;
    }

    // A maximum of 0 means that none is set and is not compared. Otherwise it may equal the
    // reorder point of 10 but not fall below it. When the reorder box is locked the comparison is
    // left out, so even 5 against 10 passes.
    struct {
        const char* maximo;
        const char* pedido;
        bool habilitado;
        bool rechazado;
    } puntos[] = {{"0", "10", true, false}, {"5", "10", true, true}, {"10", "10", true, false},
                  {"12", "10", true, false}, {"5", "10", false, false}};
    for (const auto& k : puntos) {
        Banco c;
        c.c.escribe(QStringLiteral("PuntoPedido"), QString::fromLatin1(k.pedido));
        c.c.habilita(QStringLiteral("PuntoPedido"), k.habilitado);
        const ResultadoValidacion r = c.valida(QStringLiteral("PuntoMaximo"), QString::fromLatin1(k.maximo));
        EXPECT_EQ(r.rechazado, k.rechazado) << k.maximo << " " << k.habilitado;
        if (k.rechazado)
            EXPECT_EQ(r.mensaje, QStringLiteral("El Stock Maximo no puede ser inferior al minimo!"));
    }

    // The type decides what the amount is multiplied by: 'M' takes the volume, 10 x 1,5 = 15, and
    // 'K' the weight, 2,5 x 3 = 7,5.
    ejecuta(QStringLiteral("INSERT INTO V_TA_TARIFAFLETE (IdTarifaFlete, Descripcion, Tipo, Importe) VALUES "
                           "('  91', 'POR VOLUMEN', 'M', 10)"));
    ejecuta(QStringLiteral("INSERT INTO V_TA_TARIFAFLETE (IdTarifaFlete, Descripcion, Tipo, Importe) VALUES "
                           "('  92', 'POR PESO', 'K', 2.5)"));
    // The freight goes to precio2. An empty tariff leaves the 1 already there and shows no
    // description, and the blanks around 92 do not hinder the search.
    struct {
        const char* tarifa;
        const char* precio2;
        bool etiqueta;
    } fletes[] = {{"91", "15", true}, {" 92 ", "7,5", true}, {"", "1", false}};
    for (const auto& k : fletes) {
        Banco c;
        c.c.escribe(QStringLiteral("M3"), QStringLiteral("1,5"));
        c.c.escribe(QStringLiteral("Kilos"), QStringLiteral("3"));
        // With a list price of 0 and no insurance or taxes the cost is the freight alone, which is
        // why the last check of the loop can compare the two boxes directly.
        c.c.escribe(QStringLiteral("precio1"), QStringLiteral("0"));
        c.c.escribe(QStringLiteral("precio2"), QStringLiteral("1"));
        c.c.escribe(QStringLiteral("Costo"), QStringLiteral("5"));
        c.e.mClaseListaProv = QStringLiteral("1");
        const ResultadoValidacion r = c.valida(QStringLiteral("IdTarifaFlete"), QString::fromLatin1(k.tarifa));
        EXPECT_FALSE(r.rechazado) << k.tarifa;
        EXPECT_EQ(c.c.texto(QStringLiteral("precio2")), QString::fromLatin1(k.precio2)) << k.tarifa;
        EXPECT_EQ(c.c.etiqueta(QStringLiteral("LblDescFlete")).isEmpty(), !k.etiqueta) << k.tarifa;
        // Cost = list 0 + freight + insurance + taxes, recomputed in every case.
        EXPECT_EQ(c.c.texto(QStringLiteral("Costo")),
                  ModGlobal::FmtMoneda(c.c.texto(QStringLiteral("precio2")), 2, 0)) << k.tarifa;
    }
    // A tariff its table lacks is refused naming the box (no description
    // beside it would tell), the freight left as it was.
    {
        Banco c;
        c.c.escribe(QStringLiteral("precio2"), QStringLiteral("1"));
        const ResultadoValidacion r = c.valida(QStringLiteral("IdTarifaFlete"), QStringLiteral("D'A"));
        EXPECT_TRUE(r.rechazado);
        EXPECT_EQ(r.mensaje, QStringLiteral("No existe la tarifa de flete \"D'A\": ingrese un código de la tabla de "
                                            "tarifas de flete o elíjala con F5."));
        EXPECT_EQ(c.c.texto(QStringLiteral("precio2")), QStringLiteral("1"));
    }
}

TEST_P(CodigoArticulo, CodigoDeProveedorYRubro)
{
    // The supplier's codes are stored in the same form as the item codes. A numeric one such as
    // "123" is therefore found only if the rule formats what was typed before searching.
    const auto codigo = [](const char* c) {
        return DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::fromLatin1(c), 25));
    };
    for (const auto& [id, prov, cod] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"X1", "PR0099", "ABC"}, {"X2", "PR0099", "123"}, {"X4", "PR0098", "ZZZ"}})
        ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CUENTAPROVEEDOR, CODIGOARTPROVEEDOR) "
                               "VALUES (%1, 'P', '%2', %3)")
                    .arg(codigo(id), QString::fromLatin1(prov), codigo(cod)));
    // A supplier's code may be used once per supplier. The item's own row is left out of the
    // search, or saving an unchanged item would be refused. An item without a code yet has no row
    // to leave out, so any match is a duplicate.
    struct {
        const char* propio;
        const char* proveedor;
        const char* valor;
        bool rechazado;
    } casos[] = {
        {"X1", "PR0099", "ABC", false},   // its own stored row
        {"X3", "PR0099", "ABC", true},
        {"", "PR0099", "ABC", true},      // a new item without code yet
        {"X3", "PR0099", "123", true},    // numeric codes in their stored form
        {"X3", "PR0099", "ZZZ", false},   // another supplier's code
        {"X3", "PR0099", "D'A", false},
    };
    for (const auto& k : casos) {
        Banco c;
        c.c.escribe(QStringLiteral("IdArticulo"), QString::fromLatin1(k.propio));
        c.c.escribe(QStringLiteral("cuentaproveedor"), QString::fromLatin1(k.proveedor));
        const ResultadoValidacion r = c.valida(QStringLiteral("CodigoArtProveedor"), QString::fromLatin1(k.valor));
        EXPECT_EQ(r.rechazado, k.rechazado) << k.propio << " " << k.valor;
        if (k.rechazado) {
            EXPECT_EQ(r.mensaje, QStringLiteral("El Codigo Ingresado para ese proveedor ya existe!!!"));
            // Unlike a refused account, a duplicate supplier code is removed from the box.
            EXPECT_TRUE(c.c.texto(QStringLiteral("CodigoArtProveedor")).isEmpty());
        }
    }

    // A database from before the scale flag gets it from its upgrade, and the
    // upgrade runs again on one that has it.
    ejecuta(QStringLiteral("DELETE FROM V_TA_RUBROS"));
    // Takes the column away to imitate the older table that the upgrade expects. The table was
    // emptied just before, so no rows have to survive the change.
    ejecuta(QStringLiteral("ALTER TABLE V_TA_RUBROS DROP COLUMN pesable"));
    const QString mejora = Esquema::script(QStringLiteral("upgrades/004.sql"));
    // An empty script would run without complaint and leave the column missing, and the failure
    // would only show in the inserts below.
    ASSERT_FALSE(mejora.isEmpty());
    ejecuta(mejora);
    ejecuta(mejora);
    ejecuta(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion, pesable) VALUES ('   5', 'FIAMBRES', 1)"));
    // Inserted without the flag, so this category must behave as not sold by weight: the second
    // row below expects the box to go from 1 to 0.
    ejecuta(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('   1', 'ALMACEN')"));
    // A new item takes the scale flag from its category, on or off. An item being modified keeps
    // its own, and an unknown category changes nothing and is not refused by this rule.
    struct {
        bool alta;
        const char* rubro;
        int antes;
        int despues;
    } rubros[] = {{true, "5", 0, 1}, {true, "1", 1, 0}, {false, "5", 0, 0}, {true, "D'A", 1, 1}};
    for (const auto& k : rubros) {
        Banco c;
        c.e.mAlta = k.alta;
        c.c.escribeCheck(QStringLiteral("Pesable"), k.antes);
        EXPECT_FALSE(c.valida(QStringLiteral("IdRubro"), QString::fromLatin1(k.rubro)).rechazado) << k.rubro;
        EXPECT_EQ(c.c.valorCheck(QStringLiteral("pesable")), k.despues) << k.rubro << " " << k.alta;
    }
}

// ---- barcodes, units, mark-up and policy

ControlValidado editor(const char* nombre, const QString& campo, const QString& texto)
{
    // The counterpart of caja() for the cell editors, whose control name selects the rules. It
    // neither writes to the map nor carries a tag, so no relation step follows.
    return {QString::fromLatin1(nombre), campo, {}, texto, nullptr};
}

TEST_P(CodigoArticulo, CodigosDeBarras)
{
    const auto codigo = [](const char* c) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::fromLatin1(c), 25)); };
    // Another item holds the barcode as its DUN-14 (in the stored form).
    ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRADUN) VALUES (%1, 'CAJA X 12', %2)")
                .arg(codigo("CAJA12"), codigo("7790001000026")));
    // The check-digit setting is global and the table switches it row by row. The old value goes
    // back after the loop.
    const bool antes = ModGlobal::gValidaCodigoBarra;
    // The checks differ in what turns them on. Check digit and length follow the setting: for
    // 779000100001 the weighted sum is 17 + 3 x 8 = 41, so the last digit must be 9 and not 8.
    // Equal codes in two boxes of the form are refused with the setting off too, ignoring case.
    // The search among other items runs only while saving and also covers their DUN-14. An item
    // sold by weight skips all of this.
    struct {
        const char* caso;
        bool valida, grabando, pesable;
        const char* campo;
        const char* texto;
        const char* mensaje;
    } casos[] = {
        {"a valid EAN-13", true, false, false, "CodigoBarra", "7790001000019", ""},
        // The message names the box it is about.
        {"a wrong check digit", true, false, false, "CodigoBarra", "7790001000018",
         "El Codigo de barra ingresado en \"Cod. Barras EAN 13\" no es valido."},
        {"a DUN-14 with a wrong check digit", true, true, false, "CodigoBarraDun", "17790001000015",
         "El Codigo de barra ingresado en \"DUN14\" no es valido."},
        {"a wrong check digit, validation off", false, false, false, "CodigoBarra", "7790001000018", ""},
        {"12 digits", true, false, false, "CodigoBarra2", "779000100001",
         "El Codigo de barra ingresado en \"Código de barra adicional 2\" no es valido."},
        {"12 digits, validation off", false, false, false, "CodigoBarra2", "779000100001", ""},
        {"the same text in another box, other case", false, false, false, "CodigoBarra3", "abc1",
         "No puede haber dos Codigo de barra iguales."},
        {"the box itself is never compared", false, false, false, "CodigoBarra1", "ABC1", ""},
        {"another item's DUN-14 while editing", true, false, false, "CodigoBarra", "7790001000026", ""},
        {"another item's DUN-14 while saving", true, true, false, "CodigoBarra", "7790001000026",
         "El Codigo de barras se repite en el artículo CAJA12 - CAJA X 12"},
        {"the scale box skips every check", true, true, true, "CodigoBarra4", "ABC1", ""},
    };
    for (const auto& k : casos) {
        Banco c;
        ModGlobal::gValidaCodigoBarra = k.valida;
        c.e.mGrabando = k.grabando;
        // The item's own code, which belongs to another row than the one holding 7790001000026.
        // The message must name that other item.
        c.c.escribe(QStringLiteral("IDARTICULO"), QStringLiteral("000123"));
        c.c.escribe(QStringLiteral("CodigoBarra1"), QStringLiteral("ABC1"));
        c.c.escribeCheck(QStringLiteral("Pesable"), k.pesable ? 1 : 0);
        const ResultadoValidacion r = c.valida(QString::fromLatin1(k.campo), QString::fromLatin1(k.texto));
        EXPECT_EQ(r.mensaje.toStdString(), k.mensaje) << k.caso;
        EXPECT_EQ(r.rechazado, *k.mensaje != 0) << k.caso;
    }
    ModGlobal::gValidaCodigoBarra = antes;

    // An accepted main barcode goes beside the picture; only a panel
    // without a picture starts the download.  An empty one touches nothing.
    for (const bool imagen : {false, true}) {
        Banco c;
        c.v.imagen = imagen;
        c.c.escribeControl(QStringLiteral("txtCodigoBarra"), QStringLiteral("viejo"));
        c.valida(QStringLiteral("CodigoBarra"), QString());
        EXPECT_EQ(c.c.textoControl(QStringLiteral("txtCodigoBarra")), "viejo");
        c.valida(QStringLiteral("CodigoBarra"), QStringLiteral("X1"));
        EXPECT_EQ(c.c.textoControl(QStringLiteral("txtCodigoBarra")), "X1");
        EXPECT_EQ(c.v.llamadas.count(QStringLiteral("descargaImagen")), imagen ? 0 : 1);
    }
}

TEST_F(Validacion, UnidadesYCoeficientes)
{
    {
        Banco b;
        EXPECT_EQ(b.valida(QStringLiteral("IdUnidad"), QStringLiteral(" ")).mensaje, "Debe Informar la Unidad!!!");
        EXPECT_FALSE(b.valida(QStringLiteral("IdUnidad"), QStringLiteral("UN")).rechazado);
        EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("Enfocar IdUnidad")));
    }
    // A coefficient follows from equal units, compared without case or outer blanks. A purchase
    // unit equal to the item's gives 1. A stock unit equal to the purchase unit takes the purchase
    // coefficient, and a transport unit equal to the stock unit takes that of the stock. The order
    // matters, as each step uses the result of the one before: with purchase 2 and both stock and
    // purchase in CJ, the stock becomes 2 even if 9 was typed.
    struct {
        const char* caso;
        const char *compra, *stock, *transporte;   // units; the item's is "UN"
        const char* campo;
        const char* valor;
        const char *cpra, *stk, *tte;              // coefficients afterwards
    } casos[] = {
        {"purchase unit equal to the item's", "un ", "CJ", "PL", "CoefCpra", "5", "1", "3", "4"},
        {"stock unit equal to the purchase unit", "CJ", "cj", "PL", "UD_STOCK", "CJ", "2", "2", "4"},
        {"stock typed by hand is overwritten", "CJ", "CJ", "PL", "CoefStk", "9", "2", "2", "4"},
        {"all three equal to the item's", "UN", "UN", "UN", "UD_TTE", "UN", "1", "1", "1"},
        {"transport equal to stock", "CJ", "PL", "PL", "CoefTTe", "", "2", "3", "3"},
        {"an empty coefficient still runs the step", "UN", "PL", "BX", "CoefTTe", "", "1", "3", ""},
        {"0 and negatives are numbers", "CJ", "PL", "BX", "CoefCpra", "-2", "-2", "3", "4"},
    };
    for (const auto& k : casos) {
        Banco b;
        b.c.escribe(QStringLiteral("IdUnidad"), QStringLiteral("UN"));
        b.c.escribe(QStringLiteral("UD_CPRA"), QString::fromLatin1(k.compra));
        b.c.escribe(QStringLiteral("UD_STOCK"), QString::fromLatin1(k.stock));
        b.c.escribe(QStringLiteral("UD_TTE"), QString::fromLatin1(k.transporte));
        // Three different values, so the result shows which coefficient was copied. The barcode
        // coefficient takes no part in the chain and has to keep its 7.
        b.c.escribe(QStringLiteral("CoefCpra"), QStringLiteral("2"));
        b.c.escribe(QStringLiteral("CoefStk"), QStringLiteral("3"));
        b.c.escribe(QStringLiteral("CoefTTe"), QStringLiteral("4"));
        b.c.escribe(QStringLiteral("CoefEAN1"), QStringLiteral("7"));
        // The typed value replaces one of the units or coefficients set above, and the step then
        // runs over all three. This is why an empty CoefTTe still turns CoefCpra into 1 in the row
        // where the purchase unit is UN.
        EXPECT_FALSE(b.valida(QString::fromLatin1(k.campo), QString::fromLatin1(k.valor)).rechazado) << k.caso;
        EXPECT_EQ(b.c.texto(QStringLiteral("CoefCpra")), k.cpra) << k.caso;
        EXPECT_EQ(b.c.texto(QStringLiteral("CoefStk")), k.stk) << k.caso;
        EXPECT_EQ(b.c.texto(QStringLiteral("CoefTTe")), k.tte) << k.caso;
        EXPECT_EQ(b.c.texto(QStringLiteral("CoefEAN1")), "7") << k.caso;
    }
    // A coefficient that is no number runs no step.
    for (const char* campo : {"CoefCpra", "CoefEAN2"}) {
        Banco b;
        // Equal units would copy the purchase coefficient to the stock if the step ran, so the 3
        // left in CoefStk shows that the refusal came first.
        b.c.escribe(QStringLiteral("UD_STOCK"), QStringLiteral("CJ"));
        b.c.escribe(QStringLiteral("UD_CPRA"), QStringLiteral("CJ"));
        b.c.escribe(QStringLiteral("CoefStk"), QStringLiteral("3"));
        const ResultadoValidacion r = b.valida(QString::fromLatin1(campo), QStringLiteral("2x"));
        EXPECT_EQ(r.mensaje, "Debe ingresar un valor numérico!!!") << campo;
        EXPECT_EQ(b.c.texto(QStringLiteral("CoefStk")), "3") << campo;
    }
}

TEST_F(Validacion, MargenOcultoYPolitica)
{
    // The price of the sale class is built from the cost: 100 plus 30 % = 130, written to PRECIO2
    // because the class is "2". The 55 marks a price left alone. A cost of 0 has to be excluded
    // explicitly, since the formula would give 0 and erase the price.
    struct {
        const char* caso;
        const char *clase, *costo, *utilidad;
        bool grabando;
        const char* precio;
    } casos[] = {
        {"cost 100 and 30 %", "2", "100", "30", false, "130"},
        {"no mark-up gives the cost", "2", "100", "0", false, "100"},
        {"no sale class", "", "100", "30", false, "55"},
        {"while saving nothing is written", "2", "100", "30", true, "55"},
        {"a cost of 0 never wipes the price", "2", "0", "30", false, "55"},
    };
    for (const auto& k : casos) {
        Banco b;
        b.e.mClaseVenta = QString::fromLatin1(k.clase);
        b.e.mGrabando = k.grabando;
        b.c.escribe(QStringLiteral("COSTO"), QString::fromLatin1(k.costo));
        b.c.escribe(QStringLiteral("PRECIO2"), QStringLiteral("55"));
        EXPECT_FALSE(b.valida(QStringLiteral("UTILIDAD"), QString::fromLatin1(k.utilidad)).rechazado) << k.caso;
        EXPECT_EQ(b.c.texto(QStringLiteral("PRECIO2")), k.precio) << k.caso;
    }
    {
        // A mark-up that is no number is refused in words; the price stays.
        Banco b;
        b.e.mClaseVenta = QStringLiteral("2");
        b.c.escribe(QStringLiteral("COSTO"), QStringLiteral("100"));
        b.c.escribe(QStringLiteral("PRECIO2"), QStringLiteral("55"));
        const ResultadoValidacion r = b.valida(QStringLiteral("UTILIDAD"), QStringLiteral("x"));
        EXPECT_TRUE(r.rechazado);
        EXPECT_EQ(r.mensaje, QStringLiteral("Debe ingresar un valor numérico."));
        EXPECT_EQ(b.c.texto(QStringLiteral("PRECIO2")), QStringLiteral("55"));
    }

    Banco b;
    // The last accepted policy. The unknown code 9 must not replace it, while an accepted one
    // does, and so does an empty text, which is how a policy is removed from the item.
    b.e.mPoliticaAnterior = QStringLiteral("3");
    b.c.escribe(QStringLiteral("COSTO"), QStringLiteral("100"));
    const ResultadoValidacion r = b.valida(QStringLiteral("PoliticaPrecios"), QStringLiteral("9"));
    EXPECT_EQ(r.mensaje, "La Politica informada no existe");
    EXPECT_EQ(b.e.mPoliticaAnterior, "3");
    // An existing policy recomputes the prices (25 % on class 1).
    b.c.escribe(QStringLiteral("PRECIO1"), QStringLiteral("100"));
    EXPECT_FALSE(b.valida(QStringLiteral("PoliticaPrecios"), QStringLiteral("1")).rechazado);
    EXPECT_EQ(b.e.mPoliticaAnterior, "1");
    EXPECT_FALSE(b.valida(QStringLiteral("PoliticaPrecios"), QString()).rechazado);
    EXPECT_EQ(b.e.mPoliticaAnterior, "");
}

// ---- the tasks and supplies grids

TEST_P(CodigoArticulo, GrillaDeTareas)
{
    // The value is per hour. The table below takes its costs from this 100.
    ejecuta(QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('   1', 'ARMADO', 100)"));
    ejecuta(QStringLiteral("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('   5', 'SIN VALOR', NULL)"));
    // The columns as used here: 0 the task's code, 1 its description, 2 the minutes, 3 the seconds
    // and 4 the cost.
    GrillaMemoria& g = b.c.agregaGrilla(QStringLiteral("MSFlexGrid4"), 2, 5);
    g.setRow(1);
    // Clears the log before validating, so a check after the call sees only what that one edit
    // asked of the window.
    const auto tarea = [&](const char* campo, const QString& texto) {
        b.v.llamadas.clear();
        return b.val.CampoValida(editor("txtEdit3", QString::fromLatin1(campo), texto));
    };
    // The code: required, looked up (quoted), its description written.
    EXPECT_EQ(tarea("TAREA_IDArticulo", QString()).mensaje, " Debe informar el Codigo!");
    EXPECT_EQ(tarea("TAREA_IDArticulo", QStringLiteral("9")).mensaje, "Codigo Inexistente! ");
    EXPECT_EQ(tarea("TAREA_IDArticulo", QStringLiteral("D'A")).mensaje, "Codigo Inexistente! ");
    EXPECT_FALSE(tarea("TAREA_IDArticulo", QStringLiteral("1")).rechazado);
    EXPECT_EQ(g.TextMatrix(1, 1), "ARMADO");
    // The validation writes the description but not the code, which this puts in its cell. The
    // cost rules below look the task up by this cell.
    g.setTextMatrix(1, 0, QStringLiteral("1"));

    // The rows build on each other, since they share one grid row: 90 minutes are 1,5 hours and
    // cost 150,00. With 30 seconds it is 90,5 / 60 x 100 = 150,83, and with 60 seconds 151,67.
    // Both 0 and 60 are allowed. The refused entries after that must leave the cost at 151,67.
    struct {
        const char* campo;
        const char* texto;
        const char* mensaje;
        const char* costo;   // column 4 afterwards
    } casos[] = {
        {"TAREA_MINUTOS", "90", "", "150,00"},
        {"TAREA_SEGUNDOS", "30", "", "150,83"},   // 1.5083 hours at 100
        {"TAREA_SEGUNDOS", "0", "", "150,00"},
        {"TAREA_SEGUNDOS", "60", "", "151,67"},
        {"TAREA_SEGUNDOS", "61", "Debe ingresar un valor entre 0 y 60 !!!", "151,67"},
        {"TAREA_SEGUNDOS", "-1", "Debe ingresar un valor entre 0 y 60 !!!", "151,67"},
        {"TAREA_SEGUNDOS", "abc", "Debe ingresar un valor entre 0 y 60 !!!", "151,67"},
        {"TAREA_MINUTOS", "abc", "Debe ingresar un valor numérico!!!", "151,67"},
    };
    for (const auto& k : casos) {
        const ResultadoValidacion r = tarea(k.campo, QString::fromLatin1(k.texto));
        EXPECT_EQ(r.mensaje.toStdString(), k.mensaje) << k.campo << " " << k.texto;
        EXPECT_EQ(g.TextMatrix(1, 4), k.costo) << k.campo << " " << k.texto;
        // Nothing of a refused value is written.
        EXPECT_EQ(b.v.llamadas.contains(QStringLiteral("CalculaCostoConInsumos 0")), *k.mensaje == 0) << k.texto;
    }
    // The rule itself stores accepted minutes and seconds in the grid. The 61, -1 and "abc"
    // refused later have not replaced them.
    EXPECT_EQ(g.TextMatrix(1, 2), "90");
    EXPECT_EQ(g.TextMatrix(1, 3), "60");

    // A task the catalogue lacks keeps its cost; the total is refreshed.
    g.setTextMatrix(1, 0, QStringLiteral("7"));
    EXPECT_FALSE(tarea("TAREA_MINUTOS", QStringLiteral("10")).rechazado);
    EXPECT_EQ(g.TextMatrix(1, 4), "151,67");
    EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("CalculaCostoConInsumos 0")));
    // While saving the code is checked but its description is not written.
    b.e.mGrabando = true;
    g.setTextMatrix(1, 1, QStringLiteral("a mano"));
    EXPECT_FALSE(tarea("TAREA_IDArticulo", QStringLiteral("1")).rechazado);
    EXPECT_EQ(g.TextMatrix(1, 1), "a mano");
}

TEST_P(CodigoArticulo, GrillaDeInsumos)
{
    const auto codigo = [](const char* c) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::fromLatin1(c), 25)); };
    // Units are checked against their own table, so DOC must exist there for the later refusal to
    // be about the missing equivalence and not about an unknown unit.
    for (const char* u : {"UN", "DOC", "KG"})
        ejecuta(QStringLiteral("INSERT INTO V_TA_UNIDAD (IdUnidad, Descripcion) VALUES ('%1', '%1')").arg(QString::fromLatin1(u)));
    // Two supplies with the same cost of 10 per UN. They differ in the currency of that cost,
    // which only the part with several currencies uses.
    ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, Moneda) VALUES (%1, 'HUEVO', 'UN', 10, '   1')")
                .arg(codigo("HUEVO")));
    ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO, Moneda) VALUES (%1, 'VINO', 'UN', 10, '   2')")
                .arg(codigo("VINO")));
    // The item whose supplies are listed. It cannot be one of its own supplies.
    b.c.escribe(QStringLiteral("IDARTICULO"), QStringLiteral("000123"));
    GrillaMemoria& g = b.c.agregaGrilla(QStringLiteral("MSFlexGrid2"), 3, 5);
    // Plays the grid's editor: selects the row, validates and, if accepted, puts the text into its
    // cell, 0 for the code and 3 for the quantity. The unit is left out because its rule writes
    // the cell itself, even when it then refuses for want of an equivalence.
    const auto insumo = [&](int fila, const char* campo, const QString& texto) {
        b.v.llamadas.clear();
        g.setRow(fila);
        const ResultadoValidacion r = b.val.CampoValida(editor("TxtEdit2", QString::fromLatin1(campo), texto));
        if (!r.rechazado && QString::fromLatin1(campo) != QStringLiteral("INSUMO_IDUnidad"))
            g.setTextMatrix(fila, QString::fromLatin1(campo) == QStringLiteral("INSUMO_IDArticulo") ? 0 : 3, texto);
        return r;
    };

    // The code: the item's own (any case) and unknown codes refused, a
    // supply fills the row with its stored cost, a repeat is refused after
    // the row was filled.
    EXPECT_EQ(insumo(1, "INSUMO_IDArticulo", QStringLiteral("000123")).mensaje,
              "El codigo de Insumo no puede ser el mismo que lo contiene! ");
    EXPECT_EQ(insumo(1, "INSUMO_IDArticulo", QStringLiteral("NADA")).mensaje, "Codigo Inexistente! ");
    EXPECT_FALSE(insumo(1, "INSUMO_IDArticulo", QStringLiteral("huevo")).rechazado);
    EXPECT_EQ(g.TextMatrix(1, 1), "HUEVO");
    EXPECT_EQ(g.TextMatrix(1, 2).trimmed(), "UN");
    // (in the decimals of the grid's other amounts)
    EXPECT_EQ(g.TextMatrix(1, 4), "10,00");
    // Row 1 holds "huevo" as it was typed, so the repeat is detected without regard to case. The
    // description is already in row 2 when the refusal comes, which is why the next check finds it
    // there.
    EXPECT_EQ(insumo(2, "INSUMO_IDArticulo", QStringLiteral("HUEVO")).mensaje, "El insumo ya ha sido informado!");
    EXPECT_EQ(g.TextMatrix(2, 1), "HUEVO");
    // An empty code is accepted and clears the row. That is the way to remove a supply.
    EXPECT_FALSE(insumo(2, "INSUMO_IDArticulo", QString()).rechazado);
    EXPECT_EQ(g.TextMatrix(2, 1), "");
    // A quantity on a row without a code is not checked.
    EXPECT_FALSE(insumo(2, "INSUMO_Cantidad", QStringLiteral("zz")).rechazado);

    // Quantities and units: 6 DOC of a supply of cost 10 per UN.
    EXPECT_EQ(insumo(1, "INSUMO_Cantidad", QString()).mensaje, " Debe informar la Cantidad!");
    EXPECT_EQ(insumo(1, "INSUMO_Cantidad", QStringLiteral("seis")).mensaje, " Campo Cantidad: Ingrese un dato numerico!");
    // The cost of the row is the quantity by the unit cost, 6 x 10 = 60,00, and a change of
    // quantity makes the window add up the supplies again.
    EXPECT_FALSE(insumo(1, "INSUMO_Cantidad", QStringLiteral("6")).rechazado);
    EXPECT_EQ(g.TextMatrix(1, 4), "60,00");
    EXPECT_TRUE(b.v.llamadas.contains(QStringLiteral("CalculaCostoConInsumos 1")));
    EXPECT_EQ(insumo(1, "INSUMO_IDUnidad", QString()).mensaje, " Debe informar el Codigo!");
    EXPECT_EQ(insumo(1, "INSUMO_IDUnidad", QStringLiteral("ZZ")).mensaje, "Codigo de Unidad Inexistente! ");
    EXPECT_EQ(insumo(1, "INSUMO_IDUnidad", QStringLiteral("DOC")).mensaje, "No tiene equivalencia informada");
    // Although the unit was refused it is already in its cell, while the cost still belongs to the
    // former unit. The next two equivalence checks rely on DOC being the unit of this row.
    EXPECT_EQ(g.TextMatrix(1, 2), "DOC");
    EXPECT_EQ(g.TextMatrix(1, 4), "60,00");
    // One UN is 12 DOC: 10 / 12 = 0,8333 a dozenth, times 6.
    ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES (%1, 'UN', 'DOC', 12)")
                .arg(codigo("HUEVO")));
    EXPECT_FALSE(insumo(1, "INSUMO_IDUnidad", QStringLiteral("DOC")).rechazado);
    EXPECT_EQ(g.TextMatrix(1, 4), "5,00");
    // The row the other way round: one DOC is 12 UN.
    ejecuta(QStringLiteral("DELETE FROM S_TA_EQUIV"));
    ejecuta(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES (%1, 'DOC', 'UN', 12)")
                .arg(codigo("HUEVO")));
    // Only the quantity is entered again and the unit is still DOC. Read in this direction the
    // coefficient multiplies: 10 x 12 = 120 a dozen, by 6 gives 720,00.
    EXPECT_FALSE(insumo(1, "INSUMO_Cantidad", QStringLiteral("6")).rechazado);
    EXPECT_EQ(g.TextMatrix(1, 4), "720,00");

    // A supply priced in currency 2 with several currencies in use: its
    // cost in the currency the window shows (by its code).
    ejecuta(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2) VALUES ('2020-01-01T00:00:00', 1, 1000)"));
    // A global setting, kept here and put back after the loop, so the rest of this test and the
    // following ones run with their usual value.
    const bool multiples = ModGlobal::gUsaMultilesMonedas;
    ModGlobal::gUsaMultilesMonedas = true;
    EXPECT_FALSE(insumo(2, "INSUMO_IDArticulo", QStringLiteral("VINO")).rechazado);
    // The quantity is validated twice with the same text and only the currency of the window
    // changes. Two units at 10 are 20,00 in currency 2, and 2 x 10 x 1000 = 20000,00 in currency 1
    // at the rate inserted above.
    for (const auto& [moneda, costo] : {std::pair{"1", "20000,00"}, std::pair{"2", "20,00"}}) {
        b.v.moneda = QString::fromLatin1(moneda);
        EXPECT_FALSE(insumo(2, "INSUMO_Cantidad", QStringLiteral("2")).rechazado);
        EXPECT_EQ(g.TextMatrix(2, 4), costo) << moneda;
    }
    ModGlobal::gUsaMultilesMonedas = multiples;

    // By percentage: sums against 100, no row cost.
    b.c.escribeCheck(QStringLiteral("InsumosPorPorcentaje"), 1);
    // Row 1 contributes 60 to the sum, so the quantity typed in row 2 decides the total: 40 makes
    // exactly 100.
    g.setTextMatrix(1, 3, QStringLiteral("60"));
    // A sum above 100 is refused at once, as 60 + 50 = 110 can only be an error. A sum below it,
    // 60 + 30 = 90, is allowed while the operator is still adding rows and refused only when
    // saving.
    struct {
        const char* texto;
        bool grabando;
        const char* mensaje;
    } porcentajes[] = {
        {"40", false, ""},
        {"40", true, ""},
        {"50", false, " La Suma de los porcentajes es Mayor a 100 %"},
        {"30", false, ""},
        {"30", true, " La Suma de los porcentajes es Menor a 100 %"},
    };
    for (const auto& k : porcentajes) {
        b.e.mGrabando = k.grabando;
        // A text no calculation would write. It has to survive the call, since a share in percent
        // has no cost of its own in the row.
        g.setTextMatrix(2, 4, QStringLiteral("-"));
        EXPECT_EQ(insumo(2, "INSUMO_Cantidad", QString::fromLatin1(k.texto)).mensaje.toStdString(), k.mensaje)
            << k.texto << " " << k.grabando;
        EXPECT_EQ(g.TextMatrix(2, 4), "-") << k.texto;
    }
}

// Runs the tests of this class once per engine. The lambda gives the readable suffix of the test
// names, which must be unique within the suite. It calls anything other than SQLite PostgreSQL, so
// a third engine in the list needs a name of its own here.
INSTANTIATE_TEST_SUITE_P(Motores, CodigoArticulo, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
