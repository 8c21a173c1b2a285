// The first three tabs offscreen on a copy of the demo: the lists and what
// their clicks fill in, the colour list's view, the wording and step
// buttons of both modes, the repair's guard and the stock tab's export.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "base_variantes.h"
#include "lectorxlsx.h"
#include "platform/archivoini.h"
#include "ventana_variantes.h"

using namespace variantestest;
using namespace FilasVariantes;

namespace {

class VentanaListas : public BaseVariantes {
protected:
    void SetUp() override { abre(Engine::SQLite); }

    // A notice of the window: its fields, answered.
    std::vector<QVariantMap> avisos;
    void esperaAviso()
    {
        testsupport::op().push([this](const OperatorPrompt& p, ModalRequest* r) -> QVariant {
            EXPECT_EQ(p.text, "FrmMsgBox");
            avisos.push_back(r ? r->fields : QVariantMap());
            return 1;
        });
    }
};

}  // namespace

TEST_F(VentanaListas, ListsComeFromTheCataloguesAndClicksFillTheEditors)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    EXPECT_EQ(textos(w.LstSexo), QStringList({"H - HOMBRE", "M - MUJER", "U - UNISEX", "J - JUNIOR", "O - OTROS"}));
    EXPECT_EQ(w.LstSexo->item(3)->data(Qt::UserRole).toString(), "J");
    // The active children's values ticked; the suspended woman's are not.
    EXPECT_EQ(textos(w.LstSexo, true), QStringList{"H - HOMBRE"});
    EXPECT_EQ(textos(w.lstTalles), QStringList({"L", "M", "S", "XL"}));
    EXPECT_EQ(textos(w.lstTalles, true), QStringList({"L", "M"}));
    EXPECT_EQ(textos(w.lstColores), QStringList({"AZUL", "BLANCO", "NEGRO", "ROJO"}));
    EXPECT_EQ(textos(w.lstColores, true), QStringList{"ROJO"});
    EXPECT_EQ(entrada(w.lstColores, "ROJO")->foreground().color(), QColor(255, 0, 0));
    EXPECT_EQ(entrada(w.lstColores, "AZUL")->foreground().color(), QColor(0, 0, 255));
    EXPECT_EQ(entrada(w.lstColores, "BLANCO")->foreground().color(), QColor(Qt::black));
    EXPECT_FALSE(w.lblmensaje->isVisible());
    EXPECT_FALSE(w.mGrillaModificada);

    pulsaSolapa(w, 2);
    clicTexto(w.lstColores, "AZUL");
    EXPECT_EQ(w.txtNombre->text(), "AZUL");
    EXPECT_EQ(w.txtColor->text(), "16711680");
    EXPECT_EQ(w.txtColor->palette().color(QPalette::Base), QColor(0, 0, 255));
    EXPECT_EQ(w.lblCodColor->text(), "4");
    EXPECT_TRUE(w.mGrillaModificada);
    EXPECT_EQ(textos(w.lstColores, true), QStringList{"ROJO"});   // a click on the name ticks nothing
    clicCaja(w.lstColores, "AZUL");
    EXPECT_EQ(textos(w.lstColores, true), QStringList({"AZUL", "ROJO"}));
    // Back to the sizes: the code labels are cleared, a click fills them.
    pulsaSolapa(w, 1);
    EXPECT_EQ(w.lblCodColor->text(), ".");
    w.mGrillaModificada = false;
    clicTexto(w.lstTalles, "XL");
    EXPECT_EQ(w.txtNombreTalle->text(), "XL");
    EXPECT_EQ(w.lblCodTalle->text(), "4");
    EXPECT_TRUE(w.mGrillaModificada);
    pulsaSolapa(w, 0);
    w.mGrillaModificada = false;
    clicTexto(w.LstSexo, "J - JUNIOR");
    EXPECT_TRUE(w.mGrillaModificada);
    EXPECT_EQ(w.buscaCodigoSexo("junior"), "J");
    EXPECT_TRUE(w.existeSexo("o", ""));
    EXPECT_EQ(w.buscaValorCatalogo("COLOR_ART_", "zu"), "AZUL");
}

TEST_F(VentanaListas, ColourViewIsKeptForTheNextWindow)
{
    {
        frmArtTalles w;
        carga(w, "REMERA-LISA", "REMERA LISA");
        muestra(w);
        EXPECT_EQ(w.cmbVista->currentText(), "Lista");
        EXPECT_TRUE(w.lstColores->isWrapping());
        pulsaSolapa(w, 2);
        w.cmbVista->setCurrentIndex(1);
        EXPECT_FALSE(w.lstColores->isWrapping());
        EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIPO_LISTA_COLORES'").toString().trimmed(),
                  "1");
        EXPECT_TRUE(w.grab().save(testsupport::capturaPath("variantes-colores-detalle.png")));
    }
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    EXPECT_EQ(w.cmbVista->currentText(), "Detalle");
    EXPECT_FALSE(w.lstColores->isWrapping());
    w.cmbVista->setCurrentIndex(0);
    EXPECT_EQ(valor("SELECT VALOR FROM TA_CONFIGURACION WHERE CLAVE = 'TIPO_LISTA_COLORES'").toString().trimmed(), "2");
}

TEST_F(VentanaListas, WordingAndStepButtonsOfBothModes)
{
    for (bool lados : {false, true}) {
        SCOPED_TRACE(lados);
        frmArtTalles w;
        carga(w, "1", "UNO", lados);
        muestra(w);
        const PasosVariantes::Redaccion r = PasosVariantes::redaccion(lados);
        EXPECT_EQ(QStringList({w.SSTab1->tabText(0), w.SSTab1->tabText(1), w.SSTab1->tabText(2)}),
                  QStringList({r.solapaSexo, r.solapaTalle, "COLOR"}));
        EXPECT_EQ(QStringList({w.Label6->text(), w.Label2->text(), w.Label7->text(), w.Label8->text()}),
                  QStringList({r.solapaSexo, r.solapaTalle, r.instruccionSexo, r.instruccionTalle}));
        EXPECT_EQ(w.Label3->text(), "COLORES");
        EXPECT_EQ(w.Label4->text(), "Tilde los colores deseados y presione generar.");
        // Created hidden: the tabs are the steps.
        for (QPushButton* b : {w.cmdContinuar[0], w.cmdContinuar[1], w.cmdVolver[0], w.cmdVolver[1], w.cmdGenerar,
                               w.CmdTumbeca})
            EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
        EXPECT_TRUE(w.grab().save(
            testsupport::capturaPath(QStringLiteral("variantes-talles%1.png").arg(lados ? "-lados" : ""))));
        // Shown, the step buttons check their list as the tabs do.
        ASSERT_EQ(w.SSTab1->currentIndex(), 1);
        tilda(w.lstTalles, {});
        w.cmdContinuar[1]->show();
        esperaAviso();
        QTest::mouseClick(w.cmdContinuar[1], Qt::LeftButton);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        ASSERT_EQ(avisos.size(), 1u);
        EXPECT_EQ(avisos[0].value("mensaje").toString(), PasosVariantes::avisoSinTilde(1, lados));
        tilda(w.lstTalles, {"S"});
        QTest::mouseClick(w.cmdContinuar[1], Qt::LeftButton);
        EXPECT_EQ(w.SSTab1->currentIndex(), 2);
        w.cmdVolver[1]->show();
        QTest::mouseClick(w.cmdVolver[1], Qt::LeftButton);
        EXPECT_EQ(w.SSTab1->currentIndex(), 1);
        avisos.clear();
        testsupport::op().clear();
    }
}

TEST_F(VentanaListas, RepairButtonAsksForTheStationCode)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    w.CmdTumbeca->show();
    auto& op = testsupport::op();
    struct Caso {
        std::optional<QString> respuesta;
        bool aceptada;
    } casos[] = {{QString("kupe@"), true}, {QString("KUPE@ "), false}, {std::nullopt, false}};
    for (const Caso& c : casos) {
        op.clear();
        avisos.clear();
        op.pushText(c.respuesta);
        if (!c.aceptada)
            esperaAviso();
        QTest::mouseClick(w.CmdTumbeca, Qt::LeftButton);
        ASSERT_FALSE(op.prompts().empty());
        EXPECT_EQ(op.prompts()[0].text, "clave");
        EXPECT_EQ(op.prompts()[0].title, "no usar RENUMERAR");
        ASSERT_EQ(avisos.size(), c.aceptada ? 0u : 1u);
        if (!c.aceptada) {
            EXPECT_EQ(avisos[0].value("mensaje").toString(), "CLAVE INCORRECTA");
            EXPECT_EQ(avisos[0].value("titulo").toString(), "ATENCION");
            EXPECT_EQ(avisos[0].value("estilo").toInt(), 0);
        }
    }
}

TEST_F(VentanaListas, StockTabExportsItsMatrix)
{
    frmArtTalles w;
    carga(w, "REMERA-LISA", "REMERA LISA");
    muestra(w);
    // The matrix as the stock tab leaves it.
    FlexGrid* m = w.MSFlexGrid2;
    m->setCols(3);
    m->setRows(2);
    const char* celdas[2][3] = {{"", "M", "L"}, {"ROJO", "4", "7"}};
    for (int f = 0; f < 2; ++f)
        for (int c = 0; c < 3; ++c) {
            m->setColWidth(c, 900);
            m->setTextMatrix(f, c, QLatin1String(celdas[f][c]));
        }
    pulsaSolapa(w, 4);
    ASSERT_TRUE(w.cmdExcel->isVisible());
    testsupport::op().clear();
    QTest::mouseClick(w.cmdExcel, Qt::LeftButton);
    QString archivo;
    for (const OperatorPrompt& p : testsupport::op().prompts())
        if (p.kind == OperatorPrompt::OpenExternal)
            archivo = p.text;
    ASSERT_FALSE(archivo.isEmpty());
    const LectorXlsx x(archivo);
    ASSERT_TRUE(x.ok());
    // No title rows: the matrix from the first row on, not the children.
    EXPECT_EQ(x.ultimaFila(), 2);
    EXPECT_EQ(x.celda("B1").valor.toString(), "M");
    EXPECT_EQ(x.celda("A2").valor.toString(), "ROJO");
    EXPECT_EQ(x.celda("C2").valor.toDouble(), 7.0);
    QFile::remove(archivo);
}
