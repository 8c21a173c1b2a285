// The unit equivalences of an item as the save stores them: the exact
// statements for the seven other units, the unit change, and on each
// engine the rows the statements and the general-equivalence copy leave.

#include <gtest/gtest.h>

#include "../data/dbtest_util.h"
#include "../data/engine_util.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "data/modglobal_sentencias.h"
#include "item/equivalenciasgrabacion.h"
#include "item/estadoarticulo.h"
#include "testsupport.h"

namespace {

using namespace EquivalenciasGrabacion;

const QString kItem = QStringLiteral("'                       90'");
const QString kCab = QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO,IDUNIDAD_EQUIV,IDUNIDAD,COEFICIENTE) ");
const QString kCabEan = QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD_EQUIV, IDUNIDAD, COEFICIENTE) ");

QString Borra(const QString& propia, const QString& otra)
{
    return "DELETE FROM S_TA_EQUIV WHERE IDARTICULO = " + kItem + " AND IDUNIDAD_EQUIV = '" + propia
           + "' AND IDUNIDAD = '" + otra + "'";
}

QString Identidad(const QString& u)
{
    return "IF NOT EXISTS(SELECT * FROM S_TA_EQUIV WHERE IDARTICULO = " + kItem + " AND IDUNIDAD = '" + u
           + "' AND IDUNIDAD_EQUIV = '" + u + "' ) " + kCab + "VALUES (" + kItem + ",'" + u + "','" + u + "',1)";
}

TEST(EquivalenciasGrabacion, OneDeleteAndInsertPerOtherUnit)
{
    Unidades u;
    u.codigo = " 90 ";
    u.unidad = "1";
    u.otras = {{{"2", "12"},      // purchase
                {"2", "10"},      // stock, the same unit: written after, so it wins
                {"", "5"},        // blank transport unit
                {"3", "0,5"},     // below one with a decimal comma
                {"1", "9"},       // the item's own unit
                {"CJ", "abc"},    // no number: 1
                {"4", "-2,123456"}}};
    const QStringList esperado{
        Borra("   1", "   2"), kCab + "VALUES (" + kItem + ",'   1','   2',12)",
        Borra("   1", "   2"), kCab + "VALUES (" + kItem + ",'   1','   2',10)",
        Borra("   1", "   3"), kCabEan + "VALUES (" + kItem + ",'   1','   3',0.5)",
        Borra("   1", "CJ"),   kCabEan + "VALUES (" + kItem + ",'   1','CJ',1)",
        Borra("   1", "   4"), kCabEan + "VALUES (" + kItem + ",'   1','   4',-2.1235)",
        Identidad("   1"),
    };
    EXPECT_EQ(Sentencias(u), esperado);

    // A unit equal to the item's in another letter case: identity only.
    Unidades caja;
    caja.codigo = "90";
    caja.unidad = "cj";
    caja.otras[0] = {"CJ", "6"};
    EXPECT_EQ(Sentencias(caja), QStringList({Identidad("cj")}));
}

TEST(EquivalenciasGrabacion, UnitChangeOfAStoredItem)
{
    EstadoArticulo e;
    e.mModificacion = true;
    e.mUnidadOriginal = "   1";
    CambioUnidad(e, "1");
    EXPECT_FALSE(e.mCambioUnidad);
    EXPECT_EQ(e.mUnidadNueva, "   1");
    CambioUnidad(e, "2");
    EXPECT_TRUE(e.mCambioUnidad);
    EXPECT_EQ(e.mUnidadNueva, "   2");
    e.mModificacion = false;
    CambioUnidad(e, "3");
    EXPECT_FALSE(e.mCambioUnidad);
    EXPECT_EQ(e.mUnidadNueva, "   2");
}

class EquivalenciasBase : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("EQUIV39"));
        RETURN_IF_SKIPPED_OR_FAILED();
        ModGlobal::gDB().SinMensajes = true;
    }
    void TearDown() override
    {
        ModGlobal::gDB().SinMensajes = false;
        ModGlobal::liberarConexiones();
    }
    static void corre(QStringList lista)
    {
        bool error = false;
        long nativo = 0;
        QString lote, mensaje;
        ModGlobal::GActualizarDatoScript(lista, error, nativo, false, false, lote, mensaje, false);
        ASSERT_FALSE(error) << mensaje.toStdString() << "\n" << lista.join("\n").toStdString();
    }
    static QStringList Filas(const QString& articulo)
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS FROM S_TA_EQUIV WHERE "
                                        "IDARTICULO = '" + articulo + "' ORDER BY IDUNIDAD, IDUNIDAD_EQUIV",
                                        rs);
        QStringList r;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            r << rs.value(0).toString().trimmed() + ">" + rs.value(1).toString().trimmed() + "="
                     + rs.value(2).toString() + (rs.value(3).toInt() == 1 ? " general" : "");
        return r;
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, EquivalenciasBase, dbtest::kMotores, dbtest::nombreMotor);

// A new item in unit 1: its own units, the identity row, and the general
// equivalences of unit 1 of other items, of either direction, once each;
// a pair the item's own rows already hold is not copied again.
TEST_P(EquivalenciasBase, OwnRowsAndTheGeneralCopy)
{
    const QString art = QString(23, ' ') + "90";
    auto& cn = ModGlobal::gDB().gCnn();
    cn.Execute("DELETE FROM S_TA_EQUIV");
    for (const char* fila : {"'                       80', '   2', '   1', 6, 1", "'                       81', '   2', '   1', 6, 1",
                             "'                       80', '   1', '   5', 0.5, 1", "'                       80', '   3', '   1', 4, 1",
                             "'                       80', '   7', '   1', 3, 0", "'                       80', '   8', '   9', 3, 1"})
        cn.Execute(QStringLiteral("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS) "
                                  "VALUES (%1)").arg(QString::fromLatin1(fila)));
    Unidades u;
    u.codigo = "90";
    u.unidad = "1";
    u.otras[0] = {"2", "12"};
    u.otras[1] = {"2", "10"};
    u.otras[2] = {"3", "2,5"};
    QStringList lista = Sentencias(u) + CopiaGenerales("90", "1");
    corre(lista);
    EXPECT_EQ(Filas(art), QStringList({"1>1=1", "1>5=0.5 general", "2>1=10", "3>1=2.5"}));

    // Saved again: the same rows, nothing doubled.
    corre(Sentencias(u) + CopiaGenerales("90", "1"));
    EXPECT_EQ(Filas(art).size(), 4);
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

}  // namespace
