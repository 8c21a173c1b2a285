// Workbooks written by the exports, read back from the file.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "data/connstring.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "lectorxlsx.h"
#include "baseui.h"
#include "testsupport.h"
#include "ui/modexportarexcel.h"

namespace {

using namespace ModExportarExcel;

// A grid held in memory.
class GrillaFija final : public GrillaExportable {
public:
    GrillaFija(std::vector<int> anchos, std::vector<QStringList> filas)
        : anchos_(std::move(anchos)), filas_(std::move(filas)) {}
    int Rows() const override { return int(filas_.size()); }
    int Cols() const override { return int(anchos_.size()); }
    int ColWidth(int c) const override { return anchos_[size_t(c)]; }
    QString TextMatrix(int r, int c) const override { return filas_[size_t(r)].value(c); }

private:
    std::vector<int> anchos_;
    std::vector<QStringList> filas_;
};

// The busy window as the exports see it: records the calls and cancels
// after a given number of progress calls.
struct AvisoGrabado {
    QStringList inicios;
    QStringList lineas;
    int cierres = 0;
    int cancelarTras = -1;
    void instala()
    {
        aviso().inicio = [this](const QString& t, bool c) { inicios << QStringLiteral("%1|%2").arg(t).arg(c); };
        aviso().mostrar = [this](const QString& a, const QString& b, const QString& c) {
            lineas << a + QLatin1Char('|') + b + QLatin1Char('|') + c;
            return cancelarTras >= 0 && lineas.size() > cancelarTras;
        };
        aviso().cerrar = [this] { ++cierres; };
    }
    ~AvisoGrabado() { aviso() = AvisoExportacion{}; }
};

// The file the operator was asked to open.
QString abierto()
{
    QString r;
    for (const auto& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            r = p.text;
    return r;
}

class ExportaGrilla : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::abreBase();
        testsupport::op().clear();
        grabado.instala();
    }
    void TearDown() override
    {
        if (!abierto().isEmpty())
            QFile::remove(abierto());
    }
    LectorXlsx exporta(const GrillaFija& g, const QString& t1 = {}, const QString& t2 = {}, int fecha = -1)
    {
        ExportaExcelHFlexGrid(g, true, t1, t2, fecha);
        EXPECT_FALSE(abierto().isEmpty());
        return LectorXlsx(abierto());
    }
    AvisoGrabado grabado;
};

TEST_F(ExportaGrilla, HeaderOnlyGivesTheHeaderRowInATwoSheetWorkbook)
{
    const LectorXlsx x = exporta(GrillaFija({1500, -1}, {{"Codigo", "Precio"}}));
    ASSERT_TRUE(x.ok());
    EXPECT_EQ(x.hojas(), 2);
    EXPECT_EQ(x.ultimaFila(), 1);
    const CeldaXlsx a = x.celda("A1");
    EXPECT_EQ(a.valor.toString(), "Codigo");
    EXPECT_EQ(a.relleno, "0000FF");
    EXPECT_EQ(a.colorFuente, "FFFFFF");
    EXPECT_TRUE(a.negrita);
    EXPECT_EQ(a.tamano, 11);
    EXPECT_EQ(x.celda("B1").valor.toString(), "Precio");
    EXPECT_NEAR(x.ancho(1), 1500 / 90.0, 1.0);   // stored with the cell padding
    EXPECT_TRUE(grabado.lineas.isEmpty());
    EXPECT_EQ(grabado.inicios, QStringList{"Exportando a Excel|0"});
    EXPECT_EQ(grabado.cierres, 1);
}

TEST_F(ExportaGrilla, NarrowColumnsTakeNoSheetColumnAndCellsGetTheirType)
{
    const LectorXlsx x = exporta(GrillaFija(
        {1200, 45, 1200, 1200, 1200, 1200, 1200},
        {{"Uno", "Oculta", "Dos", "Tres", "Cuatro", "Cinco", "Seis"},
         {" 12,5 ", "x", "-3,5", "05/03/2024", "5/3/2024", "abc", "0"}}));
    EXPECT_EQ(x.celda("B1").valor.toString(), "Dos");
    EXPECT_EQ(x.ultimaColumna(), 6);
    struct Caso {
        const char* ref;
        CeldaXlsx::Tipo tipo;
        QVariant valor;
    } casos[] = {
        {"A2", CeldaXlsx::Numero, 12.5},   {"B2", CeldaXlsx::Numero, -3.5},
        {"D2", CeldaXlsx::Texto, "5/3/2024"}, {"E2", CeldaXlsx::Texto, "abc"},
        {"F2", CeldaXlsx::Numero, 0.0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.ref);
        EXPECT_EQ(x.celda(c.ref).tipo, c.tipo);
        EXPECT_EQ(x.celda(c.ref).valor, c.valor);
    }
    const CeldaXlsx fecha = x.celda("C2");
    EXPECT_EQ(fecha.tipo, CeldaXlsx::Numero);
    EXPECT_EQ(LectorXlsx::fecha(fecha.valor.toDouble()).date(), QDate(2024, 3, 5));
    EXPECT_EQ(fecha.formato, "dd/mm/yyyy");
    EXPECT_EQ(grabado.lineas.size(), 7);
    EXPECT_EQ(grabado.lineas.front(), "Exportando a Excel|Espere Por Favor|1 de 1");
}

TEST_F(ExportaGrilla, TitlesMoveTheHeaderDownAndDateColumnsKeepTheirFormat)
{
    const LectorXlsx x = exporta(
        GrillaFija({1200, 1200, 1200}, {{"A", "B", "Fecha"}, {"x", "y", "05/03/2024"}, {"z", "w", "06/03/2024"}}),
        QStringLiteral("Stock"), QString(), 3);
    const CeldaXlsx t = x.celda("B1");
    EXPECT_EQ(t.valor.toString(), "Stock");
    EXPECT_EQ(t.colorFuente, "FF0000");
    EXPECT_TRUE(t.negrita);
    EXPECT_EQ(x.celda("C1").valor.toString(), QDate::currentDate().toString(QStringLiteral("dd/MM")));
    EXPECT_EQ(x.celda("A2").valor.toString(), "A");
    EXPECT_EQ(x.celda("A2").relleno, "0000FF");
    EXPECT_EQ(x.celda("A4").valor.toString(), "z");
    EXPECT_EQ(x.celda("C3").formato, "d/m/yyyy;@");
    EXPECT_EQ(LectorXlsx::fecha(x.celda("C4").valor.toDouble()).date(), QDate(2024, 3, 6));
}

TEST(LetraColumnaExcel, KeepsItsFiftyTwoLettersAndTotalsGetAnyColumn)
{
    EXPECT_EQ(LetraColumnaExcel(0), "A");
    EXPECT_EQ(LetraColumnaExcel(25), "Z");
    EXPECT_EQ(LetraColumnaExcel(26), "AA");
    EXPECT_EQ(LetraColumnaExcel(51), "AZ");
    EXPECT_EQ(LetraColumnaExcel(52), "");
    EXPECT_EQ(LetraColumna(52), "BA");
    EXPECT_EQ(LetraColumna(701), "ZZ");
    EXPECT_EQ(LetraColumna(702), "AAA");
}

}  // namespace
