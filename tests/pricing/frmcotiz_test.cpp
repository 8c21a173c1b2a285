// The currency and rate window driven offscreen by keys and its keypad
// over the currencies of TA_MONEDAS: the amount recomputed, the keypad
// writing into the last number field that had the focus, the currency's
// position and the checks of the rate.

#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "pricing/frmcotiz.h"
#include "ui/uctecladonum.h"
#include "ventanaventa.h"

using namespace ventaventa;

namespace {

Currency cur(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

class Cotiz : public VentanaVenta {
protected:
    void SetUp() override
    {
        abre(QStringLiteral("VTCOTIZ"));
        preciostest::ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   7', ' EUROS ')"));
        preciostest::ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   1', 'PESOS')"));
        preciostest::ejecuta(QStringLiteral("INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('   5', 'REALES')"));
    }
};

// A key of the on-screen keypad clicked with the mouse: 0-9, 10 the
// decimal separator.
void pad(FrmCotiz& w, int boton) { clic(w.UCTecladoNum1->boton(boton)); }

TEST_F(Cotiz, TecladoCampoActivoEImporte)
{
    FrmCotiz w;
    ASSERT_TRUE(muestra<FrmCotiz>(w, [&](FrmCotiz& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Ingrese Moneda y Cotización"));
        EXPECT_FALSE(v.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        EXPECT_EQ(v.CmbMoneda->count(), 3);
        EXPECT_EQ(v.CmbMoneda->currentText(), QStringLiteral("PESOS"));
        EXPECT_EQ(v.CmbMoneda->itemText(2), QStringLiteral("EUROS"));
        EXPECT_EQ(foco(), v.TxtCantidad);
        EXPECT_EQ(v.mCampoActivo, 2);
        EXPECT_EQ(fondo(v.TxtCantidad), Convenciones::ColorVB(kFondoFoco));
        escribe(QStringLiteral("2"));
        EXPECT_EQ(v.UCTecladoNum1->Importe(), QStringLiteral("2"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), v.CmdOK);   // the order of tabs: quantity, accept, rate
        EXPECT_EQ(v.TxtImporte->text(), QStringLiteral("0,00"));
        tecla(Qt::Key_Tab);
        EXPECT_EQ(foco(), v.TxtCotiz);
        EXPECT_EQ(v.mCampoActivo, 1);
        escribe(QStringLiteral("350,5"));
        EXPECT_EQ(v.TxtImporte->text(), QStringLiteral("701,00"));   // at every change
        EXPECT_EQ(v.UCTecladoNum1->Importe(), QStringLiteral("350,5"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), v.CmbMoneda);
        // The list changes only by the mouse.
        tecla(Qt::Key_Down);
        EXPECT_EQ(v.CmbMoneda->currentIndex(), 0);
        captura(&v, QStringLiteral("frmcotiz.png"));

        // The keypad writes into the last number field that had the focus
        // (the rate), whatever has the focus now.
        pad(v, 3);
        pad(v, 10);
        pad(v, 5);
        EXPECT_EQ(v.TxtCotiz->text(), QStringLiteral("3,5"));
        EXPECT_EQ(v.TxtImporte->text(), QStringLiteral("7,00"));
        clic(v.UCTecladoNum1->botonAceptar());
        EXPECT_EQ(v.TxtCotiz->text(), QStringLiteral("3,5"));

        // Into the amount: replaced at once by quantity x rate.
        clic(v.TxtImporte);
        EXPECT_EQ(v.mCampoActivo, 3);
        pad(v, 9);
        EXPECT_EQ(v.TxtImporte->text(), QStringLiteral("7,00"));
        // Enter and Esc are bound to no button.
        v.TxtImporte->setFocus();
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Escape);
        EXPECT_TRUE(v.isVisible());

        // The quantity by the keypad after the focus went to a button.
        clic(v.TxtCantidad);
        v.TxtCantidad->setFocus();
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), v.CmdOK);
        EXPECT_EQ(v.mCampoActivo, 2);
        clic(v.UCTecladoNum1->botonBorrar());
        pad(v, 4);
        EXPECT_EQ(v.TxtCantidad->text(), QStringLiteral("4"));
        EXPECT_EQ(v.TxtImporte->text(), QStringLiteral("14,00"));

        // The third currency, picked from the list with the mouse.
        v.CmbMoneda->showPopup();
        QAbstractItemView* lista = v.CmbMoneda->view();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(lista->window()));
        QTest::mouseClick(lista->viewport(), Qt::LeftButton, {}, lista->visualRect(lista->model()->index(2, 0)).center());
        EXPECT_EQ(v.CmbMoneda->currentIndex(), 2);
        clic(v.CmdOK);
        EXPECT_FALSE(v.isVisible());
    }));
    EXPECT_FALSE(w.Cancelar);
    EXPECT_EQ(w.Moneda, QStringLiteral("3"));
    EXPECT_EQ(w.Cotizacion, cur("3.5"));
    EXPECT_EQ(w.TxtImporte->text(), QStringLiteral("14,00"));
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
}

TEST_F(Cotiz, CotizacionInvalidaYCancelar)
{
    auto& op = testsupport::op();
    FrmCotiz w;
    w.Moneda = QStringLiteral("X");
    w.Cotizacion = cur("7");
    ASSERT_TRUE(muestra<FrmCotiz>(w, [&](FrmCotiz& v) {
        for (const char* cotiz : {"abc", "", "0"}) {
            v.TxtCotiz->setText(QString::fromLatin1(cotiz));
            clic(v.CmdOK);
            EXPECT_TRUE(v.isVisible()) << cotiz;
        }
        clic(v.CmdCancelar);
        EXPECT_FALSE(v.isVisible());
    }));
    EXPECT_TRUE(w.Cancelar);
    EXPECT_EQ(w.Moneda, QStringLiteral("X"));
    EXPECT_EQ(w.Cotizacion, cur("7"));
    ASSERT_EQ(op.prompts().size(), 4u);
    const char* esperados[] = {"El campo cotización debe ser numérico", "El campo cotización debe ser numérico",
                               "La cotización no puede ser un Cero (0)"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(op.prompts()[i + 1].text, QString::fromUtf8(esperados[i]));
        EXPECT_EQ(op.prompts()[i + 1].title, QStringLiteral("Aviso al operador"));
        EXPECT_EQ(op.prompts()[i + 1].style, Msg::Critical);
    }
}

TEST_F(Cotiz, SinMonedasLaPosicionEsCero)
{
    preciostest::ejecuta(QStringLiteral("DELETE FROM TA_MONEDAS"));
    FrmCotiz w;
    ASSERT_TRUE(muestra<FrmCotiz>(w, [&](FrmCotiz& v) {
        EXPECT_EQ(v.CmbMoneda->count(), 0);
        escribe(QStringLiteral("1"));
        tecla(Qt::Key_Return);
        tecla(Qt::Key_Tab);
        escribe(QStringLiteral("1050"));
        tecla(Qt::Key_Return);
        clic(v.CmdOK);
    }));
    EXPECT_FALSE(w.Cancelar);
    EXPECT_EQ(w.Moneda, QStringLiteral("0"));
    EXPECT_EQ(w.Cotizacion, cur("1050"));
}

}  // namespace
