// The mass increase windows: their plain rules as tables (percentage
// readings, links, the checks and calls of a run, the item selection), the
// margin correction pass on a real database, and both windows reached
// through articulos-planilla's own start-up on a demo copy, offscreen,
// driven by clicks and keys.
#include <functional>
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QFile>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include "../../itemwindow/ventana_util.h"
#include "../planilla_util.h"
#include "aumento_util.h"
#include "filasventa.h"
#include "controls/grid/frmcampos.h"
#include "controls/grid/vldbgrid.h"
#include "itemwindow/ventanaarticulos.h"
#include "lookup/lib_frmcons3tree.h"
#include "pgserver.h"
#include "plantilla.h"
#include "platform/grilla.h"
#include "replication/lote.h"
#include "replication/sentenciafila.h"
#include "sheet/aumentos/aumentoprecios.h"
#include "sheet/aumentos/frmactualizacionlistasenlazadas.h"
#include "sheet/aumentos/frmaumentoborradorprecios.h"
#include "sheet/aumentos/modaplicaraumento.h"
#include "sheet/aumentos/reglasaumento.h"
#include "ui/barraestado.h"

namespace {

using namespace modAplicarAumento;

TEST(ReglasAumento, ReadingsLinksChecksAndCalls)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    struct Lectura {
        const char* texto;
        double tecleado, enlace;
    } lecturas[] = {{"10", 10, 10}, {"10,5", 10.5, 10}, {"-5", -5, -5}, {" 7.25x", 0, 7.25},
                    {"abc", 0, 0},  {"", 0, 0},        {"0", 0, 0}};
    for (const Lectura& l : lecturas) {
        EXPECT_EQ(PorcentajeTecleado(l.texto), l.tecleado) << l.texto;
        EXPECT_EQ(PorcentajeEnlace(l.texto), l.enlace) << l.texto;
    }
    const Enlace e = LeeEnlace("1|2|10,5");
    EXPECT_EQ(QStringList({e.origen, e.destino, e.porcentaje}), QStringList({"1", "2", "10,5"}));
    EXPECT_EQ(LeeEnlace("7|3").porcentaje, "");
    EXPECT_EQ(ClaveEnlace(9), "CFG_LISTA_ENLAZADA_9");

    const std::vector<Destino> listas = {{"L-1", true}, {"L-2", false}, {"L-4", true}, {"L-5", true}};
    const std::vector<Destino> nada = {{"L-1", false}};
    const std::vector<Destino> costos = {{"P01", false}, {"P02", true}, {"P03", false}};
    struct Caso {
        const char* caso;
        const char* porcentaje;
        const char* seleccion;
        const std::vector<Destino>* destinos;
        bool utilidad, costos;
        const char* mensaje;
        QStringList listas;
        bool markup;
    } casos[] = {
        {"no percentage", "0", "A1", &listas, false, false, "Debe informar el porcentaje de aumento.", {}, false},
        {"a decrease", "-5", "A1", &listas, false, false, "Debe informar el porcentaje de aumento.", {}, false},
        {"no margin", "abc", "A1", &listas, true, false, "Debe informar el porcentaje de utilidad.", {}, false},
        {"no items", "10", " ", &nada, false, false, "Debe seleccionar los articulos a afectar por el aumento.", {}, false},
        {"nothing checked", "10", "A1", &nada, false, false, "Debe seleccionar una lista de precios.", {}, false},
        {"three lists", "10", "A1,A2", &listas, false, false, "", {"1", "4", "5"}, false},
        {"margin", "30", "A1", &listas, true, false, "", {"1", "4", "5"}, true},
        {"freight", "10", "A1", &costos, false, true, "", {"P02"}, false},
    };
    for (const Caso& c : casos) {
        const Corrida r = PreparaCorrida(c.porcentaje, c.seleccion, *c.destinos, c.utilidad, c.costos, false);
        EXPECT_EQ(r.mensaje, c.mensaje) << c.caso;
        QStringList ids;
        for (const Llamada& l : r.llamadas) {
            ids << l.lista;
            EXPECT_EQ(l.sobreMarkup, c.markup) << c.caso;
        }
        EXPECT_EQ(ids, c.listas) << c.caso;
    }

    // the codes come from the column headed IdArticulo, wherever it is
    GrillaMemoria g(4, 3);
    for (int c = 0; c < 3; ++c)
        g.setTextMatrix(0, c, QStringList({"Descripcion", "Costo", "IDARTICULO"})[c]);
    for (int f = 1; f < 4; ++f)
        g.setTextMatrix(f, 2, Utilidades::FormateaCodigo(QString::number(f), 25));
    EXPECT_EQ(SeleccionArticulos(g), "1,2,3");
    GrillaMemoria cabecera(1, 3);
    cabecera.setTextMatrix(0, 0, "IdArticulo");
    EXPECT_EQ(SeleccionArticulos(cabecera), "");
}

TEST(MargenesRetail, ThePassCorrectsOnlyWhatItShould)
{
    using namespace aumentotest;
    ASSERT_NO_FATAL_FAILURE(abreBase(Engine::SQLite, QStringLiteral("margenes")));
    struct Caso {
        const char* articulo;
        const char* precio4;
        double costo, utilidad, esperado;
        int conIva = 0, exento = 0;
    } casos[] = {
        {"M1", "150", 100, 10, 50}, {"M2", "80", 100, 10, 10},   {"M3", "150", 0, 30, 30},
        {"M4", "0", 100, 10, 10},   {"M5", "NULL", 100, 10, 10}, {"M6", "150", 0, 0, 100},
        // a list whose prices include VAT (92): the margin of the net price
        // (181.50 / 1.21 = 150), and of the whole price for an exempt item
        {"M7", "181.5", 100, 10, 50, 1}, {"M8", "150", 100, 10, 50, 1, 1},
    };
    ejecuta("UPDATE V_MA_PRECIOS SET PRECIO4 = NULL");
    for (const Caso& c : casos) {
        articulo(c.articulo, "COSTO = " + QString::number(c.costo) + ", EXENTO = " + QString::number(c.exento));
        lista(c.articulo, c.conIva ? "92" : "91", QString::number(c.utilidad), c.conIva, c.precio4);
    }
    // a cancel heard just before the commit undoes every margin the pass
    // wrote
    const QStringList antes = precios(ModGlobal::gDB().gCnn());
    int preguntado = 0;
    EXPECT_THROW(CorrigeMargenes([](const QString&) {},
                                 [&] {
                                     ++preguntado;
                                     return true;
                                 }),
                 AumentoCancelado);
    EXPECT_GE(preguntado, 1);
    EXPECT_EQ(precios(ModGlobal::gDB().gCnn()), antes);

    QStringList estados;
    const filasventa::Foto foto = filasventa::Toma(ModGlobal::gDB());
    EXPECT_EQ(CorrigeMargenes([&](const QString& t) { estados << t; }, [] { return false; }), "");
    // every row it wrote: the item's cost, the margin, the list's VAT kind
    // and DESDETRIGGER 0 together
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), foto), QStringList());
    EXPECT_EQ(deLista("M1", "91", "COSTO"), cur(100));
    EXPECT_EQ(deLista("M1", "91", "DESDETRIGGER"), Currency());
    for (const Caso& c : casos)
        EXPECT_EQ(deLista(c.articulo, c.conIva ? "92" : "91", "UTILIDAD"), cur(c.esperado)) << c.articulo;

    // a refused write undoes the pass and says why
    ejecuta("UPDATE V_MA_PRECIOS SET UTILIDAD = 10 WHERE IDARTICULO = " + q(cod("M1")));
    ejecuta("UPDATE V_MA_PRECIOS SET UTILIDAD = 0 WHERE IDARTICULO = " + q(cod("M6")));
    ASSERT_NO_FATAL_FAILURE(
        trigger("NO_UTILIDAD", "UPDATE OF UTILIDAD ON V_MA_PRECIOS WHEN NEW.IDARTICULO = '" + cod("M6") + "'",
                "margen cerrado"));
    EXPECT_TRUE(CorrigeMargenes([](const QString&) {}).contains("margen cerrado"));
    EXPECT_EQ(deLista("M1", "91", "UTILIDAD"), cur(10));
    cierra();
}

// The window of a modal request (the program's windows hand themselves
// over as "ventana").
template <typename T>
T* ventanaDe(ModalRequest* r)
{
    return r ? qobject_cast<T*>(r->fields.value("ventana").value<QObject*>()) : nullptr;
}

QStringList entradas(const QTreeWidget& l)
{
    QStringList out;
    for (int i = 0; i < l.topLevelItemCount(); ++i)
        out << l.topLevelItem(i)->text(0) + (l.topLevelItem(i)->checkState(0) == Qt::Checked ? "*" : "");
    return out;
}

void marca(QTreeWidget& l, int i)
{
    const QRect r = l.visualItemRect(l.topLevelItem(i));
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, QPoint(r.left() + 10, r.center().y()));
    if (l.topLevelItem(i)->checkState(0) != Qt::Checked)   // the box sits after the indentation
        l.topLevelItem(i)->setCheckState(0, Qt::Checked);
}

void escribe(QLineEdit* t, const QString& texto)
{
    t->setFocus();
    t->selectAll();
    QTest::keyClick(t, Qt::Key_Delete);
    QTest::keyClicks(t, texto);
}

int preguntas()
{
    int n = 0;
    for (const QString& m : testsupport::op().messages())
        n += m.startsWith("Esta por ");
    return n;
}

class VentanaAumento : public ::testing::Test {
protected:
    void SetUp() override
    {
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        base_ = QStringLiteral("AUMENTOS");
        QString error;
        ASSERT_TRUE(ventanatest::creaBaseArranque(base_, 20, &error)) << error.toStdString();
        dbtest::BaseNueva b;
        b.servidor = QStringLiteral("sqlite");
        b.nombre = base_;
        VentanaArticulos::instala();
        w_ = planillatest::arranca(planillatest::lineaComando(b, "ADMIN", "admin", {}));
        ASSERT_TRUE(w_);
        gAumentoConfirmado = false;
    }
    void TearDown() override
    {
        gAumentoConfirmado = false;
        planillatest::termina(w_);
        ModGlobal::liberarConexiones();
        QFile::remove(ConnString::sqliteFileFor(base_));
        if (!pdv_.nombre.isEmpty())
            QFile::remove(ConnString::sqliteFileFor(pdv_.nombre));
        for (const testsupport::BaseCopiada& b : std::as_const(otras_)) {
            if (b.servidor == "sqlite") {
                QFile::remove(ConnString::sqliteFileFor(b.nombre));
                QFile::remove(ConnString::sqliteFileFor(b.nombre) + ".fuera");
            } else if (auto* pg = testsupport::PgServer::instance(); pg && pg->isRunning()) {
                pg->dropDatabase(b.nombre);
            }
        }
    }
    // The operator presses `boton`, works the window of type V it opens
    // with `trabajo` and leaves it with "Salir"; false when it never came.
    template <class V>
    static bool ventana(QAbstractButton* boton, const std::function<void(V*)>& trabajo)
    {
        bool visto = false;
        testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) {
            auto* v = ventanaDe<V>(r);
            if (!v)
                return QVariant(0);
            visto = true;
            v->show();
            trabajo(v);
            QTest::mouseClick(v->cmdSalir, Qt::LeftButton);
            return QVariant(0);
        });
        QTest::mouseClick(boton, Qt::LeftButton);
        return visto;
    }
    // The operator opens "Listas enlazadas" from the increase window and
    // works it with `trabajo`; false when the window never came.
    bool enlazadas(const std::function<void(frmActualizacionListasEnlazadas*)>& trabajo)
    {
        bool visto = false;
        aumento([&](frmAumentoBorradorPrecios* v) { visto = ventana(v->cmdListasEnlazadas, trabajo); });
        return visto;
    }
    // The sheet loaded with items 1 and 2 only.
    void cargaDos()
    {
        planillatest::ejecuta("UPDATE V_TARMENO SET SUSPENDIDO = 1 WHERE IDARTICULO NOT IN ("
                              + DB_Dll::Comillas(planillatest::codigo("1")) + ", "
                              + DB_Dll::Comillas(planillatest::codigo("2")) + ")");
        QTest::mouseClick(w_->CmdCargar, Qt::LeftButton);
        QApplication::processEvents();
    }
    // The operator opens the increase window and works it with `trabajo`,
    // then leaves it with "Salir"; false when the window never came.
    bool aumento(const std::function<void(frmAumentoBorradorPrecios*)>& trabajo)
    {
        return ventana(w_->cmdAumento, trabajo);
    }
    // Another station deletes `articulo`: its item and its sale rows.
    static void borradoEnOtraEstacion(const QString& articulo)
    {
        AdoConnection otra;
        otra.Open(ModGlobal::gDB().gCnn().ConnectionString());
        for (const char* t : {"V_MA_PRECIOS", "V_TARMENO"})
            otra.Execute(QStringLiteral("DELETE FROM %1 WHERE IDARTICULO = ").arg(QLatin1String(t))
                         + DB_Dll::Comillas(planillatest::codigo(articulo)));
    }
    // List 1 raised 10% with one of the two loaded items deleted at another
    // station: the question and the end count it apart.
    static void diezPorCientoConUnoBorrado(frmAumentoBorradorPrecios* v)
    {
        marca(*v->lstListas, 0);
        escribe(v->txtAumento, "10");
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(testsupport::op().messages().front().toStdString(),
                  "Esta por aplicar una variación del 10% a los precios de 1 artículo; 1 de los cargados ya no "
                  "existe (borrado en otra estación).\r\nDestino: 1 - LISTA GENERAL\r\n¿Confirma?");
        EXPECT_EQ(v->lblEstado->text().toStdString(),
                  "Finalizado: 1 artículo aumentado; 1 ya no existe (borrado en otra estación).");
    }
    // The office's database as it is now written whole to the SQLite file
    // of `nombre`.
    static void copiaOficina(const QString& nombre)
    {
        {
            QString error;
            QSqlDatabase cn = testsupport::conexionSqlite("copia_oficina", ModGlobal::gDB().gDBName, &error);
            ASSERT_TRUE(cn.isOpen()) << error.toStdString();
            QSqlQuery q(cn);
            ASSERT_TRUE(q.exec("VACUUM INTO '" + ConnString::sqliteFileFor(nombre) + "'"))
                << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("copia_oficina");
    }
    // `sql` run on the point of sale's SQLite file.
    void ejecutaEnPuntoDeVenta(const QString& sql)
    {
        {
            QString error;
            QSqlDatabase cn = testsupport::conexionSqlite("sql_pdv", pdv_.nombre, &error);
            ASSERT_TRUE(cn.isOpen()) << error.toStdString();
            QSqlQuery q(cn);
            ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
        }
        QSqlDatabase::removeDatabase("sql_pdv");
    }
    // A point of sale holding the office's database as it is now, listed
    // in V_TA_TPV; removed by TearDown.
    void puntoDeVenta(const QString& nombre)
    {
        pdv_.servidor = "sqlite";
        pdv_.nombre = nombre;
        QFile::remove(ConnString::sqliteFileFor(pdv_.nombre));
        planillatest::ejecuta("DELETE FROM V_TA_TPV");
        ASSERT_NO_FATAL_FAILURE(copiaOficina(pdv_.nombre));
        planillatest::ejecuta("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES "
                              "('0001', 'SUCURSAL 1', 'sqlite', " + DB_Dll::Comillas(pdv_.nombre) + ", 0, 0)");
    }
    // The rows of `sql` on the office's database and on the point of sale,
    // each row its trimmed values joined by "|".
    static QStringList filas(AdoConnection& cn, const QString& sql)
    {
        QStringList out;
        AdoRecordset rs;
        cn.Execute(sql, nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList f;
            for (int i = 0; i < rs.fieldCount(); ++i)
                f << Utilidades::ValorCampoTexto(rs.value(i)).trimmed();
            out << f.join("|");
        }
        return out;
    }
    static QStringList enOficina(const QString& sql) { return filas(ModGlobal::gDB().gCnn(), sql); }
    QStringList enPuntoDeVenta(const QString& sql)
    {
        AdoConnection punto;
        punto.Open(testsupport::cadenaConexion(pdv_));
        const QStringList out = filas(punto, sql);
        punto.Close();
        return out;
    }

    static Currency lista(const QString& articulo, const QString& idLista, const QString& columna)
    {
        return Currency::fromVariant(planillatest::valor(
            "SELECT " + columna + " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = "
            + DB_Dll::Comillas(Utilidades::FormateaCodigo(idLista, 4)) + " AND IDARTICULO = "
            + DB_Dll::Comillas(planillatest::codigo(articulo))));
    }

    // A further point of sale `codigo` on `b`, listed after the others.
    static void otroPunto(const QString& codigo, const QString& descripcion, const testsupport::BaseCopiada& b)
    {
        planillatest::ejecuta("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ("
                              + DB_Dll::Comillas(codigo) + ", " + DB_Dll::Comillas(descripcion) + ", "
                              + DB_Dll::Comillas(b.servidor) + ", " + DB_Dll::Comillas(b.nombre) + ", 0, 0)");
    }
    // A copy of the office's database as it is now in the station folder.
    testsupport::BaseCopiada copiaSqlite(const QString& nombre)
    {
        testsupport::BaseCopiada b{"sqlite", nombre};
        QFile::remove(ConnString::sqliteFileFor(nombre));
        copiaOficina(nombre);
        otras_ << b;
        return b;
    }
    // A PostgreSQL database of the test server whose sale lists are the
    // office's (copied row by row with their own statements).
    testsupport::BaseCopiada copiaPostgres(const QString& nombre)
    {
        QString error;
        testsupport::BaseCopiada b = testsupport::basePlantilla(Engine::PostgreSQL, nombre, &error);
        EXPECT_FALSE(b.nombre.isEmpty()) << error.toStdString();
        if (b.nombre.isEmpty())
            return b;
        otras_ << b;
        aumentotest::copiaPrecios(b);
        return b;
    }
    static QStringList preciosOficina() { return aumentotest::precios(ModGlobal::gDB().gCnn()); }
    static QStringList preciosEn(const testsupport::BaseCopiada& b)
    {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(b));
        const QStringList out = aumentotest::precios(cn);
        cn.Close();
        return out;
    }
    // The first link of the linked-lists tests typed in: list 1 to list 4,
    // 10%.
    static void unEnlace(frmActualizacionListasEnlazadas* e)
    {
        escribe(e->txtOrigen[0], "1");
        escribe(e->txtDestino[0], "4");
        escribe(e->txtPorcentaje[0], "10");
    }
    // Both links typed in: 1 -> 4, then 4 -> 5 from list 4's new prices.
    static void dosEnlaces(frmActualizacionListasEnlazadas* e)
    {
        unEnlace(e);
        escribe(e->txtOrigen[1], "4");
        escribe(e->txtDestino[1], "5");
        escribe(e->txtPorcentaje[1], "5");
    }
    // The two links of the linked-lists tests, applied through the window.
    bool aplicaDosEnlaces()
    {
        return enlazadas([&](frmActualizacionListasEnlazadas* e) {
            dosEnlaces(e);
            testsupport::op().pushAnswer(Msg::Yes);
            QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
            EXPECT_EQ(e->lblEstado->text(), "Finalizado");
        });
    }
    // The messages of the operator that are not the run's question.
    static QStringList avisos()
    {
        QStringList out;
        for (const QString& m : testsupport::op().messages())
            if (!m.startsWith("Esta por "))
                out << m;
        return out;
    }

    QString base_;
    QPointer<Frm_PlanillaEdt> w_;
    testsupport::BaseCopiada pdv_;
    QList<testsupport::BaseCopiada> otras_;
};

// Another station deletes item 2 (its item and sale rows) after the sheet
// was loaded: the question counts the item still there and the one gone,
// and the end says how many were raised and how many were gone.
TEST_F(VentanaAumento, TheCountsLeaveOutItemsDeletedAtAnotherStation)
{
    cargaDos();
    ASSERT_EQ(w_->VlDbGrid1->MsFlexGrid->Rows(), 3);
    borradoEnOtraEstacion("2");
    const Currency antes = lista("1", "1", "PRECIO4");
    EXPECT_TRUE(aumento(diezPorCientoConUnoBorrado));
    EXPECT_NE(lista("1", "1", "PRECIO4"), antes);
    EXPECT_EQ(lista("1", "1", "PRECIO4"), Currency::fromDouble(186.27));
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = "
                                  + DB_Dll::Comillas(planillatest::codigo("2")))
                  .toInt(),
              0);
}

// The grid's "Columnas" clicked and only `columna` ticked and applied, as
// the clerk does (the chooser is a real window, driven by the mouse and
// Space).
void soloColumna(Frm_PlanillaEdt& w, const QString& columna)
{
    setOperador(std::make_shared<QtOperator>());
    QTimer espera;
    espera.setInterval(10);
    bool vista = false;
    QObject::connect(&espera, &QTimer::timeout, [&] {
        auto* f = qobject_cast<FrmCampos*>(QApplication::activeModalWidget());
        if (!f)
            return;
        espera.stop();
        vista = true;
        QListWidget* l = f->lista();
        const QList<QListWidgetItem*> e = l->findItems(columna, Qt::MatchExactly);
        if (e.size() == 1) {
            l->scrollToItem(e[0]);
            QTest::mouseClick(l->viewport(), Qt::LeftButton, {}, l->visualItemRect(e[0]).center());
            QTest::keyClick(l, Qt::Key_Space);
        }
        QTest::mouseClick(f->findChild<QPushButton*>("CmdAplica"), Qt::LeftButton);
    });
    espera.start();
    QTest::mouseClick(w.VlDbGrid1->findChild<QPushButton*>("cmdColumnas"), Qt::LeftButton);
    espera.stop();
    setOperador(std::shared_ptr<OperatorService>(&testsupport::op(), [](OperatorService*) {}));
    EXPECT_TRUE(vista) << "no column chooser";
}

// "IdArticulo" hidden with "Columnas" (the sheet shows the description and
// its key): the increase still finds the rows' items, counts the one
// another station deleted and raises the other; a cell of the deleted
// item names it.
TEST_F(VentanaAumento, TheRowsItemsWithoutTheirCodeColumn)
{
    cargaDos();
    const QString id2 = planillatest::valor("SELECT ID FROM V_TARMENO WHERE IDARTICULO = "
                                            + DB_Dll::Comillas(planillatest::codigo("2")))
                            .toString();
    soloColumna(*w_, "Descripcion");
    FlexGrid& g = *w_->VlDbGrid1->MsFlexGrid;
    ASSERT_EQ(g.Rows(), 3);
    ASSERT_EQ(g.Cols(), 3);
    ASSERT_EQ(g.TextMatrix(0, 1), "Descripcion");
    int fila2 = -1;
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, 2).trimmed() == id2)
            fila2 = f;
    ASSERT_GT(fila2, 0);
    borradoEnOtraEstacion("2");
    testsupport::op().clear();
    EXPECT_TRUE(aumento(diezPorCientoConUnoBorrado));
    EXPECT_EQ(lista("1", "1", "PRECIO4"), Currency::fromDouble(186.27));

    // the deleted item's description typed over: told by its code
    testsupport::op().clear();
    g.scrollTo(g.model()->index(fila2, 1));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, g.visualRect(g.model()->index(fila2, 1)).center());
    QTest::keyClicks(&g, "O");
    QTest::keyClicks(w_->mTxtEdit, "TRO");
    QTest::keyClick(w_->mTxtEdit, Qt::Key_Return);
    QApplication::processEvents();
    EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{"El articulo 2 ya no existe: no se grabo el cambio."});
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM V_TARMENO WHERE DESCRIPCION = 'OTRO'").toInt(), 0);
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = "
                                  + DB_Dll::Comillas(planillatest::codigo("2")))
                  .toInt(),
              0);
}

// A run that leaves an item out (its price in the list is 0): while the
// notice naming it is up, the status line tells what the run wrote, not
// what a declined run before it said.
TEST_F(VentanaAumento, TheStatusLineTellsTheRowsWrittenWhileTheNoticeIsUp)
{
    cargaDos();
    planillatest::ejecuta("UPDATE V_MA_PRECIOS SET PRECIO4 = 0 WHERE IDLISTA = '   1' AND IDARTICULO = "
                          + DB_Dll::Comillas(planillatest::codigo("2")));
    QString durante;
    testsupport::op().clear();
    const bool visto = aumento([&](frmAumentoBorradorPrecios* v) {
        marca(*v->lstListas, 0);
        escribe(v->txtAumento, "10");
        // declined first
        testsupport::op().pushAnswer(Msg::No);
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(v->lblEstado->text(), "No se aplico ningun cambio.");
        testsupport::op().pushAnswer(Msg::Yes);
        testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
            durante = v->lblEstado->text();
            return QVariant(Msg::Ok);
        });
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(v->lblEstado->text(), "Finalizado: 1 artículo aumentado.");
    });
    ASSERT_TRUE(visto);
    const auto m = testsupport::op().messages();
    ASSERT_FALSE(m.empty());
    EXPECT_TRUE(m.back().startsWith("No se modificaron estos articulos")) << m.back().toStdString();
    EXPECT_EQ(durante, "Finalizado: 1 artículo aumentado.");
    EXPECT_EQ(lista("1", "1", "PRECIO4"), Currency::fromDouble(186.27));
    EXPECT_EQ(lista("2", "1", "PRECIO4"), Currency());
}

TEST_F(VentanaAumento, ListsMarginsAndCostsFromTheSheet)
{
    cargaDos();
    const filasventa::Foto foto = filasventa::Toma(ModGlobal::gDB());
    ASSERT_EQ(w_->VlDbGrid1->MsFlexGrid->Rows(), 3);
    ASSERT_TRUE(w_->cmdAumento->isEnabled());
    const bool visto = aumento([&](frmAumentoBorradorPrecios* v) {
        EXPECT_EQ(v->windowTitle(), "Aumento de precio");
        EXPECT_EQ(v->lstListas->headerItem()->text(0), "Lista");
        EXPECT_EQ(entradas(*v->lstListas),
                  QStringList({"1 - LISTA GENERAL", "2 - MAYORISTA", "4 - SUCURSAL CENTRO", "5 - SUCURSAL NORTE"}));
        // three lists checked: three calls, one question
        marca(*v->lstListas, 0);
        marca(*v->lstListas, 2);
        marca(*v->lstListas, 3);
        escribe(v->txtAumento, "10");
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(preguntas(), 1);
        EXPECT_EQ(testsupport::op().messages().front(),
                  "Esta por aplicar una variación del 10% a los precios de 2 artículos.\r\n"
                  "Destinos: 1 - LISTA GENERAL, 4 - SUCURSAL CENTRO, 5 - SUCURSAL NORTE\r\n¿Confirma?");
        EXPECT_EQ(v->lblEstado->text().toStdString(), "Finalizado: 6 precios aumentados en 3 listas.");
        EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), foto), QStringList());
        EXPECT_EQ(lista("1", "1", "PRECIO4"), Currency::fromDouble(186.27));
        EXPECT_EQ(lista("1", "1", "UTILIDAD"), Currency::fromDouble(70.5));
        EXPECT_EQ(lista("2", "1", "PRECIO4"), Currency::fromDouble(202.04));
        EXPECT_EQ(lista("2", "1", "UTILIDAD"), Currency::fromDouble(70.5));
        EXPECT_EQ(lista("1", "1", "DESDETRIGGER"), Currency());
        EXPECT_EQ(lista("3", "1", "PRECIO4"), lista("3", "1", "PRECIO4"));
        EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM AUX_AUMENTO_PRECIOS").toInt(), 0);
        v->grab().save(testsupport::capturaPath("aumento_listas.png"));

        // every run asks; the margin's question says it adds points
        escribe(v->TxtUtilidad, "5");
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(v->CmdAsignar, Qt::LeftButton);
        EXPECT_EQ(preguntas(), 2);
        EXPECT_TRUE(testsupport::op().messages().back().startsWith(
            "Esta por sumar 5 puntos al margen de utilidad actual de 2 artículos."));
        EXPECT_EQ(v->lblEstado->text().toStdString(), "Finalizado: 6 precios aumentados en 3 listas.");
        // declined: nothing changes, and the status says so
        testsupport::op().pushAnswer(Msg::No);
        const Currency antes = lista("1", "4", "PRECIO4");
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(preguntas(), 3);
        EXPECT_EQ(v->lblEstado->text(), "No se aplico ningun cambio.");
        EXPECT_EQ(lista("1", "4", "PRECIO4"), antes);

        // costs: the entries change, the checks go, the margin hides
        QTest::mouseClick(v->ChkProveedor, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(v->lstListas->headerItem()->text(0), "Costos");
        EXPECT_EQ(entradas(*v->lstListas), QStringList({"1 - PRECIO PROVEEDOR", "2 - FLETE", "3 - SEGURO"}));
        EXPECT_TRUE(v->CmdAsignar->isHidden());
        EXPECT_TRUE(v->TxtUtilidad->isHidden());
        v->grab().save(testsupport::capturaPath("aumento_costos.png"));
        // the supplier price of a retail site: the cost chain follows
        planillatest::cfg("RETAIL", "SI");
        planillatest::cfg("RespetarMKUP", "SI");
        const QString item = " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(planillatest::codigo("1"));
        const Currency lista1 = Currency::fromVariant(planillatest::valor("SELECT PRECIO1" + item));
        marca(*v->lstListas, 0);
        escribe(v->txtAumento, "10");
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(v->lblEstado->text().toStdString(), "Finalizado: 2 artículos aumentados.");
        EXPECT_EQ(Currency::fromVariant(planillatest::valor("SELECT PRECIO1" + item)),
                  Currency::fromDouble(lista1.toDouble() * 1.1).round(2));
        EXPECT_EQ(Currency::fromVariant(planillatest::valor("SELECT DESDETRIGGER" + item)), Currency::fromInt64(1));
        const Currency costo = Currency::fromVariant(planillatest::valor("SELECT COSTO" + item));
        EXPECT_EQ(lista("1", "1", "COSTO"), costo);
        EXPECT_EQ(lista("1", "1", "PRECIO4"), Currency::fromDouble(costo.toDouble() * (1 + lista("1", "1", "UTILIDAD").toDouble() / 100)));
        QTest::mouseClick(v->ChkProveedor, Qt::LeftButton, {}, QPoint(5, 5));
        EXPECT_EQ(entradas(*v->lstListas).size(), 4);
        EXPECT_FALSE(entradas(*v->lstListas).join("").contains("*"));
        EXPECT_FALSE(v->CmdAsignar->isHidden());
        // the prices are live: no draft is mentioned
        EXPECT_TRUE(v->Label3->text().endsWith("El cambio se hace efectivo al aplicarlo")) << v->Label3->text().toStdString();
    });
    EXPECT_TRUE(visto);
    for (const OperatorPrompt& p : testsupport::op().prompts())
        EXPECT_FALSE(p.text.contains("VER BORRADOR")) << p.text.toStdString();
}

// In draft work with prices by draft the increase writes drafts: the
// window and the sheet say where the new prices are.
TEST_F(VentanaAumento, InDraftWorkTheMessagesSpeakOfTheDraft)
{
    planillatest::cfg("RETAIL", "SI");
    planillatest::cfg("PreciosArticulosPorBorrador", "SI");
    planillatest::termina(w_);
    dbtest::BaseNueva b;
    b.servidor = "sqlite";
    b.nombre = base_;
    w_ = planillatest::arranca(planillatest::lineaComando(b, "ADMIN", "admin", "BORRADOR"));
    ASSERT_TRUE(w_);
    testsupport::op().clear();
    bool visto = false;
    testsupport::op().push([&](const OperatorPrompt&, ModalRequest* r) {
        auto* v = ventanaDe<frmAumentoBorradorPrecios>(r);
        if (!v)
            return QVariant(0);
        visto = true;
        EXPECT_TRUE(v->Label3->text().endsWith("El cambio se hace efectivo al aplicar el Borrador de Precios"));
        QTest::mouseClick(v->cmdSalir, Qt::LeftButton);
        return QVariant(0);
    });
    QTest::mouseClick(w_->cmdAumento, Qt::LeftButton);
    EXPECT_TRUE(visto);
    ASSERT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(testsupport::op().prompts().back().text,
              "Recuerde que los cambios de precios los verá unicamente haciendo clic en el boton 'VER BORRADOR'");
    EXPECT_EQ(testsupport::op().prompts().back().title, "Aviso");
}

TEST_F(VentanaAumento, LinkedListsThenTheMarginPass)
{
    cargaDos();
    const bool visto = enlazadas([&](frmActualizacionListasEnlazadas* e) {
        e->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(e));
        EXPECT_EQ(e->windowTitle(), "Actualización de precio");
        unEnlace(e);
        // F5 on a list box answered with a cancel empties it
        escribe(e->txtDestino[5], "9");
        QTest::keyClick(e->txtPorcentaje[5], Qt::Key_A);
        QTest::keyClick(e->txtPorcentaje[5], Qt::Key_F5);
        EXPECT_EQ(e->txtDestino[5]->text(), "");
        escribe(e->txtPorcentaje[5], "");
        // F5 answered with a list: its id fills the box
        escribe(e->txtOrigen[7], "");
        testsupport::op().push([](const OperatorPrompt&, ModalRequest* r3) {
            auto* t = ventanaDe<Lib_FrmCons3Tree>(r3);
            if (!t)
                return QVariant(0);
            QTreeWidgetItem* raiz = t->TreeV()->topLevelItem(0);
            for (int i = 0; raiz && i < raiz->childCount(); ++i)
                if (raiz->child(i)->text(0).trimmed().startsWith("5 - "))
                    t->TreeV()->setCurrentItem(raiz->child(i));
            t->Aceptar();
            return QVariant(1);
        });
        QTest::keyClick(e->txtOrigen[7], Qt::Key_F5);
        EXPECT_EQ(e->txtOrigen[7]->text(), "5");
        escribe(e->txtOrigen[7], "");
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(preguntas(), 1);
        EXPECT_EQ(e->lblEstado->text(), "Finalizado");
        e->grab().save(testsupport::capturaPath("aumento_enlazadas.png"));
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(lista("1", "4", "PRECIO4"), Currency::fromDouble(186.27));
    EXPECT_EQ(lista("2", "4", "PRECIO4"), Currency::fromDouble(202.04));
    // the run stores the margin the new price gives over the item's cost
    EXPECT_EQ(lista("1", "4", "UTILIDAD"), Currency::fromDouble(70.5));
    EXPECT_EQ(ModGlobal::Cfg("CFG_LISTA_ENLAZADA_0"), "1|4|10");
    EXPECT_EQ(ModGlobal::Cfg("CFG_LISTA_ENLAZADA_5").trimmed(), "");
}

// A linked run tells how it ended: declined, refused by the database or
// cancelled with Esc, nothing changes and no margin is recomputed; a run
// into a list whose prices include VAT leaves its margins on the net price.
TEST_F(VentanaAumento, ALinkedRunTellsItsOutcomeAndTakesVatOutOfTheMargin)
{
    cargaDos();
    planillatest::ejecuta("UPDATE V_MA_PRECIOS SET CONIVA = 1 WHERE IDLISTA = '   4'");
    planillatest::ejecuta("UPDATE V_MA_PRECIOSCAB SET CONIVA = 1 WHERE TIPOLISTA = 'V' AND IDLISTA = '   4'");
    const Currency precio4 = lista("1", "4", "PRECIO4"), margen1 = lista("1", "1", "UTILIDAD");
    const bool visto = enlazadas([&](frmActualizacionListasEnlazadas* e) {
        unEnlace(e);

        // declined
        testsupport::op().pushAnswer(Msg::No);
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        // (the rows whose stored margin, cost or VAT kind is not the one
        // their price gives over the item's cost at the items' decimals;
        // the link's own rows are stored right by the run itself)
        EXPECT_EQ(testsupport::op().messages().back().toStdString(),
                  "Esta por aplicar estos aumentos a todos los artículos de las listas de destino:\r\n"
                  "Lista 1 a lista 4: 10% (2 artículos)\r\n\r\nDespués se recalcularán los márgenes de utilidad "
                  "de todas las listas de venta a partir de sus precios y del costo de cada artículo: cambia el "
                  "margen de 28 precios.\r\n¿Confirma?");
        EXPECT_EQ(e->lblEstado->text(), "No se aplico ningun aumento.");

        // refused by the database: the error dialog, then no margin pass
        aumentotest::trigger("NO_LISTA4", "UPDATE OF PRECIO4 ON V_MA_PRECIOS WHEN NEW.IDLISTA = '   4'",
                             "lista cerrada");
        testsupport::op().pushAnswer(Msg::Yes);
        testsupport::op().pushAnswer(Msg::Abort);
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(e->lblEstado->text(), "No se aplico: lista 1 a lista 4.");
        planillatest::ejecuta("DROP TRIGGER NO_LISTA4");

        // Esc during the run asks, and a Yes cancels it; meanwhile
        // neither button can start another run
        bool habilitado = true;
        testsupport::op().push([&](const OperatorPrompt&, ModalRequest*) {
            QCoreApplication::postEvent(e, new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier));
            return QVariant(int(Msg::Yes));
        });
        testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
            EXPECT_EQ(p.text, "¿Cancela la actualización de precios en curso?");
            habilitado = e->cmdAplicar->isEnabled() || e->cmdSalir->isEnabled();
            return QVariant(int(Msg::Yes));
        });
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_FALSE(habilitado);
        EXPECT_TRUE(e->isVisible());
        EXPECT_EQ(e->lblEstado->text(), "Cancelado: lista 1 a lista 4.");
        EXPECT_EQ(lista("1", "4", "PRECIO4"), precio4);
        EXPECT_EQ(lista("1", "1", "UTILIDAD"), margen1);

        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(e->lblEstado->text(), "Finalizado");
        EXPECT_EQ(preguntas(), 4);
        e->grab().save(testsupport::capturaPath("aumento_enlazadas_iva.png"));
    });
    EXPECT_TRUE(visto);
    // 186.27 with VAT is 153.9421 net (unrounded), over the item's cost of
    // 109.25: 40.9081, at the items' two decimals
    EXPECT_EQ(lista("1", "4", "PRECIO4"), Currency::fromDouble(186.27));
    EXPECT_EQ(lista("1", "4", "UTILIDAD"), Currency::fromDouble(40.91));
    EXPECT_EQ(lista("2", "4", "PRECIO4"), Currency::fromDouble(202.04));
    EXPECT_EQ(lista("2", "4", "UTILIDAD"), Currency::fromDouble(40.91));
}

// Posts one Esc (or, with `cierre`, the close box's close) to `ventana` the
// first time `cuando` holds for an event of `objeto`: the operator's key at
// a given moment of a run.
class EscCuando : public QObject {
public:
    EscCuando(QObject* objeto, QWidget* ventana, std::function<bool(QEvent*)> cuando, bool cierre = false)
        : ventana_(ventana), cuando_(std::move(cuando)), cierre_(cierre)
    {
        objeto->installEventFilter(this);
    }
    bool eventFilter(QObject*, QEvent* ev) override
    {
        if (!hecho && cuando_(ev)) {
            hecho = true;
            QCoreApplication::postEvent(ventana_, cierre_ ? static_cast<QEvent*>(new QCloseEvent)
                                                          : new QKeyEvent(QEvent::KeyPress, Qt::Key_Escape,
                                                                          Qt::NoModifier));
        }
        return false;
    }
    bool hecho = false;

private:
    QWidget* ventana_;
    std::function<bool(QEvent*)> cuando_;
    bool cierre_;
};

// The increase window's close box during a run cancels it as Esc does: the
// entry being written rolls back, the window stays and says so, and the
// next run goes through whole.
TEST_F(VentanaAumento, TheCloseBoxDuringAnIncreaseCancelsItAndTheWindowStays)
{
    cargaDos();
    const QStringList antes = preciosOficina();
    const bool visto = aumento([&](frmAumentoBorradorPrecios* v) {
        marca(*v->lstListas, 0);
        marca(*v->lstListas, 2);
        escribe(v->txtAumento, "10");
        {
            // the progress strip shows: the first entry is being written
            EscCuando cierre(v->PicMsg, v, [](QEvent* ev) { return ev->type() == QEvent::Show; }, true);
            testsupport::op().pushAnswer(Msg::Yes);
            QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
            EXPECT_TRUE(cierre.hecho);
        }
        EXPECT_TRUE(v->isVisible());
        EXPECT_EQ(v->lblEstado->text(), "Cancelado: no se modifico ningun precio.");
        EXPECT_TRUE(preciosOficina() == antes);

        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(v->lblEstado->text().toStdString(), "Finalizado: 4 precios aumentados en 2 listas.");
        EXPECT_EQ(lista("1", "1", "PRECIO4"), Currency::fromDouble(186.27));
    });
    EXPECT_TRUE(visto);
}

// Esc while the run counts what it changes ends it there: no question, no
// link saved, nothing written; the next run is not touched by it.
TEST_F(VentanaAumento, AnEscWhileCountingEndsTheRunBeforeItsQuestion)
{
    cargaDos();
    const QStringList antes = preciosOficina();
    const QString guardado = ModGlobal::Cfg("CFG_LISTA_ENLAZADA_0");
    const bool visto = enlazadas([&](frmActualizacionListasEnlazadas* e) {
        unEnlace(e);
        EscCuando esc(e->lblEstado, e, [e](QEvent* ev) {
            return ev->type() == QEvent::Paint && e->lblEstado->text() == "Contando los precios a modificar...";
        });
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_TRUE(esc.hecho);
        EXPECT_TRUE(testsupport::op().messages().empty()) << testsupport::op().messages().front().toStdString();
        EXPECT_EQ(e->lblEstado->text(), "Cancelado: no se aplico ningun aumento.");
        EXPECT_TRUE(e->isVisible());
        EXPECT_TRUE(e->cmdAplicar->isEnabled());
        EXPECT_EQ(preciosOficina(), antes);
        EXPECT_EQ(ModGlobal::Cfg("CFG_LISTA_ENLAZADA_0"), guardado);

        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(preguntas(), 1);
        EXPECT_EQ(e->lblEstado->text(), "Finalizado");
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(lista("1", "4", "PRECIO4"), Currency::fromDouble(186.27));
    EXPECT_EQ(lista("1", "4", "UTILIDAD"), Currency::fromDouble(70.5));
}

// A cancel answered Yes once the links are applied stops the margin pass
// with every margin as it was: the link's prices stay (said so), no other
// list changes, and "Finalizado" is not shown.  The next run applies the
// pass whole, and the increase window's own run is not cancelled by it.
TEST_F(VentanaAumento, ACancelDuringTheMarginPassLeavesEveryMarginAsItWas)
{
    cargaDos();
    const QStringList antes = preciosOficina();
    auto otrasListas = [](const QStringList& filas) {
        QStringList out;
        for (const QString& f : filas)
            if (!f.startsWith("IDLISTA=4|"))
                out << f;
        return out;
    };
    QStringList preguntasCancelar;
    const bool visto = enlazadas([&](frmActualizacionListasEnlazadas* e) {
        unEnlace(e);
        // the link's progress strip goes away when it has committed: the
        // Esc comes as the pass starts
        EscCuando esc(e->PicMsg, e, [](QEvent* ev) { return ev->type() == QEvent::Hide; });
        testsupport::op().pushAnswer(Msg::Yes);
        testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
            preguntasCancelar << p.text;
            return QVariant(int(Msg::Yes));
        });
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_TRUE(esc.hecho);
        EXPECT_EQ(preguntasCancelar, QStringList{"¿Cancela la actualización de precios en curso?"});
        EXPECT_EQ(e->lblEstado->text(), "Aplicados 1 de 1 enlaces: sus precios quedaron grabados. Cancelado: no se "
                                         "recalculo ningun margen.");
        EXPECT_TRUE(e->cmdAplicar->isEnabled());
        EXPECT_EQ(lista("1", "4", "PRECIO4"), Currency::fromDouble(186.27));
        // the margin the link itself leaves: the one its price gives
        EXPECT_EQ(lista("1", "4", "UTILIDAD"), Currency::fromDouble(70.5));
        EXPECT_TRUE(otrasListas(preciosOficina()) == otrasListas(antes));

        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(e->lblEstado->text(), "Finalizado");
        EXPECT_EQ(lista("1", "4", "UTILIDAD"), Currency::fromDouble(70.5));
    });
    EXPECT_TRUE(visto);
    EXPECT_EQ(preguntasCancelar.size(), 1);
}

// A cancel answered Yes during the second link rolls that link back and
// runs no margin pass: the first link keeps its prices, and the status says
// all of it.
TEST_F(VentanaAumento, ACancelDuringTheSecondLinkKeepsTheFirstAndRunsNoMarginPass)
{
    cargaDos();
    const QStringList antes = preciosOficina();
    auto deLista = [](const QStringList& filas, const QString& idLista) {
        QStringList out;
        for (const QString& f : filas)
            if (f.startsWith("IDLISTA=" + idLista + "|"))
                out << f;
        return out;
    };
    const bool visto = enlazadas([&](frmActualizacionListasEnlazadas* e) {
        dosEnlaces(e);
        // the second link's progress strip shows: it is being written
        int mostrada = 0;
        EscCuando esc(e->PicMsg, e, [&](QEvent* ev) { return ev->type() == QEvent::Show && ++mostrada == 2; });
        testsupport::op().pushAnswer(Msg::Yes);
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(e->cmdAplicar, Qt::LeftButton);
        EXPECT_TRUE(esc.hecho);
        EXPECT_EQ(testsupport::op().messages().back(), "¿Cancela la actualización de precios en curso?");
        EXPECT_EQ(e->lblEstado->text(), "Aplicados 1 de 2 enlaces: sus precios quedaron grabados. Cancelado: lista 4 "
                                         "a lista 5. No se recalculo ningun margen.");
    });
    EXPECT_TRUE(visto);
    const QStringList despues = preciosOficina();
    EXPECT_EQ(lista("1", "4", "PRECIO4"), Currency::fromDouble(186.27));
    // what the link itself leaves (the margin its price gives): no pass ran
    EXPECT_EQ(lista("1", "4", "UTILIDAD"), Currency::fromDouble(70.5));
    EXPECT_TRUE(deLista(despues, "5") == deLista(antes, "5"));
    EXPECT_TRUE(deLista(despues, "1") == deLista(antes, "1"));
    EXPECT_EQ(ModGlobal::Cfg("CFG_LISTA_ENLAZADA_0"), "1|4|10");
}

// "Sobre Costos" on a retail site: the items' cost and every sale-list row
// the cost chain wrote reach the point of sale as the office has them.
TEST_F(VentanaAumento, ACostRunReachesThePointOfSale)
{
    // the point of sale holds the office's items and lists as they are
    ASSERT_NO_FATAL_FAILURE(puntoDeVenta("AUMENTOPDV"));
    planillatest::cfg("RETAIL", "SI");
    planillatest::cfg("RespetarMKUP", "SI");
    cargaDos();
    aumento([&](frmAumentoBorradorPrecios* v) {
        QTest::mouseClick(v->ChkProveedor, Qt::LeftButton, {}, QPoint(5, 5));
        marca(*v->lstListas, 0);
        escribe(v->txtAumento, "10");
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(v->cmdAplicar, Qt::LeftButton);
        EXPECT_EQ(v->lblEstado->text().toStdString(), "Finalizado: 2 artículos aumentados.");
    });
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    for (const OperatorPrompt& p : testsupport::op().prompts())
        EXPECT_FALSE(p.text.contains("No se pudo actualizar")) << p.text.toStdString();

    const QString precios = "SELECT IDARTICULO, IDLISTA, COSTO, PRECIO3, PRECIO4, UTILIDAD FROM V_MA_PRECIOS "
                            "WHERE TIPOLISTA = 'V' AND IDARTICULO IN ("
                          + DB_Dll::Comillas(planillatest::codigo("1")) + ", "
                          + DB_Dll::Comillas(planillatest::codigo("2")) + ") ORDER BY IDARTICULO, IDLISTA";
    const QStringList oficina = enOficina(precios);
    ASSERT_EQ(oficina.size(), 6);   // items 1 and 2 in three lists each
    EXPECT_EQ(enPuntoDeVenta(precios), oficina);
    const QString item = "SELECT IDARTICULO, PRECIO1, COSTO FROM V_TARMENO WHERE IDARTICULO = "
                       + DB_Dll::Comillas(planillatest::codigo("1"));
    EXPECT_EQ(enPuntoDeVenta(item), enOficina(item));
}

// Linked lists with a point of sale: every row the links and the margin
// pass write reaches it, so that both databases hold the same prices; the
// question said how many rows the links and the pass would change.
TEST_F(VentanaAumento, LinkedListsReachThePointOfSaleWhole)
{
    planillatest::ejecuta("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0");
    ASSERT_NO_FATAL_FAILURE(puntoDeVenta("ENLAZADASPDV"));
    const QString todas = "SELECT * FROM V_MA_PRECIOS ORDER BY IDARTICULO, TIPOLISTA, IDLISTA";
    const QStringList antes = enOficina(todas);
    ASSERT_GT(antes.size(), 40);
    ASSERT_EQ(enPuntoDeVenta(todas), antes);
    // the rows outside the links' destinations, which only the pass changes
    const QString otras = "SELECT IDARTICULO, IDLISTA, COSTO, UTILIDAD, CONIVA, DESDETRIGGER FROM V_MA_PRECIOS "
                          "WHERE TIPOLISTA = 'V' AND IDLISTA NOT IN ('   4', '   5') ORDER BY IDARTICULO, IDLISTA";
    const QStringList otrasAntes = enOficina(otras);
    const filasventa::Foto foto = filasventa::Toma(ModGlobal::gDB());
    ASSERT_TRUE(aplicaDosEnlaces());
    const QStringList despues = enOficina(todas);
    EXPECT_EQ(enPuntoDeVenta(todas), despues);
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);

    // every row the links and the pass wrote agrees with itself
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), foto), QStringList());
    // the question's counts are the rows the run changed: the rows of each
    // destination list, and the margins the pass wrote (the links leave
    // their own rows right: the pass changes rows of the other lists)
    const int destino =
        planillatest::valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   4'").toInt();
    const QStringList otrasDespues = enOficina(otras);
    ASSERT_EQ(otrasDespues.size(), otrasAntes.size());
    int pasada = 0;
    for (qsizetype i = 0; i < otrasDespues.size(); ++i)
        pasada += otrasDespues[i] != otrasAntes[i];
    ASSERT_GT(pasada, 0);
    const QLocale l;
    QString pregunta;
    for (const QString& m : testsupport::op().messages())
        if (m.startsWith("Esta por "))
            pregunta = m;
    EXPECT_EQ(pregunta, "Esta por aplicar estos aumentos a todos los artículos de las listas de destino:\r\n"
                        "Lista 1 a lista 4: 10% (" + l.toString(destino) + " artículos)\r\n"
                        "Lista 4 a lista 5: 5% (" + l.toString(destino) + " artículos)\r\n\r\n"
                        "Después se recalcularán los márgenes de utilidad de todas las listas de venta a partir de "
                        "sus precios y del costo de cada artículo: cambia el margen de " + l.toString(pasada)
                            + " precios.\r\n¿Confirma?");
    // list 5 follows list 4's new prices
    EXPECT_EQ(lista("1", "4", "PRECIO4"), Currency::fromDouble(186.27));
    EXPECT_EQ(lista("1", "5", "PRECIO4"), Currency::fromDouble(195.58));
}

TEST_F(VentanaAumento, AGridWithOnlyItsHeaderSelectsNothing)
{
    VlDbGrid vacia;
    vacia.MsFlexGrid->setRows(1);
    vacia.MsFlexGrid->setCols(2);
    vacia.MsFlexGrid->setTextMatrix(0, 1, "IdArticulo");
    frmAumentoBorradorPrecios v(&vacia, nullptr);
    v.show();
    escribe(v.txtAumento, "10");
    QTest::mouseClick(v.cmdAplicar, Qt::LeftButton);
    EXPECT_EQ(v.lblEstado->text(), "Debe seleccionar los articulos a afectar por el aumento.");
}

// Linked lists with three points of sale: a SQLite one and a PostgreSQL
// one take the run's rows whole (every column of every sale-list row as
// the office holds it); one that does not answer is told once, with the
// rows kept for it, and gets them whole at the next run.
TEST_F(VentanaAumento, LinkedListsReachEveryPointOfSaleAsOneBatchAndTellADeadOneOnce)
{
    PG_SERVER_OR_SKIP(pg);
    planillatest::ejecuta("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0");
    ASSERT_NO_FATAL_FAILURE(puntoDeVenta("LOTEPDV1"));
    const testsupport::BaseCopiada postgres = copiaPostgres("lotepdv2");
    ASSERT_FALSE(postgres.nombre.isEmpty());
    otroPunto("0002", "SUCURSAL 2", postgres);
    const testsupport::BaseCopiada fuera = copiaSqlite("LOTEPDV3");
    otroPunto("0003", "SUCURSAL 3", fuera);
    const QString archivo = ConnString::sqliteFileFor(fuera.nombre);
    ASSERT_TRUE(QFile::rename(archivo, archivo + ".fuera"));
    const QStringList antes = preciosOficina();
    ASSERT_GT(antes.size(), 40);
    ASSERT_EQ(preciosEn(pdv_), antes);
    ASSERT_EQ(preciosEn(postgres), antes);

    ASSERT_TRUE(aplicaDosEnlaces());
    const QStringList despues = preciosOficina();
    ASSERT_NE(despues, antes);
    EXPECT_EQ(preciosEn(pdv_), despues);
    EXPECT_EQ(preciosEn(postgres), despues);

    // the dead point: one message, its rows kept as one piece of work
    const QVariant script = planillatest::valor("SELECT SCRIPT FROM AUX_REPLICACION WHERE DESTINO = '0003'");
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 1);
    long filas = 0;
    for (const ModGruposEmp::ParteLote& p : ModGruposEmp::LeeLote(script.toString()))
        filas += long(p.filas.size());
    const int pasada = planillatest::valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE DESDETRIGGER = 1").toInt();
    EXPECT_GE(filas, pasada);
    EXPECT_EQ(avisos(), QStringList({"No se pudo conectar con el punto de venta SUCURSAL 3 (0003).\r\nLos cambios "
                                     "quedaron grabados en esta base; las " + QLocale().toString(qlonglong(filas))
                                     + " filas de este proceso quedan pendientes para el punto de venta SUCURSAL 3 "
                                       "(0003) y se enviarán en la próxima replicación."}));
    EXPECT_EQ(planillatest::valor("SELECT PEND_PRECIOS FROM V_TA_TPV WHERE CODIGO = '0003'").toInt(), 1);

    // back: the next run delivers the kept rows first, then its own
    ASSERT_TRUE(QFile::rename(archivo + ".fuera", archivo));
    testsupport::op().clear();
    ASSERT_TRUE(aplicaDosEnlaces());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join("\n").toStdString();
    const QStringList luego = preciosOficina();
    EXPECT_EQ(preciosEn(fuera), luego);
    EXPECT_EQ(preciosEn(pdv_), luego);
    EXPECT_EQ(preciosEn(postgres), luego);
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
}

// A point of sale that refuses one row of the run takes none of them: the
// batch is rolled back there, told once, and kept whole; once the point
// takes it, the next run brings it level with the office.
TEST_F(VentanaAumento, AFailingBatchLeavesNothingHalfWrittenAtThePointOfSale)
{
    planillatest::ejecuta("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0");
    ASSERT_NO_FATAL_FAILURE(puntoDeVenta("LOTEROTO"));
    const QStringList antes = preciosOficina();
    ASSERT_EQ(preciosEn(pdv_), antes);
    // the last item's list 5 row is refused there
    const QString ultimo =
        planillatest::valor("SELECT MAX(IDARTICULO) FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND IDLISTA = '   5'")
            .toString();
    ASSERT_NO_FATAL_FAILURE(
        ejecutaEnPuntoDeVenta("CREATE TRIGGER NO_LISTA5 BEFORE UPDATE ON V_MA_PRECIOS WHEN NEW.IDARTICULO = '" + ultimo
                              + "' AND NEW.IDLISTA = '   5' BEGIN SELECT RAISE(ABORT, 'lista cerrada'); END"));

    ASSERT_TRUE(aplicaDosEnlaces());
    EXPECT_NE(preciosOficina(), antes);
    EXPECT_EQ(preciosEn(pdv_), antes);
    const QStringList a = avisos();
    ASSERT_EQ(a.size(), 1) << a.join("\n").toStdString();
    // what the office kept first, the point's own words after it
    EXPECT_TRUE(a[0].startsWith("No se pudieron enviar los cambios al punto de venta SUCURSAL 1 (0001).\r\nLos "
                                "cambios quedaron grabados en esta base;"))
        << a[0].toStdString();
    EXPECT_GT(a[0].indexOf("lista cerrada"), a[0].indexOf("próxima replicación")) << a[0].toStdString();
    EXPECT_TRUE(a[0].contains("quedan pendientes para el punto de venta SUCURSAL 1 (0001)")) << a[0].toStdString();
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001' AND TIPO = 'L'").toInt(),
              1);

    ASSERT_NO_FATAL_FAILURE(ejecutaEnPuntoDeVenta("DROP TRIGGER NO_LISTA5"));
    testsupport::op().clear();
    ASSERT_TRUE(aplicaDosEnlaces());
    EXPECT_TRUE(avisos().isEmpty()) << avisos().join("\n").toStdString();
    EXPECT_EQ(preciosEn(pdv_), preciosOficina());
    EXPECT_EQ(planillatest::valor("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
}

}  // namespace
