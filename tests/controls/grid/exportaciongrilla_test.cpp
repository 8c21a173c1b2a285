/*
 * Passes ReglaCelda a field name, an ADO type and a value, and checks the kind of cell it picks
 * along with the cell and column formats. The table settles kind and formats; the checks after it
 * read the converted content, held in texto, numero or fecha depending on the kind.
 */
#include <gtest/gtest.h>

#include <QLocale>

#include "controls/grid/exportaciongrilla.h"
#include "data/ado.h"

using ExportacionGrilla::Celda;
using ExportacionGrilla::ReglaCelda;

TEST(ExportacionGrilla, CellRules)
{
    // The default locale is process-wide and stays set after this test. Its decimal mark is a
    // comma and its dates run day first, so "05/03/2024" is 5 March.
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const QDateTime conHora(QDate(2024, 3, 5), QTime(10, 30));
    // Same day as conHora but at midnight, which is what makes a timestamp count as a date without
    // time.
    const QDateTime dia(QDate(2024, 3, 5), QTime(0, 0));
    struct C {
        const char* campo;
        int tipo;
        QVariant v;
        Celda::Tipo esperado;
        const char* formato;
        // Filled only for dates and times; numbers and texts leave it empty even when the cell has
        // its own format.
        const char* formatoColumna;
    };
    const C cases[] = {
        // numbers other than 0 by the field's type
        {"Cantidad", AdoType::Integer, 5, Celda::Numero, "", ""},
        {"Precio", AdoType::Currency, 10.5, Celda::Numero, "#,##0.00", ""},
        {"Precio", AdoType::Numeric, QStringLiteral("10.5000"), Celda::Numero, "#,##0.00", ""},
        {"Peso", AdoType::Double, 2.5, Celda::Texto, "@", ""},
        {"Codigo", AdoType::Char, QStringLiteral("   00123"), Celda::Texto, "@", ""},
        // 0 and words: no format
        {"Cantidad", AdoType::Integer, 0, Celda::Numero, "", ""},
        {"Precio", AdoType::Currency, 0.0, Celda::Numero, "", ""},
        {"Codigo", AdoType::VarChar, QStringLiteral("ABC "), Celda::Texto, "", ""},
        {"Codigo", AdoType::VarChar, QVariant(), Celda::Vacia, "", ""},
        {"Codigo", AdoType::VarChar, QStringLiteral("   "), Celda::Vacia, "", ""},
        // dates: the last cost is a day whatever its time
        {"FhUltimoCosto", AdoType::DBTimeStamp, conHora, Celda::Fecha, "dd/mm/yyyy", "dd/mm/yyyy"},
        {"fhultimocosto", AdoType::VarChar, QStringLiteral("05/03/2024 10:30:00"), Celda::Fecha, "dd/mm/yyyy",
         "dd/mm/yyyy"},
        {"Alta", AdoType::DBTimeStamp, dia, Celda::Fecha, "dd/mm/yyyy", "dd/mm/yyyy"},
        {"Alta", AdoType::VarChar, QStringLiteral("05/03/2024"), Celda::Fecha, "dd/mm/yyyy", "dd/mm/yyyy"},
        // a date with its time keeps both; a bare time is a time
        {"Alta", AdoType::DBTimeStamp, conHora, Celda::Fecha, "dd/mm/yyyy hh:mm:ss", "dd/mm/yyyy hh:mm:ss"},
        {"Hora", AdoType::VarChar, QStringLiteral("10:30:15"), Celda::Hora, "hh:mm:ss", "hh:mm:ss"},
    };
    for (const C& c : cases) {
        const Celda r = ReglaCelda(QString::fromUtf8(c.campo), c.tipo, c.v);
        // Field names repeat across rows, so the value is added to tell failures apart.
        const std::string que = std::string(c.campo) + " " + c.v.toString().toStdString();
        EXPECT_EQ(r.tipo, c.esperado) << que;
        EXPECT_EQ(r.formato, QString::fromUtf8(c.formato)) << que;
        EXPECT_EQ(r.formatoColumna, QString::fromUtf8(c.formatoColumna)) << que;
    }
    // values
    EXPECT_EQ(ReglaCelda("Codigo", AdoType::Char, QStringLiteral("   00123")).texto, "00123");
    // The text's point is read as the decimal mark despite the comma locale.
    EXPECT_DOUBLE_EQ(ReglaCelda("Precio", AdoType::Numeric, QStringLiteral("10.5000")).numero, 10.5);
    // The 10:30 is dropped from the value too, not just hidden by the format.
    EXPECT_EQ(ReglaCelda("FhUltimoCosto", AdoType::DBTimeStamp, conHora).fecha, dia);
    // A time is stored as a fraction of the day: 12 of 24 hours gives 0.5.
    EXPECT_DOUBLE_EQ(ReglaCelda("Hora", AdoType::VarChar, QStringLiteral("12:00:00")).numero, 0.5);
}
