// Remembered passwords: sealing and opening under the user's key pair, the key pair's life in the
// private key file, and the file's permissions.

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QFile>
#include <QTemporaryDir>

#include "shell/login/NorvaneUserEncrypt.h"
#include "shell/login/StoredPasswordKeyItems.h"

namespace quillon {
namespace {

// The mask drops the file type bits, so folders and files compare alike, for example with 0700 and
// 0600. If stat fails the zeroed struct gives 0, and the failure is already recorded.
mode_t ModeOf(const QString& path) {
  struct stat info {};
  EXPECT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0) << path.toStdString();
  return info.st_mode & 0777;
}

class StoredPasswords : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(home_.isValid()); }
  QString KeyFolder() const { return home_.path() + QStringLiteral("/TheQuillon/Keys"); }
  // Each call builds a new object over the same folder, as a new program run would. Two stores for
  // one account share nothing but the key file.
  std::unique_ptr<TNorvaneUserEncrypt> Store(const QString& account = QStringLiteral("alice")) {
    return std::make_unique<TNorvaneUserEncrypt>(std::make_unique<TStoredPasswordKeyFile>(KeyFolder()), account);
  }
  QByteArray KeyFileContent() const {
    QFile file(TStoredPasswordKeyFile(KeyFolder()).FilePath());
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
  }

  QTemporaryDir home_;
};

TEST_F(StoredPasswords, TheSamePasswordSealsDifferentlyEachTimeAndBothOpen) {
  auto store = Store();
  // The password has 8 characters but 10 bytes in UTF-8. With 16 more the box has 26 bytes, which
  // Base64 writes in 9 groups of 4, so the sealed text is 32 + 36 = 68 characters long.
  const std::optional<QString> first = store->EncryptStoredPassword(QStringLiteral("Sécret ½"));
  const std::optional<QString> second = store->EncryptStoredPassword(QStringLiteral("Sécret ½"));
  ASSERT_TRUE(first && second);
  EXPECT_NE(*first, *second);
  // Nonce text, then the box: 16 bytes longer than the password's UTF-8 bytes.
  EXPECT_EQ(first->size(), 32 + ((QStringLiteral("Sécret ½").toUtf8().size() + 16 + 2) / 3) * 4);
  EXPECT_EQ(store->DecryptStoredPassword(*first), QStringLiteral("Sécret ½"));
  EXPECT_EQ(store->DecryptStoredPassword(*second), QStringLiteral("Sécret ½"));
}

TEST_F(StoredPasswords, TextsThatDoNotOpenGiveNothing) {
  auto store = Store();
  const QString sealed = *store->EncryptStoredPassword(QStringLiteral("pw"));
  QString altered = sealed;
  // Position 40 lies behind the 32 characters of the nonce, so the box is hit. The new character
  // always differs and is still valid Base64, so the text decodes and has to fail when the box is
  // opened.
  altered[40] = altered[40] == QLatin1Char('A') ? QLatin1Char('B') : QLatin1Char('A');
  const struct {
    const char* name;
    QString text;
  } cases[] = {
      {"empty", QString()},
      {"nonce only", sealed.left(32)},
      {"one character after the nonce", sealed.left(33)},
      {"altered box", altered},
      {"not Base64", QString(48, QLatin1Char('#'))},
  };
  // The result has to be nullopt rather than an empty text, which could be taken for an empty
  // password.
  for (const auto& c : cases) EXPECT_EQ(store->DecryptStoredPassword(c.text), std::nullopt) << c.name;
}

TEST_F(StoredPasswords, AnotherUsersKeyPairDoesNotOpenIt) {
  const QString sealed = *Store(QStringLiteral("alice"))->EncryptStoredPassword(QStringLiteral("pw"));
  auto bob = Store(QStringLiteral("bob"));
  EXPECT_EQ(bob->DecryptStoredPassword(sealed), std::nullopt);
  // Failing to open another user's text does not keep bob from sealing with a pair of his own.
  // Entries in the key file carry the account name, so both pairs fit in one file.
  EXPECT_TRUE(bob->EncryptStoredPassword(QStringLiteral("x")).has_value());
}

TEST_F(StoredPasswords, TheFirstRunCreatesThePairAndTheNextRunFindsIt) {
  // Sealing is what creates the pair; no separate set-up call is needed.
  const QString sealed = *Store()->EncryptStoredPassword(QStringLiteral("pw"));
  const QByteArray keys = KeyFileContent();
  EXPECT_TRUE(keys.contains("TheQuillon_StoredPasswordPublicKey/alice="));
  EXPECT_TRUE(keys.contains("TheQuillon_StoredPasswordPrivateKey/alice="));

  auto nextRun = Store();
  EXPECT_EQ(nextRun->LoadStoredPasswordKeys(), TStoredKeyStatus::Success);
  EXPECT_EQ(nextRun->DecryptStoredPassword(sealed), QStringLiteral("pw"));
  // Loading and opening leave the file byte for byte as it was. A new pair on each start would
  // make earlier sealed passwords impossible to open.
  EXPECT_EQ(KeyFileContent(), keys);
}

TEST_F(StoredPasswords, APairLeftHalfWrittenIsReplaced) {
  TStoredPasswordKeyFile items(KeyFolder());
  // Only the public half is written, as if the program had stopped between the two writes.
  ASSERT_EQ(items.Write(TNorvaneUserEncrypt::kPublicKeyServer, QStringLiteral("alice"),
                        QStringLiteral("AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA=")),
            TStoredKeyStatus::Success);
  auto store = Store();
  // Half a pair counts as not found, which lets the next sealing create a complete one. Opening
  // the result with a fresh store then shows that both new halves reached the file.
  EXPECT_EQ(store->LoadStoredPasswordKeys(), TStoredKeyStatus::ItemNotFound);
  const std::optional<QString> sealed = store->EncryptStoredPassword(QStringLiteral("pw"));
  ASSERT_TRUE(sealed);
  EXPECT_EQ(Store()->DecryptStoredPassword(*sealed), QStringLiteral("pw"));
}

TEST_F(StoredPasswords, TheKeyFileIsPrivateAndOneOthersCouldReadIsRefused) {
  ASSERT_TRUE(Store()->EncryptStoredPassword(QStringLiteral("pw")));
  const QString path = TStoredPasswordKeyFile(KeyFolder()).FilePath();
  EXPECT_EQ(ModeOf(KeyFolder()), 0700u);
  EXPECT_EQ(ModeOf(path), 0600u);

  const QByteArray before = KeyFileContent();
  ASSERT_EQ(::chmod(QFile::encodeName(path).constData(), 0644), 0);
  auto store = Store();
  // Failed and ItemNotFound must stay apart: after ItemNotFound sealing creates a new pair, which
  // here would replace keys that still open stored passwords.
  EXPECT_EQ(store->LoadStoredPasswordKeys(), TStoredKeyStatus::Failed);
  // A refused file is not taken as missing: no new pair is written over it.
  EXPECT_EQ(store->EncryptStoredPassword(QStringLiteral("pw")), std::nullopt);
  EXPECT_EQ(KeyFileContent(), before);
}

TEST_F(StoredPasswords, WithoutASessionBusTheKeysGoToTheKeyFile) {
  // The environment belongs to the whole process, so the address is kept and put back for later
  // tests. It stays unset until the sealing is done, and the result is checked only after it is
  // restored.
  const QByteArray bus = qgetenv("DBUS_SESSION_BUS_ADDRESS");
  qunsetenv("DBUS_SESSION_BUS_ADDRESS");
  TNorvaneUserEncrypt store(MakeStoredPasswordKeyItems(KeyFolder()), QStringLiteral("alice"));
  const bool sealed = store.EncryptStoredPassword(QStringLiteral("pw")).has_value();
  if (!bus.isEmpty()) qputenv("DBUS_SESSION_BUS_ADDRESS", bus);
  EXPECT_TRUE(sealed);
  EXPECT_TRUE(KeyFileContent().contains("TheQuillon_StoredPasswordPrivateKey/alice="));
}

}  // namespace
}  // namespace quillon
