// The perceptions entry window driven offscreen by keys over the provinces
// of TA_ESTADOS: lines added, replaced and removed, their total on accept.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

#include "pricing/frmcargapercepciones.h"
#include "ventanaventa.h"

using namespace ventaventa;

namespace {

// Takes a point as the decimal mark, unlike the amounts typed into the window, which use the
// regional comma.
Currency cur(const char* s) { return Currency::fromString(QString::fromLatin1(s)); }

// Both provinces are inserted in the opposite order to the one the window lists them in. In the
// tests, index 0 is Buenos Aires (code 1) and index 1 is Cordoba (code 5).
class Percepciones : public VentanaVenta {
protected:
    void SetUp() override
    {
        abre(QStringLiteral("VTPERCEP"));
        preciostest::ejecuta(QStringLiteral("INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('   5', 'Cordoba')"));
        preciostest::ejecuta(QStringLiteral("INSERT INTO TA_ESTADOS (CODIGO, DESCRIPCION) VALUES ('   1', 'Buenos Aires')"));
    }
};

// Flattens each line to code|name|amount in list order, so one comparison covers both content and
// position.
QStringList lineas(const FrmCargaPercepciones& w)
{
    QStringList out;
    for (int i = 0; i < w.LstPercepciones->topLevelItemCount(); ++i) {
        const QTreeWidgetItem* it = w.LstPercepciones->topLevelItem(i);
        out << it->text(0) + u'|' + it->text(1) + u'|' + it->text(2);
    }
    return out;
}

// Chooses a province with the keyboard, types the amount and adds it with
// Enter, as the operator does.
void agrega(FrmCargaPercepciones& w, int provincia, const QString& importe)
{
    ASSERT_EQ(foco(), w.CmbProvincias);
    // Counts from -1, the state with no province chosen, so reaching index n takes n + 1 presses:
    // two for Cordoba.
    for (int i = -1; i < provincia; ++i)
        tecla(Qt::Key_Down);
    ASSERT_EQ(w.CmbProvincias->currentIndex(), provincia);
    tecla(Qt::Key_Return);
    ASSERT_EQ(foco(), w.txtImporte);
    escribe(importe);
    tecla(Qt::Key_Return);
    // This holds for a refused amount too: the typed text stays in its field, but the focus goes
    // back to the provinces.
    EXPECT_EQ(foco(), w.CmbProvincias);
}

TEST_F(Percepciones, LineasPorProvinciaYTotal)
{
    auto& op = testsupport::op();
    FrmCargaPercepciones w;
    // A leftover total, there to show that accepting replaces it instead of adding to it.
    w.pTotalPercepciones = cur("99");
    ASSERT_TRUE(muestra<FrmCargaPercepciones>(w, [&](FrmCargaPercepciones& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Carga de Percepciones"));
        ASSERT_EQ(v.CmbProvincias->count(), 2);
        // The code travels inside the item's text, pushed out of sight by 200 spaces; the line
        // added from it shows the code trimmed.
        EXPECT_EQ(v.CmbProvincias->itemText(0), QStringLiteral("Buenos Aires") + QString(200, u' ') + QStringLiteral("   1"));
        EXPECT_EQ(v.CmbProvincias->currentIndex(), -1);
        agrega(v, 1, QStringLiteral("12,50"));
        EXPECT_EQ(lineas(v), QStringList{QStringLiteral("5|Cordoba|12,50")});
        EXPECT_EQ(v.CmbProvincias->currentIndex(), -1);
        EXPECT_TRUE(v.txtImporte->text().isEmpty());
        agrega(v, 1, QStringLiteral("3"));   // the same province: replaced
        agrega(v, 0, QStringLiteral("10,5"));
        EXPECT_EQ(lineas(v), (QStringList{QStringLiteral("5|Cordoba|3"), QStringLiteral("1|Buenos Aires|10,5")}));
        EXPECT_FALSE(v.LstPercepciones->topLevelItem(0)->icon(0).isNull());
        captura(&v, QStringLiteral("frmcargapercepciones.png"));

        // Refused entries change nothing.
        escribe(QString());
        // With no province chosen, this Enter just moves on to the amount without a message. The
        // Enter after the "7" is the one that tries to add the line and is refused.
        tecla(Qt::Key_Return);
        escribe(QStringLiteral("7"));
        tecla(Qt::Key_Return);   // no province
        EXPECT_EQ(v.txtImporte->text(), QStringLiteral("7"));
        v.txtImporte->clear();
        agrega(v, 1, QStringLiteral("abc"));
        EXPECT_EQ(v.txtImporte->text(), QStringLiteral("abc"));   // kept for correcting
        v.txtImporte->clear();
        EXPECT_EQ(lineas(v).size(), 2);
        // Twelve and a half typed with a point: refused, never read as 1250.
        agrega(v, 1, QStringLiteral("12.50"));
        EXPECT_EQ(v.txtImporte->text(), QStringLiteral("12.50"));
        v.txtImporte->clear();
        EXPECT_EQ(lineas(v), (QStringList{QStringLiteral("5|Cordoba|3"), QStringLiteral("1|Buenos Aires|10,5")}));

        // Remove: nothing selected, then No keeps the line and Yes removes it.
        clic(v.imgEliminar);
        v.LstPercepciones->topLevelItem(0)->setSelected(true);
        // The answer is queued before the click, because the question is asked and answered while
        // the click is being handled.
        op.pushAnswer(Msg::No);
        clic(v.imgEliminar);
        EXPECT_EQ(lineas(v).size(), 2);
        op.pushAnswer(Msg::Yes);
        clic(v.imgEliminar);
        EXPECT_EQ(lineas(v), QStringList{QStringLiteral("1|Buenos Aires|10,5")});
        // agrega counts its key presses from an empty choice and requires the focus on the list,
        // so both are put back by hand after the removals.
        v.CmbProvincias->setCurrentIndex(-1);
        v.CmbProvincias->setFocus();
        agrega(v, 1, QStringLiteral("2,25"));
        tecla(Qt::Key_F2);
        EXPECT_FALSE(v.isVisible());
    }));
    EXPECT_TRUE(w.pAcepto);
    // 10.5 from the remaining line plus 2.25 from the new one; the removed 3 and the initial 99
    // are not in it.
    EXPECT_EQ(w.pTotalPercepciones, cur("12.75"));

    const auto& p = op.prompts();
    // The first prompt is the window itself. The six messages follow in the order they were
    // provoked: no province, no amount, unclear amount, nothing selected, and the question asked
    // twice.
    ASSERT_EQ(p.size(), 7u);
    EXPECT_EQ(p[1].text, LineasPercepcion::kSinProvincia);
    EXPECT_EQ(p[1].title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(p[1].style, Msg::Critical);
    EXPECT_EQ(p[2].text, LineasPercepcion::kSinImporte);
    EXPECT_EQ(p[2].title, QStringLiteral("Aviso al operador!!!"));
    EXPECT_EQ(p[3].text, LineasPercepcion::ImporteAmbiguo(QStringLiteral("12.50")));
    EXPECT_EQ(p[3].style, Msg::Critical);
    EXPECT_EQ(p[4].text, QStringLiteral("Debe seleccionar un item para poder eliminarlo"));
    EXPECT_EQ(p[4].title, QStringLiteral("Aviso al Operador!!!"));
    EXPECT_EQ(p[4].style, Msg::Critical);
    for (size_t i : {5u, 6u}) {
        EXPECT_EQ(p[i].text, QStringLiteral("Realmente desea eliminar el item seleccionado?"));
        EXPECT_EQ(p[i].title, QString());
        EXPECT_EQ(p[i].style, int(Msg::YesNo) | int(Msg::Question));
    }
}

TEST_F(Percepciones, LineasDelLlamadorCuentanYCancelarNoTocaElTotal)
{
    FrmCargaPercepciones w;
    // The tree is the item's parent and owns it, so the test must not delete it.
    auto* previa = new QTreeWidgetItem(w.LstPercepciones, QStringList{QStringLiteral("1"), QStringLiteral("Buenos Aires"),
                                                                     QStringLiteral("10,5")});
    ASSERT_TRUE(muestra<FrmCargaPercepciones>(w, [&](FrmCargaPercepciones& v) {
        agrega(v, 0, QStringLiteral("4"));   // the caller's line of the province is replaced
        agrega(v, 1, QStringLiteral("-1,5"));
        clic(v.CmdAceptar);
    }));
    EXPECT_EQ(lineas(w), (QStringList{QStringLiteral("1|Buenos Aires|4"), QStringLiteral("5|Cordoba|-1,5")}));
    // Replacing a line rewrites the existing item instead of making a new one, so the caller's
    // pointer stays good.
    EXPECT_EQ(w.LstPercepciones->topLevelItem(0), previa);
    // A negative amount is accepted and subtracts: 4 - 1.5 = 2.5.
    EXPECT_EQ(w.pTotalPercepciones, cur("2.5"));

    // Cancel: the total stays as it was.
    ASSERT_TRUE(muestra<FrmCargaPercepciones>(w, [&](FrmCargaPercepciones& v) {
        v.CmbProvincias->setFocus();
        // The lines of the first showing are still in the list, so accepting here would have given
        // 4 + 100 = 104.
        agrega(v, 1, QStringLiteral("100"));
        clic(v.CmdCancelar);
        EXPECT_FALSE(v.isVisible());
    }));
    // The first showing left this true, so the check proves that cancelling clears it.
    EXPECT_FALSE(w.pAcepto);
    EXPECT_EQ(w.pTotalPercepciones, cur("2.5"));
}

TEST_F(Percepciones, SinProvinciasCadaAltaPideUna)
{
    // Emptied before the window is built, so that it has no provinces to offer.
    preciostest::ejecuta(QStringLiteral("DELETE FROM TA_ESTADOS"));
    FrmCargaPercepciones w;
    ASSERT_TRUE(muestra<FrmCargaPercepciones>(w, [&](FrmCargaPercepciones& v) {
        EXPECT_EQ(v.CmbProvincias->count(), 0);
        v.txtImporte->setText(QStringLiteral("5"));
        clic(v.imgAgregar);
        clic(v.CmdCancelar);
    }));
    // Unlike prompts(), messages() leaves the window itself out, so the one refusal is the whole
    // list.
    EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{LineasPercepcion::kSinProvincia});
}

}  // namespace
