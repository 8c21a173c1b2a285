// The item window started as `articulos` is, on a demo of its own, driven
// with keys and clicks: an unchanged F2 changes no row of the database
// whether the item came on the command line or by its code, its categories
// included.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "ventana_util.h"
#include "volcado_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("REPARAVENTANA");

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

QWidget* foco(QWidget& w) { return QApplication::focusWidget() ? QApplication::focusWidget() : &w; }

class ReparacionesVentana : public ::testing::Test {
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
    FrmTarmenoSuper* arranca(const QString& extra)
    {
        if (w_) {
            cierraPrograma(*w_);
            delete w_;
            w_ = nullptr;
        }
        const QString linea = "@Server=sqlite;@DbName=" + kBase
                              + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;" + extra;
        Ganchos::lineaComando() = [linea] { return linea; };
        VentanaArticulos::instala();
        Articulos::Main(linea);
        w_ = VentanaArticulos::actual();
        return w_;
    }
    FrmTarmenoSuper* w_ = nullptr;
};

// The demo's items whose chains differ, opened on the command line or by
// their code and saved with F2: no row of any table changes.
TEST_F(ReparacionesVentana, AnUnchangedSaveChangesNoRow)
{
    const struct Caso {
        const char* codigo;
        bool porLinea;
    } casos[] = {{"FLETE-EJEMPLO", true}, {"FLETE-EJEMPLO", false}, {"COSTO-EJEMPLO", true}, {"COSTO-EJEMPLO", false},
                 {"FICHA-REMERA", true},  {"FICHA-REMERA", false},  {"1", true},             {"1", false}};
    for (const Caso& k : casos) {
        const std::string que = std::string(k.codigo) + (k.porLinea ? " @IdArticulo" : " typed");
        SCOPED_TRACE(que);
        FrmTarmenoSuper* w = arranca(k.porLinea ? "@IdArticulo=" + QString::fromLatin1(k.codigo) + ";" : QString());
        ASSERT_TRUE(w);
        if (!k.porLinea)
            tecleaCodigo(*w, QString::fromLatin1(k.codigo));
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        QTest::keyClick(foco(*w), Qt::Key_F2);
        EXPECT_FALSE(w->mError);
        for (const auto& p : testsupport::op().prompts())
            ADD_FAILURE() << p.text.toStdString();
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString(), "");
    }
}

// The combo keeps its two categories through F2, opened on the command
// line or by its code.
TEST_F(ReparacionesVentana, CategoriesSurviveAnUnchangedSave)
{
    for (bool porLinea : {true, false}) {
        FrmTarmenoSuper* w = arranca(porLinea ? QStringLiteral("@IdArticulo=COMBO-ASADO;") : QString());
        ASSERT_TRUE(w);
        if (!porLinea)
            tecleaCodigo(*w, QStringLiteral("COMBO-ASADO"));
        ASSERT_TRUE(w->mModificacion);
        testsupport::op().clear();
        QTest::keyClick(foco(*w), Qt::Key_F2);
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_ARTCATREL WHERE IDARTICULO = " + c25("COMBO-ASADO")).toInt(), 2)
            << porLinea;
    }
}

}  // namespace
