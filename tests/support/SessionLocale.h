#pragma once

// The number-bearing suites run twice: in the C locale, and under the CTest label "locale" in a
// Swedish session (LC_ALL=sv_SE.UTF-8: decimal comma, a space between thousands). The programs, and
// the test main of the programs with widgets, put the C library's numeric locale back to "C" right
// after the application object took the session's; a test file that includes this header undoes
// that for its whole test program, so its cases show what the code does when printf writes and
// strtod reads a decimal comma. Files, SQL text and stored settings must come out the same.
//
// In the ordinary run (LC_ALL=C) nothing changes. With QUILLON_REQUIRE_SESSION_LOCALE=1, which the
// "locale" registrations set, a session locale that is not installed, or one without a decimal
// comma, fails the program instead of letting it pass in the C locale.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

namespace quillon::test {

class SessionNumericLocaleEnvironment final : public testing::Environment {
public:
  void SetUp() override {
    const char* required = std::getenv("QUILLON_REQUIRE_SESSION_LOCALE");
    const bool mustHaveComma = required != nullptr && std::strcmp(required, "1") == 0;
    const char* name = std::setlocale(LC_ALL, "");
    if (!mustHaveComma) return;
    ASSERT_NE(name, nullptr) << "the session's locale (LC_ALL=" << (std::getenv("LC_ALL") ? std::getenv("LC_ALL") : "")
                             << ") is not installed: run scripts/setup";
    ASSERT_STREQ(std::localeconv()->decimal_point, ",") << "the session's locale " << name << " has no decimal comma";
  }
  void TearDown() override { std::setlocale(LC_ALL, "C"); }
};

// Registered once per test program, by the first file that includes this header.
inline testing::Environment* const kSessionNumericLocale =
    testing::AddGlobalTestEnvironment(new SessionNumericLocaleEnvironment);

}  // namespace quillon::test
