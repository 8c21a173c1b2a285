// The print rows of the demo invoice after the program's own start-up on a
// fresh demo database, as the voucher printer will prepare them.

#include <gtest/gtest.h>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "printing/receipts/imp_recibos.h"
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
                                   "PieDePagina, IMPORTEENLETRAS, RTRIM(FormaDePago) FROM AUX_MV_CPTE WHERE Tipo IN ('') "
                                   "ORDER BY ID")),
              (QStringList{ModGlobal::DuenoFilasImpresion() + "|FC|000100000001A|0||" + encabezado + "|<null>|" +
                               palabras + "|Contado efectivo",
                           ModGlobal::DuenoFilasImpresion() + "|FC|000100000001A|0||" + encabezado +
                               "|Gracias por su compra|" + palabras + "|Contado efectivo"}));
    // The invoice's lines under their title, each with its item code, and
    // the batch summary after them.
    EXPECT_EQ(filas(QStringLiteral("SELECT Tipo, Seccion, Columna1, RTRIM(IDARTICULO), Columna5, RTRIM(Columna8) "
                                   "FROM AUX_MV_CPTE WHERE Tipo <> '' ORDER BY ID")),
              (QStringList{"3|<null>|<null>|<null>|<null>|<null>",
                           "M|Insumos - Materiales Utilizados - Productos|<null>|<null>|<null>|<null>",
                           "3|<null>|<null>|<null>|<null>|<null>",
                           "IN|<null>|COMBO-ASADO|COMBO-ASADO|850,00|",
                           "IN|<null>|7|                        7|192,28|L2024-07",
                           "ZZ|L2024-07|<null>|<null>|<null>|<null>"}));
    EXPECT_EQ(filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTEQR")), QStringList{"1"});
    for (const auto& pr : op.prompts())
        ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

TEST(FilasComprobanteTrasElInicio, UnReciboDeLaFacturaDemoEscribeSusFilasConLaClaveDeLaEstacion)
{
    Claves::setIteraciones(1000);
    {
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("IMPRRECIBO"), &error)) << error.toStdString();
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=IMPRRECIBO;"));
        ASSERT_TRUE(cn.isOpen());
        DemoData::Opciones op;
        op.guardaClave = Claves::Hash;
        ASSERT_TRUE(DemoData::cargar(cn, op, &error)) << error.toStdString();
    }
    auto& op = testsupport::op();
    op.clear();
    Articulos::Main(QStringLiteral("@Server=sqlite; @DbName=IMPRRECIBO; @Usuario=ADMIN; @Password=admin; "
                                   "@UsuarioLogeado=ADMIN; @Caja=1;"));
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    ASSERT_FALSE(ModGlobal::gEstacion.isEmpty());

    // A receipt that settles part of the demo invoice, paid in cash.
    AdoConnection& cn = ModGlobal::gDB().gCnn();
    cn.Execute(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, MEDIODEPAGO, TITULO, Dada_De_Baja) "
                              "VALUES ('CAJA', 'CAJA PESOS', 'EF', 0, 0)"));
    cn.Execute(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, CUENTA, TCO_ORIGEN, IDCOMPROBANTE_ORIGEN, "
                              "SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE, TC_PRINT, IDCOMPROBANTE_PRINT) "
                              "VALUES ('CB', '000100000001X', 'CL0001', 'FC', '000100000001A', '0001', '00000001', "
                              "'A', 1000, 'CB', '000100000001X')"));
    cn.Execute(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, SECUENCIA, IMPORTE, Detalle) "
                              "VALUES ('CB', '0001', '00000001', 'X', 'CAJA', 1, 1000, 'Pago a cuenta')"));
    QStringList formulas{QString()};
    IMP_Recibos::ParametrosRecibo p;
    p.TC = QStringLiteral("CB");
    p.Sucursal = QStringLiteral("0001");
    p.Numero = QStringLiteral("00000001");
    p.Letra = QStringLiteral("X");
    p.Cuenta = QStringLiteral("CL0001");
    p.Formulas = &formulas;
    p.Estacion = ModGlobal::gEstacion;
    IMP_Recibos::GeneraAuxiliarRecibo_PagoCobranza g(p);
    g.Ejecuta();
    EXPECT_EQ(filas(QStringLiteral("SELECT Usuario, RTRIM(TC), IdComprobante, Tipo, COLUMNA2, COLUMNA3, COLUMNA9, "
                                   "COLUMNA11 FROM AUX_MV_CPTE ORDER BY ID")),
              QStringList{ModGlobal::gEstacion + "|CB|000100000001X|1|FC  -000100000001A|1000,00|1234,56|0"});
    EXPECT_EQ(g.Concepto, QStringLiteral("Pago a cuenta"));
    for (const auto& pr : op.prompts())
        ADD_FAILURE() << pr.title.toStdString() << ": " << pr.text.toStdString();

    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
}

}  // namespace
