#include "core/sealing/SodiumBox.h"

#include <sodium.h>

#include <array>
#include <cstdint>
#include <vector>

namespace quillon {

namespace {

static_assert(crypto_box_NONCEBYTES == kSodiumBoxNonceBytes);
static_assert(crypto_box_PUBLICKEYBYTES == kSodiumBoxKeyBytes);
static_assert(crypto_box_SECRETKEYBYTES == kSodiumBoxKeyBytes);
static_assert(crypto_box_MACBYTES == kSodiumBoxMacBytes);

constexpr int kVariant = sodium_base64_VARIANT_ORIGINAL;

// Bytes that are wiped when they go out of scope (secret keys, opened plain text).
template <std::size_t N>
struct WipedBytes {
  std::array<unsigned char, N> bytes{};
  WipedBytes() = default;
  WipedBytes(const WipedBytes&) = delete;
  WipedBytes& operator=(const WipedBytes&) = delete;
  ~WipedBytes() { sodium_memzero(bytes.data(), bytes.size()); }
  unsigned char* data() { return bytes.data(); }
};

std::string ToBase64(const unsigned char* bytes, std::size_t length) {
  std::string text(sodium_base64_ENCODED_LEN(length, kVariant), '\0');
  sodium_bin2base64(text.data(), text.size(), bytes, length, kVariant);
  text.resize(text.size() - 1);  // the encoder's terminating NUL
  return text;
}

// Decodes the whole text into at most `capacity` bytes. Returns the decoded length, or -1 when the
// text is not Base64 of the original variant through to its end (an embedded NUL included), or
// decodes to more than `capacity` bytes.
long long FromBase64(std::string_view text, unsigned char* out, std::size_t capacity) {
  std::size_t length = 0;
  const char* end = nullptr;
  if (sodium_base642bin(out, capacity, text.data(), text.size(), nullptr, &length, &end, kVariant) != 0) return -1;
  if (end != text.data() + text.size()) return -1;
  return static_cast<long long>(length);
}

// Decodes the text into exactly N bytes; false for any other length or bad text.
template <std::size_t N>
bool DecodeExactly(std::string_view text, unsigned char* out) {
  if (text.empty()) return false;
  return FromBase64(text, out, N) == static_cast<long long>(N);
}

bool Initialise() {
  static const bool available = sodium_init() >= 0;
  return available;
}

}  // namespace

bool SodiumLibraryAvailable() { return Initialise(); }

bool SodiumBoxGenerateKeyPair(std::string& publicKey, std::string& secretKey) {
  publicKey.clear();
  secretKey.clear();
  if (!Initialise()) return false;
  std::array<unsigned char, kSodiumBoxKeyBytes> publicBytes{};
  WipedBytes<kSodiumBoxKeyBytes> secretBytes;
  if (crypto_box_keypair(publicBytes.data(), secretBytes.data()) != 0) return false;
  publicKey = ToBase64(publicBytes.data(), publicBytes.size());
  secretKey = ToBase64(secretBytes.data(), kSodiumBoxKeyBytes);
  return true;
}

bool SodiumBoxEncrypt(TSodiumBox& box, std::string_view receiverPublicKey, std::string_view senderPublicKey,
                      std::string_view senderSecretKey, std::string_view plainText) {
  box = TSodiumBox{};
  if (!Initialise()) return false;
  if (plainText.size() > kSodiumBoxMaxPlainBytes) return false;

  std::array<unsigned char, kSodiumBoxKeyBytes> receiverPublic{};
  if (!DecodeExactly<kSodiumBoxKeyBytes>(receiverPublicKey, receiverPublic.data())) return false;
  std::array<unsigned char, kSodiumBoxKeyBytes> senderPublic{};
  if (!DecodeExactly<kSodiumBoxKeyBytes>(senderPublicKey, senderPublic.data())) return false;
  WipedBytes<kSodiumBoxKeyBytes> senderSecret;
  if (!DecodeExactly<kSodiumBoxKeyBytes>(senderSecretKey, senderSecret.data())) return false;

  // The receiver opens the box with the public key written into it; a key that does not belong to
  // the secret key would make a box nobody can open.
  std::array<unsigned char, kSodiumBoxKeyBytes> derivedPublic{};
  if (crypto_scalarmult_base(derivedPublic.data(), senderSecret.data()) != 0) return false;
  if (sodium_memcmp(derivedPublic.data(), senderPublic.data(), kSodiumBoxKeyBytes) != 0) return false;

  std::array<unsigned char, kSodiumBoxNonceBytes> nonce{};
  randombytes_buf(nonce.data(), nonce.size());

  std::vector<unsigned char> cipher(kSodiumBoxMacBytes + plainText.size());
  if (crypto_box_easy(cipher.data(), reinterpret_cast<const unsigned char*>(plainText.data()), plainText.size(),
                      nonce.data(), receiverPublic.data(), senderSecret.data()) != 0) {
    return false;
  }
  box.Nonce = ToBase64(nonce.data(), nonce.size());
  box.PublicKey = std::string(senderPublicKey);
  box.CryptoMessage = ToBase64(cipher.data(), cipher.size());
  return true;
}

bool SodiumBoxDecrypt(const TSodiumBox& box, std::string_view receiverSecretKey, std::string& plainText) {
  plainText.clear();
  if (!Initialise()) return false;

  std::array<unsigned char, kSodiumBoxNonceBytes> nonce{};
  if (!DecodeExactly<kSodiumBoxNonceBytes>(box.Nonce, nonce.data())) return false;
  std::array<unsigned char, kSodiumBoxKeyBytes> senderPublic{};
  if (!DecodeExactly<kSodiumBoxKeyBytes>(box.PublicKey, senderPublic.data())) return false;
  WipedBytes<kSodiumBoxKeyBytes> receiverSecret;
  if (!DecodeExactly<kSodiumBoxKeyBytes>(receiverSecretKey, receiverSecret.data())) return false;

  std::vector<unsigned char> cipher(kSodiumBoxMaxCipherBytes);
  const long long cipherLength = FromBase64(box.CryptoMessage, cipher.data(), cipher.size());
  if (cipherLength < static_cast<long long>(kSodiumBoxMacBytes)) return false;

  const auto messageLength = static_cast<std::size_t>(cipherLength) - kSodiumBoxMacBytes;
  WipedBytes<kSodiumBoxMaxCipherBytes - kSodiumBoxMacBytes> message;
  if (crypto_box_open_easy(message.data(), cipher.data(), static_cast<unsigned long long>(cipherLength),
                           nonce.data(), senderPublic.data(), receiverSecret.data()) != 0) {
    return false;
  }
  plainText.assign(reinterpret_cast<const char*>(message.data()), messageLength);
  return true;
}

}  // namespace quillon
