// The login form as a first start shows it: the details unfold while the main layout shrinks to
// its 312 pixels with everything still inside, and the message list speaks in the form's font.

#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

#include <memory>

#include "shell/login/TQuillonLoginForm.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

// Measures the form's layout and font on a window that is really on screen. The fixture shows the
// form and waits until it is exposed, but leaves StartUp to the test, because the layout test
// needs the height from before the shrinking. The home folder is new and empty, so StartUp finds
// no server to offer. The font test reads the widgets without starting the form.
class LoginFormLook : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    QApplication::clipboard()->clear();
    TQuillonLoginFormOptions options;
    options.HomeFolder = home_.path();
    options.UseKeyring = false;
    form_ = std::make_unique<TQuillonLoginForm>(options);
    form_->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form_.get()));
  }
  // A missing child is reported here but does not end the test, since a fatal assertion needs a
  // function that returns void. Callers therefore check the pointer before they use it.
  template <typename T>
  T* Child(const char* name) const {
    T* child = form_->findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(child, nullptr) << name;
    return child;
  }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  QTemporaryDir home_;
  std::unique_ptr<TQuillonLoginForm> form_;
};

TEST_F(LoginFormLook, TheMainLayoutShrinksTo312WhileTheDetailsUnfold) {
  auto* main = Child<QWidget>("MainLayout");
  auto* details = Child<QFrame>("rDetails");
  ASSERT_TRUE(main && details);
  // Without this the wait below could be met by a layout that had been 312 pixels high all along.
  EXPECT_GT(main->height(), 312);
  form_->StartUp();  // a first start: no remembered server, so the details unfold
  ASSERT_TRUE(QTest::qWaitFor([&] { return main->height() == 312 && details->height() >= 81; }, 30000))
      << main->height() << " " << details->height();
  // A little more event time shows that 312 is where the layout comes to rest and not a height it
  // passes on the way.
  QTest::qWait(50);
  EXPECT_EQ(main->height(), 312);
  const QRect area(main->mapTo(form_.get(), QPoint(0, 0)), main->size());
  EXPECT_GE(area.top(), details->geometry().bottom()) << "the details and the main layout overlap";
  EXPECT_LE(area.bottom(), form_->rect().bottom());
  for (const char* name : {"rLogin", "iExit"}) {
    auto* child = Child<QWidget>(name);
    ASSERT_NE(child, nullptr);
    EXPECT_TRUE(main->rect().contains(QRect(child->mapTo(main, QPoint(0, 0)), child->size()))) << name;
  }
}

TEST_F(LoginFormLook, TheMessageListUsesTheFormsOwnFont) {
  auto* list = Child<QPlainTextEdit>("mMessages");
  auto* user = Child<QLineEdit>("eUserName");
  ASSERT_TRUE(list && user);
  // QFontInfo describes the font that is actually drawn after matching, while QFont only holds the
  // request. A family that the system replaced by another is thus compared as the user sees it.
  const QFontInfo shown(list->font());
  EXPECT_FALSE(shown.fixedPitch()) << shown.family().toStdString();
  EXPECT_EQ(shown.family(), QFontInfo(user->font()).family());
}

}  // namespace
}  // namespace quillon
