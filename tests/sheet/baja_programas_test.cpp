// Deleting items through each program that deletes them (the item window,
// the item card, the sheet), each started as its program starts, on each
// engine: an item named only by its own rows goes with all of them and its
// warehouse position becomes free; an item that any document or other item
// names, and a variants parent whose children stay, is suspended and the
// clerk is told why; afterwards no row of the database names an item that
// does not exist, and the pictures folder holds no picture of a deleted
// item (a later item given its code would show it as its own).
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QLineEdit>
#include <QSet>
#include <QTemporaryDir>

#include "itemcard/fichaarticulos.h"
#include "itemcard/frmtarmeno.h"
#include "itemwindow/frmtarmenosuper.h"
#include "itemwindow/ventanaarticulos.h"
#include "media/imagenesarticulo.h"
#include "platform/rutaimagen.h"
#include "planilla_util.h"
#include "session/articulos.h"
#include "variants/tablasarticulo.h"

namespace {

using namespace planillatest;

enum class Programa { Ventana, Ficha, Planilla };

QString q(const QString& c) { return DB_Dll::Comillas(codigo(c)); }

// What a row of each table needs besides the item's code; %1 a number of
// the row's own.  Keyed by table, or by "table.column" where the table
// names items in more than one column.
const QHash<QString, std::pair<QString, QString>>& restoDeLaFila()
{
    static const QHash<QString, std::pair<QString, QString>> r = {
        {"V_MA_PRECIOS", {", IDLISTA, TIPOLISTA, PRECIO4", ", '   1', 'V', 10"}},
        {"V_MA_PRECIOS_BORRADOR", {", IDLISTA, TIPOLISTA", ", '   1', 'V'"}},
        {"S_TA_EQUIV", {", IDUNIDAD, IDUNIDAD_EQUIV, COEFICIENTE", ", '   1', '   2', 12"}},
        {"V_MA_ARTCATREL", {", IDCATEGORIA", ", '   1'"}},
        {"V_TA_DEPOSITO_MM", {", IDDEPOSITO", ", '   1'"}},
        {"V_MA_INSUMOS.IDARTICULO", {", IDARTICULOINSUMO, CANTIDAD", ", 'COMBO-ASADO', 1"}},
        {"V_MA_INSUMOS.IDARTICULOINSUMO", {", IDARTICULO, CANTIDAD", ", 'COMBO-ASADO', 1"}},
        {"V_MA_INSUMOSTAREAS", {", IdTarea", ", '   1'"}},
        {"V_MA_INSUMOSTAREAS_ANT", {", IdTarea", ", '   1'"}},
        {"B_ARTICULOS_EQUIVALENCIAS.IDARTICULO1", {", IDARTICULO2", ", 'COMBO-ASADO'"}},
        {"B_ARTICULOS_EQUIVALENCIAS.IDARTICULO2", {", IDARTICULO1", ", 'COMBO-ASADO'"}},
        {"V_MV_COMPULSA", {", idcompulsa", ", %1"}},
        {"V_MV_INSERT", {", IdInsert", ", %1"}},
        {"CATALOGOS_DETALLE", {", IDCATALOGO", ", 1"}},
        {"AUX_AUMENTO_PRECIOS", {", CLAVE, TABLA, IDFILA", ", %1, 'V_TARMENO', %1"}},
        {"AUX_BORRADOR_PRECIOS", {", USUARIO", ", 'ADMIN'"}},
        {"MA_POSICIONES", {", IDPOSICION, IdDeposito", ", 'BAJA-%1', '   1'"}},
        {"V_MV_STOCK", {", TC, IDCOMPROBANTE, IDCOMPLEMENTO, SECUENCIA, CANTIDAD, CANTIDADUD",
                        ", 'RM', 'BAJA', 0, %1, 1, 1"}},
        {"V_MV_PRECIOSHIS", {", FECHAHORA, PRECIO1", ", '2024-03-01T00:00:00', 5"}},
        {"STK_RESERVAS", {", IdDeposito, Cantidad", ", '   1', 1"}},
        {"AUX_MV_CPTE", {", Usuario", ", 'ADMIN'"}},
        {"V_MV_CPTEINSUMOS", {", TC, IdComprobante", ", 'NP', 'BAJA'"}},
        {"C_MV_CPTEINSUMOS", {", TC, IDCOMPROBANTE, CUENTA, SECUENCIA", ", 'FCC', 'BAJA', 'PR0001', %1"}},
    };
    return r;
}

// One row of the column's table naming `cod`.
void fila(const TablasArticulo::Columna& c, const QString& cod, int n)
{
    const QString tabla = QLatin1String(c.tabla), columna = QLatin1String(c.columna);
    const auto& resto = restoDeLaFila();
    auto it = resto.find((tabla + u'.' + columna).toUpper());
    if (it == resto.end())
        it = resto.find(tabla.toUpper());
    const QString columnas = it == resto.end() ? QString() : it->first;
    const QString valores = it == resto.end() ? QString() : it->second.arg(n);
    ejecuta("INSERT INTO " + tabla + " (" + columna + columnas + ") VALUES (" + q(cod) + valores + ")");
}

void articuloNuevo(const QString& cod)
{
    ejecuta("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION, IDRUBRO, IDTIPO, IdFamilia, IDUNIDAD, Moneda, COSTO, "
            "PRECIO1, TasaIVA, Suspendido, FhAlta, Usuario) VALUES (" + q(cod) + ", " + DB_Dll::Comillas("BAJA " + cod)
            + ", '   1', '   1', '1', '   1', '   1', 100, 100, 21, 0, '2024-01-02T09:00:00', 'ADMIN')");
}

// Rows that name an item the item table lacks, as "table.column: code";
// and children of variants whose parent is gone.  The history row the
// sheet writes for each item it deletes records the deletion and stays.
QStringList huerfanas()
{
    QStringList r;
    for (const TablasArticulo::Columna& c : TablasArticulo::columnas()) {
        const QString t = QLatin1String(c.tabla), col = QLatin1String(c.columna);
        AdoRecordset rs;
        ModGlobal::gDB().gCnn().Execute("SELECT x." + col + " FROM " + t + " x WHERE x." + col
                                            + " IS NOT NULL AND NOT EXISTS (SELECT * FROM V_TARMENO a WHERE "
                                              "RTRIM(a.IDARTICULO) = RTRIM(x." + col + "))"
                                            + (t == "V_MV_PRECIOSHIS"
                                                   ? QStringLiteral(" AND NOT x.OBSERVACIONES = 'BAJA DESDE LA PLANILLA'")
                                                   : QString()),
                                        nullptr, &rs);
        for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext())
            r << t + "." + col + ": " + rs.value(0).toString().trimmed();
    }
    QSet<QString> codigos;
    QStringList hijos;
    AdoRecordset rs;
    ModGlobal::gDB().gCnn().Execute("SELECT IDARTICULO FROM V_TARMENO", nullptr, &rs);
    for (; rs.isOpen() && !rs.EOF_(); rs.MoveNext()) {
        const QString c = rs.value(0).toString().trimmed().toUpper();
        codigos.insert(c);
        if (c.contains(u'|'))
            hijos << c;
    }
    for (const QString& h : std::as_const(hijos))
        if (!codigos.contains(h.section(u'|', 0, 0)))
            r << "V_TARMENO: " + h + " without its parent";
    return r;
}

QVariant suspendido(const QString& cod)
{
    return valor("SELECT CASE WHEN SUSPENDIDO <> 0 THEN 1 ELSE 0 END FROM V_TARMENO WHERE IDARTICULO = " + q(cod));
}

const QString kReferencia = TablasArticulo::MensajeSuspension(TablasArticulo::Motivo::Referencia);
const QString kVariantes = TablasArticulo::MensajeSuspension(TablasArticulo::Motivo::Variantes);

class BajaProgramas : public ::testing::TestWithParam<std::tuple<Engine, Programa>> {
protected:
    void SetUp() override
    {
        ModGlobal::liberarConexiones();
        if (!creaDemo(std::get<0>(GetParam()), "BAJAPROG", base_)) {
            RETURN_IF_SKIPPED_OR_FAILED();
            FAIL() << "no demo database";
        }
        ASSERT_TRUE(huerfanas().isEmpty()) << huerfanas().join('\n').toStdString();
        // LIBRE is named in every table that holds an item's own rows (and
        // holds a warehouse position); each REF-n in one table of a
        // document or another item.
        articuloNuevo("BAJA-LIBRE");
        int n = 1;
        for (const TablasArticulo::Columna& c : TablasArticulo::columnas()) {
            if (!c.referencia) {
                fila(c, "BAJA-LIBRE", n++);
                continue;
            }
            const QString ref = QStringLiteral("BAJA-REF-%1").arg(referencias_.size() + 1, 2, 10, QLatin1Char('0'));
            articuloNuevo(ref);
            fila(c, ref, n++);
            referencias_ << ref;
        }
        ASSERT_TRUE(huerfanas().isEmpty()) << huerfanas().join('\n').toStdString();
        ASSERT_EQ(valor("SELECT COUNT(*) FROM MA_POSICIONES WHERE IdArticulo = " + q("BAJA-LIBRE")).toInt(), 1);
        // The item deleted and one only suspended each have a picture with
        // its thumbnails.
        ASSERT_TRUE(imagenes_.isValid());
        ejecuta("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'RutaImagenes'");
        ejecuta("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO, VALOR, VALORAUX) VALUES ('RutaImagenes', 'DATOS', "
                + DB_Dll::Comillas(imagenes_.path() + u'/') + ", '')");
        QImage i(40, 30, QImage::Format_RGB32);
        i.fill(Qt::blue);
        const QString fuente = imagenes_.filePath("fuente.png");
        ASSERT_TRUE(i.save(fuente, "PNG"));
        for (const char* c : {"BAJA-LIBRE", "COSTO-EJEMPLO"}) {
            QString guardada;
            ASSERT_TRUE(ImagenesArticulo::GuardaImagenArticulo(imagenes_.path() + u'/', fuente, QLatin1String(c), 0,
                                                               guardada, true));
            ASSERT_EQ(imagenesDe(QLatin1String(c)), 6) << c;
        }
    }
    // The files of the item's picture and thumbnails in the pictures folder.
    int imagenesDe(const QString& cod) const
    {
        const QString n = RutaImagen::NormalizaNombreImagen(cod);
        int r = QFile::exists(imagenes_.filePath(n + ".jpg")) ? 1 : 0;
        for (int k = 0; k < int(ImagenesArticulo::kMiniaturas.size()); ++k)
            r += QFile::exists(imagenes_.filePath(QStringLiteral("thumbs%1/").arg(k) + n + ".bmp")) ? 1 : 0;
        return r;
    }
    void TearDown() override
    {
        delete ventana_.data();
        delete FichaArticulos::actual();
        termina(planilla_);
        ModGlobal::liberarConexiones();
    }

    // F10 on an item shown in the item window or the card, typed into its
    // code box with Enter: the texts the clerk was shown after the question.
    template <class W>
    QStringList borraEn(W& w, const QString& cod)
    {
        w.txtFields[0]->setFocus();
        w.txtFields[0]->selectAll();
        QTest::keyClicks(w.txtFields[0], cod);
        QTest::keyClick(w.txtFields[0], Qt::Key_Return);
        EXPECT_TRUE(w.mModificacion) << cod.toStdString();
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : &w, Qt::Key_F10);
        QStringList textos;
        for (const auto& p : testsupport::op().prompts())
            textos << p.text;
        EXPECT_FALSE(textos.isEmpty());
        if (!textos.isEmpty()) {
            EXPECT_EQ(textos.front(), "Confirma la baja de este registro?") << cod.toStdString();
            textos.removeFirst();
        }
        EXPECT_FALSE(w.mError) << cod.toStdString();
        return textos;
    }

    template <class W>
    void borraUnoAUno(W& w)
    {
        EXPECT_TRUE(borraEn(w, "BAJA-LIBRE").isEmpty());
        for (const QString& ref : std::as_const(referencias_))
            EXPECT_EQ(borraEn(w, ref), QStringList{kReferencia}) << ref.toStdString();
        EXPECT_EQ(borraEn(w, "FICHA-REMERA"), QStringList{kVariantes});
        // The demo's item with stock movements.
        EXPECT_EQ(borraEn(w, "COSTO-EJEMPLO"), QStringList{kReferencia});
    }

    dbtest::BaseNueva base_;
    QTemporaryDir imagenes_;
    QStringList referencias_;
    QPointer<FrmTarmenoSuper> ventana_;
    QPointer<Frm_PlanillaEdt> planilla_;
};

TEST_P(BajaProgramas, NoRowNamesADeletedItem)
{
    RETURN_IF_SKIPPED_OR_FAILED();
    const QString linea = lineaComando(base_);
    switch (std::get<1>(GetParam())) {
    case Programa::Ventana: {
        cierraBase();
        Ganchos::lineaComando() = [linea] { return linea; };
        VentanaArticulos::instala();
        Articulos::Main(linea);
        ventana_ = VentanaArticulos::actual();
        ASSERT_TRUE(ventana_);
        borraUnoAUno(*ventana_);
        break;
    }
    case Programa::Ficha: {
        cierraBase();
        Ganchos::lineaComando() = [linea] { return linea; };
        FichaArticulos::instala();
        Articulos::Main(linea);
        frmTarmeno* w = FichaArticulos::actual();
        ASSERT_TRUE(w);
        borraUnoAUno(*w);
        break;
    }
    case Programa::Planilla: {
        // Every item of the sheet, selected with a click on the first row
        // and Shift+Down to the last, deleted with F10.
        planilla_ = arranca(linea);
        ASSERT_TRUE(planilla_);
        QTest::mouseClick(planilla_->CmdCargar, Qt::LeftButton);
        FlexGrid& g = *planilla_->mGrilla;
        ASSERT_GT(g.Rows(), referencias_.size() + 2);
        const QRect r = g.visualRect(g.modelo().index(1, 2));
        QTest::mouseClick(g.viewport(), Qt::LeftButton, Qt::NoModifier, r.center());
        for (int i = 2; i < g.Rows(); ++i)
            QTest::keyClick(&g, Qt::Key_Down, Qt::ShiftModifier);
        ASSERT_EQ(g.Row(), 1);
        ASSERT_EQ(g.RowSel(), g.Rows() - 1);
        testsupport::op().clear();
        testsupport::op().pushAnswer(Msg::Yes);
        testsupport::op().pushAnswer(Msg::Yes);
        QTest::keyClick(&g, Qt::Key_F10);
        const auto& p = testsupport::op().prompts();
        ASSERT_EQ(p.size(), 3u);
        // One notice of every item only suspended, each with its reason.
        const QStringList lineas = p.back().text.split('\n');
        for (const QString& ref : std::as_const(referencias_))
            EXPECT_TRUE(lineas.contains(ref + ": " + kReferencia)) << ref.toStdString();
        EXPECT_TRUE(lineas.contains("FICHA-REMERA: " + kVariantes));
        EXPECT_TRUE(lineas.contains("COSTO-EJEMPLO: " + kReferencia));
        EXPECT_FALSE(p.back().text.contains("BAJA-LIBRE"));
        // What is left of the sheet: items only suspended, not shown.
        EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE SUSPENDIDO = 0").toInt(), 0);
        break;
    }
    }
    EXPECT_EQ(huerfanas(), QStringList());
    // LIBRE is gone with every row; its position is free again.
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO WHERE IDARTICULO = " + q("BAJA-LIBRE")).toInt(), 0);
    EXPECT_EQ(valor("SELECT COUNT(*) FROM MA_POSICIONES WHERE IDPOSICION LIKE 'BAJA-%' AND IdArticulo IS NULL").toInt(), 1);
    // The others stay, suspended, with what names them.
    for (const QString& ref : std::as_const(referencias_))
        EXPECT_EQ(suspendido(ref), 1) << ref.toStdString();
    for (const char* c : {"FICHA-REMERA", "COSTO-EJEMPLO"})
        EXPECT_EQ(suspendido(QLatin1String(c)), 1) << c;
    // The deleted item's picture went with it; the suspended one keeps its.
    EXPECT_EQ(imagenesDe("BAJA-LIBRE"), 0);
    EXPECT_EQ(imagenesDe("COSTO-EJEMPLO"), 6);
}

std::string nombre(const ::testing::TestParamInfo<std::tuple<Engine, Programa>>& i)
{
    const char* programas[] = {"ItemWindow", "Card", "Sheet"};
    return std::string(std::get<0>(i.param) == Engine::PostgreSQL ? "PostgreSQL" : "SQLite")
           + programas[int(std::get<1>(i.param))];
}

INSTANTIATE_TEST_SUITE_P(Programas, BajaProgramas,
                         ::testing::Combine(dbtest::kMotores,
                                            ::testing::Values(Programa::Ventana, Programa::Ficha, Programa::Planilla)),
                         nombre);

}  // namespace
