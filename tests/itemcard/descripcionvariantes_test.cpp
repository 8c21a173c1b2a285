// articulos-ficha started on a demo of its own: a new description of a
// size-and-colour parent, typed and saved with F2, reaches its variants in
// the same save, and nothing else changes.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QRegularExpression>
#include <QTest>

#include "../itemwindow/volcado_util.h"
#include "programa_util.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace Qt::StringLiterals;

namespace {

using fichatest::foco;
using ventanatest::grabaSinAvisos;

class DescripcionVariantes : public fichatest::ProgramaDemo {
protected:
    DescripcionVariantes() : ProgramaDemo("DESCVARFICHA") {}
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

// FICHA-REMERA, "S" typed at the end of its description, F2: the parent
// and both variants (their size and colour names after it) are stored with
// the new text at once; the two-part item beside them is no variant and
// keeps its own.
TEST_F(DescripcionVariantes, TheVariantsTakeTheNewDescriptionInTheSameSave)
{
    frmTarmeno* w = arranca(u"@IdArticulo=FICHA-REMERA;"_s);
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    // A first change, so that the variants hold the parent's columns.
    QLineEdit* notas = w->Txt(u"Notas"_s);
    ASSERT_TRUE(notas);
    notas->setFocus();
    QTest::keyClicks(notas, u"lavar en frio"_s);
    grabaSinAvisos(*w, "notes");
    fichatest::abrePorCodigo(*w, u"FICHA-REMERA"_s);
    ASSERT_TRUE(w->mModificacion);
    const QStringList antes = volcadotest::Volcado();

    QLineEdit* caja = w->Txt(u"descripcion"_s);
    ASSERT_TRUE(caja);
    caja->setFocus();
    QTest::keyClick(caja, Qt::Key_End);
    QTest::keyClicks(caja, u"S"_s);
    ASSERT_EQ(caja->text(), u"REMERA LISAS"_s);
    grabaSinAvisos(*w, "S typed");

    const QStringList esperado = conDescripcion(
        antes, {u"FICHA-REMERA"_s, u"FICHA-REMERA|H|2|4"_s, u"FICHA-REMERA|M|2|3"_s}, u"REMERA LISA"_s,
        u"REMERA LISAS"_s);
    ASSERT_NE(esperado, antes);
    EXPECT_EQ(volcadotest::Diferencias(esperado, sinIndice(volcadotest::Volcado())).join(u'\n'), QString());
    EXPECT_EQ(ventanatest::valor(u"SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'FICHA-REMERA|H|2|4'"_s)
                  .toString()
                  .trimmed(),
              u"REMERA LISAS H M AZUL"_s);

    // Saved again unchanged: nothing more.
    fichatest::abrePorCodigo(*w, u"FICHA-REMERA"_s);
    const QStringList despues = volcadotest::Volcado();
    grabaSinAvisos(*w, "unchanged");
    EXPECT_EQ(volcadotest::Diferencias(despues, volcadotest::Volcado()).join(u'\n'), QString());
}
