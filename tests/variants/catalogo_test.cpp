// The size and colour catalogues, the children of a parent, the exact
// look-up of an item and the web flag, on SQLite and PostgreSQL.
#include <gtest/gtest.h>

#include <algorithm>

#include "base_variantes.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/mostrarweb.h"

using namespace variantestest;

namespace {

QString cod(int n)
{
    return Utilidades::FormateaCodigo(QString::number(n), 25);
}

void color(const QString& nombre, const QVariant& codigo)
{
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX, DESCRIPCION) VALUES ("
            + DB_Dll::Comillas("COLOR_ART_" + nombre.trimmed()) + ", 'DATOS', " + DB_Dll::Comillas(nombre)
            + ", '0', " + (codigo.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(codigo.toString())) + ")");
}

// The codes of a parent's children, sorted.
QStringList hijos(const QString& padre, bool procedencia)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(
        "SELECT IDARTICULO FROM V_TARMENO WHERE " + CatalogoTallesColores::armaFiltroHijos(padre, procedencia), rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << rs.value(0).toString().trimmed();
    std::sort(r.begin(), r.end());
    return r;
}

}  // namespace

class Catalogo : public BaseVariantes {};

TEST_P(Catalogo, NamesFromChildCodes)
{
    CatalogoTallesColores c;
    color("VERDE AGUA", cod(12));
    struct Caso {
        const char* codigo;
        const char* talle;
        const char* color;
    } casos[] = {
        {"REMERA-LISA|H|2|3", "M", "ROJO"},
        {"100|H|3|12", "L", "VERDE AGUA"},
        {" 100|M| 4 | 1 ", "XL", "BLANCO"},
        {"100|H||12", "", "VERDE AGUA"},
        {"100|H|9|99", "", ""},
        // no bar: the whole code is a colour code, and there is no size
        {"4", "", "AZUL"},
    };
    for (const Caso& k : casos) {
        EXPECT_EQ(c.obtenerTalle(QLatin1String(k.codigo)), QLatin1String(k.talle)) << k.codigo;
        EXPECT_EQ(c.obtenerColor(QLatin1String(k.codigo)), QLatin1String(k.color)) << k.codigo;
    }
}

TEST_P(Catalogo, CodesFromNames)
{
    CatalogoTallesColores c;
    color("  VERDE  ", cod(5));
    color("O'HARA", cod(6));
    struct Caso {
        const char* nombre;
        bool talle;
        QString codigo;
    } casos[] = {
        {"M", true, cod(2)},       {"XL", true, cod(4)},     {"ROJO", false, cod(3)},
        {"VERDE", false, cod(5)},  // stored with blanks around
        {"O'HARA", false, cod(6)}, // an apostrophe in the name
        {"rojo", false, cod(3)},   // case ignored, as on the suite's server
        {"ROJO", true, ""},        {"FUCSIA", false, ""},   {"", false, ""},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(k.talle ? c.CodigoTalle(QLatin1String(k.nombre)) : c.CodigoColor(QLatin1String(k.nombre)), k.codigo)
            << k.nombre;
}

TEST_P(Catalogo, NextCodeIsTheGreatestNumberPlusOne)
{
    CatalogoTallesColores c;
    // The demo: sizes and colours 1 to 4.
    EXPECT_EQ(c.NuevoTalle(), cod(5));
    EXPECT_EQ(c.NuevoColor(), cod(5));
    for (int n = 5; n <= 10; ++n)
        color(QStringLiteral("C%1").arg(n), cod(n));
    EXPECT_EQ(c.NuevoColor(), cod(11));
    // An unpadded 5 left by old data sorts above the padded 10 as text: the
    // next code is still 11, not 6.
    ejecuta("UPDATE TA_CONFIGURACION SET DESCRIPCION = '5' WHERE CLAVE = 'COLOR_ART_C5'");
    color("RARO", QStringLiteral("x"));
    color("SIN CODIGO", QVariant());
    EXPECT_EQ(c.NuevoColor(), cod(11));
    EXPECT_EQ(c.NuevoTalle(), cod(5));
    // No code at all, or no row: 1.
    ejecuta("UPDATE TA_CONFIGURACION SET DESCRIPCION = NULL WHERE LEFT(CLAVE, 10) = 'COLOR_ART_'");
    EXPECT_EQ(c.NuevoColor(), cod(1));
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) = 'TALLE_ART_'");
    EXPECT_EQ(c.NuevoTalle(), cod(1));
}

TEST_P(Catalogo, ChildrenOfAParent)
{
    for (const char* id : {"10%5", "1005|H|1|1", "10%5|M|1|1", "A_1", "AB1|H|1|1", "A_1|H|1|1", "O'HARA",
                           "O'HARA|H|1|1", "O'HARAX|H|1|1", "A[1]|U|1|1"})
        articulo(QLatin1String(id), QStringLiteral("PRUEBA"));
    // A wildcard of the parent's code is taken literally.
    EXPECT_EQ(hijos("10%5", false), QStringList{"10%5|M|1|1"});
    EXPECT_EQ(hijos("A_1", false), QStringList{"A_1|H|1|1"});
    EXPECT_EQ(hijos("A[1]", false), QStringList{"A[1]|U|1|1"});
    EXPECT_EQ(hijos(" O'HARA ", false), QStringList{"O'HARA|H|1|1"});
    EXPECT_EQ(hijos("REMERA-LISA", false),
              QStringList({"REMERA-LISA|H|2|3", "REMERA-LISA|H|3|3", "REMERA-LISA|M|2|1"}));
    EXPECT_EQ(hijos("remera-lisa", false).size(), 3);

    // Procedencia mode: PROCEDENCIA holds the parent in its code form.
    articulo("77", "PADRE NUMERICO");
    articulo("CAMISA-1", "HIJO", cod(77));
    articulo("CAMISA-2", "OTRO", "77 ");
    articulo("CAMISA-3", "SUELTO", "O'HARA");
    EXPECT_EQ(hijos(" 77", true), QStringList{"CAMISA-1"});
    EXPECT_EQ(hijos("O'HARA", true), QStringList{"CAMISA-3"});
    EXPECT_TRUE(hijos("A_1", true).isEmpty());
}

TEST_P(Catalogo, ExactLookUpOfAnItem)
{
    CatalogoTallesColores c;
    AdoRecordset rs;
    ASSERT_TRUE(c.buscaArticulo(" REMERA-LISA ", &rs));
    EXPECT_EQ(rs.value("DESCRIPCION").toString(), "REMERA LISA");
    EXPECT_TRUE(c.buscaArticulo("1"));   // a numeric code, stored right-aligned
    EXPECT_TRUE(c.buscaArticulo("REMERA-LISA|H|2|3"));
    // A child's barcode and a supplier code name no item here.
    const QString barra = valor("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|H|2|3'").toString();
    ASSERT_EQ(barra.trimmed(), "7791234000012");
    EXPECT_FALSE(c.buscaArticulo(barra));
    const QString proveedor = valor("SELECT CodigoArtProveedor FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(cod(1))).toString();
    ASSERT_FALSE(proveedor.trimmed().isEmpty());
    EXPECT_FALSE(c.buscaArticulo(proveedor));
    EXPECT_FALSE(c.buscaArticulo(""));
    EXPECT_FALSE(c.buscaArticulo("REMERA"));
    EXPECT_FALSE(c.buscaArticulo("O'HARA"));
}

TEST_P(Catalogo, WebFlagOfParentAndChildren)
{
    articulo("CAMISA", "CAMISA", QString(), "0");
    articulo("CAMISA-1", "CAMISA S", "CAMISA", "1");
    articulo("CAMISA-2", "CAMISA M", "CAMISA", QString());
    articulo("OTRA", "OTRA", QString(), "1");
    MostrarWeb::Lectura l = MostrarWeb::lee(ModGlobal::gDB(), "CAMISA");
    EXPECT_TRUE(l.hayFilas);
    EXPECT_TRUE(l.mixto);

    EXPECT_EQ(MostrarWeb::graba(ModGlobal::gDB(), " CAMISA ", true), "");
    l = MostrarWeb::lee(ModGlobal::gDB(), "CAMISA");
    EXPECT_TRUE(l.marcado);
    EXPECT_FALSE(l.mixto);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE URL1 = '1'").toInt(), 4);
    EXPECT_EQ(MostrarWeb::graba(ModGlobal::gDB(), "CAMISA", false), "");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE URL1 = '0'").toInt(), 3);
    EXPECT_EQ(valor("SELECT URL1 FROM V_TARMENO WHERE IDARTICULO = 'OTRA'").toString(), "1");

    EXPECT_FALSE(MostrarWeb::lee(ModGlobal::gDB(), "NADA").hayFilas);
    // A failed write tells its error.
    QString error;
    ASSERT_TRUE(testsupport::renombraTabla(ModGlobal::gDB().gCnn().db(), "V_TARMENO", "V_TARMENO_APARTE", &error))
        << error.toStdString();
    EXPECT_FALSE(MostrarWeb::graba(ModGlobal::gDB(), "CAMISA", true).isEmpty());
}

TEST_P(Catalogo, ListsAreByNameOnEveryEngine)
{
    CatalogoTallesColores c;
    for (const char* n : {"VERDE-OSCURO", "verde", "Verde agua", "VERDE OLIVA", "VERDE10", "VERDE2"})
        color(QLatin1String(n), cod(9));
    const auto colores = c.colores();
    ASSERT_TRUE(colores);
    QStringList nombres;
    for (const EntradaCatalogo& e : *colores)
        nombres << e.valor;
    // Any case, character by character: blank before "-", digits one by one.
    EXPECT_EQ(nombres, QStringList({"AZUL", "BLANCO", "NEGRO", "ROJO", "verde", "Verde agua", "VERDE OLIVA",
                                    "VERDE-OSCURO", "VERDE10", "VERDE2"}));
    // "_" of the prefix is no wildcard: this key is no size.
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('TALLEXARTE1', 'DATOS', 'NO ES TALLE')");
    const auto talles = c.talles();
    ASSERT_TRUE(talles);
    ASSERT_EQ(talles->size(), 4u);
    EXPECT_EQ(talles->front().valor, "L");
    EXPECT_EQ(colores->front().valorAux, "16711680");
}

TEST_P(Catalogo, LookUpOfATypedText)
{
    CatalogoTallesColores c;
    color("O'HARA", cod(5));
    color("100% ALGODON", cod(6));
    struct Caso {
        const char* prefijo;
        const char* texto;
        const char* valor;
    } casos[] = {
        {"TALLE_ART_", " xl ", "XL"},
        {"TALLE_ART_", "3", "L"},          // its code
        {"COLOR_ART_", "a", "100% ALGODON"},  // the first by name holding it
        {"COLOR_ART_", "zul", "AZUL"},
        {"COLOR_ART_", "o'h", "O'HARA"},
        {"COLOR_ART_", "%", "100% ALGODON"},  // a wildcard taken as typed
        {"COLOR_ART_", "_", ""},
        {"TALLE_ART_", "ROJO", ""},
        {"COLOR_ART_", "  ", ""},
    };
    for (const Caso& k : casos)
        EXPECT_EQ(c.buscaValorCatalogo(QLatin1String(k.prefijo), QLatin1String(k.texto)), QLatin1String(k.valor))
            << k.texto;
    // The value of a colour picked on the list, by its name.
    EXPECT_EQ(c.valorAuxColor(" O'HARA "), "0");
    EXPECT_EQ(c.valorAuxColor("AZUL"), "16711680");
    EXPECT_EQ(c.valorAuxColor("FUCSIA"), "");
}

// A variant's description composed by the database from its parent's row
// (what a copy that follows the parent's own write in one save stores) is
// the one the program composes from the same text: blanks, a missing name,
// a Null or empty parent, the cut at 100 characters.
TEST_P(Catalogo, TheDatabaseComposesTheChildDescriptionAsTheProgramDoes)
{
    // 99 characters: the cut at 100 ends on the blank after it.
    const QString largo = QString(97, u'X') + QStringLiteral(" Y");
    const struct Caso {
        QVariant padre;
        const char *sexo, *talle, *color;
    } casos[] = {
        {QStringLiteral("REMERA LISAS"), "H", "M", "AZUL"}, {QStringLiteral(" REMERA "), "U", "38", "ROJO"},
        {QStringLiteral("CAMISA"), "M", "", "ROJO"},        {QStringLiteral("CAMISA"), "M", "", ""},
        {QVariant(), "M", "2", "5"},                        {QStringLiteral(""), "D", "3", "7"},
        {largo, "H", "M", "ROJO"},                          {QStringLiteral("D'ANGELO"), "H", "M", "AZUL"},
    };
    articulo("COMPONE", "X");
    for (const Caso& c : casos) {
        const QString padre = c.padre.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(c.padre.toString());
        SCOPED_TRACE(padre.toStdString());
        ejecuta("UPDATE V_TARMENO SET DESCRIPCION = " + padre + " WHERE IDARTICULO = 'COMPONE'");
        const QString sql = CatalogoTallesColores::descripcionHijoSql(
            "(SELECT P.DESCRIPCION FROM V_TARMENO P WHERE P.IDARTICULO = 'COMPONE')", c.sexo, c.talle, c.color, true);
        EXPECT_EQ(Utilidades::ValorCampoTexto(valor("SELECT " + sql + " FROM V_TARMENO WHERE IDARTICULO = 'COMPONE'")),
                  CatalogoTallesColores::descripcionHijo(c.padre.toString(), c.sexo, c.talle, c.color, true));
    }
}

INSTANTIATE_TEST_SUITE_P(Motores, Catalogo, dbtest::kMotores, dbtest::nombreMotor);
