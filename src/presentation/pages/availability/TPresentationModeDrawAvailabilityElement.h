#pragma once

// One person's row of the team availability plot: per day of the scheduler's horizon, the projects
// the person is scheduled on (at most three a day), the share of Monte-Carlo passes that found the
// person busy, and the leave, reservation or start/end rule that governs the day; and the person's
// name and symbol for the name column. Rows are 32 units high, scaled with the text scale.
// Main thread only.

#include <QColor>
#include <QPainterPath>

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/DateTime.h"
#include "model/work/NorvaneTimelineInterface.h"

class QPainter;

namespace quillon {

class INorvaneModelStore;
class INorvanePersonsItem;
class INorvaneScheduleRuleItem;
class TNorvaneScheduler_SchedulerInstance;

// The colours and text scale the availability plot draws with.
struct TPresentationAvailabilityStyle {
  double TextScale = 1;
  QColor TextColor = QColor::fromRgba(0xFFFFFFFF);
  QColor ActColor = QColor::fromRgba(0xFF8CB884);
  QColor ScheduleColor = QColor::fromRgba(0xA08CB884);
  QColor ReservedColor = QColor::fromRgba(0x80C0A060);
  QColor LeaveColor = QColor::fromRgba(0x8060A0C0);
  QColor UnavailibleColor = QColor::fromRgba(0x80808080);
  QColor AvailabilityColor = QColor::fromRgba(0xFF59834C);
  QColor HighlightScheduleColor = QColor::fromRgba(0xFFE868C8);
  QColor MilestoneColor = QColor::fromRgba(0xFFFFFFFF);
};

struct TPresentationModeAvailabilityPersonDay {
  // Project ids in the order they came, 0 for an empty slot.
  std::array<std::int32_t, 3> PrjId{};
  // Share of the simulations that found the person busy (0 … 1).
  float Availability = 0;
  // The governing work-schedule rule type, 0 for none.
  std::uint8_t MainRule = 0;
};

class TPresentationModeDrawAvailabilityElement {
 public:
  static constexpr int kRowUnits = 32;

  TPresentationModeDrawAvailabilityElement(std::shared_ptr<INorvanePersonsItem> Person,
                                           const TNorvaneScheduler_SchedulerInstance* Scheduler,
                                           const TNorvaneTimeDataReferenceArray& Future, const INorvaneModelStore& DR);

  // Recomputes the days, the name and the symbol. A person the scheduler does not know gets an
  // empty row (no days, no name, no symbol). While a background run of the scheduler is active the
  // busy shares are not read: the row keeps those of its last update.
  void Update(const TNorvaneScheduler_SchedulerInstance* Scheduler, const TNorvaneTimeDataReferenceArray& Future,
              const INorvaneModelStore& DR);

  const std::shared_ptr<INorvanePersonsItem>& GetPersonItem() const { return Person; }
  int GetLumioLineNumber() const { return FLineNumber; }
  void SetLumioLineNumber(int Line) { FLineNumber = Line; }
  void SetPersonHighLight(bool On) { PersonHighLight = On; }
  bool GetPersonHighLight() const { return PersonHighLight; }
  TDateTime GetLastDate() const { return BaseDate + LastDayIndex; }
  bool IsPrjIdScheduled(std::int32_t PrjId) const;
  // The day's first project, 0 outside the days.
  std::int32_t GetPrjIdOnDay(int DayIndex) const;

  // Draws the name and symbol (name column) and the days (timeline area); Pan is the plot's pan,
  // Progress the highlight animation's progress (0 … 1), DayWidth the pixels of a day.
  void DrawElementColumn(QPainter& Painter, QPointF Pan, double Progress, const TPresentationAvailabilityStyle& Style) const;
  void DrawElementTimeline(QPainter& Painter, QPointF Pan, QSizeF Size, std::int32_t HighlightPrjId, double Progress,
                           double DayWidth, const TPresentationAvailabilityStyle& Style) const;

  // Applies a rule of this person (not deleted): leave kinds and reserved time (10 … 15) on their
  // days, the highest type winning; start (18) on every day up to its date; end (19) from its date
  // on. Other types, and rules wholly before BaseDate, change nothing.
  void ApplyScheduleRule(const INorvaneScheduleRuleItem& Rule);

  int DevSchedIndex = -1;
  TDateTime BaseDate = 0;
  int LastDayIndex = 0;
  std::vector<TPresentationModeAvailabilityPersonDay> DayInfoArray;
  QString PersonName;

 private:
  std::shared_ptr<INorvanePersonsItem> Person;
  int FLineNumber = 0;
  bool PersonHighLight = false;
  QPainterPath PersonSymbolShape;
  QColor PersonSymbolColor;
};

}  // namespace quillon
