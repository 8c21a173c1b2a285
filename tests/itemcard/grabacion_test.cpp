// The item card's save on the item save core: the row as the card stores
// it (conditional prices, shelf life, web link, barcodes, currency,
// categories, supplies and tasks), the first cost given to the stock
// movements without one, and the run on each engine.

#include <gtest/gtest.h>

#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeWidget>

#include "../data/dbtest_util.h"
#include "../itemwindow/volcado_util.h"
#include "../replication/replica_util.h"
#include "programa_util.h"
#include "replication/frmconfirmar.h"
#include "data/ado.h"
#include "data/db_dll.h"
#include "data/modglobal_db.h"
#include "itemcard/bajavariantes.h"
#include "item/camposarticulo.h"
#include "item/estadoarticulo.h"
#include "item/grabacionarticulo.h"
#include "item/pasosgrabacion.h"
#include "item/perfilarticulo.h"
#include "testsupport.h"
#include "variants/tablasarticulo.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace GrabacionArticulo;

QString c25(const QString& codigo) { return DB_Dll::Comillas(Utilidades::FormateaCodigo(codigo, 25)); }

using dbtest::filas;
// The first row of `sql`.
QString Fila(const QString& sql) { return filas(sql).value(0); }
std::string Mensajes() { return dbtest::mensajes(); }

class GrabacionFicha : public ::testing::TestWithParam<Engine> {
protected:
    void SetUp() override
    {
        testsupport::op().clear();
        dbtest::abrirPlantilla(ModGlobal::gDB(), GetParam(), QStringLiteral("GRABFICHA"));
        RETURN_IF_SKIPPED_OR_FAILED();
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        e.mPerfil = &PerfilArticulo::Ficha();
        e.mTabla = QStringLiteral("V_Tarmeno");
        e.mCategorias = QStringList{QString()};
        e.mDigitosCodigoPesable = 5;
        entrada.usuario = QStringLiteral("ADMIN");
    }
    void TearDown() override { ModGlobal::liberarConexiones(); }
    // A new item with what every case shares.
    void nuevo(const QString& codigo)
    {
        c = CamposMapa();
        c.escribe("IdArticulo", codigo);
        c.escribe("descripcion", "3' x 2'");
        c.escribe("IdUnidad", "1");
        c.escribe("Costo", "10");
        c.escribe("Ancho", "7");
        c.escribe("Espesor", "8");
        c.escribe("Largo", "9");
        c.escribe("URL1", "http://tienda/x");
        c.escribe("Utl_P1", "25");
        c.escribeControl("TxtCondicionMayor", "10");
        c.escribeControl("TxtCondicionClase", "2");
        c.escribeControl("TxtCondicionMayor1", "5");
        c.escribeControl("TxtCondicionClase1", "3");
        c.escribeControl("dpdTalle", "M");
        c.escribeControl("dpdColor", "AZUL");
        c.escribeControl("dpdSexo", "H - HOMBRE" + QString(100, ' ') + "H");
        e.mAlta = true;
        e.mModificacion = e.mBaja = false;
        e.UsaProcedenciaComoId = false;
        entrada.monedaVisible = true;
        entrada.moneda = "1";
    }
    void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    CamposMapa c;
    EstadoArticulo e;
    Entrada entrada;
};

INSTANTIATE_TEST_SUITE_P(Motores, GrabacionFicha, dbtest::kMotores, dbtest::nombreMotor);

// The card's row cases, each a new item stored and read back.
TEST_P(GrabacionFicha, TheRowAsTheCardStoresIt)
{
    const QString columnas = "DESCRIPCION, ANCHO, ESPESOR, LARGO, COALESCE(URL1, '-'), COALESCE(TALLEDEFAULT, '-'), "
                             "COLORDEFAULT, SEXODEFAULT, PESABLE, COALESCE(CODIGOBARRA, '-'), COALESCE(MONEDA, '-'), "
                             "USUARIO";
    struct Caso {
        const char* codigo;
        std::function<void()> prepara;
        QString esperado;
    };
    // Sizes clear, measures clear: the conditional prices.
    const std::vector<Caso> casos = {
        {"41", [] {}, "3' x 2'|10|2|9|http://tienda/x|-|5|3|false|-|1|ADMIN"},
        // Sizes ticked: the combos, measures of their own.
        {"42", [&] { c.escribeCheck("UsaTalle", 1); }, "3' x 2'|7|8|9|http://tienda/x|M|AZUL|H|false|-|1|ADMIN"},
        // Sizes greyed: measures of their own, the second conditional price.
        {"43", [&] { c.escribeCheck("UsaTalle", 2); }, "3' x 2'|7|8|9|http://tienda/x|-|5|3|false|-|1|ADMIN"},
        {"44", [&] { c.escribeCheck("PideMedidas", 1); }, "3' x 2'|7|8|9|http://tienda/x|-|5|3|false|-|1|ADMIN"},
        // A hidden ticked weighed item: its barcode, stored unticked; a
        // visible greyed box is stored ticked.
        {"45",
         [&] {
             c.escribeCheck("Pesable", 1);
             c.oculta("Pesable");
         },
         "3' x 2'|10|2|9|http://tienda/x|-|5|3|false|00045|1|ADMIN"},
        {"46", [&] { c.escribeCheck("Pesable", 2); }, "3' x 2'|10|2|9|http://tienda/x|-|5|3|true|-|1|ADMIN"},
        // Perishable: the days to expiry, letters as 0.
        {"47",
         [&] {
             c.escribeCheck("Perecedero", 1);
             c.escribeControl("TxtDiasCaducidad", "30");
         },
         "3' x 2'|10|2|30|http://tienda/x|-|5|3|false|-|1|ADMIN"},
        {"48",
         [&] {
             c.escribeCheck("Perecedero", 1);
             c.escribeControl("TxtDiasCaducidad", "treinta");
         },
         "3' x 2'|10|2|0|http://tienda/x|-|5|3|false|-|1|ADMIN"},
        // Procedencia mode leaves the web link out.
        {"49", [&] { e.UsaProcedenciaComoId = true; }, "3' x 2'|10|2|9|-|-|5|3|false|-|1|ADMIN"},
        // A hidden currency combo writes not its currency: the new item
        // gets the first one.
        {"50",
         [&] {
             entrada.monedaVisible = false;
             entrada.moneda = "3";
         },
         "3' x 2'|10|2|9|http://tienda/x|-|5|3|false|-|1|ADMIN"},
    };
    for (const Caso& k : casos) {
        nuevo(k.codigo);
        k.prepara();
        const Resultado r = Graba(c, e, entrada);
        ASSERT_TRUE(r.ejecutada) << k.codigo << Mensajes();
        EXPECT_EQ(Fila("SELECT " + columnas + " FROM V_TARMENO WHERE IDARTICULO = " + c25(k.codigo)), k.esperado)
            << k.codigo;
    }
}

// A new code padded to six digits: the row, its categories (every slot the
// look-up filled, the last one too, each once), supplies with a free line
// and their price class, tasks with the minutes as a number and texts as
// typed, all under the one stored code.
TEST_P(GrabacionFicha, ANewPaddedItemWithItsSatelliteRows)
{
    nuevo("123");
    e.mRellenarCodigo = true;
    e.mAnchoCodigo = 6;
    e.mCategorias = QStringList{"", "1", "2", "1"};
    GrillaMemoria& insumos = c.agregaGrilla("MSFlexGrid2", 4, 6);
    const QStringList linea1{"*", "HILO D'ORO", "1", "2", "", "3"};
    const QStringList linea2{"1", "", "1", "", "", "1"};   // no quantity: left out
    for (int k = 0; k < 6; ++k) {
        insumos.setTextMatrix(1, k, linea1[k]);
        insumos.setTextMatrix(2, k, linea2[k]);
    }
    GrillaMemoria& tareas = c.agregaGrilla("MSFlexGrid4", 2, 5);
    tareas.setTextMatrix(1, 0, "1");
    tareas.setTextMatrix(1, 1, "CORTE 'A'");
    tareas.setTextMatrix(1, 2, "5");
    const Resultado r = Graba(c, e, entrada);
    ASSERT_TRUE(r.ejecutada) << Mensajes();
    const QString cod = c25("000123");
    EXPECT_EQ(Fila("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = " + cod), "3' x 2'");
    EXPECT_EQ(filas("SELECT IDCATEGORIA FROM V_MA_ARTCATREL WHERE IDARTICULO = " + cod + " ORDER BY IDCATEGORIA"),
              (QStringList{"1", "2"}));
    EXPECT_EQ(filas("SELECT IDARTICULOINSUMO, CANTIDAD, CLASEPR FROM V_MA_INSUMOS WHERE IDARTICULO = " + cod),
              QStringList{"*HILO D'ORO|2|3"});
    EXPECT_EQ(filas("SELECT DESCRIPCION, MINUTOS, SEGUNDOS FROM V_MA_INSUMOSTAREAS WHERE IDARTICULO = " + cod),
              QStringList{"CORTE 'A'|5|0"});
    EXPECT_EQ(filas("SELECT COUNT(*) FROM S_TA_EQUIV WHERE IDARTICULO = " + cod), QStringList{"1"});
}

// A stored item loaded without cost and given 40: its movements recorded
// without cost take it, the others keep theirs, and the date of the last
// cost is stamped; saved again as shown, nothing of it is written.
TEST_P(GrabacionFicha, TheFirstCostReachesTheMovementsWithoutOne)
{
    nuevo("C-0");
    c.escribe("Costo", "0");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    for (const auto& [sec, costo] : {std::pair{1, 0}, std::pair{2, 15}})
        ejecuta(QString("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
                        "COSTO) VALUES ('FC', 'X1', 0, %1, %2, 1, %3)")
                    .arg(sec)
                    .arg(c25("C-0"))
                    .arg(costo));
    e.mAlta = false;
    e.mModificacion = true;
    e.mCostoInicial = Currency();
    const MostradoArticulo mostrado = Recuerda(c, "1", PerfilArticulo::Ficha());
    entrada.mostrado = &mostrado;
    c.escribe("Costo", "40");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(filas("SELECT COSTO FROM V_MV_STOCK WHERE IDARTICULO = " + c25("C-0") + " ORDER BY SECUENCIA"),
              (QStringList{"40", "15"}));
    EXPECT_EQ(Fila("SELECT COSTO, CASE WHEN FHULTIMOCOSTO IS NULL THEN 0 ELSE 1 END FROM V_TARMENO WHERE IDARTICULO = "
                   + c25("C-0")),
              "40|1");
    // Loaded with its cost now: the movements are left alone.
    e.mCostoInicial = Currency(40);
    const MostradoArticulo otra = Recuerda(c, "1", PerfilArticulo::Ficha());
    entrada.mostrado = &otra;
    QString campo;
    PasosGrabacion paso(e, [] { return QString(); });
    Lista l;
    ASSERT_TRUE(Construye(c, e, entrada, paso, campo, l));
    for (const Sentencia& s : l)
        EXPECT_FALSE(s.texto.contains("v_mv_stock", Qt::CaseInsensitive)) << s.texto.toStdString();
}

// With the automatic barcode a blank barcode takes the row's identity on
// every engine; a barcode the item has stays.
TEST_P(GrabacionFicha, TheAutomaticBarcodeFillsOnlyABlankOne)
{
    e.mCodigoBarraAutomatico = true;
    nuevo("AUTO-1");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    const QString id = Fila("SELECT ID FROM V_TARMENO WHERE IDARTICULO = " + c25("AUTO-1"));
    EXPECT_EQ(Fila("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = " + c25("AUTO-1")), id);
    nuevo("AUTO-2");
    c.escribe("CodigoBarra", "779123");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Fila("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = " + c25("AUTO-2")), "779123");
}

// The save of a stored parent copies it to its variants in the same list:
// the description composed from the catalogue's names (a size without a
// catalogue row leaves two blanks), at most 100 characters, the parent's
// cost and prices; a variant keeps its own barcodes; a parent code with
// "%" reaches none of another item's variants; a new item copies nothing.
TEST_P(GrabacionFicha, TheSaveCopiesAStoredParentToItsVariants)
{
    const QString largo = QString(60, 'L') + " " + QString(37, 'M');
    struct Caso {
        const char* padre;
        std::optional<QString> descripcion;
        const char* variante;
        QString esperada;
    };
    const std::vector<Caso> casos = {
        {"P-APOS", "D'ANGELO", "P-APOS|H|2|4", "D'ANGELO H M AZUL"},
        {"P-LARGO", largo, "P-LARGO|H|2|4", (largo + " H M AZUL").left(100).trimmed()},
        {"P-NULO", std::nullopt, "P-NULO|H|2|4", "H M AZUL"},
        {"P-SIN", "CAMISA", "P-SIN|M|9|3", "CAMISA M  ROJO"},
        {"10%5", "PORCIENTO", "10%5|H|2|3", "PORCIENTO H M ROJO"},
    };
    // Another item's variant that "10%5" must not reach.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TALLEDEFAULT, COSTO) VALUES ('1005|H|3|7', 'AJENO', 'L', 1)");
    for (const Caso& k : casos) {
        nuevo(k.padre);
        c.escribe("CodigoBarra1", "111");
        c.escribe("Costo", "100");
        c.escribe("precio3", "155");
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << k.padre << Mensajes();
        if (!k.descripcion)
            ejecuta("UPDATE V_TARMENO SET DESCRIPCION = NULL WHERE IDARTICULO = " + c25(k.padre));
        else
            ejecuta("UPDATE V_TARMENO SET DESCRIPCION = " + DB_Dll::Comillas(*k.descripcion)
                    + " WHERE IDARTICULO = " + c25(k.padre));
        ejecuta(QString("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA, TALLEDEFAULT, COSTO) VALUES "
                        "(%1, 'X', '777', 'M', 0)")
                    .arg(c25(k.variante)));
        // The parent loaded and saved as shown.
        e.mAlta = false;
        e.mModificacion = true;
        c.escribe("descripcion", k.descripcion.value_or(QString()));
        const MostradoArticulo mostrado = Recuerda(c, "1", PerfilArticulo::Ficha());
        entrada.mostrado = &mostrado;
        // A change to the parent's row (an unchanged save copies nothing).
        c.escribe("Notas", "cambio");
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << k.padre << Mensajes();
        entrada.mostrado = nullptr;
        EXPECT_EQ(Fila("SELECT DESCRIPCION, COSTO, PRECIO3, CODIGOBARRA, COALESCE(CODIGOBARRA1, '-') FROM V_TARMENO "
                       "WHERE IDARTICULO = " + c25(k.variante)),
                  k.esperada + "|100|155|777|-")
            << k.padre;
    }
    EXPECT_EQ(Fila("SELECT DESCRIPCION, COSTO FROM V_TARMENO WHERE IDARTICULO = '1005|H|3|7'"), "AJENO|1");
    // A new item is never copied: its variant keeps what it had.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TALLEDEFAULT, COSTO) VALUES ('P-NUEVO|H|2|4', 'X', 'M', 0)");
    nuevo("P-NUEVO");
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    EXPECT_EQ(Fila("SELECT DESCRIPCION, COSTO FROM V_TARMENO WHERE IDARTICULO = 'P-NUEVO|H|2|4'"), "X|0");
}

// Deleting a parent deletes its four-part variants with their unit
// equivalences and drafts in the same list.  A parent that would leave a
// child behind (a two-part row, a variant with stock movements) is only
// suspended, its children untouched, and the clerk is told why.
TEST_P(GrabacionFicha, TheDeletionTakesTheVariantsWithIt)
{
    const struct Caso {
        const char* otro;        // a further child, and the row that keeps it
        const char* sentencia;
        const char* quedan;      // the family afterwards: code|suspended
    } casos[] = {
        {nullptr, nullptr, ""},
        {"P-BAJA|X", nullptr, "P-BAJA|1,P-BAJA|H|2|4|0,P-BAJA|M|2|3|0,P-BAJA|X|0"},
        {"P-BAJA|M|2|5",
         "INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD) VALUES ('FC', "
         "'X9', 0, 1, 'P-BAJA|M|2|5', 1)",
         "P-BAJA|1,P-BAJA|H|2|4|0,P-BAJA|M|2|3|0,P-BAJA|M|2|5|0"},
    };
    int n = 0;
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.otro ? k.otro : "only variants");
        // Each case on a family of its own.
        const QString padre = QStringLiteral("P-BAJA%1").arg(++n);
        const auto suyo = [&](const char* t) { return QString::fromLatin1(t).replace("P-BAJA", padre); };
        nuevo(padre);
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
        QStringList hijos{suyo("P-BAJA|H|2|4"), suyo("P-BAJA|M|2|3")};
        if (k.otro)
            hijos << suyo(k.otro);
        for (const QString& v : hijos)
            ejecuta(QString("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TALLEDEFAULT) VALUES ('%1', 'V', %2)")
                        .arg(v, v.count('|') == 3 ? "'M'" : "NULL"));
        ejecuta(suyo("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ('P-BAJA|H|2|4', "
                     "'   1', '   1', 1)"));
        if (k.sentencia)
            ejecuta(suyo(k.sentencia));
        e.mAlta = e.mModificacion = false;
        e.mBaja = true;
        e.mBajaSuspendida = false;
        entrada.hijosConLaBaja.clear();
        entrada.conLaBaja = BajaVariantes::Sentencias(ModGlobal::gDB(), padre, &entrada.hijosConLaBaja);
        ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
        EXPECT_EQ(filas("SELECT IDARTICULO, CASE WHEN SUSPENDIDO <> 0 THEN 1 ELSE 0 END FROM V_TARMENO WHERE "
                        "IDARTICULO LIKE '" + padre + "%' ORDER BY IDARTICULO")
                      .join(','),
                  suyo(k.quedan));
        EXPECT_EQ(e.mBajaSuspendida, *k.quedan != 0);
        if (e.mBajaSuspendida)
            EXPECT_EQ(e.mAvisoBaja, TablasArticulo::MensajeSuspension(TablasArticulo::Motivo::Variantes));
        EXPECT_EQ(filas(suyo("SELECT COUNT(*) FROM S_TA_EQUIV WHERE IDARTICULO = 'P-BAJA|H|2|4'")),
                  QStringList{*k.quedan ? "1" : "0"});
    }
}

// A point of sale gets the item from the item script once, and the
// automatic barcode the central row took (not its own identity) from the
// copy of the row.
class GrabacionFichaReplica : public repltest::Grupo {};

TEST_F(GrabacionFichaReplica, ThePointOfSaleGetsTheItemWithItsAutomaticBarcode)
{
    ASSERT_FALSE(local.nombre.isEmpty());
    const auto p1 = base(Engine::SQLite, "FICHA_P1");
    repltest::punto("   1", p1);
    // The point's own identities run ahead of the central ones.
    ASSERT_TRUE(repltest::ejecutaEn(p1, "INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('SOLO-PUNTO', 'X')"));
    ModGlobal::InicializaCacheCfg();
    CamposMapa c;
    EstadoArticulo e;
    e.mPerfil = &PerfilArticulo::Ficha();
    e.mTabla = "V_Tarmeno";
    e.mCategorias = QStringList{""};
    e.mAlta = true;
    e.mCodigoBarraAutomatico = true;
    c.escribe("IdArticulo", "FR-1");
    c.escribe("descripcion", "REPLICADA");
    c.escribe("IdUnidad", "1");
    Entrada entrada;
    entrada.usuario = "ADMIN";
    ASSERT_TRUE(Graba(c, e, entrada).ejecutada) << Mensajes();
    const QString donde = " FROM V_TARMENO WHERE IDARTICULO = " + c25("FR-1");
    const QString barra = Fila("SELECT CODIGOBARRA" + donde);
    ASSERT_FALSE(barra.isEmpty());
    EXPECT_EQ(repltest::leeEn(p1, "SELECT COUNT(*)" + donde).toInt(), 1);
    EXPECT_EQ(repltest::leeEn(p1, "SELECT CODIGOBARRA" + donde).toString().trimmed(), barra);
    EXPECT_EQ(repltest::leeEn(p1, "SELECT DESCRIPCION" + donde).toString().trimmed(), "REPLICADA");
}

// articulos-ficha on the demo, one point of sale that refuses every
// change of COMBO-FAMILIAR.  A new cost of item 1 typed into the card and
// saved with F2 moves the quotation of item 5 and the composites
// COMBO-ASADO and COMBO-FAMILIAR, each pass confirmed with "Aceptar".  The
// point takes the quotation's pass; of the composites' pass it takes
// nothing (not even COMBO-ASADO, which it would accept), is told once with
// the reason, and keeps the pass whole, delivered with the next save once
// the point accepts it.
class CostoFichaPunto : public fichatest::ProgramaDemo {
protected:
    CostoFichaPunto() : ProgramaDemo("CONF_FICHA") {}
};

TEST_F(CostoFichaPunto, ThePointTakesAPassWholeOrNotAtAll)
{
    using repltest::diferencia;
    using repltest::filasCompuestos;
    const testsupport::BaseCopiada oficina{"sqlite", base_}, punto{"sqlite", "CONF_FICHA_P"};
    const QString archivo = ConnString::sqliteFileFor(punto.nombre);
    QFile::remove(archivo);
    ASSERT_TRUE(QFile::copy(ConnString::sqliteFileFor(base_), archivo));
    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(
        punto.nombre, "CREATE TRIGGER sin_familiar BEFORE UPDATE ON V_TARMENO WHEN trim(NEW.IDARTICULO) = "
                      "'COMBO-FAMILIAR' BEGIN SELECT RAISE(ABORT, 'COMBO-FAMILIAR no se toca'); END"));
    ASSERT_TRUE(repltest::ejecutaEn(oficina, "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES "
                                             "('RespetarMKUP', 'DATOS', 'SI')"));
    ASSERT_TRUE(repltest::ejecutaEn(oficina, "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, "
                                             "BAJA, PEND_ARTICULOS, PEND_PRECIOS) VALUES ('0001', 'SUCURSAL 1', "
                                             "'sqlite', 'CONF_FICHA_P', 0, 0, 0, 0)"));
    const auto costo = [](const testsupport::BaseCopiada& b, const char* codigo) {
        return Currency::fromVariant(
                   repltest::leeEn(b, QStringLiteral("SELECT COSTO FROM V_TARMENO WHERE IDARTICULO = ") + c25(codigo)))
            .toString();
    };
    const QString asadoAntes = costo(punto, "COMBO-ASADO");

    frmTarmeno* w = arranca(QString());
    ASSERT_TRUE(w);
    auto& op = testsupport::op();
    QStringList vistas;
    QList<QObject*> atendidas;
    // "Aceptar" on the confirmation windows, OK on every message.
    const auto acepta = [&](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
        if (p.kind == OperatorPrompt::Message)
            return Msg::Ok;
        for (QWidget* t : QApplication::topLevelWidgets())
            if (auto* c = qobject_cast<QDialog*>(t); c && t->objectName() == "FrmConfirmar" && r
                                                       && r->window == "FrmConfirmar") {
                auto* f = static_cast<FrmConfirmar*>(c);
                // (the quotations' window lives on through the save)
                if (f->LvwActualizar->topLevelItemCount() == 0 || atendidas.contains(f))
                    continue;
                atendidas << f;
                QStringList filas;
                for (int i = 0; i < f->LvwActualizar->topLevelItemCount(); ++i)
                    filas << f->LvwActualizar->topLevelItem(i)->text(1);
                vistas << (f->Insumos ? "insumos:" : "cotizaciones:") + filas.join(',');
                f->show();
                QTest::mouseClick(f->cmdAutorizar, Qt::LeftButton);
                return f->result();
            }
        return 0;
    };
    // Item 1, a new cost, F2; both windows accepted, every message too.
    const auto graba = [&](const QString& nuevo) {
        op.clear();
        vistas.clear();
        atendidas.clear();
        fichatest::abrePorCodigo(*w, "1");
        ASSERT_TRUE(w->mModificacion);
        // (the cost follows the supplier's list price, class 1)
        QTest::keyClick(fichatest::foco(*w), Qt::Key_F12);
        QLineEdit* caja = w->Txt("Precio1");
        ASSERT_TRUE(caja);
        for (QWidget* p = caja; p; p = p->parentWidget())
            if (auto* tabs = qobject_cast<QTabWidget*>(p->parentWidget() ? p->parentWidget()->parentWidget() : nullptr))
                if (const int i = tabs->indexOf(p); i >= 0 && tabs->currentIndex() != i)
                    QTest::mouseClick(tabs->tabBar(), Qt::LeftButton, {}, tabs->tabBar()->tabRect(i).center());
        ASSERT_TRUE(caja->isVisibleTo(w) && caja->isEnabled());
        QTest::mouseClick(caja, Qt::LeftButton);
        QTest::keyClick(caja, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(caja, nuevo);
        QTest::keyClick(caja, Qt::Key_Return);
        for (int i = 0; i < 8; ++i)
            op.push(acepta);
        QTest::keyClick(fichatest::foco(*w), Qt::Key_F2);
        EXPECT_FALSE(w->mError);
        EXPECT_EQ(vistas, QStringList({"cotizaciones:5", "insumos:COMBO-ASADO"}));
    };

    graba("200");
    if (HasFatalFailure())
        return;
    EXPECT_EQ(costo(oficina, "1"), "200");
    ASSERT_NE(costo(oficina, "COMBO-ASADO"), asadoAntes);
    EXPECT_EQ(costo(punto, "5"), costo(oficina, "5"));
    EXPECT_EQ(costo(punto, "COMBO-ASADO"), asadoAntes);
    QStringList avisos;
    for (const auto& p : op.prompts())
        if (p.kind == OperatorPrompt::Message)
            avisos << p.text;
    ASSERT_EQ(avisos.size(), 3) << avisos.join('\n').toStdString();
    EXPECT_EQ(avisos[0], "Actualizanción Finalizada!!!");
    EXPECT_TRUE(avisos[1].startsWith("No se pudieron enviar los cambios al punto de venta SUCURSAL 1 (0001).\r\n")
                && avisos[1].contains("COMBO-FAMILIAR no se toca")
                && avisos[1].contains("las 3 filas de este proceso quedan pendientes"))
        << avisos[1].toStdString();
    EXPECT_EQ(avisos[2], "Actualizanción Finalizada!!!");
    EXPECT_EQ(repltest::leeEn(oficina, "SELECT COUNT(*) FROM AUX_REPLICACION WHERE TIPO = 'L'").toInt(), 1);
    EXPECT_EQ(repltest::leeEn(oficina, "SELECT PEND_ARTICULOS FROM V_TA_TPV WHERE CODIGO = '0001'").toInt(), 1);

    // The point accepts it again: the next save brings it level.
    ASSERT_TRUE(volcadotest::EjecutaEnArchivo(punto.nombre, "DROP TRIGGER sin_familiar"));
    graba("250");
    const QStringList luego = filasCompuestos(oficina);
    EXPECT_EQ(diferencia(filasCompuestos(punto), luego), "");
    EXPECT_EQ(repltest::leeEn(oficina, "SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    for (const auto& p : op.prompts())
        if (p.kind == OperatorPrompt::Message && p.text != "Actualizanción Finalizada!!!")
            ADD_FAILURE() << p.text.toStdString();
    ModGruposEmp::CierraDestino();
    QFile::remove(archivo);
}

}  // namespace
