// The voucher printer: selection formula and report keys by voucher type,
// classification and print settings, printer matching, the generic entry's
// arguments, the error trap, and real runs that end in the engine's PDF.

#include <gtest/gtest.h>

#include <QFile>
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

const QString kNumero = QStringLiteral("000100000001A");

// Records the report look-ups and leaves the engine alone.
class Grabador : public ImpresorComprobante {
public:
    using ImpresorComprobante::ImpresorComprobante;
    struct Busqueda {
        QString clave, estacion, numero;
        bool operator==(const Busqueda&) const = default;
    };
    std::vector<Busqueda> busquedas;
    ModGlobal::ArchivosCopias copias{QString(), QStringLiteral("c1.rpt"), QStringLiteral("c2.rpt"), QString(),
                                     QStringLiteral("ab")};
    bool impreso = false;

protected:
    QString BuscaReporte(const QString& clave, const QString& estacion, const QString& numero) override
    {
        busquedas.push_back({clave, estacion, numero});
        ArchivosReporte = copias;
        return clave + QStringLiteral(".rpt");
    }
    void Imprime() override { impreso = true; }
};

class Impresor : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("IMPCPTE"));
        for (const char* t : {"V_TA_CPTE", "TA_CONFIG_IMP_CPTE", "V_MV_CPTE_ELECTRONICOS", "TA_REPORTES"})
            sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        estacion = ModGlobal::gEstacion;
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
    static void tipo(const char* codigo, const char* sistema)
    {
        sql(QStringLiteral("INSERT INTO V_TA_CPTE (Codigo, Descripcion, SISTEMA) VALUES ('%1', 'x', '%2')")
                .arg(QLatin1String(codigo), QLatin1String(sistema)));
    }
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
    tipo("IR", "STOCK");
    const QString w = ModGlobal::DuenoFilasImpresion();
    const QString wl = QString(w).replace(u'\'', QStringLiteral("''"));
    const QString e = QStringLiteral("CAJA|O'BRIEN");
    const QString el = QStringLiteral("'CAJA|O''BRIEN'");
    const QString n = QStringLiteral("'000100000001A'");
    using B = Grabador::Busqueda;
    struct Caso {
        const char* tc;
        bool sinFiltro;
        QString inicial, reporte, seleccion, orden;
        std::vector<B> busquedas;
    };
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
        p.CamposOrden = {QStringLiteral("x"), QStringLiteral("y")};
        Grabador g(p);
        g.Ejecuta();
        const std::string caso = std::string(c.tc) + (c.sinFiltro ? " sin filtro " : " ") + c.reporte.toStdString();
        EXPECT_EQ(p.Seleccion, c.seleccion) << caso;
        EXPECT_EQ(p.CamposOrden.value(0), c.orden) << caso;
        EXPECT_EQ(g.busquedas, c.busquedas) << caso;
        EXPECT_TRUE(g.impreso) << caso;
        if (c.busquedas.empty())
            EXPECT_EQ(g.mReporte, c.reporte) << caso;
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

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
    tipo("AS", "CONTABLE");
    tipo("RT", "STOCK");
    // Accounting types print no voucher report.
    for (const char* t : {"NCPE", "rn", "AS"}) {
        ParametrosImpresion p = parametros(QLatin1String(t), QLatin1String(t));
        Grabador g(p);
        g.Ejecuta();
        EXPECT_TRUE(p.EsContable) << t;
        EXPECT_FALSE(g.impreso) << t;
    }
    {
        ParametrosImpresion p = parametros(QStringLiteral("FC"), QStringLiteral("FC"));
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
        EXPECT_EQ(g.mFormulas, QStringList({QString(), QStringLiteral("Total = '1'"), QString()}));
    }

    // "PEC" reads the settings of "PE"; a printer default takes the printer.
    config(QStringLiteral("PE"), QStringLiteral("A"), QString(), QStringLiteral("2"), QStringLiteral("Laser|LPT1"),
           QStringLiteral("Impresora"));
    {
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
    sql(QStringLiteral("INSERT INTO V_MV_CPTE_ELECTRONICOS (TC, IDCOMPROBANTE) VALUES ('FC', '000100000001A')"));
    struct Copias {
        const char* valor;   // nullptr: no key
        const char* numero;
        bool unaCopia;
        int copias;
        bool electronico;
    };
    for (const Copias& c : {Copias{nullptr, "000100000001A", false, 1, true}, Copias{"0", "000100000001A", false, 1, true},
                            Copias{"3", "000100000001A", false, 3, true}, Copias{"2,5", "000100000001A", false, 2, true},
                            Copias{"3,5", "000100000001A", false, 4, true}, Copias{"3", "000100000001A", true, 1, true},
                            Copias{"3", "000100000002A", false, 4, false}, Copias{"3", "000100000002A", true, 1, false}}) {
        sql(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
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
        p.IdComprobante = QStringLiteral("0001");
        Grabador g(p);
        g.Ejecuta();
        EXPECT_EQ(g.Letra, QString());
        EXPECT_EQ(g.CantCopias, 7);
    }
}

TEST_P(Impresor, ConfiguracionDeLaEstacionAnteLaGeneral)
{
    const QString yo = ModGlobal::DuenoFilasImpresion();
    config(QStringLiteral("FC"), QStringLiteral("B"), yo, QStringLiteral("3"), QStringLiteral("Propia|COM1"),
           QStringLiteral("Impresora"));
    config(QStringLiteral("FC"), QStringLiteral("B"), QString(), QStringLiteral("5"), QStringLiteral("General|LPT1"));
    config(QStringLiteral("F'C"), QStringLiteral("B"), QString(), QStringLiteral("NULL"), QStringLiteral("Rara|X"));
    struct Caso {
        QString tc, usuario, impresora, destino;
        int copias, lineas;
    };
    for (const Caso& c : {Caso{"FC", "", "Propia|COM1", "Impresora", 3, 30},
                          Caso{"FC", "OTRA|PC", "General|LPT1", "Pantalla", 5, 30},
                          Caso{"F'C", "", "Rara|X", "Pantalla", 0, 30},   // quoted; empty copies read 0
                          Caso{"ND", "", "", "antes", 0, 9}}) {
        QString impresora = QStringLiteral("antes"), destino = QStringLiteral("antes"), usuario = c.usuario;
        int16_t copias = 9, lineas = 9;
        ModGlobal::ObtieneImpresoraComprobante(c.tc, QStringLiteral("B"), impresora, copias, lineas, destino, usuario);
        EXPECT_EQ(impresora, c.impresora) << c.tc.toStdString();
        EXPECT_EQ(copias, c.copias) << c.tc.toStdString();
        EXPECT_EQ(lineas, c.lineas) << c.tc.toStdString();
        EXPECT_EQ(destino, c.destino) << c.tc.toStdString();
        EXPECT_EQ(usuario, c.usuario.isEmpty() ? yo : c.usuario);
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// ---------------------------------------------------------------- the error trap
TEST_P(Impresor, ElErrorDeUnPasoReintentaSigueOSale)
{
    // A report file that does not exist: the run of the engine fails.
    struct Caso {
        std::vector<int> respuestas;
        int dialogos;
        int16_t opcion;
    };
    for (const Caso& c : {Caso{{Msg::Retry, Msg::Abort}, 2, 0}, Caso{{Msg::Ignore}, 1, 30}, Caso{{Msg::Abort}, 1, 0}}) {
        ModGlobal::liberaReportes();
        auto& op = testsupport::op();
        op.clear();
        for (int r : c.respuestas)
            op.pushAnswer(r);
        ParametrosImpresion p = parametros(QStringLiteral("XYZ"), QStringLiteral("NOEXISTE.RPT"));
        ModGlobal::ImprimirComprobante(p);
        int dialogos = 0;
        for (const auto& pr : op.prompts()) {
            ++dialogos;
            EXPECT_TRUE(pr.title.contains(QStringLiteral("ImprimirComprobante")) ||
                        pr.text.contains(QStringLiteral("NOEXISTE")))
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
    tipo("FCC", "COMPRAS");
    sql(QStringLiteral("DELETE FROM C_MV_CPTE"));
    sql(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Importe_S_IVA) VALUES "
                       "('FCC', '000200000170A', 'PR''9', '2024-03-05T00:00:00', 121, 100)"));
    sql(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA, FECHA, IMPORTE, Importe_S_IVA) VALUES "
                       "('FCC', '000200000170A', 'PR0001', '2024-03-05T00:00:00', 242, 200)"));
    auto& op = testsupport::op();
    QString texto;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r)
            texto = informestest::textoPdf(r->fields.value(QStringLiteral("archivo")).toString());
        return 1;
    });
    QString tc = QStringLiteral(" fcc "), numero = QStringLiteral("000200000170A"), cuenta = QStringLiteral("PR'9 "),
            fecha;
    ModImprimirGenerico::ImprimirComprobanteGenerico(tc, numero, cuenta, fecha);
    EXPECT_EQ(tc, QStringLiteral("fcc"));
    EXPECT_TRUE(texto.contains(QStringLiteral("PR'9"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("121,00"))) << texto.toStdString();
    EXPECT_FALSE(texto.contains(QStringLiteral("PR0001"))) << texto.toStdString();
    for (const auto& pr : op.prompts())
        EXPECT_EQ(pr.kind, OperatorPrompt::Window) << pr.text.toStdString();
    EXPECT_EQ(ModGlobal::gReportes().OpcionNumerica, 30);
}

INSTANTIATE_TEST_SUITE_P(Motores, Impresor, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

// ---------------------------------------------------------------- printers
TEST(ImpresoraDelComprobante, CoincidenciaExactaYPorRedireccion)
{
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral("Laser Oficina (redirigido 2)")), QStringLiteral("Laser Oficina"));
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral("Caja (Redirected 3)")), QStringLiteral("Caja"));
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral(" Caja (1) ")), QStringLiteral("Caja (1)"));
    EXPECT_EQ(ModGlobal::QuitaSufijoRedir(QStringLiteral("A (redir) (x)")), QStringLiteral("A (redir) (x)"));

    const std::vector<ImpresoraInstalada> instaladas = {{QStringLiteral("Caja (1)"), QStringLiteral("COM1")},
                                                        {QStringLiteral(" Laser Oficina (redirigido 2) "),
                                                         QStringLiteral(" TS002 ")},
                                                        {QStringLiteral("A (redir) (x)"), QStringLiteral("P9")}};
    struct Caso {
        QString nombre;
        bool existe;
        QString dispositivo, puerto;
    };
    for (const Caso& c : {Caso{"Laser Oficina", true, "Laser Oficina (redirigido 2)", "TS002"},
                          Caso{"Laser Oficina (redirigido 5)", true, "Laser Oficina (redirigido 2)", "TS002"},
                          Caso{" laser oficina (REDIRIGIDO 2)", true, " laser oficina (REDIRIGIDO 2)", "mio"},
                          Caso{"Caja", false, "Caja", "mio"}, Caso{"caja (1)", true, "caja (1)", "mio"},
                          Caso{"A (redir)", false, "A (redir)", "mio"}, Caso{"  ", true, "  ", "mio"}}) {
        QString dispositivo, puerto = QStringLiteral("mio");
        EXPECT_EQ(ModGlobal::ExisteImpresora(c.nombre, dispositivo, puerto, instaladas), c.existe)
            << c.nombre.toStdString();
        EXPECT_EQ(dispositivo, c.dispositivo) << c.nombre.toStdString();
        EXPECT_EQ(puerto, c.puerto) << c.nombre.toStdString();
    }
    QString d, pt;
    EXPECT_FALSE(ModGlobal::ExisteImpresora(QString(), d, pt, {}));
}

// ---------------------------------------------------------------- the entry
TEST(EntradaGenerica, ArgumentosDelImpresorPorTipo)
{
    using ModImprimirGenerico::Preparacion;
    struct Caso {
        const char* tc;
        const char* cuenta;
        Preparacion prep;
        QString reporte, seleccion, fecha;
    };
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
        const ParametrosImpresion p =
            ModImprimirGenerico::ArgumentosImpresion(tc, kNumero, QLatin1String(c.cuenta), QStringLiteral("F"));
        EXPECT_EQ(p.TC, tc);
        EXPECT_EQ(p.Reporte, c.reporte) << c.tc;
        EXPECT_EQ(p.Seleccion, c.seleccion) << c.tc;
        EXPECT_EQ(p.FechaAsiento, c.fecha) << c.tc;
        EXPECT_EQ(p.IdComplemento, QStringLiteral("0"));
        EXPECT_EQ(p.CodigoDestino, 0);
        EXPECT_FALSE(p.SinFiltroNumero || p.EsContable || p.UnaCopia);
        EXPECT_EQ(p.FormulasExtra, QStringList{QString()});
    }
}

}  // namespace
