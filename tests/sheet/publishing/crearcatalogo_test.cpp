// The catalogue's rows built from the publishing window on the demo
// database as a shop has it (300 items), through the program's start-up.
#include <QCheckBox>
#include <QLabel>

#include "core/modglobal_cfg.h"
#include "data/esquema.h"
#include "mariaserver.h"
#include "publicar_fixture.h"
#include "tienda_fixture.h"
#include "ui/dll_display.h"

namespace {

using namespace publicartest;

// Builds a catalogue from the publishing window and follows its rows into a MariaDB store. The
// constructor sets the database name and the number of items, which must be in place before
// arranca starts the program and hands over the window. The test compares V_MV_INSERT with the
// price list, sends the catalogue, and builds it again with the price filter off. The order
// matters, because the store's count is checked against the rows of the first build.
class CrearCatalogo : public ProgramaPublicar {
protected:
    CrearCatalogo()
    {
        base = QStringLiteral("PUBLICARCAT");
        articulos = 300;
    }
};

TEST_F(CrearCatalogo, TheGeneralListInTheSaleClassBecomesCatalogueOne)
{
    const QString clase = valor(QStringLiteral("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'CLASEPRECIOVENTA'"))
                              .toString()
                              .trimmed();
    // Sets the catalogue's class to the sale class, so the count below looks at the same price
    // column as the build.
    cfg("PELK_ClasePr", clase);
    const int conPrecio = valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND PRECIO" + clase + " > 0").toInt();
    FrmSubirWeb* w = arranca(QStringLiteral("1"));
    ASSERT_TRUE(w);

    ASSERT_TRUE(w->CrearCatalogo());
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert = 1 AND IdLista = '1'")).toInt(),
              conPrecio);
    // Of the 303 rows of the list, two have no price in the sale class.
    EXPECT_EQ(conPrecio, 301) << valor("SELECT group_concat(IDARTICULO) FROM V_MA_PRECIOS WHERE IDLISTA = '   1' AND "
                                       "NOT (PRECIO" + clase + " > 0)").toString().toStdString();
    // The same count without the list condition: both being equal means that no row of catalogue 1
    // belongs to another list.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert = 1")).toInt(), conPrecio);
    // Joins price, cost and end date into one text so a single comparison covers all three; substr
    // keeps the ten characters of the date and drops the time.
    EXPECT_EQ(valor(QStringLiteral("SELECT PRECIO || '|' || COSTO || '|' || substr(VigenciaHasta, 1, 10) FROM "
                                   "V_MV_INSERT WHERE IdInsert = 1 AND LTRIM(IdArticulo) = '1'"))
                  .toString(),
              "169.3375|109.25|9999-12-31");
    EXPECT_EQ(w->lblTitulo->text(), "Publicar Catalogo Nro 1 LISTA GENERAL Clase de precio " + clase);
    // The build must finish without having put any message to the user.
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // The catalogue step then sends one store line per row.
    MARIA_SERVER_OR_SKIP(maria);
    const QString tienda = maria->createDatabase(QStringLiteral("catalogo"));
    // The new database is empty, so the store's tables have to exist before anything is sent.
    ASSERT_TRUE(maria->adminScript(Esquema::script(QStringLiteral("tienda.sql")), tienda));
    // ConectaMySQL takes no port, so the test server's port has to be set beforehand.
    tiendatest::iniPuerto(maria->port());
    ASSERT_TRUE(QOLMySQL::ConectaMySQL(QStringLiteral("127.0.0.1"), tienda, tienda, tienda));
    QString lista;
    const QOLMySQL::Resultado r = QOLMySQL::EnviaInformacionWeb(QStringLiteral("1"), w, QString(), 0, lista);
    ModGlobal::gDisplay().CartelCerrar();
    EXPECT_TRUE(r.sinFallas()) << r.Fallas().join('\n').toStdString();
    // Checked first because the next line reads through the returned pointer.
    ASSERT_TRUE(r.tabla(QStringLiteral("catalogos")));
    EXPECT_EQ(r.tabla(QStringLiteral("catalogos"))->enviadas, conPrecio);
    {
        // The block ends the life of c before removeDatabase is called; Qt requires that no
        // connection object is still in use by then.
        QSqlDatabase c = testsupport::openMaria(tienda, QStringLiteral("catalogo_prueba"));
        EXPECT_EQ(tiendatest::filas(c, QStringLiteral("SELECT COUNT(*) FROM catalogos WHERE idCatalogo = 1")),
                  QStringList{QString::number(conPrecio)});
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("catalogo_prueba"));

    // "Ignorar precio 0" ticked: every row of the list.
    QTest::mouseClick(w->chkIgnorarPrecio, Qt::LeftButton, {}, QPoint(6, w->chkIgnorarPrecio->height() / 2));
    // The click aims at the box at the left edge, and a missed click would otherwise look like a
    // fault of the build.
    ASSERT_TRUE(w->chkIgnorarPrecio->isChecked());
    ASSERT_TRUE(w->CrearCatalogo());
    // No price condition this time: all 303 rows of the list, against 301 before.
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MV_INSERT WHERE IdInsert = 1")).toInt(),
              valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDLISTA = '   1'")).toInt());
}

}  // namespace
