/*
 * Lays out and paints the availability chart: the constructor makes, sorts and numbers the rows,
 * fixes the date range and builds the axis, and later updates refresh those same rows and that
 * axis. Input code writes a pending pan that is folded into the accepted one, while painting adds
 * the two, so a drag shows before it is accepted. Each paint first prepares the highlight, because
 * the header, the box plot and the milestone label all depend on whether a milestone was found.
 * Zoom, pan and text scale are shared by painting and hit testing, so a change to the geometry of
 * one must be matched in the other.
 */
#include "presentation/pages/availability/TPresentationModeDrawAvailability.h"

#include <QDate>
#include <QPainter>

#include <algorithm>
#include <cmath>

#include "core/Clock.h"
#include "core/data/INorvanePersonsItem.h"
#include "model/plan/INorvaneMilestonesItem.h"
#include "model/plan/INorvaneProjectsItem.h"
#include "core/config/TQuillon_StyleConfig.h"
#include "model/registry/INorvaneModelStore.h"
#include "presentation/pages/common/PresentationPictograms.h"
#include "widgets/symbols/NorvaneZephraSymbolHelper.h"
#include "presentation/pages/common/PresentationTimelineSteps.h"
#include "scheduling/NorvaneSchedulerV2.h"

namespace quillon {
namespace {

// Last name decides, then first name, then initials, in the order of the user's locale. The
// person's ID settles full ties, so people with the same name keep a fixed order between runs.
bool ComparePersons(const TPresentationModeDrawAvailabilityElement& A, const TPresentationModeDrawAvailabilityElement& B) {
  const auto& P = *A.GetPersonItem();
  const auto& Q = *B.GetPersonItem();
  const auto Text = [](const std::string& S) { return QString::fromStdString(S); };
  if (int C = Text(P.GetLastName()).localeAwareCompare(Text(Q.GetLastName()))) return C < 0;
  if (int C = Text(P.GetFirstName()).localeAwareCompare(Text(Q.GetFirstName()))) return C < 0;
  if (int C = Text(P.GetInitials()).localeAwareCompare(Text(Q.GetInitials()))) return C < 0;
  return P.GetPersonID() < Q.GetPersonID();
}

}  // namespace

TPresentationModeDrawAvailability::TPresentationModeDrawAvailability(
    std::shared_ptr<INorvaneModelStore> Store, TNorvaneScheduler_SchedulerInstance* SchedulerInstance,
    std::function<TNorvaneTimeDataReferenceArray()> Future, TPresentationAvailabilityStyle* StyleSettings)
    : DR(std::move(Store)), Scheduler(SchedulerInstance), ReadFuture(std::move(Future)), Style(StyleSettings) {
  if (ReadFuture) FutureReferenceArray = ReadFuture();
  for (const auto& Person : DR->GetPersonsList())
    if (Person && !Person->GetIsDeleted() && Person->GetDeveloper())
      Elements_.push_back(
          std::make_unique<TPresentationModeDrawAvailabilityElement>(Person, Scheduler, FutureReferenceArray, *DR));
  std::stable_sort(Elements_.begin(), Elements_.end(), [](const auto& A, const auto& B) { return ComparePersons(*A, *B); });
  // Numbering has to follow the sort, since the number is the row's place in the sorted list and
  // GetRowAt returns the same index.
  for (size_t i = 0; i < Elements_.size(); ++i) Elements_[i]->SetLumioLineNumber(static_cast<int>(i));
  StartDate_ = Scheduler != nullptr ? Scheduler->GetStartDate() : std::floor(Today());
  // A missing scheduler or one without a start date makes the axis begin today. The range then
  // spans at least one day, so EndDate_ is always later than StartDate_.
  if (StartDate_ <= 0) StartDate_ = std::floor(Today());
  EndDate_ = StartDate_ + std::max(1, NorvaneScheduler_GetScheduleLength());
  Axis_ = std::make_unique<TPresentationDrawTimeline>(StartDate_, static_cast<int>(EndDate_ - StartDate_));
  Axis_->PrepareBackground(DR->GetScheduleRulesList());
  CalcMaxReadyDate();
}

void TPresentationModeDrawAvailability::CalcMaxReadyDate() {
  // Starting from today means the result is never in the past, even when no row has a schedule
  // index; rows with a negative index are skipped.
  MaxReadyDate_ = std::floor(Today());
  for (const auto& Row : Elements_)
    if (Row->DevSchedIndex >= 0) MaxReadyDate_ = std::max(MaxReadyDate_, Row->GetLastDate());
}

void TPresentationModeDrawAvailability::FitBumps() { PixelsPerDay = PresentationTextScaleBump(PixelsPerDay, Style->TextScale); }

void TPresentationModeDrawAvailability::Update(bool LayoutOnly) {
  FitBumps();
  if (LayoutOnly) return;
  if (ReadFuture) FutureReferenceArray = ReadFuture();
  // The rows are refreshed in place, so their number, order and line numbers stay as the
  // constructor set them. CalcMaxReadyDate must come after this loop because it reads the rows'
  // last dates.
  for (auto& Row : Elements_) Row->Update(Scheduler, FutureReferenceArray, *DR);
  Axis_->PrepareBackground(DR->GetScheduleRulesList());
  CalcMaxReadyDate();
  // The highlight is prepared again for the new data.
  PreparedHighLightPrjID = -1;
}

void TPresentationModeDrawAvailability::SetPixelsPerDay(double Value) {
  PixelsPerDay = std::clamp(Value, kMinPixelsPerDay, kMaxPixelsPerDay);
}

// Needs HostSize to be set first. With 800 pixels beside the name column and the latest day 75
// days after the start, 800 / (75 + 5) gives 10 pixels per day. The first two branches catch a
// latest day outside the range, so the divisor in the last one is always above 5; the clamp lifts
// a result of 0 to the minimum.
void TPresentationModeDrawAvailability::ZoomToShowAll() {
  const double Width = HostSize.width() - ColumnWidth();
  if (MaxReadyDate_ <= StartDate_)
    PixelsPerDay = kMaxPixelsPerDay;
  else if (MaxReadyDate_ >= EndDate_)
    PixelsPerDay = kMinPixelsPerDay;
  else
    SetPixelsPerDay(std::floor(Width / (MaxReadyDate_ + 5 - StartDate_)));
  LumioPan = {};
  LumioDelta = {};
  Update(true);
}

void TPresentationModeDrawAvailability::ApplyPanDelta() {
  LumioPan += LumioDelta;
  // The last day of the range stays in view at the far left: 100 days at 10 pixels allow a pan
  // down to -990, not -1000.
  const double MinX = -((EndDate_ - StartDate_) * PixelsPerDay - PixelsPerDay);
  LumioPan.setX(std::clamp(LumioPan.x(), std::min(MinX, 0.0), 0.0));
  const double Line = GetLumoLineHeight();
  // Panning down by up to one line is allowed on purpose of the drawing: a positive pan opens the
  // band in which the milestone's box plot and name appear.
  if (LumioPan.y() > Line) LumioPan.setY(Line);
  const auto Rows = static_cast<double>(Elements_.size());
  // With 10 rows and a line height of 22, a pan of -220 or beyond is set back to -198. Without
  // rows the max keeps the result at 0.
  if (-LumioPan.y() / Line >= Rows) LumioPan.setY(-Line * std::max(0.0, Rows - 1));
  // The pending part is now in LumioPan; left in place, it would be counted twice by the drawing.
  LumioDelta = {};
}

// Finds the nearest band centre, 16 + 32 * D units down, and accepts points less than 9.6 units
// from it. At scale 1 without pan, y = 85 gives D = 2, whose centre is 80, and so row 0; y = 90 is
// 10 away and hits nothing. The first two bands are not rows, hence the subtraction of 2.
int TPresentationModeDrawAvailability::GetRowAt(double X, double Y) const {
  if (X < ColumnWidth()) return -1;
  const double TS = Style->TextScale;
  const double Top = Y - TS * LumioPan.y();
  const double D = std::nearbyint((Top - 16 * TS) / (32 * TS));
  if (std::abs(Top - (16 * TS + 32 * TS * D)) >= 0.3 * 32 * TS) return -1;
  const int Row = static_cast<int>(D) - 2;
  return Row >= 0 && Row < static_cast<int>(Elements_.size()) ? Row : -1;
}

int TPresentationModeDrawAvailability::GetDayIndexAt(double X) const {
  if (X < ColumnWidth()) return -1;
  // The pending pan is included, so the day follows a drag that has not been folded in yet. The
  // result is not limited to the end of the range.
  return static_cast<int>(std::nearbyint((X - ColumnWidth() - (LumioPan.x() + LumioDelta.x())) / PixelsPerDay));
}

std::int32_t TPresentationModeDrawAvailability::GetProjectOn(int Row, int DayIndex) const {
  // Accepts the -1 of GetRowAt and answers 0, which PrepareHighlight in turn takes as no project.
  if (Row < 0 || Row >= static_cast<int>(Elements_.size())) return 0;
  return Elements_[static_cast<size_t>(Row)]->GetPrjIdOnDay(DayIndex);
}

void TPresentationModeDrawAvailability::PrepareHighlight(std::int32_t Id) {
  // Painting calls this each time, so the milestone search and the path building run only when the
  // project changes or Update has reset the ID to -1. That value differs from 0 as well, so even
  // an absent highlight is prepared afresh after new data.
  if (Id == PreparedHighLightPrjID) return;
  PreparedHighLightPrjID = Id;
  ++preparations_;
  // Everything from the previous project is cleared before the early returns below, so none of
  // them can leave an old name or symbol behind.
  HighlightMilestone = nullptr;
  ProjectName.clear();
  ProjectSymbol = QPainterPath();
  MilestoneSymbol = QPainterPath();
  // People are marked before the project's state is checked, so a project that is neither active
  // nor ongoing still highlights its people but gets no milestone.
  for (auto& Row : Elements_) Row->SetPersonHighLight(Id != 0 && Row->IsPrjIdScheduled(Id));
  if (Id == 0) return;
  const auto Project = DR->GetProjectsItem(Id);
  if (!Project || Project->GetIsDeleted() ||
      (Project->GetPrjStatus() != PRJSTATUS_ACTIVE && Project->GetPrjStatus() != PRJSTATUS_ONGOING))
    return;
  for (const auto& Milestone : DR->GetMilestonesList()) {
    if (!Milestone || Milestone->GetIsDeleted() || Milestone->GetPrjId() != Id || !Milestone->GetPriopoint()) continue;
    if (Milestone->GetDateDone_P90() <= 0) continue;
    // The greatest P90 date wins, and the strict comparison keeps the earlier list entry on a tie:
    // with 100, 120 and 120 the second is taken.
    if (!HighlightMilestone || Milestone->GetDateDone_P90() > HighlightMilestone->GetDateDone_P90())
      HighlightMilestone = Milestone;
  }
  if (!HighlightMilestone) return;
  ProjectName = QString::fromStdString(Project->GetPrjName());
  // The pictogram's 32-unit box shrunk to 0.7 beside the name, which ends at 162.
  ProjectSymbol = (QTransform::fromTranslate(241.42857, 18) * QTransform::fromScale(0.7, 0.7))
                      .map(PresentationProjectPictogram());
  // The milestone's symbol, 24 units wide, at 180 (where the rows have their person symbols).
  GlobalStyleConfig().CheckInit();
  // The transforms apply from left to right: centre, enlarge, then shift. The point (0.5, 0.5) of
  // the shape lands on (180, 0) and (1, 1) on (192, 12), so drawing only has to translate to the
  // wanted height.
  MilestoneSymbol = (QTransform::fromTranslate(-0.5, -0.5) * QTransform::fromScale(24, 24) *
                     QTransform::fromTranslate(180, 0))
                        .map(NorvaneZephraSymbolHelper_PathFromSvg(GlobalStyleConfig().MilestoneShape));
}

void TPresentationModeDrawAvailability::DrawMilestoneBoxPlot(QPainter& Painter, double Progress) const {
  if (!HighlightMilestone || Progress <= 0.3) return;
  const double TS = Style->TextScale;
  const QPointF Pan = LumioPan + LumioDelta;
  const auto X = [&](TDateTime Date) {
    // Rounds to a whole day and takes the middle of its column: a date 5 days after the start, at
    // 20 pixels per day, scale 1 and no pan, lies at 5.5 * 20 + 200 = 310.
    return (std::nearbyint(Date - StartDate_) + 0.5) * PixelsPerDay + Pan.x() + ColumnWidth();
  };
  const double Y = (Pan.y() + 40) * TS + 1;
  const double P10 = X(HighlightMilestone->GetDateDone_P10());
  const double P25 = X(HighlightMilestone->GetDateDone_P25());
  const double P75 = X(HighlightMilestone->GetDateDone_P75());
  const double P90 = X(HighlightMilestone->GetDateDone_P90());
  const double P50 = X(HighlightMilestone->GetDateDone_P50());
  QColor Color = Style->MilestoneColor;
  // Squaring makes the fade start gently: half the progress gives a quarter of the opacity.
  Color.setAlphaF(static_cast<float>(Progress * Progress));
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  Painter.setPen(QPen(Color, 1.2));
  const double U = 4 * TS;
  Painter.drawLine(QPointF(P10, Y), QPointF(P25, Y));
  Painter.drawLine(QPointF(P75, Y), QPointF(P90, Y));
  // End ticks and box edges reach one unit U from the centre line, while the median line reaches
  // two, so it stands out beyond the box.
  for (double At : {P10, P25, P75, P90}) Painter.drawLine(QPointF(At, Y - U), QPointF(At, Y + U));
  Painter.drawLine(QPointF(P25, Y - U), QPointF(P75, Y - U));
  Painter.drawLine(QPointF(P25, Y + U), QPointF(P75, Y + U));
  Painter.drawLine(QPointF(P50, Y - 2 * U), QPointF(P50, Y + 2 * U));
  Painter.restore();
}

void TPresentationModeDrawAvailability::DrawAvailability(QPainter& Painter, std::int32_t HighlightPrjId, QSizeF Size,
                                                         double Progress) {
  // Has to run before any drawing, because the conditions below test the milestone it finds.
  PrepareHighlight(HighlightPrjId);
  const double TS = Style->TextScale;
  const QPointF Pan = LumioPan + LumioDelta;
  const double Column = ColumnWidth();
  const double Header = 2 * kBaseLineHeight * TS;
  const double Fade = Progress * Progress;
  Painter.save();
  Painter.setRenderHint(QPainter::Antialiasing);
  QFont NameFont = Painter.font();
  NameFont.setPixelSize(14);
  NameFont.setBold(true);
  // The highlighted project's name and pictogram in the name column's header.
  if (HighlightMilestone && Progress > 0.3) {
    Painter.save();
    // From here to the restore, positions and the 14-pixel font are in unscaled page units, and
    // the painter applies the text scale.
    Painter.scale(TS, TS);
    QColor Text = Style->TextColor;
    Text.setAlphaF(static_cast<float>(Fade));
    Painter.setFont(NameFont);
    Painter.setPen(Text);
    Painter.drawText(QRectF(0, 8, 162, 32), Qt::AlignRight | Qt::AlignVCenter | Qt::TextWordWrap, ProjectName);
    QColor Pictogram = Style->ActColor;
    Pictogram.setAlphaF(static_cast<float>(0.7 * Fade));
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Pictogram);
    Painter.drawPath(ProjectSymbol);
    Painter.restore();
  }
  // The date axis right of the name column.
  Painter.setClipRect(QRectF(Column, 0, Size.width() - Column, Size.height()));
  // The axis gets the current zoom, scale, colours and size on each paint, so it cannot lag behind
  // a change made here.
  Axis_->SetPixelsPerDay(static_cast<float>(PixelsPerDay));
  Axis_->BaseLineHeight = static_cast<float>(kBaseLineHeight);
  Axis_->TextScale = static_cast<float>(TS);
  Axis_->FontSize = static_cast<float>(12 * TS);
  Axis_->TextColor = Style->TextColor;
  Axis_->ColumnWidth = static_cast<float>(Column);
  Axis_->ControlSize = Size;
  // Takes the horizontal pan alone, which keeps the date header in place while the rows move up
  // and down.
  Axis_->Offset = QPointF(Pan.x(), 0);
  Painter.save();
  Axis_->DrawTimelineBackground(Painter, Size);
  Axis_->DrawTimelineHeaderText(Painter, Size);
  Painter.restore();
  // Replaces the axis clip, so rows panned upwards are cut off at the header's lower edge.
  Painter.setClipRect(QRectF(Column, Header, Size.width() - Column, Size.height() - Header));
  // The highlighted project's latest priority point, in the band the view shows when panned down.
  if (Pan.y() > 0) DrawMilestoneBoxPlot(Painter, Progress);
  for (const auto& Row : Elements_)
    Row->DrawElementTimeline(Painter, Pan, Size, HighlightPrjId, Progress, PixelsPerDay, *Style);
  // The name column is a second pass with its own clip, so the timelines and the names cannot run
  // into each other when the chart is panned sideways.
  Painter.setClipRect(QRectF(0, Header, Column, Size.height() - Header));
  for (const auto& Row : Elements_) Row->DrawElementColumn(Painter, Pan, Progress, *Style);
  if (HighlightMilestone && Progress > 0.3 && Pan.y() > 0) {
    // The milestone's name and symbol in the band above the rows, at the box plot's height.
    QColor Text = Style->TextColor;
    Text.setAlphaF(static_cast<float>(Fade));
    QColor Symbol = Style->MilestoneColor;
    Symbol.setAlphaF(static_cast<float>(0.8 * Fade));
    Painter.save();
    Painter.scale(TS, TS);
    Painter.setFont(NameFont);
    Painter.setPen(Text);
    Painter.drawText(QRectF(0, Pan.y() + 8, 162, 32), Qt::AlignRight | Qt::AlignVCenter,
                     QString::fromStdString(HighlightMilestone->GetMilestoneName()));
    // The symbol is centred on its own origin, so this puts its middle at the box plot's height,
    // 40 units below the panned top.
    Painter.translate(0, Pan.y() + 40);
    Painter.setPen(Qt::NoPen);
    Painter.setBrush(Symbol);
    Painter.drawPath(MilestoneSymbol);
    Painter.restore();
  }
  Painter.restore();
}

}  // namespace quillon
