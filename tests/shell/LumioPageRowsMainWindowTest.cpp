// The resource page's rows as a user meets them in the main window over the sample portfolio:
// buttons pressed while the rows are being built, the start dates the rows draw from their
// predecessors, the milestones' probability curves after a run, the right click on the work of a
// person in the person grouping, the hours of group rows, the order of child rows, the dialogs a
// double click and the person symbol open, the hints, the top row that stays when rows hide, and
// the box plots of external activities.

#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QHelpEvent>
#include <QLineEdit>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <tuple>

#include <gtest/gtest.h>

#include "core/FormatSettings.h"
#include "core/data/INorvaneDataItem.h"
#include "core/data/INorvanePersonsItem.h"
#include "dialogs/activity/TNorvaneActivityDialogElements.h"
#include "dialogs/people/NorvanePersonDialog.h"
#include "dialogs/support/DialogTestHelpers.h"
#include "dialogs/support/ModalDialogDriver.h"
#include "model/plan/INorvaneActItem.h"
#include "model/plan/INorvaneDiscRiskItem.h"
#include "model/plan/INorvaneExtActivityItem.h"
#include "model/plan/TNorvaneActStatus.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/support/SampleMainWindow.h"
#include "views/board/page/TZephraFrame.h"
#include "views/board/page/TZephraPageController.h"
#include "views/resources/TLumioFrame.h"
#include "views/resources/TLumioPageController.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "views/resources/TQuillon_LumioElementViewSettings.h"
#include "views/resources/TQuillon_LumioRowListView.h"
#include "views/resources/TQuillon_LumioTimelineView.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon::test {
namespace {

bool LumioRowsPlaced(const TLumioFrame& Page)
{
    return Page.Population() != nullptr && !Page.Population()->IsLoading() && !Page.Population()->LumioElements().empty();
}

void WalkRows(const TQuillon_LumioElementList& Rows, const std::function<void(TQuillon_LumioElement&)>& Visit)
{
    for (const auto& row : Rows) {
        Visit(*row);
        WalkRows(row->ChildElements, Visit);
    }
}

class LumioRowsInMainWindow : public SampleMainWindowFixture {
public:
    using SampleMainWindowFixture::window;

    TLumioFrame* OpenPage()
    {
        OpenWindow();
        PressPageKey(*window, Qt::Key_5);
        TLumioFrame* page = window->LumioFrame();
        if (page == nullptr || !QTest::qWaitForWindowExposed(window.get()) ||
            !QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000))
            return nullptr;
        return page;
    }
    void Click(TLumioFrame& Page, const char* Button)
    {
        QWidget* widget = Page.findChild<QWidget*>(QString::fromLatin1(Button));
        ASSERT_NE(widget, nullptr) << Button;
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(10, 10));
    }
    void RunToTheEnd(TLumioFrame& Page)
    {
        Page.HandleShortCut(QStringLiteral("Ctrl+S"));
        ASSERT_TRUE(QTest::qWaitFor([&] { return Page.Controller()->LastProgress() == kLumioRunComplete; }, 240000));
    }
    // The point of the row list over the row's name, after scrolling the row into view.
    QPoint PointOver(TLumioFrame& Page, const TQuillon_LumioElement& Row)
    {
        Page.Population()->TryToShowItemAt(Row.Item().get(), false, 40);
        QApplication::processEvents();
        return QPoint(int(Row.LeftMargin()) + 80, int(Row.Top - Page.RowList()->VerticalScroll() + Row.Height / 2));
    }
};

// Colours and information switched while a grouping's rows are still being built are what the rows
// show once they arrive, as the buttons say.
TEST_F(LumioRowsInMainWindow, ButtonsPressedDuringABuildHoldForTheArrivingRows)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePrioProject");
    ASSERT_TRUE(page->Population()->IsLoading()) << "the rows are built in the background";
    Click(*page, "iColorProject");
    Click(*page, "iInformationShowDone");
    Click(*page, "iInformationBoxPlot");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    const auto& settings = page->Population()->ViewSettings();
    EXPECT_EQ(settings.ColorMode, LECOLOR_PROJECT);
    EXPECT_TRUE(settings.HideReadyElements);
    EXPECT_TRUE(settings.DrawActBoxPlot);
    int done = 0;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        EXPECT_EQ(Row.ViewSettings, &settings) << Row.MainText;
        if (Row.MarkedAsDone) {
            ++done;
            EXPECT_FALSE(Row.IsShown()) << Row.MainText << " is done and completed rows are hidden";
        }
    });
    EXPECT_GT(done, 0) << "the sample has completed work";
}

// A row's possible start is the latest expected completion among its live predecessors: a deleted
// dependency does not hold it back, and a risk passes on the dates of the work before it.
TEST_F(LumioRowsInMainWindow, StartDatesCountLivePredecessorsThroughRisks)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    RunToTheEnd(*page);
    Click(*page, "iTypePrioProject");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));

    // An activity or external activity after a risk starts no earlier than the work before the risk.
    int afterRisk = 0;
    TQuillon_LumioElement* withPredecessor = nullptr;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if ((Row.Kind() != LET_ACT && Row.Kind() != LET_EXTACT) || !Row.PTNode) return;
        const auto* dependent = Row.PTNode->AsDependentNode();
        for (const auto& dependency : dependent->TargetDependenciesList()) {
            const auto source = dependency ? dependency->GetSource() : nullptr;
            if (!source || dependency->GetNodeItem()->GetIsDeleted()) continue;
            const auto* before = dynamic_cast<const INorvaneActItem*>(source->GetNodeItem().get());
            if (withPredecessor == nullptr && before != nullptr && before->GetDateDone_Exp() > 0) {
                withPredecessor = &Row;
                EXPECT_GE(Row.PossibleStartDate, before->GetDateDone_Exp()) << Row.MainText;
            }
            if (source->GetNodeType() != NPTNODE_DISCRISK) continue;
            const TDateTime beforeRisk = GetLatestDependencyDoneDate(source.get(), DEPENDENCY_NONE);
            if (beforeRisk <= 0) continue;
            ++afterRisk;
            EXPECT_GE(Row.PossibleStartDate, beforeRisk) << Row.MainText;
        }
    });
    ASSERT_NE(withPredecessor, nullptr) << "the sample has planned activities after activities";

    // Every dependency into that row deleted: nothing holds it back once the rows are built again.
    const auto node = withPredecessor->PTNode;
    const std::string name = withPredecessor->MainText;
    EXPECT_GT(withPredecessor->PossibleStartDate, 0) << name;
    for (const auto& dependency : node->AsDependentNode()->TargetDependenciesList())
        if (dependency) dependency->GetNodeItem()->SetIsDeleted(true);
    Click(*page, "iTypePerson");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    Click(*page, "iTypePrioProject");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    bool found = false;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if (!Row.PTNode || !Row.PTNode->IsSame(node)) return;
        found = true;
        EXPECT_EQ(Row.PossibleStartDate, 0) << name << " has only deleted dependencies";
    });
    EXPECT_TRUE(found) << name;
    if (afterRisk == 0) GTEST_LOG_(INFO) << "the sample has no dated work before a risk";
}

// "Show Milestone Cumulative Probability Distribution" after a run: every milestone with results
// draws its curve, rising from its first day to certainty.
TEST_F(LumioRowsInMainWindow, EveryMilestoneWithResultsHasItsProbabilityCurve)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    // Before any run the button starts one; the curves come with its results.
    ASSERT_FALSE(window->SchedulerInstance()->HasBeenRun());
    Click(*page, "iInformationShowProbPlot");
    ASSERT_TRUE(QTest::qWaitFor([&] { return page->Controller()->LastProgress() == kLumioRunComplete; }, 240000));
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    const TNorvaneScheduler_SchedulerInstance* scheduler = window->SchedulerInstance();
    const TDateTime first = std::floor(page->Population()->ViewSettings().StartDate);
    const auto days = size_t(page->Population()->ViewSettings().SimDayCount);
    int curves = 0;
    int reached = 0;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(Row.Item().get());
        if (Row.Kind() != LET_MILESTONE || !Row.IsShown() || milestone == nullptr || milestone->GetStartpoint()) return;
        EXPECT_GT(Row.BottomMargin, 0) << Row.MainText;
        if (milestone->GetMilestoneReached()) {
            // Reached before the first day: done on every day, though the run leaves it out.
            ++reached;
            EXPECT_EQ(Row.PreparedDayDataArray, std::vector<float>(days, 1.0f)) << Row.MainText;
            return;
        }
        const float last = scheduler->GetDonePropabilityForItem(milestone, first + double(days) - 1);
        if (last < 0) {
            EXPECT_TRUE(Row.PreparedDayDataArray.empty()) << Row.MainText;
            return;
        }
        ++curves;
        ASSERT_EQ(Row.PreparedDayDataArray.size(), days) << Row.MainText;
        float previous = 0;
        for (float p : Row.PreparedDayDataArray) {
            EXPECT_GE(p, previous) << Row.MainText;
            previous = p;
        }
        EXPECT_FLOAT_EQ(Row.PreparedDayDataArray.back(), last) << Row.MainText;
    });
    EXPECT_GT(curves, 0) << "the run has results for milestones";
    EXPECT_GT(reached, 0) << "the sample's reached milestones have their full band";
    page->Timeline()->repaint();
}

// The curve through the other ways a user reaches it: the button pressed after a run, then a
// reload, a second run, a run on the board while away, a single random schedule, or a round trip
// through another grouping. After each, every milestone that had its curve still has one and draws
// grid and curve in its band; after a new run, every milestone that run has results for.
struct CurvePathCase {
    const char* Name;
    // The steps run the scheduler again: the curves are the new run's.
    bool NewRun;
    std::function<void(LumioRowsInMainWindow&, TLumioFrame&)> Steps;
};

class LumioCurvePaths : public LumioRowsInMainWindow, public ::testing::WithParamInterface<CurvePathCase> {
public:
    // Starts a run by Start and waits for its end (the last run's progress still reads complete).
    static void RunAndWait(LumioRowsInMainWindow& Test, const std::function<void()>& Start,
                           const std::function<float()>& Progress, float Complete)
    {
        const TNorvaneScheduler_SchedulerInstance* scheduler = Test.window->SchedulerInstance();
        const int32_t before = scheduler->GetActiveBGJobId();
        Start();
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return scheduler->GetActiveBGJobId() != before && !scheduler->GetBGJobActive() && Progress() == Complete; },
            240000));
        QApplication::processEvents();
    }
};

TEST_P(LumioCurvePaths, EveryMilestoneKeepsItsCurve)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    RunToTheEnd(*page);
    Click(*page, "iInformationShowProbPlot");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    std::set<int32_t> withCurves;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(Row.Item().get());
        if (Row.Kind() == LET_MILESTONE && milestone != nullptr && !Row.PreparedDayDataArray.empty())
            withCurves.insert(milestone->GetMilestoneId());
    });
    ASSERT_FALSE(withCurves.empty()) << "the run has results for milestones";

    GetParam().Steps(*this, *page);
    if (HasFatalFailure()) return;
    QApplication::processEvents();
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    ASSERT_TRUE(page->Population()->ViewSettings().ShowProbabilityPlot);
    const auto days = size_t(page->Population()->ViewSettings().SimDayCount);
    RecordingTimeLineCanvas canvas(4000, int(page->Population()->ContentHeight()) + 100);
    page->Population()->DrawOnCanvas(canvas, QPointF(0, 0), page->BaseInfo().StartDate, 2, {});
    const TNorvaneScheduler_SchedulerInstance* scheduler = window->SchedulerInstance();
    const TDateTime first = std::floor(page->Population()->ViewSettings().StartDate);
    size_t curves = 0;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        const auto* milestone = dynamic_cast<const INorvaneMilestonesItem*>(Row.Item().get());
        if (Row.Kind() != LET_MILESTONE || !Row.IsShown() || milestone == nullptr || milestone->GetStartpoint()) return;
        EXPECT_GT(Row.BottomMargin, 0) << Row.MainText;
        // After a new run: the milestones it has results for (a milestone reached meanwhile has none).
        const bool results = GetParam().NewRun
                                 ? scheduler->GetDonePropabilityForItem(milestone, first + double(days) - 1) >= 0
                                 : withCurves.count(milestone->GetMilestoneId()) > 0;
        if (!results) return;
        ++curves;
        EXPECT_EQ(Row.PreparedDayDataArray.size(), days) << Row.MainText;
        const double bandTop = Row.Top + Row.Height;
        size_t drawn = 0;
        for (const TimeLinePrimitive& p : canvas.Primitives())
            if (p.Rect.center().y() > bandTop && p.Rect.center().y() < bandTop + Row.BottomMargin) ++drawn;
        EXPECT_GT(drawn, 0U) << Row.MainText << ": an empty band";
    });
    if (GetParam().NewRun)
        EXPECT_GT(curves, 0U) << "the new run has results for milestones";
    else
        EXPECT_EQ(curves, withCurves.size());
}

INSTANTIATE_TEST_SUITE_P(
    Paths, LumioCurvePaths,
    ::testing::Values(
        CurvePathCase{"Nothing", false, [](LumioRowsInMainWindow&, TLumioFrame&) {}},
        CurvePathCase{"AReload", false,
                      [](LumioRowsInMainWindow& Test, TLumioFrame& Page) {
                          const std::shared_ptr<INorvaneMilestonesItem> before =
                              Test.window->Registry()->GetMilestonesList().front();
                          Page.HandleShortCut(QStringLiteral("Ctrl+R"));
                          ASSERT_TRUE(QTest::qWaitFor(
                              [&] { return Test.window->Registry()->GetMilestonesItem(before->GetMilestoneId()) != before; },
                              60000))
                              << "the reload replaces the rows";
                      }},
        CurvePathCase{"ASecondRun", true,
                      [](LumioRowsInMainWindow& Test, TLumioFrame& Page) {
                          LumioCurvePaths::RunAndWait(
                              Test, [&] { Page.HandleShortCut(QStringLiteral("Ctrl+S")); },
                              [&] { return Page.Controller()->LastProgress(); }, kLumioRunComplete);
                      }},
        CurvePathCase{"ARunOnTheBoardWhileAway", true,
                      [](LumioRowsInMainWindow& Test, TLumioFrame&) {
                          PressPageKey(*Test.window, Qt::Key_4);
                          TZephraFrame* board = Test.window->ZephraFrame();
                          ASSERT_NE(board, nullptr);
                          LumioCurvePaths::RunAndWait(
                              Test, [&] { QTest::keyClick(Test.window.get(), Qt::Key_S, Qt::ControlModifier); },
                              [&] { return board->Controller()->LastProgress(); }, kZephraRunComplete);
                          PressPageKey(*Test.window, Qt::Key_5);
                      }},
        CurvePathCase{"ARandomSchedule", false,
                      [](LumioRowsInMainWindow& Test, TLumioFrame& Page) {
                          Test.Click(Page, "iRandom");
                          ASSERT_TRUE(Page.Population()->IsRandomSim());
                      }},
        CurvePathCase{"AnotherGroupingAndBack", false,
                      [](LumioRowsInMainWindow& Test, TLumioFrame& Page) {
                          Test.Click(Page, "iTypePrioProject");
                          ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(Page); }, 60000));
                          Test.Click(Page, "iTypePrioPoint");
                      }}),
    [](const ::testing::TestParamInfo<CurvePathCase>& info) { return std::string(info.param.Name); });

// A random schedule is a look at one possible future, shown on this page only: the last run's dates
// on the plan rows, its merged passes that the other pages' probabilities come from, and what the
// scheduler answers for them stay the run's. It used to run on the shared scheduler, writing one
// random pass's dates onto the rows every page shows and dropping the run's passes.
TEST_F(LumioRowsInMainWindow, ARandomScheduleLeavesTheLastRunsResultsToEveryPage)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    RunToTheEnd(*page);
    const TNorvaneScheduler_SchedulerInstance* scheduler = window->SchedulerInstance();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !scheduler->GetBGJobActive(); }, 60000));
    QApplication::processEvents();
    struct Results {
        TDateTime Sim, Expected, P90;
        float Probability;
    };
    const TDateTime halfYear = std::floor(page->Population()->ViewSettings().StartDate) + 182;
    const auto results = [&] {
        std::map<int32_t, Results> byMilestone;
        for (const auto& milestone : window->Registry()->GetMilestonesList())
            if (milestone && !milestone->GetIsDeleted())
                byMilestone[milestone->GetMilestoneId()] = {milestone->GetDateDone_Sim(), milestone->GetDateDone_Exp(),
                                                            milestone->GetDateDone_P90(),
                                                            scheduler->GetDonePropabilityForItem(milestone.get(), halfYear)};
        return byMilestone;
    };
    const auto externals = [&] {
        std::map<int32_t, std::pair<TDateTime, TDateTime>> byId;
        for (const auto& ext : window->Registry()->GetExtActivityList())
            if (ext) byId[ext->GetExtActId()] = {ext->GetSimStartDate(), ext->GetSimReadyDate()};
        return byId;
    };
    const auto before = results();
    const auto externalsBefore = externals();
    const int32_t passes = scheduler->GetMergedPassCount();
    ASSERT_GT(passes, 0);
    ASSERT_TRUE(std::any_of(before.begin(), before.end(), [](const auto& Entry) { return Entry.second.Sim > 0; }))
        << "the run placed milestones";

    Click(*page, "iRandom");
    ASSERT_TRUE(page->Population()->IsRandomSim());
    QApplication::processEvents();

    EXPECT_EQ(scheduler->GetMergedPassCount(), passes) << "the run's passes stay";
    const auto after = results();
    ASSERT_EQ(after.size(), before.size());
    for (const auto& [id, was] : before) {
        const Results& now = after.at(id);
        EXPECT_EQ(now.Sim, was.Sim) << "milestone " << id;
        EXPECT_EQ(now.Expected, was.Expected) << "milestone " << id;
        EXPECT_EQ(now.P90, was.P90) << "milestone " << id;
        EXPECT_FLOAT_EQ(now.Probability, was.Probability) << "milestone " << id;
    }
    EXPECT_EQ(externals(), externalsBefore);
}

// In the person grouping a right click on a person's activity opens its description; the person's
// own row opens none.
TEST_F(LumioRowsInMainWindow, ARightClickOnAPersonsWorkOpensItsDescription)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePerson");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    std::shared_ptr<INorvanePTNode> asked;
    int asks = 0;
    page->OnShowDescription = [&](const std::shared_ptr<INorvanePTNode>& Node, QPoint) {
        asked = Node;
        ++asks;
    };
    TQuillon_LumioElement* person = nullptr;
    TQuillon_LumioElement* work = nullptr;
    for (const auto& row : page->Population()->LumioElements()) {
        for (const auto& child : row->ChildElements)
            if (child->Kind() == LET_ACT && child->IsShown()) {
                person = row.get();
                work = child.get();
                break;
            }
        if (work != nullptr) break;
    }
    ASSERT_NE(work, nullptr) << "someone in the sample has work";

    QTest::mouseClick(page->RowList(), Qt::RightButton, {}, PointOver(*page, *person));
    EXPECT_EQ(asks, 0) << "a person's row has no description";
    QTest::mouseClick(page->RowList(), Qt::RightButton, {}, PointOver(*page, *work));
    ASSERT_EQ(asks, 1);
    ASSERT_NE(asked, nullptr);
    EXPECT_TRUE(asked->IsSame(work->PTNode));
}


// A group row's hours are what a user adds up from its children: the open, scheduled work of its
// activities, the hours its subgroups show and the work behind likely risks.
TEST_F(LumioRowsInMainWindow, AGroupsHoursAreTheSumOfWhatItsChildrenStandFor)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePrioProject");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    std::function<double(const TQuillon_LumioElement&)> expected = [&](const TQuillon_LumioElement& Row) {
        double hours = 0;
        for (const auto& child : Row.ChildElements) {
            if (child->Kind() == LET_ACTGROUP) {
                hours += expected(*child);
            } else if (child->Kind() == LET_ACT) {
                const auto* act = dynamic_cast<const INorvaneActItem*>(child->Item().get());
                if (act->GetStatisticsValid() && act->GetStatus() == ACTSTATUS_NORMAL && act->GetIsConnectedToPrioPoint())
                    hours += act->GetTimeLeft_Exp();
            } else if (child->Kind() == LET_DISCRISK) {
                if (dynamic_cast<const INorvaneDiscRiskItem*>(child->Item().get())->GetRiskProbability() > 50)
                    hours += expected(*child);
            }
        }
        return hours;
    };
    int groups = 0;
    int withWork = 0;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if (Row.Kind() != LET_ACTGROUP) return;
        ++groups;
        const double hours = expected(Row);
        withWork += hours > 0 ? 1 : 0;
        EXPECT_EQ(Row.RightText, FormatFloat(hours, 0) + " h") << Row.MainText;
    });
    EXPECT_GT(groups, 0);
    EXPECT_GT(withWork, 0) << "some group of the sample has work left";
}

// Under a priority point, earlier work comes first; work done on the same day goes by kind and then
// from the top of the planning board down; a risk goes by the day it is resolved.
TEST_F(LumioRowsInMainWindow, ChildRowsGoByDateThenKindThenPlaceOnTheBoard)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    auto date = [](const TQuillon_LumioElement& Row) -> TDateTime {
        if (const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(Row.Item().get())) return risk->GetResolvedDate();
        if (const auto* act = dynamic_cast<const INorvaneActItem*>(Row.Item().get())) return act->GetDateDone_Exp();
        if (const auto* ext = dynamic_cast<const INorvaneExtActivityItem*>(Row.Item().get())) return ext->GetDateDone_Exp();
        if (const auto* m = dynamic_cast<const INorvaneMilestonesItem*>(Row.Item().get())) return m->GetDateDone_Exp();
        return 0;
    };
    auto place = [](const TQuillon_LumioElement& Row) -> double {
        if (const auto* risk = dynamic_cast<const INorvaneDiscRiskItem*>(Row.Item().get())) return risk->GetPositionY();
        if (const auto* act = dynamic_cast<const INorvaneActItem*>(Row.Item().get())) return act->GetPositionY();
        if (const auto* ext = dynamic_cast<const INorvaneExtActivityItem*>(Row.Item().get())) return ext->GetPositionY();
        if (const auto* m = dynamic_cast<const INorvaneMilestonesItem*>(Row.Item().get())) return m->GetPositionY();
        return 0;
    };
    int pairs = 0;
    for (const auto& point : page->Population()->LumioElements()) {
        const auto& children = point->ChildElements;
        for (size_t i = 1; i < children.size(); ++i) {
            const TQuillon_LumioElement& a = *children[i - 1];
            const TQuillon_LumioElement& b = *children[i];
            ++pairs;
            const auto key = [&](const TQuillon_LumioElement& Row) { return std::make_tuple(date(Row), int(Row.Kind()), place(Row)); };
            EXPECT_LE(key(a), key(b)) << a.MainText << " before " << b.MainText;
        }
    }
    EXPECT_GT(pairs, 0);
}

// A double click on an activity's row opens its dialog; the saved name shows in the row.
TEST_F(LumioRowsInMainWindow, ADoubleClickOpensTheRowsEditDialog)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePrioProject");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    TQuillon_LumioElement* act = nullptr;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if (act == nullptr && Row.Kind() == LET_ACT && Row.IsShown() && Row.PTNode) act = &Row;
    });
    ASSERT_NE(act, nullptr);
    const auto item = std::dynamic_pointer_cast<INorvaneActItem>(act->Item());
    bool shown = false;
    WhenDialogShows([&](TNorvaneObjectDialog& dialog) {
        shown = true;
        auto* name = FindNamed<TNorvaneActivityDialogNameElement>(dialog, "ActivityNameElement");
        ASSERT_NE(name, nullptr);
        name->Edit->setText(QStringLiteral("Renamed from its row"));
        PressStdButton(dialog, TNorvaneObjectDialogStdButtons::NODStdButton_SAVE);
    });
    QTest::mouseDClick(page->RowList(), Qt::LeftButton, {}, PointOver(*page, *act));
    ASSERT_TRUE(shown);
    EXPECT_EQ(item->GetActName(), "Renamed from its row");
    QApplication::processEvents();
    const TQuillon_LumioElement* row = page->Population()->FindElementForItem(item.get());
    ASSERT_NE(row, nullptr);
    EXPECT_NE(row->MainText.find("Renamed from its row"), std::string::npos) << row->MainText;
}

// The person symbol of an activity row opens the reassignment dialog for the selected activity.
TEST_F(LumioRowsInMainWindow, ThePersonSymbolOpensTheReassignmentDialog)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePerson");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    TQuillon_LumioElement* act = nullptr;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if (act == nullptr && Row.Kind() == LET_ACT && Row.IsShown() && Row.PersonItem) act = &Row;
    });
    ASSERT_NE(act, nullptr);
    QString title;
    WhenModalShows<QDialog>([&](QDialog& dialog) {
        title = dialog.objectName();
        dialog.reject();
    });
    const QPoint over = PointOver(*page, *act);
    const int symbolX = std::min(370, page->RowList()->width() - 32 - 35 - 3) + 16;
    QTest::mouseClick(page->RowList(), Qt::LeftButton, {}, QPoint(symbolX, over.y()));
    EXPECT_EQ(title, QStringLiteral("QuillonChangeDev"));
    EXPECT_TRUE(act->Selected());
}

// After a random schedule, the rebuild that a reassignment in the person grouping causes shows the
// expected schedule again, and its rows sum as a fresh person grouping's do.
TEST_F(LumioRowsInMainWindow, AReassignmentAfterARandomScheduleRebuildsTheExpectedRows)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePerson");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    Click(*page, "iRandom");
    ASSERT_TRUE(page->Population()->IsRandomSim());

    TQuillon_LumioElement* act = nullptr;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if (act == nullptr && Row.Kind() == LET_ACT && Row.IsShown() && Row.PersonItem) act = &Row;
    });
    ASSERT_NE(act, nullptr);
    const auto item = act->Item();
    const int32_t before = act->PersonItem->GetPersonID();
    int32_t chosen = 0;
    WhenModalShows<QDialog>([&](QDialog& dialog) {
        auto* people = dialog.findChild<QComboBox*>(QStringLiteral("cbPeople"));
        ASSERT_NE(people, nullptr);
        people->setFocus();
        QTest::keyClick(people, Qt::Key_Home);
        for (int i = 0; i < people->count() && chosen == 0; ++i) {
            const int32_t id = NorvanePersonDialog_GetSelectedPersonId(*people);
            if (id > 0 && id != before) chosen = id;
            else QTest::keyClick(people, Qt::Key_Down);
        }
        QTest::mouseClick(dialog.findChild<QWidget*>(QStringLiteral("ApplyButton")), Qt::LeftButton);
    });
    const QPoint over = PointOver(*page, *act);
    const int symbolX = std::min(370, page->RowList()->width() - 32 - 35 - 3) + 16;
    QTest::mouseClick(page->RowList(), Qt::LeftButton, {}, QPoint(symbolX, over.y()));
    ASSERT_GT(chosen, 0) << "another person was chosen";
    // The rebuilt rows have the activity under its new person.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        const TQuillon_LumioElement* row = page->Population()->FindElementForItem(item.get());
        return LumioRowsPlaced(*page) && row != nullptr && row->PersonItem && row->PersonItem->GetPersonID() == chosen;
    }, 60000));

    const auto figures = [&] {
        std::vector<std::pair<std::string, std::string>> rows;
        WalkRows(page->Population()->LumioElements(),
                 [&](TQuillon_LumioElement& Row) { rows.emplace_back(Row.MainText, Row.RightText); });
        return rows;
    };
    EXPECT_FALSE(page->Population()->IsRandomSim());
    EXPECT_FALSE(page->Population()->ViewSettings().IsRandomSim);
    EXPECT_EQ(page->SubTitle(), QStringLiteral("Expectancy simulation"));
    const auto rebuilt = figures();
    Click(*page, "iTypePerson");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    EXPECT_EQ(rebuilt, figures());
}

// Hints: the kind over a row's symbol, the person's name or the scheduled work over its right end.
TEST_F(LumioRowsInMainWindow, RowsTellTheirKindAndTheirRightFigureInHints)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePerson");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    TQuillon_LumioElement* person = page->Population()->LumioElements().front().get();
    TQuillon_LumioElement* act = nullptr;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if (act == nullptr && Row.Kind() == LET_ACT && Row.IsShown() && Row.PersonItem) act = &Row;
    });
    ASSERT_NE(act, nullptr);
    auto hintAt = [&](QPoint At) {
        QToolTip::hideText();
        QHelpEvent help(QEvent::ToolTip, At, page->RowList()->mapToGlobal(At));
        (void)QApplication::sendEvent(page->RowList(), &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    const int rightEnd = page->RowList()->width() - 20;
    struct HintCase {
        TQuillon_LumioElement* Row;
        int X;
        QStringList Expected;
    };
    const auto* personItem = dynamic_cast<const INorvanePersonsItem*>(person->Item().get());
    const QString kind = personItem->GetVacant()      ? "Vacant Developer"
                         : personItem->GetImaginary() ? "Imaginary - a developer placeholder"
                         : personItem->GetTeam()      ? "Team"
                         : personItem->GetDeveloper() ? "Developer"
                                                      : "Person";
    const QString name = QString::fromStdString(act->PersonItem->GetFirstName() + " " + act->PersonItem->GetLastName());
    for (const HintCase& c :
         {HintCase{person, 16, {kind}}, HintCase{person, rightEnd, {QStringLiteral("Scheduled work")}},
          HintCase{act, int(act->LeftMargin()) + 16,
                   {QStringLiteral("Activity"), QStringLiteral("Activity (not scheduled)")}},
          HintCase{act, rightEnd, {name}}}) {
        const QPoint over = PointOver(*page, *c.Row);
        const QString hint = hintAt(QPoint(c.X, over.y()));
        EXPECT_TRUE(c.Expected.contains(hint)) << hint.toStdString() << " over " << c.Row->MainText;
    }
    EXPECT_TRUE(page->RowList()->HintAt(QPointF(act->LeftMargin() + 120, PointOver(*page, *act).y())).isEmpty())
        << "the name itself has no hint";
}

// Hiding the completed rows keeps the row at the top of the list where it is.
TEST_F(LumioRowsInMainWindow, HidingCompletedRowsKeepsTheTopRowInPlace)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    Click(*page, "iTypePrioProject");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    // An open row with completed rows above it.
    TQuillon_LumioElement* target = nullptr;
    bool doneAbove = false;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        if (Row.MarkedAsDone) doneAbove = true;
        else if (target == nullptr && doneAbove && Row.IsShown() && Row.Kind() == LET_ACT) target = &Row;
    });
    ASSERT_NE(target, nullptr) << "the sample has completed work above open work";
    page->Population()->TryToShowItemAt(target->Item().get(), false, 2);
    QApplication::processEvents();
    const float before = target->Top - page->RowList()->VerticalScroll();
    ASSERT_NEAR(before, 2, 1.5);
    Click(*page, "iInformationShowDone");
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_NEAR(target->Top - page->RowList()->VerticalScroll(), 2, 1.5) << target->MainText;
    double distance = 0;
    EXPECT_EQ(page->Population()->FindElementAt(distance, page->RowList()->VerticalScroll() + 16), target);
}

// "Show Uncertainty as Boxplot" draws the spread of external activities as it does of activities.
TEST_F(LumioRowsInMainWindow, ExternalActivitiesDrawTheirBoxPlots)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    RunToTheEnd(*page);
    Click(*page, "iTypePrioProject");
    ASSERT_TRUE(QTest::qWaitFor([&] { return LumioRowsPlaced(*page); }, 60000));
    TQuillon_LumioElement* ext = nullptr;
    WalkRows(page->Population()->LumioElements(), [&](TQuillon_LumioElement& Row) {
        const auto* item = dynamic_cast<const INorvaneExtActivityItem*>(Row.Item().get());
        if (ext == nullptr && Row.Kind() == LET_EXTACT && Row.IsShown() && item && item->GetDateDone_P90() > 0) ext = &Row;
    });
    ASSERT_NE(ext, nullptr) << "the sample's run dates an external activity";
    auto onRow = [&] {
        RecordingTimeLineCanvas canvas(2000, int(page->Population()->ContentHeight()) + 100);
        page->Population()->DrawOnCanvas(canvas, QPointF(0, 0), page->BaseInfo().StartDate, 2, {});
        size_t count = 0;
        for (const TimeLinePrimitive& p : canvas.Primitives())
            if (p.Rect.center().y() > ext->Top && p.Rect.center().y() < ext->Top + ext->Height) ++count;
        return count;
    };
    const size_t without = onRow();
    Click(*page, "iInformationBoxPlot");
    EXPECT_GT(onRow(), without) << ext->MainText;
}

// At the window's minimum size the search stays in the list's header, its field usable.
TEST_F(LumioRowsInMainWindow, TheSearchStaysAtTheWindowsMinimumSize)
{
    TLumioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    window->resize(window->minimumSizeHint().expandedTo(window->minimumSize()));
    QApplication::processEvents();
    auto* search = page->findChild<QWidget*>(QStringLiteral("SearchTool"));
    auto* header = page->findChild<QWidget*>(QStringLiteral("LumioElementHeaderScrollBox"));
    auto* field = page->findChild<QLineEdit*>(QStringLiteral("eSearchText"));
    ASSERT_NE(search, nullptr);
    ASSERT_NE(header, nullptr);
    ASSERT_NE(field, nullptr);
    EXPECT_TRUE(search->isVisible());
    EXPECT_TRUE(header->rect().contains(search->geometry())) << "the search ends inside the list's header";
    EXPECT_GE(field->width(), 60);
    QTest::mouseClick(field, Qt::LeftButton);
    QTest::keyClicks(field, QStringLiteral("a"));
    EXPECT_EQ(field->text(), QStringLiteral("a"));
}
}  // namespace
}  // namespace quillon::test
