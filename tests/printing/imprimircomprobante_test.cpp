// The voucher printer: selection formula and report keys by voucher type,
// classification and print settings, printer matching, the generic entry's
// arguments, the error trap, and real runs that end in the engine's PDF.

#include <gtest/gtest.h>

#include <QFile>
#include <array>
#include <tuple>
#include <QTemporaryDir>

#include "../core/cfg_fixture.h"
#include "informes_util.h"
#include "platform/componentes.h"
#include "platform/reportes.h"
#include "printing/imprimirgenerico.h"
#include "printing/reports/motor.h"
#include "printing/vouchers/generaauxiliar.h"
#include "printing/vouchers/imprimircomprobante.h"
#include "session/modglobal_sesion.h"

using ModGlobal::ImpresorComprobante;
using ModGlobal::ParametrosImpresion;

namespace {

// Branch 0001, number 00000001 and letter A. The printer takes the letter from here, which is why
// keys such as "FC-A" appear below.
const QString kNumero = QStringLiteral("000100000001A");

// Records the report look-ups and leaves the engine alone.
class Grabador : public ImpresorComprobante {
public:
    using ImpresorComprobante::ImpresorComprobante;
    // The defaulted comparison lets a whole list of look-ups be checked at once, so their order
    // and number count as well as their contents.
    struct Busqueda {
        QString clave, estacion, numero;
        bool operator==(const Busqueda&) const = default;
    };
    std::vector<Busqueda> busquedas;
    // Position 0 is not a copy; copies 1 to 4 follow. Copy 3 is empty and copy 4 is shorter than
    // ".rpt" on purpose, for the test that adds a suffix to the file names.
    ModGlobal::ArchivosCopias copias{QString(), QStringLiteral("c1.rpt"), QStringLiteral("c2.rpt"), QString(),
                                     QStringLiteral("ab")};
    // Stays false when Ejecuta() ends without reaching the print step, which is how the accounting
    // types are recognised.
    bool impreso = false;

protected:
    // Stands in for the search of the report file. It must fill ArchivosReporte as well as return
    // a name, because later steps of Ejecuta() work on both; the returned name is the key plus
    // ".rpt", so mReporte tells which key was used last.
    QString BuscaReporte(const QString& clave, const QString& estacion, const QString& numero) override
    {
        busquedas.push_back({clave, estacion, numero});
        ArchivosReporte = copias;
        return clave + QStringLiteral(".rpt");
    }
    void Imprime() override { impreso = true; }
};

// Gives the printer tests a database per engine, with the voucher types, print settings,
// electronic vouchers and report tables empty, so that a test sees just the rows it adds through
// tipo() and config().
class Impresor : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("IMPCPTE"));
        for (const char* t : {"V_TA_CPTE", "TA_CONFIG_IMP_CPTE", "V_MV_CPTE_ELECTRONICOS", "TA_REPORTES"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        estacion = ModGlobal::gEstacion;
        // The apostrophe makes a selection wrong unless the station name is quoted as a value. The
        // name is global state, so the former one is kept in estacion and put back by TearDown().
        ModGlobal::gEstacion = QStringLiteral("CAJA|O'BRIEN");
        ModGlobal::liberaReportes();
    }
    void TearDown() override
    {
        ModGlobal::gEstacion = estacion;
        ModGlobal::liberaReportes();
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void sql(const QString& s) { ModGlobal::gDB().gCnn().Execute(s); }
    // Registers a voucher type. The second argument decides its class: "STOCK" makes it a stock
    // type and "CONTABLE" an accounting one. Both go into the statement as plain text, so pass
    // codes without apostrophes.
    static void tipo(const char* codigo, const char* sistema)
    {
        sql(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('%1', 'x', '%2')")
                .arg(QLatin1String(codigo), QLatin1String(sistema)));
    }
    // A null user is stored as NULL, the general setting; a name makes the row that user's own.
    // The number of copies is pasted as SQL text, which lets a test store NULL there, and the
    // number of lines is fixed at 30.
    static void config(const QString& tc, const QString& letra, const QString& usuario, const QString& copias,
                       const QString& impresora = QStringLiteral("Laser|LPT1"),
                       const QString& destino = QStringLiteral("Pantalla"))
    {
        sql(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, impresora, CantCopias, CantLineas, "
                           "DestinoDefault) VALUES (%1, %2, %3, %4, %5, 30, %6)")
                .arg(DB_Dll::SQLValue(tc), DB_Dll::SQLValue(letra),
                     usuario.isNull() ? QStringLiteral("NULL") : DB_Dll::SQLValue(usuario), DB_Dll::SQLValue(impresora),
                     copias, DB_Dll::SQLValue(destino)));
    }
    // Leaves the destination, the form and the flags at their defaults; tests that depend on them
    // set them afterwards.
    static ParametrosImpresion parametros(const QString& tc, const QString& reporte, const QString& seleccion = {},
                                          bool sinFiltro = false)
    {
        ParametrosImpresion p;
        p.TC = tc;
        p.IdComprobante = kNumero;
        p.IdComplemento = QStringLiteral("0");
        p.Reporte = reporte;
        p.Seleccion = seleccion;
        p.SinFiltroNumero = sinFiltro;
        return p;
    }
    QString estacion;
};

// ---------------------------------------------------------------- selection
TEST_P(Impresor, SeleccionOrdenYClavePorTipo)
{
    // IR is the one type registered here, as stock. The others have no row in V_TA_CPTE, so what
    // they do below follows from their code alone.
    tipo("IR", "STOCK");
    // Two identities appear in the selections: FC filters its print rows by this owner, while OPG,
    // PGFP and CB filter by the station name. Both need their apostrophes doubled inside the
    // formula.
    const QString w = ModGlobal::DuenoFilasImpresion();
    const QString wl = QString(w).replace(u'\'', QStringLiteral("''"));
    const QString e = QStringLiteral("CAJA|O'BRIEN");
    const QString el = QStringLiteral("'CAJA|O''BRIEN'");
    const QString n = QStringLiteral("'000100000001A'");
    using B = Grabador::Busqueda;
    // What the caller passes (type, filter flag, starting selection, report) and what must come
    // out: the final selection, the first sort field and the report look-ups in order.
    struct Caso {
        const char* tc;
        bool sinFiltro;
        QString inicial, reporte, seleccion, orden;
        std::vector<B> busquedas;
    };
    // FCC extends the caller's selection; LQ, OPG and PG replace it, so "algo" disappears, and an
    // unknown type such as XYZ leaves it alone. Without the number filter FC keeps its type clause
    // alone and T3 keeps the caller's text, but CB and PECO still filter by number. The types
    // print as written, "fcc" included. IR looks up two keys, the general stock one and then its
    // own; RETIVA, STK5CLIENTE and XYZ look up none.
    const Caso casos[] = {
        {"FCC", false, "{C_MV_CPTE.CUENTA}= 'PR0001'", "FCC",
         "{C_MV_CPTE.CUENTA}= 'PR0001' AND {C_MV_CPTE.IDCOMPROBANTE} = " + n + " AND {C_MV_CPTE.TC} = 'FCC'", "x",
         {{"FCC-A", "", ""}}},
        {"fcc", false, "", "fcc", "{C_MV_CPTE.IDCOMPROBANTE} = " + n + " AND {C_MV_CPTE.TC} = 'fcc'", "x",
         {{"fcc-A", "", ""}}},
        {"FC", false, "", "FC",
         " {V_MV_CPTE.TC} = 'FC' AND {V_MV_CPTE.IDCOMPROBANTE} = " + n +
             " AND {V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '" + wl + "'",
         "x", {{"FC-A", "", kNumero}}},
        {"FC", true, "", "FC", " {V_MV_CPTE.TC} = 'FC'", "x", {{"FC-A", "", kNumero}}},
        {"T3", true, "{V_MV_CPTE.CUENTA} = 'C1'", "T3", "{V_MV_CPTE.CUENTA} = 'C1'", "x", {{"RP_MV_3ros", e, ""}}},
        {"T3", false, "{V_MV_CPTE.CUENTA} = 'C1'", "T3",
         "({v_mv_cpte.tc} = 'OT') and ({V_MV_CPTE.IDCOMPROBANTE} = " + n + " )", "x", {{"RP_MV_3ros", e, ""}}},
        {"LQ", false, "algo", "LQ", "{V_MV_CPTE.IDCOMPROBANTE} = " + n + " AND {V_MV_CPTE.TC} = 'OT'", "x",
         {{"RP_Liq_Com", e, ""}}},
        {"OPG", false, "algo", "LiqOPG",
         "{V_MV_CPTE.TC} = 'OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = " + n + " and {AUX_MV_CPTE.USUARIO} = " + el, "x",
         {{"OPG-A", "", ""}}},
        {"OPG", false, "algo", "RETIVA", "{V_MV_CPTE.TC} = 'OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = " + n, "x", {}},
        {"PG", false, "algo", "retigan", "{V_MV_CPTE.TC} = 'PG' AND  {V_MV_CPTE.IDCOMPROBANTE} = " + n, "x",
         {{"retigan", "", ""}}},
        {"PGFP", false, "algo", "LiqOPG",
         "{AUX_MV_CPTE.TC} = 'PGFP' AND {AUX_MV_CPTE.USUARIO} = " + el + " AND  {AUX_MV_CPTE.IDCOMPROBANTE} = " + n +
             " AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0",
         "x", {{"LiqOPG", "", ""}}},
        {"CB", true, "", "CB",
         " {AUX_MV_CPTE.TC} = 'CB' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = " + n +
             " AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0 AND  {AUX_MV_CPTE.USUARIO} = " + el,
         "", {{"CB-A", "", ""}}},
        {"OP", false, "", "OP", " {V_MV_CPTE.TC} = 'OP' AND {V_MV_CPTE.IDCOMPROBANTE} = " + n + " ",
         "+{V_Mv_CpteInsumos.Id}", {{"OP-A", "", ""}}},
        {"PECO", true, "", "PECO", "{V_MV_CPTE.IDCOMPROBANTE} = " + n + " AND {V_MV_CPTE.TC} = 'PE'", "x",
         {{"COMANDA_COCINA", "", ""}}},
        {"IR", false, "", "IR",
         " {V_MV_STOCK.TC} = 'IR' AND {V_MV_STOCK.IDCOMPROBANTE} = " + n + "  AND  {V_MV_STOCK.TC} = 'IR' AND "
         "{V_MV_STOCK.IDCOMPROBANTE} = " + n + " ",
         "", {{"STK5", "", ""}, {"IR-OC", "", ""}}},
        {"STK5", false, "", "STK5CLIENTE", "", "x", {}},
        {"XYZ", false, "queda", "XYZ", "queda", "x", {}},
    };
    for (const Caso& c : casos) {
        ParametrosImpresion p = parametros(QLatin1String(c.tc), c.reporte, c.inicial, c.sinFiltro);
        // "x" marks a sort order the printer did not touch. CB and IR clear it, and OP puts the
        // line id in its place.
        p.CamposOrden = {QStringLiteral("x"), QStringLiteral("y")};
        // The printer works on the caller's object, not on a copy: the selection, the sort field
        // and the accounting flag are read back from p after Ejecuta(). So p has to outlive g.
        Grabador g(p);
        g.Ejecuta();
        const std::string caso = std::string(c.tc) + (c.sinFiltro ? " sin filtro " : " ") + c.reporte.toStdString();
        EXPECT_EQ(p.Seleccion, c.seleccion) << caso;
        EXPECT_EQ(p.CamposOrden.value(0), c.orden) << caso;
        EXPECT_EQ(g.busquedas, c.busquedas) << caso;
        EXPECT_TRUE(g.impreso) << caso;
        // With no look-up there is no ".rpt" from BuscaReporte(), and the caller's report name
        // must come through unchanged.
        if (c.busquedas.empty())
            EXPECT_EQ(g.mReporte, c.reporte) << caso;
    }
    // None of the cases may have shown a dialog, which would mean the error trap swallowed a
    // failure.
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// " ot2 " is recognised despite blanks and case. It looks up the report of OT and then puts a "2"
// before the extension of the main file and of the copies: "OT-A.rpt" becomes "OT-A2.rpt" and
// "c1.rpt" becomes "c12.rpt".
TEST_P(Impresor, OT2TomaLaVarianteDeCadaArchivo)
{
    ParametrosImpresion p = parametros(QStringLiteral("OT"), QStringLiteral(" ot2 "));
    Grabador g(p);
    g.Ejecuta();
    EXPECT_EQ(g.mReporte, QStringLiteral("OT-A2.rpt"));
    // An empty copy stays empty; a name shorter than an extension keeps
    // what it has.
    EXPECT_EQ(g.ArchivosReporte[1], QStringLiteral("c12.rpt"));
    EXPECT_EQ(g.ArchivosReporte[2], QStringLiteral("c22.rpt"));
    EXPECT_EQ(g.ArchivosReporte[3], QString());
    EXPECT_EQ(g.ArchivosReporte[4], QStringLiteral("ab2.rpt"));
}

// ---------------------------------------------------------------- classification
TEST_P(Impresor, ClasificacionYConfiguracionDeImpresion)
{
    // AS is an accounting type because of its row. NCPE and rn have none and are recognised by
    // code, in either case of letters.
    tipo("AS", "CONTABLE");
    tipo("RT", "STOCK");
    // Accounting types print no voucher report.
    for (const char* t : {"NCPE", "rn", "AS"}) {
        ParametrosImpresion p = parametros(QLatin1String(t), QLatin1String(t));
        Grabador g(p);
        g.Ejecuta();
        // The class found is written back to the caller's parameters, so the caller can tell why
        // nothing was printed.
        EXPECT_TRUE(p.EsContable) << t;
        EXPECT_FALSE(g.impreso) << t;
    }
    {
        ParametrosImpresion p = parametros(QStringLiteral("FC"), QStringLiteral("FC"));
        // FC is not an accounting type, but a flag already set by the caller is kept and stops the
        // print just the same.
        p.EsContable = true;
        Grabador g(p);
        g.Ejecuta();
        EXPECT_FALSE(g.impreso);
    }
    // A stock type: stock clauses, no caller formulas.
    {
        ParametrosImpresion p = parametros(QStringLiteral("RT"), QStringLiteral("RT"));
        p.FormulasExtra = {QString(), QStringLiteral("Total = '1'")};
        Grabador g(p);
        g.Ejecuta();
        EXPECT_TRUE(g.EsStock);
        EXPECT_FALSE(p.EsContable);
        // The caller passed two formulas and neither survives; what remains is the empty element
        // that closes the list.
        EXPECT_EQ(g.mFormulas, QStringList{QString()});
        EXPECT_EQ(g.busquedas.front().clave, QStringLiteral("STK5"));
    }
    // Other types: the caller's formulas, empty elements included, and one
    // empty element last.
    {
        ParametrosImpresion p = parametros(QStringLiteral("CB"), QStringLiteral("CB"));
        p.FormulasExtra = {QString(), QStringLiteral("Total = '1'")};
        Grabador g(p);
        g.Ejecuta();
        // Company formulas come first and their number depends on the type, so the check looks at
        // the last three elements.
        EXPECT_EQ(g.mFormulas.mid(g.mFormulas.size() - 3), QStringList({QString(), QStringLiteral("Total = '1'"), QString()}));
    }

    // "PEC" reads the settings of "PE"; a printer default takes the printer.
    config(QStringLiteral("PE"), QStringLiteral("A"), QString(), QStringLiteral("2"), QStringLiteral("Laser|LPT1"),
           QStringLiteral("Impresora"));
    {
        // There is no row for "PEC", so the values can come just from the one for "PE" with letter
        // A. The caller names no destination; the setting's 'Impresora' decides it, and it must
        // reach both the parameters and the shared report engine.
        ParametrosImpresion p = parametros(QStringLiteral("PEC"), QStringLiteral("PEC"));
        Grabador g(p);
        g.Ejecuta();
        EXPECT_EQ(g.mImpresora, QStringLiteral("Laser|LPT1"));
        EXPECT_EQ(g.CantCopias, 2);
        EXPECT_EQ(g.DestinoDefault, QStringLiteral("Impresora"));
        EXPECT_EQ(p.CodigoDestino, ModGlobal::gReportes().DestinoImpresora());
        EXPECT_EQ(ModGlobal::gReportes().Destino, ModGlobal::gReportes().DestinoImpresora());
    }

    // Electronic vouchers take their copies from "copias_efactura".
    config(QStringLiteral("FC"), QStringLiteral("A"), QString(), QStringLiteral("4"));
    // The setting for FC asks for four copies, and this row makes one number electronic. Number
    // 000100000002A stays an ordinary voucher, so the cases can tell the two sources apart.
    sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('FC', '000100000001A')"));
    struct Copias {
        const char* valor;   // nullptr: no key
        const char* numero;
        bool unaCopia;
        int copias;
        bool electronico;
    };
    // No key or "0" still gives one copy. Fractions use a comma and halves go to the even number:
    // "2,5" gives 2 and "3,5" gives 4. UnaCopia wins over both sources, and the ordinary voucher
    // ignores the key and takes the 4 of its setting.
    for (const Copias& c : {Copias{nullptr, "000100000001A", false, 1, true}, Copias{"0", "000100000001A", false, 1, true},
                            Copias{"3", "000100000001A", false, 3, true}, Copias{"2,5", "000100000001A", false, 2, true},
                            Copias{"3,5", "000100000001A", false, 4, true}, Copias{"3", "000100000001A", true, 1, true},
                            Copias{"3", "000100000002A", false, 4, false}, Copias{"3", "000100000002A", true, 1, false}}) {
        sql(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        // Configuration values are cached, so a row changed directly in the table is not sure to
        // be seen until the cache is dropped.
        ModGlobal::LiberaCacheCfg();
        if (c.valor)
            cfgtest::fila(QStringLiteral("copias_efactura"), QLatin1String(c.valor));
        ParametrosImpresion p = parametros(QStringLiteral("FC"), QStringLiteral("FC"));
        p.IdComprobante = QLatin1String(c.numero);
        p.UnaCopia = c.unaCopia;
        Grabador g(p);
        g.Ejecuta();
        const std::string caso = std::string(c.valor ? c.valor : "(sin clave)") + " " + c.numero;
        EXPECT_EQ(g.CantCopias, c.copias) << caso;
        EXPECT_EQ(g.EsElectronico, c.electronico) << caso;
        EXPECT_EQ(g.Letra, QStringLiteral("A"));
    }
    // A short number has no letter, and its settings are read with none.
    config(QStringLiteral("FC"), QString(""), QString(), QStringLiteral("7"));
    {
        ParametrosImpresion p = parametros(QStringLiteral("FC"), QStringLiteral("FC"));
        // Four characters do not reach the letter's position, so Letra is empty and the row with
        // the empty letter applies: 7 copies instead of the 4 stored for letter A.
        p.IdComprobante = QStringLiteral("0001");
        Grabador g(p);
        g.Ejecuta();
        EXPECT_EQ(g.Letra, QString());
        EXPECT_EQ(g.CantCopias, 7);
    }
}

TEST_P(Impresor, ConfiguracionDeLaEstacionAnteLaGeneral)
{
    // The station's own settings are stored under the same name that owns its print rows.
    const QString yo = ModGlobal::DuenoFilasImpresion();
    config(QStringLiteral("FC"), QStringLiteral("B"), yo, QStringLiteral("3"), QStringLiteral("Propia|COM1"),
           QStringLiteral("Impresora"));
    config(QStringLiteral("FC"), QStringLiteral("B"), QString(), QStringLiteral("5"), QStringLiteral("General|LPT1"));
    // The apostrophe in the type checks that the query quotes it, and the NULL copies check that
    // an empty number reads as 0.
    config(QStringLiteral("F'C"), QStringLiteral("B"), QString(), QStringLiteral("NULL"), QStringLiteral("Rara|X"));
    struct Caso {
        QString tc, usuario, impresora, destino;
        int copias, lineas;
    };
    // An empty user stands for this station, which finds its own row. "OTRA|PC" has none and falls
    // back to the general row. ND has no row at all: the printer is emptied and the copies become
    // 0, while the lines and the destination keep what the caller had.
    for (const Caso& c : {Caso{"FC", "", "Propia|COM1", "Impresora", 3, 30},
                          Caso{"FC", "OTRA|PC", "General|LPT1", "Pantalla", 5, 30},
                          Caso{"F'C", "", "Rara|X", "Pantalla", 0, 30},   // quoted; empty copies read 0
                          Caso{"ND", "", "", "antes", 0, 9}}) {
        // "antes" and 9 are not stored anywhere, so finding them afterwards proves that the
        // look-up did not write that output.
        QString impresora = QStringLiteral("antes"), destino = QStringLiteral("antes"), usuario = c.usuario;
        int16_t copias = 9, lineas = 9;
        ModGlobal::ObtieneImpresoraComprobante(c.tc, QStringLiteral("B"), impresora, copias, lineas, destino, usuario);
        EXPECT_EQ(impresora, c.impresora) << c.tc.toStdString();
        EXPECT_EQ(copias, c.copias) << c.tc.toStdString();
        EXPECT_EQ(lineas, c.lineas) << c.tc.toStdString();
        EXPECT_EQ(destino, c.destino) << c.tc.toStdString();
        // The user goes in and comes out: an empty one is replaced by the station's own name, a
        // given one is kept.
        EXPECT_EQ(usuario, c.usuario.isEmpty() ? yo : c.usuario);
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// ---------------------------------------------------------------- the error trap
TEST_P(Impresor, ElErrorDeUnPasoReintentaSigueOSale)
{
    // A report file that is not a layout: the run of the engine fails.
    QTemporaryDir dir;
    // The name is used again below, to recognise the dialogs that belong to this failure.
    const QString malo = dir.filePath(QStringLiteral("malo.rpt"));
    {
        QFile f(malo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("no es un formulario");
    }
    // The operator's answers in order, the number of dialogs they lead to, and the value the
    // engine is left with.
    struct Caso {
        std::vector<int> respuestas;
        int dialogos;
        int16_t opcion;
    };
    // Retry runs the failing step again, which fails the same way and asks a second time; Abort
    // then ends with 0. Ignore goes on past the failure, so the run counts as completed with 30.
    for (const Caso& c : {Caso{{Msg::Retry, Msg::Abort}, 2, 0}, Caso{{Msg::Ignore}, 1, 30}, Caso{{Msg::Abort}, 1, 0}}) {
        // The engine is shared between cases, and a value left by the former one could pass for
        // the result of this one.
        ModGlobal::liberaReportes();
        auto& op = testsupport::op();
        op.clear();
        for (int r : c.respuestas)
            op.pushAnswer(r);
        ParametrosImpresion p = parametros(QStringLiteral("XYZ"), QStringLiteral("XYZ"));
        // A form named by the caller is used as the report file, so the broken file is reached
        // without any row in the report tables.
        p.Formulario = malo;
        ModGlobal::ImprimirComprobante(p);
        int dialogos = 0;
        for (const auto& pr : op.prompts()) {
            ++dialogos;
            // A dialog from some other cause would also raise the count, so its title or text must
            // point to this failure.
            EXPECT_TRUE(pr.title.contains(QStringLiteral("ImprimirComprobante")) ||
                        pr.text.contains(QStringLiteral("malo.rpt")))
                << pr.title.toStdString() << ": " << pr.text.toStdString();
        }
        EXPECT_EQ(dialogos, c.dialogos);
        EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, c.opcion);
    }
}

// ---------------------------------------------------------------- real runs
// The purchase invoice through the entry, as the freight frame passes it:
// its account (with an apostrophe) selects the row, printed with the
// default purchase form.
TEST_P(Impresor, LaCompraSeImprimeConLaCuentaComoValor)
{
    // Two invoices share type and number and differ in account and amount, so just the account can
    // pick the right one: 121 for PR'9 against 242 for PR0001.
    tipo("FCC", "COMPRAS");
    sql(QStringLiteral("DELETE FROM C_MV_CPTE"));
    sql(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Importe_S_IVA) VALUES "
                       "('FCC', '000200000170A', 'PR''9', '2024-03-05T00:00:00', 121, 100)"));
    sql(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Importe_S_IVA) VALUES "
                       "('FCC', '000200000170A', 'PR0001', '2024-03-05T00:00:00', 242, 200)"));
    auto& op = testsupport::op();
    QString texto;
    // Answers the viewer window. The text is taken from the PDF here, during the call that carries
    // its file name.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r)
            texto = informestest::textoPdf(r->fields.value(QStringLiteral("archivo")).toString());
        return 1;
    });
    // These are variables because the entry takes its arguments by reference: the type comes back
    // trimmed but still in lower case. The account's trailing blank must go too, or the stored
    // PR'9 would not match.
    QString tc = QStringLiteral(" fcc "), numero = QStringLiteral("000200000170A"), cuenta = QStringLiteral("PR'9 "),
            fecha;
    ModImprimirGenerico::ImprimirComprobanteGenerico(tc, numero, cuenta, fecha);
    EXPECT_EQ(tc, QStringLiteral("fcc"));
    EXPECT_TRUE(texto.contains(QStringLiteral("PR'9"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("121,00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("PR0001"))) << texto.toStdString();
    // The viewer is a window; a prompt of any other kind would be an error message or a question.
    for (const auto& pr : op.prompts())
        EXPECT_EQ(pr.kind, OperatorPrompt::Window) << pr.text.toStdString();
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 30);
}

// ---------------------------------------------------------------- copies
// Records the runs with the destination and printer the engine had.
class Copista : public ImpresorComprobante {
public:
    using ImpresorComprobante::ImpresorComprobante;
    // One entry per call of corre(), so the list shows the copies in the order they would have
    // been printed.
    struct Corrida {
        QString archivo;
        QStringList formulas, subreportes;
        int16_t destino;
        QString impresora, puerto;
    };
    std::vector<Corrida> corridas;
    ModGlobal::ArchivosCopias copias;

protected:
    // Hands out the files of the case at hand; an empty entry means that copy has no report file.
    QString BuscaReporte(const QString& clave, const QString&, const QString&) override
    {
        ArchivosReporte = copias;
        return clave + QStringLiteral(".rpt");
    }
    // Replaces just the run of one file, so the choice of copies, captions, destination and
    // printer is still the real one. The engine's values are copied at this moment because they
    // are shared and a later copy can change them.
    void corre(const QString& archivo, const QStringList& formulas, const QStringList& subreportes) override
    {
        auto& m = ModGlobal::gReportes();
        corridas.push_back({archivo, formulas, subreportes, m.Destino, m.Impresora, m.PuertoImpresora});
    }
};

// Checks which file each copy uses, its caption and where it goes, for the combinations of
// destination, default, number of copies and form.
TEST_P(Impresor, CopiasArchivosYLeyendas)
{
    QTemporaryDir dir;
    // f[0] is left empty, so index 0 in the cases below means a copy without a file.
    QString f[5];
    for (int i = 1; i <= 4; ++i) {
        f[i] = dir.filePath(QStringLiteral("f%1.rpt").arg(i));
        QFile x(f[i]);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        // The content is minimal because Copista never lets the engine run the file.
        x.write("{}");
    }
    ModGlobal::impresorasDelEquipo() = [] {
        // The setting says "Laser|LPT1", and this machine knows that printer just by its
        // redirected name. A print is expected to use the installed name and port, TS3, not the
        // configured ones.
        return std::vector<ImpresoraInstalada>{{QStringLiteral("Laser (redirigido 3)"), QStringLiteral("TS3")}};
    };
    const QString O = QStringLiteral("Encabezado = 'ORIGINAL'"), D = QStringLiteral("Encabezado = 'DUPLICADO'"),
                  T = QStringLiteral("Encabezado = 'TRIPLICADO'");
    struct Caso {
        const char* nombre;
        const char* tc;
        const char* reporte;
        // 0 is the screen, 1 the printer, and -1 leaves the choice to the stored default in the
        // next field.
        int16_t destino;
        const char* defecto;
        const char* copias;
        std::array<int, 5> archivos;   // index into f (0: empty) of copies 1-4
        const char* formulario;
        std::vector<QString> corridas;   // file names printed
        std::vector<QString> leyendas;   // formula value 4 of each run
        int16_t destinoFinal;
        int mensajes;
    };
    const auto n = [&](int i) { return f[i]; };
    const Caso casos[] = {
        {"destino 0 con impresora por defecto", "FC", "FC", 0, "Impresora", "1", {0, 1, 2, 3, 4}, "", {n(1)}, {O}, 0, 0},
        {"-1 Ninguno", "FC", "FC", -1, "Ninguno", "1", {0, 1, 2, 3, 4}, "", {n(1)}, {O}, 0, 0},
        {"0 copias", "FC", "FC", -1, "Pantalla", "0", {0, 1, 2, 3, 4}, "", {n(1)}, {O}, 0, 0},
        {"5 copias impresora", "FC", "FC", -1, "Impresora", "5", {0, 1, 2, 3, 4}, "",
         {n(1), n(2), n(3), n(4), n(4)}, {O, D, T, T, T}, 1, 0},
        {"5 copias pantalla", "FC", "FC", -1, "Pantalla", "5", {0, 1, 2, 3, 4}, "", {n(1), n(2), n(3), n(4)},
         {O, D, T, T}, 0, 0},
        {"iguales impresora", "FC", "FC", -1, "Impresora", "2", {0, 1, 1, 3, 4}, "", {n(1), n(1)}, {O, D}, 1, 0},
        {"iguales pantalla", "FC", "FC", -1, "Pantalla", "2", {0, 1, 1, 3, 4}, "", {n(1)}, {O}, 0, 0},
        {"selectivo", "FC", "FC", -1, "Selectivo", "2", {0, 1, 2, 3, 4}, "", {}, {}, 0, 0},
        {"falta la copia 2", "FC", "FC", 0, "", "3", {0, 1, 0, 3, 4}, "", {n(1), n(3)}, {O, T}, 0, 1},
        {"retencion sin archivo", "PG", "RETIVA", 0, "", "1", {0, 0, 0, 0, 0}, "", {"RETIVA.rpt"}, {""}, 0, 0},
        {"Todos", "FC", "FC", 0, "", "2", {0, 1, 2, 3, 4}, "Todos", {n(1), n(2)}, {O, D}, 0, 0},
        {"formulario", "FC", "FC", 0, "", "2", {0, 1, 2, 3, 4}, "f3", {n(3)}, {""}, 0, 0},
    };
    for (const Caso& c : casos) {
        // The settings row is rewritten per case; leaving the former one would give two rows for
        // the same type and letter.
        sql(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE"));
        config(QLatin1String(c.tc), QStringLiteral("A"), QString(), QLatin1String(c.copias),
               QStringLiteral("Laser|LPT1"), QLatin1String(c.defecto));
        ModGlobal::liberaReportes();
        testsupport::op().clear();
        ParametrosImpresion p = parametros(QLatin1String(c.tc), QLatin1String(c.reporte));
        p.CodigoDestino = c.destino;
        // "f3" in the table stands for the path of the third file, which is known just at run
        // time.
        p.Formulario = QString(QLatin1String(c.formulario)) == QLatin1String("f3") ? f[3] : QLatin1String(c.formulario);
        Copista g(p);
        for (int i = 1; i <= 4; ++i)
            g.copias[size_t(i)] = c.archivos[size_t(i)] ? f[c.archivos[size_t(i)]] : QString();
        g.Ejecuta();
        std::vector<QString> archivos, leyendas;
        for (const auto& r : g.corridas) {
            archivos.push_back(r.archivo);
            // value() returns an empty string when the list is shorter, which is what the cases
            // without a caption expect.
            leyendas.push_back(r.formulas.value(3));
            if (r.destino == 1) {
                EXPECT_EQ(r.impresora, QStringLiteral("Laser (redirigido 3)")) << c.nombre;
                EXPECT_EQ(r.puerto, QStringLiteral("TS3")) << c.nombre;
            }
            EXPECT_EQ(r.destino, c.destinoFinal) << c.nombre;
        }
        EXPECT_EQ(archivos, c.corridas) << c.nombre;
        EXPECT_EQ(leyendas, c.leyendas) << c.nombre;
        // The destination decided from the setting is also written back to the caller, even when
        // no copy was run.
        EXPECT_EQ(p.CodigoDestino, c.destinoFinal) << c.nombre;
        EXPECT_EQ(int(testsupport::op().messages().size()), c.mensajes) << c.nombre;
        EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 30) << c.nombre;
    }
    // An electronic voucher: the five values, the caption in the last.
    sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('FC', '000100000001A')"));
    {
        // The last setting above still asks for two copies with different files, yet one run is
        // expected, since the electronic voucher has its own count.
        ParametrosImpresion p = parametros(QStringLiteral("FC"), QStringLiteral("FC"));
        Copista g(p);
        g.copias = {QString(), f[1], f[2], f[3], f[4]};
        g.Ejecuta();
        ASSERT_EQ(g.corridas.size(), 1u);
        const QStringList& v = g.corridas[0].formulas;
        ASSERT_EQ(v.size(), 5);
        EXPECT_TRUE(v[0].startsWith(QStringLiteral("NombreEmpresa='")));
        EXPECT_TRUE(v[1].startsWith(QStringLiteral("Localidad='Ingresos Brutos: ")));
        EXPECT_TRUE(v[2].startsWith(QStringLiteral("Direccion='Inicio de Actividades: ")));
        EXPECT_TRUE(v[3].startsWith(QStringLiteral("Encabezado='")));
        EXPECT_EQ(v[4], QStringLiteral("CodigoPostal='ORIGINAL' "));
    }
    // The printer list is global and TearDown() does not restore it, so the test puts the real one
    // back.
    ModGlobal::impresorasDelEquipo() = ImpresorasInstaladas;
}

TEST_P(Impresor, LaImpresoraQueFaltaSePreguntaAlOperador)
{
    config(QStringLiteral("FC"), QStringLiteral("A"), QString(), QStringLiteral("1"), QStringLiteral("Fantasma | P1"),
           QStringLiteral("Impresora"));
    QTemporaryDir dir;
    const QString f1 = dir.filePath(QStringLiteral("f1.rpt"));
    {
        QFile x(f1);
        ASSERT_TRUE(x.open(QIODevice::WriteOnly));
        x.write("{}");
    }
    // Counts the looks at the printer list; the printer exists from the second one on.
    int vistas = 0;
    ModGlobal::impresorasDelEquipo() = [&] {
        // the printer appears on the second look
        return ++vistas >= 2 ? std::vector<ImpresoraInstalada>{{QStringLiteral("Fantasma"), QStringLiteral("P2")}}
                             : std::vector<ImpresoraInstalada>{};
    };
    // The answer given, then the runs, destination, printer and port expected, and the final state
    // of the engine.
    struct Caso {
        int respuesta;
        size_t corridas;
        int16_t destino;
        QString impresora, puerto;
        int16_t opcion;
    };
    // Yes looks again, finds the printer and prints with the configured port P1, not the installed
    // P2, because the name matched exactly. No sends the voucher to the screen with no printer
    // set. Cancel runs nothing, so its destination and printer columns are not compared.
    for (const Caso& c : {Caso{Msg::Yes, 1, 1, "Fantasma", "P1", 30}, Caso{Msg::No, 1, 0, "", "", 30},
                          Caso{Msg::Cancel, 0, 1, "", "", 0}}) {
        // Starting from -100 keeps the printer missing for the whole case; starting from 0 lets
        // the retry find it.
        vistas = c.respuesta == Msg::Yes ? 0 : -100;
        ModGlobal::liberaReportes();
        auto& op = testsupport::op();
        op.clear();
        op.pushAnswer(c.respuesta);
        ParametrosImpresion p = parametros(QStringLiteral("FC"), QStringLiteral("FC"));
        p.CodigoDestino = -1;
        Copista g(p);
        g.copias = {QString(), f1, f1, f1, f1};
        g.Ejecuta();
        ASSERT_EQ(op.prompts().size(), 1u) << c.respuesta;
        EXPECT_EQ(op.prompts()[0].title, QStringLiteral("No se pudo imprimir el comprobante"));
        // The message names the device alone, trimmed and without its port.
        EXPECT_EQ(op.prompts()[0].text,
                  QStringLiteral("La impresora configurada para este comprobante no esta disponible:\r\nFantasma\r\n\r\n"
                                 "Debe reconfigurarse desde Utilidades > Configuracion de impresion de comprobantes "
                                 "(lo debe hacer un administrador).\r\n\r\nSi = Reintentar\r\nNo = Ver el comprobante "
                                 "en pantalla\r\nCancelar = No imprimir"));
        ASSERT_EQ(g.corridas.size(), c.corridas) << c.respuesta;
        if (c.corridas) {
            EXPECT_EQ(g.corridas[0].destino, c.destino);
            EXPECT_EQ(g.corridas[0].impresora, c.impresora);
            EXPECT_EQ(g.corridas[0].puerto, c.puerto);
        }
        EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, c.opcion) << c.respuesta;
    }
    ModGlobal::impresorasDelEquipo() = ImpresorasInstaladas;
}

// ---------------------------------------------------------------- header
TEST_P(Impresor, FormulasDelEmisor)
{
    // With no rate descriptions stored yet, the first block sees an issuer without any data.
    for (const char* t : {"V_MV_CPTE", "TA_CONDIVA"})
        sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    // Every address value empty: no empty "()" nor "Tel:" without a number.
    {
        ParametrosImpresion p = parametros(QStringLiteral("OP"), QStringLiteral("OP"));
        Grabador g(p);
        g.Ejecuta();
        EXPECT_EQ(g.mLineaDireccion, QString());
        // The telephone formula is still sent, with an empty value and without its "Telefono:"
        // label.
        EXPECT_TRUE(g.mFormulas.contains(QStringLiteral("Telefono= ''"))) << g.mFormulas.join(u'|').toStdString();
    }
    // The blanks around the telephone must not reach the page, and the tax condition is a code
    // whose text is stored in TA_CONDIVA.
    for (const auto& [k, v] : {std::pair{"NOMBRE", "Almacén D'Angelo"}, std::pair{"CALLE", "Belgrano"},
                               std::pair{"NUMERO", "120"}, std::pair{"CPOSTAL", "5000"},
                               std::pair{"Localidad", "Córdoba"}, std::pair{"PROVINCIA", "Córdoba"},
                               std::pair{"TELEFONO", " 351-555 "}, std::pair{"cuit", "30-1"},
                               std::pair{"CONDIVAEMPRESA", "1"}})
        cfgtest::fila(QLatin1String(k), QString::fromUtf8(v));
    ModGlobal::LiberaCacheCfg();
    // Code 1 is what CONDIVAEMPRESA holds; the description found here becomes "IVA:Responsable
    // Inscripto" in the formulas.
    sql(QStringLiteral("INSERT INTO TA_CONDIVA (Codigo, DESCRIPCION) VALUES ('1', 'Responsable Inscripto')"));
    struct Caso {
        const char* tc;
        const char* reporte;
        QStringList formulas;
    };
    // The address goes into a single line and its town, postal code and telephone are also sent as
    // formulas of their own.
    const QStringList cabecera = {QStringLiteral("NombreEmpresa = 'Almacén D'Angelo'"),
                                  QStringLiteral("Direccion = 'Belgrano 120 (5000) Córdoba - Córdoba Tel:351-555'"),
                                  QStringLiteral("Localidad= 'Córdoba'"), QStringLiteral("CodigoPostal= '5000'"),
                                  QStringLiteral("Telefono= 'Telefono:351-555'")};
    const QStringList iva = {QStringLiteral("Condicion IVA= 'IVA:Responsable Inscripto'"), QStringLiteral("CUIT= 'CUIT:30-1'")};
    // The caller's formulas follow, their empty first element included.
    const QStringList extra = {QString(), QStringLiteral("Total = '1'")};
    // OP and CB carry the header and the tax lines, STK5 and T3 the header alone, and IR neither.
    // IR is not registered as a stock type in this test, so the caller's formulas are kept here,
    // unlike with RT above.
    for (const Caso& c : {Caso{"OP", "OP", cabecera + iva + extra}, Caso{"STK5", "STK5", cabecera + extra},
                          Caso{"T3", "T3", cabecera + extra}, Caso{"IR", "IR", extra},
                          Caso{"CB", "CB", cabecera + iva + extra}}) {
        ParametrosImpresion p = parametros(QLatin1String(c.tc), QLatin1String(c.reporte));
        p.FormulasExtra = {QString(), QStringLiteral("Total = '1'")};
        Grabador g(p);
        g.Ejecuta();
        // The list closes with one empty element, so the expected one needs it too.
        EXPECT_EQ(g.mFormulas, c.formulas + QStringList{QString()}) << c.tc;
    }
    {
        ParametrosImpresion p = parametros(QStringLiteral("T3"), QStringLiteral("T3"));
        Grabador g(p);
        g.Ejecuta();
        // This member has a leading blank that the same formula in the list does not have.
        EXPECT_EQ(g.mFormLocalidad, QStringLiteral(" Localidad= 'Córdoba'"));
        EXPECT_EQ(g.mFormTelefono, QStringLiteral("Telefono= 'Telefono:351-555'"));
    }
}

// The address line prints only what the company data holds.
TEST(LineaDireccion, SoloLoQueHay)
{
    struct Caso {
        const char *calle, *numero, *cp, *localidad, *provincia, *telefono, *linea;
    };
    // Each part brings its own punctuation: no postal code means no parentheses, no town means no
    // dash before the province, and no telephone means no "Tel:". Values made of blanks count as
    // empty, so the last case gives an empty line.
    for (const Caso& c : {Caso{"Belgrano", "120", "5000", "Córdoba", "Córdoba", "351-555",
                               "Belgrano 120 (5000) Córdoba - Córdoba Tel:351-555"},
                          Caso{"Av. Siempreviva", "742", "", "", "", "", "Av. Siempreviva 742"},
                          Caso{"Mitre", "88", "", "Rosario", "", " 341-1 ", "Mitre 88 Rosario Tel:341-1"},
                          Caso{"", "", "", "", "Santa Fe", "", "Santa Fe"},
                          Caso{" ", "", "  ", "", "", "", ""}}) {
        EXPECT_EQ(ModGlobal::LineaDireccion(QString::fromUtf8(c.calle), QString::fromUtf8(c.numero),
                                            QString::fromUtf8(c.cp), QString::fromUtf8(c.localidad),
                                            QString::fromUtf8(c.provincia), QString::fromUtf8(c.telefono)),
                  QString::fromUtf8(c.linea));
    }
    // The label is added to a trimmed number, and a blank number gives nothing rather than a bare
    // label.
    EXPECT_EQ(ModGlobal::TextoTelefono(QStringLiteral(" 351-555 ")), QStringLiteral("Telefono:351-555"));
    EXPECT_EQ(ModGlobal::TextoTelefono(QStringLiteral("  ")), QString());
}

// ---------------------------------------------------------------- payments
TEST_P(Impresor, DetalleDePagosYPieDePagina)
{
    // TA_CONFIGURACION is emptied as well, so no stored legend reaches the footer before the test
    // adds one.
    for (const char* t : {"MV_APLICACION", "MV_ASIENTOS", "MA_CUENTAS", "TA_CONFIGURACION"})
        sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    ModGlobal::LiberaCacheCfg();
    // The third value is the account's payment medium, which decides the total its lines go to: EF
    // cash, TJ card, CH cheque, and DC under the others. The customer's account has none and is
    // stored as NULL.
    for (const auto& [codigo, descripcion, medio] :
         {std::tuple{"CAJA1", "Caja pesos", "EF"}, std::tuple{"CAJA2", "Caja dolares", "EF"},
          std::tuple{"VISA", "Visa", "TJ"}, std::tuple{"CHQ", "Cheques de terceros", "CH"},
          std::tuple{"DC", "Deposito", "DC"}, std::tuple{"CLI", "Cliente", ""}})
        sql(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO) VALUES ('%1', '%2', %3)")
                .arg(QLatin1String(codigo), QLatin1String(descripcion),
                     *medio ? u'\'' + QLatin1String(medio) + u'\'' : QStringLiteral("NULL")));
    // Receipt 0001-00000050-X applied to the invoice 000100000001A, and its lines.
    const auto aplica = [](const char* tc, const char* numero, const char* origen) {
        // %2 is used twice: alone as the number, and between branch and letter to form the full
        // voucher id, so "00000050" also gives 000100000050X.
        sql(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, TCO_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, "
                           "LETRA_ORIGEN, SUCURSAL, NUMERO, LETRA) VALUES ('%1', '0001%2X', 'FC', '0001', '%3', 'A', "
                           "'0001', '%2', 'X')")
                .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(origen)));
    };
    // Grows with each line over all the receipts, so the lines keep distinct positions in the
    // order they are entered.
    int secuencia = 0;
    const auto linea = [&](const char* tc, const char* numero, const char* cuenta, const char* importe,
                           const char* lado) {
        sql(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, IMPORTE, "
                           "[DEBE-HABER]) VALUES ('%1', '0001', '%2', 'X', '%3', %4, %5, '%6')")
                .arg(QLatin1String(tc), QLatin1String(numero), QLatin1String(cuenta), QString::number(++secuencia),
                     QLatin1String(importe), QLatin1String(lado)));
    };
    // Invoice 1: cash on two accounts (A, B, A), 100 debit 30 credit on the
    // cheque, a card, a DC and the customer's own line (no medium).
    aplica("CBCT", "00000050", "00000001");
    // Cash adds up to 10 + 5 + 2.5 = 17.5, the lower-case "d" counting as a debit. The cheque is
    // 100 less the 30 credited, 70. The customer's 500 belongs to no medium and must not show up
    // in any total.
    linea("CBCT", "00000050", "CAJA1", "10", "D");
    linea("CBCT", "00000050", "CAJA2", "5", "D");
    linea("CBCT", "00000050", "CAJA1", "2.5", "d");
    linea("CBCT", "00000050", "CHQ", "100", "D");
    linea("CBCT", "00000050", "CHQ", "30", "H");
    linea("CBCT", "00000050", "VISA", "20", "D");
    linea("CBCT", "00000050", "DC", "7", "D");
    linea("CBCT", "00000050", "CLI", "500", "H");
    // Invoice 2: cheque only; invoice 3: two cash lines with one description.
    aplica("CBCT", "00000051", "00000002");
    linea("CBCT", "00000051", "CHQ", "40", "D");
    aplica("CBCT", "00000052", "00000003");
    linea("CBCT", "00000052", "CAJA2", "1", "D");
    linea("CBCT", "00000052", "CAJA2", "2", "D");

    const ModGlobal::DetallePago d1 = ModGlobal::DetallePagos(QStringLiteral("FC"), kNumero);
    // The label depends on the order of the lines, not just on which accounts appear. Here the
    // accounts come as pesos, dollars, pesos and the label is that of pesos; further down dollars,
    // dollars, pesos gives the generic one.
    EXPECT_EQ(d1.etiquetaEfectivo, QStringLiteral("Caja pesos"));
    EXPECT_EQ(d1.efectivo, Currency::fromString(QStringLiteral("17.5")));
    EXPECT_EQ(d1.etiquetaCheque, QStringLiteral("Cheques de terceros"));
    EXPECT_EQ(d1.cheque, Currency::fromString(QStringLiteral("70")));
    EXPECT_EQ(d1.etiquetaTarjeta, QStringLiteral("Visa"));
    EXPECT_EQ(d1.etiquetaOtros, QStringLiteral("Deposito"));
    EXPECT_EQ(d1.otros, Currency::fromString(QStringLiteral("7")));
    // The order on the page is cash, card, others and cheque, whatever the order of the entries.
    // Amounts use a decimal comma and carry no trailing zeros.
    EXPECT_EQ(ModGlobal::FormulaPieDePagina(d1, QString()),
              QStringLiteral("PieDePagina = 'Su pago: Caja pesos 17,5 Visa 20 Deposito 7 Cheques de terceros 70'"));

    const ModGlobal::DetallePago d2 = ModGlobal::DetallePagos(QStringLiteral("FC"), QStringLiteral("000100000002A"));
    // Media without payments still leave their separating blanks, which is why the runs of 7 and
    // 22 are spelled out. After a payment the legend is trimmed and set in "-> (...)".
    EXPECT_EQ(ModGlobal::FormulaPieDePagina(d2, QStringLiteral(" Gracias ")),
              QStringLiteral("PieDePagina = 'Su pago:") + QString(7, u' ') + QStringLiteral("Cheques de terceros 40") +
                  QString(22, u' ') +
                  QStringLiteral("-> (Gracias)'"));
    const ModGlobal::DetallePago d3 = ModGlobal::DetallePagos(QStringLiteral("FC"), QStringLiteral("000100000003A"));
    EXPECT_EQ(d3.etiquetaEfectivo, QStringLiteral("Caja dolares"));
    // Two descriptions in the same medium: the generic label.
    linea("CBCT", "00000052", "CAJA1", "1", "D");
    // The same invoice is read again after the new line, so the label is worked out from the
    // entries on each call.
    EXPECT_EQ(ModGlobal::DetallePagos(QStringLiteral("FC"), QStringLiteral("000100000003A")).etiquetaEfectivo,
              QStringLiteral("EFECTIVO"));
    // No receipt: the bare legend.
    const ModGlobal::DetallePago d4 = ModGlobal::DetallePagos(QStringLiteral("FP"), kNumero);
    // Without payments "Su pago:" is left out and the legend goes without arrow or parentheses,
    // but the 7 blanks remain.
    EXPECT_EQ(ModGlobal::FormulaPieDePagina(d4, QStringLiteral("Gracias")), QStringLiteral("PieDePagina = '") + QString(7, u' ') + QStringLiteral("Gracias'"));

    // In the printer: only "FC" and "FP" get the footer, after the header.
    cfgtest::fila(QStringLiteral("LEYENDACOMPROBANTES"), QStringLiteral("Gracias"));
    // Needed for the legend just stored to be read instead of a cached value.
    ModGlobal::LiberaCacheCfg();
    for (const char* t : {"FC", "ND"}) {
        ParametrosImpresion p = parametros(QLatin1String(t), QLatin1String(t));
        Grabador g(p);
        g.Ejecuta();
        // Exactly one match is required for FC, so a footer added twice fails as well as a missing
        // one.
        const bool tiene = g.mFormulas.filter(QStringLiteral("PieDePagina")).size() == 1;
        EXPECT_EQ(tiene, QLatin1String(t) == QLatin1String("FC")) << t;
    }
}

// Runs the tests of the fixture once per engine; the plain tests of this file need no database and
// run once.
INSTANTIATE_TEST_SUITE_P(Motores, Impresor, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

// ---------------------------------------------------------------- printers
TEST(ImpresoraDelComprobante, CoincidenciaExactaYPorRedireccion)
{
    // A closing "(redirigido n)" or "(Redirected n)" is cut off and the rest trimmed. A plain
    // "(1)" is part of the printer's name and stays, and so does a redirection mark that is not
    // the last thing in the name.
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral("Laser Oficina (redirigido 2)")), QStringLiteral("Laser Oficina"));
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral("Caja (Redirected 3)")), QStringLiteral("Caja"));
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral(" Caja (1) ")), QStringLiteral("Caja (1)"));
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral("A (redir) (x)")), QStringLiteral("A (redir) (x)"));

    // The blanks around the redirected printer are there to show that its name and port are
    // trimmed when they are handed out.
    const std::vector<ImpresoraInstalada> instaladas = {{QStringLiteral("Caja (1)"), QStringLiteral("COM1")},
                                                        {QStringLiteral(" Laser Oficina (redirigido 2) "),
                                                         QStringLiteral(" TS002 ")},
                                                        {QStringLiteral("A (redir) (x)"), QStringLiteral("P9")}};
    struct Caso {
        QString nombre;
        bool existe;
        QString dispositivo, puerto;
    };
    // An exact match, ignoring case and outer blanks, returns the name as asked and leaves the
    // port alone. Failing that, names are compared without the redirection suffix and the
    // installed name and port are returned, so session 5 finds the printer of session 2. "Caja"
    // does not find "Caja (1)". A blank name counts as found and changes nothing.
    for (const Caso& c : {Caso{"Laser Oficina", true, "Laser Oficina (redirigido 2)", "TS002"},
                          Caso{"Laser Oficina (redirigido 5)", true, "Laser Oficina (redirigido 2)", "TS002"},
                          Caso{" laser oficina (REDIRIGIDO 2)", true, " laser oficina (REDIRIGIDO 2)", "mio"},
                          Caso{"Caja", false, "Caja", "mio"}, Caso{"caja (1)", true, "caja (1)", "mio"},
                          Caso{"A (redir)", false, "A (redir)", "mio"}, Caso{"  ", true, "  ", "mio"}}) {
        // "mio" is the caller's port; it remains unless the match was made through the redirection
        // suffix.
        QString dispositivo, puerto = QStringLiteral("mio");
        EXPECT_EQ(ModGlobal::ExisteImpresora(c.nombre, dispositivo, puerto, instaladas), c.existe)
            << c.nombre.toStdString();
        EXPECT_EQ(dispositivo, c.dispositivo) << c.nombre.toStdString();
        EXPECT_EQ(puerto, c.puerto) << c.nombre.toStdString();
    }
    QString d, pt;
    // With no name and no printers installed the answer is no.
    EXPECT_FALSE(ModGlobal::ExisteImpresora(QString(), d, pt, {}));
}

// ---------------------------------------------------------------- the entry
TEST(EntradaGenerica, ArgumentosDelImpresorPorTipo)
{
    using ModImprimirGenerico::Preparacion;
    // The account goes in with the type; the kind of preparation, the report, the selection and
    // the entry date are what must come out.
    struct Caso {
        const char* tc;
        const char* cuenta;
        Preparacion prep;
        QString reporte, seleccion, fecha;
    };
    // FCC alone filters by account and receives the date. The account loses its trailing blank and
    // has its apostrophe doubled, PR'01 becoming 'PR''01', and an empty one still filters, by ''.
    // Payment orders of the three types print the report LiqOPG; the rest use the type as their
    // report, in the letters it was written with.
    for (const Caso& c : {Caso{"fcc", "PR'01 ", Preparacion::CompraConCuenta, "fcc", "{C_MV_CPTE.CUENTA}= 'PR''01'", "F"},
                          Caso{"FCC", "", Preparacion::CompraConCuenta, "FCC", "{C_MV_CPTE.CUENTA}= ''", "F"},
                          Caso{"FPC", "PR01", Preparacion::General, "FPC", "", ""},
                          Caso{"FC", "C1", Preparacion::General, "FC", "", ""},
                          Caso{"cbct", "C1", Preparacion::Recibo, "cbct", "", ""},
                          Caso{"PG", "C1", Preparacion::OrdenDePago, "LiqOPG", "", ""},
                          Caso{"pgfp", "C1", Preparacion::OrdenDePago, "LiqOPG", "", ""},
                          Caso{"OPG", "C1", Preparacion::OrdenDePago, "LiqOPG", "", ""}}) {
        const QString tc = QLatin1String(c.tc);
        EXPECT_EQ(ModImprimirGenerico::PreparacionDe(tc), c.prep) << c.tc;
        // "F" is a mark rather than a date: it shows whether the argument was passed on or
        // dropped.
        const ParametrosImpresion p =
            ModImprimirGenerico::ArgumentosImpresion(tc, kNumero, QLatin1String(c.cuenta), QStringLiteral("F"));
        EXPECT_EQ(p.TC, tc);
        EXPECT_EQ(p.Reporte, c.reporte) << c.tc;
        EXPECT_EQ(p.Seleccion, c.seleccion) << c.tc;
        EXPECT_EQ(p.FechaAsiento, c.fecha) << c.tc;
        EXPECT_EQ(p.IdComplemento, QStringLiteral("0"));
        // 0 asks for the screen outright, so a stored default of 'Impresora' does not apply to
        // prints from this entry.
        EXPECT_EQ(p.CodigoDestino, 0);
        EXPECT_FALSE(p.SinFiltroNumero || p.EsContable || p.UnaCopia);
        // One empty element, not an empty list: the printer puts the caller's formulas in its own
        // list with their empty elements included.
        EXPECT_EQ(p.FormulasExtra, QStringList{QString()});
    }
}

}  // namespace
