#include <gtest/gtest.h>

#include "widgets/MessageService.h"

namespace quillon::test {
namespace {

TEST(MessageService, AScriptedServiceAnswersInOrderThenWithTheDefaultAndRecordsEveryMessage)
{
    auto script = std::make_shared<TScriptedMessageService>();
    TMessageServiceGuard guard(script);
    script->Answer(TQuillonMessageButton::No);
    EXPECT_FALSE(AskYesNo(TQuillonMessageKind::Confirmation, QStringLiteral("First?")));
    EXPECT_TRUE(AskYesNo(TQuillonMessageKind::Warning, QStringLiteral("Second?")));
    ShowOkMessage(TQuillonMessageKind::Error, QStringLiteral("Third."));
    ASSERT_EQ(script->Shown().size(), 3u);
    EXPECT_EQ(script->Shown()[1].Kind, TQuillonMessageKind::Warning);
    EXPECT_EQ(script->Shown()[2].Buttons, std::vector<TQuillonMessageButton>{TQuillonMessageButton::Ok});
}

TEST(MessageService, TheGuardPutsThePreviousServiceBack)
{
    TQuillonMessageService* before = &TQuillonMessageService::Instance();
    {
        TMessageServiceGuard guard(std::make_shared<TScriptedMessageService>());
        EXPECT_NE(&TQuillonMessageService::Instance(), before);
    }
    EXPECT_EQ(&TQuillonMessageService::Instance(), before);
}

}  // namespace
}  // namespace quillon::test
