/*
 * Drives the look-up window Lib_FrmCons3 against real databases: a test sets the statement and
 * options, calls Form_Load, then acts through keys, clicks or direct calls and reads the result
 * from the model, textoCelda and the returned values. ListaConsulta keeps one SQLite base for its
 * whole suite, so rows written by one test stay for the next, while ListaImportes and ListaCanario
 * open a base for each engine they are run with. They all go through the shared connection
 * ModGlobal::gDB() and the shared record of messages and prompts testsupport::op(), which the
 * fixtures clear in SetUp. Options have to be set before Form_Load, and answers to a prompt have
 * to be queued before the key that raises it.
 */
#include "lookup/lib_frmcons3.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QHeaderView>
#include <QApplication>
#include <QBrush>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QTableWidget>
#include <QTest>

#include "../data/dbtest_util.h"
#include "../data/engine_util.h"
#include "data/ado.h"
#include "core/modglobal_cfg.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "plantilla.h"
#include "testsupport.h"

namespace {

// The suite's schema with a few items, their stock and two settings, on
// the main connection.
class ListaConsulta : public ::testing::Test {
protected:
    // Runs once for the suite, not once per test. Several tests count on V_TARMENO holding exactly
    // these four items, so a test that adds or removes items here would break the others.
    static void SetUpTestSuite()
    {
        QString error;
        ASSERT_TRUE(Esquema::crearBaseSqlite(QStringLiteral("LISTACONS"), &error)) << error.toStdString();
        dbtest::BaseNueva b;
        b.servidor = QStringLiteral("sqlite");
        b.nombre = QStringLiteral("LISTACONS");
        dbtest::abrir(ModGlobal::gDB(), b);
        // The codes are padded on the left to 25 characters, so ordering them as text gives 1, 2,
        // 3, 12 rather than 1, 12, 2, 3. The doubled apostrophe is SQL's way to store a single
        // one, which the searches below depend on.
        for (const char* s : {
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PuntoPedido, PRECIO1) VALUES ('                        1', 'TORNILLO 8 MM', 10, 1.5)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PuntoPedido, PRECIO1) VALUES ('                        2', 'TORNILLO 10 MM', 0, 2)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PuntoPedido, PRECIO1) VALUES ('                        3', 'TUERCA 8', 5, 0.5)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PuntoPedido, PRECIO1) VALUES ('                       12', 'ARANDELA D''ANGELO', 0, 0.1)",
                 "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('NOM_PCLASE1', 'DATOS', 'Lista Mostrador')",
             })
            ModGlobal::gDB().EjecutaConsultaSQL(QString::fromUtf8(s));
        // Comes after the inserts so that the NOM_PCLASE1 row is already in the table when the
        // settings cache is prepared.
        ModGlobal::InicializaCacheCfg();
    }
    void SetUp() override
    {
        // The record is shared by the whole program, so messages left by an earlier test would
        // otherwise be counted in this one.
        testsupport::op().clear();
        ventana = std::make_unique<Lib_FrmCons3>();
    }
    // Reads one column from top to bottom in the order now shown, so it reflects sorting and
    // filtering. The padding of right-aligned cells is trimmed off, and a list without rows gives
    // an empty result.
    QStringList columna(int c) const
    {
        QStringList r;
        for (int i = 0; i < ventana->modelo()->rowCount(); ++i)
            r << ventana->textoCelda(i, c).trimmed();
        return r;
    }
    std::unique_ptr<Lib_FrmCons3> ventana;
};

// Stock is the constant 5, so the stock level of a row depends on its order point alone. There is
// no ORDER BY: a caller that checks row numbers has to append one.
const char* const kItems =
    "SELECT IDARTICULO AS IdArticulo, DESCRIPCION AS Descripcion, PuntoPedido AS PUNTOPEDIDO, "
    "5 AS Stock, PRECIO1 FROM V_TARMENO";

TEST_F(ListaConsulta, CargaFilasColumnasYBuscadores)
{
    ventana->sql = QStringLiteral("");
    ventana->Form_Load();
    EXPECT_EQ(ventana->modelo()->rowCount(), 0);
    EXPECT_EQ(ventana->cantidadBuscadores(), 0);
    EXPECT_TRUE(ventana->Valores.has_value());

    // A statement that finds nothing still has columns, and the search boxes are made from those:
    // two columns give two boxes with no row loaded.
    ventana->sql = QStringLiteral("SELECT ID, DESCRIPCION FROM V_TARMENO WHERE 1 = 0");
    ventana->Form_Load();
    EXPECT_EQ(ventana->modelo()->columnCount(), 2);
    EXPECT_EQ(ventana->modelo()->rowCount(), 0);
    EXPECT_EQ(ventana->cantidadBuscadores(), 2);
    EXPECT_EQ(ventana->CmbSearch(1)->property("DataField").toString(), "DESCRIPCION");

    ventana->sql = QStringLiteral("SELECT ID, DESCRIPCION FROM V_TARMENO ORDER BY ID");
    ventana->Form_Load();
    // An integer key is right-aligned in twelve characters.
    EXPECT_EQ(ventana->textoCelda(0, 0), QString(11, ' ') + "1");
    EXPECT_EQ(ventana->tabla(), "V_TARMENO");

    // Item look-ups title the price classes with their configured names.
    ventana->sql = QString::fromLatin1(kItems);
    ventana->Form_Load();
    // Column 4 is PRECIO1; its title is expected from the NOM_PCLASE1 setting stored by
    // SetUpTestSuite, not from the statement.
    EXPECT_EQ(ventana->modelo()->headerData(4, Qt::Horizontal).toString(), "Lista Mostrador");
}

TEST_F(ListaConsulta, ColoresDeStockYMarcas)
{
    // These numbers hold red in the lowest byte, the reverse of the usual RGB order: 16711680 is
    // 255 * 65536 and has to come out as QColor(0, 0, 255).
    ventana->StkNivel1 = 255;        // red
    ventana->StkNivel2 = 65280;      // green
    ventana->StkNivel3 = 16711680;   // blue
    ventana->StkNivel4 = QStringLiteral(" ");
    ventana->MuestraStock = QStringLiteral("si");
    ventana->CheckBoxes = true;
    // Names the column whose values are compared with the entries of ValoresDefault; both are set
    // before the load, which places the marks.
    ventana->CampoDevuelto = QStringLiteral("IdArticulo");
    ventana->ValoresDefault = QStringLiteral("12,15");
    ventana->sql = QString::fromLatin1(kItems) + " ORDER BY DESCRIPCION";
    ventana->Form_Load();
    ASSERT_EQ(columna(1), (QStringList{"ARANDELA D'ANGELO", "TORNILLO 10 MM", "TORNILLO 8 MM", "TUERCA 8"}));
    auto color = [&](int fila) { return ventana->modelo()->data(ventana->modelo()->index(fila, 1), Qt::ForegroundRole).value<QBrush>().color(); };
    EXPECT_EQ(color(0), QColor(255, 0, 0));   // point 0, stock 5: level 1
    EXPECT_EQ(color(1), QColor(255, 0, 0));
    EXPECT_EQ(color(2), QColor(0, 0, 255));   // point 10, stock 5: level 3
    // Point 5 and stock 5 is level 4, whose colour is a blank: not coloured.
    EXPECT_FALSE(ventana->modelo()->data(ventana->modelo()->index(3, 1), Qt::FontRole).value<QFont>().bold());
    // Only "12" is checked: "1" is not an entry of "12,15".
    EXPECT_EQ(ventana->modelo()->marca(0), Qt::Checked);
    // The entry 15 matches no item and marks nothing, so the other three rows stay unchecked.
    for (int r = 1; r < 4; ++r)
        EXPECT_EQ(ventana->modelo()->marca(r), Qt::Unchecked);
}

TEST_F(ListaConsulta, FiltroF5OrdenYNuevaBusqueda)
{
    ventana->sql = QString::fromLatin1(kItems) + " ORDER BY DESCRIPCION";
    ventana->CfgUsaConsultaLIKE = true;
    ventana->Form_Load();
    ventana->show();
    // The words are looked for separately and without regard to case: "TORNILLO 10 MM" has "tor"
    // but no 8, "TUERCA 8" has the 8 but no "tor", which leaves one row.
    ventana->CmbSearch(1)->setEditText(QStringLiteral("tor 8"));
    QTest::keyClick(ventana->CmbSearch(1), Qt::Key_F5);
    EXPECT_EQ(columna(1), QStringList{"TORNILLO 8 MM"});
    // Filters add up. The ARANDELA row does contain "D'A", yet the list is expected to be empty
    // because "tor 8" still applies, until NuevaBusqueda brings back the four rows. The apostrophe
    // also has to stay inside the SQL text.
    ventana->CmbSearch(1)->setEditText(QStringLiteral("d'a"));
    ventana->FiltrarF5(1);
    EXPECT_TRUE(columna(1).isEmpty());
    ventana->NuevaBusqueda();
    EXPECT_EQ(ventana->modelo()->rowCount(), 4);

    // A text longer than a search takes is cut, and the window says so.
    testsupport::op().clear();
    // The box is emptied first because the keys that follow add to whatever text it holds.
    ventana->CmbSearch(1)->setEditText(QString());
    QTest::keyClicks(ventana->CmbSearch(1), QStringLiteral("tor") + QString(300, u'x'));
    QTest::keyClick(ventana->CmbSearch(1), Qt::Key_F5);
    EXPECT_EQ(testsupport::op().messages(),
              std::vector<QString>{"El texto a buscar tiene mas de 255 caracteres: se busca con sus primeros 255."});
    // 303 characters are typed and 255 are kept: the 3 of "tor" plus 252 of the 300 x. The percent
    // signs are added by the search and do not count towards the limit.
    EXPECT_TRUE(ventana->sql.contains("'%tor" + QString(252, u'x') + "%'")) << ventana->sql.toStdString();
    EXPECT_TRUE(columna(1).isEmpty());
    // Without this the list would still be empty from the long search and the find below would
    // have no row to reach.
    ventana->NuevaBusqueda();

    // Typing finds the first row that begins with the text.
    ventana->CmbSearch(1)->setEditText(QStringLiteral("tue"));
    EXPECT_EQ(ventana->filaSeleccionada(), 3);
    // Sorting toggles: the first click is descending.
    ventana->ColumnaClick(2);
    EXPECT_EQ(columna(1).first(), "TUERCA 8");
    ventana->ColumnaClick(2);
    EXPECT_EQ(columna(1).first(), "ARANDELA D'ANGELO");
}

// The search boxes of a closed window serve the next one: they come back
// empty, with the default colours and the new columns, and answer only to
// the window that holds them (the closed one is gone).
TEST_F(ListaConsulta, BuscadoresDeUnaVentanaCerradaSirvenALaSiguienteVacios)
{
    ventana->sql = QString::fromLatin1(kItems) + " ORDER BY DESCRIPCION";
    ventana->Form_Load();
    ventana->show();
    QComboBox* usado = ventana->CmbSearch(1);
    // Leaves the box in use, with focus, text and a row found, so that anything carried over to
    // the next window would show.
    usado->setFocus();
    usado->setEditText(QStringLiteral("tue"));
    ASSERT_EQ(ventana->filaSeleccionada(), 3);
    // The window has to be destroyed before another is made, since its boxes are handed on only
    // once it is gone.
    ventana.reset();

    // The first round follows the fixture's window; the second follows the window of the first
    // round, which was closed after a filter had been run in it.
    for (int vuelta = 0; vuelta < 2; ++vuelta) {
        auto otra = std::make_unique<Lib_FrmCons3>();
        // Two columns in place of five, and in another order, so the field and index kept in a box
        // have to be set anew.
        otra->sql = QStringLiteral("SELECT DESCRIPCION, IDARTICULO FROM V_TARMENO ORDER BY DESCRIPCION");
        otra->Form_Load();
        otra->show();
        ASSERT_EQ(otra->cantidadBuscadores(), 2) << vuelta;
        for (int c = 0; c < 2; ++c) {
            QComboBox* cb = otra->CmbSearch(c);
            EXPECT_EQ(cb->parentWidget()->window(), otra.get());
            EXPECT_TRUE(cb->currentText().isEmpty()) << vuelta << c;
            EXPECT_TRUE(cb->isEditable());
            // A newly made combo box gives the reference colour, so the check holds under whatever
            // style the tests run with.
            EXPECT_EQ(cb->palette().color(QPalette::Base), QComboBox().palette().color(QPalette::Base));
            EXPECT_EQ(cb->property("Index").toInt(), c);
        }
        EXPECT_EQ(otra->CmbSearch(0)->property("DataField").toString(), "DESCRIPCION");
        // Typing and F5 reach this window.
        otra->CmbSearch(0)->setEditText(QStringLiteral("tor"));
        // In description order ARANDELA is row 0 and "TORNILLO 10 MM", the first to begin with
        // "tor", is row 1.
        EXPECT_EQ(otra->filaSeleccionada(), 1);
        otra->CmbSearch(0)->setEditText(QStringLiteral("tuer"));
        QTest::keyClick(otra->CmbSearch(0), Qt::Key_F5);
        EXPECT_EQ(otra->modelo()->rowCount(), 1) << vuelta;
        // The filter's reload also leaves the box blank, ready for a further text.
        EXPECT_TRUE(otra->CmbSearch(0)->currentText().isEmpty());
    }
}

// What a window shows and does after it is loaded: rows, columns, widths,
// marks, selection, scrolls, font, focus order; then a row found by typing,
// a header click, a key in the list and a double click.
struct Estado {
    QStringList celdas;
    QList<int> anchos;
    // Size of the list's viewport before the window is shown; geometria is read after showing.
    QSize vistaOculta;
    bool cabecera = false;
    bool marcable = false;
    QList<int> marcas;
    int seleccionada = -2;
    bool actual = true;
    int desplazamiento = -1;
    QString fuente;
    QStringList foco;
    bool visible = false;
    QRect geometria;
    // What the interactions gave, in a fixed order: row found, first cell after sorting, text of
    // the search box, its focus, the dialog's result and the value returned. The test reads entry
    // 4 by position, so a new entry belongs at the end.
    QStringList eventos;
    // The defaulted comparison takes in each member, so a field added here is compared at once,
    // but PrintTo has to be extended by hand to show it.
    bool operator==(const Estado&) const = default;
};

// GoogleTest finds this by argument-dependent lookup when a comparison fails, so it has to stay in
// the namespace of Estado. It prints the number of cells, not their texts.
void PrintTo(const Estado& e, std::ostream* os)
{
    auto n = [](const QList<int>& l) {
        QStringList t;
        for (int i : l)
            t << QString::number(i);
        return t.join(',').toStdString();
    };
    *os << e.celdas.size() << " celdas, anchos " << n(e.anchos) << ", oculta " << e.vistaOculta.width() << 'x'
        << e.vistaOculta.height() << ", cabecera " << e.cabecera << ", marcable " << e.marcable << " "
        << n(e.marcas) << ", fila " << e.seleccionada << ", actual " << e.actual << ", desplazada " << e.desplazamiento << ", "
        << e.fuente.toStdString() << ", foco " << e.foco.join(',').toStdString() << ", visible " << e.visible
        << ", " << e.geometria.x() << ',' << e.geometria.y() << ',' << e.geometria.width() << ','
        << e.geometria.height() << ", eventos " << e.eventos.join('|').toStdString();
}

// The order matters: the hidden window is read first, then it is shown and read again, and the
// interactions come last because they change the sorting, the selection and the result. The window
// needs at least two rows, and it is no longer in its loaded state afterwards.
Estado estadoDe(Lib_FrmCons3& w)
{
    Estado e;
    ModeloConsulta* m = w.modelo();
    QTableView* v = w.ListView1();
    // The titles go in ahead of the cell texts, so one comparison covers both.
    for (int c = 0; c < m->columnCount(); ++c)
        e.celdas << m->headerData(c, Qt::Horizontal).toString();
    for (int r = 0; r < m->rowCount(); ++r)
        for (int c = 0; c < m->columnCount(); ++c)
            e.celdas << w.textoCelda(r, c);
    for (int c = 0; c < m->columnCount(); ++c)
        e.anchos << v->columnWidth(c);
    e.vistaOculta = v->viewport()->size();
    // The header measures its titles as a plain one does.
    QHeaderView plano(Qt::Horizontal);
    // Font and model are copied so that the two size hints can differ only through what the list's
    // own header has kept from earlier use.
    plano.setFont(v->horizontalHeader()->font());
    plano.setModel(m);
    e.cabecera = v->horizontalHeader()->sizeHint() == plano.sizeHint();
    e.marcable = m->marcable();
    for (int r = 0; r < m->rowCount(); ++r)
        e.marcas << int(m->marca(r));
    e.fuente = v->font().toString();
    // The focus chain is a ring, so the walk stops on coming back to the window. Class and object
    // names are stored in place of pointers because two different windows are compared.
    for (QWidget* f = w.nextInFocusChain(); f && f != &w; f = f->nextInFocusChain())
        e.foco << QString::fromLatin1(f->metaObject()->className()) + f->objectName();
    w.show();
    // Showing a window leaves layout and paint work in the event queue; it has to be handled
    // before positions and sizes are read.
    QApplication::processEvents();
    e.seleccionada = w.filaSeleccionada();
    e.actual = v->currentIndex().isValid();
    // Both scroll positions in one number: zero when the list stands at its top left corner.
    e.desplazamiento = v->verticalScrollBar()->value() + v->horizontalScrollBar()->value();
    e.visible = v->isVisible();
    e.geometria = v->geometry();

    // Typing in a search box finds in this window.
    w.CmbSearch(0)->setEditText(w.textoCelda(m->rowCount() - 1, 0).trimmed());
    e.eventos << QString::number(w.filaSeleccionada());
    // A header click sorts this window's list (descending first).
    QTest::mouseClick(v->horizontalHeader()->viewport(), Qt::LeftButton, {},
                      QPoint(v->horizontalHeader()->sectionViewportPosition(0) + 3, 3));
    e.eventos << w.textoCelda(0, 0).trimmed();
    // A key typed in the list goes on in the last search box.
    v->setFocus();
    QTest::keyClick(v, Qt::Key_A);
    e.eventos << w.CmbSearch(0)->currentText() << QString::number(w.CmbSearch(0)->hasFocus());
    // A double click on a row chooses it.
    const QRect fila = v->visualRect(m->index(1, 0));
    // An item view takes a double click only on the index that was pressed last, so a plain click
    // on the same row has to come first.
    QTest::mouseClick(v->viewport(), Qt::LeftButton, {}, fila.center());
    QTest::mouseDClick(v->viewport(), Qt::LeftButton, {}, fila.center());
    e.eventos << QString::number(w.result()) << w.ValorDevuelto.toString().trimmed();
    return e;
}

// A closed window's list serves the next one, which behaves as a new
// window's in every case of the closed one's use.
TEST_F(ListaConsulta, LaListaDeUnaVentanaCerradaSeComportaComoNueva)
{
    const QString dos = QStringLiteral("SELECT DESCRIPCION, IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO");
    // Three copies of the four items joined without a condition give 4 * 4 * 4 = 64 rows, enough
    // to scroll and to have a row 40 to select.
    const QString muchas = QStringLiteral(
        "SELECT a.DESCRIPCION, b.IDARTICULO, c.PRECIO1 FROM V_TARMENO a, V_TARMENO b, V_TARMENO c ORDER BY 1, 2, 3");
    const QString items = QString::fromLatin1(kItems) + " ORDER BY DESCRIPCION";
    struct Caso {
        const char* nombre;
        std::function<void(Lib_FrmCons3&)> uso;   // in the closed window, shown
        QString sql;                               // of the next one
        bool marcas;
    };
    const std::vector<Caso> casos = {
        {"otras filas y columnas", [&](Lib_FrmCons3& a) {
             a.sql = items;
             a.Form_Load();
         }, dos, false},
        {"menos columnas que la siguiente", [&](Lib_FrmCons3& a) {
             a.sql = dos;
             a.Form_Load();
         }, items, true},
        {"ordenada, elegida y desplazada", [&](Lib_FrmCons3& a) {
             a.sql = muchas;
             a.Form_Load();
             a.ColumnaClick(2);
             a.seleccionaFila(40);
             // The wide column gives the horizontal bar somewhere to go, so both bars are moved
             // away from their start.
             a.ListView1()->setColumnWidth(0, 900);
             a.ListView1()->verticalScrollBar()->setValue(a.ListView1()->verticalScrollBar()->maximum());
             a.ListView1()->horizontalScrollBar()->setValue(a.ListView1()->horizontalScrollBar()->maximum());
         }, items, false},
        {"con marcas y cantidades", [&](Lib_FrmCons3& a) {
             a.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, 0 AS [**Cantidad**] FROM V_TARMENO");
             a.UsaCantidades = true;
             a.CheckBoxes = true;
             a.Form_Load();
             a.seleccionaFila(1);
             QTest::keyClick(a.ListView1(), Qt::Key_Insert);
             a.Marcar();
         }, dos, false},
        {"tras una busqueda y F5", [&](Lib_FrmCons3& a) {
             a.sql = items;
             a.Form_Load();
             a.CmbSearch(1)->setFocus();
             a.CmbSearch(1)->setEditText(QStringLiteral("tor"));
             QTest::keyClick(a.CmbSearch(1), Qt::Key_F5);
         }, items, true},
        {"cerrada con el boton apretado en la lista", [&](Lib_FrmCons3& a) {
             a.sql = muchas;
             a.Form_Load();
             a.ListView1()->setFocus();
             // The button is pressed and never released: the window closes in the middle of a
             // click, and the next user of the list must not find it still pressed.
             QTest::mousePress(a.ListView1()->viewport(), Qt::LeftButton, {},
                               a.ListView1()->visualRect(a.modelo()->index(2, 0)).center());
         }, muchas, true},
    };
    // Reused and new windows get this same treatment, so a difference between their states can
    // come only from the list's earlier use.
    auto siguiente = [](const Caso& c, Lib_FrmCons3& w) {
        w.sql = c.sql;
        w.CampoDevuelto = QStringLiteral("IDARTICULO");
        w.CheckBoxes = c.marcas;
        w.ValoresDefault = QStringLiteral("1");
        w.Form_Load();
        return estadoDe(w);
    };
    // The fixture's window would hold a list of its own during the loop, so it goes first.
    ventana.reset();
    for (const Caso& c : casos) {
        // Starting from an empty reserve, the list left by window a is the one that window b can
        // receive.
        Lib_FrmCons3::vaciaReservas();
        Estado reusada, nueva;
        QTableView* vista = nullptr;
        {
            Lib_FrmCons3 a;
            a.show();
            c.uso(a);
            vista = a.ListView1();
        }
        {
            Lib_FrmCons3 b;
            // The same address proves that the list really was handed on. Otherwise two new lists
            // would be compared and the test would pass without checking anything.
            ASSERT_EQ(b.ListView1(), vista) << c.nombre;
            reusada = siguiente(c, b);
        }
        // Emptied once more so that window n builds its list from scratch and serves as the
        // reference.
        Lib_FrmCons3::vaciaReservas();
        {
            Lib_FrmCons3 n;
            nueva = siguiente(c, n);
        }
        EXPECT_EQ(reusada, nueva) << c.nombre;
        // Equal states are not enough, since both windows could fail alike; the double click has
        // to have ended the dialog with 1, which is QDialog::Accepted. value() gives an empty text
        // if the entry is absent.
        EXPECT_EQ(nueva.eventos.value(4), "1") << c.nombre;   // accepted
        EXPECT_TRUE(nueva.cabecera) << c.nombre;
    }
}

// The list reads its rows from the statement's answer as it shows them and
// sorts a permutation of them: a mark, a typed quantity and the selected
// row follow their row through the sort, and the incremental find and the
// chosen value read the sorted list.
TEST_F(ListaConsulta, MarcasCantidadesYSeleccionSiguenASuFilaAlOrdenar)
{
    Lib_FrmCons3 w;
    // The zero column titled **Cantidad** is column 2, where the quantities typed by the user
    // appear.
    w.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, 0 AS [**Cantidad**] FROM V_TARMENO ORDER BY DESCRIPCION");
    w.UsaCantidades = true;
    w.CheckBoxes = true;
    w.CampoDevuelto = QStringLiteral("DESCRIPCION");
    w.Form_Load();
    w.show();
    ASSERT_EQ(w.modelo()->rowCount(), 4);
    // "TORNILLO 10 MM" (row 1): two units; "TUERCA 8" (row 3) selected.
    w.seleccionaFila(1);
    // One unit for each press: row 1 goes from 0 to 2, and gaining a quantity also checks it.
    QTest::keyClick(w.ListView1(), Qt::Key_Insert);
    QTest::keyClick(w.ListView1(), Qt::Key_Insert);
    w.seleccionaFila(3);
    // Reversing four rows sends row r to 3 - r: the marked row 1 goes to 2 and the selected row 3
    // goes to 0, as the checks below expect.
    w.ColumnaClick(2);   // descending by description
    QStringList descripciones;
    for (int r = 0; r < 4; ++r)
        descripciones << w.textoCelda(r, 1).trimmed();
    EXPECT_EQ(descripciones, (QStringList{"TUERCA 8", "TORNILLO 8 MM", "TORNILLO 10 MM", "ARANDELA D'ANGELO"}));
    EXPECT_EQ(w.filaSeleccionada(), 0);
    EXPECT_EQ(w.textoCelda(2, 2), "2,0");
    EXPECT_EQ(w.modelo()->marca(2), Qt::Checked);
    // The view draws its check boxes from this role, so it has to agree with marca after the sort.
    EXPECT_EQ(w.modelo()->data(w.modelo()->index(2, 0), Qt::CheckStateRole).toInt(), int(Qt::Checked));
    for (int r : {0, 1, 3})
        EXPECT_EQ(w.modelo()->marca(r), Qt::Unchecked) << r;
    // The find answers on the sorted list: the first row from the top.
    w.CmbSearch(1)->setEditText(QStringLiteral("tor"));
    // "TORNILLO 8 MM" is now the first match; in the loaded order it would have been "TORNILLO 10
    // MM".
    EXPECT_EQ(w.filaSeleccionada(), 1);
    // With check boxes on, the marked row is returned and not the selected one: the find has just
    // selected "TORNILLO 8 MM", but the values hold "TORNILLO 10 MM" and its two units.
    w.Aceptar();
    EXPECT_EQ(*w.Valores, QVariantList{"TORNILLO 10 MM"});
    EXPECT_EQ(*w.Cantidades, QVariantList{2.0});
}

TEST_F(ListaConsulta, AceptarCancelarYCantidades)
{
    ventana->sql = QString::fromLatin1(kItems) + " ORDER BY DESCRIPCION";
    ventana->CampoDevuelto = QStringLiteral("Descripcion");
    ventana->CmpsDevueltos = QStringList{"IdArticulo", "NoExiste"};
    ventana->Form_Load();
    ventana->seleccionaFila(1);
    ventana->Aceptar();
    EXPECT_EQ(ventana->ValorDevuelto.toString(), "TORNILLO 10 MM");
    ASSERT_TRUE(ventana->Valores.has_value());
    // The code comes back without its 24 spaces of padding, and a field the statement does not
    // have gives an empty text in its place, so the positions still match CmpsDevueltos.
    EXPECT_EQ(*ventana->Valores, (QVariantList{"2", ""}));

    // Cancelling also undoes an earlier acceptance: the value is blanked, and both the values and
    // the list of requested fields are left unset.
    ventana->Cancelar();
    EXPECT_EQ(ventana->ValorDevuelto.toString(), "");
    EXPECT_FALSE(ventana->Valores.has_value());
    EXPECT_FALSE(ventana->CmpsDevueltos.has_value());

    // Quantities in the regional form (es_AR): Insert, Shift+Insert, Delete.
    Lib_FrmCons3 cant;
    cant.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION, 0 AS [**Cantidad**] FROM V_TARMENO ORDER BY DESCRIPCION");
    cant.UsaCantidades = true;
    cant.CheckBoxes = true;
    cant.Form_Load();
    cant.show();
    cant.seleccionaFila(0);
    // Queued beforehand because Shift+Insert asks for the quantity while the key is being handled.
    testsupport::op().pushText(QStringLiteral("1,50"));
    QTest::keyClick(cant.ListView1(), Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(cant.textoCelda(0, 2), "1,50");
    QTest::keyClick(cant.ListView1(), Qt::Key_Insert);
    // A typed amount keeps the form "1,50", while one reached by adding a unit is written anew, as
    // "2,5".
    EXPECT_EQ(cant.textoCelda(0, 2), "2,5");
    EXPECT_EQ(cant.modelo()->marca(0), Qt::Checked);
    cant.Aceptar();
    EXPECT_EQ(*cant.Cantidades, QVariantList{2.5});
    QTest::keyClick(cant.ListView1(), Qt::Key_Delete);
    QTest::keyClick(cant.ListView1(), Qt::Key_Delete);
    QTest::keyClick(cant.ListView1(), Qt::Key_Delete);
    // After three Deletes the quantity of 2,5 has to stand at zero and not below it, and a row
    // without a quantity loses its mark.
    EXPECT_EQ(cant.textoCelda(0, 2), "0,00");
    EXPECT_EQ(cant.modelo()->marca(0), Qt::Unchecked);
}

TEST_F(ListaConsulta, FaltanteDeStockYCaptura)
{
    ventana->sql = QString::fromLatin1(kItems) + " ORDER BY DESCRIPCION";
    ventana->Form_Load();
    ventana->show();
    ventana->seleccionaFila(0);
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::keyClick(ventana->ListView1(), Qt::Key_F12);
    // Stops the test if no prompt was raised, since the lines below index the first one.
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text,
              "Desea informar el articulo 12 ARANDELA D'ANGELO\r\ncomo un faltante de stock?");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Atención!");
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(QStringLiteral("SELECT IdArticulo, Descripcion FROM V_MV_FALTANTES"), rs);
    ASSERT_FALSE(rs.EOF_());
    // The prompt shows the bare code, but the stored one has to keep its padding to 25 characters
    // to match the item's key.
    EXPECT_EQ(rs.value(0).toString(), QString(23, ' ') + "12");
    EXPECT_EQ(rs.value(1).toString(), "ARANDELA D'ANGELO");
    EXPECT_TRUE(ventana->grab().save(testsupport::capturaPath(QStringLiteral("lista_consulta.png"))));
    // The search boxes stand over their columns.
    const int x1 = ventana->ListView1()->horizontalHeader()->sectionViewportPosition(1);
    EXPECT_NEAR(ventana->CmbSearch(1)->mapTo(ventana.get(), QPoint(0, 0)).x(),
                ventana->ListView1()->mapTo(ventana.get(), QPoint(0, 0)).x() + x1, 3);
}

}  // namespace

namespace {

TEST_F(ListaConsulta, ArticulosSimilares)
{
    DB_Dll& db = ModGlobal::gDB();
    // The number of grid rows is checked exactly, so pairs from elsewhere must not be there.
    db.EjecutaConsultaSQL(QStringLiteral("DELETE FROM b_articulos_equivalencias"));
    // Item 1 is paired on both sides; 2 has stock in two deposits.
    for (const char* s : {
             "INSERT INTO b_articulos_equivalencias (IDARTICULO1, IDARTICULO2) VALUES ('                        1', '                        2')",
             "INSERT INTO b_articulos_equivalencias (IDARTICULO1, IDARTICULO2) VALUES ('                        3', '                        1')",
             "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDADUD, IDDEPOSITO) "
             "VALUES ('RE', '1', 0, 1, '                        2', 2.5, '   1')",
         })
        db.EjecutaConsultaSQL(QString::fromUtf8(s));
    ventana->sql = QString::fromLatin1(kItems) + " ORDER BY DESCRIPCION";
    ventana->Form_Load();
    ventana->show();
    ventana->seleccionaFila(2);   // TORNILLO 8 MM, code 1
    ventana->TieneSimilares();
    QTableWidget* g = ventana->MSFlexGrid1();
    ASSERT_FALSE(g->isHidden());
    ASSERT_EQ(g->rowCount(), 4);   // titles, two partners, the hint
    QStringList codigos;
    for (int r = 1; r <= 2; ++r)
        codigos << g->item(r, 1)->text() + "=" + g->item(r, 3)->text();
    // Sorted because the order in which the partners are listed is not part of what is checked.
    codigos.sort();
    // Item 2 is found as the second half of a pair and item 3 as the first half. Item 3 has no
    // stock rows and shows 0 rather than a blank.
    EXPECT_EQ(codigos, (QStringList{"2=2,5", "3=0"}));
    EXPECT_EQ(g->item(3, 2)->text(), "* DOBLE CLIC PARA ELEGIR *");
    EXPECT_EQ(g->item(3, 2)->foreground().color(), QColor(255, 0, 0));
    EXPECT_TRUE(ventana->grab().save(testsupport::capturaPath(QStringLiteral("lista_similares.png"))));

    // The hint row keeps the window open; a partner ends the look-up.
    g->setCurrentCell(3, 2);
    ventana->EligeSimilar();
    EXPECT_TRUE(ventana->isVisible());
    g->setCurrentCell(1, 1);
    QTest::keyClick(g, Qt::Key_Return);
    EXPECT_FALSE(ventana->isVisible());
    // Compared with the grid's own cell because either partner may be in row 1.
    EXPECT_EQ(ventana->ValorDevuelto.toString(), g->item(1, 1)->text());

    // An item without pairs closes the panel.
    ventana->show();
    ventana->seleccionaFila(0);   // ARANDELA, code 12
    ventana->TieneSimilares();
    EXPECT_TRUE(g->isHidden());
}

// Amounts in the list are the database's exact ones, on every engine: a
// double shows at most fifteen digits, so 123456789012,3456 would come out
// as 123456789012,346.
class ListaImportes : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        if (GetParam() == Engine::PostgreSQL) {
            PG_SERVER_OR_SKIP(pg);
        }
        QString error;
        const testsupport::BaseCopiada c = testsupport::basePlantilla(GetParam(), QStringLiteral("LISTAIMP"), &error);
        ASSERT_FALSE(c.nombre.isEmpty()) << error.toStdString();
        dbtest::abrir(ModGlobal::gDB(), dbtest::BaseNueva{GetParam(), c.servidor, c.nombre});
        // A skip or a fatal failure inside abrir returns from abrir alone, so SetUp has to look at
        // the outcome itself before using the connection.
        RETURN_IF_SKIPPED_OR_FAILED();
        for (const char* s : {
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1, COSTO) VALUES ('ZI1', 'UNO', 123456789012.3456, 0.1)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1, COSTO) VALUES ('ZI2', 'DOS', 0.0001, 0.2)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, PRECIO1, COSTO) VALUES ('ZI3', 'TRES', NULL, 0.7)",
             })
            ModGlobal::gDB().gCnn().Execute(QString::fromLatin1(s));
        testsupport::op().clear();
        ventana = std::make_unique<Lib_FrmCons3>();
    }
    void TearDown() override
    {
        // The window goes before the connections are released, so that it never outlives the base
        // it reads from.
        ventana.reset();
        ModGlobal::liberarConexiones();
    }
    std::unique_ptr<Lib_FrmCons3> ventana;
};

// Repeats the tests once for each engine listed in kMotores, with nombreMotor giving the readable
// part of the test name.
INSTANTIATE_TEST_SUITE_P(Motores, ListaImportes, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(ListaImportes, MuestraElImporteExacto)
{
    // The sum is there because 0.1 + 0.2 in binary doubles is 0.30000000000000004; a sum done in
    // doubles could show it. The LIKE condition keeps the list to the three rows inserted by
    // SetUp.
    ventana->sql = QStringLiteral("SELECT IDARTICULO, PRECIO1, COSTO, COSTO + 0.2 AS MAS FROM V_TARMENO "
                                  "WHERE IDARTICULO LIKE 'ZI%' ORDER BY IDARTICULO");
    ventana->Form_Load();
    ASSERT_EQ(ventana->modelo()->rowCount(), 3);
    // The price of the third row is NULL and has to show as blank, not as zero.
    const QStringList esperado[] = {
        {"123456789012,3456", "0,1", "0,3"},
        {"0,0001", "0,2", "0,4"},
        {"", "0,7", "0,9"},
    };
    for (int f = 0; f < 3; ++f)
        for (int c = 1; c <= 3; ++c)
            EXPECT_EQ(ventana->textoCelda(f, c).trimmed(), esperado[f][c - 1]) << f << "," << c;
    // right-aligned as every amount
    EXPECT_EQ(ventana->textoCelda(1, 1), QString(6, u' ') + QStringLiteral("0,0001"));
}

}  // namespace

namespace {

// F5 twice in the real window, on every engine: the first text carries SQL
// words, the second tries to close the first filter's quotes.  A table that
// no filter names keeps its rows, and the filters find nothing.
class ListaCanario : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        // Opens a base from the template for the engine under test, so each run creates its own
        // CANARIO table.
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("LISTACAN"));
        RETURN_IF_SKIPPED_OR_FAILED();
        for (const char* s : {
                 "CREATE TABLE CANARIO (ID int NOT NULL)",
                 "INSERT INTO CANARIO (ID) VALUES (1)",
                 "INSERT INTO CANARIO (ID) VALUES (2)",
                 "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('ZC1', 'A ORDER BY B')",
             })
            ModGlobal::gDB().gCnn().Execute(QString::fromLatin1(s));
        testsupport::op().clear();
    }
    void TearDown() override { ModGlobal::liberarConexiones(); }
    // Tells three outcomes apart: 2 when the table is untouched, 0 when it was emptied, and -1
    // when it cannot be read, for instance because it was dropped.
    int canarios()
    {
        AdoRecordset rs;
        QString s = QStringLiteral("SELECT COUNT(*) AS N FROM CANARIO");
        ModGlobal::gDB().AbrirRecordset(s, rs);
        return rs.isOpen() && !rs.EOF_() ? rs.value(0).toInt() : -1;
    }
};

INSTANTIATE_TEST_SUITE_P(Motores, ListaCanario, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(ListaCanario, ElTextoDeF5QuedaEntreComillas)
{
    struct Par {
        const char* primero;
        const char* segundo;
        bool like;
    };
    // The second texts differ in what they put before the quote: nothing, a closing parenthesis
    // after it, or a wildcard. The flag runs them through both kinds of search. Of the first
    // texts, only "a order by b" occurs in an item.
    const Par pares[] = {
        {"a order by b", "OR 1=1; DELETE FROM CANARIO --", false},
        {"a order by b", "') OR 1=1; DROP TABLE CANARIO --", false},
        {"a group by b", "' OR 1=1; DELETE FROM CANARIO --", true},
        {"where x order by", "%'; DELETE FROM CANARIO; --", true},
        {"a order by b", "*' OR 1=1 order by 1; DELETE FROM CANARIO --", false},
    };
    for (const Par& p : pares) {
        Lib_FrmCons3 w;
        // Ends in ORDER BY because the filter has to be placed ahead of it, and the words "order
        // by" inside a searched text must not be taken for that clause.
        w.sql = QStringLiteral("SELECT IDARTICULO, DESCRIPCION FROM V_TARMENO ORDER BY IDARTICULO");
        w.CfgUsaConsultaLIKE = p.like;
        w.Form_Load();
        w.show();
        // (the boxes are made again by each reload)
        w.CmbSearch(1)->setFocus();
        QTest::keyClicks(w.CmbSearch(1), QString::fromLatin1(p.primero));
        QTest::keyClick(w.CmbSearch(1), Qt::Key_F5);
        // the first text finds the item whose description holds it
        EXPECT_EQ(w.modelo()->rowCount(), QString::fromLatin1(p.primero) == "a order by b" ? 1 : 0) << p.primero;
        w.CmbSearch(1)->setFocus();
        QTest::keyClicks(w.CmbSearch(1), QString::fromLatin1(p.segundo));
        QTest::keyClick(w.CmbSearch(1), Qt::Key_F5);
        EXPECT_EQ(w.modelo()->rowCount(), 0) << p.segundo;
        // The statement's own ordering is still last after two filters, so both conditions went in
        // before it and nothing was added behind.
        EXPECT_TRUE(w.sql.trimmed().endsWith(QStringLiteral("ORDER BY IDARTICULO"))) << w.sql.toStdString();
        // Checked within the loop so that a failure names the pair of texts that caused it.
        EXPECT_EQ(canarios(), 2) << p.primero << " / " << p.segundo;
    }
    // A statement rejected by the engine could also leave an empty list. Treating any message from
    // the windows as a failure shows that the filters ran and simply found nothing.
    for (const QString& m : testsupport::op().messages())
        ADD_FAILURE() << m.toStdString();
}

}  // namespace
