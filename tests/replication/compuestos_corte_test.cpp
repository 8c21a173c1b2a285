// Through the program's start-up on an office on PostgreSQL with a SQLite
// point of sale: item 1's new list price saved with F2, both confirmations
// accepted, and the office's server ends the session while the composites'
// pass writes one composite's cost.  The clerk reads that the pass stopped
// and which composites kept their old cost (never that it finished); the
// next F2 of item 1, its cost unchanged, offers the pass again and brings
// the composites and the point up to date.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTest>
#include <QTreeWidget>

#include "../data/engine_util.h"
#include "../itemwindow/ventana_util.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "replica_util.h"
#include "replication/frmconfirmar.h"
#include "replication/lote.h"

namespace {

using namespace ventanatest;

struct Corte {
    const char* nombre;
    const char* compuesto;       // the composite whose cost write ends the session
    QStringList sinCosto;        // the composites the notice names as left
};

void PrintTo(const Corte& c, std::ostream* os) { *os << c.nombre; }

class CompuestosCorte : public ::testing::TestWithParam<Corte> {
protected:
    void TearDown() override
    {
        ModGruposEmp::CierraDestino();
        if (w_) {
            if (pg_ && !base_.isEmpty())
                pg_->dropSessionEnd(base_, "corte_compuesto");
            if (ModGlobal::gDB().gCnn().isOpen() || ModGlobal::gDB().AsegurarConexion())
                cierraPrograma(*w_);
            limpiaArranque(w_, kPunto);
        }
    }
    QString costo(const QString& codigo)
    {
        return Currency::fromVariant(repltest::leeLocal("SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = "
                                                        + DB_Dll::Comillas(codigo)))
            .toString();
    }
    QString costoEnPunto(const QString& codigo)
    {
        return Currency::fromVariant(repltest::leeEn({"sqlite", kPunto},
                                                     "SELECT COSTO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = "
                                                         + DB_Dll::Comillas(codigo)))
            .toString();
    }
    // F2 of item 1 as the clerk saves it, "Aceptar" on each confirmation
    // that lists something: the lists shown and the messages read.
    void graba(const QString& lista, QStringList& vistas, QStringList& mensajes)
    {
        auto& op = testsupport::op();
        op.clear();
        tecleaCodigo(*w_, "1");
        ASSERT_TRUE(w_->mModificacion);
        if (!lista.isEmpty()) {
            QTabBar* pestanas = w_->SSTab2->tabBar();
            QTest::mouseClick(pestanas, Qt::LeftButton, {}, pestanas->tabRect(1).center());
            QLineEdit* precio1 = w_->Txt("precio1");
            ASSERT_TRUE(precio1->isEnabled());
            precio1->setFocus();
            QTest::keyClick(precio1, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(precio1, lista);
            QTest::keyClick(precio1, Qt::Key_Return);
            QApplication::processEvents();
        }
        const auto acepta = [&vistas](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            for (QWidget* t : QApplication::topLevelWidgets())
                if (t->objectName() == "FrmConfirmar" && r && r->window == "FrmConfirmar") {
                    auto* c = static_cast<FrmConfirmar*>(t);
                    QStringList filas;
                    for (int i = 0; i < c->LvwActualizar->topLevelItemCount(); ++i)
                        filas << c->LvwActualizar->topLevelItem(i)->text(1).trimmed();
                    if (filas.isEmpty())
                        continue;
                    vistas << (c->Insumos ? "insumos:" : "cotizaciones:") + filas.join(',');
                    c->show();
                    QTest::mouseClick(c->cmdAutorizar, Qt::LeftButton);
                    return c->result();
                }
            return 0;
        };
        for (int i = 0; i < 6; ++i)
            op.push([&](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
                if (p.kind != OperatorPrompt::Message)
                    return acepta(p, r);
                mensajes << p.text;
                return Msg::Ok;
            });
        op.defaultAnswer = Msg::Ok;
        QTest::keyClick(foco(*w_), Qt::Key_F2);
        op.defaultAnswer = Msg::Cancel;
    }

    static constexpr const char* kPunto = "COMP_CORTE_PDV";
    testsupport::PgServer* pg_ = nullptr;
    QString base_;
    FrmTarmenoSuper* w_ = nullptr;
};

TEST_P(CompuestosCorte, AStoppedPassNamesTheCompositesLeftAndTheNextSaveOffersItAgain)
{
    PG_SERVER_OR_SKIP(pg);
    pg_ = pg;
    const Corte& c = GetParam();
    QString error;
    // the point: the demo on SQLite; the office: the demo on PostgreSQL
    ASSERT_TRUE(creaBaseArranque(kPunto, 30, &error)) << error.toStdString();
    dbtest::BaseNueva b;
    dbtest::crearBase(Engine::PostgreSQL, "compcorte", b);
    ASSERT_FALSE(b.nombre.isEmpty());
    base_ = b.nombre.toLower();
    dbtest::abrir(ModGlobal::gDB(), b);
    DemoData::Opciones o;
    o.articulos = 30;
    o.guardaClave = [](const QString& x) { return Claves::Hash(x); };
    ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
    ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) << error.toStdString();
    repltest::ejecutaLocal("DELETE FROM V_TA_TPV");
    repltest::ejecutaLocal("INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, BAJA) VALUES ('0001', "
                           "'SUCURSAL', 'sqlite', " + DB_Dll::Comillas(kPunto) + ", 0, 0)");
    const QString familiar = costo("COMBO-FAMILIAR");
    cierraBase();

    VentanaArticulos::instala();
    Articulos::Main("@Server=" + b.servidor + ";@DbName=" + b.nombre
                    + ";@Usuario=ADMIN;@Password=admin;@UsuarioLogeado=ADMIN;@Caja=1;");
    w_ = VentanaArticulos::actual();
    ASSERT_TRUE(w_);
    QApplication::setActiveWindow(w_);

    ASSERT_TRUE(pg->endSessionAt(base_, "corte_compuesto",
                                 QStringLiteral("AFTER UPDATE ON v_tarmeno FOR EACH ROW WHEN (NEW.idarticulo = '%1')")
                                     .arg(QLatin1String(c.compuesto))))
        << testsupport::PgServer::lastError().toStdString();
    QStringList vistas, mensajes;
    graba("120", vistas, mensajes);
    EXPECT_EQ(vistas, QStringList({"cotizaciones:5", "insumos:COMBO-ASADO"}));
    const QString todos = mensajes.join("\n---\n");
    QStringList detenidos;
    for (const QString& m : mensajes)
        if (m.contains("se detuvo"))
            detenidos << m;
    ASSERT_EQ(detenidos.size(), 1) << todos.toStdString();
    const QString& aviso = detenidos[0];
    EXPECT_TRUE(aviso.startsWith("Se perdio la conexion con el servidor de la base de datos: la actualización de los "
                                 "artículos compuestos que usan el artículo 1 se detuvo antes de terminar."))
        << aviso.toStdString();
    for (const QString& x : c.sinCosto)
        EXPECT_TRUE(aviso.contains(x + " (")) << x.toStdString() << ": " << aviso.toStdString();
    if (c.sinCosto.size() == 1)
        EXPECT_FALSE(aviso.contains("COMBO-ASADO (")) << aviso.toStdString();
    EXPECT_TRUE(aviso.contains("grabe otra vez el artículo 1")) << aviso.toStdString();
    // (the quotations' pass before it did end)
    EXPECT_EQ(todos.count("Finalizada"), 1) << todos.toStdString();
    // (nothing else claims the pass as saved)
    for (const QString& m : mensajes)
        if (m != aviso)
            EXPECT_FALSE(m.contains("quedaron grabados")) << m.toStdString();
    ModGruposEmp::CierraDestino();

    // the server back, the session again; item 1 saved once more as it is
    ASSERT_TRUE(pg->dropSessionEnd(base_, "corte_compuesto"));
    ASSERT_TRUE(ModGlobal::gDB().AsegurarConexion());
    EXPECT_EQ(costo("COMBO-FAMILIAR"), familiar);
    vistas.clear();
    mensajes.clear();
    graba(QString(), vistas, mensajes);
    EXPECT_FALSE(w_->mError);
    EXPECT_EQ(vistas, QStringList({"insumos:COMBO-ASADO"})) << mensajes.join("\n---\n").toStdString();
    EXPECT_TRUE(mensajes.join("\n").contains("Finalizada")) << mensajes.join("\n---\n").toStdString();
    // the whole pass: the composite above COMBO-ASADO follows it, at the
    // office and at the point
    const QString asado = costo("COMBO-ASADO");
    EXPECT_NE(costo("COMBO-FAMILIAR"), familiar);
    EXPECT_EQ(Currency::fromString(costo("COMBO-FAMILIAR")), Currency::fromString(asado) * 2);
    EXPECT_EQ(costoEnPunto("COMBO-ASADO"), asado);
    EXPECT_EQ(costoEnPunto("COMBO-FAMILIAR"), costo("COMBO-FAMILIAR"));
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    // and not offered again after it ended
    vistas.clear();
    mensajes.clear();
    graba(QString(), vistas, mensajes);
    EXPECT_EQ(vistas, QStringList());
}

INSTANTIATE_TEST_SUITE_P(
    Compuestos, CompuestosCorte,
    ::testing::Values(Corte{"EnElPrimero", "COMBO-ASADO", {"COMBO-ASADO", "COMBO-FAMILIAR"}},
                      Corte{"EnElSegundo", "COMBO-FAMILIAR", {"COMBO-FAMILIAR"}}),
    [](const auto& i) { return std::string(i.param.nombre); });

}  // namespace
