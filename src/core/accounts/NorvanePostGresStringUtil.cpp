/*
 * Turns a typed login password into the derived database password, computes MD5 digests as
 * hexadecimal text, and tidies user names. The derivation first passes the password through the
 * URL encoder and then appends a check number taken over the encoded characters, so any change to
 * the encoder also changes derived passwords. The derivation constants are the only shared state;
 * they are copied in and out under a mutex, and the arithmetic works on the copy without holding
 * the lock.
 */
#include "core/accounts/NorvanePostGresStringUtil.h"

#include <array>
#include <cstring>
#include <mutex>

namespace quillon {

namespace {

std::mutex derivationMutex;
TNorvanePasswordDerivation derivationSetting;  // guarded by derivationMutex

constexpr char kHexUpper[] = "0123456789ABCDEF";
constexpr char kHexLower[] = "0123456789abcdef";

bool KeptInUrlForm(unsigned char c) {
  if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')) return true;
  // strchr also finds the terminating NUL of the set, so without the last test a zero byte would
  // be kept instead of becoming "%00".
  return std::strchr("!$'()*-.@_", c) != nullptr && c != 0;
}

// MD5 as RFC 1321 describes it.
class Md5 {
 public:
  // Transforms the buffer the moment it holds 64 bytes, so bufferLength_ is 0 to 63 on return and
  // the input may arrive in pieces of any size.
  void Update(std::string_view bytes) {
    for (const char ch : bytes) {
      buffer_[bufferLength_++] = static_cast<uint8_t>(ch);
      if (bufferLength_ == 64) {
        Transform();
        bufferLength_ = 0;
      }
    }
    length_ += bytes.size();
  }
  // Usable once per object: the padding runs through Update and the state is not reset afterwards.
  std::array<uint8_t, 16> Final() {
    // Must be read before padding, because Update adds the padding bytes to length_ too.
    const uint64_t bits = length_ * 8;
    const std::string_view pad("\x80", 1);
    // Zeros follow until the buffer holds 56 bytes, leaving 8 for the length. A 55-byte message
    // needs none; a 56-byte one stands at 57 here, so 7 zeros complete that block and 56 more
    // start another.
    Update(pad);
    while (bufferLength_ != 56) Update(std::string_view("\0", 1));
    for (int i = 0; i < 8; ++i) buffer_[56 + i] = static_cast<uint8_t>(bits >> (8 * i));
    Transform();
    std::array<uint8_t, 16> digest{};
    for (int i = 0; i < 4; ++i) {
      for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state_[i] >> (8 * j));
    }
    return digest;
  }

 private:
  static uint32_t Rotl(uint32_t x, int c) { return (x << c) | (x >> (32 - c)); }
  void Transform() {
    static constexpr std::array<int, 64> kShift = {7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
                                                   5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20, 5, 9,  14, 20,
                                                   4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
                                                   6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21};
    static constexpr std::array<uint32_t, 64> kSine = {
        0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
        0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
        0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
        0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
        0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
        0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
        0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
        0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391};
    std::array<uint32_t, 16> m{};
    for (int i = 0; i < 16; ++i) {
      // Assembles each word low byte first whatever the byte order of the machine; the casts keep
      // the shift by 24 out of signed int.
      m[i] = static_cast<uint32_t>(buffer_[4 * i]) | (static_cast<uint32_t>(buffer_[4 * i + 1]) << 8) |
             (static_cast<uint32_t>(buffer_[4 * i + 2]) << 16) | (static_cast<uint32_t>(buffer_[4 * i + 3]) << 24);
    }
    uint32_t a = state_[0], b = state_[1], c = state_[2], d = state_[3];
    for (int i = 0; i < 64; ++i) {
      uint32_t f = 0;
      int g = 0;
      if (i < 16) {
        f = (b & c) | (~b & d);
        g = i;
      } else if (i < 32) {
        f = (d & b) | (~d & c);
        g = (5 * i + 1) % 16;
      } else if (i < 48) {
        f = b ^ c ^ d;
        g = (3 * i + 5) % 16;
      } else {
        f = c ^ (b | ~d);
        g = (7 * i) % 16;
      }
      const uint32_t next = d;
      d = c;
      c = b;
      // f was computed before the registers moved and b still holds its old value, so the sum uses
      // only values from the start of the round.
      b = b + Rotl(a + f + kSine[i] + m[g], kShift[i]);
      a = next;
    }
    state_[0] += a;
    state_[1] += b;
    state_[2] += c;
    state_[3] += d;
  }

  std::array<uint32_t, 4> state_{0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
  std::array<uint8_t, 64> buffer_{};
  size_t bufferLength_ = 0;
  uint64_t length_ = 0;
};

}  // namespace

TNorvanePasswordDerivation GetPasswordDerivation() {
  std::lock_guard lock(derivationMutex);
  return derivationSetting;
}

void SetPasswordDerivation(const TNorvanePasswordDerivation& derivation) {
  // Both constants change under one lock, so a reader cannot get the Seed of one setting with the
  // FirstFactor of another.
  std::lock_guard lock(derivationMutex);
  derivationSetting = derivation;
}

std::string NorvaneUrlFormEncode(std::string_view text) {
  std::string encoded;
  encoded.reserve(text.size() * 3);
  for (const char ch : text) {
    // Plain char may be signed; a negative value would give a negative index into kHexUpper below.
    const auto c = static_cast<unsigned char>(ch);
    if (KeptInUrlForm(c)) {
      encoded += ch;
    } else if (c == ' ') {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHexUpper[c >> 4];
      encoded += kHexUpper[c & 0x0F];
    }
  }
  return encoded;
}

std::string MakeDatabasePassword(std::string_view password, const TNorvanePasswordDerivation& derivation) {
  const std::string encoded = NorvaneUrlFormEncode(password);
  // Wrapping arithmetic on unsigned types: the same result as the signed accumulator and 32-bit
  // products overflowing in two's complement, without undefined behaviour.
  uint64_t accumulator = static_cast<uint64_t>(derivation.Seed);
  uint32_t factor = static_cast<uint32_t>(derivation.FirstFactor);
  for (const char ch : encoded) {
    const auto byte = static_cast<uint32_t>(static_cast<unsigned char>(ch));
    // With the default constants "ab" adds 97 * 31 = 3007 and then 98 * 97 = 9506 to 1000003,
    // which gives "ab1012516". Encoded bytes are ASCII, so only the first product, with its
    // configurable factor, can wrap or turn negative.
    const auto product = static_cast<int32_t>(byte * factor);
    accumulator += static_cast<uint64_t>(static_cast<int64_t>(product));
    factor = byte;
  }
  return encoded + std::to_string(static_cast<int64_t>(accumulator));
}

std::string MakeDatabasePassword(std::string_view password) {
  return MakeDatabasePassword(password, GetPasswordDerivation());
}

std::string NorvaneMd5Hex(std::string_view bytes) {
  Md5 md5;
  md5.Update(bytes);
  const std::array<uint8_t, 16> digest = md5.Final();
  std::string hex;
  hex.reserve(32);
  for (const uint8_t b : digest) {
    hex += kHexLower[b >> 4];
    hex += kHexLower[b & 0x0F];
  }
  return hex;
}

std::string MakePostgresMd5Password(std::string_view account, std::string_view password) {
  // The password comes first and the account name serves as the salt, so the result no longer
  // matches once the account is renamed.
  std::string input(password);
  input += account;
  return "md5" + NorvaneMd5Hex(input);
}

std::string SanitizeIdentifier(std::string_view text, bool& Clean) {
  std::string result;
  result.reserve(text.size());
  for (const char ch : text) {
    switch (ch) {
      case ' ':
      case '\'':
      case '"':
      case ';':
      case '=':
      case '?':
        result += '_';
        break;
      case '\0':
      case '\b':
      case '\t':
      case '\n':
      case '\r':
      case '\x1A':
        break;
      default:
        result += ch;
    }
  }
  // Comparing the texts covers replacements and removals alike. "a b" becomes "a_b" with Clean
  // false, while a typed "a_b" stays as it is with Clean true, so two different inputs can end up
  // as the same name.
  Clean = result == text;
  return result;
}

}  // namespace quillon
