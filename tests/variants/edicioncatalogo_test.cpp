// The size and colour editors, "Dar de alta", the similar-items search and
// a new parent, on SQLite and PostgreSQL from the template.
#include <gtest/gtest.h>

#include "base_variantes.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/consultavariantes.h"
#include "variants/edicioncatalogo.h"
#include "variants/padrenuevo.h"

using namespace variantestest;
using EdicionCatalogo::Tipo;
using EdicionCatalogo::Uso;

namespace {

QString cod(int n)
{
    return Utilidades::FormateaCodigo(QString::number(n), 25);
}

QString texto(const QString& sql)
{
    return valor(sql).toString();
}

QString codigoDe(const QString& clave)
{
    return texto("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = " + DB_Dll::Comillas(clave));
}

}  // namespace

class EdicionCatalogos : public BaseVariantes {};

TEST_P(EdicionCatalogos, NewEntriesTakeTheNextCode)
{
    CatalogoTallesColores c;
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) = 'COLOR_ART_'");
    ModGlobal::InicializaCacheCfg();
    bool creada = false;
    EXPECT_EQ(EdicionCatalogo::alta(c, Tipo::Color, " VERDE ", "65280", &creada), "");
    EXPECT_TRUE(creada);
    EXPECT_EQ(codigoDe("COLOR_ART_VERDE"), cod(1));
    EXPECT_EQ(texto("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'"), "65280");
    EXPECT_EQ(EdicionCatalogo::alta(c, Tipo::Color, "O'HARA", "16777215"), "");
    EXPECT_EQ(codigoDe("COLOR_ART_O'HARA"), cod(2));
    // A name typed again: its value rewritten, its code kept.
    EXPECT_EQ(EdicionCatalogo::alta(c, Tipo::Color, "VERDE", "255", &creada), "");
    EXPECT_FALSE(creada);
    EXPECT_EQ(codigoDe("COLOR_ART_VERDE"), cod(1));
    EXPECT_EQ(texto("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'"), "255");
    // A padded 10 beside an unpadded 5: 11.
    ejecuta("UPDATE TA_CONFIGURACION SET DESCRIPCION = '5' WHERE CLAVE = 'COLOR_ART_VERDE'");
    ejecuta("UPDATE TA_CONFIGURACION SET DESCRIPCION = " + DB_Dll::Comillas(cod(10))
            + " WHERE CLAVE = 'COLOR_ART_O''HARA'");
    EXPECT_EQ(EdicionCatalogo::alta(c, Tipo::Color, "GRIS", "0"), "");
    EXPECT_EQ(codigoDe("COLOR_ART_GRIS"), cod(11));
    // A size has no colour value.
    EXPECT_EQ(EdicionCatalogo::alta(c, Tipo::Talle, "XXL", "123"), "");
    EXPECT_EQ(codigoDe("TALLE_ART_XXL"), cod(5));
    EXPECT_TRUE(valor("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'TALLE_ART_XXL'").toString().trimmed()
                    .isEmpty());

    // "Dar de alta": an existing colour makes nothing, a new one is white.
    QString error;
    EXPECT_EQ(EdicionCatalogo::altaCatalogo(c, "COLOR_ART_", " gris ", &error, &creada), "gris");
    EXPECT_EQ(EdicionCatalogo::altaCatalogo(c, "COLOR_ART_", "GRIS", &error, &creada), "GRIS");
    EXPECT_FALSE(creada);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) = 'COLOR_ART_'").toInt(), 3);
    EXPECT_EQ(EdicionCatalogo::altaCatalogo(c, "COLOR_ART_", "FUCSIA", &error, &creada), "FUCSIA");
    EXPECT_TRUE(creada);
    EXPECT_EQ(codigoDe("COLOR_ART_FUCSIA"), cod(12));
    EXPECT_EQ(texto("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_FUCSIA'"), "16777215");
    EXPECT_EQ(EdicionCatalogo::altaCatalogo(c, "COLOR_ART_", "  ", &error), "");
    EXPECT_EQ(EdicionCatalogo::altaCatalogo(c, "MARCA_", "X", &error), "X");
    EXPECT_TRUE(error.isEmpty());
}

// A rename keeps the code and reaches every item that uses the entry,
// whichever parent it belongs to, a child whose stored name an earlier
// rename missed included; a name another entry has is refused.
TEST_P(EdicionCatalogos, RenameKeepsTheCodeAndRenamesEveryItemUsingTheEntry)
{
    CatalogoTallesColores c;
    articulo("OTRA|H|2|3", "OTRA");
    ejecuta("UPDATE V_TARMENO SET COLORDEFAULT = 'ROJO', TALLEDEFAULT = 'M' WHERE IDARTICULO = 'OTRA|H|2|3'");
    articulo("SUELTO", "SUELTO");
    ejecuta("UPDATE V_TARMENO SET COLORDEFAULT = 'rojo ' WHERE IDARTICULO = 'SUELTO'");
    // A child whose names were stored padded, and one whose colour name is stale.
    ejecuta("UPDATE V_TARMENO SET TALLEDEFAULT = 'M   ', COLORDEFAULT = 'COLORADO' WHERE IDARTICULO = "
            "'REMERA-LISA|H|2|3'");
    QStringList cambiados;
    EXPECT_EQ(EdicionCatalogo::renombra(c, Tipo::Color, "3", "ROJO D'ORO", "255", "ROJO", &cambiados), "");
    EXPECT_EQ(codigoDe("COLOR_ART_ROJO D'ORO"), cod(3));
    EXPECT_EQ(texto("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_ROJO D''ORO'"), "255");
    EXPECT_TRUE(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_ROJO'").toInt() == 0);
    for (const char* id : {"REMERA-LISA|H|3|3", "REMERA-LISA|H|2|3", "OTRA|H|2|3", "SUELTO"})
        EXPECT_EQ(texto("SELECT COLORDEFAULT FROM V_TARMENO WHERE IDARTICULO = '" + QString(id) + "'").trimmed(),
                  "ROJO D'ORO")
            << id;
    EXPECT_TRUE(cambiados.contains("OTRA|H|2|3"));

    // A size shown with its leading blank: the items hold it trimmed.
    EXPECT_EQ(EdicionCatalogo::renombra(c, Tipo::Talle, cod(2), "MEDIANO", "", " M"), "");
    EXPECT_EQ(codigoDe("TALLE_ART_MEDIANO"), cod(2));
    for (const char* id : {"REMERA-LISA|H|2|3", "OTRA|H|2|3"})
        EXPECT_EQ(texto("SELECT TALLEDEFAULT FROM V_TARMENO WHERE IDARTICULO = '" + QString(id) + "'").trimmed(),
                  "MEDIANO")
            << id;

    // Onto the name of another entry: refused, nothing changes.
    EXPECT_EQ(EdicionCatalogo::renombra(c, Tipo::Talle, cod(2), "l", "", "MEDIANO"), "Ya existe el talle l.");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE CLAVE = 'TALLE_ART_L'").toInt(), 1);
    EXPECT_EQ(codigoDe("TALLE_ART_MEDIANO"), cod(2));
    // Its own name in another case is no other entry.
    EXPECT_EQ(EdicionCatalogo::renombra(c, Tipo::Talle, cod(2), "Mediano", "", "MEDIANO"), "");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) = 'TALLE_ART_'").toInt(), 4);
}

TEST_P(EdicionCatalogos, AnEntryItemsUseIsNotDeleted)
{
    CatalogoTallesColores c;
    // The demo's children: REMERA-LISA|H|2|3, |H|3|3 and |M|2|1 (sizes M, L;
    // colours ROJO, BLANCO); the item card's T-shirt is taken out.  Size S
    // (1) and colour AZUL (4) are unused; NEGRO (2) only by an item code
    // that holds its code as colour, XL (4) only by a TalleDefault.
    ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO LIKE 'FICHA-REMERA%'");
    articulo("OTRO|U||2", "OTRO");
    articulo("SUELTO", "SUELTO");
    ejecuta("UPDATE V_TARMENO SET TALLEDEFAULT = 'xl  ' WHERE IDARTICULO = 'SUELTO'");
    struct {
        Tipo tipo;
        const char* nombre;
        Uso uso;
    } casos[] = {
        {Tipo::Talle, "S", Uso::Libre},   {Tipo::Talle, "L", Uso::Usada},    {Tipo::Talle, "XL", Uso::Usada},
        {Tipo::Color, "AZUL", Uso::Libre}, {Tipo::Color, "NEGRO", Uso::Usada}, {Tipo::Color, "BLANCO", Uso::Usada},
    };
    for (const auto& k : casos) {
        const QString codigo = k.tipo == Tipo::Talle ? c.CodigoTalle(k.nombre) : c.CodigoColor(k.nombre);
        EXPECT_EQ(EdicionCatalogo::uso(c, k.tipo, k.nombre, codigo), k.uso) << k.nombre;
    }
    // The code's own test: the name written in an item code.
    articulo("VIEJO|AZUL", "VIEJO");
    EXPECT_EQ(EdicionCatalogo::uso(c, Tipo::Color, "AZUL", c.CodigoColor("AZUL")), Uso::Usada);
    // Code 1 as colour of nobody, though "1" is in many codes.
    ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|M|2|1'");
    EXPECT_EQ(EdicionCatalogo::uso(c, Tipo::Color, "BLANCO", c.CodigoColor("BLANCO")), Uso::Libre);

    EXPECT_EQ(EdicionCatalogo::elimina(ModGlobal::gDB(), Tipo::Talle, "S"), "");
    EXPECT_EQ(codigoDe("TALLE_ART_S"), "");
    EXPECT_TRUE(ModGlobal::Cfg("TALLE_ART_S").trimmed().isEmpty());
}

TEST_P(EdicionCatalogos, SimilarItemsSearchRunsWithAnyText)
{
    articulo("REM-2", "REMERA LISA NINO");
    articulo("REM-3", "LISA REMERA");
    articulo("REM-4", "REMERA ESTAMPADA");
    articulo("GOR-1", "GORRA D'ORO 50%");
    const auto codigos = [](const QString& texto) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(ConsultaVariantes::sentenciaSimilares("REMERA-LISA", "REMERA LISA XL", texto), rs);
        EXPECT_TRUE(rs.isOpen()) << texto.toStdString();
        QStringList r;
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            r << rs.value(0).toString().trimmed();
        return r;
    };
    // By description, then code; the parent left out, its children in.
    const QStringList parecidos = codigos("");
    EXPECT_EQ(parecidos.first(), "REM-3");
    EXPECT_TRUE(parecidos.contains("REM-2"));
    EXPECT_FALSE(parecidos.contains("REM-4"));
    EXPECT_FALSE(parecidos.contains("REMERA-LISA"));
    EXPECT_TRUE(parecidos.contains("REMERA-LISA|H|2|3"));
    // A typed text with an apostrophe, and one whose "%" is literal.
    EXPECT_TRUE(codigos("D'ORO").contains("GOR-1"));
    EXPECT_TRUE(codigos("ESTAMP").contains("REM-4"));
    EXPECT_TRUE(codigos("0%").contains("GOR-1"));
    EXPECT_FALSE(codigos("5_%").contains("GOR-1"));
    EXPECT_FALSE(codigos("A%E").contains("REM-4"));
}

TEST_P(EdicionCatalogos, NewParentIsACopyWithoutBarcodes)
{
    ejecuta("UPDATE V_TARMENO SET CODIGOBARRA = '7790000000011', CodigoBarraDun = '17790000000018', CodigoBarra1 = "
            "'B1', CodigoBarra2 = 'B2', CodigoBarra3 = 'B3', CodigoBarra4 = 'B4', Presentacion = 'BOLSA', "
            "Procedencia = 'X', COSTO = 750, SexoDefault = 'H' WHERE IDARTICULO = 'REMERA-LISA'");
    const int antes = valor("SELECT COUNT(*) FROM V_TARMENO").toInt();
    struct {
        const char* codigo;
        const char* descripcion;
        PadreNuevo::Resultado::Estado estado;
    } refusals[] = {
        {"  ", "X", PadreNuevo::Resultado::SinCodigo},
        {"NUEVO", " ", PadreNuevo::Resultado::SinDescripcion},
        {"REMERA-LISA", "X", PadreNuevo::Resultado::Existe},
        {"B3", "X", PadreNuevo::Resultado::Existe},   // another item's barcode
        {"7791234000012", "X", PadreNuevo::Resultado::Existe},
    };
    for (const auto& r : refusals)
        EXPECT_EQ(PadreNuevo::crea(ModGlobal::gDB(), "REMERA-LISA", r.codigo, r.descripcion).estado, r.estado)
            << r.codigo;
    EXPECT_EQ(PadreNuevo::crea(ModGlobal::gDB(), "NO-HAY", "NUEVO", "X").estado, PadreNuevo::Resultado::SinBase);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO").toInt(), antes);

    PadreNuevo::Resultado r = PadreNuevo::crea(ModGlobal::gDB(), "REMERA-LISA", " 555 ", " REMERA D'ORO ");
    ASSERT_EQ(r.estado, PadreNuevo::Resultado::Creado) << r.error.toStdString();
    EXPECT_EQ(r.codigo, cod(555));
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT * FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(cod(555)), rs);
    ASSERT_TRUE(rs.isOpen() && !rs.EOF_());
    const auto campo = [&rs](const char* c) { return rs.value(QLatin1String(c)); };
    EXPECT_EQ(campo("DESCRIPCION").toString(), "REMERA D'ORO");
    EXPECT_EQ(campo("COSTO").toDouble(), 750);
    EXPECT_EQ(campo("CODIGOBARRA").toString().trimmed(), "");
    for (const char* c : {"CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3", "CodigoBarra4",
                          "Procedencia"})
        EXPECT_TRUE(campo(c).isNull()) << c;
    for (const char* c : {"Presentacion", "SexoDefault", "TalleDefault", "ColorDefault"})
        EXPECT_EQ(campo(c).toString().trimmed(), "") << c;
    // The base's barcodes still find the base alone.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE CodigoBarra1 = 'B1'").toInt(), 1);

    r = PadreNuevo::crea(ModGlobal::gDB(), "REMERA-LISA", "O'HARA", "O'HARA");
    ASSERT_EQ(r.estado, PadreNuevo::Resultado::Creado) << r.error.toStdString();
    EXPECT_EQ(texto("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'O''HARA'"), "O'HARA");
}

INSTANTIATE_TEST_SUITE_P(Motores, EdicionCatalogos, dbtest::kMotores, dbtest::nombreMotor);
