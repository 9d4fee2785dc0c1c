// The work-schedule page in the main window over the sample portfolio: Ctrl+3 opens it, a rule
// edited on the page is saved when the user switches tabs (the leave check), and the saved rule is
// in the database. Dates typed into a rule's date fields land where they were typed.

#include <QApplication>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>

#include "core/Clock.h"
#include "core/GlobalStates.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "shell/TMainTabSelect.h"
#include "shell/support/SampleMainWindow.h"
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/schedule/WorkScheduleDates.h"

namespace quillon::test {
namespace {

using WorkSchedulePageInMainWindow = SampleMainWindowFixture;

TEST_F(WorkSchedulePageInMainWindow, CtrlThreeOpensThePageAndLeavingItSavesAnEditedRule)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_3);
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

// Types Date into the date field as a user does: all of the field selected, the date in the
// field's own format, then Tab.
void TypeDate(QDateEdit& Edit, const QDate& Date)
{
    QTest::mouseClick(&Edit, Qt::LeftButton, {}, QPoint(6, Edit.height() / 2));
    QTest::keySequence(&Edit, QKeySequence::SelectAll);
    QTest::keyClicks(&Edit, Date.toString(Edit.displayFormat()));
    QTest::keyClick(&Edit, Qt::Key_Tab);
    QApplication::processEvents();
}

TEST_F(WorkSchedulePageInMainWindow, TypedDatesOfARuleLandWhereTheyWereTyped)
{
    OpenWindow();
    ASSERT_TRUE(window);
    // The sample's user is a manager; other persons' schedules are changed by an administrator.
    GetCurrentUser()->SetAdmin(true);
    PressPageKey(*window, Qt::Key_3);
    TWorkScheduleFrame* page = window->WorkScheduleFrame();
    ASSERT_NE(page, nullptr);
    // A rule with a from-date and a to-date (a vacation) of somebody.
    TQuillon_WorkScheduleElement* row = nullptr;
    for (const auto& person : window->Registry()->GetPersonsList()) {
        if (person == nullptr || person->GetIsDeleted())
            continue;
        page->SelectPerson(person->GetPersonID());
        for (auto* candidate : page->RuleList()->PopulationElements())
            if (!candidate->NoEdit() && candidate->RuleItem()->GetRuleType() == 12 &&
                candidate->DateEditA()->isVisibleTo(page) && candidate->DateEditB()->isVisibleTo(page) &&
                candidate->DateEditA()->date() < candidate->DateEditB()->date() &&
                candidate->DateEditA()->date().year() == candidate->DateEditB()->date().year())
                row = candidate;
        if (row != nullptr)
            break;
    }
    ASSERT_NE(row, nullptr) << "the sample has a vacation within one year";
    const auto rule = row->RuleItem();
    const QDate from = row->DateEditA()->date();
    ASSERT_EQ(WorkScheduleShownDate(rule->GetConditionDateA()), from);
    // Another day of the to-date's month, not before the from-date.
    const QDate oldTo = row->DateEditB()->date();
    const QDate to(oldTo.year(), oldTo.month(), oldTo.day() == 28 ? 27 : 28);
    ASSERT_LT(from, to);
    TypeDate(*row->DateEditB(), to);
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateB()), to) << "the to-date changed";
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateA()), from) << "the from-date stayed";
    // The first of the from-date's month (or the second), still before the to-date.
    const QDate laterFrom(from.year(), from.month(), from.day() == 1 ? 2 : 1);
    TypeDate(*row->DateEditA(), laterFrom);
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateA()), laterFrom);
    EXPECT_EQ(WorkScheduleShownDate(rule->GetConditionDateB()), to);
    EXPECT_EQ(row->DateEditA()->date(), laterFrom);
    EXPECT_EQ(row->DateEditB()->date(), to);

    // The arrow still opens the calendar, and the click into the text moved no date.
    QDateEdit* edit = row->DateEditB();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(edit->width() - 6, edit->height() / 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return edit->calendarWidget()->isVisible(); }, 5000));
    QTest::keyClick(edit->calendarWidget(), Qt::Key_Escape);
    EXPECT_EQ(edit->date(), to);
}

}  // namespace
}  // namespace quillon::test




