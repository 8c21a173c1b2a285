/*
 * Checks how a look-up on items with stock becomes one SELECT, and how the masks file supplies its
 * columns. The first tests take the statement apart, covering columns, warehouse filter and LIKE
 * pattern, and then compare complete statements built from those pieces. The later ones write
 * small masks files into scratch folders and read them back through ModGlobal, where the order of
 * the records decides which mask is used. The stock setting is a global, so the test that changes
 * it also puts it back.
 */
#include "lookup/consultastock.h"

#include <gtest/gtest.h>

#include "imprime.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "core/modglobal.h"
#include "lookup/consultalista.h"
#include "lookup/mascaras.h"
#include "testsupport.h"

namespace {

// Builds a mask whose title is simply its table name; the tests that use it look at table and
// fields.
MascaraConsulta mascara(const char* tabla, const char* campos, const char* filtro = "")
{
    MascaraConsulta m;
    m.Titulo = QString::fromLatin1(tabla);
    m.Tabla = QString::fromLatin1(tabla);
    m.Campos = QString::fromLatin1(campos);
    m.Filtro = QString::fromLatin1(filtro);
    return m;
}

// Records are appended in the order given, and LeeCamposMascara depends on that order, so the list
// passed here is part of each case.
QString archivo(const QString& carpeta, std::initializer_list<MascaraConsulta> ms)
{
    const QString ruta = testsupport::scratchDir(carpeta) + QStringLiteral("/consultas.vlx");
    for (const auto& m : ms)
        Mascaras::agrega(ruta, m);
    return ruta;
}

TEST(ConsultaStock, ColumnasFiltrosYPatrones)
{
    // Both item table names become the alias A, and the bare names Deposito and Stock become
    // expressions on the stock alias S. Empty entries are dropped, while columns of other tables
    // and expressions with parentheses pass through unchanged.
    EXPECT_EQ(ModGlobal::ArmaColumnasStock("STK_TARMENO.DESCRIPCION,Deposito, stock ,PuntoPedido,RutaImagen,"
                                           "V_MA_PRECIOS.PRECIO1,*,,v_tarmeno.IDARTICULO,ISNULL(X) AS Y"),
              "A.DESCRIPCION,S.IdDeposito AS Deposito,ISNULL(CAST(S.CantidadUD AS decimal(15,2)),0) AS Stock,"
              "A.PuntoPedido AS PuntoPedido,A.RutaImagen,V_MA_PRECIOS.PRECIO1,A.*,A.IDARTICULO,ISNULL(X) AS Y");

    // donde and deposito are the two parts one filter is split into: what stays for the WHERE, and
    // what goes to the stock join.
    struct Caso {
        const char* filtro;
        const char* donde;
        const char* deposito;
    } casos[] = {
        {"(Deposito = 3) AND SUSPENDIDO = 0", "SUSPENDIDO = 0", " AND (S.IdDeposito = 3)"},
        {"SUSPENDIDO = 0 AND (DEPOSITO = 3)", "SUSPENDIDO = 0", " AND (S.IdDeposito = 3)"},
        {"V_TARMENO.SUSPENDIDO = 0 and stk_tarmeno.IDRUBRO = '1'", "A.SUSPENDIDO = 0 and A.IDRUBRO = '1'", ""},
        // Inner parentheses: cut at the one that closes the condition.
        {"(Deposito IN (1,2)) AND SUSPENDIDO = 0", "SUSPENDIDO = 0", " AND (S.IdDeposito IN (1,2))"},
        {"(Deposito = 3", "(Deposito = 3", ""},
        {"", "", ""},
    };
    // Both functions must agree on the cut, or a condition would be lost or applied twice.
    // "(Deposito = 3) AND SUSPENDIDO = 0" leaves "SUSPENDIDO = 0" on one side and " AND
    // (S.IdDeposito = 3)" on the other, with the joining AND gone. Without a closing parenthesis
    // nothing is split and the filter stays whole.
    for (const Caso& c : casos) {
        EXPECT_EQ(ModGlobal::QuitaFiltroDeposito(c.filtro), c.donde) << c.filtro;
        EXPECT_EQ(ModGlobal::FiltroDepositoStock(c.filtro), c.deposito) << c.filtro;
    }

    // The flag decides whether the text may match anywhere: outer blanks are trimmed and inner
    // ones become %. Without it the pattern is a prefix and its blanks stay.
    EXPECT_EQ(ModGlobal::PatronLike(" tornillo 8 ", true), "%tornillo%8%");
    EXPECT_EQ(ModGlobal::PatronLike("tornillo 8", false), "tornillo 8%");
    // A closing bracket needs no escaping once the opening one is wrapped, so "[x]" becomes
    // "[[]x]".
    EXPECT_EQ(ModGlobal::PatronLike("D'Angelo 10%_[x]", false), "D''Angelo 10[%][_][[]x]%");
    EXPECT_EQ(ModGlobal::DuplicaApostrofes("a'b''"), "a''b''''");
    EXPECT_EQ(ModGlobal::OpcionesVistaIndexada().right(1), " ");

    // The table name is trimmed and compared without regard to case, but a field such as descrubro
    // rules the stock statement out even for the right table.
    EXPECT_TRUE(ModGlobal::UsaConsultaStock(" stk_tarmeno ", "STK_TARMENO.DESCRIPCION,Deposito"));
    EXPECT_FALSE(ModGlobal::UsaConsultaStock("STK_TARMENO", "STK_TARMENO.DESCRIPCION,STK_TARMENO.descrubro"));
    EXPECT_FALSE(ModGlobal::UsaConsultaStock("V_TARMENO", "DESCRIPCION"));
}

TEST(ConsultaStock, SentenciaCompleta)
{
    // The warehouse condition lands in the ON clause, not in the WHERE. In a LEFT JOIN that keeps
    // items with no stock row in warehouse 3, which a WHERE condition on S would drop.
    EXPECT_EQ(ModGlobal::ArmaConsultaStock(50, "STK_TARMENO.DESCRIPCION,Deposito", "", "STK_TARMENO.DESCRIPCION",
                                           " o'ne two ", "(Deposito = 3) AND V_TARMENO.SUSPENDIDO = 0", true),
              "SELECT TOP 50 A.DESCRIPCION,S.IdDeposito AS Deposito FROM V_TARMENO A WITH(NOLOCK)  LEFT JOIN "
              "Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo AND (S.IdDeposito = 3) WHERE "
              "A.DESCRIPCION LIKE '%o''ne%two%' AND A.SUSPENDIDO = 0");
    // The caller's own join goes in before the stock join, with STK_TARMENO rewritten to A there
    // too, because the statement only knows the table under that alias. A filter of blanks adds no
    // AND.
    EXPECT_EQ(ModGlobal::ArmaConsultaStock(10, "DESCRIPCION", " LEFT OUTER JOIN V_MA_Precios ON STK_TARMENO.IdArticulo = "
                                                              "V_MA_Precios.IdArticulo ",
                                           "DESCRIPCION", "tor", "  ", false),
              "SELECT TOP 10 A.DESCRIPCION FROM V_TARMENO A WITH(NOLOCK)  LEFT OUTER JOIN V_MA_Precios ON "
              "A.IdArticulo = V_MA_Precios.IdArticulo  LEFT JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = "
              "S.IDArticulo WHERE A.DESCRIPCION LIKE 'tor%'");
}

// The first record that fits wins. With the V_TARMENO mask first, a request for STK_TARMENO
// borrows it, puts the requested name before each field and adds Deposito, plus Stock and
// PuntoPedido when stock is shown. With its own mask first, the fields are taken as they are and
// nothing is added.
TEST(ConsultaStock, LeeCamposMascara)
{
    const QString tarPrimero = archivo("mascaras1", {mascara("V_TARMENO", "|DESCRIPCION|IDARTICULO|"),
                                                    mascara("STK_TARMENO", "|DESCRIPCION|"),
                                                    mascara("VT_CLIENTES", "|RAZON_SOCIAL|CODIGO|")});
    const QString stkPrimero = archivo("mascaras2", {mascara("STK_TARMENO", "|DESCRIPCION|PRECIO1|"),
                                                    mascara("V_TARMENO", "|DESCRIPCION|IDARTICULO|")});
    struct Caso {
        const QString* ruta;
        const char* tabla;
        bool stock;
        const char* campos;
        const char* busqueda;
    } casos[] = {
        {&tarPrimero, "STK_TARMENO", true, "STK_TARMENO.DESCRIPCION,STK_TARMENO.IDARTICULO,Deposito,Stock,PuntoPedido",
         "STK_TARMENO.DESCRIPCION"},
        {&tarPrimero, "stk_tarmeno", false, "STK_TARMENO.DESCRIPCION,STK_TARMENO.IDARTICULO,Deposito",
         "STK_TARMENO.DESCRIPCION"},
        {&stkPrimero, "STK_TARMENO", true, "STK_TARMENO.DESCRIPCION,STK_TARMENO.PRECIO1", "STK_TARMENO.DESCRIPCION"},
        {&tarPrimero, " V_Tarmeno ", true, "V_TARMENO.DESCRIPCION,V_TARMENO.IDARTICULO", "V_TARMENO.DESCRIPCION"},
        {&tarPrimero, "VT_CLIENTES", false, "RAZON_SOCIAL,CODIGO", "RAZON_SOCIAL"},
        {&tarPrimero, "MA_CUENTAS", false, "*", ""},
        {&stkPrimero, "VT_CLIENTES", false, "*", ""},
    };
    for (const Caso& c : casos) {
        ModGlobal::gMostrarStockEnConsultas = c.stock;
        // Starting from "x" shows that the search field is overwritten even when no mask is found
        // and the result is empty.
        QString campos, busqueda = "x";
        ModGlobal::LeeCamposMascara(*c.ruta, c.tabla, campos, busqueda);
        EXPECT_EQ(campos, c.campos) << c.tabla;
        EXPECT_EQ(busqueda, c.busqueda) << c.tabla;
    }
    ModGlobal::gMostrarStockEnConsultas = false;

    // A missing file; a table field padded with bytes 0 and 255; a single column.
    QString campos, busqueda;
    ModGlobal::LeeCamposMascara(testsupport::scratchDir("nada") + "/consultas.vlx", "V_TARMENO", campos, busqueda);
    EXPECT_EQ(campos, "*");
    EXPECT_EQ(busqueda, "");
    const QString ruta = testsupport::scratchDir("mascaras3") + "/consultas.vlx";
    QByteArray r = mascara("MA_CUENTAS", "|DESCRIPCION|").aRegistro();
    // The table field starts at byte 100 and "MA_CUENTAS" fills ten bytes, so these two are the
    // first bytes of its padding. The name must still match with them there.
    r[100 + 10] = '\0';
    r[100 + 11] = char(0xFF);
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(r);
    f.close();
    ModGlobal::LeeCamposMascara(ruta, "ma_cuentas", campos, busqueda);
    EXPECT_EQ(campos, "DESCRIPCION");
    EXPECT_EQ(busqueda, "DESCRIPCION");
}

// Each known name appends a record, even when the same one was added before, and OTRA appends
// none: the starting mask, two for V_MV_TROPA and one for the stock table make 4.
TEST(ConsultaStock, CreaMascarasTropaAgregaRegistroYAnchos)
{
    const QString ruta = archivo("tropa", {mascara("V_TARMENO", "|DESCRIPCION|IDARTICULO|")});
    ModGlobal::CreaMascarasTropa(ruta, "V_MV_TROPA");
    ModGlobal::CreaMascarasTropa(ruta, "V_MV_TROPA");
    ModGlobal::CreaMascarasTropa(ruta, "v_mv_tropa_stock");
    ModGlobal::CreaMascarasTropa(ruta, "OTRA");
    const auto ms = Mascaras::lee(ruta);
    ASSERT_EQ(ms.size(), 4u);
    EXPECT_EQ(ms[1].Titulo.trimmed(), "TROPA");
    EXPECT_EQ(ms[1].Tabla.trimmed(), "V_MV_TROPA");
    EXPECT_EQ(ms[1].Campos.trimmed(), "|FechaDte|Dte|IdTropa|Patente|Chofer|NroGuia|CuitVendedor|");
    EXPECT_EQ(ms[1].Filtro.trimmed(), "");
    EXPECT_EQ(ms[3].Titulo.trimmed(), "TROPA_STOCK");
    EXPECT_EQ(ms[3].Tabla.trimmed(), "v_mv_tropa_stock");
    QFile f(ruta);
    // Records have a fixed length with nothing between them, so the file size is an exact multiple
    // of kLargo.
    EXPECT_EQ(QFileInfo(ruta).size(), 4 * MascaraConsulta::kLargo);

    // The stock call also stores column widths, in the separate widths file. The name is compared
    // without regard to case because the call above passed it in lower case.
    QString anchos;
    for (const auto& l : ConsultaLista::leeAnchos(ConsultaLista::rutaAnchos()))
        if (l.tabla.compare("V_MV_TROPA_STOCK", Qt::CaseInsensitive) == 0)
            anchos = l.anchos;
    EXPECT_EQ(anchos, "1354.115|1079.327|1004.539|659.4944|1603.976|1575.081|1679.898|419.8328|419.8328|");

    // A path that cannot be written: silent, nothing else written.
    ModGlobal::CreaMascarasTropa(testsupport::scratchDir("tropa2") + "/no/existe/consultas.vlx", "V_MV_TROPA");
}

}  // namespace
