// The item window started as `articulos` is, walked as a clerk who only
// looks: every demo item typed, every tab clicked and every box given
// Enter, nothing typed, then F2.  No row of the database changes, and no
// Enter from a box lands on a command that changes the item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

#include "recorrido_util.h"
#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("RECORREVENTANA");

class RecorridoVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
        testsupport::op().clear();
    }
    void TearDown() override
    {
        if (w_)
            cierraPrograma(*w_);
        limpiaArranque(w_, kBase);
        w_ = nullptr;
    }
    FrmTarmenoSuper* arranca()
    {
        const QString linea =
            "@Server=sqlite;@DbName=" + kBase + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;";
        Ganchos::lineaComando() = [linea] { return linea; };
        VentanaArticulos::instala();
        Articulos::Main(linea);
        w_ = VentanaArticulos::actual();
        if (w_) {
            QApplication::setActiveWindow(w_);
            w_->activateWindow();
        }
        return w_;
    }
    FrmTarmenoSuper* w_ = nullptr;
};

// The commands beside the code and barcode boxes change them when pressed.
bool cambiaDatos(const QWidget* w)
{
    const auto* b = qobject_cast<const QAbstractButton*>(w);
    if (!b)
        return false;
    for (const char* n : {"cmdDV", "cmdlibre", "cmdBuscaHuecos"})
        if (b->objectName() == QLatin1String(n))
            return true;
    return false;
}

TEST_F(RecorridoVentana, EnterThroughEveryBoxAndTabOfEveryDemoItemChangesNoRow)
{
    FrmTarmenoSuper* w = arranca();
    ASSERT_TRUE(w);
    // The window opens ready for a code.
    EXPECT_EQ(w->focusWidget(), w->txtFields[0]);
    // Sale prices as the larger demo has them above 2.237 (items 160 and
    // 150): on the rounding step, and half a cent off it.
    for (const char* sql : {"UPDATE V_MA_PRECIOS SET COSTO = 1580, PRECIO1 = 2212, PRECIO4 = 2449 WHERE LTRIM(IDARTICULO) = '1' "
             "AND TIPOLISTA = 'V'",
             "UPDATE V_MA_PRECIOS SET COSTO = 1487.5, PRECIO1 = 2082.5, PRECIO4 = 2305.625 WHERE "
             "LTRIM(IDARTICULO) = '2' AND TIPOLISTA = 'V'",
             "UPDATE V_TARMENO SET COSTO = 1580, PRECIO1 = 1580 WHERE LTRIM(IDARTICULO) = '1'",
             "UPDATE V_TARMENO SET COSTO = 1487.5, PRECIO1 = 1487.5 WHERE LTRIM(IDARTICULO) = '2'"})
        ejecuta(QString::fromLatin1(sql));
    const QStringList codigos = volcadotest::CodigosArticulos();
    ASSERT_GT(codigos.size(), 20);
    int enters = 0;
    for (const QString& codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        const QStringList antes = volcadotest::Volcado();
        tecleaCodigo(*w, codigo);
        if (!w->mModificacion) {
            ADD_FAILURE() << codigo.toStdString() << " not shown when typed";
            continue;
        }
        recorridotest::Observador o;
        o.antesDeEnter = [&](QLineEdit*) { ++enters; };
        o.despuesDeEnter = [&](QLineEdit* caja, QWidget* destino) {
            EXPECT_FALSE(cambiaDatos(destino)) << codigo.toStdString() << ": Enter from "
                                               << caja->property("DataField").toString().toStdString()
                                               << " lands on " << destino->objectName().toStdString();
        };
        recorridotest::recorre(w, o);
        testsupport::op().clear();
        EXPECT_EQ(w->txtFields[0]->text().trimmed(), codigo);
        EXPECT_TRUE(w->mModificacion);
        grabaSinAvisos(*w, codigo.toStdString());
        EXPECT_EQ(recorridotest::cambios(antes, volcadotest::Volcado()), "") << codigo.toStdString();
    }
    // Every item was walked through its boxes, not only its code.
    EXPECT_GT(enters, 30 * codigos.size());
}

}  // namespace
