// articulos-ficha on a demo of its own, driven with keys: a cost that the
// list price and the discounts move carries the sale class, the mark-up
// and the sale lists sold at the item's price along (a sale price typed in
// the same edit stays and moves the mark-up), and a sale list ticked on the
// tab "Listas " starts from a real sale price, never from a 0 nobody typed.
#include <gtest/gtest.h>

#include <cmath>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTreeWidget>
#include <QWindow>

#include "../data/dbtest_util.h"
#include "platform/controles.h"
#include "../itemwindow/volcado_util.h"
#include "filasventa.h"
#include "programa_util.h"
#include "sheet/priceeditor/frmprecioslp.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using fichatest::abrePorCodigo;
using fichatest::foco;
using ventanatest::valor;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

double articulo(const QString& codigo, const char* columna)
{
    return valor(QStringLiteral("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = ").arg(columna) + c25(codigo)).toDouble();
}

double enLista(const QString& codigo, const QString& lista, const char* columna)
{
    return valor(QStringLiteral("SELECT %1 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDLISTA) = '%2' AND "
                                "IDARTICULO = ")
                     .arg(columna, lista)
                 + c25(codigo))
        .toDouble();
}

// Every sale row of the item: "list: cost price4 mark-up", in list order.
QStringList filasVenta(const QString& codigo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT IDLISTA, COSTO, PRECIO4, UTILIDAD FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                       "IDARTICULO = ")
            + c25(codigo) + QStringLiteral(" ORDER BY IDLISTA"),
        rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << QStringLiteral("%1: %2 %3 %4")
                 .arg(rs.value(QStringLiteral("IDLISTA")).toString().trimmed())
                 .arg(rs.value(QStringLiteral("COSTO")).toDouble())
                 .arg(rs.value(QStringLiteral("PRECIO4")).toDouble())
                 .arg(rs.value(QStringLiteral("UTILIDAD")).toDouble());
    return r;
}

using fichatest::muestra;
using fichatest::teclea;

// Lines of the whole database that changed, but the tables named.
QStringList cambiosFuera(const QStringList& antes, const QStringList& tablas)
{
    QStringList r;
    for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado())) {
        bool nombrada = false;
        for (const QString& t : tablas)
            nombrada = nombrada || l.mid(2).startsWith(t + ": ", Qt::CaseInsensitive);
        if (!nombrada)
            r << l;
    }
    return r;
}

class PrecioVentaPrograma : public fichatest::ProgramaDemo {
protected:
    PrecioVentaPrograma() : ProgramaDemo("PRECIOVENTA") {}

    // A new item "COSTO-VENTA": list price 200, discounts 10 and 5, mark-up
    // 50, VAT 21, saved into every sale list: cost 171, class 4 256,5.
    void altaConLista(frmTarmeno& w)
    {
        w.txtFields[0]->setFocus();
        w.txtFields[0]->selectAll();
        QTest::keyClicks(w.txtFields[0], QStringLiteral("COSTO-VENTA"));
        QTest::keyClick(w.txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w.mAlta);
        teclea(w, "descripcion", QStringLiteral("ARTICULO COSTO VENTA"));
        teclea(w, "IdUnidad", QStringLiteral("1"));
        QTest::keyClick(foco(w), Qt::Key_F12);
        teclea(w, "Precio1", QStringLiteral("200"));
        teclea(w, "Dto1", QStringLiteral("10"));
        teclea(w, "Dto2", QStringLiteral("5"));
        teclea(w, "Utilidad", QStringLiteral("50"));
        teclea(w, "TasaIVA", QStringLiteral("21"));
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);   // into every sale list
        QTest::keyClick(foco(w), Qt::Key_F2);
        for (const auto& p : testsupport::op().prompts())
            if (!p.text.contains(QStringLiteral("listas de precios de ventas")))
                ADD_FAILURE() << p.text.toStdString();
        testsupport::op().clear();
        ASSERT_DOUBLE_EQ(articulo("COSTO-VENTA", "COSTO"), 171.0);
        ASSERT_DOUBLE_EQ(articulo("COSTO-VENTA", "PRECIO4"), 256.5);
        ASSERT_DOUBLE_EQ(enLista("COSTO-VENTA", "1", "PRECIO4"), 256.5);
    }
};

// The list price, a discount, a sale price typed before or after a change
// of the cost chain, each then saved with F2: the item's cost, sale class
// and mark-up as the cases say, and every sale list (all sold at the
// item's price) with the item's cost, price and mark-up, whatever the
// order of the boxes; nothing else of the database moves.
TEST_F(PrecioVentaPrograma, ACostMovedByTheListPriceCarriesTheSaleClass)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    altaConLista(*w);
    if (HasFatalFailure())
        return;

    const struct Caso {
        const char* nombre;
        std::vector<std::pair<const char*, const char*>> teclas;
        double costo, precio4, utilidad;
        const char* utilidadEnPantalla;
    } casos[] = {
        // 300 x 0,9 x 0,95 = 256,5; x 1,5
        {"list price", {{"Precio1", "300"}}, 256.5, 384.75, 50, "50,00"},
        // 300 x 0,8 x 0,95 = 228; x 1,5
        {"discount", {{"Dto1", "20"}}, 228, 342, 50, "50,00"},
        // the typed 400 stays: 400 / (320 x 0,8 x 0,95) - 1 = 64,47 %
        {"typed price, then list price", {{"Precio4", "400"}, {"Precio1", "320"}}, 243.2, 400, 64.47, "64,47"},
        // 320 x 0,9 x 0,95 = 273,6; 500 / 273,6 - 1 = 82,75 %
        {"discount, then typed price", {{"Dto1", "10"}, {"Precio4", "500"}}, 273.6, 500, 82.75, "82,75"},
        // 320 x 0,8 x 0,95 = 243,2; 600 / 243,2 - 1 = 146,71 %
        {"typed price, then discount", {{"Precio4", "600"}, {"Dto1", "20"}}, 243.2, 600, 146.71, "146,71"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        abrePorCodigo(*w, QStringLiteral("COSTO-VENTA"));
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        const filasventa::Foto fotoAntes = filasventa::Toma(ModGlobal::gDB());
        QTest::keyClick(foco(*w), Qt::Key_F12);
        for (const auto& [campo, texto] : c.teclas)
            teclea(*w, campo, QString::fromLatin1(texto));
        EXPECT_EQ(w->Txt(QStringLiteral("Utilidad"))->text(), QString::fromLatin1(c.utilidadEnPantalla));
        ventanatest::grabaSinAvisos(*w, c.nombre);
        EXPECT_DOUBLE_EQ(articulo("COSTO-VENTA", "COSTO"), c.costo);
        EXPECT_DOUBLE_EQ(articulo("COSTO-VENTA", "PRECIO4"), c.precio4);
        EXPECT_NEAR(articulo("COSTO-VENTA", "UTILIDAD"), c.utilidad, 0.005);
        // Every sale list sold at the item's price: each takes the new
        // cost, the item's price and the mark-up they give, net of VAT in
        // SUCURSAL NORTE (list 5, prices with VAT, as its row says).
        const QStringList filas = filasVenta("COSTO-VENTA");
        EXPECT_EQ(filas.size(), 4);
        for (const QString& f : filas) {
            const bool conIva = f.section(':', 0, 0) == QLatin1String("5");
            const double utilidad =
                conIva ? std::round((c.precio4 / 1.21 / c.costo - 1) * 10000) / 100 : c.utilidad;
            EXPECT_EQ(f.section(' ', 1), QStringLiteral("%1 %2 %3").arg(c.costo).arg(c.precio4).arg(utilidad));
        }
        EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), fotoAntes).join('\n').toStdString(), "");
        const QStringList fuera =
            cambiosFuera(antes, {QStringLiteral("V_TARMENO"), QStringLiteral("V_MA_PRECIOS"),
                                 QStringLiteral("V_MA_PRECIOSHISTORICOS"), QStringLiteral("V_MV_PRECIOSHISTORICOS")});
        EXPECT_TRUE(fuera.isEmpty()) << fuera.join('\n').toStdString();
    }

    // Opened and saved unchanged: not a row moves.
    abrePorCodigo(*w, QStringLiteral("COSTO-VENTA"));
    const QStringList antes = volcadotest::Volcado();
    ventanatest::grabaSinAvisos(*w, "unchanged");
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
}

// Item 5 (no class-4 price of its own, a price in LISTA GENERAL), tab
// "Listas ", MAYORISTA (without it) ticked with the space bar, F2: the
// dialog as shown gives the list LISTA GENERAL's price; "Establecer Datos Del Maestro"
// puts the item's empty class 4 as 0, which "Aceptar" refuses with a
// message until a price is typed.  Only the new price row is added to the
// database.
TEST_F(PrecioVentaPrograma, ATickedSaleListStartsFromARealPrice)
{
    const struct Caso {
        const char* nombre;
        bool delMaestro;
        double precio4;   // 0: LISTA GENERAL's
    } casos[] = {{"as shown", false, 0}, {"from the master, then typed", true, 210}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=5;"));
        ASSERT_TRUE(w);
        // Item 5 out of MAYORISTA again, and shown anew.
        ModGlobal::gDB().gCnn().Execute("DELETE FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDARTICULO = " + c25("5")
                                        + " AND IDLISTA IN (SELECT IDLISTA FROM V_MA_PRECIOSCAB WHERE NOMBRE = "
                                          "'MAYORISTA')");
        abrePorCodigo(*w, QStringLiteral("5"));
        ASSERT_TRUE(w->mModificacion);
        ASSERT_TRUE(w->Txt(QStringLiteral("Precio4"))->text().trimmed().isEmpty()
                    || Utilidades::TextoACur(w->Txt(QStringLiteral("Precio4"))->text()).isZero());
        // As the view shows it, to the item decimals.
        const double general = Currency::fromDouble(enLista("5", "1", "PRECIO4")).round(2).toDouble();
        ASSERT_GT(general, 0);
        auto* tabs = w->SSTab1;
        for (int i = 0; i < tabs->count(); ++i)
            if (tabs->tabText(i) == QStringLiteral("Listas "))
                QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        QTreeWidgetItem* fila = nullptr;
        for (int i = 0; i < w->LvwVentas->topLevelItemCount(); ++i)
            if (w->LvwVentas->topLevelItem(i)->text(1).trimmed() == QStringLiteral("MAYORISTA"))
                fila = w->LvwVentas->topLevelItem(i);
        ASSERT_TRUE(fila);
        ASSERT_EQ(fila->checkState(0), Qt::Unchecked);
        const QString lista = fila->text(2).trimmed();
        const QStringList antes = volcadotest::Volcado();

        QString mostrado, mensaje;
        bool seQueda = false;
        testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* d = qobject_cast<FrmPreciosLP*>(v)) {
                    mostrado = d->txtFields[3]->text();
                    if (c.delMaestro) {
                        QTest::mouseClick(d->cmdDatosAct, Qt::LeftButton);
                        testsupport::op().clear();
                        QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
                        for (const auto& p : testsupport::op().prompts())
                            mensaje += p.text;
                        // Not accepted: the row keeps the price it started from.
                        seQueda = d->result() != QDialog::Accepted
                                  && Utilidades::TextoACur(fila->text(7)) == Currency::fromDouble(general);
                        QTest::mouseClick(d->txtFields[3], Qt::LeftButton);
                        d->txtFields[3]->selectAll();
                        QTest::keyClicks(d->txtFields[3], QStringLiteral("210"));
                    }
                    QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
                }
            return QVariant(1);
        });
        w->LvwVentas->setFocus();
        w->LvwVentas->setCurrentItem(fila);
        QTest::keyClick(w->LvwVentas, Qt::Key_Space);
        EXPECT_EQ(Utilidades::TextoACur(mostrado), Currency::fromDouble(general));
        if (c.delMaestro) {
            EXPECT_TRUE(seQueda);
            EXPECT_TRUE(mensaje.contains(QStringLiteral("quedaria en 0"))) << mensaje.toStdString();
        }
        ASSERT_EQ(fila->checkState(0), Qt::Checked);
        ventanatest::grabaSinAvisos(*w, c.nombre);
        EXPECT_DOUBLE_EQ(enLista("5", lista, "PRECIO4"), c.precio4 > 0 ? c.precio4 : general);
        const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
        ASSERT_EQ(cambios.size(), 1) << cambios.join('\n').toStdString();
        EXPECT_TRUE(cambios.front().startsWith(QStringLiteral("+ V_MA_PRECIOS: "))) << cambios.front().toStdString();
    }
}


// A new item without cost or sale price, tab "Listas ", "Macar Todo" under
// the sale lists: no list is ticked with an empty sale price, one message
// names them all.  LISTA GENERAL priced in its own dialog and then
// unticked: "Macar Todo" ticks it back with that price and names the
// others.  F2 stores the item and no sale-list row but the priced one.
TEST_F(PrecioVentaPrograma, MarkAllTicksNoSaleListWithoutAPrice)
{
    const struct Caso {
        const char* codigo;
        const char* precioGeneral;   // typed in LISTA GENERAL's dialog, "" none
    } casos[] = {{"SIN-PRECIO-A", ""}, {"SIN-PRECIO-B", "150"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca({});
        ASSERT_TRUE(w);
        const QString codigo = QString::fromLatin1(c.codigo);
        const bool conPrecio = *c.precioGeneral != 0;
        const QStringList antes = volcadotest::Volcado();
        abrePorCodigo(*w, codigo);
        ASSERT_TRUE(w->mAlta);
        teclea(*w, "descripcion", QStringLiteral("ARTICULO ") + codigo);
        teclea(*w, "IdUnidad", QStringLiteral("1"));
        muestra(w->LvwVentas);
        const auto fila = [&](const QString& nombre) -> QTreeWidgetItem* {
            for (int i = 0; i < w->LvwVentas->topLevelItemCount(); ++i)
                if (w->LvwVentas->topLevelItem(i)->text(1).trimmed() == nombre)
                    return w->LvwVentas->topLevelItem(i);
            return nullptr;
        };
        QTreeWidgetItem* general = fila(QStringLiteral("LISTA GENERAL"));
        ASSERT_TRUE(general);
        if (conPrecio) {
            testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
                for (QWidget* v : QApplication::topLevelWidgets())
                    if (auto* d = qobject_cast<FrmPreciosLP*>(v)) {
                        QTest::mouseClick(d->txtFields[3], Qt::LeftButton);
                        d->txtFields[3]->selectAll();
                        QTest::keyClicks(d->txtFields[3], QString::fromLatin1(c.precioGeneral));
                        QTest::mouseClick(d->cmdAceptar, Qt::LeftButton);
                    }
                return QVariant(1);
            });
            w->LvwVentas->setFocus();
            w->LvwVentas->setCurrentItem(general);
            QTest::keyClick(w->LvwVentas, Qt::Key_Space);
            ASSERT_EQ(general->checkState(0), Qt::Checked);
            QTest::keyClick(w->LvwVentas, Qt::Key_Space);
            ASSERT_EQ(general->checkState(0), Qt::Unchecked);
        }
        testsupport::op().clear();
        QTest::mouseClick(w->cmdMarcarV, Qt::LeftButton);

        EXPECT_EQ(testsupport::op().prompts().size(), 1u);
        const QString aviso =
            testsupport::op().prompts().empty() ? QString() : testsupport::op().prompts().front().text;
        EXPECT_TRUE(aviso.startsWith(QStringLiteral("El articulo no tiene precio de venta para las listas ")))
            << aviso.toStdString();
        for (int i = 0; i < w->LvwVentas->topLevelItemCount(); ++i) {
            QTreeWidgetItem* f = w->LvwVentas->topLevelItem(i);
            const bool marcada = conPrecio && f == general;
            SCOPED_TRACE(f->text(1).toStdString());
            EXPECT_EQ(f->checkState(0), marcada ? Qt::Checked : Qt::Unchecked);
            EXPECT_NE(aviso.contains(f->text(1).trimmed()), marcada);
        }
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::No);   // not into every sale list
        QTest::keyClick(foco(*w), Qt::Key_F2);
        EXPECT_FALSE(w->mError);
        int filasVenta = 0;
        for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado())) {
            if (l.contains(QStringLiteral("VL_TRIGRAMAS")))   // the search index of descriptions
                continue;
            EXPECT_TRUE(l.startsWith(u'+') && l.contains(codigo)) << l.toStdString();
            filasVenta += l.contains(QStringLiteral("V_MA_PRECIOS:")) && l.contains(QStringLiteral("TIPOLISTA=V"));
        }
        EXPECT_EQ(filasVenta, conPrecio ? 1 : 0);
        if (conPrecio)
            EXPECT_DOUBLE_EQ(enLista(codigo, "1", "PRECIO4"), 150.0);
    }
}


// A new item saved with "Sí" to every sale list: with a sale price typed
// in "Minorista" every sale list gets it; with none no list gets the item
// at 0, one message names them all and the item itself is stored.  Either
// way nothing but the new item's rows moves.
TEST_F(PrecioVentaPrograma, EverySaleListOnlyWithARealSalePrice)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    const QStringList cabeceras =
        dbtest::filas("SELECT NOMBRE FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V' ORDER BY IDLISTA");
    ASSERT_GE(cabeceras.size(), 2);
    const struct Caso {
        const char* codigo;
        const char* precio4;   // typed, "" none
    } casos[] = {{"TODAS-SIN", ""}, {"TODAS-CON", "120"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        const QString codigo = QString::fromLatin1(c.codigo);
        const bool conPrecio = *c.precio4 != 0;
        const QStringList antes = volcadotest::Volcado();
        abrePorCodigo(*w, codigo);
        ASSERT_TRUE(w->mAlta);
        teclea(*w, "descripcion", QStringLiteral("ARTICULO ") + codigo);
        teclea(*w, "IdUnidad", QStringLiteral("1"));
        if (conPrecio) {
            QTest::keyClick(foco(*w), Qt::Key_F12);
            teclea(*w, "Precio4", QString::fromLatin1(c.precio4));
        }
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);   // into every sale list
        QTest::keyClick(foco(*w), Qt::Key_F2);
        EXPECT_FALSE(w->mError);
        EXPECT_FALSE(w->mAlta);
        QStringList textos;
        for (const auto& p : testsupport::op().prompts())
            textos << p.text;
        ASSERT_EQ(textos.size(), conPrecio ? 1 : 2) << textos.join('\n').toStdString();
        EXPECT_EQ(textos[0], QStringLiteral("¿Desea agregar el artículo a todas las listas de precios de ventas?"));
        if (!conPrecio) {
            EXPECT_TRUE(textos[1].startsWith(QStringLiteral("El articulo no tiene precio de venta para las listas ")))
                << textos[1].toStdString();
            for (const QString& n : cabeceras)
                EXPECT_TRUE(textos[1].contains(n.trimmed())) << n.toStdString();
        }
        testsupport::op().clear();
        int filasVenta = 0;
        bool articuloGuardado = false;
        for (const QString& l : volcadotest::Diferencias(antes, volcadotest::Volcado())) {
            if (l.contains(QStringLiteral("VL_TRIGRAMAS")))   // the search index of descriptions
                continue;
            EXPECT_TRUE(l.startsWith(u'+') && l.contains(codigo)) << l.toStdString();
            filasVenta += l.contains(QStringLiteral("V_MA_PRECIOS:")) && l.contains(QStringLiteral("TIPOLISTA=V"));
            articuloGuardado = articuloGuardado || l.startsWith(QStringLiteral("+ V_TARMENO: "));
        }
        EXPECT_TRUE(articuloGuardado);
        EXPECT_EQ(filasVenta, conPrecio ? int(cabeceras.size()) : 0);
        if (conPrecio)
            for (const QString& lista :
                 dbtest::filas("SELECT LTRIM(IDLISTA) FROM V_MA_PRECIOSCAB WHERE TIPOLISTA = 'V'"))
                EXPECT_DOUBLE_EQ(enLista(codigo, lista, "PRECIO4"), 120.0) << lista.toStdString();
    }
}

// Keys as the window system gives them, back to back, each to the box with
// the cursor at that moment: a new item saved from the tab "Precios  (F12)"
// (its VAT rate box remembered there), then the next new item's code,
// description, Enter and F12: the cursor is in "Impuestos" and stays there
// (leaving "Alicuota de IVA" does not take it back), so the digits typed
// land in "Impuestos".  Left with Esc, the database is as before.
TEST_F(PrecioVentaPrograma, KeysTypedAfterF12LandInTheBoxWithTheCursor)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    const auto tecla = [&](int k) {
        QTest::keyClick(QApplication::focusWindow() ? QApplication::focusWindow() : w->windowHandle(), Qt::Key(k));
    };
    const auto teclas = [&](const QString& t) {
        for (QChar c : t)
            QTest::keyClick(QApplication::focusWindow() ? QApplication::focusWindow() : w->windowHandle(),
                            c.toLatin1());
    };
    teclas(QStringLiteral("TECLAS-A"));
    tecla(Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    teclas(QStringLiteral("ARTICULO A"));
    tecla(Qt::Key_Return);
    teclea(*w, "IdUnidad", QStringLiteral("1"));
    tecla(Qt::Key_F12);
    teclea(*w, "TasaIVA", QStringLiteral("21"));
    teclea(*w, "Precio4", QStringLiteral("120"));
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);   // not into every sale list
    tecla(Qt::Key_F2);
    ASSERT_FALSE(w->mAlta || w->mError);
    testsupport::op().clear();

    const QStringList antes = volcadotest::Volcado();
    teclas(QStringLiteral("TECLAS-B"));
    tecla(Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    teclas(QStringLiteral("ARTICULO B"));
    tecla(Qt::Key_Return);
    tecla(Qt::Key_F12);
    teclas(QStringLiteral("5"));
    QLineEdit* impuestos = w->Txt(QStringLiteral("Impuestos"));
    EXPECT_EQ(QApplication::focusWidget(), impuestos)
        << (QApplication::focusWidget() ? Controles::DataField(QApplication::focusWidget()).toStdString() : "");
    EXPECT_EQ(impuestos->text(), QStringLiteral("5"));
    EXPECT_EQ(w->Txt(QStringLiteral("TasaIVA"))->text(), QString());
    EXPECT_TRUE(testsupport::op().prompts().empty());
    testsupport::op().pushAnswer(Msg::Yes);   // abandon the new item
    tecla(Qt::Key_Escape);
    EXPECT_FALSE(w->mAlta);
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
}

// FICHA-REMERA's variant "H M AZUL" sells in two lists, one with VAT, at
// the parent's old cost.  A new list price typed on the parent and F2: the
// variant takes the parent's new cost in the same save, and so do its sale
// rows, each keeping its price with the mark-up that price gives over the
// new cost (net of VAT in list 5).
TEST_F(PrecioVentaPrograma, AVariantsSaleRowsTakeTheParentsNewCost)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=FICHA-REMERA;"));
    ASSERT_TRUE(w);
    const QString hijo = QStringLiteral("FICHA-REMERA|H|2|4");
    for (const char* fila : {"'   4', 0, 306", "'   5', 1, 370.26"}) {
        const QStringList v = QString::fromLatin1(fila).split(QStringLiteral(", "));
        ModGlobal::gDB().gCnn().Execute(
            "INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, CONIVA, COSTO, UTILIDAD, PRECIO4) VALUES ("
            + v[0] + ", 'V', " + c25(hijo) + ", " + v[1] + ", 255, 20, " + v[2] + ")");
    }
    abrePorCodigo(*w, QStringLiteral("FICHA-REMERA"));
    ASSERT_TRUE(w->mModificacion);
    teclea(*w, "Precio1", QStringLiteral("300"));
    ventanatest::grabaSinAvisos(*w, "list price");
    const double costo = articulo(QStringLiteral("FICHA-REMERA"), "COSTO");
    ASSERT_NE(costo, 255.0);
    EXPECT_DOUBLE_EQ(articulo(hijo, "COSTO"), costo);
    // 370,26 / 1,21 = 306 net: both lists give one mark-up
    const double utilidad = std::round((306 / costo - 1) * 10000) / 100;
    for (const auto& [lista, precio] : {std::pair{"4", 306.0}, std::pair{"5", 370.26}}) {
        SCOPED_TRACE(lista);
        EXPECT_DOUBLE_EQ(enLista(hijo, QString::fromLatin1(lista), "COSTO"), costo);
        EXPECT_DOUBLE_EQ(enLista(hijo, QString::fromLatin1(lista), "PRECIO4"), precio);
        EXPECT_DOUBLE_EQ(enLista(hijo, QString::fromLatin1(lista), "UTILIDAD"), utilidad);
    }
}

}  // namespace

namespace {

// "Precios segun porcentajes sobre costo" on a new item whose mark-ups make
// a policy not stored yet; while the save asks about the sale lists,
// another station stores the same policy under its own code.  The save's
// duplicate key is the policy's, not the item's: the card looks the policy
// up again, takes that code and stores the item, saying nothing of a
// duplicate code; one policy holds those values.
TEST_F(PrecioVentaPrograma, APolicyStoredMeanwhileByAnotherStationIsTakenByItsCode)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    abrePorCodigo(*w, QStringLiteral("POLITICA-AJENA"));
    ASSERT_TRUE(w->mAlta);
    teclea(*w, "descripcion", QStringLiteral("ARTICULO POLITICA AJENA"));
    teclea(*w, "IdUnidad", QStringLiteral("1"));
    QTest::keyClick(foco(*w), Qt::Key_F12);
    teclea(*w, "Precio1", QStringLiteral("200"));
    teclea(*w, "Utilidad", QStringLiteral("37"));
    ASSERT_TRUE(w->ChkRespetaPorcentaje->isVisible());
    QTest::mouseClick(w->ChkRespetaPorcentaje, Qt::LeftButton);
    ASSERT_TRUE(w->ChkRespetaPorcentaje->isChecked());
    ASSERT_TRUE(w->Txt(QStringLiteral("PoliticaPrecios"))->text().trimmed().isEmpty());

    // the card's eight values, as its save reads them
    QStringList valores;
    for (int i = 1; i <= 8; ++i)
        valores << Utilidades::TextoACur(w->Txt(QStringLiteral("Utl_P%1").arg(i))->text()).toString();
    QString donde = "CLASE1 = " + valores[0];
    for (int i = 1; i < 8; ++i)
        donde += QStringLiteral(" AND CLASE%1 = ").arg(i + 1) + valores[i];
    ASSERT_EQ(valor("SELECT COUNT(*) FROM V_TA_POLITICAPRECIOS WHERE " + donde).toInt(), 0);
    ASSERT_EQ(valor("SELECT COUNT(*) FROM V_TA_POLITICAPRECIOS WHERE CODIGO = '  90'").toInt(), 0);

    testsupport::op().clear();
    int preguntas = 0;
    testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) -> QVariant {
        if (!p.text.contains(QStringLiteral("listas de precios de ventas")))
            return QVariant(Msg::Ok);
        if (++preguntas == 1) {
            // the other station: a connection of its own, committed at once
            AdoConnection otra;
            otra.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base_ + ";");
            otra.Execute("INSERT INTO V_TA_POLITICAPRECIOS (CODIGO, DESCRIPCION, CLASE1, CLASE2, CLASE3, CLASE4, "
                         "CLASE5, CLASE6, CLASE7, CLASE8) VALUES ('  90', 'OTRA ESTACION', "
                         + valores.join(", ") + ")");
            EXPECT_TRUE(otra.Errors().empty());
            otra.Close();
        }
        return QVariant(Msg::No);
    });
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_GE(preguntas, 1);
    for (const auto& p : testsupport::op().prompts())
        if (!p.text.contains(QStringLiteral("listas de precios de ventas")))
            ADD_FAILURE() << p.text.toStdString();
    EXPECT_FALSE(w->mError);
    EXPECT_FALSE(w->mCodigoDuplicado);
    EXPECT_EQ(valor("SELECT PoliticaPrecios FROM V_TARMENO WHERE IDARTICULO = " + c25("POLITICA-AJENA"))
                  .toString()
                  .trimmed(),
              "90");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_POLITICAPRECIOS WHERE " + donde).toInt(), 1);
    testsupport::op().clear();
}

}  // namespace
