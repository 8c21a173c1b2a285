// The save of the item window as a clerk runs it: an item opened and saved
// without a change keeps its row; a new item typed by code gets the default
// unit, its date of creation and its user; typed codes are stored in the
// form their look-ups and joins read.
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "../data/engine_util.h"
#include "../replication/replica_util.h"
#include "data/ado.h"
#include "data/demodata.h"
#include "data/esquema.h"
#include "data/modglobal_db.h"
#include "itemwindow/frmtarmenosuper.h"
#include "platform/flexgrid.h"
#include "testsupport.h"
#include "ventana_util.h"

namespace {

using namespace ventanatest;

// Every column of the item's row, as name=value (null shown as <NULL>):
// the user who saves is the demo's, the replication mark stays 0, and the
// date of the last cost moves only with the cost.
QStringList Fila(const QString& codigo)
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT * FROM V_TARMENO WHERE IDARTICULO = " + DB_Dll::Comillas(codigo), rs);
    QStringList r;
    if (!rs.isOpen() || rs.EOF_())
        return r;
    for (int i = 0; i < rs.fieldCount(); ++i) {
        const QString n = rs.Fields(i).Name;
        const QVariant v = rs.Fields(i).Value();
        r << n + "=" + (v.isNull() ? QString("<NULL>") : "'" + v.toString() + "'");
    }
    return r;
}

// Every row of the item in the tables the save writes beside the item
// row (its price rows in every list, price drafts, unit equivalences with
// the identity row of its unit, categories, supplies and tasks with their
// line keys), and the list headers, as table: row.
QStringList Satelites(const QString& codigo)
{
    static const char* const tablas[] = {"V_MA_PRECIOS",   "V_MA_PRECIOS_BORRADOR", "S_TA_EQUIV",
                                         "V_MA_ARTCATREL", "V_MA_INSUMOS",          "V_MA_INSUMOSTAREAS"};
    QStringList r;
    auto lee = [&](const QString& tabla, const QString& sql) {
        AdoRecordset rs;
        ModGlobal::gDB().AbrirRecordset(sql, rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
            QStringList fila;
            for (int i = 0; i < rs.fieldCount(); ++i) {
                const QVariant v = rs.Fields(i).Value();
                fila << rs.Fields(i).Name + "=" + (v.isNull() ? QString("<NULL>") : "'" + v.toString() + "'");
            }
            r << tabla + ": " + fila.join(", ");
        }
    };
    for (const char* t : tablas)
        lee(t, QString("SELECT * FROM %1 WHERE IDARTICULO = %2").arg(t, DB_Dll::Comillas(codigo)));
    lee("V_MA_PRECIOSCAB", "SELECT * FROM V_MA_PRECIOSCAB");
    r.sort();
    return r;
}

QStringList Codigos()
{
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset("SELECT IDARTICULO FROM V_TARMENO ORDER BY IDARTICULO", rs);
    QStringList r;
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        r << rs.Fields(0).Value().toString();
    return r;
}

// The code typed in the code box, Enter, then F2, as the clerk does.
void AbreYGraba(FrmTarmenoSuper& w, const QString& codigo)
{
    w.txtFields[0]->setFocus();
    w.txtFields[0]->clear();
    QTest::keyClicks(w.txtFields[0], codigo.trimmed());
    QTest::keyClick(w.txtFields[0], Qt::Key_Return);
    QWidget* foco = QApplication::focusWidget() ? QApplication::focusWidget() : &w;
    QTest::keyClick(foco, Qt::Key_F2);
}

// Opens and saves each item without a change; its row must stay as it was.
void CompruebaSinCambios(FrmTarmenoSuper& w, const QStringList& codigos)
{
    for (const QString& codigo : codigos) {
        const QStringList antes = Fila(codigo);
        const QStringList satelitesAntes = Satelites(codigo);
        ASSERT_FALSE(antes.isEmpty()) << codigo.toStdString();
        AbreYGraba(w, codigo);
        EXPECT_FALSE(w.mError) << codigo.toStdString();
        EXPECT_TRUE(w.txtFields[0]->isEnabled()) << "not saved: " << codigo.toStdString();
        const QStringList despues = Fila(codigo);
        for (int i = 0; i < antes.size() && i < despues.size(); ++i)
            EXPECT_EQ(despues[i], antes[i]) << "item " << codigo.trimmed().toStdString();
        const QStringList satelitesDespues = Satelites(codigo);
        for (const QString& f : satelitesAntes)
            if (!satelitesDespues.contains(f))
                ADD_FAILURE() << "item " << codigo.trimmed().toStdString() << " lost or changed " << f.toStdString();
        for (const QString& f : satelitesDespues)
            if (!satelitesAntes.contains(f))
                ADD_FAILURE() << "item " << codigo.trimmed().toStdString() << " gained " << f.toStdString();
        for (const auto& p : testsupport::op().prompts())
            ADD_FAILURE() << codigo.toStdString() << ": " << p.text.toStdString();
        testsupport::op().clear();
    }
}

const QString kBase = QStringLiteral("GRABACION32");

TEST(Grabacion, EveryDemoItemSavedUnchangedKeepsItsRow)
{
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 300, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    const QStringList codigos = Codigos();
    ASSERT_GT(codigos.size(), 300);
    CompruebaSinCambios(*w, codigos);
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

// The group's lists shown one by one: saved unchanged, every price row
// stays; a price typed in one of them reaches that list alone.
TEST(Grabacion, AGroupsListsShownOneByOneKeepTheirRowsUntilTyped)
{
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    const QString uno = Codigos().value(0);
    ASSERT_EQ(uno.trimmed(), "1");
    const QStringList antes = Satelites(uno);
    auto abreYDesagrupa = [&] {
        w->txtFields[0]->setFocus();
        w->txtFields[0]->clear();
        QTest::keyClicks(w->txtFields[0], "1");
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mModificacion);
        w->MSFlexGrid6->setRow(2);
        w->MSFlexGrid6->setCol(0);
        ASSERT_EQ(w->MSFlexGrid6->TextMatrix(2, 0), "SUCURSALES");
        w->cmdDesagrupar->click();
        ASSERT_EQ(w->MSFlexGrid6->Cols(), 12);
    };
    abreYDesagrupa();
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    EXPECT_EQ(Satelites(uno).join('\n').toStdString(), antes.join('\n').toStdString());

    abreYDesagrupa();
    int norte = -1;
    for (int f = 1; f < w->MSFlexGrid6->Rows(); ++f)
        if (w->MSFlexGrid6->TextMatrix(f, 0) == "SUCURSAL NORTE")
            norte = f;
    ASSERT_GT(norte, 0);
    w->MSFlexGrid6->setTextMatrix(norte, 1, "45");
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    const QString precios = "SELECT IDLISTA, MKTEORICO, UTILIDAD, PRECIO4 FROM V_MA_PRECIOS WHERE TIPOLISTA = 'V' AND "
                            "IDARTICULO = " + DB_Dll::Comillas(uno) + " ORDER BY IDLISTA";
    QStringList filas;
    AdoRecordset rs;
    ModGlobal::gDB().AbrirRecordset(precios, rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
        filas << QStringList{rs.Fields(0).Value().toString().trimmed(), rs.Fields(1).Value().toString(),
                             rs.Fields(2).Value().toString(), rs.Fields(3).Value().toString()}
                     .join('|');
    EXPECT_EQ(filas.join(' ').toStdString(), "1||40|169.3375 4|60|60|174.8 5|45|50|198.29");
    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

TEST(Grabacion, NewItemGetsItsDefaultsAndTypedCodesJoinTheirTables)
{
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);

    // A new item: the default unit, the date and the user reach its row.
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "NUEVO-32");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    EXPECT_EQ(w->Txt("IdUnidad")->text(), "1");
    w->Txt("descripcion")->setText("ARTICULO NUEVO");
    w->Txt("IdFamilia")->setText("3");
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    EXPECT_EQ(valor("SELECT IDUNIDAD FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-32'").toString(), "   1");
    EXPECT_FALSE(valor("SELECT FhAlta FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-32'").isNull());
    EXPECT_EQ(valor("SELECT Usuario FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-32'").toString(), "ADMIN");
    EXPECT_EQ(valor("SELECT DescFamilia FROM STK_TARMENO WHERE IDARTICULO = 'NUEVO-32'").toString(), "LIMPIEZA");

    // A stored item with a family, a unit and a supplier typed anew: each
    // is stored in its table's form and still joins.
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "1");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mModificacion);
    w->Txt("IdFamilia")->setText("2");
    w->Txt("IdUnidad")->setText("2");
    w->Txt("precio2")->setText("140,1234");
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    const QString uno = "WHERE LTRIM(IDARTICULO) = '1'";
    EXPECT_EQ(valor("SELECT IdFamilia FROM V_TARMENO " + uno).toString(), "2");
    EXPECT_EQ(valor("SELECT DescFamilia FROM STK_TARMENO " + uno).toString(), "BEBIDAS");
    EXPECT_EQ(valor("SELECT IDUNIDAD FROM V_TARMENO " + uno).toString(), "   2");
    EXPECT_EQ(valor("SELECT CAST(PRECIO2 * 10000 AS int) FROM V_TARMENO " + uno).toInt(), 1401234);

    cierraPrograma(*w);
    limpiaArranque(w, kBase);
}

// A point of sale replays the save's script: the new item's dates (its
// creation and its last cost) are the office's instant, written as the
// office stored them, not the moment the point received the script.
TEST(Grabacion, APointOfSaleHoldsTheOfficesDatesOfANewItem)
{
    QString error;
    ASSERT_TRUE(creaBaseArranque(kBase, 20, &error)) << error.toStdString();
    const testsupport::BaseCopiada oficina{"sqlite", kBase}, punto{"sqlite", kBase + "_P"};
    QFile::remove(ConnString::sqliteFileFor(punto.nombre));
    ASSERT_TRUE(QFile::copy(ConnString::sqliteFileFor(kBase), ConnString::sqliteFileFor(punto.nombre)));
    ASSERT_TRUE(repltest::ejecutaEn(oficina, "INSERT INTO V_TA_TPV (CODIGO, Descripcion, Server, Dbname, INTERNET, "
                                             "BAJA, PEND_ARTICULOS, PEND_PRECIOS) VALUES ('0001', 'SUCURSAL 1', "
                                             "'sqlite', " + DB_Dll::Comillas(punto.nombre) + ", 0, 0, 0, 0)"));
    FrmTarmenoSuper* w = arrancaPrograma(kBase);
    ASSERT_TRUE(w);
    w->ChkLimpiar->setChecked(false);
    w->txtFields[0]->setFocus();
    QTest::keyClicks(w->txtFields[0], "NUEVO-33");
    QTest::keyClick(w->txtFields[0], Qt::Key_Return);
    ASSERT_TRUE(w->mAlta);
    w->Txt("descripcion")->setText("ARTICULO CON FECHAS");
    w->Txt("Costo")->setText("125,5");
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    const QString fechas = "SELECT FHALTA, FHULTIMOCOSTO FROM V_TARMENO WHERE IDARTICULO = 'NUEVO-33'";
    ASSERT_FALSE(repltest::leeEn(oficina, fechas).isNull());
    ASSERT_FALSE(repltest::leeEn(punto, fechas).isNull());
    EXPECT_EQ(repltest::diferencia(repltest::filasCompuestos(punto), repltest::filasCompuestos(oficina)), "");
    EXPECT_EQ(repltest::leeEn(oficina, "SELECT COUNT(*) FROM AUX_REPLICACION").toInt(), 0);
    cierraPrograma(*w);
    ModGruposEmp::CierraDestino();
    QFile::remove(ConnString::sqliteFileFor(punto.nombre));
    limpiaArranque(w, kBase);
}

// The same invariant on the server engine, over a sample of the demo: the
// plain items, the cost chain and the two composites.
TEST(Grabacion, SampleSavedUnchangedKeepsItsRowOnPostgreSQL)
{
    PG_SERVER_OR_SKIP(pg);
    dbtest::BaseNueva b;
    dbtest::crearBase(Engine::PostgreSQL, "grabacion32", b);
    RETURN_IF_SKIPPED_OR_FAILED();
    dbtest::abrir(ModGlobal::gDB(), b);
    QString error;
    ASSERT_TRUE(Esquema::instalar(ModGlobal::gDB().gCnn(), &error)) << error.toStdString();
    DemoData::Opciones o;
    o.articulos = 20;
    ASSERT_TRUE(DemoData::cargar(ModGlobal::gDB().gCnn(), o, &error)) << error.toStdString();
    preparaSesion(QStringLiteral("PC32|PRUEBA"));
    {
        FrmTarmenoSuper w;
        w.show();
        w.ChkLimpiar->setChecked(false);
        w.Inicializa();
        QStringList muestra;
        for (const QString& c : Codigos())
            if (c.trimmed() == "1" || c.trimmed() == "12" || c.trimmed() == "20" || !c.trimmed().front().isDigit())
                muestra << c;
        ASSERT_EQ(muestra.size(), 15);   // with the freight example and the T-shirts' variants
        CompruebaSinCambios(w, muestra);

        // The sale-price grid's titles read as the statement spells them,
        // as on SQLite, though the server folds its names to lower case.
        tecleaCodigo(w, QStringLiteral("1"));
        ASSERT_TRUE(w.mModificacion);
        QStringList titulos;
        for (int c = 0; c < 4; ++c)
            titulos << w.MSFlexGrid6->TextMatrix(0, c);
        EXPECT_EQ(titulos.join(u'|').toStdString(),
                  ("LISTA O GRUPO|MKTEORICO|MK REAL|" + w.mNombreClaseVenta.trimmed()).toStdString());
        // The site's own field is titled as the demo declares it.
        ASSERT_GE(w.MSFlexGrid5->Rows(), 2);
        EXPECT_EQ(w.MSFlexGrid5->TextMatrix(1, 0), "Temporada");
    }
    terminaSesion();
    cierraBase();
}

}  // namespace
