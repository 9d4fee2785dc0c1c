#pragma once

// The personal calendar of the home page: one row per day from today (at least 92 days, further
// while work is planned) for one person, showing the weekday and date, week and month labels,
// holidays, free and short days, the person's leave, reserved time, part days, overtime, first and
// last working day and working-from-home days, the planned activities and the deadlines of the day.
// A click on the date circle opens the calendar overlay (Ctrl toggles working from home), on an
// activity or deadline the description overlay, on a leave or reserved entry the limited
// work-schedule dialog. What a row shows is computed by HomePersonCalendar_BuildDays.
//
// Reads the registry's rules, the stored planned work of the current scenario level and the
// project tree. Main thread only. Owned by the home page; the rows belong to the host.

#include <QObject>
#include <QPointer>
#include <QWidget>

#include <memory>
#include <vector>

#include "views/home/rules/HomeCalendarRules.h"

namespace quillon {

class INorvaneDataStore;
class TNorvaneProjectTree;
class THomeScrollBox;
struct TQuillonHomeServices;

class TQuillon_HomePersonCalendarRow final : public QWidget {
 public:
  TQuillon_HomePersonCalendarRow(const TQuillonHomeServices& Services, THomePersonCalendarDay Day, int32_t PersonId,
                                 std::shared_ptr<INorvaneDataStore> DR, QWidget* Parent = nullptr);
  const THomePersonCalendarDay& Day() const { return day_; }
  // The petal procedure handed to the overlay.
  void PetalProcedure(int32_t RuleType);
  // The activity slot drawn on line Line (0 the main line), -1 for none.
  int SlotOfLine(int Line) const;
  int MainSlot() const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  bool MayEdit() const;
  const TQuillonHomeServices& services_;
  THomePersonCalendarDay day_;
  int32_t personId_;
  std::shared_ptr<INorvaneDataStore> dr_;
};

class TQuillon_HomePersonCalendarPopulation final : public QObject {
 public:
  TQuillon_HomePersonCalendarPopulation(QObject* Owner, const TQuillonHomeServices& Services);
  // Rebuilds every row; PersonId 0 or less: nobody.
  void Update(const std::shared_ptr<INorvaneDataStore>& DR, THomeScrollBox* Host,
              const std::shared_ptr<TNorvaneProjectTree>& Tree, int32_t PersonId);
  void Clear();
  // The rows shown now (none once the other calendar took the host).
  std::vector<TQuillon_HomePersonCalendarRow*> Rows() const;

 private:
  const TQuillonHomeServices& services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  THomeScrollBox* host_ = nullptr;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::vector<QPointer<TQuillon_HomePersonCalendarRow>> rows_;
};

}  // namespace quillon
