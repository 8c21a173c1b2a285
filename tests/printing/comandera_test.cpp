// Kitchen and bar order tickets: the station's printer record, the ticket's
// bytes as they arrive on the serial line, and the failures the operator
// sees.

#include <gtest/gtest.h>

#include <QDir>

#include <sys/stat.h>

#include "demo_util.h"
#include "../core/cfg_fixture.h"
#include "comandera_util.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "printing/kitchen/comanderas.h"
#include "printing/kitchen/imprimeencomandera.h"
#include "printing/kitchen/puertocomandera.h"
#include "printing/kitchen/ticketcomanda.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"

namespace {

using namespace comandatest;
using C = RegistroComandera;

// The control bytes the tests expect around the printed text. The lengths are given because
// several sequences hold a zero byte, where a QByteArray built from the bare literal would end: NC
// would be left with its first two bytes.
const QByteArray WC("\x1b\x21\x20\x0d\x1b\x61\x01", 7);
const QByteArray NC("\x1b\x21\x00\x0d\x1b\x61\x01", 7);
const QByteArray NR("\x1b\x21\x00\x0d\x1b\x61\x02", 7);
const QByteArray NL("\x1b\x21\x00\x0d\x1b\x61\x00", 7);
const QByteArray WR("\x1b\x21\x20\x0d\x1b\x61\x02", 7);
const QByteArray CORTE("\x1d\x56\x00", 3);

// Exactly 27 characters, the width of a description line on the kitchen ticket: this text fits on
// one line, and one letter more starts a second.
const QString D27 = QStringLiteral("ENSALADA COMPLETA DE LA CAS");
// 27 + 27 + 27 + 19 = 100 characters, a different letter for each stretch so that the expected
// bytes show where the text is broken and where it ends.
const QString D100 = QString(27, u'A') + QString(27, u'B') + QString(27, u'C') + QString(19, u'D');

// The full record of this station for printer COCINA on COM3.
Campos completo()
{
    // The tests take a copy and change single fields. The lower-case "s" for the address checks
    // that the switches are read in either case, and the blanks around the footer must not reach
    // the paper.
    return {{C::Estacion, ModGlobal::ClaveEstacionComandera()},
            {C::Impresora, QStringLiteral("COCINA")},
            {C::Puerto, QStringLiteral("COM3")},
            {C::ImprimeNombre, QStringLiteral("S")},
            {C::ImprimeDomicilio, QStringLiteral("s")},
            {C::ImprimeComprobante, QStringLiteral("S")},
            {C::ImprimeCliente, QStringLiteral("S")},
            {C::ImprimePie, QStringLiteral("S")},
            {C::Pie, QStringLiteral("  Gracias por venir  ")},
            {C::PrecioAparte, QStringLiteral("S")}};
}

// Sets up a database with vouchers 12, 13 and 14 and a terminal at the other end of COM3. A test
// writes the station's record file, prints a voucher and compares the bytes the terminal received.
class Comandera : public ::testing::Test {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(Engine::SQLite, QStringLiteral("COMANDA"));
        // A failed assertion here keeps the test body from running, so nothing prints to a port
        // without a terminal behind it.
        ASSERT_TRUE(terminal.valido());
        fijaPuerto(QStringLiteral("COM3"), terminal.ruta());
        // These four settings are the name and address for a record that has none of its own;
        // together they print as "La Esquina" and "Av. Siempreviva 742 - Springfield".
        cfgtest::fila(QStringLiteral("NOMBRE"), QStringLiteral("La Esquina"));
        cfgtest::fila(QStringLiteral("CALLE"), QStringLiteral("Av. Siempreviva"));
        cfgtest::fila(QStringLiteral("NUMERO"), QStringLiteral("742"));
        cfgtest::fila(QStringLiteral("LOCALIDAD"), QStringLiteral("Springfield"));
        // The name is longer than the ticket allows: the heading keeps its first 15 characters,
        // "Juan Carlos Fer". The code is padded to four characters, as the vouchers refer to it.
        exec("INSERT INTO V_TA_VENDEDORES (idvendedor, NOMBRE) VALUES ('   7', 'Juan Carlos Fernandez Lopez')");
        // Table and client are stored with blanks around them that the ticket must cut. The amount
        // equals the sum of the lines: 300 + 0.125 + 0.135 + 500 = 800.26.
        exec("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Importe, transporte, IdVendedor, Nombre) "
             "VALUES ('PE', '000100000012X', 0, 800.26, '12 ', '   7', ' Ana P\u00e9rez ')");
        exec("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Importe, transporte, IdVendedor, Nombre) "
             "VALUES ('PE', '000100000013X', 0, 10, '4', '   7', 'Mesa cuatro')");
        // Voucher 14 has no table, waiter, client or lines. It serves the tests that look only at
        // the heading or at the port reached.
        exec("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Importe) "
             "VALUES ('PE', '000100000014X', 0, 0)");
        // Voucher 12: the full ticket's lines.
        renglon("000100000012X", "M1", "MILANESA NAPOLITANA", "2", "0", "2", "150", "C", false);
        // This price and the next lie halfway between two cents and show rounding to the even one:
        // 0.125 prints as 0,12 and 0.135 as 0,14.
        renglon("000100000012X", "A1", "AGUA", "1", "1", "0", "0.125", "B", false);
        renglon("000100000012X", "S1", "SODA", "1", "1", "0", "0.135", "b", false);
        renglon("000100000012X", "Q1", "QUESO", "0.5", "0", "0", "1000", "C", true);
        // Voucher 13: what the kitchen and the bar still owe.
        renglon("000100000013X", "B1", "BIFE", "3", "3", "0", "10", "C", false);
        // Three ordered and one prepared leave two to make, while the line before has nothing
        // left. The lower-case letter must count as kitchen too.
        renglon("000100000013X", "R1", "RAVIOLES", "3", "1", "3", "10", "c", false);
        // Without a letter the article belongs to neither kitchen nor bar, so it is on no ticket
        // of this voucher below.
        renglon("000100000013X", "F1", "FLAN", "1", "0", "0", "10", "", false);
        // Marked with both letters, this one is on the kitchen ticket, the bar ticket and the
        // joint one.
        renglon("000100000013X", "E1", D27, "1", "0", "0", "10", "CB", false);
        renglon("000100000013X", "E2", D27 + "A", "2", "0", "1", "10", "C", false);
        renglon("000100000013X", "L1", D100, "1", "0", "0", "10", "C", false);
        renglon("000100000013X", "Q2", "QUESO", "0.5", "0", "0", "10", "C", true);
        renglon("000100000013X", "V1", "CERVEZA", "2", "0", "0", "10", "B", false);
        // The station's record is a global; it is reset so that a test does not start with the one
        // an earlier test found.
        ModGlobal::gComandera = RegistroComandera();
    }
    void TearDown() override
    {
        // Closes the port in case a test stopped with it open, before the terminal behind it goes
        // away with the fixture.
        PuertoComandera::Cierra();
        // The record file is not part of the database, so closing that does not remove it, and the
        // next test would find this station configured.
        QFile::remove(archivoComanderas());
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    static void exec(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    void renglon(const char* id, const char* art, const QString& desc, const char* cant, const char* prep,
                 const char* afact, const char* precio, const char* talle, bool pesable)
    {
        // The article is written the first time a line names it, so several lines can share one
        // article without a duplicate row.
        if (!articulos_.contains(QLatin1String(art))) {
            articulos_ << QLatin1String(art);
            exec(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TalleDefault, Pesable) "
                                "VALUES ('%1', %2, '%3', %4)")
                     .arg(QLatin1String(art), DB_Dll::Comillas(desc), QLatin1String(talle))
                     .arg(pesable ? 1 : 0));
        }
        // Quantities and prices come as text and go into the statement as written, so 0.125 is not
        // rounded on its way in.
        exec(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
                            "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES ('PE', '%1', '%2', %3, %4, %5, "
                            "%6, %7)")
                 .arg(QLatin1String(id), QLatin1String(art), DB_Dll::Comillas(desc), QLatin1String(cant),
                      QLatin1String(prep), QLatin1String(afact), QLatin1String(precio)));
    }
    // The heading every ticket of voucher 12 or 13 carries with the full
    // record.
    static QByteArray cabecera(const QByteArray& mesa, const QByteArray& id, const QByteArray& cliente)
    {
        // "<fecha>" stands where sinFecha has taken out the date and time, which differ from run
        // to run.
        return WC + "La Esquina\n" + NC + "Av. Siempreviva 742 - Springfield\n" + NR + "\n<fecha>\n" + "MESA:" +
               mesa + "  Mozo:Juan Carlos Fer\n" + NR + "PE " + id + "\n" + NL + cliente + "\n\n\n";
    }
    // Kitchen and bar tickets end with the labels of their destination and the cut. They have
    // neither the total nor the footer of the full ticket.
    static QByteArray cierreCocina(const QByteArray& etiquetas)
    {
        return QByteArray("\n\n") + WR + "\n\n" + etiquetas + "\n\n" + "\n\n\n" + CORTE;
    }
    // Prints a voucher of type PE and returns what reached COM3, with the date replaced. Reading
    // also empties the terminal, so two prints in one test can be compared separately.
    QByteArray imprime(const QString& id, bool cocina, bool barra,
                       const QString& destino = QStringLiteral("Comandera : COCINA"))
    {
        ModImprimeEnComandera::ImprimeEnComandera(QStringLiteral("PE"), id, destino, cocina, barra);
        // Printing opens the port itself and has to leave it closed, or the next ticket would find
        // it in use.
        EXPECT_FALSE(PuertoComandera::Abierto());
        return sinFecha(terminal.lee());
    }

    Terminal terminal;
    QStringList articulos_;
};

// Prints voucher 12 with each of the two line layouts; heading, total and footer must be the same
// in both.
TEST_F(Comandera, ElTicketCompletoLlegaConPreciosTotalYPie)
{
    // The total is right-aligned in nine characters after the currency sign, so 800,26 has three
    // blanks before it.
    const QByteArray pie = QByteArray("\n\n") + WR + "TOTAL $   800,26\n\n" + "\n\n" + NC + "Gracias por venir\n" +
                           "\n\n\n" + CORTE;
    // With the price apart, quantity and price take a line of their own and the description has
    // all 24 characters. Otherwise they share those 24: "[2,00 X $ 150,00] " uses 18 and leaves
    // six for "MILANE". Either way the amount is quantity by price, 2 x 150 = 300.
    struct Caso {
        bool precioAparte;
        QByteArray renglones;
    } casos[] = {
        {true, NL + "[2,00 X $ 150,00]\n" + "MILANESA NAPOLITANA     $  300,00\n" + NL + "[1,00 X $ 0,12]\n" +
                   "AGUA                    $    0,12\n" + NL + "[1,00 X $ 0,14]\n" +
                   "SODA                    $    0,14\n" + NL + "[0,50 X $ 1000,00]\n" +
                   "QUESO                   $  500,00\n"},
        {false, QByteArray("[2,00 X $ 150,00] MILANE$  300,00\n") + "[1,00 X $ 0,12] AGUA    $    0,12\n" +
                    "[1,00 X $ 0,14] SODA    $    0,14\n" + "[0,50 X $ 1000,00] QUESO$  500,00\n"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.precioAparte);
        Campos r = completo();
        r[C::PrecioAparte] = c.precioAparte ? QStringLiteral("S") : QStringLiteral("N");
        escribeComanderas(registro(r));
        // The accented letter of the client's name must arrive as the single byte E9, not as the
        // two bytes of UTF-8.
        EXPECT_EQ(imprime(QStringLiteral("000100000012X"), false, false),
                  cabecera("12", "000100000012X", "Ana P\xe9rez") + c.renglones + pie);
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// Prints voucher 13 for the kitchen, for the bar and for both. The quantity on these tickets is
// the ordered one less what is already prepared.
TEST_F(Comandera, LosTicketsDeCocinaYBarraSoloLlevanLoQueFalta)
{
    escribeComanderas(registro(completo()));
    const QByteArray cab = cabecera("4", "000100000013X", "Mesa cuatro");
    const QByteArray d27 = D27.toLatin1();
    // RAVIOLES prints 3 - 1 = 2 and BIFE, 3 - 3 = 0, is left out. A long description continues
    // under itself, indented six blanks, the width of "2,00  ". After three lines of 27 it is cut,
    // so the D letters of the long one never print.
    EXPECT_EQ(imprime(QStringLiteral("000100000013X"), true, false),
              cab + NL + "2,00  RAVIOLES\n" + NL + "1,00  " + d27 + "\n" + NL + "2,00  " + d27 + "\n" +
                  "      A\n" + NL + "1,00  " + QByteArray(27, 'A') + "\n      " + QByteArray(27, 'B') +
                  "\n      " + QByteArray(27, 'C') + "\n" + NL + "0,50  QUESO\n" +
                  cierreCocina("** COCINA **\n"));
    // The bar gets the article marked with both letters and the beer, and nothing marked for the
    // kitchen alone.
    EXPECT_EQ(imprime(QStringLiteral("000100000013X"), false, true),
              cab + NL + "1,00  " + d27 + "\n" + NL + "2,00  CERVEZA\n" + cierreCocina("** BARRA **\n"));
    // Asking for both does not join the two tickets: it prints the articles marked for kitchen and
    // bar at once, here a single one, under both labels.
    EXPECT_EQ(imprime(QStringLiteral("000100000013X"), true, true),
              cab + NL + "1,00  " + d27 + "\n" + cierreCocina("** COCINA **\n** BARRA **\n"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// With no lines and four parts switched off, the ticket still has the date, table and waiter
// labels, a total of 0,00, the footer and the cut.
TEST_F(Comandera, UnComprobanteSinRenglonesNiDatosImprimeEncabezadoYTotal)
{
    Campos r = completo();
    for (C::Campo c : {C::ImprimeNombre, C::ImprimeDomicilio, C::ImprimeComprobante, C::ImprimeCliente})
        r[c] = QStringLiteral("N");
    // The record has a name while its switch is off, so the switch must decide and not the
    // presence of a text.
    r[C::Nombre] = QStringLiteral("No se imprime");
    escribeComanderas(registro(r));
    EXPECT_EQ(imprime(QStringLiteral("000100000014X"), false, false),
              NR + "\n<fecha>\nMESA:  Mozo:\n" + "\n\n" + WR + "TOTAL $     0,00\n\n" + "\n\n" + NC +
                  "Gracias por venir\n" + "\n\n\n" + CORTE);
}

// A name and address in the station's record take the place of those in the configuration, with
// the blanks around them cut.
TEST_F(Comandera, ElRegistroPropioDaNombreYDomicilioAlTicket)
{
    Campos r = completo();
    r[C::Nombre] = QStringLiteral("  Bodeg\u00f3n \u20ac Sur ");   // the euro sign has a byte
    r[C::Domicilio] = QStringLiteral(" Calle 1 ");
    r[C::ImprimeComprobante] = r[C::ImprimeCliente] = r[C::ImprimePie] = QStringLiteral("N");
    escribeComanderas(registro(r));
    // The expected bytes are those of Windows-1252, where the accented o is F3 and the euro sign
    // 80.
    const QByteArray b = imprime(QStringLiteral("000100000014X"), false, false);
    EXPECT_TRUE(b.startsWith(WC + "Bodeg\xf3n \x80 Sur\n" + NC + "Calle 1\n")) << b.toStdString();
}

// The station's own address when the record has none: street, number and
// locality, the separator only between two parts that are set.
TEST_F(Comandera, ElDomicilioDeLaConfiguracionNoDejaSeparadoresSueltos)
{
    // The street number stays at 742 from SetUp, so every case has at least one part of the
    // address to print.
    Campos r = completo();
    r[C::Nombre] = QStringLiteral("La Esquina");
    // An empty address in the record is what sends the ticket to the configuration for it.
    r[C::Domicilio] = QString();
    r[C::ImprimeComprobante] = r[C::ImprimeCliente] = r[C::ImprimePie] = QStringLiteral("N");
    escribeComanderas(registro(r));
    const struct {
        const char* calle;
        const char* localidad;
        QByteArray linea;
    } casos[] = {
        {"Av. Siempreviva", "Springfield", "Av. Siempreviva 742 - Springfield\n"},
        {"Av. Siempreviva", "", "Av. Siempreviva 742\n"},
        {"", "Springfield", "742 - Springfield\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea.toStdString());
        // The old rows are removed before the new ones are written, so that each key has a single
        // value.
        exec("DELETE FROM TA_CONFIGURACION WHERE CLAVE IN ('CALLE', 'LOCALIDAD')");
        cfgtest::fila(QStringLiteral("CALLE"), QLatin1String(c.calle));
        cfgtest::fila(QStringLiteral("LOCALIDAD"), QLatin1String(c.localidad));
        // Settings already read are kept in memory; without this the second case could still print
        // the address of the first.
        ModGlobal::LiberaCacheCfg();
        const QByteArray b = imprime(QStringLiteral("000100000014X"), false, false);
        EXPECT_TRUE(b.startsWith(WC + "La Esquina\n" + NC + c.linea)) << b.toStdString();
    }
}

// Which record and which port a destination reaches: the station's first
// record of that printer, any printer for "Comandera :" alone, the port
// number with "COM" in any case.
TEST_F(Comandera, ElDestinoEligeRegistroYPuerto)
{
    // A second terminal on a port with two digits, so a port number cut to its first digit would
    // not reach it.
    Terminal otro;
    ASSERT_TRUE(otro.valido());
    fijaPuerto(QStringLiteral("COM10"), otro.ruta());
    const QString yo = ModGlobal::ClaveEstacionComandera();
    // Starts from the full record, so a case differs from the others only in station, printer and
    // port.
    auto rec = [&](const QString& estacion, const QString& impresora, const QString& puerto) {
        Campos c = completo();
        c[C::Estacion] = estacion;
        c[C::Impresora] = impresora;
        c[C::Puerto] = puerto;
        return registro(c);
    };
    // In the first case the other station's record names the right printer and comes first, yet
    // must be passed over. In the second both records fit and their order in the file decides. In
    // the third a record with a blank printer name does not count, even though the destination
    // names no printer.
    struct Caso {
        const char* nombre;
        QByteArray archivo;
        QString destino;
        bool porCom10;
    } casos[] = {
        {"otra estacion, luego la propia en minusculas",
         rec("OTRA|x", "BARRA1", "COM10") + rec(yo.toLower(), "BARRA1", "com3"), "Comandera :  BARRA1 ", false},
        {"el primero gana", rec(yo, "BARRA1", "COM10") + rec(yo, "barra1", "COM3"), "comandera : Barra1", true},
        {"sin impresora se saltea", rec(yo, "   ", "COM3") + rec(yo, "PASTAS", "COM10"), "Comandera :", true},
        {"otra impresora", rec(yo, "PASTAS", "COM3") + rec(yo, "BARRA1", "COM10"), "Comandera : BARRA1", true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        escribeComanderas(c.archivo);
        ModImprimeEnComandera::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000014X"), c.destino,
                                                  false, false);
        // Both terminals are read on every pass, so bytes sent to the wrong port show up at once
        // and are not left for the next case.
        const QByteArray en3 = terminal.lee(), en10 = otro.lee();
        EXPECT_EQ(en3.isEmpty(), c.porCom10);
        EXPECT_EQ(en10.isEmpty(), !c.porCom10);
        // The cut is the last thing sent, so finding it at the end shows that the ticket arrived
        // whole.
        EXPECT_TRUE((c.porCom10 ? en10 : en3).endsWith(CORTE));
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// An empty file, a record of another station and a record of this station for another printer must
// all give the same warning, with no port opened.
TEST_F(Comandera, SinRegistroDeLaEstacionAvisaYNoEscribe)
{
    Campos ajeno = completo();
    ajeno[C::Estacion] = QStringLiteral("OTRAPC|otro");
    for (const QByteArray& archivo : {QByteArray(), registro(ajeno), registro(completo())}) {
        escribeComanderas(archivo);
        // Each pass counts its own prompts, so those of the previous one are dropped.
        testsupport::op().clear();
        // The third file does have this station's COCINA, so it is asked for BARRA to make the
        // printer the thing that fails.
        const QString destino = archivo == registro(completo()) ? QStringLiteral("Comandera : BARRA")
                                                                : QStringLiteral("Comandera : COCINA");
        ModImprimeEnComandera::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"), destino,
                                                  false, false);
        ASSERT_EQ(testsupport::op().prompts().size(), 1u);
        const OperatorPrompt& p = testsupport::op().prompts()[0];
        EXPECT_EQ(p.text, "No se ha configurado una comandera en este equipo, verifiquelo y vuelva a intentarlo!!!");
        EXPECT_EQ(p.title, "Aviso al operador!!! - 7");
        // The style carries more than the icon, so the icon is masked out before the comparison.
        EXPECT_EQ(p.style & Msg::IconMask, Msg::Critical);
        EXPECT_FALSE(PuertoComandera::Abierto());
        EXPECT_TRUE(terminal.lee().isEmpty());
    }
}

// The record is found but its port cannot be opened. The warning shows the port field as the file
// holds it, with the blank that fills it up: "COM7 ".
TEST_F(Comandera, UnPuertoQueNoAbreAvisaConElCampoComoEsta)
{
    Campos r = completo();
    r[C::Puerto] = QStringLiteral("COM7");
    // Nothing is created at this path, so opening the port has to fail.
    fijaPuerto(QStringLiteral("COM7"), QDir(testsupport::scratchDir(QStringLiteral("sinpuerto"))).filePath("nada"));
    escribeComanderas(registro(r));
    ModImprimeEnComandera::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"),
                                              QStringLiteral("Comandera : COCINA"), false, false);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text,
              "Error de Comunicacion con el Puerto seleccionado (COM7 ) verifiquelo y vuelva a intentarlo. "
              "EL COMPROBANTE NO SE HA IMPRESO");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al operador!!");
    EXPECT_FALSE(PuertoComandera::Abierto());
}

// The heading can still be read, but the query for the lines fails with the port already open.
// Abort must close it without a byte having been sent.
TEST_F(Comandera, UnaConsultaFallidaAbandonadaCierraElPuertoSinEscribir)
{
    escribeComanderas(registro(completo()));
    exec("DROP TABLE V_MV_CPTEINSUMOS");
    bool abiertoAlPreguntar = false;
    // Looks at the port while the question is up: this shows that it really was open, so the check
    // after the print is about closing it.
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        abiertoAlPreguntar = PuertoComandera::Abierto();
        return QVariant(int(Msg::Abort));
    });
    ModImprimeEnComandera::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000012X"),
                                              QStringLiteral("Comandera : COCINA"), false, false);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith("Ha ocurrido el Siguiente Error"))
        << testsupport::op().prompts()[0].text.toStdString();
    EXPECT_TRUE(abiertoAlPreguntar);
    EXPECT_FALSE(PuertoComandera::Abierto());
    // The heading has not gone out either, so an abandoned ticket leaves no partial print.
    EXPECT_TRUE(terminal.lee().isEmpty());
}

// Ignore goes on without the failed step: the ticket prints without items.
TEST_F(Comandera, UnaConsultaFallidaIgnoradaSigueSinRenglones)
{
    escribeComanderas(registro(completo()));
    exec("DROP TABLE V_MV_CPTEINSUMOS");
    // The answer must be queued before the print, which asks for it as soon as the query fails.
    testsupport::op().pushAnswer(Msg::Ignore);
    const QByteArray b = imprime(QStringLiteral("000100000012X"), false, false);
    // The total comes from the voucher's own row and not from a sum of the lines, so it still
    // prints.
    EXPECT_TRUE(b.contains("TOTAL $   800,26\n"));
    EXPECT_FALSE(b.contains("MILANESA"));
    EXPECT_TRUE(b.endsWith(CORTE));
}

// The record file read as a table of cases.
TEST(RegistroComanderas, BuscaElPrimerRegistroDeLaEstacionConImpresora)
{
    const QString archivo = QDir(testsupport::scratchDir(QStringLiteral("comanderas"))).filePath("Comanderas.cfg");
    // Only the three fields the search needs are filled in.
    auto rec = [](const QString& estacion, const QString& impresora, const QString& puerto) {
        return registro({{C::Estacion, estacion}, {C::Impresora, impresora}, {C::Puerto, puerto}});
    };
    // A record takes 910 bytes: two make 1820, and 910 + 90 = 1000 leaves a piece that must not be
    // read as a record, though its station fits. The names compare without regard to case or to
    // blanks around them, and an empty request accepts the first record that names a printer.
    struct Caso {
        const char* nombre;
        QByteArray archivo;
        QString pedida;
        bool encontrada;
        QString puerto;
    } casos[] = {
        {"dos registros: gana el primero", rec("PC01|ana", "COCINA", "COM1") + rec("PC01|ana", "COCINA", "COM2"),
         "COCINA", true, "COM1"},
        {"nombre de impresora en blanco", rec("PC01|ana", "", "COM1") + rec("PC01|ana", "BARRA", "COM2"), "", true,
         "COM2"},
        {"la estacion sin distinguir mayusculas", rec("pc01|ANA", "COCINA", "COM4"), "", true, "COM4"},
        {"otra estacion", rec("PC02|ana", "COCINA", "COM4"), "", false, ""},
        {"1820 bytes: dos registros", rec("X|y", "COCINA", "COM1") + rec("PC01|ana", "COCINA", "COM2"), "cocina",
         true, "COM2"},
        {"1000 bytes: el resto se ignora", rec("X|y", "COCINA", "COM1") + rec("PC01|ana", "COCINA", "COM2").left(90),
         "", false, ""},
        {"impresora pedida con blancos", rec("PC01|ana", "COCINA", "COM5"), "  Cocina ", true, "COM5"},
        {"otra impresora", rec("PC01|ana", "COCINA", "COM5"), "BARRA", false, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        QFile::remove(archivo);
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(c.archivo);
        f.close();
        RegistroComandera r;
        EXPECT_EQ(BuscaComandera(archivo, QStringLiteral("PC01|ANA"), c.pedida, r), c.encontrada);
        // The record is looked at only after a hit; on a miss the cases make no demand on its
        // contents.
        if (c.encontrada)
            EXPECT_EQ(r.limpio(C::Puerto), c.puerto);
    }
    QFile::remove(archivo);
    RegistroComandera r;
    // With no file there the search finds nothing and leaves an empty file behind, as the next two
    // checks confirm.
    EXPECT_FALSE(BuscaComandera(archivo, QStringLiteral("PC01|ANA"), QString(), r));
    EXPECT_TRUE(QFileInfo(archivo).exists());
    EXPECT_EQ(QFileInfo(archivo).size(), 0);

    // A FIFO, a file far too large or a link to another file in its place:
    // no record, found at once; the link's target is neither read nor made.
    QFile::remove(archivo);
    // Opening a FIFO to read waits until someone opens it to write. Nobody does here, so a plain
    // open would hang the test.
    ASSERT_EQ(::mkfifo(QFile::encodeName(archivo).constData(), 0600), 0);
    EXPECT_FALSE(BuscaComandera(archivo, QStringLiteral("PC01|ANA"), QString(), r));
    QFile::remove(archivo);
    {
        QFile f(archivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The file begins with a record that fits, so it is its size of 2 GiB that must make the
        // search refuse it and not what it holds.
        f.write(rec("PC01|ana", "COCINA", "COM1"));
        ASSERT_TRUE(f.resize(qint64(1) << 31));
    }
    EXPECT_FALSE(BuscaComandera(archivo, QStringLiteral("PC01|ANA"), QString(), r));
    QFile::remove(archivo);
    const QString ajeno = archivo + QStringLiteral(".ajeno");
    QFile::remove(ajeno);
    // The link points to a file that does not exist. Creating the record file through it would
    // make that target, which the check below rules out.
    ASSERT_TRUE(QFile::link(ajeno, archivo));
    EXPECT_FALSE(BuscaComandera(archivo, QStringLiteral("PC01|ANA"), QString(), r));
    EXPECT_FALSE(QFile::exists(ajeno));
    QFile::remove(archivo);
}

// The flag goes in as true and the station has no file, so a search that finds nothing must leave
// it as it was. A caller who wants to know the result of one search has to clear it first.
TEST(RegistroComanderas, ElIndicadorEncontradoNuncaSeApaga)
{
    QFile::remove(archivoComanderas());
    bool encontrada = true;
    ModGlobal::EstacionConComandera(encontrada, QStringLiteral("COCINA"));
    EXPECT_TRUE(encontrada);
    // This search, too, leaves an empty file when there was none.
    EXPECT_TRUE(QFile::exists(archivoComanderas()));
    QFile::remove(archivoComanderas());
}

TEST(LineaComanda, FormateaTextoEImporteEnTreintaYTres)
{
    // The 33 characters are 24 of description, cut or filled with blanks, the currency sign with a
    // blank, and seven for the amount. The raw 1250 is 0.125 in ten-thousandths and prints as
    // 0,12. The last amount needs nine characters and is not cut, so that line grows to 24 + 2 + 9
    // = 35.
    struct Caso {
        QString texto;
        Currency importe;
        QString esperado;
    } casos[] = {
        {"MILANESA", Currency(300), "MILANESA                $  300,00"},
        {"DESCRIPCION DE MAS DE VEINTICUATRO", Currency::fromRaw(1250), "DESCRIPCION DE MAS DE VE$    0,12"},
        {"", Currency(123456), "                        $ 123456,00"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ModImprimeEnComandera::FormateaLineaComanda(c.texto, c.importe, 33), c.esperado);
}

// Through the program's own start-up on the demo database: the order ticket
// of a voucher reaches the printer named in the station's file.
TEST(ComanderaTrasElInicio, ElTicketLlegaPorElPuertoDeLaEstacion)
{
    Claves::setIteraciones(1000);
    ASSERT_TRUE(demotest::creaBaseDemo(QStringLiteral("COMANDAINICIO")));
    auto& op = testsupport::op();
    op.clear();
    Terminal terminal;
    ASSERT_TRUE(terminal.valido());
    // The port and the station's file are in place before the program starts, as on a station
    // already configured.
    fijaPuerto(QStringLiteral("COM3"), terminal.ruta());
    escribeComanderas(registro(completo()));
    demotest::arrancaSobre(QStringLiteral("COMANDAINICIO"));
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    // This voucher has no waiter, so the heading is expected to end in an empty "Mozo:".
    cn.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Importe, transporte) "
                              "VALUES ('PE', '000100000099A', 0, 20, '3')"));
    // The line uses an article the demo database already has; taking the lowest code makes the
    // choice the same on every run.
    AdoRecordset rs;
    rs.Open(QStringLiteral("SELECT MIN(IDARTICULO) AS A FROM V_TARMENO"), &cn);
    const QString articulo = rs.value(0).toString();
    cn.Execute(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, CANTIDAD, "
                              "IMPORTE) VALUES ('PE', '000100000099A', %1, 'CAFE', 2, 10)")
                   .arg(DB_Dll::Comillas(articulo)));

    ModImprimeEnComandera::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000099A"),
                                              QStringLiteral("Comandera : COCINA"), false, false);
    const QByteArray b = sinFecha(terminal.lee());
    EXPECT_TRUE(b.contains(NR + "\n<fecha>\nMESA:3  Mozo:\n"));
    // The description is the one stored in the line, not the article's own, and 2 x 10 gives the
    // 20,00 that is also the voucher's total.
    EXPECT_TRUE(b.contains(NL + "[2,00 X $ 10,00]\nCAFE                    $   20,00\n"));
    EXPECT_TRUE(b.contains(WR + "TOTAL $    20,00\n"));
    EXPECT_TRUE(b.endsWith(CORTE));
    // Any prompt during start-up or printing counts as a failure, and its text is reported to show
    // what went wrong.
    for (const auto& pr : op.prompts())
        ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    // There is no fixture to clean up here, so the test undoes its own changes. The session ends
    // before its connections are released.
    QFile::remove(archivoComanderas());
    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

}  // namespace

namespace {

// The voucher's item lines on both engines: the upgrade adds what an older
// database lacks (and runs again on one that has it), and the ticket's two
// statements read them back.
class ComanderaMotores : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override { cfgtest::abreBase(GetParam(), QStringLiteral("COMANDAMOT")); }
    void TearDown() override { cfgtest::cierraBase(); }
};

TEST_P(ComanderaMotores, LaMejoraAgregaLosRenglonesYLasSentenciasLosLeen)
{
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    // The upgrade is taken from the program's own scripts, so the test runs the same text and not
    // a copy of it.
    const QString mejora = Esquema::script(QStringLiteral("upgrades/004.sql"));
    ASSERT_FALSE(mejora.isEmpty());
    // A database of the version before: without the lines table (nor the
    // view that reads it).
    cn.Execute(QStringLiteral("DROP VIEW VT_V_MV_Insumos_NPPendiente"));
    // The view has to be dropped before this table, because PostgreSQL refuses to drop a table
    // that a view depends on.
    cn.Execute(QStringLiteral("DROP TABLE V_MV_CPTEINSUMOS"));
    cn.Execute(mejora);
    // The second run meets the table the first one made and has to pass without an error.
    cn.Execute(mejora);
    cn.Execute(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TalleDefault, Pesable) "
                              "VALUES ('X1', 'X', 'CB', 1)"));
    // The voucher number contains an apostrophe, doubled here for the literal. The two statements
    // get it single below and must quote it themselves.
    cn.Execute(QStringLiteral("INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Importe, transporte, "
                              "IdVendedor, Nombre) VALUES ('PE', '0001000000O''K', 0, 5, '9', '  1', 'Luz')"));
    // The names are inserted against their alphabetical order, so the result shows whether the
    // lines come back in the order they were entered.
    for (const char* desc : {"SEGUNDO", "PRIMERO"})
        cn.Execute(QStringLiteral("INSERT INTO V_MV_CPTEINSUMOS (TC, IDCOMPROBANTE, IDARTICULO, DESCRIPCION, "
                                  "CANTIDAD, Cantidadpreparada, IMPORTE) VALUES ('PE', '0001000000O''K', 'X1', '%1', "
                                  "2.5, NULL, 1.25)")
                       .arg(QLatin1String(desc)));
    const QString id = QStringLiteral("0001000000O'K");
    // The statement is wrapped as a subquery, so it must be one complete SELECT. RTRIM takes off
    // the blanks at the end only, which leaves the two in front of the waiter's code.
    EXPECT_EQ(cfgtest::filas(QStringLiteral("SELECT transporte, RTRIM(IdVendedor), Nombre FROM (") +
                             ModImprimeEnComandera::SentenciaCabecera(QStringLiteral("PE"), id) +
                             QStringLiteral(") C")),
              QStringList{"9|  1|Luz"});
    AdoRecordset rs;
    rs.Open(ModImprimeEnComandera::SentenciaRenglones(QStringLiteral("PE"), id), &cn);
    QStringList leidas;
    for (; !rs.EOF_(); rs.MoveNext())
        leidas << rs.value(QStringLiteral("Descripcion")).toString() + "|" +
                      QString::number(rs.value(QStringLiteral("Cantidad")).toDouble()) + "|" +
                      (rs.value(QStringLiteral("Cantidadpreparada")).isNull() ? "<null>" : "?") + "|" +
                      rs.value(QStringLiteral("talledefault")).toString() + "|" +
                      QString::number(rs.value(QStringLiteral("pesable")).toInt());
    EXPECT_EQ(leidas, (QStringList{"SEGUNDO|2.5|<null>|CB|1", "PRIMERO|2.5|<null>|CB|1"}));
}

INSTANTIATE_TEST_SUITE_P(Motores, ComanderaMotores, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

}  // namespace
