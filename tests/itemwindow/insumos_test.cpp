// The bill of a composite item on the item window, offscreen, on both
// engines with the scripted operator: its supplies loaded once and priced,
// the production box, the cost of the bill shown and applied to the
// supplier's list price, the copy from another item, a failed read of the
// supplies, and the tab in the started program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QSqlDriver>
#include <QTest>
#include <sqlite3.h>

#include "../data/dbtest_util.h"
#include "core/modglobal.h"
#include "core/modglobal_fmt.h"
#include "itemwindow/frmtarmenosuper.h"
#include "lookup/lib_frmcons3.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kCompuesto = QStringLiteral("TRES46");

QString enForma(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

QString importe(double v) { return ModGlobal::FmtMonedaCur(Currency::fromDouble(v).raw(), 2); }

// An item of the demo used as a supply: its code and stored cost.
struct Supply {
    QString codigo;
    double costo;
};

class Insumos : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("INSUMOS46"));
        RETURN_IF_SKIPPED_OR_FAILED();
        preparaSesion(QStringLiteral("PC46|PRUEBA"));
        // Three supplies taken from the demo's composite item, in the unit
        // it uses for them, quantities 1, 2 and 3, and one task of 15
        // minutes; the origin stored as bought abroad.
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT IDARTICULOINSUMO, IDUNIDADINSUMO FROM V_MA_INSUMOS WHERE IDARTICULO = "
                                            + enForma("COMBO-ASADO") + " ORDER BY IDARTICULOINSUMO",
                                        rs);
        QStringList unidades;
        for (; rs.isOpen() && !rs.EOF_() && supplies_.size() < 3; rs.MoveNext()) {
            supplies_.push_back({rs.Fields(0).Value().toString().trimmed(), 0});
            unidades << rs.Fields(1).Value().toString();
        }
        for (Supply& i : supplies_)
            i.costo = valor("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = " + enForma(i.codigo)).toDouble();
        ASSERT_EQ(supplies_.size(), 3u);
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO, PROCEDENCIA) VALUES (" + enForma(kCompuesto)
                + ", 'PICADA PARA TRES', 0, 'IMPORTADO')");
        unidades_ = unidades;
        insertaLineas();
        ejecuta("INSERT INTO V_MA_INSUMOSTAREAS (IDARTICULO, IDTAREA, DESCRIPCION, MINUTOS, SEGUNDOS) VALUES ("
                + enForma(kCompuesto) + ", '   1', 'ARMADO', 15, 0)");
    }
    void TearDown() override
    {
        terminaSesion();
        ModGlobal::liberarConexiones();
    }

    // The stored bill: 1, 2 and 3 of the supplies and the task (15 minutes
    // of 1200 an hour).
    double total() const
    {
        double t = 300;
        for (size_t i = 0; i < supplies_.size(); ++i)
            t += supplies_[i].costo * double(i + 1);
        return t;
    }

    // The composite item's three supply lines.
    void insertaLineas() const
    {
        for (size_t i = 0; i < 3; ++i)
            ejecuta("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ("
                    + enForma(kCompuesto) + ", " + enForma(supplies_[i].codigo) + ", "
                    + DB_Dll::Comillas(unidades_[int(i)]) + ", " + QString::number(i + 1) + ")");
    }

    std::vector<Supply> supplies_;
    QStringList unidades_;
};

INSTANTIATE_TEST_SUITE_P(Motores, Insumos, dbtest::kMotores, dbtest::nombreMotor);

TEST_P(Insumos, LineasCargadasUnaVezYOrigenDeProduccion)
{
    FrmTarmenoSuper w;
    escribeCodigo(w, kCompuesto);
    ASSERT_TRUE(w.mModificacion);
    FlexGrid* s = w.MSFlexGrid2;
    ASSERT_EQ(s->Rows(), 4);
    for (int f = 1; f <= 3; ++f) {
        EXPECT_EQ(s->TextMatrix(f, 0), supplies_[size_t(f - 1)].codigo);
        EXPECT_EQ(s->TextMatrix(f, 3), QString::number(f));
        EXPECT_EQ(s->TextMatrix(f, 4), importe(supplies_[size_t(f - 1)].costo * f)) << f;
    }
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, 4), importe(300));
    EXPECT_EQ(w.LblCalculoInsumos->text(), "Calculo Insumos $ " + importe(total()));
    EXPECT_TRUE(w.TxtEdit2->isHidden());

    // A second load of the same item leaves the edited grid alone.
    s->setTextMatrix(2, 3, QStringLiteral("9"));
    w.CargarInsumos();
    EXPECT_EQ(s->Rows(), 4);
    EXPECT_EQ(s->TextMatrix(2, 3), "9");

    // The stored origin is no production: ticking and unticking the box
    // leaves the origin empty.
    QLineEdit* origen = w.Txt("Procedencia");
    EXPECT_FALSE(w.ChkProduccion->isChecked());
    EXPECT_EQ(origen->text().trimmed(), "IMPORTADO");
    w.ChkProduccion->setChecked(true);
    EXPECT_EQ(origen->text(), "PRODUCCION");
    EXPECT_FALSE(origen->isEnabled());
    w.ChkProduccion->setChecked(false);
    EXPECT_EQ(origen->text(), "");
    EXPECT_TRUE(origen->isEnabled());

    // The percentage mode: the total label shows column 3 as it stood
    // (1 + 9 + 3), the supplies grid is laid out again, the task stays.
    w.ChkInsumosPorPorcentaje->setChecked(true);
    EXPECT_EQ(w.lblAcumPorcentaje->text(), "13 %");
    EXPECT_FALSE(w.lblAcumPorcentaje->isHidden());
    EXPECT_EQ(s->Rows(), 2);
    EXPECT_EQ(s->Cols(), 4);
    EXPECT_EQ(w.MSFlexGrid4->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, 4), importe(300));
    // Only the task counts now.
    w.CalculaCostoConInsumos(false);
    EXPECT_EQ(w.lblCosto->text(), importe(300));
}

TEST_P(Insumos, CostoDelInsumoSeAplicaYElDeLaTareaSoloSeMuestra)
{
    FrmTarmenoSuper w;
    escribeCodigo(w, kCompuesto);
    ASSERT_TRUE(w.mModificacion);
    QLineEdit* costo = w.Txt("COSTO");
    QLineEdit* lista = w.Txt("PRECIO1");
    auto* aplicar = w.findChild<QPushButton*>(QStringLiteral("CmdAplicarCostosInsumos"));
    ASSERT_TRUE(aplicar);

    // Unticked: "Aplicar" only shows the total.
    const QString listaAntes = lista->text();
    aplicar->click();
    EXPECT_EQ(lista->text(), listaAntes);
    EXPECT_TRUE(costo->isEnabled());

    // The notice on the cost box while the cost follows the bill.
    w.chkCosto->setChecked(true);
    QFocusEvent entra(QEvent::FocusIn, Qt::OtherFocusReason);
    QApplication::sendEvent(costo, &entra);
    EXPECT_EQ(costo->toolTip(), "El Costo se Calcula Automáticamente segun insumos!!!");
    w.chkCosto->setChecked(false);
    QApplication::sendEvent(costo, &entra);
    EXPECT_EQ(costo->toolTip(), "");
    w.chkCosto->setChecked(true);

    // A task's minutes change the total shown, not the list price.
    FlexGrid* t = w.MSFlexGrid4;
    t->setRow(1);
    t->setCol(2);
    QTest::keyClick(t, '3');
    QTest::keyClick(w.txtEdit3, '0');
    QTest::keyClick(w.txtEdit3, Qt::Key_Return);
    ASSERT_EQ(t->TextMatrix(1, 4), importe(600));
    const double conTarea = total() + 300;
    EXPECT_EQ(w.lblCosto->text(), importe(conTarea));
    EXPECT_EQ(lista->text(), listaAntes);

    // An accepted supply quantity applies the total at once: list price,
    // then the cost through the item's policy, both locked.
    FlexGrid* s = w.MSFlexGrid2;
    s->setRow(1);
    s->setCol(3);
    QTest::keyClick(s, '4');
    QTest::keyClick(w.TxtEdit2, Qt::Key_Return);
    ASSERT_TRUE(testsupport::op().messages().empty());
    const double nuevo = conTarea + supplies_[0].costo * 3;
    EXPECT_EQ(w.lblCosto->text(), importe(nuevo));
    EXPECT_EQ(lista->text(), importe(nuevo));
    EXPECT_EQ(costo->text(), importe(nuevo));
    EXPECT_FALSE(costo->isEnabled());
    EXPECT_FALSE(lista->isEnabled());

    // A total equal to the cost: "Aplicar" writes the list price again and
    // keeps both locked; the cost stays.
    lista->setText(QStringLiteral("1"));
    aplicar->click();
    EXPECT_EQ(lista->text(), importe(nuevo));
    EXPECT_EQ(costo->text(), importe(nuevo));
    EXPECT_FALSE(lista->isEnabled());
}

TEST_P(Insumos, CopiaDeOtroArticulo)
{
    const QString origen = QStringLiteral("ORIGEN46");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, SUSPENDIDO) VALUES (" + enForma(origen)
            + ", 'ORIGEN DE LA COPIA', 0)");
    ejecuta("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD) VALUES ("
            + enForma(origen) + ", '*SAL GRUESA', '   1', 1)");
    auto& op = testsupport::op();
    // The look-up answered with the row of `descripcion`; `antes` runs
    // before the choice is taken (another station at work).
    auto elige = [&op](const QString& descripcion, std::function<void()> antes) {
        op.push([descripcion, antes](const OperatorPrompt&, ModalRequest* r) -> QVariant {
            auto* l = r ? qobject_cast<Lib_FrmCons3*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>())
                        : nullptr;
            EXPECT_TRUE(l);
            if (!l)
                return 0;
            for (int f = 0; f < l->modelo()->rowCount(); ++f)
                for (int c = 0; c < l->modelo()->columnCount(); ++c)
                    if (l->textoCelda(f, c).trimmed() == descripcion)
                        l->seleccionaFila(f);
            if (antes)
                antes();
            l->Aceptar();
            return l->result();
        });
    };

    FrmTarmenoSuper w;
    escribeCodigo(w, kCompuesto);
    ASSERT_EQ(w.MSFlexGrid2->Rows(), 4);
    auto* copiar = w.findChild<QPushButton*>(QStringLiteral("CmdCopiarInsumos"));
    ASSERT_TRUE(copiar);

    // The free-text line of the other item replaces the three supplies;
    // the task stays.
    elige(QStringLiteral("ORIGEN DE LA COPIA"), {});
    copiar->click();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_TRUE(op.messages().empty()) << op.messages().front().toStdString();
    FlexGrid* s = w.MSFlexGrid2;
    ASSERT_EQ(s->Rows(), 2);
    EXPECT_EQ(s->TextMatrix(1, 0), "*");
    EXPECT_EQ(s->TextMatrix(1, 1), "SAL GRUESA");
    EXPECT_EQ(s->TextMatrix(1, 3), "1");
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, 4), importe(300));
    EXPECT_EQ(w.lblCosto->text(), importe(300));

    // An item whose lines are gone by the time it is chosen: the notice,
    // an empty supplies grid, the task still there.
    elige(QStringLiteral("ORIGEN DE LA COPIA"),
          [origen] { ejecuta("DELETE FROM V_MA_INSUMOS WHERE IDARTICULO = " + enForma(origen)); });
    op.pushAnswer(Msg::Ok);
    copiar->click();
    std::vector<OperatorPrompt> mensajes;
    for (const OperatorPrompt& p : op.prompts())
        if (p.kind == OperatorPrompt::Message)
            mensajes.push_back(p);
    ASSERT_EQ(mensajes.size(), 1u);
    EXPECT_EQ(mensajes[0].text, "El Articulo Seleccionado no contiene insumos");
    EXPECT_EQ(mensajes[0].title, "Aviso al Operador");
    EXPECT_EQ(mensajes[0].style & 0xF0, int(Msg::Critical));
    EXPECT_EQ(s->Rows(), 2);
    EXPECT_EQ(s->TextMatrix(1, 0), "");
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, 4), importe(300));
}

// Statements on the items table naming each of `codigos` (in its stored
// form) that reach the engine while `hacer` runs, counted by the engine.
std::vector<int> lecturasDelArticulo(const QStringList& codigos, const std::function<void()>& hacer)
{
    struct Cuenta {
        QStringList codigos;
        std::vector<int> n;
    } cuenta{codigos, std::vector<int>(size_t(codigos.size()), 0)};
    for (QString& c : cuenta.codigos)
        c = enForma(c);
    auto* h = *static_cast<sqlite3**>(ModGlobal::gDB().gCnn().db().driver()->handle().data());
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void* p, void*) -> int {
            char* e = sqlite3_expanded_sql(static_cast<sqlite3_stmt*>(p));
            const QString sql = QString::fromUtf8(e);
            sqlite3_free(e);
            auto* c = static_cast<Cuenta*>(ctx);
            if (sql.contains(QLatin1String("from v_tarmeno"), Qt::CaseInsensitive))
                for (qsizetype i = 0; i < c->codigos.size(); ++i)
                    if (sql.contains(c->codigos[i]))
                        ++c->n[size_t(i)];
            return 0;
        },
        &cuenta);
    hacer();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return cuenta.n;
}

// In the item master each supply line reads its item once while the bill
// loads (the price comes from that row); in another program the price list
// resolves the code itself.  The line costs are the same either way.
TEST_P(Insumos, CadaInsumoSeLeeUnaVezEnElMaestro)
{
    struct Caso {
        const char* programa;
        int lecturas;
    };
    const struct Restaura {
        ~Restaura() { ModGlobal::setNombreEjecutable(QString()); }
    } restaura;
    QStringList codigos;
    for (const Supply& i : supplies_)
        codigos << i.codigo;
    for (const Caso& c : {Caso{"", 1}, Caso{"V_STOCK", 2}}) {
        SCOPED_TRACE(c.programa);
        ModGlobal::setNombreEjecutable(QString::fromLatin1(c.programa));
        FrmTarmenoSuper w;
        std::vector<int> lecturas;
        if (GetParam() == Engine::SQLite)
            lecturas = lecturasDelArticulo(codigos, [&] { escribeCodigo(w, kCompuesto); });
        else
            escribeCodigo(w, kCompuesto);
        ASSERT_TRUE(w.mModificacion);
        FlexGrid* s = w.MSFlexGrid2;
        ASSERT_EQ(s->Rows(), 4);
        for (int f = 1; f <= 3; ++f)
            EXPECT_EQ(s->TextMatrix(f, 4), importe(supplies_[size_t(f - 1)].costo * f)) << f;
        EXPECT_EQ(w.LblCalculoInsumos->text(), "Calculo Insumos $ " + importe(total()));
        if (GetParam() == Engine::SQLite)
            EXPECT_EQ(lecturas, std::vector<int>(3, c.lecturas));
    }
}

// The supplies that cannot be read are told with the routine's name;
// retry reads them again, any other answer shows the item without them.
TEST_P(Insumos, LecturaFallidaDeLosInsumos)
{
    auto& op = testsupport::op();
    // The table gone (another station rebuilding it), then back.
    const auto repone = [this] {
        ejecuta(QStringLiteral("CREATE TABLE V_MA_INSUMOS (IDARTICULO char(25) NOT NULL, IDARTICULOINSUMO varchar(100) "
                               "NOT NULL, IDUNIDADINSUMO char(4) NULL, CANTIDAD float NULL, CLASEPR smallint NULL, "
                               "CONSTRAINT PK_V_MA_INSUMOS PRIMARY KEY (IDARTICULO, IDARTICULOINSUMO))"));
        insertaLineas();
    };
    ejecuta(QStringLiteral("DROP TABLE V_MA_INSUMOS"));
    op.push([&repone](const OperatorPrompt& p, ModalRequest*) -> QVariant {
        EXPECT_TRUE(p.title.endsWith(" - cargarinsumos")) << p.title.toStdString();
        repone();
        return int(Msg::Retry);
    });
    {
        FrmTarmenoSuper w;
        escribeCodigo(w, kCompuesto);
        EXPECT_EQ(op.pending(), 0);
        EXPECT_TRUE(w.mModificacion);
        EXPECT_EQ(w.MSFlexGrid2->Rows(), 4);
        EXPECT_EQ(w.MSFlexGrid2->TextMatrix(3, 4), importe(supplies_[2].costo * 3));
    }

    op.clear();
    ejecuta(QStringLiteral("DROP TABLE V_MA_INSUMOS"));
    op.pushAnswer(Msg::Abort);
    FrmTarmenoSuper w;
    escribeCodigo(w, kCompuesto);
    repone();
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_TRUE(op.prompts()[0].title.endsWith(" - cargarinsumos")) << op.prompts()[0].title.toStdString();
    EXPECT_TRUE(w.mModificacion);
    EXPECT_EQ(w.MSFlexGrid2->Rows(), 2);
    EXPECT_EQ(w.MSFlexGrid2->TextMatrix(1, 0), "");
    EXPECT_EQ(w.MSFlexGrid4->TextMatrix(1, 4), importe(300));
    EXPECT_EQ(w.lblCosto->text(), importe(300));
}

}  // namespace

// Through the program's start-up: the demo's composite item on the tab
// "&Insumos" with its total, and "Aplicar" with the automatic cost.
TEST(ArranqueInsumos, ComboAsadoConSuCostoAplicado)
{
    const QString base = QStringLiteral("ARRANQUE46");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QTest::keyClicks(w->txtFields[0], QStringLiteral("COMBO-ASADO"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    ASSERT_EQ(w->MSFlexGrid2->Rows(), 5);
    ASSERT_EQ(w->MSFlexGrid4->Rows(), 3);
    const QString total = w->lblCosto->text();
    ASSERT_FALSE(total.isEmpty());
    EXPECT_EQ(w->LblCalculoInsumos->text(), "Calculo Insumos $ " + total);
    w->chkCosto->setChecked(true);
    w->findChild<QPushButton*>(QStringLiteral("CmdAplicarCostosInsumos"))->click();
    EXPECT_EQ(w->Txt("PRECIO1")->text(), total);
    EXPECT_FALSE(w->Txt("COSTO")->isEnabled());
    EXPECT_EQ(w->Txt("COSTO")->text(), total);
    for (int i = 0; i < w->SSTab1->count(); ++i)
        if (w->SSTab1->tabText(i) == "&Insumos")
            w->SSTab1->setCurrentIndex(i);
    EXPECT_EQ(w->SSTab1->tabText(w->SSTab1->currentIndex()), "&Insumos");
    EXPECT_TRUE(w->grab().save(testsupport::capturaPath(QStringLiteral("issue46-insumos.png"))));
    // "Por Porcentaje" keeps the tasks.
    w->ChkInsumosPorPorcentaje->setChecked(true);
    EXPECT_EQ(w->MSFlexGrid4->Rows(), 3);
    cierraPrograma(*w);
    limpiaArranque(w, base);
}
