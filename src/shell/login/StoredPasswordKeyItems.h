#pragma once

// Where the remembered-password key pair of the computer's user is kept: two named items, one for
// the public and one for the secret key, each holding the key's Base64 text.
//
// TStoredPasswordKeychainItems keeps them in the desktop's keyring (the Secret Service, through
// QtKeychain). TStoredPasswordKeyFile keeps them in a file of the settings folder that only the
// user may read (folder 0700, file 0600), for desktops where no keyring runs; that protects the
// keys from other users of the computer, not from programs running as the same user or from anyone
// who can read the user's files. MakeStoredPasswordKeyItems chooses between them.
//
// Main thread only: the keychain items run a short local event loop while the keyring answers.

#include <memory>

#include <QString>

namespace quillon {

enum class TStoredKeyStatus {
  Success,
  ItemNotFound,  // no such item yet: the key pair may be created
  Unavailable,   // no keyring service runs on this desktop
  Failed,        // access refused, damaged item, file not private, write failed
};

class IStoredPasswordKeyItems {
 public:
  virtual ~IStoredPasswordKeyItems() = default;
  // The value of the item named `server` for `account`; on anything but Success value is empty.
  virtual TStoredKeyStatus Read(const QString& server, const QString& account, QString& value) = 0;
  // Creates or replaces the item.
  virtual TStoredKeyStatus Write(const QString& server, const QString& account, const QString& value) = 0;
};

// The items in the Secret Service keyring: service name `server`, key `account`.
class TStoredPasswordKeychainItems final : public IStoredPasswordKeyItems {
 public:
  TStoredKeyStatus Read(const QString& server, const QString& account, QString& value) override;
  TStoredKeyStatus Write(const QString& server, const QString& account, const QString& value) override;
};

// The items as "server/account=value" lines in `<folder>/StoredPasswordKeys`. The folder is
// created with mode 0700 and the file written whole with mode 0600 (a new file renamed over the
// old one). A file that others may read or write, or that belongs to another user, is refused
// (Failed) rather than trusted.
class TStoredPasswordKeyFile final : public IStoredPasswordKeyItems {
 public:
  explicit TStoredPasswordKeyFile(QString folder);
  TStoredKeyStatus Read(const QString& server, const QString& account, QString& value) override;
  TStoredKeyStatus Write(const QString& server, const QString& account, const QString& value) override;
  QString FilePath() const;

 private:
  QString folder_;
};

// The keyring when a desktop session bus is there and the keyring answers; from the first
// Unavailable answer on (or without a session bus), the key file in `keyFileFolder`.
std::unique_ptr<IStoredPasswordKeyItems> MakeStoredPasswordKeyItems(const QString& keyFileFolder);

}  // namespace quillon
