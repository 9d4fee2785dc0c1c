// The resource page in the main window over the sample portfolio: Ctrl+5 opens it, its rows come
// from the background build in each grouping, a scheduler run goes to its end and shows the
// expected schedule, one random schedule is shown until the next regrouping, and a row's right
// click reaches the description overlay's hook; the analysis buttons and the date hint bubble.

#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>

#include <gtest/gtest.h>

#include "model/plan/INorvaneMilestonesItem.h"
#include "model/tree/NorvaneProjectTreeInterfaces.h"
#include "scheduling/NorvaneAnalysis.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/support/SampleMainWindow.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/resources/TLumioFrame.h"
#include "views/resources/TLumioPageController.h"
#include "views/resources/TLumioTimelineNavigation.h"
#include "views/resources/TQuillon_LumioElement.h"
#include "views/resources/TQuillon_LumioElementPopulation.h"
#include "views/resources/TQuillon_LumioTimelineView.h"
#include "widgets/timeline/TWorkScheduleHintBubble.h"

namespace quillon::test {
namespace {

using LumioPageInMainWindow = SampleMainWindowFixture;

bool RowsPlaced(const TLumioFrame& Page)
{
    return Page.Population() != nullptr && !Page.Population()->IsLoading() && !Page.Population()->LumioElements().empty();
}

TEST_F(LumioPageInMainWindow, ShowsEveryGroupingRunsTheSchedulerAndShowsARandomSchedule)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_5);
    TLumioFrame* page = window->LumioFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    EXPECT_TRUE(page->isVisible());
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000)) << "no rows by priority point";
    EXPECT_EQ(page->Population()->PopulationType(), POPTYPE_PRIO);
    EXPECT_TRUE(page->Timeline()->isEnabled());
    EXPECT_EQ(page->SubTitle(), QStringLiteral("Expectancy simulation"));

    // The three groupings, by their buttons; each brings its own rows.
    struct Grouping {
        const char* Button;
        TQuillon_LumioPopulationType Type;
        TQuillon_LumioElementType TopKind;
    };
    for (const Grouping& g : {Grouping{"iTypePerson", POPTYPE_DEVELOPER, LET_PERSON},
                              Grouping{"iTypePrioProject", POPTYPE_PROJECT, LET_PROJECT},
                              Grouping{"iTypePrioPoint", POPTYPE_PRIO, LET_MILESTONE}}) {
        QWidget* button = page->findChild<QWidget*>(QString::fromLatin1(g.Button));
        ASSERT_NE(button, nullptr) << g.Button;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        EXPECT_EQ(page->Population()->PopulationType(), g.Type) << g.Button;
        ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000)) << g.Button;
        EXPECT_EQ(page->Population()->LumioElements().front()->ElementType, g.TopKind) << g.Button;
        page->Timeline()->repaint();
    }

    // Two clicks in a row: only the second grouping's rows arrive.
    page->TypeSelectorChanged(1);
    page->TypeSelectorChanged(2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));
    QTest::qWait(50);
    EXPECT_EQ(page->Population()->PopulationType(), POPTYPE_PROJECT);
    for (const auto& row : page->Population()->LumioElements())
        EXPECT_EQ(row->ElementType, LET_PROJECT);
    page->TypeSelectorChanged(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));

    // A wheel turn over the timeline zooms in and keeps the left edge's date.
    QKeyEvent pan(QEvent::KeyPress, Qt::Key_D, Qt::NoModifier, QStringLiteral("d"));
    page->KeyDownHandler(&pan);
    EXPECT_FLOAT_EQ(page->BaseInfo().PanOffset, kLumioKeyPanStep);
    const TDateTime left = LumioDateAt(page->BaseInfo(), 0);
    QWheelEvent wheel(QPointF(50, 50), page->Timeline()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page->Timeline(), &wheel);
    EXPECT_NEAR(page->BaseInfo().PixelsPerDay, kLumioStartPixelsPerDay * kLumioWheelZoomIn, 1e-4);
    EXPECT_NEAR(LumioDateAt(page->BaseInfo(), 0), left, 1e-4);
    EXPECT_NEAR(page->Timeline()->TimeLine().PixelsPerDay, page->BaseInfo().PixelsPerDay, 1e-6);

    // Ctrl+S: one run to its end; the rows then show the expected schedule.
    TLumioPageController* controller = page->Controller();
    page->HandleShortCut(QStringLiteral("Ctrl+S"));
    EXPECT_EQ(controller->RunsStarted(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->LastProgress() == kLumioRunComplete; }, 240000));
    EXPECT_FALSE(window->SchedulerInstance()->GetBGJobActive());
    EXPECT_FALSE(page->Population()->FutureArray().empty());
    EXPECT_EQ(page->SubTitle(), QStringLiteral("Expectancy simulation"));
    page->Timeline()->repaint();

    // One random schedule, shown until the next change of grouping.
    QTest::mouseClick(page->findChild<QWidget*>(QStringLiteral("iRandom")), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(page->Population()->IsRandomSim());
    EXPECT_EQ(page->SubTitle(), QStringLiteral("Random simulation"));
    EXPECT_FALSE(page->Population()->FutureArray().empty());
    page->Timeline()->repaint();
    page->TypeSelectorChanged(1);
    EXPECT_EQ(page->SubTitle(), QStringLiteral("Expectancy simulation"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));

    // A right click asks for the description overlay: the main window hooks in its overlay.
    page->TypeSelectorChanged(0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));
    const TQuillon_LumioElement* row = page->Population()->LumioElements().front().get();
    EXPECT_TRUE(page->ShowDescriptionOverlay(row, QPoint(10, 10)));
    ASSERT_NE(window->DescriptionOverlay(), nullptr);
    if (row->PTNode && row->PTNode->GetNodeType() >= NPTNODE_PROJECT && row->PTNode->GetNodeType() <= NPTNODE_DISCRISK) {
        EXPECT_TRUE(window->DescriptionOverlay()->isVisible());
        EXPECT_TRUE(window->DescriptionOverlay()->ActiveNode()->IsSame(row->PTNode));
    }
    window->DescriptionOverlay()->CloseOverlay();
    std::shared_ptr<INorvanePTNode> asked;
    page->OnShowDescription = [&](const std::shared_ptr<INorvanePTNode>& Node, QPoint) { asked = Node; };
    EXPECT_TRUE(page->ShowDescriptionOverlay(row, QPoint(10, 10)));
    EXPECT_EQ(asked, row->PTNode);
}

TEST_F(LumioPageInMainWindow, AvailabilityIsOfferedForPeopleOnlyAndGroupColouringNotForPeople)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_5);
    TLumioFrame* page = window->LumioFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));
    auto* availability = page->findChild<QWidget*>(QStringLiteral("iInformationShowAvailability"));
    auto* group = page->findChild<QWidget*>(QStringLiteral("iColorGroup"));
    ASSERT_NE(availability, nullptr);
    EXPECT_TRUE(availability->testAttribute(Qt::WA_TransparentForMouseEvents));
    page->ColorSelectorChanged(2);
    page->TypeSelectorChanged(1);
    EXPECT_FALSE(availability->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_TRUE(group->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(page->Population()->ViewSettings().ColorMode, LECOLOR_PROJECT) << "people are not coloured by group";
    page->TypeSelectorChanged(0);
    EXPECT_TRUE(availability->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_FALSE(group->testAttribute(Qt::WA_TransparentForMouseEvents));
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));
}

// The analysis buttons: without a selected priority point (and no earlier result) they ask for one;
// with one selected they open that analysis' dialog on it.
TEST_F(LumioPageInMainWindow, AnalysisButtonsOpenTheSelectedPrioPointsDialogOrAskForOne)
{
    NorvaneAnalysis_FinalizeStore();
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_5);
    TLumioFrame* page = window->LumioFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));
    for (TLumioAnalysis kind : {TLumioAnalysis::Criticality, TLumioAnalysis::Bottleneck, TLumioAnalysis::KeyPerson})
        EXPECT_FALSE(page->AnalysisMarkerShown(kind));

    const char* const buttons[] = {"iAnalyseCriticality", "iAnalyseBottleneck", "iAnalyseKeyPerson"};
    for (const char* name : buttons) {
        messages->ClearShown();
        auto* button = page->findChild<QWidget*>(QString::fromLatin1(name));
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(10, 10));
        ASSERT_EQ(messages->Shown().size(), 1U) << name;
        EXPECT_EQ(messages->Shown().front().Text, QStringLiteral("Please select a Prio Point to analyze first."));
    }

    // A priority point's row selected: the criticality dialog opens on it (closed here at once).
    const auto& rows = page->Population()->LumioElements();
    const auto prioRow = std::find_if(rows.begin(), rows.end(), [](const auto& Row) {
        const auto milestone = std::dynamic_pointer_cast<INorvanePTMilestoneNode>(Row->PTNode);
        return milestone && milestone->GetMilestoneItem() && milestone->GetMilestoneItem()->GetPriopoint();
    });
    ASSERT_NE(prioRow, rows.end()) << "the sample portfolio has priority points";
    ASSERT_TRUE(page->Population()->FindAndSelectNode((*prioRow)->PTNode.get()));
    EXPECT_EQ(LumioAnalysisPrioPoint(TLumioAnalysis::Criticality, page->Population()->GetSelectedNode()),
              (*prioRow)->PTNode);
    messages->ClearShown();
    bool dialogSeen = false;
    QTimer::singleShot(0, page, [&] {
        if (auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            dialogSeen = true;
            dialog->reject();
        }
    });
    page->OpenAnalysis(TLumioAnalysis::Criticality);
    EXPECT_TRUE(dialogSeen);
    EXPECT_TRUE(messages->Shown().empty());
    NorvaneAnalysis_FinalizeStore();
}

// The date hint bubble over the timeline: a right click locks it at the day under the pointer with
// that day's text, Right moves it one day on, and a wheel turn lets it go.
TEST_F(LumioPageInMainWindow, TheDateHintBubbleLocksOnARightClickMovesByKeysAndGoesOnAZoom)
{
    OpenWindow();
    ASSERT_TRUE(window);
    PressPageKey(*window, Qt::Key_5);
    TLumioFrame* page = window->LumioFrame();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return RowsPlaced(*page); }, 60000));
    TWorkScheduleHintBubble* bubble = page->HintBubble();
    ASSERT_NE(bubble, nullptr);
    EXPECT_TRUE(bubble->isHidden());

    const QPoint at(200, 20);
    QTest::mouseClick(page->Timeline(), Qt::RightButton, {}, at);
    EXPECT_TRUE(bubble->isVisible());
    EXPECT_TRUE(bubble->HintLocked);
    EXPECT_EQ(bubble->MarkedDate, std::floor(LumioDateAt(page->BaseInfo(), at.x())));
    EXPECT_FALSE(bubble->HintLabel(1)->text().isEmpty()) << "the day is named";
    // Over the first row (a priority point) or the schedule rule: some text below the date.
    bool anyText = false;
    for (int i = 2; i <= 5; ++i)
        anyText = anyText || !bubble->HintLabel(i)->text().isEmpty();
    EXPECT_TRUE(anyText);

    const TDateTime marked = bubble->MarkedDate;
    const float pan = page->BaseInfo().PanOffset;
    QKeyEvent right(QEvent::KeyPress, Qt::Key_Right, Qt::NoModifier);
    page->KeyDownHandler(&right);
    EXPECT_EQ(bubble->MarkedDate, marked + 1);
    EXPECT_EQ(page->BaseInfo().PanOffset, pan) << "a locked bubble moves instead of the axis";

    QWheelEvent wheel(QPointF(50, 50), page->Timeline()->mapToGlobal(QPointF(50, 50)), {}, QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(page->Timeline(), &wheel);
    EXPECT_TRUE(bubble->isHidden());
    EXPECT_FALSE(bubble->HintLocked);
}

}  // namespace
}  // namespace quillon::test
