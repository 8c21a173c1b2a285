// The key catalogue of row replication and the target's column list.
#include "replica_util.h"

#include "replication/claves.h"

namespace {

using ModGruposEmp::ObtieneClavesTabla;
using ModGruposEmp::VerificaCampos;

TEST(Claves, CatalogueFamiliesAndPrefixes)
{
    struct Caso {
        const char* tabla;
        const char* claves;   // joined by "|"
    };
    const Caso casos[] = {
        {"V_TA_Rubros", "IDRubro"},
        {"@ADMIN_V_TA_Rubros", "IDRubro"},
        {"@admin_V_TA_Rubros", "IDRubro"},
        {"x@ADMIN_V_TA_Rubros", ""},           // something before the marker
        {"v_ta_rubros", "IDrubro"},            // the tail as written
        {"V_TA_Rubros ", ""},                  // a trailing blank
        {"dbo.V_TA_Rubros", ""},               // an owner in front
        {"V_TA_RubrosX", ""},                  // one more letter: no member
        {"P_TA_Areas", "IDAreas"},             // nothing dropped
        {"P_TA_Grupos", "IDGrupo"},
        {"P_TA_IDIOMAS", "IDIDIOMA"},
        {"P_MA_Empresas", "IDEmpresa"},
        {"TA_Rubros", "IDRubro"},
        {"V_TA_Cajas", "IDCajas"},             // a fixed entry, not the family
        {"V_TA_TipoArticulo", "IDTIPO"},
        {"TA_TipoArticulo", "IDTIPO"},
        {"ta_configuracion", "Clave"},
        {"V_MA_PRECIOS", "IDLISTA|TipoLista|IDARTICULO"},
        {"v_tarmeno", "IDARTICULO"},
        {"MA_CUENTAS", "codigo"},
        {"TA_CPRA_VTA", "CODIGO"},
        {"MA_PROVINCIAS", "Codigo|Razon_Social"},
        {"ma_vendedores", "Codigo|Razon_Social"},
        {"MA_CLIENTESX", "Codigo|Codigo_sucursal"},
        {"MA_CONFIG", "id"},
        {"MA_CUENTASOTRAS", "CODIGO"},
        {"MA_ESTADOS", "ID"},
        {"MA_", "Codigo"},
        {"TA_", "CODIGO"},
        {"MV_", ""},
        {"", ""},
        {"[MA_CAJAS]", "Codigo|nombre"},
        {"[MA_OTRA]", ""},
        {"MV_PROYECTOS", "ID|ASUNTO"},
        {"MV_AGENDA", "ID"},
        {"MV_OTRA", ""},
        {"TA_REPORTES", "NOMBRE"},
        {"MV_ASIENTOS", "CUENTA|SECUENCIA|TC|SUCURSAL|NUMERO|LETRA|[NUMERO ASIENTO]|MES_OPERATIVO"},
        {"MV_APLICACION", "CUENTA|TC|SUCURSAL|NUMERO|LETRA|TCO_ORIGEN|IDCOMPROBANTE_ORIGEN|IDCOMPROBANTE_PRINT"},
        {"MV_ASIENTOSCCOSTO", "PERIODO|MES_OPERATIVO|[NUMERO ASIENTO]|CUENTA|SECUENCIA|CCOSTO|TIPO_REG"},
        {"MA_CASH-DETALLE", "ID"},
        {"XX_OTRA", ""},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ObtieneClavesTabla(c.tabla).join('|'), QString(c.claves)) << c.tabla;
}

class ColumnasDestino : public repltest::Grupo, public ::testing::WithParamInterface<Engine> {};

TEST_P(ColumnasDestino, TheTargetsColumnsInItsOrderWithTheirTypes)
{
    if (GetParam() == Engine::PostgreSQL) {
        PG_SERVER_OR_SKIP(pg);
    }
    const auto b = base(GetParam(), GetParam() == Engine::SQLite ? "COLUMNAS" : "columnas");
    ASSERT_FALSE(HasFailure());
    DB_Dll db;
    db.gServidor = b.servidor;
    db.gDBName = db.gUsuario = db.gUserPassWord = b.nombre;
    db.OpenServerADODB(false, 3, QString(), false, false);
    ASSERT_TRUE(db.gOpenFlag);

    // The price table: ID left out (also written in small letters), the
    // columns in the table's order, ADO type codes beside them.
    QString tipos;
    // (PostgreSQL spells the names in small letters.)
    const QStringList cols = VerificaCampos("V_MA_PRECIOS", db, "id", "IMAGEN", "TRANSMISION", "RECEPCION", false,
                                            tipos, "OBSERVACIONES").toUpper().split(',');
    const QStringList ts = tipos.split(',');
    ASSERT_EQ(cols.size(), ts.size());
    EXPECT_EQ(cols.mid(0, 4).join(','), "IDLISTA,TIPOLISTA,IDARTICULO,NOMBRE");
    EXPECT_FALSE(cols.contains("ID", Qt::CaseInsensitive));
    auto tipo = [&](const char* c) { return ts.value(cols.indexOf(QString(c).toUpper())).toInt(); };
    EXPECT_EQ(tipo("IDLISTA"), AdoType::Char);
    EXPECT_EQ(tipo("NOMBRE"), AdoType::VarChar);
    EXPECT_EQ(tipo("CONIVA"), AdoType::Boolean);
    EXPECT_EQ(tipo("COSTO"), AdoType::Currency);
    EXPECT_EQ(tipo("FhOfertaDesde"), AdoType::DBTimeStamp);
    // Brackets, and a fifth name left out.
    EXPECT_TRUE(VerificaCampos("v_ma_precios", db, "ID", "", "", "", true, tipos, "nombre")
                    .toUpper()
                    .startsWith("[IDLISTA],[TIPOLISTA],[IDARTICULO],[DESCRIPCIONARTICULO],"));
    tipos = "viejo";
    EXPECT_EQ(VerificaCampos("NO_EXISTE", db, "", "", "", "", false, tipos), "");
    EXPECT_EQ(tipos, "");
    EXPECT_TRUE(testsupport::op().prompts().empty());
    db.gCnn().Close();
}

INSTANTIATE_TEST_SUITE_P(Motores, ColumnasDestino, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return std::string(i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"); });

}  // namespace
