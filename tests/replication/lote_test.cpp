// A bulk run's rows as one batch per target: updated, inserted and deleted
// rows on a SQLite point of sale and a PostgreSQL company group with its
// allowed operations; a batch the target refuses in part leaves nothing
// there and stays whole for the next replication.
#include "replica_util.h"

#include <QFile>

#include "replication/lote.h"

namespace {

using namespace repltest;

// Name, cost, price, VAT flag and offer date of row R-n of list 9, or "-".
QString fila(const BaseCopiada& b, const QString& articulo)
{
    AdoConnection cn;
    cn.Open(testsupport::cadenaConexion(b));
    AdoRecordset rs;
    cn.Execute("SELECT NOMBRE, COSTO, PRECIO1, CONIVA, FhOfertaDesde FROM V_MA_PRECIOS WHERE IDLISTA = '   9' AND "
               "TIPOLISTA = 'V' AND IDARTICULO = " + DB_Dll::Comillas(articulo),
               nullptr, &rs);
    if (rs.EOF_())
        return "-";
    QStringList out;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QVariant v = rs.value(i);
        out << (v.isNull() ? QString("null")
                : i == 1 || i == 2 ? rs.Fields(i).Moneda().toString()
                : i == 4 ? v.toDateTime().toString(Qt::ISODate)
                : i == 3 ? QString::number(v.toInt())
                         : v.toString().trimmed());
    }
    return out.join("|");
}

void precio(const QString& articulo, const QString& nombre, const QString& costo)
{
    ejecutaLocal("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, COSTO, PRECIO1, "
                 "FhOfertaDesde) VALUES ('   9', 'V', " + DB_Dll::Comillas(articulo) + ", " + DB_Dll::Comillas(nombre)
                 + ", 1, " + costo + ", NULL, '2024-03-05T10:00:00')");
}

void agrega(ModGruposEmp::LoteCorrida& l, const QString& articulo)
{
    l.Agrega("V_MA_PRECIOS", {"IDARTICULO", "TIPOLISTA", "IDLISTA"}, {articulo, "V", "   9"});
}

using LoteGrupo = Grupo;

TEST_F(LoteGrupo, UpdatesInsertsAndDeletesAsTheOfficeHoldsThem)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada a = base(Engine::SQLite, "LOTE_A");
    const BaseCopiada g = base(Engine::PostgreSQL, "lotegrupo");
    ASSERT_FALSE(HasFailure());
    punto("0001", a);
    // the group takes inserts only
    grupo(g, "V_MA_PRECIOS|", "100");
    // R-1 on every database; R-3 only on the targets
    precio("R-1", "VIEJO", "1");
    precio("R-3", "BORRADO", "3");
    for (const BaseCopiada& b : {a, g})
        for (const char* s : {"INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, COSTO) "
                              "VALUES ('   9', 'V', 'R-1', 'VIEJO', 1, 1)",
                              "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, COSTO) "
                              "VALUES ('   9', 'V', 'R-3', 'BORRADO', 1, 3)"})
            ASSERT_TRUE(ejecutaEn(b, s));
    ejecutaLocal("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = 'R-3'");
    ejecutaLocal("UPDATE V_MA_PRECIOS SET NOMBRE = 'O''HIGGINS', COSTO = 1234.5678, PRECIO1 = 10.25, CONIVA = 0, "
                 "FhOfertaDesde = '2024-03-05T10:00:00' WHERE IDARTICULO = 'R-1'");
    precio("R-2", "NUEVO", "2.5");

    {
        ModGruposEmp::LoteCorrida l;
        for (const char* c : {"R-1", "R-2", "R-3", "R-1"})
            agrega(l, c);
        EXPECT_EQ(l.Filas(), 3);
        l.Envia();
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    struct Caso {
        const char* articulo;
        QString punto, grupo;
    } casos[] = {
        {"R-1", "O'HIGGINS|1234.5678|10.25|0|2024-03-05T10:00:00", "VIEJO|1|null|1|null"},
        {"R-2", "NUEVO|2.5|null|1|2024-03-05T10:00:00", "NUEVO|2.5|null|1|2024-03-05T10:00:00"},
        {"R-3", "-", "BORRADO|3|null|1|null"},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(fila(a, c.articulo), fila(local, c.articulo)) << c.articulo;
        EXPECT_EQ(fila(a, c.articulo), c.punto) << c.articulo;
        EXPECT_EQ(fila(g, c.articulo), c.grupo) << c.articulo;
    }

    // a run that names the columns it wrote sends only those, and a row the
    // target lacks whole
    ejecutaLocal("UPDATE V_MA_PRECIOS SET NOMBRE = 'SOLO NOMBRE', COSTO = 77 WHERE IDARTICULO = 'R-1'");
    precio("R-5", "QUINTO", "5.5");
    {
        ModGruposEmp::LoteCorrida l;
        for (const char* c : {"R-1", "R-5"})
            l.Agrega("V_MA_PRECIOS", {"IDARTICULO", "TIPOLISTA", "IDLISTA"}, {c, "V", "   9"}, {"NOMBRE"});
        l.Envia();
    }
    EXPECT_EQ(fila(a, "R-1"), "SOLO NOMBRE|1234.5678|10.25|0|2024-03-05T10:00:00");
    EXPECT_EQ(fila(a, "R-5"), fila(local, "R-5"));
    EXPECT_EQ(fila(g, "R-5"), fila(local, "R-5"));
}

TEST_F(LoteGrupo, ARefusedRowLeavesTheTargetAsItWasAndTheBatchWhole)
{
    PG_SERVER_OR_SKIP(pg);
    const BaseCopiada p = base(Engine::PostgreSQL, "lotepdv");
    ASSERT_FALSE(HasFailure());
    punto("0001", p);
    precio("R-1", "UNO", "1");
    precio("R-2", "DOS", "2");
    // the target has no room for R-2's name
    ASSERT_TRUE(ejecutaEn(p, "ALTER TABLE V_MA_PRECIOS ADD CONSTRAINT corto CHECK (NOMBRE <> 'DOS')"));
    {
        ModGruposEmp::LoteCorrida l;
        agrega(l, "R-1");
        agrega(l, "R-2");
        l.Envia();
    }
    EXPECT_EQ(fila(p, "R-1"), "-");
    EXPECT_EQ(fila(p, "R-2"), "-");
    const auto avisos = testsupport::op().prompts();
    ASSERT_EQ(avisos.size(), 1u);
    EXPECT_EQ(avisos[0].title, "Aviso al operador");
    // what the office kept first, the point's own words after it
    EXPECT_TRUE(avisos[0].text.startsWith(
        "No se pudieron enviar los cambios al punto de venta PUNTO 0001 (0001).\r\nLos cambios quedaron grabados en "
        "esta base; las 2 filas de este proceso quedan pendientes para el punto de venta PUNTO 0001 (0001) y se "
        "enviarán en la próxima replicación.\r\n\r\n"))
        << avisos[0].text.toStdString();
    EXPECT_TRUE(avisos[0].text.contains("corto")) << avisos[0].text.toStdString();
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION WHERE TIPO = 'L' AND DESTINO = '0001'").toInt(), 1);

    // taken at the next replication, whole
    ASSERT_TRUE(ejecutaEn(p, "ALTER TABLE V_MA_PRECIOS DROP CONSTRAINT corto"));
    testsupport::op().clear();
    {
        ModGruposEmp::LoteCorrida l;
        precio("R-4", "CUATRO", "4");
        agrega(l, "R-4");
        l.Envia();
    }
    EXPECT_TRUE(testsupport::op().prompts().empty());
    for (const char* c : {"R-1", "R-2", "R-4"})
        EXPECT_EQ(fila(p, c), fila(local, c)) << c;
    EXPECT_EQ(leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
}

}  // namespace
