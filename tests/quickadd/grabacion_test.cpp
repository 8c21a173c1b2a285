// The quick creation's saves: the statements as tables, then the window's
// F2 on SQLite and PostgreSQL with a point of sale database: a new item
// with its look-up rows, price row and picture, replicated; a stored
// barcode or description updated instead of duplicated; the weighable and
// automatic barcodes; a code taken meanwhile; a failing save that leaves
// nothing; the window's own numeric code search.

#include <gtest/gtest.h>

#include <map>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QPushButton>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QTest>

#include "../core/cfg_fixture.h"
#include "../replication/replica_util.h"
#include "quickadd/altarapida.h"
#include "quickadd/frmartalta.h"
#include "quickadd/grabacion.h"
#include "data/modglobal_db.h"
#include "session/modglobal_sesion.h"
#include "testsupport.h"

namespace {

using namespace AltaRapida;

// The snapshot the statement tests start from, written as the window holds it: decimal commas,
// unpadded codes, a blank after the description and an apostrophe in it. The expected SQL then
// shows each conversion, such as "130,5" to 130.5 and "1" to a code of four characters. Fields
// left out, such as the picture's path, stand for an empty box and come out as NULL.
Instantanea instantanea()
{
    Instantanea v;
    v.textos[kDescripcion] = QStringLiteral("Yerba O'Higgins ");
    v.textos[kCodigo] = QStringLiteral("7790001000017");
    v.textos[kCosto] = QStringLiteral("100");
    v.textos[kPrecio] = QStringLiteral("130,5");
    v.textos[kUtl_P1] = QStringLiteral("30,5");
    v.textos[kTasaIVA] = QStringLiteral("21");
    v.textos[kIdRubro] = QStringLiteral("1");
    v.textos[kIdTipo] = QStringLiteral("2");
    v.textos[kIdUnidad] = QStringLiteral("3");
    v.textos[kCuentaProveedor] = QStringLiteral("PR0001");
    v.textos[kCodigoArtProveedor] = QStringLiteral("A-1");
    v.pesable = true;
    return v;
}

// An item code as it is stored: right-aligned with blanks to 25 characters. The codes written out
// in the SQL below need the same width, because the text is compared blank for blank.
const QString k77 = QStringLiteral("                       77");

TEST(AltaRapidaSentencias, ItemRowNewAndStored)
{
    // The logged-in user is a global that the INSERT writes in its Usuario column, so it has to be
    // set before the statement is built.
    ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
    AjustesGrabacion a;
    a.claseVenta = QStringLiteral("1");
    const Instantanea v = instantanea();
    // The whole text is compared, so a moved column or a changed format fails here. The
    // description loses its last blank and has its apostrophe doubled, and the 13 digits of the
    // barcode get 12 blanks in front to reach 25.
    EXPECT_EQ(SentenciaAltaArticulo(v, a, k77, QStringLiteral("2024-03-05T10:00:00")),
              QStringLiteral("INSERT INTO V_TARMENO (IdArticulo,DesdeTrigger,CodigoBarra,Descripcion,IdUnidad,UsaSerie,"
                             "UsaLote,Exento,Suspendido,Pesable,idTipo,idRubro, fhultimocosto, fhalta, Costo, Utilidad, precio1, "
                             "CuentaProveedor, CodigoArtProveedor,RutaImagen,TasaIVA,Usuario,Moneda) VALUES ("
                             "'                       77',0,'            7790001000017','Yerba O''Higgins','   3',0,0,"
                             "0,0,1,'   2','   1','2024-03-05T10:00:00','2024-03-05T10:00:00',100,30.5,130.5,'PR0001',"
                             "'A-1',NULL,21,'ADMIN','   1')"));
    // Retail: the cost also in the supplier-list class; once when both
    // classes are the same (naming a column twice is refused).
    struct Caso {
        // The class numbers choose the priceN columns: sale class 1 with supplier class 2 gives
        // precio1 for the price and precio2 for the cost, while 3 with 3 gives precio3 alone.
        const char* venta;
        const char* proveedor;
        const char* alta;
        const char* modifica;
    } casos[] = {
        {"1", "2", "Costo, Utilidad, precio1, precio2, CuentaProveedor", "Costo = 100, CodigoBarra"},
        {"3", "3", "Costo, Utilidad, precio3, CuentaProveedor", "Costo = 100, CodigoBarra"},
    };
    for (const Caso& c : casos) {
        a.retail = true;
        a.claseVenta = QString::fromLatin1(c.venta);
        a.claseProveedor = QString::fromLatin1(c.proveedor);
        // The time is left empty because this check looks at the column list and not at the
        // values.
        EXPECT_TRUE(SentenciaAltaArticulo(v, a, k77, QString()).contains(QString::fromLatin1(c.alta))) << c.venta;
        const QString m = SentenciaModificaArticulo(v, a, k77);
        // The blank after the class number makes the search match a whole column name, so Precio1
        // would not be found inside a longer name. With both classes at 3, a second assignment of
        // Precio3 would make the count 2.
        EXPECT_EQ(m.count(QStringLiteral("Precio") + a.claseVenta + u' '), 1) << m.toStdString();
        // Precio2 receives the cost of 100 in the first case only; in the second the supplier
        // class is the sale class, and its column already holds the price.
        EXPECT_EQ(m.contains(QStringLiteral("Precio2 = 100")), a.claseProveedor == QStringLiteral("2"));
    }
    // The loop left its last settings in the shared object, so the plain ones are put back before
    // the full UPDATE is compared.
    a.retail = false;
    a.claseVenta = QStringLiteral("1");
    a.claseProveedor.clear();
    // The update finds its row by the padded code. An empty family or picture is written as NULL
    // instead of being left out, so saving with those boxes empty clears the stored values.
    EXPECT_EQ(SentenciaModificaArticulo(v, a, k77),
              QStringLiteral("UPDATE v_tarmeno SET Descripcion = 'Yerba O''Higgins', Precio1 = 130.5, IdUnidad = '   3', "
                             "IdRubro = '   1', IdTipo = '   2', IdFamilia = NULL, Costo = 100, Utilidad = 30.5, "
                             "CodigoBarra = '            7790001000017', TasaIVA = 21, "
                             "CodigoArtProveedor = 'A-1', CuentaProveedor = 'PR0001', "
                             "RutaImagen = NULL, Exento = 0, Pesable = 1, DESDETRIGGER = 0 "
                             "WHERE IdArticulo = '                       77'"));
}

// The list's row takes the price with the mark-up it gives over the cost,
// net of VAT in a list whose prices include it (130,5 / 1,21 / 100), not
// the margin box's.
TEST(AltaRapidaSentencias, PriceRowInBothForms)
{
    AjustesGrabacion a;
    a.claseVenta = QStringLiteral("2");
    a.idLista = QStringLiteral("1");
    // The apostrophe in the list's name checks that the name is quoted as well as the description.
    a.nombreLista = QStringLiteral("LISTA D'ORO");
    const Instantanea v = instantanea();
    // Two statements are expected, in this order: the INSERT of the list's row, then an UPDATE
    // that sets the same price on it. The mark-up is 130.5 / 1.21 = 107.85, which over a cost of
    // 100 gives 7.85, while the margin box says 30.5.
    EXPECT_EQ(SentenciasAltaPrecio(v, a, k77),
              (QStringList{QStringLiteral("INSERT INTO V_MA_PRECIOS (IDLISTA, DESDETRIGGER, descripcionarticulo, "
                                          "IdArticulo, ConIVA, TipoLista, Nombre, Costo, Utilidad, PRECIO2) VALUES "
                                          "('   1', 0, 'Yerba O''Higgins', '                       77', 1, 'V', "
                                          "'LISTA D''ORO', 100, 7.85, 130.5)"),
                           QStringLiteral("UPDATE V_MA_PRECIOS SET DESDETRIGGER = 0, PRECIO2=130.5 WHERE IDARTICULO="
                                          "'                       77' AND IDLISTA='   1' and tipolista = 'V'")}));
    // The description keeps its trailing blank in this statement, where the INSERT has it trimmed.
    // The comparison is exact, so trimming it here would have to change this text too.
    EXPECT_EQ(SentenciaModificaPrecio(v, a, k77),
              QStringLiteral("UPDATE V_MA_PRECIOS SET NOMBRE = 'LISTA D''ORO', PRECIO2 = 130.5, Costo = 100, "
                             "UTILIDAD = 7.85, IDMONEDA = '   1', DESDETRIGGER = 0, TIPOLISTA = 'V', "
                             "DESCRIPCIONARTICULO = 'Yerba O''Higgins ', RUBRO = '   1', Idunidad = '   3' "
                             "WHERE IdArticulo = '                       77' AND IDLISTA = '   1' AND TIPOLISTA = 'V'"));
    // With retail on, the supplier class adds its own column, placed before the sale class's
    // PRECIO2. The first element is checked because it is the INSERT.
    a.retail = true;
    a.claseProveedor = QStringLiteral("1");
    EXPECT_TRUE(SentenciasAltaPrecio(v, a, k77)[0].contains(QStringLiteral("Utilidad, Precio1, PRECIO2)")));
    // No list: no price row.
    a.idLista = QStringLiteral(" ");
    // A list code made of one blank counts as no list, so the code has to be trimmed before it is
    // tested for being empty.
    EXPECT_TRUE(SentenciasAltaPrecio(v, a, k77).isEmpty());
}

TEST(AltaRapidaSentencias, LookUpRowsAndWeighableBarcode)
{
    // The INSERT does nothing when the code exists, and the UPDATE after it brings the description
    // up to date, so the pair serves a new row and a stored one alike. The apostrophe is removed
    // here, not doubled: D'Ale is stored as DAle.
    EXPECT_EQ(SentenciasDescripcion(QStringLiteral("v_ta_rubros"), QStringLiteral("   4"), QStringLiteral("D'Ale"),
                                    QStringLiteral("D'Ale")),
              (QStringList{QStringLiteral("IF NOT EXISTS (SELECT idrubro FROM v_ta_rubros WHERE idrubro = '   4') "
                                          "INSERT INTO v_ta_rubros (idrubro, descripcion) VALUES ('   4', 'DAle')"),
                           QStringLiteral("UPDATE v_ta_rubros SET descripcion = 'DAle' WHERE idrubro = '   4'")}));
    // A blank description never overwrites the stored one.
    EXPECT_EQ(SentenciasDescripcion(QStringLiteral("V_TA_TIPOARTICULO"), QStringLiteral("   2"), QString(), QString())
                  .size(),
              1);
    // A table that is not known gives an empty list instead of SQL on whatever name was passed.
    EXPECT_TRUE(SentenciasDescripcion(QStringLiteral("otra"), QStringLiteral("1"), QString(), QString()).isEmpty());
    // The code is filled with zeros up to the width asked for: 123 at width 5 is 00123.
    EXPECT_EQ(CodigoPesable(QStringLiteral("123"), 5), QStringLiteral("00123"));
    // A code longer than the width is trimmed of blanks but not cut, so its digits are all kept.
    EXPECT_EQ(CodigoPesable(QStringLiteral(" 123456 "), 5), QStringLiteral("123456"));
    // Double quotes, apostrophes and commas are dropped and nothing takes their place, so the
    // letters close up.
    EXPECT_EQ(LimpiaDescripcion(QStringLiteral("a\"b'c,d")), QStringLiteral("abcd"));
}

// ---------------------------------------------------------------- on a database

// The series of new classification codes, given the greatest code that
// begins with each first character.
TEST(AltaRapidaSentencias, NewClassificationCodeBySeries)
{
    // Builds the greatest codes of several series at once: "123" with "999" gives 1999, 2999 and
    // 3999, each under its first character. Zero is in none of the sets below, as no series begins
    // with it.
    const auto llenas = [](const char* primeros, const char* resto) {
        std::map<QChar, QString> m;
        for (const char* c = primeros; *c; ++c)
            m[QChar::fromLatin1(*c)] = QChar::fromLatin1(*c) + QLatin1String(resto);
        return m;
    };
    const auto digitos = llenas("123456789", "999");
    auto digitosYMayusculas = digitos;
    // merge moves across the entries whose key is not there yet. Digits and letters share no key,
    // so the result holds both sets whole.
    digitosYMayusculas.merge(llenas("ABCDEFGHIJKLMNOPQRSTUVWXYZ", "999"));
    auto todas = digitosYMayusculas;
    todas.merge(llenas("abcdefghijklmnopqrstuvwxyz", "999"));
    // Digits full and the capital A full as well, so the next code has to open the B series.
    auto conA999 = digitos;
    conA999[u'A'] = QStringLiteral("A999");
    // The rest of this code has letters, so it cannot be counted up; the series is passed over and
    // the next one starts at 2000.
    auto noNumero = std::map<QChar, QString>{{u'1', QStringLiteral("1AB")}};
    struct Caso {
        const char* nombre;
        // The greatest stored code of each series, by first character. A character with no entry
        // has no codes yet.
        std::map<QChar, QString> maximos;
        // An empty text means that every series is used up. Otherwise the code has four
        // characters: a new digit series starts at 000 and a new letter series at 001. The series
        // that begins with a blank is continued when it has codes, but an empty table starts at
        // 1000.
        QString esperado;
    } casos[] = {
        {"empty table", {}, QStringLiteral("1000")},
        {"after 1000", {{u'1', QStringLiteral("1000")}}, QStringLiteral("1001")},
        {"1999 leaves its series", {{u'1', QStringLiteral("1999")}}, QStringLiteral("2000")},
        {"digits full", digitos, QStringLiteral("A001")},
        {"A999", conA999, QStringLiteral("B001")},
        {"capitals full", digitosYMayusculas, QStringLiteral("a001")},
        {"blank series first, right-aligned", {{u' ', QStringLiteral("  12")}}, QStringLiteral("  13")},
        {"blank series full at 999", {{u' ', QStringLiteral(" 999")}}, QStringLiteral("1000")},
        {"a series that is no number is full", noNumero, QStringLiteral("2000")},
        {"every series full", todas, QString()},
    };
    for (const auto& c : casos) {
        // The function passed in takes the place of the database query: it is asked for one first
        // character at a time and answers with a null value when no code begins with it.
        const QString r = CandidatoCodigo([&](QChar p) {
            const auto it = c.maximos.find(p);
            return it == c.maximos.end() ? QVariant() : QVariant(it->second);
        });
        EXPECT_EQ(r, c.esperado) << c.nombre;
    }
}

// Each test gets an office database and a second one registered as a point of sale, on the engine
// given as parameter. SetUp leaves one item, 77, with its rubro, price list and list price, and
// most expected codes follow from that: the next item is 78 and the next rubro is 2. The window's
// state, the recorded messages and the code hook are globals, so they are reset between tests.
class AltaGrabacion : public ::testing::TestWithParam<Engine> {
protected:
    // The point of sale's database. Its name stays empty until it has been created, and TearDown
    // relies on that to know whether there is one to remove.
    testsupport::BaseCopiada pdv;
    // Folder where the save stores the pictures, named after the item's code.
    QString imagenes;

    void SetUp() override
    {
        cfgtest::abreBase(GetParam(), QStringLiteral("ALTAGRAB"));
        // Opening the base may skip or fail the test, but that does not end this function; without
        // the return, the lines below would work on a base that was not opened.
        if (IsSkipped() || HasFailure())
            return;
        reiniciaEstado();
        testsupport::op().clear();
        ModGlobal::gEstacion = QStringLiteral("PC1|prueba");
        ModGlobal::gUsuarioLogeado = QStringLiteral("ADMIN");
        ModGlobal::gCantidadDecimales = QStringLiteral("2");
        imagenes = testsupport::scratchDir(QStringLiteral("altagrab_img"));
        // A picture left by an earlier run, such as 78.jpg, would satisfy the checks that a file
        // exists, so the folder starts empty.
        QDir(imagenes).removeRecursively();
        QDir().mkpath(imagenes);
        QString error;
        pdv = testsupport::basePlantilla(GetParam(), QStringLiteral("ALTAGRAB_PDV"), &error);
        ASSERT_FALSE(pdv.nombre.isEmpty()) << error.toStdString();
        // The settings the save reads: picture folder, VAT rate, price list and sale class. The
        // web address points to this same machine, so the tests do not depend on an outside
        // service.
        for (const auto& [k, v] : std::map<QString, QString>{{"RutaImagenes", imagenes},
                                                            {"PIVA", "21"},
                                                            {"Pelk_ListaPR", "1"},
                                                            {"ClasePrecioVenta", "1"},
                                                            {"GRP_Deshabilitado", "1"},
                                                            {"WS_PRODUCTINFO_URL", "http://127.0.0.1:9"}})
            cfgtest::fila(k, v);
        // The counts and the next codes expected below hold only if these tables have no rows
        // besides the ones inserted here.
        for (const char* t : {"V_TARMENO", "V_MA_PRECIOS", "V_MA_PRECIOSCAB", "V_TA_TPV", "V_TA_RUBROS",
                              "V_TA_TIPOARTICULO", "V_TA_UNIDAD"})
            ejecuta(QStringLiteral("DELETE FROM ") + QLatin1String(t));
        // The point starts without items or prices, so a row found there later arrived through
        // replication.
        for (const char* t : {"V_TARMENO", "V_MA_PRECIOS"})
            ASSERT_TRUE(repltest::ejecutaEn(pdv, QStringLiteral("DELETE FROM ") + QLatin1String(t)));
        repltest::punto(QStringLiteral("0001"), pdv);
        ejecuta("INSERT INTO V_MA_PRECIOSCAB (IDLISTA, TIPOLISTA, NOMBRE) VALUES ('   1', 'V', 'LISTA GENERAL')");
        // The code is right-aligned, which makes the next new rubro '   2' instead of 1000.
        ejecuta("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('   1', 'ALMACEN')");
        // The only stored item. Its code 77 is the greatest, so a new item takes 78, and its
        // barcode is the one the update tests type.
        ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA, IDRUBRO, COSTO, PRECIO1, TasaIVA) "
                "VALUES ('                       77', 'Yerba suave', '            7790000000077', '   1', 100, 140, "
                "21)");
        // The list price of 150 differs from the item's own 140, so a check can tell which of the
        // two was written.
        ejecuta("INSERT INTO V_MA_PRECIOS (IDLISTA, TIPOLISTA, IDARTICULO, PRECIO1) "
                "VALUES ('   1', 'V', '                       77', 150)");
        // The settings were written straight to their table, so the cache is loaded again for the
        // code under test to see them.
        ModGlobal::InicializaCacheCfg();
    }
    void TearDown() override
    {
        // The hook is global, and one test installs a function that refers to its own local
        // counter. Putting back an empty function stops a later test from calling it after that
        // counter is gone.
        trasElegirCodigo() = [](const QString&) {};
        testsupport::op().clear();
        reiniciaEstado();
        // Closed before the databases are removed: PostgreSQL refuses to drop a database that
        // still has connections.
        ModGruposEmp::CierraDestino();
        cfgtest::cierraBase();
        // TearDown also runs when SetUp skipped or failed, and then there may be no point of sale
        // database to remove.
        if (!pdv.nombre.isEmpty()) {
            if (GetParam() == Engine::SQLite)
                QFile::remove(ConnString::sqliteFileFor(pdv.nombre));
            else if (auto* pg = testsupport::PgServer::instance(); pg && pg->isRunning())
                pg->dropDatabase(pdv.nombre);
        }
    }
    // Runs directly on the office's connection and past the save, so what it writes is the test's
    // own preparation.
    static void ejecuta(const QString& sql) { ModGlobal::gDB().gCnn().Execute(sql); }
    // One text per row, its columns joined with a bar and their blanks kept, which is how padded
    // codes can be checked.
    static QStringList filas(const QString& sql) { return cfgtest::filas(sql); }
    // The window filled as the operator would.
    static void llena(FrmArtAlta& w, const QString& barra, const QString& descripcion)
    {
        // Cost 100, margin 30 and price 130 agree with each other. A test that needs another value
        // sets it after this call.
        w.txtFields[kCodigo]->setText(barra);
        w.txtFields[kDescripcion]->setText(descripcion);
        w.txtFields[kCosto]->setText(QStringLiteral("100"));
        w.txtFields[kUtl_P1]->setText(QStringLiteral("30"));
        w.txtFields[kPrecio]->setText(QStringLiteral("130"));
        // Neither description is in the tables SetUp prepared, so the save has to create the rubro
        // and the brand along with the item.
        w.TxtDesc[0]->setText(QStringLiteral("BEBIDAS"));
        w.TxtDesc[1]->setText(QStringLiteral("LA HOJA"));
        w.Label9->setProperty("Tag", barra);
    }
    // The first value without its padding, or an empty text when no row was found. It suits counts
    // and single values; a test about blanks uses filas.
    static QString codigo(const QString& sql) { return cfgtest::filas(sql).value(0).trimmed(); }
};

TEST_P(AltaGrabacion, NewItemFromABarcodeInOneTransactionReplicated)
{
    FrmArtAlta w;
    llena(w, QStringLiteral("7790001000017"), QStringLiteral("Yerba O'Higgins"));
    QImage foto(20, 10, QImage::Format_RGB32);
    foto.fill(Qt::red);
    // The source is a PNG, so the .jpg expected later shows that the picture was converted and not
    // just copied.
    const QString archivo = imagenes + QStringLiteral("/origen.png");
    ASSERT_TRUE(foto.save(archivo));
    w.AsignarFoto(archivo);
    w.txtFields[kRutaImagen]->setText(archivo);
    w.CmdAlta_Click();
    // The rows checked below exist only if the save went well, so the test stops here if it did
    // not.
    ASSERT_FALSE(estado().mError) << testsupport::op().messages().size();
    EXPECT_TRUE(estado().pAceptar);
    EXPECT_EQ(estado().CodArtNuevo, QStringLiteral("7790001000017"));   // the barcode looked up
    const QString id = codigo("SELECT IDARTICULO FROM V_TARMENO WHERE CODIGOBARRA = '            7790001000017'");
    EXPECT_EQ(id, QStringLiteral("78"));
    EXPECT_EQ(w.LblProceso->text(), QStringLiteral("Se ha grabado correctamente el articulo 78"));
    const QString donde = QStringLiteral(" WHERE IDARTICULO = '                       78'");
    // No unit was typed, yet the row has one: the save supplies UD, and the description UNIDAD is
    // checked in its own table below. The codes come back padded to four characters.
    EXPECT_EQ(filas("SELECT DESCRIPCION, IDRUBRO, IDTIPO, IDUNIDAD FROM V_TARMENO" + donde),
              QStringList{QStringLiteral("Yerba O'Higgins|   2|1000|UD  ")});
    // The rubros continue their right-aligned series; the empty brand table starts at 1000.
    EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TA_TIPOARTICULO WHERE IDTIPO = '1000'"), QStringList{"LA HOJA"});
    EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TA_UNIDAD WHERE IDUNIDAD = 'UD'"), QStringList{"UNIDAD"});
    EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TA_RUBROS ORDER BY IdRubro"), QStringList({"ALMACEN", "BEBIDAS"}));
    // 130 over a cost of 100 is a mark-up of 30. No VAT is taken out, unlike in the statement
    // test, where the list's prices include it.
    EXPECT_EQ(filas("SELECT NOMBRE, PRECIO1, UTILIDAD FROM V_MA_PRECIOS" + donde), QStringList{"LISTA GENERAL|130|30"});
    // The picture stored under the new code.
    EXPECT_TRUE(QFile::exists(imagenes + QStringLiteral("/78.jpg")));
    EXPECT_EQ(codigo("SELECT RutaImagen FROM V_TARMENO" + donde), imagenes + QStringLiteral("/78.jpg"));
    // Both rows on the point of sale.
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO" + donde).toString(), "Yerba O'Higgins");
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT COUNT(*) FROM V_MA_PRECIOS" + donde).toInt(), 1);
    EXPECT_TRUE(testsupport::op().messages().empty());
}

// The item's rows of the tables a quick creation writes, one line each,
// every column but the row's own identity.
QStringList filasArticulo(AdoConnection& cn, const QString& donde)
{
    QStringList out;
    for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS"}) {
        AdoRecordset rs;
        cn.Execute(QStringLiteral("SELECT * FROM ") + QLatin1String(t) + donde, nullptr, &rs);
        // A query that gave no open recordset is treated as one without rows.
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList v;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                // The engines may return column names in different case, so the names are put in
                // capitals before they are compared and written.
                const QString n = rs.Fields(i).Name.toUpper();
                if (n == QLatin1String("ID"))
                    continue;
                const QVariant x = rs.Fields(i).Value();
                // A null is written as a word so that it differs from an empty text. Padding is
                // trimmed and does not count as a difference.
                v << n + u'=' + (x.isNull() ? QStringLiteral("NULL") : x.toString().trimmed());
            }
            out << QString::fromLatin1(t) + QStringLiteral(": ") + v.join(u'|');
        }
    }
    // The queries have no ORDER BY, so the rows are sorted here for two databases to compare
    // equal.
    out.sort();
    return out;
}

// A new item reaches the point of sale whole: its row, its own unit's
// identity equivalence and its sale row, each equal to the office's, and
// the rubro and unit rows the save made for it; a point that does not
// answer has them waiting, kept by the save.
TEST_P(AltaGrabacion, ANewItemReachesThePointWithItsUnitEquivalence)
{
    // SetUp does not empty this table, and the test counts its rows.
    ejecuta("DELETE FROM S_TA_EQUIV");
    for (const char* t : {"S_TA_EQUIV", "V_TA_UNIDAD", "V_TA_RUBROS"})
        ASSERT_TRUE(repltest::ejecutaEn(pdv, QStringLiteral("DELETE FROM ") + QLatin1String(t)));
    testsupport::BaseCopiada caido = pdv;
    // Nothing is expected to listen on this port of the same machine, so the second point fails to
    // answer while the first one works.
    caido.servidor = ConnString::postgresServerText(QStringLiteral("127.0.0.1"), 1);
    // The second point has to be registered before the save, as the rows are queued during it.
    repltest::punto(QStringLiteral("0002"), caido);
    FrmArtAlta w;
    llena(w, QStringLiteral("7790001000031"), QStringLiteral("ARROZ LARGO FINO"));
    w.CmdAlta_Click();
    ASSERT_FALSE(estado().mError);
    const QString donde = QStringLiteral(" WHERE IDARTICULO = '                       78'");
    const QStringList oficina = filasArticulo(ModGlobal::gDB().gCnn(), donde);
    ASSERT_EQ(oficina.filter(QStringLiteral("S_TA_EQUIV: ")).size(), 1) << oficina.join(u'\n').toStdString();
    EXPECT_TRUE(oficina.filter(QStringLiteral("S_TA_EQUIV: ")).front().contains(QStringLiteral("COEFICIENTE=1")));
    // A connection of the test's own reads what is really stored at the point, apart from the one
    // replication uses.
    AdoConnection cn;
    cn.Open(testsupport::cadenaConexion(pdv));
    EXPECT_EQ(repltest::diferencia(filasArticulo(cn, donde), oficina), "");
    // the unit "UD" and the rubro typed were made by this save: the point has them too
    const QString unidades = QStringLiteral("SELECT IDUNIDAD, DESCRIPCION FROM V_TA_UNIDAD ORDER BY IDUNIDAD");
    const QString rubros = QStringLiteral("SELECT IDRUBRO, DESCRIPCION FROM V_TA_RUBROS WHERE DESCRIPCION = 'BEBIDAS'");
    for (const QString& sql : {unidades, rubros}) {
        const QStringList enOficina = filas(sql);
        // Two empty lists would compare equal, so the office must have the rows first.
        ASSERT_FALSE(enOficina.isEmpty()) << sql.toStdString();
        QStringList enPunto;
        AdoRecordset rs;
        cn.Execute(sql, nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            enPunto << rs.Fields(0).Value().toString() + u'|' + rs.Fields(1).Value().toString();
        EXPECT_EQ(enPunto, enOficina) << sql.toStdString();
    }
    // One waiting row per table, five in all: the item, its equivalence, its price, and the unit
    // and rubro made by the same save.
    for (const char* t : {"V_TARMENO", "S_TA_EQUIV", "V_MA_PRECIOS", "V_TA_UNIDAD", "V_TA_RUBROS"})
        EXPECT_EQ(repltest::leeLocal(QStringLiteral("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0002' "
                                                    "AND TABLA = '%1'").arg(QLatin1String(t)))
                      .toInt(),
                  1)
            << t;
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001'").toInt(), 0);
}

// A point of sale that does not answer: the save is queued for it and told
// once, in the window's status line, not in a box per replicated row.
TEST_P(AltaGrabacion, APointOfSaleDownIsToldOnceInTheStatusLine)
{
    testsupport::BaseCopiada caido = pdv;
    caido.servidor = ConnString::postgresServerText(QStringLiteral("127.0.0.1"), 1);
    repltest::punto(QStringLiteral("0002"), caido);
    FrmArtAlta w;
    // The window is shown and the box gets the focus because this test saves with the F2 key
    // instead of calling the button's handler.
    w.show();
    llena(w, QStringLiteral("7790001000024"), QStringLiteral("GALLETITAS PRUEBA C2"));
    w.txtFields[kDescripcion]->setFocus();
    QTest::keyClick(w.txtFields[kDescripcion], Qt::Key_F2);
    ASSERT_FALSE(estado().mError);
    // A queued delivery must not stop the operator with a box. The text after the check is
    // evaluated only if it fails, so reading the first message is harmless when there is none.
    EXPECT_TRUE(testsupport::op().prompts().empty()) << testsupport::op().messages()[0].toStdString();
    EXPECT_EQ(w.LblProceso->text(), QStringLiteral("Se ha grabado correctamente el articulo 78\n"
                                                   "Pendiente de envío a 1 punto de venta"));
    // Queued for the point that did not answer; the other one has it.
    EXPECT_GE(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0002'").toInt(), 1);
    EXPECT_EQ(repltest::leeLocal("SELECT COUNT(*) FROM AUX_REPLICACION WHERE DESTINO = '0001'").toInt(), 0);
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '                       78'")
                  .toString(),
              "GALLETITAS PRUEBA C2");
}

TEST_P(AltaGrabacion, StoredBarcodeOrDescriptionUpdatesTheItem)
{
    FrmArtAlta w;
    // The barcode belongs to item 77, so the save has to change that row, new description
    // included, and not add one.
    llena(w, QStringLiteral("7790000000077"), QStringLiteral("Yerba cambiada"));
    w.txtFields[kPrecio]->setText(QStringLiteral("160"));
    w.CmdAlta_Click();
    ASSERT_FALSE(estado().mError);
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TARMENO"), QStringLiteral("1"));
    EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TARMENO"), QStringList{"Yerba cambiada"});
    // The engines may give the number with different decimals, so the first three characters are
    // compared. The price was 150 before the save.
    EXPECT_EQ(codigo("SELECT PRECIO1 FROM V_MA_PRECIOS WHERE IDARTICULO = '" + k77 + "'").left(3), "160");
    EXPECT_EQ(repltest::leeEn(pdv, "SELECT DESCRIPCION FROM V_TARMENO").toString(), "Yerba cambiada");

    // Without a barcode, a stored description asks: Yes updates it, No
    // creates another item.
    llena(w, QString(), QStringLiteral("Yerba cambiada"));
    // A cost other than the 100 that llena writes, so the update can be seen in the row.
    w.txtFields[kCosto]->setText(QStringLiteral("110"));
    // The answer has to be waiting before the click, because the question is asked and answered
    // inside the save.
    testsupport::op().pushAnswer(Msg::Yes);
    w.CmdAlta_Click();
    ASSERT_FALSE(estado().mError);
    EXPECT_EQ(testsupport::op().messages(),
              std::vector<QString>{QStringLiteral("Ya existe el artículo 77 Yerba cambiada. ¿Desea actualizarlo?")});
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TARMENO"), QStringLiteral("1"));
    EXPECT_EQ(codigo("SELECT COSTO FROM V_TARMENO").left(3), "110");
    // Drops the first question and its answer, so that the No below is the one the next save
    // takes.
    testsupport::op().clear();
    testsupport::op().pushAnswer(Msg::No);
    w.CmdAlta_Click();
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TARMENO"), QStringLiteral("2"));
}

// The stored item shown, then deleted at another station (a connection of
// its own): the save tells so and neither updates nor creates an item.
TEST_P(AltaGrabacion, AStoredItemDeletedAtAnotherStationIsNotCreatedAgain)
{
    FrmArtAlta w;
    w.txtFields[kCodigo]->setText(QStringLiteral("7790000000077"));
    // Validating the barcode loads the stored item and puts the window in modification mode, which
    // the deletion below then contradicts.
    w.CampoValida(kCodigo);
    ASSERT_TRUE(estado().mModificacion);
    {
        const DB_Dll& db = ModGlobal::gDB();
        AdoConnection otra;
        // Opened with the same settings as the office's own connection, so it reaches the same
        // database as a separate station would.
        otra.Open("PROVIDER=SQLOLEDB;Server=" + db.gServidor + ";Database =" + db.gDBName + ";UId=" + db.gUsuario
                  + ";Pwd=" + db.gUserPassWord + ";");
        otra.Execute("DELETE FROM V_MA_PRECIOS WHERE IDARTICULO = '" + k77 + "'");
        otra.Execute("DELETE FROM V_TARMENO WHERE IDARTICULO = '" + k77 + "'");
        otra.Close();
    }
    w.txtFields[kPrecio]->setText(QStringLiteral("160"));
    testsupport::op().clear();
    w.CmdAlta_Click();
    EXPECT_TRUE(estado().mError);
    EXPECT_EQ(testsupport::op().messages(),
              std::vector<QString>{"El articulo 77 ya no existe: fue borrado en otra estacion. No se grabaron sus "
                                   "cambios."});
    // An update that finds no row must not turn into an insert, in the item's table or in the
    // price table.
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TARMENO"), QStringLiteral("0"));
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_MA_PRECIOS"), QStringLiteral("0"));
}

TEST_P(AltaGrabacion, PastedPictureIsStoredAndNoSaveDeletesStoredOnes)
{
    // The stored item's picture stays when it is saved without one.
    QImage guardada(8, 8, QImage::Format_RGB32);
    guardada.fill(Qt::blue);
    // The file is in the folder but the item's row does not mention it, so the save sees an item
    // without a picture.
    ASSERT_TRUE(guardada.save(imagenes + QStringLiteral("/77.jpg")));
    FrmArtAlta w;
    llena(w, QStringLiteral("7790000000077"), QStringLiteral("Yerba"));
    w.CmdAlta_Click();
    ASSERT_FALSE(estado().mError);
    EXPECT_TRUE(QFile::exists(imagenes + QStringLiteral("/77.jpg")));

    // A pasted picture (no file behind it) is stored under the new code.
    llena(w, QStringLiteral("7790001000017"), QStringLiteral("Pegada"));
    QImage pegada(30, 20, QImage::Format_RGB32);
    pegada.fill(Qt::green);
    // A path left from another picture. Pasting has to clear it, or the save could take it for the
    // source of the new one.
    w.txtFields[kRutaImagen]->setText(QStringLiteral("otra.jpg"));
    QApplication::clipboard()->setImage(pegada);
    w.CmdPegar->click();
    EXPECT_FALSE(w.imglogo->pixmap().isNull());
    EXPECT_EQ(w.txtFields[kRutaImagen]->text(), QString());
    w.CmdAlta_Click();
    ASSERT_FALSE(estado().mError);
    EXPECT_TRUE(QFile::exists(imagenes + QStringLiteral("/78.jpg")));
    QFile jpg(imagenes + QStringLiteral("/78.jpg"));
    ASSERT_TRUE(jpg.open(QIODevice::ReadOnly));
    // The file's first bytes are read because its extension alone would not show that it was
    // converted.
    EXPECT_TRUE(jpg.read(2) == QByteArray("\xFF\xD8")) << "the stored picture is a JPEG";
    EXPECT_EQ(codigo("SELECT RutaImagen FROM V_TARMENO WHERE IDARTICULO = '                       78'"),
              imagenes + QStringLiteral("/78.jpg"));
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_P(AltaGrabacion, WeighableAndAutomaticBarcodes)
{
    ejecuta("DELETE FROM V_TARMENO");
    // With 122 as the only code, the next item is 123, and its weighable barcode at five digits is
    // 00123.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('                      122', 'Queso')");
    FrmArtAlta w;
    llena(w, QString(), QStringLiteral("Jamon"));
    estado().mDigitosCodigoPesable = 5;
    w.ChkFields[1]->setChecked(true);
    w.CmdAlta_Click();
    ASSERT_FALSE(estado().mError);
    EXPECT_EQ(codigo("SELECT CODIGOBARRA FROM V_TARMENO WHERE IDARTICULO = '                      123'"), "00123");

    // The automatic barcode fills an empty one only.
    cfgtest::fila(QStringLiteral("CodigoBarraAutomatico"), QStringLiteral("SI"));
    // The setting was just added to the table, and without this the save would still work with the
    // cached ones.
    ModGlobal::InicializaCacheCfg();
    // Left on, the box would give the item a weighable barcode, and the automatic one could not be
    // told apart.
    w.ChkFields[1]->setChecked(false);
    llena(w, QString(), QStringLiteral("Salame"));
    w.CmdAlta_Click();
    // The automatic barcode is the row's ID column and not the item code, so it is known once the
    // row has been inserted.
    const QString id = codigo("SELECT ID FROM V_TARMENO WHERE DESCRIPCION = 'Salame'");
    EXPECT_EQ(codigo("SELECT CODIGOBARRA FROM V_TARMENO WHERE DESCRIPCION = 'Salame'"), id);
    llena(w, QStringLiteral("7790000000099"), QStringLiteral("Mortadela"));
    w.CmdAlta_Click();
    EXPECT_EQ(codigo("SELECT CODIGOBARRA FROM V_TARMENO WHERE DESCRIPCION = 'Mortadela'"), "7790000000099");
}

TEST_P(AltaGrabacion, CodeTakenMeanwhileAndNoList)
{
    // The row is replaced by an empty setting, which means no price list: the new item gets no
    // price row.
    ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'Pelk_ListaPR'");
    cfgtest::fila(QStringLiteral("Pelk_ListaPR"), QString());
    ModGlobal::InicializaCacheCfg();
    int veces = 0;
    // Runs after a code is chosen and before it is used. On the first call it stores another item
    // under that code, 78, as another till would; the save then has to choose again and finds 79
    // free, which makes two calls.
    trasElegirCodigo() = [&veces](const QString& c) {
        if (veces++ == 0)
            ModGlobal::gDB().gCnn().Execute("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ("
                                            + DB_Dll::Comillas(c) + ", 'otra caja')");
    };
    FrmArtAlta w;
    llena(w, QStringLiteral("7790001000017"), QStringLiteral("Nueva"));
    w.CmdAlta_Click();
    ASSERT_FALSE(estado().mError);
    EXPECT_EQ(veces, 2);
    EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '                       78'"),
              QStringList{"otra caja"});
    EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TARMENO WHERE IDARTICULO = '                       79'"),
              QStringList{"Nueva"});
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_MA_PRECIOS"), "1");   // only the stored item's
    // The retry is silent: the operator is not told that the first code was lost.
    EXPECT_TRUE(testsupport::op().messages().empty());
}

TEST_P(AltaGrabacion, FailingSaveLeavesNothingAndKeepsTheWindow)
{
    // The price table gone: the price row fails, last in the list.
    ejecuta(GetParam() == Engine::SQLite ? QStringLiteral("DROP TABLE V_MA_PRECIOS")
                                         : QStringLiteral("ALTER TABLE V_MA_PRECIOS RENAME TO V_MA_PRECIOS_FUERA"));
    FrmArtAlta w;
    llena(w, QStringLiteral("7790001000017"), QStringLiteral("Nueva"));
    // The answer to the one error box the failing save shows.
    testsupport::op().pushAnswer(Msg::Ok);
    w.CmdAlta_Click();
    EXPECT_TRUE(estado().mError);
    EXPECT_FALSE(estado().pAceptar);
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("Nueva"));
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TARMENO"), "1");
    // BEBIDAS would have been created before the price row failed, so its absence shows that the
    // look-up rows are undone together with the item.
    EXPECT_EQ(filas("SELECT DESCRIPCION FROM V_TA_RUBROS"), QStringList{"ALMACEN"});
    EXPECT_EQ(testsupport::op().messages().size(), 1u);
}

TEST_P(AltaGrabacion, WindowsOwnNumericCodeSearch)
{
    // The stored codes, the code the search returns and the text it leaves in the code box, which
    // are not the same in every case.
    struct Caso {
        QStringList codigos;
        const char* resultado;
        const char* caja;
    } casos[] = {
        {{"1", "2", "3", "10"}, "4", "4"},
        {{"2", "3", "5"}, "4", "4"},
        {{"2", "3", "4"}, "5", ""},
        {{"A1"}, "", ""},
    };
    FrmArtAlta w;
    for (const Caso& c : casos) {
        ejecuta("DELETE FROM V_TARMENO");
        // Numeric codes are stored right-aligned to 25 characters, as the save writes them; the
        // one with a letter goes in as it is.
        for (const QString& k : c.codigos)
            ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ("
                    + DB_Dll::Comillas(k.startsWith(u'A') ? k : k.rightJustified(25)) + ", 'x')");
        // Emptied for each case, since the box is also a result and would otherwise show the
        // previous one.
        w.txtFields[kIdArticulo]->clear();
        // The first gap after the lowest code wins: 1, 2, 3, 10 gives 4. Without a gap, 2, 3, 4
        // returns 5 and the box stays empty. With no numeric code at all, both are empty.
        EXPECT_EQ(w.ProximoCodigoNumerico(), QString::fromLatin1(c.resultado)) << c.codigos.join(u' ').toStdString();
        EXPECT_EQ(w.txtFields[kIdArticulo]->text(), QString::fromLatin1(c.caja));
    }
    // A proposal that is another item's barcode: the greatest code plus 1.
    ejecuta("DELETE FROM V_TARMENO");
    // The first gap after 2 is 3, but that is this item's barcode, so the search returns 40 + 1 =
    // 41. The box still shows the 3.
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, CODIGOBARRA) VALUES ('                        2', 'x', "
            "'                        3')");
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('                       40', 'x')");
    w.txtFields[kIdArticulo]->clear();
    EXPECT_EQ(w.ProximoCodigoNumerico(), QStringLiteral("41"));
    EXPECT_EQ(w.txtFields[kIdArticulo]->text(), QStringLiteral("3"));
}

TEST_P(AltaGrabacion, ClassificationCodeFromADescription)
{
    ejecuta("DELETE FROM V_TA_RUBROS");
    // Cleaned, stored and returned; the same description again writes nothing.
    QString d = QStringLiteral("D'ANGELO, SA");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), d), QStringLiteral("1000"));
    // The description is cleaned in the caller's own variable, so the caller goes on with the text
    // that was stored.
    EXPECT_EQ(d, QStringLiteral("DANGELO SA"));
    QString b = QStringLiteral("BEBIDAS");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), b), QStringLiteral("1001"));
    QString d2 = QStringLiteral("D'ANGELO, SA");
    // The raw text is cleaned before it is looked up, so it finds the row stored as DANGELO SA and
    // returns its code.
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), d2), QStringLiteral("1000"));
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TA_RUBROS"), "2");
    // Moves the greatest code to the end of its series, so the next one has to open the series of
    // 2.
    ejecuta("UPDATE V_TA_RUBROS SET IdRubro = '1999' WHERE IdRubro = '1001'");
    QString c = QStringLiteral("CARNES");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), c), QStringLiteral("2000"));
    EXPECT_EQ(filas("SELECT Descripcion FROM V_TA_RUBROS WHERE IdRubro = '2000'"), QStringList{"CARNES"});

    // Right-aligned codes continue their own series; a stored code comes
    // back with its blanks.
    ejecuta("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('  11', 'LA HOJA')");
    ejecuta("INSERT INTO V_TA_TIPOARTICULO (IDTIPO, DESCRIPCION) VALUES ('  12', 'EL SOL')");
    QString sol = QStringLiteral("EL SOL");
    // The blanks matter because the caller uses the returned code as the key, and the stored key
    // has them.
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_TipoArticulo"), sol), QStringLiteral("  12"));
    QString nueva = QStringLiteral("LA NUEVA");
    EXPECT_EQ(ElCodigo(QStringLiteral("V_TA_TipoArticulo"), nueva), QStringLiteral("  13"));
    EXPECT_EQ(codigo("SELECT DESCRIPCION FROM V_TA_TIPOARTICULO WHERE IDTIPO = '  13'"), "LA NUEVA");

    // Only the three classification tables.
    QString f = QStringLiteral("FAMILIA");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_familias"), f), QString());

    // Every series full (codes compare without regard to case, so the small
    // letters are full with the capitals): told, nothing inserted, and the
    // save that needs the code refuses.
    ejecuta("DELETE FROM V_TA_RUBROS");
    // Stores 1999 to 9999 and A999 to Z999, 35 rows that leave no room in any series.
    for (const char* series : {"123456789", "ABCDEFGHIJKLMNOPQRSTUVWXYZ"})
        for (const char* p = series; *p; ++p)
            ejecuta(QStringLiteral("INSERT INTO V_TA_RUBROS (IdRubro, Descripcion) VALUES ('") + QChar::fromLatin1(*p)
                    + QStringLiteral("999', 'R") + QChar::fromLatin1(*p) + QStringLiteral("')"));
    // Counted before the failing calls, to show afterwards that none of them added a rubro.
    const QString antes = codigo("SELECT COUNT(*) FROM V_TA_RUBROS");
    QString r = QStringLiteral("LACTEOS");
    EXPECT_EQ(ElCodigo(QStringLiteral("v_ta_rubros"), r), QString());
    ASSERT_EQ(testsupport::op().messages().size(), 1u);
    EXPECT_TRUE(testsupport::op().messages()[0].startsWith(QStringLiteral("No quedan códigos libres")));
    FrmArtAlta w;
    llena(w, QStringLiteral("7790001000017"), QStringLiteral("Nueva"));
    // Replaces the rubro that llena wrote with the one that can get no code, so the save has to
    // stop before it creates the item.
    w.TxtDesc[0]->setText(QStringLiteral("LACTEOS"));
    w.CmdAlta_Click();
    EXPECT_FALSE(estado().pAceptar);
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TARMENO"), "1");
    EXPECT_EQ(codigo("SELECT COUNT(*) FROM V_TA_RUBROS"), antes);
    EXPECT_EQ(w.txtFields[kDescripcion]->text(), QStringLiteral("Nueva"));
}

// Runs every test of the fixture once per engine, with the engine's name in the test's name.
INSTANTIATE_TEST_SUITE_P(Motores, AltaGrabacion, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         cfgtest::nombreMotor);

}  // namespace
