// The main window in the program's look: the help button and the tab buttons show a focus ring only
// when the keyboard put the focus there, never because the window opened or a page was switched.

#include <QApplication>
#include <QImage>
#include <QStyle>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include "core/MainThreadDispatcher.h"
#include "core/accounts/NorvaneCurrentUser.h"
#include "core/datamodule/TNorvaneDataModule.h"
#include "shell/TMainTabButton.h"
#include "shell/TMainTabSelect.h"
#include "shell/TQuillonApplication.h"
#include "shell/TQuillonMainForm.h"
#include "shell/support/PageChange.h"
#include "support/TestDatabase.h"
#include "widgets/KeyboardFocusMark.h"
#include "widgets/MessageService.h"
#include "widgets/QtMainThreadDispatcher.h"
#include "widgets/QuillonLook.h"

namespace quillon::test {
namespace {

// Judges the focus ring by what is painted: a control is grabbed as an image with and without
// focus, and the two pictures are compared. The fixture opens a real main window over a temporary
// database in the program's style and undoes its application-wide settings afterwards. One test
// gives the focus by code and expects equal pictures; the other presses Tab until the control has
// it and expects different ones.
QImage FocusRingPicture(QWidget& widget)
{
    // One fixed pixel format, because QImage counts images of different formats as unequal.
    return widget.grab().toImage().convertToFormat(QImage::Format_ARGB32);
}

class FocusRing : public testing::Test {
 protected:
  void SetUp() override
  {
      InstallQtMainThreadDispatcher();
      InstallKeyboardFocusMark();
      // Saved before ApplyQuillonLook for TearDown to restore; the style by name, since
      // QApplication owns the style object and deletes it when another is set.
      style_ = QApplication::style()->name();
      palette_ = QApplication::palette();
      ApplyQuillonLook(*qApp, QuillonStyleSheet());
      SetCurrentLogin("demo", "", true);
      window_ = std::make_unique<TQuillonMainForm>();
      window_->SetTerminateHandler([] { FAIL() << "the window must not end"; });
      window_->SetDemoEdition([](int) {});
      window_->PrepareDataModule(file_.Params());
      ASSERT_TRUE(window_->DataModule()->Connect()) << window_->DataModule()->ConnectionErrorMsg();
      window_->Init(true, true, true);
      ASSERT_FALSE(window_->IsTerminating());
      window_->show();
      window_->activateWindow();
      // hasFocus() is true only in the active window, so both tests depend on this wait.
      ASSERT_TRUE(QTest::qWaitForWindowActive(window_.get()));
  }
  void TearDown() override
  {
      if (window_) {
          EXPECT_TRUE(QTest::qWaitFor([&] { return !window_->IsCheckingForNewData(); }, 10000));
      }
      // Destroyed while the style, login and dispatcher it was set up under are still in place.
      window_.reset();
      qApp->setStyleSheet(QString());
      QApplication::setStyle(style_);
      QApplication::setPalette(palette_);
      ClearCurrentLogin();
      MainThreadDispatcher::Install(nullptr);
  }

  // The controls that draw a focus ring of their own, as far as they are shown.
  std::vector<QWidget*> RingedControls() const
  {
      std::vector<QWidget*> controls;
      if (auto* help = window_->findChild<QToolButton*>(QStringLiteral("iHelp")); help && help->isVisible())
          controls.push_back(help);
      controls.push_back(window_->MainTabSelect()->TabButton(QZK_TAB_TIME));
      return controls;
  }

  // Declaration order matters: guard_ is initialised from messages_, and window_ comes after file_
  // so that it is destroyed before it.
  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard guard_{messages_};
  TempSqliteFile file_;
  std::unique_ptr<TQuillonMainForm> window_;
  QString style_;
  QPalette palette_;
};

TEST_F(FocusRing, NoRingAfterOpeningOrSwitchingPages)
{
    for (const TMainTabEnum tab : {QZK_TAB_TIME, QZK_TAB_ZEPHRA, QZK_TAB_HOME}) {
        ASSERT_TRUE(ShowPage(*window_, tab, PageChangeBy::Click));
    }
    for (QWidget* control : RingedControls()) {
        SCOPED_TRACE(control->objectName().toStdString() + control->metaObject()->className());
        // However the focus arrived without the keyboard, the control looks as without it.
        control->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(control->hasFocus());
        const QImage focused = FocusRingPicture(*control);
        window_->MainTabSelect()->setFocus(Qt::OtherFocusReason);
        control->clearFocus();
        EXPECT_EQ(focused, FocusRingPicture(*control));
    }
}

TEST_F(FocusRing, TheKeyboardStillShowsWhereTheFocusIs)
{
    for (QWidget* control : RingedControls()) {
        SCOPED_TRACE(control->objectName().toStdString() + control->metaObject()->className());
        // Without focus the plain picture has no ring, and the loop below must press Tab at least
        // once.
        control->clearFocus();
        const QImage plain = FocusRingPicture(*control);
        // Each Tab goes to whichever widget holds the focus by then, or to the window while none
        // does; 40 presses bound the loop if the control is never reached.
        for (int step = 0; step < 40 && !control->hasFocus(); ++step)
            QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : window_.get(), Qt::Key_Tab);
        ASSERT_TRUE(control->hasFocus()) << "Tab never reached it";
        EXPECT_NE(plain, FocusRingPicture(*control));
    }
}

}  // namespace
}  // namespace quillon::test
