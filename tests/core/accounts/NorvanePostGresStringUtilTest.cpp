/*
 * Checks the string helpers behind database accounts: the derived password, MD5 digests,
 * PostgreSQL's md5 password form and the replacement of unwanted characters in identifiers. The
 * derivation encodes the typed text and appends a number computed from it, using a seed and a
 * first factor. Tests either pass these constants along or change the process-wide ones, which
 * then have to be put back for the tests that follow.
 */
#include "core/accounts/NorvanePostGresStringUtil.h"

#include <gtest/gtest.h>

#include <regex>

namespace quillon {
namespace {

struct DerivationCase {
  std::string name;
  std::string typed;
  std::string expected;  // with seed 1000 and first factor 7
};

// The number starts at the seed and adds each encoded byte times the byte before it; the first
// byte is multiplied by the first factor. It runs over the escaped text, not the typed one: "a/b"
// becomes a%2Fb, so 1000 + 97*7 + 37*97 + 50*37 + 70*50 + 98*70 = 17478. Empty text leaves the
// bare seed.
class MakeDatabasePasswordTest : public ::testing::TestWithParam<DerivationCase> {};

TEST_P(MakeDatabasePasswordTest, EncodesThenAppendsTheCheckNumber) {
  const TNorvanePasswordDerivation constants{1000, 7};
  EXPECT_EQ(MakeDatabasePassword(GetParam().typed, constants), GetParam().expected);
}

// "a b": "a+b"; 1000 + 97*7 + 43*97 + 98*43 = 10064.
// "x é": "x+%C3%A9"; bytes 120 43 37 67 51 37 65 57.
INSTANTIATE_TEST_SUITE_P(
    Passwords, MakeDatabasePasswordTest,
    ::testing::Values(DerivationCase{"Empty", "", "1000"},
                      DerivationCase{"BlankBecomesPlus", "a b", "a+b10064"},
                      DerivationCase{"NonAsciiBecomesTwoEscapes", "x \xC3\xA9",
                                     "x+%C3%A9" + std::to_string(1000 + 120 * 7 + 43 * 120 + 37 * 43 + 67 * 37 +
                                                                 51 * 67 + 37 * 51 + 65 * 37 + 57 * 65)},
                      DerivationCase{"KeptPunctuation", "!$'()*-.@_", "!$'()*-.@_" + std::to_string(
                          1000 + 33 * 7 + 36 * 33 + 39 * 36 + 40 * 39 + 41 * 40 + 42 * 41 + 45 * 42 + 46 * 45 +
                          64 * 46 + 95 * 64)},
                      DerivationCase{"OtherAsciiEscaped", "a/b", "a%2Fb" + std::to_string(
                          1000 + 97 * 7 + 37 * 97 + 50 * 37 + 70 * 50 + 98 * 70)}),
    [](const ::testing::TestParamInfo<DerivationCase>& info) { return info.param.name; });

// Needs the default constants in force when it starts. The checks are EXPECT and not ASSERT, so a
// failing one does not leave the function before the saved constants are restored.
TEST(PasswordDerivationSetting, TheProcessWideConstantsDecideTheDerivedPassword) {
  const TNorvanePasswordDerivation saved = GetPasswordDerivation();
  EXPECT_EQ(saved, TNorvanePasswordDerivation{});
  EXPECT_EQ(MakeDatabasePassword(""), std::to_string(TNorvanePasswordDerivation{}.Seed));
  SetPasswordDerivation({1000, 7});
  EXPECT_EQ(MakeDatabasePassword("a b"), "a+b10064");
  SetPasswordDerivation(saved);
  EXPECT_NE(MakeDatabasePassword("a b"), "a+b10064");
}

TEST(PasswordDerivationSetting, LongPasswordsWrapWithoutFailing) {
  const std::string typed(5000, '~');  // '~' is escaped as %7E
  // The seed sits 10 below the limit, so the first product, 37 * INT32_MAX for '%', already takes
  // the sum past it. Just the escaped start is compared, not the number.
  const std::string derived = MakeDatabasePassword(typed, {INT64_MAX - 10, INT32_MAX});
  EXPECT_EQ(derived.substr(0, 6), "%7E%7E");
}

struct Md5Case {
  std::string name;
  std::string input;
  std::string hex;
};

class NorvaneMd5Test : public ::testing::TestWithParam<Md5Case> {};

TEST_P(NorvaneMd5Test, MatchesTheReferenceDigest) { EXPECT_EQ(NorvaneMd5Hex(GetParam().input), GetParam().hex); }

// The lengths 55, 56 and 64 sit on the edges of MD5's padding, which adds one marker byte and an
// 8-byte length to 64-byte blocks: 55 + 9 = 64 still fits one block, 56 + 9 = 65 needs a second.
INSTANTIATE_TEST_SUITE_P(
    Digests, NorvaneMd5Test,
    ::testing::Values(Md5Case{"Empty", "", "d41d8cd98f00b204e9800998ecf8427e"},
                      Md5Case{"Abc", "abc", "900150983cd24fb0d6963f7d28e17f72"},
                      Md5Case{"Fox", "The quick brown fox jumps over the lazy dog", "9e107d9d372bb6826bd81d3542a419d6"},
                      Md5Case{"PaddingFitsOneBlock", std::string(55, 'a'), "ef1772b6dff9a122358552954ad0df65"},
                      Md5Case{"PaddingNeedsSecondBlock", std::string(56, 'a'), "3b0c8ac703f828b04c6c197006d17218"},
                      Md5Case{"ExactlyOneBlock", std::string(64, 'a'), "014842d480b571495a4a0363793f7367"}),
    [](const ::testing::TestParamInfo<Md5Case>& info) { return info.param.name; });

// The account is the first argument but comes last in the hashed text. ("", "password") and
// ("word", "pass") both hash "password" and so give the same digest; the other order would hash
// "wordpass".
TEST(MakePostgresMd5Password, IsMd5OfPasswordThenAccount) {
  EXPECT_EQ(MakePostgresMd5Password("", "password"), "md46f324ccca677555092e056946d742402");
  EXPECT_EQ(MakePostgresMd5Password("word", "pass"), "md46f324ccca677555092e056946d742402");
  EXPECT_TRUE(std::regex_match(MakePostgresMd5Password("plans_Anna", "x \xC3\xA9"), std::regex("md5[0-9a-f]{32}")));
}

struct SanitizeCase {
  std::string name;
  std::string input;
  std::string expected;
  bool clean;
};

class SanitizeIdentifierTest : public ::testing::TestWithParam<SanitizeCase> {};

TEST_P(SanitizeIdentifierTest, ReplacesOrRemovesAndTellsWhetherItWasClean) {
  // Starts as the opposite of the expected answer, so the check fails if the function leaves its
  // output argument unwritten.
  bool clean = !GetParam().clean;
  EXPECT_EQ(SanitizeIdentifier(GetParam().input, clean), GetParam().expected);
  EXPECT_EQ(clean, GetParam().clean);
}

// Blanks, quotes and punctuation such as ; = ? turn into underscores, while control characters
// vanish, and either one makes the name count as not clean. The control case passes its length,
// 10, because the NUL after the first letter would otherwise end the string.
INSTANTIATE_TEST_SUITE_P(
    Names, SanitizeIdentifierTest,
    ::testing::Values(SanitizeCase{"LettersOnly", "Anna", "Anna", true},
                      SanitizeCase{"BlankAndSemicolon", "a b;c", "a_b_c", false},
                      SanitizeCase{"QuotesEqualsQuestion", "a'b\"c=d?e", "a_b_c_d_e", false},
                      SanitizeCase{"TabRemoved", "a\tb", "ab", false},
                      SanitizeCase{"ControlsRemoved", std::string("a\0b\bc\nd\re\x1A", 10), "abcde", false},
                      SanitizeCase{"Empty", "", "", true}),
    [](const ::testing::TestParamInfo<SanitizeCase>& info) { return info.param.name; });

}  // namespace
}  // namespace quillon
