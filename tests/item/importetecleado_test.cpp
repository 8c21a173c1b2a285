// A typed amount in a grid cell of quantities and times: read one way
// (the regional form with its grouping, the keypad's point), given back
// without grouping for every later reading, and refused by its kind's
// range with the cell's own message for a text that is no number.

#include <gtest/gtest.h>

#include <QLocale>

#include "item/importetecleado.h"

namespace {

using ImporteTecleado::Clase;

TEST(ImporteTecleado, CellAmountsAreReadOneWayAndRefusedByTheirKind)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const QString noNumero = QStringLiteral("no es un numero");
    const struct {
        const char* valor;
        Clase clase;
        const char* leido;     // nullptr: refused
        const char* rechazo;   // the refusal's start
    } casos[] = {
        {"1.234,50", Clase::Cantidad, "1234,50", ""},
        {"12.5", Clase::Cantidad, "12,5", ""},
        {"0,0001", Clase::Cantidad, "0,0001", ""},
        {"-5", Clase::Cantidad, nullptr, "La cantidad debe ser mayor a 0."},
        {"0", Clase::Cantidad, nullptr, "La cantidad debe ser mayor a 0."},
        {"abc", Clase::Cantidad, nullptr, "no es un numero"},
        {"1.234", Clase::Cantidad, nullptr, "El valor 1.234 puede leerse de dos maneras"},
        {"0", Clase::Tiempo, "0", ""},
        {"1.234,50", Clase::Tiempo, "1234,50", ""},
        {"-5", Clase::Tiempo, nullptr, "El valor de Minutos no puede ser negativo."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        QString motivo;
        const auto leido =
            ImporteTecleado::Celda(QStringLiteral(" Minutos "), QString::fromLatin1(c.valor), c.clase, motivo, noNumero);
        if (c.leido) {
            ASSERT_TRUE(leido);
            EXPECT_EQ(*leido, QString::fromLatin1(c.leido));
            EXPECT_EQ(motivo, QString());
        } else {
            EXPECT_FALSE(leido);
            EXPECT_TRUE(motivo.startsWith(QString::fromLatin1(c.rechazo))) << motivo.toStdString();
        }
    }
}

}  // namespace
