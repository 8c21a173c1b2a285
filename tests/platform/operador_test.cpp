#include <gtest/gtest.h>
#include <ctime>
#include <QDateTime>
#include <QFileInfo>

#include "platform/operador.h"
#include "platform/programa.h"
#include <QApplication>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include "testsupport.h"

namespace {
// Presses a key on the message box once it is up; records the caption of
// the button that had the focus.
void pulsaEnCuanto(Qt::Key tecla, QString* enfocado)
{
    QTimer::singleShot(0, [tecla, enfocado] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box) {
            pulsaEnCuanto(tecla, enfocado);
            return;
        }
        if (auto* b = qobject_cast<QPushButton*>(box->focusWidget()))
            *enfocado = b->text();
        QTest::keyClick(box, tecla);
    });
}
}  // namespace

// Enter on a question presses the button its style names as default (256
// the second, 512 the third), the first without; Escape still cancels.
TEST(OperatorService, EnterPressesTheDefaultButtonTheStyleNames)
{
    struct Caso {
        int estilo;
        Qt::Key tecla;
        int respuesta;
        const char* boton;
    };
    const Caso casos[] = {
        {Msg::YesNo | Msg::Exclamation | Msg::DefaultButton2, Qt::Key_Return, Msg::No, "No"},
        {Msg::YesNo | Msg::Question, Qt::Key_Return, Msg::Yes, "Sí"},
        {Msg::YesNoCancel | Msg::DefaultButton3, Qt::Key_Enter, Msg::Cancel, "Cancelar"},
        {Msg::AbortRetryIgnore | Msg::DefaultButton2, Qt::Key_Return, Msg::Retry, "Reintentar"},
        {Msg::OkCancel | Msg::DefaultButton3, Qt::Key_Return, Msg::Ok, "Aceptar"},   // no third button
        {Msg::YesNo | Msg::DefaultButton2, Qt::Key_Escape, Msg::No, nullptr},
    };
    QtOperator q;
    for (const Caso& c : casos) {
        QString enfocado;
        pulsaEnCuanto(c.tecla, &enfocado);
        EXPECT_EQ(q.msgBox("Confirma?", c.estilo, "T"), c.respuesta) << c.estilo;
        if (c.boton)
            EXPECT_EQ(enfocado, QString::fromUtf8(c.boton)) << c.estilo;
    }
}

// The scripted operator records the default each question asked for and
// answers "Enter" with it.
TEST(OperatorService, ScriptedEnterAnswersTheDefault)
{
    auto& op = testsupport::op();
    op.clear();
    op.pushEnter();
    op.pushEnter();
    EXPECT_EQ(operador().msgBox("baja?", Msg::YesNo | Msg::DefaultButton2, "T"), Msg::No);
    EXPECT_EQ(operador().msgBox("sigue?", Msg::YesNo, "T"), Msg::Yes);
    ASSERT_EQ(op.prompts().size(), 2u);
    EXPECT_EQ(op.prompts()[0].defaultAnswer(), Msg::No);
    EXPECT_EQ(op.prompts()[1].defaultAnswer(), Msg::Yes);
    op.clear();
}

TEST(OperatorService, ScriptedAnswersInOrderAndRecordsPrompts)
{
    auto& op = testsupport::op();
    op.clear();
    op.pushAnswer(Msg::Retry);
    op.push([](const OperatorPrompt& p, ModalRequest*) {
        return QVariant(p.title == QLatin1String("X") ? Msg::Yes : Msg::No);
    });
    EXPECT_EQ(operador().msgBox("uno", Msg::AbortRetryIgnore, "T"), Msg::Retry);
    EXPECT_EQ(operador().msgBox("dos", Msg::YesNo, "X"), Msg::Yes);
    // Nothing queued: the negative answer, never a block.
    EXPECT_EQ(operador().msgBox("tres", Msg::YesNo, "T"), Msg::No);
    EXPECT_FALSE(operador().inputBox("cuatro").has_value());
    ASSERT_EQ(op.messages().size(), 3u);
    EXPECT_EQ(op.messages()[1], "dos");
    op.clear();
}

TEST(OperatorService, ModalWindowGetsFieldsFromScript)
{
    auto& op = testsupport::op();
    op.clear();
    op.pushModal(1, {{"TxtUserId", "ADMIN"}});
    ModalRequest r{"frmAcceso", {{"TxtUserId", ""}}};
    EXPECT_EQ(operador().runModal(r, nullptr), 1);
    EXPECT_EQ(r.fields.value("TxtUserId").toString(), "ADMIN");
    op.clear();
}

TEST(Programa, TerminarGoesThroughTheHandler)
{
    int seen = -1;
    Programa::setHandler([&](int c) { seen = c; });
    EXPECT_THROW(Programa::Terminar(3), ProgramaTerminado);
    EXPECT_EQ(seen, 3);
    Programa::setHandler(nullptr);
}

TEST(Programa, RegionDefaultsToArgentinaWithoutASystemLocale)
{
    const QLocale before = QLocale();
    qputenv("LC_ALL", "C");
    Programa::configuraRegion();
    if (QLocale::system().name() == QLatin1String("C")) {
        EXPECT_EQ(QLocale().name(), QStringLiteral("es_AR"));
        EXPECT_EQ(QLocale().decimalPoint(), QStringLiteral(","));
    }
    QLocale::setDefault(before);
}

// The program names the workstation's zone file once at start; local dates
// convert exactly as before (the winter and summer sides of a year and the
// suite's zero date).
TEST(Region, NamingTheZoneFileKeepsLocalDates)
{
    if (!QFileInfo::exists("/etc/localtime"))
        GTEST_SKIP() << "no /etc/localtime";
    const QByteArray tz = qgetenv("TZ");
    const bool habia = qEnvironmentVariableIsSet("TZ");
    qunsetenv("TZ");
    tzset();
    const QList<QDateTime> fechas{QDateTime(QDate(2026, 1, 15), QTime(12, 0)),
                                  QDateTime(QDate(2026, 7, 15), QTime(3, 30)),
                                  QDateTime(QDate(1899, 12, 30), QTime(0, 0))};
    QList<qint64> antes;
    for (const QDateTime& d : fechas)
        antes << d.toMSecsSinceEpoch();
    Programa::configuraRegion();
    EXPECT_EQ(qgetenv("TZ"), QByteArray(":/etc/localtime"));
    for (int i = 0; i < fechas.size(); ++i)
        EXPECT_EQ(QDateTime(fechas[i].date(), fechas[i].time()).toMSecsSinceEpoch(), antes[i]) << i;
    if (habia)
        qputenv("TZ", tz);
    else
        qunsetenv("TZ");
    tzset();
}
