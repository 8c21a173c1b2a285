// The quick search after the program's own start-up on the demo database:
// the start-up names the search-mask file and writes its default records,
// and the search goes through the look-up service to the list window.

#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QScrollBar>
#include <QTableView>
#include <QStandardItemModel>

#include "imprime.h"

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/mascaras.h"
#include "lookup/subconsultalike.h"
#include "platform/sistema.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"

namespace {

// Both searches are answered by handlers queued with op.push, and each must be queued before its
// SubConsultaLike call, because the list window is handed to the handler while that call is still
// running. The second handler's findings are judged against what the first one left behind.
TEST(ConsultaLikeTrasElInicio, YerbaMuestraSoloLosArticulosDeYerba)
{
    // Set before the demo is loaded, since the passwords are stored as hashes. The setting
    // outlives the test, so the last lines put 0 back.
    Claves::setIteraciones(1000);
    {
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("LIKEINICIO"), &error)) << error.toStdString();
        // This connection ends with the block; the start-up below opens the base through its own.
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=LIKEINICIO;"));
        ASSERT_TRUE(cn.isOpen());
        DemoData::Opciones op;
        op.guardaClave = Claves::Hash;
        ASSERT_TRUE(DemoData::cargar(cn, op, &error)) << error.toStdString();
    }
    // No mask file yet: the start-up writes it.
    QFile::remove(Sistema::BuscaArchivo(Sistema::CarpetaPrograma(), QStringLiteral("consultas.vlx")));
    // This is the scripted operator, not the options object of the block above. Clearing it leaves
    // only the start-up's prompts for the loop below.
    auto& op = testsupport::op();
    op.clear();
    Articulos::Main(QStringLiteral("@Server=sqlite; @DbName=LIKEINICIO; @Usuario=ADMIN; @Password=admin; "
                                   "@UsuarioLogeado=ADMIN; @Caja=1;"));
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    for (const auto& p : op.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    EXPECT_FALSE(Mascaras::lee(ModGlobal::gConsulta().gRutaMascaraConsultas).empty());

    QStringList descripciones;
    QString elegido, sql;
    // Kept only to compare addresses in the second search; it is not dereferenced.
    QTableView* primera = nullptr;
    // If the request carries no list window, the handler returns 0 and descripciones stays empty,
    // which the assertion after the search reports together with the statement.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* w = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
        if (!w)
            return 0;
        sql = w->sql;
        w->show();
        QApplication::processEvents();
        w->grab().save(testsupport::capturaPath(QStringLiteral("consultalike_inicio_yerba.png")));
        // IndiceColumna counts from 1 and textoCelda from 0: a description in column 2 gives desc
        // = 1, and ColumnaClick(desc + 1) gets 2 again.
        const int desc = w->IndiceColumna(QStringLiteral("DESCRIPCION")) - 1;   // 1-based
        const int cod = w->IndiceColumna(QStringLiteral("IDARTICULO")) - 1;
        for (int i = 0; i < w->modelo()->rowCount(); ++i)
            descripciones << w->textoCelda(i, desc).trimmed();
        elegido = w->textoCelda(0, cod).trimmed();
        w->seleccionaFila(0);
        w->Aceptar();
        // Left sorted and scrolled down: the next window starts over.
        primera = w->ListView1();
        // Sorting comes after Aceptar, so resultado must still be the code read from row 0 before
        // it.
        w->ColumnaClick(desc + 1);
        w->ListView1()->verticalScrollBar()->setValue(w->ListView1()->verticalScrollBar()->maximum());
        return w->result();
    });
    QString resultado, d1, d2, d3;
    ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), QStringLiteral("yerba"), resultado, false, false,
                               QString(), d1, d2, d3);

    ASSERT_FALSE(descripciones.isEmpty()) << sql.toStdString();
    for (const QString& d : descripciones)
        EXPECT_TRUE(d.startsWith(QLatin1String("YERBA"))) << d.toStdString();
    // The prefix check alone would pass with rows missing, so the number of rows is compared with
    // a count taken straight from the database.
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT COUNT(*) FROM V_TARMENO WHERE DESCRIPCION LIKE 'YERBA%'"), rs);
    EXPECT_EQ(descripciones.size(), rs.Fields(0).Value().toInt());
    rs.Close();
    EXPECT_FALSE(elegido.isEmpty());
    EXPECT_EQ(resultado, elegido);

    // The same search again: the window takes the first one's list, which
    // shows the statement's rows in its order, nothing selected, at the top.
    QStringList otra;
    // These starting values fail the checks below (-2 is not -1, -1 is not 0), so a handler that
    // never reached the window cannot pass.
    bool misma = false;
    int seleccionada = -2, arriba = -1;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* w = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
        if (!w)
            return 0;
        w->show();
        QApplication::processEvents();
        misma = w->ListView1() == primera;
        // Read before seleccionaFila(0), which would hide a selection left over from the first
        // window.
        seleccionada = w->filaSeleccionada();
        arriba = w->ListView1()->verticalScrollBar()->value();
        const int desc = w->IndiceColumna(QStringLiteral("DESCRIPCION")) - 1;
        for (int i = 0; i < w->modelo()->rowCount(); ++i)
            otra << w->textoCelda(i, desc).trimmed();
        w->seleccionaFila(0);
        w->Aceptar();
        return w->result();
    });
    QString segundo;
    ModGlobal::SubConsultaLike(QStringLiteral("V_Tarmeno"), QStringLiteral("yerba"), segundo, false, false,
                               QString(), d1, d2, d3);
    EXPECT_TRUE(misma);
    EXPECT_EQ(seleccionada, -1);
    EXPECT_EQ(arriba, 0);
    // List equality includes the order, so a sort left over from the first window would show here.
    EXPECT_EQ(otra, descripciones);
    EXPECT_EQ(segundo, elegido);

    // The session, connections, hooks and operator are shared by the whole process, so they are
    // wound down for the tests that follow.
    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

}  // namespace
