#pragma once

// The stopwatch of time reporting. It times at most one entry at a time: while it runs, the
// entry's hours grow with the wall-clock time elapsed since the start (always counted from the
// start, so no rounding accumulates), the entry's time edits are read-only, the timer symbols of
// its day row and week row glow and show a turning hand, and NorvaneGlobalState_TIMERACTIVE is
// set. When the entry's rows are not shown (another week), the timing goes on by id ("detached")
// and stores its hours through the save procedure at most every two minutes.
//
// A tick (9 s, and UpdateNow) of an attached timing only counts: the entry's hours and its time
// edits follow the clock. The hours are stored where a user expects to find them kept: when the
// timing stops, and through StoreNow when the page is left or the window closes; a detached
// timing also stores every two minutes. A timing ends by a click, by the day changing (the entry
// is no longer today's), by scenario mode or by its entry disappearing. Ending it never loses
// time: a click that stops it or starts another, and the tick that stops it at the day change,
// first store the hours the last tick counted. A refused store leaves the timing running; the
// save procedure decides how to tell it (once per refusal, not once per tick).
//
// Threads: main thread only (QTimer). The glyphs and edits it decorates belong to rows that are
// rebuilt often: it holds them through QPointer and drops them on Detach.

#include <QObject>
#include <QPointer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "core/DateTime.h"
#include "model/work/TNorvaneTimeReportEntry.h"

class QTimer;
class QVariantAnimation;

namespace quillon {

class TNorvaneEditR;
class TTimeEntryGlyph;

// Stores Hours for the entry. Final: the timing ends with this call (the day may have changed).
using TQuillon_ReportTimeEntriesTimerSaveCallback = std::function<void(int32_t TimeReportEntryId, double NewTime, bool Final)>;

class TQuillon_ReportTimeEntriesTimer : public QObject {
  Q_OBJECT

 public:
  struct TServices {
    std::function<TDateTime()> Now;
    std::function<bool()> ScenarioMode;
    // Whether the stored entry still exists (a detached timing asks every tick).
    std::function<bool(int32_t TimeReportId)> EntryExists;
    std::function<bool()> PulseOff;
    std::function<void(bool Active)> SetTimerActive;
  };

  explicit TQuillon_ReportTimeEntriesTimer(TServices Services, QObject* Parent = nullptr);
  ~TQuillon_ReportTimeEntriesTimer() override;

  void ClickTimer(const std::shared_ptr<INorvaneTimeReportEntry>& Entry, TTimeEntryGlyph* LineSymbol,
                  TNorvaneEditR* LineEdit, TTimeEntryGlyph* WeekSymbol, TNorvaneEditR* WeekEdit,
                  TQuillon_ReportTimeEntriesTimerSaveCallback Save, int ImageIndex);
  void Attach(const std::shared_ptr<INorvaneTimeReportEntry>& Entry, TTimeEntryGlyph* LineSymbol,
              TNorvaneEditR* LineEdit, TQuillon_ReportTimeEntriesTimerSaveCallback Save, int ImageIndex);
  void AttachWeek(TTimeEntryGlyph* WeekSymbol, TNorvaneEditR* WeekEdit, int ImageIndex);
  void Detach();
  void DetachWeek();
  void UpdateNow();
  // Stores the running timing's hours as of now when they grew since the last store (the page is
  // left, the window closes); the timing goes on. Nothing while idle or without a save procedure.
  void StoreNow();

  bool IsRunning() const;
  int32_t GetActiveTimeEntryId() const;
  const std::shared_ptr<INorvaneTimeReportEntry>& GetActiveTimeEntry() const { return entry_; }
  TDateTime StartTime() const { return startTime_; }
  TDateTime LastSaveTime() const { return lastSaveTime_; }
  // The hours the last tick counted.
  double LastTickHours() const { return lastTickHours_; }

  static constexpr int kTickMs = 9000;
  static constexpr double kDetachedSaveDays = 2.0 / (24 * 60);

 private:
  void Decorate(int Index, TTimeEntryGlyph* Glyph);
  void Undecorate(int Index);
  void Stop(int ImageIndex, bool SaveFirst);
  double Elapsed(TDateTime Now) const;

  TServices services_;
  QTimer* timer_ = nullptr;
  std::array<QVariantAnimation*, 2> glowAni_{};
  std::array<QVariantAnimation*, 2> clockAni_{};
  std::array<QPointer<TTimeEntryGlyph>, 2> decorated_{};
  TQuillon_ReportTimeEntriesTimerSaveCallback save_;
  std::shared_ptr<INorvaneTimeReportEntry> entry_;
  int32_t entryId_ = 0;
  TDateTime entryDate_ = 0;
  QPointer<TTimeEntryGlyph> lineSymbol_;
  QPointer<TNorvaneEditR> lineEdit_;
  QPointer<TTimeEntryGlyph> weekSymbol_;
  QPointer<TNorvaneEditR> weekEdit_;
  double baseVal_ = 0;
  double lastTickHours_ = 0;
  double lastSavedHours_ = 0;
  TDateTime startTime_ = 0;
  TDateTime lastSaveTime_ = 0;
};

}  // namespace quillon
