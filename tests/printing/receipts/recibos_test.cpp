// Receipt and payment-order print rows: the applied vouchers beside the
// entry lines, the classification of an entry line, the withholding and
// discount accounts and the account checks by payment medium.

#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "../../core/cfg_fixture.h"
#include "../informes_util.h"
#include "platform/componentes.h"
#include "platform/reportes.h"
#include "core/modglobal.h"
#include "core/modglobal_error.h"
#include "printing/accounting/cuentas.h"
#include "printing/receipts/imp_recibos.h"
#include "printing/reports/motor.h"

using namespace IMP_Recibos;
using cfgtest::filas;

namespace {

// The value of Usuario under which the generator writes its print rows. The work table is shared
// between stations, so the queries that count or compare rows beside another station's must filter
// on it.
const QString kEstacion = QStringLiteral("CAJA1|OPERADOR");

// Opens a base for the engine given as parameter and fills a small chart of accounts. A test then
// writes vouchers, applications and entry lines with the static helpers, runs the generator
// through corre and compares the rows left in AUX_MV_CPTE and the totals returned. The operator's
// queued answers, the decimals setting and the open base are shared state, which TearDown puts
// back.
class Recibos : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("IMPRRECIBOS"));
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        for (const char* t : {"MV_APLICACION", "MV_ASIENTOS", "MA_CUENTAS", "TA_CUENTASIVA", "V_TA_CPTE", "C_MV_CPTE",
                              "AUX_MV_CPTE", "V_MV_CPTE", "V_TA_BANCOS"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // The chart of accounts: one account per payment medium.
        const char* cuentas[][4] = {
            {"C1CLI", "Cliente uno", "", "CL"},      {"C2CAJA", "Caja pesos", "EF", ""},
            {"C3CHQ", "Banco cta cte", "CH", "BC"},  {"C4CHT", "Cheques de terceros", "ch ", "AC"},
            {"C5RIVA", "Retencion IVA", "RI", ""},  {"C6RGAN", "Retencion ganancias", "RG", ""},
            {"C7RIB", "Retencion IIBB", "RB", ""},   {"C8ROTR", "Otras retenciones", "RO", ""},
            {"C9TARJ", "Tarjeta", "TJ", ""},         {"D1DB", "Debito", "db", ""},
            {"D2DC", "Documentos", "DC", ""},        {"D3DESC", "Descuentos", "", ""},
            {"C8ROT2", "Otra retencion", "RO", ""},  {"A0RIVA", "Retencion IVA 2", "RI", ""},
        };
        // The alternative code is numbered by position in the list: C2CAJA is second and gets
        // ALT2, D1DB is tenth and gets ALT10. The account checks look both up by those codes, so a
        // new account belongs at the end of the list.
        int n = 0;
        for (const auto& c : cuentas)
            sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, CODIGOOPCIONAL, MEDIODEPAGO, TIPOVISTA) "
                               "VALUES ('%1', '%2', 'ALT%3', '%4', '%5')")
                    .arg(QLatin1String(c[0]), QLatin1String(c[1]), QString::number(++n), QLatin1String(c[2]),
                         QLatin1String(c[3])));
    }
    void TearDown() override
    {
        testsupport::op().clear();
        ModGlobal::gCantidadDecimales.clear();
        cfgtest::cierraBase();
    }
    static void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    // The old row is deleted first so that a key set several times, as IncluirCuitLibrador is in a
    // loop, has one value. The configuration cache is dropped last; otherwise the next read could
    // still give the earlier value.
    static void clave(const QString& nombre, const QString& valor)
    {
        sql(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = ") + DB_Dll::SQLValue(nombre));
        cfgtest::fila(nombre, valor);
        ModGlobal::LiberaCacheCfg();
    }
    // A voucher of sales: its row and its customer entry line (the balance).
    static void venta(const QString& tc, const QString& id, const QString& cuenta, const char* importe)
    {
        sql(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Importe) VALUES "
                           "('%1', '%2', 0, '2024-03-05T00:00:00', '%3', %4)")
                .arg(tc, id, cuenta, QLatin1String(importe)));
        // The customer's entry line is what the balance is worked out from: an amount of 121 with
        // 100 applied leaves 21. Remove this line and the voucher still prints, but with balance
        // "0".
        asiento(tc, id, cuenta, 1, importe, "");
    }
    // The id is cut into branch, number and letter, 4 + 8 + 1 characters: 000100000050X gives
    // 0001, 00000050 and X. The three amounts and dates passed as const char* go into the
    // statement as raw SQL, so NULL is written bare and a date must bring its own quotes; only
    // detalle is quoted here.
    static void asiento(const QString& tc, const QString& id, const QString& cuenta, int secuencia,
                        const char* importe, const char* detalle, const char* cabImporte = "NULL",
                        const char* fechaSub = "NULL")
    {
        sql(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, FECHA, IMPORTE, "
                           "CABIMPORTE, FECHASUBDIARIO, Detalle) VALUES ('%1', '%2', '%3', '%4', '%5', %6, "
                           "'2024-04-01T00:00:00', %7, %8, %9, %10)")
                .arg(tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), cuenta, QString::number(secuencia),
                     QLatin1String(importe), QLatin1String(cabImporte), QLatin1String(fechaSub))
                .arg(DB_Dll::SQLValue(QString::fromLatin1(detalle))));
    }
    // The application is stored with the printing voucher both as its own key and as TC_PRINT and
    // IDCOMPROBANTE_PRINT, so it is one made by the receipt itself. The origin voucher is written
    // whole and also in its three parts, which must agree.
    static void aplica(const QString& tcPrint, const QString& idPrint, const QString& cuenta, const QString& tco,
                       const QString& origen, const char* importe)
    {
        sql(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
                           "('%1', '%2', '%3', '%4', '%5', '%6', '%7', '%8', %9, '%1', '%2')")
                .arg(tcPrint, idPrint, cuenta, tco, origen, origen.mid(0, 4), origen.mid(4, 8), origen.mid(12, 1))
                .arg(QLatin1String(importe)));
    }
    // An entry line with the given columns (after the key and sequence).
    static void linea(const QString& tc, const QString& id, const QString& cuenta, int secuencia,
                      const QString& columnas, const QString& valores)
    {
        // The column list and the values are raw SQL and must match in number and order; text
        // values bring their own quotes. The values are substituted last, so a percent sign in
        // them is not taken for a place marker.
        sql(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, %1) VALUES ('%2', "
                           "'%3', '%4', '%5', '%6', %7, %8)")
                .arg(columnas, tc, id.mid(0, 4), id.mid(4, 8), id.mid(12, 1), cuenta, QString::number(secuencia))
                .arg(valores));
    }
    // Keeps the totals and texts of a run after the generator, which is local to corre, is gone.
    struct Resultado {
        Currency TotalComprobantes, TotalAplicado, TotalSaldo, TotalMediosPago, TotalRetGanancias, TotalRetIVA,
            TotalRetOtras, TotalRetIBrutos, TotalRetSUSS, TotalDescuentos;
        QString Concepto, CuentaDescuento;
    };
    // Only the voucher key, the account and the station are overwritten in p. Formulas,
    // ItemsPorPagina and Copias stay as the caller set them, so one ParametrosRecibo can serve
    // several runs.
    static Resultado corre(const QString& tc, const QString& id, const QString& cuenta, ParametrosRecibo& p)
    {
        p.TC = tc;
        p.Sucursal = id.mid(0, 4);
        p.Numero = id.mid(4, 8);
        p.Letra = id.mid(12, 1);
        p.Cuenta = cuenta;
        p.Estacion = kEstacion;
        GeneraAuxiliarRecibo_PagoCobranza g(p);
        g.Ejecuta();
        // The values are matched to Resultado by position, and the first ten are all Currency. Two
        // of them swapped would still compile and would give a wrong total, so keep this list in
        // the order of the declaration.
        return {g.TotalComprobantes, g.TotalAplicado, g.TotalSaldo, g.TotalMediosPago, g.TotalRetGanancias,
                g.TotalRetIVA, g.TotalRetOtras, g.TotalRetIBrutos, g.TotalRetSUSS, g.TotalDescuentos,
                g.Concepto, g.CuentaDescuento};
    }
    // Gives one text per row in the order of writing: type, complement, voucher date, voucher,
    // applied amount, voucher amount and balance. The payment half of the row is left out, so
    // tests that need it run their own query.
    static QStringList filasEstacion()
    {
        return filas(QStringLiteral("SELECT Tipo, IdComplemento, COLUMNA1, COLUMNA2, COLUMNA3, COLUMNA9, COLUMNA11 FROM "
                                    "AUX_MV_CPTE WHERE Usuario = '") +
                     kEstacion + QStringLiteral("' ORDER BY ID"));
    }
};

std::string nombreMotor(const ::testing::TestParamInfo<Engine>& i) { return cfgtest::nombreMotor(i); }

TEST_P(Recibos, FilasDeComprobantesAplicadosJuntoALasLineasDePago)
{
    const QString rc = QStringLiteral("000100000050X");
    venta("FC", "000100000010A", "C1CLI", "121");
    venta("FC", "000100000011A", "C1CLI", "60");
    sql("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000011'");   // no balance row for the second
    aplica("CB", rc, "C1CLI", "FC", "000100000010A", "100");
    aplica("CB", rc, "C1CLI", "FC", "000100000011A", "50");
    // The balance of the first voucher is 121 - 100 = 21,00. The second has lost its entry line,
    // so its balance is the bare "0", not "0,00"; the two spellings tell a balance not found from
    // one that is really nil. The type is padded to four characters before the dash.
    const QString r1 = "1|0|05/03/2024|FC  -000100000010A|100,00|121,00|21,00";
    const QString r2 = "1|0|05/03/2024|FC  -000100000011A|50,00|60,00|0";
    const QString vacia = "1|0|<null>|<null>|<null>|<null>|<null>";

    // Applied vouchers and no entry lines: one row each; an old row of the
    // station goes.
    sql("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo) VALUES ('" + kEstacion +
        "', 'FC', '000900000009A', 0, 'IN')");
    ParametrosRecibo p;
    Resultado g = corre("CB", rc, "C1CLI", p);
    EXPECT_EQ(filasEstacion(), (QStringList{r1, r2}));
    // 121 + 60 for the vouchers and 100 + 50 for what is applied; the balance is 21 alone, because
    // the second voucher adds nothing to it.
    EXPECT_EQ(g.TotalComprobantes, Currency(181));
    EXPECT_EQ(g.TotalAplicado, Currency(150));
    EXPECT_EQ(g.TotalSaldo, Currency(21));

    // Equal counts: the applied vouchers drive; the customer's own line is
    // passed over, the cash and cheque lines take the two rows.
    asiento("CB", rc, "C1CLI", 1, "-150", "");
    asiento("CB", rc, "C2CAJA", 2, "100", "  Pago de facturas ");
    asiento("CB", rc, "C3CHQ", 3, "50", "otro");
    g = corre("CB", rc, "C1CLI", p);
    EXPECT_EQ(filasEstacion(), (QStringList{r1, r2}));
    // The concept is the detail of the cash line, trimmed. The customer's own line has a blank
    // detail and gives none, and the later "otro" does not replace it.
    EXPECT_EQ(g.Concepto, "Pago de facturas");

    // Fewer applied vouchers than lines: the lines drive.  With a blank
    // account the customer's line is of no kind and is passed over, so it
    // uses up no row: four rows for five lines.
    asiento("CB", rc, "C9TARJ", 4, "10", "");
    asiento("CB", rc, "D3DESC", 5, "10", "");
    g = corre("CB", rc, "", p);
    EXPECT_EQ(filasEstacion(), (QStringList{r1, r2, vacia, vacia}));

    // Neither applications nor lines: the old rows go, none are written.
    ParametrosRecibo vacio;
    // The voucher is another one than in the runs above, yet their rows disappear: clearing goes
    // by station and not by voucher, and it happens even when there is nothing to print.
    corre("PG", "000100000099X", "C1CLI", vacio);
    EXPECT_TRUE(filasEstacion().isEmpty());
}

TEST_P(Recibos, OrigenDeCompraYAsientoComoRespaldo)
{
    // The system name is stored in lower case with spaces around it, and the voucher must still be
    // recognised as a purchase and looked up in C_MV_CPTE.
    sql("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('FCC', 'Factura de compra', ' compras ')");
    sql("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE) VALUES ('FCC', '000200000007B', 'C1CLI', "
        "'2024-02-01T00:00:00', 300)");
    // The entry header of the purchase: its subledger date and header amount.
    asiento("FCC", "000200000007B", "C1CLI", 1, "300", "", "330", "'2024-02-10T00:00:00'");
    const QString op = QStringLiteral("000100000060X");
    aplica("OPG", op, "C1CLI", "FCC", "000200000007B", "200");
    // Variant A: from the purchase vouchers.
    ParametrosRecibo p;
    // One application and no entry lines, so the voucher's date and amount come from C_MV_CPTE:
    // 300 less the 200 applied leaves 100.
    corre("OPG", op, "C1CLI", p);
    EXPECT_EQ(filasEstacion(), QStringList{"1|0|01/02/2024|FCC -000200000007B|200,00|300,00|100,00"});
    // Variant B (more lines than vouchers): no sales voucher of that key, so
    // the entry header, with its subledger date.
    asiento("OPG", op, "C2CAJA", 1, "100", "");
    asiento("OPG", op, "C3CHQ", 2, "100", "");
    corre("OPG", op, "C1CLI", p);
    // Date and amount now come from the entry, 10/02 and 330, where the purchase voucher has 01/02
    // and 300; the differing figures show which source was read. The balance stays at 100, that is
    // 300 - 200, and does not follow the header amount.
    EXPECT_EQ(filasEstacion().first(), "1|0|10/02/2024|FCC -000200000007B|200,00|330,00|100,00");
    // An account filter that no origin row has: empty date and amount,
    // balance "0", and no other voucher's values.
    aplica("OPG", op, "ZZZ", "FCC", "000200000008B", "5");
    // A blank account lets both applications in, and two vouchers against two lines bring back the
    // purchase vouchers as the source, hence 300 again in the first row. The second voucher exists
    // nowhere, and its row must not repeat the values of the first.
    corre("OPG", op, "", p);
    EXPECT_EQ(filasEstacion().mid(0, 2),
              (QStringList{"1|0|01/02/2024|FCC -000200000007B|200,00|300,00|100,00",
                           "1|0|<null>|FCC -000200000008B|5,00|<null>|0"}));
}

TEST_P(Recibos, LineasPasadasPorAltoAcortanLasFilas)
{
    const QString rc = QStringLiteral("000100000070X");
    venta("FC", "000100000020A", "C1CLI", "10");
    venta("FC", "000100000021A", "C1CLI", "20");
    aplica("CB", rc, "C1CLI", "FC", "000100000020A", "10");
    aplica("CB", rc, "C1CLI", "FC", "000100000021A", "20");
    // Two lines of no kind, then cash: the lines drive, one row.
    asiento("CB", rc, "A1NADA", 1, "1", "");
    asiento("CB", rc, "A2NADA", 2, "1", "");
    asiento("CB", rc, "C2CAJA", 3, "30", "");
    ParametrosRecibo p;
    corre("CB", rc, "C1CLI", p);
    // Three lines outnumber two vouchers, so the lines drive. The two lines without a kind give no
    // row, which leaves one row, filled with the first voucher; the second voucher is not printed.
    // The balance is "0,00" here because it was found and is nil, 10 - 10.
    EXPECT_EQ(filasEstacion(), QStringList{"1|0|05/03/2024|FC  -000100000020A|10,00|10,00|0,00"});
}

TEST_P(Recibos, ClasificacionDeLineas)
{
    struct Caso {
        const char* cuenta;
        // Tells that the line is on the voucher's own account. It turns a cash or debit line into
        // Ninguno but leaves a cheque line as it is.
        bool propia;
        // The discount account in force. It is compared after the withholdings, so C5RIVA given as
        // both account and discount is still a VAT withholding.
        const char* descuento;
        TipoLineaPago tipo;
    };
    // The kind comes from the payment medium stored in the chart of accounts, except for the
    // discount, which is known by its code alone: D3DESC has no medium. An account without a
    // medium and one missing from the chart both give Ninguno.
    const Caso casos[] = {
        {"", false, "D3DESC", TipoLineaPago::RetencionOtra},   // an empty account is found "empty"
        {"C8ROTR", false, "", TipoLineaPago::RetencionOtra},
        {"C5RIVA", false, "C5RIVA", TipoLineaPago::RetencionIVA},   // withholding wins over discount
        {"C7RIB", false, "", TipoLineaPago::RetencionIBrutos},
        {"C6RGAN", false, "", TipoLineaPago::RetencionGanancias},
        {"D3DESC", false, "D3DESC", TipoLineaPago::Descuento},
        {"C2CAJA", false, "", TipoLineaPago::Efectivo},
        {"C2CAJA", true, "", TipoLineaPago::Ninguno},            // own cash line: passed over
        {"C3CHQ", true, "", TipoLineaPago::ChequeBanco},          // own cheque line: still handled
        {"C4CHT", false, "", TipoLineaPago::ChequeBanco},
        {"D1DB", false, "", TipoLineaPago::ChequeBanco},
        {"D1DB", true, "", TipoLineaPago::Ninguno},
        {"C9TARJ", false, "", TipoLineaPago::Tarjeta},
        {"D2DC", false, "", TipoLineaPago::DC},
        {"C1CLI", false, "", TipoLineaPago::Ninguno},
        {"NOEXISTE", false, "", TipoLineaPago::Ninguno},
    };
    for (const Caso& c : casos) {
        QString descripcion;
        EXPECT_EQ(ClasificaLineaPago(QString::fromLatin1(c.cuenta), c.propia, QString::fromLatin1(c.descuento),
                                     descripcion),
                  c.tipo)
            << c.cuenta << (c.propia ? " propia" : "");
    }
}

TEST_P(Recibos, DescuentoIgualALaCuentaYConceptoDeUnaRetencion)
{
    // The discount account is the customer's own account: it counts as a
    // discount only until the first line that is not the voucher's own.
    sql("INSERT INTO TA_CUENTASIVA (CB_DESCUENTO) VALUES ('C1CLI')");
    const QString rc = QStringLiteral("000100000080X");
    asiento("CB", rc, "C5RIVA", 1, "5", "Retencion 'IVA'");
    asiento("CB", rc, "C6RGAN", 2, "5", "segunda");
    ParametrosRecibo p;
    // No voucher is applied, so the two withholding lines drive and give two rows. The first of
    // them already differs from the customer's account, which empties CuentaDescuento for the rest
    // of the run.
    Resultado g = corre("CB", rc, "C1CLI", p);
    // The first line gives the concept and "segunda" is ignored. The apostrophes in the detail
    // must come through unchanged.
    EXPECT_EQ(g.Concepto, "Retencion 'IVA'");
    EXPECT_TRUE(g.CuentaDescuento.isEmpty());
    EXPECT_EQ(filasEstacion().size(), 2);
}

TEST_P(Recibos, CuentasDeRetencionYDescuento)
{
    clave("CuentaDesCuentosObtenidos", "OBTENIDOS");
    clave("CuentaDesCuentosOtorgados", "OTORGADOS");
    QString iva, ib, gan, desc;
    // The results come back in the order VAT, gross income, profits, discount, while the columns
    // below are listed with profits before gross income. All four are QString references, so a
    // swapped pair would go unnoticed by the compiler. The last argument picks the CB columns when
    // true and the PG columns when false.
    ast::CuentaIVADF(iva, ib, gan, desc, true);
    EXPECT_EQ(QStringList({iva, ib, gan, desc}), QStringList({"", "", "", "OBTENIDOS"}));   // empty table
    sql("INSERT INTO TA_CUENTASIVA (CB_RETIVA, CB_RETGAN, CB_RETIB, CB_DESCUENTO, PG_RETIVA, PG_RETGAN, PG_RETIB, "
        "PG_DESCUENTO, CFI_RETPERC, CFI_RETIGAN, CFI_RETIBTOS) VALUES ('   ', 'CBGAN', NULL, '', 'PGIVA', NULL, "
        "'PGIB', ' PGDESC ', 'CFIIVA', 'CFIGAN', NULL)");
    sql("INSERT INTO TA_CUENTASIVA (CB_RETIVA) VALUES ('SEGUNDA')");   // only the first row counts
    ast::CuentaIVADF(iva, ib, gan, desc, true);
    // A blank CB column falls back to its CFI column: CB_RETIVA is three spaces and gives CFIIVA.
    // Gross income is null in both and stays empty, CBGAN is filled and wins, and the empty
    // discount goes to the configuration key. That key is CuentaDesCuentosOtorgados, whereas the
    // empty table above gave the other one.
    EXPECT_EQ(QStringList({iva, ib, gan, desc}), QStringList({"CFIIVA", "", "CBGAN", "OTORGADOS"}));
    ast::CuentaIVADF(iva, ib, gan, desc, false);
    // The same fallback on the payment side: PG_RETGAN is null, so CFIGAN is taken, and the
    // discount is returned without its surrounding spaces.
    EXPECT_EQ(QStringList({iva, ib, gan, desc}), QStringList({"PGIVA", "PGIB", "CFIGAN", "PGDESC"}));

    struct Busqueda {
        QString (*f)(const QString&);
        const char* cuenta;
        const char* esperado;
    };
    // A search returns the code itself when the account has the medium asked for, and an empty
    // text otherwise: C5RIVA is found as RI but not as RG. The code with an apostrophe must find
    // nothing without breaking the statement.
    const Busqueda busquedas[] = {
        {BuscaCuentaRI, "C5RIVA", "C5RIVA"}, {BuscaCuentaRG, "C5RIVA", ""}, {BuscaCuentaRG, "C6RGAN", "C6RGAN"},
        {BuscaCuentaRB, "C7RIB", "C7RIB"},   {BuscaCuentaRO, "C8ROTR", "C8ROTR"}, {BuscaCuentaRI, "", ""},
        {BuscaCuentaRO, "C8'ROTR", ""},
    };
    for (const Busqueda& b : busquedas)
        EXPECT_EQ(b.f(QString::fromLatin1(b.cuenta)), QString::fromLatin1(b.esperado)) << b.cuenta;
}

// The description is an output that some checks empty, some keep and some fill even when they
// refuse the account. It is set to "previa" before the calls where that matters, so that an
// emptied value can be told from an untouched one.
TEST_P(Recibos, ChequeosDeCuentaPorMedioDePago)
{
    // Three-argument checks.
    QString d = QStringLiteral("previa");
    EXPECT_TRUE(ast::ValidaCuentaEF("", d, "C5RIVA"));   // a withholding passes the cash check
    EXPECT_EQ(d, "Retencion IVA");
    d = QStringLiteral("previa");
    EXPECT_FALSE(ast::ValidaCuentaEF("", d, "NOEXISTE"));
    EXPECT_EQ(d, "");                                   // emptied first
    d = QStringLiteral("previa");
    EXPECT_FALSE(ast::ValidaCuentaCH("", d, "NOEXISTE"));
    EXPECT_EQ(d, "previa");                             // kept
    EXPECT_TRUE(ast::ValidaCuentaCH("", d, "C4CHT"));    // stored "ch " in lower case
    EXPECT_EQ(d, "Cheques de terceros");
    EXPECT_TRUE(ast::ValidaCuentaEF(" ALT2 ", d, ""));   // by alternative code
    EXPECT_FALSE(ast::ValidaCuentaTJ("  ", d, ""));      // both codes empty
    EXPECT_FALSE(ast::ValidaCuentaCH("", d, "C2CAJA"));
    EXPECT_EQ(d, "Caja pesos");                         // written although the kind differs

    // Four-argument checks.
    QString cuenta = QStringLiteral("C4CHT");
    // Here the account is passed by reference and may be rewritten: a search by alternative code
    // puts the main code in it, and a code with spaces comes back trimmed. The bank check wants
    // view type BC as well as the cheque medium, so C4CHT, with AC, fails where C3CHQ passes.
    EXPECT_FALSE(ast::ValidaCuentaBanco("", cuenta, "", d));   // cheque account, view type not BC
    cuenta = QStringLiteral("C3CHQ");
    EXPECT_TRUE(ast::ValidaCuentaBanco("", cuenta, "", d));
    cuenta.clear();
    EXPECT_TRUE(ast::ValidaCuentaDB("ALT10", cuenta, "", d));   // by alternative code: main code back
    EXPECT_EQ(cuenta, "D1DB");
    cuenta.clear();
    d = QStringLiteral("previa");
    EXPECT_FALSE(ast::ValidaCuentaDB("", cuenta, "", d));       // both empty: no search
    EXPECT_FALSE(ast::ValidaCuentaDC("", cuenta, "", d));       // searches an empty code, finds none
    EXPECT_EQ(d, "previa");
    cuenta = QStringLiteral(" D2DC ");
    EXPECT_TRUE(ast::ValidaCuentaDC("", cuenta, "", d));
    EXPECT_EQ(cuenta, "D2DC");
}

TEST_P(Recibos, UnaConsultaRechazadaSeAnotaYLaFilaSigue)
{
    const QString rc = QStringLiteral("000100000090X");
    venta("FC", "000100000030A", "C1CLI", "40");
    aplica("CB", rc, "C1CLI", "FC", "000100000030A", "40");
    sql("DROP VIEW VE_SALDOAPLICACION");   // the balance look-up is refused
    QFile log(ModGlobal::CarpetaLogErrores() + QStringLiteral("VLERR.LOG"));
    // The log may already hold entries of earlier tests. Its size is noted before the run and the
    // reading starts there, so an old entry with the same name cannot satisfy the check.
    const qint64 antes = log.exists() ? log.size() : 0;
    ParametrosRecibo p;
    corre("CB", rc, "C1CLI", p);
    // The failed look-up costs only the balance, which becomes "0". The row keeps its voucher
    // data, and the operator is not asked anything.
    EXPECT_EQ(filasEstacion(), QStringList{"1|0|05/03/2024|FC  -000100000030A|40,00|40,00|0"});
    EXPECT_TRUE(testsupport::op().prompts().empty());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(antes);
    EXPECT_TRUE(QString::fromLocal8Bit(log.readAll()).contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza")));
}

TEST_P(Recibos, MitadDePagoPorTipoDeLinea)
{
    // Bank codes are padded on the left to four characters, as in the cheque lines below. Only
    // bank 11 has a row, so a cheque of bank 99 prints its code and the dash without a name.
    sql("INSERT INTO V_TA_BANCOS (IDBanco, DESCRIPCION) VALUES ('  11', 'BANCO NACION')");
    venta("FC", "000100000040A", "C1CLI", "10");
    const QString cols = QStringLiteral("IMPORTE, [DEBE-HABER], Moneda, Cotizacion");
    // The cheque number is printed in upper case, ab-12 as AB-12. The drawer's tax number is taken
    // from tj_observaciones and reduced to its digits, ' 20-12345678/9 ' to 20123456789, and is
    // shown only when the configuration asks for it.
    const QString cheque = QStringLiteral("IMPORTE, ChPropio, NROCOMPROBANTEBANCARIO, tj_observaciones, IdBanco, vencimiento");
    // The quota and member columns may be null: the label " Nro Cuotas " is printed even without a
    // number, while "Socio: " appears only with a member number.
    const QString tarjeta = QStringLiteral("IMPORTE, TJ_NroCupon, TJ_NroSocio, TJ_cuotas");
    struct Caso {
        const char* tc;
        // Selects the branch by count: one voucher against one line is a tie and the vouchers
        // drive, none against one line lets the lines drive. The two branches differ in the sign
        // of the amount and in the currency columns.
        bool varianteA;   // one settled voucher beside the line; else none
        bool cuitLibrador;
        const char* cuenta;
        QString columnas;
        const char* valores;
        const char* esperado;   // COLUMNA4 to COLUMNA8, COLUMNA10, COLUMNA12, COLUMNA13
        const char* total;
    };
    // In variant A a receipt turns a credit line round, so 1500 with 'h' gives -1500 in either
    // letter case, and an order turns a debit line round, so 800 with 'D' gives -800; CBCT keeps
    // its sign. In variant B a foreign amount is divided by the rate, 1000 / 250 = 4, and a null
    // rate leaves both figures blank. Lines without a currency print as currency 1.
    const Caso casos[] = {
        {"CB", true, false, "C2CAJA", cols, "1500, 'D', '   1', 1", "Caja pesos|<null>|<null>|<null>|1500,00|   1|1|<null>", "1500"},
        {"CB", true, false, "C2CAJA", cols, "1500, 'h', '   1', 1", "Caja pesos|<null>|<null>|<null>|-1500,00|   1|1|<null>", "-1500"},
        {"CBCT", true, false, "C2CAJA", cols, "1500, 'H', '   1', 1", "Caja pesos|<null>|<null>|<null>|1500,00|   1|1|<null>", "1500"},
        {"OPG", true, false, "C2CAJA", cols, "800, 'D', '   1', 1", "Caja pesos|<null>|<null>|<null>|-800,00|   1|1|<null>", "-800"},
        // variant B negates only receipts and writes the amount in the
        // line's currency
        {"OPG", false, false, "C2CAJA", cols, "800, 'D', '   1', 1", "Caja pesos|<null>|<null>|<null>|800,00|   1|1|800", "800"},
        {"CB", false, false, "C2CAJA", cols, "1000, 'D', '   2', 250",
         "Caja pesos|<null>|Cotiz: 250 Cant: 4|<null>|1000,00|   2|250|4", "1000"},
        {"CB", true, false, "C2CAJA", cols, "1000, 'D', '   2', 250", "Caja pesos|<null>|<null>|<null>|1000,00|   2|250|<null>", "1000"},
        {"CB", false, false, "C2CAJA", cols, "-1000, 'H', '   2', NULL",
         "Caja pesos|<null>|Cotiz:  Cant: |<null>|1000,00|   2||", "1000"},
        {"CB", true, false, "D2DC", cols, "100, 'D', '   1', 1", "Documentos|<null>|<null>|<null>|100,00|   1|1|<null>", "100"},
        // three decimals print rounded half away from zero, the total keeps them
        {"CB", true, false, "C2CAJA", cols, "10.125, 'D', '   1', 1", "Caja pesos|<null>|<null>|<null>|10,13|   1|1|<null>", "10.125"},
        {"CB", true, true, "C4CHT", cheque, "234.56, 1, 'ab-12', ' 20-12345678/9 ', '  11', '2024-05-10T00:00:00'",
         "Cheques de terceros(Propio)|AB-12 (20123456789)|  11-BANCO NACION|10/05/2024|234,56|   1|<null>|<null>", "234.56"},
        {"CB", true, false, "C4CHT", cheque, "234.56, NULL, 'ab-12', ' 20-12345678/9 ', '  99', NULL",
         "Cheques de terceros|AB-12|  99-||234,56|   1|<null>|<null>", "234.56"},
        {"OPG", true, true, "C3CHQ", cheque, "-50, 0, '77', '  ', NULL, NULL", "Banco cta cte|77|-||-50,00|   1|<null>|<null>", "-50"},
        {"CB", true, false, "D1DB", cheque, "20, 0, 'tr1', NULL, NULL, NULL", "Debito|TR1|-||20,00|   1|<null>|<null>", "20"},
        {"CB", true, false, "C9TARJ", tarjeta, "99.999, 'cup-1', NULL, NULL",
         "Tarjeta(Propio)|CUP-1|<null>| Nro Cuotas |100,00|   1|<null>|<null>", "99.999"},
        {"CB", true, false, "C9TARJ", tarjeta, "30, '', '4509', 3", "Tarjeta(Propio)||Socio: 4509| Nro Cuotas 3|30,00|   1|<null>|<null>", "30"},
    };
    const QString rc = QStringLiteral("000100000041X");
    for (const Caso& c : casos) {
        // Only the lines of voucher 41 are removed, because the entry line of the settled voucher
        // 40 is needed by the next case too. Applications are emptied whole, so that a case of
        // variant B really has none.
        sql("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000041'");
        sql("DELETE FROM MV_APLICACION");
        clave("IncluirCuitLibrador", c.cuitLibrador ? "si" : "NO");
        if (c.varianteA)
            aplica(QString::fromLatin1(c.tc), rc, "C1CLI", "FC", "000100000040A", "10");
        linea(QString::fromLatin1(c.tc), rc, QString::fromLatin1(c.cuenta), 1, c.columnas, QString::fromLatin1(c.valores));
        ParametrosRecibo p;
        const Resultado g = corre(QString::fromLatin1(c.tc), rc, "C1CLI", p);
        const QStringList f = filas(QStringLiteral("SELECT COLUMNA4, COLUMNA5, COLUMNA6, COLUMNA7, COLUMNA8, COLUMNA10, "
                                                   "COLUMNA12, COLUMNA13 FROM AUX_MV_CPTE WHERE Usuario = '") +
                                    kEstacion + QStringLiteral("' ORDER BY ID"));
        ASSERT_FALSE(f.isEmpty()) << c.tc << ' ' << c.valores;
        EXPECT_EQ(f.first(), QString::fromUtf8(c.esperado)) << c.tc << ' ' << c.cuenta << ' ' << c.valores;
        EXPECT_EQ(g.TotalMediosPago, Currency::fromString(QString::fromLatin1(c.total))) << c.tc << ' ' << c.valores;
    }
}

// One receipt whose entry lines come back to accounts already seen: each
// row keeps its own account's kind and description.
TEST_P(Recibos, LineasQueVuelvenAUnaCuentaYaVista)
{
    const QString rc = QStringLiteral("000100000051X");
    const QString cols = QStringLiteral("IMPORTE, [DEBE-HABER], Moneda, Cotizacion");
    // Line i carries the amount i, so an amount in the result names the line it came from. Eight
    // lines face eight vouchers, so the vouchers drive and there are eight rows.
    const char* cuentas[] = {"C2CAJA", "C4CHT", "C2CAJA", "C5RIVA", "C2CAJA", "D3DESC", "C4CHT", "C2CAJA"};
    int i = 0;
    for (const char* cuenta : cuentas) {
        ++i;
        // One digit completes the thirteen characters of the id. A tenth line would make it
        // longer, and the cut into branch, number and letter would go wrong.
        const QString id = QStringLiteral("00010000006%1A").arg(i);
        venta("FC", id, "C1CLI", "10");
        aplica("CB", rc, "C1CLI", "FC", id, "10");
        linea("CB", rc, QString::fromLatin1(cuenta), i, cols, QStringLiteral("%1, 'D', '   1', 1").arg(i));
    }
    ParametrosRecibo p;
    const Resultado g = corre("CB", rc, "C1CLI", p);
    const QStringList f = filas(QStringLiteral("SELECT COLUMNA4, COLUMNA8 FROM AUX_MV_CPTE WHERE Usuario = '") + kEstacion +
                                QStringLiteral("' ORDER BY ID"));
    // (the lines are read by account; the withholding prints no payment
    // half, an account of no medium is passed over)
    EXPECT_EQ(f, QStringList({"Caja pesos|1,00", "Caja pesos|3,00", "Caja pesos|5,00", "Caja pesos|8,00",
                              "Cheques de terceros|2,00", "Cheques de terceros|7,00", "<null>|<null>", "<null>|<null>"}));
    // Cash gives 1 + 3 + 5 + 8 = 17 and cheques 2 + 7 = 9, together 26. The withholding's 4 goes
    // to its own total. The 6 on D3DESC is counted nowhere, because no discount account is set
    // here.
    EXPECT_EQ(g.TotalMediosPago, Currency::fromString(QStringLiteral("26")));
    EXPECT_EQ(g.TotalRetIVA, Currency::fromString(QStringLiteral("4")));
    EXPECT_EQ(g.TotalDescuentos, Currency());
}

TEST_P(Recibos, RetencionesYDescuentoSoloSumanASuTotal)
{
    sql("INSERT INTO TA_CUENTASIVA (CB_DESCUENTO) VALUES ('D3DESC')");
    // Marks C8ROTR as the SUSS account. Its amount then goes to that total, while C8ROT2, with the
    // same medium and no key, stays among the other withholdings.
    clave("CTA_RET_OTRA_C8ROTR", "su");
    const QString rc = QStringLiteral("000100000042X");
    venta("FC", "000100000043A", "C1CLI", "100");
    venta("FC", "000100000044A", "C1CLI", "200");
    aplica("CB", rc, "C1CLI", "FC", "000100000043A", "100");
    aplica("CB", rc, "C1CLI", "FC", "000100000044A", "200");
    // A withholding first, then cash: the withholding's row keeps an empty
    // payment half, the cash goes beside the second voucher.
    linea("CB", rc, "A0RIVA", 1, "IMPORTE", "150");
    linea("CB", rc, "C2CAJA", 2, "IMPORTE, [DEBE-HABER]", "150, 'D'");
    ParametrosRecibo p;
    // The list starts with one empty entry, so the first formula is at index 1 and the last of the
    // twelve at index 12. p keeps a pointer to the list, which must therefore outlive the runs.
    QStringList formulas{QString()};
    p.Formulas = &formulas;
    Resultado g = corre("CB", rc, "C1CLI", p);
    EXPECT_EQ(filas("SELECT COLUMNA2, COLUMNA4, COLUMNA8 FROM AUX_MV_CPTE ORDER BY ID"),
              (QStringList{"FC  -000100000043A|<null>|<null>", "FC  -000100000044A|Caja pesos|150,00"}));
    EXPECT_EQ(g.TotalRetIVA, Currency(150));
    EXPECT_EQ(g.TotalMediosPago, Currency(150));
    EXPECT_EQ(formulas.value(12), "TOTAL =  '0,00'");   // 150 + 150 - 300

    // Every kind of withholding and the discount; a negative amount lowers
    // its total; an other withholding without the SUSS key goes with VAT.
    sql("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000042'");
    linea("CB", rc, "C8ROTR", 1, "IMPORTE", "11");
    linea("CB", rc, "C8ROT2", 2, "IMPORTE", "12");
    linea("CB", rc, "C7RIB", 3, "IMPORTE", "13");
    linea("CB", rc, "C6RGAN", 4, "IMPORTE", "-20");
    linea("CB", rc, "D3DESC", 5, "IMPORTE", "15");
    // A null amount counts as zero: the VAT total stays at 0 and nothing fails.
    linea("CB", rc, "C5RIVA", 6, "IMPORTE", "NULL");
    formulas = QStringList{QString()};
    g = corre("CB", rc, "C1CLI", p);
    EXPECT_EQ(g.TotalRetSUSS, Currency(11));
    EXPECT_EQ(g.TotalRetOtras, Currency(12));
    EXPECT_EQ(g.TotalRetIBrutos, Currency(13));
    EXPECT_EQ(g.TotalRetGanancias, Currency(-20));
    EXPECT_EQ(g.TotalDescuentos, Currency(15));
    EXPECT_EQ(g.TotalRetIVA, Currency(0));
    EXPECT_EQ(g.TotalMediosPago, Currency(0));
    // Withholdings and discounts add to their totals only; none of the six lines fills a payment
    // half, and the payment total is 0 as well.
    EXPECT_EQ(filas("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE COLUMNA4 IS NOT NULL"), QStringList{"0"});
    // Prm_RetIVA shows 12,00 although the VAT total is 0, since the 12 of the other withholdings
    // is added to it. The SUSS amount has a formula of its own.
    EXPECT_EQ(formulas.mid(6, 5), (QStringList{"Prm_RetGanancias = '-20,00'", "Prm_RetIVA = '12,00'",
                                               "Prm_RetIBrtos = '13,00'", "Prm_RetSUSS = '11,00'",
                                               "Prm_DescuentosOtorgados = '15,00'"}));
}

TEST_P(Recibos, FilasDeCreditoEnBlancoYCopias)
{
    const QString rc = QStringLiteral("000100000045X");
    venta("FC", "000100000046A", "C1CLI", "500");
    aplica("CB", rc, "C1CLI", "FC", "000100000046A", "100");
    // Other vouchers applied under this receipt: only the receipt's types,
    // only the account, never the receipt itself; a null amount counts 0.
    const auto credito = [&](const char* tc, const char* id, const char* cuenta, const char* importe) {
        // Unlike aplica, the row keeps the credit's own type and number as its key and names the
        // receipt only in the PRINT columns. That difference is what makes it a credit printed
        // under this receipt.
        sql(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                           "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) VALUES "
                           "('%1', '%2', '%3', 'FC', '000100000046A', '0001', '00000046', 'A', %4, 'CB', '%5')")
                .arg(QLatin1String(tc), QLatin1String(id), QLatin1String(cuenta), QLatin1String(importe), rc));
    };
    credito("NC", "000100000005A", "C1CLI", "30");
    credito("CBCT", "000100000006X", "C1CLI", "NULL");
    credito("FC", "000100000007A", "C1CLI", "40");      // not a receipt's type
    credito("CB", "000100000045X", "C1CLI", "50");      // the receipt itself
    credito("NC", "000100000008A", "OTRA", "60");       // another account
    // Rows of the same receipt held by another station.
    for (int i = 0; i < 4; ++i)
        sql("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, IdComplemento, Tipo) VALUES ('OTRA|ESTACION', 'CB', '" +
            rc + "', 0, '1')");
    const QString deEstacion = QStringLiteral(" FROM AUX_MV_CPTE WHERE Usuario = '") + kEstacion + u'\'';

    ParametrosRecibo p;
    p.ItemsPorPagina = 10;
    // The account is given with spaces around it and must still match the stored C1CLI.
    Resultado g = corre("CB", rc, " C1CLI ", p);
    // Credit rows have no settled voucher, hence the null COLUMNA2, and blank filler rows are told
    // apart by the two spaces in COLUMNA4. Of the five credits two remain: NC with 30 and CBCT,
    // whose null amount prints as 0,00.
    EXPECT_EQ(filas("SELECT Tipo, COLUMNA4, COLUMNA6, COLUMNA8, COLUMNA10" + deEstacion + " AND COLUMNA2 IS NULL AND "
                    "COLUMNA4 <> '  ' ORDER BY ID"),
              (QStringList{"1|NC  |NC   000100000005A|30,00|   1", "1|CBCT|CBCT 000100000006X|0,00|   1"}));
    EXPECT_EQ(g.TotalMediosPago, Currency(30));
    // Two paired rows (the settled voucher under each account) and two
    // credit rows, then six blank rows; the other station's rows do not
    // count.
    EXPECT_EQ(filas("SELECT COUNT(*)" + deEstacion + " AND COLUMNA4 = '  ' AND Tipo = '1' AND IdComplemento = 0"),
              QStringList{"6"});
    EXPECT_EQ(filas("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Usuario = 'OTRA|ESTACION'"), QStringList{"4"});

    struct Pagina {
        int items, copias;
        QStringList porTipo;   // Tipo|rows of this station
    };
    // Four rows are written before any filling. A page size of -1, 0 or 4 therefore adds no blank
    // row, and a page of 10 is filled with six. Zero copies still leave the original; with three,
    // the filled page is repeated under types 2 and 3, blank rows included.
    const Pagina paginas[] = {
        {-1, 1, {"1|4"}},
        {0, 0, {"1|4"}},
        {4, 1, {"1|4"}},
        {10, 3, {"1|10", "2|10", "3|10"}},
    };
    for (const Pagina& x : paginas) {
        ParametrosRecibo q;
        q.ItemsPorPagina = x.items;
        q.Copias = x.copias;
        corre("CB", rc, "C1CLI", q);
        EXPECT_EQ(filas("SELECT Tipo, COUNT(*)" + deEstacion + " GROUP BY Tipo ORDER BY Tipo"), x.porTipo)
            << x.items << ' ' << x.copias;
    }
    // A copy repeats its rows' columns.
    EXPECT_EQ(filas("SELECT COLUMNA2, COLUMNA3, COLUMNA9" + deEstacion + " AND Tipo = '3' AND COLUMNA2 IS NOT NULL ORDER BY ID"),
              (QStringList{"FC  -000100000046A|220,00|500,00", "FC  -000100000046A|60,00|500,00"}));
    EXPECT_EQ(filas("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Usuario = 'OTRA|ESTACION'"), QStringList{"4"});
}

TEST_P(Recibos, FormulasDelInforme)
{
    const QString rc = QStringLiteral("000100000047X");
    venta("FC", "000100000048A", "C1CLI", "2000");
    aplica("CB", rc, "C1CLI", "FC", "000100000048A", "1234.5");
    QStringList formulas{QString()};
    ParametrosRecibo p;
    p.Formulas = &formulas;
    corre("CB", rc, "C1CLI", p);
    // No entry lines: the whole list, names and spacing as the forms read
    // them; the concept is blank.
    EXPECT_EQ(formulas, (QStringList{"", "Prm_ImporteCpte = '2.000,00'", "Prm_ImporteAplicado = '1.234,50'",
                                     "Prm_ImporteSaldo = '765,50'", "Prm_ImporteEnLetras = 'Cero Pesos Con 00/100'",
                                     "Prm_ImporteMP = '0,00'", "Prm_RetGanancias = '0,00'", "Prm_RetIVA = '0,00'",
                                     "Prm_RetIBrtos = '0,00'", "Prm_RetSUSS = '0,00'",
                                     "Prm_DescuentosOtorgados = '0,00'", "Prm_Concepto = ''",
                                     "TOTAL =  '-1.234,50'"}));
    // Under a decimal point the applied amount keeps its characters like
    // the others.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    formulas = QStringList{QString()};
    corre("CB", rc, "C1CLI", p);
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    EXPECT_EQ(formulas.mid(1, 3),
              (QStringList{"Prm_ImporteCpte = '2,000.00'", "Prm_ImporteAplicado = '1,234.50'",
                           "Prm_ImporteSaldo = '765.50'"}));

    // The voucher's own row gives the withholdings when the entry has no
    // lines, and the SUSS amount whenever the lines gave none.
    sql("UPDATE V_MV_CPTE SET RetGan_Importe = 10, RetIVA_importe = 20, RETIBR_Importe = 30, ImpDescuento1 = 40, "
        "retsuss_importe = 50 WHERE IdComprobante = '000100000048A'");
    sql("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Importe, RetGan_Importe, RetIVA_importe, "
        "RETIBR_Importe, ImpDescuento1, retsuss_importe) VALUES ('CB', '" + rc + "', 0, 100, 1, 2, 3, 4, 5)");
    formulas = QStringList{QString()};
    corre("CB", rc, "C1CLI", p);
    EXPECT_EQ(formulas.mid(6, 5), (QStringList{"Prm_RetGanancias = '1,00'", "Prm_RetIVA = '2,00'",
                                               "Prm_RetIBrtos = '3,00'", "Prm_RetSUSS = '5,00'",
                                               "Prm_DescuentosOtorgados = '4,00'"}));
    // One entry line is enough to stop the fallback for the other amounts: VAT becomes the 7 of
    // the line, and profits, gross income and discount drop to 0. SUSS still comes from the
    // voucher's row, 5, because the line gave none.
    linea("CB", rc, "C5RIVA", 1, "IMPORTE, Detalle", "7, 'Retiene O''Brien'");
    formulas = QStringList{QString()};
    corre("CB", rc, "C1CLI", p);
    EXPECT_EQ(formulas.mid(6, 6), (QStringList{"Prm_RetGanancias = '0,00'", "Prm_RetIVA = '7,00'",
                                               "Prm_RetIBrtos = '0,00'", "Prm_RetSUSS = '5,00'",
                                               "Prm_DescuentosOtorgados = '0,00'", "Prm_Concepto = 'Retiene O'Brien'"}));

    // Payment orders: an advance only above zero; "CBCT" is a receipt.
    struct Saldo {
        const char* tc;
        const char* efectivo;
        const char* ultima;
    };
    // The last formula is what was paid less the 1234,50 applied. For an order 1234,5 gives 0 and
    // 1229,5 gives -5, both shown as a bare '0'; 1484,5 gives an advance of 250,00. CBCT ends with
    // TOTAL instead, on the same figures.
    const Saldo saldos[] = {{"OPG", "1234.5", "Anticipo =  '0'"},
                            {"OPG", "1229.5", "Anticipo =  '0'"},
                            {"PG", "1484.5", "Anticipo =  '250,00'"},
                            {"CBCT", "1484.5", "TOTAL =  '250,00'"}};
    for (const Saldo& x : saldos) {
        const QString id = QStringLiteral("000100000049X");
        sql("DELETE FROM MV_APLICACION");
        sql("DELETE FROM MV_ASIENTOS WHERE NUMERO = '00000049'");
        aplica(QString::fromLatin1(x.tc), id, "C1CLI", "FC", "000100000048A", "1234.5");
        // The line is a credit because a debit would be turned negative in an order when the
        // vouchers drive. CBCT leaves a credit as it is, so one letter serves the four cases.
        linea(QString::fromLatin1(x.tc), id, "C2CAJA", 1, "IMPORTE, [DEBE-HABER]", QStringLiteral("%1, 'H'").arg(x.efectivo));
        formulas = QStringList{QString()};
        corre(QString::fromLatin1(x.tc), id, "C1CLI", p);
        ASSERT_EQ(formulas.size(), 13) << x.tc;
        EXPECT_EQ(formulas[12], QString::fromLatin1(x.ultima)) << x.tc << ' ' << x.efectivo;
    }
}

TEST_P(Recibos, CotizacionCeroVaAlDialogoYOmitirGuardaLaFila)
{
    // A foreign-currency line at rate 0 cannot give its quantity: the
    // operator is asked; "ignore" keeps the row with what was already set.
    const QString rc = QStringLiteral("000100000051X");
    linea("CB", rc, "C2CAJA", 1, "IMPORTE, [DEBE-HABER], Moneda, Cotizacion", "100, 'D', '   2', 0");
    // The answer must be queued before the run, which asks for it in the middle of the line.
    testsupport::op().pushAnswer(5);
    ParametrosRecibo p;
    QStringList formulas{QString()};
    p.Formulas = &formulas;
    const Resultado g = corre("CB", rc, "C1CLI", p);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts().front().title.contains("GeneraAuxiliarRecibo_PagoCobranza"))
        << testsupport::op().prompts().front().title.toStdString();
    // Description and amount were set before the division and stay in the row; the quantity, 100 /
    // 0, remains null. The amount still counts in the total and the formulas are completed.
    EXPECT_EQ(filas("SELECT COLUMNA4, COLUMNA8, COLUMNA13 FROM AUX_MV_CPTE"), QStringList{"Caja pesos|100,00|<null>"});
    EXPECT_EQ(g.TotalMediosPago, Currency(100));
    EXPECT_EQ(formulas.size(), 13);
}

TEST_P(Recibos, LaOrdenDePagoSeImprimeConSuFormulario)
{
    // A payment order of 1484,50 by card that settles 1234,50: the form
    // shows the voucher, the card line, the words and the advance.
    const QString op = QStringLiteral("000100000052X");
    venta("FC", "000100000053A", "C1CLI", "1234.5");
    // Only the voucher row is inserted, not through venta, which would add an entry line on C1CLI.
    // The card line has to be the order's single entry line.
    sql("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, Cuenta, Importe) VALUES ('OPG', '" + op +
        "', 0, '2024-06-01T00:00:00', 'C1CLI', 1484.5)");
    aplica("OPG", op, "C1CLI", "FC", "000100000053A", "1234.5");
    linea("OPG", op, "C9TARJ", 1, "IMPORTE, TJ_NroCupon, TJ_NroSocio, TJ_cuotas, Detalle",
          "1484.5, 'c-77', '4509', 6, 'Pago a proveedor'");
    QStringList formulas{QString()};
    ParametrosRecibo p;
    p.Formulas = &formulas;
    corre("OPG", op, "C1CLI", p);

    QTemporaryDir carpeta;
    // The report folder and the report engine are shared by the process. The folder is set before
    // the engine is asked for again, and both are put back at the end, as the temporary folder
    // goes with the test.
    Componentes::reportes().CarpetaReportes = carpeta.path();
    ModGlobal::liberaReportes();
    auto& m = ModGlobal::gReportes();
    m.Formulas(formulas, 0);
    m.Destino = m.DestinoVentana();
    // Printing to a window waits for the operator, so the reply to the modal form is queued
    // beforehand.
    testsupport::op().pushModal(1);
    m.ImprimeReporte(QStringLiteral("LiqOPG.rpt"), {QString()},
                     "{V_MV_CPTE.TC} = 'OPG ' AND {V_MV_CPTE.IDCOMPROBANTE} = '" + op +
                         "' and {AUX_MV_CPTE.USUARIO} = '" + kEstacion + "'",
                     QString());
    // The text is taken out of the PDF before liberaReportes, since m refers to the engine
    // released there.
    const QString t = informestest::textoPdf(m.UltimoPdf());
    ModGlobal::liberaReportes();
    Componentes::reportes().CarpetaReportes.clear();
    // voucher numbers as the suite writes them
    for (const char* s : {"ORDEN DE PAGO", "OPG 0001-00000052 X", "FC 0001-00000053 A", "Tarjeta(Propio)", "C-77",
                          "Socio: 4509", "Nro Cuotas 6", "$ 1.484,50",
                          "Son: Un Mil Cuatrocientos Ochenta Y Cuatro Pesos Con 50/100", "Concepto: Pago a proveedor",
                          "Anticipo: $ 250,00"})
        EXPECT_TRUE(t.contains(QString::fromUtf8(s))) << s << " in\n" << t.toStdString();
}

TEST(ImporteEnLetrasRecibo, PalabrasConMayusculaInicial)
{
    // There is no fixture or base here, so the locale is set by the test itself.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    // Each word begins with a capital, and the cents follow as two digits over 100 even when they
    // are nil. Zero is written out as a word and not left blank.
    EXPECT_EQ(ImporteEnLetrasRecibo(Currency(1500)), "Un Mil Quinientos Pesos Con 00/100");
    EXPECT_EQ(ImporteEnLetrasRecibo(Currency::fromString("1500.50")), "Un Mil Quinientos Pesos Con 50/100");
    EXPECT_EQ(ImporteEnLetrasRecibo(Currency()), "Cero Pesos Con 00/100");
}

// Runs the fixture's tests once on each engine, so expected texts and row order must hold for
// both.
INSTANTIATE_TEST_SUITE_P(Motores, Recibos, ::testing::Values(Engine::SQLite, Engine::PostgreSQL), nombreMotor);

}  // namespace
