#include "core/Clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdint>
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

// The system clock reads local time; with the time zone fixed to UTC it must read the same
// millisecond as the system clock read just before or just after it, or one between. The reading is
// compared in whole milliseconds: a reading at a whole second, as a double day count, rounds below the
// same second computed as seconds / 86400 about one time in eight, and std::time() may read a clock
// that lags the one std::chrono reads, so neither may bound it.
TEST_F(ClockTest, SystemClockReadsLocalWallTime) {
  const char* previous = std::getenv("TZ");
  const std::optional<std::string> saved = previous ? std::optional<std::string>(previous) : std::nullopt;
  setenv("TZ", "UTC", 1);
  tzset();

  using namespace std::chrono;
  const auto unixMs = [] { return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count(); };
  const int64_t before = unixMs();
  const TDateTime now = SystemClock().Now();
  const int64_t after = unixMs();
  const double unixEpochInDays = 25569;
  const int64_t nowMs = std::llround((now - unixEpochInDays) * 86'400'000.0);
  EXPECT_GE(nowMs, before);
  EXPECT_LE(nowMs, after);

  if (saved) {
    setenv("TZ", saved->c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

}  // namespace
}  // namespace quillon
