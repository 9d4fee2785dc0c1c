#pragma once

// The reported-time panel of the home page: in its title bar the logged-in person's committed hours
// of the current week and the four before it and the hours reported but not yet committed (through
// yesterday); expanded, one row per person with the hours of each week and the date of the last
// commit. Regular staff first, then the others after a gap.
//
// Data: ReadData reads the committed entries of everybody and the person's own entries of the five
// weeks through a query it is given. It runs on the page's refresh thread and returns the lists
// as a value (nothing shared is written there); SetData hands them to the panel on the main
// thread, so two overlapping refreshes never write the same lists.
//
// Threads: everything but ReadData on the main thread. Owned by the home page.

#include <QObject>
#include <QWidget>

#include <array>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/work/TNorvaneTimeReportEntry.h"

class QLabel;

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
class TNorvaneReportedData;
class THomePathSymbol;
class THomeScrollBox;

namespace db {
class Query;
}

// One week figure of the title bar (or the "not committed" figure).
class TQuillon_HomeReportedTimeWeekSum final : public QWidget {
 public:
  explicit TQuillon_HomeReportedTimeWeekSum(QWidget* Parent = nullptr);
  void MakeTotalUncommitted();
  QLabel* lWeekNo;
  QLabel* lTime;
  TDateTime DateInWeek = 0;
  bool IsTotalUncommitted = false;
};

// One person's row.
class TQuillon_HomeReportedTimeRow final : public QWidget {
 public:
  explicit TQuillon_HomeReportedTimeRow(QWidget* Parent = nullptr);
  // Shows the person's name and symbol ("ERROR" without a person).
  void UpdateView();
  THomePathSymbol* MainSymbol;
  QLabel* Name;
  QLabel* Date;
  std::array<QLabel*, 5> WeekSums{};
  std::shared_ptr<INorvanePersonsItem> Person;
};

// What ReadData reads: the committed entries of everybody from the first week's start through
// today, and all entries (committed or not) of the person (everybody for a service login) through
// yesterday.
struct THomeReportedTimeData {
  TNorvaneTimeReportEntryList TimeEntryList;
  TNorvaneTimeReportEntryList UncommitedEntryList;
};

class TQuillon_HomeReportedTimePopulation final : public QObject {
 public:
  // UsedFirstDayOfWeek: 7 for Sunday-first weeks; read once.
  TQuillon_HomeReportedTimePopulation(QObject* Owner, int32_t UsedFirstDayOfWeek);

  // The five week figures and the "not committed" figure into Layout's layout.
  void AddReportedTimeWeekSum(QWidget* Layout);
  // The column headings into Container's layout.
  void AddBodyHeaders(QWidget* Container);

  // Any thread; blocking. Person: the current user's id, 0 for everybody (a service login).
  // Throws what the store throws.
  static THomeReportedTimeData ReadData(TNorvaneReportedData& Store, db::Query* Q, TDateTime Today, TDateTime Now,
                                        int32_t UsedFirstDayOfWeek, int32_t Person);
  void SetData(THomeReportedTimeData Data) { data_ = std::move(Data); }
  const THomeReportedTimeData& Data() const { return data_; }

  // Title bar and rows for Today (main thread). Person: the current user, 0 for a service login.
  void Update(const std::shared_ptr<INorvaneModelStore>& DR, THomeScrollBox* Host, TDateTime Today, int32_t Person);

  float CalcSum(TDateTime WeekStart, int32_t PersonId, TDateTime& LastEntry) const;

  const std::array<TQuillon_HomeReportedTimeWeekSum*, 5>& HeaderTimeWeekSums() const { return header_; }
  TQuillon_HomeReportedTimeWeekSum* HeaderTimeTotalUncommitted() const { return uncommitted_; }
  const std::vector<TQuillon_HomeReportedTimeRow*>& PersonRows() const { return rows_; }
  int32_t UsedFirstDayOfWeek() const { return firstDayOfWeek_; }

 private:
  int32_t firstDayOfWeek_;
  std::array<TQuillon_HomeReportedTimeWeekSum*, 5> header_{};
  std::array<QLabel*, 5> bodyHeaderWeekNums_{};
  TQuillon_HomeReportedTimeWeekSum* uncommitted_ = nullptr;
  THomeReportedTimeData data_;
  std::vector<TQuillon_HomeReportedTimeRow*> rows_;
  std::shared_ptr<INorvaneModelStore> dr_;
};

}  // namespace quillon
