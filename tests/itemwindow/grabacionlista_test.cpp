// The save's one statement list, in the program as started by its
// launcher: the item row, its unit equivalences, supplies and tasks go in
// one transaction, so a statement that fails leaves every table as it was.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTest>

#include "variants/tablasarticulo.h"
#include "../data/engine_util.h"
#include "data/ado.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "media/imagenesarticulo.h"
#include "platform/flexgrid.h"
#include "platform/rutaimagen.h"
#include "platform/utilidades.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

const QString kBase = QStringLiteral("LISTA39");

QStringList Filas(const QString& sql)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(sql, rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        QStringList campos;
        for (int i = 0; i < rs.fieldCount(); ++i)
            campos << rs.Fields(i).Value().toString().trimmed();
        r << campos.join(QLatin1Char('|'));
    }
    return r;
}

// The rows of the composite item in the three tables the list replaces.
QStringList Insumos()
{
    return Filas("SELECT IDARTICULOINSUMO, IDUNIDADINSUMO, CANTIDAD FROM V_MA_INSUMOS WHERE IDARTICULO = "
                 "'COMBO-ASADO' ORDER BY IDARTICULOINSUMO");
}
QStringList Tareas()
{
    return Filas("SELECT IdTarea, DESCRIPCION, Minutos, Segundos FROM V_MA_INSUMOSTAREAS WHERE IDARTICULO = "
                 "'COMBO-ASADO' ORDER BY IdTarea, Minutos");
}
QStringList Equivalencias()
{
    return Filas("SELECT IDUNIDAD, IDUNIDAD_EQUIV, CAST(COEFICIENTE * 10000 AS int) FROM S_TA_EQUIV WHERE IDARTICULO "
                 "= 'COMBO-ASADO' ORDER BY IDUNIDAD, IDUNIDAD_EQUIV");
}

class GrabacionLista : public ::testing::Test {
protected:
    void SetUp() override
    {
        QString error;
        ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
        w = arrancaPrograma(kBase);
        ASSERT_TRUE(w);
        w->ChkLimpiar->setChecked(false);
    }
    void TearDown() override
    {
        if (w)
            cierraPrograma(*w);
        limpiaArranque(w, kBase);
    }
    void abre(const QString& codigo)
    {
        w->Inicializa();
        w->txtFields[0]->setFocus();
        w->txtFields[0]->clear();
        QTest::keyClicks(w->txtFields[0], codigo);
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mModificacion) << codigo.toStdString();
        testsupport::op().clear();
    }
    void grabaConF2() { QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2); }
    FrmTarmenoSuper* w = nullptr;
};

TEST_F(GrabacionLista, TheGridsAndUnitsOfTheItemAreStoredAsShown)
{
    abre("COMBO-ASADO");
    // A supply with a decimal quantity, one without a code (left out), a
    // task described with an apostrophe and the purchase unit's coefficient
    // as a decimal fraction.
    w->MSFlexGrid2->setTextMatrix(1, 3, "2,5");
    w->MSFlexGrid2->setTextMatrix(2, 0, "");
    w->MSFlexGrid4->setTextMatrix(1, 1, "ARMADO D'ANGELO");
    w->MSFlexGrid4->setTextMatrix(1, 2, "20");
    // The same task twice, the second time for a minute and a half.
    w->MSFlexGrid4->setTextMatrix(2, 0, "1");
    w->MSFlexGrid4->setTextMatrix(2, 2, "1,5");
    w->TxtCoeficiente[0]->setText("0,5");
    grabaConF2();
    ASSERT_FALSE(w->mError);
    EXPECT_TRUE(testsupport::op().prompts().empty());
    EXPECT_EQ(Insumos(), (QStringList{"1|1|2.5", "3|1|3", "4|1|4"}));
    EXPECT_EQ(Tareas(), (QStringList{"1|EMBALAJE|1.5|30", "1|ARMADO D'ANGELO|20|0"}));
    // The purchase unit's row as typed and the identity row; the transport
    // unit, left alone, keeps its reverse row only (the coefficient shown is
    // the inverse of it, rounded: it is not stored as a row of its own).
    const QStringList equivalencias{"1|1|10000", "1|3|120000", "2|1|5000"};
    EXPECT_EQ(Equivalencias(), equivalencias);

    // Shown again and saved without a change: the same rows, once each.
    abre("COMBO-ASADO");
    EXPECT_EQ(w->TxtCoeficiente[0]->text(), "0,5");
    grabaConF2();
    ASSERT_FALSE(w->mError);
    EXPECT_EQ(Insumos(), (QStringList{"1|1|2.5", "3|1|3", "4|1|4"}));
    EXPECT_EQ(Tareas(), (QStringList{"1|EMBALAJE|1.5|30", "1|ARMADO D'ANGELO|20|0"}));
    EXPECT_EQ(Equivalencias(), equivalencias);
}

TEST_F(GrabacionLista, AFailedStatementLeavesEveryTableAsItWas)
{
    abre("COMBO-ASADO");
    const QStringList insumos = Insumos(), tareas = Tareas(), equivalencias = Equivalencias();
    // The description, a supply and a unit changed; the same supply twice
    // breaks the supplies' key near the end of the list.
    w->Txt("descripcion")->setText("COMBO CAMBIADO");
    w->MSFlexGrid2->setTextMatrix(1, 3, "9");
    w->TxtCoeficiente[0]->setText("7");
    w->MSFlexGrid2->setTextMatrix(2, 0, w->MSFlexGrid2->TextMatrix(1, 0));
    grabaConF2();
    EXPECT_TRUE(w->mError);
    EXPECT_TRUE(w->mCodigoDuplicado);
    EXPECT_FALSE(testsupport::op().prompts().empty());
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'COMBO-ASADO'").toString(),
              "COMBO ASADO PARA 4");
    EXPECT_EQ(Insumos(), insumos);
    EXPECT_EQ(Tareas(), tareas);
    EXPECT_EQ(Equivalencias(), equivalencias);
}

// A stored item whose unit changes takes over the general equivalences of
// its new unit, once: a second save does not copy them again.  The identity
// row of its former unit (the demo gives every item its own) stays.
TEST_F(GrabacionLista, AChangedUnitTakesOverTheGeneralEquivalencesOnce)
{
    ejecuta("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS) "
            "VALUES ('OTRO', '   6', '   2', 6, 1)");
    ejecuta("INSERT INTO S_TA_EQUIV (IDARTICULO, IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE, PARATODOS) "
            "VALUES ('OTRO', '   7', '   1', 7, 1)");
    const QString uno = "'" + QString(24, ' ') + "1'";
    auto filas = [&] {
        return Filas("SELECT IDUNIDAD, IDUNIDAD_EQUIV, CAST(COEFICIENTE * 10000 AS int) FROM S_TA_EQUIV WHERE "
                     "IDARTICULO = " + uno + " ORDER BY IDUNIDAD, IDUNIDAD_EQUIV");
    };
    abre("1");
    w->Txt("IdUnidad")->setText("2");
    grabaConF2();
    ASSERT_FALSE(w->mError);
    EXPECT_EQ(filas(), (QStringList{"1|1|10000", "2|2|10000", "6|2|60000"}));
    abre("1");
    grabaConF2();
    ASSERT_FALSE(w->mError);
    EXPECT_EQ(filas(), (QStringList{"1|1|10000", "2|2|10000", "6|2|60000"}));
}

// A database without the shared-supplier table gets it from the upgrade,
// which runs again harmlessly over the sale list row's columns it adds.
TEST_F(GrabacionLista, TheUpgradeAddsWhatTheSaveReads)
{
    const QString mejora = Esquema::script(QStringLiteral("upgrades/005.sql"));
    ASSERT_FALSE(mejora.isEmpty());
    ejecuta("DROP TABLE MA_CUENTASADIC");
    ejecuta(mejora);
    ejecuta(mejora);
    ejecuta("INSERT INTO MA_CUENTASADIC (CODIGO, ProveedorCompartido) VALUES ('PR0001', 1)");
    ejecuta("UPDATE V_MA_PRECIOS SET POLITICAPRECIOS = '   1', TIPO = '   2', ModificaPrecios = 'SI' "
            "WHERE IDLISTA = '   1'");
    EXPECT_EQ(Filas("SELECT DISTINCT POLITICAPRECIOS, TIPO, ModificaPrecios FROM V_MA_PRECIOS WHERE IDLISTA = '   1'"),
              QStringList{"1|2|SI"});
    EXPECT_EQ(valor("SELECT ProveedorCompartido FROM MA_CUENTASADIC").toInt(), 1);
}

// The save itself refuses an empty code, before anything is collected.
TEST_F(GrabacionLista, AnEmptyCodeIsAskedForAndNothingIsWritten)
{
    const int filas = valor("SELECT COUNT(*) FROM V_TARMENO").toInt();
    w->txtFields[0]->clear();
    w->mAlta = true;
    w->GrabarArticulo();
    EXPECT_TRUE(w->mError);
    ASSERT_EQ(testsupport::op().prompts().size(), 1u);
    EXPECT_EQ(testsupport::op().prompts()[0].text, "Debe informar el codigo");
    EXPECT_EQ(testsupport::op().prompts()[0].title, "ATENCION");
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO").toInt(), filas);
}

// A picture chosen for the item is stored, with its five thumbnails, only
// by a save that commits; a failed save leaves the stored picture as it was
// and no temporary copy behind.
TEST_F(GrabacionLista, APictureIsStoredOnlyByASaveThatCommits)
{
    QTemporaryDir fuentes;
    const auto imagen = [&](const QString& nombre, Qt::GlobalColor color) {
        QImage i(400, 300, QImage::Format_RGB32);
        i.fill(color);
        const QString f = fuentes.filePath(nombre);
        EXPECT_TRUE(i.save(f, "PNG"));
        return f;
    };
    const QString carpeta = Utilidades::AgregaBarra(RutaImagen::ResuelveRutaImagen(w->mRutaImagenes));
    const QString nombre = ImagenesArticulo::NombreImagen("COMBO-ASADO", 0);
    const auto elige = [&](const QString& archivo) {
        w->Txt("RutaImagen")->setText(archivo);
        QPixmap p(10, 10);
        p.fill(Qt::red);
        w->imglogo->setPixmap(p);
        w->mImagenModificada = true;
    };
    const auto temporales = [&] { return QDir(carpeta).entryList({".grabando-*"}, QDir::Dirs | QDir::Hidden); };

    abre("COMBO-ASADO");
    elige(imagen("roja.png", Qt::red));
    grabaConF2();
    ASSERT_FALSE(w->mError);
    QImage guardada(carpeta + nombre + ".jpg");
    ASSERT_FALSE(guardada.isNull());
    EXPECT_EQ(guardada.size(), QSize(400, 300));
    for (int n = 0; n < 5; ++n) {
        const QImage m(carpeta + QString("thumbs%1/").arg(n) + nombre + ".bmp");
        ASSERT_FALSE(m.isNull()) << n;
        EXPECT_LE(m.width(), ImagenesArticulo::kMiniaturas[size_t(n)].width()) << n;
        EXPECT_LE(m.height(), ImagenesArticulo::kMiniaturas[size_t(n)].height()) << n;
    }
    EXPECT_EQ(valor("SELECT RutaImagen FROM V_TARMENO WHERE IDARTICULO = 'COMBO-ASADO'").toString(),
              Utilidades::AgregaBarra(w->mRutaImagenes.trimmed()) + nombre + ".jpg");
    EXPECT_TRUE(temporales().isEmpty());

    // Another picture with a save the database refuses (a supply twice).
    QFile f(carpeta + nombre + ".jpg");
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray antes = f.readAll();
    f.close();
    abre("COMBO-ASADO");
    elige(imagen("azul.png", Qt::blue));
    w->MSFlexGrid2->setTextMatrix(2, 0, w->MSFlexGrid2->TextMatrix(1, 0));
    grabaConF2();
    EXPECT_TRUE(w->mError);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), antes);
    EXPECT_TRUE(temporales().isEmpty());
}

// BORRAR on demo items: the one given a stock movement is only suspended
// and keeps its price rows and categories; the other, named by nothing,
// leaves no row in the five tables.  A following save of a new item deletes nothing.
TEST_F(GrabacionLista, DeletionSuspendsAnItemWithMovementsAndDeletesOneWithout)
{
    const QString con = Filas("SELECT MIN(IDARTICULO) FROM V_MA_PRECIOS WHERE IDARTICULO <> 'COMBO-ASADO'").value(0);
    ASSERT_FALSE(con.isEmpty());
    const QString conSql = "'" + Utilidades::FormateaCodigo(con, 25) + "'";
    ejecuta("DELETE FROM V_MV_STOCK");
    ejecuta("INSERT INTO V_MV_STOCK (TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, IDARTICULO, CANTIDAD) VALUES "
            "('FC', 'B40', 0, 1, " + conSql + ", 1)");
    const int preciosCon = valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = " + conSql).toInt();
    ASSERT_GT(preciosCon, 0);
    QString borrar = "BORRAR";
    abre(con);
    testsupport::op().pushAnswer(Msg::Yes);
    w->UtilVel1_click(borrar);
    EXPECT_FALSE(w->mError);
    EXPECT_FALSE(w->mBaja);
    EXPECT_EQ(valor("SELECT SUSPENDIDO FROM V_TARMENO WHERE IDARTICULO = " + conSql).toInt(), 1);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_MA_PRECIOS WHERE IDARTICULO = " + conSql).toInt(), preciosCon);

    const QString sin = "'" + Utilidades::FormateaCodigo("COMBO-ASADO", 25) + "'";
    ejecuta("INSERT INTO V_MA_PRECIOS_BORRADOR (IDLISTA, TIPOLISTA, IDARTICULO) VALUES ('   1', 'V', " + sin + ")");
    // The demo's order names the combo: without it nothing does.
    for (const TablasArticulo::Columna& c : TablasArticulo::columnas())
        if (c.referencia)
            ejecuta(QString("DELETE FROM %1 WHERE %2 = ").arg(QLatin1String(c.tabla), QLatin1String(c.columna)) + sin);
    abre("COMBO-ASADO");
    testsupport::op().pushAnswer(Msg::Yes);
    w->UtilVel1_click(borrar);
    EXPECT_FALSE(w->mError);
    for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_MA_ARTCATREL", "V_MA_PRECIOS_BORRADOR"})
        EXPECT_EQ(valor(QString("SELECT COUNT(*) FROM %1 WHERE IDARTICULO = ").arg(t) + sin).toInt(), 0) << t;
    EXPECT_TRUE(w->txtFields[0]->isEnabled());
}

}  // namespace

namespace {

// A new item typed by a clerk on a site whose numeric codes are padded
// with zeros to six digits: the row under the padded code, the description
// as typed, and the identity row of its unit.
TEST(GrabacionListaNuevo, ANewPaddedItemIsStoredWithItsIdentityUnit)
{
    const QString base = QStringLiteral("NUEVO39");
    QString error;
    ASSERT_TRUE(creaBaseArranque(base, 20, &error)) << error.toStdString();
    {
        AdoConnection cn;
        cn.Open("PROVIDER=SQLOLEDB;Server=sqlite;Database =" + base + ";");
        cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('ART_RellenarCodigo', "
                   "'DATOS', 'SI', '')");
        cn.Execute("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('ART_AnchoCodigo', "
                   "'DATOS', '6', '')");
        cn.Close();
    }
    FrmTarmenoSuper* w = arrancaPrograma(base);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "123");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    w->Txt("descripcion")->setText("D'Angelo");
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    EXPECT_FALSE(w->mError);
    const QString codigo = QString(19, ' ') + "000123";
    EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '" + codigo + "'").toString(), "D'Angelo");
    EXPECT_EQ(Filas("SELECT IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE FROM S_TA_EQUIV WHERE IDARTICULO = '" + codigo + "'"),
              QStringList{"1|1|1"});
    cierraPrograma(*w);
    limpiaArranque(w, base);
}

}  // namespace

namespace {

// The same all-or-nothing list on the server engine: the composite item's
// grids stored, then a list that breaks the tasks' key written nowhere.
TEST(GrabacionListaPostgres, TheListRunsAllOrNothing)
{
    PG_SERVER_OR_SKIP(pg);
    dbtest::BaseNueva b;
    dbtest::crearBase(Engine::PostgreSQL, "lista39", b);
    RETURN_IF_SKIPPED_OR_FAILED();
    dbtest::abrir(ModGlobal::gDB(), b);
    QString error;
    ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
    DemoData::Opciones o;
    o.articulos = 20;
    ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) << error.toStdString();
    preparaSesion(QStringLiteral("PC39|PRUEBA"));
    {
        FrmTarmenoSuper w;
        w.show();
        w.ChkLimpiar->setChecked(false);
        w.Inicializa();
        auto abre = [&] {
            w.Inicializa();
            w.txtFields[0]->setFocus();
            QTest::keyClicks(w.txtFields[0], "COMBO-ASADO");
            QTest::keyClick(w.txtFields[0], Qt::Key_Return);
            ASSERT_TRUE(w.mModificacion);
            testsupport::op().clear();
        };
        abre();
        w.MSFlexGrid2->setTextMatrix(1, 3, "2,5");
        w.MSFlexGrid4->setTextMatrix(1, 1, "ARMADO D'ANGELO");
        w.MSFlexGrid4->setTextMatrix(1, 2, "12,5");
        w.TxtCoeficiente[0]->setText("0,5");
        QTest::keyClick(w.Txt("descripcion"), Qt::Key_F2);
        ASSERT_FALSE(w.mError);
        EXPECT_EQ(Insumos(), (QStringList{"1|1|2.5", "2|1|2", "3|1|3", "4|1|4"}));
        EXPECT_EQ(Tareas(), (QStringList{"1|ARMADO D'ANGELO|12.5|0", "2|EMBALAJE|5|30"}));
        const QStringList equivalencias{"1|1|10000", "1|3|120000", "2|1|5000"};
        EXPECT_EQ(Equivalencias(), equivalencias);

        abre();
        w.Txt("descripcion")->setText("COMBO CAMBIADO");
        w.MSFlexGrid2->setTextMatrix(1, 3, "9");
        w.TxtCoeficiente[0]->setText("7");
        w.MSFlexGrid2->setTextMatrix(2, 0, w.MSFlexGrid2->TextMatrix(1, 0));
        QTest::keyClick(w.Txt("descripcion"), Qt::Key_F2);
        EXPECT_TRUE(w.mError);
        EXPECT_TRUE(w.mCodigoDuplicado);
        EXPECT_EQ(valor("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = 'COMBO-ASADO'").toString(),
                  "COMBO ASADO PARA 4");
        EXPECT_EQ(Insumos(), (QStringList{"1|1|2.5", "2|1|2", "3|1|3", "4|1|4"}));
        EXPECT_EQ(Tareas(), (QStringList{"1|ARMADO D'ANGELO|12.5|0", "2|EMBALAJE|5|30"}));
        EXPECT_EQ(Equivalencias(), equivalencias);
    }
    terminaSesion();
    cierraBase();
}

}  // namespace
