/*
 * Checks the date side of the search box, first as plain functions and then in the control. A
 * month is laid out over 42 cells that begin on Sunday, and typed keys pass through a mask of day,
 * month and year. In the last test a field tagged FECHA opens the box as a calendar, where the
 * date comes from the field, a day cell or typing, and is reported through the same signal and
 * codigo as a searched code.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>
#include <QTest>
#include <QToolButton>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/codesearch/calendario.h"
#include "controls/codesearch/rt_busquedacodigo.h"
#include "platform/teclas.h"
#include "testsupport.h"

using namespace Calendario;

TEST(Calendario, MesesSobreLaGrilla)
{
    struct Caso {
        int mes, ano, primero, ultimo, dias;
    };
    // primero is the weekday of day 1 counted from Sunday, and ultimo is primero + dias - 1.
    // February 2024 starts on a Thursday, so 4 + 29 - 1 = 32.
    const Caso casos[] = {{2, 2024, 4, 32, 29}, {2, 2023, 3, 30, 28}, {3, 2025, 6, 36, 31}, {12, 2024, 0, 30, 31}};
    for (const Caso& c : casos) {
        const auto m = armaMes(c.mes, c.ano);
        SCOPED_TRACE(c.mes * 10000 + c.ano);
        EXPECT_EQ(m[c.primero].caption, "1");
        EXPECT_EQ(m[c.ultimo].caption, QString::number(c.dias));
        EXPECT_EQ(CantidadDeDiasDelmes(c.mes, c.ano), c.dias);
        // December 2024 starts in cell 0 and has no cell before it to look at.
        if (c.primero > 0) {
            EXPECT_EQ(m[c.primero - 1].caption, ".");
            EXPECT_FALSE(m[c.primero - 1].habilitada);
            EXPECT_EQ(m[c.primero - 1].color, QColor(0, 0, 0));
        }
        if (c.ultimo < 41)
            EXPECT_EQ(m[c.ultimo + 1].caption, ".");
    }
    const auto feb = armaMes(2, 2024);
    for (int d = 1; d <= 29; ++d) {
        // Saturdays and Sundays are red. Day 3 falls in cell 4 + 3 - 1 = 6, the last of the first
        // week.
        const bool finde = QList<int>{3, 4, 10, 11, 17, 18, 24, 25}.contains(d);
        EXPECT_EQ(feb[4 + d - 1].color, finde ? QColor(255, 0, 0) : QColor(0, 0, 255)) << d;
    }
    // A month out of range gives a grid of empty cells rather than an error.
    for (const Celda& c : armaMes(13, 2024))
        EXPECT_EQ(c.caption, ".");

    // The day is padded to two digits, the month is not.
    EXPECT_EQ(textoDia("5", "Marzo", "2024"), "05/3/2024");
    EXPECT_EQ(textoDia("15", "Noviembre", "2024"), "15/11/2024");
    EXPECT_EQ(Nromes("marzo"), 3);
    EXPECT_EQ(Nromes("Marzo "), 0);
    EXPECT_EQ(Nromes("March"), 0);
    EXPECT_EQ(NombreMes(13), "");
    EXPECT_TRUE(fechaDiezCaracteres("15/03/2024").isValid());
    EXPECT_FALSE(fechaDiezCaracteres("5/3/2024").isValid());
    // Ten characters are not enough; the day must exist too.
    EXPECT_FALSE(fechaDiezCaracteres("31/02/2024").isValid());
}

TEST(Calendario, MascaraDeFecha)
{
    QString t;
    int caret = 0;
    // Each step feeds the text and caret of the one before. The caret jumps over a slash when a
    // pair is complete, from 1 to 3 and from 4 to 6, and a digit beyond the tenth position changes
    // nothing.
    const struct {
        char tecla;
        const char* texto;
        int caret;
    } pasos[] = {{'1', "1 /  /    ", 1}, {'5', "15/  /    ", 3}, {'0', "15/0 /    ", 4}, {'3', "15/03/    ", 6},
                 {'2', "15/03/2   ", 7}, {'0', "15/03/20  ", 8}, {'2', "15/03/202 ", 9}, {'4', "15/03/2024", 10},
                 {'9', "15/03/2024", 10}};
    for (const auto& p : pasos) {
        const Mascara m = ClsDatosOk(t, caret, 10, QLatin1Char(p.tecla));
        EXPECT_EQ(m.texto, QString::fromLatin1(p.texto)) << p.tecla;
        EXPECT_EQ(m.caret, p.caret) << p.tecla;
        t = m.texto;
        caret = m.caret;
    }
    EXPECT_EQ(ClsDatosOk(QString(), 0, 10, QLatin1Char('a')).texto, "  /  /    ");
    // From caret 3 the deletion steps back over the slash and removes the 5, leaving the caret at
    // 1. The second slash, absent from the input, is put back.
    const Mascara atras = ClsDatosOk("15/       ", 3, 10, QLatin1Char('\b'));
    EXPECT_EQ(atras.texto, "1 /  /    ");
    EXPECT_EQ(atras.caret, 1);
    // a digit already typed before the caret (the field's first key, the
    // box opened after it) is kept: the next one follows it
    EXPECT_EQ(ClsDatosOk(QStringLiteral("0"), 1, 10, QLatin1Char('1')).texto, "01/  /    ");
    EXPECT_EQ(ClsDatosOk(QStringLiteral("0"), 1, 10, QLatin1Char('1')).caret, 3);
}

TEST(Calendario, CajaEnModoFecha)
{
    QWidget ventana;
    ventana.resize(400, 400);
    auto* campo = new QLineEdit(&ventana);
    campo->setGeometry(30, 45, 100, 19);
    campo->setProperty("Tag", QStringLiteral("FECHA"));
    campo->setText(QStringLiteral("15/03/2024"));
    // The box gets no connection here: the calendar is filled from the date alone.
    auto* caja = new BusquedaCodigo(&ventana);
    caja->hide();
    ventana.show();
    caja->Buscar = campo->text();
    Rt_BusquedaCodigo::ActivaBusquedaCodigo(caja, campo, Teclas::vbKeyF1 + 4, QStringLiteral("0"));
    ASSERT_FALSE(caja->isHidden());
    EXPECT_EQ(caja->size(), QSize(185, 236));
    EXPECT_TRUE(caja->LstBusqueda()->isHidden());
    EXPECT_EQ(caja->TxtBusqueda()->text(), "15/03/2024");
    EXPECT_EQ(caja->CmbMes()->currentText(), "Marzo");
    EXPECT_EQ(caja->CmbAno()->currentText(), "2024");
    const int i15 = caja->IndCaption(QStringLiteral("15"));
    // 1 March 2024 is a Friday, cell 5, so day 15 is in cell 5 + 15 - 1 = 19.
    EXPECT_EQ(i15, 19);
    EXPECT_TRUE(caja->OptDia(i15)->isChecked());
    EXPECT_TRUE(ventana.grab().save(testsupport::capturaPath(QStringLiteral("busquedacodigo_fecha.png"))));

    // Another month from the combo: laid out, nothing pressed, text kept.
    caja->CmbMes()->setCurrentIndex(1);
    // Qt emits activated() only for a choice by the user, not for setCurrentIndex(), so it is sent
    // by hand. Index 1 is February.
    Q_EMIT caja->CmbMes()->activated(1);
    EXPECT_EQ(caja->OptDia(4)->text(), "1");
    for (int i = 0; i < 42; ++i)
        EXPECT_FALSE(caja->OptDia(i)->isChecked());
    EXPECT_EQ(caja->TxtBusqueda()->text(), "15/03/2024");

    // A day click writes its text; Enter in the box reports it, calendar kept.
    caja->OptDia(4 + 4)->click();
    EXPECT_EQ(caja->TxtBusqueda()->text(), "05/2/2024");
    EXPECT_TRUE(caja->OptDia(8)->isChecked());
    QSignalSpy spy(caja, &BusquedaCodigo::CodigoObtenido);
    QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Return);
    EXPECT_EQ(caja->codigo, "05/2/2024");
    EXPECT_FALSE(caja->Calendar()->isHidden());
    // A double click on a day reports it and closes the calendar.
    QTest::mouseDClick(caja->OptDia(9), Qt::LeftButton);
    EXPECT_EQ(caja->codigo, "06/2/2024");
    EXPECT_TRUE(caja->Calendar()->isHidden());
    // One report from Enter and one from the double click.
    EXPECT_EQ(spy.count(), 2);

    // Typing goes through the mask; Down does nothing.
    caja->CargarCalendario();
    caja->TxtBusqueda()->setText(QString());
    caja->TxtBusqueda()->setCursorPosition(0);
    QTest::keyClicks(caja->TxtBusqueda(), QStringLiteral("1x"));
    EXPECT_EQ(caja->TxtBusqueda()->text(), "1 /  /    ");
    QTest::keyClick(caja->TxtBusqueda(), Qt::Key_Down);
    EXPECT_TRUE(caja->TxtBusqueda()->hasFocus() || !caja->LstBusqueda()->hasFocus());
}
