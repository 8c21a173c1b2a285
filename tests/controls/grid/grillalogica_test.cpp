#include <gtest/gtest.h>

#include <QLocale>

#include "controls/grid/grillalogica.h"
#include "controls/grid/sentenciagrilla.h"
#include "core/modglobal_fmt.h"
#include "platform/currency.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"

using namespace GrillaLogica;

TEST(GrillaOrden, SortClauses)
{
    const QString sinOrden = "SELECT * FROM T";
    const QString conOrden = "SELECT * FROM T Order by Codigo";
    struct C {
        QString antes;
        QString sql;
        int sentido;
        int order;
        QString clave;
        QString despues;
    };
    const C cases[] = {
        {" Order by [A] Asc ", sinOrden, 0, 1, "[B]", ""},                       // natural, no order of its own
        {"", conOrden, 0, 1, "[B]", " Order by Codigo"},                          // natural: the statement's tail
        {" Order by [A] Asc ", sinOrden, 3, 1, "[B]", " Order by [A] Asc "},       // keep
        {" Order by [A] Asc ", sinOrden, 2, 1, "[B]", " Order by [B] Desc "},      // single: replaced
        {"", sinOrden, 1, 2, "[A]", " Order by [A] Asc "},                         // several, first key
        {" Order by [A] Asc ", sinOrden, 2, 2, "[B]", " Order by [A] Asc , [B] Desc "},
        // the first key again: it leaves its place and comes last with its new direction
        {" Order by [A] Asc , [B] Desc ", sinOrden, 2, 2, "[A]", " Order by  [B] Desc , [A] Desc "},
        {" Order by [A] Asc , [B] Desc ", sinOrden, 1, 2, "[B]", " Order by [A] Asc , [B] Asc "},
        {" Order by [A] Asc ", sinOrden, 2, 2, "[A]", " Order by [A] Desc "},
    };
    for (const C& c : cases)
        EXPECT_EQ(ArmarOrden(c.antes, c.sql, c.sentido, c.order, c.clave).toStdString(), c.despues.toStdString())
            << c.antes.toStdString() << " / " << c.clave.toStdString();
}

TEST(GrillaBusqueda, ConditionsAreQuotedEscapedAndDated)
{
    SentenciaGrilla s;
    s.sql = "SELECT Codigo, Precio1 AS [Clase 1], Alta FROM V ";
    s.Equias();
    s.mColumnasFecha = "|2|";
    const QStringList titulos{"Codigo", "Clase 1", "Alta"};

    // a quote and the operator's wildcards stay text
    Busqueda b = CondicionBusqueda("D'Angelo_50%", "Codigo", 1, titulos, s);
    EXPECT_EQ(b.condicion.toStdString(), " CONVERT(NVARCHAR,[Codigo]) LIKE '%D''Angelo!_50!%%' ESCAPE '!'");
    // an alias searches its expression
    b = CondicionBusqueda("12", "Clase 1", 2, titulos, s);
    EXPECT_TRUE(b.condicion.contains("CONVERT(NVARCHAR,[Precio1])")) << b.condicion.toStdString();
    // a regional date: the whole day as ISO literals
    b = CondicionBusqueda("05/03/2024", "Alta", 3, titulos, s);
    EXPECT_EQ(b.condicion.toStdString(),
              " ([Alta] >= '2024-03-05T00:00:00' AND [Alta] < '2024-03-06T00:00:00')");
    // no date on a date column: refused, nothing to add
    b = CondicionBusqueda("abc", "Alta", 3, titulos, s);
    EXPECT_TRUE(b.fechaInvalida);
    EXPECT_TRUE(b.condicion.isEmpty());
    // every column: the date column is left out of a text search
    b = CondicionBusqueda("ab", "Todos", 0, titulos, s);
    EXPECT_FALSE(b.fechaInvalida);
    EXPECT_EQ(b.condicion.count("LIKE"), 2);
    EXPECT_FALSE(b.condicion.contains("[Alta]"));
    EXPECT_TRUE(CondicionBusqueda("  ", "Codigo", 1, titulos, s).condicion.isEmpty());
}

TEST(GrillaBusqueda, PageSizeBounds)
{
    struct C {
        const char* texto;
        int tamano;
        bool mensaje;
    };
    for (const C c : {C{"0", 1, true}, C{"", 1, true}, C{"3000", 2000, true}, C{"2000", 2000, false},
                      C{"50", 50, false}}) {
        QString m;
        EXPECT_EQ(TamanoPagina(c.texto, &m), c.tamano) << c.texto;
        EXPECT_EQ(!m.isEmpty(), c.mensaje) << c.texto;
    }
    QString m;
    TamanoPagina("0", &m);
    EXPECT_EQ(m, "El tamaño de la página en registos no puede ser menor a 1 por página.");
    TamanoPagina("3000", &m);
    EXPECT_EQ(m, "El tamaño de la página en registros no puede superar los 2000 por página.");
}

namespace {
// Headings and rows as a loaded page has them: column 0 empty.
void carga(FlexGridModel& m, const QStringList& cab, const std::vector<QStringList>& filas)
{
    std::vector<QStringList> t;
    t.push_back(QStringList{""} + cab);
    for (const QStringList& f : filas)
        t.push_back(QStringList{""} + f);
    m.reemplazar(std::move(t), int(cab.size()) + 1);
}
}  // namespace

TEST(GrillaTotales, OrdinalsColoursAndTotals)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    FlexGridModel m;
    carga(m, {"Codigo", "Importe", "Saldo"},
          {{"A", "10,5", "1"}, {"B", "", "2"}, {"C", "abc", "3"}, {"D", "1000", "4"}, {"E", "0,25", "5"}});
    Totales t;
    t.paginaActual = 3;
    t.pageSize = 20;
    t.colorIntercalado = true;
    t.colorFilaPar = 0x123456;
    t.camposTotalizar = "Importe,Saldo,NoExiste";
    AsignarOrdinal(m, t);
    EXPECT_EQ(m.texto(1, 0), "41");
    EXPECT_EQ(m.texto(5, 0), "45");
    EXPECT_EQ(m.estilo(1, 1).backColor, -1);
    EXPECT_EQ(m.estilo(2, 1).backColor, 0x123456);
    EXPECT_EQ(m.estilo(4, 3).backColor, 0x123456);
    // the totalled cells, right-aligned in 15; a text that is no number is 0
    EXPECT_EQ(m.texto(1, 2), "          10,50");
    EXPECT_EQ(m.texto(3, 2).trimmed(), "0,00");
    EXPECT_EQ(m.texto(4, 2).trimmed(), "1.000,00");
    ASSERT_EQ(m.rowCount(), 7);
    EXPECT_EQ(m.texto(6, 2).trimmed(), "1.010,75");
    EXPECT_EQ(m.texto(6, 3).trimmed(), "15,00");
    EXPECT_EQ(m.estilo(6, 2).backColor, 0xFFFF);
    EXPECT_TRUE(m.texto(6, 0).isEmpty());   // a name that heads no column is left out

    // a blank after the comma: only the first name totals
    FlexGridModel m2;
    carga(m2, {"Codigo", "Importe", "Saldo"}, {{"A", "1", "2"}});
    Totales t2;
    t2.camposTotalizar = "Importe, Saldo";
    AsignarOrdinal(m2, t2);
    EXPECT_EQ(m2.texto(2, 2).trimmed(), "1,00");
    EXPECT_TRUE(m2.texto(2, 3).isEmpty());
}

TEST(GrillaTotales, FinalTotalDefaults)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    FlexGridModel m;
    carga(m, {"Codigo", "Cliente", "Importe"}, {{"A", "x", "10"}, {"B", "y", "32,5"}});
    Totales t;
    t.totalFinal = true;
    AsignarOrdinal(m, t);
    ASSERT_EQ(m.rowCount(), 4);
    // the last row's Importe goes under column 2's heading, "Saldo" beside it
    EXPECT_EQ(Utilidades::TextoACur(m.texto(3, 2)), Currency::fromString("32.5"));
    EXPECT_EQ(m.texto(3, 1), "Saldo");
    EXPECT_EQ(m.estilo(3, 2).backColor, 0xFFFF00);
    EXPECT_EQ(m.estilo(3, 1).backColor, 0xFFFF00);
    EXPECT_EQ(t.operacion, "+");
    EXPECT_EQ(t.columnaTotalF, "Cliente");
    EXPECT_EQ(IndexColGrid(" importe ", m), 3);
    EXPECT_EQ(IndexColGrid("nada", m), m.columnCount());

    // two totalled columns combined with "-"; a target nobody heads adds nothing
    FlexGridModel m2;
    carga(m2, {"Debe", "Haber"}, {{"100", "30"}});
    Totales t2;
    t2.totalFinal = true;
    t2.camposSum = "Debe,Haber";
    t2.operacion = "-";
    t2.columnaTotalF = "Debe";
    AsignarOrdinal(m2, t2);
    EXPECT_EQ(Utilidades::TextoACur(m2.texto(2, 1)), Currency::fromString("70"));
    EXPECT_EQ(m2.texto(2, 2), "Saldo");
    FlexGridModel m3;
    carga(m3, {"Debe"}, {{"100"}});
    Totales t3;
    t3.totalFinal = true;
    t3.columnaTotalF = "Nadie";
    AsignarOrdinal(m3, t3);
    EXPECT_EQ(m3.rowCount(), 2);
}

TEST(GrillaColumnas, SavedChoiceForm)
{
    EXPECT_EQ(FormularioGuardado("V_TARMENO2", "@Usuario=ADMIN;@Password=s3creto;@Base=DEMO").toStdString(),
              "V_TARMENO2@Usuario=ADMIN;@Base=DEMO");
    EXPECT_EQ(FormularioGuardado("V_TARMENO2", "@Base=DEMO;@password = x").toStdString(), "V_TARMENO2@Base=DEMO;");
    const QString sel = "[Codigo], [Descripcion], CONVERT(NVARCHAR,[Fecha],103) AS [Fecha], [Precio Lista], ID";
    const QString v = ValorGuardado(sel);
    EXPECT_EQ(v.toStdString(), "[Codigo]|[Descripcion]|CONVERT(NVARCHAR|[Fecha]|103)AS[Fecha]|[Precio Lista]|ID");
    EXPECT_EQ(CamposDeValor(v).toStdString(),
              "[Codigo],[Descripcion],CONVERT(NVARCHAR,[Fecha],103)AS[Fecha],[Precio Lista],ID");
}

TEST(GrillaColumnas, ChooserList)
{
    auto titulos = [](const SeleccionColumnas& s) {
        QStringList out;
        for (const auto& e : s.lista)
            out << (e.marcada ? "+" : "-") + e.titulo;
        return out;
    };
    // first opening: every column but the key, unticked, in order
    SeleccionColumnas s;
    s.gCampos = "[a]|[b]|[c]|ID|";
    s.Cargar();
    EXPECT_EQ(titulos(s), (QStringList{"-a", "-b", "-c"}));
    EXPECT_EQ(s.mCampoClave, "ID");

    // b, a, c with b and a ticked
    EXPECT_EQ(s.Sube(1), 0);
    s.lista[0].marcada = true;
    s.lista[1].marcada = true;
    s.Aplicar();
    EXPECT_EQ(s.gCamposSel, "[b], [a], [ID]");
    EXPECT_EQ(s.gOrdinalSel, "1|2|");
    EXPECT_EQ(s.gCamposOrden, "[b], [a], [c], [ID]");

    // the next opening: the chosen ones first and ticked
    SeleccionColumnas s2;
    s2.gCampos = "[a]|[b]|[c]|ID|";
    s2.gCamposSel = "[b], [a], ID";
    s2.gOrdinalSel = "1|2|";
    s2.Cargar();
    EXPECT_EQ(titulos(s2), (QStringList{"+b", "+a", "-c"}));
    EXPECT_EQ(s2.mCampoClave, "ID");
    // a moved entry keeps its tick; the ends do not move
    EXPECT_EQ(s2.Baja(0), 1);
    EXPECT_EQ(titulos(s2), (QStringList{"+a", "+b", "-c"}));
    EXPECT_EQ(s2.Baja(1), 2);
    EXPECT_EQ(s2.Sube(2), 1);
    EXPECT_EQ(titulos(s2), (QStringList{"+a", "+b", "-c"}));
    EXPECT_EQ(s2.Baja(2), 2);
    EXPECT_EQ(s2.Sube(0), 0);
    s2.Todos();
    EXPECT_EQ(s2.gOrdinalSel, "1|2|3|");

    // nothing ticked: empty choice, every column in the order
    SeleccionColumnas s3;
    s3.gCampos = "[a]|[b]|ID|";
    s3.Cargar();
    s3.Aplicar();
    EXPECT_TRUE(s3.gCamposSel.isEmpty());
    EXPECT_TRUE(s3.gOrdinalSel.isEmpty());
    EXPECT_EQ(s3.gCamposOrden, "[a], [b], [ID]");
    // a choice without positions still lists every column
    SeleccionColumnas s4;
    s4.gCampos = "[a]|[b]|ID|";
    s4.gCamposSel = "[a], [b], ID";
    s4.Cargar();
    EXPECT_EQ(titulos(s4), (QStringList{"-a", "-b"}));
}

// A saved select list back as the chooser's choice: the shown names in
// order, a date column by its alias, the key last; nothing when a name is
// not among the statement's columns or only the key is left.
TEST(GrillaColumnas, SavedListBackAsTheChoice)
{
    const QString lista = "[Codigo], [Rubro],[Alta], [Precio Lista], ID";
    const struct {
        const char* guardado;
        const char* elegidas;
        int cuantas;
    } casos[] = {
        {"[Rubro],CONVERT(NVARCHAR,[Alta],103)AS[Alta],[Codigo],ID", "[Rubro], [Alta], [Codigo], ID", 3},
        {"[Precio Lista],ID", "[Precio Lista], ID", 1},
        {"[rubro],ID", "[rubro], ID", 1},
        {"[Rubro],[Perdida],ID", "", 0},
        {"ID", "", 0},
        {"", "", 0},
    };
    for (const auto& c : casos) {
        int n = -1;
        EXPECT_EQ(GrillaLogica::ElegidasDeGuardado(c.guardado, lista, "ID", &n), c.elegidas) << c.guardado;
        EXPECT_EQ(n, c.cuantas) << c.guardado;
    }
}

TEST(GrillaLogica, AmountsWrittenAsTheGeneralForm)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const QString coma = QLocale().decimalPoint();
    const QVariant valores[] = {
        0.29, 123.45, 123.4, 123.0, -0.5, -1234.05, 0.0, -0.0, 9999999999999.99, 1e15, 1.000000001,
        0.285, 1e-7, 2.5e20, 100.1, 0.07, QVariant(qlonglong(42)), QVariant(QStringLiteral("  A1")), QVariant(),
        QVariant(QString()), QVariant(QMetaType::fromType<QString>()), QVariant(QStringLiteral("ñandú 1,5")),
    };
    for (const QVariant& v : valores)
        EXPECT_EQ(GrillaLogica::TextoValor(v, coma), Utilidades::ValorCampoTexto(v)) << v.toDouble();
}

// A page's texts: the money column as FmtMonedaCur, the others as
// TextoValor, also where a value repeats the row above's and where it changes
// type or sign in between.
TEST(GrillaLogica, PageTextsAreTheCellTexts)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const QString coma = QLocale().decimalPoint();
    const QVariant importes[] = {21.0, 21.0, 0.0, -0.0, QVariant(), 21.0, 1234567.125, 1234567.125, -0.004, 0.0};
    const QVariant otros[] = {QVariant(0), QVariant(0), QVariant(qlonglong(0)), QVariant(false), QVariant(true),
                              QVariant(1), QVariant(1), QVariant(QStringLiteral("1")), QVariant(), QVariant(0.5)};
    GrillaLogica::TextosPagina texto({1, 0});
    for (size_t f = 0; f < std::size(importes); ++f) {
        const QString esperado = importes[f].isNull()
                                     ? GrillaLogica::TextoValor(importes[f], coma)
                                     : ModGlobal::FmtMonedaCur(Currency::fromVariant(importes[f]).raw());
        EXPECT_EQ(texto(0, importes[f]), esperado) << "row " << f;
        EXPECT_EQ(texto(1, otros[f]), GrillaLogica::TextoValor(otros[f], coma)) << "row " << f;
    }
}
