// The editor's save, driven as the operator does (clicks, typing, F2), on
// SQLite and PostgreSQL: only the cells changed since the load reach the
// price rows, a group row reaches each list of its group, the whole save
// is one transaction that a refusing trigger leaves untouched with the
// window still open; in draft work the changed rows become 'V' and 'G'
// drafts, one per item, kind and list, and a changed theoretical mark-up
// alone goes to the price row.
#include <gtest/gtest.h>

#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlError>
#include <QSqlQuery>

#include "data/ado.h"
#include "data/connstring.h"
#include "data/filaescrita.h"
#include "data/modglobal_sentencias.h"
#include "platform/controles.h"
#include "platform/utilidades.h"
#include "filasventa.h"
#include "item/reglasceldaventa.h"
#include "precios_util.h"

namespace {

using namespace preciostest;

// List A1 without a group, lists X1 to X3 in group "D'ARTE"; item PRUEBA
// with cost 100 (prices without VAT) in all four, each with its own
// theoretical mark-up; X2 has an offer.  Sale class 3 "Minorista".
void preparaDatos(const std::function<void(const QString&)>& sql)
{
    const char* listas[][3] = {{"  21", "A1", "NULL"}, {"  22", "X1", "'D''ARTE'"},
                               {"  23", "X2", "'D''ARTE'"}, {"  24", "X3", "'D''ARTE'"}};
    for (const auto& l : listas)
        sql(QStringLiteral("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE, GRUPO, ACTUALIZABASE) "
                           "VALUES ('%1', 'V', '%2', %3, 0)")
                .arg(QLatin1String(l[0]), QLatin1String(l[1]), QLatin1String(l[2])));
    sql(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, COSTO, TasaIVA, Moneda, CuentaProveedor) "
                       "VALUES ('PRUEBA', 'ARTICULO DE PRUEBA', 100, 21, '   1', 'PROV1')"));
    for (int i = 0; i < 4; ++i)
        sql(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, DESCRIPCIONARTICULO, "
                           "CONIVA, COSTO, UTILIDAD, MKTEORICO, PRECIO1, PRECIO3, FhOfertaDesde, DESDETRIGGER) "
                           "VALUES ('%1', 'V', 'PRUEBA', '%2', 'ARTICULO DE PRUEBA', 0, 100, 30, %3, 77, 130, %4, 1)")
                .arg(QLatin1String(listas[i][0]), QLatin1String(listas[i][1]), QString::number(40 + i),
                     QLatin1String(i == 2 ? "'2024-05-01'" : "NULL")));
}

void preparaConfiguracion()
{
    const char* claves[][2] = {{"ClasePrecioVenta", "3"},   {"ClasePrecioCompulsa", "7"},
                               {"ClasePrecioSugerido", "6"}, {"ClasePrecioOferta", "5"},
                               {"NOM_PCLASE3", "Minorista"}, {"NOM_PCLASE5", "Oferta"},
                               {"NOM_PCLASE6", "Sugerido"},  {"NOM_PCLASE7", "Competencia"},
                               {"CantidadDecimalesArticulos", "2"}};
    for (const auto& c : claves)
        cfg(QString::fromLatin1(c[0]), QString::fromLatin1(c[1]));
    ModGlobal::InicializaCacheCfg();
}

// One column of a list's price row of PRUEBA, as text.
QString precio(const char* lista, const char* columna)
{
    const QVariant v = valor(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = 'PRUEBA' AND "
                                            "IDLISTA = '%2'")
                                 .arg(QLatin1String(columna), QLatin1String(lista)));
    return v.isNull() ? QStringLiteral("NULL") : Utilidades::ValorACur(v).toString();
}

// The drafts of PRUEBA: kind, list, name and the given column each.
QStringList borradores(const char* columna = "PRECIO3")
{
    QStringList out;
    QSqlQuery q(ModGlobal::gDB().gCnn().db());
    EXPECT_TRUE(q.exec(QStringLiteral("SELECT TIPOLISTA, IDLISTA, NOMBRE, %1 FROM V_MA_PRECIOS_BORRADOR WHERE "
                                      "IDARTICULO = 'PRUEBA' ORDER BY TIPOLISTA, IDLISTA")
                           .arg(QLatin1String(columna))));
    while (q.next())
        out << QStringList{q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                           Utilidades::ValorACur(q.value(3)).toString()}
                   .join(u'|');
    return out;
}

// Types `texto` into cell (fila, col) as the operator does and accepts it.
void escribe(FrmPreciosVenta& w, int fila, int col, const QString& texto)
{
    FlexGrid& g = *w.MSFlexGrid6;
    clic(g, fila, col);
    QTest::keyClicks(&g, texto.left(1));
    QTest::keyClicks(w.txtEditV, texto.mid(1));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
}

void aceptaConF2(FrmPreciosVenta& w)
{
    QWidget* foco = QApplication::focusWidget();
    QTest::keyClick(foco ? foco : w.MSFlexGrid6, Qt::Key_F2);
    QApplication::processEvents();
}

QStringList sentencias(const FrmPreciosVenta& w)
{
    QStringList out;
    for (const QString& s : w.mSentencias)
        if (!s.trimmed().isEmpty())
            out << s;
    return out;
}

class GrabacionPrecios : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        ASSERT_NO_FATAL_FAILURE(abreBase(GetParam(), QStringLiteral("preciosgraba")));
        preparaConfiguracion();
        preparaDatos([](const QString& s) { ejecuta(s); });
    }
    void TearDown() override { cierra(); }

    FrmPreciosVenta& abrePrueba()
    {
        FrmPreciosVenta& w = abre(QStringLiteral("PRUEBA"));
        EXPECT_TRUE(activa(w));
        const FlexGrid& g = *w.MSFlexGrid6;
        EXPECT_EQ(g.TextMatrix(1, 0), QStringLiteral("A1"));
        EXPECT_EQ(g.TextMatrix(2, 0), QStringLiteral("D'ARTE"));
        EXPECT_EQ(g.TextMatrix(2, g.Cols() - 2), QStringLiteral("G"));
        // (the engine may give the alias in its own letter case)
        EXPECT_EQ(g.TextMatrix(0, 3).toLower(), QStringLiteral("minorista"));
        return w;
    }

    void bloquea(const char* lista) { ASSERT_NO_FATAL_FAILURE(bloqueaLista(GetParam(), lista)); }
};

INSTANTIATE_TEST_SUITE_P(Motores, GrabacionPrecios, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

TEST_P(GrabacionPrecios, OnlyChangedCellsReachTheListsInOneTransaction)
{
    // Opened and accepted without a change: nothing is written.
    FrmPreciosVenta& w = abrePrueba();
    aceptaConF2(w);
    EXPECT_FALSE(w.cargada());
    EXPECT_TRUE(sentencias(w).isEmpty()) << sentencias(w).join(u'\n').toStdString();
    for (const char* l : {"  21", "  22", "  23", "  24"})
        EXPECT_EQ(precio(l, "DESDETRIGGER"), QStringLiteral("1")) << l;

    FrmPreciosVenta& v = abrePrueba();
    escribe(v, 1, 3, QStringLiteral("200"));
    escribe(v, 2, 3, QStringLiteral("150"));
    EXPECT_EQ(v.MSFlexGrid6->TextMatrix(1, 2), QStringLiteral("100,00"));
    // an offer start typed day first, F2 while its cell is still open
    clic(*v.MSFlexGrid6, 1, 7);
    QTest::keyClick(v.MSFlexGrid6, Qt::Key_0);
    QTest::keyClicks(v.txtEditV, QStringLiteral("5062025"));
    ASSERT_FALSE(v.txtEditV->isHidden());
    aceptaConF2(v);
    EXPECT_FALSE(v.cargada()) << testsupport::op().messages().size();
    EXPECT_FALSE(v.mError);
    const QStringList s = sentencias(v);
    // the four lists written; each row's own list checked still there
    ASSERT_EQ(s.size(), 6) << s.join(u'\n').toStdString();
    for (int i : {0, 2, 4, 5})
        EXPECT_TRUE(s[i].startsWith(QStringLiteral("UPDATE V_MA_PRECIOS SET UTILIDAD = "))) << s[i].toStdString();
    for (int i : {1, 3})
        EXPECT_TRUE(s[i].startsWith(QStringLiteral("IF @@ROWCOUNT = 0 RAISERROR("))) << s[i].toStdString();

    EXPECT_EQ(precio("  21", "PRECIO3"), QStringLiteral("200"));
    EXPECT_EQ(precio("  21", "UTILIDAD"), QStringLiteral("100"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FhOfertaDesde FROM V_MA_PRECIOS WHERE IDLISTA = '  21'")).toDate(),
              QDate(2025, 6, 5));
    struct {
        const char* lista;
        const char* mkTeorico;
        const char* desde;
    } grupo[] = {{"  22", "41", "NULL"}, {"  23", "42", "2024-05-01"}, {"  24", "43", "NULL"}};
    for (const auto& l : grupo) {
        EXPECT_EQ(precio(l.lista, "PRECIO3"), QStringLiteral("150")) << l.lista;
        EXPECT_EQ(precio(l.lista, "UTILIDAD"), QStringLiteral("50")) << l.lista;
        EXPECT_EQ(precio(l.lista, "DESDETRIGGER"), QStringLiteral("0")) << l.lista;
        // what the group row showed of its first list never reaches the others
        EXPECT_EQ(precio(l.lista, "MKTEORICO"), QString::fromLatin1(l.mkTeorico)) << l.lista;
        const QVariant desde = valor(QStringLiteral("SELECT FhOfertaDesde FROM V_MA_PRECIOS WHERE IDLISTA = '%1'")
                                         .arg(QLatin1String(l.lista)));
        EXPECT_EQ(desde.isNull() ? QStringLiteral("NULL") : desde.toDateTime().toString(u"yyyy-MM-dd"),
                  QString::fromLatin1(l.desde))
            << l.lista;
        EXPECT_EQ(precio(l.lista, "PRECIO1"), QStringLiteral("77")) << l.lista;
    }
    EXPECT_TRUE(borradores().isEmpty());
}

// The save hands each changed cell to the change list (UpdateaCampo) and
// builds its statements from it: the statement of an edited list row is
// what the program's builder makes of the pairs the editor's own
// UpdateaCampo gives for the same cells, and what it stores is what the
// change list says.
TEST_P(GrabacionPrecios, TheSaveBuildsItsStatementsFromTheChangeList)
{
    FrmPreciosVenta& w = abrePrueba();
    FlexGrid& g = *w.MSFlexGrid6;
    escribe(w, 1, 3, QStringLiteral("200,5"));
    clic(g, 1, 7);
    QTest::keyClick(&g, Qt::Key_0);
    QTest::keyClicks(w.txtEditV, QStringLiteral("5062025"));
    QTest::keyClick(w.txtEditV, Qt::Key_Return);
    ASSERT_EQ(g.TextMatrix(1, 7), QStringLiteral("05/06/2025"));

    // the changed cells of row 1 through the editor's UpdateaCampo
    g.setRow(1);
    bool prim = true;
    for (int c : {2, 3, 7}) {
        Controles::setDataField(w.txtEditV, g.TextMatrix(0, c));
        w.txtEditV->setText(g.TextMatrix(1, c));
        w.UpdateaCampo(w.txtEditV, prim);
        prim = false;
    }
    ModGlobal::AgregaCampoValor(QStringLiteral("DesdeTrigger"), 0, QStringLiteral("@"));
    // and the row's VAT kind, which the pricing core writes with its mark-up
    ModGlobal::AgregaCampoValor(QStringLiteral("CONIVA"), 0, QStringLiteral("@"));
    QStringList esperadas;
    QString condicion = QStringLiteral("WHERE IDLISTA = '  21' AND TIPOLISTA = 'V' AND IDARTICULO = ")
                        + DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("PRUEBA"), 25));
    ModGlobal::ArmaSentencia(ModGlobal::gCamposValores, esperadas, QStringLiteral("V_MA_PRECIOS"), true, condicion);
    esperadas.removeAll(QString());
    ASSERT_EQ(esperadas.size(), 1);
    EXPECT_TRUE(esperadas[0].contains(QStringLiteral("FhOfertaDesde = '2025-06-05'"))) << esperadas[0].toStdString();
    // and the check that the row is still there
    esperadas << FilaEscrita::Exige(FilaEscrita::PrecioInexistente(QStringLiteral("PRUEBA"), g.TextMatrix(1, 0)));

    g.setRow(1);
    g.setCol(3);
    aceptaConF2(w);
    ASSERT_FALSE(w.mError);
    EXPECT_EQ(sentencias(w), esperadas);
    EXPECT_EQ(precio("  21", "PRECIO3"), QStringLiteral("200.5"));
    EXPECT_EQ(valor(QStringLiteral("SELECT FhOfertaDesde FROM V_MA_PRECIOS WHERE IDLISTA = '  21'")).toDate(),
              QDate(2025, 6, 5));
    for (const char* l : {"  22", "  23", "  24"})
        EXPECT_EQ(precio(l, "DESDETRIGGER"), QStringLiteral("1")) << l;
}

TEST_P(GrabacionPrecios, ARefusedListLeavesEveryRowAndTheWindowWithItsEdits)
{
    ASSERT_NO_FATAL_FAILURE(bloquea("  23"));
    const int errores = valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt();
    FrmPreciosVenta& w = abrePrueba();
    escribe(w, 1, 3, QStringLiteral("200"));
    escribe(w, 2, 3, QStringLiteral("150"));
    testsupport::op().pushAnswer(Msg::Ok);
    aceptaConF2(w);
    EXPECT_TRUE(w.mError);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Aviso al Operador!"));
    EXPECT_TRUE(testsupport::op().prompts()[0].text.contains(QStringLiteral("lista bloqueada")));
    for (const char* l : {"  21", "  22", "  23", "  24"}) {
        EXPECT_EQ(precio(l, "PRECIO3"), QStringLiteral("130")) << l;
        EXPECT_EQ(precio(l, "DESDETRIGGER"), QStringLiteral("1")) << l;
    }
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM AUX_ERR")).toInt(), errores + 1);
    EXPECT_TRUE(w.cargada());
    EXPECT_TRUE(w.isVisible());
    EXPECT_EQ(w.MSFlexGrid6->TextMatrix(1, 3), QStringLiteral("200"));
    EXPECT_EQ(w.MSFlexGrid6->TextMatrix(2, 3), QStringLiteral("150"));
}

// A price typed, then "MK REAL" emptied (1, BackSpace) and left by Tab,
// Enter or F2: refused with its message, the editor given back the cell's
// value; F2 then stores the price with the mark-up it gives, never a
// mark-up of 0 beside it.
TEST_P(GrabacionPrecios, AnEmptiedMarginIsRefusedAndGivenBack)
{
    for (const Qt::Key sale : {Qt::Key_Tab, Qt::Key_Return, Qt::Key_F2}) {
        SCOPED_TRACE(int(sale));
        ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET PRECIO3 = 130, UTILIDAD = 30 WHERE IDLISTA = '  21'"));
        FrmPreciosVenta& w = abrePrueba();
        FlexGrid& g = *w.MSFlexGrid6;
        int mk = -1;
        for (int c = 0; c < g.Cols(); ++c)
            if (g.TextMatrix(0, c).trimmed().compare(QStringLiteral("MK REAL"), Qt::CaseInsensitive) == 0)
                mk = c;
        ASSERT_GE(mk, 0);
        const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
        escribe(w, 1, 3, QStringLiteral("200"));
        const QString mostrado = g.TextMatrix(1, mk);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Ok);
        clic(g, 1, mk);
        QTest::keyClicks(&g, QStringLiteral("1"));
        QTest::keyClick(w.txtEditV, Qt::Key_Backspace);
        ASSERT_TRUE(w.txtEditV->text().isEmpty());
        QTest::keyClick(w.txtEditV, sale);
        QApplication::processEvents();
        ASSERT_EQ(testsupport::op().prompts().size(), 1u);
        EXPECT_EQ(testsupport::op().prompts()[0].text, ReglasCeldaVenta::kMkRealVacio);
        // the box closes and the cell shows the mark-up it had
        EXPECT_TRUE(w.txtEditV->isHidden());
        EXPECT_EQ(g.TextMatrix(1, mk), mostrado);
        EXPECT_EQ(precio("  21", "UTILIDAD"), QStringLiteral("30"));
        testsupport::op().clear();
        aceptaConF2(w);
        EXPECT_TRUE(testsupport::op().prompts().empty());
        EXPECT_FALSE(w.cargada());
        EXPECT_EQ(precio("  21", "PRECIO3"), QStringLiteral("200"));
        EXPECT_EQ(precio("  21", "UTILIDAD"), QStringLiteral("100"));
        EXPECT_EQ(filasventa::Tocadas(ModGlobal::gDB(), antes).size(), 1);
        EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join(u'\n').toStdString(), "");
    }
}

TEST_P(GrabacionPrecios, DraftWorkWritesOneDraftPerItemKindAndList)
{
    cfg(QStringLiteral("PreciosArticulosPorBorrador"), QStringLiteral("SI"));
    ModGlobal::InicializaCacheCfg();
    FrmPreciosVenta& w = abrePrueba();
    escribe(w, 1, 3, QStringLiteral("200"));
    escribe(w, 2, 3, QStringLiteral("150"));
    aceptaConF2(w);
    EXPECT_FALSE(w.cargada());
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(borradores(), (QStringList{"G|  22|D'ARTE|150", "V|  21|A1|200"})) << w.mSentencias.join(u'\n').toStdString();
    // a draft carries the typed prices only: no mark-up, list price, cost or
    // VAT rate the clerk left as they were
    for (const char* c : {"UTILIDAD", "PRECIO1", "COSTO", "TASAIVA"})
        EXPECT_EQ(borradores(c), (QStringList{"G|  22|D'ARTE|0", "V|  21|A1|0"})) << c;
    EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE USUARIO = 'ADMIN' AND "
                                   "DESDETRIGGER = 0 AND FhOfertaDesde IS NULL AND DESCRIPCIONARTICULO = "
                                   "'ARTICULO DE PRUEBA'"))
                  .toInt(),
              2);
    for (const char* l : {"  21", "  22", "  23", "  24"})
        EXPECT_EQ(precio(l, "PRECIO3"), QStringLiteral("130")) << "the live rows keep their prices: " << l;

    // The same list again: its draft is overwritten.  A row whose only
    // change is its theoretical mark-up gets no draft; the mark-up goes to
    // the list the row carries.
    FrmPreciosVenta& v = abrePrueba();
    escribe(v, 1, 3, QStringLiteral("210"));
    escribe(v, 2, 1, QStringLiteral("55"));
    aceptaConF2(v);
    EXPECT_EQ(borradores(), (QStringList{"G|  22|D'ARTE|150", "V|  21|A1|210"}));
    EXPECT_EQ(precio("  22", "MKTEORICO"), QStringLiteral("55"));
    EXPECT_EQ(precio("  23", "MKTEORICO"), QStringLiteral("42"));
    EXPECT_EQ(precio("  21", "MKTEORICO"), QStringLiteral("40"));

    // The group's lists shown one by one have no offer-quantity columns:
    // a list's draft carries none, and applying it leaves those of its
    // price row as they are.
    ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET CantidadOf2 = 6, PRECIO9 = 5 WHERE IDLISTA = '  23'"));
    FrmPreciosVenta& u = abrePrueba();
    clic(*u.MSFlexGrid6, 2, 0);
    QTest::mouseClick(u.cmdDesagrupar, Qt::LeftButton);
    QApplication::processEvents();
    const int x2 = columna(*u.MSFlexGrid6, 0).indexOf(QStringLiteral("X2")) + 1;
    ASSERT_GT(x2, 0) << columna(*u.MSFlexGrid6, 0).join(u',').toStdString();
    escribe(u, x2, 3, QStringLiteral("160"));
    aceptaConF2(u);
    EXPECT_EQ(borradores("CantidadOf2"), (QStringList{"G|  22|D'ARTE|0", "V|  21|A1|0", "V|  23|X2|0"}));
    EXPECT_EQ(borradores("PRECIO9"), (QStringList{"G|  22|D'ARTE|0", "V|  21|A1|0", "V|  23|X2|0"}));
    EXPECT_EQ(borradores(), (QStringList{"G|  22|D'ARTE|150", "V|  21|A1|210", "V|  23|X2|160"}));
}

// The editor's cells handed to the program's field list: the titles by
// the class names, numbers and dates by kind, the restart flag.  No
// database work: SQLite only.
using CeldasPrecios = GrabacionPrecios;
INSTANTIATE_TEST_SUITE_P(SQLite, CeldasPrecios, ::testing::Values(Engine::SQLite),
                         [](const auto&) { return "SQLite"; });

TEST_P(CeldasPrecios, CellsHandedToTheFieldList)
{
    FrmPreciosVenta& w = abrePrueba();
    FlexGrid& g = *w.MSFlexGrid6;
    g.setRows(4);   // row 3: a spare row without a price row
    QLineEdit* e = w.txtEditV;
    struct {
        int fila;
        const char* titulo;
        const char* texto;
        bool prim;
        const char* lista;   // the pairs after the call, "column=literal;..."
        const char* mensaje;
    } pasos[] = {
        {1, "mk real", "25,5", true, "UTILIDAD=25.5", ""},
        {1, " Minorista ", "120,5", false, "UTILIDAD=25.5;PRECIO3=120.5", ""},
        {1, "Oferta_Hasta", "", false, "UTILIDAD=25.5;PRECIO3=120.5;FhOfertaHasta=Null", ""},
        {1, "ConIVA", "1", false, "UTILIDAD=25.5;PRECIO3=120.5;FhOfertaHasta=Null",
         "No se puede Actualizar el campo ConIVA"},
        {2, "Oferta_Desde", "01/05/2024", true, "FhOfertaDesde='2024-05-01'", ""},
        {2, "MKTEORICO", "abc", false, "FhOfertaDesde='2024-05-01';MKTEORICO=0", ""},
        {2, "Oferta", "1'5", true, "PRECIO5=0", ""},
        {2, "Oferta_Desde", "01/05/2024'; DROP TABLE V_MA_PRECIOS --", true, "", ""},
        {2, "MKTEORICO", "", true, "MKTEORICO=0", ""},
        {3, "MKTEORICO", "10", true, "", ""},
    };
    for (const auto& p : pasos) {
        testsupport::op().clear();
        g.setRow(p.fila);
        Controles::setDataField(e, QString::fromLatin1(p.titulo));
        e->setText(QString::fromUtf8(p.texto));
        w.UpdateaCampo(e, p.prim);
        QStringList pares;
        for (const ModGlobal::CampoValor& cv : ModGlobal::gCamposValores)
            pares << cv.Campo + u'=' + cv.Valor;
        EXPECT_EQ(pares.join(u';'), QString::fromLatin1(p.lista)) << p.titulo << " " << p.texto;
        EXPECT_EQ(testsupport::op().messages().empty() ? QString() : testsupport::op().messages()[0],
                  QString::fromLatin1(p.mensaje))
            << p.titulo;
        if (*p.mensaje)
            EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Aviso al operador"));
    }
}

// Two points of sale, copies of the same rows: one refuses prices, the
// other refuses items.  The live save reaches them as prices; a shared
// supplier's draft goes where the operator agrees.
class PuntosDeVentaPrecios : public GrabacionPrecios {
protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(GrabacionPrecios::SetUp());
        const char* puntos[][2] = {{"0001", "OL_ExceptoPrecios"}, {"0002", "OL_ExceptoArticulos"}};
        for (const auto& p : puntos) {
            QString error;
            const testsupport::BaseCopiada b =
                testsupport::basePlantilla(Engine::SQLite, QStringLiteral("pvpunto") + QLatin1String(p[0]), &error);
            ASSERT_FALSE(b.nombre.isEmpty()) << error.toStdString();
            AdoConnection cn;
            cn.Open(testsupport::cadenaConexion(b));
            preparaDatos([&cn](const QString& sql) { cn.Execute(sql); });
            ejecuta(QStringLiteral("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA, "
                                   "PEND_ARTICULOS, PEND_PRECIOS, PEND_CLIENTES, PEND_PROVEEDORES, PEND_TABLAS, %1) "
                                   "VALUES ('%2', 'PUNTO %2', %3, %4, 0, 0, 0, 0, 0, 0, 0, 1)")
                        .arg(QLatin1String(p[1]), QLatin1String(p[0]), DB_Dll::Comillas(b.servidor),
                             DB_Dll::Comillas(b.nombre)));
            bases.push_back(b);
        }
    }
    void TearDown() override
    {
        GrabacionPrecios::TearDown();
        for (const testsupport::BaseCopiada& b : bases)
            QFile::remove(ConnString::sqliteFileFor(b.nombre));
    }

    // The first column of the first row at point of sale `i`; "" when none.
    QString lee(size_t i, const QString& sql)
    {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(bases[i]));
        AdoRecordset rs;
        cn.Execute(sql, nullptr, &rs);
        return rs.isOpen() && !rs.EOF_() ? Utilidades::ValorCampoTexto(rs.value(0)).trimmed() : QString();
    }

    std::vector<testsupport::BaseCopiada> bases;
};

INSTANTIATE_TEST_SUITE_P(SQLite, PuntosDeVentaPrecios, ::testing::Values(Engine::SQLite),
                         [](const auto&) { return "SQLite"; });

TEST_P(PuntosDeVentaPrecios, PricesReachThePointsOfSaleThatTakePrices)
{
    FrmPreciosVenta& w = abrePrueba();
    escribe(w, 1, 3, QStringLiteral("200"));
    aceptaConF2(w);
    ASSERT_FALSE(w.mError);
    const QString sql = QStringLiteral("SELECT PRECIO3 FROM V_MA_PRECIOS WHERE IDLISTA = '  21'");
    EXPECT_EQ(lee(0, sql), QStringLiteral("130")) << "refuses prices";
    EXPECT_EQ(lee(1, sql), QStringLiteral("200")) << "refuses items, takes prices";
    EXPECT_EQ(lee(1, QStringLiteral("SELECT PRECIO3 FROM V_MA_PRECIOS WHERE IDLISTA = '  22'")),
              QStringLiteral("130"));
}

TEST_P(PuntosDeVentaPrecios, ASharedSuppliersDraftsAreOfferedOneByOne)
{
    cfg(QStringLiteral("PreciosArticulosPorBorrador"), QStringLiteral("SI"));
    ejecuta(QStringLiteral("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('PROV1', 1)"));
    ModGlobal::InicializaCacheCfg();
    FrmPreciosVenta& w = abrePrueba();
    escribe(w, 1, 3, QStringLiteral("200"));
    escribe(w, 2, 3, QStringLiteral("150"));
    testsupport::op().pushAnswer(Msg::Yes);
    testsupport::op().pushAnswer(Msg::No);
    aceptaConF2(w);
    const auto& q = testsupport::op().prompts();
    ASSERT_EQ(q.size(), 2u);
    EXPECT_EQ(q[0].text, QStringLiteral("¿Desea actualizar la Empresa Compartida sobre la lista de precios   21?"));
    EXPECT_EQ(q[1].text, QStringLiteral("¿Desea actualizar la Empresa Compartida sobre la lista de precios   22?"));
    EXPECT_EQ(q[0].title, QStringLiteral("Atención"));
    EXPECT_EQ(borradores(), (QStringList{"G|  22|D'ARTE|150", "V|  21|A1|200"}));
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = '%1'");
    EXPECT_EQ(lee(1, sql.arg(QStringLiteral("V"))), QStringLiteral("1"));
    EXPECT_EQ(lee(1, QStringLiteral("SELECT PRECIO3 FROM V_MA_PRECIOS_BORRADOR")), QStringLiteral("200"));
    EXPECT_EQ(lee(1, sql.arg(QStringLiteral("G"))), QStringLiteral("0")) << "answered No";
    EXPECT_EQ(lee(0, sql.arg(QStringLiteral("V"))), QStringLiteral("0")) << "refuses prices";
}

// A row whose price row cannot be named (its ID cell is no number) ends
// the save with the conversion message on the item code; nothing is
// stored and the window stays.
TEST_P(CeldasPrecios, ARowWithoutAReadableIdEndsTheSaveWithItsMessage)
{
    FrmPreciosVenta& w = abrePrueba();
    escribe(w, 1, 3, QStringLiteral("200"));
    FlexGrid& g = *w.MSFlexGrid6;
    g.setTextMatrix(1, g.Cols() - 1, QStringLiteral("x"));
    testsupport::op().pushAnswer(Msg::Ok);
    aceptaConF2(w);
    EXPECT_TRUE(w.mError);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].title, QStringLiteral("Error en conversion de datos"));
    EXPECT_TRUE(testsupport::op().prompts()[0].text.endsWith(QStringLiteral("En el campo: IdArticulo")));
    EXPECT_EQ(precio("  21", "PRECIO3"), QStringLiteral("130"));
    EXPECT_TRUE(w.isVisible());
}

}  // namespace
