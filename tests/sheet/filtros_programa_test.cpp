// articulos-planilla through its own start-up on a demo copy, keys as a
// keyboard sends them: the code search under a filter box left with Esc
// (and the date calendar), a text with the null character pasted while it is
// open, filter texts longer than any search (loaded or typed after), the pages and their total, and the amounts of the sheet
// and of its sale price editor shown in one form.
#include <gtest/gtest.h>

#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QTimer>

#include "controls/codesearch/busquedacodigo.h"
#include "controls/grid/vldbgrid.h"
#include "platform/busqueda.h"
#include "platform/programa.h"
#include "sheet/priceeditor/frmpreciosventa.h"
#include "sheet/priceeditor/preciosventa.h"
#include "../itemwindow/volcado_util.h"
#include "planilla_util.h"
#include "mensajesreales.h"

namespace {

using namespace planillatest;

class ProgramaPlanilla : public ConVentana {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        ASSERT_TRUE(creaDemo(Engine::SQLite, "FILTROSDEMO", base_, articulos()));
    }
    void TearDown() override
    {
        PreciosVenta::Libera();
        ConVentana::TearDown();
    }
    virtual int articulos() const { return 20; }
    // Started and loaded with blank filters; an end of the program is
    // counted, not run.
    Frm_PlanillaEdt* abre()
    {
        Frm_PlanillaEdt* w = arrancaYCarga("ADMIN", "admin", QString());
        Programa::setHandler([this](int) { ++fines_; });
        return w;
    }
    FlexGrid& g() { return *w_->mGrilla; }
    int col(const char* titulo) { return w_->ColId(QLatin1String(titulo)); }
    int filaDe(const QString& cod)
    {
        for (int r = 1; r < g().Rows(); ++r)
            if (g().TextMatrix(r, col("IdArticulo")).trimmed() == cod)
                return r;
        return 0;
    }
    void clic(int fila, int c)
    {
        g().scrollTo(g().model()->index(fila, c));
        QTest::mouseClick(g().viewport(), Qt::LeftButton, {}, g().visualRect(g().model()->index(fila, c)).center());
        pendientes();
    }
    static void pendientes()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
    static QWidget* foco() { return QApplication::focusWidget(); }
    // Each key typed into whatever has the focus as it arrives.
    static void teclea(const QString& texto)
    {
        for (QChar c : texto) {
            QWidget* w = foco();
            ASSERT_TRUE(w);
            tecla(w, c, false);
            pendientes();
        }
    }
    static void pulsa(Qt::Key k, Qt::KeyboardModifiers m = Qt::NoModifier)
    {
        QWidget* w = foco();
        ASSERT_TRUE(w);
        QTest::keyClick(w, k, m);
        pendientes();
    }
    static void pega(const QString& texto)
    {
        QGuiApplication::clipboard()->setText(texto);
        pulsa(Qt::Key_V, Qt::ControlModifier);
    }
    static QStringList mensajes()
    {
        QStringList m;
        for (const auto& p : testsupport::op().prompts())
            m << p.text;
        return m;
    }
    static QStringList diferencias(const QStringList& antes)
    {
        return volcadotest::Diferencias(antes, volcadotest::Volcado());
    }
    int fines_ = 0;
};

// Esc in the code search open under a filter box closes the search: the
// box keeps what was typed, in the search or before it opened, and the
// cursor; nothing moves on, nothing is stored and the program goes on.  A
// row browsed to in the list is no typing.  The box is validated when it
// is left, as ever.
TEST_F(ProgramaPlanilla, EscInTheCodeSearchKeepsWhatWasTyped)
{
    ASSERT_TRUE(abre());
    QLineEdit* desde = w_->Txt("CodigoDesde");
    QLineEdit* hasta = w_->Txt("CodigoHasta");
    QLineEdit* descripcion = w_->Txt("Descripcion");
    BusquedaCodigo* busqueda = w_->BusquedaCodigo1;
    const QStringList antes = volcadotest::Volcado();
    const struct {
        QLineEdit* caja;
        const char* tecleado;
        bool alaLista;   // Down into the list before Esc
    } casos[] = {{desde, "25", false}, {descripcion, "tor", false}, {desde, "1", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.tecleado) + (c.alaLista ? ", a row browsed to" : ""));
        desde->clear();
        hasta->clear();
        descripcion->clear();
        testsupport::op().clear();
        QTest::mouseClick(c.caja, Qt::LeftButton);
        ASSERT_EQ(foco(), c.caja);
        teclea(QString::fromUtf8(c.tecleado));
        ASSERT_FALSE(busqueda->isHidden()) << "the search opens at the first key";
        ASSERT_TRUE(busqueda->isAncestorOf(foco()));
        if (c.alaLista) {
            pulsa(Qt::Key_Down);
            ASSERT_TRUE(busqueda->LstBusqueda()->hasFocus());
            ASSERT_NE(busqueda->TxtBusqueda()->text(), QString::fromUtf8(c.tecleado));
        }
        pulsa(Qt::Key_Escape);
        EXPECT_TRUE(busqueda->isHidden());
        EXPECT_EQ(c.caja->text(), QString::fromUtf8(c.tecleado));
        EXPECT_EQ(foco(), c.caja);
        EXPECT_EQ(c.caja->cursorPosition(), c.caja->text().size());
        EXPECT_EQ(hasta->text(), "");
        EXPECT_EQ(fines_, 0) << "the program ended";
        ASSERT_TRUE(w_ && w_->isVisible());
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
    }
    // typing goes on in the box; leaving it validates it once
    teclea("2");
    pulsa(Qt::Key_Escape);
    EXPECT_EQ(desde->text(), "12");
    pulsa(Qt::Key_Tab);
    EXPECT_EQ(hasta->text(), "12");
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    pendientes();
    QStringList codigos = columna(g(), col("IdArticulo"));
    codigos.removeDuplicates();
    EXPECT_EQ(codigos, QStringList{"12"});
    EXPECT_TRUE(diferencias(antes).isEmpty()) << diferencias(antes).join("\n").toStdString();
}

// Esc in the calendar open under "Fecha Alta" closes it: a whole date typed
// stays in the box, a part of one ("12/0") leaves the box without a date;
// the cursor stays in the box and nothing is told.  A whole date that is no
// day ("31/02/2026") stays too, and the load refuses it as it refuses one
// pasted, the box keeping it.
TEST_F(ProgramaPlanilla, EscInTheDateCalendarKeepsOnlyAWholeDate)
{
    ASSERT_TRUE(abre());
    QLineEdit* fecha = w_->Txt("FechaAlta");
    ASSERT_TRUE(fecha);
    BusquedaCodigo* busqueda = w_->BusquedaCodigo1;
    const struct {
        const char* tecleado;
        const char* queda;
        const char* carga;   // the load's message, if any
    } casos[] = {{"120", "", nullptr},
                 {"1201", "", nullptr},
                 {"12012026", "12/01/2026", nullptr},
                 {"31022026", "31/02/2026", "La Fecha Alta \"31/02/2026\" no es una fecha válida."}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tecleado);
        fecha->clear();
        testsupport::op().clear();
        QTest::mouseClick(fecha, Qt::LeftButton);
        ASSERT_EQ(foco(), fecha);
        teclea(QString::fromUtf8(c.tecleado));
        ASSERT_FALSE(busqueda->isHidden()) << "the calendar opens at the first key";
        pulsa(Qt::Key_Escape);
        EXPECT_TRUE(busqueda->isHidden());
        EXPECT_EQ(fecha->text(), QString::fromUtf8(c.queda));
        EXPECT_EQ(foco(), fecha);
        EXPECT_EQ(fines_, 0) << "the program ended";
        EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        pendientes();
        EXPECT_EQ(mensajes(), c.carga ? QStringList{QString::fromUtf8(c.carga)} : QStringList())
            << mensajes().join(" / ").toStdString();
        EXPECT_EQ(fecha->text(), QString::fromUtf8(c.queda));
    }
}

// A text with the null character pasted while the code search is open
// under "Descripción" (the search took the typing there) is refused with a
// message that names "Descripción", and afterwards the keys typed land in
// that box again.  The message is the program's own message box, answered
// with Enter.
TEST_F(ProgramaPlanilla, ANulPastedIntoTheOpenSearchNamesItsBoxAndGivesItTheKeyboard)
{
    ASSERT_TRUE(abre());
    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    QLineEdit* descripcion = w_->Txt("Descripcion");
    BusquedaCodigo* busqueda = w_->BusquedaCodigo1;
    QTest::mouseClick(descripcion, Qt::LeftButton);
    teclea("t");
    ASSERT_FALSE(busqueda->isHidden());
    ASSERT_EQ(foco(), busqueda->TxtBusqueda());
    QStringList leidos;
    {
        testsupport::MensajesReales enter;
        pega(QStringLiteral("AB") + QChar(u'\0') + QStringLiteral("C"));
        for (int i = 0; i < 50 && enter.textos.isEmpty(); ++i)
            QTest::qWait(20);
        pendientes();
        leidos = enter.textos;
    }
    EXPECT_EQ(leidos, QStringList{Busqueda::AvisoNulo(QStringLiteral("Filtro Descripción"))});
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    QWidget* cursor = foco();
    ASSERT_TRUE(cursor);
    EXPECT_TRUE(cursor == descripcion || cursor == busqueda->TxtBusqueda()) << cursor->objectName().toStdString();
    teclea("or");
    const QString tecleado = busqueda->isHidden() ? descripcion->text() : busqueda->TxtBusqueda()->text();
    EXPECT_EQ(tecleado, "tor");
    EXPECT_TRUE(w_->VlDbGrid1->isAncestorOf(foco()) == false) << foco()->objectName().toStdString();
}

// A filter text longer than any searched text (pasted, 10.000 characters)
// is searched with its first 255 and the window says so, once per load;
// the box keeps what was pasted.
TEST_F(ProgramaPlanilla, AFilterLongerThanAnySearchIsCutAndTheWindowSaysSo)
{
    ASSERT_TRUE(abre());
    const QString largo(10000, u'A');
    const QRegularExpression corrida(QStringLiteral("A+"));
    const auto corridaMasLarga = [&](const QString& sql) {
        qsizetype n = 0;
        for (auto it = corrida.globalMatch(sql); it.hasNext();)
            n = std::max(n, it.next().capturedLength());
        return n;
    };
    for (const char* campo : {"Descripcion", "CodigoDesde", "FamiliaHasta", "ProveedorDesde"}) {
        SCOPED_TRACE(campo);
        QLineEdit* caja = w_->Txt(QLatin1String(campo));
        ASSERT_TRUE(caja);
        for (QLineEdit* t : w_->txtFields)
            if (t)
                t->clear();
        QTest::mouseClick(caja, Qt::LeftButton);
        pega(largo);
        ASSERT_EQ(caja->text(), largo);
        testsupport::op().clear();
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        pendientes();
        QStringList avisos = mensajes();
        avisos.removeAll(QString());
        // (an unknown family is told as well: its validation's own message)
        avisos.removeIf([](const QString& m) { return m != Busqueda::AvisoCortada(); });
        EXPECT_EQ(avisos, QStringList{Busqueda::AvisoCortada()}) << mensajes().join(" / ").toStdString();
        EXPECT_EQ(corridaMasLarga(w_->VlDbGrid1->sql()), Busqueda::Largo);
        EXPECT_EQ(caja->text(), largo);
    }
}

// A key typed after a long paste (10.000 characters) opens the code search
// under the box: its list is searched with the first 255 characters, as the
// load is, never with the whole pasted text; left with Esc or Tab, the box
// keeps it all (the search box holds only its first 50).
TEST_F(ProgramaPlanilla, TypingAfterALongPasteSearchesWithTheFirst255)
{
    ASSERT_TRUE(abre());
    const QString largo(10000, u'A');
    const QRegularExpression corrida(QStringLiteral("A+"));
    const auto corridaMasLarga = [&](const QString& sql) {
        qsizetype n = 0;
        for (auto it = corrida.globalMatch(sql); it.hasNext();)
            n = std::max(n, it.next().capturedLength());
        return n;
    };
    BusquedaCodigo* busqueda = w_->BusquedaCodigo1;
    const struct {
        const char* campo;
        Qt::Key sale;
    } casos[] = {{"Descripcion", Qt::Key_Escape}, {"CodigoDesde", Qt::Key_Escape}, {"Descripcion", Qt::Key_Tab}};
    for (const auto& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + (c.sale == Qt::Key_Tab ? ", Tab" : ", Esc"));
        QLineEdit* caja = w_->Txt(QLatin1String(c.campo));
        ASSERT_TRUE(caja);
        for (QLineEdit* t : w_->txtFields)
            if (t)
                t->clear();
        QTest::mouseClick(caja, Qt::LeftButton);
        pega(largo);
        ASSERT_EQ(caja->text(), largo);
        ASSERT_TRUE(busqueda->isHidden()) << "a paste is no typing to search for";
        teclea("B");
        ASSERT_FALSE(busqueda->isHidden());
        const QString sql = busqueda->ultimaSentencia();
        ASSERT_FALSE(sql.isEmpty());
        EXPECT_EQ(corridaMasLarga(sql), Busqueda::Largo);
        pulsa(c.sale);
        EXPECT_TRUE(busqueda->isHidden());
        EXPECT_TRUE(caja->text() == largo + u'B') << "the box holds " << caja->text().size() << " characters";
    }
}

// The amounts of one column in one form, with the window's decimals: the
// class prices 298,375 and 308 show "298,38" and "308,00" beside the cost
// "109,25"; the cells keep what is stored, which the box opens on, and a
// box left by a click stores nothing.
TEST_F(ProgramaPlanilla, TheSheetsAmountsShowInOneForm)
{
    ejecuta("UPDATE V_TARMENO SET PRECIO1 = 298.375 WHERE LTRIM(IDARTICULO) = '1'");
    ejecuta("UPDATE V_TARMENO SET PRECIO1 = 308 WHERE LTRIM(IDARTICULO) = '2'");
    ASSERT_TRUE(abre());
    const int f1 = filaDe("1"), f2 = filaDe("2"), lista = col("Lista"), costo = col("Costo");
    ASSERT_GT(f1, 0);
    ASSERT_GT(f2, 0);
    ASSERT_GT(lista, 0);
    const FlexGridModel& m = g().modelo();
    EXPECT_EQ(m.textoMostrado(f1, lista), "298,38");
    EXPECT_EQ(m.textoMostrado(f2, lista), "308,00");
    EXPECT_EQ(m.textoMostrado(f1, costo), "109,25");
    EXPECT_EQ(m.textoMostrado(f1, col("Utilidad")).count(u','), 1);
    EXPECT_EQ(m.data(m.index(f1, lista), Qt::DisplayRole).toString(), "298,38");
    EXPECT_EQ(g().TextMatrix(f1, lista), "298,375");
    // a page read again shows the same
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    pendientes();
    EXPECT_EQ(g().modelo().textoMostrado(filaDe("2"), lista), "308,00");

    const QStringList antes = volcadotest::Volcado();
    clic(filaDe("1"), lista);
    pulsa(Qt::Key_Space);
    ASSERT_FALSE(w_->mTxtEdit->isHidden());
    EXPECT_EQ(w_->mTxtEdit->text(), "298,375");
    clic(filaDe("2"), costo);
    EXPECT_TRUE(w_->mTxtEdit->isHidden());
    EXPECT_TRUE(diferencias(antes).isEmpty()) << diferencias(antes).join("\n").toStdString();
}

// The sale price editor opened by Enter on item 1's row: its amounts in
// one form, with the window's decimals, while the cells keep the stored
// values.  F2 unchanged stores nothing; a price typed with three decimals
// is stored as typed and shows with two.
TEST_F(ProgramaPlanilla, TheSalePriceEditorsAmountsShowInOneForm)
{
    ASSERT_TRUE(abre());
    const QStringList antes = volcadotest::Volcado();
    const auto abreEditor = [&]() -> FrmPreciosVenta* {
        clic(filaDe("1"), col("Descripcion"));
        pulsa(Qt::Key_Return);
        FrmPreciosVenta& v = PreciosVenta::Ventana();
        if (!v.isVisible())
            return nullptr;
        v.activateWindow();
        if (!QTest::qWaitForWindowActive(&v))
            return nullptr;
        return &v;
    };
    FrmPreciosVenta* v = abreEditor();
    ASSERT_TRUE(v);
    FlexGrid& pg = *v->MSFlexGrid6;
    const int minorista = v->ColGrid("Minorista"), mk = v->ColGrid("MK REAL"), teorico = v->ColGrid("MKTEORICO");
    ASSERT_GT(minorista, 0);
    ASSERT_EQ(pg.TextMatrix(1, 0), "LISTA GENERAL");
    const FlexGridModel& m = pg.modelo();
    QStringList mostrados, guardados;
    for (int f = 1; f < pg.Rows() && !pg.TextMatrix(f, 0).trimmed().isEmpty(); ++f) {
        mostrados << m.textoMostrado(f, minorista) + " " + m.textoMostrado(f, mk) + " " + m.textoMostrado(f, teorico);
        guardados << pg.TextMatrix(f, minorista);
    }
    EXPECT_EQ(mostrados, (QStringList{"169,34 55,00 ", "174,80 60,00 60,00", "198,29 50,00 50,00"}));
    EXPECT_EQ(guardados, (QStringList{"169,3375", "174,8", "198,29"}));
    pulsa(Qt::Key_F2);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(diferencias(antes).isEmpty()) << diferencias(antes).join("\n").toStdString();

    w_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w_));
    v = abreEditor();
    ASSERT_TRUE(v);
    pg.setFocus();
    pg.scrollTo(pg.model()->index(2, minorista));
    QTest::mouseClick(pg.viewport(), Qt::LeftButton, {}, pg.visualRect(pg.model()->index(2, minorista)).center());
    pendientes();
    teclea("298,375");
    pulsa(Qt::Key_Return);
    EXPECT_EQ(pg.modelo().textoMostrado(2, minorista), "298,38");
    pulsa(Qt::Key_F2);
    EXPECT_FALSE(v->isVisible());
    EXPECT_TRUE(mensajes().isEmpty()) << mensajes().join(" / ").toStdString();
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO4 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                                          "LTRIM(IDARTICULO) = '1' AND NOMBRE = 'SUCURSAL CENTRO'")),
              Currency::fromString("298.375"));
    // that row alone changed: its price and the mark-up it gives
    for (const QString& d : diferencias(antes))
        EXPECT_TRUE(d.contains("SUCURSAL CENTRO") || d.mid(2).startsWith("VL_")) << d.toStdString();
}

class PaginasPlanilla : public ProgramaPlanilla {
protected:
    int articulos() const override { return 2100; }
};

// A sheet of more than one page says how many items its filters found, not
// how many the page holds; the grid's own search says how many it found.
TEST_F(PaginasPlanilla, TheTotalIsTheFiltersTotal)
{
    ASSERT_TRUE(abre());
    const int activos = valor("SELECT COUNT(*) FROM V_TARMENO WHERE SUSPENDIDO = 0").toInt();
    ASSERT_GT(activos, 2000);
    const QLabel* paginas = w_->VlDbGrid1->findChild<QLabel*>("lblPaginas");
    const QLabel* total = w_->VlDbGrid1->findChild<QLabel*>("LblTotalReg");
    ASSERT_TRUE(paginas && total);
    EXPECT_EQ(paginas->text().trimmed(), "Página 1 de 2");
    EXPECT_EQ(g().Rows() - 1, 2000);
    EXPECT_EQ(total->text(), "Total Reg: " + QString::number(activos));
    // the next page, the same total
    QTest::mouseClick(w_->VlDbGrid1->findChild<QWidget*>("cmdSiguiente"), Qt::LeftButton);
    pendientes();
    EXPECT_EQ(total->text(), "Total Reg: " + QString::number(activos));

    // a filter of one page: its rows
    QTest::mouseClick(w_->Txt("Descripcion"), Qt::LeftButton);
    pega(QStringLiteral("AZUCAR"));
    QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
    pendientes();
    const int azucar = valor("SELECT COUNT(*) FROM V_TARMENO WHERE SUSPENDIDO = 0 AND DESCRIPCION LIKE 'AZUCAR%'").toInt();
    ASSERT_GT(azucar, 0);
    EXPECT_EQ(total->text(), "Total Reg: " + QString::number(azucar));
    EXPECT_EQ(paginas->text().trimmed(), "Página 1 de 1");
}

}  // namespace
