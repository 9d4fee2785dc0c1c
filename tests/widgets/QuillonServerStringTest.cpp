// Server strings: which texts the login form accepts from the clipboard and the command line, and
// what it writes (the form's own copy and paste: tests/shell/login/LoginFormServerStringTest.cpp).

#include <gtest/gtest.h>

#include <QString>

#include "widgets/QuillonServerString.h"

namespace quillon {
namespace {

// An expected value of std::nullopt means that the parser must refuse the text.
struct ServerStringCase {
  const char* name;
  const char* text;
  std::optional<TQuillonServerSetting> expected;
};

// The arguments follow the order of the fields in a server string.
TQuillonServerSetting Setting(const char* server, const char* port, const char* database, const char* user,
                              bool service) {
  return {QString::fromUtf8(server), QString::fromUtf8(port), QString::fromUtf8(database), QString::fromUtf8(user),
          service};
}

class ServerStringParse : public ::testing::TestWithParam<ServerStringCase> {};

TEST_P(ServerStringParse, ReadsTheSettingOrRefusesTheText) {
  // This compares optionals, so a refusal where a setting is expected fails, and so does a setting
  // where a refusal is expected.
  EXPECT_EQ(ParseQuillonServerString(QString::fromUtf8(GetParam().text)), GetParam().expected);
}

// A text is an optional prefix, the product name, four fields and an optional Service part. The
// four fields must be present but may be empty: "TheQuillon;;;;;" is accepted, while
// "TheQuillon;h;5432;d" lacks the user and is refused. Escapes are decoded after the split and
// only once: bob%3BService stays one user field, and a%253B gives a%3B rather than "a;".
INSTANTIATE_TEST_SUITE_P(
    Cases, ServerStringParse,
    ::testing::Values(
        ServerStringCase{"LongPrefixService", "thequillon://TheQuillon;db.example;5433;Plans;root;Service;",
                         Setting("db.example", "5433", "Plans", "root", true)},
        ServerStringCase{"ShortPrefixService", "thequillon:TheQuillon;10.0.0.7;5432;TheQuillon;admin;Service;",
                         Setting("10.0.0.7", "5432", "TheQuillon", "admin", true)},
        ServerStringCase{"NoPrefixNoFinalSemicolon", "TheQuillon;host;5432;db;bob",
                         Setting("host", "5432", "db", "bob", false)},
        ServerStringCase{"SixthPartNotServiceIsRegular", "thequillon:TheQuillon;h;1;d;u;service;",
                         Setting("h", "1", "d", "u", false)},
        ServerStringCase{"PortTakenUnchecked", "thequillon:TheQuillon;h;abc;d;u;", Setting("h", "abc", "d", "u", false)},
        ServerStringCase{"EmptyPartsKept", "thequillon:TheQuillon;;;;;", Setting("", "", "", "", false)},
        ServerStringCase{"WrongProduct", "thequillon:TheQuilon;h;5432;d;u;", std::nullopt},
        ServerStringCase{"ProductCaseMatters", "thequillon:thequillon;h;5432;d;u;", std::nullopt},
        ServerStringCase{"PrefixCaseMatters", "TheQuillon:TheQuillon;h;5432;d;u;", std::nullopt},
        ServerStringCase{"ThreePartsAfterProduct", "thequillon:TheQuillon;h;5432;d", std::nullopt},
        ServerStringCase{"Empty", "", std::nullopt},
        // A ";" inside a field travels as "%3B" (either case) and a "%" that would read as an
        // escape as "%25"; every other "%" is an ordinary character, as older strings have it.
        ServerStringCase{"EscapedSeparatorInUser", "thequillon:TheQuillon;h;5432;d;bob%3BService;",
                         Setting("h", "5432", "d", "bob;Service", false)},
        ServerStringCase{"LowerCaseEscape", "thequillon:TheQuillon;h;5432;d%3bx;u;", Setting("h", "5432", "d;x", "u", false)},
        ServerStringCase{"EscapedPercent", "thequillon:TheQuillon;h;5432;d;a%253B;Service;",
                         Setting("h", "5432", "d", "a%3B", true)},
        ServerStringCase{"OtherPercentKept", "thequillon:TheQuillon;h;5432;50%off;u%;", Setting("h", "5432", "50%off", "u%", false)},
        ServerStringCase{"PercentSpaceKept", "thequillon://TheQuillon;h;5432;My%20Plans;u;",
                         Setting("h", "5432", "My%20Plans", "u", false)}),
    [](const auto& info) { return std::string(info.param.name); });

// Both forms end with a semicolon. A regular server gets no sixth part at all, not an empty one.
TEST(ServerStringWrite, WritesTheShortPrefixAndTheServicePart) {
  EXPECT_EQ(MakeQuillonServerString(Setting("h", "5432", "d", "u", false)),
            QStringLiteral("thequillon:TheQuillon;h;5432;d;u;"));
  EXPECT_EQ(MakeQuillonServerString(Setting("h", "5432", "d", "u", true)),
            QStringLiteral("thequillon:TheQuillon;h;5432;d;u;Service;"));
}

TEST(ServerStringWrite, EscapesOnlyWhatWouldOtherwiseReadDifferently) {
  EXPECT_EQ(MakeQuillonServerString(Setting("h", "5432", "d", "bob;Service", false)),
            QStringLiteral("thequillon:TheQuillon;h;5432;d;bob%3BService;"));
  // Each % here stands before 3B, 25 or 3b and so becomes %25, which turns a%3B%25%3b into
  // a%253B%2525%253b. Left bare, they would be decoded on reading and the user name would come
  // back changed.
  EXPECT_EQ(MakeQuillonServerString(Setting("h", "5432", "d", "a%3B%25%3b", true)),
            QStringLiteral("thequillon:TheQuillon;h;5432;d;a%253B%2525%253b;Service;"));
  // Without a ";" or an escape-like "%" the text is what older versions wrote and read.
  EXPECT_EQ(MakeQuillonServerString(Setting("h", "5432", "50%off", "u%", false)),
            QStringLiteral("thequillon:TheQuillon;h;5432;50%off;u%;"));
}

// What is copied pastes back unchanged, whatever the fields hold.
TEST(ServerStringRoundTrip, EveryFieldComesBackUnchanged) {
  // The values sit at the edges of the escaping. In "%%3B" only the second % starts an escape,
  // which gives %%253B. In "%3;" only the semicolon needs replacing, which gives %3%3B, and the
  // reader must not take the first %3 for an escape.
  const std::vector<const char*> fields = {
      "", ";", ";;", "bob;Service", "Service", "%", "%%", "%3B", "%3b", "%25", "%%3B", "%3;", "%2%", "a;b%3Bc%25d;",
      "thequillon:TheQuillon;h;1;d;u;", "Pl\xC3\xA4ne;2", " spaced ", "line\nbreak"};
  for (const char* field : fields) {
    for (const bool service : {false, true}) {
      // The same value goes into all four fields, so it is tried in every position. With "Service"
      // the user field holds that word while the flag is false: only a sixth part may set the
      // flag.
      const TQuillonServerSetting setting = Setting(field, field, field, field, service);
      const QString text = MakeQuillonServerString(setting);
      EXPECT_EQ(ParseQuillonServerString(text), setting) << text.toStdString();
    }
  }
}

}  // namespace
}  // namespace quillon
