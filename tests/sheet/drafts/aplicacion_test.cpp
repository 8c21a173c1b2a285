// Drafts applied and deleted without a window, on SQLite and PostgreSQL
// with a point of sale: the statements of each kind of draft, the drafts of
// the chosen author only, a refused update keeping its draft while the
// others are applied, the mass-change drafts of other items left alone,
// and the point of sale getting the updates and the deletions.
#include <gtest/gtest.h>

#include <QFile>
#include <functional>
#include <QSqlError>
#include <QSqlQuery>

#include "../priceeditor/precios_util.h"
#include "filasventa.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/db_dll.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo_pasos.h"
#include "replication/lote.h"
#include "replication/modgruposemp.h"
#include "sheet/drafts/aplicacionborrador.h"

namespace {

using namespace preciostest;
using AplicacionBorrador::Cambio;

QString q(const QString& t) { return DB_Dll::Comillas(t); }
QString cod(const QString& c) { return Utilidades::FormateaCodigo(c, 25); }

// The rows both databases start from: items 1 and 2, lists 1 and 2 of
// group G1 and list 3 of group G2, item 1 priced in the three.
void datos(const std::function<void(const QString&)>& sql)
{
    for (const char* t : {"V_MA_PRECIOS_BORRADOR", "V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_TARMENO", "V_TA_TPV"})
        sql(QStringLiteral("DELETE FROM ") + QLatin1String(t));
    for (const char* c : {"1", "2"})
        sql("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, PRECIO1) VALUES (" + q(cod(c))
            + ", 'ART', 10, 10)");
    for (const char* l : {"   1 G1", "   2 G1", "   3 G2"}) {
        const QString t = QString::fromLatin1(l);
        sql("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, GRUPO) VALUES (" + q(t.left(4)) + ", 'V', 'L', "
            + q(t.mid(5)) + ")");
        sql("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, PRECIO4) VALUES (" + q(t.left(4))
            + ", 'V', " + q(cod("1")) + ", 10, 15)");
    }
}

// A draft row; `precio4` "NULL" for none, `desde` an ISO date or "".
void borrador(const std::function<void(const QString&)>& sql, const QString& c, const QString& tipo,
              const QString& lista, const QString& nombre, const QString& precio4, const QString& usuario,
              const QString& desde = QString())
{
    sql("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, PRECIO4, "
        "UTILIDAD, DTO1, POLITICAPRECIOS, TASAIVA, FHOFERTADESDE, USUARIO) VALUES ("
        + q(lista) + ", " + q(tipo) + ", " + q(cod(c)) + ", " + q(nombre) + ", 12.5, NULL, " + precio4
        + ", 83.07, 3, '   2', 21, " + (desde.isEmpty() ? QStringLiteral("NULL") : q(desde)) + ", " + q(usuario)
        + ")");
}

// The statements of the first draft of a kind, over the price rows as
// stored now.
QList<Cambio> cambiosDe(const QString& tipo)
{
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute(
        "SELECT * FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = " + q(tipo) + " ORDER BY ID", nullptr, &rs);
    if (!rs.isOpen() || rs.EOF_())
        return {};
    const AplicacionBorrador::Borrador b = AplicacionBorrador::LeeBorrador(rs);
    return AplicacionBorrador::Cambios(b, AplicacionBorrador::FilasDelBorrador(b));
}

class Aplicacion : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        ASSERT_NO_FATAL_FAILURE(abreBase(GetParam(), QStringLiteral("aplborrador")));
        QString error;
        pdv_ = testsupport::basePlantilla(Engine::SQLite, QStringLiteral("aplborradorpdv"), &error);
        ASSERT_FALSE(pdv_.nombre.isEmpty()) << error.toStdString();
        pdvCn_.Open(testsupport::cadenaConexion(pdv_));
        datos([](const QString& s) { ejecuta(s); });
        datos([this](const QString& s) { pdvCn_.Execute(s); });
        ejecuta("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ('0001', "
                "'SUCURSAL 1', 'sqlite', " + q(pdv_.nombre) + ", 0, 0)");
    }
    void TearDown() override
    {
        cierra();
        pdvCn_.Close();
        QFile::remove(ConnString::sqliteFileFor(pdv_.nombre));
    }
    // The same draft here and at the point of sale.
    void ambos(const QString& c, const QString& tipo, const QString& lista, const QString& nombre,
               const QString& precio4, const QString& usuario)
    {
        borrador([](const QString& s) { ejecuta(s); }, c, tipo, lista, nombre, precio4, usuario);
        borrador([this](const QString& s) { pdvCn_.Execute(s); }, c, tipo, lista, nombre, precio4, usuario);
    }
    double enPdv(const QString& sql)
    {
        AdoRecordset rs;
        pdvCn_.Execute(sql, nullptr, &rs);
        return rs.isOpen() && !rs.EOF_() ? Utilidades::ValorACur(rs.value(0)).toDouble() : -1;
    }
    static QString lista(const QString& columna, const QString& c, const QString& l)
    {
        return "SELECT " + columna + " FROM V_MA_PRECIOS WHERE IDARTICULO = " + q(cod(c)) + " AND IDLISTA = " + q(l);
    }
    static QString cuenta(const QString& donde) { return "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE " + donde; }
    void bloquea(const char* l) { ASSERT_NO_FATAL_FAILURE(bloqueaLista(GetParam(), l)); }

    testsupport::BaseCopiada pdv_;
    AdoConnection pdvCn_;
};

TEST_P(Aplicacion, TheStatementsOfEachKindOfDraft)
{
    const auto local = [](const QString& s) { ejecuta(s); };
    const QString donde1 = "IDARTICULO = " + q(cod("1"));
    // A list row takes only what differs from it: the cost, the sale price
    // and the offer date, with the mark-up that price gives over that cost
    // (200 / 12,5; not the draft's 83,07) and the row's VAT kind; its null
    // prices are left alone.
    const QString lista1 = "UPDATE V_MA_PRECIOS SET COSTO = 12.5, PRECIO4 = 200, ";
    const struct {
        const char* tipo;
        const char* nombre;
        const char* desde;
        QStringList inicios;   // each statement's start, the deletion last
        QStringList contiene;  // in the last list statement
    } casos[] = {
        // the item's row: the columns the draft carries, its nulls left
        // alone, stamped with the applier; the new cost reaches the lists
        {"B", "", "",
         {"UPDATE V_TARMENO SET COSTO = 12.5, PRECIO4 = 200, POLITICAPRECIOS = '2', UTILIDAD = 83.07, DTO1 = 3, "
          "TASAIVA = 21, FHULTIMOCOSTO = GETDATE(), USUARIO = 'ADMIN', DESDETRIGGER = 0 WHERE IDARTICULO = "
              + q(cod("1")),
          // each with the mark-up its kept price (15) gives over the new cost
          "UPDATE V_MA_PRECIOS SET COSTO = 12.5, UTILIDAD = 20, CONIVA = 0, DESDETRIGGER = 0 WHERE IDLISTA = "
          "'   1' AND TIPOLISTA = 'V' AND IDARTICULO = " + q(cod("1")),
          "UPDATE V_MA_PRECIOS SET COSTO = 12.5, UTILIDAD = 20, CONIVA = 0, DESDETRIGGER = 0 WHERE IDLISTA = "
          "'   2' AND TIPOLISTA = 'V' AND IDARTICULO = " + q(cod("1")),
          "UPDATE V_MA_PRECIOS SET COSTO = 12.5, UTILIDAD = 20, CONIVA = 0, DESDETRIGGER = 0 WHERE IDLISTA = "
          "'   3' AND TIPOLISTA = 'V' AND IDARTICULO = " + q(cod("1")),
          "DELETE V_MA_PRECIOS_BORRADOR WHERE "},
         {}},
        // a cost run's draft that carries no supplier price, freight or
        // insurance leaves the item as stored (its nulls are not 0): the
        // item's chain gives its stored cost 10, and the list is priced
        // over that, not over the draft's 12,5
        {"V", "*LISTA", "2026-03-05",
         {"UPDATE V_MA_PRECIOS SET PRECIO4 = 200, ", "DELETE V_MA_PRECIOS_BORRADOR WHERE "},
         {"UTILIDAD = 1900"}},
        {"V", "LISTA", "2026-03-05", {lista1, "DELETE V_MA_PRECIOS_BORRADOR WHERE "},
         {"FHOFERTADESDE = '2026-03-05T00:00:00', UTILIDAD = 1500, CONIVA = 0, DESDETRIGGER = 0, USUARIO = "
          "'D''ANGELO' WHERE IDARTICULO = "
          + q(cod("1")) + " AND IDLISTA = '   1' AND TIPOLISTA = 'V'"}},
        {"v", "LISTA", "", {lista1 + "UTILIDAD = 1500, CONIVA = 0, DESDETRIGGER = 0", "DELETE "}, {}},
        {"X", "", "", {"DELETE V_MA_PRECIOS_BORRADOR WHERE "}, {}},
        {"G", "G1", "", {lista1, lista1, "DELETE "}, {"AND IDLISTA = '   2' AND"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tipo) + " " + c.nombre);
        datos(local);
        borrador(local, "1", QString::fromLatin1(c.tipo), "   1", QString::fromLatin1(c.nombre), "200",
                 "D'ANGELO", QString::fromLatin1(c.desde));
        const QList<Cambio> cs = cambiosDe(QString::fromLatin1(c.tipo));
        ASSERT_EQ(cs.size(), c.inicios.size());
        for (int i = 0; i < cs.size(); ++i)
            EXPECT_TRUE(cs[i].sentencia.startsWith(c.inicios[i])) << cs[i].sentencia.toStdString();
        const QString ultima = cs.size() > 1 ? cs[cs.size() - 2].sentencia : QString();
        for (const QString& t : c.contiene)
            EXPECT_TRUE(ultima.contains(t)) << ultima.toStdString();
        for (const Cambio& x : cs)
            if (x.tabla == QStringLiteral("V_MA_PRECIOS"))
                for (const char* nulo : {"PRECIO1 =", "PRECIO5 =", "PRECIO10 =", "CantidadOf2"})
                    EXPECT_FALSE(x.sentencia.contains(QLatin1String(nulo), Qt::CaseInsensitive))
                        << x.sentencia.toStdString();
        // the deletion names the draft row itself and is sent as such
        const Cambio& d = cs.last();
        EXPECT_EQ(d.operacion, 3);
        EXPECT_EQ(d.tabla, QStringLiteral("V_MA_PRECIOS_BORRADOR"));
        EXPECT_EQ(d.sentencia, "DELETE V_MA_PRECIOS_BORRADOR WHERE " + d.condicion);
        EXPECT_TRUE(d.condicion.contains("USUARIO = 'D''ANGELO'")) << d.condicion.toStdString();
        // every statement runs on the engine
        for (const Cambio& x : cs)
            EXPECT_NO_THROW(ModGlobal::gDB().gCnn().Execute(x.sentencia)) << x.sentencia.toStdString();
        EXPECT_EQ(valor(cuenta(donde1)).toInt(), 0);
    }
    // what the statements left: the 'G' draft on both lists of its group
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   2")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(valor(lista("UTILIDAD", "1", "   1")).toDouble(), 1500);
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   3")).toDouble(), 15);
    EXPECT_TRUE(valor(lista("PRECIO5", "1", "   1")).isNull());

    // A list of the group priced apart (VAT included, its own price) is
    // left as it is; the draft's own list takes the change.
    datos(local);
    ejecuta("UPDATE V_MA_PRECIOS SET CONIVA = 1, PRECIO4 = 18.15 WHERE IDLISTA = '   2'");
    borrador(local, "1", "G", "   1", "G1", "200", "ADMIN");
    const QList<Cambio> cs = cambiosDe("G");
    ASSERT_EQ(cs.size(), 2);
    EXPECT_TRUE(cs[0].sentencia.contains("AND IDLISTA = '   1' AND")) << cs[0].sentencia.toStdString();
}

// A base draft's new cost reaches every sale list of the item, with VAT
// or without: each keeps its price and stores the mark-up that price gives
// over the new cost (net of VAT where its prices include it), here and at
// the point of sale.
TEST_P(Aplicacion, ABaseDraftsNewCostLeavesEachListsPriceAndMarkUpAgreeing)
{
    for (const auto& run : {std::function<void(const QString&)>([](const QString& s) { ejecuta(s); }),
                            std::function<void(const QString&)>([this](const QString& s) { pdvCn_.Execute(s); })}) {
        run("UPDATE V_MA_PRECIOS SET UTILIDAD = 50, CONIVA = 0 WHERE IDLISTA = '   1'");
        run("UPDATE V_MA_PRECIOS SET UTILIDAD = 50, CONIVA = 1, PRECIO4 = 18.15 WHERE IDLISTA = '   2'");
        run("UPDATE V_MA_PRECIOS SET UTILIDAD = 150, CONIVA = 0, PRECIO4 = 25 WHERE IDLISTA = '   3'");
    }
    ambos("1", "B", "", "", "NULL", "ADMIN");
    const AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo("1", "ADMIN");
    ASSERT_EQ(r.aplicados, 1);
    ASSERT_TRUE(r.errores.isEmpty());
    const struct {
        const char* lista;
        double precio, utilidad;
    } filas[] = {
        {"   1", 15, 20},      // 15 / 12,5
        {"   2", 18.15, 20},   // 18,15 / 1,21 = 15 net
        {"   3", 25, 100},
    };
    for (const auto& f : filas) {
        SCOPED_TRACE(f.lista);
        const QString l = QString::fromLatin1(f.lista);
        for (const char* col : {"COSTO", "PRECIO4", "UTILIDAD"}) {
            const double esperado = QByteArray(col) == "COSTO" ? 12.5 : QByteArray(col) == "PRECIO4" ? f.precio
                                                                                                    : f.utilidad;
            EXPECT_DOUBLE_EQ(valor(lista(QString::fromLatin1(col), "1", l)).toDouble(), esperado) << col;
            EXPECT_DOUBLE_EQ(enPdv(lista(QString::fromLatin1(col), "1", l)), esperado) << col;
        }
    }
}

// Every sale row a draft writes agrees with itself: a base draft's new
// cost 116 under a VAT list's kept 198,29 gives 41,27 (the net price taken
// unrounded; 41,28 would give 198,30), and a list draft's price takes the
// mark-up it gives, whatever mark-up the draft holds.
TEST_P(Aplicacion, EveryRowADraftWritesKeepsTheMarkUpItsPriceGives)
{
    cfg(QStringLiteral("ClasePrecioVenta"), QStringLiteral("4"));
    ModGlobal::InicializaCacheCfg();
    ejecuta("UPDATE V_TARMENO SET TASAIVA = 21");
    ejecuta("UPDATE V_MA_PRECIOS SET CONIVA = 1, COSTO = 120, PRECIO4 = 198.29, UTILIDAD = 36.56 WHERE IDLISTA = '   2'");
    filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, TASAIVA, USUARIO) "
            "VALUES ('', 'B', " + q(cod("1")) + ", '', 116, 21, 'ADMIN')");
    ASSERT_EQ(AplicacionBorrador::AplicaArticulo("1", "ADMIN").aplicados, 1);
    EXPECT_DOUBLE_EQ(valor(lista("UTILIDAD", "1", "   2")).toDouble(), 41.27);
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   2")).toDouble(), 198.29);
    EXPECT_EQ(valor(lista("DESDETRIGGER", "1", "   2")).toInt(), 0);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join(u'\n').toStdString(), "");

    antes = filasventa::Toma(ModGlobal::gDB());
    borrador([](const QString& x) { ejecuta(x); }, "1", "V", "   1", "L", "30", "ADMIN");   // mark-up 83,07
    ASSERT_EQ(AplicacionBorrador::AplicaArticulo("1", "ADMIN").aplicados, 1);
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   1")).toDouble(), 30);
    EXPECT_DOUBLE_EQ(valor(lista("UTILIDAD", "1", "   1")).toDouble(), 140);   // 30 / 12,5
    EXPECT_EQ(filasventa::Tocadas(ModGlobal::gDB(), antes).size(), 1);
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join(u'\n').toStdString(), "");
}

TEST_P(Aplicacion, TheChosenAuthorsDraftsAreAppliedAndARefusedOneIsKept)
{
    ambos("1", "V", "   1", "LISTA", "200", "ADMIN");
    ambos("1", "V", "   2", "LISTA", "300", "ZETA");
    ambos("1", "G", "", "G2", "400", "BETA");
    ambos("1", "M", "   1", "MASIVO", "999", "ZETA");
    ambos("2", "M", "   1", "MASIVO", "999", "ADMIN");

    // one author: only his draft, here and at the point of sale
    AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo(QStringLiteral("1"), QStringLiteral("ADMIN"));
    EXPECT_EQ(r.aplicados, 1);
    EXPECT_TRUE(r.errores.isEmpty());
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   1")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(enPdv(lista("PRECIO4", "1", "   1")), 200);
    EXPECT_EQ(valor(lista("USUARIO", "1", "   1")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(valor(cuenta("USUARIO = 'ZETA'")).toInt(), 2);
    EXPECT_EQ(valor(cuenta("USUARIO = 'ADMIN'")).toInt(), 1);
    EXPECT_EQ(enPdv(cuenta("USUARIO = 'ADMIN'")), 1);

    // every author; list 2 refuses its update: that author's drafts stay
    // (his mass-change one too), another author's go
    ASSERT_NO_FATAL_FAILURE(bloquea("   2"));
    testsupport::op().clear();
    r = AplicacionBorrador::AplicaArticulo(QStringLiteral("1"), QStringLiteral("Todos"));
    EXPECT_EQ(r.aplicados, 1);
    ASSERT_EQ(r.errores.size(), 1);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages().front().contains(QStringLiteral("lista bloqueada")))
        << testsupport::op().messages().front().toStdString();
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   2")).toDouble(), 15);
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   3")).toDouble(), 400);
    EXPECT_DOUBLE_EQ(enPdv(lista("PRECIO4", "1", "   3")), 400);
    EXPECT_EQ(valor(cuenta("IDARTICULO = " + q(cod("1")))).toInt(), 2);
    EXPECT_EQ(valor(cuenta("IDARTICULO = " + q(cod("1")) + " AND IDLISTA = '   2'")).toInt(), 1);
    EXPECT_EQ(enPdv(cuenta("IDARTICULO = " + q(cod("1")))), 2);
    // item 2 was not chosen: its mass-change draft stays
    EXPECT_EQ(valor(cuenta("IDARTICULO = " + q(cod("2")))).toInt(), 1);
    EXPECT_EQ(enPdv(cuenta("IDARTICULO = " + q(cod("2")))), 1);
}

TEST_P(Aplicacion, DeletingTakesTheChosenAuthorsDraftsHereAndAtThePointOfSale)
{
    ambos("1", "V", "   1", "LISTA", "200", "ADMIN");
    ambos("1", "V", "   2", "LISTA", "300", "ZETA");
    ambos("2", "V", "   1", "LISTA", "300", "ZETA");
    AplicacionBorrador::BorraArticulo(QStringLiteral("1"), QStringLiteral("ZETA"));
    EXPECT_EQ(valor(cuenta("IDARTICULO = " + q(cod("1")))).toInt(), 1);
    EXPECT_EQ(enPdv(cuenta("IDARTICULO = " + q(cod("1")))), 1);
    AplicacionBorrador::BorraArticulo(QStringLiteral("1"), QStringLiteral("Todos"));
    EXPECT_EQ(valor(cuenta("IDARTICULO = " + q(cod("1")))).toInt(), 0);
    EXPECT_EQ(enPdv(cuenta("IDARTICULO = " + q(cod("1")))), 0);
    EXPECT_EQ(valor(cuenta("IDARTICULO = " + q(cod("2")))).toInt(), 1);
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   1")).toDouble(), 15);
}

// The rows of `tabla` that name item 1, every column as text (null
// "<null>"), but those listed in `fuera`.
std::string filas(const QString& tabla, const QStringList& fuera = {})
{
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT * FROM " + tabla + " WHERE IDARTICULO = " + q(cod("1")) + " ORDER BY ID",
                                    nullptr, &rs);
    QStringList out;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        QStringList f;
        for (int i = 0; i < rs.fieldCount(); ++i) {
            const QString n = rs.Fields(i).Name.toUpper();
            if (fuera.contains(n))
                continue;
            const QVariant v = rs.value(i);
            f << n + "=" + (v.isNull() ? QStringLiteral("<null>") : Utilidades::ValorCampoTexto(v).trimmed());
        }
        out << f.join('|');
    }
    return out.join('\n').toStdString();
}

// The item window's save in draft mode over item 1 (cost 10, its other
// price columns null): a new cost of 12,5 with its class-1 price.  The
// base draft carries its author and only those two columns; applied by
// another user, the item row takes them with the cost's date and the
// applier's name, every list of the item takes the cost, and the nulls stay
// null; here and at the point of sale.  A list draft of the same author is
// applied with it, and a refused list keeps both.
TEST_P(Aplicacion, ADraftSavedByTheItemWindowChangesWhatItsSaveChanged)
{
    using namespace GrabacionArticulo;
    CamposMapa c;
    c.escribe("IdArticulo", "1");
    c.escribe("descripcion", "ART");
    c.escribe("IdUnidad", "1");
    c.escribe("Costo", "10,00");
    c.escribe("Precio1", "10,00");
    EstadoArticulo e;
    e.mTabla = QStringLiteral("V_Tarmeno");
    e.mCategorias = QStringList{QString()};
    e.mDecimales = 2;
    e.mModificacion = true;
    e.pBorrador = true;
    Entrada entrada;
    entrada.usuario = QStringLiteral("ADMIN");
    const MostradoArticulo mostrado = Recuerda(c, QString());
    entrada.mostrado = &mostrado;
    const std::string item = filas("V_TARMENO"), listas = filas("V_MA_PRECIOS");

    // the display's rounding is no change: no draft
    c.escribe("Precio1", "10,0000");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    EXPECT_EQ(valor(cuenta("1 = 1")).toInt(), 0);

    c.escribe("Costo", "12,5");
    c.escribe("Precio1", "12,50");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada);
    EXPECT_EQ(filas("V_TARMENO"), item);
    EXPECT_EQ(filas("V_MA_PRECIOS"), listas);
    const QString base = "SELECT COSTO, PRECIO1, USUARIO, COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B' "
                         "AND IDLISTA = '' GROUP BY COSTO, PRECIO1, USUARIO";
    EXPECT_DOUBLE_EQ(valor(base).toDouble(), 12.5);
    EXPECT_EQ(valor("SELECT USUARIO FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B'").toString().trimmed(),
              QStringLiteral("ADMIN"));
    QStringList nulas;
    for (const QString& col : ColumnasFueraDeLaFilaEnBorrador())
        if (col != "COSTO" && col != "PRECIO1")
            nulas << col + " IS NULL";
    EXPECT_EQ(valor(cuenta("TIPOLISTA = 'B' AND " + nulas.join(" AND "))).toInt(), 1);
    // (what the save shares is copied as the point of sale's own draft)
    pdvCn_.Execute("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, USUARIO) "
                   "VALUES ('', 'B', " + q(cod("1")) + ", 'Lista Base', 12.5, 12.5, 'ADMIN')");
    // the same save's list draft
    ambos("1", "V", "   2", "LISTA", "20", "ADMIN");

    // a refused list: neither draft is applied
    ASSERT_NO_FATAL_FAILURE(bloquea("   2"));
    ModGlobal::gUsuarioLogeado = QStringLiteral("ZETA");
    testsupport::op().clear();
    AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo("1", "ADMIN");
    EXPECT_EQ(r.aplicados, 0);
    EXPECT_EQ(r.errores.size(), 1);
    EXPECT_EQ(filas("V_TARMENO"), item);
    EXPECT_EQ(filas("V_MA_PRECIOS"), listas);
    EXPECT_EQ(valor(cuenta("USUARIO = 'ADMIN'")).toInt(), 2);
    if (GetParam() == Engine::PostgreSQL) {
        QSqlQuery quita(ModGlobal::gDB().gCnn().db());
        ASSERT_TRUE(quita.exec("DROP TRIGGER bloquea ON v_ma_precios")) << quita.lastError().text().toStdString();
    } else {
        ejecuta(QStringLiteral("DROP TRIGGER bloquea"));
    }

    testsupport::op().clear();
    r = AplicacionBorrador::AplicaArticulo("1", "ADMIN");
    EXPECT_EQ(r.aplicados, 2);
    EXPECT_TRUE(r.errores.isEmpty());
    EXPECT_EQ(valor(cuenta("1 = 1")).toInt(), 0);
    for (const QString& m : testsupport::op().messages())
        ADD_FAILURE() << m.toStdString();
    const QStringList sello{"FHULTIMOCOSTO", "USUARIO", "DESDETRIGGER", "COSTO", "PRECIO1"};
    // the item as before but for the drafted columns and its stamps
    QStringList f;
    for (const QString& par : QString::fromStdString(item).split('|')) {
        const QString n = par.section('=', 0, 0);
        if (!sello.contains(n))
            f << par;
    }
    EXPECT_EQ(filas("V_TARMENO", sello), f.join('|').toStdString());
    EXPECT_EQ(valor("SELECT USUARIO FROM V_TARMENO WHERE IDARTICULO = " + q(cod("1"))).toString().trimmed(),
              QStringLiteral("ZETA"));
    EXPECT_FALSE(valor("SELECT FHULTIMOCOSTO FROM V_TARMENO WHERE IDARTICULO = " + q(cod("1"))).isNull());
    for (const char* l : {"   1", "   2", "   3"}) {
        SCOPED_TRACE(l);
        EXPECT_DOUBLE_EQ(valor(lista("COSTO", "1", l)).toDouble(), 12.5);
        EXPECT_DOUBLE_EQ(enPdv(lista("COSTO", "1", l)), 12.5);
        EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", l)).toDouble(), QLatin1String(l) == "   2" ? 20 : 15);
        EXPECT_TRUE(valor(lista("PRECIO5", "1", l)).isNull());
    }
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + q(cod("1"))).toDouble(), 12.5);
    EXPECT_DOUBLE_EQ(enPdv("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + q(cod("1"))), 12.5);
    EXPECT_EQ(enPdv("SELECT COUNT(*) FROM V_TARMENO WHERE IMPUESTOS IS NULL AND PRECIO5 IS NULL AND "
                    "POLITICAPRECIOS IS NULL AND IDARTICULO = " + q(cod("1"))),
              1);
    EXPECT_EQ(enPdv(cuenta("1 = 1")), 0);
}

// The office's server ends the session while a second author's drafts of
// the item are written: the first author's, committed with the piece that
// carries them to the point of sale, reach it at the next replication; the
// second author's stay drafts everywhere.
TEST_P(Aplicacion, ALostOfficeKeepsTheAppliedDraftsOnTheirWayToThePoint)
{
    if (GetParam() != Engine::PostgreSQL)
        GTEST_SKIP() << "the server ends the session";
    PG_SERVER_OR_SKIP(pg);
    ambos("1", "V", "   1", "LISTA", "200", "ADMIN");
    ambos("1", "V", "   2", "LISTA", "300", "ZETA");
    const QString base = ModGlobal::gDB().gDBName.toLower();
    ASSERT_TRUE(pg->endSessionAt(base, "corte_borrador",
                                 "AFTER UPDATE ON v_ma_precios FOR EACH ROW WHEN (NEW.idlista = '   2')"));
    testsupport::op().clear();
    {
        // every author, as the window applies them
        ModGruposEmp::LoteCorrida lote;
        const AplicacionBorrador::Resultado r =
            AplicacionBorrador::AplicaArticulo(QStringLiteral("1"), QStringLiteral("Todos"));
        EXPECT_EQ(r.aplicados, 1);
        lote.Envia();
    }
    ModGruposEmp::CierraDestino();
    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    ASSERT_TRUE(pg->dropSessionEnd(base, "corte_borrador"));
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   1")).toDouble(), 200);
    EXPECT_DOUBLE_EQ(valor(lista("PRECIO4", "1", "   2")).toDouble(), 15);
    EXPECT_DOUBLE_EQ(enPdv(lista("PRECIO4", "1", "   1")), 15);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001'").toInt(), 1);
    {
        // the next replication of the point, of any kind
        ModGruposEmp::LoteCorrida lote;
        lote.Agrega("V_TARMENO", {"IDARTICULO"}, {cod("2")});
        lote.Envia();
    }
    EXPECT_DOUBLE_EQ(enPdv(lista("PRECIO4", "1", "   1")), 200);
    EXPECT_DOUBLE_EQ(enPdv(lista("PRECIO4", "1", "   2")), 15);
    EXPECT_EQ(enPdv(cuenta("USUARIO = 'ADMIN'")), 0);
    EXPECT_EQ(enPdv(cuenta("USUARIO = 'ZETA'")), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    ModGruposEmp::CierraDestino();
}

// The item deleted at another station (a connection of its own) after its
// drafts were written: applying them writes nothing, the clerk is told,
// and the drafts stay.
TEST_P(Aplicacion, TheDraftsOfAnItemDeletedAtAnotherStationAreKeptAndTold)
{
    ambos("1", "B", "", "", "200", "ADMIN");
    ambos("1", "V", "   1", "LISTA", "300", "ADMIN");
    {
        const DB_Dll& db = ModGlobal::gDB();
        AdoConnection otra;
        otra.Open("PROVIDER=SQLOLEDB;Server=" + db.gServidor + ";Database =" + db.gDBName + ";UId=" + db.gUsuario
                  + ";Pwd=" + db.gUserPassWord + ";");
        otra.Execute("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = " + q(cod("1")));
        otra.Execute("DELETE FROM V_TARMENO WHERE IDARTICULO = " + q(cod("1")));
        otra.Close();
    }
    testsupport::op().clear();
    const AplicacionBorrador::Resultado r = AplicacionBorrador::AplicaArticulo("1", "ADMIN");
    EXPECT_EQ(r.aplicados, 0);
    ASSERT_EQ(r.errores.size(), 1);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages().front(),
              "El articulo 1 ya no existe: fue borrado en otra estacion. No se grabaron sus cambios.");
    EXPECT_EQ(valor(cuenta("IDARTICULO = " + q(cod("1")))).toInt(), 2);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + q(cod("1"))).toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = " + q(cod("1"))).toInt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, Aplicacion, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
