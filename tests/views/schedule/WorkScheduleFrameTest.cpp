// The work-schedule page on the sample portfolio: which list a user sees and which tools he may
// use, the leave check, zoom and pan by wheel and keys, the Up key scrolling the people column the
// timeline follows, and the double click on the timeline (open the rule of a leave day, add a rule
// on a normal day of the listed person, nothing on another person's normal day).

#include <QKeyEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <QVariantAnimation>

#include <gtest/gtest.h>

#include "core/Clock.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/support/SampleDataWorkstation.h"
#include "model/support/RegistryTestWorkstation.h"
#include "model/tree/NorvaneProjectTree.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "views/resources/TQuillon_PrioDevListElement.h"
#include "views/resources/TQuillon_PrioDevListPopulation.h"
#include "views/schedule/TQuillonWorkScheduleCleanupFrame.h"
#include "views/schedule/TQuillonWorkScheduleSelectTypeFrame.h"
#include "views/schedule/WorkScheduleDates.h"
#include <QDateEdit>
#include "views/schedule/TQuillon_WorkScheduleElement.h"
#include "views/schedule/TQuillon_WorkSchedulePopulation.h"
#include "views/schedule/TWorkScheduleFrame.h"
#include "views/schedule/TWorkSchedulePaintBox.h"
#include "widgets/MessageService.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/timeline/TWorkScheduleHintBubble.h"
#include <QLabel>

namespace quillon::test {
namespace {

// Opens the page in a visible window over the sample portfolio and drives it mostly through its
// own handlers, without needing keyboard focus or a shown dialog. SetUp prepares the message
// service and the scheduler; each test then logs somebody in and only afterwards calls Open,
// because the list shown first and the tools offered depend on the current user. Rules are created
// straight in the registry, and the results are read from the rule list, the popups and BaseInfo,
// the timeline's zoom and pan state. Login and message service are global, so both are reset
// around every test.
class WorkScheduleFrameFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        ClearCurrentLogin();
        messages_ = std::make_shared<TScriptedMessageService>();
        // The page's questions and messages go to this scripted service, so a test queues the
        // answer beforehand and no dialog waits for a user.
        TQuillonMessageService::Install(messages_);
        scheduler_ = std::make_unique<TNorvaneScheduler_SchedulerInstance>(station_.Station->Registry, station_.Tree(),
                                                                           Today());
    }
    void TearDown() override
    {
        // The frame goes first, while the message service, the login and the scheduler, which it
        // was given as a raw pointer, still exist.
        frame_.reset();
        TQuillonMessageService::Install(nullptr);
        ClearCurrentLogin();
    }
    // Returns the first person with these initials, or null when nobody has them.
    std::shared_ptr<INorvanePersonsItem> Person(const std::string& Initials)
    {
        for (const auto& p : station_.Registry().GetPersonsList()) {
            if (p->GetInitials() == Initials)
                return p;
        }
        return nullptr;
    }
    // A null person means the service login: the name "service", true as the third argument and no
    // current user. A person logs in under his own user name with false, and the old login is
    // cleared first in both cases.
    void Login(const std::shared_ptr<INorvanePersonsItem>& P)
    {
        ClearCurrentLogin();
        SetCurrentLogin(P ? P->GetUserName() : "service", "sample", P == nullptr);
        SetCurrentUser(P);
    }
    void Open()
    {
        frame_ = std::make_unique<TWorkScheduleFrame>();
        frame_->resize(1250, 700);
        frame_->show();
        frame_->Init(scheduler_.get(), station_.Station->Registry, station_.Tree());
    }
    // Passes the event straight to the page's handler, so focus plays no part. Text carries the
    // typed character for keys such as + or d; the arrow keys and Home come without it.
    void Key(int K, const QString& Text = {})
    {
        QKeyEvent event(QEvent::KeyPress, K, Qt::NoModifier, Text);
        frame_->KeyDownHandler(&event);
    }
    // A point on the timeline on Day in the lane of Person.
    QPointF PointOf(int32_t PersonId, TDateTime Day)
    {
        const auto* row = frame_->PeopleColumn()->FindElementForId(PersonId);
        // EXPECT and not ASSERT, because the fatal macros return without a value and so do not
        // compile in a function that returns a point.
        EXPECT_NE(row, nullptr);
        const auto& info = frame_->BaseInfo();
        // Aims at the middle of the day. With 5 pixels per day and no pan, the sixth day after
        // StartDate gives 6 * 5 - 0 + 2.5 = 32.5.
        const double x = (Day - info.StartDate) * info.PixelsPerDay - info.PanOffset + info.PixelsPerDay / 2;
        // The lane is placed by the row of the people column, so that column's scroll offset has
        // to be taken off to get a point on the visible timeline.
        const double y = row->y() + row->height() / 2.0 - frame_->PeopleScroll()->verticalScrollBar()->value();
        return {x, y};
    }

    // Declared first and so destroyed last: the scheduler and the frame both work on this
    // station's registry and tree.
    SampleDataWorkstation station_;
    std::shared_ptr<TScriptedMessageService> messages_;
    std::unique_ptr<TNorvaneScheduler_SchedulerInstance> scheduler_;
    std::unique_ptr<TWorkScheduleFrame> frame_;
};

TEST_F(WorkScheduleFrameFixture, AUserWhoIsNoDeveloperSeesTheGeneralRulesAndMayNotManage)
{
    auto user = Person("HA");
    user->SetDeveloper(false);
    // Guards the premise: the test is about a user who is neither developer nor administrator.
    ASSERT_FALSE(user->GetAdmin());
    Login(user);
    Open();
    EXPECT_EQ(frame_->RuleList()->PopulatedPersonId(), 0);
    EXPECT_LT(frame_->ImportButton()->Opacity(), 1.0);
    EXPECT_LT(frame_->AddRuleButton()->Opacity(), 1.0);
    // Calls the handler directly, so the refusal must come from the handler itself and not just
    // from the dimmed icon.
    frame_->iAddRuleClick();
    EXPECT_FALSE(frame_->TypePicker()->isVisible());
    for (const auto* row : frame_->RuleList()->PopulationElements())
        EXPECT_TRUE(row->NoEdit());
}

TEST_F(WorkScheduleFrameFixture, ADeveloperSeesHisOwnRulesAndMayAddToThem)
{
    const auto user = Person("SB");
    ASSERT_TRUE(user->GetDeveloper());
    Login(user);
    Open();
    EXPECT_EQ(frame_->RuleList()->PopulatedPersonId(), user->GetPersonID());
    EXPECT_EQ(frame_->AddRuleButton()->Opacity(), 1.0);
    EXPECT_LT(frame_->ImportButton()->Opacity(), 1.0);
    frame_->iAddRuleClick();
    EXPECT_TRUE(frame_->TypePicker()->isVisible());
    EXPECT_FALSE(frame_->RuleScroll()->isEnabled()) << "the lists wait while the picker is open";
    // Cancelling frees the lists at once; the check below does not wait for the picker's closing
    // animation.
    frame_->TypePicker()->bCancelClick();
    EXPECT_TRUE(frame_->RuleScroll()->isEnabled());
}

TEST_F(WorkScheduleFrameFixture, UnsavedRulesKeepThePageFromBeingLeftQuietly)
{
    Login(nullptr);
    Open();
    // Starts as true so that the false expected below proves that the call wrote to it.
    bool changed = true;
    EXPECT_TRUE(frame_->IsItOkToLeave(changed));
    EXPECT_FALSE(changed);
    ASSERT_FALSE(frame_->RuleList()->PopulationElements().empty());
    // Changes the rule itself and not a field of its row, so the page has to ask the rules whether
    // something is unsaved.
    frame_->RuleList()->PopulationElements().front()->RuleItem()->SetName("Edited");
    EXPECT_FALSE(frame_->IsItOkToLeave(changed));
    EXPECT_TRUE(changed);
}

TEST_F(WorkScheduleFrameFixture, ZoomAndPanStayWithinTheirLimits)
{
    Login(nullptr);
    Open();
    EXPECT_FLOAT_EQ(frame_->BaseInfo().PixelsPerDay, 5);
    for (int i = 0; i < 40; ++i)
        Key(Qt::Key_Plus, QStringLiteral("+"));
    EXPECT_FLOAT_EQ(frame_->BaseInfo().PixelsPerDay, 20) << "+ stops at 20";
    Key(Qt::Key_D, QStringLiteral("d"));
    Key(Qt::Key_Right);
    // The two keys together pan 40 pixels, which is two days at 20 pixels per day.
    EXPECT_FLOAT_EQ(frame_->BaseInfo().PanOffset, 40);
    Key(Qt::Key_Home);
    EXPECT_FLOAT_EQ(frame_->BaseInfo().PanOffset, 0) << "Home returns to today";
    Key(Qt::Key_Left);
    // Today is the left limit: panning back from 0 stays at 0.
    EXPECT_FLOAT_EQ(frame_->BaseInfo().PanOffset, 0);
    for (int i = 0; i < 60; ++i)
        Key(Qt::Key_Minus, QStringLiteral("-"));
    EXPECT_FLOAT_EQ(frame_->BaseInfo().PixelsPerDay, 1) << "- stops at 1";
}

TEST_F(WorkScheduleFrameFixture, UpAndDownScrollThePeopleColumnTheTimelineFollows)
{
    Login(nullptr);
    Open();
    // Made low after Init so that the people column overflows and has something to scroll.
    frame_->resize(1250, 300);
    QScrollBar* people = frame_->PeopleScroll()->verticalScrollBar();
    // One key step is 34 pixels, so the range must be larger or the step would be cut short.
    ASSERT_GT(people->maximum(), 34) << "the sample has more people than fit";
    const int ruleScroll = frame_->RuleScroll()->verticalScrollBar()->value();
    Key(Qt::Key_S, QStringLiteral("s"));
    EXPECT_EQ(people->value(), 34);
    Key(Qt::Key_Up);
    EXPECT_EQ(people->value(), 0);
    EXPECT_EQ(frame_->RuleScroll()->verticalScrollBar()->value(), ruleScroll);
}

TEST_F(WorkScheduleFrameFixture, DoubleClickOpensALeaveDaysRuleOrAddsOnANormalDay)
{
    Login(nullptr);
    Open();
    const auto sofia = Person("SB");
    const auto jonas = Person("JH");
    const TDateTime today = Today();
    // Created after Open, so the double click has to find the leave without a new Init.
    auto leave = station_.Registry().NewScheduleRuleItem(jonas, int(TNWS_LEAVE_OTHER));
    leave->SetConditionDateA(today + 5);
    leave->SetConditionDateB(today + 7);
    // Sofia is listed first so that the double click on Jonas's leave visibly switches the list.
    // The day clicked, today + 6, lies inside the leave from today + 5 to today + 7.
    frame_->SelectPerson(sofia->GetPersonID());
    ASSERT_EQ(frame_->RuleList()->PopulatedPersonId(), sofia->GetPersonID());

    frame_->TimelineDoubleClickAt(PointOf(jonas->GetPersonID(), today + 6));
    EXPECT_EQ(frame_->RuleList()->PopulatedPersonId(), jonas->GetPersonID()) << "switched to the person";
    const auto* row = frame_->RuleList()->FindEntry(leave->GetScheduleRuleId());
    ASSERT_NE(row, nullptr);
    EXPECT_TRUE(row->IsSelected());

    // A normal day of the listed person: the picker opens and the new rule starts on that day.
    const TDateTime normal = today + 200;
    frame_->TimelineDoubleClickAt(PointOf(jonas->GetPersonID(), normal));
    ASSERT_TRUE(frame_->TypePicker()->isVisible());
    EXPECT_EQ(frame_->AddRuleClickedDate(), normal);
    for (auto* typeRow : frame_->TypePicker()->RuleTypeRows()) {
        // The click answers the picker at once; the new rule is already selected when the loop
        // ends, with no animation to wait for.
        if (typeRow->WorkScheduleRuleType() == TNWS_LEAVE_VACATION)
            QTest::mouseClick(typeRow, Qt::LeftButton);
    }
    const auto* added = frame_->RuleList()->SelectedElement();
    ASSERT_NE(added, nullptr);
    EXPECT_EQ(added->RuleItem()->GetConditionDateA(), normal);
    EXPECT_EQ(added->RuleItem()->GetPersonId(), jonas->GetPersonID());

    // Another person's normal day does nothing (but beep).
    frame_->TimelineDoubleClickAt(PointOf(sofia->GetPersonID(), normal + 30));
    EXPECT_EQ(frame_->RuleList()->PopulatedPersonId(), jonas->GetPersonID());
    // Zero means that no date is waiting for a new rule, so the date of the earlier double click
    // is gone too.
    EXPECT_EQ(frame_->AddRuleClickedDate(), 0);
}

TEST_F(WorkScheduleFrameFixture, TheCleanUpDeletesTheOutdatedGeneralRulesAfterConfirmation)
{
    Login(nullptr);
    Open();
    frame_->ShowGeneralSchedule();
    // A null person makes a general rule, which is what the list being cleaned up shows.
    auto old = station_.Station->Registry->NewScheduleRuleItem(nullptr, int(TNWS_HOLIDAY));
    old->SetConditionDateA(Today() - 30);
    auto coming = station_.Station->Registry->NewScheduleRuleItem(nullptr, int(TNWS_HOLIDAY));
    coming->SetConditionDateA(Today() + 30);
    frame_->StartCleanup();
    TQuillonWorkScheduleCleanupFrame* cleanup = frame_->CleanupFrame();
    ASSERT_TRUE(cleanup->isVisible());
    EXPECT_FALSE(frame_->Timeline()->isEnabled());
    // The frame proposes 1 January of the current year. A rule 30 days old may be younger than
    // that, in March for example, so the date is moved to today to be sure it counts.
    cleanup->DateEdit()->setDate(WorkScheduleQDate(Today()));
    // At least one, since the sample may bring outdated general rules of its own.
    EXPECT_GE(cleanup->EntryCount(), 1);
    // Queued before the click, because the question is asked and answered within bDeleteClick.
    messages_->Answer(TQuillonMessageButton::Yes);
    cleanup->bDeleteClick();
    EXPECT_TRUE(old->GetIsDeleted());
    EXPECT_FALSE(coming->GetIsDeleted());
    EXPECT_TRUE(frame_->Timeline()->isEnabled());
    EXPECT_EQ(frame_->RuleList()->FindEntry(old->GetScheduleRuleId()), nullptr);
}

TEST_F(WorkScheduleFrameFixture, AReloadSavesEditedRulesFirstAndListsTheNewRows)
{
    DispatcherScope dispatcher;
    Login(nullptr);
    Open();
    frame_->ShowGeneralSchedule();
    ASSERT_FALSE(frame_->RuleList()->PopulationElements().empty());
    // Holds the old rule object beyond the reload, so the comparison below is between two objects
    // that both still exist.
    const auto rule = frame_->RuleList()->PopulationElements().front()->RuleItem();
    const int32_t id = rule->GetScheduleRuleId();
    rule->SetComment("Edited before the reload");
    frame_->HandleShortCut(QStringLiteral("Ctrl+R"));
    EXPECT_FALSE(rule->GetIsUpdated()) << "saved before the rows were read again";
    // The reload finishes through work posted to the dispatcher, which runs only while it is
    // pumped here.
    ASSERT_TRUE(dispatcher->PumpUntil([&] { return !frame_->IsReloading(); }, 60000));
    EXPECT_TRUE(frame_->RuleScroll()->isEnabled());
    const auto* row = frame_->RuleList()->FindEntry(id);
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->RuleItem(), rule) << "the list shows the rows read again";
    EXPECT_EQ(row->RuleItem()->GetComment(), "Edited before the reload");
}

TEST_F(WorkScheduleFrameFixture, ARightClickPinsTheBubbleWithThePersonAndTheGoverningRule)
{
    Login(nullptr);
    Open();
    const auto jonas = Person("JH");
    auto leave = station_.Registry().NewScheduleRuleItem(jonas, int(TNWS_LEAVE_VACATION));
    leave->SetConditionDateA(Today() + 20);
    leave->SetConditionDateB(Today() + 25);
    leave->SetName("Island trip");
    const QPointF at = PointOf(jonas->GetPersonID(), Today() + 22);
    // A real mouse event takes whole pixels. Aiming at the middle of the day and of the lane keeps
    // the rounding from reaching a neighbour.
    QTest::mouseClick(frame_->Timeline(), Qt::RightButton, {}, at.toPoint());
    TWorkScheduleHintBubble* bubble = frame_->HintBubble();
    EXPECT_TRUE(bubble->HintLocked);
    EXPECT_EQ(bubble->MarkedDate, Today() + 22);
    EXPECT_EQ(bubble->HintLabel(2)->text(), QStringLiteral("Jonas Holm"));
    EXPECT_EQ(bubble->HintLabel(4)->text(), QStringLiteral("Island trip"));
    // The same key pans the timeline when no bubble is pinned; here 22 becomes 23 and the pan
    // stays at 0.
    Key(Qt::Key_Right);
    EXPECT_EQ(bubble->MarkedDate, Today() + 23) << "Right moves the pinned bubble a day";
    EXPECT_FLOAT_EQ(frame_->BaseInfo().PanOffset, 0) << "and does not pan";
}

}  // namespace
}  // namespace quillon::test
