// The card's price lists and the rest of its save, on each engine: the
// list views as the card loads them, the memberships, a new item in every
// sale list, the base price draft and the closing steps, all in the one
// transaction of the save.

#include <gtest/gtest.h>

#include "../data/dbtest_util.h"
#include "../replication/replica_util.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemcard/documentosrelacionados.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "item/listasprecios.h"
#include "item/perfilarticulo.h"
#include "testsupport.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace GrabacionArticulo;
using dbtest::filas;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }
std::string Mensajes() { return dbtest::mensajes(); }

const ListasPrecios::Formato kFicha{true, true, QStringLiteral(" \u00a6 ")};

class ListasFicha : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("LISTASFICHA"));
        RETURN_IF_SKIPPED_OR_FAILED();
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        e.mPerfil = &PerfilArticulo::Ficha();
        e.mTabla = QStringLiteral("V_Tarmeno");
        e.mCategorias = QStringList{QString()};
        entrada.usuario = QStringLiteral("ADMIN");
        for (const char* sql : {"DELETE FROM V_MA_PRECIOS", "DELETE FROM V_MA_PRECIOSCAB", "DELETE FROM TA_MONEDAS",
                                "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   1', 'PESOS')",
                                "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   2', 'DOLARES')",
                                "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  71', 'V', 'MAYORISTA')",
                                "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  72', 'V', NULL)",
                                "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  73', 'V', 'mayorista')",
                                "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  81', 'C', 'PROV A')"})
            ejecuta(QString::fromLatin1(sql));
    }
    void TearDown() override { ModGlobal::liberarConexiones(); }
    void nuevo(const QString& codigo)
    {
        c = CamposMapa();
        c.escribe("IdArticulo", codigo);
        c.escribe("descripcion", "D'ANGELO");
        c.escribe("IdUnidad", "1");
        c.escribe("Costo", "10");
        c.escribe("Precio1", "20");
        c.escribe("Precio2", "24,2");
        e.mAlta = true;
        e.mModificacion = e.mBaja = e.pBorrador = false;
        entrada.compras = entrada.ventas = entrada.ventasMostradas = nullptr;
        entrada.documentos.clear();
    }
    // The item stored as a new one, then held as a stored one.
    void guardado(const QString& codigo)
    {
        nuevo(codigo);
        testsupport::op().pushAnswer(Msg::No);
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
        e.mAlta = false;
        e.mModificacion = true;
        testsupport::op().clear();
    }
    void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    QStringList ventas(const QString& codigo)
    {
        return filas("SELECT IDLISTA, TIPOLISTA, COALESCE(NOMBRE, '-'), COALESCE(MODIFICAPRECIOS, '-'), COSTO, PRECIO1, "
                     "DESCRIPCIONARTICULO FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = " + c25(codigo)
                     + " ORDER BY IDLISTA");
    }
    CamposMapa c;
    EstadoArticulo e;
    Entrada entrada;
};

INSTANTIATE_TEST_SUITE_P(Motores, ListasFicha, dbtest::kMotores, dbtest::nombreMotor);

// The views over one fixture: purchase rows "name ¦ supplier code" with
// their cost; every sale list (two of one name each keep their row, matched
// by code), the item's rows ticked with cost, prices and currency, null
// prices empty, a currency unknown empty, a row of a list whose header is
// no sale header added ticked.
TEST_P(ListasFicha, TheViewsOfAnItem)
{
    const QString art = Utilidades::FormateaCodigo("V-1", 25);
    // No row anywhere: no purchase row, every sale list unticked.
    auto vacias = ListasPrecios::CargaCompras(ModGlobal::gDB(), art, 2, kFicha);
    EXPECT_TRUE(vacias.empty());
    auto v = ListasPrecios::CargaVentas(ModGlobal::gDB(), art, 2, kFicha);
    ASSERT_EQ(v.size(), 3u);
    for (const auto& f : v)
        EXPECT_FALSE(f.marcada) << f.codigo.toStdString();

    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, COSTO, PRECIO1, IDMONEDA) "
            "VALUES ('  81', 'C', " + c25("V-1") + ", " + c25("PV-9") + ", 7.5, NULL, '   2')");
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, IDMONEDA) VALUES "
            "('  73', 'V', " + c25("V-1") + ", 'mayorista', NULL, 12, '   9')");
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, PRECIO1, IDMONEDA) VALUES "
            "('  81', 'V', " + c25("V-1") + ", 'SUELTA', 3, 4, '   1')");
    const auto compras = ListasPrecios::CargaCompras(ModGlobal::gDB(), art, 2, kFicha);
    ASSERT_EQ(compras.size(), 1u);
    EXPECT_EQ(compras[0].nombre, QString("PROV A \u00a6 PV-9"));
    EXPECT_EQ(compras[0].costo, "7,50");
    EXPECT_EQ(compras[0].precios[0], "");
    EXPECT_EQ(compras[0].moneda, "DOLARES");

    v = ListasPrecios::CargaVentas(ModGlobal::gDB(), art, 2, kFicha);
    QStringList vistas;
    for (const auto& f : v)
        vistas << QString("%1|%2|%3|%4|%5|%6").arg(f.codigo.trimmed(), f.nombre, f.marcada ? "X" : "-", f.costo,
                                                   f.precios[0], f.moneda);
    EXPECT_EQ(vistas, (QStringList{"71|MAYORISTA|-|||", "72||-|||", "73|mayorista|X||12,00|", "81|SUELTA|X|3,00|4,00|PESOS"}));
}

// The save's list for a new item: a list ticked in the view gets the
// view's row once; with Yes every other sale list gets the card's row
// ("0123", kind "V", a header without name an empty name) when the item
// has a price in the sale class, and none without one, the lists left out
// named in one message (a header without name by its code); with No none;
// the question is asked once.
TEST_P(ListasFicha, ANewItemInTheSaleLists)
{
    struct Caso {
        const char* codigo;
        const char* clase;   // the sale class
        Msg::Answer respuesta;
        QStringList esperado;
        const char* aviso;   // "" none
    } casos[] = {
        {"N-SI", "2", Msg::Yes,
         {"71|V|MAYORISTA|0123|10|20|D'ANGELO", "72|V||0123|10|20|D'ANGELO", "73|V|mayorista|-|10|15|"}, ""},
        {"N-SIN-VENTA", "4", Msg::Yes, {"73|V|mayorista|-|10|15|"},
         "El articulo no tiene precio de venta para las listas MAYORISTA, 72: cargue su costo y su utilidad o su "
         "precio de venta antes de agregarlo."},
        {"N-NO", "2", Msg::No, {"73|V|mayorista|-|10|15|"}, ""},
    };
    for (const Caso& k : casos) {
        nuevo(k.codigo);
        e.mClaseVenta = QString::fromLatin1(k.clase);
        ListasPrecios::Filas compras, ventas;
        ListasPrecios::Fila f;
        f.marcada = true;
        f.codigo = "  73";
        f.nombre = "mayorista";
        f.costo = "9";
        f.precios[0] = "15";
        f.moneda = "PESOS";
        ventas.push_back(f);
        entrada.compras = &compras;
        entrada.ventas = &ventas;
        testsupport::op().clear();
        testsupport::op().pushAnswer(k.respuesta);
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << k.codigo << Mensajes();
        ASSERT_EQ(testsupport::op().prompts().size(), *k.aviso ? 2u : 1u) << k.codigo;
        EXPECT_EQ(testsupport::op().prompts()[0].text, "¿Desea agregar el artículo a todas las listas de precios de ventas?");
        EXPECT_EQ(testsupport::op().prompts()[0].title, "ATENCIÓN");
        if (*k.aviso)
            EXPECT_EQ(testsupport::op().prompts()[1].text, QString::fromUtf8(k.aviso));
        // The cost written for the new item reaches every sale row.
        EXPECT_EQ(this->ventas(k.codigo), k.esperado) << k.codigo;
        EXPECT_EQ(filas("SELECT IDMONEDA FROM V_MA_PRECIOS WHERE IDLISTA = '  73' AND IDARTICULO = " + c25(k.codigo)),
                  QStringList{"1"});
    }
}

// A stored item's views: an unticked purchase row takes only this item's
// row with that supplier code; a ticked sale row is updated only where it
// differs from what the view showed; an unticked one loses its row.
TEST_P(ListasFicha, TheMembershipsFollowTheViews)
{
    guardado("M-1");
    for (const char* art : {"M-1", "OTRO"})
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, IDARTICULOPROVEEDOR, COSTO) VALUES ('  81', "
                "'C', " + c25(art) + ", " + c25("PV-1") + ", 5)");
    for (const char* l : {"  71", "  72"})
        ejecuta(QString("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, PRECIO1, IDMONEDA) VALUES "
                        "('%1', 'V', ").arg(l) + c25("M-1") + ", 10, 19.999, '   1')");
    const QString art = Utilidades::FormateaCodigo("M-1", 25);
    ListasPrecios::Filas compras = ListasPrecios::CargaCompras(ModGlobal::gDB(), art, 2, kFicha);
    const ListasPrecios::Filas mostradas = ListasPrecios::CargaVentas(ModGlobal::gDB(), art, 2, kFicha);
    ListasPrecios::Filas ventas = mostradas;
    entrada.compras = &compras;
    entrada.ventas = &ventas;
    entrada.ventasMostradas = &mostradas;
    // As shown: the price shown rounded stays as stored.
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(filas("SELECT IDLISTA, PRECIO1 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' ORDER BY IDLISTA"),
              (QStringList{"71|19.999", "72|19.999"}));
    ASSERT_EQ(compras.size(), 1u);
    compras[0].marcada = false;
    ventas[0].precios[0] = "21";   // list 71
    ventas[1].marcada = false;     // list 72
    ventas[2].marcada = true;      // list 73, from the view's row
    ventas[2].precios[0] = "30";
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(filas("SELECT IDLISTA, PRECIO1 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' ORDER BY IDLISTA"),
              (QStringList{"71|21", "73|30"}));
    EXPECT_EQ(filas("SELECT IDARTICULO FROM V_MA_PRECIOS WHERE TIPOLISTA = 'C'"), QStringList{"OTRO"});
}

// Draft mode: the base draft "Lista Base" (kind "B", no list code) only
// when the prices differ from the stored row, one row saved twice; the item
// row, its sale rows and a new item are left alone.  The closing steps
// still run, but a new item's related documents are not written for a code
// that gets no row.
TEST_P(ListasFicha, TheBaseDraft)
{
    guardado("B-1");
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, COSTO) VALUES ('  71', 'V', " + c25("B-1") + ", 10)");
    e.pBorrador = true;
    const QString borrador = "SELECT IDLISTA, NOMBRE, COSTO, PRECIO1, DESCRIPCIONARTICULO FROM V_MA_PRECIOS_BORRADOR "
                             "WHERE TIPOLISTA = 'B' AND IDARTICULO = " + c25("B-1");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_TRUE(filas(borrador).isEmpty()) << "unchanged prices make no draft";
    for (const char* costo : {"12", "12,5"}) {
        c.escribe("Costo", costo);
        c.escribe("Precio1", "25");
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    }
    EXPECT_EQ(filas(borrador), QStringList{"|Lista Base|12.5|25|D'ANGELO"});
    EXPECT_EQ(filas("SELECT COSTO, PRECIO1 FROM V_TARMENO WHERE IDARTICULO = " + c25("B-1")), QStringList{"10|20"});
    EXPECT_EQ(filas("SELECT COSTO FROM V_MA_PRECIOS WHERE IDARTICULO = " + c25("B-1")), QStringList{"10"});
    struct Caso {
        const char* codigo;
        bool nuevo;
        QStringList documentos;
    } casos[] = {{"B-1", false, {"/tmp/b.pdf"}}, {"B-NUEVO", true, {}}};
    e.mValidaFamilia = "NO";
    for (const Caso& k : casos) {
        if (k.nuevo)
            nuevo(k.codigo);
        e.pBorrador = true;
        c.escribe("idfamilia", QString("FAM-") + k.codigo);
        std::vector<DocumentoRelacionado> documentos{{}, {"/tmp/b.pdf", "nota"}};
        entrada.documentos = DocumentosRelacionados(documentos).Sentencias(k.codigo);
        testsupport::op().clear();
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << k.codigo << Mensajes();
        EXPECT_TRUE(testsupport::op().prompts().empty()) << k.codigo;
        EXPECT_EQ(filas("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + c25(k.codigo)),
                  QStringList{k.nuevo ? "0" : "1"});
        EXPECT_EQ(filas("SELECT RUTA_ARCHIVO FROM V_TARMENO_REL WHERE IDARTICULO = " + c25(k.codigo)), k.documentos)
            << k.codigo;
        EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TA_FAMILIAS WHERE LTRIM(RTRIM(IDFAMILIA)) = "
                        + DB_Dll::Comillas(QString("FAM-") + k.codigo)),
                  QStringList{QString("FAM-") + k.codigo});
    }
}

// The closing steps: the family typed is created only with "ValidaFamilia"
// "NO" (any case) and a code; with any other value a family the table
// lacks stops the save, the item not stored; the related documents, a
// blank note stored empty; a failing statement leaves nothing of the save,
// memberships included.
TEST_P(ListasFicha, TheClosingStepsAndAFailedSave)
{
    struct Caso {
        const char* codigo;
        const char* valida;
        const char* familia;
        QStringList esperado;
    } casos[] = {
        {"F-1", "no", "NUEVA", {"NUEVA|NUEVA"}},
        {"F-2", "SI", "OTRA", {}},
        {"F-3", "NO", " ", {}},
    };
    for (const Caso& k : casos) {
        nuevo(k.codigo);
        e.mValidaFamilia = k.valida;
        c.escribe("idfamilia", k.familia);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::No);
        const bool validada = QString::fromLatin1(k.valida).compare("NO", Qt::CaseInsensitive) != 0;
        EXPECT_EQ(Graba(c, e, entrada).ejecutada, !validada) << k.codigo << Mensajes();
        if (validada) {
            const std::string m = Mensajes() + [] {
                std::string r;
                for (const auto& p : testsupport::op().prompts())
                    r += p.text.toStdString() + "\n";
                return r;
            }();
            EXPECT_NE(m.find("No existe la familia \"OTRA\""), std::string::npos) << m;
            EXPECT_EQ(filas("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + c25(k.codigo)), QStringList{"0"});
        }
        EXPECT_EQ(filas("SELECT IDFAMILIA, DESCRIPCION FROM V_TA_FAMILIAS WHERE LTRIM(RTRIM(IDFAMILIA)) = "
                        + DB_Dll::Comillas(QString(k.familia).trimmed())),
                  k.esperado)
            << k.codigo;
    }
    e.mValidaFamilia = "SI";

    guardado("D-1");
    std::vector<DocumentoRelacionado> documentos{{}, {"C:\\DOCS\\O'BRIEN.PDF", ""}, {" ", "SIN RUTA"}};
    entrada.documentos = DocumentosRelacionados(documentos).Sentencias("D-1");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(filas("SELECT RUTA_ARCHIVO, COALESCE(OBSERVACIONES, '-') FROM V_TARMENO_REL WHERE IDARTICULO = "
                    + c25("D-1")),
              QStringList{"C:\\DOCS\\O'BRIEN.PDF|"});

    // The documents' table gone: the save fails whole.
    ListasPrecios::Filas compras, ventas;
    ListasPrecios::Fila f;
    f.marcada = true;
    f.codigo = "  71";
    f.precios[0] = "5";
    ventas.push_back(f);
    entrada.compras = &compras;
    entrada.ventas = &ventas;
    ejecuta("DROP TABLE V_TARMENO_REL");
    testsupport::op().clear();
    EXPECT_FALSE(Graba(c, e, entrada).ejecutada);
    EXPECT_TRUE(e.mError);
    EXPECT_TRUE(filas("SELECT * FROM V_MA_PRECIOS WHERE IDARTICULO = " + c25("D-1")).isEmpty());
}

}  // namespace

namespace {

// The base draft reaches the point of sale after the commit, found by its
// item, kind "B" and empty list code; a new item's sale rows go with the
// price script.
class ListasFichaReplica : public repltest::Grupo {};

TEST_F(ListasFichaReplica, ThePointOfSaleGetsTheBaseDraftAndTheNewSaleRows)
{
    ASSERT_FALSE(local.nombre.isEmpty());
    const auto p1 = base(Engine::SQLite, "LISTAS_P1");
    repltest::punto("   1", p1);
    ModGlobal::InicializaCacheCfg();
    repltest::ejecutaLocal("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  71', 'V', 'MAYORISTA')");
    ASSERT_TRUE(repltest::ejecutaEn(p1, "INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('  71', 'V', "
                                        "'MAYORISTA')"));
    CamposMapa c;
    EstadoArticulo e;
    e.mPerfil = &PerfilArticulo::Ficha();
    e.mTabla = "V_Tarmeno";
    e.mCategorias = QStringList{""};
    e.mAlta = true;
    c.escribe("IdArticulo", "RB-1");
    c.escribe("descripcion", "REPLICADA");
    c.escribe("IdUnidad", "1");
    c.escribe("Costo", "10");
    Entrada entrada;
    entrada.usuario = "ADMIN";
    testsupport::op().pushAnswer(Msg::Yes);
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    const QString item = " WHERE IDARTICULO = " + c25("RB-1");
    EXPECT_EQ(repltest::leeEn(p1, "SELECT MODIFICAPRECIOS FROM V_MA_PRECIOS" + item).toString(), "0123");

    e.mAlta = false;
    e.mModificacion = true;
    e.pBorrador = true;
    c.escribe("Costo", "11");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(repltest::leeEn(p1, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR" + item + " AND TIPOLISTA = 'B'").toInt(), 1);
    EXPECT_EQ(repltest::leeEn(p1, "SELECT COSTO FROM V_MA_PRECIOS_BORRADOR" + item).toDouble(), 11);
    EXPECT_EQ(repltest::leeEn(p1, "SELECT COSTO FROM V_TARMENO" + item).toDouble(), 10);
}

}  // namespace
