#pragma once

// The strip of previous weeks beside the report-time page's week selector: one tile per week
// before the current one (the most recent at the right), with its week number and the person's
// committed hours; a week that still holds uncommitted time is shown bold and says so in its hint.
// Clicking a tile shows that week. Tiles that do not fit the host disappear, oldest first.
//
// Weeks are counted as the page counts them: the current week starts on the person's first day of
// the week (Sunday or Monday), also on a Sunday with Sunday weeks.
//
// Threads: Update reads the entries on a background thread with a pooled query (or, without a
// pool, at once on the main thread with the store's own query) and applies them to the tiles in a
// step queued to the main thread that is dropped when the strip is gone. One update at a time;
// requests meanwhile are dropped. A failed read keeps the tiles as they were.

#include <QFrame>
#include <QPointer>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/work/TNorvaneTimeReportEntry.h"

class QLabel;

namespace quillon {

class INorvaneDataStore;
class TNorvaneDataModule_ConnectionPool;

class TQuillon_ReportTimePreviousWeek : public QFrame {
  Q_OBJECT
 public:
  explicit TQuillon_ReportTimePreviousWeek(QWidget* Parent = nullptr);
  // WeekStart is the week's first day (a Sunday with Sunday weeks, DayShift -1); the tile is
  // labelled with the ISO week of the week's Monday, as the page labels it.
  void Update(bool Selected, TDateTime WeekStart, int32_t DayShift, float CommittedTime, float Uncommitted);
  TDateTime WeekStart = 0;
  float CommittedTime = 0;
  float Uncommitted = 0;
  bool Selected = false;
  QLabel* lWeekNo = nullptr;
  QLabel* lSumTime = nullptr;
 signals:
  void clicked(TQuillon_ReportTimePreviousWeek* Tile);
 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseReleaseEvent(QMouseEvent* Event) override;
};

class TQuillon_ReportTimePreviousWeeksPopulation : public QObject {
  Q_OBJECT
 public:
  struct TServices {
    std::function<TDateTime()> Now;
    std::function<bool()> SundayWeeks;
    std::function<bool()> ServiceLogin;
    std::function<int32_t()> PersonId;
  };
  TQuillon_ReportTimePreviousWeeksPopulation(QWidget* Host, std::function<void(TDateTime)> SelectCallback,
                                             int NumberOfWeeks, TServices Services);
  ~TQuillon_ReportTimePreviousWeeksPopulation() override;

  void Update(const std::shared_ptr<INorvaneDataStore>& DR, const std::shared_ptr<TNorvaneDataModule_ConnectionPool>& Pool,
              bool ReadFromDatabase, TDateTime SelectedDate);
  void IgnoreUpdates(bool Ignore) { ignoreUpdate_ = Ignore; }
  bool UpdateRunning() const { return running_; }
  void ResizeHandler();
  const std::vector<TQuillon_ReportTimePreviousWeek*>& WeekArray() const { return weekArray_; }

 protected:
  bool eventFilter(QObject* Watched, QEvent* Event) override;

 private:
  void ApplyEntries(const TNorvaneTimeReportEntryList* Entries, TDateTime SelectedDate);

  QPointer<QWidget> host_;
  std::function<void(TDateTime)> selectCallback_;
  TServices services_;
  std::vector<TQuillon_ReportTimePreviousWeek*> weekArray_;
  TNorvaneTimeReportEntryList timeEntryList_;
  bool ignoreUpdate_ = false;
  bool running_ = false;
  // Checked on the main thread by a queued result: gone with the strip.
  std::shared_ptr<TQuillon_ReportTimePreviousWeeksPopulation*> self_;
};

}  // namespace quillon
