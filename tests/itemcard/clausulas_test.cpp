// The field clauses where the item card differs from the item window, both
// profiles as columns of one table over fields in memory and a demo
// database; the family's policy; the clauses through the card started as
// the program.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QTest>

#include "../itemwindow/ventana_util.h"
#include "programa_util.h"
#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"
#include "itemcard/preciosficha.h"
#include "item/validacionarticulo.h"
#include "platform/utilidades.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

// The window routines the rules call: nested validations go back to the
// rules; the card's price steps are counted.
class VentanaReglas final : public VentanaValidacion {
public:
    ValidacionArticulo* val = nullptr;
    CamposMapa* c = nullptr;
    QStringList pasos;
    void MostrarArticulo() override {}
    void InicializaDetalle() override {}
    void DetalleOn(bool) override {}
    void DatosTab1() override {}
    void CalculaCostoConInsumos(bool) override {}
    void AbrirRecordset(const QString&) override {}
    void relacion(const ControlValidado&) override {}
    void Enfocar(const QString&) override {}
    int subTab() const override { return 0; }
    void muestraSubTab(int) override {}
    void validaCampo(const QString& campo) override
    {
        pasos << "valida " + campo;
        const ResultadoValidacion r = val->CampoValida({"txtFields", campo, {}, c->texto(campo), nullptr});
        if (!r.mensaje.isEmpty())
            pasos << r.mensaje;
    }
    // The card's own price steps are the real ones, and counted.
    void calculaClase2ConIva(const QString& campo) override
    {
        pasos << "clase2";
        PreciosFicha::CalculaClase2ConIVA(*c, *e, campo);
    }
    void sincronizaClaseVenta(const QString& campo) override
    {
        pasos << "sincroniza";
        PreciosFicha::SincronizaClaseVenta(*c, *e, campo, precioAlEntrar);
    }
    void precioSinIva(const QString& campo, const QString& texto, bool esUtilidad) override
    {
        PreciosFicha::CalculaPrecioSinIVA(*c, *e, campo, texto, esUtilidad);
    }
    void preciosSinIva() override { PreciosFicha::MuestraPreciosSinIVA(*c, *e); }
    EstadoArticulo* e = nullptr;
    QString precioAlEntrar;
};

struct Regla {
    CamposMapa c;
    EstadoArticulo e;
    VentanaReglas v;
    ValidacionArticulo val{c, e, v};
    explicit Regla(const PerfilArticulo& perfil)
    {
        e.mPerfil = &perfil;
        e.mDecimales = 2;
        v.val = &val;
        v.c = &c;
        v.e = &e;
        c.agregaGrilla(QStringLiteral("MSFlexGrid2"), 3, 6);
        c.agregaGrilla(QStringLiteral("MSFlexGrid4"), 2, 5);
    }
    // The box or grid editor `campo` validated with `texto`: "" when
    // accepted, else the message ("(rechazado)" without one).
    QString valida(const QString& campo, const QString& texto, const QString& nombre = QStringLiteral("txtFields"))
    {
        c.escribe(campo, texto);
        const ResultadoValidacion r = val.CampoValida({nombre, campo, {}, texto, nullptr});
        return r.rechazado ? (r.mensaje.isEmpty() ? QStringLiteral("(rechazado)") : r.mensaje) : QString();
    }
};

const PerfilArticulo& ventana() { return PerfilArticulo::Ventana(); }
const PerfilArticulo& ficha() { return PerfilArticulo::Ficha(); }

const QString kNoProveedor = QStringLiteral("El Codigo Ingresado no Corresponde a un Proveedor ");
const QString kInvalido = QStringLiteral("El Código de barra ingresado no es válido.");

class Clausulas : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        DemoData::Opciones o;
        o.articulos = 20;
        QFile::remove(ConnString::sqliteFileFor(QStringLiteral("CLAUSULAS115")));
        listo_ = abreBaseDemo(QStringLiteral("CLAUSULAS115"), &error_, o);
        if (!listo_)
            return;
        ejecuta("INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA, TITULO, CodigoOpcional) VALUES "
                "('CLMIN', 'CLIENTE MINUSCULA', 'cl', 0, 'OPC-CL')");
        ejecuta("UPDATE V_TARMENO SET CODIGOBARRA2 = '7790001000019' WHERE LTRIM(IDARTICULO) = '2'");
        ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, clase1) VALUES ('   7', 'SIETE', 10)");
        ejecuta("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, idpolitica) VALUES ('SIETE', 'CON SIETE', '7')");
        ejecuta("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('SINPOL', 'SIN POLITICA')");
        ejecuta("INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion, idpolitica) VALUES ('O''NEIL', 'APOSTROFO', '7')");
        ejecuta("INSERT INTO V_TA_TAREAS (IdTarea, Descripcion, ValorCosto) VALUES ('   9', 'CIEN', 100)");
    }
    static void TearDownTestSuite() { cierraBase(); }
    void SetUp() override
    {
        ASSERT_TRUE(listo_) << error_.toStdString();
        QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
        preparaSesion(QStringLiteral("CLAUSULAS"));
        ModGlobal::gValidaCodigoBarra = true;
    }
    void TearDown() override { terminaSesion(); }

    struct Caso {
        const char* campo;
        const char* texto;
        const char* ventana;   // message of the item window, "" accepted
        const char* ficha;     // of the item card
    };
    static void compara(const std::vector<Caso>& casos, const std::function<void(Regla&)>& prepara = {})
    {
        for (const Caso& k : casos)
            for (const PerfilArticulo* p : {&ventana(), &ficha()}) {
                Regla r(*p);
                if (prepara)
                    prepara(r);
                EXPECT_EQ(r.valida(QString::fromLatin1(k.campo), QString::fromUtf8(k.texto)),
                          QString::fromUtf8(p == &ficha() ? k.ficha : k.ventana))
                    << k.campo << " " << k.texto << (p == &ficha() ? " ficha" : " ventana");
            }
    }

    static inline bool listo_ = false;
    static inline QString error_;
};

TEST_F(Clausulas, SupplierAccountsAndVat)
{
    compara({
        {"CuentaProveedor", "PR0001", "", ""},
        {"CuentaProveedor", "CL0001", "El Codigo Ingresado no Corresponde a un Proveedor ", ""},
        {"CuentaProveedor", "clmin", "El Codigo Ingresado no Corresponde a un Proveedor ", ""},
        {"CuentaProveedor", "CAJA", "El Codigo Ingresado no Corresponde a un Proveedor ",
         "El Codigo Ingresado no Corresponde a un Proveedor "},
        {"CuentaProveedor", "NOEXISTE", "El Codigo Ingresado es inexistente!!!", "El Codigo Ingresado es inexistente!!!"},
        {"TasaIVA", "21", "", ""},
        {"TasaIVA", "22", "Alicuota de IVA no habilitada en configuración",
         "Alicuota de IVA no habilitada en configuración"},
        {"TasaIVA", "101", "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100",
         "Alicuota de IVA debe ser Mayor o Igual a 0 y menor o igual a 100"},
        {"TasaIVA", "abc", "Debe ingresar un valor numérico.", "Debe ingresar un valor numérico."},
        {"descripcion", "", "", " Debe informar la Descripción! "},
        {"CoefStk", "abc", "Debe ingresar un valor numérico!!!", "Debe ingresar un valor numérico!!!"},
        {"CoefStk", "", "", ""},
        {"CoefEAN3", "12", "", ""},
    });
    // A supplier typed by its optional code shows the account's code.
    for (const PerfilArticulo* p : {&ventana(), &ficha()}) {
        Regla r(*p);
        r.valida(QStringLiteral("CuentaProveedor"), QStringLiteral("OPC-CL"));
        EXPECT_EQ(r.c.texto(QStringLiteral("CuentaProveedor")), "CLMIN");
    }
    // The card's class 2 and sale class follow the VAT rate, a refused one
    // too; the item window has neither step.
    for (const char* tasa : {"21", "101"}) {
        Regla f(ficha());
        f.e.mClase2ConIVA = true;
        f.valida(QStringLiteral("TasaIVA"), QString::fromLatin1(tasa));
        EXPECT_EQ(f.v.pasos, QStringList({"clase2", "sincroniza"})) << tasa;
        Regla v(ventana());
        v.e.mClase2ConIVA = true;
        v.valida(QStringLiteral("TasaIVA"), QString::fromLatin1(tasa));
        EXPECT_TRUE(v.v.pasos.isEmpty()) << tasa;
    }
}

TEST_F(Clausulas, ClassTwoWithVat)
{
    struct {
        const char* precio1;
        const char* tasa;
        const char* piva;
        const char* precio2;
    } casos[] = {{"100", "21", "", "121,00"}, {"100", "", "10,5", "110,50"}, {"0", "21", "", "77"}, {"100", "", "", "77"}};
    for (const auto& k : casos) {
        ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PIVA'"));
        if (*k.piva)
            ejecuta(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('PIVA', 'DATOS', '%1')")
                        .arg(QLatin1String(k.piva)));
        ModGlobal::InicializaCacheCfg();
        Regla r(ficha());
        r.c.escribe(QStringLiteral("PRECIO1"), QString::fromLatin1(k.precio1));
        r.c.escribe(QStringLiteral("TASAIVA"), QString::fromLatin1(k.tasa));
        r.c.escribe(QStringLiteral("PRECIO2"), QStringLiteral("77"));
        PreciosFicha::CalculaClase2ConIVA(r.c, r.e, QStringLiteral("PRECIO1"));
        EXPECT_EQ(r.c.texto(QStringLiteral("PRECIO2")), QString::fromLatin1(k.precio2)) << k.precio1 << " " << k.tasa;
    }
    ejecuta(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'PIVA'"));
    ModGlobal::InicializaCacheCfg();
}

// The card's class-price and taxes clause: the percentage entry (the
// program-wide decimals, then the card's rounding), the cigarette rule and
// the class-2 pair, each against the item window's clause.
TEST_F(Clausulas, ClassPricesAndTaxes)
{
    struct Caso {
        const char* campo;
        const char* texto;
        std::vector<std::pair<const char*, const char*>> antes;
        const char* caja;      // the box looked at after
        const char* ventana;   // its text in the item window
        const char* ficha;     // in the item card
    };
    const std::vector<Caso> casos{
        // An emptied class shows 0 after the card's rounding; the card
        // shows its amounts with the window's decimals.
        {"precio5", "20%", {{"Costo", "100"}}, "precio5", "120,000", "120,000"},
        {"precio5", "%20", {{"Costo", "100"}}, "precio5", "", "0,000"},
        {"precio5", "20%x", {{"Costo", "100"}}, "precio5", "", "0,000"},
        {"precio5", "0%", {{"Costo", "100"}}, "precio5", "", "0,000"},
        {"precio5", "20%", {{"Costo", "0"}}, "precio5", "", "0,000"},
        {"Impuestos", "10%", {{"Costo", "50"}}, "Impuestos", "55,000", "55,00"},
        // Cigarettes (class 3) leave their taxes out of the list class (1).
        {"precio4", "10", {{"precio3", "500"}, {"Impuestos", "120"}}, "precio1", "7", "380,000"},
        {"Impuestos", "120", {{"precio3", "500"}}, "precio1", "7", "380,000"},
        {"precio4", "10", {{"precio3", "500"}, {"Impuestos", "120"}}, "Costo", "127,000", "500,000"},
        {"precio4", "10", {{"precio3", "0"}, {"Impuestos", "120"}}, "precio1", "7", "7,000"},
        // Class 2 is class 1 with VAT, both ways; not from a percentage.
        {"precio2", "121", {{"TasaIVA", "21"}}, "precio1", "100,000", "100,000"},
        {"precio1", "100", {{"TasaIVA", "21"}}, "precio2", "", "121,000"},
        {"precio1", "10%", {{"TasaIVA", "21"}, {"Costo", "100"}}, "precio2", "", "0,000"},
    };
    for (const Caso& k : casos)
        for (const PerfilArticulo* p : {&ventana(), &ficha()}) {
            Regla r(*p);
            r.e.mDecimales = 3;
            r.e.mClaseCigarrillo = 3;
            r.e.mClaseListaProv = QStringLiteral("1");
            r.e.mClase2ConIVA = true;
            r.c.escribe(QStringLiteral("precio1"), QStringLiteral("7"));
            for (const auto& [campo, texto] : k.antes)
                r.c.escribe(QString::fromLatin1(campo), QString::fromLatin1(texto));
            EXPECT_EQ(r.valida(QString::fromLatin1(k.campo), QString::fromLatin1(k.texto)), QString());
            EXPECT_EQ(r.c.texto(QString::fromLatin1(k.caja)), QString::fromLatin1(p == &ficha() ? k.ficha : k.ventana))
                << k.campo << " " << k.texto << " -> " << k.caja << (p == &ficha() ? " ficha" : " ventana");
        }
    // A cigarette or list class outside 1 to 8 writes nothing.
    for (const char* lista : {"9", "x"}) {
        Regla r(ficha());
        r.e.mClaseCigarrillo = 3;
        r.e.mClaseListaProv = QString::fromLatin1(lista);
        r.c.escribe(QStringLiteral("precio3"), QStringLiteral("500"));
        r.valida(QStringLiteral("precio4"), QStringLiteral("10"));
        EXPECT_TRUE(r.c.texto(QStringLiteral("precio9")).isEmpty()) << lista;
    }
}

// The card's sale class (4) and the item's mark-up in step: a typed cost
// prices the sale class by the mark-up (not with a policy), the sale
// class's price changed since its box was entered gives the mark-up, a
// class mark-up that is no number does nothing.
TEST_F(Clausulas, SaleClassAndMarkUps)
{
    struct Caso {
        const char* campo;
        const char* texto;
        const char* alEntrar;
        const char* politica;
        const char* precio4;
        const char* utilidad;
    };
    const std::vector<Caso> casos{
        {"Costo", "200", "", "", "280,00", "40"},
        {"Costo", "200", "", "7", "99,00", "40"},
        {"precio4", "150", "", "", "150,00", "50,00"},
        {"precio4", "150", "150", "", "150,00", "40"},
        {"precio3", "150", "", "", "99,00", "40"},
        {"Utl_P4", "abc", "", "", "99", "40"},
    };
    for (const Caso& k : casos) {
        Regla r(ficha());
        r.e.mClaseVenta = QStringLiteral("4");
        r.v.precioAlEntrar = QString::fromLatin1(k.alEntrar);
        r.c.escribe(QStringLiteral("Costo"), QStringLiteral("100"));
        r.c.escribe(QStringLiteral("precio4"), QStringLiteral("99"));
        r.c.escribe(QStringLiteral("UTILIDAD"), QStringLiteral("40"));
        r.c.escribe(QStringLiteral("PoliticaPrecios"), QString::fromLatin1(k.politica));
        // A mark-up that is no number is refused in words; nothing moves.
        const bool numero = k.texto != std::string("abc");
        EXPECT_EQ(r.valida(QString::fromLatin1(k.campo), QString::fromLatin1(k.texto)),
                  numero ? QString() : QStringLiteral("Debe ingresar un valor numérico."));
        SCOPED_TRACE(std::string(k.campo) + " " + k.texto);
        EXPECT_EQ(r.c.texto(QStringLiteral("precio4")), QString::fromLatin1(k.precio4));
        EXPECT_EQ(r.c.texto(QStringLiteral("UTILIDAD")), QString::fromLatin1(k.utilidad));
        if (k.campo == std::string("Utl_P4"))
            EXPECT_EQ(r.c.texto(QStringLiteral("Utl_P4")), "abc");
    }
    // A sale class outside 1 to 8 writes nothing.
    Regla r(ficha());
    r.e.mClaseVenta = QStringLiteral("9");
    r.c.escribe(QStringLiteral("UTILIDAD"), QStringLiteral("40"));
    r.valida(QStringLiteral("Costo"), QStringLiteral("200"));
    EXPECT_TRUE(r.c.texto(QStringLiteral("precio9")).isEmpty());
    EXPECT_EQ(r.c.texto(QStringLiteral("UTILIDAD")), "40");
}

// The card's cost: a change beyond the configured band is asked about
// (No refuses it quietly and keeps the last cost), never while saving; a
// changed cost under a formula policy prices by the item window's chain.
TEST_F(Clausulas, CostConfirmationAndFormulaPolicy)
{
    ModGlobal::GrabaCfg(QStringLiteral("cfgVerificaCambioCosto"), QStringLiteral("10"));
    for (bool grabando : {false, true}) {
        Regla r(ficha());
        r.e.mGrabando = grabando;
        r.e.mCostoAnterior = Currency(100);
        testsupport::op().clear();
        if (!grabando)
            testsupport::op().pushAnswer(Msg::No);
        EXPECT_EQ(r.valida(QStringLiteral("Costo"), QStringLiteral("150")), grabando ? QString() : "(rechazado)");
        EXPECT_EQ(r.e.mCostoAnterior, Currency(grabando ? 150 : 100));
        EXPECT_EQ(testsupport::op().prompts().size(), grabando ? 0u : 1u);
    }
    {
        Regla r(ficha());
        r.e.mCostoAnterior = Currency(100);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        EXPECT_EQ(r.valida(QStringLiteral("Costo"), QStringLiteral("150")), QString());
        EXPECT_EQ(r.e.mCostoAnterior, Currency(150));
    }
    testsupport::op().clear();
    ModGlobal::GrabaCfg(QStringLiteral("cfgVerificaCambioCosto"), QString(), QString(), false, QStringLiteral("DATOS"),
                        true, true);

    ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, fcosto, fclase1, fclase4) "
            "VALUES ('FORM', 'FORMULAS', '<COSTO>', '<CLASE4>+1', '<COSTO>*2')");
    Regla r(ficha());
    r.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("FORM"));
    r.c.escribe(QStringLiteral("precio4"), QStringLiteral("5"));
    r.c.escribe(QStringLiteral("precio3"), QStringLiteral("5"));
    EXPECT_EQ(r.valida(QStringLiteral("Costo"), QStringLiteral("100")), QString());
    // The item window's chain: each formula's target written before the
    // next formula reads it; the identity cost formula is left alone.
    EXPECT_EQ(r.c.texto(QStringLiteral("precio1")), "6,00");
    EXPECT_EQ(r.c.texto(QStringLiteral("precio4")), "200,00");
    EXPECT_EQ(r.valida(QStringLiteral("Costo"), QStringLiteral("50")), QString());
    EXPECT_EQ(r.c.texto(QStringLiteral("precio1")), "201,00");
    EXPECT_EQ(r.c.texto(QStringLiteral("precio4")), "100,00");
}

// Which price boxes a policy leaves to the operator: a class is typed by
// hand only when its formula is its own tag (any case) and its percentage
// is not above 0; an unknown policy frees all sixteen boxes.
TEST_F(Clausulas, PolicyLocks)
{
    ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, clase3, fclase3) VALUES ('MINU', 'A', 0, '<clase3>')");
    ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, clase3, fclase3) VALUES ('PORC', 'B', 25, '<CLASE3>')");
    ejecuta("INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion, clase3, fclase3) VALUES ('VACI', 'C', 0, '')");
    struct {
        const char* politica;
        bool libre;
    } casos[] = {{"MINU", true}, {"PORC", false}, {"VACI", false}, {"NOEX", true}};
    for (const auto& k : casos) {
        Regla r(ficha());
        r.e.mModificaPrecios = true;
        r.val.PoliticaEnabled(QStringLiteral("PORC"));
        r.val.PoliticaEnabled(QString::fromLatin1(k.politica));
        EXPECT_EQ(r.c.habilitado(QStringLiteral("precio3")), k.libre) << k.politica;
        EXPECT_EQ(r.c.habilitado(QStringLiteral("Utl_P3")), k.libre) << k.politica;
    }
}

TEST_F(Clausulas, Barcodes)
{
    // A wrong check digit with the setting on.
    compara({
        {"CodigoBarra1", "7790001000018", "El Codigo de barra ingresado en \"Código de barra adicional 1\" no es valido.",
         "El Código de barra ingresado no es válido."},
        {"CodigoBarra1", "7790001000019", "", ""},
    });
    // Twice in the item; held by another item, while editing and saving.
    auto otraCaja = [](Regla& r) { r.c.escribe(QStringLiteral("CodigoBarra3"), QStringLiteral("7790001000026")); };
    compara({{"CodigoBarra1", "7790001000026", "No puede haber dos Codigo de barra iguales.",
              "No puede haber dos código de barra iguales."}},
            otraCaja);
    compara({{"CodigoBarraDun", "7790001000019", "", ""}});
    const char* deOtro = "El Codigo de barras se repite en el artículo 2 - ARROZ ALTOQUIRU 500 G";
    compara({{"CodigoBarraDun", "7790001000019", deOtro,
              "El código de barras se repite en el artículo 2 - ARROZ ALTOQUIRU 500 G"}},
            [](Regla& r) {
                r.e.mGrabando = true;
                r.c.escribe(QStringLiteral("IDARTICULO"), QStringLiteral("1"));
            });
    // An item sold by weight: no check at all.
    compara({{"CodigoBarra1", "7790001000018", "", ""}},
            [](Regla& r) { r.c.escribeCheck(QStringLiteral("Pesable"), 1); });

    // Without the setting the card asks; the item window lets it pass.
    ModGlobal::gValidaCodigoBarra = false;
    for (const int respuesta : {int(Msg::Yes), int(Msg::No)}) {
        testsupport::op().clear();
        testsupport::op().push([respuesta](const OperatorPrompt&, ModalRequest*) -> QVariant { return respuesta; });
        Regla f(ficha());
        EXPECT_EQ(f.valida(QStringLiteral("CodigoBarra"), QStringLiteral("7790001000018")),
                  respuesta == Msg::Yes ? QString() : QStringLiteral("Modifique el código de barra y vuelva a intentarlo."));
        ASSERT_EQ(testsupport::op().prompts().size(), 1u);
        EXPECT_EQ(testsupport::op().prompts()[0].title, "ATENCIÓN");
        EXPECT_EQ(testsupport::op().prompts()[0].text, kInvalido + "\r\n¿Desea continuar igualmente?");
        testsupport::op().clear();
        Regla v(ventana());
        EXPECT_EQ(v.valida(QStringLiteral("CodigoBarra"), QStringLiteral("7790001000018")), "");
        EXPECT_TRUE(testsupport::op().prompts().empty());
    }
}

TEST_F(Clausulas, SupplyAndTaskLines)
{
    const QString clase = QStringLiteral("La Clase de precio informada es incorrecta\r\nDebe ser un número entre 0 y 8");
    for (const char* texto : {"0", "8", "9", "-1", "x"}) {
        Regla f(ficha());
        GrillaTexto* g = f.c.grilla(QStringLiteral("MSFlexGrid2"));
        g->setRow(1);
        const bool valida = QByteArray(texto) == "0" || QByteArray(texto) == "8";
        EXPECT_EQ(f.valida(QStringLiteral("INSUMO_ClasePr"), QString::fromLatin1(texto), QStringLiteral("TxtEdit2")),
                  valida ? QString() : clase)
            << texto;
        EXPECT_EQ(g->TextMatrix(1, 5), valida ? QString::fromLatin1(texto) : QString()) << texto;
        Regla v(ventana());
        EXPECT_EQ(v.valida(QStringLiteral("INSUMO_ClasePr"), QString::fromLatin1(texto), QStringLiteral("TxtEdit2")), "");
    }
    // Two free lines with one description, any case.
    for (const PerfilArticulo* p : {&ventana(), &ficha()}) {
        Regla r(*p);
        GrillaTexto* g = r.c.grilla(QStringLiteral("MSFlexGrid2"));
        g->setTextMatrix(1, 0, QStringLiteral("*"));
        g->setTextMatrix(1, 1, QStringLiteral("Tornillo"));
        g->setTextMatrix(2, 0, QStringLiteral("*"));
        g->setRow(2);
        EXPECT_EQ(r.valida(QStringLiteral("INSUMO_Descripcion"), QStringLiteral("tornillo"), QStringLiteral("TxtEdit2")),
                  p == &ficha() ? QStringLiteral("El insumo (la descripcion) ya ha sido informado!") : QString());
        g->setTextMatrix(1, 0, QStringLiteral("1"));
        EXPECT_EQ(r.valida(QStringLiteral("INSUMO_Descripcion"), QStringLiteral("tornillo"), QStringLiteral("TxtEdit2")),
                  QString());
    }
    // A task of 90 min 30 s at 100 an hour, with the program-wide decimals;
    // seconds from 0 to 60, empty counting as 0.
    ModGlobal::gCantidadDecimales = QStringLiteral("2");
    struct {
        const char* segundos;
        const char* mensaje;
        const char* costo;
    } tareas[] = {{"30", "", "150,83"}, {"", "", "150,00"}, {"60", "", "151,67"},
                  {"61", "Debe ingresar un valor entre 0 y 60 !!!", ""}};
    for (const auto& k : tareas) {
        Regla f(ficha());
        f.e.mDecimales = 4;
        GrillaTexto* g = f.c.grilla(QStringLiteral("MSFlexGrid4"));
        g->setTextMatrix(1, 0, QStringLiteral("9"));
        g->setTextMatrix(1, 2, QStringLiteral("90"));
        g->setRow(1);
        EXPECT_EQ(f.valida(QStringLiteral("TAREA_SEGUNDOS"), QString::fromLatin1(k.segundos), QStringLiteral("txtEdit3")),
                  QString::fromUtf8(k.mensaje))
            << k.segundos;
        EXPECT_EQ(g->TextMatrix(1, 4), QString::fromLatin1(k.costo)) << k.segundos;
    }
}

// The family's policy goes into the policy box and is validated; the
// stored item row keeps its own.
TEST_F(Clausulas, FamilyPolicy)
{
    const QString item = valor("SELECT IDARTICULO FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '3'").toString();
    auto politicaGuardada = [&] {
        return valor("SELECT COALESCE(PoliticaPrecios, '') FROM V_TARMENO WHERE IDARTICULO = '" + item + "'").toString();
    };
    const QString antes = politicaGuardada();
    // A family the table lacks is refused under the default "ValidaFamilia"
    // ("SI"), its policy box untouched.
    struct {
        const char* familia;
        const char* caja;
        bool validada;
        const char* mensaje;
    } casos[] = {{"SIETE", "7", true, ""},
                 {"SINPOL", "ANT", false, ""},
                 {"NOEXISTE", "ANT", false,
                  "No existe la familia \"NOEXISTE\": ingrese un código de la tabla de familias o elíjala con F5."},
                 {"O'NEIL", "7", true, ""}};
    for (const auto& k : casos) {
        Regla r(ficha());
        r.c.escribe(QStringLiteral("IdArticulo"), item);
        r.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("ANT"));
        EXPECT_EQ(r.valida(QStringLiteral("IdFamilia"), QString::fromLatin1(k.familia)), QString::fromUtf8(k.mensaje))
            << k.familia;
        EXPECT_EQ(r.c.texto(QStringLiteral("PoliticaPrecios")), QString::fromLatin1(k.caja)) << k.familia;
        EXPECT_EQ(r.v.pasos.contains("valida PoliticaPrecios"), k.validada) << k.familia;
        EXPECT_EQ(politicaGuardada(), antes) << k.familia;
    }
    // The item window has no family clause; while saving the card has none.
    Regla v(ventana());
    v.c.escribe(QStringLiteral("PoliticaPrecios"), QStringLiteral("ANT"));
    v.valida(QStringLiteral("IdFamilia"), QStringLiteral("SIETE"));
    EXPECT_EQ(v.c.texto(QStringLiteral("PoliticaPrecios")), "ANT");
    Regla g(ficha());
    g.e.mGrabando = true;
    g.valida(QStringLiteral("IdFamilia"), QStringLiteral("SIETE"));
    EXPECT_TRUE(g.v.pasos.isEmpty());
}

// The supplier of a new purchase-list entry.
TEST_F(Clausulas, NewPurchaseListSupplier)
{
    compara({
        {"NLCCuentaProveedor", "clmin", "", ""},
        {"NLCCuentaProveedor", "CAJA", "", "El Codigo Ingresado no Corresponde a un Proveedor "},
        {"NLCCuentaProveedor", "NOEXISTE", "", "El Codigo Ingresado es inexistente!!!"},
    });
    Regla f(ficha());
    f.valida(QStringLiteral("NLCCuentaProveedor"), QStringLiteral("OPC-CL"));
    EXPECT_EQ(f.c.texto(QStringLiteral("NLCCuentaProveedor")), "CLMIN");
    EXPECT_EQ(f.c.etiqueta(QStringLiteral("lbldescprov")), "CLIENTE MINUSCULA");
    f.valida(QStringLiteral("NLCCuentaProveedor"), QStringLiteral("CAJA"));
    EXPECT_EQ(f.c.etiqueta(QStringLiteral("lbldescprov")), "...");
}

// Through the program on demo item 1, typed as the operator does.
class ProgramaClausulas : public fichatest::ProgramaDemo {
protected:
    ProgramaClausulas() : ProgramaDemo("FICHA115") {}
    static QStringList teclea(frmTarmeno& w, const QString& campo, const QString& texto)
    {
        testsupport::op().clear();
        QLineEdit* t = w.Txt(campo);
        t->setFocus();
        t->selectAll();
        QTest::keyClicks(t, texto);
        QTest::keyClick(t, Qt::Key_Return);
        QStringList r;
        for (const auto& p : testsupport::op().prompts())
            r << p.text;
        return r;
    }
};

TEST_F(ProgramaClausulas, SupplierBarcodeAndFamilyOnTheDemoItem)
{
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=1;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    EXPECT_TRUE(teclea(*w, QStringLiteral("CuentaProveedor"), QStringLiteral("CL0001")).filter("Proveedor").isEmpty());
    EXPECT_TRUE(teclea(*w, QStringLiteral("CuentaProveedor"), QStringLiteral("CAJA")).contains(kNoProveedor));
    EXPECT_TRUE(teclea(*w, QStringLiteral("CodigoBarra"), QStringLiteral("7790001000018")).contains(kInvalido));
    const QString antes =
        valor("SELECT COALESCE(PoliticaPrecios, '') FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'").toString();
    teclea(*w, QStringLiteral("IdFamilia"), QStringLiteral("2"));
    EXPECT_EQ(w->Txt(QStringLiteral("PoliticaPrecios"))->text(), "FIJ2");
    EXPECT_EQ(valor("SELECT COALESCE(PoliticaPrecios, '') FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '1'").toString(),
              antes);
}

// Demo item 4 stands in family 2, whose policy "FIJ2" the item does not
// follow.  Enter through the family box as it stands and F2 change nothing;
// typing another family and then 2 again brings the family's policy.
TEST_F(ProgramaClausulas, AnUnchangedFamilyKeepsTheItemsPolicy)
{
    const auto guardada = [] {
        return valor("SELECT COALESCE(PoliticaPrecios, '') FROM V_TARMENO WHERE LTRIM(IDARTICULO) = '4'").toString();
    };
    frmTarmeno* w = arranca(QStringLiteral("@IdArticulo=4;"));
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->mModificacion);
    const QString antes = guardada();
    ASSERT_NE(antes.trimmed(), "FIJ2");
    ASSERT_EQ(w->Txt(QStringLiteral("IdFamilia"))->text().trimmed(), "2");
    const QString caja = w->Txt(QStringLiteral("PoliticaPrecios"))->text();
    EXPECT_TRUE(teclea(*w, QStringLiteral("IdFamilia"), QStringLiteral("2")).isEmpty());
    EXPECT_EQ(w->Txt(QStringLiteral("PoliticaPrecios"))->text(), caja);
    QTest::keyClick(w->Txt(QStringLiteral("IdFamilia")), Qt::Key_F2);
    EXPECT_FALSE(w->mModificacion);   // saved: the card waits for a code
    EXPECT_EQ(guardada(), antes);

    fichatest::abrePorCodigo(*w, QStringLiteral("4"));
    ASSERT_TRUE(w->mModificacion);
    teclea(*w, QStringLiteral("IdFamilia"), QStringLiteral("1"));
    teclea(*w, QStringLiteral("IdFamilia"), QStringLiteral("2"));
    EXPECT_EQ(w->Txt(QStringLiteral("PoliticaPrecios"))->text(), "FIJ2");
}

}  // namespace
