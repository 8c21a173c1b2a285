// The repair of old colour, size and child codes on SQLite and PostgreSQL:
// catalogue rows given codes, children recoded with every row keyed by
// their code, rebuilt, suspended or deleted, all or nothing.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <QPushButton>
#include <QTest>

#include "base_variantes.h"
#include "session/modglobal_sesion.h"
#include "ventana_variantes.h"
#include "media/imagenesarticulo.h"
#include "platform/utilidades.h"
#include "variants/catalogotallescolores.h"
#include "variants/renumeracion.h"
#include "variants/tablasarticulo.h"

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
                                   {"CATALOGOS_DETALLE", "IDARTICULO"},     {"MA_POSICIONES", "IdArticulo"}};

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
    // Its usual place in the warehouse.
    ejecuta("INSERT INTO MA_POSICIONES (IDPOSICION, IdDeposito, IdArticulo) VALUES (" + DB_Dll::Comillas("A-" + id.left(18)) + ", '   1', " + c + ")");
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
        entrada("TALLE_ART_GIGANTE", "GIGANTE", 100);
        entrada("COLOR_ART_AMARILLO", "AMARILLO", 3);
        entrada("COLOR_ART_ROJO", "ROJO", 5);
        entrada("COLOR_ART_VERDE", "VERDE", 9);
        entrada("COLOR_ART_NARANJA", "NARANJA", 120);
        entrada("COLOR_ART_VIOLETA", "VIOLETA", QVariant());
        entrada("COLOR_ART_CELESTE", "CELESTE", QVariant());
        articulo("P", "PADRE");
        articulo("Q", "OTRO PADRE");
    }
};

// Rows left naming a code that no item has, in every table the repair
// knows of.
static QStringList huerfanas()
{
    QStringList r;
    for (const TablasArticulo::Columna& c : TablasArticulo::columnas()) {
        const QString t = QLatin1String(c.tabla), col = QLatin1String(c.columna);
        const int n = valor("SELECT COUNT(*) FROM " + t + " WHERE " + col + " IS NOT NULL AND " + col
                            + " <> '' AND NOT " + col + " IN (SELECT IDARTICULO FROM V_TARMENO)")
                          .toInt();
        if (n > 0)
            r << t + "." + col;
    }
    return r;
}

// Which part is a code is read in the catalogue: a code of 100 or more is
// a code, a short name ("S") a name.  A child with a name that has no
// catalogue row is kept, suspended, when any other row names it (stock,
// a reservation, another item's supply, the price history); otherwise it
// goes with all its own rows.
TEST_P(Renumerar, EveryChildMeetsItsFate)
{
    articulo("OTRO", "OTRO");
    hijo("P|H|1|2|X");            // five parts: untouched
    hijo("P|H|S|ROJO");           // short names: recoded
    hijo("P|H|100|120");          // codes of 100 and over: rebuilt
    hijo("P|H|XL|5");             // a size name without a row: deleted
    hijo("P|M|MEDIANO|AMARIL");   // names: recoded, with its rows
    filasDe("P|M|MEDIANO|AMARIL");
    hijo("Q|H|1|5");              // another parent's child: its own parent
    hijo("R|H|1|5");              // a parent that does not exist: kept
    hijo("P|U|MEDIANO|MARRON");   // no colour row, with movements: suspended
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD, CANTIDADUD, "
            "IDDEPOSITO) VALUES ('RE', 'M', 0, 1, 'P|U|MEDIANO|MARRON', 1, 1, '   1')");
    hijo("P|U|MEDIANO|GRIS1");    // a supply of another item: suspended
    ejecuta("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO) VALUES ('Q', 'P|U|MEDIANO|GRIS1')");
    hijo("P|U|MEDIANO|GRIS2");    // reserved: suspended
    ejecuta("INSERT INTO STK_Reservas (IDARTICULO) VALUES ('P|U|MEDIANO|GRIS2')");
    hijo("P|U|MEDIANO|GRIS3");    // in the price history: suspended
    ejecuta("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO) VALUES ('2024-03-05T10:00:00', 'P|U|MEDIANO|GRIS3')");
    hijo("P|U|MEDIANO|GRISES");   // only its own rows: deleted with them
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', 'P|U|MEDIANO|GRISES')");
    ejecuta("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV) VALUES ('P|U|MEDIANO|GRISES', '   1', "
            "'   2')");
    ejecuta("INSERT INTO V_MA_ARTCATREL (IDARTICULO, IDCATEGORIA) VALUES ('P|U|MEDIANO|GRISES', '   1')");
    ejecuta("INSERT INTO V_MA_INSUMOS (IDARTICULO, IDARTICULOINSUMO) VALUES ('P|U|MEDIANO|GRISES', 'Q')");
    ejecuta("INSERT INTO MA_POSICIONES (IDPOSICION, IdDeposito, IdArticulo) VALUES ('B-1', '   1', 'P|U|MEDIANO|GRISES')");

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
    QString error, script;
    ASSERT_TRUE(Renumeracion::ejecuta(plan, &error, &script)) << error.toStdString();
    EXPECT_TRUE(script.startsWith("BEGIN TRANSACTION")) << script.toStdString();

    // Colours without a code, in key order after 120.
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_CELESTE'").toString(), cod(121));
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VIOLETA'").toString(), cod(122));

    EXPECT_EQ(columna("P|H|1|2|X", "DESCRIPCION"), "VIEJA");
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "P|H|S|ROJO"), 0);
    EXPECT_EQ(columna("P|H|1|5", "TALLEDEFAULT"), "S");
    EXPECT_EQ(columna("P|H|100|120", "DESCRIPCION"), "PADRE H GIGANTE NARANJA");
    EXPECT_EQ(columna("P|H|100|120", "TALLEDEFAULT"), "GIGANTE");
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "P|H|XL|5"), 0);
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

    for (const char* id : {"P|U|MEDIANO|MARRON", "P|U|MEDIANO|GRIS1", "P|U|MEDIANO|GRIS2", "P|U|MEDIANO|GRIS3"})
        EXPECT_EQ(valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = '" + QString(id) + "'").toInt(), 1) << id;
    EXPECT_EQ(cuenta("V_MV_STOCK", "IDARTICULO", "P|U|MEDIANO|MARRON"), 1);
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "P|U|MEDIANO|GRISES"), 0);
    // Its position stays, free for another item.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MA_POSICIONES WHERE IDPOSICION = 'B-1' AND IdArticulo IS NULL").toInt(), 1);
    // Nothing is left naming a code that no item has.
    EXPECT_EQ(huerfanas(), QStringList());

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

// The repair from the window, on the demo: with changes not saved it asks
// first and "No" runs nothing; run, it recodes, suspends and deletes
// leaving no row that names a code no item has, and the points of sale
// get its batch.
class RenumerarVentana : public ConPuntoDeVenta {
protected:
    void TearDown() override
    {
        ModGlobal::gEsAdministrador = false;
        ConPuntoDeVenta::TearDown();
    }
};

TEST_P(RenumerarVentana, AsksFirstAndLeavesNoRowBehind)
{
    const testsupport::BaseCopiada pdv = puntoDeVenta();
    ASSERT_FALSE(HasFailure());
    ModGlobal::gEsAdministrador = true;
    const QString verde = "INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR) VALUES ('COLOR_ART_VERDE', 'DATOS', 'VERDE')";
    ejecuta(verde);
    ASSERT_TRUE(repltest::ejecutaEn(pdv, verde));
    EXPECT_EQ(huerfanas(), QStringList()) << "the demo starts clean";
    hijo("REMERA-LISA|H|S|AZUL");     // names: recoded, its reservation with it
    ejecuta("INSERT INTO STK_Reservas (IDARTICULO) VALUES ('REMERA-LISA|H|S|AZUL')");
    hijo("REMERA-LISA|H|XXL|AZUL");   // no such size, in the price history: suspended
    ejecuta("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO) VALUES ('2024-03-05T10:00:00', "
            "'REMERA-LISA|H|XXL|AZUL')");
    hijo("REMERA-LISA|H|XXS|AZUL");   // no such size, only its prices: deleted
    ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', 'REMERA-LISA|H|XXS|AZUL')");

    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    pulsaSolapa(w, 2);
    clicTexto(w.lstColores, "ROJO");
    ASSERT_TRUE(w.mGrillaModificada);
    auto& op = testsupport::op();
    const auto repara = [&](int respuesta) {
        op.clear();
        op.pushText(QString("kupe@"));
        op.pushAnswer(respuesta);
        QTest::mouseClick(w.CmdTumbeca, Qt::LeftButton);
    };
    repara(Msg::No);
    ASSERT_GE(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[1].text, "Hay cambios sin grabar. Desea continuar?");
    EXPECT_TRUE(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'").isNull());
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "REMERA-LISA|H|S|AZUL"), 1);

    repara(Msg::Yes);
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'").toString(), cod(5));
    EXPECT_EQ(cuenta("STK_Reservas", "IDARTICULO", "REMERA-LISA|H|1|4"), 1);
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "REMERA-LISA|H|1|4"), 1);
    EXPECT_EQ(valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = 'REMERA-LISA|H|XXL|AZUL'").toInt(), 1);
    EXPECT_EQ(cuenta("V_TARMENO", "IDARTICULO", "REMERA-LISA|H|XXS|AZUL"), 0);
    EXPECT_EQ(huerfanas(), QStringList());
    EXPECT_FALSE(w.mGrillaModificada);
    // The point of sale ran the same batch.
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT DESCRIPCION FROM TA_CONFIGURACION WHERE CLAVE = 'COLOR_ART_VERDE'")
                  .toString()
                  .trimmed(),
              "5");
}

INSTANTIATE_TEST_SUITE_P(Motores, RenumerarVentana, dbtest::kMotores, dbtest::nombreMotor);

INSTANTIATE_TEST_SUITE_P(Motores, Renumerar, dbtest::kMotores, dbtest::nombreMotor);
