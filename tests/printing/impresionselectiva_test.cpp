// Order vouchers printed once more per group of item families and business
// units, each on its own printer: the group conditions, and real runs whose
// printed PDFs show each group its own lines.

#include <gtest/gtest.h>

#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>

#include "../core/cfg_fixture.h"
#include "informes_util.h"
#include "platform/impresoras.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/generaauxiliar.h"
#include "printing/vouchers/imprimircomprobante.h"

using ModGlobal::ParametrosImpresion;

namespace {

// The aux text is cut at its first bar into item families and business units, both comma lists
// whose blank entries are dropped. Numeric codes are padded to width four, other codes stay as
// written: "1|UN1,7" asks for family '   1' and for unit 'UN1' or '   7'. A text with no bar gives
// no condition, so "1,2" prints nothing, and a second bar belongs to the unit, as '2|3' shows.
TEST(ImpresionSelectiva, CondicionDeCadaGrupo)
{
    const struct {
        const char* valorAux;
        const char* condicion;   // "" = the group prints nothing
    } casos[] = {
        {"1,2|", " ( idrubro='   1' or  idrubro='   2') "},
        {"|UN1", " ( unegocio='UN1') "},
        {"1|UN1,7", " ( idrubro='   1')  and ( unegocio='UN1' or  unegocio='   7') "},
        {"  , 3 ,, |  ", " ( idrubro='   3') "},
        {"|", ""},
        {" , | , ", ""},
        {"1,2", ""},
        {"", ""},
        // Codes from the configuration are values.
        {"O'X|", " ( idrubro='O''X') "},
        {"1|2|3", " ( idrubro='   1')  and ( unegocio='2|3') "},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ModGlobal::CondicionGrupoImpresion(QString::fromUtf8(c.valorAux)), QString::fromUtf8(c.condicion))
            << c.valorAux;
    // The item clause joins the existing selection with AND. Apostrophes are doubled, and the
    // leading blanks of "   7" stay because they are part of the code.
    EXPECT_EQ(ModGlobal::RestringeArticulos(QStringLiteral(" {V_MV_CPTE.TC} = 'NP'"),
                                            {QStringLiteral("A'1"), QStringLiteral("   7")}),
              QStringLiteral(" {V_MV_CPTE.TC} = 'NP' AND ( {AUX_MV_CPTE.IDARTICULO}='A''1'  OR  "
                             "{AUX_MV_CPTE.IDARTICULO}='   7' )"));
    // With no selection to extend, the clause stands alone, without a leading AND.
    EXPECT_EQ(ModGlobal::RestringeArticulos(QString(), {QStringLiteral("B")}),
              QStringLiteral("( {AUX_MV_CPTE.IDARTICULO}='B' )"));
}

// Four digits of branch, eight of number and a letter: imprime() cuts this text into 0001,
// 00000009 and A.
const QString kNumero = QStringLiteral("000100000009A");
// 23 blanks and "77". The bar's sheet shows this item only if the padding survives from the stored
// line to the item filter.
const QString kSoda = QStringLiteral("77").rightJustified(25, u' ');

// Prints one order voucher of three lines with two copies and four configured groups. SetUp()
// swaps the printer list and the printer factory for its own, so a print ends as a PDF in a
// temporary folder; imprime() runs the print and hojas() reads the sheets back in printing order.
class NotaDePedido : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Fixed so that number formats do not follow the locale of the machine running the test.
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("NPSELECTIVA"));
        for (const char* t : {"V_TA_CPTE", "TA_CONFIG_IMP_CPTE", "V_MV_CPTE_ELECTRONICOS", "TA_REPORTES",
                              "V_MV_CPTEINSUMOS", "AUX_MV_CPTE"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // Other voucher types in this table are left alone.
        sql(QStringLiteral("DELETE FROM V_MV_CPTE WHERE TC = 'NP'"));
        // Families are stored already padded to four, the form in which the group condition quotes
        // them.
        const struct {
            QString codigo;
            const char *descripcion, *rubro;
        } articulos[] = {{QStringLiteral("SEL-PAN"), "PAN CASERO", "   1"},
                         {QStringLiteral("SEL-VINO"), "VINO TINTO", "   2"},
                         {kSoda, "SODA SIFON", "   2"}};
        for (const auto& a : articulos) {
            sql(QStringLiteral("DELETE FROM V_TARMENO WHERE IDARTICULO = ") + DB_Dll::SQLValue(a.codigo));
            sql(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDRUBRO) VALUES (%1, '%2', '%3')")
                    .arg(DB_Dll::SQLValue(a.codigo), QLatin1String(a.descripcion), QLatin1String(a.rubro)));
            sql(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IdComprobante, IdComplemento, IdArticulo, Descripcion, "
                               "Cantidad, Importe, Total) VALUES ('NP', '%1', 0, %2, '%3', 1, 10, 10)")
                    .arg(kNumero, DB_Dll::SQLValue(a.codigo), QLatin1String(a.descripcion)));
        }
        // The amount is the sum of the three lines of 10. Unit UN1 satisfies group 2 and fails
        // group 3, which asks for UN9.
        sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Moneda, Importe, UNegocio) "
                           "VALUES ('NP', '%1', 0, '   1', 30, 'UN1')")
                .arg(kNumero));
        // A NULL user makes this the general setting, valid for a station without a row of its
        // own. The printer is written as device, bar, port.
        sql(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                           "DestinoDefault) VALUES ('NP', 'A', NULL, 'Caja|USB0', 2, 30, 'Impresora')"));
        // Groups, in key order: the kitchen's bread, the bar's drinks of
        // unit UN1, a unit this voucher is not of, and a group naming nothing.
        grupo("NPS_IMPRESION_1", "Cocina|USB1", "1|");
        // The blanks are deliberate: the expected device is "Barra", so the parts of the value
        // must be trimmed.
        grupo("NPS_IMPRESION_2", " Barra | USB2 ", " 2 |UN1");
        // "Otra" is not an installed printer. Since the tests expect no question about it, a group
        // without lines must be skipped without asking for its printer.
        grupo("NPS_IMPRESION_3", "Otra|USB3", "|UN9");
        grupo("NPS_IMPRESION_4", "Otra|USB3", "|");
        instaladas = {"Caja", "Cocina", "Barra"};
        // The list is built on each call, so a test can change instaladas after SetUp() and the
        // next print sees it.
        ModGlobal::impresorasDelEquipo() = [this] {
            std::vector<ImpresoraInstalada> v;
            for (const char* n : instaladas)
                v.push_back({QLatin1String(n), QString()});
            return v;
        };
        setFabricaImpresoras([this](const QString& dispositivo) {
            auto p = std::make_unique<QPrinter>(QPrinter::HighResolution);
            p->setOutputFormat(QPrinter::PdfFormat);
            // Files are numbered by the sheets recorded so far: 0.pdf, 1.pdf and so on. Clearing
            // impresos restarts the count and reuses the names, so read the sheets with hojas()
            // before clearing.
            const QString archivo = salida.filePath(QString::number(impresos.size()) + QStringLiteral(".pdf"));
            p->setOutputFileName(archivo);
            impresos.push_back({dispositivo, archivo});
            return p;
        });
        ModGlobal::liberaReportes();
    }
    void TearDown() override
    {
        // Both replacements hold a pointer to this fixture, so they must be gone before it is
        // destroyed.
        setFabricaImpresoras({});
        ModGlobal::impresorasDelEquipo() = ImpresorasInstaladas;
        ModGlobal::liberaReportes();
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    // The value names the printer as "device|port"; the aux text holds the "families|units" that
    // CondicionGrupoImpresion() turns into a condition.
    static void grupo(const char* clave, const char* valor, const char* aux)
    {
        cfgtest::fila(QLatin1String(clave), QLatin1String(valor), QStringLiteral("DATOS"), QLatin1String(aux));
    }
    // The voucher's print rows, then the printer, to the configured printer.
    void imprime()
    {
        ModGlobal::ParametrosFilasComprobante f;
        f.TC = QStringLiteral("NP");
        f.SucursalDesde = kNumero.left(4);
        f.NumeroDesde = kNumero.mid(4, 8);
        f.LetraDesde = kNumero.mid(12, 1);
        f.ComplementoDesde = QStringLiteral("0");
        f.FilasTitulo = 3;
        ModGlobal::GeneraAuxiliarComprobantes(f).Ejecuta();
        ParametrosImpresion p;
        p.TC = QStringLiteral("NP");
        p.IdComprobante = kNumero;
        p.IdComplemento = QStringLiteral("0");
        p.Reporte = p.TC;
        // -1 leaves the destination to the stored setting, here 'Impresora'. A destination of 0
        // would go to the screen whatever the setting says.
        p.CodigoDestino = -1;
        ModGlobal::ImprimirComprobante(p);
    }
    // Printer and what its page shows: the caption and the lines.
    QStringList hojas() const
    {
        QStringList out;
        for (const auto& [dispositivo, archivo] : impresos)
            out << dispositivo + u':' + resumen(informestest::textoPdf(archivo));
        return out;
    }
    // The marks are looked up in a fixed order, so the result tells which ones are on the page,
    // not where or how many times.
    static QString resumen(const QString& texto)
    {
        QStringList r;
        for (const char* s : {"ORIGINAL", "DUPLICADO", "PAN CASERO", "VINO TINTO", "SODA SIFON"})
            if (texto.contains(QLatin1String(s)))
                r << QLatin1String(s);
        return r.join(u',');
    }

    std::vector<const char*> instaladas;
    QTemporaryDir salida;
    std::vector<std::pair<QString, QString>> impresos;
};

// Two copies by three sheets: the whole voucher at the till, then the kitchen's and the bar's
// share, before the second copy starts. The groups carry the caption of the copy they follow.
TEST_P(NotaDePedido, CadaGrupoImprimeSusLineasTrasCadaCopia)
{
    imprime();
    const QString todo = QStringLiteral("PAN CASERO,VINO TINTO,SODA SIFON");
    EXPECT_EQ(hojas(), (QStringList{"Caja:ORIGINAL," + todo, "Cocina:ORIGINAL,PAN CASERO",
                                    "Barra:ORIGINAL,VINO TINTO,SODA SIFON", "Caja:DUPLICADO," + todo,
                                    "Cocina:DUPLICADO,PAN CASERO", "Barra:DUPLICADO,VINO TINTO,SODA SIFON"}));
    EXPECT_TRUE(testsupport::op().prompts().empty());
    // 30 is the value a completed run leaves here; a cancelled one leaves 0, as the next test
    // shows.
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 30);
}

TEST_P(NotaDePedido, ImpresoraDelGrupoQueFalta)
{
    instaladas = {"Caja", "Cocina"};
    auto& op = testsupport::op();
    // No: this run and the rest go to the screen, where the second copy (the
    // same form) is not shown again.
    op.pushAnswer(Msg::No);
    QString enPantalla;
    // Second answer in the queue, used by the viewer window. The PDF is read inside the handler,
    // while the request that names it is at hand.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r)
            enPantalla = resumen(informestest::textoPdf(r->fields.value(QStringLiteral("archivo")).toString()));
        return 1;
    });
    imprime();
    const QString todo = QStringLiteral("PAN CASERO,VINO TINTO,SODA SIFON");
    EXPECT_EQ(hojas(), (QStringList{"Caja:ORIGINAL," + todo, "Cocina:ORIGINAL,PAN CASERO"}));
    EXPECT_EQ(enPantalla, QStringLiteral("ORIGINAL,VINO TINTO,SODA SIFON"));
    // One question about the printer and one viewer window. It asserts because the lines below
    // index the list.
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("No se pudo imprimir el comprobante"));
    EXPECT_TRUE(op.prompts()[0].text.contains(QStringLiteral("disponible:\r\nBarra\r\n"))) << op.prompts()[0].text.toStdString();
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 30);

    // Cancel ends the whole print.
    impresos.clear();
    op.clear();
    ModGlobal::liberaReportes();
    op.pushAnswer(Msg::Cancel);
    imprime();
    // Sheets sent before the question stay printed; cancelling stops the bar's sheet and the whole
    // second copy.
    EXPECT_EQ(hojas(), (QStringList{"Caja:ORIGINAL," + todo, "Cocina:ORIGINAL,PAN CASERO"}));
    EXPECT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 0);
}

TEST_P(NotaDePedido, SinGruposOElectronicaSoloLasCopias)
{
    const QString todo = QStringLiteral("PAN CASERO,VINO TINTO,SODA SIFON");
    sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'NPS%'"));
    imprime();
    EXPECT_EQ(hojas(), (QStringList{"Caja:ORIGINAL," + todo, "Caja:DUPLICADO," + todo}));

    // An electronic order voucher: its own copies, no groups.
    grupo("NPS_IMPRESION_1", "Cocina|USB1", "1|");
    sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('NP', '%1')").arg(kNumero));
    impresos.clear();
    imprime();
    // The stored setting still asks for two copies, but an electronic voucher does not take its
    // count from there.
    ASSERT_EQ(impresos.size(), 1u);
    EXPECT_EQ(impresos[0].first, QStringLiteral("Caja"));

    // A group printer without its port is a failure of the run.
    sql(QStringLiteral("DELETE FROM V_MV_CPTE_ELECTRONICOS"));
    sql(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'Cocina' WHERE CLAVE = 'NPS_IMPRESION_1'"));
    impresos.clear();
    auto& op = testsupport::op();
    op.clear();
    imprime();   // the error dialog is left with its default answer
    // The till's first copy is out before the group's printer is read, and the failure stops the
    // second copy.
    EXPECT_EQ(hojas(), QStringList{"Caja:ORIGINAL," + todo});
    ASSERT_FALSE(op.prompts().empty());
    EXPECT_TRUE(op.prompts()[0].text.contains(QStringLiteral("dispositivo|puerto"))) << op.prompts()[0].text.toStdString();
    op.clear();
}

INSTANTIATE_TEST_SUITE_P(Motores, NotaDePedido, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

}  // namespace
