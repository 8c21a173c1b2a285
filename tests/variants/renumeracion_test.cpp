// The repair of old colour, size and child codes on SQLite and PostgreSQL:
// catalogue rows given codes, children recoded with every row keyed by
// their code, rebuilt, suspended or deleted, all or nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "base_variantes.h"
#include "media/imagenesarticulo.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/renumeracion.h"

using namespace variantestest;

namespace {

QString cod(int n)
{
    return Utilidades::FormateaCodigo(QString::number(n), 25);
}

void entrada(const QString& clave, const QString& nombre, const QVariant& codigo)
{
    ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, DESCRIPCION) VALUES (" + DB_Dll::Comillas(clave)
            + ", 'DATOS', " + DB_Dll::Comillas(nombre) + ", "
            + (codigo.isNull() ? QStringLiteral("NULL") : DB_Dll::Comillas(cod(codigo.toInt()))) + ")");
}

void hijo(const QString& id, const QString& descripcion = "VIEJA")
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, TALLEDEFAULT) VALUES (" + DB_Dll::Comillas(id) + ", "
            + DB_Dll::Comillas(descripcion) + ", 'x')");
}

int cuenta(const QString& tabla, const QString& columna, const QString& codigo)
{
    return valor("SELECT COUNT(*) FROM " + tabla + " WHERE " + columna + " = " + DB_Dll::Comillas(codigo)).toInt();
}

QString columna(const QString& id, const QString& col)
{
    return valor("SELECT " + col + " FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(id)).toString().trimmed();
}

// Every row keyed by an item code, in the tables the test fills.
const char* const kTablas[][2] = {{"V_MA_PRECIOS", "IDARTICULO"},         {"S_TA_EQUIV", "IDARTICULO"},
                                   {"V_MA_PRECIOS_BORRADOR", "IDARTICULO"}, {"V_MA_ARTCATREL", "IDARTICULO"},
                                   {"V_MV_STOCK", "IDARTICULO"},            {"b_articulos_equivalencias", "IDARTICULO2"},
                                   {"CATALOGOS_DETALLE", "IDARTICULO"}};

void filasDe(const QString& id)
{
    const QString c = DB_Dll::Comillas(id);
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) VALUES ('   1', 'V', " + c + ", 10)");
    ejecuta("INSERT INTO CATALOGOS_DETALLE (IDCATALOGO, IDARTICULO) VALUES (1, " + c + ")");
    ejecuta("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV) VALUES (" + c + ", '   1', '   2')");
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', " + c + ")");
    ejecuta("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES (" + c + ", '   1')");
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, CANTIDADUD, "
            "IDDEPOSITO) VALUES ('RE', 'R', 0, 1, " + c + ", 3, 3, '   1')");
    ejecuta("INSERT INTO b_articulos_equivalencias (IDARTICULO1, IDARTICULO2) VALUES ('OTRO', " + c + ")");
}

}  // namespace

class Renumerar : public BaseVariantes {
protected:
    void SetUp() override
    {
        BaseVariantes::SetUp();
        if (HasFatalFailure() || IsSkipped())
            return;
        ejecuta("DELETE FROM TA_CONFIGURACION WHERE LEFT(CLAVE, 10) IN ('TALLE_ART_', 'COLOR_ART_')");
        entrada("TALLE_ART_S", "S", 1);
        entrada("TALLE_ART_MEDIANO", "MEDIANO", 2);
        entrada("COLOR_ART_AMARILLO", "AMARILLO", 3);
        entrada("COLOR_ART_ROJO", "ROJO", 5);
        entrada("COLOR_ART_VERDE", "VERDE", 9);
        entrada("COLOR_ART_VIOLETA", "VIOLETA", QVariant());
        entrada("COLOR_ART_CELESTE", "CELESTE", QVariant());
        articulo("P", "PADRE");
        articulo("Q", "OTRO PADRE");
    }
};

TEST_P(Renumerar, EveryChildMeetsItsFate)
{
    hijo("P|H|1|2|X");            // five parts: untouched
    hijo("P|H|XL|ROJO");          // short parts: rebuilt, names blank
    hijo("P|M|MEDIANO|AMARIL");   // names: recoded, with its rows
    filasDe("P|M|MEDIANO|AMARIL");
    hijo("Q|H|1|5");              // another parent's child: its own parent
    hijo("R|H|1|5");              // a parent that does not exist: kept
    hijo("P|U|MEDIANO|MARRON");   // no colour row, with movements: suspended
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, CANTIDADUD, "
            "IDDEPOSITO) VALUES ('RE', 'M', 0, 1, 'P|U|MEDIANO|MARRON', 1, 1, '   1')");
    hijo("P|U|MEDIANO|GRISES");   // no colour row, no movements: deleted
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', 'P|U|MEDIANO|GRISES')");

    // Its picture and a thumbnail, named by the code.
    QTemporaryDir imagenes;
    ASSERT_TRUE(imagenes.isValid());
    const QString vieja = ImagenesArticulo::NombreImagen("P|M|MEDIANO|AMARIL", 0);
    const QString nueva = ImagenesArticulo::NombreImagen("P|M|2|3", 0);
    ASSERT_TRUE(QDir(imagenes.path()).mkpath("thumbs0"));
    for (const QString& f : {vieja + ".jpg", vieja + "_1.png", "thumbs0/" + vieja + ".bmp"}) {
        QFile a(imagenes.filePath(f));
        ASSERT_TRUE(a.open(QIODevice::WriteOnly));
        a.write("x");
    }

    Renumeracion::Plan plan;
    QStringList avance;
    ASSERT_TRUE(Renumeracion::planea(CatalogoTallesColores(), plan, [&avance](const QString& t) { avance << t; }))
        << plan.error.toStdString();
    EXPECT_EQ(avance.value(0), "Inicia correccion");
    EXPECT_TRUE(avance.contains("Arreglando descripcion Q"));
    QString error;
    ASSERT_TRUE(Renumeracion::ejecuta(plan, &error)) << error.toStdString();

    // Colours without a code, in key order after 9.
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_CELESTE'").toString(), cod(10));
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VIOLETA'").toString(), cod(11));

    EXPECT_EQ(columna("P|H|1|2|X", "DESCRIPCION"), "VIEJA");
    EXPECT_EQ(columna("P|H|XL|ROJO", "DESCRIPCION"), "PADRE H");
    EXPECT_EQ(columna("P|H|XL|ROJO", "TALLEDEFAULT"), "");
    EXPECT_EQ(columna("Q|H|1|5", "DESCRIPCION"), "OTRO PADRE H S ROJO");
    EXPECT_EQ(columna("Q|H|1|5", "TALLEDEFAULT"), "S");
    EXPECT_EQ(columna("R|H|1|5", "DESCRIPCION"), "VIEJA");
    EXPECT_EQ(columna("R|H|1|5", "TALLEDEFAULT"), "S");

    EXPECT_EQ(columna("P|M|2|3", "TALLEDEFAULT"), "MEDIANO");
    for (const auto& t : kTablas) {
        EXPECT_EQ(cuenta(t[0], t[1], "P|M|MEDIANO|AMARIL"), 0) << t[0];
        EXPECT_EQ(cuenta(t[0], t[1], "P|M|2|3"), 1) << t[0];
    }
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "P|M|MEDIANO|AMARIL"), 0);
    EXPECT_TRUE(Renumeracion::renombraImagenes(plan, imagenes.path() + "/").isEmpty());
    for (const QString& f : {nueva + ".jpg", nueva + "_1.png", "thumbs0/" + nueva + ".bmp"})
        EXPECT_TRUE(QFile::exists(imagenes.filePath(f))) << f.toStdString();
    EXPECT_FALSE(QFile::exists(imagenes.filePath(vieja + ".jpg")));

    EXPECT_EQ(valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = 'P|U|MEDIANO|MARRON'").toInt(), 1);
    EXPECT_EQ(cuenta("V_MV_STOCK", "IDARTICULO", "P|U|MEDIANO|MARRON"), 1);
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "P|U|MEDIANO|GRISES"), 0);
    EXPECT_EQ(cuenta("V_MA_PRECIOS", "IDARTICULO", "P|U|MEDIANO|GRISES"), 0);

    // A second run finds nothing to recode.
    ASSERT_TRUE(Renumeracion::planea(CatalogoTallesColores(), plan));
    for (const Renumeracion::Cambio& k : plan.cambios)
        EXPECT_NE(k.destino, Renumeracion::Cambio::Recodifica) << k.codigo.toStdString();
}

TEST_P(Renumerar, ARecodeOntoAStoredCodeChangesNothing)
{
    hijo("P|H|MEDIANO|AMARILLO");
    hijo("P|H|2|3", "YA ESTA");
    Renumeracion::Plan plan;
    EXPECT_FALSE(Renumeracion::planea(CatalogoTallesColores(), plan));
    EXPECT_TRUE(plan.error.contains("P|H|2|3")) << plan.error.toStdString();
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "P|H|MEDIANO|AMARILLO"), 1);
    EXPECT_TRUE(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_CELESTE'").isNull());

    // A statement refused half way leaves everything as it was.
    ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO = 'P|H|2|3'");
    ASSERT_TRUE(Renumeracion::planea(CatalogoTallesColores(), plan));
    bloquea(GetParam(), "UPDATE", "P|H|2|3");
    if (HasFatalFailure())
        return;
    QString error;
    EXPECT_FALSE(Renumeracion::ejecuta(plan, &error));
    EXPECT_TRUE(error.contains("bloqueado")) << error.toStdString();
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "P|H|MEDIANO|AMARILLO"), 1);
    EXPECT_TRUE(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_CELESTE'").isNull());
}

INSTANTIATE_TEST_SUITE_P(Motores, Renumerar, dbtest::kMotores, dbtest::nombreMotor);
