// The supplies and tasks of a composite item as the save stores them: the
// exact statements for a small pair of grids, and the rows they leave on
// each engine.

#include <gtest/gtest.h>

#include "../data/dbtest_util.h"
#include "../data/engine_util.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "item/insumosgrabacion.h"
#include "pricing/grilla.h"
#include "testsupport.h"

namespace {

// Builds a grid with a title row plus one row for each entry of filas, which starts at grid row 1,
// so row 0 stays blank. A list shorter than five cells leaves the rest of its row unset; one
// longer would write past the five columns made here.
GrillaMemoria Grilla(const std::vector<QStringList>& filas)
{
    GrillaMemoria g(int(filas.size()) + 1, 5);
    for (size_t f = 0; f < filas.size(); ++f)
        for (int c = 0; c < filas[f].size(); ++c)
            g.setTextMatrix(int(f) + 1, c, filas[f][c]);
    return g;
}

// Item codes are stored right-aligned in 25 characters: 23 blanks and "90".
const QString kItem = QStringLiteral("                       90");

TEST(InsumosGrabacion, StatementsFollowTheGrids)
{
    // Columns are code, description, unit and quantity; the 99 in the fifth column must not reach
    // the SQL. Only the first two rows yield an INSERT: a blank code drops a row, and so does a
    // quantity that is zero, negative, text or empty.
    const GrillaMemoria insumos = Grilla({
        {" 12 ", "HARINA", "2", "1,5", "99"},
        {"O'BRIEN", "SAL", "1", "25"},
        {"", "SIN CODIGO", "1", "3"},
        {"   ", "BLANCOS", "1", "3"},
        {"13", "CERO", "1", "0"},
        {"14", "NEGATIVO", "1", "-2"},
        {"15", "TEXTO", "1", "abc"},
        {"16", "SIN CANTIDAD", "1", ""},
    });
    // Tasks follow a looser rule than supplies: a missing code still drops the row, but empty
    // minutes and seconds are stored as 0, so T2 stays.
    const GrillaMemoria tareas = Grilla({
        {"1", "ARMADO D'ANGELO ", "1,5", "30", "500"},
        {"", "SIN CODIGO", "5", "0"},
        {"T2", "EMBALAJE", "", ""},
    });
    const QString art = "'" + kItem + "'";
    // The order matters: each table's DELETE comes before its INSERTs, or the new rows would be
    // wiped. Numeric codes are padded, " 12 " to 25 characters and unit "2" to four, while O'BRIEN
    // and T2 go in unpadded. Quotes are doubled, and the decimal comma becomes a point: 1,5 gives
    // 1.5.
    const QStringList esperado{
        "DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = " + art,
        "INSERT INTO V_MA_INSUMOS (IDARTICULO,IDUNIDADinsumo,IDARTICULOINSUMO,CANTIDAD) VALUES (" + art
            + ",'   2','                       12',1.5)",
        "INSERT INTO V_MA_INSUMOS (IDARTICULO,IDUNIDADinsumo,IDARTICULOINSUMO,CANTIDAD) VALUES (" + art
            + ",'   1','O''BRIEN',25)",
        "DELETE FROM v_mA_insumostareas WHERE IDARTICULO = " + art,
        "INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO,IDTAREA,DESCRIPCION,MINUTOS,SEGUNDOS) VALUES (" + art
            + ",'   1','ARMADO D''ANGELO',1.5,30)",
        "INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO,IDTAREA,DESCRIPCION,MINUTOS,SEGUNDOS) VALUES (" + art
            + ",'T2','EMBALAJE',0,0)",
    };
    EXPECT_EQ(InsumosGrabacion::Sentencias(" 90 ", insumos, tareas), esperado);

    // Grids with nothing but their titles (and an empty entry row) still
    // delete what was stored.
    const GrillaMemoria vacia(2, 5);
    EXPECT_EQ(InsumosGrabacion::Sentencias("90", vacia, vacia),
              QStringList({"DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = " + art,
                           "DELETE FROM v_mA_insumostareas WHERE IDARTICULO = " + art}));
}

class InsumosBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("INSUMOS39"));
        // A skip or fatal failure inside the helper only returns from the helper, so SetUp has to
        // check for it before going on.
        RETURN_IF_SKIPPED_OR_FAILED();
        ModGlobal::gDB().SinMensajes = true;
    }
    void TearDown() override
    {
        // The flag sits on the global database object and outlives the fixture, so it is put back
        // for the tests that follow.
        ModGlobal::gDB().SinMensajes = false;
        ModGlobal::liberarConexiones();
    }
    // Gives each row as its trimmed fields joined by '|'. Trimming hides the padding of codes,
    // which only the statement test checks. A query that doesn't open gives an empty list, so the
    // comparison fails.
    static QStringList Filas(const QString& sql)
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sql, rs);
        QStringList r;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList campos;
            for (int i = 0; i < rs.fieldCount(); ++i)
                campos << rs.value(i).toString().trimmed();
            r << campos.join('|');
        }
        return r;
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, InsumosBase, dbtest::kMotores, dbtest::nombreMotor);

// The stored lists are replaced by the grids' rows; another item's stay.
TEST_P(InsumosBase, TheGridsReplaceTheStoredLists)
{
    auto& cn = ModGlobal::gDB().gCnn();
    cn.Execute("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ('" + kItem
               + "', 'VIEJO', '   1', 7)");
    cn.Execute("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ("
               "'                       91', 'AJENO', '   1', 7)");
    cn.Execute("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IdTarea, DESCRIPCION, Minutos, Segundos) VALUES ('" + kItem
               + "', 'T9', 'VIEJA', 1, 1)");
    const GrillaMemoria insumos = Grilla({{"O'BRIEN", "SAL", "1", "25"}, {"12", "HARINA", "2", "1,5"}});
    const GrillaMemoria tareas = Grilla({{"1", "ARMADO D'ANGELO", "15", "30"}});
    QStringList lista = InsumosGrabacion::Sentencias("90", insumos, tareas);
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    ModGlobal::GActualizarDatoScript(lista, error, nativo, false, false, lote, mensaje, false);
    ASSERT_FALSE(error) << mensaje.toStdString();
    // Grid order was O'BRIEN, then 12; the padded 12 sorts first because its leading blanks come
    // before letters.
    EXPECT_EQ(Filas("SELECT IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD FROM V_MA_INSUMOS WHERE IDARTICULO "
                    "IN ('" + kItem + "', '                       91') ORDER BY IDARTICULO, IDARTICULOINSUMO"),
              QStringList({"90|12|2|1.5", "90|O'BRIEN|1|25", "91|AJENO|1|7"}));
    EXPECT_EQ(Filas("SELECT IdTarea, DESCRIPCION, Minutos, Segundos FROM V_MA_INSUMOSTAREAS WHERE IDARTICULO = '" + kItem
                    + "'"),
              QStringList({"1|ARMADO D'ANGELO|15|30"}));
}

}  // namespace
