// The box searches off the window's thread: keys typed in a quick run make
// one search, a newer key stops the older search and only the newest
// answer reaches the list, and closing the window during a search leaves
// no thread, connection or statement behind.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLineEdit>
#include <QListWidget>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <atomic>
#include <mutex>
#include <chrono>
#include <thread>

#include "controls/codesearch/buscadorcodigo.h"
#include "controls/codesearch/busquedacodigo.h"
#include "fixture.h"
#include "testsupport.h"

namespace {

// A statement of minutes on either engine (some 8e9 rows looked at, none
// returned): what a search of a large catalogue without its index costs.
const QString kLenta = QStringLiteral(
    "SELECT a.Codigo, b.Codigo FROM TMP_LENTA a, TMP_LENTA b, TMP_LENTA c, TMP_LENTA d "
    "WHERE a.N + b.N + c.N + d.N < 0");

class Cancelacion : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        cs = busqfx::base(GetParam());
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(cs.isEmpty());
        static bool creada[2] = {};
        bool& hecha = creada[GetParam() == Engine::PostgreSQL ? 1 : 0];
        if (!hecha) {
            AdoConnection cn;
            cn.Open(cs);
            cn.Execute(QStringLiteral("CREATE TABLE TMP_LENTA (Codigo varchar(10) NULL, N int NULL)"));
            cn.BeginTrans();
            for (int i = 0; i < 300; ++i)
                cn.Execute(QStringLiteral("INSERT INTO TMP_LENTA (Codigo, N) VALUES ('%1', %1)").arg(i));
            cn.CommitTrans();
            hecha = true;
        }
        conexionesAntes = QSqlDatabase::connectionNames().size();
        ventana = std::make_unique<QWidget>();
        caja = new BusquedaCodigo(ventana.get());
        caja->setGConnString(cs);
        ASSERT_TRUE(caja->BusquedaDisponible(QStringLiteral("V_TARMENO")));
        testsupport::op().clear();
    }
    void TearDown() override { BuscadorCodigo::ganchoSentencia() = [](const QString& s) { return s; }; }

    // Every row the list ever showed.
    QStringList vistas;
    void registraLista()
    {
        QObject::connect(caja->LstBusqueda()->model(), &QAbstractItemModel::rowsInserted, caja,
                         [this](const QModelIndex&, int primera, int ultima) {
                             for (int i = primera; i <= ultima; ++i)
                                 vistas << caja->LstBusqueda()->item(i)->text().section(QStringLiteral("  "), 0, 0);
                         });
    }

    QString cs;
    qsizetype conexionesAntes = 0;
    std::unique_ptr<QWidget> ventana;
    BusquedaCodigo* caja = nullptr;
};

using busqfx::hasta;

TEST_P(Cancelacion, TeclasSeguidasHacenUnaBusquedaYLaListaMuestraLaUltima)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    std::mutex m;
    QStringList corridas;
    BuscadorCodigo::ganchoSentencia() = [&](const QString& s) {
        std::lock_guard<std::mutex> l(m);
        corridas << s.section(QLatin1Char('\''), 1, 1);
        return s;
    };
    registraLista();
    // Typed (or scanned) without a pause: the window is never held.
    QTest::qWait(BusquedaCodigo::kPausaTeclas + 20);
    QElapsedTimer reloj;
    reloj.start();
    QTest::keyClicks(caja->TxtBusqueda(), QStringLiteral("tuerca"));
    const qint64 tecleo = reloj.elapsed();
    EXPECT_EQ(caja->LstBusqueda()->count(), 0);
    EXPECT_EQ(busqfx::lista(caja)->count(), 1);
    EXPECT_EQ(vistas, QStringList{"TUERCA"});
    // The first key is searched at once (the second stops it, unless it
    // was not even started); the five that follow it make one search
    // after the last (more if the loaded machine paused between two of
    // them longer than the box waits).
    {
        std::lock_guard<std::mutex> l(m);
        if (tecleo < BusquedaCodigo::kPausaTeclas) {
            EXPECT_EQ(corridas.count(QStringLiteral("%tuerca%")), 1) << corridas.join(u' ').toStdString();
            EXPECT_EQ(corridas.size() - corridas.count(QStringLiteral("%t%")), 1) << corridas.join(u' ').toStdString();
        }
        EXPECT_EQ(corridas.last(), QStringLiteral("%tuerca%"));
    }
    // Enter right after the keys: the answer is waited for, not guessed.
    caja->TxtBusqueda()->setText(QString());
    QTest::keyClicks(caja->TxtBusqueda(), QStringLiteral("tornillo"));
    QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Down);
    EXPECT_FALSE(caja->buscando());
    ASSERT_EQ(caja->LstBusqueda()->count(), 1);
    EXPECT_EQ(caja->LstBusqueda()->currentRow(), 0);
    EXPECT_EQ(caja->TxtBusqueda()->text(), "TORNILLO LARGO");
}

// A key after a pause does not wait for more keys: its search is on its
// way before the window's events run again, and its rows come with no
// timer of the box having fired.
TEST_P(Cancelacion, UnaTeclaTrasUnaPausaSeBuscaEnSeguida)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    std::atomic<int> corridas{0};
    BuscadorCodigo::ganchoSentencia() = [&](const QString& s) {
        ++corridas;
        return s;
    };
    registraLista();
    for (const char* tecla : {"u", "e"}) {
        QTest::qWait(BusquedaCodigo::kPausaTeclas + 20);
        const int antes = corridas.load();
        QTest::keyClicks(caja->TxtBusqueda(), QString::fromLatin1(tecla));
        QElapsedTimer reloj;
        reloj.start();
        while (corridas.load() == antes && reloj.elapsed() < 5000)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        EXPECT_EQ(corridas.load(), antes + 1) << tecla;
        EXPECT_EQ(busqfx::lista(caja)->count(), 1) << tecla;
    }
    EXPECT_EQ(vistas, (QStringList{"TUERCA", "TUERCA"}));
}

TEST_P(Cancelacion, UnaBusquedaAdelantadaSeDetieneYNoLlegaALaLista)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    std::atomic<bool> empezo{false};
    // "tuerca" runs as the slow statement; "tornillo" as built.
    BuscadorCodigo::ganchoSentencia() = [&](const QString& s) {
        if (s.contains(QLatin1String("tuerca"), Qt::CaseInsensitive)) {
            empezo = true;
            return kLenta;
        }
        return s;
    };
    registraLista();
    caja->TxtBusqueda()->setText(QStringLiteral("tuerca"));
    ASSERT_TRUE(hasta([&] { return empezo.load(); }));
    QTest::qWait(200);
    EXPECT_TRUE(caja->buscando());
    // The newer key: the statement running is stopped, or the newer
    // answer would wait minutes behind it.
    QElapsedTimer reloj;
    reloj.start();
    caja->TxtBusqueda()->setText(QStringLiteral("tornillo"));
    EXPECT_EQ(busqfx::lista(caja, 60000)->count(), 1);
    EXPECT_LT(reloj.elapsed(), 20000);
    EXPECT_EQ(vistas, QStringList{"TORNILLO LARGO"});

    // An older answer that arrives after a newer key is dropped too.
    std::atomic<int> vez{0};
    BuscadorCodigo::ganchoSentencia() = [&](const QString& s) {
        if (vez++ == 0)
            std::this_thread::sleep_for(std::chrono::milliseconds(400));
        return s;
    };
    vistas.clear();
    caja->TxtBusqueda()->setText(QStringLiteral("tuerca"));
    ASSERT_TRUE(hasta([&] { return vez.load() == 1; }));
    caja->TxtBusqueda()->setText(QStringLiteral("largo"));
    EXPECT_EQ(busqfx::lista(caja)->count(), 1);
    EXPECT_EQ(vistas, QStringList{"TORNILLO LARGO"});
    QTest::qWait(100);
    EXPECT_EQ(vistas, QStringList{"TORNILLO LARGO"});
}

TEST_P(Cancelacion, CerrarLaVentanaDuranteUnaBusquedaNoDejaNadaAtras)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    std::atomic<bool> empezo{false};
    BuscadorCodigo::ganchoSentencia() = [&](const QString&) {
        empezo = true;
        return kLenta;
    };
    caja->TxtBusqueda()->setText(QStringLiteral("tuerca"));
    ASSERT_TRUE(hasta([&] { return empezo.load(); }));
    QTest::qWait(200);
    EXPECT_EQ(BuscadorCodigo::hilosVivos(), 1);

    QElapsedTimer reloj;
    reloj.start();
    ventana.reset();
    caja = nullptr;
    EXPECT_LT(reloj.elapsed(), 20000);
    EXPECT_EQ(BuscadorCodigo::hilosVivos(), 0);
    EXPECT_EQ(QSqlDatabase::connectionNames().size(), conexionesAntes);
    if (GetParam() == Engine::PostgreSQL) {
        // The server runs nothing of it any more.
        AdoConnection cn;
        cn.Open(cs);
        QSqlQuery q(cn.db());
        EXPECT_TRUE(hasta([&] {
            q.exec(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE query LIKE '%TMP_LENTA a%' "
                                  "AND pid <> pg_backend_pid()"));
            return q.next() && q.value(0).toInt() == 0;
        }));
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Cancelacion, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
