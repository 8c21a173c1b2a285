// Showing a stored item and the item code's rule, for both item windows:
// the display sequence over fields in memory with each window's profile,
// the code rule of the card on a demo database, and the card started as
// the program on the demo's composite item.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "programa_util.h"
#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"
#include "item/lanzadores.h"
#include "item/muestraarticulo.h"
#include "platform/controles.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;
namespace PA = PresentacionArticulo;

const QString kAviso = QStringLiteral("Aviso al operador...");

// What the display asks of a window, kept: the supplies go into the grid
// with their classes, every grid value validated is listed.
class VentanaPrueba : public VentanaMuestra {
public:
    explicit VentanaPrueba(CamposMapa& c) : c_(c) {}
    void tituloArticulo() override {}
    void seleccionaMoneda(const QVariant& m) override { monedas << m; }
    void talleColorSexo(const std::optional<PA::TalleColorSexo>& s) override { talles = s; }
    void leyendas() override {}
    void insumos(const FichaArticulo& f) override
    {
        std::vector<QString> clases;
        for (const InsumoFicha& i : f.insumos)
            clases.push_back(i.clasePr);
        MuestraArticulo::LlenaInsumos(*c_.grilla(QStringLiteral("MSFlexGrid2")), PA::FilasInsumos(f.insumos, 2),
                                      clases, [this](const QString& q) { validados << "INSUMO " + q; });
    }
    void editorGrilla(const QString& campo, const QString& texto) override { validados << campo + " " + texto; }
    void cierreGrillas() override {}
    void habilitaPrecios(bool h) override { precios = h; }
    void CalculaCostoConInsumos(bool) override {}
    void ocultaCaja(const QString& campo) override { ocultas << campo; }
    void finMuestra() override { ++fines; }

    QVariantList monedas;
    std::optional<PA::TalleColorSexo> talles;
    QStringList validados, ocultas;
    bool precios = false;
    int fines = 0;

private:
    CamposMapa& c_;
};

class Muestra : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DemoData::Opciones o;
        o.articulos = 20;
        QFile::remove(ConnString::sqliteFileFor(QStringLiteral("MUESTRA113")));
        listo_ = abreBaseDemo(QStringLiteral("MUESTRA113"), &error_, o);
        if (!listo_)
            return;
        // An exempt item that uses sizes, with every flag column set, a
        // policy, the sides' "I" and only a reverse equivalence of 4 for its
        // purchase unit.
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, Procedencia, Moneda, IdUnidad, UD_CPRA, UD_STOCK, "
                "UsaTalle, TalleDefault, SexoDefault, ColorDefault, Ancho, Espesor, UsaLote, Perecedero, Exento, "
                "Suspendido, url1, PoliticaPrecios, COSTO, PRECIO1) VALUES ('EXENTO-1', 'EXENTO', 'exento ley', NULL, "
                "'   1', '   4', NULL, 1, 'xl', 'i', 'AZUL', 10, 3, 1, 1, 1, 1, 'http://tienda', 'FIJ2', 100, 121)");
        ejecuta("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE) VALUES ('EXENTO-1', "
                "'   1', '   4', 4)");
        // Depots 20 + null for the maximum.
        ejecuta("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('EXENTO-1', '   1', 2, 20)");
        ejecuta("INSERT INTO V_TA_DEPOSITO_MM (IDARTICULO, IDDEPOSITO, MINIMO, MAXIMO) VALUES ('EXENTO-1', '   2', 1, NULL)");
        // A free supply line on the composite item, priced in class 3.
        ejecuta("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD, CLASEPR) VALUES "
                "('COMBO-ASADO', '*CARBON', '   1', 1, 3)");
    }
    static void TearDownTestSuite() { cierraBase(); }
    void SetUp() override
    {
        ASSERT_TRUE(listo_) << error_.toStdString();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        preparaSesion(QStringLiteral("MUESTRA"));
    }
    void TearDown() override { terminaSesion(); }

    struct Pantalla {
        CamposMapa c;
        EstadoArticulo e;
        std::unique_ptr<VentanaPrueba> v;
    };
    // `codigo` shown with the profile's display.
    static std::unique_ptr<Pantalla> muestra(const QString& codigo, const PerfilArticulo& perfil)
    {
        auto p = std::make_unique<Pantalla>();
        p->c.agregaGrilla(QStringLiteral("MSFlexGrid2"), 2, perfil.insumosPorClase ? 6 : 5);
        p->c.agregaGrilla(QStringLiteral("MSFlexGrid4"), 2, 5);
        p->e.mPerfil = &perfil;
        p->e.mDecimales = 2;
        p->e.mClaseCigarrillo = 3;
        p->e.mClaseListaProv = QStringLiteral("1");
        p->e.mTalles = {QStringLiteral("S"), QStringLiteral("XL"), QString()};
        p->e.mModificaPrecios = true;
        p->v = std::make_unique<VentanaPrueba>(p->c);
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset("SELECT * FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo), rs);
        EXPECT_FALSE(rs.EOF_());
        MuestraArticulo(p->c, p->e, *p->v).Muestra(rs);
        return p;
    }

    static inline bool listo_ = false;
    static inline QString error_;
};

// Each row: what the item window and the item card show for one control.
TEST_F(Muestra, BothWindowsShowTheStoredItemByTheirProfile)
{
    struct Caso {
        const char* articulo;
        std::function<QString(Pantalla&)> lee;
        const char* ventana;
        const char* ficha;
    };
    auto caja = [](const char* campo) { return [=](Pantalla& p) { return p.c.texto(QString::fromLatin1(campo)); }; };
    auto control = [](const char* n) { return [=](Pantalla& p) { return p.c.textoControl(QString::fromLatin1(n)); }; };
    auto check = [](const char* campo) {
        return [=](Pantalla& p) { return QString::number(p.c.valorCheck(QString::fromLatin1(campo))); };
    };
    const std::vector<Caso> casos{
        // unit equivalences: a direct one, no stock unit, only a reverse
        {"COMBO-ASADO", caja("CoefCpra"), "2,5", "2,5"},
        {"COMBO-ASADO", caja("CoefStk"), "1", ""},
        {"COMBO-ASADO", caja("CoefTTe"), "0,0833", ""},
        {"EXENTO-1", caja("CoefCpra"), "0,25", "0,25"},
        {"EXENTO-1", caja("CoefStk"), "1", ""},
        // depots 5 + 3 and 10 + 8; 2 + 1 and 20 + null
        {"COMBO-ASADO", caja("PuntoPedido"), "8", "8"},
        {"COMBO-ASADO", caja("PuntoMaximo"), "18", "18"},
        {"EXENTO-1", caja("PuntoMaximo"), "20", "20"},
        {"COMBO-ASADO", caja("IdCategoria"), "PARRILLA, PROMOCIONES, ", "PARRILLA, PROMOCIONES, "},
        {"EXENTO-1", caja("IdCategoria"), "", ""},
        {"COMBO-ASADO", control("ChkProduccion"), "1", "1"},
        {"COMBO-ASADO", caja("procedencia"), "PRODUCCION", "PRODUCCION"},
        {"EXENTO-1", control("ChkProduccion"), "0", "0"},
        // the card's own boxes
        {"EXENTO-1", control("ChkIVA0"), "", "1"},
        {"COMBO-ASADO", control("ChkIVA0"), "", "0"},
        {"EXENTO-1", control("TxtCondicionMayor"), "", "10"},
        {"EXENTO-1", control("TxtCondicionClase"), "", "3"},
        {"EXENTO-1", control("TxtCondicionMayor1"), "", "AZUL"},
        // the stored policy stays in the card's box
        {"EXENTO-1", caja("PoliticaPrecios"), "", "FIJ2"},
        // flags: lot, perishable and size exclude one another in the item
        // window; the card sets each (its boxes' own rules then run); a text
        // is no Boolean
        {"EXENTO-1", check("UsaLote"), "0", "1"},
        {"EXENTO-1", check("UsaTalle"), "1", "1"},
        {"EXENTO-1", check("Exento"), "1", "1"},
        {"EXENTO-1", check("Suspendido"), "1", "1"},
        {"EXENTO-1", check("url1"), "0", "0"},
        {"EXENTO-1", caja("precio1"), "121,00", "121,00"},
    };
    for (const Caso& k : casos) {
        for (const PerfilArticulo* perfil : {&PerfilArticulo::Ventana(), &PerfilArticulo::Ficha()}) {
            auto p = muestra(QString::fromLatin1(k.articulo), *perfil);
            const bool ficha = perfil == &PerfilArticulo::Ficha();
            EXPECT_EQ(k.lee(*p), QString::fromUtf8(ficha ? k.ficha : k.ventana))
                << k.articulo << (ficha ? " ficha" : " ventana") << " case " << (&k - casos.data());
        }
    }
}

TEST_F(Muestra, RowsThatHangFromTheItem)
{
    for (const PerfilArticulo* perfil : {&PerfilArticulo::Ventana(), &PerfilArticulo::Ficha()}) {
        const bool ficha = perfil == &PerfilArticulo::Ficha();
        SCOPED_TRACE(ficha ? "ficha" : "ventana");
        auto p = muestra(QStringLiteral("COMBO-ASADO"), *perfil);
        EXPECT_EQ(p->e.mCategorias, QStringList({QString(), QStringLiteral("   1"), QStringLiteral("   2"), QString()}));
        GrillaTexto* tareas = p->c.grilla(QStringLiteral("MSFlexGrid4"));
        ASSERT_EQ(tareas->Rows(), 3);
        EXPECT_EQ(tareas->TextMatrix(1, 4), "300,00");   // 15 min at 1200 an hour
        EXPECT_EQ(tareas->TextMatrix(2, 4), "82,53");    // 5 min 30 s at 900, each step to four decimals
        EXPECT_TRUE(p->v->validados.contains("TAREA_MINUTOS 5"));
        EXPECT_TRUE(p->v->precios);
        EXPECT_EQ(p->v->fines, 1);
        // The card reads its supplies with the other rows and keeps each
        // line's class; the free line is not priced.
        GrillaTexto* insumos = p->c.grilla(QStringLiteral("MSFlexGrid2"));
        if (ficha) {
            ASSERT_EQ(insumos->Rows(), 6);
            EXPECT_EQ(p->v->validados.filter("INSUMO").size(), 4);
            int libre = 0;
            for (int f = 1; f < insumos->Rows(); ++f)
                if (insumos->TextMatrix(f, 0) == "*")
                    libre = f;
            ASSERT_GT(libre, 0);
            EXPECT_EQ(insumos->TextMatrix(libre, 1), "CARBON");
            EXPECT_EQ(insumos->TextMatrix(libre, 5), "3");
            EXPECT_EQ(p->v->ocultas, QStringList({"Utl_P3", "Utl_P1"}));
        } else {
            EXPECT_EQ(insumos->Rows(), 2);   // the item window reads them itself
            EXPECT_TRUE(p->v->ocultas.isEmpty());
        }
    }
    // The item's own stored order point when it has no depot rows.
    ejecuta("UPDATE V_TARMENO SET PuntoPedido = 7 WHERE LTRIM(IDARTICULO) = '1'");
    auto p = muestra(valor("SELECT IDARTICULO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'").toString(),
                     PerfilArticulo::Ficha());
    EXPECT_EQ(p->c.texto(QStringLiteral("PuntoPedido")), "7");
    EXPECT_EQ(p->c.texto(QStringLiteral("CoefCpra")), "");
}

TEST_F(Muestra, SizeColourAndSexOrSide)
{
    struct Caso {
        const char* sexo;
        bool lados;
        int posicion;
    };
    const QStringList talles{QStringLiteral("S"), QStringLiteral("XL"), QString()};
    for (const Caso& k : std::vector<Caso>{{"H", false, 0}, {"d", true, 0}, {"M", false, 1}, {"i", true, 1},
                                           {"U", true, 2}, {"J", false, 3}, {"O", false, 4}, {"J", true, 0},
                                           {"O", true, 0}, {"Z", false, 0}}) {
        const auto s = PA::SeleccionTalleColorSexo(true, QStringLiteral("xl"), QVariant(), QString::fromLatin1(k.sexo),
                                                   talles, {}, k.lados);
        ASSERT_TRUE(s);
        EXPECT_EQ(s->sexo, k.posicion) << k.sexo << k.lados;
        EXPECT_EQ(s->talle, 1);
    }
    EXPECT_FALSE(PA::SeleccionTalleColorSexo(false, QStringLiteral("xl"), {}, {}, talles, {}));
}

// The card's code rule, typed into the card as the operator does.
class CodigoFicha : public Muestra {
protected:
    static std::unique_ptr<frmTarmeno> abre()
    {
        auto w = std::make_unique<frmTarmeno>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }
    static QStringList mensajes()
    {
        QStringList r;
        for (const auto& p : testsupport::op().prompts())
            r << p.title + ": " + p.text;
        testsupport::op().clear();
        return r;
    }
};

TEST_F(CodigoFicha, CodeCases)
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('" + Utilidades::FormateaCodigo("98765", 25)
            + "', 'CON CINCO')");
    int altasRapidas = 0;
    Lanzadores::altaRapida() = [&altasRapidas](bool, const QString&) {
        ++altasRapidas;
        return Lanzadores::ResultadoAltaRapida{};
    };
    struct Caso {
        const char* codigo;
        bool grabando;
        bool alta;
        const char* servicio;     // WSArticulos
        const char* mensaje;      // "" none
        const char* enCaja;       // the code box after the rule
        bool error;
        int altas;
    };
    const std::vector<Caso> casos{
        {"", false, false, "", "", "", false, 0},
        {"   ", true, false, "", " Debe informar el Codigo!", "   ", true, 0},
        {"A|H|38|10", false, false, "",
         " CODIGO A|H|38|10 NO MODIFICABLE, SOLO PUEDE MODIFICAR EL CODIGO PRINCIPAL A", "A|H|38|10", true, 0},
        {"A|H", false, false, "", "", "A|H", false, 0},
        // looked up as typed, padded only when nothing matched
        {"98765", false, false, "", "", "98765", false, 0},
        {"98764", false, false, "", "", "098764", false, 0},
        {"123456789012", false, false, "http://ws/", "", "123456789012", false, 0},
        {"1234567890123", false, false, "", "", "1234567890123", false, 0},
        {"1234567890123", false, false, "http://ws/", "", "1234567890123", false, 1},
        {"98765", true, true, "",
         " El Codigo informado ya fue utilizado, por favor cambie el mismo y vuelva a grabar!", "98765", true, 0},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.codigo);
        auto w = abre();
        mensajes();
        w->mRellenarCodigo = true;
        w->mAnchoCodigo = 6;
        w->mURLWSArticulos = QString::fromLatin1(k.servicio);
        w->mAlta = k.alta;
        w->mGrabando = k.grabando;
        w->mCodigoDuplicado = false;
        altasRapidas = 0;
        w->txtFields[0]->setText(QString::fromLatin1(k.codigo));
        w->CampoValida(w->txtFields[0]);
        const QStringList m = mensajes();
        if (*k.mensaje)
            EXPECT_EQ(m, QStringList(kAviso + ": " + QString::fromLatin1(k.mensaje)));
        else
            EXPECT_TRUE(m.filter(kAviso).isEmpty()) << m.join('|').toStdString();
        EXPECT_EQ(w->txtFields[0]->text(), QString::fromLatin1(k.enCaja));
        EXPECT_EQ(w->mError, k.error);
        EXPECT_EQ(altasRapidas, k.altas);
        EXPECT_EQ(w->mCodigoDuplicado, k.grabando && k.alta);
    }
    Lanzadores::altaRapida() = {};
}

// A column name with a trailing blank chooses no rule in the card; the
// item window trims it.
TEST_F(CodigoFicha, ColumnNameAsItStands)
{
    auto w = abre();
    mensajes();
    w->mGrabando = true;
    Controles::setDataField(w->txtFields[0], QStringLiteral("IdArticulo "));
    w->txtFields[0]->clear();
    w->CampoValida(w->txtFields[0]);
    EXPECT_FALSE(w->mError);
    EXPECT_TRUE(mensajes().isEmpty());
    Controles::setDataField(w->txtFields[0], QStringLiteral("IdArticulo"));
}

// The program on the demo's composite item: every row that hangs from it,
// the depot sums and coefficients, and right after the load nothing
// differs from the record the save compares against.
class ProgramaFicha : public fichatest::ProgramaDemo {
protected:
    ProgramaFicha() : ProgramaDemo("FICHA113") {}
};

TEST_F(ProgramaFicha, ShowsTheCompositeItemAndKeepsWhatItShows)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=COMBO-ASADO;"));
    ASSERT_TRUE(w);
    for (const auto& p : testsupport::op().prompts())
        ADD_FAILURE() << p.title.toStdString() << ": " << p.text.toStdString();
    EXPECT_EQ(w->Txt(QStringLiteral("Descripcion"))->text(), "COMBO ASADO PARA 4");
    EXPECT_EQ(w->MSFlexGrid2->Rows(), 5);
    for (int f = 1; f <= 4; ++f)
        EXPECT_FALSE(w->MSFlexGrid2->TextMatrix(f, 4).isEmpty()) << f;
    EXPECT_EQ(w->MSFlexGrid4->Rows(), 3);
    EXPECT_EQ(w->MSFlexGrid4->TextMatrix(1, 4), "300,00");
    EXPECT_EQ(w->MSFlexGrid4->TextMatrix(2, 4), "82,53");
    EXPECT_EQ(w->Txt(QStringLiteral("IdCategoria"))->text(), "PARRILLA, PROMOCIONES, ");
    EXPECT_EQ(w->Txt(QStringLiteral("PuntoPedido"))->text(), "8");
    EXPECT_EQ(w->Txt(QStringLiteral("PuntoMaximo"))->text(), "18");
    EXPECT_FALSE(w->Txt(QStringLiteral("PuntoPedido"))->isEnabled());
    EXPECT_EQ(w->TxtCoeficiente[0]->text(), "2,5");
    EXPECT_EQ(w->TxtCoeficiente[1]->text(), "");    // no stock unit
    EXPECT_EQ(w->TxtCoeficiente[2]->text(), "");    // only a reverse row
    EXPECT_FALSE(w->lblCosto->text().isEmpty());

    // Nothing the display left differs from the record the save compares
    // against.
    const GrabacionArticulo::MostradoArticulo ahora =
        GrabacionArticulo::Recuerda(w->campos(), w->mMostrado.moneda, w->perfil());
    ASSERT_TRUE(w->mMostrado.hay);
    EXPECT_EQ(ahora.cajas, w->mMostrado.cajas);
    EXPECT_EQ(ahora.checks, w->mMostrado.checks);
    EXPECT_EQ(ahora.controles, w->mMostrado.controles);
    EXPECT_EQ(ahora.insumos, w->mMostrado.insumos);
    EXPECT_EQ(ahora.tareas, w->mMostrado.tareas);
    EXPECT_EQ(w->mMostrado.cajas.value("PUNTOPEDIDO"), "8");
    w->grab().save(testsupport::capturaPath(QStringLiteral("itemcard_combo.png")));

    // A variant's code typed into the code box is refused (Esc abandons
    // the entry once the operator says so).
    testsupport::op().pushAnswer(Msg::Yes);
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : w, Qt::Key_Escape);
    QLineEdit* codigo = w->txtFields[0];
    ASSERT_TRUE(codigo->isEnabled());
    codigo->setFocus();
    codigo->selectAll();
    QTest::keyClicks(codigo, QStringLiteral("COMBO-ASADO|H|1|1"));
    QTest::keyClick(codigo, Qt::Key_Return);
    bool visto = false;
    for (const auto& p : testsupport::op().prompts())
        visto = visto
             || p.text == " CODIGO COMBO-ASADO|H|1|1 NO MODIFICABLE, SOLO PUEDE MODIFICAR EL CODIGO PRINCIPAL COMBO-ASADO";
    EXPECT_TRUE(visto);
}

}  // namespace
