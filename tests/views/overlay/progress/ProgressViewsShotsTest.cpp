// The progress views as a person sees them, over the sample portfolio: the progress card of a
// project (with its simulated estimate bands), of a group and of an activity, and the status frame
// of an activity, a milestone and a category. Each is painted once (so that painting every row
// kind and band is exercised); with QUILLON_DIALOG_SHOTS set the pictures are saved there.

#include <gtest/gtest.h>

#include <QTest>

#include <memory>
#include <string>

#include "views/overlay/progress/ProgressTestSupport.h"
#include "views/overlay/progress/TQuillonDataStatusAndReportsSubFrame.h"
#include "views/overlay/progress/TQuillon_DescriptionContent_Progress.h"
#include "views/overlay/progress/TQuillon_ProgressTimeLinePlot.h"

namespace quillon {
namespace {

class ProgressViewsShotsTest : public test::ProgressViewsFixture {};

// The picture once the layouts have settled, as a person sees it.
void ProgressViewShot(QWidget& Widget, const std::string& Name) {
  QTest::qWait(30);
  test::SaveShotIfAsked(Widget, Name);
}

TEST_F(ProgressViewsShotsTest, TheProgressCardOfAProjectAGroupAndAnActivity) {
  for (const char* name : {"Sensor Platform 3.0", "Firmware", "Sensor driver rewrite"}) {
    auto node = station_.FindNode(name);
    ASSERT_TRUE(node) << name;
    TQuillon_DescriptionContent_Progress card(nullptr, node, Store(), [] {});
    card.resize(760, 720);
    card.PlotScrollBox()->SetRandomSeed(11);
    card.show();
    card.UpdateInfo();
    ASSERT_TRUE(dispatcher_->PumpUntil([&card] { return !card.PlotScrollBox()->IsEstimating(); }, 30000));
    EXPECT_FALSE(card.PlotScrollBox()->CumulativeWorkList().empty()) << name;
    EXPECT_FALSE(card.PlotScrollBox()->EstPointList().empty()) << name;
    EXPECT_FALSE(card.grab().isNull());
    ProgressViewShot(card, std::string("progress-card-") + name);
  }
}

TEST_F(ProgressViewsShotsTest, TheStatusFrameOfAnActivityAMilestoneAndACategory) {
  TQuillonDataStatusAndReportsSubFrame frame;
  frame.resize(900, 600);
  frame.Populate(nullptr, Store(), station_.Tree(), 0);
  frame.show();
  frame.ShowAct(station_.FindNode("Sensor driver rewrite"), 0, 0);
  ProgressViewShot(frame, "status-frame-activity");
  frame.ShowMilestone(station_.FindNode("Beta release"), 0, 0);
  ProgressViewShot(frame, "status-frame-milestone");
  frame.ShowCategory(CategoryNode("Product development"), 0, TQuillon_ProjectStateFilter::All(), 0);
  ProgressViewShot(frame, "status-frame-category");
  frame.ShowProject(station_.FindNode("Sensor Platform 3.0"), 0, 0);
  ProgressViewShot(frame, "status-frame-project");
  EXPECT_FALSE(frame.grab().isNull());
}

}  // namespace
}  // namespace quillon
