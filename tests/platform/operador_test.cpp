#include <gtest/gtest.h>

#include "platform/operador.h"
#include "platform/programa.h"
#include <QLocale>
#include "testsupport.h"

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
