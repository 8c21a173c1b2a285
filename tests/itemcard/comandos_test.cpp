// The item card's command bar and pre-save check under the card's profile,
// against a recording card and confirmation: the deletion and abandon
// questions, the save with its cost confirmations (quotations before the
// save, composites after), the conditional prices and the supplies'
// percentages.
#include <gtest/gtest.h>

#include "item/comandosarticulo.h"
#include "item/estadoarticulo.h"
#include "item/verificaciongrabacion.h"
#include "platform/flexgrid.h"
#include "testsupport.h"

// GoogleTest finds this overload through QString's own namespace, the global one, so it has to
// stay outside the unnamed namespace below; it makes a failed comparison print readable text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

// The card as the commands see it: every call is logged; the check and
// the save pass unless told otherwise.
struct Tarjeta final : VentanaComandos {
    EstadoArticulo estadoTarjeta;
    QStringList log;
    // The text of the Costo box. SetUp stores an original cost of 10, so "10,0000" counts as
    // unchanged and "12" as a change.
    QString costoTexto = QStringLiteral("10");
    bool datosOk = true, saveFalla = false;

    Tarjeta() { estadoTarjeta.mPerfil = &PerfilArticulo::Ficha(); }
    EstadoArticulo& estado() override { return estadoTarjeta; }
    void Inicializa() override { log << QStringLiteral("Inicializa"); }
    bool DatosValidos() override
    {
        log << QStringLiteral("DatosValidos");
        // Written on both outcomes, so a passing check also clears an error left by an earlier
        // command.
        estadoTarjeta.mError = !datosOk;
        return datosOk;
    }
    void GrabarArticulo() override
    {
        log << QStringLiteral("GrabarArticulo");
        // The save returns nothing; mError is the only way its failure reaches the command.
        estadoTarjeta.mError = saveFalla;
    }
    void FormUnload() override { log << QStringLiteral("FormUnload"); }
    void CmdBaseMaestra() override { log << QStringLiteral("CargaRapida"); }
    void ConsultaCampo() override { log << QStringLiteral("ConsultaCampo"); }
    void CmdTalles() override {}
    // Every field but Costo answers with the item code, which is how COMBO-ASADO gets into the
    // confirmation's title and the report.
    QString textoCampo(const QString& dataField) const override
    {
        return dataField.compare(QLatin1String("Costo"), Qt::CaseInsensitive) == 0 ? costoTexto
                                                                                   : QStringLiteral("COMBO-ASADO");
    }
    void escribeCodigo(const QString& c) override { log << QStringLiteral("codigo ") + c; }
    void seleccionaCodigo() override { log << QStringLiteral("foco codigo"); }
    void muestraPrimeraPestana() override { log << QStringLiteral("pestana 0"); }
};

// A confirmation window that lists rows when told to; its refusal is the
// operator's "Grabación Cancelada".
struct Confirmacion final : ConfirmacionCosto {
    // A reference to the card's own log, so confirmations and card calls fall into one sequence
    // and their relative order can be checked.
    QStringList& log;
    bool hay, rechaza;
    Confirmacion(QStringList& l, bool h, bool r) : log(l), hay(h), rechaza(r) {}
    // The flag picks the list asked for: false for the quotations, true for the composites. The
    // result tells whether there are rows to show.
    bool prepara(bool insumos, const QString& codigo, const QString& titulo, const QString& moneda,
                 const QString&) override
    {
        log << QStringLiteral("confirma %1 %2 %3").arg(insumos ? "compuestos" : "cotizaciones", codigo, moneda);
        EXPECT_EQ(titulo, "El cambio en el Costo del Articulo COMBO-ASADO afecta el costo de los siguientes articulos:");
        return hay;
    }
    void muestra() override {}
    bool cancelado() const override { return rechaza; }
};

class ComandosFicha : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        // With this locale the comma is the decimal sign, so "10,0000" reads as ten.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        t.estadoTarjeta.mCostoOriginal = Currency(10);
        t.estadoTarjeta.mMonedaOriginal = QStringLiteral("1");
        // The lambda reads hayDatos and rechaza when a confirmation is created, so a test can
        // change them between commands. It holds the fixture's address, which is why TearDown must
        // put the former factory back.
        fabricaConfirmacionCosto() = [this] { return std::make_unique<Confirmacion>(t.log, hayDatos, rechaza); };
    }
    void TearDown() override
    {
        fabricaConfirmacionCosto() = fabrica_;
        // The first test leaves a lambda here that refers to one of its local variables; it must
        // not outlive the test.
        imprimeReporteArticulo() = reporte_;
        testsupport::op().clear();
    }
    // Member initialisers run before SetUp, so these two fields hold the real hooks, not the
    // replacements.
    FabricaConfirmacion fabrica_ = fabricaConfirmacionCosto();
    ImprimeArticulo reporte_ = imprimeReporteArticulo();
    Tarjeta t;
    bool hayDatos = true, rechaza = false;
    // Declared after the card it refers to, so the card is built first and destroyed last.
    ComandosArticulo c{t};
};

TEST_F(ComandosFicha, QuestionsAnsweredNoChangeNothing)
{
    auto& op = testsupport::op();
    // The answer is queued beforehand because the question is asked and resolved inside ejecuta.
    op.pushAnswer(Msg::No);
    c.ejecuta(QStringLiteral("borrar"));
    op.pushAnswer(Msg::No);
    c.ejecuta(QStringLiteral("Cancelar"));
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].text, "Confirma la baja de este registro?");
    EXPECT_EQ(op.prompts()[0].title, "Atención!");
    // The second button of a Yes/No box is No, so a careless Enter deletes nothing.
    EXPECT_EQ(op.prompts()[0].style, int(Msg::YesNo) | int(Msg::Exclamation) | int(Msg::DefaultButton2));
    EXPECT_EQ(op.prompts()[1].text, "¿Realmente desea abandonar la carga de datos?");
    EXPECT_EQ(op.prompts()[1].title, "Aviso al Operador");
    EXPECT_EQ(op.prompts()[1].style, int(Msg::YesNo) | int(Msg::Question) | int(Msg::DefaultButton2));
    EXPECT_TRUE(t.log.isEmpty()) << t.log.join(", ").toStdString();
    EXPECT_FALSE(t.estadoTarjeta.pAceptar);
    EXPECT_FALSE(t.estadoTarjeta.pCancelar);

    // Yes abandons the entry: the card cleared, the code focused.
    op.pushAnswer(Msg::Yes);
    // Set by hand so that the check below proves the abandon resets it, and not that it was false
    // all along.
    t.estadoTarjeta.mGrabando = true;
    c.ejecuta(QStringLiteral("CANCELAR"));
    EXPECT_EQ(t.log, (QStringList{"Inicializa", "foco codigo"}));
    EXPECT_FALSE(t.estadoTarjeta.mGrabando);

    // The item report gets the card's code.
    QString impreso;
    imprimeReporteArticulo() = [&](const QString& codigo) { impreso = codigo; };
    c.ejecuta(QStringLiteral("reporte"));
    EXPECT_EQ(impreso, "COMBO-ASADO");
}

TEST_F(ComandosFicha, SaveConfirmsTheCostChange)
{
    struct Caso {
        const char* nombre;
        QString costo;
        bool borrador, rechaza, falla;
        QStringList log;
        bool aceptado;
    };
    // What follows an accepted save: the card cleared, the code focused, the first tab shown. A
    // refused or failed save ends with the tab alone, so the typed data stays.
    const QStringList limpia{"Inicializa", "foco codigo", "pestana 0"};
    const Caso casos[] = {
        {"same cost", QStringLiteral("10,0000"), false, false, false,
         QStringList{"DatosValidos", "GrabarArticulo"} + limpia, true},
        // in draft mode nothing is confirmed: the save is told once done,
        // when the quotations or composites use the item
        {"draft mode", QStringLiteral("12"), true, false, false,
         QStringList{"DatosValidos", "GrabarArticulo", "confirma cotizaciones COMBO-ASADO 1"} + limpia, true},
        {"same cost in draft mode", QStringLiteral("10,0000"), true, false, false,
         QStringList{"DatosValidos", "GrabarArticulo"} + limpia, true},
        {"changed cost", QStringLiteral("12"), false, false, false,
         QStringList{"DatosValidos", "confirma cotizaciones COMBO-ASADO 1", "GrabarArticulo",
                     "confirma compuestos COMBO-ASADO 1"}
             + limpia,
         true},
        {"quotations refused", QStringLiteral("12"), false, true, false,
         QStringList{"DatosValidos", "confirma cotizaciones COMBO-ASADO 1", "pestana 0"}, false},
        {"failing save", QStringLiteral("12"), false, false, true,
         QStringList{"DatosValidos", "confirma cotizaciones COMBO-ASADO 1", "GrabarArticulo", "pestana 0"}, false},
    };
    // One card serves all the rows, so each row resets what it depends on. The original cost stays
    // 10 throughout, since this card's Inicializa only logs.
    for (const Caso& k : casos) {
        t.log.clear();
        t.costoTexto = k.costo;
        t.estadoTarjeta.pBorrador = k.borrador;
        t.saveFalla = k.falla;
        rechaza = k.rechaza;
        testsupport::op().clear();
        c.ejecuta(QStringLiteral("Grabar"));
        EXPECT_EQ(t.log, k.log) << k.nombre << ": " << t.log.join(", ").toStdString();
        // The notice is expected only in draft mode with a changed cost. Comparing text is enough
        // here because the table writes the unchanged cost as exactly "10,0000".
        EXPECT_EQ(testsupport::op().messages(),
                  k.borrador && k.costo != QStringLiteral("10,0000")
                      ? std::vector<QString>{AvisoCostoEnBorrador(QStringLiteral("COMBO-ASADO"))}
                      : std::vector<QString>{})
            << k.nombre;
        // The refused row comes after accepted ones, so it also shows that an earlier true does
        // not linger.
        EXPECT_EQ(t.estadoTarjeta.pAceptar, k.aceptado) << k.nombre;
        EXPECT_FALSE(t.estadoTarjeta.mGrabando) << k.nombre;
    }
    // Invalid data: nothing is written, the first tab again.
    t.log.clear();
    // The last row left saveFalla set and the cost at 12; neither matters, as the command stops at
    // the check before any confirmation or save.
    t.datosOk = false;
    c.ejecuta(QStringLiteral("GRABAR"));
    EXPECT_EQ(t.log, (QStringList{"DatosValidos", "pestana 0"}));
}

TEST(VerificacionFicha, ConditionalPricesAndSuppliesPercentages)
{
    struct Caso {
        const char* mayor;
        const char* clase;
        const char* mayor1;
        const char* clase1;
        const char* porcentajes;   // column 3 of the supplies, "|"-separated; "" none
        bool cajaRechazada;
        QStringList mensajes;
        bool valido;
    };
    const QString sinClase1 = QStringLiteral(" La cantidad condicional 1  debe tener una clase de precios asociada");
    // The second quantity must be strictly greater, so 10 after 10 is refused. 60 and 39,99 add up
    // to 99,99 and fail, while 60 and 40 pass. In the last row the refused box does not silence
    // the later checks: its message comes first, then the missing class.
    const Caso casos[] = {
        {"", "", "", "", "", false, {}, true},
        {"10", "4", "10", "5", "", false, {" La cantidad condicional 1  debe ser mayor a la anterior"}, false},
        {"", "", "10", "", "", false, {sinClase1}, false},
        {"5", "", "", "", "", false, {" La cantidad condicional   debe tener una clase de precios asociada"}, false},
        {"5", "9", "", "", "", false, {}, true},
        {"", "", "", "", "60|39,99", false, {" La Suma de los porcentajes de Insumos es Menor a 100 %"}, false},
        {"", "", "", "", "60|40", false, {}, true},
        {"", "", "10", "", "", true, {"caja", sinClase1}, false},
    };
    for (const Caso& k : casos) {
        testsupport::op().clear();
        EstadoArticulo e;
        e.mPerfil = &PerfilArticulo::Ficha();
        FlexGrid insumos;
        // Skipping empty parts turns "" into no supplies at all instead of one blank percentage.
        const QStringList p = QString::fromUtf8(k.porcentajes).split(u'|', Qt::SkipEmptyParts);
        insumos.setCols(6);
        // Row 0 is the heading, so the supplies start at row 1.
        insumos.setRows(int(p.size()) + 1);
        for (int f = 0; f < p.size(); ++f)
            insumos.setTextMatrix(f + 1, 3, p[f]);
        QStringList validadas;
        VerificacionGrabacion::VentanaVerificacion v{e};
        v.campos = 3;
        // Stands in for the validation of one box: it rewrites mError at each call and, on
        // refusal, leaves a prompt, so "caja" shows up among the messages in its real order.
        v.validaCampo = [&](int i) {
            validadas << QString::number(i);
            e.mError = k.cajaRechazada && i == 1;
            if (e.mError)
                testsupport::op().msgBox(QStringLiteral("caja"), 0, QString());
        };
        v.insumos = &insumos;
        // Off for rows without percentages; their sum would otherwise be 0, below 100.
        v.insumosPorPorcentaje = !p.isEmpty();
        v.condicionales = {QString::fromUtf8(k.mayor), QString::fromUtf8(k.clase), QString::fromUtf8(k.mayor1),
                           QString::fromUtf8(k.clase1)};
        // Needed for "39,99"; this test has no fixture to set the locale.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        EXPECT_EQ(VerificacionGrabacion::DatosValidos(v), k.valido) << k.mayor << "/" << k.mayor1;
        QStringList mensajes;
        for (const auto& m : testsupport::op().prompts())
            mensajes << m.text;
        EXPECT_EQ(mensajes, k.mensajes) << k.mayor << "/" << k.mayor1 << "/" << k.porcentajes;
        // The pass stops at the refused box and no box is validated twice.
        EXPECT_EQ(validadas, k.cajaRechazada ? QStringList({"0", "1"}) : QStringList({"0", "1", "2"}));
        EXPECT_EQ(e.mError, !k.valido);
    }
}

}  // namespace
