// The item window started as `articulos` is, on a demo of its own, driven
// with keys and clicks: an unchanged F2 changes no row of the database
// whether the item came on the command line or by its code, its categories
// and a picture found by its code included; "Crear" writes its purchase row
// only with the save; a refused deletion keeps the item shown.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabBar>
#include <QTabWidget>
#include <QMap>
#include <QMenu>
#include <QStyle>
#include <QStyleOption>
#include <QTest>
#include <QToolButton>

#include "core/modglobal_cfg.h"
#include "controls/toolbar/utilvel.h"
#include "item/validacionarticulo_reglas.h"
#include "controls/grid/vldbgrid.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/redondeomostrado.h"
#include "platform/rutaimagen.h"
#include "platform/vbconv.h"

#include "filasventa.h"
#include "replication/frmconfirmar.h"
#include "ventana_util.h"
#include "teclado_util.h"
#include "crearlista_util.h"
#include "volcado_util.h"
#include "salidasceldas.h"

namespace {

// Whether a combo box or a menu button shows its text whole beside its
// arrow; the failing texts.
QStringList flechasSobreTexto(const QWidget* ventana)
{
    QStringList r;
    for (const QComboBox* c : ventana->findChildren<QComboBox*>()) {
        if (!c->isVisible() || c->currentText().isEmpty())
            continue;
        QStyleOptionComboBox o;
        o.initFrom(c);
        o.editable = c->isEditable();
        const QRect texto = c->style()->subControlRect(QStyle::CC_ComboBox, &o, QStyle::SC_ComboBoxEditField, c);
        if (c->fontMetrics().horizontalAdvance(c->currentText()) > texto.width())
            r << c->objectName() + QStringLiteral(" \"") + c->currentText() + u'"';
    }
    for (const QToolButton* b : ventana->findChildren<QToolButton*>()) {
        if (!b->isVisible() || !b->menu() || b->text().isEmpty() || b->popupMode() != QToolButton::InstantPopup)
            continue;
        const int flecha = b->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, b);
        if (b->fontMetrics().horizontalAdvance(b->text()) + flecha + 4 > b->width())
            r << b->objectName() + QStringLiteral(" \"") + b->text() + u'"';
    }
    return r;
}


using namespace ventanatest;

const QString kBase = QStringLiteral("REPARAVENTANA");

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

// The grid's column with that title, -1 for none.
int columna(const FlexGrid* g, const char* titulo)
{
    for (int c = 0; c < g->Cols(); ++c)
        if (g->TextMatrix(0, c).trimmed() == QLatin1String(titulo))
            return c;
    return -1;
}

std::string diferencias(const QStringList& antes)
{
    return volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString();
}

// The rows two readings of the database differ in, one per row: its table,
// its ID and the columns whose values changed ("V_MA_PRECIOS ID=1: PRECIO4
// UTILIDAD"); a row only in one reading as "+" or "-" and its text.
QStringList columnasCambiadas(const QStringList& antes, const QStringList& despues)
{
    const auto campos = [](const QString& fila) {
        QMap<QString, QString> r;
        for (const QString& par : fila.section(QStringLiteral(": "), 1).split(QStringLiteral(", ")))
            r.insert(par.section(u'=', 0, 0), par.section(u'=', 1));
        return r;
    };
    const auto clave = [&](const QString& fila) {
        return fila.section(QStringLiteral(": "), 0, 0) + QStringLiteral(" ID=") + campos(fila).value(QStringLiteral("ID"));
    };
    QMap<QString, QString> quitadas, nuevas;
    for (const QString& f : volcadotest::Diferencias(antes, despues))
        (f.startsWith(u'-') ? quitadas : nuevas).insert(clave(f.mid(2)), f.mid(2));
    QStringList r;
    for (auto i = quitadas.cbegin(); i != quitadas.cend(); ++i) {
        if (!nuevas.contains(i.key())) {
            r << QStringLiteral("- ") + i.value();
            continue;
        }
        const QMap<QString, QString> a = campos(i.value()), d = campos(nuevas.take(i.key()));
        QStringList cols;
        for (auto c = d.cbegin(); c != d.cend(); ++c)
            if (a.value(c.key()) != c.value())
                cols << c.key();
        r << i.key() + QStringLiteral(": ") + cols.join(u' ');
    }
    for (const QString& f : nuevas)
        r << QStringLiteral("+ ") + f;
    return r;
}

class ReparacionesVentana : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
        testsupport::op().clear();
    }
    void TearDown() override
    {
        if (w_)
            cierraPrograma(*w_);
        limpiaArranque(w_, kBase);
        w_ = nullptr;
    }
    FrmTarmenoSuper* arranca(const QString& extra)
    {
        if (w_) {
            cierraPrograma(*w_);
            delete w_;
            w_ = nullptr;
        }
        const QString linea = "@Server=sqlite;@DbName=" + kBase
                              + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;" + extra;
        Ganchos::lineaComando() = [linea] { return linea; };
        VentanaArticulos::instala();
        Articulos::Main(linea);
        w_ = VentanaArticulos::actual();
        return w_;
    }
    // Item 1 shown, active, on the tab of its sale grid; null when it did
    // not come up so.
    FrmTarmenoSuper* abreVentas()
    {
        FrmTarmenoSuper* w = arranca(QStringLiteral("@IdArticulo=1;"));
        if (!w)
            return nullptr;
        w->show();
        w->activateWindow();
        if (!QTest::qWaitForWindowActive(w))
            return nullptr;
        QTabBar* barra = w->SSTab2->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(1).center());
        QApplication::processEvents();
        return w->MSFlexGrid6->isVisible() ? w : nullptr;
    }
    FrmTarmenoSuper* w_ = nullptr;
};

// The demo's items whose chains differ, opened on the command line or by
// their code and saved with F2: no row of any table changes.
TEST_F(ReparacionesVentana, AnUnchangedSaveChangesNoRow)
{
    const struct Caso {
        const char* codigo;
        bool porLinea;
    } casos[] = {{"FLETE-EJEMPLO", true}, {"FLETE-EJEMPLO", false}, {"COSTO-EJEMPLO", true}, {"COSTO-EJEMPLO", false},
                 {"FICHA-REMERA", true},  {"FICHA-REMERA", false},  {"COMBO-ASADO", true},   {"COMBO-ASADO", false},
                 {"1", true},             {"1", false}};
    for (const Caso& k : casos) {
        const std::string que = std::string(k.codigo) + (k.porLinea ? " @IdArticulo" : " typed");
        SCOPED_TRACE(que);
        FrmTarmenoSuper* w = arranca(k.porLinea ? "@IdArticulo=" + QString::fromLatin1(k.codigo) + ";" : QString());
        ASSERT_TRUE(w);
        if (!k.porLinea)
            tecleaCodigo(*w, QString::fromLatin1(k.codigo));
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        grabaSinAvisos(*w, que);
        EXPECT_EQ(diferencias(antes), "");
    }
}

// Every demo item, its variants included, saved with F2 as it was shown:
// all of them typed one after the other in one start, then each opened on
// the command line (one start each); no row of any table changes.
TEST_F(ReparacionesVentana, EveryDemoItemSavedUnchangedKeepsTheDatabase)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    const QStringList codigos = volcadotest::CodigosArticulos();
    ASSERT_GT(codigos.size(), 20);
    const QStringList antes = volcadotest::Volcado();
    for (const QString& codigo : codigos) {
        tecleaCodigo(*w, codigo);
        if (!w->mModificacion) {
            ADD_FAILURE() << codigo.toStdString() << " not shown when typed";
            continue;
        }
        grabaSinAvisos(*w, codigo.toStdString() + " typed");
    }
    EXPECT_EQ(diferencias(antes), "");

    for (const QString& codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        w = arranca("@IdArticulo=" + codigo + ";");
        ASSERT_TRUE(w);
        if (!w->mModificacion) {
            ADD_FAILURE() << codigo.toStdString() << " not shown";
            continue;
        }
        const QStringList antes1 = volcadotest::Volcado();
        grabaSinAvisos(*w, codigo.toStdString() + " @IdArticulo");
        EXPECT_EQ(diferencias(antes1), "");
    }
}

// A picture in the pictures folder under the item's code, the row naming
// none: the window shows it and puts its path in the path box, and an
// unchanged F2 still writes nothing.
TEST_F(ReparacionesVentana, APictureFoundByTheCodeIsNoChange)
{
    for (bool porLinea : {true, false}) {
        SCOPED_TRACE(porLinea);
        // The picture is there before the program starts.
        FrmTarmenoSuper* w = arranca({});
        ASSERT_TRUE(w);
        const QString carpeta = RutaImagen::ResuelveRutaImagen(ModGlobal::Cfg(QStringLiteral("RutaImagenes")));
        ASSERT_TRUE(carpeta.contains(kBase)) << carpeta.toStdString();
        QDir().mkpath(carpeta);
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::green);
        const QString archivo = carpeta + RutaImagen::NormalizaNombreImagen(QStringLiteral("COMBO-ASADO")) + ".jpg";
        ASSERT_TRUE(i.save(archivo, "JPEG"));
        ASSERT_TRUE(valor("SELECT RutaImagen FROM V_TARMENO WHERE IDARTICULO = " + c25("COMBO-ASADO"))
                        .toString()
                        .isEmpty());
        w = arranca(porLinea ? QStringLiteral("@IdArticulo=COMBO-ASADO;") : QString());
        ASSERT_TRUE(w);
        if (!porLinea)
            tecleaCodigo(*w, QStringLiteral("COMBO-ASADO"));
        ASSERT_TRUE(w->mModificacion);
        EXPECT_EQ(w->Txt(QStringLiteral("RutaImagen"))->text(), archivo);
        const QStringList antes = volcadotest::Volcado();
        grabaSinAvisos(*w, "picture");
        EXPECT_EQ(diferencias(antes), "");
    }
}

// The tab "Listas", "Nueva", another supplier typed over the item's own,
// "Crear": the entry is kept for the save.
void creaListaCompras(FrmTarmenoSuper& w, const QString& cuenta)
{
    QTabBar* barra = w.SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(3).center());
    auto* nueva = w.findChild<QPushButton*>(QStringLiteral("cmdNuevaListaCompras"));
    auto* crear = w.findChild<QPushButton*>(QStringLiteral("cmdAltaNLC"));
    ASSERT_TRUE(nueva && crear);
    ASSERT_TRUE(nueva->isVisible());
    QTest::mouseClick(nueva, Qt::LeftButton);
    ASSERT_TRUE(crear->isVisible());
    QLineEdit* caja = w.Txt(QStringLiteral("NLCCuentaProveedor"));
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, cuenta);
    testsupport::op().clear();
    QTest::mouseClick(crear, Qt::LeftButton);
    ASSERT_EQ(testsupport::op().messages(),
              std::vector<QString>{QStringLiteral("El articulo se agregara a la lista de compras al grabarlo.")});
    testsupport::op().clear();
    EXPECT_FALSE(crear->isVisible());
}

// "Crear" of "Nueva Lista de Compras" writes nothing by itself: Esc leaves
// no purchase row, nor does a save that fails; the save that then commits
// writes it.
TEST_F(ReparacionesVentana, CrearWritesThePurchaseRowOnlyWithTheSave)
{
    FrmTarmenoSuper* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    crearlistatest::SoloConLaGrabacion(
        *w, kBase,
        {[&](const QString& codigo) { tecleaCodigo(*w, codigo); },
         [&](const QString& cuenta) { creaListaCompras(*w, cuenta); }, [&] { return foco(*w); },
         [&](const char* que) { grabaSinAvisos(*w, que); }});
}

// F10 answered Yes on an item whose deletion the database refuses, the
// error answered Ignore: the window still shows the item, with its values,
// and nothing is deleted.
TEST_F(ReparacionesVentana, ARefusedDeletionKeepsTheItemShown)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    const QString q = c25("BORRAR-X");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES (" + q
            + ", 'BORRAR NO', '   1', 12.5)");
    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(
        kBase, "CREATE TRIGGER RECHAZA_BAJA BEFORE DELETE ON V_TARMENO BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    tecleaCodigo(*w, QStringLiteral("BORRAR-X"));
    ASSERT_TRUE(w->mModificacion);
    const QString descripcion = w->Txt(QStringLiteral("descripcion"))->text();
    const QString costo = w->Txt(QStringLiteral("Costo"))->text();
    ASSERT_EQ(descripcion.trimmed(), "BORRAR NO");
    const QStringList antes = volcadotest::Volcado();
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);      // "Confirma la baja de este registro?"
    testsupport::op().pushAnswer(Msg::Ignore);   // the database's refusal
    QTest::keyClick(foco(*w), Qt::Key_F10);
    ASSERT_EQ(testsupport::op().prompts().size(), 2u);
    EXPECT_TRUE(testsupport::op().prompts().back().text.contains(QStringLiteral("rechazado")));
    EXPECT_TRUE(w->mError);
    EXPECT_TRUE(w->mModificacion);
    EXPECT_FALSE(w->mBaja);
    EXPECT_EQ(w->txtFields[0]->text().trimmed(), "BORRAR-X");
    EXPECT_EQ(w->Txt(QStringLiteral("descripcion"))->text(), descripcion);
    EXPECT_EQ(w->Txt(QStringLiteral("Costo"))->text(), costo);
    // Only the error log has a new row.
    QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    cambios.removeIf([](const QString& f) { return f.startsWith(QStringLiteral("+ AUX_ERR: ")); });
    EXPECT_EQ(cambios.join('\n').toStdString(), "");
    // With the refusal gone the same window deletes it.
    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(kBase, "DROP TRIGGER RECHAZA_BAJA"));
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::keyClick(foco(*w), Qt::Key_F10);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + q).toInt(), 0);
}

// Item 10's list price typed as a keyboard types it: "1.234" reads two
// ways and is refused at Enter and at F2 with nothing stored; "1.234,5"
// (its grouping) and the keypad's "12.5" are each stored as the amount
// they are; "1,234" (more decimals than the box keeps) and a discount
// beyond 100 are refused in words, never cut or stored.
TEST_F(ReparacionesVentana, ATypedAmountReadsOneWay)
{
    FrmTarmenoSuper* w = arranca(QStringLiteral("@IdArticulo=10;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + c25("10");
    QLineEdit* lista = w->Txt(QStringLiteral("PRECIO1"));
    ASSERT_TRUE(lista);
    ASSERT_TRUE(lista->isEnabled());
    const QStringList antes = volcadotest::Volcado();
    auto& op = testsupport::op();

    op.clear();
    reemplaza(lista, QStringLiteral("1.234"));
    EXPECT_EQ(op.messages(),
              std::vector<QString>{"El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234."});
    EXPECT_EQ(lista->text(), QStringLiteral("1.234"));
    EXPECT_EQ(w->focusWidget(), lista);
    op.clear();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_EQ(op.messages(),
              std::vector<QString>{"El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234."});
    EXPECT_TRUE(w->mError);
    EXPECT_EQ(diferencias(antes), "");

    const struct Caso {
        const char* texto;
        bool teclado;
        double guardado;
    } casos[] = {{"1.234,5", false, 1234.5}, {"12.5", true, 12.5}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.texto);
        FrmTarmenoSuper* v = arranca(QStringLiteral("@IdArticulo=10;"));
        ASSERT_TRUE(v);
        op.clear();
        reemplaza(v->Txt(QStringLiteral("PRECIO1")), QString::fromLatin1(k.texto), k.teclado);
        EXPECT_TRUE(op.messages().empty()) << (op.messages().empty() ? "" : op.messages()[0].toStdString());
        grabaSinAvisos(*v, k.texto);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO1" + donde).toDouble(), k.guardado);
    }

    // more decimals than the box keeps, a discount beyond 100: refused in
    // words at Enter and at F2
    const struct Rechazo {
        const char* campo;
        const char* texto;
        const char* mensaje;
    } rechazos[] = {
        {"PRECIO1", "1,234", "El valor 1,234 tiene mas decimales de los que se guardan en precio1 (2): escriba 1,23."},
        {"DTO1", "150", "El descuento Dto1 debe estar entre 0 y 100."},
    };
    for (const Rechazo& k : rechazos) {
        SCOPED_TRACE(k.texto);
        FrmTarmenoSuper* v = arranca(QStringLiteral("@IdArticulo=10;"));
        ASSERT_TRUE(v);
        QLineEdit* caja = v->Txt(QString::fromLatin1(k.campo));
        ASSERT_TRUE(caja);
        const QStringList antes2 = volcadotest::Volcado();
        op.clear();
        reemplaza(caja, QString::fromLatin1(k.texto), true);
        EXPECT_EQ(op.messages(), std::vector<QString>{QString::fromUtf8(k.mensaje)});
        // F2 refuses the save with a message (the refused amount's, or the
        // cost it would give), nothing stored
        op.clear();
        QTest::keyClick(foco(*v), Qt::Key_F2);
        EXPECT_EQ(op.messages().size(), 1u);
        EXPECT_TRUE(v->mError);
        EXPECT_EQ(diferencias(antes2), "");
    }
}

// The sale-price grid's cells read a typed amount as the boxes do: a text
// that reads two ways or is no number is refused at Enter with the same
// message, the cell's box keeps it and the keyboard, and nothing reaches
// the database, F2 included; an amount with its grouping or the keypad's
// point is stored as read.
TEST_F(ReparacionesVentana, TheSaleGridReadsATypedAmountOneWay)
{
    const QString lista = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDLISTA) = '1' AND IDARTICULO = " + c25("1");
    // The grid of item 1 in sight, a click on the first row (LISTA
    // GENERAL), Right to the column, and the text typed from there, key by
    // key to the control that has the keyboard, closed by Enter.
    const auto abre = [this] { return abreVentas(); };
    const auto tecleaCelda = [](FrmTarmenoSuper& w, const QString& titulo, const QString& texto, bool teclado,
                                bool enter = true) {
        FlexGrid* g = w.MSFlexGrid6;
        int col = -1;
        for (int c = 0; c < g->Cols(); ++c)
            if (g->TextMatrix(0, c).trimmed() == titulo)
                col = c;
        ASSERT_GE(col, 0) << titulo.toStdString();
        ASSERT_EQ(g->TextMatrix(1, 0).trimmed(), QStringLiteral("LISTA GENERAL"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        QApplication::processEvents();
        for (int c = 1; c < col; ++c)
            QTest::keyClick(foco(w), Qt::Key_Right);
        ASSERT_EQ(g->Col(), col);
        for (const QChar c : texto)
            teclea(foco(w), QString(c), teclado);
        if (enter)
            QTest::keyClick(foco(w), teclado ? Qt::Key_Enter : Qt::Key_Return,
                            teclado ? Qt::KeypadModifier : Qt::NoModifier);
    };
    auto& op = testsupport::op();

    const struct Rechazo {
        const char* titulo;
        const char* texto;
        bool teclado;
        const char* mensaje;
    } rechazos[] = {
        {"Minorista", "1.234", false, "El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234."},
        {"Minorista", "1.234", true, "El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234."},
        {"MK REAL", "2.500", true, "El valor 2.500 puede leerse de dos maneras: escriba 2500 o 2,500."},
        {"MKTEORICO", "abc", false, "Debe ingresar un valor numérico."},
        {"Oferta", "-5", true, "El precio Oferta quedaria en -5,00; no se grabo el cambio."},
        {"Precio9", "1,2,3", false, "Debe ingresar un valor numérico."},
    };
    for (const Rechazo& k : rechazos) {
        SCOPED_TRACE(std::string(k.titulo) + " " + k.texto + (k.teclado ? " keypad" : ""));
        FrmTarmenoSuper* w = abre();
        ASSERT_TRUE(w);
        const QStringList antes = volcadotest::Volcado();
        op.clear();
        tecleaCelda(*w, QString::fromLatin1(k.titulo), QString::fromLatin1(k.texto), k.teclado);
        EXPECT_EQ(op.messages(), std::vector<QString>{QString::fromUtf8(k.mensaje)});
        EXPECT_FALSE(w->txtEditV->isHidden());
        EXPECT_EQ(w->txtEditV->text(), QString::fromLatin1(k.texto));
        EXPECT_EQ(QApplication::focusWidget(), w->txtEditV);
        // F2 gives the refused value up (told already) and stores nothing:
        // the box closes, the item stays shown
        op.clear();
        QTest::keyClick(foco(*w), Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_TRUE(op.messages().empty());
        EXPECT_TRUE(w->mError);
        EXPECT_TRUE(w->txtEditV->isHidden());
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(diferencias(antes), "");
    }

    // accepted (closed by Enter, or left open for F2): the list's row
    // changes in the typed column and in what the grid works out from it
    // (price and real mark-up go together), nothing else
    const struct Caso {
        const char* titulo;
        const char* texto;
        bool teclado;
        bool enter;
        const char* columna;
        double guardado;
        const char* cambios;
    } casos[] = {
        {"Minorista", "1.234,5", false, true, "PRECIO4", 1234.5, "V_MA_PRECIOS ID=1: PRECIO4 UTILIDAD"},
        {"Minorista", "987", true, true, "PRECIO4", 987, "V_MA_PRECIOS ID=1: PRECIO4 UTILIDAD"},
        {"Minorista", "2.345,75", false, false, "PRECIO4", 2345.75, "V_MA_PRECIOS ID=1: PRECIO4 UTILIDAD"},
        {"MK REAL", "12.5", true, true, "UTILIDAD", 12.5, "V_MA_PRECIOS ID=1: PRECIO4 UTILIDAD"},
        {"MK REAL", "1.020,5", false, false, "UTILIDAD", 1020.5, "V_MA_PRECIOS ID=1: PRECIO4 UTILIDAD"},
        {"MKTEORICO", "1.5", true, true, "MKTEORICO", 1.5, "V_MA_PRECIOS ID=1: MKTEORICO"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.titulo) + " " + k.texto + (k.teclado ? " keypad" : "") + (k.enter ? "" : " F2"));
        FrmTarmenoSuper* w = abre();
        ASSERT_TRUE(w);
        const QStringList antes = volcadotest::Volcado();
        op.clear();
        tecleaCelda(*w, QString::fromLatin1(k.titulo), QString::fromLatin1(k.texto), k.teclado, k.enter);
        EXPECT_TRUE(op.messages().empty()) << (op.messages().empty() ? "" : op.messages()[0].toStdString());
        EXPECT_EQ(w->txtEditV->isHidden(), k.enter);
        grabaSinAvisos(*w, k.texto);
        EXPECT_DOUBLE_EQ(valor("SELECT " + QString::fromLatin1(k.columna) + lista).toDouble(), k.guardado);
        EXPECT_EQ(columnasCambiadas(antes, volcadotest::Volcado()), QStringList{QString::fromLatin1(k.cambios)});
        // the mark-up stored is the one of the price stored
        if (QString::fromLatin1(k.cambios).contains(QStringLiteral("UTILIDAD"))) {
            const double costo = valor("SELECT COSTO" + lista).toDouble();
            const double precio = valor("SELECT PRECIO4" + lista).toDouble();
            const double utilidad = valor("SELECT UTILIDAD" + lista).toDouble();
            EXPECT_NEAR(costo * (1 + utilidad / 100), precio, 0.01 * precio) << costo << " " << utilidad << " " << precio;
        }
    }
}

// Esc in a box opened over a grid's cell ends that cell's edit only: the
// box goes, the cell keeps what it held, the item stays shown and the
// window open; Esc with no box open is the window's own (CANCELAR: the
// item is left, nothing stored).
TEST_F(ReparacionesVentana, EscInAnOpenCellBoxEndsOnlyThatEdit)
{
    const struct Caso {
        const char* codigo;
        int pestana, subPestana;   // SSTab1's tab, and SSTab2's on the first
        const char* grilla;
        const char* caja;
        int col;
        bool teclado;
    } casos[] = {
        {"1", 0, 1, "MSFlexGrid6", "txtEditV", 3, false},          // the sale price
        {"1", 0, 1, "MSFlexGrid6", "txtEditV", 2, true},           // the real mark-up, keypad
        {"COMBO-ASADO", 4, -1, "MSFlexGrid2", "TxtEdit2", 3, false},  // a supply's quantity
        {"COMBO-ASADO", 4, -1, "MSFlexGrid4", "txtEdit3", 2, true},   // a task's minutes, written as typed
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.grilla) + " col " + std::to_string(k.col) + (k.teclado ? " keypad" : ""));
        FrmTarmenoSuper* w = arranca("@IdArticulo=" + QString::fromLatin1(k.codigo) + ";");
        ASSERT_TRUE(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        ASSERT_TRUE(w->mModificacion);
        const auto pulsaPestana = [](QTabWidget* t, int i) {
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(i).center());
            QApplication::processEvents();
        };
        pulsaPestana(w->SSTab1, k.pestana);
        if (k.subPestana >= 0)
            pulsaPestana(w->SSTab2, k.subPestana);
        auto* g = w->findChild<FlexGrid*>(QString::fromLatin1(k.grilla));
        auto* caja = w->findChild<QLineEdit*>(QString::fromLatin1(k.caja));
        ASSERT_TRUE(g && caja);
        ASSERT_TRUE(g->isVisible());
        const QStringList antes = volcadotest::Volcado();
        const QString celda = g->TextMatrix(1, k.col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, k.col)).center());
        QApplication::processEvents();
        testsupport::op().clear();
        teclea(foco(*w), QStringLiteral("7"), k.teclado);
        ASSERT_FALSE(caja->isHidden());
        ASSERT_EQ(QApplication::focusWidget(), caja);
        teclea(caja, QStringLiteral("5"), k.teclado);
        EXPECT_EQ(caja->text(), QStringLiteral("75"));

        QTest::keyClick(caja, Qt::Key_Escape);
        EXPECT_TRUE(caja->isHidden());
        EXPECT_EQ(g->TextMatrix(1, k.col), celda);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->mModificacion) << "the item was left";
        EXPECT_FALSE(w->mCancelarProceso);
        EXPECT_TRUE(testsupport::op().prompts().empty());
        EXPECT_EQ(diferencias(antes), "");

        // no box open: the window's own Esc
        QTest::keyClick(foco(*w), Qt::Key_Escape);
        EXPECT_TRUE(w->mCancelarProceso);
        EXPECT_FALSE(w->mModificacion);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(diferencias(antes), "");
    }
}

// Draft mode: a discount date of the item emptied is refused at Enter and
// at F2, with the reason; no draft and no row is written.
TEST_F(ReparacionesVentana, ADiscountDateEmptiedInDraftModeIsRefused)
{
    // a discount running from a month ago to a month ahead
    const QDate hoy = QDate::currentDate();
    const auto iso = [](const QDate& d) { return DB_Dll::Comillas(d.toString(u"yyyy-MM-ddT00:00:00")); };
    ASSERT_TRUE(arranca({}));
    ejecuta("UPDATE V_TARMENO SET DTO4 = 5, FHDTODESDE = " + iso(hoy.addDays(-30)) + ", FHDTOHASTA = "
            + iso(hoy.addDays(30)) + " WHERE IDARTICULO = " + c25("10"));
    cfg("PreciosArticulosPorBorrador", "SI");
    FrmTarmenoSuper* w = arranca(QStringLiteral("@IdArticulo=10;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->pBorrador);
    ASSERT_TRUE(w->mModificacion);
    const QStringList antes = volcadotest::Volcado();
    for (const char* campo : {"FhDtoDesde", "FhDtoHasta"}) {
        SCOPED_TRACE(campo);
        QLineEdit* fecha = w->Txt(QString::fromLatin1(campo));
        ASSERT_TRUE(fecha);
        const QString mostrada = fecha->text();
        ASSERT_FALSE(mostrada.trimmed().isEmpty());
        testsupport::op().clear();
        reemplaza(fecha, QString());
        EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{ReglasValidacion::kFechaVaciaEnBorrador});
        testsupport::op().clear();
        QTest::keyClick(foco(*w), Qt::Key_F2);
        EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{ReglasValidacion::kFechaVaciaEnBorrador});
        EXPECT_EQ(diferencias(antes), "");
        reemplaza(fecha, mostrada);
    }
    // a date typed is carried by the draft, the item keeps its own
    testsupport::op().clear();
    reemplaza(w->Txt(QStringLiteral("FhDtoHasta")), hoy.addDays(60).toString(u"dd/MM/yyyy"));
    grabaSinAvisos(*w, "date typed");
    EXPECT_EQ(valor("SELECT FHDTOHASTA FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B' AND IDARTICULO = " + c25("10"))
                  .toDateTime()
                  .date(),
              hoy.addDays(60));
    EXPECT_EQ(valor("SELECT FHDTOHASTA FROM V_TARMENO WHERE IDARTICULO = " + c25("10")).toDateTime().date(),
              hoy.addDays(30));
}

// The combo keeps its two categories through F2, opened on the command
// line or by its code.
TEST_F(ReparacionesVentana, CategoriesSurviveAnUnchangedSave)
{
    for (bool porLinea : {true, false}) {
        FrmTarmenoSuper* w = arranca(porLinea ? QStringLiteral("@IdArticulo=COMBO-ASADO;") : QString());
        ASSERT_TRUE(w);
        if (!porLinea)
            tecleaCodigo(*w, QStringLiteral("COMBO-ASADO"));
        ASSERT_TRUE(w->mModificacion);
        testsupport::op().clear();
        QTest::keyClick(foco(*w), Qt::Key_F2);
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_ARTCATREL WHERE IDARTICULO = " + c25("COMBO-ASADO")).toInt(), 2)
            << porLinea;
    }
}

// Esc and an unchanged F2 clear the item and leave the window as start-up
// does: "Aumento Global" disabled while no item is shown, and the
// sale-price grid, where it shows, keeps its column titles.  No row changes.
TEST_F(ReparacionesVentana, ClearingLeavesNoItemsButtonsAndKeepsTheGridsTitles)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    EXPECT_FALSE(w->CmdAumentoGlobal->isEnabled());
    const auto titulos = [w] {
        QStringList t;
        for (int c = 0; c < w->MSFlexGrid6->Cols(); ++c)
            if (w->MSFlexGrid6->ColWidth(c) > 0)
                t << w->MSFlexGrid6->modelo().data(w->MSFlexGrid6->model()->index(0, c), Qt::DisplayRole).toString();
        return t;
    };
    for (Qt::Key tecla : {Qt::Key_Escape, Qt::Key_F2}) {
        SCOPED_TRACE(tecla);
        tecleaCodigo(*w, QStringLiteral("1"));
        ASSERT_TRUE(w->mModificacion);
        EXPECT_TRUE(w->CmdAumentoGlobal->isEnabled());
        ASSERT_TRUE(w->MSFlexGrid6->isVisible());
        const QStringList conArticulo = titulos();
        ASSERT_FALSE(conArticulo.isEmpty());
        ASSERT_FALSE(conArticulo.contains(QString())) << conArticulo.join('|').toStdString();
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        QTest::keyClick(foco(*w), tecla);
        EXPECT_TRUE(testsupport::op().prompts().empty());
        EXPECT_FALSE(w->mModificacion);
        EXPECT_FALSE(w->CmdAumentoGlobal->isEnabled());
        if (w->MSFlexGrid6->isVisible())
            EXPECT_EQ(titulos(), conArticulo);
        EXPECT_EQ(diferencias(antes), "");
    }
}

// The sale-price grid shows its amounts in one form, with the window's two
// decimals and the regional grouping, while each cell keeps the amount as
// stored (169,3375 shows 169,34) or as the recalculation gave it: an
// unchanged F2 of every demo item writes no row.
TEST_F(ReparacionesVentana, TheSaleGridShowsAmountsWithTwoDecimalsAndSavesOnlyWhatIsTyped)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    int cortos = 0;
    for (const QString& codigo : volcadotest::CodigosArticulos()) {
        SCOPED_TRACE(codigo.toStdString());
        tecleaCodigo(*w, codigo);
        if (!w->mModificacion || !w->MSFlexGrid6->isVisible())
            continue;
        FlexGrid* g = w->MSFlexGrid6;
        for (int f = 1; f < g->Rows(); ++f) {
            if (g->TextMatrix(f, 0).trimmed().isEmpty())
                continue;
            for (int c = 1; c < g->Cols(); ++c) {
                const QString titulo = g->TextMatrix(0, c).trimmed().toUpper();
                const bool importe = c <= 6;   // the two mark-ups and the four classes
                const QString texto = g->TextMatrix(f, c);
                const QString visto = g->model()->data(g->model()->index(f, c), Qt::DisplayRole).toString();
                bool ok = false;
                const Currency valor = Vb::typedAmount(texto, &ok);
                if (!importe || !ok) {
                    if (titulo == QStringLiteral("CONIVA") || titulo == QStringLiteral("ID"))
                        EXPECT_EQ(visto, texto) << titulo.toStdString();
                    continue;
                }
                const qsizetype coma = visto.indexOf(u',');
                EXPECT_TRUE(coma >= 0 && visto.size() - coma - 1 == 2) << titulo.toStdString() << " " << visto.toStdString();
                EXPECT_EQ(Vb::typedAmount(visto), Redondeo::Mostrado(valor, 2)) << visto.toStdString();
                if (!texto.contains(u',') || texto.size() - texto.indexOf(u',') - 1 < 2)
                    ++cortos;
                if (valor.toDouble() >= 1000 || valor.toDouble() <= -1000)
                    EXPECT_TRUE(visto.contains(u'.')) << visto.toStdString();
            }
        }
        const QStringList antes = volcadotest::Volcado();
        grabaSinAvisos(*w, codigo.toStdString());
        EXPECT_EQ(diferencias(antes), "");
    }
    // The demo has amounts written with fewer decimals ("174,8", "2449").
    EXPECT_GT(cortos, 0);
}

// The tab "Planilla" lies over the whole lower half: no scroll bar of the
// sale-price grid shows under the list's "Orden:", and "Orden" and the
// field list ("Todos") show their captions beside their arrows.
TEST_F(ReparacionesVentana, ThePlanillaTabCoversTheSaleGridAndShowsItsCaptions)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    tecleaCodigo(*w, QStringLiteral("1"));
    ASSERT_TRUE(w->MSFlexGrid6->isVisible());
    QTest::keyClick(foco(*w), Qt::Key_Escape);
    QTabBar* barra = w->SSTab1->tabBar();
    int planilla = -1;
    for (int i = 0; i < w->SSTab1->count(); ++i)
        if (w->SSTab1->tabText(i).remove(u'&') == QStringLiteral("Planilla"))
            planilla = i;
    ASSERT_GE(planilla, 0);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(planilla).center());
    QApplication::processEvents();
    ASSERT_TRUE(w->VlDbGrid1->isVisible());
    const QRect lista(w->VlDbGrid1->mapTo(w, QPoint(0, 0)), w->VlDbGrid1->size());
    for (QScrollBar* b : w->MSFlexGrid6->findChildren<QScrollBar*>()) {
        if (!b->isVisible())
            continue;
        const QRect r(b->mapTo(w, QPoint(0, 0)), b->size());
        EXPECT_TRUE(lista.contains(r)) << "a scroll bar of the sale grid shows at " << r.y();
    }
    // What the window shows there is the list alone.
    const QImage ventana = w->grab().toImage();
    const QImage sola = w->VlDbGrid1->grab().toImage();
    const QRect barraVentas(w->MSFlexGrid6->mapTo(w, QPoint(0, w->MSFlexGrid6->height() - 12)),
                            QSize(w->MSFlexGrid6->width(), 12));
    int distintos = 0;
    for (int y = barraVentas.top(); y <= barraVentas.bottom(); ++y)
        for (int x = barraVentas.left(); x <= barraVentas.right(); ++x) {
            const QPoint enLista = QPoint(x, y) - lista.topLeft();
            if (sola.rect().contains(enLista) && ventana.rect().contains(x, y)
                && ventana.pixel(x, y) != sola.pixel(enLista))
                ++distintos;
        }
    EXPECT_EQ(distintos, 0);
    const QStringList tapados = flechasSobreTexto(w->VlDbGrid1);
    EXPECT_TRUE(tapados.isEmpty()) << tapados.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(w->grab().save(testsupport::capturaPath(QStringLiteral("articulos_planilla.png"))));
}

}  // namespace

// A discount date typed as digits, day first, key by key as the keyboard
// sends them (main keyboard and keypad), into an empty box and over a date
// the box holds: the box shows it day first, Enter takes it without a
// word and F2 stores that day.
TEST_F(ReparacionesVentana, ADiscountDateTypedAsDigitsIsReadDayFirst)
{
    ASSERT_TRUE(arranca({}));
    ejecuta("UPDATE V_TARMENO SET DTO4 = 5 WHERE IDARTICULO = " + c25("10"));
    const struct Caso {
        const char* antes;   // what the box holds, "" for none
        bool teclado;
    } casos[] = {{"", false}, {"", true}, {"2026-03-15T00:00:00", false}, {"2026-03-15T00:00:00", true}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.antes) + (k.teclado ? " keypad" : ""));
        ejecuta("UPDATE V_TARMENO SET FHDTODESDE = "
                + (*k.antes ? DB_Dll::Comillas(QString::fromLatin1(k.antes)) : QStringLiteral("NULL"))
                + ", FHDTOHASTA = NULL WHERE IDARTICULO = " + c25("10"));
        FrmTarmenoSuper* w = arranca(QStringLiteral("@IdArticulo=10;"));
        ASSERT_TRUE(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QLineEdit* fecha = w->Txt(QStringLiteral("FhDtoDesde"));
        ASSERT_TRUE(fecha);
        // the tabs that hold the box clicked, outermost first
        QList<QPair<QTabWidget*, QWidget*>> pestanas;
        for (QWidget* p = fecha; p && p != w; p = p->parentWidget())
            if (auto* t = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (t->indexOf(p) >= 0)
                    pestanas.prepend({t, p});
        for (const auto& [t, pagina] : pestanas) {
            QTest::mouseClick(t->tabBar(), Qt::LeftButton, {}, t->tabBar()->tabRect(t->indexOf(pagina)).center());
            QApplication::processEvents();
        }
        ASSERT_TRUE(fecha->isVisible());
        QTest::mouseClick(fecha, Qt::LeftButton, {}, fecha->rect().center());
        QApplication::processEvents();
        ASSERT_EQ(QApplication::focusWidget(), fecha);
        fecha->selectAll();   // as the box is entered by Tab
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        for (const QChar c : QStringLiteral("01122026")) {
            teclea(foco(*w), QString(c), k.teclado);
            QApplication::processEvents();
        }
        QTest::keyClick(foco(*w), k.teclado ? Qt::Key_Enter : Qt::Key_Return,
                        k.teclado ? Qt::KeypadModifier : Qt::NoModifier);
        QApplication::processEvents();
        EXPECT_EQ(fecha->text().trimmed(), QStringLiteral("01/12/2026"));
        EXPECT_TRUE(testsupport::op().messages().empty())
            << (testsupport::op().messages().empty() ? "" : testsupport::op().messages()[0].toStdString());
        grabaSinAvisos(*w, "date typed");
        EXPECT_EQ(valor("SELECT FHDTODESDE FROM V_TARMENO WHERE IDARTICULO = " + c25("10")).toDateTime().date(),
                  QDate(2026, 12, 1));
        // the date, and what the dated discount derives (the text search's
        // own index follows every change of the item's row)
        QStringList cambios;
        for (const QString& c : columnasCambiadas(antes, volcadotest::Volcado()))
            if (!c.contains(QStringLiteral("VL_TRIGRAMAS")) && !c.endsWith(QStringLiteral(": UTILIDAD")))
                cambios << c;
        EXPECT_EQ(cambios, QStringList{QStringLiteral("V_TARMENO ID=10: FhDtoDesde")});
    }
}

namespace {

// Every sale row of an item: "list: cost mark-up price4", by list code.
QStringList filasVenta(const QString& codigo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        QStringLiteral("SELECT IDLISTA, COSTO, UTILIDAD, PRECIO4 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                       "IDARTICULO = ")
            + c25(codigo) + QStringLiteral(" ORDER BY IDLISTA"),
        rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << QStringLiteral("%1: %2 %3 %4")
                 .arg(rs.value(QStringLiteral("IDLISTA")).toString().trimmed())
                 .arg(rs.value(QStringLiteral("COSTO")).toDouble())
                 .arg(rs.value(QStringLiteral("UTILIDAD")).toDouble())
                 .arg(rs.value(QStringLiteral("PRECIO4")).toDouble());
    return r;
}

}  // namespace

// Item 4, "Lista" 150 (cost 137 before), F2: every sale row of the item
// carries the new cost with its own price and the mark-up that price
// gives, SUCURSAL NORTE (prices with VAT, in the group of SUCURSAL CENTRO)
// too; ungrouped, the grid shows for it the mark-up stored, and an F2
// then writes nothing.
TEST_F(ReparacionesVentana, ANewCostReachesEverySaleRowWithTheMarkUpItsPriceGives)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    tecleaCodigo(*w, QStringLiteral("4"));
    ASSERT_TRUE(w->mModificacion);
    ASSERT_EQ(filasVenta("4"), QStringList({"1: 137 40 212.35", "4: 137 60 219.2", "5: 137 50 248.66"}));
    const QStringList antes = volcadotest::Volcado();
    QLineEdit* lista = w->Txt(QStringLiteral("PRECIO1"));
    ASSERT_TRUE(lista);
    QTest::mouseClick(lista, Qt::LeftButton);
    lista->selectAll();
    QTest::keyClicks(lista, QStringLiteral("150"));
    QTest::keyClick(lista, Qt::Key_Return);
    // (item 4 goes into the demo's combos: the cost-change confirmation
    // is shown, as a save by hand shows it; nothing else is asked)
    testsupport::op().clear();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_FALSE(w->mError);
    for (const auto& p : testsupport::op().prompts())
        if (p.text != QLatin1String("FrmConfirmar"))
            ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    testsupport::op().clear();
    // 212,35 / 150 = 1,4157; 219,2 / 150 = 1,4613; 248,66 / 1,21 / 150 = 1,37
    EXPECT_EQ(filasVenta("4"), QStringList({"1: 150 41.57 212.35", "4: 150 46.13 219.2", "5: 150 37 248.66"}));
    QStringList fuera;
    for (const QString& l : columnasCambiadas(antes, volcadotest::Volcado()))
        if (!l.startsWith(QStringLiteral("V_TARMENO")) && !l.contains(QStringLiteral("HISTORICOS")))
            fuera << l;
    EXPECT_EQ(fuera.size(), 3) << fuera.join('\n').toStdString();
    for (const QString& l : fuera)
        EXPECT_TRUE(l.startsWith(QStringLiteral("V_MA_PRECIOS ID=")) && l.section(QStringLiteral(": "), 1) == QStringLiteral("COSTO UTILIDAD"))
            << l.toStdString();

    // Shown again and ungrouped: SUCURSAL NORTE's "MK REAL" is the stored
    // mark-up, and F2 writes nothing.
    tecleaCodigo(*w, QStringLiteral("4"));
    FlexGrid& g = *w->MSFlexGrid6;
    int grupo = -1;
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, 0).trimmed() == QStringLiteral("SUCURSALES"))
            grupo = f;
    ASSERT_GT(grupo, 0);
    const QRect celda = g.visualRect(g.model()->index(grupo, 0));
    QTest::mouseClick(g.viewport(), Qt::LeftButton, {}, celda.center());
    ASSERT_TRUE(w->cmdDesagrupar->isVisible());
    QTest::mouseClick(w->cmdDesagrupar, Qt::LeftButton);
    int norte = -1, mk = -1;
    for (int f = 1; f < g.Rows(); ++f)
        if (g.TextMatrix(f, 0).trimmed() == QStringLiteral("SUCURSAL NORTE"))
            norte = f;
    for (int c = 1; c < g.Cols(); ++c)
        if (g.TextMatrix(0, c).trimmed() == QStringLiteral("MK REAL"))
            mk = c;
    ASSERT_GT(norte, 0);
    ASSERT_GT(mk, 0);
    EXPECT_EQ(Vb::typedAmount(g.TextMatrix(norte, mk)), Currency(37));
    const QStringList antes2 = volcadotest::Volcado();
    grabaSinAvisos(*w, "unchanged");
    EXPECT_EQ(diferencias(antes2), "");
}

// Item 1, "Lista" 200, F2, the cost-change window answered "Aceptar":
// the quoted item 5 takes its new cost, and so do its sale rows, each with
// the mark-up its kept price gives.  The window opens over the item
// window.
TEST_F(ReparacionesVentana, TheQuotedItemsSaleRowsTakeItsNewCost)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    w->show();
    QApplication::setActiveWindow(w);
    tecleaCodigo(*w, QStringLiteral("1"));
    ASSERT_TRUE(w->mModificacion);
    const QString costo5 = QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = ") + c25("5");
    const double antes5 = valor(costo5).toDouble();
    const filasventa::Foto antes = filasventa::Toma(ModGlobal::gDB());
    QLineEdit* lista = w->Txt(QStringLiteral("PRECIO1"));
    ASSERT_TRUE(lista);
    QTest::mouseClick(lista, Qt::LeftButton);
    lista->selectAll();
    QTest::keyClicks(lista, QStringLiteral("200"));
    QTest::keyClick(lista, Qt::Key_Return);
    testsupport::op().clear();
    bool visto = false, encima = false;
    testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
        if (p.text == QLatin1String("FrmConfirmar"))
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<FrmConfirmar*>(v); d && !d->Insumos) {
                    visto = true;
                    encima = w->frameGeometry().contains(d->geometry().center());
                    QTest::mouseClick(d->cmdAutorizar, Qt::LeftButton);
                }
        return QVariant(1);
    });
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_FALSE(w->mError);
    ASSERT_TRUE(visto);
    EXPECT_TRUE(encima);
    const double nuevo5 = valor(costo5).toDouble();
    ASSERT_NE(nuevo5, antes5);
    for (const QString& f : filasVenta("5"))
        EXPECT_DOUBLE_EQ(f.section(u' ', 1, 1).toDouble(), nuevo5) << f.toStdString();
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), antes).join(u'\n').toStdString(), "");
}

// Item 3, "Lista" 200, F2, the composites' window answered "Aceptar": the
// composites built on it (COMBO-ASADO, and COMBO-FAMILIAR built on that)
// take their new cost from their supplies, and so do their sale rows, each
// with the mark-up its kept price gives.
TEST_F(ReparacionesVentana, TheCompositesSaleRowsTakeTheirNewCost)
{
    FrmTarmenoSuper* w = arranca({});
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    w->show();
    QApplication::setActiveWindow(w);
    tecleaCodigo(*w, QStringLiteral("3"));
    ASSERT_TRUE(w->mModificacion);
    const QString costo = QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = ") + c25("COMBO-FAMILIAR");
    const double antes = valor(costo).toDouble();
    ASSERT_FALSE(filasVenta("COMBO-FAMILIAR").isEmpty());
    const filasventa::Foto foto = filasventa::Toma(ModGlobal::gDB());
    QLineEdit* lista = w->Txt(QStringLiteral("PRECIO1"));
    ASSERT_TRUE(lista);
    QTest::mouseClick(lista, Qt::LeftButton);
    lista->selectAll();
    QTest::keyClicks(lista, QStringLiteral("200"));
    QTest::keyClick(lista, Qt::Key_Return);
    testsupport::op().clear();
    bool visto = false;
    testsupport::op().push([&](const OperatorPrompt& p, ModalRequest*) {
        if (p.text == QLatin1String("FrmConfirmar"))
            for (QWidget* v : QApplication::topLevelWidgets())
                if (auto* d = dynamic_cast<FrmConfirmar*>(v); d && d->Insumos) {
                    visto = true;
                    QTest::mouseClick(d->cmdAutorizar, Qt::LeftButton);
                }
        return QVariant(1);
    });
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_FALSE(w->mError);
    ASSERT_TRUE(visto);
    const double nuevo = valor(costo).toDouble();
    ASSERT_NE(nuevo, antes);
    for (const QString& f : filasVenta("COMBO-FAMILIAR"))
        EXPECT_DOUBLE_EQ(f.section(u' ', 1, 1).toDouble(), nuevo) << f.toStdString();
    EXPECT_EQ(filasventa::Incoherentes(ModGlobal::gDB(), foto).join(u'\n').toStdString(), "");
}

// A sale price typed into the grid's box and left without Enter (Tab, a
// click on another cell, on another box, on another tab) is entered as
// Enter enters it: F2 stores the price with the mark-up that goes with it.
// A refused value keeps its box, text and keyboard whichever way it is
// left, and nothing is stored.
TEST_F(ReparacionesVentana, ASalePriceLeftWithoutEnterMovesItsMarkUp)
{
    const QString lista = " FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND LTRIM(IDLISTA) = '1' AND IDARTICULO = " + c25("1");
    enum class Salida { Enter, Tab, OtraCelda, OtraCaja, OtraPestana };
    const auto abre = [this] { return abreVentas(); };
    // The price typed into Minorista of LISTA GENERAL, the box left.
    const auto tecleaYSale = [&](FrmTarmenoSuper& w, const QString& texto, bool teclado, Salida salida) {
        FlexGrid* g = w.MSFlexGrid6;
        const int col = columna(g, "Minorista");
        ASSERT_GE(col, 0);
        ASSERT_EQ(g->TextMatrix(1, 0).trimmed(), QStringLiteral("LISTA GENERAL"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, col)).center());
        QApplication::processEvents();
        ASSERT_EQ(g->Col(), col);
        for (const QChar c : texto)
            teclea(foco(w), QString(c), teclado);
        ASSERT_FALSE(w.txtEditV->isHidden());
        switch (salida) {
        case Salida::Enter:
            QTest::keyClick(foco(w), Qt::Key_Return);
            break;
        case Salida::Tab:
            QTest::keyClick(foco(w), Qt::Key_Tab);
            break;
        case Salida::OtraCelda: {
            const int otra = columna(g, "MKTEORICO");
            ASSERT_GE(otra, 0);
            QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, otra)).center());
            break;
        }
        case Salida::OtraCaja: {
            QLineEdit* caja = w.Txt(QStringLiteral("Descripcion"));
            ASSERT_TRUE(caja && caja->isVisible());
            QTest::mouseClick(caja, Qt::LeftButton, {}, caja->rect().center());
            break;
        }
        case Salida::OtraPestana: {
            QTabBar* barra = w.SSTab2->tabBar();
            QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(0).center());
            break;
        }
        }
        QApplication::processEvents();
    };
    auto& op = testsupport::op();
    const struct Caso {
        Salida salida;
        bool teclado;
        const char* nombre;
    } casos[] = {{Salida::Tab, false, "Tab"},
                 {Salida::OtraCelda, true, "click on another cell"},
                 {Salida::OtraCaja, false, "click on another box"},
                 {Salida::OtraPestana, true, "click on another tab"},
                 {Salida::Enter, false, "Enter"}};
    int precio = 240;
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.nombre) + (k.teclado ? " keypad" : ""));
        precio += 10;   // each case a price the row does not hold yet
        FrmTarmenoSuper* w = abre();
        ASSERT_TRUE(w);
        const double costo = valor("SELECT COSTO" + lista).toDouble();
        const double utilidad = (precio / costo - 1) * 100;
        const QStringList antes = volcadotest::Volcado();
        op.clear();
        tecleaYSale(*w, QString::number(precio), k.teclado, k.salida);
        EXPECT_TRUE(op.messages().empty()) << (op.messages().empty() ? "" : op.messages()[0].toStdString());
        EXPECT_TRUE(w->txtEditV->isHidden());
        // on screen: the real mark-up is the one of the typed price
        FlexGrid* g = w->MSFlexGrid6;
        bool ok = false;
        EXPECT_NEAR(Vb::typedAmount(g->TextMatrix(1, columna(g, "MK REAL")), &ok).toDouble(), utilidad, 0.01);
        EXPECT_TRUE(ok);
        grabaSinAvisos(*w, k.nombre);
        EXPECT_DOUBLE_EQ(valor("SELECT PRECIO4" + lista).toDouble(), precio);
        EXPECT_NEAR(valor("SELECT UTILIDAD" + lista).toDouble(), utilidad, 0.01);
        EXPECT_EQ(columnasCambiadas(antes, volcadotest::Volcado()),
                  QStringList{QStringLiteral("V_MA_PRECIOS ID=1: PRECIO4 UTILIDAD")});
    }
    // refused: the message once and nothing stored; Enter keeps the box,
    // its text and the keyboard for the correction, every other way out
    // gives the cell back its stored price and closes the box
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string("refused, ") + k.nombre);
        FrmTarmenoSuper* w = abre();
        ASSERT_TRUE(w);
        const QStringList antes = volcadotest::Volcado();
        const QString guardado = w->MSFlexGrid6->TextMatrix(1, columna(w->MSFlexGrid6, "Minorista"));
        op.clear();
        tecleaYSale(*w, QStringLiteral("1.234"), k.teclado, k.salida);
        QApplication::processEvents();
        EXPECT_EQ(op.messages(),
                  std::vector<QString>{QStringLiteral("El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234.")});
        if (k.salida == Salida::Enter) {
            EXPECT_FALSE(w->txtEditV->isHidden());
            EXPECT_EQ(w->txtEditV->text(), QStringLiteral("1.234"));
        } else {
            EXPECT_TRUE(w->txtEditV->isHidden());
            EXPECT_EQ(w->MSFlexGrid6->TextMatrix(1, columna(w->MSFlexGrid6, "Minorista")), guardado);
        }
        QTest::keyClick(foco(*w), Qt::Key_F2);
        QApplication::processEvents();
        EXPECT_TRUE(w->txtEditV->isHidden());
        EXPECT_EQ(diferencias(antes), "");
    }
}

// "INVIERNO" typed into item 1's "Temporada" value under "Mas Datos", then
// a click on the description box: the box closes, its text entered into
// item 1's cell as Enter enters it, nothing written yet.  Then, by case,
// F2 stores it in item 1; or the window's Esc, asked about as typed work
// and answered Yes, drops it with the rest of the item's typed work, and item 5
// typed next shows its own empty value and its F2 writes nothing: what was
// typed for item 1 never reaches another item, and no box outlives its item.
TEST_F(ReparacionesVentana, ACustomFieldBoxNeverOutlivesItsItem)
{
    enum class Paso { F2, Esc };
    const struct Caso {
        Paso paso;
        const char* nombre;
    } casos[] = {{Paso::F2, "F2"}, {Paso::Esc, "Esc"}};
    const QString temporada = "SELECT P_TEMPORADA FROM V_TARMENO WHERE IDARTICULO = ";
    ASSERT_TRUE(arranca({}));
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ejecuta("UPDATE V_TARMENO SET P_TEMPORADA = NULL WHERE IDARTICULO IN (" + c25("1") + ", " + c25("5") + ")");
        FrmTarmenoSuper* w = arranca(QStringLiteral("@IdArticulo=1;"));
        ASSERT_TRUE(w);
        w->show();
        w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        QTabBar* barra = w->SSTab2->tabBar();
        int mas = -1;
        for (int i = 0; i < barra->count(); ++i)
            if (barra->tabText(i) == QStringLiteral("&Mas Datos"))
                mas = i;
        ASSERT_GE(mas, 0);
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(mas).center());
        QApplication::processEvents();
        FlexGrid* g = w->MSFlexGrid5;
        ASSERT_TRUE(g->isVisible());
        ASSERT_EQ(g->TextMatrix(1, 0), QStringLiteral("Temporada"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        QApplication::processEvents();
        const QStringList antes = volcadotest::Volcado();
        for (const QChar c : QStringLiteral("INVIERNO"))
            teclea(foco(*w), QString(c));
        ASSERT_FALSE(w->txtEdit->isHidden());
        ASSERT_EQ(w->txtEdit->text(), QStringLiteral("INVIERNO"));
        auto& op = testsupport::op();
        op.clear();
        QLineEdit* otra = w->Txt(QStringLiteral("Descripcion"));
        ASSERT_TRUE(otra && otra->isEnabled());
        QTest::mouseClick(otra, Qt::LeftButton, {}, otra->rect().center());
        QApplication::processEvents();
        EXPECT_EQ(QApplication::focusWidget(), otra);
        EXPECT_TRUE(w->txtEdit->isHidden());
        EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("INVIERNO"));
        EXPECT_TRUE(op.prompts().empty());
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList{});
        switch (k.paso) {
        case Paso::F2:
            grabaSinAvisos(*w, k.nombre);
            EXPECT_EQ(valor(temporada + c25("1")).toString().trimmed(), QStringLiteral("INVIERNO"));
            break;
        case Paso::Esc:
            op.pushAnswer(Msg::Yes);   // the typed value may go
            QTest::keyClick(foco(*w), Qt::Key_Escape);
            QApplication::processEvents();
            ASSERT_EQ(op.prompts().size(), 1u);
            EXPECT_EQ(op.prompts()[0].text, QStringLiteral("¿Realmente desea abandonar la carga de datos?"));
            op.clear();
            EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList{});
            break;
        }
        // item 5 next: its value empty, no box open over it, and its F2
        // stores nothing of what was typed for item 1
        tecleaCodigo(*w, QStringLiteral("5"));
        ASSERT_TRUE(w->mModificacion);
        EXPECT_TRUE(w->txtEdit->isHidden());
        EXPECT_EQ(g->TextMatrix(1, 1), QString());
        const QStringList antes5 = volcadotest::Volcado();
        grabaSinAvisos(*w, k.nombre);
        EXPECT_EQ(volcadotest::Diferencias(antes5, volcadotest::Volcado()), QStringList{});
        EXPECT_TRUE(valor(temporada + c25("5")).isNull());
    }
}

// A new item's look-up boxes as the operator types them: a category by its
// code or its description is shown by its description and stored with F2;
// a category or a unit that its table lacks is refused in words with the
// keyboard kept in its box, at Enter and again at F2 pressed in another
// box, and nothing is stored in its place.
TEST_F(ReparacionesVentana, ATypedLookUpIsResolvedOrRefusedNeverDropped)
{
    const QString categorias = "SELECT IDCATEGORIA FROM V_MA_ARTCATREL WHERE IDARTICULO = %1 ORDER BY IDCATEGORIA";
    const auto guardadas = [&](const QString& codigo) {
        QStringList r;
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(categorias.arg(c25(codigo)), rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            r << rs.Fields(0).Value().toString().trimmed();
        return r.join(u',');
    };
    const struct Caso {
        const char* nombre;
        const char* tecleado;
        const char* mostrado;    // the box after Enter
        const char* guardado;    // codes stored
    } casos[] = {
        {"a code", "1", "PARRILLA, ", "1"},
        {"a description, any case, and a code", "promociones, 1", "PROMOCIONES, PARRILLA, ", "1,2"},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        // Each a new item right after start-up.
        FrmTarmenoSuper* w = arranca({});
        ASSERT_TRUE(w);
        const QString codigo = "CAT-" + QString::number(++n);
        tecleaCodigo(*w, codigo);
        ASSERT_TRUE(w->mAlta);
        reemplaza(w->Txt("descripcion"), "CON CATEGORIA");
        QLineEdit* caja = w->Txt("IdCategoria");
        caja->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        teclea(caja, QString::fromUtf8(k.tecleado));
        testsupport::op().clear();
        QTest::keyClick(foco(*w), Qt::Key_Return);
        EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{});
        EXPECT_EQ(caja->text(), QString::fromUtf8(k.mostrado));
        grabaSinAvisos(*w, k.nombre);
        EXPECT_EQ(guardadas(codigo), QString::fromUtf8(k.guardado));
    }

    // What names no row of its table: refused where it was typed, with
    // Enter and with F2; the item is not stored.
    const struct Falta {
        const char* campo;
        const char* tecleado;
        const char* alTeclear;   // the message at Enter
        const char* alGrabar;    // the message at F2
    } faltas[] = {
        {"IdCategoria", "9", "No existe la categoría \"9\"", "No existe la categoría \"9\""},
        {"IdCategoria", "1, BEBIDAS", "No existe la categoría \"BEBIDAS\"", "No existe la categoría \"BEBIDAS\""},
        {"IdUnidad", "9", "Codigo Inexistente, Tabla V_ta_unidad", "No existe la unidad de medida \"9\""},
        {"UD_CPRA", "77", "Codigo Inexistente, Tabla V_ta_unidad", "No existe la unidad de medida \"77\""},
    };
    for (const Falta& f : faltas) {
        SCOPED_TRACE(f.tecleado);
        FrmTarmenoSuper* w = arranca({});
        ASSERT_TRUE(w);
        const QString codigo = "FALTA-" + QString::number(++n);
        tecleaCodigo(*w, codigo);
        ASSERT_TRUE(w->mAlta);
        reemplaza(w->Txt("descripcion"), "CON FALTANTE");
        QLineEdit* caja = w->Txt(QString::fromLatin1(f.campo));
        const QStringList antes = volcadotest::Volcado();
        caja->setFocus(Qt::TabFocusReason);
        caja->selectAll();
        teclea(caja, QString::fromUtf8(f.tecleado));
        for (const bool conEnter : {true, false}) {
            testsupport::op().clear();
            if (conEnter) {
                QTest::keyClick(foco(*w), Qt::Key_Return);
            } else {
                w->Txt("descripcion")->setFocus(Qt::TabFocusReason);
                QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
            }
            const std::vector<QString> m = testsupport::op().messages();
            ASSERT_FALSE(m.empty()) << conEnter;
            EXPECT_TRUE(m.front().startsWith(QString::fromUtf8(conEnter ? f.alTeclear : f.alGrabar)))
                << m.front().toStdString();
            EXPECT_EQ(QApplication::focusWidget(), caja) << conEnter;
            EXPECT_EQ(caja->text(), QString::fromUtf8(f.tecleado)) << conEnter;
            EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList{}) << conEnter;
        }
    }
}

// The tab holding a box brought up, as the operator brings it up.
void muestraPestana(QWidget* caja)
{
    for (QWidget* p = caja->parentWidget(); p; p = p->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
            if (tabs->indexOf(p) >= 0)
                tabs->setCurrentWidget(p);
}

// The toolbar's "Grabar" clicked with the mouse.
void clickGrabar(FrmTarmenoSuper& w)
{
    QTest::mouseClick(w.UtilVel1, Qt::LeftButton, {}, [&] {
        const UtilVelModelo& m = w.UtilVel1->modelo();
        const QRect r = m.elementos(m.FindItem("GRABAR")).caja.rect;
        return QPoint(r.center().x() / 15, r.center().y() / 15);
    }());
}

// A code typed into a look-up box and saved without leaving the box: F2
// once Esc has closed the code search typing opened (F2 inside the open
// search does nothing), or "Grabar" clicked over the open search.  One
// its table lacks is refused naming the box, the keyboard back in it,
// nothing beside it (never the description of the code it held) and
// nothing stored, on a new item and on a stored one; a code of the table
// is stored.
TEST_F(ReparacionesVentana, SavingFromALookUpBoxChecksItsTypedCode)
{
    const struct Falta {
        const char* campo;
        const char* tecleado;
        const char* mensaje;
    } faltas[] = {
        {"IdRubro", "99", "No existe el rubro \"99\": ingrese un código de la tabla de rubros o elíjalo con F5."},
        {"IdTipo", "77", "No existe la marca \"77\": ingrese un código de la tabla de marcas o elíjala con F5."},
        {"IdFamilia", "NOHAY", "No existe la familia \"NOHAY\": ingrese un código de la tabla de familias o elíjala con F5."},
        {"IdTarifaFlete", "55",
         "No existe la tarifa de flete \"55\": ingrese un código de la tabla de tarifas de flete o elíjala con F5."},
        {"UMCB1", "88", "No existe la unidad de medida \"88\": ingrese un código de la tabla de unidades o elíjala con F5."},
        {"CuentaProveedor", "PR9999", "El Codigo Ingresado es inexistente!!!"},
        {"CuentaContable", "NOHAY", "El Codigo Ingresado es inexistente!!!"},
    };
    int n = 0;
    int descritas = 0;   // stored codes whose description was shown before
    for (const bool nuevo : {true, false}) {
        for (const bool conBoton : {false, true}) {
            for (const Falta& f : faltas) {
                SCOPED_TRACE(std::string(f.campo) + (nuevo ? " new" : " stored") + (conBoton ? " Grabar" : " F2"));
                FrmTarmenoSuper* w = arranca({});
                ASSERT_TRUE(w);
                if (nuevo) {
                    tecleaCodigo(*w, "LOOKUP-" + QString::number(++n));
                    ASSERT_TRUE(w->mAlta);
                    reemplaza(w->Txt("descripcion"), "CON CODIGO FALTANTE");
                } else {
                    tecleaCodigo(*w, "10");
                    ASSERT_TRUE(w->mModificacion);
                }
                QLineEdit* caja = w->Txt(QString::fromLatin1(f.campo));
                ASSERT_TRUE(caja);
                muestraPestana(caja);
                ASSERT_TRUE(caja->isVisible() && caja->isEnabled());
                QLabel* leyenda = nullptr;
                for (QLabel* l : w->lblDesc)
                    if (l && Controles::DataField(l).compare(QString::fromLatin1(f.campo), Qt::CaseInsensitive) == 0)
                        leyenda = l;
                const QString leyendaAntes = leyenda ? leyenda->text() : QString();
                if (!nuevo && !leyendaAntes.isEmpty() && leyendaAntes != QStringLiteral("..."))
                    ++descritas;
                const QStringList antes = volcadotest::Volcado();
                caja->setFocus(Qt::TabFocusReason);
                ASSERT_EQ(QApplication::focusWidget(), caja);
                caja->selectAll();
                teclea(caja, QString::fromUtf8(f.tecleado));
                testsupport::op().clear();
                if (conBoton) {
                    clickGrabar(*w);
                } else {
                    if (QApplication::focusWidget() != caja) {
                        // The code search opened under the box: F2 there
                        // does nothing; Esc closes it, the text kept.
                        QTest::keyClick(foco(*w), Qt::Key_F2);
                        EXPECT_EQ(testsupport::op().prompts().size(), 0u);
                        EXPECT_EQ(diferencias(antes), "");
                        QTest::keyClick(foco(*w), Qt::Key_Escape);
                        ASSERT_EQ(QApplication::focusWidget(), caja);
                        ASSERT_EQ(caja->text(), QString::fromUtf8(f.tecleado));
                        ASSERT_EQ(testsupport::op().prompts().size(), 0u);
                    }
                    QTest::keyClick(caja, Qt::Key_F2);
                    // F2's release, with no dialog between to take it, may
                    // open the code search over the box again: Esc leaves
                    // the box as the refusal left it.
                    if (QApplication::focusWidget() != caja)
                        QTest::keyClick(foco(*w), Qt::Key_Escape);
                }
                std::vector<QString> m;
                for (const auto& p : testsupport::op().prompts())
                    m.push_back(p.text);
                EXPECT_EQ(m, std::vector<QString>{QString::fromUtf8(f.mensaje)});
                EXPECT_TRUE(w->mError);
                EXPECT_EQ(QApplication::focusWidget(), caja);
                EXPECT_EQ(caja->text(), QString::fromUtf8(f.tecleado));
                if (leyenda && leyendaAntes != QStringLiteral("..."))
                    EXPECT_EQ(leyenda->text(), "") << leyendaAntes.toStdString();
                EXPECT_EQ(diferencias(antes), "");
            }
        }
    }
    EXPECT_GE(descritas, 2);

    // Codes of their tables, typed and saved the same way, are stored and
    // named again by their boxes when the item is shown.
    const struct Valido {
        const char* campo;
        const char* tecleado;
    } validos[] = {{"IdRubro", "3"}, {"IdTipo", "1"}, {"IdFamilia", "4"}, {"IdTarifaFlete", "1"}};
    for (const Valido& v : validos) {
        SCOPED_TRACE(v.campo);
        FrmTarmenoSuper* w = arranca({});
        ASSERT_TRUE(w);
        const QString codigo = "LOOKUP-OK-" + QString::number(++n);
        tecleaCodigo(*w, codigo);
        ASSERT_TRUE(w->mAlta);
        reemplaza(w->Txt("descripcion"), "CON CODIGO VALIDO");
        QLineEdit* caja = w->Txt(QString::fromLatin1(v.campo));
        muestraPestana(caja);
        caja->setFocus(Qt::TabFocusReason);
        caja->selectAll();
        teclea(caja, QString::fromUtf8(v.tecleado));
        if (QApplication::focusWidget() != caja)
            QTest::keyClick(foco(*w), Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        grabaSinAvisos(*w, v.campo);
        EXPECT_EQ(valor(QStringLiteral("SELECT LTRIM(RTRIM(%1)) FROM V_TARMENO WHERE IDARTICULO = %2")
                            .arg(QString::fromLatin1(v.campo), c25(codigo)))
                      .toString(),
                  QString::fromUtf8(v.tecleado));
        w = arranca("@IdArticulo=" + codigo + ";");
        ASSERT_TRUE(w && w->mModificacion);
        EXPECT_EQ(w->Txt(QString::fromLatin1(v.campo))->text().trimmed(), QString::fromUtf8(v.tecleado));
    }
}

namespace {

// Item 1's sale price and offer price on LISTA GENERAL, each value typed
// (the stored text, typed amounts, a slip, an emptied cell) and left by
// each key, then saved with F2, the whole database compared: the cell ends
// stored as typed, refused with one message and nothing written, dropped by
// Esc, or untouched with nothing written; the box always closes.
TEST_F(ReparacionesVentana, EverySalePriceCellIsStoredAsTypedRefusedDroppedOrLeftAlone)
{
    auto& op = testsupport::op();
    const auto abre = [this] { return abreVentas(); };
    FrmTarmenoSuper* w = abre();
    ASSERT_TRUE(w);
    for (const char* titulo : {"Minorista", "Oferta"}) {
        int clase = 0;
        for (int k = 1; k <= 8; ++k)
            if (ModGlobal::Cfg(QStringLiteral("NOM_PCLASE") + QString::number(k)).trimmed() == QLatin1String(titulo))
                clase = k;
        ASSERT_GT(clase, 0) << titulo;
        const QString leer = QStringLiteral("SELECT PRECIO%1 FROM V_MA_PRECIOS WHERE LTRIM(IDARTICULO) = '1' AND "
                                            "TIPOLISTA = 'V' AND NOMBRE = 'LISTA GENERAL'")
                                 .arg(clase);
        for (const char* v : salidasceldas::kValores)
            for (const auto& s : salidasceldas::kSalidas) {
                SCOPED_TRACE(std::string(titulo) + " [" + (v ? v : "as stored") + "] " + s.nombre);
                FlexGrid* g = w->MSFlexGrid6;
                const int col = columna(g, titulo);
                ASSERT_GE(col, 0);
                ASSERT_EQ(g->TextMatrix(1, 0).trimmed(), QStringLiteral("LISTA GENERAL"));
                const QStringList antes = volcadotest::Volcado();
                op.clear();
                ventanatest::tecleaEnCelda(g, g->model()->index(1, col), v, w);
                ASSERT_FALSE(w->txtEditV->isHidden());
                const QString tecleado = w->txtEditV->text();
                if (s.control) {
                    QLineEdit* otra = w->Txt(QStringLiteral("Descripcion"));
                    ASSERT_TRUE(otra && otra->isVisible());
                    QTest::mouseClick(otra, Qt::LeftButton, {}, otra->rect().center());
                } else if (s.tecla == Qt::Key_unknown)
                    QTest::mouseClick(g->viewport(), Qt::LeftButton, {},
                                      g->visualRect(g->model()->index(2, 1)).center());
                else
                    QTest::keyClick(foco(*w), s.tecla, s.mod);
                QApplication::processEvents();
                const bool retenido = !w->txtEditV->isHidden();
                if (retenido)
                    EXPECT_EQ(s.tecla, Qt::Key_Return) << "only Enter keeps a refused value open";
                if (s.tecla != Qt::Key_F2) {
                    QTest::keyClick(foco(*w), Qt::Key_F2);
                    QApplication::processEvents();
                }
                EXPECT_TRUE(w->txtEditV->isHidden());
                const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
                bool ok = false;
                const Currency importe = Vb::typedAmount(tecleado, &ok);
                const std::vector<QString> mensajes = op.messages();
                const std::string dichos = QStringList(mensajes.begin(), mensajes.end()).join(" / ").toStdString();
                if (!v || s.tecla == Qt::Key_Escape) {
                    EXPECT_TRUE(op.messages().empty()) << dichos;
                    EXPECT_TRUE(cambios.isEmpty()) << cambios.join('\n').toStdString();
                } else if (!op.messages().empty()) {
                    EXPECT_EQ(op.messages().size(), 1u) << dichos;
                    EXPECT_TRUE(cambios.isEmpty()) << cambios.join('\n').toStdString();
                } else {
                    EXPECT_TRUE(ok || tecleado.isEmpty()) << tecleado.toStdString();
                    const QVariant guardado = valor(leer);
                    if (tecleado.isEmpty())
                        EXPECT_TRUE(guardado.isNull() || Utilidades::ValorACur(guardado).isZero());
                    else
                        EXPECT_EQ(Utilidades::ValorACur(guardado), importe) << tecleado.toStdString();
                }
                // the save ends the item's display: it is opened afresh
                w = abre();
                ASSERT_TRUE(w);
            }
    }
}

}  // namespace
