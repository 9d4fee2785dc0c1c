// The priority page in the main window over the sample portfolio: Ctrl+6 opens it, its three
// sub-pages show, the Availability sub-page starts one scheduler run that runs to its end, and a
// priority point moved by a drop is stored; a right click selects its row as a left click does.

#include <QScrollArea>
#include <QTest>

#include <gtest/gtest.h>

#include "model/plan/INorvaneMilestonesItem.h"
#include "model/registry/TNorvaneDataRegistry.h"
#include "model/support/RegistryTestWorkstation.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "shell/support/SampleMainWindow.h"
#include "views/priority/TPrioFrame.h"
#include "views/priority/TPrioFrameTab.h"
#include "views/priority/TPrioPageController.h"
#include "views/priority/TPrioPaintBox.h"
#include "views/priority/TQuillon_PrioListElement.h"
#include "views/priority/TQuillon_PrioListPopulation.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/resources/TQuillon_PrioDevListPopulation.h"
#include "widgets/DisplayDate.h"
#include "widgets/timeline/RecordingTimeLineCanvas.h"

namespace quillon::test {
namespace {

class PrioPageInMainWindow : public SampleMainWindowFixture {
protected:
    // The window shown on the priority page (Ctrl+6), or null.
    TPrioFrame* OpenPage()
    {
        OpenWindow();
        if (!window)
            return nullptr;
        PressPageKey(*window, Qt::Key_6);
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window->PrioFrame();
    }
};

TEST_F(PrioPageInMainWindow, OpensWithCtrl6ShowsTheSubPagesRunsTheSchedulerAndStoresANewOrder)
{
    TPrioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    ASSERT_NE(page->PrioList(), nullptr);
    const int points = window->SchedulerInstance()->PrioPointCount;
    ASSERT_GE(points, 6);
    EXPECT_GE(int(page->PrioList()->Rows().size()), points);

    // The three sub-pages, by their tabs.
    struct Tab {
        const char* Name;
        TPrioFramTabs Page;
        bool People;
    };
    for (const Tab& tab : {Tab{"sTabDates", PrioFramTabs_Dates, false}, Tab{"sTabBoxPlot", PrioFramTabs_TimeLine, false},
                           Tab{"sTabPeople", PrioFramTabs_Availability, true}}) {
        auto* widget = page->findChild<TPrioFrameTab*>(QString::fromLatin1(tab.Name));
        ASSERT_NE(widget, nullptr) << tab.Name;
        QTest::mouseClick(widget, Qt::LeftButton, {}, QPoint(40, 20));
        EXPECT_EQ(page->ActiveTab(), tab.Page) << tab.Name;
        EXPECT_EQ(page->findChild<QScrollArea*>(QStringLiteral("DevVertScrollBox"))->isVisible(), tab.People) << tab.Name;
        page->Timeline()->repaint();
    }

    // The copied picture leaves the top bar (title, tabs, buttons) out.
    const QImage picture = page->PagePicture();
    const double ratio = picture.devicePixelRatio();
    EXPECT_EQ(picture.width(), int(page->width() * ratio));
    EXPECT_EQ(picture.height(), int(page->height() * ratio) - int(50 * ratio) - 1);

    // The Availability sub-page found no run: one run is queued from its paint and runs to its end,
    // whatever the repaints of its progress do.
    TPrioPageController* controller = page->Controller();
    EXPECT_TRUE(controller->IsFirstRunQueued() || controller->RunsStarted() == 1);
    page->Timeline()->repaint();
    page->Timeline()->repaint();
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->LastProgress() == kPrioRunComplete; }, 240000));
    EXPECT_EQ(controller->RunsStarted(), 1);
    EXPECT_FALSE(window->SchedulerInstance()->GetBGJobActive());
    page->Timeline()->repaint();
    EXPECT_EQ(controller->RunsStarted(), 1) << "a finished run is not started again by a paint";
    EXPECT_GT(window->SchedulerInstance()->PrioPoints[0].MilestoneItem->GetDateDone_Exp(), 0);

    // The sample's user is a manager: a drop of row 5 on row 2 moves it, a new run starts and the
    // priorities are stored.
    std::vector<int32_t> order;
    for (int i = 0; i < points; ++i)
        order.push_back(window->SchedulerInstance()->PrioPoints[size_t(i)].MilestoneItem->GetMilestoneId());
    std::swap(order[4], order[1]);
    std::rotate(order.begin() + 2, order.begin() + 4, order.begin() + 5);
    TQuillon_PrioListElement* target = page->PrioList()->Rows()[1];
    ASSERT_TRUE(target->AcceptsDrop());
    target->ReorderCallback(4, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return controller->RunsStarted() == 2 && controller->LastProgress() == kPrioRunComplete; },
                                240000));
    for (int i = 0; i < points; ++i)
        EXPECT_EQ(window->SchedulerInstance()->PrioPoints[size_t(i)].MilestoneItem->GetMilestoneId(), order[size_t(i)]) << i;
    ASSERT_TRUE(QTest::qWaitFor([&] {
        RegistryTestWorkstation reader(file->Params(), RegistryTestWorkstation::TSchema::Existing);
        if (!reader.Registry->UpdateFromStorage(false))
            return false;
        for (size_t i = 0; i < order.size(); ++i) {
            const auto m = reader.Registry->GetMilestonesItem(order[i]);
            if (!m || m->GetPriority() != int32_t(i + 1))
                return false;
        }
        return true;
    }, 20000)) << "the new priorities are read back from the file";
}

// A right click on a row selects it with everything a left click brings: its project's rings turn
// pink and the people column marks its project, while the description overlay opens on it.
TEST_F(PrioPageInMainWindow, ARightClickSelectsTheRowWithItsProjectAndPeople)
{
    TPrioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    const auto& rows = page->PrioList()->Rows();
    const int points = window->SchedulerInstance()->PrioPointCount;
    ASSERT_GE(points, 2);
    // Two rows of different projects: the first, and the first row of another project.
    TQuillon_PrioListElement* first = rows[0];
    TQuillon_PrioListElement* other = nullptr;
    for (int i = 1; i < points && other == nullptr; ++i)
        if (rows[size_t(i)]->MilestoneItem->GetPrjId() != first->MilestoneItem->GetPrjId())
            other = rows[size_t(i)];
    ASSERT_NE(other, nullptr) << "the sample has priority points in two projects";

    const QPoint inName(200, 15);
    QTest::mouseClick(first, Qt::LeftButton, {}, inName);
    EXPECT_EQ(page->PrioList()->SelectedElement(), first);
    EXPECT_EQ(page->PrioList()->SelectedProject(), first->MilestoneItem->GetPrjId());

    for (Qt::MouseButton button : {Qt::RightButton, Qt::LeftButton}) {
        TQuillon_PrioListElement* row = button == Qt::RightButton ? other : first;
        QTest::mouseClick(row, button, {}, inName);
        EXPECT_EQ(page->PrioList()->SelectedElement(), row) << button;
        EXPECT_TRUE(row->Selected) << button;
        EXPECT_EQ(page->PrioList()->SelectedProject(), row->MilestoneItem->GetPrjId()) << button;
        ASSERT_NE(page->DevList(), nullptr);
        EXPECT_EQ(page->DevList()->MarkedProjectID(), row->MilestoneItem->GetPrjId()) << button;
        if (button == Qt::RightButton) {
            ASSERT_NE(window->DescriptionOverlay(), nullptr);
            EXPECT_TRUE(window->DescriptionOverlay()->isVisible());
            window->DescriptionOverlay()->CloseOverlay();
        }
    }
}

// A reached priority point's row in the Dates sub-page names the day it was reached in all six date
// columns, before any run and after a session's first and second runs alike, while the run puts
// its dates into the open rows.
TEST_F(PrioPageInMainWindow, AReachedMilestoneShowsTheDayItWasReachedAfterEveryRun)
{
    TPrioFrame* page = OpenPage();
    ASSERT_NE(page, nullptr);
    auto* datesTab = page->findChild<TPrioFrameTab*>(QStringLiteral("sTabDates"));
    ASSERT_NE(datesTab, nullptr);
    QTest::mouseClick(datesTab, Qt::LeftButton, {}, QPoint(40, 20));
    ASSERT_EQ(page->ActiveTab(), PrioFramTabs_Dates);
    const int points = window->SchedulerInstance()->PrioPointCount;
    ASSERT_GT(window->SchedulerInstance()->ReachedPrioPointCount, 0) << "the sample has a reached priority point";

    // The texts the Dates sub-page draws on the line of row Index, left to right.
    const auto rowTexts = [&](int Index) {
        RecordingTimeLineCanvas canvas(700, 100000);
        page->PrioList()->DrawDates(canvas, QPointF(0, 0));
        const float line = page->PrioList()->RowLine(Index);
        std::vector<std::string> texts;
        for (const TimeLinePrimitive& text : canvas.OfKind(TimeLinePrimitive::Kind::Text))
            if (text.Rect.top() < line && text.Rect.bottom() > line)
                texts.push_back(text.Text);
        return texts;
    };
    const auto expectReachedDay = [&](const char* When) {
        const auto& rows = page->PrioList()->Rows();
        ASSERT_GT(int(rows.size()), points) << When;
        TQuillon_PrioListElement* reached = rows[size_t(points)];
        ASSERT_TRUE(reached->Reached) << When;
        const TDateTime day = window->Registry()->GetMilestoneReachedDate(reached->MilestoneItem);
        const std::string shown = day > 0 ? DisplayDate(day).toStdString() : std::string("Reached");
        std::vector<std::string> texts = rowTexts(points);
        ASSERT_GE(texts.size(), 6U) << When;
        texts.resize(6);
        EXPECT_EQ(texts, std::vector<std::string>(6, shown)) << When;
    };
    expectReachedDay("before any run");
    TPrioPageController* controller = page->Controller();
    // The runs' ends as the page hears of them (the last one's progress still reads complete while
    // the next one starts).
    int ended = 0;
    controller->OnProgress = [&ended, page = controller->OnProgress](float Value) {
        if (Value == kPrioRunComplete)
            ++ended;
        if (page)
            page(Value);
    };
    for (int run = 1; run <= 2; ++run) {
        QTest::keyClick(window.get(), Qt::Key_S, Qt::ControlModifier);
        ASSERT_TRUE(QTest::qWaitFor([&] { return controller->RunsStarted() == run && ended == run; }, 240000))
            << "run " << run;
        expectReachedDay(run == 1 ? "after the first run" : "after the second run");
        EXPECT_NE(rowTexts(0).front(), "-") << "the first open priority point has its expected date after run " << run;
    }
}

}  // namespace
}  // namespace quillon::test
