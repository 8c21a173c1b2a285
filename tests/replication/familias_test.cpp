// The families of the replicated tables and the company group's table test.
#include <gtest/gtest.h>

#include "replication/familias.h"

namespace {

using namespace ModGruposEmp;

TEST(Familias, EachTableBelongsToTheFamilyOfItsKindOfReplication)
{
    struct Caso {
        const char* tabla;
        const char* script;   // family in script replication ("" none)
        const char* fila;     // family in row replication
    };
    const Caso casos[] = {
        {"V_TARMENO", "ARTICULOS", "ARTICULOS"},
        {"v_tarmeno", "ARTICULOS", "ARTICULOS"},
        {"V_MA_PRECIOS", "PRECIOS", "PRECIOS"},
        {"v_ma_precios_borrador", "PRECIOS", "PRECIOS"},
        {"VT_PROVEEDORES", "CUENTAS", "CUENTAS"},
        {"MA_CUENTASADIC", "", "CUENTAS"},
        {"MA_ClavePin", "", "CUENTAS"},
        {"V_TA_RUBROS", "", "TABLAS"},
        {"ta_usuarios", "", "TABLAS"},
        {"V_TA_UNIDADNEGOCIO", "", "TABLAS"},
        {"TA_CONFIGURACION", "", ""},
        {"V_TARMENO ", "", ""},          // a trailing blank is another name
        {"@ADMIN_V_TARMENO", "", ""},    // compared as given
    };
    for (const Caso& c : casos) {
        const auto s = FamiliaTabla(c.tabla, Replicacion::Script);
        const auto f = FamiliaTabla(c.tabla, Replicacion::Fila);
        EXPECT_EQ(s ? s->nombre : QString(), QString(c.script)) << c.tabla;
        EXPECT_EQ(f ? f->nombre : QString(), QString(c.fila)) << c.tabla;
    }
    EXPECT_EQ(FamiliaTabla("MA_CUENTAS", Replicacion::Fila)->pendientes,
              QStringList({"PEND_CLIENTES", "PEND_PROVEEDORES"}));
    EXPECT_EQ(FamiliaTabla("V_MA_PRECIOSCAB", Replicacion::Script)->excepcion, "OL_ExceptoPrecios");
}

TEST(Familias, CompanyGroupTakesTheListedTablesWhenSwitchedOn)
{
    struct Caso {
        const char* deshabilitado;
        const char* lista;
        const char* checks;
        const char* parametro;
        const char* tabla;
        bool replica;
    };
    const char* dos = "V_TARMENO|V_MA_PRECIOS";
    const Caso casos[] = {
        // Switched on only by exactly "0".
        {" ", "V_TARMENO|", "", "", "V_TARMENO", false},    // missing key
        {"", "V_TARMENO|", "", "", "V_TARMENO", false},
        {"1", "V_TARMENO|", "", "", "V_TARMENO", false},
        {"0 ", "V_TARMENO|", "", "", "V_TARMENO", false},
        {"0", "V_TARMENO|", "", "", "V_TARMENO", true},
        // Without the final "|" the last name is not taken.
        {"0", dos, "", "", "V_TARMENO", true},
        {"0", dos, "", "", "V_MA_PRECIOS", false},
        {"0", "V_TARMENO|V_MA_PRECIOS|", "", "", "V_MA_PRECIOS", true},
        {"0", "|v_tarmeno|v_ma_precios|", "", "", "V_MA_PRECIOS", true},
        {"0", "v_tarmeno|", "", "", "@admin_V_TARMENO", true},
        {"0", "V_TARMENO|", "", "", "TARMENO", false},
        // A blank list: only the two contact tables, by name.
        {"0", "  ", "", "", "V_TARMENO", false},
        {"0", "", "", "", "MA_CONTACTOS_CUENTAS", true},
        {"0", "", "", "", "ma_cuentas_servicios", true},
        {"0", "", "", "", "V_MV_CPTEDOC", false},
        {"1", "", "", "", "ma_contactos_cuentas", false},
        // Vouchers whenever the list is not blank.
        {"0", "OTRA|", "", "", "V_MV_CPTEDOC", true},
        {"0", "OTRA|", "", "", "v_mv_status", true},
        // GRP_CHECKS on the accounts: first character with parameter "1",
        // third with any other.
        {"0", "MA_CUENTAS|MA_CUENTASADIC|", "011", "1", "MA_CUENTAS", false},
        {"0", "MA_CUENTAS|MA_CUENTASADIC|", "011", "", "MA_CUENTAS", true},
        {"0", "MA_CUENTAS|MA_CUENTASADIC|", "110", "1", "MA_CUENTASADIC", true},
        {"0", "MA_CUENTAS|MA_CUENTASADIC|", "110", "2", "MA_CUENTASADIC", false},
        {"0", "MA_CUENTAS|", "  ", "1", "MA_CUENTAS", true},
        {"0", "MA_CUENTAS|", "0", "", "MA_CUENTAS", true},   // no third character
        {"0", "V_TARMENO|", "111", "1", "MA_CUENTAS", false},  // never turned on by the checks
    };
    for (const Caso& c : casos) {
        AjustesGrupo a;
        a.deshabilitado = c.deshabilitado;
        a.tablas = c.lista;
        a.checks = c.checks;
        EXPECT_EQ(TablaReplicaGrupo(c.tabla, a, c.parametro), c.replica)
            << c.deshabilitado << "|" << c.lista << "|" << c.checks << "|" << c.parametro << "|" << c.tabla;
    }
}

}  // namespace
