#pragma once

// The all-people calendar of the home page: for one date, one row per working person with the
// person's symbol in their colour, name and initials, the governing personal entry of the day, a
// house when working from home, and the activities planned for the person that day (most hours
// first). A click on the symbol opens the calendar overlay (Ctrl toggles working from home), on an
// activity the description overlay, on a leave or reserved entry the limited work-schedule dialog.
// What a row shows is computed by HomeDayCalendar_BuildRows.
//
// Main thread only. Owned by the home page; the rows belong to the host.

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

class TQuillon_HomeDayCalendarRow final : public QWidget {
 public:
  TQuillon_HomeDayCalendarRow(const TQuillonHomeServices& Services, THomeDayCalendarRow Row, TDateTime RowDate,
                              std::shared_ptr<INorvaneDataStore> DR, QWidget* Parent = nullptr);
  const THomeDayCalendarRow& Data() const { return row_; }
  TDateTime RowDate() const { return rowDate_; }
  void PetalProcedure(int32_t RuleType);
  // The activity slot drawn in column Column, -1 for none.
  int SlotOfColumn(int Column) const;

 protected:
  void paintEvent(QPaintEvent* Event) override;
  void mouseMoveEvent(QMouseEvent* Event) override;
  void mousePressEvent(QMouseEvent* Event) override;

 private:
  bool MayEdit() const;
  int ColumnAt(QPointF Point) const;
  uint32_t PersonColour() const;
  const TQuillonHomeServices& services_;
  THomeDayCalendarRow row_;
  TDateTime rowDate_;
  std::shared_ptr<INorvaneDataStore> dr_;
};

class TQuillon_HomeDayCalendarPopulation final : public QObject {
 public:
  TQuillon_HomeDayCalendarPopulation(QObject* Owner, const TQuillonHomeServices& Services);
  void Update(TDateTime Date, const std::shared_ptr<INorvaneDataStore>& DR, THomeScrollBox* Host,
              const std::shared_ptr<TNorvaneProjectTree>& Tree);
  void Clear();
  // The rows shown now (none once the other calendar took the host).
  std::vector<TQuillon_HomeDayCalendarRow*> Rows() const;

 private:
  const TQuillonHomeServices& services_;
  std::shared_ptr<INorvaneDataStore> dr_;
  THomeScrollBox* host_ = nullptr;
  std::shared_ptr<TNorvaneProjectTree> tree_;
  std::vector<QPointer<TQuillon_HomeDayCalendarRow>> rows_;
};

}  // namespace quillon
