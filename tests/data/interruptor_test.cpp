// Another thread stops the statement a connection runs (the code search
// box's newer key stopping its older search): the statement fails at
// once in its own thread, the connection goes on answering, and an
// interruption asked for while nothing ran is not kept for the next one.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <thread>

#include "data/ado.h"
#include "data/interruptor.h"
#include "dbtest_util.h"
#include "engine_util.h"

namespace {

class Interrupcion : public dbtest::PlantillaMotor {
protected:
    Interrupcion() : PlantillaMotor(QStringLiteral("INTERRUPCION")) {}
};

long cuenta(AdoConnection& cn, const QString& sql)
{
    AdoRecordset rs;
    cn.Execute(sql, nullptr, &rs);
    return rs.value(0).toLongLong();
}

TEST_P(Interrupcion, OtroHiloDetieneLaSentenciaYLaConexionSigue)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    dbtest::crearTablaPrueba(cn);
    cn.BeginTrans();
    for (int i = 0; i < 400; ++i)
        cn.Execute(QStringLiteral("INSERT INTO TMP_PRUEBA (Codigo, Activo) VALUES ('%1', %1)").arg(i));
    cn.CommitTrans();
    // Some 2.5e10 rows to count: minutes on either engine.
    const QString larga = QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA a, TMP_PRUEBA b, TMP_PRUEBA c, TMP_PRUEBA d");

    Interruptor corte;
    corte.toma(cn);
    // Twice: a statement seen for the first time and the same one again
    // (PostgreSQL keeps it prepared the second time).
    for (int vez = 0; vez < 2; ++vez) {
        std::thread otro([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            corte.interrumpe();
        });
        QElapsedTimer reloj;
        reloj.start();
        EXPECT_THROW(cuenta(cn, larga), AdoException) << vez;
        otro.join();
        EXPECT_LT(reloj.elapsed(), 20000) << vez;
        cn.Errors().clear();
        EXPECT_TRUE(cn.isOpen());
        EXPECT_EQ(cuenta(cn, QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA")), 400);
    }
    EXPECT_EQ(corte.enviadas(), 2u);

    // Nothing running: the next statement is not stopped by it.
    corte.interrumpe();
    EXPECT_EQ(cuenta(cn, QStringLiteral("SELECT COUNT(*) FROM TMP_PRUEBA WHERE Activo >= 0")), 400);

    // Let go before closing: later interruptions do nothing.
    corte.suelta();
    corte.interrumpe();
    EXPECT_EQ(corte.enviadas(), 3u);
    cn.Close();
}

INSTANTIATE_TEST_SUITE_P(Motores, Interrupcion, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
