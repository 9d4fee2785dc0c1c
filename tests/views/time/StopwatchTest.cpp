// The stopwatch of time reporting on in-memory entries with a clock that stands still: hours
// counted from the start without drift and stored when the page is left and at the stop (not at
// every tick), the stop at the day change keeping the last tick's value
// (and storing it), the two-minute cadence of a detached timing, and a switch to another entry
// that stores the detached timing's time first.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "core/Clock.h"
#include "model/work/TNorvaneTimeReportEntry.h"
#include "views/time/entries/TNorvaneEditR.h"
#include "views/time/entries/TQuillon_ReportTimeEntriesTimer.h"
#include "views/time/entries/TTimeEntryGlyph.h"

namespace quillon {
namespace {

struct Save {
  int32_t Id;
  double Hours;
  bool Final;
};

class Stopwatch : public ::testing::Test {
 protected:
  void SetUp() override
  {
    TQuillon_ReportTimeEntriesTimer::TServices s;
    s.Now = [this] { return clock_->Now(); };
    s.ScenarioMode = [] { return false; };
    s.EntryExists = [this](int32_t Id) { return Id != goneId_; };
    s.PulseOff = [] { return true; };
    s.SetTimerActive = [this](bool Active) { active_ = Active; };
    timer_ = std::make_unique<TQuillon_ReportTimeEntriesTimer>(std::move(s));
  }
  std::shared_ptr<TNorvaneTimeReportEntry> Entry(int32_t Id, float Hours, TDateTime Date)
  {
    auto e = std::make_shared<TNorvaneTimeReportEntry>();
    e->SetTimeReportId(Id);
    e->SetTime(Hours);
    e->SetDate(Date);
    return e;
  }
  TQuillon_ReportTimeEntriesTimerSaveCallback Recorder()
  {
    return [this](int32_t Id, double Hours, bool Final) { saves_.push_back({Id, Hours, Final}); };
  }
  void Tick(int Seconds)
  {
    clock_->Advance(int64_t(Seconds) * 1000);
    timer_->UpdateNow();
  }

  const TDateTime day_ = EncodeDate(2026, 3, 11);
  std::shared_ptr<FixedClock> clock_ = std::make_shared<FixedClock>(day_ + 10.0 / 24.0);
  std::unique_ptr<TQuillon_ReportTimeEntriesTimer> timer_;
  std::vector<Save> saves_;
  bool active_ = false;
  int32_t goneId_ = -1;
  TTimeEntryGlyph glyph_{7};
  TNorvaneEdit edit_;
};

TEST_F(Stopwatch, ThirtyMinutesOfTicksAddExactlyAHalfHourStoredWhenThePageIsLeftAndAtTheStop)
{
  auto entry = Entry(5, 1.25F, day_);
  timer_->ClickTimer(entry, &glyph_, &edit_, nullptr, nullptr, Recorder(), 7);
  EXPECT_TRUE(active_);
  EXPECT_EQ(glyph_.ImageIndex(), 8);
  EXPECT_TRUE(edit_.ReadOnly());
  for (int i = 0; i < 200; ++i) Tick(9);  // 200 ticks of 9 s: 30 minutes
  EXPECT_NEAR(entry->GetTime(), 1.75, 1e-5);
  EXPECT_EQ(edit_.Text(), QStringLiteral("1.75"));
  EXPECT_TRUE(saves_.empty()) << "the ticks of an attached timing count; they store nothing";
  timer_->StoreNow();  // the page is left
  ASSERT_EQ(saves_.size(), 1U);
  EXPECT_NEAR(saves_.back().Hours, 1.75, 1e-9);
  EXPECT_FALSE(saves_.back().Final);
  timer_->StoreNow();
  EXPECT_EQ(saves_.size(), 1U) << "nothing new to store";
  EXPECT_TRUE(timer_->IsRunning());
  Tick(9);
  timer_->ClickTimer(entry, &glyph_, &edit_, nullptr, nullptr, Recorder(), 7);
  ASSERT_EQ(saves_.size(), 2U) << "the stop stores the time once";
  EXPECT_NEAR(saves_.back().Hours, 1.75 + 9.0 / 3600, 1e-9);
  EXPECT_TRUE(saves_.back().Final);
  EXPECT_FALSE(active_);
  EXPECT_EQ(timer_->GetActiveTimeEntryId(), 0);
  EXPECT_FALSE(edit_.ReadOnly());
  EXPECT_EQ(glyph_.ImageIndex(), 7);
}

TEST_F(Stopwatch, ATimingOfYesterdayStopsAtTheFirstTickOfTodayKeepingItsLastValue)
{
  clock_->Set(day_ + (23 * 60 + 58) / 1440.0);  // 23:58
  auto entry = Entry(6, 2.0F, day_);
  timer_->ClickTimer(entry, nullptr, nullptr, nullptr, nullptr, Recorder(), 7);
  Tick(60);  // 23:59
  const float lastTick = entry->GetTime();
  EXPECT_NEAR(lastTick, 2.0 + 1.0 / 60, 1e-5);
  Tick(120);  // 00:01 the next day
  EXPECT_FALSE(timer_->IsRunning());
  EXPECT_FALSE(active_);
  EXPECT_FLOAT_EQ(entry->GetTime(), lastTick);
}

TEST_F(Stopwatch, ADetachedTimingStoresEveryTwoMinutesAndOnTheDayChange)
{
  auto entry = Entry(7, 0.0F, day_);
  timer_->ClickTimer(entry, nullptr, nullptr, nullptr, nullptr, Recorder(), 7);
  timer_->Detach();
  int ticks = 0;
  while (saves_.empty() && ticks < 100) {
    Tick(9);
    ++ticks;
  }
  EXPECT_EQ(ticks, 14) << "the first tick more than two minutes after the start (126 s)";
  EXPECT_NEAR(saves_[0].Hours, 126.0 / 3600, 1e-6);
  for (int i = 0; i < 13; ++i) Tick(9);
  EXPECT_EQ(saves_.size(), 1U) << "117 s after the save: not yet";
  Tick(9);
  EXPECT_EQ(saves_.size(), 2U);
  // Late in the day, the day change ends it and the last tick's hours are stored.
  clock_->Set(day_ + (23 * 60 + 58) / 1440.0);
  timer_->UpdateNow();  // stores (more than two minutes since the last store)
  Tick(60);             // 23:59: counted, not stored yet
  const size_t before = saves_.size();
  const double lastTick = timer_->LastTickHours();
  EXPECT_GT(lastTick, saves_.back().Hours);
  Tick(120);
  EXPECT_FALSE(timer_->IsRunning());
  ASSERT_EQ(saves_.size(), before + 1);
  EXPECT_TRUE(saves_.back().Final);
  EXPECT_NEAR(saves_.back().Hours, lastTick, 1e-9);
}

TEST_F(Stopwatch, StartingAnotherTimingStoresTheDetachedOnesTimeFirst)
{
  auto first = Entry(8, 1.0F, day_);
  timer_->ClickTimer(first, nullptr, nullptr, nullptr, nullptr, Recorder(), 7);
  timer_->Detach();
  Tick(9);
  Tick(51);  // one minute: nothing stored yet
  ASSERT_TRUE(saves_.empty());
  auto second = Entry(9, 0.0F, day_);
  timer_->ClickTimer(second, &glyph_, &edit_, nullptr, nullptr, Recorder(), 7);
  ASSERT_EQ(saves_.size(), 1U);
  EXPECT_EQ(saves_[0].Id, 8);
  EXPECT_NEAR(saves_[0].Hours, 1.0 + 1.0 / 60, 1e-6);
  EXPECT_EQ(timer_->GetActiveTimeEntryId(), 9);
}

TEST_F(Stopwatch, AnEntryDeletedElsewhereEndsTheDetachedTimingWithoutAStore)
{
  auto entry = Entry(10, 0.0F, day_);
  timer_->ClickTimer(entry, nullptr, nullptr, nullptr, nullptr, Recorder(), 7);
  timer_->Detach();
  goneId_ = 10;
  Tick(9);
  EXPECT_FALSE(timer_->IsRunning());
  EXPECT_FALSE(active_);
  EXPECT_TRUE(saves_.empty());
}

}  // namespace
}  // namespace quillon
