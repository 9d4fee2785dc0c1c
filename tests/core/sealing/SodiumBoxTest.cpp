/*
 * Checks sealing and opening of short texts with public-key boxes, where keys, nonces and
 * ciphertext are all Base64 text. Each test starts from two fresh key pairs, seals a text with a
 * helper and opens the box with the receiver's secret key. The box carries the sender's public
 * key, so opening needs only the box and that secret key. Refused input must give false and also
 * clear the output, so outputs are filled with old content beforehand.
 */
#include "core/sealing/SodiumBox.h"

#include <gtest/gtest.h>

#include <string>

namespace quillon {
namespace {

struct KeyPair {
  std::string publicKey;
  std::string secretKey;
};

// Uses EXPECT because gtest's ASSERT macros cannot be used in a function that returns a value. A
// failure still marks the test as failed.
KeyPair MakeKeyPair() {
  KeyPair pair;
  EXPECT_TRUE(SodiumBoxGenerateKeyPair(pair.publicKey, pair.secretKey));
  return pair;
}

// Base64 (original variant) of `bytes` bytes of value 0x41, for keys and nonces of a chosen size.
std::string Base64OfLength(std::size_t bytes) {
  std::string text;
  std::size_t i = 0;
  // Whole groups of three bytes become four characters, and the rest gets a filled group. For 31
  // bytes that is ten groups plus "QQ==", 44 characters in all. Sizes 32 and 33 also give 44
  // characters, so a wrong key size shows only after decoding.
  for (; i + 3 <= bytes; i += 3) text += "QUFB";
  const std::size_t rest = bytes - i;
  if (rest == 1) text += "QQ==";
  if (rest == 2) text += "QUE=";
  return text;
}

class SodiumBoxTest : public ::testing::Test {
 protected:
  // A fatal failure here keeps the test body from running without the library.
  void SetUp() override { ASSERT_TRUE(SodiumLibraryAvailable()); }

  // Sealed by `sender` to `receiver`.
  TSodiumBox Seal(const KeyPair& sender, const KeyPair& receiver, const std::string& text) {
    TSodiumBox box;
    // The receiver's public key comes before the sender's; swapping the two would seal to the
    // wrong person.
    EXPECT_TRUE(SodiumBoxEncrypt(box, receiver.publicKey, sender.publicKey, sender.secretKey, text));
    return box;
  }

  // gtest builds a new fixture for each test, so the pairs are made anew each time, before SetUp
  // runs.
  KeyPair alice = MakeKeyPair();
  KeyPair bob = MakeKeyPair();
};

TEST_F(SodiumBoxTest, AKeyPairIsTwoTextsOf44Base64CharactersEndingInOneFill) {
  for (const std::string& key : {alice.publicKey, alice.secretKey}) {
    // 32 key bytes fill ten groups and two bytes of an eleventh: 44 characters with one "=".
    // Asserted, because the line reading index 42 relies on this length.
    ASSERT_EQ(key.size(), 44u);
    EXPECT_EQ(key.back(), '=');
    EXPECT_NE(key[42], '=');
  }
  EXPECT_NE(alice.publicKey, bob.publicKey);
}

TEST_F(SodiumBoxTest, RoundTripsToOwnKeyPairAndToAnotherReceiver) {
  // The last text has exactly the allowed length, so the limit itself must still be accepted. The
  // limit counts bytes, and the second text has characters of several bytes.
  const std::string texts[] = {"hemligt", "Lösenord ÅÄÖ – 密码 🔑", std::string(kSodiumBoxMaxPlainBytes, 'x')};
  for (const std::string& text : texts) {
    // The remembered-password store's way: own public key, own secret key.
    TSodiumBox own = Seal(alice, alice, text);
    // The 24 nonce bytes make eight full groups, hence 32 characters without fill.
    EXPECT_EQ(own.Nonce.size(), 32u);
    EXPECT_EQ(own.PublicKey, alice.publicKey);
    std::string opened = "left over";
    ASSERT_TRUE(SodiumBoxDecrypt(own, alice.secretKey, opened));
    EXPECT_EQ(opened, text);

    TSodiumBox toBob = Seal(alice, bob, text);
    ASSERT_TRUE(SodiumBoxDecrypt(toBob, bob.secretKey, opened));
    EXPECT_EQ(opened, text);
  }
}

TEST_F(SodiumBoxTest, AnEmptyTextSealsToTheAuthenticatorAlone) {
  TSodiumBox box = Seal(alice, alice, "");
  // The authenticator is 16 bytes, which makes six groups or 24 characters.
  EXPECT_EQ(box.CryptoMessage.size(), 24u);
  std::string opened = "left over";
  // The return value matters here: an empty text opened with success looks the same as the cleared
  // output of a failure.
  ASSERT_TRUE(SodiumBoxDecrypt(box, alice.secretKey, opened));
  EXPECT_EQ(opened, "");
}

TEST_F(SodiumBoxTest, TwoSealsOfOneTextDiffer) {
  TSodiumBox first = Seal(alice, bob, "same");
  TSodiumBox second = Seal(alice, bob, "same");
  // A new nonce for each seal makes the ciphertext differ even when the text and keys are the
  // same.
  EXPECT_NE(first.Nonce, second.Nonce);
  EXPECT_NE(first.CryptoMessage, second.CryptoMessage);
}

TEST_F(SodiumBoxTest, EncryptRefusesBadKeysAndOverlongTextWithAnEmptyBox) {
  const TSodiumBox full{"n", "p", "c"};
  struct Case {
    const char* name;
    std::string receiverPublic, senderPublic, senderSecret, text;
  };
  // Each row spoils one argument and leaves the others good. The 31- and 33-byte keys are valid
  // Base64, so their size has to be checked after decoding. The fourth row pairs Bob's public key
  // with Alice's secret key, so the sender's two keys must belong together.
  const Case cases[] = {
      {"receiver key not Base64", "not base64!", alice.publicKey, alice.secretKey, "x"},
      {"receiver key 31 bytes", Base64OfLength(31), alice.publicKey, alice.secretKey, "x"},
      {"sender secret 33 bytes", bob.publicKey, alice.publicKey, Base64OfLength(33), "x"},
      {"sender public of another pair", bob.publicKey, bob.publicKey, alice.secretKey, "x"},
      {"empty sender public key", bob.publicKey, "", alice.secretKey, "x"},
      {"text one byte too long", bob.publicKey, alice.publicKey, alice.secretKey,
       std::string(kSodiumBoxMaxPlainBytes + 1, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TSodiumBox box = full;
    EXPECT_FALSE(SodiumBoxEncrypt(box, c.receiverPublic, c.senderPublic, c.senderSecret, c.text));
    EXPECT_EQ(box, TSodiumBox{});
  }
}

// One way of spoiling a good box or key before opening it.
struct SpoilCase {
  const char* name;
  // A plain function pointer takes only lambdas without captures, so the other secret key is
  // passed in as an argument.
  void (*spoil)(TSodiumBox& box, std::string& secretKey, const std::string& otherSecretKey);
};

// The fixture already derives from testing::Test, so the parameter comes from WithParamInterface;
// TestWithParam would bring in a second Test base.
class SodiumBoxSpoiledTest : public SodiumBoxTest, public ::testing::WithParamInterface<SpoilCase> {};

// Gives a different but valid Base64 character, so the text still decodes and the refusal has to
// come from the authenticator.
char OtherBase64Char(char c) { return c == 'A' ? 'B' : 'A'; }

// The cases reach different checks: decoding, sizes and authentication. The nonce without fill is
// 23 bytes with its "=" cut off, leaving 31 characters. The embedded NUL replaces the key's final
// "=", so the string keeps its 44 characters but is no longer valid Base64.
const SpoilCase kSpoilCases[] = {
    {"TamperedCipherCharacter", [](TSodiumBox& b, std::string&, const std::string&) {
       b.CryptoMessage[5] = OtherBase64Char(b.CryptoMessage[5]);
     }},
    {"TamperedNonceCharacter", [](TSodiumBox& b, std::string&, const std::string&) {
       b.Nonce[3] = OtherBase64Char(b.Nonce[3]);
     }},
    {"WrongSecretKey", [](TSodiumBox&, std::string& key, const std::string& other) { key = other; }},
    {"CipherCutShort", [](TSodiumBox& b, std::string&, const std::string&) {
       // Eight characters are two whole groups, so the rest still decodes. Here 31 bytes shrink to
       // 27, more than the authenticator's 16, and only authentication can refuse them.
       b.CryptoMessage = b.CryptoMessage.substr(0, b.CryptoMessage.size() - 8);
     }},
    {"CipherShorterThanAuthenticator", [](TSodiumBox& b, std::string&, const std::string&) {
       b.CryptoMessage = Base64OfLength(15);
     }},
    {"EmptyCipher", [](TSodiumBox& b, std::string&, const std::string&) { b.CryptoMessage.clear(); }},
    {"CipherLongerThanLimit", [](TSodiumBox& b, std::string&, const std::string&) {
       // One byte over the limit, while the longest permitted text is opened in the round-trip
       // test.
       b.CryptoMessage = Base64OfLength(kSodiumBoxMaxCipherBytes + 1);
     }},
    {"NonceNotBase64", [](TSodiumBox& b, std::string&, const std::string&) { b.Nonce = "#" + b.Nonce.substr(1); }},
    {"NonceOfWrongLengthShort", [](TSodiumBox& b, std::string&, const std::string&) { b.Nonce = Base64OfLength(23); }},
    {"NonceOfWrongLengthLong", [](TSodiumBox& b, std::string&, const std::string&) { b.Nonce = Base64OfLength(25); }},
    {"NonceWithoutFill", [](TSodiumBox& b, std::string&, const std::string&) { b.Nonce = Base64OfLength(23).substr(0, 31); }},
    {"EmptyNonce", [](TSodiumBox& b, std::string&, const std::string&) { b.Nonce.clear(); }},
    {"PublicKeyOfWrongLength", [](TSodiumBox& b, std::string&, const std::string&) { b.PublicKey = Base64OfLength(31); }},
    {"EmptyPublicKey", [](TSodiumBox& b, std::string&, const std::string&) { b.PublicKey.clear(); }},
    {"SecretKeyOfWrongLength", [](TSodiumBox&, std::string& key, const std::string&) { key = Base64OfLength(33); }},
    {"EmptySecretKey", [](TSodiumBox&, std::string& key, const std::string&) { key.clear(); }},
    {"SecretKeyWithEmbeddedNul", [](TSodiumBox&, std::string& key, const std::string&) { key[43] = '\0'; }},
};

TEST_P(SodiumBoxSpoiledTest, OpeningFailsWithAnEmptyText) {
  TSodiumBox box = Seal(alice, bob, "secret password");
  // Works on a copy, so the spoiled key does not alter Bob's pair. Alice's secret key serves as
  // the wrong one, since the box was sealed to Bob.
  std::string secretKey = bob.secretKey;
  GetParam().spoil(box, secretKey, alice.secretKey);
  std::string opened = "left over";
  EXPECT_FALSE(SodiumBoxDecrypt(box, secretKey, opened));
  EXPECT_EQ(opened, "");
}

// The case names become test names, so they must be unique and hold no spaces.
INSTANTIATE_TEST_SUITE_P(Cases, SodiumBoxSpoiledTest, ::testing::ValuesIn(kSpoilCases),
                         [](const ::testing::TestParamInfo<SpoilCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace quillon
