// The date picker of the operator service: the real calendar dialog, and
// the regional text that Utilidades::EligeFecha leaves.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCalendarWidget>
#include <QDialog>
#include <QDialogButtonBox>
#include <QPushButton>
#include <QTimer>

#include "platform/operador.h"
#include "platform/utilidades.h"
#include "testsupport.h"

namespace {

// Answers the calendar dialog once it is up: picks `fecha` and presses
// Aceptar, or Cancelar when `fecha` is not valid.  Records the date the
// calendar opened on.
void contesta(QDate fecha, QDate* abierta)
{
    QTimer::singleShot(0, [fecha, abierta] {
        auto* d = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(d);
        EXPECT_EQ(d->objectName(), "EligeFecha");
        auto* cal = d->findChild<QCalendarWidget*>("Calendario");
        ASSERT_TRUE(cal);
        *abierta = cal->selectedDate();
        auto* botones = d->findChild<QDialogButtonBox*>();
        if (fecha.isValid()) {
            cal->setSelectedDate(fecha);
            botones->button(QDialogButtonBox::Ok)->click();
        } else {
            botones->button(QDialogButtonBox::Cancel)->click();
        }
    });
}

TEST(EligeFecha, CalendarDialogPicksOrCancels)
{
    QtOperator q;
    QDate abierta;
    contesta(QDate(2024, 3, 5), &abierta);
    EXPECT_EQ(q.eligeFecha(QDate(2020, 1, 31)), QDate(2024, 3, 5));
    EXPECT_EQ(abierta, QDate(2020, 1, 31));

    contesta(QDate(), &abierta);
    EXPECT_FALSE(q.eligeFecha(QDate()).has_value());
    EXPECT_EQ(abierta, QDate::currentDate());
}

TEST(EligeFecha, RegionalTextInAndOut)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    auto& op = testsupport::op();
    op.clear();
    QDate abierta;
    op.push([&abierta](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        EXPECT_EQ(p.text, "EligeFecha");
        abierta = r->fields.value("fecha").toDate();
        r->fields["fecha"] = QDate(2024, 12, 1);
        return 1;
    });
    QString fecha = "5/3/2024";
    EXPECT_TRUE(Utilidades::EligeFecha(fecha));
    EXPECT_EQ(abierta, QDate(2024, 3, 5));
    EXPECT_EQ(fecha, "01/12/2024");
    // Cancelled (nothing queued): the text stays.
    EXPECT_FALSE(Utilidades::EligeFecha(fecha));
    EXPECT_EQ(fecha, "01/12/2024");
    op.clear();
}

}  // namespace
