/*
 * Checks the thin bar beside a scroll area that shows which part of the content is in view. Update
 * reads the content and view heights and then places, shows or hides the bar. Scrolling moves it
 * without a further call.
 */
#include "widgets/TVertScrollBoxBarIndicator.h"

#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace quillon {
namespace {

class ScrollIndicatorTest : public testing::Test {
 protected:
  ScrollIndicatorTest() {
    host.resize(400, 400);
    box = new QScrollArea(&host);
    box->setFrameShape(QFrame::NoFrame);
    // With both scroll bars and the frame off, the view is the full 200 by 300, which the expected
    // geometry relies on.
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    box->setGeometry(10, 20, 200, 300);
    content = new QWidget;
    content->resize(200, 100);
    box->setWidget(content);
    indicator = new TVertScrollBoxBarIndicator(box, Qt::black, 0, 2);
    host.show();
    QCoreApplication::processEvents();
  }

  QWidget host;
  QScrollArea* box;
  QWidget* content;
  TVertScrollBoxBarIndicator* indicator;
};

TEST_F(ScrollIndicatorTest, HiddenWhileTheContentFits) {
  indicator->Update();
  EXPECT_FALSE(indicator->isVisible());
}

TEST_F(ScrollIndicatorTest, ShowsTheVisiblePartOfTallContent) {
  content->resize(200, 900);
  QCoreApplication::processEvents();
  indicator->Update();
  ASSERT_TRUE(indicator->isVisible());
  // The box ends at x = 10 + 200 = 210. The height is 300 * 300 / 900 = 100.
  EXPECT_EQ(indicator->geometry(), QRect(210, 20, 2, 100));  // a third of the box, at the top

  // 900 - 300 = 600 is the largest scroll value. The bar moves down by 300 * 600 / 900 = 200, from
  // 20 to 220.
  box->verticalScrollBar()->setValue(600);  // the bottom
  EXPECT_EQ(indicator->geometry(), QRect(210, 220, 2, 100));
}

TEST_F(ScrollIndicatorTest, DisablingHidesUntilEnabledAgain) {
  content->resize(200, 900);
  QCoreApplication::processEvents();
  indicator->Update();
  indicator->SetEnabled(false);
  EXPECT_FALSE(indicator->isVisible());
  indicator->Update();
  EXPECT_FALSE(indicator->isVisible());
  indicator->SetEnabled(true);
  // Enabling only allows the bar again; it takes the next Update to show it.
  EXPECT_FALSE(indicator->isVisible());
  indicator->Update();  // what the scroll box's next paint does
  EXPECT_TRUE(indicator->isVisible());
}

}  // namespace
}  // namespace quillon
