// The save messages and the runner's unexpected failures reach the shared
// module's error dialog once the start-up has installed it.
#include <gtest/gtest.h>

#include <QFile>

#include "cfg_fixture.h"
#include "core/modglobal_error.h"
#include "core/modglobal_inicio.h"
#include "data/modglobal_sentencias.h"

namespace {

using namespace ModGlobal;

const QString kAyuda = QStringLiteral(
    "Verifique las siguientes opciones: \r\n\r\n1) Ha ingresado letras donde debe ingresar numeros\r\n\r\n"
    "2) Debe ingresar una fecha y el formato es incorrecto\r\n\r\nEn el campo: ");

// Opens a SQLite base for each test and closes it afterwards. The table has a key and a NOT NULL
// column, and row 1 is already there, so a test can provoke either refusal with one insert.
class MensajesGrabacion : public ::testing::Test {
protected:
    void SetUp() override
    {
        cfgtest::abreBase(Engine::SQLite, QStringLiteral("MENSAJES"));
        // A fatal failure inside abreBase returns only from that function. This check ends SetUp
        // before the connection is used.
        ASSERT_FALSE(HasFatalFailure());
        gDB().gCnn().Execute(QStringLiteral("CREATE TABLE TMP_GRABACION (A int NOT NULL PRIMARY KEY, B varchar(10) NOT NULL)"));
        gDB().gCnn().Execute(QStringLiteral("INSERT INTO TMP_GRABACION (A, B) VALUES (1, 'x')"));
        InstalaModuloComun();
        // Cleared last, so prompts raised during the set-up do not count in the tests.
        testsupport::op().clear();
    }
    void TearDown() override
    {
        cfgtest::cierraBase();
        testsupport::op().clear();
    }
    // The server's own refusal of `sql`, left in the connection's error list.
    static AdoException falla(const QString& sql)
    {
        try {
            gDB().gCnn().Execute(sql);
        } catch (const AdoException& e) {
            return e;
        }
        // ADD_FAILURE marks the test as failed but does not leave the function, so a blank
        // exception is still returned.
        ADD_FAILURE() << "no fallo: " << sql.toStdString();
        return AdoException(0, QString());
    }
};

TEST_F(MensajesGrabacion, ServerErrorsHaveTheirOwnMessages)
{
    // numero is used only when sql is empty; otherwise the number comes from the exception caught.
    struct Caso {
        const char* nombre;
        QString sql;          // the failing statement; empty: an entry 1010 put in the list
        long numero;          // the error's number when no statement
        QString texto;        // the message shown (starts with)
        QString titulo;
        bool limpia;          // the error list is cleared
    };
    // The base is SQLite, yet the messages carry 2627 for a duplicate key and 515 for a null. The
    // conversion row passes number 0 and is recognised by the 1010 entry in the list. The wrong
    // type row goes by its own number, 3421, and leaves the list as it is. The two conversion
    // titles differ by a trailing space, and the comparison is exact.
    const std::vector<Caso> casos = {
        {"duplicate key", "INSERT INTO TMP_GRABACION (A, B) VALUES (1, 'y')", 0, "Descripcion del Error: 2627 - ", "Clave Duplicada", true},
        {"null", "INSERT INTO TMP_GRABACION (A, B) VALUES (2, NULL)", 0, "Descripcion del Error: 515 - ",
         "Error en conversion de datos - NULOS NO PERMITIDO", true},
        {"conversion", "", 0, kAyuda + "PRECIO", "Error en conversion de datos ", true},
        {"wrong type", "", 3421, kAyuda + "PRECIO", "Error en conversion de datos", false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        testsupport::op().clear();
        auto& errs = gDB().gCnn().Errors();
        // The previous row may have left entries behind, and these would influence which message
        // is chosen.
        errs.clear();
        long numero = c.numero;
        QString descripcion = QStringLiteral("error de prueba");
        if (!c.sql.isEmpty()) {
            const AdoException e = falla(c.sql);
            numero = e.number();
            descripcion = e.description();
        } else {
            errs.push_back(AdoError{QStringLiteral("22018"), 0, QStringLiteral("conversion"), 1010, {}});
        }
        EXPECT_EQ(MensajeErrorGrabacion(numero, descripcion, QStringLiteral("Articulos"), QStringLiteral("PRECIO")), 0);
        const auto& p = testsupport::op().prompts();
        // p[0] is read below, so a missing prompt must stop the test here.
        ASSERT_EQ(p.size(), 1u);
        EXPECT_TRUE(p[0].text.startsWith(c.texto)) << p[0].text.toStdString();
        EXPECT_EQ(p[0].title, c.titulo);
        EXPECT_EQ(p[0].style, Msg::OkOnly | Msg::Critical);
        // errs refers to the connection's live list, so this sees what the call did to it.
        EXPECT_EQ(errs.empty(), c.limpia);
    }
}

TEST_F(MensajesGrabacion, OtherErrorsGoToTheCommonDialog)
{
    QFile log(CarpetaLogErrores() + "VLERR.LOG");
    // The log may hold entries from earlier runs. Its size beforehand marks where this test's own
    // entries start; a missing file counts as 0.
    const qint64 antes = log.exists() ? log.size() : 0;
    // With no entries in the list, only the number 13 is left to choose the message, and it has
    // none of its own.
    gDB().gCnn().Errors().clear();
    // Each pair is the operator's button and the code returned to the caller: Retry 4, Ignore 5,
    // Abort 3, Cancel 0.
    for (const auto& [respuesta, esperada] : std::vector<std::pair<int, int>>{
             {Msg::Retry, 4}, {Msg::Ignore, 5}, {Msg::Abort, 3}, {Msg::Cancel, 0}}) {
        testsupport::op().clear();
        testsupport::op().pushAnswer(respuesta);
        EXPECT_EQ(MensajeErrorGrabacion(13, QStringLiteral("No coinciden los tipos"), QStringLiteral("Articulos"),
                                        QStringLiteral("PRECIO")),
                  esperada);
        ASSERT_EQ(testsupport::op().prompts().size(), 1u);
        EXPECT_EQ(testsupport::op().prompts()[0].text, "Ha ocurrido el Siguiente Error (13) No coinciden los tipos");
        EXPECT_TRUE(testsupport::op().prompts()[0].title.startsWith("Articulos - Actualizar Datos"));
    }
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    log.seek(antes);
    // One entry for each of the four passes, whichever button was chosen.
    EXPECT_EQ(QString::fromLatin1(log.readAll()).count("- Actualizar Datos"), 4);
}

TEST_F(MensajesGrabacion, RunnerFailureOutsideTheBatchReachesTheDialog)
{
    // The operator's notice of a refused batch fails: the common dialog
    // names the runner, and ignoring it ends the run normally.
    auto& op = testsupport::op();
    // Handlers are used in the order queued. This one takes the first prompt and throws on the
    // notice's title, and the Ignore below answers the dialog that follows.
    op.push([](const OperatorPrompt& p, ModalRequest*) -> QVariant {
        if (p.title == QLatin1String("Aviso al Operador!"))
            throw std::runtime_error("sin pantalla");
        return int(Msg::Cancel);
    });
    op.pushAnswer(Msg::Ignore);
    bool error = false;
    long nativo = 0;
    QString lote, mensaje;
    // Row 1 exists since SetUp, so the insert is refused with 2627. That number must still reach
    // nativo although the notice itself failed.
    GActualizarDatoScript({QStringLiteral("INSERT INTO TMP_GRABACION (A, B) VALUES (1, 'y')")}, error, nativo, false, false, lote, mensaje,
                          true);
    EXPECT_TRUE(error);
    EXPECT_EQ(nativo, 2627);
    // The notice is recorded even though its handler threw, so the dialog is the second prompt.
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_TRUE(op.prompts()[1].text.contains("sin pantalla"));
    EXPECT_TRUE(op.prompts()[1].title.contains("GActualizarDatoScript"));
}

}  // namespace
