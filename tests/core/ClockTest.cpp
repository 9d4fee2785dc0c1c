#include "core/Clock.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <memory>
#include <optional>
#include <string>

namespace quillon {
namespace {

TDateTime At(const char* text) { return ParseIsoDateTime(text).value(); }

class ClockTest : public ::testing::Test {
 protected:
  void TearDown() override { SetClock(nullptr); }
};

TEST_F(ClockTest, NowAndTodayComeFromTheInstalledClock) {
  SetClock(std::make_shared<FixedClock>(At("2024-02-29 13:45:10.250")));
  EXPECT_EQ(FormatIsoDateTime(Now()), "2024-02-29 13:45:10.250");
  EXPECT_EQ(FormatIsoDateTime(Today()), "2024-02-29 00:00:00");
}

TEST_F(ClockTest, FixedClockStandsStillUntilSetOrAdvanced) {
  auto clock = std::make_shared<FixedClock>(At("2024-02-29 13:45:10.250"));
  SetClock(clock);
  EXPECT_EQ(Now(), Now());
  clock->Advance((11 * 60 + 15) * 60'000);
  EXPECT_EQ(FormatIsoDateTime(Now()), "2024-03-01 01:00:10.250");
  EXPECT_EQ(FormatIsoDateTime(Today()), "2024-03-01 00:00:00");
  clock->Advance(-86'400'000);
  EXPECT_EQ(FormatIsoDateTime(Now()), "2024-02-29 01:00:10.250");
  clock->Set(At("1899-12-29 06:00"));
  EXPECT_EQ(Today(), -1.0);
}

TEST_F(ClockTest, ClearingTheClockPutsTheSystemClockBack) {
  SetClock(std::make_shared<FixedClock>(At("2000-01-01")));
  SetClock(nullptr);
  ASSERT_NE(GetClock(), nullptr);
  EXPECT_NE(dynamic_cast<SystemClock*>(GetClock().get()), nullptr);
}

// The system clock reads local time; with the time zone fixed to UTC it must match the epoch seconds.
TEST_F(ClockTest, SystemClockReadsLocalWallTime) {
  const char* previous = std::getenv("TZ");
  const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("TZ", "UTC", 1);
  tzset();

  const std::time_t before = std::time(nullptr);
  const TDateTime now = SystemClock().Now();
  const std::time_t after = std::time(nullptr);
  const double unixEpochInDays = 25569;
  EXPECT_GE(now, unixEpochInDays + static_cast<double>(before) / 86400);
  EXPECT_LT(now, unixEpochInDays + static_cast<double>(after + 1) / 86400);

  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace quillon
