// The load's statement, run on the sheet's views: each row of the table is
// a set of filters and the items it must list, in code order, on the
// embedded engine and on PostgreSQL.
#include <gtest/gtest.h>

#include <QSqlQuery>

#include "controls/grid/sentenciagrilla.h"
#include "planilla_util.h"
#include "sheet/sentenciaplanilla.h"

namespace {

using namespace planillatest;
using SentenciaPlanilla::Filtros;

struct Caso {
    const char* nombre;
    Filtros filtros;
    bool borrador;
    QStringList codigos;   // the IdArticulo column, trimmed, in order
    const char* vista;
};

Filtros con(void (*f)(Filtros&))
{
    Filtros x;
    f(x);
    return x;
}

const QStringList kActivos{"12", "100", "120", "300", "400", "500", "1200"};

const Caso kCasos[] = {
    {"blank", {}, false, kActivos, "VT_PLANILLA_ART_SIN_STOCK"},
    {"bajas", con([](Filtros& f) { f.incluirBajas = true; }), false, {"200"}, "VT_PLANILLA_ART_SIN_STOCK"},
    {"codigoPatron", con([](Filtros& f) { f.CodigoDesde = "12*"; }), false, {"12", "120", "1200"}, nullptr},
    // the stored (right-aligned) form: 300 comes before 1200
    {"codigoDesde", con([](Filtros& f) { f.CodigoDesde = "300"; }), false, {"300", "400", "500", "1200"}, nullptr},
    {"codigoRango", con([](Filtros& f) {
         f.CodigoDesde = "100";
         f.CodigoHasta = " 300 ";
     }),
     false, {"100", "120", "300"}, nullptr},
    {"descripcionInicio", con([](Filtros& f) { f.Descripcion = "tornillo"; }), false, {"12"}, nullptr},
    {"descripcionContiene", con([](Filtros& f) { f.Descripcion = "*tornillo"; }), false, {"12", "100", "500"}, nullptr},
    {"familiaDesdePatron", con([](Filtros& f) { f.FamiliaDesde = "A*"; }), false, {"12", "300"}, nullptr},
    {"familiaHastaPatron", con([](Filtros& f) { f.FamiliaHasta = "A*"; }), false, {"12", "100", "300", "1200"}, nullptr},
    {"familiaRango", con([](Filtros& f) {
         f.FamiliaDesde = "AB";
         f.FamiliaHasta = "BA";
     }),
     false, {"12", "100"}, nullptr},
    {"asteriscoSolo", con([](Filtros& f) { f.ProveedorDesde = "*"; }), false, {"12", "100", "300"}, nullptr},
    {"proveedorRango", con([](Filtros& f) { f.ProveedorDesde = "P002"; }), false, {"100"}, nullptr},
    {"rubroYTipo", con([](Filtros& f) {
         f.RubroDesde = "2";
         f.TipoHasta = "1";
     }),
     false, {"100"}, nullptr},
    // one rubro, one family typed in "from" and "to"
    {"unRubro", con([](Filtros& f) { f.RubroDesde = f.RubroHasta = "2"; }), false, {"100", "300"}, nullptr},
    {"unaFamilia", con([](Filtros& f) { f.FamiliaDesde = f.FamiliaHasta = "A"; }), false, {"300"}, nullptr},
    {"rubroPatron", con([](Filtros& f) { f.RubroDesde = "1*"; }), false, {"12", "1200"}, nullptr},
    // what the operator types is text, "*" only is the wildcard
    {"apostrofo", con([](Filtros& f) { f.Descripcion = "D'A*"; }), false, {"120"}, nullptr},
    {"guionBajo", con([](Filtros& f) { f.Descripcion = "clavo_"; }), false, {"300"}, nullptr},
    {"porciento", con([](Filtros& f) { f.Descripcion = "*50%"; }), false, {"120"}, nullptr},
    {"corchete", con([](Filtros& f) { f.Descripcion = "*[M8]"; }), false, {"1200"}, nullptr},
    {"signoEscape", con([](Filtros& f) { f.Descripcion = "*hoy!"; }), false, {"400"}, nullptr},
    // the whole day, its last seconds included
    {"fechaAlta", con([](Filtros& f) { f.FechaAlta = "05/03/2024"; }), false, {"12", "100"}, nullptr},
    // one row per item and depot; an item without stock once
    {"stock", con([](Filtros& f) { f.muestraStock = true; }), false,
     {"12", "12", "100", "120", "300", "400", "500", "1200"}, "VT_PLANILLA_ART"},
    {"stockDeposito", con([](Filtros& f) {
         f.muestraStock = true;
         f.Deposito = "1";
     }),
     false, {"12", "100", "120", "300", "400", "500", "1200"}, "VT_PLANILLA_ART"},
    {"puntoPedido", con([](Filtros& f) { f.stockMinimo = true; }), false, {"12", "12", "300"}, "VT_PLANILLA_ART"},
    {"puntoPedidoConMuestra", con([](Filtros& f) {
         f.stockMinimo = true;
         f.muestraStock = true;
         f.Deposito = "2";
     }),
     false, {"12", "300"}, "VT_PLANILLA_ART"},
    {"depositoSinStock", con([](Filtros& f) { f.Deposito = "1"; }), false, kActivos, "VT_PLANILLA_ART_SIN_STOCK"},
    {"borrador", con([](Filtros& f) {
         f.muestraStock = true;
         f.stockMinimo = true;
         f.Deposito = "1";
     }),
     true, kActivos, "VT_PLANILLA_ART_BORRADOR"},
};

class SentenciaPlanillaBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(GetParam(), "sentpl");
        RETURN_IF_SKIPPED_OR_FAILED();
        ASSERT_FALSE(base_.nombre.isEmpty());
        articulo("120", "D'ANGELO 50% DTO");
        articulo("400", "CLAVOX10 HOY!");
        articulo("500", "50 TORNILLOS");
    }
    void TearDown() override
    {
        Claves::setIteraciones(0);
        ModGlobal::liberarConexiones();
    }
    dbtest::BaseNueva base_;
};

QStringList lee(const QString& sql)
{
    AdoRecordset rs;
    DB_Dll& db = ModGlobal::gDB();
    db.gCnn().Execute(sql, nullptr, &rs);
    QStringList out;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        out << rs.value(QStringLiteral("IdArticulo")).toString().trimmed();
    return out;
}

const SentenciaPlanilla::Clases kClases{"Lista", "Mayorista", "Clase 3", "Distribuidor",
                                        "Oferta", "Sugerido", "Competencia", "Especial"};

TEST_P(SentenciaPlanillaBase, FiltersSelectTheirItems)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        QString error;
        const QString sql = SentenciaPlanilla::Sentencia(c.filtros, c.borrador, kClases, &error);
        ASSERT_FALSE(sql.isEmpty()) << error.toStdString();
        EXPECT_TRUE(error.isEmpty());
        if (c.vista)
            EXPECT_TRUE(sql.contains(QStringLiteral(" FROM ") + QLatin1String(c.vista) + QLatin1Char(' ')))
                << sql.toStdString();
        EXPECT_EQ(lee(sql + SentenciaPlanilla::kOrden), c.codigos) << sql.toStdString();
    }
}

// A row as the pages tell it: the code, and the depot in the stock view.
QString fila(AdoRecordset& rs, bool stock)
{
    return rs.value(QStringLiteral("IdArticulo")).toString().trimmed()
           + (stock ? QLatin1Char('/') + rs.value(QStringLiteral("Deposito")).toString().trimmed() : QString());
}

// The pages the grid reads, cut on the sheet's row key, list every row of
// the whole statement once and in its order, with each set of filters: the
// next pages and the previous ones through the key (the embedded and the
// tested server engine), and the TOP ... NOT IN pages of the other server
// engines, sent here as they are written for those (the rewriter takes
// TOP on every engine).  Item 12 has two depots: with pages of one and two
// rows a page edge falls between them.  The codes are those of the code
// order alone, as the sheet listed them before it was cut on a row key.
TEST_P(SentenciaPlanillaBase, PagesListEveryRowOfTheStatementInItsOrder)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    DB_Dll& db = ModGlobal::gDB();
    for (const Caso& c : kCasos) {
        SCOPED_TRACE(c.nombre);
        const QString sql = SentenciaPlanilla::Sentencia(c.filtros, c.borrador, kClases);
        const SentenciaPlanilla::Vista v = SentenciaPlanilla::VistaDe(c.filtros, c.borrador);
        const bool stock = v == SentenciaPlanilla::Vista::Stock;
        QStringList todas;
        {
            AdoRecordset rs;
            db.gCnn().Execute(sql + SentenciaPlanilla::Orden(v), nullptr, &rs);
            for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
                todas << fila(rs, stock);
        }
        QStringList codigos;
        for (const QString& f : todas)
            codigos << f.section(QLatin1Char('/'), 0, 0);
        ASSERT_EQ(codigos, lee(sql + SentenciaPlanilla::kOrden));
        const QString columnas = stock ? QStringLiteral("[IdArticulo], [Deposito]") : QStringLiteral("[IdArticulo]");
        // with and without the rows' own statement (the sheet's count, and
        // its pages read as their keys first)
        const QString filas = SentenciaPlanilla::SentenciaFilas(c.filtros, c.borrador);
        for (const auto& [tam, conFilas] : {std::pair{1, false}, {2, false}, {3, false}, {1, true}, {2, true}, {3, true}}) {
            SCOPED_TRACE(tam);
            SCOPED_TRACE(conFilas ? "SqlFilas" : "");
            if (conFilas && filas.isEmpty())
                continue;
            SentenciaGrilla g;
            g.sql = sql + SentenciaPlanilla::Orden(v) + QLatin1Char(' ');
            g.PrimaryKey = QStringLiteral("ID");
            g.ClaveFila = SentenciaPlanilla::ClaveFila(v);
            g.OrderBy = QLatin1Char(' ') + SentenciaPlanilla::Orden(v) + QLatin1Char(' ');
            g.PageSize = tam;
            if (conFilas) {
                g.SqlFilas = filas;
                g.ClavesPrimero = true;
            }
            ASSERT_TRUE(g.OrdenPorClave());
            const int paginas = SentenciaGrilla::Paginas(g.Contar(db), tam);
            ASSERT_EQ(paginas, SentenciaGrilla::Paginas(long(todas.size()), tam));
            const auto leer = [&](int p, EstiloPagina estilo, QString* st) {
                AdoRecordset rs;
                QString s = g.SentenciaPagina(p, estilo, columnas);
                *st = s;
                db.gCnn().Execute(s, nullptr, &rs);
                EXPECT_TRUE(rs.isOpen()) << s.toStdString();
                QStringList filas;
                QVariantList primera, ultima;
                for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
                    ultima = {rs.value(QStringLiteral("IdArticulo"))};
                    if (stock)
                        ultima << rs.value(QStringLiteral("Deposito"));
                    if (filas.isEmpty())
                        primera = ultima;
                    filas << fila(rs, stock);
                }
                if (estilo == EstiloPagina::OffsetFetch && !filas.isEmpty())
                    g.RecordarPagina(primera, ultima);
                return filas;
            };
            std::vector<int> recorrido;
            for (int p = 1; p <= paginas; ++p)
                recorrido.push_back(p);
            for (int p = paginas - 1; p >= 1; --p)
                recorrido.push_back(p);
            for (int p : recorrido) {
                QString st;
                EXPECT_EQ(leer(p, EstiloPagina::OffsetFetch, &st), todas.mid((p - 1) * tam, tam))
                    << "page " << p << ": " << st.toStdString();
                // the page's keys are asked of the rows' own statement
                if (conFilas)
                    EXPECT_TRUE(st.contains(QStringLiteral("IN (SELECT IdArticulo FROM (") + filas))
                        << st.toStdString();
            }
            // each page reached by a jump, without the keys of another
            for (int p = 1; p <= paginas; ++p) {
                g.OlvidarPaginas();
                QString st;
                EXPECT_EQ(leer(p, EstiloPagina::OffsetFetch, &st), todas.mid((p - 1) * tam, tam))
                    << "jump to page " << p << ": " << st.toStdString();
            }
            g.OlvidarPaginas();
            for (int p = 1; p <= paginas; ++p) {
                QString st;
                EXPECT_EQ(leer(p, EstiloPagina::TopNotIn, &st), todas.mid((p - 1) * tam, tam))
                    << "page " << p << ": " << st.toStdString();
            }
        }
    }
}

// One rubro or one family typed in "from" and "to": the same items as the
// range (a family stored after blanks too), read through the rubro's or the
// family's index; one rubro's in code order, with no sort (the family's
// stored forms are several ranges, sorted).  The embedded engine's plan:
// the server plans a table this small by reading it.
TEST_P(SentenciaPlanillaBase, OneRubroOrFamilyIsReadThroughItsIndexInCodeOrder)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    ejecuta(QStringLiteral("UPDATE V_TARMENO SET IdFamilia = '  A' WHERE LTRIM(IDARTICULO) = '500'"));
    struct Uno {
        const char* nombre;
        Filtros filtros;
        QStringList codigos;
        const char* indice;
    };
    const Uno casos[] = {
        {"rubro", con([](Filtros& f) { f.RubroDesde = f.RubroHasta = "2"; }), {"100", "300"}, "IX_V_TARMENO_RUBRO"},
        {"rubroBlancos", con([](Filtros& f) {
             f.RubroDesde = "10";
             f.RubroHasta = " 10 ";
         }),
         {"1200"}, "IX_V_TARMENO_RUBRO"},
        {"familia", con([](Filtros& f) { f.FamiliaDesde = f.FamiliaHasta = "A"; }), {"300", "500"}, "IX_V_TARMENO_FAMILIA"},
        {"familiaAB", con([](Filtros& f) {
             f.FamiliaDesde = "AB";
             f.FamiliaHasta = " AB";
         }),
         {"12"}, "IX_V_TARMENO_FAMILIA"},
        {"familiaLarga", con([](Filtros& f) { f.FamiliaDesde = f.FamiliaHasta = "ABCDEFGHIJKLMNOP"; }), {}, nullptr},
    };
    const bool pg = GetParam() == Engine::PostgreSQL;
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    QSqlQuery q(cn.db());
    for (const Uno& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString sql = SentenciaPlanilla::Sentencia(c.filtros, false, kClases) + SentenciaPlanilla::kOrden;
        EXPECT_EQ(lee(sql), c.codigos) << sql.toStdString();
        if (pg || !c.indice)
            continue;
        const auto st = cn.dialect()->rewrite(sql);
        ASSERT_EQ(st.size(), 1u);
        const QString plan = dbtest::planDe(q, st[0], false);
        EXPECT_TRUE(plan.contains(QLatin1String(c.indice))) << plan.toStdString();
        if (QByteArray(c.indice).endsWith("RUBRO"))
            EXPECT_FALSE(plan.contains(QLatin1String("TEMP B-TREE FOR ORDER BY"))) << plan.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, SentenciaPlanillaBase, dbtest::kMotores, dbtest::nombreMotor);

TEST(SentenciaPlanilla, ConditionsOfBlankFiltersAndBadDate)
{
    // Blank filters: the active items alone, the condition never empty.
    EXPECT_EQ(SentenciaPlanilla::Condiciones({}), " WHERE  SUSPENDIDO = 0 ");
    Filtros f;
    f.CodigoDesde = "  ";
    f.incluirBajas = true;
    EXPECT_EQ(SentenciaPlanilla::Condiciones(f), " WHERE  SUSPENDIDO = 1 ");
    // A registration date that is no date stops the load with a message.
    f.FechaAlta = "31/02/2024";
    QString error;
    EXPECT_TRUE(SentenciaPlanilla::Sentencia(f, false, kClases, &error).isEmpty());
    EXPECT_EQ(error, "La Fecha Alta \"31/02/2024\" no es una fecha válida.");
}

}  // namespace
