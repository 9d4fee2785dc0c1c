/*
 * Checks the check mark played on a TAnimatedPaintBox: one animator object per host, the mark's
 * place in the host, and its opacity during a run. The first test plays a real animation and waits
 * for its callback; the others create the object directly, and the frame test sets the progress by
 * hand. The object is a child of its host, so no test deletes it.
 */
#include "widgets/CheckMarkAnimator.h"

#include <QTest>

#include <gtest/gtest.h>

namespace quillon {
namespace {

TEST(CheckMarkAnimatorTest, OneObjectPerHostAndRestart) {
  TAnimatedPaintBox host;
  host.resize(300, 200);
  host.SetDuration(200);
  int finished = 0;
  CheckMarkAnimator_Start(&host, [&] { ++finished; });
  QObject* object = host.TagObject;
  ASSERT_NE(object, nullptr);
  EXPECT_TRUE(host.isVisible());
  // The 100 tells the outcomes apart: 1 means the first callback ran, 100 the second, 101 both.
  CheckMarkAnimator_Start(&host, [&] { finished += 100; });
  EXPECT_EQ(host.TagObject, object);
  EXPECT_EQ(host.findChildren<TCheckMarkObject*>().size(), 1);
  ASSERT_TRUE(QTest::qWaitFor([&] { return finished > 0; }, 30000));
  EXPECT_EQ(finished, 1);  // the first callback is kept
  EXPECT_FALSE(host.isVisible());
}

TEST(CheckMarkAnimatorTest, WideHostCentresTheMark) {
  TAnimatedPaintBox host;
  host.resize(300, 100);
  // Qt holds back a hidden widget's resize event until it is shown, so the host is shown before
  // the second resize.
  host.show();
  auto* mark = new TCheckMarkObject(&host, nullptr);
  // The mark fills a centred square of the shorter side: (300 - 100) / 2 = 100.
  EXPECT_FLOAT_EQ(mark->xleft, 100);
  EXPECT_FLOAT_EQ(mark->size, 100);
  EXPECT_NEAR(mark->CheckMark.boundingRect().left(), 108, 0.5);
  host.resize(100, 300);
  EXPECT_FLOAT_EQ(mark->xleft, 0);
  EXPECT_NEAR(mark->CheckMark.boundingRect().top(), 110, 1);
}

struct FrameCase {
  const char* name;
  double progress;
  int leftAlpha;   // a point in the mark's left part
  int rightAlpha;  // a point in its right part
};

class CheckMarkFrameTest : public testing::TestWithParam<FrameCase> {};

TEST_P(CheckMarkFrameTest, RevealsHoldsAndFades) {
  TAnimatedPaintBox host;
  host.resize(100, 100);
  host.setAttribute(Qt::WA_TranslucentBackground);
  auto* mark = new TCheckMarkObject(&host, nullptr);
  // Both points must lie inside the mark, or an alpha of 0 would prove nothing.
  ASSERT_TRUE(mark->CheckMark.contains(QPointF(15, 55)));
  ASSERT_TRUE(mark->CheckMark.contains(QPointF(84, 25)));
  host.SetProgress(GetParam().progress);
  QImage image(100, 100, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  // Without DrawWindowBackground the host's background stays out of the image, so the alpha comes
  // from the mark.
  host.render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  EXPECT_NEAR(image.pixelColor(15, 55).alpha(), GetParam().leftAlpha, 2);
  EXPECT_NEAR(image.pixelColor(84, 25).alpha(), GetParam().rightAlpha, 2);
}

// The values fit a reveal in the first third and a fade in the last: 5/6 is halfway through the
// fade, so 128 drops to 64.
INSTANTIATE_TEST_SUITE_P(Frames, CheckMarkFrameTest,
                         testing::Values(FrameCase{"Start", 0, 0, 0}, FrameCase{"HalfRevealed", 1.0 / 6, 128, 0},
                                         FrameCase{"Whole", 0.5, 128, 128}, FrameCase{"HalfFaded", 5.0 / 6, 64, 64},
                                         FrameCase{"End", 1, 0, 0}),
                         [](const testing::TestParamInfo<FrameCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
