/*
 * Draws an external activity as a board symbol, as a line with a dot in its timeline row, and as a
 * box plot of its ready dates while it is highlighted. UpdateLumioExtras() does the date work and
 * leaves the row points, the percentile days, the line paint and NotExpected_ in members.
 * DrawLumioExtras() and UpdateMorphEnds() read these and compute no dates of their own. The line
 * colour is BaseColor_, which the board update sets, so that update has to come first.
 */
#include "presentation/drawing/TPresentationDrawProjectElementExtAct.h"

#include "core/Clock.h"
#include "presentation/drawing/PresentationDrawRoutines.h"
#include "presentation/drawing/TPresentationDrawTimeline.h"
#include "widgets/symbols/TNorvaneZephraSymbolHelper_Highlight.h"

#include <QPainter>

#include <cmath>

namespace quillon {

TDateTime TPresentationDrawProjectElementExtAct::GetNodeExpReadyDate() const { return Row->GetDateDone_Exp(); }

QString TPresentationDrawProjectElementExtAct::Name() const { return QString::fromStdString(Row->GetExtActName()); }

TDateTime TPresentationDrawProjectElementExtAct::TimelineDate() const { return Row->GetDateDone_Exp(); }

// An even chance still counts as expected: an unresolved risk at 50 gives false, at 49 true.
bool TPresentationDrawProjectElementExtAct::IsNotExpected(const INorvaneDiscRiskItem* Risk) {
  if (!Risk) return false;
  // RiskProbability is the chance the risk occurs; RiskResult true means it occurred.
  return Risk->GetRiskResolved() ? !Risk->GetRiskResult() : Risk->GetRiskProbability() < 50;
}

TPresentationDrawProjectSymbolElement::TSymbol TPresentationDrawProjectElementExtAct::Symbol(
    const TNVisualPlanModelStyle& Style) const {
  TSymbol S;
  S.Width = Style.ExtActWidth * 0.66666666;
  S.Height = Style.ExtActHeigth * 0.66666666;
  S.UseStroke = Style.ExtActUseStroke;
  // ItemColor stays the item's own even when a ready activity's fill is replaced below, so its
  // timeline lines keep that colour.
  const std::uint32_t C = ItemColour(Row->GetActManager(), StyleSetting.ActColor, Style);
  S.ItemColor = C;
  S.Color = C;
  const bool Started = Row->GetStartDate() > 0 && Row->GetStartDate() < Now();
  if (Row->GetReady()) {
    S.Color = Style.ExtActShapeDoneColor;
    S.Shape = Style.ExtActShapeDone;
    S.Outline = Style.ExtActShapeDone3;
    S.Mark = Style.ExtActShapeDone4;
  } else {
    S.Shape = Style.ExtActShape;
    S.Outline = Started ? Style.ExtActShapeStarted3 : Style.ExtActShape3;
    S.Mark = Started ? Style.ExtActShapeStarted4 : Style.ExtActShape4;
  }
  // The ring in the item's colour at a quarter of its alpha (a ready one's too); a late start in its
  // own colour.
  S.OutlineColor = (C & 0x00FFFFFFu) | 0x40000000u;
  if (Started && !Row->GetReady() && Row->GetDateDone_Exp() < Now()) S.OutlineColor = Style.ExtActShapeStartedColor3;
  return S;
}

void TPresentationDrawProjectElementExtAct::UpdateLumioExtras(const TPresentationDrawTimeline& Timeline,
                                                              const TNVisualPlanModelStyle&) {
  // Work begins on the day after the latest predecessor: one finished on day 4 gives 5.
  const double A = std::nearbyint(GetLatestDependencyDoneDate(Node.get(), DEPENDENCY_NONE) - Timeline.StartDate) + 1;
  const double R = std::nearbyint(Row->GetDateDone_Exp() - Timeline.StartDate);
  // Reset on each update; it stays false when no failure is waited on or the node found is not a
  // risk.
  NotExpected_ = false;
  std::shared_ptr<INorvanePTDependentNode> Risk;
  if (const auto* Dependent = Node->AsDependentNode(); Dependent && Dependent->IsDependentOfFailure(Risk) && Risk) {
    if (const auto* RiskNode = dynamic_cast<const INorvanePTDiscRiskNode*>(Risk.get())) {
      NotExpected_ = IsNotExpected(RiskNode->GetDiscRiskItem().get());
    }
  }
  const double LineY = 0.40909 * LineHeight_ + DayZero_.y();
  if (R < -20) {
    // Far in the past: both ends at x 0, inside the name column the timeline clips away.
    Start_ = Done_ = QPointF(0, LineY);
  } else {
    Start_ = QPointF((A + 0.5) * DayScale_ + DayZero_.x(), LineY);
    // The maximum keeps the end from lying before the start: a start on day 5 with a ready date on
    // day 3 puts both on day 5.
    Done_ = QPointF((std::max(A, R) + 0.5) * DayScale_ + DayZero_.x(), LineY);
  }
  LumioWhiskersPoints_.clear();
  for (const TDateTime Date : {Row->GetDateDone_P10(), Row->GetDateDone_P25(), Row->GetDateDone_P50(),
                               Row->GetDateDone_P75(), Row->GetDateDone_P90()}) {
    LumioWhiskersPoints_.push_back(static_cast<int>(std::nearbyint(Date - Timeline.StartDate)));
  }
  // A -1 in the last place tells DrawLumioExtras() to leave out the box plot, here for work that
  // is ready or has a start date, or when the statistics are invalid.
  if (Row->GetReady() || Row->GetStartDate() > 0 || !Row->GetStatisticsValid()) LumioWhiskersPoints_.back() = -1;

  TPresentationPaint Help;
  Help.Style = TPresentationPaintStyle::Stroke;
  Help.StrokeWidth = static_cast<float>(2 * TextScale_);
  Help.Color = (StyleSetting.TextColor & 0x00FFFFFFu) | 0x10000000u;
  LumioLinePaint_ = Help;
  LumioLinePaint_.Color = BaseColor_;
  TPresentationPaint Dot = LumioLinePaint_;
  Dot.Style = TPresentationPaintStyle::StrokeAndFill;
  // A ready date left of the drawing adds no figures, but the points, percentile days and line
  // paint are already set for the methods that read them later.
  if (Done_.x() < 0) return;
  const double Half = DayScale_ / 2;
  const double Q = 0.2 * LineHeight_;
  using F = TPresentationRowFigure;
  if (Row->GetReady()) {
    LumioFigures_.push_back(F::MakeLine(QPointF(DayZero_.x(), Done_.y()), Done_, Help, false));
  } else if (Start_.x() > 0) {
    // The faint guide stops at the left edge of the start day, half a day before Start_; the
    // activity's own line begins in the middle of that day.
    LumioFigures_.push_back(F::MakeLine(QPointF(DayZero_.x(), Start_.y()), QPointF(Start_.x() - Half, Start_.y()), Help,
                                        false));
    LumioFigures_.push_back(F::MakeLine(Start_, QPointF(Done_.x(), Done_.y()), LumioLinePaint_, true));
    LumioFigures_.push_back(F::MakeLine(Start_ + QPointF(0, -Q), Start_ + QPointF(0, Q), LumioLinePaint_, true));
  } else {
    LumioFigures_.push_back(F::MakeLine(QPointF(DayZero_.x(), Done_.y()), Done_, LumioLinePaint_, true));
  }
  LumioFigures_.push_back(F::MakeCircle(Done_, Q, Dot, true));
}

void TPresentationDrawProjectElementExtAct::DrawLumioExtras(QPainter& Canvas) const {
  if (Done_.x() < 0 || LumioWhiskersPoints_.size() != 5 || LumioWhiskersPoints_.back() < 0) return;
  // Asked on each draw, so the plot follows the highlight without another UpdateLumio().
  if (!ZephraSymbolHighlight().IsHighlighted(Row.get())) return;
  DrawBoxPlot(Canvas, DayZero_, LumioWhiskersPoints_,
              QPen(QColor::fromRgba(LumioLinePaint_.Color), LumioLinePaint_.StrokeWidth), DayScale_, LineHeight_);
}

void TPresentationDrawProjectElementExtAct::UpdateMorphEnds(const QTransform&, const TNVisualPlanModelStyle&) {
  // The middle two thirds of the outline ring (of the symbol without one).
  const QRectF B = ZephraOutlineShape() && !ZephraOutlineShape()->IsEmpty()
                       ? ZephraOutlineShape()->Path.boundingRect()
                       : ZephraBaseShape_.Path.boundingRect();
  // About a sixth is cut from each side: a box 30 wide from x 100 gives one about 20 wide from
  // 105. The shapes were already mapped by UpdateZephra(), so the transformation isn't applied
  // again.
  const TPresentationPath Transfer = MakeRoundRectPathAt(B.left() + 0.1666 * B.width(), B.top() + 0.1666 * B.height(),
                                                         0.666 * B.width(), 0.666 * B.height(), 0.15 * B.height());
  // NotExpected_ comes from UpdateLumioExtras(), which has to run first. Work without a ready date
  // has no days to cover and goes to the name column too.
  if (Row->GetDateDone_Exp() > 0 && !NotExpected_) {
    const double Left = std::max(Start_.x(), 0.0);
    SetMorphEnds(Transfer, MakeRoundRectPathAt(Left, Start_.y() - 0.045 * LineHeight_, Done_.x() - Left,
                                               0.09 * LineHeight_, 1));
    return;
  }
  SetMorphEnds(Transfer, SymbolToColumnMatrix());
}

std::optional<std::uint32_t> TPresentationDrawProjectElementExtAct::ColumnSymbolColour(
    const TNVisualPlanModelStyle&) const {
  return ParentGroupColour(StyleSetting.ActColor);
}

}  // namespace quillon
