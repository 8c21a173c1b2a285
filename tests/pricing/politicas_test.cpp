// Price policies on both engines, and the currency conversion.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDateTime>
#include <QThread>
#include <cstdio>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>

#include "base_precios.h"
#include "data/esquema.h"
#include "pricing/articulos_precios.h"
#include "pricing/clstotales.h"

namespace {

using preciostest::ejecuta;
using preciostest::filas;

class Politicas : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        preciostest::abreBase(GetParam(), QStringLiteral("PREPOL"));
        testsupport::op().clear();
    }
    void TearDown() override
    {
        preciostest::cierraBase();
        testsupport::op().clear();
    }
    static QString obtiene(int a, int b = 0)
    {
        return Articulos::ObtienePoliticaPrecios(Currency(a), Currency(b), Currency(), Currency(), Currency(),
                                                 Currency(), Currency(), Currency());
    }
    static void politica(const QString& codigo, int clase1)
    {
        ejecuta(QStringLiteral("INSERT INTO V_TA_POLITICAPRECIOS (codigo, clase1, clase2, clase3, clase4, clase5, "
                               "clase6, clase7, clase8) VALUES (%1, %2, 0, 0, 0, 0, 0, 0, 0)")
                    .arg(DB_Dll::Comillas(codigo))
                    .arg(clase1));
    }
    static int cuenta()
    {
        return filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_POLITICAPRECIOS")).value(0).toInt();
    }
};

TEST_P(Politicas, NuevasYExistentes)
{
    // Empty table: the first code of family 1, the description in class order.
    const QString c = Articulos::ObtienePoliticaPrecios(Currency(35), Currency(30), Currency(25), Currency(20),
                                                        Currency(), Currency(), Currency(), Currency());
    EXPECT_EQ(c, QStringLiteral("1000"));
    EXPECT_EQ(filas(QStringLiteral("SELECT codigo, descripcion, clase1, clase4 FROM V_TA_POLITICAPRECIOS")),
              QStringList{QStringLiteral("1000|35/30/25/20/0/0/0/0|35|20")});
    // The same values again: the same code, nothing written.
    EXPECT_EQ(Articulos::ObtienePoliticaPrecios(Currency(35), Currency(30), Currency(25), Currency(20), Currency(),
                                                Currency(), Currency(), Currency()),
              QStringLiteral("1000"));
    EXPECT_EQ(cuenta(), 1);

    // Decimals are written with a point; a long description is cut to 50.
    const Currency m = Currency::fromString(QStringLiteral("12345.1234"));
    const QString d = Articulos::ObtienePoliticaPrecios(Currency::fromString(QStringLiteral("12.5")), m, m, m, m, m,
                                                        m, m);
    EXPECT_EQ(d, QStringLiteral("1001"));
    const QString desc =
        filas(QStringLiteral("SELECT descripcion FROM V_TA_POLITICAPRECIOS WHERE codigo = '1001'")).value(0);
    EXPECT_EQ(desc, QStringLiteral("12.5/12345.1234/12345.1234/12345.1234/12345.1234/1"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

// Numeric codes are right-aligned in four characters: the next one after
// "  12" is "  13", the form in which typing 13 finds it.
TEST_P(Politicas, Familias)
{
    politica(QStringLiteral("  12"), 1);
    EXPECT_EQ(obtiene(50), QStringLiteral("  13"));
    EXPECT_EQ(filas(QStringLiteral("SELECT clase1 FROM V_TA_POLITICAPRECIOS WHERE codigo = '  13'")),
              QStringList{QStringLiteral("50")});

    ejecuta(QStringLiteral("DELETE FROM V_TA_POLITICAPRECIOS"));
    politica(QStringLiteral(" 999"), 1);
    politica(QStringLiteral("1999"), 2);
    EXPECT_EQ(obtiene(51), QStringLiteral("2000"));   // family 1 is full

    ejecuta(QStringLiteral("DELETE FROM V_TA_POLITICAPRECIOS"));
    politica(QStringLiteral(" 999"), 1);
    for (int d = 1; d <= 9; ++d)
        politica(QString::number(d) + QStringLiteral("999"), 100 + d);
    politica(QStringLiteral("A005"), 2);
    EXPECT_EQ(obtiene(52), QStringLiteral("A006"));
    ejecuta(QStringLiteral("UPDATE V_TA_POLITICAPRECIOS SET codigo = 'A999' WHERE codigo = 'A005'"));
    EXPECT_EQ(obtiene(53), QStringLiteral("B001"));
    // A highest code that does not end in a number: the family counts as full.
    politica(QStringLiteral("BX12"), 3);
    EXPECT_EQ(obtiene(54), QStringLiteral("C001"));
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_P(Politicas, SinCodigosLibres)
{
    politica(QStringLiteral(" 999"), 1);
    for (int d = 1; d <= 9; ++d)
        politica(QString::number(d) + QStringLiteral("999"), 100 + d);
    for (char l = 'A'; l <= 'Z'; ++l)
        politica(QString(QLatin1Char(l)) + QStringLiteral("999"), 200 + l);
    const int antes = cuenta();
    const QString c = obtiene(7);
    // Letter case is ignored: the small letters are the same families.
    EXPECT_EQ(c, QString());
    EXPECT_EQ(cuenta(), antes);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts()[0].text.startsWith(QStringLiteral("No quedan códigos libres")));
}

INSTANTIATE_TEST_SUITE_P(Motores, Politicas, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         preciostest::nombreMotor);

// ---------------------------------------------------------------- currency conversion

class Moneda : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        preciostest::abreBase(Engine::SQLite, QStringLiteral("PREMON"));
        ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   2', 'DOLARES')"));
        ejecuta(QStringLiteral("INSERT INTO ta_Cotizacion (fecha_hora, Moneda2, moneda3) VALUES "
                               "('2024-05-10T09:30:00', 900, 0)"));
    }
    static void TearDownTestSuite() { preciostest::cierraBase(); }
    void SetUp() override { testsupport::op().clear(); }
};

TEST_F(Moneda, CotizacionDelMomento)
{
    clsTotales t;
    struct Caso {
        const char* moneda;
        int cotizacion;   // -1: look it up
        const char* fecha;
        const char* resultado;
        const char* usada;
        int id;
        bool error;
    } casos[] = {
        {"1", -1, "10/05/2024", "100", "1", -7, false},   // local currency: nothing queried
        {"2", 0, "", "0", "0", -7, false},                // a rate given by the caller stays
        {"2", -1, "10/05/2024 09:30:00", "90000", "900", 1, false},
        {"3", -1, "10/05/2024 09:30:00", "100", "1", 1, false},   // a rate of 0 counts as 1
        {"2", -1, "10/05/2024", "0", "-1", 0, true},              // only that very moment
        {"2", -1, "no es fecha", "0", "-1", 0, true},
    };
    for (const Caso& c : casos) {
        testsupport::op().clear();
        bool error = false;
        Currency cot(c.cotizacion);
        int32_t id = -7;
        QString fecha = QString::fromLatin1(c.fecha);
        const Currency r = t.ImporteMoneda(Currency(100), error, QString::fromLatin1(c.moneda), cot, id, fecha);
        EXPECT_EQ(r.toString(), QString::fromLatin1(c.resultado)) << c.moneda << " " << c.fecha;
        EXPECT_EQ(cot.toString(), QString::fromLatin1(c.usada)) << c.moneda << " " << c.fecha;
        EXPECT_EQ(id, c.id) << c.moneda << " " << c.fecha;
        EXPECT_EQ(error, c.error);
        EXPECT_FALSE(fecha.trimmed().isEmpty());
        EXPECT_EQ(testsupport::op().prompts().size(), c.error ? 1u : 0u);
    }
    EXPECT_EQ(testsupport::op().prompts().back().text,
              QStringLiteral("No se ha informado la cotizacion de DOLARES, para el dia no es fecha por favor carguelo "
                             "y vuelvalo a intentar!!!"));
    EXPECT_EQ(testsupport::op().prompts().back().title, QStringLiteral("Aviso al operador!!!"));
}

// The view of list prices is created by the schema and, on an older
// database, by the upgrade script, which may run again.
TEST(EsquemaPrecios, VistaDePreciosDeLista)
{
    preciostest::abreBase(Engine::SQLite, QStringLiteral("PREVISTA"));
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    ejecuta(QStringLiteral("DROP VIEW VT_MA_PRECIOS_ARTICULOS"));
    for (int i = 0; i < 2; ++i)
        cn.Execute(Esquema::script(QStringLiteral("upgrades/002.sql")));
    ejecuta(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1, FhOfertaHasta) VALUES "
                           "('   1', 'V', '1', 12.5, '2024-05-31T00:00:00')"));
    EXPECT_EQ(filas(QStringLiteral("SELECT IDLISTA, PRECIO1, FhOfertaHasta FROM VT_MA_PRECIOS_ARTICULOS")),
              QStringList{QStringLiteral("   1|12.5|2024-05-31T00:00:00.000")});
    preciostest::cierraBase();
}

}  // namespace

namespace {

// A failed insert shows the first error and gives no code: the item must
// not get a policy that does not exist.
TEST(PoliticasFallo, InsertFallidoNoDaCodigo)
{
    preciostest::abreBase(Engine::SQLite, QStringLiteral("PREFALLO"));
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER sin_permiso BEFORE INSERT ON V_TA_POLITICAPRECIOS "
                                      "BEGIN SELECT RAISE(ABORT, 'sin permiso para grabar'); END")))
        << q.lastError().text().toStdString();
    testsupport::op().clear();
    const QString c = Articulos::ObtienePoliticaPrecios(Currency(35), Currency(), Currency(), Currency(), Currency(),
                                                        Currency(), Currency(), Currency());
    EXPECT_EQ(c, QString());
    EXPECT_TRUE(filas(QStringLiteral("SELECT codigo FROM V_TA_POLITICAPRECIOS")).isEmpty());
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts()[0].text.contains(QStringLiteral("sin permiso para grabar")));
    testsupport::op().clear();
    preciostest::cierraBase();
}

}  // namespace

namespace {

// Two stations creating policies at once on one database: each new policy
// takes the first free code, so the two collide on the same code again and
// again; neither may give up.  The test runs this binary twice as the two
// stations.
const char* const kEstacion = "ARTICULOS_PRUEBA_ESTACION";

// The shared database, opened as it stands.
void abreComun()
{
    ModGlobal::liberarConexiones();
    DB_Dll& db = ModGlobal::gDB();
    db.SinMensajes = true;
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = db.gUsuario = db.gUserPassWord = QStringLiteral("PREDOS");
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
}

TEST(PoliticasDosEstaciones, Estacion)
{
    const QByteArray estacion = qgetenv(kEstacion);
    if (estacion.isEmpty())
        GTEST_SKIP() << "run by PoliticasDosEstaciones.NingunaSeRinde";
    qputenv("ARTICULOS_HOME", qgetenv("ARTICULOS_PRUEBA_CARPETA"));   // the first station's folder
    abreComun();
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    const int n = estacion.toInt();
    int vacios = 0;
    for (int i = 0; i < 60; ++i)
        if (Articulos::ObtienePoliticaPrecios(Currency(n * 1000 + i), Currency(), Currency(), Currency(), Currency(),
                                              Currency(), Currency(), Currency())
                .isEmpty())
            ++vacios;
    EXPECT_EQ(vacios, 0);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.text.toStdString();
    ModGlobal::liberarConexiones();
}

TEST(PoliticasDosEstaciones, NingunaSeRinde)
{
    preciostest::abreBase(Engine::SQLite, QStringLiteral("PREDOS"));
    ModGlobal::liberarConexiones();
    std::vector<std::unique_ptr<QProcess>> estaciones;
    for (int n = 1; n <= 2; ++n) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kEstacion), QString::number(n));
        env.insert(QStringLiteral("ARTICULOS_PRUEBA_CARPETA"), testsupport::stationDir());
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(),
                 {QStringLiteral("--gtest_filter=PoliticasDosEstaciones.Estacion")});
        estaciones.push_back(std::move(p));
    }
    for (auto& p : estaciones) {
        ASSERT_TRUE(p->waitForFinished(120000));
        EXPECT_EQ(p->exitCode(), 0) << p->readAll().toStdString();
    }
    abreComun();
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_POLITICAPRECIOS")).value(0).toInt(), 120);
    preciostest::cierraBase();
}

}  // namespace

namespace {

// Two programs asking for the same new policies at the same moment on one
// PostgreSQL database: each set of values ends under one code, and both
// programs get that code.  The test runs this binary twice as the two
// programs, each asking for the same sets in the same order from a common
// start.
const char* const kMismaBase = "ARTICULOS_PRUEBA_POLITICA_PG";
constexpr int kConjuntos = 80;

void abrePg(const QByteArray& servidorYBase)
{
    ModGlobal::liberarConexiones();
    DB_Dll& db = ModGlobal::gDB();
    db.SinMensajes = true;
    const QList<QByteArray> partes = servidorYBase.split('|');
    db.gServidor = QString::fromUtf8(partes.value(0));
    db.gDBName = db.gUsuario = db.gUserPassWord = QString::fromUtf8(partes.value(1));
    db.gConnString.clear();
    db.OpenServerADODB(false, 3, QString(), false, false);
}

TEST(PoliticasMismosValores, Programa)
{
    const QByteArray base = qgetenv(kMismaBase);
    if (base.isEmpty())
        GTEST_SKIP() << "run by PoliticasMismosValores.UnCodigoPorConjunto";
    abrePg(base);
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    // both start together
    const qint64 inicio = qgetenv("ARTICULOS_PRUEBA_INICIO").toLongLong();
    while (QDateTime::currentMSecsSinceEpoch() < inicio)
        QThread::msleep(1);
    QStringList codigos;
    for (int i = 0; i < kConjuntos; ++i)
        codigos << Articulos::ObtienePoliticaPrecios(Currency(i + 1), Currency(7), Currency(), Currency(), Currency(),
                                                     Currency(), Currency(), Currency());
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.text.toStdString();
    // what each call answered, for the parent to compare
    std::printf("CODIGOS=%s\n", codigos.join(QLatin1Char('|')).toUtf8().constData());
    ModGlobal::liberarConexiones();
}

TEST(PoliticasMismosValores, UnCodigoPorConjunto)
{
    PG_SERVER_OR_SKIP(pg);
    preciostest::abreBase(Engine::PostgreSQL, QStringLiteral("PREMISMOS"));
    const QString servidor = ModGlobal::gDB().gServidor, base = ModGlobal::gDB().gDBName;
    ModGlobal::liberarConexiones();
    std::vector<std::unique_ptr<QProcess>> programas;
    const qint64 inicio = QDateTime::currentMSecsSinceEpoch() + 2000;
    for (int n = 1; n <= 2; ++n) {
        auto p = std::make_unique<QProcess>();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QString::fromLatin1(kMismaBase), servidor + QLatin1Char('|') + base);
        env.insert(QStringLiteral("ARTICULOS_PRUEBA_INICIO"), QString::number(inicio));
        p->setProcessEnvironment(env);
        p->setProcessChannelMode(QProcess::MergedChannels);
        p->start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=PoliticasMismosValores.Programa")});
        programas.push_back(std::move(p));
    }
    QStringList respuestas;
    for (auto& p : programas) {
        ASSERT_TRUE(p->waitForFinished(120000));
        const QString salida = QString::fromUtf8(p->readAll());
        EXPECT_EQ(p->exitCode(), 0) << salida.toStdString();
        for (const QString& l : salida.split(QLatin1Char('\n')))
            if (l.startsWith(QLatin1String("CODIGOS=")))
                respuestas << l.mid(8).trimmed();
    }
    abrePg((servidor + QLatin1Char('|') + base).toUtf8());
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM V_TA_POLITICAPRECIOS WHERE clase2 = 7")).value(0).toInt(),
              kConjuntos);
    // both programs were given the one code of each set
    ASSERT_EQ(respuestas.size(), 2);
    EXPECT_EQ(respuestas[0], respuestas[1]);
    EXPECT_FALSE(respuestas[0].split(QLatin1Char('|')).contains(QString()));
    preciostest::cierraBase();
}

}  // namespace
