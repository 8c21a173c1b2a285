// The stock matrix of a parent's children on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include "base_variantes.h"
#include "platform/grilla.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/matrizstock.h"

using namespace variantestest;

namespace {

// Seeds sizes, colours, child items and stock movements with INSERTs, then compares the whole
// colour-by-size grid that MatrizStock::arma builds from them. The parametrised test runs once per
// engine, reads the grid back row by row, then renames a colour and builds it again. The last two
// parts of a child's code, size and then colour, tie it to the codes of the configuration entries.
QString cod(int n)
{
    return Utilidades::FormateaCodigo(QString::number(n), 25);
}

// The name goes to VALOR and the padded number to DESCRIPCION, which is where the code of a size
// or colour is kept.
void entrada(const QString& prefijo, const QString& nombre, int codigo, const QString& valorAux = QString())
{
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, DESCRIPCION) VALUES ("
            + DB_Dll::Comillas(prefijo + nombre) + ", 'DATOS', " + DB_Dll::Comillas(nombre) + ", "
            + DB_Dll::Comillas(valorAux) + ", " + DB_Dll::Comillas(cod(codigo)) + ")");
}

// A null talle is stored as SQL NULL. The default "x" names no size: the matrix places a child by
// its code.
void hijo(const QString& id, const char* talle = "x")
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TALLEDEFAULT) VALUES (" + DB_Dll::Comillas(id) + ", 'H', "
            + (talle ? DB_Dll::Comillas(QLatin1String(talle)) : QStringLiteral("NULL")) + ")");
}

void stock(const QString& id, double cantidad, const char* deposito, int anulado = 0)
{
    // Static, so that the movements of later calls and engine runs still get a SECUENCIA of their
    // own.
    static int secuencia = 0;
    ejecuta(QStringLiteral("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, "
                           "CANTIDADUD, IDDEPOSITO, ANULADO) VALUES ('RE', 'X', 0, %1, %2, %3, %3, '%4', %5)")
                .arg(++secuencia)
                .arg(DB_Dll::Comillas(id))
                .arg(cantidad)
                .arg(QLatin1String(deposito))
                .arg(anulado));
}

QStringList fila(const GrillaTexto& g, int f)
{
    QStringList r;
    for (int c = 0; c < g.Cols(); ++c)
        r << g.TextMatrix(f, c);
    return r;
}

}  // namespace

TEST(MatrizStock, HeadingColours)
{
    // -1 stands for no background: text that is no number gives it, and so do the numbers 0 and
    // 986895.
    struct {
        const char* valor;
        long fondo;
    } casos[] = {{"255", 255}, {"16711680", 16711680}, {"0", -1}, {"986895", -1}, {"x", -1}, {"", -1}};
    for (const auto& c : casos)
        EXPECT_EQ(MatrizStock::fondoColor(c.valor), c.fondo) << c.valor;
}

class Stock : public BaseVariantes {};

TEST_P(Stock, MatrixOfColoursBySizes)
{
    // Both prefixes are ten characters long. Entries left in place could add rows and columns to
    // the expected grid.
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) IN ('TALLE_ART_', 'COLOR_ART_')");
    for (const auto& [n, c] : {std::pair{"S", 1}, {"M", 2}, {"L", 3}})
        entrada("TALLE_ART_", n, c);
    // By code, not by name: ROJO (3) before AZUL (4).
    entrada("COLOR_ART_", "AZUL", 4, "16711680");
    entrada("COLOR_ART_", "ROJO", 3, "255");
    hijo("P|H|2|3");
    stock("P|H|2|3", 5, "   1");
    stock("P|H|2|3", 2, "   2");
    stock("P|H|2|3", 9, "   2", 1);   // cancelled: not counted
    hijo("P|M|2|3");                   // another sex of the same cell: added
    stock("P|M|2|3", 1, "   1");
    hijo("P|H|1|4");                   // no stock
    hijo("P|H|3|9");                   // a colour without row: first spare row
    stock("P|H|3|9", 3, "   1");
    hijo("P|H|8|3");                   // a size without row: left out
    stock("P|H|8|3", 6, "   1");
    hijo("P|H|3|4", nullptr);          // no TalleDefault: absent
    stock("P|H|3|4", 2, "   1");
    hijo("Q|H|1|3");                   // another parent's child
    stock("Q|H|1|3", 2, "   1");

    const QString filtro = CatalogoTallesColores::armaFiltroHijos("P", false);
    // Each call starts from a 1 by 1 grid, so arma alone gives the result its size.
    const auto matriz = [&filtro](std::vector<long>& fondos, QStringList* vistos = nullptr) {
        GrillaMemoria g(1, 1);
        EXPECT_TRUE(MatrizStock::arma(CatalogoTallesColores(), filtro, g, fondos,
                                      [vistos](const QString& codigo, const QString&) {
                                          if (vistos)
                                              *vistos << codigo;
                                      }));
        QList<QStringList> r;
        for (int f = 0; f < g.Rows(); ++f)
            r << fila(g, f);
        return r;
    };
    std::vector<long> fondos;
    QStringList vistos;
    // A blank cell means no child, 0 a child without stock. ROJO under M is 5 + 2 + 1 = 8, over
    // two warehouses and two sexes. The 3 of colour 9 stands under L in a row without a name, and
    // the 6 of size 8 appears nowhere.
    const QList<QStringList> esperada = {
        {"", "L", "M", "S"}, {"ROJO", "", "8", ""}, {"AZUL", "", "", "0"}, {"", "3", "", ""}, {"", "", "", ""}};
    EXPECT_EQ(matriz(fondos, &vistos), esperada);
    // One entry per grid row, the heading row included, so ROJO is at index 1.
    EXPECT_EQ(fondos, std::vector<long>({-1, 255, 16711680, -1, -1}));
    EXPECT_EQ(vistos.size(), 5);

    // A renamed colour keeps its place on every engine.
    ejecuta("UPDATE TA_CONFIGURACION SET VALOR = 'ROJO VIVO', CLAVE = 'COLOR_ART_ROJO VIVO' WHERE CLAVE = "
            "'COLOR_ART_ROJO'");
    // The code 3 in DESCRIPCION is untouched by the rename, so the row does not move.
    QList<QStringList> otra = esperada;
    otra[1][0] = "ROJO VIVO";
    EXPECT_EQ(matriz(fondos), otra);
    // One item alone: 5 + 2 = 7, without the cancelled 9 or the 1 of the other sex.
    EXPECT_EQ(MatrizStock::obtnerStock(CatalogoTallesColores(), "P|H|2|3"), 7);
    EXPECT_EQ(MatrizStock::obtnerStock(CatalogoTallesColores(), "NADA"), 0);
}

INSTANTIATE_TEST_SUITE_P(Motores, Stock, dbtest::kMotores, dbtest::nombreMotor);
