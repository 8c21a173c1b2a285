// articulos-ficha's "Carga Rapida": an item the quick creation makes, and a
// stored item whose cost is typed there, are stored as the item windows
// store them (author, currency, the supplier's list price the cost chain
// starts from and the date of the cost), so that the card, and the item
// window, opening either and pressing F2 with nothing typed write nothing.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "programa_util.h"
#include "quickadd/altarapida.h"
#include "quickadd/frmartalta.h"
#include "session/articulos.h"
#include "session/ganchos.h"
#include "../itemwindow/volcado_util.h"

namespace {

using ventanatest::valor;

const QString kTres = QStringLiteral(" FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '3'");

// A box of the quick creation window clicked, its text typed over, Enter.
void escribe(FrmArtAlta& a, int indice, const QString& texto)
{
    QLineEdit* c = a.txtFields[size_t(indice)];
    QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
    c->selectAll();
    QTest::keyClicks(c, texto);
    QTest::keyClick(c, Qt::Key_Return);
}

void f2(QWidget* w) { QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_F2); }

bool grabado(FrmArtAlta& a)
{
    return a.LblProceso->text().startsWith(QStringLiteral("Se ha grabado correctamente el articulo "));
}

class AltaRapidaFicha : public fichatest::ProgramaDemo {
protected:
    AltaRapidaFicha() : ProgramaDemo("ALTARAPIDAFICHA") {}
    void TearDown() override
    {
        ProgramaDemo::TearDown();
        Ganchos::restablece();
        AltaRapida::reiniciaEstado();
    }
};

TEST_F(AltaRapidaFicha, WhatItStoresAnUnchangedF2KeepsInTheCardAndTheItemWindow)
{
    AltaRapida::reiniciaEstado();
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    const QString barra = valor("SELECT CODIGOBARRA" + kTres).toString().trimmed();
    ASSERT_FALSE(barra.isEmpty());
    bool abierta = false;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        FrmArtAlta* a = FrmArtAlta::actual();
        EXPECT_TRUE(a);
        if (!a)
            return QVariant(0);
        abierta = true;
        a->show();
        QApplication::setActiveWindow(a);
        // a new item, cost 100 and margin 40
        escribe(*a, AltaRapida::kDescripcion, QStringLiteral("HECHO EN CARGA RAPIDA"));
        escribe(*a, AltaRapida::kCosto, QStringLiteral("100"));
        escribe(*a, AltaRapida::kUtl_P1, QStringLiteral("40"));
        f2(a);
        EXPECT_TRUE(grabado(*a)) << a->LblProceso->text().toStdString();
        // item 3 scanned, its cost typed (127,75 before)
        escribe(*a, AltaRapida::kCodigo, barra);
        EXPECT_EQ(a->txtFields[AltaRapida::kIdArticulo]->text().trimmed(), QStringLiteral("3"));
        escribe(*a, AltaRapida::kCosto, QStringLiteral("150"));
        f2(a);
        EXPECT_TRUE(grabado(*a)) << a->LblProceso->text().toStdString();
        a->reject();
        return QVariant(0);
    });
    QString tag = QStringLiteral("CARGARAPIDA");
    w->UtilVel1_click(tag);
    ASSERT_TRUE(abierta);
    const QString nuevo =
        valor("SELECT IDARTICULO FROM V_TARMENO WHERE DESCRIPCION = 'HECHO EN CARGA RAPIDA'").toString().trimmed();
    ASSERT_FALSE(nuevo.isEmpty());
    const QString delNuevo = " FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '" + nuevo + "'";
    // stored as the item windows store them
    for (const QString& donde : {delNuevo, kTres}) {
        SCOPED_TRACE(donde.toStdString());
        EXPECT_EQ(valor("SELECT USUARIO" + donde).toString().trimmed(), QStringLiteral("ADMIN"));
        EXPECT_EQ(valor("SELECT MONEDA" + donde).toString(), QStringLiteral("   1"));
        EXPECT_FALSE(valor("SELECT FHULTIMOCOSTO" + donde).isNull());
        // the chain's list price gives the cost again (no discounts)
        EXPECT_EQ(Utilidades::ValorACur(valor("SELECT PRECIO1" + donde)),
                  Utilidades::ValorACur(valor("SELECT COSTO" + donde)));
    }
    EXPECT_EQ(Utilidades::ValorACur(valor("SELECT COSTO" + kTres)), Currency(150));

    // the card: each opened by its code, F2 with nothing typed
    for (const QString& codigo : {nuevo, QStringLiteral("3")}) {
        SCOPED_TRACE(codigo.toStdString());
        fichatest::abrePorCodigo(*w, codigo);
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        QTest::keyClick(fichatest::foco(*w), Qt::Key_F2);
        EXPECT_FALSE(w->mError);
        EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages().front().toStdString();
        const QStringList d = volcadotest::Diferencias(antes, volcadotest::Volcado());
        EXPECT_TRUE(d.isEmpty()) << d.join(u'\n').toStdString();
    }
    delete FichaArticulos::actual();

    // the item window on the same database: the same
    const QString linea = Ganchos::lineaComando()();
    VentanaArticulos::instala();
    Articulos::Main(linea);
    FrmTarmenoSuper* v = VentanaArticulos::actual();
    ASSERT_TRUE(v);
    QApplication::setActiveWindow(v);
    for (const QString& codigo : {nuevo, QStringLiteral("3")}) {
        SCOPED_TRACE(codigo.toStdString());
        ventanatest::tecleaCodigo(*v, codigo);
        ASSERT_TRUE(v->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        ventanatest::grabaSinAvisos(*v, "item window F2");
        const QStringList d = volcadotest::Diferencias(antes, volcadotest::Volcado());
        EXPECT_TRUE(d.isEmpty()) << d.join(u'\n').toStdString();
    }
    delete v;
}

}  // namespace
