#include "widgets/TQuillon_CommonHint.h"

#include <QElapsedTimer>
#include <QTest>

#include <gtest/gtest.h>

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
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint.CommonOpacity() > 0; }, 3000));
  EXPECT_GE(rest.elapsed(), 450);  // nothing shows before the mouse rested 0.5 s
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint.CommonOpacity() == 1; }, 3000));

  // From one hinted control to the next: the fade-out is replaced by a fade-in.
  SendLeave(first);
  SendEnter(second);
  QTest::qWait(400);
  EXPECT_EQ(hint.CommonOpacity(), 1);

  SendLeave(second);
  ASSERT_TRUE(QTest::qWaitFor([&] { return hint.CommonOpacity() == 0; }, 3000));
}

}  // namespace
}  // namespace quillon
