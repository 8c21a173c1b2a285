// The cost-change confirmation: the quotation arithmetic, the window on
// both engines (quotations and composites, progress, final message, the
// hidden cancel), an item's prices as its draft reaching a point of sale,
// and both passes after a GRABAR through the program's start-up.
#include <gtest/gtest.h>

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "../core/cfg_fixture.h"
#include "../itemwindow/ventana_util.h"
#include "platform/utilidades.h"
#include "replica_util.h"
#include "replication/frmconfirmar.h"

namespace {

using namespace RT_ARTICULOS;

Currency C(const char* t) { return Currency::fromString(QLatin1String(t)); }

// A worked quotation and its variations, priced from a fixed cost table.
TEST(Cotizar, RecomputesAQuotation)
{
    ModGlobal::gCantidadDecimales = "2";
    const QMap<QString, Currency> costos{{"MAT", 10}, {"IMP", 6},    {"EXT", 2}, {"O1", 1},
                                         {"O2", C("0.5")}, {"O3", 3}, {"O4", C("1.5")}, {"O5", 4}, {"O7", 2}};
    QStringList pedidos;
    const CostoComponente fuente = [&](const QString& c, const QString& l, const QString&, const QString& m) {
        pedidos << c + "|" + l + "|" + m;
        return costos.value(c);
    };
    auto fila = [] {
        FilaCotizacion f;
        f.componentes = {"MAT", "IMP", "EXT", "O1", "O2", "O3", "O4", "O5", "", "O7"};
        f.ancho = 20.0;
        f.largo = 30.0;
        f.micrones = 50.0;
        f.pesoesp = 0.92;      // one unit weighs 2.76
        f.bolsas = 1000.0;     // run of 300 metres
        f.lista = QVariant();
        f.colorpor = 10.0;
        f.colorValorKg = 5.0;
        f.caras = 2;
        f.cant5 = 2.0;
        f.cant7 = 3.0;
        f.porRecargo = 5.0;
        f.porUtilidad = 20.0;
        return f;
    };
    struct Caso {
        const char* nombre;
        std::function<void(FilaCotizacion&)> cambia;
        const char* metros;
        const char* costo;
        const char* precio;
        const char* impresion;
    } casos[] = {
        {"worked", [](FilaCotizacion&) {}, "2", "997.374", "1196.8488", "2565"},
        {"one face", [](FilaCotizacion& f) { f.caras = 1; }, "2", "997.374", "1196.8488", "1575"},
        {"no colour", [](FilaCotizacion& f) { f.colorpor = 0.0; }, "2", "998.823", "1198.5876", "2565"},
        {"metres missing", [](FilaCotizacion&) {}, " ", "1942.374", "2330.8488", "5130"},
        {"metres 0", [](FilaCotizacion&) {}, "0", "1942.374", "2330.8488", "5130"},
        {"no margin", [](FilaCotizacion& f) { f.porUtilidad = 0.0; }, "2", "997.374", "997.374", "2565"},
    };
    for (const Caso& c : casos) {
        FilaCotizacion f = fila();
        c.cambia(f);
        QString moneda = "   ";
        pedidos.clear();
        const ResultadoCotizacion r = Totaliza_Cotizar(f, moneda, fuente, c.metros, "10");
        EXPECT_EQ(r.costo.toString(), c.costo) << c.nombre;
        EXPECT_EQ(r.precio.toString(), c.precio) << c.nombre;
        EXPECT_EQ(r.costoImpresion.toString(), c.impresion) << c.nombre;
        EXPECT_EQ(moneda, "1");
        // Nine look-ups (the empty slot is not asked), no list, currency 1.
        EXPECT_EQ(pedidos.size(), 9) << c.nombre;
        EXPECT_EQ(pedidos.value(0), "MAT||1");
    }
    FilaCotizacion f = fila();
    QString moneda = "2";
    f.lista = "   3";
    pedidos.clear();
    const ResultadoCotizacion r = Totaliza_Cotizar(f, moneda, fuente, "2", "10");
    EXPECT_EQ(pedidos.value(0), "MAT|   3|2");
    EXPECT_EQ(r.costoExtrusion.toString(), "2");
    EXPECT_EQ(r.costoImp.toString(), "3");
    EXPECT_EQ(r.costoOtros5.toString(), "4");

    f.micrones = QVariant();
    EXPECT_THROW(Totaliza_Cotizar(f, moneda, fuente, "2", "10"), std::invalid_argument);
}

QString q25(const QString& c) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(c, 25)); }

class Confirmar : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        cfgtest::abreBase(GetParam(), QStringLiteral("CONFIRMAR"));
        if (HasFatalFailure() || IsSkipped())
            return;
        ModGlobal::gUsuarioLogeado = "ADMIN";
        ModGlobal::gCantidadDecimales = "2";
        ModGlobal::LiberaCacheCfg();
        for (const char* t : {"V_MA_INSUMOS", "V_MA_INSUMOSTAREAS", "v_mv_cotizar"})
            exec(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        articulo("500", "10", false);
        articulo("Q1", "0", false);
        articulo("Q2", "0", false);
        articulo("Q3", "0", false);
        articulo("900", "0", true);
        articulo("C-Z", "0", false);
        exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES (" + q25("900")
             + ", " + q25("500") + ", '   1', 2)");
        exec("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES (" + q25("C-Z")
             + ", " + q25("500") + ", '   1', 2)");
        observa();
    }
    void TearDown() override
    {
        testsupport::op().clear();
        cfgtest::cierraBase();
    }
    void observa()
    {
        QObject::connect(w.PBActualizando, &QProgressBar::valueChanged, [this](int v) { avance << v; });
    }
    static void exec(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    static QVariant lee(const QString& sql)
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute(sql, nullptr, &rs);
        return rs.isOpen() && !rs.EOF_() ? rs.value(0) : QVariant();
    }
    static void articulo(const QString& id, const char* costo, bool sigue)
    {
        exec("DELETE FROM V_TARMENO WHERE IDARTICULO = " + q25(id));
        exec(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, Moneda, COSTO, PRECIO1, TasaIVA, "
                            "ActualizaCosto) VALUES (%1, 'ARTICULO %2', '   1', '   1', %3, 0, 21, %4)")
                 .arg(q25(id), id, QLatin1String(costo), QString::number(sigue ? 1 : 0)));
    }
    // A quotation of `item` with unit weight 1 and no printing run.
    static void cotizacion(const QString& item, const QString& columnas, const QString& valores)
    {
        exec("INSERT INTO v_mv_cotizar (IdArticulo, Cot_Ancho, Cot_Largo, Cot_micrones, Cot_Pesoesp, Cot_Bolsas, "
             "Cot_fecha" + columnas + ") VALUES (" + q25(item) + ", 100, 10, 10, 1, 0, '2024-01-02T00:00:00'" + valores
             + ")");
    }
    static QString cifras(const QString& id)
    {
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT COSTO, PRECIO1, USUARIO FROM V_TARMENO WHERE IDARTICULO = " + q25(id),
                                        nullptr, &rs);
        return rs.moneda("COSTO").toString() + "/" + rs.moneda("PRECIO1").toString() + "/"
             + rs.value(2).toString().trimmed();
    }
    QStringList lista() const
    {
        QStringList l;
        for (int i = 0; i < w.LvwActualizar->topLevelItemCount(); ++i)
            // shown trimmed: the padded key form is for SQL only
            l << w.LvwActualizar->topLevelItem(i)->text(1) + "|"
                     + w.LvwActualizar->topLevelItem(i)->text(2);
        return l;
    }
    void prepara(bool insumos, const QString& codigo)
    {
        w.Insumos = insumos;
        w.codigoArticulo = codigo;
        w.Carga();
        w.pMonedaOriginal = "1";
    }

    FrmConfirmar w;
    QList<int> avance;
};

TEST_P(Confirmar, NothingToListHidesTheWindow)
{
    prepara(false, "Q1");
    EXPECT_FALSE(w.HayDatos);
    EXPECT_FALSE(w.isVisible());
    prepara(true, "Q1");
    EXPECT_FALSE(w.HayDatos);
}

TEST_P(Confirmar, QuotationsAreRecomputedIntoTheirItems)
{
    cotizacion("Q1", ", Cot_Material, Cot_Extrusion, Cot_porutilidad", ", " + q25("500") + ", " + q25("500") + ", 50");
    cotizacion("Q2", ", Cot_Material", ", " + q25("500"));
    cotizacion("Q2", ", Cot_Otros7, Cot_Cant7, Cot_porutilidad", ", " + q25("500") + ", 3, 10");
    ModGlobal::gUsuarioLogeado = "  OPERADOR  ";
    prepara(false, " 500 ");
    ASSERT_TRUE(w.HayDatos);
    EXPECT_EQ(lista(), QStringList({"Q1|ARTICULO Q1", "Q2|ARTICULO Q2", "Q2|ARTICULO Q2"}));
    EXPECT_TRUE(w.cmdCancelar->isHidden());

    testsupport::op().pushAnswer(Msg::Ok);
    w.cmdAutorizar_Click();
    EXPECT_EQ(avance, QList<int>({33, 66, 100}));
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_EQ(testsupport::op().messages()[0], "Actualizanción Finalizada!!!");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "Aviso al Usuario");
    EXPECT_FALSE(w.gCancelo);

    // Material and extrusion 10 each, 50% more; the later quotation of Q2
    // (3 x 10, 10% more) wins.
    EXPECT_EQ(cifras("Q1"), "20/30/OPERADOR");
    EXPECT_EQ(cifras("Q2"), "30/33/OPERADOR");
    EXPECT_EQ(lee("SELECT Cot_CostoExtrusion FROM v_mv_cotizar WHERE IdArticulo = " + q25("Q1")).toDouble(), 10.0);
    EXPECT_EQ(lee("SELECT cot_CostoOtros7 FROM v_mv_cotizar WHERE Cot_Otros7 IS NOT NULL").toDouble(), 10.0);
}

TEST_P(Confirmar, AQuotationThatCannotBePricedIsNamedAndTheOthersGoOn)
{
    cotizacion("Q3", ", Cot_Material", ", " + q25("500"));
    exec("UPDATE v_mv_cotizar SET Cot_micrones = NULL");
    cotizacion("Q1", ", Cot_Material", ", " + q25("500"));
    prepara(false, "500");
    testsupport::op().pushAnswer(Msg::Ok);
    testsupport::op().pushAnswer(Msg::Ok);
    w.cmdAutorizar_Click();
    const auto m = testsupport::op().messages();
    ASSERT_EQ(m.size(), 2u);
    EXPECT_TRUE(m[0].startsWith("No se pudo recalcular la cotización del artículo Q3")) << m[0].toStdString();
    EXPECT_EQ(cifras("Q3"), "0/0/");
    EXPECT_EQ(cifras("Q1"), "10/10/ADMIN");
    EXPECT_EQ(avance, QList<int>({50, 100}));
}

TEST_P(Confirmar, CompositesFollowTheCostAndCancelAsksFirst)
{
    prepara(true, "500");
    ASSERT_TRUE(w.HayDatos);
    EXPECT_EQ(lista(), QStringList({"900|ARTICULO 900"}));   // C-Z does not follow its supplies

    testsupport::op().pushAnswer(Msg::No);
    w.cmdCancelar_Click();
    EXPECT_FALSE(w.gCancelo);
    testsupport::op().clear();

    testsupport::op().pushAnswer(Msg::Ok);
    w.cmdAutorizar_Click();
    EXPECT_EQ(cifras("900").section('/', 0, 0), "20");
    EXPECT_EQ(cifras("C-Z").section('/', 0, 0), "0");
    EXPECT_EQ(avance.value(avance.size() - 1), 100);
    EXPECT_EQ(testsupport::op().messages(), std::vector<QString>{"Actualizanción Finalizada!!!"});

    FrmConfirmar otra;
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::Yes);
    testsupport::op().pushAnswer(Msg::Ok);
    otra.cmdCancelar_Click();
    EXPECT_TRUE(otra.gCancelo);
    const auto p = testsupport::op().prompts();
    ASSERT_EQ(p.size(), 2u);
    EXPECT_EQ(p[0].text, "Si no autoriza, los cambios realizados no se aplicaran. ¿Continuar?");
    EXPECT_EQ(p[1].text, "Grabación Cancelada");
}

INSTANTIATE_TEST_SUITE_P(Motores, Confirmar, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& i) { return i.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace

namespace {

using namespace repltest;

using BorradorPunto = Grupo;

// An item's prices as its draft: only in draft mode and for an active
// item; the item row is repeated in every case; an existing draft keeps
// its other columns; the rows reach the point of sale file.
TEST_F(BorradorPunto, AplicarBorradorWritesAndRepeatsTheDraft)
{
    const BaseCopiada pdv = base(Engine::SQLite, "PDV_BORRADOR");
    ASSERT_FALSE(HasFailure());
    punto("0001", pdv);
    auto cod = [](int n) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::number(n), 25)); };
    auto borradores = [&](const BaseCopiada& b) {
        return leeEn(b, "SELECT COUNT(*) FROM V_MA_PRECIOS_BORRADOR").toInt();
    };
    FrmConfirmar w;

    // Draft mode off: the item row only.
    ejecutaLocal("UPDATE V_TARMENO SET DESCRIPCION = 'CAMBIADA', DESDETRIGGER = 1 WHERE IDARTICULO = " + cod(1));
    w.AplicarBorrador("1", "1", "V");
    EXPECT_EQ(leeLocal("SELECT DESDETRIGGER FROM V_TARMENO WHERE IDARTICULO = " + cod(1)).toInt(), 0);
    EXPECT_EQ(leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + cod(1)).toString(), "CAMBIADA");
    EXPECT_EQ(borradores(local), 0);

    // Draft mode on: a suspended item gets no draft; an unknown code nothing.
    cfg("PreciosArticulosPorBorrador", "SI");
    ModGlobal::LiberaCacheCfg();
    ejecutaLocal("UPDATE V_TARMENO SET SUSPENDIDO = 1 WHERE IDARTICULO = " + cod(2));
    w.AplicarBorrador("2", "1", "V");
    EXPECT_EQ(leeEn(pdv, "SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + cod(2)).toInt(), 1);
    w.AplicarBorrador("NOEXISTE", "1", "V");
    EXPECT_EQ(borradores(local), 0);

    // An active item: list "2" stored as "   2", an existing draft taken
    // over with its other columns kept.
    ejecutaLocal("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO, COSTO, DTO1, USUARIO) VALUES "
                 "('   2', 'V', " + cod(3) + ", 1, 7, 'OTRO')");
    ModGlobal::gUsuarioLogeado = "ADMIN";
    w.AplicarBorrador(" 3", "2", "V");
    const QString fila = "SELECT IDLISTA, NOMBRE, COSTO, PRECIO1, PRECIO3, DTO1, USUARIO FROM V_MA_PRECIOS_BORRADOR";
    auto texto = [&](const BaseCopiada& b) {
        AdoConnection cn;
        cn.Open(testsupport::cadenaConexion(b));
        AdoRecordset rs;
        cn.Execute(fila, nullptr, &rs);
        QStringList t;
        for (; !rs.EOF_(); rs.MoveNext())
            t << rs.value(0).toString() + "|" + rs.value(1).toString().trimmed() + "|" + rs.moneda("COSTO").toString()
                     + "|" + rs.moneda("PRECIO1").toString() + "|" + rs.moneda("PRECIO3").toString() + "|"
                     + rs.moneda("DTO1").toString() + "|" + rs.value(6).toString();
        return t.join(" ; ");
    };
    // Item 3 costs 127.75, its supplier's list price (class 1) too, and it
    // carries no insurance (class 3).
    EXPECT_EQ(texto(local), "   2|MAYORISTA|127.75|127.75|0|7|ADMIN");
    EXPECT_EQ(texto(pdv), texto(local));
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
}

// GRABAR of a new cost of the demo's first item: the quotation pass and
// the composite pass follow the save, each accepted by the operator, and
// leave the quoted item and COMBO-ASADO with the new figures.
TEST(ArranqueConfirmar, GrabarAppliesBothPasses)
{
    using namespace ventanatest;
    const QString kBase = QStringLiteral("CONF_ARRANQUE");
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    const testsupport::BaseCopiada pdv{"sqlite", "CONF_PDV"};
    const QString archivo = ConnString::sqliteFileFor(pdv.nombre);
    QFile::remove(archivo);
    ASSERT_TRUE(QFile::copy(ConnString::sqliteFileFor(kBase), archivo));
    ASSERT_TRUE(ejecutaEn({"sqlite", kBase}, "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, "
                                             "BAJA, PEND_ARTICULOS) VALUES ('0001', 'SUCURSAL', 'sqlite', 'CONF_PDV', 0, 0, 0)"));
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    QStringList vistas;
    auto acepta = [&vistas](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* f = qobject_cast<QDialog*>(t); f && t->objectName() == "FrmConfirmar" && r
                                                       && r->window == "FrmConfirmar") {
                auto* c = static_cast<FrmConfirmar*>(f);
                QStringList filas;
                for (int i = 0; i < c->LvwActualizar->topLevelItemCount(); ++i)
                    filas << c->LvwActualizar->topLevelItem(i)->text(1).trimmed();
                if (filas.isEmpty())
                    continue;   // another pass's window, already hidden
                vistas << (c->Insumos ? "insumos:" : "cotizaciones:") + filas.join(',');
                c->cmdAutorizar_Click();
                return 1;
            }
        return 0;
    };
    escribeCodigo(*w, "1");
    ASSERT_TRUE(w->mModificacion);
    // (the cost follows the supplier's list price, class 1 of the row)
    w->Txt("precio1")->setText("200");
    w->Txt("Costo")->setText("200");
    testsupport::op().push(acepta);
    testsupport::op().pushAnswer(Msg::Ok);
    testsupport::op().push(acepta);
    testsupport::op().pushAnswer(Msg::Ok);
    QString grabar = "GRABAR";
    w->UtilVel1_click(grabar);
    EXPECT_FALSE(w->mError);
    EXPECT_EQ(vistas, QStringList({"cotizaciones:5", "insumos:COMBO-ASADO"}));
    // The quotation of item 5: one unit of weight of material at 200, 40%
    // more.  COMBO-ASADO: 200 + 2 x 118.5 + 3 x 127.75 + 4 x 137 and its
    // tasks (the configured decimals of the demo).
    auto costo = [](const QString& codigo) {
        return Currency::fromVariant(valor("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = "
                                           + DB_Dll::Comillas(codigo)))
            .toString();
    };
    EXPECT_EQ(costo("5"), "200");
    EXPECT_EQ(Currency::fromVariant(valor("SELECT PRECIO1 FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '5'")).toString(),
              "280");
    EXPECT_EQ(costo("COMBO-ASADO"), "1750.78");
    EXPECT_EQ(costo("COMBO-FAMILIAR"), "3501.56");
    // The quoted item and both combos on the point of sale too.
    auto enPunto = [&](const char* codigo) {
        return Currency::fromVariant(leeEn(pdv, QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '%1'")
                                                    .arg(QLatin1String(codigo))))
            .toString();
    };
    EXPECT_EQ(enPunto("5"), "200");
    EXPECT_EQ(enPunto("COMBO-ASADO"), "1750.78");
    EXPECT_EQ(enPunto("COMBO-FAMILIAR"), "3501.56");
    ModGruposEmp::CierraDestino();
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
    QFile::remove(archivo);
}

// The operator changes item 2's list price in the item window and saves
// with F2; the composites that use it (COMBO-ASADO, and COMBO-FAMILIAR
// above it) are confirmed with "Aceptar".  Their costs and re-priced sale
// rows reach the point of sale in one batch, so it ends equal to the
// office; a point that cannot be reached is told once, keeps the pass as
// one piece of work, and gets it whole at its next replication.
TEST(ArranqueConfirmar, TheCompositesOfASaveReachEachPointAsOneBatchAndADeadOneIsToldOnce)
{
    using namespace ventanatest;
    const QString kBase = QStringLiteral("CONF_LOTE");
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 30, &error)) << error.toStdString();
    const testsupport::BaseCopiada oficina{"sqlite", kBase};
    ASSERT_TRUE(ejecutaEn(oficina, "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('RespetarMKUP', "
                                   "'DATOS', 'SI')"));
    const testsupport::BaseCopiada vivo{"sqlite", "CONF_LOTE1"}, caido{"sqlite", "CONF_LOTE2"};
    for (const auto& b : {vivo, caido}) {
        QFile::remove(ConnString::sqliteFileFor(b.nombre));
        ASSERT_TRUE(QFile::copy(ConnString::sqliteFileFor(kBase), ConnString::sqliteFileFor(b.nombre)));
    }
    const QString archivoCaido = ConnString::sqliteFileFor(caido.nombre);
    QFile::remove(archivoCaido + ".fuera");
    ASSERT_TRUE(QFile::rename(archivoCaido, archivoCaido + ".fuera"));
    ASSERT_TRUE(ejecutaEn(oficina, "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA, "
                                   "PEND_ARTICULOS, PEND_PRECIOS) VALUES ('0001', 'SUCURSAL 1', 'sqlite', 'CONF_LOTE1', "
                                   "0, 0, 0, 0), ('0002', 'SUCURSAL 2', 'sqlite', 'CONF_LOTE2', 0, 0, 0, 0)"));
    auto pendientes = [&](const char* donde) {
        return leeEn(oficina, QStringLiteral("SELECT COUNT(*) FROM AUX_REPLICACION WHERE ") + QLatin1String(donde)).toInt();
    };

    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    auto& op = testsupport::op();
    // The save: item 2, a new list price on the cost tab, F2; "Aceptar" on
    // the composites' confirmation.  The rows kept for the dead point by
    // the save itself are counted apart from the pass's.
    QStringList vistas;
    int antesDelPase = -1;
    const auto graba = [&](const QString& precio) {
        vistas.clear();
        op.clear();
        w->txtFields[0]->setFocus();
        QTest::keyClicks(w->txtFields[0], "2");
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mModificacion);
        QTabBar* pestanas = w->SSTab2->tabBar();
        QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
        QLineEdit* precio1 = w->Txt("precio1");
        ASSERT_TRUE(precio1->isEnabled());
        precio1->setFocus();
        QTest::keyClick(precio1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(precio1, precio);
        QTest::keyClick(precio1, Qt::Key_Return);
        QApplication::processEvents();
        op.push([&](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            FrmConfirmar* c = nullptr;
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == "FrmConfirmar" && r && r->window == "FrmConfirmar"
                    && static_cast<FrmConfirmar*>(t)->LvwActualizar->topLevelItemCount() > 0)
                    c = static_cast<FrmConfirmar*>(t);
            if (!c)
                return 0;
            QStringList filas;
            for (int i = 0; i < c->LvwActualizar->topLevelItemCount(); ++i)
                filas << c->LvwActualizar->topLevelItem(i)->text(1);
            vistas << (c->Insumos ? "insumos:" : "cotizaciones:") + filas.join(',');
            antesDelPase = pendientes("1 = 1");
            c->show();
            QTest::mouseClick(c->cmdAutorizar, Qt::LeftButton);
            return c->result();
        });
        op.defaultAnswer = Msg::Ok;
        QTest::keyClick(foco(*w), Qt::Key_F2);
        op.defaultAnswer = Msg::Cancel;
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(vistas, QStringList({"insumos:COMBO-ASADO"}));
    };

    const QStringList antes = filasCompuestos(oficina);
    ASSERT_EQ(diferencia(filasCompuestos(vivo), antes), "");
    graba("300");
    if (HasFatalFailure())
        return;
    const QStringList despues = filasCompuestos(oficina);
    const auto cambiada = [&](const char* codigo) {
        const QString costo = QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = %1")
                                  .arg(DB_Dll::Comillas(Utilidades::FormateaCodigo(QLatin1String(codigo), 25)));
        return leeEn(oficina, costo).toString();
    };
    EXPECT_NE(cambiada("COMBO-ASADO"), "0");
    EXPECT_NE(cambiada("COMBO-FAMILIAR"), "0");
    ASSERT_NE(despues, antes);
    EXPECT_EQ(diferencia(filasCompuestos(vivo), despues), "");

    // One notice for the dead point, naming it and the pass's rows, and
    // the pass kept for it as one piece.
    QStringList avisos;
    for (const auto& p : op.prompts())
        if (p.kind == OperatorPrompt::Message)
            avisos << p.text;
    ASSERT_EQ(avisos.size(), 2) << avisos.join('\n').toStdString();
    EXPECT_TRUE(avisos[0].startsWith("No se pudo conectar con el punto de venta SUCURSAL 2 (0002).\r\nLos cambios "
                                     "quedaron grabados en esta base; las 3 filas de este proceso quedan pendientes"))
        << avisos[0].toStdString();
    EXPECT_EQ(avisos[1], "Actualizanción Finalizada!!!");
    EXPECT_EQ(pendientes("1 = 1"), antesDelPase + 1);
    EXPECT_EQ(pendientes("TIPO = 'L' AND DESTINO = '0002'"), 1);
    EXPECT_EQ(pendientes("DESTINO = '0001'"), 0);

    // Back: the next save delivers the kept piece first, then its own.
    ASSERT_TRUE(QFile::rename(archivoCaido + ".fuera", archivoCaido));
    graba("350");
    const QStringList luego = filasCompuestos(oficina);
    ASSERT_NE(luego, despues);
    EXPECT_EQ(diferencia(filasCompuestos(vivo), luego), "");
    EXPECT_EQ(diferencia(filasCompuestos(caido), luego), "");
    EXPECT_EQ(pendientes("1 = 1"), 0);
    for (const auto& p : op.prompts())
        if (p.kind == OperatorPrompt::Message && p.text != "Actualizanción Finalizada!!!")
            ADD_FAILURE() << p.text.toStdString();

    ModGruposEmp::CierraDestino();
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
    for (const auto& b : {vivo, caido})
        QFile::remove(ConnString::sqliteFileFor(b.nombre));
}

}  // namespace
