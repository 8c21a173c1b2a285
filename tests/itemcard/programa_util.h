#pragma once
// articulos-ficha started on a demo database of its own, as the program's
// start-up does: the card it shows, and the database gone afterwards.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"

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

}  // namespace fichatest
