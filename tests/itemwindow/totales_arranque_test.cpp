// The document totals after the program's own start-up: the demo database
// has the tables they read, and a pricing instance totals in-memory grids
// with the demo's settings, showing nothing.
#include <gtest/gtest.h>

#include <QLineEdit>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "pricing/clstotales.h"
#include "pricing/grilla.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("ARRANQUE41");

TEST(ArranqueTotales, ImporteDeUnDocumentoSinVentana)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 10, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    op.clear();

    for (const char* tabla : {"libroivacompras", "C_PROVEEDORES_CCOMPRA", "V_TA_PERCEPCION"}) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ") + QLatin1String(tabla), rs);
        EXPECT_TRUE(rs.isOpen()) << tabla;
    }

    GrillaMemoria tareas(1, 30);
    GrillaMemoria articulos(2, 100);
    articulos.setTextMatrix(1, 0, QStringLiteral("A1"));
    articulos.setTextMatrix(1, 8, QStringLiteral("3"));
    articulos.setTextMatrix(1, 20, QStringLiteral("10,005"));
    GrillaMemoria conceptos(2, 10);
    conceptos.setTextMatrix(1, 0, QStringLiteral("C1"));
    conceptos.setTextMatrix(1, 1, QStringLiteral("5"));
    conceptos.setTextMatrix(1, 6, QStringLiteral("-1"));
    clsTotales c;
    // 30.015 taxed at the demo's 21 % (6.3032) and 5 untaxed, at 2 decimals.
    EXPECT_EQ(c.ObtieneImporte(&tareas, &articulos, &conceptos).toString(), QStringLiteral("41.32"));
    EXPECT_EQ(c.ObtieneImporteNeto(&tareas, &articulos, &conceptos).toString(), QStringLiteral("35.015"));
    EXPECT_TRUE(op.prompts().empty());

    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

}  // namespace
