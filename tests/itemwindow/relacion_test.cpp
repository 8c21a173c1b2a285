// The item window's descriptions of coded fields, the look-up of the
// focused field with scripted answers, and the free-code and check-digit
// buttons, on a demo database.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardItemModel>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>
#include <QSqlDriver>
#include <sqlite3.h>

#include "../data/engine_util.h"
#include "controls/codesearch/busquedacodigo.h"
#include "controls/toolbar/utilvel.h"
#include "core/modglobal_cfg.h"
#include "data/ado.h"
#include "data/connstring.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "lookup/lib_frmcons3.h"
#include "lookup/lib_frmcons3tree.h"
#include "platform/controles.h"
#include "platform/programa.h"
#include "platform/utilidades.h"
#include "session/articulos.h"
#include "session/claves.h"
#include "session/ganchos.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"
#include "ventana_util.h"
#include "ui/dll_display.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("RELACION24");
const QString kAviso = QStringLiteral("Aviso al operador...");

// The item codes above the numeric ones replaced by `codigos`.
void codigosNumericos(const QList<int>& codigos)
{
    ejecuta(QStringLiteral("DELETE FROM V_TARMENO WHERE left(IDARTICULO,1) = ' '"));
    for (int c : codigos)
        ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES (%1, 'LIBRE')")
                    .arg(DB_Dll::Comillas(Utilidades::FormateaCodigo(QString::number(c), 25))));
}

template <class Ventana>
Ventana* ventanaDe(ModalRequest* r)
{
    return r ? qobject_cast<Ventana*>(r->fields.value(QStringLiteral("ventana")).value<QObject*>()) : nullptr;
}

// Rows of a list look-up whose text in any column contains `texto`.
int filaCon(Lib_FrmCons3& w, const QString& texto)
{
    for (int r = 0; r < w.modelo()->rowCount(); ++r)
        for (int c = 0; c < w.modelo()->columnCount(); ++c)
            if (w.textoCelda(r, c).trimmed() == texto)
                return r;
    return -1;
}

// Queues the operator's answer to the next list look-up.
void enLaLista(std::function<void(Lib_FrmCons3&)> hacer)
{
    testsupport::op().push([hacer](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        Lib_FrmCons3* w = ventanaDe<Lib_FrmCons3>(r);
        EXPECT_TRUE(w) << (r ? r->window.toStdString() : std::string("sin ventana"));
        if (!w)
            return 0;
        hacer(*w);
        return w->result();
    });
}

// Through the program's start-up, with nothing installed but the scripted
// operator: a missing unit is reported and the look-up (F5) fills it.
TEST(RelacionArranque, MissingUnitAndLookUpInTheRunningProgram)
{
    const QString base = QStringLiteral("RELARRANQUE24");
    auto& op = testsupport::op();
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    QApplication::setActiveWindow(w);
    QApplication::processEvents();
    op.clear();
    QTest::keyClicks(w->txtFields[0], QStringLiteral("REL-ARRANQUE"));
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    op.clear();

    QLineEdit* unidad = w->Txt("IdUnidad");
    unidad->setFocus();
    QApplication::processEvents();
    unidad->setText("ZZ");
    QTest::keyClick(unidad, Qt::Key_Return);
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0], "Codigo Inexistente, Tabla V_ta_unidad");

    op.clear();
    enLaLista([](Lib_FrmCons3& l) {
        const int fila = filaCon(l, "LITRO");
        ASSERT_GE(fila, 0);
        l.seleccionaFila(fila);
        l.Aceptar();
    });
    QTest::keyClick(unidad, Qt::Key_F5);

    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(unidad->text(), "3");
    EXPECT_TRUE(op.messages().empty());
    // "DV" on the barcode box.
    w->Txt("CodigoBarra")->setText("123");
    w->cmdDV->click();
    EXPECT_EQ(w->Txt("CodigoBarra")->text(), "7000000001239");

    cierraPrograma(*w);
    limpiaArranque(w, base);
}

class Relacion : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        QString error;
        DemoData::Opciones o;
        o.articulos = 20;
        ASSERT_TRUE(abreBaseDemo(kBase, &error, o)) << error.toStdString();
        // A family tree: 01 with its own mark-up, 0101 without (a sibling
        // 0102 has one), 05 with a fraction.
        for (const char* s : {
                 "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, MKBase) VALUES ('01', 'ALMACEN', 30)",
                 "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, MKBase) VALUES ('0102', 'BEBIDAS', 50)",
                 "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, MKBase) VALUES ('0101', 'ACEITES', 0)",
                 "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, MKBase) VALUES ('05', 'LIMPIEZA', 12.5)",
             })
            ejecuta(QString::fromUtf8(s));
        listo_ = true;
    }
    static void TearDownTestSuite() { cierraBase(); }

    void SetUp() override
    {
        ASSERT_TRUE(listo_);
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        preparaSesion({});
    }
    void TearDown() override { terminaSesion(); }

    // A new item, its detail open, as after typing an unknown code.
    static void nuevo(FrmTarmenoSuper& w)
    {
        escribeCodigo(w, QStringLiteral("REL-NUEVO"));
        ASSERT_TRUE(w.mAlta);
        testsupport::op().clear();
    }
    // Types `texto` into the field and presses Enter, as the operator does.
    static void teclea(FrmTarmenoSuper& w, const QString& campo, const QString& texto)
    {
        QLineEdit* t = w.Txt(campo);
        ASSERT_TRUE(t) << campo.toStdString();
        t->setFocus();
        t->setText(texto);
        QTest::keyClick(t, Qt::Key_Return);
    }
    static QLabel* leyenda(FrmTarmenoSuper& w, const QString& campo)
    {
        for (QLabel* l : w.lblDesc)
            if (l && Controles::DataField(l).compare(campo, Qt::CaseInsensitive) == 0)
                return l;
        return nullptr;
    }

    static inline bool listo_ = false;
};

TEST_F(Relacion, UnitDescriptionsAndMissingCodes)
{
    FrmTarmenoSuper w;
    w.show();
    QApplication::setActiveWindow(&w);
    nuevo(w);
    auto& op = testsupport::op();

    // An existing unit: its description, no message.
    teclea(w, "IdUnidad", "2");
    EXPECT_EQ(leyenda(w, "IdUnidad")->text(), "KILO");
    EXPECT_EQ(leyenda(w, "IdUnidad")->toolTip(), "KILO");
    EXPECT_FALSE(w.mError);
    EXPECT_TRUE(op.prompts().empty());
    // The other coded fields are empty: "...".
    EXPECT_EQ(leyenda(w, "IdRubro")->text(), "...");

    // A missing unit: one message, the error flag, an empty label.
    struct Caso {
        const char* codigo;
    };
    for (const Caso& c : {Caso{"ZZ"}, Caso{"K'G"}}) {
        op.clear();
        teclea(w, "IdUnidad", QString::fromUtf8(c.codigo));
        ASSERT_EQ(op.prompts().size(), 1u) << c.codigo;
        EXPECT_EQ(op.prompts()[0].text, "Codigo Inexistente, Tabla V_ta_unidad");
        EXPECT_EQ(op.prompts()[0].title, kAviso);
        EXPECT_EQ(op.prompts()[0].style, int(Msg::Information));
        EXPECT_TRUE(w.mError);
        EXPECT_EQ(leyenda(w, "IdUnidad")->text(), "");
    }

    // Validating another field while the unit is still missing: the unit's
    // message once more, the rubro described, the focused field selected.
    op.clear();
    teclea(w, "IdRubro", "1");
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0], "Codigo Inexistente, Tabla V_ta_unidad");
    EXPECT_FALSE(leyenda(w, "IdRubro")->text().isEmpty());
    EXPECT_NE(leyenda(w, "IdRubro")->text(), "...");
    EXPECT_EQ(w.Txt("IdRubro")->selectedText(), "1");

    // Emptying the unit: the item needs one; the description is not looked
    // up for a refused value.
    op.clear();
    teclea(w, "IdUnidad", "");
    ASSERT_EQ(op.messages().size(), 1u);
    EXPECT_EQ(op.messages()[0], "Debe Informar la Unidad!!!");
    EXPECT_TRUE(w.mError);

    // A reset for the next item: the descriptions follow the emptied boxes,
    // without messages.
    ASSERT_NE(leyenda(w, "IdRubro")->text(), "...");
    op.clear();
    w.Inicializa();
    EXPECT_EQ(leyenda(w, "IdRubro")->text(), "...");
    EXPECT_TRUE(op.prompts().empty());
}

TEST_F(Relacion, FamilyDescriptionCarriesTheBaseMarkUp)
{
    FrmTarmenoSuper w;
    nuevo(w);
    auto& op = testsupport::op();
    struct Caso {
        const char* codigo;
        const char* leyenda;
        double mkBase;
        bool mensaje;
    };
    // 0101 has none of its own: its parent's 30, not its sibling's 50.
    for (const Caso& c : {Caso{"0101", "ACEITES (MKBase=30)", 30, false},
                          Caso{"05", "LIMPIEZA (MKBase=12,5)", 12.5, false},
                          Caso{"01", "ALMACEN (MKBase=30)", 30, false},
                          Caso{"99X", "", 0, true}}) {
        op.clear();
        w.mMKBaseFamilia = Currency(7);
        w.Txt("IdFamilia")->setText(QString::fromUtf8(c.codigo));
        w.VerRelacion(w.Txt("IdFamilia"));
        EXPECT_EQ(leyenda(w, "IdFamilia")->text(), QString::fromUtf8(c.leyenda)) << c.codigo;
        EXPECT_EQ(w.mMKBaseFamilia, Currency::fromDouble(c.mkBase)) << c.codigo;
        EXPECT_EQ(w.mError, c.mensaje) << c.codigo;
        if (c.mensaje) {
            ASSERT_EQ(op.messages().size(), 1u);
            EXPECT_EQ(op.messages()[0], "Codigo Inexistente, Tabla V_TA_FAMILIAS");
        } else {
            EXPECT_TRUE(op.prompts().empty()) << c.codigo;
        }
        w.mError = false;
    }
}

// Statements of the description tables that reach the engine while `hacer`
// runs, counted by the engine itself.
int lecturasDeDescripciones(const std::function<void()>& hacer)
{
    auto* h = *static_cast<sqlite3**>(ModGlobal::gDB().gCnn().db().driver()->handle().data());
    int cuenta = 0;
    sqlite3_trace_v2(
        h, SQLITE_TRACE_STMT,
        [](unsigned, void* ctx, void*, void* x) -> int {
            const QString sql = QString::fromUtf8(static_cast<const char*>(x)).toLower();
            if (sql.contains(QLatin1String("v_ta_unidad")) || sql.contains(QLatin1String("v_ta_familias"))
                || sql.contains(QLatin1String("v_ta_rubros")))
                ++*static_cast<int*>(ctx);
            return 0;
        },
        &cuenta);
    hacer();
    sqlite3_trace_v2(h, 0, nullptr, nullptr);
    return cuenta;
}

// Enter on a stored item's code: the display and the relation step that
// closes the validation look each description up once between them, and
// the operator sees what two look-ups showed (the missing unit reported by
// both).  The next validation looks up afresh.
TEST_F(Relacion, EnterOnAStoredItemLooksEachDescriptionUpOnce)
{
    ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDUNIDAD, IDRUBRO, IDFAMILIA, UD_CPRA) "
                           "VALUES ('REL-GUARDADO', 'GUARDADO', '2', '1', '0101', 'ZZ')"));
    FrmTarmenoSuper w;
    w.show();
    auto& op = testsupport::op();
    op.clear();

    const int alEnter = lecturasDeDescripciones([&] { escribeCodigo(w, QStringLiteral("REL-GUARDADO")); });
    ASSERT_TRUE(w.mModificacion);
    EXPECT_EQ(leyenda(w, "IdUnidad")->text(), "KILO");
    EXPECT_EQ(leyenda(w, "IdFamilia")->text(), "ACEITES (MKBase=30)");
    EXPECT_EQ(leyenda(w, "UD_CPRA")->text(), "");
    EXPECT_EQ(w.mMKBaseFamilia, Currency(30));
    EXPECT_TRUE(w.mError);
    EXPECT_EQ(op.messages(), std::vector<QString>(2, QStringLiteral("Codigo Inexistente, Tabla V_ta_unidad")));

    const int unaVez = lecturasDeDescripciones([&] { w.MuestraLeyendas(); });
    EXPECT_GT(unaVez, 0);
    EXPECT_EQ(alEnter, unaVez);

    // Nothing is kept past the validation: a description changed meanwhile
    // shows at the next one.
    ejecuta(QStringLiteral("UPDATE V_TA_FAMILIAS SET Descripcion = 'ACEITES FINOS' WHERE IdFamilia = '0101'"));
    op.clear();
    teclea(w, "IdRubro", "1");
    EXPECT_EQ(leyenda(w, "IdFamilia")->text(), "ACEITES FINOS (MKBase=30)");
    ejecuta(QStringLiteral("UPDATE V_TA_FAMILIAS SET Descripcion = 'ACEITES' WHERE IdFamilia = '0101'"));
    ejecuta(QStringLiteral("DELETE FROM V_TARMENO WHERE IDARTICULO = 'REL-GUARDADO'"));
}

TEST_F(Relacion, LookUpWritesTheChosenCodeAndValidatesIt)
{
    FrmTarmenoSuper w;
    nuevo(w);
    auto& op = testsupport::op();

    // A table look-up (units): the chosen key, trimmed, and its description.
    QLineEdit* unidad = w.Txt("IdUnidad");
    w.mControlActivo = unidad;
    w.mIndiceCampo = Controles::Index(unidad);
    enLaLista([](Lib_FrmCons3& l) {
        const int fila = filaCon(l, "KILO");
        ASSERT_GE(fila, 0);
        l.seleccionaFila(fila);
        l.Aceptar();
    });
    w.ConsultaCampo();
    EXPECT_EQ(op.pending(), 0);
    EXPECT_EQ(unidad->text(), "2");
    EXPECT_EQ(leyenda(w, "IdUnidad")->text(), "KILO");

    // A cancelled look-up leaves the field as it was and validates nothing.
    enLaLista([](Lib_FrmCons3& l) { l.Cancelar(); });
    leyenda(w, "IdUnidad")->setText("sin validar");
    w.ConsultaCampo();
    EXPECT_EQ(unidad->text(), "2");
    EXPECT_EQ(leyenda(w, "IdUnidad")->text(), "sin validar");

    // The family tree: the chosen family and its mark-up.
    QLineEdit* familia = w.Txt("IdFamilia");
    w.mControlActivo = familia;
    op.push([](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        auto* t = ventanaDe<Lib_FrmCons3Tree>(r);
        EXPECT_TRUE(t);
        if (!t)
            return 0;
        QTreeWidgetItem* n = t->nodo("0101");
        EXPECT_TRUE(n);
        t->TreeV()->setCurrentItem(n);
        t->Aceptar();
        return t->result();
    });
    w.ConsultaCampo();
    EXPECT_EQ(familia->text(), "0101");
    EXPECT_EQ(leyenda(w, "IdFamilia")->text(), "ACEITES (MKBase=30)");

    // Two ticked categories: their descriptions and codes, in order.
    QLineEdit* categoria = w.Txt("IdCategoria");
    w.mControlActivo = categoria;
    w.mIndiceCampo = Controles::Index(categoria);
    enLaLista([](Lib_FrmCons3& l) {
        for (const char* d : {"PROMOCIONES", "PARRILLA"}) {
            const int fila = filaCon(l, QString::fromUtf8(d));
            ASSERT_GE(fila, 0) << d;
            l.modelo()->setMarca(fila, Qt::Checked);
        }
        l.Aceptar();
    });
    w.ConsultaCampo();
    EXPECT_EQ(categoria->text(), "PARRILLA, PROMOCIONES, ");
    EXPECT_EQ(w.mCategorias, (QStringList{"", "   1", "   2"}));
    EXPECT_TRUE(op.messages().empty());
}

TEST_F(Relacion, DateLookUpUsesThePicker)
{
    FrmTarmenoSuper w;
    nuevo(w);
    auto& op = testsupport::op();
    QLineEdit* desde = w.Txt("FhDtoDesde");
    ASSERT_TRUE(desde);
    w.mControlActivo = desde;
    w.mIndiceCampo = Controles::Index(desde);
    QDate abierto;
    op.push([&abierto](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        EXPECT_EQ(p.text, "EligeFecha");
        abierto = r->fields.value("fecha").toDate();
        r->fields["fecha"] = QDate(2024, 3, 5);
        return 1;
    });
    w.ConsultaCampo();
    EXPECT_EQ(abierto, QDate::currentDate());
    EXPECT_EQ(desde->text(), "05/03/2024");
    EXPECT_EQ(w.mFechaElegida, "05/03/2024");

    // The picker opens on the last date; a cancel leaves the field alone.
    desde->setText("01/01/2020");
    op.push([&abierto](const OperatorPrompt&, ModalRequest* r) -> QVariant {
        abierto = r->fields.value("fecha").toDate();
        return 0;
    });
    w.ConsultaCampo();
    EXPECT_EQ(abierto, QDate(2024, 3, 5));
    EXPECT_EQ(desde->text(), "01/01/2020");
    // A field without a look-up asks nothing.
    w.mControlActivo = w.Txt("Descripcion");
    op.clear();
    w.ConsultaCampo();
    EXPECT_TRUE(op.prompts().empty());
}

TEST_F(Relacion, FreeCodeButtons)
{
    codigosNumericos({1, 2, 3, 5, 10001, 10002, 10005});
    FrmTarmenoSuper w;
    struct Caso {
        QPushButton* FrmTarmenoSuper::*boton;
        bool rellenar;
        int ancho;
        const char* propuesta;
    };
    for (const Caso& c : {Caso{&FrmTarmenoSuper::cmdlibre, false, 0, "4"},
                          Caso{&FrmTarmenoSuper::cmdlibre, true, 6, "000004"},
                          Caso{&FrmTarmenoSuper::cmdBuscaHuecos, false, 0, "10003"}}) {
        w.mRellenarCodigo = c.rellenar;
        w.mAnchoCodigo = c.ancho;
        w.txtFields[0]->setText("X");
        (w.*c.boton)->click();
        EXPECT_EQ(w.txtFields[0]->text(), c.propuesta) << (w.*c.boton)->text().toStdString();
    }
    EXPECT_FALSE(ModGlobal::gDisplay().ventana());
    EXPECT_TRUE(testsupport::op().prompts().empty());

    // With no gap: the code after the last, never one in use.
    codigosNumericos({1, 2, 3});
    w.mRellenarCodigo = false;
    w.cmdlibre->click();
    EXPECT_EQ(w.txtFields[0]->text(), "4");
}

TEST_F(Relacion, SearchAboveTenThousandCanBeCancelled)
{
    QList<int> seguidos;
    for (int i = 10001; i <= 11200; ++i)
        seguidos << i;
    codigosNumericos(seguidos);
    FrmTarmenoSuper w;
    w.txtFields[0]->setText("A MANO");
    // The operator presses cancel as soon as the notice offers it (the
    // notice lets pending events run while it repaints).
    QString titulo;
    QTimer operador;
    operador.setInterval(0);
    QObject::connect(&operador, &QTimer::timeout, [&] {
        if (!ModGlobal::gDisplay().cancelable())
            return;
        titulo = ModGlobal::gDisplay().titulo();
        ModGlobal::gDisplay().pulsaCancelar();
        operador.stop();
    });
    operador.start();
    w.cmdBuscaHuecos->click();
    EXPECT_EQ(titulo, "Buscando Numero disponible");
    EXPECT_EQ(w.txtFields[0]->text(), "A MANO");
    EXPECT_FALSE(ModGlobal::gDisplay().ventana());
    // Not cancelled: the code after the last.
    w.cmdBuscaHuecos->click();
    EXPECT_EQ(w.txtFields[0]->text(), "11201");
}

TEST_F(Relacion, CheckDigitButton)
{
    FrmTarmenoSuper w;
    nuevo(w);
    QLineEdit* barra = w.Txt("CodigoBarra");
    for (const auto& [antes, despues] : std::vector<std::pair<QString, QString>>{
             {"123", "7000000001239"}, {"", ""}, {" 123 ", "7000000001239"}}) {
        barra->setText(antes);
        w.cmdDV->click();
        EXPECT_EQ(barra->text(), despues) << antes.toStdString();
    }
}

}  // namespace
