// The variants window through the program's start-up on PostgreSQL: the
// server ends the session half way through "Grabar" (one child written,
// the next one not).  Nothing of the save stays, the clerk is told that
// the connection was lost and nothing was saved, the grid keeps what was
// typed, and the next "Grabar" writes it all.
#include <gtest/gtest.h>

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QPushButton>
#include <QTest>

#include "../data/engine_util.h"
#include "../variants/ventana_variantes.h"
#include "controls/toolbar/utilvel.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "pgserver.h"
#include "platform/flexgrid.h"
#include "variants/frmarttalles.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

// Every row of every table of the database, on a connection of the test's
// own, sorted.
QStringList volcadoPg(const QString& base)
{
    // One line per row. Comparing two such lists shows what a step changed in the whole database,
    // so the test needs no list of the tables a save may touch.
    QStringList r;
    {
        // The connection and its queries live inside this block, because Qt wants every
        // QSqlDatabase copy and query gone before removeDatabase is called with the name. Moving
        // that call inside the block would leave the connection in use.
        QSqlDatabase c = testsupport::openPg(base, QStringLiteral("volcado_talles_corte"));
        EXPECT_TRUE(c.isOpen()) << c.lastError().text().toStdString();
        QSqlQuery t(c);
        EXPECT_TRUE(t.exec("SELECT table_name FROM information_schema.tables WHERE table_schema = 'public' "
                           "AND table_type = 'BASE TABLE' ORDER BY table_name"));
        // The names are read out in full before the rows are queried, so no table query runs while
        // the catalogue's result is still being walked.
        QStringList tablas;
        while (t.next())
            tablas << t.value(0).toString();
        for (const QString& tabla : tablas) {
            QSqlQuery q(c);
            EXPECT_TRUE(q.exec("SELECT * FROM \"" + tabla + "\"")) << q.lastError().text().toStdString();
            while (q.next()) {
                QStringList fila;
                // A null is written as <NULL>, since toString would give the same empty text for a
                // null and for an empty string, and a change between the two would go unseen.
                for (int i = 0; i < q.record().count(); ++i)
                    fila << q.record().fieldName(i) + u'=' + (q.isNull(i) ? QStringLiteral("<NULL>") : q.value(i).toString());
                r << tabla + u':' + fila.join(u'|');
            }
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("volcado_talles_corte"));
    // The SELECT has no ORDER BY and PostgreSQL promises no order without one, so the lines are
    // sorted to make two dumps comparable.
    r.sort();
    return r;
}

// The lines of `despues` that `antes` lacks. An updated row counts once, in its new form, and so
// does an inserted one; a row that is gone gives no line.
QStringList cambiadas(const QStringList& antes, const QStringList& despues)
{
    QStringList r;
    for (const QString& f : despues)
        if (!antes.contains(f))
            r << f;
    return r;
}

}  // namespace

TEST(ArranqueTallesPg, AServerLostHalfWayThroughGrabarKeepsNothingAndTheNextGrabarWritesAll)
{
    using namespace variantestest;
    using FilasVariantes::kColProveedor;
    PG_SERVER_OR_SKIP(pg);
    auto& op = testsupport::op();
    op.clear();
    QString error;
    Claves::setIteraciones(1000);
    dbtest::BaseNueva b;
    dbtest::crearBase(Engine::PostgreSQL, "tallescorte", b);
    ASSERT_FALSE(b.nombre.isEmpty());
    dbtest::abrir(ModGlobal::gDB(), b);
    DemoData::Opciones o;
    o.articulos = 20;
    o.guardaClave = [](const QString& c) { return Claves::Hash(c); };
    ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
    ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) << error.toStdString();
    // The connection used to install the schema and the demo is closed here, so that the program's
    // start-up opens its own from the command line below.
    cierraBase();

    const QString linea = "@Server=" + b.servidor + ";@DbName=" + b.nombre
                        + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;";
    // The text is captured by value, so the hook does not depend on this test's local variable.
    Ganchos::lineaComando() = [linea] { return linea; };
    VentanaArticulos::instala();
    Articulos::Main(linea);
    FrmTarmenoSuper* w = VentanaArticulos::actual();
    ASSERT_TRUE(w);
    QApplication::processEvents();
    escribeCodigo(*w, "REMERA-LISA");
    ASSERT_TRUE(w->mModificacion);
    // PostgreSQL folds unquoted names to lower case, while a connection must give the exact name,
    // so the dump and the server helpers get it in lower case.
    const QString base = b.nombre.toLower();
    // Taken once the program is up and the item is loaded, so that what the start-up itself writes
    // is not counted as part of the save.
    const QStringList antes = volcadoPg(base);
    ASSERT_FALSE(antes.isEmpty());

    bool abierta = false;
    // Only queued here; it runs while the click on "TALLES" further down has the window open. It
    // returns a value, so it uses EXPECT with early returns, as ASSERT needs a void function.
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        EXPECT_NE(t, nullptr);
        if (!t)
            return 0;
        abierta = true;
        muestra(*t);
        FlexGrid* g = t->MSFlexGrid1;
        const int m = filaDe(g, "REMERA-LISA|H|2|3");
        const int l = filaDe(g, "REMERA-LISA|H|3|3");
        EXPECT_GT(m, 0);
        EXPECT_GT(l, 0);
        if (m <= 0 || l <= 0)
            return 0;
        // Both children get a new value, so the save has two rows to update and the session can
        // end between them.
        escribeCelda(*t, m, kColProveedor, "PROV-M");
        escribeCelda(*t, l, kColProveedor, "PROV-L");

        // the server ends the session at the second child it updates
        EXPECT_TRUE(pg->endSessionAt(base, "corte_talles", "AFTER UPDATE ON v_tarmeno FOR EACH ROW", 2))
            << testsupport::PgServer::lastError().toStdString();
        {
            // The block ends this catcher before `otra` is made, so each "Grabar" is checked
            // against its own notice.
            Avisos aviso;
            QTest::mouseClick(t->cmdGrabarArticulos, Qt::LeftButton);
            EXPECT_EQ(aviso.texto().toStdString(), "11 : Se perdio la conexion con la base de datos. Los datos no se grabaron.");
            EXPECT_EQ(aviso.estilo(), 16);
        }
        // Taken away before the retry, so that the second "Grabar" can run to its end.
        EXPECT_TRUE(pg->dropSessionEnd(base, "corte_talles"));
        // The first child had already been updated when the session ended, so an empty difference
        // shows that its update was rolled back too. The join prints the offending rows if it
        // fails.
        EXPECT_EQ(cambiadas(antes, volcadoPg(base)).join(u'\n').toStdString(), "");
        EXPECT_TRUE(t->mGrillaModificada);
        EXPECT_EQ(g->TextMatrix(m, kColProveedor), "PROV-M");
        EXPECT_EQ(g->TextMatrix(l, kColProveedor), "PROV-L");

        // the next "Grabar" connects again and writes both
        {
            Avisos otra;
            QTest::mouseClick(t->cmdGrabarArticulos, Qt::LeftButton);
            EXPECT_EQ(otra.texto().toStdString(), "Grabado correctamente!");
        }
        // Compared with the dump from before the failed save. Exactly two lines means that the two
        // children are the only rows changed or added in any table.
        const QStringList nuevas = cambiadas(antes, volcadoPg(base));
        EXPECT_EQ(nuevas.size(), 2) << nuevas.join(u'\n').toStdString();
        EXPECT_EQ(nuevas.filter("PROV-M").size(), 1);
        EXPECT_EQ(nuevas.filter("PROV-L").size(), 1);
        EXPECT_FALSE(t->mGrillaModificada);
        QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
        EXPECT_TRUE(t->isHidden());
        return t->result();
    });
    pulsa(w->UtilVel1, "TALLES");
    // Without this the test would pass even if the window never opened, since the checks above run
    // only inside the handler.
    EXPECT_TRUE(abierta);

    cierraPrograma(*w);
    if (ModGlobal::gDB().gOpenFlag)
        cierraBase();
    limpiaArranque(w, b.nombre);
}
