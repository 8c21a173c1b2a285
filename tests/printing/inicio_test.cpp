// The print rows of the demo invoice after the program's own start-up on a
// fresh demo database, as the voucher printer will prepare them.

#include <gtest/gtest.h>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "printing/vouchers/generaauxiliar.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"

namespace {

QStringList filas(const QString& sql)
{
    AdoRecordset rs;
    rs.Open(sql, &ModGlobal::gDB().gCnn());
    QStringList out;
    for (; !rs.EOF_(); rs.MoveNext()) {
        QStringList cols;
        for (int i = 0; i < rs.fieldCount(); ++i)
            cols << (rs.value(i).isNull() ? QStringLiteral("<null>") : rs.value(i).toString());
        out << cols.join(u'|');
    }
    return out;
}

TEST(FilasComprobanteTrasElInicio, LaFacturaDemoTieneEncabezadoPieEImporteEnLetras)
{
    Claves::setIteraciones(1000);
    {
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("IMPRINICIO"), &error)) << error.toStdString();
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=IMPRINICIO;"));
        ASSERT_TRUE(cn.isOpen());
        DemoData::Opciones op;
        op.guardaClave = Claves::Hash;
        ASSERT_TRUE(DemoData::cargar(cn, op, &error)) << error.toStdString();
    }
    auto& op = testsupport::op();
    op.clear();
    Articulos::Main(QStringLiteral("@Server=sqlite; @DbName=IMPRINICIO; @Usuario=ADMIN; @Password=admin; "
                                   "@UsuarioLogeado=ADMIN; @Caja=1;"));
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);

    // As the generic voucher print calls it.
    ModGlobal::ParametrosFilasComprobante p;
    p.TC = QStringLiteral("FC");
    p.SucursalDesde = QStringLiteral("0001");
    p.NumeroDesde = QStringLiteral("00000001");
    p.LetraDesde = QStringLiteral("A");
    p.ComplementoDesde = QStringLiteral("0");
    p.FilasTitulo = 3;
    ModGlobal::GeneraAuxiliarComprobantes(p).Ejecuta();

    const QString palabras = QStringLiteral(" un mil doscientos treinta y cuatro Pesos con 56/100");
    const QString encabezado = QStringLiteral("Entrega en el local de Av. Siempreviva 742");
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario, RTRIM(TC), IdComprobante, IdComplemento, Tipo, Encabezado, "
                                   "PieDePagina, IMPORTEENLETRAS, RTRIM(FormaDePago) FROM AUX_MV_CPTE ORDER BY ID")),
              (QStringList{ModGlobal::DuenoFilasImpresion() + "|FC|000100000001A|0||" + encabezado + "|<null>|" +
                               palabras + "|Contado efectivo",
                           ModGlobal::DuenoFilasImpresion() + "|FC|000100000001A|0||" + encabezado +
                               "|Gracias por su compra|" + palabras + "|Contado efectivo"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR")), QStringList{"1"});
    for (const auto& pr : op.prompts())
        ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

}  // namespace
