// The publishing program's run modes read from its additional parameter,
// and the answers an unattended run gives in place of an operator.
#include <gtest/gtest.h>

#include <QFile>

#include "platform/cp1252.h"
#include "sheet/publishing/modoscarga.h"
#include "sheet/publishing/operadordesatendido.h"

namespace {

// One row of the table: the two inputs of ModosCarga::Lee, then the catalogue and flags expected
// from it. Rows are filled by position, so the field order must match theirs.
struct CasoModo {
    const char* parametro;
    const char* previo;   // catalogue set by a caller
    const char* catalogo;
    bool catalogoModo, automatico, desde, lista, tablas;
};

TEST(ModosCarga, TheParameterGivesTheCatalogueAndTheModes)
{
    // The text before the first bar, trimmed, is the catalogue: " 15 |otra" gives "15", and the
    // unknown word is ignored. A blank parameter gives "0", but "|Tablas" leaves the catalogue
    // empty. EsDesdeCatalogo turns on the catalogue mode as well.
    const CasoModo casos[] = {
        {"12 |AUTOMATICO", "", "12", false, true, false, false, false},
        {"12 |automatico", "", "12", false, true, false, false, false},
        {" 12 |AUTOMATICO|ModoCatalogo", "", "12", true, true, false, false, false},
        {"0 |ModoCatalogo", "", "0", true, false, false, false, false},
        {"7|EsDesdeCatalogo", "", "7", true, false, true, false, false},
        {"7|ModoLista", "", "7", false, false, false, true, false},
        {"", "", "0", false, false, false, false, false},
        {"  ", "", "0", false, false, false, false, false},
        {"15", "", "15", false, false, false, false, false},
        {" 15 |otra", "", "15", false, false, false, false, false},
        {"|Tablas", "", "", false, false, false, false, true},
        {"|tablas", "", "", false, false, false, false, true},
        // A catalogue set before: only the catalogue mode is read.
        {"12 |AUTOMATICO", "5", "5", false, false, false, false, false},
        {"12 |AUTOMATICO|ModoCatalogo", "5", "5", true, false, false, false, false},
    };
    for (const CasoModo& c : casos) {
        const ModosCarga m = ModosCarga::Lee(QString::fromUtf8(c.parametro), QString::fromUtf8(c.previo));
        // All rows share the same assertions, so the label is what tells which one failed.
        const std::string caso = std::string("'") + c.parametro + "' previo '" + c.previo + "'";
        EXPECT_EQ(m.catalogo, QString::fromUtf8(c.catalogo)) << caso;
        EXPECT_EQ(m.modoCatalogo, c.catalogoModo) << caso;
        EXPECT_EQ(m.automatico, c.automatico) << caso;
        EXPECT_EQ(m.esDesdeCatalogo, c.desde) << caso;
        EXPECT_EQ(m.modoLista, c.lista) << caso;
        EXPECT_EQ(m.tablas, c.tablas) << caso;
    }
    // Either the automatic mode or the tables mode makes a run unattended, in any letter case; the
    // catalogue mode alone does not.
    EXPECT_TRUE(ModosCarga::EsDesatendido(QStringLiteral("3|automatico")));
    EXPECT_TRUE(ModosCarga::EsDesatendido(QStringLiteral("|TABLAS")));
    EXPECT_FALSE(ModosCarga::EsDesatendido(QStringLiteral("0 |ModoCatalogo")));
}

TEST(OperadorDesatendido, EachMessageTakesItsDefaultButNeverRetriesAndIsLogged)
{
    // Each style adds a button set, an optional icon and an optional default button. YesNo gives
    // Yes, and adding 256 moves the answer to No. Where the default would be Retry, the answer is
    // Abort or Cancel.
    const struct {
        int estilo;
        int respuesta;
    } casos[] = {
        {Msg::OkOnly | Msg::Exclamation, Msg::Ok},
        {Msg::OkCancel, Msg::Ok},
        {Msg::YesNo | Msg::Question, Msg::Yes},
        {Msg::YesNo | 256, Msg::No},
        {Msg::YesNoCancel | 512, Msg::Cancel},
        // A retry would only fail again with nobody to mend the cause.
        {Msg::AbortRetryIgnore | Msg::Critical, Msg::Abort},
        {Msg::AbortRetryIgnore | 256, Msg::Abort},
        {Msg::AbortRetryIgnore | 512, Msg::Ignore},
        {Msg::RetryCancel, Msg::Cancel},
    };
    for (const auto& c : casos)
        EXPECT_EQ(OperadorDesatendido::RespuestaPorDefecto(c.estilo), c.respuesta) << c.estilo;

    // The log is a file that outlives a run, so old entries must go before the four lines are
    // counted.
    QFile::remove(Publicar::RutaRegistro());
    OperadorDesatendido op;
    EXPECT_EQ(op.msgBox(QStringLiteral("No se pudo conectar.\r\nReintente"), Msg::RetryCancel | Msg::Critical,
                        QStringLiteral("Aviso")),
              Msg::Cancel);
    // No value at all, which a caller can tell from an empty text typed by an operator.
    EXPECT_EQ(op.inputBox(QStringLiteral("Clave:"), QStringLiteral("Habilitar edicion"), QString()), std::nullopt);
    EXPECT_FALSE(op.openExternal(QStringLiteral("https://tienda.example/")));
    ModalRequest r{QStringLiteral("frmAcceso"), {}};
    bool mostrada = false;
    // The callback would return 1, so the 0 and the untouched flag together show that the form was
    // never run.
    EXPECT_EQ(op.runModal(r, [&](ModalRequest&) {
        mostrada = true;
        return 1;
    }),
              0);
    EXPECT_FALSE(mostrada);
    QStringList lineas;
    // The operator object is still alive here, so its entries must already be on disk without
    // waiting for its destructor.
    ASSERT_TRUE(Cp1252::readLines(Publicar::RutaRegistro(), &lineas));
    // Stops the test on a wrong count, since the checks below index the list directly.
    ASSERT_EQ(lineas.size(), 4);
    // The line break inside the message is logged as " | ", which keeps each event on one line.
    // Only the ending is compared, as other text may come before it.
    EXPECT_TRUE(lineas[0].endsWith(QStringLiteral("Aviso: No se pudo conectar. | Reintente -> Cancelar"))) << lineas[0].toStdString();
    EXPECT_TRUE(lineas[1].contains(QStringLiteral("Habilitar edicion: Clave: -> sin respuesta")));
    EXPECT_TRUE(lineas[2].contains(QStringLiteral("No se abre https://tienda.example/")));
    EXPECT_TRUE(lineas[3].contains(QStringLiteral("frmAcceso")));
}

}  // namespace
