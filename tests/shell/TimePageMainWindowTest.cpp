// The time page in the main window over the sample portfolio: Ctrl+2 opens it on the report-time
// page; its second tab is the activity-status page of the logged-in person, whose right click opens
// the main window's description overlay.

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include "shell/support/SampleMainWindow.h"
#include "views/overlay/DescriptionOverlayEntry.h"
#include "views/overlay/TDescriptionOverlay.h"
#include "views/time/TTimeFrame.h"
#include "views/time/status/TQuillonReportActStatusFrame.h"
#include "views/time/status/TQuillon_ReportActStatusCard.h"
#include "views/time/status/TQuillon_ReportActStatusCardPopulation.h"

namespace quillon::test {
namespace {

using TimePageInMainWindow = SampleMainWindowFixture;

TEST_F(TimePageInMainWindow, TheSecondTabIsTheActivityStatusPageWhoseRightClickOpensTheOverlay)
{
    OpenWindow();
    ASSERT_TRUE(window);
    QTest::keyClick(window.get(), Qt::Key_2, Qt::ControlModifier);
    TTimeFrame* page = window->TimeFrame();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isVisible());
    EXPECT_EQ(page->ActiveTab(), 0);

    page->TabClick(1);
    auto* status = qobject_cast<TQuillonReportActStatusFrame*>(page->ReportActStatusFrame());
    ASSERT_NE(status, nullptr) << "the activity-status page fills the second tab";
    EXPECT_TRUE(status->isVisible());
    ASSERT_NE(status->Cards(), nullptr);
    ASSERT_FALSE(status->Cards()->CardList().empty()) << "the sample's Demo User has open activities";
    ASSERT_NE(status->EventList(), nullptr);

    QTest::mouseClick(status->Cards()->CardList()[0], Qt::RightButton, {}, QPoint(20, 20));
    EXPECT_TRUE(IsDescriptionOverlayVisible());
    ASSERT_NE(window->DescriptionOverlay(), nullptr);
    EXPECT_TRUE(window->DescriptionOverlay()->ActiveNode() != nullptr);
    QTest::keyClick(window.get(), Qt::Key_Escape);
}

}  // namespace
}  // namespace quillon::test
