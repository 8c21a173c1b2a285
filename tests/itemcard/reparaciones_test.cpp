// articulos-ficha started on a demo of its own and driven with keys and
// clicks: an unchanged F2 changes no row of the database whatever opened
// the item, the categories stay with their item and never pass to the next
// one, a typed price is stored as typed, "Crear" writes its purchase row
// only with the save, the free-code buttons clear the card before proposing
// a code, and F10 answers as the mode and the item's references say.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>

#include "../itemwindow/crearlista_util.h"
#include "../itemwindow/volcado_util.h"
#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal_cfg.h"
#include "item/comandosarticulo.h"
#include "platform/controles.h"
#include "platform/rutaimagen.h"
#include "ui/activacion.h"
#include "platform/flexgrid.h"
#include "programa_util.h"
#include "../itemwindow/teclado_util.h"
#include "variants/tablasarticulo.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using ventanatest::valor;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

void ejecutaLocal(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }

int categorias(const QString& codigo)
{
    return valor("SELECT COUNT(*) FROM V_MA_ARTCATREL WHERE IDARTICULO = " + c25(codigo)).toInt();
}

using fichatest::abrePorCodigo;
using fichatest::foco;
using ventanatest::grabaSinAvisos;
using ventanatest::muestraPestana;
using ventanatest::otraPestana;

// A new item's description and unit typed, then F2.
void completaYGraba(frmTarmeno& w, const QString& descripcion)
{
    testsupport::op().clear();
    QLineEdit* caja = w.Txt(QStringLiteral("descripcion"));
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, descripcion);
    QLineEdit* unidad = w.Txt(QStringLiteral("IdUnidad"));
    unidad->setFocus();
    unidad->selectAll();
    QTest::keyClicks(unidad, QStringLiteral("1"));
    QTest::keyClick(unidad, Qt::Key_Return);
    testsupport::op().pushAnswer(Msg::No);   // not offered to every sale list
    QTest::keyClick(foco(w), Qt::Key_F2);
    for (const auto& p : testsupport::op().prompts())
        if (!p.text.contains(QStringLiteral("listas de precios de ventas")))
            ADD_FAILURE() << p.text.toStdString();
    testsupport::op().clear();
}

// A size-and-colour variant is edited through its parent: the card says so
// and shows nothing, and an F2 then writes nothing either.  False when the
// card shows the item.
bool varianteRehusada(frmTarmeno& w, const QString& codigo)
{
    if (w.mModificacion)
        return false;
    bool dicho = false;
    for (const auto& p : testsupport::op().prompts())
        dicho = dicho || p.text.contains("CODIGO " + codigo + " NO MODIFICABLE");
    EXPECT_TRUE(codigo.count(u'|') == 3 && dicho) << codigo.toStdString() << " neither shown nor refused";
    testsupport::op().clear();
    QTest::keyClick(foco(w), Qt::Key_F2);
    testsupport::op().clear();
    return true;
}

// The columns a change wrote, row by row ("V_TARMENO 10: PRECIO4 UTILIDAD"),
// from the whole database's rows before and after.
std::string columnasCambiadas(const QStringList& antes)
{
    const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    const auto campos = [](const QString& fila) {
        QMap<QString, QString> r;
        const qsizetype dos = fila.indexOf(QStringLiteral(": "));
        for (const QString& par : fila.mid(dos + 2).split(QStringLiteral(", ")))
            r.insert(par.section(u'=', 0, 0), par.section(u'=', 1));
        r.insert(QStringLiteral("#"), fila.mid(2, dos - 2));
        return r;
    };
    QMap<QString, QMap<QString, QString>> quitadas;
    for (const QString& f : cambios)
        if (f.startsWith(QStringLiteral("- "))) {
            const auto c = campos(f);
            quitadas.insert(c.value("#") + " " + c.value("ID"), c);
        }
    QStringList r;
    for (const QString& f : cambios) {
        if (!f.startsWith(QStringLiteral("+ ")))
            continue;
        const auto c = campos(f);
        const QString clave = c.value("#") + " " + c.value("ID");
        if (!quitadas.contains(clave)) {
            r << clave + ": new row";
            continue;
        }
        QStringList distintas;
        for (auto it = c.begin(); it != c.end(); ++it)
            if (quitadas[clave].value(it.key()) != it.value())
                distintas << it.key();
        r << clave + ": " + distintas.join(u' ');
    }
    return r.join(QStringLiteral("; ")).toStdString();
}

std::string diferencias(const QStringList& antes)
{
    return volcadotest::Diferencias(antes, volcadotest::Volcado()).join('\n').toStdString();
}

class Reparaciones : public fichatest::ProgramaDemo {
protected:
    Reparaciones() : ProgramaDemo("REPARAFICHA") {}
    void SetUp() override
    {
        Articulos::gBorrador = false;
        ModGlobal::gParametroAdicional.clear();
        ProgramaDemo::SetUp();
    }
    void TearDown() override
    {
        ProgramaDemo::TearDown();
        Articulos::gBorrador = false;
        ModGlobal::gParametroAdicional.clear();
    }
};

// An unchanged F2 on the demo's items whose chains differ (freight, dated
// discounts, variants, supplies, the numbered items) changes no row of the
// database, opened on the command line or by its code.  A row whose margin
// is empty keeps it empty.
TEST_F(Reparaciones, AnUnchangedSaveChangesNoRow)
{
    const struct Caso {
        const char* codigo;
        bool porLinea;        // @IdArticulo, else typed in the code box
        const char* antes;    // run on the demo first
    } casos[] = {
        {"FLETE-EJEMPLO", true, nullptr},   {"FLETE-EJEMPLO", false, nullptr}, {"COSTO-EJEMPLO", true, nullptr},
        {"COSTO-EJEMPLO", false, nullptr},  {"FICHA-REMERA", true, nullptr},   {"FICHA-REMERA", false, nullptr},
        {"COMBO-ASADO", true, nullptr},     {"COMBO-ASADO", false, nullptr},   {"1", true, nullptr},
        {"1", false, nullptr},
        {"2", true, "UPDATE V_TARMENO SET UTILIDAD = NULL WHERE LTRIM(IDARTICULO) = '2'"},
    };
    for (const Caso& k : casos) {
        const std::string que = std::string(k.codigo) + (k.porLinea ? " @IdArticulo" : " typed");
        SCOPED_TRACE(que);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(k.porLinea ? "@IdArticulo=" + QString::fromLatin1(k.codigo) + ";" : QString());
        ASSERT_TRUE(w);
        if (k.antes)
            ejecutaLocal(QString::fromLatin1(k.antes));
        if (!k.porLinea)
            abrePorCodigo(*w, QString::fromLatin1(k.codigo));
        ASSERT_TRUE(w->mModificacion);
        const QStringList antes = volcadotest::Volcado();
        ASSERT_GT(antes.size(), 100);
        grabaSinAvisos(*w, que);
        EXPECT_EQ(diferencias(antes), "");
    }
}

// Every demo item typed, Enter, F2: the database stays as it was.
TEST_F(Reparaciones, EveryDemoItemSavedUnchangedKeepsTheDatabase)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    QStringList codigos;
    {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO", rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            codigos << rs.Fields(0).Value().toString().trimmed();
    }
    ASSERT_GT(codigos.size(), 20);
    const QStringList antes = volcadotest::Volcado();
    for (const QString& codigo : codigos) {
        testsupport::op().clear();
        abrePorCodigo(*w, codigo);
        if (!varianteRehusada(*w, codigo))
            grabaSinAvisos(*w, codigo.toStdString());
    }
    EXPECT_EQ(diferencias(antes), "");
}

// Every demo item opened on the command line, one start each, and saved
// with F2: no row of any table changes (a variant is refused, as typed).
TEST_F(Reparaciones, EveryDemoItemOpenedOnTheCommandLineSavedUnchangedKeepsTheDatabase)
{
    ASSERT_TRUE(arranca({}));
    const QStringList codigos = volcadotest::CodigosArticulos();
    ASSERT_GT(codigos.size(), 20);
    for (const QString& codigo : codigos) {
        SCOPED_TRACE(codigo.toStdString());
        delete FichaArticulos::actual();
        testsupport::op().clear();
        frmTarmeno* w = arranca("@IdArticulo=" + codigo + ";");
        ASSERT_TRUE(w);
        const QStringList antes = volcadotest::Volcado();
        if (!varianteRehusada(*w, codigo))
            grabaSinAvisos(*w, codigo.toStdString());
        EXPECT_EQ(diferencias(antes), "");
    }
}

// A picture in the pictures folder under the item's code, the row naming
// none: the card shows it, and an unchanged F2 still writes nothing.
TEST_F(Reparaciones, APictureFoundByTheCodeIsNoChange)
{
    for (bool porLinea : {true, false}) {
        SCOPED_TRACE(porLinea);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(porLinea ? QStringLiteral("@IdArticulo=COMBO-ASADO;") : QString());
        ASSERT_TRUE(w);
        const QString carpeta = RutaImagen::ResuelveRutaImagen(ModGlobal::Cfg(QStringLiteral("RutaImagenes")));
        ASSERT_TRUE(carpeta.contains(QStringLiteral("REPARAFICHA"))) << carpeta.toStdString();
        QDir().mkpath(carpeta);
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::green);
        ASSERT_TRUE(i.save(carpeta + RutaImagen::NormalizaNombreImagen(QStringLiteral("COMBO-ASADO")) + ".jpg", "JPEG"));
        ASSERT_TRUE(valor("SELECT RutaImagen FROM V_TARMENO WHERE IDARTICULO = " + c25("COMBO-ASADO"))
                        .toString()
                        .isEmpty());
        abrePorCodigo(*w, QStringLiteral("COMBO-ASADO"));
        ASSERT_TRUE(w->mModificacion);
        EXPECT_TRUE(w->TieneImagen());
        const QStringList antes = volcadotest::Volcado();
        grabaSinAvisos(*w, "picture");
        EXPECT_EQ(diferencias(antes), "");
    }
}

// The tab "Listas ", "Nueva", another supplier typed over the item's own,
// "Crear": the entry is kept for the save.
void creaListaCompras(frmTarmeno& w, const QString& cuenta)
{
    QTabBar* barra = w.SSTab1->tabBar();
    int pestana = -1;
    for (int i = 0; i < barra->count(); ++i)
        if (barra->tabText(i) == QStringLiteral("Listas "))
            pestana = i;
    ASSERT_GE(pestana, 0);
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(pestana).center());
    ASSERT_TRUE(w.cmdNuevaListaCompras->isVisible());
    QTest::mouseClick(w.cmdNuevaListaCompras, Qt::LeftButton);
    ASSERT_TRUE(w.cmdAltaNLC->isVisible());
    QLineEdit* caja = w.Txt(QStringLiteral("NLCCuentaProveedor"));
    caja->setFocus();
    caja->selectAll();
    QTest::keyClicks(caja, cuenta);
    testsupport::op().clear();
    QTest::mouseClick(w.cmdAltaNLC, Qt::LeftButton);
    ASSERT_EQ(testsupport::op().messages(),
              std::vector<QString>{QStringLiteral("El articulo se agregara a la lista de compras al grabarlo.")});
    testsupport::op().clear();
    EXPECT_FALSE(w.cmdAltaNLC->isVisible());
}

// "Crear" of "Nueva Lista de Compras" writes nothing by itself: Esc leaves
// no purchase row, nor does a save that fails; the save that then commits
// writes it.
TEST_F(Reparaciones, CrearWritesThePurchaseRowOnlyWithTheSave)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    crearlistatest::SoloConLaGrabacion(
        *w, base_,
        {[&](const QString& codigo) { abrePorCodigo(*w, codigo); },
         [&](const QString& cuenta) { creaListaCompras(*w, cuenta); }, [&] { return foco(*w); },
         [&](const char* que) { grabaSinAvisos(*w, que); }});
}

// "Precios segun porcentajes sobre costo" ticked on an item: a save the
// database refuses leaves no new price policy and no setting behind; the
// save that commits stores the policy with the item and the setting.
TEST_F(Reparaciones, ThePercentagePolicyGoesWithTheSave)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    ASSERT_FALSE(w->ChkRespetaPorcentaje->isChecked());
    QTest::keyClick(foco(*w), Qt::Key_F12);
    ASSERT_TRUE(w->ChkRespetaPorcentaje->isVisible());
    QTest::mouseClick(w->ChkRespetaPorcentaje, Qt::LeftButton);
    ASSERT_TRUE(w->ChkRespetaPorcentaje->isChecked());
    QLineEdit* caja = w->Txt(QStringLiteral("descripcion"));
    caja->setFocus();
    caja->end(false);
    QTest::keyClicks(caja, QStringLiteral(" X"));
    const QStringList antes = volcadotest::Volcado();
    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(
        base_, "CREATE TRIGGER RECHAZA_CAMBIO BEFORE UPDATE ON V_TARMENO BEGIN SELECT RAISE(ABORT, 'rechazado'); END"));
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Ignore);   // the save's error
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_TRUE(w->mError);
    testsupport::op().clear();
    QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
    cambios.removeIf([](const QString& f) { return f.startsWith(QStringLiteral("+ AUX_ERR: ")); });
    EXPECT_EQ(cambios.join('\n').toStdString(), "");

    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(base_, "DROP TRIGGER RECHAZA_CAMBIO"));
    grabaSinAvisos(*w, "saved");
    const QString politica =
        valor("SELECT PoliticaPrecios FROM V_TARMENO WHERE IDARTICULO = " + c25("1")).toString().trimmed();
    EXPECT_FALSE(politica.isEmpty());
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TA_POLITICAPRECIOS WHERE codigo = '" + politica + "'").toInt(), 1);
    ModGlobal::InicializaCacheCfg();
    EXPECT_EQ(ModGlobal::Cfg(QStringLiteral("RespetaPorcentaje")).trimmed(), "SI");
}

// A price typed in the sale class is stored as typed, and the mark-up is
// worked out from it.
TEST_F(Reparaciones, ATypedPriceIsStoredAsTyped)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + c25("1");
    const double costo = valor("SELECT COSTO" + donde).toDouble();
    ASSERT_GT(costo, 0);
    QLineEdit* precio = w->Txt(QStringLiteral("PRECIO4"));
    ASSERT_TRUE(precio);
    precio->setFocus();
    precio->selectAll();
    QTest::keyClicks(precio, QStringLiteral("300"));
    QTest::keyClick(precio, Qt::Key_Return);
    grabaSinAvisos(*w, "typed 300");
    EXPECT_DOUBLE_EQ(valor("SELECT PRECIO4" + donde).toDouble(), 300.0);
    EXPECT_NEAR(valor("SELECT UTILIDAD" + donde).toDouble(), (300.0 / costo - 1.0) * 100.0, 0.006);

}

// A typed amount is read one way in every amount box of the card, as in
// the item window: "1.234" is refused as ambiguous at Enter (told once, the
// box keeps the keyboard) and at F2, nothing stored; "1.234,5" and the
// keypad's "12.5" are stored as such.
TEST_F(Reparaciones, ATypedAmountReadsOneWay)
{
    using ventanatest::reemplaza;
    const QString ambiguo = QStringLiteral("El valor 1.234 puede leerse de dos maneras: escriba 1234 o 1,234.");
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + c25("10");
    auto& op = testsupport::op();
    // the list price, the sale class and a discount, from the main keyboard
    // and the keypad
    const std::pair<const char*, bool> cajas[] = {{"PRECIO1", false}, {"PRECIO4", false}, {"PRECIO4", true}, {"DTO1", true}};
    for (const auto& [campo, teclado] : cajas) {
        SCOPED_TRACE(std::string(campo) + (teclado ? " keypad" : ""));
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=10;"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->mModificacion);
        QLineEdit* caja = w->Txt(QString::fromLatin1(campo));
        ASSERT_TRUE(caja);
        ASSERT_TRUE(caja->isEnabled());
        muestraPestana(*w, caja);
        const QStringList antes = volcadotest::Volcado();
        op.clear();
        reemplaza(caja, QStringLiteral("1.234"), teclado);
        EXPECT_EQ(op.messages(), std::vector<QString>{ambiguo});
        EXPECT_EQ(caja->text(), QStringLiteral("1.234"));
        QApplication::processEvents();
        EXPECT_EQ(w->focusWidget(), caja);
        // the operator goes to another tab and saves, twice: the box is
        // brought back into sight and refused each time, as typed
        otraPestana(*w, caja);
        for (int vez = 0; vez < 2; ++vez) {
            op.clear();
            QTest::keyClick(foco(*w), Qt::Key_F2);
            QApplication::processEvents();
            EXPECT_EQ(op.messages(), std::vector<QString>{ambiguo}) << vez;
            EXPECT_TRUE(w->mError);
            EXPECT_EQ(caja->text(), QStringLiteral("1.234"));
        }
        op.clear();
        EXPECT_EQ(diferencias(antes), "");
    }

    const struct Caso {
        const char* campo;
        const char* texto;
        bool teclado;
        double guardado;
        const char* columnas;   // every column the save changes, by row
    } casos[] = {
        {"PRECIO1", "1.234,5", false, 1234.5,
         // every sale row keeps its price (the item had no sale price of
         // its own to follow), with the mark-up it gives over the new cost
         "V_MA_PRECIOS 11: COSTO UTILIDAD; V_MA_PRECIOS 36: COSTO UTILIDAD; V_MA_PRECIOS 46: COSTO UTILIDAD; "
         "V_TARMENO 10: COSTO FHULTIMOCOSTO PRECIO1 PRECIO4"},
        {"PRECIO4", "1.234,5", false, 1234.5, "V_TARMENO 10: PRECIO4 UTILIDAD"},
        {"PRECIO4", "12.5", true, 12.5, "V_TARMENO 10: PRECIO4 UTILIDAD"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.campo) + " " + k.texto);
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=10;"));
        ASSERT_TRUE(w);
        const QStringList antes = volcadotest::Volcado();
        op.clear();
        muestraPestana(*w, w->Txt(QString::fromLatin1(k.campo)));
        reemplaza(w->Txt(QString::fromLatin1(k.campo)), QString::fromLatin1(k.texto), k.teclado);
        EXPECT_TRUE(op.messages().empty()) << (op.messages().empty() ? "" : op.messages()[0].toStdString());
        grabaSinAvisos(*w, k.texto);
        EXPECT_DOUBLE_EQ(valor("SELECT " + QString::fromLatin1(k.campo) + donde).toDouble(), k.guardado);
        EXPECT_EQ(columnasCambiadas(antes), QString::fromLatin1(k.columnas).toStdString());
    }
}

// Esc in a box opened over a cell of the supplies or the tasks grid ends
// that cell's edit only: the cell keeps what it held (the tasks' box, which
// writes into its cell as it is typed, gives the cell its text back), the
// item stays shown, the card open, nothing is asked; Esc with no box open
// is the card's own.
TEST_F(Reparaciones, EscInAnOpenCellBoxEndsOnlyThatEdit)
{
    const struct Caso {
        const char* grilla;
        const char* caja;
        int col;
        bool teclado;
    } casos[] = {{"MSFlexGrid2", "TxtEdit2", 3, false}, {"MSFlexGrid2", "TxtEdit2", 3, true}, {"MSFlexGrid4", "txtEdit3", 2, false}};
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.grilla) + (k.teclado ? " keypad" : ""));
        frmTarmeno* w = arrancaActiva(QStringLiteral("@IdArticulo=COMBO-ASADO;"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->mModificacion);
        QTabBar* barra = w->SSTab1->tabBar();
        QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
        QApplication::processEvents();
        auto* g = w->findChild<FlexGrid*>(QString::fromLatin1(k.grilla));
        auto* caja = w->findChild<QLineEdit*>(QString::fromLatin1(k.caja));
        ASSERT_TRUE(g && caja);
        ASSERT_TRUE(g->isVisible());
        ASSERT_GT(g->Rows(), 1);
        const QStringList antes = volcadotest::Volcado();
        const QString celda = g->TextMatrix(1, k.col);
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, k.col)).center());
        QApplication::processEvents();
        testsupport::op().clear();
        ventanatest::teclea(foco(*w), QStringLiteral("7"), k.teclado);
        ASSERT_FALSE(caja->isHidden());
        ASSERT_EQ(QApplication::focusWidget(), caja);
        ventanatest::teclea(caja, QStringLiteral("5"), k.teclado);
        EXPECT_EQ(caja->text(), QStringLiteral("75"));

        QTest::keyClick(caja, Qt::Key_Escape);
        EXPECT_TRUE(caja->isHidden());
        EXPECT_EQ(g->TextMatrix(1, k.col), celda);
        EXPECT_TRUE(w->isVisible());
        EXPECT_TRUE(w->mModificacion) << "the item was left";
        EXPECT_TRUE(testsupport::op().prompts().empty());
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());

        // no box open: the card's own Esc, which asks first
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::keyClick(foco(*w), Qt::Key_Escape);
        EXPECT_EQ(testsupport::op().messages(),
                  std::vector<QString>{QStringLiteral("¿Realmente desea abandonar la carga de datos?")});
        EXPECT_FALSE(w->mModificacion);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());
    }
}


// Draft mode: a new cost of a supply of the combo is saved as a draft, and
// the card says, as the item window does, that the composites and the
// quotations take it when the draft is applied.
TEST_F(Reparaciones, DraftModeTellsWhenComposedItemsTakeTheCost)
{
    frmTarmeno* w = arranca(QStringLiteral("@ParametroAdicional=BORRADOR;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->pBorrador);
    const QString insumo = valor("SELECT IDARTICULOINSUMO FROM V_MA_INSUMOS WHERE IDARTICULO = " + c25("COMBO-ASADO"))
                               .toString()
                               .trimmed();
    ASSERT_FALSE(insumo.isEmpty());
    abrePorCodigo(*w, insumo);
    ASSERT_TRUE(w->mModificacion);
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + c25(insumo);
    const double costo = valor("SELECT COSTO" + donde).toDouble();
    QLineEdit* caja = w->Txt(QStringLiteral("Costo"));
    ASSERT_TRUE(caja);
    // the cost typed, or the supplier's list price it comes from
    if (!caja->isEnabled())
        caja = w->Txt(QStringLiteral("PRECIO") + w->mClaseListaProv.trimmed());
    ASSERT_TRUE(caja && caja->isEnabled());
    auto& op = testsupport::op();
    op.clear();
    ventanatest::reemplaza(caja, QString::number(int(costo) + 7), true);
    op.clear();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(op.messages(), std::vector<QString>{AvisoCostoEnBorrador(insumo)});
    EXPECT_DOUBLE_EQ(valor("SELECT COSTO" + donde).toDouble(), costo);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR WHERE TIPOLISTA = 'B' AND IDARTICULO = " + c25(insumo))
                  .toInt(),
              1);
}

// The categories stay with their item through an unchanged F2, whatever
// opened it; cleared by Esc or by the save, the card gives the next
// new item none of them.
TEST_F(Reparaciones, CategoriesStayWithTheirItemOnly)
{
    ASSERT_EQ(categorias("COMBO-ASADO"), 2);
    for (const char* linea : {"@IdArticulo=COMBO-ASADO;", ""}) {
        SCOPED_TRACE(linea);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(QString::fromLatin1(linea));
        ASSERT_TRUE(w);
        if (!*linea)
            abrePorCodigo(*w, QStringLiteral("COMBO-ASADO"));
        ASSERT_TRUE(w->mModificacion);
        grabaSinAvisos(*w, linea);
        EXPECT_EQ(categorias("COMBO-ASADO"), 2);
    }

    const struct Limpieza {
        const char* nombre;
        Qt::Key tecla;
    } limpiezas[] = {{"Esc", Qt::Key_Escape}, {"F2", Qt::Key_F2}};
    int n = 0;
    for (const Limpieza& l : limpiezas) {
        SCOPED_TRACE(l.nombre);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=COMBO-ASADO;"));
        ASSERT_TRUE(w);
        w->ChkLimpiar->setChecked(false);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);   // Esc asks before abandoning
        QTest::keyClick(foco(*w), l.tecla);
        testsupport::op().clear();
        ASSERT_FALSE(w->mModificacion);
        const QString nuevo = QStringLiteral("SIN-CATEG-%1").arg(++n);
        w->txtFields[0]->setFocus();
        w->txtFields[0]->selectAll();
        QTest::keyClicks(w->txtFields[0], nuevo);
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mAlta);
        completaYGraba(*w, QStringLiteral("NUEVO SIN CATEGORIAS"));
        ASSERT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + c25(nuevo)).toInt(), 1);
        EXPECT_EQ(categorias(nuevo), 0);
        EXPECT_EQ(categorias("COMBO-ASADO"), 2);
    }
}

// "1 libre" and the gap search on a shown item clear the card first: the
// proposed code is selected in the code box of a cleared card, and the
// item shown keeps its row; a gap search answered No changes nothing.
// Enter on the proposed code, a description, F2: a new item under it.
TEST_F(Reparaciones, FreeCodesClearTheCardFirst)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + c25("1");
    const QString descripcion = valor("SELECT DESCRIPCION" + donde).toString();
    QLineEdit* caja = w->Txt(QStringLiteral("descripcion"));

    const auto editaYPide = [&](const std::function<void()>& pide) {
        abrePorCodigo(*w, QStringLiteral("1"));
        ASSERT_TRUE(w->mModificacion);
        caja->setFocus();
        caja->selectAll();
        QTest::keyClicks(caja, QStringLiteral("EDITADO"));
        testsupport::op().clear();
        pide();
    };

    // The gap search answered No: the item and its edit stay.
    editaYPide([&] {
        testsupport::op().pushAnswer(Msg::No);
        w->ToolbarCodigo->actions().first()->trigger();
    });
    EXPECT_TRUE(w->mModificacion);
    EXPECT_EQ(caja->text(), "EDITADO");

    const std::function<void()> botones[] = {
        [&] {
            testsupport::op().pushAnswer(Msg::Yes);   // the edit may go
            QTest::mouseClick(w->cmdLibre, Qt::LeftButton);
        },
        [&] {
            testsupport::op().pushAnswer(Msg::Yes);
            w->ToolbarCodigo->actions().first()->trigger();
        },
    };
    for (const auto& pide : botones) {
        w->Inicializa();
        editaYPide(pide);
        EXPECT_FALSE(w->mModificacion);
        EXPECT_TRUE(caja->text().isEmpty());
        const QString libre = w->txtFields[0]->text().trimmed();
        ASSERT_FALSE(libre.isEmpty());
        EXPECT_TRUE(w->txtFields[0]->isEnabled());
        EXPECT_EQ(w->txtFields[0]->selectedText().trimmed(), libre);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + c25(libre)).toInt(), 0);
        // Item 1 keeps its row.
        EXPECT_EQ(valor("SELECT DESCRIPCION" + donde).toString(), descripcion);
    }

    // "1 libre", Enter on the proposed code, a description and a unit, F2:
    // a new item under that code; item 1 as it was.  When the search
    // returns, the card is the active window with the focus in the code
    // box, whichever window was active when it began.
    w->Inicializa();
    QWidget otra;
    editaYPide([&] {
        otra.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&otra));
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::mouseClick(w->cmdLibre, Qt::LeftButton);
    });
    EXPECT_TRUE(Activacion::EsActiva(w));
    EXPECT_EQ(QApplication::focusWidget(), w->txtFields[0]);
    const QString libre = w->txtFields[0]->text().trimmed();
    ASSERT_FALSE(libre.isEmpty());
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    EXPECT_TRUE(w->mAlta);
    EXPECT_TRUE(Activacion::EsActiva(w));
    completaYGraba(*w, QStringLiteral("NUEVO EN CODIGO LIBRE"));
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + c25(libre)).toString().trimmed(),
              "NUEVO EN CODIGO LIBRE");
    EXPECT_EQ(valor("SELECT DESCRIPCION" + donde).toString(), descripcion);
}

// "1 libre" over a typed edit asks what Esc asks, No the default: No keeps
// the item, the edit and the cursor in the edited box, and writes nothing;
// Yes clears the card and proposes the code.  Over an item left as shown,
// a new item's code alone, or an empty card, nothing is asked.
TEST_F(Reparaciones, FreeCodeAsksBeforeThrowingAnEditAway)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    QLineEdit* caja = w->Txt(QStringLiteral("descripcion"));
    const QString pregunta = QStringLiteral("¿Realmente desea abandonar la carga de datos?");
    const auto preguntas = [&] {
        int n = 0;
        for (const auto& p : testsupport::op().prompts()) {
            if (p.text != pregunta)
                ADD_FAILURE() << p.text.toStdString();
            else if (p.defaultAnswer() == Msg::No)
                ++n;
            else
                ADD_FAILURE() << "Yes is the default";
        }
        testsupport::op().clear();
        return n;
    };
    const auto libre = [&] { QTest::mouseClick(w->cmdLibre, Qt::LeftButton); };

    // Typed into the description of item 1 (left by Enter, or still in
    // the box), into its cost, and into a new item's description.
    struct Caso {
        const char* codigo;
        const char* campo;
        const char* texto;
        bool enter;
    };
    const Caso casos[] = {
        {"1", "descripcion", "EDITADO", true},
        {"1", "descripcion", "SIN ENTER", false},
        {"1", "Kilos", "123", true},
        {"NUEVO-LIBRE", "descripcion", "A MEDIO CARGAR", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo + std::string(" ") + c.campo);
        w->Inicializa();
        abrePorCodigo(*w, QString::fromLatin1(c.codigo));
        ASSERT_TRUE(w->mModificacion || w->mAlta);
        testsupport::op().clear();
        QLineEdit* editada = w->Txt(QString::fromLatin1(c.campo));
        ASSERT_TRUE(editada && editada->isEnabled());
        // Its tab in sight, as the clerk clicks it.
        QList<QWidget*> paginas;
        for (QWidget* p = editada->parentWidget(); p && p != w; p = p->parentWidget())
            paginas.prepend(p);
        for (QWidget* p : paginas)
            if (auto* pestanas = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (const int i = pestanas->indexOf(p); i >= 0 && pestanas->currentIndex() != i)
                    QTest::mouseClick(pestanas->tabBar(), Qt::LeftButton, {},
                                      pestanas->tabBar()->tabRect(i).center());
        ASSERT_TRUE(editada->isVisible());
        editada->setFocus();
        editada->selectAll();
        QTest::keyClicks(editada, QString::fromLatin1(c.texto));
        if (c.enter)
            QTest::keyClick(editada, Qt::Key_Return);
        testsupport::op().clear();
        const QString escrito = editada->text();
        const QStringList antes = volcadotest::Volcado();

        // The cursor where the clerk left it (the next box after Enter).
        QWidget* cursor = QApplication::focusWidget();
        testsupport::op().pushAnswer(Msg::No);
        libre();
        EXPECT_EQ(preguntas(), 1);
        EXPECT_TRUE(w->mModificacion || w->mAlta);
        EXPECT_EQ(w->txtFields[0]->text().trimmed(), QString::fromLatin1(c.codigo));
        EXPECT_EQ(editada->text(), escrito);
        EXPECT_EQ(QApplication::focusWidget(), cursor);
        EXPECT_EQ(diferencias(antes), "");

        testsupport::op().pushAnswer(Msg::Yes);
        libre();
        EXPECT_EQ(preguntas(), 1);
        EXPECT_FALSE(w->mModificacion || w->mAlta);
        EXPECT_TRUE(caja->text().isEmpty());
        EXPECT_FALSE(w->txtFields[0]->text().trimmed().isEmpty());
        EXPECT_EQ(QApplication::focusWidget(), w->txtFields[0]);
        EXPECT_EQ(diferencias(antes), "");
    }

    // Nothing typed: an item as shown, a new item's code alone, an empty card.
    for (const char* codigo : {"1", "NUEVO-LIBRE", ""}) {
        SCOPED_TRACE(codigo);
        w->Inicializa();
        if (*codigo)
            abrePorCodigo(*w, QString::fromLatin1(codigo));
        testsupport::op().clear();
        libre();
        EXPECT_EQ(preguntas(), 0);
        EXPECT_FALSE(w->mModificacion || w->mAlta);
        EXPECT_FALSE(w->txtFields[0]->text().trimmed().isEmpty());
    }
}

// A new item saved with F2, the question whether it goes to every sale list
// answered either way: the card is cleared with the cursor in the code box,
// as after any F2, and the database holds the new item and nothing else
// changed (the item has no sale price: Yes puts it in no sale list and says
// so).
TEST_F(Reparaciones, ANewItemsSaveLeavesTheCursorInTheCodeBox)
{
    frmTarmeno* w = arrancaActiva({});
    ASSERT_TRUE(w);
    for (int respuesta : {int(Msg::No), int(Msg::Yes)}) {
        SCOPED_TRACE(respuesta);
        const QString codigo = respuesta == Msg::No ? QStringLiteral("NUEVO-NO") : QStringLiteral("NUEVO-SI");
        const QStringList antes = volcadotest::Volcado();
        abrePorCodigo(*w, codigo);
        ASSERT_TRUE(w->mAlta);
        QLineEdit* caja = w->Txt(QStringLiteral("descripcion"));
        ASSERT_EQ(QApplication::focusWidget(), caja);
        QTest::keyClicks(caja, QStringLiteral("ARTICULO ") + codigo);
        QTest::keyClick(caja, Qt::Key_Return);
        // The unit typed: its code search opens, Enter takes the unit; the
        // clerk goes back to the unit box with a click and saves from it,
        // so that F2's release falls in a box with a code search.
        QLineEdit* unidad = w->Txt(QStringLiteral("IdUnidad"));
        QTest::mouseClick(unidad, Qt::LeftButton);
        unidad->selectAll();
        QTest::keyClicks(unidad, QStringLiteral("1"));
        ASSERT_FALSE(w->BusquedaCodigo1->isHidden());
        QTest::keyClick(foco(*w), Qt::Key_Return);
        ASSERT_TRUE(w->BusquedaCodigo1->isHidden());
        QTest::mouseClick(unidad, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), unidad);
        testsupport::op().clear();
        // The question is a window of its own: it takes the activation
        // while it is asked and gives nothing back when it closes.
        testsupport::op().push([respuesta](const OperatorPrompt&, ModalRequest*) -> QVariant {
            QWidget pregunta;
            pregunta.show();
            EXPECT_TRUE(QTest::qWaitForWindowActive(&pregunta));
            pregunta.hide();
            return respuesta;
        });
        QTest::keyClick(foco(*w), Qt::Key_F2);
        bool preguntado = false, avisado = false;
        for (const auto& p : testsupport::op().prompts()) {
            preguntado = preguntado || p.text.contains(QStringLiteral("listas de precios de ventas"));
            avisado = avisado || p.text.contains(QStringLiteral("no tiene precio de venta"));
        }
        EXPECT_TRUE(preguntado);
        EXPECT_EQ(avisado, respuesta == Msg::Yes);
        EXPECT_FALSE(w->mError);
        EXPECT_FALSE(w->mAlta);
        EXPECT_TRUE(Activacion::EsActiva(w));
        // In the code box itself, the code search under it closed, also
        // once the events the save left behind have been delivered.
        for (int vuelta = 0; vuelta < 2; ++vuelta) {
            SCOPED_TRACE(vuelta);
            QWidget* cursor = QApplication::focusWidget();
            ASSERT_TRUE(cursor);
            EXPECT_EQ(cursor, w->txtFields[0]) << cursor->objectName().toStdString();
            EXPECT_TRUE(cursor->isVisible() && cursor->isEnabled());
            EXPECT_TRUE(w->BusquedaCodigo1->isHidden());
            QApplication::processEvents();
        }
        // Rows of the new item only, in no sale list.
        const QStringList cambios = volcadotest::Diferencias(antes, volcadotest::Volcado());
        EXPECT_FALSE(cambios.isEmpty());
        int enListas = 0;
        for (const QString& c : cambios) {
            if (c.contains(QStringLiteral("VL_TRIGRAMAS")))   // the search index of descriptions
                continue;
            EXPECT_TRUE(c.startsWith(u'+') && c.contains(codigo)) << c.toStdString();
            enListas += c.contains(QStringLiteral("V_MA_PRECIOS:")) && c.contains(QStringLiteral("TIPOLISTA=V"));
        }
        EXPECT_EQ(enListas, 0);
    }
}

// Esc in the code search open over the unit box of item 1 closes the
// search: the box keeps what was typed, before the search opened and in
// it, with the cursor; the item stays open and nothing is stored.
TEST_F(Reparaciones, EscInTheCodeSearchKeepsWhatWasTyped)
{
    frmTarmeno* w = arrancaActiva(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    const QStringList antes = volcadotest::Volcado();
    QLineEdit* unidad = w->Txt(QStringLiteral("IdUnidad"));
    QTest::mouseClick(unidad, Qt::LeftButton);
    unidad->selectAll();
    QTest::keyClick(unidad, Qt::Key_1);
    ASSERT_FALSE(w->BusquedaCodigo1->isHidden());
    ASSERT_EQ(foco(*w), w->BusquedaCodigo1->TxtBusqueda());
    QTest::keyClick(foco(*w), Qt::Key_2);
    QTest::keyClick(foco(*w), Qt::Key_Escape);
    EXPECT_TRUE(w->BusquedaCodigo1->isHidden());
    EXPECT_EQ(unidad->text(), "12");
    EXPECT_EQ(QApplication::focusWidget(), unidad);
    EXPECT_EQ(unidad->cursorPosition(), 2);
    EXPECT_TRUE(w->mModificacion) << "the item was left";
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(diferencias(antes), "");
}

// F3 proposes the next free code, selected, and opens no code search over
// it: typing replaces it.  "Consultar" serves the code box again once the
// card of an item given on the command line is cleared.
TEST_F(Reparaciones, NewItemKeys)
{
    frmTarmeno* w = arranca({});
    ASSERT_TRUE(w);
    // Start-up leaves the card active: the first keys go to it.
    EXPECT_TRUE(Activacion::EsActiva(w));
    w->txtFields[0]->setFocus();
    QTest::keyClick(w->txtFields[0], Qt::Key_F3);
    ASSERT_FALSE(w->txtFields[0]->text().trimmed().isEmpty());
    EXPECT_TRUE(w->BusquedaCodigo1->isHidden());
    EXPECT_EQ(QApplication::focusWidget(), w->txtFields[0]);
    QTest::keyClicks(foco(*w), QStringLiteral("NUEVO1"));
    EXPECT_EQ(w->txtFields[0]->text(), "NUEVO1");

    for (Qt::Key tecla : {Qt::Key_Escape}) {
        delete FichaArticulos::actual();
        w = arranca(QStringLiteral("@IdArticulo=1;"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->mModificacion);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::keyClick(foco(*w), tecla);
        testsupport::op().clear();
        ASSERT_FALSE(w->mModificacion);
        EXPECT_EQ(QApplication::focusWidget(), w->txtFields[0]);
        EXPECT_TRUE(w->UtilVel1->ItemEnabled(QStringLiteral("CONSULTAR"))) << tecla;
    }
}

// F10 in draft mode says that drafts do not delete, asking nothing.
TEST_F(Reparaciones, DraftModeDeletesNothingAndSaysSo)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;@ParametroAdicional=BORRADOR;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->pBorrador);
    ASSERT_TRUE(w->mModificacion);
    testsupport::op().clear();
    QTest::keyClick(foco(*w), Qt::Key_F10);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_TRUE(testsupport::op().prompts().front().text.startsWith("En modo borrador no se borran articulos"));
    EXPECT_TRUE(w->mModificacion);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + c25("1")).toInt(), 1);
}

// F10 answered Yes: an item a composite uses as a supply is suspended, and
// the card says so; an item nothing names goes with every row that names
// it.
TEST_F(Reparaciones, DeletionAnswers)
{
    // A supply of the combo.
    const QString insumo = valor("SELECT IDARTICULOINSUMO FROM V_MA_INSUMOS WHERE IDARTICULO = " + c25("COMBO-ASADO"))
                               .toString()
                               .trimmed();
    ASSERT_FALSE(insumo.isEmpty());
    frmTarmeno* w = arranca("@IdArticulo=" + insumo + ";");
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::keyClick(foco(*w), Qt::Key_F10);
    ASSERT_EQ(testsupport::op().prompts().size(), 2u);
    EXPECT_TRUE(testsupport::op().prompts().back().text.contains("quedo suspendido"));
    EXPECT_EQ(valor("SELECT CASE WHEN SUSPENDIDO <> 0 THEN 1 ELSE 0 END FROM V_TARMENO WHERE IDARTICULO = "
                    + c25(insumo))
                  .toInt(),
              1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_INSUMOS WHERE IDARTICULOINSUMO = " + c25(insumo)).toInt(), 1);

    // An item with rows in tables that name an item code, itself the
    // composite of a supply (its own lines go with it), named by nothing.
    const QString q = c25("BORRAR-X");
    for (const QString& sql :
         {"INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, COSTO) VALUES (" + q + ", 'BORRAR', '   1', 1)",
          "INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES (" + q + ", '   1')",
          "INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, CANTIDAD) VALUES (" + q + ", " + c25("4") + ", 1)",
          "INSERT INTO CATALOGOS_DETALLE (IDCATALOGO, IDARTICULO) VALUES (999, " + q + ")",
          "INSERT INTO b_articulos_equivalencias (IDARTICULO1, IDARTICULO2) VALUES (" + c25("4") + ", " + q + ")",
          "INSERT INTO V_TARMENO_REL (IDARTICULO) VALUES (" + q + ")",
          "INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO) VALUES (" + q + ", '   1')"})
        ejecutaLocal(sql);
    abrePorCodigo(*w, QStringLiteral("BORRAR-X"));
    ASSERT_TRUE(w->mModificacion);
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::keyClick(foco(*w), Qt::Key_F10);
    EXPECT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + q).toInt(), 0);
    for (const TablasArticulo::Columna& c : TablasArticulo::columnas())
        EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE %2 = ")
                            .arg(QLatin1String(c.tabla), QLatin1String(c.columna))
                        + q)
                      .toInt(),
                  0)
            << c.tabla << "." << c.columna;
    EXPECT_TRUE(w->txtFields[0]->text().trimmed().isEmpty());
}

}  // namespace


// "INVIERNO" typed into item 1's "Temporada" value; then, by case, F2; or a
// click on the description box, which closes the box with its text
// entered into item 1's cell (nothing written yet), and the card's Esc (its
// question answered No, which keeps item 1 and its cell, or Yes); item 6
// typed next.  What was typed is stored in item 1 or nowhere, never in
// item 6, and no box outlives its item.
TEST_F(Reparaciones, ACustomFieldBoxNeverOutlivesItsItem)
{
    enum class Paso { F2, EscNo, EscSi };
    const struct Caso {
        Paso paso;
        const char* nombre;
    } casos[] = {{Paso::F2, "F2"}, {Paso::EscNo, "Esc, No"}, {Paso::EscSi, "Esc, Yes"}};
    const QString temporada = "SELECT P_TEMPORADA FROM V_TARMENO WHERE IDARTICULO = ";
    ASSERT_TRUE(arranca({}));
    auto& op = testsupport::op();
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nombre);
        ventanatest::ejecuta("UPDATE V_TARMENO SET P_TEMPORADA = NULL WHERE IDARTICULO IN (" + c25("1") + ", "
                             + c25("6") + ")");
        frmTarmeno* w = arrancaActiva(QStringLiteral("@IdArticulo=1;"));
        ASSERT_TRUE(w);
        ASSERT_TRUE(w->mModificacion);
        FlexGrid* g = w->MSFlexGrid5;
        muestraPestana(*w, g);
        ASSERT_TRUE(g->isVisible());
        ASSERT_EQ(g->TextMatrix(1, 0), QStringLiteral("Temporada"));
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(1, 1)).center());
        QApplication::processEvents();
        const QStringList antes = volcadotest::Volcado();
        for (const QChar c : QStringLiteral("INVIERNO"))
            ventanatest::teclea(foco(*w), QString(c));
        QLineEdit* caja = w->findChild<QLineEdit*>(QStringLiteral("txtEdit"));
        ASSERT_TRUE(caja);
        ASSERT_FALSE(caja->isHidden());
        ASSERT_EQ(caja->text(), QStringLiteral("INVIERNO"));
        op.clear();
        if (k.paso == Paso::F2) {
            grabaSinAvisos(*w, k.nombre);
            EXPECT_TRUE(caja->isHidden());
            EXPECT_EQ(valor(temporada + c25("1")).toString().trimmed(), QStringLiteral("INVIERNO"));
        } else {
            QLineEdit* otra = w->Txt(QStringLiteral("descripcion"));
            ASSERT_TRUE(otra);
            muestraPestana(*w, otra);
            QTest::mouseClick(otra, Qt::LeftButton, {}, otra->rect().center());
            QApplication::processEvents();
            EXPECT_TRUE(caja->isHidden());
            EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("INVIERNO"));
            EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList{});
            op.pushAnswer(k.paso == Paso::EscSi ? Msg::Yes : Msg::No);
            QTest::keyClick(foco(*w), Qt::Key_Escape);
            QApplication::processEvents();
            ASSERT_EQ(op.prompts().size(), 1u);
            EXPECT_EQ(op.prompts()[0].text, QStringLiteral("¿Realmente desea abandonar la carga de datos?"));
            EXPECT_NE(op.prompts()[0].style & int(Msg::DefaultButton2), 0);
            op.clear();
            EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList{});
            EXPECT_TRUE(caja->isHidden());
            if (k.paso == Paso::EscNo) {
                EXPECT_TRUE(w->mModificacion);
                EXPECT_EQ(w->txtFields[0]->text().trimmed(), QStringLiteral("1"));
                EXPECT_EQ(g->TextMatrix(1, 1), QStringLiteral("INVIERNO"));
                continue;
            }
        }
        // item 6 next: its value empty, no box open over it, and its F2
        // stores nothing of what was typed for item 1
        abrePorCodigo(*w, QStringLiteral("6"));
        ASSERT_TRUE(w->mModificacion);
        EXPECT_EQ(w->txtFields[0]->text().trimmed(), QStringLiteral("6"));
        EXPECT_TRUE(caja->isHidden());
        EXPECT_EQ(g->TextMatrix(1, 1), QString());
        const QStringList antes6 = volcadotest::Volcado();
        grabaSinAvisos(*w, k.nombre);
        EXPECT_EQ(volcadotest::Diferencias(antes6, volcadotest::Volcado()), QStringList{});
        EXPECT_TRUE(valor(temporada + c25("6")).isNull());
    }
}

// A supply's quantity typed on COMBO-ASADO and left by a click on another
// cell: a value that is no number is refused there (the cell given back
// its stored text, nothing stored), a number is entered
// as Enter enters it and F2 stores it.
TEST_F(Reparaciones, ASupplyQuantityLeftByAClickIsEnteredOrKept)
{
    frmTarmeno* w = arrancaActiva(QStringLiteral("@IdArticulo=COMBO-ASADO;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    QTabBar* barra = w->SSTab1->tabBar();
    QTest::mouseClick(barra, Qt::LeftButton, {}, barra->tabRect(4).center());
    QApplication::processEvents();
    FlexGrid* g = w->MSFlexGrid2;
    auto* caja = w->findChild<QLineEdit*>(QStringLiteral("TxtEdit2"));
    ASSERT_TRUE(g && caja && g->isVisible());
    ASSERT_GT(g->Rows(), 2);
    const int col = 3;
    const QString celda = g->TextMatrix(1, col);
    const QString insumo = g->TextMatrix(1, 0).trimmed();
    const auto clic = [&](int fila, int c) {
        QTest::mouseClick(g->viewport(), Qt::LeftButton, {}, g->visualRect(g->model()->index(fila, c)).center());
        QApplication::processEvents();
    };
    const QStringList antes = volcadotest::Volcado();
    auto& op = testsupport::op();

    clic(1, col);
    op.clear();
    op.pushAnswer(Msg::Ok);
    for (const QChar c : QStringLiteral("x7"))
        ventanatest::teclea(foco(*w), QString(c));
    ASSERT_FALSE(caja->isHidden());
    const QString tecleado = caja->text();
    clic(2, col);
    QApplication::processEvents();
    // refused: told once, the cell given back its stored text, the box
    // closed
    EXPECT_EQ(op.messages().size(), 1u);
    EXPECT_TRUE(caja->isHidden());
    EXPECT_NE(tecleado, celda);
    EXPECT_EQ(g->TextMatrix(1, col), celda);
    EXPECT_EQ(volcadotest::Diferencias(antes, volcadotest::Volcado()), QStringList());

    // typed again, then left the same way
    op.clear();
    clic(1, col);
    ventanatest::teclea(foco(*w), QStringLiteral("6"));
    ASSERT_FALSE(caja->isHidden());
    clic(2, col);
    EXPECT_TRUE(op.messages().empty());
    EXPECT_TRUE(caja->isHidden());
    EXPECT_EQ(Utilidades::TextoACur(g->TextMatrix(1, col)).toDouble(), 6);
    EXPECT_EQ(g->Row(), 2);
    op.clear();
    QTest::keyClick(foco(*w), Qt::Key_F2);
    op.clear();
    EXPECT_DOUBLE_EQ(valor("SELECT CANTIDAD FROM V_MA_INSUMOS WHERE IDARTICULO = " + c25("COMBO-ASADO")
                           + " AND LTRIM(IDARTICULOINSUMO) = " + DB_Dll::Comillas(insumo))
                         .toDouble(),
                     6);
}

// The card's look-up boxes share the item window's rules: a category typed
// by its description is shown by it and stored with F2; a category or a
// unit its table lacks is refused in words, its box keeping the keyboard
// and the text, and F2 then stores no item.
TEST_F(Reparaciones, ATypedLookUpIsResolvedOrRefusedNeverDropped)
{
    const struct Caso {
        const char* campo;
        const char* tecleado;
        const char* mensaje;   // nullptr: resolved
    } casos[] = {
        {"IdCategoria", "parrilla", nullptr},
        {"IdCategoria", "9", "No existe la categoría \"9\""},
        {"IdUnidad", "9", "No existe la unidad de medida \"9\""},
        {"UMCB1", "77", "No existe la unidad de medida \"77\""},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.campo) + " " + k.tecleado);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca({});
        ASSERT_TRUE(w);
        const QString nuevo = QStringLiteral("TECLEADO-%1").arg(++n);
        w->txtFields[0]->setFocus();
        w->txtFields[0]->selectAll();
        QTest::keyClicks(w->txtFields[0], nuevo);
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mAlta);
        QLineEdit* caja = w->Txt(QString::fromLatin1(k.campo));
        caja->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        caja->selectAll();
        QTest::keyClicks(caja, QString::fromUtf8(k.tecleado));
        testsupport::op().clear();
        QTest::keyClick(caja, Qt::Key_Return);
        if (!k.mensaje) {
            EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{});
            EXPECT_EQ(caja->text(), QStringLiteral("PARRILLA, "));
            completaYGraba(*w, QStringLiteral("NUEVO CON CATEGORIA"));
            EXPECT_EQ(categorias(nuevo), 1);
            EXPECT_EQ(valor("SELECT IDCATEGORIA FROM V_MA_ARTCATREL WHERE IDARTICULO = " + c25(nuevo)).toString(),
                      QStringLiteral("   1"));
            continue;
        }
        const std::vector<QString> m = testsupport::op().messages();
        ASSERT_FALSE(m.empty());
        EXPECT_TRUE(m.front().startsWith(QString::fromUtf8(k.mensaje))) << m.front().toStdString();
        EXPECT_EQ(QApplication::focusWidget(), caja);
        EXPECT_EQ(caja->text(), QString::fromUtf8(k.tecleado));
        testsupport::op().clear();
        QTest::keyClick(w->Txt(QStringLiteral("descripcion")), Qt::Key_F2);
        EXPECT_TRUE(w->mError);
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + c25(nuevo)).toInt(), 0);
        EXPECT_EQ(caja->text(), QString::fromUtf8(k.tecleado));
    }
}

// In draft mode, Esc over a refused box asks "¿Realmente desea abandonar
// ...?" alone: the question taking the focus is no leaving of the box, so
// the refusal does not come up again over it.  Answered No, the box keeps
// its text and is refused again when left for another box.
TEST_F(Reparaciones, EscOverARefusalAsksAlone)
{
    frmTarmeno* w = arrancaActiva(QStringLiteral("@IdArticulo=1;@ParametroAdicional=BORRADOR;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->pBorrador);
    ASSERT_TRUE(w->mModificacion);
    QLineEdit* unidad = w->Txt(QStringLiteral("IdUnidad"));
    unidad->setFocus(Qt::TabFocusReason);
    unidad->selectAll();
    QTest::keyClicks(unidad, QStringLiteral("9"));
    testsupport::op().clear();
    QTest::keyClick(unidad, Qt::Key_Return);
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    ASSERT_EQ(QApplication::focusWidget(), unidad);

    testsupport::op().clear();
    // The question is a window of its own: it takes the focus while it asks.
    testsupport::op().push([](const OperatorPrompt&, ModalRequest*) {
        QWidget pregunta;
        pregunta.show();
        QApplication::setActiveWindow(&pregunta);
        QApplication::processEvents();
        return QVariant(int(Msg::No));
    });
    QTest::keyClick(unidad, Qt::Key_Escape);
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    const std::vector<QString> m = testsupport::op().messages();
    ASSERT_EQ(m.size(), 1u) << m.back().toStdString();
    EXPECT_TRUE(m.front().startsWith(QStringLiteral("¿Realmente desea abandonar")));
    EXPECT_TRUE(w->mModificacion);
    EXPECT_EQ(unidad->text(), QStringLiteral("9"));

    testsupport::op().clear();
    w->Txt(QStringLiteral("descripcion"))->setFocus(Qt::TabFocusReason);
    QApplication::processEvents();
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages().front().startsWith(QStringLiteral("No existe la unidad de medida")));
}

// A code typed into a look-up box and saved with F2 from that box, never
// leaving it, whatever "ValidaFamilia" says: one its table lacks is refused
// (with "NO" by the description beside the box, as leaving it does;
// otherwise naming the box), the keyboard back in it and nothing stored.  With "NO"
// a family the table lacks is the one exception: the save creates it, as
// the setting intends.  A code of the table is stored in its code form.
TEST_F(Reparaciones, F2FromALookUpBoxChecksItsTypedCode)
{
    const struct Caso {
        const char* validaFamilia;
        const char* campo;
        const char* tecleado;
        const char* mensaje;    // nullptr: stored
        const char* guardado;   // the column stored
    } casos[] = {
        {"SI", "IdRubro", "99", "No existe el rubro \"99\": ingrese un código de la tabla de rubros o elíjalo con F5.", nullptr},
        {"NO", "IdRubro", "99", "Codigo Inexistente, Tabla v_ta_rubros", nullptr},
        {"SI", "IdTipo", "77", "No existe la marca \"77\": ingrese un código de la tabla de marcas o elíjala con F5.", nullptr},
        {"SI", "IdFamilia", "NOHAY",
         "No existe la familia \"NOHAY\": ingrese un código de la tabla de familias o elíjala con F5.", nullptr},
        {"SI", "UD_STOCK", "88",
         "No existe la unidad de medida \"88\": ingrese un código de la tabla de unidades o elíjala con F5.", nullptr},
        {"SI", "CuentaProveedor", "PR9999", "El Codigo Ingresado es inexistente!!!", nullptr},
        {"SI", "PoliticaPrecios", "ZZZ", "La Politica informada no existe", nullptr},
        {"NO", "IdFamilia", "NUEVAFAM", nullptr, "NUEVAFAM"},
        {"SI", "IdRubro", "3", nullptr, "   3"},
        {"SI", "IdTipo", "1", nullptr, "   1"},
        {"SI", "IdFamilia", "4", nullptr, "4"},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.validaFamilia) + " " + k.campo + " " + k.tecleado);
        delete FichaArticulos::actual();
        // The setting stored, then the program started on it.
        ASSERT_TRUE(arranca({}));
        ventanatest::cfg(QStringLiteral("ValidaFamilia"), QString::fromLatin1(k.validaFamilia));
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca({});
        ASSERT_TRUE(w);
        ASSERT_EQ(w->mValidaFamilia, QString::fromLatin1(k.validaFamilia));
        const QString nuevo = QStringLiteral("CONSULTA-%1").arg(++n);
        abrePorCodigo(*w, nuevo);
        ASSERT_TRUE(w->mAlta);
        for (const auto& [campo, texto] : {std::pair{"descripcion", "NUEVO CON CODIGO"}, std::pair{"IdUnidad", "1"}}) {
            QLineEdit* c = w->Txt(QString::fromLatin1(campo));
            c->setFocus(Qt::TabFocusReason);
            c->selectAll();
            QTest::keyClicks(c, QString::fromLatin1(texto));
            QTest::keyClick(c, Qt::Key_Return);
        }
        QLineEdit* caja = w->Txt(QString::fromLatin1(k.campo));
        ASSERT_TRUE(caja);
        for (QWidget* p = caja->parentWidget(); p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(p) >= 0)
                    tabs->setCurrentWidget(p);
        ASSERT_TRUE(caja->isVisible() && caja->isEnabled());
        caja->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        caja->selectAll();
        ventanatest::teclea(caja, QString::fromLatin1(k.tecleado));
        // Typing opened the code search over the box, where F2 does
        // nothing: Esc closes it, keeping what was typed.
        if (QApplication::focusWidget() != caja)
            QTest::keyClick(foco(*w), Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        ASSERT_EQ(caja->text(), QString::fromLatin1(k.tecleado));
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::No);   // not offered to every sale list
        QTest::keyClick(caja, Qt::Key_F2);
        // F2's release, no dialog between to take it, may open the search
        // over the box again.
        if (k.mensaje && QApplication::focusWidget() != caja)
            QTest::keyClick(foco(*w), Qt::Key_Escape);
        if (k.mensaje) {
            EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{QString::fromUtf8(k.mensaje)});
            EXPECT_TRUE(w->mError);
            EXPECT_EQ(QApplication::focusWidget(), caja);
            EXPECT_EQ(caja->text(), QString::fromLatin1(k.tecleado));
            EXPECT_EQ(diferencias(antes), "");
            continue;
        }
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(valor(QStringLiteral("SELECT %1 FROM V_TARMENO WHERE IDARTICULO = %2")
                            .arg(QString::fromLatin1(k.campo), c25(nuevo)))
                      .toString(),
                  QString::fromLatin1(k.guardado));
        if (QLatin1String(k.campo) == QLatin1String("IdFamilia"))
            EXPECT_EQ(valor(QStringLiteral("SELECT COUNT(*) FROM V_TA_FAMILIAS WHERE IDFAMILIA = '%1'")
                                .arg(QString::fromLatin1(k.tecleado)))
                          .toInt(),
                      1);
    }
}

// A stored item's look-up box given a code its table lacks and F2 from
// that box: beside the refused code the card shows nothing, never the
// description of the code the box held; nothing is stored.
TEST_F(Reparaciones, F2FromALookUpBoxOfAStoredItemLeavesNoOldDescription)
{
    const struct Caso {
        const char* campo;
        const char* tecleado;
    } casos[] = {{"IdRubro", "99"}, {"IdTipo", "77"}, {"IdFamilia", "NOHAY"}, {"UD_STOCK", "88"}};
    int descritas = 0;   // boxes whose description was shown before
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.campo);
        delete FichaArticulos::actual();
        frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=10;"));
        ASSERT_TRUE(w && w->mModificacion);
        QLineEdit* caja = w->Txt(QString::fromLatin1(k.campo));
        ASSERT_TRUE(caja);
        for (QWidget* p = caja->parentWidget(); p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (tabs->indexOf(p) >= 0)
                    tabs->setCurrentWidget(p);
        QLabel* leyenda = nullptr;
        for (QLabel* l : w->lblDesc)
            if (Controles::DataField(l).compare(QString::fromLatin1(k.campo), Qt::CaseInsensitive) == 0)
                leyenda = l;
        ASSERT_TRUE(leyenda);
        const QString antesLeyenda = leyenda->text();
        if (!antesLeyenda.isEmpty() && antesLeyenda != QStringLiteral("..."))
            ++descritas;
        caja->setFocus(Qt::TabFocusReason);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        caja->selectAll();
        ventanatest::teclea(caja, QString::fromLatin1(k.tecleado));
        if (QApplication::focusWidget() != caja)
            QTest::keyClick(foco(*w), Qt::Key_Escape);
        ASSERT_EQ(QApplication::focusWidget(), caja);
        const QStringList antes = volcadotest::Volcado();
        testsupport::op().clear();
        QTest::keyClick(caja, Qt::Key_F2);
        if (QApplication::focusWidget() != caja)
            QTest::keyClick(foco(*w), Qt::Key_Escape);
        ASSERT_EQ(testsupport::op().messages().size(), 1u);
        EXPECT_TRUE(w->mError);
        EXPECT_EQ(caja->text(), QString::fromLatin1(k.tecleado));
        if (antesLeyenda != QStringLiteral("..."))
            EXPECT_EQ(leyenda->text(), "") << antesLeyenda.toStdString();
        EXPECT_EQ(diferencias(antes), "");
    }
    EXPECT_GE(descritas, 2);
}
