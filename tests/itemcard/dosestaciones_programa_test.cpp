// articulos-ficha as station A while station B changes or deletes the item
// it shows, on SQLite and PostgreSQL, started through its own start-up and
// driven with keys; the whole database compared.  The card never inserts
// again an item it showed as stored, and writes what it changed against
// the row as it loaded it.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTreeWidget>

#include "../itemwindow/dosestaciones_util.h"
#include "itemcard/fichaarticulos.h"
#include "platform/operador.h"
#include "programa_util.h"
#include "session/articulos.h"
#include "session/ganchos.h"
#include "sheet/priceeditor/frmprecioslp.h"

namespace {

using dosestaciones::mensajes;
using fichatest::foco;
using volcadotest::Diferencias;
using volcadotest::Volcado;

class FichaDosEstaciones : public dosestaciones::DosEstaciones {
protected:
    void SetUp() override
    {
        creaOficina("DOSFICHA");
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString l = linea();
        Ganchos::lineaComando() = [l] { return l; };
        FichaArticulos::instala();
        Articulos::Main(l);
        w_ = FichaArticulos::actual();
        ASSERT_TRUE(w_);
        QApplication::setActiveWindow(w_);
        fichatest::abrePorCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        testsupport::op().clear();
    }
    void TearDown() override
    {
        delete FichaArticulos::actual();
        Ganchos::restablece();
        DosEstaciones::TearDown();
    }

    frmTarmeno* w_ = nullptr;
};

TEST_P(FichaDosEstaciones, ASalePriceOnAnItemDeletedAtAnotherStationInsertsNothing)
{
    borraEnB(QStringLiteral("3"));
    const QStringList antes = Volcado();
    QTest::keyClick(foco(*w_), Qt::Key_F12);
    fichatest::teclea(*w_, "Precio4", QStringLiteral("200"));
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);   // the card stays as it is
    QTest::keyClick(foco(*w_), Qt::Key_F2);
    // told that the item is gone, never asked the new item's question
    ASSERT_EQ(testsupport::op().messages().size(), 1u) << mensajes().toStdString();
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith("El articulo 3 ya no existe: fue borrado en otra estacion."))
        << mensajes().toStdString();
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    EXPECT_TRUE(w_->mError);
    EXPECT_TRUE(w_->mModificacion);
    EXPECT_FALSE(w_->mAlta);
}

TEST_P(FichaDosEstaciones, ADescriptionSaveKeepsTheCostAnotherStationStored)
{
    estacionB({"UPDATE V_TARMENO SET COSTO = 200, PRECIO1 = 200 WHERE LTRIM(IDARTICULO) = '3'"});
    const QStringList antes = Volcado();
    fichatest::teclea(*w_, "Descripcion", QStringLiteral("TORNILLO DE LA ESTACION A"));
    testsupport::op().clear();
    QTest::keyClick(foco(*w_), Qt::Key_F2);
    EXPECT_FALSE(w_->mError) << mensajes().toStdString();
    // the one change: A's description on item 3's row
    const QStringList cambios = dosestaciones::Cambios(antes);
    ASSERT_EQ(cambios.size(), 2) << cambios.join('\n').toStdString();
    const QRegularExpression desc(QStringLiteral("DESCRIPCION=[^,]*,"), QRegularExpression::CaseInsensitiveOption);
    EXPECT_TRUE(cambios[1].contains("=TORNILLO DE LA ESTACION A,")) << cambios[1].toStdString();
    EXPECT_EQ(cambios[1].mid(2).replace(desc, QString()), cambios[0].mid(2).replace(desc, QString()));
}

TEST_P(FichaDosEstaciones, ASaveWritesTheCategoriesThisStationChanged)
{
    for (const dosestaciones::CasoCategorias& k : dosestaciones::casosCategorias()) {
        SCOPED_TRACE(k.nombre);
        estacionB(dosestaciones::soloCategoria1());
        fichatest::abrePorCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        ASSERT_EQ(w_->Txt(QStringLiteral("IdCategoria"))->text(), "PARRILLA, ");
        estacionB(k.enB);
        const QStringList antes = Volcado();
        if (k.tecleadas)
            fichatest::teclea(*w_, "IdCategoria", QString::fromLatin1(k.tecleadas));
        else
            fichatest::teclea(*w_, "Descripcion", QStringLiteral("TORNILLO DE LA ESTACION A"));
        dosestaciones::grabaCategorias(k, antes, [&] {
            QTest::keyClick(foco(*w_), Qt::Key_F2);
            return w_->mError;
        });
    }
}

// Item 3's sale rows: "list: cost price4 mark-up", by list.
QStringList ventasDel3() { return fichatest::ventasDe(QStringLiteral("3")); }

// The sale list `lista` of the tab "Listas " ticked or unticked with the
// space bar; a list ticked asks its prices, taken as offered.
void marcaLista(frmTarmeno& w, const QString& lista)
{
    fichatest::muestra(w.LvwVentas);
    QTreeWidgetItem* fila = nullptr;
    for (int i = 0; i < w.LvwVentas->topLevelItemCount(); ++i)
        if (w.LvwVentas->topLevelItem(i)->text(2).trimmed() == lista)
            fila = w.LvwVentas->topLevelItem(i);
    ASSERT_TRUE(fila) << lista.toStdString();
    testsupport::op().push([](const OperatorPrompt&, ModalRequest*) {
        for (QWidget* v : QApplication::topLevelWidgets())
            if (auto* d = qobject_cast<FrmPreciosLP*>(v))
                QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
        return QVariant(1);
    });
    w.LvwVentas->setFocus();
    w.LvwVentas->setCurrentItem(fila);
    QTest::keyClick(w.LvwVentas, Qt::Key_Space);
    testsupport::op().clear();
}

// Item 3 as the price cases start from: cost 127,75, sale price 198,0125
// with "Utilidad" 40, the price LISTA GENERAL sells it at; SUCURSAL CENTRO
// at 204,40 (60 %) and SUCURSAL NORTE, whose prices include VAT, at 231,87.
QStringList ventasIniciales()
{
    const QString art = DB_Dll::Comillas(Utilidades::FormateaCodigo(QStringLiteral("3"), 25));
    const QString fila = QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, "
                                        "COSTO, UTILIDAD, PRECIO1, PRECIO4, DESDETRIGGER) VALUES ('%1', 'V', ")
                         + art + QStringLiteral(", '%2', %3, 127.75, %4, 127.75, %5, 0)");
    return {QStringLiteral("UPDATE V_TARMENO SET COSTO = 127.75, PRECIO1 = 127.75, PRECIO4 = 198.0125, UTILIDAD = 40 "
                           "WHERE IDARTICULO = ")
                + art,
            QStringLiteral("DELETE FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = ") + art,
            fila.arg(QStringLiteral("   1"), QStringLiteral("LISTA GENERAL"), QStringLiteral("0"), QStringLiteral("40"),
                     QStringLiteral("198.0125")),
            fila.arg(QStringLiteral("   4"), QStringLiteral("SUCURSAL CENTRO"), QStringLiteral("0"),
                     QStringLiteral("60"), QStringLiteral("204.4")),
            fila.arg(QStringLiteral("   5"), QStringLiteral("SUCURSAL NORTE"), QStringLiteral("1"), QStringLiteral("50"),
                     QStringLiteral("231.87"))};
}

// A shows item 3; B changes, removes or adds one of its sale rows; A types
// the supplier's list price 150 (cost 150, sale price 210 with "Utilidad"
// 40, LISTA GENERAL following it) or a description, or ticks or unticks a
// sale list on the tab "Listas ", then F2 once per answer.  The card
// writes a sale row only where it changed it, against the row as stored
// now: a price or cost B changed that A's save writes too, a row B changed
// that A removes, a list B gave the item that A ticks, are asked about (No
// writes nothing); B's price stays under A's new cost; a row B removed is
// not created again (and one whose price A's save moves is named); a row
// B added stays.  The whole database compared.
TEST_P(FichaDosEstaciones, ASaleRowIsWrittenAgainstItsRowAsStoredNow)
{
    const QString pregunta = QStringLiteral(
        "El articulo 3 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la otra estacion?");
    const QString donde3 = QStringLiteral(" AND LTRIM(IDARTICULO) = '3'");
    enum Accion { Costo, Descripcion, Destilda4, Tilda2 };
    const struct Caso {
        const char* nombre;
        QStringList enB;
        Accion accion;                         // what A does
        std::vector<Msg::Answer> respuestas;   // one F2 each; none: one F2, no question
        QString aviso;                         // the message of a refused save
        QStringList quedan;                    // item 3's sale rows afterwards
    } casos[] = {
        {"B's price in LISTA GENERAL, which A's new sale price moves too",
         {"UPDATE V_MA_PRECIOS SET PRECIO4 = 320, UTILIDAD = 150.49 WHERE IDLISTA = '   1'" + donde3},
         Costo,
         {Msg::No, Msg::Yes},
         {},
         {"1: 150 210 40", "4: 150 204.4 36.27", "5: 150 231.87 27.75"}},
        {"B's cost in SUCURSAL CENTRO, which A's new cost moves too",
         {"UPDATE V_MA_PRECIOS SET COSTO = 140, UTILIDAD = 46 WHERE IDLISTA = '   4'" + donde3},
         Costo,
         {Msg::No},
         {},
         {"1: 127.75 198.0125 40", "4: 140 204.4 46", "5: 127.75 231.87 50"}},
        {"B's price in SUCURSAL CENTRO stays under A's new cost",
         {"UPDATE V_MA_PRECIOS SET PRECIO4 = 300, UTILIDAD = 134.83 WHERE IDLISTA = '   4'" + donde3},
         Costo,
         {},
         {},
         {"1: 150 210 40", "4: 150 300 100", "5: 150 231.87 27.75"}},
        {"SUCURSAL CENTRO removed at B is not created again by A's new cost",
         {"DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '   4'" + donde3},
         Costo,
         {},
         {},
         {"1: 150 210 40", "5: 150 231.87 27.75"}},
        {"LISTA GENERAL removed at B, whose price A's save moves, is named",
         {"DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '   1'" + donde3},
         Costo,
         {},
         QStringLiteral("El articulo 3 ya no esta en la lista LISTA GENERAL: se quito en otra estacion y no se grabo "
                        "el cambio."),
         {"4: 127.75 204.4 60", "5: 127.75 231.87 50"}},
        {"SUCURSAL CENTRO removed at B is not created again by A's description",
         {"DELETE FROM V_MA_PRECIOS WHERE IDLISTA = '   4'" + donde3},
         Descripcion,
         {},
         {},
         {"1: 127.75 198.0125 40", "5: 127.75 231.87 50"}},
        {"MAYORISTA given the item at B stays under A's description",
         {"INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, COSTO, UTILIDAD, PRECIO4, "
          "DESDETRIGGER) VALUES ('   2', 'V', '"
              + Utilidades::FormateaCodigo(QStringLiteral("3"), 25) + "', 'MAYORISTA', 0, 127.75, 17.42, 150, 0)"},
         Descripcion,
         {},
         {},
         {"1: 127.75 198.0125 40", "2: 127.75 150 17.42", "4: 127.75 204.4 60", "5: 127.75 231.87 50"}},
        {"SUCURSAL CENTRO, whose price B changed, unticked by A",
         {"UPDATE V_MA_PRECIOS SET PRECIO4 = 300, UTILIDAD = 134.83 WHERE IDLISTA = '   4'" + donde3},
         Destilda4,
         {Msg::No, Msg::Yes},
         {},
         {"1: 127.75 198.0125 40", "5: 127.75 231.87 50"}},
        {"MAYORISTA given the item at B and ticked by A",
         {"INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, CONIVA, COSTO, UTILIDAD, PRECIO4, "
          "DESDETRIGGER) VALUES ('   2', 'V', '"
              + Utilidades::FormateaCodigo(QStringLiteral("3"), 25) + "', 'MAYORISTA', 0, 127.75, 17.42, 150, 0)"},
         Tilda2,
         {Msg::No},
         {},
         {"1: 127.75 198.0125 40", "2: 127.75 150 17.42", "4: 127.75 204.4 60", "5: 127.75 231.87 50"}},
    };
    auto& op = testsupport::op();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        estacionB(ventasIniciales());
        fichatest::abrePorCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        estacionB(k.enB);
        const QStringList antes = Volcado();
        switch (k.accion) {
        case Costo:
            QTest::keyClick(foco(*w_), Qt::Key_F12);
            fichatest::teclea(*w_, "Precio1", QStringLiteral("150"));
            ASSERT_EQ(w_->Txt(QStringLiteral("Precio4"))->text(), "210,00");
            break;
        case Descripcion:
            fichatest::teclea(*w_, "Descripcion", QStringLiteral("TORNILLO DE LA ESTACION A"));
            break;
        case Destilda4:
            marcaLista(*w_, QStringLiteral("4"));
            break;
        case Tilda2:
            marcaLista(*w_, QStringLiteral("2"));
            break;
        }
        if (HasFatalFailure())
            return;
        if (k.respuestas.empty()) {
            op.clear();
            QTest::keyClick(foco(*w_), Qt::Key_F2);
            EXPECT_EQ(w_->mError, !k.aviso.isEmpty());
            EXPECT_EQ(op.messages(), k.aviso.isEmpty() ? std::vector<QString>{} : std::vector<QString>{k.aviso});
            if (!k.aviso.isEmpty()) {
                // nothing written, what A typed still there
                EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
                EXPECT_EQ(w_->Txt(QStringLiteral("Precio1"))->text(), "150,00");
            }
        }
        for (const Msg::Answer r : k.respuestas) {
            op.clear();
            op.pushAnswer(r);
            QTest::keyClick(foco(*w_), Qt::Key_F2);
            EXPECT_EQ(w_->mError, r == Msg::No);
            EXPECT_EQ(op.messages(), std::vector<QString>{pregunta});
            if (r == Msg::No)
                EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
        }
        EXPECT_EQ(ventasDel3(), k.quedan);
        // Nothing but item 3's row, its sale rows and the price history.
        const QRegularExpression delTres(QStringLiteral("^. (V_TARMENO|V_MA_PRECIOS|V_M._PRECIOSHIS[A-Z]*): "
                                                        "(.*, )?IDARTICULO= *3,"),
                                         QRegularExpression::CaseInsensitiveOption);
        for (const QString& l : dosestaciones::Cambios(antes))
            EXPECT_TRUE(delTres.match(l).hasMatch()) << l.toStdString();
        op.clear();
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, FichaDosEstaciones, dbtest::kMotores, dbtest::nombreMotor);

}  // namespace
