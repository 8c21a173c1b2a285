// The item window as station A while station B changes or deletes the item
// it shows, on SQLite and PostgreSQL, the program started through its own
// start-up and driven with keys; the whole database compared.  A save
// writes what A changed against the row as the window loaded it: B's other
// columns stay, a column both changed is asked about, and an item B deleted
// is never written again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "dosestaciones_util.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/operador.h"
#include "session/articulos.h"
#include "session/ganchos.h"

namespace {

using dosestaciones::mensajes;
using ventanatest::foco;
using volcadotest::Diferencias;
using volcadotest::Volcado;

const QString kTres = QStringLiteral("WHERE LTRIM(IDARTICULO) = '3'");

class VentanaDosEstaciones : public dosestaciones::DosEstaciones {
protected:
    void SetUp() override
    {
        creaOficina("DOSVENTANA");
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString l = linea();
        Ganchos::lineaComando() = [l] { return l; };
        VentanaArticulos::instala();
        Articulos::Main(l);
        w_ = VentanaArticulos::actual();
        ASSERT_TRUE(w_);
        QApplication::setActiveWindow(w_);
        ventanatest::tecleaCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        testsupport::op().clear();
    }
    void TearDown() override
    {
        delete w_;
        Ganchos::restablece();
        DosEstaciones::TearDown();
    }
    // The description box given `texto`, as the clerk types it.
    void descripcion(const QString& texto)
    {
        QLineEdit* caja = w_->Txt(QStringLiteral("Descripcion"));
        ASSERT_TRUE(caja);
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }
    void f2() { QTest::keyClick(foco(*w_), Qt::Key_F2); }

    FrmTarmenoSuper* w_ = nullptr;
};

TEST_P(VentanaDosEstaciones, ADescriptionSaveKeepsTheCostAndPricesAnotherStationStored)
{
    estacionB({"UPDATE V_TARMENO SET COSTO = 200, PRECIO1 = 200 " + kTres});
    const QStringList antes = Volcado();
    descripcion(QStringLiteral("TORNILLO DE LA ESTACION A"));
    f2();
    EXPECT_FALSE(w_->mError) << mensajes().toStdString();
    // the one change: A's description on item 3's row (B's cost and price
    // stay, no date of a last cost, no sale row rewritten)
    const QStringList cambios = dosestaciones::Cambios(antes);
    ASSERT_EQ(cambios.size(), 2) << cambios.join('\n').toStdString();
    QString sinDescripcion = cambios[1].mid(2);
    const QString quitada = cambios[0].mid(2);
    EXPECT_TRUE(sinDescripcion.contains("=TORNILLO DE LA ESTACION A,")) << sinDescripcion.toStdString();
    const QRegularExpression desc(QStringLiteral("DESCRIPCION=[^,]*,"), QRegularExpression::CaseInsensitiveOption);
    sinDescripcion.replace(desc, QString());
    EXPECT_EQ(sinDescripcion, QString(quitada).replace(desc, QString()));
    EXPECT_EQ(ventanatest::valor("SELECT COSTO FROM V_TARMENO " + kTres).toDouble(), 200.0);
}

TEST_P(VentanaDosEstaciones, AColumnBothStationsChangedIsAskedAbout)
{
    estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'DE LA ESTACION B' " + kTres});
    const QStringList antes = Volcado();
    descripcion(QStringLiteral("DE LA ESTACION A"));
    // No: nothing written, the window keeps what A typed
    testsupport::op().pushAnswer(Msg::No);
    f2();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0],
              "El articulo 3 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la otra "
              "estacion?");
    EXPECT_TRUE(w_->mError);
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    EXPECT_EQ(w_->Txt(QStringLiteral("Descripcion"))->text(), "DE LA ESTACION A");
    EXPECT_TRUE(w_->mModificacion);
    // Yes: A's description goes over B's
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    f2();
    EXPECT_FALSE(w_->mError) << mensajes().toStdString();
    EXPECT_EQ(ventanatest::valor("SELECT DESCRIPCION FROM V_TARMENO " + kTres).toString().trimmed(),
              "DE LA ESTACION A");
}

TEST_P(VentanaDosEstaciones, AnItemDeletedAtAnotherStationIsToldAndNeverWrittenAgain)
{
    borraEnB(QStringLiteral("3"));
    const QStringList antes = Volcado();
    descripcion(QStringLiteral("TORNILLO DE LA ESTACION A"));
    testsupport::op().pushAnswer(Msg::Yes);   // clear the window
    f2();
    ASSERT_EQ(testsupport::op().messages().size(), 1u) << mensajes().toStdString();
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith(
        "El articulo 3 ya no existe: fue borrado en otra estacion. No se grabaron sus cambios."))
        << mensajes().toStdString();
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    // the window cleared for the next code
    EXPECT_FALSE(w_->mModificacion);
    EXPECT_TRUE(w_->txtFields[0]->text().trimmed().isEmpty());
    EXPECT_TRUE(w_->txtFields[0]->isEnabled());
}

TEST_P(VentanaDosEstaciones, AnItemDeletedWhileTheSaveAsksIsNotWritten)
{
    // B changes the description, then deletes the item while A is asked
    // whether to go over B's change: the update finds no row.
    estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'DE LA ESTACION B' " + kTres});
    descripcion(QStringLiteral("DE LA ESTACION A"));
    QStringList antes;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        borraEnB(QStringLiteral("3"));
        antes = Volcado();
        return QVariant(int(Msg::Yes));
    });
    testsupport::op().pushAnswer(Msg::No);   // the window stays as it is
    f2();
    ASSERT_EQ(testsupport::op().messages().size(), 2u) << mensajes().toStdString();
    EXPECT_TRUE(testsupport::op().messages()[1].contains("ya no existe")) << mensajes().toStdString();
    EXPECT_TRUE(w_->mError);
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    EXPECT_EQ(w_->Txt(QStringLiteral("Descripcion"))->text(), "DE LA ESTACION A");
}

INSTANTIATE_TEST_SUITE_P(Motores, VentanaDosEstaciones, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
