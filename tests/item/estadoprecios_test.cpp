// The item's price state without a window: the steps of an edit (a new
// cost, a sale price typed, a mark-up typed) taken in every order give the
// same sale price, mark-up and sale rows.

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "item/estadoprecios.h"

namespace {

using EstadoPrecios::Estado;
using EstadoPrecios::Fila;
using EstadoPrecios::Venta;

Currency C(double v) { return Currency::fromDouble(v); }

Fila F(const char* lista, bool marcada, bool conIva, double costo, double precio, double utilidad)
{
    return {QString::fromLatin1(lista), marcada, conIva, C(costo), C(precio), C(utilidad)};
}

struct Paso {
    enum Tipo { Costo, Precio, Utilidad } tipo;
    double valor;
};

void aplica(Estado& e, const Paso& p)
{
    switch (p.tipo) {
    case Paso::Costo: e.costo(C(p.valor)); break;
    case Paso::Precio: e.precioTecleado(C(p.valor)); break;
    case Paso::Utilidad: e.utilidad(C(p.valor)); break;
    }
}

std::string texto(const Fila& f)
{
    return QStringLiteral("%1: %2 %3 %4")
        .arg(f.lista)
        .arg(f.costo.toDouble())
        .arg(f.precio.toDouble())
        .arg(f.utilidad.toDouble())
        .toStdString();
}

// Stored: cost 171, sale price 256,50, mark-up 50.  List A sold at the
// item's price; B at its own; C (prices with VAT 21) at its own; D was
// not ticked when shown.
TEST(EstadoPrecios, EveryOrderOfTheStepsGivesTheSamePricesAndRows)
{
    const std::vector<Fila> guardadas = {F("A", true, false, 171, 256.5, 50), F("B", true, false, 171, 300, 75.44),
                                         F("C", true, true, 171, 310.37, 50), F("D", false, false, 171, 256.5, 50)};
    const struct Caso {
        const char* nombre;
        std::vector<Paso> pasos;   // taken in every order
        bool siguen;               // the lists sold at the item's price follow it
        Venta venta;
        std::vector<std::string> filas;
    } casos[] = {
        {"new cost",
         {{Paso::Costo, 228}},
         true,
         {C(228), C(342), C(50)},
         // 300 / 228; 310,37 / 1,21 = 256,50 over 228
         {"A: 228 342 50", "B: 228 300 31.58", "C: 228 310.37 12.5", "D: 228 256.5 12.5"}},
        {"new cost and a typed price",
         {{Paso::Costo, 228}, {Paso::Precio, 400}},
         true,
         {C(228), C(400), C(75.44)},
         {"A: 228 400 75.44", "B: 228 300 31.58", "C: 228 310.37 12.5", "D: 228 256.5 12.5"}},
        {"the item window's rows keep their prices",
         {{Paso::Costo, 228}, {Paso::Precio, 400}},
         false,
         {C(228), C(400), C(75.44)},
         {"A: 228 256.5 12.5", "B: 228 300 31.58", "C: 228 310.37 12.5", "D: 228 256.5 12.5"}},
        {"a typed price alone moves no row",
         {{Paso::Precio, 400}},
         true,
         {C(171), C(400), C(133.92)},
         {"A: 171 256.5 50", "B: 171 300 75.44", "C: 171 310.37 50", "D: 171 256.5 50"}},
        {"the stored cost again is no new cost",
         {{Paso::Costo, 171}},
         true,
         {C(171), C(256.5), C(50)},
         {"A: 171 256.5 50", "B: 171 300 75.44", "C: 171 310.37 50", "D: 171 256.5 50"}},
        {"new cost and a mark-up",
         {{Paso::Costo, 228}, {Paso::Utilidad, 60}},
         true,
         {C(228), C(364.8), C(60)},
         {"A: 228 364.8 60", "B: 228 300 31.58", "C: 228 310.37 12.5", "D: 228 256.5 12.5"}},
    };
    for (const Caso& k : casos) {
        std::vector<size_t> orden(k.pasos.size());
        std::iota(orden.begin(), orden.end(), 0);
        do {
            std::string como = k.nombre;
            for (size_t i : orden)
                como += " / " + std::to_string(int(k.pasos[i].tipo));
            SCOPED_TRACE(como);
            EstadoPrecios::Reglas r;
            r.datos.tasaIva = 21;
            r.datos.decimales = 2;
            r.siguenPrecioVenta = k.siguen;
            Estado e(r);
            e.muestra({C(171), C(256.5), C(50)}, guardadas);
            for (size_t i : orden)
                aplica(e, k.pasos[i]);
            EXPECT_EQ(e.venta(), k.venta) << e.venta().costo.toDouble() << " " << e.venta().precio.toDouble() << " "
                                          << e.venta().utilidad.toDouble();
            std::vector<std::string> filas;
            for (const Fila& f : e.filas())
                filas.push_back(texto(f));
            EXPECT_EQ(filas, k.filas);
        } while (std::next_permutation(orden.begin(), orden.end()));
    }
}

// The mark-up typed after the price gives the price; the price typed
// after the mark-up stays and gives the mark-up: the last step wins.
TEST(EstadoPrecios, AMarkUpAndATypedPriceTheLastOneWins)
{
    Estado e;
    e.muestra({C(100), C(150), C(50)});
    e.precioTecleado(C(180));
    e.utilidad(C(40));
    EXPECT_EQ(e.venta(), (Venta{C(100), C(140), C(40)}));
    e.precioTecleado(C(180));
    EXPECT_EQ(e.venta(), (Venta{C(100), C(180), C(80)}));
}

}  // namespace
