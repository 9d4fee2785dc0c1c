#pragma once

// Remembered passwords of the login form. A password the user asks to remember is sealed with
// libsodium's public-key box under a key pair of the computer's user, kept in that user's keyring
// (or private key file, see StoredPasswordKeyItems.h), and only the sealed text goes into the
// per-user settings file. Only the same user on the same computer, with the same key items, can
// open it again: a copied settings file gives nothing away without the keys.
//
// Sealed text: the Base64 text of the 24-byte random nonce (always 32 characters) immediately
// followed by the Base64 text of the box (16 bytes longer than the password's UTF-8 bytes). The box
// is made with the user's own secret key for the user's own public key.
//
// Every failure (keyring refusing, items missing or damaged, text not decryptable) is only an empty
// result: the login form then stores the server without a password, or leaves the field empty.
// Main thread only; the key pair is read once and kept in memory.

#include <memory>
#include <optional>

#include <QString>

#include "shell/login/StoredPasswordKeyItems.h"

namespace quillon {

class TNorvaneUserEncrypt final {
 public:
  static inline const QString kPublicKeyServer = QStringLiteral("TheQuillon_StoredPasswordPublicKey");
  static inline const QString kSecretKeyServer = QStringLiteral("TheQuillon_StoredPasswordPrivateKey");

  // `account` is the computer's user name the items are filed under.
  TNorvaneUserEncrypt(std::unique_ptr<IStoredPasswordKeyItems> items, QString account);
  ~TNorvaneUserEncrypt();

  // True when the key pair is in memory, loading it, or creating it when no public-key item exists.
  bool EnsureStoredPasswordKeys();
  // Reads both items; Success only when both were read.
  TStoredKeyStatus LoadStoredPasswordKeys();
  // A new key pair, written to both items (replacing what is there, so that a pair left half
  // written by an earlier run is repaired rather than blocking remembering for good).
  TStoredKeyStatus CreateStoredPasswordKeys();

  // The sealed text, or nullopt without keys or when sealing failed. A fresh nonce every time.
  std::optional<QString> EncryptStoredPassword(const QString& password);
  // The password, or nullopt without keys or when the text does not open (malformed, shorter
  // than 33 characters, another key pair, altered).
  std::optional<QString> DecryptStoredPassword(const QString& sealed);

  // The computer's user name: $USER, else the name of the effective user id.
  static QString CurrentAccountName();

 private:
  std::unique_ptr<IStoredPasswordKeyItems> items_;
  QString account_;
  std::string publicKey_;
  std::string secretKey_;
  bool storedPasswordKeysLoaded_ = false;
};

}  // namespace quillon
