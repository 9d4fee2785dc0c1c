/*
 * Simulated clicks and hovering on a row of three pictures check the frames that mark a selection
 * and the highlight under the mouse. A frame is set up with Init, told which pictures to Watch and
 * given a starting selection; after that, clicks move or fade it and are reported through
 * OnChange. The hover highlight is one shared object that pictures register with. Position and
 * opacity are animated, so the tests wait for the end value instead of reading it at once.
 */
#include "widgets/ImageButtonSelectors.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include "widgets/NorvaneIcons.h"
#include "widgets/TNorvanePathIcon.h"
#include "widgets/support/MouseSteps.h"

namespace quillon {
namespace {

class SelectorTest : public testing::Test {
 protected:
  SelectorTest() {
    row.resize(300, 40);
    for (int i = 0; i < 3; ++i) {
      auto* image = new TNorvanePathIcon(&row);
      SetPlusIcon(image);
      // The pictures stand at x = 10, 50 and 90, which the frame positions below build on.
      image->move(10 + 40 * i, 10);
      // The tag is the number by which a frame reports the picture.
      image->setProperty("tag", i);
      images.push_back(image);
    }
    row.show();
  }

  // The row owns the pictures; the vector only points to them.
  QWidget row;
  std::vector<TNorvanePathIcon*> images;
};

TEST_F(SelectorTest, RadioSlidesToTheClickedPictureAndReports) {
  Quillon_ImageButtonSelectorFrame_Radio frame(&row);
  frame.Init(Qt::magenta, 24, 10, 2, -4, -4);
  for (auto* image : images) frame.Watch(image);
  frame.SetSelected(images[0]);
  // The picture is at (10, 10), and the offset of -4 each way puts the frame at (6, 6).
  EXPECT_EQ(frame.pos(), QPoint(6, 6));
  std::vector<int> changes;
  frame.OnChange = [&](int tag) { changes.push_back(tag); };

  testing_support::ClickLeft(&row, images[2]->geometry().center());
  EXPECT_EQ(frame.SelectedTag, 2);
  // The third picture is at x = 90, so the frame comes to rest at 90 - 4 = 86.
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.pos() == QPoint(86, 6); }, 30000));
  testing_support::ClickLeft(&row, images[2]->geometry().center());
  // Clicking the picture that is already selected reports it again.
  EXPECT_EQ(changes, (std::vector<int>{2, 2}));

  QPushButton other(&row);
  // A sender that is not one of the pictures changes nothing and reports nothing.
  frame.OnClickHandler(&other);
  EXPECT_EQ(changes.size(), 2u);
  // The frame lies over the picture, so it must let clicks through to it.
  EXPECT_TRUE(frame.testAttribute(Qt::WA_TransparentForMouseEvents));
}

TEST_F(SelectorTest, CheckFadesInAndOut) {
  Quillon_ImageButtonSelectorFrame_Check frame(&row);
  frame.Init(Qt::magenta, 24, 10, 2, -4, -4);
  frame.Watch(images[1]);
  frame.SetSelected(images[1], false);
  EXPECT_EQ(frame.FrameOpacity(), 0);
  std::vector<std::pair<int, bool>> changes;
  frame.OnChange = [&](int tag, bool active) { changes.emplace_back(tag, active); };
  testing_support::ClickLeft(&row, images[1]->geometry().center());
  // The fade is waited out before the next click, so each direction is seen to reach its end.
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.FrameOpacity() == 1; }, 30000));
  testing_support::ClickLeft(&row, images[1]->geometry().center());
  ASSERT_TRUE(QTest::qWaitFor([&] { return frame.FrameOpacity() == 0; }, 30000));
  EXPECT_EQ(changes, (std::vector<std::pair<int, bool>>{{1, true}, {1, false}}));
  QPushButton other(&row);
  frame.OnClickHandler(&other);
  EXPECT_EQ(changes.size(), 2u);
}

TEST_F(SelectorTest, HoverHighlightFollowsTheMouse) {
  TNorvaneImageButtonEffect& effect = TNorvaneImageButtonEffect::Instance();
  for (auto* image : images) effect.RegisterImageButton(image);
  // No events are processed between these steps, so the highlight has to move on to the second
  // picture before any fade on the first has run.
  testing_support::SendEnter(images[0]);
  testing_support::SendLeave(images[0]);
  testing_support::SendEnter(images[1]);
  EXPECT_EQ(effect.Current(), images[1]);
  EXPECT_TRUE(effect.OverlayWidget()->testAttribute(Qt::WA_TransparentForMouseEvents));
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect.OverlayOpacity() == 1; }, 30000));
  testing_support::SendLeave(images[1]);
  ASSERT_TRUE(QTest::qWaitFor([&] { return effect.OverlayOpacity() == 0; }, 30000));
  EXPECT_EQ(effect.Current(), images[1]);  // stays, transparent, until another picture is entered
  QPushButton other(&row);
  effect.OnMouseEnterHandler(&other);
  EXPECT_EQ(effect.Current(), images[1]);
}

}  // namespace
}  // namespace quillon
