// The sheet's validation of a filter box or a cell over a database made
// from db/schema.sql: every branch's accepted and refused value, the yes/no
// words, the barcodes against the row and the other items, the accounts by
// their optional code and the ranges' upper boxes.
#include <gtest/gtest.h>

#include <stdexcept>

#include "planilla_util.h"
#include "platform/grilla.h"
#include "sheet/validacionplanilla.h"

namespace {

using namespace planillatest;
using ValidacionPlanilla::Resultado;

const SentenciaPlanilla::Clases kClases{"Lista", "Mayorista", "Minorista", "Distribuidor",
                                        "Oferta", "Sugerido", "Competencia", "Especial"};

class ValidacionPlanilla_ : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        ModGlobal::liberarConexiones();
        base_ = creaBase(Engine::SQLite, "VALIDAPL");
        if (base_.nombre.isEmpty())
            return;
        for (const char* s : {
                 "INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('  77', 'RUBRO 77')",
                 "INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('  77', 'MARCA 77')",
                 "INSERT INTO TA_MONEDAS (CODIGO, DESCRIPCION) VALUES ('  77', 'MONEDA 77')",
                 "INSERT INTO V_TA_PERCEPCION (IdPercepcion, Descripcion) VALUES ('  77', 'PERCEPCION 77')",
                 "INSERT INTO V_TA_UNIDAD (IDUNIDAD, DESCRIPCION) VALUES ('  77', 'UNIDAD 77')",
                 "INSERT INTO V_TA_POLITICAPRECIOS (codigo, descripcion) VALUES ('  77', 'POLITICA 77')",
                 "INSERT INTO V_TA_FAMILIAS (IdFamilia, Descripcion) VALUES ('D''A', 'FAMILIA CON APOSTROFO')",
                 "INSERT INTO MA_CUENTAS (CODIGO, DESCRIPCION, TIPOVISTA) VALUES ('4.1.1', 'VENTAS', 'CO')",
                 "UPDATE MA_CUENTAS SET CODIGOOPCIONAL = 'UNO' WHERE CODIGO = 'P001'",
             })
            ejecuta(QString::fromUtf8(s));
        // Item 100 holds a barcode in its fourth column, in the stored form.
        ejecuta("UPDATE V_TARMENO SET CodigoBarra2 = " + DB_Dll::Comillas(codigo("7791234567898"))
                + " WHERE IDARTICULO = " + DB_Dll::Comillas(codigo("100")));
    }
    static void TearDownTestSuite() { ModGlobal::liberarConexiones(); }
    void SetUp() override
    {
        if (base_.nombre.isEmpty())
            GTEST_SKIP() << "no database";
        testsupport::op().clear();
        ModGlobal::liberarConexiones();
        dbtest::abrir(ModGlobal::gDB(), base_);
    }

    // A sheet of one item row: its code, barcodes, weighable flag and key.
    static GrillaMemoria hoja(const QString& item, const QString& barra1, const QString& pesable,
                              bool conCodigo = true)
    {
        GrillaMemoria g(2, 7);
        const QStringList titulos{"", conCodigo ? "IdArticulo" : "Descripcion", "CodigoBarra", "CodigoBarra1",
                                  "Pesable", "PoliticaPrecios", "ID"};
        for (int c = 0; c < titulos.size(); ++c)
            g.setTextMatrix(0, c, titulos[c]);
        g.setTextMatrix(1, 1, conCodigo ? codigo(item) : QStringLiteral("ARANDELA"));
        g.setTextMatrix(1, 3, barra1);
        g.setTextMatrix(1, 4, pesable);
        g.setRow(1);
        return g;
    }

    static ValidacionPlanilla::Contexto contexto(const GrillaTexto* g = nullptr, bool estricto = true)
    {
        ValidacionPlanilla::Contexto c;
        c.clases = kClases;
        c.validaCodigoBarra = estricto;
        c.grilla = g;
        c.textoFiltro = [](const QString& campo) {
            return campo.compare("ProveedorHasta", Qt::CaseInsensitive) == 0 ? QStringLiteral("P002") : QString();
        };
        return c;
    }

    static dbtest::BaseNueva base_;
};
dbtest::BaseNueva ValidacionPlanilla_::base_;

TEST_F(ValidacionPlanilla_, EachBranchAcceptsItsValuesAndRefusesWithItsMessage)
{
    struct C {
        const char* campo;
        const char* texto;
        QString mensaje;       // "" accepted
        const char* queda;     // the control's new text, nullptr: unchanged
    };
    const QString siNo = ValidacionPlanilla::kSiNo;
    const C casos[] = {
        // numbers, by name and by the classes' titles
        {"Costo", "abc", "Debe ingresar un valor numérico.", nullptr},
        {"COSTO", " 1.234,5 ", "", nullptr},
        {"Mayorista", "1,5x", "Debe ingresar un valor numérico.", nullptr},
        {"TasaIVA", "", "", nullptr},
        {"M3", "2", "", nullptr},
        // yes/no words
        {"Pesable", "si", "", "True"},
        {"EXENTO", "verdadero", "", "True"},
        {"UsaLote", "1", "", "True"},
        {"Pesable", "0", "", "False"},
        {"Suspendido", "Falso", "", "False"},
        {"Pesable", "2", siNo, nullptr},
        {"Perecedero", "x", siNo, nullptr},
        {"Pesable", "  ", "", nullptr},
        // codes of their tables (four-character codes right-aligned)
        {"IdRubro", "77", "", nullptr},
        {"IdRubro", "78", "El código ingresado no pertenece a un rubro informado.", nullptr},
        {"IdTipo", "77", "", nullptr},
        {"IdTipo", "ZZ", "El código ingresado no pertenece a una marca de artículo informada.", nullptr},
        {"Moneda", "77", "", nullptr},
        {"Moneda", "78", "El código ingresado no pertenece a una moneda informada.", nullptr},
        {"IdPercepcion", "77", "", nullptr},
        {"IdPercepcion", "7", "El código ingresado no pertenece a una percepción informada.", nullptr},
        {"UD_CPRA", "77", "", nullptr},
        {"umcb4", "78", "El código ingresado no pertenece a una unidad de medida informada.", nullptr},
        {"ud_cpra", "78", "El código ingresado no pertenece a una unidad de medida informada.", nullptr},
        {"PoliticaPrecios", "77", "", nullptr},
        {"Politicaprecios", "ZZ", "El código ingresado no pertenece a una politica de precios.", nullptr},
        {"CuentaProveedor", "P001", "", nullptr},
        {"CuentaProveedor", "4.1.1", "La cuenta proveedor ingresada no es válida.", nullptr},
        {"CuentaContable", "4.1.1", "", nullptr},
        {"CuentaContableC", "9.9", "El valor ingresado no pertenece a una cuenta contable informada.", nullptr},
        // families: the typed value quoted; the lower bound is never looked up
        {"IdFamilia", "AB", "", nullptr},
        {"IdFamilia", "D'A", "", nullptr},
        {"IdFamilia", "X'Y", "El código ingresado no pertenece a una familia informada.", nullptr},
        {"FamiliaHasta", "ZZ", "El código ingresado no pertenece a una familia informada.", nullptr},
        {"FamiliaDesde", "ZZ", "", nullptr},
        {"RubroHasta", "ZZ", "", nullptr},
        // no rule
        {"Descripcion", "x'", "", nullptr},
        {"FechaAlta", "99/99/9999", "", nullptr},
        {"DEPOSITO", "ZZ", "", nullptr},
    };
    for (const C& c : casos) {
        SCOPED_TRACE(std::string(c.campo) + " " + c.texto);
        const Resultado r = ValidacionPlanilla::Valida(QString::fromUtf8(c.campo), QString::fromUtf8(c.texto),
                                                       contexto());
        EXPECT_EQ(r.rechazado, !c.mensaje.isEmpty());
        EXPECT_EQ(r.mensaje, c.mensaje);
        EXPECT_EQ(r.texto.has_value(), c.queda != nullptr);
        if (c.queda && r.texto)
            EXPECT_EQ(*r.texto, QString::fromUtf8(c.queda));
    }
    // No database error reached the operator.
    EXPECT_TRUE(testsupport::op().prompts().empty());
}

TEST_F(ValidacionPlanilla_, AccountsByOptionalCodeAndRangesFillTheirUpperBox)
{
    // The optional code becomes the account's code; the upper box holds
    // P002 already and keeps it.
    Resultado r = ValidacionPlanilla::Valida("ProveedorDesde", " uno ", contexto());
    EXPECT_FALSE(r.rechazado);
    EXPECT_EQ(r.texto.value_or("-"), "P001");
    EXPECT_TRUE(r.campoHasta.isEmpty());
    r = ValidacionPlanilla::Valida("ProveedorHasta", "UNO", contexto());
    EXPECT_EQ(r.texto.value_or("-"), "P001");
    EXPECT_TRUE(r.campoHasta.isEmpty());

    // With blank upper boxes: the resolved code, or the text as typed.
    ValidacionPlanilla::Contexto vacio = contexto();
    vacio.textoFiltro = [](const QString&) { return QStringLiteral("  "); };
    ValidacionPlanilla::Contexto llenos = contexto();
    llenos.textoFiltro = [](const QString&) { return QStringLiteral("9"); };
    r = ValidacionPlanilla::Valida("ProveedorDesde", "UNO", vacio);
    EXPECT_EQ(r.campoHasta, "ProveedorHasta");
    EXPECT_EQ(r.valorHasta, "P001");
    r = ValidacionPlanilla::Valida("ProveedorDesde", "NADIE ", vacio);
    EXPECT_FALSE(r.rechazado);
    EXPECT_FALSE(r.texto.has_value());
    EXPECT_EQ(r.valorHasta, "NADIE");
    for (const auto& [desde, hasta] : std::initializer_list<std::pair<const char*, const char*>>{
             {"CodigoDesde", "CodigoHasta"}, {"rubrodesde", "RubroHasta"}, {"TipoDesde", "TipoHasta"},
             {"FamiliaDesde", "FamiliaHasta"}}) {
        r = ValidacionPlanilla::Valida(desde, " 12 ", vacio);
        EXPECT_EQ(r.campoHasta, hasta) << desde;
        EXPECT_EQ(r.valorHasta, "12") << desde;
        // an upper box that holds a value is left alone
        EXPECT_TRUE(ValidacionPlanilla::Valida(desde, "12", llenos).campoHasta.isEmpty()) << desde;
    }
    EXPECT_TRUE(ValidacionPlanilla::Valida("CodigoHasta", "12", vacio).campoHasta.isEmpty());
}

// A check that fails on its way: whatever the operator answers the error
// dialog but Retry, the value is refused with the reason, never taken.
TEST_F(ValidacionPlanilla_, AValueThatCouldNotBeCheckedIsRefused)
{
    GrillaMemoria fila12 = hoja("12", codigo("7790001000019"), "False");
    for (const int respuesta : {int(Msg::Ignore), int(Msg::Abort)}) {
        SCOPED_TRACE(respuesta);
        testsupport::op().clear();
        testsupport::op().pushAnswer(respuesta);
        ValidacionPlanilla::Contexto c = contexto(&fila12, false);
        c.pregunta = [](const QString&, const QString&) -> bool { throw std::runtime_error("sin conexión"); };
        const Resultado r = ValidacionPlanilla::Valida("CodigoBarra", "7790001000018", c);
        EXPECT_TRUE(r.rechazado);
        EXPECT_EQ(r.mensaje, "No se pudo comprobar el valor ingresado (sin conexión); no se grabó.");
        EXPECT_EQ(testsupport::op().prompts().size(), 1u) << "the error dialog";
    }
}

TEST_F(ValidacionPlanilla_, BarcodesAgainstCheckDigitTheRowAndOtherItems)
{
    const QString malo = "El Código de barra ingresado no es válido.";
    const QString otro = "El código de barras se repite en el artículo 100 - ARANDELA PARA TORNILLO en alguno de "
                         "sus códigos de barra\r\nImposible actualizar";
    // Item 12's row, its second barcode stored right-aligned.
    GrillaMemoria fila12 = hoja("12", codigo("7790001000019"), "False");

    // A bad check digit: refused outright when strict; else asked.
    Resultado r = ValidacionPlanilla::Valida("CodigoBarra", "7790001000018", contexto(&fila12));
    EXPECT_EQ(r.mensaje, malo);
    testsupport::op().pushAnswer(Msg::No);
    r = ValidacionPlanilla::Valida("CodigoBarra", "7790001000018", contexto(&fila12, false));
    EXPECT_EQ(r.mensaje, "Modifique el código de barra y vuelva a intentarlo.");
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].title, "ATENCIÓN");
    EXPECT_EQ(testsupport::op().prompts()[0].text, malo + "\r\n¿Desea continuar igualmente?");
    EXPECT_EQ(testsupport::op().prompts()[0].style, int(Msg::YesNo) | Msg::Question);
    testsupport::op().pushAnswer(Msg::Yes);
    r = ValidacionPlanilla::Valida("CodigoBarra", "7790001000018", contexto(&fila12, false));
    EXPECT_FALSE(r.rechazado) << r.mensaje.toStdString();
    // ... and Yes still meets the duplicate tests.
    testsupport::op().pushAnswer(Msg::Yes);
    r = ValidacionPlanilla::Valida("CodigoBarra4", "12345", contexto(&fila12, false));
    EXPECT_FALSE(r.rechazado);

    // Equal to another barcode of the row (stored right-aligned), or held
    // by another item in its fourth barcode column.
    r = ValidacionPlanilla::Valida("CodigoBarra", " 7790001000019", contexto(&fila12));
    EXPECT_EQ(r.mensaje, "No puede haber dos código de barra iguales.");
    EXPECT_FALSE(ValidacionPlanilla::Valida("CodigoBarra1", "7790001000019", contexto(&fila12)).rechazado);
    r = ValidacionPlanilla::Valida("CodigoBarraDun", "7791234567898", contexto(&fila12));
    EXPECT_EQ(r.mensaje, otro);

    // The item's own barcode is no repeat, whether the sheet shows its code
    // or only its key.
    GrillaMemoria fila100 = hoja("100", "", "0");
    EXPECT_FALSE(ValidacionPlanilla::Valida("CodigoBarra", "7791234567898", contexto(&fila100)).rechazado);
    GrillaMemoria sinCodigo = hoja("100", "", "0", false);
    ValidacionPlanilla::Contexto porClave = contexto(&sinCodigo);
    porClave.codigoFila = [] { return codigo("100"); };
    EXPECT_FALSE(ValidacionPlanilla::Valida("CodigoBarra", "7791234567898", porClave).rechazado);

    // A weighable row takes any label.
    for (const char* pesable : {"True", "1", " TRUE "}) {
        GrillaMemoria pesada = hoja("12", codigo("7791234567898"), pesable);
        EXPECT_FALSE(ValidacionPlanilla::Valida("CodigoBarra", "7791234567898", contexto(&pesada)).rechazado)
            << pesable;
    }
    EXPECT_EQ(testsupport::op().pending(), 0);
}

}  // namespace
