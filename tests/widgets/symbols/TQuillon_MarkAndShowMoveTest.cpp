/*
 * Exercises a marker widget that lies over a row, slides to another place, then fades out and
 * hides, while an optional host widget fades out and back in. The animations need a running event
 * loop, so the tests check the starting state right after a call and then wait for the end with
 * WaitHidden or qWaitFor. Expected positions follow from the fixed row geometry of the fixture.
 */
#include <gtest/gtest.h>

#include <QObject>
#include <QTest>
#include <QWidget>

#include <memory>

#include "widgets/symbols/TQuillon_MarkAndShowMove.h"

namespace quillon::test {
namespace {

// A list of three rows of 30 pixels in a 200 x 300 content widget, the marker among them.
class MarkAndShowMoveTest : public ::testing::Test {
 protected:
  // Row tops lie at 40 * i + 5, that is 5, 45 and 85, with a gap of 10 pixels between rows. The
  // content widget is the parent of rows and marker and deletes them, so the raw pointers need no
  // cleanup. The marker is created last, which stacks it above the rows.
  MarkAndShowMoveTest() {
    content_.resize(200, 300);
    for (int i = 0; i < 3; ++i) {
      rows_[i] = new QWidget(&content_);
      rows_[i]->setGeometry(10, 40 * i + 5, 180, 30);
    }
    marker_ = new TQuillon_MarkAndShowMove(&content_);
    content_.show();
  }
  // The 20000 ms are only an upper limit; the wait ends as soon as the marker is hidden.
  bool WaitHidden() { return QTest::qWaitFor([&] { return marker_->isHidden(); }, 20000); }

  QWidget content_;
  QWidget* rows_[3] = {};
  TQuillon_MarkAndShowMove* marker_ = nullptr;
};

// Showing a parent also shows children that were not hidden explicitly, so this proves that the
// marker hid itself.
TEST_F(MarkAndShowMoveTest, StartsHidden) { EXPECT_TRUE(marker_->isHidden()); }

TEST_F(MarkAndShowMoveTest, MarkSitsOverTheRow) {
  marker_->Mark(rows_[1]);
  EXPECT_TRUE(marker_->isVisible());
  EXPECT_EQ(marker_->geometry(), QRect(10, 45, 180, 30));
  EXPECT_DOUBLE_EQ(marker_->Opacity(), 1);
  EXPECT_FALSE(marker_->IsMoving());
}

TEST_F(MarkAndShowMoveTest, NonWidgetsAndNullChangeNothing) {
  QObject notAWidget;
  marker_->Mark(&notAWidget);
  marker_->MoveToAndDissipate(nullptr);
  marker_->MoveToAndDissipate(&notAWidget);
  marker_->IndicateNewAndDissipate(nullptr);
  EXPECT_TRUE(marker_->isHidden());
  EXPECT_FALSE(marker_->IsMoving());
}

TEST_F(MarkAndShowMoveTest, MoveSlidesOntoTheRowThenFadesAndHides) {
  marker_->Mark(rows_[0]);
  marker_->MoveToAndDissipate(rows_[2]);
  EXPECT_TRUE(marker_->IsMoving());
  // The target is a y coordinate: the top of row 2, 40 * 2 + 5 = 85.
  EXPECT_EQ(marker_->MoveTarget(), 85);
  EXPECT_EQ(marker_->x(), 10);  // x stays
  ASSERT_TRUE(WaitHidden());
  EXPECT_EQ(marker_->y(), 85);
  EXPECT_DOUBLE_EQ(marker_->Opacity(), 0);
}

TEST_F(MarkAndShowMoveTest, IndicateNewFliesUpFromTheBottom) {
  marker_->IndicateNewAndDissipate(rows_[1]);
  EXPECT_TRUE(marker_->isVisible());
  // The flight starts at y = 300, the content's height and so just below its visible area, already
  // with the x and the size of the row.
  EXPECT_EQ(marker_->geometry(), QRect(10, 300, 180, 30));
  EXPECT_EQ(marker_->MoveTarget(), 45);
  ASSERT_TRUE(WaitHidden());
}

TEST_F(MarkAndShowMoveTest, DissipateAfterMarkDropsAndTheHostFadesBackIn) {
  QWidget host(&content_);
  marker_->SetHost(&host);
  marker_->Mark(rows_[1]);
  EXPECT_TRUE(marker_->IsHostFading());
  ASSERT_TRUE(QTest::qWaitFor([&] { return !marker_->IsHostFading(); }, 20000));
  EXPECT_DOUBLE_EQ(marker_->HostOpacity(), 0);
  marker_->Dissipate();
  // The content is 300 high, so the marker drops to 600, well out of sight.
  EXPECT_EQ(marker_->MoveTarget(), 600);  // twice the parent's height
  ASSERT_TRUE(WaitHidden());
  // The host's fade is a separate animation that may still run when the marker is hidden, so it
  // gets its own wait.
  ASSERT_TRUE(QTest::qWaitFor([&] { return !marker_->IsHostFading(); }, 20000));
  EXPECT_DOUBLE_EQ(marker_->HostOpacity(), 1);
}

TEST_F(MarkAndShowMoveTest, WithoutAHostNoHostFadeRuns) {
  marker_->Mark(rows_[0]);
  EXPECT_FALSE(marker_->IsHostFading());
  marker_->Dissipate();
  ASSERT_TRUE(WaitHidden());
  EXPECT_FALSE(marker_->IsHostFading());
}

TEST_F(MarkAndShowMoveTest, InterruptedFadeLeavesTheMarkerVisible) {
  marker_->MoveToAndDissipate(rows_[1]);
  marker_->show();
  // Waits until the slide is over and the fade has begun, since only then is there a fade to
  // interrupt.
  ASSERT_TRUE(QTest::qWaitFor([&] { return marker_->IsFading(); }, 20000));
  marker_->MoveToAndDissipate(rows_[2]);  // stops the fade, back to full opacity
  EXPECT_FALSE(marker_->IsFading());
  EXPECT_TRUE(marker_->isVisible());
  EXPECT_DOUBLE_EQ(marker_->Opacity(), 1);
}

TEST_F(MarkAndShowMoveTest, HostThatGoesFirstIsForgotten) {
  auto host = std::make_unique<QWidget>(&content_);
  marker_->SetHost(host.get());
  // The host is destroyed while still set. The marker must drop its pointer, or the next Mark
  // would start a fade on a deleted widget.
  host.reset();
  marker_->Mark(rows_[0]);
  EXPECT_FALSE(marker_->IsHostFading());
  EXPECT_EQ(marker_->Host(), nullptr);
  marker_->SetHost(nullptr);
}

}  // namespace
}  // namespace quillon::test
