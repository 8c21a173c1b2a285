/*
 * Checks how ArmaConsulta::arma turns a table name or a statement into the SELECT of a lookup and
 * the column it searches by. A table of cases drives the main test: each row is copied into an
 * Entrada, and the resulting sentence, search column and debeConfigurar flag are compared with the
 * expected ones. The masks come from a file written for the test and the table columns from a
 * lambda, so no database is opened. Two shorter tests cover a mask file that is absent and one
 * whose name differs in letter case.
 */
#include "lookup/armaconsulta.h"

#include <gtest/gtest.h>

#include <QFile>

#include "lookup/mascaras.h"
#include "testsupport.h"

// Keeps failed comparisons readable by printing the text itself. It stands outside the unnamed
// namespace because GoogleTest finds PrintTo by argument lookup, in the namespace of QString.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using ArmaConsulta::Entrada;

// Writes the default masks first and the special ones of this test after them, then returns the
// path for Entrada::rutaMascaras.
QString archivoMascaras()
{
    const QString ruta = testsupport::scratchDir(QStringLiteral("armaconsulta")) + "/consultas.vlx";
    // Mascaras::agrega adds to what the file already holds, so masks left by an earlier run would
    // pile up before the new ones.
    QFile::remove(ruta);
    for (const auto& m : Mascaras::porDefecto())
        Mascaras::agrega(ruta, m);
    auto agrega = [&](const char* tabla, const char* campos, const char* filtro = "") {
        MascaraConsulta m;
        m.Titulo = QStringLiteral("X");
        m.Tabla = QString::fromLatin1(tabla);
        m.Campos = QString::fromLatin1(campos);
        m.Filtro = QString::fromLatin1(filtro);
        Mascaras::agrega(ruta, m);
    };
    // With a single field there is no second one to fall back on: the case without campoBusqueda
    // expects an empty sentence and debeConfigurar, the one with CODIGO a normal SELECT.
    agrega("UNACOL", "|CODIGO|");
    agrega("SINCAMPOS", "");
    // Two masks for one table: the first added must win, giving A,B with the filter A > 1 and
    // never C,D.
    agrega("DOBLE", "|A|B|", "A > 1");
    agrega("DOBLE", "|C|D|");
    return ruta;
}

// One row of the table: the inputs up to mascaras, then the expected results. debeConfigurar comes
// last with a default, so only the row that expects true spells it out.
struct Caso {
    const char* nombre;
    QString sql, where, campoBusqueda, opcional, top;
    bool mascaras;
    QString sentencia, campoSalida;
    bool debeConfigurar = false;
};

TEST(ArmaConsulta, Sentencias)
{
    const QString ruta = archivoMascaras();
    // Plays the part of the column lookup. The order matters: PRODUCTOS lists ID, CODIGO,
    // DESCRIPCION, PRECIO and the expected SELECT has them reversed, without ID.
    auto columnas = [](const QString& t) -> std::optional<QStringList> {
        if (t.compare(QStringLiteral("PRODUCTOS"), Qt::CaseInsensitive) == 0)
            return QStringList{"ID", "CODIGO", "DESCRIPCION", "PRECIO"};
        if (t == QStringLiteral("V_MV_TROPA_STOCK"))
            return QStringList{"ID", "LOTE", "FECHAHORA_GRABACION", "KILOS"};
        if (t == QStringLiteral("SOLOID"))
            return QStringList{"ID"};
        // An unknown table has no column list, which must end in a plain * with no ORDER BY and no
        // search column.
        return std::nullopt;
    };
    const QString S = QStringLiteral("SELECT ");
    // The row limit falls back to 1000 for blank, 0 or abc, while " 250 filas" gives 250 and 2.5
    // gives 2. A condition such as A = 1 is wrapped as WHERE  (A = 1), but one that brings its own
    // WHERE, opens with a parenthesis or is a single letter is not. V_TARMENO becomes VT_TARMENO
    // only as a whole name outside quotes, and not when the statement also reads Stk_Stock_UDKG.
    const std::vector<Caso> casos = {
        {"articulos por mascara", "v_tarmeno", "", "", "", "", true,
         "SELECT TOP 1000 DESCRIPCION,IDARTICULO FROM VT_TARMENO  with(nolock)  WHERE SUSPENDIDO = 0 ORDER BY DESCRIPCION",
         "DESCRIPCION"},
        {"clientes con where", "VT_CLIENTES", "CODIGO > 10", "", "", "", true,
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES  with(nolock)  WHERE  (CODIGO > 10)  ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL"},
        {"proveedores sin where", "vt_proveedores", "", "", "", "", true,
         "SELECT TOP 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Dada_De_Baja = 0 ORDER BY RAZON_SOCIAL",
         "RAZON_SOCIAL"},
        {"unidad sin mascara", "V_TA_Unidad", "", "DESCRIPCION", "", "", true,
         "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad ORDER BY IdUnidad", "IdUnidad"},
        {"sondeo de columnas", "PRODUCTOS", "", "", "", "", true,
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM PRODUCTOS ORDER BY DESCRIPCION", "DESCRIPCION"},
        {"sondeo con fechas", "V_MV_TROPA_STOCK", "x", "", "", "", false,
         "SELECT TOP 1000 KILOS,FECHAHORA_GRABACION,LOTE,ID FROM V_MV_TROPA_STOCK WHERE  x ORDER BY FECHAHORA_GRABACION",
         "FECHAHORA_GRABACION"},
        {"sondeo fallido", "NOEXISTE", "", "", "", "", false, "SELECT TOP 1000  *  FROM NOEXISTE", ""},
        {"sin columna de busqueda", "SOLOID", "", "", "", "", false, "SELECT TOP 1000  *  FROM SOLOID", ""},
        {"top en blanco", "PRODUCTOS", "", "", "", " ", false,
         "SELECT TOP 1000 PRECIO,DESCRIPCION,CODIGO FROM PRODUCTOS ORDER BY DESCRIPCION", "DESCRIPCION"},
        {"top cero", "V_TA_Unidad", "", "", "", "0", false,
         "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad ORDER BY IdUnidad", "IdUnidad"},
        {"top texto", "V_TA_Unidad", "", "", "", "abc", false,
         "SELECT TOP 1000 Descripcion,IdUnidad FROM V_TA_Unidad ORDER BY IdUnidad", "IdUnidad"},
        {"top 250", "V_TA_Unidad", "", "", "", " 250 filas", false,
         "SELECT TOP 250 Descripcion,IdUnidad FROM V_TA_Unidad ORDER BY IdUnidad", "IdUnidad"},
        {"top 2.5 par", "V_TA_Unidad", "", "", "", "2.5", false,
         "SELECT TOP 2 Descripcion,IdUnidad FROM V_TA_Unidad ORDER BY IdUnidad", "IdUnidad"},
        {"opcional sin cambios", "SINREGISTRO", "A = 1", "", "select x from y", "250", true, "select x from y", ""},
        {"renombra la vista", "select V_TARMENO.DESCRIPCION from v_tarmeno where x = 'V_TARMENO'", "", "", "", "", true,
         "select VT_TARMENO.DESCRIPCION from VT_TARMENO where x = 'V_TARMENO'", ""},
        {"nombre parecido intacto", "SELECT * FROM V_TARMENO_REL", "", "", "", "", true, "SELECT * FROM V_TARMENO_REL", ""},
        {"vista de stock intacta", "SELECT V_TARMENO.IDARTICULO FROM V_TARMENO JOIN Stk_Stock_UDKG s ON 1 = 1", "", "", "",
         "", true, "SELECT V_TARMENO.IDARTICULO FROM V_TARMENO JOIN Stk_Stock_UDKG s ON 1 = 1", ""},
        {"where con where", "SELECT A FROM T", "Where A = 1", "", "", "", true, "SELECT A FROM T Where A = 1", ""},
        {"where de una letra", "SELECT A FROM T", "x", "", "", "", true, "SELECT A FROM T WHERE x", ""},
        {"where con parentesis", "SELECT A FROM T", "(A = 1)", "", "", "", true, "SELECT A FROM T WHERE (A = 1)", ""},
        {"where envuelto", "SELECT A FROM T", "A = 1", "", "", "", true, "SELECT A FROM T WHERE  (A = 1) ", ""},
        {"una columna sin orden", "unacol", "", "", "", "", true, "", "", true},
        {"una columna con orden", "UNACOL", "", "CODIGO", "", "", true,
         "SELECT TOP 1000 CODIGO FROM UNACOL  with(nolock)  ORDER BY CODIGO", "CODIGO"},
        {"campos vacios", "SINCAMPOS", "", "CODIGO", "", "", true,
         "SELECT TOP 1000 * FROM SINCAMPOS  with(nolock)  ORDER BY CODIGO", "CODIGO"},
        {"gana el primero", "DOBLE", "", "", "", "", true,
         "SELECT TOP 1000 A,B FROM DOBLE  with(nolock)  WHERE A > 1 ORDER BY A", "A"},
        {"mascaras apagadas", "v_tarmeno", "", "", "", "", false, "SELECT TOP 1000  *  FROM v_tarmeno", ""},
    };
    for (const Caso& c : casos) {
        Entrada e;
        e.sql = c.sql;
        e.where = c.where;
        e.campoBusqueda = c.campoBusqueda;
        e.sentenciaOpcional = c.opcional;
        e.topConsArt = c.top;
        e.usarMascaras = c.mascaras;
        // The path is given even when masks are off, so the last case shows that usarMascaras
        // alone keeps the v_tarmeno mask from being applied.
        e.rutaMascaras = ruta;
        e.columnas = columnas;
        const auto r = ArmaConsulta::arma(e);
        EXPECT_EQ(r.sentencia, c.sentencia) << c.nombre;
        EXPECT_EQ(r.campoBusqueda, c.campoSalida) << c.nombre;
        EXPECT_EQ(r.debeConfigurar, c.debeConfigurar) << c.nombre;
    }
}

TEST(ArmaConsulta, ArchivoDeMascarasAusenteUsaLaSentenciaPorDefecto)
{
    Entrada e;
    e.sql = QStringLiteral("V_TA_DEPOSITO");
    e.usarMascaras = true;
    // Nothing writes this file, and no column lookup is set either, so the expected columns can
    // come from neither.
    e.rutaMascaras = testsupport::scratchDir(QStringLiteral("sinmascaras")) + "/consultas.vlx";
    EXPECT_EQ(ArmaConsulta::arma(e).sentencia,
              "SELECT TOP 1000 Descripcion,Unidad,IdDeposito FROM V_TA_DEPOSITO ORDER BY IdDeposito");
}

}  // namespace

namespace {
TEST(ArmaConsulta, ElArchivoSeEncuentraSinImportarMayusculas)
{
    const QString dir = testsupport::scratchDir(QStringLiteral("mayusculas"));
    // Relies on the second default mask being the one for VT_CLIENTES; reordering the defaults
    // breaks this test. The name is written in capitals and asked for in small letters below,
    // which only tells something on a file system that distinguishes case.
    Mascaras::agrega(dir + "/CONSULTAS.VLX", Mascaras::porDefecto()[1]);
    Entrada e;
    e.sql = QStringLiteral("vt_clientes");
    e.usarMascaras = true;
    e.rutaMascaras = dir + "/consultas.vlx";
    EXPECT_EQ(ArmaConsulta::arma(e).campoBusqueda, "RAZON_SOCIAL");
}
}  // namespace
