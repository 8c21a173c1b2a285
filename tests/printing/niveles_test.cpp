/*
 * Checks how family codes are split into levels. Widths are written as numbered configuration
 * keys, CargaNivelesFamilia reads them into module state, CalculaFinNiveles adds them into running
 * ends, and ObtieneFamiliaPadre cuts a code at those ends. The calls must come in that order,
 * since the later ones work on what the earlier ones left.
 */
#include <gtest/gtest.h>

#include <stdexcept>

#include "base_impresion.h"
#include "printing/accounting/ast.h"

namespace {

class NivelesFamilia : public impresiontest::ConConfiguracion {
protected:
    // Key numbers start at 1, so valores[0] goes to FLIA_NIVEL1; a level beyond the list keeps the
    // key it had.
    void niveles(const QStringList& valores)
    {
        for (int k = 0; k < valores.size(); ++k)
            clave(QStringLiteral("FLIA_NIVEL") + QString::number(k + 1), valores.at(k));
    }
};

std::vector<int> comoVector(const std::array<int16_t, 6>& a) { return {a.begin(), a.end()}; }

}  // namespace

TEST_F(NivelesFamilia, AnchosFinesYPadres)
{
    niveles({"2", "2", "3", "0"});
    ast::CargaNivelesFamilia();
    ast::CalculaFinNiveles();
    EXPECT_EQ(comoVector(ast::AnchosNiveles()), (std::vector<int>{2, 2, 3, 0, 0, 0}));
    EXPECT_EQ(ast::TotalNiveles(), 7);
    EXPECT_EQ(comoVector(ast::FinesNiveles()), (std::vector<int>{2, 4, 7, 7, 7, 7}));

    // With ends 2, 4 and 7 a code loses its last level: seven characters go to four. Five
    // characters match no end, so 01020 has no parent.
    const std::pair<const char*, const char*> padres[] = {
        {"0102003", "0102"}, {"0102", "01"}, {"01", ""}, {"01020", ""}, {"", ""},
    };
    for (const auto& [codigo, padre] : padres)
        EXPECT_EQ(ast::ObtieneFamiliaPadre(QString::fromUtf8(codigo)), QString::fromUtf8(padre)) << codigo;

    // The warehouse search climbs until the parent is empty.
    QString familia = QStringLiteral("0102003");
    QStringList camino;
    while (!(familia = ast::ObtieneFamiliaPadre(familia)).isEmpty())
        camino << familia;
    EXPECT_EQ(camino, (QStringList{"0102", "01"}));
}

TEST_F(NivelesFamilia, SinNivelesYValoresFraccionarios)
{
    ModGlobal::gDB().gCnn().Execute(QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    ast::CargaNivelesFamilia();
    ast::CalculaFinNiveles();
    EXPECT_EQ(comoVector(ast::FinesNiveles()), (std::vector<int>{0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(ast::TotalNiveles(), 0);
    EXPECT_EQ(ast::ObtieneFamiliaPadre(QStringLiteral("01")), QString());
    EXPECT_EQ(ast::ObtieneFamiliaPadre(QString()), QString());

    // Halves go to the even neighbour; ends are rounded after adding.
    niveles({"2.5", "3.5", "1.5", " 2abc", "x", ""});
    ast::CargaNivelesFamilia();
    ast::CalculaFinNiveles();
    EXPECT_EQ(comoVector(ast::AnchosNiveles()), (std::vector<int>{2, 4, 2, 2, 0, 0}));
    EXPECT_EQ(ast::TotalNiveles(), 10);
    // 2.5 -> 2; 3.5 + 2 = 5.5 -> 6; 1.5 + 6 = 7.5 -> 8; 2 + 8 = 10.
    EXPECT_EQ(comoVector(ast::FinesNiveles()), (std::vector<int>{2, 6, 8, 10, 10, 10}));
    // Eight characters are the third end, so the cut falls at the second, 6.
    EXPECT_EQ(ast::ObtieneFamiliaPadre(QStringLiteral("12345678")), QStringLiteral("123456"));
}

TEST_F(NivelesFamilia, DesbordeLlegaAlLlamador)
{
    niveles({"40000"});
    EXPECT_THROW(ast::CargaNivelesFamilia(), std::overflow_error);
    // Each width fits int16_t but their sum, 40000, passes 32767; the ends overflow in turn.
    niveles({"20000", "20000"});
    EXPECT_THROW(ast::CargaNivelesFamilia(), std::overflow_error);
    EXPECT_THROW(ast::CalculaFinNiveles(), std::overflow_error);
}
