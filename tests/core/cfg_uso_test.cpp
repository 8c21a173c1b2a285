/*
 * Checks the configuration routines as the program uses them, on a SQLite copy of the template
 * database: the cache of settings, the start-up load into globals, the business lookups built on
 * settings, and the rows written to the action and error tables. Tests put rows straight into the
 * tables, call a routine, and then look at globals, reference arguments and stored rows. Much of
 * the state is global (the program's name, the business unit, the user, the cache), so the fixture
 * resets it around each test and the order of steps inside a test matters. The program's name
 * decides whether the cache works and which decimals setting is taken.
 */
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "core/modglobal_error.h"
#include "core/modglobal_inicio.h"
#include "core/modglobal_negocio.h"
#include "data/modglobal_fecha.h"
#include "data/modglobal_sentencias.h"
#include "platform/operador.h"
#include "platform/sistema.h"

using namespace ModGlobal;
using cfgtest::fila;
using cfgtest::filas;

namespace {

// Holds no state of its own: the connection and the settings are the globals of ModGlobal, opened
// and released around each test.
class BaseSqlite : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(Engine::SQLite, QStringLiteral("CFGUSO"));
        // abreBase does not touch the unit or the user, so they are set here. ANA is the name that
        // the unit lookup and the error rows below expect.
        gUNegocio.clear();
        gUsuarioLogeado = QStringLiteral("ANA");
    }
    void TearDown() override
    {
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    void exec(const QString& sql) { gDB().gCnn().Execute(sql); }
};

}  // namespace

// ---------------------------------------------------------------- cache

TEST_F(BaseSqlite, CacheApagadaConElNombreDeEsteProgramaYEncendidaEnVentas)
{
    // With the default program name the cache is off: the forced preload and the removal have no
    // effect on it, Cfg reads the table, and the entry count stays at -1, which is distinct from
    // the 0 of an emptied cache.
    fila(QStringLiteral("A"), QStringLiteral("1"));
    EXPECT_FALSE(CacheCfgHabilitada());
    CfgCachePrecargarConfiguracion(true);
    EXPECT_EQ(Cfg(QStringLiteral("A")), QStringLiteral("1"));
    BorraCacheCfg(QStringLiteral("A"));
    EXPECT_EQ(EntradasCacheCfg(), -1);   // never created

    // The name in small letters is enough to turn the cache on.
    setNombreEjecutable(QStringLiteral("v_ventas"));
    ASSERT_TRUE(CacheCfgHabilitada());
    // A row whose group is blank is filed under DATOS, and the key is found whatever its case, as
    // the lookup of "singrupo" shows.
    fila(QStringLiteral("SINGRUPO"), QStringLiteral("g"), QStringLiteral("  "));
    fila(QStringLiteral("DOBLE"), QStringLiteral("primero"));
    // Two rows with the same key and group share one cache entry, and the later row's value stays.
    fila(QStringLiteral("DOBLE"), QStringLiteral("segundo"));
    fila(QStringLiteral("GRANDE"), QString(8001, u'x'));
    gTablaCfg = QStringLiteral("ta_configuracion");
    CfgCachePrecargarConfiguracion(false);
    EXPECT_TRUE(gCacheCfgPrecargada);
    EXPECT_EQ(EntradasCacheCfg(), 3);   // A, SINGRUPO, DOBLE; GRANDE is over the limit
    QString v, aux;
    EXPECT_TRUE(LeeCacheCfg(QStringLiteral("singrupo"), v, aux, QStringLiteral("DATOS")));
    EXPECT_EQ(v, QStringLiteral("g"));
    EXPECT_TRUE(LeeCacheCfg(QStringLiteral("DOBLE"), v, aux, QStringLiteral("DATOS")));
    EXPECT_EQ(v, QStringLiteral("segundo"));
    EXPECT_FALSE(LeeCacheCfg(QStringLiteral("GRANDE"), v, aux, QStringLiteral("DATOS")));
    // The length limit applies to the preload alone: a direct read returns the whole value and
    // adds the fourth entry.
    EXPECT_EQ(Cfg(QStringLiteral("GRANDE")).size(), 8001);   // read and cached now
    EXPECT_EQ(EntradasCacheCfg(), 4);

    // Served from the cache: a change behind its back is not seen, a missing
    // key's blank is cached too.
    exec(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'cambiado' WHERE CLAVE = 'A'"));
    EXPECT_EQ(Cfg(QStringLiteral("A")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral("FALTA")), QStringLiteral(" "));
    fila(QStringLiteral("FALTA"), QStringLiteral("ahora"));
    EXPECT_EQ(Cfg(QStringLiteral("FALTA")), QStringLiteral(" "));

    // Writing a key drops its entry: the next read goes to the database.
    GrabaCfg(QStringLiteral("A"), QStringLiteral("2"));
    EXPECT_EQ(Cfg(QStringLiteral("A")), QStringLiteral("2"));

    // A preload without forzar after a complete one does nothing; a blank
    // remove empties the cache and clears the flag.
    CfgCachePrecargarConfiguracion(false);
    EXPECT_EQ(Cfg(QStringLiteral("FALTA")), QStringLiteral(" "));
    BorraCacheCfg(QString());
    EXPECT_FALSE(gCacheCfgPrecargada);
    EXPECT_EQ(EntradasCacheCfg(), 0);
    CfgCachePrecargarConfiguracion(false);
    // The preload after emptying picks up the row added meanwhile, which the cached blank had
    // hidden until now.
    EXPECT_EQ(Cfg(QStringLiteral("FALTA")), QStringLiteral("ahora"));
}

// ---------------------------------------------------------------- start-up

TEST_F(BaseSqlite, MasUsadasEnUnaBaseVaciaGrabaLosColores)
{
    // Both globals get known values first, so the checks show which one the load changes: the
    // background is replaced, the letter colour stays 0, and both are written to the table.
    gCFondo = 16777215;
    gCLetra = 0;
    CfgMasUsadas();
    EXPECT_EQ(gCFondo, 16774118);
    EXPECT_EQ(gCLetra, 0);
    EXPECT_EQ(filas(QStringLiteral("SELECT CLAVE, VALOR FROM TA_CONFIGURACION ORDER BY CLAVE")),
              (QStringList{QStringLiteral("CFONDO|16774118"), QStringLiteral("CLETRA|0")}));
    EXPECT_EQ(gUNegocio, QStringLiteral("   1"));
    EXPECT_EQ(gCondIvaEmpresa, 1);
    // A missing key reads as one blank, and this global keeps it as it comes instead of turning it
    // into a number.
    EXPECT_EQ(gCantidadDecimales, QStringLiteral(" "));
    EXPECT_FALSE(gMaderera);
    EXPECT_EQ(gTablaCfg, QStringLiteral("ta_configuracion"));
}

TEST_F(BaseSqlite, MasUsadasLeeBanderasColoresYUnidad)
{
    // The globals and the stored rows are expected separately, because the load may change one and
    // not the other.
    struct Caso {
        const char *fondo, *letra;
        long cFondo, cLetra;
        const char* grabado;   // stored CFondo|CLetra afterwards
    };
    // With 255 for both, the stored pair becomes 16774118 and 0, yet gCLetra still holds the 255
    // it read. With 16776960 the global becomes 16774118 and the row keeps its value. With 0 and 1
    // the background global becomes 15072511 and nothing stored changes.
    const Caso casos[] = {
        {"255", "255", 16774118, 255, "16774118|0"},
        {"16776960", "0", 16774118, 0, "16776960|0"},
        {"0", "1", 15072511, 1, "0|1"},
    };
    for (const Caso& c : casos) {
        // fila inserts without looking for an existing key, so the rows of the previous case would
        // remain as duplicates.
        exec(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        fila(QStringLiteral("CFondo"), QString::fromLatin1(c.fondo));
        fila(QStringLiteral("CLetra"), QString::fromLatin1(c.letra));
        fila(QStringLiteral("MADERERA"), QStringLiteral("no"));
        // The flags differ in how they treat blanks: " si " turns this one on, while " SI" leaves
        // gUtilizarFechaDia off. Small letters are accepted.
        fila(QStringLiteral("VALIDACODIGOBARRA"), QStringLiteral(" si "));
        fila(QStringLiteral("UTILIZARFECHADIA"), QStringLiteral(" SI"));
        fila(QStringLiteral("MostrarStockenConsultas"), QStringLiteral("si"));
        fila(QStringLiteral("CantidadDecimales"), QStringLiteral("3"));
        fila(QStringLiteral("CantidadDecimalesVentas"), QStringLiteral("1"));
        fila(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("4"));
        fila(QStringLiteral("TituloClientes"), QStringLiteral("  Socios  "));
        CfgMasUsadas();
        EXPECT_EQ(gCFondo, c.cFondo) << c.fondo;
        EXPECT_EQ(gCLetra, c.cLetra) << c.fondo;
        // The keys were inserted in mixed case, hence upper(). The join gives a single row only if
        // each key is stored once, so it also proves that saving a colour updates its row and adds
        // none.
        EXPECT_EQ(filas(QStringLiteral("SELECT a.VALOR || '|' || b.VALOR FROM TA_CONFIGURACION a, TA_CONFIGURACION b "
                                       "WHERE upper(a.CLAVE) = 'CFONDO' AND upper(b.CLAVE) = 'CLETRA'")),
                  QStringList{QString::fromLatin1(c.grabado)})
            << c.fondo;
    }
    EXPECT_FALSE(gMaderera);
    EXPECT_TRUE(gValidaCodigoBarra);
    EXPECT_FALSE(gUtilizarFechaDia);
    EXPECT_TRUE(gMostrarStockEnConsultas);
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("3"));   // not a sales program
    EXPECT_EQ(gCondIvaEmpresa, 4);
    EXPECT_EQ(gTituloClientes, QStringLiteral("Socios"));

    // The user's unit, and its own VAT condition.
    exec(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, UNegocio) VALUES ('ANA', '   7')"));
    exec(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, razon_social, Cuit, PDV) "
                        "VALUES ('   7', 'Sucursal', '30-1', '0007')"));
    fila(QStringLiteral("CONDICIONIVA_UN_7"), QStringLiteral("6"));
    // The earlier loads may have left a unit here; cleared, the 7 can only come from the user's
    // row.
    gUNegocio.clear();
    setNombreEjecutable(QStringLiteral("V_REMITOS"));
    CfgMasUsadas();
    EXPECT_EQ(gUNegocio, QStringLiteral("   7"));
    // The unit's own 6 wins over the company's 4.
    EXPECT_EQ(gCondIvaEmpresa, 6);
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("1"));   // a sales program takes its own
}

// ---------------------------------------------------------------- business settings

TEST_F(BaseSqlite, DatosDeLaUnidadConRespaldoEnLaEmpresa)
{
    // Codes are stored in four characters, but the caller may pass a bare "2". Unit 3 has a name
    // and no tax number, which is what sends it to the company's data.
    exec(QStringLiteral("INSERT INTO V_TA_UNIDADNEGOCIO (CODIGO, razon_social, Cuit, PDV) VALUES "
                        "('   2', 'Norte SA', '30-2', ' 0002 '), ('   3', 'Sin cuit', '', '0003')"));
    fila(QStringLiteral("INICIO_ACTIVIDADES_UN_2"), QStringLiteral(" 01/01/2000 "));
    fila(QStringLiteral("CONDICIONIVA_UN_2"), QStringLiteral("1"));
    fila(QStringLiteral("DOMICILIO_UN_2"), QStringLiteral("Ruta 3"));
    fila(QStringLiteral("NOMBRE"), QStringLiteral("Empresa"));
    fila(QStringLiteral("cuit"), QStringLiteral("30-9"));
    fila(QStringLiteral("CONDIVAEMPRESA"), QStringLiteral("1"));
    fila(QStringLiteral("NROINGRESOSBRUTOS"), QStringLiteral(" 901 "));
    fila(QStringLiteral("CALLE"), QStringLiteral("Mitre"));
    fila(QStringLiteral("NUMERO"), QStringLiteral("10"));
    fila(QStringLiteral("PISO"), QStringLiteral("2"));
    fila(QStringLiteral("Departamento"), QStringLiteral("B"));

    QString n, c, ia, ib, iva, pdv, dom;
    // Unit 2 has its own name, tax number, start date, VAT condition and address. It has no gross
    // income number, so that one comes from the company, trimmed from " 901 " to "901".
    DatosUnidadNegocio(QStringLiteral("2"), n, c, ia, ib, iva, pdv, dom);
    EXPECT_EQ((QStringList{n, c, ia, ib, iva, pdv, dom}),
              (QStringList{QStringLiteral("Norte SA"), QStringLiteral("30-2"), QStringLiteral("01/01/2000"),
                           QStringLiteral("901"), QStringLiteral("1"), QStringLiteral("0002"),
                           QStringLiteral("Ruta 3")}));

    // Values passed in can survive the call, as the last case shows, so those of unit 2 must be
    // cleared before asking for unit 3.
    n = c = ia = ib = iva = pdv = dom = QString();
    DatosUnidadNegocio(QStringLiteral("3"), n, c, ia, ib, iva, pdv, dom);
    // Without a tax number the unit's own name is dropped too: "Empresa" replaces "Sin cuit". The
    // start date has no company fallback and stays empty, and the address is joined from its parts
    // with two blanks between number and floor.
    EXPECT_EQ((QStringList{n, c, ia, ib, iva, pdv, dom}),
              (QStringList{QStringLiteral("Empresa"), QStringLiteral("30-9"), QString(), QStringLiteral("901"),
                           QStringLiteral("1"), QStringLiteral("0003"), QStringLiteral("Mitre 10  2 B")}));

    // No row: what the caller passed stays, the point of sale is not set.
    n = QStringLiteral("propio");
    c = ia = ib = iva = dom = QString();
    pdv = QStringLiteral("antes");
    DatosUnidadNegocio(QStringLiteral("99"), n, c, ia, ib, iva, pdv, dom);
    EXPECT_EQ(n, QStringLiteral("propio"));
    EXPECT_EQ(pdv, QStringLiteral("antes"));
    // A missing unit still gets the company's data in the fields that arrived empty.
    EXPECT_EQ(c, QStringLiteral("30-9"));
    EXPECT_EQ(gCondIvaTexto, QStringLiteral("1"));
}

// A rate is looked up for the exact day first, and then in the latest earlier row.
TEST_F(BaseSqlite, CotizacionExactaAnteriorYCodigosFueraDeRango)
{
    exec(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda1, Moneda2, moneda3, moneda4, moneda5) VALUES "
                        "('2024-03-10 00:00:00', 1.5, 900.25, 3, 4, 5), "
                        "('2024-03-14 00:00:00', 1.1, 950.5, 33, 44, 55)"));
    struct Caso {
        const char *moneda, *fecha;
        Currency esperado;
    };
    // Currency::fromRaw counts ten-thousandths, so 9505000 is 950.5. On 14/03 there is a row, and
    // currency 1 answers 1 although its column holds 1.1; on 12/03 the row of 10/03 is used, and
    // currency 1 answers that row's 1.5. A blank code, a code past 5 or a date before the first
    // row gives 1.
    const Caso casos[] = {
        {"", "14/03/2024", Currency(1)},
        {" 2 ", "14/03/2024", Currency::fromRaw(9505000)},
        {"1", "14/03/2024", Currency(1)},
        {"5", "14/03/2024", Currency(55)},
        {"1", "12/03/2024", Currency::fromRaw(15000)},
        {"2", "12/03/2024", Currency::fromRaw(9002500)},
        {"6", "14/03/2024", Currency(1)},
        {"6", "12/03/2024", Currency(1)},   // same answer as with an exact row
        {"2", "01/01/2020", Currency(1)},   // no earlier row
    };
    for (const Caso& c : casos) {
        // Both arguments are passed as variables because the routine writes to them: the code
        // comes back trimmed, and a blank date comes back as today's in the locale's short format.
        QString m = QString::fromLatin1(c.moneda), f = QString::fromLatin1(c.fecha);
        EXPECT_EQ(ObtieneCotizacion(m, f).toString(), c.esperado.toString()) << c.moneda << " " << c.fecha;
        EXPECT_EQ(m, m.trimmed());
    }
    QString m = QStringLiteral("3"), f = QStringLiteral("  ");
    ObtieneCotizacion(m, f);
    EXPECT_EQ(f, QLocale().toString(QDate::currentDate(), QLocale::ShortFormat));
}

TEST_F(BaseSqlite, AlicuotasAgentesYClasesDePrecio)
{
    EXPECT_TRUE(EsAlicuotaIVA(0));   // missing keys read as 0
    fila(QStringLiteral("PIVA"), QStringLiteral("21"));
    // The stored rates use a decimal comma, and "10,5" has to match the number 10.5.
    fila(QStringLiteral("PIVAREC"), QStringLiteral("10,5"));
    fila(QStringLiteral("PIVADIF"), QStringLiteral("27"));
    fila(QStringLiteral("PIVADIF1"), QStringLiteral("2,5"));
    fila(QStringLiteral("PIVADIF2"), QStringLiteral("5"));
    EXPECT_TRUE(EsAlicuotaIVA(10.5f));
    // With the five rates filled in, no key reads as 0 any more, so 0 stops being a valid rate.
    EXPECT_FALSE(EsAlicuotaIVA(0));
    EXPECT_FALSE(EsAlicuotaIVA(19));

    gUNegocio = QStringLiteral("   2");
    EXPECT_FALSE(EsAgenteRetPerc());
    fila(QStringLiteral("AGENTEDERETENCION"), QStringLiteral("si"));
    EXPECT_TRUE(EsAgenteRetPerc());
    // One unit key is enough to put the company's key out of use: unit 2 was an agent through the
    // company's "si" and no longer is, while unit 3 answers by its own key.
    fila(QStringLiteral("AGENTE_RETPERC_UN_3"), QStringLiteral("SI"));
    EXPECT_FALSE(EsAgenteRetPerc());
    gUNegocio = QStringLiteral("3");
    EXPECT_TRUE(EsAgenteRetPerc());

    EXPECT_FALSE(EsAgenteRetGan());
    fila(QStringLiteral("AGENTEDERETENCIONGAN"), QStringLiteral("SI"));
    EXPECT_TRUE(EsAgenteRetGan());
    // The current unit is still 3. A key for unit 5 cancels the company's SI for it in the same
    // way.
    fila(QStringLiteral("AGENTE_RETGAN_UN_5"), QStringLiteral("SI"));
    EXPECT_FALSE(EsAgenteRetGan());
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'AGENTEDERETENCIONGAN'"));
    fila(QStringLiteral("AGENTE_RETGAN_UN_3"), QStringLiteral("SI"));
    EXPECT_TRUE(EsAgenteRetGan());   // the unit's own key counts without the company's

    auto& op = testsupport::op();
    EXPECT_TRUE(ValidaNombresClasesPrecio());
    fila(QStringLiteral("NOM_PCLASE1"), QStringLiteral("Lista, mayorista"));
    EXPECT_TRUE(ValidaNombresClasesPrecio());
    // A comma in a name passes, but "clase 3" as the name of class 2 is refused.
    fila(QStringLiteral("NOM_PCLASE2"), QStringLiteral("clase 3"));
    EXPECT_FALSE(ValidaNombresClasesPrecio());
    // Stops the test if there is no prompt, since the next lines index the first one.
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("ERROR EN CONFIGURACION!"));
    EXPECT_EQ(op.prompts()[0].style, 16);
    EXPECT_TRUE(op.prompts()[0].text.contains(QStringLiteral("solapa ARTICULOS\r\nLos nombre de Clases")));
    // The refused name goes first, so that the next failure is due to the parentheses of "Precio
    // (web)" alone.
    exec(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOM_PCLASE2'"));
    fila(QStringLiteral("NOM_PCLASE4"), QStringLiteral("Precio (web)"));
    EXPECT_FALSE(ValidaNombresClasesPrecio());
}

// ---------------------------------------------------------------- diagnostic rows

TEST_F(BaseSqlite, AccionDeComprobanteDeUnIngresoFallido)
{
    // This text is appended to the program's name in the Proceso column. It is global, so the test
    // empties it at the end.
    gParametroAdicional = QStringLiteral("@extra");
    gUsuarioLogeado = QStringLiteral("O'Neil");
    // A statement half collected by someone else is discarded, not written.
    AgregaCampoValor(QStringLiteral("AJENO"), QStringLiteral("x"), QStringLiteral("'"), true);
    // The complement goes by reference: empty, it comes back as "0", and that is also what is
    // stored.
    QString complemento;
    RegistraAccionComprobante(QString(), QString(), complemento, true, false, false,
                              QStringLiteral("Intento de inicio de sesion fallido"), QString(), false);
    EXPECT_EQ(complemento, QStringLiteral("0"));
    QString comp2 = QStringLiteral("12");
    RegistraAccionComprobante(QStringLiteral("7"), QStringLiteral("A-1"), comp2, true, false, false,
                              QString(300, u'd') + u'\'', QStringLiteral("CUENTA-MUY-LARGA-123"), true);
    const QStringList r = filas(QStringLiteral(
        "SELECT TC, IdComprobante, IdComplemento, Tipo_accion, Usuario, SYSTEMUSER, ProcesoLote, Cuenta, "
        "length(Proceso), Proceso FROM V_MV_CPTEACCIONES ORDER BY ID"));
    ASSERT_EQ(r.size(), 2);
    const QString proceso = NombreEjecutable() + QStringLiteral(" @extra");
    // An empty voucher type is stored as four blanks, and the process name is filled with blanks
    // up to 255 characters.
    EXPECT_EQ(r[0], QStringLiteral("    ||0|A|O'Neil|Intento de inicio de sesion fallido|||255|") +
                        proceso.leftJustified(255));
    // The type "7" is padded to "   7", the text of 301 characters is cut to 255, which drops its
    // apostrophe, and the account is cut to its first 15. This call, with true as its last
    // argument, is stored as ER instead of A.
    EXPECT_TRUE(r[1].startsWith(QStringLiteral("   7|A-1|12|ER|O'Neil|") + QString(255, u'd') +
                                QStringLiteral("||CUENTA-MUY-LARG|255|")));
    // The list of collected fields is shared by whoever builds a statement, so it must be empty
    // for the next one.
    EXPECT_TRUE(gCamposValores.empty());
    // Stamped with the server's clock, to the second.
    const QDateTime antes = FechaServidor();
    const QStringList f = filas(QStringLiteral("SELECT FECHAHORA FROM V_MV_CPTEACCIONES ORDER BY ID"));
    ASSERT_EQ(f.size(), 2);
    const QDateTime stamp = QDateTime::fromString(f[0], Qt::ISODate);
    ASSERT_TRUE(stamp.isValid()) << f[0].toStdString();
    // The clock is read after the rows were written, so a few seconds of difference are allowed.
    EXPECT_LE(std::abs(stamp.secsTo(antes)), 5);
    EXPECT_EQ(stamp.time().msec(), 0);
    gParametroAdicional.clear();
}

// The data layer reaches the configuration and the error log through functions that
// InstalaModuloComun installs, so that call has to come before the others here.
TEST_F(BaseSqlite, LaCapaDeDatosLeeYRegistraPorElModuloComun)
{
    InstalaModuloComun();
    // The operating date of the clock's fallback comes from the configuration.
    fila(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("31/12/2030"));
    EXPECT_EQ(lectorCfg()(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("DATOS")), QStringLiteral("31/12/2030"));
    // A refused batch leaves one AUX_ERR row written by the common writer.
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    // The table does not exist, so the statement fails. The failure comes back in error and in the
    // log row, and the operator is not asked anything.
    GActualizarDatoScript({QString(), QStringLiteral("INSERT INTO NO_EXISTE (A) VALUES (1)")}, error, nativo, false,
                          false, lote, mensaje, false);
    EXPECT_TRUE(error);
    const QStringList r = filas(QStringLiteral("SELECT length(Descripcion), PC, Usuario FROM AUX_ERR"));
    ASSERT_EQ(r.size(), 1);
    // The description takes exactly 250 characters, and the row names the machine and the user set
    // by the fixture.
    EXPECT_EQ(r[0], QStringLiteral("250|") + Sistema::NombrePC() + QStringLiteral("|ANA"));
    EXPECT_TRUE(filas(QStringLiteral("SELECT sql FROM AUX_ERR"))[0].contains(QStringLiteral("NO_EXISTE")));
    // The common writer keeps the moment to the minute.
    const QDateTime fecha = QDateTime::fromString(filas(QStringLiteral("SELECT Fecha FROM AUX_ERR"))[0], Qt::ISODate);
    ASSERT_TRUE(fecha.isValid());
    EXPECT_EQ(fecha.time().second(), 0);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// The process name is passed by reference: an empty one is replaced by the program's name, and a
// given one such as BASE_POS is kept and stored.
TEST_F(BaseSqlite, ErrorSqlGuardaLaSentenciaYElProceso)
{
    QString proceso;
    RegistraErrorSQL(QStringLiteral("UPDATE X SET A = 'b'"), proceso, 2627, QStringLiteral("duplicado"));
    EXPECT_EQ(proceso, NombreEjecutable());
    QString propio = QStringLiteral("BASE_POS");
    RegistraErrorSQL(QStringLiteral("SELECT 1"), propio, -5, QString(300, u'e'));
    const QStringList r = filas(QStringLiteral(
        "SELECT Proceso, Error, length(Descripcion), sql, PC, Usuario FROM AUX_ERR ORDER BY ID"));
    ASSERT_EQ(r.size(), 2);
    // Both descriptions end up with 250 characters: the nine of "duplicado" are padded and the 300
    // of the second call are cut. The quotes inside the SQL text are stored unchanged.
    EXPECT_EQ(r[0], NombreEjecutable() + QStringLiteral("|2627|250|UPDATE X SET A = 'b'|") + Sistema::NombrePC() +
                        QStringLiteral("|ANA"));
    EXPECT_TRUE(r[1].startsWith(QStringLiteral("BASE_POS|-5|250|SELECT 1|")));
}
