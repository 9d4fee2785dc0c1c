/*
 * Seals and opens remembered passwords with a key pair that is fetched from the key items on first
 * need. Both directions go through EnsureStoredPasswordKeys, which loads the pair or creates it,
 * and then use the copy held in the members. The flag storedPasswordKeysLoaded_ tells whether that
 * copy may be used.
 */
#include "shell/login/NorvaneUserEncrypt.h"

#include <pwd.h>
#include <unistd.h>

#include <algorithm>

#include "core/sealing/SodiumBox.h"

namespace quillon {

namespace {
// Base64 text of a 24-byte nonce.
constexpr qsizetype kNonceChars = 32;

// Overwrites the characters before clearing, because clear() alone only sets the length to zero
// and leaves the old text in the buffer.
void Wipe(std::string& secret) {
  std::fill(secret.begin(), secret.end(), '\0');
  secret.clear();
}
}  // namespace

TNorvaneUserEncrypt::TNorvaneUserEncrypt(std::unique_ptr<IStoredPasswordKeyItems> items, QString account)
    : items_(std::move(items)), account_(std::move(account)) {}

TNorvaneUserEncrypt::~TNorvaneUserEncrypt() { Wipe(secretKey_); }

// When the user database has no entry either, the numeric id serves as the name, for example
// "1000".
QString TNorvaneUserEncrypt::CurrentAccountName() {
  const QString user = qEnvironmentVariable("USER");
  if (!user.isEmpty()) return user;
  if (const passwd* entry = ::getpwuid(::geteuid()); entry != nullptr) return QString::fromLocal8Bit(entry->pw_name);
  return QString::number(::geteuid());
}

// Only ItemNotFound, from either of the two reads, leads to a new pair. Any other failure leaves
// the stored items untouched, since replacing them would make every password sealed so far
// impossible to open.
bool TNorvaneUserEncrypt::EnsureStoredPasswordKeys() {
  if (storedPasswordKeysLoaded_) return true;
  TStoredKeyStatus status = LoadStoredPasswordKeys();
  if (status == TStoredKeyStatus::ItemNotFound) status = CreateStoredPasswordKeys();
  return status == TStoredKeyStatus::Success;
}

TStoredKeyStatus TNorvaneUserEncrypt::LoadStoredPasswordKeys() {
  QString publicKey;
  QString secretKey;
  TStoredKeyStatus status = items_->Read(kPublicKeyServer, account_, publicKey);
  if (status == TStoredKeyStatus::Success) status = items_->Read(kSecretKeyServer, account_, secretKey);
  storedPasswordKeysLoaded_ = status == TStoredKeyStatus::Success;
  if (storedPasswordKeysLoaded_) {
    publicKey_ = publicKey.trimmed().toStdString();
    secretKey_ = secretKey.trimmed().toStdString();
  }
  secretKey.fill(QChar(0));
  return status;
}

TStoredKeyStatus TNorvaneUserEncrypt::CreateStoredPasswordKeys() {
  storedPasswordKeysLoaded_ = false;
  std::string publicKey;
  std::string secretKey;
  if (!SodiumBoxGenerateKeyPair(publicKey, secretKey)) return TStoredKeyStatus::Failed;
  // The secret first: a public key without its secret would be found and trusted next time.
  TStoredKeyStatus status = items_->Write(kSecretKeyServer, account_, QString::fromStdString(secretKey));
  if (status == TStoredKeyStatus::Success)
    status = items_->Write(kPublicKeyServer, account_, QString::fromStdString(publicKey));
  if (status == TStoredKeyStatus::Success) {
    publicKey_ = std::move(publicKey);
    Wipe(secretKey_);
    secretKey_ = std::move(secretKey);
    storedPasswordKeysLoaded_ = true;
  }
  // After a failed write this local still holds the new secret. After success it has been moved
  // from, and clearing a moved-from string is allowed.
  Wipe(secretKey);
  return status;
}

std::optional<QString> TNorvaneUserEncrypt::EncryptStoredPassword(const QString& password) {
  if (!EnsureStoredPasswordKeys()) return std::nullopt;
  TSodiumBox box;
  const QByteArray plain = password.toUtf8();
  if (!SodiumBoxEncrypt(box, publicKey_, publicKey_, secretKey_, std::string_view(plain.constData(), plain.size())))
    return std::nullopt;
  // The two texts are joined without a separator and later split by position, so stray white space
  // around the nonce would shift the boundary. An 8-byte password gives a 24-byte box, hence 32 +
  // 32 = 64 characters.
  return QString::fromStdString(box.Nonce).trimmed() + QString::fromStdString(box.CryptoMessage).trimmed();
}

std::optional<QString> TNorvaneUserEncrypt::DecryptStoredPassword(const QString& sealed) {
  // A text of 32 characters or fewer has no room for a box after the nonce, so it is refused
  // before the keys are touched.
  if (sealed.size() <= kNonceChars || !EnsureStoredPasswordKeys()) return std::nullopt;
  TSodiumBox box;
  box.PublicKey = publicKey_;
  box.Nonce = sealed.left(kNonceChars).toStdString();
  box.CryptoMessage = sealed.mid(kNonceChars).toStdString();
  std::string plain;
  if (!SodiumBoxDecrypt(box, secretKey_, plain)) return std::nullopt;
  QString password = QString::fromUtf8(plain.data(), static_cast<qsizetype>(plain.size()));
  Wipe(plain);
  return password;
}

}  // namespace quillon
