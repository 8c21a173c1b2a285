// articulos-ficha on a demo of its own, driven with keys: the amounts of
// the tab "Precios" are shown in one form, the window's decimals, as soon
// as they are worked out (the sale class's mark-up of a new item too), and
// that form never reaches what the save stores.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../itemwindow/teclado_util.h"
#include "../itemwindow/volcado_util.h"
#include "programa_util.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using fichatest::foco;
using ventanatest::valor;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

class ImportesFicha : public fichatest::ProgramaDemo {
protected:
    ImportesFicha() : ProgramaDemo("IMPORTESFICHA") {}

    QString texto(frmTarmeno& w, const char* campo) { return w.Txt(QString::fromLatin1(campo))->text(); }
    void teclea(frmTarmeno& w, const char* campo, const char* texto)
    {
        QLineEdit* caja = w.Txt(QString::fromLatin1(campo));
        ASSERT_TRUE(caja && caja->isVisible() && caja->isEnabled()) << campo;
        ventanatest::reemplaza(caja, QString::fromLatin1(texto));
    }
};

// A new item: list price 200, discounts 10 and 5, mark-up 50: every box of
// the tab shows its amount with two decimals as soon as it is worked out,
// the sale class's own mark-up included; F2 stores the amounts themselves,
// and the item opened again shows the same texts.
TEST_F(ImportesFicha, TheTabShowsEveryAmountInOneFormAtOnce)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], QStringLiteral("IMPORTES"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    teclea(*w, "descripcion", "ARTICULO IMPORTES");
    teclea(*w, "IdUnidad", "1");
    QTest::keyClick(foco(*w), Qt::Key_F12);
    teclea(*w, "Precio1", "200");
    teclea(*w, "Dto1", "10");
    teclea(*w, "Dto2", "5");
    teclea(*w, "Utilidad", "50");
    teclea(*w, "Precio5", "140");
    const auto vistas = [&] {
        QStringList r;
        for (const char* c : {"Precio1", "Dto1", "Dto2", "Costo", "Utilidad", "Precio4", "Utl_P4", "Precio5", "Utl_P5", "Precio6"})
            r << QString::fromLatin1(c) + "=" + texto(*w, c);
        return r.join(u' ');
    };
    const QString esperadas = QStringLiteral("Precio1=200,00 Dto1=10,00 Dto2=5,00 Costo=171,00 Utilidad=50,00 Precio4=256,50 Utl_P4=50,00 "
                                             "Precio5=140,00 Utl_P5=-18,13 Precio6=0,00");
    EXPECT_EQ(vistas(), esperadas);

    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);   // not into every sale list
    QTest::keyClick(foco(*w), Qt::Key_F2);
    testsupport::op().clear();
    QStringList guardados;
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT PRECIO1, COSTO, UTILIDAD, PRECIO4, PRECIO5 FROM V_TARMENO WHERE IDARTICULO = "
                                        + c25(QStringLiteral("IMPORTES")),
                                    rs);
    for (int i = 0; rs.isOpen() && !rs.EOF_() && i < rs.fieldCount(); ++i)
        guardados << QString::number(rs.Fields(i).Value().toDouble(), 'g', 10);
    ModGlobal::gDB().CierraRecordset(rs);
    EXPECT_EQ(guardados.join(u'|'), QStringLiteral("200|171|50|256.5|140"));

    // Opened again: the same texts; an unchanged F2 writes nothing.
    fichatest::abrePorCodigo(*w, QStringLiteral("IMPORTES"));
    ASSERT_TRUE(w->mModificacion);
    QTest::keyClick(foco(*w), Qt::Key_F12);
    EXPECT_EQ(vistas(), esperadas);
    const QStringList antes = volcadotest::Volcado();
    ventanatest::grabaSinAvisos(*w, "IMPORTES");
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
}

}  // namespace
