// The rules behind the sales-side windows, without a window: the magnetic
// stripe split, the card plans and amount checks, the perception lines and
// the currency amount.

#include <gtest/gtest.h>

#include <QLocale>

#include "core/modglobal.h"
#include "platform/currency.h"
#include "pricing/bandamagnetica.h"
#include "pricing/cotizacionmoneda.h"
#include "pricing/cuotastarjeta.h"
#include "pricing/lineaspercepcion.h"
#include "platform/utilidades.h"
#include "testsupport.h"

namespace {

Currency cur(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

// Two amount decimals configured, as the sales windows format them.
class ReglasVenta : public ::testing::Test {
protected:
    void SetUp() override
    {
        decimales_ = ModGlobal::gCantidadDecimales;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override { ModGlobal::gCantidadDecimales = decimales_; }
    QString decimales_;
};

TEST(BandaMagnetica, LecturasDeBanda)
{
    struct Caso {
        const char* texto;
        bool esBanda, partida;
        const char* numero;
        const char* titular;
    } casos[] = {
        {"%B4509123456789012&PEREZ/JUAN&2512101000", true, true, "4509123456789012", "PEREZ/JUAN"},
        {"%b4509123456789012&PEREZ/JUAN&2512101000", true, true, "4509123456789012", "PEREZ/JUAN"},
        {"  %B4509123456789012&PEREZ/JUAN&  ", true, true, "4509123456789012", "PEREZ/JUAN"},
        {"%B4509123456789012", true, false, "", ""},            // no separator
        {"%B4&PEREZ/JUAN&", true, false, "", ""},                // a one-character number
        {"%B&PEREZ/JUAN&", true, false, "", ""},                 // no number
        {"%B45&PEREZ/JUAN&", true, true, "45", "PEREZ/JUAN"},    // two characters are a number
        {"%B4509123456789012&PEREZ/JUAN", true, true, "4509123456789012", ""},   // no second "&"
        {"%B4509123456789012&&", true, true, "4509123456789012", ""},
        {"4509123456789012", false, false, "", ""},
        {"B%4509&X&", false, false, "", ""},
    };
    for (const Caso& c : casos) {
        const auto l = BandaMagnetica::Lee(QString::fromLatin1(c.texto));
        EXPECT_EQ(l.esBanda, c.esBanda) << c.texto;
        EXPECT_EQ(l.partida, c.partida) << c.texto;
        EXPECT_EQ(l.numero, QString::fromLatin1(c.numero)) << c.texto;
        EXPECT_EQ(l.titular, QString::fromLatin1(c.titular)) << c.texto;
    }
}

TEST(BandaMagnetica, NumeroTecleadoDeMasDeDiez)
{
    EXPECT_EQ(BandaMagnetica::NumeroTecleado(QStringLiteral("4509123456789012")), QStringLiteral("4509123456"));
    EXPECT_EQ(BandaMagnetica::NumeroTecleado(QStringLiteral(" 45\t0912345678 ")), QStringLiteral("45 0912345"));
    EXPECT_EQ(BandaMagnetica::NumeroTecleado(QStringLiteral("4509123456")), std::nullopt);
    EXPECT_EQ(BandaMagnetica::NumeroTecleado(QStringLiteral("  4509123456  ")), std::nullopt);
}

// Plans of 1, 3, 6 and 12 instalments at 0, 5, 10 and 20 %; total 200
// with perceptions 20.
CuotasTarjeta planesDemo()
{
    CuotasTarjeta p;
    p.Carga({{"1", "0"}, {"3", "5"}, {"6", "10"}, {"12", "20"}});
    return p;
}

TEST_F(ReglasVenta, PlanQueCubreLasCuotas)
{
    const CuotasTarjeta p = planesDemo();
    struct Caso {
        const char* cuotas;
        int slot;
    } casos[] = {
        {"1", 0}, {"2", 1}, {"3", 1}, {"4", 2}, {"6", 2}, {"7", 3}, {"12", 3}, {"13", -1},
        {"2,5", 1},   // 2.5 counts as 2
        {"3,5", 2},   // 3.5 counts as 4
        {"0,4", 0},   // counts as 0: the first plan
        {"x", 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(p.Elige(CuotasTarjeta::Cuotas(QString::fromUtf8(c.cuotas))), c.slot) << c.cuotas;
    EXPECT_THROW(CuotasTarjeta::Cuotas(QStringLiteral("40000")), std::overflow_error);

    // An account without plans: every slot blank, nothing covers 1.
    CuotasTarjeta vacio = planesDemo();
    vacio.Carga({});
    for (const auto& s : vacio.planes)
        EXPECT_TRUE(s.cuotas.isEmpty() && s.recargo.isEmpty());
    EXPECT_EQ(vacio.Elige(1), -1);

    // A surcharge that is no number is an error for the validation.
    CuotasTarjeta malo;
    malo.Carga({{"3", ""}, {"6", "x"}});
    EXPECT_THROW(malo.Porcentaje(0), std::invalid_argument);
    EXPECT_THROW(malo.Porcentaje(1), std::invalid_argument);
    EXPECT_EQ(p.Porcentaje(2), cur("10"));
}

TEST_F(ReglasVenta, MasDeVeinticuatroPlanes)
{
    QList<CuotasTarjeta::Plan> filas;
    for (int i = 1; i <= 30; ++i)
        filas.append({QString::number(i), QString::number(i)});
    CuotasTarjeta p;
    p.Carga(filas);
    EXPECT_EQ(p.planes.back().cuotas, QStringLiteral("24"));
    EXPECT_EQ(p.Elige(24), 23);
    EXPECT_EQ(p.Elige(25), -1);
    // Fewer plans later: the slots beyond them keep what they held.
    p.Carga({{"2", "1"}});
    EXPECT_EQ(p.planes[0].cuotas, QStringLiteral("2"));
    EXPECT_EQ(p.planes[1].cuotas, QStringLiteral("2"));
}

TEST_F(ReglasVenta, RecargoEImporteAPagar)
{
    struct Caso {
        const char* porcentaje;
        bool sinPercepciones;
        const char* recargo;
        const char* importe;
    } casos[] = {
        {"0", false, "0,00", "200"},   {"5", false, "10,00", "210"}, {"10", false, "20,00", "220"},
        {"20", false, "40,00", "240"}, {"10", true, "18,00", "218"}, {"20", true, "36,00", "236"},
        {"2,5", false, "5,00", "205"}, {"3,333", false, "6,67", "206,67"},
    };
    for (const Caso& c : casos) {
        const Currency pct = Utilidades::TextoACur(QString::fromLatin1(c.porcentaje));
        const QString recargo = CuotasTarjeta::Recargo(CuotasTarjeta::Base(cur("200"), cur("20"), c.sinPercepciones), pct);
        EXPECT_EQ(recargo, QString::fromLatin1(c.recargo)) << c.porcentaje << " " << c.sinPercepciones;
        EXPECT_EQ(CuotasTarjeta::ImporteAPagar(cur("200"), recargo), QString::fromLatin1(c.importe)) << c.porcentaje;
    }
}

TEST_F(ReglasVenta, ControlDelImporteAPagar)
{
    // The plan of 6 at 10 %: surcharge 20, total 200 with perceptions 20.
    struct Caso {
        const char* importe;
        const char* mensaje;
        const char* recargo;   // nullptr: unchanged
    } casos[] = {
        {"100", "", "10"},          // pays part: the surcharge of what it pays
        {"199,99", "", "19,999"},   // below the total without perceptions plus surcharge
        {"199,996", "", nullptr},   // 200 once rounded to 2 decimals
        {"200", "", nullptr},
        {"220", "", nullptr},       // the whole with its surcharge
        {"221", "Importe Incorrecto, no puede superar el total mas recargos", nullptr},
        {"0", "Debe ingresar un valor mayor a cero!!!", nullptr},
        {"", "Debe ingresar un valor mayor a cero!!!", nullptr},
        {"-5", "Debe ingresar un valor mayor a cero!!!", nullptr},
    };
    for (const Caso& c : casos) {
        const auto r = CuotasTarjeta::ControlaImporte(Utilidades::TextoACur(QString::fromLatin1(c.importe)), cur("20"),
                                                      cur("200"), cur("20"), cur("10"));
        EXPECT_EQ(r.mensaje, QString::fromLatin1(c.mensaje)) << c.importe;
        EXPECT_EQ(r.recargo.has_value(), c.recargo != nullptr) << c.importe;
        if (c.recargo && r.recargo) {
            EXPECT_EQ(*r.recargo, QString::fromLatin1(c.recargo)) << c.importe;
        }
    }
    // The surcharge on the total without perceptions (18): the limit is
    // the whole total plus that surcharge.
    EXPECT_EQ(CuotasTarjeta::RechazoImporte(cur("218"), cur("18"), cur("200")), QString());
    EXPECT_EQ(CuotasTarjeta::RechazoImporte(cur("218.01"), cur("18"), cur("200")), CuotasTarjeta::kSuperaTotal);
    EXPECT_EQ(*CuotasTarjeta::ControlaImporte(cur("150"), cur("18"), cur("200"), cur("20"), cur("10")).recargo,
              QStringLiteral("15"));
}

TEST(LineasPercepcion, EntradasDeProvincia)
{
    const QString e = LineasPercepcion::Entrada(QStringLiteral("Cordoba "), QStringLiteral("   5"));
    EXPECT_EQ(e.size(), 8 + 200 + 4);
    EXPECT_EQ(LineasPercepcion::CodigoDeEntrada(e), QStringLiteral("5"));
    EXPECT_EQ(LineasPercepcion::DescripcionDeEntrada(e), QStringLiteral("Cordoba"));
    // A code longer than 4 keeps its last 4 characters.
    EXPECT_EQ(LineasPercepcion::CodigoDeEntrada(LineasPercepcion::Entrada(QStringLiteral("X"), QStringLiteral("ABCDEF"))),
              QStringLiteral("CDEF"));
}

TEST(LineasPercepcion, AltasReemplazosYTotal)
{
    const QString bsas = LineasPercepcion::Entrada(QStringLiteral("Buenos Aires"), QStringLiteral("   1"));
    const QString cba = LineasPercepcion::Entrada(QStringLiteral("Cordoba"), QStringLiteral("   5"));
    LineasPercepcion l;
    struct Paso {
        QString entrada;
        const char* importe;
        QString mensaje;
        int linea;
        bool nueva;
        const char* total;
    } pasos[] = {
        {cba, "12,50", "", 0, true, "12.5"},
        {cba, "3", "", 0, false, "3"},      // the same province: replaced
        {bsas, "10,5", "", 1, true, "13.5"},
        {bsas, "-5", "", 1, false, "-2"},   // a negative amount subtracts
        {QString(), "7", "Debe seleccionar una provincia, verifiquelo y vuelva a intentarlo!!!", -1, false, "-2"},
        {cba, "abc", "Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!", -1, false, "-2"},
        {cba, "0", "Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!", -1, false, "-2"},
        {cba, "", "Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!", -1, false, "-2"},
        {cba, "1e30", "Debe Informar un importe, verifiquelo y vuelva a intentarlo!!!", -1, false, "-2"},
        {cba, "2,25", "", 0, false, "-2.75"},
        // The thousands point where the decimals go is refused, not read
        // as 1250; in groups of three it is the regional form.
        {cba, "12.50", LineasPercepcion::ImporteAmbiguo("12.50"), -1, false, "-2.75"},
        {cba, "1.2,5", LineasPercepcion::ImporteAmbiguo("1.2,5"), -1, false, "-2.75"},
        {cba, "1.250,50", "", 0, false, "1245.5"},
        {cba, "2,25", "", 0, false, "-2.75"},
    };
    for (const Paso& p : pasos) {
        const auto a = l.Agrega(p.entrada, QString::fromLatin1(p.importe));
        EXPECT_EQ(a.mensaje, p.mensaje) << p.importe;
        EXPECT_EQ(a.linea, p.linea) << p.importe;
        EXPECT_EQ(a.nueva, p.nueva) << p.importe;
        EXPECT_EQ(l.Total().toString(), QString::fromLatin1(p.total)) << p.importe;
    }
    ASSERT_EQ(l.lineas.size(), 2u);
    EXPECT_EQ(l.lineas[0].provincia, QStringLiteral("5"));
    EXPECT_EQ(l.lineas[0].descripcion, QStringLiteral("Cordoba"));
    EXPECT_EQ(l.lineas[0].percepcion, QStringLiteral("2,25"));   // as typed

    // A caller's line with a code in other case and blanks is the same province.
    LineasPercepcion c;
    c.lineas.push_back({QStringLiteral(" ab "), QStringLiteral("Otra"), QStringLiteral("1")});
    const auto a = c.Agrega(LineasPercepcion::Entrada(QStringLiteral("Nueva"), QStringLiteral("AB")), QStringLiteral("4"));
    EXPECT_EQ(a.linea, 0);
    EXPECT_FALSE(a.nueva);
    EXPECT_EQ(c.lineas[0].descripcion, QStringLiteral("Nueva"));
    // A total beyond the range of amounts is refused, not wrapped.
    c.lineas[0].percepcion = QStringLiteral("900000000000000");
    EXPECT_EQ(c.Agrega(LineasPercepcion::Entrada(QStringLiteral("Z"), QStringLiteral("Z")), QStringLiteral("100000000000000")).mensaje,
              LineasPercepcion::kSinImporte);
}

TEST_F(ReglasVenta, ImporteYCotizacion)
{
    struct Caso {
        const char* cotizacion;
        const char* cantidad;
        const char* importe;
    } casos[] = {
        {"350,5", "2", "701,00"}, {"1050", "0,5", "525,00"}, {"", "2", "0,00"},
        {"abc", "2", "0,00"},     {"1,005", "1", "1,01"},    {"1,015", "1", "1,02"},   // shown half away from zero
        {"900000000000", "900000000000", ""},   // beyond the range of amounts
    };
    for (const Caso& c : casos)
        EXPECT_EQ(CotizacionMoneda::Importe(QString::fromLatin1(c.cotizacion), QString::fromLatin1(c.cantidad)),
                  QString::fromLatin1(c.importe))
            << c.cotizacion << " x " << c.cantidad;

    struct Rechazo {
        const char* cotizacion;
        const char* mensaje;
    } rechazos[] = {
        {"350,5", ""},   {" 2 ", ""},   {"-1", ""},
        {"abc", "El campo cotización debe ser numérico"},
        {"", "El campo cotización debe ser numérico"},
        {"1e300", "El campo cotización debe ser numérico"},
        {"0", "La cotización no puede ser un Cero (0)"},
        {"0,00001", "La cotización no puede ser un Cero (0)"},
    };
    for (const Rechazo& r : rechazos)
        EXPECT_EQ(CotizacionMoneda::RechazoCotizacion(QString::fromLatin1(r.cotizacion)), QString::fromUtf8(r.mensaje))
            << r.cotizacion;
    EXPECT_EQ(CotizacionMoneda::Posicion(-1), QStringLiteral("0"));
    EXPECT_EQ(CotizacionMoneda::Posicion(2), QStringLiteral("3"));
}

}  // namespace
