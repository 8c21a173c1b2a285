/*
 * Checks the code search's decisions as plain function calls, with no window or database opened.
 * The first three tests cover what a table name leads to: `prepara` turns it into the real table,
 * its columns, an extra condition and availability, and helpers shape the typed text, the code and
 * the SQL around it. The last test covers the router, which decides which tags and keys count and
 * where the box goes. The calls share no state, except that `prepara` can be handed an earlier
 * result to carry columns over from.
 */
#include "controls/codesearch/catalogo.h"
#include "controls/codesearch/rt_busquedacodigo.h"

#include <gtest/gtest.h>

using CatalogoBusqueda::prepara;

TEST(CatalogoBusqueda, ColumnasPorTabla)
{
    struct Caso {
        const char* tabla;
        bool disponible;
        const char* tablaFinal;
        const char* descripcion;
        const char* codigo;
    };
    // QString comparison is case-sensitive, so letter case is part of each expectation: the two
    // spellings of rubros expect IDRubro and IDrubro. Some names are aliases, as TC, which ends up
    // on TA_COMPROBANTES; the others come back exactly as given, brackets included. An unavailable
    // table still returns its name, with both columns empty.
    const Caso casos[] = {
        {"V_TA_Rubros", true, "V_TA_Rubros", "DESCRIPCION", "IDRubro"},
        {"v_ta_rubros", true, "v_ta_rubros", "DESCRIPCION", "IDrubro"},
        {"V_TA_Cajas", true, "V_TA_Cajas", "DESCRIPCION", "IDCajas"},
        {"V_TA_Bancos", true, "V_TA_Bancos", "DESCRIPCION", "IDBanco"},
        {"V_TA_Cpra_Vta", true, "V_TA_Cpra_Vta", "DESCRIPCION", "IDCOND_CPRA_VTA"},
        {"V_TA_Tecnicos", true, "V_TA_Tecnicos", "NOMBRE", "IDTecnico"},
        {"P_TA_Areas", true, "P_TA_Areas", "Descripcion", "IDAreas"},
        {"P_TA_TITULOs", true, "P_TA_TITULOs", "Descripcion", "IDTITULO"},
        {"P_MA_Empresas", true, "P_MA_Empresas", "NombreEmpresa", "IDEmpresa"},
        {"P_TA_Funciones", true, "P_TA_Funciones", "DESCRIPCION", "IDFunciones"},
        {"TA_TipoArticulo", true, "TA_TipoArticulo", "DESCRIPCION", "IDTIPO"},
        {"TA_Deposito", true, "TA_Deposito", "DESCRIPCION", "IDDeposito"},
        {"FIS_TA_PAISES", true, "TA_PAISES", "DESCRIPCION", "CODIGO"},
        {"TA_COMPROBANTES_1", true, "TA_COMPROBANTES", "DESCRIPCION", "CODIGO"},
        {"MA_CUENTAS_CAJAYBANCO", true, "MA_CUENTAS", "Descripcion", "Codigo"},
        {"MA_CLIENTES", true, "MA_CLIENTES", "Razon_Social", "Codigo"},
        {"MA_CONTACTOS", true, "MA_CONTACTOS", "Nombre_y_Apellido", "IdContacto"},
        {"V_TA_FAMILIAS", true, "V_TA_FAMILIAS", "DESCRIPCION", "IDFAMILIA"},
        {"VT_TARMENO", true, "VT_TARMENO", "DESCRIPCION", "IDARTICULO"},
        {"MA_VEHICULOS", true, "MA_VEHICULOS", "PATENTE", "PATENTE"},
        {"SERIE", true, "VT_MP_PAGOS", "Descripcion", "CodigoOpcional"},
        {"TC", true, "TA_COMPROBANTES", "DESCRIPCION", "CODIGO"},
        {"[MA_CAMIONES]", true, "[MA_CAMIONES]", "nombre", "Codigo"},
        {"[MA_OTRA]", false, "[MA_OTRA]", "", ""},
        {"MV_OTRO", false, "MV_OTRO", "", ""},
        {"V_TA_STATUS", false, "V_TA_STATUS", "", ""},
        {"CUALQUIERA", false, "CUALQUIERA", "", ""},
    };
    for (const Caso& c : casos) {
        const auto p = prepara(QString::fromLatin1(c.tabla), false, false);
        SCOPED_TRACE(c.tabla);
        EXPECT_EQ(p.disponible, c.disponible);
        EXPECT_EQ(p.tabla, QString::fromLatin1(c.tablaFinal));
        EXPECT_EQ(p.campoDescripcion, QString::fromLatin1(c.descripcion));
        EXPECT_EQ(p.campoCodigo, QString::fromLatin1(c.codigo));
    }
}

TEST(CatalogoBusqueda, CondicionesYSwitches)
{
    // Conditions are compared character by character, including outer blanks. Each starts with
    // "and", so it is only valid SQL after another condition.
    EXPECT_EQ(prepara("MA_CUENTAS_CAJAYBANCO", false, false).condicion,
              "and (MEDIODEPAGO='' or MEDIODEPAGO IS NULL) and titulo = 0 AND CAJAYBANCO = 1");
    EXPECT_EQ(prepara("MA_CUENTAS", false, false).condicion, " and Dada_De_Baja = 0 ");
    const auto cli = prepara("vt_clientes", false, false);
    EXPECT_EQ(cli.condicion, "and Dada_De_Baja = 0");
    EXPECT_TRUE(cli.filtroVendedor);
    EXPECT_EQ(prepara("V_TARMENO", false, false).condicion, "and SUSPENDIDO = 0");

    // Every search off; the items off, but not their other tables.
    EXPECT_FALSE(prepara("V_TA_Rubros", false, true).disponible);
    // The second argument switches off the item search, the third every search.
    EXPECT_FALSE(prepara("V_TARMENO", true, false).disponible);
    EXPECT_TRUE(prepara("TARMENO", true, false).disponible);
    EXPECT_TRUE(prepara("V_MV_COTIZAR", true, false).disponible);
    EXPECT_TRUE(prepara("FECHA", false, false).calendario);

    // A table without columns of its own keeps the previous ones.
    CatalogoBusqueda::Preparacion previa;
    // Passed as the fourth argument below; without it, a table lacking columns would return them
    // empty.
    previa.campoDescripcion = "X";
    previa.campoCodigo = "Y";
    const auto f = prepara("FECHA", false, false, previa);
    EXPECT_EQ(f.campoDescripcion, "X");
}

TEST(CatalogoBusqueda, AltaYTextos)
{
    int largo = 0;
    EXPECT_EQ(CatalogoBusqueda::tareaAlta("v_ta_rubros", &largo), "D010301");
    EXPECT_EQ(largo, 4);
    EXPECT_EQ(CatalogoBusqueda::tareaAlta("V_MA_MANTENIMIENTOS", &largo), "D010180");
    EXPECT_EQ(largo, 25);
    EXPECT_EQ(CatalogoBusqueda::tareaAlta("V_TA_VENDEDORES", &largo), "D010160");
    EXPECT_EQ(largo, 4);
    // A table can be searchable, as this one is in the first test, and still have no task, which
    // gives an empty text.
    EXPECT_EQ(CatalogoBusqueda::tareaAlta("V_TA_FAMILIAS", &largo), "");

    EXPECT_EQ(CatalogoBusqueda::patronBusqueda("beb con"), "beb%con");
    // Each LIKE wildcard is wrapped in brackets so it matches literally, while the blank becomes a
    // real %: "50%" gives "50[%]", the blank "%", "[a]" gives "[[]a]" and "_x" gives "[_]x".
    // Escaping must not touch brackets or % signs it has just added.
    EXPECT_EQ(CatalogoBusqueda::patronBusqueda("50% [a]_x"), "50[%]%[[]a][_]x");

    // An all-digit code is right-aligned with blanks to the width, the form the fixture stores ('
    // 12'). Letters are not padded, a longer code keeps its first characters, and with no width
    // nothing changes.
    EXPECT_EQ(CatalogoBusqueda::FmtLeerCodigo("12", 4), "  12");
    EXPECT_EQ(CatalogoBusqueda::FmtLeerCodigo("AB", 4), "AB");
    EXPECT_EQ(CatalogoBusqueda::FmtLeerCodigo("123456", 4), "1234");
    EXPECT_EQ(CatalogoBusqueda::FmtLeerCodigo("7"), "7");

    // The quote is doubled so the name stays inside its SQL literal.
    EXPECT_TRUE(CatalogoBusqueda::tablaTelefonos("O'Brien").contains("CUENTA = 'O''Brien'"));
}

TEST(RouterBusquedaCodigo, TeclasEtiquetasYUbicacion)
{
    using namespace Rt_BusquedaCodigo;
    EXPECT_TRUE(etiquetaIgnorada(" zona "));
    EXPECT_TRUE(etiquetaIgnorada("ma_cuentassuc"));
    EXPECT_FALSE(etiquetaIgnorada("V_TA_Rubros"));
    // The accepted codes are not one range: 37 and 40 are refused between 32 and 46, and 122 is
    // the last accepted before 123.
    for (int k : {8, 32, 46, 48, 57, 65, 90, 96, 116, 122})
        EXPECT_TRUE(teclaRuteada(k)) << k;
    for (int k : {9, 13, 27, 37, 40, 123})
        EXPECT_FALSE(teclaRuteada(k)) << k;

    struct Caso {
        QPoint campo;
        QSize tam;
        const char* modo;
        const char* tag;
        QPoint pos;
        QSize caja;
    };
    // In the first row the top is 780 - 20 = 760 and the height 285 * 10 = 2850. A 5000 wide field
    // keeps its width, while a 2000 wide one gets 3900. The fecha row expects 2295 instead, and
    // mode "2" ignores the field's position.
    const Caso casos[] = {
        {{600, 780}, {5000, 285}, "0", "V_TA_Rubros", {600, 760}, {5000, 2850}},
        {{600, 780}, {2000, 285}, "0", "V_TA_Rubros", {600, 760}, {3900, 2850}},
        {{600, 780}, {2000, 300}, "1", "fecha", {600, 760}, {2295, 3000}},
        {{600, 780}, {2000, 300}, "2", "X", {0, 0}, {3900, 3000}},
    };
    for (const Caso& c : casos) {
        const Ubicacion u = calculaUbicacion(c.campo, c.tam, c.modo, c.tag);
        EXPECT_EQ(u.posicionTw, c.pos) << c.modo;
        EXPECT_EQ(u.tamanoTw, c.caja) << c.modo;
    }
}
