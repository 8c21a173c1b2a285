// The card's panels and launchers over articulos-ficha's start-up on a demo
// database, offscreen: the item's picture, the price history of the tab
// "Datos", the related documents (working list, commands and save), the
// free codes and the check digit, the web links and the programs started.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTreeWidget>

#include "itemcard/documentosrelacionados.h"
#include "itemcard_util.h"
#include "item/lanzadores.h"
#include "media/imagenesdemo.h"
#include "data/transaccion.h"
#include "platform/currency.h"
#include "platform/flexgrid.h"
#include "platform/utilidades.h"

inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

using namespace ventanatest;

class Paneles : public FichaArrancada {
protected:
    Paneles() : FichaArrancada(QStringLiteral("PANELES120")) {}

    ScriptedOperator& op() { return testsupport::op(); }
    // The operator types a code in the code field and presses Enter.
    void muestra(const QString& codigo)
    {
        w->txtFields[0]->setFocus();
        QTest::keyClicks(w->txtFields[0], codigo);
        QTest::keyClick(w->txtFields[0], Qt::Key_Return);
        ASSERT_TRUE(w->mModificacion) << codigo.toStdString();
    }
    static void pulsa(QToolBar* barra, int indice)
    {
        const QList<QAction*> acciones = barra->actions();
        ASSERT_LT(indice, acciones.size());
        QTest::mouseClick(barra->widgetForAction(acciones[indice]), Qt::LeftButton);
    }
    // A document added with "Agregar Documento".
    void agrega(const QString& ruta)
    {
        op().pushText(ruta);
        pulsa(w->TbarDoc, 0);
    }
    void elige(int fila)
    {
        QTreeWidgetItem* e = w->ListView1->topLevelItem(fila);
        ASSERT_TRUE(e);
        QTest::mouseClick(w->ListView1->viewport(), Qt::LeftButton, {},
                          w->ListView1->visualItemRect(e).center());
        ASSERT_EQ(w->ListView1->currentItem(), e);
    }
    QStringList listados() const
    {
        QStringList r;
        for (int i = 0; i < w->ListView1->topLevelItemCount(); ++i)
            r << w->ListView1->topLevelItem(i)->text(0) + "|" + w->ListView1->topLevelItem(i)->text(1);
        return r;
    }
    static QString archivo(const QString& nombre, const QByteArray& contenido = "x")
    {
        const QString r = testsupport::scratchDir("paneles120") + "/" + nombre;
        QFile f(r);
        f.open(QIODevice::WriteOnly);
        f.write(contenido);
        return r;
    }
    std::vector<QString> mensajes() const { return testsupport::op().messages(); }
    QStringList abiertos() const
    {
        QStringList r;
        for (const OperatorPrompt& p : testsupport::op().prompts())
            if (p.kind == OperatorPrompt::OpenExternal)
                r << p.text;
        return r;
    }
};

// Item 1 of the demo with its stored picture: the box at the right shows it
// fitted; "Borrar" empties the picture and the path box.
TEST_F(Paneles, TheItemsPictureShowsInTheBox)
{
    QString error;
    ASSERT_EQ(ImagenesDemo::Crea(ModGlobal::gDB().gCnn(), ModGlobal::Cfg(QStringLiteral("RutaImagenes")), {"1"}, &error), 1)
        << error.toStdString();
    muestra("1");
    EXPECT_TRUE(w->TieneImagen());
    EXPECT_FALSE(w->PicLogo->pixmap().isNull());
    EXPECT_TRUE(w->PicLogo->isVisible());
    EXPECT_TRUE(QFile::exists(w->imglogo->toolTip())) << w->imglogo->toolTip().toStdString();
    for (const char* nombre : {"cmdPegar", "CmdBuscar", "CmdAbrir", "cmdQuitar", "cmdDescargar", "CmdSubirWeb",
                               "CmdImagenes", "cmdCopiarImagen", "CmdGoogle"})
        ASSERT_TRUE(w->findChild<QPushButton*>(nombre)) << nombre;
    QTest::mouseClick(w->findChild<QPushButton*>("cmdQuitar"), Qt::LeftButton);
    EXPECT_FALSE(w->TieneImagen());
    EXPECT_TRUE(w->Txt("RutaImagen")->text().isEmpty());
}

// The history lists every row of the item newest first, each value as
// stored and trimmed (a null an empty cell, no variation), under the class
// names; a second fill gives the same grid.
TEST_F(Paneles, PriceHistoryNewestFirstAsStored)
{
    // five rows of the demo and five more, one of them all nulls but its date
    for (int i = 1; i <= 5; ++i)
        ejecuta(QStringLiteral("INSERT INTO V_MV_PRECIOSHIS (FECHAHORA, IDARTICULO, COSTO, PRECIO1, USUARIO) "
                               "VALUES ('2025-04-0%1T10:00:00', '%2', %3, %4, %5)")
                    .arg(i)
                    .arg(Utilidades::FormateaCodigo("COSTO-EJEMPLO", 25))
                    .arg(i == 5 ? "NULL" : QString::number(100 + i))
                    .arg(i == 5 ? "NULL" : QString::number(200 + i))
                    .arg(i == 5 ? "NULL" : "'  PEPE  '"));
    muestra("COSTO-EJEMPLO");
    FlexGrid* g = w->MSFlexGrid1;
    ASSERT_EQ(g->Cols(), 15);
    ASSERT_EQ(g->Rows(), 11);
    EXPECT_EQ(g->TextMatrix(0, 0), "Fecha/Hora");
    EXPECT_EQ(g->TextMatrix(0, 3), w->NOM_PCLASE[0]);
    EXPECT_EQ(g->TextMatrix(0, 14), "Lista");
    // newest first: the row of nulls (5 April), then 4 April down to 1 April
    EXPECT_FALSE(g->TextMatrix(1, 0).isEmpty());
    for (int c = 1; c < 15; ++c)
        EXPECT_EQ(g->TextMatrix(1, c), "") << c;
    for (int f = 2; f <= 5; ++f) {
        EXPECT_EQ(Utilidades::TextoACur(g->TextMatrix(f, 1)), Currency::fromDouble(106 - f)) << f;
        EXPECT_EQ(g->TextMatrix(f, 12), "PEPE") << f;
    }
    EXPECT_EQ(g->TextMatrix(10, 13), "PLANILLA DE PRECIOS");   // the demo's oldest
    for (int f = 1; f < g->Rows(); ++f)
        for (int c = 0; c < 15; ++c)
            EXPECT_FALSE(g->TextMatrix(f, c).contains("%)")) << f << "," << c;
    QStringList antes;
    for (int f = 0; f < g->Rows(); ++f)
        antes << g->TextMatrix(f, 0);
    w->CmdPreciosHis->click();
    ASSERT_EQ(g->Rows(), 11);
    for (int f = 0; f < g->Rows(); ++f)
        EXPECT_EQ(g->TextMatrix(f, 0), antes[f]);
}

// The working list over the item's stored rows: read rows first, then the
// added files; the same file twice is two documents and a removal or a
// comment acts on the first; a blank comment changes nothing; a path longer
// than the column is refused; the save writes the documents left, in order.
TEST_F(Paneles, WorkingListOfDocuments)
{
    const QString clave = Utilidades::FormateaCodigo("2", 25);
    ejecuta("INSERT INTO V_TARMENO_REL (IDARTICULO, RUTA_ARCHIVO, OBSERVACIONES) VALUES ('" + clave
            + "', '/docs/leido.pdf', 'del proveedor')");
    std::vector<DocumentoRelacionado> e;
    DocumentosRelacionados d(e);
    d.Limpia();
    EXPECT_TRUE(d.SinDocumentos());
    d.Lee(ModGlobal::gDB(), " 2");
    EXPECT_EQ(d.CotaSuperior(), 1);
    EXPECT_EQ(d.Agrega("/docs/A.txt"), DocumentosRelacionados::Alta::Agregado);
    EXPECT_EQ(d.Agrega("/docs/A.txt"), DocumentosRelacionados::Alta::Agregado);
    EXPECT_EQ(d.Agrega("  "), DocumentosRelacionados::Alta::SinRuta);
    EXPECT_EQ(d.Agrega("/" + QString(300, 'x')), DocumentosRelacionados::Alta::Larga);
    EXPECT_FALSE(d.Comenta("/docs/a.TXT", "   "));
    EXPECT_TRUE(d.Comenta("/docs/a.TXT", "primero " + QString(250, 'n')));
    EXPECT_TRUE(d.Quita(" /DOCS/A.TXT "));
    EXPECT_EQ(d.CotaSuperior(), 3);   // a removal keeps its place
    const auto docs = d.Documentos();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(docs[0].ruta, "/docs/leido.pdf");
    EXPECT_EQ(docs[0].observaciones, "del proveedor");
    EXPECT_EQ(docs[1].ruta, "/docs/A.txt");
    EXPECT_EQ(docs[1].observaciones, "");   // the first of the two took the comment and went
    EXPECT_EQ(e[2].Observaciones.size(), DocumentosRelacionados::kLargoComentario);

    ASSERT_TRUE(EjecutaTodoONada(ModGlobal::gDB(), d.Sentencias("2"), false));
    EXPECT_EQ(valor("SELECT COUNT(*) FROM V_TARMENO_REL WHERE IDARTICULO = '" + clave + "'").toInt(), 2);
    EXPECT_EQ(valor("SELECT RUTA_ARCHIVO FROM V_TARMENO_REL WHERE IDARTICULO = '" + clave + "' ORDER BY ID DESC")
                  .toString(),
              "/docs/A.txt");
}

// Through the card: a document added to item 1 and F2 leave one row of
// item 1 with that path; item 1 shown again lists it; the next item shown
// without a clearing lists its own documents, not item 1's.
TEST_F(Paneles, DocumentAddedAndSavedWithF2)
{
    const QString ruta = archivo("remito.txt");
    muestra("1");
    w->SSTab1->setCurrentIndex(2);
    agrega(ruta);
    agrega(ruta);
    ASSERT_EQ(listados(), QStringList({ruta + "|", ruta + "|"}));
    elige(1);
    op().pushText(QStringLiteral("copia"));
    pulsa(w->TbarDoc, 3);
    EXPECT_EQ(listados(), QStringList({ruta + "|copia", ruta + "|"}));   // the first of the two
    elige(0);
    pulsa(w->TbarDoc, 1);
    ASSERT_EQ(listados(), QStringList({ruta + "|"}));
    op().clear();
    QTest::keyClick(w->Txt("descripcion"), Qt::Key_F2);
    ASSERT_FALSE(w->mError);
    const QString sql = "SELECT RUTA_ARCHIVO FROM V_TARMENO_REL WHERE IDARTICULO = '"
                        + Utilidades::FormateaCodigo("1", 25) + "'";
    EXPECT_EQ(valor("SELECT COUNT(*) FROM (" + sql + ") t").toInt(), 1);
    EXPECT_EQ(valor(sql).toString(), ruta);

    // Item 1 shown again lists it; the quick creation that loads item 2
    // meanwhile (no clearing between) lists item 2's documents, none.
    muestra("1");
    ASSERT_EQ(listados(), QStringList({ruta + "|"}));
    const Lanzadores::AltaRapida original = Lanzadores::altaRapida();
    Lanzadores::altaRapida() = [](bool, const QString&) { return Lanzadores::ResultadoAltaRapida{true, "2"}; };
    w->CmdBaseMaestra();
    Lanzadores::altaRapida() = original;
    ASSERT_EQ(w->txtFields[0]->text().trimmed(), "2");
    EXPECT_TRUE(listados().isEmpty());
    EXPECT_EQ(w->mDocumentos.size(), 1u);
}

// "Ejecutar Documento" opens a document with its program but never starts
// a program stored as a document; with nothing chosen it does nothing.
TEST_F(Paneles, ExecutableDocumentIsRefused)
{
    const QString script = archivo("instala.sh", "#!/bin/sh\ntouch /tmp/paneles120-corrio\n");
    QFile::setPermissions(script, QFile::permissions(script) | QFileDevice::ExeOwner);
    const QString texto = archivo("nota.txt");
    muestra("1");
    w->SSTab1->setCurrentIndex(2);
    agrega(script);
    agrega(texto);
    op().clear();
    pulsa(w->TbarDoc, 2);
    EXPECT_TRUE(op().prompts().empty());
    elige(0);
    pulsa(w->TbarDoc, 2);
    ASSERT_EQ(mensajes().size(), 1u);
    EXPECT_TRUE(mensajes()[0].contains("programa")) << mensajes()[0].toStdString();
    EXPECT_TRUE(abiertos().isEmpty());
    elige(1);
    pulsa(w->TbarDoc, 2);
    EXPECT_EQ(abiertos(), QStringList{texto});
}

// The launchers hand the suite's programs their command and additional
// parameter; the stock card's program is a setting.
TEST_F(Paneles, LaunchersStartTheSuitesPrograms)
{
    std::vector<std::pair<QString, QString>> pedidos;
    const Lanzadores::EjecutaExe original = Lanzadores::ejecutaExe();
    Lanzadores::ejecutaExe() = [&](const QString& c, const QString& p) { pedidos.emplace_back(c, p); };
    struct Restaura {
        Lanzadores::EjecutaExe f;
        ~Restaura() { Lanzadores::ejecutaExe() = f; }
    } restaura{original};
    muestra("1");
    pulsa(w->ToolbarCodigo, 2);
    ModGlobal::GrabaCfg(Lanzadores::kClaveProgramaFichaStock, QStringLiteral("StockPlus"));
    pulsa(w->ToolbarCodigo, 2);
    w->SSTab2->setCurrentIndex(2);
    QTest::mouseClick(w->CmdUnidadesDeMedida, Qt::LeftButton);
    w->SSTab2->setCurrentIndex(1);
    QTest::mouseClick(w->CmdAumentoGlobal, Qt::LeftButton);
    const std::vector<std::pair<QString, QString>> esperados = {
        {"SHELL:FichaStock.EXE", "@IDARTICULO=1"},
        {"SHELL:StockPlus.EXE", "@IDARTICULO=1"},
        {"SHELL:EquivalenciasUnidades", w->txtFields[0]->text()},
        {"shell:AumentoGlobal", ""},
    };
    EXPECT_EQ(pedidos, esperados);
}

// ".." opens only web addresses (one without a scheme as http); anything
// else is refused with a message and never reaches the system.  The web
// search goes with the description encoded.
TEST_F(Paneles, WebLinksOpenOnlyWebAddresses)
{
    muestra("1");
    const struct {
        const char* url;
        const char* abierta;   // nullptr: refused; "": nothing at all
    } casos[] = {
        {"www.ejemplo.com/ficha 1", "http://www.ejemplo.com/ficha%201"},
        {"https://tienda.ejemplo.com/a?b=1", "https://tienda.ejemplo.com/a?b=1"},
        {"ejemplo.com:8080/x", "http://ejemplo.com:8080/x"},
        {"/bin/sh", nullptr},
        {"file:///etc/passwd", nullptr},
        {"C:\\Windows\\notepad.exe", nullptr},
        {"mailto:x@ejemplo.com", nullptr},
        {"", ""},
    };
    w->SSTab1->setCurrentIndex(1);
    for (const auto& c : casos) {
        op().clear();
        w->Txt("URL1")->setText(QString::fromUtf8(c.url));
        QTest::mouseClick(w->CmdAbreURL1, Qt::LeftButton);
        if (!c.abierta) {
            EXPECT_TRUE(abiertos().isEmpty()) << c.url;
            EXPECT_EQ(mensajes().size(), 1u) << c.url;
        } else if (!*c.abierta) {
            EXPECT_TRUE(op().prompts().empty()) << c.url;
        } else {
            EXPECT_EQ(abiertos(), QStringList{QString::fromUtf8(c.abierta)}) << c.url;
        }
    }
    op().clear();
    w->Txt("Descripcion")->setText("VINO  TINTO & CIA #1");
    QTest::mouseClick(w->findChild<QPushButton*>("CmdGoogle"), Qt::LeftButton);
    ASSERT_EQ(abiertos().size(), 1);
    EXPECT_FALSE(abiertos()[0].contains('&' + QString("CIA"))) << abiertos()[0].toStdString();
    EXPECT_FALSE(abiertos()[0].contains('#')) << abiertos()[0].toStdString();
}

// The free codes of the numbering: "Buscar hueco en numeración" (asked
// first, padded with the site's width) and "1 libre" (no padding).
TEST_F(Paneles, FreeCodesOfTheNumbering)
{
    const struct {
        std::vector<int> codigos;
        const char* hueco;   // "Buscar hueco en numeración", padding off
        const char* libre;   // "1 libre"
    } casos[] = {
        {{1, 2, 3, 6}, "4", "4"},
        {{1, 2, 3}, "4", "4"},
        {{2, 3}, "1", "1"},
        {{1, 2, 3, 5}, "4", "4"},
        {{3, 4}, "1", "1"},
    };
    auto renumera = [](const std::vector<int>& codigos) {
        ejecuta("DELETE FROM V_TARMENO WHERE IDARTICULO LIKE ' %'");
        for (int c : codigos)
            ejecuta(QStringLiteral("INSERT INTO V_TARMENO (IDARTICULO, DESCRIPCION) VALUES ('%1', 'ITEM %2')")
                        .arg(Utilidades::FormateaCodigo(QString::number(c), 25))
                        .arg(c));
    };
    for (const auto& c : casos) {
        renumera(c.codigos);
        w->mRellenarCodigo = false;
        w->txtFields[0]->clear();
        op().pushAnswer(Msg::Yes);
        pulsa(w->ToolbarCodigo, 0);
        EXPECT_EQ(w->txtFields[0]->text(), c.hueco);
        w->txtFields[0]->clear();
        QTest::mouseClick(w->cmdLibre, Qt::LeftButton);
        EXPECT_EQ(w->txtFields[0]->text(), c.libre);
    }
    // padded to the site's width; a "No" changes nothing
    w->mRellenarCodigo = true;
    w->mAnchoCodigo = 6;
    w->txtFields[0]->clear();
    op().pushAnswer(Msg::Yes);
    pulsa(w->ToolbarCodigo, 0);
    EXPECT_EQ(w->txtFields[0]->text(), "000001");
    op().pushAnswer(Msg::No);
    w->txtFields[0]->setText("77");
    pulsa(w->ToolbarCodigo, 0);
    EXPECT_EQ(w->txtFields[0]->text(), "77");

}

// "DV" completes a numeric barcode with the EAN-13 check digit (the 7, the
// number padded to eleven digits and cut to twelve) and leaves other text
// as it is.
TEST_F(Paneles, CheckDigitOfTheBarcode)
{
    muestra("1");
    w->SSTab2->setCurrentIndex(2);
    // Every barcode box of the page shows a whole EAN 13.
    QCoreApplication::processEvents();
    for (const char* campo : {"CodigoBarra", "CodigoBarraDun", "CodigoBarra1", "CodigoBarra2", "CodigoBarra3"}) {
        QLineEdit* caja = w->Txt(campo);
        EXPECT_TRUE(caja->isVisible()) << campo;
        EXPECT_GE(caja->width(), caja->fontMetrics().horizontalAdvance(QStringLiteral("7790000000010"))) << campo;
    }
    const char* dv[][2] = {
        {"123", "7000000001239"}, {"12345", "7000000123450"}, {"123456789012", "7123456789015"},
        {"", ""}, {"ABC-9", "ABC-9"},
    };
    for (const auto& c : dv) {
        w->Txt("CodigoBarra")->setText(QString::fromLatin1(c[0]));
        QTest::mouseClick(w->cmdDV, Qt::LeftButton);
        EXPECT_EQ(w->Txt("CodigoBarra")->text(), QString::fromLatin1(c[1])) << c[0];
    }
}

}  // namespace
