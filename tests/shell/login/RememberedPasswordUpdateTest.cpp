// After people change their own password, the remembered logins of their user name open with the
// new one; other users' logins and logins without a remembered password stay as they were.

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include "core/usersettings/TNorvaneLocalConfig.h"
#include "shell/login/NorvaneUserEncrypt.h"
#include "shell/login/RememberedPasswordUpdate.h"
#include "shell/login/StoredPasswordKeyItems.h"

namespace quillon {
namespace {

TNorvaneLocalConfig_ServerRecord Login(const std::string& Server, const std::string& User, std::string Sealed) {
  return *TNorvaneLocalConfig_ServerRecord::Create(Server, "5432", "quillon", User, false, std::move(Sealed));
}

TEST(RememberedPasswordUpdate, TheOwnRememberedLoginsOpenWithTheNewPasswordAndNothingElseChanges) {
  QTemporaryDir home;
  ASSERT_TRUE(home.isValid());
  TNorvaneUserEncrypt passwords(std::make_unique<TStoredPasswordKeyFile>(home.path() + QStringLiteral("/Keys")),
                                QStringLiteral("alice"));
  const std::string old = passwords.EncryptStoredPassword(QStringLiteral("old-pw"))->toStdString();
  const std::string others = passwords.EncryptStoredPassword(QStringLiteral("bob-pw"))->toStdString();
  TNorvaneLocalConfig config(home.path().toStdString());
  ASSERT_TRUE(config.Load().Ok);  // makes the settings folder; there is no file yet
  config.ServerList = {Login("db.example", "ann", old), Login("db.example", "bob", others),
                       Login("other.example", "ann", {}), Login("test.example", "ann", old)};

  EXPECT_TRUE(RememberChangedPassword(config, passwords, "ann", QStringLiteral("new-pw")));

  // As the next start reads it.
  TNorvaneLocalConfig again(home.path().toStdString());
  ASSERT_TRUE(again.Load().Ok);
  ASSERT_EQ(again.ServerList.size(), 4u);
  const struct {
    const char* Name;
    size_t Index;
    std::optional<QString> Password;
  } expected[] = {{"OwnRemembered", 0, QStringLiteral("new-pw")},
                  {"AnotherUser", 1, QStringLiteral("bob-pw")},
                  {"OwnNotRemembered", 2, std::nullopt},
                  {"OwnOnAnotherServer", 3, QStringLiteral("new-pw")}};
  for (const auto& e : expected) {
    SCOPED_TRACE(e.Name);
    const std::string& sealed = again.ServerList[e.Index].PasswordHex;
    if (!e.Password) {
      EXPECT_TRUE(sealed.empty());
      continue;
    }
    EXPECT_EQ(passwords.DecryptStoredPassword(QString::fromStdString(sealed)), e.Password);
  }
  // Nothing remembered for that name: nothing to write.
  EXPECT_FALSE(RememberChangedPassword(config, passwords, "carl", QStringLiteral("x-pw")));
}

}  // namespace
}  // namespace quillon
