// "Grabar" as station A while station B changes or deletes a stored child
// the grid shows, on SQLite and PostgreSQL: the grid is written against
// the rows as the window read them, so B's cells stay, a cell both changed
// is asked about, and a child B deleted is told and never inserted again.
#include <gtest/gtest.h>

#include <QPushButton>
#include <memory>
#include <QTest>

#include "base_variantes.h"
#include "platform/operador.h"
#include "variants/tablasarticulo.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

const QString kHijo = QStringLiteral("REMERA-LISA|H|2|3");

QString texto(const QString& col)
{
    return valor("SELECT " + col + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(kHijo))
        .toString()
        .trimmed();
}

class VariantesDosEstaciones : public BaseVariantes {
protected:
    void SetUp() override
    {
        BaseVariantes::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        v_ = std::make_unique<frmArtTalles>();
        carga(*v_, "REMERA-LISA", "REMERA LISA");
        muestra(*v_);
        fila_ = filaDe(v_->MSFlexGrid1, kHijo);
        ASSERT_GT(fila_, 0);
    }
    void TearDown() override
    {
        v_.reset();
        BaseVariantes::TearDown();
    }
    // Station B's statements, on a connection of its own.
    static void estacionB(const QStringList& sentencias)
    {
        const DB_Dll& db = ModGlobal::gDB();
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=" + db.gServidor + ";Database =" + db.gDBName + ";UId=" + db.gUsuario
                + ";Pwd=" + db.gUserPassWord + ";");
        for (const QString& s : sentencias)
            cn.Execute(s);
        cn.Close();
    }
    void graba() { QTest::mouseClick(v_->cmdGrabarArticulos, Qt::LeftButton); }

    std::unique_ptr<frmArtTalles> v_;
    int fila_ = -1;
};

TEST_P(VariantesDosEstaciones, AnotherStationsCellIsKeptAndItsDeletedChildIsNotInsertedAgain)
{
    estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'DE LA ESTACION B' WHERE IDARTICULO = " + DB_Dll::Comillas(kHijo)});
    escribeCelda(*v_, fila_, kColProveedor, "PROV-A");
    {
        Avisos aviso;
        graba();
        EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    }
    EXPECT_EQ(texto("CodigoArtProveedor"), "PROV-A");
    EXPECT_EQ(texto("DESCRIPCION"), "DE LA ESTACION B");

    // B deletes the child; A's next save says so and inserts nothing
    estacionB(TablasArticulo::SentenciasBaja(Utilidades::FormateaCodigo(kHijo, 25)));
    const int articulos = valor("SELECT COUNT(*) FROM V_TARMENO").toInt();
    escribeCelda(*v_, fila_, kColProveedor, "PROV-A2");
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ok);
    Avisos aviso;
    graba();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0],
              "El articulo " + kHijo + " ya no existe: fue borrado en otra estacion. No se grabaron sus cambios.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO").toInt(), articulos);
    EXPECT_FALSE(valor("SELECT IDARTICULO FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(kHijo)).isValid());
}

TEST_P(VariantesDosEstaciones, ACellBothStationsChangedIsAskedAbout)
{
    estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'DE LA ESTACION B' WHERE IDARTICULO = " + DB_Dll::Comillas(kHijo)});
    escribeCelda(*v_, fila_, kColDescripcion, "DE LA ESTACION A");
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);
    graba();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "El articulo " + kHijo
                                                   + " fue modificado en otra estacion: ¿desea grabar sus cambios "
                                                     "sobre los de la otra estacion?");
    EXPECT_EQ(texto("DESCRIPCION"), "DE LA ESTACION B");
    EXPECT_TRUE(v_->mGrillaModificada);

    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    Avisos aviso;
    graba();
    EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    EXPECT_EQ(texto("DESCRIPCION"), "DE LA ESTACION A");
}

// B gives the child the description "FB" and the supplier code "PB2"; A
// types "FA" in its description: "Grabar", "Sí" stores FA and keeps PB2,
// and a second "Grabar" with nothing typed asks nothing and writes
// nothing.  The child B then deletes is told, and "Grabado correctamente!"
// does not follow when nothing else was stored.
TEST_P(VariantesDosEstaciones, ASecondGrabarWritesOnlyWhatThisWindowChangedSinceTheFirst)
{
    estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'FB', CodigoArtProveedor = 'PB2' WHERE IDARTICULO = "
               + DB_Dll::Comillas(kHijo)});
    escribeCelda(*v_, fila_, kColDescripcion, "FA");
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    {
        Avisos aviso;
        graba();
        EXPECT_EQ(aviso.texto(), "Grabado correctamente!");
    }
    EXPECT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(texto("DESCRIPCION"), "FA");
    EXPECT_EQ(texto("CodigoArtProveedor"), "PB2");

    testsupport::op().clear();
    {
        Avisos aviso;
        graba();
    }
    EXPECT_TRUE(testsupport::op().messages().empty());
    EXPECT_EQ(texto("DESCRIPCION"), "FA");
    EXPECT_EQ(texto("CodigoArtProveedor"), "PB2");

    estacionB(TablasArticulo::SentenciasBaja(Utilidades::FormateaCodigo(kHijo, 25)));
    escribeCelda(*v_, fila_, kColProveedor, "PA");
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ok);
    Avisos aviso;
    graba();
    EXPECT_EQ(aviso.texto(), QString());
    EXPECT_EQ(testsupport::op().messages(),
              std::vector<QString>{"El articulo " + kHijo
                                   + " ya no existe: fue borrado en otra estacion. No se grabaron sus cambios."});
}

INSTANTIATE_TEST_SUITE_P(Motores, VariantesDosEstaciones, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
