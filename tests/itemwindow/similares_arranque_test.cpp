// "Art Similares" after the program's own start-up on the demo database:
// the similar-items window opens for the shown item, a code typed and saved
// appears in the other item's window and in the look-up's similar items,
// and F5 fills the current row from the quick look-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>

#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "lookup/consultalista.h"
#include "lookup/lib_frmcons3.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "quickadd/frmsimilares.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("SIMILARESARR");

QStringList codigos(FlexGrid* g)
{
    QStringList r;
    for (int f = 1; f < g->Rows(); ++f)
        r << g->TextMatrix(f, 1);
    return r;
}

TEST(SimilaresArranque, ArtSimilaresAbreLaVentanaDelArticuloMostrado)
{
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    for (const auto& p : op.prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    op.clear();

    QTest::keyClicks(w->txtFields[0], QStringLiteral("12"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    QApplication::setActiveWindow(w->window());
    QTest::mouseClick(w->CmdArtSimilares, Qt::LeftButton);
    FrmSimilares& s = FrmSimilares::instancia();
    ASSERT_FALSE(s.isHidden());
    // centred on the item window, not at the screen's corner
    EXPECT_LE((s.frameGeometry().center() - w->window()->frameGeometry().center()).manhattanLength(), 4)
        << s.pos().x() << "," << s.pos().y();
    EXPECT_NE(s.pos(), QPoint(0, 0));
    EXPECT_TRUE(s.LblDescripcion->text().startsWith(QStringLiteral("Articulos Similares a 12 | ")));
    EXPECT_EQ(codigos(s.MSFlexGrid5), QStringList{QString()});

    // Code 13 typed in the entry row.
    s.MSFlexGrid5->setFocus();
    QTest::keyClicks(s.MSFlexGrid5, QStringLiteral("1"));
    QTest::keyClicks(s.txtEdit, QStringLiteral("3"));
    QTest::keyClick(s.txtEdit, Qt::Key_Return);
    EXPECT_EQ(codigos(s.MSFlexGrid5), (QStringList{"13", ""}));
    EXPECT_FALSE(s.MSFlexGrid5->TextMatrix(1, 2).isEmpty());

    // F5 with the editor hidden: the look-up's choice fills the entry row.
    QString elegido;
    op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* c = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>())
                    : nullptr;
        if (!c || c->modelo()->rowCount() == 0)
            return 0;
        const int cod = c->IndiceColumna(QStringLiteral("IDARTICULO")) - 1;
        const int fila = c->modelo()->rowCount() - 1;
        elegido = c->textoCelda(fila, cod).trimmed();
        c->seleccionaFila(fila);
        c->Aceptar();
        return c->result();
    });
    s.txtEdit->setText(QStringLiteral("a"));
    QTest::keyClick(&s, Qt::Key_F5);
    ASSERT_FALSE(elegido.isEmpty());
    EXPECT_EQ(codigos(s.MSFlexGrid5), (QStringList{"13", elegido, ""}));
    QApplication::processEvents();
    s.grab().save(testsupport::capturaPath(QStringLiteral("similares_arranque.png")));

    QTest::mouseClick(s.CmdGrabar, Qt::LeftButton);
    EXPECT_TRUE(s.isHidden());
    EXPECT_TRUE(op.messages().empty());

    // Item 13's own window lists 12 on the right.
    FrmSimilares::Muestra(QStringLiteral("13"));
    EXPECT_EQ(codigos(s.MSFlexGrid1).first(), "12");
    s.hide();
    // The look-up's similar items of 12.
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        ConsultaLista::sentenciaSimilares(Utilidades::FormateaCodigo(QStringLiteral("12"), 25)), rs);
    QStringList vistos;
    for (; !rs.EOF_(); rs.MoveNext())
        vistos << rs.value(QStringLiteral("IDARTICULO")).toString().trimmed();
    EXPECT_TRUE(vistos.contains(QStringLiteral("13"))) << vistos.join(u',').toStdString();

    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

}  // namespace
