/*
 * Turns one person's scheduled work, busy counts and work-schedule rules into one record per day,
 * then paints that row. Update rebuilds it all: it looks the person up in the scheduler, fills
 * DayInfoArray with busy shares, project ids and rules, then sets LastDayIndex and prepares the
 * name and symbol. The two draw methods are const and read what the last Update left, so a change
 * in the scheduler or the rules shows after the next Update. An empty name or an empty day array
 * makes the matching draw method return at once.
 */
#include "presentation/pages/availability/TPresentationModeDrawAvailabilityElement.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/data/INorvanePersonsItem.h"
#include "model/registry/INorvaneModelStore.h"
#include "model/work/INorvaneScheduleRuleItem.h"
#include "scheduling/NorvaneSchedulerV2.h"
#include "scheduling/NorvaneWorkSchedule.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"

namespace quillon {
namespace {

// The numeric order matters: ApplyScheduleRule lets the higher type win, and DrawElementTimeline
// picks the bar colour with >= tests from the top down.
constexpr int kLeaveFirst = 10;
constexpr int kReserved = 15;
constexpr int kStart = 18;
constexpr int kEnd = 19;
// Smallest busy share that keeps a day at the end of the row: 1 busy pass in 40 (0.025) does not,
// 2 in 40 (0.05) does.
constexpr float kDrawnAvailability = 0.03f;

}  // namespace

TPresentationModeDrawAvailabilityElement::TPresentationModeDrawAvailabilityElement(
    std::shared_ptr<INorvanePersonsItem> PersonItem, const TNorvaneScheduler_SchedulerInstance* Scheduler,
    const TNorvaneTimeDataReferenceArray& Future, const INorvaneModelStore& DR)
    : Person(std::move(PersonItem)) {
  Update(Scheduler, Future, DR);
}

void TPresentationModeDrawAvailabilityElement::Update(const TNorvaneScheduler_SchedulerInstance* Scheduler,
                                                      const TNorvaneTimeDataReferenceArray& Future,
                                                      const INorvaneModelStore& DR) {
  const TDevSchedInstance* Sched = Scheduler != nullptr ? Scheduler->DevSched.get() : nullptr;
  DevSchedIndex = Sched != nullptr && Person ? Sched->FindDevIndex(Person->GetPersonID()) : -1;
  // While a run of the main window's scheduler is active its coordinator writes the busy counts: the
  // row keeps the shares of its last update (on the same days) and reads them again after the run.
  // The persons, the horizon and the start date change only between runs, on this thread.
  const bool RunActive = Scheduler != nullptr && Scheduler->GetBGJobActive();
  // The shares are copied before the array is cleared and before BaseDate takes the new start
  // date; later, there would be nothing to keep and no old date to compare with.
  std::vector<float> KeptShares;
  if (RunActive && DevSchedIndex >= 0 && Sched->GetStartDate() == BaseDate)
    for (const auto& Day : DayInfoArray) KeptShares.push_back(Day.Availability);
  // An unknown person's row is emptied, so nothing of an earlier update stays drawn.
  DayInfoArray.clear();
  LastDayIndex = 0;
  PersonName.clear();
  PersonSymbolShape = QPainterPath();
  if (DevSchedIndex < 0) return;

  // A negative schedule length counts as no days, since the cast to size_t would turn it into a
  // huge size.
  const int Horizon = std::max(0, Sched->GetScheduleLength());
  DayInfoArray.assign(static_cast<size_t>(Horizon), {});
  BaseDate = Sched->GetStartDate();
  if (RunActive) {
    for (size_t d = 0; d < std::min(KeptShares.size(), DayInfoArray.size()); ++d) DayInfoArray[d].Availability = KeptShares[d];
  } else if (Sched->DevBusySimCount >= 2) {
    // Share = busy passes / all passes, so 30 busy passes of 120 give 0.25. With fewer than two
    // passes the shares stay 0.
    const auto Busy = Sched->DevBusyCount(DevSchedIndex);
    const size_t Days = std::min(Busy.size(), DayInfoArray.size());
    for (size_t d = 0; d < Days; ++d)
      DayInfoArray[d].Availability = static_cast<float>(Busy[d]) / static_cast<float>(Sched->DevBusySimCount);
  }
  for (const auto& Entry : Future) {
    if (Entry.PersonId != Person->GetPersonID()) continue;
    // Rounded to the nearest day, so a date stored as 2.9999 days after BaseDate lands on day 3.
    // Entries outside the horizon are skipped, not moved to its edge.
    const long d = std::lround(std::nearbyint(Entry.Date - BaseDate));
    if (d < 0 || d >= Horizon) continue;
    // Slots fill from the front, so PrjId[0] == 0 means a day without projects; the trimming below
    // and the drawing rely on this.
    auto& Slots = DayInfoArray[static_cast<size_t>(d)].PrjId;
    // A fourth project on one day is dropped.
    if (auto Free = std::find(Slots.begin(), Slots.end(), 0); Free != Slots.end()) *Free = Entry.PrjId;
  }
  for (const auto& Rule : DR.GetScheduleRulesList())
    if (Rule && !Rule->GetIsDeleted() && Rule->GetPersonId() == Person->GetPersonID()) ApplyScheduleRule(*Rule);

  // Walks back from the horizon to the last day with something to show: with 100 days and nothing
  // after day 40, the result is 40. Day 0 is kept untested, and an empty horizon starts at -1 and
  // is raised to 0 below, so the index can serve as a clamp bound when drawing.
  LastDayIndex = Horizon - 1;
  while (LastDayIndex >= 1) {
    const auto& Day = DayInfoArray[static_cast<size_t>(LastDayIndex)];
    if (Day.PrjId[0] != 0 || Day.Availability >= kDrawnAvailability || Day.MainRule != 0) break;
    --LastDayIndex;
  }
  if (LastDayIndex < 0) LastDayIndex = 0;
  // The joining space keeps the name non-empty even if both parts are empty; DrawElementColumn
  // takes an empty name as the sign of an unknown person.
  PersonName = QString::fromStdString(Person->GetFirstName() + " " + Person->GetLastName());
  if (auto Shape = NorvaneZephraSymbolHelper_PersonPath(Person.get())) {
    QTransform Placing;
    // The path is scaled first and then moved, so a point (0.25, 0.25) maps to (188, 24) and the
    // shape's origin lands on (180, 16), the centre of the highlight ring.
    Placing.translate(180, 16);
    Placing.scale(32, 32);
    PersonSymbolShape = Placing.map(*Shape);
  }
  PersonSymbolColor = QColor::fromRgba(NorvaneZephraSymbolHelper_PersonColour(*Person));
}

void TPresentationModeDrawAvailabilityElement::ApplyScheduleRule(const INorvaneScheduleRuleItem& Rule) {
  const int Type = Rule.GetRuleType();
  const bool Applies = (Type >= kLeaveFirst && Type <= kReserved) || Type == kStart || Type == kEnd;
  // The empty check must come before Day is used: without days Last would be -1, and std::clamp
  // needs its lower bound not above its upper one.
  if (!Applies || DayInfoArray.empty() || NorvaneWorkSchedule_IsRuleOutdated(Rule, BaseDate)) return;
  const int Last = static_cast<int>(DayInfoArray.size()) - 1;
  // Maps a date to a day index by rounding down, so 2.7 days after BaseDate is day 2. Dates before
  // the row give 0 and dates after it give Last, which keeps every index valid.
  const auto Day = [&](TDateTime Date) {
    return std::clamp(static_cast<int>(std::floor(Date - BaseDate)), 0, Last);
  };
  const int A = Day(Rule.GetConditionDateA());
  const int B = Day(Rule.GetConditionDateB());
  // Marks both end days too, and nothing if To lies before From. A day holding 12 becomes 15 under
  // a reserved rule, and a later 11 leaves it at 15.
  const auto Set = [&](int From, int To) {
    for (int d = From; d <= To; ++d) {
      auto& Main = DayInfoArray[static_cast<size_t>(d)].MainRule;
      if (Type > Main) Main = static_cast<std::uint8_t>(Type);
    }
  };
  // Start and end are written without comparing. A leave rule cannot replace them later, as its
  // type is lower; where a start and an end rule overlap, the one applied last stands.
  if (Type == kStart)
    for (int d = 0; d <= A; ++d) DayInfoArray[static_cast<size_t>(d)].MainRule = kStart;
  else if (Type == kEnd)
    for (int d = A; d <= Last; ++d) DayInfoArray[static_cast<size_t>(d)].MainRule = kEnd;
  else
    Set(A, B);
}

// An id of 0 matches any empty slot, so the answer has meaning for real project ids.
bool TPresentationModeDrawAvailabilityElement::IsPrjIdScheduled(std::int32_t PrjId) const {
  return std::any_of(DayInfoArray.begin(), DayInfoArray.end(), [PrjId](const auto& Day) {
    return std::find(Day.PrjId.begin(), Day.PrjId.end(), PrjId) != Day.PrjId.end();
  });
}

std::int32_t TPresentationModeDrawAvailabilityElement::GetPrjIdOnDay(int DayIndex) const {
  if (DayIndex < 0 || DayIndex >= static_cast<int>(DayInfoArray.size())) return 0;
  return DayInfoArray[static_cast<size_t>(DayIndex)].PrjId[0];
}

void TPresentationModeDrawAvailabilityElement::DrawElementColumn(QPainter& Painter, QPointF Pan, double Progress,
                                                                 const TPresentationAvailabilityStyle& Style) const {
  if (PersonName.isEmpty()) return;
  Painter.save();
  Painter.translate(0, (Pan.y() + (FLineNumber + 2) * kRowUnits) * Style.TextScale);
  Painter.scale(Style.TextScale, Style.TextScale);
  QFont Font = Painter.font();
  Font.setPixelSize(14);
  Font.setBold(true);
  Painter.setFont(Font);
  Painter.setPen(Style.TextColor);
  Painter.drawText(QRectF(0, 0, 162, kRowUnits), Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, PersonName);
  Painter.setPen(Qt::NoPen);
  Painter.setBrush(PersonSymbolColor);
  Painter.drawPath(PersonSymbolShape);
  if (PersonHighLight && Progress > 0.3) {
    QColor Ring = PersonSymbolColor;
    // The ring's opacity is the square of the progress: 0.25 at half way, opaque at 1.
    Ring.setAlphaF(static_cast<float>(Progress * Progress));
    Painter.setPen(QPen(Ring, 1.2));
    Painter.setBrush(Qt::NoBrush);
    Painter.drawEllipse(QPointF(180, 16), 14, 14);
  }
  Painter.restore();
}

void TPresentationModeDrawAvailabilityElement::DrawElementTimeline(QPainter& Painter, QPointF Pan, QSizeF Size,
                                                                   std::int32_t HighlightPrjId, double Progress,
                                                                   double DayWidth,
                                                                   const TPresentationAvailabilityStyle& Style) const {
  if (DayInfoArray.empty() || DayWidth <= 0) return;
  const double TS = Style.TextScale;
  const double Y0 = ((FLineNumber + 2) * kRowUnits + Pan.y()) * TS;
  const double Shift = 200 * TS;
  // Limits the loop to days in view. With Pan.x = -250 and 20 pixels a day, First is floor(12.5) =
  // 12; a width of 800 adds 40 days, so Last is 52 unless the row ends sooner. Pan.x is in pixels
  // and not multiplied by the text scale, unlike Pan.y.
  const int First = std::clamp(static_cast<int>(std::floor(-Pan.x() / DayWidth)), 0, LastDayIndex);
  const int Last = std::min(First + static_cast<int>(std::ceil(Size.width() / DayWidth)), LastDayIndex);
  const auto Lerp = [](const QColor& A, const QColor& B, double T) {
    return QColor::fromRgbF(static_cast<float>(A.redF() + (B.redF() - A.redF()) * T),
                            static_cast<float>(A.greenF() + (B.greenF() - A.greenF()) * T),
                            static_cast<float>(A.blueF() + (B.blueF() - A.blueF()) * T),
                            static_cast<float>(A.alphaF() + (B.alphaF() - A.alphaF()) * T));
  };
  // At progress 0 this equals the normal schedule colour, so a highlight starts without a jump.
  // Lerp blends the alpha as well.
  const QColor Highlight = Lerp(Style.ScheduleColor, Style.HighlightScheduleColor, Progress);
  for (int i = First; i <= Last; ++i) {
    const auto& Day = DayInfoArray[static_cast<size_t>(i)];
    const double X0 = DayWidth * i + Pan.x() + Shift;
    const auto Bar = [&](double Top, double Bottom, const QColor& Color) {
      Painter.fillRect(QRectF(X0, Y0 + Top, DayWidth, Bottom - Top), Color);
    };
    if (Day.Availability > 0) {
      QColor Shade = Style.AvailabilityColor;
      // The busy share replaces the colour's own alpha: a day busy in a quarter of the passes is
      // drawn at 25 % opacity.
      Shade.setAlphaF(Day.Availability);
      Bar(3.2 * TS, 28.8 * TS, Shade);
    }
    // A rule's bar is drawn on days without a project; on the others the project's bar takes its
    // place.
    if (Day.PrjId[0] < 1) {
      if (Day.MainRule >= kStart)
        Bar(12.8 * TS, 19.2 * TS, Style.UnavailibleColor);
      else if (Day.MainRule == kReserved)
        Bar(12.8 * TS, 19.2 * TS, Style.ReservedColor);
      else if (Day.MainRule >= kLeaveFirst)
        Bar(12.8 * TS, 19.2 * TS, Style.LeaveColor);
    } else if (HighlightPrjId != 0 &&
               std::find(Day.PrjId.begin(), Day.PrjId.end(), HighlightPrjId) != Day.PrjId.end()) {
      // Grows from the normal bar, 0.3 to 0.7 of the row (9.6 to 22.4 units), to 0.25 to 0.75 (8
      // to 24 units) at full progress.
      Bar((0.3 - 0.05 * Progress) * kRowUnits * TS, (0.7 + 0.05 * Progress) * kRowUnits * TS, Highlight);
    } else {
      Bar(9.6 * TS, 22.4 * TS, Style.ScheduleColor);
    }
  }
}

}  // namespace quillon
