// The item report of articulos-ficha: F4 on a loaded item previews
// "Articulo.rpt" with its three sub-reports as one document, read back
// from its PDF: the pages numbered over the whole run, each under the
// company's name, the amounts in the suite's money format, the price
// classes by their names, the history's every column on its page and the
// price lists with their names.
#include <gtest/gtest.h>

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "platform/utilidades.h"
#include "printing/reports/motor.h"
#include "programa_util.h"

namespace {

QString textoPdf(const QString& pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

class ReporteFicha : public fichatest::ProgramaDemo {
protected:
    ReporteFicha() : ProgramaDemo("REPORTEFICHA") {}
};

TEST_F(ReporteFicha, F4PrintsTheItemWithItsHistoryStockAndListsAsOneDocument)
{
    // the layouts that ship with the program, not ones an earlier run left
    for (const char* f : {"Articulo.rpt", "PreciosHistoricos.rpt", "Saldos.rpt", "Lista de Precios.rpt"})
        QFile::remove(testsupport::stationDir() + u'/' + QLatin1String(f));
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=COSTO-EJEMPLO;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    // a price of four decimals in the general list, class 8
    const QString codigo = DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("COSTO-EJEMPLO"), 25));
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, "
                                                   "PRECIO4, PRECIO8) VALUES ('   1', 'V', ")
                                    + codigo + QStringLiteral(", 91.09, 1234.5, 169.3375)"));

    auto& op = testsupport::op();
    op.clear();
    QString pdf, texto;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        if (r) {
            pdf = r->fields.value(QStringLiteral("archivo")).toString();
            texto = textoPdf(pdf);
            QFile::remove(testsupport::capturaPath(QStringLiteral("reporte_articulo.pdf")));
            QFile::copy(pdf, testsupport::capturaPath(QStringLiteral("reporte_articulo.pdf")));
        }
        return 1;
    });
    w->Txt(QStringLiteral("descripcion"))->setFocus();
    QTest::keyClick(w->Txt(QStringLiteral("descripcion")), Qt::Key_F4);
    ASSERT_FALSE(pdf.isEmpty());
    for (const auto& pr : op.prompts())
        EXPECT_EQ(pr.kind, OperatorPrompt::Window) << pr.title.toStdString() << ": " << pr.text.toStdString();

    // One document: page k of n on each of its n pages.
    QStringList paginas = texto.split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    ASSERT_EQ(paginas.size(), 4) << texto.toStdString();
    // Every page under the company's name, the stock's included.
    for (int k = 0; k < paginas.size(); ++k) {
        EXPECT_TRUE(paginas[k].contains(QStringLiteral("Página %1 de 4").arg(k + 1))) << k << paginas[k].toStdString();
        EXPECT_TRUE(paginas[k].contains(QStringLiteral("ALMACEN DEMO S.A."))) << k << paginas[k].toStdString();
    }
    EXPECT_TRUE(paginas[2].contains(QStringLiteral("Stock por depósito"))) << paginas[2].toStdString();

    // The item: the classes by their names, the amounts as the window shows them.
    const QString& ficha = paginas[0];
    for (const char* s : {"ALMACEN DEMO S.A.", "EJEMPLO DE CADENA DE COSTO", "91,09", "Lista", "Flete", "Seguro",
                          "Minorista", "Oferta", "Sugerido", "Competencia", "Especial", "100,00", "3,50"})
        EXPECT_TRUE(ficha.contains(QString::fromUtf8(s))) << s << " in\n" << ficha.toStdString();
    EXPECT_FALSE(ficha.contains(QStringLiteral("Precio 1"))) << ficha.toStdString();
    // no amount printed raw anywhere ("91.09", "169.3375")
    static const QRegularExpression crudo(QStringLiteral("(?<![\\d.,])\\d+\\.\\d{2,4}(?![\\d.,])"));
    EXPECT_FALSE(crudo.match(texto).hasMatch()) << crudo.match(texto).captured().toStdString();

    // The history: every heading whole on its page, each row's user.
    const QString& historia = paginas[1];
    for (const char* s : {"Historial de precios", "Fecha", "Costo", "Especial", "Usuario", "85,00", "ADMIN"})
        EXPECT_TRUE(historia.contains(QString::fromUtf8(s))) << s << " in\n" << historia.toStdString();

    // The price lists: the list's name and all eight classes.
    const QString& listas = paginas[3];
    for (const char* s : {"Listas de precios", "LISTA GENERAL", "Minorista", "Especial", "1.234,50", "169,34"})
        EXPECT_TRUE(listas.contains(QString::fromUtf8(s))) << s << " in\n" << listas.toStdString();
    ModGlobal::liberaReportes();
}

}  // namespace
