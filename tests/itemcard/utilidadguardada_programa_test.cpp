// articulos-ficha on a demo of its own, driven with keys: a mark-up keeps
// the precision it was typed or stored with.  A typed "Utilidad" is stored
// as typed beside the price it gives rounded up to the price step, a typed
// price beside the mark-up it gives; the card shows the stored mark-up
// with its own decimals and prices the item from it when the cost moves;
// an unchanged F2 writes nothing on items whose mark-up another program
// stored with other decimals.  The whole database compared.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../itemwindow/volcado_util.h"
#include "filasventa.h"
#include "itemcard/fichaarticulos.h"
#include "programa_util.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using fichatest::abrePorCodigo;
using fichatest::foco;
using fichatest::teclea;
using fichatest::ventasDe;
using ventanatest::valor;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

// An amount of the item row as stored, as text ("61", "145.67").
QString articulo(const QString& codigo, const char* columna)
{
    return QString::number(
        valor(QStringLiteral("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = ").arg(columna) + c25(codigo)).toDouble());
}

// The tables a change of the item's prices writes: its row, its sale
// rows and the price history.
QStringList cambiosFuera(const QStringList& antes)
{
    QStringList r;
    for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado())) {
        const QString t = l.mid(2).section(QLatin1Char(':'), 0, 0).toUpper();
        if (t != QLatin1String("V_TARMENO") && t != QLatin1String("V_MA_PRECIOS") && !t.contains(QLatin1String("HIS")))
            r << l;
    }
    return r;
}

// A mark-up or a price typed into item 1's box and what it leaves.
struct Tecleado {
    const char* caja;
    const char* tecleado;
    const char* precioEnPantalla;
    const char* utilidad;            // UTILIDAD stored
    const char* precio;              // PRECIO4 stored
    const char* utilidadReabierta;   // "Utilidad" once the item is shown again
};

class UtilidadGuardada : public fichatest::ProgramaDemo {
protected:
    UtilidadGuardada() : ProgramaDemo("UTILGUARDADA") {}

    // F2 with the card's usual question for a new item answered.
    void grabaAlta(frmTarmeno& w, Msg::Answer enTodasLasListas)
    {
        testsupport::op().clear();
        testsupport::op().pushAnswer(enTodasLasListas);
        QTest::keyClick(foco(w), Qt::Key_F2);
        for (const auto& p : testsupport::op().prompts())
            if (!p.text.contains(QStringLiteral("listas de precios de ventas")))
                ADD_FAILURE() << p.text.toStdString();
        EXPECT_FALSE(w.mError);
        testsupport::op().clear();
    }

    // Item 1 (cost 109,25, its supplier's list price), F12, the box typed,
    // Enter, F2: the price shown and the item row stored as the case says,
    // no sale row nor any other row moved; reopened, the mark-up as stored,
    // and F2 then writes nothing.
    static void tecleaYGraba(frmTarmeno& w, const Tecleado& k)
    {
        SCOPED_TRACE(std::string(k.caja) + " " + k.tecleado);
        abrePorCodigo(w, QStringLiteral("1"));
        ASSERT_TRUE(w.mModificacion);
        QTest::keyClick(foco(w), Qt::Key_F12);
        teclea(w, k.caja, QString::fromLatin1(k.tecleado));
        EXPECT_EQ(w.Txt(QStringLiteral("Precio4"))->text(), QString::fromLatin1(k.precioEnPantalla));
        const QStringList antes = volcadotest::Volcado();
        const filasventa::Foto fotoAntes = filasventa::Toma(ModGlobal::gDB());
        ventanatest::grabaSinAvisos(w, k.tecleado);
        EXPECT_EQ(articulo("1", "UTILIDAD"), QString::fromLatin1(k.utilidad));
        EXPECT_EQ(articulo("1", "PRECIO4"), QString::fromLatin1(k.precio));
        EXPECT_EQ(articulo("1", "COSTO"), QStringLiteral("109.25"));
        EXPECT_TRUE(filasventa::Tocadas(ModGlobal::gDB(), fotoAntes).isEmpty());
        const QStringList fuera = cambiosFuera(antes);
        EXPECT_TRUE(fuera.isEmpty()) << fuera.join('\n').toStdString();

        abrePorCodigo(w, QStringLiteral("1"));
        EXPECT_EQ(w.Txt(QStringLiteral("Utilidad"))->text(), QString::fromLatin1(k.utilidadReabierta));
        const QStringList guardado = volcadotest::Volcado();
        ventanatest::grabaSinAvisos(w, "unchanged");
        EXPECT_EQ(volcadotest::Diferencias(guardado, volcadotest::Volcado()), QStringList());
    }
};

// A mark-up typed is stored as typed and the price is the one it gives
// rounded up to the step (0,01); a price typed is stored as typed and the
// mark-up is the one it gives.
TEST_F(UtilidadGuardada, ATypedMarkUpOrPriceIsStoredAsTyped)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    const Tecleado casos[] = {
        // 109,25 x 1,61 = 175,8925
        {"Utilidad", "61", "175,90", "61", "175.9", "61,00"},
        // 109,25 x 1,3333 = 145,663...
        {"Utilidad", "33,33", "145,67", "33.33", "145.67", "33,33"},
        // 109,25 x 1,01001 = 110,3436...
        {"Utilidad", "1,001", "110,35", "1.001", "110.35", "1,001"},
        // 109,25 x 2,00555 = 219,1063...
        {"Utilidad", "100,555", "219,11", "100.555", "219.11", "100,555"},
        // 109,25 x 1,00005 = 109,2555...
        {"Utilidad", "0,005", "109,26", "0.005", "109.26", "0,005"},
        // 175,9 / 109,25 = 1,61007
        {"Precio4", "175,9", "175,90", "61.01", "175.9", "61,01"},
    };
    for (const Tecleado& k : casos)
        tecleaYGraba(*w, k);
}

// With the item's prices typed with VAT ("MaestroArticuloConIva"), the
// price a typed mark-up gives includes the item's VAT (21 %), a mark-up of
// 0 too: the cost with its VAT, never the cost alone.
TEST_F(UtilidadGuardada, WithPricesIncludingVatATypedMarkUpGivesThePriceWithVat)
{
    ASSERT_TRUE(arranca({}));
    ventanatest::ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'MaestroArticuloConIva'"));
    ventanatest::ejecuta(
        QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('MaestroArticuloConIva', 'DATOS', 'SI', '')"));
    delete FichaArticulos::actual();
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    const Tecleado casos[] = {
        // 109,25 x 1,61 x 1,21 = 212,829...
        {"Utilidad", "61", "212,83", "61", "212.83", "61,00"},
        // 109,25 x 1,21 = 132,1925
        {"Utilidad", "0", "132,20", "0", "132.2", "0,00"},
    };
    for (const Tecleado& k : casos)
        tecleaYGraba(*w, k);
}

// A new item: list price 1100, "Descuentos %." 12,5 (cost 962,50),
// "Utilidad" 33,333, saved into every sale list.  Reopened, it shows
// "33,333"; the discount typed 15 (cost 935) prices it from the mark-up
// stored, rounded once, up to the price step: 935 x 1,33333 = 1246,6636
// gives 1246,67 (33,33 would give 1246,64, the nearest cent 1246,66), and
// every sale list sold at its price follows with the new cost, each row
// agreeing with itself.
TEST_F(UtilidadGuardada, ACostMovedLaterPricesFromTheStoredMarkUp)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    abrePorCodigo(*w, QStringLiteral("UTIL-33333"));
    ASSERT_TRUE(w->mAlta);
    teclea(*w, "descripcion", QStringLiteral("ARTICULO UTILIDAD 33,333"));
    teclea(*w, "IdUnidad", QStringLiteral("1"));
    QTest::keyClick(foco(*w), Qt::Key_F12);
    teclea(*w, "Precio1", QStringLiteral("1100"));
    teclea(*w, "Dto1", QStringLiteral("12,5"));
    teclea(*w, "Utilidad", QStringLiteral("33,333"));
    // 962,5 x 1,33333 = 1283,3302
    EXPECT_EQ(w->Txt(QStringLiteral("Precio4"))->text(), QStringLiteral("1283,34"));
    grabaAlta(*w, Msg::Yes);
    EXPECT_EQ(articulo("UTIL-33333", "UTILIDAD"), QStringLiteral("33.333"));
    EXPECT_EQ(articulo("UTIL-33333", "PRECIO4"), QStringLiteral("1283.34"));

    abrePorCodigo(*w, QStringLiteral("UTIL-33333"));
    ASSERT_TRUE(w->mModificacion);
    EXPECT_EQ(w->Txt(QStringLiteral("Utilidad"))->text(), QStringLiteral("33,333"));
    const QStringList antes = volcadotest::Volcado();
    const filasventa::Foto fotoAntes = filasventa::Toma(ModGlobal::gDB());
    QTest::keyClick(foco(*w), Qt::Key_F12);
    teclea(*w, "Dto1", QStringLiteral("15"));
    EXPECT_EQ(w->Txt(QStringLiteral("Costo"))->text(), QStringLiteral("935,00"));
    EXPECT_EQ(w->Txt(QStringLiteral("Precio4"))->text(), QStringLiteral("1246,67"));
    EXPECT_EQ(w->Txt(QStringLiteral("Utilidad"))->text(), QStringLiteral("33,333"));
    ventanatest::grabaSinAvisos(*w, "discount");
    EXPECT_EQ(articulo("UTIL-33333", "COSTO"), QStringLiteral("935"));
    EXPECT_EQ(articulo("UTIL-33333", "PRECIO4"), QStringLiteral("1246.67"));
    EXPECT_EQ(articulo("UTIL-33333", "UTILIDAD"), QStringLiteral("33.333"));
    // Each list with the mark-up its price gives over the new cost, at the
    // mark-up decimals; SUCURSAL NORTE's prices include VAT: 1246,67 /
    // 1,21 / 935 - 1 = 10,19 %.
    EXPECT_EQ(ventasDe("UTIL-33333"), (QStringList{"1: 935 1246.67 33.33", "2: 935 1246.67 33.33",
                                                 "4: 935 1246.67 33.33", "5: 935 1246.67 10.19"}));
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), fotoAntes).join('\n').toStdString(), "");
    const QStringList fuera = cambiosFuera(antes);
    EXPECT_TRUE(fuera.isEmpty()) << fuera.join('\n').toStdString();
}

// Items whose mark-up another program stored with other decimals, beside
// sale rows likewise (cost 150, price 200: 33,3333... %), opened in the
// card and saved with F2 untouched: not a row of the database moves.
TEST_F(UtilidadGuardada, AnUnchangedSaveKeepsMarkUpsStoredWithOtherDecimals)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    for (const char* utilidad : {"33.33", "33.333", "33.3333", "33.34"}) {
        SCOPED_TRACE(utilidad);
        const QString u = QString::fromLatin1(utilidad);
        ventanatest::ejecuta(QStringLiteral("UPDATE V_TARMENO SET COSTO = 150, PRECIO1 = 150, PRECIO4 = 200, "
                                            "UTILIDAD = %1 WHERE IDARTICULO = ")
                                 .arg(u)
                             + c25(QStringLiteral("2")));
        ventanatest::ejecuta(QStringLiteral("UPDATE V_MA_PRECIOS SET COSTO = 150, PRECIO4 = 200, UTILIDAD = %1 "
                                            "WHERE TIPOLISTA = 'V' AND CONIVA = 0 AND IDARTICULO = ")
                                 .arg(u)
                             + c25(QStringLiteral("2")));
        abrePorCodigo(*w, QStringLiteral("2"));
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        ventanatest::grabaSinAvisos(*w, utilidad);
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
    }
}

}  // namespace
