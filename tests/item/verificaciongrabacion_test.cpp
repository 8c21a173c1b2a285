// The pre-save check of the item window: the real mark-up of the sale
// lists against the family base, the supply percentages that must add up
// to 100, and the order of the three passes, with a window stand-in that
// records each field validation.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "item/estadoarticulo.h"
#include "item/verificaciongrabacion.h"
#include "pricing/grilla.h"
#include "testsupport.h"

namespace {

using namespace VerificacionGrabacion;

// A sale-price grid: titles, then one row per real mark-up ("" blank).
GrillaMemoria Ventas(const std::vector<QString>& mkReal)
{
    GrillaMemoria g(int(mkReal.size()) + 1, 4);
    g.setTextMatrix(0, 0, "Lista");
    g.setTextMatrix(0, 1, "MK");
    g.setTextMatrix(0, 2, " mk real ");
    g.setTextMatrix(0, 3, "Precio");
    for (size_t i = 0; i < mkReal.size(); ++i) {
        g.setTextMatrix(int(i) + 1, 0, QStringLiteral("LISTA %1").arg(i + 1));
        g.setTextMatrix(int(i) + 1, 2, mkReal[i]);
    }
    return g;
}

// A supplies grid: titles, then one row per quantity.
GrillaMemoria Insumos(const std::vector<QString>& cantidades)
{
    GrillaMemoria g(int(cantidades.size()) + 1, 4);
    g.setTextMatrix(0, 3, "Cantidad");
    for (size_t i = 0; i < cantidades.size(); ++i)
        g.setTextMatrix(int(i) + 1, 3, cantidades[i]);
    return g;
}

QString Mensaje(const QString& mk, const QString& base)
{
    return "El Mark UP Real informado (" + mk
           + ") esta por debajo del Mark Up base informado para la familia del producto! (" + base + ")";
}

TEST(VerificacionGrabacion, MarkUpRealAgainstTheFamilyBase)
{
    struct Caso {
        std::vector<QString> filas;
        const char* base;
        QString mensaje;   // "" passes
    };
    const Caso casos[] = {
        {{"30"}, "30", ""},
        {{"30,0000"}, "30", ""},
        {{"29,9999"}, "30", Mensaje("29,9999", "30")},
        {{"29,99"}, "29.99", ""},
        {{"29,98"}, "29.99", Mensaje("29,98", "29,99")},
        // a blank cell is skipped, a cell that is no number reads 0
        {{"", "  ", "31"}, "30", ""},
        {{"abc"}, "30", Mensaje("0", "30")},
        // two rows below: one message, naming the first
        {{"40", "25", "20"}, "30", Mensaje("25", "30")},
        {{"-5"}, "0.0001", Mensaje("-5", "0,0001")},
    };
    for (const Caso& c : casos) {
        const GrillaMemoria g = Ventas(c.filas);
        const auto aviso = MarkUpBajoBase(g, Currency::fromString(c.base));
        SCOPED_TRACE(c.filas.front().toStdString() + " / " + c.base);
        if (c.mensaje.isEmpty()) {
            EXPECT_FALSE(aviso) << aviso->texto.toStdString();
        } else {
            ASSERT_TRUE(aviso);
            EXPECT_EQ(aviso->texto, c.mensaje);
            EXPECT_EQ(aviso->titulo, "Aviso al Operador!");
        }
    }
    // The column is found by its title wherever it stands.
    GrillaMemoria movida(2, 5);
    movida.setTextMatrix(0, 4, "MK REAL");
    movida.setTextMatrix(1, 2, "x");
    movida.setTextMatrix(1, 4, "10");
    ASSERT_TRUE(MarkUpBajoBase(movida, Currency::fromInt64(30)));
    EXPECT_EQ(MarkUpBajoBase(movida, Currency::fromInt64(30))->texto, Mensaje("10", "30"));
}

TEST(VerificacionGrabacion, SupplyPercentagesAddUpToExactlyOneHundred)
{
    const QString menor = " La Suma de los porcentajes de Insumos es Menor a 100 %";
    const QString mayor = " La Suma de los porcentajes de Insumos es Mayor a 100 %";
    struct Caso {
        std::vector<QString> cantidades;
        bool porPorcentaje;
        QString mensaje;
    };
    const Caso casos[] = {
        {{"33,3333", "33,3333", "33,3334"}, true, ""},
        {{"33,33", "33,33", "33,33"}, true, menor},
        {{"50", "50,0001"}, true, mayor},
        {{"100", ""}, true, ""},
        {{"60", "texto", "40"}, true, ""},
        {{"33,33", "33,33", "33,33"}, false, ""},
        {{}, true, ""},   // only the title row: nothing to add up
    };
    for (const Caso& c : casos) {
        const GrillaMemoria g = Insumos(c.cantidades);
        const auto aviso = SumaInsumos(g, c.porPorcentaje);
        SCOPED_TRACE(QStringList(c.cantidades.begin(), c.cantidades.end()).join('+').toStdString());
        if (c.mensaje.isEmpty()) {
            EXPECT_FALSE(aviso);
        } else {
            ASSERT_TRUE(aviso);
            EXPECT_EQ(aviso->texto, c.mensaje);
            EXPECT_EQ(aviso->titulo, "Aviso al operador...");
        }
    }
}

// A supply line with a code and no quantity above 0 stops the save with
// its code named (the save would leave the line out); lines without a code
// are not lines.
TEST(VerificacionGrabacion, ASupplyLineWithoutAQuantityAboveZeroIsTold)
{
    const struct {
        QString cantidad;
        bool avisa;
    } casos[] = {{"2", false}, {"1.234,50", false}, {"0,0001", false}, {"-5", true},
                 {"0", true},  {"", true},          {"abc", true},     {"1.234", true}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cantidad.toStdString());
        GrillaMemoria g = Insumos({"1", c.cantidad, ""});
        g.setTextMatrix(1, 0, "   7");
        g.setTextMatrix(2, 0, "ARROZ");
        const auto aviso = InsumoSinCantidad(g);
        ASSERT_EQ(bool(aviso), c.avisa);
        if (aviso) {
            EXPECT_TRUE(aviso->texto.startsWith("El insumo ARROZ ")) << aviso->texto.toStdString();
            EXPECT_EQ(aviso->titulo, "Aviso al operador...");
        }
    }
}

// The window as the check sees it: each validation is recorded with the
// revalidation flag it met; the boxes in `rechaza` are rejected.
struct Ventana {
    EstadoArticulo e;
    std::vector<std::pair<int, bool>> validadas;
    std::vector<int> rechaza;
    bool rechazaAlRevalidar = false;
    GrillaMemoria ventas = Ventas({"20"});
    GrillaMemoria insumos = Insumos({"33,33", "33,33", "33,33"});
    VentanaVerificacion v{e};

    explicit Ventana(int campos)
    {
        v.campos = campos;
        v.validaCampo = [this](int i) {
            e.mError = false;
            validadas.emplace_back(i, e.mRevalidando);
            if (std::find(rechaza.begin(), rechaza.end(), i) != rechaza.end() || (rechazaAlRevalidar && e.mRevalidando)) {
                e.mError = true;
                operador().msgBox(QStringLiteral("campo %1").arg(i));
            }
        };
        v.ventas = &ventas;
        v.insumos = &insumos;
        v.insumosPorPorcentaje = true;
        e.mMKBaseFamilia = Currency::fromInt64(30);
    }
};

TEST(VerificacionGrabacion, PassesRunInOrderAndStopWhereTheyMust)
{
    auto& op = testsupport::op();
    const QString menor = " La Suma de los porcentajes de Insumos es Menor a 100 %";
    struct Caso {
        const char* nombre;
        std::vector<int> rechaza;
        bool alRevalidar;
        bool markUpBase;
        bool ventasBajo;
        std::vector<std::pair<int, bool>> validadas;
        std::vector<QString> mensajes;
    };
    const std::vector<std::pair<int, bool>> todas{{0, false}, {1, false}, {2, false}, {2, true}};
    const Caso casos[] = {
        // a rejected box ends the field pass; the mark-up check still runs
        // and then ends the check, so no supply message follows
        {"field and mark-up", {1}, false, true, true, {{0, false}, {1, false}}, {"campo 1", Mensaje("20", "30")}},
        {"field, mark-up passes", {1}, false, true, false, {{0, false}, {1, false}}, {"campo 1"}},
        // without the mark-up rule the supply check follows the field
        {"field and supplies", {0}, false, false, true, {{0, false}}, {"campo 0", menor}},
        // every box passes: the last one again, revalidating
        {"mark-up", {}, false, true, true, todas, {Mensaje("20", "30")}},
        {"supplies", {}, false, false, true, todas, {menor}},
        // the last box rejected on its revalidation fails the check
        {"revalidation", {}, true, true, false, todas, {"campo 2"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        op.clear();
        Ventana w(3);
        w.rechaza = c.rechaza;
        w.rechazaAlRevalidar = c.alRevalidar;
        w.v.markUpBase = c.markUpBase;
        if (!c.ventasBajo)
            w.ventas = Ventas({"30", "45"});
        w.e.mError = true;   // a failure of before is no failure now
        EXPECT_FALSE(DatosValidos(w.v));
        EXPECT_TRUE(w.e.mError);
        EXPECT_FALSE(w.e.mRevalidando);
        EXPECT_EQ(w.validadas, c.validadas);
        EXPECT_EQ(op.messages(), c.mensajes);
    }

    // Everything in order: true, mError clear, the last box revalidated.
    op.clear();
    Ventana w(3);
    w.v.markUpBase = true;
    w.ventas = Ventas({"30", ""});
    w.insumos = Insumos({"33,3333", "33,3333", "33,3334"});
    w.e.mError = true;
    EXPECT_TRUE(DatosValidos(w.v));
    EXPECT_FALSE(w.e.mError);
    EXPECT_EQ(w.validadas, todas);
    EXPECT_TRUE(op.messages().empty());

    // No family base (0 or below): the mark-up rule does not apply.
    for (const char* base : {"0", "-1"}) {
        op.clear();
        Ventana sin(2);
        sin.v.markUpBase = true;
        sin.e.mMKBaseFamilia = Currency::fromString(base);
        sin.insumos = Insumos({"100"});
        EXPECT_TRUE(DatosValidos(sin.v)) << base;
        EXPECT_TRUE(op.messages().empty());
    }
}

}  // namespace
