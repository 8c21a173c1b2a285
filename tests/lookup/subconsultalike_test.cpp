/*
 * Compares the statements built for the look-up windows with their expected text, without running
 * them on a database. Each search takes its columns and own filter from a mask file, adds the
 * operator's text, the caller's filter and the settings, and yields a plan: the SQL, a message for
 * the operator and a flag for the view options. The mask files are written before the searches,
 * and a search may itself append to one, so cases that share a file also share its state.
 */
#include "lookup/subconsultalike.h"

#include <gtest/gtest.h>

#include "imprime.h"

#include "core/modglobal.h"
#include "lookup/mascaras.h"
#include "platform/operador.h"
#include "testsupport.h"

namespace {

// The table name doubles as the title, because these tests look records up by table only.
MascaraConsulta mascara(const char* tabla, const char* campos, const char* filtro = "")
{
    return {QString::fromLatin1(tabla), QString::fromLatin1(tabla), QString::fromLatin1(campos),
            QString::fromLatin1(filtro)};
}

QString archivoPorDefecto(const QString& carpeta)
{
    const QString ruta = testsupport::scratchDir(carpeta) + QStringLiteral("/consultas.vlx");
    // Records are appended one at a time, so the file keeps the order of the default list.
    for (const auto& m : Mascaras::porDefecto())
        Mascaras::agrega(ruta, m);
    return ruta;
}

TEST(ConsultaLike, TopConsArt)
{
    // The number at the start of the text counts and the rest is dropped, as in "250 filas". No
    // number, zero or a negative gives 1000. Halves round to the even neighbour: 2.5 gives 2 and
    // 3.5 gives 4.
    const std::pair<const char*, long> casos[] = {{"", 1000}, {"0", 1000}, {"abc", 1000}, {"250", 250},
                                                  {"250 filas", 250}, {"2.5", 2}, {"3.5", 4}, {"-5", 1000}};
    for (const auto& [texto, n] : casos)
        EXPECT_EQ(AjustesConsultaLike::topDe(texto), n) << texto;
}

TEST(ConsultaLike, Sentencias)
{
    // This switch is global and changes the columns of the stock statement; with it off, the
    // deposit is the only stock column expected.
    ModGlobal::gMostrarStockEnConsultas = false;
    const QString porDefecto = archivoPorDefecto("like1");
    // Stock items with their own mask first; items with a price column; a
    // technicians' mask with its own filter.
    const QString otro = testsupport::scratchDir("like2") + QStringLiteral("/consultas.vlx");
    // With this file the stock search reads STK_TARMENO itself, since its mask asks for DescRubro;
    // with the default masks it joins V_TARMENO to the stock view instead.
    for (const auto& m : {mascara("STK_TARMENO", "|DESCRIPCION|DescRubro|"),
                          mascara("V_TARMENO", "|DESCRIPCION|PRECIO1|IDARTICULO|"),
                          mascara("V_TA_TECNICOS", "|NOMBRE|IDTECNICO|", "ACTIVO = 1")})
        Mascaras::agrega(otro, m);
    // No file is written here. Without masks, suppliers get a message and no statement, while
    // clients get the message and every column.
    const QString falta = testsupport::scratchDir("like3") + QStringLiteral("/consultas.vlx");

    struct Caso {
        // Also steers the loop below: "required text" turns exigeClave on and "stock" expects the
        // view options, so renaming either case changes what is tested.
        const char* nombre;
        const QString* ruta;
        // Masks are found whatever the letter case, yet the FROM of an item or client search keeps
        // the caller's spelling, as in vt_clientes.
        const char* tabla;
        // A quote is doubled and the LIKE wildcards are put in brackets, so d'a_1% becomes
        // d''a[_]1[%] and is searched literally.
        const char* texto;
        // True searches IdArticulo instead of the description and adds SUSPENDIDO = 0.
        bool porCodigo;
        // A filter that names idlista brings in the join to V_MA_Precios, and a PRECIO1 column in
        // the mask is then read from that table.
        const char* filtro;
        // For item descriptions, true matches anywhere and lets blanks stand for any text: "tor 8"
        // gives '%tor%8%'. False matches the beginning and keeps the blank: 'tor 8%'. A search by
        // code keeps the blank in both modes.
        bool usaLike;
        bool imagen;
        // Compared character by character, so the double and trailing blanks are part of the
        // expectation.
        const char* sql;
        const char* mensaje;
    } casos[] = {
        {"anywhere", &porDefecto, "V_Tarmeno", "tor 8", false, "", true, true,
         "SELECT top 1000 V_TARMENO.DESCRIPCION,V_TARMENO.IDARTICULO,RutaImagen  FROM V_Tarmeno with(nolock)   WHERE "
         "V_TARMENO.DESCRIPCION LIKE '%tor%8%' ", ""},
        {"prefix", &porDefecto, "V_Tarmeno", "tor 8", false, "", false, false,
         "SELECT top 1000 V_TARMENO.DESCRIPCION,V_TARMENO.IDARTICULO FROM V_Tarmeno  with(nolock)  WHERE "
         "V_TARMENO.DESCRIPCION LIKE 'tor 8%' ", ""},
        {"by code", &porDefecto, "V_TARMENO", "tor 8", true, "IDRUBRO = '1'", true, false,
         "SELECT top 1000 V_TARMENO.DESCRIPCION,V_TARMENO.IDARTICULO FROM V_TARMENO with(nolock)   WHERE IdArticulo "
         "LIKE '%tor 8%'  AND SUSPENDIDO = 0", ""},
        {"by code with list", &porDefecto, "V_TARMENO", "12", true, "idlista = 3", false, false,
         "SELECT top 1000 V_TARMENO.DESCRIPCION,V_TARMENO.IDARTICULO FROM V_TARMENO  with(nolock)  LEFT OUTER JOIN "
         "V_MA_Precios ON V_TARMENO.IdArticulo = V_MA_Precios.IdArticulo  WHERE V_TARMENO.IdArticulo LIKE '12%'  AND "
         "SUSPENDIDO = 0 AND (idlista = 3)", ""},
        {"stock", &porDefecto, "stk_tarmeno", "yerba", false, "", false, false,
         "SELECT TOP 1000 A.DESCRIPCION,A.IDARTICULO,S.IdDeposito AS Deposito FROM V_TARMENO A WITH(NOLOCK)  LEFT "
         "JOIN Stk_Stock_UDKG S WITH(NOEXPAND) ON A.IDARTICULO = S.IDArticulo WHERE A.DESCRIPCION LIKE 'yerba%'", ""},
        {"stock with names", &otro, "STK_TARMENO", "yerba", false, "", false, false,
         "SELECT top 1000 STK_TARMENO.DESCRIPCION,STK_TARMENO.DescRubro FROM STK_TARMENO  with(nolock)  WHERE "
         "STK_TARMENO.DESCRIPCION LIKE 'yerba%' ", ""},
        {"price list", &otro, "V_TARMENO", "yer", false, "idlista = 3", false, false,
         "SELECT top 1000 V_TARMENO.DESCRIPCION,V_MA_PRECIOS.PRECIO1,V_TARMENO.IDARTICULO FROM V_TARMENO  with(nolock) "
         " LEFT OUTER JOIN V_MA_Precios ON V_TARMENO.IdArticulo = V_MA_Precios.IdArticulo  WHERE "
         "V_TARMENO.DESCRIPCION LIKE 'yer%'  AND idlista = 3", ""},
        {"no text", &porDefecto, "V_TARMENO", "", false, "SUSPENDIDO = 0", false, false,
         "SELECT top 1000 V_TARMENO.DESCRIPCION,V_TARMENO.IDARTICULO FROM V_TARMENO  with(nolock)  where SUSPENDIDO = 0",
         ""},
        {"clients", &porDefecto, "vt_clientes", "123", false, "", false, false,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM vt_clientes with(nolock)  WHERE (RAZON_SOCIAL LIKE '%123%' "
         "OR NUMERO_DOCUMENTO LIKE '%123%')  AND Dada_De_Baja = 0", ""},
        {"clients no text", &porDefecto, "VT_CLIENTES", "", false, "IDZONA = 1", false, false,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO,CONTACTO FROM VT_CLIENTES with(nolock)   WHERE IDZONA = 1 and "
         "Dada_De_Baja = 0", ""},
        {"suppliers with filter", &porDefecto, "VT_PROVEEDORES", "sur", false, "IDZONA = 1", false, false,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock) WHERE RAZON_SOCIAL LIKE '%sur%' AND "
         "IDZONA = 1", ""},
        {"heading in another case", &porDefecto, "VT_PROVEEDORES", "prov", false, "", false, false,
         "SELECT top 1000 RAZON_SOCIAL,CODIGO FROM VT_PROVEEDORES  with(nolock)  WHERE Dada_De_Baja = 0", ""},
        {"blanks only", &porDefecto, "MA_CUENTAS", "   ", false, "", false, false,
         "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION LIKE '%%'", ""},
        {"quoted and literal", &porDefecto, "MA_CUENTAS", "d'a_1%", false, "", false, false,
         "SELECT top 1000 DESCRIPCION,CODIGO FROM MA_CUENTAS  with(nolock)   WHERE DESCRIPCION LIKE '%d''a[_]1[%]%'", ""},
        {"mask and caller filters", &otro, "V_TA_TECNICOS", "ju", false, "ZONA = 2", false, false,
         "SELECT top 1000 NOMBRE,IDTECNICO FROM V_TA_TECNICOS with(nolock)    WHERE NOMBRE LIKE '%ju%' AND ACTIVO = 1 "
         "and ZONA = 2", ""},
        {"recipients", &porDefecto, "MA_DESTINATARIOS", "ana", false, "", false, false,
         "SELECT  Nombre, Domicilio, Cliente + Codigo + Sucursal AS Id From ma_destinatarios WHERE Nombre LIKE '%ana%'  ",
         ""},
        {"required text", &porDefecto, "V_TARMENO", "  ", false, "", false, false, "",
         "Atencion, por la gran cantidad de Articulos existentes al consultar se debe ingresar al menos parte de la "
         "clave..."},
        {"suppliers without mask", &falta, "VT_PROVEEDORES", "x", false, "", false, false, "",
         "No hay seleccionados campos personalizados para la consulta de Proveedores"},
        {"clients without mask", &falta, "VT_CLIENTES", "x", false, "", false, false,
         "SELECT top 1000 * FROM VT_CLIENTES  with(nolock) ",
         "No hay seleccionados campos personalizados para la consulta de Clientes"},
        {"cattle batches", &porDefecto, "V_MV_TROPA", "55", false, "", false, false,
         "SELECT top 1000 FechaDte,Dte,IdTropa,Patente,Chofer,NroGuia,CuitVendedor, id FROM V_MV_TROPA  with(nolock) "
         "WHERE DTe LIKE '%55%'", ""},
    };
    for (const Caso& c : casos) {
        // Fresh settings for each case, so that no flag carries over to the next one.
        AjustesConsultaLike a;
        a.rutaMascaras = *c.ruta;
        a.usaLike = c.usaLike;
        a.conImagen = c.imagen;
        a.exigeClave = std::string(c.nombre) == "required text";
        a.tituloClientes = "112";
        // A text equal to this heading, whatever its case, counts as no search text: "prov" yields
        // only the Dada_De_Baja condition.
        a.tituloProveedores = "PROV";
        const PlanConsultaLike p = ConsultaLike::arma(c.tabla, c.texto, c.porCodigo, c.filtro, a);
        EXPECT_EQ(p.sql, c.sql) << c.nombre;
        EXPECT_EQ(p.mensaje, c.mensaje) << c.nombre;
        // Only the "stock" statement reads the view with NOEXPAND, so it alone needs the
        // connection options set before it runs.
        EXPECT_EQ(p.opcionesVista, std::string(c.nombre) == "stock") << c.nombre;
    }
    // The cattle-batch masks were appended once, by the first search.
    EXPECT_EQ(Mascaras::lee(porDefecto).size(), Mascaras::porDefecto().size() + 1);
}

TEST(ConsultaLike, StockSinRegistroDeArticulosCuentaComoArticulos)
{
    const QString ruta = testsupport::scratchDir("like4") + QStringLiteral("/consultas.vlx");
    // The file exists but has a record for neither STK_TARMENO nor V_TARMENO. The search then
    // falls back to the item table with every column, no stock join and an unqualified
    // DESCRIPCION.
    Mascaras::agrega(ruta, mascara("MA_CUENTAS", "|DESCRIPCION|CODIGO|"));
    AjustesConsultaLike a;
    a.rutaMascaras = ruta;
    const PlanConsultaLike p = ConsultaLike::arma("STK_TARMENO", "yerba", false, "", a);
    EXPECT_FALSE(p.opcionesVista);
    EXPECT_EQ(p.sql, "SELECT top 1000 * FROM V_TARMENO  with(nolock)  WHERE DESCRIPCION LIKE 'yerba%' ");
}

}  // namespace
