// Focus rings only where the keyboard put the focus: the mark follows Tab and shortcuts, not a
// focus that moved because a control vanished, a window opened or the mouse was clicked.

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QVBoxLayout>

#include "widgets/KeyboardFocusMark.h"

namespace quillon::test {
namespace {

class KeyboardFocusMark : public testing::Test {
 protected:
  KeyboardFocusMark()
  {
      InstallKeyboardFocusMark();
      auto* layout = new QVBoxLayout(&window_);
      first_ = new QPushButton(QStringLiteral("First"), &window_);
      help_ = new QToolButton(&window_);
      help_->setText(QStringLiteral("?"));
      help_->setFocusPolicy(Qt::TabFocus);
      layout->addWidget(first_);
      layout->addWidget(help_);
      window_.show();
      window_.activateWindow();
      EXPECT_TRUE(QTest::qWaitForWindowActive(&window_));
  }

  QWidget window_;
  QPushButton* first_;
  QToolButton* help_;
};

TEST_F(KeyboardFocusMark, TabMarksTheControlUntilItLosesTheFocus)
{
    first_->setFocus(Qt::MouseFocusReason);
    QTest::keyClick(first_, Qt::Key_Tab);
    ASSERT_TRUE(help_->hasFocus());
    EXPECT_TRUE(HasKeyboardFocus(*help_));
    EXPECT_TRUE(help_->property(kKeyboardFocusProperty).toBool());

    QTest::keyClick(help_, Qt::Key_Backtab);
    ASSERT_TRUE(first_->hasFocus());
    EXPECT_FALSE(help_->property(kKeyboardFocusProperty).toBool()) << "the mark leaves with the focus";
    EXPECT_TRUE(HasKeyboardFocus(*first_));
}

TEST_F(KeyboardFocusMark, FocusMovedWithoutTheKeyboardIsNotMarked)
{
    // A page switch hides the focused control and Qt hands the focus on, with a Tab reason.
    auto* page = new QPushButton(QStringLiteral("Page"), &window_);
    window_.layout()->addWidget(page);
    page->show();
    QTest::mouseClick(page, Qt::LeftButton);
    page->setFocus(Qt::MouseFocusReason);
    page->hide();
    ASSERT_FALSE(page->hasFocus());
    for (QWidget* widget : {static_cast<QWidget*>(first_), static_cast<QWidget*>(help_)})
        EXPECT_FALSE(HasKeyboardFocus(*widget)) << widget->metaObject()->className();

    help_->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_FALSE(HasKeyboardFocus(*help_));

    // A click ends the keyboard mode: a later focus change by code shows no ring.
    QTest::keyClick(first_, Qt::Key_Tab);
    QTest::mouseClick(first_, Qt::LeftButton);
    help_->setFocus(Qt::OtherFocusReason);
    EXPECT_FALSE(HasKeyboardFocus(*help_));
}

}  // namespace
}  // namespace quillon::test
