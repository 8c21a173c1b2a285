// articulos-ficha as station A while station B changes or deletes the item
// it shows, on SQLite and PostgreSQL, started through its own start-up and
// driven with keys; the whole database compared.  The card never inserts
// again an item it showed as stored, and writes what it changed against
// the row as it loaded it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "../itemwindow/dosestaciones_util.h"
#include "itemcard/fichaarticulos.h"
#include "platform/operador.h"
#include "programa_util.h"
#include "session/articulos.h"
#include "session/ganchos.h"

namespace {

using dosestaciones::mensajes;
using fichatest::foco;
using volcadotest::Diferencias;
using volcadotest::Volcado;

class FichaDosEstaciones : public dosestaciones::DosEstaciones {
protected:
    void SetUp() override
    {
        creaOficina("DOSFICHA");
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString l = linea();
        Ganchos::lineaComando() = [l] { return l; };
        FichaArticulos::instala();
        Articulos::Main(l);
        w_ = FichaArticulos::actual();
        ASSERT_TRUE(w_);
        QApplication::setActiveWindow(w_);
        fichatest::abrePorCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        testsupport::op().clear();
    }
    void TearDown() override
    {
        delete FichaArticulos::actual();
        Ganchos::restablece();
        DosEstaciones::TearDown();
    }

    frmTarmeno* w_ = nullptr;
};

TEST_P(FichaDosEstaciones, ASalePriceOnAnItemDeletedAtAnotherStationInsertsNothing)
{
    borraEnB(QStringLiteral("3"));
    const QStringList antes = Volcado();
    QTest::keyClick(foco(*w_), Qt::Key_F12);
    fichatest::teclea(*w_, "Precio4", QStringLiteral("200"));
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);   // the card stays as it is
    QTest::keyClick(foco(*w_), Qt::Key_F2);
    // told that the item is gone, never asked the new item's question
    ASSERT_EQ(testsupport::op().messages().size(), 1u) << mensajes().toStdString();
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith("El articulo 3 ya no existe: fue borrado en otra estacion."))
        << mensajes().toStdString();
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    EXPECT_TRUE(w_->mError);
    EXPECT_TRUE(w_->mModificacion);
    EXPECT_FALSE(w_->mAlta);
}

TEST_P(FichaDosEstaciones, ADescriptionSaveKeepsTheCostAnotherStationStored)
{
    estacionB({"UPDATE V_TARMENO SET COSTO = 200, PRECIO1 = 200 WHERE LTRIM(IDARTICULO) = '3'"});
    const QStringList antes = Volcado();
    fichatest::teclea(*w_, "Descripcion", QStringLiteral("TORNILLO DE LA ESTACION A"));
    testsupport::op().clear();
    QTest::keyClick(foco(*w_), Qt::Key_F2);
    EXPECT_FALSE(w_->mError) << mensajes().toStdString();
    // the one change: A's description on item 3's row
    const QStringList cambios = dosestaciones::Cambios(antes);
    ASSERT_EQ(cambios.size(), 2) << cambios.join('\n').toStdString();
    const QRegularExpression desc(QStringLiteral("DESCRIPCION=[^,]*,"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(cambios[1].contains("=TORNILLO DE LA ESTACION A,")) << cambios[1].toStdString();
    EXPECT_EQ(cambios[1].mid(2).replace(desc, QString()), cambios[0].mid(2).replace(desc, QString()));
}

TEST_P(FichaDosEstaciones, ASaveWritesTheCategoriesThisStationChanged)
{
    for (const dosestaciones::CasoCategorias& k : dosestaciones::casosCategorias()) {
        SCOPED_TRACE(k.nombre);
        estacionB(dosestaciones::soloCategoria1());
        fichatest::abrePorCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        ASSERT_EQ(w_->Txt(QStringLiteral("IdCategoria"))->text(), "PARRILLA, ");
        estacionB(k.enB);
        const QStringList antes = Volcado();
        if (k.tecleadas)
            fichatest::teclea(*w_, "IdCategoria", QString::fromLatin1(k.tecleadas));
        else
            fichatest::teclea(*w_, "Descripcion", QStringLiteral("TORNILLO DE LA ESTACION A"));
        dosestaciones::grabaCategorias(k, antes, [&] {
            QTest::keyClick(foco(*w_), Qt::Key_F2);
            return w_->mError;
        });
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, FichaDosEstaciones, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
