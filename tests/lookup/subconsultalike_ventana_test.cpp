/*
 * Builds a SQLite demo database with the default masks, then runs the list search on it through
 * the real modal window. A timer callback plays the operator: it polls until the window is up,
 * records what the rows show, picks the first one and accepts, which lets the blocked search
 * return. The assertions then compare the recorded rows with the value the search handed back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QStandardItemModel>
#include <QTimer>

#include "imprime.h"

#include "../data/engine_util.h"
#include "core/modglobal.h"
#include "core/modglobal_cfg.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "testsupport.h"

namespace {

// The quick search with nothing replaced opens the list window on the demo
// database; the operator picks the first row.
TEST(SubConsultaLikeVentana, YerbaEnLaBaseDemo)
{
    QString error;
    ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("LIKEDEMO"), &error)) << error.toStdString();
    dbtest::BaseNueva b;
    b.servidor = QStringLiteral("sqlite");
    b.nombre = QStringLiteral("LIKEDEMO");
    dbtest::abrir(ModGlobal::gDB(), b);
    ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), DemoData::Opciones{}, &error)) << error.toStdString();
    ModGlobal::InicializaCacheCfg();
    const QString ruta = testsupport::scratchDir(QStringLiteral("likedemo")) + QStringLiteral("/consultas.vlx");
    for (const auto& m : Mascaras::porDefecto())
        Mascaras::agrega(ruta, m);
    ModGlobal::gConsulta().gRutaMascaraConsultas = ruta;

    QStringList descripciones;
    QString elegido;
    bool vista = false;
    // Held as a std::function with a name so that the lambda can hand itself to the next 20 ms
    // shot while the window is not up yet.
    std::function<void()> espera = [&] {
        auto* w = qobject_cast<Lib_FrmCons3*>(QApplication::activeModalWidget());
        if (!w) {
            QTimer::singleShot(20, espera);
            return;
        }
        vista = true;
        w->grab().save(testsupport::capturaPath(QStringLiteral("subconsultalike_yerba.png")));
        for (int i = 0; i < w->modelo()->rowCount(); ++i)
            descripciones << w->textoCelda(i, 0).trimmed();
        elegido = w->textoCelda(0, 1).trimmed();
        w->seleccionaFila(0);
        w->Aceptar();
    };
    setOperador(std::make_shared<QtOperator>());
    // Queued before the search because that call does not return until the window closes; a shot
    // set after it would come too late to press anything.
    QTimer::singleShot(0, espera);
    QString resultado, d1, d2, d3;
    ModGlobal::SubConsultaLike("V_Tarmeno", "yerba", resultado, false, false, "", d1, d2, d3);
    // Puts the shared test operator back. The empty deleter keeps the shared_ptr from destroying
    // an object it does not own.
    setOperador(std::shared_ptr<OperatorService>(&testsupport::op(), [](OperatorService*) {}));

    ASSERT_TRUE(vista);
    ASSERT_FALSE(descripciones.isEmpty());
    for (const QString& d : descripciones)
        EXPECT_TRUE(d.contains("YERBA")) << d.toStdString();
    EXPECT_EQ(resultado, elegido);
    ModGlobal::gDB().gCnn().Close();
}

}  // namespace
