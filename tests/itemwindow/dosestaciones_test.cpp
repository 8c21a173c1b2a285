// The item window as station A while station B changes or deletes the item
// it shows, on SQLite and PostgreSQL, the program started through its own
// start-up and driven with keys; the whole database compared.  A save
// writes what A changed against the row as the window loaded it: B's other
// columns stay, a column both changed is asked about, and an item B deleted
// is never written again.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabBar>
#include <QTest>
#include <QTimer>
#include <optional>

#include "../variants/ventana_variantes.h"
#include "dosestaciones_util.h"
#include "pgserver.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "platform/flexgrid.h"
#include "platform/operador.h"
#include "quickadd/altarapida.h"
#include "quickadd/frmartalta.h"
#include "quickadd/modeloalta.h"
#include "session/articulos.h"
#include "session/ganchos.h"
#include "variants/filasvariantes.h"
#include "variants/frmarttalles.h"
#include "teclado_util.h"
#include "mensajesreales.h"

namespace {

using dosestaciones::mensajes;
using ventanatest::foco;
using volcadotest::Diferencias;
using volcadotest::Volcado;

const QString kTres = QStringLiteral("WHERE LTRIM(IDARTICULO) = '3'");

class VentanaDosEstaciones : public dosestaciones::DosEstaciones {
protected:
    void SetUp() override
    {
        creaOficina("DOSVENTANA");
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString l = linea();
        Ganchos::lineaComando() = [l] { return l; };
        VentanaArticulos::instala();
        Articulos::Main(l);
        w_ = VentanaArticulos::actual();
        ASSERT_TRUE(w_);
        QApplication::setActiveWindow(w_);
        ventanatest::tecleaCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        testsupport::op().clear();
    }
    void TearDown() override
    {
        delete w_;
        Ganchos::restablece();
        DosEstaciones::TearDown();
    }
    // The description box given `texto`, as the clerk types it.
    void descripcion(const QString& texto)
    {
        QLineEdit* caja = w_->Txt(QStringLiteral("Descripcion"));
        ASSERT_TRUE(caja);
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, texto);
    }
    void f2() { QTest::keyClick(foco(*w_), Qt::Key_F2); }

    FrmTarmenoSuper* w_ = nullptr;
};

TEST_P(VentanaDosEstaciones, ADescriptionSaveKeepsTheCostAndPricesAnotherStationStored)
{
    estacionB({"UPDATE V_TARMENO SET COSTO = 200, PRECIO1 = 200 " + kTres});
    const QStringList antes = Volcado();
    descripcion(QStringLiteral("TORNILLO DE LA ESTACION A"));
    f2();
    EXPECT_FALSE(w_->mError) << mensajes().toStdString();
    // the one change: A's description on item 3's row (B's cost and price
    // stay, no date of a last cost, no sale row rewritten)
    const QStringList cambios = dosestaciones::Cambios(antes);
    ASSERT_EQ(cambios.size(), 2) << cambios.join('\n').toStdString();
    QString sinDescripcion = cambios[1].mid(2);
    const QString quitada = cambios[0].mid(2);
    EXPECT_TRUE(sinDescripcion.contains("=TORNILLO DE LA ESTACION A,")) << sinDescripcion.toStdString();
    const QRegularExpression desc(QStringLiteral("DESCRIPCION=[^,]*,"), QRegularExpression::CaseInsensitiveOption);
    sinDescripcion.replace(desc, QString());
    EXPECT_EQ(sinDescripcion, QString(quitada).replace(desc, QString()));
    EXPECT_EQ(ventanatest::valor("SELECT COSTO FROM V_TARMENO " + kTres).toDouble(), 200.0);
}

TEST_P(VentanaDosEstaciones, AColumnBothStationsChangedIsAskedAbout)
{
    estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'DE LA ESTACION B' " + kTres});
    const QStringList antes = Volcado();
    descripcion(QStringLiteral("DE LA ESTACION A"));
    // No: nothing written, the window keeps what A typed
    testsupport::op().pushAnswer(Msg::No);
    f2();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0],
              "El articulo 3 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la otra "
              "estacion?");
    EXPECT_TRUE(w_->mError);
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    EXPECT_EQ(w_->Txt(QStringLiteral("Descripcion"))->text(), "DE LA ESTACION A");
    EXPECT_TRUE(w_->mModificacion);
    // Yes: A's description goes over B's
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    f2();
    EXPECT_FALSE(w_->mError) << mensajes().toStdString();
    EXPECT_EQ(ventanatest::valor("SELECT DESCRIPCION FROM V_TARMENO " + kTres).toString().trimmed(),
              "DE LA ESTACION A");
}

TEST_P(VentanaDosEstaciones, AnItemDeletedAtAnotherStationIsToldAndNeverWrittenAgain)
{
    borraEnB(QStringLiteral("3"));
    const QStringList antes = Volcado();
    descripcion(QStringLiteral("TORNILLO DE LA ESTACION A"));
    testsupport::op().pushAnswer(Msg::Yes);   // clear the window
    f2();
    ASSERT_EQ(testsupport::op().messages().size(), 1u) << mensajes().toStdString();
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith(
        "El articulo 3 ya no existe: fue borrado en otra estacion. No se grabaron sus cambios."))
        << mensajes().toStdString();
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    // the window cleared for the next code
    EXPECT_FALSE(w_->mModificacion);
    EXPECT_TRUE(w_->txtFields[0]->text().trimmed().isEmpty());
    EXPECT_TRUE(w_->txtFields[0]->isEnabled());
}

TEST_P(VentanaDosEstaciones, AnItemDeletedWhileTheSaveAsksIsNotWritten)
{
    // B changes the description, then deletes the item while A is asked
    // whether to go over B's change: the update finds no row.
    estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'DE LA ESTACION B' " + kTres});
    descripcion(QStringLiteral("DE LA ESTACION A"));
    QStringList antes;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
        borraEnB(QStringLiteral("3"));
        antes = Volcado();
        return QVariant(int(Msg::Yes));
    });
    testsupport::op().pushAnswer(Msg::No);   // the window stays as it is
    f2();
    ASSERT_EQ(testsupport::op().messages().size(), 2u) << mensajes().toStdString();
    EXPECT_TRUE(testsupport::op().messages()[1].contains("ya no existe")) << mensajes().toStdString();
    EXPECT_TRUE(w_->mError);
    EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    EXPECT_EQ(w_->Txt(QStringLiteral("Descripcion"))->text(), "DE LA ESTACION A");
}

TEST_P(VentanaDosEstaciones, ASaveWritesTheCategoriesThisStationChanged)
{
    // Esc leaves item 3 as the fixture showed it
    QTest::keyClick(w_->txtFields[1], Qt::Key_Escape);
    for (const dosestaciones::CasoCategorias& k : dosestaciones::casosCategorias()) {
        SCOPED_TRACE(k.nombre);
        estacionB(dosestaciones::soloCategoria1());
        ventanatest::tecleaCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        ASSERT_EQ(w_->Txt(QStringLiteral("IdCategoria"))->text(), "PARRILLA, ");
        estacionB(k.enB);
        const QStringList antes = Volcado();
        if (k.tecleadas)
            ventanatest::reemplaza(w_->Txt(QStringLiteral("IdCategoria")), QString::fromLatin1(k.tecleadas));
        else
            descripcion(QStringLiteral("TORNILLO DE LA ESTACION A"));
        dosestaciones::grabaCategorias(k, antes, [&] {
            f2();
            return w_->mError;
        });
        // the saved item leaves the window for the next code
        ASSERT_FALSE(w_->mModificacion);
    }
}

// Item 3's row of LISTA GENERAL in the sale-price grid while station B
// changes it: A's save compares the row with the row as the grid loaded it
// and as stored now, and writes only what A changed.
struct CasoVenta {
    const char* nombre;
    QStringList enB;                      // B's statements once A shows the item
    const char* columna;                  // the grid column A types into
    const char* tecleado;
    std::vector<Msg::Answer> respuestas;  // one F2 each; none: never asked
    QString pregunta;                     // what each F2 asks
    // The row afterwards: PRECIO4, MKTEORICO (nullptr: as before), COSTO;
    // UTILIDAD when given.
    double precio;
    const char* mkTeorico;
    double costo;
    std::optional<double> utilidad;
};

TEST_P(VentanaDosEstaciones, ASalePriceRowIsComparedWithTheRowTheGridLoaded)
{
    const QString dondeVenta = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND LTRIM(IDARTICULO) = '3'";
    const auto numero = [&](const QString& col) { return ventanatest::valor("SELECT " + col + dondeVenta).toDouble(); };
    const auto literal = [](double v) { return QString::number(v, 'f', 4); };
    // the row and the item's cost as the demo stores them, put back before each case
    const QStringList restaura{
        "UPDATE V_MA_PRECIOS SET PRECIO4 = " + literal(numero("PRECIO4")) + ", UTILIDAD = "
            + literal(numero("UTILIDAD")) + ", COSTO = " + literal(numero("COSTO")) + ", MKTEORICO = NULL"
            + dondeVenta.mid(dondeVenta.indexOf(" WHERE")),
        "UPDATE V_TARMENO SET COSTO = " + literal(numero("COSTO")) + ", PRECIO1 = " + literal(numero("COSTO")) + " "
            + kTres};
    const QString modificado = QStringLiteral(
        "El articulo 3 fue modificado en otra estacion: ¿desea grabar sus cambios sobre los de la otra estacion?");
    const QString precioB = "UPDATE V_MA_PRECIOS SET PRECIO4 = 320, UTILIDAD = 60" + dondeVenta.mid(dondeVenta.indexOf(" WHERE"));
    const CasoVenta casos[] = {
        {"a price both changed: No keeps B's, Yes writes A's", {precioB}, "Minorista", "250", {Msg::No, Msg::Yes},
         modificado, 250, nullptr, numero("COSTO"), {}},
        {"B's price stays under A's theoretical mark-up, unasked", {precioB}, "MKTEORICO", "30", {}, {}, 320, "30",
         numero("COSTO"), 60},
        {"a cost B moved is told with the mark-up it gives before the write",
         {"UPDATE V_TARMENO SET COSTO = 300, PRECIO1 = 300 " + kTres,
          "UPDATE V_MA_PRECIOS SET COSTO = 300, UTILIDAD = -34" + dondeVenta.mid(dondeVenta.indexOf(" WHERE"))},
         "Minorista", "260", {Msg::No, Msg::Yes},
         "El costo del articulo 3 cambio en otra estacion: ahora es 300,00. En la lista LISTA GENERAL el precio 260,00 "
         "da una utilidad de -13,33 % sobre ese costo. ¿Desea grabarlo?",
         260, nullptr, 300, -13.33},
    };
    // Esc leaves item 3 as the fixture showed it
    QTest::keyClick(w_->txtFields[1], Qt::Key_Escape);
    const QRegularExpression filaDelTres(QStringLiteral("^. V_MA_PRECIOS: (.*, )?IDARTICULO= *3,"),
                                         QRegularExpression::CaseInsensitiveOption);
    for (const CasoVenta& k : casos) {
        SCOPED_TRACE(k.nombre);
        estacionB(restaura);
        ventanatest::tecleaCodigo(*w_, QStringLiteral("3"));
        ASSERT_TRUE(w_->mModificacion);
        QTabBar* barra = w_->SSTab2->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
        QApplication::processEvents();
        FlexGrid* g = w_->MSFlexGrid6;
        ASSERT_TRUE(g->isVisible());
        ASSERT_EQ(g->TextMatrix(1, 0).trimmed(), "LISTA GENERAL");
        int col = -1;
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(0, c).trimmed() == QLatin1String(k.columna))
                col = c;
        ASSERT_GE(col, 0);
        const QString mkAntes = ventanatest::valor("SELECT MKTEORICO" + dondeVenta).toString();
        estacionB(k.enB);
        const QStringList antes = Volcado();
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, col)).center());
        QApplication::processEvents();
        ASSERT_EQ(g->Col(), col);
        // each key where the keyboard is: the first opens the cell's box
        for (const QChar c : QString::fromLatin1(k.tecleado))
            ventanatest::teclea(foco(*w_), QString(c));
        QTest::keyClick(foco(*w_), Qt::Key_Return);
        testsupport::op().clear();
        if (k.respuestas.empty()) {
            f2();
            EXPECT_FALSE(w_->mError) << mensajes().toStdString();
            EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{});
        }
        for (const Msg::Answer r : k.respuestas) {
            testsupport::op().clear();
            testsupport::op().pushAnswer(r);
            f2();
            EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{k.pregunta});
            EXPECT_EQ(w_->mError, r == Msg::No);
            if (r == Msg::No) {
                // nothing written, the cell keeps what A typed
                EXPECT_EQ(dosestaciones::Cambios(antes), QStringList());
                EXPECT_EQ(Utilidades::TextoACur(g->TextMatrix(1, col)),
                          Utilidades::TextoACur(QString::fromLatin1(k.tecleado)));
            }
        }
        EXPECT_DOUBLE_EQ(numero("PRECIO4"), k.precio);
        EXPECT_DOUBLE_EQ(numero("COSTO"), k.costo);
        if (k.utilidad)
            EXPECT_DOUBLE_EQ(numero("UTILIDAD"), *k.utilidad);
        const QVariant mk = ventanatest::valor("SELECT MKTEORICO" + dondeVenta);
        if (k.mkTeorico)
            EXPECT_DOUBLE_EQ(mk.toDouble(), QByteArray(k.mkTeorico).toDouble());
        else
            EXPECT_EQ(mk.toString(), mkAntes);
        // nothing else of the office changed
        for (const QString& l : dosestaciones::Cambios(antes))
            EXPECT_TRUE(filaDelTres.match(l).hasMatch()) << l.toStdString();
        ASSERT_FALSE(w_->mModificacion);
    }
}

// "Carga Rapida" of the item window on item 3, scanned by its barcode:
// `pasos` is what the clerk does in the quick creation window, which is
// then closed.
class AltaRapidaDosEstaciones : public VentanaDosEstaciones {
protected:
    void SetUp() override
    {
        VentanaDosEstaciones::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        // Esc leaves item 3 as the fixture showed it
        QTest::keyClick(w_->txtFields[1], Qt::Key_Escape);
        barra_ = ventanatest::valor("SELECT CODIGOBARRA FROM V_TARMENO " + kTres).toString().trimmed();
        ASSERT_FALSE(barra_.isEmpty());
    }
    void TearDown() override
    {
        VentanaDosEstaciones::TearDown();
        AltaRapida::reiniciaEstado();
    }
    void cargaRapida(const std::function<void(FrmArtAlta&)>& pasos)
    {
        bool abierta = false;
        testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
            FrmArtAlta* a = FrmArtAlta::actual();
            EXPECT_TRUE(a);
            if (!a)
                return QVariant(0);
            abierta = true;
            a->show();
            QApplication::setActiveWindow(a);
            pasos(*a);
            a->reject();
            return QVariant(0);
        });
        ventanatest::pulsa(w_->UtilVel1, QStringLiteral("CARGARAPIDA"));
        EXPECT_TRUE(abierta);
    }
    // A box clicked, its text typed over and Enter.
    static void escribe(FrmArtAlta& a, int indice, const QString& texto)
    {
        QLineEdit* c = a.txtFields[size_t(indice)];
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
        c->selectAll();
        QTest::keyClicks(c, texto);
        QTest::keyClick(c, Qt::Key_Return);
    }
    // Item 3 scanned: the window shows it.
    void escanea(FrmArtAlta& a)
    {
        escribe(a, AltaRapida::kCodigo, barra_);
        ASSERT_EQ(a.txtFields[AltaRapida::kIdArticulo]->text().trimmed(), "3");
    }
    // A box clicked and its text typed over, without Enter.
    static void tecleaSinEnter(FrmArtAlta& a, int indice, const QString& texto)
    {
        QLineEdit* c = a.txtFields[size_t(indice)];
        QTest::mouseClick(c, Qt::LeftButton, {}, QPoint(5, c->height() / 2));
        c->selectAll();
        QTest::keyClicks(c, texto);
    }
    static void f2(FrmArtAlta& a) { QTest::keyClick(foco(a), Qt::Key_F2); }
    static bool grabado(FrmArtAlta& a)
    {
        return a.LblProceso->text().startsWith(QStringLiteral("Se ha grabado correctamente el articulo "));
    }

    QString barra_;
};

// Item 3's row in the quick creation's sale list (list 1).
const QString kDondeVenta = QStringLiteral(" WHERE TIPOLISTA = 'V' AND IDLISTA = '   1' AND LTRIM(IDARTICULO) = '3'");

TEST_P(AltaRapidaDosEstaciones, APriceBothStationsChangedIsAskedAbout)
{
    const QString precio = "PRECIO" + AltaRapida::ClasePrecioVenta();
    QStringList antes;
    cargaRapida([&](FrmArtAlta& a) {
        escanea(a);
        estacionB({"UPDATE V_TARMENO SET " + precio + " = 300 " + kTres,
                   "UPDATE V_MA_PRECIOS SET " + precio + " = 300" + kDondeVenta});
        antes = Volcado();
        escribe(a, AltaRapida::kPrecio, QStringLiteral("160"));
        // No: nothing written, the window keeps what A typed
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::No);
        f2(a);
        EXPECT_EQ(testsupport::op().messages(),
                  std::vector<QString>{"El articulo 3 fue modificado en otra estacion: ¿desea grabar sus cambios sobre "
                                       "los de la otra estacion?"});
        EXPECT_FALSE(grabado(a));
        EXPECT_EQ(dosestaciones::Cambios(antes), QStringList());
        EXPECT_EQ(Utilidades::TextoACur(a.txtFields[AltaRapida::kPrecio]->text()), Currency(160));
        // Yes: A's price goes over B's
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        f2(a);
        EXPECT_TRUE(grabado(a)) << mensajes().toStdString();
    });
    EXPECT_EQ(Utilidades::ValorACur(ventanatest::valor("SELECT " + precio + " FROM V_MA_PRECIOS" + kDondeVenta)), Currency(160));
    EXPECT_EQ(Utilidades::ValorACur(ventanatest::valor("SELECT " + precio + " FROM V_TARMENO " + kTres)), Currency(160));
}

TEST_P(AltaRapidaDosEstaciones, AnotherStationsCostStaysAndADeletedItemIsTold)
{
    // item 3 in a second sale list as well
    estacionB({"INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, NOMBRE, COSTO, UTILIDAD, PRECIO"
               + AltaRapida::ClasePrecioVenta() + ") VALUES ('   2', 'V', '"
               + Utilidades::FormateaCodigo(QStringLiteral("3"), 25) + "', 'MAYORISTA', 127.75, 40, 178.85)"});
    QStringList antes, cambios;
    cargaRapida([&](FrmArtAlta& a) {
        // B's cost, A's description: no question, and no sale list is
        // given the cost A was shown
        escanea(a);
        estacionB({"UPDATE V_TARMENO SET COSTO = 200 " + kTres,
                   "UPDATE V_MA_PRECIOS SET COSTO = 200 WHERE IDLISTA = '   2' AND LTRIM(IDARTICULO) = '3'"});
        antes = Volcado();
        escribe(a, AltaRapida::kDescripcion, QStringLiteral("FIDEOS DE LA ESTACION A"));
        testsupport::op().clear();
        f2(a);
        EXPECT_TRUE(grabado(a)) << mensajes().toStdString();
        EXPECT_TRUE(testsupport::op().messages().empty()) << mensajes().toStdString();
        cambios = dosestaciones::Cambios(antes);

        // B deletes item 3: A is told and nothing is written
        escanea(a);
        borraEnB(QStringLiteral("3"));
        antes = Volcado();
        escribe(a, AltaRapida::kPrecio, QStringLiteral("160"));
        testsupport::op().clear();
        f2(a);
        EXPECT_EQ(testsupport::op().messages(),
                  std::vector<QString>{
                      "El articulo 3 ya no existe: fue borrado en otra estacion. No se grabaron sus cambios."});
        EXPECT_FALSE(grabado(a));
        EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    });
    // item 3's row and its list-1 row, each with A's description only
    ASSERT_EQ(cambios.size(), 4) << cambios.join('\n').toStdString();
    for (const QString& l : cambios)
        EXPECT_TRUE(l.startsWith("- ") || l.contains("FIDEOS DE LA ESTACION A")) << l.toStdString();
    for (const QString& l : cambios.filter(QRegularExpression("^\\+ V_TARMENO", QRegularExpression::CaseInsensitiveOption)))
        EXPECT_TRUE(l.contains(QRegularExpression("costo=200(\\.0*)?,", QRegularExpression::CaseInsensitiveOption)))
            << l.toStdString();
}

// A price typed and F2 at once (no Enter): F2 enters the price first, so
// the mark-up stored is the one the typed price gives (the same in the
// item row as in the sale row), not the one shown at load.  Then B deletes
// the item while A types: A is told, nothing says it was stored, nothing
// is written and the window keeps what A typed, also with the program's
// real message box taking the focus from the price box.
TEST_P(AltaRapidaDosEstaciones, F2EntersTheTypedPriceAndADeletedItemIsNeverToldStored)
{
    const QString utilidad = "SELECT UTILIDAD FROM V_TARMENO " + kTres;
    const QString utilidadVenta = "SELECT UTILIDAD FROM V_MA_PRECIOS" + kDondeVenta;
    QString margenCargado;
    QStringList antes, textos, cambios;
    QString precioQueda;
    bool dijoGrabado = true;
    cargaRapida([&](FrmArtAlta& a) {
        escanea(a);
        margenCargado = a.txtFields[AltaRapida::kUtl_P1]->text();
        tecleaSinEnter(a, AltaRapida::kPrecio, QStringLiteral("470"));
        testsupport::op().clear();
        f2(a);
        EXPECT_TRUE(grabado(a)) << mensajes().toStdString();

        escanea(a);
        borraEnB(QStringLiteral("3"));
        antes = Volcado();
        tecleaSinEnter(a, AltaRapida::kPrecio, QStringLiteral("160"));
        {
            testsupport::MensajesReales reales;
            f2(a);
            textos = reales.textos;
        }
        dijoGrabado = a.LblProceso->text().contains(QStringLiteral("grabado"));
        precioQueda = a.txtFields[AltaRapida::kPrecio]->text();
        cambios = Diferencias(antes, Volcado());
    });
    // the first F2 (item 3 still there)
    EXPECT_EQ(Utilidades::ValorACur(ventanatest::valor(utilidad)), Utilidades::ValorACur(ventanatest::valor(utilidadVenta)));
    EXPECT_NE(Utilidades::ValorACur(ventanatest::valor(utilidad)), Utilidades::TextoACur(margenCargado));
    // the second
    EXPECT_EQ(textos, QStringList{"El articulo 3 ya no existe: fue borrado en otra estacion. No se grabaron sus cambios."});
    EXPECT_FALSE(dijoGrabado);
    EXPECT_EQ(Utilidades::TextoACur(precioQueda), Currency(160));
    EXPECT_EQ(cambios, QStringList());
}

// B removes item 3 from the quick creation's list (LISTA GENERAL) while A
// shows it: A's typed price is refused by naming the list, and the row is
// not made again.
TEST_P(AltaRapidaDosEstaciones, ASaleRowAnotherStationRemovedIsNotMadeAgain)
{
    QStringList antes;
    cargaRapida([&](FrmArtAlta& a) {
        escanea(a);
        estacionB({"DELETE FROM V_MA_PRECIOS" + kDondeVenta});
        antes = Volcado();
        escribe(a, AltaRapida::kPrecio, QStringLiteral("460"));
        testsupport::op().clear();
        f2(a);
        EXPECT_EQ(testsupport::op().messages(),
                  std::vector<QString>{"El articulo 3 ya no esta en la lista LISTA GENERAL: se quito en otra estacion y "
                                       "no se grabo el cambio."});
        EXPECT_FALSE(grabado(a));
        EXPECT_EQ(Utilidades::TextoACur(a.txtFields[AltaRapida::kPrecio]->text()), Currency(460));
        EXPECT_EQ(Diferencias(antes, Volcado()), QStringList());
    });
}

// B stores item 3's cost 300 (its row and its sale row) while A shows it at
// 127,75; A types 390, F2, "Sí": the mark-up stored is 390 over 300, in the
// item row and in the sale row, beside B's cost.
TEST_P(AltaRapidaDosEstaciones, TheMarkUpIsWorkedOutOverTheCostStoredWhenWritten)
{
    cargaRapida([&](FrmArtAlta& a) {
        escanea(a);
        estacionB({"UPDATE V_TARMENO SET COSTO = 300, PRECIO1 = 300, UTILIDAD = 3.33 " + kTres,
                   "UPDATE V_MA_PRECIOS SET COSTO = 300, UTILIDAD = 3.33" + kDondeVenta});
        escribe(a, AltaRapida::kPrecio, QStringLiteral("390"));
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        f2(a);
        EXPECT_EQ(testsupport::op().messages(),
                  std::vector<QString>{"El articulo 3 fue modificado en otra estacion: ¿desea grabar sus cambios sobre "
                                       "los de la otra estacion?"});
        EXPECT_TRUE(grabado(a)) << mensajes().toStdString();
    });
    const QString precio = "PRECIO" + AltaRapida::ClasePrecioVenta();
    for (const QString& fila : {" FROM V_TARMENO " + kTres, " FROM V_MA_PRECIOS" + kDondeVenta}) {
        SCOPED_TRACE(fila.toStdString());
        EXPECT_EQ(Utilidades::ValorACur(ventanatest::valor("SELECT COSTO" + fila)), Currency(300));
        EXPECT_EQ(Utilidades::ValorACur(ventanatest::valor("SELECT " + precio + fila)), Currency(390));
        EXPECT_EQ(Utilidades::ValorACur(ventanatest::valor("SELECT UTILIDAD" + fila)), Currency(30));
    }
}

// The variants window of the demo's REMERA-LISA, opened by the item
// window's "Talles / Colores": "Grabar" writes the cells A changed against
// the children as the window read them.
TEST_P(VentanaDosEstaciones, VariantsGrabarAsksAboutACellBothChangedAndTellsADeletedChild)
{
    using namespace variantestest;
    const QString hijo = QStringLiteral("REMERA-LISA|H|2|3");
    const QString donde = " WHERE IDARTICULO = " + DB_Dll::Comillas(hijo);
    QTest::keyClick(w_->txtFields[1], Qt::Key_Escape);
    ventanatest::tecleaCodigo(*w_, QStringLiteral("REMERA-LISA"));
    ASSERT_TRUE(w_->mModificacion);
    bool abierta = false;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = r ? qobject_cast<frmArtTalles*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
        EXPECT_NE(t, nullptr);
        if (!t)
            return 0;
        abierta = true;
        muestra(*t);
        const int fila = filaDe(t->MSFlexGrid1, hijo);
        EXPECT_GT(fila, 0);
        if (fila <= 0)
            return 0;
        auto& op = testsupport::op();
        // B and A change the child's description: No keeps B's, Yes writes A's
        estacionB({"UPDATE V_TARMENO SET DESCRIPCION = 'DE LA ESTACION B'" + donde});
        QStringList antes = Volcado();
        escribeCelda(*t, fila, FilasVariantes::kColDescripcion, "DE LA ESTACION A");
        op.clear();
        op.pushAnswer(Msg::No);
        QTest::mouseClick(t->cmdGrabarArticulos, Qt::LeftButton);
        EXPECT_EQ(op.messages(), std::vector<QString>{"El articulo " + hijo
                                                      + " fue modificado en otra estacion: ¿desea grabar sus cambios "
                                                        "sobre los de la otra estacion?"});
        EXPECT_EQ(dosestaciones::Cambios(antes), QStringList());
        op.clear();
        op.pushAnswer(Msg::Yes);
        QTest::mouseClick(t->cmdGrabarArticulos, Qt::LeftButton);
        EXPECT_EQ(ventanatest::valor("SELECT DESCRIPCION FROM V_TARMENO" + donde).toString().trimmed(),
                  "DE LA ESTACION A");
        // B deletes the child: A's next Grabar says so and inserts nothing
        borraEnB(hijo);
        antes = Volcado();
        escribeCelda(*t, fila, FilasVariantes::kColProveedor, "PROV-A");
        op.clear();
        op.pushAnswer(Msg::Ok);
        QTest::mouseClick(t->cmdGrabarArticulos, Qt::LeftButton);
        EXPECT_EQ(op.messages(), std::vector<QString>{"El articulo " + hijo
                                                      + " ya no existe: fue borrado en otra estacion. No se grabaron "
                                                        "sus cambios."});
        EXPECT_EQ(dosestaciones::Cambios(antes), QStringList());
        // left without saving
        op.clear();
        op.pushAnswer(Msg::Yes);
        QTest::mouseClick(t->cmdSalir, Qt::LeftButton);
        return t->result();
    });
    ventanatest::pulsa(w_->UtilVel1, QStringLiteral("TALLES"));
    EXPECT_TRUE(abierta);
}

INSTANTIATE_TEST_SUITE_P(Motores, VentanaDosEstaciones, dbtest::kMotores, dbtest::nombreMotor);
INSTANTIATE_TEST_SUITE_P(Motores, AltaRapidaDosEstaciones, dbtest::kMotores, dbtest::nombreMotor);

// The office's server ends the program's session under F2: the clerk
// reads first, in Spanish, that the item was not saved, the driver's words
// after; nothing is written and the window keeps what was typed.
class VentanaSesionPerdida : public VentanaDosEstaciones {
protected:
    void TearDown() override
    {
        if (aparte_.isOpen())
            aparte_.Close();
        VentanaDosEstaciones::TearDown();
    }
    // F2 with the session lost: one message, and the save failed.
    void f2SinSesion()
    {
        f2();
        ASSERT_EQ(testsupport::op().messages().size(), 1u) << mensajes().toStdString();
        const QString aviso = testsupport::op().messages()[0];
        EXPECT_TRUE(aviso.startsWith("Se perdio la conexion con el servidor: el articulo no se grabo.\r\n"))
            << aviso.toStdString();
        EXPECT_TRUE(aviso.contains("terminating connection")) << aviso.toStdString();
        EXPECT_TRUE(w_->mError);
    }
    // The whole database, read on a connection of the test's own: reading
    // on the program's would open it again before its F2 does.
    QStringList volcado()
    {
        if (!aparte_.isOpen())
            aparte_.Open(dbtest::cadena(b_));
        return Volcado(&aparte_);
    }

    AdoConnection aparte_;
};

// Ended at the stored item's update; the next F2, the server back,
// connects again and saves what was typed.
TEST_P(VentanaSesionPerdida, NothingIsWrittenWhatWasTypedStaysAndTheNextF2ConnectsAgain)
{
    PG_SERVER_OR_SKIP(pg);
    const QString base = b_.nombre.toLower();
    const QStringList antes = volcado();
    descripcion(QStringLiteral("TORNILLO SIN SESION"));
    ASSERT_TRUE(pg->endSessionAt(base, "corte_f2", "AFTER UPDATE ON v_tarmeno FOR EACH ROW"))
        << testsupport::PgServer::lastError().toStdString();
    f2SinSesion();
    EXPECT_EQ(Diferencias(antes, volcado()), QStringList());
    EXPECT_EQ(w_->Txt(QStringLiteral("Descripcion"))->text(), "TORNILLO SIN SESION");
    EXPECT_TRUE(w_->mModificacion);

    ASSERT_TRUE(pg->dropSessionEnd(base, "corte_f2"));
    testsupport::op().clear();
    f2();
    EXPECT_FALSE(w_->mError) << mensajes().toStdString();
    EXPECT_TRUE(ModGlobal::gDB().gCnn().isOpen());
    const QStringList cambios = Diferencias(antes, volcado());
    const QStringList articulo = cambios.filter(QRegularExpression("^\\+ V_TARMENO:", QRegularExpression::CaseInsensitiveOption));
    ASSERT_EQ(articulo.size(), 1) << cambios.join('\n').toStdString();
    EXPECT_TRUE(articulo[0].contains("TORNILLO SIN SESION")) << articulo[0].toStdString();
}

// A new item whose session is lost at its insert, and lost again when the
// save connects and sends it once more: told the same way, not stored.
TEST_P(VentanaSesionPerdida, ANewItemLostTwiceIsToldInSpanishAndNotStored)
{
    PG_SERVER_OR_SKIP(pg);
    const QString base = b_.nombre.toLower();
    // Esc leaves item 3; an unknown code starts a new item
    QTest::keyClick(w_->txtFields[1], Qt::Key_Escape);
    ASSERT_TRUE(w_->txtFields[0]->isEnabled());
    w_->txtFields[0]->setFocus();
    QTest::keyClicks(w_->txtFields[0], "NUEVO-CORTE");
    QTest::keyClick(w_->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w_->mAlta);
    descripcion(QStringLiteral("ARTICULO SIN SESION"));
    testsupport::op().clear();
    const QStringList antes = volcado();
    // each trigger ends the session the first time it fires: the first on
    // the first send, the second on the send after the reconnection
    for (const char* corte : {"corte_a", "corte_b"})
        ASSERT_TRUE(pg->endSessionAt(base, corte, "AFTER INSERT ON v_tarmeno FOR EACH ROW"))
            << testsupport::PgServer::lastError().toStdString();
    f2SinSesion();
    for (const char* corte : {"corte_a", "corte_b"})
        ASSERT_TRUE(pg->dropSessionEnd(base, corte));
    // the one row written: the refused batch in the error log
    const QStringList cambios = Diferencias(antes, volcado());
    ASSERT_EQ(cambios.size(), 1) << cambios.join('\n').toStdString();
    EXPECT_TRUE(cambios[0].startsWith("+ aux_err:", Qt::CaseInsensitive)) << cambios[0].toStdString();
    EXPECT_EQ(w_->Txt(QStringLiteral("Descripcion"))->text(), "ARTICULO SIN SESION");
}

INSTANTIATE_TEST_SUITE_P(Motores, VentanaSesionPerdida, ::testing::Values(Engine::PostgreSQL), dbtest::nombreMotor);

}  // namespace
