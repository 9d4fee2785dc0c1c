// The work-schedule page in the main window over the sample portfolio: Ctrl+3 opens it, a rule
// edited on the page is saved when the user switches tabs (the leave check), and the saved rule is
// in the database.

#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "core/Clock.h"
#include "core/GlobalStates.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "shell/TMainTabSelect.h"
#include "shell/support/SampleMainWindow.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkScheduleFrame.h"

namespace quillon::test {
namespace {

using WorkSchedulePageInMainWindow = SampleMainWindowFixture;

TEST_F(WorkSchedulePageInMainWindow, CtrlThreeOpensThePageAndLeavingItSavesAnEditedRule)
{
    OpenWindow();
    ASSERT_TRUE(window);
    QTest::keyClick(window.get(), Qt::Key_3, Qt::ControlModifier);
    TWorkScheduleFrame* page = window->WorkScheduleFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    ASSERT_NE(page->RuleList(), nullptr);
    page->ShowGeneralSchedule();
    const auto& rows = page->RuleList()->PopulationElements();
    ASSERT_FALSE(rows.empty());
    const auto rule = rows.front()->RuleItem();
    const int32_t id = rule->GetScheduleRuleId();
    rule->SetComment("Changed on the page");
    SetGlobalState(NorvaneGlobalState_RECALC, false);
    bool changed = false;
    EXPECT_FALSE(page->IsItOkToLeave(changed));

    window->MainTabSelect()->SetSelectedTab(QZK_TAB_LUMIO);
    EXPECT_FALSE(rule->GetIsUpdated()) << "the main window saved on leaving";
    EXPECT_TRUE(GetGlobalState(NorvaneGlobalState_RECALC));
    EXPECT_TRUE(page->IsItOkToLeave(changed));
    ASSERT_TRUE(window->Registry()->UpdateFromStorage(false));
    const auto read = window->Registry()->GetScheduleRuleItem(id);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->GetComment(), "Changed on the page");
    SetGlobalState(NorvaneGlobalState_RECALC, false);
}

}  // namespace
}  // namespace quillon::test
