// articulos-planilla started on a demo copy: a new description typed into
// a size-and-colour parent's cell reaches its variants in the same write,
// and nothing else changes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "../itemwindow/volcado_util.h"
#include "planilla_util.h"

using namespace Qt::StringLiterals;

namespace {

using namespace planillatest;

class VariantesPlanilla : public ConVentana {
protected:
    void SetUp() override { creaBaseSqlite(u"VARIANTESPL"_s); }
};

// A whole-database reading without the full-text index's own pages (its
// search table stays), sorted.
QStringList sinIndice(QStringList filas)
{
    filas.removeIf([](const QString& f) { return f.startsWith(QLatin1String("VL_TRIGRAMAS_")); });
    filas.sort();
    return filas;
}

// `filas` with the item rows (and search rows) of `codigos` holding
// `nueva` where their description begins with `vieja`.
QStringList conDescripcion(QStringList filas, const QStringList& codigos, const QString& vieja, const QString& nueva)
{
    filas = sinIndice(filas);
    for (QString& f : filas) {
        if (!f.startsWith(QLatin1String("V_TARMENO: ")) && !f.startsWith(QLatin1String("VL_BUSQUEDA_V_TARMENO: ")))
            continue;
        for (const QString& c : codigos) {
            const QRegularExpression codigo(u"(: |, )IDARTICULO="_s + QRegularExpression::escape(c) + u" *(,|$)"_s,
                                            QRegularExpression::CaseInsensitiveOption);
            if (f.contains(codigo))
                f.replace(QRegularExpression(u"((: |, )DESCRIPCION=)"_s + QRegularExpression::escape(vieja),
                                             QRegularExpression::CaseInsensitiveOption),
                          u"\\1"_s + nueva);
        }
    }
    filas.sort();
    return filas;
}

}  // namespace

// FICHA-REMERA's description cell: "REMERA LISAS" typed over it and Enter.
// The parent and both variants hold the new text (the variants after it
// their sex, size and colour) as soon as the cell is written; the two-part
// item beside them keeps its own.
TEST_F(VariantesPlanilla, ANewDescriptionReachesTheVariantsInTheSameWrite)
{
    ASSERT_TRUE(arrancaYCarga(u"ADMIN"_s, u"admin"_s, QString()));
    FlexGrid& g = *w_->mGrilla;
    const int cCodigo = w_->ColId(u"IdArticulo"_s), cDescripcion = w_->ColId(u"Descripcion"_s);
    ASSERT_GT(cCodigo, 0);
    ASSERT_GT(cDescripcion, 0);
    int fila = -1;
    for (int f = 1; f < g.Rows() && fila < 0; ++f)
        if (g.TextMatrix(f, cCodigo).trimmed() == u"FICHA-REMERA"_s)
            fila = f;
    QStringList vistos;
    for (int f = 1; f < g.Rows() && f < 40; ++f)
        vistos << g.TextMatrix(f, cCodigo);
    ASSERT_GT(fila, 0) << vistos.join(u'|').toStdString() << " rows " << g.Rows();
    const QStringList antes = volcadotest::Volcado();

    g.scrollTo(g.model()->index(fila, cDescripcion));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                      g.visualRect(g.model()->index(fila, cDescripcion)).center());
    ASSERT_EQ(g.Row(), fila);
    ASSERT_EQ(g.Col(), cDescripcion);
    QTest::keyClick(&g, Qt::Key_R, Qt::ShiftModifier);
    QLineEdit* caja = w_->mTxtEdit;
    ASSERT_FALSE(caja->isHidden());
    QTest::keyClicks(caja, u"EMERA LISAS"_s);
    ASSERT_EQ(caja->text(), u"REMERA LISAS"_s);
    QTest::keyClick(caja, Qt::Key_Return);
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();

    const QStringList esperado = conDescripcion(
        antes, {u"FICHA-REMERA"_s, u"FICHA-REMERA|H|2|4"_s, u"FICHA-REMERA|M|2|3"_s}, u"REMERA LISA"_s,
        u"REMERA LISAS"_s);
    ASSERT_NE(esperado, antes);
    EXPECT_EQ(volcadotest::Diferencias(esperado, sinIndice(volcadotest::Volcado())).join(u'\n'), QString());
}
