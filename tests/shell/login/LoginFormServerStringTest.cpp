// The login form's copy and paste of server strings through the real form and clipboard.

#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include "widgets/QuillonServerString.h"
#include "shell/login/TQuillonLoginForm.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {
// Sends server strings from the form to the clipboard and back, with fields set directly and
// buttons pressed by code, so the window is never shown. Each round trip copies, overwrites the
// fields, switches to the other tab and pastes, so a value that comes back can only have come from
// the string. The clipboard belongs to the whole application and is emptied before each test.
// Messages of the form are collected in messages_ and read through Dialogs.
class LoginFormClipboard : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    QApplication::clipboard()->clear();
    TQuillonLoginFormOptions options;
    options.HomeFolder = home_.path();
    options.UseKeyring = false;
    form_ = std::make_unique<TQuillonLoginForm>(options);
    form_->StartUp();
  }
  QLineEdit* Edit(const char* name) { return form_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  // Looking for the common base class finds tool buttons and push buttons alike. A disabled button
  // ignores click(), so the test would then fail at its later checks and not here.
  void Click(const char* name) {
    QAbstractButton* button = form_->findChild<QAbstractButton*>(QString::fromLatin1(name));
    ASSERT_NE(button, nullptr) << name;
    button->click();
  }

  QStringList Dialogs() const {
    QStringList texts;
    for (const auto& shown : messages_->Shown()) texts << shown.Text;
    return texts;
  }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  QTemporaryDir home_;
  std::unique_ptr<TQuillonLoginForm> form_;
};

TEST_F(LoginFormClipboard, CopyThenPasteGivesTheSameFieldsAndTabWithThePasswordCleared) {
  Edit("eServerAdress")->setText(QStringLiteral("db.example"));
  Edit("ePort")->setText(QStringLiteral("6543"));
  Edit("eDatabaseName")->setText(QStringLiteral("Plans"));
  Edit("eUserName")->setText(QStringLiteral("root"));
  Click("rServiceTab");
  Click("bCopy");
  // The fields follow the prefix in a fixed order, each closed by a semicolon, with the tab last.
  // The string has no place for a password.
  EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("thequillon:TheQuillon;db.example;6543;Plans;root;Service;"));

  for (const char* name : {"eServerAdress", "ePort", "eDatabaseName", "eUserName"}) Edit(name)->setText(QStringLiteral("x"));
  Click("rUserTab");
  // A password is put in before pasting because the field must end up empty: the one typed here
  // belonged to the fields that the paste replaces.
  Edit("ePassword")->setText(QStringLiteral("secret"));
  Click("bPaste");

  EXPECT_EQ(Edit("eServerAdress")->text(), QStringLiteral("db.example"));
  EXPECT_EQ(Edit("ePort")->text(), QStringLiteral("6543"));
  EXPECT_EQ(Edit("eDatabaseName")->text(), QStringLiteral("Plans"));
  EXPECT_EQ(Edit("eUserName")->text(), QStringLiteral("root"));
  EXPECT_TRUE(form_->IsRootUser());
  EXPECT_TRUE(Edit("ePassword")->text().isEmpty());
  EXPECT_TRUE(Dialogs().isEmpty());
}

// Each value would break a plain split or a careless escape. "db;1" would become two fields,
// "Plans%3B" would come back as "Plans;" if the percent sign were not escaped too, and
// "bob;Service" would put "Service" where the tab is expected.
TEST_F(LoginFormClipboard, ASeparatorInAFieldIsCopiedAndPastedBackUnchanged) {
  Edit("eServerAdress")->setText(QStringLiteral("db;1"));
  Edit("eDatabaseName")->setText(QStringLiteral("Plans%3B"));
  Edit("eUserName")->setText(QStringLiteral("bob;Service"));
  Click("rUserTab");
  Click("bCopy");
  for (const char* name : {"eServerAdress", "eDatabaseName", "eUserName"}) Edit(name)->setText(QStringLiteral("x"));
  // The copy was made on the user tab, so the paste has to switch back from here for IsRootUser to
  // be false.
  Click("rServiceTab");
  Click("bPaste");

  EXPECT_EQ(Edit("eServerAdress")->text(), QStringLiteral("db;1"));
  EXPECT_EQ(Edit("eDatabaseName")->text(), QStringLiteral("Plans%3B"));
  EXPECT_EQ(Edit("eUserName")->text(), QStringLiteral("bob;Service"));
  EXPECT_FALSE(form_->IsRootUser());
  EXPECT_TRUE(Dialogs().isEmpty());
}

TEST_F(LoginFormClipboard, PastingAnythingElseShowsTheErrorAndKeepsTheFields) {
  Edit("eServerAdress")->setText(QStringLiteral("kept"));
  // The text starts with a familiar name but lacks the prefix and has only three parts, so the
  // paste must turn it down before it writes to any field.
  QApplication::clipboard()->setText(QStringLiteral("TheQuillon;only;three"));
  Click("bPaste");
  EXPECT_EQ(Dialogs(), QStringList{QStringLiteral("The clippboard does not contain a valid Quillon server string.")});
  EXPECT_EQ(Edit("eServerAdress")->text(), QStringLiteral("kept"));
}

}  // namespace
}  // namespace quillon
