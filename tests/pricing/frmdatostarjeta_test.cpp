// The card data window driven offscreen by keys: the stripe read, the
// typed number, the required-fields question and the public variables
// after accept, cancel and the close box.

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

#include "platform/controles.h"
#include "pricing/frmdatostarjeta.h"
#include "ventanaventa.h"

using namespace ventaventa;

namespace {

// Opens the card data window, types or pre-fills its five fields and checks which texts end up in
// the window's public variables. Values set before muestra appear in the fields; the callback
// types and then accepts, cancels or closes, and the variables are read during or after that.
// Accepting copies the fields to the variables, cancelling empties them and the close box leaves
// them untouched. The operator double, testsupport::op(), holds the queued answers and the
// recorded prompts, the first of which is there even without a question.
class DatosTarjeta : public VentanaVenta {
protected:
    void SetUp() override { abre(QStringLiteral("VTTARJETA")); }
};

// Goes through DialogoVenta::Texto because the fields are not of one widget class: the
// observations take several lines, the card number one.
QString texto(FrmDatosTarjeta& w, const char* campo) { return DialogoVenta::Texto(w.Campo(QString::fromLatin1(campo))); }

// A reading starts with %B, in either case, and & separates its parts: the number runs from the
// third character to the first &, the holder from there to the second. In the third case the
// second & is missing, so the number is taken and the holder is not. With no & at all, or with a
// number as short as 4, the text stays as read and the focus does not move. After a good reading
// the focus skips the observations, where the holder goes; after a typed number it stops there.
TEST_F(DatosTarjeta, LaBandaMagneticaSeParteEnNumeroYTitular)
{
    struct Caso {
        const char* lectura;
        const char* socio;         // the card-number field after Enter
        const char* observaciones;
        const char* foco;          // DataField of the focused field
    } casos[] = {
        {"%B4509123456789012&PEREZ/JUAN&2512101000", "4509123456789012", "PEREZ/JUAN", "CUPONNRO"},
        {"%b4509123456789012&PEREZ/JUAN&2512101000", "4509123456789012", "PEREZ/JUAN", "CUPONNRO"},
        {"%B4509123456789012&PEREZ/JUAN", "4509123456789012", "", "CUPONNRO"},
        {"%B4&PEREZ/JUAN&25", "%B4&PEREZ/JUAN&25", "", "SOCIO"},     // left as read
        {"%B4509123456789012", "%B4509123456789012", "", "SOCIO"},
        {"4509123456789012", "4509123456", "", "OBSERVACIONES"},   // typed: cut to 10
        {"4509123456", "4509123456", "", "OBSERVACIONES"},
    };
    for (const Caso& c : casos) {
        FrmDatosTarjeta w;
        w.pCodigoCta = QStringLiteral("VISA");
        w.pDescripcionCta = QStringLiteral("Visa Credito");
        ASSERT_TRUE(muestra<FrmDatosTarjeta>(w, [&](FrmDatosTarjeta& v) {
            EXPECT_EQ(Controles::DataField(foco()), QStringLiteral("SOCIO"));
            escribe(QString::fromLatin1(c.lectura));
            tecla(Qt::Key_Return);
            EXPECT_EQ(texto(v, "SOCIO"), QString::fromLatin1(c.socio)) << c.lectura;
            EXPECT_EQ(texto(v, "OBSERVACIONES"), QString::fromLatin1(c.observaciones)) << c.lectura;
            EXPECT_EQ(Controles::DataField(foco()), QString::fromLatin1(c.foco)) << c.lectura;
            if (&c == &casos[0])
                captura(&v, QStringLiteral("frmdatostarjeta.png"));
            // Closes the window in cases where the entry was left unsplit as well; cancelling asks
            // nothing about the fields.
            v.CmdCancelar->click();
        }));
    }
}

// One pass through the fields with the coupon left empty, which makes accept ask its question,
// followed by a second window with the coupon filled.
TEST_F(DatosTarjeta, TeclasColoresYPreguntaDeObligatorios)
{
    FrmDatosTarjeta w;
    w.pCodigoCta = QStringLiteral("VISA");
    w.pDescripcionCta = QStringLiteral("Visa Credito");
    auto& op = testsupport::op();
    ASSERT_TRUE(muestra<FrmDatosTarjeta>(w, [&](FrmDatosTarjeta& v) {
        EXPECT_EQ(v.windowTitle(), QStringLiteral("Datos Tarjeta de Credito"));
        EXPECT_EQ(v.lblTarjeta->text(), QStringLiteral("VISA - Visa Credito"));
        QWidget* socio = v.Campo(QStringLiteral("SOCIO"));
        EXPECT_EQ(fondo(socio), Convenciones::ColorVB(kFondoFoco));
        // Thirteen characters as typed but nine without the outer blanks. The limit of ten is
        // applied to the trimmed length, so nothing is cut and the field keeps its blanks.
        escribe(QStringLiteral("  4509 1234  "));
        tecla(Qt::Key_Return);   // ten characters once trimmed: kept as typed
        EXPECT_EQ(texto(v, "SOCIO"), QStringLiteral("  4509 1234  "));
        EXPECT_EQ(fondo(socio), QColor(Qt::white));
        // Enter in the observations stays there and breaks the line.
        escribe(QStringLiteral("linea 1"));
        tecla(Qt::Key_Return);
        escribe(QStringLiteral("linea 2"));
        EXPECT_EQ(Controles::DataField(foco()), QStringLiteral("OBSERVACIONES"));
        EXPECT_EQ(texto(v, "OBSERVACIONES"), QStringLiteral("linea 1\nlinea 2"));
        // Tab is the way out of the observations by keyboard, since Enter there adds a line.
        tecla(Qt::Key_Tab);
        EXPECT_EQ(Controles::DataField(foco()), QStringLiteral("CUPONNRO"));
        tecla(Qt::Key_Return);   // the coupon left empty
        escribe(QStringLiteral("3"));
        tecla(Qt::Key_Return);
        escribe(QStringLiteral("AUT-77"));
        tecla(Qt::Key_Return);
        EXPECT_EQ(foco(), v.CmdAceptar);

        // Yes: the window stays, with the texts taken.
        op.pushAnswer(Msg::Yes);
        tecla(Qt::Key_Return);
        EXPECT_TRUE(v.isVisible());
        // The variables are filled before the answer is known, so they are set even though the
        // window stays open. The number arrives trimmed, unlike the field.
        EXPECT_EQ(v.SocioNro, QStringLiteral("4509 1234"));
        EXPECT_TRUE(v.CuponNro.isEmpty());
        EXPECT_EQ(v.Cuotas, QStringLiteral("3"));
        EXPECT_EQ(v.Autorizacion, QStringLiteral("AUT-77"));
        EXPECT_EQ(v.Observaciones, QStringLiteral("linea 1\nlinea 2"));
        // No: the window hides with them.
        op.pushAnswer(Msg::No);
        v.CmdAceptar->click();
        EXPECT_FALSE(v.isVisible());
    }));
    // The opening entry plus one question for each of the two accepts: answering Yes does not
    // silence the next one.
    ASSERT_EQ(op.prompts().size(), 3u);
    for (size_t i = 1; i < 3; ++i) {
        EXPECT_EQ(op.prompts()[i].text, FrmDatosTarjeta::kPreguntaObligatorios);
        EXPECT_EQ(op.prompts()[i].title, QStringLiteral("Confirmacion"));
        EXPECT_EQ(op.prompts()[i].style, int(Msg::YesNo) | int(Msg::Question));
    }
    EXPECT_EQ(w.SocioNro, QStringLiteral("4509 1234"));
    EXPECT_EQ(w.Autorizacion, QStringLiteral("AUT-77"));

    // Everything filled: no question.
    op.clear();
    FrmDatosTarjeta completo;
    ASSERT_TRUE(muestra<FrmDatosTarjeta>(completo, [&](FrmDatosTarjeta& v) {
        // Card number, observations, coupon, instalments and authorization, in tab order. The
        // observations are left empty on purpose: they are not among the fields the question is
        // about.
        for (const char* t : {"4509123456", "", "12", "1", "A1"}) {
            escribe(QString::fromLatin1(t));
            tecla(Qt::Key_Tab);
        }
        clic(v.CmdAceptar);
        EXPECT_FALSE(v.isVisible());
    }));
    EXPECT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(completo.CuponNro, QStringLiteral("12"));
}

TEST_F(DatosTarjeta, CancelarEscYCierreDejanLasVariables)
{
    // The number carries blanks on both sides so that a value shown trimmed can be told apart from
    // the variable as it was set.
    auto prellena = [](FrmDatosTarjeta& w) {
        w.pCodigoCta = QStringLiteral("AMEX");
        w.pDescripcionCta = QStringLiteral("American");
        w.SocioNro = QStringLiteral(" 3712 ");
        w.CuponNro = QStringLiteral("55");
        w.Cuotas = QStringLiteral("6");
        w.Autorizacion = QStringLiteral("X9");
        w.Observaciones = QStringLiteral("nota");
    };
    // The pre-filled values show trimmed; cancel and Esc empty the five.
    for (bool esc : {false, true}) {
        FrmDatosTarjeta w;
        prellena(w);
        ASSERT_TRUE(muestra<FrmDatosTarjeta>(w, [&](FrmDatosTarjeta& v) {
            EXPECT_EQ(texto(v, "SOCIO"), QStringLiteral("3712"));
            EXPECT_EQ(texto(v, "OBSERVACIONES"), QStringLiteral("nota"));
            if (esc)
                tecla(Qt::Key_Escape);
            else
                clic(v.CmdCancelar);
            EXPECT_FALSE(v.isVisible());
        }));
        // Cancelling does not restore the values from before opening: a caller that needs them
        // must keep its own copy. The account code and description, which are inputs, survive.
        for (const QString* s : {&w.SocioNro, &w.CuponNro, &w.Cuotas, &w.Autorizacion, &w.Observaciones})
            EXPECT_TRUE(s->isEmpty()) << (esc ? "Esc" : "Cancelar");
        EXPECT_EQ(w.pCodigoCta, QStringLiteral("AMEX"));
        EXPECT_EQ(w.pDescripcionCta, QStringLiteral("American"));
    }
    // The close box takes nothing: the variables keep what they had.
    FrmDatosTarjeta w;
    prellena(w);
    ASSERT_TRUE(muestra<FrmDatosTarjeta>(w, [&](FrmDatosTarjeta& v) {
        // Typed so that the field differs from the variable; otherwise a close that copied the
        // fields could go unnoticed.
        escribe(QStringLiteral("999"));
        v.close();
        EXPECT_FALSE(v.isVisible());
    }));
    // The blanks are still there, which shows that the variable was not rewritten even with the
    // trimmed text of the field.
    EXPECT_EQ(w.SocioNro, QStringLiteral(" 3712 "));
    EXPECT_EQ(w.Observaciones, QStringLiteral("nota"));
}

}  // namespace
