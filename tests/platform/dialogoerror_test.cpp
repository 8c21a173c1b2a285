/*
 * Checks DialogoError::Muestra, which shows an error to the operator, returns the answer and
 * leaves a record in a log. Each test scripts the operator first, then calls Muestra and compares
 * the prompt with what leer finds in the log file, kept in a temporary folder.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>

#include "platform/cp1252.h"
#include "platform/dialogoerror.h"
#include "platform/operador.h"
#include "platform/programa.h"
#include "testsupport.h"

namespace {

QString leer(const QString& ruta)
{
    QFile f(ruta);
    return f.open(QIODevice::ReadOnly) ? Cp1252::decode(f.readAll()) : QString();
}

}  // namespace

TEST(DialogoError, ShowsAsksAndLogsTheAnswer)
{
    QTemporaryDir dir;
    auto& op = testsupport::op();
    op.clear();
    // The answer must be queued before Muestra is called, because the call returns only once it
    // has one.
    op.pushAnswer(Msg::Retry);
    DialogoError::Error e;
    e.numero = 547;
    e.descripcion = "  conflicto con la clave foranea  ";
    e.rutina = "Grabar";
    e.sentencia = "DELETE FROM V_TA_RUBROS WHERE IDRUBRO = '   1'";
    e.titulo = "Articulos - Grabar";
    e.archivoLog = dir.filePath("VLERR.LOG");
    EXPECT_EQ(DialogoError::Muestra(e), Msg::Retry);
    ASSERT_EQ(op.prompts().size(), 1u);
    EXPECT_EQ(op.prompts()[0].title, QStringLiteral("Articulos - Grabar"));
    // The description is trimmed, and the statement follows after a blank line with its inner
    // spaces kept.
    EXPECT_EQ(op.prompts()[0].text,
              QStringLiteral("Ha ocurrido el Siguiente Error (547) conflicto con la clave foranea\r\n\r\n"
                             "DELETE FROM V_TA_RUBROS WHERE IDRUBRO = '   1'"));
    const QString log = leer(e.archivoLog);
    EXPECT_TRUE(log.contains(QStringLiteral(" Rutina: - Grabar Mensaje Ha ocurrido el Siguiente Error (547)")))
        << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral(" Respondio : ") + Msg::answerName(Msg::Retry)));

    // error 0: nothing shown, nothing written
    QFile::remove(e.archivoLog);
    e.numero = 0;
    EXPECT_EQ(DialogoError::Muestra(e), 0);
    // The prompts were not cleared, so a count still at 1 means that no second one was shown.
    EXPECT_EQ(op.prompts().size(), 1u);
    EXPECT_FALSE(QFile::exists(e.archivoLog));
    op.clear();
}

TEST(DialogoError, AFailingDialogAnswersLeaveButEndingTheProgramPasses)
{
    QTemporaryDir dir;
    auto& op = testsupport::op();
    op.clear();
    DialogoError::Error e;
    e.numero = 5;
    e.descripcion = "x";
    e.archivoLog = dir.filePath("VLERR.LOG");
    // The return type is written out because a lambda that only throws would be deduced as void.
    // The failure of the dialog is absorbed and answered with 0, and the original error still
    // reaches the log.
    op.push([](const OperatorPrompt&, ModalRequest*) -> QVariant { throw std::runtime_error("sin pantalla"); });
    EXPECT_EQ(DialogoError::Muestra(e), 0);
    EXPECT_TRUE(leer(e.archivoLog).contains(QStringLiteral("Ha ocurrido el Siguiente Error (5) x")));
    op.push([](const OperatorPrompt&, ModalRequest*) -> QVariant { throw ProgramaTerminado(2); });
    // ProgramaTerminado must reach the caller; if it were absorbed like other exceptions, the
    // request to end the program would be lost.
    EXPECT_THROW(DialogoError::Muestra(e), ProgramaTerminado);
    op.clear();
}
