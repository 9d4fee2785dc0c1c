// The login form while the user edits a remembered server: the entry's line follows the typed
// fields, and a remembered password never stays under another user name. Real form, real keys.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QAbstractItemView>
#include <QTest>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "shell/login/NorvaneUserEncrypt.h"
#include "shell/login/StoredPasswordKeyItems.h"
#include "shell/login/TQuillonLoginForm.h"
#include "widgets/MessageService.h"

namespace quillon {
namespace {

// Each test starts from a settings file that the fixture writes into a temporary home: one server
// record whose password is the sealed form of this text. The form is built on the same home, reads
// the record in StartUp and fills its fields from it. The server is then picked from the list with
// keys, so that the connection fields are enabled and visible before a test types into them. From
// there a test retypes fields and compares the list's line, the password field and its check box.
constexpr const char* kPassword = "Sesame-42";

class LoginFormEditedFields : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(home_.isValid());
    TNorvaneLocalConfig config(home_.path().toStdString());
    config.Load();
    const QString keys = QFileInfo(QString::fromStdString(config.GetFileName())).path() + QStringLiteral("/Keys");
    // The key file goes into a Keys folder beside the settings file. The form must find the same
    // key there, or it could not turn the sealed text back into the password.
    TNorvaneUserEncrypt seal(std::make_unique<TStoredPasswordKeyFile>(keys), TNorvaneUserEncrypt::CurrentAccountName());
    const std::optional<QString> sealed = seal.EncryptStoredPassword(QString::fromLatin1(kPassword));
    ASSERT_TRUE(sealed.has_value());
    config.SetActiveServerRecord(
        *TNorvaneLocalConfig_ServerRecord::Create("127.0.0.1", "5432", "Portfolio", "anna", false, sealed->toStdString()));
    ASSERT_TRUE(config.Save().Ok);

    TQuillonLoginFormOptions options;
    options.HomeFolder = home_.path();
    options.UseKeyring = false;
    form_ = std::make_unique<TQuillonLoginForm>(options);
    form_->show();
    form_->StartUp();
    // The starting state has to be proved first: an empty password and a cleared box, which the
    // user name case expects at its end, would also be seen if the password had never been filled
    // in.
    ASSERT_EQ(Edit("ePassword")->text(), QString::fromLatin1(kPassword));
    ASSERT_TRUE(Check("cbRememberPass")->isChecked());
    // Choosing the remembered server from the list unfolds the connection fields.
    QComboBox* servers = Servers();
    servers->setFocus();
    // F4 opens the combo box's popup, and Return then goes to the popup's view, not to the combo
    // box. The wait between them keeps Return from arriving before the list is there.
    QTest::keyClick(servers, Qt::Key_F4);
    ASSERT_TRUE(QTest::qWaitFor([servers] { return servers->view()->isVisible(); }, 10000));
    QTest::keyClick(servers->view(), Qt::Key_Return);
    ASSERT_TRUE(QTest::qWaitFor([this] { return Edit("ePort")->isEnabled() && Edit("ePort")->isVisible(); }, 10000));
  }

  QLineEdit* Edit(const char* name) const { return form_->findChild<QLineEdit*>(QString::fromLatin1(name)); }
  QCheckBox* Check(const char* name) const { return form_->findChild<QCheckBox*>(QString::fromLatin1(name)); }
  QComboBox* Servers() const { return form_->findChild<QComboBox*>(QStringLiteral("pbServerAdress")); }
  // Replaces the field's text by typing, as a user does.
  void Retype(const char* name, const QString& text) {
    QLineEdit* edit = Edit(name);
    ASSERT_NE(edit, nullptr) << name;
    edit->setFocus();
    edit->selectAll();
    // The field is emptied before the new text arrives, so the form sees every step between:
    // "anna" becomes "", "b", "be", "ber" and "bert".
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }

  std::shared_ptr<TScriptedMessageService> messages_ = std::make_shared<TScriptedMessageService>();
  TMessageServiceGuard messageGuard_{messages_};
  QTemporaryDir home_;
  std::unique_ptr<TQuillonLoginForm> form_;
};

// Line holds the whole text of the entry, so a case also checks that the three parts it did not
// touch stay as stored. PasswordStays stands for both the password text and the check box.
struct FieldEdit {
  const char* Name;
  const char* Field;
  const char* Typed;
  const char* Line;
  bool PasswordStays;
};

class LoginFormFieldEdit : public LoginFormEditedFields, public ::testing::WithParamInterface<FieldEdit> {};

TEST_P(LoginFormFieldEdit, TheLineFollowsAndOnlyANewUserNameDropsTheRememberedPassword) {
  const FieldEdit& edit = GetParam();
  Retype(edit.Field, QString::fromLatin1(edit.Typed));
  EXPECT_EQ(Servers()->currentText(), QString::fromLatin1(edit.Line));
  EXPECT_EQ(Edit("ePassword")->text(), edit.PasswordStays ? QString::fromLatin1(kPassword) : QString());
  EXPECT_EQ(Check("cbRememberPass")->isChecked(), edit.PasswordStays);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, LoginFormFieldEdit,
    ::testing::Values(
        FieldEdit{"Port", "ePort", "5433",
                  "Server Address: 127.0.0.1    Port: 5433    Database: Portfolio    User: anna", true},
        FieldEdit{"Database", "eDatabaseName", "Archive",
                  "Server Address: 127.0.0.1    Port: 5432    Database: Archive    User: anna", true},
        FieldEdit{"Server", "eServerAdress", "db.example",
                  "Server Address: db.example    Port: 5432    Database: Portfolio    User: anna", true},
        FieldEdit{"UserName", "eUserName", "bert",
                  "Server Address: 127.0.0.1    Port: 5432    Database: Portfolio    User: bert", false}),
    [](const ::testing::TestParamInfo<FieldEdit>& info) { return std::string(info.param.Name); });

// Only the password that came from the settings file is tied to its user name. Going from "anna"
// to "bert" empties the field; "typed" is then the user's own entry, and going on to "berta"
// leaves it alone.
TEST_F(LoginFormEditedFields, APasswordTypedAfterTheNameChangeStaysWhenTheNameChangesAgain) {
  Retype("eUserName", QStringLiteral("bert"));
  ASSERT_TRUE(Edit("ePassword")->text().isEmpty());
  Retype("ePassword", QStringLiteral("typed"));
  Retype("eUserName", QStringLiteral("berta"));
  EXPECT_EQ(Edit("ePassword")->text(), QStringLiteral("typed"));
}

}  // namespace
}  // namespace quillon
