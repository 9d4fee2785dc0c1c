// The named events the main window answers, fired by name as the pages and dialogs fire them, on a
// full-edition window over the sample portfolio: the jumps to the planning board and the time page,
// the completion check mark after a status report that completes an activity, and the live project
// window.

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include "core/GlobalCallbacks.h"
#include "core/GlobalStates.h"
#include "model/plan/INorvaneActGroupsItem.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "model/reference/NorvaneCategory.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTree.h"
#include "shell/TMainTabSelect.h"
#include "views/time/TTimeFrame.h"
#include "views/board/page/TZephraFrame.h"
#include "shell/support/SampleMainWindow.h"
#include "widgets/CheckMarkAnimator.h"
#include "widgets/activityreport/TQuillonActivityReportForm.h"

namespace quillon::test {
namespace {

using MainWindowNamedEvents = SampleMainWindowFixture;

// The id of the first row of a list of the sample (0 when the list is empty).
template <class List, class IdOf>
int32_t FirstId(const List& Rows, IdOf Id)
{
    return Rows.empty() ? 0 : Id(*Rows.front());
}

struct JumpCase {
  const char* Event;
  TNorvanePTNodeType Kind;
  std::function<int32_t(const TNorvaneDataRegistry&)> SampleId;
};

const JumpCase kJumps[] = {
    {"JumpToZephraActivity", NPTNODE_ACT,
     [](const TNorvaneDataRegistry& r) { return FirstId(r.GetActList(), [](auto& i) { return i.GetActId(); }); }},
    {"JumpToZephraMilestone", NPTNODE_MILESTONE,
     [](const TNorvaneDataRegistry& r) {
         return FirstId(r.GetMilestonesList(), [](auto& i) { return i.GetMilestoneId(); });
     }},
    {"JumpToZephraDiscRisk", NPTNODE_DISCRISK,
     [](const TNorvaneDataRegistry& r) {
         return FirstId(r.GetDiscRiskList(), [](auto& i) { return i.GetDiscRiskId(); });
     }},
    {"JumpToZephraExtAct", NPTNODE_EXTACT,
     [](const TNorvaneDataRegistry& r) {
         return FirstId(r.GetExtActivityList(), [](auto& i) { return i.GetExtActId(); });
     }},
    {"JumpToZephraProject", NPTNODE_PROJECT,
     [](const TNorvaneDataRegistry& r) { return FirstId(r.GetProjectsList(), [](auto& i) { return i.GetPrjID(); }); }},
    {"JumpToZephraGroup", NPTNODE_ACTGROUP,
     [](const TNorvaneDataRegistry& r) {
         return FirstId(r.GetActGroupsList(), [](auto& i) { return i.GetActGrpId(); });
     }},
};

TEST_F(MainWindowNamedEvents, JumpsOpenThePlanningBoardOnTheObjectFromAnyPage)
{
    OpenWindow();
    // From the home page (the board made by the jump) and from another page (the board shown again).
    for (const TMainTabEnum from : {QZK_TAB_HOME, QZK_TAB_PRIO}) {
        for (const JumpCase& jump : kJumps) {
            SCOPED_TRACE(std::string(jump.Event) + " from page " + std::to_string(TabIndex(from)));
            ShowPage(*window, from, PageChangeBy::Click);
            ASSERT_EQ(window->SelectedTab(), from);
            const int32_t id = jump.SampleId(*window->Registry());
            ASSERT_NE(id, 0) << "the sample has no such object";

            CallGlobalCallback(jump.Event, id);

            EXPECT_EQ(window->SelectedTab(), QZK_TAB_ZEPHRA);
            EXPECT_TRUE(window->MainTabSelect()->IsTabMarked(QZK_TAB_ZEPHRA));
            ASSERT_NE(window->ZephraFrame(), nullptr);
            EXPECT_TRUE(window->ZephraFrame()->isVisible());
            EXPECT_EQ(window->ZephraFrame()->ShownKind(), jump.Kind);
            EXPECT_EQ(window->ZephraFrame()->ShownId(), id);
        }
    }
}

TEST_F(MainWindowNamedEvents, JumpToAProjectFirstBringsTheTreeUpToDateWhenTheBoardAskedForIt)
{
    OpenWindow();
    auto& registry = *window->Registry();
    auto project = registry.NewProjectsItem(registry.GetPersonsList().front());
    project->SetCategory(registry.GetCategoryList().front()->GetCategoryId());
    std::shared_ptr<INorvanePTNode> node;
    ASSERT_FALSE(window->ProjectTree()->FindChild(project->GetPrjID(), NPTNODE_PROJECT, node));

    // A jump, like the tab bar, takes no page change while the home page's refresh holds the loading mark.
    ASSERT_TRUE(WaitForLoadEnd());
    SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, true);
    CallGlobalCallback("JumpToZephraProject", project->GetPrjID());

    EXPECT_TRUE(window->ProjectTree()->FindChild(project->GetPrjID(), NPTNODE_PROJECT, node));
    EXPECT_EQ(window->SelectedTab(), QZK_TAB_ZEPHRA);
    EXPECT_EQ(window->ZephraFrame()->ShownId(), project->GetPrjID());
    SetGlobalState(NorvaneGlobalState_ZEPHRAUPDATETREE, false);
}

TEST_F(MainWindowNamedEvents, JumpToReportTimeOpensTheTimePage)
{
    OpenWindow();
    for (const TMainTabEnum from : {QZK_TAB_HOME, QZK_TAB_DATA, QZK_TAB_TIME}) {
        SCOPED_TRACE(TabIndex(from));
        ShowPage(*window, from, PageChangeBy::Click);
        CallGlobalCallback("JumpToReportTime", 0);
        EXPECT_EQ(window->SelectedTab(), QZK_TAB_TIME);
        ASSERT_NE(window->TimeFrame(), nullptr);
        EXPECT_TRUE(window->TimeFrame()->isVisible());
        EXPECT_TRUE(window->MainTabSelect()->IsTabMarked(QZK_TAB_TIME));
    }
}

TEST_F(MainWindowNamedEvents, AStatusReportThatCompletesAnActivityPlaysTheCheckMark)
{
    OpenWindow();
    TAnimatedPaintBox* mark = window->CheckMarkHost();
    ASSERT_NE(mark, nullptr);
    EXPECT_FALSE(mark->isVisible());
    EXPECT_EQ(mark->geometry(), window->rect().adjusted(120, 120, -120, -120));

    std::shared_ptr<INorvaneActItem> act;
    for (const auto& candidate : window->Registry()->GetActList()) {
        if (candidate->GetStatus() == ACTSTATUS_NORMAL || candidate->GetStatus() == ACTSTATUS_ONGOING) {
            act = candidate;
            break;
        }
    }
    ASSERT_NE(act, nullptr);
    std::shared_ptr<INorvanePTNode> node;
    ASSERT_TRUE(window->ProjectTree()->FindChild(act->GetActId(), NPTNODE_ACT, node));

    // A report that leaves the activity open plays nothing; one that completes it plays the mark.
    for (const TNorvaneActStatus status : {ACTSTATUS_NORMAL, ACTSTATUS_COMPLETED}) {
        SCOPED_TRACE(static_cast<int>(status));
        TQuillonActivityReportForm form(window.get());
        form.SetServices({.ShowSaveFailure = [](QWidget*, const QString& text) { FAIL() << text.toStdString(); },
                          .Beep = [] {}});
        ASSERT_TRUE(form.PrepareActivity(std::dynamic_pointer_cast<INorvanePTActNode>(node), window->Registry()));
        form.show();
        form.SetStatus(status);
        QTest::mouseClick(form.findChild<QPushButton*>(QStringLiteral("bUpdate")), Qt::LeftButton);
        EXPECT_EQ(form.result(), 1);
        EXPECT_EQ(mark->isVisible(), status == ACTSTATUS_COMPLETED);
        EXPECT_EQ(mark->IsRunning(), status == ACTSTATUS_COMPLETED);
    }
    // The mark lies over the pages and hides once played.
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !mark->isVisible(); }, 10000));
    EXPECT_FALSE(mark->IsRunning());

    // Fired again (the argument does not matter), it plays again.
    CallGlobalCallback("ActCompleted", 7);
    EXPECT_TRUE(mark->isVisible());
    EXPECT_TRUE(mark->IsRunning());
}

TEST_F(MainWindowNamedEvents, TheLiveProjectWindowOpensForTheProject)
{
    OpenWindow();
    std::vector<int32_t> opened;
    window->SetOpenCoOpWindowHandler([&](int32_t project) { opened.push_back(project); });
    CallGlobalCallback("OpenCoOpWindow", 42);
    EXPECT_EQ(opened, std::vector<int32_t>{42});
}

TEST_F(MainWindowNamedEvents, TheEventsReachTheWindowThatStartedLastAndNothingOnceItIsGone)
{
    // The event list keeps the first registration of a name for the whole program.
    OpenWindow();
    window.reset();
    CallGlobalCallback("JumpToReportTime", 0);
    CallGlobalCallback("ActCompleted", 1);

    OpenWindow();
    ASSERT_TRUE(WaitForLoadEnd());
    CallGlobalCallback("JumpToReportTime", 0);
    EXPECT_EQ(window->SelectedTab(), QZK_TAB_TIME);
    CallGlobalCallback("ActCompleted", 1);
    EXPECT_TRUE(window->CheckMarkHost()->IsRunning());
}

}  // namespace
}  // namespace quillon::test
