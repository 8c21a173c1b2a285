// The tab "Datos" without a window: the price history with its variations
// and the stock card, on a real database of every engine.

#include <gtest/gtest.h>

#include "../data/engine_util.h"
#include "core/modglobal.h"
#include "data/db_dll.h"
#include "data/transaccion.h"
#include "item/fichastock.h"
#include "item/historialprecios.h"
#include "plantilla.h"

namespace {

TEST(Variacion, TextoSegunElValorAnterior)
{
    struct Caso {
        const char* valor;
        std::optional<double> anterior;
        const char* esperado;
    };
    const Caso casos[] = {
        {"1250", 1000, " (+ 20,00%)"},
        {"1000", 1250, " (- 25,00%)"},
        {"1000", 1000, ""},                   // no change
        {"0", 1000, ""},                      // zero value
        {"", 1000, ""},                       // empty value
        {"1000", std::nullopt, ""},           // no earlier value
        {"3", 1, " (+ 66,67%)"},              // rounded to two decimals
        {"1,5", 3, " (- 100,00%)"},           // regional text
        {"abc", 1, ""},                       // no number: zero
    };
    for (const Caso& c : casos) {
        std::optional<Currency> a;
        if (c.anterior)
            a = Currency::fromDouble(*c.anterior);
        EXPECT_EQ(HistorialPrecios::TextoVariacion(QString::fromLatin1(c.valor), a), QString::fromLatin1(c.esperado))
            << c.valor;
    }
}

class Datos : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(GetParam(), QStringLiteral("DATOS"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        dbtest::abrir(db_, dbtest::BaseNueva{GetParam(), c.servidor, c.nombre});
        RETURN_IF_SKIPPED_OR_FAILED();
        db_.SinMensajes = true;
        decimales_ = ModGlobal::gCantidadDecimales;
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
    }
    void TearDown() override
    {
        ModGlobal::gCantidadDecimales = decimales_;
        db_.gCnn().Close();
    }
    void ejecuta(const QString& s) { db_.gCnn().Execute(s); }
    // One history row of item H1; `minuto` orders FECHAHORA.
    void historia(int minuto, const char* lista, const char* costo, const char* p1, const char* p4,
                  const char* articulo = "H1")
    {
        ejecuta(QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, IDLISTA, COSTO, IMPUESTOS, PRECIO1, "
                               "PRECIO4, MONEDA, USUARIO, OBSERVACIONES) VALUES ('%1', '%2', %3, %4, 7, %5, %6, '   1', "
                               "'ADMIN', ' nota ')")
                    .arg(QDateTime(QDate(2026, 3, 1), QTime(8, 0)).addSecs(minuto * 60).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")),
                         QString::fromLatin1(articulo),
                         lista ? DB_Dll::Comillas(QString::fromLatin1(lista)) : QStringLiteral("NULL"),
                         QString::fromLatin1(costo), QString::fromLatin1(p1), QString::fromLatin1(p4)));
    }
    DB_Dll db_;
    QString decimales_;
};

// Each value against the nearest earlier value above 0 of its column: of
// the same list for a row with a list, of any row for a row without one;
// the columns split by list; newest first.  The one-read loading agrees
// with the per-cell query.
TEST_P(Datos, HistorialConSusVariaciones)
{
    historia(1, nullptr, "1000", "0", "99");     // oldest: no variation
    historia(2, "   1", "5000", "0", "200");
    historia(3, "   2", "NULL", "0", "300");
    historia(4, "", "1250", "100", "NULL");      // cost against list 1's 5000; P1: earlier all 0
    historia(5, "   1", "800", "0", "250");      // P4 against list 1's 200, not list 2's 300
    historia(6, nullptr, "1000", "100", "0");    // cost against 800 of list 1 (the nearest)
    historia(7, nullptr, "1000", "NULL", "0", "OTRO");
    const std::vector<QStringList> f = HistorialPrecios::Filas(db_, QStringLiteral("H1"));
    ASSERT_EQ(f.size(), 6u);
    for (const QStringList& r : f)
        ASSERT_EQ(r.size(), HistorialPrecios::kColumnas);
    // newest first
    EXPECT_EQ(f[0][1], "1000 (+ 20,00%)");
    EXPECT_EQ(f[0][3], "100");                   // equal to the earlier 100
    EXPECT_EQ(f[0][6], "");                      // no list: classes 4-8 empty
    EXPECT_EQ(f[1][1], "");                      // a list: cost and classes 1-3 empty
    EXPECT_EQ(f[1][3], "");
    EXPECT_EQ(f[1][6], "250 (+ 20,00%)");
    EXPECT_EQ(f[1][14], "1");
    EXPECT_EQ(f[2][1], "1250 (- 300,00%)");
    EXPECT_EQ(f[2][3], "100");
    EXPECT_EQ(f[2][2], "7");
    EXPECT_EQ(f[3][6], "300");                   // the first of list 2
    EXPECT_EQ(f[4][6], "200");                   // the first of list 1
    EXPECT_EQ(f[5][1], "1000");
    EXPECT_EQ(f[5][3], "0");                     // a zero shown as stored
    EXPECT_EQ(f[5][11], "1");
    EXPECT_EQ(f[5][12], "ADMIN");
    EXPECT_EQ(f[5][13], "nota");
    EXPECT_TRUE(f[5][0].startsWith("1/3/26 08:01")) << f[5][0].toStdString();

    // the per-cell query gives the same variation for every shown value
    AdoRecordset rs;
    db_.AbrirRecordset(QStringLiteral("SELECT ID, IDLISTA, COSTO, PRECIO4 FROM V_MV_PRECIOSHIS WHERE IDARTICULO='H1' "
                                      "ORDER BY ID DESC"),
                       rs);
    for (size_t i = 0; !rs.EOF_(); rs.MoveNext(), ++i) {
        const QString lista = rs.value(QStringLiteral("IDLISTA")).toString().trimmed();
        const QString col = lista.isEmpty() ? QStringLiteral("Costo") : QStringLiteral("Precio4");
        const QString valor = f[i][lista.isEmpty() ? 1 : 6].section(QLatin1Char(' '), 0, 0);
        EXPECT_EQ(valor + HistorialPrecios::ObtenerPorcentajeVariacion(db_, QStringLiteral("H1"), col,
                                                                      rs.value(QStringLiteral("ID")).toString(), valor, lista),
                  f[i][lista.isEmpty() ? 1 : 6]);
    }
    // an item without history
    EXPECT_TRUE(HistorialPrecios::Filas(db_, QStringLiteral("NADA")).empty());
}

TEST_P(Datos, HistorialDeLasQuinientasMasNuevas)
{
    Transaccion tx(db_.gCnn());
    // inserted out of date order: the dates decide, not the keys
    for (int i = 0; i < 600; ++i)
        historia((i * 7) % 600, nullptr, "100", "NULL", "NULL");
    tx.Confirmar();
    const std::vector<QStringList> f = HistorialPrecios::Filas(db_, QStringLiteral("H1"));
    ASSERT_EQ(f.size(), 500u);
    EXPECT_TRUE(f.front()[0].startsWith("1/3/26 17:59")) << f.front()[0].toStdString();
    EXPECT_TRUE(f.back()[0].startsWith("1/3/26 09:40")) << f.back()[0].toStdString();
}

TEST_P(Datos, FichaConSaldosYReservas)
{
    struct Mov {
        const char* tc;
        const char* numero;
        const char* fecha;
        const char* cantidad;
        const char* deposito;
        const char* lote;
        int anulado;
    };
    const Mov movs[] = {
        {"FC", "00010000001A", "2026-02-25", "-3", "   1", "L1", 0},
        {"RT", "00010000002A", "2026-03-01", "2.5", "   1", "L2", 0},
        {"FC", "00010000003A", "2026-03-02", "-1.5", "   2", "", 0},
        {"AJ", "00010000004A", "2026-03-03", "0", "   2", "", 0},
        {"FCC", "00020000005A", "2026-01-10", "10", "   1", "L1", 0},   // before the period: balances only
        {"FC", "00010000006A", "2026-03-04", "-100", "   1", "L1", 1},  // voided
    };
    int sec = 0;
    for (const Mov& m : movs)
        ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, FECHA, "
                               "CANTIDAD, CANTIDADUD, IDUNIDAD, PRECIOVENTA, IDDEPOSITO, NROLOTE, NROSERIE, ANULADO) "
                               "VALUES ('%1', '%2', 0, %3, 'F1', '%4', %5, %5, '   1', 12.5, '%6', "
                               "'%7', 'S%3', %8)")
                    .arg(QString::fromLatin1(m.tc), QString::fromLatin1(m.numero), QString::number(++sec),
                         QString::fromLatin1(m.fecha), QString::fromLatin1(m.cantidad), QString::fromLatin1(m.deposito),
                         QString::fromLatin1(m.lote), QString::number(m.anulado)));
    ejecuta(QStringLiteral("INSERT INTO STK_Reservas (IDARTICULO, IdDeposito, Cantidad) VALUES ('F1', '   2', 4)"));
    ejecuta(QStringLiteral("INSERT INTO STK_Reservas (IDARTICULO, IdDeposito, Cantidad) VALUES ('F1', '   1', 0)"));

    // a four-digit year is read whole (a cut year would read 2020)
    const QDate desde = FichaStock::Desde(QStringLiteral("20/02/2026"), QDate(2000, 1, 1));
    ASSERT_EQ(desde, QDate(2026, 2, 20));
    const std::vector<FichaStock::Fila> f = FichaStock::Filas(db_, QStringLiteral(" F1 "), desde);
    auto fila = [&](size_t i) { return f.at(i).celdas.join(QLatin1Char('|')); };
    ASSERT_EQ(f.size(), 4u + 1 + 5 + 1 + 1);
    EXPECT_EQ(fila(0), "25/2/26|FC|00010000001A||3|   1|12,50||");
    EXPECT_EQ(fila(1), "1/3/26|RT|00010000002A|2,5||   1|12,50||");
    EXPECT_EQ(fila(2), "2/3/26|FC|00010000003A||1,5|   1|12,50||");
    EXPECT_EQ(fila(3), "3/3/26|AJ|00010000004A||0|   1|12,50||");
    EXPECT_EQ(fila(4), "||Saldos en Uds||||||");
    EXPECT_FALSE(f[4].amarilla);
    // depot, batch and serial; every movement of the item, any date
    QStringList saldos;
    for (size_t i = 5; i < 10; ++i) {
        EXPECT_TRUE(f[i].amarilla);
        saldos << fila(i);
    }
    saldos.sort();
    EXPECT_EQ(saldos, QStringList({"DEPOSITO|1|SALDO|-3,00||||L1|S1", "DEPOSITO|1|SALDO|10,00||||L1|S5",
                                   "DEPOSITO|1|SALDO|2,50||||L2|S2", "DEPOSITO|2|SALDO|-1,50|||||S3",
                                   "DEPOSITO|2|SALDO|0,00|||||S4"}));
    EXPECT_EQ(fila(10), "||Reservas (Rtos/Ped.preparados)||||||");
    EXPECT_EQ(fila(11), "DEPOSITO|2|SALDO|4,00|||||");   // the reservation of 0 is left out
    EXPECT_TRUE(f[11].amarilla);

    // nothing moved since the date: no rows at all
    EXPECT_TRUE(FichaStock::Filas(db_, QStringLiteral("F1"), QDate(2026, 4, 1)).empty());
}

TEST_P(Datos, CuentaDelComprobante)
{
    ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('FCC', '00020000005A', 'PR0001')"));
    ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('FPC', 'X''1', 'PR0002')"));
    ejecuta(QStringLiteral("INSERT INTO C_MV_CPTE (TC, IDCOMPROBANTE, CUENTA) VALUES ('FC', '00020000005A', 'CL0001')"));
    EXPECT_EQ(FichaStock::CuentaComprobante(db_, QStringLiteral("FCC"), QStringLiteral("00020000005A")), "PR0001");
    EXPECT_EQ(FichaStock::CuentaComprobante(db_, QStringLiteral("fpc"), QStringLiteral("X'1")), "PR0002");
    EXPECT_EQ(FichaStock::CuentaComprobante(db_, QStringLiteral("FCC"), QStringLiteral("00020000009A")), "");
    EXPECT_EQ(FichaStock::CuentaComprobante(db_, QStringLiteral("FC"), QStringLiteral("00020000005A")), "");
}

INSTANTIATE_TEST_SUITE_P(Motores, Datos, dbtest::kMotores, dbtest::nombreMotor);

TEST(FichaDesde, FechaDelCuadroOTreintaDias)
{
    const QDate hoy(2026, 12, 14);
    struct Caso {
        const char* texto;
        QDate esperada;
    };
    const Caso casos[] = {
        {"01/02/26", QDate(2026, 2, 1)},
        {"1/2/2026", QDate(2026, 2, 1)},
        {"13/02/1999", QDate(1999, 2, 13)},
        {"", QDate(2026, 11, 14)},
        {"Fecha Desde", QDate(2026, 11, 14)},
        {"31/02/26", QDate(2026, 11, 14)},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(FichaStock::Desde(QString::fromLatin1(c.texto), hoy), c.esperada) << c.texto;
}

}  // namespace
