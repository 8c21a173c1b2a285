// articulos-ficha on a demo of its own, driven with keys: an amount typed
// into a sale class is rounded on leaving the box by the configured price
// step ("RedondeoDecimalesArticulos") and shown so at once, and F2 stores
// exactly what the box shows; without a step the box keeps every decimal
// typed.  Only the class typed changes in the database.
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

class DecimalesClase : public fichatest::ProgramaDemo {
protected:
    DecimalesClase() : ProgramaDemo("DECIMALESCLASE") {}

    void paso(const QString& valor)
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base_ + ";");
        cn.Execute("UPDATE TA_CONFIGURACION SET VALOR = " + DB_Dll::Comillas(valor)
                   + " WHERE CLAVE = 'RedondeoDecimalesArticulos'");
        cn.Close();
    }
};

QString almacenado(const QString& campo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT " + campo + " FROM V_TARMENO WHERE IDARTICULO = "
                                        + DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("15"), 25)),
                                    rs);
    QString r;
    if (rs.isOpen() && !rs.EOF_())
        r = rs.Fields(0).Value().isNull() ? QStringLiteral("NULL")
                                          : QString::number(rs.Fields(0).Value().toDouble(), 'g', 10);
    ModGlobal::gDB().CierraRecordset(rs);
    return r;
}

// The item row's line of the dump with the class's value taken out: what
// else the save may have moved.
QStringList sinClase(QStringList volcado, const QString& campo)
{
    const QRegularExpression valor("\\b" + campo + "=[^,]*,", QRegularExpression::CaseInsensitiveOption);
    for (QString& linea : volcado)
        linea.replace(valor, campo + "=?,");
    return volcado;
}

// "15,125" typed with the main row and with the keypad into the offer, the
// suggested and the special class, with the demo's step of 0.01 and with
// none.
TEST_F(DecimalesClase, TheBoxShowsWhatF2Stores)
{
    struct Caso {
        const char* paso;
        const char* campo;
        bool teclado;
        const char* mostrado;
        const char* guardado;
    };
    const Caso casos[] = {
        {"0.01", "Precio5", false, "15,13", "15.13"},
        {"0.01", "Precio6", true, "15,13", "15.13"},
        {"0", "Precio5", true, "15,125", "15.125"},
        {"0", "Precio6", false, "15,125", "15.125"},
        {"0", "Precio8", true, "15,125", "15.125"},
    };
    for (const Caso& caso : casos) {
        const std::string que = std::string("step ") + caso.paso + " " + caso.campo + (caso.teclado ? " keypad" : " main row");
        paso(QString::fromLatin1(caso.paso));
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=15;"));
        ASSERT_TRUE(w) << que;
        ASSERT_TRUE(w->mModificacion) << que;
        QTest::keyClick(foco(*w), Qt::Key_F12);
        QLineEdit* caja = w->Txt(QString::fromLatin1(caso.campo));
        ASSERT_TRUE(caja && caja->isVisible() && caja->isEnabled()) << que;
        const QString campo = QString::fromLatin1(caso.campo).toUpper();
        const QStringList antes = volcadotest::Volcado();
        ventanatest::reemplaza(caja, QStringLiteral("15,125"), caso.teclado);
        EXPECT_EQ(caja->text(), QString::fromLatin1(caso.mostrado)) << que;
        ventanatest::grabaSinAvisos(*w, que);
        EXPECT_EQ(almacenado(campo), QString::fromLatin1(caso.guardado)) << que;
        EXPECT_EQ(volcadotest::Diferencias(sinClase(antes, campo), sinClase(volcadotest::Volcado(), campo)), QStringList())
            << que;
        delete FichaArticulos::actual();
        ventanatest::cierraBase();
    }
}

// Demo item 15 is stored without a sale price of its class and with a
// mark-up: a click through the VAT rate, then F2, stores nothing (the sale
// price was rebuilt from cost and mark-up: NULL -> 334.25).
TEST_F(DecimalesClase, ARateClickedThroughStoresNoPrice)
{
    {
        const std::string que = "tasaiva";
        const char* nombre = "tasaiva";
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=15;"));
        ASSERT_TRUE(w) << que;
        QTest::keyClick(foco(*w), Qt::Key_F12);
        QLineEdit* caja = w->Txt(QString::fromLatin1(nombre));
        ASSERT_TRUE(caja && caja->isVisible() && caja->isEnabled()) << que;
        const QStringList antes = volcadotest::Volcado();
        QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), caja) << que;
        ventanatest::grabaSinAvisos(*w, que);
        EXPECT_EQ(almacenado(QStringLiteral("PRECIO4")), QStringLiteral("NULL")) << que;
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList()) << que;
        delete FichaArticulos::actual();
        ventanatest::cierraBase();
    }
}

}  // namespace
