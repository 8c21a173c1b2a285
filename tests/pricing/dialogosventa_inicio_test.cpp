// The four sales-side windows after the program's own start-up on a demo
// database: they read the session's database, settings and colours, with
// nothing installed but the scripted operator.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "core/modglobal.h"
#include "data/connstring.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "platform/controles.h"
#include "pricing/frmcargapercepciones.h"
#include "pricing/frmcotiz.h"
#include "pricing/frmcuotas.h"
#include "pricing/frmdatostarjeta.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "ventanaventa.h"

using namespace ventaventa;

namespace {

// The order matters: the base is created and filled, the hooks are installed, Articulos::Main
// opens the session, and then the windows run one after another on it. Hooks, operator and
// connections are shared by the whole process, so the end of the test puts them back.
TEST(DialogosVentaTrasElInicio, LosCuatroDialogosSobreLaBaseDeLaSesion)
{
    // Set before the demo data is loaded, because the loader is handed Claves::Hash; it goes back
    // to 0 at the end.
    Claves::setIteraciones(1000);
    const QString base = QStringLiteral("VTINICIO");
    {
        QFile::remove(ConnString::sqliteFileFor(base));
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(base, &error)) << error.toStdString();
        // Lives in this block so that it is gone before the program opens its own connection to
        // the same base.
        AdoConnection cn;
        cn.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;").arg(base));
        DemoData::Opciones o;
        o.articulos = 5;
        o.guardaClave = Claves::Hash;
        ASSERT_TRUE(DemoData::cargar(cn, o, &error)) << error.toStdString();
        // This is the one province the perceptions window will list, which is why its count is
        // expected to be 1.
        cn.Execute(QStringLiteral("INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('   2', 'Catamarca')"));
    }
    auto& op = testsupport::op();
    op.clear();
    // Must be in place before Articulos::Main runs. The name is captured by value, so the hook
    // holds its own copy for as long as it stays installed.
    Ganchos::lineaComando() = [base] {
        return QStringLiteral("@Server=sqlite; @DbName=%1; @Usuario=ADMIN; @Password=admin; @UsuarioLogeado=ADMIN; @Caja=1;")
            .arg(base);
    };
    Ganchos::ventanaArticulos() = [](const Ganchos::LlamadaVentana&) {};
    Articulos::Main();
    ASSERT_TRUE(ModGlobal::gDB().gOpenFlag);
    // A message shown during start-up is a failure, reported with its text. The list is then
    // cleared so that the final count covers the windows alone.
    for (const auto& p : op.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    op.clear();
    const QColor colorFoco = Convenciones::ColorVB(ModGlobal::gCFondo);
    // Were this white, the check of the focused field's colour could pass without the setting
    // having been read.
    EXPECT_NE(colorFoco, QColor(Qt::white));   // the demo's setting

    FrmDatosTarjeta tarjeta;
    tarjeta.pCodigoCta = QStringLiteral("VISA");
    ASSERT_TRUE(muestra<FrmDatosTarjeta>(tarjeta, [&](FrmDatosTarjeta& v) {
        EXPECT_EQ(fondo(foco()), colorFoco);
        // Text in the form a card reader sends: what lies between %B and the first & ends up in
        // SocioNro, and the next part in Observaciones.
        escribe(QStringLiteral("%B4509123456789012&PEREZ/JUAN&2512"));
        tecla(Qt::Key_Return);
        for (const char* t : {"77", "3", "A1"}) {
            escribe(QString::fromLatin1(t));
            tecla(Qt::Key_Return);
        }
        tecla(Qt::Key_Return);   // on "Aceptar"
    }));
    EXPECT_EQ(tarjeta.SocioNro, QStringLiteral("4509123456789012"));
    EXPECT_EQ(tarjeta.Observaciones, QStringLiteral("PEREZ/JUAN"));
    EXPECT_EQ(tarjeta.Autorizacion, QStringLiteral("A1"));

    // The demo's card plans: 4 instalments take the plan of 6 at 10 %.
    FrmCuotas cuotas;
    cuotas.pCuenta = QStringLiteral("VISA");
    cuotas.pTotalTjt = Currency::fromInt64(200);
    cuotas.pTotalPer = Currency::fromInt64(20);
    ASSERT_TRUE(muestra<FrmCuotas>(cuotas, [&](FrmCuotas& v) {
        escribe(QStringLiteral("4"));
        tecla(Qt::Key_Return);
        // The surcharge is 10 % of 200, that is 20, so the amount is 220; pTotalPer does not
        // change either figure.
        EXPECT_TRUE(v.SlotElegido(2));
        EXPECT_EQ(v.Campo(QStringLiteral("IMPORTE"))->text(), QStringLiteral("220"));
        tecla(Qt::Key_F2);
    }));
    EXPECT_TRUE(cuotas.pAceptar);
    EXPECT_EQ(cuotas.pRecargoTjt, Currency::fromInt64(20));

    FrmCargaPercepciones percepciones;
    ASSERT_TRUE(muestra<FrmCargaPercepciones>(percepciones, [&](FrmCargaPercepciones& v) {
        ASSERT_EQ(v.CmbProvincias->count(), 1);
        // The list opens with nothing chosen, so a single Down lands on its first entry.
        tecla(Qt::Key_Down);
        tecla(Qt::Key_Return);
        escribe(QStringLiteral("12,50"));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_F2);
    }));
    EXPECT_TRUE(percepciones.pAcepto);
    EXPECT_EQ(percepciones.pTotalPercepciones, Currency::fromString(QStringLiteral("12.5")));
    EXPECT_EQ(percepciones.LstPercepciones->topLevelItem(0)->text(1), QStringLiteral("Catamarca"));

    FrmCotiz cotiz;
    ASSERT_TRUE(muestra<FrmCotiz>(cotiz, [&](FrmCotiz& v) {
        EXPECT_EQ(v.CmbMoneda->count(), 2);
        v.CmbMoneda->setCurrentIndex(1);   // "DOLARES", as picked from the list
        escribe(QStringLiteral("2"));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Tab);
        escribe(QStringLiteral("1050"));
        tecla(Qt::Key_Return);
        // 2 x 1050, shown with two decimals and no thousands point.
        EXPECT_EQ(v.TxtImporte->text(), QStringLiteral("2100,00"));
        clic(v.CmdOK);
    }));
    EXPECT_EQ(cotiz.Moneda, QStringLiteral("2"));
    EXPECT_EQ(cotiz.Cotizacion, Currency::fromInt64(1050));
    EXPECT_EQ(op.prompts().size(), 4u);   // the four windows, no message

    // The connections are released before the file is removed, since some platforms refuse to
    // delete a file that is still open.
    ModGlobal::FinDeSesion();
    ModGlobal::liberarConexiones();
    Ganchos::restablece();
    Claves::setIteraciones(0);
    op.clear();
    QFile::remove(ConnString::sqliteFileFor(base));
}

}  // namespace
