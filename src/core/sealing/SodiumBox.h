#pragma once

// Public-key authenticated encryption of short secrets (remembered passwords, the online login
// link) with libsodium's crypto_box: Curve25519 key agreement, XSalsa20 stream cipher, Poly1305
// authenticator, a random 24-byte nonce per message.
//
// Every byte value crosses this interface as Base64 text in libsodium's original variant: the
// RFC 4648 standard alphabet with "=" fill. Keys are 32 bytes (44 characters), a nonce is 24 bytes
// (32 characters), a cipher text is the 16-byte authenticator followed by the encrypted bytes.
//
// Every operation reports failure as false with its outputs empty; nothing is thrown and nothing is
// logged, so no secret can reach a log line. Decoded secret-key bytes are wiped before returning.
// The operations keep no state and may run on any thread at once.

#include <cstddef>
#include <string>
#include <string_view>

namespace quillon {

// One sealed message.
struct TSodiumBox {
  std::string Nonce;          // 24-byte nonce, 32 Base64 characters
  std::string PublicKey;      // the sender's 32-byte public key, 44 Base64 characters
  std::string CryptoMessage;  // authenticator and cipher bytes, Base64

  bool operator==(const TSodiumBox&) const = default;
};

inline constexpr std::size_t kSodiumBoxNonceBytes = 24;
inline constexpr std::size_t kSodiumBoxKeyBytes = 32;
inline constexpr std::size_t kSodiumBoxMacBytes = 16;
// Longest plain text that encryption accepts, in UTF-8 bytes: its cipher text's Base64 text must
// fit in 4095 characters.
inline constexpr std::size_t kSodiumBoxMaxPlainBytes = 3053;
// Longest cipher text that decryption accepts, in bytes (a message of at most 4096 bytes).
inline constexpr std::size_t kSodiumBoxMaxCipherBytes = 4112;

// True when libsodium initialised. The library is linked into the program, so this is false only
// when sodium_init fails (no usable random source). The first call initialises the library; later
// calls only read the result. Thread-safe.
bool SodiumLibraryAvailable();

// A fresh key pair. Both outputs are emptied first. False when the library is unavailable or key
// generation fails.
bool SodiumBoxGenerateKeyPair(std::string& publicKey, std::string& secretKey);

// Seals the UTF-8 bytes of plainText for the receiver, signed by the sender's key pair. The box is
// emptied first. False when a key is not Base64 of exactly 32 bytes, when senderPublicKey is not
// the public key of senderSecretKey (such a box could never be opened), or when the text is longer
// than kSodiumBoxMaxPlainBytes.
bool SodiumBoxEncrypt(TSodiumBox& box, std::string_view receiverPublicKey, std::string_view senderPublicKey,
                      std::string_view senderSecretKey, std::string_view plainText);

// Opens a box with the receiver's secret key. plainText is emptied first. False when the nonce, the
// public key or the secret key is not Base64 of exactly its size (a short or long value is refused,
// never padded or cut), when the cipher text is not Base64 of 16 to kSodiumBoxMaxCipherBytes bytes,
// or when authentication fails (wrong key, tampered or truncated data).
bool SodiumBoxDecrypt(const TSodiumBox& box, std::string_view receiverSecretKey, std::string& plainText);

}  // namespace quillon
