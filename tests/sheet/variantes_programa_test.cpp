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
    void SetUp() override
    {
        creaBaseSqlite(u"VARIANTESPL"_s);
        if (HasFatalFailure())
            return;
        // Item 100 of the sheet as a parent: size M (2), colours AZUL (4)
        // and ROJO (3) of the demo's catalogues.
        for (const char* h : {"100|H|2|4", "100|M|2|3"})
            articulo(QLatin1String(h), u"VIEJA"_s, u", TalleDefault"_s, u", 'M'"_s);
    }
    // `texto` typed over item 100's description cell, and Enter.
    void escribeDescripcion(const QString& texto)
    {
        FlexGrid& g = *w_->mGrilla;
        const int cCodigo = w_->ColId(u"IdArticulo"_s), cDescripcion = w_->ColId(u"Descripcion"_s);
        ASSERT_GT(cCodigo, 0);
        ASSERT_GT(cDescripcion, 0);
        int fila = -1;
        for (int f = 1; f < g.Rows() && fila < 0; ++f)
            if (g.TextMatrix(f, cCodigo).trimmed() == u"100"_s)
                fila = f;
        ASSERT_GT(fila, 0);
        g.scrollTo(g.model()->index(fila, cDescripcion));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, {},
                          g.visualRect(g.model()->index(fila, cDescripcion)).center());
        ASSERT_EQ(g.Row(), fila);
        ASSERT_EQ(g.Col(), cDescripcion);
        testsupport::op().clear();
        QTest::keyClicks(&g, texto.left(1));
        QLineEdit* caja = w_->mTxtEdit;
        ASSERT_FALSE(caja->isHidden());
        QTest::keyClicks(caja, texto.mid(1));
        ASSERT_EQ(caja->text(), texto);
        QTest::keyClick(caja, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
        for (const auto& p : testsupport::op().prompts())
            ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    }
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
            const QRegularExpression codigo(u"(: |, )IDARTICULO= *"_s + QRegularExpression::escape(c) + u" *(,|$)"_s,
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

// Item 100's description cell, a parent of two variants: "ARANDELAS" typed
// over it and Enter.  The parent and both variants hold the new text (the
// variants after it their sex, size and colour) as soon as the cell is
// written, and nothing else changes.
TEST_F(VariantesPlanilla, ANewDescriptionReachesTheVariantsInTheSameWrite)
{
    ASSERT_TRUE(arrancaYCarga(u"ADMIN"_s, u"admin"_s, QString()));
    // A first write: the variants take the parent's columns.
    escribeDescripcion(u"ARANDELA"_s);
    ASSERT_EQ(valor(u"SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '100|M|2|3'"_s).toString().trimmed(),
              u"ARANDELA M M ROJO"_s);
    const QStringList antes = volcadotest::Volcado();

    escribeDescripcion(u"ARANDELAS"_s);

    const QStringList esperado = conDescripcion(
        antes, {u"100"_s, u"100|H|2|4"_s, u"100|M|2|3"_s}, u"ARANDELA"_s, u"ARANDELAS"_s);
    ASSERT_NE(esperado, antes);
    EXPECT_EQ(volcadotest::Diferencias(esperado, sinIndice(volcadotest::Volcado())).join(u'\n'), QString());
}
