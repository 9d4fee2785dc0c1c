#include "widgets/TQuillon_CommonHint.h"

#include <QElapsedTimer>
#include <QImage>
#include <QSequentialAnimationGroup>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include "widgets/support/MouseSteps.h"

namespace quillon {
namespace {

using testing_support::SendEnter;
using testing_support::SendLeave;

class CommonHintTest : public testing::Test {
 protected:
  CommonHintTest() {
    page.resize(400, 200);
    first = new QWidget(&page);
    second = new QWidget(&page);
    first->setGeometry(300, 10, 30, 30);
    second->setGeometry(300, 50, 30, 30);
    second->setToolTip(QStringLiteral("Zoom"));
    hint.AddHintTo(first, QStringLiteral("Layout"), -100, 5, 2);
    hint.AddHintTo(second, QString(), -200, 5, 2);
    page.show();
  }

  QWidget page;
  QWidget* first;
  QWidget* second;
  TQuillon_CommonHint hint;
};

TEST_F(CommonHintTest, LabelsSitLeftOfTheirControls) {
  ASSERT_EQ(hint.Hints().size(), 2u);
  EXPECT_EQ(hint.Hints()[0]->geometry(), QRect(200, 15, 98, 19));
  EXPECT_EQ(hint.Hints()[1]->text(), QStringLiteral(" Zoom"));
  EXPECT_EQ(hint.Hints()[1]->width(), 198);
}

TEST_F(CommonHintTest, AllLabelsFadeInAfterTheMouseRests) {
  QElapsedTimer rest;
  rest.start();
  SendEnter(first);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint.CommonOpacity() > 0; }, 30000));
  EXPECT_GE(rest.elapsed(), 450);  // nothing shows before the mouse rested 0.5 s
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint.CommonOpacity() == 1; }, 30000));

  // From one hinted control to the next: the fade-out is replaced by a fade-in.
  // The group's animation has run its course once it stops; the labels stayed shown all along.
  SendLeave(first);
  SendEnter(second);
  auto* animation = hint.findChild<QSequentialAnimationGroup*>();
  ASSERT_NE(animation, nullptr);
  ASSERT_TRUE(QTest::qWaitFor([&] { return animation->state() == QAbstractAnimation::Stopped; }, 30000));
  EXPECT_EQ(hint.CommonOpacity(), 1);

  SendLeave(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint.CommonOpacity() == 0; }, 30000));
}

// The darkest channel of any pixel of the label as shown at the group's opacity (255: nothing drawn).
int DarkestHintChannel(TQuillon_CommonHint& hint, float opacity) {
  hint.SetCommonOpacity(opacity);
  CommonHintLabel* label = hint.Hints()[0];
  QImage image(label->size(), QImage::Format_ARGB32);
  image.fill(Qt::white);
  label->render(&image, QPoint(), QRegion(), QWidget::DrawChildren);
  int darkest = 255;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const QColor colour = image.pixelColor(x, y);
      darkest = std::min({darkest, colour.red(), colour.green(), colour.blue()});
    }
  }
  return darkest;
}

TEST_F(CommonHintTest, TheTextFadesWithItsBackground) {
  const int shown = DarkestHintChannel(hint, 1);
  const int faint = DarkestHintChannel(hint, 0.2f);
  const int gone = DarkestHintChannel(hint, 0);
  EXPECT_LT(shown, 90) << "the text is drawn in full";
  // At a fifth of the opacity even the darkest text pixel is mostly the white behind it.
  EXPECT_GT(faint, 180);
  EXPECT_EQ(gone, 255);
}

}  // namespace
}  // namespace quillon
