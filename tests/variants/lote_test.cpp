// The save's batch as tables, without a database: which rows are written
// under which code, the statements of both modes, and the grid's part of
// the barcode check.
#include <gtest/gtest.h>

#include <QRegularExpression>

#include "platform/grilla.h"
#include "variants/grabacionvariantes.h"

using namespace FilasVariantes;
using namespace GrabacionVariantes;

namespace {

// A grid of the window's eleven columns with these rows (columns 0 to 10,
// missing ones blank) and the empty row after them.
GrillaMemoria grilla(const std::vector<QStringList>& filas, const Contexto& c)
{
    GrillaMemoria g;
    inicializa(g, c);
    g.setRows(int(filas.size()) + 2);
    for (int f = 0; f < int(filas.size()); ++f)
        for (int col = 0; col < filas[size_t(f)].size(); ++col)
            g.setTextMatrix(f + 1, col, filas[size_t(f)][col]);
    return g;
}

Contexto modoCodigo()
{
    return {QStringLiteral("P"), QString(), false, false};
}

Contexto modoProcedencia(const QString& padre = QStringLiteral("P"))
{
    return {padre, QString(), true, false};
}

// The column list and the values of an INSERT ... SELECT, split at the
// commas outside quotes.
QStringList partes(const QString& lista)
{
    QStringList r;
    QString actual;
    bool comillas = false;
    for (QChar ch : lista) {
        if (ch == u'\'')
            comillas = !comillas;
        if (ch == u',' && !comillas) {
            r << actual.trimmed();
            actual.clear();
        } else {
            actual += ch;
        }
    }
    r << actual.trimmed();
    return r;
}

struct Alta {
    QStringList columnas, valores;
    QString desde;
};

Alta alta(const QString& s)
{
    static const QRegularExpression re(
        QStringLiteral("^INSERT INTO V_TARMENO \\((.*)\\) SELECT (.*) FROM V_TARMENO WHERE idarticulo=(.*)$"));
    const auto m = re.match(s);
    EXPECT_TRUE(m.hasMatch()) << s.toStdString();
    return {partes(m.captured(1)), partes(m.captured(2)), m.captured(3)};
}

QString valor(const Alta& a, const QString& columna)
{
    const qsizetype i = a.columnas.indexOf(columna, 0);
    return i < 0 ? QStringLiteral("<none>") : a.valores.value(i);
}

QString pad(const QString& t, int n)
{
    return t + QString(n - t.size(), u' ');
}

}  // namespace

// Three generated rows of which the second is stored: one UPDATE between
// two INSERTs, in row order; each INSERT copies the parent column by
// column and puts the row's own code, description, barcode, sex, size,
// colour and web flag in their places.
TEST(LoteVariantes, ThreeRowsOneStored)
{
    const Contexto c = modoCodigo();
    GrillaMemoria g = grilla({{"P|H|1|1", "si", "P|H|1|1", "P H S BLANCO", "H", "S", "BLANCO", "779", "", "", "0"},
                              {"P|H|2|1", "NO", "P|H|2|1", "P H M BLANCO", "H", "M", "BLANCO", "", "PR-9", "", "1"},
                              {"P|H|3|1", "", " P|H|3|1 ", "P H L BLANCO", "H", "L", "BLANCO", "", "", "", "0"}},
                             c);
    std::vector<FilaLote> l = filas(g, c);
    ASSERT_EQ(l.size(), 3u) << "the empty last row is not written";
    EXPECT_EQ(l[2].codigo, "P|H|3|1");
    l[1].existe = true;
    const QStringList s = sentencias(g, l, c);
    ASSERT_EQ(s.size(), 3);
    // Not knowing the stored row, the UPDATE sets every column, trimmed.
    EXPECT_EQ(s[1], "UPDATE V_TARMENO SET IDARTICULO='P|H|2|1', DESCRIPCION='P H M BLANCO', CODIGOBARRA=NULL, "
                    "SUSPENDIDO=1, SexoDefault='H', TalleDefault='M', ColorDefault='BLANCO', "
                    "CodigoArtProveedor='PR-9', URL1='0' WHERE IDARTICULO='P|H|2|1'");

    const Alta a = alta(s[0]);
    ASSERT_EQ(a.columnas.size(), 64);
    ASSERT_EQ(a.valores.size(), 64);
    EXPECT_EQ(a.desde, "'P'");
    EXPECT_EQ(valor(a, "idarticulo"), "'P|H|1|1'");
    EXPECT_EQ(valor(a, "DESCRIPCION"), "'P H S BLANCO'");
    EXPECT_EQ(valor(a, "codigobarra"), "'779'") << "a barcode as typed, trimmed";
    EXPECT_EQ(valor(a, "CodigoArtProveedor"), "NULL");
    EXPECT_EQ(valor(a, "sexodefault"), "'H'");
    EXPECT_EQ(valor(a, "talledefault"), "'S'");
    EXPECT_EQ(valor(a, "colordefault"), "'BLANCO'");
    EXPECT_EQ(valor(a, "url1"), "'1'");
    // Everything else is the parent's, column by column, the user and the
    // accounts included; no other barcode, no supplier code, no
    // suspension and no Procedencia.
    for (int i = 4; i < 60; ++i)
        EXPECT_EQ(a.valores[i], a.columnas[i]) << i;
    for (const char* c : {"COSTO", "Usuario", "IDRUBRO", "Presentacion", "pidedescripcionadicional", "precio1"})
        EXPECT_EQ(valor(a, c), c);
    for (const char* c : {"CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3", "CodigoBarra4",
                          "SUSPENDIDO", "procedencia"})
        EXPECT_EQ(valor(a, c), "<none>") << c;
    EXPECT_EQ(valor(alta(s[2]), "url1"), "'0'");
    EXPECT_EQ(valor(alta(s[2]), "idarticulo"), "'P|H|3|1'");

    // Knowing the stored row, the UPDATE sets only what differs from it,
    // and nothing at all for a row as stored.
    FilaLote& guardada = l[1];
    QStringList mostrado;
    for (int col = 0; col < kColumnas; ++col)
        mostrado << g.TextMatrix(2, col);
    mostrado[kColDescripcion] += "  ";   // as it came back, blank-padded
    guardada.mostrado = mostrado;
    EXPECT_EQ(actualizacion(g, guardada, c), "");
    g.setTextMatrix(2, kColProveedor, " PR-10 ");
    g.setTextMatrix(2, kColBarra, "779");
    g.setTextMatrix(2, kColSuspendido, "0");
    EXPECT_EQ(actualizacion(g, guardada, c), "UPDATE V_TARMENO SET CODIGOBARRA='779', SUSPENDIDO=0, SuspendidoC=0, "
                                             "SuspendidoV=0, CodigoArtProveedor='PR-10' WHERE IDARTICULO='P|H|2|1'");
    g.setTextMatrix(2, kColProveedor, "");
    EXPECT_TRUE(actualizacion(g, guardada, c).contains("CodigoArtProveedor=NULL"));
    std::vector<FilaLote> soloEsa = {guardada};
    g.setTextMatrix(2, kColProveedor, "PR-9");
    g.setTextMatrix(2, kColBarra, "");
    g.setTextMatrix(2, kColSuspendido, "1");
    EXPECT_TRUE(sentencias(g, soloEsa, c).isEmpty());
    EXPECT_FALSE(soloEsa.front().escrita);
}

// Procedencia mode: the UPDATE keeps the child's code and names its
// parent; a typed row's code is its own when given (a number in its code
// form), else one per sex, size and colour; a row with nothing typed is
// not written.
TEST(LoteVariantes, ProcedenciaForms)
{
    const Contexto c = modoProcedencia();
    GrillaMemoria g = grilla({{"CAMISA-1", "SI", "CAMISA-1", "CAMISA H S", "H", "S", "ROJO", "", "", "P|H|S", "0"},
                              {"", "", "77", "CAMISA 77", "H", "38", "ROJO", "", "", "P|H|38", ""},
                              {"", "", "", "CAMISA ROJA", "H", "38", "ROJO", "", "", "P|H|38", ""},
                              {"", "", "", "CAMISA AZUL", "H", "38", "AZUL", "", "", "P|H|38", ""},
                              {"", "", "", "", "", "", "", "", "", "P", ""},
                              {"", "", "", "SIN CLAVE", "M", "40", "", "", "", "", ""}},
                             c);
    std::vector<FilaLote> l = filas(g, c);
    ASSERT_EQ(l.size(), 4u);
    EXPECT_EQ(l[0].id, "CAMISA-1");
    EXPECT_EQ(l[1].codigo, pad("", 23) + "77");
    EXPECT_EQ(l[2].codigo, "P|H|38|ROJO");
    EXPECT_EQ(l[3].codigo, "P|H|38|AZUL");
    EXPECT_EQ(l[3].id, "P|H|38|AZUL");
    EXPECT_FALSE(repetida(l));
    l[0].existe = true;
    const QStringList s = sentencias(g, l, c);
    EXPECT_EQ(s[0], "UPDATE V_TARMENO SET DESCRIPCION='CAMISA H S', CODIGOBARRA=NULL, SUSPENDIDO=0, "
                    "SuspendidoC=0, SuspendidoV=0, SexoDefault='H', TalleDefault='S', ColorDefault='ROJO', CodigoArtProveedor=NULL, URL1='1', "
                    "Procedencia='P' WHERE IDARTICULO='CAMISA-1'");
    const Alta a = alta(s[1]);
    ASSERT_EQ(a.columnas.size(), 65);
    ASSERT_EQ(a.valores.size(), 65);
    EXPECT_EQ(valor(a, "idarticulo"), "'" + pad("", 23) + "77'");
    EXPECT_EQ(valor(a, "procedencia"), "'P'");
    EXPECT_EQ(valor(a, "Presentacion"), "Presentacion");
    EXPECT_EQ(a.columnas.indexOf("procedencia"), a.columnas.indexOf("url1") - 1);
    EXPECT_EQ(valor(alta(s[3]), "idarticulo"), "'P|H|38|AZUL'");

    // A numeric parent is named in its code form.
    const Contexto n = modoProcedencia(" 5");
    GrillaMemoria h = grilla({{"", "", "X1", "X", "H", "", "", "", "", "5|H", ""}}, n);
    std::vector<FilaLote> m = filas(h, n);
    ASSERT_EQ(m.size(), 1u);
    const Alta b = alta(sentencias(h, m, n).front());
    EXPECT_EQ(b.desde, "'" + pad("", 24) + "5'");
    EXPECT_EQ(valor(b, "procedencia"), b.desde);
}

// Row values into literals: the web flag, the suspension, the
// description's width and texts with apostrophes.
TEST(LoteVariantes, RowValues)
{
    const Contexto c = modoCodigo();
    const QString largo = QString(110, u'A') + QStringLiteral("BBBBBBBBBB");
    struct Caso {
        QString web, suspendido, descripcion, proveedor;
        QString url1, susp, descUpdate, descInsert, provUpdate;
    } casos[] = {
        {"si", "1", largo, "", "'1'", "1", "'" + largo.left(100) + "'", "'" + largo.left(100) + "'", "NULL"},
        {"NO", "", QString(30, u'C') + "  ", "", "'0'", "0", "'" + QString(30, u'C') + "'",
         "'" + QString(30, u'C') + "'", "NULL"},
        {"", "0", "D'ANGELO", " O'HARA ", "'0'", "0", "'D''ANGELO'", "'D''ANGELO'", "'O''HARA'"},
        {"verdadero", "1 (baja)", "X", "", "'1'", "1", "'X'", "'X'", "NULL"},
        {"S", "2", "X", "", "'1'", "1", "'X'", "'X'", "NULL"},   // a bit is 0 or 1
    };
    for (const Caso& k : casos) {
        GrillaMemoria g = grilla({{"P|H|1|1", k.web, "P|H|1|1", k.descripcion, "H", "S", "D'ORO", "", k.proveedor,
                                   "", k.suspendido}},
                                 c);
        std::vector<FilaLote> l = filas(g, c);
        ASSERT_EQ(l.size(), 1u);
        const Alta a = alta(alta(g, l.front(), c));
        EXPECT_EQ(valor(a, "url1"), k.url1) << k.web.toStdString();
        EXPECT_EQ(valor(a, "DESCRIPCION"), k.descInsert);
        EXPECT_EQ(valor(a, "colordefault"), "'D''ORO'");
        EXPECT_EQ(valor(a, "CodigoArtProveedor"), k.provUpdate);
        l.front().existe = true;
        const QString u = actualizacion(g, l.front(), c);
        EXPECT_TRUE(u.contains(", URL1=" + k.url1 + " WHERE")) << u.toStdString();
        EXPECT_TRUE(u.contains(", SUSPENDIDO=" + k.susp)) << u.toStdString();
        EXPECT_TRUE(u.contains("DESCRIPCION=" + k.descUpdate + ",")) << u.toStdString();
        EXPECT_TRUE(u.contains("CodigoArtProveedor=" + k.provUpdate + ",")) << u.toStdString();
    }
}

// Rows that come to one code: the later one is reported.
TEST(LoteVariantes, RowsThatComeToOneCode)
{
    const Contexto c = modoCodigo();
    GrillaMemoria g = grilla({{"P|H|1|1", "", "P|H|1|1", "A"}, {"", "", "P|H|2|1", "B"}, {"", "", " p|h|1|1 ", "C"}}, c);
    const std::vector<FilaLote> l = filas(g, c);
    const FilaLote* r = repetida(l);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fila, 3);

    // Two typed colours of one sex and size are two codes; the same colour
    // twice is one.
    const Contexto p = modoProcedencia();
    GrillaMemoria h = grilla({{"", "", "", "A", "H", "38", "ROJO", "", "", "P|H|38"},
                              {"", "", "", "B", "H", "38", "AZUL", "", "", "P|H|38"},
                              {"", "", "", "C", "H", "38", "rojo", "", "", "P|H|38"}},
                             p);
    const std::vector<FilaLote> m = filas(h, p);
    r = repetida(m);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->fila, 3);
}

// The grid's part of the barcode check: the row's barcode taken as the
// one typed, rows compared trimmed and without regard to case, the first
// row of a pair reported; a blank barcode is never refused.
TEST(LoteVariantes, BarcodesSharedByTwoRows)
{
    const Contexto c = modoCodigo();
    GrillaMemoria g = grilla({{"P|1", "", "P|1", "UNO", "", "", "", ""},
                              {"P|2", "", "P|2", "DOS", "", "", "", " 779a "},
                              {"", "", "P|3", "TRES", "", "", "", ""},
                              {"P|4", "", "P|4", "CUATRO", "", "", "", "779A"}},
                             c);
    struct Caso {
        int fila;
        QString barra;
        QString reportado;   // "" when the barcode passes
    } casos[] = {
        {1, "", ""},             // blank: passes at once
        {1, "123", "P|2"},       // the grid already holds a pair
        {4, "555", ""},          // the pair undone by the row's new barcode
        {4, "", ""},
        {3, "779A", "P|2"},      // typed into a row: the first row that has it
        {2, "779a", "P|2"},      // a row's own barcode: the first of its pair
        {4, " 779A", "P|2"},     // a row's own barcode again
        {1, "779A", "P|2"},
    };
    for (const Caso& k : casos) {
        const auto r = barraEnGrilla(g, k.fila, k.barra);
        EXPECT_EQ(r ? r->codigo : QString(), k.reportado) << k.fila << " " << k.barra.toStdString();
        if (r && r->codigo == "P|2")
            EXPECT_EQ(r->descripcion, "DOS");
    }
    EXPECT_EQ(codigoPropio(g, 2), "P|2");
    EXPECT_EQ(codigoPropio(g, 3), "P|3") << "a row without a stored code is its own code";
    EXPECT_EQ(mensajeBarra({"P|2", "DOS"}, " 779A "),
              "Ya se informo el codigo de barras ingresado.\r\nArticulo : P|2 - DOS\r\nCodigo de Barra : 779A");
}
