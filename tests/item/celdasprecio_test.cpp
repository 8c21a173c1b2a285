// A sale-grid cell as a field of its price row: the title's column, the
// kind of value, what an empty cell or an unreadable date becomes.
#include <gtest/gtest.h>

#include <QDate>
#include <QLocale>

#include "item/celdasprecio.h"

namespace {

TEST(CeldasPrecio, TitulosColumnasYValores)
{
    QLocale::setDefault(QLocale(QLocale::Spanish, QLocale::Argentina));
    const std::array<QString, 8> clases = {"Lista", "Mayorista", "Minorista", "Distribuidor",
                                           "Mayorista", "Sugerido", "Competencia", "Especial"};
    struct {
        const char* titulo;
        const char* texto;
        const char* columna;   // nullptr: nothing added
        const char* valor;     // the literal the save writes
    } casos[] = {
        {"MK REAL", "25,5", "UTILIDAD", "25.5"},
        {"mkteorico", "", "MKTEORICO", "0"},
        {"MKTEORICO", "abc", "MKTEORICO", "0"},   // no amount: 0
        {" Minorista ", "170", "PRECIO3", "170"},
        {"MAYORISTA", "1", "PRECIO2", "1"},          // classes 2 and 5 share it: the first
        {"Oferta_Desde", "", "FhOfertaDesde", "Null"},
        {"CantidadOf3", " 4 ", "CantidadOf3", "4"},
        {"Precio10", "", "Precio10", "0"},
        {"Oferta_Hasta", "31/13/2025", nullptr, nullptr},   // no date: nothing
        {"Oferta_Hasta", "05/03/2025", "FhOfertaHasta", "'2025-03-05'"},   // day first, as the operator reads it
        {"Oferta_Hasta", "05/03/2025 10:30:00", "FhOfertaHasta", "'2025-03-05T10:30:00'"},
    };
    for (const auto& c : casos) {
        const CeldasPrecio::Resultado r = CeldasPrecio::UpdateaCampo(c.titulo, c.texto, clases);
        EXPECT_TRUE(r.mensaje.isEmpty()) << c.titulo;
        if (!c.columna) {
            EXPECT_FALSE(r.par) << c.titulo;
            continue;
        }
        ASSERT_TRUE(r.par) << c.titulo;
        EXPECT_EQ(r.par->columna, c.columna);
        EXPECT_EQ(r.par->delimitador, QString()) << c.titulo << ": a ready literal";
        EXPECT_EQ(r.par->valor.toString(), c.valor) << c.titulo << " " << c.texto;
    }
    const CeldasPrecio::Resultado otro = CeldasPrecio::UpdateaCampo("ConIVA", "1", clases);
    EXPECT_FALSE(otro.par);
    EXPECT_EQ(otro.mensaje, "No se puede Actualizar el campo ConIVA");
}

}  // namespace
