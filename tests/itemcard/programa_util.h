#pragma once
// articulos-ficha started on a demo database of its own, as the program's
// start-up does: the card it shows, and the database gone afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <vector>

#include "../itemwindow/ventana_util.h"
#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"
#include "platform/utilidades.h"

namespace fichatest {

using ventanatest::foco;

// The code typed into the code box and Enter, as the clerk does.
inline void abrePorCodigo(frmTarmeno& w, const QString& codigo)
{
    w.txtFields[0]->setFocus();
    w.txtFields[0]->selectAll();
    QTest::keyClicks(w.txtFields[0], codigo);
    QTest::keyClick(w.txtFields[0], Qt::Key_Return);
}

// The tabs that hold `x` brought to the front with a click on each caption.
inline void muestra(QWidget* x)
{
    std::vector<std::pair<QTabWidget*, int>> pestanas;
    for (QWidget* p = x; p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (const int i = tabs->indexOf(p); i >= 0)
                pestanas.insert(pestanas.begin(), {tabs, i});
    for (const auto& [tabs, i] : pestanas)
        if (tabs->currentIndex() != i)
            QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
}

// The box clicked, what it holds replaced by `texto`, then Enter.
inline void teclea(frmTarmeno& w, const char* campo, const QString& texto)
{
    QLineEdit* caja = w.Txt(QString::fromLatin1(campo));
    ASSERT_TRUE(caja) << campo;
    if (!caja->isVisibleTo(&w))
        muestra(caja);
    ASSERT_TRUE(caja->isVisibleTo(&w) && caja->isEnabled()) << campo;
    QTest::mouseClick(caja, Qt::LeftButton);
    caja->selectAll();
    QTest::keyClicks(caja, texto);
    QTest::keyClick(caja, Qt::Key_Return);
}

class ProgramaDemo : public ::testing::Test {
protected:
    explicit ProgramaDemo(const char* base) : base_(QString::fromLatin1(base)) {}
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(ventanatest::creaBaseArranque(base_, 20, &error)) << error.toStdString();
        testsupport::op().clear();
    }
    void TearDown() override
    {
        delete FichaArticulos::actual();
        if (ModGlobal::gDB().gOpenFlag)
            ventanatest::cierraBase();
        ventanatest::limpiaArranque(nullptr, base_);
    }
    // The program started with `extra` after the connection parameters.
    frmTarmeno* arranca(const QString& extra)
    {
        const QString linea = "@Server=sqlite;@DbName=" + base_
                            + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;" + extra;
        Ganchos::lineaComando() = [linea] { return linea; };
        FichaArticulos::instala();
        Articulos::Main(linea);
        return FichaArticulos::actual();
    }
    // The same, the card made the active window.
    frmTarmeno* arrancaActiva(const QString& extra)
    {
        frmTarmeno* w = arranca(extra);
        if (w) {
            QApplication::setActiveWindow(w);
            w->activateWindow();
        }
        return w;
    }

    QString base_;
};

// Every sale row of item `codigo` as stored: "list: cost price4 mark-up",
// by list, each amount whole.
inline QStringList ventasDe(const QString& codigo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT IDLISTA, COSTO, PRECIO4, UTILIDAD FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                       "IDARTICULO = ")
            + DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)) + QStringLiteral(" ORDER BY IDLISTA"),
        rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << QStringLiteral("%1: %2 %3 %4")
                 .arg(rs.value(QStringLiteral("IDLISTA")).toString().trimmed())
                 .arg(rs.value(QStringLiteral("COSTO")).toDouble(), 0, 'g', 12)
                 .arg(rs.value(QStringLiteral("PRECIO4")).toDouble(), 0, 'g', 12)
                 .arg(rs.value(QStringLiteral("UTILIDAD")).toDouble(), 0, 'g', 12);
    ModGlobal::gDB().CierraRecordset(rs);
    return r;
}

}  // namespace fichatest
